#pragma once
// Number and date patterns as the screens and reports of the system write them, always in pt-BR
// (decimal comma, thousands dot, "/" between date parts) whatever the machine locale.

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace sql {

class Field;

// Float patterns: "0" a digit always written, "#" a digit written when significant, "," anywhere
// before the decimal point groups thousands, "." the decimal point; text in quotes and any other
// character is copied. Up to three sections "positive;negative;zero": a value that rounds to zero
// takes the zero section, a negative one the negative section (written without a sign of its
// own), an empty or missing section falls back to the positive one (with "-" for negatives).
// Rounds half away from zero. An empty pattern gives the shortest exact form with a comma.
QString FormatFloat(const QString& pattern, double value);
// The same on an exact decimal text with a point ("1234.565", "-0.1"), as numeric columns hold.
QString FormatDecimal(const QString& pattern, const QString& decimal);

// Date patterns: d dd ddd dddd, m mm mmm mmmm (minutes "n"/"nn", or "m"/"mm" right after an
// hour), yy yyyy, h hh, n nn, s ss, zzz; "/" and ":" as written; quoted text copied.
QString FormatDateTime(const QString& pattern, const QDateTime& value);

// The one way a value meets a display pattern, for every screen, grid, footer and report: numbers
// go through FormatDecimal on their exact text (numeric columns as the server holds them,
// integers, doubles by their shortest exact form), dates and stamps through FormatDateTime;
// NULL is empty text. Other types, and an empty pattern, give the field's own text (AsString).
QString FormatField(const Field& field, const QString& pattern);
// The same for a typed value (qint64 and the other integers, double, QDate, QDateTime); text is
// returned as it is. An empty pattern gives the screen text of Field::AsString.
QString FormatValue(const QVariant& value, const QString& pattern);

}  // namespace sql
