// The assessment tables: deleting a header takes what hangs on it, and the DIEF amounts of an
// assessment follow the summary's formulas.

#include "PgHelpers.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Companies 1 and 3 have the same cgc and registrations that differ only in surrounding spaces, '
// 111 ' against '111'; the comparison test needs them to count as one, with 4 as the outsider. The
// historico_icms rows give the items one code for each kind they use: debit (1), credit reversal
// (2), credit (3), debit reversal (4), type E (5) and a debit flagged extra_apuracao (6).
const char* kCompanies = R"SQL(
INSERT INTO torva_fis.empresa (codigo_empresa, cgc, inscricao_estadual, uf)
  VALUES (1, '11.222.333/0001-81', ' 111 ', 'PA'), (3, '11.222.333/0001-81', '111', 'PA'), (4, '11.222.333/0001-81', '999', 'PA');
INSERT INTO torva_fis.historico_icms (id_historico_icms, tipo, estorno, extra_apuracao)
  VALUES (1, 'D', 0, 0), (2, 'C', 1, 0), (3, 'C', 0, 0), (4, 'D', 1, 0), (5, 'E', 0, 0), (6, 'D', 0, 1);
)SQL";

// GoogleTest builds a new fixture object for each test, so every test gets its own db and c and
// starts from the rows of kCompanies.
class Assessment : public ::testing::Test {
protected:
    // db must stay declared before c: c is initialized from db.connect(), and members are
    // destroyed in reverse order, so the connection closes before the database object goes.
    testsupport::TestDatabase db;
    dbtest::Connection c{db.connect()};
    void SetUp() override { c.exec(kCompanies); }
};

TEST_F(Assessment, DeletingAHeaderTakesWhatHangsOnIt) {
    // Header 11 is the partial of principal 10. Item 101 in the principal copies item 100 of the
    // partial through id_apuracao_icms_item_parcial, while 102 has no such link, so the two
    // deletes below can be told apart. The INSERT ... SELECT forms pick up keys that the rows just
    // inserted got without naming them. Everything goes in one PQexec call, so a failing statement
    // undoes the earlier ones and throws before anything is checked.
    c.exec(R"SQL(
INSERT INTO torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final)
  VALUES (10, 1, 'P', '2024-03-01', '2024-03-31'), (11, 1, 'P', '2024-03-01', '2024-03-15');
INSERT INTO torva_fis.relacionamento_apuracao_icms (id_apuracao_icms_parcial, id_apuracao_icms_principal) VALUES (11, 10);
INSERT INTO torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor, origem)
  VALUES (100, 11, 3, 7, 'I');
INSERT INTO torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor, origem, id_apuracao_icms_item_parcial)
  VALUES (101, 10, 3, 7, 'I', 100), (102, 10, 1, 20, 'M', NULL);
INSERT INTO torva_fis.historico_icms_doc (id_apuracao_icms_item, numero_documento) VALUES (102, 1);
INSERT INTO torva_fis.historico_icms_doc_itens (id_historico_icms_doc, codigo_material, valor_ajuste)
  SELECT id_historico_icms_doc, 5, 1 FROM torva_fis.historico_icms_doc;
INSERT INTO torva_fis.historico_icms_inf_adicionais (id_apuracao_icms_item, numero_processo) VALUES (102, 'p');
INSERT INTO torva_fis.ressarcimento (id_apuracao_icms_item, valor) VALUES (102, 1);
INSERT INTO torva_fis.apuracao_ipi (id_apuracao_ipi, codigo_empresa) VALUES (10, 1);
INSERT INTO torva_fis.apuracao_ipi_item (id_apuracao_ipi, valor) VALUES (10, 1);
INSERT INTO torva_fis.apuracao_icms_st (id_apuracao_icms, uf) VALUES (10, 'SP');
INSERT INTO torva_fis.apuracao_icms_st_item (id_apuracao_icms_st, id_apuracao_icms, valor)
  SELECT id_apuracao_icms_st, 10, 1 FROM torva_fis.apuracao_icms_st;
