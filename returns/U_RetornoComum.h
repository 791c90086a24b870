#pragma once
// What the returns other than the EFD read alike: a field's value with null kept apart from an
// empty text, and the registration group whose documents a return takes.

#include <QDate>
#include <QString>
#include <QVariant>

#include <vector>

namespace sql {
class Database;
class Query;
}
class TLinhaFixa;

namespace retornos {

// The field's value; an invalid QVariant for null.
QVariant Valor(sql::Query& q, const char* campo);

// The field as text; empty for null.
QString Texto(sql::Query& q, const char* campo);

// The codes of the company's registration group, in order (the company first among equals).
// Refuses with ui::Error "A empresa N não está cadastrada." when the company is unknown.
std::vector<qint64> GrupoInscricao(sql::Database& banco, qint64 codigoEmpresa);

// The values a return's statements share, each bound only where the statement names it
// (:codigo_empresa, :id_apuracao_icms, :grupo as a bigint array, :data_inicial, :data_final).
struct ParametrosRetorno {
    qint64 CodigoEmpresa = 0;
    qint64 IdApuracao = 0;
    std::vector<qint64> Grupo;
    QDate DataInicial;
    QDate DataFinal;
};
void LigaParametros(sql::Query& q, const ParametrosRetorno& p);

// The lines in order (Windows-1252, CR LF), written beside Caminho and put in its place only when
// every one is there: a failure leaves the previous file as it was.
void GravaLinhas(const QString& Caminho, const std::vector<TLinhaFixa>& Linhas);

} // namespace retornos
