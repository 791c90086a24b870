#include "inscricao/RegrasEstaduais.h"

#include <array>
#include <cstdint>

// The check-digit rules as each state publishes them. Most are a weight table: the digits are
// multiplied by the weights (left to right), the products summed, the sum divided by the modulus,
// and the remainder turned into the check digit in one of the ways below. A change of a state's
// rule is then one row of the table. The two rules that are not a weight table (AP, GO) are
// functions further down, with their own constants kept together.

namespace inscricao::regras {

namespace {

// How the remainder r of the weighted sum becomes the check digit.
enum class Resto {
    Complemento,          // modulus - r; 10 and 11 give 0
    ComplementoMenosDez,  // modulus - r; 10 and 11 give 0 and 1 (RO, PE's old form)
    SomaMenorQueModulo,   // AM: a sum below the modulus gives modulus - sum; otherwise Complemento
    DezVezesSoma,         // (10 x sum) mod modulus; 10 gives 0 (AL, RN)
    UltimoAlgarismo,      // the rightmost digit of r (SP; RR's modulus 9 keeps r one digit)
};

constexpr std::size_t maisLonga = 14;

using Pesos = std::array<int, maisLonga>;  // weight of each digit, left to right; 0: not summed

struct Digito {
    constexpr Digito() = default;
    constexpr Digito(int posicao, int modulo, Resto resto, Pesos pesos, bool somaAlgarismos = false)
        : posicao(posicao), modulo(modulo), resto(resto), pesos(pesos), somaAlgarismos(somaAlgarismos)
    {
    }

    int posicao = -1;  // index of the check digit in the digit string; -1: not used
    int modulo = 11;
    Resto resto = Resto::Complemento;
    Pesos pesos{};
    bool somaAlgarismos = false;  // add up the digits of each product (MG's first digit)
};

using Regra = bool (*)(std::string_view);

struct Formato {
    constexpr Formato(std::string_view uf, std::size_t tamanho, Digito dv1, Digito dv2 = {})
        : uf(uf), tamanho(tamanho), dv1(dv1), dv2(dv2)
    {
    }
    constexpr Formato(std::string_view uf, std::size_t tamanho, Regra regra)
        : uf(uf), tamanho(tamanho), regra(regra)
    {
    }
    // Accepted fixed parts starting at `inicio`, separated by blanks.
    constexpr Formato fixos(std::string_view alternativas, std::size_t inicio = 0) const
    {
        Formato f = *this;
        f.alternativas = alternativas;
        f.inicioFixo = inicio;
        return f;
    }
    constexpr Formato produtorRural() const
    {
        Formato f = *this;
        f.rural = true;
        return f;
    }

    std::string_view uf;
    std::size_t tamanho;         // digits, without separators and without SP's "P"
    Digito dv1;
    Digito dv2;
    Regra regra = nullptr;       // for the states whose rule is not a weight table
    std::string_view alternativas;  // empty: any
    std::size_t inicioFixo = 0;
    bool rural = false;          // the form written with a leading "P" (SP)
};

bool regraAP(std::string_view s);
bool regraGO(std::string_view s);

constexpr Resto C = Resto::Complemento;
constexpr Resto CMenosDez = Resto::ComplementoMenosDez;

// Weights 9..2 over the first 8 digits, one check digit at the end: the shape most states use.
constexpr Digito noveADois{8, 11, C, {9, 8, 7, 6, 5, 4, 3, 2}};

constexpr Formato formatos[] = {
    // AC: 13 digits, always starting with 01, two check digits.
    Formato("AC", 13, {11, 11, C, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}},
                      {12, 11, C, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}}).fixos("01"),

    // AL: 24, then the kind of company (0 normal, 3 rural producer, 5 substitute,
    // 7 itinerant micro-company, 8 micro-company), 5 digits and the check digit.
    Formato("AL", 9, {8, 11, Resto::DezVezesSoma, {9, 8, 7, 6, 5, 4, 3, 2}})
        .fixos("240 243 245 247 248"),

