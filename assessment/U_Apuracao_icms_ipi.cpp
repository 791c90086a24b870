/*
 * Prints the ICMS, IPI, ICMS ST and DIFAL assessment books of one company and period, with sheet
 * numbers that run on from one book to the next. The window's constructor binds the fixed query
 * parameters and has Livros lay out the four reports once. A click on preview or print leads to
 * Imprimir_Relatorio, which checks the fields, opens the figures through AbreFiguras, fills the
 * named labels and lays out the ticked books. Queries pull their dependent lists along through
 * AfterOpen and BeforeOpen handlers. Numeracao is shared by the books: IniciaPedido runs first,
 * then IniciaLivro, Passo and ProximoLivro for each one.
 */
#include "U_Apuracao_icms_ipi.h"

#include "U_Funcoes.h"
#include "U_ApuracaoIcmsIPI.h"
#include "U_TextoSQL.h"

#include "ui/Dialogs.h"
#include "ui/Formats.h"
#include "ui/Handler.h"

#include <QGridLayout>
#include <QPrinter>
#include <QVBoxLayout>
#include <array>

// ---------------------------------------------------------------------------------------------
// Sheet numbering

void TNumeracaoLivro::IniciaPedido(double Livro, double Folha)
{
    // Runs once per request, before the first book. The typed book and sheet become the starting
    // point, and clearing inicioGuardado_ makes the first IniciaLivro save them as that book's own
    // start.
    livro_rel = Livro;
    folha_inicio_rel = Folha;
    livro = 0;
    folha = 0;
    inicioGuardado_ = false;
}

// N is the highest sheet number before the count jumps, and P is the sheet it jumps to; N = 0
// turns the jump off. Must run at the start of every layout of a book, before its first Passo.
void TNumeracaoLivro::IniciaLivro(double N, double P)
{
    // The step moves the offset as the book runs on; a new layout of the same book must start
    // from the offset the book started with, or the preview and the printer would disagree.
    if (!inicioGuardado_) {
        livroInicio_ = livro_rel;
        folhaInicio_ = folha_inicio_rel;
        inicioGuardado_ = true;
    } else {
        livro_rel = livroInicio_;
        folha_inicio_rel = folhaInicio_;
    }
    numero_pagina_livro_entrada = N;
    pagina_inicial_livro_entrada = P;
    folha = 0;
    // Zero tells Passo that no page of this layout has been numbered yet, so the first page takes
    // its book number from livro_rel.
    livro = 0;
}

// Turns a page of the layout, counted from 1, into a sheet and a book number. With book 3, first
// sheet 499, N = 500 and P = 2, pages 1 and 2 are sheets 499 and 500. Page 3 reaches 501, so the
// book becomes 4, the sheet 2 and the offset 499 + 2 - 501 = 0, which makes page 4 sheet 3. Pages
// must come in ascending order, because the jump changes the offset for those after it.
void TNumeracaoLivro::Passo(int Pagina)
{
    const double N = numero_pagina_livro_entrada;
    const double P = pagina_inicial_livro_entrada;
    if (livro == 0)
        livro = livro_rel;
    folha = (Pagina - 1) + folha_inicio_rel;
    if (folha > N && N != 0 && P == 2)
        livro = livro + 1;
    // With P above 2 the sheets jump inside the same book: N = 500 and P = 600 turn sheet 501 into
    // 600. The test folha < P keeps this to one jump, as 601 is also above N but no longer below
    // P. When P is not 2 and not above N + 1, nothing matches and the count simply runs past N.
    if (folha > N && N != 0 && (P == 2 || (folha < P && P > 2))) {
        // The following pages count on from P. Taken from the sheet reached rather than from N + 1,
        // so that a first sheet typed beyond N leaves no gap in the sheets.
        folha_inicio_rel = folha_inicio_rel + P - folha;
        // Has to follow the offset line, which still needs the sheet number reached before the
        // jump.
        folha = P;
    }
}

// Called once a book has been laid out. If its last page was sheet 37 of book 3, the next one
// begins at sheet 38 of book 3. If the last sheet was N, the next one begins at N + 1 and Passo
// makes the jump on its first page.
void TNumeracaoLivro::ProximoLivro()
{
    folha_inicio_rel = folha + 1;
    livro_rel = livro;
    // Without this the next IniciaLivro would go back to the start of the book just finished, and
    // its sheet numbers would repeat.
    inicioGuardado_ = false;
}

QString TNumeracaoLivro::Texto(double Valor) { return ui::FormatFloat(QStringLiteral("###,000"), Valor); }

// ---------------------------------------------------------------------------------------------
// The books

namespace {

// Texts are found by a key with a folder-like prefix, such as U_Apuracao_icms_ipi/ResumoCFOP.
QString texto(const char* nome) { return TextoSQLApuracao(QStringLiteral("U_Apuracao_icms_ipi/") + QLatin1String(nome)); }

// Besides formatting, this mask marks an item as an amount: Desenho::dado right-aligns whatever
// carries exactly this format, so an amount given another mask would print left-aligned.
const QString kValor = QStringLiteral(",0.00;-,0.00");
const QString kCNPJ = QStringLiteral("99.999.999/9999-99;0;_");
const QString kIE = QStringLiteral("999.999.999.999;0;_");
// Set on the fields of the opened CFOP summaries by formataValores; the layouts use kValor
// instead.
const QString kTela = QStringLiteral("#,0.00");

// An absent value counts as 0, and so does text that is not a number. An absent adjustment total
// therefore hides its section in observacoes, and an absent setting switches off the jump in
// Passo.
double numero(const QVariant& v) { return v.isValid() ? v.toDouble() : 0.0; }

// Places the items of one report with names of their own.
class Desenho {
public:
    // Each layout function keeps its Desenho as a local object, gone by the time the report runs.
    // Print handlers may hold on to the items it returns, but not to the Desenho itself.
    explicit Desenho(QString prefixo) : prefixo_(std::move(prefixo)) {}

    // The height follows from the font size, so callers give position and width only. Pass nome
    // when the label has to be filled later by name; otherwise a generated name is used.
    report::Label& rotulo(report::Band& b, const QString& texto, double x, double y, double w, double pt = 8,
                          bool negrito = false, int alinhamento = 0, const QString& nome = {})
    {
        auto& l = b.Add<report::Label>(nome.isEmpty() ? proximo() : nome, texto, QRectF(x, y, w, altura(pt)));
        l.Font = report::FontSpec::Points(pt, negrito);
        l.Alignment = alinhamento | Qt::AlignVCenter;
        return l;
    }
    // A null fonte leaves the item without a source of its own, as for the columns of a section's
    // own rows. In a section made by semFonte there are no rows, so the figures' source has to be
    // passed.
    report::DataText& dado(report::Band& b, const QString& campo, double x, double y, double w,
                           const report::RowSource* fonte, const QString& formato = {}, double pt = 8,
                           bool negrito = false)
    {
        auto& d = b.Add<report::DataText>(proximo(), campo, QRectF(x, y, w, altura(pt)));
        d.Font = report::FontSpec::Points(pt, negrito);
        d.Source = fonte;
        d.DisplayFormat = formato;
        d.Alignment = (formato == kValor ? int(Qt::AlignRight) : 0) | Qt::AlignVCenter;
        return d;
    }
    void linha(report::Band& b, double y, double x0 = 0, double x1 = 190)
    {
        b.Add<report::Line>(proximo(), QPointF(x0, y), QPointF(x1, y)).PenWidthPt = 0.5;
    }
    // Gives the text some room above its point size: 8 pt becomes 4.4, which just fits the 4.5
    // step used between lines.
    static double altura(double pt) { return pt * 0.55; }

private:
    // Counts before use, so the names run ICMS_1, ICMS_2 and so on. Labels named by the caller use
    // up no number.
    QString proximo() { return QStringLiteral("%1_%2").arg(prefixo_).arg(++n_); }
    QString prefixo_;
    int n_ = 0;
};

// The column names of a book's figures: the ICMS, ST and IPI figures carry the suffix of their tax.
struct Campos {
    // With s = "_ICMS", c("VALOR_IMPOSTO", "_DEBITO") gives VALOR_IMPOSTO_ICMS_DEBITO and
    // c("SUBTOTAL") gives SUBTOTAL_ICMS.
    QString s;
    QString operator()(const char* antes, const char* depois = "") const
    {
        return QLatin1String(antes) + s + QLatin1String(depois);
    }
};

// The labels a book's header numbers and fills.
struct Cabecalho {
    QString titulo;          // fixed title, or the start of the per-state title
    bool porEstado = false;  // title + "(" UF ")"
    // Item names, not texts. The period label is looked up by this name in Imprimir_Relatorio, so
    // both spellings must agree; the book and sheet labels are filled page by page by the header's
    // own handler.
    QString periodo, livro, folha;
};

}  // namespace

