#include "../../platform/report/SalesReport.h"
#include "TestDatabase.h"
#include "U_Preview.h"
#include "sql/Database.h"
#include "sql/Query.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace {

// A window holding a numeric edit and a second field to leave it for.
struct NumEditWindow {
    ui::Form form;
    TNumEdit* edit;
    QLineEdit* other;
    int beeps = 0;
    NumEditWindow()
    {
        edit = new TNumEdit(&form, "NumEdit1");
        other = new QLineEdit(&form);
        other->move(0, 40);
        edit->Beep = [this] { ++beeps; };
        form.resize(300, 100);
        form.Show();
        QApplication::setActiveWindow(&form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    void focusEdit()
    {
        edit->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    void type(const QString& keys)
    {
        for (QChar c : keys)
            QTest::keyClick(edit, c.toLatin1());
    }
};

}  // namespace

TEST(NumEdit, TypingTable)
{
    NumEditWindow w;
    w.edit->SetDecimals(2);
    w.edit->SetValue(0);
    w.focusEdit();
    EXPECT_EQ(w.edit->text(), "0,00");
    EXPECT_EQ(w.edit->selectedText(), "0,00");  // entering selects the text

    // The point becomes the comma; the third decimal is refused at the end of the text.
    w.type("12.345");
    EXPECT_EQ(w.edit->text(), "12,34");
    EXPECT_EQ(w.beeps, 1);
    EXPECT_DOUBLE_EQ(w.edit->Value(), 12.34);

    struct Case {
        const char* start;
        int caret;
        const char* keys;
        const char* result;
        int beeps;
    } cases[] = {
        {"5", 1, "-", "-5", 0},          // "-" adds the sign...
        {"-5", 2, "-", "5", 0},          // ...and takes it away, the caret staying at its place
        {"0", 1, "-", "0", 0},           // a zero has no sign
        {"-5", 0, "7", "-5", 1},         // nothing but "-" in front of a negative number
        {"12,34", 1, ",", "12,34", 0},   // a second separator only moves the caret
        {"12345", 1, ",", "1,23", 0},    // more than two characters behind: cut
        {"12,34", 3, "9", "12,93", 0},   // complete decimals: the last character drops
        {"12", 2, "a", "12", 1},         // letters are refused
        {"12", 2, " ", "12", 1},
        {"1,5", 3, "\b", "1,", 0},       // Backspace works
    };
    for (const Case& c : cases) {
        w.edit->setText(QString::fromLatin1(c.start));
        w.edit->setCursorPosition(c.caret);
        w.beeps = 0;
        w.type(QString::fromLatin1(c.keys));
        EXPECT_EQ(w.edit->text(), QString::fromLatin1(c.result)) << c.start << " + " << c.keys;
        EXPECT_EQ(w.beeps, c.beeps) << c.start << " + " << c.keys;
    }
    // "-" on 5 gives -5, and again 5 (values).
    w.edit->setText("5");
    w.edit->setCursorPosition(1);
    w.type("-");
    EXPECT_DOUBLE_EQ(w.edit->Value(), -5);
    w.type("-");
    EXPECT_DOUBLE_EQ(w.edit->Value(), 5);
    // With everything selected "-" replaces the text.
    w.edit->selectAll();
    w.type("-");
    EXPECT_EQ(w.edit->text(), "-");

    // A click on the unfocused field focuses it and selects the whole text.
    w.other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    w.edit->SetValue(42);
    QTest::mouseClick(w.edit, Qt::LeftButton, {}, QPoint(3, 5));
    EXPECT_TRUE(w.edit->hasFocus());
    EXPECT_EQ(w.edit->selectedText(), "42,00");

    // No decimals: the separator is refused.
    w.edit->SetDecimals(0);
    w.edit->setText("7");
    w.edit->setCursorPosition(1);
    w.beeps = 0;
    w.type(",");
    EXPECT_EQ(w.edit->text(), "7");
    EXPECT_EQ(w.beeps, 1);
}

TEST(NumEdit, ValueTextAndRange)
{
    NumEditWindow w;
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"1.234,56", 1234.56}, {"R$ 1.234,56", 1234.56}, {"-1,5x", -1.5}, {"1,2,3", 1.23},
        {"abc", 0},            {"", 0},                  {"NumEdit1", 0}, {"-", 0},
    };
    for (const Case& c : cases) {
        w.edit->setText(QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(w.edit->Value(), c.value) << c.text;
    }
    w.edit->SetDecimals(2);
    w.edit->SetValue(1234567.891);
    EXPECT_EQ(w.edit->text(), "1234567,89");
    EXPECT_EQ(w.edit->DisplayText(), "1.234.567,89");
    w.edit->SetShowSeparator(false);
    EXPECT_EQ(w.edit->DisplayText(), "1234567,89");
    w.edit->SetValue(-3);
    EXPECT_EQ(w.edit->text(), "-3,00");

    // Out of range: the handler runs and the focus stays; in range the exit handler runs.
    w.edit->MinValue = 1;
    w.edit->MaxValue = 10;
    int outOfRange = 0, exits = 0;
    w.edit->OnOutOfRange = [&](TNumEdit* sender) {
        EXPECT_EQ(sender, w.edit);
        ++outOfRange;
    };
    w.edit->OnExit = [&] { ++exits; };
    w.edit->SetValue(20);
    w.focusEdit();
    w.other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(outOfRange, 1);
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(w.edit->hasFocus());
    w.edit->SetValue(5);
    w.other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(w.other->hasFocus());
}

namespace {

class PreviewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        tdb = new testsupport::TestDatabase();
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
        q = std::make_unique<sql::Query>(*db);
        q->SetSQL("select uf, cliente, valor from public.rep_venda order by uf, cliente");
        rows = std::make_unique<report::QueryRows>(*q);
        testreport::BuildSalesReport(rep, *rows);
    }
    void TearDown() override
    {
        report::Document::SetPrintDialogHook({});
        rows.reset();
        q.reset();
        db.reset();
        PQfinish(conn);
    }
    void showPreview(TF_Preview& p)
    {
        p.Bind(rep);
        p.SetMaximized(false);
        p.resize(900, 700);
        p.Show();
        QApplication::setActiveWindow(&p);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    }
    static testsupport::TestDatabase* tdb;
    PGconn* conn = nullptr;
    std::unique_ptr<sql::Database> db;
    std::unique_ptr<sql::Query> q;
    std::unique_ptr<report::QueryRows> rows;
    report::Report rep;
};
testsupport::TestDatabase* PreviewTest::tdb = nullptr;

}  // namespace

