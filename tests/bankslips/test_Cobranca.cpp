// Slip data model: text helpers, platform types, bank code, copies, the title list and the registry.
#include "TituloTeste.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Cobranca;
using testes::Mensagem;
using testes::TituloBase;

// ---------------------------------------------------------------------------------------------
// FormatarCampo

struct CasoFormatarCampo {
    const char* texto;
    int tamanho;
    // True puts the fill on the right. It also decides which end survives when the text is too
    // long.
    bool direita;
    // A UTF-16 unit, turned into a QChar at the call.
    char16_t caractere;
    const char* esperado;
};

// Carries no state; it only ties the table of cases to the test body, so each row runs and fails
// as a test of its own.
class FormatarCampoTeste : public ::testing::TestWithParam<CasoFormatarCampo> {};

TEST_P(FormatarCampoTeste, CortaOuCompleta)
{
    const auto& c = GetParam();
    // The literals are UTF-8 with accents, so both sides are decoded explicitly before the
    // comparison.
    EXPECT_EQ(FormatarCampo(QString::fromUtf8(c.texto), c.tamanho, c.direita, QChar(c.caractere)),
              QString::fromUtf8(c.esperado));
}

// Accented letters lose their accent and all is upper-cased: "ação" becomes "ACAO" and gets two
// zeros to reach 6. Signs that are not kept turn into a blank instead of vanishing, so the later
// characters hold their positions.
INSTANTIATE_TEST_SUITE_P(
    Casos, FormatarCampoTeste,
    ::testing::Values(
        CasoFormatarCampo{"ação", 6, false, u'0', "00ACAO"},
        CasoFormatarCampo{"12345", 3, false, u'0', "345"},   // left fill keeps the last characters
        CasoFormatarCampo{"12345", 3, true, u'0', "123"},    // right fill keeps the first ones
        CasoFormatarCampo{"7", 3, true, u'0', "700"},
        CasoFormatarCampo{"7", 3, false, u'-', "  7"},       // a sign as fill becomes a blank
        CasoFormatarCampo{"  ab\t", 4, true, u'x', "ABXX"},  // trimmed; the fill is upper-cased too
        CasoFormatarCampo{"Ñandú?", 7, true, u' ', "NANDU  "}, // "?" is not a kept sign
        CasoFormatarCampo{"ÀÉÎÕÜÇ", 6, false, u'0', "AEIOUC"},
        CasoFormatarCampo{"Å×Ø", 3, false, u'0', "   "},
        CasoFormatarCampo{"a-b/c.", 7, true, u'0', "A-B/C.0"},
        CasoFormatarCampo{"1\t2", 3, false, u'0', "1 2"},   // a control character inside is blanked
        CasoFormatarCampo{"", 3, false, u'0', "000"},
        CasoFormatarCampo{"123", 3, false, u'0', "123"}));

// ---------------------------------------------------------------------------------------------
// FormatarComMascara, RemoverZerosEsquerda

TEST(FormatarComMascara, MascarasDosBoletosEDoRelatorio)
{
    // A mask has three parts split by semicolons: the picture, whether the text already carries
    // the literals (1) or not (0), and the character shown for a missing place. A backslash,
    // doubled in C++, makes the next character a literal.
    const struct {
        const char* mascara;
        const char* texto;
        const char* esperado;
    } casos[] = {
        {"!000\\.000\\.000\\-00;0; ", "12345678901", "123.456.789-01"},
        {"!00\\.000\\.000\\/0000\\-00;0; ", "12345678000195", "12.345.678/0001-95"},
        {"00000-000;0; ", "12345678", "12345-678"},
        {"00000-000;0; ", "123", "123  -   "},               // without "!" the missing places trail
        {"!###\\.###\\.###\\.###\\-##;0; ", "12345678901", "   .123.456.789-01"}, // with "!" they lead
        {"#####\\-##;0; ", "12345678", "12345-67"},           // extra characters beyond the places
        {"00/00;1;_", "12/34", "12/34"},                      // the text carries the literals
        {"00/00;1;_", "1", "1_/__"},
        {">LL;0; ", "ab", "AB"},
    };
    // The third row puts eight digits into eight places. With "123" and no "!" the digits start at
    // the left, and the five empty places become blanks around the hyphen.
    for (const auto& c : casos)
        EXPECT_EQ(FormatarComMascara(c.mascara, c.texto), QString::fromUtf8(c.esperado)) << c.mascara;
}

