/*
 * Checks what a report finally produces: PDF files, page images, printer jobs and the prepared
 * pages behind them. The LiveReport tests seed one PostgreSQL table, feed queries to a Report
 * through QueryRows, and read the result back as PDF text or from the document that Prepare
 * returns. The Output tests need no database and build their bands by hand. The print tests answer
 * the dialog through a static hook on Document, shared by every report in the process, so it has
 * to be emptied before the locals it captured go away.
 */
#include "SalesReport.h"
#include "TestDatabase.h"
#include "report/Report.h"
#include "sql/Database.h"
#include "sql/Query.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libpq-fe.h>

using namespace report;

namespace {

// The directory comes in as a macro at build time and must expand to a string literal, since
// QStringLiteral accepts nothing else.
QString outputDir() { return QStringLiteral(REPORT_TEST_OUTPUT_DIR); }

// One database serves the whole suite and is seeded once, while each test has its own connection.
// Tests therefore must not alter rep_venda: the page counts and amounts below depend on exactly
// these 120 rows.
class LiveReport : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        tdb = new testsupport::TestDatabase();
        // 40 sales in each of three states; every seventh is a return (negative).
        tdb->exec(
            "create table public.rep_venda (uf text, cliente text, valor numeric(14,2));"
            "insert into public.rep_venda "
            "select uf, 'Cliente ' || uf || '-' || lpad(i::text, 3, '0'),"
            "       case when i % 7 = 0 then -(i * 3.25) else i * 1250.75 + n end "
            "from (values ('MG', 1), ('RJ', 2), ('SP', 3)) s(uf, n), generate_series(1, 40) i;");
    }
    static void TearDownTestSuite()
    {
        delete tdb;
        tdb = nullptr;
    }
    void SetUp() override
    {
        conn = tdb->connect();
        db = std::make_unique<sql::Database>(QStringLiteral("Data_Base"));
        db->Bind(conn);
    }
    void TearDown() override
    {
        // The Database is bound to conn, so it is destroyed first, while the connection is still
        // open.
        db.reset();
        PQfinish(conn);
    }
    static testsupport::TestDatabase* tdb;
    PGconn* conn = nullptr;
    std::unique_ptr<sql::Database> db;
};
testsupport::TestDatabase* LiveReport::tdb = nullptr;

}  // namespace

