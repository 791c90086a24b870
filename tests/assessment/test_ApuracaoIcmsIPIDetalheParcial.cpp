// The tab "Apuração Parcial" and the partial assessment window against the recording stand-ins
// of the assessment procedures.
#include "ParcialTeste.h"

#include "U_ApuracaoICMSCadHistorico.h"
#include "U_Apuracao_icms_ipi.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// The accented literals are UTF-8 bytes, so they are converted explicitly before being compared
// with the window's Unicode texts.
QString texto(const char* s) { return QString::fromUtf8(s); }

// The four texts are compared whole with what the window shows, so a change of a single accent or
// punctuation mark in a message fails the row checks.
const char* const ForaDoPeriodo =
    "Não é permitido informar um período que não esteja dentro do período da Apuração Principal! Por favor, verifique!";
const char* const IgualPrincipal =
    "Não é permitido informar um período parcial que seja igual ao da Apuração Principal! Por favor, verifique!";
const char* const Invalido = "Período Inválido! Data Inicial maior que a Data Final! Por favor, verifique!";
const char* const JaExiste = "Já existe Apuração Parcial para o Período Informado! Por favor, verifique!";

}  // namespace

// Adds nothing to ParcialTeste; it only gives the tests below their suite name.
class Parcial : public ParcialTeste {};

// ---- the row checks ----

TEST_F(Parcial, RowChecksRefuseInOrderAndLeaveTheRowInEdit)
{
    // One attempt to save a new partial: the two dates go into the row and the outcome is either
    // one exact error message or, with a null mensagem, a silent save that closes the window.
    struct Caso {
        const char* nome;
        QDate inicio, fim;
        const char* preparo;  // SQL run before the case
        const char* mensagem;  // nullptr: saved
    };
    // The order of the cases matters, because they share one database. Partial 44 already covers
    // 01 to 15 March, so 15 to 31 collides on the single day 15: both ends count. Row 43 covers
    // only 31 March and hangs on principal 42, yet it still blocks principal 40. The last case
    // deletes 43 and then saves 16 to 31; placed earlier, that saved row would change what the
    // overlap cases meet.
    const Caso casos[] = {
        // Range first: also an end after the principal's before the order of the dates.
        {"ends after", QDate(2024, 3, 20), QDate(2024, 4, 5), nullptr, ForaDoPeriodo},
        {"starts before", QDate(2024, 2, 25), QDate(2024, 3, 10), nullptr, ForaDoPeriodo},
        {"reversed and outside", QDate(2024, 4, 2), QDate(2024, 3, 20), nullptr, ForaDoPeriodo},
        {"the principal's period", QDate(2024, 3, 1), QDate(2024, 3, 31), nullptr, IgualPrincipal},
        {"start after end", QDate(2024, 3, 20), QDate(2024, 3, 18), nullptr, Invalido},
        {"meets the first fortnight", QDate(2024, 3, 15), QDate(2024, 3, 31), nullptr, JaExiste},
        {"inside the first fortnight", QDate(2024, 3, 5), QDate(2024, 3, 6), nullptr, JaExiste},
        {"meets a partial of another principal", QDate(2024, 3, 16), QDate(2024, 3, 31),
         "insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final) "
         "values (43, 123, 'P', '2024-03-31', '2024-03-31'); insert into torva_fis.relacionamento_apuracao_icms "
         "(id_apuracao_icms_parcial, id_apuracao_icms_principal) values (43, 42)",
         JaExiste},
        {"the second fortnight", QDate(2024, 3, 16), QDate(2024, 3, 31), "delete from torva_fis.apuracao_icms where id_apuracao_icms = 43",
         nullptr},
    };
    abre(123);
    altera(40, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            // The SQL runs before the partial window opens, so the checks on saving already find
            // the changed rows.
            if (c.preparo)
                exec(texto(c.preparo));
            naParcial(j.B_IncluiApuracaoParcial, [&](TF_ApuracaoIcmsIPIDetalheApuracaoParcial& jp) {
                // The dates are written to the row's fields, not typed into the date pickers, so
                // the checks run on what the dataset holds.
                linha("DATA_INICIAL").SetDate(c.inicio);
                linha("DATA_FINAL").SetDate(c.fim);
                // Drops earlier messages, so the list compared below holds only what this click on
                // save produced.
                script.Clear();
                ui::Run([&] { jp.B_Grava->Click(); });
                if (c.mensagem) {
                    // A failed ASSERT leaves only this innermost lambda, so the loop still goes on
                    // to the next case. It also keeps Last() from being read when the expected
                    // message is not there.
                    ASSERT_EQ(script.Messages(), QStringList{texto(c.mensagem)});
                    EXPECT_EQ(script.Last().type, ui::MsgType::Error);
                    EXPECT_TRUE(jp.isVisible());
                    // A refused row must stay in Insert state: the user can correct the dates and
                    // save again without losing what was entered.
                    EXPECT_EQ(j.Q_ApuracaoParcial.State(), sql::DataSetState::Insert);
                } else {
                    EXPECT_TRUE(script.Messages().isEmpty()) << script.Messages().join(QLatin1Char('\n')).toStdString();
                    EXPECT_FALSE(jp.isVisible());
                }
            });
        }
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    // Every opening numbers its new row; only the saved one is left.
    EXPECT_TRUE(parciais(40).contains(QRegularExpression(QStringLiteral("^44:01-15 1\\d{3}:16-31$")))) << parciais(40).toStdString();
    // New rows are numbered from 1000 and the prepared ones lie below that, so this counts only
    // what the window itself wrote: the eight refused cases must add nothing.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from torva_fis.apuracao_icms where id_apuracao_icms >= 1000")),
              QStringLiteral("1"));
}

