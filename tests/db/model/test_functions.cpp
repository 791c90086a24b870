// The stored functions the exporters' queries call, each with a table of cases on a small
// fixture, null and empty arguments included; and the session-private work tables.

#include "PgHelpers.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dbtest::Value;
// Stands for SQL NULL in the expected column of the case tables. It is a different value from an
// empty string, so a function that returns '' where NULL is expected fails its case.
const Value null = std::nullopt;

// Rows shared by the tests, with quantities small enough to add by hand. Company 1 owns warehouses
// A1 and A2, company 2 owns B1. Material 10 on 2024-01-31 has 10 + 10 - 5 = 15 in A1, 5 in A2 and
// 20 in B1, so company 1 holds 20 in all. Near misses stand beside the rows that count: a
// cancelled entry, another company's account with the same classification, dates just outside a
// period. A row added here can change the expected values of several tests, so recompute the sums
// of each test that reads its table.
const char* kFixture = R"SQL(
INSERT INTO torva_fis.empresa (codigo_empresa, razao_social, cgc, inscricao_estadual, uf)
  VALUES (1, 'Um', '11.222.333/0001-81', '111', 'SP'), (2, 'Dois', '', '222', 'SP');
INSERT INTO torva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa) VALUES ('A1', 1), ('A2', 1), ('B1', 2);
INSERT INTO torva_mat.conta_corrente_estoque (codigo_material, data_saldo, tipo, quantidade, valor_unitario, peso, codigo_almoxarifado)
  VALUES (10, '2024-01-01', 'E', 10, 5, 100, 'A1'),
         (10, '2024-01-05', 'E', 10, 7, 100, 'A1'),
         (10, '2024-01-10', 'S', 5, NULL, 50, 'A1'),
         (10, '2024-01-15', 'E', 5, NULL, NULL, 'A2'),
         (10, '2024-01-20', 'E', 20, 9, NULL, 'B1'),
         (10, '2024-02-01', 'E', 5, 10, NULL, 'A1'),
         (11, '2024-01-01', 'E', 3, 2, NULL, 'A1'),
         (11, '2024-01-02', 'S', 3, NULL, NULL, 'A1'),
         (11, '2024-01-03', 'E', 1, 8, NULL, 'A1');
INSERT INTO torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento) VALUES (1, 1, 0), (2, 1, 0), (3, 1, 0);
INSERT INTO torva_nfe.item_nota (id_item_nota, id_nota_fiscal, valor_unitario, total_item)
  VALUES (1, 1, 7.5, 75), (2, 2, 99, 990), (3, 3, NULL, 80);
INSERT INTO torva_mat.nota_entrada (sequencial_nota_entrada, id_nota_fiscal, data_entrada, situacao)
  VALUES (1, 1, '2024-01-05', 'A'), (2, 2, '2024-01-20', 'C'), (3, 3, '2024-01-10', NULL);
INSERT INTO torva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, id_item_nota, codigo_material, quantidade)
  VALUES (1, 1, 1, 10, 10), (2, 2, 2, 10, 10), (3, 3, 3, 10, 10);
INSERT INTO torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, movimentacao_producao)
  VALUES (100, 'P100', 10, NULL), (101, 'P101', 11, 'M');
INSERT INTO torva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, cancelado) VALUES (1, 1, 0), (2, 2, 1);
INSERT INTO torva_ven.item_tabela_preco (sequencial_tabela_preco, sequencial_produto, data_vigencia, preco)
  VALUES (1, 100, '2024-01-01', 10), (1, 100, '2024-02-01', 12), (2, 100, '2024-01-01', 5);
INSERT INTO torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, serie, numero_documento, forma_emissao,
                                   id_param_nfe_contingencia, data_emissao)
  VALUES (10, 1, 1, '1', 10, '2', 5, '2024-03-01'), (11, 1, 1, '1', 11, '2', 5, '2024-03-02'),
         (12, 1, 1, '1', 12, '5', 5, '2024-03-02'), (13, 1, 1, '1', 13, '1', NULL, '2024-03-03'),
         (14, 1, 1, '1', 14, '2', 5, '2024-03-04'), (15, 1, 1, '1', 15, '2', 5, '2024-03-04'),
         (16, 1, 1, '1', 16, '2', 6, '2024-03-05'), (17, 1, 1, '1', 17, '2', 5, '2024-04-01');
INSERT INTO torva_mat.inutilizacao_nfe (codigo_empresa, serie, data_criacao, numero_inicial, numero_final, indicador_operacao)
  VALUES (1, '1', '2024-03-05 10:30', 20, 22, 1), (2, '3', '2024-03-31 23:00', 5, 5, NULL), (1, '1', '2024-04-01', 30, 31, 1);
INSERT INTO torva_mat.inutilizacao_cte (codigo_empresa, serie, data_criacao, numero_inicial, numero_final)
  VALUES (1, '1', '2024-03-31 18:00', 7, 8), (2, '1', '2024-03-10', 9, 9), (1, '1', '2024-02-29', 1, 1);
INSERT INTO torva_pdv.inutilizacao_nfce (codigo_empresa, serie, data_criacao, numero_inicial, numero_final)
  VALUES (1, '9', '2024-03-01 00:00', 100, 101), (1, '9', '2024-02-28', 1, 1);
INSERT INTO torva_fis.conta_contabil (codigo_conta_contabil, classificacao, codigo_empresa, descricao)
  VALUES (1, '1', 1, NULL), (2, '1.01', 1, NULL), (3, '1.01.001', 1, 'Estoques'), (4, '2', 1, NULL),
         (5, '2.01', 2, NULL), (6, '10', 1, NULL), (7, '1.01.001', 2, 'Outra empresa');
UPDATE torva_mat.nota_entrada SET codigo_empresa = 1;
UPDATE torva_nfe.item_nota SET cod_cta_item = '1.01.001' WHERE id_item_nota = 1;
UPDATE torva_nfe.item_nota SET cod_cta_item = '9.99' WHERE id_item_nota = 3;
INSERT INTO torva_fis.saldo_conta (codigo_conta_contabil, data, id_filial, total_debito, total_credito)
  VALUES (3, '2023-12-31', NULL, 100, 0), (3, '2024-01-10', 0, 50, 20), (3, '2023-06-01', 2, 30, NULL),
         (3, '2024-02-01', NULL, 1000, 0);
INSERT INTO torva_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, data_programacao, data_encerramento, situacao, operacao)
  VALUES (1, 1, '2024-03-02', '2024-03-20', NULL, 'P'), (2, 1, '2024-03-25', NULL, NULL, 'P'),
         (3, 1, '2024-03-05', NULL, 'C', 'P'), (4, 1, '2024-01-05', '2024-02-10', NULL, 'P'),
         (5, 2, '2024-03-05', NULL, NULL, 'P'), (6, 1, '2024-03-28', '2024-04-05', NULL, 'P');
INSERT INTO torva_pcp.item_tabela_pcp (id_tabela_pcp, sequencial_produto, quantidade_produzida)
  VALUES (1, 100, 10), (1, 100, 5), (1, 101, 3), (2, 100, 2), (3, 100, 7), (4, 100, 1), (5, 100, 1), (6, 100, 4);
INSERT INTO torva_fis.tributacao_saida (sequencial_nota_saida, codigo_tipo_imposto, base_calculo, imposto_debitado, aliquota)
  VALUES (1, 1, 100, 18, 18), (1, 1, 50, 6, 12), (1, 2, 100, 10, 10);
INSERT INTO torva_mat.tributacao_entrada (sequencial_nota_entrada, codigo_tipo_imposto, base_calculo, imposto_creditado, aliquota)
  VALUES (1, 1, 40, 4.8, 12), (1, 1, 60, 4.2, 7), (1, 2, 100, 10, 10);
INSERT INTO torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, data_emissao)
  VALUES (50, 1, 1, '2024-03-10');
INSERT INTO torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa) VALUES (500, 50, 1);
INSERT INTO torva_nfe.item_nota (id_item_nota, id_nota_fiscal, cfop, aliquota_icms, total_item)
  VALUES (51, 50, 5102, 18, 100), (52, 50, 5102, 18, 50), (53, 50, 5102, 12, 30), (54, 50, 6102, NULL, 20);
)SQL";

// A row of a test's table: an SQL expression and the text it must yield. Numeric results are
// mostly wrapped in trim_scale by the cases, so that 20.000 and 20 both come out as "20" and the
// column's scale doesn't matter.
struct Case {
    std::string sql;  // one value
    Value want;
};

