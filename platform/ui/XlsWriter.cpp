/*
 * Gathers cells, styles and texts in memory and turns them into an .xls file on request. Style
 * hands out the format index that the Write methods take, and WriteString stores equal texts once,
 * leaving an index in the cell. Nothing is serialised until Bytes, where workbookStream lays out
 * the records and CompoundFile wraps them in 512-byte sectors. Both steps leave the collected data
 * unchanged, so cells may be written in any order and Bytes may be called again.
 */
#include "ui/XlsWriter.h"

#include "ui/Handler.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace ui {

namespace {

// Byte buffer that appends numbers in little-endian order, as the file formats demand, whatever
// the byte order of the machine.
class Buf {
public:
    QByteArray data;
    void u8(quint8 v) { data.append(char(v)); }
    void u16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        data.append(b, 2);
    }
    void u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        data.append(b, 4);
    }
    void f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        char b[8];
        qToLittleEndian(bits, b);
        data.append(b, 8);
    }
    // Writes code units, not characters: one outside the basic plane takes two, which matches the
    // QString::size() used for the length fields.
    void utf16(const QString& s)
    {
        for (QChar c : s)
            u16(c.unicode());
    }
    void zeros(int n) { data.append(QByteArray(n, '\0')); }
};

// A record is a 4-byte header, type and length, followed by the body. The length has 16 bits and
// nothing is split here; the shared strings are divided by their own loop in workbookStream.
void record(Buf& out, quint16 type, const QByteArray& body)
{
    out.u16(type);
    out.u16(quint16(body.size()));
    out.data.append(body);
}

constexpr quint16 BOF = 0x0809, EOFR = 0x000A, CODEPAGE = 0x0042, WINDOW1 = 0x003D, DATEMODE = 0x0022,
                  FONT = 0x0031, FORMAT = 0x041E, XF = 0x00E0, STYLE = 0x0293, BOUNDSHEET = 0x0085, SST = 0x00FC,
                  CONTINUE = 0x003C, EXTSST = 0x00FF, DIMENSIONS = 0x0200, COLINFO = 0x007D, LABELSST = 0x00FD,
                  NUMBER = 0x0203, WINDOW2 = 0x023E;
// Largest body of one record in bytes, the 4-byte header not counted.
constexpr int MaxRecordData = 8224;

QByteArray bof(quint16 kind)
{
    Buf b;
    b.u16(0x0600);
    b.u16(kind);
    b.u16(0x0DBB);
    b.u16(0x07CC);
    b.u32(0);
    b.u32(0x06);
    return b.data;
}

QByteArray font(bool bold)
{
    Buf b;
    b.u16(200);  // 10 pt
    b.u16(0);
    b.u16(0x7FFF);
    b.u16(bold ? 700 : 400);
    b.u16(0);
    b.u8(0);
    b.u8(0);
    b.u8(0);
    b.u8(0);
    const QString name = QStringLiteral("Arial");
    b.u8(quint8(name.size()));
    b.u8(1);
    b.utf16(name);
    return b.data;
}

QByteArray xf(quint16 fontIndex, quint16 format, bool style)
{
    Buf b;
    b.u16(fontIndex);
    b.u16(format);
    b.u16(style ? 0xFFF5 : 0x0001);
    b.u8(0x20);  // bottom aligned
    b.u8(0);
    b.u8(0);
    b.u8(style ? 0x00 : 0xFC);
    b.u32(0);
    b.u32(0);
    b.u16(0x20C0);
    return b.data;
}

}  // namespace

XlsWriter::XlsWriter(const QString& sheetName) : sheetName_(sheetName.left(31)) {}

