// The single, consult, filter and print window bases: tool bars, texts, keys and handlers.
#include "UiTestDb.h"

#include "C_Consult_Form5.h"
#include "C_Filter5.h"
#include "C_Form5.h"
#include "C_Print_Form5.h"
#include "U_Preview.h"

#include "report/Report.h"

#include "ui/DBControls.h"
#include "ui/Dialogs.h"
#include "ui/Handler.h"
#include "ui/Translation.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace ui;

namespace {

// Focus changes and key shortcuts work only in an active window, so tests call this before they
// send keys or look at focusWidget. The wait is needed because activation arrives through the
// event loop.
void showActive(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// The macro has to expand to a string literal, since it is joined to the file name pattern at
// compile time. The folder is made first because saving an image does not create it.
void savePicture(QWidget& w, const QString& name)
{
    QDir().mkpath(QStringLiteral(APURACAO_PICTURE_DIR));
    const QString path = QStringLiteral(APURACAO_PICTURE_DIR "/%1.png").arg(name);
    ASSERT_TRUE(w.grab().save(path, "PNG")) << path.toStdString();
}

// One expected tool bar button. The name is the object name used to find it, and caption and hint
// are UTF-8 text compared byte for byte, with the & of the shortcut letter included.
struct ButtonCase {
    const char* name;
    const char* caption;
    const char* hint;
    bool visible;
};

// Checks only the buttons listed, so a button left out of the list goes unnoticed. A button that
// is not found ends the helper at once, and the cases after it are not checked.
void expectButtons(QWidget& w, std::initializer_list<ButtonCase> cases)
{
    for (const auto& c : cases) {
        auto* b = w.findChild<SpeedButton*>(QString::fromUtf8(c.name));
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->Caption().toStdString(), c.caption) << c.name;
        EXPECT_EQ(b->Hint().toStdString(), c.hint) << c.name;
        // isVisibleTo tells whether the button would show if the window were shown. Plain
        // isVisible would be false for every button here, as callers run this before the window is
        // on screen.
        EXPECT_EQ(b->isVisibleTo(&w), c.visible) << c.name;
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon) << c.name;
        EXPECT_TRUE(b->autoRaise()) << c.name;
    }
}

// A single window with fields, as its descendants have.
class Single : public TF_Single_Form5 {
public:
    // The fields are created and laid out in the order Enter should visit them: first, memo, last.
    // The memo is in the middle to show that Enter can reach it but does not leave it.
    Single()
    {
        auto* lay = new QVBoxLayout(ClientArea);
        first = new Edit(ClientArea, QStringLiteral("first"));
        memo = new Memo(ClientArea, QStringLiteral("memo"));
        last = new Edit(ClientArea, QStringLiteral("last"));
        lay->addWidget(first);
        lay->addWidget(memo);
        lay->addWidget(last);
    }
    // Counts before calling the base, which closes the window, so a test can tell a close that
    // came through this handler from one that went around it.
    void B_SairClick() override
    {
        ++sair;
        TF_Single_Form5::B_SairClick();
    }
    Edit *first, *last;
    Memo* memo;
    int sair = 0;
};

}  // namespace

