/*
 * Builds listings from a described grid or a live one and checks which columns are kept, where
 * they stand and what the pages contain. CriaRelatorio turns the grid into pairs of title and
 * text, which Colunas shows; Prepare then fills the pages with rows, and Preview shows them in a
 * window. The logo loader is replaced before a report is prepared or previewed, so the picture is
 * under the test's control. The grid only points to its rows, which therefore have to outlive the
 * report.
 */
#include "TestDatabase.h"
#include "U_Listagem5.h"
#include "U_Preview.h"
#include "sql/DataSource.h"
#include "sql/Database.h"
#include "ui/DBGrid.h"
#include "ui/Dialogs.h"

#include <QDir>
#include <gtest/gtest.h>
#include <libpq-fe.h>

using report::Px;

namespace {

// Each value follows from i, so the expected texts can be worked out: row 1 is 1, Nome 1, 10.5,
// obs 1 and 2 February 2024. The day i % 28 + 1 stays between 1 and 28, valid in February; row 28
// starts again at day 1.
report::TableRows gridRows(int n)
{
    report::TableRows t({"CODIGO", "NOME", "VALOR", "OBS", "DATA"});
    for (int i = 1; i <= n; ++i)
        t.Append({i, QStringLiteral("Nome %1").arg(i), i * 10.5, QStringLiteral("obs %1").arg(i), QDate(2024, 2, i % 28 + 1)});
    return t;
}

QStringList captions(const TF_Listagem5& l)
{
    QStringList out;
    for (const auto& c : l.Colunas())
        out << c.Titulo->Caption();
    return out;
}

// Returns null when the page has no element of that name. The pointer leads into the page itself
// and is good only while the document exists.
const report::Element* element(const report::Page& p, const QString& name)
{
    for (const auto& e : p.elements)
        if (e.name == name)
            return &e;
    return nullptr;
}

}  // namespace

TEST(Listagem, ColumnsThatFitInGridOrderWithTitles)
{
    report::TableRows rows = gridRows(3);
    TGradeListagem grade;
    grade.Tipo = TTipoGrade::DBGrid;
    grade.DataSet = &rows;
    // Positions add up from the left. The first two columns end at 500 and "Valor" at 800, beyond
    // the 718 of an upright page. "Observação" would end at 1100, beyond the 1047 of a turned one,
    // while "Data" after it ends at 900 and is kept: a column that does not fit does not stop the
    // ones behind it.
    grade.Colunas = {
        {"Código", "CODIGO", 200, sql::DataType::Integer, true},
        {"Nome", "NOME", 300, sql::DataType::String, false},  // a hidden column of a plain grid prints
        {"Valor", "VALOR", 300, sql::DataType::Numeric, true}, // passes 718: the page turns
        {"Observação", "OBS", 300, sql::DataType::String, true},  // passes 1047 too: left out
        {"Data", "DATA", 100, sql::DataType::Date, true},         // fits behind "Valor"
    };
    TF_Listagem5 l;
    l.LogoLoader = [] { return QImage(); };
    // Taken before CriaRelatorio, which moves this label to the right when it turns the page.
    const double footerLeft = l.QRLabel5->Left();
    l.CriaRelatorio(grade);
    l.QRLabel1->SetCaption("Listagem Teste");

    EXPECT_EQ(captions(l), (QStringList{"Código", "Nome", "Valor", "Data"}));
    EXPECT_TRUE(l.Page.landscape);
    EXPECT_NEAR(l.QRLabel5->Left() - footerLeft, Px(328), 1e-9);
    ASSERT_EQ(l.Colunas().size(), 4u);
    // Each column starts where the last kept one ends. "Data" stands at 800 and not at 1100,
    // because the column left out takes up no room.
    const double lefts[] = {0, 200, 500, 800};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(l.Colunas()[i].Titulo->Left(), Px(lefts[i]), 1e-9);
        EXPECT_NEAR(l.Colunas()[i].Texto->Left(), Px(lefts[i]), 1e-9);
        EXPECT_EQ(l.Colunas()[i].Titulo->Font.bold, true);
    }
    // Plain grid: numbers right-aligned, text and dates left.
    EXPECT_TRUE(l.Colunas()[0].Texto->Alignment & Qt::AlignRight);
    EXPECT_TRUE(l.Colunas()[1].Texto->Alignment & Qt::AlignLeft);
    EXPECT_TRUE(l.Colunas()[2].Titulo->Alignment & Qt::AlignRight);
    EXPECT_TRUE(l.Colunas()[3].Texto->Alignment & Qt::AlignLeft);

    auto doc = l.Prepare();
    ASSERT_EQ(doc->PageCount(), 1);
    QDir().mkpath(QStringLiteral(REPORT_TEST_OUTPUT_DIR));
    EXPECT_TRUE(doc->PageImage(0, 96).save(QStringLiteral(REPORT_TEST_OUTPUT_DIR "/listing_landscape.png")));
    const report::Page& p = doc->pages[0];
    EXPECT_DOUBLE_EQ(p.sizeMm.width(), 297);
    const QStringList texts = p.texts(1, 1);
    const QStringList expected{"Listagem Teste", "Código", "Nome", "Valor", "Data", "1", "Nome 1", "10,5", "02/02/2024"};
    // Compares only the start of the page; more rows and the footer follow. Row 1 prints 10.5 with
    // a decimal comma, and its day is 1 % 28 + 1 = 2.
    EXPECT_EQ(texts.mid(0, expected.size()), expected);
    EXPECT_FALSE(texts.join("|").contains("obs 1"));
    EXPECT_TRUE(texts.contains("Página:"));
    const report::Element* rule = element(p, "QRShape2");
    EXPECT_EQ(rule, nullptr);  // the listing prints no header or footer line
}