TEST(RemoverZerosEsquerda, DoPrimeiroSignificativoAoFim)
{
    // A text of zeros ends up empty, not as a single "0", so callers who need a digit must supply
    // it.
    EXPECT_EQ(RemoverZerosEsquerda("000"), "");
    EXPECT_EQ(RemoverZerosEsquerda("00120"), "120");
    // A leading minus sign stops the cut, and the zeros after it stay.
    EXPECT_EQ(RemoverZerosEsquerda("-0012"), "-0012");
    // The letter goes away together with the zeros around it; the result starts at the 1.
    EXPECT_EQ(RemoverZerosEsquerda("0A012"), "12");
    EXPECT_EQ(RemoverZerosEsquerda(""), "");
}

TEST(CampoNumerico, RecusaLetrasECortesQueMudamOValor)
{
    // The field name plays no part in the result and serves the error messages, so the user sees
    // which property was wrong.
    EXPECT_EQ(CampoNumerico("123", 5, "NossoNumero"), "00123");
    EXPECT_EQ(CampoNumerico("000123", 4, "NossoNumero"), "0123"); // only leading zeros are cut
    // The last argument puts the fill on the right, so "1" turns into "100".
    EXPECT_EQ(CampoNumerico("1", 3, "Parcela", true), "100");
    EXPECT_EQ(Mensagem([] { CampoNumerico("12A", 5, "Carteira"); }),
              "O campo Carteira deve conter somente dígitos: \"12A\"");
    // Cutting to four places would drop the 1 and the 2 and give another number, so the call
    // throws instead.
    EXPECT_EQ(Mensagem([] { CampoNumerico("123456", 4, "CodigoAgencia"); }),
              "O campo CodigoAgencia excede o tamanho de 4 posições: \"123456\"");
    // With the fill on the right, even a surplus zero at the end is not cut.
    EXPECT_EQ(Mensagem([] { CampoNumerico("1000", 3, "Parcela", true); }),
              "O campo Parcela excede o tamanho de 3 posições: \"1000\"");
}

// ---------------------------------------------------------------------------------------------
// Platform types

TEST(Currency, CentavosArredondamMeioCentavoParaLongeDoZero)
{
    // The raw value counts ten-thousandths: 123456 cents * 100 = 12345600.
    EXPECT_EQ(Currency::FromCents(123456).Raw(), 12345600);
    EXPECT_EQ(Currency::FromRaw(12345650).Cents(), 123457); // 1.234,5650
    EXPECT_EQ(Currency::FromRaw(12345649).Cents(), 123456);
    // The negative half goes away from zero as well, to -123457 and not to -123456.
    EXPECT_EQ(Currency::FromRaw(-12345650).Cents(), -123457);
    // 1234.56 has no exact binary form, so the conversion has to land on the nearest
    // ten-thousandth.
    EXPECT_EQ(Currency::FromDouble(1234.56).Raw(), 12345600);
    EXPECT_EQ((Currency::FromCents(150) - Currency::FromCents(200)).Cents(), -50);
}

