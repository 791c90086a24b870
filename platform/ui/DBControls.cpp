/*
 * Ties Qt widgets to one field each of a dataset's current row. A FieldLink turns dataset
 * notifications into callbacks: a data change ends in showField, which copies the field into the
 * widget, and an update request ends in commitText, which copies pending text back. The edit, memo
 * and date controls only mark themselves modified while the user types and write later, whereas
 * check box, radio group and combos write at the moment of the choice. Writing to a field goes
 * through enterEdit first. The showing_ flag keeps changes made by the program from being taken
 * for typing.
 */
#include "ui/DBControls.h"

#include "ui/Formats.h"
#include "ui/Handler.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyleOptionComboBox>
#include <QRadioButton>
#include <QRegularExpression>

namespace ui {

// ---- link ----

sql::Field* FieldLink::Field() const
{
    // The activity test comes first because DataSet() is dereferenced right after it.
    if (!Active() || FieldName.isEmpty())
        return nullptr;
    return DataSet()->FindField(FieldName);
}

bool FieldLink::CanModify() const
{
    sql::Field* f = Field();
    // A field that is not null implies an active link, so DataSet() can be dereferenced at the end
    // of this chain.
    return f && !f->ReadOnly() && !f->Calculated() && DataSet()->CanModify();
}

void FieldLink::ActiveChanged()
{
    data();
    if (OnStateChange)
        OnStateChange();
}

void FieldLink::StateChanged()
{
    if (OnStateChange)
        OnStateChange();
    // Cancel brings the old values back without assigning a field.
    if (State() == sql::DataSetState::Browse)
        data();
}

void FieldLink::DataSetChanged() { data(); }
void FieldLink::DataSetScrolled() { data(); }

void FieldLink::RecordChanged(sql::Field* f)
{
    // A null field means that any field may have changed, so the value is shown again. Otherwise
    // only news of the bound field counts, whatever the case of its name.
    if (!f || f->FieldName().compare(FieldName, Qt::CaseInsensitive) == 0)
        data();
}

void FieldLink::UpdateData()
{
    // Controls that store at once, such as the check box, leave OnUpdateData unset because they
    // hold nothing pending.
    if (OnUpdateData)
        OnUpdateData();
}

void DataAware::SetDataSource(sql::DataSource* source)
{
    link_.SetSource(source);
    showField();
}

void DataAware::SetDataField(const QString& name)
{
    // Assigning the name raises no notification, so the new field has to be shown by hand.
    link_.FieldName = name;
    showField();
}

namespace {
// Enters edit state for a control that is about to change its field; false when it may not.
bool enterEdit(FieldLink& link)
{
    if (!link.CanModify())
        return false;
    if (link.Editing())
        return true;
    // Stays false when Edit does not run to its end inside Run, so a failed Edit counts as a
    // refusal.
    bool ok = false;
    Run([&] { ok = link.Edit(); });
    return ok;
}
}  // namespace

// ---- DBEdit ----

DBEdit::DBEdit(QWidget* parent, const QString& name) : QLineEdit(parent)
{
    setObjectName(name);
    link_.OnDataChange = [this] { showField(); };
    link_.OnUpdateData = [this] { commitText(); };
    // textChanged also fires for setText, not just for keystrokes. That is why showField has to
    // raise showing_ around its own setText.
    connect(this, &QLineEdit::textChanged, this, [this] { changed(); });
}

void DBEdit::SetLocked(bool locked)
{
    setReadOnly(locked);
    SetColor(this, locked ? clScrollBar : clWindow);
}

void DBEdit::showField()
{
    // Reached when entering edit state notifies the link while changed() is still at work; the
    // typed text must survive that.
    if (showing_)
        return;
    showing_ = true;
    sql::Field* f = Field();
    setText(!f ? QString() : hasFocus() ? f->EditText() : f->DisplayText());
    // Kept under showing_ because a lower limit can cut the text, which would again look like
    // typing.
    if (f && f->Size() > 0)
        setMaxLength(f->Size());
    showing_ = false;
    // Widget and field now agree, so nothing is pending. Esc and refused edits rely on this to
    // drop typed text.
    modified_ = false;
}

void DBEdit::changed()
{
    if (showing_)
        return;
    // Entering edit state must not show the field again over what is being typed.
    showing_ = true;
    const bool editing = enterEdit(link_);
    showing_ = false;
    // With "abc" in a read-only field, typing "d" gives "abcd" in the box; enterEdit refuses and
    // showField puts "abc" back.
    if (!editing) {
        showField();
        return;
    }
    modified_ = true;
}

void DBEdit::commitText()
{
    // Without this test each update request would write the field even though the user typed
    // nothing.
    if (!modified_)
        return;
    sql::Field* f = Field();
    if (!f)
        return;
    // Edit state may have ended since the typing began, so it is asked for again before the write.
    if (!enterEdit(link_)) {
        showField();
        return;
    }
    f->SetString(text());
    // Cleared only after SetString returns; an exception from it skips this line.
    modified_ = false;
}

void DBEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    // Swaps the display text for the edit text now that the box has focus, but must not overwrite
    // text still waiting to be written.
    if (!modified_)
        showField();
    handleFocusIn(e);
}

void DBEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    handleFocusOut(e);
    // Tested after handleFocusOut, so it sees what that left behind: pending text stays in the
    // box, otherwise the display text comes back.
    if (!modified_)
        showField();
}

void DBEdit::keyPressEvent(QKeyEvent* e)
{
    if (handleKey(e))
        return;
    // Esc is swallowed only when there is typed text to drop; an untouched edit passes it on to
    // QLineEdit. Only the text is reverted here, and the dataset keeps the edit state that typing
    // began.
    if (e->key() == Qt::Key_Escape && modified_) {
        // Esc drops what was typed, as a data-aware edit does.
        showField();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

// ---- DBButtonEdit ----

DBButtonEdit::DBButtonEdit(QWidget* parent, const QString& name) : DBEdit(parent, name)
{
    button_ = new QToolButton(this);
    button_->setObjectName(name + QStringLiteral("_Button"));
    button_->setText(QStringLiteral("..."));
    // Clicking the button leaves the focus in the edit, so no focus-out handling runs before
    // OnButtonClick.
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setCursor(Qt::ArrowCursor);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 1, 0);
    lay->addStretch(1);
    lay->addWidget(button_);
    // The button lies on top of the edit, so the right margin keeps text from running beneath it.
    setTextMargins(0, 0, 22, 0);
    connect(button_, &QToolButton::clicked, this, [this] {
        if (OnButtonClick)
            Run(OnButtonClick);
    });
}

// Calls the handler without Run, so an exception reaches the calling code. The user's click and F3
// go through Run instead.
void DBButtonEdit::ClickButton()
{
    if (OnButtonClick)
        OnButtonClick();
}

void DBButtonEdit::keyPressEvent(QKeyEvent* e)
{
    // An OnKeyDown handler takes precedence: when one is set, F3 goes down the ordinary key path.
    // Without one, F3 is consumed even if the button cannot act.
    if (e->key() == Qt::Key_F3 && e->modifiers() == Qt::NoModifier && !OnKeyDown) {
        // F3 is the button's click: nothing when the button or the edit cannot act.
        if (OnButtonClick && button_->isEnabled() && isEnabled() && !isReadOnly())
            Run(OnButtonClick);
        return;
    }
    DBEdit::keyPressEvent(e);
}

// ---- DBText ----

DBText::DBText(QWidget* parent, const QString& name) : QLabel(parent)
{
    setObjectName(name);
    setTextFormat(Qt::PlainText);
    link_.OnDataChange = [this] { showField(); };
}

// No showing_ flag is needed, since a label takes no input and has no change signal connected
// here.
void DBText::showField()
{
    sql::Field* f = Field();
    setText(f ? f->DisplayText() : QString());
}

// ---- DBMemo ----

DBMemo::DBMemo(QWidget* parent, const QString& name) : QPlainTextEdit(parent)
{
    setObjectName(name);
    // Tab moves on to the next control, so it cannot be typed into the memo.
    setTabChangesFocus(true);
    link_.OnDataChange = [this] { showField(); };
    link_.OnUpdateData = [this] { commitText(); };
    connect(this, &QPlainTextEdit::textChanged, this, [this] { changed(); });
}

void DBMemo::showField()
{
    if (showing_)
        return;
    showing_ = true;
    sql::Field* f = Field();
    setPlainText(f ? f->AsString() : QString());
    showing_ = false;
    modified_ = false;
}

void DBMemo::changed()
{
    if (showing_)
        return;
    // Entering edit state may notify the link, and showField would then replace the text just
    // typed with the old value.
    showing_ = true;
    const bool editing = enterEdit(link_);
    showing_ = false;
    if (!editing) {
        showField();
        return;
    }
    modified_ = true;
}

void DBMemo::commitText()
{
    if (!modified_)
        return;
    sql::Field* f = Field();
    // A refusal here leaves the typed text in place and still marked as modified, unlike DBEdit,
    // which shows the field again.
    if (!f || !enterEdit(link_))
        return;
    // The field keeps the system's line breaks.
    QString t = toPlainText();
    // toPlainText separates lines with a single "\n", so "a\nb" (3 characters) is stored as
    // "a\r\nb" (4 characters).
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    f->SetString(t);
    modified_ = false;
}

// The memo shows the same text with and without focus, so neither focus handler has to show the
// field again.
void DBMemo::focusInEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusInEvent(e);
    handleFocusIn(e);
}

