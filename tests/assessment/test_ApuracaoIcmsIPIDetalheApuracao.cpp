// "&Apurar", "Fechar" and "Reabrir" of the assessment record window against the recording
// stand-ins of the assessment procedures.
#include "ApuracaoGeracaoTeste.h"

#include "U_Funcoes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMouseEvent>

namespace {

// The expected messages hold accented Portuguese letters in UTF-8. Decoding them as Latin-1 would
// turn "ç" into two characters, and the exact comparisons below would fail.
QString texto(const char* s) { return QString::fromUtf8(s); }

// The trailing space belongs to the message: it is compared as a whole QStringList entry, so
// trimming it here would break the closed-assessment test.
const char* const AvisoFechada = "Atenção! Para Apurar o ICMS é necessario reabrir a Apuração! Por favor, verifique! ";

}  // namespace

class Geracao : public GeracaoTeste {};

// ---- generation ----

TEST_F(Geracao, StepsRunInOrderWithTheirArgumentsInOneTransaction)
{
    // The calls are listed in the order they must be recorded. The IPI row is not among them,
    // because it comes from a trigger and is added to a copy of the list after the run.
    struct Caso {
        int id;
        QStringList esperado;
    };
    // Assessment 30 covers February 2019 and 31 covers March 2019. The lists differ in one step:
    // apurar_fundersul appears only for March, between FEEF and FUNDEINFRA, because that
    // contribution starts with periods beginning on 2019-03-01.
    const Caso casos[] = {
        {30,
         {"apurar_feef: 123 2019-02-01 2019-02-28 30 0 1", "apurar_fundeinfra: 123 2019-02-01 2019-02-28 30 0 null",
          "apurar_icms_st: 30", "apurar_difal: 30", "gerar_apuracao_icms: 123 2019-02-01 2019-02-28 30 0 1"}},
        {31,
         {"apurar_feef: 123 2019-03-01 2019-03-31 31 0 1", "apurar_fundersul: 123 2019-03-01 2019-03-31 31 0 1",
          "apurar_fundeinfra: 123 2019-03-01 2019-03-31 31 0 null", "apurar_icms_st: 31", "apurar_difal: 31",
          "gerar_apuracao_icms: 123 2019-03-01 2019-03-31 31 0 1"}},
    };
    abre(123);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        // Calls recorded for the previous period would otherwise stand at the head of this
        // period's list, and the comparison is for equality, not containment.
        exec(QStringLiteral("delete from public.teste_chamada"));
        // The IPI row is written between FUNDEINFRA and ST: the ST stand-in sees it.
        exec(QStringLiteral("create or replace function public.teste_ipi_antes() returns trigger language plpgsql as $$ "
                            "begin perform public.teste_registra('ipi', array[new.id_apuracao_ipi::text]); return new; end $$; "
                            "drop trigger if exists teste_ipi on torva_fis.apuracao_ipi; "
                            "create trigger teste_ipi before insert on torva_fis.apuracao_ipi for each row "
                            "execute function public.teste_ipi_antes()"));
        // Truncated to the second so that a stamp stored without fractions cannot seem older than
        // the click. Started at 10:00:00.7, the lower bound is 10:00:00, and a stamp of either
        // 10:00:00 or 10:00:01 satisfies it.
        const QString antes = valor(QStringLiteral("select to_char(date_trunc('second', localtimestamp), 'YYYY-MM-DD HH24:MI:SS')"));
        altera(c.id, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
            EXPECT_FALSE(j.btnApurar->isHidden());
            EXPECT_TRUE(clica(j.btnApurar));
            // A successful run commits, yet the header must still be in Edit afterwards: the user
            // goes on to type payment data and close the period in the same window.
            EXPECT_EQ(w->MainTable.State(), sql::DataSetState::Edit);
            // The summary shows what the procedures wrote.
            EXPECT_EQ(j.CaixaResumo(QStringLiteral("OUTROS_DEBITOS_ICMS"))->text(), QStringLiteral("123,45"));
            EXPECT_EQ(j.dbtUsuarioApuracao->text(), valor(QStringLiteral("select upper(current_user)")));
        });
        QStringList esperado = c.esperado;
        // Puts the trigger's record directly ahead of the ST step. For 30, "apurar_icms_st: 30" is
        // at index 2, so "ipi: 30" becomes the third entry; for 31 it is the fourth, since
        // FUNDERSUL comes earlier.
        esperado.insert(esperado.indexOf(QStringLiteral("apurar_icms_st: %1").arg(c.id)), QStringLiteral("ipi: %1").arg(c.id));
        EXPECT_EQ(chamadas(), esperado);
        // A single transaction across the steps is what allows a failure in a late step to undo
        // the earlier ones, as the next test checks.
        EXPECT_EQ(transacoes(), 1);
        // Year and month come from the assessment's period, not from today: 2019 with 2 for
        // assessment 30 and 3 for 31. A boolean column read through valor gives "True" with a
        // capital, whereas a boolean joined to text inside the SQL gives "true", as in some later
        // tests.
        EXPECT_EQ(valor(QStringLiteral("select usuario_apuracao = upper(current_user) and data_apuracao >= '%1' and "
                                       "data_apuracao <= localtimestamp(0) and ano = %2 and mes = %3 "
                                       "from torva_fis.apuracao_icms where id_apuracao_icms = %4")
                            .arg(antes)
                            .arg(2019)
                            .arg(c.id == 30 ? 2 : 3)
                            .arg(c.id)),
                  QStringLiteral("True"));
        EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    }
    // The trigger is a database object and would keep recording until dropped. With it gone and
    // the records emptied, the list checked below can only come from the two direct calls.
    exec(QStringLiteral("drop trigger teste_ipi on torva_fis.apuracao_ipi; delete from public.teste_chamada"));
    // FUNDERSUL is due from 01/03/2019 on.
    altera(30, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        // Both periods end on 2019-03-27, after the threshold, so only the start date separates
        // them. The one starting on 02-28 must record nothing, and the one starting exactly on
        // 03-01 must be recorded, which fixes the limit as inclusive.
        j.GerarApuracaoFundersul(123, 30, 0, QDate(2019, 2, 28), QDate(2019, 3, 27));
        j.GerarApuracaoFundersul(123, 30, 0, QDate(2019, 3, 1), QDate(2019, 3, 27));
    });
    EXPECT_EQ(chamadas(), QStringList{QStringLiteral("apurar_fundersul: 123 2019-03-01 2019-03-27 30 0 1")});
}

