// Remittance files of banks 104 (CNAB 240 and 400), 341 and 653 (CNAB 400), written through the
// collection and compared byte for byte with golden files typed from the record tables; and every
// refusal, after which no file is left under the target name.
#include "Fixtures.h"

#include "Cob104.h"
#include "Cob341.h"
#include "CobArquivo.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace arquivos;

namespace {

QStringList LinhasDoArquivo(const QByteArray& bytes)
{
    QStringList linhas = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

struct CasoGolden {
    const char* golden;
    TLayoutArquivo layout;
    TTipoMovimento movimento;
    std::function<std::vector<TTitulo>()> titulos;
    int tamanho;
};

void PrintTo(const CasoGolden& caso, std::ostream* os)
{
    *os << caso.golden;
}

class RemessaGolden : public ::testing::TestWithParam<CasoGolden> {};

TEST_P(RemessaGolden, ArquivoIgualAoGoldenByteAByte)
{
    const CasoGolden& caso = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TCobranca c;
    PropriedadesArquivo(c);
    c.LayoutArquivo = caso.layout;
    c.TipoMovimento = caso.movimento;
    c.NomeArquivo = dir.filePath("remessa.rem");
    for (const TTitulo& t : caso.titulos())
        c.Titulos.Add(t);

    ASSERT_TRUE(c.GerarRemessa());

    const QByteArray escrito = Bytes(c.NomeArquivo);
    const QByteArray esperado = Bytes(Golden(caso.golden));
    const QStringList linhas = LinhasDoArquivo(escrito);
    const QStringList linhasEsperadas = LinhasDoArquivo(esperado);
    ASSERT_EQ(linhas.size(), linhasEsperadas.size());
    for (int i = 0; i < linhas.size(); ++i) {
        EXPECT_EQ(linhas[i].size(), caso.tamanho) << "linha " << i + 1;
        EXPECT_EQ(linhas[i], linhasEsperadas[i]) << "linha " << i + 1;
    }
    EXPECT_EQ(escrito, esperado);
    EXPECT_TRUE(escrito.endsWith("\r\n"));
    // Only the file itself remains in the folder: the temporary file was renamed over it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"remessa.rem"});
}

INSTANTIATE_TEST_SUITE_P(
    Bancos, RemessaGolden,
    ::testing::Values(
        CasoGolden{"remessa104_cnab240_1titulo.rem", laCNAB240, tmRetorno,
                   [] { return std::vector<TTitulo>{TituloA104()}; }, 240},
        CasoGolden{"remessa104_cnab240_2titulos.rem", laCNAB240, tmRemessaTeste,
                   [] { return std::vector<TTitulo>{TituloA104(), TituloB104()}; }, 240},
        CasoGolden{"remessa104_cnab400_1titulo.rem", laCNAB400, tmRemessa,
                   [] { return std::vector<TTitulo>{TituloA104()}; }, 400},
        CasoGolden{"remessa104_cnab400_2titulos.rem", laCNAB400, tmRemessa,
                   [] { return std::vector<TTitulo>{TituloA104(), TituloB104()}; }, 400},
        CasoGolden{"remessa341_cnab400_1titulo.rem", laCNAB400, tmRemessa,
                   [] { return std::vector<TTitulo>{Titulo1CNAB400("341")}; }, 400},
        CasoGolden{"remessa341_cnab400_2titulos.rem", laCNAB240, tmRemessa,
                   [] { return std::vector<TTitulo>{Titulo1CNAB400("341"), Titulo2CNAB400("341")}; }, 400},
        CasoGolden{"remessa653_cnab400_1titulo.rem", laCNAB400, tmRemessa,
                   [] { return std::vector<TTitulo>{Titulo1CNAB400("653")}; }, 400},
        CasoGolden{"remessa653_cnab400_2titulos.rem", laOutro, tmRemessa,
                   [] { return std::vector<TTitulo>{Titulo1CNAB400("653"), Titulo2CNAB400("653")}; }, 400}),
    [](const ::testing::TestParamInfo<CasoGolden>& info) {
        QString nome = QString::fromLatin1(info.param.golden);
        nome.chop(4);
        return nome.toStdString();
    });

// The lines of one title of bank 104 written straight by the bank class, without a file.
QStringList Linhas104(TTitulo t, TLayoutArquivo layout = laCNAB240)
{
    TCobranca c;
    PropriedadesArquivo(c);
    c.LayoutArquivo = layout;
    c.Titulos.Add(t);
    QStringList linhas;
    EXPECT_TRUE(TBanco104().GerarRemessa(c, linhas));
    return linhas;
}

TEST(Remessa104, UmTituloEmCNAB240TemSeisLinhasComSuasContagens)
{
    const QStringList l = Linhas104(TituloA104());
    ASSERT_EQ(l.size(), 6);
    EXPECT_EQ(l[2].mid(8, 6), "00001P");
    EXPECT_EQ(l[3].mid(8, 6), "00002Q");
    EXPECT_EQ(l[4].mid(17, 6), "000004");
    EXPECT_EQ(l[5].mid(23, 6), "000006");
}

TEST(Remessa104, JurosSemDataEscreveCodigo1ComDataZerada)
{
    TTitulo sem = TituloA104();
    sem.DataMoraJuros = TDateTime();
    EXPECT_EQ(Linhas104(sem)[2].mid(117, 24), "1" "00000000" "000000000000125");

    TTitulo semJuros = TituloA104();
    semJuros.ValorMoraJuros = Currency();
    EXPECT_EQ(Linhas104(semJuros)[2].mid(117, 24), "4" "00000000" "000000000000000");
}

TEST(Remessa104, ProtestoEBaixaNaoPosterioresAoVencimentoNaoSaoPedidos)
{
    TTitulo t = TituloA104();
    t.DataProtesto = t.DataVencimento;
    t.DataBaixa = Data(1, 3, 2025);
    EXPECT_EQ(Linhas104(t)[2].mid(220, 7), "3" "00" "2" "000");
    t.DataProtesto = Data(8, 6, 2025);  // 90 days
    t.DataBaixa = Data(15, 9, 2027);    // 919 days
    EXPECT_EQ(Linhas104(t)[2].mid(220, 7), "1" "90" "1" "919");
}

TEST(Remessa, DataNaoInformadaEscritaComZeros)
{
    TTitulo t = TituloA104();
    t.DataDocumento = TDateTime();
    t.DataProtesto = TDateTime();
    TCobranca c;
    c.LayoutArquivo = laCNAB240;
    c.Titulos.Add(t);
    QStringList l;
    ASSERT_TRUE(TBanco104().GerarRemessa(c, l));
    EXPECT_EQ(l[0].mid(143, 14), "00000000000000");  // file date and time
    EXPECT_EQ(l[1].mid(191, 8), "00000000");
    EXPECT_EQ(l[2].mid(109, 8), "00000000");

    TTitulo u = Titulo1CNAB400("341");
    u.DataVencimento = TDateTime();
    TCobranca c400;
    c400.Titulos.Add(u);
    ASSERT_TRUE(TBanco341().GerarRemessa(c400, l));
    EXPECT_EQ(l[0].mid(94, 6), "000000");
    EXPECT_EQ(l[1].mid(120, 6), "000000");
}

TEST(Remessa104, DispensarJurosEAlterarSacadoCompartilhamOCodigo31)
{
    TTitulo t = TituloA104();
    t.TipoOcorrencia = toRemessaDispensarJuros;
    EXPECT_EQ(Linhas104(t)[2].mid(15, 2), "31");
    t.TipoOcorrencia = toRemessaAlterarNomeEnderecoSacado;
    EXPECT_EQ(Linhas104(t)[3].mid(15, 2), "31");
}

TEST(Remessa104, NumerosFormatadosPerdemAPontuacaoEZerosAEsquerdaCabem)
{
    TTitulo t = TituloA104();
    t.NossoNumero = "000000001234567890";  // 18 characters, the excess all leading zeros
    t.Sacado.NumeroCPFCGC = " 123.456.789-09 ";
    const QStringList l = Linhas104(t);
    EXPECT_EQ(l[2].mid(46, 11), "01234567890");
    EXPECT_EQ(l[3].mid(18, 15), "000012345678909");
}

TEST(Remessa104, LayoutOutroNaoGeraArquivo)
{
    QTemporaryDir dir;
    TCobranca c;
    c.LayoutArquivo = laOutro;
    c.NomeArquivo = dir.filePath("remessa.rem");
    c.Titulos.Add(TituloA104());
    QStringList linhas{"anterior"};
    EXPECT_FALSE(TBanco104().GerarRemessa(c, linhas));
    EXPECT_FALSE(c.GerarRemessa());
    EXPECT_FALSE(QFile::exists(c.NomeArquivo));
}

// ---------------------------------------------------------------------------------------------
// Refusals: the message, and no file under the target name (an older file stays as it was).

struct CasoRecusa {
    const char* nome;
    TLayoutArquivo layout;
    std::function<std::vector<TTitulo>()> titulos;
    const char* mensagem;
};

void PrintTo(const CasoRecusa& caso, std::ostream* os)
{
    *os << caso.nome;
}

class RemessaRecusada : public ::testing::TestWithParam<CasoRecusa> {};

TEST_P(RemessaRecusada, FalhaComMensagemENaoTocaOArquivo)
{
    const CasoRecusa& caso = GetParam();
    QTemporaryDir dir;
    TCobranca c;
    PropriedadesArquivo(c);
    c.LayoutArquivo = caso.layout;
    c.NomeArquivo = dir.filePath("remessa.rem");
    Gravar(c.NomeArquivo, "arquivo anterior\r\n");
    for (const TTitulo& t : caso.titulos())
        c.Titulos.Add(t);

    EXPECT_EQ(Mensagem([&] { c.GerarRemessa(); }), QString::fromUtf8(caso.mensagem));
    EXPECT_EQ(Bytes(c.NomeArquivo), QByteArray("arquivo anterior\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"remessa.rem"});
}

TTitulo Com(TTitulo t, const std::function<void(TTitulo&)>& mudar)
{
    mudar(t);
    return t;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RemessaRecusada,
    ::testing::Values(
        CasoRecusa{"OcorrenciaForaDaTabela240", laCNAB240,
                   [] { return std::vector<TTitulo>{Com(TituloA104(), [](TTitulo& t) {
                            t.TipoOcorrencia = toRemessaDebitarEmConta; })}; },
                   "Ocorrência inválida em remessa - Nosso número: 1234567890 / Seu número: 4711"},
        CasoRecusa{"OcorrenciaForaDaTabela341", laCNAB400,
                   [] { return std::vector<TTitulo>{Com(Titulo1CNAB400("341"), [](TTitulo& t) {
                            t.TipoOcorrencia = toRemessaConcederDesconto; })}; },
                   "Ocorrência inválida em remessa - Nosso número: 12345678 / Seu número: NF 4711/A"},
        CasoRecusa{"TituloDeOutroBanco240", laCNAB240,
                   [] { return std::vector<TTitulo>{TituloA104(), Com(TituloB104(), [](TTitulo& t) {
                            t.Cedente.ContaBancaria.Banco.SetCodigo("341"); })}; },
                   "O título (Nosso Número: 55) não pertence ao banco 104 (Caixa Econ. Federal)"},
        CasoRecusa{"TituloDeOutroBanco400", laCNAB400,
                   [] { return std::vector<TTitulo>{TituloA104(), Com(TituloB104(), [](TTitulo& t) {
                            t.Cedente.ContaBancaria.Banco.SetCodigo("001"); })}; },
                   "Titulo não pertence ao banco 104 - Caixa Econ. Federal"},
        CasoRecusa{"Titulo341NaRemessaDo653", laCNAB400,
                   [] { return std::vector<TTitulo>{Titulo1CNAB400("653"), Titulo2CNAB400("341")}; },
                   "Titulo não pertence ao banco 653 - Banco Indusval S. A. - Voiter"},
        CasoRecusa{"CPFComLetra", laCNAB240,
                   [] { return std::vector<TTitulo>{Com(TituloA104(), [](TTitulo& t) {
                            t.Sacado.NumeroCPFCGC = "123.456.789-0X"; })}; },
                   "Remessa recusada - título (Nosso número: 1234567890 / Seu número: 4711): o campo "
                   "Sacado.NumeroCPFCGC deve conter somente dígitos: \"123.456.789-0X\""},
        CasoRecusa{"SeuNumeroComLetrasEmCampoNumerico", laCNAB240,
                   [] { return std::vector<TTitulo>{Com(TituloA104(), [](TTitulo& t) { t.SeuNumero = "NF-4711"; })}; },
                   "Remessa recusada - título (Nosso número: 1234567890 / Seu número: NF-4711): o campo "
                   "SeuNumero deve conter somente dígitos: \"NF-4711\""},
        CasoRecusa{"AgenciaComLetraNoHeader400", laCNAB400,
                   [] { return std::vector<TTitulo>{Com(Titulo1CNAB400("341"), [](TTitulo& t) {
                            t.Cedente.ContaBancaria.CodigoAgencia = "0O57"; })}; },
                   "Remessa recusada - título (Nosso número: 12345678 / Seu número: NF 4711/A): o campo "
                   "Cedente.ContaBancaria.CodigoAgencia deve conter somente dígitos: \"0O57\""},
        CasoRecusa{"ProtestoDe120DiasNaoCabeEmDuasPosicoes", laCNAB240,
                   [] { return std::vector<TTitulo>{Com(TituloA104(), [](TTitulo& t) {
                            t.DataProtesto = Data(8, 7, 2025); })}; },
                   "Remessa recusada - título (Nosso número: 1234567890 / Seu número: 4711): o campo "
                   "prazo de protesto (dias) não cabe em 2 posições: \"120\""},
        CasoRecusa{"BaixaDeMilDiasNaoCabeEmTresPosicoes", laCNAB240,
                   [] { return std::vector<TTitulo>{TituloA104(), Com(TituloB104(), [](TTitulo& t) {
                            t.DataBaixa = Data(5, 12, 2027); })}; },
                   "Remessa recusada - título (Nosso número: 55 / Seu número: 98765432101): o campo "
                   "prazo de baixa (dias) não cabe em 3 posições: \"1000\""},
        CasoRecusa{"NossoNumeroDeNoveDigitosNoCampoDeOito", laCNAB400,
                   [] { return std::vector<TTitulo>{Com(Titulo1CNAB400("341"), [](TTitulo& t) {
                            t.NossoNumero = "123456789"; })}; },
                   "Remessa recusada - título (Nosso número: 123456789 / Seu número: NF 4711/A): o campo "
                   "NossoNumero não cabe em 8 posições: \"123456789\""},
        CasoRecusa{"SeuNumeroDeDozeDigitosNoCampoDeOnze", laCNAB240,
                   [] { return std::vector<TTitulo>{Com(TituloA104(), [](TTitulo& t) { t.SeuNumero = "123456789012"; })}; },
                   "Remessa recusada - título (Nosso número: 1234567890 / Seu número: 123456789012): o campo "
                   "SeuNumero não cabe em 11 posições: \"123456789012\""},
        CasoRecusa{"ValorQueNaoCabeEmTrezePosicoes", laCNAB400,
                   [] { return std::vector<TTitulo>{Com(TituloA104(), [](TTitulo& t) {
                            t.ValorDocumento = Reais(10'000'000'000'000LL); })}; },
                   "Remessa recusada - título (Nosso número: 1234567890 / Seu número: 4711): o campo "
                   "ValorDocumento não cabe em 13 posições: \"100.000.000.000,00\""},
        CasoRecusa{"AbatimentoNegativo", laCNAB400,
                   [] { return std::vector<TTitulo>{Com(Titulo1CNAB400("653"), [](TTitulo& t) {
                            t.ValorAbatimento = Reais(-150); })}; },
                   "Remessa recusada - título (Nosso número: 12345678 / Seu número: NF 4711/A): o campo "
                   "ValorAbatimento não pode ser negativo: \"-1,50\""}),
    [](const ::testing::TestParamInfo<CasoRecusa>& info) { return std::string(info.param.nome); });

TEST(RemessaRecusada, NumeroDoArquivoMaiorQueOCampo)
{
    QTemporaryDir dir;
    TCobranca c;
    c.NomeArquivo = dir.filePath("remessa.rem");
    c.LayoutArquivo = laCNAB400;
    c.NumeroArquivo = 123456;
    c.Titulos.Add(TituloA104());
    EXPECT_EQ(Mensagem([&] { c.GerarRemessa(); }),
              "Remessa recusada - título (Nosso número: 1234567890 / Seu número: 4711): o campo "
              "NumeroArquivo não cabe em 5 posições: \"123456\"");
    EXPECT_FALSE(QFile::exists(c.NomeArquivo));
}

// ---------------------------------------------------------------------------------------------
// The collection's own steps.

TEST(GerarRemessa, ColecaoVaziaNaoGeraArquivo)
{
    QTemporaryDir dir;
    TCobranca c;
    c.NomeArquivo = dir.filePath("remessa.rem");
    EXPECT_EQ(Mensagem([&] { c.GerarRemessa(); }),
              "Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia");
    EXPECT_FALSE(QFile::exists(c.NomeArquivo));
    EXPECT_EQ(Mensagem([&] {
                  QStringList l;
                  TBanco341().GerarRemessa(c, l);
              }),
              "Não há títulos para gerar remessa");
}

TEST(GerarRemessa, TipoDeMovimentoViraRemessaSalvoRemessaTeste)
{
    QTemporaryDir dir;
    for (const auto& [antes, depois] : {std::pair{tmRetorno, tmRemessa}, std::pair{tmOutro, tmRemessa},
                                        std::pair{tmRetornoTeste, tmRemessa}, std::pair{tmRemessaTeste, tmRemessaTeste}}) {
        TCobranca c;
        c.NomeArquivo = dir.filePath("remessa.rem");
        c.TipoMovimento = antes;
        c.Titulos.Add(Titulo1CNAB400("341"));
        EXPECT_TRUE(c.GerarRemessa());
        EXPECT_EQ(c.TipoMovimento, depois);
    }
}

TEST(GerarRemessa, BancosSemArquivoRecusamOuNadaFazem)
{
    QTemporaryDir dir;
    struct Caso {
        const char* banco;
        const char* mensagem;
    };
    for (const Caso& caso : {Caso{"1", "Geração de arquivo remessa não está disponível para o banco 001 - Banco do Brasil SA"},
                             Caso{"999", "Processamento de arquivos remessa / retorno para o banco 999 não está disponível"},
                             Caso{"237", "<sem exceção>"}}) {
        TCobranca c;
        c.NomeArquivo = dir.filePath("remessa.rem");
        TTitulo t = TituloA104();
        t.Cedente.ContaBancaria.Banco.SetCodigo(caso.banco);
        c.Titulos.Add(t);
        bool resultado = true;
        EXPECT_EQ(Mensagem([&] { resultado = c.GerarRemessa(); }), QString::fromUtf8(caso.mensagem)) << caso.banco;
        EXPECT_FALSE(resultado && QString(caso.banco) == "237");
        EXPECT_FALSE(QFile::exists(c.NomeArquivo)) << caso.banco;
    }
}

TEST(GerarRemessa, PastaInexistenteFalhaComMensagem)
{
    QTemporaryDir dir;
    TCobranca c;
    c.NomeArquivo = dir.filePath("nao-existe/remessa.rem");
    c.Titulos.Add(TituloA104());
    EXPECT_EQ(Mensagem([&] { c.GerarRemessa(); }),
              "Não foi possível gravar o arquivo " + c.NomeArquivo + ": arquivo ou pasta inexistente (No such file or directory).");
}

// A file-size limit stands for a full disk: the message names the cause, with the system's text
// (not "Unknown error"), and the previous remittance stays whole.
TEST(GerarRemessa, ErroDeGravacaoDizACausaEMantemOArquivoAnterior)
{
    QTemporaryDir dir;
    TCobranca c;
    PropriedadesArquivo(c);
    c.NomeArquivo = dir.filePath("remessa.rem");
    const QByteArray anterior(300, 'x');
    Gravar(c.NomeArquivo, anterior);
    for (int i = 0; i < 40; ++i)
        c.Titulos.Add(Titulo1CNAB400("341"));

    rlimit antes{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antes), 0);
    const auto tratador = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = antes;
    limite.rlim_cur = 4000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
    const QString mensagem = Mensagem([&] { c.GerarRemessa(); });
    setrlimit(RLIMIT_FSIZE, &antes);
    std::signal(SIGXFSZ, tratador);

    EXPECT_EQ(mensagem, "Não foi possível gravar o arquivo " + c.NomeArquivo +
                            ": o arquivo passou do limite de tamanho de arquivo do sistema (File too large).");
    EXPECT_EQ(Bytes(c.NomeArquivo), anterior);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"remessa.rem"});
}

TEST(GerarRemessa, ArquivoExistenteESubstituido)
{
    QTemporaryDir dir;
    TCobranca c;
    PropriedadesArquivo(c);
    c.NomeArquivo = dir.filePath("remessa.rem");
    Gravar(c.NomeArquivo, QByteArray(5000, 'x'));
    c.Titulos.Add(Titulo1CNAB400("341"));
    ASSERT_TRUE(c.GerarRemessa());
    EXPECT_EQ(Bytes(c.NomeArquivo), Bytes(Golden("remessa341_cnab400_1titulo.rem")));
}

// ---------------------------------------------------------------------------------------------
// Windows-1252 and the line reader.

TEST(ArquivoTexto, Windows1252IdaEVolta)
{
    const QString texto = QString::fromUtf8("Ação € “ok” ÿ");
    const QByteArray bytes = CodificarWindows1252(texto);
    EXPECT_EQ(bytes, QByteArray("A\xE7\xE3o \x80 \x93ok\x94 \xFF"));
    EXPECT_EQ(DecodificarWindows1252(bytes), texto);
    EXPECT_EQ(Mensagem([] { CodificarWindows1252(QString::fromUtf8("Ω")); }),
              "O caractere \"Ω\" (U+03A9) não tem representação em Windows-1252");
}

TEST(ArquivoTexto, CaractereSemWindows1252NaoDeixaArquivo)
{
    QTemporaryDir dir;
    const QString nome = dir.filePath("saida.txt");
    EXPECT_EQ(Mensagem([&] { SalvarLinhas({"ok", QString::fromUtf8("ab\u0081"), QString::fromUtf8("Ω")}, nome); }),
              "Não foi possível gravar o arquivo " + nome
                  + ": Linha 2, posição 3: o caractere \"\u0081\" (U+0081) não tem representação em Windows-1252");
    EXPECT_FALSE(QFile::exists(nome));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(ArquivoTexto, QuebrasDeLinhaEMarcasDeOrdem)
{
    QTemporaryDir dir;
    const QString nome = dir.filePath("entrada.txt");
    struct Caso {
        QByteArray bytes;
        QStringList linhas;
    };
    for (const Caso& caso : {
             Caso{"a\r\nb\r\nc\r\n", {"a", "b", "c"}},
             Caso{"a\nb\rc", {"a", "b", "c"}},
             Caso{"a\r\n\r\nb\r\n", {"a", "", "b"}},
             Caso{"JOS\xC9 \x80", {QString::fromUtf8("JOSÉ €")}},
             Caso{"\xEF\xBB\xBFJOS\xC3\x89\nx\n", {QString::fromUtf8("JOSÉ"), "x"}},
             Caso{QByteArray("\xFF\xFE" "A\0\r\0\n\0B\0", 10), {"A", "B"}},
             Caso{"", {}},
         }) {
        Gravar(nome, caso.bytes);
        EXPECT_EQ(CarregarLinhas(nome), caso.linhas) << caso.bytes.toHex().toStdString();
    }
}

} // namespace
