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

namespace ui {

QLocale ScreenLocale();

// Delphi FormatFloat: sections positive;negative;zero; "0" digit, "#" optional digit, "," in
// the integer part turns grouping on, "." the decimal point; other characters and quoted text
// are copied. Rounds half away from zero.
QString FormatFloat(const QString& format, double value);
// The same for an exact decimal text ("1234.565"), so amounts format without binary error.
QString FormatDecimal(const QString& format, const QString& decimal);

// Delphi FormatDateTime tokens: d dd m mm yy yyyy h hh n nn s ss, "/" and ":" as written.
QString FormatDateTime(const QString& format, const QDateTime& value);
QString DateToStr(const QDate& d);            // "dd/mm/yyyy"
QString DateTimeToStr(const QDateTime& dt);   // "dd/mm/yyyy hh:nn:ss", the date alone at midnight

// "dd/mm/yyyy" (day and month of one or two digits, four-digit year); nullopt when not a date.
std::optional<QDate> StrToDate(const QString& text);
// A number typed on screen: decimal comma, thousands dots allowed; nullopt when not a number.
std::optional<double> StrToFloat(const QString& text);

// Default screen text of a typed value (no display format): numbers in their shortest form with
// a decimal comma, dates "dd/mm/yyyy", stamps as DateTimeToStr.
QString DisplayText(const QVariant& value);
// With a display format (numbers: FormatFloat; dates: FormatDateTime); empty format = default.
QString DisplayText(const QVariant& value, const QString& displayFormat);

}  // namespace ui
