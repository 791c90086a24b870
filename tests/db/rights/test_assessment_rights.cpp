// Rights on every table of an assessment, enforced by the database for a limited login, as it
// logs in and after it switched to the application role: the header by the right of each
// operation, every table that hangs on it by the right to change the assessment.

#include "../model/PgHelpers.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <unistd.h>

namespace {

using dbtest::Connection;
using Opt = dbtest::Value;

struct User {
    std::string name;
    bool insert, update, remove;
};

const std::string header = "torva_fis.apuracao_icms";
// The tables the windows and stored routines write for an assessment, besides the header.
const std::vector<std::string> children = {
    "torva_fis.apuracao_icms_item",    "torva_fis.apuracao_ipi",         "torva_fis.apuracao_ipi_item",
    "torva_fis.apuracao_icms_st",      "torva_fis.apuracao_icms_st_item", "torva_fis.apuracao_difal",
    "torva_fis.apuracao_difal_item",   "torva_fis.relacionamento_apuracao_icms", "torva_fis.ressarcimento",
    "torva_fis.historico_icms_inf_adicionais", "torva_fis.historico_icms_doc", "torva_fis.historico_icms_doc_itens",
    "torva_fis.dief_anexo_iii",        "torva_nfe.nota_fiscal_ajuste",
};

std::string upper(std::string s) {
    for (auto& c : s) c = char(toupper(static_cast<unsigned char>(c)));
    return s;
}

class AssessmentRights : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db = new testsupport::TestDatabase();
        const std::string p = std::to_string(getpid());
        users = {{"tst_tudo_" + p, true, true, true},     {"tst_altera_" + p, false, true, false},
                 {"tst_nao_altera_" + p, true, false, true}, {"tst_nada_" + p, false, false, false},
                 {"tst_sem_linha_" + p, true, true, true}};
        Connection adm(db->connect());
        for (const auto& u : users) {
            adm.exec("DROP ROLE IF EXISTS " + u.name);
            adm.exec("CREATE ROLE " + u.name + " LOGIN IN ROLE torva_user");
            if (u.name.rfind("tst_sem_linha_", 0) == 0) continue;
            adm.exec("INSERT INTO torva.usuario_permissao (usuario, no_insert, no_update, no_delete) VALUES ('" +
                     upper(u.name) + "', " + (u.insert ? "0" : "1") + ", " + (u.update ? "0" : "1") + ", " +
                     (u.remove ? "0" : "1") + ")");
        }
    }
    static void TearDownTestSuite() {
        {
            Connection adm(db->connect());
            for (const auto& u : users)
                adm.exec("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE usename = '" + u.name + "'");
        }
        delete db;
        Connection adm(PQconnectdb(testsupport::TestDatabase::adminConninfo().c_str()));
        for (const auto& u : users) adm.exec("DROP ROLE IF EXISTS " + u.name);
    }
    static std::unique_ptr<Connection> connectAs(const User& u, bool setRole) {
        auto c = std::make_unique<Connection>(PQconnectdb((db->conninfo() + " user=" + u.name).c_str()));
        if (setRole) c->exec("SET ROLE torva_user");
        return c;
    }
    // The SQLSTATE and message of a statement, empty when it ran.
    static std::pair<std::string, std::string> run(Connection& c, const std::string& sql) {
        PGresult* r = PQexec(c.raw(), sql.c_str());
        std::pair<std::string, std::string> out;
        if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK) {
            const char* st = PQresultErrorField(r, PG_DIAG_SQLSTATE);
            const char* msg = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
            out = {st ? st : "?", msg ? msg : ""};
        }
        PQclear(r);
        return out;
    }
    static testsupport::TestDatabase* db;
    static std::vector<User> users;
};

testsupport::TestDatabase* AssessmentRights::db = nullptr;
std::vector<User> AssessmentRights::users;

// Every table in the list carries the check, and every table that hangs on an assessment by its
// keys is in the list (so a table added later without the check shows here).
TEST_F(AssessmentRights, EveryAssessmentTableIsGuarded) {
    Connection adm(db->connect());
    // The argument of a table's rights trigger: "operacao" or "alteracao"; empty without one.
    auto guard = [&](const std::string& t) {
        return adm.value("SELECT coalesce((SELECT split_part(encode(tgargs, 'escape'), '\\000', 1) FROM pg_trigger "
                         "WHERE tgrelid = $1::regclass AND tgname = 'permissao_usuario'), '')",
                         {t});
    };
    std::set<std::string> found;
    for (const auto& r : adm.rows("SELECT t::text FROM torva.tabelas_da_apuracao() t")) found.insert(*r[0]);
    for (const auto& t : children) {
        EXPECT_TRUE(found.count(t)) << t;
        EXPECT_EQ(guard(t), Opt("alteracao")) << t;
    }
    for (const auto& t : found) EXPECT_EQ(guard(t), Opt("alteracao")) << t;
    EXPECT_EQ(guard(header), Opt("operacao"));
}

