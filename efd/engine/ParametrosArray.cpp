/*
 * Builds the text form of a PostgreSQL array and binds it as a string parameter; an empty list
 * gives {}.
 */
#include "engine/ParametrosArray.h"

#include "sql/Query.h"

namespace efd {

QString LiteralArray(const std::vector<std::optional<QString>>& valores)
{
    QString s;
    s.reserve(int(valores.size()) * 8 + 2);
    s += u'{';
    bool primeiro = true;
    for (const auto& v : valores) {
        if (!primeiro)
            s += u',';
        primeiro = false;
        // Unquoted, NULL is a null element; in quotes it would be plain text. An empty string
        // stays a quoted, non-null element.
        if (!v) {
            s += QStringLiteral("NULL");
            continue;
        }
        s += u'"';
        for (QChar c : *v) {
            if (c == u'"' || c == u'\\')
                s += u'\\';
            s += c;
        }
        s += u'"';
    }
    s += u'}';
    return s;
}

void VinculaArray(sql::Param& parametro, const std::vector<std::optional<QString>>& valores)
{
    parametro.SetString(LiteralArray(valores));
}

}  // namespace efd
