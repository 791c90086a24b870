/*
 * Turns the bytes of an .xlsx or .xls workbook into maps of cells that a test can look up. For
 * .xlsx, ReadXlsx loads the file, ReadZip unpacks its parts, and the shared strings and styles are
 * parsed before the sheet, because cells refer to both by index. For .xls, ReadXls takes bytes
 * already in memory, follows sector chains to the Workbook stream and walks its records once, so
 * each table has to come before the cells that use it. Failed format checks throw
 * std::runtime_error, while lookups through at() throw std::out_of_range.
 */
#pragma once
// Small readers for the spreadsheets the exports write, so the tests read them back without
// an office program: the zip container and sheet XML of an .xlsx, the compound file and BIFF8
// records of an .xls.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QXmlStreamReader>
#include <QtEndian>
#include <cstring>
#include <map>
#include <stdexcept>
#include <vector>
#include <zlib.h>

namespace readers {

// ---- zip ----

inline std::map<QString, QByteArray> ReadZip(const QByteArray& zip)
{
    std::map<QString, QByteArray> out;
    auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(zip.constData() + at); };
    auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(zip.constData() + at); };
    // End of central directory: the last "PK\5\6".
    qsizetype eocd = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (eocd < 0)
        throw std::runtime_error("no end of central directory");
    const int entries = u16(eocd + 10);
    qsizetype at = u32(eocd + 16);
    for (int i = 0; i < entries; ++i) {
        // Entries have variable length, so a wrong step from the previous one shows up here as a
        // missing signature.
        if (u32(at) != 0x02014b50)
            throw std::runtime_error("bad central directory entry");
        const int method = u16(at + 10);
        // Sizes come from the central directory because a local header may hold zeros when the
        // writer put them in a descriptor after the data.
        const quint32 csize = u32(at + 20), usize = u32(at + 24);
        const int nlen = u16(at + 28), xlen = u16(at + 30), clen = u16(at + 32);
        const quint32 local = u32(at + 42);
        const QString name = QString::fromUtf8(zip.constData() + at + 46, nlen);
        at += 46 + nlen + xlen + clen;
        // The two lengths are read again from the local header, whose extra field may differ from
        // the central one. With a 10-byte name and no extra field, the data starts 40 bytes after
        // the local header.
        const qsizetype data = local + 30 + u16(local + 26) + u16(local + 28);
        QByteArray bytes;
        if (method == 0) {
            bytes = zip.mid(data, csize);
        } else if (method == 8) {
            bytes.resize(usize);
            z_stream z{};
            // Negative window bits select raw deflate, since zip entries carry no zlib header or
            // checksum trailer.
            inflateInit2(&z, -MAX_WBITS);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.constData() + data));
            z.avail_in = csize;
            z.next_out = reinterpret_cast<Bytef*>(bytes.data());
            z.avail_out = usize;
            const int rc = inflate(&z, Z_FINISH);
            inflateEnd(&z);
            // The single call had all the input and room for exactly usize bytes, so any other
            // result means damaged data or a wrong size. The stream state is already released when
            // this throws.
            if (rc != Z_STREAM_END)
                throw std::runtime_error("inflate failed");
        } else {
            throw std::runtime_error("unknown compression");
        }
        out[name] = bytes;
    }
    return out;
}

struct XlsxCell {
    QString type;   // "s" shared string, "n" number, "b" boolean, "str"/"inlineStr"
    QString value;  // the string itself for "s"
    QString numberFormat;
};