// Each guarded table × insert, update, delete × each kind of user, with and without the role.
TEST_F(AssessmentRights, WritesNeedTheRight) {
    std::vector<std::string> tables = children;
    tables.insert(tables.begin(), header);
    for (bool setRole : {false, true}) {
        for (const auto& u : users) {
            auto c = connectAs(u, setRole);
            for (const auto& t : tables) {
                const std::string col = *c->value(
                    "SELECT attname FROM pg_attribute WHERE attrelid = $1::regclass AND attnum = 1", {t});
                struct Op { const char* name; std::string sql; bool headerRight; const char* verb; };
                const std::vector<Op> ops = {
                    {"insert", "INSERT INTO " + t + " SELECT * FROM " + t + " WHERE false", u.insert, "incluir"},
                    {"update", "UPDATE " + t + " SET " + col + " = " + col + " WHERE false", u.update, "alterar"},
                    {"delete", "DELETE FROM " + t + " WHERE false", u.remove, "excluir"},
                };
                for (const auto& op : ops) {
                    const bool isHeader = t == header;
                    const bool allowed = isHeader ? op.headerRight : u.update;
                    const auto [state, msg] = run(*c, op.sql);
                    const std::string where = u.name + (setRole ? " (role) " : " ") + op.name + " " + t;
                    if (allowed) {
                        EXPECT_EQ(state, "") << where << ": " << msg;
                    } else {
                        EXPECT_EQ(state, "42501") << where;
                        EXPECT_EQ(msg, "Operação não permitida! O usuário " + upper(u.name) + " não tem permissão para " +
                                           (isHeader ? op.verb : "alterar") + " registros.")
                            << where;
                    }
                }
            }
        }
    }
}

// Real rows: deleting an assessment takes its rows along under the delete right alone; the
// update right lets a generation write computed rows under an assessment it may not create.
TEST_F(AssessmentRights, CascadeAndGeneration) {
    Connection adm(db->connect());
    adm.exec("INSERT INTO torva_fis.empresa (codigo_empresa) VALUES (1) ON CONFLICT DO NOTHING");
    auto make = [&] {
        const std::string id = *adm.value(
            "INSERT INTO torva_fis.apuracao_icms (codigo_empresa, tipo) VALUES (1, 'P') RETURNING id_apuracao_icms");
        const std::string item = *adm.value("INSERT INTO torva_fis.apuracao_icms_item (id_apuracao_icms, valor) VALUES (" +
                                            id + ", 1) RETURNING id_apuracao_icms_item");
        adm.exec("INSERT INTO torva_fis.ressarcimento (id_apuracao_icms_item, valor) VALUES (" + item + ", 2)");
        adm.exec("INSERT INTO torva_fis.apuracao_ipi (id_apuracao_ipi, codigo_empresa, data_inicial) VALUES (" + id + ", 1, date '2024-01-01')");
        adm.exec("INSERT INTO torva_fis.dief_anexo_iii (id_apuracao_icms, valor) VALUES (" + id + ", 3)");
        return id;
    };
    const User& altera = users[1];
    const User& naoAltera = users[2];
    for (bool setRole : {false, true}) {
        const std::string id = make();
        auto d = connectAs(naoAltera, setRole);
        // Its own rows may not be touched by this user...
        EXPECT_EQ(run(*d, "DELETE FROM torva_fis.ressarcimento").first, "42501");
        EXPECT_EQ(run(*d, "UPDATE torva_fis.apuracao_icms_item SET valor = 5").first, "42501");
        // ...but the assessment goes with all of them.
        EXPECT_EQ(run(*d, "DELETE FROM torva_fis.apuracao_icms WHERE id_apuracao_icms = " + id).first, "");
        for (const char* t : {"torva_fis.apuracao_icms_item", "torva_fis.apuracao_ipi", "torva_fis.dief_anexo_iii"})
            EXPECT_EQ(adm.value(std::string("SELECT count(*) FROM ") + t), Opt("0")) << t;
        EXPECT_EQ(adm.value("SELECT count(*) FROM torva_fis.ressarcimento"), Opt("0"));

        const std::string id2 = make();
        auto a = connectAs(altera, setRole);
        EXPECT_EQ(run(*a, "INSERT INTO torva_fis.apuracao_icms (codigo_empresa, tipo) VALUES (1, 'P')").first, "42501");
        a->exec("BEGIN");
        a->exec("DELETE FROM torva_fis.apuracao_icms_item WHERE id_apuracao_icms = " + id2);
        a->exec("INSERT INTO torva_fis.apuracao_icms_item (id_apuracao_icms, valor, automatico) VALUES (" + id2 + ", 9, 1)");
        a->exec("UPDATE torva_fis.apuracao_icms SET valor_saida = 9 WHERE id_apuracao_icms = " + id2);
        a->exec("COMMIT");
        EXPECT_EQ(adm.value("SELECT string_agg(valor::text, ',') FROM torva_fis.apuracao_icms_item"), Opt("9.00"));
        EXPECT_EQ(run(*a, "DELETE FROM torva_fis.apuracao_icms").first, "42501");
        adm.exec("DELETE FROM torva_fis.apuracao_icms");
    }
}