// The tests share one database, filled once, while googletest builds a new fixture object, and so
// a new connection, for each test. Whatever a test commits is therefore seen by the tests after
// it. Tests that change fixture rows work inside BEGIN and ROLLBACK, or delete what they added.
class Functions : public ::testing::Test {
protected:
    // Runs once, before the first fixture object of the suite is built; the connection member
    // relies on that, since it dereferences db while the object is constructed.
    static void SetUpTestSuite() {
        db = new testsupport::TestDatabase();
        db->exec(kFixture);
    }
    // Runs after the last test, when the fixture objects and the connections they held are already
    // gone, so the database is not deleted under an open session.
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }
    static testsupport::TestDatabase* db;
    // Opened by the member initialiser, one session per test. Temporary functions, open
    // transactions and work-table rows left in a session thus don't reach the next test.
    dbtest::Connection c{db->connect()};

    // Evaluates each case as its own SELECT and checks it with EXPECT, not ASSERT, so that one
    // wrong value doesn't hide the cases after it. Call it outside an open transaction: after an
    // error PostgreSQL refuses further statements there until the rollback, and the remaining
    // cases would fail with it.
    void run(const std::vector<Case>& cases) {
        for (const auto& k : cases) {
            Value got;
            try {
                // Only the text after SELECT comes from the case, so a case may be a function
                // call, a call wrapped in trim_scale, or a whole subquery in parentheses.
                got = c.value("SELECT " + k.sql);
            } catch (const std::exception& e) {
                // An SQL error is recorded against its case and the loop goes on. The comparison
                // is skipped because got is still empty and would otherwise pass for a case that
                // expects NULL.
                ADD_FAILURE() << k.sql << ": " << e.what();
                continue;
            }
            EXPECT_EQ(got, k.want) << k.sql;
        }
    }
};
// Null until SetUpTestSuite fills it, and null again after TearDownTestSuite.
testsupport::TestDatabase* Functions::db = nullptr;

// Letters stay, accented ones included, while digits, hyphens and spaces go: 'Ação-1 b' leaves
// "Açãob". When nothing is left, as with '123', the result is NULL.
TEST_F(Functions, SoCaracter) {
    run({{"torva.so_caracter('ABC123')", "ABC"},
         {"torva.so_caracter('Ação-1 b')", "Açãob"},
         {"torva.so_caracter('123')", null},
         {"torva.so_caracter('')", null},
         {"torva.so_caracter(NULL)", null}});
}

// Blanks, carriage returns, line feeds and tabs are removed wherever they stand, not just at the
// ends; other punctuation such as the dot in '123.456' stays. The doubled backslashes reach
// PostgreSQL as single ones, which its E'' strings turn into control characters.
TEST_F(Functions, RetiraEspacosEnter) {
    run({{"torva.retira_espacos_enter(E' a b\\r\\nc\\t')", "abc"},
         {"torva.retira_espacos_enter('123.456')", "123.456"},
         {"torva.retira_espacos_enter(E'  \\n')", null},
         {"torva.retira_espacos_enter('')", null},
         {"torva.retira_espacos_enter(NULL)", null}});
}

// ' pa ' shows that surrounding blanks and letter case don't matter. A code that is no Brazilian
// state, such as 'EX', gives NULL.
TEST_F(Functions, CodigoUfIbge) {
    run({{"torva.codigo_uf_ibge('SP')", "35"},
         {"torva.codigo_uf_ibge(' pa ')", "15"},
         {"torva.codigo_uf_ibge('DF')", "53"},
         {"torva.codigo_uf_ibge('EX')", null},
         {"torva.codigo_uf_ibge('')", null},
         {"torva.codigo_uf_ibge(NULL)", null}});
}

// The answer is 'S' or 'N', also for NULL, so callers can compare it without a null check. The
// good number passes with and without punctuation. Its check digits come from weighted sums modulo
// 11: the first sum is 102, remainder 3, digit 11 - 3 = 8; the second is 120, remainder 10, digit
// 1. The two cases after it each spoil one of these digits, and the later ones have a digit too
// few or a letter at the end.
TEST_F(Functions, Cnpj) {
    run({{"torva_mat.cnpj('11.222.333/0001-81')", "S"},
         {"torva_mat.cnpj('11222333000181')", "S"},
         {"torva_mat.cnpj('11222333000182')", "N"},
         {"torva_mat.cnpj('11222333000191')", "N"},
         {"torva_mat.cnpj('00000000000000')", "N"},
         {"torva_mat.cnpj('1122233300018')", "N"},
         {"torva_mat.cnpj('1122233300018a')", "N"},
         {"torva_mat.cnpj('')", "N"},
         {"torva_mat.cnpj(NULL)", "N"}});
}

// The second argument picks the part of the address line: T for the kind of street, L for its
// name, N for the number, in either case. The kind loses its dot ('Av.' gives "Av"), the number is
// found with or without a comma before it, and a complement after it is left out, so 'Rua A, 10 -
// Sala 2' gives 10 and not 2. 'Brasil, 10' starts with no kind of street: T is NULL and L keeps
// the word.
TEST_F(Functions, FormataLogradouro) {
    run({{"torva_fis.formata_logradouro('Rua das Flores, 123', 'T')", "Rua"},
         {"torva_fis.formata_logradouro('Rua das Flores, 123', 'L')", "das Flores"},
         {"torva_fis.formata_logradouro('Rua das Flores, 123', 'N')", "123"},
         {"torva_fis.formata_logradouro('Av. Brasil 1500', 't')", "Av"},
         {"torva_fis.formata_logradouro('Av. Brasil 1500', 'L')", "Brasil"},
         {"torva_fis.formata_logradouro('Av. Brasil 1500', 'N')", "1500"},
         {"torva_fis.formata_logradouro('Estrada Velha, S/N', 'N')", "S/N"},
         {"torva_fis.formata_logradouro('Rua A, 10 - Sala 2', 'N')", "10"},
         {"torva_fis.formata_logradouro('Praça da Sé', 'T')", "Praça"},
         {"torva_fis.formata_logradouro('Praça da Sé', 'N')", null},
         {"torva_fis.formata_logradouro('Brasil, 10', 'T')", null},
         {"torva_fis.formata_logradouro('Brasil, 10', 'L')", "Brasil"},
         {"torva_fis.formata_logradouro('Rua X, 10', 'Z')", null},
         {"torva_fis.formata_logradouro('', 'L')", null},
         {"torva_fis.formata_logradouro(NULL, 'L')", null},
         {"torva_fis.formata_logradouro('Rua X, 10', NULL)", null}});
}

// Covers level, children and opening balance of an account. The level counts the filled segments,
// so the trailing dot of '1.01.' adds none. The balance is debit minus credit over the days before
// the given date: for account 3 the 1000 posted on 2024-02-01 itself stays out. With third
// argument 1 the rows whose id_filial is null or 0 count, 100 + (50 - 20) = 130; with 3 the row of
// id_filial 2 counts, 30 with its null credit taken as 0; with NULL all of them, 160.
TEST_F(Functions, ContaContabil) {
    run({{"pkg_conta_contabil.nivel('1.01.003')", "3"},
         {"pkg_conta_contabil.nivel('1')", "1"},
         {"pkg_conta_contabil.nivel('1.01.')", "2"},
         {"pkg_conta_contabil.nivel('')", null},
         {"pkg_conta_contabil.nivel(NULL)", null},
         {"pkg_conta_contabil.possui_filhos(1)", "1"},
         {"pkg_conta_contabil.possui_filhos(2)", "1"},
         {"pkg_conta_contabil.possui_filhos(3)", "0"},
         {"pkg_conta_contabil.possui_filhos(4)", "0"},  // '2.01' belongs to another company
         {"pkg_conta_contabil.possui_filhos(6)", "0"},  // '10' is no child of '1'
         {"pkg_conta_contabil.possui_filhos(999)", "0"},
         {"pkg_conta_contabil.possui_filhos(NULL)", "0"},
         {"trim_scale(pkg_conta_contabil.saldo_anterior(3, '2024-01-01', 1, NULL, NULL, NULL))", "100"},
         {"trim_scale(pkg_conta_contabil.saldo_anterior(3, '2024-02-01', 1, NULL, NULL, NULL))", "130"},
         {"trim_scale(pkg_conta_contabil.saldo_anterior(3, '2024-02-01', 3, NULL, NULL, NULL))", "30"},
         {"trim_scale(pkg_conta_contabil.saldo_anterior(3, '2024-02-01', NULL, NULL, NULL, NULL))", "160"},
         {"trim_scale(pkg_conta_contabil.saldo_anterior(3, '2024-02-01', 5, NULL, NULL, NULL))", "0"},
         {"trim_scale(pkg_conta_contabil.saldo_anterior(NULL, '2024-02-01', 1, NULL, NULL, NULL))", null},
         {"trim_scale(pkg_conta_contabil.saldo_anterior(3, NULL, 1, NULL, NULL, NULL))", null}});
}

