// Rows per second of the demo data generator at 100,000 documents a month: clones a database
// from the test template, runs db/demo/generate on it, counts the rows it wrote in the suite's
// schemas and drops the database again.
//   bench_demo_generator [--docs N] [--months M] [--seed S]
// The cluster is the one of APURACAO_PG_CONNINFO (libpq conninfo without dbname), else the
// project's private cluster (scripts/pg conninfo).

#include <libpq-fe.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

using Clock = std::chrono::steady_clock;

namespace {

// A non-empty environment value wins; otherwise the script's output is used, stripped of trailing
// newlines and spaces. If popen fails the result is empty. In the environment case dbname goes
// last, because main cuts the string at " dbname=" to reach another database on the same cluster.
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

// Returns the first column of the first row as text, or an empty string for a command, an empty
// result or a null. A failed statement ends the process, so callers need no error check.
std::string query(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "%s", PQresultErrorMessage(r));
        std::exit(1);
    }
    // The value is copied into a string here because PQgetvalue points into r, which PQclear
    // frees.
    std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return v;
}

// Exact row count of every table of the suite's schemas.
long rowsOfTheSuite(PGconn* c) {
    // query_to_xml runs one count per table inside a single statement, and xpath takes the number
    // out of its XML. The coalesce gives 0 when no table matches, so stol has a number to parse.
    // Relkind 'r' leaves out partitioned parents, whose rows are already counted in their
    // partitions.
    return std::stol(query(c,
        "SELECT coalesce(sum((xpath('/row/c/text()', query_to_xml(format('SELECT count(*) AS c FROM %s', t.oid::regclass), "
        "false, true, '')))[1]::text::bigint), 0) "
        "FROM pg_class t JOIN pg_namespace n ON n.oid = t.relnamespace "
        "WHERE t.relkind = 'r' AND n.nspname LIKE 'torva%'"));
}

}  // namespace

int main(int argc, char** argv) {
    long docs = 100000;
    int months = 1;
    long seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--docs") docs = std::atol(argv[i + 1]);
        else if (a == "--months") months = std::atoi(argv[i + 1]);
        else if (a == "--seed") seed = std::atol(argv[i + 1]);
        else {
            std::fprintf(stderr, "usage: %s [--docs N] [--months M] [--seed S]\n", argv[0]);
            return 2;
        }
    }
    // The range starts at 2024-01 and months becomes its closing month, so 12 is the last value
    // that forms a valid date.
    if (docs < 1 || months < 1 || months > 12) {
        std::fprintf(stderr, "docs must be at least 1 and months 1 to 12\n");
        return 2;
    }
    const std::string admin = adminConninfo();
    // The process id keeps runs going on at the same time on one machine from sharing a database.
    const std::string name = "bench_demo_" + std::to_string(getpid());
    PGconn* a = connect(admin);
    query(a, "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    query(a, "CREATE DATABASE " + name + " TEMPLATE apuracao_template");
    // Cuts from " dbname=" onwards: "host=/tmp dbname=postgres" leaves "host=/tmp", to which the
    // new name is added.
    const std::string base = admin.substr(0, admin.find(" dbname="));
    const std::string conninfo = base + " dbname=" + name;

    PGconn* c = connect(conninfo);
    // Rows cloned from the template are counted first and subtracted later, leaving only what the
    // generator added.
    const long before = rowsOfTheSuite(c);
    // Exactly fits the seven characters of a month such as "2024-03" and the terminator.
    char to[8];
    std::snprintf(to, sizeof to, "2024-%02d", months);
    const std::string cmd = "'" APURACAO_SOURCE_DIR "/db/demo/generate' '" + conninfo + "' --seed " + std::to_string(seed) +
                            " --scale " + std::to_string(docs) + " --from 2024-01 --to " + to;
    const auto t0 = Clock::now();
    const int status = std::system(cmd.c_str());
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    long rows = 0, documents = 0;
    if (status == 0) {
        rows = rowsOfTheSuite(c) - before;
        documents = std::stol(query(c, "SELECT count(*) FROM torva_nfe.nota_fiscal"));
    }
    // This session is closed before its database is dropped through the admin connection, since
    // PostgreSQL can't drop the database a session is connected to.
    PQfinish(c);
    query(a, "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    PQfinish(a);
    // Checked only after the drop, so a failed generator run doesn't leave its database behind.
    if (status != 0) {
        std::fprintf(stderr, "the generator failed\n");
        return 1;
    }
    std::printf("demo generator: %d month(s) of %ld documents: %ld documents, %ld rows in %.1f s\n", months, docs, documents,
                rows, s);
    std::printf("  %.0f rows/s, %.0f documents/s (including loading the generator and its registers)\n", rows / s,
                documents / s);
    return 0;
}