// The one "#,##0.00" text of an amount (report, slip, messages), and the ends of the range: exact
// cents, and arithmetic beyond 64 bits refused with the amount it would have given.
TEST(Currency, TextoEExtremos)
{
    constexpr std::int64_t maximo = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t minimo = std::numeric_limits<std::int64_t>::min();
    struct Caso {
        std::int64_t bruto;
        const char* texto;
        std::int64_t centavos;
    };
    // Raw -49 rounds to zero and must show no minus sign, while -50 becomes -0,01. At the ends of
    // the range there is no room to add half a cent before dividing, so the rounding must work
    // without leaving 64 bits.
    for (const Caso& c : {Caso{0, "0,00", 0}, Caso{50, "0,01", 1}, Caso{-49, "0,00", 0}, Caso{-50, "-0,01", -1},
                          Caso{12345600, "1.234,56", 123456}, Caso{-5000, "-0,50", -50},
                          Caso{9999999999990000LL, "999.999.999.999,00", 99999999999900LL},
                          Caso{maximo, "922.337.203.685.477,58", 92233720368547758LL},
                          Caso{maximo - 7, "922.337.203.685.477,58", 92233720368547758LL},
                          Caso{minimo, "-922.337.203.685.477,58", -92233720368547758LL}}) {
        EXPECT_EQ(Currency::FromRaw(c.bruto).Formatado(), c.texto) << c.bruto;
        EXPECT_EQ(Currency::FromRaw(c.bruto).Cents(), c.centavos) << c.bruto;
    }
    const Currency um = Currency::FromRaw(1);
    // The lowest 64-bit value has no positive counterpart: its opposite is one above the maximum.
    // The message still shows the exact amount with four decimals.
    EXPECT_EQ(Mensagem([&] { -Currency::FromRaw(minimo); }),
              "Valor fora do intervalo de Currency: 922.337.203.685.477,5808");
    EXPECT_EQ(Mensagem([&] { Currency::FromRaw(maximo) + um; }),
              "Valor fora do intervalo de Currency: 922.337.203.685.477,5808");
    // One below the minimum: ...5808 becomes ...5809, again written in full.
    EXPECT_EQ(Mensagem([&] { Currency::FromRaw(minimo) - um; }),
              "Valor fora do intervalo de Currency: -922.337.203.685.477,5809");
    // The compound operator is checked too; twice the maximum is 18446744073709551614
    // ten-thousandths.
    EXPECT_EQ(Mensagem([&] { Currency c = Currency::FromRaw(maximo); c += Currency::FromRaw(maximo); }),
              "Valor fora do intervalo de Currency: 1.844.674.407.370.955,1614");
    // The cents fit 64 bits by themselves, but multiplying them by 100 does not.
    EXPECT_EQ(Mensagem([] { Currency::FromCents(maximo / 10); }),
              "Valor fora do intervalo de Currency: 9.223.372.036.854.775,8000");
    // The highest value can be negated, and the result lies one above the minimum.
    EXPECT_EQ((-Currency::FromRaw(maximo)).Raw(), minimo + 1);
}

TEST(TDateTime, ContaDiasDesde30DeDezembroDe1899)
{
    // Day 0. A default TDateTime is zero too, and the titles use that for "no date".
    EXPECT_EQ(TDateTime::EncodeDate(1899, 12, 30).Value(), 0);
    // The base date of the due-date factor, seen as a day number.
    EXPECT_EQ(TDateTime::EncodeDate(1997, 10, 7).Value(), 35710);
    // The whole part is the day and the fraction is the time: 0.75 of 24 hours is 18:00.
    EXPECT_EQ(TDateTime(35710.75).Dia(), 35710);
    EXPECT_EQ(TDateTime(35710.75).Date(), QDate(1997, 10, 7));
    EXPECT_EQ(TDateTime(35710.75).Time(), QTime(18, 0));
    EXPECT_TRUE(TDateTime().IsZero());
    // 30 February is refused and not carried over into March.
    EXPECT_THROW(TDateTime::EncodeDate(2025, 2, 30), EConvertError);
}

// ---------------------------------------------------------------------------------------------
// Bank code

TEST(TBanco, CodigoGuardadoComTresPosicoes)
{
    TBanco b;
    b.SetCodigo("1");
    EXPECT_EQ(b.Codigo(), "001");
    // Surplus leading zeros are cut, just as missing ones are added.
    b.SetCodigo("0001");
    EXPECT_EQ(b.Codigo(), "001");
    // Passing the stored code back to the setter must leave it unchanged.
    b.SetCodigo(b.Codigo());
    EXPECT_EQ(b.Codigo(), "001");
    b.SetCodigo("0");
    // A code made only of zeros is stored as empty, which means no bank.
    EXPECT_EQ(b.Codigo(), "");
    b.SetCodigo("000");
    EXPECT_EQ(b.Codigo(), "");
    // The message fills the empty code up to three places, hence 000.
    EXPECT_EQ(Mensagem([&] { b.Nome(); }), "O banco 000 não está disponível");
    // Without a bank there is no digit either, and this comes back as an empty text while Nome
    // throws.
    EXPECT_EQ(b.Digito(), "");
}

