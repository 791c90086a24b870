/*
 * Gives each test an open query over three known rows, on a PostgreSQL database that the suite
 * shares. The tables are made once; SetUp then refills ui_t, connects, and builds the link, the
 * query and the data source, each on top of the one before. Tests act through q and ds and read
 * the table back with stored().
 */
#pragma once
// A test database with two small tables for the data-aware controls and grids, and the link
// "Data_Base" bound to it.

#include "sql/DataSource.h"
#include "sql/Database.h"
#include "sql/Query.h"

#include "TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

class UiDbTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        tdb = new testsupport::TestDatabase();
        // ui_emp is filled only here, so a test that changed it would affect those after it.
        tdb->exec(R"(
            create table ui_emp (codigo integer primary key, razao varchar(60) not null);
            insert into ui_emp values (1, 'ALFA LTDA'), (2, 'BETA S/A'), (3, 'GAMA ME');
            create table ui_t (id integer primary key, nome varchar(40), ativo varchar(1), bloco integer,
                               data date, valor numeric(15,2), obs text, empresa integer);
        )");
    }
    static void TearDownTestSuite()
    {
        delete tdb;
        tdb = nullptr;
    }
    void SetUp() override
    {
        // Every test starts from the same three rows.
        tdb->exec(R"(
            truncate ui_t;
            insert into ui_t values
              (1, 'Ana', '1', 0, date '2024-03-15', 1234.5, 'linha', 2),
              (2, 'Bruno', '0', 2, null, 10.25, null, 1),
              (3, 'Carla', '0', 1, date '2023-12-31', -4.75, null, 3);
        )");
        conn = tdb->connect();
        db = std::make_unique<sql::Database>(QStringLiteral("Data_Base"));
        db->Bind(conn);
        q = std::make_unique<sql::Query>(*db);
        q->SetSQL(QStringLiteral("select id, nome, ativo, bloco, data, valor, obs, empresa from ui_t order by id"));
        q->SetKeyFields(QStringLiteral("id"));
        q->Open();
        ds = std::make_unique<sql::DataSource>(q.get());
    }
    void TearDown() override
    {
        // Users go before what they use: the data source points at the query, the query at the
        // link, and the connection closes last.
        ds.reset();
        q.reset();
        db.reset();
        PQfinish(conn);
    }
    // A value as stored in the database now (NULL as "<null>").
    QString stored(const QString& column, int id)
    {
        // The column name is pasted into the SQL while the id is a parameter. The cast gives the
        // server's own spelling, such as 1000.75 or 2024-02-01, whatever a control displays.
        sql::Query r(*db);
        r.SetSQL(QStringLiteral("select %1::text v from ui_t where id = :id").arg(column));
        r.ParamByName(QStringLiteral("id")).SetInteger(id);
        r.Open();
        return r.FieldByName(QStringLiteral("v")).IsNull() ? QStringLiteral("<null>") : r.FieldByName(QStringLiteral("v")).AsString();
    }
    // The user picks an entry of a combo box.
    static void choose(QComboBox* c, int index)
    {
        c->setCurrentIndex(index);
        // Qt emits activated only for a user's choice, so setCurrentIndex alone would not count as
        // one.
        emit c->activated(index);
    }
    static void showActive(QWidget& w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        // A failure here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    static testsupport::TestDatabase* tdb;
    PGconn* conn = nullptr;
    std::unique_ptr<sql::Database> db;
    std::unique_ptr<sql::Query> q;
    std::unique_ptr<sql::DataSource> ds;
};
