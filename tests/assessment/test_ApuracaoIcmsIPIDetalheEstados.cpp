// The per-state pages of "Fechamento" (ICMS ST, DIFAL, FCP, FUNDERSUL, FUNDEINFRA), their payment
// data and the period's inconsistency indicator.
//
// Assessment 2 (company 5, February 2020) has three ST states: SP whose debits equal its credits,
// RJ with a deduction below its tax and MG with one above it; DIFAL rows for GO (tax to pay) and
// BA (credit carried), an FCP row for RJ, and a FUNDERSUL item. The inconsistency function is
// replaced in this test database by one that returns the rows of a fixture table and records
// each call.
#include "ApuracaoDetalheTeste.h"

#include "U_TextoSQL.h"

#include <QDate>
#include <QHelpEvent>
#include <QToolTip>
#include <map>

namespace {

using Linha = std::map<QString, QVariant>;

}  // namespace

// Fixture of the "Fechamento" tests, in two layers: SetUpTestSuite lays down once what survives
// between tests (historics, obligations, the replaced function), and SetUp rebuilds before a test
// the rows that tests change. A test that alters something of the first layer, such as an
// obligation's description, has to put it back itself.
class EstadosTeste : public ApuracaoDetalheTeste {
protected:
    static void SetUpTestSuite()
    {
        ApuracaoDetalheTeste::SetUpTestSuite();
        // The guard is needed because the plain "create table" and the fixed historic ids cannot
        // be run twice on one database, and a repeated run in the same process calls this again.
        // The flag is set before the script runs, so a script that failed is not tried a second
        // time.
        static bool preparado = false;
        if (preparado)
            return;
        preparado = true;
        // The fixture table's columns are read through the alias t because the function's result
        // columns bear the same names, which PL/pgSQL would report as ambiguous. Nulls are cast
        // since "return query" must match the declared types. Company, forma_emissao and apuracao
        // alone carry values. Obligation 2 goes in before 1, so a list that just followed
        // insertion would not give the order the combo test expects.
        exec(QStringLiteral(R"(
            insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, extra_apuracao, efd_gia)
            values (961, 'OUTRO DÉBITO ST', 'D', 0, 0, 0), (962, 'DEDUÇÃO ST', 'E', 0, 0, 0),
                   (963, 'OUTRO CRÉDITO DIFAL', 'C', 0, 0, 0), (964, 'DÉBITO EXTRA ST', 'D', 0, 1, 0),
                   (965, 'FUNDERSUL', 'D', 0, 1, 1);
            insert into torva_fis.tabela_obrigacao_icms (id_tabela_obrigacao_icms, codigo_obrigacao, descricao)
            values (2, '090', 'OUTRAS OBRIGAÇÕES'), (1, '000', 'ICMS A RECOLHER') on conflict do nothing;
            create table public.teste_inconsistencia (apuracao varchar(10), forma_emissao varchar(20));
            create table public.teste_inconsistencia_chamada (codigo_empresa integer, data_inicial timestamp,
                                                              data_final timestamp, consolidar integer);
            create or replace function pkg_inconsistencia_fiscal.ppl_inconsistencia_fiscal(p_codigo_empresa integer,
                p_data_inicial timestamp, p_data_final timestamp, p_consolidar_empresa_cnpj integer default 1)
            returns table (tipo varchar(10), origem varchar(10), codigo_empresa integer, bloco_efd varchar(4),
                           pdv varchar(10), modelo varchar(2), especie varchar(10), serie varchar(10),
                           documento varchar(20), forma_emissao varchar(20), data_emissao date,
                           data_saida_entrada date, situacao varchar(1), descricao_inconsistencia varchar(100),
                           apuracao varchar(10))
            language plpgsql as $$
            begin
              insert into public.teste_inconsistencia_chamada
              values (p_codigo_empresa, p_data_inicial, p_data_final, p_consolidar_empresa_cnpj);
              return query select null::varchar(10), null::varchar(10), p_codigo_empresa, null::varchar(4),
                                  null::varchar(10), null::varchar(2), null::varchar(10), null::varchar(10),
                                  null::varchar(20), t.forma_emissao, null::date, null::date, null::varchar(1),
                                  null::varchar(100), t.apuracao
                             from public.teste_inconsistencia t;
            end
            $$;
        )"));
    }

