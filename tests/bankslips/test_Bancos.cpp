// The rules of the 28 banks: one row per bank over the fixture title of TituloTeste.h (agency
// 1234-5, account 56789-0, assignor 54321-8, agreement 123456, portfolio 9, slip number 123,
// bank's use " 77 ", due 10/03/2025), then the special paths of each bank.
#include "TituloTeste.h"

#include "Cob275.h"
#include "Cob347.h"
#include "Cob604.h"

#include <gtest/gtest.h>

using namespace Cobranca;
using testes::Mensagem;
using testes::TituloBase;

namespace {

// How a bank answers GerarRemessa and LerRetorno. Recusa throws a message naming the bank, Falso
// returns false without an exception, and DoDescendente handles files itself and throws over empty
// input.
enum Arquivos { Recusa, Falso, DoDescendente };

// One expected row per bank. A text equal to the caller's filling, such as "cart" for 399 and 745,
// means that the bank leaves that argument alone. An empty text, such as the kind of 275, means
// that the bank clears it.
struct CasoBanco {
    const char* codigo;
    const char* nome;
    Arquivos arquivos;
    const char* digito;      // CalcularDigitoNossoNumero, with its arithmetic
    const char* campoLivre;  // the 25 digits
    // FormatarBoleto, the caller having filled "ag", "nn", "cart", "esp" and "uso"
    const char* agencia;
    const char* nossoNumero;
    const char* carteira;
    const char* especie;
    const char* uso;
    void (*ajuste)(TTitulo&) = nullptr; // a field the bank takes narrower than the fixture holds
};

// GoogleTest prints a failing parameter through this operator; without it the report would show
// the raw bytes of the structure.
std::ostream& operator<<(std::ostream& os, const CasoBanco& c)
{
    return os << c.codigo;
}

// Sums: "m11 9" weights 2..9 from the right; "P" is the remainder rule of base 7; "m10" weights 2,1
// adding the digits of each product.
const CasoBanco kBancos[] = {
    // m11 9 of 00000000123: 3*2 + 2*3 + 1*4 = 16, r 5 -> 6.  123[11] 1234 00054321 09
    {"001", "Banco do Brasil SA", Recusa, "6", "0000000012312340005432109",
     "1234-5/00054321-8", "00000000123", "09", "DM", "77"},
    // m11 9 of 0000123 = 16 -> 6.  1234 0056789 0 0000123 6 09 000
    {"004", "BANCO DO NORDESTE", Recusa, "6", "1234005678900000123609000",
     "1234-5/0054321-8", "0000123-6", "09", "DM", "77"},
    // d1 = m11 9 of 00000123 = 6; d2 = m11 10 of 000001236: 6*2+3*3+2*4+1*5 = 34, r 1 -> 0.
    // t = 00000123 00000567890 4 021; ASBACE d1: m10 sum 47 -> 3; d2: r(t+3, base 7) = 7 -> 4.
    {"021", "BANESTES", Recusa, "60", "0000012300000567890402134",
     "1234/00000054321-8", "00000123-60", "09", "DM", "77"},
    // 7 positions: m11 9 of 0000123 = 6.  9 0054321 00000 0000123 6 0 009
    {"033", "Santander", Recusa, "6", "9005432100000000012360009",
     "1234/0054321", "0000123-6", "009", "DM", "77"},
    // P of 09 0000000123: 16 + 9*6 = 70, r 4 -> 7.  000000054321 0000000123 09 3
    {"094", "Banco FINAXIS", Falso, "7", "0000000543210000000123093",
     "1234-5/0054321-8", "0000000123-7", "09", "DM", "0000077"},
    // m11 9 of 123[17] = 6.  t = 054321 8 | 000 0 000 0 000000123 (sum 140, r 8 -> 3)
    {"104", "Caixa Econ. Federal", DoDescendente, "6", "0543218000000000000001233",
     "1234/054321-8", "00000000000000123-6", "9 ", "DM", "77"},
    // m10 of 1234 009 0000000123: 33 -> 7.  1234 009 0123456 0000000123 7
    {"212", " Banco Original S/A", Recusa, "7", "1234009012345600000001237",
     "01234/000543218", "12345/009/0000000123-7", "009", "DM", "77"},
    {"224", "BANCO FIBRA", Falso, "7", "1234009012345600000001237",
     "1234/0000543218", "1234/009/0000000123-7", "009", "DM", " 77 "},
    // P of 09 00000000123: 16 + 9*7 = 79, r 2 -> 9.  1234 09 00000000123 0056789 0
    {"237", "BRADESCO S.A.", Falso, "9", "1234090000000012300567890",
     "1234-5/0054321-8", "09/00000000123-9", "09", "DM", " 77 "},
    {"246", "ABC do Brasil", Recusa, "7", "1234009012345600000001237",
     "01234/000543218", "12345/009/0000000123-7", "009", "DM", "77"},
    // m10 of 123[15] 1234 0056789: 51 -> 9.  1234 0056789 0 123[13]
    {"275", "Banco Real S.A.", Recusa, "9", "1234005678900000000000123",
     "1234/0056789-0", "000000000000123-9", "9", "", "77"},
    {"329", "QI SCD", Falso, "9", "1234090000000012300567890",
     "1234/0054321-8", "00000000123-9", "009", "DM", "0000077"},
    // m10 of 1234 56789 009 00000123: 66 -> 4; m10 of 1234 56789: 43 -> 7.
    {"341", "Banco Itaú S.A.", DoDescendente, "4", "0090000012341234567897000",
     "1234/54321-8", "009/00000123-4", "009", "DM", "77"},
    // m11 9 of 09 000123: 16 + 9*8 = 88, r 0 -> 0; m10 of 123[13] 1234 0054321: 37 -> 3.
    {"347", "SUDAMERIS", Recusa, "0", "1234005432130000000000123",
     "1234.0054321.3", "0000000000123", "9 ", "01", "77"},
    // m10 of 123[15] 1234 0056789 = m10 of 123[13] ... = m10 of 0000123 ... = 51 -> 9.
    {"356", "Banco Real ABN AMRO", Recusa, "9", "1234005678990000000000123",
     "1234/0056789-9", "0000123", "09", "DM", "77"},
    // m11 7 of 0000000123 = 16, r 5 -> 6.  0000000123 6 1234 56789 00 001
    {"399", "HSBC", Recusa, "6", "0000000123612345678900001",
     "1234/56789-00", "0000000123-6", "cart", "", "77"},
    // m11 9 of 0000000123 = 6; m11 9 of 1 0000000123 6: 12+6+6+4+10 + 1*... = 39, r 6 -> 5.
    {"409", "UNIBANCO", Recusa, "6", "0425031012345000000012365",
     "1234-5/054321-8", "1/00000001236/5", "9  ", "DM", "77"},
    // Safra of 00000123 = 16, r 5 -> 6.  7 01234 00056789 8 00000123 6 2
    {"422", "Banco Safra", Recusa, "6", "7012340005678980000012362",
     "01234/00054321-8", "00000123-6", "09", "DM", "77"},
    // Agency 234 (three positions in the free field). Rural of 0234 12 3456789 0 0000123 (weights
    // 0,1,9,7,3,...): 316, r 6 -> 10 - 6 = 4.
    {"453", "BANCO RURAL", Recusa, "4", "0234123456789000001234000",
     "0234 01.0056789-0", "0000123-4", "CV", "DM", "0000000077",
     [](TTitulo& t) { t.Cedente.ContaBancaria.CodigoAgencia = "234"; }},
    {"457", "UY3", Falso, "9", "1234090000000012300567890",
     "1234-5/0054321-8", "09/00000000123-9", "09", "DM", " 77 "},
    // m11 9 of 00000123 = 6.  000054321 123[14] 6 8
    {"479", "Bank Boston", Recusa, "6", "0000543210000000000012368",
     "1234/54321", "           123-6", "9  ", "DM", "77"},
    {"604", "BANCO INDUSTRIAL DO BRASIL", Recusa, "7", "1234009012345600000001237",
     "12345/000543218", "12345/009/0000000123-7", "009", "DM", "77"},
    {"643", "Banco Pine S/A", Recusa, "7", "1234009012345600000001237",
     "1234/0054321", "1234/009/00000001237", "009", "DM", " 77 "},
    // m10 of 00000123: 6+2+2 = 10 -> 0.  30000 00000123 11223344 0000
    {"653", "Banco Indusval S. A. - Voiter", DoDescendente, "0", "3000000000123112233440000",
     "1234/000054321-8", "00000123", "009", "DM", "77"},
    {"707", "DAYCOVAL", Falso, "7", "1234009012345600000001237",
     "1234-5/0054321-8", "12345/009/0000000123-7", "009", "DM", " 77 "},
    // Citibank of 00000000123 = 16, r 5 -> 6.  3 009 000123456 00000000123 6
    {"745", "CITIBANK", Recusa, "6", "3009000123456000000001236",
     "1234/000123456", "0000000123-6", "cart", "DM", "77"},
    // m11 9 of 1234 06 54321 00000123: 180, r 4 -> 7; t = 1 9 000001237 1234 06 54321 10 (371, r 8 -> 3).
    {"748", "SICREDI", Falso, "7", "1900000123712340654321103",
     "1234.06.54321", "12/000003-7", "009", "DM", "0000077"},
    // Sicoob of 1234 000054321 8 0000123, weights 3,1,9,7 from the left: 163, r 9 -> 2.
    {"756", "SICOOB", Falso, "2", "9123409054321800001232100",
     "1234/0543218", "0000123", "9", "DM", "77"},
};

class BancoTeste : public ::testing::TestWithParam<CasoBanco> {};

// The initial texts are markers, not plausible values, so a test can tell an argument the bank did
// not write from one it set to empty.
struct Textos {
    QString agencia = "ag", nossoNumero = "nn", carteira = "cart", especie = "esp", uso = "uso";
};

// Builds the rule from the bank code held by the title, "TBanco" + "237" for example, and hands it
// the markers by reference. What comes back is the mixture of written and untouched texts.
Textos Formatar(const TTitulo& t)
{
    Textos x;
    const auto regra = CriarRegraBanco("TBanco" + t.Cedente.ContaBancaria.Banco.Codigo());
    regra->FormatarBoleto(t, x.agencia, x.nossoNumero, x.carteira, x.especie, x.uso);
    return x;
}

// Asks the bank's rule directly, without building the whole bar code, so a refusal seen here comes
// from the free field itself. Exceptions pass through to the caller.
QString CampoLivre(const TTitulo& t)
{
    return CriarRegraBanco("TBanco" + t.Cedente.ContaBancaria.Banco.Codigo())->GetCampoLivreCodigoBarra(t);
}

} // namespace