TEST_F(Geracao, AnErrorInALaterStepLeavesNothingAndTheNextRunCommitsAll)
{
    // The failing step is DIFAL, which runs after the IPI row and the ST rows are written. The
    // three states give the ST step something to write, so finding zero rows afterwards proves a
    // rollback rather than a step with no work.
    exec(QStringLiteral("insert into public.teste_falha values ('apurar_difal'); "
                        "insert into public.teste_uf_st values ('SP'), ('PR'), ('SC')"));
    // Condenses the stored result into one string: user, year, number of IPI rows, number of ST
    // rows, accountant. The coalesce calls are needed because joining a null with || makes the
    // whole SQL string null.
    const auto gravado = [] {
        return valor(QStringLiteral("select coalesce(usuario_apuracao, '-') || ' ' || coalesce(ano::text, '-') || ' ' || "
                                    "(select count(*) from torva_fis.apuracao_ipi where id_apuracao_ipi = 31) || ' ' || "
                                    "(select count(*) from torva_fis.apuracao_icms_st where id_apuracao_icms = 31) || ' ' || "
                                    "nome_contador from torva_fis.apuracao_icms where id_apuracao_icms = 31"));
    };
    abre(123);
    altera(31, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        // Typed but not saved before the click. It tells two things apart later: the database must
        // still hold the old name after the failure, while the window must keep the new one.
        campo("NOME_CONTADOR").SetString(QStringLiteral("NOVO CONTADOR"));
        EXPECT_FALSE(clica(j.btnApurar));
        // ASSERT rather than EXPECT because erros[0] is read next. Inside a callback an ASSERT
        // leaves only the lambda; the code after altera still runs.
        ASSERT_EQ(erros.size(), 1);
        EXPECT_TRUE(erros[0].contains(QStringLiteral("Falha simulada em apurar_difal"))) << erros[0].toStdString();
        EXPECT_EQ(gravado(), QStringLiteral("- - 0 0 JOÃO CONTADOR"));
        // Checked while the window is still open: a transaction left active here would take in
        // whatever the user did next.
        EXPECT_FALSE(link->InTransaction());
        // The header as it was before the click, the typed name still pending.
        EXPECT_EQ(w->MainTable.State(), sql::DataSetState::Edit);
        // User, date and year are set by a generation, so after a rollback the window must show
        // them empty again. If they stayed, a later save would store the stamp of a run that left
        // no results.
        EXPECT_TRUE(campo("USUARIO_APURACAO").IsNull());
        EXPECT_TRUE(campo("DATA_APURACAO").IsNull());
        EXPECT_TRUE(campo("ANO").IsNull());
        EXPECT_EQ(campo("NOME_CONTADOR").AsString(), QStringLiteral("NOVO CONTADOR"));

        // Takes away the simulated failure and the recorded error, so the second click is judged
        // alone, in the same window and with the name still pending.
        exec(QStringLiteral("delete from public.teste_falha"));
        erros.clear();
        EXPECT_TRUE(clica(j.btnApurar));
        EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
        // Reads as year 2019, one IPI row, three ST rows for SP, PR and SC, and the name typed
        // before the failed attempt. The pending header edit is therefore saved together with the
        // generation.
        EXPECT_EQ(gravado(), valor(QStringLiteral("select upper(current_user)")) + QStringLiteral(" 2019 1 3 NOVO CONTADOR"));
        // The successful run must leave nothing cached, or closing the window would still have
        // changes to save or discard.
        EXPECT_FALSE(w->MainTable.UpdatesPending());
    });
}

TEST_F(Geracao, ANewAssessmentGeneratesOnce)
{
    abre(123);
    // The record does not exist in the database when the click comes, so the run has to store the
    // header itself before the steps can refer to its id.
    novo([&](TF_ApuracaoIcmsIPIDetalhe& j) {
        campo("DATA_INICIAL").SetDate(QDate(2024, 5, 1));
        campo("DATA_FINAL").SetDate(QDate(2024, 5, 31));
        campo("CRC_CONTADOR").SetString(QStringLiteral("RS-9"));
        campo("ATIVIDADE_PREPONDERANTE").SetInteger(1);
        EXPECT_TRUE(clica(j.btnApurar));
        EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    });
    // The count of 1 covers both the click and the leaving of the window: neither may insert a
    // second header for the same period. Year and month are again derived from the initial date,
    // giving 2024 and 5.
    EXPECT_EQ(valor(QStringLiteral("select count(*) || ' ' || min(ano) || ' ' || min(mes) || ' ' || "
                                   "(min(usuario_apuracao) = upper(current_user)) from torva_fis.apuracao_icms "
                                   "where codigo_empresa = 123 and data_inicial = '2024-05-01'")),
              QStringLiteral("1 2024 5 true"));
    EXPECT_EQ(transacoes(), 1);
    // The same six steps as in the March 2019 case: FEEF, FUNDERSUL, FUNDEINFRA, ST, DIFAL and the
    // ICMS generation.
    EXPECT_EQ(chamadas().size(), 6);  // FUNDERSUL included: May 2024
}

