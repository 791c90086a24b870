/*
 * Runs the query layer against a live PostgreSQL server, from parameter binding and typed fields
 * to row-by-row reading, statement reuse, transactions and arrays. The tests share one
 * TestDatabase, but each gets its own connection, bound to a Database through which its queries
 * run. The usual path is to set the SQL text, bind parameters by name, open, and read fields of
 * the current row until Eof; a query is closed before it is opened again with new values. Where
 * the server session itself matters, a test asks it through libpq on the same connection.
 */
#include "sql/Database.h"
#include "sql/Query.h"

#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace sql;

namespace {

// A connection per test keeps temporary tables, prepared statements and open transactions of one
// test away from the next, since the server drops them when the connection ends.
class QueryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tdb = new testsupport::TestDatabase(); }
    static void TearDownTestSuite() { delete tdb; tdb = nullptr; }
    void SetUp() override {
        // The fixture owns this connection and Database only borrows it, so PQfinish belongs in
        // TearDown.
        conn = tdb->connect();
        db = std::make_unique<Database>(QStringLiteral("Data_Base"));
        db->Bind(conn);
    }
    void TearDown() override {
        // The Database must go while its connection is still valid; finishing the connection first
        // would leave it holding a freed pointer.
        db.reset();
        PQfinish(conn);
    }
    static testsupport::TestDatabase* tdb;
    PGconn* conn = nullptr;
    std::unique_ptr<Database> db;
};
testsupport::TestDatabase* QueryTest::tdb = nullptr;

// A statement after others: the link still answers.
qint64 sete(Database& db) {
    Query q(db);
    q.SetSQL("select 7 as v");
    q.Open();
    return q.FieldByName("v").AsInteger();
}

// On Linux this is the peak resident size in kilobytes. A peak never falls, so the difference of
// two readings shows growth beyond the earlier peak, not current use.
long maxRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

}  // namespace

TEST_F(QueryTest, FindsLinkByNameWithoutRegardToCase) {
    EXPECT_EQ(Database::Find("data_base"), db.get());
    EXPECT_EQ(Database::Find("DATA_BASE"), db.get());
    // This query gets a name instead of a Database object, so it depends on db being registered
    // under that name, whatever the case.
    Query q("Data_base");
    q.SetSQL("select 1 as one");
    q.Open();
    EXPECT_EQ(q.FieldByName("ONE").AsInteger(), 1);
}

TEST_F(QueryTest, UnboundParameterIsNamedInTheError) {
    Query q(*db);
    // One parameter is bound and the other left out, so the message has to name the right one.
    q.SetSQL("select :first + :missing");
    q.ParamByName("first").SetInteger(1);
    try {
        q.Open();
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.Message().contains("missing")) << e.Message().toStdString();
    }
    EXPECT_THROW(q.ParamByName("nope"), DatabaseError);
}

