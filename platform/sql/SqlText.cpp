/*
 * Rewrites named parameters (:name) in SQL text to the positional $1, $2 form and tells whether a
 * text holds any statement at all. Both scans walk the text once from left to right, stepping over
 * a comment as a whole. The rewriting also copies quoted text unchanged, so a colon inside it is
 * never taken for a parameter. Neither scan checks syntax: an unclosed quote or comment simply
 * runs to the end of the text.
 */
#include "sql/SqlText.h"

namespace sql {

namespace {

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Length of the dollar-quote tag starting at i ("$$" or "$tag$"), 0 when there is none.
int dollarTag(const QString& s, int i) {
    int j = i + 1;
    if (j < s.size() && (s[j].isDigit())) return 0;  // $1 is a positional parameter
    while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == u'_')) ++j;
    // Counts both dollar signs: for "$fn$" at i = 0, j stops at 3 and the length is 4.
    if (j < s.size() && s[j] == u'$') return j - i + 1;
    return 0;
}

}  // namespace

// names[k] belongs to $k+1, so values must be bound in the order of names. "a = :id or b = :x or c
// = :ID" gives "a = $1 or b = $2 or c = $1" with names id, x.
ParsedSql ParseParams(const QString& sql) {
    ParsedSql out;
    out.text.reserve(sql.size());
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c == u'\'') {
            // String literal; E'' strings take backslash escapes.
            const bool escapes = i > 0 && (sql[i - 1] == u'E' || sql[i - 1] == u'e') &&
                                 (i < 2 || !isNameChar(sql[i - 2]));
            int j = i + 1;
            while (j < n) {
                // Skips the escaped character too, so \' does not end the literal.
                if (escapes && sql[j] == u'\\') { j += 2; continue; }
                if (sql[j] == u'\'') {
                    if (j + 1 < n && sql[j + 1] == u'\'') { j += 2; continue; }
                    break;
                }
                ++j;
            }
            // Steps past the closing quote; the limit matters when the literal is unclosed, as a
            // trailing backslash can leave j at n + 1.
            j = std::min(j + 1, n);
            out.text += sql.mid(i, j - i);
            i = j;
        } else if (c == u'"') {
            int j = i + 1;
            while (j < n) {
                if (sql[j] == u'"') {
                    if (j + 1 < n && sql[j + 1] == u'"') { j += 2; continue; }
                    break;
                }
                ++j;
            }
            j = std::min(j + 1, n);
            out.text += sql.mid(i, j - i);
            i = j;
        } else if (c == u'-' && next == u'-') {
            int j = sql.indexOf(u'\n', i);
            if (j < 0) j = n;
            out.text += sql.mid(i, j - i);
            i = j;
        } else if (c == u'/' && next == u'*') {
            // Block comments nest in PostgreSQL.
            int depth = 1, j = i + 2;
            while (j < n && depth > 0) {
                if (sql[j] == u'/' && j + 1 < n && sql[j + 1] == u'*') { ++depth; j += 2; }
                else if (sql[j] == u'*' && j + 1 < n && sql[j + 1] == u'/') { --depth; j += 2; }
                else ++j;
            }
            out.text += sql.mid(i, j - i);
            i = j;
        } else if (c == u'$' && dollarTag(sql, i) > 0) {
            const int len = dollarTag(sql, i);
            const QString tag = sql.mid(i, len);
            // Only the identical tag closes the body, so $$ inside $fn$ ... $fn$ is plain content.
            int j = sql.indexOf(tag, i + len);
            j = j < 0 ? n : j + len;
            out.text += sql.mid(i, j - i);
            i = j;
        } else if (c == u':' && next == u':') {
            // Takes both colons of a cast at once; otherwise the second one in "x::int" would
            // start a parameter named int.
            out.text += u"::";
            i += 2;
        } else if (c == u':' && i + 1 < n && isNameChar(next)) {
            int j = i + 1;
            while (j < n && isNameChar(sql[j])) ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            int idx = -1;
            for (int k = 0; k < out.names.size(); ++k)
                if (out.names[k].compare(name, Qt::CaseInsensitive) == 0) { idx = k; break; }
            // A repeated name, in whatever case, reuses its number; the spelling first seen is
            // kept.
            if (idx < 0) { out.names << name; idx = out.names.size() - 1; }
            out.text += u'$' + QString::number(idx + 1);
            i = j;
        } else {
            out.text += c;
            ++i;
        }
    }
    return out;
}

}  // namespace sql

namespace sql {

// True for an empty text and for one of only spaces, comments and semicolons.
bool IsBlankStatement(const QString& sql) {
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c.isSpace()) { ++i; continue; }
        if (c == u'-' && next == u'-') {
            const int j = sql.indexOf(u'\n', i);
            i = j < 0 ? n : j + 1;
            continue;
        }
        if (c == u'/' && next == u'*') {
            int depth = 1, j = i + 2;
            while (j < n && depth > 0) {
                if (sql[j] == u'/' && j + 1 < n && sql[j + 1] == u'*') { ++depth; j += 2; }
                else if (sql[j] == u'*' && j + 1 < n && sql[j + 1] == u'/') { --depth; j += 2; }
                else ++j;
            }
            i = j;
            continue;
        }
        if (c == u';') { ++i; continue; }
        // Any other character, an opening quote included, already proves a statement, so literals
        // need no handling here.
        return false;
    }
    return true;
}

}  // namespace sql
