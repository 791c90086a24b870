// The utility stored code against a live database: session state, rights and their
// enforcement, error texts, text cleaners, display formats and the layout-code table.

#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Owns one libpq connection and closes it in the destructor. Copying is deleted because two owners
// would call PQfinish on the same handle. The status is not looked at here, so connectAs tests it
// before handing the handle over.
struct Conn {
    PGconn* c;
    explicit Conn(PGconn* p) : c(p) {}
    ~Conn() { PQfinish(c); }
    Conn(const Conn&) = delete;
    Conn& operator=(const Conn&) = delete;

    // First column of the first row, nullopt for null; throws on error.
    std::optional<std::string> value(const std::string& sql, const std::vector<std::optional<std::string>>& params = {}) {
        // The pointers borrow the strings held in params, which outlive the call. A nullopt
        // becomes a null pointer, which libpq sends as SQL NULL, so an empty string and a null
        // reach the server as different values.
        std::vector<const char*> p;
        for (const auto& v : params) p.push_back(v ? v->c_str() : nullptr);
        // PQexecParams accepts one statement per call, so the tests send BEGIN, the work and
        // COMMIT or ROLLBACK separately. No parameter types are given, which leaves the server to
        // infer them, and the final 0 asks for text results; counts therefore compare as strings
        // such as "1".
        PGresult* r = PQexecParams(c, sql.c_str(), int(p.size()), nullptr, p.data(), nullptr, nullptr, 0);
        const auto st = PQresultStatus(r);
        if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
            // PQresultErrorField returns null for a field the error does not have, and a
            // std::string cannot be built from null. Both texts are copied before PQclear frees
            // the result they live in.
            std::string e = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : "";
            std::string s = PQresultErrorField(r, PG_DIAG_SQLSTATE) ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : "";
            PQclear(r);
            // The form "SQLSTATE: message" is a contract with failure(), which splits it again at
            // the first ": ".
            throw std::runtime_error(s + ": " + e);
        }
        std::optional<std::string> out;
        // A statement without rows, an empty result and a null in the first column all leave out
        // as nullopt. The value is copied before PQclear.
        if (st == PGRES_TUPLES_OK && PQntuples(r) > 0 && !PQgetisnull(r, 0, 0)) out = PQgetvalue(r, 0, 0);
        PQclear(r);
        return out;
    }
    void exec(const std::string& sql) { value(sql); }
    // The SQLSTATE and primary message of a statement expected to fail.
    std::pair<std::string, std::string> failure(const std::string& sql) {
        // Runs the statement through exec and turns the exception text back into its two parts;
        // the transaction, if one is open, is left as the error left it.
        try {
            exec(sql);
        } catch (const std::runtime_error& e) {
            std::string w = e.what();
            // A SQLSTATE has five characters and no colon, so the first ": " is the separator even
            // when the message contains another. "23505: duplicate key" gives "23505" from
            // positions 0 to 4 and the message from position 7.
            const auto colon = w.find(": ");
            return {w.substr(0, colon), w.substr(colon + 2)};
        }
        // Reached when the statement succeeded. The empty state differs from any expected
        // SQLSTATE, so the caller's comparison fails the test.
        return {"", ""};
    }
};

// Keeps one database for a whole suite, while tests open as many sessions on it as they need.
// Rights inherits the suite hooks, and GoogleTest runs them once per suite, so StoredCode and
// Rights get a TestDatabase each. Rows written by one test stay visible to the next, which is why
// tests that commit data remove it at their end.
class StoredCode : public ::testing::Test {
protected:
    static void SetUpTestSuite() { db = new testsupport::TestDatabase(); }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }
    // Opens a new server session on each call; settings and the current company made through one
    // Conn are not shared with another.
    std::unique_ptr<Conn> connect() { return std::make_unique<Conn>(db->connect()); }
    static testsupport::TestDatabase* db;
};
testsupport::TestDatabase* StoredCode::db = nullptr;

using Opt = std::optional<std::string>;

