/*
 * Drives a list window: it runs the query behind a grid, keeps buttons and menu in step with the
 * user's rights and the rows present, and offers filtering, sorting and a printed listing. On
 * showing, the criteria table is opened first, then the rights are read, and only then the main
 * query, whose events re-evaluate the buttons. Menu items act by clicking the matching button, so
 * both routes end in the same handler. The insert and delete handlers here only check the right,
 * and the edit handler is empty. Filter criteria live in a query that is never written to the
 * database; they pass to the filter dialog and come back when it is confirmed.
 */
#include "C_EntryGrid5.h"

#include "C_FiltroGlobal2.h"
#include "U_Funcoes.h"
#include "U_ClausulasSQL.h"
#include "U_Listagem5.h"

#include "report/RowSource.h"
#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <memory>

// Reads the three denial flags in one round trip. A flag is set only by the value 1: a null from
// the package becomes 0 through coalesce and so counts as not denied.
TPermissoesUsuario TPermissoesUsuario::Le()
{
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(QStringLiteral("SELECT coalesce(pkg_torva.get_no_insert(), 0) NO_INSERT, "
                            "coalesce(pkg_torva.get_no_update(), 0) NO_UPDATE, "
                            "coalesce(pkg_torva.get_no_delete(), 0) NO_DELETE"));
    q.Open();
    TPermissoesUsuario p;
    p.NO_Insert = q.FieldByName(QStringLiteral("NO_INSERT")).AsInteger() == 1;
    p.NO_Update = q.FieldByName(QStringLiteral("NO_UPDATE")).AsInteger() == 1;
    p.NO_Delete = q.FieldByName(QStringLiteral("NO_DELETE")).AsInteger() == 1;
    return p;
}

// The warning has to come before ui::Abort(), which ends the refused operation. The verb is chosen
// by the operation and placed after the database user's name, for example "não tem permissão para
// excluir registros".
void RecusaOperacao(TOperacaoNegada Operacao)
{
    QString acao;
    switch (Operacao) {
        case TOperacaoNegada::Incluir: acao = QStringLiteral("incluir"); break;
        case TOperacaoNegada::Alterar: acao = QStringLiteral("alterar"); break;
        case TOperacaoNegada::Excluir: acao = QStringLiteral("excluir"); break;
    }
    ui::ShowWarning(QStringLiteral("Operação não permitida! O usuário %1 não tem permissão para %2 registros.")
                        .arg(BuscaUsuarioBanco(), acao));
    ui::Abort();
}

// Sets up an in-memory table of filter criteria. WHERE 1 = 0 returns no rows, while the CASTs
// still fix the type and width of each column, such as 2 characters for CONECTOR and 40 for
// VALOR1.
void PreparaTabelaCriterios(sql::Query& Tabela, sql::UpdateSQL& Update)
{
    Tabela.SetSQL(QStringLiteral("SELECT CAST(rpad(' ', 2) AS varchar(2)) CONECTOR,\n"
                                 "       CAST(rpad(' ', 30) AS varchar(30)) CAMPO,\n"
                                 "       CAST(rpad(' ', 15) AS varchar(15)) OPERADOR,\n"
                                 "       CAST(rpad(' ', 40) AS varchar(40)) VALOR1,\n"
                                 "       CAST(rpad(' ', 40) AS varchar(40)) VALOR2\n"
                                 "FROM dual\n"
                                 "WHERE 1 = 0"));
    // The three statements are bare SQL comments: the rows can be edited under cached updates with
    // an update object attached, yet there is no table behind them to write to.
    Update.SetModifySQL(QStringLiteral("/* inserido para permitir alterar */"));
    Update.SetInsertSQL(QStringLiteral("/* inserido para permitir inserir */"));
    Update.SetDeleteSQL(QStringLiteral("/* inserido para permitir excluir */"));
    Tabela.SetCachedUpdates(true);
    Tabela.SetUpdateObject(&Update);
}

