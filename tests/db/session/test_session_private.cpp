// The private work tables against a live cluster: several connections at once, as the owner,
// as a login user and as the application role, in different time zones, write and read every
// work table while others forge the key setting and run the clean-up; no connection may ever
// see or change another's rows, and only the rows of ended connections go.

#include "../model/PgHelpers.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <unistd.h>

namespace {

using dbtest::Connection;
using Opt = dbtest::Value;

// A work table as the application sees it: a text column holding "connection.round" and a
// column holding a two-digit version that updates rewrite.
struct WorkTable {
    std::string view, base;
    std::string keyCol, versionCol;
    std::string versionRead;  // the version as two-digit text
    std::string extraCols, extraVals;
};

const std::vector<WorkTable>& workTables() {
    static const std::vector<WorkTable> t = {
        {"torva.clausula_in", "torva.clausula_in_sessao", "caracter", "numero", "lpad(numero::text, 2, '0')", ", chave",
         ", 1"},
        {"torva.torva_session", "torva.torva_session_sessao", "c_value", "name", "name", "", ""},
        {"torva_fis.inconsistencia_contabilizacao", "torva_fis.inconsistencia_contabilizacao_sessao", "chave",
         "descricao_erro", "descricao_erro", ", codigo_empresa", ", 1"},
        {"torva_nfe.temp_inscricao_estadual_0015", "torva_nfe.temp_inscricao_estadual_0015_sessao",
         "inscricao_estadual_dest", "uf_dest", "uf_dest", "", ""},
        {"torva_nfe.temp_inscricao_estadual_0150", "torva_nfe.temp_inscricao_estadual_0150_sessao", "id_entidade_dest",
         "nome_dest", "nome_dest", ", tipo_dest", ", 'J'"},
    };
    return t;
}

std::string version(int round) {
    const int v = round % 100;
    return (v < 10 ? "0" : "") + std::to_string(v);
}

std::string q(const std::string& s) { return "'" + s + "'"; }

enum class Who { Owner, Login, Role };

testsupport::TestDatabase* db = nullptr;
std::string login;

std::unique_ptr<Connection> open(Who who, const std::string& timeZone) {
    std::string ci = db->conninfo() + " options='-c TimeZone=" + timeZone + "'";
    if (who != Who::Owner) ci += " user=" + login;
    auto c = std::make_unique<Connection>(PQconnectdb(ci.c_str()));
    PQsetNoticeProcessor(c->raw(), [](void*, const char*) {}, nullptr);
    if (who == Who::Role) c->exec("SET ROLE torva_user");
    return c;
}

std::string key(Connection& c) { return *c.value("SELECT torva.chave_sessao()"); }

// Rows of a key in a base table, read by the owner.
std::string baseCount(Connection& adm, const WorkTable& t, const std::string& k) {
    return *adm.value("SELECT count(*) FROM " + t.base + " WHERE sessao = $1", {k});
}

class SessionPrivate : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db = new testsupport::TestDatabase();
        login = "tst_sessao_" + std::to_string(getpid());
        Connection adm(db->connect());
        adm.exec("DROP ROLE IF EXISTS " + login);
        adm.exec("CREATE ROLE " + login + " LOGIN IN ROLE torva_user");
    }
    static void TearDownTestSuite() {
        {
            Connection adm(db->connect());
            adm.exec("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE usename = " + q(login));
        }
        delete db;
        db = nullptr;
        Connection adm(PQconnectdb(testsupport::TestDatabase::adminConninfo().c_str()));
        adm.exec("DROP ROLE IF EXISTS " + login);
    }

};


const std::vector<std::string> zones = {"UTC",           "America/Sao_Paulo", "Asia/Kathmandu", "America/Noronha",
                                        "Pacific/Chatham", "America/Manaus",  "Europe/Lisbon",  "Asia/Tokyo"};

