// Return files typed from the readers' position lists, read through the collection into titles;
// and every refusal, after which the collection keeps the titles it had.
#include "Fixtures.h"

#include "Cob104.h"
#include "Cob341.h"
#include "Cob653.h"
#include "CobArquivo.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace arquivos;

namespace {

// A collection that already holds one title, to show what a read leaves behind.
struct Colecao {
    TCobranca c;
    Colecao(const QString& arquivo)
    {
        c.NomeArquivo = arquivo;
        c.NumeroArquivo = 3;
        c.TipoMovimento = tmRemessa;
        TTitulo marca;
        marca.NossoNumero = "MARCA";
        c.Titulos.Add(marca);
    }
    // The titles, file number and date, layout and movement kind as they were set above.
    bool Intacta() const
    {
        // The constructor sets neither the date nor the layout, so those two are compared with
        // what a fresh TCobranca holds: a zero date and laCNAB400. A test that sets another layout
        // beforehand cannot use this check and has to compare the members one by one.
        return c.Titulos.Count() == 1 && c.Titulos[0].NossoNumero == "MARCA" && c.NumeroArquivo == 3
               && c.DataArquivo.IsZero() && c.LayoutArquivo == laCNAB400 && c.TipoMovimento == tmRemessa;
    }
};

// The bank's own reader is reached through the collection, which picks it from the file. One title
// is built from a T segment plus the U that may follow it, so the three titles below cover a full
// pair, a lone T, and a pair whose U has an empty credit date.
TEST(Retorno104, CNAB240)
{
    Colecao col(Golden("retorno104_cnab240.ret"));
    TCobranca& c = col.c;
    // ASSERT rather than EXPECT, here and on the count below: the code after them indexes Titulos,
    // which must not happen if the read failed or brought fewer titles. The count of 3 also shows
    // that the title placed by Colecao was replaced, not kept in front.
    ASSERT_TRUE(c.LerRetorno());
    EXPECT_EQ(c.LayoutArquivo, laCNAB240);
    EXPECT_EQ(c.TipoMovimento, tmRetorno);
    EXPECT_EQ(c.NumeroArquivo, 42);
    EXPECT_EQ(c.DataArquivo, Data(21, 2, 2025));
    // T+U, a T without U, a Y segment passed over, T+U with an empty credit date.
    ASSERT_EQ(c.Titulos.Count(), 3);

    const TTitulo& t1 = c.Titulos[0];
    EXPECT_EQ(t1.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(t1.NossoNumero, "0001234567");
    EXPECT_EQ(t1.SeuNumero, "00000004711");
    EXPECT_EQ(t1.DataVencimento, Data(10, 3, 2025));
    EXPECT_EQ(t1.ValorDocumento, Reais(123456));
    EXPECT_EQ(t1.Sacado.TipoInscricao, tiPessoaFisica);
    EXPECT_EQ(t1.Sacado.NumeroCPFCGC, "000012345678909");
    EXPECT_EQ(t1.Sacado.Nome, "JOSE DA CONCEICAO");
    EXPECT_EQ(t1.ValorDespesaCobranca, Reais(250));
    // The motive belongs to the T segment: the second title has no U and still gets one. It is
    // taken at its full ten characters, which is why "A1" comes back below with eight blanks after
    // it, while the names in this layout come back without padding.
    EXPECT_EQ(t1.MotivoRejeicaoComando, "0000000000");
    EXPECT_EQ(t1.ValorMoraJuros, Reais(150));
    EXPECT_EQ(t1.ValorDesconto, Reais(0));
    EXPECT_EQ(t1.ValorIOF, Reais(38));
    EXPECT_EQ(t1.ValorOutrasDespesas, Reais(100));
    EXPECT_EQ(t1.DataCredito, Data(12, 3, 2025));
    // The assignor is the file header's.
    const TCedente& ced = t1.Cedente;
    EXPECT_EQ(ced.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(ced.NumeroCPFCGC, "12345678000195");
    EXPECT_EQ(ced.CodigoCedente, "0000000000123456");
    EXPECT_EQ(ced.Nome, "INDUSTRIA ACAO LTDA");
    EXPECT_EQ(ced.ContaBancaria.Banco.Codigo(), "104");
    EXPECT_EQ(ced.ContaBancaria.CodigoAgencia, "01234");
    EXPECT_EQ(ced.ContaBancaria.DigitoAgencia, "5");
    EXPECT_EQ(ced.ContaBancaria.NumeroConta, "000000987654");
    EXPECT_EQ(ced.ContaBancaria.DigitoConta, "3");

    // A T segment without its U takes nothing from the title before.
    const TTitulo& t2 = c.Titulos[1];
    EXPECT_EQ(t2.TipoOcorrencia, toRetornoRegistroConfirmado);
    EXPECT_EQ(t2.NossoNumero, "0000000055");
    EXPECT_EQ(t2.Sacado.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(t2.Sacado.Nome, "COMERCIO BETA S/A");
    EXPECT_EQ(t2.MotivoRejeicaoComando, "A1        ");
    // From here to the credit date the values are the ones a U segment brings. The first title has
    // 150, 38 and 100 in them, so a reader that kept its working title between T segments would
    // show those figures here instead of empty ones.
    EXPECT_EQ(t2.ValorMoraJuros, Currency());
    EXPECT_EQ(t2.ValorIOF, Currency());
    EXPECT_EQ(t2.ValorOutrasDespesas, Currency());
    EXPECT_TRUE(t2.DataCredito.IsZero());
    EXPECT_EQ(t2.Cedente.Nome, "INDUSTRIA ACAO LTDA");

    const TTitulo& t3 = c.Titulos[2];
    EXPECT_EQ(t3.TipoOcorrencia, toRetornoOutrasOcorrencias);
    EXPECT_EQ(t3.Sacado.TipoInscricao, tiOutro);
    EXPECT_TRUE(t3.DataVencimento.IsZero());  // zeros: not set
    EXPECT_TRUE(t3.DataCredito.IsZero());     // blanks: not set
    EXPECT_EQ(t3.ValorDesconto, Reais(200));
    EXPECT_EQ(t3.ValorAbatimento, Reais(300));
    EXPECT_EQ(t3.ValorOutrasDespesas, Currency());
    EXPECT_EQ(t3.ValorOutrosCreditos, Reais(400));
}

TEST(Retorno104, CNAB400)
{
    Colecao col(Golden("retorno104_cnab400.ret"));
    TCobranca& c = col.c;
    ASSERT_TRUE(c.LerRetorno());
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.NumeroArquivo, 42);
    // This file's two-digit year sits on the last value read as 20xx; the 341 and 653 files hold
    // the next one, which becomes 1970. Together the two tests fix both sides of the boundary.
    EXPECT_EQ(c.DataArquivo, Data(21, 12, 2069));  // 69 is not above 69
    ASSERT_EQ(c.Titulos.Count(), 2);

    const TTitulo& t1 = c.Titulos[0];
    EXPECT_EQ(t1.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(t1.MotivoRejeicaoComando, "021");
    EXPECT_EQ(t1.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(t1.Cedente.NumeroCPFCGC, "12345678000195");
    EXPECT_EQ(t1.Cedente.Nome, "INDUSTRIA ACAO LTDA");
    EXPECT_EQ(t1.Cedente.ContaBancaria.Banco.Codigo(), "104");
    EXPECT_EQ(t1.Cedente.ContaBancaria.CodigoAgencia, "1234");
    EXPECT_EQ(t1.Cedente.ContaBancaria.NumeroConta, "00000987654");
    EXPECT_EQ(t1.Cedente.ContaBancaria.DigitoConta, "3");
    // In this layout text fields keep their padding: 4 characters plus 21 blanks make the 25 of
    // the field, and the payer's name below is 17 plus 13, making 30. Code that compares these
    // values with stored ones has to allow for the blanks.
    EXPECT_EQ(t1.SeuNumero, "4711" + QString(21, ' '));
    EXPECT_EQ(t1.NossoNumero, "1234567890");
    EXPECT_EQ(t1.Carteira, "01");
    EXPECT_EQ(t1.ValorDocumento, Reais(123456));
    EXPECT_EQ(t1.ValorDespesaCobranca, Reais(250));
    EXPECT_EQ(t1.ValorIOF, Reais(38));
    EXPECT_EQ(t1.ValorMoraJuros, Reais(150));
    EXPECT_EQ(t1.DataCredito, Data(12, 3, 2025));
    EXPECT_EQ(t1.Sacado.Nome, "JOSE DA CONCEICAO" + QString(13, ' '));

    const TTitulo& t2 = c.Titulos[1];
    EXPECT_EQ(t2.TipoOcorrencia, toRetornoRegistroRecusado);
    EXPECT_EQ(t2.Cedente.TipoInscricao, tiPessoaFisica);
    EXPECT_EQ(t2.ValorAbatimento, Reais(500));
    EXPECT_EQ(t2.ValorDesconto, Reais(1000));
    EXPECT_EQ(t2.ValorOutrosCreditos, Reais(200));
    EXPECT_TRUE(t2.DataCredito.IsZero());
}

// The parameter is the three-digit bank code. It selects the golden file and is also the code
// expected in the assignor's account, so one body serves both banks, whose files are expected to
// yield the same titles.
class Retorno400 : public ::testing::TestWithParam<const char*> {};

TEST_P(Retorno400, BancosItauEIndusval)
{
    const QString banco = GetParam();
    Colecao col(Golden("retorno" + banco + "_cnab400.ret"));
    TCobranca& c = col.c;
    // A fresh collection already holds laCNAB400, so without this line the layout check after the
    // read would pass even if the reader never set it.
    c.LayoutArquivo = laCNAB240;
    ASSERT_TRUE(c.LerRetorno());
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.TipoMovimento, tmRetorno);
    EXPECT_EQ(c.NumeroArquivo, 42);
    // A header year of 70 is above 69 and so falls in the 1900s, one step past the 2069 expected
    // from the 104 file.
    EXPECT_EQ(c.DataArquivo, Data(1, 1, 1970));
    ASSERT_EQ(c.Titulos.Count(), 2);

    const TTitulo& t1 = c.Titulos[0];
    EXPECT_EQ(t1.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(t1.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(t1.Cedente.NumeroCPFCGC, "12345678000195");
    EXPECT_EQ(t1.Cedente.Nome, "INDUSTRIA ACAO LTDA");
    EXPECT_EQ(t1.Cedente.ContaBancaria.Banco.Codigo(), banco);
    EXPECT_EQ(t1.Cedente.ContaBancaria.CodigoAgencia, "0057");
    EXPECT_EQ(t1.Cedente.ContaBancaria.NumeroConta, "12345");
    EXPECT_EQ(t1.Cedente.ContaBancaria.DigitoConta, "7");
    // For these two banks the assignor code and its digit are expected to equal the account number
    // and its digit, 12345 and 7. A change to how the account is read therefore has to keep both
    // pairs in step.
    EXPECT_EQ(t1.Cedente.CodigoCedente, "12345");
    EXPECT_EQ(t1.Cedente.DigitoCodigoCedente, "7");
    EXPECT_EQ(t1.SeuNumero, "NF 4711/A" + QString(16, ' '));
    EXPECT_EQ(t1.NossoNumero, "12345678");
    EXPECT_EQ(t1.Carteira, "109");  // read at 83-85
    EXPECT_EQ(t1.ValorDocumento, Reais(123456));
    EXPECT_EQ(t1.EspecieDocumento, edDuplicataMercantil);
    EXPECT_EQ(t1.ValorDespesaCobranca, Reais(250));
    EXPECT_EQ(t1.ValorIOF, Reais(38));
    EXPECT_EQ(t1.ValorDesconto, Reais(1234));
    EXPECT_EQ(t1.ValorMoraJuros, Reais(50));
    EXPECT_EQ(t1.DataCredito, Data(12, 3, 2025));
    EXPECT_EQ(t1.Sacado.TipoInscricao, tiOutro);
    EXPECT_EQ(t1.Sacado.Nome, "JOSE DA CONCEICAO" + QString(13, ' '));

    const TTitulo& t2 = c.Titulos[1];
    EXPECT_EQ(t2.TipoOcorrencia, toRetornoDespesasProtesto);
    EXPECT_EQ(t2.Cedente.TipoInscricao, tiOutro);
    EXPECT_EQ(t2.Carteira, "009");
    EXPECT_EQ(t2.EspecieDocumento, edOutros);  // blank species
    EXPECT_EQ(t2.ValorDesconto, Currency());
    EXPECT_EQ(t2.ValorMoraJuros, Currency());
    EXPECT_EQ(t2.ValorOutrosCreditos, Reais(12));
    EXPECT_TRUE(t2.DataCredito.IsZero());  // zeros: not set
    // The field is blank in the file and keeps its width, as in the first title, so it is trimmed
    // before being compared with an empty text.
    EXPECT_EQ(t2.SeuNumero.trimmed(), "");
}

// The prefix gives these tests the suite name Bancos/Retorno400, apart from the plain TEST cases
// of Retorno400 below. GoogleTest requires the tests of one suite to share a fixture class, and
// those cases do not use the parameterised one.
INSTANTIATE_TEST_SUITE_P(Bancos, Retorno400, ::testing::Values("341", "653"));

TEST(Retorno400, CodigosDeOcorrenciaEEspecie)
{
    // The detail line of the 341 file with other codes at 109-110 and 174-175.
    const QStringList base = CarregarLinhas(Golden("retorno341_cnab400.ret"));
    struct Caso {
        const char* ocorrencia;
        const char* especie;
        TTipoOcorrencia tipo;
        TEspecieDocumento ed;
    };
    // Each row puts one occurrence code and one species code in the same line, so a single read
    // checks both translations. The pairs have no relation to each other. Species "10" is expected
    // as edOutros, the same value a blank species gives.
    for (const Caso& caso : {Caso{"02", "13", toRetornoRegistroConfirmado, edNotaDebito},
                             Caso{"08", "02", toRetornoLiquidado, edNotaPromissoria},
                             Caso{"17", "08", toRetornoComandoRecusado, edDuplicataServico},
                             Caso{"32", "10", toRetornoProtestado, edOutros},
                             Caso{"46", "09", toRetornoDespesasSustacaoProtesto, edLetraCambio},
                             Caso{"56", "05", toRetornoDebitoTarifas, edRecibo},
                             Caso{"57", "07", toRetornoOutrasOcorrencias, edCosseguros}}) {
        QStringList linhas = base;
        // QString counts from 0 and the layout from 1, hence 108 for position 109 and 173 for
        // position 174. Both replacements put in as many characters as they take out, so the
        // record stays 400 long and passes the length check.
        linhas[1].replace(108, 2, caso.ocorrencia).replace(173, 2, caso.especie);
        TCobranca c;
        // Calling the reader on a list of lines leaves out the file, its decoding and the choice
        // of the bank, so a failure here points at the code translation itself.
        ASSERT_TRUE(TBanco341().LerRetorno(c, linhas));
        ASSERT_EQ(c.Titulos.Count(), 2);
        EXPECT_EQ(c.Titulos[0].TipoOcorrencia, caso.tipo) << caso.ocorrencia;
        EXPECT_EQ(c.Titulos[0].EspecieDocumento, caso.ed) << caso.especie;
    }
}

TEST(Retorno104, CodigosDeOcorrencia)
{
    const QStringList base240 = CarregarLinhas(Golden("retorno104_cnab240.ret"));
    const QStringList base400 = CarregarLinhas(Golden("retorno104_cnab400.ret"));
    struct Caso {
        bool cnab240;
        const char* codigo;
        TTipoOcorrencia tipo;
    };
    // The two layouts have separate code tables, and the same number can mean different things:
    // "30" in CNAB240 is a refused registration, while "030" in CNAB400 is changed data. Codes
    // have two digits in the first layout and three in the second.
    for (const Caso& caso : {Caso{true, "30", toRetornoRegistroRecusado}, Caso{true, "17", toRetornoLiquidado},
                             Caso{true, "45", toRetornoDadosAlterados}, Caso{true, "28", toRetornoDebitoTarifas},
                             Caso{false, "030", toRetornoDadosAlterados}, Caso{false, "024", toRetornoBaixado},
                             Caso{false, "032", toRetornoDebitoTarifas}, Caso{false, "098", toRetornoOutrasOcorrencias}}) {
        QStringList linhas = caso.cnab240 ? base240 : base400;
        // In CNAB240 the first T segment is the third line, after the file and batch headers, and
        // its code is at positions 16-17. In CNAB400 the first detail is the second line, with the
        // code at positions 80-82.
        if (caso.cnab240)
            linhas[2].replace(15, 2, caso.codigo);
        else
            linhas[1].replace(79, 3, caso.codigo);
        TCobranca c;
        ASSERT_TRUE(TBanco104().LerRetorno(c, linhas));
        EXPECT_EQ(c.Titulos[0].TipoOcorrencia, caso.tipo) << caso.codigo;
    }
}

TEST(Retorno400, UltimaLinhaNuncaEDetalheELinhasEstranhasSaoPuladas)
{
    QStringList linhas = CarregarLinhas(Golden("retorno653_cnab400.ret"));
    // The copy is a perfectly valid detail, so only its place at the end can keep it from becoming
    // a third title. The count of 2 below depends on the reader setting the last line aside by
    // position and not by its first character.
    linhas.last() = linhas[1];  // a trailer that starts with "1"
    // The same collection receives all three reads of this test, and the counts go 2, 0, 2. Each
    // successful read therefore has to replace the titles of the one before, even when it brings
    // none.
    TCobranca c;
    ASSERT_TRUE(TBanco653().LerRetorno(c, linhas));
    EXPECT_EQ(c.Titulos.Count(), 2);

    // Nothing but unexpected records between the headers and trailers: no title, and the
    // reading ends.
    QStringList estranhos = CarregarLinhas(Golden("retorno104_cnab240.ret"));
    // The bounds spare the two headers at the start and the two trailers at the end. Index 13 is
    // position 14, which holds the segment letter, so what lies between stays well formed but is
    // neither T nor U.
    for (int i = 2; i < estranhos.size() - 2; ++i)
        estranhos[i].replace(13, 1, "Z");
    // Inserted after the loop on purpose: put in earlier, it would sit at index 2 and have its own
    // position 14 overwritten with Z.
    estranhos.insert(2, estranhos[1]);  // a second batch header
    ASSERT_TRUE(TBanco104().LerRetorno(c, estranhos));
    EXPECT_EQ(c.Titulos.Count(), 0);

    // A U segment with no T before it is not a title of its own.
    QStringList soU = CarregarLinhas(Golden("retorno104_cnab240.ret"));
    // The U of the removed T now comes straight after the batch header. It has to be dropped,
    // which leaves 3 - 1 = 2 titles and makes the lone T, number 0000000055, the first of them.
    soU.removeAt(2);  // the T of the first title
    ASSERT_TRUE(TBanco104().LerRetorno(c, soU));
    EXPECT_EQ(c.Titulos.Count(), 2);
    EXPECT_EQ(c.Titulos[0].NossoNumero, "0000000055");
}

// ---------------------------------------------------------------------------------------------
// Refusals of the collection and the readers: the message, and the collection keeps its titles.

struct CasoFalha {
    const char* nome;
    std::function<QByteArray()> conteudo;  // null: no file
    const char* mensagem;                  // "%s": the file's path
};

// Turns edited lines back into the bytes of a file: Windows-1252, with CRLF after every line
// including the last. Tests that go through TCobranca need this because it reads from disk, unlike
// the bank readers, which take the lines directly.
QByteArray Arquivo(const QStringList& linhas)
{
    QByteArray r;
    for (const QString& l : linhas)
        r += CodificarWindows1252(l) + "\r\n";
    return r;
}

QStringList Linhas(const char* golden)
{
    return CarregarLinhas(Golden(golden));
}

QStringList Trocar(QStringList linhas, int linha, int posicao, const QString& texto)
{
    linhas[linha].replace(posicao - 1, texto.size(), texto);
    return linhas;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasoFalha. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const CasoFalha& caso, std::ostream* os)
{
    *os << caso.nome;
}

class RetornoRecusado : public ::testing::TestWithParam<CasoFalha> {};

TEST_P(RetornoRecusado, FalhaComMensagemEMantemOsTitulos)
{
    const CasoFalha& caso = GetParam();
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("retorno.ret");
    // An empty function means the file is not created, which is how the missing-file case is
    // produced from the same body as the others.
    if (caso.conteudo)
        Gravar(arquivo, caso.conteudo());
    Colecao col(arquivo);
    QString esperado = QString::fromUtf8(caso.mensagem);
    // Only some messages carry the path; for the rest this replaces nothing.
    esperado.replace("%s", arquivo);
    // These refusals are thrown, so the answer of LerRetorno is of no use here: Mensagem hands
    // back the text of the exception, or "<sem exceção>" if none came, which then fails the
    // comparison.
    EXPECT_EQ(Mensagem([&] { col.c.LerRetorno(); }), esperado);
    EXPECT_TRUE(col.Intacta());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RetornoRecusado,
    ::testing::Values(
        CasoFalha{"ArquivoInexistente", nullptr, "O arquivo %s não foi localizado"},
        CasoFalha{"RemessaEmVezDeRetorno240",
                  [] { return Bytes(Golden("remessa104_cnab240_1titulo.rem")); },
                  "%s não é um arquivo de retorno de cobrança com layout CNAB240"},
        CasoFalha{"RemessaEmVezDeRetorno400",
                  [] { return Bytes(Golden("remessa341_cnab400_2titulos.rem")); },
                  "%s não é um arquivo de retorno de cobrança com layout CNAB400"},
        CasoFalha{"OutroTamanho", [] { return QByteArray("abc\r\ndef\r\nghi\r\n"); },
                  "%s não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400"},
        CasoFalha{"BancoSemClasse",
                  [] { return Arquivo(Trocar(Linhas("retorno341_cnab400.ret"), 0, 77, "999")); },
                  "Processamento de arquivos remessa / retorno para o banco 999 não está disponível"},
        CasoFalha{"BancoQueRecusa",
                  [] { return Arquivo(Trocar(Linhas("retorno341_cnab400.ret"), 0, 77, "001")); },
                  "Processamento de arquivo retorno não está disponível para o banco 001 - Banco do Brasil SA"},
        CasoFalha{"CNAB240DoItau",
                  [] { return Arquivo(Trocar(Linhas("retorno104_cnab240.ret"), 0, 1, "341")); },
                  "%s não é um arquivo de retorno de cobrança"},
        CasoFalha{"HeaderDeTipoErrado",
                  [] { return Arquivo(Trocar(Linhas("retorno104_cnab240.ret"), 0, 8, "1")); },
                  "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240"},
        CasoFalha{"LoteQueNaoECobranca",
                  [] { return Arquivo(Trocar(Linhas("retorno104_cnab240.ret"), 1, 9, "T02")); },
                  "Este não é um lote de retorno de cobrança"},
        CasoFalha{"ValorComLetras",
                  [] { return Arquivo(Trocar(Linhas("retorno653_cnab400.ret"), 2, 153, "00000ABC12345")); },
                  "Linha 3 do arquivo retorno, posições 153 a 165: \"00000ABC12345\" não é um valor válido"},
        CasoFalha{"ValorEmBranco",
                  [] { return Arquivo(Trocar(Linhas("retorno104_cnab240.ret"), 3, 18, QString(15, ' '))); },
                  "Linha 4 do arquivo retorno, posições 18 a 32: \"               \" não é um valor válido"},
        CasoFalha{"DataInexistente",
                  [] { return Arquivo(Trocar(Linhas("retorno104_cnab400.ret"), 1, 294, "310225")); },
                  "Linha 2 do arquivo retorno, posições 294 a 299: \"310225\" não é uma data válida"},
        CasoFalha{"CodigoDeOcorrenciaComLetra",
                  [] { return Arquivo(Trocar(Linhas("retorno341_cnab400.ret"), 1, 109, "0X")); },
                  "Linha 2 do arquivo retorno, posições 109 a 110: \"0X\" não é um número válido"}),
    [](const ::testing::TestParamInfo<CasoFalha>& info) { return std::string(info.param.nome); });

TEST(LerRetorno, BancoQueNadaFazRespondeFalseSemMudarNada)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("retorno.ret");
    // A good 341 file with only the header's bank code changed, so the false answer can come only
    // from the reader of bank 237. Declining this way is not an exception: the reason goes to
    // MensagemRetorno, with the bank and the path.
    Gravar(arquivo, Arquivo(Trocar(Linhas("retorno341_cnab400.ret"), 0, 77, "237")));
    Colecao col(arquivo);
    EXPECT_FALSE(col.c.LerRetorno());
    EXPECT_TRUE(col.Intacta());
    EXPECT_EQ(col.c.MensagemRetorno, "O banco 237 - BRADESCO S.A. não leu o arquivo retorno " + arquivo);
}

TEST(LerRetorno, MenosDeTresLinhasRespondeFalseSemMudarNada)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("retorno.ret");
    const QStringList linhas = Linhas("retorno341_cnab400.ret");
    Gravar(arquivo, Arquivo(linhas.mid(0, 2)));
    Colecao col(arquivo);
    // A layout other than the initial one makes "unchanged" a real check, since a reset to
    // laCNAB400 would now show. It also rules out Intacta(), which demands laCNAB400, so the
    // members are compared separately.
    col.c.LayoutArquivo = laCNAB240;
    EXPECT_FALSE(col.c.LerRetorno());
    EXPECT_EQ(col.c.Titulos.Count(), 1);
    EXPECT_EQ(col.c.LayoutArquivo, laCNAB240);
    EXPECT_EQ(col.c.TipoMovimento, tmRemessa);
}

// Odd return files through the collection: the answer, the message (of the false answer or of
// the refusal), and the collection unchanged on every refusal.
TEST(LerRetorno, ArquivosEstranhos)
{
    const QStringList r653 = Linhas("retorno653_cnab400.ret");
    const QStringList r104 = Linhas("retorno104_cnab240.ret");
    const auto utf16 = [](const QStringList& linhas) {
        // FF FE marks little-endian UTF-16, and utf16() gives the units in the host's own order,
        // so the two agree on a little-endian machine. Each unit is two bytes, hence the doubled
        // size in the append.
        QByteArray b("\xFF\xFE");
        for (const QString& l : linhas) {
            const QString t = l + "\r\n";
            b.append(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
        }
        return b;
    };
    const auto com = [](QStringList linhas, int linha, const QString& texto) {
        // Unlike Trocar, this puts in a whole new line, so the record may change length. The short
        // and long record cases need that.
        linhas[linha] = texto;
        return linhas;
    };
    // Bytes in place of a line's characters at a position (1-based).
    const auto bytesEm = [](const QStringList& linhas, int linha, int posicao, const QByteArray& bytes) {
        QByteArray r;
        for (int i = 0; i < linhas.size(); ++i) {
            // The line is encoded first and edited as bytes afterwards, because some of the
            // values, such as 0x8D, stand for no Windows-1252 character and could not come from a
            // QString. With one byte per character, position and byte offset still match, and the
            // record keeps its length.
            QByteArray l = CodificarWindows1252(linhas[i]);
            if (i == linha)
                l.replace(posicao - 1, bytes.size(), bytes);
            r += l + "\r\n";
        }
        return r;
    };
    struct Caso {
        const char* nome;
        QByteArray bytes;
        bool resposta;
        const char* mensagem;  // "%s": the path; of MensagemRetorno, or of the exception
        int titulos;           // after a true answer
    };
    const Caso casos[] = {
        {"vazio", "", false, "O arquivo retorno %s está vazio", 0},
        {"uma linha", Arquivo(r653.mid(0, 1)), false,
         "O arquivo retorno %s tem só 1 linha; um retorno tem ao menos 3 (header, detalhe e trailer)", 0},
        {"duas linhas", Arquivo(r653.mid(0, 2)), false,
         "O arquivo retorno %s tem só 2 linhas; um retorno tem ao menos 3 (header, detalhe e trailer)", 0},
        {"detalhe curto", Arquivo(com(r653, 1, r653[1].left(360))), false,
         "Linha 2 do arquivo retorno: o registro tem 360 caracteres, o layout tem 400", 0},
        {"detalhe longo", Arquivo(com(r653, 2, r653[2] + "EXTRA")), false,
         "Linha 3 do arquivo retorno: o registro tem 405 caracteres, o layout tem 400", 0},
        {"segmento U longo", Arquivo(com(r104, 3, r104[3] + " ")), false,
         "Linha 4 do arquivo retorno: o registro tem 241 caracteres, o layout tem 240", 0},
        {"NUL", bytesEm(r653, 1, 330, QByteArray(1, '\0')), false,
         "Linha 2 do arquivo retorno, posição 330: caractere de controle (U+0000)", 0},
        {"TAB", bytesEm(r104, 2, 150, "\t"), false,
         "Linha 3 do arquivo retorno, posição 150: caractere de controle (U+0009)", 0},
        {"byte indefinido", bytesEm(r653, 2, 40, "\x8D"), false,
         "Linha 3 do arquivo retorno, posição 40: o byte 0x8D não é definido em Windows-1252", 0},
        {"UTF-16 sem marca", utf16(r653).mid(2), false,
         "Linha 1 do arquivo retorno, posição 2: caractere de controle (U+0000)", 0},
        {"UTF-16 com marca", utf16(r653), true, "", 2},
        {"válido", Arquivo(r653), true, "", 2},
    };
    QTemporaryDir dir;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString arquivo = dir.filePath("retorno.ret");
        Gravar(arquivo, caso.bytes);
        Colecao col(arquivo);
        QString esperado = QString::fromUtf8(caso.mensagem);
        esperado.replace("%s", arquivo);
        // Starts as false because a thrown refusal never reaches the assignment; the comparison
        // with the expected answer then holds for both kinds of refusal.
        bool resposta = false;
        const QString falha = Mensagem([&] { resposta = col.c.LerRetorno(); });
        EXPECT_EQ(resposta, caso.resposta);
        if (caso.resposta) {
            EXPECT_EQ(falha, "<sem exceção>");
            EXPECT_EQ(col.c.Titulos.Count(), caso.titulos);
            // Both cases that succeed are built from the 653 file, so CNAB400 can be expected
            // without a column for it. A successful case based on the 104 CNAB240 file would need
            // one.
            EXPECT_EQ(col.c.LayoutArquivo, laCNAB400);
            EXPECT_EQ(col.c.TipoMovimento, tmRetorno);
            EXPECT_TRUE(col.c.MensagemRetorno.isEmpty());
            continue;
        }
        // A refusal arrives either as an exception or as a false answer with MensagemRetorno
        // filled. The table does not say which, so the text is taken from whichever was used.
        EXPECT_EQ(falha == "<sem exceção>" ? col.c.MensagemRetorno : falha, esperado);
        EXPECT_TRUE(col.Intacta());
    }
}

TEST(LerRetorno, LeitoresDiretos)
{
    TCobranca c;
    EXPECT_EQ(Mensagem([&] { TBanco104().LerRetorno(c, {}); }), "O retorno está vazio. Não há dados para processar");
    EXPECT_EQ(Mensagem([&] { TBanco341().LerRetorno(c, {}); }), "O retorno está vazio. Não há dados para processar");
    EXPECT_EQ(Mensagem([&] { TBanco104().LerRetorno(c, {QString(300, ' ')}); }), "Tamanho de registro inválido: 300");
    // Called directly, a reader may alter the collection it refuses: records of 300 characters
    // leave laOutro here. Keeping the previous state on a refusal is therefore something to expect
    // of TCobranca::LerRetorno, not of the bank readers.
    EXPECT_EQ(c.LayoutArquivo, laOutro);
    // The header of a CNAB400 file names the bank at positions 77-79. Each reader compares it with
    // its own code, so a caller that picks the wrong reader gets a refusal instead of misread
    // titles.
    EXPECT_EQ(Mensagem([&] { TBanco104().LerRetorno(c, Trocar(Linhas("retorno104_cnab400.ret"), 0, 77, "341")); }),
              "Este não é um retorno de cobrança do banco 104 - Caixa Econ. Federal");
    EXPECT_EQ(Mensagem([&] { TBanco341().LerRetorno(c, Trocar(Linhas("retorno341_cnab400.ret"), 0, 77, "237")); }),
              "Este não é um retorno de cobrança do banco 341 - Banco Itaú S.A.");
    EXPECT_EQ(Mensagem([&] { TBanco653().LerRetorno(c, Linhas("retorno341_cnab400.ret")); }),
              "Este não é um retorno de cobrança do banco 653 - Banco Indusval S. A. - Voiter");
}

// A return saved by another tool in UTF-8 with a byte-order mark and bare LF line ends.
TEST(LerRetorno, ArquivoSalvoComBOMUTF8ELF)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("retorno.ret");
    // If the mark were taken as text, its three bytes would push every field of the header out of
    // place and make that record longer than 400.
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& l : Linhas("retorno653_cnab400.ret"))
        bytes += l.toUtf8() + "\n";
    Gravar(arquivo, bytes);
    TCobranca c;
    c.NomeArquivo = arquivo;
    ASSERT_TRUE(c.LerRetorno());
    EXPECT_EQ(c.Titulos.Count(), 2);
}

} // namespace
