// The control grid over a live query: one panel per row, the live controls on the current one.
#include "UiTestDb.h"

#include "ui/DBCtrlGrid.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QVBoxLayout>

using namespace ui;

namespace {

// A window holding a control grid with two live controls, obs and valor, laid out on the grid's
// own Panel(). The window owns them all through Qt parenting, so the raw pointers need no delete.
struct Grade {
    explicit Grade(sql::DataSource* ds)
    {
        auto* lay = new QVBoxLayout(&janela);
        grade = new DBCtrlGrid(&janela, QStringLiteral("dcgTeste"));
        grade->TitleField = QStringLiteral("nome");
        lay->addWidget(grade);
        auto* painel = new QGridLayout(grade->Panel());
        obs = new DBEdit(grade->Panel(), QStringLiteral("edtObs"));
        valor = new DBText(grade->Panel(), QStringLiteral("dbtValor"));
        painel->addWidget(obs, 0, 0);
        painel->addWidget(valor, 1, 0);
        for (DataAware* c : std::initializer_list<DataAware*>{obs, valor})
            c->SetDataSource(ds);
        obs->SetDataField(QStringLiteral("obs"));
        valor->SetDataField(QStringLiteral("valor"));
        grade->SetPanelSize(QSize(160, 90));
        // Set before the grid gets its data source, so that painting set off by the binding is
        // logged too. The text is read from the live control at that moment: "1:10,25" says that
        // panel 1 was painted while valor showed row 1.
        grade->OnPaintPanel = [this](DBCtrlGrid&, int i) { pintados << QStringLiteral("%1:%2").arg(i).arg(valor->text()); };
        grade->SetDataSource(ds);
        janela.resize(700, 160);
    }
    QWidget janela;
    DBCtrlGrid* grade;
    DBEdit* obs;
    DBText* valor;
    QStringList pintados;
};

}  // namespace

TEST_F(UiDbTest, ControlGridPaintsOnePanelPerRowWithTheLiveControlsOnTheCurrentOne)
{
    Grade g(ds.get());
    DBCtrlGrid& grade = *g.grade;
    ASSERT_EQ(grade.PanelCount(), 3);
    EXPECT_EQ(grade.PanelIndex(), 0);
    EXPECT_EQ(grade.PanelTitle(1), QStringLiteral("Bruno"));
    EXPECT_EQ(grade.Panel()->title(), QStringLiteral("Ana"));
    // Each panel is painted with its own row showing; the current one last, as it stays.
    EXPECT_EQ(g.pintados, QStringList({"1:10,25", "2:-4,75", "0:1234,5"}));
    EXPECT_EQ(g.valor->text(), QStringLiteral("1234,5"));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(grade.PanelImage(i).isNull()) << i;
    // Rows 1 and 2 hold different values (10,25 and -4,75), so equal pictures would mean that one
    // row was painted on both panels.
    EXPECT_NE(grade.PanelImage(1).toImage(), grade.PanelImage(2).toImage());

    // Another panel becomes current: the row typed into is posted first.
    showActive(g.janela);
    // The text is typed into the live edit and nothing here calls Post, so it reaches the database
    // only if SetPanelIndex posts row 0 before it moves.
    g.obs->setFocus();
    g.obs->selectAll();
    QTest::keyClicks(g.obs, QStringLiteral("mudou"));
    grade.SetPanelIndex(2);
    EXPECT_EQ(q->RecNo(), 2);
    // RecNo counts from 0 while stored() is asked for the row by a number one higher, so RecNo 0
    // is looked up as 1.
    EXPECT_EQ(stored(QStringLiteral("obs"), 1), QStringLiteral("mudou"));
    EXPECT_EQ(grade.Panel()->title(), QStringLiteral("Carla"));
    // The same edit now serves Carla's row, whose obs is blank; "mudou" still showing here would
    // belong to the wrong row.
    EXPECT_EQ(g.obs->text(), QString());

    // A click on a painted panel moves there.
    QWidget* outro = g.janela.findChild<QWidget*>(QStringLiteral("dcgTeste_painel1"));
    ASSERT_NE(outro, nullptr);
    QTest::mouseClick(outro, Qt::LeftButton);
    // Lets anything the click queued run before the row is checked.
    QApplication::processEvents();
    EXPECT_EQ(q->RecNo(), 1);
    EXPECT_EQ(q->RecordCount(), 3);

    // Closing the query must leave no panel behind, and the panel with the live controls has to
    // hide as well, since there is no row for it to show.
    q->Close();
    EXPECT_EQ(grade.PanelCount(), 0);
    EXPECT_FALSE(grade.Panel()->isVisibleTo(&g.janela));
}

// The box is fixed at 80 pixels and its drop-down handler asks for 500 while the list is opening,
// so the width has to be applied after OnDropDown has run, in that same opening.
TEST_F(UiDbTest, ValueComboListOpensWiderThanTheBox)
{
    QWidget janela;
    auto* combo = new DBComboBoxLista(&janela, QStringLiteral("cmbLista"));
    combo->setFixedWidth(80);
    combo->SetItems({QStringLiteral("(000) - ICMS A RECOLHER NO PRAZO REGULAMENTAR"), QStringLiteral("(090) - OUTRAS")},
                    {QStringLiteral("1"), QStringLiteral("2")});
    int aberturas = 0;
    combo->OnDropDown = [&] {
        ++aberturas;
        combo->SetDropDownWidth(500);
    };
    showActive(janela);
    combo->showPopup();
    // One popup runs the handler exactly once, even though the handler changes the width of the
    // list being opened.
    EXPECT_EQ(aberturas, 1);
    EXPECT_GE(combo->view()->width(), 500);
    combo->hidePopup();
}
