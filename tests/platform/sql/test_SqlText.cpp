/*
 * Runs a table of statements through ParseParams and checks both results: the text with its
 * `:name` markers turned into `$n`, and the list of names in which the n-th entry belongs to `$n`.
 * Markers inside literals, quoted identifiers, comments and dollar quotes must come through
 * untouched, and so must a `::` cast.
 */
#include "sql/SqlText.h"

#include <gtest/gtest.h>

using sql::ParseParams;

struct ParseCase {
    const char* sql;
    const char* text;
    QStringList names;
};

TEST(SqlText, ParameterTable) {
    // In `a = :Key or b = :KEY` both markers become $1 and the list holds one entry, "Key": names
    // match without regard to case and the first spelling is kept.
    const ParseCase cases[] = {
        {"select * from t where a = :a", "select * from t where a = $1", {"a"}},
        {"where a = ':b' and c = :c", "where a = ':b' and c = $1", {"c"}},
        {"where a = 'it''s :x' and b=:y", "where a = 'it''s :x' and b=$1", {"y"}},
        {"where E'\\':n' = :m", "where E'\\':n' = $1", {"m"}},
        {"select \":q\" from t where x = :x", "select \":q\" from t where x = $1", {"x"}},
        {"select 1 -- :p here\n, :p2", "select 1 -- :p here\n, $1", {"p2"}},
        {"select /* :p */ :p3", "select /* :p */ $1", {"p3"}},
        {"select /* outer /* :n */ :n2 */ :n3", "select /* outer /* :n */ :n2 */ $1", {"n3"}},
        {"select /*CRITERIO-A(R) and x = ::d CRITERIO-A(R)*/ :e", "select /*CRITERIO-A(R) and x = ::d CRITERIO-A(R)*/ $1", {"e"}},
        {"select :v::numeric(15,2), x::text", "select $1::numeric(15,2), x::text", {"v"}},
        {"where a = :Key or b = :KEY", "where a = $1 or b = $1", {"Key"}},
        {"where a = :cod_2x and b = :1", "where a = $1 and b = $2", {"cod_2x", "1"}},
        {"f(:a,:b)", "f($1,$2)", {"a", "b"}},
        {"select $$ :x $$, $t$ :y $t$, :z", "select $$ :x $$, $t$ :y $t$, $1", {"z"}},
        {"select 'a:b' || :c", "select 'a:b' || $1", {"c"}},
    };
    for (const auto& c : cases) {
        const auto p = ParseParams(QString::fromUtf8(c.sql));
        EXPECT_EQ(p.text.toStdString(), std::string(c.text)) << c.sql;
        EXPECT_EQ(p.names, c.names) << c.sql;
    }
}