TEST(SingleForm, ToolBarTextsAndKeys)
{
    Single f;
    EXPECT_EQ(f.Caption(), QStringLiteral("<Inserir um Título>"));
    EXPECT_TRUE(f.KeyPreview());
    expectButtons(f, {{"B_Sair", "&Sair", "Fechar a tela", true}});
    EXPECT_EQ(f.Sair1->text(), QStringLiteral("&Sair"));
    EXPECT_EQ(f.Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_TRUE(f.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(f.Panel_ToolBar->palette().color(QPalette::Window), clWhite);
    showActive(f);

    // Enter walks the fields, from the last back to the first; in the memo it is a new line.
    f.first->setFocus();
    QTest::keyClick(f.first, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.memo);
    QTest::keyClick(f.memo, Qt::Key_Return);
    EXPECT_EQ(f.memo->Text(), QStringLiteral("\n"));
    f.last->setFocus();
    QTest::keyClick(f.last, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.first);
    savePicture(f, QStringLiteral("TF_Single_Form5"));

    // Esc clicks B_Sair, so the descendant's handler runs and closes the window.
    QTest::keyClick(f.first, Qt::Key_Escape);
    EXPECT_EQ(f.sair, 1);
    EXPECT_FALSE(f.isVisible());
}

TEST(ConsultForm, ToolBarTextsAndLocateRunsThePendingExit)
{
    TF_Consult_Form5 f;
    EXPECT_EQ(f.Caption(), QStringLiteral("F_Consult_Form5"));
    EXPECT_TRUE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
    expectButtons(f, {{"B_Sair", "&Sair", "Fechar a janela", true},
                      {"B_Localiza", "&Localizar", "Localiza um registro", true},
                      {"b_detalhe", "&Detalhes", "Exibir detalhes do item selecionado", true},
                      {"b_imprime", "&Imprime", "Imprimir os dados da consulta", true},
                      {"b_grafico", "&Gráfico", "Exibir o gráfico da consulta", false}});
    EXPECT_NE(f.findChild<QFrame*>(QStringLiteral("ToolButton1")), nullptr);
    auto* edit = new Edit(f.ClientArea, QStringLiteral("Word"));
    (new QVBoxLayout(f.ClientArea))->addWidget(edit);
    int exits = 0;
    edit->OnExit = [&] { ++exits; };
    showActive(f);
    edit->setFocus();
    // The edit still has the focus when the button is pressed, so its exit handler is pending. It
    // must run exactly once: zero would mean the search works on text not yet taken over, two that
    // the exit was handled twice.
    QTest::mouseClick(f.B_Localiza, Qt::LeftButton);
    EXPECT_EQ(exits, 1);
    savePicture(f, QStringLiteral("TF_Consult_Form5"));
}

TEST(FilterDialog, OkWritesTheTypedTextBeforeClosingAndEnterWalks)
{
    testsupport::TestDatabase tdb;
    tdb.exec("create table crit (id integer primary key, valor1 varchar(40)); insert into crit values (1, null);");
    PGconn* conn = tdb.connect();
    {
        // The inner block makes the form, data source, query and database go away before PQfinish
        // closes the connection they work on.
        sql::Database db(QStringLiteral("Data_Base"));
        db.Bind(conn);
        sql::Query q(db);
        q.SetSQL(QStringLiteral("select id, valor1 from crit"));
        q.Open();
        sql::DataSource ds(&q);

        TFilter5 f;
        EXPECT_EQ(f.Caption(), QStringLiteral("Filter5"));
        EXPECT_TRUE(f.KeyPreview());
        EXPECT_EQ(f.SpeedButton2->Caption(), QStringLiteral("&OK"));
        EXPECT_EQ(f.SpeedButton1->Caption(), QStringLiteral("&Cancela"));
        auto* lay = new QVBoxLayout(f.ClientArea);
        auto* valor = new DBEdit(f.ClientArea, QStringLiteral("DBEdit1"));
        valor->SetDataSource(&ds);
        valor->SetDataField(QStringLiteral("valor1"));
        auto* other = new Edit(f.ClientArea, QStringLiteral("outro"));
        lay->addWidget(valor);
        lay->addWidget(other);

        DialogScript script;
        // The steps are handed over before ShowModal is called, because ShowModal returns only
        // once the window has been closed, here by the click on OK inside these steps.
        script.OnModal([&](Form& w) {
            QApplication::setActiveWindow(&w);
            valor->setFocus();
            QTest::keyClicks(valor, QStringLiteral("ABC"));
            QTest::keyClick(valor, Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), other);
            valor->setFocus();
            // ABC was typed and left with Enter; D is added after coming back and the field is not
            // left again. Finding ABCD in the query afterwards therefore depends on OK writing the
            // text still pending in the edit.
            QTest::keyClicks(valor, QStringLiteral("D"));
            savePicture(w, QStringLiteral("TFilter5"));
            QTest::mouseClick(f.SpeedButton2, Qt::LeftButton);  // the edit still has the focus
        });
        EXPECT_EQ(f.ShowModal(), mrOk);
        EXPECT_EQ(q.FieldByName(QStringLiteral("valor1")).AsString(), QStringLiteral("ABCD"));

        // The same form is shown a second time, so the mrOk of the first run must not carry over
        // into this result.
        script.OnModal([&](Form&) { f.SpeedButton1->click(); });
        EXPECT_EQ(f.ShowModal(), mrCancel);
        EXPECT_FALSE(script.Unanswered());
    }
    PQfinish(conn);
}

namespace {

// A file generator on the print base, as the exporters are.
class Generator : public TF_Print_Form5 {
public:
    Generator()
    {
        B_Imprime->SetCaption(QStringLiteral("&Gerar Arquivo"));
        siLang_F_Print_Form5->Remove(B_Imprime, "text");
        auto* lay = new QVBoxLayout(ClientArea);
        lay->addWidget(new QLabel(QStringLiteral("Data Base"), ClientArea));
        date = new DateEdit(ClientArea, QStringLiteral("cxdDataBase"));
        lay->addWidget(date);
    }
    // The nested clicks would enter this handler again without end if the base did not drop them
    // while a click is being handled. The error is thrown after them, so a failing run goes
    // through the dropped clicks as well.
    void B_ImprimeClick() override
    {
        TF_Print_Form5::B_ImprimeClick();
        ++runs;
        // Read inside the handler, so it shows what the date edit held when the work began, not
        // what it held after the click was over.
        seenDate = date->Date();
        // A click on either button while the work goes on (the user clicking again while a
        // message box lets window messages run).
        B_Imprime->click();
        B_Visualiza->click();
        if (fail)
            throw Error(QStringLiteral("Falha na geração"));
    }
    void B_VisualizaClick() override
    {
        TF_Print_Form5::B_VisualizaClick();
        ++views;
    }
    // Created by the constructor as a child of ClientArea, which deletes it.
    DateEdit* date;
    int runs = 0, views = 0;
    bool fail = false;
    QDate seenDate;
};

}  // namespace

TEST(PrintForm, ToolBarTextsAndTranslations)
{
    TF_Print_Form5 f;
    EXPECT_EQ(f.Caption(), QStringLiteral("Relatorio"));
    EXPECT_EQ(f.size(), QSize(481, 199));
    EXPECT_TRUE(f.KeyPreview());
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMinimizeButtonHint);
    expectButtons(f, {{"B_Visualiza", "&Visualiza", "Exibir o relatório em vídeo", true},
                      {"B_Imprime", "&Imprime", "Imprimir o relatório", true},
                      {"B_Exportar", "E&xportar", "Exportar", false},
                      {"B_Envia", "&Envia", "Enviar E-mail", false},
                      {"B_Sair", "&Sair", "Fechar a janela", true}});
    EXPECT_NE(f.findChild<QFrame*>(QStringLiteral("ToolButton1")), nullptr);

    // The form already exists when the language changes, so its texts must be replaced in place.
    // B_Exportar is missing from the Spanish and English lists, which leaves its texts in those
    // languages unchecked.
    SetActiveLanguage(Spanish);
    EXPECT_EQ(f.Caption(), QStringLiteral("Reporte"));
    expectButtons(f, {{"B_Visualiza", "&Ver", "Vea el informe en video", true},
                      {"B_Imprime", "&Imprime", "Imprimir el informe", true},
                      {"B_Envia", "&Envia", "Enviar correo", false},
                      {"B_Sair", "&Salir", "Cierre la ventana", true}});
    SetActiveLanguage(English);
    EXPECT_EQ(f.Caption(), QStringLiteral("Report"));
    expectButtons(f, {{"B_Visualiza", "&View", "View the report on video", true},
                      {"B_Imprime", "&Print", "Print the report", true},
                      {"B_Envia", "&Send", "Send E-mail", false},
                      {"B_Sair", "E&xit", "Close the window", true}});
    // The language is set for the whole program, not for this form. Putting Portuguese back
    // matters to the other tests, which compare Portuguese texts.
    SetActiveLanguage(Portuguese);
    EXPECT_EQ(f.B_Sair->Caption(), QStringLiteral("&Sair"));
    showActive(f);
    savePicture(f, QStringLiteral("TF_Print_Form5"));
    QTest::mouseClick(f.B_Sair, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
}

TEST(PrintForm, DoubleClickGuardRunsTheHandlerOnce)
{
    Generator g;
    showActive(g);
    QTest::mouseClick(g.B_Imprime, Qt::LeftButton);
    EXPECT_EQ(g.runs, 1);   // the second click was dropped
    EXPECT_EQ(g.views, 0);  // and so was the click on the other button
    // The mark that a click is running must be cleared when the handler returns; otherwise the
    // click on B_Visualiza below would be dropped and views would stay 0.
    EXPECT_FALSE(g.BotaoClicadoAgora());
    QTest::mouseClick(g.B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(g.views, 1);
    savePicture(g, QStringLiteral("TF_Print_Form5_Gerar"));
}

TEST(PrintForm, AFailedRunLeavesTheButtonsWorking)
{
    Generator g;
    QStringList errors;
    // Collects the text of errors that leave a click handler. The hook refers to the local list,
    // so it has to be taken off before the test ends.
    SetErrorHook([&](const std::exception& e) { errors << ExceptionText(e); });
    g.fail = true;
    showActive(g);
    QTest::mouseClick(g.B_Imprime, Qt::LeftButton);
    EXPECT_EQ(errors, QStringList{QStringLiteral("Falha na geração")});  // the dropped clicks say nothing
    // The handler ended by an exception, so the mark must be cleared on that way out too and not
    // only on a normal return.
    EXPECT_FALSE(g.BotaoClicadoAgora());
    g.fail = false;
    QTest::mouseClick(g.B_Imprime, Qt::LeftButton);
    // runs goes up before the error is thrown, so the failed click counts as 1 and the good one
    // brings it to 2.
    EXPECT_EQ(g.runs, 2);
    SetErrorHook({});
}

TEST(PrintForm, ADateTypedButNotLeftIsWrittenBeforeTheHandler)
{
    Generator g;
    showActive(g);
    g.date->setFocus();
    QTest::keyClicks(g.date, QStringLiteral("31/01/2024"));
    // The date edit has not been left when the button is clicked. The handler sees 31/01/2024 only
    // if the click writes the typed text first.
    QTest::mouseClick(g.B_Imprime, Qt::LeftButton);
    EXPECT_EQ(g.seenDate, QDate(2024, 1, 31));
    // A date that is no date stops the click before the handler.
    QStringList errors;
    SetErrorHook([&](const std::exception& e) { errors << ExceptionText(e); });
    g.date->setFocus();
    // Selecting everything makes the new text replace 31/01/2024 instead of being added to it.
    g.date->selectAll();
    QTest::keyClicks(g.date, QStringLiteral("32/01/2024"));
    QTest::mouseClick(g.B_Imprime, Qt::LeftButton);
    // Still 1 from the first click: January has no day 32, so the click ends with one error and
    // the handler is not entered.
    EXPECT_EQ(g.runs, 1);
    EXPECT_EQ(errors.size(), 1);
    SetErrorHook({});
}

TEST(PrintForm, EnterMovesBetweenFields)
{
    Generator g;
    // Added after the constructor has run, so Enter must follow the fields present at the time of
    // the key press. From this last field it goes back to the date.
    auto* second = new Edit(g.ClientArea, QStringLiteral("second"));
    g.ClientArea->layout()->addWidget(second);
    showActive(g);
    g.date->setFocus();
    QTest::keyClick(g.date, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), second);
    QTest::keyClick(second, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), g.date);
}

