/*
 * Carries out parameterised SQL over libpq and lets the application walk the rows. A Param keeps
 * its value both as the text sent to the server and as a QVariant, and bindAll hands those texts
 * to the statement. Open then reads rows in one of three ways: all copied into rows_, batch by
 * batch from a server cursor, or one by one as the server sends them. A Field holds no data of its
 * own, it reads its column of the query's current row through cellText and cellNull. The
 * connection is shared, so an unfinished read is registered with the database object, and
 * collectPending gathers its results when another statement needs the connection.
 */
#include "sql/Query.h"

#include "sql/DataSource.h"
#include "sql/QueryInternal.h"
#include "sql/SqlText.h"
#include "sql/UpdateSQL.h"

#include <atomic>
#include <exception>
#include <cmath>
#include <cstring>
#include <limits>

namespace sql {

namespace detail {

// A type not listed here, such as text or varchar, becomes String and is read as UTF-8. The
// integer widths share one DataType because they are all read into a qint64.
DataType typeOf(unsigned oid) {
    switch (oid) {
        case OID_INT2: case OID_INT4: case OID_INT8: case OID_OID: return DataType::Integer;
        case OID_FLOAT4: case OID_FLOAT8: return DataType::Float;
        case OID_NUMERIC: return DataType::Numeric;
        case OID_DATE: return DataType::Date;
        case OID_TIMESTAMP: case OID_TIMESTAMPTZ: return DataType::DateTime;
        case OID_TIME: return DataType::Time;
        case OID_BOOL: return DataType::Boolean;
        case OID_BYTEA: return DataType::Blob;
        default: return DataType::String;
    }
}

// Shared by all queries for both prepared statement names ("apq_") and cursor names ("apc_"). The
// atomic increment keeps two queries in the process from drawing the same number.
std::atomic<unsigned> statementCounter{0};
unsigned nextStatementNumber() { return ++statementCounter; }

// Shortest text of a double that reads back to the same value.
QByteArray shortestDouble(double v) {
    // NaN has to leave here, since it is unequal even to itself and the round-trip test below
    // could not succeed for it. The words are the ones PostgreSQL reads for float8.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Seventeen significant digits are enough to restore a double exactly, and most short values
    // stop far earlier: 0.1 already matches with one digit.
    for (int prec = 1; prec <= 17; ++prec) {
        QByteArray t = QByteArray::number(v, 'g', prec);
        // The 'g' format turns to an exponent early: 1500 matches at precision 2 as "1.5e+03". Its
        // decimal exponent is 3, so max(0, 2 - 1 - 3) asks for 0 decimals and the text becomes
        // "1500".
        if (t.toDouble() == v) {
            // Plain notation for the usual magnitudes.
            if (t.contains('e') && std::fabs(v) >= 1e-6 && std::fabs(v) < 1e17)
                t = QByteArray::number(v, 'f', std::max(0, prec - 1 - int(std::floor(std::log10(std::fabs(v))))));
            return t;
        }
    }
    return QByteArray::number(v, 'g', 17);
}

// Gives the date and clock time as written. A zone suffix is cut off without shifting the time, so
// "2024-03-05 10:20:30.5-03" yields 10:20:30.500 on that day.
QDateTime parseTimestamp(std::string_view s) {
    // "YYYY-MM-DD HH:MM:SS[.ffffff][+TZ]"
    const QString t = QString::fromLatin1(s.data(), qsizetype(s.size()));
    const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    if (t.size() <= 10) return QDateTime(d, QTime(0, 0));
    QString timePart = t.mid(11);
    // The sign is searched in the time part only, because the hyphens of the date would be taken
    // for a zone.
    int tz = timePart.indexOf(u'+');
    if (tz < 0) tz = timePart.indexOf(u'-');
    if (tz >= 0) timePart = timePart.left(tz);
    QTime tm = QTime::fromString(timePart.left(8), QStringLiteral("HH:mm:ss"));
    if (timePart.size() > 9) {
        // Digits after the third are cut, not rounded, and missing ones are filled on the right:
        // ".123456" gives 123 ms and ".5" becomes "500", not 5 ms.
        const int ms = timePart.mid(9, 3).leftJustified(3, u'0').toInt();
        tm = tm.addMSecs(ms);
    }
    return QDateTime(d, tm);
}

// Shortest exact form of a decimal text with a decimal comma: trailing zeros of the fraction go.
QString decimalCommaText(std::string_view t) {
    // Only zeros after a point are dropped: "12.500" gives "12,5", while "100" has no point and
    // keeps its zeros.
    size_t end = t.size();
    const size_t dot = t.find('.');
    if (dot != std::string_view::npos) {
        while (end > dot + 1 && t[end - 1] == '0') --end;
        // With no fraction left the point goes too, so "3.00" ends as "3" and not "3,".
        if (end == dot + 1) end = dot;
    }
    QString out = QString::fromLatin1(t.data(), qsizetype(end));
    if (dot != std::string_view::npos && dot < end) out[qsizetype(dot)] = u',';
    return out;
}

QString decimalComma(QString t) {
    // The Latin-1 copy needs a name of its own, since the view passed on points into its bytes.
    const QByteArray latin = t.toLatin1();
    return decimalCommaText(std::string_view(latin.constData(), size_t(latin.size())));
}

// Tests the shape only, not the calendar: four digits, two, two, with hyphens between. It decides
// whether the screen form can be made by moving characters, without building a QDate.
bool isIsoDate(std::string_view s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// "YYYY-MM-DD" to "DD/MM/YYYY".
QString isoToScreenDate(std::string_view s) {
    // Picks characters by position, so the input must have passed isIsoDate: "2024-03-05" becomes
    // "05/03/2024".
    const char out[10] = {s[8], s[9], '/', s[5], s[6], '/', s[0], s[1], s[2], s[3]};
    return QString::fromLatin1(out, 10);
}

}  // namespace detail

using namespace detail;

// ---- Param ----

void Param::SetInteger(qint64 v) {
    // The scalar setters reset the whole state and not just the value. If oid_ or array_ stayed
    // from an earlier array value, the new scalar would be bound with the array's type. Setting
    // bound_ is what lets bindAll accept the parameter.
    type_ = DataType::Integer; null_ = false; bound_ = true; oid_ = 0; fromMaster_ = false; array_ = false;
    text_ = QByteArray::number(v); value_ = v;
}
void Param::SetFloat(double v) {
    type_ = DataType::Float; null_ = false; bound_ = true; oid_ = 0; fromMaster_ = false; array_ = false;
    // The shortest round-trip text is sent, so the server reads back the very same double.
    text_ = shortestDouble(v); value_ = v;
}
namespace {

// An exact decimal with a point, trimmed; refused with the parameter's name otherwise.
QString checkedDecimal(const QString& name, const QString& decimal) {
    // Takes an optional sign in first place, digits and at most one point, with at least one
    // digit. So "-.5" and "5." pass, while "1,5", "1e3", "-" and an empty text are refused.
    const QString t = decimal.trimmed();
    bool ok = !t.isEmpty();
    int digits = 0;
    for (int i = 0; i < t.size() && ok; ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') ++digits;
        else if (!((c == u'-' || c == u'+') && i == 0) && c != u'.') ok = false;
    }
    if (!ok || digits == 0 || t.count(u'.') > 1)
        throw DatabaseError(QStringLiteral("Valor numérico inválido para o parâmetro %1: %2").arg(name, decimal));
    return t;
}

// One element of an array literal: always quoted, so no text can end it or nest in it.
void appendElement(QByteArray& out, const QByteArray& text) {
    // Inside the quotes only the quote and the backslash need escaping: a"b is written as "a\"b".
    // Quoting also keeps an element whose text is the word NULL from being read as a null element.
    out += '"';
    for (char ch : text) {
        if (ch == '"' || ch == '\\') out += '\\';
        out += ch;
    }
    out += '"';
}

// Builds the server's array text and the list for Value() side by side, so both have the same
// length and order. The elements 1, none, 3 give {"1",NULL,"3"}. The callback may also return
// nothing to make an element NULL. An empty vector gives "{}", which is an empty array and not
// NULL.
template <class T, class F>
QByteArray arrayLiteral(const std::vector<std::optional<T>>& v, QVariantList& values, F&& text) {
    QByteArray out = "{";
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) out += ',';
        std::optional<QByteArray> t = v[i] ? text(*v[i]) : std::nullopt;
        if (t) {
            appendElement(out, *t);
            values.push_back(QVariant(*v[i]));
        } else {
            out += "NULL";
            values.push_back(QVariant());
        }
    }
    out += '}';
    return out;
}

}  // namespace

