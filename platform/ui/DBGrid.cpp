/*
 * Shows a query as a table without keeping a copy of its cells. The model asks the query for a
 * value whenever the view paints, and the delegate's editors send text back through the model's
 * setData, which moves the query, validates, stores and may post. In the other direction the link
 * turns the dataset's notifications into calls that refresh the rows, follow the current record or
 * commit an open editor. Two flags keep these paths from feeding each other: writing mutes
 * refreshes during a store, and syncing_ marks cell moves that come from the dataset. Totals are
 * computed on demand and cached until a notification or a column change clears them.
 */
#include "ui/DBGrid.h"

#include "ui/Dialogs.h"
#include "ui/Formats.h"
#include "ui/Handler.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

namespace ui {

namespace {
// Decides both which columns align right by default and which fields take part in sums, minimum
// and maximum.
bool isNumeric(sql::DataType t)
{
    return t == sql::DataType::Integer || t == sql::DataType::Float || t == sql::DataType::Numeric;
}

// A field's value as a decimal text, for sums.
QString decimalOf(sql::Field& f)
{
    const QVariant v = f.Value();
    // Fifteen significant digits drop the binary tail of a double: 0.1 + 0.2 comes out as 0.3 and
    // not 0.30000000000000004.
    if (f.Type() == sql::DataType::Float)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// The exact sum of decimal texts ("-123.45"), while it fits 36 digits; amounts add up to the cent
// whatever their size.
class ExactSum {
public:
    // Keeps the total as an integer plus a count of decimals. With 12.5 held as 125 at scale 1,
    // adding "-0.25" raises the total to 1250 at scale 2, subtracts 25 and leaves 1225, read back
    // as 12.25. After one failure ok_ stays false and later texts are ignored, since a partial
    // total would be wrong.
    void Add(std::string_view t)
    {
        if (!ok_)
            return;
        bool negative = false;
        size_t i = 0;
        if (i < t.size() && (t[i] == '-' || t[i] == '+'))
            negative = t[i++] == '-';
        __int128 v = 0;
        int digits = 0, scale = 0;
        bool point = false;
        for (; i < t.size(); ++i) {
            const char c = t[i];
            if (c == '.' && !point) {
                point = true;
                continue;
            }
            // An exponent, a blank, a second point or a 37th digit ends the exact sum. Leading
            // zeros count as digits too.
            if (c < '0' || c > '9' || ++digits > 36) {
                ok_ = false;
                return;
            }
            v = v * 10 + (c - '0');
            if (point)
                ++scale;
        }
        // The total is brought up to the new value's decimals here; the loop after it does the
        // reverse for a value with fewer decimals. The scale only grows, so no digit is ever
        // rounded away.
        while (scale_ < scale) {
            if (!fits(sum_ * 10)) {
                ok_ = false;
                return;
            }
            sum_ *= 10;
            ++scale_;
        }
        for (int k = scale; k < scale_; ++k) {
            if (!fits(v * 10)) {
                ok_ = false;
                return;
            }
            v *= 10;
        }
        // Both operands are below 10^37 in size here, so the addition itself cannot overflow; the
        // check afterwards keeps that true for the next call.
        sum_ += negative ? -v : v;
        ok_ = fits(sum_);
    }
    bool Ok() const { return ok_; }
    // Call it only while Ok() holds. The do loop yields "0" for a zero total.
    QString Text() const
    {
        __int128 a = sum_ < 0 ? -sum_ : sum_;
        QString digits;
        do {
            digits.prepend(QChar(u'0' + int(a % 10)));
            a /= 10;
        } while (a > 0);
        // Pads with zeros so that a digit stands before the point: 5 at scale 2 becomes "005" and
        // then "0.05".
        if (digits.size() <= scale_)
            digits = QString(scale_ - int(digits.size()) + 1, u'0') + digits;
        if (scale_ > 0)
            digits.insert(digits.size() - scale_, u'.');
        return sum_ < 0 ? u'-' + digits : digits;
    }

private:
    // The bound is 10^37, not the limit of the type. A value that passed can be multiplied by ten
    // once more and stay under 10^38, which a signed 128-bit integer still holds, so callers may
    // multiply first and test afterwards.
    static bool fits(__int128 x)
    {
        static const __int128 limit = [] {
            __int128 l = 1;
            for (int k = 0; k < 37; ++k)
                l *= 10;
            return l;
        }();
        return x < limit && x > -limit;
    }
    __int128 sum_ = 0;
    int scale_ = 0;
    bool ok_ = true;
};
}  // namespace

// ---- column ----

int GridColumn::Index() const
{
    // Found by address, so the number is right after columns are added or cleared; -1 means the
    // grid does not hold this column.
    for (int i = 0; i < grid_->ColumnCount(); ++i)
        if (&grid_->Columns(i) == this)
            return i;
    return -1;
}

// Looked up by name on each call and not kept, so a query that was closed and opened again gives
// its present field. Callers must expect nullptr when the query is closed or has no such field.
sql::Field* GridColumn::Field() const
{
    sql::Query* q = grid_->DataSet();
    return q && q->Active() ? q->FindField(fieldName_) : nullptr;
}

// Setters that affect what is shown end here, so one call applies widths and visibility, drops the
// cached totals and repaints.
void GridColumn::changed() { grid_->columnChanged(Index()); }

GridColumn& GridColumn::SetCaption(const QString& c) { caption_ = c; changed(); return *this; }
GridColumn& GridColumn::SetVisible(bool on) { visible_ = on; changed(); return *this; }
GridColumn& GridColumn::SetWidth(int w) { width_ = w; changed(); return *this; }
GridColumn& GridColumn::SetDisplayFormat(const QString& f) { format_ = f; changed(); return *this; }
GridColumn& GridColumn::SetAlignment(Qt::Alignment a) { alignment_ = a; changed(); return *this; }
GridColumn& GridColumn::SetHeaderAlignment(Qt::Alignment a) { headerAlignment_ = a; changed(); return *this; }
GridColumn& GridColumn::SetReadOnly(bool on) { readOnly_ = on; changed(); return *this; }
GridColumn& GridColumn::SetBand(int band) { band_ = band; changed(); return *this; }
GridColumn& GridColumn::SetColor(const QColor& c) { color_ = c; changed(); return *this; }
// Nothing on screen depends on this, so there is no changed(); setData reads it when a value is
// stored.
GridColumn& GridColumn::SetPostOnChange(bool on) { postOnChange_ = on; return *this; }

GridColumn& GridColumn::SetSearchButton(std::function<void()> onClick)
{
    OnSearchClick = std::move(onClick);
    changed();
    return *this;
}

// An alignment set by the caller wins, then the kind of column, then the field's type. While the
// query is closed there is no field to ask, so a numeric column without its own alignment falls to
// the left.
Qt::Alignment GridColumn::Alignment() const
{
    if (alignment_)
        return alignment_;
    if (kind_ == Kind::CheckBox || kind_ == Kind::Button)
        return Qt::AlignCenter;
    sql::Field* f = Field();
    return (f && isNumeric(f->Type()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

GridColumn& GridColumn::SetCheckBox(const QString& checked, const QString& unchecked)
{
    kind_ = Kind::CheckBox;
    checked_ = checked;
    unchecked_ = unchecked;
    changed();
    return *this;
}

GridColumn& GridColumn::SetPickList(const QStringList& items)
{
    kind_ = Kind::PickList;
    pickList_ = items;
    changed();
    return *this;
}

GridColumn& GridColumn::SetButton(const QString& caption, std::function<void()> onClick)
{
    kind_ = Kind::Button;
    buttonCaption_ = caption;
    OnButtonClick = std::move(onClick);
    changed();
    return *this;
}

GridColumn& GridColumn::SetFooter(Summary kind, const QString& format)
{
    footerKind_ = kind;
    footerFormat_ = format;
    changed();
    return *this;
}

// ---- model ----

// A caption broken into lines at its blanks so that each line fits the column (a word wider
// than the column keeps a line of its own).
QString CaptionLines(const QString& caption, const QFontMetrics& fm, int width)
{
    // A section without width yet, or a caption that already fits, keeps the text untouched,
    // including any double blanks that the splitting below would collapse.
    if (width <= 0 || fm.horizontalAdvance(caption) <= width)
        return caption;
    QStringList lines;
    QString line;
    // With words 40, 30 and 60 pixels wide, blanks of 4 and a width of 80, the first two share a
    // line (74) and the third starts another, as 138 would not fit.
    for (const QString& word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && fm.horizontalAdvance(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines.join(QLatin1Char('\n'));
}

// Holds no data of its own: counts and values are read from the query at each call. The view
// therefore knows of a change only when the grid emits dataChanged or resets the model.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(DBGrid* g) : QAbstractTableModel(g), grid(g) {}
    DBGrid* grid;
    // True while setData runs. The grid's datasetChanged and rowChanged return early then, so the
    // notifications raised by moving, editing and posting do not reset the model under the cell
    // being written.
    bool writing = false;

    int rowCount(const QModelIndex& parent = {}) const override
    {
        if (parent.isValid())
            return 0;
        sql::Query* q = grid->DataSet();
        return q && q->Active() ? q->RecordCount() : 0;
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : grid->ColumnCount(); }

    // Runs read with the query showing the given row: in place for the current row, through
    // VisitRow for another. With a closed query or a row out of range read does not run at all, so
    // callers set their default result beforehand.
    template <class F> void atRow(int row, F&& read) const
    {
        sql::Query* q = grid->DataSet();
        if (!q || !q->Active() || row < 0 || row >= q->RecordCount())
            return;
        if (row == q->RecNo())
            read();
        else
            q->VisitRow(row, read);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const GridColumn& c = grid->Columns(index.column());
        if (role == Qt::TextAlignmentRole)
            return int(c.Alignment());
        if (role == Qt::BackgroundRole)
            return c.Color().isValid() ? QVariant(c.Color()) : QVariant();
        // The remaining roles are turned away before the query is touched, since the view asks for
        // many roles per cell and visiting a row costs more than this test.
        if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::CheckStateRole)
            return {};
        sql::Field* f = c.Field();
        if (!f)
            return {};
        QVariant out;
        atRow(index.row(), [&] {
            // A check box column gives no text, only a state. Null and every value other than the
            // checked one show as unchecked, and case does not matter: "s" matches a checked value
            // of "S".
            if (c.kind() == GridColumn::Kind::CheckBox) {
                if (role == Qt::CheckStateRole)
                    out = !f->IsNull() && f->AsString().compare(c.ValueChecked(), Qt::CaseInsensitive) == 0 ? Qt::Checked
                                                                                                            : Qt::Unchecked;
            } else if (c.kind() == GridColumn::Kind::Button) {
                if (role == Qt::DisplayRole)
                    out = c.ButtonCaption();
            } else if (role == Qt::DisplayRole) {
                out = grid->formatCell(c, *f);
            } else if (role == Qt::EditRole) {
                // The editor starts from the field's edit text and not from the formatted text
                // shown in the cell.
                out = f->EditText();
            }
        });
        return out;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (!index.isValid())
            return fl;
        const GridColumn& c = grid->Columns(index.column());
        sql::Field* f = c.Field();
        sql::Query* q = grid->DataSet();
        // Grid, column, field and query must all allow the change. With AutoEdit off on the data
        // source, cells open only once the query is already in Edit or Insert.
        const bool editable = !grid->ReadOnly() && !c.ReadOnly() && f && !f->ReadOnly() && !f->Calculated() && q &&
                              q->CanModify() && (!grid->DataSource() || grid->DataSource()->AutoEdit() ||
                                                 q->State() == sql::DataSetState::Edit ||
                                                 q->State() == sql::DataSetState::Insert);
        if (!editable)
            return fl;
        // A check box is toggled in place and gets no editor. Button cells stay uneditable, as
        // their clicks are handled by the grid.
        if (c.kind() == GridColumn::Kind::CheckBox)
            return fl | Qt::ItemIsUserCheckable;
        if (c.kind() == GridColumn::Kind::Button)
            return fl;
        return fl | Qt::ItemIsEditable;
    }

    // Stores one cell in a fixed order: move to the row, validate, start the edit, write the
    // field, tell the column's handler, post if asked. It all happens inside Run, and a refusal
    // leaves through SilentAbort, so the steps after it are skipped and the result reports the
    // failure.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
            return false;
        const GridColumn& c = grid->Columns(index.column());
        sql::Query* q = grid->DataSet();
        writing = true;
        const bool ok = Run([&] {
            // The row must be current before anything is written, because field access acts on the
            // query's current record.
            if (q->RecNo() != index.row())
                q->MoveTo(index.row());
            // Asked for after the move, and again after OnValidate, since either may run code that
            // closes or reopens the query.
            sql::Field* f = c.Field();
            if (!f)
                throw sql::SilentAbort();
            QVariant texto = value;
            if (role != Qt::CheckStateRole && c.OnValidate) {
                // State and value are noted before the handler runs; a difference in either
                // afterwards shows that it stored something itself.
                const sql::DataSetState estado = q->State();
                const QVariant antes = f->Value();
                QString erro;
                bool recusado = false;
                c.OnValidate(texto, erro, recusado);
                if (recusado) {
                    if (!erro.isEmpty())
                        ShowError(erro);
                    throw sql::SilentAbort();
                }
                // A handler that stored the value itself (posted, written, reopened) is done.
                f = c.Field();
                if (!f || q->State() != estado || f->Value() != antes) {
                    // Leaving here skips the edit, the store and the post, but the value did
                    // change, so the column's change handler still runs.
                    if (c.OnValueChanged)
                        c.OnValueChanged();
                    return;
                }
            }
            // An edit or insert already in progress is joined and not started again, so several
            // cells of a row can be filled before one post.
            if (q->State() != sql::DataSetState::Edit && q->State() != sql::DataSetState::Insert) {
                if (grid->DataSource())
                    grid->DataSource()->Edit();
                else
                    q->Edit();
            }
            if (role == Qt::CheckStateRole)
                f->SetString(value.toInt() == Qt::Checked ? c.ValueChecked() : c.ValueUnchecked());
            else
                f->SetString(texto.toString());
            if (c.OnValueChanged)
                c.OnValueChanged();
            // The state is asked again because OnValueChanged may already have posted or cancelled
            // the record.
            if (c.PostOnChange() && (q->State() == sql::DataSetState::Edit || q->State() == sql::DataSetState::Insert))
                q->Post();
        });
        writing = false;
        // Refreshes were muted during the write, so the whole row is announced here, success or
        // not: other columns may show fields that changed along with this one, and a refused value
        // must give way to the stored one.
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
        return ok;
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || section < 0 || section >= grid->ColumnCount())
            return {};
        const GridColumn& c = grid->Columns(section);
        // The caption is wrapped to the section's present width less 8 pixels of padding. The
        // result changes with the width, which is why the grid emits headerDataChanged after each
        // section resize.
        if (role == Qt::DisplayRole)
            return CaptionLines(c.Caption(), grid->horizontalHeader()->fontMetrics(),
                                grid->horizontalHeader()->sectionSize(section) - 8);
        if (role == Qt::TextAlignmentRole)
            return int(c.HeaderAlignment() | Qt::AlignVCenter);
        return {};
    }

    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    // Split into begin and end so that the grid can change its own column list in between, as the
    // model's contract requires; Qt keeps the underlying calls protected.
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }
    void beginAddColumn(int at) { beginInsertColumns({}, at, at); }
    void endAddColumn() { endInsertColumns(); }
};

namespace {

// The editor of a cell with a search button: a line edit and the button at its right.
class SearchEditor : public QWidget {
public:
    SearchEditor(QWidget* parent, DBGrid* g, int column) : QWidget(parent)
    {
        setObjectName(QStringLiteral("SearchEditor"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        edit = new QLineEdit(this);
        edit->setFrame(false);
        button = new QToolButton(this);
        button->setObjectName(QStringLiteral("SearchButton"));
        button->setText(QStringLiteral("..."));
        // The button must not take the focus: commitText finds the open editor by climbing from
        // the focused widget, and a click should not end the editing before the handler below
        // runs.
        button->setFocusPolicy(Qt::NoFocus);
        row->addWidget(edit, 1);
        row->addWidget(button);
        // The view gives the focus to the whole editor; the proxy passes it to the line edit so
        // typing works at once.
        setFocusProxy(edit);
        // Enter writes the typed text as in any other cell.
        QObject::connect(edit, &QLineEdit::returnPressed, this, [g] { g->FinishEditing(); });
        QObject::connect(button, &QToolButton::clicked, this, [this, g, column] {
            // What was typed is dropped; the handler writes what the search returns.
            dropped = true;
            // The search is queued so that it runs after the editor has closed, when the handler
            // is free to open a dialog or write the field. By then the grid may be gone or have
            // fewer columns, hence the guarded pointer and the check on the number.
            QPointer<DBGrid> grid(g);
            QMetaObject::invokeMethod(g, [grid, column] {
                if (!grid || column >= grid->ColumnCount())
                    return;
                GridColumn& c = grid->Columns(column);
                if (c.OnSearchClick)
                    Run(c.OnSearchClick);
            }, Qt::QueuedConnection);
            // Closes the editor. Its commit reaches setModelData, which sees dropped and leaves
            // the model alone.
            g->FinishEditing();
        });
    }
    QLineEdit* edit;
    QToolButton* button;
    bool dropped = false;
};

class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(DBGrid* g) : QStyledItemDelegate(g), grid(g) {}
    DBGrid* grid;

    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override
    {
        const GridColumn& c = grid->Columns(index.column());
        if (c.kind() == GridColumn::Kind::Button) {
            QStyleOptionButton b;
            b.rect = opt.rect.adjusted(1, 1, -1, -1);
            b.text = c.ButtonCaption();
            b.state = QStyle::State_Enabled | QStyle::State_Raised;
            QApplication::style()->drawControl(QStyle::CE_PushButton, &b, p);
            return;
        }
        QStyledItemDelegate::paint(p, opt, index);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& opt, const QModelIndex& index) const override
    {
        // A pick list is tested first, so a column that has both a list and a search button gets
        // the list.
        const GridColumn& c = grid->Columns(index.column());
        if (c.kind() == GridColumn::Kind::PickList) {
            auto* cb = new QComboBox(parent);
            cb->addItems(c.PickList());
            return cb;
        }
        if (c.HasSearchButton())
            return new SearchEditor(parent, grid, index.column());
        return QStyledItemDelegate::createEditor(parent, opt, index);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* cb = qobject_cast<QComboBox*>(editor)) {
            cb->setCurrentIndex(cb->findText(index.data(Qt::EditRole).toString()));
            return;
        }
        // SearchEditor has no Q_OBJECT macro, so qobject_cast cannot recognise it and dynamic_cast
        // is needed.
        if (auto* se = dynamic_cast<SearchEditor*>(editor)) {
            se->edit->setText(index.data(Qt::EditRole).toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* cb = qobject_cast<QComboBox*>(editor)) {
            model->setData(index, cb->currentText(), Qt::EditRole);
            return;
        }
        if (auto* se = dynamic_cast<SearchEditor*>(editor)) {
            // After the search button was clicked the typed text is thrown away; writing it would
            // compete with the value the search is about to store.
            if (!se->dropped)
                model->setData(index, se->edit->text(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }
};

// Paints band captions over their columns, or footer summaries under them.
class Bar : public QWidget {
public:
    Bar(DBGrid* g, bool footer) : QWidget(g), grid(g), isFooter(footer) { setAutoFillBackground(true); }
    DBGrid* grid;
    bool isFooter;

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QHeaderView* h = grid->horizontalHeader();
        p.fillRect(rect(), palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::Mid));
        if (isFooter) {
            for (int i = 0; i < grid->ColumnCount(); ++i) {
                if (h->isSectionHidden(i))
                    continue;
                // The header reports positions already shifted by the horizontal scroll. They can
                // be used directly because layoutBars gives the bar the same left edge and width
                // as the viewport.
                QRect r(h->sectionViewportPosition(i), 0, h->sectionSize(i), height() - 1);
                p.setPen(palette().color(QPalette::Mid));
                p.drawRect(r);
                const QString t = grid->FooterText(i);
                if (!t.isEmpty()) {
                    p.setPen(palette().color(QPalette::ButtonText));
                    p.drawText(r.adjusted(3, 0, -3, 0), int(grid->Columns(i).Alignment()), t);
                }
            }
            return;
        }
        for (int b = 0; b < grid->BandCount(); ++b) {
            // A band stretches from its leftmost to its rightmost visible column: columns at 0 and
            // 100 with widths 100 and 60 give 0 to 160. The starting extremes stay crossed when
            // the band has no visible column, and it is then skipped.
            int left = INT_MAX, right = INT_MIN;
            for (int i = 0; i < grid->ColumnCount(); ++i) {
                if (h->isSectionHidden(i) || grid->Columns(i).Band() != b)
                    continue;
                left = std::min(left, h->sectionViewportPosition(i));
                right = std::max(right, h->sectionViewportPosition(i) + h->sectionSize(i));
            }
            if (left > right)
                continue;
            QRect r(left, 0, right - left - 1, height() - 1);
            p.setPen(palette().color(QPalette::Mid));
            p.drawRect(r);
            p.setPen(palette().color(QPalette::ButtonText));
            p.drawText(r, Qt::AlignCenter, grid->BandCaption(b));
        }
    }
};

}  // namespace

// ---- link ----

class DBGrid::Link : public sql::DataLink {
public:
    explicit Link(DBGrid* g) : grid(g) {}
    DBGrid* grid;  // nullptr while the grid goes away
    // Opening, closing, state and data changes all take the full refresh. A mere change of
    // position goes to scrolled, and a change within the record to rowChanged, which repaints one
    // row.
    void ActiveChanged() override
    {
        if (grid)
            grid->datasetChanged();
    }
    void StateChanged() override
    {
        if (grid)
            grid->datasetChanged();
    }
    void DataSetChanged() override
    {
        if (grid)
            grid->datasetChanged();
    }
    void DataSetScrolled() override
    {
        if (grid)
            grid->scrolled();
    }
    void RecordChanged(sql::Field*) override
    {
        if (grid)
            grid->rowChanged();
    }
    // Text still sitting in an open cell editor is handed to the field when the dataset calls for
    // pending input.
    void UpdateData() override
    {
        if (grid)
            grid->commitText();
    }
};

// ---- grid ----

DBGrid::DBGrid(QWidget* parent, const QString& name) : QTableView(parent), link_(std::make_unique<Link>(this))
{
    setObjectName(name);
    model_ = new GridModel(this);
    setModel(model_);
    setItemDelegate(new GridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(14);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    // Double click is left out of the triggers because it runs OnDblClick.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Tab leaves the grid for the next control instead of walking through the cells.
    setTabKeyNavigation(false);
    footer_ = new Bar(this, true);
    footer_->hide();
    bandBar_ = new Bar(this, false);
    bandBar_->hide();
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        // A button cell has its own action on each click, so a double click on it must not also
        // run the grid's handler.
        if (i.isValid() && Columns(i.column()).kind() == GridColumn::Kind::Button)
            return;
        if (OnDblClick)
            Run(OnDblClick);
    });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (!i.isValid())
            return;
        GridColumn& c = Columns(i.column());
        if (c.kind() == GridColumn::Kind::Button && c.OnButtonClick)
            Run(c.OnButtonClick);
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (OnTitleClick && section >= 0 && section < ColumnCount())
            Run([&] { OnTitleClick(Columns(section)); });
    });
    // The bars are separate widgets that draw from the header's positions, so a column resize or a
    // horizontal scroll has to repaint them explicitly.
    auto repaintBars = [this] {
        footer_->update();
        bandBar_->update();
    };
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, repaintBars);
    // A caption wraps anew to its column's width.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section) { emit model_->headerDataChanged(Qt::Horizontal, section, section); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, repaintBars);
}