void DBMemo::focusOutEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusOutEvent(e);
    handleFocusOut(e);
}

void DBMemo::keyPressEvent(QKeyEvent* e)
{
    if (!handleKey(e))
        QPlainTextEdit::keyPressEvent(e);
}

// ---- DBDateEdit ----

DBDateEdit::DBDateEdit(QWidget* parent, const QString& name) : DateEdit(parent, name)
{
    link_.OnDataChange = [this] { showField(); };
    link_.OnUpdateData = [this] { commitText(); };
    connect(this, &QLineEdit::textChanged, this, [this] { changed(); });
}

void DBDateEdit::SetLocked(bool locked)
{
    SetReadOnly(locked);
    SetColor(this, locked ? clScrollBar : clWindow);
}

void DBDateEdit::showField()
{
    if (showing_)
        return;
    showing_ = true;
    sql::Field* f = Field();
    // An invalid QDate stands for "no date" in both directions: a NULL or missing field is shown
    // as one, and commitText clears the field when it reads one.
    SetDate(f && !f->IsNull() ? f->AsDate() : QDate());
    showing_ = false;
    modified_ = false;
}

void DBDateEdit::changed()
{
    if (showing_)
        return;
    showing_ = true;
    const bool editing = enterEdit(link_);
    showing_ = false;
    if (!editing) {
        showField();
        return;
    }
    modified_ = true;
}

void DBDateEdit::commitText()
{
    // Runs even when nothing is pending, and before Date() is read, so the date stored comes from
    // the text as this check leaves it.
    checkText();
    if (!modified_)
        return;
    sql::Field* f = Field();
    if (!f || !enterEdit(link_))
        return;
    const QDate d = Date();
    if (d.isValid())
        f->SetDate(d);
    else
        f->Clear();
    modified_ = false;
}

void DBDateEdit::focusInEvent(QFocusEvent* e) { DateEdit::focusInEvent(e); }

void DBDateEdit::focusOutEvent(QFocusEvent* e)
{
    DateEdit::focusOutEvent(e);
    if (!modified_)
        showField();
}

// ---- DBCheckBox ----

DBCheckBox::DBCheckBox(QWidget* parent, const QString& name, const QString& caption) : QCheckBox(caption, parent)
{
    setObjectName(name);
    link_.OnDataChange = [this] { showField(); };
}

void DBCheckBox::showField()
{
    showing_ = true;
    sql::Field* f = Field();
    // Everything but ValueChecked shows as unchecked: with the default "1", a field holding "0",
    // "2" or NULL clears the box.
    setChecked(f && !f->IsNull() && f->AsString().compare(ValueChecked, Qt::CaseInsensitive) == 0);
    showing_ = false;
}

bool DBCheckBox::store(bool on)
{
    sql::Field* f = Field();
    if (!f || !enterEdit(link_))
        return false;
    f->SetString(on ? ValueChecked : ValueUnchecked);
    return true;
}

// Qt calls this for the user's click or key, not for setChecked. Overriding it lets the value be
// stored before the box changes.
void DBCheckBox::nextCheckState()
{
    if (readOnly_)
        return;
    const bool on = !isChecked();
    bool stored = false;
    // Covers both failures: Run is false when the write throws, and stored is false when there is
    // no field or editing is refused. Either way the box keeps its state and OnClick does not run.
    if (!Run([&] { stored = store(on); }) || !stored)
        return;
    setChecked(on);
    if (OnClick)
        Run(OnClick);
}

// Works for code, even on an unbound box: the state changes whether or not store() found a field
// to write. Exceptions from the store or from OnClick reach the caller.
void DBCheckBox::SetChecked(bool on)
{
    if (on == isChecked())
        return;
    store(on);
    showing_ = true;
    setChecked(on);
    showing_ = false;
    if (OnClick)
        OnClick();
}

// ---- DBRadioGroup ----

DBRadioGroup::DBRadioGroup(QWidget* parent, const QString& name, const QString& caption, const QStringList& items,
                           const QStringList& values)
    : RadioGroup(parent, name, caption, items), values_(values)
{
    link_.OnDataChange = [this] { showField(); };
}

void DBRadioGroup::SetValues(const QStringList& values)
{
    values_ = values;
    showField();
}

