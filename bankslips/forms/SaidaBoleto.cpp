/*
 * Turns a filled title into its visible results: preview, print, PDF file or slip image. The
 * output operations at the end build a form, fill it, then hand it on. Visualizar, Imprimir and
 * GerarPDF choose the form by bank, while the two image operations use the standard one. For a
 * PDF, a cleaned file name is built, the name is reserved by creating an empty file, and the
 * laid-out document is saved over it; a failure at any later step removes that file again.
 */
#include "SaidaBoleto.h"

#include "Boleto021.h"
#include "Boleto104.h"
#include "Boleto5.h"
#include "Boleto5SemRegistro.h"

#include "report/Document.h"
#include "textfile/TargetFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <cmath>

namespace Cobranca {

std::unique_ptr<TFormularioBoleto> CriarFormularioBoleto(const TTitulo& ATitulo)
{
    const QString banco = ATitulo.Cedente.ContaBancaria.Banco.Codigo();
    // A registered title of bank 399 fails this test, matches no later one and so gets the
    // standard form. Codes are compared as text, so "021" needs its leading zero.
    if (banco == "399" && ATitulo.CobrancaRegistrada == 0)
        return std::make_unique<TBoletoSemRegistro>();
    if (banco == "104")
        return std::make_unique<TBoleto104>();
    if (banco == "021")
        return std::make_unique<TBoleto021>();
    return std::make_unique<TBoleto>();
}

void PreencherFormulario(TTitulo& ATitulo, TFormularioBoleto& AFormulario)
{
    // The casts are unchecked: they hold only while each form class reports the model that belongs
    // to it. A new model needs its own case here, since without one the form would stay unfilled.
    switch (AFormulario.Modelo()) {
        case TModeloBoleto::Padrao: PreencherBoleto(ATitulo, static_cast<TBoleto&>(AFormulario)); break;
        case TModeloBoleto::SemRegistro:
            PreencherBoletoSemRegistro(ATitulo, static_cast<TBoletoSemRegistro&>(AFormulario));
            break;
        case TModeloBoleto::Banco104: PreencherBoleto104(ATitulo, static_cast<TBoleto104&>(AFormulario)); break;
        case TModeloBoleto::Banco021: PreencherBoleto021(ATitulo, static_cast<TBoleto021&>(AFormulario)); break;
    }
}

namespace {

QString CaracteresSeguros(const QString& texto)
{
    QString r;
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        // The ranges are spelled out because Unicode letter tests would also let accented letters
        // through. Separators are dropped, not replaced: "12/345-6" becomes "12345-6".
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '-' || u == '_')
            r += c;
    }
    return r;
}

QString SomenteDigitosDe(const QString& texto)
{
    QString r;
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            r += c;
    return r;
}

// Creates the file, failing when the name exists (a link included); the next free name otherwise.
QString CriarArquivoExclusivo(const QString& caminho)
{
    // The extension comes off first so that the counter lands before it: "x.pdf", then "x_2.pdf",
    // up to "x_9999.pdf".
    const QString base = caminho.endsWith(QLatin1String(".pdf")) ? caminho.chopped(4) : caminho;
    for (int n = 1; n < 10000; ++n) {
        const QString nome = n == 1 ? base + ".pdf" : base + "_" + QString::number(n) + ".pdf";
        QFile arquivo(nome);
        // NewOnly checks and creates in one step, so two processes cannot both win the same name.
        // The empty file left behind holds the name until the PDF is written.
        if (arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            arquivo.close();
            return nome;
        }
        // Only a taken name leads to the next number; another cause, such as a folder without
        // write permission, is raised at once. The link test is needed because exists() follows
        // links and answers false for a dangling one.
        const QFileInfo existente(nome);
        if (existente.exists() || existente.isSymLink())
            continue;
        throw ECobranca(Formatar(QStringLiteral("Não foi possível criar o arquivo PDF \"%s\": %s"),
                                 {nome, textfile::SystemReason(arquivo.errorString())}));
    }
    throw ECobranca(Formatar(QStringLiteral("Não há nome livre para o arquivo PDF \"%s\""), {caminho}));
}

// The temporary-files folder, ending with its separator.
QString PastaTemporaria()
{
    QString pasta = QDir::tempPath();
    if (!pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    return pasta;
}

} // namespace

QString NomeArquivoPDF(const TTitulo& ATitulo, const QDateTime& momento)
{
    // The system's date-and-time text, its time left out at midnight, reduced to its digits.
    QString texto = momento.date().toString(QStringLiteral("dd/MM/yyyy"));
    if (momento.time() != QTime(0, 0))
        texto += QLatin1Char(' ') + momento.time().toString(QStringLiteral("hh:mm:ss"));
    // Slip number "123-4", document "55/A" and 5 March 2024 14:07:09 give
    // "Tit123-455A05032024140709.pdf". Two calls within one second can yield the same name, which
    // CriarArquivoExclusivo then tells apart.
    return QStringLiteral("Tit") + CaracteresSeguros(ATitulo.NossoNumero) + CaracteresSeguros(ATitulo.NumeroDocumento)
        + SomenteDigitosDe(texto) + QStringLiteral(".pdf");
}

