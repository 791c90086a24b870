#pragma once
// A fresh test database per suite and the link "Data_Base" bound to a new connection to it per
// test. Header only: the test target links the sql library itself.

#include "TestDatabase.h"

#include "sql/Database.h"

#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

class LinkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tdb = new TestDatabase(); }
    static void TearDownTestSuite() {
        delete tdb;
        tdb = nullptr;
    }
    void SetUp() override {
        conn = tdb->connect();
        db = std::make_unique<sql::Database>(QStringLiteral("Data_Base"));
        db->Bind(conn);
    }
    void TearDown() override {
        db.reset();
        PQfinish(conn);
    }
    static inline TestDatabase* tdb = nullptr;
    PGconn* conn = nullptr;
    std::unique_ptr<sql::Database> db;
};

}  // namespace testsupport
