/*
 * Builds the kit's plain widgets on top of the Qt ones and gives them a common event model.
 * Changes made by the user arrive through Qt signals or overridden event methods and run the
 * std::function handlers inside Run, while the setters that notify call the handler directly. The
 * edits and the combo box pass each key through EditEvents::handleKey before Qt sees it, and hand
 * focus changes to the shared enter and exit handling after Qt has dealt with them. The combo box
 * also paints its own closed text, with measurements that its tooltip repeats.
 */
#include "ui/Controls.h"

#include "ui/Formats.h"
#include "ui/Handler.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QAbstractItemView>
#include <QScrollBar>
#include <QRadioButton>
#include <QScreen>
#include <QHelpEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolTip>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <algorithm>

namespace ui {

// A const at namespace scope is private to its file unless declared extern before, so these
// definitions need the declarations in the header to be visible to the linker.
const QColor clWindow(255, 255, 255);
const QColor clScrollBar(200, 200, 200);
const QColor clMenu(240, 240, 240);
const QColor clBtnFace(240, 240, 240);
const QColor clWhite(255, 255, 255);
const QColor clNavy(0, 0, 128);
const QColor clBlack(0, 0, 0);

// Base is the role that text fields paint their background with and Window the one of plain
// widgets, so setting both serves either kind. A plain widget paints its Window colour only with
// the automatic fill on.
void SetColor(QWidget* w, const QColor& background)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::Window, background);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void SetFontColor(QWidget* w, const QColor& color)
{
    // The disabled group keeps the style's grey, so a disabled button or label looks disabled.
    QPalette p = w->palette();
    // Edits draw with Text, labels with WindowText and buttons with ButtonText; setting all three
    // lets one call serve any of them.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Text, color);
        p.setColor(g, QPalette::WindowText, color);
        p.setColor(g, QPalette::ButtonText, color);
    }
    w->setPalette(p);
}

// Measures every entry and raises the minimum width of the list, never lowering it: after long
// entries are replaced by short ones the list stays wide.
void WidenPopup(QComboBox* box)
{
    int largura = 0;
    const QFontMetrics fm(box->view()->font());
    for (int i = 0; i < box->count(); ++i)
        largura = std::max(largura, fm.horizontalAdvance(box->itemText(i)));
    // Room for margins and the scroll bar is added to the longest text: 200 pixels of text, an
    // average character of 7 and a bar of 15 need 200 + 21 + 15 = 236.
    const int precisa = largura + 3 * fm.averageCharWidth() + box->view()->verticalScrollBar()->sizeHint().width();
    // A width the caller asked for stays when it is larger.
    box->view()->setMinimumWidth(std::max(box->view()->minimumWidth(), precisa));
}

namespace {
// Takes the pictures from the application's style, so the QApplication must exist first. Some
// glyphs share a picture, as Preview and Find do. The switch has no default, which lets the
// compiler warn about a Glyph left out of it.
QIcon glyphIcon(Glyph g)
{
    QStyle* s = QApplication::style();
    switch (g) {
    case Glyph::None: return {};
    case Glyph::Exit: return s->standardIcon(QStyle::SP_DialogCloseButton);
    case Glyph::Print: return s->standardIcon(QStyle::SP_FileDialogDetailedView);
    case Glyph::Preview: return s->standardIcon(QStyle::SP_FileDialogContentsView);
    case Glyph::Find: return s->standardIcon(QStyle::SP_FileDialogContentsView);
    case Glyph::Details: return s->standardIcon(QStyle::SP_FileDialogInfoView);
    case Glyph::Chart: return s->standardIcon(QStyle::SP_FileDialogListView);
    case Glyph::Ok: return s->standardIcon(QStyle::SP_DialogOkButton);
    case Glyph::Cancel: return s->standardIcon(QStyle::SP_DialogCancelButton);
    case Glyph::Save: return s->standardIcon(QStyle::SP_DialogSaveButton);
    case Glyph::New: return s->standardIcon(QStyle::SP_FileIcon);
    case Glyph::Edit: return s->standardIcon(QStyle::SP_FileDialogDetailedView);
    case Glyph::Delete: return s->standardIcon(QStyle::SP_TrashIcon);
    case Glyph::Filter: return s->standardIcon(QStyle::SP_FileDialogListView);
    case Glyph::Export: return s->standardIcon(QStyle::SP_ArrowRight);
    case Glyph::Mail: return s->standardIcon(QStyle::SP_MessageBoxInformation);
    case Glyph::Folder: return s->standardIcon(QStyle::SP_DirOpenIcon);
    case Glyph::Info: return s->standardIcon(QStyle::SP_MessageBoxInformation);
    }
    return {};
}
}  // namespace

