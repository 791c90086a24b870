/*
 * Runs SQL over a libpq connection and turns failures into exceptions. Each result goes straight
 * into a Result, which clears it on scope exit even when check throws, and check tests the status
 * before any value is read. Connection finishes the PGconn it was given when it is destroyed, so
 * the caller must not finish it too.
 */
#include "PgHelpers.h"

#include <stdexcept>

namespace dbtest {

namespace {

struct Result {
    PGresult* r;
    ~Result() { PQclear(r); }
};

// libpq reports a null result as a fatal error without an SQLSTATE, hence the empty fallback.
void check(PGresult* r, const std::string& sql) {
    const auto st = PQresultStatus(r);
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
        const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        throw std::runtime_error(std::string(state ? state : "") + ": " + PQresultErrorMessage(r) + " in: " + sql);
    }
}

}  // namespace

Connection::Connection(PGconn* c) : c_(c) {
    if (!c_ || PQstatus(c_) != CONNECTION_OK) throw std::runtime_error("no connection");
}

Connection::~Connection() { PQfinish(c_); }

void Connection::exec(const std::string& sql) {
    Result r{PQexec(c_, sql.c_str())};
    check(r.r, sql);
}

std::vector<Row> Connection::rows(const std::string& sql, const std::vector<Value>& params) {
    std::vector<const char*> p;
    // These pointers borrow from params, which outlives the call; a null pointer is sent as SQL
    // NULL.
    for (const auto& v : params) p.push_back(v ? v->c_str() : nullptr);
    Result r{PQexecParams(c_, sql.c_str(), int(p.size()), nullptr, p.data(), nullptr, nullptr, 0)};
    check(r.r, sql);
    std::vector<Row> out;
    for (int i = 0; i < PQntuples(r.r); ++i) {
        Row row;
        for (int j = 0; j < PQnfields(r.r); ++j)
            row.push_back(PQgetisnull(r.r, i, j) ? Value{} : Value{PQgetvalue(r.r, i, j)});
        out.push_back(std::move(row));
    }
    return out;
}

Value Connection::value(const std::string& sql, const std::vector<Value>& params) {
    auto r = rows(sql, params);
    if (r.empty() || r[0].empty()) return {};
    return r[0][0];
}

std::vector<std::string> Connection::columns(const std::string& sql) {
    Result r{PQexec(c_, sql.c_str())};
    check(r.r, sql);
    std::vector<std::string> out;
    for (int j = 0; j < PQnfields(r.r); ++j) out.emplace_back(PQfname(r.r, j));
    return out;
}

}  // namespace dbtest
