#pragma once
// Plain controls of the kit: flat tool-bar buttons, tool bars, panels, bevels, labels, page
// controls, and the edits that windows use without a field (path edits, option groups, dates).
// Handlers are std::function members named after the events (OnClick, OnExit, OnKeyDown); user
// events run them through the handler wrapper, the Click() methods run them directly.

#include "ui/Form.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVariant>
#include <functional>
#include <optional>

class QButtonGroup;
class QStyleOptionComboBox;
class QHBoxLayout;
class QRadioButton;
class QVBoxLayout;

namespace ui {

// The system colours the windows paint with.
extern const QColor clWindow;     // editable field
extern const QColor clScrollBar;  // locked field (grey)
extern const QColor clMenu;       // disabled field of the exporters
extern const QColor clBtnFace;
extern const QColor clWhite;
extern const QColor clNavy;
extern const QColor clBlack;

void SetColor(QWidget* w, const QColor& background);
void SetFontColor(QWidget* w, const QColor& color);
// A drop-down list at least as wide as its longest entry, whatever the width of its box.
void WidenPopup(QComboBox* box);

// Glyphs of the tool-bar buttons.
enum class Glyph { None, Exit, Print, Preview, Find, Details, Chart, Ok, Cancel, Save, New, Edit, Delete, Filter, Export, Mail, Folder, Info };

class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    SpeedButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint = {},
                Glyph glyph = Glyph::None);
    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& h);
    void SetGlyph(Glyph g);
    // Runs OnClick directly (also when disabled, as code may).
    void Click();
    std::function<void()> OnClick;
};

// The white tool bar of the bases: flat buttons with the glyph above the text.
class ToolBar : public QFrame {
    Q_OBJECT
public:
    ToolBar(QWidget* parent, const QString& name);
    // Appends a button, or puts it before `before` (a button or divider of this bar).
    SpeedButton* AddButton(const QString& name, const QString& caption, const QString& hint, Glyph glyph,
                           QWidget* before = nullptr);
    // A divider ("ToolButton1").
    QFrame* AddSeparator(const QString& name, QWidget* before = nullptr);
    // Puts a widget into the row (before the trailing space).
    void AddWidget(QWidget* w);

private:
    QHBoxLayout* layout_;
};

class Panel : public QFrame {
    Q_OBJECT
public:
    Panel(QWidget* parent, const QString& name, const QColor& color = QColor());
};

// A horizontal line.
class Bevel : public QFrame {
    Q_OBJECT
public:
    Bevel(QWidget* parent, const QString& name);
};

class Label : public QLabel {
    Q_OBJECT
public:
    Label(QWidget* parent, const QString& name, const QString& caption = {});
    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }
};

class GroupBox : public QGroupBox {
    Q_OBJECT
public:
    GroupBox(QWidget* parent, const QString& name, const QString& caption = {});
};

// Tabs hidden and shown at run time, the active tab set in code.
class PageControl : public QTabWidget {
    Q_OBJECT
public:
    PageControl(QWidget* parent, const QString& name);
    QWidget* AddPage(const QString& name, const QString& caption);
    void SetTabVisible(QWidget* page, bool visible);
    bool TabVisible(QWidget* page) const;
    void SetActivePage(QWidget* page);
    QWidget* ActivePage() const { return currentWidget(); }
    std::function<void()> OnChange;
};

// Shared by the edits: enter/exit handlers, key handler, F3 to a button.
class EditEvents : public ExitHandling {
public:
    // handled = true swallows the key.
    std::function<void(QKeyEvent* key, bool& handled)> OnKeyDown;
    // F3 in the edit clicks this button (the look-up beside the edit).
    QPointer<SpeedButton> F3Button;

protected:
    bool handleKey(QKeyEvent* e);
};

class Edit : public QLineEdit, public EditEvents {
    Q_OBJECT
public:
    Edit(QWidget* parent, const QString& name);
    QString Text() const { return text(); }
    void SetText(const QString& t) { setText(t); }
    void SetReadOnly(bool ro) { setReadOnly(ro); }

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

class Memo : public QPlainTextEdit, public EditEvents {
    Q_OBJECT
public:
    Memo(QWidget* parent, const QString& name);
    QString Text() const { return toPlainText(); }
    void SetText(const QString& t) { setPlainText(t); }

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// A date edit that can be left empty: "dd/mm/yyyy" typed (the digits fill the mask, the slashes
// may be typed or not), pasted or picked from a calendar.
class DateEdit : public QLineEdit, public EditEvents {
    Q_OBJECT
public:
    DateEdit(QWidget* parent, const QString& name);
    // The month the calendar opens at while the field is empty (the window's period); without it,
    // the current month.
    std::function<QDate()> CalendarStart;
    // Invalid QDate when empty.
    QDate Date() const;
    void SetDate(const QDate& d);
    void Clear() { SetDate(QDate()); }
    bool IsEmpty() const;
    void SetReadOnly(bool ro);
    // Opens the calendar (its button, or Alt+Down).
    void DropDown();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    // Checks the typed text: a text that is not a date raises.
    void checkText() const;
    void commitText() override { checkText(); }

private:
    QToolButton* button_;
};

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    CheckBox(QWidget* parent, const QString& name, const QString& caption);
    bool Checked() const { return isChecked(); }
    // Setting from code runs OnClick only when the state changes.
    void SetChecked(bool on);
    std::function<void()> OnClick;

protected:
    void nextCheckState() override;
};

// Option buttons in a framed group, one column by default; ItemIndex -1 = none.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(QWidget* parent, const QString& name, const QString& caption, const QStringList& items = {});
    void SetItems(const QStringList& items);
    QStringList Items() const { return items_; }
    int ItemIndex() const;
    // From code: runs OnClick only when the index changes.
    void SetItemIndex(int index);
    void SetColumns(int columns);
    QRadioButton* Button(int index) const;
    std::function<void()> OnClick;

protected:
    virtual void userPicked(int index);
    void setIndexQuietly(int index);

private:
    void rebuild();
    QStringList items_;
    int columns_ = 1;
    QButtonGroup* group_;
    QList<QRadioButton*> buttons_;
};

// The closed box of a drop-down list whose entry is wider than the box (opt as the box's own
// initStyleOption fills it): the text ends in an
// ellipsis, and its tooltip (when the box has none of its own) shows it whole.
void PaintComboElided(QComboBox& box, QStyleOptionComboBox& opt);
bool ComboToolTip(QComboBox& box, QEvent* event);

// A drop-down list with a value per item ("Excel", "PDF"; or obligation descriptions and ids).
class ComboBox : public QComboBox, public EditEvents {
    Q_OBJECT
public:
    ComboBox(QWidget* parent, const QString& name);
    void AddItem(const QString& text, const QVariant& value = {});
    void ClearItems() { clear(); }
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int i) { setCurrentIndex(i); }
    QString Text() const { return currentText(); }
    QVariant Value() const { return currentData(); }
    void SetReadOnly(bool ro) { readOnly_ = ro; }
    bool ReadOnly() const { return readOnly_; }
    std::function<void()> OnChange;
    void showPopup() override;

protected:
    // The user chose an entry.
    virtual void activatedIndex(int index);
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;
    bool readOnly_ = false;
    bool showing_ = false;
};

}  // namespace ui
