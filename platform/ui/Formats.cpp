/*
 * Turns typed values into pt-BR screen text and reads such text back. Output goes through
 * sql::FormatValue, except for floating-point values without a display format, and the parsers
 * return nullopt for text they cannot read.
 */
#include "ui/Formats.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace ui {

QLocale ScreenLocale() { return QLocale(QLocale::Portuguese, QLocale::Brazil); }

QString DateToStr(const QDate& d) { return d.isValid() ? sql::FormatValue(d, QString()) : QString(); }

QString DateTimeToStr(const QDateTime& dt) { return dt.isValid() ? sql::FormatValue(dt, QString()) : QString(); }

std::optional<QDate> StrToDate(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // The pattern checks only the shape: 31/02/2024 matches, and QDate then rejects it.
    QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<double> StrToFloat(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // "1.234,56" becomes 1234.56 and "1.234.567" becomes 1234567, but a single dot without a comma
    // is taken as the decimal point, so "1.234" is read as 1.234.
    if (t.contains(QLatin1Char(',')))
        t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    else if (t.count(QLatin1Char('.')) > 1)
        t.remove(QLatin1Char('.'));
    bool ok = false;
    double v = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

QString DisplayText(const QVariant& value) { return DisplayText(value, QString()); }

QString DisplayText(const QVariant& value, const QString& displayFormat)
{
    if (!value.isValid() || value.isNull())
        return {};
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as "0,3".
    if (displayFormat.isEmpty() && (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)) {
        // A computed double shows the digits it was meant with, not its binary tail.
        QString t = QString::number(value.toDouble(), 'g', 15);
        return t.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    return sql::FormatValue(value, displayFormat);
}

}  // namespace ui
