/*
 * Runs a dialog window whose virtual handlers are called through Run, along with the menu, cursor
 * and focus helpers such windows use. A key press enters at an application-wide filter, which
 * offers it to the focused control's window before the control itself gets it. Showing a window
 * restores its kept rectangle once, and hiding it saves the rectangle and arms the next restore.
 * Close and SetModalResult lead to closeEvent, where FormClose may refuse; otherwise done ends the
 * loop that ShowModal waits in. The filter sits on the host's application object, so ReleaseKit
 * has to run before the module unloads.
 */
#include "ui/Form.h"

#include "ui/Dialogs.h"
#include "ui/Handler.h"
#include "ui/Translation.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSettings>
#include <QTextEdit>

#include <algorithm>

namespace ui {

namespace {

// Key preview: every key goes to the window of the focused control first.
class KeyPreviewFilter : public QObject {
public:
    // Qt offers an ignored key to each parent in turn, and an application filter sees every one of
    // those deliveries. Only the one to the focused widget counts, or the one to a top-level
    // window when nothing has the focus, so a handler gets a key once. Returning true swallows the
    // key before the control sees it.
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() != QEvent::KeyPress)
            return false;
        // Keys pass through a QWindow object before they reach a widget; the cast drops that
        // delivery.
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w)
            return false;
        QWidget* focus = QApplication::focusWidget();
        if (w != focus && !(focus == nullptr && w->isWindow()))
            return false;  // the same key on its way up the parent chain
        auto* form = qobject_cast<Form*>(w->window());
        if (!form || !form->KeyPreview())
            return false;
        return form->previewKey(static_cast<QKeyEvent*>(ev));
    }
};

// Shared by all windows and without a parent, so ReleaseKit has to delete it. Null means not
// installed.
KeyPreviewFilter* keyPreviewFilter = nullptr;

// Called by every Form constructor. A second filter would hand each key to the handlers twice,
// hence the test on the pointer.
void installKeyPreview()
{
    if (!keyPreviewFilter && qApp) {
        keyPreviewFilter = new KeyPreviewFilter;
        qApp->installEventFilter(keyPreviewFilter);
    }
}

}  // namespace

void ReleaseKit()
{
    // The host's application outlives a module that unloads: nothing of ours may stay on it.
    RemoveQtTranslations();
    // The filter leaves the application before it is deleted, and the pointer goes back to null
    // because installKeyPreview tests it.
    if (keyPreviewFilter) {
        if (qApp)
            qApp->removeEventFilter(keyPreviewFilter);
        delete keyPreviewFilter;
        keyPreviewFilter = nullptr;
    }
}

Form::Form(QWidget* parent) : QDialog(parent)
{
    installKeyPreview();
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    SetBorderIcons(true, false);
}

Form::~Form() = default;

void Form::SetBorderStyle(BorderStyle style)
{
    if (style == BorderStyle::Sizeable) {
        setSizeGripEnabled(false);
        // Lifts the equal minimum and maximum that setFixedSize left behind if the window had a
        // fixed style before.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        // Single and dialog borders cannot be resized: the designed size is kept.
        setFixedSize(size());
    }
    // The style has no member of its own; SetClientSize reads it back from this property.
    setProperty("borderStyle", int(style));
}

// Changing window flags hides a visible widget in Qt, so this belongs before the window is shown.
void Form::SetBorderIcons(bool minimize, bool maximize)
{
    setWindowFlag(Qt::WindowSystemMenuHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, minimize);
    setWindowFlag(Qt::WindowMaximizeButtonHint, maximize);
    setWindowFlag(Qt::WindowCloseButtonHint, true);
}

void Form::SetClientSize(int width, int height)
{
    // An unset property reads as 0, the value of Sizeable, so a window that never got a style is
    // resized and not pinned. A fixed window needs setFixedSize again, since resize would be
    // clamped to the old limits.
    const bool fixed = property("borderStyle").toInt() != int(BorderStyle::Sizeable) && property("borderStyle").isValid();
    if (fixed)
        setFixedSize(width, height);
    else
        resize(width, height);
}

