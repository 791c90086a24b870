/*
 * Checks the report engine on bar code patterns, band layout, paging, and the text of masked and
 * formatted values. The layout tests fill TableRows, hang bands and items on a Report, call
 * Prepare, and read the resulting Document page by page as texts or as element rectangles in
 * millimetres. Sources are handed over as pointers and hooks capture locals by reference, so those
 * locals must outlive the Prepare calls that use them. Several tests change the same Report and
 * prepare it again, so later expectations depend on the switches and hooks set before them.
 * Expected page breaks follow from band heights against the A4 page less its margins.
 */
#include "report/BarCode.h"
#include "report/MaskText.h"
#include "report/Report.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Rows come out grouped by state in the order given, which the group tests rely on. Row i of a
// state is worth i * 1.5, so three MG rows give 1.5 + 3 + 4.5 = 9. The number is padded to three
// digits: "MG-001".
TableRows salesRows(const std::vector<std::pair<QString, int>>& perState)
{
    TableRows t({"UF", "CLIENTE", "VALOR"});
    for (const auto& [uf, n] : perState)
        for (int i = 1; i <= n; ++i)
            t.Append({uf, QStringLiteral("%1-%2").arg(uf).arg(i, 3, 10, QLatin1Char('0')), double(i) * 1.5});
    return t;
}

// Texts of every page, each page's texts joined by "|".
QStringList pageTexts(const Document& d)
{
    // Page numbers go in when texts is called, not when the page is laid out, so the 1-based page
    // and the final count must be passed here.
    QStringList out;
    for (int i = 0; i < d.PageCount(); ++i)
        out << d.pages[size_t(i)].texts(i + 1, d.PageCount()).join(QLatin1Char('|'));
    return out;
}

// The first element with the name wins, and the result is null when there is none. The pointer
// leads into the page's own elements, so it is good only while the Document lives and stays
// unchanged.
const Element* findElement(const Page& p, const QString& name)
{
    for (const Element& e : p.elements)
        if (e.name == name)
            return &e;
    return nullptr;
}

}  // namespace

