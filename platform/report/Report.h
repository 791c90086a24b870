#pragma once
// Banded reports. A report is a page setup and bands: title, page header, column header, the
// main list (groups with header and footer, detail, sub-detail lists under each record), summary
// and page footer. Bands hold items at absolute positions in millimetres from the band's top
// left corner (the left margin), drawn in z-order. Laying a report out gives a Document.
//
//   report::Report r;
//   r.Page = report::PageSetup::A4();
//   r.PageHeader.SetHeight(12);
//   r.PageHeader.Add<report::Label>("L_Titulo", "Relação", QRectF(0, 0, 190, 6));
//   report::QueryRows rows(query);
//   r.Main.Source = &rows;
//   auto& g = r.Main.AddGroup("UF");
//   g.Header.SetHeight(6);  g.Header.Add<report::DataText>("T_UF", "UF", QRectF(0, 0, 30, 5));
//   r.Main.Detail.SetHeight(5); r.Main.Detail.Add<report::DataText>("T_Valor", "VALOR", ...)
//       .DisplayFormat = ",0.00;-,0.00";
//   g.Footer.Add<report::CalcText>("S_Valor", "VALOR", report::Aggregate::Sum, ...);
//   r.PageFooter.Add<report::SysData>("S_Pag", report::SysData::PageNofM, ...).Text = "Página %1 de %2";
//   r.Prepared()->SavePdf(path);
//
// A band that does not fit on the rest of a page starts on the next; one taller than a whole
// page (a long memo) is cut between lines and goes on over the following pages.
//
// Band callbacks (BeforePrint) run while the report is laid out, once per printing of the band;
// returning false leaves the band out that time. Inside a group kept together the bands are
// measured before they are placed, so their callbacks see the page the group began on; page
// numbers that must be exact belong in SysData items or in OnStartPage.

#include "report/Document.h"
#include "report/RowSource.h"

#include <QDateTime>
#include <QPageSize>
#include <functional>
#include <memory>
#include <vector>

namespace report {

class Band;
class Report;
class CalcText;

// What a band callback and an item see while the band is being laid out.
struct PrintContext {
    Report* report = nullptr;
    Band* band = nullptr;
    int page = 0;                       // 1-based page being filled
    const RowSource* row = nullptr;     // the record the band prints for (nullptr: none)
    std::function<double(const CalcText&)> aggregate;  // current value of a sum or count
};

class Item {
public:
    explicit Item(QString name = {}, QRectF geometryMm = {});
    virtual ~Item();
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    const QString& Name() const { return name_; }
    Band* Parent() const { return parent_; }

    QRectF Geometry() const { return geometry_; }
    void SetGeometry(const QRectF& mm) { geometry_ = mm; }
    double Left() const { return geometry_.left(); }
    double Top() const { return geometry_.top(); }
    double Width() const { return geometry_.width(); }
    double Height() const { return geometry_.height(); }
    void SetLeft(double mm) { geometry_.moveLeft(mm); }
    void SetTop(double mm) { geometry_.moveTop(mm); }
    void SetWidth(double mm) { geometry_.setWidth(mm); }
    void SetHeight(double mm) { geometry_.setHeight(mm); }
    double Right() const { return geometry_.right(); }

    bool Visible() const { return visible_; }
    void SetVisible(bool on) { visible_ = on; }
    // Drawing order inside the band: higher z on top; equal z in the order added.
    int Z() const { return z_; }
    void SetZ(int z) { z_ = z; }
    void BringToFront();
    void SendToBack();

    int Tag = 0;  // free for the code that fills the item

    // Height the item takes for this record (growing items may be taller than designed).
    virtual double HeightFor(const PrintContext& ctx) const { return Height(); }
    // Adds what the item draws, with its geometry relative to the band's top left corner.
    virtual void Emit(const PrintContext& ctx, std::vector<Element>& out) const = 0;

private:
    friend class Band;
    QString name_;
    QRectF geometry_;
    bool visible_ = true;
    int z_ = 0;
    Band* parent_ = nullptr;
};

// Common to the items that draw text.
class TextItem : public Item {
public:
    using Item::Item;
    FontSpec Font;
    int Alignment = 0;          // Qt::Alignment; left and top when 0
    bool WordWrap = false;
    bool Stretch = false;       // grows downwards to hold its wrapped text
    bool Clip = false;          // text outside the item is cut off
    QColor Background;          // invalid: transparent
    // The text for this record.
    virtual QString TextFor(const PrintContext& ctx) const = 0;

    double HeightFor(const PrintContext& ctx) const override;
    void Emit(const PrintContext& ctx, std::vector<Element>& out) const override;
};

class Label : public TextItem {
public:
    Label(QString name, QString caption, QRectF geometryMm);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& text) { caption_ = text; }
    QString TextFor(const PrintContext&) const override { return caption_; }

private:
    QString caption_;
};

