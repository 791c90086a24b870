#include "sql/Database.h"

#include "sql/Query.h"

#include <algorithm>
#include <vector>

namespace sql {

namespace {

std::vector<Database*>& registry() {
    static std::vector<Database*> r;
    return r;
}

QString quoteConninfoValue(const QString& v) {
    QString out = v;
    out.replace(u'\\', QStringLiteral("\\\\"));
    out.replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + out + u'\'';
}

}  // namespace

Database::Database(const QString& databaseName) : name_(databaseName) { registry().push_back(this); }

Database::~Database() {
    try {
        Close();
    } catch (...) {
    }
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

Database* Database::Find(const QString& databaseName) {
    for (Database* d : registry())
        if (d->name_.compare(databaseName, Qt::CaseInsensitive) == 0) return d;
    return nullptr;
}

void Database::Bind(PGconn* handle) {
    if (!handle) throw DatabaseError(QStringLiteral("Conexão inválida."));
    if (conn_ == handle && bound_) return;
    Close();
    conn_ = handle;
    bound_ = true;
    ++generation_;
}

void Database::Unbind() {
    if (bound_) Close();
}

void Database::SetParams(const QStringList& lines) {
    if (Connected()) throw DatabaseError(QStringLiteral("Não é possível alterar os parâmetros com a conexão aberta."));
    params_ = lines;
}

QString Database::ParamValue(const QString& key) const {
    for (const QString& line : params_) {
        const int eq = line.indexOf(u'=');
        const QString k = eq < 0 ? line : line.left(eq);
        if (k.compare(key, Qt::CaseInsensitive) == 0) return eq < 0 ? QString() : line.mid(eq + 1);
    }
    return {};
}

bool Database::HasParam(const QString& key) const {
    for (const QString& line : params_) {
        const int eq = line.indexOf(u'=');
        if ((eq < 0 ? line : line.left(eq)).compare(key, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

QString Database::conninfoFromParams() const {
    // "SERVER NAME" is a libpq conninfo or service name; user and password come from their keys.
    // Whatever is not given falls back to libpq's own defaults (PG* environment, service file).
    QString ci;
    const QString server = ParamValue(QStringLiteral("SERVER NAME")).trimmed();
    if (server.contains(u'=')) ci = server;
    else if (!server.isEmpty()) ci = QStringLiteral("service=") + quoteConninfoValue(server);
    const QString user = ParamValue(QStringLiteral("USER NAME"));
    if (!user.isEmpty()) ci += QStringLiteral(" user=") + quoteConninfoValue(user);
    const QString password = ParamValue(QStringLiteral("PASSWORD"));
    if (!password.isEmpty()) ci += QStringLiteral(" password=") + quoteConninfoValue(password);
    return ci.trimmed();
}

void Database::Open() {
    if (conn_) return;
    const QByteArray ci = conninfoFromParams().toUtf8();
    PGconn* c = PQconnectdb(ci.constData());
    if (PQstatus(c) != CONNECTION_OK) {
        const QString msg = QString::fromUtf8(PQerrorMessage(c)).trimmed();
        PQfinish(c);
        throw DatabaseError(msg, QStringLiteral("08001"));
    }
    PQsetClientEncoding(c, "UTF8");
    conn_ = c;
    bound_ = false;
    ++generation_;
    // An error here reaches the code that opened the link; the link stays connected.
    if (AfterConnect) AfterConnect(*this);
}

void Database::closeQueries() {
    const auto qs = queries_;
    for (Query* q : qs) q->Close();
}

void Database::Close() {
    if (!conn_) return;
    closeQueries();
    // The host's connection outlives the link: what the link prepared on it goes now. An own
    // connection takes its statements with it.
    if (bound_) {
        drainPending();
        sendDeferredDeallocates();
    }
    deferredDeallocates_.clear();
    if (!bound_) PQfinish(conn_);
    conn_ = nullptr;
    bound_ = false;
    explicitTx_ = false;
    implicitTx_ = false;
    implicitCursors_ = 0;
    savepoints_.clear();
    ++generation_;
}

PGconn* Database::Handle() {
    if (!conn_) Open();
    drainPending();
    if (!deferredDeallocates_.empty()) sendDeferredDeallocates();
    return conn_;
}

void Database::deferDeallocate(const QByteArray& statementName) {
    deferredDeallocates_.push_back(statementName);
}

void Database::sendDeferredDeallocates() {
    // A failed transaction refuses every statement until it ends: they wait for its end. While a
    // statement is in flight nothing else can be sent.
    if (deferredDeallocates_.empty() || !conn_) return;
    const PGTransactionStatusType st = PQtransactionStatus(conn_);
    if (st != PQTRANS_IDLE && st != PQTRANS_INTRANS) return;
    QByteArray sql;
    for (const QByteArray& name : deferredDeallocates_) sql += "DEALLOCATE " + name + ';';
    deferredDeallocates_.clear();
    // As a single DEALLOCATE was, a failure here is nobody's error (the statement is gone anyway
    // with the connection).
    PQclear(PQexec(conn_, sql.constData()));
}

void Database::drainPending() {
    if (Query* q = pendingFetch_) {
        pendingFetch_ = nullptr;
        q->collectPending();
    }
}

void Database::Check(PGresult* r, PGconn* c) {
    const auto st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK || st == PGRES_SINGLE_TUPLE) return;
    QString msg, state, detail;
    if (r) {
        msg = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
        state = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_SQLSTATE));
        detail = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL));
        if (msg.isEmpty()) msg = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        PQclear(r);
    }
    if (msg.isEmpty()) msg = QString::fromUtf8(PQerrorMessage(c)).trimmed();
    throw DatabaseError(msg, state, detail);
}

void Database::ExecSQL(const QString& sql) {
    PGconn* c = Handle();
    PGresult* r = PQexec(c, sql.toUtf8().constData());
    Check(r, c);
    PQclear(r);
}

namespace {

QString isolationSql(IsolationLevel level) {
    switch (level) {
        case IsolationLevel::ReadCommitted: return QStringLiteral(" ISOLATION LEVEL READ COMMITTED");
        case IsolationLevel::RepeatableRead: return QStringLiteral(" ISOLATION LEVEL REPEATABLE READ");
        case IsolationLevel::Serializable: return QStringLiteral(" ISOLATION LEVEL SERIALIZABLE");
        case IsolationLevel::Default: break;
    }
    return {};
}

QString checkedIdentifier(const QString& name) {
    for (QChar ch : name)
        if (!(ch.isLetterOrNumber() || ch == u'_'))
            throw DatabaseError(QStringLiteral("Nome de savepoint inválido: ") + name);
    if (name.isEmpty()) throw DatabaseError(QStringLiteral("Nome de savepoint inválido."));
    return name;
}

}  // namespace

void Database::StartTransaction(IsolationLevel level) {
    if (explicitTx_) throw DatabaseError(QStringLiteral("Já existe uma transação ativa."));
    if (implicitTx_) {
        // A cursor's transaction is already open: it becomes the explicit one. Its isolation
        // was fixed when it began, so another one cannot be asked for.
        if (level != IsolationLevel::Default && CurrentIsolation() != level)
            throw DatabaseError(QStringLiteral("Uma consulta unidirecional mantém aberta uma transação com outro nível de isolamento."));
        implicitTx_ = false;
    } else {
        ExecSQL(QStringLiteral("BEGIN") + isolationSql(level));
        savepoints_.clear();
        ++txSerial_;
    }
    explicitTx_ = true;
}

IsolationLevel Database::CurrentIsolation() {
    PGconn* c = Handle();
    PGresult* r = PQexec(c, "select current_setting('transaction_isolation')");
    Check(r, c);
    const QByteArray v = PQntuples(r) == 1 ? QByteArray(PQgetvalue(r, 0, 0)) : QByteArray();
    PQclear(r);
    if (v == "repeatable read") return IsolationLevel::RepeatableRead;
    if (v == "serializable") return IsolationLevel::Serializable;
    return IsolationLevel::ReadCommitted;
}

bool Database::levelEnded(int depth, bool kept) {
    bool held = false;
    const auto qs = queries_;
    for (Query* q : qs)
        if (std::find(queries_.begin(), queries_.end(), q) != queries_.end())
            held = q->transactionLevelEnded(depth, kept) || held;
    return held;
}

bool Database::transactionEnded(bool committed, int depth) {
    // Savepoints first, from the innermost: they go with the transaction.
    bool held = false;
    for (int d = depth; d >= 1; --d) held = levelEnded(d, committed) || held;
    savepoints_.clear();
    return held;
}

void Database::endTransaction(const char* sql, bool explicitOne) {
    PGconn* c = Handle();
    PGresult* r = PQexec(c, sql);
    const bool failed = PQresultStatus(r) != PGRES_COMMAND_OK;
    const bool rolledBack = !failed && qstrcmp(PQcmdStatus(r), "ROLLBACK") == 0;
    const bool commit = qstrcmp(sql, "COMMIT") == 0;
    // Whatever the answer, the transaction is over.
    const int depth = TransactionDepth();
    if (explicitOne) explicitTx_ = false;
    else implicitTx_ = false;
    const bool kept = commit && !failed && !rolledBack;
    const bool held = transactionEnded(kept, depth);
    // A cursor's own transaction that ends in a rollback matters only when something was
    // written in it.
    if (!explicitOne && !held) {
        PQclear(r);
        return;
    }
    if (failed) Check(r, c);
    PQclear(r);
    if (commit && rolledBack)
        throw DatabaseError(QStringLiteral("A transação foi desfeita por um erro anterior; nada foi gravado."),
                            QStringLiteral("25P02"));
}

void Database::Commit() {
    if (!explicitTx_) throw DatabaseError(QStringLiteral("Nenhuma transação ativa."));
    endTransaction("COMMIT", true);
}

void Database::Rollback() {
    if (!explicitTx_) throw DatabaseError(QStringLiteral("Nenhuma transação ativa."));
    endTransaction("ROLLBACK", true);
}

namespace {

// The innermost savepoint of that name (names are folded to lower case, as the server does).
int findSavepoint(const std::vector<QString>& points, const QString& name) {
    for (int i = int(points.size()) - 1; i >= 0; --i)
        if (points[size_t(i)].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

}  // namespace

void Database::Savepoint(const QString& name) {
    ExecSQL(QStringLiteral("SAVEPOINT ") + checkedIdentifier(name));
    if (TransactionOpen()) savepoints_.push_back(name);
}

void Database::ReleaseSavepoint(const QString& name) {
    ExecSQL(QStringLiteral("RELEASE SAVEPOINT ") + checkedIdentifier(name));
    const int i = findSavepoint(savepoints_, name);
    if (i < 0) return;
    // The savepoint and every later one merge into the level below.
    for (int d = int(savepoints_.size()) + 1; d >= i + 2; --d) {
        savepoints_.pop_back();
        levelEnded(d, true);
    }
}

void Database::RollbackToSavepoint(const QString& name) {
    ExecSQL(QStringLiteral("ROLLBACK TO SAVEPOINT ") + checkedIdentifier(name));
    const int i = findSavepoint(savepoints_, name);
    if (i < 0) return;
    // Later savepoints are gone; this one stays, empty.
    for (int d = int(savepoints_.size()) + 1; d >= i + 2; --d) {
        levelEnded(d, false);
        if (d > i + 2) savepoints_.pop_back();
    }
}

void Database::registerQuery(Query* q) { queries_.push_back(q); }
void Database::unregisterQuery(Query* q) {
    if (pendingFetch_ == q) drainPending();
    queries_.erase(std::remove(queries_.begin(), queries_.end(), q), queries_.end()); }

void Database::cursorOpened() {
    if (!explicitTx_ && !implicitTx_) {
        ExecSQL(QStringLiteral("BEGIN"));
        implicitTx_ = true;
        savepoints_.clear();
        ++txSerial_;
    }
    ++implicitCursors_;
}

void Database::cursorClosed() {
    if (implicitCursors_ > 0) --implicitCursors_;
    if (implicitCursors_ == 0 && implicitTx_) {
        // What was written inside the cursor's transaction is saved with it; the queries learn
        // whether it was.
        endTransaction("COMMIT", false);
    }
}

}  // namespace sql
