/*
 * Shows the rows of a query as a strip of equal panels using a single live panel. Repaint visits
 * the other rows one by one, lets the bound controls show each, and keeps a picture of the panel;
 * the live panel then takes the current row's place among them. Clicking a picture moves the
 * dataset, whose notification leads back to Repaint. The painting_ flag stops notifications raised
 * by the painting from starting another. A small combo box that can run a handler before its list
 * opens is also here.
 */
#include "ui/DBCtrlGrid.h"

#include "ui/Handler.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLayout>
#include <QMouseEvent>
#include <QTimer>

namespace ui {

// ---- DBComboBoxLista ----

DBComboBoxLista::DBComboBoxLista(QWidget* parent, const QString& name) : DBComboBox(parent, name) {}

void DBComboBoxLista::showPopup()
{
    // The handler runs before the list opens, so it can still fill the items; if it fails, the
    // list stays closed.
    if (OnDropDown && !Run(OnDropDown))
        return;
    // The list is never narrower than the combo: with a width of 120, a dropDownWidth_ of 200
    // gives 200 and one of 80 gives 120.
    view()->setMinimumWidth(std::max(dropDownWidth_, width()));
    DBComboBox::showPopup();
}

// ---- DBCtrlGrid ----

class DBCtrlGrid::Link : public sql::DataLink {
public:
    explicit Link(DBCtrlGrid& grid) : grid_(grid) {}

protected:
    void ActiveChanged() override { grid_.Repaint(); }
    void DataSetChanged() override { grid_.Repaint(); }
    // A mere move needs a full rebuild, since the former current row turns into a picture and the
    // new one gives its picture up for the live panel.
    void DataSetScrolled() override { grid_.Repaint(); }

private:
    DBCtrlGrid& grid_;
};

// The picture of another row's panel; a click makes that row current.
class DBCtrlGrid::Slot : public QLabel {
public:
    Slot(DBCtrlGrid& grid, int index, const QPixmap& image) : QLabel(grid.strip_), grid_(grid), index_(index)
    {
        setObjectName(QStringLiteral("%1_painel%2").arg(grid.objectName()).arg(index));
        setPixmap(image);
        setFixedSize(grid.panelSize_);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton) {
            // The queued call captures the grid and the index by themselves, not this slot, which
            // may be deleted before the call runs.
            DBCtrlGrid& g = grid_;
            const int i = index_;
            // The click rebuilds the pictures, this one with them: it must not run from here.
            QMetaObject::invokeMethod(&g, [&g, i] { Run([&] { g.SetPanelIndex(i); }); }, Qt::QueuedConnection);
        }
        QLabel::mousePressEvent(e);
    }

private:
    DBCtrlGrid& grid_;
    int index_;
};

DBCtrlGrid::DBCtrlGrid(QWidget* parent, const QString& name) : QScrollArea(parent), link_(std::make_unique<Link>(*this))
{
    setObjectName(name);
    setWidgetResizable(true);
    setFrameShape(QFrame::StyledPanel);
    strip_ = new QWidget(this);
    strip_->setObjectName(name + QStringLiteral("_faixa"));
    row_ = new QHBoxLayout(strip_);
    row_->setContentsMargins(2, 2, 2, 2);
    row_->setSpacing(4);
    panel_ = new GroupBox(strip_, name + QStringLiteral("_painel"));
    panel_->setFixedSize(panelSize_);
    panel_->setVisible(false);
    row_->addStretch(1);
    setWidget(strip_);
}

DBCtrlGrid::~DBCtrlGrid()
{
    // No painting while the controls go.
    painting_ = true;
    // Detached while the grid's members still exist; a notification caused by this finds painting_
    // set and returns.
    link_->SetSource(nullptr);
}

void DBCtrlGrid::SetDataSource(sql::DataSource* source)
{
    // The link paints the panels as it changes source.
    link_->SetSource(source);
}

sql::DataSource* DBCtrlGrid::DataSource() const { return link_->Source(); }

void DBCtrlGrid::SetPanelSize(const QSize& size)
{
    panelSize_ = size;
    panel_->setFixedSize(size);
    // The pictures were taken at the old size, so they have to be made again.
    Repaint();
}

