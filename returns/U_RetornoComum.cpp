#include "U_RetornoComum.h"

#include "U_TextoSQL.h"

#include "sql/Query.h"
#include "ui/Handler.h"

// Outside the namespace: the macro declares the resource initializer where it stands.
static void CarregaRecursos() { Q_INIT_RESOURCE(returns_sql); }

namespace retornos {

QVariant Valor(sql::Query& q, const char* campo)
{
    sql::Field& f = q.FieldByName(QString::fromLatin1(campo));
    return f.IsNull() ? QVariant() : f.Value();
}

QString Texto(sql::Query& q, const char* campo)
{
    sql::Field& f = q.FieldByName(QString::fromLatin1(campo));
    return f.IsNull() ? QString() : f.AsString();
}

std::vector<qint64> GrupoInscricao(sql::Database& banco, qint64 codigoEmpresa)
{
    CarregaRecursos();
    sql::Query g(banco);
    g.SetSQL(TextoSQL(QStringLiteral("Q_GrupoInscricao"), {QStringLiteral(":/returns/sql/Comum")}));
    g.ParamByName(QStringLiteral("codigo_empresa")).SetInteger(codigoEmpresa);
    g.Open();
    std::vector<qint64> grupo;
    for (; !g.Eof(); g.Next())
        grupo.push_back(g.Fields(0).AsInteger());
    if (grupo.empty())
        throw ui::Error(QStringLiteral("A empresa %1 não está cadastrada.").arg(codigoEmpresa));
    return grupo;
}

} // namespace retornos
