#pragma once
// Laid-out pages of a report, kept in memory, and the devices they go to: the screen viewer, a
// printer (with or without a print dialog), a PDF file and page images.
//
// Geometry is in millimetres from the top left corner of the paper. Drawing happens in "dots" of
// 1/1200 inch, so that fonts are sized the same on every device and a layout measured once looks
// the same on screen, on paper and in the PDF.

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <vector>

class QPainter;
class QPrinter;
class QWidget;
class QFont;

namespace report {

constexpr double kDotsPerInch = 1200.0;
inline double MmToDots(double mm) { return mm * kDotsPerInch / 25.4; }
// Pixels of the 96-pixels-per-inch design grid of the forms, in millimetres.
inline double Px(double px) { return px * 25.4 / 96.0; }

// A failure of the layer (a file that cannot be written, a printer that does not exist).
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& Message() const { return message_; }

private:
    QString message_;
};

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;

    static FontSpec Points(double pt, bool bold = false, const QString& family = QStringLiteral("Arial"));
    // A size given in pixels of the 96-pixels-per-inch design grid ("13-pixel").
    static FontSpec Pixels(double px, bool bold = false, const QString& family = QStringLiteral("Arial"));
};
// The font at the drawing resolution (dots). Arial, Times New Roman and Courier New are taken from
// their metric-compatible free families, so line breaks do not depend on the machine.
QFont MakeFont(const FontSpec& spec);
// Width and wrapped height, in millimetres, of a text in that font.
double TextWidthMm(const FontSpec& font, const QString& text);
double TextHeightMm(const FontSpec& font, const QString& text, double widthMm, bool wordWrap);
// How many characters of a wrapped text fill whole lines within that height (0: not one line).
int WrappedTextFitting(const FontSpec& font, const QString& text, double widthMm, double heightMm);

// Page numbers and counts are resolved when the page is drawn, since the count is known only once
// the whole report is laid out.
enum class SysKind { None, PageNumber, PageCount, PageNofM };

enum class ImageMode { Stretch, KeepAspect, Center, TopLeft };
enum class ShapeKind { Rectangle, RoundRect, Ellipse };

// One drawable of a page.
struct Element {
    enum class Kind { Text, Image, Line, Shape, Bars };
    Kind kind = Kind::Text;
    QRectF rect;  // mm, on the paper
    int z = 0;
    QString name;  // the item it comes from

    // text
    QString text;
    FontSpec font;
    int alignment = 0;  // Qt::Alignment flags
    bool wordWrap = false;
    bool clip = false;
    QColor background;  // invalid: transparent
    SysKind sys = SysKind::None;

    // image
    QImage image;
    ImageMode imageMode = ImageMode::Stretch;

    // line and shape
    QPointF from, to;  // mm, lines only
    double penWidthPt = 0.75;
    int penStyle = 1;  // Qt::PenStyle
    QColor penColor = Qt::black;
    QColor brush;  // invalid: no fill
    ShapeKind shape = ShapeKind::Rectangle;

    // bars: element widths ("0" narrow, "1" wide), bars first and then spaces alternately
    QString pattern;
    double narrowMm = Px(1);
    double ratio = 3;
    bool stretch = false;
    QColor barColor = Qt::black;

    // The text to draw on page `page` of `pages`.
    QString resolvedText(int page, int pages) const;
};

struct Page {
    QSizeF sizeMm;  // the paper, in its orientation
    std::vector<Element> elements;
    // Elements of the page sorted for drawing (z-order, then the order they were laid out).
    std::vector<const Element*> drawOrder() const;
    // Texts of the page as they are drawn, in drawing order (for tests and look-ups).
    QStringList texts(int pageNumber, int pageCount) const;
};

class Document {
public:
    QString title;
    std::vector<Page> pages;

    int PageCount() const { return int(pages.size()); }

    // Draws page `index` (0-based) onto a painter whose device has `dpiX` x `dpiY` pixels per
    // inch, with the paper's top left corner at the painter's origin.
    void Paint(QPainter& painter, int index, double dpiX, double dpiY) const;
    // Page `index` as an image at `dpi`, on white; monochrome gives one bit per pixel.
    QImage PageImage(int index, double dpi = 96, bool monochrome = false) const;
    // Writes every page into a PDF file. The file appears under its name only when it is whole.
    void SavePdf(const QString& path) const;
    // Prints on a printer that is set up already (pages in the printer's page range).
    void Print(QPrinter& printer) const;
    // Shows the print dialog and prints when the user accepts; false when cancelled (and, with
    // no hook, while a ui::DialogScript stands in for the person).
    bool PrintWithDialog(QWidget* parent = nullptr) const;
    // Prints on the printer of that name without a dialog (empty name: the default printer).
    void PrintTo(const QString& printerName) const;

    // Replaces the print dialog (tests, and hosts that choose the printer themselves): called
    // with the printer set up for this document; returns whether to print. Empty: the Qt dialog.
    using PrintDialogHook = std::function<bool(QPrinter& printer, const Document& document, QWidget* parent)>;
    static void SetPrintDialogHook(PrintDialogHook hook);
};

}  // namespace report