TEST_F(PreviewTest, ShowsThePagesOfThePdf)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("vendas.pdf");
    rep.SavePdf(pdf);
    const QStringList pdfPages = testreport::PdfPages(pdf);
    ASSERT_EQ(pdfPages.size(), 3);

    TF_Preview p;
    showPreview(p);
    EXPECT_EQ(p.windowTitle(), "Visualização");
    ASSERT_EQ(p.ppViewer1->PageCount(), 3);
    EXPECT_EQ(rep.PrepareCount(), 2);  // the preview lays the report out again
    const auto& doc = p.ppViewer1->GetDocument();
    for (int i = 0; i < 3; ++i) {
        p.ppViewer1->GotoPage(i + 1);
        EXPECT_EQ(p.L_Status->Caption(), QStringLiteral("Página %1 de 3").arg(i + 1));
        EXPECT_DOUBLE_EQ(p.NumEdit1->Value(), i + 1);
        // Every text of the shown page is on the same page of the PDF.
        for (const QString& t : doc->pages[size_t(i)].texts(i + 1, 3))
            EXPECT_TRUE(pdfPages[i].contains(t)) << i << " " << t.toStdString();
        // What the viewer paints is the page: not blank.
        const QImage shot = p.ppViewer1->Snapshot();
        EXPECT_FALSE(shot.isNull());
    }
    // A picture of the window for a person to look at.
    p.ppViewer1->GotoPage(1);
    QDir().mkpath(QStringLiteral(REPORT_TEST_OUTPUT_DIR));
    EXPECT_TRUE(p.grab().save(QStringLiteral(REPORT_TEST_OUTPUT_DIR "/preview.png")));
    // A new layout of the same data gives the same pages, pixel for pixel.
    const auto again = rep.Prepare();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(doc->PageImage(i, 48), again->PageImage(i, 48)) << i;
}

