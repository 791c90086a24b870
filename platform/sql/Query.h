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
#include <optional>
#include <string_view>
#include <vector>

namespace sql {

enum class DataType { Unknown, Integer, Float, Numeric, String, Date, DateTime, Time, Boolean, Blob };

// What a dataset is doing: closed, showing rows, editing the current row, inserting a new row,
// or computing the calculated fields of a row (inside OnCalcFields).
enum class DataSetState { Inactive, Browse, Edit, Insert, CalcFields };

// The cached change a row carries (a deleted row is no longer among the rows).
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };
enum class UpdateKind { Modify, Insert, Delete };
// What OnUpdateError decides for the row whose write failed: Fail raises the error (the apply
// rolls back), Abort ends it silently (SilentAbort, rolled back too), Skip leaves the row's change
// in the cache unwritten and goes on, Retry runs the row's statement again (after the handler
// removed the cause in the database; at most 16 tries), Applied counts the row as written (the
// handler wrote it itself). The handler reads the failed row's values through the fields.
enum class UpdateAction { Fail, Abort, Skip, Retry, Applied };

// What one row's write did during ApplyUpdates.
struct UpdateResult {
    UpdateKind Kind = UpdateKind::Modify;
    // Rows the statement touched; -1 when nothing ran (a statement that is only comments, a
    // modified row with no changed column, a row the handler skipped or wrote itself).
    qint64 RowsTouched = -1;
    bool Generated = false;  // built from the key fields rather than an UpdateSQL statement
    bool Skipped = false;
};

class DataSource;
class UpdateSQL;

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

    // Arrays, bound as int8[], numeric[], text[] and date[] (for "unnest(:ids) WITH
    // ORDINALITY"); an empty optional is a NULL element, an invalid date too. Any text survives
    // (commas, quotes, braces, backslashes), but the server's text cannot hold a NUL character:
    // that is refused, as is a decimal that is not one.
    void SetIntegerArray(const std::vector<std::optional<qint64>>& v);
    void SetNumericArray(const std::vector<std::optional<QString>>& decimals);
    void SetStringArray(const std::vector<std::optional<QString>>& v);
    void SetDateArray(const std::vector<std::optional<QDate>>& v);
    // Bound as an array; Type() is then the type of its elements and Value() a QVariantList.
    bool IsArray() const { return array_; }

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
    unsigned oid_ = 0;  // the exact server type, when bound from a field
    bool fromMaster_ = false;  // bound by master-detail, not by the caller
    bool array_ = false;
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
    Query& DataSet() const { return *query_; }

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

    // ---- editing (the dataset must be in edit or insert state; calculated fields only in
    // OnCalcFields). Each setter converts to the field's own type; a value that does not fit
    // raises DatabaseError and leaves the field as it was.
    void SetValue(const QVariant& v);  // invalid or null variant: NULL
    // Text as typed on screen: numbers with a decimal comma (dots group thousands) or, without
    // a comma, with a decimal point; dates "dd/mm/yyyy" (or ISO), stamps "dd/mm/yyyy hh:mm[:ss]";
    // empty text is NULL for every type but text.
    void SetString(const QString& v);
    void SetInteger(qint64 v);
    void SetFloat(double v);
    void SetNumeric(const QString& decimal);  // exact decimal with a point ("1234.56")
    void SetDate(const QDate& v);             // invalid date: NULL
    void SetDateTime(const QDateTime& v);     // invalid stamp: NULL
    void SetBoolean(bool v);
    void SetBlob(const QByteArray& v);
    void Clear();  // NULL
    Field& operator=(const QVariant& v) { SetValue(v); return *this; }
    Field& operator=(const Field&) = delete;  // a field is a handle; assign its Value()
    Field(const Field&) = default;

    // The value the row had when it was read from the database (NULL for a row not yet
    // stored), whatever was cached since; the same conversions as above.
    QVariant OldValue() const;
    bool OldIsNull() const;
    QString OldAsString() const;
    // Assigned since the current edit or insert began (also for blobs: their modified flag).
    bool Modified() const { return modified_; }
    bool IsBlob() const { return type_ == DataType::Blob; }
    bool Calculated() const { return calculated_; }

    // Flags: a required field must not be NULL when the row is posted; a read-only field refuses
    // every setter.
    bool Required() const { return required_; }
    void SetRequired(bool on) { required_ = on; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on) { readOnly_ = on; }

    // Characters of a varchar(n)/char(n) column; 0 when unbounded or not text.
    int Size() const;

    // Formats, always pt-BR (decimal comma, thousands dot) whatever the machine locale.
    // Numbers take the usual float patterns ("#,0.00", ",0.00;-,0.00", "0.00", "###,000",
    // "R$ #,##0.00": 0 and # digits, "," grouping, "." decimal point, up to three sections
    // positive;negative;zero, quoted literals); dates and stamps take date patterns
    // ("dd/mm/yyyy", "mm/yyyy", "hh:nn:ss").
    const QString& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const QString& f) { displayFormat_ = f; }
    const QString& EditFormat() const { return editFormat_; }
    void SetEditFormat(const QString& f) { editFormat_ = f; }
    // Money without a display format shows as "R$ 1.234,56".
    bool Currency() const { return currency_; }
    void SetCurrency(bool on) { currency_ = on; }
    // Input mask for the edit bound to the field ("999.999.999.999", "!99/99/0000;1;_"); kept
    // for the controls, not applied here.
    const QString& EditMask() const { return editMask_; }
    void SetEditMask(const QString& m) { editMask_ = m; }
    // Text for a grid or a label: the display format applied (NULL is empty text).
    QString DisplayText() const;
    // Text for an edit while typing: the edit format, else plain (no thousands dots).
    QString EditText() const;

