// Each data-aware control against a live query: what the user gives it reaches the field and
// the database.
#include "UiTestDb.h"

#include "ui/DBControls.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"
#include "ui/Handler.h"

#include <QRadioButton>
#include <QVBoxLayout>

using namespace ui;

// The header only declares this member, so exactly one source file of the test program has to
// define it.
testsupport::TestDatabase* UiDbTest::tdb = nullptr;

namespace {

// One control of each kind, all bound to the same data source. The creation order, which the
// layout repeats, is also the order in which Enter is expected to walk them. The form is the
// parent of the controls and deletes them, so the plain pointers below last as long as it does.
class ControlsForm : public Form {
public:
    explicit ControlsForm(sql::DataSource* ds)
    {
        SetKeyPreview(true);
        auto* lay = new QVBoxLayout(this);
        nome = new DBEdit(this, QStringLiteral("DBEdit2"));
        nome->SetDataSource(ds);
        nome->SetDataField(QStringLiteral("nome"));
        data = new DBDateEdit(this, QStringLiteral("dtpDataInicial"));
        data->SetDataSource(ds);
        data->SetDataField(QStringLiteral("data"));
        ativo = new DBCheckBox(this, QStringLiteral("chkRegistro1400"), QStringLiteral("Gera Registro 1400"));
        ativo->SetDataSource(ds);
        ativo->SetDataField(QStringLiteral("ativo"));
        // Captions and stored values pair up by position, so the second item stores 2 and the
        // third stores 1: an item's index is not its value.
        bloco = new DBRadioGroup(this, QStringLiteral("rdgBlocoKCompleto"), QString(),
                                 {QStringLiteral("Completo"), QStringLiteral("Simplificado"), QStringLiteral("Apenas registro de Saldos")},
                                 {QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("1")});
        bloco->SetDataSource(ds);
        bloco->SetDataField(QStringLiteral("bloco"));
        obs = new DBMemo(this, QStringLiteral("obs"));
        obs->SetDataSource(ds);
        obs->SetDataField(QStringLiteral("obs"));
        valor = new DBEdit(this, QStringLiteral("valor"));
        valor->SetDataSource(ds);
        valor->SetDataField(QStringLiteral("valor"));
        for (QWidget* w : std::initializer_list<QWidget*>{nome, data, ativo, bloco, obs, valor})
            lay->addWidget(w);
    }
    void FormKeyPress(QKeyEvent* e, bool& handled) override
    {
        // A key that is already handled is left alone, so the focus does not move as well.
        if (!handled)
            handled = EnterMovesToNextControl(e);
    }
    DBEdit* nome;
    DBDateEdit* data;
    DBCheckBox* ativo;
    DBRadioGroup* bloco;
    DBMemo* obs;
    DBEdit* valor;
};

// On the indicator, where a click always hits.
void clickRadio(QRadioButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }

}  // namespace

TEST_F(UiDbTest, TypedTextReachesTheFieldAndPosts)
{
    ControlsForm f(ds.get());
    showActive(f);
    EXPECT_EQ(f.nome->text(), QStringLiteral("Ana"));
    f.nome->setFocus();
    f.nome->selectAll();
    QTest::keyClicks(f.nome, QStringLiteral("Maria Jos"));
    QTest::sendKeyEvent(QTest::Click, f.nome, Qt::Key_Eacute, QStringLiteral("é"), Qt::NoModifier);
    EXPECT_EQ(q->State(), sql::DataSetState::Edit);  // typing began the edit
    // The typed text is checked in the field only after the edit has given up the focus; the test
    // that follows covers posting without that step.
    f.ClearActiveControl();
    EXPECT_EQ(q->FieldByName(QStringLiteral("nome")).AsString(), QStringLiteral("Maria José"));
    q->Post();
    EXPECT_EQ(stored(QStringLiteral("nome"), 1), QStringLiteral("Maria José"));
}

TEST_F(UiDbTest, PostWritesTextStillBeingTyped)
{
    ControlsForm f(ds.get());
    showActive(f);
    f.valor->setFocus();
    // The column has two decimals, yet 1234.50 appears for editing without the trailing zero.
    EXPECT_EQ(f.valor->text(), QStringLiteral("1234,5"));  // edit text: no thousands dots
    f.valor->selectAll();
    // The dot groups thousands and the comma marks decimals, so this text means 1000.75.
    QTest::keyClicks(f.valor, QStringLiteral("1.000,75"));
    q->Post();  // the focus is still in the edit
    EXPECT_EQ(stored(QStringLiteral("valor"), 1), QStringLiteral("1000.75"));
}

