/*
 * Reads records for a report list through one cursor interface, either from rows held in memory or
 * from a query. Column names are matched without regard to case in the in-memory rows, and reads
 * past the last record give an empty value or text. A record can also be copied out, values and
 * screen texts together, so that it stays readable after its source has moved on.
 */
#include "report/RowSource.h"

#include "sql/Query.h"
#include "ui/Formats.h"

namespace report {

bool RowSource::HasField(const QString& name) const
{
    for (const QString& f : FieldNames())
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString RowSource::Text(const QString& field) const { return ui::DisplayText(Value(field)); }

QString RowSource::FormatText(const QString& field, const QString& pattern) const
{
    return sql::FormatValue(Value(field), pattern);
}

// The text list gets one empty entry per row, because both vectors are indexed by the same cursor
// and must stay equally long.
TableRows::TableRows(QStringList fields, std::vector<std::vector<QVariant>> rows)
    : fields_(std::move(fields)), rows_(std::move(rows)), texts_(rows_.size())
{
}

void TableRows::AppendWithTexts(std::vector<QVariant> row, QStringList texts)
{
    rows_.push_back(std::move(row));
    texts_.push_back(std::move(texts));
}

int TableRows::column(const QString& field) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant TableRows::Value(const QString& field) const
{
    const int i = column(field);
    if (Eof() || i < 0)
        return {};
    const auto& row = rows_[size_t(cur_)];
    // A typed null is still a valid QVariant, so it is replaced by an invalid one, which is what
    // IsNull tests for. A row shorter than the field list reads as null in its missing columns.
    if (size_t(i) >= row.size() || row[size_t(i)].isNull())
        return {};
    return row[size_t(i)];
}

QString TableRows::Text(const QString& field) const
{
    const int i = column(field);
    if (Eof() || i < 0)
        return {};
    const QStringList& t = texts_[size_t(cur_)];
    // Rows appended without texts have an empty list here and fall through to formatting the
    // value.
    if (i < t.size())
        return t[i];
    return RowSource::Text(field);
}

void QueryRows::First()
{
    if (!query_.Active())
        query_.Open();
    else
        query_.First();
}

void QueryRows::Next() { query_.Next(); }

// A closed query counts as being at its end, so the readers below return early instead of looking
// up fields.
bool QueryRows::Eof() const { return !query_.Active() || query_.Eof(); }

QStringList QueryRows::FieldNames() const { return query_.FieldNames(); }

QVariant QueryRows::Value(const QString& name) const
{
    if (Eof())
        return {};
    sql::Field* f = query_.FindField(name);
    if (!f || f->IsNull())
        return {};
    if (f->Type() == sql::DataType::Numeric || f->Type() == sql::DataType::Float)
        return f->AsFloat();
    return f->Value();
}

QString QueryRows::Text(const QString& name) const
{
    if (Eof())
        return {};
    sql::Field* f = query_.FindField(name);
    return f ? f->AsString() : QString();
}

// Formats from the field itself, since Value would first turn a numeric column into a double.
QString QueryRows::FormatText(const QString& name, const QString& pattern) const
{
    if (Eof())
        return {};
    sql::Field* f = query_.FindField(name);
    return f ? sql::FormatField(*f, pattern) : QString();
}

TableRows Snapshot(const RowSource& source)
{
    const QStringList names = source.FieldNames();
    std::vector<QVariant> row;
    QStringList texts;
    row.reserve(size_t(names.size()));
    for (const QString& n : names) {
        row.push_back(source.Value(n));
        texts << source.Text(n);
    }
    TableRows t(names);
    // At the end of the source the copy keeps the field names but has no row, so it is at its end
    // too.
    if (!source.Eof())
        t.AppendWithTexts(std::move(row), std::move(texts));
    return t;
}

}  // namespace report
