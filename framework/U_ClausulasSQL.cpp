/*
 * Changes the filter or the order of an SQL text by splitting it into lines, finding the marker
 * lines and joining the lines again. Both rewrites put their own marker back, so a result can be
 * rewritten later. A filter needs both markers in place, and a sort can supply them.
 */
#include "U_ClausulasSQL.h"

const QString MarcadorWhere = QStringLiteral("/* Clausula WHERE */");
const QString MarcadorOrderBy = QStringLiteral("/* Clausula ORDER BY */");

int UltimaLinhaCom(const QStringList& Linhas, const QString& Marcador)
{
    for (int i = int(Linhas.size()) - 1; i >= 1; --i)
        if (Linhas[i].contains(Marcador))
            return i;
    return -1;
}

QString IdentificadorSQL(const QString& Nome)
{
    QString n = Nome;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

std::optional<QString> ComCondicaoWhere(const QString& SQL, const QString& Condicao)
{
    QStringList linhas = SQL.split(QLatin1Char('\n'));
    const int onde = UltimaLinhaCom(linhas, MarcadorWhere);
    const int ordem = UltimaLinhaCom(linhas, MarcadorOrderBy);
    // A missing ORDER BY marker gives -1, which is below an onde that passed the first test, so
    // the second test covers that case too.
    if (onde < 0 || ordem < onde)
        return std::nullopt;
    linhas.erase(linhas.begin() + onde, linhas.begin() + ordem);
    linhas.insert(onde, MarcadorWhere);
    linhas.insert(onde + 1, QStringLiteral("WHERE ") + Condicao);
    return linhas.join(QLatin1Char('\n'));
}

QString ComOrdem(const QString& SQL, const QString& Coluna, const QString& Direcao, TMarcaWhere MarcaWhere)
{
    QStringList linhas = SQL.split(QLatin1Char('\n'));
    const int ordem = UltimaLinhaCom(linhas, MarcadorOrderBy);
    if (ordem >= 0)
        linhas = linhas.mid(0, ordem);
    if ((MarcaWhere == TMarcaWhere::SemMarcadorOrderBy && ordem < 0) ||
        (MarcaWhere == TMarcaWhere::SemMarcadorWhere && !SQL.contains(MarcadorWhere)))
        linhas << MarcadorWhere;
    // Direcao follows the closing quote directly, so it must bring its own leading space.
    linhas << MarcadorOrderBy << QStringLiteral("ORDER BY ") + IdentificadorSQL(Coluna) + Direcao;
    return linhas.join(QLatin1Char('\n'));
}
