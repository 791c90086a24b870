// The invoice-item views over a hand-made fixture of one input and one output document with
// two items each: one row per item, the document's data repeated on every item, every column
// the readers use present under each spelling, and one-direction columns null in the other view.

#include "PgHelpers.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Document 100 is the input with items 1001 and 1002, document 200 the output with 2001 and 2002.
// Document 300 is an input whose category 70 has livro_fiscal 0, so its item 3001 must stay out of
// the view. Some values are set as traps: postal codes differ in the hyphen between entidade and
// cep ('01001-000' against '01001000'), so the city is found only if the hyphen is ignored, and
// item 2001 stores 9.99 in valor_icms_diferencial although the output view must show null there.
// Changing a value here means changing the expectation tables below.
const char* kFixture = R"SQL(
INSERT INTO torva_fis.empresa (codigo_empresa, razao_social, tipo_pessoa, cgc, inscricao_estadual, uf, cep, perfil_efd)
  VALUES (1, 'Empresa Um', 'J', '11.222.333/0001-81', '123456789', 'SP', '01001-000', 'A');
INSERT INTO torva_fin.cidade (id_cidade, codigo, codigo_gia, codigo_municipio_ibge, uf, descricao, codigo_domicilio_tributario)
  VALUES (10, 10, 100, 3550308, 'SP', 'São Paulo', 7), (11, 11, 200, 3304557, 'RJ', 'Rio de Janeiro', 9);
INSERT INTO torva_fin.cep (cep, codigo_cidade) VALUES ('01001000', 10), ('20000-000', 11);
INSERT INTO torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, rg_inscricao, uf, tipo_entidade, cep,
                                simples_nacional, suframa, data_validade_suframa)
  VALUES (500, 5000, 'Fornecedor A', '22.333.444/0001-90', '111222333', 'SP', 'J', '01001-000', 1, NULL, NULL),
         (501, 5010, 'Cliente B', '33.444.555/0001-00', '999888777', 'RJ', 'J', '20000000', 0, '12345', DATE '2025-01-31');
INSERT INTO torva_mat.fornecedor (codigo_fornecedor, id_entidade) VALUES (20, 500);
INSERT INTO torva_fin.cliente (codigo_cliente, id_entidade) VALUES (30, 501);
INSERT INTO torva_fis.modelo_documento_efd (id_modelo_documento_efd, codigo, descricao, eletronico)
  VALUES (1, '55', 'Nota Fiscal Eletrônica', 1);
INSERT INTO torva_mat.categoria_nota_entrada (sequencial_categoria_entrada, livro_fiscal, id_modelo_documento_efd,
                                              sub_operacao, registro_50, registro_54, tipo_registro_54)
  VALUES (7, 1, 1, 'cmp', 1, 1, 'I'), (70, 0, 1, 'out', 0, 0, NULL);
INSERT INTO torva_ven.categoria_pedido (sequencial_categoria_pedido, livro_fiscal, id_modelo_documento_efd,
                                        sub_operacao, registro_50, registro_54, tipo_registro_54)
  VALUES (8, 1, 1, 'exp', 1, 0, 'E');
INSERT INTO torva_mat.natureza_operacao (codigo_natureza_operacao, nome, operacao, operacao_st_dief)
  VALUES (1102, 'Compra para comercialização', 'E', 1), (6101, 'Venda de produção', 'S', 2);
INSERT INTO torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno) VALUES (40, 'Crédito presumido', 'C', 0);

INSERT INTO torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, serie,
    numero_documento, chave_acesso, data_emissao, data_saida_entrada, valor_total, total_produtos, forma_pagamento,
    modalidade_frete, forma_emissao, inf_complementares)
  VALUES (100, 1, 0, 1, 'A', '1', 123, '35240322333444000190550010000001231000001239', DATE '2024-03-02',
          DATE '2024-03-05', 300.00, 300.00, 0, 1, '1', 'entrada'),
         (200, 1, 1, 0, 'A', '2', 77, '35240311222333000181550020000000771000000778', DATE '2024-03-10',
          DATE '2024-03-11', 150.00, 150.00, 1, 0, '5', 'saida'),
         (300, 1, 0, 1, 'A', '1', 124, NULL, DATE '2024-03-02', DATE '2024-03-05', 10.00, 10.00, 0, 1, '1', NULL);