int DBCtrlGrid::PanelIndex() const
{
    if (!link_->Active() || link_->DataSet()->IsEmpty())
        return -1;
    return link_->DataSet()->RecNo();
}

void DBCtrlGrid::SetPanelIndex(int index)
{
    if (!link_->Active() || index < 0 || index >= link_->DataSet()->RecordCount() || index == PanelIndex())
        return;
    // Repaint is not called here; it follows from the link's notification.
    link_->DataSet()->MoveTo(index);
}

QPixmap DBCtrlGrid::PanelImage(int index) const
{
    if (index < 0 || index >= PanelCount())
        return {};
    // Repaint leaves the current row's entry in images_ empty, so its picture is taken from the
    // live panel on demand.
    if (index == PanelIndex())
        return panel_->grab();
    return images_[size_t(index)];
}

QString DBCtrlGrid::PanelTitle(int index) const
{
    return index >= 0 && index < PanelCount() ? titles_[size_t(index)] : QString();
}

// The index only picks the title entry; the values come from the row the query shows at that
// moment, so the caller must have positioned it first.
void DBCtrlGrid::paintCurrent(int index)
{
    sql::Query* q = link_->DataSet();
    sql::Field* f = TitleField.isEmpty() ? nullptr : q->FindField(TitleField);
    titles_[size_t(index)] = f ? f->AsString() : QString();
    panel_->setTitle(titles_[size_t(index)]);
    if (OnPaintPanel)
        OnPaintPanel(*this, index);
}

void DBCtrlGrid::Repaint()
{
    if (painting_)
        return;
    painting_ = true;
    // Clears the flag on every way out, including an exception from OnPaintPanel; otherwise the
    // grid would never paint again.
    struct Fim {
        bool& b;
        ~Fim() { b = false; }
    } fim{painting_};

    while (QLayoutItem* item = row_->takeAt(0)) {
        if (QWidget* w = item->widget(); w && w != panel_) {
            // Out of sight at once: it goes only when the event loop comes back.
            w->hide();
            w->deleteLater();
        }
        // takeAt hands over the layout item but not its widget, so the item is deleted here while
        // panel_ lives on for the next strip.
        delete item;
    }
    slots_.clear();
    images_.clear();
    titles_.clear();

    sql::Query* q = link_->Active() ? link_->DataSet() : nullptr;
    const int n = q ? q->RecordCount() : 0;
    const int cur = n > 0 ? q->RecNo() : -1;
    images_.resize(size_t(n));
    titles_.resize(size_t(n));
    panel_->setVisible(n > 0);
    if (n > 0) {
        sql::DataSource* source = link_->Source();
        panel_->ensurePolished();
        // Puts the controls in their places now, as grab() must not wait for the event loop to do
        // it.
        if (panel_->layout())
            panel_->layout()->activate();
        // The bound controls show the row the query shows once the source comes back.
        auto mostra = [source] {
            source->SetEnabled(false);
            source->SetEnabled(true);
        };
        for (int i = 0; i < n; ++i) {
            if (i == cur)
                continue;
            // The order matters: the controls take the row's values, then title and handler adjust
            // the panel, and only then is the picture taken.
            q->VisitRow(i, [&] {
                mostra();
                paintCurrent(i);
                images_[size_t(i)] = panel_->grab();
            });
        }
        // The controls still hold the last visited row, so the current row comes last. With three
        // rows and row 1 current, the painting order is 0, 2, 1.
        mostra();
        paintCurrent(cur);
    }
    for (int i = 0; i < n; ++i) {
        QWidget* w = i == cur ? static_cast<QWidget*>(panel_) : new Slot(*this, i, images_[size_t(i)]);
        slots_.push_back(w);
        row_->addWidget(w);
    }
    row_->addStretch(1);
    // The current row's panel is the one in sight, once the row of panels has its new width.
    if (cur >= 0)
        QTimer::singleShot(0, this, [this] { ensureWidgetVisible(panel_, 0, 0); });
}

}  // namespace ui
