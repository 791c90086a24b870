#pragma once
// Small libpq helpers for the data-model tests: a result that frees itself, statements that
// throw with the server's message, and rows read as optional texts.

#include <libpq-fe.h>

#include <optional>
#include <string>
#include <vector>

namespace dbtest {

using Value = std::optional<std::string>;
using Row = std::vector<Value>;

class Connection {
public:
    explicit Connection(PGconn* c);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs one or more statements without parameters; throws std::runtime_error on failure.
    void exec(const std::string& sql);
    // Runs one statement with text parameters (nullopt = NULL); returns every row.
    std::vector<Row> rows(const std::string& sql, const std::vector<Value>& params = {});
    // The first column of the first row (nullopt for NULL or no row).
    Value value(const std::string& sql, const std::vector<Value>& params = {});
    // Column names of a statement's result.
    std::vector<std::string> columns(const std::string& sql);

    PGconn* raw() const { return c_; }

private:
    PGconn* c_;
};

}  // namespace dbtest
