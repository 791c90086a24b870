// Grid export to XLSX and XLS, read back; and the consult base's title-click sort.
#include "SpreadsheetReaders.h"
#include "UiTestDb.h"

#include "C_Consult_Form5.h"
#include "C_Print_Form5.h"
#include "U_ExportaGrid.h"
#include "U_RelatorioExportar.h"

#include "report/Report.h"

#include "ui/DBGrid.h"
#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <QDir>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace ui;

// A static data member needs one definition in the program, and this is it for the tests built
// with this file.
testsupport::TestDatabase* UiDbTest::tdb = nullptr;

namespace {

// A grid of five columns with obs hidden, so a sheet has id in A, nome in B, valor in C and data
// in D. Grid indexes still count the hidden column: valor is Columns(3) in the grid but column 2,
// counted from zero, in the XLS reader.
class ExportTest : public UiDbTest {
protected:
    void SetUp() override
    {
        // The base goes first, because the data source the grid is tied to below comes from it.
        UiDbTest::SetUp();
        grid = std::make_unique<DBGrid>(nullptr, QStringLiteral("cxGrid1"));
        grid->AddColumn(QStringLiteral("id"), QStringLiteral("Código"));
        grid->AddColumn(QStringLiteral("nome"), QStringLiteral("Nome"));
        grid->AddColumn(QStringLiteral("obs"), QStringLiteral("Obs")).SetVisible(false);
        grid->AddColumn(QStringLiteral("valor"), QStringLiteral("Valor")).SetDisplayFormat(QStringLiteral("#,0.00"));
        grid->AddColumn(QStringLiteral("data"), QStringLiteral("Data"));
        grid->SetDataSource(ds.get());
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        // The grid refers to the base fixture's data source, so it must be gone before the base
        // takes that down.
        grid.reset();
        UiDbTest::TearDown();
    }
    // Runs the export as a button handler would, answering the save dialog with `name`.
    void exportTo(const QString& name, DialogScript& script)
    {
        // The answer has to be queued before the export starts, as the save dialog asks for it
        // during the call.
        script.AnswerFile(name);
        ui::Run([&] { ExportaGridExcel(*grid); });
    }
    // Hidden files are listed too, so a temporary file left under a hidden name would also be
    // caught.
    QStringList filesInDir() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    std::unique_ptr<DBGrid> grid;
    QTemporaryDir dir;
};

}  // namespace

TEST_F(ExportTest, XlsxHoldsEveryRowInNativeTypes)
{
    DialogScript script;
    const QString path = dir.filePath(QStringLiteral("grid.XLSX"));  // the extension in any case
    exportTo(path, script);
    ASSERT_EQ(script.Messages(), QStringList{QStringLiteral("Exportação do grid concluída.")});
    EXPECT_EQ(script.Last().type, MsgType::Information);
    // The save dialog is the first entry of the log and the closing message the last, so each is
    // read from its own end.
    const auto& save = script.Log().front().file;
    EXPECT_EQ(save.title, QStringLiteral("Exportar dados do grid"));
    EXPECT_EQ(save.filter, QStringLiteral("Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS"));
    EXPECT_EQ(save.defaultExt, QStringLiteral("Null"));

    const auto cells = readers::ReadXlsx(path);
    auto cell = [&](const char* ref) { return cells.at(QString::fromLatin1(ref)); };
    EXPECT_EQ(cell("A1").type, QStringLiteral("s"));
    EXPECT_EQ(cell("A1").value, QStringLiteral("Código"));
    EXPECT_EQ(cell("D1").value, QStringLiteral("Data"));  // the hidden column is left out
    EXPECT_EQ(cell("A2").type, QStringLiteral("n"));
    EXPECT_EQ(cell("A2").value, QStringLiteral("1"));
    EXPECT_EQ(cell("B3").value, QStringLiteral("Bruno"));
    EXPECT_EQ(cell("C2").type, QStringLiteral("n"));
    EXPECT_DOUBLE_EQ(cell("C2").value.toDouble(), 1234.5);
    // The grid's display format #,0.00 has to be turned into the spreadsheet's own notation,
    // #,##0.00, for the same grouping and decimals.
    EXPECT_EQ(cell("C2").numberFormat, QStringLiteral("#,##0.00"));
    EXPECT_DOUBLE_EQ(cell("C4").value.toDouble(), -4.75);
    EXPECT_EQ(cell("D2").type, QStringLiteral("n"));
    // Dates are stored as day numbers. 01/01/2024 is 45292 and 15/03/2024 is day 75 of that leap
    // year, so the cell holds 45292 + 74 = 45366.
    EXPECT_DOUBLE_EQ(cell("D2").value.toDouble(), 45366.0);  // 15/03/2024
    EXPECT_EQ(cell("D2").numberFormat, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(cells.count(QStringLiteral("D3")), 0u);  // NULL: no cell
    EXPECT_EQ(cells.count(QStringLiteral("A5")), 0u);  // three rows and the titles
    EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("grid.XLSX")});  // no temporary file left
}