TEST_F(LiveReport, GroupedReportOverAQueryReadsBackFromThePdf)
{
    sql::Query q(*db);
    q.SetSQL("select uf, cliente, valor from public.rep_venda order by uf, cliente");
    QueryRows rows(q);
    Report r;
    testreport::BuildSalesReport(r, rows);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("vendas.pdf");
    r.SavePdf(pdf);
    const QStringList pages = testreport::PdfPages(pdf);
    // An assertion that stops the test, because the loop below indexes pages by position.
    ASSERT_EQ(pages.size(), 3);
    // A4 pages, and Arial set in its metric twin.
    QProcess info;
    info.start("pdfinfo", {pdf});
    // Also false when the program cannot be started, so pdfinfo and pdffonts have to be installed
    // for this test to pass.
    ASSERT_TRUE(info.waitForFinished(60000));
    EXPECT_TRUE(QString::fromLatin1(info.readAllStandardOutput()).contains("(A4)"));
    QProcess fonts;
    fonts.start("pdffonts", {pdf});
    ASSERT_TRUE(fonts.waitForFinished(60000));
    EXPECT_TRUE(QString::fromLatin1(fonts.readAllStandardOutput()).contains("LiberationSans"));

    sql::Query sums(*db);
    // The expected totals come from the server as whole cents, which keeps floating point out of
    // the comparison. The order by uf matters: it is the order of the report's groups, so row k of
    // this query belongs to page k.
    sums.SetSQL("select uf, (sum(valor) * 100)::bigint cents, count(*) n from public.rep_venda group by uf order by uf");
    sums.Open();
    int page = 0;
    for (; !sums.Eof(); sums.Next(), ++page) {
        const QString uf = sums.FieldByName("uf").AsString();
        const QString& text = pages[page];
        SCOPED_TRACE(uf.toStdString());
        // Each state starts its own page: a group is kept together and two do not fit.
        EXPECT_TRUE(testreport::HasLine(text, {"UF: " + uf})) << text.toStdString();
        EXPECT_TRUE(testreport::HasLine(text, {"Total " + uf, "Quantidade:", "40", testreport::Money(sums.FieldByName("cents").AsInteger())}))
            << text.toStdString();
        EXPECT_TRUE(testreport::HasLine(text, {QStringLiteral("Página %1 de 3").arg(page + 1)}));
        EXPECT_TRUE(testreport::HasLine(text, {"Relação de Vendas", "05/03/2024 14:30"}));
        // Detail lines, a return among them.
        const int n = uf == "MG" ? 1 : uf == "RJ" ? 2 : 3;
        EXPECT_TRUE(testreport::HasLine(text, {"Cliente " + uf + "-001", testreport::Money(125075 + n * 100)}));
        // Sale 7 is the first return: -(7 * 3.25) = -22.75, the same in the three states because
        // the seed adds n to sales only.
        EXPECT_TRUE(testreport::HasLine(text, {"Cliente " + uf + "-007", "-22,75"}));
        EXPECT_TRUE(testreport::HasLine(text, {"Cliente " + uf + "-040", testreport::Money(40 * 125075 + n * 100)}));
        EXPECT_FALSE(text.contains(uf == "MG" ? "UF: RJ" : "UF: MG"));
    }
    // Proves that the loop ran once per state; with no rows from the query the checks inside it
    // would have been skipped in silence.
    EXPECT_EQ(page, 3);
}

TEST_F(LiveReport, GroupFooterShowsTheGroupsLastRecordAsTheDetailDoes)
{
    sql::Query q(*db);
    // The pattern matches only the names ending in -040, as the seed stops at 40. That leaves one
    // row per state, so the last record of each group is also its only detail line.
    q.SetSQL("select uf, valor, valor > 0 as positivo from public.rep_venda where cliente like '%-04_' order by uf");
    QueryRows rows(q);
    Report r;
    r.Main.Source = &rows;
    Group& g = r.Main.AddGroup("UF");
    g.Footer.SetHeight(5);
    g.Footer.Add<DataText>("T_UltimoValor", "VALOR", QRectF(0, 0, 40, 5));
    g.Footer.Add<DataText>("T_UltimoSinal", "POSITIVO", QRectF(50, 0, 40, 5));
    r.Main.Detail.SetHeight(5);
    r.Main.Detail.Add<DataText>("T_Valor", "VALOR", QRectF(0, 0, 40, 5));
    r.Main.Detail.Add<DataText>("T_Sinal", "POSITIVO", QRectF(50, 0, 40, 5));
    // Three states give four texts each: two from the detail line, then two from the group footer,
    // 12 in all.
    const QStringList t = r.Prepare()->pages[0].texts(1, 1);
    // The columns as the query shows them, in the detail and in the footer alike.
    ASSERT_EQ(t.size(), 12);
    // MG comes first: 40 * 1250.75 + 1 = 50031, shown without the two zero decimals of the column.
    EXPECT_EQ(t.mid(0, 4), (QStringList{"50031", "True", "50031", "True"}));
    // Each step of four is one state. Texts i and i+1 are its detail, i+2 and i+3 its footer, and
    // the pairs must agree.
    for (int i = 0; i < 12; i += 4)
        EXPECT_EQ(t.mid(i, 2), t.mid(i + 2, 2)) << i;
}

