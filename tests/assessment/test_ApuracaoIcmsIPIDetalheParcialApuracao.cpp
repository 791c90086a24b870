// The partial assessment window: generation against the recording stand-ins, the payment checks
// after it, the partial's summary, the "Detalhes" links and the book.
//
// The fixture of test_ApuracaoIcmsIPIDetalheParcial.cpp: the open principal 40 (March 2024) and
// its partial 44 (01 to 15/03, one other debit of 100,00, so a tax to pay of 100,00).
#include "ParcialTeste.h"

#include "U_ApuracaoICMSCadHistorico.h"
#include "U_Apuracao_icms_ipi.h"
#include "U_TextoSQL.h"

namespace {

// The literals here hold accented Portuguese text in UTF-8. QLatin1String would turn each accented
// letter into two characters, so any literal with accents has to pass through this function before
// it is compared or run as SQL.
QString texto(const char* s) { return QString::fromUtf8(s); }

// The partial's payment data, complete.
const char* const PagamentoCompleto =
    "insert into torva_fis.tabela_obrigacao_icms (id_tabela_obrigacao_icms, codigo_obrigacao, descricao) "
    "values (1, '000', 'ICMS A RECOLHER') on conflict do nothing; "
    "update torva_fis.apuracao_icms set id_tabela_obrigacao_icms = 1, codigo_receita_efd = '0A12', "
    "data_vencimento_recolher = '2024-04-10' where id_apuracao_icms = 44";

}  // namespace

// Adds no members. It gives these tests a suite name of their own on top of the shared fixture,
// which supplies the database rows, the window helpers and the collected errors.
class ParcialApuracao : public ParcialTeste {};

// ---- generation ----

TEST_F(ParcialApuracao, TheStepsRunWithThePartialsArgumentsInOneTransaction)
{
    // The payment data has to be there before the click. The checks run after the steps, and the
    // totals expected further down are copied only when those checks pass.
    exec(texto(PagamentoCompleto));
    abre(123);
    // The windows nest: the outer lambda receives the principal's window, the inner one the window
    // of partial 44. The database is read again only after both lambdas have returned.
    altera(40, [&](TF_ApuracaoIcmsIPIDetalhe&) {
        modifica44([&](TF_ApuracaoIcmsIPIDetalheApuracaoParcial& jp) {
            EXPECT_TRUE(jp.btnApurar->isEnabled());
            EXPECT_TRUE(clica(jp.btnApurar));
            EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
            // The principal's "Última apuração" shows the run.
            EXPECT_EQ(jp.dbtUsuarioApuracao->text(), valor(QStringLiteral("select upper(current_user)")));
            // The same user name is read twice, once from the label and once from the row being
            // edited, so a refreshed label over a stale dataset fails here.
            EXPECT_EQ(linha("USUARIO_APURACAO").AsString(), valor(QStringLiteral("select upper(current_user)")));
            // At its default size: the summary beside a whole state panel, inside the screen.
            for (auto [pagina, g] : {std::pair{jp.tbsICMSST, jp.dcgICMSST}, std::pair{jp.tbsDIFAL, jp.dcgDIFAL}}) {
                SCOPED_TRACE(g->objectName().toStdString());
                // The page is made active and its pending events handled before measuring, because
                // the layout of a page that has not been shown yet need not have its final width.
                jp.cxPageControl1->SetActivePage(pagina);
                QCoreApplication::processEvents();
                // The viewport must be at least as wide as one panel. If it were narrower, the
                // state panel would be cut at the side or need scrolling.
                EXPECT_GE(g->viewport()->width(), g->PanelSize().width());
            }
            EXPECT_LE(jp.width(), 1366);
            EXPECT_LE(jp.height(), 768 - 30);
            if (GRAB_DIR[0])
                grava(jp, "apuracao-parcial-janela");
        });
    });
    // The list fixes the five steps, their order and their arguments. The first three receive
    // company, period, principal 40 and partial 44, while the ST and DIFAL steps receive the
    // partial's id alone. The date at the end of the FUNDEINFRA call is the due date set by
    // PagamentoCompleto.
    EXPECT_EQ(chamadas(), (QStringList{QStringLiteral("apurar_feef: 123 2024-03-01 2024-03-15 40 44 1"),
                                       QStringLiteral("apurar_fundeinfra: 123 2024-03-01 2024-03-15 40 44 2024-04-10"),
                                       QStringLiteral("gerar_apuracao_icms: 123 2024-03-01 2024-03-15 40 44 1"),
                                       QStringLiteral("apurar_icms_st: 44"), QStringLiteral("apurar_difal: 44")}));
    // One transaction across all the recorded calls is what lets a failure in the last step undo
    // the first ones; the next test relies on it.
    EXPECT_EQ(transacoes(), 1);
    // The totals copied once the checks passed, the IPI row written.
    EXPECT_EQ(valor(QStringLiteral("select concat_ws(' ', total_debito, imposto_recolher, usuario_apuracao = upper(current_user), "
                                   "(select count(*) from torva_fis.apuracao_ipi where id_apuracao_ipi = 44), "
                                   "(select usuario_apuracao = upper(current_user) from torva_fis.apuracao_icms where id_apuracao_icms = 40)) "
                                   "from torva_fis.apuracao_icms where id_apuracao_icms = 44")),
              QStringLiteral("100.00 100.00 t 1 t"));

    // Without a due date the FUNDEINFRA step takes the server's date.
    exec(QStringLiteral("update torva_fis.apuracao_icms set data_vencimento_recolher = null where id_apuracao_icms = 44; "
                        "delete from public.teste_chamada"));
    // The result of this click is deliberately not looked at. The payment checks come after the
    // steps, so the calls are recorded whichever way the checks end with the due date now null.
    altera(40, [&](TF_ApuracaoIcmsIPIDetalhe&) {
        modifica44([&](TF_ApuracaoIcmsIPIDetalheApuracaoParcial& jp) { clica(jp.btnApurar); });
    });
    // The second entry is the FUNDEINFRA call of this run, as the earlier calls were deleted
    // above. The expected date is asked of the server and not of QDate, so a test machine with
    // another clock or time zone does not matter. value(1) gives an empty string when the call is
    // absent, which fails the comparison without an index error.
    EXPECT_EQ(chamadas().value(1), QStringLiteral("apurar_fundeinfra: 123 2024-03-01 2024-03-15 40 44 ") +
                                       valor(QStringLiteral("select to_char(current_date, 'YYYY-MM-DD')")));
}