// Esc closes a print or export window through B_Sair, as in the record windows; in a grid cell
// being edited it drops that edit first and leaves the window open.
TEST(PrintForm, EscClosesThroughTheExitButtonAfterAnEditedCell)
{
    class ComSaida : public Generator {
    public:
        void B_SairClick() override
        {
            ++sair;
            Generator::B_SairClick();
        }
        int sair = 0;
    } g;
    auto* grade = new QTableWidget(2, 2, g.ClientArea);
    grade->setItem(0, 0, new QTableWidgetItem(QStringLiteral("10")));
    g.ClientArea->layout()->addWidget(grade);
    showActive(g);
    EXPECT_EQ(g.Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
    grade->setFocus();
    grade->setCurrentCell(0, 0);
    // Opening the cell editor moves the focus to it, which is how the test gets hold of the
    // editor. The assertion after it stops the test if the keys would go to the table itself.
    grade->editItem(grade->item(0, 0));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, grade);
    QTest::keyClicks(editor, QStringLiteral("99"));
    // The first Esc belongs to the editor: 99 is thrown away, the cell keeps 10, and the Sair1
    // shortcut must not fire, so sair stays 0.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(g.isVisible());
    EXPECT_EQ(g.sair, 0);
    EXPECT_EQ(QApplication::focusWidget(), grade) << "the editor is gone";
    EXPECT_EQ(grade->item(0, 0)->text(), QStringLiteral("10"));
    // With no cell being edited, the same key now reaches the exit button.
    g.date->setFocus();
    QTest::keyClick(g.date, Qt::Key_Escape);
    EXPECT_EQ(g.sair, 1);
    EXPECT_FALSE(g.isVisible());
}

TEST(PrintForm, PreviewShowsTheReportModallyAndReleasesTheWindow)
{
    TF_Print_Form5 f;
    report::Report r;
    DialogScript script;
    bool shown = false;
    // The window is checked while it is open and the outcome kept in a flag, because F_Preview is
    // null again once Preview returns. Setting the modal result is what lets Preview return.
    script.OnModal([&](Form& w) {
        shown = &w == F_Preview && w.isVisible();
        w.SetModalResult(mrCancel);
    });
    f.Preview(r);
    EXPECT_TRUE(shown);
    EXPECT_EQ(script.Last().caption, QStringLiteral("Visualização"));
    EXPECT_EQ(F_Preview, nullptr);
}