// Lays out the four books once and owns the row sources they read. Sections keep pointers to these
// members and print handlers keep references to them, so the object must stay at one address while
// the reports are in use; the window therefore holds it by pointer. Within a book, the order of
// the AddSubDetail calls is the printing order.
class TF_Apuracao_icms_ipi::Livros {
public:
    // The row sources are built before the body runs, because the layout calls take their
    // addresses. They wrap the window's queries, so new figures can be loaded later without laying
    // out again. The four lists of a tax must keep the order given at Listas, since secoes and
    // observacoes pick them by index.
    explicit Livros(TF_Apuracao_icms_ipi& w)
        : w_(w), relatorio(w.Q_Relatorio), st(w.Q_RelatorioIcmsST), difal(w.Q_RelatorioDifal),
          entradas(w.Q_ResumoCFOP), saidas(w.Q_ResumoCFOPSaidas), entradasIPI(w.Q_ResumoCFOPIPI),
          saidasIPI(w.Q_ResumoCFOPIPISaida),
          icms{report::QueryRows(w.Q_OutrosDebitosICMS), report::QueryRows(w.Q_EstornosCreditoICMS),
               report::QueryRows(w.Q_OutrosCreditosICMS), report::QueryRows(w.Q_EstornosDebitosICMS)},
          ipi{report::QueryRows(w.Q_OutrosDebitosIPI), report::QueryRows(w.Q_EstornosCreditoIPI),
              report::QueryRows(w.Q_OutrosCreditosIPI), report::QueryRows(w.Q_EstornosDebitosIPI)},
          listasST{report::QueryRows(w.Q_OutrosDebitosST), report::QueryRows(w.Q_EstornosCreditoST),
                   report::QueryRows(w.Q_OutrosCreditosST), report::QueryRows(w.Q_EstornosDebitosST)},
          listasDifal{report::QueryRows(w.Q_OutrosDebitosDifal), report::QueryRows(w.Q_EstornosCreditoDifal),
                      report::QueryRows(w.Q_OutrosCreditos), report::QueryRows(w.Q_EstornosDebitosDifal)}
    {
        livroPrincipal(w.ppReportIcms, QStringLiteral("ICMS"), {QStringLiteral("_ICMS")}, false, icms,
                       {QStringLiteral("Registro de Apuração do ICMS"), false, QStringLiteral("ppLbl_PeriodoICMS"),
                        QStringLiteral("ppLbl_Livro"), QStringLiteral("ppLbl_Folha")},
                       QStringLiteral("ppLblDataImpressao"));
        livroPrincipal(w.ppReportIPI, QStringLiteral("IPI"), {QStringLiteral("_IPI")}, true, ipi,
                       {QStringLiteral("Registro de Apuração do IPI"), false, QStringLiteral("ppLbl_PeriodoIPI"),
                        QStringLiteral("ppLbl_LivroIPI"), QStringLiteral("ppLbl_FolhaIPI")},
                       QStringLiteral("ppLbl_DataIPI"));
        // The ST book shares the _ICMS suffix with the main book, so its query has to deliver
        // columns such as SUBTOTAL_ICMS. ID_APURACAO_ICMS_ST is the column whose change starts a
        // new state.
        livroPorEstado(w.ppReportST, QStringLiteral("ST"), st, QStringLiteral("ID_APURACAO_ICMS_ST"),
                       {QStringLiteral("_ICMS")}, listasST,
                       {QStringLiteral("Registro de Apuração do ICMS ST"), true, QStringLiteral("ppLbl_PeriodoST"),
                        QStringLiteral("ppLbl_LivroST"), QStringLiteral("ppLbl_FolhaST")},
                       QStringLiteral("ppLblDataImpressaoST"));
        livroPorEstado(w.ppReportDifal, QStringLiteral("DIFAL"), difal, QStringLiteral("ID_APURACAO_DIFAL"),
                       {QStringLiteral("_DIFAL")}, listasDifal,
                       {QStringLiteral("Registro de Apuração do DIFAL"), true, QStringLiteral("ppTextDifal_periodo"),
                        QStringLiteral("ppTextDifal_livro"), QStringLiteral("ppTextDifal_folha")},
                       QStringLiteral("ppDBTextDifal_data"));
    }

private:
    using Listas = std::array<report::QueryRows, 4>;  // other debits, credit reversals, other credits, debit reversals

    // Start of every layout of a book: the configuration is read again, the numbering restarts
    // from the book's first sheet and the summaries by CFOP are not printed yet.
    void inicioDoLivro(report::Report& r)
    {
        // One book can be laid out more than once, for the preview and again for the printer.
        // Resetting here, not in Imprimir_Relatorio, gives each run the same sheet numbers and
        // lets both CFOP headings print again.
        r.BeforePrint = [this](report::Report&) {
            w_.Numeracao.IniciaLivro(numero(BuscaConfiguracao(QStringLiteral("numero_pagina_livro_entrada"))),
                                     numero(BuscaConfiguracao(QStringLiteral("pagina_inicial_livro_entrada"))));
            w_.ImprimiuResumoEntrada = 0;
            w_.ImprimiuResumoSaida = 0;
        };
    }

    void cabecalho(report::Report& r, Desenho& d, const Cabecalho& c)
    {
        report::Band& b = r.PageHeader;
        b.SetHeight(26);
        if (c.porEstado) {
            // A data item takes the place of a fixed label here, so the title changes along with
            // the state being printed.
            auto& t = d.dado(b, QStringLiteral("UF"), 0, 0, 190, nullptr, {}, 12, true);
            t.Alignment = Qt::AlignHCenter | Qt::AlignVCenter;
            // Copied so that the formatter owns its text; the Cabecalho passed in is a temporary
            // of the constructor and is gone when the report prints.
            const QString titulo = c.titulo;
            // For UF = SP the ST book is headed "Registro de Apuração do ICMS ST (SP)"; without a
            // UF value the title stands alone, with no empty brackets.
            t.Formatter = [titulo](const QVariant& uf) {
                return uf.isValid() ? titulo + QStringLiteral(" (") + uf.toString() + QLatin1Char(')') : titulo;
            };
        } else {
            d.rotulo(b, c.titulo, 0, 0, 190, 12, true, Qt::AlignHCenter);
        }
        d.rotulo(b, QStringLiteral("Empresa:"), 0, 9, 22, 8, true);
        d.dado(b, QStringLiteral("RAZAO_SOCIAL"), 22, 9, 105, nullptr);
        d.rotulo(b, QStringLiteral("CNPJ:"), 0, 14, 22, 8, true);
        d.dado(b, QStringLiteral("CGC"), 22, 14, 40, nullptr, kCNPJ);
        d.rotulo(b, QStringLiteral("Inscrição Estadual:"), 64, 14, 30, 8, true);
        d.dado(b, QStringLiteral("INSCRICAO_ESTADUAL"), 94, 14, 33, nullptr, kIE);
        d.rotulo(b, QStringLiteral("Período:"), 130, 9, 14, 8, true);
        d.rotulo(b, {}, 144, 9, 46, 8, false, 0, c.periodo);
        d.rotulo(b, QStringLiteral("Livro:"), 130, 14, 14, 8, true);
        auto& livro = d.rotulo(b, {}, 144, 14, 30, 8, false, 0, c.livro);
        d.rotulo(b, QStringLiteral("Folha:"), 130, 19, 14, 8, true);
        // This label and livro are captured by reference in the handler below, which relies on the
        // band keeping them at the same address.
        auto& folha = d.rotulo(b, {}, 144, 19, 30, 8, false, 0, c.folha);
        d.linha(b, 24.5);
        // Every page of a book is a numbered sheet, numbered from the book's own page numbers.
        b.BeforePrint = [this, &livro, &folha](report::Band&, const report::PrintContext& ctx) {
            w_.Numeracao.Passo(ctx.page);
            livro.SetCaption(TNumeracaoLivro::Texto(w_.Numeracao.livro));
            folha.SetCaption(TNumeracaoLivro::Texto(w_.Numeracao.folha));
            return true;
        };
    }