TEST_F(Geracao, AClosedAssessmentIsNotGenerated)
{
    abre(123);
    // In the first pass assessment 33 is already closed when the window opens. In the second, 30
    // is open when loaded and is closed directly in the table while the window shows it, so the
    // refusal can only come from reading the database again at the click.
    for (const bool soNoBanco : {false, true}) {
        SCOPED_TRACE(soNoBanco);
        altera(soNoBanco ? 30 : 33, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
            if (soNoBanco)
                db->exec("update torva_fis.apuracao_icms set usuario_fechamento = 'OUTRO', "
                         "data_fechamento = '2024-05-01 10:00:00' where id_apuracao_icms = 30");
            // Discards messages shown while the window opened, so that the list compared below
            // holds only what this click produced.
            script.Clear();
            EXPECT_FALSE(clica(j.btnApurar));
            // This refusal is an information message and not an error, which is why erros is
            // expected to stay empty after the loop although the click fails.
            EXPECT_EQ(script.Messages(), QStringList{texto(AvisoFechada)});
            EXPECT_EQ(script.Last().type, ui::MsgType::Information);
        });
        EXPECT_TRUE(erros.isEmpty());
        EXPECT_TRUE(chamadas().isEmpty());
    }
}

TEST_F(Geracao, TheFirstRunInsertsTheIpiRowAndTheSecondUpdatesIt)
{
    abre(123);
    altera(31, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        EXPECT_TRUE(clica(j.btnApurar));
        // Captured between the two runs, because the second run and the update below change the
        // row. With a single row, min() simply returns its value, while count(*) would reveal a
        // duplicate.
        const QString primeiro = valor(QStringLiteral("select count(*) || ' ' || (min(data_apuracao) = current_date) || ' ' || "
                                                      "(min(usuario_apuracao) = upper(current_user)) from torva_fis.apuracao_ipi"));
        // Plants values that no run would write. If the second run skipped an existing IPI row,
        // VELHO and 99 would survive and the last check would fail.
        exec(QStringLiteral("update torva_fis.apuracao_ipi set nome_contador = 'VELHO', imposto_recolher = 99"));
        // The name is put into both the edit control and the field, so the result is the same
        // whichever of them the IPI row takes it from.
        j.DBEdit2->setText(QStringLiteral("OUTRO NOME"));
        campo("NOME_CONTADOR").SetString(QStringLiteral("OUTRO NOME"));
        EXPECT_TRUE(clica(j.btnApurar));
        EXPECT_EQ(primeiro, QStringLiteral("1 true true"));
        // Written from the summary as it stood after FEEF (the ICMS step's item is not IPI's).
        EXPECT_EQ(valor(QStringLiteral("select count(*) || ' ' || min(nome_contador) || ' ' || min(imposto_recolher) || ' ' "
                                       "|| to_char(min(data_inicial), 'YYYY-MM-DD') || ' ' || min(codigo_empresa) from torva_fis.apuracao_ipi "
                                       "where id_apuracao_ipi = 31")),
                  QStringLiteral("1 OUTRO NOME 0.00 2019-03-01 123"));
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Geracao, MissingDifalParametersAreWarnedAfterTheRun)
{
    // Two input notes that differ in the adjustment code of their category, 70 or 71, each with
    // one item that has a rate differential of 5. Only the item of category 70 is meant to count.
    // The amounts 12.34 and 50 make that visible: counting both would give 62.34.
    exec(QStringLiteral(R"(
        update torva_fis.empresa set gerar_registro_c197 = 1 where codigo_empresa = 123;
        insert into torva_mat.categoria_nota_entrada (sequencial_categoria_entrada, livro_fiscal, codigo_ajuste_dif_aliquota)
        values (70, 1, 'RS70000001'), (71, 1, 'RS10000001');
        insert into torva_fis.tabela_obrigacao_icms (id_tabela_obrigacao_icms, codigo_obrigacao, descricao)
        values (905, '000', 'ICMS A RECOLHER') on conflict do nothing;
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, data_emissao,
                                           data_saida_entrada, categoria)
        values (9601, 123, 0, '2019-03-10', '2019-03-10', 70), (9602, 123, 0, '2019-03-10', '2019-03-10', 71);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, diferencial_aliquota_icms, valor_icms_diferencial)
        values (96011, 9601, 5, 12.34), (96021, 9602, 5, 50);
    )"));
    // A null parametros means the company has no parameter row at all, which must be treated like
    // a row with both values null.
    struct Caso {
        const char* nome;
        const char* parametros;  // the company's book parameters (obligation, revenue code)
        bool item;               // the qualifying input item
        const char* aviso;       // nullptr: none
    };
    // Each case expects the one message that names exactly what is missing. An obligation of 0
    // counts as missing, just like null. The last case has neither parameter but also no
    // qualifying item, so no warning is due.
    const Caso casos[] = {
        {"neither", "(1, 123, null, null)", true,
         "Código de Obrigação e Código Receita para o Difal não informados nos Parametros Livros Fiscais! Por favor verifique!."},
        {"no row", nullptr, true,
         "Código de Obrigação e Código Receita para o Difal não informados nos Parametros Livros Fiscais! Por favor verifique!."},
        {"revenue code only", "(1, 123, 0, '1234')", true,
         "Código de Obrigação para o Difal não informados nos Parametros Livros Fiscais! Por favor verifique!."},
        {"obligation only", "(1, 123, 905, '')", true,
         "Código Receita para o Difal não informados nos Parametros Livros Fiscais! Por favor verifique!."},
        {"complete", "(1, 123, 905, '1234')", true, nullptr},
        {"no qualifying item", "(1, 123, null, null)", false, nullptr},
    };
    abre(123);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Every case inserts its parameter row with the same id, so the old one has to go first.
        // Only item 96011 is switched between 5 and 0; item 96021 keeps its 5 throughout, which
        // shows in the last case that it does not trigger the warning by itself.
        exec(QStringLiteral("delete from torva_fis.parametro_livros; update torva_nfe.item_nota set "
                            "diferencial_aliquota_icms = %1 where id_item_nota = 96011")
                 .arg(c.item ? 5 : 0));
        if (c.parametros)
            exec(QStringLiteral("insert into torva_fis.parametro_livros (id_parametro_livro, codigo_empresa, "
                                "id_tabela_obrigacao_difal, codigo_receita_difal) values %1")
                     .arg(QString::fromUtf8(c.parametros)));
        altera(31, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
            script.Clear();
            // The click succeeds even when a warning follows: missing parameters do not stop or
            // undo the generation.
            EXPECT_TRUE(clica(j.btnApurar));
            if (c.aviso) {
                EXPECT_EQ(script.Messages(), QStringList{texto(c.aviso)});
                EXPECT_EQ(script.Last().type, ui::MsgType::Warning);
            } else {
                EXPECT_TRUE(script.Messages().isEmpty()) << script.Messages().join(QLatin1Char('\n')).toStdString();
            }
            if (c.item) {
                // Read from the window's own query, and formatted with a decimal comma, so 12.34
                // appears as "12,34".
                EXPECT_EQ(j.Q_DiferencialAliquota.FieldByName(QStringLiteral("vl_icms")).AsString(), QStringLiteral("12,34"));
            }
        });
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Geracao, AfterARunEachStatePageShowsExactlyWhenItsSummaryHasARow)
{
    abre(123);
    // The order matters: the rows inserted in the second pass stay in the tables. The same
    // assessment is generated first with all five pages hidden and then with all five shown, so
    // pages must be able to come back after having been hidden.
    for (const bool comLinhas : {false, true}) {
        SCOPED_TRACE(comLinhas);
        // One source row for each page: SP feeds ST, GO with origin 'D' feeds DIFAL, GO with
        // origin 'F' feeds FCP, the value 10 feeds Fundersul, and the company parameters switch on
        // FundeInfra.
        if (comLinhas)
            exec(QStringLiteral("insert into public.teste_uf_st (uf) values ('SP'); "
                                "insert into public.teste_uf_difal (uf, origem) values ('GO', 'D'), ('GO', 'F'); "
                                "insert into public.teste_fundersul values (10); "
                                "insert into torva_ven.parametros (codigo_empresa, recolhimento_fundeinfra, "
                                "gerar_contribuicao_fundeinfra) values (123, 'A', 1)"));
        altera(31, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
            ASSERT_TRUE(clica(j.btnApurar));
            for (QWidget* p : {j.tbsICMSST, j.tbsDIFAL, j.tbsFCP, j.tbsFundersul, j.tbsFundeInfra})
                EXPECT_EQ(j.cxPageControl1->TabVisible(p), comLinhas) << p->objectName().toStdString();
            if (comLinhas) {
                // With all five pages visible, the last in the list ends up as the active one.
                EXPECT_EQ(j.cxPageControl1->ActivePage(), j.tbsFundeInfra);
            }
            // The per-state rows stay editable.
            for (sql::Query* q : {&j.Q_ResumoIcmsST, &j.Q_ResumoDIFAL, &j.Q_ResumoFCP, &j.Q_ResumoFundersul})
                EXPECT_EQ(q->State(), comLinhas ? sql::DataSetState::Edit : sql::DataSetState::Browse);
        });
        EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(Geracao, WithTheHeaderInBrowseStateNothingIsGenerated)
{
    abre(123);
    altera(31, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        // Cancelling takes the header out of Edit while the window stays open, a state the normal
        // way of opening does not give.
        w->MainTable.Cancel();
        ASSERT_EQ(w->MainTable.State(), sql::DataSetState::Browse);
        // The click reports success although nothing runs: a true result means there was no
        // refusal or error, not that a generation took place. The empty call list below is the
        // real check.
        EXPECT_TRUE(clica(j.btnApurar));
    });
    EXPECT_TRUE(chamadas().isEmpty());
}

