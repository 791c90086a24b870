// The demo data generator on fresh databases: the company group it writes, its determinism, the
// check digits of every CNPJ, CPF, state registration and access key, and the spread of the
// documents over the registers and situations of the two invoice views.

#include "TestDatabase.h"
#include "inscricao/ConsisteInscricao.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Row = std::vector<std::optional<std::string>>;

// Owns a connection like a unique handle: PQfinish runs once, in the destructor, and copying is
// deleted to keep it so. Reading goes through rows(); value() and number() narrow its result to
// one field.
class Conn {
public:
    explicit Conn(PGconn* c) : c_(c) {}
    ~Conn() { PQfinish(c_); }
    Conn(const Conn&) = delete;
    Conn& operator=(const Conn&) = delete;

    // Returns the whole result as text, with nullopt for SQL null. A command that returns no rows
    // gives an empty vector, and an error is thrown.
    std::vector<Row> rows(const std::string& sql) {
        PGresult* r = PQexec(c_, sql.c_str());
        if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK) {
            // The message belongs to the result, so it is copied before PQclear. The SQL is added
            // to the exception because many tests run a long series of similar queries.
            std::string e = PQresultErrorMessage(r);
            PQclear(r);
            throw std::runtime_error(e + " in: " + sql);
        }
        std::vector<Row> out;
        for (int i = 0; i < PQntuples(r); ++i) {
            Row row;
            for (int j = 0; j < PQnfields(r); ++j)
                row.push_back(PQgetisnull(r, i, j) ? std::nullopt : std::optional<std::string>(PQgetvalue(r, i, j)));
            out.push_back(std::move(row));
        }
        PQclear(r);
        return out;
    }
    // No row and a null both become an empty string, so callers cannot tell them from real empty
    // text.
    std::string value(const std::string& sql) {
        auto r = rows(sql);
        if (r.empty() || r[0].empty() || !r[0][0]) return "";
        return *r[0][0];
    }
    // std::stol throws on an empty string, so the query must yield a non-null number. count(*)
    // does; a sum or max over no rows gives null and needs coalesce where that can happen.
    long number(const std::string& sql) { return std::stol(value(sql)); }

private:
    PGconn* c_;
};

// Runs the generator on the database; returns its exit status.
int generate(const testsupport::TestDatabase& db, const std::string& args) {
    // Single quotes keep the path and the connection string, which may contain spaces, as one
    // shell argument each. The args are left unquoted so that the shell splits them into separate
    // options.
    const std::string cmd = std::string("'") + APURACAO_SOURCE_DIR + "/db/demo/generate' '" + db.conninfo() + "' " + args +
                            " >/dev/null 2>&1";
    // On POSIX this is a wait status and not the plain exit code, so the tests compare it with 0
    // and with nothing else.
    return std::system(cmd.c_str());
}

// Drops the punctuation so that "12.345.678/0001-95" compares as "12345678000195". Characters
// other than 0 to 9 are skipped, which chaveValida uses to detect them.
std::string digits(const std::string& s) {
    std::string d;
    for (char c : s)
        if (c >= '0' && c <= '9') d += c;
    return d;
}

// Modulus-11 check digit with the weights running 2..max from the right (CNPJ: 9, keys: 9).
int dvModulo11(const std::string& d, int pesoMaximo) {
    // Example with 123456780001 and maximum 9: from the right the weights are 2 to 9 and then 2 to
    // 5, the sum is 222, the remainder 2 and the digit 9. The input must hold digits only, as each
    // character is reduced by '0'.
    int soma = 0, peso = 2;
    for (auto it = d.rbegin(); it != d.rend(); ++it) {
        soma += (*it - '0') * peso;
        peso = peso == pesoMaximo ? 2 : peso + 1;
    }
    const int r = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both map to 0.
    return r < 2 ? 0 : 11 - r;
}

// The first check digit covers the 12 digits before it and the second covers 13, including the
// first. Continuing the example, 1234567800019 sums to 237, remainder 6, digit 5, hence the ending
// 95. The length is tested first, so the later positions exist when they are read.
bool cnpjValido(const std::string& d) {
    return d.size() == 14 && dvModulo11(d.substr(0, 12), 9) == d[12] - '0' && dvModulo11(d.substr(0, 13), 9) == d[13] - '0';
}

// Here k is both the position of the check digit and the number of digits before it; the weights
// fall from k + 1 to 2. For 123456789 the first sum is 210, remainder 1, digit 0; with that 0
// appended the second sum is 255, remainder 2, digit 9, so the number ends in 09.
bool cpfValido(const std::string& d) {
    if (d.size() != 11) return false;
    for (int k = 9; k <= 10; ++k) {
        int soma = 0;
        for (int i = 0; i < k; ++i) soma += (d[i] - '0') * (k + 1 - i);
        const int r = soma % 11;
        if ((r < 2 ? 0 : 11 - r) != d[k] - '0') return false;
    }
    return true;
}

bool chaveValida(const std::string& k) {
    // Requires 44 characters, all digits, before the arithmetic runs; the last is the check digit
    // of the 43 before it.
    return k.size() == 44 && digits(k) == k && dvModulo11(k.substr(0, 43), 9) == k[43] - '0';
}