    void SetUp() override
    {
        // The base goes first, since the rows below hang on assessment 2. The parameter and
        // inconsistency tables are emptied here, so what one test inserts there does not reach the
        // next. The rows use fixed ids (801 to 803, 811, 812, 821, 9201), which later checks name
        // directly.
        ApuracaoDetalheTeste::SetUp();
        // The assessments were just written again: their state rows and items went with them.
        exec(QStringLiteral(R"(
            delete from torva_fis.parametro_livros; delete from torva_ven.parametros;
            delete from public.teste_inconsistencia; delete from public.teste_inconsistencia_chamada;
            insert into torva_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf, valor_saida, valor_entrada,
                                                   saldo_credor_periodo_anterior) values
              (801, 2, 'SP', 100, 60, 40), (802, 2, 'RJ', 500, 100, null), (803, 2, 'MG', 200, null, null);
            insert into torva_fis.apuracao_icms_st_item (id_apuracao_icms_st, id_apuracao_icms, id_historico_icms, valor)
            values (802, 2, 961, 10), (802, 2, 964, 7), (802, 2, 962, 50), (803, 2, 962, 300);
            insert into torva_fis.apuracao_difal (id_apuracao_difal, id_apuracao_icms, uf, origem, valor_saida_difal,
                valor_saida_fcp, valor_entrada_difal, valor_entrada_fcp, saldo_devedor, imposto_recolher,
                saldo_credor_transportar) values
              (811, 2, 'GO', 'D', 30, 5, 10, 99, 25, 25, 0),
              (812, 2, 'BA', 'D', 0, 0, 15, 0, 0, -15, 15),
              (821, 2, 'RJ', 'F', 0, 9, 77, 4, 5, 5, null);
            insert into torva_fis.apuracao_difal_item (id_apuracao_difal, id_historico_icms, valor) values (811, 963, 3);
            -- the FUNDERSUL item; an 'U' item whose historic is not reported is no FUNDERSUL
            insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor,
                                                      origem, data_vencimento) values
              (9201, 2, 965, 123.45, 'U', '2020-03-10'), (9202, 2, 962, 700, 'U', null);
        )"));
    }

    // The rows of one of the window's statements.
    static std::vector<Linha> linhas(const char* nome, const std::map<QString, QVariant>& binds)
    {
        // Runs a window statement straight from its stored text, with no window open, so the
        // figures can be checked apart from the screen. The caller must bind the parameters under
        // the statement's own names.
        sql::Query q(QStringLiteral("Data_Base"));
        q.SetSQL(TextoSQLApuracao(QStringLiteral("U_ApuracaoIcmsIPIDetalhe/") + QLatin1String(nome)));
        for (const auto& [p, v] : binds)
            q.ParamByName(p).SetValue(v);
        q.Open();
        std::vector<Linha> r;
        for (int k = 0; k < q.RecordCount(); ++k)
            q.VisitRow(k, [&] {
                Linha l;
                // Column names are put in upper case so that tests can look them up in one
                // spelling. A null becomes an invalid QVariant, which is what lets a test tell "no
                // value" from zero.
                for (int i = 0; i < q.FieldCount(); ++i)
                    l[q.Fields(i).FieldName().toUpper()] = q.Fields(i).IsNull() ? QVariant() : q.Fields(i).Value();
                r.push_back(l);
            });
        return r;
    }
    // Compares just the columns named. A null column reads as 0 here, so an expected 0 is met by
    // either; where the difference matters, check isValid() as the FUNDEINFRA test does.
    static void confere(const Linha& l, const std::map<QString, double>& esperado)
    {
        for (const auto& [coluna, valor] : esperado) {
            // Must come before at(), which throws on a missing column. Being an ASSERT in a
            // helper, it leaves this function and not the calling test.
            ASSERT_TRUE(l.count(coluna)) << coluna.toStdString();
            EXPECT_DOUBLE_EQ(l.at(coluna).toDouble(), valor) << coluna.toStdString();
        }
    }
    // The window's page control on "Fechamento" (from another tab, so that it is entered).
    static void fechamento(TF_ApuracaoIcmsIPIDetalhe& j)
    {
        // Choosing a page that is already active would change nothing, so the detour makes a
        // second call on the same window enter the tab again. Tests rely on that to see data they
        // changed in between.
        j.PageControl1->SetActivePage(j.TbsParametros);
        j.PageControl1->SetActivePage(j.TabSheet4);
    }
    // Types a text into a control that has the focus, replacing what it shows.
    static void digita(QWidget* c, const QString& texto)
    {
        // The text goes in as key presses, so the control's own key handling takes part. Without
        // selectAll a second code would be typed into the first: "046-2" must replace "063-2", not
        // join it.
        c->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(c))
            e->selectAll();
        QTest::keyClicks(c, texto);
    }
};