TEST_F(QueryTest, TypedBindsRoundTrip) {
    Query q(*db);
    // The sums are done by the server, which shows that :n and :d arrive as a number and a date:
    // 2024-02-29 plus 1 gives 2024-03-01. The cast gives the null :z a type, and its double colon
    // must not be read as a parameter.
    q.SetSQL("select :i as i, :big as big, :f as f, :n as n, :s as s, :d as d, :ts as ts, :z::integer as z, "
             ":n + 0.01 as n2, :d + 1 as d2");
    q.ParamByName("i").SetInteger(42);
    q.ParamByName("big").SetInteger(9000000000LL);
    q.ParamByName("f").SetFloat(1.5);
    q.ParamByName("n").SetNumeric("1234567890.12");
    q.ParamByName("s").SetString(QString::fromUtf8("Operação não permitida! çÇãé"));
    q.ParamByName("d").SetDate(QDate(2024, 2, 29));
    q.ParamByName("ts").SetDateTime(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)));
    q.ParamByName("z").Clear();
    q.Open();
    EXPECT_EQ(q.FieldByName("i").Type(), DataType::Integer);
    EXPECT_EQ(q.FieldByName("i").AsInteger(), 42);
    EXPECT_EQ(q.FieldByName("big").AsInteger(), 9000000000LL);
    EXPECT_EQ(q.FieldByName("f").Type(), DataType::Float);
    EXPECT_DOUBLE_EQ(q.FieldByName("f").AsFloat(), 1.5);
    EXPECT_EQ(q.FieldByName("f").AsString(), "1,5");
    EXPECT_EQ(q.FieldByName("n").Type(), DataType::Numeric);
    // Value keeps the server's own text with its dot, while AsString below gives the display form
    // with a comma.
    EXPECT_EQ(q.FieldByName("n").Value().toString(), "1234567890.12");
    EXPECT_EQ(q.FieldByName("n2").Value().toString(), "1234567890.13");
    EXPECT_EQ(q.FieldByName("n").AsString(), "1234567890,12");
    EXPECT_EQ(q.FieldByName("s").AsString(), QString::fromUtf8("Operação não permitida! çÇãé"));
    EXPECT_EQ(q.FieldByName("d").Type(), DataType::Date);
    EXPECT_EQ(q.FieldByName("d").AsDate(), QDate(2024, 2, 29));
    EXPECT_EQ(q.FieldByName("d2").AsDate(), QDate(2024, 3, 1));
    EXPECT_EQ(q.FieldByName("d").AsString(), "29/02/2024");
    EXPECT_EQ(q.FieldByName("ts").AsDateTime(), QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)));
    EXPECT_EQ(q.FieldByName("ts").AsString(), "31/12/2024 23:59:58");
    Query t(*db);
    // Edge cases of the display text: midnight drops the time, half a second is cut rather than
    // rounded up, trailing decimal zeros vanish, and the year keeps four digits.
    t.SetSQL("select timestamp '2024-03-01 00:00:00' as meia_noite, timestamp '2024-03-01 08:05:09.5' as fracao, "
             "5.00::numeric(15,2) as inteiro, -0.50::numeric(15,2) as negativo, date '0099-01-02' as antiga");
    t.Open();
    EXPECT_EQ(t.FieldByName("meia_noite").AsString(), "01/03/2024");
    EXPECT_EQ(t.FieldByName("fracao").AsString(), "01/03/2024 08:05:09");
    EXPECT_EQ(t.FieldByName("inteiro").AsString(), "5");
    EXPECT_EQ(t.FieldByName("negativo").AsString(), "-0,5");
    EXPECT_EQ(t.FieldByName("antiga").AsString(), "02/01/0099");
    EXPECT_TRUE(q.FieldByName("z").IsNull());
    EXPECT_EQ(q.FieldByName("z").AsString(), "");
    // Null has an empty display text too, so only IsNull or an invalid Value tells it from an
    // empty string.
    EXPECT_FALSE(q.FieldByName("z").Value().isValid());
}

TEST_F(QueryTest, NumbersAndDatesReachTheTableTyped) {
    Query ddl(*db);
    ddl.SetSQL("create temp table amounts (v numeric(15,2), d date, t varchar(20), k integer)");
    ddl.ExecSQL();
    Query ins(*db);
    ins.SetSQL("insert into amounts values (:v, :d, :t, :k)");
    ins.ParamByName("v").SetNumeric("1234567890.12");
    ins.ParamByName("d").SetDate(QDate(2009, 1, 31));
    ins.ParamByName("t").SetString("123");
    ins.ParamByName("k").SetString("7");  // text where a number is needed: the server converts
    EXPECT_EQ(ins.ExecSQL(), 1);
    // The same insert runs again with other value types. t is not bound again, and the insert must
    // still succeed.
    ins.ParamByName("v").SetFloat(0.1);
    ins.ParamByName("d").SetValue(QVariant(QDate(2010, 12, 1)));
    ins.ParamByName("k").SetValue(QVariant(8));
    EXPECT_EQ(ins.ExecSQL(), 1);
    Query q(*db);
    q.SetSQL("select v, d, t, k from amounts order by k");
    q.Open();
    EXPECT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(q.FieldByName("v").AsString(), "1234567890,12");
    EXPECT_EQ(q.FieldByName("k").AsInteger(), 7);
    q.Next();
    // The scale comes from the numeric(15,2) column, so the double 0.1 returns as 0.10; AsString
    // then trims the zero.
    EXPECT_EQ(q.FieldByName("v").Value().toString(), "0.10");
    EXPECT_EQ(q.FieldByName("v").AsString(), "0,1");
    EXPECT_EQ(q.FieldByName("d").AsDate(), QDate(2010, 12, 1));
}