// Digits are coded in pairs, the first in the odd positions and the second in the even ones, with
// 1 for a wide element. For "12", 10001 and 01001 interleave to 1001000011, between the start 0000
// and the stop 100. Empty input, or any character that is not a digit, gives an empty pattern
// instead of a partial one.
TEST(BarCode, Interleaved2of5Patterns)
{
    struct Case {
        const char* digits;
        const char* pattern;
    } cases[] = {
        {"12", "0000" "1001000011" "100"},
        {"00", "0000" "0000111100" "100"},
        {"123", "0000" "0100101001" "0111000010" "100"},  // odd: a leading 0
        {"", ""},
        {"12a4", ""},
        {"-1", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Interleaved2of5(QString::fromLatin1(c.digits)), QString::fromLatin1(c.pattern)) << c.digits;
    // A 44-digit slip code: start, 22 pairs of 10 elements, stop.
    EXPECT_EQ(Interleaved2of5(QString(44, QLatin1Char('7'))).size(), 4 + 22 * 10 + 3);
}

// Group totals start afresh at each UF while the summary total runs over the whole report: MG 9,00
// and SP 4,50 make 13,50. The expected string also fixes the band order: header, details, footer
// per group, then summary, then page footer.
TEST(Layout, GroupsWithSumsCountsAndPageNofM)
{
    TableRows rows = salesRows({{"MG", 3}, {"SP", 2}});
    Report r;
    r.Main.Source = &rows;
    Group& g = r.Main.AddGroup("UF");
    g.Header.SetHeight(6);
    g.Header.Add<DataText>("T_UF", "UF", QRectF(0, 0, 20, 5));
    g.Footer.SetHeight(6);
    g.Footer.Add<DataText>("T_UFFim", "UF", QRectF(0, 0, 20, 5));  // the group's own UF, not the next one's
    g.Footer.Add<CalcText>("S_Valor", "VALOR", Aggregate::Sum, QRectF(30, 0, 30, 5)).DisplayFormat = ",0.00;-,0.00";
    // Count needs no field, hence the empty name. The text ahead of the number pattern is printed
    // as it stands, giving "Total:3".
    g.Footer.Add<CalcText>("S_Qtd", "", Aggregate::Count, QRectF(70, 0, 30, 5)).DisplayFormat = "Total:,0";
    r.Main.Detail.SetHeight(5);
    r.Main.Detail.Add<DataText>("T_Cli", "CLIENTE", QRectF(0, 0, 40, 5));
    r.Summary.SetHeight(6);
    r.Summary.Add<CalcText>("S_Geral", "VALOR", Aggregate::Sum, QRectF(30, 0, 30, 5)).DisplayFormat = ",0.00";
    r.PageFooter.SetHeight(6);
    r.PageFooter.Add<SysData>("S_Pag", SysData::PageNofM, QRectF(0, 0, 40, 5)).Text = "Página %1 de %2";

    auto doc = r.Prepare();
    ASSERT_EQ(doc->PageCount(), 1);
    EXPECT_EQ(pageTexts(*doc).at(0),
              "MG|MG-001|MG-002|MG-003|MG|9,00|Total:3|SP|SP-001|SP-002|SP|4,50|Total:2|13,50|Página 1 de 1");
}

// Both settings give two pages, so the page count alone tells nothing and the texts at the break
// decide. Each large group takes 6 + 150 = 156 mm. Without keeping, AL starts in the 121 mm left
// after AC and splits; with it, AL moves whole to page 2, where AM still fits below.
TEST(Layout, KeepTogetherMovesAGroupThatDoesNotFitToTheNextPage)
{
    // 30 rows of 5 mm take 150 mm; two such groups do not fit on one 277 mm page.
    TableRows rows = salesRows({{"AC", 30}, {"AL", 30}, {"AM", 2}});
    for (bool keep : {false, true}) {
        Report r;
        r.Main.Source = &rows;
        Group& g = r.Main.AddGroup("UF");
        g.KeepTogether = keep;
        g.Header.SetHeight(6);
        g.Header.Add<DataText>("T_UF", "UF", QRectF(0, 0, 20, 5));
        r.Main.Detail.SetHeight(5);
        r.Main.Detail.Add<DataText>("T_Cli", "CLIENTE", QRectF(0, 0, 40, 5));
        auto doc = r.Prepare();
        const QStringList pages = pageTexts(*doc);
        // Must stop the test here, since the checks below index both pages.
        ASSERT_EQ(pages.size(), 2) << keep;
        if (keep) {
            EXPECT_TRUE(pages[0].endsWith("AC-030")) << pages[0].toStdString();
            EXPECT_TRUE(pages[1].startsWith("AL|AL-001")) << pages[1].toStdString();
            EXPECT_TRUE(pages[1].endsWith("AM|AM-001|AM-002"));
        } else {
            EXPECT_TRUE(pages[0].contains("AL|AL-001"));
        }
    }
}

// A row refused by BeforePrint takes no height. Of 120 rows 60 print, needing 300 mm where the
// page offers 277 - 6 = 271 mm, so 54 go on the first page and 6 on the second.
TEST(Layout, BandsSwitchedPerRecordAndPageHookNumbers)
{
    TableRows rows = salesRows({{"PR", 120}});
    Report r;
    r.Main.Source = &rows;
    r.Main.Detail.SetHeight(5);
    r.Main.Detail.Add<DataText>("T_Cli", "CLIENTE", QRectF(0, 0, 40, 5));
    // Only even rows print.
    r.Main.Detail.BeforePrint = [](Band&, const PrintContext& c) {
        return c.row->Value("CLIENTE").toString().right(1).toInt() % 2 == 0;
    };
    // The per-page hook numbers the sheets, the way a book numbers them.
    std::vector<int> hookPages;
    r.PageHeader.SetHeight(6);
    auto& folha = r.PageHeader.Add<Label>("L_Folha", "", QRectF(0, 0, 40, 5));
    // Has to run before the page header is laid out, because the caption set here is expected on
    // that very page. Page 1 becomes 1 + 9, padded to "010".
    r.OnStartPage = [&](Report& rep, int page) {
        hookPages.push_back(page);
        rep.Get<Label>("L_Folha").SetCaption(QStringLiteral("Folha %1").arg(page + 9, 3, 10, QLatin1Char('0')));
    };
    auto doc = r.Prepare();
    ASSERT_EQ(doc->PageCount(), 2);  // 60 rows of 5 mm
    EXPECT_EQ(hookPages, (std::vector<int>{1, 2}));
    const QStringList p1 = doc->pages[0].texts(1, 2);
    EXPECT_EQ(p1.at(0), "Folha 010");
    EXPECT_EQ(p1.at(1), "PR-002");
    EXPECT_FALSE(p1.contains("PR-001"));
    EXPECT_EQ(doc->pages[1].texts(2, 2).at(0), "Folha 011");
    (void)folha;
    // A disabled band is left out entirely.
    r.Main.Detail.Enabled = false;
    // With no detail left the report still gives a page with its header. The numbering starts
    // again at "010" because a new Prepare counts pages from 1.
    EXPECT_EQ(r.Prepare()->pages[0].texts(1, 1), QStringList{"Folha 010"});
}

// The header's hook must be called after the decision to break the page, and once per header.
// Called earlier, it would see page 1 for CE and print the wrong sheet number. The first page
// holds 6 + 270 = 276 of 277 mm.
TEST(Layout, GroupHeaderCallbackSeesThePageItLandsOn)
{
    // 54 rows of 5 mm leave 1 mm on the first page: the second header goes to page 2.
    TableRows rows = salesRows({{"BA", 54}, {"CE", 2}});
    Report r;
    r.Main.Source = &rows;
    Group& g = r.Main.AddGroup("UF");
    g.Header.SetHeight(6);
    g.Header.Add<Label>("L_Folha", "", QRectF(0, 0, 40, 5));
    std::vector<int> seen;
    g.Header.BeforePrint = [&](Band& b, const PrintContext& c) {
        seen.push_back(c.page);
        static_cast<Label*>(b.Find("L_Folha"))->SetCaption(QStringLiteral("Folha %1").arg(c.page));
        return true;
    };
    r.Main.Detail.SetHeight(5);
    r.Main.Detail.Add<DataText>("T_Cli", "CLIENTE", QRectF(0, 0, 40, 5));
    auto d = r.Prepare();
    ASSERT_EQ(d->PageCount(), 2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(d->pages[1].texts(2, 2).at(0), "Folha 2");
    // A band left out at the foot of the last page adds no empty page.
    r.Main.Detail.BeforePrint = [](Band&, const PrintContext& c) { return c.row->Value("UF").toString() != "CE"; };
    // This replaces the hook that filled seen. Space for a refused band must not be claimed before
    // its hook answers, or CE's header would open a second page with nothing on it.
    g.Header.BeforePrint = [](Band&, const PrintContext& c) { return c.row->Value("UF").toString() != "CE"; };
    EXPECT_EQ(r.Prepare()->PageCount(), 1);
}

// The detail height is a minimum: a short memo leaves the band at 5 mm, a long one stretches it,
// and the next record starts where the stretched band ends.
TEST(Layout, MemoGrowsAndPushesTheNextBandDown)
{
    TableRows rows({"DESCRICAO"}, {{QString("curta")}, {QString(60, QLatin1Char('x')).replace(QLatin1Char('x'), "palavra ")}, {QString("fim")}});
    Report r;
    r.Main.Source = &rows;
    r.Main.Detail.SetHeight(5);
    auto& m = r.Main.Detail.Add<Memo>("M_Desc", QRectF(0, 0, 60, 5));
    m.Field = "DESCRICAO";
    m.Font = FontSpec::Points(8);
    auto doc = r.Prepare();
    const Page& p = doc->pages[0];
    ASSERT_EQ(p.elements.size(), 3u);
    const double top = r.Page.top;
    EXPECT_DOUBLE_EQ(p.elements[0].rect.top(), top);
    EXPECT_DOUBLE_EQ(p.elements[1].rect.top(), top + 5);
    EXPECT_GT(p.elements[1].rect.height(), 15);  // 480 characters in 60 mm need many lines
    // The top is a sum of measured heights, so it is compared with a tolerance instead of exactly.
    EXPECT_NEAR(p.elements[2].rect.top(), top + 5 + p.elements[1].rect.height(), 1e-6);
}

// A band taller than the page is cut between lines. Joining the pieces of all pages must give back
// the same lines in order, so a line lost, repeated or split at a break fails the test.
TEST(Layout, MemoTallerThanAPageGoesOnOverThePages)
{
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines << QStringLiteral("linha %1").arg(i, 3, 10, QLatin1Char('0'));
    TableRows rows({"TEXTO"}, {{QString("antes")}, {lines.join(QLatin1Char('\n'))}, {QString("depois")}});
    Report r;
    r.Main.Source = &rows;
    r.Main.Detail.SetHeight(5);
    auto& m = r.Main.Detail.Add<Memo>("M", QRectF(0, 0, 100, 5));
    m.Field = "TEXTO";
    m.Font = FontSpec::Points(8);
    r.PageFooter.SetHeight(6);
    r.PageFooter.Add<SysData>("P", SysData::PageNofM, QRectF(0, 0, 40, 5)).Text = "pág %1/%2";
    auto d = r.Prepare();
    ASSERT_GE(d->PageCount(), 3);
    QStringList seen;
    for (int i = 0; i < d->PageCount(); ++i) {
        const Page& p = d->pages[size_t(i)];
        for (const Element& e : p.elements) {
            // Skips the page number text, which would otherwise mix with the memo's lines.
            if (e.sys != SysKind::None)
                continue;
            seen << e.text.split(QLatin1Char('\n'));
            // Nothing runs into the footer.
            EXPECT_LE(e.rect.bottom(), 297 - 10 - 6 + 1e-6) << i;
        }
        EXPECT_EQ(p.texts(i + 1, d->PageCount()).last(), QStringLiteral("pág %1/%2").arg(i + 1).arg(d->PageCount()));
    }
    EXPECT_EQ(seen, QStringList{"antes"} + lines + QStringList{"depois"});
}

// Items can be reached through the reference returned by Add or by name through Get, and both
// change what Prepare later lays out. The references are used after further items were added, so a
// band must keep its items at fixed addresses.
TEST(Layout, NamedItemsPositionsZOrderAndPageSetup)
{
    Report r;
    r.Page = PageSetup::A4(0);
    r.Page.landscape = true;
    r.Page.SetMargins(10, 5, 10, 0);
    r.TitleBand.SetHeight(50);
    auto& fundo = r.TitleBand.Add<Shape>("SH_Fundo", ShapeKind::Rectangle, QRectF(0, 0, 100, 40));
    auto& texto = r.TitleBand.Add<Label>("L_Texto", "", QRectF(20, 30, 50, 5));
    auto& logo = r.TitleBand.Add<Picture>("IMG_Logo", QRectF(2, 2, 30, 10));
    fundo.SetZ(5);        // drawn on top as laid out...
    fundo.SendToBack();   // ...then sent behind everything
    logo.BringToFront();
    r.Get<Label>("L_Texto").SetCaption("preenchido antes de imprimir");
    // An unknown name gives null from FindItem, while Get throws when the item exists but is of
    // another kind.
    EXPECT_EQ(r.FindItem("nao_existe"), nullptr);
    EXPECT_THROW(r.Get<Label>("SH_Fundo"), ReportError);  // wrong kind

    auto doc = r.Prepare();
    const Page& p = doc->pages.at(0);
    // Landscape swaps the A4 sides, so the width becomes 297 and the height 210.
    EXPECT_DOUBLE_EQ(p.sizeMm.width(), 297);
    EXPECT_DOUBLE_EQ(p.sizeMm.height(), 210);
    const Element* t = findElement(p, "L_Texto");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->text, "preenchido antes de imprimir");
    EXPECT_DOUBLE_EQ(t->rect.left(), 30);  // 10 mm margin + 20 mm
    EXPECT_DOUBLE_EQ(t->rect.top(), 35);   // 5 mm margin + 30 mm
    // drawOrder sorts by depth, not by the order of adding. SendToBack has to win over the earlier
    // SetZ(5), and BringToFront puts the logo above the label.
    const auto order = p.drawOrder();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0]->name, "SH_Fundo");
    EXPECT_EQ(order[1]->name, "L_Texto");
    EXPECT_EQ(order[2]->name, "IMG_Logo");
    (void)texto;
}