// Checks the summary statements by themselves. Rows come ordered by state, so the indexes used
// below depend on which states SetUp inserts: adding one shifts them.
TEST_F(EstadosTeste, ResumosPorEstado)
{
    const auto st = linhas("Q_ResumoIcmsST", {{"p_id_apuracao_icms", 2}});
    ASSERT_EQ(st.size(), 3u);
    // By state: MG, RJ, SP.
    EXPECT_EQ(st[2].at("UF").toString(), QStringLiteral("SP"));
    {
        SCOPED_TRACE("SP: debits equal credits");
        // Credits are 60 of entries plus 40 carried from the previous period, which makes 100
        // against 100 of debits. Nothing is due and nothing is carried, the boundary between the
        // two other states.
        confere(st[2], {{"TOTAL_DEBITO_IMPOSTO_ICMS", 100}, {"TOTAL_CREDITO_IMPOSTO_ICMS", 100}, {"IMPOSTO_RECOLHER", 0},
                        {"IMPOSTO_RECOLHER_ICMS", 0}, {"SALDO_DEVEDOR_ICMS", 0}, {"SALDOCR_TRANS_SEGUINTE_ICMS", 0}});
    }
    {
        SCOPED_TRACE("RJ: the deduction lowers the tax; the extra-assessment historic is no other debit");
        // Debits are 500 + 10 = 510; less 100 of entries leaves 410, and less the deduction of 50
        // leaves 360 to pay. The debtor balance stays at 410 because it is taken before
        // deductions. The extra-assessment item of 7 would show as 517 if it were added to the
        // debits.
        confere(st[1], {{"OUTROS_DEBITOS_ICMS", 10}, {"DEDUCAO_ICMS", 50}, {"TOTAL_DEBITO_IMPOSTO_ICMS", 510},
                        {"IMPOSTO_RECOLHER", 410}, {"IMPOSTO_RECOLHER_ICMS", 360}, {"SALDO_DEVEDOR_ICMS", 410},
                        {"SALDOCR_TRANS_SEGUINTE_ICMS", 0}, {"DEBITOS_ICMS_EXTRA_APURACAO", 0}});
    }
    {
        SCOPED_TRACE("MG: a deduction above the tax carries the excess");
        // The tax is 200 and the deduction 300: the amount due stops at 0 instead of going to
        // -100, and the 100 left over moves to the next period's credit. The debtor balance keeps
        // the full 200.
        confere(st[0], {{"DEDUCAO_ICMS", 300}, {"IMPOSTO_RECOLHER_ICMS", 0}, {"SALDO_DEVEDOR_ICMS", 200},
                        {"SALDOCR_TRANS_SEGUINTE_ICMS", 100}});
    }

    // For origin D the debit joins both outgoing values (30 + 5 = 35), while the credit takes the
    // DIFAL entry of 10 and leaves out the 99 of FCP. Adding the item of 3 gives the subtotal of
    // 13. The tax shown is the row's stored 25, not 35 - 13 = 22, so the statement does not work
    // it out again.
    const auto difal = linhas("Q_ResumoDIFAL", {{"p_id_apuracao_icms", 2}, {"ORIGEM", "D"}});
    ASSERT_EQ(difal.size(), 2u);
    // BA, GO
    confere(difal[1], {{"VALOR_IMPOSTO_DIFAL_DEBITO", 35}, {"VALOR_IMPOSTO_DIFAL_CREDITO", 10}, {"OUTROS_CREDITO_DIFAL", 3},
                       {"SUBTOTAL_DIFAL", 13}, {"IMPOSTO_RECOLHER_DIFAL", 25}, {"SALDO_DEVEDOR_DIFAL", 25},
                       {"SALDOCR_TRANS_SEGUINTE_DIFAL", 0}});
    // The stored tax of BA is negative. The raw column still gives -15, but the amount to pay and
    // the debtor balance are held at 0 and the 15 appears as credit to carry.
    confere(difal[0], {{"IMPOSTO_RECOLHER", -15}, {"IMPOSTO_RECOLHER_DIFAL", 0}, {"SALDO_DEVEDOR_DIFAL", 0},
                       {"SALDOCR_TRANS_SEGUINTE_DIFAL", 15}});
    // The same statement serves FCP through the origin parameter. For F it reads the FCP columns,
    // 9 out and 4 in, and the 77 in the DIFAL entry column must not show up. The null credit to
    // carry is expected as 0.
    const auto fcp = linhas("Q_ResumoDIFAL", {{"p_id_apuracao_icms", 2}, {"ORIGEM", "F"}});
    ASSERT_EQ(fcp.size(), 1u);
    confere(fcp[0], {{"VALOR_IMPOSTO_DIFAL_DEBITO", 9}, {"VALOR_IMPOSTO_DIFAL_CREDITO", 4}, {"IMPOSTO_RECOLHER_DIFAL", 5},
                     {"SALDOCR_TRANS_SEGUINTE_DIFAL", 0}});

    auto fundersul = linhas("Q_ResumoFundersul", {{"id_apuracao_icms", 2}});
    // One row shows that item 9202 was left out: it has origin U too, but its historic has efd_gia
    // 0, whereas historic 965 has 1.
    ASSERT_EQ(fundersul.size(), 1u);
    EXPECT_DOUBLE_EQ(fundersul[0].at("VALOR").toDouble(), 123.45);
    // With no row in parametro_livros the statement falls back to obligation 90 and revenue code
    // 910. The insert below gives company 5 its own pair, which then takes the place of both
    // defaults.
    EXPECT_EQ(fundersul[0].at("ID_TABELA_OBRIGACAO_ICMS").toString(), QStringLiteral("90"));
    EXPECT_EQ(fundersul[0].at("CODIGO_RECEITA_EFD").toString(), QStringLiteral("910"));
    exec(QStringLiteral("insert into torva_fis.parametro_livros (id_parametro_livro, codigo_empresa, "
                        "id_tabela_obrigacao_fundersul, codigo_receita_fundersul) values (1, 5, 2, '777')"));
    fundersul = linhas("Q_ResumoFundersul", {{"id_apuracao_icms", 2}});
    ASSERT_EQ(fundersul.size(), 1u);
    EXPECT_EQ(fundersul[0].at("ID_TABELA_OBRIGACAO_ICMS").toString(), QStringLiteral("2"));
    EXPECT_EQ(fundersul[0].at("CODIGO_RECEITA_EFD").toString(), QStringLiteral("777"));

    // FUNDEINFRA with no item: one row, no value, the database's due date.
    exec(QStringLiteral("insert into torva_ven.parametros (codigo_empresa, recolhimento_fundeinfra, "
                        "gerar_contribuicao_fundeinfra) values (5, 'A', 1)"));
    const auto fundeinfra = linhas("Q_ResumoFundeinfra", {{"id_apuracao_icms", 2},
                                                          {"codigo_empresa", 5},
                                                          {"data_inicial", QDate(2020, 2, 1)},
                                                          {"data_final", QDate(2020, 2, 29)}});
    ASSERT_EQ(fundeinfra.size(), 1u);
    // Checked as invalid and not as 0, because the row exists here without any item behind it and
    // its value has to stay empty.
    EXPECT_FALSE(fundeinfra[0].at("VALOR").isValid());
    EXPECT_EQ(fundeinfra[0].at("DATA_VENCIMENTO").toDate(), QDate(2020, 3, 20));
}