// ---- speed button ----

SpeedButton::SpeedButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint, Glyph glyph)
    : QToolButton(parent)
{
    setObjectName(name);
    setText(caption);
    SetHint(hint);
    SetGlyph(glyph);
    setAutoRaise(true);
    // Speed buttons never take the focus: Enter and Tab walk the fields only.
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(glyph == Glyph::None ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
    setMinimumWidth(65);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    SetFontColor(this, clNavy);
    // A user's click goes through Run. Click() skips both this signal and the enabled check, so
    // what OnClick raises there reaches the caller.
    connect(this, &QToolButton::clicked, this, [this] {
        if (OnClick)
            Run(OnClick);
    });
}

void SpeedButton::SetHint(const QString& h)
{
    setToolTip(h);
    setStatusTip(h);
}

void SpeedButton::SetGlyph(Glyph g)
{
    setIcon(glyphIcon(g));
    setIconSize(QSize(20, 20));
    setToolButtonStyle(g == Glyph::None ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
}

void SpeedButton::Click()
{
    if (OnClick)
        OnClick();
}

// ---- tool bar, panels ----

ToolBar::ToolBar(QWidget* parent, const QString& name) : QFrame(parent)
{
    setObjectName(name);
    SetColor(this, clWhite);
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(2, 1, 2, 1);
    layout_->setSpacing(5);
    // This stretch must stay the last item of the row: it pushes the buttons to the left, and the
    // insertions below count back from it.
    layout_->addStretch(1);
}

SpeedButton* ToolBar::AddButton(const QString& name, const QString& caption, const QString& hint, Glyph glyph,
                               QWidget* before)
{
    auto* b = new SpeedButton(this, name, caption, hint, glyph);
    // A null before, or a widget that is not in this row, gives -1 and means the end. With two
    // buttons the row has 3 items, so the new one goes in at index 2 and the stretch moves to 3.
    const int at = before ? layout_->indexOf(before) : -1;
    layout_->insertWidget(at >= 0 ? at : layout_->count() - 1, b);
    return b;
}

QFrame* ToolBar::AddSeparator(const QString& name, QWidget* before)
{
    auto* f = new QFrame(this);
    f->setObjectName(name);
    f->setFrameShape(QFrame::VLine);
    f->setFrameShadow(QFrame::Sunken);
    const int at = before ? layout_->indexOf(before) : -1;
    layout_->insertWidget(at >= 0 ? at : layout_->count() - 1, f);
    return f;
}

void ToolBar::AddWidget(QWidget* w) { layout_->insertWidget(layout_->count() - 1, w); }

Panel::Panel(QWidget* parent, const QString& name, const QColor& color) : QFrame(parent)
{
    setObjectName(name);
    // The default QColor is invalid and leaves the panel with the palette it inherits.
    if (color.isValid())
        SetColor(this, color);
}

Bevel::Bevel(QWidget* parent, const QString& name) : QFrame(parent)
{
    setObjectName(name);
    setFrameShape(QFrame::HLine);
    setFrameShadow(QFrame::Sunken);
}

Label::Label(QWidget* parent, const QString& name, const QString& caption) : QLabel(caption, parent)
{
    setObjectName(name);
}

GroupBox::GroupBox(QWidget* parent, const QString& name, const QString& caption) : QGroupBox(caption, parent)
{
    setObjectName(name);
}

// ---- page control ----

PageControl::PageControl(QWidget* parent, const QString& name) : QTabWidget(parent)
{
    setObjectName(name);
    tabBar()->setFocusPolicy(Qt::NoFocus);
    // Qt emits this for a change made in code too, including the first page added to an empty
    // control, so OnChange is not limited to the user's clicks.
    connect(this, &QTabWidget::currentChanged, this, [this] {
        if (OnChange)
            Run(OnChange);
    });
}

QWidget* PageControl::AddPage(const QString& name, const QString& caption)
{
    auto* page = new QWidget(this);
    page->setObjectName(name);
    addTab(page, caption);
    return page;
}

void PageControl::SetTabVisible(QWidget* page, bool visible)
{
    const int i = indexOf(page);
    if (i >= 0)
        setTabVisible(i, visible);
}

bool PageControl::TabVisible(QWidget* page) const
{
    const int i = indexOf(page);
    // A page that is not in this control counts as hidden; the index is tested before it is used.
    return i >= 0 && isTabVisible(i);
}

void PageControl::SetActivePage(QWidget* page)
{
    const int i = indexOf(page);
    if (i >= 0) {
        // Activating a hidden page also shows its tab, so a caller that hid it must hide it again
        // afterwards. A page of another control is ignored.
        if (!isTabVisible(i))
            setTabVisible(i, true);
        setCurrentIndex(i);
    }
}

// ---- edits ----

bool EditEvents::handleKey(QKeyEvent* e)
{
    bool handled = false;
    if (OnKeyDown)
        Run([&] { OnKeyDown(e, handled); });
    // F3Button is a QPointer and turns null when the button is destroyed. A disabled button
    // ignores click(), yet the key is still swallowed.
    if (!handled && e->key() == Qt::Key_F3 && e->modifiers() == Qt::NoModifier && F3Button) {
        F3Button->click();
        handled = true;
    }
    return handled;
}

Edit::Edit(QWidget* parent, const QString& name) : QLineEdit(parent) { setObjectName(name); }

// The Qt class goes first, so the enter handling finds the cursor and selection already settled
// and may change them.
void Edit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    handleFocusIn(e);
}

void Edit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    handleFocusOut(e);
}