// The path runs from the entry note and material to the entry item, from there to the invoice
// item's account classification, and then to the account of that classification. Accounts 3 and 7
// both carry '1.01.001' but belong to companies 1 and 2; the entry is company 1's, so the text
// must be "Estoques". Each link that is missing along the way gives NULL.
TEST_F(Functions, ContaContabilItem) {
    run({{"torva_fis.conta_contabil_item(1, 10)", "1.01.001 - Estoques"},
         {"torva_fis.conta_contabil_item(3, 10)", null},  // unknown account
         {"torva_fis.conta_contabil_item(2, 10)", null},  // item without account
         {"torva_fis.conta_contabil_item(1, 11)", null},
         {"torva_fis.conta_contabil_item(NULL, 10)", null},
         {"torva_fis.conta_contabil_item(1, NULL)", null}});
}

// Entries minus exits up to and including the date. Material 10 in company 1 has 10 + 10 - 5 = 15
// on 2024-01-10, 20 once A2 receives 5 on the 15th, and 25 on 2024-02-01, where the time of day in
// the argument makes no difference. An unknown material, a NULL argument or a date before the
// first posting gives 0, not NULL, so callers can do sums with the result.
TEST_F(Functions, EstoqueAtual) {
    run({{"trim_scale(torva_mat.estoque_atual(10, '2024-01-31', 1))", "20"},
         {"trim_scale(torva_mat.estoque_atual(10, '2024-01-10', 1))", "15"},
         {"trim_scale(torva_mat.estoque_atual(10, '2024-02-01 15:00', 1))", "25"},
         {"trim_scale(torva_mat.estoque_atual(10, '2024-01-31', 2))", "20"},
         {"trim_scale(torva_mat.estoque_atual(10, '2023-12-31', 1))", "0"},
         {"trim_scale(torva_mat.estoque_atual(99, '2024-01-31', 1))", "0"},
         {"trim_scale(torva_mat.estoque_atual(NULL, '2024-01-31', 1))", "0"},
         {"trim_scale(torva_mat.estoque_atual(10, NULL, 1))", "0"},
         {"trim_scale(torva_mat.estoque_atual(10, '2024-01-31', NULL))", "0"},
         {"trim_scale(torva_mat.estoque_atual_almoxarifado(10, 'A1', '2024-01-31'))", "15"},
         {"trim_scale(torva_mat.estoque_atual_almoxarifado(10, 'A2', '2024-01-31'))", "5"},
         {"trim_scale(torva_mat.estoque_atual_almoxarifado(11, 'A1', '2024-01-02'))", "0"},
         {"trim_scale(torva_mat.estoque_atual_almoxarifado(10, '', '2024-01-31'))", "0"},
         {"trim_scale(torva_mat.estoque_atual_almoxarifado(10, NULL, '2024-01-31'))", "0"},
         {"trim_scale(torva_mat.estoque_atual_almoxarifado(10, 'A1', NULL))", "0"}});
}

TEST_F(Functions, SaldoEstoqueAtual) {
    // Left open on purpose: each case appends the arguments and two closing parentheses, one for
    // the function call and one for the subquery. The ORDER BY fixes the order of the joined rows,
    // and string_agg over no rows gives NULL, which is how an empty result shows in the table.
    const std::string rows =
        "(SELECT string_agg(concat_ws('|', codigo_empresa, codigo_almoxarifado, codigo_material, trim_scale(quantidade),"
        " trim_scale(peso)), ';' ORDER BY codigo_empresa, codigo_almoxarifado, codigo_material)"
        " FROM pkg_saldo_estoque.ppl_saldo_estoque_atual(";
    // NULL for company, warehouse or material means no restriction on it, whereas a NULL date
    // yields no rows. Weights are summed like quantities, with a null weight as 0: A1 holds 100 +
    // 100 - 50 = 150 of material 10 and A2 holds 0. Material 11 is back in stock on 2024-01-03
    // with 3 - 3 + 1 = 1, but on 2024-01-02 it stands at zero and gets no row at all.
    run({{rows + "1, NULL, NULL, '2024-01-31'))", "1|A1|10|15|150;1|A1|11|1|0;1|A2|10|5|0"},
         {rows + "1, 'A1', 10, '2024-01-31'))", "1|A1|10|15|150"},
         {rows + "NULL, NULL, 10, '2024-01-31'))", "1|A1|10|15|150;1|A2|10|5|0;2|B1|10|20|0"},
         {rows + "1, 'A1', 11, '2024-01-02'))", null},  // nothing left in stock
         {rows + "1, '', NULL, '2024-01-31'))", null},
         {rows + "1, NULL, NULL, NULL))", null}});
}

// The balance on a date from the month rows and the date's month: as the ledger sums it, also
// after postings are added back-dated, moved to another month, retyped and removed.
TEST_F(Functions, SaldoNaDataFollowsTheLedger) {
    // The opening parenthesis makes each case a scalar subquery; the cases close it after the
    // arguments. The last check of this test cuts that first character off again.
    const std::string saldo = "(SELECT concat_ws('|', trim_scale(quantidade), trim_scale(peso)) FROM pkg_saldo_estoque.saldo_na_data(";
    // The dates probe a month from within and from afar: 2024-01-04 sees just the first entry,
    // 2024-02-29 adds February's 5 to January's 15, and 2030 still finds A2's balance of 2024.
    // Without postings the function must still return a row of zeros, because the comparison below
    // joins it laterally and would lose the pair if no row came back.
    run({{saldo + "'A1', 10, '2024-01-31'))", "15|150"},
         {saldo + "'A1', 10, '2024-01-04'))", "10|100"},
         {saldo + "'A1', 10, '2024-02-29'))", "20|150"},
         {saldo + "'A1', 10, '2023-12-31'))", "0|0"},
         {saldo + "'A2', 10, '2030-01-01'))", "5|0"},
         {saldo + "'A1', 11, '2024-01-02'))", "0|0"},
         {saldo + "'A1', 99, '2024-01-31'))", "0|0"},
         {saldo + "NULL, 10, '2024-01-31'))", "0|0"}});
    // Every warehouse and material of the ledger on days around each month's edges, against the
    // ledger's own sum: 'ok' when none differs.
    const std::string confere =
        "SELECT coalesce(string_agg(p.a || '/' || p.m || '@' || d, ', '), 'ok') FROM"
        " (SELECT DISTINCT codigo_almoxarifado AS a, codigo_material AS m FROM torva_mat.conta_corrente_estoque) p"
        " CROSS JOIN unnest(ARRAY[DATE '2023-12-31', '2024-01-01', '2024-01-15', '2024-01-31', '2024-02-01', '2024-03-31',"
        " '2024-05-01']) d"
        " CROSS JOIN LATERAL pkg_saldo_estoque.saldo_na_data(p.a, p.m, d) n"
        " CROSS JOIN LATERAL (SELECT coalesce(sum(CASE c.tipo WHEN 'E' THEN coalesce(c.quantidade, 0)"
        " WHEN 'S' THEN -coalesce(c.quantidade, 0) ELSE 0 END), 0) AS q, coalesce(sum(CASE c.tipo WHEN 'E' THEN"
        " coalesce(c.peso, 0) WHEN 'S' THEN -coalesce(c.peso, 0) ELSE 0 END), 0) AS pe"
        " FROM torva_mat.conta_corrente_estoque c WHERE c.codigo_almoxarifado = p.a AND c.codigo_material = p.m"
        " AND c.data_saldo <= d) l"
        " WHERE n.quantidade <> l.q OR n.peso <> l.pe";
    // First on the untouched fixture: a difference here lies in the function or the month rows as
    // first built, while one further down lies in how they follow a change.
    EXPECT_EQ(c.value(confere), Value("ok"));
    // All changes below stay in this transaction, where the session sees its own uncommitted rows,
    // and the ROLLBACK returns the shared fixture to what the other tests expect.
    c.exec("BEGIN");
    // The posting of 2023-12-20 lies before all others, so it must raise the balance of each later
    // month. Material 12 is new to the ledger and its postings skip March. The rows with a null
    // date or null material belong to no balance, and the ledger's own sum leaves them out too.
    c.exec("INSERT INTO torva_mat.conta_corrente_estoque (codigo_material, data_saldo, tipo, quantidade, peso, codigo_almoxarifado)"
           " VALUES (10, '2023-12-20', 'E', 2, 4, 'A1'), (10, '2024-03-10', 'S', 1, 1, 'A1'), (12, '2024-02-15', 'E', 7, 7, 'A2'),"
           " (12, '2024-04-01', 'S', 2, NULL, 'A2'), (10, NULL, 'E', 50, 50, 'A1'), (NULL, '2024-01-01', 'E', 1, 1, 'A1')");
    EXPECT_EQ(c.value(confere), Value("ok")) << "after inserts";
    // Moves the postings of the 5th, 10th and 15th of January to 14, 19 and 24 February and
    // changes their weight in the same statement, so January must give up the old values and
    // February take the new ones.
    c.exec("UPDATE torva_mat.conta_corrente_estoque SET data_saldo = data_saldo + 40, peso = coalesce(peso, 0) + 1"
           " WHERE codigo_material = 10 AND data_saldo BETWEEN '2024-01-05' AND '2024-01-15'");
    // Turns material 11's entries of 3 and 1 into exits next to the existing exit of 3. The
    // balance ends at -7, so negative stock has to be carried forward like any other.
    c.exec("UPDATE torva_mat.conta_corrente_estoque SET tipo = 'S' WHERE codigo_material = 11 AND tipo = 'E'");
    // Here the warehouse changes and the date doesn't: the 10 units must leave A1's balance and
    // appear in A2's from the same day on.
    c.exec("UPDATE torva_mat.conta_corrente_estoque SET codigo_almoxarifado = 'A2' WHERE codigo_material = 10 AND data_saldo = '2024-01-01'");
    EXPECT_EQ(c.value(confere), Value("ok")) << "after updates";
    // Removes exits in more than one month: the one moved to February above and the one inserted
    // in March.
    c.exec("DELETE FROM torva_mat.conta_corrente_estoque WHERE codigo_material = 10 AND tipo = 'S'");
    EXPECT_EQ(c.value(confere), Value("ok")) << "after deletes";
    c.exec("ROLLBACK");
    // Dropping the leading parenthesis of saldo turns the subquery into a plain SELECT, so a
    // single closing parenthesis ends the call. The value is the fixture's again, which shows that
    // the derived month rows were rolled back together with the ledger.
    EXPECT_EQ(c.value(saldo.substr(1) + "'A1', 10, '2024-01-31') LIMIT 1"), Value("15|150")) << "rolled back";
}

