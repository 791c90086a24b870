#pragma once
// Errors of the database link. Every failure of the link is an exception; SilentAbort ends a
// user action without a message (the handler wrapper swallows it).

#include <QString>
#include <stdexcept>

namespace sql {

class DatabaseError : public std::runtime_error {
public:
    DatabaseError(const QString& message, const QString& sqlState = {}, const QString& detail = {});
    // Five-character SQLSTATE of the server, empty for errors of the link itself.
    const QString& SqlState() const { return sqlState_; }
    // The server's primary message (or the link's own message).
    const QString& Message() const { return message_; }
    const QString& Detail() const { return detail_; }

private:
    QString message_;
    QString sqlState_;
    QString detail_;
};

class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "operation aborted"; }
};

}  // namespace sql
