// Output of the slips: form choice, PDF files, printing and preview, the slip images, and the
// printed bar code and digitable line read back from the PDF with real readers.
#include "BoletoTeste.h"

#include "Boleto021.h"
#include "Boleto104.h"
#include "Boleto5.h"
#include "Boleto5SemRegistro.h"
#include "SaidaBoleto.h"

#include "report/Document.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace testes;

namespace {

// Result of one run of an external program. The defaults, -1 and an empty text, are also what a
// run that did not finish gives back, so a caller that compares codigo with 0 or searches saida
// fails its check.
struct Execucao {
    int codigo = -1;
    QString saida;
};

Execucao Executar(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    // False both for a program that could not be started and for one still running after 60
    // seconds. The QProcess destructor then kills whatever is still running.
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}

// Reads the page count from pdfinfo's report: for "Pages:   2" the text after the six characters
// of the label is trimmed to "2". Without such a line, as when the PDF is missing, the result is
// -1, which equals no page count a test expects.
int PaginasDoPdf(const QString& arquivo)
{
    const Execucao e = Executar("pdfinfo", {arquivo});
    for (const QString& linha : e.saida.split('\n'))
        if (linha.startsWith("Pages:"))
            return linha.mid(6).trimmed().toInt();
    return -1;
}

// Works on its own copy of the title, so the caller's stays as it was. Both parts are set
// explicitly, whatever the title held for them before.
TTitulo ComPartes(TTitulo t, bool entrega, bool ficha)
{
    t.ImprimeComprovanteEntrega = entrega ? aSim : aNao;
    t.ImprimeFichaRegistro = ficha ? tSim : tNao;
    return t;
}

// Gives a title that leads CriarFormularioBoleto to the wanted form, so the two must agree. The
// unregistered form needs two things together, bank 399 and CobrancaRegistrada 0; with 1 the same
// bank prints on the standard form. Padrao leaves the switch and takes bank 341 below.
TTitulo TituloDoFormulario(TModeloBoleto modelo)
{
    switch (modelo) {
        case TModeloBoleto::SemRegistro: {
            TTitulo t = TituloBoleto("399");
            t.CobrancaRegistrada = 0;
            t.NossoNumero = "1234567890123000";
            t.Cedente.CodigoCedente = "1234567";
            return t;
        }
        case TModeloBoleto::Banco104: return TituloBoleto("104");
        case TModeloBoleto::Banco021: return TituloBoleto("021");
        case TModeloBoleto::Padrao: break;
    }
    return TituloBoleto("341");
}

// The name appears in the test traces and also becomes the name of the picture file in
// FigurasDosQuatroFormularios, so two forms with one name would overwrite each other's picture.
const char* NomeDoModelo(TModeloBoleto modelo)
{
    switch (modelo) {
        case TModeloBoleto::SemRegistro: return "TBoletoSemRegistro";
        case TModeloBoleto::Banco104: return "TBoleto104";
        case TModeloBoleto::Banco021: return "TBoleto021";
        case TModeloBoleto::Padrao: break;
    }
    return "TBoleto";
}

const TModeloBoleto kModelos[] = {TModeloBoleto::Padrao, TModeloBoleto::SemRegistro, TModeloBoleto::Banco104,
                                  TModeloBoleto::Banco021};

// Each test gets its own temporary folder and its own output devices that record their use.
class SaidaBoleto : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        // The old value has to be read before the next line replaces it; TearDown puts it back.
        // With TMPDIR pointing into the test's folder, the PDFs that GerarPDF writes land there
        // and ArquivosTemporarios can count them.
        antigoTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", pasta.path().toUtf8());
        TSaidaBoleto saida;
        saida.Visualizar = [this](const report::Document& d, const QString& titulo, bool padraoMotor) {
            visualizacoes << titulo;
            paginasVistas = d.PageCount();
            motorPadrao = padraoMotor;
        };
        // The failure is thrown before anything is recorded, so a print that failed leaves
        // impressoes and paginasImpressas unchanged.
        saida.Imprimir = [this](const report::Document& d, const QString& impressora) {
            if (falhaImpressao)
                throw ECobranca("Impressora fora de linha");
            impressoes << impressora;
            paginasImpressas = d.PageCount();
        };
        // The list is read when the device asks for it, not when it is installed, so a test can
        // change impressoras between two calls.
        saida.Impressoras = [this] { return impressoras; };
        DefinirSaidaBoleto(saida);
    }
    void TearDown() override
    {
        // The recording functions hold a pointer to this fixture, which is destroyed after the
        // test, so they must be taken out here.
        DefinirSaidaBoleto({});
        qputenv("TMPDIR", antigoTmp);
    }
    // QDir::System is needed to list links whose target does not exist; QDir::Files alone leaves
    // them out.
    QStringList ArquivosTemporarios() const { return QDir(pasta.path()).entryList(QDir::Files | QDir::System); }

    QTemporaryDir pasta;
    QByteArray antigoTmp;
    // One entry per call: the window title for a preview, the printer name for a print. The page
    // counts below keep only the last call's value.
    QStringList visualizacoes, impressoes;
    QStringList impressoras;
    int paginasVistas = 0, paginasImpressas = 0;
    bool motorPadrao = false;
    bool falhaImpressao = false;
};

} // namespace