TEST_F(Geracao, Cat66RecordsItsArgumentsAndLeavesTheHeaderInEdit)
{
    abre(123);
    altera(31, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        // Called directly, not through a button. The recorded arguments are company, assessment,
        // both dates, a 1 that the method adds itself, and the type letter.
        j.AtualizarPortariaCAT66(123, 31, QDate(2019, 3, 1), QDate(2019, 3, 31), QStringLiteral("E"));
        EXPECT_EQ(w->MainTable.State(), sql::DataSetState::Edit);
        exec(QStringLiteral("insert into public.teste_falha values ('atualiza_portaria_cat66')"));
        // ui::Run turns the exception into a false result and an entry in erros, so the test can
        // go on to check that the header is still in Edit after a failure too.
        EXPECT_FALSE(ui::Run([&] { j.AtualizarPortariaCAT66(123, 31, QDate(2019, 3, 1), QDate(2019, 3, 31), QStringLiteral("S")); }));
        EXPECT_EQ(w->MainTable.State(), sql::DataSetState::Edit);
    });
    // Only the 'E' call is listed; the failed 'S' call must leave no record behind.
    EXPECT_EQ(chamadas(), QStringList{QStringLiteral("atualiza_portaria_cat66: 123 31 2019-03-01 2019-03-31 1 E")});
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].contains(QStringLiteral("Falha simulada em atualiza_portaria_cat66")));
}

// ---- closing ----

