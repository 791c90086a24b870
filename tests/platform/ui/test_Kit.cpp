// The kit without a database: dialog service, handler wrapper, translation, windows and keys.
#include "ui/Controls.h"
#include "ui/DBGrid.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"
#include "ui/Handler.h"
#include "ui/Translation.h"

#include "sql/SqlErrors.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QScreen>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QToolTip>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <vector>

using namespace ui;

namespace {

// A window with key preview whose Enter walks the controls, as the bases do.
class EnterForm : public Form {
public:
    EnterForm()
    {
        SetKeyPreview(true);
        auto* lay = new QVBoxLayout(this);
        a = new Edit(this, QStringLiteral("a"));
        b = new Edit(this, QStringLiteral("b"));
        memo = new Memo(this, QStringLiteral("memo"));
        c = new Edit(this, QStringLiteral("c"));
        for (QWidget* w : std::initializer_list<QWidget*>{a, b, memo, c})
            lay->addWidget(w);
    }
    void FormKeyPress(QKeyEvent* e, bool& handled) override
    {
        Form::FormKeyPress(e, handled);
        if (!handled)
            handled = EnterMovesToNextControl(e);
    }
    Edit *a, *b, *c;
    Memo* memo;
};

void showActive(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

}  // namespace

TEST(DialogService, RecordsTextsExactlyAndAnswersFromTheScript)
{
    DialogScript script;
    script.Answer(mrNo);
    script.Answer(mrCancel);
    ShowInformation(QStringLiteral("Exportação concluída! \rDeseja visualizar?"));  // OK only: needs no answer
    EXPECT_FALSE(AskYesNo(QStringLiteral("Deseja excluir registro?")));
    EXPECT_EQ(AskYesNoCancel(QStringLiteral("Dados alterados. Deseja gravar o registro?")), mrCancel);
    ASSERT_EQ(script.Log().size(), 3u);
    EXPECT_EQ(script.Log()[0].text, QStringLiteral("Exportação concluída! \rDeseja visualizar?"));
    EXPECT_EQ(script.Log()[0].caption, QStringLiteral("Informação"));
    EXPECT_EQ(script.Log()[1].buttons, Buttons(mbYes | mbNo));
    EXPECT_EQ(script.Log()[2].type, MsgType::Confirmation);
    EXPECT_FALSE(script.Unanswered());

    // A question nobody scripted is answered as closing the box would and flagged.
    EXPECT_EQ(AskYesNoCancel(QStringLiteral("?")), mrCancel);
    EXPECT_TRUE(script.Unanswered());
}

TEST(DialogService, CaptionsFollowTheInterfaceLanguage)
{
    DialogScript script;
    const std::pair<int, const char*> cases[] = {{1, "Aviso"}, {2, "Advertencia"}, {3, "Warning"}, {9, "Aviso"}};
    for (auto [lang, caption] : cases) {
        SetActiveLanguage(lang);
        ShowWarning(QStringLiteral("x"));
        EXPECT_EQ(script.Last().caption.toStdString(), caption) << lang;
    }
    SetActiveLanguage(Portuguese);
}

TEST(DialogService, SaveDialogGivesTheNameWithTheDefaultExtension)
{
    DialogScript script;
    script.AnswerFile(QStringLiteral("/tmp/planilha"));
    script.AnswerFile(QStringLiteral("/tmp/planilha.xls"));
    script.AnswerFile(QString());
    FileDialogRequest r{QStringLiteral("Exportar"), QStringLiteral("Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS"),
                        QStringLiteral("Null"), {}, {}};
    EXPECT_EQ(ExecuteSaveDialog(r), QStringLiteral("/tmp/planilha.Null"));
    EXPECT_EQ(ExecuteSaveDialog(r), QStringLiteral("/tmp/planilha.xls"));
    EXPECT_EQ(ExecuteSaveDialog(r), QString());
    EXPECT_EQ(script.Log()[0].file.title, QStringLiteral("Exportar"));
    EXPECT_EQ(QtFilter(r.filter), QStringLiteral("Excel XLSX (*.XLSX);;Excel XLS (*.XLS)"));
}

TEST(HandlerWrapper, SilentAbortIsQuietAndOtherErrorsReachTheHook)
{
    QStringList seen;
    SetErrorHook([&](const std::exception& e) { seen << ExceptionText(e); });
    EXPECT_FALSE(ui::Run([] { Abort(); }));
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_FALSE(ui::Run([] { throw sql::DatabaseError(QStringLiteral("ORA-00001: chave duplicada"), QStringLiteral("23505")); }));
    EXPECT_FALSE(ui::Run([] { throw Error(QStringLiteral("Extensão de arquivo não suportada!")); }));
    EXPECT_TRUE(ui::Run([] {}));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("ORA-00001: chave duplicada"), QStringLiteral("Extensão de arquivo não suportada!")}));
    SetErrorHook({});

    // Without a hook the text is shown as an error message.
    DialogScript script;
    ui::Run([] { throw Error(QStringLiteral("falhou")); });
    ASSERT_EQ(script.Log().size(), 1u);
    EXPECT_EQ(script.Last().type, MsgType::Error);
    EXPECT_EQ(script.Last().text, QStringLiteral("falhou"));
}

