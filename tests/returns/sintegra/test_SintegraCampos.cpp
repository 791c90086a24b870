// The field derivations of the Sintegra file, one table each: counterpart CNPJ and registration,
// model, series, number, CFOP, situation, the informant's registration, amount 13 with its
// rounding, rate 4 and the implied decimals, and the refusals that keep every line at its width.
#include "U_SintegraCampos.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// Checks the field derivations one by one, without database or window, comparing the exact text
// with its padding zeros and spaces. Some derivations return their text; others append to a
// TLinhaFixa and throw ErroCampoFixo when the value cannot be written. Campo runs the second kind
// on a fresh line and turns a refusal into text, so accepted and refused values are compared in
// the same way. This printer lets gtest show a QString readably in a failure; it stands in
// QString's own global namespace so that argument-dependent lookup finds it.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace SintegraCampos;

namespace {

// The field a derivation appends, or the refusal's message.
QString Campo(const std::function<void(TLinhaFixa&)>& f)
{
    // Refusal messages quote this type and document, hence the "Registro 50 (nota 1, série 1,
    // 05/01/2024)" expected in the tests below.
    TLinhaFixa l(QStringLiteral("50"), QStringLiteral("nota 1, série 1, 05/01/2024"));
    try {
        f(l);
    } catch (const ErroCampoFixo& e) {
        // The prefix keeps a refusal apart from field text. Only ErroCampoFixo is caught, so
        // another exception still fails the test.
        return QStringLiteral("recusa: ") + e.Mensagem();
    }
    // Holds only what f appended: the expected values carry no leading "50".
    return l.Texto();
}

}  // namespace

