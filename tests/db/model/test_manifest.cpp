// Every object of the manifest (tables, views, sequences, routines, package schemas, the role)
// exists in the database built from db/, with every column the manifest lists.

#include "PgHelpers.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Compares the database built for a test with the manifest at DB_MANIFEST, then checks what the
// role torva_user may do in it. Manifest lines are folded into one Entry per object, whose names
// are looked up in sets and maps filled from the PostgreSQL catalogs. Whatever is absent is
// collected first and reported in a single failure. The rights test switches its connection to the
// role and tries each statement inside a savepoint, so no case affects the next.
struct Entry {
    std::string schema, object, kind;
    std::vector<std::string> columns;
};

// Pads the result to four fields so callers can read f[3] unchecked: "a,b,table" gives a, b, table
// and an empty column name.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream ss(line);
    std::string f;
    while (std::getline(ss, f, ',')) out.push_back(f);
    while (out.size() < 4) out.emplace_back();
    return out;
}

std::vector<Entry> readManifest() {
    std::ifstream in(DB_MANIFEST);
    if (!in) throw std::runtime_error("cannot read " DB_MANIFEST);
    std::vector<Entry> out;
    // Holds positions in out, not pointers, because push_back may move the entries.
    std::map<std::string, size_t> index;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto f = split(line);
        const std::string key = f[0] + "." + f[1] + "." + f[2];
        auto it = index.find(key);
        if (it == index.end()) {
            // Must run before the push_back: out.size() is then the position the new entry is
            // about to take.
            it = index.emplace(key, out.size()).first;
            out.push_back({f[0], f[1], f[2], {}});
        }
        // A line without a column still registers its object; further lines with the same key only
        // add columns.
        if (!f[3].empty()) out[it->second].columns.push_back(f[3]);
    }
    return out;
}

class Manifest : public ::testing::Test {
protected:
    // Declared before c, whose initializer calls db.connect(); members are also destroyed in
    // reverse, so c goes first.
    testsupport::TestDatabase db;
    dbtest::Connection c{db.connect()};
};

TEST_F(Manifest, ReadsObjectsOfEveryKind) {
    const auto entries = readManifest();
    std::set<std::string> kinds;
    for (const auto& e : entries) kinds.insert(e.kind);
    EXPECT_EQ(kinds, (std::set<std::string>{"function", "package", "procedure", "role", "sequence", "table", "view"}));
}

TEST_F(Manifest, EveryObjectExistsWithItsColumns) {
    // relation kind and columns, from the catalog in one pass
    std::map<std::string, std::string> relkind;
    std::map<std::string, std::set<std::string>> relcols;
    // The LEFT JOIN keeps relations that have no columns; their attname is null, hence the test of
    // r[2]. System and dropped columns are filtered out.
    for (const auto& r : c.rows("SELECT n.nspname || '.' || c.relname, c.relkind::text, a.attname "
                                "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                "LEFT JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                                "WHERE c.relkind IN ('r', 'p', 'v', 'm', 'S')")) {
        relkind[*r[0]] = *r[1];
        if (r[2]) relcols[*r[0]].insert(*r[2]);
    }
    // routines with their kind and result columns (of any overload)
    std::map<std::string, std::set<std::string>> prokinds;
    // Overloads share one name, so their kinds and result columns are merged.
    std::map<std::string, std::set<std::string>> procols;
    // proargmodes is null when a routine has only input arguments, so the subquery yields null and
    // no columns are recorded.
    for (const auto& r : c.rows("SELECT n.nspname || '.' || p.proname, p.prokind::text, "
                                "  (SELECT string_agg(p.proargnames[i], ',') FROM generate_subscripts(p.proargmodes, 1) i "
                                "    WHERE p.proargmodes[i] IN ('o', 't', 'b')) "
                                "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace")) {
        prokinds[*r[0]].insert(*r[1]);
        if (r[2]) {
            std::stringstream ss(*r[2]);
            std::string col;
            while (std::getline(ss, col, ',')) procols[*r[0]].insert(col);
        }
    }
    std::set<std::string> schemas, roles;
    for (const auto& r : c.rows("SELECT nspname FROM pg_namespace")) schemas.insert(*r[0]);
    for (const auto& r : c.rows("SELECT rolname FROM pg_roles")) roles.insert(*r[0]);

    // Partitioned tables (p) count as tables and materialized views (m) as views.
    const std::map<std::string, std::set<std::string>> relkinds = {
        {"table", {"r", "p"}}, {"view", {"v", "m"}}, {"sequence", {"S"}}};
    std::vector<std::string> missing;
    const auto entries = readManifest();
    for (const auto& e : entries) {
        const std::string name = e.schema + "." + e.object;
        if (e.kind == "role") {
            if (!roles.count(e.object)) missing.push_back("role " + e.object);
        } else if (e.kind == "package") {
            // For a package only the schema is checked.
            if (!schemas.count(e.schema)) missing.push_back("package schema " + e.schema);
        } else if (e.kind == "function" || e.kind == "procedure") {
            const std::string want = e.kind == "function" ? "f" : "p";
            auto it = prokinds.find(name);
            if (it == prokinds.end() || !it->second.count(want)) {
                missing.push_back(e.kind + " " + name);
                // Skips the columns, so an absent routine is reported once and not again for each
                // column.
                continue;
            }
            for (const auto& col : e.columns)
                if (!procols[name].count(col)) missing.push_back("result column " + name + "." + col);
        } else {
            auto it = relkind.find(name);
            // at() throws for a kind that relkinds does not list, so a new manifest kind needs a
            // branch or an entry there.
            if (it == relkind.end() || !relkinds.at(e.kind).count(it->second)) {
                missing.push_back(e.kind + " " + name);
                continue;
            }
            for (const auto& col : e.columns)
                if (!relcols[name].count(col)) missing.push_back("column " + name + "." + col);
        }
    }
    std::string list;
    for (const auto& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing:" << list;
}

}  // namespace