    // The time printed here is the one Imprimir_Relatorio passes to SetPrintDateTime, not the
    // print date typed in the window. The page number is separate from the sheet number in the
    // header, which carries on from book to book.
    void rodape(report::Report& r, Desenho& d)
    {
        report::Band& b = r.PageFooter;
        b.SetHeight(9);
        d.linha(b, 1);
        d.rotulo(b, QStringLiteral("Apuração ICMS e IPI"), 0, 2.5, 50, 7);
        d.rotulo(b, QStringLiteral("Usuário:"), 55, 2.5, 13, 7, true);
        d.dado(b, QStringLiteral("USUARIO"), 68, 2.5, 45, nullptr, {}, 7);
        d.rotulo(b, QStringLiteral("Emissão:"), 115, 2.5, 13, 7, true);
        auto& quando = b.Add<report::SysData>(QStringLiteral("ppSystemVariableEmissao"), report::SysData::DateTime,
                                              QRectF(128, 2.5, 30, Desenho::altura(7)));
        quando.Text = QStringLiteral("dd/mm/yyyy hh:nn");
        quando.Font = report::FontSpec::Points(7);
        quando.Alignment = Qt::AlignVCenter;
        auto& pagina = b.Add<report::SysData>(QStringLiteral("ppSystemVariablePagina"), report::SysData::PageNumber,
                                              QRectF(160, 2.5, 30, Desenho::altura(7)));
        pagina.Text = QStringLiteral("Página %1");
        pagina.Font = report::FontSpec::Points(7);
        pagina.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    }

    // "INFORMAÇÕES COMPLEMENTARES": the collection and information guides with the book's tax to pay.
    void informacoes(report::Band& b, Desenho& d, double y, const report::RowSource* fig, const Campos& c,
                     const QString& nomeData)
    {
        d.rotulo(b, QStringLiteral("INFORMAÇÕES COMPLEMENTARES"), 0, y, 190, 9, true, Qt::AlignHCenter);
        const double yt = y + 6;
        const double xs[] = {0, 48, 66, 86, 118, 150, 172};
        const char* titulos[] = {"", "Número", "Data", "Valor", "Orgão Arrecadador", "Data Entrega", "Local Entrega"};
        // Starts at 1 because column 0 holds the guide names and has no title. A column reaches up
        // to 3 before the next one: "Valor" is 118 - 86 - 3 = 29 wide and right-aligned like the
        // amounts under it. The last one has no neighbour and takes 18, ending at 190.
        for (int i = 1; i < 7; ++i)
            d.rotulo(b, QString::fromUtf8(titulos[i]), xs[i], yt, i == 6 ? 18 : xs[i + 1] - xs[i] - 3, 7, true,
                     i == 3 ? int(Qt::AlignRight) : 0);
        d.linha(b, yt + 4.2);
        const QString guias[] = {QStringLiteral("Guia de Recolhimento (GA)"), QStringLiteral("Guia de Informação (DMA)")};
        for (int g = 0; g < 2; ++g) {
            const double yl = yt + 5 + g * 5;
            d.rotulo(b, guias[g], 0, yl, 50, 7, true);
            d.dado(b, QStringLiteral("ID_APURACAO_ICMS"), xs[1], yl, 25, fig, {}, 7);
            // Left empty and filled by name in Imprimir_Relatorio. The second guide adds DMA to
            // the name, so ppLblDataImpressao is paired with ppLblDataImpressaoDMA; renaming one
            // side alone breaks the lookup.
            d.rotulo(b, {}, xs[2], yl, 25, 7, false, 0, g == 0 ? nomeData : nomeData + QStringLiteral("DMA"));
            // The guides carry the tax the book leaves to pay (what the collection guide pays and
            // the information guide declares), not the input tax: a guide of the input tax would
            // contradict the book's own assessment.
            d.dado(b, c("IMPOSTO_RECOLHER"), xs[3], yl, xs[4] - xs[3] - 3, fig, kValor, 7);
        }
    }

    // A summary by CFOP: heading once per book, a line per CFOP, the lines by origin and the totals.
    report::Section& resumoCFOP(report::Section& pai, Desenho& d, report::QueryRows& linhas, bool saidas, bool ipi,
                                double& impresso)
    {
        report::Section& s = pai.AddSubDetail();
        s.Source = &linhas;
        // A period without movement still gets the heading and the totals lines.
        s.PrintWhenEmpty = true;
        // The IPI summaries leave out the last three columns. The space after the caption is
        // shared evenly: (190 - 40) / 5 = 30 per column for IPI and (190 - 34) / 8 = 19.5 for
        // ICMS.
        const int colunas = ipi ? 5 : 8;
        const double x0 = ipi ? 40 : 34;
        const double w = (190 - x0) / colunas;
        // Runs parallel to titulos, so a column must be added or moved in both at the same place.
        // The first five serve all the books, which lets the IPI summary simply stop earlier. The
        // names are also the stems of the totals columns in the footer.
        const char* campos[] = {"VALOR_CONTABIL", "BASE_CALCULO", "VALOR", "VALOR_ISENTAS", "VALOR_OUTRAS",
                                "VALOR_IPI", "VALOR_ST", "VALOR_DIFAL"};
        QStringList titulos{saidas && ipi ? QStringLiteral("VALOR CONTABIL") : QStringLiteral("VALOR CONTÁBIL"),
                            saidas && ipi ? QStringLiteral("BASE DE CALCULO") : QStringLiteral("BASE DE CÁLCULO"),
                            saidas ? QStringLiteral("IMPOSTO DEBITADO") : QStringLiteral("IMPOSTO CREDITADO"),
                            QStringLiteral("ISENTAS"), QStringLiteral("OUTRAS"), QStringLiteral("IPI"),
                            QStringLiteral("Substituição"), QStringLiteral("Difal")};

        report::Band& h = s.Header;
        h.SetHeight(14);
        d.rotulo(h, saidas ? QStringLiteral("SAÍDAS") : QStringLiteral("ENTRADAS"), 0, 1, 190, 10, true, Qt::AlignHCenter);
        d.rotulo(h, QStringLiteral("CODIFICAÇÃO"), 0, 8, x0, 6.5, true);
        for (int i = 0; i < colunas; ++i) {
            auto& t = d.rotulo(h, titulos[i], x0 + i * w, 7, w, 6.5, true, Qt::AlignRight);
            // At 19.5 wide the longer captions do not fit on one line, so they may wrap within a
            // height of 6.
            t.WordWrap = true;
            t.SetHeight(6);
        }
        d.linha(h, 13.5);
        if (saidas)
            h.NewPageBefore = true;
        // Each summary prints once per book.
        h.BeforePrint = [&impresso](report::Band&, const report::PrintContext&) { return impresso == 0; };
        // Set once the heading has printed, which keeps it from printing again when the list runs
        // on to another page. The flag is a field of the window, and inicioDoLivro clears it for
        // the next layout.
        h.AfterPrint = [&impresso](report::Band&, const report::PrintContext&) { impresso = 1; };

        report::Band& det = s.Detail;
        det.SetHeight(4.5);
        d.dado(det, QStringLiteral("CFOP"), 0, 0, x0, nullptr, {}, 7);
        for (int i = 0; i < colunas; ++i)
            d.dado(det, QLatin1String(campos[i]), x0 + i * w, 0, w, nullptr, kValor, 7);

        report::Band& f = s.Footer;
        d.linha(f, 0.5);
        // Added to a column name to form the total's name, as in BASE_CALCULO_FORA. The last two
        // footer lines read the same _TOTAL columns and so show equal figures.
        const char* sufixos[] = {"_DENTRO", "_FORA", "_EXTERIOR", "_TOTAL", "_TOTAL"};
        const QStringList nomes = saidas ? QStringList{QStringLiteral("5.00 DO ESTADO"), QStringLiteral("6.00  DE OUTROS ESTADOS"),
                                                       QStringLiteral("7.00  DO EXTERIOR"), QStringLiteral("SUBTOTAIS"),
                                                       QStringLiteral("TOTAIS")}
                                         : QStringList{QStringLiteral("1.00 DO ESTADO"), QStringLiteral("2.00  DE OUTROS ESTADOS"),
                                                       QStringLiteral("3.00  DO EXTERIOR"), QStringLiteral("SUBTOTAIS"),
                                                       QStringLiteral("TOTAIS")};
        // The footer reads the totals of the last line, or the list itself when it has none.
        for (int l = 0; l < 5; ++l) {
            // Lines are 4.5 apart, and the last two move down by 1 to clear the rule drawn under
            // the third. That rule lies at 10.5 + 4.5 = 15 and the subtotals start at 16.
            const double y = 1.5 + l * 4.5 + (l >= 3 ? 1 : 0);
            d.rotulo(f, nomes[l], 0, y, x0 + 4, 7, l >= 3);
            // The formatter passes the value through numero, so a total without a value prints as
            // zero and does not leave a gap.
            for (int i = 0; i < colunas; ++i)
                d.dado(f, QLatin1String(campos[i]) + QLatin1String(sufixos[l]), x0 + i * w, y, w, nullptr, kValor, 7, l >= 3)
                    .Formatter = [](const QVariant& v) { return ui::FormatFloat(kValor, numero(v)); };
            if (l == 2)
                d.linha(f, y + 4.5);
        }
        // The last line starts at 20.5 and is 3.85 high, so 25 holds all five. The ICMS and IPI
        // books enlarge the footer of the inflow summary afterwards to add the guides.
        f.SetHeight(25);
        return s;
    }