void Edit::keyPressEvent(QKeyEvent* e)
{
    if (!handleKey(e))
        QLineEdit::keyPressEvent(e);
}

Memo::Memo(QWidget* parent, const QString& name) : QPlainTextEdit(parent)
{
    setObjectName(name);
    // Tab moves on to the next field instead of being typed into the text.
    setTabChangesFocus(true);
}

void Memo::focusInEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusInEvent(e);
    handleFocusIn(e);
}

void Memo::focusOutEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusOutEvent(e);
    handleFocusOut(e);
}

void Memo::keyPressEvent(QKeyEvent* e)
{
    if (!handleKey(e))
        QPlainTextEdit::keyPressEvent(e);
}

// ---- date edit ----

DateEdit::DateEdit(QWidget* parent, const QString& name) : QLineEdit(parent)
{
    setObjectName(name);
    // Digits typed or pasted fill the day, month and year in turn; a typed slash at a slash is taken.
    setInputMask(QStringLiteral("00/00/0000; "));
    button_ = new QToolButton(this);
    button_->setArrowType(Qt::DownArrow);
    // The arrow takes no focus of its own, so opening the calendar does not move the focus from
    // the field to the button.
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setCursor(Qt::ArrowCursor);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 1, 0);
    lay->addStretch(1);
    lay->addWidget(button_);
    // Keeps the text from running under the arrow button, which lies inside the edit.
    setTextMargins(0, 0, 18, 0);
    connect(button_, &QToolButton::clicked, this, [this] { DropDown(); });
}

