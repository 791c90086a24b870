// The result of an assessment (QryResumo) and its box on the tab "Fechamento".
//
// One small fixture over the assessment tests' companies: 5 and 7 share CNPJ and registration,
// 123 stands alone. Assessment 2 (company 5, February 2020) has the partial 3; assessment 1
// (January 2020) is closed and carries an ICMS credit of 100, and January's IPI assessment carries 20.
#include "ApuracaoDetalheTeste.h"

#include "U_Apuracao_icms_ipi.h"
#include "U_TextoSQL.h"

#include <QDate>
#include <QPointer>
#include <map>

namespace {

// One set of parameters for QryResumo with the results to check. The map names only the columns
// that matter to the case, so a case can stay short.
struct Caso {
    const char* nome;
    int empresa;
    QDate inicio, fim;
    int apuracao;
    std::map<QString, double> esperado;  // columns of QryResumo; the others are not looked at
};

}  // namespace

// Splits its data by lifetime: invoices and historics are inserted once and only read, while
// assessment items and credits are rebuilt before each test because the windows may change them.
class ResumoTeste : public ApuracaoDetalheTeste {
protected:
    static void SetUpTestSuite()
    {
        // The base runs first, as the invoices below belong to the companies it provides.
        ApuracaoDetalheTeste::SetUpTestSuite();
        // The suite's setup can run more than once in a process, for example when the tests are
        // repeated. The rows have fixed ids, so a second insert would collide with the first.
        static bool preparado = false;
        if (preparado)
            return;
        preparado = true;
        // February for companies 5 and 7: the outputs 9001 and 9002 give ICMS 600 + 400 + 500 =
        // 1500 and IPI 120 + 80 + 50 = 250. The inputs 9005 and 9007 give 300 + 100 = 400 and 40 +
        // 10 = 50. Invoices 9004 and 9006 each have one date on either side of the month's edge
        // and must be left out, so using the wrong date column changes the sums.
        exec(QStringLiteral(R"(
            insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, extra_apuracao) values
              (901, 'OUTRO DÉBITO', 'D', 0, null), (902, 'ESTORNO DE CRÉDITO', 'C', 1, 0),
              (903, 'OUTRO CRÉDITO', 'C', 0, 0), (904, 'ESTORNO DE DÉBITO', 'D', 1, 0),
              (905, 'DEDUÇÃO', 'E', 0, 0), (906, 'DÉBITO EXTRA-APURAÇÃO', 'D', 0, 1),
              (907, 'CRÉDITO EXTRA-APURAÇÃO', 'C', 0, 1);
            insert into torva_fis.historico_ipi (id_historico_ipi, descricao, tipo, estorno) values
              (951, 'OUTRO DÉBITO IPI', 'D', 0), (952, 'ESTORNO DE CRÉDITO IPI', 'C', 1),
              (953, 'OUTRO CRÉDITO IPI', 'C', 0), (954, 'ESTORNO DE DÉBITO IPI', 'D', 1),
              (955, 'DEDUÇÃO IPI', 'E', 0);
            -- Outputs by emission date, inputs by entry date; 123's and those outside the period
            -- do not count for February.
            insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, data_emissao,
                                               data_saida_entrada) values
              (9001, 5, 1, '2020-02-05', '2020-02-05'), (9002, 7, 1, '2020-02-29', '2020-02-29'),
              (9003, 123, 1, '2020-02-10', '2020-02-10'), (9004, 5, 1, '2020-01-31', '2020-02-01'),
              (9005, 5, 0, '2020-01-20', '2020-02-01'), (9006, 7, 0, '2020-01-20', '2020-01-31'),
              (9007, 7, 0, '2020-02-20', '2020-02-29');
            insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, valor_icms, valor_ipi_item) values
              (90011, 9001, 600, 120), (90012, 9001, 400, 80), (90021, 9002, 500, 50), (90031, 9003, 9999, 999),
              (90041, 9004, 7777, 777), (90051, 9005, 300, 40), (90061, 9006, 88, 8), (90071, 9007, 100, 10);
        )"));
    }

    void SetUp() override
    {
        // The base prepares its assessments first; the statements below update assessments 1 and 2
        // and add items to 2 and 3.
        ApuracaoDetalheTeste::SetUp();
        // The deletes come first so that items do not pile up from test to test. Item 9101 is the
        // principal's copy of the partial's item 9100 and points to it; with both counted, the
        // other debits would be 818 and not 18. The large amounts, 1000 of origin F and 700 of
        // origin U, are there to be noticed if a filter lets them in. The copy needs explicit ids,
        // since it has to name the item it came from.
        exec(FechaDeNovo1() + QStringLiteral(R"(
            delete from torva_fis.apuracao_icms_item; delete from torva_fis.apuracao_ipi_item;
            delete from torva_fis.apuracao_ipi;
            update torva_fis.apuracao_icms set saldo_credor_transportar = 100 where id_apuracao_icms = 1;
            update torva_fis.apuracao_icms set saldo_credor_transportar = 75 where id_apuracao_icms = 2;
            insert into torva_fis.apuracao_ipi (id_apuracao_ipi, codigo_empresa, data_inicial, data_final,
                                                saldo_credor_transportar)
            values (1, 5, '2020-01-01', '2020-01-31', 20);
            insert into torva_fis.apuracao_icms_item (id_apuracao_icms, id_historico_icms, valor, origem,
                                                      id_apuracao_icms_item_parcial) values
              (2, 901, 10, 'M', null), (2, 901, 5, null, null), (2, 901, 1000, 'F', null),
              (2, 902, 20, 'M', null), (2, 903, 30, 'M', null), (2, 904, 40, 'M', null),
              (2, 905, 50, 'M', null), (2, 905, 6, null, null), (2, 905, 700, 'U', null),
              (2, 906, 60, 'F', null), (2, 906, 61, 'U', null), (2, 906, 62, 'I', null),
              (2, 907, 70, 'U', null);
            -- the partial's own item and its copy in the principal
            insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor,
                                                      origem, id_apuracao_icms_item_parcial) values
              (9100, 3, 901, 3, 'M', null), (9101, 2, 901, 800, 'M', 9100);
            insert into torva_fis.apuracao_ipi_item (id_apuracao_ipi, id_historico_ipi, valor) values
              (2, 951, 11), (2, 952, 12), (2, 953, 13), (3, 954, 14), (3, 955, 15);
        )"));
    }

    // QryResumo's row for the parameters.
    static std::map<QString, double> resumo(int empresa, const QDate& inicio, const QDate& fim, int apuracao,
                                            QStringList* colunas = nullptr)
    {
        sql::Query q(QStringLiteral("Data_Base"));
        // The statement is fetched by its key from the program's own SQL texts, so the tests run
        // what the window runs and not a copy of it.
        q.SetSQL(TextoSQLApuracao(QStringLiteral("U_ApuracaoIcmsIPIDetalhe/QryResumo")));
        q.ParamByName(QStringLiteral("DATA_INICIAL")).SetDate(inicio);
        q.ParamByName(QStringLiteral("DATA_FINAL")).SetDate(fim);
        q.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetInteger(empresa);
        q.ParamByName(QStringLiteral("ID_APURACAO")).SetInteger(apuracao);
        q.Open();
        // The summary is a single row even for a period without any movement; the empty March case
        // depends on this.
        EXPECT_EQ(q.RecordCount(), 1);
        std::map<QString, double> linha;
        for (int i = 0; i < q.FieldCount(); ++i) {
            // No column may be null. An empty sum has to arrive as 0, or the totals computed from
            // it would become null as well.
            EXPECT_FALSE(q.Fields(i).IsNull()) << q.Fields(i).FieldName().toStdString();
            // The names are put in upper case because PostgreSQL returns unquoted names in lower
            // case, while the expected maps are written in capitals.
            linha[q.Fields(i).FieldName().toUpper()] = q.Fields(i).AsFloat();
            // The map sorts its keys, so the order of the columns in the query is lost there. The
            // optional list keeps it for the test that needs it.
            if (colunas)
                *colunas << q.Fields(i).FieldName().toUpper();
        }
        return linha;
    }
};