TEST_F(QueryTest, ReopeningReusesThePreparedStatement) {
    Query q(*db);
    q.SetSQL("select g from generate_series(1, 10) g where g > :min order by g");
    // Compared as a difference, so statements prepared earlier on this link do not matter.
    const int before = db->PrepareCount();
    for (int i = 0; i < 5; ++i) {
        q.Close();
        q.ParamByName("min").SetInteger(i);
        q.Open();
        // Of the numbers 1 to 10, those above i remain: for i = 3 that is 7 rows, starting at 4.
        EXPECT_EQ(q.RecordCount(), 10 - i);
        EXPECT_EQ(q.FieldByName("g").AsInteger(), i + 1);
    }
    EXPECT_EQ(db->PrepareCount() - before, 1);
    q.SetSQL("select :x::int as x");  // new text, new statement
    q.ParamByName("x").SetInteger(3);
    q.Open();
    EXPECT_EQ(db->PrepareCount() - before, 2);
}

// Statements of queries that are gone leave the server together, before the link's next
// statement; a failed transaction keeps them until it ends; the host's connection keeps none of
// them once the link lets go of it.
TEST_F(QueryTest, StatementsOfQueriesThatAreGoneLeaveTogether) {
    // Asks through libpq, because a statement sent through the link would itself trigger the
    // cleanup being measured. The backslash makes the underscore literal in LIKE, and -1 keeps a
    // failed query from passing as a count of zero.
    auto naSessao = [&] {
        PGresult* r = PQexec(conn, "select count(*) from pg_prepared_statements where name like 'apq\\_%'");
        const int n = PQresultStatus(r) == PGRES_TUPLES_OK ? atoi(PQgetvalue(r, 0, 0)) : -1;
        PQclear(r);
        return n;
    };
    // Each query has a different text (0 + :x, 1 + :x and so on), so each needs its own prepared
    // statement. The caller decides how long they live by keeping or dropping the returned vector.
    auto abreVarias = [&](int n) {
        std::vector<std::unique_ptr<Query>> qs;
        for (int i = 0; i < n; ++i) {
            qs.push_back(std::make_unique<Query>(*db));
            qs.back()->SetSQL(QStringLiteral("select %1 + :x as v").arg(i));
            qs.back()->ParamByName("x").SetInteger(1);
            qs.back()->Open();
            EXPECT_EQ(qs.back()->FieldByName("v").AsInteger(), i + 1);
        }
        return qs;
    };
    const int antes = naSessao();
    // The result is discarded, so all five queries are destroyed at the end of this line.
    abreVarias(5);
    EXPECT_EQ(naSessao() - antes, 5) << "still there until the link sends something";
    db->ExecSQL("select 1");
    EXPECT_EQ(naSessao(), antes);

    db->StartTransaction();
    {
        // Held in a variable so the queries outlive the failing statement and are destroyed at the
        // closing brace, inside the failed transaction. PostgreSQL refuses a DEALLOCATE there, so
        // their statements have to wait.
        auto qs = abreVarias(3);
        EXPECT_THROW(db->ExecSQL("select 1 / 0"), DatabaseError);
    }
    db->Rollback();
    // Prepared statements are not transactional, so the rollback alone does not remove them.
    EXPECT_EQ(naSessao() - antes, 3) << "kept through the failed transaction";
    db->ExecSQL("select 1");
    EXPECT_EQ(naSessao(), antes);
    EXPECT_FALSE(db->InTransaction());

    abreVarias(2);
    db->Close();
    EXPECT_EQ(naSessao(), antes) << "the host's connection keeps nothing of the link's";
}

