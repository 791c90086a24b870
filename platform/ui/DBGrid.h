#pragma once
// A grid bound to a query through a DataSource: one row per row of the dataset, one column per
// declared GridColumn (or, with none declared, per field). The grid's current row is the
// dataset's current row. Table view and banded view (bands are captions over runs of columns)
// are the same class. Hidden columns, display formats, footer summaries, incremental search,
// read-only or editable at run time, check-box, pick-list and button columns, double click and
// title click; per-column colour, value-changed event, immediate post and search button.

#include "sql/DataSource.h"
#include "ui/Form.h"

#include <QFontMetrics>
#include <QColor>
#include <QTableView>
#include <map>
#include <memory>
#include <vector>

namespace ui {

class DBGrid;
class GridModel;

class GridColumn {
public:
    enum class Kind { Text, CheckBox, PickList, Button };
    enum class Summary { None, Sum, Count, Min, Max, Average };

    DBGrid* Grid() const { return grid_; }
    // Position among the grid's columns (hidden ones counted).
    int Index() const;
    // The bound field of the open dataset, nullptr when closed or unknown.
    sql::Field* Field() const;

    const QString& FieldName() const { return fieldName_; }
    const QString& Caption() const { return caption_; }
    GridColumn& SetCaption(const QString& c);
    bool Visible() const { return visible_; }
    GridColumn& SetVisible(bool on);
    int Width() const { return width_; }
    GridColumn& SetWidth(int w);
    // Overrides the field's display format ("#,0.00", "dd/mm/yyyy").
    const QString& DisplayFormat() const { return format_; }
    GridColumn& SetDisplayFormat(const QString& f);
    // Left by default, right for numbers; titles centred.
    Qt::Alignment Alignment() const;
    GridColumn& SetAlignment(Qt::Alignment a);
    Qt::Alignment HeaderAlignment() const { return headerAlignment_; }
    GridColumn& SetHeaderAlignment(Qt::Alignment a);
    bool ReadOnly() const { return readOnly_; }
    GridColumn& SetReadOnly(bool on);

    Kind kind() const { return kind_; }
    // A check box storing these values.
    GridColumn& SetCheckBox(const QString& checked = QStringLiteral("1"), const QString& unchecked = QStringLiteral("0"));
    const QString& ValueChecked() const { return checked_; }
    const QString& ValueUnchecked() const { return unchecked_; }
    // A drop-down list of fixed texts.
    GridColumn& SetPickList(const QStringList& items);
    const QStringList& PickList() const { return pickList_; }
    // A button in every cell; the clicked row is the dataset's current row when onClick runs.
    GridColumn& SetButton(const QString& caption, std::function<void()> onClick);
    const QString& ButtonCaption() const { return buttonCaption_; }
    std::function<void()> OnButtonClick;

    // Footer summary of the column, shown with `format` (FormatFloat notation).
    GridColumn& SetFooter(Summary kind, const QString& format = {});
    Summary FooterKind() const { return footerKind_; }
    const QString& FooterFormat() const { return footerFormat_; }

    // Background of the column's cells (an invalid colour: the grid's own).
    GridColumn& SetColor(const QColor& c);
    const QColor& Color() const { return color_; }
    // Posts the row as soon as a value of this column reached it (a check box ticked).
    GridColumn& SetPostOnChange(bool on);
    bool PostOnChange() const { return postOnChange_; }
    // A search button at the right of the cell's editor. A click drops what was typed, ends
    // the edit and runs OnSearchClick with the row current.
    GridColumn& SetSearchButton(std::function<void()> onClick);
    bool HasSearchButton() const { return bool(OnSearchClick); }
    std::function<void()> OnSearchClick;
    // Runs after a value the user typed, picked or ticked reached the field (also when OnValidate
    // stored it itself), before a post on change.
    std::function<void()> OnValueChanged;

    // Band of a banded view (-1: none).
    GridColumn& SetBand(int band);
    int Band() const { return band_; }

    // Checks a value typed into a cell (Enter, leaving the cell) before it reaches the field.
    // The handler may change DisplayValue (what gets written); Error refuses the value, with
    // ErrorText shown when given; a silent abort refuses it quietly. The dataset may be left
    // posted by the handler: a value the field already holds is not written again.
    std::function<void(QVariant& DisplayValue, QString& ErrorText, bool& Error)> OnValidate;

private:
    friend class DBGrid;
    GridColumn(DBGrid* grid, const QString& field, const QString& caption) : grid_(grid), fieldName_(field), caption_(caption) {}
    void changed();
    DBGrid* grid_;
    QString fieldName_, caption_;
    bool visible_ = true;
    int width_ = 0;
    QString format_;
    Qt::Alignment alignment_ = {};
    Qt::Alignment headerAlignment_ = Qt::AlignCenter;
    bool readOnly_ = false;
    Kind kind_ = Kind::Text;
    QString checked_ = QStringLiteral("1"), unchecked_ = QStringLiteral("0");
    QStringList pickList_;
    QString buttonCaption_;
    Summary footerKind_ = Summary::None;
    QString footerFormat_;
    int band_ = -1;
    QColor color_;
    bool postOnChange_ = false;
};

// A column caption broken at its blanks into lines that fit a width (the grids' header wraps).
QString CaptionLines(const QString& caption, const QFontMetrics& fm, int width);

class DBGrid : public QTableView, public ExitHandling {
    Q_OBJECT
public:
    DBGrid(QWidget* parent, const QString& name);
    ~DBGrid() override;