TEST_P(BancoTeste, NomeArquivosDigitoCampoLivreETextos)
{
    const CasoBanco& c = GetParam();
    TTitulo t = TituloBase(c.codigo);
    // The pointer is null in the rows that end before it. Bank 453 sets it, because its free field
    // has three positions for the agency and the fixture's 1234 would be refused.
    if (c.ajuste)
        c.ajuste(t);
    const auto regra = CriarRegraBanco(QStringLiteral("TBanco") + c.codigo);
    // A fatal check, since the rule is dereferenced from here on.
    ASSERT_NE(regra, nullptr);

    EXPECT_EQ(regra->GetNomeBanco(), QString::fromUtf8(c.nome));
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Nome(), QString::fromUtf8(c.nome));

    // Both stay empty on purpose: the three kinds of bank can be told apart without a valid title
    // or return file, and no kind may add lines.
    TCobranca cobranca;
    QStringList linhas;
    switch (c.arquivos) {
    case Recusa:
        EXPECT_EQ(Mensagem([&] { regra->GerarRemessa(cobranca, linhas); }),
                  QStringLiteral("Geração de arquivo remessa não está disponível para o banco %1 - %2")
                      .arg(c.codigo, QString::fromUtf8(c.nome)));
        EXPECT_EQ(Mensagem([&] { regra->LerRetorno(cobranca, linhas); }),
                  QStringLiteral("Processamento de arquivo retorno não está disponível para o banco %1 - %2")
                      .arg(c.codigo, QString::fromUtf8(c.nome)));
        break;
    case Falso:
        EXPECT_FALSE(regra->GerarRemessa(cobranca, linhas));
        EXPECT_FALSE(regra->LerRetorno(cobranca, linhas));
        break;
    case DoDescendente:
        // Banks with files of their own: an empty collection and an empty return are refused.
        EXPECT_EQ(Mensagem([&] { regra->GerarRemessa(cobranca, linhas); }),
                  QString::fromUtf8("Não há títulos para gerar remessa"));
        EXPECT_EQ(Mensagem([&] { regra->LerRetorno(cobranca, linhas); }),
                  QString::fromUtf8("O retorno está vazio. Não há dados para processar"));
        break;
    }
    EXPECT_TRUE(linhas.isEmpty());

    // The digit is asked for twice, through the title and through the rule, and both ways must
    // give the same text.
    EXPECT_EQ(t.DigitoNossoNumero(), c.digito);
    EXPECT_EQ(regra->CalcularDigitoNossoNumero(t), c.digito);
    EXPECT_EQ(regra->GetCampoLivreCodigoBarra(t), c.campoLivre);
    const QString codigo = t.CodigoBarra().Codigo;
    EXPECT_EQ(codigo.left(3), c.codigo);
    // The 44 digits end with the 25 of the free field, so it starts at index 19; the first three
    // are the bank code.
    EXPECT_EQ(codigo.mid(19), c.campoLivre);

    const Textos x = Formatar(t);
    EXPECT_EQ(x.agencia, c.agencia);
    EXPECT_EQ(x.nossoNumero, c.nossoNumero);
    EXPECT_EQ(x.carteira, c.carteira);
    EXPECT_EQ(x.especie, c.especie);
    EXPECT_EQ(x.uso, c.uso);
}