    // AP: 03 + 6 digits + check digit; the sum and the digit for remainder 0 depend on the range
    // of the number (see regraAP).
    Formato("AP", 9, regraAP).fixos("03"),

    // AM: 9 digits.
    Formato("AM", 9, {8, 11, Resto::SomaMenorQueModulo, {9, 8, 7, 6, 5, 4, 3, 2}}),

    // BA: the older 8-digit numbers and the 9-digit numbers issued after them are both in use.
    // Two check digits, the second computed first and weighed into the first. Modulus 10 when
    // the first digit (8 digits) or the second digit (9 digits) is 0-5 or 8; modulus 11 when it
    // is 6, 7 or 9.
    Formato("BA", 8, {6, 10, C, {8, 7, 6, 5, 4, 3, 0, 2}},
                     {7, 10, C, {7, 6, 5, 4, 3, 2}}).fixos("0 1 2 3 4 5 8"),
    Formato("BA", 8, {6, 11, C, {8, 7, 6, 5, 4, 3, 0, 2}},
                     {7, 11, C, {7, 6, 5, 4, 3, 2}}).fixos("6 7 9"),
    Formato("BA", 9, {7, 10, C, {9, 8, 7, 6, 5, 4, 3, 0, 2}},
                     {8, 10, C, {8, 7, 6, 5, 4, 3, 2}}).fixos("0 1 2 3 4 5 8", 1),
    Formato("BA", 9, {7, 11, C, {9, 8, 7, 6, 5, 4, 3, 0, 2}},
                     {8, 11, C, {8, 7, 6, 5, 4, 3, 2}}).fixos("6 7 9", 1),

    // CE: 9 digits.
    Formato("CE", 9, noveADois),