TEST_F(QueryTest, NavigationAndLocate) {
    Query q(*db);
    std::vector<std::string> scrolls;
    q.SetSQL("select g as id, 'Item ' || g as nome from generate_series(1, 5) g order by g");
    // At Eof there is no current row to take an id from, so the hook records a marker instead.
    q.AfterScroll = [&](Query& x) { scrolls.push_back(x.Eof() ? "eof" : x.FieldByName("id").AsString().toStdString()); };
    q.Open();
    EXPECT_TRUE(q.Bof());
    EXPECT_FALSE(q.Eof());
    int n = 0;
    while (!q.Eof()) { ++n; q.Next(); }
    EXPECT_EQ(n, 5);
    q.Last();
    EXPECT_EQ(q.FieldByName("id").AsInteger(), 5);
    q.Prior();
    EXPECT_EQ(q.FieldByName("id").AsInteger(), 4);
    // The third argument makes the match ignore case. The search starts from row 4 and must find
    // row 2, so it cannot only look ahead.
    EXPECT_TRUE(q.Locate("NOME", "item 2", true));
    EXPECT_EQ(q.FieldByName("id").AsInteger(), 2);
    // Without that argument case counts, and a failed search must leave the current row where it
    // was.
    EXPECT_FALSE(q.Locate("nome", "item 2"));
    EXPECT_EQ(q.FieldByName("id").AsInteger(), 2);
    EXPECT_TRUE(q.Locate("id", 3));
    EXPECT_EQ(q.FieldByName("nome").AsString(), "Item 3");
    EXPECT_EQ(scrolls.front(), "1");
    Query e(*db);
    e.SetSQL("select 1 as x where false");
    e.Open();
    EXPECT_TRUE(e.Eof());
    EXPECT_TRUE(e.IsEmpty());
    // Reading a field of an empty result gives null and does not throw.
    EXPECT_TRUE(e.FieldByName("x").IsNull());
}

TEST_F(QueryTest, ForwardOnlyReadsAMillionRowsInBoundedMemory) {
    Query q(*db);
    q.SetForwardOnly(true);
    q.SetSQL("select g, 'linha ' || g as texto, g * 1.5 as valor from generate_series(1, :n) g");
    q.ParamByName("n").SetInteger(1000000);
    // Taken before Open, so memory used by opening counts as well.
    const long before = maxRssKb();
    q.Open();
    qint64 count = 0, sum = 0;
    while (!q.Eof()) {
        ++count;
        sum += q.Fields(0).AsInteger();
        q.Next();
    }
    EXPECT_EQ(count, 1000000);
    // The sum of 1 to n is n(n+1)/2, so a lost or repeated row would show even if the count were
    // right.
    EXPECT_EQ(sum, 500000500000LL);
    // A buffered million rows would take well over 100 MB here.
    EXPECT_LT(maxRssKb() - before, 40 * 1024);
    q.Close();
    // Closing must also end any transaction the reading needed, or later statements would run
    // inside it.
    EXPECT_FALSE(db->InTransaction());
}

TEST_F(QueryTest, ForwardOnlyLetsOtherStatementsRunPerRow) {
    Query parent(*db), child(*db);
    parent.SetForwardOnly(true);
    // Ten rows with a fetch size of three need several fetches, so child statements run between
    // them on the same connection.
    parent.SetFetchSize(3);
    parent.SetSQL("select g from generate_series(1, 10) g order by g");
    child.SetSQL("select :g * 10 as v");
    parent.Open();
    qint64 total = 0;
    // Read after the parent has opened, so only the child's single prepare is counted.
    const int prepares = db->PrepareCount();
    while (!parent.Eof()) {
        child.Close();
        child.ParamByName("g").SetInteger(parent.FieldByName("g").AsInteger());
        child.Open();
        total += child.FieldByName("v").AsInteger();
        parent.Next();
    }
    EXPECT_EQ(total, 550);
    EXPECT_EQ(db->PrepareCount() - prepares, 1);
}