TEST(Translation, WindowTextsFollowTheActiveLanguage)
{
    QWidget w;
    SpeedButton b(&w, QStringLiteral("B_Sair"), QStringLiteral("&Sair"));
    Translations t(&w);
    t.Caption(&b, QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit"));
    t.Hint(&b, QStringLiteral("Fechar a janela"), QString(), QStringLiteral("Close the window"));
    t.SetString(QStringLiteral("IDS_0"), QStringLiteral("Listagem "), QStringLiteral("Listado"), QStringLiteral("Report"));
    SetActiveLanguage(English);
    EXPECT_EQ(b.text(), QStringLiteral("E&xit"));
    EXPECT_EQ(b.toolTip(), QStringLiteral("Close the window"));
    EXPECT_EQ(t.String(QStringLiteral("IDS_0")), QStringLiteral("Report"));
    SetActiveLanguage(Spanish);
    EXPECT_EQ(b.text(), QStringLiteral("&Salir"));
    EXPECT_EQ(b.toolTip(), QStringLiteral("Fechar a janela"));  // no Spanish text: Portuguese stays
    SetActiveLanguage(Portuguese);
    EXPECT_EQ(b.text(), QStringLiteral("&Sair"));
    EXPECT_EQ(t.String(QStringLiteral("IDS_0")), QStringLiteral("Listagem "));
    // A descendant that recaptions the button registers it again.
    t.Caption(&b, QStringLiteral("&Fechar"), QString(), QString());
    SetActiveLanguage(English);
    EXPECT_EQ(b.text(), QStringLiteral("&Fechar"));
    SetActiveLanguage(Portuguese);
}

TEST(Keys, EnterWalksTheControlsInTabOrderWrappingAndIsANewLineInAMemo)
{
    EnterForm f;
    showActive(f);
    f.a->setFocus();
    QTest::keyClick(f.a, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.b);
    QTest::keyClick(f.b, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), f.memo);
    QTest::keyClicks(f.memo, QStringLiteral("um"));
    QTest::keyClick(f.memo, Qt::Key_Return);
    QTest::keyClicks(f.memo, QStringLiteral("dois"));
    EXPECT_EQ(f.memo->Text(), QStringLiteral("um\ndois"));
    EXPECT_EQ(QApplication::focusWidget(), f.memo);
    f.c->setFocus();
    QTest::keyClick(f.c, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.a);  // from the last field to the first
}

