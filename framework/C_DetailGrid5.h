#pragma once
// The base of the record windows: a modal window that inserts, edits or deletes one record of a
// query its owner hands in (cached updates on, an update object attached), and saves or deletes
// it in a database transaction on "Data_Base". A user without update right sees the record
// read-only: every control that acts is disabled or made read-only, the closing ones excepted.
//
// Owners call NovoRegistro, AlteraRegistro and ExcluiRegistro; descendants call Grava after
// stamping fields of their own, override the handlers (calling the base first) and hand their
// detail grids to UsaPopupMenu2 to get the grid keys (Ins, Enter, Ctrl+Del).

#include "C_Global_Form5.h"

#include "sql/Query.h"
#include "ui/DBGrid.h"
#include "ui/Translation.h"

#include <QPointer>
#include <QSet>
#include <functional>
#include <vector>

// What a read-only opening took away from one control, to be given back.
struct TSavedObject {
    enum class Estado { Enabled, ReadOnly, EditTriggers };
    QPointer<QObject> SavedObject;
    QString SavedClass;  // the control's class name
    Estado Tipo = Estado::Enabled;
    bool Enabled = true;
    bool ReadOnly = false;
    int Triggers = 0;
};

class TF_DetailGrid5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget* parent = nullptr);
    ~TF_DetailGrid5() override;

    ui::SpeedButton* B_Novo;
    ui::SpeedButton* B_Grava;
    ui::SpeedButton* B_Sair;
    ui::PopupMenu* PopupMenu1;
    QAction* Novo1;
    QAction* Grava1;
    QAction* Sair1;
    // The keys of the detail grids; their handlers are the descendants'.
    ui::PopupMenu* PopupMenu2;
    QAction* Adiciona1;
    QAction* Modifica1;
    QAction* Exclui1;
    ui::Translations* siLang_F_DetailGrid5;

    // The owner's query this window edits; never opened, closed or freed here.
    sql::Query* MainTable = nullptr;
    int ButtonResult = 0;
    // The control that gets the focus when the window shows.
    QWidget* FirstTabField = nullptr;
    // Called inside the transaction after the updates were applied: 0 after a save, 1 after a
    // delete.
    std::function<void(int)> OnCommit;
    std::function<void(int)> OnCancel;
    // The user's rights read at each opening (true = denied).
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    // Opens the window modally on a new record of MTable (refused without insert right).
    void NovoRegistro(sql::Query& MTable);
    // Opens it modally on MTable's current record; read-only without update right.
    void AlteraRegistro(sql::Query& MTable);
    // Deletes MTable's current record (asking first when Pergunta; otherwise Retorno decides,
    // 6 = Yes); refused without delete right. The window is not shown.
    virtual void ExcluiRegistro(sql::Query& MTable, bool Pergunta = true, int Retorno = 0);
    // Opens it modally to look at MTable's current record with saving switched off.
    void ConsultaRegistro(sql::Query& MTable);

    void Novo();
    void Altera();
    // Saves MainTable: its cached updates are applied inside a transaction. A transaction the
    // caller opened is joined (a savepoint) and left to the caller to commit or roll back: its
    // commit clears the written changes from the cache, its rollback gives them back as pending,
    // and a second Grava before either writes only what changed since; otherwise Grava opens,
    // commits or rolls back its own. On failure MainTable is back in edit state and the error
    // goes on.
    void Grava();
    void Cancela();
    // Writes the text of the focused data-aware control into its field and runs its exit handler
    // once; the focus comes back to it.
    void ExecutaOnExit();
    // Sorts the data set behind a grid column by that column.
    void CliqueTitulo(ui::GridColumn& Column);

    // Gives a detail grid (or any control) PopupMenu2 as its pop-up and its keys while it has
    // the focus.
    void UsaPopupMenu2(QWidget* Control);

    // Handlers. Descendants override them and call the base first.
    void FormShow() override;
    void FormActivate() override;
    void FormClose(bool& canClose) override;
    void FormKeyDown(QKeyEvent* event, bool& handled) override;
    void FormKeyPress(QKeyEvent* event, bool& handled) override;
    virtual void B_NovoClick();
    virtual void B_GravaClick();
    virtual void B_SairClick();
    virtual void Novo1Click();
    virtual void Grava1Click();
    virtual void Sair1Click();
    virtual void Adiciona1Click() {}
    virtual void Modifica1Click() {}
    virtual void Exclui1Click() {}

    // The controls a read-only opening has taken away, in the order they were taken.
    const std::vector<TSavedObject>& SavedObjects() const { return SavedObjects_; }
    bool ShowHandlerDetached() const { return showDetached_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lePermissoes();
    void salvaObjetos();
    void restauraObjetos();
    void cancelaEdicao();
    QAction* acaoDetalhe(QKeyEvent* event) const;

    std::vector<TSavedObject> SavedObjects_;
    bool SaveObjectsNow = false;
    // The window's show handler is taken away while a read-only opening lasts.
    bool showDetached_ = false;
    QSet<QWidget*> detalhes_;
};