// A column of the current record. With a display format numbers go through FormatFloat, dates
// through FormatDateTime and texts through FormatMaskText (pt-BR: ",0.00;-,0.00" gives
// "1.234,50" and "-1.234,50"; "99.999.999/9999-99;0;_" writes a CNPJ held as digits); without one
// the column's screen text. A formatter, when set, has the last word.
class DataText : public TextItem {
public:
    DataText(QString name, QString field, QRectF geometryMm);
    QString Field;
    QString DisplayFormat;
    std::function<QString(const QVariant& value)> Formatter;
    // Reads this source instead of the band's record (a header showing a one-row query).
    const RowSource* Source = nullptr;
    QString TextFor(const PrintContext& ctx) const override;
};

// Lines of text, or a column, wrapped at the item's width and growing to hold them.
class Memo : public TextItem {
public:
    Memo(QString name, QRectF geometryMm);
    QStringList Lines;
    QString Field;                    // when set, the column's text instead of Lines
    const RowSource* Source = nullptr;
    QString TextFor(const PrintContext& ctx) const override;
};

// Date, time, page number and page count. Text is the date/time format ("dd/mm/yyyy hh:nn") or,
// for the page kinds, a template with %1 for the page and %2 for the count.
class SysData : public TextItem {
public:
    enum Kind { Date, Time, DateTime, PageNumber, PageCount, PageNofM };
    SysData(QString name, Kind kind, QRectF geometryMm);
    Kind What;
    QString Text;
    QString TextFor(const PrintContext& ctx) const override;
    void Emit(const PrintContext& ctx, std::vector<Element>& out) const override;
};

enum class Aggregate { Sum, Count };

// A sum or count over the records of its list: in a group's bands over the group, in a list
// header or footer over that list, elsewhere (summary, page bands, title) over the whole main
// list. Count without a field counts records, with one the records where it is not null.
class CalcText : public TextItem {
public:
    CalcText(QString name, QString field, Aggregate kind, QRectF geometryMm);
    QString Field;
    Aggregate Kind;
    QString DisplayFormat;
    QString TextFor(const PrintContext& ctx) const override;
};

class Picture : public Item {
public:
    Picture(QString name, QRectF geometryMm);
    QImage Image;
    ImageMode Mode = ImageMode::Stretch;
    // A blob column holding the picture (PNG, JPEG, BMP): loaded for each record; Image stays
    // when the column is null or not a picture.
    QString Field;
    const RowSource* Source = nullptr;
    // Loads the picture from bytes; false (and Image unchanged) when they are not a picture.
    bool LoadFromData(const QByteArray& bytes);
    void Emit(const PrintContext& ctx, std::vector<Element>& out) const override;
};

class Line : public Item {
public:
    // From one point to another, in mm relative to the band.
    Line(QString name, QPointF from, QPointF to);
    QPointF From, To;
    double PenWidthPt = 0.75;
    Qt::PenStyle Style = Qt::SolidLine;
    QColor Color = Qt::black;
    void Emit(const PrintContext& ctx, std::vector<Element>& out) const override;
};

class Shape : public Item {
public:
    Shape(QString name, ShapeKind kind, QRectF geometryMm);
    ShapeKind Kind;
    double PenWidthPt = 0.75;
    Qt::PenStyle Style = Qt::SolidLine;
    QColor PenColor = Qt::black;
    QColor Brush;  // invalid: no fill
    void Emit(const PrintContext& ctx, std::vector<Element>& out) const override;
};

// Bars drawn from a pattern of element widths ("0" narrow, "1" wide; bars and spaces
// alternately). SetCode makes the pattern of an interleaved 2 of 5 code; a code that is not all
// digits draws the text "Erro" instead of bars.
class BarCode : public Item {
public:
    BarCode(QString name, QRectF geometryMm);
    void SetCode(const QString& digits);
    const QString& Code() const { return code_; }
    void SetPattern(const QString& pattern) { pattern_ = pattern; code_.clear(); }
    const QString& Pattern() const { return pattern_; }
    double NarrowMm = Px(1);
    double Ratio = 3;
    bool Stretch = false;  // spreads the bars over the item's width
    void Emit(const PrintContext& ctx, std::vector<Element>& out) const override;

private:
    QString code_;
    QString pattern_;
    bool invalid_ = false;
};

enum class BandKind { Title, PageHeader, ColumnHeader, GroupHeader, ListHeader, Detail, ListFooter, GroupFooter, Summary, PageFooter };

class Band {
public:
    explicit Band(BandKind kind, double heightMm = 0) : kind_(kind), height_(heightMm) {}
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    BandKind Kind() const { return kind_; }
    double Height() const { return height_; }
    void SetHeight(double mm) { height_ = mm; }

    bool Enabled = true;
    bool NewPageBefore = false;    // starts on a new page (unless the page is still empty)
    bool PrintOnFirstPage = true;  // page header
    bool PrintOnLastPage = true;   // page footer
    bool Stretch = true;           // grows with its growing items

    // Runs before each printing of the band; false leaves the band out this time.
    std::function<bool(Band& band, const PrintContext& ctx)> BeforePrint;
    std::function<void(Band& band, const PrintContext& ctx)> AfterPrint;

