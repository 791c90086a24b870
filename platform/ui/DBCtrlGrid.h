#pragma once
// A control grid: one panel per row of a query, side by side. The controls laid on Panel() are
// bound (by the caller) to the grid's data source and show the current row; the panels of the
// other rows are pictures of that same panel painted while the query shows their row. Clicking
// another panel makes its row current (a pending edit is posted first, as any move does). The
// grid never inserts or deletes rows.

#include "ui/Controls.h"
#include "ui/DBControls.h"

#include <QPixmap>
#include <QScrollArea>
#include <functional>
#include <memory>
#include <vector>

class QHBoxLayout;

namespace ui {

// A drop-down of values bound to a field (items filled in code) whose open list may be wider
// than the box.
class DBComboBoxLista : public DBComboBox {
    Q_OBJECT
public:
    DBComboBoxLista(QWidget* parent, const QString& name);
    // Width of the open list in pixels (0: as wide as the box).
    void SetDropDownWidth(int width) { dropDownWidth_ = width; }
    int DropDownWidth() const { return dropDownWidth_; }
    // Runs before the list opens.
    std::function<void()> OnDropDown;
    void showPopup() override;

private:
    int dropDownWidth_ = 0;
};

class DBCtrlGrid : public QScrollArea {
    Q_OBJECT
public:
    DBCtrlGrid(QWidget* parent, const QString& name);
    ~DBCtrlGrid() override;

    void SetDataSource(sql::DataSource* source);
    sql::DataSource* DataSource() const;
    // The live panel: its title is the current row's TitleField.
    GroupBox* Panel() const { return panel_; }
    void SetPanelSize(const QSize& size);
    QSize PanelSize() const { return panelSize_; }
    QString TitleField = QStringLiteral("UF");

    // Panels shown (the rows of the query; 0 when it is closed).
    int PanelCount() const { return int(images_.size()); }
    // The current row's panel (-1 when there is none).
    int PanelIndex() const;
    void SetPanelIndex(int index);
    // The panel of a row as it is shown: the live panel for the current row.
    QPixmap PanelImage(int index) const;
    // The title a row's panel shows.
    QString PanelTitle(int index) const;

    // Runs for each panel as it is painted, with the query showing that panel's row; the
    // current row's comes last.
    std::function<void(DBCtrlGrid&, int index)> OnPaintPanel;

    // Paints the panels again (the grid does so itself when the rows change or move).
    void Repaint();

private:
    class Link;
    class Slot;
    std::unique_ptr<Link> link_;
    GroupBox* panel_;
    QWidget* strip_;
    QHBoxLayout* row_;
    QSize panelSize_{220, 480};
    std::vector<QPixmap> images_;
    std::vector<QString> titles_;
    std::vector<QWidget*> slots_;
    bool painting_ = false;

    void paintCurrent(int index);
};

}  // namespace ui