// The test name is "B" plus the code, B237 for example, which lets a single bank be run by filter.
// GoogleTest requires these names to be unique, so a code can have just one row in the table.
INSTANTIATE_TEST_SUITE_P(Bancos, BancoTeste, ::testing::ValuesIn(kBancos),
                         [](const ::testing::TestParamInfo<CasoBanco>& i) { return std::string("B") + i.param.codigo; });

// ---------------------------------------------------------------------------------------------
// Bank 237

TEST(Banco237, NossoNumeroRegraPadraoSemCorrespondente)
{
    // With NossoNumeroRegraPadrao on and no correspondent, the display changes in three ways: the
    // portfolio takes three positions, the number is split before its last seven digits, and the
    // bank's use " 77 " is trimmed and filled with zeros to 0000077. The table's row for 237 shows
    // the same fields without the rule.
    TTitulo t = TituloBase("237");
    t.Cedente.ContaBancaria.NossoNumeroRegraPadrao = 1;
    t.NossoNumero = "12345678901";
    // P of 09 12345678901: remainder 0 -> 0.
    Textos x = Formatar(t);
    EXPECT_EQ(x.nossoNumero, "009/1234/5678901-0");
    EXPECT_EQ(x.carteira, "009");
    EXPECT_EQ(x.especie, "DM");
    EXPECT_EQ(x.uso, "0000077");
    t.Cedente.ContaBancaria.UsoBanco = "   ";
    EXPECT_EQ(Formatar(t).uso, "uso"); // only blanks: the caller's text stays
}

