/*
 * Shared groundwork for building a return: read fields, find the registration group, bind the
 * parameters of a statement and write the finished lines. The codes from GrupoInscricao fit
 * ParametrosRetorno::Grupo, which LigaParametros hands to a statement as one array. The functions
 * take the query or database from the caller and keep no state of their own between calls.
 */
#include "U_RetornoComum.h"

#include "U_CampoFixo.h"
#include "U_TextoSQL.h"

#include "sql/Query.h"
#include "textfile/TextFile.h"
#include "ui/Handler.h"

#include <optional>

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
    // Registers the compiled-in resources before TextoSQL looks under ":/returns/sql/Comum"; Qt
    // does not do this by itself for resources linked from a static library.
    CarregaRecursos();
    sql::Query g(banco);
    g.SetSQL(TextoSQL(QStringLiteral("Q_GrupoInscricao"), {QStringLiteral(":/returns/sql/Comum")}));
    g.ParamByName(QStringLiteral("codigo_empresa")).SetInteger(codigoEmpresa);
    g.Open();
    std::vector<qint64> grupo;
    for (; !g.Eof(); g.Next())
        grupo.push_back(g.Fields(0).AsInteger());
    // A known company yields at least one row, so callers never receive an empty group.
    if (grupo.empty())
        throw ui::Error(QStringLiteral("A empresa %1 não está cadastrada.").arg(codigoEmpresa));
    return grupo;
}

void LigaParametros(sql::Query& q, const ParametrosRetorno& p)
{
    // Tests for the name first, so statements that use different subsets can share one
    // ParametrosRetorno.
    auto tem = [&q](const char* nome) { return q.FindParam(QString::fromLatin1(nome)) != nullptr; };
    if (tem("codigo_empresa"))
        q.ParamByName(QStringLiteral("codigo_empresa")).SetInteger(p.CodigoEmpresa);
    if (tem("id_apuracao_icms"))
        q.ParamByName(QStringLiteral("id_apuracao_icms")).SetInteger(p.IdApuracao);
    if (tem("grupo")) {
        // The array setter takes optional elements; none is null here.
        std::vector<std::optional<qint64>> codigos(p.Grupo.begin(), p.Grupo.end());
        q.ParamByName(QStringLiteral("grupo")).SetIntegerArray(codigos);
    }
    if (tem("data_inicial"))
        q.ParamByName(QStringLiteral("data_inicial")).SetDate(p.DataInicial);
    if (tem("data_final"))
        q.ParamByName(QStringLiteral("data_final")).SetDate(p.DataFinal);
}

void GravaLinhas(const QString& caminho, const std::vector<TLinhaFixa>& linhas)
{
    textfile::Writer arquivo(caminho, textfile::Unmappable::Replace);
    for (const TLinhaFixa& l : linhas)
        arquivo.Write(l.Linha());
    // An exception in the loop leaves before this call, so the target is not replaced.
    arquivo.Commit();
}

} // namespace retornos
