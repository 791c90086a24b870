/*
 * Frames a modal dialog, with the bar built by MontaMoldura above an empty client area, and wires
 * each button through a lambda to its virtual click method, so that a click runs a descendant's
 * override.
 */
#include "C_Filter5.h"

#include "C_Global_Form5.h"

#include "ui/Dialogs.h"

#include <QKeyEvent>
#include <QVBoxLayout>

TFilter5::TFilter5(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("Filter5"));
    SetCaption(QStringLiteral("Filter5"));
    SetKeyPreview(true);

    QVBoxLayout* outer = MontaMoldura(*this, QStringLiteral("ToolBar1"), Panel_ToolBar, ToolBar1, Bevel_Panel, &Panel_TopToolBar);
    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    outer->addWidget(ClientArea, 1);

    SpeedButton2 = ToolBar1->AddButton(QStringLiteral("SpeedButton2"), QStringLiteral("&OK"), QString(), ui::Glyph::Ok);
    SpeedButton1 = ToolBar1->AddButton(QStringLiteral("SpeedButton1"), QStringLiteral("&Cancela"), QString(), ui::Glyph::Cancel);
    SpeedButton2->OnClick = [this] { SpeedButton2Click(); };
    SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
}

void TFilter5::SpeedButton2Click()
{
    ClearActiveControl();
    SetModalResult(ui::mrOk);
}

void TFilter5::SpeedButton1Click()
{
    ClearActiveControl();
    SetModalResult(ui::mrCancel);
}

void TFilter5::FormKeyPress(QKeyEvent* event, bool& handled)
{
    ui::Form::FormKeyPress(event, handled);
    // The base goes first and may claim the key. Of the rest only Return and the keypad's Enter,
    // which Qt reports under a code of its own, get as far as moving the focus.
    if (handled || (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter))
        return;
    // With no focused control nothing happens.
    if (!ActiveControl())
        return;
    handled = EnterMovesToNextControl(event);
}