namespace {

// The application role reads everything, writes what the module writes and nothing else.
TEST_F(Manifest, ApplicationRoleRights) {
    // Has to precede SET ROLE: the role itself is expected to be refused inserts into this table,
    // as a case below checks.
    c.exec("INSERT INTO torva_fis.empresa (codigo_empresa) VALUES (1)");
    c.exec("SET ROLE torva_user");
    struct Case {
        const char* sql;
        bool allowed;
    };
    // PostgreSQL checks table privileges even when no row matches, so the UPDATE and DELETE cases
    // need no data.
    const std::vector<Case> cases = {
        {"SELECT count(*) FROM torva_fis.v_nota_entrada_icms", true},
        {"SELECT count(*) FROM torva_fis.v_apuracao_dief", true},
        {"SELECT count(*) FROM torva_pec.frete_ctrc", true},
        {"INSERT INTO torva_fis.apuracao_icms (codigo_empresa, tipo) VALUES (1, 'P')", true},
        {"INSERT INTO torva_fis.apuracao_icms_item (id_apuracao_icms, valor, origem)"
         " SELECT max(id_apuracao_icms), 1, 'M' FROM torva_fis.apuracao_icms", true},
        {"INSERT INTO torva_fis.inventario_efd (empresa, cod_item) VALUES ('1', 'M1')", true},
        {"INSERT INTO torva_nfe.temp_inscricao_estadual_0150 (id_entidade_dest) VALUES ('1')", true},
        {"INSERT INTO torva.clausula_in (chave, numero) VALUES (1, 1)", true},
        {"UPDATE torva_nfe.item_nota SET conferido = 1", true},
        {"DELETE FROM torva_fis.apuracao_icms", true},
        {"CALL pkg_bloco_k.grava_tabela_pcp('2024-01-01', '2024-01-31', 1, 1)", true},
        {"SELECT torva_mat.custo_medio(1, '2024-01-01', 1)", true},
        {"INSERT INTO torva_fis.empresa (codigo_empresa) VALUES (2)", false},
        {"UPDATE torva_fis.historico_icms SET descricao = 'x'", false},
        {"INSERT INTO torva_nfe.item_nota (id_item_nota) VALUES (1)", false},
        {"DELETE FROM torva_mat.material", false},
    };
    c.exec("BEGIN");
    for (const auto& k : cases) {
        // An error aborts the whole transaction until a rollback; returning to the savepoint makes
        // it usable again. It also undoes successful writes, so the apuracao_icms row inserted by
        // the fourth case is gone by the fifth.
        c.exec("SAVEPOINT s");
        bool ok = true;
        try {
            c.exec(k.sql);
        } catch (const std::runtime_error&) {
            // Any failed statement lands here, so an allowed case must also satisfy the table's
            // constraints.
            ok = false;
        }
        c.exec("ROLLBACK TO SAVEPOINT s");
        EXPECT_EQ(ok, k.allowed) << k.sql;
    }
    // The role was set before BEGIN, so neither this nor the savepoint rollbacks reset it.
    c.exec("ROLLBACK");
}

}  // namespace