// The small demo every test of the suite reads: two months, seed 7.
class DemoGenerator : public ::testing::Test {
protected:
    // Generates once for the whole suite and keeps the result in status, which SetUp checks before
    // each test. The tests share this database, so they must leave its data as they found it;
    // those that need different data create their own.
    static void SetUpTestSuite() {
        db = new testsupport::TestDatabase();
        status = generate(*db, "--seed 7 --scale 500 --from 2024-01 --to 2024-02");
    }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a failed generation is
    // reported as such and not as a string of wrong counts.
    void SetUp() override { ASSERT_EQ(status, 0) << "the generator failed"; }
    static std::unique_ptr<Conn> connect() { return std::make_unique<Conn>(db->connect()); }

    static testsupport::TestDatabase* db;
    static int status;
};
testsupport::TestDatabase* DemoGenerator::db = nullptr;
// Starts non-zero, so a suite whose generator was not run cannot pass SetUp.
int DemoGenerator::status = -1;

// A digest of the generated data: every key table's rows as text, in text order.
std::string digest(Conn& c) {
    // torva_fis.empresa has to stay first: the seed test cuts its hash from the front of the
    // digest.
    static const char* tabelas[] = {
        "torva_fis.empresa", "torva_ven.entidade", "torva_mat.material", "torva_ven.produto",
        "torva_nfe.nota_fiscal", "torva_nfe.item_nota", "torva_mat.nota_entrada", "torva_mat.nota_saida",
        "torva_fis.observacao_livro", "torva_fis.reducao_z", "torva_fis.reducao_z_item", "torva_pdv.cupom",
        "torva_fis.bem", "torva_fis.conta_corrente_ciap", "torva_mat.conta_corrente_estoque",
        "torva_fis.inventario_efd", "torva_pcp.tabela_pcp", "torva_fis.apuracao_icms", "torva_mat.inutilizacao_nfe",
        "torva_ven.invoice", "torva_fin.titulo_receber", "torva_pcp.lote_entrada", "torva_mat.item_requisicao"};
    // Collects one entry for each table, a 32-character md5 or '-' for an empty table, followed by
    // ';'. The rows are sorted as text before hashing, so their physical order does not count, but
    // all columns do: a value taken from the clock or a random source outside the seed would
    // change the digest.
    std::string all;
    for (const char* t : tabelas)
        all += c.value(std::string("SELECT coalesce(md5(string_agg(t::text, '|' ORDER BY t::text)), '-') FROM ") + t + " t") + ";";
    return all;
}

TEST_F(DemoGenerator, SameSeedGivesTheSameDataAndAnotherSeedOtherData) {
    auto c = connect();
    const std::string primeiro = digest(*c);

    testsupport::TestDatabase mesma;
    // These arguments must stay equal to the ones in SetUpTestSuite, or the two digests describe
    // different runs.
    ASSERT_EQ(generate(mesma, "--seed 7 --scale 500 --from 2024-01 --to 2024-02"), 0);
    Conn m(mesma.connect());
    EXPECT_EQ(digest(m), primeiro);

    testsupport::TestDatabase outra;
    // Both the seed and the scale change here; the company table is still expected to come out
    // identical.
    ASSERT_EQ(generate(outra, "--seed 8 --scale 300 --from 2024-01 --to 2024-02"), 0);
    Conn o(outra.connect());
    // The first 33 characters compared below are the 32 hex digits and the ';' of
    // torva_fis.empresa.
    const std::string diferente = digest(o);
    EXPECT_NE(diferente, primeiro);
    // The company group does not depend on the seed; the documents do.
    EXPECT_EQ(diferente.substr(0, 33), primeiro.substr(0, 33));
}

TEST_F(DemoGenerator, CompanyGroupOfTheSixStatesWithAccountantAndConfiguration) {
    auto c = connect();
    // The inner joins drop a company whose postal code leads to no city, so the row count below
    // checks that link as well.
    auto empresas = c->rows(
        "SELECT e.codigo_empresa, e.uf, e.cgc, ci.uf, ci.codigo_municipio_ibge, e.tipo_pessoa "
        "FROM torva_fis.empresa e JOIN torva_fin.cep cp ON cp.cep = e.cep JOIN torva_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade "
        "ORDER BY 1");
    // Fatal, because the following lines index the seven rows directly.
    ASSERT_EQ(empresas.size(), 7u);
    // In order of codigo_empresa, to match the ORDER BY of the query.
    const std::vector<std::string> ufs = {"SP", "SP", "MS", "MT", "BA", "SC", "PA"};
    for (size_t i = 0; i < empresas.size(); ++i) {
        EXPECT_EQ(*empresas[i][1], ufs[i]);
        EXPECT_EQ(*empresas[i][3], ufs[i]) << "the company's city is in its state";
        EXPECT_EQ(empresas[i][4]->size(), 7u) << "IBGE municipality code";
        EXPECT_EQ(*empresas[i][5], "J");
    }
    // Head office and branch: the same CNPJ root, establishments 0001 and 0002.
    const std::string matriz = digits(*empresas[0][2]), filial = digits(*empresas[1][2]);
    // In the 14 digits, positions 0 to 7 are the root, 8 to 11 the establishment and 12 to 13 the
    // check digits; 12345678000195 has root 12345678 and establishment 0001.
    EXPECT_EQ(matriz.substr(0, 8), filial.substr(0, 8));
    EXPECT_EQ(matriz.substr(8, 4), "0001");
    EXPECT_EQ(filial.substr(8, 4), "0002");
    for (size_t i = 2; i < empresas.size(); ++i) EXPECT_NE(digits(*empresas[i][2]).substr(0, 8), matriz.substr(0, 8));

    EXPECT_EQ(c->number("SELECT count(*) FROM torva.config_torva"), 1);
    EXPECT_EQ(c->value("SELECT validar_inscricao_estadual FROM torva.config_torva"), "1");
    // Accountant and office for each company and year; the office is an entity (0100).
    EXPECT_EQ(c->number("SELECT count(*) FROM torva_fis.configuracao_exercicio WHERE data_inicio = DATE '2024-01-01'"), 7);
    // Both sides are reduced to digits, so differences in punctuation do not break the match.
    EXPECT_EQ(c->number("SELECT count(*) FROM torva_fis.configuracao_exercicio c JOIN torva_ven.entidade e "
                        "ON torva.so_numero(e.cpf_cnpj) = torva.so_numero(c.cnpj_escritorio_contabil) WHERE e.tipo_entidade = 'J'"),
              7);
    // Counting distinct companies lets a table hold several rows for a company and still shows
    // when one of the seven is absent.
    for (const char* t : {"torva_ven.parametros", "torva_pec.parametros", "torva_fis.parametro_livros"})
        EXPECT_EQ(c->number(std::string("SELECT count(DISTINCT codigo_empresa) FROM ") + t), 7) << t;
}