void Param::SetNumeric(const QString& decimal) {
    // The check runs before any member is changed, so a refused text leaves the parameter with its
    // previous value.
    const QString t = checkedDecimal(name_, decimal);
    type_ = DataType::Numeric; null_ = false; bound_ = true; oid_ = 0; fromMaster_ = false; array_ = false;
    // The value stays text on both sides, so no digit is lost by passing through a double.
    text_ = t.toLatin1(); value_ = t;
}
// An empty or null QString is bound as empty text, not as NULL. Use Clear for NULL.
void Param::SetString(const QString& v) {
    type_ = DataType::String; null_ = false; bound_ = true; oid_ = 0; fromMaster_ = false; array_ = false;
    text_ = v.toUtf8(); value_ = v;
}
void Param::SetDate(const QDate& v) {
    // An invalid date means NULL. The type is set although the value is empty, so paramOid still
    // binds the NULL as a date.
    if (!v.isValid()) { Clear(); type_ = DataType::Date; return; }
    type_ = DataType::Date; null_ = false; bound_ = true; oid_ = 0; fromMaster_ = false; array_ = false;
    text_ = v.toString(Qt::ISODate).toLatin1(); value_ = v;
}
void Param::SetDateTime(const QDateTime& v) {
    if (!v.isValid()) { Clear(); type_ = DataType::DateTime; return; }
    type_ = DataType::DateTime; null_ = false; bound_ = true; oid_ = 0; fromMaster_ = false; array_ = false;
    // Milliseconds are the finest part that is sent, and no zone is written, so the server
    // receives the clock time of the value.
    text_ = v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1(); value_ = v;
}
void Param::SetBoolean(bool v) {
    type_ = DataType::Boolean; null_ = false; bound_ = true; oid_ = 0; fromMaster_ = false; array_ = false;
    text_ = v ? "true" : "false"; value_ = v;
}
// The bytes are kept raw, without escaping. bindAll sends this type in binary format with its
// length, so zero bytes inside the data are carried along.
void Param::SetBlob(const QByteArray& v) {
    type_ = DataType::Blob; null_ = false; bound_ = true; oid_ = 0; fromMaster_ = false; array_ = false;
    text_ = v; value_ = v;
}
// NULL counts as a value, hence bound_ is true and bindAll accepts it. The type_ is left alone, so
// a parameter that once held an integer sends its NULL as an integer.
void Param::Clear() {
    null_ = true; bound_ = true; oid_ = 0; fromMaster_ = false; array_ = false; text_.clear(); value_ = QVariant();
}

