// The assessment procedures on a fixture of one company's month: the items, per-state rows and
// block E they lead to, read by the field definitions of the EFD guide, their re-runs, partial
// assessments and their copies, the guards, the state funds and runs side by side.

#include "LeituraMes.h"
#include "PgHelpers.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Reads the SQL script that SetUp runs on the new database. The path comes from the build through
// the APURACAO_FIXTURE macro. A file that can't be opened gives an empty string here, not an
// error, so a wrong path shows up later, as tables or rows that the tests don't find.
std::string fixture() {
    std::ifstream f(APURACAO_FIXTURE);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Amount in the file's form: decimal comma, two decimals.
const char* kAmount = "replace(to_char(%s, 'FM9999999990.00'), '.', ',')";

// Wraps the SQL expression e in kAmount, so the formatting happens in the database: 2840 comes out
// as 2840,00 and 0 as 0,00. The result is SQL text to paste into a query, not a formatted number.
// The expression and the wrapper together must fit in buf, because snprintf cuts what goes beyond
// it. A NULL expression stays NULL and would turn the entire concatenated line into NULL.
std::string amount(const std::string& e) {
    char buf[512];
    snprintf(buf, sizeof buf, kAmount, e.c_str());
    return buf;
}

// E110 fields 02-15 of an assessment, as the guide defines them: invoice ICMS of the registration
// group, the assessment's and its partials' items by class (copies out), the previous balance.
std::string e110Sql() {
    // The names are the column aliases of the query below, and their order here is the order of
    // the numbers in the result. Expected strings such as kE110Marco depend on it, so a field
    // added or moved here must be added or moved there too.
    const std::string f[] = {"f02", "f03", "f04", "f05", "f06", "f07", "f08", "f09", "f10", "f11", "f12", "f13", "f14", "f15"};
    std::string cols;
    for (const auto& c : f) cols += (cols.empty() ? "" : " || ' ' || ") + amount(c);
    // The parameter $1 is the assessment's id. Invoice sums cover the companies with the same
    // trimmed cgc and inscricao_estadual as the assessment's own, while items come from the
    // assessment and the partials linked to it. Rows with id_apuracao_icms_item_parcial set are
    // copies of a partial's item and are left out, because the partial's own row is already
    // counted. The previous balance comes from the assessment starting one month earlier, provided
    // it isn't a partial, and is 0 when there is none.
    return R"SQL(
WITH a AS (SELECT * FROM torva_fis.apuracao_icms WHERE id_apuracao_icms = $1::bigint),
g AS (SELECT e.codigo_empresa FROM torva_fis.empresa e, torva_fis.empresa c, a
       WHERE c.codigo_empresa = a.codigo_empresa AND trim(e.cgc) = trim(c.cgc) AND trim(e.inscricao_estadual) = trim(c.inscricao_estadual)),
it AS (SELECT i.valor, coalesce(i.origem, 'M') AS origem, h.tipo, coalesce(h.estorno, 0) AS est, coalesce(h.extra_apuracao, 0) AS ext,
              h.efd_gia, substr(i.codigo_ajuste, 3, 1) AS c3, substr(i.codigo_ajuste, 4, 1) AS c4
         FROM torva_fis.apuracao_icms_item i JOIN torva_fis.historico_icms h USING (id_historico_icms), a
        WHERE i.id_apuracao_icms_item_parcial IS NULL
          AND (i.id_apuracao_icms = a.id_apuracao_icms OR i.id_apuracao_icms IN
               (SELECT r.id_apuracao_icms_parcial FROM torva_fis.relacionamento_apuracao_icms r WHERE r.id_apuracao_icms_principal = a.id_apuracao_icms))),
v AS (SELECT
  (SELECT coalesce(sum(s.valor_icms), 0) FROM torva_fis.v_nota_saida_icms s, a
    WHERE s.codigo_empresa IN (SELECT * FROM g) AND s.data_emissao BETWEEN a.data_inicial AND a.data_final) AS f02,
  (SELECT coalesce(sum(valor), 0) FROM it WHERE tipo = 'D' AND est = 0 AND efd_gia = 1 AND origem <> 'F'
      AND c3 IN ('3', '4', '5') AND c4 IN ('0', '3', '4', '5', '6', '7', '8')) AS f03,
  (SELECT coalesce(sum(valor), 0) FROM it WHERE tipo = 'D' AND est = 0 AND ext = 0 AND efd_gia = 1 AND origem <> 'F' AND c3 = '0' AND c4 = '0') AS f04,
  (SELECT coalesce(sum(valor), 0) FROM it WHERE tipo = 'C' AND est = 1) AS f05,
  (SELECT coalesce(sum(n.valor_icms), 0) FROM torva_fis.v_nota_entrada_icms n, a
    WHERE n.codigo_empresa IN (SELECT * FROM g) AND n.data_saida_entrada BETWEEN a.data_inicial AND a.data_final) AS f06,
  (SELECT coalesce(sum(valor), 0) FROM it WHERE tipo = 'C' AND est = 0 AND efd_gia = 1
      AND c3 IN ('0', '1', '2') AND c4 IN ('0', '3', '4', '5', '6', '7', '8')) AS f07,
  (SELECT coalesce(sum(valor), 0) FROM it WHERE tipo = 'C' AND est = 0 AND efd_gia = 1 AND c3 = '0' AND c4 = '2') AS f08,
  (SELECT coalesce(sum(valor), 0) FROM it WHERE tipo = 'D' AND est = 1) AS f09,
  coalesce((SELECT p.saldo_credor_transportar FROM torva_fis.apuracao_icms p, a
             WHERE p.codigo_empresa = a.codigo_empresa AND p.data_inicial = (a.data_inicial - interval '1 month')::date
               AND NOT EXISTS (SELECT 1 FROM torva_fis.relacionamento_apuracao_icms r WHERE r.id_apuracao_icms_parcial = p.id_apuracao_icms)), 0) AS f10,
  (SELECT coalesce(sum(valor), 0) FROM it WHERE tipo = 'E' AND est = 0 AND origem <> 'U') AS f12,
  (SELECT coalesce(sum(valor), 0) FROM it WHERE est = 0 AND ((tipo = 'D' AND ext = 1) OR origem = 'U')) AS f15),
s AS (SELECT v.*, (f02 + f03 + f04 + f05) - (f06 + f07 + f08 + f09 + f10) AS saldo FROM v),
e AS (SELECT s.*, greatest(saldo, 0) AS f11, greatest(saldo - f12, 0) AS f13, greatest(-(saldo - f12), 0) AS f14 FROM s)
SELECT )SQL" + cols + " FROM e";
}

// E520 fields 02-08: previous IPI balance, invoice IPI and the IPI items.
std::string e520Sql() {
    // Joins the seven fields into one line with a single space between them, as e110Sql does; the
    // separator is skipped while cols is still empty, so the line has no leading space.
    std::string cols;
    for (const char* c : {"f02", "f03", "f04", "f05", "f06", "f07", "f08"}) cols += (cols.empty() ? "" : " || ' ' || ") + amount(c);
    // Unlike E110, the invoice sums cover the assessment's own company alone. The IPI items are
    // found by taking the IPI assessment's id to be equal to the ICMS assessment's id, so $1
    // serves both. Fields 07 and 08 are the two sides of one balance: with credits f04 + f06 + f02
    // against debits f03 + f05, at least one of them is 0.
    return R"SQL(
WITH a AS (SELECT * FROM torva_fis.apuracao_icms WHERE id_apuracao_icms = $1::bigint),
v AS (SELECT
  coalesce((SELECT p.saldo_credor_transportar FROM torva_fis.apuracao_ipi p, a
             WHERE p.codigo_empresa = a.codigo_empresa AND p.data_inicial = (a.data_inicial - interval '1 month')::date), 0) AS f02,
  (SELECT coalesce(sum(s.vlr_ipi_item), 0) FROM torva_fis.v_nota_saida_icms s, a
    WHERE s.codigo_empresa = a.codigo_empresa AND s.data_emissao BETWEEN a.data_inicial AND a.data_final) AS f03,
  (SELECT coalesce(sum(n.vlr_ipi_item), 0) FROM torva_fis.v_nota_entrada_icms n, a
    WHERE n.codigo_empresa = a.codigo_empresa AND n.data_saida_entrada BETWEEN a.data_inicial AND a.data_final) AS f04,
  (SELECT coalesce(sum(i.valor), 0) FROM torva_fis.apuracao_ipi_item i JOIN torva_fis.historico_ipi h USING (id_historico_ipi), a
    WHERE i.id_apuracao_ipi = a.id_apuracao_icms AND h.tipo = 'D') AS f05,
  (SELECT coalesce(sum(i.valor), 0) FROM torva_fis.apuracao_ipi_item i JOIN torva_fis.historico_ipi h USING (id_historico_ipi), a
    WHERE i.id_apuracao_ipi = a.id_apuracao_icms AND h.tipo = 'C') AS f06),
e AS (SELECT v.*, greatest((f04 + f06 + f02) - (f03 + f05), 0) AS f07, greatest((f03 + f05) - (f04 + f06 + f02), 0) AS f08 FROM v)
SELECT )SQL" + cols + " FROM e";
}

