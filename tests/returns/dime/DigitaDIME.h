#pragma once
// A line typed into one of the DIME window's lists, the values as they are typed on screen.

#include "sql/Query.h"

#include <utility>
#include <vector>

namespace dimeteste {

inline void Digita(sql::Query& q, const std::vector<std::pair<const char*, const char*>>& campos)
{
    q.Append();
    for (const auto& [campo, texto] : campos)
        q.FieldByName(QString::fromLatin1(campo)).SetString(QString::fromUtf8(texto));
    q.Post();
}

}  // namespace dimeteste