// A moving weighted average per company. For material 10: 10 at 5 gives 5; 10 more at 7 give (50 +
// 70) / 20 = 6; the exit of 5 and A2's uncosted 5 leave 6 on a stock of 20; then 5 at 10 give (120
// + 50) / 25 = 6.8. Material 11 runs out on 2024-01-02, so the next entry at 8 sets the average by
// itself. custo_produto starts from a product and a warehouse and is expected to give the average
// of that warehouse's company: 6 for A1, 9 for B1.
TEST_F(Functions, CustoMedio) {
    run({{"trim_scale(torva_mat.custo_medio(10, '2024-01-01', 1))", "5"},
         {"trim_scale(torva_mat.custo_medio(10, '2024-01-05', 1))", "6"},
         {"trim_scale(torva_mat.custo_medio(10, '2024-01-31', 1))", "6"},  // exits and uncosted entries keep it
         {"trim_scale(torva_mat.custo_medio(10, '2024-02-01', 1))", "6.8"},
         {"trim_scale(torva_mat.custo_medio(10, '2024-01-31', 2))", "9"},
         {"trim_scale(torva_mat.custo_medio(11, '2024-01-03', 1))", "8"},  // empty stock starts anew
         {"trim_scale(torva_mat.custo_medio(10, '2023-12-31', 1))", "0"},
         {"trim_scale(torva_mat.custo_medio(99, '2024-01-31', 1))", "0"},
         {"trim_scale(torva_mat.custo_medio(NULL, '2024-01-31', 1))", "0"},
         {"trim_scale(torva_mat.custo_medio(10, NULL, 1))", "0"},
         {"trim_scale(torva_mat.custo_medio(10, '2024-01-31', NULL))", "0"},
         {"trim_scale(pkg_custo_produto.custo_produto(100, '2024-01-31', 'A1'))", "6"},
         {"trim_scale(pkg_custo_produto.custo_produto(100, '2024-01-31', 'B1'))", "9"},
         {"trim_scale(pkg_custo_produto.custo_produto(999, '2024-01-31', 'A1'))", "0"},
         {"trim_scale(pkg_custo_produto.custo_produto(100, '2024-01-31', ''))", "0"},
         {"trim_scale(pkg_custo_produto.custo_produto(100, '2024-01-31', NULL))", "0"},
         {"trim_scale(pkg_custo_produto.custo_produto(NULL, '2024-01-31', 'A1'))", "0"}});
}