TEST_F(ResumoTeste, ColunasNaOrdemDoRegistro)
{
    QStringList colunas;
    // The values returned are ignored here; only the list of names filled through the last
    // argument matters.
    resumo(5, QDate(2020, 2, 1), QDate(2020, 2, 29), 2, &colunas);
    // Comparing whole lists catches a column that was added, dropped or moved, where a lookup by
    // name would notice only a missing one.
    EXPECT_EQ(colunas,
              QStringList({"VALOR_IMPOSTO_ICMS_DEBITO", "VALOR_IMPOSTO_IPI_DEBITO", "OUTROS_DEBITOS_ICMS",
                           "DEBITOS_EXTRA_APURACAO", "OUTROS_DEBITOS_IPI", "ESTORNOS_CREDITO_ICMS", "ESTORNOS_CREDITO_IPI",
                           "TOTAL_DEBITO_IMPOSTO_ICMS", "TOTAL_DEBITO_IMPOSTO_IPI", "VALOR_IMPOSTO_ICMS_CREDITO",
                           "VALOR_IMPOSTO_IPI_CREDITO", "OUTROS_CREDITO_ICMS", "OUTROS_CREDITO_IPI", "ESTORNOS_DEBITO_ICMS",
                           "ESTORNOS_DEBITO_IPI", "SUBTOTAL_ICMS", "SUBTOTAL_IPI", "SALDO_CREDOR_ICMS", "SALDO_CREDOR_IPI",
                           "TOTAL_CREDITO_IMPOSTO_ICMS", "TOTAL_CREDITO_IMPOSTO_IPI", "SALDO_DEVEDOR_ICMS",
                           "SALDOCR_TRANS_SEGUINTE_ICMS", "SALDO_DEVEDOR_IPI", "SALDOCR_TRANS_SEGUINTE_IPI", "DEDUCAO_ICMS",
                           "DEDUCAO_IPI", "IMPOSTO_RECOLHER_ICMS", "IMPOSTO_RECOLHER_IPI", "DEVOLUCAO_ICMS",
                           "DEVOLUCAO_IPI"}));
}