// Cells by reference ("A1") of the first sheet.
inline std::map<QString, XlsxCell> ReadXlsx(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open xlsx");
    auto parts = ReadZip(f.readAll());
    std::vector<QString> shared;
    {
        // A workbook without this part yields an empty array here, so parsing stops at once and
        // the table stays empty.
        QXmlStreamReader x(parts["xl/sharedStrings.xml"]);
        QString cur;
        bool in = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) {
                cur.clear();
                in = true;
            } else if (x.isStartElement() && x.name() == QLatin1String("t") && in) {
                // A formatted string is split into runs with one text element each; appending
                // joins them, so runs "AB" and "C" give "ABC".
                cur += x.readElementText();
            } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
                // Empty strings are pushed too, because cells refer to strings by position.
                shared.push_back(cur);
                in = false;
            }
        }
    }
    std::map<int, QString> customFormats;
    std::vector<int> xfFormats;
    {
        QXmlStreamReader x(parts["xl/styles.xml"]);
        // xf elements also occur in the list of named styles, but a cell's style number counts
        // only those in cellXfs.
        bool inCellXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("numFmt"))
                customFormats[x.attributes().value(QLatin1String("numFmtId")).toInt()] =
                    x.attributes().value(QLatin1String("formatCode")).toString();
            else if (x.isStartElement() && x.name() == QLatin1String("cellXfs"))
                inCellXfs = true;
            else if (x.isEndElement() && x.name() == QLatin1String("cellXfs"))
                inCellXfs = false;
            else if (x.isStartElement() && x.name() == QLatin1String("xf") && inCellXfs)
                xfFormats.push_back(x.attributes().value(QLatin1String("numFmtId")).toInt());
        }
    }
    std::map<QString, XlsxCell> cells;
    QXmlStreamReader x(parts["xl/worksheets/sheet1.xml"]);
    QString ref;
    XlsxCell cell;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("c")) {
            ref = x.attributes().value(QLatin1String("r")).toString();
            cell = XlsxCell{};
            cell.type = x.attributes().hasAttribute(QLatin1String("t")) ? x.attributes().value(QLatin1String("t")).toString()
                                                                         : QStringLiteral("n");
            // A missing attribute converts to 0, which is the first style.
            const int s = x.attributes().value(QLatin1String("s")).toInt();
            const int fmt = s < int(xfFormats.size()) ? xfFormats[size_t(s)] : 0;
            // A format defined in the file wins over the built-in meaning of its id. Built-in 4 is
            // spelled out and other ids stay digits, so id 14 without a definition gives "14" and
            // the general format gives "0".
            cell.numberFormat = customFormats.count(fmt) ? customFormats[fmt] : fmt == 4 ? QStringLiteral("#,##0.00") : QString::number(fmt);
        } else if (x.isStartElement() && x.name() == QLatin1String("v")) {
            cell.value = x.readElementText();
            if (cell.type == QLatin1String("s"))
                cell.value = shared.at(size_t(cell.value.toInt()));
        } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
            // Storing at the end tag also keeps cells that have a style but no value; their value
            // is empty.
            cells[ref] = cell;
        }
    }
    return cells;
}

// ---- xls ----

struct XlsCell {
    // Tells which member holds the content: text when true, number when false. The other keeps its
    // default.
    bool isString = false;
    QString text;
    double number = 0;
    QString format;  // number format of the cell's style ("" = General)
    bool bold = false;
};

// Cells are keyed by zero-based row and column as the file stores them, so A1 is {0, 0} and C2 is
// {1, 2}. at() throws for a cell that was not written, so ask has() first when it may be absent.
struct XlsBook {
    QString sheetName;
    std::map<std::pair<int, int>, XlsCell> cells;
    const XlsCell& at(int row, int col) const { return cells.at({row, col}); }
    bool has(int row, int col) const { return cells.count({row, col}) > 0; }
};