// Gives each test its own database, loaded from the fixture script, and the helpers that run the
// procedures and turn the resulting rows into plain text lines. A test usually adds documents
// through c, calls gerar or gerarMarco, and compares itens, st, difal or e110 with literal
// strings. Since googletest builds a new object for each test, nothing a test commits here reaches
// the next one; roles are the exception, as they belong to the server and not to a database.
class Apuracao : public ::testing::Test {
protected:
    // Must stay declared before c: members are built in declaration order, and c connects to this
    // database. They are destroyed in the reverse order, so c goes before the database does.
    testsupport::TestDatabase db;
    dbtest::Connection c{db.connect()};
    void SetUp() override { c.exec(fixture()); }

    // The generation of an assessment in the window's order, in one transaction.
    static void gerar(dbtest::Connection& k, const std::string& principal, const std::string& parcial, const std::string& empresa,
                      const std::string& ini, const std::string& fim) {
        // The ST and DIFAL procedures take a single assessment id, the one that is to own the
        // rows: the partial when there is one, otherwise the principal. The text "0" stands for no
        // partial. With principal 2 and partial 3, t is 3; with 2 and 0, t is 2.
        const std::string t = parcial == "0" ? principal : parcial;
        // The fund and ICMS procedures share this argument list: company, first day, last day,
        // principal, partial. Unlike the ST and DIFAL calls, they get both ids and choose the
        // owner themselves. The values are pasted in as text, so callers pass plain numbers and
        // ISO dates.
        const std::string args = empresa + ", DATE '" + ini + "', DATE '" + fim + "', " + principal + ", " + parcial;
        // All six steps sit in one transaction, so an error in any of them keeps the COMMIT from
        // taking effect and nothing of the run remains. The NULL given to apurar_fundeinfra stands
        // for no typed due date, and the procedure then works one out: StateFunds expects
        // 20/04/2024 that way and 18/04/2024 when the date is passed.
        k.exec("BEGIN;"
               "CALL pkg_apuracao_icms.apurar_feef(" + args + ", 1);"
               "CALL pkg_apuracao_icms.apurar_fundersul(" + args + ", 1);"
               "CALL pkg_apuracao_icms.apurar_fundeinfra(" + args + ", NULL);"
               "CALL pkg_apuracao_icms_st.apurar_icms_st(" + t + ");"
               "CALL pkg_apuracao_difal.apurar_difal(" + t + ");"
               "CALL pkg_apuracao_icms.gerar_apuracao_icms(" + args + ", 1);"
               "COMMIT");
    }
    // The run most tests start from: assessment 2 of company 10 over the whole of March 2024, as a
    // principal without a partial. Repeated calls are part of several tests, which change data
    // between them and look at what the next run does with the change.
    void gerarMarco() { gerar(c, "2", "0", "10", "2024-03-01", "2024-03-31"); }

    // Items of an assessment as "kind historic code value [due]" lines, in order.
    std::vector<std::string> itens(const std::string& id, bool comCopias = false) {
        // Lists the items the procedures wrote (automatico = 1); typed items are left out here,
        // though e110 does count them. For example, origin M, adjustment DA, historic 10, code
        // MS050001 and value 50 give "M/DA 10 MS050001 50.00". An item without an adjustment type
        // keeps the slash, as in "M/ 1 ...". Copies of a partial's items appear, marked "copia",
        // when comCopias is true.
        std::vector<std::string> out;
        // Columns that may be NULL are wrapped in coalesce because || with one NULL makes the
        // entire line NULL. The due date brings its own leading space, so an item without one has
        // no trailing blank. Lines are sorted as text, and tests rely on the positions: the item
        // of historic 1 is read as the first line and the U item as the last.
        for (const auto& r : c.rows("SELECT coalesce(origem, '') || '/' || coalesce(tipo_ajuste, '') || ' ' || id_historico_icms || ' ' || "
                                    "coalesce(codigo_ajuste, '') || ' ' || valor || coalesce(' ' || to_char(data_vencimento, 'DD/MM/YYYY'), '') "
                                    "|| CASE WHEN id_apuracao_icms_item_parcial IS NULL THEN '' ELSE ' copia' END "
                                    "FROM torva_fis.apuracao_icms_item WHERE id_apuracao_icms = $1::bigint AND automatico = 1 "
                                    "AND ($2 = 't' OR id_apuracao_icms_item_parcial IS NULL) ORDER BY 1",
                                    {id, std::string(comCopias ? "t" : "f")}))
            out.push_back(*r[0]);
        return out;
    }
    // The query gives one row for an existing assessment, and the dereference relies on that: id
    // must name a row of apuracao_icms.
    std::string e110(const std::string& id) { return *c.value(e110Sql(), {id}); }
    // Per-state rows: "UF prev devol saida devedor deducao recolher transportar".
    std::vector<std::string> st(const std::string& id) {
        // After the state come eight amounts, the fourth being valor_icms_extra_apuracao_st,
        // between the outputs and the debit balance. In "SP 50,00 66,00 660,00 0,00 544,00 0,00
        // 544,00 0,00" the outputs of 660 less the previous credit of 50 and the returns of 66
        // leave 544 owed, with no deduction, so 544 is payable and nothing is carried on.
        std::vector<std::string> out;
        for (const auto& r : c.rows("SELECT uf || ' ' || " + amount("saldo_credor_periodo_anterior") + " || ' ' || " + amount("valor_devolucao_icms_st") +
                                    " || ' ' || " + amount("valor_saida") + " || ' ' || " + amount("valor_icms_extra_apuracao_st") + " || ' ' || " +
                                    amount("saldo_devedor") + " || ' ' || " + amount("deducao") + " || ' ' || " + amount("imposto_recolher") +
                                    " || ' ' || " + amount("saldo_credor_transportar") +
                                    " FROM torva_fis.apuracao_icms_st WHERE id_apuracao_icms = $1::bigint ORDER BY uf",
                                    {id}))
            out.push_back(*r[0]);
        return out;
    }
    // DIFAL/FCP rows: "UF origin prev debits credits devedor recolher transportar".
    std::vector<std::string> difal(const std::string& id) {
        // A state can have one row for each origin, D and F, so the origin is part of the line and
        // of the sort. DIFAL and FCP columns are added together, which lets the same query print
        // both kinds of row. In "GO D 25,00 140,00 0,00 115,00 115,00 0,00" the debits of 140 less
        // the previous credit of 25 leave 115 to pay.
        std::vector<std::string> out;
        for (const auto& r : c.rows("SELECT uf || ' ' || origem || ' ' || " + amount("saldo_credor_periodo_anterior") + " || ' ' || " +
                                    amount("valor_saida_difal + valor_saida_fcp") + " || ' ' || " + amount("valor_entrada_difal + valor_entrada_fcp") +
                                    " || ' ' || " + amount("saldo_devedor") + " || ' ' || " + amount("imposto_recolher") + " || ' ' || " +
                                    amount("saldo_credor_transportar") +
                                    " FROM torva_fis.apuracao_difal WHERE id_apuracao_icms = $1::bigint ORDER BY uf, origem",
                                    {id}))
            out.push_back(*r[0]);
        return out;
    }
};

// The automatic items of a full March run on the unchanged fixture, in the order itens returns
// them. Two tests compare with this list: the plain run and the run under another login. Only the
// U item has a due date, which itens adds at the end of its line.
const std::vector<std::string> kItensMarco = {
    "M/ 1 MS20000003 300.00",   "M/DA 10 MS050001 50.00", "M/DC 7 MS010002 30.00",
    "M/DI 5 MS030001 25.00",    "M/EG 11 MS010003 120.00", "U/ 8 MS70000002 40.00 10/04/2024"};
// Fields 02 to 15 for the same run. Debits are 2840 + 0 + 100 + 170 = 3110 and credits 830 + 300 +
// 80 + 40 + 1500 = 2750, so the balance in field 11 is 360. The deduction of 50 in field 12 leaves
// 310 to pay in field 13 and nothing to carry on in field 14. Field 15, the 90 outside the
// balance, takes no part in this sum.
const char* kE110Marco = "2840,00 0,00 100,00 170,00 830,00 300,00 80,00 40,00 1500,00 360,00 50,00 310,00 0,00 90,00";

