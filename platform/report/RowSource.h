#pragma once
// The records a report list runs over. A query feeds a report through QueryRows; rows built in
// code (and tests without a database) through TableRows.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace sql {
class Query;
}

namespace report {

class RowSource {
public:
    virtual ~RowSource() = default;
    // Opens (when needed) and moves to the first record.
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual bool Eof() const = 0;
    virtual QStringList FieldNames() const = 0;
    virtual bool HasField(const QString& name) const;
    // Typed value of a column of the current record (numbers as double or qint64, dates, text,
    // bytes); an invalid variant for NULL or an unknown column.
    virtual QVariant Value(const QString& field) const = 0;
    // The column's text as the screens show it (decimal comma, "dd/mm/yyyy").
    virtual QString Text(const QString& field) const;
    // The column's value in a display pattern, by the one format engine (sql::FormatValue).
    virtual QString FormatText(const QString& field, const QString& pattern) const;
    bool IsNull(const QString& field) const { return !Value(field).isValid(); }
};

// Rows held in memory.
class TableRows : public RowSource {
public:
    TableRows() = default;
    explicit TableRows(QStringList fields, std::vector<std::vector<QVariant>> rows = {});
    void SetFields(QStringList fields) { fields_ = std::move(fields); }
    void Append(std::vector<QVariant> row) { rows_.push_back(std::move(row)); texts_.emplace_back(); }
    void Clear() { rows_.clear(); texts_.clear(); cur_ = 0; }
    int RowCount() const { return int(rows_.size()); }

    // A row with the screen texts of its columns as well (a copy of another source's record).
    void AppendWithTexts(std::vector<QVariant> row, QStringList texts);

    void First() override { cur_ = 0; }
    void Next() override { if (cur_ < int(rows_.size())) ++cur_; }
    bool Eof() const override { return cur_ >= int(rows_.size()); }
    QStringList FieldNames() const override { return fields_; }
    QVariant Value(const QString& field) const override;
    QString Text(const QString& field) const override;

private:
    int column(const QString& field) const;
    QStringList fields_;
    std::vector<std::vector<QVariant>> rows_;
    std::vector<QStringList> texts_;  // per row; empty when the row came without texts
    int cur_ = 0;
};

// A query as a row source. First() opens the query when it is closed; the query stays the
// caller's. Numeric columns come as double.
class QueryRows : public RowSource {
public:
    explicit QueryRows(sql::Query& query) : query_(query) {}
    sql::Query& Query() const { return query_; }

    void First() override;
    void Next() override;
    bool Eof() const override;
    QStringList FieldNames() const override;
    QVariant Value(const QString& field) const override;
    QString Text(const QString& field) const override;
    // Numeric columns in their exact decimal form, as the grids and edits format them.
    QString FormatText(const QString& field, const QString& pattern) const override;

private:
    sql::Query& query_;
};

// A copy of one record (the one a group footer belongs to, read after the list moved on).
TableRows Snapshot(const RowSource& source);

}  // namespace report
