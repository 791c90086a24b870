// Editing a buffered query: states, the row cache, writing cached changes, calculated fields,
// the notifications for data-aware controls and master-detail.

#include "sql/DataSource.h"
#include "sql/Format.h"
#include "sql/QueryInternal.h"
#include "sql/UpdateSQL.h"
#include "sql/Transaction.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include <QRegularExpression>

namespace sql {

using namespace detail;

namespace {

// Runs the stored callable when the guard goes out of scope, also while an exception unwinds, so
// the temporary state swaps below are put back when a callback throws. Keep the guard in a named
// variable: a discarded temporary would run at the end of its own statement. The callable itself
// must not throw, since a destructor that throws ends the program.
template <class F> struct Finally {
    F f;
    ~Finally() { f(); }
};
// The guard is returned as a temporary built in the caller's variable, so no second copy exists
// whose destructor would run f too early.
template <class F> Finally<F> finally(F f) { return Finally<F>{std::move(f)}; }

// "1.2300" -> "1.23", "-0.0" -> "0", "007" -> "7"; text that is no plain decimal comes back as is.
QByteArray canonicalNumber(const QByteArray& in) {
    // Works on a trimmed copy, split at the first dot. For " -007.500" the sign is taken off,
    // "007" loses its leading zeros and "500" its trailing ones, and "-7.5" comes back.
    QByteArray t = in.trimmed();
    bool neg = false;
    if (t.startsWith('-')) { neg = true; t.remove(0, 1); }
    else if (t.startsWith('+')) t.remove(0, 1);
    const int dot = t.indexOf('.');
    QByteArray ip = dot < 0 ? t : t.left(dot), fp = dot < 0 ? QByteArray() : t.mid(dot + 1);
    // Any character but an ASCII digit returns the input untouched, spaces included. "1e5" or
    // "NaN" therefore compare by their exact text in sameCell().
    for (char c : ip) if (c < '0' || c > '9') return in;
    for (char c : fp) if (c < '0' || c > '9') return in;
    // Stops before the last digit, so "000" becomes "0" and not an empty string.
    int lead = 0;
    while (lead < ip.size() - 1 && ip[lead] == '0') ++lead;
    ip = ip.mid(lead);
    // Reached by ".5", which becomes "0.5", and by empty text, which becomes "0".
    if (ip.isEmpty()) ip = "0";
    while (fp.endsWith('0')) fp.chop(1);
    QByteArray out = fp.isEmpty() ? ip : ip + '.' + fp;
    if (neg && out != "0") out.prepend('-');
    return out;
}

// Text typed on screen (or written by code) into an exact decimal with a point. With a comma the
// comma is the decimal sign and dots group thousands; without one, a single dot is the decimal
// point and several dots group thousands.
bool parseNumberText(const QString& in, QString& out) {
    // Splits into sign, whole part and fraction, then joins them with a point: "-1.234,50" gives
    // "-1234.50". When it returns false, out is left as it was. Range isn't checked, so callers
    // that need an integer still have to convert and test the result.
    QString t = in.trimmed();
    QString sign;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        if (t[0] == u'-') sign = QStringLiteral("-");
        t = t.mid(1).trimmed();
    }
    QString ip, fp;
    // Checks group lengths alone; that the characters are digits is tested further down.
    // "1.234.567" passes, "1234.567" fails for its four-character first group, and text without
    // dots passes whatever its length.
    auto groupedOk = [](const QString& s) {
        const QStringList parts = s.split(u'.');
        if (parts.size() == 1) return true;
        if (parts[0].isEmpty() || parts[0].size() > 3) return false;
        for (int i = 1; i < parts.size(); ++i)
            if (parts[i].size() != 3) return false;
        return true;
    };
    if (t.contains(u',')) {
        if (t.count(u',') > 1) return false;
        const int comma = t.indexOf(u',');
        ip = t.left(comma);
        fp = t.mid(comma + 1);
        if (!groupedOk(ip)) return false;
        ip.remove(u'.');
    } else if (t.count(u'.') > 1) {
        if (!groupedOk(t)) return false;
        ip = t;
        ip.remove(u'.');
    } else {
        const int dot = t.indexOf(u'.');
        ip = dot < 0 ? t : t.left(dot);
        fp = dot < 0 ? QString() : t.mid(dot + 1);
    }
    // Refuses a lone sign, "." or ",", while ",5" goes on and becomes "0.5".
    if (ip.isEmpty() && fp.isEmpty()) return false;
    for (QChar c : ip) if (!c.isDigit()) return false;
    for (QChar c : fp) if (!c.isDigit()) return false;
    if (ip.isEmpty()) ip = QStringLiteral("0");
    out = sign + ip + (fp.isEmpty() ? QString() : u'.' + fp);
    return true;
}

// Milliseconds are written just when they aren't zero, so a whole second has a single spelling,
// such as "2024-03-05 08:30:00".
QByteArray stampText(const QDateTime& dt) {
    const QTime t = dt.time();
    return dt.toString(t.msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz") : QStringLiteral("yyyy-MM-dd HH:mm:ss"))
        .toLatin1();
}

// Day comes before month: "5/3/2024" is 5 March. ISO text is the fallback, and an invalid QDate
// comes back when nothing fits, so callers have to test isValid().
QDate parseDateText(const QString& t) {
    for (const char* f : {"d/M/yyyy", "dd/MM/yyyy"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    return QDate::fromString(t, Qt::ISODate);
}

// The first format giving a valid value wins, so the order of attempts matters. When none fits the
// result is invalid, and the caller turns that into its own error.
QDateTime parseDateTimeText(const QString& t) {
    for (const char* f : {"d/M/yyyy H:mm:ss", "d/M/yyyy H:mm:ss.zzz", "d/M/yyyy H:mm"}) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
        if (dt.isValid()) return dt;
    }
    const QDate d = parseDateText(t);
    if (d.isValid()) return QDateTime(d, QTime(0, 0));
    QString iso = t;
    if (iso.size() > 10 && iso[10] == u' ') iso[10] = u'T';
    return QDateTime::fromString(iso, Qt::ISODateWithMs);
}

// Hex form of bytea: the bytes 41 0A become "\x410a". A cell in this form holds no zero byte, so
// it can travel as a text parameter.
QByteArray byteaText(const QByteArray& bytes) { return "\\x" + bytes.toHex(); }

// Gives a calculated field, which has no database column behind it, a type OID to report. Integers
// take the 64-bit type, matching the qint64 the setters use; types not listed become text.
unsigned oidFor(DataType t) {
    switch (t) {
        case DataType::Integer: return OID_INT8;
        case DataType::Float: return OID_FLOAT8;
        case DataType::Numeric: return OID_NUMERIC;
        case DataType::Date: return OID_DATE;
        case DataType::DateTime: return OID_TIMESTAMP;
        case DataType::Time: return OID_TIME;
        case DataType::Boolean: return OID_BOOL;
        case DataType::Blob: return OID_BYTEA;
        default: return OID_TEXT;
    }
}

// Accepts ";" and "," as separators and drops blank entries, so "id; ,code" gives "id" and "code".
// Order is kept, and resolveSourceColumns() relies on it when it takes the table from the first
// key.
QStringList keyList(const QString& keys) {
    QStringList out;
    for (QString k : keys.split(QRegularExpression(QStringLiteral("[;,]")))) {
        k = k.trimmed();
        if (!k.isEmpty()) out << k;
    }
    return out;
}

// Doubles embedded quotes, so a"b becomes "a""b". Quoting also keeps upper-case letters, which
// PostgreSQL would otherwise fold to lower case.
QString quoteIdent(const QString& name) {
    QString n = name;
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

// Both texts go through a single arg() call: with chained calls, a value that itself contains "%2"
// would have that part replaced by the field name.
DatabaseError badValue(const QString& field, const QString& value) {
    return DatabaseError(QStringLiteral("'%1' não é um valor válido para o campo %2.").arg(value, field));
}

// Whether two cells hold the same value for a field of that type (numbers compared as numbers).
template <class Cell> bool sameCell(DataType type, const Cell& a, const Cell& b) {
    if (a.null != b.null) return false;
    if (a.null) return true;
    // Equal text settles it before any parsing. Two Float cells holding "NaN" thus count as the
    // same, although NaN doesn't equal itself as a double.
    if (a.text == b.text) return true;
    switch (type) {
        case DataType::Integer: case DataType::Numeric: return canonicalNumber(a.text) == canonicalNumber(b.text);
        case DataType::Float: {
            bool ok1 = false, ok2 = false;
            const double x = a.text.toDouble(&ok1), y = b.text.toDouble(&ok2);
            return ok1 && ok2 && x == y;
        }
        case DataType::DateTime: {
            const QDateTime x = parseTimestamp(std::string_view(a.text.constData(), size_t(a.text.size())));
            const QDateTime y = parseTimestamp(std::string_view(b.text.constData(), size_t(b.text.size())));
            // A stamp that doesn't parse differs from everything but its own identical text, which
            // was accepted above.
            return x.isValid() && x == y;
        }
        default: return false;
    }
}

}  // namespace

// ---- Field: editing and formats ----

void Field::checkWritable() const {
    // The visiting test comes first because VisitRow() has moved cur_ to another row: an
    // assignment would land there even though the query may be in Edit state. During CalcFields a
    // database field is refused, so a calculation can't alter stored data.
    const Query& q = *query_;
    if (q.visiting_)
        throw DatabaseError(QStringLiteral("O campo '%1' não pode ser alterado durante a leitura de outra linha.").arg(name_));
    if (readOnly_) throw DatabaseError(QStringLiteral("O campo '%1' não pode ser modificado.").arg(name_));
    const DataSetState st = q.state_;
    if (st == DataSetState::Edit || st == DataSetState::Insert) return;
    if (calculated_ && st == DataSetState::CalcFields) return;
    throw DatabaseError(
        QStringLiteral("O conjunto de dados não está em modo de edição ou inserção (campo %1).").arg(name_));
}

// The single path by which the setters reach a cell. It writes server-style text, marks the field
// and the row as modified, then lets fieldAssigned() recalculate and tell the controls.
void Field::store(bool null, const QByteArray& text) {
    checkWritable();
    Query& q = *query_;
    if (q.cur_ < 0 || size_t(q.cur_) >= q.rows_.size())
        throw DatabaseError(QStringLiteral("Não há registro corrente (campo %1).").arg(name_));
    Query::Row& row = q.rows_[size_t(q.cur_)];
    // A row may still have just the database columns; it is widened before the cell of a
    // calculated field is touched.
    if (size_t(index_) >= row.size()) row.resize(q.fields_.size());
    Query::Cell& c = row[size_t(index_)];
    c.null = null;
    c.text = null ? QByteArray() : text;
    // Values set by OnCalcFields are derived, so they neither mark the row as modified nor send a
    // field-change notice. Otherwise merely recalculating a row would make checkBrowseMode() post
    // it.
    if (q.state_ == DataSetState::CalcFields) return;
    modified_ = true;
    q.modified_ = true;
    q.fieldAssigned(*this);
}

void Field::Clear() { store(true, {}); }

void Field::SetInteger(qint64 v) {
    // store() checks this too, but the early call makes a write in the wrong state report the
    // state rather than a type mismatch. The other typed setters do the same.
    checkWritable();
    switch (type_) {
        case DataType::Boolean: store(false, v ? "t" : "f"); break;
        case DataType::Date: case DataType::DateTime: case DataType::Time: case DataType::Blob:
            throw badValue(name_, QString::number(v));
        default: store(false, QByteArray::number(v)); break;
    }
}

void Field::SetFloat(double v) {
    checkWritable();
    switch (type_) {
        case DataType::Integer: {
            // std::round takes halves away from zero: 2.5 is stored as 3 and -2.5 as -3.
            const double r = std::round(v);
            if (!std::isfinite(r) || r < double(std::numeric_limits<qint64>::min()) ||
                r > double(std::numeric_limits<qint64>::max()))
                throw badValue(name_, QString::number(v));
            store(false, QByteArray::number(qint64(r)));
            break;
        }
        case DataType::Float: case DataType::Numeric: store(false, shortestDouble(v)); break;
        case DataType::Boolean: store(false, v != 0 ? "t" : "f"); break;
        case DataType::String: store(false, decimalComma(QString::fromLatin1(shortestDouble(v))).toUtf8()); break;
        default: throw badValue(name_, QString::number(v));
    }
}

void Field::SetNumeric(const QString& decimal) {
    checkWritable();
    // Only a plain decimal with a point here.
    static const QRegularExpression plain(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    QString t = decimal.trimmed();
    if (!plain.match(t).hasMatch()) throw badValue(name_, decimal);
    if (t.startsWith(u'+')) t.remove(0, 1);
    switch (type_) {
        case DataType::Integer: {
            // Dropping trailing zeros first lets "12.00" take the exact integer path below. "12.5"
            // keeps its point and goes through SetFloat(), which stores 13; SetString() refuses
            // such a fraction instead.
            const QByteArray c = canonicalNumber(t.toLatin1());
            if (c.contains('.')) SetFloat(c.toDouble());
            else {
                bool ok = false;
                const qint64 v = c.toLongLong(&ok);
                if (!ok) throw badValue(name_, decimal);
                store(false, QByteArray::number(v));
            }
            break;
        }
        // The digits are kept as given, with no trip through double, so "1.50" stays "1.50" and
        // long decimals lose nothing.
        case DataType::Float: case DataType::Numeric: store(false, t.toLatin1()); break;
        case DataType::Boolean: store(false, canonicalNumber(t.toLatin1()) != "0" ? "t" : "f"); break;
        case DataType::String: store(false, decimalComma(t).toUtf8()); break;
        default: throw badValue(name_, decimal);
    }
}

void Field::SetString(const QString& v) {
    checkWritable();
    switch (type_) {
        // Text keeps its spaces, and an empty string stays an empty string. For types other than
        // text and Blob, blank input means NULL, as decided below.
        case DataType::String: case DataType::Unknown: store(false, v.toUtf8()); return;
        case DataType::Blob: store(false, byteaText(v.toUtf8())); return;
        default: break;
    }
    const QString t = v.trimmed();
    if (t.isEmpty()) { store(true, {}); return; }
    switch (type_) {
        case DataType::Integer: {
            bool ok = false;
            const qint64 n = t.toLongLong(&ok);
            // Plain digits are done here. Otherwise the screen notation is tried: "1.234,00"
            // becomes "1234.00", then "1234", and is stored as an integer.
            if (ok) { store(false, QByteArray::number(n)); return; }
            QString dec;
            if (!parseNumberText(t, dec)) throw badValue(name_, v);
            const QByteArray c = canonicalNumber(dec.toLatin1());
            // A real fraction is an error rather than being rounded, so what the user typed isn't
            // changed unnoticed.
            if (c.contains('.')) throw badValue(name_, v);
            const qint64 m = c.toLongLong(&ok);
            if (!ok) throw badValue(name_, v);
            store(false, QByteArray::number(m));
            return;
        }
        case DataType::Float: case DataType::Numeric: {
            QString dec;
            if (!parseNumberText(t, dec)) throw badValue(name_, v);
            // Stored as decimal text: "1.234,50" arrives here as "1234.50".
            store(false, dec.toLatin1());
            return;
        }
        case DataType::Date: {
            const QDate d = parseDateText(t);
            if (!d.isValid()) throw badValue(name_, v);
            store(false, d.toString(Qt::ISODate).toLatin1());
            return;
        }
        case DataType::DateTime: {
            const QDateTime dt = parseDateTimeText(t);
            if (!dt.isValid()) throw badValue(name_, v);
            store(false, stampText(dt));
            return;
        }
        case DataType::Boolean: {
            // Lower-casing first makes the English and Portuguese words match in any case. Blank
            // text has already been stored as NULL, so an unknown word is what ends in the error.
            const QString l = t.toLower();
            if (l == u"true" || l == u"t" || l == u"1" || l == u"s" || l == u"sim" || l == u"y" || l == u"yes")
                store(false, "t");
            else if (l == u"false" || l == u"f" || l == u"0" || l == u"n" || l == u"não" || l == u"nao" || l == u"no")
                store(false, "f");
            else
                throw badValue(name_, v);
            return;
        }
        // Time values get here: they are stored trimmed but otherwise as typed, and PostgreSQL
        // interprets the text when the row is written.
        default: store(false, t.toUtf8()); return;
    }
}

void Field::SetDate(const QDate& v) {
    checkWritable();
    // An invalid date stands for "no value" and clears the field instead of raising an error.
    if (!v.isValid()) { store(true, {}); return; }
    switch (type_) {
        case DataType::Date: store(false, v.toString(Qt::ISODate).toLatin1()); break;
        case DataType::DateTime: store(false, stampText(QDateTime(v, QTime(0, 0)))); break;
        case DataType::String: store(false, v.toString(QStringLiteral("dd/MM/yyyy")).toUtf8()); break;
        default: throw badValue(name_, v.toString(QStringLiteral("dd/MM/yyyy")));
    }
}

void Field::SetDateTime(const QDateTime& v) {
    checkWritable();
    if (!v.isValid()) { store(true, {}); return; }
    switch (type_) {
        // A Date field keeps the day and drops the time of day.
        case DataType::Date: store(false, v.date().toString(Qt::ISODate).toLatin1()); break;
        case DataType::DateTime: store(false, stampText(v)); break;
        case DataType::Time: store(false, v.time().toString(QStringLiteral("HH:mm:ss")).toLatin1()); break;
        case DataType::String:
            // Midnight is left out of the text: 5 March 2024 at 00:00 gives "05/03/2024", while
            // 08:30 adds " 08:30:00".
            store(false, (v.time() == QTime(0, 0) ? v.toString(QStringLiteral("dd/MM/yyyy"))
                                                   : v.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))
                             .toUtf8());
            break;
        default: throw badValue(name_, v.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    }
}

void Field::SetBoolean(bool v) {
    checkWritable();
    switch (type_) {
        case DataType::Boolean: store(false, v ? "t" : "f"); break;
        case DataType::Integer: case DataType::Float: case DataType::Numeric: store(false, v ? "1" : "0"); break;
        case DataType::String: store(false, v ? "True" : "False"); break;
        default: throw badValue(name_, v ? QStringLiteral("True") : QStringLiteral("False"));
    }
}

void Field::SetBlob(const QByteArray& v) {
    checkWritable();
    switch (type_) {
        case DataType::Blob: store(false, byteaText(v)); break;
        // The bytes go into the cell unchanged. SetString() puts UTF-8 there, so the caller has to
        // supply UTF-8 as well.
        case DataType::String: store(false, v); break;
        default: SetString(QString::fromUtf8(v)); break;
    }
}

void Field::SetValue(const QVariant& v) {
    if (!v.isValid() || v.isNull()) { Clear(); return; }
    // The variant's own type picks the setter, and that setter converts to the field's type. Types
    // without a case, QTime among them, go through their string form and SetString().
    switch (v.metaType().id()) {
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
        case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        case QMetaType::Char: case QMetaType::UChar: case QMetaType::SChar:
            SetInteger(v.toLongLong()); break;
        case QMetaType::Double: case QMetaType::Float: SetFloat(v.toDouble()); break;
        case QMetaType::QDate: SetDate(v.toDate()); break;
        case QMetaType::QDateTime: SetDateTime(v.toDateTime()); break;
        case QMetaType::Bool: SetBoolean(v.toBool()); break;
        case QMetaType::QByteArray: SetBlob(v.toByteArray()); break;
        default: SetString(v.toString()); break;
    }
}

QVariant Field::OldValue() const {
    Query& q = *query_;
    // Without a buffer there is no earlier version to show, so the old value is the current one,
    // unless an override row is set.
    if (q.forwardOnly_ && !q.overrideRow_) return Value();
    const Query::Row* o = q.currentOriginal();
    if (!o) return {};
    const Query::Row* savedRow = q.overrideRow_;
    const Query::Row* savedOrig = q.overrideOriginal_;
    // Value() is reused by making currentRow() answer with the original for the length of the
    // call. Both pointers are set, so a nested question for the original gets the same row. The
    // saved pointers are restored rather than cleared, as this can run while applyOne() has its
    // own override in place.
    q.overrideRow_ = o;
    q.overrideOriginal_ = o;
    auto restore = finally([&] { q.overrideRow_ = savedRow; q.overrideOriginal_ = savedOrig; });
    return Value();
}

// A newly inserted row has no original, and OldValue() then returns an invalid variant, so its
// fields count as having been null.
bool Field::OldIsNull() const { return !OldValue().isValid(); }

QString Field::OldAsString() const {
    Query& q = *query_;
    if (q.forwardOnly_ && !q.overrideRow_) return AsString();
    const Query::Row* o = q.currentOriginal();
    if (!o) return {};
    const Query::Row* savedRow = q.overrideRow_;
    const Query::Row* savedOrig = q.overrideOriginal_;
    q.overrideRow_ = o;
    q.overrideOriginal_ = o;
    auto restore = finally([&] { q.overrideRow_ = savedRow; q.overrideOriginal_ = savedOrig; });
    return AsString();
}

int Field::Size() const {
    // PostgreSQL stores the declared length plus 4 in the type modifier: varchar(30) arrives as 34
    // and gives 30. Zero means that no length was declared or that the type has none.
    if ((oid_ == OID_VARCHAR || oid_ == OID_BPCHAR) && typmod_ >= 4) return typmod_ - 4;
    return 0;
}

QString Field::DisplayText() const {
    if (IsNull()) return {};
    const bool number = type_ == DataType::Integer || type_ == DataType::Numeric || type_ == DataType::Float;
    // The money format is a default for numeric currency fields; an explicit display format takes
    // precedence.
    if (number && displayFormat_.isEmpty() && currency_) {
        static const QString money = QStringLiteral("\"R$ \"#,##0.00;-\"R$ \"#,##0.00");
        return FormatField(*this, money);
    }
    return FormatField(*this, displayFormat_);
}

QString Field::EditText() const { return FormatField(*this, editFormat_); }

// ---- Query: rows, state and notifications ----

const Query::Row* Query::currentRow() const {
    // The override wins over the cursor. This lets fields, update statements and error handlers
    // read the row being written without moving the cursor or disturbing the controls.
    if (overrideRow_) return overrideRow_;
    if (cur_ < 0 || size_t(cur_) >= rows_.size()) return nullptr;
    return &rows_[size_t(cur_)];
}

const Query::Row* Query::currentOriginal() const {
    // The original follows the same override. Otherwise the order is: the saved original if one
    // exists, nothing for an inserted row, and the row itself when it is unchanged or has no
    // bookkeeping entry.
    if (overrideRow_) return overrideOriginal_;
    if (cur_ < 0 || size_t(cur_) >= rows_.size()) return nullptr;
    if (size_t(cur_) >= meta_.size()) return &rows_[size_t(cur_)];
    const RowMeta& m = meta_[size_t(cur_)];
    if (m.hasOriginal) return &m.original;
    if (m.status == UpdateStatus::Inserted) return nullptr;
    return &rows_[size_t(cur_)];
}

// Gives the rows now in rows_ blank bookkeeping and forgets deletions and edit backups. It must
// run after rows_ has its final length, since meta_ is matched to it by index.
void Query::resetCache() {
    meta_.assign(rows_.size(), RowMeta{});
    deleted_.clear();
    writtenDeletes_.clear();
    editBackup_.clear();
    editMetaBackup_ = RowMeta{};
    modified_ = false;
    for (auto& f : fields_) f->modified_ = false;
}

void Query::extendRows() {
    if (int(fields_.size()) == dbFieldCount_) return;
    // Rows come with the database columns; the cells for calculated fields follow them, so indexes
    // below dbFieldCount_ keep their meaning.
    for (Row& r : rows_) r.resize(fields_.size());
}

void Query::notify(Notice n, Field* f) {
    if (controlsDisabled_ > 0) return;
    // Delivery goes over a copy because a listener may attach or detach sources meanwhile. The
    // lookup in the live list then skips one that was detached before its turn, whose pointer may
    // be gone.
    const auto sources = sources_;
    for (DataSource* s : sources)
        if (std::find(sources_.begin(), sources_.end(), s) != sources_.end()) s->deliver(int(n), f);
}

void Query::attachSource(DataSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void Query::detachSource(DataSource* s) { sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end()); }

void Query::EnableControls() {
    // Calls nest by count and a surplus call is ignored. Notices sent while the count was above
    // zero were dropped, not queued, so the last call sends two general ones to bring the controls
    // up to date.
    if (controlsDisabled_ == 0) return;
    if (--controlsDisabled_ == 0) {
        notify(Notice::Active);
        notify(Notice::DataSet);
    }
}

void Query::VisitRow(int row, const std::function<void()>& read) {
    if (forwardOnly_) throw DatabaseError(QStringLiteral("Operação não permitida em consulta unidirecional."));
    if (row < 0 || size_t(row) >= rows_.size())
        throw DatabaseError(QStringLiteral("Linha %1 fora do conjunto de dados.").arg(row));
    const int saved = cur_;
    // The old flag is kept instead of resetting to false, so that leaving an inner visit keeps the
    // outer one read-only.
    const bool wasVisiting = visiting_;
    cur_ = row;
    visiting_ = true;
    auto restore = finally([&] { cur_ = saved; visiting_ = wasVisiting; });
    read();
}

void Query::checkEditable() const {
    if (!active_) throw DatabaseError(QStringLiteral("A consulta não está aberta."));
    if (forwardOnly_) throw DatabaseError(QStringLiteral("Operação não permitida em consulta unidirecional."));
}

void Query::checkBrowseMode() {
    if (!active_) return;
    // Both notices go out before modified_ is read. A listener that assigns a field on
    // UpdateRecord thereby still influences whether the row is posted or dropped.
    notify(Notice::CheckBrowse);
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
        notify(Notice::UpdateRecord);
        // A row nothing was typed into is dropped rather than stored.
        if (modified_) Post();
        else Cancel();
    }
}

UpdateStatus Query::RowUpdateStatus() const {
    if (cur_ < 0 || size_t(cur_) >= meta_.size()) return UpdateStatus::Unmodified;
    return meta_[size_t(cur_)].status;
}

bool Query::UpdatesPending() const {
    if (!deleted_.empty()) return true;
    // A row begun by Insert() but not yet posted doesn't count. A row changed by an earlier post
    // does, even while it is being edited again.
    for (const RowMeta& m : meta_)
        if (m.status != UpdateStatus::Unmodified && !m.unposted) return true;
    return false;
}

void Query::SetCachedUpdates(bool on) {
    if (on == cachedUpdates_) return;
    // Without the cache a Post() or Delete() calls writePending(), which sends whatever is
    // pending, so leftovers from the cache would be written along with the next row.
    if (!on && UpdatesPending())
        throw DatabaseError(QStringLiteral("Existem alterações pendentes; grave-as ou cancele-as antes."));
    cachedUpdates_ = on;
}

void Query::SetUpdateObject(UpdateSQL* u) {
    if (u == updateObject_) return;
    // The link runs both ways and is one to one. The old object forgets this query, and a query
    // that held the new object gives it up, so no stale pointer remains on either side.
    if (updateObject_ && updateObject_->dataSet_ == this) updateObject_->dataSet_ = nullptr;
    updateObject_ = u;
    if (u) {
        if (u->dataSet_ && u->dataSet_ != this && u->dataSet_->updateObject_ == u) u->dataSet_->updateObject_ = nullptr;
        u->dataSet_ = this;
    }
}

// ---- editing ----

void Query::Edit() {
    checkEditable();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return;
    if (rows_.empty()) {
        Insert();
        return;
    }
    // Editing needs a current row, so a cursor outside the data goes to the first one.
    if (cur_ < 0 || size_t(cur_) >= rows_.size()) setCursor(0);
    if (BeforeEdit) BeforeEdit(*this);
    // Two earlier versions are kept. The backup is the row before this edit, used by Cancel(); the
    // original is the row as the database has it, used to find and compare it when writing. With a
    // price read as 10, posted to the cache as 12 and now edited again, the backup holds 12 and
    // the original 10.
    editBackup_ = rows_[size_t(cur_)];
    // Taken before the original is recorded below, so that Cancel() also removes that record.
    editMetaBackup_ = meta_[size_t(cur_)];
    RowMeta& m = meta_[size_t(cur_)];
    if (!m.hasOriginal && m.status == UpdateStatus::Unmodified) {
        m.original = rows_[size_t(cur_)];
        m.hasOriginal = true;
    }
    for (auto& f : fields_) f->modified_ = false;
    modified_ = false;
    state_ = DataSetState::Edit;
    notify(Notice::State);
    if (AfterEdit) AfterEdit(*this);
}

void Query::Insert() { beginInsert(false); }
void Query::Append() { beginInsert(true); }

void Query::beginInsert(bool append) {
    // An edit in progress is posted or dropped first. That can move the cursor or remove a row,
    // which is why the position is read after it.
    checkEditable();
    checkBrowseMode();
    if (BeforeInsert) BeforeInsert(*this);
    if (BeforeScroll) BeforeScroll(*this);
    const int prev = cur_;
    // Insert() puts the row in front of the current one, Append() at the end; without a current
    // row both use the end.
    const int pos = append || cur_ < 0 ? int(rows_.size()) : cur_;
    rows_.insert(rows_.begin() + pos, Row(fields_.size()));
    RowMeta m;
    m.status = UpdateStatus::Inserted;
    // Keeps the row out of UpdatesPending() and applyAll() until it is posted.
    m.unposted = true;
    meta_.insert(meta_.begin() + pos, m);
    insertPrevRow_ = prev;
    editBackup_.clear();
    editMetaBackup_ = m;
    for (auto& f : fields_) f->modified_ = false;
    setCursor(pos);
    // Set before OnNewRecord runs, because fields accept the default values just in an editing
    // state.
    state_ = DataSetState::Insert;
    notify(Notice::State);
    try {
        if (OnNewRecord) OnNewRecord(*this);
    } catch (...) {
        // If the handler fails the new row is taken out of both vectors again, which have to stay
        // of equal length, and the cursor returns to where it was.
        rows_.erase(rows_.begin() + pos);
        meta_.erase(meta_.begin() + pos);
        setCursor(prev);
        state_ = DataSetState::Browse;
        for (auto& f : fields_) f->modified_ = false;
        modified_ = false;
        notify(Notice::State);
        notify(Notice::DataSet);
        throw;
    }
    calcRow(pos);
    // Defaults from OnNewRecord don't count as typing: leaving such a row untouched makes
    // checkBrowseMode() drop it. An explicit Post() still stores it.
    modified_ = false;
    notify(Notice::DataSet);
    if (AfterInsert) AfterInsert(*this);
    if (AfterScroll) AfterScroll(*this);
}

void Query::Post() {
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
    // The order lets listeners and then BeforePost fill in fields before the required ones are
    // checked. A throw from any of these steps leaves the row in edit.
    notify(Notice::UpdateRecord);
    if (BeforePost) BeforePost(*this);
    for (int i = 0; i < dbFieldCount_; ++i) {
        Field& f = *fields_[size_t(i)];
        if (f.required_ && f.IsNull())
            throw DatabaseError(QStringLiteral("O campo '%1' precisa ter um valor.").arg(f.name_));
    }
    internalPost();
}

// Turns the edited row into a pending change and, without the cache, writes it at once. The
// snapshot taken first lets a failed write put the row back into the same edit.
void Query::internalPost() {
    const DataSetState was = state_;
    const RowMeta inEdit = meta_[size_t(cur_)];
    std::vector<bool> flags;
    for (auto& f : fields_) flags.push_back(f->modified_);
    const bool wasModified = modified_;

    RowMeta& m = meta_[size_t(cur_)];
    bool changed = true;
    // Just a row that was unmodified before this edit can turn out unchanged. Values are compared
    // by type, so a Numeric going from "1.50" to "1.5" causes no write. A row already pending
    // stays pending even if the old value is typed again.
    if (was == DataSetState::Edit && editMetaBackup_.status == UpdateStatus::Unmodified) {
        changed = false;
        for (int i = 0; i < dbFieldCount_ && !changed; ++i)
            changed = !sameCell(fields_[size_t(i)]->type_, rows_[size_t(cur_)][size_t(i)], editBackup_[size_t(i)]);
    }
    if (!changed) {
        m = editMetaBackup_;  // nothing changed: the row stays as it was read
    } else {
        if (was == DataSetState::Insert) m.status = UpdateStatus::Inserted;
        else if (m.status == UpdateStatus::Unmodified) m.status = UpdateStatus::Modified;
        m.unposted = false;
        m.skipped = false;
        // A new number at each changing post moves the row to the end of the write order, since
        // applyAll() sorts by it.
        m.changeSeq = ++changeSeq_;
    }
    // Must precede writePending(): markApplied() passes over the current row while the state is
    // Edit or Insert, and the row would stay pending after it was written.
    state_ = DataSetState::Browse;
    for (auto& f : fields_) f->modified_ = false;
    modified_ = false;
    if (!cachedUpdates_) {
        try {
            writePending();
        } catch (...) {
            // The typed cells are still in rows_ and the edit backup hasn't been cleared yet, so
            // restoring the bookkeeping and flags is enough for the user to correct the row, post
            // again or cancel.
            meta_[size_t(cur_)] = inEdit;
            state_ = was;
            for (size_t i = 0; i < fields_.size(); ++i) fields_[i]->modified_ = flags[i];
            modified_ = wasModified;
            throw;
        }
    }
    editBackup_.clear();
    calcRow(cur_);
    notify(Notice::State);
    notify(Notice::DataSet);
    if (AfterPost) AfterPost(*this);
}

void Query::Cancel() {
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
    if (BeforeCancel) BeforeCancel(*this);
    if (state_ == DataSetState::Insert) {
        rows_.erase(rows_.begin() + cur_);
        meta_.erase(meta_.begin() + cur_);
        // With the new row gone the remembered index fits again: inserting at row 3 pushed the old
        // row to 4, and it is back at 3. The index is limited to the last row, and -1 becomes 0 if
        // there are rows.
        int prev = insertPrevRow_;
        if (prev >= int(rows_.size())) prev = int(rows_.size()) - 1;
        if (prev < 0 && !rows_.empty()) prev = 0;
        setCursor(prev);
    } else {
        // Returns to the row before this edit, which may hold earlier cached changes, not
        // necessarily to what the database has.
        rows_[size_t(cur_)] = editBackup_;
        meta_[size_t(cur_)] = editMetaBackup_;
    }
    editBackup_.clear();
    state_ = DataSetState::Browse;
    for (auto& f : fields_) f->modified_ = false;
    modified_ = false;
    notify(Notice::State);
    notify(Notice::DataSet);
    if (AfterCancel) AfterCancel(*this);
}

void Query::Delete() {
    checkEditable();
    // A row still being inserted exists nowhere else, so deleting it is the same as cancelling.
    if (state_ == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (rows_.empty() || cur_ < 0) throw DatabaseError(QStringLiteral("Não há registro para excluir."));
    notify(Notice::CheckBrowse);
    if (BeforeDelete) BeforeDelete(*this);
    if (BeforeScroll) BeforeScroll(*this);
    const DataSetState was = state_;
    if (state_ == DataSetState::Edit) {
        // What was typed goes; the row as cached is what is deleted.
        rows_[size_t(cur_)] = editBackup_;
        meta_[size_t(cur_)] = editMetaBackup_;
        editBackup_.clear();
        state_ = DataSetState::Browse;
        for (auto& f : fields_) f->modified_ = false;
        modified_ = false;
    }
    const int pos = cur_;
    Row row = std::move(rows_[size_t(pos)]);
    const RowMeta m = meta_[size_t(pos)];
    rows_.erase(rows_.begin() + pos);
    meta_.erase(meta_.begin() + pos);
    bool cached = false;
    // A row whose status is still Inserted isn't in the database, so no DELETE is needed. Once
    // written, markApplied() has reset the status and the row takes this path.
    if (m.status != UpdateStatus::Inserted) {
        DeletedRow d;
        // Copied rather than moved, because the failure path below still needs the cells to put
        // the row back.
        d.current = row;
        d.original = m.hasOriginal ? m.original : row;
        d.was = m.status;
        // Index at the moment of deletion, valid for the rows as they then were; CancelUpdates()
        // depends on this when it undoes deletions in reverse.
        d.position = pos;
        d.changeSeq = ++changeSeq_;
        d.layers = m.layers;
        deleted_.push_back(std::move(d));
        cached = true;
    }
    // The row that followed becomes current, or the last one if the end was deleted; an empty set
    // gives -1.
    setCursor(pos < int(rows_.size()) ? pos : int(rows_.size()) - 1);
    if (!cachedUpdates_ && cached) {
        try {
            writePending();
        } catch (...) {
            deleted_.pop_back();
            rows_.insert(rows_.begin() + pos, std::move(row));
            meta_.insert(meta_.begin() + pos, m);
            setCursor(pos);
            if (was != state_) notify(Notice::State);
            notify(Notice::DataSet);
            throw;
        }
    }
    if (was != state_) notify(Notice::State);
    notify(Notice::DataSet);
    if (AfterDelete) AfterDelete(*this);
    if (AfterScroll) AfterScroll(*this);
}

void Query::Refresh() {
    checkEditable();
    checkBrowseMode();
    if (UpdatesPending())
        throw DatabaseError(QStringLiteral("Existem alterações pendentes; grave-as ou cancele-as antes de reler os dados."));
    const QStringList keys = keyList(keyFields_);
    // Key values are copied out because execBuffered() replaces the rows. Key names without a
    // matching field are left out of the search.
    std::vector<std::pair<int, Cell>> wanted;
    if (cur_ >= 0 && size_t(cur_) < rows_.size())
        for (const QString& k : keys)
            if (Field* f = FindField(k)) wanted.emplace_back(f->index_, rows_[size_t(cur_)][size_t(f->index_)]);
    const int pos = cur_;
    execBuffered();
    int found = -1;
    if (!wanted.empty()) {
        for (size_t i = 0; i < rows_.size() && found < 0; ++i) {
            bool all = true;
            for (const auto& [col, cell] : wanted)
                if (!sameCell(fields_[size_t(col)]->type_, rows_[i][size_t(col)], cell)) { all = false; break; }
            if (all) found = int(i);
        }
    }
    // If the key isn't found the position is kept as nearly as possible: position 7 with 5 rows
    // left becomes 4, and no rows leave -1.
    if (found < 0 && !rows_.empty()) found = std::clamp(pos, 0, int(rows_.size()) - 1);
    setCursor(found);
    if (found == 0) bof_ = true;
    notify(Notice::DataSet);
}

// ---- cached updates ----

void Query::ApplyUpdates() {
    checkEditable();
    const DataSetState was = state_;
    bool posted = false;
    int row = -1, prevRow = -1;
    RowMeta inEdit, metaBackup;
    Row backup;
    std::vector<bool> flags;
    bool wasModified = false;
    if (was == DataSetState::Edit || was == DataSetState::Insert) {
        // Everything about the edit is saved before Post(), which clears flags and backup. Without
        // this copy a failed write would leave the user outside the edit that caused it.
        row = cur_;
        inEdit = meta_[size_t(cur_)];
        metaBackup = editMetaBackup_;
        backup = editBackup_;
        for (auto& f : fields_) flags.push_back(f->modified_);
        wasModified = modified_;
        prevRow = insertPrevRow_;
        Post();
        posted = true;
    }
    try {
        writePending();
    } catch (...) {
        // Back to the state of before this call: the posted row is in edit (or insert) again.
        if (posted && cachedUpdates_ && state_ == DataSetState::Browse && cur_ == row && row >= 0 &&
            size_t(row) < rows_.size()) {
            // Just the bookkeeping goes back; Post() doesn't discard the typed cells. The test
            // above makes sure that the same row is still current and that nobody has started
            // another edit.
            meta_[size_t(row)] = inEdit;
            editMetaBackup_ = metaBackup;
            editBackup_ = backup;
            for (size_t i = 0; i < fields_.size() && i < flags.size(); ++i) fields_[i]->modified_ = flags[i];
            modified_ = wasModified;
            insertPrevRow_ = prevRow;
            state_ = was;
            notify(Notice::State);
        }
        throw;
    }
}

void Query::writePending() {
    if (!UpdatesPending()) {
        lastApply_.clear();
        return;
    }
    // Its own transaction, or a savepoint in the caller's one; a failure undoes only this write.
    Transaction tx(*db_);
    applyAll();
    // Done before Commit(), while Depth() still gives this transaction's level. If applyAll()
    // throws, this line isn't reached and the changes stay pending.
    markApplied(tx.Depth());
    tx.Commit();
}

void Query::markApplied(int depth) {
    // Without a cache the rows hold what was written, whatever the transaction does later;
    // depth 0 only clears (CommitUpdates).
    const bool remember = cachedUpdates_ && depth > 0;
    const bool editing = state_ == DataSetState::Edit || state_ == DataSetState::Insert;
    for (size_t i = 0; i < meta_.size(); ++i) {
        // The row under edit keeps its pending state, as its cells may already differ from what
        // was written.
        if (editing && int(i) == cur_) continue;
        RowMeta& m = meta_[i];
        if (m.skipped || m.unposted) continue;
        std::vector<Layer> layers = std::move(m.layers);
        // One baseline is kept per level, the oldest. A second write at the same depth adds none,
        // since undoing that level has to lead back to before the first write.
        if (remember && m.status != UpdateStatus::Unmodified && (layers.empty() || layers.back().depth < depth))
            layers.push_back(Layer{depth, m.status, m.hasOriginal, m.changeSeq, m.original});
        // With blank bookkeeping the row now serves as its own original; just the layers survive,
        // for the case that the transaction is undone.
        m = RowMeta{};
        m.layers = std::move(layers);
    }
    for (auto it = deleted_.begin(); it != deleted_.end();) {
        if (it->skipped) {
            ++it;
            continue;
        }
        if (remember) {
            // Set aside instead of forgotten, so the deletion can become pending again if its
            // transaction is rolled back.
            it->appliedDepth = depth;
            writtenDeletes_.push_back(std::move(*it));
        }
        it = deleted_.erase(it);
    }
}

// Adjusts the bookkeeping when a transaction level ends: kept means its work joins the level
// below, otherwise it was undone in the database and has to be pending here again. Level 1 is the
// outermost. The result tells whether this query held anything for that level.
bool Query::transactionLevelEnded(int depth, bool kept) {
    bool held = false;
    // Kept: the level's baseline moves to the level below (unless that one has an older one).
    // Undone: the row is again what it was before the level, with what changed since on top.
    auto fold = [&](std::vector<Layer>& layers, const std::function<void(const Layer&)>& undo) {
        // Goes from the newest layer to the oldest, so on an undo the oldest baseline is applied
        // last and wins. Say a price went from 10 to 12 and then to 15, with layers for level 1
        // (original 10) and level 2 (original 12). Undoing level 2 makes 12 the original again;
        // undoing level 1 as well makes it 10, while the cell still shows 15.
        while (!layers.empty() && layers.back().depth >= depth) {
            held = true;
            Layer l = std::move(layers.back());
            layers.pop_back();
            if (!kept) {
                undo(l);
            } else if (depth > 1 && (layers.empty() || layers.back().depth < depth - 1)) {
                // At level 1 nothing is pushed back: the outermost commit is final, so its
                // baseline is no longer needed.
                l.depth = depth - 1;
                layers.push_back(std::move(l));
            }
        }
    };
    auto undoRow = [](RowMeta& m) {
        return [&m](const Layer& l) {
            // An undone insert makes the row Inserted again whatever happened since, so the next
            // write sends an INSERT with its present cells instead of an UPDATE that would find
            // nothing.
            if (l.status == UpdateStatus::Inserted) {
                m.status = UpdateStatus::Inserted;
                m.hasOriginal = false;
                m.original.clear();
            } else if (l.status == UpdateStatus::Modified) {
                m.status = UpdateStatus::Modified;
                m.hasOriginal = l.hasOriginal;
                m.original = l.original;
            }
            // The old sequence number returns too, so that a repeated write runs in the order of
            // the first one.
            m.changeSeq = l.changeSeq;
            m.skipped = false;
        };
    };
    for (auto it = writtenDeletes_.begin(); it != writtenDeletes_.end();) {
        if (it->appliedDepth < depth) {
            ++it;
            continue;
        }
        held = true;
        if (kept && depth > 1) {
            it->appliedDepth = depth - 1;
            ++it;
        } else if (kept) {
            it = writtenDeletes_.erase(it);
        } else {
            it->appliedDepth = 0;
            deleted_.push_back(std::move(*it));
            it = writtenDeletes_.erase(it);
        }
    }
    // Deletions coming back were added at the end. The order by sequence has to hold again,
    // because CancelUpdates() walks the list backwards to restore positions.
    std::stable_sort(deleted_.begin(), deleted_.end(),
                     [](const DeletedRow& a, const DeletedRow& b) { return a.changeSeq < b.changeSeq; });
    const bool editing = state_ == DataSetState::Edit || state_ == DataSetState::Insert;
    for (size_t i = 0; i < meta_.size(); ++i) {
        fold(meta_[i].layers, undoRow(meta_[i]));
        // The backup of a row in edit gets the same treatment; otherwise Cancel() would bring back
        // bookkeeping that calls the row written.
        if (editing && int(i) == cur_) fold(editMetaBackup_.layers, undoRow(editMetaBackup_));
    }
    for (auto it = deleted_.begin(); it != deleted_.end();) {
        bool gone = false;
        DeletedRow& d = *it;
        // Runs after undone deletions have rejoined the list, so these are covered too. For a row
        // both inserted and deleted inside the undone level there is nothing left to delete.
        fold(d.layers, [&](const Layer& l) {
            if (l.status == UpdateStatus::Inserted) {
                gone = true;  // inserted and deleted again: the database never had it
            } else if (l.status == UpdateStatus::Modified) {
                d.was = UpdateStatus::Modified;
                if (l.hasOriginal) d.original = l.original;
            }
        });
        if (gone) it = deleted_.erase(it);
        else ++it;
    }
    if (held && !kept) notify(Notice::DataSet);
    return held;
}

void Query::applyAll() {
    lastApply_.clear();
    // A row skipped last time is tried again on this run.
    for (RowMeta& m : meta_) m.skipped = false;
    for (DeletedRow& d : deleted_) d.skipped = false;
    struct Item {
        quint64 seq;
        UpdateKind kind;
        size_t index;
        bool deleted;
    };
    std::vector<Item> items;
    for (size_t i = 0; i < meta_.size(); ++i) {
        const RowMeta& m = meta_[i];
        if (m.unposted) continue;
        if (m.status == UpdateStatus::Modified) items.push_back({m.changeSeq, UpdateKind::Modify, i, false});
        else if (m.status == UpdateStatus::Inserted) items.push_back({m.changeSeq, UpdateKind::Insert, i, false});
    }
    for (size_t j = 0; j < deleted_.size(); ++j) items.push_back({deleted_[j].changeSeq, UpdateKind::Delete, j, true});
    // Writes follow the order in which the changes were made, across all three kinds. If a row is
    // deleted as change 4 and another with the same unique key is inserted as change 5, the DELETE
    // runs first and frees the key.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.seq < b.seq; });

    // Stands for the original of an inserted row. It has no cells, and cellOf() reads a missing
    // cell as null.
    static const Row noRow;
    for (const Item& it : items) {
        // These are references into the vectors, so handlers called in this loop must not add or
        // remove rows.
        const Row& current = it.deleted ? deleted_[it.index].current : rows_[it.index];
        const Row* original = nullptr;
        if (it.deleted) original = &deleted_[it.index].original;
        else if (meta_[it.index].hasOriginal) original = &meta_[it.index].original;
        else if (meta_[it.index].status == UpdateStatus::Inserted) original = &noRow;
        else original = &rows_[it.index];
        UpdateResult res;
        res.Kind = it.kind;
        for (int attempt = 1;; ++attempt) {
            const QString rowPoint = QStringLiteral("apq_row_%1").arg(nextStatementNumber());
            // In PostgreSQL a failed statement blocks the rest of the transaction until a
            // rollback. The savepoint confines that to this row, so a handler can choose to go on.
            // Without a handler an error ends the run anyway, and the extra round trips are
            // spared.
            if (OnUpdateError) db_->Savepoint(rowPoint);
            try {
                applyOne(it.kind, current, *original, res);
                if (OnUpdateError) db_->ReleaseSavepoint(rowPoint);
                break;
            } catch (const DatabaseError& e) {
                if (!OnUpdateError) throw;
                db_->RollbackToSavepoint(rowPoint);
                // Rolling back to a savepoint leaves it defined, so it is released as well.
                db_->ReleaseSavepoint(rowPoint);
                // A handler that doesn't set an action gets Fail, and the original error goes on
                // to the caller.
                UpdateAction action = UpdateAction::Fail;
                {
                    const Row* savedRow = overrideRow_;
                    const Row* savedOrig = overrideOriginal_;
                    // Fields read inside the handler show the failing row and its original values,
                    // whatever row the cursor is on.
                    overrideRow_ = &current;
                    overrideOriginal_ = original;
                    auto restore = finally([&] { overrideRow_ = savedRow; overrideOriginal_ = savedOrig; });
                    OnUpdateError(*this, e, it.kind, action);
                }
                if (action == UpdateAction::Fail) throw;
                if (action == UpdateAction::Abort) throw SilentAbort();
                // At most 16 attempts: after the first 15 failures Retry goes round again, and the
                // 16th passes the error on.
                if (action == UpdateAction::Retry && attempt < 16) continue;
                if (action == UpdateAction::Retry) throw;
                res.RowsTouched = -1;
                // A skipped row stays pending, because markApplied() leaves it alone. With any
                // other action that gets here the row counts as written and its pending state is
                // cleared.
                if (action == UpdateAction::Skip) {
                    res.Skipped = true;
                    if (it.deleted) deleted_[it.index].skipped = true;
                    else meta_[it.index].skipped = true;
                }
                break;
            }
        }
        lastApply_.push_back(res);
    }
}

void Query::applyOne(UpdateKind kind, const Row& current, const Row& original, UpdateResult& result) {
    const Row* savedRow = overrideRow_;
    const Row* savedOrig = overrideOriginal_;
    // Set for the whole statement, so the update object reads its values from the row being
    // written instead of the cursor's row.
    overrideRow_ = &current;
    overrideOriginal_ = &original;
    auto restore = finally([&] { overrideRow_ = savedRow; overrideOriginal_ = savedOrig; });

    QByteArray tag;
    qint64 n = -1;
    bool ran = true;
    // Falls back per kind: an update object with text for Modify alone still gets generated INSERT
    // and DELETE statements.
    if (updateObject_ && !updateObject_->SQL(kind).trimmed().isEmpty()) {
        result.Generated = false;
        n = updateObject_->run(kind, &tag);
        ran = n >= 0;
    } else {
        result.Generated = true;
        n = runGenerated(kind, current, original, ran);
        tag = kind == UpdateKind::Modify ? "UPDATE" : kind == UpdateKind::Insert ? "INSERT" : "DELETE";
    }
    result.RowsTouched = ran ? n : -1;
    // Nothing was sent, for example because no column differs. That is a success, reported as -1
    // rows.
    if (!ran) return;
    // The count is tested just for statements that change rows. Custom SQL may instead select from
    // a function, and its row count says nothing about the rows written.
    const bool dml = tag.startsWith("UPDATE") || tag.startsWith("DELETE") || tag.startsWith("INSERT") ||
                     tag.startsWith("MERGE");
    if (dml && n != 1) {
        // Exactly one row must be affected. None after an UPDATE or DELETE means that the original
        // key no longer matches a row; more than one means that the condition was too wide. The
        // exception undoes the statement through the savepoint or transaction around it.
        if (n == 0 && kind == UpdateKind::Insert) throw DatabaseError(QStringLiteral("Nenhum registro foi inserido."));
        if (n == 0)
            throw DatabaseError(
                QStringLiteral("O registro não foi encontrado no banco de dados: foi alterado ou excluído por outro usuário."));
        throw DatabaseError(QStringLiteral("A gravação do registro afetou %1 registros em vez de um.").arg(n));
    }
}

namespace {

// Sends one text parameter and checks the result. The caller owns the returned PGresult and has to
// PQclear() it after copying out what it needs.
PGresult* runCatalog(PGconn* c, const char* sql, const QByteArray& param) {
    const char* values[1] = {param.constData()};
    PGresult* r = PQexecParams(c, sql, 1, nullptr, values, nullptr, nullptr, 0);
    Database::Check(r, c);
    return r;
}

}  // namespace

// Finds the table that generated statements write to, and for its fields the real column names.
// The answer is remembered, so the catalog isn't queried again for each row.
void Query::resolveSourceColumns() {
    if (sourceColumnsResolved_) return;
    PGconn* c = db_->Handle();
    unsigned table = 0;
    QString tableName;
    if (!updateTable_.trimmed().isEmpty()) {
        // to_regclass() gives null for an unknown table instead of an error, which lets the code
        // raise its own message. The regclass text is already quoted and schema-qualified where
        // needed, so it goes into statements without quoteIdent().
        PGresult* r = runCatalog(c, "select to_regclass($1)::oid::int8, to_regclass($1)::text", updateTable_.trimmed().toUtf8());
        const bool found = PQntuples(r) == 1 && !PQgetisnull(r, 0, 0);
        if (found) {
            table = unsigned(QByteArray(PQgetvalue(r, 0, 0)).toLongLong());
            tableName = QString::fromUtf8(PQgetvalue(r, 0, 1));
        }
        PQclear(r);
        if (!found) throw DatabaseError(QStringLiteral("Tabela '%1' não encontrada.").arg(updateTable_));
    } else {
        const QStringList keys = keyList(keyFields_);
        if (keys.isEmpty())
            throw DatabaseError(QStringLiteral("Sem instrução de gravação, sem tabela e sem campos chave: não há como gravar o registro."));
        Field* f = FindField(keys.first());
        if (!f) throw DatabaseError(QStringLiteral("Campo '%1' não encontrado.").arg(keys.first()));
        // Without a named table, the first key field decides. An expression has no table OID and
        // can't serve for that.
        if (f->tableOid_ == 0)
            throw DatabaseError(QStringLiteral("O campo chave '%1' não vem de uma tabela; não há como gravar o registro.").arg(f->name_));
        table = f->tableOid_;
        PGresult* r = runCatalog(c, "select $1::oid::regclass::text", QByteArray::number(table));
        tableName = QString::fromUtf8(PQgetvalue(r, 0, 0));
        PQclear(r);
    }
    // Positive numbers leave out system columns. The query result identifies columns by number,
    // and this map turns the numbers into names.
    PGresult* r = runCatalog(c, "select attnum, attname from pg_attribute where attrelid = $1::oid and attnum > 0 and not attisdropped",
                             QByteArray::number(table));
    std::map<int, QString> names;
    for (int i = 0; i < PQntuples(r); ++i)
        names[QByteArray(PQgetvalue(r, i, 0)).toInt()] = QString::fromUtf8(PQgetvalue(r, i, 1));
    PQclear(r);
    for (auto& f : fields_) {
        // Cleared first, so fields from joined tables and calculated ones stay without a name and
        // are left out of the writes. For "name as customer" the field called customer gets the
        // column name "name".
        f->sourceName_.clear();
        if (!f->calculated_ && f->tableOid_ == table) {
            auto it = names.find(f->tableColumn_);
            if (it != names.end()) f->sourceName_ = it->second;
        }
    }
    updateTableOid_ = table;
    updateTableName_ = tableName;
    sourceColumnsResolved_ = true;
}

// Builds and runs one parameterized statement for the row. The flag ran stays false unless a
// statement was executed, which lets the caller tell "nothing to write" from a count.
qint64 Query::runGenerated(UpdateKind kind, const Row& current, const Row& original, bool& ran) {
    resolveSourceColumns();
    ran = false;
    auto writable = [&](const Field& f) {
        return !f.calculated_ && f.tableOid_ != 0 && f.tableOid_ == updateTableOid_ && !f.sourceName_.isEmpty();
    };
    static const Cell nullCell;
    auto cellOf = [](const Row& r, int i) -> const Cell& { return size_t(i) < r.size() ? r[size_t(i)] : nullCell; };
    std::vector<QByteArray> values;
    std::vector<bool> nulls;
    // Stores the value and returns its placeholder: the third call gives "$3". Numbers follow the
    // order of the calls, so text and values can't drift apart.
    auto param = [&](const Cell& c) {
        values.push_back(c.text);
        nulls.push_back(c.null);
        return u'$' + QString::number(values.size());
    };
    auto where = [&]() {
        const QStringList keys = keyList(keyFields_);
        if (keys.isEmpty())
            throw DatabaseError(QStringLiteral("Sem instrução de gravação nem campos chave para gravar o registro em %1.").arg(updateTableName_));
        QStringList parts;
        for (const QString& k : keys) {
            Field* f = FindField(k);
            if (!f) throw DatabaseError(QStringLiteral("Campo '%1' não encontrado.").arg(k));
            if (!writable(*f))
                throw DatabaseError(QStringLiteral("O campo chave '%1' não pertence à tabela %2.").arg(f->name_, updateTableName_));
            // The key comes from the original row, so changing the key itself works: going from 5
            // to 8 gives SET "id" = $1 WHERE "id" = $2 with the values 8 and 5.
            const Cell& c = cellOf(original, f->index_);
            // In SQL a comparison with NULL isn't true for any row, so the statement would miss
            // the record; the error names the cause instead.
            if (c.null) throw DatabaseError(QStringLiteral("O campo chave '%1' está vazio; o registro não pode ser gravado.").arg(f->name_));
            parts << quoteIdent(f->sourceName_) + QStringLiteral(" = ") + param(c);
        }
        return parts.join(QStringLiteral(" AND "));
    };
    QString sql;
    switch (kind) {
        case UpdateKind::Modify: {
            QStringList sets;
            for (auto& f : fields_) {
                if (!writable(*f)) continue;
                const Cell& now = cellOf(current, f->index_);
                // Just changed columns are sent, so another user's change to a different column of
                // the same row isn't overwritten.
                if (sameCell(f->type_, now, cellOf(original, f->index_))) continue;
                sets << quoteIdent(f->sourceName_) + QStringLiteral(" = ") + param(now);
            }
            if (sets.isEmpty()) return -1;  // nothing changed: nothing to write
            const QString w = where();
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(updateTableName_, sets.join(QStringLiteral(", ")), w);
            break;
        }
        case UpdateKind::Insert: {
            QStringList cols, vals;
            for (auto& f : fields_) {
                if (!writable(*f)) continue;
                const Cell& now = cellOf(current, f->index_);
                if (now.null) continue;  // the column's default applies
                cols << quoteIdent(f->sourceName_);
                vals << param(now);
            }
            // With no column to set, an empty column list would be a syntax error in PostgreSQL.
            sql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(updateTableName_)
                                 : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(updateTableName_, cols.join(QStringLiteral(", ")), vals.join(QStringLiteral(", ")));
            break;
        }
        case UpdateKind::Delete: sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(updateTableName_, where()); break;
    }
    std::vector<const char*> ptrs;
    std::vector<int> lens;
    for (size_t i = 0; i < values.size(); ++i) {
        // Taken once values is complete. libpq reads a null pointer as SQL NULL, whereas an empty
        // text keeps a valid pointer.
        ptrs.push_back(nulls[i] ? nullptr : values[i].constData());
        lens.push_back(int(values[i].size()));
    }
    PGconn* c = db_->Handle();
    const QByteArray text = sql.toUtf8();
    // No parameter types are given, so the server infers them from the columns and parses the cell
    // text itself.
    PGresult* r = PQexecParams(c, text.constData(), int(ptrs.size()), nullptr, ptrs.data(), lens.data(), nullptr, 0);
    Database::Check(r, c);
    const char* tuples = PQcmdTuples(r);
    const qint64 n = tuples && *tuples ? QByteArray(tuples).toLongLong() : 0;
    PQclear(r);
    ran = true;
    return n;
}

// Marks the pending changes as written without sending anything, for a caller who has written them
// himself. Depth 0 records no baseline, so a later rollback won't bring them back.
void Query::CommitUpdates() { markApplied(0); }

void Query::CancelUpdates() {
    if (!active_) return;
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) Cancel();
    // Runs backwards because erasing shifts the rows behind, which have been dealt with already.
    for (int i = int(rows_.size()) - 1; i >= 0; --i) {
        RowMeta& m = meta_[size_t(i)];
        if (m.status == UpdateStatus::Inserted) {
            rows_.erase(rows_.begin() + i);
            meta_.erase(meta_.begin() + i);
            continue;
        }
        if (m.hasOriginal) rows_[size_t(i)] = m.original;
        // Layers are kept: they describe writes in a transaction that is still open, and these may
        // yet be undone.
        std::vector<Layer> layers = std::move(m.layers);
        m = RowMeta{};
        m.layers = std::move(layers);
    }
    // Last deletion first, so that the stored positions fit. From A B C D, deleting B and then C
    // records position 1 twice; putting back C at 1 and then B at 1 gives A B C D. The limit to
    // the row count covers rows that have gone since.
    for (auto it = deleted_.rbegin(); it != deleted_.rend(); ++it) {
        const size_t pos = std::min(size_t(std::max(it->position, 0)), rows_.size());
        rows_.insert(rows_.begin() + pos, it->original);
        RowMeta m;
        m.layers = std::move(it->layers);
        meta_.insert(meta_.begin() + pos, std::move(m));
    }
    deleted_.clear();
    calcAll();
    int row = cur_;
    if (rows_.empty()) row = -1;
    else row = std::clamp(row, 0, int(rows_.size()) - 1);
    setCursor(row);
    notify(Notice::DataSet);
}

// ---- calculated fields ----

Field& Query::AddCalculatedField(const QString& name, DataType type) {
    // The rows of an open query already have their width, so fields can be added just while it is
    // closed.
    if (active_) throw DatabaseError(QStringLiteral("Feche a consulta antes de criar o campo calculado %1.").arg(name));
    if (FindField(name)) throw DatabaseError(QStringLiteral("O campo '%1' já existe.").arg(name));
    auto f = std::unique_ptr<Field>(new Field(this, int(fields_.size()), name, oidFor(type)));
    f->calculated_ = true;
    fields_.push_back(std::move(f));
    // The reference stays valid when more fields are added, since the vector holds pointers and
    // the field itself doesn't move.
    return *fields_.back();
}

void Query::calcRow(int row) {
    if (!OnCalcFields || int(fields_.size()) == dbFieldCount_ || row < 0 || size_t(row) >= rows_.size()) return;
    const DataSetState savedState = state_;
    const int savedCur = cur_;
    const bool savedModified = modified_;
    // The handler runs with another state and maybe another row, so all three values are put back,
    // also when it throws.
    auto restore = finally([&] { state_ = savedState; cur_ = savedCur; modified_ = savedModified; });
    Row& r = rows_[size_t(row)];
    r.resize(fields_.size());
    // Cleared first, so a field the handler doesn't assign this time ends up blank instead of
    // showing its former result.
    for (size_t i = size_t(dbFieldCount_); i < r.size(); ++i) r[i] = Cell{};
    state_ = DataSetState::CalcFields;
    cur_ = row;
    OnCalcFields(*this);
}

void Query::calcAll() {
    if (!OnCalcFields || int(fields_.size()) == dbFieldCount_) return;
    for (int i = 0; i < int(rows_.size()); ++i) calcRow(i);
}

void Query::fieldAssigned(Field& f) {
    // Assigning a calculated field starts no recalculation, which would clear the value just
    // stored. The notice follows afterwards, so listeners see the new results.
    if (!f.calculated_) calcRow(cur_);
    notify(Notice::FieldChange, &f);
}

// ---- binding a parameter from a field ----

void Query::bindParamFromCell(Param& p, const Field& f, const Cell& c) const {
    p.bound_ = true;
    p.oid_ = 0;
    p.array_ = false;
    const DataType t = f.type_;
    // Text, unknown and time values are sent without a type OID, leaving the server to infer the
    // type from the statement. The others carry one, also when null.
    const bool builtin = t != DataType::String && t != DataType::Unknown && t != DataType::Time;
    p.type_ = builtin ? t : DataType::String;
    if (c.null) {
        p.null_ = true;
        p.text_.clear();
        p.value_ = QVariant();
        if (builtin) p.oid_ = f.oid_;
        return;
    }
    p.null_ = false;
    p.text_ = c.text;
    switch (t) {
        case DataType::Integer: p.value_ = c.text.toLongLong(); p.oid_ = f.oid_; break;
        case DataType::Float: p.value_ = c.text.toDouble(); p.oid_ = f.oid_; break;
        // The value stays decimal text, because a double couldn't hold every numeric exactly.
        case DataType::Numeric: p.value_ = QString::fromLatin1(c.text); p.oid_ = OID_NUMERIC; break;
        case DataType::Date: p.value_ = QDate::fromString(QString::fromLatin1(c.text.left(10)), Qt::ISODate); p.oid_ = OID_DATE; break;
        case DataType::DateTime:
            p.value_ = parseTimestamp(std::string_view(c.text.constData(), size_t(c.text.size())));
            p.oid_ = f.oid_;
            break;
        case DataType::Boolean: p.value_ = c.text.startsWith('t'); p.oid_ = OID_BOOL; break;
        case DataType::Blob: {
            size_t n = 0;
            // The cell has the escaped form; the parameter gets the raw bytes. libpq allocates the
            // buffer, so it is released with PQfreemem() after the copy.
            unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(c.text.constData()), &n);
            p.text_ = QByteArray(reinterpret_cast<const char*>(raw), qsizetype(n));
            PQfreemem(raw);
            p.value_ = p.text_;
            p.oid_ = OID_BYTEA;
            break;
        }
        default: p.value_ = QString::fromUtf8(c.text); break;
    }
}

// ---- master-detail ----

DataSource* Query::MasterSource() const { return masterLink_ ? masterLink_->Source() : nullptr; }

void Query::SetMasterSource(DataSource* master) {
    if (master && master->DataSet() == this)
        throw DatabaseError(QStringLiteral("Uma consulta não pode ser mestre de si mesma."));
    // The link object is created on first use and then kept, so removing the master just sets its
    // source to null.
    if (!master && !masterLink_) return;
    if (!masterLink_) masterLink_ = std::make_unique<MasterLink>(*this);
    masterLink_->SetSource(master);
}

void Query::paramsFromMaster() {
    DataSource* src = MasterSource();
    Query* m = src ? src->DataSet() : nullptr;
    if (!m) return;
    static const Cell nullCell;
    // With the master closed or without a current row, matching parameters are bound to null, so a
    // detail condition such as "id = :id" finds no rows.
    const Row* row = m->active_ ? m->currentRow() : nullptr;
    for (Param& p : params_) {
        Field* f = m->FindField(p.name_);
        if (!f) continue;
        // A value the caller bound himself stays.
        if (p.bound_ && !p.fromMaster_) continue;
        const Cell& c = row && size_t(f->index_) < row->size() ? (*row)[size_t(f->index_)] : nullCell;
        bindParamFromCell(p, *f, c);
        // Binding has just set bound_, so this mark is what tells the value from one the caller
        // gave and lets the next master row replace it.
        p.fromMaster_ = true;
    }
}

bool Query::masterParamsDiffer() {
    DataSource* src = MasterSource();
    Query* m = src ? src->DataSet() : nullptr;
    if (!m) return false;
    static const Cell nullCell;
    const Row* row = m->active_ ? m->currentRow() : nullptr;
    for (Param& p : params_) {
        Field* f = m->FindField(p.name_);
        if (!f) continue;
        if (p.bound_ && !p.fromMaster_) continue;
        const Cell& c = row && size_t(f->index_) < row->size() ? (*row)[size_t(f->index_)] : nullCell;
        // Builds the parameter that paramsFromMaster() would set and compares null flag, text and
        // type. Both must pass over the same parameters, or the detail would be reopened
        // needlessly or keep rows of an earlier master.
        Param next(p.name_);
        bindParamFromCell(next, *f, c);
        if (!p.bound_ || next.null_ != p.null_ || next.text_ != p.text_ || next.oid_ != p.oid_) return true;
    }
    return false;
}

void Query::MasterLink::follow() {
    // The busy flag keeps notices raised by the Close() and Open() below from starting the same
    // step again.
    if (busy_ || !detail_.active_) return;
    // A detail holding unsaved work is left as it is rather than read again.
    if (detail_.state_ == DataSetState::Edit || detail_.state_ == DataSetState::Insert || detail_.UpdatesPending()) return;
    // Many master notices leave the linked values alone, such as a change to another column; the
    // detail then isn't queried again.
    if (!detail_.masterParamsDiffer()) return;
    busy_ = true;
    auto done = finally([&] { busy_ = false; });
    detail_.Close();
    detail_.Open();
}

void Query::MasterLink::CheckBrowseMode() {
    // follow() doesn't reread a detail with unsaved work, so if the master moved on, that detail
    // would show rows of the former one. The exception stops the master before that.
    if (detail_.state_ == DataSetState::Edit || detail_.state_ == DataSetState::Insert || detail_.UpdatesPending())
        throw DatabaseError(QStringLiteral(
            "Existem alterações não gravadas nos detalhes; grave-as ou cancele-as antes de mudar de registro."));
}

}  // namespace sql
