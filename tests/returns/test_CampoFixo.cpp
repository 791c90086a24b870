/*
 * Checks a builder of fixed-width text records by the exact text it yields and the exact refusals
 * it throws. Calls on a line append fields in order and can be chained; the finished text is then
 * read back, or its total width is checked. The tests cover single amounts, one line mixing the
 * field kinds, and values that must be refused. The record name and key given to the constructor
 * play no part in the expected text but open every refusal's message.
 */
#include "U_CampoFixo.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One amount and the field it must become. The variant lets a row pass text, an integer, a double
// or null through the same call.
struct CasoValor {
    QVariant valor;
    int tamanho;
    // Decimal places are implied, with no separator written: 12 with 3 decimals in 6 positions
    // gives 012000.
    int decimais;
    // With Mantem the minus sign takes one of the field's positions, so -1.255 in 6 becomes
    // -00126.
    SinalCampo sinal;
    const char* esperado;
};

TEST(CampoFixo, AmountsAreExactRoundedHalfAwayFromZeroAndZeroFilled)
{
    // 1234.565 rounds to 1234.57, loses its point as 123457 and is zero-filled to 10 positions.
    // The last row has 17 significant digits, more than a double can hold exactly, so it fails if
    // text amounts pass through floating point.
    const CasoValor casos[] = {
        {QStringLiteral("1234.565"), 10, 2, SinalCampo::Recusa, "0000123457"},
        {QStringLiteral("1234.564"), 10, 2, SinalCampo::Recusa, "0000123456"},
        {QStringLiteral("0.005"), 4, 2, SinalCampo::Recusa, "0001"},
        {QStringLiteral("99.995"), 5, 2, SinalCampo::Recusa, "10000"},   // carry through every digit
        {QStringLiteral("7.25"), 17, 2, SinalCampo::Recusa, "00000000000000725"},
        {QStringLiteral("12"), 6, 3, SinalCampo::Recusa, "012000"},
        {QStringLiteral("-0.004"), 4, 2, SinalCampo::Recusa, "0000"},     // rounds to zero: no sign
        {QStringLiteral("-1.255"), 6, 2, SinalCampo::Mantem, "-00126"},   // away from zero on negatives too
        {QVariant(qint64(42)), 5, 2, SinalCampo::Recusa, "04200"},
        {QVariant(0.1 + 0.2), 6, 2, SinalCampo::Recusa, "000030"},        // a double by its shortest form
        {QVariant(), 3, 2, SinalCampo::Recusa, "000"},                    // null is zero
        {QStringLiteral("999999999999999.99"), 17, 2, SinalCampo::Recusa, "99999999999999999"},
    };
    for (const CasoValor& c : casos) {
        // A fresh line for each case, so the text compared holds that one field alone.
        TLinhaFixa l(QStringLiteral("R"));
        l.Valor(QStringLiteral("V"), c.valor, c.tamanho, c.decimais, c.sinal);
        EXPECT_EQ(l.Texto(), QString::fromLatin1(c.esperado)) << c.valor.toString().toStdString();
    }
}

TEST(CampoFixo, LineOfMixedFieldsKeepsEveryWidth)
{
    TLinhaFixa l(QStringLiteral("22"), QStringLiteral("CFOP 5102"));
    // Texto pads on the right and counts characters, not UTF-8 bytes: Ação fills 4 of its 6
    // positions. Cutting long text has to be asked for with Corta, and an empty date is accepted
    // here because a fill character is given.
    l.Literal(u"22")
        .Numero(QStringLiteral("CFOP"), QStringLiteral("5102"), 5)
        .Texto(QStringLiteral("NOME"), QStringLiteral("Ação"), 6)
        .Texto(QStringLiteral("OBS"), QStringLiteral("abcdefgh"), 4, ExcessoTexto::Corta)
        .Numero(QStringLiteral("QTD"), qint64(7), 3)
        .Data(QStringLiteral("DATA"), QDate(2024, 1, 31), QStringLiteral("ddMMyyyy"))
        .Data(QStringLiteral("VENC"), QDate(), QStringLiteral("yyyyMMdd"), u'0')
        .Figura(QStringLiteral("ORIGEM"), QStringLiteral("3"), QStringLiteral("0#"), 2);
    EXPECT_EQ(l.Texto(), QStringLiteral("2205102Ação  abcd00731012024" "00000000" "03"));
    // The terms are the field widths in call order, 38 in all; a different total would throw.
    EXPECT_NO_THROW(l.ConfereTamanho(2 + 5 + 6 + 4 + 3 + 8 + 8 + 2));
    // The literal and CFOP take the first 7 positions, so position 8 falls in NOME.
    EXPECT_EQ(l.Linha().FieldAt(8), QStringLiteral("NOME"));
}