DBGrid::~DBGrid()
{
    // Cleared before the source is detached: detaching may notify the link, and the link must not
    // call into a grid that is being destroyed.
    link_->grid = nullptr;
    link_->SetSource(nullptr);
}

void DBGrid::SetDataSource(sql::DataSource* source)
{
    link_->SetSource(source);
    datasetChanged();
}

sql::DataSource* DBGrid::DataSource() const { return link_->Source(); }
// Null unless the link is active, so the rest of the grid can treat a null query as nothing to
// show.
sql::Query* DBGrid::DataSet() const { return link_->Active() ? link_->DataSet() : nullptr; }

GridColumn& DBGrid::AddColumn(const QString& fieldName, const QString& caption, int width)
{
    // The first column added by code replaces the ones generated from the query's fields; from
    // then on the grid stops generating them.
    if (autoColumns_) {
        columns_.clear();
        autoColumns_ = false;
    }
    model_->beginAddColumn(ColumnCount());
    columns_.push_back(std::unique_ptr<GridColumn>(new GridColumn(this, fieldName, caption.isEmpty() ? fieldName : caption)));
    // Set directly and not through SetWidth, which would apply columns to the view while the
    // insertion is still open. applyColumns does it once the model has finished.
    columns_.back()->width_ = width;
    model_->endAddColumn();
    applyColumns();
    // Columns are held by pointer, so this reference stays valid while more are added. It ends
    // with ClearColumns.
    return *columns_.back();
}