TEST_F(UiDbTest, CheckBoxStoresOneAndZero)
{
    ControlsForm f(ds.get());
    showActive(f);
    int clicks = 0;
    f.ativo->OnClick = [&] { ++clicks; };
    EXPECT_TRUE(f.ativo->isChecked());
    QTest::mouseClick(f.ativo, Qt::LeftButton);
    EXPECT_EQ(q->FieldByName(QStringLiteral("ativo")).AsString(), QStringLiteral("0"));
    q->Post();
    EXPECT_EQ(stored(QStringLiteral("ativo"), 1), QStringLiteral("0"));
    // Row 2 holds '0', so the box has to change its state without adding to the count.
    q->Next();
    EXPECT_FALSE(f.ativo->isChecked());  // showing another row runs no click handler
    QTest::mouseClick(f.ativo, Qt::LeftButton);
    q->Post();
    EXPECT_EQ(stored(QStringLiteral("ativo"), 2), QStringLiteral("1"));
    EXPECT_EQ(clicks, 2);
    // From code: the handler runs only when the state changes.
    f.ativo->SetChecked(true);
    // Row 2 was just set to '1', so the first call changes nothing and this one does, taking the
    // count from 2 to 3.
    f.ativo->SetChecked(false);
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(q->FieldByName(QStringLiteral("ativo")).AsString(), QStringLiteral("0"));
}

TEST_F(UiDbTest, RadioGroupStoresItsValuesInItsOrder)
{
    ControlsForm f(ds.get());
    showActive(f);
    EXPECT_EQ(f.bloco->ItemIndex(), 0);  // bloco 0
    q->Next();
    EXPECT_EQ(f.bloco->ItemIndex(), 1);  // bloco 2 is the second item
    q->Next();
    EXPECT_EQ(f.bloco->ItemIndex(), 2);  // bloco 1 is the third
    // Back on row 1, which holds 0, both clicks below change the value.
    q->First();
    clickRadio(f.bloco->Button(1));
    EXPECT_EQ(q->FieldByName(QStringLiteral("bloco")).AsInteger(), 2);
    clickRadio(f.bloco->Button(2));
    EXPECT_EQ(q->FieldByName(QStringLiteral("bloco")).AsInteger(), 1);
    // Two choices were made before posting, and only the last one, value 1, may reach the table.
    q->Post();
    EXPECT_EQ(stored(QStringLiteral("bloco"), 1), QStringLiteral("1"));
}

TEST_F(UiDbTest, EmptyDateEditStoresNullAndATypedDateIsStored)
{
    ControlsForm f(ds.get());
    showActive(f);
    EXPECT_EQ(f.data->text(), QStringLiteral("15/03/2024"));
    f.data->setFocus();
    f.data->clear();
    // The empty text turns into null when the edit loses the focus, before anything is posted.
    f.ClearActiveControl();
    EXPECT_TRUE(q->FieldByName(QStringLiteral("data")).IsNull());
    q->Post();
    EXPECT_EQ(stored(QStringLiteral("data"), 1), QStringLiteral("<null>"));
    q->Next();
    f.data->setFocus();
    // Row 2 has no date, so typing starts in an empty edit and nothing needs selecting first. The
    // day comes first: 01/02/2024 is 1 February.
    QTest::keyClicks(f.data, QStringLiteral("01/02/2024"));
    f.ClearActiveControl();
    q->Post();
    EXPECT_EQ(stored(QStringLiteral("data"), 2), QStringLiteral("2024-02-01"));
    // A text that is no date is refused and the field keeps its value.
    f.data->setFocus();
    f.data->selectAll();
    QTest::keyClicks(f.data, QStringLiteral("31/02/2024"));
    // February has no 31st. The error has to come out of this call, since leaving the edit is what
    // converts its text.
    EXPECT_THROW(f.ClearActiveControl(), Error);
    EXPECT_EQ(q->FieldByName(QStringLiteral("data")).AsDate(), QDate(2024, 2, 1));
    // Ends the edit that the refused text began, without posting.
    q->Cancel();
}