TEST(Banco237, DigitoP)
{
    TTitulo t = TituloBase("237");
    // The digit is 11 minus the remainder, except that remainder 0 gives 0 and remainder 1, which
    // would give 10, gives the letter P. Here 67 = 6 * 11 + 1. The result is therefore a text and
    // cannot be treated as a number.
    t.NossoNumero = "2"; // 09 00000000002: 2*2 + 9*7 = 67, remainder 1
    EXPECT_EQ(t.DigitoNossoNumero(), "P");
    EXPECT_EQ(Formatar(t).nossoNumero, "09/00000000002-P");
}

TEST(Banco237, Correspondente320)
{
    TTitulo t = TituloBase("237");
    t.Cedente.ContaBancaria.BancoCorrespondente = "320";
    // The 45 takes two of the eleven number positions in the digit's sum, leaving nine for the
    // slip number. The free field and the printed number still show the slip number in eleven
    // positions, so only the printed digit moves, from 9 to 4.
    t.Cedente.ContaBancaria.CodigoAgenciaCorrespondente = "45";
    // P of 09 45 000000123: 128, remainder 7 -> 4.  The free field is the one without correspondent.
    EXPECT_EQ(t.DigitoNossoNumero(), "4");
    EXPECT_EQ(CampoLivre(t), "1234090000000012300567890");
    EXPECT_EQ(Formatar(t).nossoNumero, "09/00000000123-4");
}

TEST(Banco237, Correspondentes229E707LevamOCodigoDoCedente)
{
    for (const char* correspondente : {"229", "707"}) {
        TTitulo t = TituloBase("237");
        t.Cedente.ContaBancaria.BancoCorrespondente = correspondente;
        // The last eight positions hold the assignor code, 0054321 and a 0, where the row without
        // correspondent has the account, 0056789 and a 0.
        EXPECT_EQ(CampoLivre(t), "1234090000000012300543210") << correspondente;
        EXPECT_EQ(Formatar(t).uso, " 77 ");
    }
}

TEST(Banco237, Correspondente422LevaOAnoDoTitulo)
{
    TTitulo t = TituloBase("237");
    t.Cedente.ContaBancaria.BancoCorrespondente = "422";
    // With no text for the bank's use, this correspondent prints CIP130 instead of leaving the
    // caller's "uso".
    t.Cedente.ContaBancaria.UsoBanco = "";
    // Processed in 2024: Safra of 00000123 = 6; P of 09 24 00000123 6: 129, remainder 8 -> 3.
    EXPECT_EQ(t.DigitoNossoNumero(), "3");
    // The eleven number positions are the year 24, the eight digits 00000123 and their own digit
    // 6. The printed number shows the same 24000001236, followed by the digit 3 that covers
    // portfolio, year and number.
    EXPECT_EQ(CampoLivre(t), "1234092400000123600567890");
    const Textos x = Formatar(t);
    EXPECT_EQ(x.nossoNumero, "09/24000001236-3");
    EXPECT_EQ(x.carteira, "09");
    EXPECT_EQ(x.uso, "CIP130");

    // Without processing date the document date (2023) gives the year: 124, remainder 3 -> 8.
    t.DataProcessamento = TDateTime();
    t.DataDocumento = TDateTime::EncodeDate(2023, 12, 31);
    EXPECT_EQ(t.DigitoNossoNumero(), "8");
    EXPECT_EQ(CampoLivre(t), "1234092300000123600567890");

    // With both dates absent there is no year to place in the number, and the bar code is refused
    // instead of being built with a made-up one.
    t.DataDocumento = TDateTime();
    EXPECT_EQ(Mensagem([&] { t.CodigoBarra(); }),
              "O nosso número do banco 237 com correspondente 422 leva o ano do título: informe a "
              "DataProcessamento ou a DataDocumento");
}