// The average and the stock on a date from the month rows and the date's month: as a walk
// through the whole ledger gives them, also after postings are added back-dated, moved, changed
// and removed, after stock runs out mid-month and goes below zero, and after a warehouse changes
// company.
TEST_F(Functions, CustoMedioAndStockFollowTheLedger) {
    // The reference function below is created in pg_temp inside this transaction, so it goes with
    // the rollback. It defines the rules being compared: on one day entries come before exits,
    // then the posting's id decides; an uncosted entry adds quantity but leaves the average; with
    // stock at or below zero a costed entry replaces the average; rounding to six places happens
    // once, at the end. A change to any of these in custo_medio has to be made here as well.
    c.exec("BEGIN");
    // The walk of every posting of the company's warehouses up to the date.
    c.exec(R"SQL(
CREATE FUNCTION pg_temp.custo_pelo_razao(p_material bigint, p_data date, p_empresa bigint) RETURNS numeric
LANGUAGE plpgsql AS $$
DECLARE q numeric := 0; m numeric := 0; r record;
BEGIN
  FOR r IN SELECT c.tipo, coalesce(c.quantidade, 0) AS n, c.valor_unitario AS v
           FROM torva_mat.conta_corrente_estoque c JOIN torva_mat.almoxarifado a USING (codigo_almoxarifado)
           WHERE c.codigo_material = p_material AND a.codigo_empresa = p_empresa AND c.data_saldo <= p_data
           ORDER BY c.data_saldo, c.tipo <> 'E', c.id_conta_corrente_estoque LOOP
    IF r.tipo = 'E' THEN
      IF r.v IS NOT NULL THEN
        IF q <= 0 THEN m := r.v; ELSIF q + r.n > 0 THEN m := (q * m + r.n * r.v) / (q + r.n); END IF;
      END IF;
      q := q + r.n;
    ELSIF r.tipo = 'S' THEN
      q := q - r.n;
    END IF;
  END LOOP;
  RETURN round(m, 6);
END $$)SQL");
    // Every material and company on days around each month's edges: 'ok' when none differs.
    const std::string confere =
        "SELECT coalesce(string_agg(m || '/' || e || '@' || d, ', '), 'ok') FROM"
        " (SELECT DISTINCT codigo_material AS m FROM torva_mat.conta_corrente_estoque WHERE codigo_material IS NOT NULL) p"
        " CROSS JOIN generate_series(1, 3) e"
        " CROSS JOIN unnest(ARRAY[DATE '2023-12-31', '2024-01-01', '2024-01-03', '2024-01-15', '2024-01-31', '2024-02-01',"
        " '2024-02-16', '2024-02-17', '2024-03-31', '2024-05-01']) d"
        " WHERE torva_mat.custo_medio(m, d, e)::text IS DISTINCT FROM pg_temp.custo_pelo_razao(m, d, e)::text"
        " OR torva_mat.estoque_atual(m, d, e) IS DISTINCT FROM (SELECT coalesce(sum(CASE c.tipo WHEN 'E' THEN c.quantidade"
        " WHEN 'S' THEN -c.quantidade ELSE 0 END), 0) FROM torva_mat.conta_corrente_estoque c"
        " JOIN torva_mat.almoxarifado a USING (codigo_almoxarifado) WHERE c.codigo_material = m AND a.codigo_empresa = e"
        " AND c.data_saldo <= d)";
    // The averages are compared as text, so a differing scale (6 against 6.000000) counts as a
    // difference too, while the stocks are compared as numbers. Company 3 owns no warehouse yet,
    // and both sides must give zero for it.
    EXPECT_EQ(c.value(confere), Value("ok"));
    // Material 12 is built to go below zero within February: 7 in and 7 out on the 15th, 2 out on
    // the 16th, an uncosted 1 in on the 17th, then 4 at 5 on the 18th in the company's other
    // warehouse. The cost 6.333333 puts rounding to the test. Warehouse C1 doesn't exist yet, so
    // its posting belongs to no company until a later step creates it.
    c.exec("INSERT INTO torva_mat.conta_corrente_estoque (codigo_material, data_saldo, tipo, quantidade, valor_unitario, codigo_almoxarifado)"
           " VALUES (10, '2023-12-20', 'E', 2, 4, 'A1'), (10, '2024-01-03', 'E', 3, 6.333333, 'A2'), (12, '2024-02-15', 'E', 7, 3, 'A2'),"
           " (12, '2024-02-15', 'S', 7, NULL, 'A2'), (12, '2024-02-16', 'S', 2, NULL, 'A2'), (12, '2024-02-17', 'E', 1, NULL, 'A2'),"
           " (12, '2024-02-18', 'E', 4, 5, 'A1'), (12, '2024-04-01', 'E', 2, 1.5, 'A2'), (10, NULL, 'E', 50, 1, 'A1'),"
           " (NULL, '2024-01-01', 'E', 1, 1, 'A1'), (10, '2024-01-02', 'E', 1, 99, 'C1')");
    EXPECT_EQ(c.value(confere), Value("ok")) << "after inserts";
    // Before the 18th the stock is 7 - 7 - 2 + 1 = -1 and the average still 3. Averaging on would
    // give (-3 + 20) / 3 = 5.67; starting anew gives the entry's own cost, 5.
    EXPECT_EQ(c.value("SELECT trim_scale(torva_mat.custo_medio(12, '2024-02-18', 1))"), Value("5"))
        << "out of stock and below zero mid-month, the next costed entry starts anew";
    // Shifts January postings into February, which changes the order in which costs are averaged,
    // and so the average of the days between, not just the quantities.
    c.exec("UPDATE torva_mat.conta_corrente_estoque SET data_saldo = data_saldo + 40 WHERE codigo_material = 10"
           " AND data_saldo BETWEEN '2024-01-05' AND '2024-01-15'");
    // Changes the earliest January posting from 10 at 5 to 30 at 6. The average depends on what
    // came before, so each later month of the company has to be worked out again, not only
    // January.
    c.exec("UPDATE torva_mat.conta_corrente_estoque SET quantidade = quantidade * 3, valor_unitario = valor_unitario + 1"
           " WHERE codigo_material = 10 AND data_saldo = '2024-01-01'");
    // Sends material 12's exits to company 2, which never received any: its stock becomes -9 with
    // an average of 0, while company 1 no longer runs out in February. Both companies must be
    // brought up to date by this one statement.
    c.exec("UPDATE torva_mat.conta_corrente_estoque SET codigo_almoxarifado = 'B1' WHERE codigo_material = 12 AND tipo = 'S'");
    EXPECT_EQ(c.value(confere), Value("ok")) << "after updates";
    // This was company 2's single posting of material 10, so its stock and average must fall back
    // to 0 and not keep the last known values.
    c.exec("DELETE FROM torva_mat.conta_corrente_estoque WHERE codigo_material = 10 AND data_saldo = '2024-01-20'");
    // Without the exit the stock of material 11 no longer reaches zero, so the average stops
    // starting anew: (3 * 2 + 1 * 8) / 4 = 3.5 where it was 8.
    c.exec("DELETE FROM torva_mat.conta_corrente_estoque WHERE codigo_material = 11 AND tipo = 'S'");
    EXPECT_EQ(c.value(confere), Value("ok")) << "after deletes";
    // No posting changes here, yet A2's whole history passes from company 1 to company 2, and the
    // averages of both change from its first posting on.
    c.exec("UPDATE torva_mat.almoxarifado SET codigo_empresa = 2 WHERE codigo_almoxarifado = 'A2'");
    // Gives the C1 posting of 2024-01-02 an owner after the fact. Company 3 has stock from that
    // day, 1 at 99.
    c.exec("INSERT INTO torva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa) VALUES ('C1', 3)");
    EXPECT_EQ(c.value(confere), Value("ok")) << "after warehouses change company";
    // B1's postings stay in the ledger but no longer join to a company, so company 2 is left with
    // what A2 holds.
    c.exec("DELETE FROM torva_mat.almoxarifado WHERE codigo_almoxarifado = 'B1'");
    EXPECT_EQ(c.value(confere), Value("ok")) << "after a warehouse goes";
    // TRUNCATE fires no row-level triggers in PostgreSQL, so figures kept by such triggers alone
    // would survive it. The two postings inserted next, on either side of a month's edge, also
    // give the comparison materials to work on: with an empty ledger it would find none and answer
    // 'ok' without having compared anything.
    c.exec("TRUNCATE torva_mat.conta_corrente_estoque");
    c.exec("INSERT INTO torva_mat.conta_corrente_estoque (codigo_material, data_saldo, tipo, quantidade, valor_unitario, codigo_almoxarifado)"
           " VALUES (10, '2024-01-31', 'E', 2, 3, 'A1'), (11, '2024-02-01', 'E', 1, 4, 'A1')");
    EXPECT_EQ(c.value(confere), Value("ok")) << "after the ledger is emptied at once";
    c.exec("ROLLBACK");
    // TRUNCATE is transactional in PostgreSQL, so the fixture's ledger is back and the average is
    // the 6.8 of the CustoMedio test.
    EXPECT_EQ(c.value("SELECT trim_scale(torva_mat.custo_medio(10, '2024-02-01', 1))"), Value("6.8")) << "rolled back";
}

// The latest entry on or before the date gives the price. On 2024-01-31 that is the entry of the
// 10th, since the one of the 20th has status 'C'; it has no unit value, so its total is divided by
// the quantity received, 80 / 10 = 8. On 2024-01-07 the entry of the 5th answers with its own 7.5.
// With no entry so far the result is NULL, not 0.
TEST_F(Functions, ValorUltimaEntrada) {
    run({{"trim_scale(torva_mat.f_valor_ultima_entrada(10, '2024-01-31'))", "8"},  // cancelled entry skipped
         {"trim_scale(torva_mat.f_valor_ultima_entrada(10, '2024-01-07'))", "7.5"},
         {"trim_scale(torva_mat.f_valor_ultima_entrada(10, '2024-01-01'))", null},
         {"trim_scale(torva_mat.f_valor_ultima_entrada(99, '2024-01-31'))", null},
         {"trim_scale(torva_mat.f_valor_ultima_entrada(NULL, '2024-01-31'))", null},
         {"trim_scale(torva_mat.f_valor_ultima_entrada(10, NULL))", null}});
}

