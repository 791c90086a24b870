#pragma once
// Shows the pages of a laid-out report, one at a time, with zoom and page navigation.

#include "report/Document.h"

#include <QScrollArea>
#include <memory>

namespace report {

class Viewer : public QScrollArea {
    Q_OBJECT
public:
    explicit Viewer(QWidget* parent = nullptr);
    ~Viewer() override;

    void SetDocument(std::shared_ptr<const Document> document);
    const std::shared_ptr<const Document>& GetDocument() const { return doc_; }

    int PageCount() const;
    // The page shown, 1-based; 0 without pages.
    int AbsolutePageNo() const { return page_; }
    // Shows page n (kept inside 1..PageCount), scrolled to its top.
    void GotoPage(int n);
    void FirstPage() { GotoPage(1); }
    void PriorPage() { GotoPage(page_ - 1); }
    void NextPage() { GotoPage(page_ + 1); }
    void LastPage() { GotoPage(PageCount()); }

    enum class ZoomSetting { PageWidth, WholePage, Percentage };
    void SetZoomSetting(ZoomSetting zoom);
    void SetZoomPercentage(int percent);  // also sets ZoomSetting::Percentage
    ZoomSetting Zoom() const { return zoom_; }
    // Size of the page on screen, percent of its size at 96 pixels per inch.
    double ZoomPercentage() const;

    // Blank space around the page, in pixels.
    void SetDeadSpace(int px);
    int DeadSpace() const { return deadSpace_; }

    QString Status() const { return status_; }

    // The page as it is painted now (tests).
    QImage Snapshot() const;

signals:
    void PageChanged();
    void StatusChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Canvas;
    void relayout();
    void setStatus(const QString& s);
    std::shared_ptr<const Document> doc_;
    Canvas* canvas_;
    int page_ = 0;
    ZoomSetting zoom_ = ZoomSetting::PageWidth;
    int percent_ = 100;
    int deadSpace_ = 30;
    QString status_;
};

}  // namespace report
