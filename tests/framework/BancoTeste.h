#pragma once
// One fresh database per test binary, reached the way the module reaches it: a link named
// "Data_Base" bound to an open connection.

#include "TestDatabase.h"
#include "sql/Database.h"

#include <gtest/gtest.h>
#include <memory>

class BancoTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!db) {
            db = std::make_unique<testsupport::TestDatabase>();
            conn = db->connect();
        }
        link = std::make_unique<sql::Database>(QStringLiteral("Data_Base"));
        link->Bind(conn);
    }
    static void TearDownTestSuite() { link.reset(); }
    // Runs SQL on the bound connection.
    static void exec(const QString& sql) { link->ExecSQL(sql); }

    // Dropped when the program ends.
    static inline std::unique_ptr<testsupport::TestDatabase> db;
    static inline PGconn* conn = nullptr;
    static inline std::unique_ptr<sql::Database> link;
};