// The item's copy of its document's date follows the documents and items as they change: the
// value found through it is the one a sort of every entry by its document's date gives.
TEST_F(Functions, ValorUltimaEntradaFollowsItsDocuments) {
    c.exec("BEGIN");
    // The reference answer, taken straight from the documents. The date is the entry date or,
    // failing that, the issue date; status 'C' or 'R' excludes a document while a null status
    // doesn't; of several items on one date the highest sequence number wins. The check for a zero
    // quantity keeps the division from raising an error.
    c.exec(R"SQL(
CREATE FUNCTION pg_temp.pelas_notas(p_material bigint, p_data date) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(i.valor_unitario, CASE WHEN ie.quantidade <> 0 THEN round(i.total_item / ie.quantidade, 6) END)
  FROM torva_mat.item_entrada ie
  JOIN torva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = ie.sequencial_nota_entrada
  LEFT JOIN torva_nfe.item_nota i ON i.id_item_nota = ie.id_item_nota
  WHERE ie.codigo_material = p_material AND coalesce(ne.data_entrada, ne.data_emissao) <= p_data
    AND coalesce(ne.situacao, '') NOT IN ('C', 'R')
  ORDER BY coalesce(ne.data_entrada, ne.data_emissao) DESC, ie.sequencial_item_entrada DESC
  LIMIT 1 $$)SQL");
    // Makes two checks in one query. Each material and date is compared with the reference, and
    // apart from that the date stored on the items is compared with that of their documents. The
    // second check doesn't depend on m or d, so a single stale copy lists all the pairs: a
    // complete list points to the copy, a short one to the lookup. The LEFT JOIN also demands a
    // null copy where an item has no document.
    const std::string confere =
        "SELECT coalesce(string_agg(m || '@' || d, ', '), 'ok') FROM unnest(ARRAY[10, 11, 12]::bigint[]) m"
        " CROSS JOIN unnest(ARRAY[DATE '2024-01-01', '2024-01-05', '2024-01-09', '2024-01-10', '2024-01-20',"
        " '2024-02-01', '2024-03-01', '2025-01-01']) d"
        " WHERE torva_mat.f_valor_ultima_entrada(m, d) IS DISTINCT FROM pg_temp.pelas_notas(m, d)"
        " OR (SELECT count(*) FROM torva_mat.item_entrada ie LEFT JOIN torva_mat.nota_entrada ne USING (sequencial_nota_entrada)"
        " WHERE ie.data_entrada_nota IS DISTINCT FROM coalesce(ne.data_entrada, ne.data_emissao)) > 0";
    EXPECT_EQ(c.value(confere), Value("ok"));
    // Items before their document; a document with its issue date only; two items on one date.
    c.exec("INSERT INTO torva_nfe.item_nota (id_item_nota, id_nota_fiscal, valor_unitario, total_item)"
           " VALUES (60, 1, 3, 30), (61, 1, NULL, 44), (62, 1, 6, 60)");
    // Items may arrive ahead of their document. Documents 60 to 62 don't exist at this point, so
    // the copied date must be null and the items must not count as entries.
    c.exec("INSERT INTO torva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, id_item_nota, codigo_material, quantidade)"
           " VALUES (60, 60, 60, 11, 10), (61, 60, 61, 11, 4), (62, 61, 62, 12, 10), (63, 62, 60, 10, 10)");
    EXPECT_EQ(c.value(confere), Value("ok")) << "items without their documents";
    // Inserting a document has to reach the items already waiting for it. Number 60 has its issue
    // date alone, 61 has both dates, of which the entry date counts, and 62 carries the excluded
    // status 'R'.
    c.exec("INSERT INTO torva_mat.nota_entrada (sequencial_nota_entrada, data_emissao, data_entrada, situacao)"
           " VALUES (60, '2024-01-09', NULL, NULL), (61, '2024-01-01', '2024-02-01', 'A'), (62, '2024-01-10', NULL, 'R')");
    EXPECT_EQ(c.value(confere), Value("ok")) << "documents after their items";
    // Items 60 and 61 of material 11 both belong to document 60 and so share the date 2024-01-09.
    // Item 61 wins with the higher number, and having no unit value it gives 44 / 4 = 11.
    EXPECT_EQ(c.value("SELECT trim_scale(torva_mat.f_valor_ultima_entrada(11, '2024-01-09'))"), Value("11"))
        << "the later item of the date, its value from the item's total";
    // An entry date filled in later overrides the issue date, so the items go back from the 9th to
    // the 4th of January.
    c.exec("UPDATE torva_mat.nota_entrada SET data_entrada = '2024-01-04' WHERE sequencial_nota_entrada = 60");
    // Clearing the entry date sends document 61 back to its issue date, 2024-01-01. Clearing the
    // status lets document 62 count from 2024-01-10, where its item 63 now beats the fixture's
    // item 3 for material 10, with 3 in place of 8.
    c.exec("UPDATE torva_mat.nota_entrada SET data_entrada = NULL, situacao = NULL WHERE sequencial_nota_entrada IN (61, 62)");
    EXPECT_EQ(c.value(confere), Value("ok")) << "after the documents' dates change";
    // The item changes document, so its date must become that of document 1, 2024-01-05, though
    // neither document was touched.
    c.exec("UPDATE torva_mat.item_entrada SET sequencial_nota_entrada = 1 WHERE sequencial_item_entrada = 62");
    c.exec("UPDATE torva_mat.item_entrada SET codigo_material = 11 WHERE sequencial_item_entrada = 63");
    // Renumbering document 60 leaves items 60 and 61 pointing at a number that no longer exists.
    // Their copied date must become null, as if the document had been deleted.
    c.exec("UPDATE torva_mat.nota_entrada SET sequencial_nota_entrada = 70 WHERE sequencial_nota_entrada = 60");
    EXPECT_EQ(c.value(confere), Value("ok")) << "after items move and a document's key changes";
    // Items outlive their documents here; their dates must be cleared so that the lookup no longer
    // finds them.
    c.exec("DELETE FROM torva_mat.nota_entrada WHERE sequencial_nota_entrada IN (3, 62)");
    EXPECT_EQ(c.value(confere), Value("ok")) << "after documents go";
    c.exec("ROLLBACK");
    EXPECT_EQ(c.value("SELECT trim_scale(torva_mat.f_valor_ultima_entrada(10, '2024-01-31'))"), Value("8")) << "rolled back";
}

// The price in force is the one with the latest starting date not after the given day: 10 through
// January, and 12 from 2024-02-01, that day included. Before the first starting date, or for a
// product the table doesn't list, there is no price and the result is NULL.
TEST_F(Functions, PrecoCalculadoData) {
    run({{"trim_scale(pkg_ajuste_preco_item.preco_calculado_data(1, 100, '2024-01-15'))", "10"},
         {"trim_scale(pkg_ajuste_preco_item.preco_calculado_data(1, 100, '2024-02-01'))", "12"},
         {"trim_scale(pkg_ajuste_preco_item.preco_calculado_data(1, 100, '2023-12-31'))", null},
         {"trim_scale(pkg_ajuste_preco_item.preco_calculado_data(2, 100, '2024-01-15'))", null},  // cancelled table
         {"trim_scale(pkg_ajuste_preco_item.preco_calculado_data(1, 101, '2024-01-15'))", null},
         {"trim_scale(pkg_ajuste_preco_item.preco_calculado_data(NULL, 100, '2024-01-15'))", null},
         {"trim_scale(pkg_ajuste_preco_item.preco_calculado_data(1, NULL, '2024-01-15'))", null},
         {"trim_scale(pkg_ajuste_preco_item.preco_calculado_data(1, 100, NULL))", null}});
}

// Expects the last number of the unbroken run of contingency notes around the given one. Notes 10,
// 11 and 12 share contingency 5 and each answers 12; note 13, issued normally, ends that run, so
// 14 and 15 form a second one that answers 15. Note 16 belongs to contingency 6 and stands alone.
// Note 12 has another form of issue than its neighbours and is still part of their run.
TEST_F(Functions, SequenciaContingencia) {
    // Fixes the period to March, which leaves note 17 of 2024-04-01 outside it; the cases add the
    // remaining arguments and the closing parenthesis.
    const std::string f = "torva_nfe.sequencia_contingencia('2024-03-01', '2024-03-31', ";
    run({{f + "10, 1, '1', 5)", "12"},
         {f + "11, 1, '1', 5)", "12"},
         {f + "12, 1, '1', 5)", "12"},
         {f + "14, 1, '1', 5)", "15"},
         {f + "13, 1, '1', 5)", null},  // issued normally
         {f + "13, 1, '1', NULL)", null},
         {f + "16, 1, '1', 5)", null},  // another contingency
         {f + "16, 1, '1', 6)", "16"},
         {f + "17, 1, '1', 5)", null},  // outside the period
         {f + "10, 1, '2', 5)", null},
         {f + "10, 1, '', 5)", null},
         {f + "10, 2, '1', 5)", null},
         {f + "NULL, 1, '1', 5)", null},
         {"torva_nfe.sequencia_contingencia('2024-03-01', '2024-03-31', 15, 1, '1', 5)", "15"},
         {"torva_nfe.sequencia_contingencia(NULL, '2024-03-31', 10, 1, '1', 5)", null}});
}

TEST_F(Functions, VoidedNumbers) {
    // Joins the rows of a call into one text. It sets no order, so the expected texts also rely on
    // the order in which the functions return their rows. concat_ws drops NULL fields without
    // leaving a gap, so a column that may be NULL has to be coalesced by the caller.
    const auto rows = [](const std::string& cols, const std::string& call) {
        return "(SELECT string_agg(concat_ws('|', " + cols + "), ';') FROM " + call + ")";
    };
    // Each stored range becomes one row per number: 20 to 22 gives three rows. The last day counts
    // in full, so ranges voided at 18:00 or 23:00 on 2024-03-31 are in while those of 2024-04-01
    // are out. A NULL limit on either side gives no rows. The pkg_cte form takes a company first
    // and returns the creation day without its time; giving its last argument as 1 makes no
    // difference here.
    run({{rows("codigo_empresa, serie, numero, coalesce(indicador_operacao::text, '-')",
               "pkg_inutilizacao_nfe.ppl_inutilizacao_nfe('2024-03-01', '2024-03-31')"),
          "1|1|20|1;1|1|21|1;1|1|22|1;2|3|5|-"},
         {rows("codigo_empresa, serie, numero, indicador_operacao", "pkg_inutilizacao_nfe.ppl_inutilizacao_nfe('2024-03-06', '2024-03-30')"), null},
         {rows("codigo_empresa, serie, numero, indicador_operacao", "pkg_inutilizacao_nfe.ppl_inutilizacao_nfe(NULL, '2024-03-31')"), null},
         {rows("codigo_empresa, serie, numero", "pkg_inutilizacao_nfce.ppl_inutilizacao_nfce('2024-03-01', '2024-03-31')"),
          "1|9|100;1|9|101"},
         {rows("codigo_empresa, serie, numero", "pkg_inutilizacao_nfce.ppl_inutilizacao_nfce('2024-03-01', NULL)"), null},
         {rows("codigo_empresa, serie, numero", "pkg_inutilizacao_cte.ppl_inutilizacao_cte('2024-03-01', '2024-03-31')"),
          "1|1|7;1|1|8;2|1|9"},
         {rows("data_criacao, serie, numero", "pkg_cte.ppl_inutilizacao_cte(1, '2024-03-01', '2024-03-31')"),
          "2024-03-31|1|7;2024-03-31|1|8"},
         {rows("data_criacao, serie, numero", "pkg_cte.ppl_inutilizacao_cte(1, '2024-03-01', '2024-03-31', 1)"),
          "2024-03-31|1|7;2024-03-31|1|8"},
         {rows("data_criacao, serie, numero", "pkg_cte.ppl_inutilizacao_cte(2, '2024-02-01', '2024-02-29')"), null},
         {rows("data_criacao, serie, numero", "pkg_cte.ppl_inutilizacao_cte(NULL, '2024-03-01', '2024-03-31')"), null}});
}

