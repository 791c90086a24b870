/*
 * Measures text and draws report pages onto images, PDF files and printers through one painting
 * routine. Page geometry is kept in millimetres and converted to a common grid of kDotsPerInch
 * dots; the painter's scale then maps that grid to the device, so the layout does not depend on
 * the output resolution. Measuring and drawing build their fonts in the same place, which keeps
 * measured sizes in step with the painted text. Page indexes count from 0 inside the code, while
 * page numbers in texts and print ranges count from 1. Failures of saving and printing reach the
 * caller as ReportError.
 */
#include "report/Document.h"

#include "textfile/TargetFile.h"
#include "ui/Dialogs.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <optional>

namespace report {

FontSpec FontSpec::Points(double pt, bool bold, const QString& family)
{
    FontSpec f;
    f.family = family;
    f.pointSize = pt;
    f.bold = bold;
    return f;
}

// Pixels are taken at 96 to the inch and stored as points: 16 px becomes 12 pt.
FontSpec FontSpec::Pixels(double px, bool bold, const QString& family)
{
    return Points(px * 72.0 / 96.0, bold, family);
}

namespace {

// Maps common Windows font names to Liberation families, so that text measures alike on machines
// without those fonts. The comparison ignores case and outer blanks, and an empty name gives the
// sans family. A name not in the list goes back exactly as it was passed.
QString freeFamily(const QString& family)
{
    const QString f = family.trimmed().toLower();
    if (f == QLatin1String("arial") || f.isEmpty() || f == QLatin1String("ms sans serif") || f == QLatin1String("tahoma"))
        return QStringLiteral("Liberation Sans");
    if (f == QLatin1String("arial narrow"))
        return QStringLiteral("Liberation Sans Narrow");
    if (f == QLatin1String("times new roman"))
        return QStringLiteral("Liberation Serif");
    if (f == QLatin1String("courier new") || f == QLatin1String("courier"))
        return QStringLiteral("Liberation Mono");
    return family;
}

double dotsToMm(double dots) { return dots * 25.4 / kDotsPerInch; }

// An alignment that leaves out one direction gets left or top for it, so a bare Qt::AlignRight
// becomes right and top.
int textFlags(int alignment, bool wrap)
{
    int flags = alignment;
    if (!(flags & Qt::AlignHorizontal_Mask))
        flags |= Qt::AlignLeft;
    if (!(flags & Qt::AlignVertical_Mask))
        flags |= Qt::AlignTop;
    if (wrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

QRectF toDots(const QRectF& mm)
{
    return QRectF(MmToDots(mm.x()), MmToDots(mm.y()), MmToDots(mm.width()), MmToDots(mm.height()));
}

// One hook shared by all documents of the process. As a static inside the function it is built on
// first use, whatever the order in which other static objects are initialised.
Document::PrintDialogHook& dialogHook()
{
    static Document::PrintDialogHook hook;
    return hook;
}

// QPageSize takes the sheet upright and QPageLayout turns it, so a wide page is transposed first:
// 297 x 210 becomes 210 x 297 plus Landscape. The margins are zero because element positions count
// from the edge of the sheet.
QPageLayout layoutFor(const Page& page)
{
    const QSizeF s = page.sizeMm;
    const bool landscape = s.width() > s.height();
    const QPageSize size(landscape ? s.transposed() : s, QPageSize::Millimeter, QString(), QPageSize::FuzzyOrientationMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

}  // namespace

QFont MakeFont(const FontSpec& spec)
{
    QFont f(freeFamily(spec.family));
    // The size is set in grid dots, not in points, so the font does not depend on the resolution
    // of the device; Paint's scale does the rest. It is rounded to a whole dot and kept at 1 or
    // more, since Qt rejects a pixel size of zero.
    f.setPixelSize(std::max(1, int(std::lround(spec.pointSize * kDotsPerInch / 72.0))));
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    // Metrics from the outlines, not from a hinted screen rendering.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

double TextWidthMm(const FontSpec& font, const QString& text)
{
    return dotsToMm(QFontMetricsF(MakeFont(font)).horizontalAdvance(text));
}

// An empty text still takes the height of one line. Otherwise the text is laid out in a box of the
// given width and practically unlimited height, with the same flag rules as the drawing, and the
// height it fills is returned.
double TextHeightMm(const FontSpec& font, const QString& text, double widthMm, bool wordWrap)
{
    const QFontMetricsF fm(MakeFont(font));
    if (text.isEmpty())
        return dotsToMm(fm.height());
    const QRectF r = fm.boundingRect(QRectF(0, 0, MmToDots(widthMm), 1e9), textFlags(Qt::AlignLeft | Qt::AlignTop, wordWrap), text);
    return dotsToMm(r.height());
}

// Returns how many characters of the text, from its start, fill whole lines within the height; a
// caller can cut there and carry on with the rest. A height of two and a half lines counts two
// lines, and 0 means that not even the first one fits.
int WrappedTextFitting(const FontSpec& font, const QString& text, double widthMm, double heightMm)
{
    QString t = text;
    // QTextLayout breaks lines at LineSeparator, not at a newline. The exchange is one character
    // for one, so the returned position also holds in the original text.
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const QFont f = MakeFont(font);
    const double step = QFontMetricsF(f).lineSpacing();
    QTextLayout layout(t, f);
    QTextOption opt;
    opt.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(opt);
    layout.beginLayout();
    // The small allowance keeps rounding in the millimetre conversion from rejecting a line that
    // fits exactly.
    const double maxH = MmToDots(heightMm) + 1e-6;
    double used = 0;
    int fit = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(MmToDots(widthMm));
        used += step;
        if (used > maxH)
            break;
        fit = line.textStart() + line.textLength();
    }
    layout.endLayout();
    return fit;
}

// With an empty text the page kinds give the bare number, or "3 / 12" for page 3 of 12. Otherwise
// the text is a template: PageNumber fills only %1, PageCount only %2 and PageNofM both. A
// template without its marker comes out unchanged.
QString Element::resolvedText(int page, int pages) const
{
    switch (sys) {
        case SysKind::None: return text;
        case SysKind::PageNumber: return text.isEmpty() ? QString::number(page) : QString(text).replace(QLatin1String("%1"), QString::number(page));
        case SysKind::PageCount: return text.isEmpty() ? QString::number(pages) : QString(text).replace(QLatin1String("%2"), QString::number(pages));
        case SysKind::PageNofM: {
            QString t = text.isEmpty() ? QStringLiteral("%1 / %2") : text;
            return t.replace(QLatin1String("%1"), QString::number(page)).replace(QLatin1String("%2"), QString::number(pages));
        }
    }
    return text;
}

// Lower z comes first and so lies underneath; the stable sort keeps elements of equal z in their
// stored order. The pointers refer into `elements` and must not be used after that container
// changes.
std::vector<const Element*> Page::drawOrder() const
{
    std::vector<const Element*> order;
    order.reserve(elements.size());
    for (const Element& e : elements)
        order.push_back(&e);
    std::stable_sort(order.begin(), order.end(), [](const Element* a, const Element* b) { return a->z < b->z; });
    return order;
}

QStringList Page::texts(int pageNumber, int pageCount) const
{
    QStringList out;
    for (const Element* e : drawOrder())
        if (e->kind == Element::Kind::Text)
            out << e->resolvedText(pageNumber, pageCount);
    return out;
}

// Draws one page, index from 0, on a painter already begun on its device; an index out of range
// draws nothing. The painter's state is saved and restored, so the scale set here does not add up
// when the same painter goes on to the next page.
void Document::Paint(QPainter& p, int index, double dpiX, double dpiY) const
{
    if (index < 0 || index >= PageCount())
        return;
    const Page& page = pages[size_t(index)];
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.scale(dpiX / kDotsPerInch, dpiY / kDotsPerInch);
    // In grid dots, as the painter is already scaled. The coarser of the two resolutions is used,
    // so a thin line covers at least a pixel in both directions.
    const double minPen = kDotsPerInch / std::max(1.0, std::min(dpiX, dpiY));  // one device pixel
    for (const Element* e : page.drawOrder()) {
        const QRectF r = toDots(e->rect);
        switch (e->kind) {
            case Element::Kind::Text: {
                // The background comes before the check for empty text, so an element without text
                // still paints its colour.
                if (e->background.isValid() && e->background.alpha() > 0)
                    p.fillRect(r, e->background);
                const QString t = e->resolvedText(index + 1, PageCount());
                if (t.isEmpty())
                    break;
                p.setFont(MakeFont(e->font));
                p.setPen(e->font.color);
                if (e->clip) {
                    p.save();
                    p.setClipRect(r);
                }
                p.drawText(r, textFlags(e->alignment, e->wordWrap), t);
                if (e->clip)
                    p.restore();
                break;
            }
            case Element::Kind::Image: {
                if (e->image.isNull())
                    break;
                QRectF target = r;
                const QSizeF natural(MmToDots(Px(e->image.width())), MmToDots(Px(e->image.height())));
                // KeepAspect fits the whole image into the rectangle and centres it: a 2:1 image
                // in a 50 x 50 box becomes 50 x 25 with 12.5 free above and below. A mode not
                // handled here keeps the full rectangle as target and stretches the image.
                if (e->imageMode == ImageMode::KeepAspect) {
                    QSizeF s = natural.scaled(r.size(), Qt::KeepAspectRatio);
                    target = QRectF(r.center().x() - s.width() / 2, r.center().y() - s.height() / 2, s.width(), s.height());
                } else if (e->imageMode == ImageMode::Center) {
                    target = QRectF(r.center().x() - natural.width() / 2, r.center().y() - natural.height() / 2, natural.width(), natural.height());
                } else if (e->imageMode == ImageMode::TopLeft) {
                    target = QRectF(r.topLeft(), natural);
                }
                p.save();
                // Center and TopLeft draw at natural size, which can exceed the rectangle; the
                // clip cuts off what sticks out.
                p.setClipRect(r);
                p.drawImage(target, e->image);
                p.restore();
                break;
            }
            case Element::Kind::Line: {
                QPen pen(e->penColor, std::max(minPen, MmToDots(e->penWidthPt * 25.4 / 72.0)), Qt::PenStyle(e->penStyle));
                // A flat cap ends the line exactly at its end points; Qt's default square cap
                // would lengthen it by half the pen width at both ends.
                pen.setCapStyle(Qt::FlatCap);
                p.setPen(pen);
                p.drawLine(QPointF(MmToDots(e->from.x()), MmToDots(e->from.y())), QPointF(MmToDots(e->to.x()), MmToDots(e->to.y())));
                break;
            }
            case Element::Kind::Shape: {
                // A width of 0 means no outline here, whereas a Line element with width 0 is still
                // drawn one device pixel wide.
                if (e->penWidthPt > 0 && e->penStyle != Qt::NoPen)
                    p.setPen(QPen(e->penColor, std::max(minPen, MmToDots(e->penWidthPt * 25.4 / 72.0)), Qt::PenStyle(e->penStyle)));
                else
                    p.setPen(Qt::NoPen);
                p.setBrush(e->brush.isValid() ? QBrush(e->brush) : QBrush(Qt::NoBrush));
                if (e->shape == ShapeKind::Ellipse)
                    p.drawEllipse(r);
                else if (e->shape == ShapeKind::RoundRect)
                    p.drawRoundedRect(r, MmToDots(1.5), MmToDots(1.5));
                else
                    p.drawRect(r);
                p.setBrush(Qt::NoBrush);
                break;
            }
            case Element::Kind::Bars: {
                if (e->pattern.isEmpty())
                    break;
                // The pattern's length is added up in narrow widths, so that a stretched code
                // fills its rectangle exactly. Pattern "100" with ratio 3 makes 5 units; over 50
                // dots a narrow element is 10, giving a bar of 30, a space of 10 and a bar of 10.
                // Without stretch the width follows from narrowMm and may differ from the
                // rectangle's.
                double units = 0;
                for (QChar c : e->pattern)
                    units += c == QLatin1Char('1') ? e->ratio : 1.0;
                const double narrow = e->stretch ? r.width() / units : MmToDots(e->narrowMm);
                double x = r.left();
                for (int i = 0; i < e->pattern.size(); ++i) {
                    const double w = (e->pattern[i] == QLatin1Char('1') ? e->ratio : 1.0) * narrow;
                    // Even positions are bars; odd ones are spaces, which only move x on.
                    if (i % 2 == 0)
                        p.fillRect(QRectF(x, r.top(), w, r.height()), e->barColor);
                    x += w;
                }
                break;
            }
        }
    }
    p.restore();
}

QImage Document::PageImage(int index, double dpi, bool monochrome) const
{
    if (index < 0 || index >= PageCount())
        return {};
    const QSizeF mm = pages[size_t(index)].sizeMm;
    // A width of 210 mm at 300 dpi gives 2480 pixels.
    const QSize px(int(std::lround(mm.width() / 25.4 * dpi)), int(std::lround(mm.height() / 25.4 * dpi)));
    QImage img(px, QImage::Format_RGB32);
    img.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    img.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    img.fill(Qt::white);
    {
        // The inner block ends the painter before the image is converted or returned.
        QPainter p(&img);
        Paint(p, index, dpi, dpi);
    }
    if (monochrome) {
        // The page is drawn in colour and then cut at a threshold, not dithered, so greys turn
        // plain black or white and bars and letters keep solid edges.
        QImage mono = img.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither | Qt::AvoidDither);
        mono.setDotsPerMeterX(img.dotsPerMeterX());
        mono.setDotsPerMeterY(img.dotsPerMeterY());
        return mono;
    }
    return img;
}

void Document::SavePdf(const QString& path) const
{
    if (path.isEmpty())
        throw ReportError(QStringLiteral("Nome do arquivo PDF não informado."));
    // The target is checked first; the pages are drawn in memory and go to disk as one file.
    std::optional<textfile::TargetFile> file;
    try {
        file.emplace(path);
    } catch (const textfile::Error& e) {
        throw ReportError(e.Message());
    }
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    {
        // Painter and writer live only in this block, so the PDF is finished in the buffer before
        // its bytes are written to the file.
        QPdfWriter writer(&bytes);
        writer.setResolution(int(kDotsPerInch));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Apuração ICMS e IPI"));
        if (!pages.empty())
            writer.setPageLayout(layoutFor(pages.front()));
        QPainter p;
        if (!p.begin(&writer))
            throw ReportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(path));
        for (int i = 0; i < PageCount(); ++i) {
            // The writer starts with a page already open, so newPage is called only from the
            // second on. The layout has to be set before it, because it takes effect with the next
            // page; this lets page sizes and orientations vary within one PDF.
            if (i > 0) {
                writer.setPageLayout(layoutFor(pages[size_t(i)]));
                writer.newPage();
            }
            Paint(p, i, writer.resolution(), writer.resolution());
        }
        p.end();
    }
    try {
        file->Write(bytes.data());
        file->Commit();
    } catch (const textfile::Error& e) {
        throw ReportError(e.Message());
    }
}

void Document::Print(QPrinter& printer) const
{
    if (pages.empty())
        return;
    int from = 1, to = PageCount();
    // The range counts from 1 and includes both ends; a first page of 0 means the whole document
    // and a last page of 0 means up to the end. With 12 pages, 3 to 20 prints 3 to 12, while 15 to
    // 20 leaves nothing and returns without starting a job.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(PageCount(), printer.toPage() > 0 ? printer.toPage() : PageCount());
    }
    if (from > to)
        return;
    // Puts the origin at the edge of the paper instead of the printable area, which is where the
    // page coordinates start.
    printer.setFullPage(true);
    if (!title.isEmpty())
        printer.setDocName(title);
    printer.setPageLayout(layoutFor(pages[size_t(from - 1)]));
    QPainter p;
    if (!p.begin(&printer))
        throw ReportError(QStringLiteral("Não foi possível iniciar a impressão em \"%1\".").arg(printer.printerName()));
    for (int n = from; n <= to; ++n) {
        if (n > from) {
            printer.setPageLayout(layoutFor(pages[size_t(n - 1)]));
            printer.newPage();
        }
        Paint(p, n - 1, printer.resolution(), printer.resolution());
    }
    p.end();
}

// Returns false when the user or the hook declines, and true once the printing step has run, even
// if the document had no pages. A hook takes the place of the dialog and may set up the printer
// itself, including the page range.
bool Document::PrintWithDialog(QWidget* parent) const
{
    QPrinter printer(QPrinter::HighResolution);
    if (!title.isEmpty())
        printer.setDocName(title);
    printer.setFromTo(0, 0);
    if (const auto& hook = dialogHook()) {
        if (!hook(printer, *this, parent))
            return false;
        Print(printer);
        return true;
    }
    // Under a scripted dialog service (tests) nothing may wait for a person: no hook, no print.
    if (ui::DialogScript::Current())
        return false;
    QPrintDialog dlg(&printer, parent);
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dlg.setOption(QAbstractPrintDialog::PrintToFile, true);
    // Keeps the range valid for a document without pages.
    dlg.setMinMax(1, std::max(1, PageCount()));
    if (dlg.exec() != QDialog::Accepted)
        return false;
    Print(printer);
    return true;
}

// Prints without asking; an empty name selects the default printer. The new QPrinter has no page
// range set, so the whole document goes out.
void Document::PrintTo(const QString& printerName) const
{
    QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        throw ReportError(printerName.isEmpty() ? QStringLiteral("Nenhuma impressora instalada.")
                                                : QStringLiteral("Impressora \"%1\" não encontrada.").arg(printerName));
    QPrinter printer(info, QPrinter::HighResolution);
    Print(printer);
}

// Replaces the hook for all documents; an empty one makes PrintWithDialog go on without it.
void Document::SetPrintDialogHook(PrintDialogHook hook) { dialogHook() = std::move(hook); }

}  // namespace report