TEST_F(Parcial, ANewPartialTakesThePrincipalsPeriodAndDefaults)
{
    abre(123);
    altera(40, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        naParcial(j.B_IncluiApuracaoParcial, [&](TF_ApuracaoIcmsIPIDetalheApuracaoParcial& jp) {
            EXPECT_EQ(jp.windowTitle(), texto("Apuração ICMS e IPI Detalhe - Apuração Parcial"));
            EXPECT_EQ(j.Q_ApuracaoParcial.State(), sql::DataSetState::Insert);
            // The row has its number as soon as the window opens, before anything is saved; 1000
            // is the first one handed out.
            EXPECT_EQ(linha("ID_APURACAO_ICMS").AsInteger(), 1000);
            EXPECT_EQ(linha("ID_APURACAO_ICMS_PRINCIPAL").AsInteger(), 40);
            EXPECT_EQ(linha("DATA_INICIAL").AsDate(), QDate(2024, 3, 1));
            EXPECT_EQ(linha("DATA_FINAL").AsDate(), QDate(2024, 3, 31));
            // The picker is checked beside the field to show that the prefilled date also reaches
            // the screen.
            EXPECT_EQ(jp.dtpDataInicial->Date(), QDate(2024, 3, 1));
            EXPECT_EQ(linha("TIPO").AsString(), QStringLiteral("P"));
            EXPECT_EQ(linha("CODIGO_EMPRESA").AsInteger(), 123);
            EXPECT_EQ(linha("NOME_CONTADOR").AsString(), texto("JOÃO CONTADOR"));
            EXPECT_EQ(linha("CRC_CONTADOR").AsString(), QStringLiteral("RS-1"));
            for (const char* c : {"GERA_BLOCO_K", "GERA_BLOCO_1400", "UTILIZA_DATA_AVERBACAO_1100"})
                EXPECT_EQ(linha(c).AsInteger(), 1) << c;
            EXPECT_EQ(linha("ATIVIDADE_PREPONDERANTE").AsInteger(), 2);
            for (const char* c : {"TOTAL_DEBITO", "IMPOSTO_RECOLHER", "SALDO_CREDOR_TRANSPORTAR", "TIPO_ESCRITURACAO"})
                EXPECT_EQ(linha(c).AsFloat(), 0.0) << c;
            // A new partial shows a summary of zeros.
            EXPECT_EQ(jp.CaixaResumo(QStringLiteral("TOTAL_DEBITO_IMPOSTO_ICMS"))->text(), QStringLiteral("0,00"));
            script.Clear();
            // Saving without touching the dates must be refused: the prefilled period, 01 to 31
            // March, is exactly the principal's. The defaults alone therefore never make a valid
            // partial.
            ui::Run([&] { jp.B_Grava->Click(); });
            EXPECT_EQ(script.Messages(), QStringList{texto(IgualPrincipal)});
        });
    });
    // Only the partial that was there before remains; the refused row 1000 never reached the
    // table.
    EXPECT_EQ(parciais(40), QStringLiteral("44:01-15"));
}

