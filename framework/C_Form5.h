#pragma once
// The single window: the bare frame plus a close button, Esc to close and Enter to move between
// fields.

#include "C_Global_Form5.h"

class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);

    ui::SpeedButton* B_Sair;
    ui::PopupMenu* PopupMenu3;
    QAction* Sair1;

    virtual void B_SairClick();
    // Esc: clicks B_Sair, so a descendant's close handler runs.
    virtual void Sair1Click();
    void FormKeyPress(QKeyEvent* event, bool& handled) override;
};