    // One line of the assessment: caption and the figure's value.
    void linhaValor(report::Band& b, Desenho& d, double y, const QString& texto, const QString& campo,
                    const report::RowSource* fig, bool negrito = false, double recuo = 4)
    {
        d.rotulo(b, texto, recuo, y, 140, 8, negrito);
        // Ends at 190, the same right edge as the amounts of linhasLista, so figures and list
        // lines form one column.
        d.dado(b, campo, 150, y, 40, fig, kValor, 8, negrito);
    }

    // Makes a section for fixed lines, with no rows of its own. Items placed in it need an
    // explicit source, which is why the figures' source is handed down through secoes and
    // observacoes.
    report::Section& semFonte(report::Section& pai, double altura)
    {
        report::Section& s = pai.AddSubDetail();
        s.Detail.SetHeight(altura);
        return s;
    }

    // The lines of one adjustment list under its caption.
    void linhasLista(report::Section& pai, Desenho& d, report::QueryRows& lista, bool porEstado)
    {
        report::Section& s = pai.AddSubDetail();
        s.Source = &lista;
        // The lists of the ICMS and IPI books belong to the whole assessment and were opened by
        // CarregaParamentros, so they need no reopening while printing.
        if (porEstado)
            reabre(s, lista);
        s.Detail.SetHeight(4.5);
        d.dado(s.Detail, QStringLiteral("DESCRICAO"), 10, 0, 135, nullptr, {}, 7.5);
        d.dado(s.Detail, QStringLiteral("VALOR"), 150, 0, 40, nullptr, kValor, 7.5);
    }

    // A state's lists follow the state row being printed.
    static void reabre(report::Section& s, report::QueryRows& lista)
    {
        // Closing and opening is what changes the state: the query's own BeforeOpen handler, set
        // in the window's constructor, binds the ID of the current state row. Without the
        // reopening, the lines of the state loaded earlier would print again.
        s.BeforeOpen = [&lista](report::Section&, const report::PrintContext&) {
            sql::Query& q = lista.Query();
            q.Close();
            q.Open();
        };
    }

    // "DÉBITO DO IMPOSTO", "CRÉDITO DO IMPOSTO" and "APURAÇÃO DE SALDOS".
    void secoes(report::Section& pai, Desenho& d, const report::RowSource* fig, const Campos& c, Listas& listas,
                bool porEstado, bool devolucao, bool extraApuracao = false)
    {
        report::Section& s0 = semFonte(pai, 16);
        // The main books start the assessment on a fresh page after the CFOP summaries. In a
        // per-state book the group has already started the page and printed the guides, so a break
        // here would leave those alone on a page.
        s0.Detail.NewPageBefore = !porEstado;
        report::Band& b0 = s0.Detail;
        d.rotulo(b0, QStringLiteral("DÉBITO DO IMPOSTO"), 0, 1, 140, 9, true);
        d.rotulo(b0, QStringLiteral("VALORES"), 150, 1, 40, 9, true, Qt::AlignRight);
        d.linha(b0, 6);
        linhaValor(b0, d, 7, QStringLiteral("Por Saídas com Débito do Imposto"), c("VALOR_IMPOSTO", "_DEBITO"), fig);
        linhaValor(b0, d, 11.5, QStringLiteral("Outros Débitos"), c("OUTROS_DEBITOS"), fig);
        linhasLista(pai, d, listas[0], porEstado);
        // A section of its own, since the list printed before it can have any number of lines and
        // pushes this line down.
        linhaValor(semFonte(pai, 4.5).Detail, d, 0, QStringLiteral("Estorno de Créditos"), c("ESTORNOS_CREDITO"), fig);
        linhasLista(pai, d, listas[1], porEstado);

        report::Section& s1 = semFonte(pai, 23);
        report::Band& b1 = s1.Detail;
        linhaValor(b1, d, 0, QStringLiteral("TOTAL"), c("TOTAL_DEBITO_IMPOSTO"), fig, true);
        d.rotulo(b1, QStringLiteral("CRÉDITO DO IMPOSTO"), 0, 8, 140, 9, true);
        d.linha(b1, 13);
        linhaValor(b1, d, 14, QStringLiteral("Por entradas com Crédito do Imposto"), c("VALOR_IMPOSTO", "_CREDITO"), fig);
        linhaValor(b1, d, 18.5, QStringLiteral("Outros Créditos"), c("OUTROS_CREDITO"), fig);
        linhasLista(pai, d, listas[2], porEstado);
        linhaValor(semFonte(pai, 4.5).Detail, d, 0, QStringLiteral("Estorno de Débitos"), c("ESTORNOS_DEBITO"), fig);
        linhasLista(pai, d, listas[3], porEstado);

        // The seven standard lines and the heading take 41 of the 47.5. Each optional line adds
        // its 4.5 to the height; a new line below needs the same addition.
        report::Section& s2 = semFonte(pai, (devolucao ? 52 : 47.5) + (extraApuracao ? 4.5 : 0));
        report::Band& b2 = s2.Detail;
        double y = 0;
        // Prints one line at the current y and moves y down by 4.5, so lines can be left out
        // without changing the positions of the others.
        auto proxima = [&](const QString& t, const QString& campo, bool negrito = false) {
            linhaValor(b2, d, y, t, campo, fig, negrito);
            y += 4.5;
        };
        proxima(QStringLiteral("Subtotal"), c("SUBTOTAL"));
        proxima(QStringLiteral("Saldo Credor do Período Anterior"), c("SALDO_CREDOR"));
        // Asked for by the ST and DIFAL books only.
        if (devolucao)
            proxima(QStringLiteral("Devolução de Notas de Saída"), c("VALOR_DEVOLUCAO"));
        proxima(QStringLiteral("TOTAL"), c("TOTAL_CREDITO_IMPOSTO"), true);
        y += 3.5;
        d.rotulo(b2, QStringLiteral("APURAÇÃO DE SALDOS"), 0, y, 140, 9, true);
        d.linha(b2, y + 5);
        y += 6;
        proxima(QStringLiteral("Saldo Devedor"), c("SALDO_DEVEDOR"));
        proxima(QStringLiteral("Deduções"), c("DEDUCAO"));
        proxima(QStringLiteral("Imposto a Recolher"), c("IMPOSTO_RECOLHER"), true);
        proxima(QStringLiteral("Saldo Credor a Transportar para o Período Seguinte"), c("SALDOCR_TRANS_SEGUINTE"));
        // The debits kept out of the assessment (the window's and E110's DEB_ESP), outside its totals.
        if (extraApuracao)
            proxima(QStringLiteral("Valores recolhidos ou a recolher extra-apuração"), QStringLiteral("DEBITOS_EXTRA_APURACAO"));
    }