TEST_F(Geracao, ClosingRefusals)
{
    // preparo is a list of FIELD=value pairs separated by semicolons, applied after the optional
    // generation. Values typed before it would be saved along with the generated data.
    struct Caso {
        const char* nome;
        int id;
        bool gera;          // "&Apurar" first (the stand-in leaves a tax to pay of 123,45)
        const char* preparo;  // on the header's payment data, before the click
        const char* erro;     // nullptr: closes
    };
    const char* const completo = "ID_TABELA_OBRIGACAO_ICMS=905;CODIGO_RECEITA_EFD=100-2;DATA_VENCIMENTO_RECOLHER=2019-04-10";
    // The cases share one database, so their order counts. The third needs assessment 30 not yet
    // generated again, and "complete" must come last because it really closes 30, after which the
    // button would read "Reabrir". Assessment 11 is refused even with full payment data, so that
    // data does not bypass the check on earlier months.
    const Caso casos[] = {
        {"earlier month open", 11, false, "", "Operação não permitida! Existem períodos anteriores em aberto."},
        {"earlier month open, nothing due", 11, false, completo, "Operação não permitida! Existem períodos anteriores em aberto."},
        {"earlier month closed after the last generation", 30, false, "",
         "Operação não permitida! Por favor apure novamente o período pois existem lançamentos anteriores fechados após a "
         "apuração atual."},
        {"no obligation", 30, true, "CODIGO_RECEITA_EFD=100-2;DATA_VENCIMENTO_RECOLHER=2019-04-10",
         "Operação não permitida! Por favor informe o Código Obrigação para o ICMS Próprio."},
        {"revenue code of blanks", 30, true, "ID_TABELA_OBRIGACAO_ICMS=905;CODIGO_RECEITA_EFD=   ;DATA_VENCIMENTO_RECOLHER=2019-04-10",
         "Operação não permitida! Por favor informe o Código Receita para o ICMS Próprio."},
        {"no due date", 30, true, "ID_TABELA_OBRIGACAO_ICMS=905;CODIGO_RECEITA_EFD=100-2",
         "Operação não permitida! Por favor informe a Data do Vencimento do recolhimento para o ICMS Próprio."},
        {"complete", 30, true, completo, nullptr},
    };
    exec(QStringLiteral("insert into torva_fis.tabela_obrigacao_icms (id_tabela_obrigacao_icms, codigo_obrigacao, descricao) "
                        "values (905, '000', 'ICMS A RECOLHER') on conflict do nothing"));
    abre(123);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        erros.clear();
        // Each case opens the window afresh. "no due date" relies on this: the two cases before it
        // typed a date, and it can be missing now only because a refused closing saved nothing.
        altera(c.id, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
            if (c.gera) {
                ASSERT_TRUE(clica(j.btnApurar));
            }
            // SkipEmptyParts makes an empty preparo set no field at all. Blanks after the equals
            // sign are kept, so "CODIGO_RECEITA_EFD=   " really puts three spaces in the field,
            // and these must count as no code. Each pair needs its equals sign, since kv[1] is
            // read without a check.
            for (const QString& par : QString::fromUtf8(c.preparo).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                const QStringList kv = par.split(QLatin1Char('='));
                campo(kv[0].toLatin1().constData()).SetString(kv[1]);
            }
            // One button both closes and reopens, and its caption tells which. Without this check
            // a period left closed by an earlier case would be reopened by the click and the
            // failure would be misleading.
            ASSERT_EQ(j.btnReabrir->Caption(), QStringLiteral("Fechar"));
            EXPECT_EQ(clica(j.btnReabrir), c.erro == nullptr);
            EXPECT_EQ(j.btnReabrir->Caption(), c.erro ? QStringLiteral("Fechar") : QStringLiteral("Reabrir"));
        });
        if (c.erro)
            EXPECT_EQ(erros, QStringList{texto(c.erro)});
        else
            EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
        // Read after the window has gone, so it shows what was stored: "True" means the period is
        // still open.
        EXPECT_EQ(valor(QStringLiteral("select data_fechamento is null from torva_fis.apuracao_icms where id_apuracao_icms = %1")
                            .arg(c.id)),
                  c.erro ? QStringLiteral("True") : QStringLiteral("False"));
    }
}