// A text that StrToDate does not accept gives an invalid date, just as an empty field does;
// checkText tells the two apart.
QDate DateEdit::Date() const
{
    if (IsEmpty())
        return {};
    auto d = StrToDate(text());
    return d ? *d : QDate();
}

void DateEdit::SetDate(const QDate& d)
{
    setText(d.isValid() ? DateToStr(d) : QString());
    // Typing into an emptied field fills it from the day on.
    if (!d.isValid())
        setCursorPosition(0);
}

bool DateEdit::IsEmpty() const
{
    QString t = text();
    // With an input mask, text() keeps the separators, so an untouched field reads "//" and not an
    // empty string. One typed digit is enough to make the field not empty.
    t.remove(QLatin1Char('/')).remove(QLatin1Char(' ')).remove(QLatin1Char('_'));
    return t.isEmpty();
}

void DateEdit::SetReadOnly(bool ro)
{
    setReadOnly(ro);
    button_->setEnabled(!ro);
}

// The mask admits digits in any combination and does not require all of them, so the date itself
// is checked here. An empty field passes.
void DateEdit::checkText() const
{
    if (!IsEmpty() && !StrToDate(text()))
        throw Error(QStringLiteral("'%1' não é uma data válida").arg(text()));
}

void DateEdit::DropDown()
{
    // A read-only field has its button disabled but still receives Alt+Down, so the check is
    // needed here as well.
    if (isReadOnly() || !isEnabled())
        return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto* cal = new QCalendarWidget(menu);
    cal->setObjectName(QStringLiteral("calendario"));
    cal->setLocale(ScreenLocale());
    // The field's own date wins, then the window's CalendarStart. If neither gives a valid date
    // the calendar is left at its default, today.
    const QDate inicio = Date().isValid() ? Date() : CalendarStart ? CalendarStart() : QDate();
    if (inicio.isValid()) {
        cal->setSelectedDate(inicio);
        cal->setCurrentPage(inicio.year(), inicio.month());
    }
    auto* act = new QWidgetAction(menu);
    // The action takes ownership of the calendar, and the menu owns the action, so everything goes
    // when the menu closes.
    act->setDefaultWidget(cal);
    menu->addAction(act);
    connect(cal, &QCalendarWidget::clicked, this, [this, menu](const QDate& d) {
        SetDate(d);
        menu->close();
    });
    // Below the field when it fits on the screen, else above it; never past a screen edge.
    const QSize tamanho = menu->sizeHint();
    QPoint pos = mapToGlobal(QPoint(0, height()));
    if (QScreen* tela = screen()) {
        const QRect area = tela->availableGeometry();
        // QRect::bottom() is the last row inside the area, hence the + 1. On a screen 1040 high, a
        // field at 1000 with height 24 and a menu of 200 would end at 1224, so the menu moves up
        // to 1000 - 200 = 800.
        if (pos.y() + tamanho.height() > area.bottom() + 1)
            pos.setY(mapToGlobal(QPoint(0, 0)).y() - tamanho.height());
        // std::clamp needs its lower bound not above the upper one; the max ensures that for a
        // menu taller than the screen, which then starts at the top edge.
        pos.setY(std::clamp(pos.y(), area.top(), std::max(area.top(), area.bottom() + 1 - tamanho.height())));
        pos.setX(std::clamp(pos.x(), area.left(), std::max(area.left(), area.right() + 1 - tamanho.width())));
    }
    menu->popup(pos);
}

void DateEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    if (IsEmpty())
        setCursorPosition(0);
    handleFocusIn(e);
}

void DateEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    handleFocusOut(e);
}