TEST_F(QueryTest, SingleResultReadsInPlaceThroughOnePreparedStatement) {
    Query q(*db);
    q.SetForwardOnly(true);
    q.SetSingleResult(true);
    // The case has no else, so texto is null on odd rows and reading must switch between null and
    // text from row to row.
    q.SetSQL("select g, case when g % 2 = 0 then 'par ' || g end as texto, g * 1.5 as valor "
             "from generate_series(1, :n) g order by g");
    const int prepares = db->PrepareCount();
    // The empty result sits between two filled ones, to show that nothing of the earlier rows or
    // end state carries over.
    for (const int n : {5, 0, 3}) {
        q.Close();
        q.ParamByName("n").SetInteger(n);
        q.Open();
        // No cursor: nothing holds a transaction open while the rows are read.
        EXPECT_FALSE(db->InTransaction());
        EXPECT_EQ(q.IsEmpty(), n == 0);
        int lidas = 0;
        for (; !q.Eof(); q.Next()) {
            ++lidas;
            EXPECT_EQ(q.FieldByName("g").AsInteger(), lidas);
            EXPECT_EQ(q.FieldByName("texto").IsNull(), lidas % 2 != 0);
            EXPECT_EQ(q.FieldByName("texto").AsString(), lidas % 2 == 0 ? QStringLiteral("par %1").arg(lidas) : QString());
            EXPECT_EQ(q.FieldByName("valor").AsString(), QString::number(lidas * 1.5).replace('.', ','));
        }
        EXPECT_EQ(lidas, n);
        EXPECT_EQ(q.RecordCount(), n);
        // Moving past the end is allowed: the query stays at Eof and its fields read as null.
        q.Next();
        EXPECT_TRUE(q.Eof());
        EXPECT_TRUE(q.FieldByName("g").IsNull());
    }
    EXPECT_EQ(db->PrepareCount() - prepares, 1);
    // Opens again with the last bound n, because the reading mode may not change while a query is
    // open.
    q.Open();
    EXPECT_THROW(q.SetSingleResult(false), DatabaseError);
    q.Close();
}


// A single result is read while the server still sends it: another statement may run between
// its rows (the rest is taken first), and it may be closed before its end.
TEST_F(QueryTest, SingleResultLendsTheConnectionBetweenItsRows) {
    Query q(*db), other(*db);
    q.SetForwardOnly(true);
    q.SetSingleResult(true);
    q.SetSQL("select g from generate_series(1, :n) g");
    other.SetSQL("select :g * 2 as v");
    q.ParamByName("n").SetInteger(5000);
    q.Open();
    qint64 lidas = 0, dobro = 0;
    for (; !q.Eof(); q.Next()) {
        ++lidas;
        EXPECT_EQ(q.FieldByName("g").AsInteger(), lidas);
        // True on rows 10, 1010, 2010, 3010 and 4010, so the reader is interrupted early and then
        // again well into the result.
        if (lidas % 1000 == 10) {
            other.Close();
            other.ParamByName("g").SetInteger(lidas);
            other.Open();
            dobro += other.FieldByName("v").AsInteger();
        }
    }
    EXPECT_EQ(lidas, 5000);
    EXPECT_EQ(dobro, 2 * (10 + 1010 + 2010 + 3010 + 4010));
    // Closed on its third row, then opened again from its start.
    q.Close();
    // n is still 5000, so closing on row 3 leaves most rows unread, and the link must still answer
    // afterwards.
    q.Open();
    q.Next();
    q.Next();
    EXPECT_EQ(q.FieldByName("g").AsInteger(), 3);
    q.Close();
    EXPECT_EQ(sete(*db), 7);
}

