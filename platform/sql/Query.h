#pragma once
// A statement with named parameters ":name" on a database link, and the rows it returns.
// A buffered query holds every row and navigates freely; a forward-only query streams its rows
// through a server cursor in batches, holding one batch at a time. A buffered query is prepared
// once on the server and re-executed with new binds.

#include "sql/Database.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace sql {

enum class DataType { Unknown, Integer, Float, Numeric, String, Date, DateTime, Time, Boolean, Blob };

// A bound value: typed, so numbers go as numbers and dates as dates, never as formatted text.
class Param {
public:
    explicit Param(const QString& name = {}) : name_(name) {}
    const QString& Name() const { return name_; }

    void SetInteger(qint64 v);
    void SetFloat(double v);
    // An exact decimal ("1234567890.12"), bound as numeric.
    void SetNumeric(const QString& decimal);
    void SetString(const QString& v);
    void SetDate(const QDate& v);
    void SetDateTime(const QDateTime& v);
    void SetBoolean(bool v);
    void SetBlob(const QByteArray& v);
    void Clear();  // NULL
    // Sets from a variant by its type (null and invalid variants bind NULL).
    void SetValue(const QVariant& v);

    // Delphi-style spellings, for code that reads like the windows it comes from.
    Param& operator=(const QVariant& v) { SetValue(v); return *this; }

    DataType Type() const { return type_; }
    bool IsNull() const { return null_; }
    bool Bound() const { return bound_; }
    QVariant Value() const;

private:
    friend class Query;
    QString name_;
    DataType type_ = DataType::Unknown;
    bool null_ = true;
    bool bound_ = false;
    QByteArray text_;  // wire text (or bytes for a blob)
    QVariant value_;
};

class Query;

// A column of the current row.
class Field {
public:
    const QString& FieldName() const { return name_; }
    DataType Type() const { return type_; }
    int Index() const { return index_; }

    bool IsNull() const;
    // Text as the screens and messages of the system show it: numbers with a decimal comma in
    // their shortest exact form, dates "dd/mm/yyyy", stamps "dd/mm/yyyy hh:mm:ss" (no time part
    // when it is midnight), booleans "True"/"False", NULL as empty text.
    QString AsString() const;
    qint64 AsInteger() const;
    double AsFloat() const;
    QDateTime AsDateTime() const;
    QDate AsDate() const;
    bool AsBoolean() const;
    QByteArray AsBytes() const;
    // The value as the server sent it (text form), without conversion; valid until the next
    // move. Numbers with a decimal point, dates ISO.
    std::string_view AsUtf8() const;
    // Typed value: qint64, double, QString (numeric: exact decimal text with a point; text),
    // QDate, QDateTime, bool, QByteArray; an invalid QVariant for NULL.
    QVariant Value() const;

private:
    friend class Query;
    Field(Query* q, int index, const QString& name, unsigned oid);
    Query* query_;
    int index_;
    QString name_;
    unsigned oid_;
    DataType type_;
};

class Query {
public:
    explicit Query(Database& db);
    // The link registered under that name ("Data_Base", without regard to case).
    explicit Query(const QString& databaseName = QStringLiteral("Data_Base"));
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Database& DB() const { return *db_; }
    void SetDatabase(Database& db);

    // Statement text. Changing it closes the query and drops its prepared statement; values of
    // parameters that keep their name are kept.
    const QString& SQL() const { return sql_; }
    void SetSQL(const QString& text);
    void AddSQL(const QString& line);  // appends a line
    void ClearSQL() { SetSQL(QString()); }

    // Parameters, by name without regard to case.
    Param& ParamByName(const QString& name);
    Param* FindParam(const QString& name);
    int ParamCount() const { return int(params_.size()); }
    Param& Params(int i) { return params_[size_t(i)]; }
    QStringList ParamNames() const;

    // Forward-only (unidirectional) mode: rows stream through a server cursor.
    void SetForwardOnly(bool on);
    bool ForwardOnly() const { return forwardOnly_; }
    void SetFetchSize(int rows) { fetchSize_ = rows > 0 ? rows : 1; }

    void Prepare();
    void Unprepare();
    bool Prepared() const;

    void Open();
    void Close();
    bool Active() const { return active_; }
    // Runs a statement that returns no rows (or ignores them). Returns the rows it touched.
    qint64 ExecSQL();
    qint64 RowsAffected() const { return rowsAffected_; }

    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty() const;
    // Rows of a buffered query; for a forward-only one, the rows read so far.
    int RecordCount() const;
    // Zero-based current row.
    int RecNo() const { return cur_; }
    void MoveTo(int row);
    // Moves to the first row whose field equals the value (text compare without regard to case
    // when caseInsensitive; partial = the field starts with the value). Buffered queries only.
    bool Locate(const QString& fieldName, const QVariant& value, bool caseInsensitive = false, bool partial = false);

    int FieldCount() const { return int(fields_.size()); }
    Field& Fields(int i) { return *fields_[size_t(i)]; }
    Field& FieldByName(const QString& name);
    Field* FindField(const QString& name);
    QStringList FieldNames() const;

    std::function<void(Query&)> BeforeOpen, AfterOpen, BeforeClose, AfterClose, BeforeScroll, AfterScroll;

protected:
    // Hooks for datasets that edit their rows (cached updates).
    virtual void rowsLoaded() {}
    struct Cell {
        bool null = true;
        QByteArray text;
    };
    using Row = std::vector<Cell>;
    std::vector<Row>& rows() { return rows_; }
    void setCursor(int row);

private:
    friend class Field;
    friend class Database;
    const char* cellText(int col, int* len) const;
    bool cellNull(int col) const;
    void bindAll(std::vector<const char*>& values, std::vector<int>& lengths, std::vector<int>& formats,
                 std::vector<unsigned>& types);
    void parse();
    void ensureFields(PGresult* r);
    void loadBuffered(PGresult* r);
    bool fetchBatch();
    void closeCursor();
    void sendNextFetch();
    void collectPending();  // called by the link before it lends the connection to others
    void doScroll(const std::function<void()>& move);

    Database* db_;
    QString sql_;
    QString parsedText_;
    std::deque<Param> params_;
    bool forwardOnly_ = false;
    int fetchSize_ = 2000;

    QByteArray stmtName_;
    std::vector<unsigned> preparedTypes_;
    quint64 preparedGeneration_ = 0;
    bool prepared_ = false;

    bool active_ = false;
    bool eof_ = true;
    bool bof_ = true;
    int cur_ = -1;
    qint64 rowsAffected_ = 0;
    std::vector<std::unique_ptr<Field>> fields_;
    std::vector<Row> rows_;

    // forward-only state
    QByteArray cursorName_;
    bool cursorOpen_ = false;
    PGresult* batch_ = nullptr;
    int batchRow_ = -1;
    int streamed_ = 0;
    bool cursorDone_ = false;
    bool fetchInFlight_ = false;
    PGresult* nextBatch_ = nullptr;
};

}  // namespace sql