TEST_F(StoredCode, CurrentCompanyIsPerSession) {
    auto a = connect();
    auto b = connect();
    EXPECT_EQ(a->value("SELECT pkg_torva.get_empresa()"), std::nullopt);
    a->exec("CALL pkg_torva.set_empresa(5)");
    // The company goes in as the text "7.0" and is expected back as "7", so the scale of the
    // parameter must not survive in the stored value.
    b->value("CALL pkg_torva.set_empresa($1)", {"7.0"});
    EXPECT_EQ(a->value("SELECT pkg_torva.get_empresa()"), Opt("5"));
    EXPECT_EQ(b->value("SELECT pkg_torva.get_empresa()"), Opt("7"));
    // A new connection starts with no company of its own.
    auto c = connect();
    EXPECT_EQ(c->value("SELECT pkg_torva.get_empresa()"), std::nullopt);
    // The company survives the transaction that set it only when that one commits.
    a->exec("BEGIN");
    a->exec("CALL pkg_torva.set_empresa(9)");
    a->exec("ROLLBACK");
    // The call with 5 ran outside a transaction block and committed by itself; the 9 was set after
    // BEGIN, so ROLLBACK brings back the 5.
    EXPECT_EQ(a->value("SELECT pkg_torva.get_empresa()"), Opt("5"));
}

TEST_F(StoredCode, SessionFormatsReadDatesDayFirst) {
    auto a = connect();
    // Month-first order is forced beforehand so that a day-first default cannot satisfy the test.
    // Under MDY the literal 01/02/2024 would be 2 January; after the call it must read as 1
    // February.
    a->exec("SET datestyle = 'ISO, MDY'");
    a->exec("CALL torva.set_nls_parameters()");
    EXPECT_EQ(a->value("SELECT '01/02/2024'::date::text"), Opt("2024-02-01"));
    // No compilation of the module's statements.
    EXPECT_EQ(a->value("SELECT current_setting('jit')"), Opt("off"));
}

// Two login users with their own rights; roles are cluster-wide, so their names are unique per
// process and they are dropped at the end.
class Rights : public StoredCode {
protected:
    void SetUp() override {
        const std::string suffix = std::to_string(getpid());
        denied = "tst_negado_" + suffix;
        allowed = "tst_livre_" + suffix;
        auto adm = connect();
        // The drop removes a role left behind by an earlier process that had the same pid. LOGIN
        // lets connectAs open sessions as these users, and membership of torva_user gives them the
        // table grants made below.
        for (const auto& r : {denied, allowed}) {
            adm->exec("DROP ROLE IF EXISTS " + r);
            adm->exec("CREATE ROLE " + r + " LOGIN IN ROLE torva_user");
        }
        // The flags are prohibitions: 1 forbids, 0 allows. The denied user may still update, so
        // one user exercises both the refusal and the permission.
        adm->exec("INSERT INTO torva.usuario_permissao (usuario, no_insert, no_update, no_delete) VALUES ('" +
                  denied + "', 1, 0, 1), ('" + allowed + "', 0, 0, 0)");
        adm->exec("CREATE TABLE torva.tst_protegida (id integer, nome text)");
        adm->exec("GRANT SELECT, INSERT, UPDATE, DELETE ON torva.tst_protegida TO torva_user");
        adm->exec("INSERT INTO torva.tst_protegida VALUES (1, 'um')");
        // The group was granted all four operations above, so a refusal on this table must come
        // from the check this call installs and not from missing grants.
        adm->exec("CALL torva.protege_tabela('torva.tst_protegida')");
    }
    // Runs after each test, once the test's local connections are closed. The database outlives
    // the test and SetUp creates the table without IF NOT EXISTS, so leaving the table here would
    // make the next SetUp fail.
    void TearDown() override {
        auto adm = connect();
        adm->exec("DROP TABLE torva.tst_protegida");
        adm->exec("DELETE FROM torva.usuario_permissao");
        for (const auto& r : {denied, allowed}) {
            // Ends sessions the server still lists for the role before the role is dropped.
            adm->exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = '" + r + "'");
            adm->exec("DROP ROLE IF EXISTS " + r);
        }
    }
    std::unique_ptr<Conn> connectAs(const std::string& user) {
        // A later keyword in a libpq connection string replaces an earlier one, so the appended
        // user overrides one already in conninfo. The role names hold only letters, digits and
        // underscores and need no quoting.
        PGconn* c = PQconnectdb((db->conninfo() + " user=" + user).c_str());
        // PQconnectdb returns a handle for a failed attempt too, and that handle must also be
        // finished. Its error text belongs to it and is copied first.
        if (PQstatus(c) != CONNECTION_OK) {
            std::string e = PQerrorMessage(c);
            PQfinish(c);
            throw std::runtime_error(e);
        }
        return std::make_unique<Conn>(c);
    }
    std::string denied, allowed;
};

