/*
 * Exercises Query with its fields, update statements, events, data sources and master-detail links
 * against a real PostgreSQL database. A change goes from a Field into the current row, with Post
 * into the cache, and with ApplyUpdates into the table; without cached updates Post writes
 * directly. The look() helper then reads the table over a second connection and so sees only what
 * was committed. Two suites are parameterised: one runs a list of actions against the events they
 * must fire, the other repeats the same writes with statements given by the caller and with
 * statements built from the key field.
 */
#include "sql/DataSource.h"
#include "sql/Database.h"
#include "sql/Query.h"
#include "sql/UpdateSQL.h"

#include "TestDatabase.h"

#include <gtest/gtest.h>

using namespace sql;

namespace {

// The database is shared by the suite, but the tables are made anew for each test, because tests
// commit their changes. The rows are chosen for their edges: item 3 has no value and no date,
// mestre 3 has no details, and qtd refuses negative numbers so that a test can provoke a server
// error.
class DataSetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tdb = new testsupport::TestDatabase(); }
    static void TearDownTestSuite() { delete tdb; tdb = nullptr; }
    void SetUp() override {
        conn = tdb->connect();
        db = std::make_unique<Database>(QStringLiteral("Data_Base"));
        db->Bind(conn);
        // detalhe is dropped before mestre because it references it. The message level is raised
        // first, or the drops would raise notices when the tables do not exist yet.
        db->ExecSQL(
            "set client_min_messages to warning; drop table if exists item; drop table if exists detalhe; drop table if exists mestre;"
            "create table item (id integer primary key, nome varchar(40) not null, valor numeric(15,2),"
            "  data date, fechamento timestamp(0), foto bytea, qtd integer check (qtd >= 0));"
            "insert into item values (1, 'um', 10.50, '2024-01-31', null, null, 1),"
            "  (2, 'dois', 20, '2024-02-29', null, null, 2), (3, 'tres', null, null, null, null, 3);"
            "create table mestre (id integer primary key);"
            "create table detalhe (id integer primary key, mestre_id integer references mestre);"
            "insert into mestre values (1), (2), (3);"
            "insert into detalhe values (10, 1), (11, 1), (20, 2);");
    }
    void TearDown() override {
        // Released before the connection it is bound to is closed.
        db.reset();
        PQfinish(conn);
    }
    // One value read on a connection of its own, as another workstation sees the table.
    static QString look(const std::string& sql) {
        PGconn* c = tdb->connect();
        PGresult* r = PQexec(c, sql.c_str());
        QString out;
        // Null, no row and a failed statement each give a different marker, so a broken query
        // cannot pass for an empty answer.
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0)
            out = PQgetisnull(r, 0, 0) ? QStringLiteral("<null>") : QString::fromUtf8(PQgetvalue(r, 0, 0));
        else if (PQresultStatus(r) == PGRES_TUPLES_OK)
            out = QStringLiteral("<none>");
        else
            out = QStringLiteral("<error>");
        PQclear(r);
        PQfinish(c);
        return out;
    }
    // The item list as a window edits it.
    void openItems(Query& q) {
        // No key field or update object is set here. A test that applies changes has to set one
        // itself, or ApplyUpdates throws, as noKey shows further down.
        q.SetSQL("select id, nome, valor, data, fechamento, foto, qtd from item order by id");
        q.SetCachedUpdates(true);
        q.Open();
    }
    static testsupport::TestDatabase* tdb;
    PGconn* conn = nullptr;
    std::unique_ptr<Database> db;
};
testsupport::TestDatabase* DataSetTest::tdb = nullptr;

// ---- fields ----