private:
    friend class Query;
    Field(Query* q, int index, const QString& name, unsigned oid, int typmod = -1);
    void store(bool null, const QByteArray& text);
    void checkWritable() const;
    Query* query_;
    int index_;
    QString name_;
    unsigned oid_;
    int typmod_ = -1;
    DataType type_;
    bool calculated_ = false;
    bool modified_ = false;
    bool required_ = false;
    bool readOnly_ = false;
    bool currency_ = false;
    unsigned tableOid_ = 0;  // the table and column the server read the value from
    int tableColumn_ = 0;
    QString sourceName_;     // that column's name, once looked up for built statements
    QString displayFormat_, editFormat_, editMask_;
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
    // With forward-only: the rows come as a buffered query's do (its prepared statement run once,
    // every row in one result) and are read in place, without a cursor and without a copy of
    // each value: a statement read once from end to end, of rows enough to hold in memory. They
    // are read as the server sends them (the server computes the next rows meanwhile); a failure
    // among them is raised by Next, or by Close when they are left unread, and a statement run
    // before their end takes the rest off the connection first.
    void SetSingleResult(bool on);
    bool SingleResult() const { return singleResult_; }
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

    // ---- editing. A buffered, open query can edit its rows. With cached updates on, posted
    // changes stay in the query until ApplyUpdates writes them; with them off, Post and Delete
    // write at once. Moving to another row posts a pending edit first.
    DataSetState State() const { return state_; }
    bool CanModify() const { return active_ && !forwardOnly_; }
    // Current row into edit state (insert state when the query has no rows).
    void Edit();
    // A new empty row before the current one (Insert) or after the last (Append), in insert
    // state. Events: BeforeInsert, BeforeScroll, OnNewRecord, AfterInsert, AfterScroll.
    void Insert();
    void Append();
    // Stores the edit into the row (cache): BeforePost, the required check, AfterPost.
    void Post();
    // Drops the edit (an inserted row goes away): BeforeCancel, AfterCancel.
    void Cancel();
    // Removes the current row (cached as a delete); in insert state, cancels the insert.
    // Events: BeforeDelete, BeforeScroll, AfterDelete, AfterScroll.
    void Delete();
    // Reads the rows again with the current parameters, keeping the current row (found by the
    // key fields when they are declared, else by position). Refused while changes are cached.
    void Refresh();
    // Anything assigned since the current edit or insert began.
    bool Modified() const { return modified_; }
    // The cached change of the current row.
    UpdateStatus RowUpdateStatus() const;

    // Cached updates.
    bool CachedUpdates() const { return cachedUpdates_; }
    void SetCachedUpdates(bool on);
    bool UpdatesPending() const;
    // Posts a pending edit, then writes every cached change in a transaction: its own one when
    // the link has none open, or the caller's one (an explicit one or a forward-only cursor's),
    // inside a savepoint. What was written is no longer pending: a second ApplyUpdates in the
    // same transaction writes only what changed since. The transaction's commit clears it from
    // the cache for good (as CommitUpdates); its rollback (or the rollback of a savepoint it was
    // written under) gives it back as pending, merged with what changed since. A failure rolls
    // back what this call did, keeps every cached change, puts the query back into the state it
    // was in before the call, and raises.
    void ApplyUpdates();
    // The cached changes count as written: old values become the current ones. (After a
    // transaction commit there is nothing left for it to do; callers may still call it.)
    void CommitUpdates();
    // Drops every cached change (and a pending edit): rows come back as they were read.
    void CancelUpdates();
    // What each row's write did in the last ApplyUpdates, in the order they ran.
    const std::vector<UpdateResult>& LastApplyResults() const { return lastApply_; }

    // How cached changes are written: the update object's statements, or, for a statement
    // that is missing, one built from the key fields: an update of the changed columns only,
    // an insert of the non-null columns, a delete, all by the key's old values, on the update
    // table (by default the table the first key field comes from). Columns the query reads
    // from other tables or computes are never written by a built statement. A write that
    // touches no row (or several) is an error: the row changed or vanished meanwhile.
    UpdateSQL* UpdateObject() const { return updateObject_; }
    void SetUpdateObject(UpdateSQL* u);
    // Key fields, separated by ';' ("ID_APURACAO_ICMS" or "EMPRESA;CODIGO").
    const QString& KeyFields() const { return keyFields_; }
    void SetKeyFields(const QString& names) { keyFields_ = names; sourceColumnsResolved_ = false; }
    const QString& UpdateTable() const { return updateTable_; }
    void SetUpdateTable(const QString& table) { updateTable_ = table; sourceColumnsResolved_ = false; }

    std::function<void(Query&)> OnNewRecord, BeforeInsert, AfterInsert, BeforeEdit, AfterEdit, BeforePost,
        AfterPost, BeforeCancel, AfterCancel, BeforeDelete, AfterDelete;
    // A row's write failed; `action` starts as Fail.
    std::function<void(Query&, const DatabaseError&, UpdateKind, UpdateAction& action)> OnUpdateError;

    // Calculated fields: declared before opening, filled by OnCalcFields for each row as it is
    // read and again when a field of the row is assigned. Never written to the database.
    Field& AddCalculatedField(const QString& name, DataType type);
    std::function<void(Query&)> OnCalcFields;

    // Master-detail: parameters named like a field of the master's dataset take that field's
    // value from the master's current row when the query opens, and the query opens again when
    // the master's current row brings other values. A master may not move while this query
    // edits or holds cached changes.
    DataSource* MasterSource() const;
    void SetMasterSource(DataSource* master);

    // Data-aware controls.
    // Notifications to the data sources stop until the matching EnableControls, which sends
    // one dataset-changed notification.
    void DisableControls() { ++controlsDisabled_; }
    void EnableControls();
    bool ControlsDisabled() const { return controlsDisabled_ > 0; }
    // Runs `read` with the fields showing row `row` (zero-based), with no event and no
    // notification, then comes back to the current row. For grids painting other rows.
    void VisitRow(int row, const std::function<void()>& read);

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
    friend class DataSource;
    friend class UpdateSQL;
    class MasterLink;
    // What a row was, relative to the database as it stood when a transaction level began, before
    // its change was written at that level: given back when the level is rolled back.
    struct Layer {
        int depth = 0;
        UpdateStatus status = UpdateStatus::Unmodified;
        bool hasOriginal = false;
        quint64 changeSeq = 0;
        Row original;
    };
    struct RowMeta {
        UpdateStatus status = UpdateStatus::Unmodified;
        Row original;          // as read from the database (filled on first change)
        quint64 changeSeq = 0; // order of the latest change, for the apply order
        bool skipped = false;  // left unwritten by OnUpdateError in the last apply
        bool hasOriginal = false;
        bool unposted = false; // being inserted, not yet posted
        std::vector<Layer> layers;  // changes written in transaction levels still open
    };
    struct DeletedRow {
        Row current, original;
        UpdateStatus was = UpdateStatus::Unmodified;
        int position = 0;
        quint64 changeSeq = 0;
        bool skipped = false;
        std::vector<Layer> layers;
        int appliedDepth = 0;  // written at that open transaction level (0: pending)
    };
    enum class Notice { Active, State, DataSet, Scroll, FieldChange, UpdateRecord, CheckBrowse };
    void notify(Notice n, Field* f = nullptr);
    void attachSource(DataSource* s);
    void detachSource(DataSource* s);
    void checkBrowseMode();
    void checkEditable() const;
    void beginInsert(bool append);
    void fieldAssigned(Field& f);
    void calcRow(int row);
    void calcAll();
    void extendRows();
    void resetCache();
    void internalPost();
    void writePending();
    // After a successful write at a transaction level: the written changes leave the cache,
    // remembered per level until it ends.
    void markApplied(int depth);
    // The link tells when a transaction level ends; returns whether anything of this query was
    // written at it.
    bool transactionLevelEnded(int depth, bool kept);
    void applyAll();
    void applyOne(UpdateKind kind, const Row& current, const Row& original, UpdateResult& result);
    qint64 runGenerated(UpdateKind kind, const Row& current, const Row& original, bool& ran);
    void resolveSourceColumns();
    void bindParamFromCell(Param& p, const Field& f, const Cell& c) const;
    void paramsFromMaster();
    bool masterParamsDiffer();
    void execBuffered();
    int insertPrevRow_ = -1;
    bool visiting_ = false;
    const Row* currentRow() const;
    const Row* currentOriginal() const;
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
    PGresult* nextStreamed();
    void endStream();
    bool streamBatch();
    void dropStream();
    void doScroll(const std::function<void()>& move);

    Database* db_;
    QString sql_;
    QString parsedText_;
    std::deque<Param> params_;
    bool forwardOnly_ = false;
    bool singleResult_ = false;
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
    QByteArray commandTag_;  // of the last ExecSQL ("UPDATE 1")
    std::vector<std::unique_ptr<Field>> fields_;
    std::vector<Row> rows_;

    // editing state
    DataSetState state_ = DataSetState::Inactive;
    bool modified_ = false;
    bool cachedUpdates_ = false;
    std::vector<RowMeta> meta_;  // parallel to rows_
    std::vector<DeletedRow> deleted_;
    std::vector<DeletedRow> writtenDeletes_;  // deletes written in transaction levels still open
    Row editBackup_;
    RowMeta editMetaBackup_;
    quint64 changeSeq_ = 0;
    std::vector<UpdateResult> lastApply_;
    UpdateSQL* updateObject_ = nullptr;
    QString keyFields_, updateTable_;
    bool sourceColumnsResolved_ = false;
    unsigned updateTableOid_ = 0;
    QString updateTableName_;
    int dbFieldCount_ = 0;  // fields from the statement; calculated ones follow them
    // a row being visited or written: the fields read from it instead of the current row
    const Row* overrideRow_ = nullptr;
    const Row* overrideOriginal_ = nullptr;
    std::unique_ptr<MasterLink> masterLink_;
    std::vector<DataSource*> sources_;
    int controlsDisabled_ = 0;

    // forward-only state
    QByteArray cursorName_;
    bool cursorOpen_ = false;
    PGresult* batch_ = nullptr;
    int batchRow_ = -1;
    int streamed_ = 0;
    bool cursorDone_ = false;
    bool fetchInFlight_ = false;
    PGresult* nextBatch_ = nullptr;
    // A single result read as the server sends it: the statement is in flight until its last
    // result is taken; what another statement's turn made this side take first waits here.
    bool streamInFlight_ = false;
    std::deque<PGresult*> streamWaiting_;
};

}  // namespace sql