void DateEdit::mouseReleaseEvent(QMouseEvent* e)
{
    QLineEdit::mouseReleaseEvent(e);
    // A click into an empty field starts at the day, not where the mouse landed.
    if (IsEmpty() && !hasSelectedText())
        setCursorPosition(0);
}

void DateEdit::keyPressEvent(QKeyEvent* e)
{
    // OnKeyDown and F3 come before Alt+Down, so a window can block the calendar by marking the key
    // handled.
    if (handleKey(e))
        return;
    if (e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier)) {
        DropDown();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

// ---- check box ----

CheckBox::CheckBox(QWidget* parent, const QString& name, const QString& caption) : QCheckBox(caption, parent)
{
    setObjectName(name);
}

void CheckBox::SetChecked(bool on)
{
    if (on == isChecked())
        return;
    // setChecked does not pass through nextCheckState, so OnClick runs once, from here, and
    // outside Run.
    setChecked(on);
    if (OnClick)
        OnClick();
}

// Qt calls this when the box is clicked or toggled by key. The state is advanced first, so OnClick
// reads the new one.
void CheckBox::nextCheckState()
{
    QCheckBox::nextCheckState();
    if (OnClick)
        Run(OnClick);
}

// ---- radio group ----

RadioGroup::RadioGroup(QWidget* parent, const QString& name, const QString& caption, const QStringList& items)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this))
{
    setObjectName(name);
    group_->setExclusive(true);
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) { userPicked(id); });
    SetItems(items);
}

void RadioGroup::SetItems(const QStringList& items)
{
    items_ = items;
    rebuild();
}

void RadioGroup::SetColumns(int columns)
{
    // At least one column, since rebuild divides by this number.
    columns_ = std::max(1, columns);
    rebuild();
}

// Recreates all buttons, so pointers obtained from Button() before are no longer valid. The choice
// is kept by index, not by text, and OnClick does not run.
void RadioGroup::rebuild()
{
    // Must be read before the buttons are deleted, because the choice is stored only in them.
    const int keep = ItemIndex();
    for (auto* b : buttons_) {
        group_->removeButton(b);
        delete b;
    }
    buttons_.clear();
    // A widget accepts a new layout only once the old one is gone.
    delete layout();
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    // Rounded up, and filled column by column: 5 items in 2 columns give (5 + 2 - 1) / 2 = 3 rows,
    // so item 3 lands in row 0 of column 1.
    const int rows = (int(items_.size()) + columns_ - 1) / columns_;
    for (int i = 0; i < items_.size(); ++i) {
        auto* b = new QRadioButton(items_[i], this);
        b->setObjectName(objectName() + QStringLiteral("_%1").arg(i));
        group_->addButton(b, i);
        buttons_ << b;
        grid->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
    }
    // An index beyond the new list becomes -1, no choice; a -1 stays -1.
    setIndexQuietly(keep < items_.size() ? keep : -1);
}

int RadioGroup::ItemIndex() const
{
    for (int i = 0; i < buttons_.size(); ++i)
        if (buttons_[i]->isChecked())
            return i;
    return -1;
}

