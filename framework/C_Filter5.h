#pragma once
// The OK/Cancel dialog frame: its own white tool bar with "&OK" and "&Cancela"; Enter moves
// between fields.

#include "ui/Controls.h"
#include "ui/Form.h"

class TFilter5 : public ui::Form {
    Q_OBJECT
public:
    explicit TFilter5(QWidget* parent = nullptr);

    ui::Panel* Panel_ToolBar;
    ui::Panel* Panel_TopToolBar;
    ui::ToolBar* ToolBar1;
    ui::Bevel* Bevel_Panel;
    ui::SpeedButton* SpeedButton2;  // "&OK"
    ui::SpeedButton* SpeedButton1;  // "&Cancela"
    QWidget* ClientArea;

    // Both first take the focus away from every control (the field being edited is written),
    // then close the dialog with OK or Cancel.
    virtual void SpeedButton2Click();
    virtual void SpeedButton1Click();
    void FormKeyPress(QKeyEvent* event, bool& handled) override;
};