// Checks the master data in two ways: lower bounds where the amount depends on the scale, and
// counts of orphans that must be zero. The ledger check strips the last part of a classification,
// so 1.1.02 needs an account 1.1 in the same company; a classification without a dot is a root and
// is exempt.
TEST_F(DemoGenerator, RegistersOfTheSuite) {
    auto c = connect();
    // Participants: legal and natural persons, suppliers, customers, carriers, one abroad at least.
    EXPECT_GT(c->number("SELECT count(*) FROM torva_ven.entidade WHERE tipo_entidade = 'J'"), 100);
    EXPECT_GT(c->number("SELECT count(*) FROM torva_ven.entidade WHERE tipo_entidade = 'F'"), 20);
    EXPECT_GT(c->number("SELECT count(*) FROM torva_ven.entidade WHERE tipo_entidade = 'E' AND id_pais <> 1"), 0);
    EXPECT_GT(c->number("SELECT count(*) FROM torva_ven.entidade WHERE ramo_atividade = 'TRAN'"), 0);
    // Foreign entities are left out so that the spread over more than seven states comes from
    // domestic ones.
    EXPECT_GT(c->number("SELECT count(DISTINCT uf) FROM torva_ven.entidade WHERE tipo_entidade <> 'E'"), 7);
    EXPECT_GT(c->number("SELECT count(*) FROM torva_mat.fornecedor"), 0);
    EXPECT_GT(c->number("SELECT count(*) FROM torva_fin.cliente"), 0);
    // Every entity's postal code leads to a city (the views and 0150 join through it).
    EXPECT_EQ(c->number("SELECT count(*) FROM torva_ven.entidade e LEFT JOIN torva_fin.cep cp ON cp.cep = e.cep "
                        "WHERE e.tipo_entidade <> 'E' AND cp.cep IS NULL"),
              0);
    // Items: NCM, CEST, item type and genre; products of materials; unit conversions.
    EXPECT_EQ(c->number("SELECT count(*) FROM torva_mat.material WHERE id_tipo_item_efd IS NULL OR id_genero_item IS NULL"), 0);
    EXPECT_GT(c->number("SELECT count(*) FROM torva_ven.produto WHERE codigo_cest IS NOT NULL"), 0);
    // DISTINCT inside string_agg yields the codes in sorted order, so the list can be compared as
    // one string. The match is exact: a missing code fails, and so does an additional one.
    EXPECT_EQ(c->value("SELECT string_agg(DISTINCT t.codigo_tipo_efd, ',') FROM torva_mat.material m JOIN torva_fis.tipo_item_efd t "
                       "ON t.id_tipo_item_efd = m.id_tipo_item_efd"),
              "00,01,02,04,05,07,08,09");
    EXPECT_GT(c->number("SELECT count(*) FROM torva_mat.conversao_unidade"), 0);
    // The left join keeps items without a match and the null test counts just those, so 0 means no
    // item has an unknown CFOP.
    EXPECT_EQ(c->number("SELECT count(*) FROM torva_nfe.item_nota i LEFT JOIN torva_mat.natureza_operacao n "
                        "ON n.codigo_natureza_operacao = i.cfop WHERE n.codigo_natureza_operacao IS NULL"),
              0)
        << "every CFOP written has its operation nature";
    EXPECT_EQ(c->number("SELECT count(*) FROM torva_nfe.item_nota i LEFT JOIN torva_mat.unidade_medida u "
                        "ON u.codigo_unidade_medida = i.unidade_medida WHERE u.codigo_unidade_medida IS NULL"),
              0);
    // Ledger accounts with a hierarchy: every classification's parent exists.
    EXPECT_EQ(c->number("SELECT count(*) FROM torva_fis.conta_contabil c WHERE position('.' IN c.classificacao) > 0 "
                        "AND NOT EXISTS (SELECT 1 FROM torva_fis.conta_contabil p WHERE p.codigo_empresa = c.codigo_empresa "
                        "AND p.classificacao = regexp_replace(c.classificacao, '\\.[^.]+$', ''))"),
              0);
    EXPECT_GT(c->number("SELECT count(*) FROM torva_ger.objeto_custo"), 0);
    EXPECT_GT(c->number("SELECT count(*) FROM torva_ven.item_tabela_preco"), 0);
}