INSERT INTO torva_fis.apuracao_difal (id_apuracao_icms, uf, origem) VALUES (10, 'SP', 'D');
INSERT INTO torva_fis.apuracao_difal_item (id_apuracao_difal, valor) SELECT id_apuracao_difal, 1 FROM torva_fis.apuracao_difal;
INSERT INTO torva_fis.dief_outras_obrigacoes (id_dief_outras_obrigacoes, codigo) VALUES (1, 1);
INSERT INTO torva_fis.dief_anexo_iii (id_apuracao_icms, id_dief_outras_obrigacoes, valor) VALUES (10, 1, 5);
INSERT INTO torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa) VALUES (1, 1);
INSERT INTO torva_nfe.nota_fiscal_ajuste (id_nota_fiscal_ajuste, id_apuracao_icms, id_nota_fiscal) VALUES (1, 10, 1);
INSERT INTO torva_fin.titulo_pagar (sequencial_titulo_pagar, id_apuracao_icms) VALUES (1, 11);
INSERT INTO torva_fin.custo_titulo_pagar (sequencial_titulo_pagar) VALUES (1);
)SQL");
    // Each of these tables got at least one row above, so a count of zero at the end proves a
    // deletion and not a table that was never filled. A new dependent table needs both a row in
    // the insert and a name here.
    const std::vector<std::string> tables = {
        "torva_fis.apuracao_icms_item", "torva_fis.relacionamento_apuracao_icms", "torva_fis.historico_icms_doc",
        "torva_fis.historico_icms_doc_itens", "torva_fis.historico_icms_inf_adicionais", "torva_fis.ressarcimento",
        "torva_fis.apuracao_ipi", "torva_fis.apuracao_ipi_item", "torva_fis.apuracao_icms_st",
        "torva_fis.apuracao_icms_st_item", "torva_fis.apuracao_difal", "torva_fis.apuracao_difal_item",
        "torva_fis.dief_anexo_iii", "torva_nfe.nota_fiscal_ajuste", "torva_fin.titulo_pagar", "torva_fin.custo_titulo_pagar"};

    // the partial goes with its items, their copies in the principal, its link and its payables
    c.exec("DELETE FROM torva_fis.apuracao_icms WHERE id_apuracao_icms = 11");
    // Item 100 belonged to header 11 and 101 pointed at 100, so both go; 102 was entered in the
    // principal itself and stays. With one row expected, string_agg needs no ORDER BY, and with no
    // rows it would give NULL, which is not equal to "102" either.
    EXPECT_EQ(c.value("SELECT string_agg(id_apuracao_icms_item::text, ',') FROM torva_fis.apuracao_icms_item"), "102");
    EXPECT_EQ(c.value("SELECT count(*) FROM torva_fis.relacionamento_apuracao_icms"), "0");
    // The payable refers to the partial, and its cost row refers only to the payable, so this
    // delete has to travel two levels.
    EXPECT_EQ(c.value("SELECT count(*) FROM torva_fin.titulo_pagar"), "0");
    EXPECT_EQ(c.value("SELECT count(*) FROM torva_fin.custo_titulo_pagar"), "0");

    // The principal still holds item 102 with its documents, process and refund rows, and the IPI,
    // ST, DIFAL, annex III and invoice adjustment rows. The IPI assessment has the same id, 10,
    // and must go with the ICMS header.
    c.exec("DELETE FROM torva_fis.apuracao_icms WHERE id_apuracao_icms = 10");
    for (const auto& t : tables) EXPECT_EQ(c.value("SELECT count(*) FROM " + t), "0") << t;
    EXPECT_EQ(c.value("SELECT count(*) FROM torva_nfe.nota_fiscal"), "1");  // the invoice stays
}

TEST_F(Assessment, RefusesAnUnknownTypeOrCompany) {
    // Each refused statement has a single fault: here the type is wrong and company 1 exists; in
    // the next one the type is valid and company 77 is not among those inserted. No transaction is
    // open, so a failed statement leaves the connection usable for the next.
    EXPECT_THROW(c.exec("INSERT INTO torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo) VALUES (1, 1, 'X')"),
                 std::runtime_error);
    EXPECT_THROW(c.exec("INSERT INTO torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo) VALUES (1, 77, 'P')"),
                 std::runtime_error);
    // The accepted statements also leave out the dates, which shows that the refusals above did
    // not come from missing dates. They omit the id as well, so the database has to supply it.
    EXPECT_NO_THROW(c.exec("INSERT INTO torva_fis.apuracao_icms (codigo_empresa, tipo) VALUES (1, 'S')"));
    EXPECT_NO_THROW(c.exec("INSERT INTO torva_fis.apuracao_icms (codigo_empresa, tipo) VALUES (1, 'P')"));
}