TEST_F(ResumoTeste, Casos)
{
    // Items of their own for the cases that need them: company 123 in January 2021 (deductions
    // above both balances), and May 2021 whose only assessment is a partial starting on the 1st.
    exec(QStringLiteral(R"(
        insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final,
                                             saldo_credor_transportar) values
          (40, 123, 'P', '2021-01-01', '2021-01-31', null), (41, 123, 'P', '2021-05-01', '2021-05-20', 33);
        insert into torva_fis.relacionamento_apuracao_icms (id_apuracao_icms_parcial, id_apuracao_icms_principal)
        values (41, 40);
        insert into torva_fis.apuracao_ipi (id_apuracao_ipi, codigo_empresa, data_inicial, data_final,
                                            saldo_credor_transportar)
        values (41, 123, '2021-05-01', '2021-05-20', 44);
        insert into torva_fis.apuracao_icms_item (id_apuracao_icms, id_historico_icms, valor, origem) values
          (40, 901, 100, 'M'), (40, 905, 500, 'M');
        insert into torva_fis.apuracao_ipi_item (id_apuracao_ipi, id_historico_ipi, valor) values
          (40, 951, 100), (40, 955, 300);
    )"));
    // The February ICMS runs: debits 1500 + 18 + 20 = 1538, credits 400 + 100 + 40 = 540, plus the
    // 100 from January = 640. The balance is 1538 - 640 = 898, and the deductions of 56 leave 842.
    // For IPI, 273 - 97 = 176, less 15, leaves 161. The extra-assessment debits of 191 stay
    // outside the total of debits. In January 2021, 500 of deductions against 100 carry 400, and
    // 300 against 100 carry 200.
    const Caso casos[] = {
        {"fevereiro: notas das empresas 5 e 7, itens da apuração e da parcial, crédito de janeiro", 5,
         QDate(2020, 2, 1), QDate(2020, 2, 29), 2,
         {{"VALOR_IMPOSTO_ICMS_DEBITO", 1500}, {"VALOR_IMPOSTO_IPI_DEBITO", 250},
          // 10 manual, 5 without origin, 3 of the partial; not the FEEF one nor the copy
          {"OUTROS_DEBITOS_ICMS", 18}, {"DEBITOS_EXTRA_APURACAO", 60 + 61 + 70}, {"OUTROS_DEBITOS_IPI", 11},
          {"ESTORNOS_CREDITO_ICMS", 20}, {"ESTORNOS_CREDITO_IPI", 12}, {"TOTAL_DEBITO_IMPOSTO_ICMS", 1538},
          {"TOTAL_DEBITO_IMPOSTO_IPI", 273}, {"VALOR_IMPOSTO_ICMS_CREDITO", 400}, {"VALOR_IMPOSTO_IPI_CREDITO", 50},
          // the extra-assessment credit historic is a credit as well
          {"OUTROS_CREDITO_ICMS", 30 + 70}, {"OUTROS_CREDITO_IPI", 13}, {"ESTORNOS_DEBITO_ICMS", 40},
          {"ESTORNOS_DEBITO_IPI", 14}, {"SUBTOTAL_ICMS", 540}, {"SUBTOTAL_IPI", 77}, {"SALDO_CREDOR_ICMS", 100},
          {"SALDO_CREDOR_IPI", 20}, {"TOTAL_CREDITO_IMPOSTO_ICMS", 640}, {"TOTAL_CREDITO_IMPOSTO_IPI", 97},
          {"SALDO_DEVEDOR_ICMS", 898}, {"SALDO_DEVEDOR_IPI", 176},
          // 50 manual and 6 without origin; not the FUNDERSUL one
          {"DEDUCAO_ICMS", 56}, {"DEDUCAO_IPI", 15}, {"IMPOSTO_RECOLHER_ICMS", 842}, {"IMPOSTO_RECOLHER_IPI", 161},
          {"SALDOCR_TRANS_SEGUINTE_ICMS", 0}, {"SALDOCR_TRANS_SEGUINTE_IPI", 0}, {"DEVOLUCAO_ICMS", 0},
          {"DEVOLUCAO_IPI", 0}}},
        {"a empresa 7 vê as notas da 5 e os mesmos créditos anteriores só para a própria empresa", 7,
         QDate(2020, 2, 1), QDate(2020, 2, 29), 2,
         {{"VALOR_IMPOSTO_ICMS_DEBITO", 1500}, {"VALOR_IMPOSTO_ICMS_CREDITO", 400}, {"SALDO_CREDOR_ICMS", 0},
          {"SALDO_CREDOR_IPI", 0}}},
        {"a empresa 123 não vê as notas das outras", 123, QDate(2020, 2, 1), QDate(2020, 2, 29), 0,
         {{"VALOR_IMPOSTO_ICMS_DEBITO", 9999}, {"VALOR_IMPOSTO_IPI_DEBITO", 999}, {"VALOR_IMPOSTO_ICMS_CREDITO", 0}}},
        {"março vazio: tudo 0, o crédito de fevereiro trazido e transportado inteiro", 5, QDate(2020, 3, 1),
         QDate(2020, 3, 31), 999,
         {{"VALOR_IMPOSTO_ICMS_DEBITO", 0}, {"VALOR_IMPOSTO_IPI_DEBITO", 0}, {"OUTROS_DEBITOS_ICMS", 0},
          {"DEBITOS_EXTRA_APURACAO", 0}, {"TOTAL_DEBITO_IMPOSTO_ICMS", 0}, {"VALOR_IMPOSTO_ICMS_CREDITO", 0},
          {"SUBTOTAL_ICMS", 0}, {"DEDUCAO_ICMS", 0}, {"SALDO_CREDOR_ICMS", 75}, {"TOTAL_CREDITO_IMPOSTO_ICMS", 75},
          {"SALDO_DEVEDOR_ICMS", 0}, {"IMPOSTO_RECOLHER_ICMS", 0}, {"SALDOCR_TRANS_SEGUINTE_ICMS", 75},
          {"SALDO_CREDOR_IPI", 0}, {"IMPOSTO_RECOLHER_IPI", 0}, {"SALDOCR_TRANS_SEGUINTE_IPI", 0}}},
        {"deduções acima dos saldos de ICMS e de IPI: nada a recolher, o excesso transportado", 123,
         QDate(2021, 1, 1), QDate(2021, 1, 31), 40,
         {{"TOTAL_DEBITO_IMPOSTO_ICMS", 100}, {"SALDO_DEVEDOR_ICMS", 100}, {"DEDUCAO_ICMS", 500},
          {"IMPOSTO_RECOLHER_ICMS", 0}, {"SALDOCR_TRANS_SEGUINTE_ICMS", 400}, {"TOTAL_DEBITO_IMPOSTO_IPI", 100},
          {"SALDO_DEVEDOR_IPI", 100}, {"DEDUCAO_IPI", 300}, {"IMPOSTO_RECOLHER_IPI", 0},
          {"SALDOCR_TRANS_SEGUINTE_IPI", 200}}},
        {"mês anterior só com uma parcial do dia 1: não vale para o ICMS, vale para o IPI", 123,
         QDate(2021, 6, 1), QDate(2021, 6, 30), 0,
         {{"SALDO_CREDOR_ICMS", 0}, {"SALDO_CREDOR_IPI", 44}, {"SALDOCR_TRANS_SEGUINTE_ICMS", 0},
          {"SALDOCR_TRANS_SEGUINTE_IPI", 44}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Id 999 in the March case and id 0 in others match no assessment, so those results come
        // only from invoices and earlier credits.
        const auto linha = resumo(c.empresa, c.inicio, c.fim, c.apuracao);
        for (const auto& [coluna, valor] : c.esperado) {
            // A misspelt column in the table would make at() throw; the assertion names the column
            // instead. As this is the test body, it also ends the remaining cases.
            ASSERT_TRUE(linha.count(coluna)) << coluna.toStdString();
            EXPECT_DOUBLE_EQ(linha.at(coluna), valor) << coluna.toStdString();
        }
    }
}

// IPI is declared on invoices alone: what a coupon's (CF-e) or a bill's items hold is in neither
// the summary nor the IPI book, as in E510 of the file; an invoice without a model still counts.
TEST_F(ResumoTeste, IpiSoDasNotasFiscais)
{
    // Each document isolates one rule. The coupon of model 59 holds IPI 6.88 and the bill of model
    // 06 holds 3, and both must stay out. The invoice of model 55 adds its 5. The invoices of the
    // suite have no model at all and still have to count.
    exec(QStringLiteral(R"(
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, modelo, data_emissao,
                                           data_saida_entrada) values
          (9011, 5, 1, '59', '2020-02-06', '2020-02-06'), (9012, 5, 1, '55', '2020-02-07', '2020-02-07'),
          (9013, 5, 0, '06', '2020-02-03', '2020-02-08');
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, cfop, valor_icms, valor_ipi_item) values
          (90111, 9011, 5102, 10, 6.88), (90121, 9012, 5101, 10, 5), (90131, 9013, 1253, 10, 3);
    )"));
    // The suite's other tests read the month without these documents.
    struct Remove {
        // A destructor does the cleaning so that it also happens when an ASSERT leaves the test
        // early. The invoices are inserted once for the suite and not restored by SetUp, so
        // leftovers would change the sums of the other tests. The items go before the invoices
        // they belong to.
        ~Remove()
        {
            exec(QStringLiteral("delete from torva_nfe.item_nota where id_nota_fiscal between 9011 and 9013;"
                                "delete from torva_nfe.nota_fiscal where id_nota_fiscal between 9011 and 9013"));
        }
    } remove;
    const auto linha = resumo(5, QDate(2020, 2, 1), QDate(2020, 2, 29), 2);
    // Only the 5 of the model 55 invoice joins the 250 of the month; counting the coupon as well
    // would give 261.88.
    EXPECT_DOUBLE_EQ(linha.at(QStringLiteral("VALOR_IMPOSTO_IPI_DEBITO")), 250 + 5);
    EXPECT_DOUBLE_EQ(linha.at(QStringLiteral("VALOR_IMPOSTO_IPI_CREDITO")), 50);
    // The restriction concerns IPI alone: for ICMS the coupon's 10 and the invoice's 10 both
    // count.
    EXPECT_DOUBLE_EQ(linha.at(QStringLiteral("VALOR_IMPOSTO_ICMS_DEBITO")), 1500 + 20);

    // The book is computed by a separate statement, so a rule changed in one of the two makes them
    // disagree. This part holds them together.
    sql::Query livro(QStringLiteral("Data_Base"));
    livro.SetSQL(TextoSQLApuracao(QStringLiteral("U_Apuracao_icms_ipi/ResumoCFOP")));
    livro.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetInteger(5);
    livro.ParamByName(QStringLiteral("DATA_INICIAL")).SetDate(QDate(2020, 2, 1));
    livro.ParamByName(QStringLiteral("DATA_FINAL")).SetDate(QDate(2020, 2, 29));
    livro.ParamByName(QStringLiteral("IPI")).SetInteger(1);
    // TIPO numbers the two sides differently from tipo_documento: here 1 is compared with the
    // credits of the inputs and 2 with the debits of the outputs, while the invoices use 0 and 1.
    for (int tipo : {1, 2}) {
        // The query is closed before its parameter changes, so that the next Open runs the
        // statement again with the new side.
        livro.Close();
        livro.ParamByName(QStringLiteral("TIPO")).SetInteger(tipo);
        livro.Open();
        ASSERT_FALSE(livro.IsEmpty());
        // The first row is read without adding up the others, so VALOR_TOTAL must already hold the
        // month's amount there: 255 for type 2 and 50 for type 1.
        EXPECT_DOUBLE_EQ(livro.FieldByName(QStringLiteral("VALOR_TOTAL")).AsFloat(),
                         tipo == 2 ? linha.at(QStringLiteral("VALOR_IMPOSTO_IPI_DEBITO"))
                                   : linha.at(QStringLiteral("VALOR_IMPOSTO_IPI_CREDITO")))
            << tipo;
    }
}

TEST_F(ResumoTeste, FechamentoMostraOResultadoELiberaOPagamentoDoIcms)
{
    // Obligation 2 is inserted before 1 on purpose. The box must show code 000 first, which could
    // not be told from plain insertion order otherwise.
    exec(QStringLiteral("insert into torva_fis.tabela_obrigacao_icms (id_tabela_obrigacao_icms, codigo_obrigacao, descricao) "
                        "values (2, '090', 'OUTRAS OBRIGAÇÕES'), (1, '000', 'ICMS A RECOLHER') on conflict do nothing"));
    abre(5);
    altera(2, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        j.PageControl1->SetActivePage(j.TabSheet4);
        EXPECT_EQ(j.gbResultadoApuracao->title(), QStringLiteral("Resultado da Apuração"));
        // The expected texts carry the Brazilian separators, so this checks the display format
        // along with the amount: 1538 appears as 1.538,00.
        EXPECT_EQ(j.CaixaResumo(QStringLiteral("TOTAL_DEBITO_IMPOSTO_ICMS"))->text(), QStringLiteral("1.538,00"));
        EXPECT_EQ(j.CaixaResumo(QStringLiteral("IMPOSTO_RECOLHER_ICMS"))->text(), QStringLiteral("842,00"));
        EXPECT_EQ(j.CaixaResumo(QStringLiteral("IMPOSTO_RECOLHER_IPI"))->text(), QStringLiteral("161,00"));
        EXPECT_EQ(j.CaixaResumo(QStringLiteral("DEVOLUCAO_IPI"))->text(), QStringLiteral("0,00"));
        // The drill-down links stand beside the adjustment rows only.
        ASSERT_NE(j.DetalhesResumo(QStringLiteral("DEDUCAO_ICMS")), nullptr);
        // Visibility is asked relative to the window, so the answer does not depend on the window
        // itself being on screen.
        EXPECT_TRUE(j.DetalhesResumo(QStringLiteral("DEDUCAO_ICMS"))->isVisibleTo(&j));
        // A calculated row such as the balance has no entries behind it, so the lookup gives null
        // for it and not a hidden link.
        EXPECT_EQ(j.DetalhesResumo(QStringLiteral("SALDO_DEVEDOR_ICMS")), nullptr);
        // A tax to pay on an open assessment: the payment data can be typed.
        EXPECT_TRUE(j.Panel12->isEnabled());
        EXPECT_TRUE(j.ddeDataVencimentoIcms->isEnabled());
        EXPECT_TRUE(j.rcbCodigoObrigacaoIcms->isEnabled());
        // The count is asserted before the first item is read, and it also shows that the box
        // offers nothing besides the two obligations.
        ASSERT_EQ(j.rcbCodigoObrigacaoIcms->count(), 2);
        EXPECT_EQ(j.rcbCodigoObrigacaoIcms->itemText(0), QStringLiteral("(000) - ICMS A RECOLHER"));
        grava(j, "fechamento_resultado");
    });
    // January is closed in the database: nothing of the payment data can change.
    altera(1, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        // January has a tax to pay, so a disabled panel can only come from the closing. Without
        // this line the check below would also pass for an assessment with nothing to pay.
        EXPECT_GT(j.QryResumo.FieldByName(QStringLiteral("IMPOSTO_RECOLHER_ICMS")).AsFloat(), 0);
        EXPECT_FALSE(j.Panel12->isEnabled());
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QStringLiteral("; ")).toStdString();
}

