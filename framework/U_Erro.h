#pragma once
// The error window: every exception that escapes a handler ends here. It shows the text the
// database gives for the technical message and keeps the technical text for a copy to the
// clipboard. Errors of the online accounting posting ("CTB_ONLINE") open the list of accounting
// inconsistencies instead.

#include "ui/Controls.h"
#include "ui/Form.h"

#include <QString>
#include <exception>
#include <functional>

class TF_Erro : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    // The application's exception handler.
    void Translate(const std::exception& E);
    void Translate(const QString& texto);

    void SpeedButton1Click();
    void FormKeyDown(QKeyEvent* event, bool& handled) override;
    void Copiarinformaestcnicas1Click();

    ui::Panel* Image1;
    ui::Label* Image2;
    ui::Memo* Memo1;
    ui::SpeedButton* SpeedButton1;
    ui::PopupMenu* PopupMenu1;
    QAction* Copiarinformaestcnicas1;
    QAction* Fechar1;
    QString sMensagemTecnica;

    // The text Memo1 holds, as its lines each followed by CR LF.
    QString TextoMemo() const;
};

// Opens the accounting-inconsistency list for a "CTB_ONLINE" error: fills the inconsistency
// table, shows the window when it has rows and empties the table again. Returns whether it
// showed anything. Set by the unit of that window.
extern std::function<bool()> MostraInconsistenciasContabeis;

extern TF_Erro* F_Erro;