TEST_F(DemoGenerator, EveryCnpjAndCpfPassesItsCheckDigits) {
    auto c = connect();
    // Each branch labels its rows with their source, which names the culprit in a failure and
    // feeds the tally below. Where a document number may be absent the branch filters nulls; in
    // the others a null counts as an error.
    const char* consulta =
        "SELECT 'empresa', cgc FROM torva_fis.empresa UNION ALL "
        "SELECT 'entidade', cpf_cnpj FROM torva_ven.entidade WHERE cpf_cnpj IS NOT NULL UNION ALL "
        "SELECT 'fornecedor', cgc FROM torva_mat.fornecedor WHERE cgc IS NOT NULL UNION ALL "
        "SELECT 'transportadora', cgc FROM torva_ven.transportadora UNION ALL "
        "SELECT 'nota_fiscal', cnpj_cpf_dest FROM torva_nfe.nota_fiscal WHERE cnpj_cpf_dest IS NOT NULL UNION ALL "
        "SELECT 'contador', contador_cpf FROM torva_fis.configuracao_exercicio UNION ALL "
        "SELECT 'escritorio', cnpj_escritorio_contabil FROM torva_fis.configuracao_exercicio UNION ALL "
        "SELECT 'apuracao', cpf_contador FROM torva_fis.apuracao_icms UNION ALL "
        "SELECT 'agencia', cnpj FROM torva_fin.agencia UNION ALL "
        "SELECT 'pecuarista', cnpj FROM torva_pec.pecuarista UNION ALL "
        "SELECT 'propriedade', cnpj_propriedade FROM torva_pec.propriedade_rural";
    std::map<std::string, int> porOrigem;
    for (const auto& r : c->rows(consulta)) {
        const std::string d = digits(r[1].value_or(""));
        ++porOrigem[*r[0]];
        // Length decides the rule: 14 digits are checked as a CNPJ and the rest as a CPF. A null
        // has become an empty string by now and fails the CPF length test.
        EXPECT_TRUE(d.size() == 14 ? cnpjValido(d) : cpfValido(d)) << *r[0] << ": " << r[1].value_or("(null)");
    }
    // A source without rows would pass the loop unnoticed, so the main ones must have contributed
    // at least one number. Indexing the map gives 0 for a label that was not seen.
    for (const char* origem : {"empresa", "entidade", "nota_fiscal", "contador", "apuracao", "agencia", "pecuarista"})
        EXPECT_GT(porOrigem[origem], 0) << origem;
}

TEST_F(DemoGenerator, EveryStateRegistrationPassesTheCheckOfItsState) {
    auto c = connect();
    // ISENTO marks an exempt party and is not a number with check digits, so the branches for
    // entities, suppliers and invoice recipients leave it out.
    const char* consulta =
        "SELECT 'empresa', inscricao_estadual, uf FROM torva_fis.empresa UNION ALL "
        "SELECT 'entidade', rg_inscricao, uf FROM torva_ven.entidade WHERE tipo_entidade = 'J' AND rg_inscricao <> 'ISENTO' UNION ALL "
        "SELECT 'fornecedor', inscricao_estadual, uf FROM torva_mat.fornecedor WHERE tipo_pessoa = 'J' "
        "  AND inscricao_estadual IS NOT NULL AND inscricao_estadual <> 'ISENTO' UNION ALL "
        "SELECT 'transportadora', inscricao_estadual, uf FROM torva_ven.transportadora UNION ALL "
        "SELECT 'nota_fiscal', inscricao_estadual_dest, uf_dest FROM torva_nfe.nota_fiscal "
        "  WHERE inscricao_estadual_dest IS NOT NULL AND inscricao_estadual_dest <> 'ISENTO' UNION ALL "
        "SELECT 'produtor', inscricao_produtor, uf FROM torva_pec.propriedade_rural UNION ALL "
        "SELECT 'substituto', inscricao_estadual, uf FROM torva_fis.substituto_tributario";
    std::map<std::string, int> porOrigem;
    std::set<std::string> estados;
    for (const auto& r : c->rows(consulta)) {
        ++porOrigem[*r[0]];
        estados.insert(r[2].value_or(""));
        // The checker returns 0 for a registration that fits the rule of the given state, so
        // number and state must come from the same row.
        EXPECT_EQ(ConsisteInscricaoEstadual(r[1].value_or("").c_str(), r[2].value_or("").c_str()), 0)
            << *r[0] << ": " << r[1].value_or("(null)") << " / " << r[2].value_or("(null)");
    }
    for (const char* origem : {"empresa", "entidade", "nota_fiscal", "produtor", "substituto"})
        EXPECT_GT(porOrigem[origem], 0) << origem;
    // The check rule differs by state; requiring ten or more keeps the test from passing on a few
    // of the rules alone.
    EXPECT_GE(estados.size(), 10u);
}