TEST_F(UiDbTest, MemoKeepsItsLinesAndPosts)
{
    ControlsForm f(ds.get());
    showActive(f);
    f.obs->setFocus();
    f.obs->selectAll();
    QTest::keyClicks(f.obs, QStringLiteral("um"));
    QTest::keyClick(f.obs, Qt::Key_Return);  // Enter in a memo is a new line
    QTest::keyClicks(f.obs, QStringLiteral("dois"));
    // The form's key handler moves on at Enter, so this shows that the memo kept the key for
    // itself.
    EXPECT_EQ(QApplication::focusWidget(), f.obs);
    q->Post();
    // The line break is stored as carriage return plus line feed.
    EXPECT_EQ(stored(QStringLiteral("obs"), 1), QStringLiteral("um\r\ndois"));
}

TEST_F(UiDbTest, LookupComboShowsTheListFieldAndStoresTheKey)
{
    sql::Query emp(*db);
    emp.SetSQL(QStringLiteral("select codigo, razao from ui_emp order by codigo"));
    emp.Open();
    sql::DataSource dsEmp(&emp);
    int moved = 0;
    // Set after Open, so the count covers only later moves of the list.
    emp.AfterScroll = [&](sql::Query&) { ++moved; };

    // Declared after the list query and its data source, the form is destroyed before them, and
    // its combo boxes never outlive their list.
    Form f;
    auto* cmb = new DBLookupComboBox(&f, QStringLiteral("rcbCodigoObrigacaoIcms"));
    cmb->KeyField = QStringLiteral("codigo");
    cmb->ListField = QStringLiteral("razao");
    cmb->SetListSource(&dsEmp);
    cmb->SetDataSource(ds.get());
    cmb->SetDataField(QStringLiteral("empresa"));
    EXPECT_EQ(cmb->count(), 3);
    EXPECT_EQ(cmb->currentText(), QStringLiteral("BETA S/A"));  // row 1 has empresa 2
    q->Next();
    EXPECT_EQ(cmb->currentText(), QStringLiteral("ALFA LTDA"));
    choose(cmb, 2);  // the user picks "GAMA ME"
    EXPECT_EQ(q->FieldByName(QStringLiteral("empresa")).AsInteger(), 3);
    EXPECT_EQ(emp.FieldByName(QStringLiteral("codigo")).AsInteger(), 3);  // the list moved to it
    // Showing rows 1 and 2 of the main query looked up their names without moving the list; only
    // the user's choice moved it.
    EXPECT_EQ(moved, 1);
    q->Post();
    EXPECT_EQ(stored(QStringLiteral("empresa"), 2), QStringLiteral("3"));

    // Unbound, it is a chooser over its list.
    auto* chooser = new DBLookupComboBox(&f, QStringLiteral("cmbEmpresa"));
    chooser->KeyField = QStringLiteral("codigo");
    chooser->ListField = QStringLiteral("razao");
    chooser->SetListSource(&dsEmp);
    chooser->SetKeyValue(1);
    EXPECT_EQ(chooser->currentText(), QStringLiteral("ALFA LTDA"));
    // Index 1 is the second entry, "BETA S/A", whose key is 2. With no data field bound, the
    // choice shows in the list position and in KeyValue.
    choose(chooser, 1);
    EXPECT_EQ(emp.FieldByName(QStringLiteral("codigo")).AsInteger(), 2);
    EXPECT_EQ(chooser->KeyValue().toLongLong(), 2);
}