TEST_F(Apuracao, AMonthGivesItsItemsAndBlockE) {
    gerarMarco();
    EXPECT_EQ(itens("2"), kItensMarco);
    EXPECT_EQ(e110("2"), kE110Marco);
    // Debits are 1000 + 30 = 1030 and credits 200 + 10 + 200 = 410, the last 200 being the
    // previous balance. The difference of 620 is owed, so field 07 is 0 and field 08 is 620.
    EXPECT_EQ(*c.value(e520Sql(), {"2"}), "200,00 1000,00 200,00 30,00 10,00 0,00 620,00");

    // an ST deduction typed on PR after the first run
    c.exec("INSERT INTO torva_fis.apuracao_icms_st_item (id_apuracao_icms_st, id_apuracao_icms, id_historico_icms, valor) "
           "SELECT id_apuracao_icms_st, 2, 6, 400 FROM torva_fis.apuracao_icms_st WHERE id_apuracao_icms = 2 AND uf = 'PR'");
    // The deduction hangs on the PR row that the first run created, so this second run has to keep
    // that row and take the typed item into its balance.
    gerarMarco();
    // For PR, 330 of outputs less the typed deduction of 400 leaves nothing payable and a credit
    // of 70 to carry on. SP has no typed item and shows that the deduction stays with its own
    // state.
    EXPECT_EQ(st("2"), (std::vector<std::string>{"PR 0,00 0,00 330,00 0,00 330,00 400,00 0,00 70,00",
                                                 "SP 50,00 66,00 660,00 0,00 544,00 0,00 544,00 0,00"}));
    EXPECT_EQ(difal("2"), (std::vector<std::string>{"GO D 25,00 140,00 0,00 115,00 115,00 0,00", "GO F 0,00 40,00 0,00 40,00 40,00 0,00"}));

    // with the presumed credit in E111 the item takes the assessment code and moves to field 08
    c.exec("UPDATE torva_fis.apuracao_icms SET saida_registro_e111 = 1 WHERE id_apuracao_icms = 2");
    // The flag set on the assessment has no effect until the run is repeated: the item's code is
    // chosen when it is generated.
    gerarMarco();
    EXPECT_EQ(itens("2")[0], "M/ 1 MS020003 300.00");
    // e110Sql picks the field from the third and fourth characters of the code. MS20000003 has 2
    // and 0, which is field 07; MS020003 has 0 and 2, which is field 08. The 300 therefore leaves
    // field 07 and raises field 08 from 80 to 380. Both are credits, so the balance of 360 and the
    // fields after it don't move.
    EXPECT_EQ(e110("2"), "2840,00 0,00 100,00 170,00 830,00 0,00 380,00 40,00 1500,00 360,00 50,00 310,00 0,00 90,00");
}

TEST_F(Apuracao, AStepReadsTheDocumentsAsTheRunLeftThem) {
    // the steps of a run share one read of the month: a document the transaction changes between
    // two steps is read changed by the next one
    c.exec("BEGIN;"
           "CALL pkg_apuracao_icms_st.apurar_icms_st(2);"
           "UPDATE torva_nfe.item_nota SET valor_credito_presumido = 350 WHERE id_item_nota = 1;"
           "UPDATE torva_nfe.item_nota SET valor_icms_st = 340 WHERE id_item_nota = 3;"
           "CALL pkg_apuracao_icms_st.apurar_icms_st(2);"
           "CALL pkg_apuracao_icms.gerar_apuracao_icms(10, DATE '2024-03-01', DATE '2024-03-31', 2, 0, 1);"
           "COMMIT");
    // The ST step had already read the month when the credit went from 300 to 350. An item of 300
    // here would mean that the later step used the rows read before the update.
    EXPECT_EQ(itens("2")[0], "M/ 1 MS20000003 350.00");
    // PR has 330 of outputs on the unchanged fixture. The 340 must come from the second ST call,
    // which replaces what the first one wrote in the same transaction.
    EXPECT_EQ(c.value("SELECT valor_saida::text FROM torva_fis.apuracao_icms_st WHERE id_apuracao_icms = 2 AND uf = 'PR'"), "340.00");
}

// April of company 10: each document shows one way the views derive a line's values.
const char* const kDocumentosAbril =
    "INSERT INTO torva_fin.cidade (id_cidade, uf) VALUES (901, 'RS'), (902, 'SC');"
    // one postal code written with and without the hyphen: the views give a line of its participant once per city
    "INSERT INTO torva_fin.cep (cep, codigo_cidade) VALUES ('90000-000', 901), ('90000000', 902);"
    "INSERT INTO torva_ven.entidade (id_entidade, uf, cep) VALUES (11, NULL, '90000-000'), (12, NULL, NULL), (13, 'BA', NULL);"
    "INSERT INTO torva_fin.cliente (codigo_cliente, id_entidade) VALUES (501, 13);"
    "INSERT INTO torva_mat.fornecedor (codigo_fornecedor, id_entidade) VALUES (601, 11);"
    "INSERT INTO torva_ven.categoria_pedido (sequencial_categoria_pedido, livro_fiscal) VALUES (9, 0);"
    "INSERT INTO torva_mat.categoria_nota_entrada (sequencial_categoria_entrada, livro_fiscal, estorna_credito_gado) VALUES (9, 0, 0);"
    "INSERT INTO torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, situacao, cod_sit, finalidade_emissao, numero_documento,"
    "                                   data_emissao, data_saida_entrada, categoria, id_entidade_dest, uf_dest) VALUES"
    " (201, 10, 1, 'A', NULL, 1, 201, '2024-04-02', '2024-04-02', 1, 11, NULL),"    // state by the postal code: two cities
    " (202, 10, 1, 'A', '01', 1, 202, '2024-04-03', '2024-04-03', 1, 12, 'RJ'),"    // typed situation; state typed on the invoice
    " (203, 10, 1, 'A', NULL, 1, 203, '2024-04-04', '2024-04-04', 1, NULL, NULL),"  // client, number and fund category by the sale
    " (204, 10, 1, 'A', NULL, 1, 204, '2024-04-05', '2024-04-05', 9, 13, NULL),"    // out of the books
    " (205, 10, 1, 'G', NULL, 1, 205, '2024-04-06', '2024-04-06', 1, 13, NULL),"    // denied
    " (206, 10, 1, 'A', NULL, 2, 206, '2024-04-07', '2024-04-07', 1, 13, NULL),"    // complement (06)
    " (207, 10, 1, 'C', '00', 1, 207, '2024-04-08', '2024-04-08', 1, 13, NULL),"    // typed situation over the cancellation
    " (208, 10, 1, 'A', NULL, 1, 208, '2024-04-09', '2024-04-09', 1, 13, NULL),"    // nothing any step reads
    " (209, 10, 1, 'A', NULL, 1, 209, '2024-05-01', '2024-05-01', 1, 13, NULL),"    // next month
    " (211, 10, 0, 'A', NULL, 1, 211, '2024-04-01', '2024-04-02', 1, NULL, NULL),"  // supplier's postal code; cattle category by the entry
    " (212, 10, 0, 'A', NULL, 1, 212, '2024-04-01', '2024-04-03', 1, NULL, NULL),"  // state typed on the entry
    " (213, 10, 0, 'A', NULL, 1, 213, '2024-04-01', '2024-04-04', 1, 13, NULL),"    // no entry record
    " (214, 10, 0, 'A', NULL, 1, 214, '2024-04-01', '2024-04-05', 9, 13, NULL),"    // out of the books
    " (215, 10, 0, 'A', NULL, 1, 215, '2024-04-01', '2024-04-06', 1, 13, NULL),"
    " (216, 10, 0, 'A', NULL, 1, 216, '2024-04-30', '2024-05-02', 1, 13, NULL);"    // entered the next month
    "INSERT INTO torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_categoria_pedido, nota_saida)"
    " VALUES (203, 203, 10, 501, 2, 'NS-203');"
    "INSERT INTO torva_mat.nota_entrada (sequencial_nota_entrada, id_nota_fiscal, codigo_empresa, codigo_fornecedor, sequencial_categoria_entrada,"
    "                                    nota_entrada, uf) VALUES (211, 211, 10, 601, 2, 'NE-211', NULL), (212, 212, 10, 601, 1, 'NE-212', 'PE');"
    "INSERT INTO torva_nfe.item_nota (id_item_nota, id_nota_fiscal, cfop, total_item, valor_frete, valor_ipi, valor_contabil, valor_icms,"
    "                                 valor_icms_st, valor_icms_inter_uf_destino, valor_combate_pobreza, diferencial_aliquota_icms,"
    "                                 valor_credito_presumido) VALUES"
    " (201, 201, 6403, 100, NULL, NULL, 110, 12, 10, NULL, NULL, NULL, NULL),"
    " (202, 202, 6403, 50, NULL, NULL, NULL, 6, 5, NULL, NULL, NULL, NULL),"
    " (203, 203, 5101, 70, 3, 2, NULL, 8, NULL, NULL, NULL, NULL, NULL),"
    " (218, 203, 6403, 70, NULL, NULL, NULL, 8, 2, NULL, NULL, NULL, NULL),"  // read by its value and by its category: once
    " (204, 204, 6403, 70, NULL, NULL, NULL, 8, 7, NULL, NULL, NULL, NULL),"
    " (205, 205, 6403, 30, NULL, NULL, NULL, 4, 3, NULL, NULL, NULL, NULL),"
    " (206, 206, 6108, 40, NULL, NULL, NULL, 0, NULL, NULL, 4, NULL, NULL),"
    " (207, 207, 6108, 80, NULL, NULL, NULL, 0, NULL, 8, NULL, NULL, NULL),"
    " (208, 208, 5101, 90, NULL, NULL, NULL, 11, 0, 0, NULL, NULL, 0),"
    " (209, 209, 6403, 90, NULL, NULL, NULL, 11, 9, NULL, NULL, NULL, NULL),"
    " (211, 211, 1101, 60, NULL, NULL, NULL, 7, NULL, NULL, NULL, NULL, NULL),"
    " (219, 211, 2556, 60, NULL, NULL, NULL, 0, NULL, NULL, NULL, 3, NULL),"
    " (212, 212, 2556, 60, NULL, NULL, NULL, 0, NULL, NULL, NULL, 4, NULL),"
    " (213, 213, 1411, 60, NULL, NULL, NULL, 0, 9, NULL, NULL, NULL, NULL),"
    " (217, 213, 1102, 60, NULL, NULL, NULL, 0, 9, NULL, NULL, NULL, NULL),"
    " (214, 214, 1101, 60, NULL, NULL, NULL, 7, NULL, NULL, NULL, NULL, 5),"
    " (215, 215, 2202, 60, NULL, NULL, NULL, 0, NULL, NULL, 3, NULL, NULL),"
    " (216, 216, 2556, 60, NULL, NULL, NULL, 0, NULL, NULL, NULL, 4, NULL)";