// Walks one open window through a series of database states and enters the tab again after each
// change, so the pages must follow what is stored now and not what was there when the window was
// loaded.
TEST_F(EstadosTeste, PaginasMostradasAoEntrarNoFechamento)
{
    struct Caso {
        const char* nome;
        const char* sql;
        bool st, difal, fcp, fundersul, fundeinfra;
        const char* ativa;  // nullptr: not looked at
    };
    // The order matters: each case runs on what the ones before it left behind. The third shows no
    // ST page because the second deleted those rows, and the fourth removes the FCP row the third
    // still needed. A new case in the middle changes the start of those after it. The next SetUp
    // restores the data.
    const Caso casos[] = {
        {"todas menos FUNDEINFRA", "", true, true, true, true, false, "tbsICMSST"},
        {"sem ST a DIFAL é a ativa", "delete from torva_fis.apuracao_icms_st", false, true, true, true, false, "tbsDIFAL"},
        {"FCP e FUNDEINFRA",
         "delete from torva_fis.apuracao_difal where origem = 'D'; delete from torva_fis.apuracao_icms_item; "
         "insert into torva_ven.parametros (codigo_empresa, gerar_contribuicao_fundeinfra) values (5, 1)",
         false, false, true, false, true, nullptr},
        {"só FUNDEINFRA, que fica ativa", "delete from torva_fis.apuracao_difal", false, false, false, false, true,
         "tbsFundeInfra"},
        {"nenhuma", "update torva_ven.parametros set gerar_contribuicao_fundeinfra = null", false, false, false, false,
         false, nullptr},
    };
    abre(5);
    altera(2, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            if (*c.sql)
                exec(QString::fromUtf8(c.sql));
            fechamento(j);
            EXPECT_EQ(j.cxPageControl1->TabVisible(j.tbsICMSST), c.st);
            EXPECT_EQ(j.cxPageControl1->TabVisible(j.tbsDIFAL), c.difal);
            EXPECT_EQ(j.cxPageControl1->TabVisible(j.tbsFCP), c.fcp);
            EXPECT_EQ(j.cxPageControl1->TabVisible(j.tbsFundersul), c.fundersul);
            EXPECT_EQ(j.cxPageControl1->TabVisible(j.tbsFundeInfra), c.fundeinfra);
            // The active page is looked at where one is named. When the ST page goes away the
            // selection has to land on a page that is visible, not stay on the hidden one.
            if (c.ativa)
                EXPECT_EQ(j.cxPageControl1->ActivePage()->objectName(), QLatin1String(c.ativa));
            // FUNDEINFRA's page shows its one panel, also when the company began to pay it after loading.
            if (c.fundeinfra)
                EXPECT_EQ(j.DBCtrlGrid3->PanelCount(), 1);
        }
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QStringLiteral("; ")).toStdString();
}