// Bank 399 is the one tried with both registration values, because there the value changes the
// form. Bank "21", given without its leading zero, must still reach the form of 021.
TEST_F(SaidaBoleto, FormularioPeloBanco)
{
    struct Caso {
        const char* banco;
        int registrada;
        TModeloBoleto modelo;
    };
    const Caso casos[] = {
        {"399", 1, TModeloBoleto::Padrao},   {"399", 0, TModeloBoleto::SemRegistro},
        {"104", 0, TModeloBoleto::Banco104}, {"21", 1, TModeloBoleto::Banco021},
        {"341", 0, TModeloBoleto::Padrao},   {"237", 1, TModeloBoleto::Padrao},
    };
    for (const Caso& c : casos) {
        TTitulo t = TituloBoleto(c.banco);
        t.CobrancaRegistrada = c.registrada;
        EXPECT_EQ(CriarFormularioBoleto(t)->Modelo(), c.modelo) << c.banco << "/" << c.registrada;
    }
}

TEST_F(SaidaBoleto, PaginasDoPdfPelasPartesOpcionais)
{
    struct Caso {
        bool entrega, ficha;
        int paginas;
    };
    // A page count of 0 marks the case whose result depends on the form. With the registration
    // slip alone, the standard form and that of 021 give 1 page and the other two give 2.
    for (const Caso c : {Caso{false, false, 1}, Caso{true, true, 2}, Caso{true, false, 1}, Caso{false, true, 0}}) {
        for (TModeloBoleto modelo : kModelos) {
            // The registration slip alone fits beside the two others only on the forms whose
            // receipt and compensation slip are the shorter ones (367 + 339 + 378 pixels).
            const bool curtos = modelo == TModeloBoleto::Padrao || modelo == TModeloBoleto::Banco021;
            const int paginas = c.paginas ? c.paginas : curtos ? 1 : 2;
            SCOPED_TRACE(std::string(NomeDoModelo(modelo)) + (c.entrega ? " entrega" : "") + (c.ficha ? " ficha" : ""));
            TTitulo t = ComPartes(TituloDoFormulario(modelo), c.entrega, c.ficha);
            QStringList mensagens;
            const QString arquivo = t.GerarPDF("", "A", mensagens);
            EXPECT_EQ(PaginasDoPdf(arquivo), paginas);
            QFile::remove(arquivo);
        }
    }
}

// The name is "Tit", the slip number, the document number, the date and the time. Dots, slashes,
// blanks and the accented letter are dropped, while "_" and "-" stay: "12/3.4" gives 1234 and
// "../../etc/pass wd_ç-1" gives etcpasswd_-1. Then come 10032025 and 090507. At midnight the time
// part is left out altogether.
TEST_F(SaidaBoleto, NomeDoArquivoSoComCaracteresSeguros)
{
    TTitulo t = TituloBoleto("341");
    t.NossoNumero = "12/3.4";
    t.NumeroDocumento = "../../etc/pass wd_ç-1";
    EXPECT_EQ(NomeArquivoPDF(t, QDateTime(QDate(2025, 3, 10), QTime(9, 5, 7))), "Tit1234etcpasswd_-110032025090507.pdf");
    EXPECT_EQ(NomeArquivoPDF(t, QDateTime(QDate(2025, 3, 10), QTime(0, 0))), "Tit1234etcpasswd_-110032025.pdf");

    // The slip number must be a number to print; the document number is free text.
    t.NossoNumero = "123";
    QStringList mensagens;
    const QString arquivo = t.GerarPDF("", "A", mensagens);
    // The document number holds "../", so the folder is checked as well as the name. The exact
    // list two lines below also shows that no auxiliary file stays behind.
    EXPECT_EQ(QFileInfo(arquivo).absolutePath(), QDir(pasta.path()).absolutePath());
    EXPECT_TRUE(QFileInfo(arquivo).fileName().startsWith("Tit123etcpasswd_-1"));
    EXPECT_EQ(ArquivosTemporarios(), QStringList{QFileInfo(arquivo).fileName()});
}