QString DBRadioGroup::valueAt(int index) const
{
    if (index < 0)
        return {};
    // Values may be fewer than items. With items A, B, C and values "0", "2", index 1 gives "2"
    // and index 2 falls back to the caption "C".
    if (index < values_.size())
        return values_[index];
    return Items().value(index);
}

QString DBRadioGroup::Value() const { return valueAt(ItemIndex()); }

void DBRadioGroup::showField()
{
    sql::Field* f = Field();
    int index = -1;
    if (f && !f->IsNull()) {
        const QString v = f->AsString();
        for (int i = 0; i < Items().size(); ++i)
            if (valueAt(i) == v) {
                index = i;
                break;
            }
    }
    setIndexQuietly(index);
}

void DBRadioGroup::userPicked(int index)
{
    sql::Field* f = Field();
    bool stored = false;
    if (!readOnly_ && f)
        Run([&] {
            if (enterEdit(link_)) {
                f->SetString(valueAt(index));
                stored = true;
            }
        });
    // Read-only, unbound, refused and failed writes all end here, and the selection returns to
    // what the field holds. The base class hears of the pick only once the value is stored.
    if (!stored) {
        showField();
        return;
    }
    RadioGroup::userPicked(index);
}

void DBRadioGroup::SetItemIndex(int index)
{
    if (index == ItemIndex())
        return;
    // With no field, or when editing is refused, nothing is written but the item is still
    // selected. A negative index clears the field to NULL; with values "0", "2", "1", index 1
    // stores "2".
    if (sql::Field* f = Field(); f && enterEdit(link_)) {
        if (index < 0)
            f->Clear();
        else
            f->SetString(valueAt(index));
    }
    setIndexQuietly(index);
    if (OnClick)
        OnClick();
}

// ---- DBComboBox ----

DBComboBox::DBComboBox(QWidget* parent, const QString& name) : ComboBox(parent, name)
{
    link_.OnDataChange = [this] { showField(); };
}

void DBComboBox::SetItems(const QStringList& items, const QStringList& values)
{
    showing_ = true;
    clear();
    // An item without a value gets an invalid QVariant, which Values() takes as the sign to use
    // the item's text.
    for (int i = 0; i < items.size(); ++i)
        addItem(items[i], i < values.size() ? QVariant(values[i]) : QVariant());
    showing_ = false;
    // Filling an empty combo makes Qt select its first entry, so the field's own value has to be
    // selected again.
    showField();
}

QStringList DBComboBox::Values() const
{
    QStringList out;
    // Yields one text per item in item order, so a position in this list is also the combo index;
    // showField and activatedIndex depend on that.
    for (int i = 0; i < count(); ++i)
        out << (itemData(i).isValid() ? itemData(i).toString() : itemText(i));
    return out;
}

void DBComboBox::SetLocked(bool locked)
{
    SetReadOnly(locked);
    SetColor(this, locked ? clScrollBar : clWindow);
}

void DBComboBox::showField()
{
    showing_ = true;
    sql::Field* f = Field();
    int index = -1;
    // A value found in no item gives -1, which leaves the combo without a selection.
    if (f && !f->IsNull())
        index = int(Values().indexOf(f->AsString()));
    setCurrentIndex(index);
    showing_ = false;
}

void DBComboBox::activatedIndex(int index)
{
    sql::Field* f = Field();
    bool stored = false;
    if (f)
        Run([&] {
            if (enterEdit(link_)) {
                f->SetString(Values().value(index));
                stored = true;
            }
        });
    // Unless the value reached the field, the selection goes back to the field's value and the
    // base class handling is skipped.
    if (!stored) {
        showField();
        return;
    }
    ComboBox::activatedIndex(index);
}

// ---- DBLookupComboBox ----

namespace {
// Builds the text under which a key is looked up in keyTexts_, so it has to match what
// Field::AsString gives for the same value.
QString keyText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return DisplayText(v);
    default:
        break;
    }
    QString t = v.toString();
    // Exact decimals arrive with a point; fields show them with a comma.
    static const QRegularExpression dec(QStringLiteral("^-?\\d+\\.\\d+$"));
    // "12.50" becomes "12.5" and then "12,5"; "3.00" loses its zeros and then its point, giving
    // "3". A whole number such as "10" does not match, so its zeros stay.
    if (dec.match(t).hasMatch()) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
        t.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    return t;
}
}  // namespace

DBLookupComboBox::DBLookupComboBox(QWidget* parent, const QString& name) : QComboBox(parent)
{
    setObjectName(name);
    // ListLink calls its owner without a null test, so this must be set before a list source is
    // attached.
    list_.owner = this;
    link_.OnDataChange = [this] { showField(); };
    // activated fires for the user's choice only, so setCurrentIndex from code never ends in
    // picked().
    connect(this, &QComboBox::activated, this, [this](int i) { picked(i); });
}

