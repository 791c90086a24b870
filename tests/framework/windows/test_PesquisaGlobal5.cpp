// The search dialogs over a test table.
#include "JanelasTeste.h"

#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "C_PesquisaGlobal5.h"
#include "C_PesquisaGlobal5Report.h"

#include "ui/DBGrid.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

// The way the look-up buttons call it: accented column titles, and a ROWID column.
const QString kSql = QStringLiteral(
    "select id \"Código\", nome \"Razão Social\", valor, data, ctid::text rowid from win_lista order by id");

// Fixture shared by the tests below: each test gets its own dialog in d, and script holds the
// handlers that act while a modal dialog is open. Open does not return until the dialog closes, so
// a handler has to be registered before the call, and its checks run inside that call.
class PesquisaGlobal5 : public JanelasTeste {
protected:
    void SetUp() override
    {
        // The base set-up runs before the dialog is built, and TearDown mirrors this by destroying
        // the dialog before the base is torn down.
        JanelasTeste::SetUp();
        d = std::make_unique<TF_PesquisaGlobal5>();
    }
    void TearDown() override
    {
        d.reset();
        JanelasTeste::TearDown();
    }
    // Column numbers passed to Open count from 1. The fixed 1 returns the id, the default 2
    // preselects "Razão Social", and operator 3 preselects "Contendo".
    QVariant abre(int campoPadrao = 2, int operadorPadrao = 3, const QString& ordem = {})
    {
        return d->Open(kSql, 1, campoPadrao, operadorPadrao, TF_PesquisaGlobal5::pgWordSearch, ordem);
    }
    // Types the search text and presses F3.
    void pesquisa(ui::Form& f, const QString& texto)
    {
        ativa(f);
        d->Word_Search->setFocus();
        d->Word_Search->setText(texto);
        tecla(f, Qt::Key_F3);
    }
    // Lists the first column of every row in the current order, which is the id in these
    // statements. Query is null once Open has returned, so this can only be called from inside a
    // handler.
    QStringList codigos() const
    {
        QStringList r;
        sql::Query& q = *d->Query;
        for (int i = 0; i < q.RecordCount(); ++i)
            q.VisitRow(i, [&] { r << q.Fields(0).AsString(); });
        return r;
    }
    std::unique_ptr<TF_PesquisaGlobal5> d;
    ui::DialogScript script;
};