// A failure of the statement is its reader's: raised by Open before the first row, by Next on
// the row it reaches, by Close when the rows are left unread; the link goes on afterwards.
TEST_F(QueryTest, SingleResultFailureIsRaisedWhereItsRowsAreRead) {
    struct Caso {
        int falhaNaLinha;  // the row whose value fails (1: the first)
        int lidasAntes;    // rows read before the reader stops (-1: to the end)
        const char* ondeFalha;
    };
    // The divisor is zero where g equals f. Row 4000 lies far beyond the two rows read, so that
    // error is met only when Close deals with the rest.
    const Caso casos[] = {{1, -1, "Open"}, {4, -1, "Next"}, {4000, 2, "Close"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ondeFalha);
        Query q(*db);
        q.SetForwardOnly(true);
        q.SetSingleResult(true);
        q.SetSQL("select 1 / (g - :f) as v from generate_series(1, 5000) g");
        q.ParamByName("f").SetInteger(c.falhaNaLinha);
        const QString onde = QString::fromLatin1(c.ondeFalha);
        if (onde == u"Open") {
            EXPECT_THROW(q.Open(), DatabaseError);
            EXPECT_FALSE(q.Active());
        } else {
            q.Open();
            int lidas = 0;
            if (onde == u"Next") {
                EXPECT_THROW(
                    {
                        for (; !q.Eof(); q.Next()) ++lidas;
                    },
                    DatabaseError);
                // With f = 4, rows 1 to 3 are counted and the Next that reaches row 4 throws.
                EXPECT_EQ(lidas, c.falhaNaLinha - 1);
                q.Close();
            } else {
                // Starts at 1 because Open already stands on the first row, so reading two rows
                // takes one Next.
                for (lidas = 1; lidas < c.lidasAntes; ++lidas) q.Next();
                EXPECT_THROW(q.Close(), DatabaseError);
            }
            // The query must end up inactive even when Close itself throws.
            EXPECT_FALSE(q.Active());
        }
        EXPECT_EQ(sete(*db), 7);
    }
}
TEST_F(QueryTest, TransactionsAndSavepoints) {
    // Created outside any transaction, so the rollback below undoes the insert but keeps the
    // table.
    db->ExecSQL("create temp table tx (id integer primary key)");
    Query ins(*db);
    ins.SetSQL("insert into tx values (:id)");
    auto count = [&] {
        Query q(*db);
        q.SetSQL("select count(*) as n from tx");
        q.Open();
        return q.FieldByName("n").AsInteger();
    };
    db->StartTransaction();
    ins.ParamByName("id").SetInteger(1);
    ins.ExecSQL();
    db->Rollback();
    EXPECT_EQ(count(), 0);

    db->StartTransaction();
    // id is still bound to 1, which is free again because the first insert was rolled back.
    ins.ExecSQL();
    db->Savepoint("sp1");
    try {
        ins.ExecSQL();  // duplicate key
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.SqlState(), "23505");
    }
    // An error aborts the whole PostgreSQL transaction. Going back to the savepoint makes it
    // usable again and keeps row 1, so the commit leaves rows 1 and 2.
    db->RollbackToSavepoint("sp1");
    ins.ParamByName("id").SetInteger(2);
    ins.ExecSQL();
    db->Commit();
    EXPECT_EQ(count(), 2);
    EXPECT_THROW(db->Commit(), DatabaseError);
    EXPECT_THROW(db->Savepoint("x; drop table tx"), DatabaseError);
}