// With no Source on the main section or its sub-details, each enabled band prints exactly once, in
// the order title, sub-details as added, summary. A disabled band leaves no gap.
TEST(Layout, FormWithoutDataPrintsEveryBandOnceAndMovesWhatDoesNotFit)
{
    // A slip: delivery receipt (title), two parts of the report itself, the compensation slip
    // (summary), on an A4 page with 5 mm at the top and nothing at the bottom.
    auto build = [](Report& r, bool receipt, bool registration) {
        r.Page = PageSetup::A4(0);
        r.Page.SetMargins(10, 5, 10, 0);
        r.TitleBand.SetHeight(Px(187));
        r.TitleBand.Enabled = receipt;
        r.TitleBand.Add<Label>("L_Entrega", "Comprovante de Entrega", QRectF(0, 0, 100, 5));
        Section& recibo = r.Main.AddSubDetail();
        recibo.Detail.SetHeight(Px(367));
        recibo.Detail.Add<Label>("L_Recibo", "Recibo do Pagador", QRectF(0, 0, 100, 5));
        Section& ficha = r.Main.AddSubDetail();
        ficha.Detail.SetHeight(Px(339));
        ficha.Detail.Enabled = registration;
        ficha.Detail.Add<Label>("L_Ficha", "Ficha de Registro", QRectF(0, 0, 100, 5));
        r.Summary.SetHeight(Px(378));
        r.Summary.Add<Label>("L_Compensacao", "Ficha de Compensação", QRectF(0, 0, 100, 5));
    };
    {
        // Only the payer's receipt and the summary remain, 367 + 378 = 745 in Px arguments, and
        // they share one page.
        Report r;
        build(r, false, false);
        auto d = r.Prepare();
        ASSERT_EQ(d->PageCount(), 1);
        EXPECT_EQ(d->pages[0].texts(1, 1), (QStringList{"Recibo do Pagador", "Ficha de Compensação"}));
    }
    {
        // The four bands add up to 187 + 367 + 339 + 378 = 1271 in Px arguments. The first three,
        // 893, stay on page 1, and the summary moves whole to page 2 instead of being cut.
        Report r;
        build(r, true, true);
        auto d = r.Prepare();
        ASSERT_EQ(d->PageCount(), 2);
        EXPECT_EQ(d->pages[1].texts(2, 2), QStringList{"Ficha de Compensação"});
    }
}