// Compares the month the procedures read for themselves with the rows of the invoice views, by way
// of diferencasDoMes. The expected row count matters as much as the empty difference: without it,
// two empty sides would also compare equal.
TEST_F(Apuracao, TheMonthsReadGivesTheInvoiceViewsRows) {
    c.exec(kDocumentosAbril);
    // The values for diferencasDoMes, with the number of rows the views must give. The text in
    // entre is SQL run between two reads of the month in one transaction; when it is empty, the
    // month is read once.
    struct Caso {
        std::string empresas, ini, fim, entre;
        long linhas;
    };
    // April's 15 rows are seven of outputs and eight of inputs. Items 202, 203, 218, 206 and 207
    // give one each and 201 gives two, because its postal code matches two cities. Items 211, 219
    // and 212 give two each, through their supplier's postal code, and 213 and 215 one each. The
    // third case adds March's 8 to these 15, so company 20 brings no row of its own.
    const std::vector<Caso> casos = {
        {"{10}", "2024-04-01", "2024-04-30", "", 15},
        {"{10}", "2024-03-01", "2024-03-31", "", 8},
        {"{10,20}", "2024-03-01", "2024-04-30", "", 23},
        // a step after a change to a table the lines are joined with reads the month again
        {"{10}", "2024-04-01", "2024-04-30", "UPDATE torva_ven.entidade SET uf = 'AM' WHERE id_entidade = 13", 15},
        {"{10}", "2024-04-01", "2024-04-30", "UPDATE torva_fin.cep SET codigo_cidade = 902 WHERE cep = '90000-000'", 15},
    };
    for (const auto& k : casos) {
        // The helper ends with a ROLLBACK, so the table changes of one case don't reach the next,
        // and the order of the cases doesn't matter. Both last cases keep 15 rows because the
        // updates change what a row says and not how many there are.
        const auto [so, linhas] = apuracaotest::diferencasDoMes(c, k.empresas, k.ini, k.fim, k.entre);
        EXPECT_EQ(so, std::vector<std::string>{}) << k.empresas << " " << k.ini << " " << k.entre;
        EXPECT_EQ(linhas, k.linhas) << k.empresas << " " << k.ini << " " << k.entre;
    }
}

// The EFD run's month table holds the invoice views' lines of the run's companies and period, with
// the views' column types: the April documents above, and what only the EFD run reads of them.
TEST_F(Apuracao, TheEFDRunsMonthHoldsTheInvoiceViewsLines) {
    // These are the same documents as in the previous test, but each test has its own database, so
    // they are loaded again before being altered.
    c.exec(kDocumentosAbril);
    // Moving documents 215 and 216 to company 11 is what separates the scopes: company 11 has
    // company 10's CNPJ but not its state registration. Document 215 also loses its entry date, so
    // that its issue date alone can bring it into the period. These statements are committed
    // before the cases run and hold for all of them.
    c.exec(// a company of company 10's CNPJ with another state registration
           "INSERT INTO torva_fis.empresa (codigo_empresa, cgc, inscricao_estadual, uf) VALUES (11, '10.000.000/0001-10', '281000011', 'MS');"
           "UPDATE torva_nfe.nota_fiscal SET codigo_empresa = 11 WHERE id_nota_fiscal IN (215, 216);"
           // an input issued in the period without an entry date
           "UPDATE torva_nfe.nota_fiscal SET data_saida_entrada = NULL WHERE id_nota_fiscal = 215;"
           // book observations: two of one document, one of an input
           "INSERT INTO torva_fis.observacao_livro (id_observacao_livro, id_nota_fiscal, descricao) VALUES (1, 201, 'a'), (2, 201, 'b'), (3, 211, 'c');"
           // a model and an emission form by its code, a register typed and an emission form by its name
           "UPDATE torva_nfe.nota_fiscal SET modelo = '65', forma_emissao = '9' WHERE id_nota_fiscal = 202;"
           "UPDATE torva_nfe.nota_fiscal SET registro_efd = 'C800', forma_emissao = 'Normal' WHERE id_nota_fiscal = 212;"
           // the register by the category's model, and a plate on the entry record
           "UPDATE torva_mat.categoria_nota_entrada SET id_modelo_documento_efd = (SELECT min(id_modelo_documento_efd) FROM torva_fis.modelo_documento_efd)"
           " WHERE sequencial_categoria_entrada = 2;"
           "UPDATE torva_mat.nota_entrada SET placa_veiculo = 'ABC1234', uf_placa = 'PR', serie = '7' WHERE id_nota_fiscal = 211");
    // The values for diferencasDoMesEFD. The scope letter goes on to efd_carrega_mes and to
    // grupo_empresas, so the month and the views' side choose their companies by the same rule.
    struct Caso {
        std::string empresa, escopo, ini, fim;
        long linhas;
    };
    // Unlike the previous test, this one counts lines without an amount condition. Company 10's
    // April has nine output lines, now with 205 and 208, and eight input lines, now with 217,
    // which makes 17. Scope C adds 215 and 216 of company 11, both issued in April, for 19. From
    // March to May it is March's 10, these 19 and document 209 of 1 May, which makes 30.
    const std::vector<Caso> casos = {
        {"10", "E", "2024-04-01", "2024-04-30", 17},
        // the CNPJ's companies, and the registration's (company 10 alone)
        {"10", "C", "2024-04-01", "2024-04-30", 19},
        {"10", "R", "2024-04-01", "2024-04-30", 17},
        // a document issued in the period and entered after it, one entered in it
        {"11", "E", "2024-04-01", "2024-05-31", 2},
        {"10", "E", "2024-03-01", "2024-03-31", 10},
        {"10", "C", "2024-03-01", "2024-05-31", 30},
        // a company that does not exist: an empty month
        {"99", "E", "2024-04-01", "2024-04-30", 0},
    };
    for (const auto& k : casos) {
        // The list so also reports columns whose type, name or collation differs between the two
        // tables, so it can be non-empty even when the values of all rows agree.
        const auto [so, linhas] = apuracaotest::diferencasDoMesEFD(c, k.empresa, k.escopo, k.ini, k.fim);
        EXPECT_EQ(so, std::vector<std::string>{}) << k.empresa << " " << k.escopo << " " << k.ini;
        EXPECT_EQ(linhas, k.linhas) << k.empresa << " " << k.escopo << " " << k.ini;
    }
}

TEST_F(Apuracao, ARerunKeepsRowsIdsAndTypedData) {
    gerarMarco();
    // Pairs each item's id with its value over the whole table, ordered by id. A run that deleted
    // items and inserted them again would give new ids and so another string, even with equal
    // values.
    const std::string ids = "SELECT string_agg(id_apuracao_icms_item::text || ':' || valor, ',' ORDER BY id_apuracao_icms_item) FROM torva_fis.apuracao_icms_item";
    const std::string stIds = "SELECT string_agg(id_apuracao_icms_st::text || uf, ',' ORDER BY 1) FROM torva_fis.apuracao_icms_st WHERE id_apuracao_icms = 2";
    // Puts hand-typed data on rows the procedures created: a due date on the U item, and a revenue
    // code and due date on the SP row. The snapshots are taken after this, so that the run that
    // follows has something to overwrite.
    c.exec("UPDATE torva_fis.apuracao_icms_item SET data_vencimento = '2024-04-15' WHERE origem = 'U';"
           "UPDATE torva_fis.apuracao_icms_st SET codigo_receita_efd = '100099', data_vencimento_recolher = '2024-04-09' WHERE uf = 'SP' AND id_apuracao_icms = 2");
    const auto antes = c.value(ids);
    const auto stAntes = c.value(stIds);
    gerarMarco();
    // Equal strings mean that the run found its own items again and updated them in place.
    // Whatever points to an item by its id, such as a copy or its additional information, depends
    // on this.
    EXPECT_EQ(c.value(ids), antes);
    EXPECT_EQ(c.value(stIds), stAntes);
    EXPECT_EQ(itens("2").back(), "U/ 8 MS70000002 40.00 15/04/2024");
    EXPECT_EQ(c.value("SELECT codigo_receita_efd || ' ' || data_vencimento_recolher FROM torva_fis.apuracao_icms_st WHERE uf = 'SP' AND id_apuracao_icms = 2"),
              "100099 2024-04-09");
    // The typed items of the fixture. They must come through both runs with their values and in
    // their order, as the generation is to touch automatic items alone.
    EXPECT_EQ(c.value("SELECT string_agg(valor::text, ',' ORDER BY id_apuracao_icms_item) FROM torva_fis.apuracao_icms_item WHERE automatico = 0"),
              "100.00,80.00,20.00,15.00,50.00");

    // S1 cancelled: its presumed credit, undue debit and FUNDERSUL go, nothing doubles
    c.exec("UPDATE torva_nfe.nota_fiscal SET situacao = 'C' WHERE id_nota_fiscal = 1");
    gerarMarco();
    // Of the six automatic items, the three that came from the cancelled invoice are gone:
    // historic 1, DI and U. The run thus has to remove automatic items that no document supports
    // any more, besides updating those that remain.
    EXPECT_EQ(itens("2"), (std::vector<std::string>{"M/DA 10 MS050001 50.00", "M/DC 7 MS010002 30.00", "M/EG 11 MS010003 120.00"}));
}