TEST_F(SessionPrivate, BaseTablesAreTheOwnersAlone) {
    Connection adm(db->connect());
    // Every private work table of the model, including any a later file adds.
    const auto bases = adm.rows(
        "SELECT c.oid::regclass::text FROM pg_class c JOIN pg_namespace s ON s.oid = c.relnamespace "
        "WHERE c.relkind = 'r' AND c.relname LIKE '%\\_sessao' AND s.nspname LIKE 'torva%' ORDER BY 1");
    std::set<std::string> found;
    for (const auto& row : bases) {
        const std::string t = *row[0];
        found.insert(t);
        for (const char* priv : {"SELECT", "INSERT", "UPDATE", "DELETE", "TRUNCATE", "REFERENCES", "TRIGGER"})
            EXPECT_EQ(adm.value("SELECT has_table_privilege('torva_user', $1, $2)", {t, std::string(priv)}), Opt("f"))
                << t << " " << priv;
    }
    for (const auto& t : workTables()) EXPECT_TRUE(found.count(t.base)) << t.base;
    for (Who who : {Who::Login, Who::Role}) {
        auto c = open(who, "UTC");
        for (const auto& t : workTables()) {
            for (const std::string& sql : {"SELECT count(*) FROM " + t.base, "DELETE FROM " + t.base,
                                           "UPDATE " + t.base + " SET sessao = sessao",
                                           "INSERT INTO " + t.base + " (sessao) VALUES ('x')"}) {
                try {
                    c->exec(sql);
                    ADD_FAILURE() << "allowed: " << sql;
                } catch (const std::runtime_error& e) {
                    EXPECT_EQ(std::string(e.what()).substr(0, 5), "42501") << sql << ": " << e.what();
                }
            }
            // The view has no key column to write.
            EXPECT_THROW(c->exec("INSERT INTO " + t.view + " (sessao) VALUES ('x')"), std::runtime_error) << t.view;
            EXPECT_EQ(adm.value("SELECT (SELECT reloptions FROM pg_class WHERE oid = $1::regclass)::text", {t.view}),
                      Opt("{security_barrier=true}"))
                << t.view;
        }
    }
    // The only functions open to the application role that reach connections' keys give the
    // caller's own key or a count.
    const auto definers = adm.rows(
        "SELECT p.oid::regprocedure::text FROM pg_proc p JOIN pg_namespace s ON s.oid = p.pronamespace "
        "WHERE p.prosecdef AND s.nspname NOT IN ('pg_catalog', 'information_schema') "
        "AND has_function_privilege('torva_user', p.oid, 'EXECUTE') "
        "AND (p.prosrc ILIKE '%sessao%' OR p.prosrc ILIKE '%pg_stat%') ORDER BY 1");
    std::vector<std::string> names;
    for (const auto& r : definers) names.push_back(*r[0]);
    EXPECT_EQ(names, (std::vector<std::string>{"torva.chave_sessao()", "torva.limpa_sessoes_encerradas()"}));
}