TEST_F(PesquisaGlobal5, F3SearchesAndEnterAcceptsTheRowOfTheGrid)
{
    script.OnModal([this](ui::Form& f) {
        EXPECT_EQ(d->ComboBox1->Text(), QStringLiteral("Razão Social"));
        EXPECT_EQ(d->ComboBox2->Text(), QStringLiteral("Contendo"));
        EXPECT_EQ(codigos(), (QStringList{"1", "2", "3", "4"}));
        pesquisa(f, QStringLiteral("a"));
        EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(codigos(), (QStringList{"1", "2", "3", "4"}));  // every name holds an A in capitals
        grava(f, "search_dialog");
        // MoveTo counts from 0, so this is the row with id 2, the value Open must return below.
        d->Query->MoveTo(1);
        // Focus decides what Enter does: in the grid it accepts the current row, in the search
        // text it starts a search.
        d->DBGrid1->setFocus();
        tecla(f, Qt::Key_Return);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(abre(), QVariant(qint64(2)));
    EXPECT_EQ(d->Query, nullptr);  // closed when Open returns
}

// A picker's names are read whole: each column is as wide as its widest text, and the dialog
// opens wide enough for them, inside the screen; a narrow list keeps the designed width.
TEST_F(PesquisaGlobal5, ColumnsFitTheirContentAndTheDialogTheScreen)
{
    const QString longa = QStringLiteral("select id \"Código\", nome || ' - tabela de preços de atacado para revenda "
                                         "no interior do estado' \"Descrição\", valor from win_lista order by id");
    // Lives outside the handlers, because the dialog's width can only be read while it is open and
    // is compared after Open returns.
    int largura = 0;
    script.OnModal([&](ui::Form& f) {
        ui::DBGrid& g = *d->DBGrid1;
        const QFontMetrics fm(g.font());
        for (int c = 0; c < g.ColumnCount(); ++c) {
            SCOPED_TRACE(g.Columns(c).Caption().toStdString());
            // Widest cell of the column, measured on the text the grid displays and in the grid's
            // own font, so number formatting counts too.
            int maior = 0;
            for (int r = 0; r < d->Query->RecordCount(); ++r)
                maior = std::max(maior, fm.horizontalAdvance(g.CellText(r, c)));
            EXPECT_GE(g.columnWidth(c), maior);
        }
        const int todas = g.columnWidth(0) + g.columnWidth(1) + g.columnWidth(2);
        // The viewport is the area left for cells, without frame or scroll bar, so this is
        // stricter than comparing the grid's outer width.
        EXPECT_GE(g.viewport()->width(), todas) << "every column in sight";
        EXPECT_LE(f.frameGeometry().width(), 1366);
        largura = f.width();
        grava(f, "search_dialog_descricao_longa");
        f.SetModalResult(ui::mrCancel);
    });
    d->Open(longa, 1, 2, 3, TF_PesquisaGlobal5::pgWordSearch, {});
    EXPECT_GT(largura, 540);
    int propria = 0;
    // The same dialog object is opened again, so this also shows that the width gained for the
    // long list is not carried over to a narrow one.
    script.OnModal([&](ui::Form& f) {
        largura = f.width();
        // The layout's minimum depends on font and style and may exceed 540, in which case the
        // dialog cannot be narrower than that minimum.
        propria = std::max(540, f.minimumSizeHint().width());
        f.SetModalResult(ui::mrCancel);
    });
    d->Open(QStringLiteral("select id from win_lista"), 1, 1, 3, TF_PesquisaGlobal5::pgWordSearch, {});
    EXPECT_EQ(largura, propria);
}

TEST_F(PesquisaGlobal5, EnterInTheSearchTextSearchesAndASingleHitIsAcceptedAtOnce)
{
    // Two searches in one opening: "alfa" finds rows 1 and 4, so the dialog stays and waits for a
    // choice; "gama" finds row 3 alone, so it closes with that row as the answer.
    script.OnModal([this](ui::Form& f) {
        ativa(f);
        d->Word_Search->setFocus();
        QTest::keyClicks(d->Word_Search, QStringLiteral("alfa"));
        tecla(f, Qt::Key_Return);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(codigos(), (QStringList{"1", "4"}));
        // With several hits the focus moves on to the grid, so a second Enter would accept a row
        // instead of repeating the search.
        EXPECT_EQ(QApplication::focusWidget(), d->DBGrid1);
        pesquisa(f, QStringLiteral("gama"));
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(abre(), QVariant(qint64(3)));
    // The search text of the previous search stays.
    EXPECT_EQ(d->Word_Search->text(), QStringLiteral("gama"));
}

TEST_F(PesquisaGlobal5, EscCancelAndTheCloseBoxGiveNull)
{
    // Handlers are used up in the order they were registered, one per opening: the loop below
    // meets Esc first, then the cancel button, then the close box.
    script.OnModal([this](ui::Form& f) {
        ativa(f);
        tecla(f, Qt::Key_Escape);
    });
    script.OnModal([this](ui::Form&) { d->B_Cancela->click(); });
    script.OnModal([](ui::Form& f) { f.Close(); });
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(abre().isValid()) << i;
    EXPECT_FALSE(script.Unanswered());
}

TEST_F(PesquisaGlobal5, LetterCaseAndOperatorsByTheColumnsOwnType)
{
    struct Caso {
        int coluna;  // ComboBox1 index
        QString operador;
        // A pointer to member names the radio button without tying the table to one dialog object;
        // it is applied to d inside the loop.
        QRadioButton* TF_PesquisaGlobal5::*caixa;
        QString texto;
        QStringList esperado;
    };
    // Besides the operators, the rows pin two finer rules. " me " finds "GAMA ME", so the blanks
    // around the typed text are dropped. Row 4 has a NULL valor, so it appears neither under ">
    // 100" nor under "<= 10,5".
    const Caso casos[] = {
        {1, "Contendo", &TF_PesquisaGlobal5::RadioMaiuscula, "alfa", {"1", "4"}},
        {1, "Contendo", &TF_PesquisaGlobal5::RadioMinuscula, "ALFA", {"1", "4"}},
        {1, "Contendo", &TF_PesquisaGlobal5::RadioIdentico, "Alfa", {"4"}},
        {1, "Iniciado", &TF_PesquisaGlobal5::RadioMaiuscula, "b", {"2"}},
        {1, "Finalizado", &TF_PesquisaGlobal5::RadioMaiuscula, " me ", {"3"}},
        {1, "<>", &TF_PesquisaGlobal5::RadioMaiuscula, "gama me", {"1", "2", "4"}},
        {2, "Contendo", &TF_PesquisaGlobal5::RadioMaiuscula, "0,7", {"3"}},        // numbers as the screen shows them
        {2, ">", &TF_PesquisaGlobal5::RadioIdentico, "100", {"2", "3"}},           // compared as numbers
        {2, "<=", &TF_PesquisaGlobal5::RadioIdentico, "10,5", {"1"}},
        {3, "Finalizado", &TF_PesquisaGlobal5::RadioMaiuscula, "/2024", {"1", "2"}},  // dates as "dd/mm/yyyy"
        {3, ">=", &TF_PesquisaGlobal5::RadioIdentico, "01/02/2024", {"2"}},
        {0, "=", &TF_PesquisaGlobal5::RadioIdentico, "4", {"4"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.operador + " " + c.texto).toStdString());
        // Capturing c by reference is sound because abre() runs the handler within the same
        // iteration.
        script.OnModal([&, this](ui::Form& f) {
            d->ComboBox1->SetItemIndex(c.coluna);
            // The operator is looked up by its text, which relies on ComboBox2 listing the
            // operators in the same order as Operadores().
            d->ComboBox2->SetItemIndex(int(TF_PesquisaGlobal5::Operadores().indexOf(c.operador)));
            (d.get()->*c.caixa)->setChecked(true);
            d->Word_Search->setText(c.texto);
            d->B_Localiza->click();
            EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
            // Still readable when a single hit has already closed the dialog: the query is only
            // released when Open returns, and the handler runs before that.
            EXPECT_EQ(codigos(), c.esperado);
            EXPECT_EQ(f.isVisible(), c.esperado.size() != 1);  // one row is the answer
            // Cases with several hits leave the dialog open, and Open would not return without
            // this. The result of abre() is not looked at here.
            f.SetModalResult(ui::mrCancel);
        });
        abre();
        // Emptied so that an error in one case does not make the following ones fail as well.
        erros.clear();
    }
}

TEST_F(PesquisaGlobal5, SortingAndSearchingKeepEachOther)
{
    script.OnModal([this](ui::Form& f) {
        // The grid knows the column by its alias in the select, not by the table's column name
        // nome.
        ui::GridColumn* nome = d->DBGrid1->ColumnByFieldName(QStringLiteral("Razão Social"));
        ASSERT_NE(nome, nullptr);
        d->DBGrid1TitleClick(*nome);
        EXPECT_EQ(codigos(), (QStringList{"1", "2", "4", "3"}));
        // The alias holds a blank and an accent, so it must stand in double quotes in the ORDER
        // BY.
        EXPECT_TRUE(d->Query->SQL().endsWith(QStringLiteral("ORDER BY \"Razão Social\"")));
        pesquisa(f, QStringLiteral("e"));  // the sort stays
        EXPECT_EQ(codigos(), (QStringList{"2", "4", "3"}));
        d->DBGrid1TitleClick(*d->DBGrid1->ColumnByFieldName(QStringLiteral("valor")));  // the search stays
        EXPECT_EQ(codigos(), (QStringList{"2", "3", "4"}));  // NULL last in an ascending order
        // A new sort replaces the previous one instead of being added to it. The count is
        // case-sensitive, so the lower-case "order by id" inside kSql is not included.
        EXPECT_EQ(d->Query->SQL().count(QStringLiteral("\nORDER BY \"")), 1);
        f.SetModalResult(ui::mrCancel);
    });
    abre();
    // A first order named by the caller.
    script.OnModal([this](ui::Form& f) {
        EXPECT_EQ(codigos(), (QStringList{"4", "1", "2", "3"}));  // by value
        f.SetModalResult(ui::mrCancel);
    });
    // The coalesce turns row 4's NULL into -1, which moves it from last place to first. The order
    // name is passed with blanks around it, and the sort must still work.
    d->Open(QStringLiteral("select id, coalesce(valor, -1) valor from win_lista"), 1, 1, 3, TF_PesquisaGlobal5::pgWordSearch,
            QStringLiteral(" valor "));
}

TEST_F(PesquisaGlobal5, TextTypedToInjectSQLFindsNothingAndChangesNothing)
{
    const QString tentativas[] = {
        QStringLiteral("x' OR '1'='1"),
        QStringLiteral("'; delete from win_lista; --"),
        QStringLiteral("%') or 1=1 or upper(\"Razão Social\") like ('"),
    };
    for (const QString& t : tentativas) {
        SCOPED_TRACE(t.toStdString());
        script.OnModal([&, this](ui::Form& f) {
            pesquisa(f, t);
            EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(codigos().isEmpty());
            // The third text is the one holding 1=1 and the second holds delete; neither may turn
            // up in the statement, so what is typed must not become part of the SQL.
            EXPECT_FALSE(d->Query->SQL().contains(QStringLiteral("1=1")));
            EXPECT_FALSE(d->Query->SQL().contains(QStringLiteral("delete")));
            f.SetModalResult(ui::mrCancel);
        });
        EXPECT_FALSE(abre().isValid());
    }
    // Asked of the table itself after all the attempts, since a statement that deleted rows could
    // also have left the dialog's list empty.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from win_lista")), QStringLiteral("4"));
}

TEST_F(PesquisaGlobal5, TheRowidColumnIsNeitherListedNorShown)
{
    script.OnModal([this](ui::Form& f) {
        QStringList itens;
        for (int i = 0; i < d->ComboBox1->count(); ++i)
            itens << d->ComboBox1->itemText(i);
        EXPECT_EQ(itens, (QStringList{"Código", "Razão Social", "valor", "data"}));
        // The column is still part of the grid and can be found by name; it is hidden, not left
        // out.
        ui::GridColumn* rowid = d->DBGrid1->ColumnByFieldName(QStringLiteral("rowid"));
        ASSERT_NE(rowid, nullptr);
        EXPECT_FALSE(rowid->Visible());
        f.SetModalResult(ui::mrCancel);
    });
    abre(5);  // the ROWID as default column: the first one instead
}

TEST_F(PesquisaGlobal5, FailuresGoToTheCaller)
{
    // The caller's statement: an error out of Open, no dialog.
    EXPECT_THROW(d->Open(QStringLiteral("select * from nao_existe"), 1, 1, 3, TF_PesquisaGlobal5::pgWordSearch, {}),
                 sql::DatabaseError);
    // The statement fails before any dialog is shown, so the script has nothing in its log.
    EXPECT_TRUE(script.Log().empty());
    // A search the database refuses: the error window, and the dialog stays with no rows.
    script.OnModal([this](ui::Form& f) {
        // Item 2 is the numeric column valor. With "=" and RadioIdentico the text is compared as a
        // number, which "abc" is not.
        d->ComboBox1->SetItemIndex(2);
        d->ComboBox2->SetItemIndex(int(TF_PesquisaGlobal5::Operadores().indexOf(QStringLiteral("="))));
        d->RadioIdentico->setChecked(true);
        d->Word_Search->setText(QStringLiteral("abc"));
        d->B_Localiza->click();
        EXPECT_EQ(erros.size(), 1);
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(d->Query->Active());
        // Closed with mrOk on purpose: even an accepted dialog must give a null result when the
        // query is not active and there is no row to take it from.
        f.SetModalResult(ui::mrOk);
    });
    EXPECT_FALSE(abre().isValid());
    d->RadioMaiuscula->setChecked(true);
}

TEST_F(PesquisaGlobal5, ThePlainStyleShowsTheListAlone)
{
    // pgSingle hides the search panel and its button and disables the search action, so the grid
    // has the focus from the start. A double click accepts the current row, here the third.
    script.OnModal([this](ui::Form& f) {
        ativa(f);
        EXPECT_FALSE(d->Panel1->isVisible());
        EXPECT_FALSE(d->B_Localiza->isVisible());
        EXPECT_FALSE(d->Pesquisar1->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), d->DBGrid1);
        d->Query->MoveTo(2);
        d->DBGrid1DblClick();
    });
    EXPECT_EQ(d->Open(kSql, 2, 1, 1, TF_PesquisaGlobal5::pgSingle, {}), QVariant(QStringLiteral("GAMA ME")));
}

// ---- the siblings and the start-up hooks ----

TEST_F(PesquisaGlobal5, StartUpCreatesTheFourDialogsAndLibExitFreesThemAll)
{
    CriaPesquisasGlobais();
    EXPECT_NE(F_PesquisaGlobal, nullptr);
    EXPECT_NE(F_PesquisaGlobal2, nullptr);
    EXPECT_NE(F_PesquisaGlobal5, nullptr);
    EXPECT_NE(F_PesquisaGlobal5Report, nullptr);
    EXPECT_FALSE(F_PesquisaGlobal5->isVisible());
    // A QPointer becomes null when its widget is destroyed. This shows that the dialog was really
    // deleted, which the null global alone would not prove.
    QPointer<QWidget> relatorio = F_PesquisaGlobal5Report;
    LiberaPesquisasGlobais();
    EXPECT_EQ(F_PesquisaGlobal, nullptr);
    EXPECT_EQ(F_PesquisaGlobal2, nullptr);
    EXPECT_EQ(F_PesquisaGlobal5, nullptr);
    EXPECT_EQ(F_PesquisaGlobal5Report, nullptr);
    EXPECT_TRUE(relatorio.isNull());
}

// The same search for "gama" that closes TF_PesquisaGlobal5 leaves this dialog open with its one
// row, and Enter in the grid is needed to accept it.
TEST_F(PesquisaGlobal5, TheSecondDialogNeverAcceptsASingleHitByItself)
{
    TF_PesquisaGlobal2 d2;
    script.OnModal([&](ui::Form& f) {
        ativa(f);
        // Operator 1 is "Contendo" in this dialog, while TF_PesquisaGlobal5 reaches it with 3, so
        // operator numbers cannot be exchanged between the two.
        EXPECT_EQ(d2.ComboBox2->Text(), QStringLiteral("Contendo"));
        d2.Word_Search->setFocus();
        QTest::keyClicks(d2.Word_Search, QStringLiteral("gama"));
        tecla(f, Qt::Key_F3);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(d2.Query->RecordCount(), 1);
        d2.DBGrid1->setFocus();
        tecla(f, Qt::Key_Return);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(d2.Open(kSql, 2, 2, 1, TF_PesquisaGlobal5::pgWordSearch), QVariant(QStringLiteral("GAMA ME")));
}

TEST_F(PesquisaGlobal5, TheOldestDialogBindsItsWordAndKeepsTheWholeRow)
{
    TF_PesquisaGlobal d1;
    // Here the caller writes the whole statement and marks the place of the word with :WordSearch.
    // The column side is in capitals, so the typed "alfa" can only match if the dialog capitalises
    // it too.
    d1.Query().SetSQL(QStringLiteral("select id, nome from win_lista where upper(nome) like :WordSearch order by id"));
    d1.ResultField = 2;
    script.OnModal([&](ui::Form& f) {
        // Before anything is typed the bound word matches every name, so the full list is shown.
        EXPECT_EQ(d1.Query().RecordCount(), 4);
        d1.Word_Search->setText(QStringLiteral("alfa"));
        // Only row 1 begins with "alfa"; "Delta Alfa" merely contains it, and comes back when item
        // 0 is chosen again.
        d1.RadioGroup1->SetItemIndex(1);  // "Iniciado por"
        d1.B_Localiza->click();
        EXPECT_EQ(d1.Query().RecordCount(), 1);
        // A title click orders, a second one turns the order round.
        d1.RadioGroup1->SetItemIndex(0);
        d1.B_Localiza->click();
        d1.DBGrid1TitleClick(*d1.DBGrid1->ColumnByFieldName(QStringLiteral("id")));
        EXPECT_EQ(d1.Query().FieldByName(QStringLiteral("id")).AsInteger(), 1);
        d1.DBGrid1TitleClick(*d1.DBGrid1->ColumnByFieldName(QStringLiteral("id")));
        EXPECT_EQ(d1.Query().FieldByName(QStringLiteral("id")).AsInteger(), 4);
        EXPECT_TRUE(d1.Query().SQL().endsWith(QStringLiteral(" DESC /* ORDER DESC */")));
        f.SetModalResult(ui::mrOk);
    });
    // ResultField counts from 1, so 2 is nome, while GetResults counts from 0 and gives the id.
    // Both come from row 4, which the descending order put first, and the row can still be read
    // after Open has returned.
    EXPECT_EQ(d1.Open(), QVariant(QStringLiteral("Delta Alfa")));
    EXPECT_EQ(d1.GetResults(0), QVariant(qint64(4)));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PesquisaGlobal5, TheReportDialogReturnsTheMarkedRowsAndNeedsASituation)
{
    TF_PesquisaGlobal5Report dr;
    // The statement supplies the status as a 1 or 0 column, and CampoAtivo tells the dialog which
    // column that is.
    dr.parametrosPesquisa.SQL = QStringLiteral("select id, nome, case when tipo = 'A' then 1 else 0 end ativo from win_lista order by id");
    dr.parametrosPesquisa.CampoRetorno = 1;
    dr.parametrosPesquisa.CampoPadrao = 2;
    dr.parametrosPesquisa.CampoAtivo = QStringLiteral("ativo");
    dr.parametrosPesquisa.SelecaoMultipla = true;
    script.OnModal([&](ui::Form& f) {
        // With neither status chosen the search answers with a message, and the dialog stays open
        // for another try.
        dr.chkAtivo->SetChecked(false);
        dr.chkInativo->SetChecked(false);
        dr.B_Localiza->click();
        EXPECT_EQ(script.Messages(), QStringList{QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !")});
        dr.chkAtivo->SetChecked(true);
        // Every name contains an A, so it is the status filter alone that brings the four rows
        // down to two.
        dr.Word_Search->setText(QStringLiteral("a"));
        dr.B_Localiza->click();
        EXPECT_EQ(dr.Query->RecordCount(), 2);  // the active ones: 1 and 3
        // Marking all and then inverting leaves nothing marked, so the row marked by hand below
        // must be the only one returned. If either button failed, the result would hold another
        // number of rows.
        dr.B_MarcaTodos->click();
        dr.B_Inverte->click();
        dr.Query->First();
        dr.Query->Edit();
        // The mark is the SEL field of the row itself, so it is set like any other field, between
        // Edit and Post.
        dr.Query->FieldByName(QStringLiteral("SEL")).SetInteger(1);
        dr.Query->Post();
        ativa(f);
        grava(f, "search_report_dialog");
        dr.B_OK->click();
    });
    // The result is a list with the CampoRetorno value of each marked row, here just the id 1.
    const QVariantList r = dr.Open();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0], QVariant(qint64(1)));
    // Cancelling gives an empty list, even on a dialog that returned a row the time before.
    script.OnModal([](ui::Form& f) { f.SetModalResult(ui::mrCancel); });
    EXPECT_TRUE(dr.Open().isEmpty());
}

}  // namespace
