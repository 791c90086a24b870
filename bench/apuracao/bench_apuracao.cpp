// Generation of every company's assessment of a demo month of 100,000 documents, against one
// aggregate query over the same rows (the invoice views of the month, summed per company): prints
// both times and their ratio (the goal is within 2x), on one session with the same parallel
// settings for both, then the share of each step. Clones a database from the test template,
// fills the month with db/demo/generate and drops the database again; --db takes a database of
// the cluster that already holds the month (March 2024) and keeps it.
//   bench_apuracao [--docs N] [--seed S] [--db NAME]
// The cluster is the one of APURACAO_PG_CONNINFO (libpq conninfo without dbname), else the
// project's private cluster (scripts/pg conninfo).

#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

std::string adminConninfo() {
    if (const char* e = std::getenv("APURACAO_PG_CONNINFO"); e && *e) return std::string(e) + " dbname=postgres";
    std::string out;
    FILE* p = popen("'" APURACAO_SOURCE_DIR "/scripts/pg' conninfo postgres", "r");
    if (!p) return out;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

PGconn* connect(const std::string& conninfo) {
    PGconn* c = PQconnectdb(conninfo.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        std::fprintf(stderr, "%s", PQerrorMessage(c));
        std::exit(1);
    }
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    return c;
}

std::vector<std::vector<std::string>> query(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "%s", PQresultErrorMessage(r));
        std::exit(1);
    }
    std::vector<std::vector<std::string>> out;
    for (int i = 0; i < PQntuples(r); ++i) {
        out.emplace_back();
        for (int j = 0; j < PQnfields(r); ++j) out.back().push_back(PQgetvalue(r, i, j));
    }
    PQclear(r);
    return out;
}

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

}  // namespace

int main(int argc, char** argv) {
    long docs = 100000, seed = 1;
    std::string reuse;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--docs") docs = std::atol(argv[i + 1]);
        else if (a == "--seed") seed = std::atol(argv[i + 1]);
        else if (a == "--db") reuse = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: bench_apuracao [--docs N] [--seed S] [--db NAME]\n");
            return 2;
        }
    }
    const std::string admin = adminConninfo();
    PGconn* a = connect(admin);
    const std::string name = reuse.empty() ? "bench_apuracao_" + std::to_string(getpid()) : reuse;
    std::string base = admin;
    if (auto p = base.find("dbname="); p != std::string::npos) base.erase(p);
    const std::string conninfo = base + " dbname=" + name;
    if (reuse.empty()) {
        query(a, "CREATE DATABASE " + name + " TEMPLATE apuracao_template");
        const std::string cmd = "'" APURACAO_SOURCE_DIR "/db/demo/generate' '" + conninfo +
                                "' --from 2024-03 --to 2024-03 --scale " + std::to_string(docs) + " --seed " +
                                std::to_string(seed) + " >/dev/null";
        if (std::system(cmd.c_str()) != 0) {
            std::fprintf(stderr, "db/demo/generate failed\n");
            return 1;
        }
    }
    PGconn* c = connect(conninfo);
    query(c, "VACUUM ANALYZE");
    const auto headers = query(c, "SELECT codigo_empresa, id_apuracao_icms, data_inicial, data_final FROM torva_fis.apuracao_icms "
                                  "WHERE tipo = 'P' AND data_inicial = DATE '2024-03-01' ORDER BY codigo_empresa");

    // The generation reads the month in statements that write (INSERT ... SELECT) or loop over their
    // rows (FOR ... IN), which run without parallel workers: the aggregate runs under the same
    // settings, so both sides read the rows with one process.
    query(c, "SET max_parallel_workers_per_gather = 0");
    std::printf("parallel workers per gather (both sides): %s\n",
                query(c, "SELECT current_setting('max_parallel_workers_per_gather')")[0][0].c_str());

    // the aggregate over the same rows: every value the procedures read, per company
    const auto q0 = Clock::now();
    query(c, "SELECT codigo_empresa, sum(valor_icms), sum(valor_credito_presumido), sum(valor_estorno_debito_indevido), "
             "sum(valor_fundersul), sum(valor_icms_st), sum(valor_icms_inter_destino_total), sum(valor_combate_pobreza_total) "
             "FROM torva_fis.v_nota_saida_icms WHERE data_emissao BETWEEN DATE '2024-03-01' AND DATE '2024-03-31' "
             "AND cod_sit NOT IN ('02', '03', '04', '05') GROUP BY codigo_empresa, uf");
    query(c, "SELECT codigo_empresa, sum(valor_icms), sum(valor_credito_presumido), sum(valor_icms_st), sum(valor_icms_diferencial) "
             "FROM torva_fis.v_nota_entrada_icms WHERE data_saida_entrada BETWEEN DATE '2024-03-01' AND DATE '2024-03-31' "
             "AND cod_sit NOT IN ('02', '03', '04', '05') GROUP BY codigo_empresa, uf");
    const auto q1 = Clock::now();

    // each company's run in one transaction, as the window runs it; each step timed on its own
    std::map<std::string, double> passo;
    const auto g0 = Clock::now();
    for (const auto& h : headers) {
        const std::string args = h[0] + ", DATE '" + h[2] + "', DATE '" + h[3] + "', " + h[1] + ", 0";
        const std::pair<const char*, std::string> passos[] = {
            {"apurar_feef", "pkg_apuracao_icms.apurar_feef(" + args + ", 1)"},
            {"apurar_fundersul", "pkg_apuracao_icms.apurar_fundersul(" + args + ", 1)"},
            {"apurar_fundeinfra", "pkg_apuracao_icms.apurar_fundeinfra(" + args + ", NULL)"},
            {"apurar_icms_st", "pkg_apuracao_icms_st.apurar_icms_st(" + h[1] + ")"},
            {"apurar_difal", "pkg_apuracao_difal.apurar_difal(" + h[1] + ")"},
            {"gerar_apuracao_icms", "pkg_apuracao_icms.gerar_apuracao_icms(" + args + ", 1)"},
        };
        query(c, "BEGIN");
        for (const auto& [nome, chamada] : passos) {
            const auto p0 = Clock::now();
            query(c, "CALL " + chamada);
            passo[nome] += seconds(p0, Clock::now());
        }
        query(c, "COMMIT");
    }
    const auto g1 = Clock::now();

    const long n = std::stol(query(c, "SELECT count(*) FROM torva_nfe.nota_fiscal")[0][0]);
    PQfinish(c);
    if (reuse.empty()) query(a, "DROP DATABASE " + name);
    PQfinish(a);

    const double agg = seconds(q0, q1), gen = seconds(g0, g1);
    std::printf("documents: %ld, companies: %zu\n", n, headers.size());
    std::printf("aggregate query: %.2f s\n", agg);
    std::printf("generation of every assessment: %.2f s\n", gen);
    std::printf("ratio: %.2fx (goal: within 2x)\n", agg > 0 ? gen / agg : 0.0);
    std::vector<std::pair<double, std::string>> ordem;
    for (const auto& [nome, s] : passo) ordem.emplace_back(s, nome);
    std::sort(ordem.rbegin(), ordem.rend());
    for (const auto& [s, nome] : ordem)
        std::printf("  %-20s %6.2f s  %5.1f %%\n", nome.c_str(), s, gen > 0 ? 100 * s / gen : 0.0);
    return 0;
}
