/*
 * Executes the modify, insert or delete text for the dataset's current row. run checks the text,
 * takes the kind's Query from statement, fills its parameters from the row's cells and executes
 * it. The queries are built on first use and kept, while dataSet_ links both objects, so the
 * destructor clears the dataset's pointer back.
 */
#include "sql/UpdateSQL.h"

#include "sql/SqlText.h"

namespace sql {

UpdateSQL::UpdateSQL() = default;

UpdateSQL::UpdateSQL(const QString& modifySql, const QString& insertSql, const QString& deleteSql) {
    sql_[0] = modifySql;
    sql_[1] = insertSql;
    sql_[2] = deleteSql;
}

UpdateSQL::~UpdateSQL() {
    if (dataSet_ && dataSet_->updateObject_ == this) dataSet_->updateObject_ = nullptr;
}

void UpdateSQL::SetSQL(UpdateKind kind, const QString& text) {
    sql_[size_t(kind)] = text;
    // The kept query holds the old text; dropping it makes the next run build one from the new
    // text.
    stmt_[size_t(kind)].reset();
}

Query& UpdateSQL::statement(UpdateKind kind) {
    auto& q = stmt_[size_t(kind)];
    // A kept query belongs to the Database it was built on, so it is rebuilt when the dataset has
    // moved to another one.
    if (!q || &q->DB() != &dataSet_->DB()) {
        q = std::make_unique<Query>(dataSet_->DB());
        q->SetSQL(sql_[size_t(kind)]);
    }
    return *q;
}

qint64 UpdateSQL::run(UpdateKind kind, QByteArray* commandTag) {
    if (!dataSet_) throw DatabaseError(QStringLiteral("Objeto de atualização sem conjunto de dados."));
    const QString& text = sql_[size_t(kind)];
    if (text.trimmed().isEmpty()) throw DatabaseError(QStringLiteral("Instrução de atualização não definida."));
    if (IsBlankStatement(text)) {
        if (commandTag) commandTag->clear();
        return -1;
    }
    Query& q = statement(kind);
    for (int i = 0; i < q.ParamCount(); ++i) {
        Param& p = q.Params(i);
        // ":OLD_ID" loses its four-character prefix and reads field ID from the original row;
        // ":ID" reads it from the current row.
        const bool old = p.Name().startsWith(QStringLiteral("OLD_"), Qt::CaseInsensitive);
        Field* f = dataSet_->FindField(old ? p.Name().mid(4) : p.Name());
        // A parameter that names no field keeps the value the caller gave it.
        if (!f) continue;
        const Query::Row* row = old ? dataSet_->currentOriginal() : dataSet_->currentRow();
        static const Query::Cell nullCell;
        // With no row, or a row shorter than the field's index, the empty cell is bound instead of
        // reading out of range.
        const Query::Cell& c = row && size_t(f->Index()) < row->size() ? (*row)[size_t(f->Index())] : nullCell;
        dataSet_->bindParamFromCell(p, *f, c);
    }
    const qint64 n = q.ExecSQL();
    if (commandTag) *commandTag = q.commandTag_;
    return n;
}

qint64 UpdateSQL::Apply(UpdateKind kind) { return run(kind, nullptr); }

}  // namespace sql
