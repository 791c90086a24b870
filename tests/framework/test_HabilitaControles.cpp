// HabilitaControles over the controls of the widget kit.

#include "U_Funcoes.h"
#include "ui/Controls.h"
#include "ui/DBControls.h"
#include "ui/DBGrid.h"

#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The controls cover three outcomes of switching off: edit boxes become read-only, a second group
// is disabled, and the rest stay untouched. Some sit inside a panel or a tab page, so the walk has
// to go below the direct children.
TEST(HabilitaControles, CadaTipoDeControle) {
    // The window owns every control created below through Qt's parent chain and deletes them when
    // it leaves scope.
    QWidget janela;
    auto* edit = new ui::Edit(&janela, "Edit1");
    auto* dbEdit = new ui::DBEdit(&janela, "DBEdit1");
    auto* memo = new ui::Memo(&janela, "Memo1");
    auto* data = new ui::DateEdit(&janela, "cxDateEdit1");
    auto* dbData = new ui::DBDateEdit(&janela, "cxDBDateEdit1");
    auto* speed = new ui::SpeedButton(&janela, "B_Novo", "&Novo");
    auto* botao = new QPushButton("OK", &janela);
    auto* check = new ui::CheckBox(&janela, "CheckBox1", "Marcar");
    auto* dbCheck = new ui::DBCheckBox(&janela, "DBCheckBox1", "Marcar");
    auto* radio = new ui::RadioGroup(&janela, "RadioGroup1", "Opção", {"A", "B"});
    auto* lookup = new ui::DBLookupComboBox(&janela, "DBLookupComboBox1");
    auto* grid = new ui::DBGrid(&janela, "cxGrid1");
    auto* combo = new ui::ComboBox(&janela, "ComboBox1");
    auto* label = new ui::Label(&janela, "Label1", "Texto");
    auto* painel = new ui::Panel(&janela, "Panel1");
    auto* editNoPainel = new ui::Edit(painel, "Edit2");
    auto* botaoNoPainel = new QPushButton("B", painel);
    auto* paginas = new ui::PageControl(&janela, "PageControl1");
    QWidget* pagina = paginas->AddPage("TabSheet1", "Página");
    auto* editNaPagina = new ui::DBEdit(pagina, "DBEdit2");
    auto* botaoDaPagina = new ui::SpeedButton(pagina, "B_Pagina", "Ir");

    HabilitaControles(&janela, false);
    // Edit boxes stay enabled and become read-only.
    for (QLineEdit* e : {static_cast<QLineEdit*>(edit), static_cast<QLineEdit*>(dbEdit),
                         static_cast<QLineEdit*>(editNoPainel), static_cast<QLineEdit*>(editNaPagina)}) {
        EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
        // In Qt a child of a disabled widget reports itself disabled, so for the nested edits this
        // also shows that the panel and the page stayed enabled.
        EXPECT_TRUE(e->isEnabled()) << e->objectName().toStdString();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{memo, data, dbData, speed, botao, check, dbCheck, radio, lookup,
                                                      grid, botaoNoPainel, botaoDaPagina})
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    // Containers are only walked through; other controls stay as they were.
    for (QWidget* w : std::initializer_list<QWidget*>{combo, label, painel, paginas, pagina})
        EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();

    // Switching on undoes both effects, read-only and disabled. The plain combo box is in this
    // list too, although it was never switched off.
    HabilitaControles(&janela, true);
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_FALSE(editNaPagina->isReadOnly());
    for (QWidget* w : std::initializer_list<QWidget*>{memo, data, dbData, speed, botao, check, dbCheck, radio, lookup,
                                                      grid, botaoNoPainel, botaoDaPagina, combo})
        EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();

    // A null window is accepted; the test only needs the call to return.
    HabilitaControles(nullptr, false);  // nothing to walk
}

}  // namespace

int main(int argc, char** argv) {
    // Qt requires the application object before any widget is built, so it is created ahead of the
    // test run and outlives it.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The result becomes the exit code, nonzero when a test fails.
    return RUN_ALL_TESTS();
}