TEST_F(Apuracao, APartialOwnsItsDaysAndIsCopiedToThePrincipal) {
    // Assessment 3 covers 1 to 15 March. The row in relacionamento_apuracao_icms is what makes it
    // a partial of 2; without that link the generation refuses it, as the "unlinked partial" guard
    // shows.
    c.exec("INSERT INTO torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final) VALUES (3, 10, 'P', '2024-03-01', '2024-03-15');"
           "INSERT INTO torva_fis.relacionamento_apuracao_icms (id_apuracao_icms_parcial, id_apuracao_icms_principal) VALUES (3, 2)");
    // The principal is 2 and the partial 3, so the rows belong to 3: the ICMS step gets both ids,
    // and the ST and DIFAL steps get 3 alone.
    gerar(c, "2", "3", "10", "2024-03-01", "2024-03-15");
    EXPECT_EQ(itens("3"), (std::vector<std::string>{"M/ 1 MS20000003 300.00", "M/DA 10 MS050001 50.00", "M/DI 5 MS030001 25.00"}));
    // SP differs from the full month by its returns of 66, which are not in these days: 660 less
    // 50 gives 610 here, against 544 for the whole of March.
    EXPECT_EQ(st("3"), (std::vector<std::string>{"PR 0,00 0,00 330,00 0,00 330,00 0,00 330,00 0,00", "SP 50,00 0,00 660,00 0,00 610,00 0,00 610,00 0,00"}));
    EXPECT_EQ(difal("3"), (std::vector<std::string>{"GO D 25,00 140,00 0,00 115,00 115,00 0,00", "GO F 0,00 40,00 0,00 40,00 40,00 0,00"}));

    gerarMarco();
    // The principal keeps as its own the items that the partial didn't take. The U item is among
    // them: the partial's run leaves no such item on 3, and the full run puts it on 2.
    EXPECT_EQ(itens("2"), (std::vector<std::string>{"M/DC 7 MS010002 30.00", "M/EG 11 MS010003 120.00", "U/ 8 MS70000002 40.00 10/04/2024"}));
    EXPECT_EQ(itens("2", true).size(), 6u);  // the partial's three copies
    // Splitting the month must not change the declaration. The query takes the partial's three
    // items from assessment 3 and skips their copies on 2, so the 300, 50 and 25 are counted once
    // each.
    EXPECT_EQ(e110("2"), kE110Marco);

    // a hand edit of the partial's item, with its additional information, shows on the copy
    c.exec("UPDATE torva_fis.apuracao_icms_item SET valor = 310, observacao = 'corrigido' WHERE id_apuracao_icms = 3 AND tipo_ajuste IS NULL;"
           "INSERT INTO torva_fis.historico_icms_inf_adicionais (id_apuracao_icms_item, numero_processo) "
           "SELECT id_apuracao_icms_item, 'P-1' FROM torva_fis.apuracao_icms_item WHERE id_apuracao_icms = 3 AND tipo_ajuste IS NULL");
    // No procedure is called between the hand edit and this query, so the database itself has to
    // carry the change over to the copy. The join goes from the copy to its source through
    // id_apuracao_icms_item_parcial, and the additional information is looked up under the copy's
    // own id.
    EXPECT_EQ(c.value("SELECT c.valor || ' ' || c.observacao || ' ' || x.numero_processo FROM torva_fis.apuracao_icms_item c "
                      "JOIN torva_fis.apuracao_icms_item o ON o.id_apuracao_icms_item = c.id_apuracao_icms_item_parcial "
                      "JOIN torva_fis.historico_icms_inf_adicionais x ON x.id_apuracao_icms_item = c.id_apuracao_icms_item "
                      "WHERE o.id_apuracao_icms = 3 AND o.tipo_ajuste IS NULL AND c.id_apuracao_icms = 2"),
              "310.00 corrigido P-1");
}

TEST_F(Apuracao, CreditsAreCarriedOn) {
    // Creates the PR row by hand before the first run, with a deduction of 400 on it. March's 330
    // of outputs then ends in a credit of 70, which April is to receive. The run has to adopt the
    // existing row and not add a second one for PR.
    c.exec("INSERT INTO torva_fis.apuracao_icms_st (id_apuracao_icms, uf) VALUES (2, 'PR');"
           "INSERT INTO torva_fis.apuracao_icms_st_item (id_apuracao_icms_st, id_apuracao_icms, id_historico_icms, valor) "
           "SELECT id_apuracao_icms_st, 2, 6, 400 FROM torva_fis.apuracao_icms_st WHERE id_apuracao_icms = 2 AND uf = 'PR'");
    gerarMarco();
    c.exec("INSERT INTO torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final) VALUES (4, 10, 'P', '2024-04-01', '2024-04-30')");
    gerar(c, "4", "0", "10", "2024-04-01", "2024-04-30");
    // April has no ST document yet, still PR gets a row: the 70 from March comes in as the
    // previous balance and leaves as the balance to carry on. SP ended March with tax to pay and
    // no credit, so it gets no row.
    EXPECT_EQ(st("4"), (std::vector<std::string>{"PR 70,00 0,00 0,00 0,00 0,00 0,00 0,00 70,00"}));
    EXPECT_TRUE(difal("4").empty());  // March left no DIFAL credit

    // a Goiás month with only a returned sale carries its credit on
    c.exec("INSERT INTO torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, data_emissao, data_saida_entrada, categoria, id_entidade_dest) "
           "VALUES (41, 10, 0, 0, '55', '2024-04-10', '2024-04-10', 1, 3);"
           "INSERT INTO torva_nfe.item_nota (id_item_nota, id_nota_fiscal, cfop, valor_icms, valor_icms_inter_uf_destino) VALUES (41, 41, 2202, 0, 140)");
    gerar(c, "4", "0", "10", "2024-04-01", "2024-04-30");
    // The returned sale gives a credit of 140 against no debit, so nothing is payable and all 140
    // is carried on. The run over the same assessment also has to add a row that the first run of
    // April had no reason to write.
    EXPECT_EQ(difal("4"), (std::vector<std::string>{"GO D 0,00 0,00 140,00 0,00 0,00 140,00"}));
}

TEST_F(Apuracao, SenderShareAndExtemporaneousST) {
    // Document 51 splits its differential into 80 for the destination state and 20 for the
    // sender's. Document 52 is marked with situation 01 and has 90 of ST.
    c.exec("INSERT INTO torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final) VALUES (5, 20, 'P', '2018-06-01', '2018-06-30');"
           "INSERT INTO torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, data_emissao, data_saida_entrada, categoria, id_entidade_dest, cod_sit) "
           "VALUES (51, 20, 1, 0, '55', '2018-06-04', '2018-06-04', 1, 3, NULL), (52, 20, 1, 0, '55', '2018-06-05', '2018-06-05', 1, 1, '01');"
           "INSERT INTO torva_nfe.item_nota (id_item_nota, id_nota_fiscal, cfop, valor_icms, valor_icms_inter_uf_destino, valor_icms_inter_uf_remetente, valor_icms_st) "
           "VALUES (51, 51, 6108, 120, 80, 20, NULL), (52, 52, 6403, 100, NULL, NULL, 90)");
    gerar(c, "5", "0", "20", "2018-06-01", "2018-06-30");
    // One document leads to two rows: the destination's 80 goes to GO and the sender's 20 to MS,
    // each with its own balance.
    EXPECT_EQ(difal("5"), (std::vector<std::string>{"GO D 0,00 80,00 0,00 80,00 80,00 0,00", "MS D 0,00 20,00 0,00 20,00 20,00 0,00"}));
    // The 90 goes to the extra-assessment column and not to the outputs, so it adds nothing to the
    // state's debit balance or to the tax payable.
    EXPECT_EQ(st("5"), (std::vector<std::string>{"SP 0,00 0,00 0,00 90,00 0,00 0,00 0,00 0,00"}));
}