void Param::SetValue(const QVariant& v) {
    if (!v.isValid() || v.isNull()) { Clear(); return; }
    // The type of the variant decides, never its content: a QString holding "12" is bound as text.
    // Types without a case of their own, QTime among them, also go as their text.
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

void Param::SetIntegerArray(const std::vector<std::optional<qint64>>& v) {
    QVariantList values;
    const QByteArray lit = arrayLiteral(v, values, [](qint64 x) -> std::optional<QByteArray> { return QByteArray::number(x); });
    // The array type must be given explicitly in oid_. type_ names only the element type, and
    // paramOid would derive the scalar type from it.
    type_ = DataType::Integer; null_ = false; bound_ = true; oid_ = OID_INT8_ARRAY; fromMaster_ = false; array_ = true;
    text_ = lit; value_ = values;
}

void Param::SetNumericArray(const std::vector<std::optional<QString>>& decimals) {
    QVariantList values;
    const QByteArray lit = arrayLiteral(decimals, values, [this](const QString& d) -> std::optional<QByteArray> {
        return checkedDecimal(name_, d).toLatin1();
    });
    // arrayLiteral stored the callers' texts as they came, while checkedDecimal trimmed what goes
    // to the server. Trimming here keeps Value() in step with the bound text, and NULL elements
    // are passed over.
    for (QVariant& x : values)
        if (x.isValid()) x = x.toString().trimmed();
    type_ = DataType::Numeric; null_ = false; bound_ = true; oid_ = OID_NUMERIC_ARRAY; fromMaster_ = false; array_ = true;
    text_ = lit; value_ = values;
}

void Param::SetStringArray(const std::vector<std::optional<QString>>& v) {
    QVariantList values;
    const QByteArray lit = arrayLiteral(v, values, [this](const QString& t) -> std::optional<QByteArray> {
        // libpq takes a text parameter as a zero-terminated string, so a null character would cut
        // the literal in the middle of the array.
        if (t.contains(QChar(0)))
            throw DatabaseError(QStringLiteral("O parâmetro %1 tem um texto com caractere nulo, que o banco de dados não aceita.").arg(name_));
        return t.toUtf8();
    });
    type_ = DataType::String; null_ = false; bound_ = true; oid_ = OID_TEXT_ARRAY; fromMaster_ = false; array_ = true;
    text_ = lit; value_ = values;
}

void Param::SetDateArray(const std::vector<std::optional<QDate>>& v) {
    QVariantList values;
    const QByteArray lit = arrayLiteral(v, values, [](const QDate& d) -> std::optional<QByteArray> {
        // An invalid date becomes a NULL element, as SetDate makes it a NULL value.
        if (!d.isValid()) return std::nullopt;
        return d.toString(Qt::ISODate).toLatin1();
    });
    type_ = DataType::Date; null_ = false; bound_ = true; oid_ = OID_DATE_ARRAY; fromMaster_ = false; array_ = true;
    text_ = lit; value_ = values;
}

QVariant Param::Value() const { return null_ ? QVariant() : value_; }

// ---- Field ----

Field::Field(Query* q, int index, const QString& name, unsigned oid, int typmod)
    : query_(q), index_(index), name_(name), oid_(oid), typmod_(typmod), type_(typeOf(oid)) {}

bool Field::IsNull() const { return query_->cellNull(index_); }

// The view points into the memory of the current row, so copy it before the query moves or closes.
// NULL and empty text both give an empty view, and only IsNull tells them apart.
std::string_view Field::AsUtf8() const {
    int len = 0;
    const char* p = query_->cellText(index_, &len);
    return p ? std::string_view(p, size_t(len)) : std::string_view();
}

QByteArray Field::AsBytes() const {
    if (IsNull()) return {};
    const std::string_view s = AsUtf8();
    // Results are requested in text format. Other types are returned as their text bytes, while a
    // bytea arrives escaped and has to be decoded.
    if (type_ != DataType::Blob) return QByteArray(s.data(), qsizetype(s.size()));
    size_t n = 0;
    // PQunescapeBytea needs zero-terminated input, which the std::string copy supplies. It returns
    // a buffer that libpq allocated, so the bytes are copied out before PQfreemem releases it.
    unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(std::string(s).c_str()), &n);
    QByteArray out(reinterpret_cast<const char*>(raw), qsizetype(n));
    PQfreemem(raw);
    return out;
}

QVariant Field::Value() const {
    if (IsNull()) return {};
    switch (type_) {
        case DataType::Integer: return AsInteger();
        case DataType::Float: return AsFloat();
        // A numeric is returned as its exact text with a point, since a double could not hold all
        // of its digits. Locate relies on the conversions of AsFloat when it compares numbers.
        case DataType::Numeric: { auto s = AsUtf8(); return QString::fromLatin1(s.data(), qsizetype(s.size())); }
        case DataType::Date: return AsDate();
        case DataType::DateTime: return AsDateTime();
        case DataType::Boolean: return AsBoolean();
        case DataType::Blob: return AsBytes();
        default: { auto s = AsUtf8(); return QString::fromUtf8(s.data(), qsizetype(s.size())); }
    }
}

QString Field::AsString() const {
    if (IsNull()) return {};
    const std::string_view s = AsUtf8();
    switch (type_) {
        case DataType::Integer: return QString::fromLatin1(s.data(), qsizetype(s.size()));
        // Works on the server's text and keeps the digits exact: "1234.500" is shown as "1234,5".
        case DataType::Numeric: return decimalCommaText(s);
        case DataType::Float: {
            const QByteArray t = shortestDouble(AsFloat());
            return decimalCommaText(std::string_view(t.constData(), size_t(t.size())));
        }
        case DataType::Date:
            // Usual dates are rearranged as text, the cheaper way. Other shapes go through QDate.
            if (isIsoDate(s)) return isoToScreenDate(s);
            return AsDate().toString(QStringLiteral("dd/MM/yyyy"));
        case DataType::DateTime: {
            // "YYYY-MM-DD HH:MM:SS" as the server sends a stamp without fraction or zone.
            if (s.size() == 19 && isIsoDate(s.substr(0, 10)) && s[10] == ' ') {
                // A stamp at midnight is shown as a plain date: "2024-03-05 00:00:00" gives
                // "05/03/2024".
                if (s.substr(11) == "00:00:00") return isoToScreenDate(s.substr(0, 10));
                return isoToScreenDate(s.substr(0, 10)) + u' ' + QString::fromLatin1(s.data() + 11, 8);
            }
            // Stamps with a fraction or a zone end up here. Neither is shown, the text stops at
            // the seconds.
            const QDateTime dt = AsDateTime();
            if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
            return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        }
        case DataType::Boolean: return AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
        default: return QString::fromUtf8(s.data(), qsizetype(s.size()));
    }
}

// NULL reads as 0, so a caller for whom the two differ must ask IsNull first. A text that is not
// an integer raises an error that names the field.
qint64 Field::AsInteger() const {
    if (IsNull()) return 0;
    const std::string_view s = AsUtf8();
    switch (type_) {
        case DataType::Integer: {
            bool ok = false;
            const qint64 v = QByteArray(s.data(), qsizetype(s.size())).toLongLong(&ok);
            if (ok) return v;
            break;
        }
        // Halves are rounded away from zero: 2.5 gives 3 and -2.5 gives -3.
        case DataType::Float: case DataType::Numeric: return qint64(std::llround(AsFloat()));
        case DataType::Boolean: return AsBoolean() ? 1 : 0;
        // For text columns the whole trimmed text must be an integer: " 42 " gives 42, while "4.5"
        // is refused and not rounded.
        default: {
            bool ok = false;
            const qint64 v = QString::fromUtf8(s.data(), qsizetype(s.size())).trimmed().toLongLong(&ok);
            if (ok) return v;
            break;
        }
    }
    throw DatabaseError(QStringLiteral("'%1' não é um valor inteiro válido (campo %2).")
                            .arg(QString::fromUtf8(s.data(), qsizetype(s.size())), name_));
}

double Field::AsFloat() const {
    if (IsNull()) return 0.0;
    const std::string_view s = AsUtf8();
    bool ok = false;
    double v = 0;
    if (type_ == DataType::Boolean) return AsBoolean() ? 1.0 : 0.0;
    if (type_ == DataType::String) {
        QString t = QString::fromUtf8(s.data(), qsizetype(s.size())).trimmed();
        // Text is read with a point first and only then with its commas turned into points. So
        // "3,5" gives 3.5, "1.234" stays 1.234, and "1.234,5" becomes "1.234.5" and is refused.
        v = t.toDouble(&ok);
        if (!ok) v = QString(t).replace(u',', u'.').toDouble(&ok);
    } else {
        v = QByteArray(s.data(), qsizetype(s.size())).toDouble(&ok);
    }
    if (!ok)
        throw DatabaseError(QStringLiteral("'%1' não é um valor numérico válido (campo %2).")
                                .arg(QString::fromUtf8(s.data(), qsizetype(s.size())), name_));
    return v;
}

