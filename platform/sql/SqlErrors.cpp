/*
 * Keeps the error's texts as QStrings and hands the message to std::runtime_error.
 */
#include "sql/SqlErrors.h"

namespace sql {

DatabaseError::DatabaseError(const QString& message, const QString& sqlState, const QString& detail)
    : std::runtime_error(message.toStdString()), message_(message), sqlState_(sqlState), detail_(detail) {}

}  // namespace sql