TEST(TBanco, DigitoModulo11)
{
    // 001: 1*2 = 2, 11 - 2 = 9.  237: 7*2 + 3*3 + 2*4 = 31, 31 mod 11 = 9, 11 - 9 = 2.
    // 104: 4*2 + 0*3 + 1*4 = 12, 12 mod 11 = 1, 11 - 1 = 10 -> 0.
    const struct {
        const char* codigo;
        const char* digito;
    } casos[] = {{"001", "9"}, {"237", "2"}, {"104", "0"}};
    for (const auto& c : casos) {
        TBanco b;
        b.SetCodigo(c.codigo);
        EXPECT_EQ(b.Digito(), c.digito) << c.codigo;
    }
    TBanco letras;
    // Letters are accepted and upper-cased when stored; the refusal comes only when the digit is
    // calculated.
    letras.SetCodigo("ab1");
    EXPECT_EQ(Mensagem([&] { letras.Digito(); }), "O campo Codigo deve conter somente dígitos: \"AB1\"");
}

TEST(TBanco, NomePeloRegistro)
{
    TBanco b;
    b.SetCodigo("341");
    // The name comes from the rule class found through the code, so a code without a class, like
    // 999 below, has no name to give.
    EXPECT_EQ(b.Nome(), "Banco Itaú S.A.");
    b.SetCodigo("999");
    EXPECT_EQ(Mensagem([&] { b.Nome(); }), "O banco 999 não está disponível");
}

// ---------------------------------------------------------------------------------------------
// Registry and dispatch

TEST(Registro, AsVinteEOitoClasses)
{
    // Kept in ascending order, because the comparison below covers the order of the registry as
    // well as its contents.
    QStringList esperadas;
    for (const char* c : {"001", "004", "021", "033", "094", "104", "212", "224", "237", "246", "275", "329", "341",
                          "347", "356", "399", "409", "422", "453", "457", "479", "604", "643", "653", "707", "745",
                          "748", "756"})
        esperadas << (QStringLiteral("TBANCO") + c);
    QStringList registradas = ClassesRegraBanco();
    // Registrations last for the whole run, so whether these names are present depends on which
    // tests ran before.
    registradas.removeIf([](const QString& n) { return n.startsWith("TBANCO99"); }); // classes of these tests
    EXPECT_EQ(registradas, esperadas);
    EXPECT_NE(CriarRegraBanco("tbanco001"), nullptr); // names match without regard to case
    // 229 has no class of its own, and asking for it returns null instead of throwing.
    EXPECT_EQ(CriarRegraBanco("TBanco229"), nullptr);
}

TEST(Registro, Banco229NomeiaOBradescoNasMensagensDoTitulo)
{
    TTitulo t = TituloBase("229");
    // The title reports 237 although its bank is 229, and it does so for both operations.
    EXPECT_EQ(Mensagem([&] { t.DigitoNossoNumero(); }), "Os boletos para o banco 237 não estão disponíveis");
    EXPECT_EQ(Mensagem([&] { t.CodigoBarra(); }), "Os boletos para o banco 237 não estão disponíveis");
    TTitulo semBanco = TituloBase("999");
    // Any other unknown code would be wrong under that name, so 999 is reported as itself.
    EXPECT_EQ(Mensagem([&] { semBanco.CodigoBarra(); }), "Os boletos para o banco 999 não estão disponíveis");
}

namespace {

// A rule class that offers nothing, and one whose free field is too short.
class TBanco990 : public TRegraBanco {};
// Overrides one method only, so it gets past the "not available" message and reaches the check on
// the length.
class TBanco991 : public TRegraBanco {
public:
    QString GetCampoLivreCodigoBarra(const TTitulo&) const override { return "123"; }
};

} // namespace

TEST(Registro, OperacaoQueAClasseNaoOferece)
{
    // The registry receives a name and a factory. The title finds the class by the three digits
    // after "TBanco", so the name must match the code set below.
    RegistrarRegraBanco("TBanco990", [] { return std::make_unique<TBanco990>(); });
    RegistrarRegraBanco("TBanco991", [] { return std::make_unique<TBanco991>(); });
    TTitulo t = TituloBase("990");
    // A rule class that overrides nothing is found, yet each operation reports itself as missing.
    // This differs from the message for a bank without a class.
    EXPECT_EQ(Mensagem([&] { t.Cedente.ContaBancaria.Banco.Nome(); }), "O nome do banco 990 não está disponível");
    EXPECT_EQ(Mensagem([&] { t.DigitoNossoNumero(); }),
              "O cálculo do dígito do nosso número para o banco 990 não está disponível");
    EXPECT_EQ(Mensagem([&] { t.CodigoBarra(); }),
              "A geração de código de barras para títulos do banco 990 não está disponível");
    TTitulo curto = TituloBase("991");
    // The rule's answer is checked before use: 19 digits come before the free field, so fewer than
    // 25 would break the 44 of the bar code.
    EXPECT_EQ(Mensagem([&] { curto.CodigoBarra(); }),
              "O campo livre do código de barras do banco 991 não tem 25 dígitos: \"123\"");
}