// Follows the summary's figures into the panels. CaixaEstado gives the box bound to a column, and
// what it shows depends on the grid's current panel, so SetPanelIndex has to come before a reading
// for another state.
TEST_F(EstadosTeste, PainelDoEstadoMostraAsColunasEOsCombosSaoPreenchidosUmaVez)
{
    abre(5);
    altera(2, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        ativa(j);
        fechamento(j);
        ASSERT_EQ(j.dcgICMSST->PanelCount(), 3);
        EXPECT_EQ(j.dcgICMSST->PanelTitle(0), QStringLiteral("MG"));
        EXPECT_EQ(j.dcgICMSST->Panel()->title(), QStringLiteral("MG"));
        // Panel 0 is MG, so this is the 100 left from its deduction of 300 against a tax of 200,
        // now written with the decimal comma.
        EXPECT_EQ(j.CaixaEstado(j.dcgICMSST, QStringLiteral("SALDOCR_TRANS_SEGUINTE_ICMS"))->text(), QStringLiteral("100,00"));
        ASSERT_NE(j.DetalhesEstado(j.dcgICMSST, QStringLiteral("DEDUCAO_ICMS")), nullptr);
        EXPECT_EQ(j.DetalhesEstado(j.dcgICMSST, QStringLiteral("DEDUCAO_ICMS"))->objectName(),
                  QStringLiteral("lblDetalheDeducoesST"));
        EXPECT_NE(j.CaixaEstado(j.dcgICMSST, QStringLiteral("DEBITOS_ICMS_EXTRA_APURACAO")), nullptr);
        EXPECT_NE(j.CaixaEstado(j.DBCtrlGrid1, QStringLiteral("IMPOSTO_RECOLHER_DIFAL")), nullptr);
        EXPECT_EQ(j.CaixaEstado(j.DBCtrlGrid2, QStringLiteral("VALOR"))->text(), QStringLiteral("123,45"));
        j.dcgICMSST->SetPanelIndex(1);
        EXPECT_EQ(j.CaixaEstado(j.dcgICMSST, QStringLiteral("IMPOSTO_RECOLHER_ICMS"))->text(), QStringLiteral("360,00"));
        // Every page's obligation list, in the table's order, filled once however often painted.
        fechamento(j);
        for (ui::DBComboBox* c : std::initializer_list<ui::DBComboBox*>{j.rcbCodigoObrigacaoSt, j.cmbCodigoObrigadoDIFAL,
                                                                       j.cmbCodigoObrigadoFCP, j.RxDBComboBox1}) {
            SCOPED_TRACE(c->objectName().toStdString());
            ASSERT_EQ(c->count(), 2);
            EXPECT_EQ(c->itemText(0), QStringLiteral("(000) - ICMS A RECOLHER"));
            // The stored values are the obligation ids, not the codes in the text: "(000)" stands
            // for id 1 and "(090)" for id 2. Mixing them up would write a wrong key into the
            // state's row.
            EXPECT_EQ(c->Values(), QStringList({"1", "2"}));
        }
        // The lists open wide enough for their descriptions.
        j.cxPageControl1->SetActivePage(j.tbsICMSST);
        j.rcbCodigoObrigacaoSt->showPopup();
        EXPECT_EQ(j.rcbCodigoObrigacaoSt->DropDownWidth(), 500);
        j.rcbCodigoObrigacaoSt->hidePopup();
        // The picture: wide enough for the three states.
        j.dcgICMSST->SetPanelIndex(0);
        // The window leaves any maximized state before it is resized, and the events are then
        // processed so that layout and painting are done when the picture is taken.
        j.showNormal();
        j.resize(1400, 1000);
        QApplication::processEvents();
        grava(*j.cxPageControl1, "fechamento_icms_st");
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QStringLiteral("; ")).toStdString();
}