TEST_F(DemoGenerator, EveryAccessKeyPassesItsCheckDigitAndDescribesItsDocument) {
    auto c = connect();
    // The company's CNPJ and the participant's are both fetched in digits only, since which of
    // them belongs in the key depends on emitente.
    auto chaves = c->rows(
        "SELECT n.chave_acesso, n.modelo, to_char(n.data_emissao, 'YYMM'), n.numero_documento, n.emitente, "
        "       torva.so_numero(e.cgc), torva.so_numero(n.cnpj_cpf_dest) "
        "FROM torva_nfe.nota_fiscal n JOIN torva_fis.empresa e ON e.codigo_empresa = n.codigo_empresa "
        "WHERE n.chave_acesso IS NOT NULL");
    std::set<std::string> modelos;
    for (const auto& r : chaves) {
        const std::string k = *r[0];
        // Fatal, because the substr calls below rely on 44 characters.
        ASSERT_TRUE(chaveValida(k)) << k;
        modelos.insert(*r[1]);
        // Counting from 0, the key holds year and month at 2 to 5, the issuer's CNPJ at 6 to 19,
        // the model at 20 and 21 and, outside model 59, the document number at 25 to 33. A January
        // 2024 document has 2401 at position 2.
        EXPECT_EQ(k.substr(2, 4), *r[2]) << k;
        EXPECT_EQ(k.substr(20, 2), *r[1]) << k;
        const std::string emissor = k.substr(6, 14);
        EXPECT_TRUE(cnpjValido(emissor)) << k;
        // Own documents carry the company's CNPJ, the others the participant's.
        EXPECT_EQ(emissor, *r[4] == "0" ? *r[5] : r[6].value_or("")) << k;
        // A model 59 key has the serial number of the SAT equipment from position 22, so positions
        // 25 to 33 are not its document number.
        if (*r[1] != "59") {
            // Compared as numbers because the key pads with zeros: 000000123 must equal 123.
            EXPECT_EQ(std::stol(k.substr(25, 9)), std::stol(*r[3])) << k;
        }
    }
    // An exact set, so a key on a document of some other model fails as well.
    EXPECT_EQ(modelos, (std::set<std::string>{"55", "57", "59", "65", "66"}));
    // Repeated keys would make the distinct count smaller and the difference negative.
    EXPECT_EQ(c->number("SELECT count(DISTINCT chave_acesso) - count(*) FROM torva_nfe.nota_fiscal WHERE chave_acesso IS NOT NULL"), 0);
    for (const auto& r : c->rows("SELECT chave_acesso FROM torva_mat.nota_entrada WHERE chave_acesso IS NOT NULL UNION ALL "
                                 "SELECT chave_acesso FROM torva_fis.cte"))
        EXPECT_TRUE(chaveValida(r[0].value_or(""))) << r[0].value_or("(null)");
    EXPECT_GT(c->number("SELECT count(*) FROM torva_fis.cte"), 0);
}