TEST(SintegraCampos, CnpjContraparte)
{
    // Non-digits are dropped and the rest is filled with zeros on the left to 14: the 11 digits of
    // a CPF get three zeros in front. A null gives fourteen zeros, and so does state "EX", even
    // with a number present.
    struct Caso {
        const char* uf;
        QVariant cpfCnpj;
        const char* esperado;
    } casos[] = {
        {"SP", QStringLiteral("11.444.777/0001-61"), "11444777000161"},
        {"SP", QStringLiteral("123.456.789-09"), "00012345678909"},
        {"SP", QStringLiteral("CPF 123.456.789-09"), "00012345678909"},
        {"SP", QVariant(), "00000000000000"},
        {"EX", QStringLiteral("99.999.999/9999-99"), "00000000000000"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Campo([&](TLinhaFixa& l) { CnpjContraparte(l, QString::fromLatin1(c.uf), c.cpfCnpj); }),
                  QString::fromUtf8(c.esperado))
            << c.cpfCnpj.toString().toStdString();
    // Fifteen digits are refused, not cut, unlike the registration below, where 18 digits are
    // shortened to the first 14.
    EXPECT_TRUE(Campo([](TLinhaFixa& l) { CnpjContraparte(l, QStringLiteral("SP"), QStringLiteral("123456789012345")); })
                    .startsWith(u"recusa: Registro 50 (nota 1, série 1, 05/01/2024), campo CNPJ"));
}

TEST(SintegraCampos, InscricaoContraparte)
{
    // The result is 14 characters wide, aligned left. Type "F" or state "EX" gives "ISENTO" even
    // though a number is present; otherwise the digits are gathered from anywhere in the text, so
    // "RG 12.345 SSP/SP" gives "12345", and a text without digits gives "ISENTO".
    struct Caso {
        const char* uf;
        const char* tipo;
        QVariant rg;
        // The rows that differ only in this flag expect the same result.
        bool semEspacos;
        const char* esperado;
    } casos[] = {
        {"SP", "J", QStringLiteral("110.042.490.114"), true, "110042490114  "},
        {"SP", "F", QStringLiteral("12.345.678-9"), true, "ISENTO        "},
        {"EX", "J", QStringLiteral("123"), true, "ISENTO        "},
        {"MS", "J", QStringLiteral("SSP/MS 1234567"), true, "1234567       "},
        {"MS", "J", QStringLiteral("SSP/MS 1234567"), false, "1234567       "},
        {"SP", "J", QStringLiteral("RG 12.345 SSP/SP"), true, "12345         "},
        {"SP", "J", QStringLiteral("I S E N T O"), true, "ISENTO        "},
        {"SP", "J", QStringLiteral("I S E N T O"), false, "ISENTO        "},
        // The layout takes the digits alone, or "ISENTO" for whoever has no registration.
        {"SP", "J", QVariant(), true, "ISENTO        "},
        {"SP", "J", QStringLiteral("123456789012345678"), false, "12345678901234"},
        {"SP", "J", QStringLiteral("12\t34\n"), false, "1234          "},
        {"RS", "J", QStringLiteral("096/1234567"), false, "0961234567    "},
        {"SP", "J", QStringLiteral("isento"), false, "ISENTO        "},
        {"SP", "J", QStringLiteral("SSP/SP"), true, "ISENTO        "},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(InscricaoContraparte(QString::fromLatin1(c.uf), QString::fromLatin1(c.tipo), c.rg, c.semEspacos),
                  QString::fromUtf8(c.esperado))
            << c.rg.toString().toStdString() << " " << c.semEspacos;
}

TEST(SintegraCampos, DocumentoModeloSerieNumeroCfopSituacao)
{
    // The species is compared without regard to case, and a missing one counts as a paper invoice.
    EXPECT_EQ(Modelo(QStringLiteral("NFE")), u"55");
    EXPECT_EQ(Modelo(QStringLiteral("nfe")), u"55");
    EXPECT_EQ(Modelo(QStringLiteral("NF")), u"01");
    EXPECT_EQ(Modelo(QString()), u"01");
    // Bills and the producer's invoice keep their own code, the electronic energy bill the paper
    // one's; other paper invoices are model 1.
    const std::pair<const char*, const char*> modelos[] = {{"06", "06"}, {"21", "21"}, {"22", "22"}, {"28", "28"},
                                                           {"29", "29"}, {"66", "06"}, {"4", "04"},  {"55", "55"},
                                                           {"1B", "01"}, {"57", "01"}, {"65", "01"}, {"", "01"}};
    // A one-digit code is filled to two before it is matched: "4" comes out as "04".
    for (const auto& [modelo, esperado] : modelos)
        EXPECT_EQ(Modelo(QStringLiteral("NF"), QString::fromLatin1(modelo)), QString::fromLatin1(esperado)) << modelo;
    // The species wins over the model: an "NFE" is 55 even when the document says "01".
    EXPECT_EQ(Modelo(QStringLiteral("NFE"), QStringLiteral("01")), u"55");

    // Keeps the digits, at most the first three, and pads with spaces on the right: "A12" gives
    // "12 " and "1234" gives "123". Without a digit, as in "U" or null, the series is "1".
    struct Serie_ {
        QVariant serie;
        const char* esperado;
    } series[] = {{QStringLiteral("1"), "1  "}, {QStringLiteral("U"), "1  "}, {QVariant(), "1  "},
                  {QStringLiteral("A12"), "12 "}, {QStringLiteral("1234"), "123"}};
    for (const auto& s : series)
        EXPECT_EQ(Serie(s.serie), QString::fromLatin1(s.esperado)) << s.serie.toString().toStdString();

    // Six positions, filled with zeros on the left. A longer number keeps its last six digits, so
    // 1234567 becomes 234567, while the series above keeps its first ones.
    struct Numero_ {
        QVariant numero;
        const char* esperado;
    } numeros[] = {{qint64(101), "000101"}, {QStringLiteral("1234567"), "234567"}, {QStringLiteral("123456"), "123456"}};
    for (const auto& n : numeros)
        EXPECT_EQ(Campo([&](TLinhaFixa& l) { NumeroDocumento(l, n.numero); }), QString::fromLatin1(n.esperado));
    // A letter in the number is refused rather than dropped as in the CNPJ.
    EXPECT_TRUE(Campo([](TLinhaFixa& l) { NumeroDocumento(l, QStringLiteral("12A")); }).startsWith(u"recusa: "));

    EXPECT_EQ(Campo([](TLinhaFixa& l) { Cfop(l, QStringLiteral("5102.0")); }), u"5102");
    // The last argument lets a missing CFOP through as "0000"; without it, as in the next line, a
    // null is refused.
    EXPECT_EQ(Campo([](TLinhaFixa& l) { Cfop(l, QVariant(), true); }), u"0000");
    EXPECT_TRUE(Campo([](TLinhaFixa& l) { Cfop(l, QVariant()); }).startsWith(u"recusa: "));

    EXPECT_EQ(Situacao(QStringLiteral("C")), u"S");
    EXPECT_EQ(Situacao(QStringLiteral("G")), u"S");
    // Codes other than the two above, and an empty one, count as not cancelled, "N".
    EXPECT_EQ(Situacao(QStringLiteral("A")), u"N");
    EXPECT_EQ(Situacao(QString()), u"N");
}

TEST(SintegraCampos, ValoresComDecimaisImplicitos)
{
    // The decimal point is implied: the value is rounded to its decimals and written without it,
    // filled with zeros on the left. 1234.56 becomes 123456 in 13 positions, and the rate 7.5
    // becomes 0750. Halves round up: 0.005 gives one cent, and 1.2345 with 3 decimals gives 1235,
    // where rounding halves to even would give 0 and 1234.
    struct Caso {
        const char* nome;
        std::function<void(TLinhaFixa&)> f;
        const char* esperado;
    } casos[] = {
        {"valor 13", [](TLinhaFixa& l) { Valor13(l, QStringLiteral("Valor total"), QStringLiteral("1234.56")); }, "0000000123456"},
        {"valor 13 arredonda para cima", [](TLinhaFixa& l) { Valor13(l, QStringLiteral("V"), QStringLiteral("0.005")); }, "0000000000001"},
        {"valor 13 arredonda para baixo", [](TLinhaFixa& l) { Valor13(l, QStringLiteral("V"), QStringLiteral("10.004")); }, "0000000001000"},
        {"valor 13 nulo", [](TLinhaFixa& l) { Valor13(l, QStringLiteral("V"), QVariant()); }, "0000000000000"},
        {"valor 13 máximo", [](TLinhaFixa& l) { Valor13(l, QStringLiteral("V"), QStringLiteral("99999999999.99")); }, "9999999999999"},
        {"alíquota 12%", [](TLinhaFixa& l) { Aliquota4(l, QStringLiteral("Alíquota"), QStringLiteral("12.0000")); }, "1200"},
        {"alíquota 7,5%", [](TLinhaFixa& l) { Aliquota4(l, QStringLiteral("Alíquota"), QStringLiteral("7.5")); }, "0750"},
        {"alíquota nula", [](TLinhaFixa& l) { Aliquota4(l, QStringLiteral("Alíquota"), QVariant()); }, "0000"},
        {"quantidade 3 decimais", [](TLinhaFixa& l) { NumeroDecimal(l, QStringLiteral("Q"), QStringLiteral("1.2345"), 11, 3); }, "00000001235"},
        {"valor 12 com 2 decimais", [](TLinhaFixa& l) { NumeroDecimal(l, QStringLiteral("V"), qint64(7), 12, 2); }, "000000000700"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Campo(c.f), QString::fromUtf8(c.esperado)) << c.nome;

    // Never a wrong-width line: a negative amount and one too long are refused, naming the field.
    EXPECT_EQ(Campo([](TLinhaFixa& l) { Valor13(l, QStringLiteral("Base de cálculo do ICMS"), QStringLiteral("-5.00")); }),
              u"recusa: Registro 50 (nota 1, série 1, 05/01/2024), campo Base de cálculo do ICMS: o valor -5,00 é negativo.");
    // One cent above the largest amount in the table: 99999999999.99 fills the 13 positions with
    // nines, and this one would need 14.
    EXPECT_TRUE(Campo([](TLinhaFixa& l) { Valor13(l, QStringLiteral("Valor total"), QStringLiteral("100000000000.00")); })
                    .startsWith(u"recusa: Registro 50 (nota 1, série 1, 05/01/2024), campo Valor total: o valor"));
}

TEST(SintegraCampos, Informante)
{
    // The state decides the padding of the 14 positions: "RO" fills with zeros on the left, "SP"
    // with spaces on the right. Sixteen digits are cut to the first 14. A null stays blank here,
    // where the counterpart's registration would say "ISENTO".
    struct Caso {
        QVariant inscricao;
        const char* uf;
        const char* esperado;
    } casos[] = {
        {QStringLiteral("012.345.678"), "RO", "00000012345678"},
        {QStringLiteral("012.345.678"), "SP", "012345678     "},
        {QStringLiteral("110.042.490.114"), "SP", "110042490114  "},
        {QStringLiteral("1234567890123456"), "SP", "12345678901234"},
        {QVariant(), "SP", "              "},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(InscricaoInformante(c.inscricao, QString::fromLatin1(c.uf)), QString::fromLatin1(c.esperado))
            << c.inscricao.toString().toStdString() << " " << c.uf;
    // Dots and hyphens pass, and so does a missing registration; a letter or a slash does not.
    EXPECT_TRUE(InscricaoInformanteValida(QStringLiteral("012.345.678-9")));
    EXPECT_TRUE(InscricaoInformanteValida(QVariant()));
    EXPECT_FALSE(InscricaoInformanteValida(QStringLiteral("ABC.123")));
    EXPECT_FALSE(InscricaoInformanteValida(QStringLiteral("123/45")));
    EXPECT_EQ(CnpjInformante(QStringLiteral(" 11.222.333/0001-81 ")), u"11222333000181");
    // The type 90 form drops the slash that the check above rejects, and pads with spaces.
    EXPECT_EQ(InscricaoInformante90(QStringLiteral("012.345.678/9")), u"0123456789    ");
}

TEST(SintegraCampos, TextosLivres)
{
    // Each control character becomes one space, so the length is kept: the CR and LF give two
    // spaces, and the final 0x7F gives one.
    EXPECT_EQ(TextoLimpo(QStringLiteral("A\tB\r\nC\x7f")), u"A B  C ");
    // The euro sign survives, so the limit is wider than Latin-1; a character outside the accepted
    // set becomes "?".
    EXPECT_EQ(TextoLimpo(QStringLiteral("AÇÃO € 中")), u"AÇÃO € ?");
    // The emoji takes two UTF-16 units in a QString but must yield a single "?", or the following
    // fields would shift.
    EXPECT_EQ(TextoLimpo(QString::fromUtf8("X\xF0\x9F\x98\x80Y")), u"X?Y");
    // Blanks, tabs and line ends go from the middle of the text too, not only from its ends.
    EXPECT_EQ(RetiraEspacosEnter(QStringLiteral(" A B\r\n\tC ")), u"ABC");
}

TEST(SintegraCampos, DigitosVerificadores)
{
    // For 112223330001 the first weighted sum is 102, remainder 3 by 11, so the digit is 11 - 3 =
    // 8; the second sum is 120, remainder 10, digit 1. Hence the ending 81 is valid and 82 is not.
    // Fourteen zeros and eleven ones satisfy the same sums, yet must be refused as repeated
    // digits. A wrong length or a letter is also invalid.
    struct Caso {
        const char* digitos;
        bool cnpj;
        bool valido;
    } casos[] = {
        {"11222333000181", true, true},   {"11222333000182", true, false}, {"00000000000000", true, false},
        {"1122233300018", true, false},   {"1122233300018A", true, false}, {"38512604000190", true, true},
        {"11144477735", false, true},     {"11144477736", false, false},   {"11111111111", false, false},
        {"1114447773", false, false},     {"31844720519", false, true},
    };
    for (const Caso& c : casos) {
        const QString d = QString::fromLatin1(c.digitos);
        EXPECT_EQ(c.cnpj ? CnpjValido(d) : CpfValido(d), c.valido) << c.digitos;
    }
}