QDateTime Field::AsDateTime() const {
    if (IsNull()) return {};
    const std::string_view s = AsUtf8();
    // A date column has no time of day and is taken as midnight.
    if (type_ == DataType::Date) return QDateTime(AsDate(), QTime(0, 0));
    // Only stamps and text are parsed. A number, a boolean or a time of day goes straight to the
    // error.
    if (type_ == DataType::DateTime || type_ == DataType::String) {
        QDateTime dt = parseTimestamp(s);
        if (dt.isValid()) return dt;
    }
    throw DatabaseError(QStringLiteral("'%1' não é uma data válida (campo %2).")
                            .arg(QString::fromUtf8(s.data(), qsizetype(s.size())), name_));
}

QDate Field::AsDate() const {
    if (IsNull()) return {};
    if (type_ == DataType::Date) {
        const std::string_view s = AsUtf8();
        return QDate::fromString(QString::fromLatin1(s.data(), 10), Qt::ISODate);
    }
    // Types other than Date share the parsing and the error of AsDateTime, and the time of day is
    // dropped.
    return AsDateTime().date();
}

bool Field::AsBoolean() const {
    if (IsNull()) return false;
    const std::string_view s = AsUtf8();
    // The server writes booleans as "t" and "f" in text format.
    if (type_ == DataType::Boolean) return !s.empty() && s[0] == 't';
    if (type_ == DataType::Integer || type_ == DataType::Float || type_ == DataType::Numeric) return AsFloat() != 0;
    // Text counts as true for these five forms, whatever the case or outer spaces. Other text is
    // false and raises no error, unlike in the numeric readers.
    const QString t = QString::fromUtf8(s.data(), qsizetype(s.size())).trimmed().toLower();
    return t == u"true" || t == u"t" || t == u"1" || t == u"s" || t == u"y";
}

// ---- Query ----

Query::Query(Database& db) : db_(&db) { db_->registerQuery(this); }

Query::Query(const QString& databaseName) {
    db_ = Database::Find(databaseName);
    // Thrown before the query is registered, so the database object never holds a pointer to an
    // object whose construction failed.
    if (!db_) throw DatabaseError(QStringLiteral("Banco de dados '%1' não encontrado.").arg(databaseName));
    db_->registerQuery(this);
}

Query::~Query() {
    // Sources and the update object outlive nothing of ours.
    const auto sources = sources_;
    sources_.clear();
    for (DataSource* s : sources) s->datasetGone();
    masterLink_.reset();
    if (updateObject_ && updateObject_->dataSet_ == this) updateObject_->dataSet_ = nullptr;
    // Close raises the failure of a cursor or statement again. An exception leaving a destructor
    // would end the program, so it stops here.
    try {
        Close();
        Unprepare();
    } catch (...) {
    }
    // Comes last because Close and Unprepare still work through db_.
    if (db_) db_->unregisterQuery(this);
}

void Query::SetDatabase(Database& db) {
    if (&db == db_) return;
    // The cursor and the prepared statement belong to the session of the old database, so both are
    // given up before db_ changes.
    Close();
    Unprepare();
    db_->unregisterQuery(this);
    db_ = &db;
    db_->registerQuery(this);
}

void Query::SetSQL(const QString& text) {
    Close();
    // The prepared statement was made from the old text. If it stayed, the next execution would
    // run the former SQL.
    Unprepare();
    sql_ = text;
    parse();
}

void Query::AddSQL(const QString& line) {
    // Each call parses the whole text again. Values already set survive, because parse carries
    // them over by name.
    SetSQL(sql_.isEmpty() ? line : sql_ + u'\n' + line);
}

void Query::parse() {
    const ParsedSql p = ParseParams(sql_);
    parsedText_ = p.text;
    std::deque<Param> next;
    for (const QString& n : p.names) {
        // A parameter that the new text still uses keeps its value and type but takes the new
        // spelling of its name. Names no longer used are dropped. The lookup needs the old
        // params_, so the swap comes after the loop. References taken earlier from ParamByName
        // point into the old list and must not be kept.
        Param* old = FindParam(n);
        if (old) { next.push_back(*old); next.back().name_ = n; }
        else next.emplace_back(n);
    }
    params_.swap(next);
}