TEST_F(DemoGenerator, InvoiceViewsSpreadTheDocumentsOverRegistersAndSituations) {
    auto c = connect();
    std::map<std::string, long> docs;
    long total = 0;
    // The views give a row per item, so documents are counted by distinct id. The key joins
    // register, model and situation, for example C100/55/00.
    for (const auto& r : c->rows("SELECT registro_efd || '/' || modelo || '/' || cod_sit, count(DISTINCT id_nota_fiscal) "
                                 "FROM (SELECT registro_efd, modelo, cod_sit, id_nota_fiscal FROM torva_fis.v_nota_entrada_icms "
                                 "      UNION ALL SELECT registro_efd, modelo, cod_sit, id_nota_fiscal FROM torva_fis.v_nota_saida_icms) v "
                                 "GROUP BY 1")) {
        docs[*r[0]] = std::stol(*r[1]);
        total += std::stol(*r[1]);
    }
    // Every register the exporters write, in its usual models; own documents also cancelled,
    // denied and complementary.
    for (const char* k : {"C100/55/00", "C100/55/02", "C100/55/04", "C100/55/06", "C100/65/00", "C100/04/00",
                          "C400/2D/00", "C400/2D/02", "C500/06/00", "C500/28/00", "C500/29/00", "C500/66/00",
                          "C800/59/00", "D100/57/00", "D100/08/00", "D500/21/00", "D500/22/00"})
        EXPECT_GT(docs[k], 0) << k;
    // Invoices are most of the month; cancellations and denials a few in a hundred.
    long c100 = 0;
    // rfind with start position 0 matches at the beginning only, which makes it a prefix test.
    for (const auto& [k, n] : docs)
        if (k.rfind("C100/", 0) == 0) c100 += n;
    // Doubling the count tests for more than half without a division.
    EXPECT_GT(c100 * 2, total);
    const long canceladas = c->number("SELECT count(*) FROM torva_nfe.nota_fiscal WHERE situacao IN ('C', 'G')");
    const long proprias = c->number("SELECT count(*) FROM torva_nfe.nota_fiscal WHERE emitente = 0 AND tipo_documento = 1");
    // The two checks keep cancelled and denied notes above 1% and below 8% of the own output
    // notes, in whole numbers. With 1000 own notes, 11 to 79 are accepted. The ratio belongs to
    // the generator's random choices, so a much smaller demo could leave the band by chance.
    EXPECT_GT(canceladas * 100, proprias * 1);
    EXPECT_LT(canceladas * 100, proprias * 8);

    // Each document is in exactly one view, with all its items, inputs in the input view; a
    // category outside the books keeps its documents out of both.
    EXPECT_EQ(c->number("SELECT count(*) FROM (SELECT n.id_nota_fiscal FROM torva_nfe.nota_fiscal n "
                        "  JOIN torva_nfe.item_nota i ON i.id_nota_fiscal = n.id_nota_fiscal GROUP BY n.id_nota_fiscal "
                        "  HAVING count(*) <> (SELECT count(*) FROM torva_fis.v_nota_entrada_icms v WHERE v.id_nota_fiscal = n.id_nota_fiscal) "
                        "                   + (SELECT count(*) FROM torva_fis.v_nota_saida_icms v WHERE v.id_nota_fiscal = n.id_nota_fiscal) "
                        "     AND min(n.categoria) NOT IN (15, 112)) x"),
              0);
    EXPECT_EQ(c->number("SELECT count(*) FROM torva_fis.v_nota_entrada_icms WHERE tipo_documento <> 0"), 0);
    // Shows that documents of the excluded categories exist; without them the zero expected next
    // would prove nothing.
    EXPECT_GT(c->number("SELECT count(*) FROM torva_nfe.nota_fiscal WHERE categoria IN (15, 112)"), 0);
    EXPECT_EQ(c->number("SELECT (SELECT count(*) FROM torva_fis.v_nota_saida_icms WHERE categoria IN (15, 112)) "
                        "     + (SELECT count(*) FROM torva_fis.v_nota_entrada_icms WHERE categoria IN (15, 112))"),
              0);
    // The participants the views show come with a municipality.
    EXPECT_EQ(c->number("SELECT count(*) FROM torva_fis.v_nota_entrada_icms WHERE cod_part IS NOT NULL AND tipo_entidade <> 'E' "
                        "AND codigo_municipio IS NULL"),
              0);
}

// Recomputes the header totals from the items, then checks that each tax and reference type occurs
// at least once.
TEST_F(DemoGenerator, DocumentTotalsAddUpTheirItems) {
    auto c = connect();
    // An item of 100 with discount 5, freight 10, IPI 4 and ST 6 adds 115 to the document total
    // and 100 to the product total. ST may be null, and without coalesce the sum would skip that
    // whole item. The inner join leaves documents without items out of the comparison.
    EXPECT_EQ(c->number("SELECT count(*) FROM torva_nfe.nota_fiscal n JOIN (SELECT id_nota_fiscal, "
                        "  sum(total_item - valor_desconto + valor_frete + valor_ipi + coalesce(valor_icms_st, 0)) AS t, "
                        "  sum(total_item) AS p, sum(valor_icms) AS icms FROM torva_nfe.item_nota GROUP BY 1) i USING (id_nota_fiscal) "
                        "WHERE n.valor_total <> i.t OR n.total_produtos <> i.p"),
              0);
    // Taxes where they apply: ST, IPI, PIS/COFINS, DIFAL (inputs and shared), FCP, discounts, freight.
    for (const char* col : {"valor_icms_st", "valor_ipi", "valor_pis", "valor_cofins", "valor_icms_diferencial",
                            "valor_icms_inter_uf_destino", "valor_combate_pobreza", "valor_desconto", "valor_frete",
                            "valor_credito_presumido", "valor_fundersul", "valor_reducao_base_calculo"})
        EXPECT_GT(c->number(std::string("SELECT count(*) FROM torva_nfe.item_nota WHERE ") + col + " > 0"), 0) << col;
    // Imports with their declaration; returns and complements refer to their document.
    EXPECT_GT(c->number("SELECT count(*) FROM torva_nfe.item_nota WHERE numero_di IS NOT NULL AND cfop BETWEEN 3000 AND 3999"), 0);
    EXPECT_GT(c->number("SELECT count(*) FROM torva_nfe.nota_fiscal_devolucao d JOIN torva_nfe.nota_fiscal n "
                        "ON n.id_nota_fiscal = d.id_nota_fiscal_devolucao"),
              0);
}

