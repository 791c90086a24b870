// The grid over a live query.
#include "UiTestDb.h"

#include "ui/DBGrid.h"
#include "ui/Form.h"

#include <QHeaderView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ui;

namespace {

// A form with a grid of five declared columns: id 0, nome 1, obs 2 (hidden), valor 3 and data 4. A
// hidden column keeps its index, so the tests below use these numbers, and the first column a test
// adds becomes 5.
class GridForm : public Form {
public:
    explicit GridForm(sql::DataSource* ds)
    {
        SetKeyPreview(true);
        auto* lay = new QVBoxLayout(this);
        grid = new DBGrid(this, QStringLiteral("cxGrid1"));
        lay->addWidget(grid);
        grid->AddColumn(QStringLiteral("id"), QStringLiteral("Código"));
        grid->AddColumn(QStringLiteral("nome"), QStringLiteral("Nome"));
        grid->AddColumn(QStringLiteral("obs"), QStringLiteral("Obs")).SetVisible(false);
        grid->AddColumn(QStringLiteral("valor"), QStringLiteral("Valor")).SetDisplayFormat(QStringLiteral("#,0.00"));
        grid->AddColumn(QStringLiteral("data"), QStringLiteral("Data"));
        // Bound after the columns are declared: a grid without any makes one for each field when
        // it gets its data source.
        grid->SetDataSource(ds);
        resize(600, 300);
    }
    void FormKeyPress(QKeyEvent* e, bool& handled) override
    {
        // A key that was already used must not move the selection as well.
        if (!handled)
            handled = EnterMovesToNextControl(e);
    }
    DBGrid* grid;
};

}  // namespace