TEST(Layout, SubDetailListsPerRecordAndEmptyReports)
{
    TableRows master({"ID", "NOME"}, {{1, QString("Um")}, {2, QString("Dois")}});
    TableRows lines({"ITEM"});
    Report r;
    r.Main.Source = &master;
    r.Main.Detail.SetHeight(5);
    r.Main.Detail.Add<DataText>("T_Nome", "NOME", QRectF(0, 0, 40, 5));
    Section& sub = r.Main.AddSubDetail();
    sub.Source = &lines;
    // Runs for each master record before the sub-detail reads its first row. The section holds a
    // pointer to lines, so refilling the same table is enough. Without the Clear, the second
    // record would also list "item 1.1".
    sub.BeforeOpen = [&](Section&, const PrintContext& c) {
        // A linked list re-read for each master record.
        lines.Clear();
        const int id = c.row->Value("ID").toInt();
        for (int i = 1; i <= id; ++i)
            lines.Append({QStringLiteral("item %1.%2").arg(id).arg(i)});
    };
    sub.Header.SetHeight(4);
    sub.Header.Add<Label>("L_Itens", "Itens:", QRectF(5, 0, 20, 4));
    sub.Detail.SetHeight(4);
    sub.Detail.Add<DataText>("T_Item", "ITEM", QRectF(10, 0, 40, 4));
    sub.Footer.SetHeight(4);
    // The count begins again for each master record: 1 under "Um", 2 under "Dois", not a running
    // 3.
    sub.Footer.Add<CalcText>("C_Itens", "", Aggregate::Count, QRectF(10, 0, 40, 4));
    EXPECT_EQ(r.Prepare()->pages[0].texts(1, 1),
              (QStringList{"Um", "Itens:", "item 1.1", "1", "Dois", "Itens:", "item 2.1", "item 2.2", "2"}));

    // A source without rows differs from no source at all, yet the report still prints its title
    // page unless PrintIfEmpty is off. PrepareCount counts the run that gave no pages too.
    TableRows none({"NOME"});
    Report e;
    e.Main.Source = &none;
    e.TitleBand.SetHeight(5);
    e.TitleBand.Add<Label>("L_T", "Sem dados", QRectF(0, 0, 40, 5));
    EXPECT_EQ(e.Prepare()->PageCount(), 1);
    e.PrintIfEmpty = false;
    EXPECT_EQ(e.Prepare()->PageCount(), 0);
    EXPECT_EQ(e.PrepareCount(), 2);
}