// Requires at least one row for each kind of record outside the plain invoices, and no negative
// stock. The balance is taken over the whole ledger per warehouse and material, with type E adding
// and other types subtracting.
TEST_F(DemoGenerator, BlocksBeyondTheInvoices) {
    auto c = connect();
    // The label is printed when a count is zero; the number in brackets is the EFD register that
    // the data is meant to feed.
    struct Caso { const char* o_que; const char* sql; };
    // Most queries join the related tables instead of counting one alone, so rows that exist but
    // do not refer to each other give 0 and fail. A change to a key or link column in the
    // generator shows up here first.
    const Caso casos[] = {
        {"Z reductions with totalisers", "SELECT count(*) FROM torva_fis.reducao_z z JOIN torva_fis.reducao_z_item i USING (id_reducao_z)"},
        {"coupons of SAT and NFC-e", "SELECT count(*) FROM torva_pdv.cupom c JOIN torva_mat.nota_saida s ON s.id_cupom = c.id_cupom"},
        {"card receipts (1600)", "SELECT count(*) FROM torva_pdv.cupom_recebimento"},
        {"freight of road bills (D130)", "SELECT count(*) FROM torva_pec.frete_ctrc WHERE sequencial_nota_saida IS NOT NULL"},
        {"book observations", "SELECT count(*) FROM torva_fis.observacao_livro"},
        {"voided NF-e numbers", "SELECT count(*) FROM torva_mat.inutilizacao_nfe"},
        {"contingency NF-e (1700)", "SELECT count(*) FROM torva_nfe.nota_fiscal WHERE forma_emissao IN ('2', '5')"},
        {"CIAP instalments (G125)", "SELECT count(*) FROM torva_fis.conta_corrente_ciap c JOIN torva_fis.bem b USING (id_bem)"},
        {"assets bought with their note (G130)", "SELECT count(*) FROM torva_fis.bem b JOIN torva_mat.item_entrada i "
                                                  "ON i.sequencial_item_entrada = b.sequencial_item_entrada AND i.id_bem = b.id_bem"},
        {"stock ledger", "SELECT count(*) FROM torva_mat.conta_corrente_estoque"},
        {"inventory at 31/12 in February", "SELECT count(*) FROM torva_fis.inventario_efd WHERE data_base = DATE '2023-12-31' "
                                            "AND data_inicial = DATE '2024-02-01' AND qtd > 0"},
        {"production orders with their lots", "SELECT count(*) FROM torva_pcp.tabela_pcp t JOIN torva_pcp.lote_entrada l USING (id_tabela_pcp)"},
        {"joint production (K290)", "SELECT count(*) FROM torva_pcp.tabela_pcp WHERE producao_conjunta = 1"},
        {"materials taken by the orders (K235)", "SELECT count(*) FROM torva_mat.requisicao r JOIN torva_mat.item_requisicao i "
                                                 "USING (id_requisicao) JOIN torva_pcp.tabela_pcp t USING (id_tabela_pcp)"},
        {"processing by third parties (K250)", "SELECT count(*) FROM torva_pcp.tabela_pcp_ret_beneficiamento r "
                                               "JOIN torva_mat.nota_entrada n ON n.sequencial_nota_entrada = r.sequencial_nota_entrada"},
        {"exports with declaration (1100)", "SELECT count(*) FROM torva_ven.invoice i JOIN torva_ven.container c USING (id_invoice) "
                                            "JOIN torva_ven.pedido p ON p.sequencial_pedido = c.sequencial_pedido AND p.situacao = 'F' "
                                            "JOIN torva_mat.nota_saida s ON s.sequencial_pedido = p.sequencial_pedido"},
        {"indirect exports (1110)", "SELECT count(*) FROM torva_ven.container_export_indireta"},
        {"bills of outputs (C140)", "SELECT count(*) FROM torva_fin.relacionamento_titulo_receber"},
        {"instalments of inputs (C141)", "SELECT count(*) FROM torva_mat.vencimentos_nota"},
        {"CT-e data", "SELECT count(*) FROM torva_fis.cte c JOIN torva_fin.cidade ci ON ci.id_cidade = c.id_cidade_fim_prestacao"},
        {"producer notes of origin FE", "SELECT count(*) FROM torva_fis.v_nota_entrada_icms WHERE origem = 'FE' AND codigo_gia IS NOT NULL"},
        {"producer's note behind an own entry note (C113)", "SELECT count(*) FROM torva_pec.acerto_nota_fiscal a "
                                                           "JOIN torva_pec.nota_fiscal_produtor p USING (id_acerto) "
                                                           "JOIN torva_nfe.nota_fiscal n ON n.id_nota_fiscal = a.id_nota_fiscal AND n.emitente = 0"},
        {"bank credits of card sales (1601)", "SELECT count(*) FROM torva_fin.movimento_bancario m JOIN torva_fin.conta_corrente c "
                                              "USING (sequencial_conta_corrente) JOIN torva_fin.agencia a USING (sequencial_agencia) WHERE m.origem = 'R'"},
    };
    for (const auto& k : casos) EXPECT_GT(c->number(k.sql), 0) << k.o_que;
    // The stock never shows a negative balance at the end of a month.
    EXPECT_EQ(c->number("SELECT count(*) FROM (SELECT codigo_almoxarifado, codigo_material FROM torva_mat.conta_corrente_estoque "
                        "GROUP BY 1, 2 HAVING sum(CASE tipo WHEN 'E' THEN quantidade ELSE -quantidade END) < 0) x"),
              0);
}