    // DF: 13 digits starting with 07, two check digits.
    Formato("DF", 13, {11, 11, C, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}},
                      {12, 11, C, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}}).fixos("07"),

    // ES: 9 digits.
    Formato("ES", 9, noveADois),

    // GO: 9 digits starting with 10, 11 or 15, and 20 to 29 for the newer series; remainder 1
    // depends on the number (see regraGO).
    Formato("GO", 9, regraGO).fixos("10 11 15 20 21 22 23 24 25 26 27 28 29"),

    // MA: 9 digits starting with 12.
    Formato("MA", 9, noveADois).fixos("12"),

    // MT: 11 digits (10 + check digit).
    Formato("MT", 11, {10, 11, C, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2}}),

    // MS: 9 digits starting with 28; the newer series starts with 50.
    Formato("MS", 9, noveADois).fixos("28 50"),

    // MG: 13 digits: municipality (3), number (6), establishment (2), two check digits.
    // First digit: a 0 is inserted after the municipality and the 12 digits get weights
    // 1,2,1,2,...; the digits of the products are added up and the digit is what takes the sum
    // to the next multiple of 10. The inserted 0 adds nothing, so over the 11 real digits the
    // weights read 1,2,1,(0 x 2),1,2,1,2,1,2,1,2.
    Formato("MG", 13, {11, 10, C, {1, 2, 1, 1, 2, 1, 2, 1, 2, 1, 2}, true},
                      {12, 11, C, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}}),

    // PA: 9 digits starting with 15.
    Formato("PA", 9, noveADois).fixos("15"),

    // PB: 9 digits.
    Formato("PB", 9, noveADois),

    // PR: 10 digits, two check digits.
    Formato("PR", 10, {8, 11, C, {3, 2, 7, 6, 5, 4, 3, 2}},
                      {9, 11, C, {4, 3, 2, 7, 6, 5, 4, 3, 2}}),

    // PE: the current registration (eFisco) has 9 digits with two check digits; the older
    // 14-digit registration it replaced still appears in old records.
    Formato("PE", 9, {7, 11, C, {8, 7, 6, 5, 4, 3, 2}},
                     {8, 11, C, {9, 8, 7, 6, 5, 4, 3, 2}}),
    Formato("PE", 14, {13, 11, CMenosDez, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2}}),

    // PI: 9 digits.
    Formato("PI", 9, noveADois),

    // RJ: 8 digits.
    Formato("RJ", 8, {7, 11, C, {2, 7, 6, 5, 4, 3, 2}}),

    // RN: 20 + 6 digits + check digit, or 20 + 7 digits + check digit.
    Formato("RN", 9, {8, 11, Resto::DezVezesSoma, {9, 8, 7, 6, 5, 4, 3, 2}}).fixos("20"),
    Formato("RN", 10, {9, 11, Resto::DezVezesSoma, {10, 9, 8, 7, 6, 5, 4, 3, 2}}).fixos("20"),

    // RS: 10 digits: municipality (3), number (6), check digit.
    Formato("RS", 10, {9, 11, C, {2, 9, 8, 7, 6, 5, 4, 3, 2}}),

    // RO: until 31/07/2000 9 digits, municipality (3) + number (5) + check digit, the
    // municipality left out of the sum; from 01/08/2000 14 digits.
    Formato("RO", 9, {8, 11, CMenosDez, {0, 0, 0, 6, 5, 4, 3, 2}}),
    Formato("RO", 14, {13, 11, CMenosDez, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}}),

    // RR: 9 digits starting with 24, modulus 9.
    Formato("RR", 9, {8, 9, Resto::UltimoAlgarismo, {1, 2, 3, 4, 5, 6, 7, 8}}).fixos("24"),

    // SC: 9 digits.
    Formato("SC", 9, noveADois),

    // SE: 9 digits.
    Formato("SE", 9, noveADois),

    // SP, industry and commerce: 12 digits, check digits in the 9th and 12th place.
    Formato("SP", 12, {8, 11, Resto::UltimoAlgarismo, {1, 3, 4, 5, 6, 7, 8, 10}},
                      {11, 11, Resto::UltimoAlgarismo, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}}),
    // SP, rural producer: "P" + 12 digits, one check digit in the 9th digit's place.
    Formato("SP", 12, {8, 11, Resto::UltimoAlgarismo, {1, 3, 4, 5, 6, 7, 8, 10}}).produtorRural(),

    // TO: the older 11-digit form has the kind of registration in the 3rd and 4th digits
    // (01 rural producer, 02 industry and commerce, 03 rudimentary, 99 old register), left out
    // of the sum; the current form has 9 digits.
    Formato("TO", 9, noveADois),
    Formato("TO", 11, {10, 11, C, {9, 8, 0, 0, 7, 6, 5, 4, 3, 2}}).fixos("01 02 03 99", 2),
};

int algarismo(std::string_view s, std::size_t i) { return s[i] - '0'; }

std::uint32_t numero(std::string_view s, std::size_t n)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < n; ++i)
        v = v * 10 + static_cast<std::uint32_t>(algarismo(s, i));
    return v;
}

int somaPonderada(const Digito& d, std::string_view s)
{
    int soma = 0;
    for (std::size_t i = 0; i < s.size() && i < d.pesos.size(); ++i) {
        if (static_cast<int>(i) == d.posicao)
            continue;
        int produto = d.pesos[i] * algarismo(s, i);
        soma += d.somaAlgarismos ? produto / 10 + produto % 10 : produto;
    }
    return soma;
}