UPDATE torva_nfe.nota_fiscal SET id_entidade_dest = 501, consumidor_final = 1 WHERE id_nota_fiscal = 200;
INSERT INTO torva_mat.nota_entrada (sequencial_nota_entrada, sequencial_categoria_entrada, codigo_empresa,
    codigo_fornecedor, id_nota_fiscal, nota_entrada, serie, especie, data_entrada, situacao, uf, origem)
  VALUES (900, 7, 1, 20, 100, '123', '1', 'NFE', DATE '2024-03-05', 'A', 'SP', 'FE'),
         (901, 70, 1, 20, 300, '124', '1', 'NFE', DATE '2024-03-05', 'A', 'SP', 'FE');
INSERT INTO torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, codigo_cliente,
    sequencial_categoria_pedido, situacao, serie, nota_saida, data_emissao, origem)
  VALUES (950, 200, 1, 30, 8, 'A', '2', '77', DATE '2024-03-10', 'M');
INSERT INTO torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, descricao, quantidade,
    unidade_medida, valor_unitario, total_item, cfop, cst_icms, base_calculo_icms, aliquota_icms, valor_icms,
    valor_ipi_item, valor_combate_pobreza, valor_icms_inter_uf_remetente, valor_desoneracao_icms,
    aliquota_desoneracao_icms, base_desoneracao_icms, valor_icms_diferencial, valor_fundersul, id_historico_cred_presumido,
    cst_pis, valor_pis)
  VALUES (1001, 100, 'P1', 11, 'Parafuso', 10, 'UN', 20, 200.00, 1102, 0, 200.00, 18, 36.00, 0, 2.00, 1.00, 3.00, 7, 50.00, 4.00, NULL, 40, 50, 1.30),
         (1002, 100, 'P2', 12, 'Porca', 5, 'UN', 20, 100.00, 1102, 20, 100.00, 12, 12.00, 0, 1.00, 0.50, 0, 0, 0, 2.00, NULL, NULL, 50, 0.65),
         (2001, 200, 'P3', 13, 'Arruela', 2, 'CX', 50, 100.00, 6101, 0, 100.00, 12, 12.00, 5.00, 0.70, 0.20, 0, 0, 0, 9.99, 1.50, NULL, 1, 1.65),
         (2002, 200, 'P4', 14, 'Prego', 1, 'KG', 50, 50.00, 6101, 0, 50.00, 12, 6.00, 2.50, 0.30, 0.10, 0, 0, 0, NULL, 0.75, NULL, 1, 0.82),
         (3001, 300, 'P5', 15, 'Fora dos livros', 1, 'UN', 10, 10.00, 1102, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, 50, 0);
)SQL";

// Returns the column names the manifest lists for one view, in file order, by cutting a fixed
// prefix off each matching line: "torva_fis,v_nota_saida_icms,view,cfop" gives "cfop". A manifest
// that can't be opened raises no error here; it yields an empty list, and the comparison with the
// view's real columns then fails.
std::vector<std::string> manifestColumns(const std::string& view) {
    std::ifstream in(DB_MANIFEST);
    std::vector<std::string> out;
    std::string line;
    // The comma after the view name makes the match exact, so a view whose name merely begins with
    // the same text isn't picked up.
    const std::string prefix = "torva_fis," + view + ",view,";
    // rfind with position 0 can match only at the start of the line, which makes it a prefix test.
    // The size check drops a line that ends right after the prefix and so names no column.
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0 && line.size() > prefix.size()) out.push_back(line.substr(prefix.size()));
    return out;
}

