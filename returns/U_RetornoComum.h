#pragma once
// What the returns other than the EFD read alike: a field's value with null kept apart from an
// empty text, and the registration group whose documents a return takes.

#include <QString>
#include <QVariant>

#include <vector>

namespace sql {
class Database;
class Query;
}

namespace retornos {

// The field's value; an invalid QVariant for null.
QVariant Valor(sql::Query& q, const char* campo);

// The field as text; empty for null.
QString Texto(sql::Query& q, const char* campo);

// The codes of the company's registration group, in order (the company first among equals).
// Refuses with ui::Error "A empresa N não está cadastrada." when the company is unknown.
std::vector<qint64> GrupoInscricao(sql::Database& banco, qint64 codigoEmpresa);

} // namespace retornos
