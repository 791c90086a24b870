#include "C_Global_Form5.h"

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    SetCaption(QStringLiteral("<Inserir um Título>"));
    SetBorderStyle(BorderStyle::Single);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    Panel_ToolBar = new ui::Panel(this, QStringLiteral("Panel_ToolBar"), ui::clWhite);
    auto* bar = new QVBoxLayout(Panel_ToolBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    Panel_TopToolBar = new ui::Panel(Panel_ToolBar, QStringLiteral("Panel_TopToolBar"), ui::clWhite);
    Panel_TopToolBar->setFixedHeight(3);
    ToolBar1 = new ui::ToolBar(Panel_ToolBar, QStringLiteral("ToolBar1"));
    Panel_Separator_1 = new ui::Panel(ToolBar1, QStringLiteral("Panel_Separator_1"), ui::clWhite);
    Panel_Separator_1->setFixedWidth(4);
    ToolBar1->AddWidget(Panel_Separator_1);
    Bevel_Panel = new ui::Bevel(Panel_ToolBar, QStringLiteral("Bevel_Panel"));
    bar->addWidget(Panel_TopToolBar);
    bar->addWidget(ToolBar1);
    bar->addWidget(Bevel_Panel);
    outer->addWidget(Panel_ToolBar);

    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    outer->addWidget(ClientArea, 1);
}
