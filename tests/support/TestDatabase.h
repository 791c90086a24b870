#pragma once
// A fresh database for one test suite, cloned from the template that `scripts/db template`
// builds in the private cluster, and dropped again when the object goes.

#include <libpq-fe.h>
#include <string>

namespace testsupport {

class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const std::string& name() const { return name_; }
    // libpq conninfo of the fresh database.
    const std::string& conninfo() const { return conninfo_; }
    // A new connection to it; the caller owns it (PQfinish).
    PGconn* connect() const;
    // Runs SQL on a short-lived connection; throws std::runtime_error on failure.
    void exec(const std::string& sql) const;

    // Conninfo of the cluster's maintenance database.
    static std::string adminConninfo();

private:
    std::string name_;
    std::string conninfo_;
};

}  // namespace testsupport