TEST_F(SaidaBoleto, DoisPdfsDoMesmoTituloNaoSeSubstituem)
{
    TTitulo t = TituloBoleto("237");
    QStringList mensagens;
    // Both calls usually fall within the same second and so start from the same name. If the
    // second changes between them the names differ by their time alone, which is why the suffix
    // rule is tested again below with a fixed name.
    const QString primeiro = t.GerarPDF("", "A", mensagens);
    const QString segundo = t.GerarPDF("", "A", mensagens);
    EXPECT_NE(primeiro, segundo);
    EXPECT_TRUE(QFileInfo(primeiro).size() > 0);
    EXPECT_TRUE(QFileInfo(segundo).size() > 0);

    // A name already taken, by a file or by a link, is never written through.
    TBoleto f;
    PreencherBoleto(t, f);
    const QString ocupado = pasta.filePath("Tit1.pdf");
    {
        // The inner block closes the file, so its text is on disk before GerarArquivoPDF looks at
        // the folder.
        QFile velho(ocupado);
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        velho.write("antigo");
    }
    const QString alvo = pasta.filePath("alvo.txt");
    {
        QFile a(alvo);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.write("intacto");
    }
    ASSERT_TRUE(QFile::link(alvo, pasta.filePath("Tit1_2.pdf")));
    // This link points to nothing, and an existence test that follows links would report the name
    // as free. Writing through it would create "inexistente", which the last check of the test
    // rules out.
    ASSERT_TRUE(QFile::link(pasta.filePath("inexistente"), pasta.filePath("Tit1_3.pdf")));
    // Tit1.pdf is a file, Tit1_2.pdf a link to a file and Tit1_3.pdf a dangling link, so the first
    // free name is Tit1_4.pdf.
    EXPECT_EQ(GerarArquivoPDF(f, ocupado, "A"), pasta.filePath("Tit1_4.pdf"));
    QFile velho(ocupado), a(alvo);
    ASSERT_TRUE(velho.open(QIODevice::ReadOnly));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(velho.readAll(), "antigo");
    EXPECT_EQ(a.readAll(), "intacto");
    EXPECT_FALSE(QFileInfo::exists(pasta.filePath("inexistente")));
}

TEST_F(SaidaBoleto, InstrucoesDevolvidasPeloPdf)
{
    TTitulo t = TituloBoleto("237");
    t.GeraObsevacaoPadraoVariaveis = 1;
    t.ValorMoraJuros = Currency::FromCents(50);
    // The line already in the list must be gone afterwards: a successful call replaces the
    // contents and does not append. A failed call leaves them alone, as
    // FalhaDoPreenchimentoNaoDeixaArquivo checks.
    QStringList mensagens{"linha de outro boleto"};
    t.GerarPDF("", "A", mensagens);
    EXPECT_EQ(mensagens, (QStringList{"Cobrar juros de R$ 0,50 por dia de atraso", "Não receber após 30 dias do vencimento"}));
}

// A slip number of zero is refused while the form is being filled. That must happen before any
// effect shows: the caller's messages stay, no file appears and the print asked for with "I" never
// reaches the device. The image and the preview stop at the same refusal.
TEST_F(SaidaBoleto, FalhaDoPreenchimentoNaoDeixaArquivo)
{
    TTitulo t = TituloBoleto("237");
    t.NossoNumero = "0";
    QStringList mensagens{"fica"};
    EXPECT_EQ(Mensagem([&] { t.GerarPDF("I", "", mensagens); }), "Nosso Número em branco ou Inválido (0)!");
    EXPECT_EQ(mensagens, QStringList{"fica"});
    EXPECT_TRUE(ArquivosTemporarios().isEmpty());
    EXPECT_TRUE(impressoes.isEmpty());
    EXPECT_THROW(t.ImagemBoleto(), ECobranca);
    EXPECT_THROW(t.Visualizar(), ECobranca);
    EXPECT_TRUE(visualizacoes.isEmpty());
}

