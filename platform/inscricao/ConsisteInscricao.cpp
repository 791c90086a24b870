#include "inscricao/ConsisteInscricao.h"

#include "inscricao/RegrasEstaduais.h"

#include <array>

namespace inscricao {

namespace {

// The longest form of any state has 14 digits; anything longer cannot be valid.
constexpr std::size_t maisLonga = 14;

bool separador(char c) { return c == '.' || c == '-' || c == '/'; }

}

bool valida(std::string_view ie, std::string_view uf) noexcept
{
    if (uf.size() != 2)
        return false;
    std::array<char, 2> estado{};
    for (std::size_t i = 0; i < 2; ++i) {
        char c = uf[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z')
            return false;
        estado[i] = c;
    }

    // An SP rural producer writes "P" before the digits; it is only accepted as the very first
    // character, and the state rules decide whether the state has such a form at all.
    bool produtorRural = false;
    if (!ie.empty() && (ie.front() == 'P' || ie.front() == 'p')) {
        produtorRural = true;
        ie.remove_prefix(1);
    }

    std::array<char, maisLonga> digitos{};
    std::size_t n = 0;
    for (char c : ie) {
        if (separador(c))
            continue;
        if (c < '0' || c > '9' || n == digitos.size())
            return false;
        digitos[n++] = c;
    }
    if (n == 0)
        return false;
    return regras::confere(std::string_view(estado.data(), estado.size()), produtorRural,
                           std::string_view(digitos.data(), n));
}

}

extern "C" int ConsisteInscricaoEstadual(const char* ie, const char* uf)
{
    if (ie == nullptr || uf == nullptr)
        return 1;
    return inscricao::valida(ie, uf) ? 0 : 1;
}