    // "OBSERVAÇÕES": each adjustment line with its legal basis, by section; left out when the
    // book's four adjustment totals are 0, each section only when its total is not 0. A state's
    // ST or DIFAL book explains its own adjustments, the ones its sections and totals count: the
    // main assessment's lines would not add up to the totals printed beside them.
    void observacoes(report::Section& pai, Desenho& d, const report::RowSource* fig, const Campos& c, Listas& listas,
                     bool porEstado)
    {
        const QString totais[] = {c("OUTROS_DEBITOS"), c("OUTROS_CREDITO"), c("ESTORNOS_CREDITO"), c("ESTORNOS_DEBITO")};
        // The observations put credits before the reversals, unlike Listas. This maps the printing
        // position to the list index: position 1, "Outros Créditos", reads list 2, and position 2,
        // "Estorno de Créditos", reads list 1.
        const int lista[] = {0, 2, 1, 3};
        const QString nomes[] = {QStringLiteral("Outros Débitos"), QStringLiteral("Outros Créditos"),
                                 QStringLiteral("Estorno de Créditos"), QStringLiteral("Estorno de Débitos")};
        // Reads the figure when called, not when the layout is built, so the answer follows the
        // current assessment or state row.
        auto temTotal = [fig](const QString& campo) { return numero(fig->Value(campo)) != 0; };
        // A copy for the handler below, which runs long after the local array totais is gone.
        std::vector<QString> todos(std::begin(totais), std::end(totais));

        report::Section& s0 = semFonte(pai, 9);
        s0.Detail.NewPageBefore = true;
        d.rotulo(s0.Detail, QStringLiteral("OBSERVAÇÕES"), 0, 1, 190, 10, true, Qt::AlignHCenter);
        d.linha(s0.Detail, 7.5);
        // Tests the totals one by one instead of their sum: 100 and -100 would add up to 0 and
        // hide a page that has lines to show.
        s0.Detail.BeforePrint = [temTotal, todos](report::Band&, const report::PrintContext&) {
            for (const QString& t : todos)
                if (temTotal(t))
                    return true;
            return false;
        };
        for (int k = 0; k < 4; ++k) {
            const QString total = totais[k];
            // Shared by the caption, the lines and the total of one kind, so the three appear or
            // disappear together. It holds copies, as total ends with this turn of the loop.
            auto visivel = [temTotal, total](report::Band&, const report::PrintContext&) { return temTotal(total); };

            report::Section& h = semFonte(pai, 6);
            d.rotulo(h.Detail, nomes[k], 0, 1, 190, 8.5, true);
            h.Detail.BeforePrint = visivel;

            report::Section& l = pai.AddSubDetail();
            // The same list that secoes has already printed, read a second time for its legal
            // basis.
            l.Source = &listas[size_t(lista[k])];
            if (porEstado)
                reabre(l, listas[size_t(lista[k])]);
            l.Detail.SetHeight(5);
            d.dado(l.Detail, QStringLiteral("VALOR"), 0, 0.5, 28, nullptr, kValor, 7.5);
            // The legal text can be long, so it goes into a memo and not a single-line item. Named
            // outside Desenho's numbering, as in 0_fund2 for the third kind of a main book, and
            // distinct within its report.
            auto& base = l.Detail.Add<report::Memo>(QStringLiteral("%1_fund%2").arg(porEstado ? 1 : 0).arg(k),
                                                     QRectF(32, 0.5, 158, Desenho::altura(7.5)));
            base.Field = QStringLiteral("DESCRICAO_FUNDAMENTACAO_LEGAL");
            base.Font = report::FontSpec::Points(7.5);
            l.Detail.BeforePrint = visivel;

            report::Section& t = semFonte(pai, 7);
            d.linha(t.Detail, 0.5, 0, 60);
            d.rotulo(t.Detail, QStringLiteral("Total"), 32, 1.5, 40, 8, true);
            d.dado(t.Detail, total, 0, 1.5, 28, fig, kValor, 8, true);
            t.Detail.BeforePrint = visivel;
        }
    }

    // What every book has: A4, the numbered page header and the footer.
    void molde(report::Report& r, Desenho& d, const Cabecalho& cab)
    {
        // The plain title, without the state, since it is set before any row is known.
        r.Title = cab.titulo;
        r.Page = report::PageSetup::A4();
        inicioDoLivro(r);
        cabecalho(r, d, cab);
        rodape(r, d);
    }

    // The ICMS and IPI books: one row of figures, the summaries by CFOP, the assessment and the
    // observations.
    void livroPrincipal(report::Report& r, const QString& nome, const Campos& c, bool ipi, Listas& listas,
                        const Cabecalho& cab, const QString& nomeData)
    {
        Desenho d(nome);
        molde(r, d, cab);
        r.Main.Source = &relatorio;
        // Inflows come first and hold the guides in their footer; outflows, assessment and
        // observations follow, and reordering these calls would reorder the printed book.
        report::Section& e = resumoCFOP(r.Main, d, ipi ? entradasIPI : entradas, false, ipi, w_.ImprimiuResumoEntrada);
        // Placed at 27 because the totals above use the footer up to 25. The guides end at 46.85,
        // hence the new height of 50 set right after, which replaces the 25 of resumoCFOP.
        informacoes(e.Footer, d, 27, &relatorio, c, nomeData);
        e.Footer.SetHeight(50);
        resumoCFOP(r.Main, d, ipi ? saidasIPI : saidas, true, ipi, w_.ImprimiuResumoSaida);
        // The extra-assessment debits are a line of the ICMS book only, so the IPI query needs no
        // such column.
        secoes(r.Main, d, &relatorio, c, listas, false, false, !ipi);
        observacoes(r.Main, d, &relatorio, c, listas, false);
    }

    // The ST and DIFAL books: one section per state, each on its own pages.
    void livroPorEstado(report::Report& r, const QString& nome, report::QueryRows& estados, const QString& quebra,
                        const Campos& c, Listas& listas, const Cabecalho& cab, const QString& nomeData)
    {
        Desenho d(nome);
        molde(r, d, cab);
        r.Main.Source = &estados;
        // Breaks when the state's ID changes, and the new page makes the header show the new UF.
        // The guides sit in the group header and so print once for each state.
        report::Group& g = r.Main.AddGroup(quebra);
        g.NewPage = true;
        g.Header.SetHeight(24);
        informacoes(g.Header, d, 0, &estados, c, nomeData);
        secoes(r.Main, d, &estados, c, listas, true, true);
        observacoes(r.Main, d, &estados, c, listas, true);
    }

    TF_Apuracao_icms_ipi& w_;

public:
    report::QueryRows relatorio, st, difal;
    report::QueryRows entradas, saidas, entradasIPI, saidasIPI;
    Listas icms, ipi, listasST, listasDifal;
};

// ---------------------------------------------------------------------------------------------
// The window