TEST(Banco237, OutroCorrespondenteComoSemCorrespondente)
{
    TTitulo t = TituloBase("237");
    t.Cedente.ContaBancaria.BancoCorrespondente = "999";
    // Any correspondent, even one without rules of its own such as 999, switches the standard
    // display off: the result is 09/... and not the 009/... form of the first test.
    t.Cedente.ContaBancaria.NossoNumeroRegraPadrao = 1; // the standard display needs no correspondent
    EXPECT_EQ(CampoLivre(t), "1234090000000012300567890");
    EXPECT_EQ(Formatar(t).nossoNumero, "09/00000000123-9");
}

TEST(Banco237, CodigoCedenteLongoAlargaOTexto)
{
    TTitulo t = TituloBase("237");
    // The assignor code is filled with zeros up to seven positions for printing, but a longer one
    // is shown whole: nine digits stay nine, neither cut nor refused.
    t.Cedente.CodigoCedente = "123456789";
    EXPECT_EQ(Formatar(t).agencia, "1234-5/123456789-8");
}

// ---------------------------------------------------------------------------------------------
// Other banks' special paths

TEST(Banco001, ConvenioDeSetePosicoes)
{
    TTitulo t = TituloBase("001");
    // A seven-digit agreement changes the layout of the free field: six zeros, the slip number in
    // 17 positions and the portfolio 09, 6 + 17 + 2 = 25.
    t.Cedente.CodigoConvenio = "1234567";
    t.NossoNumero = "12345678901234567";
    // The digit is printed after the number because of this setting; the table's row for 001
    // leaves it off and prints 00000000123 alone.
    t.Cedente.ContaBancaria.ImprimirDigitoBoleto = 1;
    // m11 9 of the 17 digits: 314, remainder 6 -> 5.  Agency and assignor code are left out.
    EXPECT_EQ(t.DigitoNossoNumero(), "5");
    EXPECT_EQ(CampoLivre(t), "0000001234567890123456709");
    EXPECT_EQ(Formatar(t).nossoNumero, "12345678901234567-5");
    // A shorter number is filled with zeros to the 17 positions in the field and on the slip. They
    // do not alter the digit, since zeros on the left add nothing to the sum.
    t.NossoNumero = "1234567"; // 112, remainder 2 -> 9
    EXPECT_EQ(CampoLivre(t), "0000000000000000123456709");
    EXPECT_EQ(Formatar(t).nossoNumero, "00000000001234567-9");
}

TEST(Banco033, NossoNumeroDeSeteOuMaisPosicoes)
{
    TTitulo t = TituloBase("033");
    // In the free field the number and its digit share 13 positions after 9 and the assignor code,
    // so 1234567 and 9 become 0000012345679. On the slip, up to seven digits are printed in seven
    // positions.
    t.NossoNumero = "1234567"; // m11 9: 112, remainder 2 -> 9
    EXPECT_EQ(CampoLivre(t), "9005432100000123456790009");
    EXPECT_EQ(Formatar(t).nossoNumero, "1234567-9");
    // One digit more and the printed number goes from seven positions to twelve, while the free
    // field keeps its 13 positions and just loses a zero.
    t.NossoNumero = "12345678"; // 156, remainder 2 -> 9
    EXPECT_EQ(CampoLivre(t), "9005432100001234567890009");
    EXPECT_EQ(Formatar(t).nossoNumero, "000012345678-9");
    // The printed assignor code widens in the same manner: up to seven digits it takes seven
    // positions, and with eight it takes nine.
    t.Cedente.CodigoCedente = "12345678";
    EXPECT_EQ(Formatar(t).agencia, "1234/012345678");
}