void SelecionarImpressoraPDF(TFormularioBoleto& AFormulario)
{
    // The match ignores case. When no printer name holds "PDF", the form keeps the printer it had.
    for (const QString& nome : SaidaBoleto().Impressoras())
        if (nome.toUpper().contains(QLatin1String("PDF"))) {
            if (AFormulario.Impressora != nome)
                AFormulario.Impressora = nome;
            return;
        }
}

QString GerarArquivoPDF(TFormularioBoleto& AFormulario, const QString& caminho, const QString& OrigemGeracao)
{
    if (OrigemGeracao != QLatin1String("A"))
        SelecionarImpressoraPDF(AFormulario);
    // Laid out before the file is created, so a failure here leaves nothing on disk.
    const auto documento = AFormulario.Preparar();
    const QString nome = CriarArquivoExclusivo(caminho);
    try {
        documento->SavePdf(nome);
    } catch (...) {
        // Removes the reserved file, which may be empty or half written, and passes the error on.
        QFile::remove(nome);
        throw;
    }
    return nome;
}

TPosicaoBanda PosicaoBanda(const report::Document& documento, const TBanda& banda)
{
    // The band is found through a marker element of the laid-out document, and the first page
    // holding it wins. The top is turned from millimetres into pixels at 96 per inch: 127 mm gives
    // 480. Without a marker the page stays -1, which callers must test.
    const QString marca = MarcaBanda(banda);
    for (int p = 0; p < documento.PageCount(); ++p)
        for (const report::Element& e : documento.pages[std::size_t(p)].elements)
            if (e.name == marca)
                return TPosicaoBanda{p, e.rect.top() / 25.4 * 96.0};
    return TPosicaoBanda{};
}

// ---------------------------------------------------------------------------------------------
// The title's output operations

void TTitulo::Visualizar()
{
    const auto formulario = CriarFormularioBoleto(*this);
    PreencherFormulario(*this, *formulario);
    formulario->Preview();
}

void TTitulo::Imprimir()
{
    const auto formulario = CriarFormularioBoleto(*this);
    PreencherFormulario(*this, *formulario);
    formulario->Print();
}

QString TTitulo::GerarPDF(const QString& Operacao, const QString& OrigemGeracao, QStringList& MensagemInstrucao)
{
    const QString caminho = PastaTemporaria() + NomeArquivoPDF(*this, QDateTime::currentDateTime());
    const auto formulario = CriarFormularioBoleto(*this);
    PreencherFormulario(*this, *formulario);
    MensagemInstrucao.clear();
    // Read back from the filled form, so it must follow PreencherFormulario. The list is already
    // set if writing the PDF fails afterwards.
    MensagemInstrucao << formulario->Controle(QStringLiteral("txtInstrucoes")).Lines;
    const QString arquivo = GerarArquivoPDF(*formulario, caminho, OrigemGeracao);
    // The caller gets the path only when everything succeeded; a file it never hears of is removed.
    try {
        if (Operacao.startsWith(QLatin1Char('I')))
            formulario->Print();
        else if (Operacao.startsWith(QLatin1Char('V')))
            formulario->Preview();
    } catch (...) {
        QFile::remove(arquivo);
        throw;
    }
    return arquivo;
}

QImage TTitulo::ImagemBoleto()
{
    // The standard form for every bank, as the slip image has always been drawn.
    TBoleto formulario;
    PreencherBoleto(*this, formulario);
    return formulario.Preparar()->PageImage(0, 96, true);
}

QImage TTitulo::ImagemFichaCompensacao()
{
    TBoleto formulario;
    PreencherBoleto(*this, formulario);
    const auto documento = formulario.Preparar();
    // Cut where the compensation slip really lies, on its own page, from 5 pixels above its top.
    const TPosicaoBanda posicao = PosicaoBanda(*documento, formulario.bandDetalhe);
    // No marker found: a null image is returned, and indexing page -1 is avoided.
    if (posicao.pagina < 0)
        return QImage();
    const QImage pagina = documento->PageImage(posicao.pagina, 96, true);
    const int largura = pagina.width();
    const int altura = pagina.height();
    const int topo = int(std::lround(posicao.topo)) - 5;
    // The height follows from the page image: 1123 pixels high gives a slip of 404.
    QImage ficha(largura, altura - 719, QImage::Format_RGB32);
    ficha.fill(Qt::white);
    {
        // The inner block ends the painter before the image is converted. The 727 columns from 35
        // to 762 are stretched over the full page width, which trims the side margins.
        QPainter p(&ficha);
        p.drawImage(QRect(0, 0, largura, altura - 719), pagina, QRect(35, topo, 762 - 35, altura - 720));
    }
    return ficha.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

} // namespace Cobranca