TEST_F(Apuracao, GuardsRaiseAndWriteNothing) {
    // Assessment 6 covers the second half of March and is left without a link to a principal: one
    // case needs it that way, and another links it in its own setup. Assessment 7 and invoice 71
    // give company 40 something for the fund step to work on.
    c.exec("INSERT INTO torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final) VALUES (6, 10, 'P', '2024-03-16', '2024-03-31');"
           "INSERT INTO torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final) VALUES (7, 40, 'P', '2024-03-01', '2024-03-31');"
           "INSERT INTO torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, data_emissao, data_saida_entrada, categoria) "
           "VALUES (71, 40, 1, 0, '55', '2024-03-04', '2024-03-04', 4);"
           "INSERT INTO torva_nfe.item_nota (id_item_nota, id_nota_fiscal, cfop, total_item, valor_icms) VALUES (71, 71, 5101, 1000, 0)");
    // Three row counts in one string, such as "5/2/2", taken before the first case and compared
    // after each one, so a guard that raises its error after leaving rows behind in any of these
    // tables would be noticed.
    const std::string count = "SELECT (SELECT count(*) FROM torva_fis.apuracao_icms_item) || '/' || (SELECT count(*) FROM torva_fis.apuracao_icms_st) "
                              "|| '/' || (SELECT count(*) FROM torva_fis.apuracao_difal)";
    const auto antes = c.value(count);
    // The setup runs right before the call, in the same string and transaction, so it must be
    // empty or end with a semicolon. The message is a fragment searched for in the error text and
    // not the full text.
    struct Case {
        const char* name;
        const char* setup;
        const char* call;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"closed", "", "CALL pkg_apuracao_icms.gerar_apuracao_icms(10, '2024-02-01', '2024-02-29', 1, 0, 1)", "está fechada"},
        {"closed ST", "", "CALL pkg_apuracao_icms_st.apurar_icms_st(1)", "está fechada"},
        {"unlinked partial", "", "CALL pkg_apuracao_icms.gerar_apuracao_icms(10, '2024-03-16', '2024-03-31', 2, 6, 1)", "não é uma apuração parcial"},
        {"partial as principal", "INSERT INTO torva_fis.relacionamento_apuracao_icms (id_apuracao_icms_parcial, id_apuracao_icms_principal) VALUES (6, 2);",
         "CALL pkg_apuracao_icms.gerar_apuracao_icms(10, '2024-03-16', '2024-03-31', 6, 0, 1)", "é uma apuração parcial"},
        {"missing parameter", "DELETE FROM torva_fis.parametro_ajuste_apuracao WHERE codigo_empresa = 10 AND tipo = 'EG';",
         "CALL pkg_apuracao_icms.gerar_apuracao_icms(10, '2024-03-01', '2024-03-31', 2, 0, 1)", "\"EG\""},
        {"unfit code", "UPDATE torva_fis.parametro_ajuste_apuracao SET codigo_ajuste = 'MS000009' WHERE codigo_empresa = 10 AND tipo = 'DI';",
         "CALL pkg_apuracao_icms.gerar_apuracao_icms(10, '2024-03-01', '2024-03-31', 2, 0, 1)", "não corresponde ao histórico 5"},
        {"historic not reported", "UPDATE torva_nfe.item_nota SET id_historico_cred_presumido = 13 WHERE id_item_nota = 1;",
         "CALL pkg_apuracao_icms.gerar_apuracao_icms(10, '2024-03-01', '2024-03-31', 2, 0, 1)", "EFD_GIA"},
        {"presumed credit without historic", "UPDATE torva_nfe.item_nota SET id_historico_cred_presumido = NULL WHERE id_item_nota = 1;",
         "CALL pkg_apuracao_icms.gerar_apuracao_icms(10, '2024-03-01', '2024-03-31', 2, 0, 1)", "sem histórico no documento 1"},
        {"fund historic not T", "UPDATE torva_ven.categoria_ajustes_efd SET id_historico_icms = 9 WHERE finalidade = 'FI';",
         "CALL pkg_apuracao_icms.apurar_fundeinfra(40, '2024-03-01', '2024-03-31', 7, 0, NULL)", "deve ser do tipo T"},
    };
    // Each case has its own transaction. After the expected error PostgreSQL refuses further
    // commands until the ROLLBACK, which also undoes the setup, so a deleted parameter or a
    // changed code isn't there for the next case.
    for (const auto& k : cases) {
        c.exec("BEGIN");
        try {
            c.exec(std::string(k.setup) + k.call);
            ADD_FAILURE() << k.name << ": no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << k.name << ": " << e.what();
            // The guards mark their messages with this word. Checking it tells a refusal by the
            // procedures from an ordinary database error that happens to contain the fragment.
            EXPECT_NE(std::string(e.what()).find("Atenção!"), std::string::npos) << k.name;
        }
        c.exec("ROLLBACK");
        EXPECT_EQ(c.value(count), antes) << k.name;
    }
    // FUNDERSUL before March 2019: nothing at all
    c.exec("INSERT INTO torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final) VALUES (8, 10, 'P', '2019-02-01', '2019-02-28');"
           "UPDATE torva_nfe.nota_fiscal SET data_emissao = '2019-02-05' WHERE id_nota_fiscal = 1;"
           "CALL pkg_apuracao_icms.apurar_fundersul(10, '2019-02-01', '2019-02-28', 8, 0, 1)");
    // Here the procedure is expected to return without an error and without rows, although invoice
    // 1, which gives the U item in March 2024, was moved into the period. The calls run outside
    // the loop's transactions, so what they write would be committed and counted.
    EXPECT_EQ(c.value(count), antes);
}

TEST_F(Apuracao, StateFunds) {
    // Company 30 has two outputs of categories 2 and 3; company 40 has one of category 4, one of
    // category 5, and a cancelled one, 43, of category 4. The fund amounts are checked against the
    // items of each company's own assessment.
    c.exec("INSERT INTO torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final) "
           "VALUES (30, 30, 'P', '2024-03-01', '2024-03-31'), (40, 40, 'P', '2024-03-01', '2024-03-31');"
           "INSERT INTO torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, modelo, data_emissao, data_saida_entrada, categoria, id_entidade_dest) "
           "VALUES (31, 30, 1, 0, 'A', '55', '2024-03-04', '2024-03-04', 2, 5), (32, 30, 1, 0, 'A', '55', '2024-03-05', '2024-03-05', 3, 5),"
           "       (41, 40, 1, 0, 'A', '55', '2024-03-04', '2024-03-04', 4, 3), (42, 40, 1, 0, 'A', '55', '2024-03-05', '2024-03-05', 5, 3),"
           "       (43, 40, 1, 0, 'C', '55', '2024-03-06', '2024-03-06', 4, 3);"
           "INSERT INTO torva_nfe.item_nota (id_item_nota, id_nota_fiscal, cfop, total_item, valor_icms, valor_icms_isentas) "
           "VALUES (31, 31, 5101, 20000, 0, 20000), (32, 32, 5101, 9000, 0, NULL), (41, 41, 5101, 100000, 0, NULL), (42, 42, 5101, 50000, 0, NULL),"
           "       (43, 43, 5101, 70000, 0, NULL)");
    for (int i = 0; i < 2; ++i) {  // a re-run changes nothing
        gerar(c, "30", "0", "30", "2024-03-01", "2024-03-31");
        gerar(c, "40", "0", "40", "2024-03-01", "2024-03-31");
        // gerar calls all three fund steps for both companies, so the single line also shows that
        // the other funds leave nothing here. Two documents end up in one item.
        EXPECT_EQ(itens("30"), (std::vector<std::string>{"F/ 9 MT70000001 350.00 05/04/2024"}));
        EXPECT_EQ(itens("40"), (std::vector<std::string>{"I/ 12 GO40000001 2200.00 20/04/2024"}));
    }
    c.exec("CALL pkg_apuracao_icms.apurar_fundeinfra(40, '2024-03-01', '2024-03-31', 40, 0, DATE '2024-04-18')");
    // The date passed replaces the 20/04/2024 of the earlier runs on the same item: there is still
    // one line, with the same amount of 2200.
    EXPECT_EQ(itens("40"), (std::vector<std::string>{"I/ 12 GO40000001 2200.00 18/04/2024"}));
}

TEST_F(Apuracao, FundeinfraDueDates) {
    // The due date is the 20th of the month after the period's end. The cases cover a 31-day month
    // followed by a shorter one, the end of a leap February, the turn of the year (2023-12-31
    // gives 2024-01-20), and an end in mid-month with a time of day, which must not show in the
    // result.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"2024-03-31", "2024-04-20"}, {"2024-02-29", "2024-03-20"}, {"2023-12-31", "2024-01-20"}, {"2024-03-15 18:30", "2024-04-20"}};
    for (const auto& [fim, venc] : cases)
        EXPECT_EQ(c.value("SELECT pkg_apuracao_icms.calcula_vencimento_fundeinfra($1::integer, $2::timestamp)", {"40", fim}), venc) << fim;
}

