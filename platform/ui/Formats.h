#pragma once
// Screen formats of the system, pt-BR whatever the machine locale: dates "dd/mm/yyyy", a decimal
// comma and a dot between thousands. Display formats are written in the Delphi notation the
// windows use ("#,0.00", ",0.00;-,0.00", "Total:,0").

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>
#include <optional>

#include "sql/Format.h"

namespace ui {

QLocale ScreenLocale();

// Patterns go through the data layer's engine, the only one: a mask gives the same text in an
// edit, a grid cell, a footer and a report (see sql/Format.h for the notation).
using sql::FormatDateTime;
using sql::FormatDecimal;
using sql::FormatFloat;
QString DateToStr(const QDate& d);            // "dd/mm/yyyy"
QString DateTimeToStr(const QDateTime& dt);   // "dd/mm/yyyy hh:nn:ss", the date alone at midnight

// "dd/mm/yyyy" (day and month of one or two digits, four-digit year); nullopt when not a date.
std::optional<QDate> StrToDate(const QString& text);
// A number typed on screen: decimal comma, thousands dots allowed; nullopt when not a number.
std::optional<double> StrToFloat(const QString& text);

// Default screen text of a typed value (no display format): numbers in their shortest form with
// a decimal comma, dates "dd/mm/yyyy", stamps as DateTimeToStr.
QString DisplayText(const QVariant& value);
// With a display format (sql::FormatValue); empty format = default.
QString DisplayText(const QVariant& value, const QString& displayFormat);

}  // namespace ui
