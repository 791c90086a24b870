/*
 * Turns numbers, dates, fields and variants into display text with Brazilian separators and
 * Portuguese names, guided by a pattern. FormatField and FormatValue choose the route by type.
 * Numbers end up in FormatDecimal, which works on decimal digits held as text, picks one of up to
 * three pattern sections by sign and zero, and lets formatSection lay the digits out. Dates go to
 * FormatDateTime, which reads the pattern as runs of letters. Patterns use a point for the decimal
 * place and a comma for grouping, while the output has them the other way round.
 */
#include "sql/Format.h"

#include "sql/Query.h"
#include "sql/QueryInternal.h"

#include <charconv>
#include <cmath>

namespace sql {

namespace {

// A number as sign and digit strings, so its length is not bound by any numeric type. Zero may
// have an empty intDigits, and code that prints it must allow for that.
struct Decimal {
    bool negative = false;
    QString intDigits;   // no leading zeros ("" for zero)
    QString fracDigits;  // as given
};

bool parseDecimal(const QString& text, Decimal& d) {
    QString t = text.trimmed();
    if (t.startsWith(u'-')) { d.negative = true; t.remove(0, 1); }
    else if (t.startsWith(u'+')) t.remove(0, 1);
    const int dot = t.indexOf(u'.');
    QString ip = dot < 0 ? t : t.left(dot);
    QString fp = dot < 0 ? QString() : t.mid(dot + 1);
    // Either side of the point may be missing, as in "5." or ".5", but not both. An exponent or a
    // word fails the digit checks below, and d is then only partly filled, so callers must not use
    // it after false.
    if (ip.isEmpty() && fp.isEmpty()) return false;
    for (QChar c : ip) if (!c.isDigit()) return false;
    for (QChar c : fp) if (!c.isDigit()) return false;
    int lead = 0;
    while (lead < ip.size() && ip[lead] == u'0') ++lead;
    d.intDigits = ip.mid(lead);
    d.fracDigits = fp;
    return true;
}

// Rounds to `places` fraction digits, half away from zero.
void roundDecimal(Decimal& d, int places) {
    if (d.fracDigits.size() <= places) {
        d.fracDigits = d.fracDigits.leftJustified(places, u'0');
        return;
    }
    // The first dropped digit decides alone, and the sign plays no part, which makes halves go
    // away from zero.
    const bool up = d.fracDigits[places] >= u'5';
    QString digits = d.intDigits + d.fracDigits.left(places);
    if (up) {
        // Carries through the nines. 9.995 to 2 places: "999" becomes "000", the carry runs off
        // the front and a 1 is prepended, giving "1000", split into "10" and "00". For 0.5 to 0
        // places the digit string is empty, i starts at -1 and the result is "1".
        int i = digits.size() - 1;
        while (i >= 0) {
            if (digits[i] == u'9') { digits[i] = u'0'; --i; }
            else { digits[i] = QChar(digits[i].unicode() + 1); break; }
        }
        if (i < 0) digits.prepend(u'1');
    }
    d.intDigits = digits.left(digits.size() - places);
    d.fracDigits = digits.right(places);
    int lead = 0;
    while (lead < d.intDigits.size() && d.intDigits[lead] == u'0') ++lead;
    d.intDigits = d.intDigits.mid(lead);
}

bool isZero(const Decimal& d) {
    for (QChar c : d.intDigits) if (c != u'0') return false;
    for (QChar c : d.fracDigits) if (c != u'0') return false;
    return true;
}

// Splits at semicolons outside quotes. The quotes stay in the pieces because formatSection still
// has to tell literals from placeholders. There is always at least one section, possibly empty.
QStringList splitSections(const QString& pattern) {
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            cur += c;
            if (c == quote) quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            cur += c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

// Puts a point wherever the digits still to come are a multiple of three: 1234567 gives 1.234.567.
QString group(const QString& digits) {
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += u'.';
        out += digits[i];
    }
    return out;
}

// Lays out one section in two passes: the first counts placeholders, the second writes. For
// "#,##0.00" and 1234.5 the first finds 4 integer places, the zero at index 3 and 2 fraction
// places; the digits become "1.234" and "50", and the second writes "1.234,50". The sign is
// ignored here; the caller deals with it.
QString formatSection(const QString& section, Decimal d) {
    // Read the layout of the placeholders.
    int intPlaces = 0, firstZeroInt = -1, fracPlaces = 0, lastZeroFrac = 0;
    bool seenPoint = false, grouping = false, anyPlaceholder = false;
    {
        QChar quote;
        for (QChar c : section) {
            if (!quote.isNull()) { if (c == quote) quote = QChar(); continue; }
            if (c == u'\'' || c == u'"') { quote = c; continue; }
            if (c == u'0' || c == u'#') {
                anyPlaceholder = true;
                if (seenPoint) {
                    ++fracPlaces;
                    if (c == u'0') lastZeroFrac = fracPlaces;
                } else {
                    // The leftmost 0 makes every integer place after it mandatory, so "0##" asks
                    // for three digits.
                    if (c == u'0' && firstZeroInt < 0) firstZeroInt = intPlaces;
                    ++intPlaces;
                }
            } else if (c == u'.' && !seenPoint) {
                seenPoint = true;
            } else if (c == u',') {
                grouping = true;
            }
        }
    }
    // Without a placeholder the number itself does not appear, which lets a section such as "-"
    // stand for zero.
    if (!anyPlaceholder) {
        // Only literal text.
        QString out;
        QChar quote;
        for (QChar c : section) {
            if (!quote.isNull()) { if (c == quote) quote = QChar(); else out += c; continue; }
            if (c == u'\'' || c == u'"') { quote = c; continue; }
            out += c;
        }
        return out;
    }
    roundDecimal(d, fracPlaces);
    const int minInt = firstZeroInt < 0 ? 0 : intPlaces - firstZeroInt;
    QString intText = d.intDigits;
    // Padding comes before grouping so that the added zeros are grouped too: "0,000" with 5 gives
    // "0.005".
    if (intText.size() < minInt) intText = QString(minInt - intText.size(), u'0') + intText;
    if (grouping) intText = group(intText);
    // Zeros at the end are cut back only as far as the last 0 placeholder: "0.0##" turns 1.5 into
    // "500" and then "5".
    QString frac = d.fracDigits;
    while (frac.size() > lastZeroFrac && frac.endsWith(u'0')) frac.chop(1);

    QString out;
    QChar quote;
    bool intWritten = false, fracStarted = false, pointPassed = false;
    int fracIndex = 0;
    for (QChar c : section) {
        if (!quote.isNull()) { if (c == quote) quote = QChar(); else out += c; continue; }
        if (c == u'\'' || c == u'"') { quote = c; continue; }
        if ((c == u'0' || c == u'#') && !pointPassed) {
            // The first integer placeholder writes the whole integer part and the others write
            // nothing, so large numbers are not cut off. Literals between placeholders therefore
            // follow all the digits: "00-00" with 1234 gives "1234-".
            if (!intWritten) { out += intText; intWritten = true; }
        } else if (c == u'.' && !pointPassed) {
            pointPassed = true;
            if (!intWritten) { out += intText; intWritten = true; }
            // The decimal comma appears only if fraction digits are left: "0.##" with 3 gives "3".
            if (!frac.isEmpty()) { out += u','; fracStarted = true; }
        } else if ((c == u'0' || c == u'#') && pointPassed) {
            if (fracStarted && fracIndex < frac.size()) out += frac[fracIndex];
            ++fracIndex;
        } else if (c == u',') {
            // grouping marker, nothing of its own
        } else {
            out += c;
        }
    }
    if (!intWritten) out += intText;
    return out;
}

QString shortestFixed(double v) {
    char buf[400];
    // Gives the shortest digits that read back as the same double, with a point in any locale and
    // no exponent, which parseDecimal would refuse. The longest finite values need fewer than 330
    // characters, so the buffer suffices.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}

// The form without a pattern: no grouping, no zeros at the end of the fraction and no minus on
// zero, so "-0.00" gives "0".
QString plainComma(const Decimal& d) {
    QString frac = d.fracDigits;
    while (frac.endsWith(u'0')) frac.chop(1);
    QString out = d.intDigits.isEmpty() ? QStringLiteral("0") : d.intDigits;
    if (!frac.isEmpty()) out += u',' + frac;
    if (d.negative && !isZero(d)) out.prepend(u'-');
    return out;
}

}  // namespace

QString FormatDecimal(const QString& pattern, const QString& decimal) {
    Decimal d;
    if (!parseDecimal(decimal, d)) return decimal;  // NaN and the like: as they are
    if (pattern.isEmpty()) return plainComma(d);
    const QStringList sections = splitSections(pattern);
    const QString positive = sections.value(0);
    // Which section: decided on the value rounded as the positive section rounds it.
    int fracPlaces = 0;
    {
        const int point = positive.indexOf(u'.');
        if (point >= 0)
            for (int i = point + 1; i < positive.size(); ++i)
                if (positive[i] == u'0' || positive[i] == u'#') ++fracPlaces;
    }
    // The rounded copy only chooses the section; formatSection gets the original digits and rounds
    // once, to its own places. With "0.00;(0.00);-", -0.004 rounds to zero and shows "-"; without
    // a third section it shows "0,00", with no minus.
    Decimal rounded = d;
    roundDecimal(rounded, fracPlaces);
    Decimal magnitude = d;
    magnitude.negative = false;
    if (isZero(rounded)) {
        if (sections.size() >= 3 && !sections[2].isEmpty()) return formatSection(sections[2], magnitude);
        return formatSection(positive, magnitude);
    }
    if (d.negative) {
        // A negative section brings its own sign, so -1.5 under "(0.00)" gives "(1,50)". If it is
        // missing or empty, a minus goes before the positive layout.
        if (sections.size() >= 2 && !sections[1].isEmpty()) return formatSection(sections[1], magnitude);
        return u'-' + formatSection(positive, magnitude);
    }
    return formatSection(positive, magnitude);
}

// Rounding works on the shortest decimal text, not on the binary value: 2.675 is stored slightly
// below that, yet "0.00" gives "2,68". Infinity and NaN ignore the pattern.
QString FormatFloat(const QString& pattern, double value) {
    if (!std::isfinite(value)) return QString::number(value);
    return FormatDecimal(pattern, shortestFixed(value));
}

QString FormatDateTime(const QString& pattern, const QDateTime& value) {
    static const char* const monthsShort[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                              "jul", "ago", "set", "out", "nov", "dez"};
    static const char* const monthsLong[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                             "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
    static const char* const daysShort[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
    static const char* const daysLong[] = {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                                           "quinta-feira", "sexta-feira",   "sábado"};
    if (!value.isValid()) return {};
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    // Tells whether a coming m or mm means minutes. In "dd/mm/yyyy hh:mm" the first mm is the
    // month; hh sets the flag, the colon keeps it, and the second mm is the minute.
    bool afterHour = false;
    const int n = pattern.size();
    int i = 0;
    auto run = [&](QChar c) {
        int j = i;
        while (j < n && pattern[j].toLower() == c) ++j;
        return j - i;
    };
    while (i < n) {
        const QChar c = pattern[i];
        const QChar lc = c.toLower();
        // Quoted text is copied as it is and leaves afterHour alone, so "hh'h'mm" still ends in
        // minutes. An unclosed quote takes the rest of the pattern.
        if (c == u'\'' || c == u'"') {
            int j = pattern.indexOf(c, i + 1);
            if (j < 0) j = n;
            out += pattern.mid(i + 1, j - i - 1);
            i = j + 1;
            continue;
        }
        if (lc == u'd') {
            const int k = run(u'd');
            // Qt counts Monday as 1 to Sunday as 7; the remainder moves Sunday to index 0, where
            // the name tables start.
            const int dow = d.dayOfWeek() % 7;  // Sunday first
            if (k == 1) out += QString::number(d.day());
            else if (k == 2) out += QString::number(d.day()).rightJustified(2, u'0');
            else if (k == 3) out += QString::fromUtf8(daysShort[dow]);
            else out += QString::fromUtf8(daysLong[dow]);
            i += k;
        } else if (lc == u'm') {
            const int k = run(u'm');
            if (afterHour && k <= 2) {
                out += k == 1 ? QString::number(t.minute()) : QString::number(t.minute()).rightJustified(2, u'0');
                afterHour = false;
            } else if (k == 1) out += QString::number(d.month());
            else if (k == 2) out += QString::number(d.month()).rightJustified(2, u'0');
            else if (k == 3) out += QString::fromUtf8(monthsShort[d.month() - 1]);
            else out += QString::fromUtf8(monthsLong[d.month() - 1]);
            i += k;
        } else if (lc == u'y') {
            const int k = run(u'y');
            out += k <= 2 ? QString::number(d.year() % 100).rightJustified(2, u'0')
                          : QString::number(d.year()).rightJustified(4, u'0');
            i += k;
        } else if (lc == u'h') {
            const int k = run(u'h');
            out += k == 1 ? QString::number(t.hour()) : QString::number(t.hour()).rightJustified(2, u'0');
            afterHour = true;
            i += k;
            // Skips the reset at the end of the loop, which would clear the flag just set.
            continue;
        } else if (lc == u'n') {
            const int k = run(u'n');
            out += k == 1 ? QString::number(t.minute()) : QString::number(t.minute()).rightJustified(2, u'0');
            i += k;
        } else if (lc == u's') {
            const int k = run(u's');
            out += k == 1 ? QString::number(t.second()) : QString::number(t.second()).rightJustified(2, u'0');
            i += k;
        } else if (lc == u'z') {
            const int k = run(u'z');
            out += k >= 3 ? QString::number(t.msec()).rightJustified(3, u'0') : QString::number(t.msec());
            i += k;
        } else {
            out += c;
            ++i;
            // Other literals end the link to the hour: in "hh/mm" the mm is the month.
            if (c != u':' && c != u' ') afterHour = false;
            continue;
        }
        if (lc != u'm') afterHour = false;
    }
    return out;
}

QString FormatField(const Field& field, const QString& pattern) {
    if (field.IsNull()) return {};
    if (pattern.isEmpty()) return field.AsString();
    switch (field.Type()) {
        case DataType::Float: return FormatFloat(pattern, field.AsFloat());
        case DataType::Integer: case DataType::Numeric: {
            const std::string_view s = field.AsUtf8();
            // Integers and numerics stay text on this path; a double holds only 15 to 17
            // significant digits and could change long values.
            return FormatDecimal(pattern, QString::fromLatin1(s.data(), qsizetype(s.size())));
        }
        case DataType::Date: case DataType::DateTime: return FormatDateTime(pattern, field.AsDateTime());
        default: return field.AsString();
    }
}

QString FormatValue(const QVariant& value, const QString& pattern) {
    if (!value.isValid() || value.isNull()) return {};
    switch (value.typeId()) {
        case QMetaType::Double: case QMetaType::Float:
            if (pattern.isEmpty()) return detail::decimalComma(QString::fromLatin1(detail::shortestDouble(value.toDouble())));
            return FormatFloat(pattern, value.toDouble());
        case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Short: case QMetaType::Long:
        case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::UShort: case QMetaType::ULong:
            if (pattern.isEmpty()) return value.toString();
            return FormatDecimal(pattern, value.toString());
        case QMetaType::QDate: {
            // Midnight stands in for the missing time, so time letters in a pattern print zeros.
            const QDateTime dt(value.toDate(), QTime(0, 0));
            return FormatDateTime(pattern.isEmpty() ? QStringLiteral("dd/mm/yyyy") : pattern, dt);
        }
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            // Without a pattern, a time of exactly midnight is taken as a plain date and left out.
            if (pattern.isEmpty())
                return FormatDateTime(dt.time() == QTime(0, 0) ? QStringLiteral("dd/mm/yyyy") : QStringLiteral("dd/mm/yyyy hh:nn:ss"), dt);
            return FormatDateTime(pattern, dt);
        }
        case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        default: return value.toString();
    }
}

}  // namespace sql