namespace {

// The print date: its exit handler checks the text itself ("Data inválida.").
class DataImpressao : public ui::DateEdit {
public:
    using ui::DateEdit::DateEdit;

protected:
    void commitText() override {}
};

// The id of the state row being printed (0 when there is none).
QVariant idDoEstado(sql::Query& estados, const QString& campo)
{
    // Active is tested first, so that neither Eof nor the field is read from a closed query.
    return estados.Active() && !estados.Eof() ? QVariant(estados.FieldByName(campo).AsInteger()) : QVariant(0);
}

// Does not come back to its caller: ui::Abort ends the action, and Imprimir_Relatorio relies on
// that by having no return after a failed check.
void mensagem(const QString& texto, QWidget* foco)
{
    ui::MessageDlg(texto, ui::MsgType::Custom, ui::mbOK);
    if (foco)
        foco->setFocus();
    ui::Abort();
}

}  // namespace

// The order matters: widgets first, then query handlers and fixed parameters, then the layouts,
// and FormCreate last because it writes to the edits.
TF_Apuracao_icms_ipi::TF_Apuracao_icms_ipi(QWidget* parent) : TF_Print_Form5(parent)
{
    setObjectName(QStringLiteral("F_Apuracao_icms_ipi"));
    SetCaption(QStringLiteral("Apuração ICMS/IPI"));
    SetClientSize(390, 190);

    auto* grade = new QGridLayout(ClientArea);
    Label1 = new ui::Label(ClientArea, QStringLiteral("Label1"), QStringLiteral("Data Impressão"));
    dtedtImpressao = new DataImpressao(ClientArea, QStringLiteral("dtedtImpressao"));
    Label2 = new ui::Label(ClientArea, QStringLiteral("Label2"), QStringLiteral("Livro"));
    NumLivro = new TNumEdit(ClientArea, QStringLiteral("NumLivro"));
    Label3 = new ui::Label(ClientArea, QStringLiteral("Label3"), QStringLiteral("Folha Inicial"));
    NumFolha = new TNumEdit(ClientArea, QStringLiteral("NumFolha"));
    for (TNumEdit* e : {NumLivro, NumFolha}) {
        e->SetAlignment(Qt::AlignRight);
        e->SetDecimals(0);
        e->SetShowSeparator(true);
    }
    GroupBox1 = new ui::GroupBox(ClientArea, QStringLiteral("GroupBox1"), QStringLiteral("Imprimir"));
    auto* caixa = new QVBoxLayout(GroupBox1);
    chkICMS = new ui::CheckBox(GroupBox1, QStringLiteral("chkICMS"), QStringLiteral("ICMS"));
    chkIPI = new ui::CheckBox(GroupBox1, QStringLiteral("chkIPI"), QStringLiteral("IPI"));
    chkST = new ui::CheckBox(GroupBox1, QStringLiteral("chkST"), QStringLiteral("ICMS ST"));
    chkDifal = new ui::CheckBox(GroupBox1, QStringLiteral("chkDifal"), QStringLiteral("DIFAL"));
    for (ui::CheckBox* c : {chkICMS, chkIPI, chkST, chkDifal})
        caixa->addWidget(c);
    grade->addWidget(Label1, 0, 0);
    grade->addWidget(dtedtImpressao, 1, 0);
    grade->addWidget(Label2, 2, 0);
    grade->addWidget(NumLivro, 3, 0);
    grade->addWidget(Label3, 4, 0);
    grade->addWidget(NumFolha, 5, 0);
    grade->addWidget(GroupBox1, 0, 1, 6, 1);
    setTabOrder(dtedtImpressao, NumLivro);
    setTabOrder(NumLivro, NumFolha);
    setTabOrder(NumFolha, chkICMS);

    dtedtImpressao->OnExit = [this] { dtedtImpressaoExit(); };

    // Opening one query starts a chain: the figures open the ICMS and IPI adjustment lists, and an
    // inflow summary opens the outflow summary of the same tax. Callers open just the head of each
    // chain.
    Q_Relatorio.AfterOpen = [this](sql::Query&) { Q_RelatorioAfterOpen(); };
    Q_ResumoCFOP.AfterOpen = [this](sql::Query& q) { Q_ResumoCFOPAfterOpen(q); };
    Q_ResumoCFOPIPI.AfterOpen = [this](sql::Query& q) { Q_ResumoCFOPAfterOpen(q); };
    Q_ResumoCFOPSaidas.AfterOpen = [this](sql::Query& q) { Q_ResumoCFOPSaidasAfterOpen(q); };
    Q_ResumoCFOPIPISaida.AfterOpen = [this](sql::Query& q) { Q_ResumoCFOPSaidasAfterOpen(q); };
    // One statement serves four summaries and is told apart by two parameters: TIPO is 1 for
    // inflows and 2 for outflows, and IPI is 1 for the IPI book. Q_ResumoCFOPIPISaida thus gets 2
    // and 1. These stay bound, while dates and company are set at each opening.
    for (sql::Query* q : {&Q_ResumoCFOP, &Q_ResumoCFOPSaidas, &Q_ResumoCFOPIPI, &Q_ResumoCFOPIPISaida}) {
        q->SetSQL(texto("ResumoCFOP"));
        const bool saidas = q == &Q_ResumoCFOPSaidas || q == &Q_ResumoCFOPIPISaida;
        const bool ipi = q == &Q_ResumoCFOPIPI || q == &Q_ResumoCFOPIPISaida;
        q->ParamByName(QStringLiteral("TIPO")).SetInteger(saidas ? 2 : 1);
        q->ParamByName(QStringLiteral("IPI")).SetInteger(ipi ? 1 : 0);
    }

    // The adjustment lists: one statement, the source and the historic kind bound per list.
    struct Lista {
        sql::Query* q;
        const char* fonte;
        const char* tipo;
        int estorno;
    };
    // The letter names the side of the tax and estorno tells a reversal from an ordinary entry:
    // "C" with 0 selects other credits, "C" with 1 credit reversals. Deductions use "E".
    // Q_OutrosCreditos, with no tax in its name, is the DIFAL list.
    const Lista listas[] = {
        {&Q_OutrosDebitosICMS, "ICMS", "D", 0},   {&Q_EstornosCreditoICMS, "ICMS", "C", 1},
        {&Q_OutrosCreditosICMS, "ICMS", "C", 0},  {&Q_EstornosDebitosICMS, "ICMS", "D", 1},
        {&Q_DeducoesICMS, "ICMS", "E", 0},        {&Q_OutrosDebitosIPI, "IPI", "D", 0},
        {&Q_EstornosCreditoIPI, "IPI", "C", 1},   {&Q_OutrosCreditosIPI, "IPI", "C", 0},
        {&Q_EstornosDebitosIPI, "IPI", "D", 1},   {&Q_DeducoesIPI, "IPI", "E", 0},
        {&Q_OutrosDebitosST, "ST", "D", 0},       {&Q_EstornosCreditoST, "ST", "C", 1},
        {&Q_OutrosCreditosST, "ST", "C", 0},      {&Q_EstornosDebitosST, "ST", "D", 1},
        {&Q_DeducoesST, "ST", "E", 0},            {&Q_OutrosDebitosDifal, "DIFAL", "D", 0},
        {&Q_EstornosCreditoDifal, "DIFAL", "C", 1}, {&Q_OutrosCreditos, "DIFAL", "C", 0},
        {&Q_EstornosDebitosDifal, "DIFAL", "D", 1}, {&Q_DeducoesDifal, "DIFAL", "E", 0},
    };
    for (const Lista& l : listas) {
        // The statement goes in first, as the parameters below are looked up by the names it
        // contains.
        l.q->SetSQL(texto("ListaAjustes"));
        l.q->ParamByName(QStringLiteral("FONTE")).SetString(QLatin1String(l.fonte));
        l.q->ParamByName(QStringLiteral("TIPO")).SetString(QLatin1String(l.tipo));
        l.q->ParamByName(QStringLiteral("ESTORNO")).SetInteger(l.estorno);
        // A placeholder until the real ID is bound: by CarregaParamentros for ICMS and IPI, and by
        // the BeforeOpen handlers below for ST and DIFAL.
        l.q->ParamByName(QStringLiteral("ID")).SetInteger(0);
    }
    // A state's ST lists follow the state row being printed.
    for (sql::Query* q : {&Q_OutrosDebitosST, &Q_EstornosCreditoST, &Q_OutrosCreditosST, &Q_EstornosDebitosST, &Q_DeducoesST})
        q->BeforeOpen = [this](sql::Query& l) {
            l.ParamByName(QStringLiteral("ID")).SetValue(idDoEstado(Q_RelatorioIcmsST, QStringLiteral("ID_APURACAO_ICMS_ST")));
        };
    for (sql::Query* q : {&Q_OutrosDebitosDifal, &Q_EstornosCreditoDifal, &Q_OutrosCreditos, &Q_EstornosDebitosDifal,
                          &Q_DeducoesDifal})
        q->BeforeOpen = [this](sql::Query& l) { Q_OutrosDebitosDifalBeforeOpen(l); };

    // Needs the window's queries and reports, which are members and so exist by now. The layouts
    // are built here once and used for every request.
    livros_ = std::make_unique<Livros>(*this);
    FormCreate();
}

