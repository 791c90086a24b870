/*
 * Stacks the tool bar panel over the client area, with MontaMoldura creating the panels and
 * handing them back through its reference parameters so that windows and dialogs can share it.
 */
#include "C_Global_Form5.h"

QVBoxLayout* MontaMoldura(QWidget& Janela, const QString& NomeToolBar, ui::Panel*& Panel_ToolBar, ui::ToolBar*& ToolBar,
                          ui::Bevel*& Bevel_Panel, ui::Panel** Panel_TopToolBar)
{
    auto* outer = new QVBoxLayout(&Janela);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    Panel_ToolBar = new ui::Panel(&Janela, QStringLiteral("Panel_ToolBar"), ui::clWhite);
    auto* bar = new QVBoxLayout(Panel_ToolBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    auto* faixa = new ui::Panel(Panel_ToolBar, QStringLiteral("Panel_TopToolBar"), ui::clWhite);
    faixa->setFixedHeight(3);
    ToolBar = new ui::ToolBar(Panel_ToolBar, NomeToolBar);
    Bevel_Panel = new ui::Bevel(Panel_ToolBar, QStringLiteral("Bevel_Panel"));
    bar->addWidget(faixa);
    bar->addWidget(ToolBar);
    bar->addWidget(Bevel_Panel);
    outer->addWidget(Panel_ToolBar);
    if (Panel_TopToolBar)
        *Panel_TopToolBar = faixa;
    return outer;
}

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    SetCaption(QStringLiteral("<Inserir um Título>"));
    SetBorderStyle(BorderStyle::Single);

    QVBoxLayout* outer = MontaMoldura(*this, QStringLiteral("ToolBar1"), Panel_ToolBar, ToolBar1, Bevel_Panel, &Panel_TopToolBar);
    // ToolBar1 has no value until MontaMoldura returns, so anything placed on the bar has to be
    // created after that call.
    Panel_Separator_1 = new ui::Panel(ToolBar1, QStringLiteral("Panel_Separator_1"), ui::clWhite);
    Panel_Separator_1->setFixedWidth(4);
    ToolBar1->AddWidget(Panel_Separator_1);

    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    // The stretch factor of 1 gives the client area the spare height, as the tool bar panel was
    // added without one.
    outer->addWidget(ClientArea, 1);
}