int Form::ShowModal()
{
    NormalCursor seta;
    // A result left from an earlier show must not be returned by this one.
    modalResult_ = mrNone;
    // With a script present, its action is taken now but queued, because the event loop of exec is
    // not running yet. It then works on the open window. The action may destroy the form, which is
    // why the guarded pointer is tested again after it.
    if (auto* script = DialogScript::Current()) {
        auto action = script->takeModal(*this);
        QPointer<Form> self(this);
        QMetaObject::invokeMethod(
            this,
            [self, action] {
                if (!self)
                    return;
                if (action)
                    Run([&] { action(*self); });
                // A test that forgot to close the window must not hang.
                if (self && self->isVisible())
                    self->done(self->modalResult_ ? self->modalResult_ : mrCancel);
            },
            Qt::QueuedConnection);
    }
    // A size the user gave the window (kept from an earlier show or run) wins over maximising.
    restoreKept();
    // restoreKept has just settled restored_, and its repeat in showEvent returns at once, so this
    // choice holds for the whole show.
    if (maximized_ && !restored_)
        setWindowState(windowState() | Qt::WindowMaximized);
    exec();
    // A window closed without a result gives mrCancel here, while ModalResult() still reads
    // mrNone.
    return modalResult_ ? modalResult_ : mrCancel;
}

void Form::Show()
{
    restoreKept();
    if (maximized_ && !restored_)
        showMaximized();
    else
        show();
}

void Form::Close() { close(); }

// The result is stored before closing because closeEvent passes it to done, and a refusal there
// sets it back to mrNone. On a hidden window the value is only stored, and ShowModal clears it.
void Form::SetModalResult(int result)
{
    modalResult_ = result;
    if (result != mrNone && isVisible())
        Close();
}

// isAncestorOf is false for the window itself and for widgets of another window, so both cases
// give nullptr.
QWidget* Form::ActiveControl() const
{
    QWidget* f = QApplication::focusWidget();
    return f && isAncestorOf(f) ? f : nullptr;
}

void Form::ClearActiveControl()
{
    // The window's own focusWidget is only the child it remembers, which may lack the real focus
    // while another window is active. In that case the application's focus decides, and if that
    // lies outside this window there is nothing to exit.
    QWidget* f = focusWidget();
    if (!f || !isAncestorOf(f) || !f->hasFocus()) {
        f = ActiveControl();
        if (!f)
            return;
    }
    // The focus may sit on an inner part of a control, so the search climbs to the nearest
    // ExitHandling. DoExit is called without Run so that its exception reaches the caller.
    for (QWidget* w = f; w && w != this; w = w->parentWidget()) {
        if (auto* eh = dynamic_cast<ExitHandling*>(w)) {
            eh->DoExit();  // may throw: the focus stays where it is
            // Set only after DoExit has returned. Had it thrown, the flag would stay clear and the
            // next real focus-out would run the exit.
            eh->SkipNextExit();
            break;
        }
    }
    f->clearFocus();
}

bool Form::EnterMovesToNextControl(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // Shift is not excluded, so Shift+Enter moves on like Enter.
    if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
        return false;
    QWidget* f = ActiveControl();
    if (!f)
        return false;
    // Climbing from the focused widget finds the grid even when the focus is in an open cell
    // editor.
    for (QWidget* w = f; w && w != this; w = w->parentWidget()) {
        if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
            return false;  // a memo keeps Enter as a line break
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            // Moving the current cell commits an open cell editor.
            if (view->metaObject()->indexOfMethod("moveToNextColumn()") >= 0) {
                QMetaObject::invokeMethod(view, "moveToNextColumn", Qt::DirectConnection);
            } else if (auto* model = view->model(); model && model->columnCount() > 0) {
                QModelIndex cur = view->currentIndex();
                int row = cur.isValid() ? cur.row() : 0;
                // With 3 columns, column 1 goes to 2 and column 2 wraps to 0 in the same row.
                // Without a current cell the move lands on row 0, column 0.
                int col = cur.isValid() ? cur.column() + 1 : 0;
                if (col >= model->columnCount())
                    col = 0;
                view->setCurrentIndex(model->index(row, col));
            }
            // Also true when the grid has no model or no columns: Enter inside a grid never leaves
            // it for the next control.
            return true;
        }
    }
    SelectNextControl(true);
    return true;
}

void Form::SelectNextControl(bool forward) { focusNextPrevChild(forward); }

QAction* Form::AddShortcut(const QKeySequence& key, std::function<void()> fn)
{
    auto* a = new QAction(this);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, [fn = std::move(fn)] { Run(fn); });
    // Being a child of the window is not enough, as a short cut fires only for an action added to
    // a widget.
    addAction(a);
    return a;
}

// FormKeyPress runs only if FormKeyDown left the key unhandled and the key carries text, so an
// arrow key reaches FormKeyDown alone.
bool Form::previewKey(QKeyEvent* event)
{
    bool handled = false;
    Run([&] { FormKeyDown(event, handled); });
    if (!handled && !event->text().isEmpty())
        Run([&] { FormKeyPress(event, handled); });
    return handled;
}

