#pragma once

#include <string_view>

namespace inscricao::regras {

// `uf` in upper case; `digitos` holds only digits (separators already gone, the SP "P" taken
// off and reported as `produtorRural`).
bool confere(std::string_view uf, bool produtorRural, std::string_view digitos) noexcept;

}
