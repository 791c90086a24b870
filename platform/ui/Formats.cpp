#include "ui/Formats.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace ui {

QLocale ScreenLocale() { return QLocale(QLocale::Portuguese, QLocale::Brazil); }

namespace {

QStringList splitSections(const QString& format)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            cur += c;
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            cur += c;
        } else if (c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

struct Section {
    QString prefix, suffix;
    int minInt = 0;
    int minDec = 0, maxDec = 0;
    bool grouping = false;
    bool hasDigits = false;
};

Section parseSection(const QString& s)
{
    Section r;
    // Digit part: from the first placeholder to the last, outside quotes.
    int first = -1, last = -1;
    QChar quote;
    for (int i = 0; i < s.size(); ++i) {
        QChar c = s[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (first < 0)
                first = i;
            if (c != QLatin1Char(','))
                last = i;
            else if (last < first)
                last = i;
        }
    }
    auto literal = [](const QString& t) {
        QString out;
        QChar q;
        for (QChar c : t) {
            if (!q.isNull()) {
                if (c == q)
                    q = QChar();
                else
                    out += c;
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                q = c;
            } else {
                out += c;
            }
        }
        return out;
    };
    if (first < 0) {
        r.prefix = literal(s);
        return r;
    }
    r.hasDigits = true;
    r.prefix = literal(s.left(first));
    r.suffix = literal(s.mid(last + 1));
    const QString digits = s.mid(first, last - first + 1);
    const int dot = digits.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? digits : digits.left(dot);
    const QString decPart = dot < 0 ? QString() : digits.mid(dot + 1);
    r.grouping = intPart.contains(QLatin1Char(','));
    r.minInt = int(intPart.count(QLatin1Char('0')));
    r.minDec = int(decPart.count(QLatin1Char('0')));
    r.maxDec = r.minDec + int(decPart.count(QLatin1Char('#')));
    return r;
}

// Rounds the absolute decimal text to `decimals` places, half away from zero.
QString roundDecimal(QString digits, int decimals)
{
    // digits: "123.4567" (no sign)
    int dot = digits.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        digits += QLatin1Char('.');
        dot = int(digits.size()) - 1;
    }
    QString intPart = digits.left(dot);
    QString dec = digits.mid(dot + 1);
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");
    if (dec.size() <= decimals)
        return intPart + (decimals > 0 ? QLatin1Char('.') + dec.leftJustified(decimals, QLatin1Char('0')) : QString());
    const bool up = dec[decimals] >= QLatin1Char('5');
    QString all = intPart + dec.left(decimals);
    if (up) {
        int i = int(all.size()) - 1;
        while (i >= 0) {
            if (all[i] == QLatin1Char('9')) {
                all[i] = QLatin1Char('0');
                --i;
            } else {
                all[i] = QChar(all[i].unicode() + 1);
                break;
            }
        }
        if (i < 0)
            all.prepend(QLatin1Char('1'));
    }
    const int intLen = int(all.size()) - decimals;
    return all.left(intLen) + (decimals > 0 ? QLatin1Char('.') + all.mid(intLen) : QString());
}

QString applySection(const Section& sec, const QString& absDecimal)
{
    if (!sec.hasDigits)
        return sec.prefix;
    QString rounded = roundDecimal(absDecimal, sec.maxDec);
    int dot = rounded.indexOf(QLatin1Char('.'));
    QString intPart = dot < 0 ? rounded : rounded.left(dot);
    QString dec = dot < 0 ? QString() : rounded.mid(dot + 1);
    while (dec.size() > sec.minDec && dec.endsWith(QLatin1Char('0')))
        dec.chop(1);
    // Leading zeros only as many as the format asks for.
    while (intPart.size() > 1 && intPart.startsWith(QLatin1Char('0')))
        intPart.remove(0, 1);
    if (intPart == QLatin1String("0") && sec.minInt == 0)
        intPart.clear();
    while (intPart.size() < sec.minInt)
        intPart.prepend(QLatin1Char('0'));
    if (sec.grouping) {
        QString g;
        int n = 0;
        for (int i = int(intPart.size()) - 1; i >= 0; --i) {
            g.prepend(intPart[i]);
            if (++n % 3 == 0 && i > 0)
                g.prepend(QLatin1Char('.'));
        }
        intPart = g;
    }
    QString out = intPart;
    if (!dec.isEmpty())
        out += QLatin1Char(',') + dec;
    return sec.prefix + out + sec.suffix;
}

