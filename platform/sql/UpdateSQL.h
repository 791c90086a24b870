#pragma once
// The statements that write a cached-updates query's changes: modify, insert and delete, with
// ":name" parameters taking the row's current values and ":OLD_name" ones the values the row was
// read with. A statement made only of comments writes nothing (an in-memory list); a statement
// left empty is built from the dataset's key fields (Query::SetKeyFields).

#include "sql/Query.h"

#include <array>
#include <memory>

namespace sql {

class UpdateSQL {
public:
    UpdateSQL();
    UpdateSQL(const QString& modifySql, const QString& insertSql, const QString& deleteSql);
    ~UpdateSQL();
    UpdateSQL(const UpdateSQL&) = delete;
    UpdateSQL& operator=(const UpdateSQL&) = delete;

    const QString& ModifySQL() const { return sql_[0]; }
    const QString& InsertSQL() const { return sql_[1]; }
    const QString& DeleteSQL() const { return sql_[2]; }
    void SetModifySQL(const QString& text) { SetSQL(UpdateKind::Modify, text); }
    void SetInsertSQL(const QString& text) { SetSQL(UpdateKind::Insert, text); }
    void SetDeleteSQL(const QString& text) { SetSQL(UpdateKind::Delete, text); }
    const QString& SQL(UpdateKind kind) const { return sql_[size_t(kind)]; }
    void SetSQL(UpdateKind kind, const QString& text);

    // The query it writes for (set by Query::SetUpdateObject).
    Query* DataSet() const { return dataSet_; }

    // Runs the statement of that kind for the dataset's current row (inside OnUpdateError or
    // any code that writes a row itself). Returns the rows it touched; -1 when the statement
    // holds nothing to run. Raises DatabaseError when the statement is empty or fails.
    qint64 Apply(UpdateKind kind);

private:
    friend class Query;
    // -1 when only comments; throws when empty.
    qint64 run(UpdateKind kind, QByteArray* commandTag);
    Query& statement(UpdateKind kind);

    std::array<QString, 3> sql_;
    std::array<std::unique_ptr<Query>, 3> stmt_;
    Query* dataSet_ = nullptr;
};

}  // namespace sql