// At the window's default size a state's obligation takes the panel's width; a description
// longer than that ends in an ellipsis and shows whole as the box's tooltip.
TEST_F(EstadosTeste, ObrigacaoDoEstadoLegivelNoTamanhoInicial)
{
    const QString longa = QStringLiteral("ICMS da substituição tributária pelas saídas para outro Estado");
    // The obligation table is not rebuilt by SetUp, so this change would reach later tests. The
    // update after the window's work restores the text that the combo test reads.
    exec(QStringLiteral("update torva_fis.tabela_obrigacao_icms set descricao = '%1' where id_tabela_obrigacao_icms = 2").arg(longa));
    abre(5);
    altera(2, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        ativa(j);
        j.setWindowState(Qt::WindowNoState);
        j.resize(TF_ApuracaoIcmsIPIDetalhe::TamanhoInicial());
        fechamento(j);
        j.cxPageControl1->SetActivePage(j.tbsICMSST);
        j.dcgICMSST->SetPanelIndex(0);
        QApplication::processEvents();
        ui::DBComboBox* c = j.rcbCodigoObrigacaoSt;
        ASSERT_EQ(c->count(), 2);
        c->setCurrentIndex(1);  // shown only: nothing is edited
        QApplication::processEvents();
        const QRect painel = j.dcgICMSST->Panel()->contentsRect();
        // The 24 pixels leave room for margins around the box. A combo that shared its row with
        // another column would fall well short of the panel's width.
        EXPECT_GE(c->width(), painel.width() - 24) << "the Details column is the payment boxes' too";
        // Clears any tooltip already showing, so the text read below comes from the event sent
        // here. The event needs the point both in the box's coordinates and in the screen's.
        QToolTip::hideText();
        QHelpEvent dica(QEvent::ToolTip, QPoint(10, 5), c->mapToGlobal(QPoint(10, 5)));
        QApplication::sendEvent(c, &dica);
        EXPECT_EQ(QToolTip::text(), QStringLiteral("(090) - ") + longa);
        QToolTip::hideText();
        grava(j, "fechamento_icms_st_obrigacao");
        // Takes the selection back off, so the box again shows no obligation, as MG's row has
        // none.
        c->setCurrentIndex(-1);
    });
    exec(QStringLiteral("update torva_fis.tabela_obrigacao_icms set descricao = 'OUTRAS OBRIGAÇÕES' where id_tabela_obrigacao_icms = 2"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QStringLiteral("; ")).toStdString();
}

TEST_F(EstadosTeste, DadosDePagamentoDoEstadoGravadosComTipos)
{
    // A date style under which the text "15/03/2020" is no date: only a date bind stores it.
    const QString estilo = valor(QStringLiteral("show datestyle"));
    // With month before day, "15/03/2020" asks for month 15 and the server refuses it, whereas a
    // text such as "12/03/2020" would slip through as December. The style belongs to the session,
    // so it has to be put back at the end.
    exec(QStringLiteral("set datestyle to 'ISO, MDY'"));
    abre(5);
    altera(2, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        ativa(j);
        fechamento(j);
        j.dcgICMSST->SetPanelIndex(2);
        ASSERT_EQ(j.Q_ResumoIcmsST.FieldByName(QStringLiteral("UF")).AsString(), QStringLiteral("SP"));
        ASSERT_TRUE(j.rcbCodigoObrigacaoSt->isEnabled());
        digita(j.dbeCodigoReceitaSt, QStringLiteral("100-01"));
        digita(j.ddeDataVencimentoST, QStringLiteral("15/03/2020"));
        // setCurrentIndex does not emit activated, the signal Qt sends for a user's choice, so it
        // is emitted by hand. Index 1 is the second obligation, stored as id 2.
        j.rcbCodigoObrigacaoSt->setFocus();
        j.rcbCodigoObrigacaoSt->setCurrentIndex(1);
        emit j.rcbCodigoObrigacaoSt->activated(1);

        // Posted inside a transaction of the caller's: written there, committed by no one.
        link->StartTransaction();
        j.Q_ResumoIcmsST.Post();
        EXPECT_TRUE(link->InTransaction());
        EXPECT_EQ(valor(QStringLiteral("select data_vencimento_recolher::text || ' ' || codigo_receita_efd || ' ' || "
                                       "id_tabela_obrigacao_icms from torva_fis.apuracao_icms_st where id_apuracao_icms_st = 801")),
                  QStringLiteral("2020-03-15 100-01 2"));
        link->Rollback();
        EXPECT_EQ(valor(QStringLiteral("select coalesce(codigo_receita_efd, '-') from torva_fis.apuracao_icms_st "
                                       "where id_apuracao_icms_st = 801")),
                  QStringLiteral("-"));

        // A pending row goes with the header's save.
        j.Q_ResumoIcmsST.Edit();
        digita(j.dbeCodigoReceitaSt, QStringLiteral("200-02"));
        j.ddeDataVencimentoST->setFocus();
        j.B_Grava->Click();
    });
    // An ASSERT that fails inside the lambda returns from the lambda alone, so the style is
    // restored even then. The date below is turned into text under the restored style, which must
    // therefore also give ISO output.
    exec(QStringLiteral("set datestyle to '%1'").arg(estilo));
    EXPECT_EQ(valor(QStringLiteral("select data_vencimento_recolher::text || ' ' || codigo_receita_efd "
                                   "from torva_fis.apuracao_icms_st where id_apuracao_icms_st = 801")),
              QStringLiteral("2020-03-15 200-02"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QStringLiteral("; ")).toStdString();
}