// ---------------------------------------------------------------------------------------------
// Defaults, copies and the list

TEST(TTitulo, ValoresAoCriar)
{
    // These values are a contract: a caller who sets only some properties gets the rest from here.
    const TTitulo t;
    EXPECT_EQ(t.LocalPagamento, "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO");
    EXPECT_EQ(t.TipoOcorrencia, toRemessaRegistrar);
    EXPECT_EQ(t.AceiteDocumento, adNao);
    EXPECT_EQ(t.ImprimeComprovanteEntrega, aNao);
    EXPECT_EQ(t.ImprimeFichaRegistro, tNao);
    EXPECT_EQ(t.EspecieDocumento, edRecibo);
    EXPECT_EQ(t.EmissaoBoleto, ebClienteEmite);
    EXPECT_EQ(t.TipoIdentificadorBoleto, 4);
    EXPECT_EQ(t.CobrancaRegistrada, 1);
    EXPECT_EQ(t.GeraObsevacaoPadraoVariaveis, 0);
    // Zero means no due date and leads to factor 0000 in the bar code.
    EXPECT_TRUE(t.DataVencimento.IsZero());
    EXPECT_EQ(t.ValorDocumento, Currency());
    EXPECT_EQ(t.Sacado.TipoInscricao, tiPessoaFisica);
    EXPECT_EQ(t.Cedente.ContaBancaria.ImprimirDigitoBoleto, 0);

    const TCobranca cobranca;
    EXPECT_EQ(cobranca.LayoutArquivo, laCNAB400);
    EXPECT_EQ(cobranca.TipoMovimento, tmRetorno);
    EXPECT_EQ(cobranca.NumeroArquivo, 0);
    EXPECT_EQ(cobranca.Titulos.Count(), 0);

    // The file layouts rely on the ordinals.
    EXPECT_EQ(edWarrant, 30);
    EXPECT_EQ(toRetornoRegistroConfirmado, 14);
    EXPECT_EQ(toRetornoOutrasOcorrencias, 70);
    EXPECT_EQ(tmOutro, 4);
}

TEST(TEndereco, EstadoCortadoECEPPelosDigitos)
{
    TEndereco e;
    // The property is not a plain string: assigning to it applies the cut, so the text read back
    // can be shorter than the one given.
    e.Estado = QString("SPX");
    EXPECT_EQ(QString(e.Estado), "SP");
    struct Caso {
        const char* dado;
        const char* guardado;
    };
    // Only digits are kept, then at most the first eight. "01.310-100" loses its dot and hyphen,
    // "123456789" loses the 9, and "CEP" leaves nothing.
    for (const Caso& c : {Caso{"01310-100", "01310100"}, Caso{"01.310-100", "01310100"}, Caso{"123456789", "12345678"},
                          Caso{" 29000 000 ", "29000000"}, Caso{"CEP", ""}, Caso{"", ""}}) {
        e.CEP = QString(c.dado);
        EXPECT_EQ(QString(e.CEP), c.guardado) << c.dado;
    }
}