TEST_F(QueryTest, ClausulaInIsPrivateToEachConnection) {
    PGconn* other = tdb->connect();
    {
        // The inner block destroys db2 before its connection is finished, the same order as in
        // TearDown.
        Database db2("Outra");
        db2.Bind(other);
        auto fill = [](Database& d, int first) {
            Query ins(d);
            ins.SetSQL("insert into torva.clausula_in (chave, numero) values (:chave, :numero)");
            for (int i = 0; i < 3; ++i) {
                // Both connections use key 2 and differ only in their numbers, so shared rows
                // would show up in either reading.
                ins.ParamByName("chave").SetInteger(2);
                ins.ParamByName("numero").SetInteger(first + i);
                ins.ExecSQL();
            }
        };
        fill(*db, 100);
        fill(db2, 200);
        auto read = [](Database& d) {
            Query q(d);
            q.SetSQL("select numero from torva.clausula_in where chave = 2 order by numero");
            q.Open();
            std::vector<qint64> v;
            for (; !q.Eof(); q.Next()) v.push_back(q.Fields(0).AsInteger());
            return v;
        };
        EXPECT_EQ(read(*db), (std::vector<qint64>{100, 101, 102}));
        EXPECT_EQ(read(db2), (std::vector<qint64>{200, 201, 202}));
        Query del(db2);
        del.SetSQL("delete from torva.clausula_in where chave = :c");
        del.ParamByName("c").SetInteger(2);
        EXPECT_EQ(del.ExecSQL(), 3);
        EXPECT_EQ(read(*db).size(), 3u);
        // Fills the table again after the delete, so rows exist when this connection closes and
        // the fresh one has something it must not see.
        fill(db2, 300);
    }
    PQfinish(other);
    // A new connection sees nothing of the closed one.
    PGconn* fresh = tdb->connect();
    {
        Database db3("Nova");
        db3.Bind(fresh);
        Query q(db3);
        q.SetSQL("select count(*) from torva.clausula_in");
        q.Open();
        EXPECT_EQ(q.Fields(0).AsInteger(), 0);
    }
    PQfinish(fresh);
}

TEST_F(QueryTest, BindingIsNotConnectingAndSelfConnectRunsAfterConnect) {
    Database own("Propria");
    int hookRuns = 0;
    own.AfterConnect = [&](Database& d) {
        ++hookRuns;
        // The hook runs a statement on the Database it is given, so the link must already be
        // usable when the hook is called.
        d.ExecSQL("set application_name = 'apuracao'");
    };
    own.SetParams({QString("SERVER NAME=") + QString::fromStdString(tdb->conninfo())});
    Query q(own);
    q.SetSQL("select current_setting('application_name') as app");
    q.Open();
    EXPECT_EQ(hookRuns, 1);
    EXPECT_EQ(q.FieldByName("app").AsString(), "apuracao");
    EXPECT_EQ(own.ParamValue("server name").isEmpty(), false);
    // Parameters may not change while the link is open.
    EXPECT_THROW(own.SetParams({}), DatabaseError);
    own.Close();

    Database bound("Ligada");
    bound.AfterConnect = [&](Database&) { ++hookRuns; };
    bound.Bind(conn);
    Query b(bound);
    b.SetSQL("select 1");
    b.Open();
    // Still 1: a connection that was handed over does not run the hook.
    EXPECT_EQ(hookRuns, 1);
    bound.Unbind();
    EXPECT_EQ(PQstatus(conn), CONNECTION_OK);  // the host's connection stays open
}

