// The transaction scope, and cached updates written inside a caller's transaction.
#include "sql/Database.h"
#include "sql/Query.h"
#include "sql/Transaction.h"

#include "LinkTest.h"

#include <gtest/gtest.h>

using namespace sql;

namespace {

// SetUp rebuilds the tables, so a test starts with header 1 and its item 10. Checks come in pairs:
// look() opens a connection of its own and sees what was committed, here() reads through db and
// also sees what its open transaction has written so far.
class TransactionTest : public testsupport::LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        // tx_item goes first because it references tx_cab; dropped the other way round, the
        // foreign key would stop the drop. The raised message level silences the notices for
        // tables that do not exist yet.
        db->ExecSQL(
            "set client_min_messages to warning; drop table if exists tx_item; drop table if exists tx_cab;"
            "create table tx_cab (id integer primary key, nome varchar(40) not null);"
            "create table tx_item (id integer primary key, cab integer not null references tx_cab,"
            "  qtd integer check (qtd >= 0));"
            "insert into tx_cab values (1, 'um'); insert into tx_item values (10, 1, 1);");
    }
    // One value as another workstation sees it.
    static QString look(const std::string& sql) {
        // A fresh connection per call stays outside db's transaction, so uncommitted rows cannot
        // show up here.
        PGconn* c = tdb->connect();
        PGresult* r = PQexec(c, sql.c_str());
        QString out = PQresultStatus(r) != PGRES_TUPLES_OK ? QStringLiteral("<error>")
                      : PQntuples(r) == 0                 ? QStringLiteral("<none>")
                                                          : QString::fromUtf8(PQgetvalue(r, 0, 0));
        PQclear(r);
        PQfinish(c);
        return out;
    }
    // A value read on the link itself (inside its transaction).
    QString here(const QString& sql) {
        // A failed statement has already aborted the transaction when this runs, so a value coming
        // back also shows that the transaction is still usable.
        Query q(*db);
        q.SetSQL(sql);
        q.Open();
        return q.Eof() ? QStringLiteral("<none>") : q.Fields(0).AsString();
    }
    // Id 1 is taken by the fixture's row, so insertCab(1, ...) is how the tests provoke a
    // duplicate key error in the server.
    void insertCab(int id, const char* nome) { db->ExecSQL(QStringLiteral("insert into tx_cab values (%1, '%2')").arg(id).arg(nome)); }
};

}  // namespace

TEST_F(TransactionTest, OwnsOrJoinsAndUndoesWhatItDidWhenLeftWithoutCommit) {
    enum class Fim { Commit, Exception, EarlyReturn };
    struct Caso {
        bool outer;
        Fim fim;
        const char* depois;  // tx_cab 2 once the caller (if any) committed
    };
    // With a caller's transaction the expectation is about row 2 alone; rows 3 and 4, written by
    // the caller before and after the scope, are checked separately.
    const Caso casos[] = {
        {false, Fim::Commit, "dois"},    {false, Fim::Exception, "<none>"}, {false, Fim::EarlyReturn, "<none>"},
        {true, Fim::Commit, "dois"},     {true, Fim::Exception, "<none>"},  {true, Fim::EarlyReturn, "<none>"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "outer " << c.outer << " end " << int(c.fim));
        // Clears what the previous case committed. Row 1 has to stay because item 10 references
        // it.
        db->ExecSQL("delete from tx_cab where id <> 1");
        if (c.outer) {
            db->StartTransaction();
            insertCab(3, "do chamador");
        }
        try {
            // The scope lives in the try block, so it has ended before the checks below: by
            // unwinding when the exception is thrown, or by reaching the closing brace without
            // Commit, which stands for an early return.
            Transaction tx(*db);
            EXPECT_EQ(tx.Owns(), !c.outer);
            // Joining adds a level to the caller's: depth 2 inside a caller's transaction, 1 when
            // the scope opened its own.
            EXPECT_EQ(tx.Depth(), c.outer ? 2 : 1);
            insertCab(2, "dois");
            if (c.fim == Fim::Exception) throw std::runtime_error("falha");
            if (c.fim == Fim::Commit) tx.Commit();
        } catch (const std::runtime_error&) {
        }
        // Committing or abandoning a joined scope must leave the caller's transaction open, while
        // an owned one is over in both cases.
        EXPECT_EQ(db->InTransaction(), c.outer);
        if (c.outer) {
            // The caller's transaction is whole and usable.
            EXPECT_EQ(look("select nome from tx_cab where id = 2"), "<none>");
            EXPECT_EQ(here("select nome from tx_cab where id = 3"), "do chamador");
            // PostgreSQL refuses further statements in an aborted transaction, so this insert
            // proves that the caller can go on after the scope was undone.
            insertCab(4, "depois");
            db->Commit();
            EXPECT_EQ(look("select nome from tx_cab where id = 4"), "depois");
        }
        EXPECT_EQ(look("select nome from tx_cab where id = 2"), c.depois);
    }
}