// The last of the five steps is the one made to fail, so that the four before it have already done
// work which must disappear with it.
TEST_F(ParcialApuracao, AFailingStepLeavesNothingOfTheRun)
{
    // The SP row gives the ST step something to write. Without it the count of zero ST rows at the
    // end would hold even if nothing had been rolled back.
    exec(QStringLiteral("insert into public.teste_falha values ('apurar_difal'); insert into public.teste_uf_st values ('SP', 10)"));
    abre(123);
    altera(40, [&](TF_ApuracaoIcmsIPIDetalhe&) {
        modifica44([&](TF_ApuracaoIcmsIPIDetalheApuracaoParcial& jp) {
            EXPECT_FALSE(clica(jp.btnApurar));
            // The size is asserted before erros[0] is read. Inside a lambda ASSERT leaves only the
            // lambda, so the checks after the windows still run.
            ASSERT_EQ(erros.size(), 1);
            EXPECT_TRUE(erros[0].contains(QStringLiteral("Falha simulada em apurar_difal"))) << erros[0].toStdString();
            // The failed run must end its transaction before control returns to the user; one left
            // open would hold its locks and take in whatever is saved next.
            EXPECT_FALSE(link->InTransaction());
            // The partial stays in edit state, so the user can correct the cause and generate
            // again without reopening the window.
            EXPECT_EQ(d().Q_ApuracaoParcial.State(), sql::DataSetState::Edit);
        });
    });
    // The calls are recorded as rows in public.teste_chamada inside the run's own transaction, so
    // the rollback removes them too. An empty list here means that the run was undone, not that no
    // step was reached.
    EXPECT_TRUE(chamadas().isEmpty());
    // The four parts of "- 0 0 -" are the partial's user, its IPI rows, its ST rows and the
    // principal's user. The dash stands for null, since concat_ws would otherwise skip a null and
    // shift the remaining parts.
    EXPECT_EQ(valor(QStringLiteral("select concat_ws(' ', coalesce(usuario_apuracao, '-'), "
                                   "(select count(*) from torva_fis.apuracao_ipi where id_apuracao_ipi = 44), "
                                   "(select count(*) from torva_fis.apuracao_icms_st where id_apuracao_icms = 44), "
                                   "(select coalesce(usuario_apuracao, '-') from torva_fis.apuracao_icms where id_apuracao_icms = 40)) "
                                   "from torva_fis.apuracao_icms where id_apuracao_icms = 44")),
              QStringLiteral("- 0 0 -"));
}

