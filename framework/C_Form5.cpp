/*
 * Gives a window one way to close: the Esc menu item clicks the button, the button calls the
 * virtual B_SairClick, and that calls Close, so overriding B_SairClick covers both.
 */
#include "C_Form5.h"

#include <QKeyEvent>

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    SetBorderStyle(BorderStyle::Sizeable);
    SetBorderIcons(true, false);
    SetKeyPreview(true);

    B_Sair = ToolBar1->AddButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"),
                                 ui::Glyph::Exit);
    B_Sair->OnClick = [this] { B_SairClick(); };

    PopupMenu3 = new ui::PopupMenu(this, QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->AddItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape),
                                [this] { Sair1Click(); });
    PopupMenu3->AttachTo(this);
}

void TF_Single_Form5::B_SairClick() { Close(); }

void TF_Single_Form5::Sair1Click() { B_Sair->Click(); }

void TF_Single_Form5::FormKeyPress(QKeyEvent* event, bool& handled)
{
    TF_Global_Form5::FormKeyPress(event, handled);
    // A key the base has already handled is left alone; otherwise EnterMovesToNextControl reports
    // whether it used the key.
    if (!handled)
        handled = EnterMovesToNextControl(event);
}