TEST_F(Functions, BlocoK230) {
    // An open end date is shown as '-', because concat_ws would otherwise skip the NULL and shift
    // the fields after it.
    const auto rows = [](const std::string& call) {
        return "(SELECT string_agg(concat_ws('|', reg, dt_ini_op, coalesce(dt_fin_op::text, '-'), nro_op, cod_item,"
               " trim_scale(qtde), codigo_produto), ';') FROM " + call + ")";
    };
    // Quantities of one order and product are added up: order 1 has 10 + 5 = 15 of P100. Its 3 of
    // P101, whose product is marked 'M', come from the miudos function instead. Order 3 is
    // cancelled, 4 ended in February and 5 is company 2's. Order 6 ends on 2024-04-05, after the
    // period, so its end date is reported as open; order 2 has no end and still appears in May.
    run({{rows("pkg_bloco_k.ppl_k230('2024-03-01', '2024-03-31', 1)"),
          "K230|2024-03-02|2024-03-20|1|P100|15|P100;K230|2024-03-25|-|2|P100|2|P100;K230|2024-03-28|-|6|P100|4|P100"},
         {rows("pkg_bloco_k.ppl_k230_miudos('2024-03-01', '2024-03-31', 1)"), "K230|2024-03-02|2024-03-20|1|P101|3|P101"},
         {rows("pkg_bloco_k.ppl_k230('2024-03-01', '2024-03-31', 2)"), "K230|2024-03-05|-|5|P100|1|P100"},
         {rows("pkg_bloco_k.ppl_k230('2024-05-01', '2024-05-31', 1)"), "K230|2024-03-25|-|2|P100|2|P100"},
         {rows("pkg_bloco_k.ppl_k230('2024-03-01', '2024-03-31', NULL)"), null},
         {rows("pkg_bloco_k.ppl_k230(NULL, '2024-03-31', 1)"), null}});
}

TEST_F(Functions, GravaTabelaPcpReplacesThePeriod) {
    // For March this counts the three ordinary rows and the one miudos row that the BlocoK230 test
    // lists for company 1.
    const std::string count = "SELECT count(*) FROM torva_fis.bloco_k230 WHERE codigo_empresa = 1";
    c.exec("CALL pkg_bloco_k.grava_tabela_pcp('2024-03-01', '2024-03-31', 1, 77)");
    EXPECT_EQ(c.value(count), "4");
    // The same call again must leave 4 rows, not 8: the procedure replaces what it wrote for the
    // period and company instead of adding to it.
    c.exec("CALL pkg_bloco_k.grava_tabela_pcp('2024-03-01', '2024-03-31', 1, 77)");
    EXPECT_EQ(c.value(count), "4");
    EXPECT_EQ(c.value("SELECT string_agg(numero_op || '/' || codigo_produto || '/' || miudos, ';' ORDER BY numero_op, codigo_produto)"
                      " FROM torva_fis.bloco_k230 WHERE codigo_empresa = 1"),
              "1/P100/0;1/P101/1;2/P100/0;6/P100/0");
    // Without a period or a company the procedure must raise an error, which exec turns into an
    // exception. The count that follows shows that a refused call removed nothing.
    EXPECT_THROW(c.exec("CALL pkg_bloco_k.grava_tabela_pcp(NULL, '2024-03-31', 1, 77)"), std::runtime_error);
    EXPECT_THROW(c.exec("CALL pkg_bloco_k.grava_tabela_pcp('2024-03-01', '2024-03-31', NULL, 77)"), std::runtime_error);
    EXPECT_EQ(c.value(count), "4");
}

// The key has 44 digits: state 35, year and month 2403, the issuer's 14-digit CNPJ, model 57,
// series 001, number 000000123, a 1, the code 00000456 and a check digit, here 8. A series that is
// no number, or NULL, becomes 000, and a code of nine digits keeps its last eight, so 123456789
// goes in as 23456789. A series of four digits or a number of ten isn't cut to fit: the result is
// NULL, since a shortened one would name another document.
TEST_F(Functions, ChaveAcessoCte) {
    run({{"torva_nfe.chave_acesso_cte(35, '2024-03-15', 1, 57, '1', 123, 456)", "35240311222333000181570010000001231000004568"},
         {"torva_nfe.chave_acesso_cte(35, '2024-03-15', 1, 57, 'A', 7, 123456789)", "35240311222333000181570000000000071234567890"},
         {"torva_nfe.chave_acesso_cte(35, '2024-03-15', 1, 57, NULL, 7, 123456789)", "35240311222333000181570000000000071234567890"},
         {"torva_nfe.chave_acesso_cte(torva.codigo_uf_ibge('SP'), '2024-03-15', 1, 57, '1', 123, 456)",
          "35240311222333000181570010000001231000004568"},
         {"torva_nfe.chave_acesso_cte(35, '2024-03-15', 2, 57, '1', 123, 456)", null},  // no CNPJ
         {"torva_nfe.chave_acesso_cte(35, '2024-03-15', 9, 57, '1', 123, 456)", null},
         {"torva_nfe.chave_acesso_cte(35, '2024-03-15', 1, 57, '1234', 123, 456)", null},
         {"torva_nfe.chave_acesso_cte(35, '2024-03-15', 1, 57, '1', 1234567890, 456)", null},
         {"torva_nfe.chave_acesso_cte(NULL, '2024-03-15', 1, 57, '1', 123, 456)", null},
         {"torva_nfe.chave_acesso_cte(35, NULL, 1, 57, '1', 123, 456)", null},
         {"torva_nfe.chave_acesso_cte(35, '2024-03-15', 1, 57, '1', NULL, 456)", null}});
}

// Only rows of tax type 1 count. The outgoing note has base 100 + 50 = 150 and tax 18 + 6 = 24;
// the incoming one has 40 + 60 = 100 and 4.8 + 4.2 = 9. Two rates can't be added: the one expected
// is that of the row with the larger base, 18 on 100 and 7 on 60, which on the incoming note is
// the lower rate. A note without tax rows gives NULL, not 0.
TEST_F(Functions, IcmsOfADocumentFromItsTaxRows) {
    run({{"trim_scale(torva_fis.base_icms(1))", "150"},
         {"trim_scale(torva_fis.valor_icms(1))", "24"},
         {"trim_scale(torva_fis.aliquota_icms(1))", "18"},
         {"torva_fis.base_icms(2)", null},
         {"torva_fis.valor_icms(NULL)", null},
         {"torva_fis.aliquota_icms(NULL)", null},
         {"trim_scale(torva_mat.f_base_icms(1))", "100"},
         {"trim_scale(torva_mat.f_valor_icms(1))", "9"},
         {"trim_scale(torva_mat.f_aliquota_icms(1))", "7"},
         {"torva_mat.f_base_icms(2)", null},
         {"torva_mat.f_valor_icms(NULL)", null},
         {"torva_mat.f_aliquota_icms(NULL)", null}});
}