bool isZeroDecimal(const QString& abs)
{
    for (QChar c : abs)
        if (c != QLatin1Char('0') && c != QLatin1Char('.'))
            return false;
    return true;
}

}  // namespace

QString FormatDecimal(const QString& format, const QString& decimal)
{
    QString d = decimal.trimmed();
    bool negative = d.startsWith(QLatin1Char('-'));
    if (negative || d.startsWith(QLatin1Char('+')))
        d.remove(0, 1);
    if (d.isEmpty())
        d = QStringLiteral("0");
    const QStringList sections = splitSections(format);
    const Section pos = parseSection(sections.value(0));
    if (isZeroDecimal(d) && sections.size() >= 3 && !sections[2].isEmpty())
        return applySection(parseSection(sections[2]), d);
    if (negative && !isZeroDecimal(d)) {
        if (sections.size() >= 2 && !sections[1].isEmpty())
            return applySection(parseSection(sections[1]), d);
        // Only a "-" when something other than zero is left after rounding.
        QString text = applySection(pos, d);
        QString rounded = roundDecimal(d, pos.maxDec);
        return isZeroDecimal(rounded) ? text : QLatin1Char('-') + text;
    }
    return applySection(pos, d);
}

QString FormatFloat(const QString& format, double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // 15 significant digits, as the value was meant; then exact decimal rounding.
    QString text = QString::number(value, 'f', std::max(0, 15 - int(std::floor(std::log10(std::max(std::fabs(value), 1e-300)))) - 1));
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return FormatDecimal(format, text);
}

QString FormatDateTime(const QString& format, const QDateTime& value)
{
    QString out;
    const QDate d = value.date();
    const QTime t = value.time();
    int i = 0;
    const int n = int(format.size());
    auto run = [&](QChar c) {
        int k = i;
        while (k < n && format[k].toLower() == c)
            ++k;
        return k - i;
    };
    while (i < n) {
        QChar c = format[i].toLower();
        if (format[i] == QLatin1Char('"') || format[i] == QLatin1Char('\'')) {
            QChar q = format[i++];
            while (i < n && format[i] != q)
                out += format[i++];
            ++i;
            continue;
        }
        int len = run(c);
        if (c == QLatin1Char('d')) {
            out += len >= 2 ? QString::asprintf("%02d", d.day()) : QString::number(d.day());
        } else if (c == QLatin1Char('m')) {
            out += len >= 2 ? QString::asprintf("%02d", d.month()) : QString::number(d.month());
        } else if (c == QLatin1Char('y')) {
            out += len >= 3 ? QString::asprintf("%04d", d.year()) : QString::asprintf("%02d", d.year() % 100);
        } else if (c == QLatin1Char('h')) {
            out += len >= 2 ? QString::asprintf("%02d", t.hour()) : QString::number(t.hour());
        } else if (c == QLatin1Char('n')) {
            out += len >= 2 ? QString::asprintf("%02d", t.minute()) : QString::number(t.minute());
        } else if (c == QLatin1Char('s')) {
            out += len >= 2 ? QString::asprintf("%02d", t.second()) : QString::number(t.second());
        } else {
            out += format.mid(i, len);
        }
        i += len;
    }
    return out;
}

QString DateToStr(const QDate& d) { return d.isValid() ? FormatDateTime(QStringLiteral("dd/mm/yyyy"), QDateTime(d, QTime(0, 0))) : QString(); }

QString DateTimeToStr(const QDateTime& dt)
{
    if (!dt.isValid())
        return {};
    if (dt.time() == QTime(0, 0))
        return DateToStr(dt.date());
    return FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), dt);
}

std::optional<QDate> StrToDate(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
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
    switch (value.typeId()) {
    case QMetaType::QDate:
        return displayFormat.isEmpty() ? DateToStr(value.toDate())
                                       : FormatDateTime(displayFormat, QDateTime(value.toDate(), QTime(0, 0)));
    case QMetaType::QDateTime:
        return displayFormat.isEmpty() ? DateTimeToStr(value.toDateTime()) : FormatDateTime(displayFormat, value.toDateTime());
    case QMetaType::Double:
    case QMetaType::Float: {
        if (!displayFormat.isEmpty())
            return FormatFloat(displayFormat, value.toDouble());
        QString t = QString::number(value.toDouble(), 'g', 15);
        return t.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        if (!displayFormat.isEmpty())
            return FormatDecimal(displayFormat, QString::number(value.toLongLong()));
        return QString::number(value.toLongLong());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        break;
    }
    return value.toString();
}

}  // namespace ui