// Returns the index of a cell format for the Write methods. The four usual patterns have fixed
// built-in numbers and an empty one means 0; others are numbered from 164 in order of first use,
// so the second custom pattern gets 165. Equal pairs of format and weight share one index, counted
// from 16 because workbookStream writes 16 formats before these.
int XlsWriter::Style(const QString& numberFormat, bool bold)
{
    int fmt = 0;
    if (numberFormat == QLatin1String("0"))
        fmt = 1;
    else if (numberFormat == QLatin1String("0.00"))
        fmt = 2;
    else if (numberFormat == QLatin1String("#,##0"))
        fmt = 3;
    else if (numberFormat == QLatin1String("#,##0.00"))
        fmt = 4;
    else if (!numberFormat.isEmpty()) {
        auto it = std::find(formats_.begin(), formats_.end(), numberFormat);
        if (it == formats_.end()) {
            formats_.push_back(numberFormat);
            it = formats_.end() - 1;
        }
        fmt = 164 + int(it - formats_.begin());
    }
    for (size_t i = 0; i < xfs_.size(); ++i)
        if (xfs_[i].format == fmt && xfs_[i].bold == bold)
            return 16 + int(i);
    xfs_.push_back({fmt, bold});
    return 16 + int(xfs_.size()) - 1;
}

// Indexes count from zero. The callers check before they store anything, so a refused cell leaves
// the writer as it was.
void XlsWriter::check(int row, int col) const
{
    if (row < 0 || row >= MaxRows)
        throw Error(QStringLiteral("O formato XLS comporta no máximo %1 linhas.").arg(MaxRows));
    if (col < 0 || col >= MaxColumns)
        throw Error(QStringLiteral("O formato XLS comporta no máximo %1 colunas.").arg(MaxColumns));
}

void XlsWriter::WriteString(int row, int col, const QString& text, int style)
{
    check(row, col);
    // A cell holds at most 32767 characters.
    const QString t = text.left(32767);
    // Looked up after the cut, so texts that differ only beyond the limit share one entry.
    auto it = stringIndex_.find(t);
    int index;
    if (it == stringIndex_.end()) {
        index = int(strings_.size());
        strings_.push_back(t);
        stringIndex_.emplace(t, index);
    } else {
        index = it->second;
    }
    // Counts cells, while strings_ counts distinct texts; the header of the string table needs
    // both totals.
    ++stringRefs_;
    cells_.push_back({row, col, xfOf(style), true, index, 0});
}

void XlsWriter::WriteNumber(int row, int col, double value, int style)
{
    check(row, col);
    cells_.push_back({row, col, xfOf(style), false, 0, value});
}

double XlsWriter::SerialDate(const QDateTime& value)
{
    // Day 1 is 1900-01-01, and the 1900 system counts a 29 Feb 1900 that never was.
    const QDate base(1899, 12, 30);
    // The base lies one day earlier than day 1 alone would ask, to make up for the extra leap day:
    // 1 March 1900 gives 61. Noon adds 43200 / 86400 = 0.5.
    const double days = double(base.daysTo(value.date()));
    const double secs = value.time().isValid() ? value.time().msecsSinceStartOfDay() / 1000.0 : 0.0;
    return days + secs / 86400.0;
}

void XlsWriter::WriteDateTime(int row, int col, const QDateTime& value, int style)
{
    // The file has no date type here: the cell is a plain number, and it shows as a date through
    // the number format of its style.
    WriteNumber(row, col, SerialDate(value), style);
}

void XlsWriter::SetColumnWidth(int col, double chars)
{
    check(0, col);
    widths_[col] = chars;
}