TEST_F(Parcial, ASavedPartialCopiesItsSummaryAndKeepsOneLink)
{
    abre(123);
    altera(40, [&](TF_ApuracaoIcmsIPIDetalhe&) {
        // Saving twice is the point: the second pass finds the link to the principal already there
        // and must not add another, which the count at the end checks.
        for (int vez = 0; vez < 2; ++vez) {
            modifica44([&](TF_ApuracaoIcmsIPIDetalheApuracaoParcial& jp) {
                EXPECT_EQ(jp.CaixaResumo(QStringLiteral("OUTROS_DEBITOS_ICMS"))->text(), QStringLiteral("100,00"));
                ui::Run([&] { jp.B_Grava->Click(); });
                EXPECT_FALSE(jp.isVisible());
            });
        }
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    // The eleven totals: 100,00 of other debits, no credit.
    EXPECT_EQ(valor(QStringLiteral(
                  "select concat_ws(' ', total_debito, total_credito, saldo_devedor, imposto_recolher, deducao, "
                  "saldo_credor_periodo_anterior, saldo_credor_transportar, estorno_credito, estorno_debito, valor_saida, "
                  "valor_entrada, ano, mes) from torva_fis.apuracao_icms where id_apuracao_icms = 44")),
              QStringLiteral("100.00 0.00 100.00 100.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 2024 3"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from torva_fis.relacionamento_apuracao_icms where id_apuracao_icms_parcial = 44")),
              QStringLiteral("1"));
}

TEST_F(Parcial, AFailingLinkLeavesNoPartialRow)
{
    // The trigger lets the partial's own row be written and raises only when the link to the
    // principal is inserted. That is the moment at which a row without a link could be left
    // behind.
    exec(QStringLiteral("create or replace function public.teste_sem_ligacao() returns trigger language plpgsql as $$ "
                        "begin raise exception 'ligação recusada'; end $$; "
                        "create trigger teste_sem_ligacao before insert on torva_fis.relacionamento_apuracao_icms "
                        "for each row execute function public.teste_sem_ligacao()"));
    abre(123);
    altera(40, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        naParcial(j.B_IncluiApuracaoParcial, [&](TF_ApuracaoIcmsIPIDetalheApuracaoParcial& jp) {
            linha("DATA_INICIAL").SetDate(QDate(2024, 3, 16));
            linha("DATA_FINAL").SetDate(QDate(2024, 3, 31));
            // ui::Run returns false when the action ends in an error, and the error's text is then
            // found in erros.
            EXPECT_FALSE(ui::Run([&] { jp.B_GravaClick(); }));
            ASSERT_EQ(erros.size(), 1);
            EXPECT_TRUE(erros[0].contains(texto("ligação recusada"))) << erros[0].toStdString();
            EXPECT_TRUE(jp.isVisible());
            // The failed save must have rolled back by now. PostgreSQL refuses further statements
            // in a failed transaction until it is rolled back, so one left open would also break
            // the next attempt from this window.
            EXPECT_FALSE(link->InTransaction());
        });
    });
    // While the trigger exists, no link can be inserted at all, so it must go before anything else
    // uses the table. A failed ASSERT above leaves only its lambda, so this line is still reached.
    // The function stays, which "create or replace" allows for.
    exec(QStringLiteral("drop trigger teste_sem_ligacao on torva_fis.relacionamento_apuracao_icms"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from torva_fis.apuracao_icms where id_apuracao_icms >= 1000")),
              QStringLiteral("0"));
}

// ---- the grid and its buttons ----

TEST_F(Parcial, TheGridShowsThePartialsWithTheirSums)
{
    // The rows are written before the windows open, so the grid loads them. The amounts give sums
    // with a thousands separator and with cents: 100 + 1234.5, 200.25 + 1000 and 5 + 10.
    exec(QStringLiteral(R"(
        insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final, ano, mes,
            valor_saida, total_debito, imposto_recolher, uf)
        values (46, 123, 'P', '2024-03-16', '2024-03-31', 2024, 3, 1234.5, 1000, 10, 'RS');
        update torva_fis.apuracao_icms set valor_saida = 100, total_debito = 200.25, imposto_recolher = 5 where id_apuracao_icms = 44;
        insert into torva_fis.relacionamento_apuracao_icms (id_apuracao_icms_parcial, id_apuracao_icms_principal) values (46, 40);
    )"));
    abre(123);
    altera(40, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        j.PageControl1->SetActivePage(j.TabApuracaoParcial);
        ui::DBGrid& g = *j.cxGridApuracaoParcial;
        QStringList titulos;
        for (int i = 0; i < g.ColumnCount(); ++i)
            titulos << g.Columns(i).Caption();
        // The captions are compared in order, which also fixes the column numbers used below: 4 is
        // Valor Saída, 5 Total Débito, 10 Imposto Recolher. The twelfth column, 11, has no caption
        // and shows the state.
        EXPECT_EQ(titulos, (QStringList{texto("Código"), QStringLiteral("Tipo"), QStringLiteral("Data Inicial"),
                                        QStringLiteral("Data Final"), texto("Valor Saída"), texto("Total Débito"),
                                        QStringLiteral("Valor Entrada"), texto("Total Crédito"), QStringLiteral("Saldo Devedor"),
                                        texto("Dedução"), QStringLiteral("Imposto Recolher"), QString()}));
        // Stops here if a row is missing, because the cell checks below read rows 0 and 1.
        ASSERT_EQ(j.Q_ApuracaoParcial.RecordCount(), 2);
        EXPECT_EQ(g.CellText(0, 0), QStringLiteral("44"));
        // The leading space belongs to the text shown.
        EXPECT_EQ(g.CellText(0, 11), QStringLiteral(" <Todos>"));
        EXPECT_EQ(g.CellText(1, 11), QStringLiteral("RS"));
        // The footers use the Brazilian format, a dot for thousands and a comma for decimals: 100
        // + 1234.5 gives 1.334,50.
        EXPECT_EQ(g.FooterText(4), QStringLiteral("1.334,50"));
        EXPECT_EQ(g.FooterText(5), QStringLiteral("1.200,25"));
        EXPECT_EQ(g.FooterText(10), QStringLiteral("15,00"));
        EXPECT_TRUE(g.FooterText(0).isEmpty());
        // GRAB_DIR must be a string literal, since the file name is joined to it at compile time.
        // An empty one means that no picture is saved.
        if (GRAB_DIR[0]) {
            j.resize(1100, 500);
            j.grab().save(QStringLiteral(GRAB_DIR "/apuracao-parcial-aba.png"));
        }
    });
}

TEST_F(Parcial, TheGridKeysAddChangeAndDeleteAndTheSummaryFollows)
{
    abre(123);
    altera(40, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        j.PageControl1->SetActivePage(j.TabApuracaoParcial);
        // The partial's debit of 100,00 counts in the principal's summary.
        EXPECT_EQ(j.CaixaResumo(QStringLiteral("OUTROS_DEBITOS_ICMS"))->text(), QStringLiteral("100,00"));
        // Qt reports a focus widget only while one of the application's windows is active, so the
        // window is activated before the grid takes the focus. Without the focus the keys below
        // would not reach the grid.
        ativa(j);
        j.cxGridApuracaoParcial->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), j.cxGridApuracaoParcial);

        bool aberta = false;
        // The handler is set before the key is sent, because the modal window opens and closes
        // within that key press. The flag aberta proves that it ran; otherwise the checks inside
        // it would be skipped without a failure.
        script.OnModal([&](ui::Form&) {
            aberta = true;
            EXPECT_EQ(j.Q_ApuracaoParcial.State(), sql::DataSetState::Insert);
            linha("DATA_INICIAL").SetDate(QDate(2024, 3, 16));
            linha("DATA_FINAL").SetDate(QDate(2024, 3, 31));
            ui::Run([&] { p().B_Grava->Click(); });
        });
        tecla(j, Qt::Key_Insert);
        EXPECT_TRUE(aberta);
        EXPECT_EQ(parciais(40), QStringLiteral("44:01-15 1000:16-31"));

        // Enter changes the current one; an item added meanwhile shows in the summary after it.
        ASSERT_TRUE(j.Q_ApuracaoParcial.Locate(QStringLiteral("ID_APURACAO_ICMS"), 1000));
        // The item goes straight into the database, behind the open window's back, so the summary
        // can show it only by reading the data again.
        exec(QStringLiteral("insert into torva_fis.apuracao_icms_item (id_apuracao_icms, id_historico_icms, valor, origem) "
                            "values (1000, 14, 50, 'M')"));
        aberta = false;
        script.OnModal([&](ui::Form&) {
            aberta = true;
            EXPECT_EQ(linha("ID_APURACAO_ICMS").AsInteger(), 1000);
            // The window is left without saving, and the summary must be refreshed even so.
            p().B_Sair->Click();
        });
        ativa(j);
        j.cxGridApuracaoParcial->setFocus();
        tecla(j, Qt::Key_Return);
        EXPECT_TRUE(aberta);
        // 100,00 from partial 44 plus the 50 just added to partial 1000.
        EXPECT_EQ(j.CaixaResumo(QStringLiteral("OUTROS_DEBITOS_ICMS"))->text(), QStringLiteral("150,00"));

        // Ctrl+Del deletes the current one after asking.
        ASSERT_TRUE(j.Q_ApuracaoParcial.Locate(QStringLiteral("ID_APURACAO_ICMS"), 44));
        script.Clear();
        // The answer is given beforehand, since the question is asked while the key press is still
        // being handled.
        script.Answer(ui::mrYes);
        ativa(j);
        j.cxGridApuracaoParcial->setFocus();
        tecla(j, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(script.Messages(), QStringList{QStringLiteral("Deseja excluir registro?")});
        EXPECT_EQ(parciais(40), QStringLiteral("1000:16-31"));
        // 150,00 less the 100,00 of the deleted partial 44 leaves the 50,00 of partial 1000.
        EXPECT_EQ(j.CaixaResumo(QStringLiteral("OUTROS_DEBITOS_ICMS"))->text(), QStringLiteral("50,00"));
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Parcial, ThePartialButtonsFollowThePrincipalsOpenState)
{
    abre(123);
    // Of the two principals, 40 must offer the partial commands and 45 must not. Buttons and
    // actions are both checked, because disabling one does not disable the other.
    for (const int id : {40, 45}) {
        SCOPED_TRACE(id);
        altera(id, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
            const bool aberta = id == 40;
            for (QWidget* b : std::initializer_list<QWidget*>{j.B_IncluiApuracaoParcial, j.B_ModificaApuracaoParcial,
                                                             j.B_ExcluiApuracaoParcial})
                EXPECT_EQ(b->isEnabled(), aberta) << b->objectName().toStdString();
            for (QAction* a : {j.Adiciona1, j.Modifica1, j.Exclui1})
                EXPECT_EQ(a->isEnabled(), aberta) << a->objectName().toStdString();
        });
    }
}

// ---- deleting ----

TEST_F(Parcial, DeletingAPartialLeavesNothingOfItBehind)
{
    // Partial 44 gets rows in each table that hangs on it. Its items have different origins, one
    // of them null, so a delete that filtered by origin would leave some behind. Principal 40 gets
    // an item and payable 8003 of its own, which must survive.
    exec(QStringLiteral(R"(
        insert into torva_fis.historico_ipi (id_historico_ipi, descricao, tipo, estorno) values (70, 'IPI D', 'D', 0)
        on conflict do nothing;
        insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor, origem)
        values (9001, 44, 14, 10, 'I'), (9002, 44, 14, 20, 'F'), (9003, 44, 14, 30, null);
        insert into torva_fis.apuracao_icms_item (id_apuracao_icms, id_historico_icms, valor, origem) values (40, 14, 7, 'M');
        insert into torva_fis.apuracao_ipi (id_apuracao_ipi, codigo_empresa) values (44, 123);
        insert into torva_fis.apuracao_ipi_item (id_apuracao_ipi, id_historico_ipi, valor) values (44, 70, 5);
        insert into torva_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf) values (7001, 44, 'SP');
        insert into torva_fis.apuracao_icms_st_item (id_apuracao_icms_st, id_apuracao_icms, id_historico_icms, valor)
        values (7001, 44, 14, 3);
        insert into torva_fis.apuracao_difal (id_apuracao_difal, id_apuracao_icms, uf, origem) values (7101, 44, 'PR', 'D');
        insert into torva_fis.apuracao_difal_item (id_apuracao_difal, id_historico_icms, valor) values (7101, 14, 4);
        insert into torva_fin.titulo_pagar (sequencial_titulo_pagar, id_apuracao_icms) values (8001, 44), (8002, 44), (8003, 40);
        insert into torva_fin.custo_titulo_pagar (sequencial_titulo_pagar) values (8001), (8002), (8003);
    )"));
    // Joins twelve counts into one text, so a single comparison covers all the tables. The ST and
    // DIFAL items are counted by their parent's number, 7001 and 7101, so they are still found if
    // only the parent was deleted. The payables are counted whole, which also shows losses among
    // the principal's.
    const auto resto = [] {
        return valor(QStringLiteral(
            "select concat_ws(' ', (select count(*) from torva_fis.apuracao_icms where id_apuracao_icms = 44), "
            "(select count(*) from torva_fis.apuracao_icms_item where id_apuracao_icms = 44), "
            "(select count(*) from torva_fis.apuracao_icms_item where id_apuracao_icms = 40), "
            "(select count(*) from torva_fis.apuracao_ipi where id_apuracao_ipi = 44), "
            "(select count(*) from torva_fis.apuracao_ipi_item where id_apuracao_ipi = 44), "
            "(select count(*) from torva_fis.apuracao_icms_st where id_apuracao_icms = 44), "
            "(select count(*) from torva_fis.apuracao_icms_st_item where id_apuracao_icms_st = 7001), "
            "(select count(*) from torva_fis.apuracao_difal where id_apuracao_icms = 44), "
            "(select count(*) from torva_fis.apuracao_difal_item where id_apuracao_difal = 7101), "
            "(select count(*) from torva_fin.titulo_pagar), (select count(*) from torva_fin.custo_titulo_pagar), "
            "(select count(*) from torva_fis.relacionamento_apuracao_icms where id_apuracao_icms_parcial = 44))"));
    };
    const QString antes = resto();
    // The database keeps a copy of each of the partial's items in the principal.
    EXPECT_EQ(antes, QStringLiteral("1 4 5 1 1 1 1 1 1 3 3 1"));
    abre(123);
    altera(40, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        // An error midway leaves everything in place and the row in the grid.
        exec(QStringLiteral("create or replace function public.teste_sem_exclusao() returns trigger language plpgsql as $$ "
                            "begin raise exception 'exclusão recusada'; end $$; "
                            "create trigger teste_sem_exclusao before delete on torva_fis.apuracao_difal "
                            "for each row execute function public.teste_sem_exclusao()"));
        ASSERT_TRUE(j.Q_ApuracaoParcial.Locate(QStringLiteral("ID_APURACAO_ICMS"), 44));
        script.Answer(ui::mrYes);
        EXPECT_FALSE(ui::Run([&] { j.B_ExcluiApuracaoParcial->Click(); }));
        ASSERT_EQ(erros.size(), 1);
        EXPECT_TRUE(erros[0].contains(texto("exclusão recusada"))) << erros[0].toStdString();
        EXPECT_EQ(resto(), antes);
        EXPECT_EQ(j.Q_ApuracaoParcial.RecordCount(), 1);
        // The row must not stay marked as deleted in the dataset, or a later save could still send
        // the delete.
        EXPECT_FALSE(j.Q_ApuracaoParcial.UpdatesPending());
        // Dropped here because the confirmed deletion further down has to pass through the same
        // table.
        exec(QStringLiteral("drop trigger teste_sem_exclusao on torva_fis.apuracao_difal"));

        // Answered No: nothing goes.
        erros.clear();
        script.Answer(ui::mrNo);
        j.B_ExcluiApuracaoParcial->Click();
        EXPECT_EQ(resto(), antes);

        script.Answer(ui::mrYes);
        j.B_ExcluiApuracaoParcial->Click();
        EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(j.Q_ApuracaoParcial.RecordCount(), 0);
    });
    // The principal keeps its own item and payable.
    EXPECT_EQ(resto(), QStringLiteral("0 0 1 0 0 0 0 0 0 1 1 0"));

    // A partial without payables goes too.
    exec(QStringLiteral("insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final) "
                        "values (47, 123, 'P', '2024-03-20', '2024-03-25'); "
                        "insert into torva_fis.relacionamento_apuracao_icms (id_apuracao_icms_parcial, id_apuracao_icms_principal) "
                        "values (47, 40)"));
    altera(40, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        script.Answer(ui::mrYes);
        j.B_ExcluiApuracaoParcial->Click();
    });
    EXPECT_EQ(parciais(40), QString());
    // With no payable of its own to delete, the deletion must not reach the principal's 8003.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from torva_fin.titulo_pagar")), QStringLiteral("1"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}