// The database is built once and shared by the tests of this suite, while GoogleTest creates a new
// object, and with it a new connection, for each test. A test that changes data must therefore
// undo it, or the tests that run later see the change.
class InvoiceViews : public ::testing::Test {
protected:
    // Runs once before the first test object is constructed, which the connection member relies on
    // because its initializer dereferences db.
    static void SetUpTestSuite() {
        db = new testsupport::TestDatabase();
        db->exec(kFixture);
    }
    // Runs after the last test object is gone, so the connections held by those objects are
    // destroyed before the database object is.
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }
    static testsupport::TestDatabase* db;
    // Opened while the test object is being constructed, so db must already be set by then.
    dbtest::Connection c{db->connect()};

    // Rows of a view for the fixture company, by item, as column name -> value.
    std::vector<std::map<std::string, dbtest::Value>> items(const std::string& view) {
        // The order by item id makes row positions meaningful: index 0 is item 1001 or 2001 and
        // index 1 is item 1002 or 2002, which the tests rely on when they index the result. The
        // view name is pasted in as it is, so pass only literal names.
        const std::string sql = "SELECT * FROM torva_fis." + view + " WHERE codigo_empresa = 1 ORDER BY id_item_nota";
        // LIMIT 0 asks for the column names without fetching rows. It reuses the same SELECT, so
        // the names come in the same order as the values read below.
        const auto names = c.columns(sql + " LIMIT 0");
        std::vector<std::map<std::string, dbtest::Value>> out;
        for (const auto& r : c.rows(sql)) {
            std::map<std::string, dbtest::Value> m;
            // Names and values are paired by position. Callers look columns up with at(), so a
            // column missing from the view throws and fails the test instead of passing as a null.
            for (size_t i = 0; i < names.size(); ++i) m[names[i]] = r[i];
            out.push_back(std::move(m));
        }
        return out;
    }
};
testsupport::TestDatabase* InvoiceViews::db = nullptr;

// Vector equality checks names, count and order together. The order matters because UNION matches
// columns by position, not by name.
TEST_F(InvoiceViews, CarryEveryManifestColumnInTheSameOrder) {
    const auto in = c.columns("SELECT * FROM torva_fis.v_nota_entrada_icms LIMIT 0");
    const auto out = c.columns("SELECT * FROM torva_fis.v_nota_saida_icms LIMIT 0");
    EXPECT_EQ(in, manifestColumns("v_nota_entrada_icms"));
    EXPECT_EQ(out, manifestColumns("v_nota_saida_icms"));
    EXPECT_EQ(in, out);
    // the two views unite column by column
    EXPECT_NO_THROW(c.exec("SELECT * FROM torva_fis.v_nota_entrada_icms UNION ALL SELECT * FROM torva_fis.v_nota_saida_icms"));
}

TEST_F(InvoiceViews, OneRowPerItemOfDocumentsInTheBooks) {
    const auto in = items("v_nota_entrada_icms");
    // ASSERT stops the test here on a wrong count, because the next lines index the vector and
    // would read past its end.
    ASSERT_EQ(in.size(), 2u);  // the document of a category outside the books is left out
    EXPECT_EQ(in[0].at("id_item_nota"), "1001");
    EXPECT_EQ(in[1].at("id_item_nota"), "1002");
    const auto out = items("v_nota_saida_icms");
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].at("id_item_nota"), "2001");
    EXPECT_EQ(out[1].at("id_item_nota"), "2002");
}

// One expected column with its value in each view. Values are compared as text, so "300.00" and
// "300" differ, and std::nullopt stands for SQL NULL, which is distinct from an empty string.
struct Expect {
    const char* column;
    dbtest::Value input;   // on both input rows
    dbtest::Value output;  // on both output rows
};