void Form::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous events come from the window system, for example on return from minimised, and
    // are no new show.
    if (e->spontaneous())
        return;
    // Serves windows shown by a plain show(). After Show or ShowModal restoreTried_ is already set
    // and this does nothing.
    restoreKept();
    // Centring happens once, so later shows leave the window where it was moved. A restored
    // position sets centred_ and is not overridden.
    if (!centred_ && !maximized_ && !parentWidget()) {
        centred_ = true;
        if (QScreen* s = screen())
            move(s->availableGeometry().center() - rect().center());
    }
    Run([this] { FormShow(); });
}

void Form::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    if (e->spontaneous())
        return;
    keep();
    // Lets the next show read back the rectangle that keep has just stored.
    restoreTried_ = false;
}

namespace {
QString keptKey(const QString& key, const char* name) { return key + QLatin1Char('/') + QLatin1String(name); }

// The screen area a kept rectangle belongs on: the one that holds most of it.
QRect screenAreaFor(const QRect& r)
{
    QRect best;
    // Starting below zero lets the first screen win with no overlap at all, so a rectangle from a
    // removed screen still gets an area. The result is null only when there are no screens.
    int bestArea = -1;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect a = s->availableGeometry();
        const QRect i = a.intersected(r);
        const int area = i.isEmpty() ? 0 : i.width() * i.height();
        if (area > bestArea) {
            bestArea = area;
            best = a;
        }
    }
    return best;
}
}  // namespace

void Form::keep()
{
    if (settingsKey_.isEmpty())
        return;
    QRect r = geometry();
    // Maximised only where the window really fills its screen: without a window manager the
    // state is a wish that nothing carries out, and the size the window has is the user's.
    bool max = isMaximized();
    if (max) {
        const QRect area = screenAreaFor(frameGeometry());
        // On an area of 1920 by 1040, a frame narrower than 1912 or lower than 1032 does not count
        // as maximised. A truly maximised window stores its normal rectangle, the size it returns
        // to.
        if (!area.isEmpty() && (frameGeometry().width() < area.width() - 8 || frameGeometry().height() < area.height() - 8))
            max = false;
        else if (normalGeometry().isValid() && !normalGeometry().isEmpty())
            r = normalGeometry();
    }
    QSettings s = WindowSettings();
    s.remove(keptKey(settingsKey_, "geometry"));  // the frame-based form of earlier versions
    s.setValue(keptKey(settingsKey_, "rect"), r);
    s.setValue(keptKey(settingsKey_, "maximized"), max);
}

void Form::restoreKept()
{
    if (settingsKey_.isEmpty() || restoreTried_)
        return;
    // Set before reading, so a missing rectangle is not looked up again during this show.
    restoreTried_ = true;
    restored_ = false;
    QSettings s = WindowSettings();
    QRect r = s.value(keptKey(settingsKey_, "rect")).toRect();
    if (!r.isValid() || r.isEmpty())
        return;
    // On a screen that is there now, whole (a screen since removed or made smaller moves it in).
    const QRect area = screenAreaFor(r);
    // Shrinking comes first, since only a rectangle that fits can respect all four edges. With an
    // area from 0 to 1919, a window at 1800 that is 400 wide ends at 2199 and is moved to start at
    // 1520.
    if (!area.isEmpty()) {
        r.setWidth(std::min(r.width(), area.width()));
        r.setHeight(std::min(r.height(), area.height()));
        if (r.right() > area.right())
            r.moveRight(area.right());
        if (r.bottom() > area.bottom())
            r.moveBottom(area.bottom());
        if (r.left() < area.left())
            r.moveLeft(area.left());
        if (r.top() < area.top())
            r.moveTop(area.top());
    }
    if (s.value(keptKey(settingsKey_, "maximized")).toBool()) {
        // Set before the maximised state, so the window has this rectangle to return to.
        setGeometry(r);
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    } else {
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
        setGeometry(r);
    }
    restored_ = true;
    centred_ = true;
}

QSettings WindowSettings() { return QSettings(QStringLiteral("Torva"), QStringLiteral("ApuracaoIcmsIPI")); }

void Form::closeEvent(QCloseEvent* e)
{
    // If done delivers a close event of its own, it passes here without asking FormClose a second
    // time.
    if (closing_) {
        e->accept();
        return;
    }
    bool canClose = true;
    // A handler that fails counts as a refusal, whatever it left in canClose.
    if (!Run([&] { FormClose(canClose); }))
        canClose = false;
    if (!canClose) {
        // Otherwise the refused result would come back from a later close by the title bar.
        modalResult_ = mrNone;
        e->ignore();
        return;
    }
    e->accept();
    closing_ = true;
    done(modalResult_ ? modalResult_ : mrCancel);
    closing_ = false;
}