TEST_F(UiDbTest, GridShowsRowsWithFormatsAndHiddenColumns)
{
    GridForm f(ds.get());
    DBGrid& g = *f.grid;
    EXPECT_EQ(g.model()->rowCount(), 3);
    // The display format groups thousands with a dot and puts a comma before the decimals, padding
    // to two: 1234,5 shows as 1.234,50.
    EXPECT_EQ(g.CellText(0, 3), QStringLiteral("1.234,50"));
    EXPECT_EQ(g.CellText(2, 3), QStringLiteral("-4,75"));
    EXPECT_EQ(g.CellText(0, 4), QStringLiteral("15/03/2024"));
    EXPECT_EQ(g.CellText(1, 4), QString());
    EXPECT_TRUE(g.isColumnHidden(2));
    EXPECT_EQ(g.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    // GridForm sets no alignment, so the right alignment of valor is the grid's own default for
    // this column. The mask leaves other alignment flags out of the comparison.
    EXPECT_EQ(g.Columns(3).Alignment() & Qt::AlignRight, Qt::AlignRight);
    // The grid's row is the dataset's row, both ways.
    q->MoveTo(2);
    EXPECT_EQ(g.currentIndex().row(), 2);
    // The other direction: selecting a cell in the view must move the dataset, here from row 2 to
    // row 1.
    g.setCurrentIndex(g.model()->index(1, 1));
    EXPECT_EQ(q->RecNo(), 1);
}

TEST_F(UiDbTest, GridFooterSumsAndCounts)
{
    GridForm f(ds.get());
    DBGrid& g = *f.grid;
    g.Columns(3).SetFooter(GridColumn::Summary::Sum);
    g.Columns(0).SetFooter(GridColumn::Summary::Count, QStringLiteral("Total:,0"));
    g.SetFooterVisible(true);
    // 1234,50 + 10,25 - 4,75 = 1240,00. No footer format was given, and the sum comes out in the
    // style of the column's display format.
    EXPECT_EQ(g.FooterText(3), QStringLiteral("1.240,00"));
    EXPECT_EQ(g.FooterText(0), QStringLiteral("Total:3"));
    q->Edit();
    q->FieldByName(QStringLiteral("valor")).SetString(QStringLiteral("0"));
    // With row 0 at zero the sum is 0 + 10,25 - 4,75 = 5,50. The footer has to follow an edit that
    // is not posted yet.
    EXPECT_EQ(g.FooterText(3), QStringLiteral("5,50"));
    q->Cancel();
}

// Enter goes through the form's FormKeyPress, and the selection walks the visible columns 0, 1, 3,
// 4 and back to 0.
TEST_F(UiDbTest, EnterInTheGridMovesToTheNextColumnWrapping)
{
    GridForm f(ds.get());
    showActive(f);
    DBGrid& g = *f.grid;
    g.setFocus();
    g.SetSelectedIndex(0);
    QTest::keyClick(&g, Qt::Key_Return);
    EXPECT_EQ(g.SelectedIndex(), 1);
    QTest::keyClick(&g, Qt::Key_Return);
    EXPECT_EQ(g.SelectedIndex(), 3);  // the hidden column is skipped
    QTest::keyClick(&g, Qt::Key_Return);
    EXPECT_EQ(g.SelectedIndex(), 4);
    QTest::keyClick(&g, Qt::Key_Return);
    EXPECT_EQ(g.SelectedIndex(), 0);  // from the last column to the first
    EXPECT_EQ(q->RecNo(), 0);         // on the same row
}

TEST_F(UiDbTest, TypingInAnEditableCellAndEnterWritesItAndMovesOn)
{
    GridForm f(ds.get());
    showActive(f);
    DBGrid& g = *f.grid;
    g.setFocus();
    q->MoveTo(2);
    g.SetSelectedIndex(1);
    QTest::keyClick(&g, Qt::Key_F2);  // opens the cell editor
    // The cell editor takes the focus when it opens. If the grid still had it, the keys below
    // would go to the grid, so the test stops there.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, &g);
    // Selects the old name so that the typed one replaces it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Carlota"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(g.SelectedIndex(), 3);
    // Enter only puts the text in the field; the database has it after Post.
    EXPECT_EQ(q->FieldByName(QStringLiteral("nome")).AsString(), QStringLiteral("Carlota"));
    q->Post();
    EXPECT_EQ(stored(QStringLiteral("nome"), 3), QStringLiteral("Carlota"));
}

TEST_F(UiDbTest, GridIncrementalSearchFindsTheRowByItsStart)
{
    GridForm f(ds.get());
    showActive(f);
    DBGrid& g = *f.grid;
    g.SetReadOnly(true);
    g.SetIncrementalSearch(true);
    g.setFocus();
    g.SetSelectedIndex(1);
    // The search works on the selected column, nome, and ignores case: "ca" takes the dataset from
    // row 0 to Carla in row 2.
    QTest::keyClicks(&g, QStringLiteral("ca"));
    EXPECT_EQ(q->RecNo(), 2);
    EXPECT_EQ(g.SearchText(), QStringLiteral("ca"));
    // A letter that leads to no match is also dropped from the search text, so the next letter
    // continues from "ca" and not from "cax".
    QTest::keyClicks(&g, QStringLiteral("x"));  // no name starts "cax": stays
    EXPECT_EQ(q->RecNo(), 2);
    EXPECT_EQ(g.SearchText(), QStringLiteral("ca"));
}

TEST_F(UiDbTest, GridEditsWhenEditableAndNotWhenReadOnly)
{
    GridForm f(ds.get());
    DBGrid& g = *f.grid;
    const QModelIndex nome = g.model()->index(1, 1);
    g.SetReadOnly(true);
    EXPECT_FALSE(g.model()->flags(nome) & Qt::ItemIsEditable);
    // A write straight to the model is refused too, not just the opening of an editor.
    EXPECT_FALSE(g.model()->setData(nome, QStringLiteral("X"), Qt::EditRole));
    g.SetReadOnly(false);
    EXPECT_TRUE(g.model()->flags(nome) & Qt::ItemIsEditable);
    // The dataset is still on row 0 here. Writing to a cell of row 1 has to make that row current
    // first and then start the edit, or the name would land in the wrong record.
    EXPECT_TRUE(g.model()->setData(nome, QStringLiteral("Bruna"), Qt::EditRole));
    EXPECT_EQ(q->RecNo(), 1);
    EXPECT_EQ(q->State(), sql::DataSetState::Edit);
    q->Post();
    EXPECT_EQ(stored(QStringLiteral("nome"), 2), QStringLiteral("Bruna"));
    // The column's own setting is enough: the cell is locked although the grid itself is editable.
    g.Columns(1).SetReadOnly(true);
    EXPECT_FALSE(g.model()->flags(nome) & Qt::ItemIsEditable);
}

TEST_F(UiDbTest, GridCheckBoxAndButtonColumnsDoubleClickAndTitleClick)
{
    GridForm f(ds.get());
    showActive(f);
    DBGrid& g = *f.grid;
    // This reference is used again after another AddColumn, so adding columns must not invalidate
    // the ones already handed out.
    GridColumn& ativo = g.AddColumn(QStringLiteral("ativo"), QStringLiteral("Ativo")).SetCheckBox();
    int pressed = -1;
    g.AddColumn(QString(), QStringLiteral("...")).SetButton(QStringLiteral("..."), [&] { pressed = q->RecNo(); });
    EXPECT_EQ(g.model()->index(0, ativo.Index()).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(g.model()->index(1, ativo.Index()).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // Ticking the box writes "1" to the field of row 1 but leaves the edit pending, as this column
    // does not post on change; hence the Post below.
    EXPECT_TRUE(g.model()->setData(g.model()->index(1, ativo.Index()), int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_EQ(q->FieldByName(QStringLiteral("ativo")).AsString(), QStringLiteral("1"));
    q->Post();
    EXPECT_EQ(stored(QStringLiteral("ativo"), 2), QStringLiteral("1"));

    // Column 6 is the button: five come from GridForm and ativo is 5.
    const QRect cell = g.visualRect(g.model()->index(2, 6));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cell.center());
    // The handler reads RecNo, so the clicked row must be current before it runs.
    EXPECT_EQ(pressed, 2);

    int dbl = 0;
    g.OnDblClick = [&] { ++dbl; };
    const QPoint at = g.visualRect(g.model()->index(0, 1)).center();
    QTest::mousePress(g.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(dbl, 1);

    QString titled;
    g.OnTitleClick = [&](GridColumn& c) { titled = c.FieldName(); };
    QHeaderView* h = g.horizontalHeader();
    // Header positions are relative to its viewport; five pixels in from the section's left edge
    // lands on the title of column 1.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(1) + 5, h->height() / 2));
    EXPECT_EQ(titled, QStringLiteral("nome"));
}

TEST_F(UiDbTest, BandedViewAndDefaultColumns)
{
    Form f;
    auto* g = new DBGrid(&f, QStringLiteral("cxGrid1DBBandedTableView1"));
    g->SetDataSource(ds.get());
    EXPECT_EQ(g->ColumnCount(), 8);  // one per field when none is declared
    // Removes the columns made by default, so that only the two in the band remain.
    g->ClearColumns();
    const int band = g->AddBand(QStringLiteral("Identificação"));
    g->AddColumn(QStringLiteral("id")).SetBand(band);
    g->AddColumn(QStringLiteral("nome")).SetBand(band);
    EXPECT_EQ(g->BandCount(), 1);
    EXPECT_EQ(g->BandCaption(0), QStringLiteral("Identificação"));
    // The form is never shown, so this asks whether the bar would be visible if it were.
    EXPECT_TRUE(g->BandBar()->isVisibleTo(&f));
    q->Close();
    EXPECT_EQ(g->model()->rowCount(), 0);
    // The grid stays bound through Close and fills again on Open without a new SetDataSource.
    q->Open();
    EXPECT_EQ(g->model()->rowCount(), 3);
}

TEST_F(UiDbTest, ColumnColourValueChangedPostOnChangeAndSearchButton)
{
    GridForm f(ds.get());
    showActive(f);
    DBGrid& g = *f.grid;
    GridColumn& nome = g.Columns(1);
    nome.SetColor(QColor(255, 255, 200));
    EXPECT_EQ(g.model()->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 200));
    EXPECT_FALSE(g.model()->index(0, 0).data(Qt::BackgroundRole).isValid());

    // The change event runs after the value is in the field; a check box posts at once.
    QStringList mudancas;
    nome.OnValueChanged = [&] { mudancas << q->FieldByName(QStringLiteral("nome")).AsString(); };
    GridColumn& ativo = g.AddColumn(QStringLiteral("ativo"), QStringLiteral("Ativo")).SetCheckBox().SetPostOnChange(true);
    int postados = 0;
    q->AfterPost = [&](sql::Query&) { ++postados; };
    EXPECT_TRUE(g.model()->setData(g.model()->index(1, 1), QStringLiteral("Bia"), Qt::EditRole));
    EXPECT_EQ(mudancas, QStringList{QStringLiteral("Bia")});
    EXPECT_EQ(q->State(), sql::DataSetState::Edit);  // a text cell waits for the row's post
    // Drops the pending "Bia", so the post counted below comes from the check box alone.
    q->Cancel();
    EXPECT_TRUE(g.model()->setData(g.model()->index(1, ativo.Index()), int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_EQ(postados, 1);
    EXPECT_EQ(q->State(), sql::DataSetState::Browse);
    EXPECT_EQ(stored(QStringLiteral("ativo"), 2), QStringLiteral("1"));

    // The search button ends the edit dropping the typed text, then runs with the row current.
    int buscou = -1;
    nome.SetSearchButton([&] { buscou = q->RecNo(); });
    g.setFocus();
    q->MoveTo(2);
    g.SetSelectedIndex(1);
    QTest::keyClick(&g, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, &g);
    // Typed without selecting the old text first, so the editor may hold the name with "zzz"
    // added. That is why both the exact text and the ending are checked below.
    QTest::keyClicks(editor, QStringLiteral("zzz"));
    auto* botao = g.viewport()->findChild<QToolButton*>(QStringLiteral("SearchButton"));
    ASSERT_NE(botao, nullptr);
    botao->click();
    // Lets work queued by the button run, such as closing the editor, before the results are read.
    QApplication::processEvents();
    EXPECT_EQ(buscou, 2);
    EXPECT_NE(q->FieldByName(QStringLiteral("nome")).AsString(), QStringLiteral("zzz"));
    EXPECT_FALSE(q->FieldByName(QStringLiteral("nome")).AsString().endsWith(QStringLiteral("zzz")));

    // Enter in the editor writes the text as in any other cell.
    QTest::keyClick(&g, Qt::Key_F2);
    editor = QApplication::focusWidget();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Carla"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(q->FieldByName(QStringLiteral("nome")).AsString(), QStringLiteral("Carla"));
    q->Cancel();
}