TEST_F(Geracao, ClosingRefusesAStateToPayWithoutItsPaymentData)
{
    // falta names the column to leave empty for SC; null leaves none empty and the closing must
    // succeed.
    struct Caso {
        const char* tabela;  // teste_uf_st or teste_uf_difal (with its origin)
        const char* origem;
        const char* falta;  // the column left empty on SC
        const char* erro;
    };
    // Three taxes times three missing columns, then one complete case. The ST table has no origin
    // column; in the other table 'D' stands for the DIFAL rows and 'F' for the FCP rows. Every
    // message must name SC: PR is complete and RS owes nothing, so neither may be reported.
    const Caso casos[] = {
        {"teste_uf_st", nullptr, "obrigacao", "Operação não permitida! Por favor informe o Código Obrigação para o ICMS ST (SC)."},
        {"teste_uf_st", nullptr, "receita", "Operação não permitida! Por favor informe o Código Receita para o ICMS ST (SC)."},
        {"teste_uf_st", nullptr, "vencimento",
         "Operação não permitida! Por favor informe a Data do Vencimento do recolhimento para o ICMS ST (SC)."},
        {"teste_uf_difal", "D", "obrigacao", "Operação não permitida! Por favor informe o Código Obrigação para o DIFAL (SC)."},
        {"teste_uf_difal", "D", "receita", "Operação não permitida! Por favor informe o Código Receita para o DIFAL (SC)."},
        {"teste_uf_difal", "D", "vencimento",
         "Operação não permitida! Por favor informe a Data do Vencimento do recolhimento para o DIFAL (SC)."},
        {"teste_uf_difal", "F", "obrigacao", "Operação não permitida! Por favor informe o Código Obrigação para o FCP (SC)."},
        {"teste_uf_difal", "F", "receita", "Operação não permitida! Por favor informe o Código Receita para o FCP (SC)."},
        {"teste_uf_difal", "F", "vencimento",
         "Operação não permitida! Por favor informe a Data do Vencimento do recolhimento para o FCP (SC)."},
        {"teste_uf_st", nullptr, nullptr, nullptr},
    };
    exec(QStringLiteral("insert into torva_fis.tabela_obrigacao_icms (id_tabela_obrigacao_icms, codigo_obrigacao, descricao) "
                        "values (905, '000', 'ICMS A RECOLHER') on conflict do nothing"));
    abre(123);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.erro ? c.erro : "complete");
        erros.clear();
        // All cases use assessment 30 and the same three states. Emptying the tables avoids a mix
        // of rows, and reopening 30 keeps a case that closed it unexpectedly from upsetting the
        // ones that follow.
        exec(QStringLiteral("delete from public.teste_uf_st; delete from public.teste_uf_difal; "
                            "update torva_fis.apuracao_icms set usuario_fechamento = null, data_fechamento = null "
                            "where id_apuracao_icms = 30"));
        // PR complete, SC to pay with one column left empty (a revenue code of blanks), RS with
        // nothing to pay and nothing typed.
        const QString origem = c.origem ? QStringLiteral("'%1', ").arg(QLatin1String(c.origem)) : QString();
        const QString colunas = c.origem ? QStringLiteral("uf, origem, valor, obrigacao, receita, vencimento")
                                         : QStringLiteral("uf, valor, obrigacao, receita, vencimento");
        // Builds one values row. origem brings its own quotes and comma, or is empty for ST. For
        // DIFAL with the revenue code missing, SC becomes ('SC', 'D', 25, 905, '   ',
        // '2019-03-09'). A missing obligation is written as 0 and a missing date as null, so the
        // closing has to recognise three different forms of empty.
        const auto linha = [&](const char* uf, int valor, const char* vazia) {
            const QString f = QString::fromLatin1(vazia ? vazia : "");
            return QStringLiteral("('%1', %2%3, %4, %5, %6)")
                .arg(QLatin1String(uf), origem)
                .arg(valor)
                .arg(f == QLatin1String("obrigacao") ? QStringLiteral("0") : QStringLiteral("905"),
                     f == QLatin1String("receita") ? QStringLiteral("'   '") : QStringLiteral("'100-9'"),
                     f == QLatin1String("vencimento") ? QStringLiteral("null") : QStringLiteral("'2019-03-09'"));
        };
        // RS has the value 0 and no payment data at all, which must be accepted: the data is
        // required only where there is tax to pay.
        exec(QStringLiteral("insert into public.%1 (%2) values %3, %4, ('RS', %5 0, null, null, null)")
                 .arg(QLatin1String(c.tabela), colunas, linha("PR", 40, nullptr), linha("SC", 25, c.falta), origem));
        altera(30, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
            ASSERT_TRUE(clica(j.btnApurar));
            // The header's own payment data is complete in every case, so a refusal can only be
            // due to one of the states.
            campo("ID_TABELA_OBRIGACAO_ICMS").SetInteger(905);
            campo("CODIGO_RECEITA_EFD").SetString(QStringLiteral("100-2"));
            campo("DATA_VENCIMENTO_RECOLHER").SetDate(QDate(2019, 4, 10));
            EXPECT_EQ(clica(j.btnReabrir), c.erro == nullptr);
            // Checked after refusals as well as after the successful closing: stopping at SC must
            // not leave the grids bound to these queries frozen.
            for (sql::Query* q : {&j.Q_ResumoIcmsST, &j.Q_ResumoDIFAL, &j.Q_ResumoFCP})
                EXPECT_FALSE(q->ControlsDisabled());
        });
        if (c.erro)
            EXPECT_EQ(erros, QStringList{texto(c.erro)});
        else
            EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    }
    // The closing wrote each state's totals as the summary showed them (the stand-in wrote only
    // the debit).
    EXPECT_EQ(valor(QStringLiteral("select string_agg(uf || ' ' || total_debito || ' ' || imposto_recolher, ', ' order by uf) "
                                   "from torva_fis.apuracao_icms_st where id_apuracao_icms = 30")),
              QStringLiteral("PR 40.00 40.00, RS 0.00 0.00, SC 25.00 25.00"));
}