// The header and 54 rows fill 275 of the first 277 mm, and the other 16 rows go to page 2, where
// the header of the still open group is repeated. It must not appear twice on the page where the
// group starts.
TEST(Layout, ReprintedGroupHeaderAndFormats)
{
    TableRows rows({"UF", "VALOR", "DATA"});
    for (int i = 0; i < 70; ++i)
        rows.Append({QString("RS"), i == 0 ? QVariant(-1234.5) : QVariant(1234567.891), QDate(2024, 1, 31)});
    Report r;
    r.Main.Source = &rows;
    Group& g = r.Main.AddGroup("UF");
    g.ReprintHeader = true;
    g.Header.SetHeight(5);
    g.Header.Add<Label>("L_Cab", "Cabeçalho RS", QRectF(0, 0, 40, 5));
    r.Main.Detail.SetHeight(5);
    r.Main.Detail.Add<DataText>("T_V", "VALOR", QRectF(0, 0, 40, 5)).DisplayFormat = ",0.00;-,0.00";
    r.Main.Detail.Add<DataText>("T_D", "DATA", QRectF(50, 0, 40, 5)).DisplayFormat = "dd/mm/yyyy";
    auto d = r.Prepare();
    ASSERT_EQ(d->PageCount(), 2);
    const QStringList p1 = d->pages[0].texts(1, 2);
    EXPECT_EQ(p1.mid(0, 5), (QStringList{"Cabeçalho RS", "-1.234,50", "31/01/2024", "1.234.567,89", "31/01/2024"}));
    EXPECT_EQ(d->pages[1].texts(2, 2).at(0), "Cabeçalho RS");
    EXPECT_EQ(p1.count("Cabeçalho RS"), 1);
}

