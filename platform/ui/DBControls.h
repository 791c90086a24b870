#pragma once
// Data-aware controls: each shows one field of the current row of a DataSource and writes what
// the user gives it into that field. Typing (or clicking) puts the dataset into edit state when
// the source allows it; the value reaches the field when the control is left or when the dataset
// is about to post or move. A control bound to nothing, to a closed dataset or to a read-only
// field refuses input.

#include "sql/DataSource.h"
#include "ui/Controls.h"

#include <QCheckBox>
#include <QLabel>

namespace ui {

// The link of one control to one field.
class FieldLink : public sql::DataLink {
public:
    QString FieldName;
    // The bound field of the current dataset, nullptr while inactive or unknown.
    sql::Field* Field() const;
    // The dataset can be edited through this link right now (without entering edit state).
    bool CanModify() const;

    std::function<void()> OnDataChange;   // show the field again
    std::function<void()> OnStateChange;  // editing began or ended
    std::function<void()> OnUpdateData;   // write pending input into the field

protected:
    void ActiveChanged() override;
    void StateChanged() override;
    void DataSetChanged() override;
    void DataSetScrolled() override;
    void RecordChanged(sql::Field* f) override;
    void UpdateData() override;

private:
    void data() const
    {
        if (OnDataChange)
            OnDataChange();
    }
};

// What every data-aware control offers.
class DataAware {
public:
    virtual ~DataAware() = default;
    void SetDataSource(sql::DataSource* source);
    sql::DataSource* DataSource() const { return link_.Source(); }
    void SetDataField(const QString& name);
    const QString& DataField() const { return link_.FieldName; }
    sql::Field* Field() const { return link_.Field(); }

protected:
    FieldLink link_;
    virtual void showField() = 0;
};

// Edit box bound to a field: the field's edit text while focused, its display text otherwise.
class DBEdit : public QLineEdit, public EditEvents, public DataAware {
    Q_OBJECT
public:
    DBEdit(QWidget* parent, const QString& name);
    void SetReadOnly(bool ro) { setReadOnly(ro); }
    // Read-only and painted grey, or editable in the window colour.
    void SetLocked(bool locked);
    QString Text() const { return text(); }

protected:
    void showField() override;
    void commitText() override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void changed();
    bool modified_ = false;
    bool showing_ = false;
};

// Edit with a button at its right (the look-up); F3 in the edit clicks the button.
class DBButtonEdit : public DBEdit {
    Q_OBJECT
public:
    DBButtonEdit(QWidget* parent, const QString& name);
    QToolButton* Button() const { return button_; }
    void ClickButton();
    std::function<void()> OnButtonClick;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QToolButton* button_;
};

// Display-only text of a field (DBText).
class DBText : public QLabel, public DataAware {
    Q_OBJECT
public:
    DBText(QWidget* parent, const QString& name);

protected:
    void showField() override;
};

class DBMemo : public QPlainTextEdit, public EditEvents, public DataAware {
    Q_OBJECT
public:
    DBMemo(QWidget* parent, const QString& name);
    QString Text() const { return toPlainText(); }

protected:
    void showField() override;
    void commitText() override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void changed();
    bool modified_ = false;
    bool showing_ = false;
};

// Date edit bound to a date field; left empty it stores NULL.
class DBDateEdit : public DateEdit, public DataAware {
    Q_OBJECT
public:
    DBDateEdit(QWidget* parent, const QString& name);
    void SetLocked(bool locked);

protected:
    void showField() override;
    void commitText() override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void changed();
    bool modified_ = false;
    bool showing_ = false;
};

// Check box storing one value when checked and another when not ("1"/"0" by default). The
// user's click and SetChecked from code (when the state changes) run OnClick after the value
// reached the field; showing another row does not.
class DBCheckBox : public QCheckBox, public DataAware {
    Q_OBJECT
public:
    DBCheckBox(QWidget* parent, const QString& name, const QString& caption);
    QString ValueChecked = QStringLiteral("1");
    QString ValueUnchecked = QStringLiteral("0");
    bool Checked() const { return isChecked(); }
    void SetChecked(bool on);
    // A read-only box keeps its state against the user's clicks.
    void SetReadOnly(bool ro) { readOnly_ = ro; }
    bool ReadOnly() const { return readOnly_; }
    std::function<void()> OnClick;

protected:
    void showField() override;
    void nextCheckState() override;
    bool store(bool on);

private:
    bool showing_ = false;
    bool readOnly_ = false;
};

// Radio group storing Values[i] for item i, in the order given (for example "0", "2", "1");
// without values the item captions are stored. A field value found in no item selects none.
class DBRadioGroup : public RadioGroup, public DataAware {
    Q_OBJECT
public:
    DBRadioGroup(QWidget* parent, const QString& name, const QString& caption, const QStringList& items = {},
                 const QStringList& values = {});
    void SetValues(const QStringList& values);
    QStringList Values() const { return values_; }
    // Value of the selected item (empty when none).
    QString Value() const;
    // From code: selects the item, stores its value, runs OnClick when the index changes.
    void SetItemIndex(int index);
    void SetReadOnly(bool ro) { readOnly_ = ro; }
    bool ReadOnly() const { return readOnly_; }

protected:
    void showField() override;
    void userPicked(int index) override;

private:
    QString valueAt(int index) const;
    QStringList values_;
    bool showing_ = false;
    bool readOnly_ = false;
};

// Drop-down list of items with a value each, bound to a field: it stores the value (the item's
// text when the item has no value).
class DBComboBox : public ComboBox, public DataAware {
    Q_OBJECT
public:
    DBComboBox(QWidget* parent, const QString& name);
    // Fills the items and their values (the values list may be empty: texts are stored).
    void SetItems(const QStringList& items, const QStringList& values = {});
    QStringList Values() const;
    void SetLocked(bool locked);

protected:
    void showField() override;
    void commitText() override {}
    void activatedIndex(int index) override;
};

// Lookup combo: the rows of its own list source, showing ListField and standing for KeyField.
// Bound to a field (DataSource/DataField) it stores the key there; bound to nothing it is a
// chooser. Choosing an entry moves the list dataset to that row in either case.
class DBLookupComboBox : public QComboBox, public EditEvents, public DataAware {
    Q_OBJECT
public:
    DBLookupComboBox(QWidget* parent, const QString& name);
    void SetListSource(sql::DataSource* source);
    sql::DataSource* ListSource() const { return list_.Source(); }
    QString KeyField, ListField;
    // The key shown (invalid when none); setting it shows the entry with that key.
    QVariant KeyValue() const;
    void SetKeyValue(const QVariant& key);
    QString Text() const { return currentText(); }
    // Reads the list rows again.
    void RefreshList();
    // Read-only: the list opens for no one; painted grey.
    void SetLocked(bool locked);
    void SetReadOnly(bool ro) { readOnly_ = ro; }
    bool ReadOnly() const { return readOnly_; }
    std::function<void()> OnChange;

protected:
    void showField() override;
    void commitText() override {}
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void showPopup() override;
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;

private:
    class ListLink : public sql::DataLink {
    public:
        DBLookupComboBox* owner = nullptr;
        void ActiveChanged() override { owner->RefreshList(); }
        void DataSetChanged() override { owner->RefreshList(); }
    };
    void picked(int index);
    int indexOfKey(const QVariant& key) const;
    ListLink list_;
    QVariantList keys_;
    QStringList keyTexts_;
    bool showing_ = false;
    bool readOnly_ = false;
};

}  // namespace ui