void DBLookupComboBox::SetListSource(sql::DataSource* source)
{
    list_.SetSource(source);
    RefreshList();
}

void DBLookupComboBox::RefreshList()
{
    // Remembered by key text and not by index, because the rows may come back in another order.
    // With no selection the index is -1 and this is an empty string.
    const QString keep = keyTexts_.value(currentIndex());
    showing_ = true;
    clear();
    keys_.clear();
    keyTexts_.clear();
    sql::Query* q = list_.DataSet();
    if (q && q->Active()) {
        sql::Field* key = q->FindField(KeyField);
        sql::Field* shown = q->FindField(ListField.isEmpty() ? KeyField : ListField);
        if (key && shown) {
            // Item, key and key text are appended together, so the combo index, the positions in
            // both lists and the dataset row number agree. picked() relies on this when it moves
            // the list dataset.
            for (int r = 0; r < q->RecordCount(); ++r)
                q->VisitRow(r, [&] {
                    addItem(shown->DisplayText());
                    keys_ << key->Value();
                    keyTexts_ << key->AsString();
                });
        }
    }
    showing_ = false;
    // A bound combo follows its field; an unbound one gets its former choice back, or none if that
    // key is gone.
    if (link_.Source())
        showField();
    else
        setCurrentIndex(int(keyTexts_.indexOf(keep)));
}

int DBLookupComboBox::indexOfKey(const QVariant& key) const { return int(keyTexts_.indexOf(keyText(key))); }

QVariant DBLookupComboBox::KeyValue() const { return keys_.value(currentIndex()); }

// Changes only what is shown: the field is not written, the list dataset does not move and
// OnChange does not run.
void DBLookupComboBox::SetKeyValue(const QVariant& key)
{
    showing_ = true;
    setCurrentIndex(indexOfKey(key));
    showing_ = false;
}

void DBLookupComboBox::SetLocked(bool locked)
{
    readOnly_ = locked;
    SetColor(this, locked ? clScrollBar : clWindow);
}

void DBLookupComboBox::showField()
{
    // An unbound chooser has no field to follow; going on would clear the user's choice.
    if (!link_.Source())
        return;
    sql::Field* f = Field();
    showing_ = true;
    setCurrentIndex(f && !f->IsNull() ? int(keyTexts_.indexOf(f->AsString())) : -1);
    showing_ = false;
}

void DBLookupComboBox::picked(int index)
{
    if (showing_ || index < 0 || index >= keys_.size())
        return;
    const bool ok = Run([&] {
        if (link_.Source()) {
            sql::Field* f = Field();
            if (!f || !enterEdit(link_))
                throw sql::SilentAbort();
            f->SetValue(keys_[index]);
        }
        if (sql::Query* q = list_.DataSet(); q && q->Active() && q->RecNo() != index)
            q->MoveTo(index);
    });
    // For a bound combo this restores the field's entry; for an unbound one showField returns at
    // once.
    if (!ok) {
        showField();
        return;
    }
    if (OnChange)
        Run(OnChange);
}

void DBLookupComboBox::focusInEvent(QFocusEvent* e)
{
    QComboBox::focusInEvent(e);
    handleFocusIn(e);
}

void DBLookupComboBox::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    handleFocusOut(e);
}

void DBLookupComboBox::keyPressEvent(QKeyEvent* e)
{
    if (handleKey(e))
        return;
    // Tab and Backtab still pass so that the focus can leave a read-only combo. Other keys are
    // ignored, which lets the parent widget handle them.
    if (readOnly_ && e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab) {
        e->ignore();
        return;
    }
    QComboBox::keyPressEvent(e);
}

void DBLookupComboBox::mousePressEvent(QMouseEvent* e)
{
    if (!readOnly_)
        QComboBox::mousePressEvent(e);
}

void DBLookupComboBox::wheelEvent(QWheelEvent* e)
{
    // The wheel would otherwise change the entry without the list ever being opened.
    if (!readOnly_)
        QComboBox::wheelEvent(e);
}

void DBLookupComboBox::showPopup()
{
    WidenPopup(this);
    QComboBox::showPopup();
}

void DBLookupComboBox::paintEvent(QPaintEvent*)
{
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    PaintComboElided(*this, opt);
}

bool DBLookupComboBox::event(QEvent* e)
{
    if (ComboToolTip(*this, e))
        return true;
    return QComboBox::event(e);
}

}  // namespace ui