TEST(Banco104, CedenteDeSeisOuSetePosicoes)
{
    TTitulo t = TituloBase("104");
    // The 17 digits do not enter the field in order. From 24 123 456 789012345 come 123, then the
    // first digit 2, then 456, then the second digit 4, and then the last nine. The assignor code
    // and its digit, 123456 and 7, fill the seven positions before them, and the check digit
    // closes the 25.
    t.NossoNumero = "24123456789012345";
    t.Cedente.CodigoCedente = "123456";
    t.Cedente.DigitoCodigoCedente = "7";
    // 1234567 | 123 2 456 4 789012345: m11 9 = 491, remainder 7 -> 4.
    EXPECT_EQ(CampoLivre(t), "1234567123245647890123454");
    EXPECT_EQ(Formatar(t).agencia, "1234/123456-7");
    EXPECT_EQ(Formatar(t).nossoNumero, "24123456789012345-6"); // 346, remainder 5 -> 6

    // With this flag the code alone fills the seven positions, so its digit has no place in the
    // field. The printed text still shows it after the dash.
    t.Cedente.Cedente7posicoes = true;
    t.Cedente.CodigoCedente = "7654321";
    t.Cedente.DigitoCodigoCedente = "8"; // left out of the free field
    // 7654321 | 12324564789012345: 547, remainder 8 -> 3.
    EXPECT_EQ(CampoLivre(t), "7654321123245647890123453");
    EXPECT_EQ(Formatar(t).agencia, "1234/7654321-8");
}

TEST(Banco104, EspeciesDoDocumento)
{
    // A kind without an abbreviation here, such as edAluguel, clears the caller's "esp" to an
    // empty text. Bank 745 behaves otherwise and leaves it.
    TTitulo t = TituloBase("104");
    const struct {
        TEspecieDocumento especie;
        const char* texto;
    } casos[] = {{edApoliceSeguro, "AP"}, {edCheque, "CH"}, {edDuplicataMercantialIndicacao, "DMI"},
                 {edDuplicataServicoIndicacao, "DSI"}, {edFatura, "FAT"}, {edNotaPromissoriaRural, "NPR"},
                 {edRecibo, "RC"}, {edTriplicataServico, "TS"}, {edAluguel, ""}, {edWarrant, ""}};
    for (const auto& c : casos) {
        t.EspecieDocumento = c.especie;
        EXPECT_EQ(Formatar(t).especie, c.texto) << c.especie;
    }
}

TEST(Banco347, EspeciesDoDocumento)
{
    // This bank prints numeric codes instead of letters. Both service kinds share 08, and the
    // indicated commercial duplicate has the same 01 as the fixture's kind in the table. A kind
    // without a code, edCheque here, gives an empty text.
    TTitulo t = TituloBase("347");
    const struct {
        TEspecieDocumento especie;
        const char* texto;
    } casos[] = {{edDuplicataMercantialIndicacao, "01"}, {edDuplicataServico, "08"}, {edDuplicataServicoIndicacao, "08"},
                 {edNotaSeguro, "03"}, {edRecibo, "05"}, {edCheque, ""}};
    for (const auto& c : casos) {
        t.EspecieDocumento = c.especie;
        EXPECT_EQ(Formatar(t).especie, c.texto) << c.especie;
    }
}

TEST(Banco756, Parcela)
{
    TTitulo t = TituloBase("756");
    const struct {
        const char* parcela;
        // The instalment fills the last three positions from the left, with zeros added on the
        // right: "1" gives 100 and "12" gives 120. "1" and "001" therefore lead to different bar
        // codes, and an empty text gives 000.
        const char* fim;
    } casos[] = {{"1", "100"}, {"001", "001"}, {"12", "120"}, {"", "000"}};
    for (const auto& c : casos) {
        t.Parcela = c.parcela;
        EXPECT_EQ(CampoLivre(t).right(3), c.fim) << c.parcela;
    }
    // Four characters do not fit and are refused, not shortened; the message quotes the text as it
    // was given.
    t.Parcela = "1234";
    EXPECT_EQ(Mensagem([&] { CampoLivre(t); }), "O campo Parcela excede o tamanho de 3 posições: \"1234\"");
}

TEST(Banco756, CodigoCedenteSemZerosEDigitoImpresso)
{
    TTitulo t = TituloBase("756");
    // Zeros at the front of the assignor code must not count as width. Eight characters reduce to
    // 54321, and the free field equals that of the table's row.
    t.Cedente.CodigoCedente = "00054321";
    // This setting adds "-2" to the printed number and has no effect on the free field.
    t.Cedente.ContaBancaria.ImprimirDigitoBoleto = 1;
    // Sicoob of 1234 000054321 8 0000123: 163, remainder 9 -> 2.
    EXPECT_EQ(t.DigitoNossoNumero(), "2");
    EXPECT_EQ(CampoLivre(t), "9123409054321800001232100");
    const Textos x = Formatar(t);
    EXPECT_EQ(x.agencia, "1234/0543218");
    EXPECT_EQ(x.nossoNumero, "0000123-2");
}