// Types the date as a user would and then reads the table, covering the whole way from the input
// through the header's dataset to the database.
TEST_F(ResumoTeste, DataDeVencimentoDoIcmsGravadaComOCabecalho)
{
    abre(5);
    altera(2, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        // Keyboard focus needs an active window, so the window is activated before the input
        // receives the focus and the keys.
        ativa(j);
        j.PageControl1->SetActivePage(j.TabSheet4);
        j.ddeDataVencimentoIcms->setFocus();
        // Selecting the whole content makes the typed date replace it and not be inserted into
        // what the input already shows.
        j.ddeDataVencimentoIcms->selectAll();
        QTest::keyClicks(j.ddeDataVencimentoIcms, QStringLiteral("20/03/2020"));
        // Leaving the input hands the typed date over to the dataset. The save is clicked only
        // afterwards, so that the new value is part of the row being written.
        j.dbeCodigoReceita->setFocus();
        j.B_Grava->Click();
    });
    // A separate query after the window has closed reads what was really stored, where the
    // window's own dataset could still show an unsaved edit.
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(QStringLiteral("select data_vencimento_recolher from torva_fis.apuracao_icms where id_apuracao_icms = 2"));
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("data_vencimento_recolher")).AsDate(), QDate(2020, 3, 20));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QStringLiteral("; ")).toStdString();
}