TEST_F(DataSetTest, SettersConvertToTheFieldTypeAndRefuseBadValues) {
    Query q(*db);
    openItems(q);
    Field& valor = q.FieldByName("VALOR");
    EXPECT_THROW(valor.SetString("1,00"), DatabaseError);  // browse state: not editable
    q.Edit();
    // With a comma present the points are thousands separators, so this is 1234.56. Without a
    // comma a single point is the decimal mark: 7.5 below becomes 7,5.
    valor.SetString("1.234,56");
    EXPECT_EQ(valor.Value().toString(), "1234.56");
    valor.SetDisplayFormat("#,0.00");
    EXPECT_EQ(valor.DisplayText(), "1.234,56");
    EXPECT_EQ(valor.EditText(), "1234,56");
    valor.SetString("7.5");
    EXPECT_EQ(valor.AsString(), "7,5");
    EXPECT_THROW(valor.SetString("abc"), DatabaseError);
    EXPECT_THROW(valor.SetString("1,2,3"), DatabaseError);
    EXPECT_EQ(valor.AsString(), "7,5");  // a refused value leaves the field as it was
    // Empty text means null, not zero and not a refused value.
    valor.SetString("");
    EXPECT_TRUE(valor.IsNull());
    valor.SetFloat(0.1);
    EXPECT_EQ(valor.AsString(), "0,1");
    // The display format is emptied first, so that the currency setting alone decides the text.
    valor.SetDisplayFormat("");
    valor.SetCurrency(true);
    EXPECT_EQ(valor.DisplayText(), "R$ 0,10");
    // Uses all the digits numeric(15,2) can hold, 13 before the point and 2 after it. SetNumeric
    // takes the database's notation, with a point, and so refuses 1,5.
    valor.SetNumeric("1234567890123.45");
    EXPECT_EQ(valor.Value().toString(), "1234567890123.45");
    EXPECT_THROW(valor.SetNumeric("1,5"), DatabaseError);

    Field& data = q.FieldByName("data");
    data.SetString("31/12/2024");
    EXPECT_EQ(data.AsDate(), QDate(2024, 12, 31));
    data.SetValue(QVariant(QDate(2025, 1, 2)));
    EXPECT_EQ(data.AsString(), "02/01/2025");
    EXPECT_THROW(data.SetString("32/13/2024"), DatabaseError);
    data.SetDisplayFormat("mm/yyyy");
    EXPECT_EQ(data.DisplayText(), "01/2025");

    Field& fech = q.FieldByName("fechamento");
    fech.SetString("05/03/2024 14:07");
    EXPECT_EQ(fech.AsDateTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    Field& qtd = q.FieldByName("qtd");
    qtd.SetString("12");
    EXPECT_EQ(qtd.AsInteger(), 12);
    EXPECT_THROW(qtd.SetString("1,5"), DatabaseError);
    // Text with a fraction is refused by an integer field, but a float is rounded. 2.5 becomes 3,
    // where rounding half to even would give 2.
    qtd.SetFloat(2.5);
    EXPECT_EQ(qtd.AsInteger(), 3);
    q.FieldByName("nome") = QVariant(QStringLiteral("Operação"));
    EXPECT_EQ(q.FieldByName("nome").AsString(), QString::fromUtf8("Operação"));
    EXPECT_EQ(q.FieldByName("nome").Size(), 40);

    // Read-only blocks the setter even while the row is being edited, and the value stays at 3.
    qtd.SetReadOnly(true);
    EXPECT_THROW(qtd.SetInteger(4), DatabaseError);
    EXPECT_EQ(qtd.AsInteger(), 3);
    // Cancel undoes every field set since Edit; valor is back at 10.50, which AsString shows
    // without the last zero.
    q.Cancel();
    EXPECT_EQ(valor.AsString(), "10,5");
    EXPECT_EQ(q.State(), DataSetState::Browse);
}

TEST_F(DataSetTest, OldValuesModifiedFlagsAndRequiredFields) {
    Query q(*db);
    openItems(q);
    Field& nome = q.FieldByName("nome");
    Field& foto = q.FieldByName("foto");
    q.Edit();
    // Entering the edit state is not a change yet; only setting a field is.
    EXPECT_FALSE(q.Modified());
    nome.SetString("um alterado");
    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end.
    foto.SetBlob(QByteArray("\x00\x01\xff", 3));
    EXPECT_TRUE(q.Modified());
    EXPECT_TRUE(nome.Modified());
    EXPECT_TRUE(foto.Modified());
    EXPECT_TRUE(foto.IsBlob());
    EXPECT_FALSE(q.FieldByName("valor").Modified());
    EXPECT_EQ(nome.OldValue().toString(), "um");
    EXPECT_EQ(nome.OldAsString(), "um");
    EXPECT_TRUE(foto.OldIsNull());
    EXPECT_EQ(foto.AsBytes(), QByteArray("\x00\x01\xff", 3));
    q.Post();
    // Post clears the field's own flag, while the row remains marked as changed against the
    // database until the updates are applied or cancelled.
    EXPECT_FALSE(foto.Modified());
    EXPECT_EQ(q.RowUpdateStatus(), UpdateStatus::Modified);
    EXPECT_EQ(nome.OldValue().toString(), "um");  // old value: as read from the database
    EXPECT_TRUE(q.UpdatesPending());

    // Required is checked by Post and not by the setters. The refused row stays in the insert
    // state, so the missing value can be filled in and Post called again.
    nome.SetRequired(true);
    q.Append();
    EXPECT_EQ(q.RowUpdateStatus(), UpdateStatus::Inserted);
    EXPECT_TRUE(nome.OldIsNull());
    q.FieldByName("id").SetInteger(4);
    EXPECT_THROW(q.Post(), DatabaseError);
    EXPECT_EQ(q.State(), DataSetState::Insert);
    nome.SetString("quatro");
    q.Post();
    EXPECT_EQ(q.RecordCount(), 4);
    // Drops both cached changes at once: the inserted row disappears and row 1 gets its name and
    // its null picture back.
    q.CancelUpdates();
    EXPECT_EQ(q.RecordCount(), 3);
    EXPECT_FALSE(q.UpdatesPending());
    q.First();
    EXPECT_EQ(nome.AsString(), "um");
    EXPECT_TRUE(foto.IsNull());
    // A cancelled delete brings the row back where it was.
    q.Next();
    q.Delete();
    // After a delete the following row becomes the current one.
    EXPECT_EQ(nome.AsString(), "tres");
    q.CancelUpdates();
    QStringList names;
    for (q.First(); !q.Eof(); q.Next()) names << nome.AsString();
    EXPECT_EQ(names, QStringList({"um", "dois", "tres"}));
}

TEST_F(DataSetTest, CalculatedFieldsFollowTheRowAndAreNeverWritten) {
    Query q(*db);
    // Added before the query opens. TOTAL is no column of item, so the applied update below would
    // fail if the field were written.
    Field& total = q.AddCalculatedField("TOTAL", DataType::Numeric);
    q.OnCalcFields = [](Query& d) {
        // A null valor counts as 0 in AsFloat, which makes the total of item 3 come out as 0 * 3 =
        // 0.
        d.FieldByName("TOTAL").SetFloat(d.FieldByName("valor").AsFloat() * double(d.FieldByName("qtd").AsInteger()));
    };
    q.SetKeyFields("ID");
    openItems(q);
    EXPECT_TRUE(total.Calculated());
    EXPECT_EQ(total.AsString(), "10,5");
    q.Next();
    EXPECT_EQ(total.AsString(), "40");
    q.Edit();
    q.FieldByName("qtd").SetInteger(3);
    // The total follows at once, before Post: 20 * 3 = 60.
    EXPECT_EQ(total.AsString(), "60");
    // VisitRow lends a row for reading only. A write inside it is refused even though the query is
    // in the edit state.
    EXPECT_THROW(q.VisitRow(0, [&] { q.FieldByName("qtd").SetInteger(9); }), DatabaseError);
    q.Post();
    q.ApplyUpdates();
    EXPECT_EQ(look("select qtd from item where id = 2"), "3");
    QStringList seen;
    for (int i = 0; i < q.RecordCount(); ++i) q.VisitRow(i, [&] { seen << total.AsString(); });
    EXPECT_EQ(seen, QStringList({"10,5", "60", "0"}));
    // RecNo counts from zero. Visiting all three rows has left the second one current.
    EXPECT_EQ(q.RecNo(), 1);
}

// ---- events ----

struct EventCase {
    const char* name;
    std::function<void(Query&)> act;
    std::vector<std::string> expected;
};

// The parameter is an index into eventCases(), which builds its list anew on each call.
class EventOrderTest : public DataSetTest, public ::testing::WithParamInterface<int> {};

std::vector<EventCase> eventCases() {
    return {
        {"insert-post",
         [](Query& q) {
             // The new row becomes the current one, so an insert also fires the scroll events,
             // around OnNewRecord and AfterInsert.
             q.Insert();
             q.FieldByName("id").SetInteger(9);
             q.FieldByName("nome").SetString("nove");
             q.Post();
         },
         {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll", "BeforePost", "AfterPost"}},
        {"edit-post",
         [](Query& q) {
             q.Edit();
             q.FieldByName("nome").SetString("outro");
             q.Post();
         },
         {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost"}},
        {"edit-cancel",
         [](Query& q) {
             q.Edit();
             q.FieldByName("nome").SetString("outro");
             q.Cancel();
         },
         {"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel"}},
        {"insert-cancel",
         [](Query& q) {
             q.Append();
             q.Cancel();
         },
         {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll", "BeforeCancel", "AfterCancel"}},
        {"delete", [](Query& q) { q.Delete(); }, {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}},
        {"edit-then-move",
         [](Query& q) {
             // Moving away posts the pending edit first, and only then do the scroll events fire.
             q.Edit();
             q.FieldByName("nome").SetString("outro");
             q.Next();
         },
         {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"}},
        {"apply", [](Query& q) {
             // ApplyUpdates posts the open edit itself, with the same events as an explicit Post
             // and no scroll.
             q.Edit();
             q.FieldByName("nome").SetString("outro");
             q.ApplyUpdates();
         },
         {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost"}},
    };
}

TEST_P(EventOrderTest, FiresInTheOrderTheWindowsExpect) {
    // A copy, because the list is a temporary; a reference to one of its elements would dangle
    // after this line.
    const EventCase c = eventCases()[size_t(GetParam())];
    Query q(*db);
    q.SetKeyFields("ID");
    std::vector<std::string> got;
    // Makes a handler that appends its name to got. It refers to got, so the list has to live as
    // long as the handlers are called.
    auto rec = [&got](const char* n) { return [&got, n](Query&) { got.push_back(n); }; };
    q.BeforeOpen = rec("BeforeOpen");
    q.AfterOpen = rec("AfterOpen");
    openItems(q);
    EXPECT_EQ(got, (std::vector<std::string>{"BeforeOpen", "AfterOpen"})) << c.name;
    // The other handlers are attached only after the open, and the list is emptied, so what
    // follows is recorded from the action alone. The two open events stay attached and would show
    // up if an action opened the query again.
    got.clear();
    q.OnNewRecord = rec("OnNewRecord");
    q.BeforeInsert = rec("BeforeInsert");
    q.AfterInsert = rec("AfterInsert");
    q.BeforeEdit = rec("BeforeEdit");
    q.AfterEdit = rec("AfterEdit");
    q.BeforePost = rec("BeforePost");
    q.AfterPost = rec("AfterPost");
    q.BeforeCancel = rec("BeforeCancel");
    q.AfterCancel = rec("AfterCancel");
    q.BeforeDelete = rec("BeforeDelete");
    q.AfterDelete = rec("AfterDelete");
    q.BeforeScroll = rec("BeforeScroll");
    q.AfterScroll = rec("AfterScroll");
    c.act(q);
    EXPECT_EQ(got, c.expected) << c.name;
}

// The range is taken from the list's size, so a case added to eventCases() is run without a change
// here.
INSTANTIATE_TEST_SUITE_P(Cases, EventOrderTest, ::testing::Range(0, int(eventCases().size())),
                         [](const ::testing::TestParamInfo<int>& i) {
                             std::string n = eventCases()[size_t(i.param)].name;
                             // Test names may hold only letters, digits and underscores, so the
                             // hyphens of the case names are replaced.
                             for (char& ch : n) if (ch == '-') ch = '_';
                             return n;
                         });

TEST_F(DataSetTest, AnAbortInABeforeEventLeavesTheStateAsItWas) {
    Query q(*db);
    openItems(q);
    q.BeforeInsert = [](Query&) { throw SilentAbort(); };
    EXPECT_THROW(q.Append(), SilentAbort);
    EXPECT_EQ(q.RecordCount(), 3);
    EXPECT_EQ(q.State(), DataSetState::Browse);
    q.BeforeInsert = nullptr;
    // Fails later than BeforeInsert does: the new row already exists and has an id. It must be
    // taken out again, with row 1 current as before.
    q.OnNewRecord = [](Query& d) {
        d.FieldByName("id").SetInteger(5);
        throw DatabaseError("sequência");
    };
    EXPECT_THROW(q.Insert(), DatabaseError);
    EXPECT_EQ(q.RecordCount(), 3);
    EXPECT_EQ(q.FieldByName("id").AsInteger(), 1);
    q.OnNewRecord = nullptr;

    q.BeforePost = [](Query&) { throw SilentAbort(); };
    q.Edit();
    q.FieldByName("nome").SetString("x");
    EXPECT_THROW(q.Post(), SilentAbort);
    // The row stays in edit with what was typed, and nothing has entered the cache.
    EXPECT_EQ(q.State(), DataSetState::Edit);
    EXPECT_EQ(q.FieldByName("nome").AsString(), "x");
    EXPECT_FALSE(q.UpdatesPending());
    q.BeforePost = nullptr;
    q.Cancel();

    q.BeforeDelete = [](Query&) { throw SilentAbort(); };
    EXPECT_THROW(q.Delete(), SilentAbort);
    EXPECT_EQ(q.RecordCount(), 3);
    q.BeforeDelete = nullptr;
    q.BeforeEdit = [](Query&) { throw SilentAbort(); };
    EXPECT_THROW(q.Edit(), SilentAbort);
    EXPECT_EQ(q.State(), DataSetState::Browse);
    q.BeforeEdit = nullptr;
    q.BeforeScroll = [](Query&) { throw SilentAbort(); };
    // The abort stops the move itself, so the first row, number 0, is still the current one.
    EXPECT_THROW(q.Next(), SilentAbort);
    EXPECT_EQ(q.RecNo(), 0);
}

// ---- writing: explicit statements and built ones ----

class RoundTripTest : public DataSetTest, public ::testing::WithParamInterface<bool> {
protected:
    // explicit: the update object of the window; built: from the key field.
    void configure(Query& q, UpdateSQL& u) {
        if (GetParam()) {
            // :ID is the key as edited and :OLD_ID the key as read. The where clause needs the old
            // one, or a row whose key was changed would not be found.
            u.SetModifySQL("update item set id = :ID, nome = :NOME, valor = :VALOR, data = :DATA, qtd = :QTD, "
                           "foto = :FOTO where id = :OLD_ID");
            u.SetInsertSQL("insert into item (id, nome, valor, data, qtd, foto) values (:ID, :NOME, :VALOR, :DATA, :QTD, :FOTO)");
            u.SetDeleteSQL("delete from item where id = :OLD_ID");
            q.SetUpdateObject(&u);
        } else {
            q.SetKeyFields("ID");
        }
    }
};

TEST_P(RoundTripTest, InsertEditAndDeleteReachTheTable) {
    Query q(*db);
    UpdateSQL u;
    configure(q, u);
    openItems(q);

    q.Append();
    q.FieldByName("id").SetInteger(4);
    q.FieldByName("nome").SetString("quatro");
    q.FieldByName("valor").SetString("1.234,56");
    q.FieldByName("data").SetDate(QDate(2024, 12, 31));
    // Zero is allowed by the check constraint and has to arrive as 0, distinct from null.
    q.FieldByName("qtd").SetInteger(0);
    q.FieldByName("foto").SetBlob(QByteArray("\x00\x7f\x80", 3));
    q.Post();
    EXPECT_EQ(look("select count(*) from item"), "3");  // cached until applied
    q.ApplyUpdates();
    EXPECT_FALSE(q.UpdatesPending());
    // Called outside a transaction, ApplyUpdates leaves none open behind it.
    EXPECT_FALSE(db->InTransaction());
    ASSERT_EQ(q.LastApplyResults().size(), 1u);
    EXPECT_EQ(q.LastApplyResults()[0].Kind, UpdateKind::Insert);
    EXPECT_EQ(q.LastApplyResults()[0].RowsTouched, 1);
    // Generated is true for statements built from the key field and false for those of the update
    // object.
    EXPECT_EQ(q.LastApplyResults()[0].Generated, !GetParam());
    EXPECT_EQ(look("select nome || ' ' || valor || ' ' || data || ' ' || qtd || ' ' || encode(foto, 'hex') from item where id = 4"),
              "quatro 1234.56 2024-12-31 0 007f80");

    q.First();
    q.Edit();
    q.FieldByName("id").SetInteger(100);  // the key itself changes: the old key finds the row
    q.FieldByName("valor").Clear();
    q.Post();
    q.Next();
    q.Edit();
    q.FieldByName("nome").SetString("dois!");
    q.Post();
    q.ApplyUpdates();
    // Two changed rows, two results. The earlier insert is no longer in the list, which covers the
    // latest apply only.
    ASSERT_EQ(q.LastApplyResults().size(), 2u);
    EXPECT_EQ(look("select count(*) from item where id = 1"), "0");
    EXPECT_EQ(look("select coalesce(valor::text, '<null>') || ' ' || nome from item where id = 100"), "<null> um");
    EXPECT_EQ(look("select nome from item where id = 2"), "dois!");
    EXPECT_EQ(q.FieldByName("nome").OldValue().toString(), "dois!");  // committed: old is new now

    q.Locate("id", 3);
    q.Delete();
    // The row leaves the list at once, four rows less one, but stays in the table until the apply.
    EXPECT_EQ(q.RecordCount(), 3);
    EXPECT_EQ(look("select count(*) from item where id = 3"), "1");
    q.ApplyUpdates();
    EXPECT_EQ(look("select count(*) from item where id = 3"), "0");
    EXPECT_EQ(q.LastApplyResults()[0].Kind, UpdateKind::Delete);
}

TEST_P(RoundTripTest, AFailedApplyRollsBackAndKeepsEveryChange) {
    Query q(*db);
    UpdateSQL u;
    configure(q, u);
    openItems(q);
    q.Edit();
    q.FieldByName("nome").SetString("primeiro");
    q.Post();
    q.Append();
    q.FieldByName("id").SetInteger(5);
    q.FieldByName("nome").SetString("cinco");
    q.FieldByName("qtd").SetInteger(-1);  // the check constraint refuses it
    try {
        // The new row has not been posted yet; ApplyUpdates posts it and then writes both changes
        // in one transaction.
        q.ApplyUpdates();
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        // The SQLSTATE PostgreSQL gives for a violated check constraint; it must reach the caller
        // through the exception.
        EXPECT_EQ(e.SqlState(), "23514") << e.Message().toStdString();
    }
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(look("select nome from item where id = 1"), "um");  // the first change was rolled back too
    EXPECT_EQ(look("select count(*) from item where id = 5"), "0");
    // The row is being inserted again, with what was typed; the other change is still cached.
    EXPECT_EQ(q.State(), DataSetState::Insert);
    EXPECT_EQ(q.FieldByName("nome").AsString(), "cinco");
    EXPECT_TRUE(q.UpdatesPending());

    q.FieldByName("qtd").SetInteger(1);  // mended
    q.ApplyUpdates();
    EXPECT_EQ(q.State(), DataSetState::Browse);
    EXPECT_FALSE(q.UpdatesPending());
    EXPECT_EQ(look("select nome from item where id = 1"), "primeiro");
    EXPECT_EQ(look("select qtd from item where id = 5"), "1");
}

TEST_P(RoundTripTest, InsideTheCallersTransactionAFailureUndoesOnlyItsOwnWrites) {
    Query q(*db);
    UpdateSQL u;
    configure(q, u);
    openItems(q);
    // The save protocol of the record windows: start, post, apply, commit, then clear the cache.
    db->StartTransaction();
    db->ExecSQL("update item set qtd = 30 where id = 3");  // the caller's own work in the transaction
    q.Edit();
    // Breaks the check constraint. After such an error PostgreSQL refuses further statements in
    // the transaction unless it goes back to a savepoint, so the second apply can succeed only if
    // the first one's failure was undone on its own.
    q.FieldByName("qtd").SetInteger(-5);
    q.Post();
    EXPECT_THROW(q.ApplyUpdates(), DatabaseError);
    EXPECT_TRUE(db->InTransaction());  // the caller's transaction is alive and still its own
    EXPECT_EQ(q.State(), DataSetState::Browse);
    EXPECT_TRUE(q.UpdatesPending());
    q.Edit();
    q.FieldByName("qtd").SetInteger(5);
    q.Post();
    q.ApplyUpdates();
    EXPECT_FALSE(q.UpdatesPending());  // written in the caller's transaction: not written again there
    EXPECT_EQ(look("select qtd from item where id = 1"), "1");  // not committed yet
    db->Commit();
    // Called after the commit, when the written values are final; the cache held nothing pending
    // even before it.
    q.CommitUpdates();
    EXPECT_FALSE(q.UpdatesPending());
    EXPECT_EQ(look("select qtd from item where id = 1"), "5");
    // The caller's own update survived the failed apply in the same transaction.
    EXPECT_EQ(look("select qtd from item where id = 3"), "30");
}

TEST_P(RoundTripTest, ARowChangedOrGoneMeanwhileIsNotSavedSilently) {
    Query q(*db);
    UpdateSQL u;
    configure(q, u);
    openItems(q);
    // Runs outside the query's connection, after the list was read, so the cached row no longer
    // exists in the table.
    tdb->exec("delete from item where id = 1");
    q.Edit();
    q.FieldByName("nome").SetString("fantasma");
    q.Post();
    try {
        // An update that finds no row is no error for the server. It has to be noticed from the
        // number of rows touched.
        q.ApplyUpdates();
        FAIL() << "a vanished row was reported as saved";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.Message().contains("outro usuário")) << e.Message().toStdString();
    }
    EXPECT_TRUE(q.UpdatesPending());
    // With Abort the caller gets a SilentAbort in place of the database error; the transaction is
    // closed and the change kept all the same.
    q.OnUpdateError = [](Query&, const DatabaseError&, UpdateKind, UpdateAction& a) { a = UpdateAction::Abort; };
    EXPECT_THROW(q.ApplyUpdates(), SilentAbort);
    EXPECT_FALSE(db->InTransaction());
    EXPECT_TRUE(q.UpdatesPending());
    // A window may decide to drop that row's change and save the rest.
    q.Next();
    q.Edit();
    q.FieldByName("nome").SetString("dois!");
    q.Post();
    std::vector<UpdateKind> failed;
    q.OnUpdateError = [&](Query& d, const DatabaseError&, UpdateKind k, UpdateAction& a) {
        failed.push_back(k);
        // The handler sees the row that failed, although the cursor was left on item 2 before the
        // apply.
        EXPECT_EQ(d.FieldByName("nome").AsString(), "fantasma");
        a = UpdateAction::Skip;
    };
    q.ApplyUpdates();
    EXPECT_EQ(failed, std::vector<UpdateKind>{UpdateKind::Modify});
    ASSERT_EQ(q.LastApplyResults().size(), 2u);
    // Results follow the order of the rows: the vanished row was skipped, item 2 was written.
    EXPECT_TRUE(q.LastApplyResults()[0].Skipped);
    EXPECT_EQ(q.LastApplyResults()[1].RowsTouched, 1);
    EXPECT_EQ(look("select nome from item where id = 2"), "dois!");
    EXPECT_TRUE(q.UpdatesPending());  // the skipped change stays cached
}

INSTANTIATE_TEST_SUITE_P(Statements, RoundTripTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Explicit" : "Built"; });

TEST_F(DataSetTest, ABuiltUpdateWritesOnlyTheChangedColumns) {
    Query q(*db);
    q.SetKeyFields("ID");
    openItems(q);
    // Closed from another workstation after the list was read.
    tdb->exec("update item set fechamento = '2024-02-01 10:00:00', valor = 99 where id = 1");
    q.Edit();
    q.FieldByName("nome").SetString("um!");
    q.FieldByName("valor").SetString("10,50");  // typed again as it was: not a change
    q.FieldByName("qtd").SetInteger(1);
    q.Post();
    q.ApplyUpdates();
    // 99.00 is the other workstation's value: typing 10,50 over 10.50 did not count as a change,
    // so valor was not sent.
    EXPECT_EQ(look("select nome || ' ' || valor || ' ' || fechamento from item where id = 1"),
              "um! 99.00 2024-02-01 10:00:00");
    // Nothing changed at all: nothing is written, nothing is pending.
    q.Edit();
    q.FieldByName("qtd").SetInteger(1);
    q.Post();
    EXPECT_FALSE(q.UpdatesPending());
}

TEST_F(DataSetTest, BuiltStatementsLeaveJoinedAndComputedColumnsAlone) {
    Query q(*db);
    q.SetSQL("select i.id, i.nome, m.id as mestre, upper(i.nome) as grande from item i "
             "left join mestre m on m.id = i.id order by i.id");
    q.SetCachedUpdates(true);
    q.SetKeyFields("ID");
    q.Open();
    q.Edit();
    q.FieldByName("nome").SetString("um!");
    // Comes from the joined table, and grande is an expression. Both accept a value in memory, but
    // only nome can be written to item.
    q.FieldByName("mestre").SetInteger(77);
    q.FieldByName("grande").SetString("X");
    q.Post();
    q.ApplyUpdates();
    EXPECT_EQ(look("select nome from item where id = 1"), "um!");
    EXPECT_EQ(look("select count(*) from mestre where id = 77"), "0");

    Query noKey(*db);
    // Opened with neither a key field nor an update object, so no statement can be built. The
    // apply throws and the change remains cached.
    openItems(noKey);
    noKey.Edit();
    noKey.FieldByName("nome").SetString("z");
    noKey.Post();
    EXPECT_THROW(noKey.ApplyUpdates(), DatabaseError);
    EXPECT_TRUE(noKey.UpdatesPending());
}

TEST_F(DataSetTest, StatementsOfCommentsKeepAListInMemory) {
    Query q(*db);
    // Statements holding nothing but a comment make the query updatable without sending anything
    // to the table.
    UpdateSQL u("/* inserido para permitir alterar */", "/* inserido para permitir inserir */",
                "/* inserido para permitir excluir */");
    q.SetUpdateObject(&u);
    // The condition is false for every row, so the query supplies only the columns of an empty
    // list.
    q.SetSQL("select rpad(' ', 2) as conector, rpad(' ', 30) as campo from item where 1 = 0");
    q.SetCachedUpdates(true);
    q.Open();
    EXPECT_TRUE(q.IsEmpty());
    for (const char* c : {"A", "B"}) {
        q.Append();
        q.FieldByName("campo").SetString(c);
        q.Post();
    }
    q.ApplyUpdates();
    EXPECT_EQ(q.RecordCount(), 2);
    // -1 marks a change for which no row count exists, as opposed to 0 for a statement that found
    // no row.
    EXPECT_EQ(q.LastApplyResults()[0].RowsTouched, -1);
    q.First();
    EXPECT_EQ(q.FieldByName("campo").AsString(), "A");
}

TEST_F(DataSetTest, WithoutCachedUpdatesPostWritesAtOnce) {
    Query q(*db);
    q.SetSQL("select id, nome, qtd from item order by id");
    q.SetKeyFields("id");
    q.Open();
    q.Edit();
    q.FieldByName("qtd").SetInteger(-1);
    // Post writes directly here, so the server's refusal surfaces at once and the row stays in
    // edit, ready to be corrected.
    EXPECT_THROW(q.Post(), DatabaseError);
    EXPECT_EQ(q.State(), DataSetState::Edit);
    q.FieldByName("qtd").SetInteger(7);
    q.Post();
    EXPECT_EQ(look("select qtd from item where id = 1"), "7");
    q.Delete();
    EXPECT_EQ(look("select count(*) from item where id = 1"), "0");
    EXPECT_FALSE(q.UpdatesPending());
}

TEST_F(DataSetTest, RefreshKeepsTheRowAndRefusesToDropCachedChanges) {
    Query q(*db);
    q.SetKeyFields("ID");
    openItems(q);
    q.MoveTo(1);
    // The new row sorts before the others and pushes item 2 from position 1 to position 2. Refresh
    // must find it again by its key, not by its position.
    tdb->exec("insert into item values (0, 'zero', null, null, null, null, 0)");
    q.Refresh();
    EXPECT_EQ(q.RecordCount(), 4);
    EXPECT_EQ(q.FieldByName("id").AsInteger(), 2);
    q.Edit();
    q.FieldByName("nome").SetString("x");
    q.Post();
    EXPECT_THROW(q.Refresh(), DatabaseError);
    EXPECT_TRUE(q.UpdatesPending());
}

// ---- data sources ----

class RecordingLink : public DataLink {
public:
    // Notifications in the order received, one word each, so that a test can compare a whole
    // sequence.
    std::vector<std::string> log;
    // Plays the part of a control that hands over its typed text when the link is asked for it.
    std::function<void()> onUpdate;

protected:
    void ActiveChanged() override { log.push_back(Active() ? "active" : "inactive"); }
    void StateChanged() override { log.push_back(Editing() ? "editing" : "browsing"); }
    void DataSetChanged() override { log.push_back("dataset"); }
    void DataSetScrolled() override { log.push_back("scrolled"); }
    // A null field is logged as a dash; a given one by its name.
    void RecordChanged(Field* f) override { log.push_back("field " + (f ? f->FieldName().toStdString() : "-")); }
    void UpdateData() override {
        log.push_back("update");
        if (onUpdate) onUpdate();
    }
};

TEST_F(DataSetTest, DataSourceTellsItsLinks) {
    Query q(*db);
    DataSource ds(&q);
    RecordingLink link;
    link.SetSource(&ds);
    int stateChanges = 0, dataChanges = 0;
    ds.OnStateChange = [&](DataSource&) { ++stateChanges; };
    ds.OnDataChange = [&](DataSource&, Field*) { ++dataChanges; };
    EXPECT_EQ(link.State(), DataSetState::Inactive);
    link.log.clear();
    openItems(q);
    EXPECT_EQ(link.log, (std::vector<std::string>{"active"}));
    link.log.clear();
    q.Next();
    // The link may start editing by itself because the source's AutoEdit is on; further down it is
    // switched off and the same call returns false.
    EXPECT_TRUE(link.Edit());  // AutoEdit
    q.FieldByName("nome").SetString("x");
    // A control writes what was typed when the row is posted.
    link.onUpdate = [&] { q.FieldByName("qtd").SetInteger(8); };
    // The links are asked for their data before the row is stored, so the qtd written in onUpdate
    // becomes part of the same Post.
    q.Post();
    EXPECT_EQ(q.FieldByName("qtd").AsInteger(), 8);
    EXPECT_EQ(link.log, (std::vector<std::string>{"scrolled", "editing", "field nome", "update", "field qtd", "browsing",
                                                  "dataset"}));
    // Lower bounds only; the exact sequence is checked through the link's log.
    EXPECT_GE(stateChanges, 3);
    EXPECT_GE(dataChanges, 4);

    link.onUpdate = nullptr;
    link.log.clear();
    ds.SetEnabled(false);
    // A disabled source looks closed to its links, though the query is still open and can still
    // move.
    EXPECT_EQ(link.State(), DataSetState::Inactive);
    link.log.clear();
    q.Next();
    EXPECT_TRUE(link.log.empty());
    ds.SetEnabled(true);
    ds.SetAutoEdit(false);
    EXPECT_FALSE(link.Edit());
    link.log.clear();
    q.DisableControls();
    q.First();
    q.Next();
    EXPECT_TRUE(link.log.empty());
    q.EnableControls();
    // The two moves made while the controls were disabled are not replayed; the link is told once
    // to take a fresh look.
    EXPECT_EQ(link.log, (std::vector<std::string>{"active", "dataset"}));
    link.log.clear();
    q.Close();
    EXPECT_EQ(link.log, (std::vector<std::string>{"inactive"}));
}

TEST_F(DataSetTest, LinksOutliveOrPredeceaseTheirDataset) {
    RecordingLink link;
    {
        Query q(*db);
        DataSource ds(&q);
        link.SetSource(&ds);
        openItems(q);
        {
            RecordingLink shortLived;
            // This link is destroyed before the source. The Next below notifies the remaining
            // links and must not reach it.
            shortLived.SetSource(&ds);
        }
        q.Next();
    }
    // ds and q are gone at this point. The surviving link was detached by the source's destruction
    // and holds no pointer to it.
    EXPECT_EQ(link.Source(), nullptr);
    EXPECT_EQ(link.State(), DataSetState::Inactive);
}

// ---- master-detail ----

TEST_F(DataSetTest, TheDetailFollowsTheMastersRow) {
    Query master(*db);
    master.SetSQL("select id from mestre order by id");
    DataSource ds(&master);
    Query detail(*db);
    // :ID is not bound here, so it takes its value from the field of that name in the master's
    // current row.
    detail.SetSQL("select id from detalhe where mestre_id = :ID order by id");
    detail.SetMasterSource(&ds);
    detail.SetCachedUpdates(true);
    detail.SetKeyFields("id");
    int opens = 0;
    // Counts real reads of the detail, to tell a new query from a move that needs none.
    detail.AfterOpen = [&](Query&) { ++opens; };
    auto ids = [&] {
        QStringList l;
        for (detail.First(); !detail.Eof(); detail.Next()) l << detail.FieldByName("id").AsString();
        return l.join(',');
    };
    master.Open();
    detail.Open();
    EXPECT_EQ(ids(), "10,11");
    master.Next();
    EXPECT_EQ(ids(), "20");
    EXPECT_EQ(detail.ParamByName("id").Value().toLongLong(), 2);
    master.Next();
    EXPECT_EQ(ids(), "");
    // One read for the open and one for each of the two moves, the last of which found no details.
    EXPECT_EQ(opens, 3);
    master.Last();  // already there: the same parameters, no new read
    EXPECT_EQ(opens, 3);
    master.First();
    EXPECT_EQ(ids(), "10,11");

    // A detail holding unsaved changes keeps the master where it is.
    detail.Delete();
    EXPECT_THROW(master.Next(), DatabaseError);
    EXPECT_EQ(master.FieldByName("id").AsInteger(), 1);
    EXPECT_EQ(detail.RecordCount(), 1);
    // With the cache written, the master is free to move again.
    detail.ApplyUpdates();
    master.Next();
    EXPECT_EQ(ids(), "20");
    EXPECT_EQ(look("select count(*) from detalhe where mestre_id = 1"), "1");
    // ds belongs to master itself, and a query cannot be its own master.
    EXPECT_THROW(master.SetMasterSource(&ds), DatabaseError);
}

TEST_F(DataSetTest, AParameterTheCallerBoundIsNotTakenFromTheMaster) {
    Query master(*db);
    master.SetSQL("select id from mestre order by id");
    DataSource ds(&master);
    Query detail(*db);
    detail.SetSQL("select count(*) as n from detalhe where mestre_id = :ID");
    detail.SetMasterSource(&ds);
    // Bound before the open. Value 2 matches one detail, whereas the master's first row, 1, would
    // give two.
    detail.ParamByName("ID").SetInteger(2);
    master.Open();
    detail.Open();
    EXPECT_EQ(detail.FieldByName("n").AsInteger(), 1);
    master.Next();
    master.Next();
    // The master is on 3, which has no details; the count is still that of the caller's 2.
    EXPECT_EQ(detail.FieldByName("n").AsInteger(), 1);
    detail.ParamByName("ID").Clear();
    detail.Close();
    detail.Open();  // NULL is the caller's value too
    // A comparison with NULL holds for no row, and count(*) still returns one row, holding 0.
    EXPECT_EQ(detail.FieldByName("n").AsInteger(), 0);
}

}  // namespace