// Builds the globals part and then the sheet part. Fonts, formats and cell formats are referred to
// by number, so the order and count of their records must agree with the indexes Style returned.
QByteArray XlsWriter::workbookStream() const
{
    Buf g;  // globals
    record(g, BOF, bof(0x0005));
    {
        Buf b;
        b.u16(1200);
        record(g, CODEPAGE, b.data);
    }
    {
        Buf b;
        b.u16(0);
        b.u16(0);
        b.u16(0x4000);
        b.u16(0x2000);
        b.u16(0x0038);
        b.u16(0);
        b.u16(0);
        b.u16(1);
        b.u16(0x0258);
        record(g, WINDOW1, b.data);
    }
    {
        Buf b;
        b.u16(0);
        record(g, DATEMODE, b.data);
    }
    // Fonts 0-3 plain (index 4 is never referenced), then the bold one, referenced as 5.
    for (int i = 0; i < 4; ++i)
        record(g, FONT, font(false));
    record(g, FONT, font(true));
    for (size_t i = 0; i < formats_.size(); ++i) {
        Buf b;
        b.u16(quint16(164 + i));
        b.u16(quint16(formats_[i].size()));
        b.u8(1);
        b.utf16(formats_[i]);
        record(g, FORMAT, b.data);
    }
    // These 15 and the default after them are the 16 that Style counts from; one more or less
    // would shift the style of every cell written with a Style index.
    for (int i = 0; i < 15; ++i)
        record(g, XF, xf(0, 0, true));
    record(g, XF, xf(0, 0, false));  // 15: the default cell style
    for (const auto& x : xfs_)
        record(g, XF, xf(x.bold ? 5 : 0, quint16(x.format), false));
    {
        Buf b;
        b.u16(0x8000);
        b.u8(0);
        b.u8(0xFF);
        record(g, STYLE, b.data);
    }
    const int boundSheetPos = int(g.data.size());
    {
        Buf b;
        b.u32(0);  // patched below
        b.u8(0);
        b.u8(0);
        b.u8(quint8(sheetName_.size()));
        b.u8(1);
        b.utf16(sheetName_);
        record(g, BOUNDSHEET, b.data);
    }

    // Shared strings, split into CONTINUE records; a string that does not fit goes on in the
    // next record behind a repeated option byte. Every eighth string is indexed in EXTSST.
    {
        struct Bucket {
            quint32 streamPos;
            quint16 recordOffset;
        };
        // Positions for the string index: streamPos counts from the start of the workbook stream,
        // recordOffset from the start of the record that holds the string.
        std::vector<Bucket> buckets;
        Buf sst;  // records
        QByteArray body;
        quint16 type = SST;
        // Closes the record being filled. The first is written as SST, those after it as CONTINUE.
        auto flush = [&] {
            record(sst, type, body);
            body.clear();
            type = CONTINUE;
        };
        {
            Buf h;
            h.u32(quint32(stringRefs_));
            h.u32(quint32(strings_.size()));
            body = h.data;
        }
        for (size_t i = 0; i < strings_.size(); ++i) {
            const QString& s = strings_[i];
            // The 3-byte header and at least one character stay together.
            if (body.size() + 3 + 2 > MaxRecordData)
                flush();
            if (i % 8 == 0) {
                // Adds what is already written, the 4-byte header of the record still open and its
                // body so far. The first string follows the two counts, so its recordOffset is 4 +
                // 8 = 12. Must come after the flush above, or it would point into the previous
                // record.
                const quint32 pos = quint32(g.data.size() + sst.data.size() + 4 + body.size());
                buckets.push_back({pos, quint16(4 + body.size())});
            }
            Buf hdr;
            hdr.u16(quint16(s.size()));
            hdr.u8(1);
            body.append(hdr.data);
            int done = 0;
            while (done < s.size()) {
                // Counted in 2-byte characters, so none is cut in half. A first string of 5000
                // finds (8224 - 11) / 2 = 4106 places; the other 894 go behind the option byte in
                // the next record.
                int room = (MaxRecordData - int(body.size())) / 2;
                if (room <= 0) {
                    flush();
                    body.append(char(1));  // option byte of the continued string
                    room = (MaxRecordData - 1) / 2;
                }
                const int n = std::min(room, int(s.size()) - done);
                Buf chars;
                chars.utf16(s.mid(done, n));
                body.append(chars.data);
                done += n;
            }
        }
        // Also runs when there are no strings, leaving a table with its two zero counts.
        flush();
        g.data.append(sst.data);
        Buf e;
        // Strings per index entry; has to agree with the i % 8 above.
        e.u16(8);
        for (const auto& b : buckets) {
            e.u32(b.streamPos);
            e.u16(b.recordOffset);
            e.u16(0);
        }
        // EXTSST may not spill into CONTINUE records at the sizes written here (1024 buckets).
        if (e.data.size() <= MaxRecordData)
            record(g, EXTSST, e.data);
    }
    record(g, EOFR, {});

    // The sheet.
    Buf s;
    record(s, BOF, bof(0x0010));
    {
        // Starting at -1 makes the bounds, which lie one past the last used row and column, come
        // out as 0 for an empty sheet.
        int maxRow = -1, maxCol = -1;
        for (const auto& c : cells_) {
            maxRow = std::max(maxRow, c.row);
            maxCol = std::max(maxCol, c.col);
        }
        Buf b;
        b.u32(0);
        b.u32(quint32(maxRow + 1));
        b.u16(0);
        b.u16(quint16(maxCol + 1));
        b.u16(0);
        record(s, DIMENSIONS, b.data);
    }
    for (const auto& [col, chars] : widths_) {
        Buf b;
        b.u16(quint16(col));
        b.u16(quint16(col));
        // Widths are stored in 1/256 of a character: 10 becomes 2560. The clamp keeps at least one
        // character and stays within 16 bits.
        b.u16(quint16(std::clamp(chars * 256.0, 256.0, 65535.0)));
        b.u16(15);
        b.u16(0);
        b.u16(0);
        record(s, COLINFO, b.data);
    }
    // Sorted in a copy, by row and then column, since callers may write in any order. The stable
    // sort keeps two writes to the same cell in the order they were made.
    std::vector<Cell> ordered = cells_;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Cell& a, const Cell& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
    for (const auto& c : ordered) {
        Buf b;
        b.u16(quint16(c.row));
        b.u16(quint16(c.col));
        b.u16(quint16(c.xf));
        if (c.isString) {
            b.u32(quint32(c.sst));
            record(s, LABELSST, b.data);
        } else {
            b.f64(c.number);
            record(s, NUMBER, b.data);
        }
    }
    {
        Buf b;
        b.u16(0x06B6);
        b.u16(0);
        b.u16(0);
        b.u16(64);
        b.u16(0);
        b.u16(0);
        b.u16(0);
        b.u32(0);
        record(s, WINDOW2, b.data);
    }
    record(s, EOFR, {});

    QByteArray out = g.data;
    const quint32 sheetPos = quint32(out.size());
    // The sheet's position is known only now. It is the first field of the BOUNDSHEET body, 4
    // bytes past the start of that record because of the header.
    qToLittleEndian(sheetPos, out.data() + boundSheetPos + 4);
    out.append(s.data);
    return out;
}

