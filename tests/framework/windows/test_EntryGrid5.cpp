// The list window base and its filter dialog, through a sample list window.
#include "JanelasTeste.h"

#include "C_EntryGrid5.h"
#include "C_FiltroGlobal2.h"
#include "U_Funcoes.h"

#include <QHeaderView>
#include <QVBoxLayout>
#include <set>

namespace {

class TF_ListaTeste : public TF_EntryGrid5 {
public:
    explicit TF_ListaTeste(const QString& sqlTexto)
    {
        SetCaption(QStringLiteral("Lista de Teste"));
        MainTable.SetSQL(sqlTexto);
        MainTable.SetKeyFields(QStringLiteral("id"));
        // Binds the limit at each opening, so a test can change limite and reopen the query. The
        // parameter is looked up with FindParam and tested, because a statement without :limite is
        // allowed and is left alone.
        MainTable.BeforeOpen = [this](sql::Query& q) {
            if (sql::Param* p = q.FindParam(QStringLiteral("limite")))
                p->SetInteger(limite);
        };
        grdLista = new ui::DBGrid(Template_Panel1, QStringLiteral("grdLista"));
        grdLista->SetDataSource(&DS_MainTable);
        grdLista->SetReadOnly(true);
        Template_Panel1->layout()->addWidget(grdLista);
        Grid = grdLista;
    }
    void B_NovoClick() override
    {
        // The base handler runs before the count goes up. When it refuses for lack of rights it
        // throws, and the counter stays as it was, so the counters show only the clicks that got
        // through.
        TF_EntryGrid5::B_NovoClick();
        ++novos;
    }
    void B_AlteraClick() override
    {
        TF_EntryGrid5::B_AlteraClick();
        ++alteracoes;
    }
    void B_ExcluiClick() override
    {
        TF_EntryGrid5::B_ExcluiClick();
        ++exclusoes;
    }
    ui::DBGrid* grdLista;
    // Highest id the list shows. 100 takes in the whole test table, 1 leaves a single row, and 0
    // gives an empty list.
    int limite = 100;
    int novos = 0, alteracoes = 0, exclusoes = 0;
};

// The filter writes the statement's WHERE part: the list's own condition stays inside.
const QString kLista =
    QStringLiteral("select id, nome, valor, data, tipo from (select * from win_lista where id <= :limite) lista");

// Gathers the ids of the rows without regard to their order, for tests that only ask which rows a
// filter lets through. idsEmOrdem is the one to use when the sort matters.
std::set<int> ids(sql::Query& q)
{
    std::set<int> r;
    for (int i = 0; i < q.RecordCount(); ++i)
        q.VisitRow(i, [&] { r.insert(int(q.FieldByName(QStringLiteral("id")).AsInteger())); });
    return r;
}

QStringList idsEmOrdem(sql::Query& q)
{
    QStringList r;
    for (int i = 0; i < q.RecordCount(); ++i)
        q.VisitRow(i, [&] { r << q.FieldByName(QStringLiteral("id")).AsString(); });
    return r;
}

class EntryGrid5 : public JanelasTeste {
protected:
    ui::DialogScript script;
};

TEST_F(EntryGrid5, ButtonsFollowTheRightsAndWhetherARowExists)
{
    struct Caso {
        int limite;  // 0: no rows
        int noInsert, noDelete;
        bool novo, altera, exclui;
    };
    // New depends only on the insert right. Change and print need a row, and delete needs both a
    // row and its right. In the last case the list is empty and both rights are withheld, so every
    // button is off.
    const Caso casos[] = {
        {100, 0, 0, true, true, true},
        {0, 0, 0, true, false, false},
        {100, 1, 0, false, true, true},
        {100, 0, 1, true, true, false},
        {0, 1, 1, false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "limite " << c.limite << " no_insert " << c.noInsert << " no_delete " << c.noDelete);
        direitos(c.noInsert, 1, c.noDelete);  // no update right never disables "Altera"
        TF_ListaTeste w(kLista);
        // Has to be set before Show, because showing the window opens the query and the limit is
        // bound at that moment.
        w.limite = c.limite;
        w.Show();
        EXPECT_EQ(w.B_Novo->isEnabled(), c.novo);
        EXPECT_EQ(w.B_Altera->isEnabled(), c.altera);
        EXPECT_EQ(w.B_Exclui->isEnabled(), c.exclui);
        EXPECT_EQ(w.B_Print->isEnabled(), c.altera);
        EXPECT_EQ(w.Novo1->isEnabled(), c.novo);
        EXPECT_EQ(w.Altera1->isEnabled(), c.altera);
        EXPECT_EQ(w.Exclui1->isEnabled(), c.exclui);
        EXPECT_EQ(w.Imprime1->isEnabled(), c.altera);
        w.Close();
    }
    // A hidden button keeps its state; the audit switch is on.
    direitos(0, 0, 0);
    TF_ListaTeste w(kLista);
    w.B_Print->setVisible(false);
    w.B_Print->setEnabled(false);
    w.Show();
    EXPECT_FALSE(w.B_Print->isEnabled());
    EXPECT_TRUE(AuditoriaHabilitada);
    // After the last row goes (a cached delete), the buttons follow.
    w.limite = 1;
    // Reopening with a limit of 1 leaves one row, so the single delete below empties the list. The
    // buttons must follow at once, without another opening.
    w.MainTable.Close();
    w.MainTable.Open();
    EXPECT_TRUE(w.B_Exclui->isEnabled());
    w.MainTable.Delete();
    EXPECT_FALSE(w.B_Exclui->isEnabled());
    EXPECT_FALSE(w.B_Altera->isEnabled());
    // Takes back the cached delete, so the row returns to the list and the table itself is never
    // changed.
    w.MainTable.CancelUpdates();
    grava(w, "list_window");
}

TEST_F(EntryGrid5, ShortcutsClickTheirButtons)
{
    TF_ListaTeste w(kLista);
    ativa(w);
    w.grdLista->setFocus();
    tecla(w, Qt::Key_Insert);
    tecla(w, Qt::Key_Return, Qt::AltModifier);
    tecla(w, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(w.novos, 1);
    EXPECT_EQ(w.alteracoes, 1);
    EXPECT_EQ(w.exclusoes, 1);
    // Enter in the grid moves to the next column, wrapping.
    const int coluna = w.grdLista->SelectedIndex();
    tecla(w, Qt::Key_Return);
    // The remainder makes the last column lead back to the first: with five columns, (4 + 1) % 5
    // is 0.
    EXPECT_EQ(w.grdLista->SelectedIndex(), (coluna + 1) % w.grdLista->ColumnCount());
    tecla(w, Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(EntryGrid5, WithoutTheRightTheButtonHandlersRefuse)
{
    direitos(1, 0, 1);
    TF_ListaTeste w(kLista);
    ativa(w);
    w.grdLista->setFocus();
    tecla(w, Qt::Key_Delete, Qt::ControlModifier);  // disabled: nothing
    EXPECT_EQ(w.exclusoes, 0);
    EXPECT_TRUE(script.Messages().isEmpty());
    // Called directly, past the disabled button. The handler checks the right on its own, so a
    // disabled control is not the only thing that prevents the delete.
    EXPECT_THROW(w.B_ExcluiClick(), sql::SilentAbort);
    EXPECT_THROW(w.B_NovoClick(), sql::SilentAbort);
    // Stops the test here if a message is missing, since the lines below index the list. The
    // delete was tried first, so its message is entry 0.
    ASSERT_EQ(script.Messages().size(), 2);
    EXPECT_TRUE(script.Messages()[0].endsWith(QStringLiteral("não tem permissão para excluir registros.")));
    EXPECT_TRUE(script.Messages()[1].endsWith(QStringLiteral("não tem permissão para incluir registros.")));
}

TEST_F(EntryGrid5, SortingAddsTheMarkersWhenMissingAndReplacesTheOrder)
{
    TF_ListaTeste w(kLista);
    w.Show();
    w.CliqueTitulo(*w.grdLista->ColumnByFieldName(QStringLiteral("nome")));
    // The statement had no markers, so both are added at its end on lines of their own, with the
    // sort after the second one. The next click replaces what follows that marker and does not add
    // a second ORDER BY.
    EXPECT_EQ(w.MainTable.SQL(), kLista + QStringLiteral("\n/* Clausula WHERE */\n/* Clausula ORDER BY */\nORDER BY \"nome\""));
    EXPECT_EQ(idsEmOrdem(w.MainTable), (QStringList{"1", "2", "4", "3"}));
    w.CliqueTitulo(*w.grdLista->ColumnByFieldName(QStringLiteral("valor")));
    EXPECT_EQ(w.MainTable.SQL(), kLista + QStringLiteral("\n/* Clausula WHERE */\n/* Clausula ORDER BY */\nORDER BY \"valor\""));
    // The table-view form carries the column's order.
    w.grdLista->SetSortIndicator(w.grdLista->ColumnByFieldName(QStringLiteral("id"))->Index(), Qt::AscendingOrder);
    w.CliqueTituloCxGrid(*w.grdLista, *w.grdLista->ColumnByFieldName(QStringLiteral("id")));
    EXPECT_TRUE(w.MainTable.SQL().endsWith(QStringLiteral("ORDER BY \"id\" ASC")));
    w.grdLista->SetSortIndicator(w.grdLista->ColumnByFieldName(QStringLiteral("id"))->Index(), Qt::DescendingOrder);
    w.CliqueTituloCxGrid(*w.grdLista, *w.grdLista->ColumnByFieldName(QStringLiteral("id")));
    EXPECT_TRUE(w.MainTable.SQL().endsWith(QStringLiteral("ORDER BY \"id\" DESC")));
    EXPECT_EQ(idsEmOrdem(w.MainTable), (QStringList{"4", "3", "2", "1"}));
    // Four sorts have gone through the same statement, and the marker is still there only once.
    EXPECT_EQ(w.MainTable.SQL().count(QStringLiteral("/* Clausula WHERE */")), 1);

    // A marker on the first line counts as absent.
    const QString primeira = QStringLiteral("select * from win_lista /* Clausula ORDER BY */\nwhere id <= :limite");
    TF_ListaTeste w2(primeira);
    w2.Show();
    w2.CliqueTitulo(*w2.grdLista->ColumnByFieldName(QStringLiteral("id")));
    // The original text is kept whole, including the marker inside its first line, and a new pair
    // of markers goes after it.
    EXPECT_EQ(w2.MainTable.SQL(), primeira + QStringLiteral("\n/* Clausula WHERE */\n/* Clausula ORDER BY */\nORDER BY \"id\""));
}

// ---- the filter dialog ----

struct Criterio {
    // One row of the dialog, in the order the cases list it: connector, column, operator and two
    // values. The second value counts only for ENTRE.
    QString conector, campo, operador, valor1, valor2;
};

class Filtro : public EntryGrid5 {
protected:
    // Runs B_FiltroClick with the dialog's rows replaced by `criterios`, answered with OK.
    void filtra(TF_EntryGrid5& w, const std::vector<Criterio>& criterios, bool ok = true)
    {
        // The criteria are captured by reference, which works because the callback runs inside the
        // click below, before filtra returns. The flag is copied.
        script.OnModal([&criterios, ok](ui::Form& f) {
            auto& d = dynamic_cast<TF_FiltroGlobal2&>(f);
            // The dialog opens with the criteria applied last. Dropping them first makes the
            // filter consist of exactly the rows passed in, and an empty list means no criteria.
            d.Q_Criterio.CancelUpdates();
            d.Q_Criterio.Close();
            d.Q_Criterio.Open();
            for (const Criterio& c : criterios) {
                d.Q_Criterio.Append();
                const std::pair<const char*, QString> valores[] = {
                    {"CONECTOR", c.conector}, {"CAMPO", c.campo}, {"OPERADOR", c.operador}, {"VALOR1", c.valor1}, {"VALOR2", c.valor2}};
                for (const auto& [campo, v] : valores)
                    d.Q_Criterio.FieldByName(QString::fromLatin1(campo)).SetString(v);
                d.Q_Criterio.Post();
            }
            (ok ? d.B_OK : d.B_Cancela)->click();
        });
        w.B_Filtro->click();
    }
};

TEST_F(Filtro, EachOperatorBuildsABoundCondition)
{
    struct Caso {
        std::vector<Criterio> criterios;
        std::set<int> esperado;
        QString linha;  // the condition line the statement gets
    };
    // Values are trimmed, so " Beta S/A " finds row 2. DENTRO splits "1, '3'" into two bound
    // values without the quotes. The first row's connector is not written, so its line starts with
    // blanks, while an OU row starts with OR: type A gives 1 and 3, and id 2 joins them.
    const Caso casos[] = {
        {{{"E", "nome", "IGUAL", " Beta S/A ", ""}}, {2}, "  \"nome\" = :FILTRO_GLOBAL_1"},
        {{{"E", "nome", "CONTENDO", "Alfa", ""}}, {4}, "  \"nome\" LIKE :FILTRO_GLOBAL_1"},
        {{{"E", "nome", "INICIADO", "GAMA", ""}}, {3}, "  \"nome\" LIKE :FILTRO_GLOBAL_1"},
        {{{"E", "NOME", "FINALIZADO", "LTDA", ""}}, {1}, "  \"nome\" LIKE :FILTRO_GLOBAL_1"},
        {{{"E", "tipo", "DIFERENTE", "A", ""}}, {2, 4}, "  \"tipo\" <> :FILTRO_GLOBAL_1"},
        {{{"E", "valor", "ENTRE", "100", "3000.75"}}, {2, 3}, "  \"valor\" BETWEEN :FILTRO_GLOBAL_1 AND :FILTRO_GLOBAL_2"},
        {{{"E", "id", "DENTRO", "1, '3'", ""}}, {1, 3}, "  \"id\" IN (:FILTRO_GLOBAL_1, :FILTRO_GLOBAL_2)"},
        {{{"E", "data", "MAIOR", "01/01/2024", ""}}, {1, 2}, "  \"data\" > :FILTRO_GLOBAL_1"},
        {{{"E", "valor", "MENOR IGUAL", "10.5", ""}}, {1}, "  \"valor\" <= :FILTRO_GLOBAL_1"},
        {{{"E", "data", "NULO", "", ""}}, {4}, "  \"data\" IS NULL"},
        {{{"E", "tipo", "IGUAL", "A", ""}, {"OU", "id", "IGUAL", "2", ""}}, {1, 2, 3}, "OR  \"id\" = :FILTRO_GLOBAL_2"},
        {{{"E", "tipo", "IGUAL", "A", ""}, {"E", "valor", "MAIOR", "100", ""}}, {3}, "AND  \"valor\" > :FILTRO_GLOBAL_2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha.toStdString());
        TF_ListaTeste w(kLista);
        w.Show();
        filtra(w, c.criterios);
        EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(script.Messages().isEmpty()) << script.Messages().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(ids(w.MainTable), c.esperado);
        // kLista is a single line, so the split gives the list's own select first, then the
        // marker, then WHERE on its own line. The conditions follow, one per line, and the last is
        // the one compared.
        const QStringList linhas = w.MainTable.SQL().split(QLatin1Char('\n'));
        EXPECT_EQ(linhas.mid(0, 3), (QStringList{kLista, QStringLiteral("/* Clausula WHERE */"), QStringLiteral("WHERE ")}));
        EXPECT_EQ(linhas.last(), c.linha);
        // The list query keeps its own parameter.
        EXPECT_EQ(w.MainTable.ParamByName(QStringLiteral("limite")).Value().toInt(), 100);
        script.Clear();
    }
}

TEST_F(Filtro, TypedTextNeverReachesTheStatement)
{
    TF_ListaTeste w(kLista);
    w.Show();
    // The quotes are part of the value that is bound, so the list looks for a row with that odd
    // name and finds none. If the text were pasted into the statement, every row would match.
    filtra(w, {{"E", "nome", "IGUAL", "x' OR '1'='1", ""}});
    EXPECT_TRUE(ids(w.MainTable).empty());
    EXPECT_FALSE(w.MainTable.SQL().contains(QStringLiteral("OR '1'")));
    filtra(w, {{"E", "nome", "CONTENDO", " '; delete from win_lista; -- ", ""}});
    EXPECT_TRUE(ids(w.MainTable).empty());
    // Bound as typed, trimmed, with the wildcards.
    EXPECT_EQ(w.MainTable.ParamByName(QStringLiteral("FILTRO_GLOBAL_1")).Value().toString(),
              QStringLiteral("%'; delete from win_lista; --%"));
    // A column that is not one of the list's fields is refused, whatever it holds.
    filtra(w, {{"E", "nome\" = nome; delete from win_lista; --", "IGUAL", "a", ""}});
    EXPECT_EQ(script.Messages().value(0), QStringLiteral("Erro no Critério de Seleção!"));
    // The operator has to be one of the known names as well, so extra text after IGUAL is refused
    // just like an unknown column.
    filtra(w, {{"E", "nome", "IGUAL OR 1=1", "a", ""}});
    EXPECT_EQ(script.Messages().value(1), QStringLiteral("Erro no Critério de Seleção!"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from win_lista")), QStringLiteral("4"));
}

TEST_F(Filtro, AFailingCriterionLeavesTheListAsItWas)
{
    TF_ListaTeste w(kLista);
    w.Show();
    // A valid filter is applied first, so the failures below have something to spoil: the
    // statement and rows 1 and 3 must survive each of them.
    filtra(w, {{"E", "tipo", "IGUAL", "A", ""}});
    const QString antes = w.MainTable.SQL();
    ASSERT_EQ(ids(w.MainTable), (std::set<int>{1, 3}));
    struct Caso {
        Criterio criterio;
        QString mensagem;
    };
    // Number columns give the general message and date columns the one about the format. In the
    // last case the date is a real one, but INICIADO does not work on a date and ends in the same
    // message.
    const Caso casos[] = {
        {{"E", "valor", "CONTENDO", "5", ""}, "Erro no Critério de Seleção!"},  // a wildcard on a number
        {{"E", "valor", "IGUAL", "abc", ""}, "Erro no Critério de Seleção!"},
        {{"E", "data", "IGUAL", "32/13/2024", ""}, "Data Inválida!\n\rFormato válido : DD/MM/AAAA"},
        {{"E", "data", "INICIADO", "01/01/2024", ""}, "Data Inválida!\n\rFormato válido : DD/MM/AAAA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.criterio.operador.toStdString());
        script.Clear();
        filtra(w, {c.criterio});
        EXPECT_EQ(script.Messages(), QStringList{c.mensagem});
        EXPECT_EQ(script.Log().back().type, ui::MsgType::Error);
        EXPECT_EQ(w.MainTable.SQL(), antes);
        EXPECT_EQ(ids(w.MainTable), (std::set<int>{1, 3}));
        EXPECT_TRUE(erros.isEmpty());
    }
    // The last applied criteria stay for the next opening; a failed or cancelled one keeps them.
    EXPECT_EQ(w.Q_Criterio_Filtro2.RecordCount(), 1);
    EXPECT_EQ(w.Q_Criterio_Filtro2.FieldByName(QStringLiteral("CAMPO")).AsString(), QStringLiteral("tipo"));
    // Cancelled with valid criteria, so only the button decides: neither the saved criteria nor
    // the statement may change.
    filtra(w, {{"E", "id", "IGUAL", "2", ""}}, false);
    EXPECT_EQ(w.Q_Criterio_Filtro2.FieldByName(QStringLiteral("CAMPO")).AsString(), QStringLiteral("tipo"));
    EXPECT_EQ(w.MainTable.SQL(), antes);
}

TEST_F(Filtro, ASecondFilterReplacesTheFirstAndNoRowsRemoveIt)
{
    // Starts with an ORDER BY marker but no WHERE marker, so the filter has to put its part before
    // the existing order and leave that order untouched.
    const QString comOrdem = kLista + QStringLiteral("\n/* Clausula ORDER BY */\norder by valor desc");
    TF_ListaTeste w(comOrdem);
    w.Show();
    filtra(w, {{"E", "tipo", "IGUAL", "A", ""}});
    filtra(w, {{"E", "tipo", "IGUAL", "B", ""}, {"OU", "tipo", "IGUAL", "C", ""}});
    EXPECT_EQ(w.MainTable.SQL(), kLista + QStringLiteral("\n/* Clausula WHERE */\nWHERE \n  \"tipo\" = :FILTRO_GLOBAL_1\n"
                                                          "OR  \"tipo\" = :FILTRO_GLOBAL_2\n"
                                                          "/* Clausula ORDER BY */\norder by valor desc"));
    EXPECT_EQ(idsEmOrdem(w.MainTable), (QStringList{"4", "2"}));  // NULL first in a descending order
    // With no criteria, both the condition and its marker are taken out again, and the statement
    // must equal the starting text character by character.
    filtra(w, {});
    EXPECT_EQ(w.MainTable.SQL(), comOrdem);
    EXPECT_EQ(ids(w.MainTable), (std::set<int>{1, 2, 3, 4}));
    EXPECT_TRUE(script.Messages().isEmpty()) << script.Messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(Filtro, TheDialogShowsTheLastCriteriaAndNewRowsGetDefaults)
{
    TF_ListaTeste w(kLista);
    w.Show();
    filtra(w, {{"E", "tipo", "IGUAL", "A", ""}});
    script.OnModal([](ui::Form& f) {
        auto& d = dynamic_cast<TF_FiltroGlobal2&>(f);
        EXPECT_EQ(d.Q_Criterio.RecordCount(), 1);
        QStringList campos;
        for (int i = 0; i < d.DBComboBox1->count(); ++i)
            campos << d.DBComboBox1->itemText(i);
        EXPECT_EQ(campos, (QStringList{"id", "nome", "valor", "data", "tipo"}));
        d.NavInsert->click();
        EXPECT_EQ(d.Q_Criterio.FieldByName(QStringLiteral("CONECTOR")).AsString(), QStringLiteral("E"));
        EXPECT_EQ(d.Q_Criterio.FieldByName(QStringLiteral("OPERADOR")).AsString(), QStringLiteral("IGUAL"));
        EXPECT_EQ(d.Q_Criterio.FieldByName(QStringLiteral("CAMPO")).AsString(), QStringLiteral("id"));
        // Choosing "NULO" clears the values; the second value is for "ENTRE" only.
        d.Q_Criterio.FieldByName(QStringLiteral("VALOR1")).SetString(QStringLiteral("7"));
        d.Q_Criterio.FieldByName(QStringLiteral("VALOR2")).SetString(QStringLiteral("8"));
        d.Q_Criterio.FieldByName(QStringLiteral("OPERADOR")).SetString(QStringLiteral("NULO"));
        // The operator was set through the field and not picked in the combo box, so the change
        // handler is called by hand.
        d.DBComboBox2Change();
        EXPECT_TRUE(d.Q_Criterio.FieldByName(QStringLiteral("VALOR1")).IsNull());
        EXPECT_TRUE(d.Q_Criterio.FieldByName(QStringLiteral("VALOR2")).IsNull());
        d.DBEdit1Click();
        EXPECT_TRUE(d.DBEdit1->isReadOnly());
        d.DBEdit2Click();
        EXPECT_TRUE(d.DBEdit2->isReadOnly());
        d.Q_Criterio.FieldByName(QStringLiteral("OPERADOR")).SetString(QStringLiteral("ENTRE"));
        d.DBEdit2Click();
        EXPECT_FALSE(d.DBEdit2->isReadOnly());
        d.Q_Criterio.FieldByName(QStringLiteral("CAMPO")).SetString(QStringLiteral("valor"));
        d.Q_Criterio.FieldByName(QStringLiteral("VALOR1")).SetString(QStringLiteral("100"));
        d.Q_Criterio.FieldByName(QStringLiteral("VALOR2")).SetString(QStringLiteral("5000"));
        ativa(f);
        grava(f, "filter_dialog");
        // Two rows apply together: type A gives 1 and 3, and a value between 100 and 5000 leaves
        // only 3. Both rows are then kept for the next opening.
        d.B_OK->click();
    });
    w.B_Filtro->click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ids(w.MainTable), (std::set<int>{3}));
    EXPECT_EQ(w.Q_Criterio_Filtro2.RecordCount(), 2);
}

TEST_F(Filtro, ThePrintButtonPreviewsTheGridsListing)
{
    TF_ListaTeste w(kLista);
    w.Show();
    // The preview opens as a modal window, so it has to be closed from the script for the click
    // below to return.
    script.OnModal([](ui::Form& f) { f.SetModalResult(ui::mrCancel); });
    w.B_Print->click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    // Stops the test when nothing was logged, because reading the last entry of an empty log would
    // be undefined.
    ASSERT_FALSE(script.Log().empty());
    EXPECT_EQ(script.Log().back().kind, ui::DialogScript::Kind::Modal);
}

}  // namespace