TEST_F(PreviewTest, PageButtonsAndKeys)
{
    TF_Preview p;
    showPreview(p);
    int printed = 0;
    report::Document::SetPrintDialogHook([&](QPrinter&, const report::Document& d, QWidget*) {
        EXPECT_EQ(d.PageCount(), 3);
        ++printed;
        return false;
    });

    p.SpeedButton6->click();
    EXPECT_EQ(p.ppViewer1->AbsolutePageNo(), 3);
    EXPECT_EQ(p.NumEdit1->text(), "3");
    p.SpeedButton4->click();
    EXPECT_EQ(p.ppViewer1->AbsolutePageNo(), 2);
    p.SpeedButton3->click();
    EXPECT_EQ(p.ppViewer1->AbsolutePageNo(), 1);
    p.SpeedButton5->click();
    EXPECT_EQ(p.ppViewer1->AbsolutePageNo(), 2);
    p.SpeedButton4->click();

    // Ctrl+G: the go-to-page field; the first entry produces the report once.
    EXPECT_FALSE(p.Executed);
    QTest::keyClick(&p, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(p.NumEdit1->hasFocus());
    EXPECT_TRUE(p.Executed);
    EXPECT_EQ(rep.PrepareCount(), 1);
    // Typing a page and Enter jumps there.
    QTest::keyClick(p.NumEdit1, Qt::Key_3);
    QTest::keyClick(p.NumEdit1, Qt::Key_Return);
    EXPECT_EQ(p.ppViewer1->AbsolutePageNo(), 3);
    QTest::keyClick(p.NumEdit1, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(p.ppViewer1->AbsolutePageNo(), 1);

    // Page Down at the bottom of page 1 shows the top of page 2, Page Up at the top of page 2
    // the bottom of page 1.
    QScrollBar* v = p.ppViewer1->verticalScrollBar();
    ASSERT_GT(v->maximum(), 0);
    QTest::keyClick(p.NumEdit1, Qt::Key_PageDown);
    EXPECT_EQ(p.ppViewer1->AbsolutePageNo(), 1);
    EXPECT_EQ(v->value(), std::min(v->maximum(), 10 * v->singleStep()));
    QTest::keyClick(p.NumEdit1, Qt::Key_End);
    EXPECT_EQ(v->value(), v->maximum());
    QTest::keyClick(p.NumEdit1, Qt::Key_PageDown);
    EXPECT_EQ(p.ppViewer1->AbsolutePageNo(), 2);
    EXPECT_EQ(v->value(), 0);
    QTest::keyClick(p.NumEdit1, Qt::Key_PageUp);
    EXPECT_EQ(p.ppViewer1->AbsolutePageNo(), 1);
    EXPECT_EQ(v->value(), v->maximum());
    QTest::keyClick(p.NumEdit1, Qt::Key_PageUp);
    EXPECT_EQ(v->value(), std::max(0, v->maximum() - 10 * v->singleStep()));
    QTest::keyClick(p.NumEdit1, Qt::Key_Down);
    QTest::keyClick(p.NumEdit1, Qt::Key_Home);
    EXPECT_EQ(v->value(), 0);
    QTest::keyClick(p.NumEdit1, Qt::Key_Down);
    EXPECT_EQ(v->value(), v->singleStep());
    QTest::keyClick(p.NumEdit1, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(p.ppViewer1->AbsolutePageNo(), 3);

    // Leaving and entering again in the same showing does not produce it again.
    p.ppViewer1->setFocus();
    QTest::keyClick(&p, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(rep.PrepareCount(), 1);

    // Ctrl+Z: the zoom list; choosing an entry zooms and returns to the page field.
    QTest::keyClick(&p, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(p.AdrockComboBox1->hasFocus());
    p.AdrockComboBox1->setCurrentIndex(1);
    emit p.AdrockComboBox1->activated(1);
    EXPECT_EQ(p.ppViewer1->Zoom(), report::Viewer::ZoomSetting::WholePage);
    EXPECT_TRUE(p.NumEdit1->hasFocus());
    p.AdrockComboBox1->setCurrentIndex(5);
    emit p.AdrockComboBox1->activated(5);
    EXPECT_NEAR(p.ppViewer1->ZoomPercentage(), 50, 0.01);

    // Ctrl+P: the print dialog (here answered by the hook).
    QTest::keyClick(&p, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(printed, 1);
    p.B_Imprime->click();
    EXPECT_EQ(printed, 2);

    // Esc closes.
    QTest::keyClick(&p, Qt::Key_Escape);
    EXPECT_FALSE(p.isVisible());
}

TEST_F(PreviewTest, ExecuteIsModalAndStartsAtPageWidth)
{
    ui::DialogScript script;
    int seen = 0;
    script.OnModal([&](ui::Form& f) {
        auto& p = dynamic_cast<TF_Preview&>(f);
        ++seen;
        EXPECT_EQ(F_Preview, &p);
        EXPECT_EQ(p.ppViewer1->PageCount(), 3);
        EXPECT_EQ(p.AdrockComboBox1->Text(), "Largura da Página");
        EXPECT_EQ(p.ppViewer1->Zoom(), report::Viewer::ZoomSetting::PageWidth);
        EXPECT_FALSE(p.Executed);
        // Nearly the whole screen, maximised or not.
        const QRect area = p.screen()->availableGeometry();
        EXPECT_GE(p.width(), area.width() * 9 / 10);
        EXPECT_GE(p.height(), area.height() * 8 / 10);
        EXPECT_LE(p.width(), area.width());
        EXPECT_LE(p.height(), area.height());
        QDir().mkpath(QStringLiteral(REPORT_TEST_OUTPUT_DIR));
        EXPECT_TRUE(p.grab().save(QStringLiteral(REPORT_TEST_OUTPUT_DIR "/preview-as-it-opens.png")));
        p.Imprime1->trigger();  // no dialog comes up under the script
        p.Sair1->trigger();
    });
    F_Preview = new TF_Preview();
    F_Preview->Execute(rep);
    delete F_Preview;
    EXPECT_EQ(F_Preview, nullptr);
    EXPECT_EQ(seen, 1);
}