TEST_F(Geracao, ClosingFreezesTheSummaryAndStampsThePartialsTogether)
{
    // Assessment 34 is a partial one, of type 'P', whose dates lie within February 2019, and it is
    // linked to 30 as its principal. It gets an IPI row of its own so that closing 30 has four
    // rows to stamp: header and IPI for both assessments.
    exec(QStringLiteral(R"(
        insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final,
            atividade_preponderante, crc_contador)
        values (34, 123, 'P', '2019-02-10', '2019-02-20', 2, 'RS-1');
        insert into torva_fis.relacionamento_apuracao_icms (id_apuracao_icms_parcial, id_apuracao_icms_principal)
        values (34, 30);
        insert into torva_fis.apuracao_ipi (id_apuracao_ipi, codigo_empresa) values (34, 123);
        insert into torva_fis.tabela_obrigacao_icms (id_tabela_obrigacao_icms, codigo_obrigacao, descricao)
        values (905, '000', 'ICMS A RECOLHER') on conflict do nothing;
    )"));
    // A failure in the last write of the closing (the partial's IPI row) leaves nothing closed.
    exec(QStringLiteral("create or replace function public.teste_falha_ipi() returns trigger language plpgsql as $$ "
                        "begin if exists (select 1 from public.teste_falha where nome = 'ipi parcial') then "
                        "raise exception 'Falha simulada no IPI da parcial'; end if; return new; end $$; "
                        "create trigger teste_falha_ipi before update on torva_fis.apuracao_ipi for each row "
                        "when (new.id_apuracao_ipi = 34) execute function public.teste_falha_ipi(); "
                        "insert into public.teste_falha values ('ipi parcial')"));
    // Gives id, closing user of the header and closing user of the IPI row for both assessments,
    // with "-" for null. The left join keeps an assessment in the list even before it has an IPI
    // row, as 30 has none until it is generated.
    const auto estado = [] {
        return valor(QStringLiteral("select string_agg(a.id_apuracao_icms || ':' || coalesce(a.usuario_fechamento, '-') || ':' "
                                    "|| coalesce(i.usuario_fechamento, '-'), ' ' order by a.id_apuracao_icms) "
                                    "from torva_fis.apuracao_icms a left join torva_fis.apuracao_ipi i "
                                    "on i.id_apuracao_ipi = a.id_apuracao_icms where a.id_apuracao_icms in (30, 34)"));
    };
    abre(123);
    const QString eu = valor(QStringLiteral("select upper(current_user)"));
    altera(30, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        ASSERT_TRUE(clica(j.btnApurar));
        campo("ID_TABELA_OBRIGACAO_ICMS").SetInteger(905);
        campo("CODIGO_RECEITA_EFD").SetString(QStringLiteral("100-2"));
        campo("DATA_VENCIMENTO_RECOLHER").SetDate(QDate(2019, 4, 10));
        // The payment data is complete, so the closing passes its checks and fails only in the
        // trigger on the IPI row of 34, after other rows were already stamped.
        EXPECT_FALSE(clica(j.btnReabrir));
        ASSERT_EQ(erros.size(), 1);
        EXPECT_TRUE(erros[0].contains(QStringLiteral("Falha simulada no IPI da parcial")));
        EXPECT_EQ(estado(), QStringLiteral("30:-:- 34:-:-"));
        // The window has to follow the rollback: no closing date, still in Edit and the button
        // still offering "Fechar". Otherwise the next click would try to reopen a period that was
        // never closed.
        EXPECT_TRUE(campo("DATA_FECHAMENTO").IsNull());
        EXPECT_EQ(w->MainTable.State(), sql::DataSetState::Edit);
        EXPECT_EQ(j.btnReabrir->Caption(), QStringLiteral("Fechar"));

        exec(QStringLiteral("delete from public.teste_falha"));
        erros.clear();
        ASSERT_TRUE(clica(j.btnReabrir));
        // QString::arg replaces every occurrence of %1, so a single argument fills all four places
        // with the current user.
        EXPECT_EQ(estado(), QStringLiteral("30:%1:%1 34:%1:%1").arg(eu));
        // The eleven values frozen from the summary.
        static const char* const pares[][2] = {
            {"SALDO_CREDOR_PERIODO_ANTERIOR", "SALDO_CREDOR_ICMS"}, {"SALDO_CREDOR_TRANSPORTAR", "SALDOCR_TRANS_SEGUINTE_ICMS"},
            {"TOTAL_DEBITO", "TOTAL_DEBITO_IMPOSTO_ICMS"},         {"TOTAL_CREDITO", "TOTAL_CREDITO_IMPOSTO_ICMS"},
            {"SALDO_DEVEDOR", "SALDO_DEVEDOR_ICMS"},               {"IMPOSTO_RECOLHER", "IMPOSTO_RECOLHER_ICMS"},
            {"DEDUCAO", "DEDUCAO_ICMS"},                           {"ESTORNO_CREDITO", "ESTORNOS_CREDITO_ICMS"},
            {"ESTORNO_DEBITO", "ESTORNOS_DEBITO_ICMS"},            {"VALOR_SAIDA", "VALOR_IMPOSTO_ICMS_DEBITO"},
            {"VALOR_ENTRADA", "VALOR_IMPOSTO_ICMS_CREDITO"},
        };
        for (const auto& p : pares)
            EXPECT_EQ(valor(QStringLiteral("select %1::text from torva_fis.apuracao_icms where id_apuracao_icms = 30")
                                .arg(QLatin1String(p[0])))
                          .toDouble(),
                      j.QryResumo.FieldByName(QLatin1String(p[1])).AsFloat())
                << p[0];
        // An absolute value beside the pairwise comparison: pairs that were all zero would match
        // each other too, while 123,45 proves that real figures were frozen.
        EXPECT_EQ(valor(QStringLiteral("select imposto_recolher from torva_fis.apuracao_icms where id_apuracao_icms = 30")),
                  QStringLiteral("123,45"));
        // Every stamp is the same; the IPI row carries the generation's date.
        EXPECT_EQ(valor(QStringLiteral(
                      "select count(distinct a.data_fechamento) = 1 and count(distinct i.data_fechamento) = 1 and "
                      "min(a.data_fechamento) = min(i.data_fechamento) and "
                      "min(a.data_fechamento) <= localtimestamp(0) and min(a.data_fechamento) > localtimestamp(0) - interval '1 minute' "
                      "from torva_fis.apuracao_icms a join torva_fis.apuracao_ipi i on i.id_apuracao_ipi = a.id_apuracao_icms "
                      "where a.id_apuracao_icms in (30, 34)")),
                  QStringLiteral("True"));
        // The header keeps date and time of the generation and is cut to the date here to match
        // the IPI row. The IPI row must carry that day, not the moment of closing.
        EXPECT_EQ(valor(QStringLiteral("select i.data_apuracao = a.data_apuracao::date from torva_fis.apuracao_icms a "
                                       "join torva_fis.apuracao_ipi i on i.id_apuracao_ipi = a.id_apuracao_icms "
                                       "where a.id_apuracao_icms = 30")),
                  QStringLiteral("True"));

        // Closed: generation, the start date and block K are locked.
        EXPECT_EQ(j.btnReabrir->Caption(), QStringLiteral("Reabrir"));
        EXPECT_FALSE(j.btnApurar->isEnabled());
        EXPECT_TRUE(j.dtpDataInicial->isReadOnly());
        EXPECT_FALSE(j.gbBlocoK->isEnabled());
        EXPECT_FALSE(j.chkRegistro1400->isEnabled());
        j.PageControl1->SetActivePage(j.TabSheet4);
        ativa(j);
        grava(j, "apuracao-detalhe-fechada");

        // Reopening is the reverse of closing and must clear the same four stamps, those of the
        // partial assessment included.
        ASSERT_TRUE(clica(j.btnReabrir));
        EXPECT_EQ(estado(), QStringLiteral("30:-:- 34:-:-"));
        EXPECT_EQ(j.btnReabrir->Caption(), QStringLiteral("Fechar"));
        EXPECT_TRUE(j.btnApurar->isEnabled());
        EXPECT_FALSE(j.dtpDataInicial->isReadOnly());
        EXPECT_TRUE(j.chkRegistro1400->isEnabled());
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    // Leaving without saving keeps the assessment open.
    EXPECT_EQ(estado(), QStringLiteral("30:-:- 34:-:-"));
    // The trigger is a database object and does not disappear with the window, so it is removed
    // explicitly.
    exec(QStringLiteral("drop trigger teste_falha_ipi on torva_fis.apuracao_ipi"));
}

// ---- reopening ----

TEST_F(Geracao, Reopening)
{
    struct Caso {
        const char* nome;
        int id;
        const char* preparo;
        const char* erro;
    };
    // Assessment 32 belongs to 2011, before the first year that may be reopened, and 33 to 2012,
    // the first that may. The second case closes 31, a period of March 2019, which lies after 33
    // and blocks it. The successful case is last because its reopening is stored and 33 would then
    // no longer offer "Reabrir".
    const Caso casos[] = {
        {"2011", 32, "", "Operação não permitida! Só é possível reabrir a apuração apartir do ano de 2012."},
        {"2012 with a later month closed", 33,
         "update torva_fis.apuracao_icms set usuario_fechamento = 'X', data_fechamento = '2019-04-01' where id_apuracao_icms = 31",
         "Operação não permitida! Existem períodos de apuração posterior ao atual já fechados."},
        {"2012", 33, "", nullptr},
    };
    abre(123);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        erros.clear();
        // Opens 31 before each case and then applies the case's own statement. Without the reset,
        // 31 would still be closed from the second case and the third would be refused.
        exec(QStringLiteral("update torva_fis.apuracao_icms set usuario_fechamento = null, data_fechamento = null "
                            "where id_apuracao_icms = 31; %1")
                 .arg(QString::fromUtf8(c.preparo)));
        altera(c.id, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
            ASSERT_EQ(j.btnReabrir->Caption(), QStringLiteral("Reabrir"));
            EXPECT_FALSE(j.btnApurar->isEnabled());
            EXPECT_EQ(clica(j.btnReabrir), c.erro == nullptr);
            EXPECT_EQ(j.btnReabrir->Caption(), c.erro ? QStringLiteral("Reabrir") : QStringLiteral("Fechar"));
        });
        if (c.erro)
            EXPECT_EQ(erros, QStringList{texto(c.erro)});
        else
            EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
        // Saved at once: leaving the window without saving keeps it reopened.
        EXPECT_EQ(valor(QStringLiteral("select usuario_fechamento is null and data_fechamento is null "
                                       "from torva_fis.apuracao_icms where id_apuracao_icms = %1")
                            .arg(c.id)),
                  c.erro ? QStringLiteral("False") : QStringLiteral("True"));
    }
}

