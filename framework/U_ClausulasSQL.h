#pragma once
// The clause markers of a list or search statement and the two rewrites built on them. A
// statement that can be filtered or sorted carries a line holding "/* Clausula WHERE */" where
// its filter begins and one holding "/* Clausula ORDER BY */" where its order begins; each
// rewrite replaces what follows its marker.

#include <QString>
#include <QStringList>
#include <optional>

// The statement's lines and where its clause markers are. A marker on the first line counts as
// absent; of several lines holding it the last one counts.
extern const QString MarcadorWhere;    // "/* Clausula WHERE */"
extern const QString MarcadorOrderBy;  // "/* Clausula ORDER BY */"
int UltimaLinhaCom(const QStringList& Linhas, const QString& Marcador);
// A column name as an SQL identifier in double quotes (embedded quotes doubled).
QString IdentificadorSQL(const QString& Nome);

// The statement with the lines from its WHERE marker up to its ORDER BY marker replaced by the
// marker and "WHERE " + Condicao: the previous condition goes, an order chosen before stays.
// Nothing when either marker is missing or the order comes before the filter.
std::optional<QString> ComCondicaoWhere(const QString& SQL, const QString& Condicao);

// When a sort adds the WHERE marker that a later filter needs.
enum class TMarcaWhere {
    Nunca,                // the statement was built with both markers
    SemMarcadorOrderBy,   // when the statement had no ORDER BY marker
    SemMarcadorWhere,     // when the statement holds no WHERE marker at all
};

// The statement sorted by a column: from the ORDER BY marker on (when there is one) it is cut,
// then the marker and "ORDER BY " + the quoted column + Direcao (" DESC", say) are appended.
QString ComOrdem(const QString& SQL, const QString& Coluna, const QString& Direcao = QString(),
                 TMarcaWhere MarcaWhere = TMarcaWhere::Nunca);