// Checks that runs of different companies don't block each other and that two runs on the same
// assessment queue up. The invoices are copied with ids raised by 1000, so they can't collide with
// the originals, and the items go through jsonb so that the other columns are copied without being
// listed.
TEST_F(Apuracao, RunsSideBySide) {
    // company 20 gets a copy of company 10's March
    c.exec("INSERT INTO torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final) VALUES (20, 20, 'P', '2024-03-01', '2024-03-31');"
           "INSERT INTO torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, modelo, numero_documento, serie, data_emissao, data_saida_entrada, categoria, id_entidade_dest) "
           "SELECT id_nota_fiscal + 1000, 20, tipo_documento, emitente, situacao, modelo, numero_documento, serie, data_emissao, data_saida_entrada, categoria, id_entidade_dest FROM torva_nfe.nota_fiscal;"
           "INSERT INTO torva_nfe.item_nota SELECT (jsonb_populate_record(NULL::torva_nfe.item_nota, to_jsonb(i) || "
           "jsonb_build_object('id_item_nota', i.id_item_nota + 1000, 'id_nota_fiscal', i.id_nota_fiscal + 1000))).* FROM torva_nfe.item_nota i");
    // Each run needs a connection of its own, because its transaction stays open while the others
    // work. The fixture's c remains outside the transactions and is used to watch for waiting
    // sessions.
    dbtest::Connection a{db.connect()}, b{db.connect()}, third{db.connect()};
    // interleaved on two connections: neither waits for the other
    a.exec("BEGIN; CALL pkg_apuracao_icms.gerar_apuracao_icms(10, '2024-03-01', '2024-03-31', 2, 0, 1)");
    // Runs while a still holds its transaction open. With the timeout, a lock held by a makes this
    // call fail after two seconds, where otherwise the test would hang, since a commits further
    // down in this same thread.
    b.exec("SET lock_timeout = '2s'; BEGIN; CALL pkg_apuracao_icms.gerar_apuracao_icms(20, '2024-03-01', '2024-03-31', 20, 0, 1);"
           "CALL pkg_apuracao_icms_st.apurar_icms_st(20)");
    a.exec("CALL pkg_apuracao_icms_st.apurar_icms_st(2)");
    // a third run on company 10 waits for the first, then gives the same rows
    std::thread t([&] { third.exec("CALL pkg_apuracao_icms.gerar_apuracao_icms(10, '2024-03-01', '2024-03-31', 2, 0, 1)"); });
    // Waits until the third run is seen waiting for a lock, at most 200 times 25 ms, which is 5
    // seconds. Committing a before that point could let the third run pass without ever having
    // waited. The filter on the current database keeps sessions of other databases on the server
    // out of the count.
    for (int i = 0; i < 200 && c.value("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND datname = current_database()") == "0"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    // Exactly one session waits, the third run: a and b are idle inside their transactions and
    // hold their locks without waiting for any.
    EXPECT_EQ(c.value("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND datname = current_database()"), "1");
    b.exec("COMMIT");
    a.exec("COMMIT");
    // The third run can go on after a's commit. Joining here makes sure that it has finished
    // before its rows are read, and before its connection and the lambda's references go out of
    // scope.
    t.join();
    // The March items without the U line, since these runs call the ICMS and ST procedures
    // directly and leave out the FUNDERSUL step. After two runs on assessment 2 there must still
    // be one of each.
    const auto solo = std::vector<std::string>{"M/ 1 MS20000003 300.00", "M/DA 10 MS050001 50.00", "M/DC 7 MS010002 30.00",
                                               "M/DI 5 MS030001 25.00", "M/EG 11 MS010003 120.00"};
    EXPECT_EQ(itens("2"), solo);
    EXPECT_EQ(itens("20"), solo);
    EXPECT_EQ(st("20").size(), 2u);
}

TEST_F(Apuracao, BulkPresumedCreditChange) {
    // Three items of one invoice, of which the list under key 99 in clausula_in names 61 and 62.
    // Item 63 is the control that must stay as it is. Item 62 has an ICMS base of 0, to show where
    // the credit's base then comes from.
    c.exec("INSERT INTO torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, data_emissao, data_saida_entrada, categoria) "
           "VALUES (61, 10, 1, 0, '55', '2024-04-02', '2024-04-02', 1);"
           "INSERT INTO torva_nfe.item_nota (id_item_nota, id_nota_fiscal, cfop, total_item, base_calculo_icms, valor_icms, cod_ajuste_icms_desonerado) "
           "VALUES (61, 61, 5101, 10000, 10000, 1200, 'MS000099'), (62, 61, 5101, 3000, 0, 0, NULL), (63, 61, 5101, 500, 500, 60, NULL);"
           "INSERT INTO torva_ven.item_saida_produto (id_item_nota) VALUES (61), (62), (63);"
           "INSERT INTO torva.clausula_in (chave, numero) VALUES (99, 61), (99, 62)");
    // another connection's key 99 is not this one's
    dbtest::Connection other{db.connect()};
    other.exec("INSERT INTO torva.clausula_in (chave, numero) VALUES (99, 63)");
    // The call names no items: the procedure takes them from the rows under key 99. The arguments
    // go mostly in pairs, a flag that says whether an option is to change and then its new value,
    // so a value after a 0 flag is ignored.
    c.exec("CALL pkg_apuracao_icms.altera_credpresumido_outorgado(1, 'MS20000003', 1, '', 1, 1, 1, 2.5::double precision, 1, 'S')");
    const std::string q = "SELECT id_item_nota || ' ' || coalesce(cod_ajuste_credito_presumido, '-') || ' ' || coalesce(cod_ajuste_presumido_apuracao, '-') "
                          "|| ' ' || coalesce(id_historico_cred_presumido::text, '-') || ' ' || coalesce(aliquota_credito_presumido::text, '-') || ' ' || "
                          "coalesce(base_credito_presumido::text, '-') || ' ' || coalesce(valor_credito_presumido::text, '-') || ' ' || "
                          "coalesce(cod_ajuste_icms_desonerado, '-') FROM torva_nfe.item_nota WHERE id_item_nota IN (61, 62, 63) ORDER BY 1";
    // Reads the three items again at each call, so the same lambda serves the checks after each
    // change.
    auto lines = [&] {
        std::vector<std::string> out;
        for (const auto& r : c.rows(q)) out.push_back(*r[0]);
        return out;
    };
    // At 2.5 per cent, item 61 gets 250 on a base of 10000 and item 62 gets 75 on 3000, which is
    // its total_item, as its ICMS base is 0. Both have the flagged code and historic, and item 61
    // keeps its MS000099.
    EXPECT_EQ(lines(), (std::vector<std::string>{"61 MS20000003 - 1 2.5000 10000.00 250.00 MS000099", "62 MS20000003 - 1 2.5000 3000.00 75.00 -",
                                                 "63 - - - - - - -"}));
    // The sale items have their own copy of the code and historic, which has to change along with
    // the invoice items; a run that updated one table alone would leave the two in disagreement.
    EXPECT_EQ(c.value("SELECT string_agg(id_item_nota || ':' || coalesce(cod_ajuste_credito_presumido, '-') || ':' || coalesce(id_historico_cred_presumido::text, '-'), ',' "
                      "ORDER BY id_item_nota) FROM torva_ven.item_saida_produto"),
              "61:MS20000003:1,62:MS20000003:1,63:-:-");
    // only the ticked options change; historic 0 clears it
    c.exec("CALL pkg_apuracao_icms.altera_credpresumido_outorgado(0, '', 0, '', 1, 0, 0, 0::double precision, 0, 'S')");
    // The historic's flag is on with the value 0, so the field becomes empty. The flags for code
    // and rate are off, so the code, the 2.5 and the amounts stay.
    EXPECT_EQ(lines()[0], "61 MS20000003 - - 2.5000 10000.00 250.00 MS000099");
    // a debit historic and a closed period are refused
    EXPECT_THROW(c.exec("CALL pkg_apuracao_icms.altera_credpresumido_outorgado(0, '', 0, '', 1, 2, 0, 0::double precision, 0, 'S')"), std::runtime_error);
    // Moves the invoice to February 2024, the period of the closed assessment that the guards also
    // use, so that the next call is refused for its date.
    c.exec("UPDATE torva_nfe.nota_fiscal SET data_emissao = '2024-02-10' WHERE id_nota_fiscal = 61");
    EXPECT_THROW(c.exec("CALL pkg_apuracao_icms.altera_credpresumido_outorgado(1, 'MS20000009', 0, '', 0, 0, 0, 0::double precision, 0, 'S')"),
                 std::runtime_error);
    // Neither refused call may leave a trace: the line is the same as after the last accepted
    // change.
    EXPECT_EQ(lines()[0], "61 MS20000003 - - 2.5000 10000.00 250.00 MS000099");
}

TEST_F(Apuracao, PortariaCat66) {
    // Document 81 is an input with ST already withheld, and 82 an output with one exempt item and
    // one under other values. Together they cover the ways an amount becomes an adjustment for
    // this company.
    c.exec("INSERT INTO torva_mat.estado (uf, codigo_uf_gia) VALUES ('SP', 25), ('PR', 18);"
           "INSERT INTO torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final) VALUES (50, 50, 'P', '2024-03-01', '2024-03-31');"
           "INSERT INTO torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, modelo, data_emissao, data_saida_entrada, categoria, id_entidade_dest) "
           "VALUES (81, 50, 0, 1, 'A', '55', '2024-03-02', '2024-03-04', 1, 1), (82, 50, 1, 0, 'A', '55', '2024-03-05', '2024-03-05', 1, 1);"
           "INSERT INTO torva_nfe.item_nota (id_item_nota, id_nota_fiscal, cfop, cst_icms, total_item, valor_icms, valor_icms_st_substituido, valor_icms_outras_gia, "
           "  valor_icms_isentas, valor_icms_outras) "
           "VALUES (81, 81, 1403, 60, 1000, 0, 180, 1000, NULL, NULL), (82, 82, 5102, 40, 800, 0, NULL, NULL, 800, NULL), "
           "       (83, 82, 5405, 60, 300, 0, NULL, NULL, NULL, 300)");
    // Gathers all adjustments into one string with a fixed order, then adds the total number of
    // book observations after the slash. That total would show observations left behind by a
    // re-run, which the joined rows alone would not.
    const std::string q = "SELECT string_agg(a.id_nota_fiscal || ' ' || a.cfop || ' ' || a.cst || ' ' || a.cod_ajuste || ' ' || a.valor_icms || ' ' || "
                          "a.outros_valores || ' ' || a.decricao || ' ' || o.tipo_ajuste_observacao, '; ' ORDER BY a.id_nota_fiscal, a.cfop, a.cod_ajuste) "
                          "|| ' / ' || (SELECT count(*) FROM torva_fis.observacao_livro) "
                          "FROM torva_nfe.nota_fiscal_ajuste a JOIN torva_fis.observacao_livro o USING (id_observacao_livro)";
    for (int i = 0; i < 2; ++i) {  // a re-run gives the same rows
        c.exec("CALL pkg_apuracao_icms.atualiza_portaria_cat66(50, 50, '2024-03-01', '2024-03-31', 1, 'E');"
               "CALL pkg_apuracao_icms.atualiza_portaria_cat66(50, 50, '2024-03-01', '2024-03-31', 1, 'S')");
        // The one item of document 81 gives two adjustments, 1000 of other values and 180 of
        // substituted ST. Document 82 gives 800 in valor_icms for its exempt item and 300 in
        // outros_valores for the other. Four adjustments rest on three observations, and this must
        // hold after the second pass as well.
        EXPECT_EQ(c.value(q), "81 1403.0 60 SP90090104 0.00 1000.00 1403 PC; 81 1403.0 60 SP90090278 180.00 0.00 1403 PC; "
                              "82 5102.0 40 SP90090104 800.00 0.00 5102 PC; 82 5405.0 60 SP90090104 0.00 300.00 5405 PC / 3");
    }
    // a company of another state gets nothing
    c.exec("UPDATE torva_fis.empresa SET uf = 'PR' WHERE codigo_empresa = 50; DELETE FROM torva_nfe.nota_fiscal_ajuste;"
           "CALL pkg_apuracao_icms.atualiza_portaria_cat66(50, 50, '2024-03-01', '2024-03-31', 1, 'E')");
    // The adjustments were deleted just before the call, so a count of 0 means that the procedure
    // wrote none for the company once its state was PR.
    EXPECT_EQ(c.value("SELECT count(*) FROM torva_nfe.nota_fiscal_ajuste"), "0");
}

TEST_F(Apuracao, InconsistentDocuments) {
    // Six invoices that differ in situation, direction and issuer. Each gets two items, so a
    // listing that joined the items without grouping them would show a document twice.
    c.exec("INSERT INTO torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, modelo, forma_emissao, numero_documento, "
           "  data_emissao, data_saida_entrada, categoria) VALUES "
           "(91, 20, 1, 0, 'D', '55', '1', 91, '2024-03-02', '2024-03-02', 1), (92, 20, 1, 0, 'A', '55', '1', 92, '2024-03-03', '2024-03-03', 1), "
           "(93, 20, 1, 0, NULL, '55', '2', 93, '2024-03-04', '2024-03-04', 1), (94, 20, 1, 0, 'C', '55', '1', 94, '2024-03-05', '2024-03-05', 1), "
           "(95, 20, 0, 0, 'R', '55', '1', 95, '2024-03-06', '2024-03-07', 1), (96, 20, 0, 1, 'D', '55', '1', 96, '2024-03-06', '2024-03-07', 1);"
           "INSERT INTO torva_nfe.item_nota (id_item_nota, id_nota_fiscal, cfop) SELECT id_nota_fiscal * 10 + k, id_nota_fiscal, 5101 "
           "FROM torva_nfe.nota_fiscal, generate_series(1, 2) k WHERE id_nota_fiscal > 90");
    std::vector<std::string> got;
    for (const auto& r : c.rows("SELECT documento || ' ' || tipo || ' ' || forma_emissao || ' ' || descricao_inconsistencia || ' ' || apuracao "
                                "FROM pkg_inconsistencia_fiscal.ppl_inconsistencia_fiscal(20, '2024-03-01'::timestamp, '2024-03-31 23:59'::timestamp, 1) ORDER BY 1"))
        got.push_back(*r[0]);
    // Documents 91 (situation D) and 93 (no situation) are reported as still being typed, and 95
    // as rejected. Documents 92 and 94 have the final situations A and C. Document 96 has the same
    // situation as 91 but is an input with emitente 1, and is left out as well.
    EXPECT_EQ(got, (std::vector<std::string>{"91 Saída Normal Nota em digitação ICMS/IPI", "93 Saída Contigencia Nota em digitação ICMS/IPI",
                                             "95 Entrada Normal Nota rejeitada ICMS/IPI"}));
    // three arguments as the document window calls it
    EXPECT_EQ(c.value("SELECT count(*) FROM pkg_inconsistencia_fiscal.ppl_inconsistencia_fiscal(20, '2024-03-01'::timestamp, '2024-03-31'::timestamp)"), "3");
}

// The procedures run as the calling user: a login with every right generates (as it logs in and
// as the application role); one without the right to change an assessment is refused.
TEST_F(Apuracao, RunsUnderTheUsersRights) {
    // Roles belong to the whole server and not to the test's database, so the process id in the
    // names keeps test processes running at the same time from using each other's logins.
    const std::string pid = std::to_string(getpid());
    const std::string tudo = "tst_apura_tudo_" + pid, nada = "tst_apura_nada_" + pid;
    // The second value goes into the three no_ columns, so "1" forbids inserting, updating and
    // deleting, and "0" forbids nothing. Both logins are members of torva_user, so the difference
    // between them lies in the usuario_permissao row alone, which is stored under the name in
    // capitals.
    for (const auto& [u, bloqueia] : {std::pair{tudo, "0"}, std::pair{nada, "1"}}) {
        c.exec("SET client_min_messages = warning; DROP ROLE IF EXISTS " + u + "; CREATE ROLE " + u + " LOGIN IN ROLE torva_user");
        c.exec("INSERT INTO torva.usuario_permissao (usuario, no_insert, no_update, no_delete) VALUES (upper('" + u + "'), " + bloqueia +
               ", " + bloqueia + ", " + bloqueia + ")");
    }
    // The first pass runs as the login itself, the second after SET ROLE, which changes the
    // current user but not the session user. The permission has to be found for the same person
    // both times.
    for (bool setRole : {false, true}) {
        dbtest::Connection k{PQconnectdb((db.conninfo() + " user=" + tudo).c_str())};
        if (setRole) k.exec("SET ROLE torva_user");
        gerar(k, "2", "0", "10", "2024-03-01", "2024-03-31");
    }
    // Both passes wrote to the same assessment, so this also shows that the second one added
    // nothing to the first. The items are read through c, which doesn't use the new logins.
    EXPECT_EQ(itens("2"), kItensMarco);
    EXPECT_EQ(e110("2"), kE110Marco);
    {
        dbtest::Connection k{PQconnectdb((db.conninfo() + " user=" + nada).c_str())};
        // The inner block ends the refused connection here. Its transaction was left open by the
        // error, and closing the connection discards it.
        EXPECT_THROW(gerar(k, "2", "0", "10", "2024-03-01", "2024-03-31"), std::runtime_error);
    }
    // A client's disconnection doesn't wait for the server process to end. With a timeout,
    // pg_terminate_backend waits up to 10000 ms for each remaining session of the two logins, so
    // none is left when the roles are dropped.
    c.exec("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE usename IN ('" + tudo + "', '" + nada + "')");
    c.exec("DROP ROLE " + tudo + "; DROP ROLE " + nada);
}

}  // namespace