// Replaces the rows of Destino with those of Origem. Cancelling the cached updates and reopening
// leaves Destino empty, because its own SELECT yields nothing; if Origem is closed, it stays open
// and empty. The cursor position of Origem is not kept: both end on their first row.
void CopiaCriterios(sql::Query& Origem, sql::Query& Destino)
{
    Destino.CancelUpdates();
    Destino.Close();
    Destino.Open();
    if (!Origem.Active())
        return;
    // A row still being typed is posted first, so that the loop copies it as well.
    if (Origem.State() == sql::DataSetState::Edit || Origem.State() == sql::DataSetState::Insert)
        Origem.Post();
    // Fields are paired by position, not by name, and the shorter list sets the limit: with 5
    // fields against 4, the fifth is not copied. Both tables must therefore list their columns in
    // the same order.
    const int n = std::min(Origem.FieldCount(), Destino.FieldCount());
    for (Origem.First(); !Origem.Eof(); Origem.Next()) {
        Destino.Append();
        for (int i = 0; i < n; ++i)
            Destino.Fields(i).SetValue(Origem.Fields(i).Value());
        Destino.Post();
    }
    Origem.First();
    Destino.First();
}

// Builds the widgets before wiring them, since the menu, the captions and the query events all
// refer to the buttons. No query is opened here; that waits for FormShow, when the user's rights
// are read too.
TF_EntryGrid5::TF_EntryGrid5(QWidget* parent)
    : TF_Global_Form5(parent), MainTable(QStringLiteral("Data_Base")), DS_MainTable(&MainTable),
      Q_Criterio_Filtro2(QStringLiteral("Data_Base"))
{
    setObjectName(QStringLiteral("F_EntryGrid5"));
    SetBorderStyle(BorderStyle::Sizeable);
    SetBorderIcons(true, true);
    SetKeyPreview(true);
    resize(640, 420);

    auto* lay = new QVBoxLayout(ClientArea);
    lay->setContentsMargins(0, 0, 0, 0);
    Template_Panel1 = new ui::Panel(ClientArea, QStringLiteral("Template_Panel1"));
    new QVBoxLayout(Template_Panel1);
    Template_Panel1->layout()->setContentsMargins(2, 2, 2, 2);
    lay->addWidget(Template_Panel1, 1);

    B_Novo = ToolBar1->AddButton(QStringLiteral("B_Novo"), QStringLiteral("&Novo"), QStringLiteral("Cria um novo registro"),
                                 ui::Glyph::New);
    B_Altera = ToolBar1->AddButton(QStringLiteral("B_Altera"), QStringLiteral("&Altera"),
                                   QStringLiteral("Altera o registro corrente"), ui::Glyph::Edit);
    B_Exclui = ToolBar1->AddButton(QStringLiteral("B_Exclui"), QStringLiteral("&Exclui"),
                                   QStringLiteral("Exclui o registro corrente"), ui::Glyph::Delete);
    B_Localiza = ToolBar1->AddButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localiza"),
                                     QStringLiteral("Localiza um registro"), ui::Glyph::Find);
    B_Pesquisa_Principal = ToolBar1->AddButton(QStringLiteral("B_Pesquisa_Principal"), QStringLiteral("&Pesquisa"),
                                               QStringLiteral("Localiza um registro"), ui::Glyph::Find);
    B_Pesquisa_Principal->setVisible(false);
    B_Filtro = ToolBar1->AddButton(QStringLiteral("B_Filtro"), QStringLiteral("&Filtro"), QStringLiteral("Filtra os dados"),
                                   ui::Glyph::Filter);
    B_Print = ToolBar1->AddButton(QStringLiteral("B_Print"), QStringLiteral("&Imprime"),
                                  QStringLiteral("Imprime relatório de conferência"), ui::Glyph::Print);
    ToolButton1 = ToolBar1->AddSeparator(QStringLiteral("ToolButton1"));
    B_Sair = ToolBar1->AddButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"),
                                 ui::Glyph::Exit);

    B_Novo->OnClick = [this] { B_NovoClick(); };
    B_Altera->OnClick = [this] { B_AlteraClick(); };
    B_Exclui->OnClick = [this] { B_ExcluiClick(); };
    B_Localiza->OnClick = [this] { B_LocalizaClick(); };
    B_Filtro->OnClick = [this] { B_FiltroClick(); };
    B_Print->OnClick = [this] { B_PrintClick(); };
    B_Sair->OnClick = [this] { B_SairClick(); };

    PopupMenu1 = new ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Novo1 = PopupMenu1->AddItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert),
                                [this] { B_Novo->Click(); });
    Altera1 = PopupMenu1->AddItem(QStringLiteral("Altera1"), QStringLiteral("&Altera"),
                                  QKeySequence(Qt::ALT | Qt::Key_Return), [this] { B_Altera->Click(); });
    Exclui1 = PopupMenu1->AddItem(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                                  QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { B_Exclui->Click(); });
    PopupMenu1->AddSeparator();
    Filtro1 = PopupMenu1->AddItem(QStringLiteral("Filtro1"), QStringLiteral("&Filtro"), QKeySequence(Qt::CTRL | Qt::Key_F),
                                  [this] { B_Filtro->Click(); });
    Imprime1 = PopupMenu1->AddItem(QStringLiteral("Imprime1"), QStringLiteral("&Imprime"),
                                   QKeySequence(Qt::CTRL | Qt::Key_P), [this] { B_Print->Click(); });
    PopupMenu1->AddSeparator();
    Sair1 = PopupMenu1->AddItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::ALT | Qt::Key_F4),
                                [this] { B_Sair->Click(); });
    PopupMenu1->AttachTo(this);

    siLang_F_EntryGrid5 = new ui::Translations(this);
    siLang_F_EntryGrid5->setObjectName(QStringLiteral("siLang_F_EntryGrid5"));
    auto& t = *siLang_F_EntryGrid5;
    t.SetString(QStringLiteral("IDS_0"), QStringLiteral("Listagem "), QStringLiteral("Listado"), QStringLiteral("Report"));
    // Gives a button and its menu item the same three captions, so the two can't drift apart. The
    // literals are decoded as UTF-8.
    const auto both = [&t](QObject* a, QObject* b, const char* pt, const char* es, const char* en) {
        for (QObject* o : {a, b})
            t.Caption(o, QString::fromUtf8(pt), QString::fromUtf8(es), QString::fromUtf8(en));
    };
    both(B_Novo, Novo1, "&Novo", "&Nuevo", "&New");
    both(B_Altera, Altera1, "&Altera", "&Edita", "&Edit");
    both(B_Exclui, Exclui1, "&Exclui", "&Borra", "&Delete");
    t.Caption(B_Localiza, QStringLiteral("&Localiza"), QStringLiteral("En&contra"), QStringLiteral("&Find"));
    both(B_Filtro, Filtro1, "&Filtro", "&Filtro", "&Filter");
    both(B_Print, Imprime1, "&Imprime", "&Imprime", "&Print");
    both(B_Sair, Sair1, "&Sair", "&Salir", "E&xit");

    MainTable.SetCachedUpdates(true);
    MainTable.SetUpdateObject(&UPD_MainTable);
    // These events re-evaluate the buttons whenever the row set may have changed: deleting the
    // only row, for instance, turns Altera, Exclui and Imprime off. They capture this, so the
    // destructor has to detach them.
    MainTable.AfterOpen = [this](sql::Query&) { MainTableAfterOpen(); };
    MainTable.AfterPost = [this](sql::Query&) { MainTableAfterPost(); };
    MainTable.AfterDelete = [this](sql::Query&) { MainTableAfterDelete(); };
    PreparaTabelaCriterios(Q_Criterio_Filtro2, Upd_Criterio);

    // Every list window turns the audit log on.
    AuditoriaHabilitada = true;
}