TEST_F(Rights, ReadPerSessionUser) {
    auto d = connectAs(denied);
    auto a = connectAs(allowed);
    // Concatenation with a null gives null in SQL, so the expected strings also prove that none of
    // the three flags is null.
    const std::string q =
        "SELECT pkg_torva.get_no_insert() || ',' || pkg_torva.get_no_update() || ',' || pkg_torva.get_no_delete()";
    EXPECT_EQ(d->value(q), Opt("1,0,1"));
    EXPECT_EQ(a->value(q), Opt("0,0,0"));
    // A user without a row has every right.
    auto adm = connect();
    EXPECT_EQ(adm->value(q), Opt("0,0,0"));
}

TEST_F(Rights, EnforcedByTheDatabase) {
    auto d = connectAs(denied);
    auto [state, msg] = d->failure("INSERT INTO torva.tst_protegida VALUES (2, 'dois')");
    EXPECT_EQ(state, "42501");
    std::string upperName = denied;
    // toupper needs a value in the range of unsigned char; a negative char would be undefined
    // behaviour.
    for (auto& ch : upperName) ch = char(toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(msg, "Operação não permitida! O usuário " + upperName + " não tem permissão para incluir registros.");
    // The refusal reaches the user as written.
    EXPECT_EQ(d->value("SELECT pkg_erro.mensagem_erro($1)", {msg}), Opt(msg));
    EXPECT_EQ(d->failure("DELETE FROM torva.tst_protegida").first, "42501");
    // Updating is allowed for this user.
    d->exec("UPDATE torva.tst_protegida SET nome = 'UM'");

    auto a = connectAs(allowed);
    a->exec("INSERT INTO torva.tst_protegida VALUES (3, 'tres')");
    a->exec("DELETE FROM torva.tst_protegida WHERE id = 3");
    // The row with id 1 from SetUp is what remains: the insert of id 2 was refused, and id 3 was
    // added and deleted again.
    EXPECT_EQ(a->value("SELECT count(*) FROM torva.tst_protegida"), Opt("1"));
    // The assessments carry the check.
    EXPECT_EQ(d->failure("INSERT INTO torva_fis.apuracao_icms SELECT * FROM torva_fis.apuracao_icms WHERE false").first,
              "42501");
    // No row matches WHERE false and the refusal is still expected, so the check has to act on the
    // statement and not on each affected row.
    EXPECT_EQ(d->failure("DELETE FROM torva_fis.apuracao_icms WHERE false").first, "42501");
    d->exec("UPDATE torva_fis.apuracao_icms SET id_apuracao_icms = id_apuracao_icms WHERE false");
    a->exec("INSERT INTO torva_fis.apuracao_icms SELECT * FROM torva_fis.apuracao_icms WHERE false");
    // Users cannot grant themselves rights.
    EXPECT_EQ(d->failure("UPDATE torva.usuario_permissao SET no_insert = 0").first, "42501");
}

TEST_F(Rights, CompanyVisibility) {
    auto adm = connect();
    adm->exec("INSERT INTO torva_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'A'), (2, 'B')");
    // One row limits the denied user to company 2. The allowed user has no row and sees both
    // existing companies, while company 3 is refused because it is not in torva_fis.empresa.
    adm->exec("INSERT INTO torva.usuario_empresa VALUES ('" + denied + "', 2)");
    auto d = connectAs(denied);
    auto a = connectAs(allowed);
    struct Case { std::string who; int company; const char* expected; };
    for (const auto& [who, company, expected] : std::vector<Case>{
             {"denied", 1, "0"}, {"denied", 2, "1"}, {"allowed", 1, "1"}, {"allowed", 2, "1"}, {"allowed", 3, "0"}}) {
        Conn& c = who == "denied" ? *d : *a;
        EXPECT_EQ(c.value("SELECT torva.permissao_empresa(" + std::to_string(company) + ")"), Opt(expected))
            << who << " " << company;
    }
    // TearDown does not touch these two tables, so the test empties them itself.
    adm->exec("DELETE FROM torva.usuario_empresa");
    adm->exec("DELETE FROM torva_fis.empresa");
}

TEST_F(StoredCode, MensagemErro) {
    auto c = connect();
    // Application messages, unknown text, the empty string and null must come back unchanged.
    // Server messages are recognised by their English wording and replaced; for the not-null case
    // the column name is taken out of the message and upper-cased.
    const std::vector<std::pair<Opt, Opt>> cases = {
        {"Operação não permitida! Existem períodos anteriores em aberto.",
         "Operação não permitida! Existem períodos anteriores em aberto."},
        {"qualquer texto sem tradução", "qualquer texto sem tradução"},
        {"", ""},
        {std::nullopt, std::nullopt},
        {"duplicate key value violates unique constraint \"empresa_pkey\"",
         "Registro já cadastrado! Verifique os dados informados."},
        {"null value in column \"razao_social\" of relation \"empresa\" violates not-null constraint",
         "Campo obrigatório não informado: RAZAO_SOCIAL."},
        {"update or delete on table \"a\" violates foreign key constraint \"f\" on table \"b\"",
         "Registro não pode ser excluído ou alterado, pois possui registros dependentes."},
        {"value too long for type character varying(3)", "Valor maior que o tamanho permitido para o campo."},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(c->value("SELECT pkg_erro.mensagem_erro($1)", {in}), out) << in.value_or("<null>");

    // A real server error, as the module receives it.
    auto [state, msg] = c->failure("INSERT INTO torva_fis.empresa (codigo_empresa) VALUES (1), (1)");
    // Both rows of the insert carry code 1, so the second collides with the first inside one
    // statement. The statement fails as a whole and leaves no company behind.
    EXPECT_EQ(state, "23505");
    EXPECT_EQ(c->value("SELECT pkg_erro.mensagem_erro($1)", {msg}), Opt("Registro já cadastrado! Verifique os dados informados."));
}

TEST_F(StoredCode, TextCleaners) {
    auto c = connect();
    struct Case { const char* fn; Opt in; Opt out; };
    // Pins the edges: so_numero gives null, not an empty string, when no digit is left;
    // retira_espacos removes blanks but keeps a tab; formata_cnpj formats 14 digits as a CNPJ and
    // 11 as a CPF, and returns other lengths as they came.
    const std::vector<Case> cases = {
        {"torva.so_numero", "12.345.678/0001-95", "12345678000195"},
        {"torva.so_numero", "IE 001-A", "001"},
        {"torva.so_numero", "ISENTO", std::nullopt},
        {"torva.so_numero", "", std::nullopt},
        {"torva.so_numero", std::nullopt, std::nullopt},
        {"torva.tira_acento", "AÇÃO Útil à côté", "ACAO Util a cote"},
        {"torva.tira_acento", "ãõçñüÿº", "aocnuyo"},
        {"torva.tira_acento", "sem acento 123 |;", "sem acento 123 |;"},
        {"torva.tira_acento", std::nullopt, std::nullopt},
        {"torva.sem_acento", "Conta Caixa São João", "Conta Caixa Sao Joao"},
        {"torva.retira_espacos", " 7 89 10 ", "78910"},
        {"torva.retira_espacos", "   ", std::nullopt},
        {"torva.retira_espacos", "a\tb", "a\tb"},
        {"torva.formata_cnpj", "12345678000195", "12.345.678/0001-95"},
        {"torva.formata_cnpj", " 12.345.678/0001-95 ", "12.345.678/0001-95"},
        {"torva.formata_cnpj", "12345678901", "123.456.789-01"},
        {"torva.formata_cnpj", "1234", "1234"},
        {"torva.formata_cnpj", "EXTERIOR", "EXTERIOR"},
        {"torva.formata_cnpj", std::nullopt, std::nullopt},
    };
    // A function name cannot be a bind parameter, so it is joined into the SQL from the table
    // above; the input stays a parameter, which lets null through.
    for (const auto& [fn, in, out] : cases)
        EXPECT_EQ(c->value(std::string("SELECT ") + fn + "($1)", {in}), out) << fn << " " << in.value_or("<null>");
}

TEST_F(StoredCode, FormataRgInscricao) {
    auto c = connect();
    struct Case { Opt ie, tipo, uf, out; };
    // The state picks the form, in either letter case, and punctuation already present does not
    // matter. A number that does not fit, an unknown state such as XX and the word ISENTO come
    // back unchanged; for type F only the outer blanks go.
    const std::vector<Case> cases = {
        {"283016001", "J", "MS", "28.301.600-1"},
        {"110042490114", "J", "SP", "110.042.490.114"},
        {"110.042.490.114", "J", "sp", "110.042.490.114"},
        {"1234", "J", "SP", "1234"},        // does not fit the state's form
        {"ISENTO", "J", "SP", "ISENTO"},
        {" 12.345.678-9 ", "F", "SP", "12.345.678-9"},  // identity card of a natural person
        {"283016001", "J", "XX", "283016001"},
        {std::nullopt, "J", "SP", std::nullopt},
    };
    for (const auto& [ie, tipo, uf, out] : cases)
        EXPECT_EQ(c->value("SELECT torva.formata_rg_inscricao($1, $2, $3)", {ie, tipo, uf}), out) << ie.value_or("<null>");
}

TEST_F(StoredCode, EfdLayoutCodeAtEachBoundary) {
    auto c = connect();
    struct Case { const char* date; Opt code; };
    // Lists the first and last day of each code. Codes change on 1 January, except that 2012 is
    // split: 005 up to 30 June and 006 from 1 July. Dates before 2009 or after 2026 give null, so
    // a new layout year needs a new pair here and a new end date.
    const std::vector<Case> cases = {
        {"2008-12-31", std::nullopt}, {"2009-01-01", "002"}, {"2009-12-31", "002"}, {"2010-01-01", "003"},
        {"2010-12-31", "003"}, {"2011-01-01", "004"}, {"2011-12-31", "004"}, {"2012-01-01", "005"},
        {"2012-06-30", "005"}, {"2012-07-01", "006"}, {"2012-12-31", "006"}, {"2013-01-01", "007"},
        {"2013-12-31", "007"}, {"2014-01-01", "008"}, {"2014-12-31", "008"}, {"2015-01-01", "009"},
        {"2015-12-31", "009"}, {"2016-01-01", "010"}, {"2016-12-31", "010"}, {"2017-01-01", "011"},
        {"2017-12-31", "011"}, {"2018-01-01", "012"}, {"2018-12-31", "012"}, {"2019-01-01", "013"},
        {"2019-12-31", "013"}, {"2020-01-01", "014"}, {"2020-12-31", "014"}, {"2021-01-01", "015"},
        {"2021-12-31", "015"}, {"2022-01-01", "016"}, {"2022-12-31", "016"}, {"2023-01-01", "017"},
        {"2023-12-31", "017"}, {"2024-01-01", "018"}, {"2024-12-31", "018"}, {"2025-01-01", "019"},
        {"2025-12-31", "019"}, {"2026-01-01", "020"}, {"2026-12-31", "020"}, {"2027-01-01", std::nullopt},
    };
    for (const auto& [date, code] : cases) {
        EXPECT_EQ(c->value("SELECT pkg_apuracao_icms.buscaversaoefdfiscal($1::date)", {date}), code) << date;
        // A stamp late in the day belongs to the same day.
        EXPECT_EQ(c->value("SELECT pkg_apuracao_icms.buscaversaoefdfiscal(($1 || ' 23:59:59')::timestamp(0))", {date}),
                  code)
            << date;
    }
    // Unquoted names are folded to lower case by PostgreSQL, so this mixed-case spelling reaches
    // the same function.
    EXPECT_EQ(c->value("SELECT substr(pkg_apuracao_icms.BuscaVersaoEFDFiscal(DATE '2022-05-01'), 1, 3)"), Opt("016"));
    EXPECT_EQ(c->value("SELECT pkg_apuracao_icms.buscaversaoefdfiscal(NULL)"), std::nullopt);
}

TEST_F(StoredCode, PgvatAndDiefCodes) {
    auto c = connect();
    for (const char* d : {"2009-01-01", "2016-03-01", "2026-12-01"}) {
        EXPECT_EQ(c->value("SELECT substr(pkg_apuracao_icms.buscaversaopgvat($1::date), 1, 3)", {d}), Opt("01")) << d;
        const auto dief = c->value("SELECT substr(pkg_apuracao_icms.buscaversaodief($1::date), 1, 8)", {d});
        // A fatal assertion, because the size check below dereferences the optional.
        ASSERT_TRUE(dief.has_value()) << d;
        EXPECT_EQ(dief->size(), 8u);
    }
}

TEST_F(StoredCode, AuditInsertStaysInTheCallersWork) {
    auto c = connect();
    // Rolled back with the caller's transaction: nothing committed on its own.
    c->exec("BEGIN");
    // Null is the success result of grava_log_auditoria; an error comes back as text instead of
    // being raised.
    EXPECT_EQ(c->value("SELECT torva.grava_log_auditoria('F', 'Insert', 'texto')"), std::nullopt);
    c->exec("ROLLBACK");
    EXPECT_EQ(c->value("SELECT count(*) FROM torva.log_torva"), Opt("0"));

    // A failing insert is reported and the caller's transaction goes on.
    c->exec("ALTER TABLE torva.log_torva ADD CONSTRAINT tst_falha CHECK (form <> 'falha')");
    c->exec("BEGIN");
    c->exec("INSERT INTO torva_fis.empresa (codigo_empresa) VALUES (42)");
    // The temporary constraint refuses the form 'falha'. PostgreSQL rejects further statements in
    // a transaction after an uncaught error, so the successful insert that follows and the
    // committed company 42 show that the function contained the failure.
    const auto err = c->value("SELECT torva.grava_log_auditoria('falha', 'Insert', 'x')");
    ASSERT_TRUE(err.has_value());
    EXPECT_NE(err->find("tst_falha"), std::string::npos);
    EXPECT_EQ(c->value("SELECT torva.grava_log_auditoria('F', 'Insert', 'ok')"), std::nullopt);
    c->exec("COMMIT");
    EXPECT_EQ(c->value("SELECT count(*) FROM torva_fis.empresa WHERE codigo_empresa = 42"), Opt("1"));
    // The user is expected in upper case.
    EXPECT_EQ(c->value("SELECT usuario || '|' || form || '|' || action || '|' || observacao FROM torva.log_torva"),
              Opt("POSTGRES|F|Insert|ok"));
    // The constraint, the log row and the company were committed, so they are undone by hand for
    // the other tests of the suite.
    c->exec("ALTER TABLE torva.log_torva DROP CONSTRAINT tst_falha");
    c->exec("DELETE FROM torva.log_torva");
    c->exec("DELETE FROM torva_fis.empresa");
}

}  // namespace