// Connections at once, each writing, changing, deleting and reading its rows of every work
// table for 300 rounds; on the way they forge the key setting with another connection's key,
// change time zone and run the clean-up.
void rounds(int connections) {
    constexpr int Rounds = 300;
    std::vector<std::unique_ptr<Connection>> conns;
    std::vector<std::string> keys;
    for (int i = 0; i < connections; ++i) {
        const Who who = i % 3 == 0 ? Who::Role : i % 3 == 1 ? Who::Login : Who::Owner;
        conns.push_back(open(who, zones[i % zones.size()]));
        keys.push_back(key(*conns.back()));
    }
    ASSERT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());

    std::mutex m;
    std::vector<std::string> faults;
    auto fault = [&](const std::string& f) {
        std::lock_guard<std::mutex> l(m);
        if (faults.size() < 20) faults.push_back(f);
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < connections; ++i) {
        threads.emplace_back([&, i] {
            Connection& c = *conns[i];
            const std::string me = "c" + std::to_string(i);
            try {
                for (int r = 1; r <= Rounds; ++r) {
                    const std::string v = version(r);
                    std::string sql;
                    for (const auto& t : workTables()) {
                        sql += "INSERT INTO " + t.view + " (" + t.keyCol + ", " + t.versionCol + t.extraCols + ") VALUES (" +
                               q(me + "." + std::to_string(r)) + ", " + q(v) + t.extraVals + ");";
                        sql += "UPDATE " + t.view + " SET " + t.versionCol + " = " + q(v) + ";";
                        sql += "DELETE FROM " + t.view + " WHERE " + t.keyCol + " = " + q(me + "." + std::to_string(r - 2)) + ";";
                    }
                    if (r % 37 == i % 37) {
                        const std::string other = keys[(i + 1) % keys.size()];
                        sql += "SELECT set_config('torva.chave_sessao', " + q(other) + ", false);";
                        sql += "SET torva.chave_sessao = " + q(other) + ";";
                    }
                    if (r % 50 == (i * 7) % 50) sql += "SELECT torva.limpa_sessoes_encerradas();";
                    if (r % 100 == i % 100) sql += "SET TIME ZONE " + q(zones[(i + r) % zones.size()]) + ";";
                    c.exec(sql);
                    std::string check;
                    for (const auto& t : workTables()) {
                        if (!check.empty()) check += " UNION ALL ";
                        check += "SELECT " + q(t.view) + ", count(*), count(*) FILTER (WHERE split_part(" + t.keyCol +
                                 ", '.', 1) <> " + q(me) + "), count(*) FILTER (WHERE " + t.versionRead + " <> " + q(v) +
                                 ") FROM " + t.view;
                    }
                    const std::string expected = std::to_string(std::min(r, 2));
                    for (const auto& row : c.rows(check)) {
                        if (row[1] != Opt(expected) || row[2] != Opt("0") || row[3] != Opt("0"))
                            fault(me + " round " + std::to_string(r) + " " + *row[0] + ": rows " + *row[1] + ", others' " +
                                  *row[2] + ", not updated " + *row[3]);
                    }
                    if (c.value("SELECT torva.chave_sessao()") != Opt(keys[i])) fault(me + " changed key at " + std::to_string(r));
                }
            } catch (const std::exception& e) {
                fault(me + ": " + e.what());
            }
        });
    }
    for (auto& t : threads) t.join();
    for (const auto& f : faults) ADD_FAILURE() << f;

    // What each connection left, seen from the base tables: its own two last rows, at the
    // last version, under its own key.
    Connection adm(db->connect());
    for (const auto& t : workTables()) {
        for (int i = 0; i < connections; ++i) {
            const auto rows = adm.rows("SELECT " + t.keyCol + ", " + t.versionRead + " FROM " + t.base +
                                       " WHERE sessao = $1 ORDER BY 1", {keys[i]});
            const std::string me = "c" + std::to_string(i);
            ASSERT_EQ(rows.size(), 2u) << t.base << " " << me;
            EXPECT_EQ(rows[0][0], Opt(me + "." + std::to_string(Rounds - 1))) << t.base;
            EXPECT_EQ(rows[1][0], Opt(me + "." + std::to_string(Rounds))) << t.base;
            EXPECT_EQ(rows[0][1], Opt(version(Rounds))) << t.base;
            EXPECT_EQ(rows[1][1], Opt(version(Rounds))) << t.base;
        }
    }
}

TEST_F(SessionPrivate, TwoConnectionsAtOnce) { rounds(2); }

TEST_F(SessionPrivate, EightConnectionsAtOnce) { rounds(8); }