TF_EntryGrid5::~TF_EntryGrid5()
{
    // The rows go with the window; nothing of them is written.
    MainTable.AfterOpen = nullptr;
    // All three events are detached before Close, so that closing or destroying the query can't
    // call back into a window that is being torn down.
    MainTable.AfterPost = nullptr;
    MainTable.AfterDelete = nullptr;
    MainTable.Close();
}

// The rights must be read before MainTable is opened, because its AfterOpen event already uses
// NO_Insert and NO_Delete to set the buttons. Pending events are handled first, which lets the
// window paint before the queries run.
void TF_EntryGrid5::FormShow()
{
    TF_Global_Form5::FormShow();
    Q_Criterio_Filtro2.Open();
    ui::ProcessMessages();
    const TPermissoesUsuario p = TPermissoesUsuario::Le();
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
    MainTable.Open();
    Ativa_Desativa_Botoes();
}

// When the base refuses the close, the criteria stay as they are. Otherwise they are discarded, so
// the next showing starts with an empty filter. MainTable is left open here and closed by the
// destructor.
void TF_EntryGrid5::FormClose(bool& canClose)
{
    TF_Global_Form5::FormClose(canClose);
    if (!canClose)
        return;
    Q_Criterio_Filtro2.CancelUpdates();
    Q_Criterio_Filtro2.Close();
}