// Defined here, not in the class, because destroying livros_ requires the complete Livros type,
// which only this source has.
TF_Apuracao_icms_ipi::~TF_Apuracao_icms_ipi() = default;

void TF_Apuracao_icms_ipi::FormCreate()
{
    Q_Relatorio.Close();
    NumFolha->clear();
    NumLivro->clear();
    // The workstation's date is only a proposal that the user can change; the issue time in the
    // footer comes from the server.
    dtedtImpressao->SetDate(QDate::currentDate());
}

void TF_Apuracao_icms_ipi::FormShow()
{
    TF_Print_Form5::FormShow();
    NumLivro->setFocus();
}

void TF_Apuracao_icms_ipi::B_SairClick()
{
    TF_Print_Form5::B_SairClick();
}

void TF_Apuracao_icms_ipi::B_VisualizaClick()
{
    TF_Print_Form5::B_VisualizaClick();
    // The button is passed on as the sender, and ImprimeLivro compares it to choose between
    // preview and printer.
    Imprimir_Relatorio(B_Visualiza);
}

void TF_Apuracao_icms_ipi::B_ImprimeClick()
{
    TF_Print_Form5::B_ImprimeClick();
    Imprimir_Relatorio(B_Imprime);
}

void TF_Apuracao_icms_ipi::dtedtImpressaoExit()
{
    // An empty date is accepted when leaving the field, so the user can still move around or close
    // the window. Imprimir_Relatorio refuses it when a book is asked for.
    if (!dtedtImpressao->IsEmpty() && !dtedtImpressao->Date().isValid()) {
        ui::MessageDlg(QStringLiteral("Data inválida."), ui::MsgType::Custom, ui::mbOK);
        dtedtImpressao->setFocus();
        ui::Abort();
    }
}

QString TF_Apuracao_icms_ipi::TextoPeriodo() const
{
    return ui::FormatDateTime(QStringLiteral("dd/mm/yyyy"), FDataInicial.startOfDay()) + QStringLiteral(" a ")
           + ui::FormatDateTime(QStringLiteral("dd/mm/yyyy"), FDataFinal.startOfDay());
}

namespace {

// A book text of an open assessment around the record window's own summary statement.
QString comResumo(const char* livro, const char* resumo)
{
    // The embedded summary brings its own parameters into the combined statement, so whoever opens
    // it has to bind those as well.
    return texto(livro).replace(QStringLiteral("{RESUMO}"),
                                TextoSQLApuracao(QStringLiteral("U_ApuracaoIcmsIPIDetalhe/") + QLatin1String(resumo)));
}

}  // namespace

// The one place the books' figures come from. An assessment closed in the database prints what
// closing froze (header, IPI row, ST and DIFAL rows) and its items; an open one prints the record
// window's summary, so its scope and balance rules are the screen's.
void TF_Apuracao_icms_ipi::AbreFiguras()
{
    sql::Query fechada;
    fechada.SetSQL(texto("ApuracaoFechada"));
    fechada.ParamByName(QStringLiteral("ID_APURACAO")).SetInteger(qRound64(FCodigoApuracao));
    fechada.Open();
    // Open means that a row was found and its FECHADA is 0. With no row the closed texts are used.
    const bool aberta = !fechada.IsEmpty() && fechada.FieldByName(QStringLiteral("FECHADA")).AsInteger() == 0;

    Q_Relatorio.Close();
    // The two texts differ in their parameters but must deliver the same column names, since the
    // same layout prints both.
    Q_Relatorio.SetSQL(aberta ? comResumo("Q_Relatorio_Aberta", "QryResumo") : texto("Q_Relatorio_Fechada"));
    Q_Relatorio.ParamByName(QStringLiteral("ID_APURACAO")).SetInteger(qRound64(FCodigoApuracao));
    Q_Relatorio.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetInteger(qRound64(FCodigoEmpresa));
    // Bound for the open text only, which works the figures out over the period; a closed
    // assessment is found by its ID and company.
    if (aberta) {
        Q_Relatorio.ParamByName(QStringLiteral("DATA_INICIAL")).SetDate(FDataInicial);
        Q_Relatorio.ParamByName(QStringLiteral("DATA_FINAL")).SetDate(FDataFinal);
    }
    // Also loads the ICMS and IPI adjustment lists, through AfterOpen. The parameters above must
    // therefore be complete before this line.
    Q_Relatorio.Open();

    Q_RelatorioIcmsST.Close();
    Q_RelatorioIcmsST.SetSQL(aberta ? comResumo("Q_RelatorioIcmsST_Aberta", "Q_ResumoIcmsST")
                                    : texto("Q_RelatorioIcmsST_Fechada"));
    Q_RelatorioIcmsST.ParamByName(QStringLiteral("p_id_apuracao_icms")).SetInteger(qRound64(FCodigoApuracao));
    // Leaves the query on its first state. The ST lists are not opened here: they take their ID
    // from the current state row at the moment they open.
    Q_RelatorioIcmsST.Open();

    Q_RelatorioDifal.Close();
    Q_RelatorioDifal.SetSQL(aberta ? comResumo("Q_RelatorioDifal_Aberta", "Q_ResumoDIFAL")
                                   : texto("Q_RelatorioDifal_Fechada"));
    Q_RelatorioDifal.ParamByName(QStringLiteral("p_id_apuracao_icms")).SetInteger(qRound64(FCodigoApuracao));
    if (aberta)
        Q_RelatorioDifal.ParamByName(QStringLiteral("ORIGEM")).SetString(QStringLiteral("D"));
    Q_RelatorioDifal.Open();
}

void TF_Apuracao_icms_ipi::Q_RelatorioAfterOpen() { CarregaParamentros(); }

void TF_Apuracao_icms_ipi::CarregaParamentros()
{
    // With no figures the ID becomes 0, so the lists are still reopened and cannot keep the lines
    // of an earlier assessment.
    const QVariant id = Q_Relatorio.IsEmpty()
                            ? QVariant(0)
                            : QVariant(Q_Relatorio.FieldByName(QStringLiteral("ID_APURACAO_ICMS")).AsInteger());
    for (sql::Query* q : {&Q_OutrosDebitosICMS, &Q_EstornosCreditoICMS, &Q_OutrosCreditosICMS, &Q_EstornosDebitosICMS,
                          &Q_DeducoesICMS, &Q_OutrosDebitosIPI, &Q_EstornosCreditoIPI, &Q_OutrosCreditosIPI,
                          &Q_EstornosDebitosIPI, &Q_DeducoesIPI}) {
        // The new ID takes effect at the next opening, so an already open list has to be closed
        // first.
        q->Close();
        q->ParamByName(QStringLiteral("ID")).SetValue(id);
        q->Open();
    }
}

namespace {

void formataValores(sql::Query& q)
{
    for (int i = 0; i < q.FieldCount(); ++i) {
        sql::Field& f = q.Fields(i);
        // TIPO and CFOP are codes that may arrive as numbers. With the amount mask, CFOP 5102
        // would show thousands separators and decimals.
        if (f.FieldName().compare(QLatin1String("TIPO"), Qt::CaseInsensitive) != 0
            && f.FieldName().compare(QLatin1String("CFOP"), Qt::CaseInsensitive) != 0
            && (f.Type() == sql::DataType::Numeric || f.Type() == sql::DataType::Float))
            f.SetDisplayFormat(kTela);
    }
}

}  // namespace