// The check digit the rule asks for, or -1 when the rule leaves no digit possible.
int digitoEsperado(const Digito& d, std::string_view s)
{
    int soma = somaPonderada(d, s);
    int r = soma % d.modulo;
    int c;
    switch (d.resto) {
    case Resto::Complemento:
        c = d.modulo - r;
        return c >= 10 ? 0 : c;
    case Resto::ComplementoMenosDez:
        c = d.modulo - r;
        return c >= 10 ? c - 10 : c;
    case Resto::SomaMenorQueModulo:
        if (soma < d.modulo) {
            c = d.modulo - soma;
            return c >= 10 ? -1 : c;
        }
        c = d.modulo - r;
        return c >= 10 ? 0 : c;
    case Resto::DezVezesSoma:
        c = soma * 10 % d.modulo;
        return c == 10 ? 0 : c;
    case Resto::UltimoAlgarismo:
        return r % 10;
    }
    return -1;
}

bool digitoConfere(const Digito& d, std::string_view s)
{
    if (d.posicao < 0)
        return true;
    return digitoEsperado(d, s) == algarismo(s, static_cast<std::size_t>(d.posicao));
}

bool fixoConfere(const Formato& f, std::string_view s)
{
    if (f.alternativas.empty())
        return true;
    std::string_view resto = f.alternativas;
    while (!resto.empty()) {
        std::size_t fim = resto.find(' ');
        std::string_view alternativa = resto.substr(0, fim);
        if (s.substr(f.inicioFixo, alternativa.size()) == alternativa)
            return true;
        if (fim == std::string_view::npos)
            break;
        resto.remove_prefix(fim + 1);
    }
    return false;
}

// AP: 9 digits, 03 + 6 + check digit. Weights 9..2 over the first 8 digits plus a constant p;
// D = 11 - remainder, where 10 gives 0 and 11 gives d. p and d depend on the range of the first
// 8 digits; below the first range there is no registration.
struct FaixaAP {
    std::uint32_t de;
    std::uint32_t ate;
    int p;
    int d;
};
constexpr FaixaAP faixasAP[] = {
    {3000001, 3017000, 5, 0},
    {3017001, 3019022, 9, 1},
    {3019023, 3999999, 0, 0},
};

bool regraAP(std::string_view s)
{
    const std::uint32_t base = numero(s, 8);
    for (const FaixaAP& f : faixasAP) {
        if (base < f.de || base > f.ate)
            continue;
        int soma = f.p;
        for (std::size_t i = 0; i < 8; ++i)
            soma += static_cast<int>(9 - i) * algarismo(s, i);
        int c = 11 - soma % 11;
        if (c == 10)
            c = 0;
        else if (c == 11)
            c = f.d;
        return c == algarismo(s, 8);
    }
    return false;
}

// GO: weights 9..2 over the first 8 digits. Remainder 0 gives 0; remainder 1 gives 1 for the
// numbers 10103105 to 10119997 and 0 for the others; otherwise 11 - remainder. The number
// 11094402 was issued with either 0 or 1 as its check digit, so both are valid.
constexpr std::uint32_t goRestoUmDe = 10103105;
constexpr std::uint32_t goRestoUmAte = 10119997;
constexpr std::uint32_t goDoisDigitos = 11094402;

bool regraGO(std::string_view s)
{
    const std::uint32_t base = numero(s, 8);
    const int dv = algarismo(s, 8);
    if (base == goDoisDigitos)
        return dv == 0 || dv == 1;
    const int r = somaPonderada(noveADois, s) % 11;
    int c;
    if (r == 0)
        c = 0;
    else if (r == 1)
        c = base >= goRestoUmDe && base <= goRestoUmAte ? 1 : 0;
    else
        c = 11 - r;
    return c == dv;
}

bool formaConfere(const Formato& f, std::string_view s)
{
    if (s.size() != f.tamanho || !fixoConfere(f, s))
        return false;
    if (f.regra)
        return f.regra(s);
    return digitoConfere(f.dv1, s) && digitoConfere(f.dv2, s);
}

}

bool confere(std::string_view uf, bool produtorRural, std::string_view digitos) noexcept
{
    for (const Formato& f : formatos) {
        if (f.uf == uf && f.rural == produtorRural && formaConfere(f, digitos))
            return true;
    }
    return false;
}

}