    template <class T, class... A>
    T& Add(A&&... args)
    {
        auto item = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *item;
        adopt(std::move(item));
        return ref;
    }
    // Removes and destroys the item; false when it is not in this band.
    bool Remove(Item* item);
    Item* Find(const QString& name) const;
    const std::vector<std::unique_ptr<Item>>& Items() const { return items_; }
    // A band of no height and no items is never printed.
    bool IsEmpty() const { return height_ <= 0 && items_.empty(); }

private:
    friend class Item;
    void adopt(std::unique_ptr<Item> item);
    BandKind kind_;
    double height_;
    std::vector<std::unique_ptr<Item>> items_;
};

class Group {
public:
    explicit Group(QString field) : Field(std::move(field)) {}
    QString Field;
    // Group key when it is not a single column.
    std::function<QVariant(const RowSource& row)> Key;
    Band Header{BandKind::GroupHeader};
    Band Footer{BandKind::GroupFooter};
    bool KeepTogether = false;  // a group that does not fit on the rest of the page starts on the next
    bool NewPage = false;       // each group on a page of its own
    bool ReprintHeader = false; // the header again at the top of each page the group runs on to
    QVariant KeyOf(const RowSource& row) const;
};

// A list of records: the report's main list, or a sub-detail list printed under each record of
// its parent list. Without a source the detail prints once (a form without data).
class Section {
public:
    Section() = default;
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;

    RowSource* Source = nullptr;
    // Runs when the list starts, for sub-details once per record of the parent: re-open linked
    // queries here.
    std::function<void(Section& section, const PrintContext& ctx)> BeforeOpen;
    Band Header{BandKind::ListHeader};
    Band Detail{BandKind::Detail};
    Band Footer{BandKind::ListFooter};
    // Header and footer of a list that has no records.
    bool PrintWhenEmpty = false;

    Group& AddGroup(const QString& field);
    Section& AddSubDetail();
    const std::vector<std::unique_ptr<Group>>& Groups() const { return groups_; }
    const std::vector<std::unique_ptr<Section>>& SubDetails() const { return subs_; }

private:
    std::vector<std::unique_ptr<Group>> groups_;
    std::vector<std::unique_ptr<Section>> subs_;
};

struct PageSetup {
    QSizeF paperMm{210, 297};  // portrait size of the paper
    bool landscape = false;
    double left = 10, top = 10, right = 10, bottom = 10;  // mm

    static PageSetup A4(double marginMm = 10);
    void SetPaper(QPageSize::PageSizeId id);
    void SetMargins(double l, double t, double r, double b) { left = l; top = t; right = r; bottom = b; }
    QSizeF PaperSize() const { return landscape ? paperMm.transposed() : paperMm; }
    double PrintableWidth() const { return PaperSize().width() - left - right; }
    double PrintableHeight() const { return PaperSize().height() - top - bottom; }
};

class Report {
public:
    Report();
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    QString Title;  // the print job's and the preview's title
    PageSetup Page;
    Band TitleBand{BandKind::Title};
    Band PageHeader{BandKind::PageHeader};
    Band ColumnHeader{BandKind::ColumnHeader};
    Section Main;
    Band Summary{BandKind::Summary};
    Band PageFooter{BandKind::PageFooter};
    bool PrintIfEmpty = true;  // pages (title, headers, summary) also without records

    // At the start of each layout.
    std::function<void(Report& report)> BeforePrint;
    // At each new page, before its header prints: the page number, 1-based.
    std::function<void(Report& report, int page)> OnStartPage;

    // Date and time that system data print (now when not set).
    void SetPrintDateTime(const QDateTime& when) { printedAt_ = when; }
    QDateTime PrintDateTime() const;

    // Items by name, in every band of the report.
    Item* FindItem(const QString& name) const;
    template <class T>
    T& Get(const QString& name) const
    {
        T* t = dynamic_cast<T*>(FindItem(name));
        if (!t)
            throw ReportError(QStringLiteral("Item \"%1\" não encontrado no relatório.").arg(name));
        return *t;
    }
    // Every band of the report, the list bands included.
    std::vector<Band*> AllBands() const;

    // Lays the report out now, from its data's first record.
    std::shared_ptr<const Document> Prepare();
    // The last layout; lays out when there is none.
    std::shared_ptr<const Document> Prepared();
    bool IsPrepared() const { return bool(doc_); }
    void Discard() { doc_.reset(); }
    int PrepareCount() const { return prepareCount_; }

    // Lay the report out anew from its data (which may have changed since the last layout) and
    // send it to the device.
    void SavePdf(const QString& path) { Prepare()->SavePdf(path); }
    bool PrintWithDialog(QWidget* parent = nullptr) { return Prepare()->PrintWithDialog(parent); }
    void PrintTo(const QString& printerName) { Prepare()->PrintTo(printerName); }

private:
    std::shared_ptr<const Document> doc_;
    QDateTime printedAt_;
    QDateTime layoutAt_;
    int prepareCount_ = 0;
};

}  // namespace report
