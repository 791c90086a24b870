/*
 * Gives exporters typed access to the header and company rows they receive, through one look-up
 * shared by all the accessors.
 */
#include "U_FabricaExportacao.h"

namespace {

QVariant coluna(const QVariantMap& linha, const QString& nome)
{
    // Only the name asked for is raised to upper case, so the maps must hold upper-case keys:
    // "data_final" finds "DATA_FINAL".
    const QVariant v = linha.value(nome.toUpper());
    // A null that still carries a type becomes a plain empty QVariant, the same answer as for an
    // absent column.
    return v.isNull() ? QVariant() : v;
}

}  // namespace

QVariant TContextoApuracao::ColunaCabecalho(const QString& nome) const { return coluna(Cabecalho, nome); }
QVariant TContextoApuracao::ColunaEmpresa(const QString& nome) const { return coluna(Empresa, nome); }
// With no value in the column, the numeric accessors give 0 and the date ones an invalid QDate.
qint64 TContextoApuracao::IdApuracao() const { return ColunaCabecalho(QStringLiteral("ID_APURACAO_ICMS")).toLongLong(); }
int TContextoApuracao::CodigoEmpresa() const { return ColunaCabecalho(QStringLiteral("CODIGO_EMPRESA")).toInt(); }
QDate TContextoApuracao::DataInicial() const { return ColunaCabecalho(QStringLiteral("DATA_INICIAL")).toDate(); }
QDate TContextoApuracao::DataFinal() const { return ColunaCabecalho(QStringLiteral("DATA_FINAL")).toDate(); }
