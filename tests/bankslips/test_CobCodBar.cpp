// Bar code, digitable line, bar pattern and the check-digit routines.
#include "TituloTeste.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QRegularExpression>

#include <random>

using namespace Cobranca;
using testes::CodigoDaLinha;
using testes::Mensagem;
using testes::TituloBase;

namespace {

// Shorthand for the date tables below. An impossible calendar date makes EncodeDate throw, so a
// typing slip in a table fails the test instead of rolling over.
TDateTime Data(int a, int m, int d)
{
    return TDateTime::EncodeDate(a, m, d);
}

// The published rule, counted here on its own: days from 7 October 1997 while they fit four
// digits (9999 on 21 February 2025), then 1000 again every 9,000 days.
int FatorPublicado(const QDate& d)
{
    const qint64 dias = QDate(1997, 10, 7).daysTo(d);
    // Day 9999 is the last one used as it is. Day 10,000 gives 1000 + 0, day 18,999 gives 1000 +
    // 8,999 = 9999, and day 19,000 is back at 1000. Dates before the base would come out negative,
    // so callers pass only later ones.
    return dias <= 9999 ? int(dias) : int(1000 + (dias - 10000) % 9000);
}

// Check digits as the interbank standard publishes them, for the generated titles.
int DvModulo10(const QString& s)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        // The weights run 2, 1, 2, ... from the right, so a product is at most 18.
        const int p = (s.at(i).unicode() - '0') * peso;
        // Adds the two digits of the product, not the product: 7 * 2 = 14 counts as 1 + 4 = 5.
        soma += p / 10 + p % 10;
        // Swaps 2 and 1.
        peso = 3 - peso;
    }
    // The outer remainder turns the 10 of a sum ending in 0 into 0. A sum of 35 gives 10 - 5 = 5.
    return (10 - soma % 10) % 10;
}

// Recomputes the general check digit from a finished code, so that the generated titles are not
// judged by the routine under test.
int DvGeral(const QString& codigo44)
{
    // The fifth digit is the check digit itself and takes no part in the sum, which leaves 43
    // digits.
    const QString s = codigo44.left(4) + codigo44.mid(5);
    int soma = 0;
    int peso = 2;
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        soma += (s.at(i).unicode() - '0') * peso;
        // Weights climb from 2 to 9 and start over at 2.
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int d = 11 - soma % 11;
    // Remainders 0 and 1 lead to 11 and 10, which do not fit one position; both become 1.
    return d == 0 || d == 10 || d == 11 ? 1 : d;
}

// Reads the factor out of a whole bar code, so the title's own path from due date to digits is
// tested, padding included. A refused date leaves here as the exception of CodigoBarra.
QString Fator(TDateTime vencimento)
{
    TTitulo t = TituloBase("237");
    t.DataVencimento = vencimento;
    // The code is laid out as bank (3), a fixed 9, check digit (1), factor (4), amount (10) and
    // free field (25), 44 digits in all. The factor therefore starts at index 5.
    return t.CodigoBarra().Codigo.mid(5, 4);
}

