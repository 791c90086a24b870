/*
 * Lays out a report's bands and items into a paged Document. Report::Prepare runs a Layouter,
 * which walks the main list row by row, evaluates bands into pieces of ready elements and places
 * them down the page, breaking when the height runs out. Items read row, page and totals from a
 * PrintContext and append elements relative to their band. The layout state is the position (y_,
 * bodyTop_), the buffer of a group kept together, the open headers to reprint and the totals.
 * Order matters: old groups close, new ones open, totals take the row, then the detail prints.
 */
#include "report/Report.h"

#include "report/BarCode.h"
#include "report/MaskText.h"
#include "ui/Formats.h"

#include <algorithm>
#include <map>
#include <optional>

namespace report {

// ---------------------------------------------------------------- items

Item::Item(QString name, QRectF geometryMm) : name_(std::move(name)), geometry_(geometryMm) {}
Item::~Item() = default;

// Ends one above the highest sibling, or stays put when already above them all: siblings at 0 and
// 2 lift an item from 0 to 3, while an item at 5 keeps 5. Without a parent band the z-order is
// unchanged.
void Item::BringToFront()
{
    int top = z_;
    if (parent_)
        for (const auto& i : parent_->Items())
            top = std::max(top, i->z_ + (i.get() != this ? 1 : 0));
    z_ = top;
}

// Mirror of BringToFront: one below the lowest sibling, so z may become negative.
void Item::SendToBack()
{
    int low = z_;
    if (parent_)
        for (const auto& i : parent_->Items())
            low = std::min(low, i->z_ - (i.get() != this ? 1 : 0));
    z_ = low;
}

// The designed height is the minimum; a stretching text can grow beyond it but does not shrink
// when the text is short.
double TextItem::HeightFor(const PrintContext& ctx) const
{
    if (!Stretch)
        return Height();
    return std::max(Height(), TextHeightMm(Font, TextFor(ctx), Width(), WordWrap));
}

// The text is evaluated here and again for the height, and the layouter may have measured it
// before, so TextFor must give the same answer when called repeatedly for one printing.
void TextItem::Emit(const PrintContext& ctx, std::vector<Element>& out) const
{
    Element e;
    e.kind = Element::Kind::Text;
    e.name = Name();
    e.rect = QRectF(Left(), Top(), Width(), HeightFor(ctx));
    e.z = Z();
    e.text = TextFor(ctx);
    e.font = Font;
    e.alignment = Alignment;
    e.wordWrap = WordWrap;
    e.clip = Clip;
    e.background = Background;
    out.push_back(std::move(e));
}

Label::Label(QString name, QString caption, QRectF geometryMm) : TextItem(std::move(name), geometryMm), caption_(std::move(caption)) {}

DataText::DataText(QString name, QString field, QRectF geometryMm) : TextItem(std::move(name), geometryMm), Field(std::move(field)) {}

QString DataText::TextFor(const PrintContext& ctx) const
{
    const RowSource* src = Source ? Source : ctx.row;
    // With no row to read, the formatter still runs and gets an invalid QVariant, so it must cope
    // with one; it can then print a text of its own for the empty case.
    if (!src || src->Eof())
        return Formatter ? Formatter(QVariant()) : QString();
    const QVariant v = src->Value(Field);
    if (Formatter)
        return Formatter(v);
    if (!v.isValid())
        return {};
    // The column's type decides how the format is read: the string "12345678" under "99.999-999"
    // prints as 12.345-678, while a number or date leaves the format to the row source.
    if (!DisplayFormat.isEmpty()) {
        // Text columns take the format as an edit mask.
        if (v.typeId() == QMetaType::QString)
            return FormatMaskText(DisplayFormat, v.toString());
        return src->FormatText(Field, DisplayFormat);
    }
    return src->Text(Field);
}

// A memo wraps and grows by default. Its band must have Stretch set too, or the text box grows
// while the band keeps its designed height.
Memo::Memo(QString name, QRectF geometryMm) : TextItem(std::move(name), geometryMm)
{
    WordWrap = true;
    Stretch = true;
}

QString Memo::TextFor(const PrintContext& ctx) const
{
    // Without a field the fixed lines are printed, whatever the row; with one, an explicit Source
    // wins over the row being printed.
    if (Field.isEmpty())
        return Lines.join(QLatin1Char('\n'));
    const RowSource* src = Source ? Source : ctx.row;
    if (!src || src->Eof())
        return {};
    return src->Text(Field);
}

SysData::SysData(QString name, Kind kind, QRectF geometryMm) : TextItem(std::move(name), geometryMm), What(kind) {}

QString SysData::TextFor(const PrintContext& ctx) const
{
    // The report's moment is used so that all dates and times of one layout agree; the clock is
    // read directly just when the context has no report.
    const QDateTime now = ctx.report ? ctx.report->PrintDateTime() : QDateTime::currentDateTime();
    switch (What) {
        case Date: return ui::FormatDateTime(Text.isEmpty() ? QStringLiteral("dd/mm/yyyy") : Text, now);
        case Time: return ui::FormatDateTime(Text.isEmpty() ? QStringLiteral("hh:nn:ss") : Text, now);
        case DateTime: return ui::FormatDateTime(Text.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:nn:ss") : Text, now);
        case PageNumber: return QString(Text.isEmpty() ? QStringLiteral("%1") : Text).replace(QLatin1String("%1"), QString::number(ctx.page));
        case PageCount:
        case PageNofM: return Text;  // resolved when drawn
    }
    return {};
}

// The base class builds the element with a provisional text, which is then replaced by the
// template and a SysKind. Leaving "%1" and "%2" in place lets a piece that is buffered or printed
// again on a later page show the number of the page it ends up on.
void SysData::Emit(const PrintContext& ctx, std::vector<Element>& out) const
{
    TextItem::Emit(ctx, out);
    Element& e = out.back();
    if (What == PageNumber || What == PageCount || What == PageNofM) {
        // The page is known once the band is placed; the count once the report is laid out.
        e.sys = What == PageNumber ? SysKind::PageNumber : What == PageCount ? SysKind::PageCount : SysKind::PageNofM;
        e.text = What == PageNumber ? (Text.isEmpty() ? QStringLiteral("%1") : Text)
               : What == PageCount ? (Text.isEmpty() ? QStringLiteral("%2") : Text)
                                   : (Text.isEmpty() ? QStringLiteral("%1 / %2") : Text);
    }
}

CalcText::CalcText(QString name, QString field, Aggregate kind, QRectF geometryMm)
    : TextItem(std::move(name), geometryMm), Field(std::move(field)), Kind(kind)
{
}

QString CalcText::TextFor(const PrintContext& ctx) const
{
    // The value is the total at the moment the band is evaluated, so what it covers depends on
    // where the band falls in the row loop. Without an aggregate callback it is 0.
    const double v = ctx.aggregate ? ctx.aggregate(*this) : 0.0;
    if (!DisplayFormat.isEmpty())
        return ui::FormatFloat(DisplayFormat, v);
    return ui::DisplayText(QVariant(v));
}

Picture::Picture(QString name, QRectF geometryMm) : Item(std::move(name), geometryMm) {}

// The new image is decoded apart and assigned on success, so empty or unreadable bytes return
// false and keep the current Image.
bool Picture::LoadFromData(const QByteArray& bytes)
{
    QImage img;
    if (bytes.isEmpty() || !img.loadFromData(bytes))
        return false;
    Image = img;
    return true;
}

void Picture::Emit(const PrintContext& ctx, std::vector<Element>& out) const
{
    Element e;
    e.kind = Element::Kind::Image;
    e.name = Name();
    e.rect = Geometry();
    e.z = Z();
    e.image = Image;
    e.imageMode = Mode;
    // A picture from a field falls back to the fixed Image when there is no row, the value is
    // invalid or its bytes do not decode.
    if (!Field.isEmpty()) {
        const RowSource* src = Source ? Source : ctx.row;
        if (src && !src->Eof()) {
            QImage img;
            const QVariant v = src->Value(Field);
            if (v.isValid() && img.loadFromData(v.toByteArray()))
                e.image = img;
        }
    }
    out.push_back(std::move(e));
}

Line::Line(QString name, QPointF from, QPointF to)
    : Item(std::move(name), QRectF(from, to).normalized()), From(from), To(to)
{
}

// From and To keep their original values, and the move is worked out from the geometry: a line
// from (10, 5) to (50, 5) whose geometry now starts at x = 20 shifts by 10 and is drawn from (20,
// 5) to (60, 5).
void Line::Emit(const PrintContext&, std::vector<Element>& out) const
{
    Element e;
    e.kind = Element::Kind::Line;
    e.name = Name();
    // Moving the item moves the line with it.
    const QPointF shift = Geometry().topLeft() - QRectF(From, To).normalized().topLeft();
    e.from = From + shift;
    e.to = To + shift;
    // Normalized again because a line may run right to left or upwards, while page breaking relies
    // on the top and bottom of this rectangle.
    e.rect = QRectF(e.from, e.to).normalized();
    e.z = Z();
    e.penWidthPt = PenWidthPt;
    e.penStyle = int(Style);
    e.penColor = Color;
    out.push_back(std::move(e));
}

Shape::Shape(QString name, ShapeKind kind, QRectF geometryMm) : Item(std::move(name), geometryMm), Kind(kind) {}

void Shape::Emit(const PrintContext&, std::vector<Element>& out) const
{
    Element e;
    e.kind = Element::Kind::Shape;
    e.name = Name();
    e.rect = Geometry();
    e.z = Z();
    e.shape = Kind;
    e.penWidthPt = PenWidthPt;
    e.penStyle = int(Style);
    e.penColor = PenColor;
    e.brush = Brush;
    out.push_back(std::move(e));
}

BarCode::BarCode(QString name, QRectF geometryMm) : Item(std::move(name), geometryMm) {}

// The pattern is encoded once here and reused for each printing; an empty result marks the code as
// invalid.
void BarCode::SetCode(const QString& digits)
{
    code_ = digits;
    pattern_ = Interleaved2of5(digits);
    invalid_ = pattern_.isEmpty();
}

void BarCode::Emit(const PrintContext&, std::vector<Element>& out) const
{
    Element e;
    e.name = Name();
    e.rect = Geometry();
    e.z = Z();
    // A code that cannot be encoded prints an error word in the same place rather than a blank.
    if (invalid_) {
        e.kind = Element::Kind::Text;
        e.text = QStringLiteral("Erro");
        e.font = FontSpec::Pixels(13);
    } else {
        e.kind = Element::Kind::Bars;
        e.pattern = pattern_;
        e.narrowMm = NarrowMm;
        e.ratio = Ratio;
        e.stretch = Stretch;
    }
    out.push_back(std::move(e));
}

// ---------------------------------------------------------------- bands, groups, sections

void Band::adopt(std::unique_ptr<Item> item)
{
    // The back pointer lets BringToFront and SendToBack see the siblings; the band owns the item
    // from here on.
    item->parent_ = this;
    items_.push_back(std::move(item));
}

// Erasing destroys the item, so pointers to it, this argument included, must not be used after
// true is returned. False means the band does not hold it.
bool Band::Remove(Item* item)
{
    auto it = std::find_if(items_.begin(), items_.end(), [item](const auto& p) { return p.get() == item; });
    if (it == items_.end())
        return false;
    items_.erase(it);
    return true;
}

// Names are compared without regard to case, and the first match in insertion order wins.
Item* Band::Find(const QString& name) const
{
    for (const auto& i : items_)
        if (i->Name().compare(name, Qt::CaseInsensitive) == 0)
            return i.get();
    return nullptr;
}

// A Key function takes precedence over Field, which allows grouping by a derived value such as the
// month of a date.
QVariant Group::KeyOf(const RowSource& row) const { return Key ? Key(row) : row.Value(Field); }

// Groups nest in the order they are added, outermost first. They are held by pointer, so the
// returned reference stays valid when more are added.
Group& Section::AddGroup(const QString& field)
{
    groups_.push_back(std::make_unique<Group>(field));
    return *groups_.back();
}

Section& Section::AddSubDetail()
{
    subs_.push_back(std::make_unique<Section>());
    return *subs_.back();
}

PageSetup PageSetup::A4(double marginMm)
{
    PageSetup p;
    p.SetPaper(QPageSize::A4);
    p.SetMargins(marginMm, marginMm, marginMm, marginMm);
    return p;
}

void PageSetup::SetPaper(QPageSize::PageSizeId id) { paperMm = QPageSize(id).size(QPageSize::Millimeter); }

// ---------------------------------------------------------------- layout

namespace {

// Collects the bands roughly as they print: header, group headers, detail, nested lists, group
// footers, footer. Group footers are listed outermost first, although printing closes the
// innermost first. The casts are there because a const section is walked to give out editable
// bands.
void collectSectionBands(const Section& s, std::vector<Band*>& out)
{
    out.push_back(const_cast<Band*>(&s.Header));
    for (const auto& g : s.Groups())
        out.push_back(&g->Header);
    out.push_back(const_cast<Band*>(&s.Detail));
    for (const auto& sub : s.SubDetails())
        collectSectionBands(*sub, out);
    for (const auto& g : s.Groups())
        out.push_back(&g->Footer);
    out.push_back(const_cast<Band*>(&s.Footer));
}

// Two invalid keys count as equal, so rows without a value form one group; an invalid key differs
// from a valid one. Valid keys are compared as text, so the number 1 and the string "1" do not
// start a new group.
bool sameKey(const QVariant& a, const QVariant& b)
{
    if (a.isValid() != b.isValid())
        return false;
    return !a.isValid() || a.toString() == b.toString();
}

// A band evaluated for one printing, or a marker of where a group begins and ends (so a header
// that is printed again on each page follows the stream, also when it was measured first).
struct Piece {
    enum Kind { BandPiece, GroupOpen, GroupClose } kind = BandPiece;
    double height = 0;
    bool newPageBefore = false;
    std::vector<Element> elements;  // relative to the band's top left
    const Group* group = nullptr;
    // Shared because the same evaluated header is held by the marker and by the list of open
    // headers, and is placed again without being evaluated again.
    std::shared_ptr<Piece> header;   // GroupOpen of a group whose header is printed again
};

// Running value of one CalcText. Rows of its section feed it; with neither a group nor perList set
// it is not reset and runs through the whole report.
struct Accumulator {
    const Section* section = nullptr;
    const Group* group = nullptr;  // reset when this group begins
    bool perList = false;          // reset when the list begins
    double value = 0;
};

// Works through one report once. Bands go through evaluate, then push, which either places the
// piece at once or buffers it until the group kept together closes. All positions are in
// millimetres, with y_ measured from the top of the paper.
class Layouter {
public:
    explicit Layouter(Report& r) : r_(r) {}

    std::shared_ptr<Document> run()
    {
        doc_ = std::make_shared<Document>();
        doc_->title = r_.Title;
        registerCalcs();
        if (r_.BeforePrint)
            r_.BeforePrint(r_);

        Section& main = r_.Main;
        bool hasRows = true;
        if (main.Source) {
            // BeforeOpen comes before First, so a handler can still set up the source the first
            // row is read from.
            if (main.BeforeOpen)
                main.BeforeOpen(main, ctx(nullptr, nullptr));
            main.Source->First();
            hasRows = !main.Source->Eof();
        }
        // The result is a document with no pages, not a null pointer.
        if (!hasRows && !r_.PrintIfEmpty)
            return doc_;

        newPage();  // prints the title as well
        // The main source already stands on its first row, so runList must not open it again.
        runList(main, /*opened=*/true, nullptr);
        // By now the main source is at its end, so currentRow supplies the snapshot of the last
        // row to the summary.
        emitBand(r_.Summary, currentRow());
        finishPage(true);
        return doc_;
    }

private:
    // The page is the number of pages so far, which is the current page counted from 1. The
    // aggregate callback captures this layouter, so a context must not be kept after the layout.
    PrintContext ctx(Band* band, const RowSource* row)
    {
        PrintContext c;
        c.report = &r_;
        c.band = band;
        c.page = doc_->PageCount();
        c.row = row;
        c.aggregate = [this](const CalcText& t) {
            auto it = acc_.find(&t);
            return it == acc_.end() ? 0.0 : it->second.value;
        };
        return c;
    }

    // Page bands can be printed at any moment: during the list they see the live row, after it the
    // last row, and nullptr when there has been no row.
    const RowSource* currentRow() const
    {
        const RowSource* s = r_.Main.Source;
        if (s && !s->Eof())
            return s;
        return lastMain_ ? &*lastMain_ : nullptr;
    }

    // Walks the bands once and ties each CalcText to the rows it sums and the event that resets
    // it. Page, title and summary bands follow the main list without resets, so a total in the
    // page footer is carried forward from page to page.
    void registerCalcs()
    {
        auto add = [this](const Band& b, const Section* s, const Group* g, bool perList) {
            for (const auto& i : b.Items())
                if (auto* c = dynamic_cast<const CalcText*>(i.get()))
                    acc_[c] = Accumulator{s, g, perList, 0};
        };
        for (Band* b : {&r_.TitleBand, &r_.PageHeader, &r_.ColumnHeader, &r_.Summary, &r_.PageFooter})
            add(*b, &r_.Main, nullptr, false);
        std::function<void(const Section&)> walk = [&](const Section& s) {
            add(s.Header, &s, nullptr, true);
            add(s.Detail, &s, nullptr, true);
            add(s.Footer, &s, nullptr, true);
            for (const auto& g : s.Groups()) {
                add(g->Header, &s, g.get(), false);
                add(g->Footer, &s, g.get(), false);
            }
            for (const auto& sub : s.SubDetails())
                walk(*sub);
        };
        walk(r_.Main);
    }

    // Adds one row to the totals of its own section. Count without a field counts rows, with a
    // field it counts valid values: for 5, invalid, 7 it gives 3 or 2. The other kinds add up the
    // values, skipping invalid ones, here 12.
    void accumulate(const Section& s, const RowSource& row)
    {
        for (auto& [calc, a] : acc_) {
            if (a.section != &s)
                continue;
            if (calc->Kind == Aggregate::Count) {
                if (calc->Field.isEmpty() || row.Value(calc->Field).isValid())
                    a.value += 1;
            } else {
                const QVariant v = row.Value(calc->Field);
                if (v.isValid())
                    a.value += v.toDouble();
            }
        }
    }

    void resetGroup(const Group* g)
    {
        for (auto& [calc, a] : acc_)
            if (a.group == g)
                a.value = 0;
    }

    // Totals in a nested list's header, detail and footer start again for each parent row, since
    // runList calls this on every pass.
    void resetList(const Section& s)
    {
        for (auto& [calc, a] : acc_)
            if (a.section == &s && a.perList)
                a.value = 0;
    }

    // Evaluates a band for one printing; nothing when it is left out.
    // A flowing band is one of the body (not a page band): when it will not fit on this page its
    // callback already sees the next page's number, so a header numbers the sheet it lands on.
    std::optional<Piece> evaluate(Band& band, const RowSource* row, bool flowing = false)
    {
        if (!band.Enabled || band.IsEmpty())
            return std::nullopt;
        PrintContext c = ctx(&band, row);
        bool willBreak = false;
        // A break is predicted from the designed height, as the stretched one is not known before
        // the callback has run. While buffering nothing is predicted, because the position of the
        // block is still open.
        if (flowing && !buffering_ && y_ > bodyTop_ + 1e-6)
            willBreak = band.NewPageBefore || y_ + band.Height() > contentBottom() + 1e-6;
        if (willBreak)
            c.page += 1;
        // The callback may change the band and its items, so height and visible items are read
        // after it; returning false leaves the band out.
        if (band.BeforePrint && !band.BeforePrint(band, c))
            return std::nullopt;
        Piece p;
        // The predicted break is made binding. Otherwise a callback that shrinks the band could
        // let it fit here after it was told the next page's number.
        p.newPageBefore = band.NewPageBefore || willBreak;
        p.height = band.Height();
        std::vector<const Item*> items;
        for (const auto& i : band.Items())
            if (i->Visible())
                items.push_back(i.get());
        // A stable sort keeps items with equal z in insertion order, which is also the order their
        // elements reach the page.
        std::stable_sort(items.begin(), items.end(), [](const Item* a, const Item* b) { return a->Z() < b->Z(); });
        for (const Item* i : items) {
            if (band.Stretch) {
                const double h = i->HeightFor(c);
                // The band keeps the designed gap below the grown item: in a 10 mm band an item at
                // 2 mm, 5 mm high, leaves 3 mm; grown to 12 mm it makes the band 2 + 12 + 3 = 17
                // mm. The tallest demand wins.
                if (h > i->Height())
                    p.height = std::max(p.height, i->Top() + h + std::max(0.0, band.Height() - i->Geometry().bottom()));
            }
            i->Emit(c, p.elements);
        }
        // Runs once the elements exist but before they are placed, so changes to the items here
        // affect later printings and not this one.
        if (band.AfterPrint)
            band.AfterPrint(band, c);
        return p;
    }

    void emitBand(Band& band, const RowSource* row)
    {
        if (auto p = evaluate(band, row, true))
            push(std::move(*p));
    }

    void push(Piece p)
    {
        if (buffering_)
            buffer_.push_back(std::move(p));
        else
            place(p);
    }

    // Lowest y the body may use. On 297 mm paper with a 10 mm bottom margin and an 8 mm footer it
    // is 279. The footer's room is kept on the last page too, even if the footer is not printed
    // there.
    double contentBottom() const
    {
        double h = r_.Page.PaperSize().height() - r_.Page.bottom;
        if (r_.PageFooter.Enabled && !r_.PageFooter.IsEmpty())
            h -= r_.PageFooter.Height();
        return h;
    }

    void place(const Piece& p)
    {
        if (p.kind == Piece::GroupOpen) {
            // From here on each new page repeats this header, below those of the outer groups
            // already in the list.
            if (p.header)
                reprint_.push_back(p.header);
            return;
        }
        if (p.kind == Piece::GroupClose) {
            // Groups that do not repeat their header were never added, so the last entry is
            // removed only when it belongs to this group.
            if (!reprint_.empty() && p.group && reprint_.back()->group == p.group)
                reprint_.pop_back();
            return;
        }
        // A page holding just its page bands counts as unused. Breaking there would leave a blank
        // page and gain no room; the small tolerance absorbs rounding in the summed heights.
        const bool pageUsed = y_ > bodyTop_ + 1e-6;
        if (pageUsed && (p.newPageBefore || y_ + p.height > contentBottom() + 1e-6))
            newPage();
        // A band taller than a page (a long memo) goes on over as many pages as it needs.
        Piece rest = p;
        // With 259 mm of room per page, a 600 mm band leaves 341 mm, then 82 mm, and so takes
        // three pages, or more if the wrapped remainder measures taller. When no cut is possible
        // the piece is placed whole and runs past the bottom.
        while (y_ + rest.height > contentBottom() + 1e-6) {
            const double room = contentBottom() - y_;
            std::optional<std::pair<Piece, Piece>> parts = split(rest, room);
            if (!parts)
                break;
            put(parts->first);
            newPage();
            rest = std::move(parts->second);
        }
        put(rest);
    }

    // Cuts a band at `room` mm: what lies above stays, what lies below moves to the rest, and
    // wrapped texts crossing the cut are split between whole lines. Nothing when no cut helps.
    static std::optional<std::pair<Piece, Piece>> split(const Piece& p, double room)
    {
        if (room <= 0)
            return std::nullopt;
        Piece first, rest;
        first.height = room;
        double restBottom = p.height - room;
        bool cut = false;
        for (const Element& e : p.elements) {
            if (e.rect.bottom() <= room + 1e-6) {
                first.elements.push_back(e);
            } else if (e.rect.top() >= room - 1e-6) {
                Element moved = e;
                // Rectangle and line ends move together, so a line keeps its place within the
                // remainder.
                moved.rect.translate(0, -room);
                moved.from.ry() -= room;
                moved.to.ry() -= room;
                rest.elements.push_back(std::move(moved));
                cut = true;
            } else if (e.kind == Element::Kind::Text && e.wordWrap && e.sys == SysKind::None) {
                // The result may be 0 when not one line fits; the whole text then moves on and no
                // empty upper part is added.
                const int fit = WrappedTextFitting(e.font, e.text, e.rect.width(), room - e.rect.top());
                Element top = e, bottom = e;
                top.text = e.text.left(fit);
                while (top.text.endsWith(QLatin1Char('\n')))
                    top.text.chop(1);
                top.rect.setHeight(room - e.rect.top());
                bottom.text = e.text.mid(fit);
                // Drops the line break that ended the last line above the cut, which would show as
                // an empty line on the next page. Further breaks stay as real blank lines.
                if (bottom.text.startsWith(QLatin1Char('\n')))
                    bottom.text.remove(0, 1);
                const double h = TextHeightMm(e.font, bottom.text, e.rect.width(), true);
                // The continuation starts at the top of the remainder with a newly measured
                // height, since whole lines seldom fill the room exactly and the rest can need
                // more than the plain difference.
                bottom.rect = QRectF(e.rect.left(), 0, e.rect.width(), h);
                restBottom = std::max(restBottom, h);
                if (!top.text.isEmpty())
                    first.elements.push_back(std::move(top));
                rest.elements.push_back(std::move(bottom));
                cut = true;
            } else {
                first.elements.push_back(e);  // a picture or box across the cut stays whole
            }
        }
        rest.height = restBottom;
        // Without this check place could loop for ever, adding pages while an equally tall
        // remainder is passed along.
        if (!cut || (first.elements.empty() && rest.height >= p.height - 1e-6))
            return std::nullopt;
        return std::make_pair(std::move(first), std::move(rest));
    }

    void put(const Piece& p)
    {
        Page& page = doc_->pages.back();
        const double x0 = r_.Page.left;
        // Elements are copied because a repeated header is put down several times and must stay
        // relative to its band.
        for (Element e : p.elements) {
            e.rect.translate(x0, y_);
            e.from += QPointF(x0, y_);
            e.to += QPointF(x0, y_);
            page.elements.push_back(std::move(e));
        }
        y_ += p.height;
    }

    // Finishes the current page with its footer, then starts the next with page header, title on
    // page one, column titles and the headers of open groups. These are put directly, without a
    // fit check, so they cannot trigger another page break.
    void newPage()
    {
        if (!doc_->pages.empty())
            finishPage(false);
        Page page;
        page.sizeMm = r_.Page.PaperSize();
        doc_->pages.push_back(std::move(page));
        y_ = r_.Page.top;
        const int number = doc_->PageCount();
        // Called before any band of the page is evaluated, so a handler can still change what the
        // page header shows.
        if (r_.OnStartPage)
            r_.OnStartPage(r_, number);
        const bool wasBuffering = buffering_;
        buffering_ = false;  // page bands go straight onto the new page
        if (number > 1 || r_.PageHeader.PrintOnFirstPage)
            if (auto h = evaluate(r_.PageHeader, currentRow()))
                put(*h);
        // The title comes once, under the first page header and above the column titles.
        if (number == 1)
            if (auto t = evaluate(r_.TitleBand, currentRow()))
                put(*t);
        if (auto h = evaluate(r_.ColumnHeader, currentRow()))
            put(*h);
        for (const auto& h : reprint_)
            if (number > 1)
                put(*h);
        buffering_ = wasBuffering;
        // Set last, so that all repeated bands lie above the body and do not make the page count
        // as used.
        bodyTop_ = y_;
    }

    // Prints the page footer at the fixed place below the body, wherever the body ended.
    // PrintOnLastPage matters just for the closing call from run.
    void finishPage(bool last)
    {
        if (doc_->pages.empty())
            return;
        if (last && !r_.PageFooter.PrintOnLastPage)
            return;
        const bool wasBuffering = buffering_;
        buffering_ = false;
        if (auto f = evaluate(r_.PageFooter, currentRow())) {
            const double saved = y_;
            y_ = contentBottom();
            put(*f);
            y_ = saved;
        }
        buffering_ = wasBuffering;
    }

    // Places what a group kept together produced: on a new page when it does not fit here.
    void flush()
    {
        // Buffering ends first, so that the page break and the pieces below act on the page and do
        // not go back into the buffer.
        buffering_ = false;
        std::vector<Piece> pieces = std::move(buffer_);
        buffer_.clear();
        double total = 0;
        for (const Piece& p : pieces)
            total += p.height;
        // Markers have no height, so the total is that of the bands. With 50 mm left and a 70 mm
        // group, the group starts a new page; a group taller than a full page is still broken by
        // place.
        if (y_ > bodyTop_ + 1e-6 && y_ + total > contentBottom() + 1e-6)
            newPage();
        for (const Piece& p : pieces)
            place(p);
    }

    void openGroup(const Group& g, const RowSource& row)
    {
        resetGroup(&g);
        // The page-used test keeps the first group from leaving a blank page. Within a group kept
        // together the request has no effect, as breaking would part the block.
        if (g.NewPage && !buffering_ && y_ > bodyTop_ + 1e-6)
            newPage();
        // The outermost such group owns the buffer; groups nested in it just add to it, and
        // closeGroup flushes when the owner ends.
        if (g.KeepTogether && !buffering_) {
            buffering_ = true;
            bufferOwner_ = &g;
        }
        std::optional<Piece> h = evaluate(const_cast<Band&>(g.Header), &row, true);
        // The marker follows the header, so a header that moves to a new page is not printed twice.
        Piece open;
        open.kind = Piece::GroupOpen;
        open.group = &g;
        // A header left out by its callback is not repeated either.
        if (g.ReprintHeader && h) {
            open.header = std::make_shared<Piece>(*h);
            open.header->group = &g;
        }
        if (h)
            push(std::move(*h));
        push(std::move(open));
    }

    // The row passed is the last of the group, not the one that ended it. The footer goes before
    // the marker, so a footer pushed to a new page still gets the repeated group header above it.
    void closeGroup(const Group& g, const RowSource* last)
    {
        emitBand(const_cast<Band&>(g.Footer), last);
        Piece close;
        close.kind = Piece::GroupClose;
        close.group = &g;
        push(std::move(close));
        if (buffering_ && bufferOwner_ == &g) {
            bufferOwner_ = nullptr;
            flush();
        }
    }

    // Prints a list. The main list is opened (and its first record read) by run().
    void runList(Section& s, bool opened, const RowSource* parent)
    {
        RowSource* src = s.Source;
        // A nested list is opened anew for each parent row; the handler gets that row and can
        // narrow the source to it before First.
        if (!opened && s.BeforeOpen)
            s.BeforeOpen(s, ctx(nullptr, parent));
        resetList(s);
        // A section without a source prints its bands once with no row, and its nested lists still
        // get the outer parent row.
        if (!src) {
            emitBand(s.Header, nullptr);
            emitBand(s.Detail, nullptr);
            for (const auto& sub : s.SubDetails())
                runList(*sub, false, parent);
            emitBand(s.Footer, nullptr);
            return;
        }
        if (!opened)
            src->First();
        if (src->Eof()) {
            // An empty list prints nothing by default, otherwise header and footer without a
            // detail; its totals were reset above and so are 0.
            if (s.PrintWhenEmpty) {
                emitBand(s.Header, nullptr);
                emitBand(s.Footer, nullptr);
            }
            return;
        }
        emitBand(s.Header, src);
        const auto& groups = s.Groups();
        std::vector<QVariant> keys(groups.size());
        std::optional<TableRows> previous;
        bool first = true;
        while (!src->Eof()) {
            size_t changed = 0;
            if (first) {
                changed = 0;
            } else {
                // Stays at the group count when no key differs, and then both the closing and the
                // opening loop do nothing. With groups city and customer, a new city closes
                // customer and city, then opens city and customer, even if the customer key is
                // unchanged.
                changed = groups.size();
                for (size_t i = 0; i < groups.size(); ++i)
                    if (!sameKey(keys[i], groups[i]->KeyOf(*src))) {
                        changed = i;
                        break;
                    }
                // Footers of the groups that end belong to the record before this one.
                for (size_t i = groups.size(); i > changed; --i)
                    closeGroup(*groups[i - 1], &*previous);
            }
            for (size_t i = changed; i < groups.size(); ++i) {
                keys[i] = groups[i]->KeyOf(*src);
                openGroup(*groups[i], *src);
            }
            first = false;
            // Comes after the old groups closed and the new ones were reset, so the row counts
            // towards the right group, and before the detail, so a running total there includes
            // the current row.
            accumulate(s, *src);
            emitBand(s.Detail, src);
            for (const auto& sub : s.SubDetails())
                runList(*sub, false, src);
            // The source is a moving cursor, so the row is copied before Next; footers printed
            // later read from this copy.
            previous = Snapshot(*src);
            if (&s == &r_.Main)
                lastMain_ = previous;
            src->Next();
        }
        // The end of the list closes all groups, innermost first, as a change of the outermost key
        // would.
        for (size_t i = groups.size(); i > 0; --i)
            closeGroup(*groups[i - 1], &*previous);
        emitBand(s.Footer, &*previous);
    }

    Report& r_;
    std::shared_ptr<Document> doc_;
    double y_ = 0;
    double bodyTop_ = 0;
    bool buffering_ = false;
    const Group* bufferOwner_ = nullptr;
    std::vector<Piece> buffer_;
    std::vector<std::shared_ptr<Piece>> reprint_;
    std::map<const CalcText*, Accumulator> acc_;
    std::optional<TableRows> lastMain_;
};

}  // namespace

Report::Report() { Page = PageSetup::A4(); }
Report::~Report() = default;

// An explicitly set time wins, then the start of the latest layout, and before any layout the
// current time.
QDateTime Report::PrintDateTime() const
{
    if (printedAt_.isValid())
        return printedAt_;
    return layoutAt_.isValid() ? layoutAt_ : QDateTime::currentDateTime();
}

std::vector<Band*> Report::AllBands() const
{
    std::vector<Band*> out{const_cast<Band*>(&TitleBand), const_cast<Band*>(&PageHeader), const_cast<Band*>(&ColumnHeader)};
    collectSectionBands(Main, out);
    out.push_back(const_cast<Band*>(&Summary));
    out.push_back(const_cast<Band*>(&PageFooter));
    return out;
}

// The first match in the order of AllBands wins, so a name used in two bands finds the earlier
// one; nullptr when there is none.
Item* Report::FindItem(const QString& name) const
{
    for (Band* b : AllBands())
        if (Item* i = b->Find(name))
            return i;
    return nullptr;
}

// Lays out anew on each call and replaces the stored document. Holders of an earlier one keep it
// through their shared pointer.
std::shared_ptr<const Document> Report::Prepare()
{
    // One moment for the whole layout, so every page shows the same date and time.
    layoutAt_ = QDateTime::currentDateTime();
    Layouter l(*this);
    doc_ = l.run();
    ++prepareCount_;
    return doc_;
}

// Reuses the last layout, including one without pages, so later changes to the report or its data
// show only after another Prepare.
std::shared_ptr<const Document> Report::Prepared()
{
    if (!doc_)
        return Prepare();
    return doc_;
}

}  // namespace report