namespace {

// A title with every property away from its default, the parts' properties included.
TTitulo TituloCompleto()
{
    // A new property must be set here and compared in ExpectIguais. Left at its default it would
    // look the same in a copy that forgot it.
    TTitulo t = TituloBase("237");
    TContaBancaria& conta = t.Cedente.ContaBancaria;
    conta.BancoCorrespondente = "422";
    conta.CodigoAgenciaCorrespondente = "45";
    conta.DigitoAgenciaCorrespondente = "6";
    conta.NumeroContaCorrespondente = "778899";
    conta.DigitoContaCorrespondente = "1";
    conta.CIP = "130";
    conta.NomeCliente = "Cliente";
    conta.BoletoResponsabilidade = "S";
    conta.ImprimirDigitoBoleto = 1;
    conta.NossoNumeroRegraPadrao = 1;
    t.Cedente.IdentificacaoEmpresa = "EMPRESA";
    t.Cedente.LinhaDigitavelRecibPagador = "1";
    t.Cedente.Cedente7posicoes = true;
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = "12345678000195";
    t.Cedente.EnderecoCedente = "Rua A, 1";
    t.Cedente.RazaoSocial = "Razão";
    t.Cedente.Endereco.Rua = "Rua A";
    t.Cedente.Endereco.Estado = QString("ES");
    t.Cedente.Endereco.CEP = QString("29000000");
    t.Sacado.Nome = "Pagador";
    t.Sacado.TipoInscricao = tiOutro;
    t.Sacado.Endereco.Cidade = "Vitória";
    // The payer has a bank account of its own, so this shows whether the copy goes down into
    // nested parts.
    t.Sacado.ContaBancaria.Banco.SetCodigo("001");
    t.SacadoAvalista.Nome = "Avalista";
    t.TipoOcorrencia = toRetornoLiquidado;
    t.OcorrenciaOriginal = "06";
    t.MotivoRejeicaoComando = "00";
    t.LocalPagamento = "Local";
    t.SeuNumero = "S1";
    t.NumeroDocumento = "D1";
    t.AceiteDocumento = adSim;
    t.ImprimeComprovanteEntrega = aSim;
    t.ImprimeFichaRegistro = tSim;
    // Every date differs from the others by at least a day, so a copy that mixes up two date
    // fields is caught as well.
    t.DataOcorrencia = TDateTime(45000);
    t.DataCredito = TDateTime(45001);
    t.DataAbatimento = TDateTime(45002);
    t.DataDesconto = TDateTime(45003);
    t.DataMoraJuros = TDateTime(45004);
    t.DataProtesto = TDateTime(45005);
    t.DataBaixa = TDateTime(45006);
    // The amounts from here on differ by one cent each, for the same reason.
    t.ValorDespesaCobranca = Currency::FromCents(1);
    t.ValorAbatimento = Currency::FromCents(2);
    t.ValorDesconto = Currency::FromCents(3);
    t.ValorMoraJuros = Currency::FromCents(4);
    t.ValorIOF = Currency::FromCents(5);
    t.ValorOutrasDespesas = Currency::FromCents(6);
    t.ValorOutrosCreditos = Currency::FromCents(7);
    t.Instrucoes = QStringList{"linha 1", "linha 2"};
    t.EmissaoBoleto = ebBancoReemite;
    t.DescontoAbatimento = Currency::FromCents(8);
    t.ValorCobrado = Currency::FromCents(9);
    t.TipoIdentificadorBoleto = 2;
    t.CobrancaRegistrada = 0;
    t.ChaveASBACE = "chave";
    t.GeraObsevacaoPadraoVariaveis = 1;
    return t;
}

// Uses checks that do not stop at the first difference, so one run shows all the properties that a
// copy missed.
void ExpectIguais(const TTitulo& a, const TTitulo& b)
{
    const TContaBancaria& ca = a.Cedente.ContaBancaria;
    const TContaBancaria& cb = b.Cedente.ContaBancaria;
    EXPECT_EQ(ca.Banco.Codigo(), cb.Banco.Codigo());
    // Walks a list of member pointers and reads the same member from both objects. All the
    // pointers in one list must have the same type, which is why texts, dates, amounts and
    // integers have separate loops.
    for (auto campo : {&TContaBancaria::CodigoAgencia, &TContaBancaria::DigitoAgencia, &TContaBancaria::PostoAgencia,
                       &TContaBancaria::NumeroConta, &TContaBancaria::DigitoConta,
                       &TContaBancaria::BancoCorrespondente, &TContaBancaria::CodigoAgenciaCorrespondente,
                       &TContaBancaria::DigitoAgenciaCorrespondente, &TContaBancaria::NumeroContaCorrespondente,
                       &TContaBancaria::DigitoContaCorrespondente, &TContaBancaria::CIP, &TContaBancaria::NomeCliente,
                       &TContaBancaria::TipoConta, &TContaBancaria::UsoBanco, &TContaBancaria::TipoContrato,
                       &TContaBancaria::NumeroContrato, &TContaBancaria::DigitoContrato,
                       &TContaBancaria::BoletoResponsabilidade})
        EXPECT_EQ(ca.*campo, cb.*campo);
    EXPECT_EQ(ca.ImprimirDigitoBoleto, cb.ImprimirDigitoBoleto);
    EXPECT_EQ(ca.NossoNumeroRegraPadrao, cb.NossoNumeroRegraPadrao);
    for (auto campo : {&TCedente::CodigoConvenio, &TCedente::IdentificacaoEmpresa, &TCedente::CodigoEmpresaBanco,
                       &TCedente::CodigoCedente, &TCedente::DigitoCodigoCedente,
                       &TCedente::LinhaDigitavelRecibPagador})
        EXPECT_EQ(a.Cedente.*campo, b.Cedente.*campo);
    EXPECT_EQ(a.Cedente.Cedente7posicoes, b.Cedente.Cedente7posicoes);
    // The payer and the guarantor have the same type, so one body covers both.
    for (auto pessoa : {&TTitulo::Sacado, &TTitulo::SacadoAvalista}) {
        EXPECT_EQ((a.*pessoa).Nome, (b.*pessoa).Nome);
        EXPECT_EQ((a.*pessoa).TipoInscricao, (b.*pessoa).TipoInscricao);
        EXPECT_EQ((a.*pessoa).Endereco.Cidade, (b.*pessoa).Endereco.Cidade);
        EXPECT_EQ((a.*pessoa).ContaBancaria.Banco.Codigo(), (b.*pessoa).ContaBancaria.Banco.Codigo());
    }
    EXPECT_EQ(a.Cedente.TipoInscricao, b.Cedente.TipoInscricao);
    EXPECT_EQ(a.Cedente.NumeroCPFCGC, b.Cedente.NumeroCPFCGC);
    EXPECT_EQ(a.Cedente.EnderecoCedente, b.Cedente.EnderecoCedente);
    EXPECT_EQ(a.Cedente.RazaoSocial, b.Cedente.RazaoSocial);
    EXPECT_EQ(a.Cedente.Endereco.Rua, b.Cedente.Endereco.Rua);
    EXPECT_EQ(a.Cedente.Endereco.Estado, b.Cedente.Endereco.Estado);
    EXPECT_EQ(a.Cedente.Endereco.CEP, b.Cedente.Endereco.CEP);
    for (auto campo : {&TTitulo::OcorrenciaOriginal, &TTitulo::MotivoRejeicaoComando, &TTitulo::LocalPagamento,
                       &TTitulo::SeuNumero, &TTitulo::NossoNumero, &TTitulo::NumeroDocumento, &TTitulo::Carteira,
                       &TTitulo::Parcela, &TTitulo::DataJuliana, &TTitulo::ChaveASBACE})
        EXPECT_EQ(a.*campo, b.*campo);
    // Dates are compared with their time of day, not only by day.
    for (auto campo : {&TTitulo::DataProcessamento, &TTitulo::DataDocumento, &TTitulo::DataVencimento,
                       &TTitulo::DataOcorrencia, &TTitulo::DataCredito, &TTitulo::DataAbatimento,
                       &TTitulo::DataDesconto, &TTitulo::DataMoraJuros, &TTitulo::DataProtesto, &TTitulo::DataBaixa})
        EXPECT_EQ(a.*campo, b.*campo);
    for (auto campo : {&TTitulo::ValorDocumento, &TTitulo::ValorDespesaCobranca, &TTitulo::ValorAbatimento,
                       &TTitulo::ValorDesconto, &TTitulo::ValorMoraJuros, &TTitulo::ValorIOF,
                       &TTitulo::ValorOutrasDespesas, &TTitulo::ValorOutrosCreditos, &TTitulo::DescontoAbatimento,
                       &TTitulo::ValorCobrado})
        EXPECT_EQ(a.*campo, b.*campo);
    for (auto campo : {&TTitulo::TipoIdentificadorBoleto, &TTitulo::CobrancaRegistrada,
                       &TTitulo::GeraObsevacaoPadraoVariaveis})
        EXPECT_EQ(a.*campo, b.*campo);
    EXPECT_EQ(a.TipoOcorrencia, b.TipoOcorrencia);
    EXPECT_EQ(a.AceiteDocumento, b.AceiteDocumento);
    EXPECT_EQ(a.ImprimeComprovanteEntrega, b.ImprimeComprovanteEntrega);
    EXPECT_EQ(a.ImprimeFichaRegistro, b.ImprimeFichaRegistro);
    EXPECT_EQ(a.EspecieDocumento, b.EspecieDocumento);
    EXPECT_EQ(a.EmissaoBoleto, b.EmissaoBoleto);
    EXPECT_EQ(a.Instrucoes, b.Instrucoes);
}

} // namespace