TEST_F(SaidaBoleto, OperacaoPelaPrimeiraLetra)
{
    struct Caso {
        const char* operacao;
        int impressoes, visualizacoes;
    };
    // The first letter decides and its case counts: "I" prints and "V" previews, while "imprimir"
    // and "v" do neither. Any other text, or none, just leaves the PDF, which must exist in all
    // the rows.
    const Caso casos[] = {{"Imprimir", 1, 0}, {"I", 1, 0}, {"imprimir", 0, 0}, {"Visualizar", 0, 1},
                          {"v", 0, 0},        {"", 0, 0},  {"X", 0, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.operacao);
        // The recorded lists belong to the fixture and outlive a row, so they are emptied to count
        // one call at a time.
        impressoes.clear();
        visualizacoes.clear();
        TTitulo t = TituloBoleto("237");
        QStringList mensagens;
        const QString arquivo = t.GerarPDF(c.operacao, "A", mensagens);
        EXPECT_TRUE(QFileInfo::exists(arquivo));
        EXPECT_EQ(impressoes.size(), c.impressoes);
        EXPECT_EQ(visualizacoes.size(), c.visualizacoes);
    }
}

TEST_F(SaidaBoleto, ImpressoraPdfConformeAOrigem)
{
    impressoras = {"HP LaserJet", "Microsoft Print to PDF", "CutePDF Writer"};
    TTitulo t = TituloBoleto("237");
    QStringList mensagens;
    t.GerarPDF("I", "", mensagens);
    t.GerarPDF("I", "A", mensagens);
    impressoras = {"HP LaserJet"};
    t.GerarPDF("I", "B", mensagens);
    // In call order: an empty origin picks the first of the two PDF printers listed; origin "A"
    // names no printer although the list is the same; origin "B" finds no PDF printer in the list
    // and also passes an empty name.
    EXPECT_EQ(impressoes, (QStringList{"Microsoft Print to PDF", "", ""}));
}

// The file must be gone when the printing throws, and the device's own message must reach the
// caller unchanged.
TEST_F(SaidaBoleto, FalhaDaImpressaoRemoveOPdf)
{
    falhaImpressao = true;
    TTitulo t = TituloBoleto("237");
    QStringList mensagens;
    EXPECT_EQ(Mensagem([&] { t.GerarPDF("I", "A", mensagens); }), "Impressora fora de linha");
    EXPECT_TRUE(ArquivosTemporarios().isEmpty());
}

TEST_F(SaidaBoleto, VisualizarEImprimirUsamOFormularioDoBanco)
{
    for (TModeloBoleto modelo : kModelos) {
        SCOPED_TRACE(NomeDoModelo(modelo));
        visualizacoes.clear();
        impressoes.clear();
        TTitulo t = ComPartes(TituloDoFormulario(modelo), true, true);
        t.Visualizar();
        t.Imprimir();
        // A second form, filled from the same title, supplies the expected window title, so the
        // test repeats no text of its own.
        auto f = CriarFormularioBoleto(t);
        PreencherFormulario(t, *f);
        EXPECT_EQ(visualizacoes, QStringList{f->ReportTitle});
        EXPECT_EQ(paginasVistas, 2);
        EXPECT_EQ(motorPadrao, modelo == TModeloBoleto::SemRegistro);
        // A list with one empty name means one print call without a chosen printer, which differs
        // from an empty list, meaning no call at all.
        EXPECT_EQ(impressoes, QStringList{QString()});
        EXPECT_EQ(paginasImpressas, 2);
    }
}

TEST_F(SaidaBoleto, JanelaDeVisualizacaoFechaERetorna)
{
    // Removing the recorders makes Visualizar open its real window.
    DefinirSaidaBoleto({});
    QString titulo;
    // Visualizar does not return while its modal window is open, so the closing has to be
    // scheduled before the call. The timer fires inside the window's event loop, keeps the title
    // for the check and closes the window.
    QTimer::singleShot(300, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            titulo = w->windowTitle();
            w->close();
        }
    });
    TTitulo t = TituloBoleto("341");
    t.Visualizar();
    EXPECT_EQ(titulo, " Cobrança - NF-1234  Banco Itaú S.A. - Sacado: José da Silva");
}