    void SetDataSource(sql::DataSource* source);
    sql::DataSource* DataSource() const;
    sql::Query* DataSet() const;

    GridColumn& AddColumn(const QString& fieldName, const QString& caption = {}, int width = 0);
    int ColumnCount() const { return int(columns_.size()); }
    GridColumn& Columns(int i) { return *columns_[size_t(i)]; }
    const GridColumn& Columns(int i) const { return *columns_[size_t(i)]; }
    GridColumn* ColumnByFieldName(const QString& name);
    void ClearColumns();

    // Banded view: bands are captions over the columns that name them.
    int AddBand(const QString& caption);
    int BandCount() const { return int(bands_.size()); }
    QString BandCaption(int band) const { return bands_.value(band); }

    // Read-only: no cell editing, no check-box toggling (incremental search works then).
    void SetReadOnly(bool on);
    bool ReadOnly() const { return readOnly_; }
    // Several rows and cells selected at once (Ctrl and Shift with the mouse or the arrows, a row
    // by its header); off, one cell at a time.
    void SetMultiSelect(bool on);
    bool MultiSelect() const { return multiSelect_; }
    void SetIncrementalSearch(bool on) { incSearch_ = on; }
    bool IncrementalSearch() const { return incSearch_; }
    const QString& SearchText() const { return searchText_; }
    void SetFooterVisible(bool on);
    bool FooterVisible() const { return footerVisible_; }
    // The visible columns share the grid's width in the proportions of their widths (a column
    // without one counts as the default section size), so no part of a row is scrolled away.
    void SetColumnsFitWidth(bool on);
    bool ColumnsFitWidth() const { return fitWidth_; }
    // Each visible column as wide as its title and its widest text among the first rows, up to
    // maxWidth (0: no limit); returns the width of all of them together.
    int FitColumnsToContents(int maxWidth = 0);

    // Summary of a column over every row (invalid when none) and its text.
    QVariant FooterValue(int column) const;
    QString FooterText(int column) const;
    // Shown text and value of a cell (row of the dataset, column of the grid).
    QString CellText(int row, int column) const;
    QVariant CellValue(int row, int column) const;

    // Selected column (Delphi SelectedIndex).
    int SelectedIndex() const;
    void SetSelectedIndex(int column);
    // Enter in a grid: the next visible column, wrapping from the last to the first.
    Q_INVOKABLE void moveToNextColumn();
    void SetSortIndicator(int column, Qt::SortOrder order);

    // Reads the rows and columns again.
    void Refresh();
    // Writes the text of an open cell editor into its field and closes the editor.
    void FinishEditing();
    // Puts the focus on the grid's cell of the current row in that column.
    void FocusColumn(int column);

    std::function<void()> OnDblClick;
    std::function<void(GridColumn&)> OnTitleClick;

    // Used by the model and the painters.
    QString formatCell(const GridColumn& c, sql::Field& f) const;
    void columnChanged(int index);
    QWidget* FooterBar() const { return footer_; }
    QWidget* BandBar() const { return bandBar_; }

protected:
    void commitText() override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    class Link;
    friend class GridModel;
    friend class Link;
    void datasetChanged();
    void scrolled();
    void rowChanged();
    void ensureAutoColumns();
    void applyColumns();
    bool incrementalSearch(const QString& text);
    void layoutBars();
    void margens();
    // A summary's value, and for a sum of exact columns its exact decimal text.
    struct FooterCell {
        QVariant value;
        QString exact;
    };
    FooterCell computeFooter(int column) const;

    std::unique_ptr<Link> link_;
    GridModel* model_;
    std::vector<std::unique_ptr<GridColumn>> columns_;
    bool autoColumns_ = false;
    QStringList bands_;
    bool readOnly_ = false;
    bool incSearch_ = false;
    bool multiSelect_ = false;
    QString searchText_;
    bool footerVisible_ = false;
    bool fitWidth_ = false;
    void fitColumns();
    QWidget* footer_ = nullptr;
    QWidget* bandBar_ = nullptr;
    bool syncing_ = false;
    bool inLayout_ = false;
    // Footer summaries, computed once per change of the rows (painting asks often).
    mutable std::map<int, FooterCell> footerCache_;
    int rowsShown_ = 0;
};

}  // namespace ui