QByteArray XlsWriter::Bytes() const { return CompoundFile(QStringLiteral("Workbook"), workbookStream()); }

// Wraps one stream in a compound file. After the 512-byte header come the stream from sector 0,
// one directory sector, the FAT and, for large files, the DIFAT; the code below must append them
// in just that order, because the start numbers are computed from it.
QByteArray CompoundFile(const QString& streamName, QByteArray stream)
{
    constexpr quint32 FREESECT = 0xFFFFFFFF, ENDOFCHAIN = 0xFFFFFFFE, FATSECT = 0xFFFFFFFD, DIFSECT = 0xFFFFFFFC,
                      NOSTREAM = 0xFFFFFFFF;
    constexpr int SectorSize = 512;
    // Streams under 4096 bytes would belong in the mini stream; padding keeps to plain sectors.
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    // Taken after the padding to 4096, as a smaller size would send readers to the mini stream,
    // but before rounding to sectors: 5000 bytes stay 5000 in the directory and fill 10 sectors.
    const quint32 streamSize = quint32(stream.size());
    if (stream.size() % SectorSize)
        stream.append(QByteArray(SectorSize - stream.size() % SectorSize, '\0'));
    const quint32 w = quint32(stream.size() / SectorSize);
    const quint32 dirSectors = 1;
    quint32 fat = 1, difat = 0;
    // The FAT also has to cover its own sectors and those of the DIFAT, so the counts are repeated
    // until they settle. With w = 127, one FAT sector makes 129 in total, which needs two; 130
    // still needs two, and the loop ends.
    for (;;) {
        const quint32 total = w + dirSectors + fat + difat;
        const quint32 needFat = (total + 127) / 128;
        // The header has room for 109 FAT sector numbers; a DIFAT sector holds 127 more, so the
        // 110th brings in the first one.
        const quint32 needDifat = needFat > 109 ? (needFat - 109 + 126) / 127 : 0;
        if (needFat == fat && needDifat == difat)
            break;
        fat = needFat;
        difat = needDifat;
    }
    const quint32 dirStart = w;
    const quint32 fatStart = w + dirSectors;
    const quint32 difatStart = fatStart + fat;

    // Entry i names the sector that follows sector i in its chain. The stream runs straight
    // through its w sectors, and entries beyond the end of the file stay free.
    std::vector<quint32> table(size_t(fat) * 128, FREESECT);
    for (quint32 i = 0; i < w; ++i)
        table[i] = i + 1 < w ? i + 1 : ENDOFCHAIN;
    table[dirStart] = ENDOFCHAIN;
    for (quint32 i = 0; i < fat; ++i)
        table[fatStart + i] = FATSECT;
    for (quint32 i = 0; i < difat; ++i)
        table[difatStart + i] = DIFSECT;

    Buf out;
    // Header.
    const unsigned char sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    out.data.append(reinterpret_cast<const char*>(sig), 8);
    out.zeros(16);
    out.u16(0x003E);
    out.u16(0x0003);
    out.u16(0xFFFE);
    // Sector size as a power of two: 2^9 = 512, to be kept equal to SectorSize.
    out.u16(9);
    out.u16(6);
    out.zeros(6);
    out.u32(0);
    out.u32(fat);
    out.u32(dirStart);
    out.u32(0);
    out.u32(4096);
    out.u32(ENDOFCHAIN);
    out.u32(0);
    out.u32(difat ? difatStart : ENDOFCHAIN);
    out.u32(difat);
    // These 436 bytes after the first 76 make the header exactly 512, so sector 0 begins where
    // readers expect it.
    for (quint32 i = 0; i < 109; ++i)
        out.u32(i < fat ? fatStart + i : FREESECT);

    out.data.append(stream);

    // Directory: root, the stream, two empty entries.
    auto entry = [&](const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
        Buf e;
        e.utf16(name.left(31));
        e.zeros(64 - 2 * int(name.left(31).size()));
        // Length in bytes with the closing zero: "Workbook" gives (8 + 1) * 2 = 18. Cutting names
        // at 31 characters leaves room for that zero in the 64-byte field.
        e.u16(name.isEmpty() ? 0 : quint16((name.left(31).size() + 1) * 2));
        e.u8(type);
        e.u8(1);  // black
        e.u32(NOSTREAM);
        e.u32(NOSTREAM);
        e.u32(child);
        e.zeros(16);
        e.u32(0);
        e.zeros(16);
        e.u32(start);
        e.u32(size);
        e.u32(0);
        out.data.append(e.data);
    };
    // Child 1 is the directory index of the stream entry, so the order of these calls matters.
    // Each entry takes 128 bytes, and four fill the one directory sector.
    entry(QStringLiteral("Root Entry"), 5, 1, ENDOFCHAIN, 0);
    entry(streamName, 2, NOSTREAM, 0, streamSize);
    entry(QString(), 0, NOSTREAM, 0, 0);
    entry(QString(), 0, NOSTREAM, 0, 0);

    for (quint32 v : table)
        out.u32(v);
    // DIFAT sectors: 127 FAT sector numbers each and the next DIFAT sector.
    for (quint32 d = 0; d < difat; ++d) {
        for (quint32 k = 0; k < 127; ++k) {
            // Goes on where the header stopped: the first DIFAT sector starts at FAT sector 109,
            // the second at 236.
            const quint32 fi = 109 + d * 127 + k;
            out.u32(fi < fat ? fatStart + fi : FREESECT);
        }
        out.u32(d + 1 < difat ? difatStart + d + 1 : ENDOFCHAIN);
    }
    return out.data;
}

}  // namespace ui
