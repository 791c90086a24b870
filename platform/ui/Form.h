#pragma once
// The window of the kit: a QDialog that runs modal (ShowModal = exec) or not (Show), can be
// maximised or of fixed size, and can be created without being shown. Handlers are virtual
// methods that descendants override and call first; they run through the handler wrapper.
//
// Key preview: with it on, FormKeyDown/FormKeyPress see each key before the focused control.
// Short cuts are actions on the window (AddShortcut, PopupMenu items): they work without any
// menu being open.

#include <QDialog>
#include <QKeySequence>
#include <QPointer>
#include <QSettings>
#include <functional>

class QAction;
class QFocusEvent;
class QMenu;

namespace ui {

class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }

    enum class BorderStyle { Sizeable, Single, Dialog };
    void SetBorderStyle(BorderStyle style);
    // Title bar buttons besides close; the system menu is always there.
    void SetBorderIcons(bool minimize, bool maximize);
    void SetClientSize(int width, int height);
    void SetMaximized(bool on) { maximized_ = on; }
    bool Maximized() const { return maximized_; }
    // The size and position the user gives the window are kept under this key in the host
    // user's Qt settings whenever it is hidden, and given back at every later show, in this run
    // and the next ones. They are the client area's (the frame is the window manager's, and
    // may be none): kept and given back that way, the window does not creep on each save.
    void SetSettingsKey(const QString& key) { settingsKey_ = key; }
    // True when the current (or coming) show took a kept size and position.
    bool RestoredGeometry() const { return restored_; }

    // Shows the window modally and returns its modal result (mrCancel when closed otherwise).
    int ShowModal();
    // Shows it without waiting.
    void Show();
    // Asks the window to close; FormClose may refuse.
    void Close();
    void SetModalResult(int result);
    int ModalResult() const { return modalResult_; }
    // Closing from Qt's side (a button box, Esc of a plain dialog) goes through FormClose too.
    void reject() override { SetModalResult(2); }

    void SetKeyPreview(bool on) { keyPreview_ = on; }
    bool KeyPreview() const { return keyPreview_; }

    // The focused control of this window (nullptr when none).
    QWidget* ActiveControl() const;
    // Takes the focus away from every control: a data-aware control writes its text into its
    // field and its exit handler runs. An exception of the exit handler propagates (the focus
    // stays), so a button handler that calls this first does not run on a refused field.
    void ClearActiveControl();
    // Enter rule of the bases: in a grid the selected column moves one right, wrapping; in a
    // memo nothing happens (a new line); elsewhere the focus moves to the next control in tab
    // order. Returns true when the key was used.
    bool EnterMovesToNextControl(QKeyEvent* event);
    // Moves the focus to the next control in tab order, wrapping to the first.
    void SelectNextControl(bool forward = true);

    // A short cut of the window; fn runs through the handler wrapper.
    QAction* AddShortcut(const QKeySequence& key, std::function<void()> fn);

    // The event handlers. Descendants override them and call the base first.
    virtual void FormShow() {}
    virtual void FormActivate() {}
    // canClose false keeps the window open.
    virtual void FormClose(bool& canClose) {}
    virtual void FormKeyDown(QKeyEvent* event, bool& handled) {}
    // Keys that carry text (Enter is "\r").
    virtual void FormKeyPress(QKeyEvent* event, bool& handled) {}

    // Used by the key-preview filter.
    bool previewKey(QKeyEvent* event);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;

private:
    bool keyPreview_ = false;
    bool maximized_ = false;
    bool centred_ = false;
    QString settingsKey_;
    // Gives the window its kept size and position once per show.
    void restoreKept();
    void keep();
    bool restoreTried_ = false;
    bool restored_ = false;
    int modalResult_ = 0;
    bool closing_ = false;
};

// The host user's Qt settings where the windows keep their size and position.
QSettings WindowSettings();

// A pop-up menu whose items are also short cuts of their window.
class PopupMenu : public QObject {
    Q_OBJECT
public:
    PopupMenu(Form* window, const QString& name);
    QAction* AddItem(const QString& name, const QString& caption, const QKeySequence& shortcut,
                     std::function<void()> onClick = {});
    void AddSeparator();
    QMenu* Menu() const { return menu_; }
    // Binds the menu as the context menu of a widget.
    void AttachTo(QWidget* widget);

private:
    Form* window_;
    QMenu* menu_;
};

// A menu item's or button's programmatic click: runs its handler directly.
void Click(QAction* action);

// Esc for a cell editor of a grid of the window that has the focus: the edit is dropped and
// true comes back; false when no cell is being edited.
bool CancelCellEdit(QWidget& window);

// The wait cursor while an object lives ("SQL wait" and hour-glass alike). Every handler runs
// under one (Run), so the database work and file writing of a handler show it.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool set_;
};

// The normal arrow while a message box, file dialog or modal window waits for the user inside a
// busy handler; the wait cursor comes back when it closes.
class NormalCursor {
public:
    NormalCursor();
    ~NormalCursor();
    NormalCursor(const NormalCursor&) = delete;
    NormalCursor& operator=(const NormalCursor&) = delete;

private:
    bool set_;
};

namespace Clipboard {
void SetText(const QString& text);
QString Text();
}  // namespace Clipboard

// Removes what the kit installed on the application object (a module calls it before it is
// unloaded); the next window installs it again.
void ReleaseKit();

// Lets pending window messages run (Application.ProcessMessages).
void ProcessMessages();

// Controls that write their text into a field and run an exit handler when the focus leaves.
class ExitHandling {
public:
    virtual ~ExitHandling() = default;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;
    // Writes the control's pending text and runs OnExit; may throw.
    void DoExit();
    // The next focus-out does nothing (ClearActiveControl has done the exit already).
    void SkipNextExit() { skipExit_ = true; }

protected:
    // Writes the control's text into its field (data-aware controls); may throw.
    virtual void commitText() {}
    void handleFocusIn(QFocusEvent* e);
    // Another window taking the focus (a message box, a pop-up, the window closing) is no exit.
    void handleFocusOut(QFocusEvent* e);

private:
    bool skipExit_ = false;
};

}  // namespace ui