void TF_Apuracao_icms_ipi::Q_ResumoCFOPAfterOpen(sql::Query& DataSet)
{
    formataValores(DataSet);
    // The handler serves both inflow queries and tells them apart by address, so that each opens
    // the outflows of its own tax.
    sql::Query& saidas = &DataSet == &Q_ResumoCFOPIPI ? Q_ResumoCFOPIPISaida : Q_ResumoCFOPSaidas;
    // Closed first, so that a second request with another period or company reads its rows again.
    saidas.Close();
    saidas.ParamByName(QStringLiteral("DATA_INICIAL")).SetDate(FDataInicial);
    saidas.ParamByName(QStringLiteral("DATA_FINAL")).SetDate(FDataFinal);
    saidas.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetInteger(qRound64(FCodigoEmpresa));
    saidas.Open();
}

void TF_Apuracao_icms_ipi::Q_ResumoCFOPSaidasAfterOpen(sql::Query& DataSet) { formataValores(DataSet); }

// Runs before any of the five DIFAL lists opens and ties it to the state row being printed, or to
// 0 when the states have run out.
void TF_Apuracao_icms_ipi::Q_OutrosDebitosDifalBeforeOpen(sql::Query& DataSet)
{
    DataSet.ParamByName(QStringLiteral("ID")).SetValue(idDoEstado(Q_RelatorioDifal, QStringLiteral("ID_APURACAO_DIFAL")));
}

// Opens the inflows alone; their AfterOpen handler opens the matching outflows with the same
// period and company.
void TF_Apuracao_icms_ipi::AbreResumos(bool ipi)
{
    sql::Query& q = ipi ? Q_ResumoCFOPIPI : Q_ResumoCFOP;
    q.Close();
    q.ParamByName(QStringLiteral("DATA_INICIAL")).SetDate(FDataInicial);
    q.ParamByName(QStringLiteral("DATA_FINAL")).SetDate(FDataFinal);
    q.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetInteger(qRound64(FCodigoEmpresa));
    q.Open();
}

// Any sender other than the preview button goes to the printer dialog.
void TF_Apuracao_icms_ipi::ImprimeLivro(report::Report& livro, QObject* sender)
{
    if (sender == B_Visualiza) {
        Preview(livro);
    } else {
        livro.PrintWithDialog(this);
    }
    // Has to wait until the layout is done, because only then does Numeracao hold the book's last
    // sheet.
    Numeracao.ProximoLivro();
}

// Each check ends the request on failure, so the queries are opened only with complete input. The
// blank tests come before the value tests to give an empty field its own message.
void TF_Apuracao_icms_ipi::Imprimir_Relatorio(QObject* Sender)
{
    if (NumLivro->text().trimmed().isEmpty())
        mensagem(QStringLiteral("Número do Livro deve ser informado."), NumLivro);
    if (NumLivro->Value() <= 0)
        mensagem(QStringLiteral("Número do Livro deve ser maior que 0 (zero)."), NumLivro);
    if (NumFolha->text().trimmed().isEmpty())
        mensagem(QStringLiteral("Número da Folha deve ser informada."), NumFolha);
    // The first sheet accepted is 2.
    if (NumFolha->Value() <= 1)
        mensagem(QStringLiteral("Número da Folha deve ser maior que 1 (um)."), NumFolha);
    if (dtedtImpressao->IsEmpty() || !dtedtImpressao->Date().isValid())
        mensagem(QStringLiteral("Data da Impressão deve ser informada."), dtedtImpressao);
    if (!chkICMS->Checked() && !chkIPI->Checked() && !chkST->Checked() && !chkDifal->Checked()) {
        ui::MessageBoxCaption(QStringLiteral("Informe um relatório para imprimir."), QStringLiteral(".:: Advertência ::."),
                              ui::MsgType::Information, ui::mbOK);
        chkICMS->setFocus();
        ui::Abort();
    }

    ui::BusyCursor espera;
    // Comes before the test for an empty period further down, which looks at the queries opened
    // here.
    AbreFiguras();

    const QString data = dtedtImpressao->text();
    const QString periodo = TextoPeriodo();
    // The name must belong to a label of that report, as given when Livros laid it out.
    auto poe = [](report::Report& r, const QString& nome, const QString& texto) {
        r.Get<report::Label>(nome).SetCaption(texto);
    };
    // All four reports are filled whether ticked or not, which saves tying each name to a check
    // box. The typed text is used as it stands.
    poe(ppReportIcms, QStringLiteral("ppLblDataImpressao"), data);
    poe(ppReportIcms, QStringLiteral("ppLblDataImpressaoDMA"), data);
    poe(ppReportIPI, QStringLiteral("ppLbl_DataIPI"), data);
    poe(ppReportIPI, QStringLiteral("ppLbl_DataIPIDMA"), data);
    poe(ppReportIcms, QStringLiteral("ppLbl_PeriodoICMS"), periodo);
    poe(ppReportIPI, QStringLiteral("ppLbl_PeriodoIPI"), periodo);
    poe(ppReportST, QStringLiteral("ppLblDataImpressaoST"), data);
    poe(ppReportST, QStringLiteral("ppLblDataImpressaoSTDMA"), data);
    poe(ppReportDifal, QStringLiteral("ppDBTextDifal_data"), data);
    poe(ppReportDifal, QStringLiteral("ppDBTextDifal_dataDMA"), data);
    poe(ppReportST, QStringLiteral("ppLbl_PeriodoST"), periodo);
    poe(ppReportDifal, QStringLiteral("ppTextDifal_periodo"), periodo);
    // "Emissão" on the server's clock, as every other stamp of the assessment.
    const QDateTime emissao = DataHoraServidor();
    // One reading of the clock for all four, so books of the same request carry the same issue
    // time.
    for (report::Report* r : {&ppReportIcms, &ppReportIPI, &ppReportST, &ppReportDifal})
        r->SetPrintDateTime(emissao);

    // Kept as the system has it: the message needs all three kinds ticked and empty.
    if ((chkICMS->Checked() || chkIPI->Checked()) && Q_Relatorio.IsEmpty() && chkST->Checked()
        && Q_RelatorioIcmsST.IsEmpty() && chkDifal->Checked() && Q_RelatorioDifal.IsEmpty()) {
        ui::MessageBoxCaption(QStringLiteral("Nenhum registro para o período."), QStringLiteral(".:: Informação ::."),
                              ui::MsgType::Information, ui::mbOK);
        NumLivro->setFocus();
        ui::Abort();
    }

    // Once per request and not per book, so the sheets run on: with first sheet 2 and an ICMS book
    // of six pages, that book takes sheets 2 to 7 and the next ticked one begins at 8. The order
    // of the blocks below is thus the order of the sheets.
    Numeracao.IniciaPedido(NumLivro->Value(), NumFolha->Value());
    if (chkICMS->Checked()) {
        // The summaries are read just before their book, so an unticked book costs no query.
        AbreResumos(false);
        ImprimeLivro(ppReportIcms, Sender);
    }
    if (chkIPI->Checked()) {
        AbreResumos(true);
        ImprimeLivro(ppReportIPI, Sender);
    }
    if (chkST->Checked())
        ImprimeLivro(ppReportST, Sender);
    if (chkDifal->Checked()) {
        // All five are closed before any is opened again, so each opening binds the DIFAL row
        // current now. During the layout, reabre repeats this state by state for the four lists
        // that print.
        for (sql::Query* q : {&Q_OutrosDebitosDifal, &Q_EstornosCreditoDifal, &Q_OutrosCreditos,
                              &Q_EstornosDebitosDifal, &Q_DeducoesDifal})
            q->Close();
        for (sql::Query* q : {&Q_OutrosDebitosDifal, &Q_EstornosCreditoDifal, &Q_OutrosCreditos,
                              &Q_EstornosDebitosDifal, &Q_DeducoesDifal})
            q->Open();
        ImprimeLivro(ppReportDifal, Sender);
    }
}