// The functions the statements call once per row take their keys as integers no narrower than
// the column they look up, so that its index serves the call (a float or numeric key compares
// as its own type and scans the whole table); and each has one form only, so no caller can
// resolve to an older float overload.
TEST_F(Functions, KeyArgumentsAreTypedAsTheirColumns) {
    // Pairs an argument, by name, with the column it is compared to. A function with two keys has
    // one line for each, and a new function called once per row needs its lines here to be
    // covered.
    const struct {
        const char* funcao;
        const char* argumento;
        const char* coluna;  // schema.table.column
    } chaves[] = {
        {"torva_fis.base_icms", "p_sequencial_nota_saida", "torva_fis.tributacao_saida.sequencial_nota_saida"},
        {"torva_fis.valor_icms", "p_sequencial_nota_saida", "torva_fis.tributacao_saida.sequencial_nota_saida"},
        {"torva_fis.aliquota_icms", "p_sequencial_nota_saida", "torva_fis.tributacao_saida.sequencial_nota_saida"},
        {"torva_mat.f_base_icms", "p_sequencial_nota_entrada", "torva_mat.tributacao_entrada.sequencial_nota_entrada"},
        {"torva_mat.f_valor_icms", "p_sequencial_nota_entrada", "torva_mat.tributacao_entrada.sequencial_nota_entrada"},
        {"torva_mat.f_aliquota_icms", "p_sequencial_nota_entrada", "torva_mat.tributacao_entrada.sequencial_nota_entrada"},
        {"torva_fis.conta_contabil_item", "p_sequencial_nota_entrada", "torva_mat.item_entrada.sequencial_nota_entrada"},
        {"torva_fis.conta_contabil_item", "p_codigo_material", "torva_mat.item_entrada.codigo_material"},
        {"torva_mat.estoque_atual", "p_codigo_material", "torva_mat.conta_corrente_estoque.codigo_material"},
        {"torva_mat.estoque_atual", "p_codigo_empresa", "torva_mat.almoxarifado.codigo_empresa"},
        {"torva_mat.estoque_atual_almoxarifado", "p_codigo_material", "torva_mat.conta_corrente_estoque.codigo_material"},
        {"torva_mat.custo_medio", "p_codigo_material", "torva_mat.conta_corrente_estoque.codigo_material"},
        {"torva_mat.custo_medio", "p_codigo_empresa", "torva_mat.almoxarifado.codigo_empresa"},
        {"pkg_custo_produto.custo_produto", "p_sequencial_produto", "torva_ven.produto.sequencial_produto"},
        {"torva_mat.f_valor_ultima_entrada", "p_codigo_material", "torva_mat.item_entrada.codigo_material"},
    };
    for (const auto& k : chaves) {
        const std::string funcao = k.funcao, coluna = k.coluna;
        // Splits schema and function at the first dot. The column below is split at its last dot,
        // because what stands before that is itself a qualified table name, passed whole to
        // regclass.
        const std::string esquema = funcao.substr(0, funcao.find('.')), nome = funcao.substr(funcao.find('.') + 1);
        const auto p2 = coluna.rfind('.');
        // 'ok', or what is wrong: the number of forms, or both types.
        const Value got = c.value(
            "WITH f AS (SELECT p.oid, p.proargtypes::oid[] AS tipos, p.proargnames AS nomes FROM pg_proc p"
            " JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = '" + esquema + "' AND p.proname = '" + nome + "'),"
            " a AS (SELECT t.typname, t.typlen FROM f, unnest(f.tipos, f.nomes) u(tipo, nome)"
            " JOIN pg_type t ON t.oid = u.tipo WHERE u.nome = '" + k.argumento + "'),"
            " c AS (SELECT t.typname, t.typlen FROM pg_attribute at JOIN pg_type t ON t.oid = at.atttypid"
            " WHERE at.attrelid = '" + coluna.substr(0, p2) + "'::regclass AND at.attname = '" + coluna.substr(p2 + 1) + "')"
            " SELECT CASE WHEN (SELECT count(*) FROM f) <> 1 THEN (SELECT count(*) FROM f)::text || ' forms'"
            " WHEN a.typname IN ('int2', 'int4', 'int8') AND c.typname IN ('int2', 'int4', 'int8') AND a.typlen >= c.typlen"
            " THEN 'ok' ELSE coalesce(a.typname, '?') || ' for ' || coalesce(c.typname, '?') END FROM a FULL JOIN c ON true");
        // Type lengths are in bytes: a bigint argument (8) on an integer column (4) is 'ok', while
        // the reverse reads "int4 for int8". The FULL JOIN keeps a row when just one side is
        // found, so a renamed argument shows up as "? for int8" instead of yielding no row.
        EXPECT_EQ(got, Value("ok")) << k.funcao << "(" << k.argumento << ") against " << k.coluna;
    }
}

// Sums the item totals of one outgoing note by CFOP and rate: 100 + 50 = 150 at 18 and 30 at 12.
// The item of CFOP 6102 has no rate and is found both with 0 and with NULL, so a missing rate
// counts as zero on either side. Where nothing matches, be it the rate, the company or the period,
// the sum is 0, not NULL.
TEST_F(Functions, ValorContabilCfopAliquota) {
    // Ends before the company, so the cases supply company, CFOP, note and rate, and close both
    // the call and trim_scale.
    const std::string f = "trim_scale(pkg_nota_saida.valor_contabil_cfop_aliquota('2024-03-01', '2024-03-31', ";
    run({{f + "1, 5102, 500, 18))", "150"},
         {f + "1, 5102, 500, 12))", "30"},
         {f + "1, 6102, 500, 0))", "20"},
         {f + "1, 6102, 500, NULL))", "20"},
         {f + "1, 5102, 500, 7))", "0"},
         {f + "2, 5102, 500, 18))", "0"},
         {f + "1, 5102, NULL, 18))", "0"},
         {"trim_scale(pkg_nota_saida.valor_contabil_cfop_aliquota('2024-04-01', '2024-04-30', 1, 5102, 500, 18))", "0"}});
}

// The work tables are private to the connection that writes them; clearing touches only its rows.
TEST_F(Functions, WorkTablesArePrivateToTheirConnection) {
    // A second session on the same database, open at the same time as the fixture's own;
    // separation between sessions can't be seen with one alone.
    dbtest::Connection other{db->connect()};
    // Both sessions write the same rows, so a shared table would count 2 below where each session
    // must see its own 1.
    for (auto* conn : {&c, &other}) {
        conn->exec("INSERT INTO torva_fis.inconsistencia_contabilizacao (codigo_empresa, descricao_erro) VALUES (1, 'x')");
        conn->exec("INSERT INTO torva_nfe.temp_inscricao_estadual_0015 (uf_dest, inscricao_estadual_dest) VALUES ('SP', '1')");
        conn->exec("INSERT INTO torva_nfe.temp_inscricao_estadual_0150 (id_entidade_dest, fone) VALUES ('5', '99')");
    }
    for (const char* t : {"torva_fis.inconsistencia_contabilizacao", "torva_nfe.temp_inscricao_estadual_0015",
                          "torva_nfe.temp_inscricao_estadual_0150"})
        EXPECT_EQ(c.value(std::string("SELECT count(*) FROM ") + t), "1") << t;
    // Clearing must empty this session's table while the other session, in the midst of its own
    // work, keeps its row.
    c.exec("CALL pkg_inconsistencia_contabil.zera_inconsistencia()");
    EXPECT_EQ(c.value("SELECT count(*) FROM torva_fis.inconsistencia_contabilizacao"), "0");
    EXPECT_EQ(other.value("SELECT count(*) FROM torva_fis.inconsistencia_contabilizacao"), "1");
    // The same check with a plain DELETE that has no WHERE: the statement itself reaches no
    // further than its session's rows.
    c.exec("DELETE FROM torva_nfe.temp_inscricao_estadual_0015");
    EXPECT_EQ(other.value("SELECT count(*) FROM torva_nfe.temp_inscricao_estadual_0015"), "1");
}

TEST_F(Functions, EmpresasPermitidasFollowsTheUsersRows) {
    // With no row in usuario_empresa for the connected user, the view shows both companies of the
    // fixture.
    EXPECT_EQ(c.value("SELECT string_agg(codigo_empresa::text, ',' ORDER BY codigo_empresa) FROM torva.empresas_permitidas"), "1,2");
    // One row is enough to turn the unrestricted view into a list: company 1 disappears because it
    // isn't named. session_user is the login of this connection, the user the view is expected to
    // look up.
    c.exec("INSERT INTO torva.usuario_empresa (usuario, codigo_empresa) VALUES (session_user, 2)");
    EXPECT_EQ(c.value("SELECT string_agg(codigo_empresa::text, ',' ORDER BY codigo_empresa) FROM torva.empresas_permitidas"), "2");
    // The insert above ran outside a transaction and is already committed, so it has to be removed
    // by hand; otherwise later tests under the same login would see company 2 alone through the
    // view. The checks before it use EXPECT, so a mismatch there doesn't skip this line.
    c.exec("DELETE FROM torva.usuario_empresa");
}

}  // namespace
