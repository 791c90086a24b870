#pragma once
// The base of the list windows: a tool bar over a grid of the rows of one query (MainTable), with
// buttons to create, change, delete, locate, filter and print. The buttons follow the user's
// rights and whether a current row exists. Descendants give MainTable its statement, put their
// grid into Template_Panel1, and override the button handlers (calling the base first).
//
// Also here: the user's rights as the database gives them, and the refusal shown when a user
// tries what a right denies (the record window base refuses with the same one).

#include "C_Global_Form5.h"

#include "sql/DataSource.h"
#include "sql/Query.h"
#include "sql/UpdateSQL.h"
#include "ui/DBGrid.h"
#include "ui/Translation.h"

#include <QStringList>

class TF_FiltroGlobal2;
class TF_Listagem5;

// The three rights of the session's user (true = denied), read from the database each time.
struct TPermissoesUsuario {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // Runs the rights query on "Data_Base"; a database error goes to the caller.
    static TPermissoesUsuario Le();
};

enum class TOperacaoNegada { Incluir, Alterar, Excluir };

// The refusal of an operation the user has no right to: the warning the database's own check
// gives ("Operação não permitida! O usuário X não tem permissão para incluir registros."), then
// the silent abort.
[[noreturn]] void RecusaOperacao(TOperacaoNegada Operacao);

class TF_EntryGrid5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_EntryGrid5(QWidget* parent = nullptr);
    ~TF_EntryGrid5() override;

    // Where descendants put their grid.
    ui::Panel* Template_Panel1;

    ui::SpeedButton* B_Novo;
    ui::SpeedButton* B_Altera;
    ui::SpeedButton* B_Exclui;
    ui::SpeedButton* B_Localiza;
    ui::SpeedButton* B_Pesquisa_Principal;
    ui::SpeedButton* B_Filtro;
    ui::SpeedButton* B_Print;
    QFrame* ToolButton1;  // the divider before B_Sair
    ui::SpeedButton* B_Sair;

    ui::PopupMenu* PopupMenu1;
    QAction* Novo1;
    QAction* Altera1;
    QAction* Exclui1;
    QAction* Filtro1;
    QAction* Imprime1;
    QAction* Sair1;

    ui::Translations* siLang_F_EntryGrid5;

    // The list's rows: cached updates on, written through UPD_MainTable; the statement comes
    // from the descendant.
    sql::UpdateSQL UPD_MainTable;
    sql::Query MainTable;
    sql::DataSource DS_MainTable;
    // The criteria of the last applied filter, in memory only.
    sql::UpdateSQL Upd_Criterio;
    sql::Query Q_Criterio_Filtro2;

    // Declared for the listing; the base does not use them.
    TF_Listagem5* Report = nullptr;
    QStringList ReportFields;
    // The grid the listing prints; a descendant sets at most one of them.
    ui::DBGrid* Grid = nullptr;
    ui::DBGrid* cxGridTV = nullptr;
    ui::DBGrid* cxGridBandTV = nullptr;
    QString Log_Torva;

    // Sets the buttons and menu items from the rights and from whether a current row exists.
    void Ativa_Desativa_Botoes();
    // Sort by a column title: the ORDER BY part of the statement of the column's data set is
    // rebuilt (the WHERE marker is added when the statement holds none) and the data set opened.
    void CliqueTitulo(ui::GridColumn& Column);
    // The same for a grid whose column carries a sort order: "ASC" or "DESC" after the name.
    void CliqueTituloCxGrid(ui::DBGrid& pGrid, ui::GridColumn& Column);

    // Handlers. Descendants override them and call the base first.
    void FormShow() override;
    void FormClose(bool& canClose) override;
    void FormKeyPress(QKeyEvent* event, bool& handled) override;
    // The base refuses these two when the right is denied; descendants open their record
    // window after calling it.
    virtual void B_NovoClick();
    virtual void B_AlteraClick();
    virtual void B_ExcluiClick();
    virtual void B_LocalizaClick();
    virtual void B_FiltroClick();
    virtual void B_PrintClick();
    virtual void B_SairClick();
    virtual void MainTableAfterOpen();
    virtual void MainTableAfterPost();
    virtual void MainTableAfterDelete();

    bool NoInsert() const { return NO_Insert; }
    bool NoUpdate() const { return NO_Update; }
    bool NoDelete() const { return NO_Delete; }

protected:
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

private:
    TF_FiltroGlobal2* F_FiltroGlobal2 = nullptr;
    void ordena(ui::DBGrid* grid, const QString& fieldName, const QString& direction);
};

// Copies the criteria rows of one criteria table into another (the target is reopened empty).
void CopiaCriterios(sql::Query& Origem, sql::Query& Destino);
// The in-memory criteria table: its statement and update object.
void PreparaTabelaCriterios(sql::Query& Tabela, sql::UpdateSQL& Update);