// Rows of ended connections go at the next clean-up, run from any time zone by anyone; the
// rows of every live connection stay, whatever time zone it and the clean-up run in.
TEST_F(SessionPrivate, CleanUpRemovesOnlyEndedConnections) {
    Connection adm(db->connect());
    auto fill = [](Connection& c, int n) {
        for (const auto& t : workTables())
            for (int k = 0; k < n; ++k)
                c.exec("INSERT INTO " + t.view + " (" + t.keyCol + ", " + t.versionCol + t.extraCols + ") VALUES ('l', '01'" +
                       t.extraVals + ")");
    };
    std::vector<std::unique_ptr<Connection>> live;
    std::vector<std::string> liveKeys;
    for (int i = 0; i < 4; ++i) {
        live.push_back(open(Who(i % 3), zones[i]));
        fill(*live.back(), 3);
        liveKeys.push_back(key(*live.back()));
    }
    // Ended connections, one of them after switching role and time zone.
    std::vector<std::string> endedKeys;
    for (int i = 0; i < 3; ++i) {
        auto c = open(Who(i % 3), zones[zones.size() - 1 - i]);
        if (i == 1) c->exec("SET TIME ZONE 'Asia/Kathmandu'");
        fill(*c, 2);
        endedKeys.push_back(key(*c));
        const std::string pid = *c->value("SELECT pg_backend_pid()");
        // Waits until the server has let the connection go.
        adm.exec("SELECT pg_terminate_backend(" + pid + ", 10000)");
    }
    for (const auto& t : workTables())
        for (const auto& k : endedKeys) ASSERT_EQ(baseCount(adm, t, k), "2") << t.base;

    // Clean-ups from every time zone, as each kind of caller, and one with a forged setting.
    for (size_t z = 0; z < zones.size(); ++z) {
        auto c = open(Who(z % 3), zones[z]);
        if (z == 2) c->exec("SELECT set_config('torva.chave_sessao', " + q(liveKeys[0]) + ", false)");
        const Opt removed = c->value("SELECT torva.limpa_sessoes_encerradas()");
        if (z == 0) {
            EXPECT_GE(std::stoi(*removed), int(endedKeys.size() * 2 * workTables().size()));
        }
        for (const auto& t : workTables()) {
            for (const auto& k : endedKeys) EXPECT_EQ(baseCount(adm, t, k), "0") << t.base << " after a clean-up in " << zones[z];
            for (const auto& k : liveKeys) EXPECT_EQ(baseCount(adm, t, k), "3") << t.base << " after a clean-up in " << zones[z];
        }
    }
    // A live connection still reads and changes its rows, and only its own.
    for (auto& c : live) {
        for (const auto& t : workTables()) {
            EXPECT_EQ(c->value("SELECT count(*) FROM " + t.view), Opt("3")) << t.view;
            c->exec("DELETE FROM " + t.view);
        }
    }
    for (const auto& t : workTables())
        for (size_t i = 0; i < live.size(); ++i) EXPECT_EQ(baseCount(adm, t, liveKeys[i]), "0") << t.base;
}

// A forged key setting, or a row written through the owner's base table under another key, is
// never read or changed through a view.
TEST_F(SessionPrivate, ForgedKeyChangesNothing) {
    auto a = open(Who::Role, "UTC");
    auto b = open(Who::Role, "America/Sao_Paulo");
    const std::string ka = key(*a), kb = key(*b);
    a->exec("INSERT INTO torva.clausula_in (chave, numero) VALUES (7, 1)");
    for (const std::string& forge : {"SELECT set_config('torva.chave_sessao', " + q(ka) + ", false)",
                                     "SET torva.chave_sessao = " + q(ka), "SET SESSION torva.chave_sessao = " + q(ka)}) {
        b->exec(forge);
        EXPECT_EQ(key(*b), kb) << forge;
        EXPECT_EQ(b->value("SELECT count(*) FROM torva.clausula_in WHERE chave = 7"), Opt("0")) << forge;
        b->exec("UPDATE torva.clausula_in SET numero = 99");
        b->exec("DELETE FROM torva.clausula_in");
        b->exec("INSERT INTO torva.clausula_in (chave, numero) VALUES (8, 2)");
    }
    EXPECT_EQ(a->value("SELECT string_agg(chave || ':' || numero, ',') FROM torva.clausula_in"), Opt("7:1"));
    EXPECT_EQ(b->value("SELECT string_agg(chave || ':' || numero, ',') FROM torva.clausula_in"), Opt("8:2"));
    Connection adm(db->connect());
    EXPECT_EQ(adm.value("SELECT count(*) FROM torva.clausula_in_sessao WHERE sessao = $1", {kb}), Opt("1"));
    EXPECT_EQ(adm.value("SELECT count(*) FROM torva.clausula_in_sessao WHERE sessao = $1", {ka}), Opt("1"));
    a->exec("DELETE FROM torva.clausula_in");
    b->exec("DELETE FROM torva.clausula_in");
}

}  // namespace