TEST_F(Assessment, DiefAmountsAreTheClosedAssessments) {
    // Other debits take item 101 (20) and leave out 102, of origin F, and 108, whose code is
    // flagged extra_apuracao. Other credits are 104 (6) plus the partial's 100 (7), which makes
    // 13; 109 is the copy of 100 and would make it 20 if counted. The frozen totals agree with
    // this: debits 100 + 20 + 4 = 124, credits 30 + 3 + 13 + 5 = 51, balance 124 - 51 = 73, and 73
    // less the deduction of 1 leaves 72. Header 9 freezes nothing at all.
    c.exec(R"SQL(
INSERT INTO torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final, valor_saida,
    valor_entrada, estorno_credito, estorno_debito, saldo_credor_periodo_anterior, total_debito, total_credito,
    saldo_devedor, deducao, imposto_recolher, saldo_credor_transportar)
  VALUES (9, 1, 'P', '2024-02-01', '2024-02-29', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
         (10, 1, 'P', '2024-03-01', '2024-03-31', 100, 30, 4, 3, 5, 124, 51, 73, 1, 72, 0),
         (11, 1, 'P', '2024-03-01', '2024-03-15', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO torva_fis.relacionamento_apuracao_icms (id_apuracao_icms_parcial, id_apuracao_icms_principal) VALUES (11, 10);
INSERT INTO torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor, origem)
  VALUES (100, 11, 3, 7, 'M'),
         (101, 10, 1, 20, 'M'), (102, 10, 1, 2, 'F'), (103, 10, 2, 4, NULL), (104, 10, 3, 6, 'M'),
         (105, 10, 4, 3, 'M'), (106, 10, 5, 1, 'M'), (108, 10, 6, 11, 'M');
INSERT INTO torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor, origem, id_apuracao_icms_item_parcial)
  VALUES (109, 10, 3, 7, 'M', 100);
INSERT INTO torva_fis.dief_outras_obrigacoes (id_dief_outras_obrigacoes, codigo) VALUES (1, 1);
INSERT INTO torva_fis.dief_anexo_iii (id_apuracao_icms, id_dief_outras_obrigacoes, valor, valor_total) VALUES (10, 1, 10, 9);
)SQL");
    struct Case {
        const char* column;
        const char* want;
    };
    // The frozen header and the items' other debits and credits; annex III (tax owed) adds no
    // credit.
    const std::vector<Case> cases = {
        {"valor_imposto_icms_debito", "100.00"},
        {"outros_debitos_icms", "20.00"},
        {"estornos_credito_icms", "4.00"},
        {"total_debito_imposto_icms", "124.00"},
        {"valor_imposto_icms_credito", "30.00"},
        {"estornos_debito_icms", "3.00"},
        {"outros_credito_icms", "13.00"},  // with the partial's item, without its copy
        {"outros_credito_icms_anexoiii", "13.00"},
        {"saldo_credor_icms", "5.00"},
        {"total_credito_imposto_icms", "51.00"},
        {"saldo_devedor_icms", "73.00"},
        {"deducao_icms", "1.00"},
        {"imposto_recolher_icms", "72.00"},
        {"saldocr_trans_seguinte_icms", "0.00"},
    };
    // A column name cannot be sent as a parameter, so it is joined into the query. The values are
    // compared as text, which makes the two decimals part of what is expected.
    for (const auto& k : cases)
        EXPECT_EQ(c.value(std::string("SELECT ") + k.column + " FROM torva_fis.v_apuracao_dief WHERE id_apuracao_icms = 10"),
                  dbtest::Value{k.want}) << k.column;
    // an assessment that froze nothing gives zeros
    EXPECT_EQ(c.value("SELECT concat_ws('|', total_debito_imposto_icms, total_credito_imposto_icms, imposto_recolher_icms,"
                      " saldocr_trans_seguinte_icms) FROM torva_fis.v_apuracao_dief WHERE id_apuracao_icms = 9"),
              "0.00|0.00|0.00|0.00");
}