TEST_F(ResumoTeste, ImprimirAbreOLivroDaApuracaoDoCabecalho)
{
    abre(5);
    altera(2, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        j.PageControl1->SetActivePage(j.TabSheet4);
        EXPECT_EQ(j.btnImprimirApuracao->Caption(), QStringLiteral("&Imprimir"));
        ui::DialogScript script;
        // The book no longer exists when the checks run, so the handler copies what they need into
        // these locals while it is open.
        QWidget* dono = nullptr;
        // A QPointer turns null by itself when its object is destroyed, which lets the test see
        // that the book was freed without touching released memory.
        QPointer<QWidget> livro;
        QString caption;
        double empresa = 0, apuracao = 0;
        QDate inicio, fim;
        script.OnModal([&](ui::Form& f) {
            // The cast to a reference throws if some other window was opened, so the values below
            // cannot come from the wrong form.
            auto& l = dynamic_cast<TF_Apuracao_icms_ipi&>(f);
            dono = l.parentWidget();
            livro = &l;
            caption = l.windowTitle();
            empresa = l.CodigoEmpresa();
            apuracao = l.CodigoApuracao();
            inicio = l.DataInicial();
            fim = l.DataFinal();
            // The modal window has to be closed from inside the handler; otherwise the click on
            // the print button would not return.
            l.B_Sair->click();
        });
        j.btnImprimirApuracao->click();
        EXPECT_EQ(dono, &j);
        EXPECT_EQ(caption, QStringLiteral("Apuração ICMS/IPI"));
        // Company, id and period are those of assessment 2, the one in the header, although
        // partial 3 belongs to it too.
        EXPECT_EQ(empresa, 5);
        EXPECT_EQ(apuracao, 2);
        EXPECT_EQ(inicio, QDate(2020, 2, 1));
        EXPECT_EQ(fim, QDate(2020, 2, 29));
        EXPECT_TRUE(livro.isNull());  // freed once closed

        // Without a summary row nothing opens.
        script.Clear();
        // The log is cleared before this second click, so an empty log afterwards means that no
        // dialog at all appeared, neither the book nor a message.
        j.QryResumo.Close();
        j.btnImprimirApuracao->click();
        EXPECT_TRUE(script.Log().empty());
        // The query is opened again so that the window closes in the state in which the test found
        // it.
        j.QryResumo.Open();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QStringLiteral("; ")).toStdString();
}
