// The assessment tables: deleting a header takes what hangs on it, and the DIEF amounts of an
// assessment follow the summary's formulas.

#include "PgHelpers.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* kCompanies = R"SQL(
INSERT INTO torva_fis.empresa (codigo_empresa, cgc, inscricao_estadual, uf)
  VALUES (1, '11.222.333/0001-81', ' 111 ', 'PA'), (3, '11.222.333/0001-81', '111', 'PA'), (4, '11.222.333/0001-81', '999', 'PA');
INSERT INTO torva_fis.historico_icms (id_historico_icms, tipo, estorno, extra_apuracao)
  VALUES (1, 'D', 0, 0), (2, 'C', 1, 0), (3, 'C', 0, 0), (4, 'D', 1, 0), (5, 'E', 0, 0), (6, 'D', 0, 1);
)SQL";

class Assessment : public ::testing::Test {
protected:
    testsupport::TestDatabase db;
    dbtest::Connection c{db.connect()};
    void SetUp() override { c.exec(kCompanies); }
};

TEST_F(Assessment, DeletingAHeaderTakesWhatHangsOnIt) {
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
    const std::vector<std::string> tables = {
        "torva_fis.apuracao_icms_item", "torva_fis.relacionamento_apuracao_icms", "torva_fis.historico_icms_doc",
        "torva_fis.historico_icms_doc_itens", "torva_fis.historico_icms_inf_adicionais", "torva_fis.ressarcimento",
        "torva_fis.apuracao_ipi", "torva_fis.apuracao_ipi_item", "torva_fis.apuracao_icms_st",
        "torva_fis.apuracao_icms_st_item", "torva_fis.apuracao_difal", "torva_fis.apuracao_difal_item",
        "torva_fis.dief_anexo_iii", "torva_nfe.nota_fiscal_ajuste", "torva_fin.titulo_pagar", "torva_fin.custo_titulo_pagar"};

    // the partial goes with its items, their copies in the principal, its link and its payables
    c.exec("DELETE FROM torva_fis.apuracao_icms WHERE id_apuracao_icms = 11");
    EXPECT_EQ(c.value("SELECT string_agg(id_apuracao_icms_item::text, ',') FROM torva_fis.apuracao_icms_item"), "102");
    EXPECT_EQ(c.value("SELECT count(*) FROM torva_fis.relacionamento_apuracao_icms"), "0");
    EXPECT_EQ(c.value("SELECT count(*) FROM torva_fin.titulo_pagar"), "0");
    EXPECT_EQ(c.value("SELECT count(*) FROM torva_fin.custo_titulo_pagar"), "0");

    c.exec("DELETE FROM torva_fis.apuracao_icms WHERE id_apuracao_icms = 10");
    for (const auto& t : tables) EXPECT_EQ(c.value("SELECT count(*) FROM " + t), "0") << t;
    EXPECT_EQ(c.value("SELECT count(*) FROM torva_nfe.nota_fiscal"), "1");  // the invoice stays
}

TEST_F(Assessment, RefusesAnUnknownTypeOrCompany) {
    EXPECT_THROW(c.exec("INSERT INTO torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo) VALUES (1, 1, 'X')"),
                 std::runtime_error);
    EXPECT_THROW(c.exec("INSERT INTO torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo) VALUES (1, 77, 'P')"),
                 std::runtime_error);
    EXPECT_NO_THROW(c.exec("INSERT INTO torva_fis.apuracao_icms (codigo_empresa, tipo) VALUES (1, 'S')"));
    EXPECT_NO_THROW(c.exec("INSERT INTO torva_fis.apuracao_icms (codigo_empresa, tipo) VALUES (1, 'P')"));
}

TEST_F(Assessment, DiefAmountsAreTheClosedAssessments) {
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
    for (const auto& k : cases)
        EXPECT_EQ(c.value(std::string("SELECT ") + k.column + " FROM torva_fis.v_apuracao_dief WHERE id_apuracao_icms = 10"),
                  dbtest::Value{k.want}) << k.column;
    // an assessment that froze nothing gives zeros
    EXPECT_EQ(c.value("SELECT concat_ws('|', total_debito_imposto_icms, total_credito_imposto_icms, imposto_recolher_icms,"
                      " saldocr_trans_seguinte_icms) FROM torva_fis.v_apuracao_dief WHERE id_apuracao_icms = 9"),
              "0.00|0.00|0.00|0.00");
}

}  // namespace