TEST_F(TransactionTest, AnErrorInsideAJoinedScopeLeavesTheCallersTransactionAlive) {
    db->StartTransaction();
    insertCab(2, "dois");
    {
        Transaction tx(*db);
        // The duplicate key puts the server's transaction in the aborted state, and going back to
        // the scope's savepoint is what clears it.
        EXPECT_THROW(insertCab(1, "repetido"), DatabaseError);
        EXPECT_THROW(tx.Commit(), DatabaseError);  // the savepoint cannot be released: rolled back
        // The failed Commit has already finished the scope, so the caller's transaction is usable
        // from here on, even before the block closes.
        EXPECT_FALSE(tx.Active());
    }
    // Works because of the rollback to the savepoint. Row 2 was written before that savepoint and
    // is kept as well.
    insertCab(3, "tres");
    db->Commit();
    // Rows 1, 2 and 3; the repeated insert left nothing.
    EXPECT_EQ(look("select count(*) from tx_cab"), "3");
}

// PostgreSQL answers COMMIT in an aborted transaction with a rollback and reports no error. Commit
// has to notice this itself, or the caller would believe that row 2 was saved.
TEST_F(TransactionTest, ACommitTheServerTurnsIntoARollbackIsAnError) {
    db->StartTransaction();
    insertCab(2, "dois");
    EXPECT_THROW(insertCab(1, "repetido"), DatabaseError);
    try {
        db->Commit();
        FAIL() << "a rolled back transaction was reported as committed";
    } catch (const DatabaseError& e) {
        // 25P02 is the state PostgreSQL gives to statements in a failed transaction, not the
        // duplicate key's own code.
        EXPECT_EQ(e.SqlState(), "25P02");
    }
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(look("select count(*) from tx_cab"), "1");
}

TEST_F(TransactionTest, IsolationLevelIsAskedWhenOwningAndCheckedWhenJoining) {
    struct Caso {
        IsolationLevel outer;  // Default: no caller's transaction
        IsolationLevel asked;
        bool refused;
        const char* running;
    };
    // Joining takes an exact match or Default, which accepts whatever is running. A stricter level
    // is no substitute: RepeatableRead asked inside Serializable is refused too.
    const Caso casos[] = {
        {IsolationLevel::Default, IsolationLevel::RepeatableRead, false, "repeatable read"},
        {IsolationLevel::Default, IsolationLevel::Serializable, false, "serializable"},
        {IsolationLevel::Default, IsolationLevel::Default, false, "read committed"},
        {IsolationLevel::RepeatableRead, IsolationLevel::RepeatableRead, false, "repeatable read"},
        {IsolationLevel::RepeatableRead, IsolationLevel::Default, false, "repeatable read"},
        {IsolationLevel::ReadCommitted, IsolationLevel::RepeatableRead, true, "read committed"},
        {IsolationLevel::Serializable, IsolationLevel::RepeatableRead, true, "serializable"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "outer " << int(c.outer) << " asked " << int(c.asked));
        if (c.outer != IsolationLevel::Default) db->StartTransaction(c.outer);
        if (c.refused) {
            // The refusal comes from the constructor, so no scope object exists whose end could
            // touch the caller's transaction.
            EXPECT_THROW(Transaction(*db, c.asked), DatabaseError);
            EXPECT_EQ(db->TransactionDepth(), 1);  // nothing opened, the caller's untouched
            EXPECT_EQ(here("select current_setting('transaction_isolation')"), c.running);
        } else {
            Transaction tx(*db, c.asked);
            EXPECT_EQ(here("select current_setting('transaction_isolation')"), c.running);
            tx.Commit();
        }
        // Ends the caller's transaction before the next case. Where the scope owned it,
        // tx.Commit() has already done so.
        if (db->InTransaction()) db->Commit();
    }
}