// A partial that is not yet in the database has to be saved before the steps can be given its id.
// The test makes sure that this early save and the closing of the window together leave a single
// row.
TEST_F(ParcialApuracao, ANewPartialGeneratesOnce)
{
    abre(123);
    altera(40, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        naParcial(j.B_IncluiApuracaoParcial, [&](TF_ApuracaoIcmsIPIDetalheApuracaoParcial& jp) {
            // The period 16 to 31/03 follows partial 44, which ends on the 15th, so the two do not
            // overlap. The start date also identifies the new row in the queries below.
            linha("DATA_INICIAL").SetDate(QDate(2024, 3, 16));
            linha("DATA_FINAL").SetDate(QDate(2024, 3, 31));
            EXPECT_TRUE(clica(jp.btnApurar));
            EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
        });
    });
    // The id is assigned during the save, so it is looked up by the start date. Had two rows been
    // written, the count in the next check would tell.
    const QString id = valor(QStringLiteral("select id_apuracao_icms from torva_fis.apuracao_icms where data_inicial = '2024-03-16'"));
    // Here the boolean prints as "true" because || casts it to text, while concat_ws in the other
    // tests prints the same kind of value as "t". Changing one form for the other changes the
    // expected string.
    EXPECT_EQ(valor(QStringLiteral("select count(*) || ' ' || bool_and(usuario_apuracao = upper(current_user)) "
                                   "from torva_fis.apuracao_icms where data_inicial = '2024-03-16'")),
              QStringLiteral("1 true"));
    // Exactly one link to principal 40 is expected. A second save of the new partial could leave
    // the assessment single and still double this relation.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from torva_fis.relacionamento_apuracao_icms where id_apuracao_icms_parcial = %1 "
                                   "and id_apuracao_icms_principal = 40")
                        .arg(id)),
              QStringLiteral("1"));
    // The first step already carries the new id, which proves that the row was saved before the
    // generation began and not afterwards.
    EXPECT_EQ(chamadas().value(0), QStringLiteral("apurar_feef: 123 2024-03-16 2024-03-31 40 %1 1").arg(id));
}

