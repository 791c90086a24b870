#pragma once
// Array parameters of the child statements, bound as the text of a PostgreSQL array that the
// statement casts ("CAST(:ids AS bigint[])"): the batch of parent keys in one value.

#include <QString>
#include <optional>
#include <vector>

namespace sql {
class Param;
}

namespace efd {

// "{"1","2",NULL}": every element quoted (a backslash or a quote inside escaped), a missing
// value NULL. The values are the server's own text of each value (numbers with a point, dates
// ISO), so the cast reads them back exactly.
QString LiteralArray(const std::vector<std::optional<QString>>& valores);
void VinculaArray(sql::Param& parametro, const std::vector<std::optional<QString>>& valores);

}  // namespace efd
