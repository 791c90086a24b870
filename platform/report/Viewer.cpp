/*
 * Shows one page of a laid-out document in a scroll area, with a choice of zoom modes. Page, zoom,
 * margin and size changes all go through relayout, which works out one scale in pixels per
 * millimetre and sizes the inner canvas to match. The canvas then paints the current page from
 * that scale and the viewer's own state. Signals tell listeners when the page or the status text
 * changes.
 */
#include "report/Viewer.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace report {

class Viewer::Canvas : public QWidget {
public:
    explicit Canvas(Viewer* v) : QWidget(v), v_(v) { setAutoFillBackground(false); }
    double pxPerMm = 96 / 25.4;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        const auto& doc = v_->doc_;
        // Page 0 means that no page is selected, so the index page_ - 1 below is not reached with
        // it.
        if (!doc || v_->page_ < 1)
            return;
        const QSizeF mm = doc->pages[size_t(v_->page_ - 1)].sizeMm;
        const QRectF paper(v_->deadSpace_, v_->deadSpace_, mm.width() * pxPerMm, mm.height() * pxPerMm);
        p.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 60));
        p.fillRect(paper, Qt::white);
        p.setPen(Qt::darkGray);
        p.drawRect(paper);
        p.translate(paper.topLeft());
        // Paint takes dots per inch, hence the factor 25.4: at 100 % the scale is 96 / 25.4 and
        // this passes 96.
        doc->Paint(p, v_->page_ - 1, pxPerMm * 25.4, pxPerMm * 25.4);
    }

private:
    Viewer* v_;
};

Viewer::Viewer(QWidget* parent) : QScrollArea(parent), canvas_(new Canvas(this))
{
    setWidget(canvas_);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Window);
    setStatus(QString());
}

Viewer::~Viewer() = default;

void Viewer::SetDocument(std::shared_ptr<const Document> document)
{
    doc_ = std::move(document);
    // Resetting to 0 makes GotoPage see a change, so PageChanged is emitted even when the old
    // document was also on page 1.
    page_ = 0;
    GotoPage(1);
    // GotoPage returns at once without pages, so the layout, status and signal are handled here.
    if (PageCount() == 0) {
        relayout();
        setStatus(QStringLiteral("Nenhuma página"));
        emit PageChanged();
    }
}

int Viewer::PageCount() const { return doc_ ? doc_->PageCount() : 0; }

void Viewer::GotoPage(int n)
{
    if (PageCount() == 0)
        return;
    // Out-of-range requests go to the nearest page: 9 of 5 gives 5, and 0 gives 1.
    n = std::clamp(n, 1, PageCount());
    const bool changed = n != page_;
    page_ = n;
    relayout();
    verticalScrollBar()->setValue(0);
    canvas_->update();
    setStatus(QStringLiteral("Página %1 de %2").arg(page_).arg(PageCount()));
    if (changed)
        emit PageChanged();
}

void Viewer::SetZoomSetting(ZoomSetting zoom)
{
    zoom_ = zoom;
    relayout();
}

void Viewer::SetZoomPercentage(int percent)
{
    percent_ = std::clamp(percent, 5, 1000);
    zoom_ = ZoomSetting::Percentage;
    relayout();
}

// Worked back from the canvas scale, so it also gives the effective zoom in the fitted modes.
double Viewer::ZoomPercentage() const { return canvas_->pxPerMm / (96 / 25.4) * 100.0; }

void Viewer::SetDeadSpace(int px)
{
    deadSpace_ = std::max(0, px);
    relayout();
}

QImage Viewer::Snapshot() const { return canvas_->grab().toImage(); }

void Viewer::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    relayout();
}

void Viewer::relayout()
{
    // Without a current page the canvas is sized as for portrait A4.
    QSizeF mm(210, 297);
    if (doc_ && page_ >= 1)
        mm = doc_->pages[size_t(page_ - 1)].sizeMm;
    const QSize view = viewport()->size();
    const double room = 2.0 * deadSpace_;
    double pxPerMm = 96 / 25.4;
    switch (zoom_) {
        case ZoomSetting::Percentage: pxPerMm = 96 / 25.4 * percent_ / 100.0; break;
        case ZoomSetting::PageWidth: {
            // Leave room for the vertical scroll bar the page will need.
            const double w = view.width() - room - (verticalScrollBar()->isVisible() ? 0 : verticalScrollBar()->sizeHint().width());
            // The floor of 0.2 keeps the scale positive when the viewport is narrower than the
            // margins.
            pxPerMm = std::max(0.2, w / mm.width());
            break;
        }
        case ZoomSetting::WholePage:
            pxPerMm = std::max(0.2, std::min((view.width() - room) / mm.width(), (view.height() - room) / mm.height()));
            break;
    }
    canvas_->pxPerMm = pxPerMm;
    // Rounded up so the last partial pixel is not cut off: 210 mm at 150 % with a 10 px dead space
    // is 1190.55 + 20, giving 1211.
    canvas_->resize(int(std::ceil(mm.width() * pxPerMm + room)), int(std::ceil(mm.height() * pxPerMm + room)));
    canvas_->update();
}

void Viewer::setStatus(const QString& s)
{
    if (s == status_)
        return;
    status_ = s;
    emit StatusChanged();
}

}  // namespace report
