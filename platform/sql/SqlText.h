#pragma once
// Reading SQL text: the named parameters ":name" of a statement.

#include <QString>
#include <QStringList>

namespace sql {

struct ParsedSql {
    QString text;        // the statement with each ":name" replaced by "$n"
    QStringList names;   // parameter names in order of first use ($1 is names[0])
};

// Finds ":name" parameters outside string literals (also E'' and dollar-quoted), quoted
// identifiers, comments and "::" casts. A name is letters, digits and underscores; a name used
// twice is one parameter. Names are compared without regard to case; the first spelling is kept.
ParsedSql ParseParams(const QString& sql);

// True when the text holds nothing but blanks and comments.
bool IsBlankStatement(const QString& sql);

}  // namespace sql
