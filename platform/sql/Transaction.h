#pragma once
// A unit of work on a link that owns a transaction or joins the caller's one.
//
// When the link has no transaction open the scope begins one (with the isolation asked for, if
// any) and Commit commits it. When one is open (an explicit one, or the one a forward-only cursor
// holds) the scope joins it through a savepoint and Commit releases the savepoint: the caller's
// transaction decides, and a cursor's transaction is never ended here. Leaving the scope without
// Commit (an error, an exception, an early return) rolls back what it did: its whole transaction,
// or back to its savepoint, leaving the caller's transaction usable.
//
// Joining with an isolation level: the open transaction's level must be the one asked for,
// otherwise the scope refuses to start (a level cannot change once a transaction has begun, and
// running with another one than the caller needs would go unnoticed).

#include "sql/Database.h"

namespace sql {

class Transaction {
public:
    explicit Transaction(Database& db, IsolationLevel level = IsolationLevel::Default);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Commits the own transaction or releases the savepoint. A failure rolls the scope's work
    // back and raises.
    void Commit();
    // Undoes the scope's work now (nothing when it is already over).
    void Rollback();

    // True when the scope began the transaction; false when it joined the caller's one.
    bool Owns() const { return owns_; }
    bool Active() const { return !done_; }
    // The transaction level of the scope's work (1 for an own transaction).
    int Depth() const { return depth_; }

private:
    bool outerAlive() const;
    Database& db_;
    bool owns_ = false;
    bool done_ = false;
    int depth_ = 0;
    quint64 serial_ = 0;
    QString savepoint_;
};

}  // namespace sql
