// The adjustment entries' list and entry windows against a fresh database, offscreen.
#include "AjusteTeste.h"

#include "U_Fabricas.h"

#include "ui/Handler.h"

#include <QSet>

namespace {

// Runs the statement as it stands and collects its first column. Nothing is bound, so the text
// must carry its values already. Being a set, the result ignores order and hides repeated codes.
QSet<int> codigos(const QString& sql)
{
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(sql);
    q.Open();
    QSet<int> s;
    for (q.First(); !q.Eof(); q.Next())
        s << int(q.Fields(0).AsInteger());
    return s;
}

// Walks the rows the dataset has already loaded instead of running the query again, so it shows
// what the window itself holds at that moment.
QSet<int> linhas(sql::Query& q, const char* campo)
{
    QSet<int> s;
    for (int i = 0; i < q.RecordCount(); ++i)
        q.VisitRow(i, [&] { s << int(q.FieldByName(QString::fromUtf8(campo)).AsInteger()); });
    return s;
}

}  // namespace

TEST_F(AjusteTeste, ConstrucaoRecusaArgumentosVaziosEOTipoDesconhecido)
{
    // The first four cases spoil one argument each, so the message tells which check spoke. The
    // last one has all arguments filled and fails on the kind alone.
    struct Caso {
        const char* tipo;
        const char* detalhe;
        int empresa, id;
        const char* erro;
    } casos[] = {
        {"", "Outros Débitos - ICMS", 5, 2, "Campos não foram preenchidos.(Tipo)"},
        {"ICMS", "", 5, 2, "Campos não foram preenchidos.(Detalhe)"},
        {"ICMS", "Outros Débitos - ICMS", 0, 2, "Código da empresa é obrigatório"},
        {"ICMS", "Outros Débitos - ICMS", 5, 0, "Id da Apuração é obrigatório"},
        {"PIS", "Outros Débitos - PIS", 5, 2, "Os Tipos de Apuração só podem ser :\"ICMS,ST,IPI,DIFAL\". Por favor verifique!"},
    };
    for (const Caso& c : casos) {
        try {
            // The failure below is reached only if the constructor returns. Just ui::Error is
            // caught, so an exception of another type also fails the test.
            TF_ApuracaoICMSCadHistorico j(nullptr, QString::fromUtf8(c.tipo), QString::fromUtf8(c.detalhe), c.empresa, c.id, 0);
            ADD_FAILURE() << c.erro;
        } catch (const ui::Error& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.erro));
        }
    }
    // The kind is read in capitals; the caption names the group.
    auto& j = abre(QStringLiteral("icms"), QStringLiteral("Outros Débitos - ICMS"), 2);
    EXPECT_EQ(j.vTipo, QStringLiteral("ICMS"));
    EXPECT_EQ(j.Caption(), QStringLiteral("Detalhes Outros Débitos - ICMS"));
    // isHidden is true for a widget that was hidden itself, whereas isVisible is false also when
    // merely its parent is not shown, so this holds whether or not the window is on screen.
    EXPECT_TRUE(j.B_Localiza->isHidden());
    EXPECT_TRUE(j.B_Filtro->isHidden());
    EXPECT_TRUE(j.B_Print->isHidden());
    EXPECT_FALSE(j.Imprime1->isVisible());
    // The factory the record windows use gives the same window.
    RegistraApuracaoICMSCadHistorico();
    // The factory is looked up by name and therefore has to be registered first. The form is
    // created without a parent, so the unique_ptr is its owner and destroys it.
    std::unique_ptr<ui::Form> f(Fabricas::Busca<TFabricaApuracaoICMSCadHistorico>(QStringLiteral("TF_ApuracaoICMSCadHistorico"))(
        nullptr, QStringLiteral("IPI"), QStringLiteral("Deduções - IPI"), 5, 2, 0));
    EXPECT_EQ(f->Caption(), QStringLiteral("Detalhes Deduções - IPI"));
}

