#include "TestDatabase.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace testsupport {

namespace {

std::string trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

std::string run(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) throw std::runtime_error("cannot run " + cmd);
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    if (pclose(p) != 0) throw std::runtime_error("command failed: " + cmd);
    return trim(out);
}

// conninfo with dbname replaced.
std::string withDb(const std::string& base, const std::string& db) {
    return base + " dbname=" + db;
}

void execOn(const std::string& conninfo, const std::string& sql) {
    PGconn* c = PQconnectdb(conninfo.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        std::string e = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("cannot connect: " + e);
    }
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    PGresult* r = PQexec(c, sql.c_str());
    auto st = PQresultStatus(r);
    std::string e = PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(c);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) throw std::runtime_error(e);
}

}  // namespace

std::string TestDatabase::adminConninfo() {
    // Never destroyed: the suites' static databases are dropped at exit, after a function's
    // static would be gone, and a drop without its conninfo leaves the database behind.
    static const std::string* const base = new std::string([] {
        if (const char* e = std::getenv("APURACAO_PG_CONNINFO"); e && *e) return std::string(e);
        // Without the variable, ask the cluster script (dbname given later overrides).
        return run(std::string("'") + APURACAO_SOURCE_DIR + "/scripts/pg' conninfo postgres");
    }());
    return *base;
}

TestDatabase::TestDatabase() {
    static std::atomic<int> counter{0};
    name_ = "test_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    const std::string admin = adminConninfo();
    execOn(admin, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    execOn(admin, "CREATE DATABASE " + name_ + " TEMPLATE apuracao_template");
    // The fixtures' near-empty tables give estimates that cross the server's JIT thresholds, and
    // compiling those plans costs seconds per statement that reads nothing: JIT never pays here.
    execOn(admin, "ALTER DATABASE " + name_ + " SET jit = off");
    conninfo_ = withDb(admin, name_);
}

TestDatabase::~TestDatabase() {
    try {
        execOn(adminConninfo(), "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (...) {
        // A database left behind is harmless: names are unique per process.
    }
}

PGconn* TestDatabase::connect() const {
    PGconn* c = PQconnectdb(conninfo_.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        std::string e = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("cannot connect: " + e);
    }
    return c;
}

void TestDatabase::exec(const std::string& sql) const { execOn(conninfo_, sql); }

}  // namespace testsupport