TEST(Keys, ShortcutsAreActionsOfTheWindow)
{
    EnterForm f;
    int hits = 0;
    f.AddShortcut(QKeySequence(Qt::Key_Escape), [&] { ++hits; });
    PopupMenu menu(&f, QStringLiteral("PopupMenu1"));
    QAction* imprime = menu.AddItem(QStringLiteral("Imprime1"), QStringLiteral("&Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P),
                                    [&] { hits += 10; });
    showActive(f);
    f.a->setFocus();
    QTest::keyClick(f.a, Qt::Key_Escape);
    QTest::keyClick(f.a, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(hits, 11);
    EXPECT_EQ(imprime->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_TRUE(f.isVisible());  // Esc alone never closes a window
}

TEST(Focus, ClearingTheActiveControlRunsItsExitHandlerOrStopsOnItsError)
{
    EnterForm f;
    showActive(f);
    int exits = 0;
    f.a->OnExit = [&] { ++exits; };
    f.a->setFocus();
    f.ClearActiveControl();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(f.ActiveControl(), nullptr);
    f.b->OnExit = [] { Abort(); };
    f.b->setFocus();
    EXPECT_THROW(f.ClearActiveControl(), sql::SilentAbort);
    EXPECT_EQ(QApplication::focusWidget(), f.b);  // a refused field keeps the focus
}

TEST(Controls, SettingFromCodeRunsTheClickHandlerOnlyOnAChange)
{
    QWidget w;
    CheckBox c(&w, QStringLiteral("chk"), QStringLiteral("Gerar Bloco K"));
    RadioGroup r(&w, QStringLiteral("rg"), QStringLiteral("Opção"), {QStringLiteral("A"), QStringLiteral("B")});
    int clicks = 0;
    c.OnClick = [&] { ++clicks; };
    r.OnClick = [&] { clicks += 10; };
    c.SetChecked(true);
    c.SetChecked(true);
    c.SetChecked(false);
    r.SetItemIndex(1);
    r.SetItemIndex(1);
    EXPECT_EQ(clicks, 12);
    EXPECT_EQ(r.ItemIndex(), 1);
}

TEST(Controls, PageControlHidesAndShowsTabsAndSetsTheActiveOne)
{
    QWidget w;
    PageControl pc(&w, QStringLiteral("PageControl1"));
    QWidget* p1 = pc.AddPage(QStringLiteral("TbsParametros"), QStringLiteral("Parâmetros"));
    QWidget* p2 = pc.AddPage(QStringLiteral("tbsDIME"), QStringLiteral("DIME"));
    QWidget* p3 = pc.AddPage(QStringLiteral("tbsDMA"), QStringLiteral("DMA"));
    pc.SetTabVisible(p2, false);
    EXPECT_FALSE(pc.TabVisible(p2));
    EXPECT_TRUE(pc.TabVisible(p3));
    pc.SetActivePage(p3);
    EXPECT_EQ(pc.ActivePage(), p3);
    pc.SetActivePage(p1);
    EXPECT_EQ(pc.ActivePage(), p1);
}

TEST(Controls, DateEditCanBeEmptyAndRefusesAWrongDate)
{
    QWidget w;
    DateEdit d(&w, QStringLiteral("cxdDataBase"));
    EXPECT_TRUE(d.IsEmpty());
    EXPECT_FALSE(d.Date().isValid());
    d.SetDate(QDate(2024, 3, 31));
    EXPECT_EQ(d.text(), QStringLiteral("31/03/2024"));
    d.setText(QStringLiteral("31/02/2024"));
    EXPECT_THROW(d.DoExit(), Error);
    d.Clear();
    EXPECT_NO_THROW(d.DoExit());
}

TEST(Windows, ModalWindowsRunTheirLoopAndTestsDriveThem)
{
    DialogScript script;
    Form f;
    f.SetCaption(QStringLiteral("Teste"));
    script.OnModal([](Form& w) {
        EXPECT_TRUE(w.isVisible());
        w.SetModalResult(mrOk);
    });
    EXPECT_EQ(f.ShowModal(), mrOk);
    EXPECT_FALSE(f.isVisible());
    // With no action the window closes at once with Cancel, so a test never hangs.
    EXPECT_EQ(f.ShowModal(), mrCancel);
    EXPECT_TRUE(script.Unanswered());
}

TEST(Windows, MaximisedAndFixedSizeWindows)
{
    DialogScript script;
    Form big;
    big.SetMaximized(true);
    bool maximised = false;
    script.OnModal([&](Form& w) {
        maximised = w.windowState() & Qt::WindowMaximized;
        w.SetModalResult(mrOk);
    });
    big.ShowModal();
    EXPECT_TRUE(maximised);

    Form fixed;
    fixed.SetBorderStyle(Form::BorderStyle::Single);
    fixed.SetClientSize(481, 199);
    EXPECT_EQ(fixed.minimumSize(), QSize(481, 199));
    EXPECT_EQ(fixed.maximumSize(), QSize(481, 199));

    // Not shown, a window still shows messages; shown without waiting, the call returns.
    ShowInformation(QStringLiteral("sem janela"));
    EXPECT_EQ(script.Messages().last(), QStringLiteral("sem janela"));
    fixed.Show();
    EXPECT_TRUE(fixed.isVisible());
    fixed.Close();
}

TEST(Windows, FormCloseCanKeepTheWindowOpen)
{
    struct Keeper : Form {
        bool allow = false;
        int asked = 0;
        void FormClose(bool& canClose) override
        {
            ++asked;
            canClose = allow;
        }
    } f;
    f.show();
    f.Close();
    EXPECT_TRUE(f.isVisible());
    f.allow = true;
    f.Close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.asked, 2);
}

TEST(Windows, ClipboardAndBusyCursor)
{
    Clipboard::SetText(QStringLiteral("****** Mensagem Exibida ******\r\n"));
    EXPECT_EQ(Clipboard::Text(), QStringLiteral("****** Mensagem Exibida ******\r\n"));
    {
        BusyCursor wait;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// ---- date editors as a user types in them ----

namespace {
struct DigitacaoData {
    const char* caso;
    std::function<void(DateEdit&)> faz;
    QDate esperado;
};
}  // namespace

TEST(Controls, DateEditTakesDigitsSlashesPasteAndAPartRetyped)
{
    const QDate fev9(2024, 2, 9);
    const auto cola = [](const char* texto) {
        return [texto](DateEdit& d) {
            Clipboard::SetText(QString::fromLatin1(texto));
            d.selectAll();
            QTest::keyClick(&d, Qt::Key_V, Qt::ControlModifier);
        };
    };
    const std::vector<DigitacaoData> casos = {
        {"digits only", [](DateEdit& d) { QTest::keyClicks(&d, QStringLiteral("09022024")); }, fev9},
        {"digits with slashes", [](DateEdit& d) { QTest::keyClicks(&d, QStringLiteral("09/02/2024")); }, fev9},
        {"pasted with slashes", cola("09/02/2024"), fev9},
        {"pasted digits", cola("09022024"), fev9},
        {"month retyped",
         [](DateEdit& d) {
             d.SetDate(QDate(2024, 2, 9));
             d.setCursorPosition(3);
             QTest::keyClicks(&d, QStringLiteral("11"));
         },
         QDate(2024, 11, 9)},
        {"year retyped over a selection",
         [](DateEdit& d) {
             d.SetDate(QDate(2024, 2, 9));
             d.setSelection(6, 4);
             QTest::keyClicks(&d, QStringLiteral("2023"));
         },
         QDate(2023, 2, 9)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QWidget w;
        DateEdit d(&w, QStringLiteral("cxdDataBase"));
        w.show();
        d.setFocus();
        // An empty field shows the mask, and a click into it starts at the day.
        EXPECT_TRUE(d.IsEmpty());
        EXPECT_EQ(d.displayText(), QStringLiteral("  /  /    "));
        QTest::mouseClick(&d, Qt::LeftButton, {}, QPoint(d.width() / 2, d.height() / 2));
        EXPECT_EQ(d.cursorPosition(), 0);
        c.faz(d);
        EXPECT_EQ(d.Date(), c.esperado) << d.text().toStdString();
        EXPECT_NO_THROW(d.DoExit());
    }
    // A half typed date is no date: refused on leaving, as a wrong one.
    QWidget w;
    DateEdit d(&w, QStringLiteral("cxdDataBase"));
    QTest::keyClicks(&d, QStringLiteral("0902"));
    EXPECT_FALSE(d.Date().isValid());
    EXPECT_THROW(d.DoExit(), Error);
}

TEST(Controls, DateEditCalendarOpensAtTheDateOrThePeriodAndInsideTheScreen)
{
    const auto calendario = [](DateEdit& d) -> QCalendarWidget* {
        d.DropDown();
        auto* c = d.findChild<QCalendarWidget*>(QStringLiteral("calendario"));
        return c;
    };
    const auto fecha = [](QCalendarWidget* c) { qobject_cast<QWidget*>(c->parent())->close(); };
    Form w;
    w.SetClientSize(300, 60);
    auto* d = new DateEdit(&w, QStringLiteral("ddeDataVencimento"));
    d->setGeometry(10, 10, 120, 22);
    // At the bottom of the screen, so that the calendar cannot open below the field.
    const QRect tela = w.screen()->availableGeometry();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.move(tela.right() - 250, tela.bottom() - 60);

    // Empty and without a period: the current month.
    QCalendarWidget* c = calendario(*d);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->monthShown(), QDate::currentDate().month());
    fecha(c);
    QTest::qWait(10);
    // Empty: the window's period.
    d->CalendarStart = [] { return QDate(2024, 1, 1); };
    c = calendario(*d);
    EXPECT_EQ(c->yearShown(), 2024);
    EXPECT_EQ(c->monthShown(), 1);
    fecha(c);
    QTest::qWait(10);
    // With a date: that date, whatever the period.
    d->SetDate(QDate(2024, 2, 20));
    c = calendario(*d);
    EXPECT_EQ(c->monthShown(), 2);
    EXPECT_EQ(c->selectedDate(), QDate(2024, 2, 20));
    QWidget* menu = qobject_cast<QWidget*>(c->parent());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    EXPECT_TRUE(tela.contains(menu->frameGeometry())) << menu->frameGeometry().y() << " " << menu->frameGeometry().height() << " tela " << tela.height() << " campo " << d->mapToGlobal(QPoint(0, 0)).y() << " janela " << w.geometry().y();
    // It opened above the field.
    EXPECT_LE(menu->frameGeometry().bottom(), d->mapToGlobal(QPoint(0, 0)).y());
    EXPECT_TRUE(menu->grab().save(QStringLiteral(GRAB_DIR "/date-edit-calendar.png")));
    // A day picked fills the field.
    QTest::mouseClick(c, Qt::LeftButton);  // focus only
    emit c->clicked(QDate(2024, 2, 21));
    EXPECT_EQ(d->Date(), QDate(2024, 2, 21));
}

// ---- a size the user gives a window ----

// Kept whenever the window hides and given back at every later show, in this run and the next:
// never maximised over, never creeping, and the user's size also where no window manager
// carries out the maximised state.
TEST(Windows, AKeptSizeHoldsAtEveryShowAndThePositionDoesNotCreep)
{
    const QString chave = QStringLiteral("testeKit/Janela");
    WindowSettings().remove(chave);
    auto nova = [&] {
        auto f = std::make_unique<Form>();
        f->SetBorderStyle(Form::BorderStyle::Sizeable);
        f->SetMaximized(true);
        f->SetSettingsKey(chave);
        f->resize(500, 400);
        return f;
    };
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    auto f = nova();
    f->Show();
    QApplication::processEvents();
    EXPECT_FALSE(f->RestoredGeometry());
    EXPECT_TRUE(f->isMaximized());
    // The user's size, given while the window still counts as maximised: it is the one kept.
    f->resize(900, 600);
    QApplication::processEvents();
    const QRect dada = f->geometry();
    ASSERT_EQ(dada.size(), QSize(900, 600));
    f->hide();
    // The same window shown again in this run: the user's size, not maximised again.
    for (int vez = 0; vez < 3; ++vez) {
        SCOPED_TRACE(vez);
        f->Show();
        QApplication::processEvents();
        EXPECT_TRUE(f->RestoredGeometry());
        EXPECT_FALSE(f->isMaximized());
        EXPECT_EQ(f->geometry(), dada);
        f->hide();
    }
    // The next run: a new window under the same key; a rectangle that no longer fits the
    // screen comes back inside it.
    f = nova();
    f->Show();
    QApplication::processEvents();
    EXPECT_EQ(f->geometry(), dada);
    f->setGeometry(area.right() - 200, area.top() + 10, area.width() + 50, 300);
    QApplication::processEvents();
    f->hide();
    f = nova();
    f->Show();
    QApplication::processEvents();
    // (A frame of the platform's own may stand a pixel or two outside it.)
    EXPECT_TRUE(area.adjusted(-4, -4, 4, 4).contains(f->geometry()))
        << f->geometry().x() << "," << f->geometry().y() << " " << f->geometry().width() << "x" << f->geometry().height();
    EXPECT_LE(f->width(), area.width());
    // Left maximised: maximised again next time.
    f->setWindowState(Qt::WindowMaximized);
    QApplication::processEvents();
    f->hide();
    f = nova();
    f->Show();
    QApplication::processEvents();
    EXPECT_TRUE(f->isMaximized());
    f->hide();
    WindowSettings().remove(chave);
}

// ---- feedback while a handler works ----

TEST(Windows, HandlersShowTheWaitCursorAndDialogsTheArrow)
{
    DialogScript script;
    int dentro = -1;
    EXPECT_TRUE(ui::Run([&] {
        dentro = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1;
        ShowInformation(QStringLiteral("Arquivo gerado"));
        Form f;
        script.OnModal([](Form& w) { w.SetModalResult(mrOk); });
        f.ShowModal();
    }));
    EXPECT_EQ(dentro, Qt::WaitCursor);
    ASSERT_EQ(script.Log().size(), 2u);
    EXPECT_EQ(script.Log()[0].cursor, Qt::ArrowCursor);  // the message box
    EXPECT_EQ(script.Log()[1].cursor, Qt::ArrowCursor);  // the modal window
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // On an error, and on a silent abort, the cursor is back before the error is shown.
    int aoMostrar = 0;
    SetErrorHook([&](const std::exception&) {
        aoMostrar = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1;
    });
    EXPECT_FALSE(ui::Run([] { throw Error(QStringLiteral("disco cheio")); }));
    EXPECT_EQ(aoMostrar, -1);
    EXPECT_FALSE(ui::Run([] { Abort(); }));
    EXPECT_FALSE(ui::Run([] { throw 1; }));
    EXPECT_EQ(aoMostrar, -1);
    SetErrorHook({});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A closed list narrower than its entry ends the text in an ellipsis and shows it whole as its
// tooltip; an entry that fits has no tooltip.
TEST(Controls, AClosedListTooNarrowForItsEntryShowsItWholeAsATooltip)
{
    QWidget w;
    auto* caixa = new ComboBox(&w, QStringLiteral("cmbCodigoObrigadoDIFAL"));
    const QString longa = QStringLiteral("(999) - ICMS da substituição tributária pelas saídas para outro Estado");
    caixa->AddItem(QStringLiteral("(000) - ICMS"), 1);
    caixa->AddItem(longa, 9);
    caixa->setGeometry(10, 10, 150, 24);
    w.resize(200, 50);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto dica = [&] {
        QToolTip::hideText();
        QHelpEvent e(QEvent::ToolTip, QPoint(20, 10), caixa->mapToGlobal(QPoint(20, 10)));
        QApplication::sendEvent(caixa, &e);
        return e.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    caixa->SetItemIndex(1);
    EXPECT_EQ(dica(), longa);
    EXPECT_TRUE(caixa->grab().save(QStringLiteral(GRAB_DIR "/combo-elided.png")));
    caixa->SetItemIndex(0);
    EXPECT_EQ(dica(), QString());
    QToolTip::hideText();
}

// Inside a modal window that a handler opened, a click of the user's runs under the wait cursor
// from its start to its end, also after a message box it showed; the window itself, waiting
// for the user, shows the arrow.
TEST(Windows, AModalWindowsOwnActionShowsTheWaitCursorThroughout)
{
    auto forma = [] { return QApplication::overrideCursor() ? int(QApplication::overrideCursor()->shape()) : -1; };
    std::vector<int> vistas;
    int esperando = -2;
    EXPECT_TRUE(ui::Run([&] {
        Form janela;
        auto* lay = new QVBoxLayout(&janela);
        auto* botao = new SpeedButton(&janela, QStringLiteral("botao"), QStringLiteral("&Gerar"));
        lay->addWidget(botao);
        botao->OnClick = [&] {
            vistas.push_back(forma());
            DialogScript script;
            ShowInformation(QStringLiteral("Processamento Concluído!"));
            vistas.push_back(forma());
        };
        // The user's click comes from the event loop, as a real one does.
        QTimer::singleShot(0, &janela, [&] {
            esperando = forma();
            QTest::mouseClick(botao, Qt::LeftButton);
            janela.SetModalResult(mrOk);
        });
        janela.ShowModal();
    }));
    EXPECT_EQ(esperando, Qt::ArrowCursor);
    EXPECT_EQ(vistas, (std::vector<int>{Qt::WaitCursor, Qt::WaitCursor}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Controls, ADisabledButtonLooksDisabled)
{
    QWidget w;
    SpeedButton ligado(&w, QStringLiteral("btnApurar"), QStringLiteral("&Apurar"));
    SpeedButton desligado(&w, QStringLiteral("btnApurar"), QStringLiteral("&Apurar"));
    desligado.setEnabled(false);
    w.show();
    EXPECT_EQ(ligado.palette().color(QPalette::Active, QPalette::ButtonText), clNavy);
    EXPECT_NE(desligado.palette().color(QPalette::Disabled, QPalette::ButtonText), clNavy);
    // Seen on the screen: the enabled caption is navy, the disabled one has no navy at all.
    const auto temAzul = [](SpeedButton& b) {
        const QImage img = b.grab().toImage();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == clNavy)
                    return true;
        return false;
    };
    EXPECT_TRUE(temAzul(ligado));
    EXPECT_FALSE(temAzul(desligado));
}

// Qt's own dialogs speak the interface language: Portuguese and Spanish from Qt's translations,
// English as Qt writes it.
TEST(Windows, QtDialogsFollowTheInterfaceLanguage)
{
    const auto salvar = [] { return QCoreApplication::translate("QFileDialog", "Save As"); };
    const auto cancelar = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    SetActiveLanguage(Portuguese);
    EXPECT_EQ(salvar(), QStringLiteral("Salvar como"));
    EXPECT_EQ(cancelar(), QStringLiteral("Cancelar"));
    SetActiveLanguage(Spanish);
    EXPECT_EQ(salvar(), QStringLiteral("Guardar como"));
    SetActiveLanguage(English);
    EXPECT_EQ(salvar(), QStringLiteral("Save As"));
    SetActiveLanguage(Portuguese);
    EXPECT_EQ(salvar(), QStringLiteral("Salvar como"));
    // A module that unloads takes them away.
    ReleaseKit();
    EXPECT_EQ(salvar(), QStringLiteral("Save As"));
    InstallQtTranslations();
    EXPECT_EQ(salvar(), QStringLiteral("Salvar como"));
}

// Grid captions wider than their column wrap at their blanks instead of being cut at both ends.
TEST(Controls, GridCaptionsWrapToTheirColumn)
{
    const QFontMetrics fm(QApplication::font());
    const int largura = fm.horizontalAdvance(QStringLiteral("Imposto Debitado")) + 2;
    struct Caso {
        const char* legenda;
        int largura;
        const char* esperado;
    } casos[] = {
        {"Imposto Debitado", largura, "Imposto Debitado"},
        {"Valor do Imposto Debitado", largura, "Valor do Imposto\nDebitado"},
        {"Isentas e Não Tributadas", fm.horizontalAdvance(QStringLiteral("Isentas e Não")) + 2, "Isentas e Não\nTributadas"},
        {"Alíquota", 5, "Alíquota"},  // one word wider than the column keeps its line
        {"", largura, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.legenda);
        EXPECT_EQ(CaptionLines(QString::fromUtf8(c.legenda), fm, c.largura), QString::fromUtf8(c.esperado));
    }
}

// A narrow drop-down shows its entries whole in its list.
TEST(Controls, ComboListShowsLongEntriesWhole)
{
    QWidget w;
    ComboBox c(&w, QStringLiteral("rcbCodigoObrigacaoIcms"));
    c.AddItem(QStringLiteral("(000) - ICMS a recolher"), 1);
    c.AddItem(QStringLiteral("(003) - Antecipação do diferencial de alíquotas do ICMS"), 2);
    c.setFixedWidth(120);
    w.show();
    c.showPopup();
    const int texto = c.view()->fontMetrics().horizontalAdvance(c.itemText(1));
    EXPECT_GE(c.view()->width(), texto);
    c.hidePopup();
}