// Every link text of the record and partial windows: the list's binds and the codes its look-up
// offers.
TEST_F(AjusteTeste, TipoEGrupoDeCadaLink)
{
    // These three entries of state row 50 serve the last check of the test: 201 and 210 are debit
    // codes and 209 is a deduction.
    exec(QStringLiteral(R"(
        insert into torva_fis.apuracao_icms_st_item (id_apuracao_icms_st_item, id_apuracao_icms_st, id_apuracao_icms,
                                                     id_historico_icms, valor, codigo_ajuste) values
          (900, 50, 2, 201, 1, 'SP100001'), (901, 50, 2, 210, 2, 'SP100002'), (902, 50, 2, 209, 3, 'SP100003');
    )"));
    // The id is what the kind hangs on: assessment 2 for ICMS and IPI, state row 50 for ST, 60 for
    // DIFAL and 62 for FCP. grupo and estorno are the expected binds of the list; consulta holds
    // the codes the look-up has to offer, empty where the data has none.
    struct Caso {
        const char* tipo;
        const char* detalhe;
        int id;
        const char* grupo;
        int estorno, extra;
        QSet<int> consulta;
    } casos[] = {
        {"ICMS", "Outros Débitos - ICMS", 2, "D", 0, 0, {201, 210}},
        {"ICMS", "Estorno de Créditos - ICMS", 2, "C", 1, 0, {207}},
        {"ICMS", "Outros Créditos - ICMS", 2, "C", 0, 0, {202, 203, 204, 205, 206}},
        {"ICMS", "Estorno de Débitos - ICMS", 2, "D", 1, 0, {208}},
        {"ICMS", "Deduções - ICMS", 2, "E", 0, 0, {209, 211}},
        {"ICMS", "Valores recolhidos ou a recolher extra-apuração - ICMS", 2, "D", 0, 1, {210, 211}},
        {"IPI", "Outros Débitos - IPI", 2, "D", 0, 0, {302}},
        {"IPI", "Estorno de Créditos - IPI", 2, "C", 1, 0, {}},
        {"IPI", "Outros Créditos - ICMS IPI", 2, "C", 0, 0, {301}},
        {"IPI", "Estorno de Débitos - IPI", 2, "D", 1, 0, {}},
        {"IPI", "Deduções - IPI", 2, "E", 0, 0, {}},
        {"ST", "Outros Débitos - ICMS ST", 50, "D", 0, 0, {201, 210}},
        {"ST", "Estorno de Créditos - ICMS ST", 50, "C", 1, 0, {207}},
        {"ST", "Outros Créditos - ICMS ST", 50, "C", 0, 0, {202, 203, 204, 205, 206}},
        {"ST", "Estorno de Débitos - ICMS ST", 50, "D", 1, 0, {208}},
        {"ST", "Deduções - ICMS ST", 50, "E", 0, 0, {209, 211}},
        {"ST", "Valores recolhidos ou a recolher extra-apuração - ICMS ST", 50, "D", 0, 1, {210, 211}},
        {"DIFAL", "Outros Débitos - DIFAL", 60, "D", 0, 0, {201, 210}},
        {"DIFAL", "Estorno de Créditos - DIFAL", 60, "C", 1, 0, {207}},
        {"DIFAL", "Outros Créditos - DIFAL", 60, "C", 0, 0, {202, 203, 204, 205, 206}},
        {"DIFAL", "Estorno de Débitos - DIFAL", 60, "D", 1, 0, {208}},
        {"DIFAL", "Deduções - DIFAL", 60, "E", 0, 0, {209, 211}},
        {"FCP", "Outros Débitos - FCP", 62, "D", 0, 0, {201, 210}},
        {"FCP", "Estorno de Créditos - FCP", 62, "C", 1, 0, {207}},
        {"FCP", "Outros Créditos - FCP", 62, "C", 0, 0, {202, 203, 204, 205, 206}},
        {"FCP", "Estorno de Débitos - FCP", 62, "D", 1, 0, {208}},
        {"FCP", "Deduções - FCP", 62, "E", 0, 0, {209, 211}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.detalhe);
        auto& j = abre(QString::fromUtf8(c.tipo), QString::fromUtf8(c.detalhe), c.id);
        // The extra-assessment group binds D like the other debits and differs by ExtraApuracao.
        // Its look-up is wider than that bind: it offers 211, which is a deduction code as well.
        EXPECT_EQ(j.MainTable.ParamByName(QStringLiteral("TIPO")).Value().toString(), QString::fromUtf8(c.grupo));
        EXPECT_EQ(j.MainTable.ParamByName(QStringLiteral("ESTORNO")).Value().toInt(), c.estorno);
        EXPECT_EQ(j.Grupo().ExtraApuracao, c.extra);
        // The look-up text is run directly, without parameters, so a change that leaves a bind in
        // it breaks this check.
        EXPECT_EQ(codigos(e().SQLConsulta), c.consulta);
    }
    // The extra-assessment group of ST lists every debit entry of the state row.
    auto& st = abre(QStringLiteral("ST"), QStringLiteral("Valores recolhidos ou a recolher extra-apuração - ICMS ST"), 50);
    // Entry 900 has code 201, which the look-up of this group does not offer, and is listed all
    // the same; 902 is left out because 209 is a deduction.
    EXPECT_EQ(linhas(st.MainTable, "ID_APURACAO_ICMS_ST_ITEM"), (QSet<int>{900, 901}));
}

TEST_F(AjusteTeste, ListaICMSNaoMostraAsOrigensFEU)
{
    // One row per origin, plus 806 with an extra-assessment code and 807 in the partial 3, whose
    // principal is 2.
    exec(QStringLiteral(R"(
        insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor, origem) values
          (801, 2, 201, 1, 'M'), (802, 2, 201, 2, 'F'), (803, 2, 201, 3, 'U'), (804, 2, 201, 4, null), (805, 2, 201, 5, 'I'),
          (806, 2, 210, 6, 'M'), (807, 3, 201, 7, 'M');
    )"));
    auto& j = abre(QStringLiteral("ICMS"), QStringLiteral("Outros Débitos - ICMS"), 2);
    // The partial's entry reaches the principal as a copy.
    const int copia = valor(QStringLiteral("select id_apuracao_icms_item from torva_fis.apuracao_icms_item "
                                           "where id_apuracao_icms_item_parcial = 807")).toInt();
    // 802 and 803 drop out by their origins F and U, 806 by its code 210. 804 must stay although
    // its origin is null: a bare "not in" comparison gives null for it and would lose the row. The
    // id of the copy is not known beforehand, so it was looked up through its link to 807.
    EXPECT_EQ(linhas(j.MainTable, "ID_APURACAO_ICMS_ITEM"), (QSet<int>{801, 804, 805, copia}));
    EXPECT_EQ(j.dbgrid_Pricipal->ColumnCount(), 3);
    EXPECT_EQ(j.dbgrid_Pricipal->Columns(2).Caption(), QStringLiteral("Valor"));
    ASSERT_TRUE(j.MainTable.Locate(QStringLiteral("ID_APURACAO_ICMS_ITEM"), 801));
    // Columns count from 0, so 2 is the last of the three. The row number comes from the dataset,
    // which is why 801 is located first; the stored 1 has to appear with a decimal comma and two
    // places.
    EXPECT_EQ(j.dbgrid_Pricipal->CellText(j.MainTable.RecNo(), 2), QStringLiteral("1,00"));
    grava(j, "ajustes_lista_outros_debitos");
}

// Insert, change and delete through the windows, per kind.
TEST_F(AjusteTeste, IncluiAlteraEExcluiPorTipo)
{
    // dono is the column checked for the owner. For ST it is the assessment, 2, although the
    // window is opened with the state row 50; DIFAL and FCP store the id they were opened with,
    // both in the same table.
    struct Caso {
        const char* tipo;
        const char* detalhe;
        int id, codigo;
        const char* tabela;
        const char* chave;
        const char* dono;  // the column that holds the owner, and its expected value
        int valorDono;
    } casos[] = {
        {"ICMS", "Outros Débitos - ICMS", 2, 201, "apuracao_icms_item", "id_apuracao_icms_item", "id_apuracao_icms", 2},
        {"IPI", "Outros Créditos - ICMS IPI", 2, 301, "apuracao_ipi_item", "id_apuracao_ipi_item", "id_apuracao_ipi", 2},
        {"ST", "Outros Débitos - ICMS ST", 50, 201, "apuracao_icms_st_item", "id_apuracao_icms_st_item", "id_apuracao_icms", 2},
        {"DIFAL", "Deduções - DIFAL", 60, 209, "apuracao_difal_item", "id_apuracao_difal_item", "id_apuracao_difal", 60},
        {"FCP", "Outros Créditos - FCP", 62, 202, "apuracao_difal_item", "id_apuracao_difal_item", "id_apuracao_difal", 62},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        auto& j = abre(QString::fromUtf8(c.tipo), QString::fromUtf8(c.detalhe), c.id);
        const QString tabela = QStringLiteral("torva_fis.") + QString::fromLatin1(c.tabela);
        // naEntrada tells whether the entry window came up. Saving must close it, which is checked
        // inside the action, before the helper could close it itself.
        EXPECT_TRUE(naEntrada(j.B_Novo, [&](TF_ApuracaoICMSInserirCadHistorico& en) {
            preenche(c.codigo, QStringLiteral("123.45"), QStringLiteral("SP020002"));
            en.B_Grava->Click();
            EXPECT_FALSE(en.isVisible());
        }));
        // There is no where clause, so the table has to be empty beforehand and a second row would
        // show after a comma. FCP thus relies on the DIFAL case having deleted its entry. The ICMS
        // case expects "123.45|OBS|2"; concat_ws skips nulls, so a missing remark or owner would
        // shorten the text.
        EXPECT_EQ(valor(QStringLiteral("select string_agg(concat_ws('|', valor, observacao, %1), ',') from %2")
                            .arg(QString::fromLatin1(c.dono), tabela)),
                  QStringLiteral("123.45|OBS|%1").arg(c.valorDono));
        if (QString::fromLatin1(c.tipo) == QStringLiteral("ICMS")) {
            // An entry typed by hand gets the origin M. Joined with || the two columns give null
            // if either is null, so this also proves that both are filled.
            EXPECT_EQ(valor(QStringLiteral("select origem || codigo_ajuste from %1").arg(tabela)), QStringLiteral("MSP020002"));
        }
        // Change and delete work on the current row, so the list must show the new entry before
        // they are tried.
        ASSERT_EQ(j.MainTable.RecordCount(), 1);

        EXPECT_TRUE(naEntrada(j.B_Altera, [&](TF_ApuracaoICMSInserirCadHistorico& en) {
            campo("Valor").SetNumeric(QStringLiteral("10"));
            en.B_Grava->Click();
        }));
        // Read as a number, the value comes back as 10; where the database turns it into text, as
        // in the test of the closed assessment, the two decimals stay.
        EXPECT_EQ(valor(QStringLiteral("select valor from %1").arg(tabela)), QStringLiteral("10"));

        // The answer is queued before the click, because the click does not return until the
        // confirmation is answered.
        script.Answer(ui::mrYes);
        ui::Run([&] { j.B_Exclui->Click(); });
        EXPECT_EQ(valor(QStringLiteral("select count(*) from %1").arg(tabela)), QStringLiteral("0"));
        EXPECT_TRUE(j.MainTable.IsEmpty());
    }
}

TEST_F(AjusteTeste, ApuracaoFechadaRecusaQualquerAlteracao)
{
    // The inserts follow the closing within one statement text, the only way rows get into
    // assessment 1. The user stamp is cleared last, which leaves the closing date alone to mark
    // the assessment as closed.
    exec(FechaDeNovo1() + QStringLiteral(R"(
        insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor)
        values (810, 1, 201, 5);
        insert into torva_fis.apuracao_icms_st_item (id_apuracao_icms_st_item, id_apuracao_icms_st, id_apuracao_icms,
                                                     id_historico_icms, valor) values (910, 51, 1, 201, 5);
        -- One closing stamp is enough to count as closed.
        update torva_fis.apuracao_icms set usuario_fechamento = null where id_apuracao_icms = 1;
    )"));
    struct Caso {
        const char* tipo;
        const char* detalhe;
        int id;
        const char* tabela;
    } casos[] = {
        {"ICMS", "Outros Débitos - ICMS", 1, "apuracao_icms_item"},
        {"ST", "Outros Débitos - ICMS ST", 51, "apuracao_icms_st_item"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        auto& j = abre(QString::fromUtf8(c.tipo), QString::fromUtf8(c.detalhe), c.id);
        // A row has to be there: on an empty list change and delete could stop for lack of a
        // record and not because of the closing.
        ASSERT_EQ(j.MainTable.RecordCount(), 1);
        for (ui::SpeedButton* b : {j.B_Novo, j.B_Altera, j.B_Exclui}) {
            // Emptied for each button, so that the size of 1 below means exactly one message per
            // click.
            script.Clear();
            // False means that no entry window opened. For the delete button it also shows that
            // the refusal comes in place of the confirmation.
            EXPECT_FALSE(naEntrada(b, [](TF_ApuracaoICMSInserirCadHistorico&) {}));
            ASSERT_EQ(script.Log().size(), 1u);
            EXPECT_EQ(script.Last().text, QStringLiteral("Apuração já está fechada."));
            EXPECT_EQ(script.Last().caption, QStringLiteral("Informação"));
            EXPECT_EQ(script.Last().type, ui::MsgType::Information);
        }
        // Count and sum together show that nothing was added, changed or removed. If the row were
        // gone the sum would be null and with it the whole text.
        EXPECT_EQ(valor(QStringLiteral("select count(*) || '/' || sum(valor) from torva_fis.%1").arg(QString::fromLatin1(c.tabela))),
                  QStringLiteral("1/5.00"));
        // The refused clicks did not use up the action registered for a modal window; it is taken
        // away so that it cannot run for a later one.
        script.OnModal({});
    }
}

TEST_F(AjusteTeste, ExclusaoDeAutomaticoEDeCopiasDaParcial)
{
    // 820 is marked automatic, 830 belongs to the partial 3, and 831 is its copy in the principal
    // 2, tied to it by id_apuracao_icms_item_parcial.
    exec(QStringLiteral(R"(
        insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor,
                                                  automatico, id_apuracao_icms_item_parcial) values
          (820, 2, 201, 1, 1, null),
          (830, 3, 201, 2, 0, null),
          (831, 2, 201, 2, 0, 830);
    )"));
    auto& j = abre(QStringLiteral("ICMS"), QStringLiteral("Outros Débitos - ICMS"), 2);
    ASSERT_TRUE(j.MainTable.Locate(QStringLiteral("ID_APURACAO_ICMS_ITEM"), 820));
    // An automatic entry: the extra question; No ends there.
    script.Answer(ui::mrNo);
    ui::Run([&] { j.B_Exclui->Click(); });
    // The list holds one message, so after the No the ordinary confirmation was not asked.
    EXPECT_EQ(script.Messages(),
              QStringList{QStringLiteral("Este registro foi gerado automaticamente pelo processo de apuração. Confirma a exclusão?")});
    EXPECT_EQ(valor(QStringLiteral("select count(*) from torva_fis.apuracao_icms_item where id_apuracao_icms_item = 820")),
              QStringLiteral("1"));
    // Shown read-only.
    EXPECT_TRUE(naEntrada(j.B_Altera, [&](TF_ApuracaoICMSInserirCadHistorico& en) {
        // The code field is disabled here, whereas for a copy from a partial it is read-only. The
        // exit button has to stay enabled or the window could not be left.
        EXPECT_FALSE(en.edt_Codigo->isEnabled());
        EXPECT_FALSE(en.B_Grava->isEnabled());
        EXPECT_TRUE(en.memo_Observacao->isReadOnly());
        EXPECT_TRUE(en.B_Sair->isEnabled());
    }));
    ASSERT_TRUE(j.MainTable.Locate(QStringLiteral("ID_APURACAO_ICMS_ITEM"), 820));
    // Two answers for two questions: the one about automatic entries and then the ordinary
    // confirmation.
    script.Answer(ui::mrYes);
    script.Answer(ui::mrYes);
    ui::Run([&] { j.B_Exclui->Click(); });
    EXPECT_EQ(valor(QStringLiteral("select count(*) from torva_fis.apuracao_icms_item where id_apuracao_icms_item = 820")),
              QStringLiteral("0"));

    // The copy of a partial's entry: read-only here, and not deleted from here.
    ASSERT_TRUE(j.MainTable.Locate(QStringLiteral("ID_APURACAO_ICMS_ITEM"), 831));
    // Locate moves the row without a click in the grid, so the handler that adjusts the buttons to
    // the row is called by hand.
    j.dbgrid_PricipalCellClick();
    EXPECT_FALSE(j.B_Exclui->isEnabled());
    EXPECT_FALSE(j.Exclui1->isEnabled());
    EXPECT_TRUE(j.B_Altera->isEnabled());
    // Calls the handler directly, because a disabled button would not show whether the handler
    // refuses the copy on its own. No answer is queued, as no question is expected.
    ui::Run([&] { j.B_ExcluiClick(); });
    EXPECT_EQ(valor(QStringLiteral("select count(*) from torva_fis.apuracao_icms_item where id_apuracao_icms_item = 831")),
              QStringLiteral("1"));
    EXPECT_TRUE(naEntrada(j.B_Altera, [&](TF_ApuracaoICMSInserirCadHistorico& en) {
        EXPECT_FALSE(en.B_Grava->isEnabled());
        EXPECT_TRUE(en.edt_Codigo->isReadOnly());
    }));
    // From the partial window it is editable.
    auto& p = abre(QStringLiteral("ICMS"), QStringLiteral("Outros Débitos - ICMS"), 2, 1);
    // The same row 831 of assessment 2, now in a window opened with 1 as the last argument, which
    // lifts the lock on copies.
    ASSERT_TRUE(p.MainTable.Locate(QStringLiteral("ID_APURACAO_ICMS_ITEM"), 831));
    EXPECT_TRUE(naEntrada(p.B_Altera, [&](TF_ApuracaoICMSInserirCadHistorico& en) {
        EXPECT_TRUE(en.B_Grava->isEnabled());
        EXPECT_FALSE(en.edt_Codigo->isReadOnly());
    }));
    // Deleting the partial's entry takes its copy along.
    auto& q = abre(QStringLiteral("ICMS"), QStringLiteral("Outros Débitos - ICMS"), 3, 1);
    // 830 is the source entry and is not automatic, so a single Yes is enough. The query
    // afterwards covers both ids, since the copy in the principal must not outlive its source.
    ASSERT_TRUE(q.MainTable.Locate(QStringLiteral("ID_APURACAO_ICMS_ITEM"), 830));
    script.Answer(ui::mrYes);
    ui::Run([&] { q.B_Exclui->Click(); });
    EXPECT_EQ(valor(QStringLiteral("select count(*) from torva_fis.apuracao_icms_item where id_apuracao_icms_item in (830, 831)")),
              QStringLiteral("0"));
}

TEST_F(AjusteTeste, ChecagensAntesDeGravar)
{
    // Code 201 is now present in the partial 3 and in the principal 2. The same code a second time
    // is refused in the partial but accepted in the principal, and the cases have one of each.
    exec(QStringLiteral(R"(
        insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor) values
          (840, 3, 201, 1), (841, 2, 201, 1);
    )"));
    // An empty mensagem means that the entry is saved, an empty titulo that the caption is not
    // compared. A single blank as adjustment code counts as not filled, and IPI saves without one.
    // In the extra-assessment group 210 is accepted, while 211 is refused on saving although the
    // look-up offers it.
    struct Caso {
        const char* tipo;
        const char* detalhe;
        int id;
        int codigo;  // 0: none
        const char* ajuste;
        const char* mensagem;  // "" saves
        const char* titulo;
    } casos[] = {
        {"ICMS", "Outros Débitos - ICMS", 2, 0, "SP1", "Código é obrigatório.", "Advertência"},
        {"ICMS", "Outros Débitos - ICMS", 2, 201, "", "O campo Código Ajuste deve ser preenchido!", ""},
        {"ST", "Outros Débitos - ICMS ST", 50, 201, " ", "O campo Código Ajuste deve ser preenchido!", ""},
        {"DIFAL", "Outros Débitos - DIFAL", 60, 201, "", "O campo Código Ajuste deve ser preenchido!", ""},
        {"ICMS", "Outros Débitos - ICMS", 2, 999, "SP1", "Histórico não cadastrado.", "Advertência"},
        // A code of another group, or one outside the returns, is no code of this list.
        {"ICMS", "Outros Débitos - ICMS", 2, 202, "SP1", "Histórico não cadastrado.", "Advertência"},
        {"ICMS", "Outros Créditos - ICMS", 2, 212, "SP1", "Histórico não cadastrado.", "Advertência"},
        {"ICMS", "Outros Débitos - ICMS", 3, 201, "SP1",
         "Já existe uma apuração parcial com esse Código do Histórico!, Código:201, Histórico: ART. 1 DÉBITO", ""},
        {"ICMS", "Outros Débitos - ICMS", 2, 201, "SP1", "", ""},
        {"IPI", "Outros Débitos - IPI", 2, 302, "", "", ""},
        {"ICMS", "Valores recolhidos ou a recolher extra-apuração - ICMS", 2, 210, "SP1", "", ""},
        {"ICMS", "Valores recolhidos ou a recolher extra-apuração - ICMS", 2, 211, "SP1", "Histórico não cadastrado.", ""},
        {"ICMS", "Valores recolhidos ou a recolher extra-apuração - ICMS", 2, 201, "SP1", "Histórico não cadastrado.", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        auto& j = abre(QString::fromUtf8(c.tipo), QString::fromUtf8(c.detalhe), c.id);
        script.Clear();
        const int antes = j.MainTable.RecordCount();
        EXPECT_TRUE(naEntrada(j.B_Novo, [&](TF_ApuracaoICMSInserirCadHistorico& en) {
            // With 0 the field is not touched at all, so the case tests a code that was never
            // entered and not a code of zero.
            if (c.codigo)
                campo("Código").SetInteger(c.codigo);
            campo("Valor").SetNumeric(QStringLiteral("1"));
            // Skipped for IPI, whose entries are made without an adjustment code.
            if (w->Tipo() != TTipoAjuste::IPI)
                campo("CODIGO_AJUSTE").SetString(QString::fromUtf8(c.ajuste));
            script.Clear();
            // The nested ui::Run ends an error or abort of the save right here, so the checks
            // below still run while the window is open.
            ui::Run([&] { en.B_Grava->Click(); });
            if (*c.mensagem) {
                // Guards front(), which must not be called on an empty log. A failed assertion
                // returns from the action only, and the next case still runs.
                ASSERT_FALSE(script.Log().empty());
                EXPECT_EQ(script.Log().front().text, QString::fromUtf8(c.mensagem));
                if (*c.titulo) {
                    EXPECT_EQ(script.Log().front().caption, QString::fromUtf8(c.titulo));
                }
                EXPECT_TRUE(en.isVisible());
                // A refusal has to keep what was typed: the record is still being inserted and can
                // be corrected and saved again.
                EXPECT_EQ(w->MainTable.State(), sql::DataSetState::Insert);
            } else {
                EXPECT_TRUE(script.Log().empty()) << script.Messages().join(QLatin1Char('|')).toStdString();
            }
        }));
        // Counted after the window is closed, so it also shows that leaving a refused entry drops
        // the pending row.
        EXPECT_EQ(j.MainTable.RecordCount(), antes + (*c.mensagem ? 0 : 1));
    }
}

// The reimbursement table follows the historic's sub-item.
TEST_F(AjusteTeste, RessarcimentoPorSubItem)
{
    // Codes 202 to 205 each lead to a table of their own, Q25 to Q28; 206 has none. The flags
    // stand both for the visible grid columns and for the enabled inputs, and a null title is not
    // compared. For 204, as an example, registration, invoice and value are open, while dates and
    // authorisation are closed.
    struct Caso {
        int codigo;
        const char* tabela;
        const char* titulo;  // first column
        bool ie, nf, data, aut, valor;  // visible columns and enabled inputs
    } casos[] = {
        {202, "Q25", "I.E.", true, false, false, false, true},
        {203, "Q26", "I.E.Substituído", true, true, true, false, true},
        {204, "Q27", "I.E.Substituído", true, true, false, false, true},
        {205, "Q28", nullptr, false, false, false, true, true},
        {206, "", nullptr, false, false, false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        auto& j = abre(QStringLiteral("ICMS"), QStringLiteral("Outros Créditos - ICMS"), 2);
        EXPECT_TRUE(naEntrada(j.B_Novo, [&](TF_ApuracaoICMSInserirCadHistorico& en) {
            preenche(c.codigo, QStringLiteral("50"), QStringLiteral("SP020001"));
            script.Clear();
            // Starts a reimbursement row. That row refers to the entry by id_apuracao_icms_item,
            // so the entry has to exist in the database before it, which is what the count of 1
            // checks.
            ui::Run([&] { en.B_Adiciona->Click(); });
            EXPECT_TRUE(script.Log().empty());
            // The entry is stored first.
            EXPECT_EQ(valor(QStringLiteral("select count(*) from torva_fis.apuracao_icms_item where id_historico_icms = %1")
                                .arg(c.codigo)),
                      QStringLiteral("1"));
            EXPECT_EQ(en.Tipo_Tabela, QString::fromLatin1(c.tabela));
            EXPECT_EQ(en.edt_IE->isEnabled(), c.ie);
            EXPECT_EQ(en.edt_NF->isEnabled(), c.nf);
            EXPECT_EQ(en.dte_Inicial->isEnabled(), c.data);
            EXPECT_EQ(en.edt_CodigoAutorizacao->isEnabled(), c.aut);
            EXPECT_EQ(en.edt_ValorRessarcimento->isEnabled(), c.valor);
            // Without a table no row is started: the dataset stays in browse state and the inputs
            // stay closed. The return leaves this action only, and naEntrada still finishes.
            if (!*c.tabela) {
                EXPECT_EQ(en.Q_Ressarcimento.State(), sql::DataSetState::Browse);
                EXPECT_TRUE(en.Q_Ressarcimento.IsEmpty());
                return;
            }
            EXPECT_EQ(en.DBGrid1->Columns(0).Visible(), c.ie);
            EXPECT_EQ(en.DBGrid1->Columns(1).Visible(), c.nf);
            EXPECT_EQ(en.DBGrid1->Columns(2).Visible(), c.data);
            EXPECT_EQ(en.DBGrid1->Columns(3).Visible(), c.aut);
            EXPECT_EQ(en.DBGrid1->Columns(4).Visible(), c.valor);
            if (c.titulo) {
                EXPECT_EQ(en.DBGrid1->Columns(0).Caption(), QString::fromUtf8(c.titulo));
            }
            sql::Query& r = en.Q_Ressarcimento;
            // Writes straight into the row that B_Adiciona began; with the dataset not in insert
            // there would be nothing to fill.
            r.FieldByName(QStringLiteral("VALOR")).SetNumeric(QStringLiteral("7.5"));
            // Saving ends the input: the value field is disabled again until another row is added.
            ui::Run([&] { en.B_GravaRessarcimentoClick(); });
            EXPECT_FALSE(en.edt_ValorRessarcimento->isEnabled());
        }));
        if (!*c.tabela)
            continue;
        // 2.10 keeps the principal's period; the others clear the dates.
        const QString datas = QString::fromLatin1(c.tabela) == QStringLiteral("Q26") ? QStringLiteral("2020-02-01/2020-02-29")
                                                                                    : QStringLiteral("/");
        // concat_ws skips nulls, so two empty dates give an empty text and the case expression
        // adds the slash. Code 202 yields "Q25|7.50|/" and code 203
        // "Q26|7.50|2020-02-01/2020-02-29". The join by historic expects one entry per code, as
        // the loop uses each code once.
        EXPECT_EQ(valor(QStringLiteral("select r.tipo_tabela || '|' || r.valor || '|' || concat_ws('/', r.data_inicial, "
                                       "r.data_final) || case when r.data_inicial is null then '/' else '' end "
                                       "from torva_fis.ressarcimento r join torva_fis.apuracao_icms_item i using "
                                       "(id_apuracao_icms_item) where i.id_historico_icms = %1")
                            .arg(c.codigo)),
                  QStringLiteral("%1|7.50|%2").arg(QString::fromLatin1(c.tabela), datas));
    }
    // A historic without sub-item.
    auto& j = abre(QStringLiteral("ICMS"), QStringLiteral("Outros Débitos - ICMS"), 2);
    // Adding is refused with a message, and the empty dataset shows that no reimbursement row was
    // begun.
    EXPECT_TRUE(naEntrada(j.B_Novo, [&](TF_ApuracaoICMSInserirCadHistorico& en) {
        preenche(201, QStringLiteral("50"), QStringLiteral("SP020001"));
        script.Clear();
        ui::Run([&] { en.B_Adiciona->Click(); });
        EXPECT_EQ(script.Messages(), QStringList{QStringLiteral("Não existe SubItem para ressarcimento!")});
        EXPECT_TRUE(en.Q_Ressarcimento.IsEmpty());
    }));
}

TEST_F(AjusteTeste, LeiautesDaEntrada)
{
    auto& j = abre(QStringLiteral("ICMS"), QStringLiteral("Outros Débitos - ICMS"), 2);
    // ICMS has the full layout: the three tabs, with the reimbursement in front, and the
    // adjustment code. The width is a lower bound, since fonts and style may need more room.
    EXPECT_TRUE(naEntrada(j.B_Novo, [&](TF_ApuracaoICMSInserirCadHistorico& en) {
        EXPECT_TRUE(en.PGC_Informacoes->isVisible());
        EXPECT_TRUE(en.PGC_Informacoes->TabVisible(en.TBS_Ressarcimento));
        EXPECT_TRUE(en.PGC_Informacoes->TabVisible(en.TBS_InfoAdicional));
        EXPECT_TRUE(en.PGC_Informacoes->TabVisible(en.TBS_Documentos));
        EXPECT_EQ(en.PGC_Informacoes->ActivePage(), en.TBS_Ressarcimento);
        EXPECT_GE(en.width(), 699);
        EXPECT_TRUE(en.edtCodAjuste->isVisible());
        preenche(201, QStringLiteral("50"), QStringLiteral("SP020001"));
        // preenche is followed by the exit handler called by hand, which looks up the code and
        // fills the description, as leaving the field would.
        en.edt_CodigoExit();
        EXPECT_EQ(en.txt_DescricaoHistorico->text(), QStringLiteral("ART. 1 DÉBITO"));
        grava(en, "ajustes_entrada_icms");
    }));
    auto& ipi = abre(QStringLiteral("IPI"), QStringLiteral("Outros Débitos - IPI"), 2);
    EXPECT_TRUE(naEntrada(ipi.B_Novo, [&](TF_ApuracaoICMSInserirCadHistorico& en) {
        // IPI hides both the tabs and the adjustment code, in line with the save that does not ask
        // for one. ST, checked next, hides the tabs but keeps the code, which it requires.
        EXPECT_FALSE(en.PGC_Informacoes->isVisible());
        EXPECT_FALSE(en.edtCodAjuste->isVisible());
        EXPECT_GE(en.width(), 642);
    }));
    auto& st = abre(QStringLiteral("ST"), QStringLiteral("Outros Débitos - ICMS ST"), 50);
    EXPECT_TRUE(naEntrada(st.B_Novo, [&](TF_ApuracaoICMSInserirCadHistorico& en) {
        EXPECT_FALSE(en.PGC_Informacoes->isVisible());
        EXPECT_TRUE(en.edtCodAjuste->isVisible());
        preenche(201, QStringLiteral("50"), QStringLiteral("SP020001"));
        en.edt_CodigoExit();
        grava(en, "ajustes_entrada_compacta");
    }));
}

// An "Outros Créditos" entry added here is what the record window's summary adds up.
TEST_F(AjusteTeste, EntradaDeOutrosCreditosEntraNoResumo)
{
    // Runs the statement the record window itself uses, fetched by its key, for company 5 and
    // assessment 2 with that assessment's own dates. A new query is opened on each call, so the
    // second result is read afresh from the database.
    const auto resumo = [] {
        sql::Query q(QStringLiteral("Data_Base"));
        q.SetSQL(TextoSQLApuracao(QStringLiteral("U_ApuracaoIcmsIPIDetalhe/QryResumo")));
        q.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetInteger(5);
        q.ParamByName(QStringLiteral("ID_APURACAO")).SetInteger(2);
        q.ParamByName(QStringLiteral("DATA_INICIAL")).SetDate(QDate(2020, 2, 1));
        q.ParamByName(QStringLiteral("DATA_FINAL")).SetDate(QDate(2020, 2, 29));
        q.Open();
        return q.FieldByName(QStringLiteral("OUTROS_CREDITO_ICMS")).AsFloat();
    };
    // Taken as a starting point, so credits already present in the test data do not matter.
    const double antes = resumo();
    auto& j = abre(QStringLiteral("ICMS"), QStringLiteral("Outros Créditos - ICMS"), 2);
    EXPECT_TRUE(naEntrada(j.B_Novo, [&](TF_ApuracaoICMSInserirCadHistorico& en) {
        // Code 206 leads to no reimbursement table, so saving the entry alone is enough for the
        // summary.
        preenche(206, QStringLiteral("250.75"), QStringLiteral("SP020099"));
        en.B_Grava->Click();
    }));
    // The amount has an exact binary form, and the comparison tolerates the tiny rounding of
    // floating-point sums. A summary that left the entry out, or counted it twice, would be off by
    // 250.75.
    EXPECT_DOUBLE_EQ(resumo(), antes + 250.75);
}