TEST_F(EstadosTeste, CodigoDeReceitaGravadoNaFormaDoEstado)
{
    abre(5);
    altera(2, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        ativa(j);
        fechamento(j);
        j.dcgICMSST->SetPanelIndex(2);
        ASSERT_EQ(j.Q_ResumoIcmsST.FieldByName(QStringLiteral("UF")).AsString(), QStringLiteral("SP"));
        // The GARE code typed as its digits is stored, and shown, as São Paulo writes it.
        digita(j.dbeCodigoReceitaSt, QStringLiteral(" 0632 "));
        j.Q_ResumoIcmsST.Post();
        EXPECT_EQ(valor(QStringLiteral("select codigo_receita_efd from torva_fis.apuracao_icms_st where id_apuracao_icms_st = 801")),
                  QStringLiteral("063-2"));
        // The dataset must hold the same form as the table, or the panel would go on showing the
        // digits as typed until the next load.
        EXPECT_EQ(j.Q_ResumoIcmsST.FieldByName(QStringLiteral("CODIGO_RECEITA_EFD")).AsString(), QStringLiteral("063-2"));
        // Typed with its hyphen it stays; a blank field stores no code.
        j.Q_ResumoIcmsST.Edit();
        digita(j.dbeCodigoReceitaSt, QStringLiteral("046-2"));
        j.Q_ResumoIcmsST.Post();
        EXPECT_EQ(valor(QStringLiteral("select codigo_receita_efd from torva_fis.apuracao_icms_st where id_apuracao_icms_st = 801")),
                  QStringLiteral("046-2"));
        j.Q_ResumoIcmsST.Edit();
        // Blanks must end as null. The query's coalesce turns null into "-", while an empty text
        // stored in the column would come back as empty and fail.
        digita(j.dbeCodigoReceitaSt, QStringLiteral("  "));
        j.Q_ResumoIcmsST.Post();
        EXPECT_EQ(valor(QStringLiteral("select coalesce(codigo_receita_efd, '-') from torva_fis.apuracao_icms_st "
                                       "where id_apuracao_icms_st = 801")),
                  QStringLiteral("-"));
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QStringLiteral("; ")).toStdString();

    // Other states' codes (the GNRE's six digits, a four-digit code of another state) as typed.
    const struct { const char* uf; const char* digitado; const char* gravado; } casos[] = {
        {"SP", "0632", "063-2"}, {"sp", "0462", "046-2"}, {"SP", "063-2", "063-2"}, {"SP", "100099", "100099"},
        {"SP", "06321", "06321"}, {"MS", "0632", "0632"}, {"PR", "100102", "100102"}, {"MT", " 1234 ", "1234"},
    };
    // The hyphen goes before the last digit when the state is SP, in either letter case, and the
    // code is exactly four digits: "0462" gives "046-2". Five or six digits, a hyphen already
    // there or another state leave the code alone apart from outer blanks, so MT's " 1234 " gives
    // "1234".
    for (const auto& c : casos)
        EXPECT_EQ(TF_ApuracaoIcmsIPIDetalhe::CodigoReceitaNaForma(QString::fromLatin1(c.uf), QString::fromLatin1(c.digitado)),
                  QString::fromLatin1(c.gravado))
            << c.uf << ' ' << c.digitado;
}

TEST_F(EstadosTeste, VencimentoDoFundersulGravadoNoItem)
{
    abre(5);
    altera(2, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        ativa(j);
        fechamento(j);
        j.cxPageControl1->SetActivePage(j.tbsFundersul);
        ASSERT_TRUE(j.DBDateEdit1->isEnabled());
        digita(j.DBDateEdit1, QStringLiteral("12/03/2020"));
        // Leaving the date box is what writes: the test calls no Post. The item starts at 10
        // March, so reading 12 March proves the write, and the day is taken before the month.
        j.DBDateEdit2->setFocus();
        EXPECT_EQ(valor(QStringLiteral("select to_char(data_vencimento, 'YYYY-MM-DD') from torva_fis.apuracao_icms_item "
                                       "where id_apuracao_icms_item = 9201")),
                  QStringLiteral("2020-03-12"));
        // And again in edit state, for the next change.
        EXPECT_EQ(j.Q_ResumoFundersul.State(), sql::DataSetState::Edit);
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QStringLiteral("; ")).toStdString();
}