TEST(Banco399, RegistradaComCorrespondente637)
{
    TTitulo t = TituloBase("399");
    t.Cedente.ContaBancaria.BancoCorrespondente = "637";
    // Account and digit share seven positions, and the length of DigitoConta decides the split:
    // one character leaves six for the account, 056789 + 0, and two leave five, 56789 + 12. The
    // printed agency text follows the same split.
    t.Cedente.ContaBancaria.DigitoConta = "0"; // one character: six-digit account
    EXPECT_EQ(CampoLivre(t), "0000000123612340567890001");
    EXPECT_EQ(Formatar(t).agencia, "1234/056789-0");
    t.Cedente.ContaBancaria.DigitoConta = "12"; // two: five-digit account
    EXPECT_EQ(CampoLivre(t), "0000000123612345678912001");
    EXPECT_EQ(Formatar(t).agencia, "1234/56789-12");
    // An empty digit is accepted, and the check is that the field still fills its 25 positions.
    t.Cedente.ContaBancaria.DigitoConta = "";
    EXPECT_EQ(CampoLivre(t).size(), 25);
    t.Cedente.ContaBancaria.DigitoConta = "123";
    EXPECT_EQ(Mensagem([&] { t.CodigoBarra(); }), "O campo DigitoConta excede o tamanho de 2 posições: \"123\"");
}

TEST(Banco399, NaoRegistrada)
{
    TTitulo t = TituloBase("399");
    t.CobrancaRegistrada = 0;
    // The field is 0054321, then 1234567890123, then 12342; the final 456 of the number does not
    // enter it. The check digit, in contrast, is taken over the 16 characters.
    t.NossoNumero = "1234567890123456"; // 16 characters: the first 13 enter the free field
    // m11 9 of the unformatted number: 314, remainder 6 -> 5.
    EXPECT_EQ(t.DigitoNossoNumero(), "5");
    EXPECT_EQ(CampoLivre(t), "0054321123456789012312342");
    const Textos x = Formatar(t); // unregistered: only the document kind is written
    EXPECT_EQ(x.agencia, "ag");
    EXPECT_EQ(x.nossoNumero, "nn");
    EXPECT_EQ(x.carteira, "cart");
    EXPECT_EQ(x.especie, "");
    EXPECT_EQ(x.uso, "uso");
}

TEST(Banco021, ChaveAsbaceComPrimeiroDigitoAumentado)
{
    TTitulo t = TituloBase("021");
    // Number 3 is chosen because it makes the second digit's remainder 1, and 11 - 1 = 10 is not a
    // single digit. Raising the first digit from 8 to 9 changes the sum and gives a usable
    // remainder, hence the ending 98.
    t.NossoNumero = "3";
    // t = 00000003 00000567890 4 021: m10 sum 42 -> d1 8; t+8 weighs 199 (base 7), remainder 1,
    // so d1 becomes 9: 201, remainder 3 -> d2 8.
    EXPECT_EQ(CampoLivre(t), "0000000300000567890402198");
    // This call stores the key in the title, so it must come before ChaveASBACE is read.
    t.CodigoBarra();
    EXPECT_EQ(t.ChaveASBACE, "0000000300000567890402198");
}

TEST(Banco453, DigitoDoModuloRural)
{
    TTitulo t = TituloBase("453");
    // This digit is 10 minus the remainder of a division by 10, with remainder 0 giving 0: 290
    // gives 0 and 311 gives 9.
    t.NossoNumero = "2"; // Rural 290, remainder 0 -> 0
    EXPECT_EQ(t.DigitoNossoNumero(), "0");
    t.NossoNumero = "9"; // Rural 311, remainder 1 -> 9
    EXPECT_EQ(t.DigitoNossoNumero(), "9");
    // The digit's sum takes the agency in four positions, so the checks above work with 1234. The
    // free field has three and refuses 5234 instead of dropping its first digit.
    t.Cedente.ContaBancaria.CodigoAgencia = "5234"; // the free field keeps three agency positions
    EXPECT_EQ(Mensagem([&] { CampoLivre(t); }), "O campo CodigoAgencia excede o tamanho de 3 posições: \"5234\"");
}

TEST(Banco745, EspecieDoDocumento)
{
    TTitulo t = TituloBase("745");
    t.EspecieDocumento = edDuplicataMercantialIndicacao;
    EXPECT_EQ(Formatar(t).especie, "DMI");
    // For the promissory note the bank writes no kind, and the caller's text remains.
    t.EspecieDocumento = edNotaPromissoria;
    EXPECT_EQ(Formatar(t).especie, "esp");
    // The agreement, not the assignor code, identifies the client in this bank's field and agency
    // text. The blanks around it are removed and it takes nine positions; the fixture's 123456
    // appears as 000123456.
    t.Cedente.CodigoConvenio = "  987654321  ";
    EXPECT_EQ(CampoLivre(t), "3009987654321000000001236");
    EXPECT_EQ(Formatar(t).agencia, "1234/987654321");
}

