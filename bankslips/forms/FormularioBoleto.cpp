/*
 * Lays out a bank slip as four bands of named controls on a pixel grid, then turns them into a
 * report document for preview or printing. The constructor places the controls, with captions,
 * logos and row positions chosen by TModeloBoleto, and leaves the value fields blank. Those are to
 * be filled by name through Find or Controle before Preview or Print, because Relatorio copies the
 * controls as they stand when it is called. Logos come from a cache shared by the forms, and
 * output goes through a replaceable set of functions, also shared.
 */
#include "FormularioBoleto.h"

#include "report/Report.h"
#include "report/Viewer.h"

#include <QDialog>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPrinterInfo>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace Cobranca {

// ---------------------------------------------------------------------------------------------
// Controls and bands

TControle::TControle(TBanda& banda, QString nome, TTipoControle tipo, const QRectF& posicao)
    : Left(posicao.left()), Top(posicao.top()), Width(posicao.width()), Height(posicao.height()),
      m_banda(banda), m_nome(std::move(nome)), m_tipo(tipo)
{
}

// Goes one above the highest of the other controls in the band, and stays put when it is already
// above them. With own z 1 and others at 0 and 3 the candidates are 1, 1 and 4, so it becomes 4. A
// tie counts as not being in front: 0 against 0 gives 1.
void TControle::BringToFront()
{
    int topo = m_z;
    for (const auto& c : m_banda.m_controles)
        if (c.get() != this)
            topo = std::max(topo, c->m_z + 1);
    m_z = topo;
}

// The mirror of BringToFront: one below the lowest of the others. With own z 0 and others at 0 and
// -2 the candidates are 0, -1 and -3, so it becomes -3.
void TControle::SendToBack()
{
    int fundo = m_z;
    for (const auto& c : m_banda.m_controles)
        if (c.get() != this)
            fundo = std::min(fundo, c->m_z - 1);
    m_z = fundo;
}

// The controls live on the heap behind unique_ptr, so a returned reference stays valid while later
// calls make the vector grow. Names are not checked for duplicates; Find would return the one
// added first.
TControle& TBanda::Add(const QString& nome, TTipoControle tipo, const QRectF& posicao)
{
    m_controles.push_back(std::make_unique<TControle>(*this, nome, tipo, posicao));
    return *m_controles.back();
}