// With an open but empty table and nothing denied, only Novo is enabled of the four buttons set
// here. Altera ignores NO_Update, since a record window opens read-only for a user without that
// right. The test is isHidden() rather than isVisible(), because the latter is also false while
// the window itself is not on screen.
void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    B_Novo->setEnabled(!NO_Insert);
    const bool temRegistro = MainTable.Active() && !MainTable.IsEmpty();
    // Hidden buttons keep their state.
    if (!B_Altera->isHidden())
        B_Altera->setEnabled(temRegistro);
    if (!B_Exclui->isHidden())
        B_Exclui->setEnabled(temRegistro && !NO_Delete);
    if (!B_Print->isHidden())
        B_Print->setEnabled(temRegistro);
    // The menu items copy the final button states, so this must stay after the buttons are set.
    // The item of a hidden button follows whatever state that button was left in.
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Imprime1->setEnabled(B_Print->isEnabled());
}

// Enter moves the focus only if the base has not already used the key.
void TF_EntryGrid5::FormKeyPress(QKeyEvent* event, bool& handled)
{
    TF_Global_Form5::FormKeyPress(event, handled);
    if (!handled)
        handled = EnterMovesToNextControl(event);
}

void TF_EntryGrid5::B_NovoClick()
{
    if (NO_Insert)
        RecusaOperacao(TOperacaoNegada::Incluir);
}

void TF_EntryGrid5::B_AlteraClick() {}

// The check is repeated here although the button is normally disabled: a hidden B_Exclui keeps its
// old state, and so does Exclui1, so Ctrl+Del can still lead here without the delete right.
void TF_EntryGrid5::B_ExcluiClick()
{
    if (NO_Delete)
        RecusaOperacao(TOperacaoNegada::Excluir);
}

void TF_EntryGrid5::B_LocalizaClick() { ClearActiveControl(); }

// Hands the dialog a copy of the criteria and takes them back only on OK, so cancelling keeps the
// previous ones.
void TF_EntryGrid5::B_FiltroClick()
{
    F_FiltroGlobal2 = new TF_FiltroGlobal2(this);
    // The unique_ptr owns the dialog despite its Qt parent; deleting a child removes it from the
    // parent, so it is not freed twice. Limpa is declared later and therefore destroyed first:
    // F_FiltroGlobal2 is null before the dialog goes, even when an exception leaves the method.
    std::unique_ptr<TF_FiltroGlobal2> dialogo(F_FiltroGlobal2);
    struct Limpa {
        TF_FiltroGlobal2*& p;
        ~Limpa() { p = nullptr; }
    } limpa{F_FiltroGlobal2};
    if (!Q_Criterio_Filtro2.Active())
        Q_Criterio_Filtro2.Open();
    CopiaCriterios(Q_Criterio_Filtro2, dialogo->Q_Criterio);
    dialogo->Filtro(MainTable);
    if (dialogo->OK)
        CopiaCriterios(dialogo->Q_Criterio, Q_Criterio_Filtro2);
}