// Document, participant, company and category data, the same on every item of a document.
const std::vector<Expect> kDocument = {
    {"codigo_empresa", "1", "1"},
    {"id_nota_fiscal", "100", "200"},
    {"sequencial_nota", "900", "950"},
    {"sequencial_nota_entrada", "900", std::nullopt},
    {"sequencial_nota_saida", std::nullopt, "950"},
    {"data_emissao", "2024-03-02", "2024-03-10"},
    {"data_saida_entrada", "2024-03-05", "2024-03-11"},
    {"tipo_documento", "0", "1"},
    {"emitente", "1", "0"},
    {"registro_efd", "C100", "C100"},
    {"cod_sit", "00", "00"},
    {"situacao_nfe", "A", "A"},
    {"gerarregistroitem", "1", "1"},
    {"origem", "FE", "M"},
    {"categoria", "7", "8"},
    {"sub_operacao_categoria", "cmp", "exp"},
    {"modelo", "55", "55"},
    {"especie", "NFE", std::nullopt},
    {"serie", "1", "2"},
    {"documento", "123", "77"},
    {"chave_acesso", "35240322333444000190550010000001231000001239", "35240311222333000181550020000000771000000778"},
    {"valor_total", "300.00", "150.00"},
    {"forma_pagamento", "0", "1"},
    {"ind_pgto", "0", "1"},
    {"modalidade_frete", "1", "0"},
    {"identificador_frete", "1", "0"},
    {"forma_emissao", "Normal", "FS-DA"},
    {"codigo_forma_emissao", "1", "5"},
    {"observacoes", "entrada", "saida"},
    {"observacoes_livros", "0", "0"},
    {"id_entidade", "500", "501"},
    {"cod_part", "500", "501"},
    {"cpf_cnpj", "22.333.444/0001-90", "33.444.555/0001-00"},
    {"rg_inscricao", "111222333", "999888777"},
    {"razao_social", "Fornecedor A", "Cliente B"},
    {"uf", "SP", "RJ"},
    {"sigla_estado", "SP", "RJ"},
    {"codigo_municipio", "3550308", "3304557"},
    {"nome_municipio", "São Paulo", "Rio de Janeiro"},
    {"codigo_gia", "100", "200"},
    {"codigo_domicilio_tributario", std::nullopt, "9"},
    {"simples_nacional", "1", "0"},
    {"suframa", std::nullopt, "12345"},
    {"data_validade_suframa", std::nullopt, "2025-01-31"},
    {"descricao_consumidor_final", std::nullopt, "Consumidor final"},
    {"ind_perfil", "A", "A"},
    {"uf_empresa", "SP", "SP"},
    {"cnpj_empresa", "11.222.333/0001-81", "11.222.333/0001-81"},
    {"inscricao_empresa", "123456789", "123456789"},
    {"tipo_pessoa_empresa", "J", "J"},
    {"registro_50", "1", "1"},
    {"registro_54", "1", "0"},
    {"tipo_registro_54", "I", "E"},
};

// Several expected values are reached through joins or derived. The output's city code 3304557
// comes from entity 501's postal code '20000000', matched to '20000-000' in cep and from there to
// city 11. Emission forms '1' and '5' become "Normal" and "FS-DA", with the raw code kept in
// codigo_forma_emissao. The input shows null for codigo_domicilio_tributario although its city
// stores 7, since that column is filled for outputs only.
TEST_F(InvoiceViews, RepeatTheDocumentOnEveryItem) {
    const auto in = items("v_nota_entrada_icms");
    const auto out = items("v_nota_saida_icms");
    ASSERT_EQ(in.size(), 2u);
    ASSERT_EQ(out.size(), 2u);
    // EXPECT lets the loop go on after a mismatch, so one run reports all differing columns, and
    // the message names the column and the direction.
    for (const auto& e : kDocument) {
        for (const auto& row : in) EXPECT_EQ(row.at(e.column), e.input) << "input " << e.column;
        for (const auto& row : out) EXPECT_EQ(row.at(e.column), e.output) << "output " << e.column;
    }
}

// Like Expect, but with one value per item, for columns that may differ between items of the same
// document.
struct ItemExpect {
    const char* column;
    // In item order: 1001, 1002, 2001, 2002.
    dbtest::Value in1, in2, out1, out2;
};

// Item data, including the readers' second spellings of one value and the one-direction columns.
const std::vector<ItemExpect> kItems = {
    {"codigo_produto", "P1", "P2", "P3", "P4"},
    {"descricao", "Parafuso", "Porca", "Arruela", "Prego"},
    {"cfop", "1102.0", "1102.0", "6101.0", "6101.0"},
    {"tipo_natureza", "DE", "DE", "FE", "FE"},
    {"operacao_st_dief", "1", "1", "2", "2"},
    {"valor_icms", "36.00", "12.00", "12.00", "6.00"},
    {"vlr_ipi_item", "0.00", "0.00", "5.00", "2.50"},
    {"valor_contabil", "200.00", "100.00", "105.00", "52.50"},
    {"cst_pis", "50", "50", "1", "1"},
    {"valor_combate_pobreza_total", "2.00", "1.00", "0.70", "0.30"},
    {"vlr_combate_pobreza_tot", "2.00", "1.00", "0.70", "0.30"},
    {"valor_icms_inter_rem_total", "1.00", "0.50", "0.20", "0.10"},
    {"vr_icms_inter_uf_rem_tot", "1.00", "0.50", "0.20", "0.10"},
    {"valor_desoneracao_icms", "3.00", "0.00", "0.00", "0.00"},
    {"desoneracao_valor_icms", "3.00", "0.00", "0.00", "0.00"},
    {"aliq_desoneracao_icms", "7.0000", "0.0000", "0.0000", "0.0000"},
    {"aliquota_desoneracao_icms", "7.0000", "0.0000", "0.0000", "0.0000"},
    {"base_desoneracao_icms", "50.00", "0.00", "0.00", "0.00"},
    {"base_calculo_desoneracao_icms", "50.00", "0.00", "0.00", "0.00"},
    {"valor_icms_diferencial", "4.00", "2.00", std::nullopt, std::nullopt},
    {"valor_difal", "4.00", "2.00", std::nullopt, std::nullopt},
    {"valor_fundersul", std::nullopt, std::nullopt, "1.50", "0.75"},
    {"id_historico_cred_presumido", "40", std::nullopt, std::nullopt, std::nullopt},
    {"descricao_hist_cred_presumido", "Crédito presumido", std::nullopt, std::nullopt, std::nullopt},
    {"ind_mov", "1", "1", "1", "1"},
};