TEST_F(ExportTest, XlsOpensInAReaderWithTheSameCells)
{
    DialogScript script;
    const QString path = dir.filePath(QStringLiteral("grid.xls"));
    // Index 3 is valor, because the hidden obs column at index 2 is counted here.
    grid->Columns(3).SetFooter(GridColumn::Summary::Sum);
    grid->SetFooterVisible(true);
    exportTo(path, script);
    ASSERT_EQ(script.Messages(), QStringList{QStringLiteral("Exportação do grid concluída.")});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // This reader takes row and column from zero: row 0 holds the titles, rows 1 to 3 the records
    // and row 4 the footer.
    const auto book = readers::ReadXls(f.readAll());
    EXPECT_EQ(book.at(0, 0).text, QStringLiteral("Código"));
    EXPECT_TRUE(book.at(0, 0).bold);
    EXPECT_FALSE(book.at(1, 0).isString);
    EXPECT_DOUBLE_EQ(book.at(1, 0).number, 1);
    EXPECT_EQ(book.at(2, 1).text, QStringLiteral("Bruno"));
    EXPECT_DOUBLE_EQ(book.at(1, 2).number, 1234.5);
    EXPECT_EQ(book.at(1, 2).format, QStringLiteral("#,##0.00"));
    EXPECT_DOUBLE_EQ(book.at(3, 3).number, 45291.0);  // 31/12/2023
    EXPECT_EQ(book.at(3, 3).format, QStringLiteral("dd/mm/yyyy"));
    // The second record has a null date, which gives no cell at all rather than an empty one or a
    // zero.
    EXPECT_FALSE(book.has(2, 3));
    // 1234.5 and -4.75 make 1229.75, and the remaining record brings the 10.25 that completes
    // 1240.
    EXPECT_DOUBLE_EQ(book.at(4, 2).number, 1240.0);  // the footer sum
}

TEST_F(ExportTest, OtherExtensionsAreRefused)
{
    DialogScript script;
    exportTo(dir.filePath(QStringLiteral("grid.csv")), script);
    exportTo(dir.filePath(QStringLiteral("grid")), script);  // gets the default extension "Null"
    EXPECT_EQ(script.Messages(), (QStringList{QStringLiteral("Extensão de arquivo não suportada!"),
                                              QStringLiteral("Extensão de arquivo não suportada!")}));
    EXPECT_EQ(script.Last().type, MsgType::Error);
    EXPECT_TRUE(filesInDir().isEmpty());
}