// A closed assessment against its documents and items: nothing is found while they give what
// closing froze; a document's value changed, one added or removed, one moved out of the period, or
// an item changed is the first total that differs, with both values and where it comes from.
// Companies 1 and 3 share CNPJ and registration, 4 does not; a coupon's IPI is no invoice's.
TEST_F(Assessment, AClosedAssessmentIsComparedWithItsDocumentsAndItems) {
    // Document 903 was issued in February but entered on 2 March, so it counts only if inputs go
    // by data_saida_entrada. 904 belongs to the other registration and 905 to April; their amounts
    // must stay out. Both headers are filled from apuracao_resumo and not from typed numbers, so
    // the frozen values start out equal to what the documents and items give. The items have to be
    // inserted before the headers are closed. The ICMS total debit of 177 is 157 from the outputs
    // plus 20 from item 101.
    c.exec(R"SQL(
INSERT INTO torva_fis.historico_ipi (id_historico_ipi, tipo, estorno) VALUES (1, 'D', 0);
INSERT INTO torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, modelo, data_emissao, data_saida_entrada)
  VALUES (901, 1, 1, '55', '2024-03-05', '2024-03-05'), (902, 3, 1, '55', '2024-03-10', '2024-03-10'),
         (903, 1, 0, '55', '2024-02-25', '2024-03-02'), (904, 4, 1, '55', '2024-03-06', '2024-03-06'),
         (905, 1, 1, '55', '2024-04-01', '2024-04-01'), (906, 1, 1, '59', '2024-03-07', '2024-03-07');
INSERT INTO torva_nfe.item_nota (id_item_nota, id_nota_fiscal, valor_icms, valor_ipi_item)
  VALUES (9011, 901, 100, 10), (9021, 902, 50, 0), (9031, 903, 30, 3), (9041, 904, 999, 99), (9051, 905, 5, 1),
         (9061, 906, 7, 2);
INSERT INTO torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final)
  VALUES (10, 1, 'P', '2024-03-01', '2024-03-31');
INSERT INTO torva_fis.apuracao_ipi (id_apuracao_ipi, codigo_empresa, data_inicial, data_final)
  VALUES (10, 1, '2024-03-01', '2024-03-31');
INSERT INTO torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor, origem)
  VALUES (101, 10, 1, 20, 'M');
INSERT INTO torva_fis.apuracao_ipi_item (id_apuracao_ipi_item, id_apuracao_ipi, id_historico_ipi, valor) VALUES (201, 10, 1, 4);
-- Closed as the summary gives it.
UPDATE torva_fis.apuracao_icms a
   SET valor_saida = r.valor_imposto_icms_debito, valor_entrada = r.valor_imposto_icms_credito,
       estorno_credito = r.estornos_credito_icms, estorno_debito = r.estornos_debito_icms,
       saldo_credor_periodo_anterior = r.saldo_credor_icms, deducao = r.deducao_icms,
       total_debito = r.total_debito_imposto_icms, total_credito = r.total_credito_imposto_icms,
       data_fechamento = '2024-04-05 10:00:00', usuario_fechamento = 'ADM'
  FROM torva_fis.apuracao_resumo(10, 1, '2024-03-01', '2024-03-31') r
 WHERE a.id_apuracao_icms = 10;