Param* Query::FindParam(const QString& name) {
    for (Param& p : params_)
        if (p.name_.compare(name, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

Param& Query::ParamByName(const QString& name) {
    if (Param* p = FindParam(name)) return *p;
    throw DatabaseError(QStringLiteral("Parâmetro '%1' não encontrado.").arg(name));
}

QStringList Query::ParamNames() const {
    QStringList l;
    for (const Param& p : params_) l << p.name_;
    return l;
}

void Query::SetForwardOnly(bool on) {
    // The mode decides whether cells are read from rows_ or from batch_. A change while open would
    // send the fields to the wrong store.
    if (active_) throw DatabaseError(QStringLiteral("Não é possível mudar o modo de leitura com a consulta aberta."));
    forwardOnly_ = on;
}

void Query::SetSingleResult(bool on) {
    if (active_) throw DatabaseError(QStringLiteral("Não é possível mudar o modo de leitura com a consulta aberta."));
    // Has an effect only together with forwardOnly_, where it chooses row-by-row streaming instead
    // of a server cursor.
    singleResult_ = on;
}

namespace {

// The server type a parameter is bound with; 0 lets the server take the type the statement needs
// (text, and values not yet typed).
unsigned paramOid(const Param& p, unsigned explicitOid) {
    if (explicitOid) return explicitOid;
    switch (p.Type()) {
        case DataType::Integer: {
            // The size of the value picks the type: 2147483647 goes as int4 and 2147483648 as
            // int8. PostgreSQL does not narrow an int8 argument to int4 by itself in a function
            // call, so small values keep the narrow type. A NULL integer reads as 0 here and goes
            // as int4.
            const qint64 v = p.Value().toLongLong();
            return (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) ? OID_INT4 : OID_INT8;
        }
        case DataType::Float: return OID_FLOAT8;
        case DataType::Numeric: return OID_NUMERIC;
        case DataType::Date: return OID_DATE;
        case DataType::DateTime: return OID_TIMESTAMP;
        case DataType::Boolean: return OID_BOOL;
        case DataType::Blob: return OID_BYTEA;
        default: return 0;
    }
}

}  // namespace

// The pointers lead into the text_ of the parameters, so no parameter may change between this call
// and the execution that uses them.
void Query::bindAll(std::vector<const char*>& values, std::vector<int>& lengths, std::vector<int>& formats,
                    std::vector<unsigned>& types) {
    const size_t n = params_.size();
    values.resize(n); lengths.resize(n); formats.resize(n); types.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Param& p = params_[i];
        // A parameter nobody has set is an error here and is not sent as NULL. NULL has to be
        // asked for with Clear.
        if (!p.bound_)
            throw DatabaseError(QStringLiteral("Parâmetro '%1' sem valor.").arg(p.name_));
        types[i] = paramOid(p, p.oid_);
        // libpq reads a null pointer as SQL NULL. An empty text has a valid pointer and stays an
        // empty text.
        values[i] = p.null_ ? nullptr : p.text_.constData();
        lengths[i] = int(p.text_.size());
        // Format 1 is binary, where libpq uses the length. For text parameters it ignores the
        // length and reads up to the terminating zero.
        formats[i] = p.type_ == DataType::Blob ? 1 : 0;
    }
}

// Prepared statements live in the server session, so one made under another generation of the
// connection does not count.
bool Query::Prepared() const { return prepared_ && preparedGeneration_ == db_->Generation(); }

void Query::Prepare() {
    if (forwardOnly_ && !singleResult_) return;  // a cursor is declared per execution
    // Types of unbound parameters are left to the server.
    std::vector<unsigned> types(params_.size(), 0);
    for (size_t i = 0; i < params_.size(); ++i)
        if (params_[i].bound_) types[i] = paramOid(params_[i], params_[i].oid_);
    // An existing statement is reused unless a known type differs. Type 0 makes no demand. If a
    // parameter was prepared as int4 and now holds 3000000000, it needs int8 and the statement is
    // prepared again.
    if (Prepared()) {
        bool same = true;
        for (size_t i = 0; i < types.size(); ++i)
            if (types[i] != 0 && types[i] != preparedTypes_[i]) same = false;
        if (same) return;
        Unprepare();
    }
    PGconn* c = db_->Handle();
    // A fresh number each time, so the new name cannot clash with an earlier statement whose
    // release was only deferred.
    stmtName_ = "apq_" + QByteArray::number(++statementCounter);
    PGresult* r = PQprepare(c, stmtName_.constData(), parsedText_.toUtf8().constData(), int(types.size()),
                            types.empty() ? nullptr : types.data());
    Database::Check(r, c);
    PQclear(r);
    db_->countPrepare();
    // Recorded only once the server has accepted the statement, so after a refusal Prepared()
    // still answers false.
    preparedTypes_ = types;
    preparedGeneration_ = db_->Generation();
    prepared_ = true;
}

void Query::Unprepare() {
    // Only a statement of the present, living session needs to be released. With a lost or
    // replaced connection the server has already dropped it.
    if (prepared_ && preparedGeneration_ == db_->Generation() && db_->Connected())
        db_->deferDeallocate(stmtName_);
    prepared_ = false;
    preparedTypes_.clear();
}

void Query::ensureFields(PGresult* r) {
    const int n = PQnfields(r);
    // fields_ holds the dbFieldCount_ fields of the statement first and the calculated ones behind
    // them. When count, types, names and source tables agree, the Field objects are kept, so
    // pointers held by callers stay good when the query is opened again.
    bool same = dbFieldCount_ == n && int(fields_.size()) >= n;
    for (int i = 0; same && i < n; ++i)
        same = fields_[size_t(i)]->oid_ == PQftype(r, i) &&
               fields_[size_t(i)]->name_ == QString::fromUtf8(PQfname(r, i)) &&
               fields_[size_t(i)]->tableOid_ == PQftable(r, i);
    if (same) return;
    // Calculated fields stay (the callers hold them); the statement's fields are made anew.
    std::vector<std::unique_ptr<Field>> next;
    for (int i = 0; i < n; ++i) {
        auto f = std::unique_ptr<Field>(new Field(this, i, QString::fromUtf8(PQfname(r, i)), PQftype(r, i), PQfmod(r, i)));
        f->tableOid_ = PQftable(r, i);
        f->tableColumn_ = PQftablecol(r, i);
        next.push_back(std::move(f));
    }
    // Calculated fields move behind the new columns and their index follows: if the statement
    // grows from 3 to 5 columns, the one at index 3 goes to 5. A stale index would make it read a
    // column of the statement.
    for (size_t i = size_t(dbFieldCount_); i < fields_.size(); ++i) {
        fields_[i]->index_ = int(next.size());
        next.push_back(std::move(fields_[i]));
    }
    fields_.swap(next);
    dbFieldCount_ = n;
    sourceColumnsResolved_ = false;
}

// Copies every value out of the result, so the rows do not depend on it and the caller can clear
// it at once.
void Query::loadBuffered(PGresult* r) {
    const int nr = PQntuples(r), nf = PQnfields(r);
    rows_.clear();
    rows_.resize(size_t(nr));
    for (int i = 0; i < nr; ++i) {
        Row& row = rows_[size_t(i)];
        row.resize(size_t(nf));
        for (int j = 0; j < nf; ++j) {
            if (!PQgetisnull(r, i, j)) {
                row[size_t(j)].null = false;
                row[size_t(j)].text = QByteArray(PQgetvalue(r, i, j), PQgetlength(r, i, j));
            }
        }
    }
}

void Query::Open() {
    if (active_) return;
    // Runs before any parameter is read, so the handler can still set values. Those from the
    // master come next, and only then does bindAll collect the pointers.
    if (BeforeOpen) BeforeOpen(*this);
    if (masterLink_ && masterLink_->Source()) paramsFromMaster();
    PGconn* c = db_->Handle();
    std::vector<const char*> v; std::vector<int> l, f; std::vector<unsigned> t;
    bindAll(v, l, f, t);
    if (forwardOnly_ && singleResult_) {
        Prepare();
        // The rows are taken one by one as the server sends them: this side reads the first
        // ones while the server still computes the rest.
        if (PQsendQueryPrepared(c, stmtName_.constData(), int(v.size()), v.data(), l.data(), f.data(), 0) != 1)
            Database::Check(nullptr, c);
        // libpq accepts this only right after the send and before the first PQgetResult. Without
        // it the whole result would be gathered in memory before the first row could be read.
        PQsetSingleRowMode(c);
        streamInFlight_ = true;
        // Makes the stream known to the database object, so its remaining rows can be collected
        // before another statement uses the connection.
        db_->setPendingFetch(this);
        rowsAffected_ = 0;
        cursorOpen_ = false;
        cursorDone_ = false;
        rows_.clear();
        streamed_ = 0;
        batchRow_ = -1;
        // The statement's failure is raised here when it fails before its first row.
        PGresult* r = nextStreamed();
        const auto st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (st != PGRES_SINGLE_TUPLE && st != PGRES_TUPLES_OK) {
            // The connection is read to its end first, so the error is raised with the connection
            // free for the next statement. The failed result itself is already in r.
            dropStream();
            Database::Check(r, c);
        }
        ensureFields(r);
        active_ = true;
        bof_ = true;
        cur_ = -1;
        // In single row mode the closing result holds no rows. Arriving first, it means an empty
        // answer, but it still describes the columns, so ensureFields could use it.
        if (st == PGRES_TUPLES_OK) {
            cursorDone_ = true;
            const char* tuples = PQcmdTuples(r);
            rowsAffected_ = tuples && *tuples ? QByteArray(tuples).toLongLong() : 0;
        }
        if (PQntuples(r) == 0) {
            PQclear(r);
            eof_ = true;
        } else {
            // batch_ now owns the result, which is cleared by the next fetchBatch or by
            // closeCursor.
            batch_ = r;
            batchRow_ = 0;
            eof_ = false;
            cur_ = 0;
            streamed_ = 1;
        }
    } else if (forwardOnly_) {
        cursorName_ = "apc_" + QByteArray::number(++statementCounter);
        const QByteArray decl = "DECLARE " + cursorName_ + " NO SCROLL CURSOR FOR " + parsedText_.toUtf8();
        // A cursor declared without HOLD exists only inside a transaction, so the database object
        // is told before the DECLARE is sent. If the DECLARE fails, cursorClosed balances this
        // call.
        db_->cursorOpened();
        PGresult* r = PQexecParams(c, decl.constData(), int(v.size()), t.data(), v.data(), l.data(), f.data(), 0);
        try {
            Database::Check(r, c);
        } catch (...) {
            try {
                db_->cursorClosed();
            } catch (...) {
                // the declaration's error is the one to report
            }
            throw;
        }
        PQclear(r);
        // Set only after the DECLARE succeeded, because closeCursor sends a CLOSE whenever it
        // finds this flag.
        cursorOpen_ = true;
        cursorDone_ = false;
        streamed_ = 0;
        rows_.clear();
        // Must precede the first fetch. Close returns at once on an inactive query, so with the
        // flag still false a failing fetch would leave the cursor open.
        active_ = true;
        bof_ = true;
        cur_ = -1;
        try {
            eof_ = !fetchBatch();
        } catch (...) {
            Close();
            throw;
        }
        // The first row is already current, so it counts as read: RecordCount is 1 right after
        // opening a non-empty cursor.
        if (!eof_) { cur_ = 0; streamed_ = 1; }
    } else {
        execBuffered();
    }
    state_ = DataSetState::Browse;
    notify(Notice::Active);
    if (AfterOpen) AfterOpen(*this);
    if (AfterScroll) AfterScroll(*this);
}

void Query::execBuffered() {
    PGconn* c = db_->Handle();
    std::vector<const char*> v; std::vector<int> l, f; std::vector<unsigned> t;
    bindAll(v, l, f, t);
    Prepare();
    PGresult* r = PQexecPrepared(c, stmtName_.constData(), int(v.size()), v.data(), l.data(), f.data(), 0);
    Database::Check(r, c);
    ensureFields(r);
    loadBuffered(r);
    const char* tuples = PQcmdTuples(r);
    rowsAffected_ = tuples && *tuples ? QByteArray(tuples).toLongLong() : 0;
    PQclear(r);
    active_ = true;
    // With no rows cur_ is -1 and both end flags are set. Otherwise the first row is current and
    // only bof_ is set.
    cur_ = rows_.empty() ? -1 : 0;
    eof_ = rows_.empty();
    bof_ = true;
    rowsLoaded();  // a subclass may reshape the rows: the cache follows what it left
    resetCache();
    // loadBuffered makes rows only as wide as the statement's columns, while calculated fields
    // have higher indexes. A cell past the end of its row reads as NULL.
    extendRows();
    calcAll();
}

bool Query::fetchBatch() {
    if (batch_) { PQclear(batch_); batch_ = nullptr; }
    batchRow_ = -1;
    if (singleResult_) return streamBatch();
    // The cursor may be known to be finished while a batch is still waiting to be read, so the end
    // is reported only when neither kind remains.
    if (cursorDone_ && !fetchInFlight_ && !nextBatch_) return false;
    PGconn* c = db_->Handle();  // collects a batch in flight into nextBatch_
    PGresult* r = nextBatch_;
    nextBatch_ = nullptr;
    if (!r) {
        const QByteArray fetch = "FETCH FORWARD " + QByteArray::number(fetchSize_) + " FROM " + cursorName_;
        r = PQexec(c, fetch.constData());
    }
    Database::Check(r, c);
    ensureFields(r);
    // Fewer rows than asked means the cursor is exhausted: with a fetch size of 100, a batch of 37
    // is the last and no further FETCH is sent. When the rows end exactly at a full batch, one
    // more FETCH comes back empty.
    if (PQntuples(r) < fetchSize_) cursorDone_ = true;
    if (PQntuples(r) == 0) { PQclear(r); return false; }
    batch_ = r;
    batchRow_ = 0;
    // The server prepares the next batch while this one is read.
    if (!cursorDone_) sendNextFetch();
    return true;
}

void Query::sendNextFetch() {
    PGconn* c = db_->Handle();
    const QByteArray fetch = "FETCH FORWARD " + QByteArray::number(fetchSize_) + " FROM " + cursorName_;
    // If the send fails nothing is marked as in flight, and the next fetchBatch finds no waiting
    // batch and sends its own FETCH.
    if (PQsendQuery(c, fetch.constData()) == 1) {
        fetchInFlight_ = true;
        db_->setPendingFetch(this);
    }
}

// The next result of a streamed statement: one row, or its last result (the end of its rows or
// its failure), after which the connection is free again. None once the last one was taken.
PGresult* Query::nextStreamed() {
    PGresult* r = nullptr;
    // Results already taken off the connection are older than anything still on it, so they go
    // first and the row order holds.
    if (!streamWaiting_.empty()) {
        r = streamWaiting_.front();
        streamWaiting_.pop_front();
    } else if (streamInFlight_) {
        // Uses conn_ directly. Handle() collects pending reads, and that would pull the whole
        // stream into memory at the first row.
        r = PQgetResult(db_->conn_);
        // Anything but a single row closes the statement. libpq accepts no new command until
        // PQgetResult has returned null, so the connection is drained at once.
        if (!r || PQresultStatus(r) != PGRES_SINGLE_TUPLE) endStream();
    }
    return r;
}

// Takes the statement's closing results off the connection.
void Query::endStream() {
    if (!streamInFlight_) return;
    streamInFlight_ = false;
    // The registration is removed only if it is still this query's own.
    if (db_->pendingFetch_ == this) db_->pendingFetch_ = nullptr;
    while (PGresult* r = PQgetResult(db_->conn_)) streamWaiting_.push_back(r);
}

// What is left of a streamed statement, read to its end and dropped.
void Query::dropStream() {
    endStream();
    while (PGresult* r = nextStreamed()) PQclear(r);
}

// The next row of a streamed statement; false at its end. A failure met among the rows is the
// statement's failure, raised where the rows are read.
bool Query::streamBatch() {
    if (cursorDone_) return false;
    PGresult* r = nextStreamed();
    // No result at all is taken as a normal end, not as a failure.
    const auto st = r ? PQresultStatus(r) : PGRES_TUPLES_OK;
    if (st != PGRES_SINGLE_TUPLE) cursorDone_ = true;
    if (st != PGRES_SINGLE_TUPLE && st != PGRES_TUPLES_OK) {
        dropStream();
        Database::Check(r, db_->conn_);
    }
    if (!r) return false;
    if (st == PGRES_TUPLES_OK) {
        // The row count comes with the closing result only, so rowsAffected_ stays 0 while rows
        // are still being read.
        const char* tuples = PQcmdTuples(r);
        rowsAffected_ = tuples && *tuples ? QByteArray(tuples).toLongLong() : 0;
    }
    if (PQntuples(r) == 0) { PQclear(r); return false; }
    // A streamed batch is a single row, so the next call of Next() moves batchRow_ to 1, finds it
    // past the end and comes back here.
    batch_ = r;
    batchRow_ = 0;
    return true;
}

void Query::collectPending() {
    if (streamInFlight_) {
        // Another statement's turn: the rest of the rows are taken now and read from here.
        streamInFlight_ = false;
        while (PGresult* r = PQgetResult(db_->conn_)) streamWaiting_.push_back(r);
        return;
    }
    if (!fetchInFlight_) return;
    fetchInFlight_ = false;
    PGconn* c = db_->conn_;
    PGresult* keep = nullptr;
    // libpq has to be read until it returns null, although a FETCH gives one result. That result
    // is kept even if it is an error, and fetchBatch raises it when the caller reaches those rows.
    while (PGresult* r = PQgetResult(c)) {
        if (!keep) keep = r;
        else PQclear(r);
    }
    if (nextBatch_) PQclear(nextBatch_);
    nextBatch_ = keep;
}

void Query::closeCursor() {
    if (batch_) { PQclear(batch_); batch_ = nullptr; }
    if (streamInFlight_ || !streamWaiting_.empty()) {
        // A statement closed before its end is read to it; its failure is still its caller's.
        PGresult* failure = nullptr;
        endStream();
        while (PGresult* r = nextStreamed()) {
            const auto st = PQresultStatus(r);
            // The first failure is kept for the caller, and the remaining results are freed.
            if (!failure && st != PGRES_SINGLE_TUPLE && st != PGRES_TUPLES_OK) failure = r;
            else PQclear(r);
        }
        // A streamed statement declares no cursor, so leaving here skips no CLOSE.
        if (failure) Database::Check(failure, db_->conn_);
    }
    // Called for its side effect: it moves the batch in flight into nextBatch_, which the next
    // line frees, and leaves the connection ready for the CLOSE.
    if (fetchInFlight_ && db_->Connected()) db_->Handle();
    if (nextBatch_) { PQclear(nextBatch_); nextBatch_ = nullptr; }
    if (cursorOpen_) {
        // Lowered before the server is asked, so an error from cursorClosed cannot lead to a
        // second CLOSE.
        cursorOpen_ = false;
        if (db_->Connected()) {
            const QByteArray sql = "CLOSE " + cursorName_;
            PQclear(PQexec(db_->Handle(), sql.constData()));
            db_->cursorClosed();
        }
    }
}

void Query::Close() {
    if (!active_) return;
    if (BeforeClose) BeforeClose(*this);
    // The cursor's transaction may end here; its failure is reported once the query is closed.
    std::exception_ptr failure;
    try {
        closeCursor();
    } catch (...) {
        failure = std::current_exception();
    }
    rows_.clear();
    // clear alone would keep the memory of a large result for as long as the query object lives.
    rows_.shrink_to_fit();
    resetCache();
    active_ = false;
    state_ = DataSetState::Inactive;
    eof_ = bof_ = true;
    cur_ = -1;
    // Opening sends the same notice, so a receiver has to look at the state of the query. That is
    // why the flags are set first.
    notify(Notice::Active);
    if (AfterClose) AfterClose(*this);
    if (failure) std::rethrow_exception(failure);
}

qint64 Query::ExecSQL() {
    // A query that still has rows open is closed first, and an error from that close is raised
    // before the new statement is sent.
    Close();
    PGconn* c = db_->Handle();
    std::vector<const char*> v; std::vector<int> l, f; std::vector<unsigned> t;
    bindAll(v, l, f, t);
    PGresult* r;
    if (params_.empty()) {
        // Several statements in one text (a script) only run through the simple protocol.
        r = PQexec(c, parsedText_.toUtf8().constData());
    } else {
        // A prepared statement holds a single command, so a text with parameters cannot be a
        // script.
        Prepare();
        r = PQexecPrepared(c, stmtName_.constData(), int(v.size()), v.data(), l.data(), f.data(), 0);
    }
    Database::Check(r, c);
    // An UPDATE of three rows gives "3". Commands without a count, such as CREATE TABLE, give an
    // empty text, which is taken as 0. For a script the result is that of its last statement.
    const char* tuples = PQcmdTuples(r);
    rowsAffected_ = tuples && *tuples ? QByteArray(tuples).toLongLong() : 0;
    // Copied because the tag belongs to the result that is cleared next.
    commandTag_ = QByteArray(PQcmdStatus(r));
    PQclear(r);
    return rowsAffected_;
}

const char* Query::cellText(int col, int* len) const {
    // An override row comes first, even in forward-only mode. Otherwise buffered queries read
    // their own rows and forward-only ones the current batch. cellNull makes the same choice, and
    // the two must stay alike or IsNull would contradict the text.
    if (overrideRow_ || !forwardOnly_) {
        const Row* row = currentRow();
        if (!row || col < 0 || size_t(col) >= row->size()) { *len = 0; return nullptr; }
        const Cell& cell = (*row)[size_t(col)];
        if (cell.null) { *len = 0; return nullptr; }
        *len = int(cell.text.size());
        return cell.text.constData();
    }
    // After the last row batch_ is gone, so fields read as NULL and not as the last row.
    if (!batch_ || batchRow_ < 0 || PQgetisnull(batch_, batchRow_, col)) { *len = 0; return nullptr; }
    *len = PQgetlength(batch_, batchRow_, col);
    return PQgetvalue(batch_, batchRow_, col);
}

bool Query::cellNull(int col) const {
    if (overrideRow_ || !forwardOnly_) {
        const Row* row = currentRow();
        return !row || col < 0 || size_t(col) >= row->size() || (*row)[size_t(col)].null;
    }
    return !batch_ || batchRow_ < 0 || PQgetisnull(batch_, batchRow_, col);
}

// The move is passed in as a function so that BeforeScroll still sees the old row, while the
// notice and AfterScroll see the new one. checkBrowseMode comes first, so nothing has moved if it
// raises an error.
void Query::doScroll(const std::function<void()>& move) {
    if (!active_) throw DatabaseError(QStringLiteral("A consulta não está aberta."));
    checkBrowseMode();
    if (BeforeScroll) BeforeScroll(*this);
    move();
    notify(Notice::Scroll);
    if (AfterScroll) AfterScroll(*this);
}

void Query::setCursor(int row) {
    cur_ = row;
    // eof_ means past the last row, not on it. With 5 rows, row 4 leaves eof_ false and row 5
    // would set it, while bof_ is already true on row 0.
    eof_ = rows_.empty() || row >= int(rows_.size());
    bof_ = rows_.empty() || row <= 0;
}

void Query::First() {
    if (forwardOnly_) {
        // Going to the first row is harmless while it is still the current one, so a call right
        // after Open passes. Once a second row was read there is no way back.
        if (streamed_ > 1) throw DatabaseError(QStringLiteral("Operação não permitida em consulta unidirecional."));
        return;
    }
    doScroll([this] { setCursor(rows_.empty() ? -1 : 0); bof_ = true; });
}

void Query::Next() {
    if (forwardOnly_) {
        if (!active_ || eof_) return;
        if (BeforeScroll) BeforeScroll(*this);
        ++batchRow_;
        // The batch is used up, so the next one is fetched. At the end only eof_ changes: cur_
        // keeps its number, and neither the notice nor AfterScroll follows.
        if (batchRow_ >= PQntuples(batch_)) {
            if (!fetchBatch()) { eof_ = true; return; }
        }
        ++cur_;
        ++streamed_;
        bof_ = false;
        notify(Notice::Scroll);
        if (AfterScroll) AfterScroll(*this);
        return;
    }
    if (!active_) return;
    checkBrowseMode();
    // On the last row the position stays and only eof_ is raised: with 3 rows and cur_ 2, 2 + 1
    // reaches 3. Loops that run until the end stop here, and no scroll events are sent because the
    // row did not change.
    if (cur_ + 1 >= int(rows_.size())) { eof_ = true; bof_ = rows_.empty(); return; }
    doScroll([this] { setCursor(cur_ + 1); });
}

void Query::Prior() {
    if (forwardOnly_) throw DatabaseError(QStringLiteral("Operação não permitida em consulta unidirecional."));
    if (!active_) return;
    checkBrowseMode();
    // The mirror of Next: the first row stays current, bof_ is raised and no scroll events are
    // sent.
    if (cur_ <= 0) { bof_ = true; eof_ = rows_.empty(); return; }
    doScroll([this] { setCursor(cur_ - 1); });
}

void Query::Last() {
    if (forwardOnly_) throw DatabaseError(QStringLiteral("Operação não permitida em consulta unidirecional."));
    // eof_ is set by hand, since setCursor raises it only for a position past the last row.
    doScroll([this] { setCursor(rows_.empty() ? -1 : int(rows_.size()) - 1); eof_ = true; });
}

void Query::MoveTo(int row) {
    if (forwardOnly_) throw DatabaseError(QStringLiteral("Operação não permitida em consulta unidirecional."));
    // A row out of range is ignored without an error, and the position stays.
    if (row < 0 || row >= int(rows_.size())) return;
    doScroll([this, row] { setCursor(row); });
}

bool Query::IsEmpty() const {
    if (forwardOnly_) return streamed_ == 0;
    return rows_.empty();
}

// In forward-only mode this is the number of rows read so far, not the size of the result.
int Query::RecordCount() const { return forwardOnly_ ? streamed_ : int(rows_.size()); }

bool Query::Locate(const QString& fieldName, const QVariant& value, bool caseInsensitive, bool partial) {
    if (forwardOnly_) throw DatabaseError(QStringLiteral("Operação não permitida em consulta unidirecional."));
    Field& f = FieldByName(fieldName);
    if (active_) checkBrowseMode();
    const QString wanted = value.toString();
    const bool numeric = f.Type() == DataType::Integer || f.Type() == DataType::Float || f.Type() == DataType::Numeric;
    // The search moves cur_ itself, because a Field reads whatever row is current. No events are
    // sent for the rows tried on the way.
    const int saved = cur_;
    for (int i = 0; i < int(rows_.size()); ++i) {
        cur_ = i;
        bool match = false;
        // A NULL cell matches only when the wanted value is null too. It is never compared as 0 or
        // as empty text.
        if (f.IsNull()) match = value.isNull() || !value.isValid();
        else if (numeric && !partial) {
            // Numbers are compared by value, so a wanted "10" finds a numeric 10.00. A wanted text
            // that is no number matches nothing.
            bool ok = false;
            const double w = value.toDouble(&ok);
            match = ok && f.AsFloat() == w;
        } else {
            const QString have = f.Type() == DataType::String ? f.AsString() : f.Value().toString();
            const auto cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
            // A partial search compares the beginning of the text, for numbers as well: 12 finds
            // 123.
            match = partial ? have.startsWith(wanted, cs) : have.compare(wanted, cs) == 0;
        }
        if (match) {
            // The old position is restored before the real move, so BeforeScroll sees the row the
            // user was on.
            cur_ = saved;
            doScroll([this, i] { setCursor(i); });
            return true;
        }
    }
    cur_ = saved;
    return false;
}

Field* Query::FindField(const QString& name) {
    // Case is ignored and the first match wins. When a join returns two columns of the same name,
    // the left one is found, and a statement's column comes before a calculated field of that
    // name.
    for (auto& f : fields_)
        if (f->name_.compare(name, Qt::CaseInsensitive) == 0) return f.get();
    return nullptr;
}

Field& Query::FieldByName(const QString& name) {
    if (Field* f = FindField(name)) return *f;
    throw DatabaseError(QStringLiteral("Campo '%1' não encontrado.").arg(name));
}

QStringList Query::FieldNames() const {
    QStringList l;
    for (const auto& f : fields_) l << f->name_;
    return l;
}

}  // namespace sql