TEST_F(SaidaBoleto, ImagemDoBoletoSempreNoFormularioPadrao)
{
    TTitulo t = TituloBoleto("104");
    const QImage imagem = t.ImagemBoleto();
    // An A4 page at 96 dots per inch: 210 mm give 794 pixels and 297 mm give 1123.
    EXPECT_EQ(imagem.size(), QSize(794, 1123));
    EXPECT_EQ(imagem.format(), QImage::Format_Mono);

    TBoleto padrao;
    PreencherBoleto(t, padrao);
    EXPECT_EQ(imagem, padrao.Preparar()->PageImage(0, 96, true));
    TBoleto104 caixa;
    PreencherBoleto104(t, caixa);
    // Without this check the equality above would prove little: it shows that the form of bank 104
    // really draws a different picture.
    EXPECT_NE(imagem, caixa.Preparar()->PageImage(0, 96, true));
}

namespace {

// Rows of the image that are almost all black between the given columns: the horizontal rules.
QList<int> LinhasPretas(const QImage& imagem, int de, int ate)
{
    QList<int> linhas;
    for (int y = 0; y < imagem.height(); ++y) {
        int pretos = 0;
        for (int x = de; x < ate; ++x)
            pretos += qGray(imagem.pixel(x, y)) < 128;
        // Column ate is not counted. For columns 20 to 769 the limit is 750 * 9 / 10 = 675, so a
        // row needs at least 676 dark pixels. A rule two pixels thick gives two rows.
        if (pretos > (ate - de) * 9 / 10)
            linhas << y;
    }
    return linhas;
}

} // namespace

TEST_F(SaidaBoleto, FichaDeCompensacaoCortadaOndeElaEsta)
{
    struct Caso {
        bool entrega, ficha;
    };
    for (const Caso c : {Caso{false, false}, Caso{false, true}, Caso{true, false}, Caso{true, true}}) {
        SCOPED_TRACE(std::string(c.entrega ? "entrega " : "") + (c.ficha ? "ficha" : ""));
        TTitulo t = ComPartes(TituloBoleto("341"), c.entrega, c.ficha);
        // The optional parts move the slip to another place on the page or to another page, yet
        // the cut must have the same size and the same rules in the four cases.
        const QImage ficha = t.ImagemFichaCompensacao();
        EXPECT_EQ(ficha.size(), QSize(794, 1123 - 719));
        EXPECT_EQ(ficha.format(), QImage::Format_Mono);
        // The compensation slip's rules, 5 pixels below its top and stretched 794/727 across:
        // its header's foot (36), rows 1 to 4 (59, 84, 109, 133), the instructions' foot (253)
        // and the payer's foot (310).
        const QList<int> linhas = LinhasPretas(ficha, 20, 770);
        for (int esperado : {36, 59, 84, 109, 133, 253, 310}) {
            // One pixel of tolerance absorbs the rounding of the drawing: the rule at 36 is
            // accepted on rows 40 to 42.
            const bool achou = std::any_of(linhas.begin(), linhas.end(), [&](int y) { return std::abs(y - (esperado + 5)) <= 1; });
            EXPECT_TRUE(achou) << "linha " << esperado;
        }
        // Nothing above the slip's header.
        EXPECT_TRUE(linhas.isEmpty() || linhas.front() >= 36);
    }
}

namespace {

QString LerCodigoDeBarras(const QString& pdf, int pagina, const QString& png)
{
    // pdftoppm adds ".png" to the prefix itself, so the four last characters are cut here; png
    // must therefore end in ".png". The -singlefile option keeps the page number out of the name,
    // and zbarimg then finds the file under the name given.
    const QString prefixo = png.chopped(4);
    const Execucao r = Executar("pdftoppm", {"-r", "300", "-png", "-f", QString::number(pagina), "-l",
                                             QString::number(pagina), "-singlefile", pdf, prefixo});
    // The marker can equal no bar code, so the comparison fails and shows which of the two
    // programs stopped.
    if (r.codigo != 0)
        return "<pdftoppm falhou>";
    const Execucao z = Executar("zbarimg", {"--raw", "-q", png});
    return z.saida.trimmed();
}

QString TextoDoPdf(const QString& pdf)
{
    // The "-" sends the text to standard output, where Executar collects it. A failed run gives an
    // empty text, in which no search succeeds.
    return Executar("pdftotext", {pdf, "-"}).saida;
}

} // namespace