UPDATE torva_fis.apuracao_ipi i
   SET valor_saida = r.valor_imposto_ipi_debito, valor_entrada = r.valor_imposto_ipi_credito,
       estorno_credito = r.estornos_credito_ipi, estorno_debito = r.estornos_debito_ipi,
       saldo_credor_periodo_anterior = r.saldo_credor_ipi, deducao = r.deducao_ipi,
       total_debito = r.total_debito_imposto_ipi, total_credito = r.total_credito_imposto_ipi,
       data_fechamento = '2024-04-05 10:00:00', usuario_fechamento = 'ADM'
  FROM torva_fis.apuracao_resumo(10, 1, '2024-03-01', '2024-03-31') r
 WHERE i.id_apuracao_ipi = 10;
)SQL");
    // Outputs 100 + 50 + 7 (the coupon's ICMS counts), their IPI 10 (not the coupon's); input 30 and 3.
    EXPECT_EQ(c.value("SELECT concat_ws('|', valor_saida, valor_entrada, total_debito) FROM torva_fis.apuracao_icms "
                      "WHERE id_apuracao_icms = 10"),
              "157.00|30.00|177.00");
    // Only one IPI assessment was inserted, so no WHERE is needed. concat_ws skips NULLs, so an
    // amount that was not frozen would shorten the text and fail the comparison.
    EXPECT_EQ(c.value("SELECT concat_ws('|', valor_saida, valor_entrada) FROM torva_fis.apuracao_ipi"), "10.00|3.00");
    // change may hold several statements, since it runs through exec. found is the total's name,
    // the frozen value, the value now and the origin, joined by '|'.
    struct Case {
        std::string what;
        std::string change;
        std::string found;  // "" when the assessment passes
    };
    // Closes again without touching any amount, so the header keeps the totals frozen before the
    // item changed. It has no WHERE and relies on header 10 being the only one.
    const std::string fecha =
        "UPDATE torva_fis.apuracao_icms SET data_fechamento = '2024-04-05 10:00:00', usuario_fechamento = 'ADM'";
    // The expected values follow from the baseline: removing 902 gives 157 - 50 = 107, and 907,
    // dated on the last day of the period, gives 157 + 1 = 158. Moving 903 to April also takes its
    // IPI of 3 away, yet only the ICMS difference is expected, because the first one found is the
    // only one reported. The frozen 20.00 of other debits is not among the columns stored at
    // closing; it equals 177 - 157 with no reversals.
    const std::vector<Case> cases = {
        {"nothing changed", "SELECT 1", ""},
        {"an output's ICMS", "UPDATE torva_nfe.item_nota SET valor_icms = 100.01 WHERE id_item_nota = 9011",
         "ICMS das saídas|157.00|157.01|documentos"},
        {"an output added by the other company of the registration",
         "INSERT INTO torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, modelo, data_emissao)"
         " VALUES (907, 3, 1, '55', '2024-03-31');"
         "INSERT INTO torva_nfe.item_nota (id_item_nota, id_nota_fiscal, valor_icms) VALUES (9071, 907, 1)",
         "ICMS das saídas|157.00|158.00|documentos"},
        {"an output removed",
         "DELETE FROM torva_nfe.item_nota WHERE id_nota_fiscal = 902; DELETE FROM torva_nfe.nota_fiscal WHERE id_nota_fiscal = 902",
         "ICMS das saídas|157.00|107.00|documentos"},
        {"an input entered in the next month",
         "UPDATE torva_nfe.nota_fiscal SET data_saida_entrada = '2024-04-01' WHERE id_nota_fiscal = 903",
         "ICMS das entradas|30.00|0.00|documentos"},
        {"an invoice's IPI", "UPDATE torva_nfe.item_nota SET valor_ipi_item = 12 WHERE id_item_nota = 9011",
         "IPI das saídas|10.00|12.00|documentos"},
        {"an input's IPI", "UPDATE torva_nfe.item_nota SET valor_ipi_item = 0 WHERE id_item_nota = 9031",
         "IPI das entradas|3.00|0.00|documentos"},
        {"a coupon's IPI", "UPDATE torva_nfe.item_nota SET valor_ipi_item = 5 WHERE id_item_nota = 9061", ""},
        {"a document of a company of another registration",
         "UPDATE torva_nfe.item_nota SET valor_icms = 1 WHERE id_item_nota = 9041", ""},
        {"a document of the next month", "UPDATE torva_nfe.item_nota SET valor_icms = 1 WHERE id_item_nota = 9051", ""},
        // Items change only while it is open: reopened, changed and closed again on the old summary.
        {"an ICMS item", "UPDATE torva_fis.apuracao_icms SET data_fechamento = NULL, usuario_fechamento = NULL;"
                         "UPDATE torva_fis.apuracao_icms_item SET valor = 25 WHERE id_apuracao_icms_item = 101;" + fecha,
         "Outros débitos do ICMS|20.00|25.00|resumo"},
        {"an IPI item", "UPDATE torva_fis.apuracao_icms SET data_fechamento = NULL, usuario_fechamento = NULL;"
                        "UPDATE torva_fis.apuracao_ipi_item SET valor = 0 WHERE id_apuracao_ipi_item = 201;" + fecha,
         "Outros débitos do IPI|4.00|0.00|resumo"},
        {"an open assessment is not compared",
         "UPDATE torva_fis.apuracao_icms SET data_fechamento = NULL, usuario_fechamento = NULL WHERE id_apuracao_icms = 10;"
         "UPDATE torva_nfe.item_nota SET valor_icms = 1 WHERE id_item_nota = 9011",
         ""},
    };
    for (const auto& k : cases) {
        // Every case runs in its own transaction and is rolled back, so each starts from the same
        // closed assessment and their order does not matter.
        c.exec("BEGIN");
        c.exec(k.change);
        // With no difference string_agg gives NULL, which value would return as nullopt; coalesce
        // turns it into the "" that the cases expect. A second row would be appended after a space
        // and fail the comparison, so this also checks that one difference at most is returned.
        EXPECT_EQ(c.value("SELECT coalesce(string_agg(concat_ws('|', total, fechado, documentos, origem), ' '), '') "
                          "FROM torva_fis.apuracao_alterada_apos_fechamento(10)"),
                  dbtest::Value{k.found})
            << k.what;
        // EXPECT_EQ does not leave the loop on a mismatch, so the rollback is still reached and
        // the remaining cases run on unchanged data.
        c.exec("ROLLBACK");
    }
}

}  // namespace