TEST(Copia, AssignEAddCopiamTodasAsPropriedades)
{
    const TTitulo original = TituloCompleto();
    TTitulo copia;
    // Copies into a title that still has its defaults, so any property left out shows up as a
    // difference.
    copia.Assign(original);
    ExpectIguais(original, copia);

    TTituloList lista;
    // Add returns the position of the new item, 0 in an empty list.
    EXPECT_EQ(lista.Add(original), 0);
    ExpectIguais(original, lista[0]);
    // The list holds its own copy, so later changes to the original do not reach it.
    EXPECT_NE(&lista[0], &original);

    // A title put into a collection keeps its bar code (the correspondent decides the free field).
    TTitulo a = TituloCompleto();
    a.CobrancaRegistrada = 1;
    lista.Add(a);
    // Both codes are worked out from each title's own fields, so this checks the copy by its
    // effect and not field by field.
    EXPECT_EQ(lista[1].CodigoBarra().Codigo, a.CodigoBarra().Codigo);

    TCedente cedente;
    // The beneficiary can also be copied by itself, without a title around it.
    cedente.Assign(original.Cedente);
    EXPECT_EQ(cedente.CodigoEmpresaBanco, "11223344");
    EXPECT_EQ(cedente.IdentificacaoEmpresa, "EMPRESA");
}