// After the pattern come two optional fields: 0 when the text lacks the mask's literals, 1 when it
// has them, then the character shown for unfilled places. So "123456" gives "12.345.6__/____-__".
// A leading ! fills from the right: nine digits in eleven places leave two blanks in front. An
// empty mask gives an empty text, not the input.
TEST(Format, EditMasks)
{
    struct Case {
        const char* mask;
        const char* text;
        const char* out;
    } cases[] = {
        {"99.999.999/9999-99;0;_", "12345678000190", "12.345.678/0001-90"},
        {"99.999.999/9999-99;0;_", "123456", "12.345.6__/____-__"},
        {"999.999.999.999;0;_", "123456789012", "123.456.789.012"},
        {"999.999.999.999;0;_", "1234567890123", "123.456.789.012"},  // the rest is dropped
        {"00000-000;0; ", "01310100", "01310-100"},
        {"!000\\.000\\.000\\-00;0; ", "12345678901", "123.456.789-01"},
        {"!000\\.000\\.000\\-00;0; ", "345678901", "  3.456.789-01"},
        {"99/99/9999;1;_", "31/12/2024", "31/12/2024"},             // literals in the text
        {">LL-0000;0;_", "ab1234", "AB-1234"},
        {"99.999", "12345", "12.345"},
        {"", "abc", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatMaskText(QString::fromLatin1(c.mask), QString::fromLatin1(c.text)), QString::fromLatin1(c.out))
            << c.mask << " " << c.text;
}

TEST(Format, DataTextsArePtBrWhateverTheLocale)
{
    // The default locale belongs to the whole process, so it is kept here and put back once the
    // texts are read, before the comparison, or later tests would run under the US one.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TableRows rows({"VALOR", "CNPJ", "QTD", "DATA"}, {{-1234.5, QString("12345678000190"), 5, QDateTime(QDate(2024, 7, 9), QTime(8, 5))}});
    Report r;
    r.Main.Source = &rows;
    r.Main.Detail.SetHeight(5);
    r.Main.Detail.Add<DataText>("V", "VALOR", QRectF(0, 0, 30, 5)).DisplayFormat = ",0.00;-,0.00";
    // Without a display format the number still takes the decimal comma, but no thousands
    // separator: "-1234,5".
    r.Main.Detail.Add<DataText>("V2", "VALOR", QRectF(0, 0, 30, 5));
    // DisplayFormat also accepts an edit mask, which here shapes a plain string of digits.
    r.Main.Detail.Add<DataText>("C", "CNPJ", QRectF(30, 0, 40, 5)).DisplayFormat = "99.999.999/9999-99;0;_";
    r.Main.Detail.Add<DataText>("Q", "QTD", QRectF(70, 0, 20, 5)).DisplayFormat = "###,000";
    r.Main.Detail.Add<DataText>("D", "DATA", QRectF(90, 0, 40, 5)).DisplayFormat = "dd/mm/yyyy hh:nn";
    const QStringList t = r.Prepare()->pages[0].texts(1, 1);
    QLocale::setDefault(saved);
    EXPECT_EQ(t, (QStringList{"-1.234,50", "-1234,5", "12.345.678/0001-90", "005", "09/07/2024 08:05"}));
}

// The title prints once, while the column header returns on each page below the page header. Page
// 1 has 277 - 20 = 257 mm for details, enough for 51 of the 70 rows; the rest share page 2 with
// the summary.
TEST(Layout, PageBandsOrderAndFirstLastPageSwitches)
{
    TableRows rows = salesRows({{"GO", 70}});
    Report r;
    r.Main.Source = &rows;
    r.PageHeader.SetHeight(5);
    r.PageHeader.Add<Label>("L_Cab", "cabeçalho", QRectF(0, 0, 40, 5));
    r.TitleBand.SetHeight(5);
    r.TitleBand.Add<Label>("L_Tit", "título", QRectF(0, 0, 40, 5));
    r.ColumnHeader.SetHeight(5);
    r.ColumnHeader.Add<Label>("L_Col", "colunas", QRectF(0, 0, 40, 5));
    r.Main.Detail.SetHeight(5);
    r.Main.Detail.Add<DataText>("T", "CLIENTE", QRectF(0, 0, 40, 5));
    r.Summary.SetHeight(5);
    r.Summary.Add<Label>("L_Res", "resumo", QRectF(0, 0, 40, 5));
    r.PageFooter.SetHeight(5);
    r.PageFooter.Add<Label>("L_Rod", "rodapé", QRectF(0, 0, 40, 5));
    auto d = r.Prepare();
    ASSERT_EQ(d->PageCount(), 2);
    EXPECT_EQ(d->pages[0].texts(1, 2).mid(0, 4), (QStringList{"cabeçalho", "título", "colunas", "GO-001"}));
    EXPECT_EQ(d->pages[0].texts(1, 2).last(), "rodapé");
    EXPECT_EQ(d->pages[1].texts(2, 2).mid(0, 2), (QStringList{"cabeçalho", "colunas"}));
    EXPECT_EQ(d->pages[1].texts(2, 2).mid(d->pages[1].texts(2, 2).size() - 2), (QStringList{"resumo", "rodapé"}));
    // The footer stands at the foot of the page whatever the page holds.
    for (const Page& p : d->pages) {
        for (const Element& e : p.elements) {
            if (e.name == "L_Rod") {
                // 282 mm on both pages, though the second is only partly filled: the footer is
                // placed from the bottom margin, not after the last band.
                EXPECT_DOUBLE_EQ(e.rect.top(), 297 - 10 - 5);
            }
        }
    }

    // Each switch touches one page only: the header is still expected on page 2, and the last page
    // must no longer end with the footer.
    r.PageHeader.PrintOnFirstPage = false;
    r.PageFooter.PrintOnLastPage = false;
    d = r.Prepare();
    EXPECT_EQ(d->pages[0].texts(1, 2).at(0), "título");
    EXPECT_EQ(d->pages[1].texts(2, 2).at(0), "cabeçalho");
    EXPECT_NE(d->pages.back().texts(2, 2).last(), "rodapé");
}