GridColumn* DBGrid::ColumnByFieldName(const QString& name)
{
    for (auto& c : columns_)
        if (c->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

void DBGrid::ClearColumns()
{
    // With the list empty, the next dataset change generates columns from the fields again unless
    // some have been added by then.
    model_->beginReset();
    columns_.clear();
    autoColumns_ = false;
    model_->endReset();
}

int DBGrid::AddBand(const QString& caption)
{
    bands_ << caption;
    bandBar_->show();
    updateGeometries();
    // The returned number is what GridColumn::SetBand takes; bands are numbered from 0 in the
    // order they are added.
    return int(bands_.size()) - 1;
}

void DBGrid::SetReadOnly(bool on)
{
    // An open editor is committed before the flag is set, since afterwards flags() would refuse
    // its text.
    if (on && state() == QAbstractItemView::EditingState)
        commitText();
    readOnly_ = on;
    viewport()->update();
}

void DBGrid::SetMultiSelect(bool on)
{
    multiSelect_ = on;
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    // Falling back to single selection keeps only the current cell selected; the view does not
    // shrink an existing selection by itself.
    if (!on && selectionModel() && currentIndex().isValid())
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
}

void DBGrid::SetFooterVisible(bool on)
{
    footerVisible_ = on;
    footer_->setVisible(on);
    updateGeometries();
}

void DBGrid::columnChanged(int index)
{
    footerCache_.clear();
    // A column not in the grid has nothing to apply; only the cached totals are dropped.
    if (index < 0)
        return;
    applyColumns();
    emit model_->headerDataChanged(Qt::Horizontal, index, index);
    viewport()->update();
    footer_->update();
    bandBar_->update();
}

void DBGrid::applyColumns()
{
    for (int i = 0; i < ColumnCount(); ++i) {
        const GridColumn& c = Columns(i);
        setColumnHidden(i, !c.Visible());
        // A width of 0 means none was asked for, so the section keeps the size it has.
        if (c.Width() > 0)
            setColumnWidth(i, c.Width());
    }
    fitColumns();
}

void DBGrid::SetColumnsFitWidth(bool on)
{
    fitWidth_ = on;
    // Fitted columns fill the viewport exactly, so a horizontal scroll bar would have nothing to
    // scroll.
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (on)
        fitColumns();
    else
        applyColumns();
}

int DBGrid::FitColumnsToContents(int maxWidth)
{
    // Enough rows to see what the column holds, not a whole table's worth.
    constexpr int linhasMedidas = 500;
    const QFontMetrics fm(font());
    const QFontMetrics fmTitulo(horizontalHeader()->font());
    const int folga = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 14;
    const int linhas = std::min(model_->rowCount(), linhasMedidas);
    int total = 0;
    for (int c = 0; c < ColumnCount(); ++c) {
        if (!Columns(c).Visible())
            continue;
        // The extra 8 pixels match what headerData takes off before wrapping, so the caption stays
        // on one line unless maxWidth cuts the column. For example a caption of 60 with a margin
        // of 18 asks for 86, a widest cell of 90 raises that to 108, and a maxWidth of 100 brings
        // it to 100.
        int w = fmTitulo.horizontalAdvance(Columns(c).Caption()) + folga + 8;
        for (int r = 0; r < linhas; ++r)
            w = std::max(w, fm.horizontalAdvance(CellText(r, c)) + folga);
        if (maxWidth > 0)
            w = std::min(w, maxWidth);
        Columns(c).SetWidth(w);
        total += w;
    }
    return total;
}

// Shares the viewport among the visible columns in proportion to their widths. Widths 100, 200 and
// 100 in 501 pixels give 125, 250 and 125, and the last one then gets the pixel left over, 126.
void DBGrid::fitColumns()
{
    const int largura = viewport()->width();
    if (!fitWidth_ || largura <= 0 || ColumnCount() == 0)
        return;
    QHeaderView* h = horizontalHeader();
    std::vector<int> bases(size_t(ColumnCount()), 0);
    qint64 total = 0;
    for (int i = 0; i < ColumnCount(); ++i)
        if (Columns(i).Visible() && i < h->count()) {
            // The proportions come from the configured width and not from the section's present
            // size, so repeated fits do not accumulate rounding.
            bases[size_t(i)] = Columns(i).Width() > 0 ? Columns(i).Width() : h->defaultSectionSize();
            total += bases[size_t(i)];
        }
    if (total <= 0)
        return;
    // The last visible column takes what the rounding leaves.
    int resto = largura, ultima = -1;
    for (int i = 0; i < ColumnCount(); ++i)
        if (bases[size_t(i)] > 0) {
            // Multiplied in 64 bits, since a width times the viewport's width could pass the range
            // of int.
            const int w = int(qint64(bases[size_t(i)]) * largura / total);
            h->resizeSection(i, w);
            resto -= w;
            ultima = i;
        }
    if (ultima >= 0)
        h->resizeSection(ultima, h->sectionSize(ultima) + resto);
}

void DBGrid::ensureAutoColumns()
{
    sql::Query* q = DataSet();
    // Columns added by code are left alone. Generated ones are rebuilt on each call, so a
    // reference to one of them lasts only until the next dataset change.
    if (!q || (!columns_.empty() && !autoColumns_))
        return;
    columns_.clear();
    for (int i = 0; i < q->FieldCount(); ++i)
        columns_.push_back(std::unique_ptr<GridColumn>(new GridColumn(this, q->Fields(i).FieldName(), q->Fields(i).FieldName())));
    autoColumns_ = true;
}

void DBGrid::datasetChanged()
{
    // Cleared even during a write, because the values being stored change the totals too.
    footerCache_.clear();
    if (model_->writing)
        return;
    // Remembered now because a model reset forgets the current cell; the column is selected again
    // at the end.
    const int col = std::max(0, currentIndex().column());
    ensureAutoColumns();
    const int rows = model_->rowCount();
    // A reset drops the selection and any open editor, so it is kept for a changed number of rows
    // or columns. Otherwise announcing new data for the existing cells is enough.
    if (rows != rowsShown_ || model_->columnCount() != horizontalHeader()->count()) {
        model_->reset();
        applyColumns();
    } else if (rows > 0) {
        emit model_->dataChanged(model_->index(0, 0), model_->index(rows - 1, model_->columnCount() - 1));
    }
    rowsShown_ = rows;
    scrolled();
    if (col < model_->columnCount())
        SetSelectedIndex(col);
    footer_->update();
}

void DBGrid::scrolled()
{
    sql::Query* q = DataSet();
    if (!q || model_->columnCount() == 0)
        return;
    // Tells currentChanged that this move comes from the dataset; without it the grid would ask
    // the query to move to where it already is or is still heading.
    syncing_ = true;
    const int col = std::max(0, currentIndex().column());
    // The dataset following a click of the user's: the cells selected with it stay selected.
    const bool alreadyCurrent = multiSelect_ && currentIndex().isValid() && currentIndex().row() == q->RecNo();
    if (!alreadyCurrent && q->RecNo() >= 0 && q->RecNo() < model_->rowCount())
        setCurrentIndex(model_->index(q->RecNo(), col));
    syncing_ = false;
}

void DBGrid::rowChanged()
{
    footerCache_.clear();
    sql::Query* q = DataSet();
    if (!q || model_->writing)
        return;
    const int r = q->RecNo();
    if (r >= 0 && r < model_->rowCount())
        emit model_->dataChanged(model_->index(r, 0), model_->index(r, model_->columnCount() - 1));
    footer_->update();
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // This is the path from the user to the dataset: a new current cell on another row moves the
    // query. Moves made under syncing_ stop here.
    QTableView::currentChanged(current, previous);
    if (syncing_ || !current.isValid())
        return;
    // Letters typed for the incremental search belong to one row; going elsewhere starts a new
    // word.
    if (!previous.isValid() || current.row() != previous.row())
        searchText_.clear();
    sql::Query* q = DataSet();
    if (!q || current.row() == q->RecNo())
        return;
    const int col = current.column();
    if (!Run([&] { q->MoveTo(current.row()); })) {
        // The dataset refused to move (a pending edit failed to post): show where it stands.
        syncing_ = true;
        setCurrentIndex(model_->index(q->RecNo(), col));
        syncing_ = false;
    }
}

QString DBGrid::formatCell(const GridColumn& c, sql::Field& f) const
{
    if (c.DisplayFormat().isEmpty() || f.IsNull())
        return f.DisplayText();
    // A display format applies to numbers and dates only; other types, and nulls of any type, keep
    // the field's own display text.
    switch (f.Type()) {
    case sql::DataType::Integer:
    case sql::DataType::Numeric:
    case sql::DataType::Float:
    case sql::DataType::Date:
    case sql::DataType::DateTime:
        return sql::FormatField(f, c.DisplayFormat());
    default:
        return f.DisplayText();
    }
}

// Gives the text as displayed. Check box columns and rows out of range yield an empty string.
QString DBGrid::CellText(int row, int column) const
{
    if (column < 0 || column >= ColumnCount())
        return {};
    return model_->data(model_->index(row, column), Qt::DisplayRole).toString();
}

QVariant DBGrid::CellValue(int row, int column) const
{
    QVariant out;
    if (column < 0 || column >= ColumnCount())
        return out;
    sql::Field* f = Columns(column).Field();
    if (!f)
        return out;
    model_->atRow(row, [&] { out = f->Value(); });
    return out;
}

QVariant DBGrid::FooterValue(int column) const
{
    if (column < 0 || column >= ColumnCount())
        return {};
    // Computing a total visits all the rows, so the result is kept for later paints until
    // footerCache_ is cleared.
    auto it = footerCache_.find(column);
    if (it == footerCache_.end())
        it = footerCache_.emplace(column, computeFooter(column)).first;
    return it->second.value;
}

DBGrid::FooterCell DBGrid::computeFooter(int column) const
{
    const GridColumn& c = Columns(column);
    sql::Field* f = c.Field();
    sql::Query* q = DataSet();
    if (c.FooterKind() == GridColumn::Summary::None || !f || !q)
        return {};
    long double sum = 0;
    ExactSum exact;
    const bool exactColumn = f && (f->Type() == sql::DataType::Integer || f->Type() == sql::DataType::Numeric);
    qint64 count = 0;
    std::optional<long double> mn, mx;
    for (int r = 0; r < q->RecordCount(); ++r)
        model_->atRow(r, [&] {
            // Nulls are left out of every summary, the count included: 10, null and 20 count as 2
            // and average 15.
            if (f->IsNull())
                return;
            ++count;
            if (isNumeric(f->Type())) {
                const long double v = decimalOf(*f).toDouble();
                sum += v;
                // Integer and decimal columns are also added exactly. The floating sum runs
                // alongside for FooterValue and takes over the display when the exact one fails.
                if (exactColumn)
                    exact.Add(f->AsUtf8());
                mn = mn ? std::min(*mn, v) : v;
                mx = mx ? std::max(*mx, v) : v;
            }
        });
    switch (c.FooterKind()) {
    case GridColumn::Summary::Count: return {count, {}};
    // Without any value a sum is 0, while minimum, maximum and average are invalid, which
    // FooterText shows as blank.
    case GridColumn::Summary::Sum: return {double(sum), exactColumn && exact.Ok() ? exact.Text() : QString()};
    case GridColumn::Summary::Min: return {mn ? QVariant(double(*mn)) : QVariant(), {}};
    case GridColumn::Summary::Max: return {mx ? QVariant(double(*mx)) : QVariant(), {}};
    case GridColumn::Summary::Average: return {count ? QVariant(double(sum / count)) : QVariant(), {}};
    case GridColumn::Summary::None: break;
    }
    return {};
}

QString DBGrid::FooterText(int column) const
{
    const QVariant v = FooterValue(column);
    if (!v.isValid())
        return {};
    const GridColumn& c = Columns(column);
    QString fmt = c.FooterFormat();
    if (fmt.isEmpty()) {
        sql::Field* f = c.Field();
        // The first format found wins: the footer's, the column's, the field's, then a plain "0"
        // for counts and two decimals for the rest.
        fmt = !c.DisplayFormat().isEmpty() ? c.DisplayFormat()
              : f && !f->DisplayFormat().isEmpty() ? f->DisplayFormat()
              : c.FooterKind() == GridColumn::Summary::Count ? QStringLiteral("0")
                                                            : QStringLiteral("#,0.00");
    }
    // The entry exists because FooterValue above has just filled it. The exact text is preferred
    // since a double holds only some 15 to 17 significant digits of a large total.
    const QString& exact = footerCache_.at(column).exact;
    if (!exact.isEmpty())
        return sql::FormatDecimal(fmt, exact);
    return sql::FormatValue(v, fmt);
}

int DBGrid::SelectedIndex() const { return currentIndex().isValid() ? currentIndex().column() : -1; }

void DBGrid::SetSelectedIndex(int column)
{
    if (column < 0 || column >= ColumnCount())
        return;
    sql::Query* q = DataSet();
    // The row is the dataset's and only the column changes, so the query is not moved; without a
    // current record the call does nothing.
    const int row = q ? q->RecNo() : currentIndex().row();
    if (row < 0 || row >= model_->rowCount())
        return;
    syncing_ = true;
    setCurrentIndex(model_->index(row, column));
    syncing_ = false;
}

void DBGrid::moveToNextColumn()
{
    if (ColumnCount() == 0)
        return;
    QHeaderView* h = horizontalHeader();
    const int cur = SelectedIndex();
    // The search goes by position on screen, since the user may see columns in another order than
    // they were added. With columns shown as 2, 0, 1 and 0 hidden, 2 leads to 1, and 1 wraps round
    // to 2 in the same row.
    const int curVisual = cur >= 0 ? h->visualIndex(cur) : -1;
    int target = -1;
    for (int v = curVisual + 1; v < h->count(); ++v)
        if (!h->isSectionHidden(h->logicalIndex(v))) {
            target = h->logicalIndex(v);
            break;
        }
    if (target < 0)
        for (int v = 0; v < h->count(); ++v)
            if (!h->isSectionHidden(h->logicalIndex(v))) {
                target = h->logicalIndex(v);
                break;
            }
    if (target >= 0)
        SetSelectedIndex(target);
}

void DBGrid::SetSortIndicator(int column, Qt::SortOrder order)
{
    // A negative column hides the sort arrow. Only the mark is set here; the rows are not sorted.
    horizontalHeader()->setSortIndicatorShown(column >= 0);
    horizontalHeader()->setSortIndicator(column, order);
}

void DBGrid::Refresh() { datasetChanged(); }

void DBGrid::FinishEditing() { commitText(); }

void DBGrid::FocusColumn(int column)
{
    SetSelectedIndex(column);
    setFocus();
}

void DBGrid::commitText()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // The editor is the viewport's child that holds the focus (or holds the widget that does).
    QWidget* editor = QApplication::focusWidget();
    // The focus may be deeper than the editor, as with the line edit inside a SearchEditor, so
    // climb until the parent is the viewport. If the focus lies outside the grid the climb ends at
    // a window and nothing is committed.
    while (editor && editor->parentWidget() && editor->parentWidget() != viewport())
        editor = editor->parentWidget();
    if (editor && editor->parentWidget() == viewport()) {
        // Committing comes first, because closing the editor discards its text.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool DBGrid::incrementalSearch(const QString& text)
{
    sql::Query* q = DataSet();
    const int col = SelectedIndex();
    if (!q || col < 0)
        return false;
    const QString wanted = searchText_ + text;
    const int rows = model_->rowCount();
    const int start = std::max(0, q->RecNo());
    for (int k = 0; k < rows; ++k) {
        // Starts at the current row and wraps, so a longer prefix can stay where it is: with 5
        // rows and row 3 current the order is 3, 4, 0, 1, 2.
        const int r = (start + k) % rows;
        if (CellText(r, col).startsWith(wanted, Qt::CaseInsensitive)) {
            searchText_ = wanted;
            // Moving to another row makes currentChanged clear the search text, so it is saved and
            // put back for the next letter.
            const QString keep = searchText_;
            setCurrentIndex(model_->index(r, col));
            searchText_ = keep;
            return true;
        }
    }
    // The stored prefix is unchanged here, so a letter that matches nothing is simply dropped and
    // the next one extends the old prefix.
    return false;
}

void DBGrid::keyPressEvent(QKeyEvent* e)
{
    // Typing searches only in a read-only grid; elsewhere the same keys open the cell editor.
    if (incSearch_ && readOnly_ && state() != QAbstractItemView::EditingState) {
        const QString t = e->text();
        if (e->key() == Qt::Key_Backspace && !searchText_.isEmpty()) {
            // Shortens the prefix without moving; the next letter searches with what is left.
            searchText_.chop(1);
            return;
        }
        if (!t.isEmpty() && t[0].isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            incrementalSearch(t);
            return;
        }
        if (e->key() == Qt::Key_Escape)
            searchText_.clear();
    }
    // Space acts as a click on a button cell. While the search above is active, Space is printable
    // text and goes there first.
    if (e->key() == Qt::Key_Space && state() != QAbstractItemView::EditingState) {
        const QModelIndex i = currentIndex();
        if (i.isValid() && Columns(i.column()).kind() == GridColumn::Kind::Button) {
            if (Columns(i.column()).OnButtonClick)
                Run(Columns(i.column()).OnButtonClick);
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

void DBGrid::focusOutEvent(QFocusEvent* e)
{
    QTableView::focusOutEvent(e);
    searchText_.clear();
}

void DBGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // The base class can call this during construction, before the bars are created.
    if (!footer_ || !bandBar_)
        return;
    if (inLayout_) {
        // The table view puts back its own margins, with no room for the totals row.
        margens();
        return;
    }
    // Setting margins and resizing sections make the view call this method again; the flag sends
    // those inner calls to margens instead of starting another full layout.
    inLayout_ = true;
    layoutBars();
    fitColumns();
    // Columns fitted or a scroll bar come or gone change the viewport: the band captions and
    // the totals row follow it, never under the scroll bar.
    layoutBars();
    inLayout_ = false;
}

void DBGrid::margens()
{
    const int hh = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height();
    const int bandH = bands_.isEmpty() ? 0 : hh;
    const int footH = footerVisible_ ? fontMetrics().height() + 8 : 0;
    const int left = verticalHeader()->isHidden() ? 0 : verticalHeader()->width();
    // Must stay the same sums as in layoutBars, or the two would keep undoing each other's
    // margins.
    const QMargins m(left, hh + bandH, 0, footH);
    // Setting margins triggers a new layout, so equal ones are left alone and the nested calls
    // come to rest.
    if (viewportMargins() != m)
        setViewportMargins(m);
}

void DBGrid::layoutBars()
{
    const int hh = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height();
    const int bandH = bands_.isEmpty() ? 0 : hh;
    const int footH = footerVisible_ ? fontMetrics().height() + 8 : 0;
    const int left = verticalHeader()->isHidden() ? 0 : verticalHeader()->width();
    setViewportMargins(left, hh + bandH, 0, footH);
    // Read after the margins are set, since they decide where the viewport lies. From top to
    // bottom come the bands, the header, the cells and the totals: with a header 20 high, bands
    // shown and the viewport at 40, the header goes to 20 and the bands to 0.
    const QRect vg = viewport()->geometry();
    horizontalHeader()->setGeometry(vg.left(), vg.top() - hh, vg.width(), hh);
    bandBar_->setGeometry(vg.left(), vg.top() - hh - bandH, vg.width(), bandH);
    bandBar_->setVisible(bandH > 0);
    // bottom() is the last pixel row inside the viewport, so the totals begin one below it.
    footer_->setGeometry(vg.left(), vg.bottom() + 1, vg.width(), footH);
    footer_->setVisible(footH > 0);
}

}  // namespace ui