TEST_F(ExportTest, AnExistingFileIsReplacedOnlyOnYes)
{
    const QString path = dir.filePath(QStringLiteral("grid.xlsx"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    DialogScript script;
    script.Answer(mrNo);
    exportTo(path, script);
    EXPECT_EQ(script.Messages(), QStringList{QStringLiteral("Arquivo já existe. Deseja substituí-lo?")});
    EXPECT_EQ(script.Last().buttons, Buttons(mbYes | mbNo));
    // The three bytes are the word old written above, so the size alone shows whether the file was
    // touched.
    EXPECT_EQ(QFileInfo(path).size(), 3);  // untouched

    // Clears the messages of the refused run, so the checks below see only the second one.
    script.Clear();
    script.Answer(mrYes);
    exportTo(path, script);
    EXPECT_EQ(script.Messages().last(), QStringLiteral("Exportação do grid concluída."));
    EXPECT_GT(QFileInfo(path).size(), 3);
    EXPECT_EQ(readers::ReadXlsx(path).at(QStringLiteral("B2")).value, QStringLiteral("Ana"));

    // Cancelling the dialog does nothing at all.
    script.Clear();
    // An empty file name stands for a cancelled save dialog. It must end the export before the
    // extension check, which would otherwise show a message.
    exportTo(QString(), script);
    EXPECT_TRUE(script.Messages().isEmpty());
    EXPECT_FALSE(script.Unanswered());
}

TEST_F(ExportTest, AFailedWriteLeavesNoFileAndReportsTheError)
{
    DialogScript script;
    // The folder sem does not exist, so the file cannot be created. The listing below includes
    // folders, which also shows that the export did not create sem on its own.
    exportTo(dir.filePath(QStringLiteral("sem/pasta.xlsx")), script);
    ASSERT_EQ(script.Messages().size(), 1);
    EXPECT_EQ(script.Last().type, MsgType::Error);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());

    // A target that cannot be replaced: the old one stays, no temporary file is left.
    const QString blocked = dir.filePath(QStringLiteral("pasta.xls"));
    // Makes the target a folder that is not empty and bears the file's name. The replace question
    // is answered yes, yet a file cannot take its place, so the failure comes at the last step,
    // when the data has to move to its final name.
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/dentro")));
    script.Clear();
    script.Answer(mrYes);
    exportTo(blocked, script);
    EXPECT_EQ(script.Last().type, MsgType::Error);
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    EXPECT_TRUE(filesInDir().isEmpty());
}

// Runs on the plain fixture because the grid has to live inside the consult form.
TEST_F(UiDbTest, ConsultTitleClickSortsByTheColumn)
{
    TF_Consult_Form5 f;
    auto* grid = new DBGrid(f.ClientArea, QStringLiteral("cxGrid1"));
    (new QVBoxLayout(f.ClientArea))->addWidget(grid);
    grid->AddColumn(QStringLiteral("id"), QStringLiteral("Código"), 60);
    grid->AddColumn(QStringLiteral("nome"), QStringLiteral("Nome"), 160);
    grid->AddColumn(QStringLiteral("valor"), QStringLiteral("Valor"), 100).SetDisplayFormat(QStringLiteral("#,0.00"))
        .SetFooter(GridColumn::Summary::Sum);
    // The text before the comma is a fixed prefix and the rest the number format, so three rows
    // give Total:3.
    grid->Columns(0).SetFooter(GridColumn::Summary::Count, QStringLiteral("Total:,0"));
    grid->SetFooterVisible(true);
    grid->SetReadOnly(true);
    grid->SetDataSource(ds.get());
    grid->OnTitleClick = [&](GridColumn& c) { f.CliqueTitulo(c); };
    q->SetSQL(QStringLiteral("select id, nome, valor from ui_t"));
    q->Open();

    // Sorting rewrites the SQL of the query behind the grid and opens it again. Carla comes first
    // because hers is the lowest valor.
    f.CliqueTitulo(grid->Columns(2));
    EXPECT_EQ(q->SQL(), QStringLiteral("select id, nome, valor from ui_t\n/* Clausula WHERE */\n/* Clausula ORDER BY */\nORDER BY \"valor\""));
    EXPECT_EQ(grid->CellText(0, 1), QStringLiteral("Carla"));
    f.CliqueTitulo(grid->Columns(1));  // replaces the ORDER BY part, keeps one WHERE marker
    EXPECT_EQ(q->SQL(), QStringLiteral("select id, nome, valor from ui_t\n/* Clausula WHERE */\n/* Clausula ORDER BY */\nORDER BY \"nome\""));
    EXPECT_EQ(grid->CellText(0, 1), QStringLiteral("Ana"));
    EXPECT_EQ(grid->FooterText(0), QStringLiteral("Total:3"));

    f.resize(560, 300);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QDir().mkpath(QStringLiteral(APURACAO_PICTURE_DIR));
    EXPECT_TRUE(f.grab().save(QStringLiteral(APURACAO_PICTURE_DIR "/TF_Consult_Form5_Grid.png"), "PNG"));
}

TEST_F(ExportTest, ExportDialogWritesTheQueryRowsOrSaysThePathIsMissing)
{
    TF_Print_Form5 owner;
    DialogScript script;
    const QString path = dir.filePath(QStringLiteral("rel.xlsx"));
    // The steps run while exportar_relatorio is waiting. The first click on B_Localiza has no path
    // and only gives a message; b_arquivo then takes the queued file name, and the second click
    // writes the file and asks whether to open it. The cast relies on this being the one window
    // the call opens.
    script.OnModal([&](Form& w) {
        auto& dlg = static_cast<TF_RelatorioExportar&>(w);
        EXPECT_EQ(dlg.Caption(), QStringLiteral("Exportar"));
        EXPECT_EQ(dlg.B_Localiza->Caption(), QStringLiteral("&Salvar"));
        EXPECT_EQ(dlg.B_Localiza->Hint(), QStringLiteral("Salvar"));
        EXPECT_FALSE(dlg.b_detalhe->isVisibleTo(&dlg));
        EXPECT_FALSE(dlg.b_imprime->isVisibleTo(&dlg));
        EXPECT_EQ(dlg.cxComboFormaExportar->Text(), QStringLiteral("Excel"));
        dlg.B_Localiza->click();  // no path yet
        dlg.b_arquivo->click();   // the save dialog fills it
        EXPECT_EQ(dlg.caminho->Text(), path);
        dlg.B_Localiza->click();
        dlg.SetModalResult(mrOk);
    });
    script.AnswerFile(path);
    script.Answer(mrNo);  // do not open the spreadsheet
    owner.exportar_relatorio(q.get(), nullptr, 8);
    EXPECT_EQ(script.Messages(), (QStringList{QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"),
                                              QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?")}));
    // Entry 0 is the export window and entry 1 the missing path message, so the save dialog is
    // entry 2.
    EXPECT_EQ(script.Log()[2].file.defaultExt, QStringLiteral("xlsx"));

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const auto parts = readers::ReadZip(f.readAll());
    EXPECT_TRUE(parts.at(QStringLiteral("xl/workbook.xml")).contains("name=\"Relatório\""));
    const auto cells = readers::ReadXlsx(path);
    // This export writes the query and not the grid: titles are field names, and every field has
    // its column. That puts the date in E and valor in F, where the grid export has them in D and
    // C.
    EXPECT_EQ(cells.at(QStringLiteral("B1")).value, QStringLiteral("nome"));
    EXPECT_EQ(cells.at(QStringLiteral("B2")).value, QStringLiteral("Ana"));
    EXPECT_EQ(cells.at(QStringLiteral("F4")).type, QStringLiteral("n"));
    EXPECT_DOUBLE_EQ(cells.at(QStringLiteral("F4")).value.toDouble(), -4.75);
    EXPECT_EQ(cells.at(QStringLiteral("E2")).numberFormat, QStringLiteral("dd/mm/yyyy"));
}

TEST_F(ExportTest, PdfExportAsksBeforeReplacingAFile)
{
    TF_Print_Form5 owner;
    report::Report r;
    const QString path = dir.filePath(QStringLiteral("rel.pdf"));
    DialogScript script;
    owner.exportar_pdf(r, path);
    EXPECT_EQ(script.Messages(), QStringList{QStringLiteral("Relatório exportado com sucesso")});
    const qint64 size = QFileInfo(path).size();
    EXPECT_GT(size, 0);
    script.Clear();
    script.Answer(mrNo);
    // Cuts the file to one byte, so that writing it again after the answer no would show in its
    // size.
    QFile::resize(path, 1);
    owner.exportar_pdf(r, path);
    EXPECT_EQ(script.Messages(), QStringList{QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?")});
    EXPECT_EQ(QFileInfo(path).size(), 1);
}