// A closed assessment holds its rows whatever the rights: a login with every right changes none of
// them by plain SQL, directly or through the rows they hang on, until the header is reopened;
// the transaction that closes it still writes them (the closing stores its frozen rows after the
// header); the DIEF annex stays open to its editor; the assessment still goes with all its rows.
TEST_F(AssessmentRights, AClosedAssessmentHoldsItsRows) {
    Connection adm(db->connect());
    adm.exec("INSERT INTO torva_fis.empresa (codigo_empresa) VALUES (1) ON CONFLICT DO NOTHING");
    const std::string fecha = "UPDATE torva_fis.apuracao_icms SET data_fechamento = LOCALTIMESTAMP(0), "
                              "usuario_fechamento = 'ADM' WHERE id_apuracao_icms = 7100";
    auto make = [&] {
        adm.exec("DELETE FROM torva_fis.apuracao_icms");
        adm.exec(R"(
            INSERT INTO torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo) VALUES
              (7100, 1, 'P'), (7101, 1, 'P'), (7102, 1, 'P');
            INSERT INTO torva_fis.relacionamento_apuracao_icms (id_apuracao_icms_parcial, id_apuracao_icms_principal) VALUES (7101, 7100);
            INSERT INTO torva_fis.apuracao_ipi (id_apuracao_ipi, codigo_empresa) VALUES (7100, 1);
            INSERT INTO torva_fis.apuracao_ipi_item (id_apuracao_ipi, valor) VALUES (7100, 1);
            INSERT INTO torva_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf) VALUES (710, 7100, 'PR');
            INSERT INTO torva_fis.apuracao_icms_st_item (id_apuracao_icms_st, id_apuracao_icms, valor) VALUES (710, 7100, 2);
            INSERT INTO torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, valor) VALUES (7110, 7100, 3);
            INSERT INTO torva_fis.historico_icms_doc (id_historico_icms_doc, id_apuracao_icms_item) VALUES (71100, 7110);
            INSERT INTO torva_fis.historico_icms_doc_itens (id_historico_icms_doc, codigo_material) VALUES (71100, 1);
            INSERT INTO torva_fis.historico_icms_inf_adicionais (id_apuracao_icms_item) VALUES (7110);
            INSERT INTO torva_fis.ressarcimento (id_apuracao_icms_item) VALUES (7110);
            INSERT INTO torva_fis.apuracao_difal (id_apuracao_difal, id_apuracao_icms, uf, origem) VALUES (711, 7100, 'PR', 'D');
            INSERT INTO torva_fis.apuracao_difal_item (id_apuracao_difal, valor) VALUES (711, 5);
            INSERT INTO torva_fis.dief_anexo_iii (id_apuracao_icms, valor) VALUES (7100, 6);
            INSERT INTO torva_nfe.nota_fiscal_ajuste (id_nota_fiscal_ajuste, id_apuracao_icms) VALUES (7120, 7100);
        )");
        adm.exec(fecha);
    };
    const std::string recusa = "Operação não permitida! \r O Regsitro de Apuração está fechado.";
    make();
    for (bool setRole : {false, true}) {
        auto c = connectAs(users[4], setRole);
        for (const auto& t : children) {
            if (t == "torva_fis.dief_anexo_iii") continue;
            const std::string col = *c->value("SELECT attname FROM pg_attribute WHERE attrelid = $1::regclass AND attnum = 1", {t});
            for (const std::string& sql : {"UPDATE " + t + " SET " + col + " = " + col, "DELETE FROM " + t}) {
                EXPECT_EQ(run(*c, sql).second, recusa) << sql;
            }
        }
        // New rows, also deep under an item, and a new partial of the closed principal.
        for (const std::string sql : {
                 "INSERT INTO torva_fis.apuracao_icms_item (id_apuracao_icms, valor) VALUES (7100, 9)",
                 "INSERT INTO torva_fis.historico_icms_doc_itens (id_historico_icms_doc, codigo_material) VALUES (71100, 2)",
                 "INSERT INTO torva_fis.apuracao_difal_item (id_apuracao_difal, valor) VALUES (711, 9)",
                 "INSERT INTO torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo) VALUES (7103, 1, 'P');"
                 "INSERT INTO torva_fis.relacionamento_apuracao_icms (id_apuracao_icms_parcial, id_apuracao_icms_principal) VALUES (7103, 7100)"}) {
            EXPECT_EQ(run(*c, sql).second, recusa) << sql;
        }
        // Nobody writes the closing record of the transactions but the header's own trigger.
        EXPECT_EQ(run(*c, "INSERT INTO torva.apuracao_fechada_na_transacao VALUES (7100, pg_current_xact_id())").first, "42501");
        // The annex III editor of the DIEF window works on a closed assessment.
        EXPECT_EQ(run(*c, "UPDATE torva_fis.dief_anexo_iii SET valor = 7 WHERE id_apuracao_icms = 7100").first, "");
        EXPECT_EQ(adm.value("SELECT string_agg(valor::text, ',') FROM torva_fis.apuracao_icms_item"), Opt("3.00"));

        // Reopened ("Reabrir"), the rows change again; closing them with the header in one
        // transaction writes them too; closed again, they hold.
        c->exec("BEGIN");
        c->exec("CALL pkg_apuracao_icms.reabrir_apuracao(7100)");
        c->exec("UPDATE torva_fis.apuracao_icms_item SET valor = 4 WHERE id_apuracao_icms_item = 7110");
        c->exec("COMMIT");
        c->exec("BEGIN");
        c->exec("CALL pkg_apuracao_icms.fechar_apuracao(7100)");
        c->exec("UPDATE torva_fis.apuracao_ipi SET data_fechamento = LOCALTIMESTAMP(0) WHERE id_apuracao_ipi = 7100");
        c->exec("INSERT INTO torva_fis.apuracao_icms_st_item (id_apuracao_icms_st, id_apuracao_icms, valor) VALUES (710, 7100, 8)");
        c->exec("COMMIT");
        EXPECT_EQ(adm.value("SELECT count(*) FROM torva_fis.apuracao_icms_st_item"), Opt("2"));
        EXPECT_EQ(run(*c, "UPDATE torva_fis.apuracao_icms_item SET valor = 5").second, recusa);
        EXPECT_EQ(adm.value("SELECT string_agg(valor::text, ',') FROM torva_fis.apuracao_icms_item"), Opt("4.00"));
        // Rows of an open assessment stay free.
        adm.exec("INSERT INTO torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, valor) VALUES (7111, 7102, 1)");
        EXPECT_EQ(run(*c, "UPDATE torva_fis.apuracao_icms_item SET valor = 2 WHERE id_apuracao_icms = 7102").first, "");
        // The closed assessment goes with every row that hangs on it (the partial that closed with
        // it is reopened first: the link that goes with the principal is the partial's too).
        adm.exec("UPDATE torva_fis.apuracao_icms SET data_fechamento = NULL, usuario_fechamento = NULL "
                 "WHERE id_apuracao_icms = 7101");
        EXPECT_EQ(run(*c, "DELETE FROM torva_fis.apuracao_icms WHERE id_apuracao_icms = 7100").first, "");
        for (const auto& t : children) {
            const std::string onde = t == "torva_fis.apuracao_icms_item" ? " WHERE id_apuracao_icms = 7100" : "";
            EXPECT_EQ(adm.value("SELECT count(*) FROM " + t + onde), Opt("0")) << t;
        }
        make();
    }
    adm.exec("DELETE FROM torva_fis.apuracao_icms");
}

