// The collection report printed through the report layer: the PDF's text, read back with
// pdftotext, is the report's lines.
#include "Fixtures.h"

#include "RelatorioCobranca.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

using namespace arquivos;

namespace {

// The text lines of a PDF set in a 9-point fixed-pitch font (5.4 points a character), blanks
// kept, without the indent of the page margin; empty lines left out.
QStringList TextoDoPdf(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-fixed", "5.4", "-enc", "UTF-8", pdf, "-"});
    // A failed or slow run returns a marker line, so the caller's comparison fails and shows the
    // cause instead of an empty list.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {"<pdftotext falhou>"};
    QStringList linhas;
    for (QString l : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        // pdftotext ends each page with a form feed, which would otherwise stick to the next
        // page's first line and hide its indent.
        l.remove('\f');
        while (!l.isEmpty() && l.back().isSpace())
            l.chop(1);
        if (!l.isEmpty())
            linhas << l;
    }
    // The margin is the smallest indent of all lines, with -1 until the first is seen: indents of
    // 6, 6 and 7 give 6, and the third line keeps one blank. Some line must therefore start at
    // column 0 of the report, as the rule of 80 "=" does.
    qsizetype margem = -1;
    for (const QString& l : linhas) {
        qsizetype n = 0;
        while (n < l.size() && l.at(n) == ' ')
            ++n;
        margem = margem < 0 ? n : std::min(margem, n);
    }
    for (QString& l : linhas)
        l.remove(0, margem);
    return linhas;
}

// Gives the expected lines the same trimming that TextoDoPdf applies to the printed ones; leading
// blanks stay, as they are part of the layout.
QString SemBrancosAoFim(QString s)
{
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

void ColecaoPequena(TCobranca& c)
{
    c.NomeArquivo = "retorno.ret";
    c.NumeroArquivo = 42;
    c.DataArquivo = Data(21, 2, 2025);
    c.LayoutArquivo = laCNAB240;
    // Only this title brings instructions, two of them, which explains the single extra line in
    // the count test.
    TTitulo t = TituloA104();
    t.TipoOcorrencia = toRetornoLiquidado;
    t.DataCredito = Data(12, 3, 2025);
    c.Titulos.Add(t);
    TTitulo u = TituloB104();
    u.TipoOcorrencia = toRetornoBaixado;
    c.Titulos.Add(u);
}

TEST(ImpressaoRelatorio, LinhasDoRelatorioUmaPorLinhaImpressa)
{
    TCobranca c;
    ColecaoPequena(c);
    const TRelatorioCobranca r(c);
    const QStringList itens = c.Relatorio();
    // The instructions' item is printed as its two lines.
    ASSERT_EQ(r.Linhas().size(), itens.size() + 1);
    EXPECT_EQ(r.Linhas().first(), QString(80, '='));
    EXPECT_TRUE(r.Linhas().contains("Não receber após o vencimento"));
    EXPECT_TRUE(r.Linhas().contains("Cobrar juros"));
    EXPECT_EQ(r.Title, "retorno.ret");
}

TEST(ImpressaoRelatorio, TextoDoPdf)
{
    TCobranca c;
    ColecaoPequena(c);
    TRelatorioCobranca r(c);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("relatorio.pdf");
    r.SavePdf(pdf);
    ASSERT_EQ(r.Prepared()->PageCount(), 1);

    const QStringList impresso = TextoDoPdf(pdf);
    QStringList esperado;
    // Blank lines are skipped here because TextoDoPdf drops them too.
    for (const QString& l : r.Linhas())
        if (!SemBrancosAoFim(l).isEmpty())
            esperado << SemBrancosAoFim(l);
    EXPECT_EQ(impresso, esperado);
    EXPECT_TRUE(esperado.contains("Nome do arquivo  : retorno.ret"));
    EXPECT_TRUE(esperado.contains("Layout do arquivo: CNAB240"));
    EXPECT_TRUE(esperado.contains("Tipo ocorrência  : O título foi liquidado"));
    EXPECT_TRUE(esperado.contains(" Nome / CPF      : José da Conceição / 123.456.789-09"));
    EXPECT_TRUE(esperado.contains(" Banco/Ag./Conta : 104-0 - Caixa Econ. Federal / 1234 / 987654-3"));
    // The document's 1.234,56 plus the 1,25 of interest.
    EXPECT_TRUE(esperado.contains("Valor do crédito : 1.235,81"));
    EXPECT_TRUE(esperado.contains("Tipo ocorrência  : O título foi baixado"));
}

TEST(ImpressaoRelatorio, ColecaoGrandeOcupaVariasPaginas)
{
    TCobranca c;
    for (int i = 0; i < 40; ++i)
        c.Titulos.Add(TituloA104());
    TRelatorioCobranca r(c);
    const auto doc = r.Prepare();
    EXPECT_GT(doc->PageCount(), 1);
    int linhas = 0;
    // Pages are indexed from 0 but numbered from 1 in texts(). The sum matches only if page breaks
    // neither lose nor repeat a line and no page adds text of its own.
    for (int p = 0; p < doc->PageCount(); ++p)
        linhas += doc->pages[static_cast<std::size_t>(p)].texts(p + 1, doc->PageCount()).size();
    EXPECT_EQ(linhas, r.Linhas().size());
}

} // namespace