TEST(Listagem, TableViewsAndPortraitFit)
{
    report::TableRows rows = gridRows(2);
    TGradeListagem grade;
    grade.DataSet = &rows;
    grade.Colunas = {
        {"Código", "CODIGO", 100, sql::DataType::Integer, true},
        {"Nome", "NOME", 200, sql::DataType::String, false},
        {"Data", "DATA", 100, sql::DataType::DateTime, true},
    };
    // The widths add up to 400, so the page stays upright for both kinds, and a difference between
    // them comes from the kind of view alone.
    for (TTipoGrade tipo : {TTipoGrade::TableView, TTipoGrade::BandedTableView}) {
        TF_Listagem5 l;
        l.LogoLoader = [] { return QImage(); };
        grade.Tipo = tipo;
        l.CriaRelatorio(grade);
        EXPECT_FALSE(l.Page.landscape);
        if (tipo == TTipoGrade::TableView) {
            EXPECT_EQ(captions(l), (QStringList{"Código", "Nome", "Data"}));
            // The table views right-align text and date-time columns too.
            EXPECT_TRUE(l.Colunas()[1].Texto->Alignment & Qt::AlignRight);
        } else {
            EXPECT_EQ(captions(l), (QStringList{"Código", "Data"}));  // hidden columns of a banded view are left out
            // With "Nome" gone, "Data" moves up from 300 to 100, the width of "Código".
            EXPECT_NEAR(l.Colunas()[1].Titulo->Left(), Px(100), 1e-9);
        }
    }
    // Without a data set nothing is built.
    TF_Listagem5 vazio;
    // The columns are still described; the missing data set alone has to leave the report empty.
    grade.DataSet = nullptr;
    vazio.CriaRelatorio(grade);
    EXPECT_TRUE(vazio.Colunas().empty());
}

TEST(Listagem, LogoLoadedOncePerReportDefaultWhenMissing)
{
    report::TableRows rows = gridRows(28);
    // Adds 4 times 28 rows to the first 28, 140 in all, so that the listing runs over more than
    // one page.
    for (int i = 0; i < 4; ++i)
        for (int k = 1; k <= 28; ++k)
            rows.Append({k, QStringLiteral("Nome %1").arg(k), 1.0, QString(), QDate(2024, 1, 1)});
    TGradeListagem grade{TTipoGrade::DBGrid, {{"Nome", "NOME", 200, sql::DataType::String, true}}, &rows};

    TF_Listagem5 semLogo;
    int calls = 0;
    semLogo.LogoLoader = [&] {
        ++calls;
        return QImage();
    };
    semLogo.CriaRelatorio(grade);
    auto doc = semLogo.Prepare();
    // Has to stop the test on failure, since the second page is read below.
    ASSERT_GT(doc->PageCount(), 1);
    // Counted after all pages are made: a single call serves them all. The empty image it returned
    // is replaced by the default logo, on the second page too.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(element(doc->pages[1], "QRImage1")->image, TF_Relatorio_Default5::DefaultLogo());

    TF_Listagem5 comLogo;
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    comLogo.LogoLoader = [&] { return red; };
    comLogo.CriaRelatorio(grade);
    EXPECT_EQ(element(comLogo.Prepare()->pages[0], "QRImage1")->image, red);

    TF_Listagem5 falha;
    // An exception in the loader must not stop the printing; it counts like an empty image and
    // leads to the default logo.
    falha.LogoLoader = []() -> QImage { throw std::runtime_error("sem conexão"); };
    falha.CriaRelatorio(grade);
    EXPECT_EQ(element(falha.Prepare()->pages[0], "QRImage1")->image, TF_Relatorio_Default5::DefaultLogo());
}