TEST_F(UiDbTest, ComboWithItemsAndValuesStoresTheValue)
{
    Form f;
    auto* cmb = new DBComboBox(&f, QStringLiteral("RxDBComboBox1"));
    cmb->SetDataSource(ds.get());
    cmb->SetDataField(QStringLiteral("bloco"));
    cmb->SetItems({QStringLiteral("Período"), QStringLiteral("Dia"), QStringLiteral("Ordem de Produção")},
                  {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    EXPECT_EQ(cmb->currentText(), QStringLiteral("Período"));
    // Entries count from zero, so this picks "Ordem de Produção". The field receives the paired
    // value 2, not the caption.
    choose(cmb, 2);
    EXPECT_EQ(q->FieldByName(QStringLiteral("bloco")).AsInteger(), 2);
}

TEST_F(UiDbTest, ReadOnlySwitchingRefusesInputAndPaintsGrey)
{
    ControlsForm f(ds.get());
    showActive(f);
    f.nome->SetLocked(true);
    EXPECT_EQ(f.nome->palette().color(QPalette::Base), clScrollBar);
    f.nome->setFocus();
    QTest::keyClicks(f.nome, QStringLiteral("x"));
    EXPECT_EQ(f.nome->text(), QStringLiteral("Ana"));
    // Refused typing must not begin an edit either, or a later Post would write a row nobody
    // changed.
    EXPECT_EQ(q->State(), sql::DataSetState::Browse);
    f.nome->SetLocked(false);
    EXPECT_EQ(f.nome->palette().color(QPalette::Base), clWindow);
    // Puts the cursor behind the existing text, so the typed letter is appended and gives "Anax".
    f.nome->end(false);
    QTest::keyClicks(f.nome, QStringLiteral("x"));
    f.ClearActiveControl();
    EXPECT_EQ(q->FieldByName(QStringLiteral("nome")).AsString(), QStringLiteral("Anax"));
    q->Cancel();
    EXPECT_EQ(f.nome->text(), QStringLiteral("Ana"));  // cancel shows the old value again

    // A read-only check box and radio group keep their state.
    f.ativo->SetReadOnly(true);
    QTest::mouseClick(f.ativo, Qt::LeftButton);
    EXPECT_TRUE(f.ativo->isChecked());
    f.bloco->SetReadOnly(true);
    clickRadio(f.bloco->Button(2));
    EXPECT_EQ(f.bloco->ItemIndex(), 0);
    // The Cancel above returned the query to browsing, so this proves that neither refused click
    // began an edit.
    EXPECT_EQ(q->State(), sql::DataSetState::Browse);

    // A read-only field refuses typing too.
    q->FieldByName(QStringLiteral("nome")).SetReadOnly(true);
    // The edit itself was unlocked earlier, so the refusal now comes from the field alone.
    f.nome->setFocus();
    QTest::keyClicks(f.nome, QStringLiteral("y"));
    EXPECT_EQ(f.nome->text(), QStringLiteral("Ana"));
}

TEST_F(UiDbTest, DisablingAPanelDisablesItsChildren)
{
    ControlsForm f(ds.get());
    f.setEnabled(false);
    EXPECT_FALSE(f.nome->isEnabled());
    // The radio button sits inside the group, so the state has to pass down through more than one
    // level. The form need not be shown for this.
    EXPECT_FALSE(f.bloco->Button(0)->isEnabled());
    f.setEnabled(true);
    EXPECT_TRUE(f.bloco->Button(0)->isEnabled());
}

TEST_F(UiDbTest, EnterWalksTheDataControlsInOrder)
{
    ControlsForm f(ds.get());
    showActive(f);
    f.nome->setFocus();
    QTest::keyClick(f.nome, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.data);
    QTest::keyClick(f.data, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.ativo);
    QTest::keyClick(f.ativo, Qt::Key_Return);
    // Focus goes to a widget inside the group, and the check leaves open which one.
    EXPECT_TRUE(f.bloco->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(UiDbTest, ButtonEditButtonIsClickedByF3)
{
    Form f;
    auto* e = new DBButtonEdit(&f, QStringLiteral("edtEscritorioContabilidade"));
    e->SetDataSource(ds.get());
    e->SetDataField(QStringLiteral("empresa"));
    int clicks = 0;
    e->OnButtonClick = [&] { ++clicks; };
    showActive(f);
    e->setFocus();
    QTest::keyClick(e, Qt::Key_F3);
    QTest::mouseClick(e->Button(), Qt::LeftButton);
    // One call comes from F3 and one from the mouse, so both ways run the same handler once.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(e->text(), QStringLiteral("2"));
    // A look-up must not write into a control that cannot act.
    e->Button()->setEnabled(false);
    QTest::keyClick(e, Qt::Key_F3);
    // Enabled again, so the next refusal can only come from the read-only state. The count must
    // stay at 2 through both attempts.
    e->Button()->setEnabled(true);
    e->SetReadOnly(true);
    QTest::keyClick(e, Qt::Key_F3);
    EXPECT_EQ(clicks, 2);
}