// A PostgreSQL cursor normally lives only as long as its transaction. A scope opened while the
// rows are being read must therefore join that transaction, and its Commit must not end it.
TEST_F(TransactionTest, AForwardOnlyCursorsTransactionIsJoinedAndTheCursorGoesOn) {
    Query cursor(*db);
    cursor.SetForwardOnly(true);
    // Two rows per fetch for seven rows: after the writes at row 3 there are still rows to bring
    // from the server, so a commit at that point would cut the loop short.
    cursor.SetFetchSize(2);
    cursor.SetSQL("select g from generate_series(1, 7) g order by g");
    cursor.Open();
    Query itens(*db);
    itens.SetSQL("select id, cab, qtd from tx_item order by id");
    itens.SetKeyFields("id");
    itens.SetCachedUpdates(true);
    itens.Open();
    qint64 sum = 0;
    while (!cursor.Eof()) {
        const qint64 g = cursor.Fields(0).AsInteger();
        sum += g;
        if (g == 3) {
            Transaction tx(*db);
            // No StartTransaction was called here; what the scope joins is the transaction that
            // reading the cursor keeps open.
            EXPECT_FALSE(tx.Owns());
            insertCab(2, "no cursor");
            tx.Commit();
            // The dataset's own write joins the cursor's transaction too.
            itens.Append();
            itens.FieldByName("id").SetInteger(30);
            itens.FieldByName("cab").SetInteger(2);
            itens.FieldByName("qtd").SetInteger(3);
            // There is no Post before this call. The new row is still being edited, and the checks
            // on it hold only because ApplyUpdates takes it along.
            itens.ApplyUpdates();
            EXPECT_FALSE(itens.UpdatesPending());
            // The cursor's transaction is still open here, as the look() after the loop shows, so
            // InTransaction does not report that one.
            EXPECT_FALSE(db->InTransaction());
        }
        cursor.Next();
    }
    EXPECT_EQ(sum, 28);  // every row, none lost to an early commit
    EXPECT_EQ(look("select nome from tx_cab where id = 2"), "<none>");  // saved with the cursor's transaction
    // Closing the cursor commits its transaction, and with it the header and the item written
    // along the way.
    cursor.Close();
    EXPECT_FALSE(db->TransactionOpen());
    EXPECT_EQ(look("select nome from tx_cab where id = 2"), "no cursor");
    EXPECT_EQ(look("select qtd from tx_item where id = 30"), "3");
}

// ---- cached updates inside a caller's transaction ----

namespace {

// A header and its items as a record window edits them.
struct Registro {
    // Both datasets load their rows here, so the tables must be in their starting state before a
    // Registro is built. With cached updates on, edits stay in memory until grava().
    explicit Registro(Database& db) : cab(db), itens(db) {
        cab.SetSQL("select id, nome from tx_cab order by id");
        cab.SetKeyFields("id");
        cab.SetCachedUpdates(true);
        cab.Open();
        itens.SetSQL("select id, cab, qtd from tx_item order by id");
        itens.SetKeyFields("id");
        itens.SetCachedUpdates(true);
        itens.Open();
    }
    // Adds a header and one item pointing to it. Both are posted to the cache only; nothing
    // reaches the server yet.
    void novo(int id, const char* nome, int item, int qtd) {
        cab.Append();
        cab.FieldByName("id").SetInteger(id);
        cab.FieldByName("nome").SetString(nome);
        cab.Post();
        itens.Append();
        itens.FieldByName("id").SetInteger(item);
        itens.FieldByName("cab").SetInteger(id);
        itens.FieldByName("qtd").SetInteger(qtd);
        itens.Post();
    }
    // The record window's save: header, then items.
    void grava() {
        // The header goes first because tx_item.cab references tx_cab: a new item sent before its
        // header would break the foreign key.
        cab.ApplyUpdates();
        itens.ApplyUpdates();
    }
    bool pendente() const { return cab.UpdatesPending() || itens.UpdatesPending(); }
    Query cab, itens;
};

}  // namespace