TEST(Banco748, CodigoCedenteZeradoUsaAConta)
{
    TTitulo t = TituloBase("748");
    // A zero assignor code counts as absent, and the account takes its five positions: 56789
    // stands where the table's row has 54321. The substitution reaches the digit of the slip
    // number too, so both sums change.
    t.Cedente.CodigoCedente = "0";
    t.CobrancaRegistrada = 0;
    // m11 9 of 1234 06 56789 00000123: 240, remainder 9 -> 2.  t starts with 3 (unregistered):
    // 3 9 000001232 1234 06 56789 10 weighs 454, remainder 3 -> 8.
    EXPECT_EQ(t.DigitoNossoNumero(), "2");
    EXPECT_EQ(CampoLivre(t), "3900000123212340656789108");
}

// ---------------------------------------------------------------------------------------------
// Fields that do not fit or are not digits

TEST(Recusas, LetraNumCampoDeDigitos)
{
    // Each row spoils one field and keeps the others of the fixture, so the message must name that
    // field and quote its text unchanged. Letters and a dash are tried, in fields that different
    // banks place in the code.
    const struct {
        const char* banco;
        std::function<void(TTitulo&)> muda;
        const char* mensagem;
    } casos[] = {
        {"237", [](TTitulo& t) { t.NossoNumero = "12A"; }, "O campo NossoNumero deve conter somente dígitos: \"12A\""},
        {"341", [](TTitulo& t) { t.Carteira = "X9"; }, "O campo Carteira deve conter somente dígitos: \"X9\""},
        {"001", [](TTitulo& t) { t.Cedente.ContaBancaria.CodigoAgencia = "12-3"; },
         "O campo CodigoAgencia deve conter somente dígitos: \"12-3\""},
        {"756", [](TTitulo& t) { t.Cedente.CodigoCedente = "A54321"; },
         "O campo CodigoCedente deve conter somente dígitos: \"A54321\""},
    };
    for (const auto& c : casos) {
        TTitulo t = TituloBase(c.banco);
        c.muda(t);
        EXPECT_EQ(Mensagem([&] { t.CodigoBarra(); }), QString::fromUtf8(c.mensagem)) << c.banco;
    }
    // The unregistered HSBC check digit reads the whole slip number as it stands.
    TTitulo t = TituloBase("399");
    t.CobrancaRegistrada = 0;
    t.NossoNumero = "12 3";
    // The blank inside the number is refused as well, and already by the check digit, before any
    // bar code is built.
    EXPECT_EQ(Mensagem([&] { t.DigitoNossoNumero(); }), "O campo NossoNumero deve conter somente dígitos: \"12 3\"");
}

TEST(Recusas, NossoNumeroMaiorQueOCampo)
{
    TTitulo t = TituloBase("237");
    t.NossoNumero = "123456789012"; // 12 digits into 11
    EXPECT_EQ(Mensagem([&] { t.CodigoBarra(); }),
              "O campo NossoNumero excede o tamanho de 11 posições: \"123456789012\"");
    // The check digit must refuse the long number by itself, because callers can ask for it
    // without building the bar code.
    EXPECT_EQ(Mensagem([&] { t.DigitoNossoNumero(); }),
              "O campo NossoNumero excede o tamanho de 11 posições: \"123456789012\"");
    // Twelve characters are accepted here because the one that is cut is a zero; the result is the
    // same field as for 123.
    t.NossoNumero = "000000000123"; // only a leading zero is cut
    EXPECT_EQ(CampoLivre(t), "1234090000000012300567890");

    TTitulo t021 = TituloBase("021");
    // The account and its digit are joined before being measured: eleven digits plus the fixture's
    // 0 make twelve, one more than the field holds. The message therefore names both fields and
    // quotes the joined text.
    t021.Cedente.ContaBancaria.NumeroConta = "12345678901";
    EXPECT_EQ(Mensagem([&] { t021.CodigoBarra(); }),
              "O campo NumeroConta/DigitoConta excede o tamanho de 11 posições: \"123456789010\"");
}

TEST(Recusas, BancosSemArquivosNomeiamASiProprios)
{
    TCobranca cobranca;
    QStringList linhas;
    // These rules are created directly, without CriarRegraBanco and without a title, so the number
    // and the name in the message have to come from the class itself.
    EXPECT_EQ(Mensagem([&] { TBanco275().GerarRemessa(cobranca, linhas); }),
              "Geração de arquivo remessa não está disponível para o banco 275 - Banco Real S.A.");
    EXPECT_EQ(Mensagem([&] { TBanco347().LerRetorno(cobranca, linhas); }),
              "Processamento de arquivo retorno não está disponível para o banco 347 - SUDAMERIS");
    EXPECT_EQ(Mensagem([&] { TBanco604().LerRetorno(cobranca, linhas); }),
              "Processamento de arquivo retorno não está disponível para o banco 604 - BANCO INDUSTRIAL DO BRASIL");
}