QString Valor(Currency valor)
{
    TTitulo t = TituloBase("237");
    t.ValorDocumento = valor;
    // The amount follows the factor: 5 + 4 = 9, ten digits long.
    return t.CodigoBarra().Codigo.mid(9, 10);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Due-date factor

TEST(FatorVencimento, ReiniciaEm1000Em22DeFevereiroDe2025)
{
    const struct {
        TDateTime data;
        // What the routine returns by itself, without leading zeros; the next field is the same
        // factor as four digits of the bar code.
        const char* fator;
        const char* noCodigo;
    } casos[] = {
        {Data(1997, 10, 7), "0", "0000"},
        {Data(1997, 10, 8), "1", "0001"},
        {Data(2000, 7, 3), "1000", "1000"},
        {Data(2025, 2, 21), "9999", "9999"},
        {Data(2025, 2, 22), "1000", "1000"},
        {Data(2025, 2, 23), "1001", "1001"},
        {TDateTime(Data(2025, 2, 22).Value() + 0.999), "1000", "1000"}, // the time of day is dropped
        {Data(2049, 10, 13), "9999", "9999"},                           // 22/02/2025 + 8,999 days
        {Data(2049, 10, 14), "1000", "1000"},                           // and the next restart
        {TDateTime(), "0", "0000"},                                     // no due date
    };
    // Each row is checked twice, by the routine alone and through a title. A row that fails only
    // the second time points at the padding or the assembly, not at the day count.
    for (const auto& c : casos) {
        EXPECT_EQ(FatorVencimento(c.data), c.fator) << c.data.Date().toString(Qt::ISODate).toStdString();
        EXPECT_EQ(Fator(c.data), c.noCodigo) << c.data.Date().toString(Qt::ISODate).toStdString();
    }
}

TEST(FatorVencimento, Hoje)
{
    const QDate hoje = QDate::currentDate();
    // Worked out from today's date, so the test holds on whatever day it runs and through later
    // restarts.
    const QString esperado = QStringLiteral("%1").arg(FatorPublicado(hoje), 4, 10, QLatin1Char('0'));
    EXPECT_EQ(Fator(TDateTime::Today()), esperado);
    // The current time carries a fraction of a day, which must not change the factor.
    EXPECT_EQ(Fator(TDateTime::Now()), esperado);
}

TEST(FatorVencimento, AntesDaDataBaseERecusado)
{
    // One day before the base is the first refused date, since the base date itself is accepted
    // with factor 0.
    EXPECT_EQ(Mensagem([] { FatorVencimento(Data(1997, 10, 6)); }),
              "A data de vencimento 06/10/1997 é anterior à data-base do fator de vencimento (07/10/1997)");
    TTitulo t = TituloBase("237");
    t.DataVencimento = Data(1990, 1, 1);
    // The refusal must also reach a caller who only asks for the bar code.
    EXPECT_THROW(t.CodigoBarra(), ECobranca);
}

// ---------------------------------------------------------------------------------------------
// Amount

TEST(ValorCodigoBarra, CentavosEmDezPosicoes)
{
    EXPECT_EQ(Valor(Currency::FromCents(123456)), "0000123456");
    EXPECT_EQ(Valor(Currency()), "0000000000");
    // The largest amount that ten digits can hold.
    EXPECT_EQ(Valor(Currency::FromCents(9'999'999'999LL)), "9999999999");
    // Raw amounts count ten-thousandths, so one cent is 100 and half a cent is 50.
    EXPECT_EQ(Valor(Currency::FromRaw(50)), "0000000001"); // half a cent rounds up
    EXPECT_EQ(Valor(Currency::FromRaw(49)), "0000000000");
}

TEST(ValorCodigoBarra, ValorQueNaoCabeERecusado)
{
    // One text serves both calls below, because the limit is judged after rounding to cents and
    // the message shows the rounded amount. Checking before rounding would let the second value
    // through with eleven digits.
    const QString limite = "O valor do documento (R$ 100.000.000,00) excede o limite do código de barras "
                           "(R$ 99.999.999,99)";
    EXPECT_EQ(Mensagem([] { Valor(Currency::FromCents(10'000'000'000LL)); }), limite);
    // 99.999.999,995 rounds to 100.000.000,00.
    EXPECT_EQ(Mensagem([] { Valor(Currency::FromRaw(999'999'999'950LL)); }), limite);
    // A minus sign has no place among the digits, so negative amounts are refused with a message
    // of their own.
    EXPECT_EQ(Mensagem([] { Valor(Currency::FromCents(-100)); }),
              "O valor do documento (R$ -1,00) não pode ser negativo no código de barras");
}

// ---------------------------------------------------------------------------------------------
// Check-digit routines

TEST(Modulos, Modulo10)
{
    // 2379 12340 from the right, weights 2,1,...: 0 4 6 2 2 9 (7*2=14 -> 1+4) 3 4 = 35; 10 - 5 = 5.
    EXPECT_EQ(Modulo10("237912340"), "5");
    EXPECT_EQ(Modulo10("9"), "1"); // 18 -> 1 + 8 = 9
    EXPECT_EQ(Modulo10("0"), "0"); // 10 - 0 = 10 -> 0
    // A character that is not a digit is refused rather than skipped or counted as zero.
    EXPECT_EQ(Mensagem([] { Modulo10("12A"); }), "'A' is not a valid integer value");
}

TEST(Modulos, Modulo11)
{
    // 123: 3*2 + 2*3 + 1*4 = 16, remainder 5.
    EXPECT_EQ(Modulo11("00000000123", 9, false), "6");
    // With the last argument true the bare remainder comes back, 5 here, instead of 11 - 5 = 6.
    EXPECT_EQ(Modulo11("00000000123", 9, true), "5");
    // Ten ones: weights 2..9,2,3 = 49 (remainder 5); with base 7: 2..7,2..5 = 41 (remainder 8).
    EXPECT_EQ(Modulo11("1111111111", 9, false), "6");
    // The second argument is the highest weight before the cycle returns to 2. The remainder 8
    // gives 11 - 8 = 3.
    EXPECT_EQ(Modulo11("1111111111", 7, false), "3");
    EXPECT_EQ(Modulo11("6", 9, false), "0"); // remainder 1: 11 - 1 = 10 -> 0
    EXPECT_EQ(Modulo11("0", 9, false), "0"); // remainder 0: 11 -> 0
    // 6 * 2 = 12 leaves 1, returned as it is; the same input gave 0 above, when the remainder was
    // subtracted from 11.
    EXPECT_EQ(Modulo11("6", 9, true), "1");
    // Punctuation is not stripped, so callers must pass digits only.
    EXPECT_THROW(Modulo11("1-2", 9, false), EConvertError);
}

TEST(Modulos, SafraCitibankRuralRegraP)
{
    // Differs from Modulo11 at remainder 0, which gives 1 here and 0 there. Remainder 1 gives 0 in
    // both.
    EXPECT_EQ(ModuloSafra("14", 9, false), "1"); // 4*2 + 1*3 = 11, remainder 0
    EXPECT_EQ(ModuloSafra("14", 9, true), "0");
    EXPECT_EQ(ModuloSafra("23", 9, false), "0"); // 3*2 + 2*3 = 12, remainder 1
    EXPECT_EQ(ModuloSafra("123", 9, false), "6");
    EXPECT_EQ(ModuloCitibank("6"), "0");
    EXPECT_EQ(ModuloCitibank("123"), "6");
    // Weights 0,1,9,7,3,1,9,7,3,1,9,7,3,... from the left:
    // 0+2+27+28+3+2+27+28+15+6+63+56+27+0+...+0+6 = 290.
    EXPECT_EQ(ModuloRural("123412345678900000002"), "0");
    // The result is the last digit of the sum itself, 1 for 311, and not its complement to 10.
    EXPECT_EQ(ModuloRural("123412345678900000009"), "1"); // 290 - 6 + 27 = 311
    EXPECT_THROW(ModuloRural("1234123456789000000091"), ECobranca); // 22 digits
    // 09 00000000002: 2*2 + 9*7 = 67, remainder 1 -> P.  09 00000000123: 16 + 63 = 79, remainder 2 -> 9.
    EXPECT_EQ(DigitoRegraP("0900000000002"), "P");
    // The weights run from 2 to 7 here. Remainder 1 would give 10, which is written as the letter
    // P, so the result has to be text.
    EXPECT_EQ(DigitoRegraP("0900000000123"), "9");
    EXPECT_EQ(DigitoRegraP("0"), "0");
}

// ---------------------------------------------------------------------------------------------
// Bar code and digitable line

TEST(CodigoBarra, DigitoGeral)
{
    // 237 9 _ 1016 0000123456 1234 09 00000000123 0056789 0: the 43 digits weigh 552, remainder 2,
    // so the check digit is 9 (due 10/03/2025: 10,016 days, past 9999, so 1000 + 16).
    TTitulo t = TituloBase("237");
    EXPECT_EQ(t.CodigoBarra().Codigo, "23799101600001234561234090000000012300567890");
    // Slip numbers 100 and 105 weigh 540 and 550: remainders 1 and 0 both give 1.
    t.NossoNumero = "100";
    // The same title is used again with one field changed, so the code must be rebuilt from the
    // current fields at each call.
    EXPECT_EQ(t.CodigoBarra().Codigo, "23791101600001234561234090000000010000567890");
    t.NossoNumero = "105";
    EXPECT_EQ(t.CodigoBarra().Codigo, "23791101600001234561234090000000010500567890");
}

TEST(CodigoBarra, LinhaDigitavel)
{
    TCobCodBar c;
    c.Codigo = "23799101600001234561234090000000012300567890";
    // Field 1: 2379 12340 + Modulo10 5; field 2: 9000000001 + 9 (sum 11); field 3: 2300567890 + 1 (sum 39).
    const QString linha = c.LinhaDigitavel();
    EXPECT_EQ(linha, "23791.23405 90000.000019 23005.678901 9 10160000123456");
    // 47 digits, three dots and four spaces.
    EXPECT_EQ(linha.size(), 54);
    // The line puts the free field before the check digit, factor and amount. Turning it back into
    // the bar code shows that no digit was lost or moved wrongly.
    EXPECT_EQ(CodigoDaLinha(linha), c.Codigo);
}

TEST(CodigoBarra, PadraoDasBarras)
{
    TCobCodBar c;
    c.Codigo = "23799101600001234561234090000000012300567890";
    const QString padrao = c.CodificarBarras();
    // In the pattern 0 is a narrow element and 1 a wide one. Each pair of digits takes ten
    // elements, the first digit on the bars and the second on the spaces.
    EXPECT_EQ(padrao.size(), 4 + 22 * 10 + 3); // 227
    // Start 0000, then 2 (01001) and 3 (11000) interleaved: 0 1 1 1 0 0 0 0 1 0; stop 100.
    EXPECT_TRUE(padrao.startsWith("00000111000010"));
    EXPECT_TRUE(padrao.endsWith("100"));

    c.Codigo = "123"; // odd: a 0 goes in front, 0 (00110) with 1 (10001), then 2 with 3
    EXPECT_EQ(c.CodificarBarras(), "0000" "0100101001" "0111000010" "100");

    // Invalid content is reported by the text "Erro" and a null image, not by an exception, so
    // callers have to test the result.
    for (const char* ruim : {"1234x", " 123", "12.3"}) {
        c.Codigo = ruim;
        EXPECT_EQ(c.CodificarBarras(), "Erro") << ruim;
        EXPECT_TRUE(c.Imagem().isNull()) << ruim;
    }
}

TEST(CodigoBarra, Imagem)
{
    TCobCodBar c;
    c.Codigo = "23799101600001234561234090000000012300567890";
    const QImage img = c.Imagem();
    // Each digit has two wide (3 px) and three narrow (1 px) elements: 44 * 9 = 396, start 4, stop 3 + 1 + 1.
    EXPECT_EQ(img.height(), 50);
    // The image has no blank margin: the first bar begins at pixel 0 and the last one ends at
    // pixel 404.
    EXPECT_EQ(img.width(), 405);
    // Start: bar, space, bar, space (1 px each); then the narrow bar of 2 and the wide space of 3.
    const int y = 25;
    EXPECT_EQ(qGray(img.pixel(0, y)), 0);
    EXPECT_EQ(qGray(img.pixel(1, y)), 255);
    EXPECT_EQ(qGray(img.pixel(2, y)), 0);
    EXPECT_EQ(qGray(img.pixel(3, y)), 255);
    EXPECT_EQ(qGray(img.pixel(4, y)), 0);
    // Read on the top row, and the next check on the bottom row, to show that the elements fill
    // the whole height.
    for (int x = 5; x <= 7; ++x)
        EXPECT_EQ(qGray(img.pixel(x, 0)), 255);
    EXPECT_EQ(qGray(img.pixel(8, 49)), 0);
    // Stop: wide bar, narrow space, narrow bar.
    EXPECT_EQ(qGray(img.pixel(400, y)), 0);
    EXPECT_EQ(qGray(img.pixel(403, y)), 255);
    EXPECT_EQ(qGray(img.pixel(404, y)), 0);
}

TEST(CodigoBarra, ChaveAsbaceSoParaOBanco021)
{
    TTitulo t = TituloBase("021");
    const QString codigo = t.CodigoBarra().Codigo;
    EXPECT_EQ(t.ChaveASBACE, "0000012300000567890402134");
    // The key has 25 digits, exactly the free field, so it must equal all that follows the first
    // 19 digits.
    EXPECT_EQ(codigo.mid(19), t.ChaveASBACE);
    t.Cedente.ContaBancaria.Banco.SetCodigo("237");
    // Called for its effect on the title: making the code for another bank has to clear the key
    // left by the previous one.
    t.CodigoBarra();
    EXPECT_EQ(t.ChaveASBACE, "");
}

// ---------------------------------------------------------------------------------------------
// Generated titles of every bank

namespace {

struct Gerador {
    // The fixed seed repeats the same titles on each run with the same standard library, so a
    // failure can be reproduced. One more draw anywhere shifts all the titles after it.
    std::mt19937 rng{20250222};

    // Both ends are included, and the first must not exceed the second.
    int Inteiro(int de, int ate) { return std::uniform_int_distribution<int>(de, ate)(rng); }
    // Gives between min and max digits. Leading zeros are possible, and a min of 0 may give an
    // empty text.
    QString Digitos(int min, int max)
    {
        QString s;
        const int n = Inteiro(min, max);
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + Inteiro(0, 9));
        return s;
    }
};

// The largest slip number each bank's rules take without a cut.
int MaximoNossoNumero(const QString& banco)
{
    static const QHash<QString, int> maximo = {
        {"001", 11}, {"004", 7}, {"021", 8}, {"033", 12}, {"094", 10}, {"104", 17}, {"212", 10}, {"224", 10},
        {"237", 8}, {"246", 10}, {"275", 13}, {"329", 11}, {"341", 8}, {"347", 6}, {"356", 13}, {"399", 10},
        {"409", 10}, {"422", 8}, {"453", 7}, {"457", 11}, {"479", 8}, {"604", 10}, {"643", 10}, {"653", 8},
        {"707", 10}, {"745", 11}, {"748", 8}, {"756", 7}};
    // A bank absent from the table gives 0, and Digitos(1, 0) would break the range rule of the
    // distribution. A new bank class needs an entry here first.
    return maximo.value(banco);
}

} // namespace

TEST(CodigoBarra, TitulosGeradosDeTodosOsBancos)
{
    Gerador g;
    int titulos = 0;
    const QStringList correspondentes237 = {"", "320", "229", "707", "422", "999"};
    for (const QString& classe : ClassesRegraBanco()) {
        // The registry is shared by the whole test program; classes named like this are registered
        // by other tests and cannot produce a valid code.
        if (classe.startsWith("TBANCO99"))
            continue;
        // Drops the six letters "TBANCO" and keeps the three digits.
        const QString banco = classe.mid(6);
        for (int i = 0; i < 150; ++i, ++titulos) {
            TTitulo t = TituloBase(banco);
            TCedente& c = t.Cedente;
            TContaBancaria& conta = c.ContaBancaria;
            t.NossoNumero = g.Digitos(1, MaximoNossoNumero(banco));
            t.Carteira = g.Digitos(1, 1);
            t.Parcela = g.Digitos(0, 3);
            t.DataJuliana = g.Digitos(4, 4);
            conta.CodigoAgencia = g.Digitos(1, 3);
            conta.DigitoAgencia = g.Digitos(1, 1);
            conta.PostoAgencia = g.Digitos(1, 2);
            conta.NumeroConta = g.Digitos(1, 5);
            conta.DigitoConta = g.Digitos(1, 1);
            conta.CodigoAgenciaCorrespondente = g.Digitos(1, 2);
            conta.TipoContrato = g.Digitos(1, 2);
            conta.NumeroContrato = g.Digitos(1, 7);
            conta.DigitoContrato = g.Digitos(1, 1);
            c.CodigoCedente = g.Digitos(1, 5);
            c.DigitoCodigoCedente = g.Digitos(1, 1);
            c.CodigoConvenio = g.Digitos(6, 7);
            c.CodigoEmpresaBanco = g.Digitos(1, 8);
            c.Cedente7posicoes = g.Inteiro(0, 1) == 1;
            t.CobrancaRegistrada = g.Inteiro(0, 1);
            if (banco == "237")
                conta.BancoCorrespondente = correspondentes237.at(g.Inteiro(0, int(correspondentes237.size()) - 1));
            if (banco == "399") {
                // This bank is also run with a second correspondent and an account digit of zero
                // to two places. Without registration the slip number may have 4 to 16 digits,
                // which replaces the number drawn above.
                conta.BancoCorrespondente = g.Inteiro(0, 1) ? "637" : "";
                conta.DigitoConta = g.Digitos(0, 2);
                if (t.CobrancaRegistrada == 0)
                    t.NossoNumero = g.Digitos(4, 16);
            }
            const bool semVencimento = g.Inteiro(0, 9) == 0;
            // Offsets of 1 to 22,001 days from the base cross both restarts, at 10,000 and 19,000.
            // Starting a day after the base keeps factor 0 for titles without a due date.
            const QDate vencimento = QDate(1997, 10, 8).addDays(g.Inteiro(0, 22000));
            t.DataVencimento = semVencimento ? TDateTime() : TDateTime::FromDate(vencimento);
            // The range goes up to ten nines, which a 32-bit integer cannot hold.
            const std::int64_t centavos = std::uniform_int_distribution<std::int64_t>(0, 9'999'999'999LL)(g.rng);
            t.ValorDocumento = Currency::FromCents(centavos);

            const QString codigo = t.CodigoBarra().Codigo;
            // Fatal on purpose: the checks below cut the code at fixed positions and mean nothing
            // with another length.
            ASSERT_EQ(codigo.size(), 44) << banco.toStdString();
            ASSERT_TRUE(QRegularExpression("^[0-9]{44}$").match(codigo).hasMatch()) << codigo.toStdString();
            EXPECT_EQ(codigo.left(4), banco + "9");
            EXPECT_EQ(codigo.mid(4, 1).toInt(), DvGeral(codigo)) << codigo.toStdString();
            const QString fator = semVencimento ? QStringLiteral("0000")
                                                : QStringLiteral("%1").arg(FatorPublicado(vencimento), 4, 10,
                                                                           QLatin1Char('0'));
            EXPECT_EQ(codigo.mid(5, 4), fator) << codigo.toStdString();
            EXPECT_EQ(codigo.mid(9, 10).toLongLong(), centavos);

            TCobCodBar barras;
            barras.Codigo = codigo;
            const QString linha = barras.LinhaDigitavel();
            ASSERT_EQ(linha.size(), 54);
            EXPECT_EQ(CodigoDaLinha(linha), codigo) << linha.toStdString();
            // Leaves 47 digits: fields of 10, 11 and 11 that end in their check digits at indexes
            // 9, 20 and 31, then the general digit, factor and amount.
            const QString d = QString(linha).remove('.').remove(' ');
            EXPECT_EQ(d.mid(9, 1).toInt(), DvModulo10(d.left(9)));
            EXPECT_EQ(d.mid(20, 1).toInt(), DvModulo10(d.mid(10, 10)));
            EXPECT_EQ(d.mid(31, 1).toInt(), DvModulo10(d.mid(21, 10)));
            EXPECT_EQ(barras.CodificarBarras().size(), 227);
        }
    }
    // Guards against a loop that passes because the registry was empty or short: 28 banks with 150
    // titles make 4,200.
    EXPECT_EQ(titulos, 28 * 150);
}