// valor_contabil is the item total plus its IPI: item 2001 gives 100.00 + 5.00 = 105.00 and item
// 2002 gives 50.00 + 2.50 = 52.50, while the inputs have no IPI and keep their totals. Item 1002
// has no id_historico_cred_presumido and must still appear, with a null description, so that
// lookup may not drop rows.
TEST_F(InvoiceViews, GiveEachItemItsOwnValues) {
    const auto in = items("v_nota_entrada_icms");
    const auto out = items("v_nota_saida_icms");
    ASSERT_EQ(in.size(), 2u);
    ASSERT_EQ(out.size(), 2u);
    for (const auto& e : kItems) {
        EXPECT_EQ(in[0].at(e.column), e.in1) << "input item 1 " << e.column;
        EXPECT_EQ(in[1].at(e.column), e.in2) << "input item 2 " << e.column;
        EXPECT_EQ(out[0].at(e.column), e.out1) << "output item 1 " << e.column;
        EXPECT_EQ(out[1].at(e.column), e.out2) << "output item 2 " << e.column;
    }
}

// Situation, register and emission form follow the stored values when they are given.
TEST_F(InvoiceViews, DeriveSituationAndRegisterUnlessStored) {
    // set is an SQL assignment pasted into an UPDATE of document 200, column is what is then read
    // from the output view, and want is the expected text.
    struct Case {
        const char* set;
        const char* column;
        const char* want;
    };
    // Each case starts from the unchanged document 200, which gives cod_sit "00" and registro_efd
    // "C100", and alters one column. The modelo cases also show that a model stored on the
    // document wins over the category's model 55: '57' moves the register to D100 with the
    // category untouched. In the stored cases the value itself must come back, as 'SCAN' does,
    // where the code '2' is translated.
    const std::vector<Case> cases = {
        {"situacao = 'C'", "cod_sit", "02"},
        {"situacao = 'G'", "cod_sit", "04"},
        {"situacao = 'I'", "cod_sit", "05"},
        {"finalidade_emissao = 2", "cod_sit", "06"},
        {"cod_sit = '08'", "cod_sit", "08"},
        {"modelo = '57'", "registro_efd", "D100"},
        {"modelo = '06'", "registro_efd", "C500"},
        {"modelo = '2D'", "registro_efd", "C400"},
        {"modelo = '59'", "registro_efd", "C800"},
        {"modelo = '21'", "registro_efd", "D500"},
        {"registro_efd = 'C800'", "registro_efd", "C800"},
        {"forma_emissao = '2'", "forma_emissao", "Contigencia"},
        {"forma_emissao = 'SCAN'", "forma_emissao", "SCAN"},
    };
    for (const auto& k : cases) {
        // The change lives in a transaction that is never committed. The view is read on the same
        // connection and so sees it, and the rollback gives the next case and the other tests the
        // original row.
        c.exec("BEGIN");
        c.exec(std::string("UPDATE torva_nfe.nota_fiscal SET ") + k.set + " WHERE id_nota_fiscal = 200");
        // Must run before the ROLLBACK, after which the view would show the original values again.
        // One item is enough, since document data repeats on both.
        const auto v = c.value(std::string("SELECT ") + k.column +
                               " FROM torva_fis.v_nota_saida_icms WHERE id_item_nota = 2001");
        c.exec("ROLLBACK");
        // Wrapping want in a Value lets a null result compare as unequal and be reported as an
        // ordinary failure.
        EXPECT_EQ(v, dbtest::Value{k.want}) << k.set;
    }
}

}  // namespace