TEST_F(EstadosTeste, CamposDePagamentoLiberadosNaApuracaoAbertaETravadosNaFechada)
{
    // Assessment 11 (company 123, January 2023) has only FCP to pay: every group's payment data
    // can be typed.
    exec(QStringLiteral("insert into torva_fis.apuracao_difal (id_apuracao_icms, uf, origem, imposto_recolher) "
                        "values (11, 'SC', 'F', 4)"));
    abre(123);
    altera(11, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        EXPECT_DOUBLE_EQ(j.QryResumo.FieldByName(QStringLiteral("IMPOSTO_RECOLHER_ICMS")).AsFloat(), 0);
        for (QWidget* w : std::initializer_list<QWidget*>{j.ddeDataVencimentoIcms, j.rcbCodigoObrigacaoSt,
                                                         j.edtDataVencimentoDIFAL, j.edtCodigoReceitaFCP, j.DBDateEdit1})
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        for (QWidget* p : std::initializer_list<QWidget*>{j.Panel12, j.Panel23, j.Panel179, j.pnlFCP, j.Panel263})
            EXPECT_TRUE(p->isEnabled()) << p->objectName().toStdString();
    });
    // Closed in the database: nothing of any group can change, whatever there is to pay.
    exec(FechaDeNovo1() + QStringLiteral("insert into torva_fis.apuracao_icms_st (id_apuracao_icms, uf, valor_saida) values (1, 'SC', 10)"));
    // Releases the window opened for company 123 before another is opened for company 5.
    w.reset();
    abre(5);
    altera(1, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        for (QWidget* p : std::initializer_list<QWidget*>{j.Panel12, j.Panel23, j.Panel179, j.pnlFCP, j.Panel263})
            EXPECT_FALSE(p->isEnabled()) << p->objectName().toStdString();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QStringLiteral("; ")).toStdString();
}

// Uses the replaced function's call log to check not just what the indicator shows but when the
// function is asked and with which arguments.
TEST_F(EstadosTeste, IndicadorDeInconsistencias)
{
    exec(QStringLiteral("insert into public.teste_inconsistencia values ('ICMS/IPI', 'SCAN')"));
    auto chamadas = [] { return valor(QStringLiteral("select count(*) from public.teste_inconsistencia_chamada")); };
    // Never generated: the indicator is not looked at.
    abre(5);
    altera(2, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        fechamento(j);
        EXPECT_FALSE(j.pnlPeriodoInconsistencia->isVisibleTo(&j));
        // A hidden panel alone would not prove the point, since a look that found nothing would
        // hide it as well. The empty log shows the function was not called.
        EXPECT_EQ(chamadas(), QStringLiteral("0"));
    });

    exec(QStringLiteral("update torva_fis.apuracao_icms set data_apuracao = '2020-03-02 10:00' where id_apuracao_icms = 2"));
    // The window is made anew so that the header is read with the generation date just stored.
    // Before the tab is entered the panel is still hidden, so loading the assessment does not show
    // it.
    w.reset();
    abre(5);
    altera(2, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        EXPECT_FALSE(j.pnlPeriodoInconsistencia->isVisibleTo(&j));
        fechamento(j);
        EXPECT_TRUE(j.pnlPeriodoInconsistencia->isVisibleTo(&j));
        EXPECT_TRUE(j.btnVisualizarDocInconsistencias->isVisibleTo(&j));
        // One look for the panel and the button, for the header's company and period, consolidated.
        EXPECT_EQ(valor(QStringLiteral("select count(*) || ' ' || min(codigo_empresa) || ' ' || min(data_inicial)::date || ' ' "
                                       "|| min(data_final)::date || ' ' || min(consolidar) "
                                       "from public.teste_inconsistencia_chamada")),
                  QStringLiteral("1 5 2020-02-01 2020-02-29 1"));
        // The "S" form leaves out the documents issued in contingency.
        EXPECT_TRUE(j.ExisteInconsistenciaFiscal(QStringLiteral("N")));
        EXPECT_FALSE(j.ExisteInconsistenciaFiscal(QStringLiteral("S")));
        // A null forma_emissao has to count as not issued in contingency. A bare "<> 'SCAN'" in
        // SQL yields null for it and would drop the row.
        exec(QStringLiteral("insert into public.teste_inconsistencia values ('ICMS/IPI', null)"));
        EXPECT_TRUE(j.ExisteInconsistenciaFiscal(QStringLiteral("S")));
        // Rows of another assessment do not count.
        exec(QStringLiteral("update public.teste_inconsistencia set apuracao = 'ISS'"));
        // The tab is entered again because the panel and the button are brought up to date there.
        // Both rows now belong to ISS, so both controls have to disappear together.
        fechamento(j);
        EXPECT_FALSE(j.pnlPeriodoInconsistencia->isVisibleTo(&j));
        EXPECT_FALSE(j.btnVisualizarDocInconsistencias->isVisibleTo(&j));
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QStringLiteral("; ")).toStdString();
}
