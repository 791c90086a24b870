#pragma once
// The database link. Either bound to a connection the host opened (binding is not connecting:
// nothing runs on it) or connecting by itself from its parameter list and then running its
// AfterConnect hook. The link runs in autocommit; StartTransaction/Commit/Rollback open and end
// an explicit transaction, and savepoints let work go on after an error inside one.

#include "sql/SqlErrors.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <libpq-fe.h>
#include <vector>

namespace sql {

class Query;

// Isolation of a transaction. Default leaves it to the server's setting.
enum class IsolationLevel { Default, ReadCommitted, RepeatableRead, Serializable };

class Database {
public:
    explicit Database(const QString& databaseName = QStringLiteral("Data_Base"));
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The link registered under a name, matched without regard to case; nullptr when none.
    static Database* Find(const QString& databaseName);
    const QString& DatabaseName() const { return name_; }

    // Binds the host's open connection. The link counts as connected from now on; closing it
    // never closes the host's connection.
    void Bind(PGconn* handle);
    void Unbind();
    bool IsBound() const { return bound_; }

    // Parameter list "KEY=VALUE" used when the link connects by itself. May only change while
    // the link is not connected.
    const QStringList& Params() const { return params_; }
    void SetParams(const QStringList& lines);
    // Value of the first line with that key (keys without regard to case); empty when missing.
    QString ParamValue(const QString& key) const;
    bool HasParam(const QString& key) const;

    // Connects by itself when neither bound nor connected, then runs AfterConnect.
    void Open();
    // Drops its own connection (or the binding). Open queries must be closed first.
    void Close();
    bool Connected() const { return conn_ != nullptr; }
    // The live connection, connecting on demand.
    PGconn* Handle();

    std::function<void(Database&)> AfterConnect;

    // Runs one statement without parameters or result.
    void ExecSQL(const QString& sql);

    void StartTransaction(IsolationLevel level = IsolationLevel::Default);
    // A COMMIT the server turns into a rollback (the transaction had failed) raises
    // DatabaseError with SQLSTATE 25P02: nothing was saved.
    void Commit();
    void Rollback();
    bool InTransaction() const { return explicitTx_; }
    // An explicit transaction or the one a forward-only cursor holds.
    bool TransactionOpen() const { return explicitTx_ || implicitTx_; }
    // 0 outside a transaction, 1 in it, one more per savepoint opened through this link.
    int TransactionDepth() const { return TransactionOpen() ? 1 + int(savepoints_.size()) : 0; }
    // Changes whenever a transaction begins; a scope tells by it that its transaction ended.
    quint64 TransactionSerial() const { return txSerial_; }
    // The isolation the open transaction runs with (asks the server).
    IsolationLevel CurrentIsolation();

    void Savepoint(const QString& name);
    void ReleaseSavepoint(const QString& name);
    void RollbackToSavepoint(const QString& name);

    // Statements prepared on the server through this link since it was created.
    int PrepareCount() const { return prepareCount_; }
    // Changes whenever the underlying connection changes; queries re-prepare when it does.
    quint64 Generation() const { return generation_; }

    // Throws DatabaseError for a failed result (and clears it).
    static void Check(PGresult* r, PGconn* c);

private:
    friend class Query;
    void registerQuery(Query* q);
    void unregisterQuery(Query* q);
    // A forward-only query needs a transaction for its cursor; when the link is in autocommit it
    // opens one and commits it when the last such cursor closes.
    void cursorOpened();
    void cursorClosed();
    // The end of a transaction level for the queries of the link: kept (committed or released
    // into the level below) or undone.
    // Returns whether a query had written something at that level.
    bool levelEnded(int depth, bool kept);
    bool transactionEnded(bool committed, int depth);
    void endTransaction(const char* sql, bool explicitOne);
    void countPrepare() { ++prepareCount_; }
    // A forward-only query may have its next batch in flight; anything else that needs the
    // connection first collects that batch for it.
    void setPendingFetch(Query* q) { pendingFetch_ = q; }
    void drainPending();
    // A statement no query uses any more is deallocated with the others of its kind in one round
    // trip, before the next statement the link sends (or when it lets go of a connection it does
    // not close), rather than one round trip each as the queries go.
    void deferDeallocate(const QByteArray& statementName);
    void sendDeferredDeallocates();
    QString conninfoFromParams() const;
    void closeQueries();

    QString name_;
    QStringList params_;
    PGconn* conn_ = nullptr;
    bool bound_ = false;
    bool explicitTx_ = false;
    int implicitCursors_ = 0;
    bool implicitTx_ = false;
    std::vector<QString> savepoints_;
    quint64 txSerial_ = 0;
    int prepareCount_ = 0;
    quint64 generation_ = 0;
    std::vector<Query*> queries_;
    Query* pendingFetch_ = nullptr;
    std::vector<QByteArray> deferredDeallocates_;
};

}  // namespace sql