TEST(Listagem, PreviewShowsTheWholePage)
{
    report::TableRows rows = gridRows(3);
    TF_Listagem5 l;
    l.LogoLoader = [] { return QImage(); };
    // The grid description is a temporary that ends with this statement, so what the report needs
    // of it later has to be taken over in this call. The rows are a named object and stay.
    l.CriaRelatorio({TTipoGrade::DBGrid, {{"Nome", "NOME", 200, sql::DataType::String, true}}, &rows});
    ui::DialogScript script;
    bool shown = false;
    // The reference cast throws if another window comes up. The flag is needed because the checks
    // in here would be skipped without notice if no window opened at all.
    script.OnModal([&](ui::Form& f) {
        auto& p = dynamic_cast<TF_Preview&>(f);
        shown = true;
        EXPECT_EQ(p.ppViewer1->PageCount(), 1);
        EXPECT_EQ(p.ppViewer1->Zoom(), report::Viewer::ZoomSetting::WholePage);
        p.B_Sair->Click();
    });
    l.Preview();
    EXPECT_TRUE(shown);
}

TEST(Listagem, KitGridOverALiveQuery)
{
    testsupport::TestDatabase tdb;
    PGconn* conn = tdb.connect();
    {
        // The inner block destroys reports, grid, query and link before PQfinish closes the
        // connection they work on.
        sql::Database db(QStringLiteral("Data_Base"));
        db.Bind(conn);
        sql::Query q(db);
        q.SetSQL("select i as codigo, 'Nome ' || i as nome, i * 2.5 as valor from generate_series(1, 5) i order by i");
        sql::DataSource ds(&q);
        ui::DBGrid grid(nullptr, "cxGrid1DBTableView1");
        grid.SetDataSource(&ds);
        grid.AddColumn("codigo", "Código", 100);
        grid.AddColumn("nome", "Nome", 300).SetVisible(false);
        grid.AddColumn("valor", "Valor", 120);
        q.Open();

        TF_Listagem5 l;
        l.LogoLoader = [] { return QImage(); };
        l.CriaRelatorio(grid);
        l.QRLabel1->SetCaption("Listagem Grade");
        EXPECT_EQ(captions(l), (QStringList{"Código", "Nome", "Valor"}));
        // AddColumn is given no data types, so the alignment has to come from the fields of the
        // query, which is open by now.
        EXPECT_TRUE(l.Colunas()[0].Texto->Alignment & Qt::AlignRight);
        EXPECT_TRUE(l.Colunas()[1].Texto->Alignment & Qt::AlignLeft);
        EXPECT_TRUE(l.Colunas()[2].Texto->Alignment & Qt::AlignRight);
        const QStringList texts = l.Prepare()->pages.at(0).texts(1, 1);
        const QStringList expected{"Listagem Grade", "Código", "Nome", "Valor", "1", "Nome 1", "2,5", "2", "Nome 2", "5"};
        // 1 times 2.5 prints as 2,5 and 2 times 2.5 as a plain 5, without a trailing zero. The
        // hidden "Nome" is printed, since the grid counts as a plain one when no kind is given.
        EXPECT_EQ(texts.mid(0, expected.size()), expected);
        EXPECT_TRUE(texts.contains("Nome 5"));

        // As a banded view the hidden column stays out.
        TF_Listagem5 b;
        b.LogoLoader = [] { return QImage(); };
        b.CriaRelatorio(grid, TTipoGrade::BandedTableView);
        EXPECT_EQ(captions(b), (QStringList{"Código", "Valor"}));
    }
    PQfinish(conn);
}