TEST_F(ParcialApuracao, PaymentChecksGateOnlyTheCopyOfTheTotals)
{
    // One row of the table. The members with defaults let a case leave out the focus and the
    // state: the own ICMS cases name no state, and the passing case names neither.
    struct Caso {
        const char* nome;
        const char* preparo;
        const char* erro;  // nullptr: passes
        const char* foco = nullptr;  // the input the message names, which takes the focus
        const char* uf = nullptr;    // the state the message names, whose page and panel come in sight
    };
    // The checks stop at the first problem, so each case has to satisfy those that come before its
    // own. The ST and DIFAL cases delete the item of 100,00, which leaves no own ICMS to pay and
    // lets the check reach the states. In the ST case PR, RS and SC are complete, and only SP,
    // last in order, lacks its code.
    const Caso casos[] = {
        {"own ICMS without obligation", "", "Operação não permitida! Por favor informe o Código Obrigação para o ICMS Próprio.",
         "rcbCodigoObrigacaoIcms"},
        {"own ICMS without revenue code",
         "insert into torva_fis.tabela_obrigacao_icms (id_tabela_obrigacao_icms, codigo_obrigacao, descricao) values (1, '000', 'X') "
         "on conflict do nothing; update torva_fis.apuracao_icms set id_tabela_obrigacao_icms = 1 where id_apuracao_icms = 44",
         "Operação não permitida! Por favor informe o Código Receita para o ICMS Próprio.", "dbeCodigoReceita"},
        // The refused state is the last of several panels, beyond the first one in sight.
        {"an ST state without revenue code",
         "delete from torva_fis.apuracao_icms_item where id_apuracao_icms = 44; "
         "insert into public.teste_uf_st values ('PR', 5, 1, '123', '2024-04-09'), ('RS', 5, 1, '123', '2024-04-09'), "
         "('SC', 5, 1, '123', '2024-04-09'), ('SP', 50, 1, null, null)",
         "Operação não permitida! Por favor informe o Código Receita para o ICMS ST (SP).", "dbeCodigoReceitaSt", "SP"},
        {"a DIFAL state without due date",
         "delete from torva_fis.apuracao_icms_item where id_apuracao_icms = 44; "
         "insert into public.teste_uf_difal values ('GO', 'D', 30, 1, '9', null)",
         "Operação não permitida! Por favor informe a Data do Vencimento do recolhimento para o DIFAL (GO).", "edtDataVencimentoDIFAL",
         "GO"},
        {"complete", "insert into public.teste_uf_st values ('SP', 50, 1, '0A', '2024-04-09')", nullptr},
    };
    // The company is opened once for the whole table; each case then opens principal 40 and
    // partial 44 anew on rows that were just reset.
    abre(123);
    // After the windows close, one string tells whether totals were copied. The ST case expects "-
    // 1 - - - -": no total, one IPI row and four state rows without total. The other refused cases
    // expect "- 1 " with a trailing space, having no ST rows. The choice looks for capital "ST" in
    // the case's name, so renaming a case can change what is expected of it.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // All cases share one database, so every case starts by removing what the previous run
        // generated. The recorded calls go too, as exactly five are expected. The totals return to
        // null so that a copy can be told from a leftover, and the item of 100,00 that some cases
        // delete is put back.
        exec(QStringLiteral(
            "delete from public.teste_chamada; delete from public.teste_uf_st; delete from public.teste_uf_difal; "
            "delete from torva_fis.apuracao_icms_st where id_apuracao_icms = 44; "
            "delete from torva_fis.apuracao_difal where id_apuracao_icms = 44; "
            "delete from torva_fis.apuracao_ipi where id_apuracao_ipi = 44; "
            "delete from torva_fis.apuracao_icms_item where id_apuracao_icms = 44; "
            "insert into torva_fis.apuracao_icms_item (id_apuracao_icms, id_historico_icms, valor, origem) values (44, 14, 100, 'M'); "
            "update torva_fis.apuracao_icms set total_debito = null, imposto_recolher = null, id_tabela_obrigacao_icms = null, "
            "codigo_receita_efd = null, data_vencimento_recolher = null where id_apuracao_icms = 44"));
        // Only the passing case gets the complete own ICMS data. It runs before the case's own
        // preparation, which then adds just the ST state.
        if (!c.erro)
            exec(texto(PagamentoCompleto));
        // The first case has nothing to prepare: the reset already left the partial without an
        // obligation code.
        if (*c.preparo)
            exec(texto(c.preparo));
        altera(40, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
            // The rows were changed by direct SQL, so the dataset of partials is opened again
            // before its window is. Otherwise the window could start from the values of the
            // previous case.
            j.AbreApuracaoParcial();
            modifica44([&](TF_ApuracaoIcmsIPIDetalheApuracaoParcial& jp) {
                // The whole error list is compared with a single message below, so errors of
                // earlier cases must not remain in it.
                erros.clear();
                const bool ok = clica(jp.btnApurar);
                if (c.erro) {
                    EXPECT_FALSE(ok);
                    EXPECT_EQ(erros, QStringList{texto(c.erro)});
                    // The run stays; the payment data can be typed now.
                    EXPECT_EQ(chamadas().size(), 5);
                    // Events handled in one round may post others, for the change of page, the
                    // scrolling or the focus. Several rounds let these follow-up events run before
                    // positions and focus are read.
                    for (int i = 0; i < 3; ++i)
                        QApplication::processEvents();
                    // Asking the window for its focus widget, and not the application, gives the
                    // chosen input even when the test window is not the active one on the desktop.
                    QWidget* foco = jp.focusWidget();
                    EXPECT_EQ(foco ? foco->objectName() : QString(), QLatin1String(c.foco));
                    if (c.uf) {
                        // The state alone decides between the ST and the DIFAL branch: SP means ST
                        // and anything else means DIFAL. This fits the two cases with a state, SP
                        // and GO; a new ST case with another state would need a different test
                        // here.
                        const bool st = QLatin1String(c.uf) == QLatin1String("SP");
                        EXPECT_EQ(jp.cxPageControl1->ActivePage(), st ? jp.tbsICMSST : jp.tbsDIFAL);
                        sql::Query& r = st ? jp.Q_ResumoIcmsST : jp.Q_ResumoDIFAL;
                        // The summary must stand on the refused state's row. In the ST case that
                        // is the fourth row, so a dataset left on its first row would show PR.
                        EXPECT_EQ(r.FieldByName(QStringLiteral("UF")).AsString(), QLatin1String(c.uf));
                        // The state the message names is the panel in sight, whole, with the input.
                        ui::DBCtrlGrid* g = st ? jp.dcgICMSST : jp.dcgDIFAL;
                        EXPECT_EQ(g->Panel()->title(), QLatin1String(c.uf));
                        // The panel's rectangle is converted to viewport coordinates, so that
                        // contains() asks whether all of it is visible. A panel cut at one edge
                        // fails.
                        const QRect painel(g->Panel()->mapTo(g->viewport(), QPoint()), g->Panel()->size());
                        EXPECT_TRUE(g->viewport()->rect().contains(painel))
                            << painel.x() << "," << painel.y() << " " << painel.width() << "x" << painel.height() << " in "
                            << g->viewport()->width() << "x" << g->viewport()->height();
                        // Asserted because the next two lines use the pointer. When it is null
                        // only this lambda is left, and the database check of the case still runs.
                        ASSERT_NE(foco, nullptr);
                        // Being the named input is not enough: it has to lie within the panel of
                        // the refused state, or the user would type the code into the wrong place.
                        EXPECT_TRUE(g->Panel()->isAncestorOf(foco));
                        EXPECT_TRUE(foco->isVisible());
                        grava(jp, st ? "apuracao-parcial-erro-st" : "apuracao-parcial-erro-difal");
                    }
                } else {
                    EXPECT_TRUE(ok) << erros.join(QLatin1Char('\n')).toStdString();
                }
            });
        });
        // Refused: the generated rows stay, the partial keeps its totals and the state rows theirs.
        EXPECT_EQ(valor(QStringLiteral("select coalesce(total_debito::text, '-') || ' ' || "
                                       "(select count(*) from torva_fis.apuracao_ipi where id_apuracao_ipi = 44) || ' ' || "
                                       "coalesce((select string_agg(coalesce(total_debito::text, '-'), ' ' order by uf) "
                                       "from torva_fis.apuracao_icms_st where id_apuracao_icms = 44), '') "
                                       "from torva_fis.apuracao_icms where id_apuracao_icms = 44")),
                  c.erro ? (QLatin1String(c.nome).contains(QLatin1String("ST")) ? QStringLiteral("- 1 - - - -") : QStringLiteral("- 1 "))
                         : QStringLiteral("100.00 1 50.00"));
    }
}