// The header of a closed assessment holds for a login without a rights row: what closing froze
// (the summary, the payment data, the stamps) refuses plain SQL; closing and reopening go only
// through the procedures, which stamp the session's user and the server's time, so a month
// reopened, changed and closed again never keeps its first stamps; the exporters' check then
// finds the summary no longer given by its items. The export stamps and the DIEF's own columns
// stay writable.
TEST_F(AssessmentRights, AClosedHeaderHoldsAndStampsComeFromTheProcedures) {
    Connection adm(db->connect());
    adm.exec("INSERT INTO torva_fis.empresa (codigo_empresa) VALUES (1) ON CONFLICT DO NOTHING");
    adm.exec("INSERT INTO torva_fis.historico_icms (id_historico_icms, tipo, estorno) VALUES (7190, 'C', 1) "
             "ON CONFLICT DO NOTHING");
    const std::string recusa = "Operação não permitida! \r O Regsitro de Apuração está fechado.";
    const std::string soPelosBotoes =
        "Operação não permitida! A apuração é fechada e reaberta somente pelos botões \"Fechar\" e \"Reabrir\".";
    auto make = [&] {
        adm.exec("DELETE FROM torva_fis.apuracao_icms");
        // Closed as the summary of its one item gives it: a reversal of credits of 1100,75.
        adm.exec(R"(
            INSERT INTO torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final,
              valor_saida, valor_entrada, estorno_credito, estorno_debito, saldo_credor_periodo_anterior, deducao,
              imposto_recolher, saldo_credor_transportar, saldo_devedor, total_debito, total_credito,
              codigo_receita_efd, data_fechamento, usuario_fechamento) VALUES
              (7100, 1, 'P', '2024-02-01', '2024-02-29', 0, 0, 1100.75, 0, 0, 0, 1100.75, 0, 1100.75, 1100.75, 0,
               '046-2', '2024-03-05 10:00:00', 'ADM'),
              (7101, 1, 'P', '2024-02-01', '2024-02-10', null, null, null, null, null, null, null, null, null, null,
               null, null, null, null),
              (7102, 1, 'P', '2024-03-01', '2024-03-31', null, null, null, null, null, null, null, null, null, null,
               null, null, null, null);
            INSERT INTO torva_fis.relacionamento_apuracao_icms (id_apuracao_icms_parcial, id_apuracao_icms_principal) VALUES (7101, 7100);
            INSERT INTO torva_fis.apuracao_ipi (id_apuracao_ipi, codigo_empresa, data_fechamento, usuario_fechamento)
              VALUES (7100, 1, '2024-03-05 10:00:00', 'ADM');
            INSERT INTO torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor)
              VALUES (7110, 7100, 7190, 1100.75);
        )");
    };
    const std::string estado =
        "SELECT string_agg(a.id_apuracao_icms || ':' || coalesce(a.usuario_fechamento, '-') || ':' || "
        "coalesce((a.data_fechamento = '2024-03-05 10:00:00')::text, '-'), ' ' ORDER BY a.id_apuracao_icms) "
        "FROM torva_fis.apuracao_icms a";
    for (bool setRole : {false, true}) {
        make();
        auto c = connectAs(users[4], setRole);
        const std::string eu = upper(users[4].name);
        EXPECT_EQ(c->value("SELECT count(*) FROM torva_fis.apuracao_alterada_apos_fechamento(7100)"), Opt("0"));
        // What closing froze: the E110 values, the payment data of E116, the period, the stamps.
        for (const std::string set : {"estorno_credito = 1000, saldo_devedor = 1000, imposto_recolher = 1000",
                                      "codigo_receita_efd = '999'", "data_vencimento_recolher = '2024-03-20'",
                                      "data_final = '2024-02-28'", "gera_bloco_k = 1"}) {
            const auto [state, msg] = run(*c, "UPDATE torva_fis.apuracao_icms SET " + set + " WHERE id_apuracao_icms = 7100");
            EXPECT_EQ(msg, recusa) << set;
        }
        for (const std::string set : {"data_fechamento = NULL, usuario_fechamento = NULL",
                                      "data_fechamento = '2024-03-06 10:00:00'", "usuario_fechamento = 'OUTRO'"}) {
            const auto [state, msg] = run(*c, "UPDATE torva_fis.apuracao_icms SET " + set + " WHERE id_apuracao_icms = 7100");
            EXPECT_EQ(state, "42501") << set;
            EXPECT_EQ(msg, soPelosBotoes) << set;
        }
        // Nor is an open one closed, or a closed one made, by plain SQL.
        EXPECT_EQ(run(*c, "UPDATE torva_fis.apuracao_icms SET data_fechamento = LOCALTIMESTAMP(0), usuario_fechamento = 'X' "
                          "WHERE id_apuracao_icms = 7102").second,
                  soPelosBotoes);
        EXPECT_EQ(run(*c, "INSERT INTO torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_fechamento) "
                          "VALUES (7103, 1, 'P', LOCALTIMESTAMP(0))").second,
                  soPelosBotoes);
        EXPECT_EQ(run(*c, "INSERT INTO torva.apuracao_fechamento_autorizado VALUES (7100, pg_current_xact_id())").first,
                  "42501");
        // The export stamps and the DIEF declaration's columns stay writable.
        EXPECT_EQ(run(*c, "UPDATE torva_fis.apuracao_icms SET data_geracao_efd = LOCALTIMESTAMP(0), usuario_geracao_efd = 'X', "
                          "tipo_declaracao_dief = '01' WHERE id_apuracao_icms = 7100").first,
                  "");
        EXPECT_EQ(adm.value(estado), Opt("7100:ADM:true 7101:-:- 7102:-:-"));
        EXPECT_EQ(adm.value("SELECT imposto_recolher::text FROM torva_fis.apuracao_icms WHERE id_apuracao_icms = 7100"),
                  Opt("1100.75"));

        // Through the procedures: reopened with its partial and IPI row, the item changed, closed
        // again with new stamps on all three.
        EXPECT_EQ(run(*c, "CALL pkg_apuracao_icms.reabrir_apuracao(7102)").second,
                  "Operação não permitida! A apuração 7102 não está fechada.");
        c->exec("CALL pkg_apuracao_icms.reabrir_apuracao(7100)");
        EXPECT_EQ(adm.value(estado), Opt("7100:-:- 7101:-:- 7102:-:-"));
        EXPECT_EQ(adm.value("SELECT coalesce(usuario_fechamento, '-') FROM torva_fis.apuracao_ipi WHERE id_apuracao_ipi = 7100"),
                  Opt("-"));
        c->exec("UPDATE torva_fis.apuracao_icms_item SET valor = 1600.75 WHERE id_apuracao_icms_item = 7110");
        c->exec("CALL pkg_apuracao_icms.fechar_apuracao(7100)");
        EXPECT_EQ(adm.value(estado), Opt("7100:" + eu + ":false 7101:" + eu + ":false 7102:-:-"));
        EXPECT_EQ(adm.value("SELECT count(DISTINCT (data_fechamento, usuario_fechamento)) || ' ' || "
                            "bool_and(data_fechamento > LOCALTIMESTAMP - INTERVAL '1 minute') FROM ("
                            "SELECT data_fechamento, usuario_fechamento FROM torva_fis.apuracao_icms WHERE id_apuracao_icms IN (7100, 7101) "
                            "UNION ALL SELECT data_fechamento, usuario_fechamento FROM torva_fis.apuracao_ipi) s"),
                  Opt("1 true"));
        EXPECT_EQ(run(*c, "CALL pkg_apuracao_icms.fechar_apuracao(7100)").second,
                  "Operação não permitida! A apuração 7100 já está fechada.");
        EXPECT_EQ(run(*c, "UPDATE torva_fis.apuracao_icms SET data_fechamento = '2024-03-05 10:00:00', usuario_fechamento = 'ADM' "
                          "WHERE id_apuracao_icms = 7100").second,
                  soPelosBotoes);
        // The header still holds the summary of 1100,75: the exporters refuse it.
        EXPECT_EQ(adm.value("SELECT total || '|' || fechado || '|' || documentos || '|' || origem "
                            "FROM torva_fis.apuracao_alterada_apos_fechamento(7100)"),
                  Opt("Estornos de créditos do ICMS|1100.75|1600.75|resumo"));
    }
    adm.exec("DELETE FROM torva_fis.apuracao_icms");
}

// Users read their own rights through the functions, never the table of everyone's.
TEST_F(AssessmentRights, RightsTableIsNotReadable) {
    for (bool setRole : {false, true}) {
        auto c = connectAs(users[2], setRole);
        EXPECT_EQ(run(*c, "SELECT * FROM torva.usuario_permissao").first, "42501");
        EXPECT_EQ(run(*c, "UPDATE torva.usuario_permissao SET no_update = 0").first, "42501");
        EXPECT_EQ(c->value("SELECT pkg_torva.get_no_insert() || ',' || pkg_torva.get_no_update() || ',' || "
                           "pkg_torva.get_no_delete()"),
                  Opt("0,1,0"));
    }
}

}  // namespace