TControle* TBanda::Find(const QString& nome) const
{
    // Case is ignored because the layout's names are not uniform in it: "imgNomebancoFibra2" is
    // also found as "imgNomeBancoFibra2".
    for (const auto& c : m_controles)
        if (c->Name().compare(nome, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Logos

const std::vector<TLogotipoBanco>& LogotiposBoleto()
{
    // Bank 399 must stay first, because MontarLogotipos takes front() for the SemRegistro form.
    // After the bank code come the control names for delivery receipt, payer's receipt,
    // registration slip and compensation slip; an empty name means that the part gets no picture
    // of that bank. The names are written out because they follow no single pattern, as
    // "imgNomeBanco03" and "imgNomeBancoReal3" show.
    static const std::vector<TLogotipoBanco> logotipos = {
        {"399", "imgNomeBancoEntrega", "imgNomeBanco", "imgNomeBanco2", "imgNomeBanco03"},
        {"356", "imgNomeBancoEntregaReal", "imgNomeBancoReal", "imgNomeBancoReal2", "imgNomeBancoReal3"},
        {"033", "", "imgNomeBancoSantander", "imgNomeBancoSantander2", "imgNomeBancoSantander3"},
        {"748", "imgNomeBancoEntregaSicredi", "imgNomeBancoSicredi", "imgNomeBancoSicredi2", "imgNomeBancoSicredi3"},
        {"341", "imgNomeBancoEntregaItau", "imgNomeBancoItau", "imgNomeBancoItau2", "imgNomeBancoItau3"},
        {"653", "imgNomeBancoEntregaVoiter", "imgNomeBancoVoiter", "imgNomeBancoVoiter2", "imgNomeBancoVoiter3"},
        {"246", "imgNomeBancoEntregaABC", "imgNomeBancoABC", "imgNomeBancoABC2", "imgNomeBancoABC3"},
        {"212", "imgNomeBancoEntregaOriginal", "imgNomeBancoOriginal", "imgNomeBancoOriginal2",
         "imgNomeBancoOriginal3"},
        {"756", "imgNomeBancoEntregaSicoob", "imgNomeBancoSicoob", "imgNomeBancoSicoob2", "imgNomeBancoSicoob3"},
        {"707", "", "imgNomeBancoDaycoval1", "imgNomeBancoDaycoval2", "imgNomeBancoDaycoval3"},
        {"224", "", "imgNomeBancoFibra1", "imgNomebancoFibra2", "imgNomeBancoFibra3"},
        {"643", "imgNomeBancoEntregaPine", "imgNomeBancoPine1", "imgNomeBancoPine2", "imgNomeBancoPine3"},
        {"329", "imgNomeBancoEntregaQI", "imgNomeBancoQI", "imgNomeBancoQI2", "imgNomeBancoQI3"},
        {"604", "imgNomeBancoEntregaIndustrial", "imgNomeBancoIndustrial", "imgNomeBancoIndustrial2",
         "imgNomeBancoIndustrial3"},
        {"457", "imgNomeBancoEntregaUY3", "imgNomeBancoUY3", "imgNomeBancoUY32", "imgNomeBancoUY33"},
        {"094", "imgNomeBancoEntregaFinaxis", "imgNomeBancoFinaxis", "imgNomeBancoFinaxis2", "imgNomeBancoFinaxis3"},
    };
    return logotipos;
}

namespace {

// Logos are drawn at four times the design grid, so that their text stays sharp on paper.
constexpr int kEscalaLogotipo = 4;

// Gets the name from the bank's rule class, looked up by class name: code "341" asks for
// "TBanco341". An empty result, given when there is no such class or it throws ECobranca, makes
// ImagemLogotipo draw the code alone.
QString NomeDoBanco(const QString& codigo)
{
    const auto regra = CriarRegraBanco(QStringLiteral("TBanco") + codigo);
    if (!regra)
        return QString();
    try {
        return Trim(regra->GetNomeBanco());
    } catch (const ECobranca&) {
        return QString();
    }
}

// The largest pixel size up to `maximo` at which the text fits the width.
QFont FonteQueCabe(const QString& texto, double largura, int maximo, bool negrito)
{
    QFont fonte(QStringLiteral("Liberation Sans"));
    fonte.setBold(negrito);
    // Sizes are tried downwards, so the first that fits is the largest. The last one tried is 7
    // pixels, and a text too wide even for that keeps this size.
    for (int px = maximo; px > 6; --px) {
        fonte.setPixelSize(px);
        if (QFontMetricsF(fonte).horizontalAdvance(texto) <= largura)
            break;
    }
    return fonte;
}

} // namespace

QImage ImagemLogotipo(const QString& codigoBanco, const QSize& caixaPx)
{
    // Shared by the whole process, so that creating many forms draws a logo once per bank and box
    // size. The key joins both, as in "341/134x30", since the delivery receipt uses a taller box
    // than the other parts.
    static QMutex trava;
    static QHash<QString, QImage> cache;
    const QString chave = codigoBanco + QLatin1Char('/') + QString::number(caixaPx.width()) + QLatin1Char('x')
        + QString::number(caixaPx.height());
    {
        // The lock covers the lookup and is released before drawing. Two threads may therefore
        // draw the same logo at once; the later insert just replaces an equal picture. Copying a
        // QImage out shares its pixels, so a hit is cheap.
        QMutexLocker l(&trava);
        const auto it = cache.constFind(chave);
        if (it != cache.constEnd())
            return it.value();
    }
    // A box of 134 by 30 becomes a picture of 536 by 120 pixels, which the report later shrinks
    // back into the box.
    const QSize tamanho = caixaPx * kEscalaLogotipo;
    QImage imagem(tamanho, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    {
        // The inner block ends the painter before the image it draws on is replaced by the
        // converted one.
        QPainter p(&imagem);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setPen(Qt::black);
        const double margem = 4.0 * kEscalaLogotipo;
        const double largura = tamanho.width() - 2 * margem;
        const QString nome = NomeDoBanco(codigoBanco);
        const QString codigo = QStringLiteral("Banco ") + codigoBanco;
        // The name gets the upper 62 percent and the code the rest, with a margin of 16 pixels
        // around them. At a height of 120 the name runs from 16 to 74.4 and the code from 74.4 to
        // 104.
        const QRectF linhaNome(margem, margem, largura, tamanho.height() * 0.62 - margem);
        const QRectF linhaCodigo(margem, tamanho.height() * 0.62, largura, tamanho.height() * 0.38 - margem);
        // Without a bank name the code takes the large bold line, and the second line is left out
        // so that it does not appear twice.
        p.setFont(FonteQueCabe(nome.isEmpty() ? codigo : nome, largura, int(linhaNome.height()), true));
        p.drawText(linhaNome, Qt::AlignCenter, nome.isEmpty() ? codigo : nome);
        if (!nome.isEmpty()) {
            p.setFont(FonteQueCabe(codigo, largura, int(linhaCodigo.height() * 0.9), false));
            p.drawText(linhaCodigo, Qt::AlignHCenter | Qt::AlignTop, codigo);
        }
    }
    // Black text on white needs no colour, and one byte per pixel instead of four keeps the cache
    // small.
    imagem = imagem.convertToFormat(QImage::Format_Grayscale8);
    QMutexLocker l(&trava);
    cache.insert(chave, imagem);
    return imagem;
}

// ---------------------------------------------------------------------------------------------
// Output devices

namespace {

// Shows the document in a modal window and returns when the user closes it. The viewer belongs to
// the dialog through Qt's parent link and works on its own copy of the document, so the caller's
// needs to last no longer than this call. With padraoMotor the window is larger and the page fills
// its width; otherwise the whole page is shown.
void VisualizarPadrao(const report::Document& documento, const QString& titulo, bool padraoMotor)
{
    QDialog janela;
    janela.setWindowTitle(titulo);
    auto* layout = new QVBoxLayout(&janela);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* visor = new report::Viewer(&janela);
    layout->addWidget(visor);
    visor->SetDocument(std::make_shared<const report::Document>(documento));
    if (padraoMotor) {
        janela.resize(800, 600);
        visor->SetZoomSetting(report::Viewer::ZoomSetting::PageWidth);
    } else {
        janela.resize(500, 500);
        visor->SetZoomSetting(report::Viewer::ZoomSetting::WholePage);
    }
    janela.exec();
}

void ImprimirPadrao(const report::Document& documento, const QString& impressora)
{
    documento.PrintTo(impressora);
}

QStringList ImpressorasPadrao()
{
    return QPrinterInfo::availablePrinterNames();
}

// A local static is built at first use, so the output can be set even during static
// initialisation. Nothing locks it: set it before other threads preview or print.
TSaidaBoleto& SaidaAtual()
{
    static TSaidaBoleto saida;
    return saida;
}

} // namespace

void DefinirSaidaBoleto(TSaidaBoleto saida)
{
    // The whole set is replaced, not merged. Functions left empty in the new set fall back to the
    // defaults, so passing an empty TSaidaBoleto restores them.
    SaidaAtual() = std::move(saida);
}

TSaidaBoleto SaidaBoleto()
{
    // Works on a copy, so the defaults filled in below are not stored, and the set given to
    // DefinirSaidaBoleto keeps its gaps.
    TSaidaBoleto s = SaidaAtual();
    if (!s.Visualizar)
        s.Visualizar = VisualizarPadrao;
    if (!s.Imprimir)
        s.Imprimir = ImprimirPadrao;
    if (!s.Impressoras)
        s.Impressoras = ImpressorasPadrao;
    return s;
}

// ---------------------------------------------------------------------------------------------
// Layout of the forms

namespace {

// The first three keep the text at the top of its box; kMeio also centres it vertically, as the
// bank name and code in the header need.
constexpr int kEsquerda = Qt::AlignLeft | Qt::AlignTop;
constexpr int kDireita = Qt::AlignRight | Qt::AlignTop;
constexpr int kCentro = Qt::AlignHCenter | Qt::AlignTop;
constexpr int kMeio = Qt::AlignCenter;

// Places the controls of one band. Tops from the header's foot down move by `dy` (the parts
// whose rules lie a little higher or lower than the payer's receipt's), and from row 3 down also
// by `dx` (the rows that a grown row 2 pushes down).
class Montador {
public:
    Montador(TBanda& banda, double dy = 0, double desce = 0) : m_banda(banda), m_dy(dy), m_desce(desce) {}

    // The thresholds are the header's foot (35) and the foot of row 2 (83) in undisplaced
    // coordinates. With dy -3 a rule at 35 lands at 32 while a header text at 12 stays. With desce
    // 30 the rule at 83 lands at 113, but one at 58 does not move.
    double Y(double y) const { return y + (y >= 35 ? m_dy : 0) + (y >= 83 ? m_desce : 0); }

    TControle& Rotulo(const QString& nome, const QString& texto, double x, double y, double l, double a, double px,
                      bool negrito = false, int alinhamento = kEsquerda)
    {
        // Just the top passes through Y; left, width and height are used as given. The reference
        // returned lets the caller adjust the control further.
        TControle& c = m_banda.Add(nome, TTipoControle::Rotulo, QRectF(x, Y(y), l, a));
        c.Caption = texto;
        c.Font = TFonte::Pixels(px, negrito);
        c.Alignment = alinhamento;
        return c;
    }
    // An unnamed caption: the box titles that nothing fills.
    TControle& Titulo(const QString& texto, double x, double y, double l, double px = 8, int alinhamento = kEsquerda)
    {
        // The generated name keeps these captions apart, and the box is 3 pixels taller than the
        // font: size 8 gives a height of 11.
        return Rotulo(Nome(QStringLiteral("lbl")), texto, x, y, l, px + 3, px, false, alinhamento);
    }
    TControle& Memo(const QString& nome, double x, double y, double l, double a, double px, int alinhamento = kEsquerda)
    {
        TControle& c = m_banda.Add(nome, TTipoControle::Memo, QRectF(x, Y(y), l, a));
        c.Font = TFonte::Pixels(px);
        c.Alignment = alinhamento;
        c.WordWrap = true;
        return c;
    }
    TControle& Imagem(const QString& nome, double x, double y, double l, double a)
    {
        return m_banda.Add(nome, TTipoControle::Imagem, QRectF(x, Y(y), l, a));
    }
    TControle& Logotipo(const QString& nome, const QString& banco, double x, double y, double l, double a)
    {
        TControle& c = Imagem(nome, x, y, l, a);
        // Picture is what CopiarBanda sends to the report. PictureDesenho holds the logo of the
        // layout separately, so it remains available if Picture is changed.
        c.PictureDesenho = ImagemLogotipo(banco, QSize(int(l), int(a)));
        c.Picture = c.PictureDesenho;
        return c;
    }
    void H(double x1, double x2, double y)
    {
        // A rule is a control with zero height (or zero width in V); CopiarBanda draws it from its
        // top left to its bottom right corner.
        m_banda.Add(Nome(QStringLiteral("lin")), TTipoControle::Linha, QRectF(x1, Y(y), x2 - x1, 0));
    }
    void V(double x, double y1, double y2)
    {
        // Both ends pass through Y on their own, so a rule that crosses a threshold changes length
        // with the rows. V(512, 35, 309) on the older payer's receipt runs from 35 to 339, which
        // is 30 longer than elsewhere.
        const double a = Y(y1);
        m_banda.Add(Nome(QStringLiteral("lin")), TTipoControle::Linha, QRectF(x, a, 0, Y(y2) - a));
    }
    // The dotted line along which the part is cut off.
    void Corte(double y)
    {
        // Y is deliberately absent: the cut belongs to the band's height and not to the rows, so
        // callers give its final position. The length is the width of the whole form.
        m_banda.Add(Nome(QStringLiteral("linCorte")), TTipoControle::LinhaPontilhada, QRectF(0, y, 716, 0));
    }

private:
    // The counter runs on across the prefixes, and the band's name is part of the result: the
    // first rule of the delivery receipt is "linQRBandComprovanteEntrega1".
    QString Nome(const QString& prefixo) { return prefixo + m_banda.Name() + QString::number(++m_n); }
    TBanda& m_banda;
    double m_dy;
    double m_desce;
    int m_n = 0;
};

// Part 3 is the default branch, so other numbers would also give the compensation slip's name.
QString Logo(const TLogotipoBanco& l, int parte)
{
    switch (parte) {
        case 0: return l.Entrega;
        case 1: return l.Recibo;
        case 2: return l.Ficha;
        default: return l.Compensacao;
    }
}

// The logo pictures of a band (parte 0 delivery receipt, 1 payer's receipt, 2 registration slip,
// 3 compensation slip), stacked at the header cell's top left.
void MontarLogotipos(Montador& g, int parte, TModeloBoleto modelo, double x, double y)
{
    // Above the header's foot in every part (the registration slip's lies at 32).
    const double l = 134, a = parte == 0 ? 33 : 30;
    switch (modelo) {
        // The standard form serves many banks, so it gets their pictures on one and the same spot;
        // which of them shows is not decided here. Banks without a name for this part are skipped,
        // such as 033 on the delivery receipt.
        case TModeloBoleto::Padrao:
            for (const TLogotipoBanco& logo : LogotiposBoleto())
                if (!Logo(logo, parte).isEmpty())
                    g.Logotipo(Logo(logo, parte), logo.Banco, x, y, l, a);
            break;
        case TModeloBoleto::SemRegistro:
            // Depends on bank 399 being the first entry of LogotiposBoleto.
            g.Logotipo(Logo(LogotiposBoleto().front(), parte), QStringLiteral("399"), x, y, l, a);
            break;
        case TModeloBoleto::Banco104: {
            // Indexed by parte, which must lie between 0 and 3. The last name is "imgNomeBanco3"
            // here, while the list for the other banks has "imgNomeBanco03" for 399.
            static const char* const nomes[] = {"imgNomeBancoEntrega", "imgNomeBanco", "imgNomeBanco2", "imgNomeBanco3"};
            g.Logotipo(QString::fromLatin1(nomes[parte]), QStringLiteral("104"), x, y, l, a);
            break;
        }
        case TModeloBoleto::Banco021: {
            static const char* const nomes[] = {"imgNomeBancoEntregaBanestes", "imgNomeBancoBanestes1",
                                                "imgNomeBancoBanestes2", "imgNomeBancoBanestes3"};
            g.Logotipo(QString::fromLatin1(nomes[parte]), QStringLiteral("021"), x, y, l, a);
            break;
        }
    }
}

// Works down the band row by row, with rules at 37, 61, 84, 109, 134 and 160. The Montador has no
// displacement, so the numbers are final positions. The SemRegistro form differs in its wording
// and logo, not in its geometry.
void MontarComprovanteEntrega(TBanda& b, TModeloBoleto modelo)
{
    const bool antigo = modelo == TModeloBoleto::SemRegistro;
    Montador g(b);
    // Header.
    if (modelo != TModeloBoleto::Banco021) {
        // Bank 021's form has no control of this name: Find returns null for it and Controle
        // throws.
        TControle& nome = g.Rotulo("txtNomeBancoEntrega", "", 3, 3, 137, 32, 12, true, kMeio);
        nome.WordWrap = true;
    }
    MontarLogotipos(g, 0, modelo, 4, 2);
    g.Rotulo("txtCodigoBancoEntrega", "", 141, 7, 84, 28, 21, true, kMeio);
    g.Rotulo("lblComprovanteEntrega", "Comprovante de Entrega", 226, 14, 481, 20, 15, false, kDireita);
    g.V(140, 12, 37);
    g.V(225, 12, 37);
    g.H(0, 716, 37);
    // Row 1.
    g.Titulo(antigo ? "Cedente" : "Beneficiário", 3, 38, 295);
    g.Rotulo("txtNomeCedenteEntrega", "", 3, 48, 295, 12, 9);
    g.Titulo(antigo ? "Agência/Código Cedente" : "Agência/Código Beneficiário", 303, 38, 135);
    g.Rotulo("txtAgenciaCodigoCedenteEntrega", "", 303, 48, 135, 12, 9, false, kDireita);
    g.Titulo("Motivos de não entrega(para uso da empresa entregadora)", 443, 38, 272);
    // The rules at x 300 and 440 span several rows, and the horizontal ones at 61 and 84 stop at
    // 440. This leaves one tall box on the right for the reasons of non-delivery.
    g.V(300, 37, 109);
    g.V(440, 37, 134);
    g.H(0, 440, 61);
    // Row 2.
    g.Titulo(antigo ? "Sacado" : "Pagador", 3, 62, 295);
    g.Rotulo("txtSacadoNomeEntrega", "", 3, 72, 295, 12, 9);
    g.Titulo("Nosso Número", 303, 62, 135);
    g.Rotulo("txtNossoNumeroEntrega", "", 303, 72, 135, 12, 9, false, kDireita);
    g.H(0, 440, 84);
    // Row 3.
    g.Titulo("Vencimento", 3, 85, 80);
    g.Rotulo("txtDataVencimentoEntrega", "", 3, 95, 80, 12, 9, false, kCentro);
    g.Titulo("N. do Documento", 88, 85, 113);
    g.Rotulo("txtNumeroDocumentoEntrega", "", 88, 95, 113, 12, 9, false, kCentro);
    g.Titulo("Espécie Moeda", 206, 85, 92);
    g.Rotulo("txtEspecieMoedaEntrega", "", 206, 95, 92, 12, 9, false, kCentro);
    g.Titulo("Valor do Documento", 303, 85, 135);
    g.Rotulo("txtValorDocumentoEntrega", "", 303, 95, 135, 12, 9, false, kDireita);
    g.V(85, 84, 109);
    g.V(203, 84, 109);
    // Reasons for not delivering.
    const char* const motivos[3][3] = {{"(  ) Mudou-se", "(  ) Ausente", "(  ) Não existe n. indicado"},
                                      {"(  ) Recusado", "(  ) Não Procurado", "(  ) Falecido"},
                                      {"(  ) Desconhecido", "(  ) Endereço insuficiente", "(  ) Outros(anotar no verso)"}};
    const double colunas[3] = {445, 521, 616};
    // The first index is the column and the second the line: motivos[1][2], "Falecido", stands at
    // x 521 and y 63 + 14 * 2 = 91. The last column is wider and ends at 715, just inside the
    // form's 716. The texts have accents, hence fromUtf8.
    for (int c = 0; c < 3; ++c)
        for (int l = 0; l < 3; ++l)
            g.Titulo(QString::fromUtf8(motivos[c][l]), colunas[c], 63 + 14 * l, c == 2 ? 99 : 93, 6.5);
    g.H(0, 716, 109);
    // Row 4.
    g.Titulo("Recebi(emos) o bloqueto", 3, 110, 138);
    g.Titulo("Data", 146, 110, 84);
    g.Titulo("Assinatura", 235, 110, 203);
    g.Titulo("Data", 443, 110, 84);
    g.Titulo("Entregador", 532, 110, 182);
    g.V(143, 109, 134);
    g.V(232, 109, 134);
    g.V(529, 109, 134);
    g.H(0, 716, 134);
    // Row 5.
    g.Rotulo("lblLocalPagamentoEntrega", "Local de Pagamento", 3, 135, 610, 11, 8);
    g.Rotulo("txtLocalPagamentoEntrega", "", 3, 146, 610, 13, 9);
    g.Titulo("Data Processamento", 620, 135, 94);
    g.Rotulo("txtDataProcessamentoEntrega", "", 620, 146, 94, 12, 9, false, kDireita);
    g.V(617, 134, 160);
    g.H(0, 716, 160);
    // The band is 187 high on each form, so 14 pixels remain below the cut.
    g.Corte(173);
}

// One of the three slip parts: parte 1 payer's receipt, 2 registration slip, 3 compensation slip.
void MontarParte(TBanda& b, int parte, TModeloBoleto modelo)
{
    // These flags carry the differences between the forms through the rest of the function; the
    // standard form is the case where the first three are false.
    const bool antigo = modelo == TModeloBoleto::SemRegistro;
    const bool caixa = modelo == TModeloBoleto::Banco104;
    const bool banestes = modelo == TModeloBoleto::Banco021;
    const bool temCip = !antigo && !caixa;
    // The payer's receipt uses the bare names and the other parts add their number: txtNomeBanco,
    // txtNomeBanco2, txtNomeBanco3. Code that fills a value in the three parts must build the
    // names in the same way.
    const QString s = parte == 1 ? QString() : QString::number(parte);
    const bool reciboAntigo = antigo && parte == 1;
    // The registration slip's rules lie 3 higher and the compensation slip's 1 lower than the
    // receipt's. The older receipt has a second row 30 taller, which pushes down what follows it.
    Montador g(b, parte == 2 ? -3 : parte == 3 ? 1 : 0, reciboAntigo ? 30 : 0);
    const auto n = [&](const char* base) { return QString::fromLatin1(base) + s; };

    // Header: bank name or logo, bank code, the part's heading.
    if (!banestes) {
        TControle& nome = g.Rotulo(n("txtNomeBanco"), "", 1, 2, 134, 32, 13, true, kMeio);
        nome.WordWrap = true;
    }
    MontarLogotipos(g, parte, modelo, 1, 1);
    g.Rotulo(n("txtCodigoBanco"), "", 137, 5, 82, 30, 24, true, kMeio);
    if (parte == 1) {
        // The name of the digitable line differs by form: txtLinhaDigitavel4 for bank 104,
        // txtLinhaDigitavel on the standard and 021 forms, and none on the older receipt.
        if (caixa) {
            g.Rotulo("lblReciboSacado", "Recibo do Pagador", 224, 0, 481, 15, 12, false, kDireita);
            g.Rotulo("txtLinhaDigitavel4", "", 224, 15, 481, 20, 16, false, kCentro);
        } else if (antigo) {
            g.Rotulo("lblCobrancaNaoRegistrada", "CNR - COBRANÇA NÃO REGISTRADA", 224, 0, 481, 18, 16, true, kDireita);
            g.Rotulo("lblReciboSacado", "Recibo do Sacado", 224, 17, 481, 18, 16, false, kDireita);
        } else {
            g.Rotulo("lblReciboPagador", "Recibo Pagador", 224, 0, 481, 12, 9, false, kDireita);
            // This field and lblReciboSacado below share the same box, one centred and the other
            // aligned right, so a long line can meet the heading if both are visible.
            g.Rotulo("txtLinhaDigitavel", "", 224, 14, 481, 20, 16, false, kCentro);
            g.Rotulo("lblReciboSacado", "Recibo do Pagador", 224, 14, 481, 20, 15, false, kDireita);
        }
    } else if (parte == 2) {
        g.Rotulo("lblFichaRegistro", "Ficha de Registro", 224, 12, 481, 22, 16, false, kDireita);
    } else {
        g.Rotulo("txtLinhaDigitavel3", "", 224, 12, 481, 22, 16, false, kCentro);
    }
    g.V(136, 12, 35);
    g.V(220, 12, 35);
    g.H(0, 716, 35);

    // Row 1: local of payment, instalment (older form), due date.
    g.Rotulo(n("lblLocalPagamento"), caixa ? "Local de Pagamento"
                                           : "Local de Pagamento (Pagável preferencialmente em qualquer agência até o vencimento)",
             3, 36, 505, 10, 8);
    g.Rotulo(n("txtLocalPagamento"), "", 3, 45, 505, 13, 11);
    // The older form gives 515 to 600 to the instalment, so its due date starts at 606 and is 713
    // - 606 = 107 wide instead of 198.
    const double xVencimento = antigo ? 606 : 515;
    if (antigo) {
        g.Titulo("Parcela", 515, 36, 85);
        g.Rotulo(n("txtParcela"), "", 515, 45, 85, 13, 12, true, kDireita);
        g.V(603, 35, 58);
    }
    g.Titulo("Vencimento", xVencimento, 36, 713 - xVencimento);
    g.Rotulo(n("txtDataVencimento"), "", xVencimento, 45, 713 - xVencimento, 13, 12, true, kDireita);
    g.H(0, 716, 58);

    // Row 2: the beneficiary. The older payer's receipt has a taller row with two address lines.
    const QString cedente = antigo ? "Cedente" : "Beneficiário";
    if (reciboAntigo) {
        // A second Montador without displacement is needed because this taller row reaches past
        // 83. Through g the address line at 97 would land at 127, below the row's foot, which g
        // draws at 83 + 30 = 113.
        Montador alto(b);
        alto.Rotulo("lblNomeCedente", cedente, 3, 59, 120, 10, 8);
        alto.Rotulo("txtNomeCedente", "", 8, 70, 500, 12, 9);
        alto.Rotulo("txtCedenteRuaNumeroComplementoBairro", "", 8, 84, 500, 12, 9);
        alto.Rotulo("txtCedenteCEPEstado", "", 8, 97, 500, 12, 9);
        alto.Titulo("Agência/Código Cedente", 515, 59, 198);
        alto.Rotulo("txtAgenciaCodigoCedente", "", 515, 69, 198, 13, 10, false, kDireita);
        alto.H(512, 716, 83);
        alto.Titulo("Para Uso do Banco", 515, 84, 198);
    } else {
        g.Rotulo(n("lblNomeCedente"), cedente, 3, 61, 44, 10, 8);
        if (antigo) {
            // The label was added on the line before, so Find cannot return null here. It moves up
            // from 61 to 59 because the older form puts the name on a line of its own beneath; the
            // other forms put it beside the label and add the address, a field the older form
            // lacks.
            b.Find(n("lblNomeCedente"))->Top = g.Y(59);
            g.Rotulo(n("txtNomeCedente"), "", 8, 69, 500, 12, 9);
        } else {
            g.Rotulo(n("txtNomeCedente"), "", 48, 61, 462, 12, 9);
            g.Rotulo(n("txtEnderecoCedente"), "", 8, 74, 500, 9, 7);
        }
        g.Titulo(parte == 1 ? "Agência/Código Beneficiario" : antigo ? "Agência/Código Cedente" : "Agência/Código Beneficiário",
                 515, 59, 198);
        g.Rotulo(n("txtAgenciaCodigoCedente"), "", 515, 69, 198, 13, 10, false, kDireita);
    }
    // Lands at 113 on the older receipt, closing the taller row.
    g.H(0, 716, 83);

    // Row 3: document data and slip number.
    g.Titulo(antigo ? "Data de Emissão" : "Data do Documento", 3, 84, 120);
    g.Rotulo(n("txtDataDocumento"), "", 3, 94, 120, 13, 10, false, kCentro);
    g.Titulo("Número do Documento", 128, 84, 99);
    g.Rotulo(n("txtNumeroDocumento"), "", 128, 94, 99, 13, 10, false, kCentro);
    g.Titulo("Espécie Doc.", 232, 84, 75);
    g.Rotulo(n("txtEspecieDocumento"), "", 232, 94, 75, 13, 10, false, kCentro);
    g.Titulo("Aceite", 312, 84, 67);
    g.Rotulo(n("txtAceite"), "", 312, 94, 67, 13, 10, false, kCentro);
    g.Titulo("Data do Processamento", 384, 84, 126);
    g.Rotulo(n("txtDataProcessamento"), "", 384, 94, 126, 13, 10, false, kCentro);
    g.Titulo("Nosso Número", 515, 84, 198);
    g.Rotulo(n("txtNossoNumero"), "", 515, 94, 198, 13, 10, false, kDireita);
    for (double x : {125, 229, 309, 381})
        g.V(x, 83, 108);
    g.H(0, 716, 108);

    // Row 4: bank's use, CIP, portfolio, currency and the document's amount.
    // Without a CIP box the portfolio moves left, so that bank 104's longer currency caption fits.
    const double xCarteira = temCip ? 125 : caixa ? 96 : 125;
    // The portfolio cell runs from 125 to 180 with the currency cell up to 229. For bank 104 they
    // are 96 to 150 and 150 to 229, which leaves its currency caption 229 - 150 - 5 = 74 pixels
    // instead of 44.
    const double xEspecie = caixa ? 150 : 180;
    // The bank's box is 91 wide with a CIP cell, 96 - 5 = 91 for bank 104 and 125 - 5 = 120 on the
    // older form.
    const double larguraUso = temCip ? 91 : xCarteira - 5;
    g.Titulo("Uso do Banco", 3, 109, larguraUso);
    g.Rotulo(n("txtUsoBanco"), "", 3, 119, larguraUso, 13, 10, false, kCentro);
    if (temCip) {
        g.Titulo("CIP", 99, 109, 24);
        // These names are spelled out because their case varies: txtCIP, txtCip2, txtCIP3. Bank
        // 104's form and the older one do not have them, so look them up with Find there.
        g.Rotulo(parte == 1 ? "txtCIP" : parte == 2 ? "txtCip2" : "txtCIP3", "", 99, 119, 24, 13, 10, false, kCentro);
        g.V(96, 108, 132);
    }
    g.Titulo("Carteira", xCarteira + 3, 109, xEspecie - xCarteira - 5);
    g.Rotulo(n("txtCarteira"), "", xCarteira + 3, 119, xEspecie - xCarteira - 5, 13, 10, false, kCentro);
    g.Titulo(caixa ? "Espécie Moeda" : "Espécie", xEspecie + 3, 109, 229 - xEspecie - 5);
    g.Rotulo(n("txtEspecieMoeda"), "", xEspecie + 3, 119, 229 - xEspecie - 5, 13, 10, false, kCentro);
    g.Titulo(caixa ? "Quantidade Moeda " : "Quantidade", 232, 109, 147);
    g.Rotulo(n("txtQuantidadeMoeda"), "", 232, 119, 147, 13, 10, false, kCentro);
    g.Titulo(caixa ? "xValor" : "Valor", 384, 109, 126);
    g.Rotulo(n("txtValorMoeda"), "", 384, 119, 126, 13, 10, false, kCentro);
    g.Titulo("(=) Valor do Documento", 515, 109, 198);
    g.Rotulo(n("txtValorDocumento"), "", 515, 118, 198, 14, 12, true, kDireita);
    for (double x : {xCarteira, xEspecie, 229.0, 381.0})
        g.V(x, 108, 132);
    g.H(0, 716, 132);

    // Instructions and the five value boxes.
    g.Rotulo(n("lblInstrucoes"),
             caixa ? "Instruções (Texto de Responsabilidade do Beneficiário)"
                   : "Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do beneficiário.)",
             3, 133, 505, 10, 8);
    // The memo ends at 144 + 94 = 238, right above the key line that bank 021 gets at 239.
    g.Memo(n("txtInstrucoes"), 5, 144, 502, 94, 9);
    // Unlike the other fields, this one carries its number on the payer's receipt too:
    // txtChaveASBACE1, then 2 and 3.
    if (banestes)
        g.Rotulo(QStringLiteral("txtChaveASBACE") + QString::number(parte), "", 5, 239, 504, 12, 8, true);
    // A row holds the caption's control name, the value's control name and the caption text; both
    // names get the part's suffix.
    const char* const valores[5][3] = {
        {"lblDescontoAbatimento", "txtValorDescontoAbatimento", caixa ? "(-) Desconto" : "(-) Desconto/Abatimento"},
        {"lblOutrasDeducoes", "txtValorDescontoAbatimentoB",
         caixa ? "(-) Outras Deduções/Abatimentos" : "(-) Outras Deduções"},
        {"lblMoraMulta", "txtValorMoraMulta", caixa ? "(+) Mora/Multa/Juros" : "(+) Mora/Multa"},
        {"lblOutrosAcrescimos", "txtValorMoraMultaB", "(+) Outros Acréscimos"},
        {"lblValorCobrado", "txtValorCobrado", "(=) Valor Cobrado"},
    };
    // Five boxes of 24 pixels start at 132, 156, 180, 204 and 228 and end at the rule drawn at
    // 252. The first has no rule of its own because row 4 has already drawn the one at 132.
    for (int i = 0; i < 5; ++i) {
        const double topo = 132 + 24 * i;
        g.Rotulo(n(valores[i][0]), QString::fromUtf8(valores[i][2]), 515, topo + 1, 198, 10, 8);
        g.Rotulo(n(valores[i][1]), "", 515, topo + 10, 198, 13, 10, false, kDireita);
        if (i > 0)
            g.H(512, 716, topo);
    }
    g.H(0, 716, 252);

    // The payer, and the guarantor at the foot of the payer's receipt and compensation slip.
    g.Titulo(antigo ? "Sacado" : "Pagador", 3, 254, 40);
    g.Rotulo(n("txtSacadoNome"), "", antigo ? 42 : 40, 254, 467, 11, 9);
    g.Rotulo(n("txtSacadoRuaNumeroComplemento"), "", 40, 266, 467, 11, 9);
    g.Rotulo(n("txtSacadoCEPBairroCidadeEstado"), "", 40, 278, 467, 11, 9);
    // The registration slip lacks the guarantor's controls, so Controle throws for names such as
    // txtSacadoAvalistaNome2.
    if (parte != 2) {
        g.Rotulo(n("lblSacadoAvalista"), "Sacador / Avalista ", 3, 294, 86, 12, 8, true);
        g.Rotulo(n("txtSacadoAvalistaNome"), "", 90, 294, 275, 12, 8, true);
        g.Rotulo(n("txtSacadoAvalistaCPFCGC"), "", 368, 294, 142, 12, 8, true);
    }
    g.Titulo(antigo ? "CPF/CNPJ do Sacado" : "CPF/CNPJ do Pagador", 515, 253, 198);
    g.Rotulo(n("txtSacadoCPFCGC"), "", 515, 263, 198, 12, 9, false, kDireita);
    g.H(512, 716, 280);
    g.Titulo("Código de Baixa", 515, 281, 198);
    g.Rotulo(n("txtCodigoBaixa"), "", 515, 291, 198, 12, 9, false, kDireita);
    // Separates the right-hand column from the header's foot to the payer's foot. It must come out
    // as long as the rows, which V ensures by moving both ends.
    g.V(512, 35, 309);
    g.H(0, 716, 309);

    // Foot.
    if (parte == 1) {
        g.Titulo("Recebimento através do cheque núm.                                                  do banco", 3,
                 312, 505);
        g.Titulo("Esta quitação só terá validade após o pagamento do cheque pelo", 3, 322, 505);
        g.Titulo(antigo ? "banco sacado." : "banco pagador.", 3, 332, 505);
        g.Titulo("Autenticação mecânica", 515, 312, 198);
        if (caixa) {
            // The text occupies 343 to 379, so this form cuts at 380 and has a taller band. The
            // cut of the standard receipt, at 343, would run through it.
            TControle& sac = g.Memo("memSacCaixa", 43, 343, 633, 36, 9, kCentro);
            sac.Lines = QStringList{
                "SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios)",
                "Para pessoas com deficiência auditiva ou de fala: 0800 726 2492",
                "Ouvidoria: 0800 725 7474 - caixa.gov.br",
            };
            g.Corte(380);
        } else {
            // On the older receipt the last caption moves from 332 to 362 and is 11 high, so its
            // cut lies lower, at 383.
            g.Corte(antigo ? 383 : 343);
        }
    } else if (parte == 2) {
        g.Titulo("Autenticação mecânica", 515, 312, 198);
        g.Corte(333);
    } else {
        // Y adds 1 in this part and would give 317, so the top is set again below. The control
        // starts without a picture, and its width depends on the form.
        TControle& barras = caixa ? g.Imagem("imgCodigoBarras3", 21, 316, 413, 50)
                                  : g.Imagem("imgCodigoBarras3", 0, 316, antigo ? 389 : 415, 49);
        barras.Top = 316;  // on every form, whatever its rules do
        g.Titulo("Autenticação mecânica - Ficha de Compensação", 436, 311, 277, 8, kDireita);
    }
}

// Band heights in design pixels. They must reach past the lowest control, as CopiarBanda switches
// off the stretching of bands.
struct TAlturas {
    double entrega, recibo, ficha, compensacao;
};

TAlturas Alturas(TModeloBoleto modelo)
{
    switch (modelo) {
        case TModeloBoleto::Banco104: return {187, 390, 339, 380};
        case TModeloBoleto::SemRegistro: return {187, 388, 339, 378};
        default: return {187, 367, 339, 378};
    }
}

// ---------------------------------------------------------------------------------------------
// Report of a form

// Pictures of pure black and white go to the report as one bit per pixel, so no lossy
// compression can touch a bar code.
QImage ImagemParaRelatorio(const QImage& imagem)
{
    // Null pictures and those that already have one bit per pixel go through unchanged.
    if (imagem.isNull() || imagem.depth() == 1)
        return imagem;
    // RGB32 gives a uniform layout of four bytes with full alpha, so that pixels can be compared
    // directly with qRgb values.
    const QImage rgb = imagem.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* linha = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        // One pixel of another shade is enough to hand back the original. The logos, drawn with
        // smoothed text, normally leave here because of their greys.
        for (int x = 0; x < rgb.width(); ++x)
            if (linha[x] != qRgb(0, 0, 0) && linha[x] != qRgb(255, 255, 255))
                return imagem;
    }
    // With nothing but black and white left, the threshold maps the pixels exactly and no dither
    // pattern appears.
    return rgb.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

// Converts a rectangle from the design grid to the report's units, value by value.
QRectF Mm(double x, double y, double l, double a)
{
    return QRectF(report::Px(x), report::Px(y), report::Px(l), report::Px(a));
}

// Copies a band and its controls into the report as they are now; texts, pictures or visibility
// changed on the form afterwards do not reach this copy. Hidden controls are copied too, with
// their flag.
void CopiarBanda(const TBanda& origem, report::Band& destino)
{
    destino.SetHeight(report::Px(origem.Height));
    destino.Enabled = origem.Enabled;
    destino.Stretch = false;
    // An empty label at the band's corner, named by MarcaBanda, by which the band can be
    // recognised in the report.
    auto& marca = destino.Add<report::Label>(MarcaBanda(origem), QString(), Mm(0, 0, 1, 1));
    // Far below the z values of the controls, which BringToFront and SendToBack move in small
    // steps, so the marker stays underneath.
    marca.SetZ(std::numeric_limits<int>::min() / 2);
    for (const auto& c : origem.Controles()) {
        // Each case must set this pointer, since it is used without a test after the switch. A new
        // control type needs a case of its own.
        report::Item* item = nullptr;
        switch (c->Tipo()) {
            case TTipoControle::Rotulo: {
                auto& r = destino.Add<report::Label>(c->Name(), c->Caption, Mm(c->Left, c->Top, c->Width, c->Height));
                r.Font = report::FontSpec::Points(c->Font.Size, c->Font.Bold);
                r.Alignment = c->Alignment;
                r.WordWrap = c->WordWrap;
                item = &r;
                break;
            }
            case TTipoControle::Memo: {
                auto& m = destino.Add<report::Memo>(c->Name(), Mm(c->Left, c->Top, c->Width, c->Height));
                m.Lines = c->Lines;
                m.Font = report::FontSpec::Points(c->Font.Size, c->Font.Bold);
                m.Alignment = c->Alignment;
                // The memo keeps its box: instructions that are too long are clipped instead of
                // growing into the payer's rows below.
                m.Stretch = false;
                m.Clip = true;
                item = &m;
                break;
            }
            case TTipoControle::Imagem: {
                auto& p = destino.Add<report::Picture>(c->Name(), Mm(c->Left, c->Top, c->Width, c->Height));
                p.Image = ImagemParaRelatorio(c->Picture);
                // Fits the picture to the control's box, which brings the enlarged logos back to
                // their design size.
                p.Mode = report::ImageMode::Stretch;
                item = &p;
                break;
            }
            case TTipoControle::Linha:
            case TTipoControle::LinhaPontilhada: {
                // The box becomes two end points: a horizontal rule has equal tops and a vertical
                // one equal lefts.
                const QPointF de(report::Px(c->Left), report::Px(c->Top));
                const QPointF ate(report::Px(c->Left + c->Width), report::Px(c->Top + c->Height));
                auto& l = destino.Add<report::Line>(c->Name(), de, ate);
                l.PenWidthPt = 0.5;
                if (c->Tipo() == TTipoControle::LinhaPontilhada)
                    l.Style = Qt::DotLine;
                item = &l;
                break;
            }
        }
        item->SetVisible(c->Visible);
        item->SetZ(c->Z());
    }
}

} // namespace

QString MarcaBanda(const TBanda& banda)
{
    // For the payer's receipt this gives "marca_QRSubDetail1". CopiarBanda names the marker with
    // it, so code that searches for a band must use the same function.
    return QStringLiteral("marca_") + banda.Name();
}

// Creates the bands with the heights of the chosen form and then fills them. The part numbers 1 to
// 3 passed below must match the bands, because they select the name suffix, the vertical
// displacement and the logos.
TFormularioBoleto::TFormularioBoleto(TModeloBoleto modelo)
    : QRBandComprovanteEntrega(QStringLiteral("QRBandComprovanteEntrega"), Alturas(modelo).entrega),
      QRSubDetail1(QStringLiteral("QRSubDetail1"), Alturas(modelo).recibo),
      QRFichaRegistro(QStringLiteral("QRFichaRegistro"), Alturas(modelo).ficha),
      bandDetalhe(QStringLiteral("bandDetalhe"), Alturas(modelo).compensacao),
      m_modelo(modelo)
{
    MontarComprovanteEntrega(QRBandComprovanteEntrega, modelo);
    MontarParte(QRSubDetail1, 1, modelo);
    MontarParte(QRFichaRegistro, 2, modelo);
    MontarParte(bandDetalhe, 3, modelo);
}

TFormularioBoleto::~TFormularioBoleto() = default;

std::vector<TBanda*> TFormularioBoleto::Bandas() const
{
    // The cast lets a const form hand out bands that can be changed, which Find and Controle need.
    // An object itself declared const must not be modified through these pointers.
    auto* self = const_cast<TFormularioBoleto*>(this);
    return {&self->QRBandComprovanteEntrega, &self->QRSubDetail1, &self->QRFichaRegistro, &self->bandDetalhe};
}

TControle* TFormularioBoleto::Find(const QString& nome) const
{
    // Bands are searched from the top of the slip to the bottom, so if a name occurs in more than
    // one, the upper band's control is returned.
    for (TBanda* b : Bandas())
        if (TControle* c = b->Find(nome))
            return c;
    return nullptr;
}

TControle& TFormularioBoleto::Controle(const QString& nome) const
{
    // For controls that the form must have: a missing name raises ECobranca with that name in the
    // message. Use Find for fields that some forms lack, such as txtParcela or txtEnderecoCedente.
    TControle* c = Find(nome);
    if (!c)
        throw ECobranca(Formatar(QStringLiteral("O formulário do boleto não tem o controle %s"), {nome}));
    return *c;
}

std::unique_ptr<report::Report> TFormularioBoleto::Relatorio() const
{
    // Maps the slip onto report bands: the delivery receipt is the title, the payer's receipt and
    // the registration slip are the details of two sub-details, and the compensation slip is the
    // summary, which places it last.
    auto r = std::make_unique<report::Report>();
    r->Title = ReportTitle;
    r->Page = report::PageSetup::A4();
    r->Page.SetMargins(10, 5, 10, 0);
    // The report has no data rows behind it, so it must be told to print even when empty.
    r->PrintIfEmpty = true;
    CopiarBanda(QRBandComprovanteEntrega, r->TitleBand);
    CopiarBanda(QRSubDetail1, r->Main.AddSubDetail().Detail);
    CopiarBanda(QRFichaRegistro, r->Main.AddSubDetail().Detail);
    CopiarBanda(bandDetalhe, r->Summary);
    // The callback keeps a pointer to this form, so the form must stay alive and in place for as
    // long as the report may still be prepared.
    r->Summary.BeforePrint = [this](report::Band&, const report::PrintContext&) {
        bandDetalheBeforePrint();
        return true;
    };
    return r;
}

std::shared_ptr<const report::Document> TFormularioBoleto::Preparar() const
{
    // The report is a temporary that ends with this statement, so its callback cannot outlive the
    // form; the finished document is passed on.
    return Relatorio()->Prepare();
}

void TFormularioBoleto::Preview() const
{
    // Prepared afresh on each call, so the preview shows the current contents of the controls.
    const auto documento = Preparar();
    // The flag is true for the SemRegistro form alone and selects the larger window fitted to the
    // page width in VisualizarPadrao.
    SaidaBoleto().Visualizar(*documento, ReportTitle, m_modelo == TModeloBoleto::SemRegistro);
}

void TFormularioBoleto::Print() const
{
    // Built independently of an earlier Preview: changes made to the controls in between appear on
    // paper.
    const auto documento = Preparar();
    SaidaBoleto().Imprimir(*documento, Impressora);
}

} // namespace Cobranca