// The closed state is tested twice over, through the disabled controls and through the message of
// the handler, because the handler must refuse even if it is reached in spite of the button.
TEST_F(ParcialApuracao, AClosedPartialRefusesGenerationAndLocksItsPaymentData)
{
    abre(123);
    altera(40, [&](TF_ApuracaoIcmsIPIDetalhe&) {
        // Open with a tax to pay: the payment inputs are enabled.
        modifica44([&](TF_ApuracaoIcmsIPIDetalheApuracaoParcial& jp) {
            // The item of 100,00 leaves a tax to pay on an open partial. Seeing the input enabled
            // first gives the later disabled state a meaning, since closing is the only thing that
            // changes in between.
            EXPECT_TRUE(jp.rcbCodigoObrigacaoIcms->isEnabled());
            EXPECT_TRUE(jp.btnApurar->isEnabled());
        });
        // The closing is written straight to the database, without the closing routine of the
        // program, so the test depends only on the stored user and date.
        exec(QStringLiteral("update torva_fis.apuracao_icms set usuario_fechamento = 'FECHADOR', "
                            "data_fechamento = '2024-04-05 10:00' where id_apuracao_icms = 44"));
        // Without opening the dataset again the window would still see the partial as open.
        d().AbreApuracaoParcial();
        modifica44([&](TF_ApuracaoIcmsIPIDetalheApuracaoParcial& jp) {
            EXPECT_FALSE(jp.btnApurar->isEnabled());
            // The list type is spelled out because the three controls are of different classes,
            // and a plain braced list could not deduce a common pointer type.
            for (QWidget* w : std::initializer_list<QWidget*>{jp.rcbCodigoObrigacaoIcms, jp.dbeCodigoReceita, jp.ddeDataVencimentoIcms})
                EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
            // The script keeps the messages of earlier dialogs; clearing it makes the comparison
            // below concern this click alone.
            script.Clear();
            EXPECT_FALSE(clica(jp.btnApurar));
            EXPECT_EQ(script.Messages(),
                      QStringList{texto("Atenção! Para Apurar o ICMS é necessário reabrir a Apuração! Por favor, verifique! ")});
        });
    });
    // The refusal comes before the first step, and it is shown as a message to the user and not
    // raised as an error, so both lists stay empty.
    EXPECT_TRUE(chamadas().isEmpty());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// ---- the partial's summary ----

TEST_F(ParcialApuracao, TheSummaryOfAPartial)
{
    exec(QStringLiteral(R"(
        insert into torva_fis.historico_ipi (id_historico_ipi, descricao, tipo, estorno) values (70, 'IPI D', 'D', 0)
        on conflict do nothing;
        insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final, saldo_credor_transportar)
        values (48, 123, 'P', '2024-02-01', '2024-02-29', 70), (49, 123, 'P', '2024-02-16', '2024-02-29', 80);
        update torva_fis.apuracao_icms set saldo_credor_transportar = 500 where id_apuracao_icms = 40;
        update torva_fis.apuracao_icms set saldo_credor_transportar = 33 where id_apuracao_icms = 44;
        insert into torva_fis.apuracao_ipi (id_apuracao_ipi, codigo_empresa, data_inicial, saldo_credor_transportar)
        values (40, 123, '2024-03-01', 600), (44, 123, '2024-03-01', 44);
        insert into torva_fis.apuracao_icms_item (id_apuracao_icms, id_historico_icms, valor, origem) values
          (44, 13, 1, 'U'), (44, 13, 2, 'F'), (44, 13, 4, null),
          (44, 915, 10, 'U'), (44, 915, 20, 'F'), (44, 915, 40, 'I'), (44, 915, 5, null),
          (44, 14, 1000, 'F');
        insert into torva_fis.apuracao_ipi_item (id_apuracao_ipi, id_historico_ipi, valor) values (44, 70, 9);
    )"));
    // The columns of a case are joined into one string in the order given, so esperado lists its
    // values in that same order, separated by blanks.
    struct Caso {
        const char* nome;
        QDate inicio;
        int id;
        const char* colunas;
        const char* esperado;
    };
    // For a start on 01/03 the credit comes from February, where 49 starts later than 48, hence 80
    // and not 70. For a start on 16/03 it comes from partial 44, hence 33. In the tax case the
    // balance is 100 - 33 = 67, and the deductions of 7 leave 60 to pay with nothing to carry.
    const Caso casos[] = {
        // Its own items only: other debits leave FEEF out, deductions of every origin,
        // extra-assessment debits of every origin but FUNDEINFRA.
        {"items", QDate(2024, 3, 1), 44, "outros_debitos_icms, deducao_icms, debitos_extra_apuracao, outros_debitos_ipi",
         "100.00 7.00 35.00 9.00"},
        // The first partial of a month: the assessment starting latest in the previous month.
        {"first partial", QDate(2024, 3, 1), 44, "saldo_credor_icms", "80.00"},
        // A later partial: the earlier partial of the month, its principal left out, for IPI too.
        {"second partial", QDate(2024, 3, 16), 0, "saldo_credor_icms, saldo_credor_ipi", "33.00 44.00"},
        // Deductions above the balance: no tax, the excess carried.
        // The tax to pay after deductions and the previous credit: 100 - 33 - 7.
        {"tax", QDate(2024, 3, 16), 44, "imposto_recolher_icms, saldocr_trans_seguinte_icms, saldo_devedor_icms",
         "60.00 0 67.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sql::Query q(QStringLiteral("Data_Base"));
        // Both places are filled by a single arg() call, which replaces them in one pass. Two
        // chained calls would also search the inserted SQL text for place markers.
        q.SetSQL(QStringLiteral("select concat_ws(' ', %1) from (%2) r")
                     .arg(QLatin1String(c.colunas), TextoSQLApuracao(QStringLiteral("U_ApuracaoIcmsIPIDetalheParcial/QryResumo"))));
        q.ParamByName(QStringLiteral("DATA_INICIAL")).SetDate(c.inicio);
        // Fourteen days after the start gives 15/03 or 30/03, so the period stays within March in
        // each case.
        q.ParamByName(QStringLiteral("DATA_FINAL")).SetDate(c.inicio.addDays(14));
        q.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetInteger(123);
        // Id 0 belongs to no assessment, so the second partial case has no items of its own and
        // looks only at the credits brought forward.
        q.ParamByName(QStringLiteral("ID_APURACAO")).SetInteger(c.id);
        q.ParamByName(QStringLiteral("ID_APURACAO_PRINCIPAL")).SetInteger(40);
        q.Open();
        // The comparison is by text, so the scale counts as well: a computed amount prints as
        // "60.00", while the empty credit to carry prints as a bare "0".
        EXPECT_EQ(q.Fields(0).AsString(), QLatin1String(c.esperado));
    }
}

TEST_F(ParcialApuracao, DifalDeductionsAboveTheBalanceAreCarried)
{
    // The balance is 100 - 20 = 80 and the deduction 150. Nothing is left to pay, and the 150 - 80
    // = 70 that found no balance is carried to the next period.
    exec(QStringLiteral("insert into torva_fis.apuracao_difal (id_apuracao_difal, id_apuracao_icms, uf, origem, valor_saida_difal, "
                        "valor_entrada_difal) values (7101, 44, 'PR', 'D', 100, 20); "
                        "insert into torva_fis.apuracao_difal_item (id_apuracao_difal, id_historico_icms, valor) values (7101, 13, 150)"));
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(QStringLiteral("select concat_ws(' ', saldo_devedor_difal, deducao_difal, imposto_recolher_difal, "
                            "saldocr_trans_seguinte_difal) from (%1) r")
                 .arg(TextoSQLApuracao(QStringLiteral("U_ApuracaoIcmsIPIDetalheParcial/Q_ResumoDIFAL"))));
    q.ParamByName(QStringLiteral("p_id_apuracao_icms")).SetInteger(44);
    q.Open();
    EXPECT_EQ(q.Fields(0).AsString(), QStringLiteral("80.00 150.00 0 70.00"));
}

// ---- links and the book ----

TEST_F(ParcialApuracao, EachLinkOpensTheEntriesOfItsKindAfterSavingTheRow)
{
    // Ties a label to what its window must be opened with: the title, the kind of tax and the row
    // whose id is passed.
    struct Link {
        const char* nome;
        const char* detalhe;
        const char* tipo;
        int origem;  // 0 the partial, 1 its ST row, 2 its DIFAL row
    };
    const Link links[] = {
        {"Label15", "Outros Débitos - ICMS", "ICMS", 0},
        {"Label16", "Estorno de Créditos - ICMS", "ICMS", 0},
        {"Label1", "Outros Créditos - ICMS", "ICMS", 0},
        {"Label2", "Estorno de Débitos - ICMS", "ICMS", 0},
        {"Label10", "Deduções - ICMS", "ICMS", 0},
        {"Label4", "Valores recolhidos ou a recolher extra-apuração - ICMS", "ICMS", 0},
        {"Label17", "Outros Débitos - IPI", "IPI", 0},
        {"Label18", "Estorno de Créditos - IPI", "IPI", 0},
        {"Label20", "Outros Créditos - ICMS IPI", "IPI", 0},
        {"Label21", "Estorno de Débitos - IPI", "IPI", 0},
        {"Label22", "Deduções - IPI", "IPI", 0},
        {"lblDetalheDebitosST", "Outros Débitos - ICMS ST", "ST", 1},
        {"lblDetalheEstornoCreditoST", "Estorno de Créditos - ICMS ST", "ST", 1},
        {"lblDetalheCreditosST", "Outros Créditos - ICMS ST", "ST", 1},
        {"lblDetalheEstornoCreditosST", "Estorno de Débitos - ICMS ST", "ST", 1},
        {"lblDetalheDeducoesST", "Deduções - ICMS ST", "ST", 1},
        {"Lbl_DetalheExtraApuracaoSt", "Valores recolhidos ou a recolher extra-apuração - ICMS-ST", "ST", 1},
        {"lblDetalheDebitoDIFAL", "Outros Débitos - DIFAL", "DIFAL", 2},
        {"lblDetalheEstornoCreditoDIFAL", "Estorno de Créditos - DIFAL", "DIFAL", 2},
        {"lblDetalheOutrosCreditosDIFAL", "Outros Créditos - DIFAL", "DIFAL", 2},
        {"lblDetalheEstornoDebitoDIFAL", "Estorno de Débitos - DIFAL", "DIFAL", 2},
        {"lblDetalheDeducoesDIFAL", "Deduções - DIFAL", "DIFAL", 2},
    };
    // The ST and DIFAL links pass the id of a state row, so one row of each must exist before the
    // window opens. The fixed ids 7001 and 7101 are those expected and used by the inserts below.
    exec(QStringLiteral("insert into torva_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf) values (7001, 44, 'SP'); "
                        "insert into torva_fis.apuracao_difal (id_apuracao_difal, id_apuracao_icms, uf, origem) values (7101, 44, 'GO', 'D')"));
    // What the entries window was asked for, together with the revenue code found in the database
    // at that very moment.
    struct Chamada {
        QString tipo, detalhe, receitaGravada;
        int empresa, id, parcial;
    };
    std::vector<Chamada> feitas;
    // Takes the place of the entries window, so a link can be followed without its real form. The
    // lambda holds references to locals of this test and therefore must be removed before the test
    // ends.
    Fabricas::Registra<TFabricaApuracaoICMSCadHistorico>(
        QStringLiteral("TF_ApuracaoICMSCadHistorico"),
        [&](QWidget*, const QString& tipo, const QString& detalhe, int empresa, int id, int parcial) -> ui::Form* {
            // The revenue code is queried while the window is being created. Reading it after the
            // link has returned could not tell a save before the window from a save after it.
            feitas.push_back({tipo, detalhe,
                              valor(QStringLiteral("select codigo_receita_efd from torva_fis.apuracao_icms where id_apuracao_icms = 44")),
                              empresa, id, parcial});
            // What the user adds there: an entry the summary of the link counts.
            if (tipo == QLatin1String("ST"))
                exec(QStringLiteral("insert into torva_fis.apuracao_icms_st_item (id_apuracao_icms_st, id_apuracao_icms, "
                                    "id_historico_icms, valor) values (7001, 44, 14, 12.5)"));
            else if (tipo == QLatin1String("DIFAL"))
                exec(QStringLiteral("insert into torva_fis.apuracao_difal_item (id_apuracao_difal, id_historico_icms, valor) "
                                    "values (7101, 14, 12.5)"));
            else
                exec(QStringLiteral("insert into torva_fis.apuracao_icms_item (id_apuracao_icms, id_historico_icms, valor, origem) "
                                    "values (44, 14, 12.5, 'M')"));
            return new ui::Form();
        });
    abre(123);
    altera(40, [&](TF_ApuracaoIcmsIPIDetalhe&) {
        modifica44([&](TF_ApuracaoIcmsIPIDetalheApuracaoParcial& jp) {
            // Expected total of the other ICMS debits. Each of the eleven links of origin 0, the
            // IPI ones included, adds an ICMS item of 12,50, so it grows from 100 to 237,50.
            double debitos = 100;
            for (const Link& l : links) {
                SCOPED_TRACE(l.nome);
                feitas.clear();
                // A value typed but not yet saved, built from the length of the label's name:
                // "Label15" gives R7. Finding it in the database when the window is created shows
                // that the link saved the row first.
                const QString receita = QStringLiteral("R%1").arg(QLatin1String(l.nome).size());
                linha("CODIGO_RECEITA_EFD").SetString(receita);
                ui::Label* rotulo = jp.Link(QLatin1String(l.nome));
                ASSERT_NE(rotulo, nullptr);
                // Emits the signal a click on the link would produce, so the handler runs without
                // computing mouse positions inside the text.
                emit rotulo->linkActivated(QStringLiteral("detalhes"));
                ASSERT_EQ(feitas.size(), 1u);
                EXPECT_EQ(feitas[0].tipo, QLatin1String(l.tipo));
                EXPECT_EQ(feitas[0].detalhe, texto(l.detalhe));
                EXPECT_EQ(feitas[0].empresa, 123);
                // The id follows the origin: 44 for the partial itself, 7001 for its SP row and
                // 7101 for its GO row.
                EXPECT_EQ(feitas[0].id, l.origem == 0 ? 44 : l.origem == 1 ? 7001 : 7101);
                EXPECT_EQ(feitas[0].parcial, 1);
                EXPECT_EQ(feitas[0].receitaGravada, receita);
                // Saving ends the edit, so the handler has to start it again. The next turn of the
                // loop types into this row once more and needs it in this state.
                EXPECT_EQ(d().Q_ApuracaoParcial.State(), sql::DataSetState::Edit);
                // The summary it came from shows the new entry.
                if (l.origem == 0) {
                    debitos += 12.5;
                    EXPECT_DOUBLE_EQ(jp.QryResumo.FieldByName(QStringLiteral("OUTROS_DEBITOS_ICMS")).AsFloat(), debitos);
                } else {
                    sql::Query& e = l.origem == 1 ? jp.Q_ResumoIcmsST : jp.Q_ResumoDIFAL;
                    // The state summaries hold inputs of their own, so they too must return to
                    // edit state after being read again with the new entry.
                    EXPECT_EQ(e.State(), sql::DataSetState::Edit);
                    EXPECT_GT(e.FieldByName(l.origem == 1 ? QStringLiteral("OUTROS_DEBITOS_ICMS") : QStringLiteral("OUTROS_DEBITOS_DIFAL"))
                                  .AsFloat(),
                              0.0);
                }
            }
        });
    });
    // The registered lambda refers to feitas, which dies with this test; a later test that opened
    // the window would call it with a dangling reference.
    Fabricas::Remove(QStringLiteral("TF_ApuracaoICMSCadHistorico"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ParcialApuracao, PrintOpensTheBookOfThePartial)
{
    abre(123);
    altera(40, [&](TF_ApuracaoIcmsIPIDetalhe&) {
        modifica44([&](TF_ApuracaoIcmsIPIDetalheApuracaoParcial& jp) {
            bool aberto = false;
            // The handler runs while the book is open as a modal window. The flag aberto is needed
            // because the checks inside would be skipped without a word if no window came up.
            script.OnModal([&](ui::Form& f) {
                auto* livro = qobject_cast<TF_Apuracao_icms_ipi*>(&f);
                ASSERT_NE(livro, nullptr);
                aberto = true;
                // The book belongs to the partial's window and takes its period and its id, 44,
                // not those of principal 40.
                EXPECT_EQ(livro->parent(), &jp);
                EXPECT_EQ(livro->DataInicial(), QDate(2024, 3, 1));
                EXPECT_EQ(livro->DataFinal(), QDate(2024, 3, 15));
                EXPECT_EQ(livro->CodigoEmpresa(), 123);
                EXPECT_EQ(livro->CodigoApuracao(), 44);
            });
            jp.btnImprimirApuracao->Click();
            EXPECT_TRUE(aberto);
            // Without a summary row nothing opens.
            jp.QryResumo.Close();
            // The same handler is still installed, so resetting the flag is enough to notice a
            // book opened by the second click.
            aberto = false;
            jp.btnImprimirApuracao->Click();
            EXPECT_FALSE(aberto);
        });
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}