TEST_F(LiveReport, PictureFromABlobColumn)
{
    QImage red(8, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    red.save(&buf, "PNG");
    sql::Query ins(*db);
    // A temporary table exists only on the connection that made it, so the insert and the report's
    // query have to go through the same db.
    ins.SetSQL("create temp table logo (id int, img bytea)");
    ins.ExecSQL();
    ins.SetSQL("insert into logo values (1, :img), (2, null)");
    ins.ParamByName("img").SetBlob(png);
    ins.ExecSQL();

    sql::Query q(*db);
    q.SetSQL("select id, img from logo order by id");
    QueryRows rows(q);
    Report r;
    r.Main.Source = &rows;
    r.Main.Detail.SetHeight(20);
    auto& pic = r.Main.Detail.Add<Picture>("IMG_Logo", QRectF(0, 0, 40, 20));
    pic.Field = "IMG";
    QImage blue(2, 2, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    pic.Image = blue;  // kept where the column is null
    auto doc = r.Prepare();
    // One picture per row, in id order: element 0 takes the red image from the column, element 1
    // has a null column and falls back to blue.
    ASSERT_EQ(doc->pages[0].elements.size(), 2u);
    EXPECT_EQ(doc->pages[0].elements[0].image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(doc->pages[0].elements[1].image.pixelColor(0, 0), QColor(Qt::blue));
    // Checks the painted page as well as the prepared element. The point 15 mm across and 12 mm
    // down is pixel (56, 45) at 96 dpi and must lie inside the first picture.
    const QImage page = doc->PageImage(0, 96);
    EXPECT_EQ(page.pixelColor(int(15 / 25.4 * 96), int(12 / 25.4 * 96)), QColor(Qt::red));
}

TEST(Output, FormWithAbsolutelyPositionedBarCode)
{
    // A compensation slip: boxes, labels, the digitable line and the bar code at x 0, y 316 of
    // the band, 415 x 49 pixels, the bars stretched over it.
    const QString code = QStringLiteral("34191790010104351004791020150008291070026000");
    Report r;
    r.Page = PageSetup::A4(0);
    // The first two values are the left and top margins, on which x0 and y0 below are built. The
    // side margins leave 190 mm, or 718 pixels at 96 dpi, just enough for the 716 pixel grid.
    r.Page.SetMargins(10, 5, 10, 0);
    Band& b = r.Summary;
    // Px turns pixels at 96 dpi into the millimetres that bands use. 378 pixels are about 100 mm
    // and leave room below the bars, which end at 316 + 49 = 365.
    b.SetHeight(Px(378));
    b.Add<Label>("txtNomeBanco3", "Banco Itaú", QRectF(0, Px(4), Px(136), Px(25))).Font = FontSpec::Pixels(13, true);
    b.Add<Label>("txtCodigoBanco3", "341-7", QRectF(Px(136), Px(2), Px(84), Px(30))).Font = FontSpec::Pixels(24, true);
    auto& linha = b.Add<Label>("txtLinhaDigitavel3", "34191.79001 01043.510047 91020.150008 2 91070026000",
                               QRectF(Px(224), Px(8), Px(481), Px(22)));
    linha.Font = FontSpec::Pixels(16, true);
    linha.Alignment = Qt::AlignHCenter;
    b.Add<Shape>("SH_Grade", ShapeKind::Rectangle, QRectF(0, Px(36), Px(716), Px(272)));
    b.Add<Line>("LN_Coluna", QPointF(Px(512), Px(36)), QPointF(Px(512), Px(308)));
    b.Add<Label>("lblVencimento3", "Vencimento", QRectF(Px(515), Px(37), Px(100), Px(10))).Font = FontSpec::Pixels(8);
    b.Add<Label>("txtDataVencimento3", "10/04/2024", QRectF(Px(515), Px(47), Px(196), Px(12))).Alignment = Qt::AlignRight;
    b.Add<Label>("lblAutenticacao", "Autenticação mecânica - Ficha de Compensação", QRectF(Px(460), Px(312), Px(256), Px(12)))
        .Font = FontSpec::Pixels(8);
    auto& bars = b.Add<BarCode>("imgCodigoBarras3", QRectF(0, Px(316), Px(415), Px(49)));
    bars.SetCode(code);
    bars.Stretch = true;
    auto& cover = b.Add<Shape>("SH_Cobre", ShapeKind::Rectangle, QRectF(Px(600), Px(316), Px(50), Px(20)));
    cover.Brush = Qt::white;
    cover.SendToBack();  // behind everything, so it hides nothing

    auto doc = r.Prepare();
    const QImage colour = doc->PageImage(0, 96);
    const QImage mono = doc->PageImage(0, 96, true);
    // A4 at 96 dpi: 210 / 25.4 * 96 = 793.7 and 297 / 25.4 * 96 = 1122.5, taken up to whole
    // pixels.
    EXPECT_EQ(colour.size(), QSize(794, 1123));
    EXPECT_EQ(mono.format(), QImage::Format_Mono);
    EXPECT_EQ(mono.size(), colour.size());
    // QImage::save does not create directories, so the output path is made first.
    ASSERT_TRUE(QDir().mkpath(outputDir()));
    const QString png = outputDir() + "/slip_form.png";
    ASSERT_TRUE(mono.save(png));
    ASSERT_TRUE(colour.save(outputDir() + "/slip_form_colour.png"));

    // The bars start at the left margin (38 px) and the band's y 316 (19 px top margin).
    const int x0 = int(std::lround(10 / 25.4 * 96)), y0 = int(std::lround(5 / 25.4 * 96)) + 316;
    // A row half way down the bars, at y 360. The grid ends at 327 and the label beside the bars
    // at 343, so every dark pixel found on this row belongs to the bar code.
    const int midY = y0 + 25;
    int firstDark = -1, lastDark = -1;
    for (int x = 0; x < colour.width(); ++x)
        if (qGray(colour.pixel(x, midY)) < 128) {
            if (firstDark < 0)
                firstDark = x;
            lastDark = x;
        }
    // With no dark pixel at all firstDark stays -1, which is far outside the tolerance around 38
    // and fails as well.
    EXPECT_NEAR(firstDark, x0, 1);
    EXPECT_NEAR(lastDark, x0 + 415, 2);
    // Three pixels above the bars is y 313 of the band, between the grid's lower edge at 308 and
    // the bars at 316.
    EXPECT_GT(qGray(colour.pixel(x0 + 200, y0 - 3)), 200);  // nothing drawn above the bars
    EXPECT_LT(qGray(colour.pixel(x0, y0 + 2)), 128);  // the first (narrow) bar

    // A reader decodes the code from the monochrome picture, where one is installed.
    if (!QStandardPaths::findExecutable("zbarimg").isEmpty()) {
        // Rendered again at 300 dpi, so that narrow bars cover more pixels than in the 96 dpi
        // picture.
        const QImage big = doc->PageImage(0, 300, true);
        const QString bigPng = outputDir() + "/slip_form_300dpi.png";
        ASSERT_TRUE(big.save(bigPng));
        QProcess z;
        // All symbologies are switched off and only interleaved 2 of 5 is switched on again, so a
        // chance match of another kind cannot count. With --raw the output is the bare digits and
        // a line end, which trimmed() removes.
        z.start("zbarimg", {"--quiet", "--raw", "-Sdisable", "-Si25.enable", bigPng});
        ASSERT_TRUE(z.waitForFinished(60000));
        EXPECT_EQ(QString::fromLatin1(z.readAllStandardOutput()).trimmed(), code);
    }
}

TEST(Output, InvalidBarCodeDrawsErro)
{
    Report r;
    r.TitleBand.SetHeight(20);
    // The letter makes the code invalid. Neither SetCode nor Prepare throws; the prepared page
    // carries the text in place of the bars.
    r.TitleBand.Add<BarCode>("B", QRectF(0, 0, 50, 10)).SetCode("12x4");
    auto d = r.Prepare();
    EXPECT_EQ(d->pages[0].texts(1, 1), QStringList{"Erro"});
}

TEST(Output, PrinterDialogNamedPrinterAndFailedPdf)
{
    Report r;
    r.Title = "Teste de impressão";
    r.TitleBand.SetHeight(10);
    r.TitleBand.Add<Label>("L", "Texto impresso", QRectF(0, 0, 80, 6));
    r.PageFooter.SetHeight(6);
    r.PageFooter.Add<SysData>("P", SysData::PageNofM, QRectF(0, 0, 40, 5)).Text = "Página %1 de %2";
    QTemporaryDir dir;

    // The dialog is answered by the hook: the printer writes a PDF file.
    const QString printed = dir.filePath("impresso.pdf");
    int asked = 0;
    // The hook stands in for the user: it receives the printer to set up and the prepared
    // document, and its return value tells whether to print. It captures locals by reference, so
    // it must not outlive this test.
    Document::SetPrintDialogHook([&](QPrinter& p, const Document& d, QWidget*) {
        ++asked;
        EXPECT_EQ(d.title, "Teste de impressão");
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(printed);
        return true;
    });
    EXPECT_TRUE(r.PrintWithDialog());
    EXPECT_EQ(asked, 1);
    const QStringList pages = testreport::PdfPages(printed);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("Texto impresso"));
    EXPECT_TRUE(pages[0].contains("Página 1 de 1"));

    // A page range prints only those pages.
    Report three;
    three.PageFooter.SetHeight(6);
    three.PageFooter.Add<SysData>("P", SysData::PageNofM, QRectF(0, 0, 40, 5)).Text = "Página %1 de %2";
    TableRows many({"N"});
    // 150 rows of 5 mm make 750 mm of detail, which spreads over the three pages the hook expects.
    for (int i = 0; i < 150; ++i)
        many.Append({i});
    three.Main.Source = &many;
    three.Main.Detail.SetHeight(5);
    three.Main.Detail.Add<DataText>("T", "N", QRectF(0, 0, 20, 5));
    const QString range = dir.filePath("pagina2.pdf");
    Document::SetPrintDialogHook([&](QPrinter& p, const Document& d, QWidget*) {
        EXPECT_EQ(d.PageCount(), 3);
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(range);
        p.setPrintRange(QPrinter::PageRange);
        p.setFromTo(2, 2);
        return true;
    });
    EXPECT_TRUE(three.PrintWithDialog());
    const QStringList only = testreport::PdfPages(range);
    ASSERT_EQ(only.size(), 1);
    // The file holds a single page, yet its footer counts three: the total is that of the
    // document, not of the printed range.
    EXPECT_TRUE(only[0].contains("Página 2 de 3"));

    // Cancelled: nothing printed.
    Document::SetPrintDialogHook([](QPrinter&, const Document&, QWidget*) { return false; });
    EXPECT_FALSE(r.PrintWithDialog());
    // Empties the hook, whose earlier versions referred to locals of this test.
    Document::SetPrintDialogHook({});

    // A printer that does not exist is an error, never a silent success.
    try {
        r.PrintTo("Impressora Que Nao Existe");
        // Reached only when nothing was thrown. FAIL returns from the test, so the PDF checks
        // below would not run then.
        FAIL() << "no error";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.Message().contains("Impressora Que Nao Existe"));
    }

    // A PDF that cannot be written leaves no file and says so.
    const QString bad = dir.filePath("nao/existe/relatorio.pdf");
    EXPECT_THROW(r.SavePdf(bad), ReportError);
    EXPECT_FALSE(QFile::exists(bad));
    // Writing over an existing file replaces it whole.
    const QString again = dir.filePath("again.pdf");
    QFile f(again);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("velho");
    f.close();
    r.SavePdf(again);
    // value(0) gives an empty string when there is no page, so a file left unreadable fails the
    // check instead of indexing out of range.
    EXPECT_TRUE(testreport::PdfPages(again).value(0).contains("Texto impresso"));
}