TEST(CampoFixo, MisfitsAreRefusedNamingRecordLineAndField)
{
    using Passo = std::function<void(TLinhaFixa&)>;
    // Each step makes one field or width check fail. Amounts are read with a point but shown with
    // a comma, which is why "1,5" is refused as input. The signed -100.00 needs five digits plus
    // the sign, one more than its 5 positions.
    const struct {
        const char* nome;
        Passo passo;
        const char* mensagem;
    } casos[] = {
        {"negative amount", [](TLinhaFixa& l) { l.Valor("VL_CONTABIL", QStringLiteral("-1.00"), 15); },
         "Registro 22 (CFOP 5102), campo VL_CONTABIL: o valor -1,00 é negativo."},
        {"amount too wide", [](TLinhaFixa& l) { l.Valor("VL", QStringLiteral("1000.00"), 5); },
         "Registro 22 (CFOP 5102), campo VL: o valor 1000,00 não cabe em 5 posições."},
        {"signed amount too wide", [](TLinhaFixa& l) { l.Valor("VL", QStringLiteral("-100.00"), 5, 2, SinalCampo::Mantem); },
         "Registro 22 (CFOP 5102), campo VL: o valor -100,00 não cabe em 5 posições."},
        {"not a number", [](TLinhaFixa& l) { l.Valor("VL", QStringLiteral("1,5"), 5); },
         "Registro 22 (CFOP 5102), campo VL: \"1,5\" não é um valor numérico."},
        {"digits with a letter", [](TLinhaFixa& l) { l.Numero("IE", QStringLiteral("12A4"), 12); },
         "Registro 22 (CFOP 5102), campo IE: \"12A4\" não é um número sem sinal."},
        {"number too long", [](TLinhaFixa& l) { l.Numero("QTD", qint64(10000), 4); },
         "Registro 22 (CFOP 5102), campo QTD: o número 10000 tem mais de 4 dígitos."},
        {"negative count", [](TLinhaFixa& l) { l.Numero("QTD", qint64(-1), 4); },
         "Registro 22 (CFOP 5102), campo QTD: o número -1 é negativo."},
        {"text too long", [](TLinhaFixa& l) { l.Texto("NOME", QStringLiteral("abcdef"), 5); },
         "Registro 22 (CFOP 5102), campo NOME: o texto \"abcdef\" tem 6 caracteres e o campo 5."},
        {"line break in a text", [](TLinhaFixa& l) { l.Texto("OBS", QStringLiteral("a\r\nb"), 9); },
         "Registro 22 (CFOP 5102), campo OBS: o texto \"a\r\nb\" contém um caractere de controle."},
        {"no date", [](TLinhaFixa& l) { l.Data("DATA", QDate(), QStringLiteral("yyyyMMdd")); },
         "Registro 22 (CFOP 5102), campo DATA: a data não foi informada."},
        {"picture shorter than the field", [](TLinhaFixa& l) { l.Figura("ORIGEM", qint64(0), QStringLiteral("#"), 1); },
         "Registro 22 (CFOP 5102), campo ORIGEM: o valor 0 não cabe em 1 posições."},
        {"wrong line width", [](TLinhaFixa& l) { l.Literal(u"22").ConfereTamanho(94); },
         "Registro 22 (CFOP 5102), campo (linha inteira): a linha tem 2 posições e o registro 94."},
    };
    for (const auto& c : casos) {
        TLinhaFixa l(QStringLiteral("22"), QStringLiteral("CFOP 5102"));
        try {
            c.passo(l);
            // Reached only when the step threw nothing. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << c.nome << ": not refused";
        } catch (const ErroCampoFixo& e) {
            EXPECT_EQ(e.Mensagem(), QString::fromUtf8(c.mensagem)) << c.nome;
            // what() must carry the same message as UTF-8 bytes, accents included, for callers
            // that catch only std::exception.
            EXPECT_STREQ(e.what(), c.mensagem) << c.nome;
        }
    }
}

}  // namespace