void Form::keyPressEvent(QKeyEvent* e)
{
    // Esc closes a window only through its own short cut (the bases bind it).
    if (e->key() == Qt::Key_Escape) {
        e->ignore();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool Form::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        Run([this] { FormActivate(); });
    return QDialog::event(e);
}

// ---- pop-up menu ----

PopupMenu::PopupMenu(Form* window, const QString& name) : QObject(window), window_(window), menu_(new QMenu(window))
{
    setObjectName(name);
    menu_->setObjectName(name);
}

QAction* PopupMenu::AddItem(const QString& name, const QString& caption, const QKeySequence& shortcut,
                            std::function<void()> onClick)
{
    auto* a = new QAction(caption, window_);
    a->setObjectName(name);
    a->setShortcut(shortcut);
    a->setShortcutContext(Qt::WindowShortcut);
    // Without onClick the item gets neither a connection nor the property, and the caller can
    // connect to the returned action.
    if (onClick) {
        a->setProperty("hasHandler", true);
        connect(a, &QAction::triggered, window_, [fn = std::move(onClick)] { Run(fn); });
    }
    menu_->addAction(a);
    // On the window too, so the short cut works while the menu is closed.
    window_->addAction(a);
    return a;
}

void PopupMenu::AddSeparator() { menu_->addSeparator(); }

void PopupMenu::AttachTo(QWidget* widget)
{
    // Qt emits customContextMenuRequested only under this policy.
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, menu_,
                     [this, widget](const QPoint& p) { menu_->popup(widget->mapToGlobal(p)); });
}

void Click(QAction* action)
{
    if (action)
        action->trigger();
}

bool CancelCellEdit(QWidget& window)
{
    // The search starts at the parent of the focused widget, so a grid that has the focus but no
    // open editor gives false.
    QWidget* f = QApplication::focusWidget();
    if (!f || !window.isAncestorOf(f))
        return false;
    // A cell's editor lives on its view's viewport.
    for (QWidget* w = f->parentWidget(); w && w != &window; w = w->parentWidget())
        if (auto* view = qobject_cast<QAbstractItemView*>(w->parentWidget()); view && w == view->viewport()) {
            // The delegate's own Esc: the editor closes and the cell keeps its value.
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // The event lives on the stack, so it must be delivered at once and not posted.
            QCoreApplication::sendEvent(f, &esc);
            return true;
        }
    return false;
}

// ---- odds and ends ----

BusyCursor::BusyCursor() : set_(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
{
    // Override cursors form a stack, and set_ makes sure the destructor pops only what was pushed
    // here. Without a QApplication there is no cursor to set.
    if (set_)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}
BusyCursor::~BusyCursor()
{
    if (set_)
        QApplication::restoreOverrideCursor();
}

NormalCursor::NormalCursor()
    : set_(qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::overrideCursor())
{
    // Pushed only over an existing override; with none in force the widgets keep their own
    // cursors.
    if (set_)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
}
NormalCursor::~NormalCursor()
{
    if (set_)
        QApplication::restoreOverrideCursor();
}

namespace Clipboard {
void SetText(const QString& text) { QApplication::clipboard()->setText(text); }
QString Text() { return QApplication::clipboard()->text(); }
}  // namespace Clipboard

// User input is processed too, so another handler may run before this returns.
void ProcessMessages() { QApplication::processEvents(); }

void ExitHandling::DoExit()
{
    // The field gets its text first, so OnExit sees the new value. If this throws, OnExit does not
    // run.
    commitText();
    if (OnExit)
        OnExit();
}

namespace {
// These reasons come in pairs, out and later back in. Both handlers skip them, so a message box
// causes neither an exit nor a second OnEnter.
bool windowChange(QFocusEvent* e)
{
    return e && (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason);
}
}  // namespace

void ExitHandling::handleFocusIn(QFocusEvent* e)
{
    if (windowChange(e))
        return;
    if (OnEnter)
        Run(OnEnter);
}

void ExitHandling::handleFocusOut(QFocusEvent* e)
{
    if (windowChange(e))
        return;
    // Tested after the window-change check, so a pop-up in between does not use up the flag.
    if (skipExit_) {
        skipExit_ = false;
        return;
    }
    Run([this] { DoExit(); });
}

}  // namespace ui