// Reads the compound file and the BIFF8 records as a reader program would, checking the
// structure on the way.
inline XlsBook ReadXls(const QByteArray& file)
{
    auto u16 = [](const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); };
    auto u32 = [](const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); };
    if (file.left(8) != QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        throw std::runtime_error("not a compound file");
    // The header gives the sector size as a power of two; 9 means 512 bytes, which all offsets
    // below assume.
    if (u16(file, 30) != 9)
        throw std::runtime_error("sector size");
    // Sector 0 follows the 512-byte header, so sector 3 starts at byte 2048 and the file must have
    // at least 2560 bytes.
    auto sector = [&](quint32 s) {
        if (512 + qsizetype(s + 1) * 512 > file.size())
            throw std::runtime_error("sector out of range");
        return file.mid(512 + qsizetype(s) * 512, 512);
    };
    const quint32 nFat = u32(file, 44);
    std::vector<quint32> fatSectors;
    // The header has room for 109 FAT sector numbers; the rest are listed in the DIFAT chain.
    for (quint32 i = 0; i < std::min<quint32>(nFat, 109); ++i)
        fatSectors.push_back(u32(file, 76 + i * 4));
    quint32 difat = u32(file, 68);
    while (fatSectors.size() < nFat && difat != 0xFFFFFFFE) {
        const QByteArray d = sector(difat);
        // A DIFAT sector holds 127 numbers and, in its last four bytes, the next DIFAT sector.
        // With 200 FAT sectors, 109 come from the header and 91 from the first of these.
        for (int k = 0; k < 127 && fatSectors.size() < nFat; ++k)
            fatSectors.push_back(u32(d, k * 4));
        difat = u32(d, 508);
    }
    // Once flattened, fat[s] is the sector that follows sector s in its chain.
    std::vector<quint32> fat;
    for (quint32 s : fatSectors) {
        const QByteArray b = sector(s);
        for (int k = 0; k < 128; ++k)
            fat.push_back(u32(b, k * 4));
    }
    auto chain = [&](quint32 start) {
        QByteArray out;
        for (quint32 s = start, guard = 0; s != 0xFFFFFFFE; s = fat.at(s)) {
            // A sound chain visits a sector at most once, so more steps than FAT entries proves a
            // loop.
            if (++guard > fat.size())
                throw std::runtime_error("loop in FAT chain");
            out += sector(s);
        }
        return out;
    };
    const QByteArray dir = chain(u32(file, 48));
    QByteArray stream;
    for (qsizetype e = 0; e + 128 <= dir.size(); e += 128) {
        const int nameLen = u16(dir, e + 64);
        QString name;
        // The stored length counts bytes with the closing zero: "Workbook" has 18, so k runs from
        // 0 to 14 and gives 8 characters.
        for (int k = 0; k + 2 < nameLen; k += 2)
            name += QChar(u16(dir, e + k));
        if (dir[e + 66] == 2 && name == QLatin1String("Workbook")) {
            // A chain yields whole sectors, so the recorded size cuts off the filler: 1300 bytes
            // occupy three sectors, or 1536 bytes.
            stream = chain(u32(dir, e + 116)).left(u32(dir, e + 120));
            break;
        }
    }
    if (stream.isEmpty())
        throw std::runtime_error("no Workbook stream");

    // Records; CONTINUE bodies are joined to their SST, remembering where each one began.
    XlsBook book;
    std::vector<QString> sst;
    std::vector<int> xfFormat;
    std::vector<int> xfFont;
    // These built-in ids need no FORMAT record in the file; records found later add to them or
    // replace them.
    std::map<int, QString> formats{{0, QString()}, {1, QStringLiteral("0")}, {2, QStringLiteral("0.00")},
                                   {3, QStringLiteral("#,##0")}, {4, QStringLiteral("#,##0.00")}};
    int fontCount = 0;
    std::vector<bool> fontBold;
    qsizetype at = 0;
    bool sawEof = false;
    int bofs = 0;
    while (at + 4 <= stream.size()) {
        const quint16 type = u16(stream, at), len = u16(stream, at + 2);
        if (type == 0 && len == 0 && sawEof)
            break;  // padding after the last EOF
        if (len > 8224)
            throw std::runtime_error("record too long");
        QByteArray body = stream.mid(at + 4, len);
        // Moving on before the body is handled lets the SST branch consume the CONTINUE records
        // that follow it.
        at += 4 + len;
        if (type == 0x0809)
            ++bofs;
        else if (type == 0x000A)
            sawEof = bofs == 2;
        else if (type == 0x0031) {
            fontBold.push_back(u16(body, 6) >= 700);
            ++fontCount;
        } else if (type == 0x041E) {
            const int n = u16(body, 2);
            // A nonzero flag byte means 16-bit characters, otherwise one byte each. The cast to
            // quint8 keeps byte 0xE9 at 233 where a signed char would turn negative.
            QString f;
            for (int k = 0; k < n; ++k)
                f += QChar(body[4] ? u16(body, 5 + 2 * k) : quint16(quint8(body[5 + k])));
            formats[u16(body, 0)] = f;
        } else if (type == 0x00E0) {
            // Both lists grow together in file order, so a cell's style number indexes either one.
            xfFont.push_back(u16(body, 0));
            xfFormat.push_back(u16(body, 2));
        } else if (type == 0x0085) {
            const int n = quint8(body[6]);
            for (int k = 0; k < n; ++k)
                book.sheetName += QChar(body[7] ? u16(body, 8 + 2 * k) : quint16(quint8(body[8 + k])));
            // The position counts from the start of the stream and must land on a BOF record.
            const quint32 pos = u32(body, 0);
            if (pos + 4 > quint32(stream.size()) || u16(stream, pos) != 0x0809)
                throw std::runtime_error("BOUNDSHEET does not point at the sheet");
        } else if (type == 0x00FC) {
            // The bodies stay separate because a string that crosses a border needs to know where
            // the next record begins.
            std::vector<QByteArray> parts{body};
            while (at + 4 <= stream.size() && u16(stream, at) == 0x003C) {
                const quint16 l = u16(stream, at + 2);
                parts.push_back(stream.mid(at + 4, l));
                at += 4 + l;
            }
            const quint32 unique = u32(parts[0], 4);
            size_t part = 0;
            qsizetype p = 8;
            auto need = [&](int n) {
                if (p + n > parts[part].size())
                    throw std::runtime_error("SST string runs past its record");
            };
            for (quint32 i = 0; i < unique; ++i) {
                if (p >= parts[part].size()) {
                    ++part;
                    p = 0;
                }
                need(3);
                const int cch = u16(parts[part], p);
                bool wide = parts[part][p + 2] & 1;
                p += 3;
                QString s;
                while (s.size() < cch) {
                    if (p >= parts[part].size()) {
                        ++part;
                        if (part >= parts.size())
                            throw std::runtime_error("SST ends early");
                        p = 0;
                        // Characters that go on in a CONTINUE record start with a new flag byte,
                        // so one string may change from one-byte to 16-bit halfway. Only a string
                        // cut inside its characters gets this byte; one that begins a record
                        // starts with its normal header.
                        wide = parts[part][0] & 1;
                        p = 1;
                    }
                    if (wide) {
                        need(2);
                        s += QChar(u16(parts[part], p));
                        p += 2;
                    } else {
                        s += QChar(quint8(parts[part][p]));
                        p += 1;
                    }
                }
                sst.push_back(s);
            }
        } else if (type == 0x00FD || type == 0x0203) {
            const int row = u16(body, 0), col = u16(body, 2), xf = u16(body, 4);
            XlsCell c;
            if (xf >= int(xfFormat.size()))
                throw std::runtime_error("cell style out of range");
            c.format = formats.at(xfFormat[size_t(xf)]);
            const int font = xfFont[size_t(xf)];
            // BIFF leaves out font number 4, so font 5 is the fifth record, at position 4, while
            // fonts 0 to 3 match their positions.
            const int fontRecord = font >= 4 ? font - 1 : font;
            c.bold = fontRecord < int(fontBold.size()) && fontBold[size_t(fontRecord)];
            if (type == 0x00FD) {
                c.isString = true;
                c.text = sst.at(u32(body, 6));
            } else {
                // The value is read as an integer first to settle the byte order, then its bits
                // are copied into the double.
                quint64 bits = qFromLittleEndian<quint64>(body.constData() + 6);
                std::memcpy(&c.number, &bits, 8);
            }
            book.cells[{row, col}] = c;
        }
    }
    if (!sawEof)
        throw std::runtime_error("no EOF of the sheet");
    return book;
}

}  // namespace readers