void RadioGroup::setIndexQuietly(int index)
{
    // An exclusive group refuses to uncheck its checked button, so -1 could not clear the choice
    // without lifting the rule for a moment. setChecked does not emit idClicked, which keeps
    // userPicked out of it.
    group_->setExclusive(false);
    for (int i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setChecked(i == index);
    group_->setExclusive(true);
}

void RadioGroup::SetItemIndex(int index)
{
    if (index == ItemIndex())
        return;
    setIndexQuietly(index);
    if (OnClick)
        OnClick();
}

// Null for an index outside the list.
QRadioButton* RadioGroup::Button(int index) const { return buttons_.value(index); }

// Also reached when the user clicks the option already chosen, whereas SetItemIndex stays silent
// if nothing changes.
void RadioGroup::userPicked(int)
{
    if (OnClick)
        Run(OnClick);
}

// ---- combo box ----

ComboBox::ComboBox(QWidget* parent, const QString& name) : QComboBox(parent)
{
    setObjectName(name);
    // Qt emits activated only for a choice by the user, even of the same entry again; SetItemIndex
    // therefore does not run OnChange.
    connect(this, &QComboBox::activated, this, [this](int i) { activatedIndex(i); });
}

void ComboBox::activatedIndex(int)
{
    if (OnChange)
        Run(OnChange);
}

void ComboBox::mousePressEvent(QMouseEvent* e)
{
    // A read-only combo stays enabled and keeps its normal look and focus, so mouse, wheel and
    // keys are each blocked on their own.
    if (readOnly_)
        return;
    QComboBox::mousePressEvent(e);
}

void ComboBox::wheelEvent(QWheelEvent* e)
{
    if (readOnly_)
        return;
    QComboBox::wheelEvent(e);
}

void ComboBox::showPopup()
{
    // Measured at every opening, so entries added since the last one count.
    WidenPopup(this);
    QComboBox::showPopup();
}

void ComboBox::AddItem(const QString& text, const QVariant& value) { addItem(text, value); }

void ComboBox::focusInEvent(QFocusEvent* e)
{
    QComboBox::focusInEvent(e);
    handleFocusIn(e);
}

void ComboBox::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    handleFocusOut(e);
}

void ComboBox::keyPressEvent(QKeyEvent* e)
{
    if (handleKey(e))
        return;
    // OnKeyDown and F3 have already had their turn and work in a locked box too. Ignoring the
    // event passes the key to the parent, so Enter or Esc can still reach the window.
    if (readOnly_ && e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab) {
        e->ignore();
        return;
    }
    QComboBox::keyPressEvent(e);
}

namespace {
QRect comboTextRect(const QComboBox& box, const QStyleOptionComboBox& opt)
{
    return box.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &box);
}
}  // namespace

// Draws the frame and arrow first and the text over them. It changes opt (text and palette), so
// the caller should not reuse it as the box's original state.
void PaintComboElided(QComboBox& box, QStyleOptionComboBox& opt)
{
    QStylePainter p(&box);
    p.setPen(box.palette().color(QPalette::Text));
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    if (box.currentIndex() < 0 && !box.placeholderText().isEmpty()) {
        // The label is drawn with ButtonText, so the placeholder's colour has to be put into that
        // role.
        opt.palette.setBrush(QPalette::ButtonText, opt.palette.placeholderText());
        opt.currentText = box.placeholderText();
    }
    if (!box.isEditable()) {
        // ComboToolTip subtracts the same 4 pixels; change both together. With a text area of 100,
        // a text of 96 is shown whole and one of 97 is cut and gets the tooltip.
        const int largura = comboTextRect(box, opt).width() - 4;
        opt.currentText = box.fontMetrics().elidedText(opt.currentText, Qt::ElideRight, std::max(0, largura));
    }
    p.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

bool ComboToolTip(QComboBox& box, QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !box.toolTip().isEmpty() || box.isEditable())
        return false;
    // The option is filled by hand because initStyleOption is protected in QComboBox and this
    // function takes any combo box.
    QStyleOptionComboBox opt;
    opt.initFrom(&box);
    opt.frame = box.hasFrame();
    opt.subControls = QStyle::SC_All;
    const QString texto = box.currentText();
    if (texto.isEmpty() || box.fontMetrics().horizontalAdvance(texto) <= comboTextRect(box, opt).width() - 4)
        return false;
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), texto, &box);
    return true;
}

void ComboBox::paintEvent(QPaintEvent*)
{
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    PaintComboElided(*this, opt);
}

bool ComboBox::event(QEvent* e)
{
    // True means the tip was shown and the event is used up; otherwise Qt handles it, including a
    // tooltip set on the box itself.
    if (ComboToolTip(*this, e))
        return true;
    return QComboBox::event(e);
}

}  // namespace ui
