#pragma once
// The bare frame of the module's windows: a white tool bar panel across the top (a thin strip,
// the tool bar and a bottom line) over the client area where a window puts its controls.

#include "ui/Controls.h"
#include "ui/Form.h"

#include <QVBoxLayout>

// Builds the frame every window and dialog of the module starts with, on the window's own
// vertical layout (returned, without margins or spacing, for the controls that follow): the
// white Panel_ToolBar holding a 3-pixel strip (Panel_TopToolBar), the tool bar named
// NomeToolBar and the bottom line (Bevel_Panel). The strip is handed back only to a window that
// keeps it.
QVBoxLayout* MontaMoldura(QWidget& Janela, const QString& NomeToolBar, ui::Panel*& Panel_ToolBar, ui::ToolBar*& ToolBar,
                          ui::Bevel*& Bevel_Panel, ui::Panel** Panel_TopToolBar = nullptr);

class TF_Global_Form5 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    ui::Panel* Panel_ToolBar;
    ui::Panel* Panel_TopToolBar;
    ui::ToolBar* ToolBar1;
    ui::Panel* Panel_Separator_1;
    ui::Bevel* Bevel_Panel;
    // Below the tool bar; descendants give it their layout.
    QWidget* ClientArea;
};
