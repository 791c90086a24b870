/*
 * Runs a unit of work as the link's own transaction or as a savepoint in the one already open, and
 * ends it the same way. The constructor makes that choice and then records the depth and serial it
 * got; Commit and Rollback compare them with the link through outerAlive before sending anything.
 * done_ makes ending a one-time step, and the destructor rolls back a scope that was not ended.
 */
#include "sql/Transaction.h"

#include "sql/QueryInternal.h"

namespace sql {

namespace {

QString levelName(IsolationLevel level) {
    switch (level) {
        case IsolationLevel::ReadCommitted: return QStringLiteral("READ COMMITTED");
        case IsolationLevel::RepeatableRead: return QStringLiteral("REPEATABLE READ");
        case IsolationLevel::Serializable: return QStringLiteral("SERIALIZABLE");
        case IsolationLevel::Default: break;
    }
    return QStringLiteral("padrão");
}

}  // namespace

Transaction::Transaction(Database& db, IsolationLevel level) : db_(db) {
    if (!db_.TransactionOpen()) {
        db_.StartTransaction(level);
        owns_ = true;
    } else {
        if (level != IsolationLevel::Default) {
            const IsolationLevel current = db_.CurrentIsolation();
            if (current != level)
                throw DatabaseError(QStringLiteral("A transação em andamento usa o isolamento %1; não é possível executar "
                                                   "dentro dela um trabalho que pede %2.")
                                        .arg(levelName(current), levelName(level)));
        }
        savepoint_ = QStringLiteral("apq_tx_%1").arg(detail::nextStatementNumber());
        db_.Savepoint(savepoint_);
    }
    // Read after the begin or the savepoint, so the depth already counts this scope's own level.
    depth_ = db_.TransactionDepth();
    serial_ = db_.TransactionSerial();
}

Transaction::~Transaction() {
    if (done_) return;
    try {
        Rollback();
    } catch (...) {
        // leaving by an exception: that one is reported
    }
}

// The serial tells a later transaction on the same link from the one this scope worked in; a
// smaller depth means the scope's own level is gone.
bool Transaction::outerAlive() const {
    return db_.Connected() && db_.TransactionOpen() && db_.TransactionSerial() == serial_ &&
           db_.TransactionDepth() >= depth_;
}

void Transaction::Commit() {
    if (done_) throw DatabaseError(QStringLiteral("A transação já foi encerrada."));
    if (!outerAlive()) {
        done_ = true;
        throw DatabaseError(QStringLiteral("A transação terminou antes do fim do trabalho; nada dele foi confirmado."));
    }
    if (owns_) {
        // A failed COMMIT ends the transaction as well: nothing is left to roll back.
        done_ = true;
        db_.Commit();
        return;
    }
    // done_ is still false when the release fails, so Rollback really runs; an error from it is
    // dropped and the release error is the one raised.
    try {
        db_.ReleaseSavepoint(savepoint_);
        done_ = true;
    } catch (...) {
        try {
            Rollback();
        } catch (...) {
        }
        throw;
    }
}

void Transaction::Rollback() {
    if (done_) return;
    // Set before the link is used, so a rollback that throws is not tried again by the destructor.
    done_ = true;
    if (!outerAlive()) return;
    if (owns_) {
        if (db_.InTransaction()) db_.Rollback();
        return;
    }
    // Rolling back to a savepoint leaves it defined; the release then removes it from the caller's
    // transaction.
    db_.RollbackToSavepoint(savepoint_);
    db_.ReleaseSavepoint(savepoint_);
}

}  // namespace sql