// One action per click the user sees: the second click of a double click does nothing, and clicks
// that reach "Fechar"/"Reabrir" while its action runs find it disabled; after the action the button
// is as it was.
TEST_F(Geracao, AClickWhileTheActionRunsOrADoubleClickActsOnce)
{
    exec(QStringLiteral("insert into torva_fis.tabela_obrigacao_icms (id_tabela_obrigacao_icms, codigo_obrigacao, descricao) "
                        "values (905, '000', 'ICMS A RECOLHER') on conflict do nothing"));
    abre(123);
    const auto fechada = [] {
        return valor(QStringLiteral("select data_fechamento is not null from torva_fis.apuracao_icms where id_apuracao_icms = 30"));
    };
    altera(30, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        // Generation and full payment data come first so that the closing meets no refusal;
        // otherwise the caption would stay "Fechar" and say nothing about the number of clicks.
        ASSERT_TRUE(clica(j.btnApurar));
        campo("ID_TABELA_OBRIGACAO_ICMS").SetInteger(905);
        campo("CODIGO_RECEITA_EFD").SetString(QStringLiteral("100-2"));
        campo("DATA_VENCIMENTO_RECOLHER").SetDate(QDate(2019, 4, 10));
        j.PageControl1->SetActivePage(j.TabSheet4);
        ativa(j);
        ui::SpeedButton* b = j.btnReabrir;
        const QPointF meio = QRectF(b->rect()).center();
        // Events are posted, not sent, so they wait in the queue and several can be pending before
        // the first is handled. Qt takes ownership of a posted event and deletes it, hence the
        // plain new. The button state is the one after the event: left held on a press, none on a
        // release.
        const auto envia = [&](QEvent::Type tipo, Qt::MouseButtons botoes) {
            QCoreApplication::postEvent(b, new QMouseEvent(tipo, meio, b->mapToGlobal(meio), Qt::LeftButton, botoes,
                                                           Qt::NoModifier));
        };
        const auto clique = [&] {
            envia(QEvent::MouseButtonPress, Qt::LeftButton);
            envia(QEvent::MouseButtonRelease, Qt::NoButton);
        };
        ASSERT_EQ(b->Caption(), QStringLiteral("Fechar"));
        // Two clicks queued: the second arrives while the closing runs.
        clique();
        clique();
        // Delivers both clicks. Since the button toggles, a second click that took effect would
        // reopen the period: the caption would be back to "Fechar" and the stored closing date
        // gone.
        QCoreApplication::processEvents();
        EXPECT_EQ(b->Caption(), QStringLiteral("Reabrir"));
        EXPECT_EQ(fechada(), QStringLiteral("True"));
        // The button is disabled only while the action runs; left disabled, it would make the
        // plain click at the end useless.
        EXPECT_TRUE(b->isEnabled());
        // A double click after the action: its second click is none.
        envia(QEvent::MouseButtonDblClick, Qt::LeftButton);
        envia(QEvent::MouseButtonRelease, Qt::NoButton);
        // If the second half of a double click counted as a click, the closed period would be
        // reopened here without the user having asked for it.
        QCoreApplication::processEvents();
        EXPECT_EQ(b->Caption(), QStringLiteral("Reabrir"));
        EXPECT_EQ(fechada(), QStringLiteral("True"));
        // A plain click still reopens.
        clique();
        // Shows that the protection does not outlast the action or the double click: an ordinary
        // press and release acts again, and the reopening is stored at once.
        QCoreApplication::processEvents();
        EXPECT_EQ(b->Caption(), QStringLiteral("Fechar"));
        EXPECT_EQ(fechada(), QStringLiteral("False"));
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}
