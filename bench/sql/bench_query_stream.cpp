// Rows per second of a forward-only Query reading a 38-column table of 1,000,000 rows, beside
// the rate of COPY ... TO STDOUT of the same table through libpq, in the same run.
//   bench_query_stream "<conninfo of a scratch database>" [rows]

#include "sql/Database.h"
#include "sql/Query.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using Clock = std::chrono::steady_clock;

// Both success codes are accepted because commands such as CREATE finish with PGRES_COMMAND_OK,
// while a statement that returns rows finishes with PGRES_TUPLES_OK. Any other status ends the
// process, so the timed part runs only on a table that was fully built.
static void exec(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "%s\n", PQresultErrorMessage(r));
        std::exit(1);
    }
    PQclear(r);
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CONNINFO [rows]\n", argv[0]);
        return 2;
    }
    const long rows = argc > 2 ? std::atol(argv[2]) : 1000000;
    PGconn* c = PQconnectdb(argv[1]);
    if (PQstatus(c) != CONNECTION_OK) {
        std::fprintf(stderr, "%s", PQerrorMessage(c));
        return 1;
    }
    // 38 columns of the kinds an EFD register reads: codes, texts, amounts and dates.
    std::string cols, sel;
    // The remainder of i by 4 picks the column type, and the same test picks its expression, so
    // the CREATE and INSERT lists match by position. Column 5 gives 5 % 4 = 1, a varchar(60)
    // filled with the text and g; column 6 is numeric, and for g = 250000 holds 50000 * 1.37 =
    // 68500.00.
    for (int i = 0; i < 38; ++i) {
        const char* type = i % 4 == 0 ? "integer" : i % 4 == 1 ? "varchar(60)" : i % 4 == 2 ? "numeric(15,2)" : "date";
        const std::string expr = i % 4 == 0 ? "g + " + std::to_string(i)
                               : i % 4 == 1 ? "'Descricao do item ' || g"
                               : i % 4 == 2 ? "(g % 100000) * 1.37"
                                            : "date '2024-01-01' + (g % 365)";
        cols += (i ? ", c" : "c") + std::to_string(i) + " " + type;
        sel += (i ? ", " : "") + expr;
    }
    exec(c, "DROP TABLE IF EXISTS bench_stream");
    exec(c, "CREATE UNLOGGED TABLE bench_stream (" + cols + ")");
    exec(c, "INSERT INTO bench_stream SELECT " + sel + " FROM generate_series(1, " + std::to_string(rows) + ") g");
    // VACUUM cannot run inside a transaction block, so it goes as a statement of its own, before
    // the clock starts.
    exec(c, "VACUUM ANALYZE bench_stream");

    // COPY through libpq.
    auto t0 = Clock::now();
    PGresult* cr = PQexec(c, "COPY bench_stream TO STDOUT");
    if (PQresultStatus(cr) != PGRES_COPY_OUT) {
        std::fprintf(stderr, "%s\n", PQresultErrorMessage(cr));
        return 1;
    }
    PQclear(cr);
    long copied = 0;
    char* buf = nullptr;
    int n;
    // With the last argument 0 the call blocks until a whole row arrives and returns its length; a
    // value of zero or less ends the loop. Each buffer is allocated by libpq and must go back
    // through PQfreemem.
    while ((n = PQgetCopyData(c, &buf, 0)) > 0) {
        ++copied;
        PQfreemem(buf);
    }
    // The closing status of the COPY has to be collected before the connection is used for the
    // next query.
    PQclear(PQgetResult(c));
    const double copySecs = std::chrono::duration<double>(Clock::now() - t0).count();

    // Forward-only Query, every field read as text.
    sql::Database db;
    // The Query runs on the connection that COPY used; main still owns it, hence Unbind before
    // PQfinish at the end.
    db.Bind(c);
    sql::Query q(db);
    q.SetForwardOnly(true);
    q.SetSQL("SELECT * FROM bench_stream");
    t0 = Clock::now();
    q.Open();
    long read = 0;
    size_t bytes = 0;
    const int nf = q.FieldCount();
    while (!q.Eof()) {
        for (int i = 0; i < nf; ++i) bytes += q.Fields(i).AsUtf8().size();
        ++read;
        q.Next();
    }
    q.Close();
    const double querySecs = std::chrono::duration<double>(Clock::now() - t0).count();

    // The same SQL is opened again, now read through AsString, so the gap between the two passes
    // is the cost of the accessor. The field count of the first pass still holds.
    t0 = Clock::now();
    q.Open();
    long readStr = 0;
    while (!q.Eof()) {
        for (int i = 0; i < nf; ++i) bytes += size_t(q.Fields(i).AsString().size());
        ++readStr;
        q.Next();
    }
    q.Close();
    const double stringSecs = std::chrono::duration<double>(Clock::now() - t0).count();

    exec(c, "DROP TABLE bench_stream");
    db.Unbind();
    PQfinish(c);

    std::printf("COPY TO STDOUT:            %9ld rows in %6.2f s = %10.0f rows/s\n", copied, copySecs, copied / copySecs);
    std::printf("forward-only Query (raw):  %9ld rows in %6.2f s = %10.0f rows/s (%.0f%% of COPY)\n", read, querySecs,
                read / querySecs, 100.0 * (read / querySecs) / (copied / copySecs));
    std::printf("forward-only Query (text): %9ld rows in %6.2f s = %10.0f rows/s (%.0f%% of COPY)\n", readStr, stringSecs,
                readStr / stringSecs, 100.0 * (readStr / stringSecs) / (copied / copySecs));
    // The byte total makes use of every value read, and the exit code is 1 only if it stayed at
    // zero.
    return bytes == 0;
}