// Prints the first grid that is set, in the order Grid, cxGridTV, cxGridBandTV, and does nothing
// without a grid or a data set.
void TF_EntryGrid5::B_PrintClick()
{
    ui::DBGrid* grade = nullptr;
    TTipoGrade tipo = TTipoGrade::DBGrid;
    if (Grid) {
        grade = Grid;
    } else if (cxGridTV) {
        grade = cxGridTV;
        tipo = TTipoGrade::TableView;
    } else if (cxGridBandTV) {
        grade = cxGridBandTV;
        tipo = TTipoGrade::BandedTableView;
    }
    if (!grade || !grade->DataSet())
        return;
    // The report description points to this local, so it has to be declared before relatorio,
    // which is then destroyed first.
    report::QueryRows linhas(*grade->DataSet());
    TGradeListagem g;
    g.Tipo = tipo;
    g.DataSet = &linhas;
    for (int i = 0; i < grade->ColumnCount(); ++i) {
        ui::GridColumn& c = grade->Columns(i);
        TListagemColuna col;
        // Gaps are filled column by column: no caption gives the field name, a width of 0 gives
        // the width on screen, and a missing field counts as a string. Hidden columns are passed
        // on too, marked as not visible.
        col.Caption = c.Caption().isEmpty() ? c.FieldName() : c.Caption();
        col.FieldName = c.FieldName();
        col.Width = c.Width() > 0 ? c.Width() : grade->columnWidth(i);
        col.FieldType = c.Field() ? c.Field()->Type() : sql::DataType::String;
        col.Visible = c.Visible();
        g.Colunas.push_back(col);
    }
    auto relatorio = std::make_unique<TF_Listagem5>();
    relatorio->CriaRelatorio(g);
    relatorio->QRLabel1->SetCaption(siLang_F_EntryGrid5->String(QStringLiteral("IDS_0")) + Caption());
    relatorio->Preview(this);
}

void TF_EntryGrid5::B_SairClick() { Close(); }

void TF_EntryGrid5::MainTableAfterOpen() { Ativa_Desativa_Botoes(); }
void TF_EntryGrid5::MainTableAfterPost() { Ativa_Desativa_Botoes(); }
void TF_EntryGrid5::MainTableAfterDelete() { Ativa_Desativa_Botoes(); }

// Sorts in the database: the ORDER BY is worked into the query's current SQL and the query is
// opened again, rather than reordering the rows already fetched. When the grid shows MainTable,
// the buttons are re-evaluated by its AfterOpen event.
void TF_EntryGrid5::ordena(ui::DBGrid* grid, const QString& fieldName, const QString& direction)
{
    sql::Query* q = grid ? grid->DataSet() : nullptr;
    if (!q)
        return;
    ui::BusyCursor wait;
    q->SetSQL(ComOrdem(q->SQL(), fieldName, direction, TMarcaWhere::SemMarcadorWhere));
    q->Open();
}

void TF_EntryGrid5::CliqueTitulo(ui::GridColumn& Column) { ordena(Column.Grid(), Column.FieldName(), QString()); }

// The direction comes from the header's sort arrow as it stands when this runs. Only an ascending
// arrow on this very column gives " ASC"; no arrow, a descending one or one on another column
// gives " DESC". For column 2, an ascending arrow on column 1 thus means " DESC".
void TF_EntryGrid5::CliqueTituloCxGrid(ui::DBGrid& pGrid, ui::GridColumn& Column)
{
    QHeaderView* h = pGrid.horizontalHeader();
    const bool ascendente = h->isSortIndicatorShown() && h->sortIndicatorSection() == Column.Index() &&
                            h->sortIndicatorOrder() == Qt::AscendingOrder;
    ordena(&pGrid, Column.FieldName(), ascendente ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
}