TEST_F(QueryTest, ArrayParametersRoundTripThroughUnnestWithOrdinality) {
    // Each case binds one array and reads it back element by element, in order.
    struct Caso {
        const char* nome;
        std::function<void(Param&)> bind;
        const char* tipo;
        // A nullopt stands for a null element, which keeps it distinct from an empty string.
        std::vector<std::optional<QString>> esperado;  // server text of each element
    };
    const QString texto1 = QStringLiteral("a,b");
    // These texts hold characters with a meaning in array literals: quotes, braces, backslashes
    // and the bare word NULL. They must come back as plain text.
    const QString texto2 = QStringLiteral("aspas \" e 'simples'");
    const QString texto3 = QStringLiteral("{chaves} \\ barra\\\\ NULL");
    // The smallest 64-bit value is written as a subtraction because its digits alone do not fit a
    // signed literal. Spaces around a numeric element are dropped but its scale stays, and an
    // invalid QDate becomes a null element.
    const Caso casos[] = {
        {"integer", [](Param& p) { p.SetIntegerArray({1, std::nullopt, 9223372036854775807LL, -9223372036854775807LL - 1}); },
         "bigint[]", {"1", std::nullopt, "9223372036854775807", "-9223372036854775808"}},
        {"numeric", [](Param& p) { p.SetNumericArray({"12345678901234567890.123456789", " -0.10 ", std::nullopt, "7"}); },
         "numeric[]", {"12345678901234567890.123456789", "-0.10", std::nullopt, "7"}},
        {"text", [&](Param& p) { p.SetStringArray({texto1, texto2, std::nullopt, QString(), texto3, QStringLiteral("NULL"), QStringLiteral("ção")}); },
         "text[]", {texto1, texto2, std::nullopt, QString(), texto3, QStringLiteral("NULL"), QStringLiteral("ção")}},
        {"date", [](Param& p) { p.SetDateArray({QDate(2024, 2, 29), std::nullopt, QDate(), QDate(1, 1, 1)}); },
         "date[]", {"2024-02-29", std::nullopt, std::nullopt, "0001-01-01"}},
        {"empty", [](Param& p) { p.SetIntegerArray({}); }, "bigint[]", {}},
    };
    Query q(*db);
    // pg_typeof shows which array type the server gave the parameter, and the cast to text lets
    // one comparison serve all element types.
    q.SetSQL("select t.ord, t.v::text as v, pg_typeof(:a)::text as tipo from unnest(:a) with ordinality as t(v, ord) "
             "order by t.ord");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        q.Close();
        // The SQL text stays the same while the array type changes, so a type settled at an
        // earlier open must not stick.
        c.bind(q.ParamByName("a"));
        EXPECT_TRUE(q.ParamByName("a").IsArray());
        q.Open();
        std::vector<std::optional<QString>> lido;
        while (!q.Eof()) {
            // Ordinality counts from 1, so each row's ord is one more than the number of elements
            // read so far.
            EXPECT_EQ(q.FieldByName("ord").AsInteger(), qint64(lido.size()) + 1);
            EXPECT_EQ(q.FieldByName("tipo").AsString(), c.tipo);
            const Field& v = q.FieldByName("v");
            lido.push_back(v.IsNull() ? std::nullopt : std::optional<QString>(QString::fromUtf8(v.AsUtf8().data(), qsizetype(v.AsUtf8().size()))));
            q.Next();
        }
        EXPECT_EQ(lido, c.esperado);
        EXPECT_EQ(q.ParamByName("a").Value().toList().size(), qsizetype(c.esperado.size()));
    }
    // An empty array is an array, not NULL.
    Query n(*db);
    n.SetSQL("select cardinality(:a) as n, :a is null as nulo");
    n.ParamByName("a").SetDateArray({});
    n.Open();
    EXPECT_EQ(n.FieldByName("n").AsInteger(), 0);
    EXPECT_FALSE(n.FieldByName("nulo").AsBoolean());
    // A child query joins its batch of parents by the ordinal.
    Query filhos(*db);
    filhos.SetSQL("select p.ord, g from unnest(:ids) with ordinality as p(id, ord), generate_series(1, p.id::int) g "
                  "order by p.ord, g");
    // Parent 1 has id 2 and yields two rows, parent 2 has id 1 and yields one: three in all, the
    // last with ord 2.
    filhos.ParamByName("ids").SetIntegerArray({2, 1});
    filhos.Open();
    EXPECT_EQ(filhos.RecordCount(), 3);
    filhos.Last();
    EXPECT_EQ(filhos.FieldByName("ord").AsInteger(), 2);

    Param p("ids");
    // Numeric elements need a dot as decimal mark, so one bad element refuses the whole array.
    EXPECT_THROW(p.SetNumericArray({"1.0", "1,0"}), DatabaseError);
    // PostgreSQL text cannot hold a zero character.
    EXPECT_THROW(p.SetStringArray({QString(QChar(0))}), DatabaseError);
    EXPECT_FALSE(p.Bound());  // a refused array leaves the parameter as it was
    p.SetIntegerArray({1});
    // A scalar bound after an array replaces it, and the parameter stops being an array.
    p.SetInteger(5);
    EXPECT_FALSE(p.IsArray());
}