// Applied changes stop being pending at once, yet that holds only if the transaction commits.
// After a rollback, whole or to a savepoint, the datasets must offer them again, so that a later
// save still writes them.
TEST_F(TransactionTest, WhatWasWrittenInTheCallersTransactionIsWrittenOnceAndFollowsItsEnd) {
    enum class Fim { Commit, Rollback, RollbackToSavepoint };
    struct Caso {
        Fim fim;
        bool pendenteDepois;
    };
    const Caso casos[] = {{Fim::Commit, false}, {Fim::Rollback, true}, {Fim::RollbackToSavepoint, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "end " << int(c.fim));
        // Items are deleted before headers because of the foreign key, and item 10 gets back the
        // quantity that the previous case changed to 5.
        db->ExecSQL("delete from tx_item where id <> 10; delete from tx_cab where id <> 1; update tx_item set qtd = 1");
        Registro r(*db);
        r.novo(2, "novo", 20, 2);
        r.itens.First();
        r.itens.Edit();
        r.itens.FieldByName("qtd").SetInteger(5);  // item 10 changed
        r.itens.Post();

        db->StartTransaction();
        // Set before the first save, so that going back to it undoes both saves while the
        // transaction itself stays open.
        if (c.fim == Fim::RollbackToSavepoint) db->Savepoint("antes");
        r.grava();
        EXPECT_FALSE(r.pendente());
        // A second save in the same transaction writes only what changed since.
        r.cab.Locate("id", 2);
        // Row 2 was sent as an insert by the first save. Changing it now must give an update,
        // since a second insert would hit the primary key.
        r.cab.Edit();
        r.cab.FieldByName("nome").SetString("novo alterado");
        r.cab.Post();
        r.itens.Locate("id", 20);
        // Item 20 already exists inside the transaction, so dropping it from the cache is not
        // enough: a real delete has to be sent.
        r.itens.Delete();
        r.grava();
        EXPECT_EQ(r.cab.LastApplyResults().size(), 1u);
        EXPECT_EQ(r.cab.LastApplyResults()[0].Kind, UpdateKind::Modify);
        EXPECT_EQ(r.itens.LastApplyResults().size(), 1u);
        EXPECT_EQ(r.itens.LastApplyResults()[0].Kind, UpdateKind::Delete);
        r.grava();  // nothing left
        EXPECT_TRUE(r.cab.LastApplyResults().empty());
        EXPECT_EQ(here("select nome from tx_cab where id = 2"), "novo alterado");
        EXPECT_EQ(look("select count(*) from tx_cab"), "1");  // nothing visible outside yet

        switch (c.fim) {
            case Fim::Commit: db->Commit(); break;
            case Fim::Rollback: db->Rollback(); break;
            case Fim::RollbackToSavepoint:
                db->RollbackToSavepoint("antes");
                // In PostgreSQL a savepoint survives a rollback to it, so it still has to be
                // released.
                db->ReleaseSavepoint("antes");
                EXPECT_EQ(here("select count(*) from tx_cab"), "1");
                // The transaction commits, but the saves in it were undone, so the changes must be
                // pending all the same.
                db->Commit();
                break;
        }
        EXPECT_EQ(r.pendente(), c.pendenteDepois);
        if (c.pendenteDepois) {
            // Given back as pending, merged with what changed after the first save: the header
            // is a new row with its latest name, item 20 (new, then deleted) is gone, item 10 is
            // changed against what the database holds.
            ASSERT_TRUE(r.cab.Locate("id", 2));
            EXPECT_EQ(r.cab.RowUpdateStatus(), UpdateStatus::Inserted);
            EXPECT_EQ(r.cab.FieldByName("nome").AsString(), "novo alterado");
            EXPECT_FALSE(r.itens.Locate("id", 20));
            ASSERT_TRUE(r.itens.Locate("id", 10));
            EXPECT_EQ(r.itens.RowUpdateStatus(), UpdateStatus::Modified);
            // The old value is the 1 that the database holds again, not the 5 that was sent and
            // rolled back.
            EXPECT_EQ(r.itens.FieldByName("qtd").OldValue().toLongLong(), 1);
            EXPECT_EQ(look("select count(*) from tx_cab"), "1");
            r.grava();  // saved again, in its own transaction this time
            EXPECT_FALSE(r.pendente());
        }
        // The three ends meet here: whether saved once or saved again after the rollback, the
        // tables hold the same rows.
        EXPECT_EQ(look("select nome from tx_cab where id = 2"), "novo alterado");
        EXPECT_EQ(look("select count(*) from tx_item where id = 20"), "0");
        EXPECT_EQ(look("select qtd from tx_item where id = 10"), "5");
        // Nothing is written twice afterwards either.
        r.grava();
        EXPECT_TRUE(r.cab.LastApplyResults().empty());
        EXPECT_TRUE(r.itens.LastApplyResults().empty());
    }
}

// Two saves in one transaction, first an update of item 10 and then its delete, both undone by the
// rollback. The dataset must fold them into a single pending delete.
TEST_F(TransactionTest, ADeleteWrittenInARolledBackTransactionIsPendingAgain) {
    Registro r(*db);
    ASSERT_TRUE(r.itens.Locate("id", 10));
    r.itens.Edit();
    r.itens.FieldByName("qtd").SetInteger(7);
    r.itens.Post();
    db->StartTransaction();
    // Sends quantity 7. From here the dataset's idea of the saved row differs from what is left in
    // the database after the rollback, which is quantity 1.
    r.itens.ApplyUpdates();
    ASSERT_TRUE(r.itens.Locate("id", 10));
    r.itens.Delete();
    r.itens.ApplyUpdates();
    EXPECT_EQ(here("select count(*) from tx_item"), "0");
    db->Rollback();
    EXPECT_TRUE(r.itens.UpdatesPending());
    EXPECT_FALSE(r.itens.Locate("id", 10));  // still deleted in the dataset
    // Runs with no caller's transaction, so the delete is committed by the time look() checks it
    // from outside.
    r.itens.ApplyUpdates();
    // The delete goes by the key the database holds.
    EXPECT_EQ(look("select count(*) from tx_item"), "0");
    EXPECT_FALSE(r.itens.UpdatesPending());
}
