// The clause markers and the two rewrites of a list or search statement.

#include "U_ClausulasSQL.h"

#include <gtest/gtest.h>

namespace {

// Joins the literals with "\n" and puts none after the last, so an expected statement must match
// the rewritten one character for character, line breaks included.
QString linhas(std::initializer_list<const char*> l)
{
    QStringList r;
    for (const char* s : l)
        r << QString::fromUtf8(s);
    return r.join(QLatin1Char('\n'));
}

}  // namespace

TEST(ClausulasSQL, MarkersCountFromTheSecondLineAndTheLastOneHolds)
{
    // Indexes run from 0: the WHERE marker sits at 0, 2 and 4, the ORDER BY marker at 3. The
    // search therefore gives 4, not 2.
    const QStringList l = {MarcadorWhere, QStringLiteral("SELECT 1"), QStringLiteral("x ") + MarcadorWhere,
                           MarcadorOrderBy, MarcadorWhere};
    EXPECT_EQ(UltimaLinhaCom(l, MarcadorWhere), 4);
    EXPECT_EQ(UltimaLinhaCom(l, MarcadorOrderBy), 3);
    // A marker at index 0 does not count, so a list with nothing else gives -1.
    EXPECT_EQ(UltimaLinhaCom({MarcadorWhere}, MarcadorWhere), -1);
    EXPECT_EQ(IdentificadorSQL(QStringLiteral("NOME")), QStringLiteral("\"NOME\""));
    // A quote inside the name is doubled: a"b becomes "a""b", which SQL reads as one identifier.
    EXPECT_EQ(IdentificadorSQL(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
}

TEST(ClausulasSQL, TheSearchConditionReplacesTheOldOneAndKeepsTheOrder)
{
    struct Caso {
        QString sql;
        // nullopt stands for a statement that cannot take a condition; the four such cases below
        // lack a usable pair of markers in the right order.
        std::optional<QString> esperado;
    };
    const Caso casos[] = {
        {linhas({"SELECT * FROM (", "x", ") PESQUISA", "/* Clausula WHERE */", "/* Clausula ORDER BY */"}),
         linhas({"SELECT * FROM (", "x", ") PESQUISA", "/* Clausula WHERE */", "WHERE c = :p", "/* Clausula ORDER BY */"})},
        // a second search drops the first condition; an order chosen by a title stays
        {linhas({"SELECT 1", "/* Clausula WHERE */", "WHERE old = 1", "AND more", "/* Clausula ORDER BY */", "ORDER BY \"A\""}),
         linhas({"SELECT 1", "/* Clausula WHERE */", "WHERE c = :p", "/* Clausula ORDER BY */", "ORDER BY \"A\""})},
        // no WHERE marker, no ORDER BY marker, the order before the filter, a marker on the first line
        {linhas({"SELECT 1", "/* Clausula ORDER BY */"}), std::nullopt},
        {linhas({"SELECT 1", "/* Clausula WHERE */"}), std::nullopt},
        {linhas({"SELECT 1", "/* Clausula ORDER BY */", "/* Clausula WHERE */"}), std::nullopt},
        {linhas({"SELECT 1 /* Clausula WHERE */", "/* Clausula ORDER BY */"}), std::nullopt},
    };
    // The condition is passed without its keyword; the result carries "WHERE " in front of it, on
    // a line of its own right after the marker.
    for (const Caso& c : casos)
        EXPECT_EQ(ComCondicaoWhere(c.sql, QStringLiteral("c = :p")), c.esperado) << c.sql.toStdString();
}

TEST(ClausulasSQL, TheOrderReplacesWhatFollowsItsMarkerAndAddsTheFilterMarkerByRule)
{
    // This WHERE is ordinary text with no marker above it, so setting an order must leave it
    // untouched.
    const QString semMarcadores = linhas({"SELECT 1", "WHERE a = 1"});
    const QString soWhere = linhas({"SELECT 1", "/* Clausula WHERE */", "WHERE a = 1"});
    const QString ambos = linhas({"SELECT 1", "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"X\""});
    const QString soOrderBy = linhas({"SELECT 1", "/* Clausula ORDER BY */", "ORDER BY \"X\""});
    struct Caso {
        QString sql;
        TMarcaWhere marca;
        QString direcao;
        QString esperado;
    };
    // The third argument of each expected change is the rule under test. With soWhere,
    // SemMarcadorOrderBy adds a second WHERE marker at index 3, below the old condition, and
    // UltimaLinhaCom would then find that one rather than index 1. SemMarcadorWhere adds none
    // there, but puts one before the order marker in soOrderBy.
    const Caso casos[] = {
        {ambos, TMarcaWhere::Nunca, {}, linhas({"SELECT 1", "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"NOME\""})},
        {semMarcadores, TMarcaWhere::Nunca, {}, linhas({"SELECT 1", "WHERE a = 1", "/* Clausula ORDER BY */", "ORDER BY \"NOME\""})},
        // the record window's rule: the filter marker when there was no order marker
        {soWhere, TMarcaWhere::SemMarcadorOrderBy, {},
         linhas({"SELECT 1", "/* Clausula WHERE */", "WHERE a = 1", "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"NOME\""})},
        {soOrderBy, TMarcaWhere::SemMarcadorOrderBy, {}, linhas({"SELECT 1", "/* Clausula ORDER BY */", "ORDER BY \"NOME\""})},
        // the list window's rule: the filter marker only when the statement holds none
        {soWhere, TMarcaWhere::SemMarcadorWhere, QStringLiteral(" DESC"),
         linhas({"SELECT 1", "/* Clausula WHERE */", "WHERE a = 1", "/* Clausula ORDER BY */", "ORDER BY \"NOME\" DESC"})},
        {soOrderBy, TMarcaWhere::SemMarcadorWhere, {},
         linhas({"SELECT 1", "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"NOME\""})},
    };
    // The column goes in bare and comes out quoted. The direction is appended as it stands, so "
    // DESC" must bring its own leading space, and an empty one adds nothing.
    for (const Caso& c : casos)
        EXPECT_EQ(ComOrdem(c.sql, QStringLiteral("NOME"), c.direcao, c.marca), c.esperado) << c.sql.toStdString();
}