TEST(TTituloList, PosseEPosicoes)
{
    // Adds nothing but a distinct class, which the searches by type below have to tell apart from
    // TTitulo.
    struct TTituloFilho : TTitulo {};
    TTituloList lista;
    lista.Add(TituloBase("237"));
    auto filho = std::make_unique<TTituloFilho>();
    // Ownership moves into the list on the next line; this plain pointer stays behind to identify
    // the object.
    const TTitulo* ptr = filho.get();
    // Inserting at 0 pushes the title already there to position 1.
    lista.Insert(0, std::move(filho));
    EXPECT_EQ(lista.Count(), 2);
    EXPECT_EQ(lista.IndexOf(ptr), 0);
    // The arguments are whether the class must match exactly and the position where the search
    // starts.
    EXPECT_EQ(lista.FindInstanceOf<TTituloFilho>(true, 0), 0);
    // The only object of this class sits at 0, before the starting position.
    EXPECT_EQ(lista.FindInstanceOf<TTituloFilho>(true, 1), -1);
    EXPECT_EQ(lista.FindInstanceOf<TTitulo>(true, 0), 1);   // exact class
    EXPECT_EQ(lista.FindInstanceOf<TTitulo>(false, 0), 0);  // or derived from it
    // Starting just past the end finds nothing and is not an error.
    EXPECT_EQ(lista.FindInstanceOf<TTitulo>(false, lista.Count()), -1);

    auto novo = std::make_unique<TTitulo>();
    novo->NossoNumero = "999";
    // Replaces the title at this position and takes over the new one; the count stays at 2.
    lista.SetItem(1, std::move(novo));
    EXPECT_EQ(lista[1].NossoNumero, "999");

    TTitulo fora;
    // An object that is not in the list gives -1 and leaves the list alone.
    EXPECT_EQ(lista.Remove(&fora), -1);
    // Returns the position the object had. The title after it moves down to 0.
    EXPECT_EQ(lista.Remove(ptr), 0);
    EXPECT_EQ(lista.Count(), 1);
    // With one title left only position 0 is valid, and the message names the index that was asked
    // for.
    EXPECT_EQ(Mensagem([&] { lista.Items(1); }), "Índice da lista fora dos limites (1)");
    lista.Clear();
    EXPECT_EQ(lista.Count(), 0);
}

TEST(TTitulo, ModuloHsbcSomaNumerosNoFormatoBrasileiro)
{
    const TTitulo t;
    // Reads and writes a decimal comma: 1,5 + 2 + 0,25 = 3,75. A whole number needs no comma.
    EXPECT_EQ(t.ModuloHsbc("1,5", "2", "0,25"), "3,75");
    // A text that is not a number stops the sum and is not counted as zero.
    EXPECT_THROW(t.ModuloHsbc("abc", "1", "2"), EConvertError);
}