TEST_F(DemoGenerator, OneOpenAssessmentPerCompanyAndMonthOfLayout018) {
    auto c = connect();
    // One row per month. count(column) skips nulls, so the counts of closing date and closing user
    // are 0 for open assessments. The last column counts the assessments that end on the last day
    // of their month: 2024-02-01 plus one month less one day is 2024-02-29.
    auto r = c->rows("SELECT data_inicial, count(*), count(DISTINCT codigo_empresa), count(data_fechamento), count(usuario_fechamento), "
                     "  min(pkg_apuracao_icms.buscaversaoefdfiscal(data_inicial)), max(pkg_apuracao_icms.buscaversaoefdfiscal(data_inicial)), "
                     "  count(crc_contador), count(data_final) FILTER (WHERE data_final = (data_inicial + interval '1 month' - interval '1 day')::date) "
                     "FROM torva_fis.apuracao_icms WHERE tipo = 'P' GROUP BY 1 ORDER BY 1");
    ASSERT_EQ(r.size(), 2u);
    for (const auto& m : r) {
        // Seven rows and seven distinct companies together mean one assessment for each company.
        EXPECT_EQ(*m[1], "7");
        EXPECT_EQ(*m[2], "7");
        EXPECT_EQ(*m[3], "0") << "open";
        EXPECT_EQ(*m[4], "0") << "open";
        // The smallest and the largest layout code are both 018, so no assessment of the month has
        // another.
        EXPECT_EQ(*m[5], "018");
        EXPECT_EQ(*m[6], "018");
        EXPECT_EQ(*m[7], "7");
        EXPECT_EQ(*m[8], "7");
    }
    // Every company has documents in every month.
    EXPECT_EQ(c->number("SELECT count(*) FROM (SELECT codigo_empresa, date_trunc('month', data_emissao) FROM torva_nfe.nota_fiscal "
                        "WHERE data_emissao >= DATE '2024-01-01' GROUP BY 1, 2) x"),
              14);
}

TEST_F(DemoGenerator, RefusesBadArgumentsAndMonthsAlreadyGenerated) {
    auto c = connect();
    // The count taken now is compared at the end, to show that the refused runs wrote no invoice
    // into the database the suite shares.
    const long antes = c->number("SELECT count(*) FROM torva_nfe.nota_fiscal");
    // Covers a zero and a non-numeric scale, a start before 2009, month 13, an end before the
    // start, a non-numeric seed and an unknown option.
    for (const char* args : {"--scale 0", "--scale abc", "--from 2008-12 --to 2009-01", "--from 2024-13",
                             "--from 2024-03 --to 2024-01", "--seed x", "--sem-opcao"})
        EXPECT_NE(generate(*db, args), 0) << args;
    // The arguments are valid in themselves; the refusal is expected because February is already
    // in this database.
    EXPECT_NE(generate(*db, "--seed 7 --scale 500 --from 2024-02 --to 2024-02"), 0);
    EXPECT_EQ(c->number("SELECT count(*) FROM torva_nfe.nota_fiscal"), antes);
}

// A month of an old layout, on a database of its own; added to afterwards with the next month.
TEST(DemoGeneratorOldMonths, GeneratesAMonthOf2009AndContinuesItsNumbering) {
    // A plain TEST with a local database: it adds a second month, which would change the data the
    // DemoGenerator suite counts.
    testsupport::TestDatabase db;
    // Without --to one month is generated, as the 14 assessments after the second run confirm:
    // seven companies for each of two months.
    ASSERT_EQ(generate(db, "--seed 3 --scale 120 --from 2009-06"), 0);
    Conn c(db.connect());
    EXPECT_EQ(c.value("SELECT DISTINCT pkg_apuracao_icms.buscaversaoefdfiscal(data_inicial) FROM torva_fis.apuracao_icms"), "002");
    EXPECT_GT(c.number("SELECT count(*) FROM torva_nfe.nota_fiscal WHERE modelo = '55'"), 0);
    // Documents of later years do not appear: no SAT, NFC-e, electronic energy bill or shared DIFAL.
    EXPECT_EQ(c.number("SELECT count(*) FROM torva_nfe.nota_fiscal WHERE modelo IN ('59', '65', '66')"), 0);
    EXPECT_EQ(c.number("SELECT count(*) FROM torva_nfe.item_nota WHERE valor_icms_inter_uf_destino > 0 OR valor_combate_pobreza > 0"), 0);
    // Read before July is generated, so that it is the last number of June. The filter on company,
    // model, issuer and series isolates one numbering sequence.
    const long ultimo = c.number("SELECT max(numero_documento) FROM torva_nfe.nota_fiscal WHERE codigo_empresa = 1 AND modelo = '55' "
                                 "AND emitente = 0 AND serie = '1'");

    ASSERT_EQ(generate(db, "--seed 3 --scale 120 --from 2009-07"), 0);
    EXPECT_EQ(c.number("SELECT count(*) FROM torva_fis.apuracao_icms"), 14);
    // July has to start after the last June number plus the numbers voided before July. If June
    // ends at 120 and 121 to 122 were voided, the range counts 122 - 121 + 1 = 2 and the first
    // July number is 120 + 1 + 2 = 123. The coalesce covers a June without voided numbers, where
    // the sum would be null.
    EXPECT_EQ(c.number("SELECT min(numero_documento) FROM torva_nfe.nota_fiscal WHERE codigo_empresa = 1 AND modelo = '55' "
                       "AND emitente = 0 AND serie = '1' AND data_emissao >= DATE '2009-07-01'"),
              ultimo + 1 + c.number("SELECT coalesce(sum(numero_final - numero_inicial + 1), 0) FROM torva_mat.inutilizacao_nfe "
                                    "WHERE codigo_empresa = 1 AND serie = '1' AND data_criacao < DATE '2009-07-01'"));
}

}  // namespace