TEST_F(SaidaBoleto, CodigoDeBarrasELinhaDigitavelLidosDoPdf)
{
    for (TModeloBoleto modelo : kModelos) {
        for (bool ambas : {false, true}) {
            SCOPED_TRACE(std::string(NomeDoModelo(modelo)) + (ambas ? " duas páginas" : ""));
            TTitulo t = ComPartes(TituloDoFormulario(modelo), ambas, ambas);
            // CodigoBarra changes the title it is called on, for instance by filling ChaveASBACE,
            // so it runs on a copy. GerarPDF then has to work out its values from an untouched
            // title, and the copy still holds the key compared below.
            TTitulo copia = t;
            const TCobCodBar codigo = copia.CodigoBarra();
            ASSERT_EQ(codigo.Codigo.size(), 44);
            QStringList mensagens;
            const QString pdf = t.GerarPDF("", "A", mensagens);
            // With both optional parts on, the compensation slip and its bar code are on the
            // second page.
            EXPECT_EQ(LerCodigoDeBarras(pdf, ambas ? 2 : 1, pasta.filePath("pagina.png")), codigo.Codigo);
            const QString texto = TextoDoPdf(pdf);
            EXPECT_TRUE(texto.contains(codigo.LinhaDigitavel())) << texto.toStdString();
            if (modelo == TModeloBoleto::Banco021) {
                EXPECT_TRUE(texto.contains("CHAVE ASBACE: " + copia.ChaveASBACE));
            }
            QFile::remove(pdf);
        }
    }
}

TEST_F(SaidaBoleto, FigurasDosQuatroFormularios)
{
    // This folder is set by the build and is not the temporary one, so the pictures remain after
    // the run for a person to look at.
    const QDir saida(QStringLiteral(BOLETO_SAIDA_IMAGENS));
    ASSERT_TRUE(saida.mkpath("."));
    for (TModeloBoleto modelo : kModelos) {
        TTitulo t = TituloDoFormulario(modelo);
        t.SacadoAvalista.Nome = "Avalista Exemplo";
        t.SacadoAvalista.TipoInscricao = tiPessoaJuridica;
        t.SacadoAvalista.NumeroCPFCGC = "98765432000110";
        t.Cedente.LinhaDigitavelRecibPagador = "1";
        t.GeraObsevacaoPadraoVariaveis = 1;
        t.ValorMoraJuros = Currency::FromCents(41);
        t.DataProtesto = TDateTime::EncodeDate(2025, 3, 20);
        QStringList mensagens;
        const QString pdf = t.GerarPDF("", "A", mensagens);
        const QString png = saida.filePath(QString::fromLatin1(NomeDoModelo(modelo)) + ".png");
        // An old picture is removed first; otherwise a failed conversion would leave it in place
        // and the checks would pass on it.
        QFile::remove(png);
        const Execucao r = Executar("pdftoppm", {"-r", "110", "-png", "-f", "1", "-l", "1", "-singlefile", pdf,
                                                 png.chopped(4)});
        EXPECT_EQ(r.codigo, 0);
        // At 110 dots per inch an A4 page is about 909 pixels wide, while an image that cannot be
        // loaded has width 0.
        EXPECT_TRUE(QImage(png).width() > 800) << png.toStdString();
    }
    // And the standard form with every part on, on its two pages.
    TTitulo t = ComPartes(TituloBoleto("341"), true, true);
    QStringList mensagens;
    const QString pdf = t.GerarPDF("", "A", mensagens);
    for (int pagina : {1, 2}) {
        const QString png = saida.filePath(QStringLiteral("TBoleto-completo-%1.png").arg(pagina));
        QFile::remove(png);
        Executar("pdftoppm", {"-r", "110", "-png", "-f", QString::number(pagina), "-l", QString::number(pagina),
                              "-singlefile", pdf, png.chopped(4)});
        EXPECT_TRUE(QFileInfo::exists(png)) << png.toStdString();
    }
}
