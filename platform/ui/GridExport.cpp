/*
 * Exports a grid to .xlsx or .xls, and an open query to .xlsx. Either source first becomes a
 * Table, with columns, a row count and a function that fetches cells, so the two writers know
 * nothing of grids or queries. Display masks are translated to Excel notation while the columns
 * are collected. Each writer works through a TargetFile and calls Commit last, so a failure on the
 * way throws before that point. The .xlsx path also reads its finished workbook back before it
 * commits.
 */
#include "ui/GridExport.h"

#include "ui/DBGrid.h"
#include "ui/Handler.h"
#include "ui/XlsWriter.h"

#include "textfile/TargetFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>
#include <cerrno>
#include <functional>
#include <limits>
#include <xlsxwriter.h>
#include <zlib.h>

namespace ui {

namespace {

// Chooses the cell type the writers use; a column without a field is exported as Text.
enum class Kind { Text, Number, Date, DateTime, Boolean };

struct ExportColumn {
    // Index in the source, not in the sheet: hidden and button columns are skipped, so the two can
    // differ.
    int gridColumn;
    QString caption;
    Kind kind;
    QString format;  // Excel notation
    double width;
};

// Types not listed here are written as text.
Kind kindOf(sql::DataType t)
{
    switch (t) {
    case sql::DataType::Integer:
    case sql::DataType::Float:
    case sql::DataType::Numeric: return Kind::Number;
    case sql::DataType::Date: return Kind::Date;
    case sql::DataType::DateTime: return Kind::DateTime;
    case sql::DataType::Boolean: return Kind::Boolean;
    default: return Kind::Text;
    }
}

// What a writer needs: columns, a row count, the cells and an optional last row of summaries.
struct Table {
    QString sheet = QStringLiteral("Plan1");
    std::vector<ExportColumn> cols;
    // Data rows only. The captions take sheet row 0, data row r goes to r + 1 and the footer to
    // rows + 1.
    int rows = 0;
    // Refers to the live grid or query, so the Table must not outlive its source. An invalid or
    // null value leaves the cell empty.
    std::function<QVariant(int row, size_t col)> value;
    std::vector<QVariant> footer;  // one per column, or empty
};

// Dates get a default format because Excel stores them as plain numbers and would show them that
// way. A number without a mask stays without a format.
QString formatFor(Kind kind, const QString& displayFormat)
{
    if (kind == Kind::Date)
        return displayFormat.isEmpty() ? QStringLiteral("dd/mm/yyyy") : ExcelNumberFormat(displayFormat);
    if (kind == Kind::DateTime)
        return displayFormat.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:mm:ss") : ExcelNumberFormat(displayFormat);
    if (kind == Kind::Number)
        return ExcelNumberFormat(displayFormat);
    return {};
}

std::vector<ExportColumn> exportColumns(DBGrid& grid)
{
    std::vector<ExportColumn> out;
    for (int i = 0; i < grid.ColumnCount(); ++i) {
        GridColumn& c = grid.Columns(i);
        if (!c.Visible() || c.kind() == GridColumn::Kind::Button)
            continue;
        sql::Field* f = c.Field();
        ExportColumn e;
        e.gridColumn = i;
        e.caption = c.Caption();
        e.kind = f ? kindOf(f->Type()) : Kind::Text;
        // The column's own mask wins over the field's, and without a field the mask may be empty.
        e.format = formatFor(e.kind, !c.DisplayFormat().isEmpty() ? c.DisplayFormat() : f ? f->DisplayFormat() : QString());
        // A column of 140 pixels gets width 20, one of 21 pixels would get 3 and is raised to 4,
        // and one without a width counts as 64 pixels.
        const int px = grid.columnWidth(i) > 0 ? grid.columnWidth(i) : 64;
        e.width = std::max(4.0, px / 7.0);
        out.push_back(e);
    }
    return out;
}

QString cannotWrite(const QString& fileName, const QString& why)
{
    return QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(fileName, why);
}

QString systemError(int err) { return textfile::SystemReason(err); }

// The spreadsheet library's own text of a failure, after what it means to the user.
QString libraryError(lxw_error err)
{
    return QStringLiteral("falha ao montar a planilha (%1)").arg(QString::fromUtf8(lxw_strerror(err)));
}

// The spreadsheet library writes each part of the workbook to a temporary file before zipping
// it and does not notice when those writes fail (a full disk, a file-size limit): the zip is then
// well formed but a part is cut. Every XML part of the finished file is inflated again and must
// end with the closing tag of its root element.
QString incompletePart(const QString& path)
{
    // An empty result means that no fault was found. Otherwise the text is the name of the first
    // bad part or the reason the zip could not be read.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return textfile::SystemReason(f.errorString());
    const qint64 size = f.size();
    const uchar* zip = size > 0 ? f.map(0, size) : nullptr;
    if (!zip)
        return QStringLiteral("arquivo vazio ou ilegível");
    // A field that would run past the end of the file reads as 0, which then fails the signature
    // tests.
    auto u16 = [&](qint64 at) { return at + 2 <= size ? qFromLittleEndian<quint16>(zip + at) : quint16(0); };
    auto u32 = [&](qint64 at) { return at + 4 <= size ? qFromLittleEndian<quint32>(zip + at) : quint32(0); };
    auto u64 = [&](qint64 at) { return at + 8 <= size ? qFromLittleEndian<quint64>(zip + at) : quint64(0); };
    qint64 eocd = -1;
    // The record that closes a zip has 22 fixed bytes and a comment of up to 65535, so the search
    // begins at the last possible place and goes backwards.
    for (qint64 at = size - 22; at >= 0 && at >= size - 22 - 65535; --at)
        if (u32(at) == 0x06054b50) {
            eocd = at;
            break;
        }
    if (eocd < 0)
        return QStringLiteral("sem diretório do zip");
    // The closing record gives the number of entries and the offset where the central directory
    // starts.
    const int entries = u16(eocd + 10);
    qint64 at = u32(eocd + 16);
    for (int i = 0; i < entries; ++i) {
        if (u32(at) != 0x02014b50)
            return QStringLiteral("diretório do zip inválido");
        const int method = u16(at + 10);
        // Compressed size, full size and the offset of the local header, as 32-bit values that the
        // zip64 field below may replace.
        quint64 csize = u32(at + 20), usize = u32(at + 24), local = u32(at + 42);
        const int nlen = u16(at + 28), xlen = u16(at + 30), clen = u16(at + 32);
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(zip + at + 46), std::min<qint64>(nlen, size - at - 46));
        // Sizes and offset too large for the entry sit in its zip64 extra field, in this order.
        for (qint64 x = at + 46 + nlen; x + 4 <= at + 46 + nlen + xlen;) {
            const int id = u16(x), len = u16(x + 2);
            if (id == 0x0001) {
                // Only values marked ffffffff are present in the field, so y advances just past
                // those that are read.
                qint64 y = x + 4;
                if (usize == 0xffffffffu) usize = u64(y), y += 8;
                if (csize == 0xffffffffu) csize = u64(y), y += 8;
                if (local == 0xffffffffu) local = u64(y);
            }
            x += 4 + len;
        }
        // Steps to the next entry before the filter below, whose continue would otherwise stay on
        // this one.
        at += 46 + nlen + xlen + clen;
        if (!name.endsWith(QLatin1String(".xml")) && !name.endsWith(QLatin1String(".rels")))
            continue;
        // The local header has 30 fixed bytes and its own name and extra lengths, which can differ
        // from the directory's. A header at 1000 with a name of 24 and an extra field of 20 puts
        // the data at 1074.
        const qint64 data = qint64(local) + 30 + u16(local + 26) + u16(local + 28);
        // Method 8 is deflate. A part stored any other way, or reaching past the end of the file,
        // is reported as bad.
        if (method != 8 || data + qint64(csize) > size)
            return name;
        // Inflated in pieces: the start gives the root element, the last bytes its closing tag.
        z_stream z{};
        // Negative window bits select raw deflate data, because zip entries carry no zlib header.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return name;
        z.next_in = const_cast<Bytef*>(zip + data);
        z.avail_in = uInt(std::min<quint64>(csize, std::numeric_limits<uInt>::max()));
        QByteArray head, tail;
        char buf[65536];
        int rc = Z_OK;
        quint64 total = 0;
        while (rc == Z_OK) {
            z.next_out = reinterpret_cast<Bytef*>(buf);
            z.avail_out = sizeof buf;
            rc = inflate(&z, Z_NO_FLUSH);
            const int got = int(sizeof buf - z.avail_out);
            total += quint64(got);
            if (head.size() < 512)
                head.append(buf, std::min(got, 512));
            // The tail is cut back after each piece, so memory stays small however large the part
            // is and the closing tag is still there at the end.
            tail.append(buf, got);
            if (tail.size() > 512)
                tail.remove(0, tail.size() - 512);
            if (rc == Z_BUF_ERROR && z.avail_in == 0)
                break;
        }
        inflateEnd(&z);
        // Catches a damaged stream or a wrong length. A part cut before it was zipped passes, as
        // its sizes agree, and is left to the tag test below.
        if (rc != Z_STREAM_END || total != usize)
            return name;
        static const QRegularExpression root(QStringLiteral("<([A-Za-z_][\\w:.-]*)"));
        QString start = QString::fromUtf8(head);
        if (start.startsWith(QLatin1String("<?")))
            start = start.mid(start.indexOf(QLatin1String("?>")) + 2);
        const QRegularExpressionMatch m = root.match(start);
        const QByteArray end = tail.trimmed();
        // A part whose root is <worksheet ...> must end with </worksheet>; one cut in the middle
        // of a row does not.
        if (!m.hasMatch() || !end.endsWith("</" + m.captured(1).toUtf8() + ">"))
            return name;
    }
    return {};
}

}  // namespace

QString ExcelNumberFormat(const QString& displayFormat)
{
    if (displayFormat.isEmpty())
        return {};
    // Dates pass as they are, minutes written "mm" in Excel.
    const QString lower = displayFormat.toLower();
    if (lower.contains(QLatin1Char('d')) || lower.contains(QLatin1Char('y')) || lower.contains(QLatin1String("hh"))) {
        QString f = displayFormat;
        f.replace(QLatin1String("nn"), QLatin1String("mm"));
        return f;
    }
    QStringList sections;
    // The sections of a mask, such as positive and negative, are translated one by one and keep
    // their order.
    for (const QString& sec : displayFormat.split(QLatin1Char(';'))) {
        QString out;
        QString digits;
        QString suffix;
        bool inDigits = false, after = false;
        for (QChar c : sec) {
            const bool digit = c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.');
            // Text before the first placeholder is the prefix. The first other character after the
            // digits starts the suffix, and everything from there on belongs to it, even further
            // digits.
            if (digit && !after) {
                inDigits = true;
                digits += c;
            } else if (inDigits) {
                after = true;
                suffix += c;
            } else {
                out += c;
            }
        }
        const int dot = int(digits.indexOf(QLatin1Char('.')));
        const QString intPart = dot < 0 ? digits : digits.left(dot);
        const QString decPart = dot < 0 ? QString() : digits.mid(dot + 1);
        const bool grouping = intPart.contains(QLatin1Char(','));
        // At least one zero, so a value below 1 keeps a digit before the decimal point: "#.00"
        // becomes "0.00".
        const int zeros = std::max<int>(1, int(intPart.count(QLatin1Char('0'))));
        QString num;
        if (grouping) {
            // Excel wants the grouping comma inside a full group of three, so ",0.00" with its one
            // zero becomes "#,##0" and then "#,##0.00".
            num = QStringLiteral("#,") + QString(std::max(0, 3 - zeros), QLatin1Char('#')) + QString(std::min(zeros, 3), QLatin1Char('0'));
            if (zeros > 3)
                num = QString(zeros - 3, QLatin1Char('0')) + num;
        } else {
            num = QString(zeros, QLatin1Char('0'));
        }
        if (!decPart.isEmpty())
            num += QLatin1Char('.') + decPart;
        // Quotes keep Excel from reading letters as format codes, while a lone minus can stay
        // bare. "Total:,0" becomes "Total:"#,##0, and ",0.00;-,0.00" becomes #,##0.00;-#,##0.00.
        // Quote marks already in the text are dropped, as they would end the literal early.
        auto quoted = [](const QString& t) {
            if (t.isEmpty() || t == QLatin1String("-"))
                return t;
            QString q = t;
            q.replace(QLatin1Char('"'), QString());
            q.replace(QLatin1Char('\''), QString());
            return QStringLiteral("\"%1\"").arg(q);
        };
        sections << quoted(out) + (digits.isEmpty() ? QString() : num) + quoted(suffix);
    }
    return sections.join(QLatin1Char(';'));
}

namespace {

Table gridTable(DBGrid& grid)
{
    Table t;
    t.cols = exportColumns(grid);
    sql::Query* q = grid.DataSet();
    // A grid without a data set exports its captions only.
    t.rows = q ? q->RecordCount() : 0;
    // The columns are copied because t is a local, while the grid is held by reference.
    t.value = [&grid, cols = t.cols](int r, size_t c) { return grid.CellValue(r, cols[c].gridColumn); };
    if (grid.FooterVisible())
        for (const auto& c : t.cols)
            t.footer.push_back(grid.FooterValue(c.gridColumn));
    return t;
}

// A plain date becomes midnight of that day, so both date kinds share one path in the writers.
QDateTime dateTimeOf(const QVariant& v)
{
    return v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
}

// A failed call of the spreadsheet library, with the cell it was writing when there is one.
void check(lxw_error err, const QString& fileName, int row = -1, size_t col = 0)
{
    if (err == LXW_NO_ERROR)
        return;
    QString why = libraryError(err);
    // Sheet positions count from 0 and the message from 1, so row 0, column 2 reads "linha 1,
    // coluna 3". A row of -1 means no cell was involved.
    if (row >= 0)
        why = QStringLiteral("linha %1, coluna %2: %3").arg(row + 1).arg(col + 1).arg(why);
    throw Error(cannotWrite(fileName, why));
}

void writeXlsx(const Table& t, const QString& fileName)
{
    textfile::TargetFile target(fileName);
    const QByteArray tempName = QFile::encodeName(target.Temp());
    // The library's own temporary files go in the target folder too, so they count against the
    // same disk as the result.
    QByteArray tmpdir = QFile::encodeName(QFileInfo(target.Temp()).absolutePath());
    lxw_workbook_options options = {};
    // Zip64 entries may keep their sizes in an extra field, which is why incompletePart reads it.
    options.use_zip64 = LXW_TRUE;
    options.tmpdir = tmpdir.data();
    lxw_workbook* wb = workbook_new_opt(tempName.constData(), &options);
    if (!wb)
        throw Error(QStringLiteral("Não foi possível criar o arquivo %1").arg(fileName));
    bool closed = false;
    try {
        // Excel allows at most 31 characters in a sheet name.
        lxw_worksheet* ws = workbook_add_worksheet(wb, t.sheet.left(31).toUtf8().constData());
        lxw_format* bold = workbook_add_format(wb);
        if (!ws || !bold)
            throw Error(QStringLiteral("Não foi possível criar o arquivo %1").arg(fileName));
        format_set_bold(bold);
        std::vector<lxw_format*> formats;
        for (size_t c = 0; c < t.cols.size(); ++c) {
            lxw_format* f = nullptr;
            if (!t.cols[c].format.isEmpty()) {
                f = workbook_add_format(wb);
                if (!f)
                    throw Error(QStringLiteral("Não foi possível criar o arquivo %1").arg(fileName));
                format_set_num_format(f, t.cols[c].format.toUtf8().constData());
            }
            // Pushed for every column, null when it has no format, so formats[c] always matches
            // column c.
            formats.push_back(f);
            check(worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), t.cols[c].width, nullptr), fileName);
            check(worksheet_write_string(ws, 0, lxw_col_t(c), t.cols[c].caption.toUtf8().constData(), bold), fileName, 0, c);
        }
        for (int r = 0; r < t.rows; ++r) {
            for (size_t c = 0; c < t.cols.size(); ++c) {
                const QVariant v = t.value(r, c);
                if (!v.isValid() || v.isNull())
                    continue;
                const lxw_row_t row = lxw_row_t(r + 1);
                lxw_error err = LXW_NO_ERROR;
                switch (t.cols[c].kind) {
                case Kind::Number:
                    err = worksheet_write_number(ws, row, lxw_col_t(c), v.toString().toDouble(), formats[c]);
                    break;
                case Kind::Date:
                case Kind::DateTime: {
                    const QDateTime dt = dateTimeOf(v);
                    // Milliseconds go in as a fraction of the seconds: 5 s and 250 ms give 5.25.
                    lxw_datetime d = {dt.date().year(), dt.date().month(), dt.date().day(), dt.time().hour(), dt.time().minute(),
                                      dt.time().second() + dt.time().msec() / 1000.0};
                    err = worksheet_write_datetime(ws, row, lxw_col_t(c), &d, formats[c]);
                    break;
                }
                case Kind::Boolean: err = worksheet_write_boolean(ws, row, lxw_col_t(c), v.toBool(), nullptr); break;
                case Kind::Text:
                    err = worksheet_write_string(ws, row, lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
                    break;
                }
                check(err, fileName, r + 1, c);
            }
        }
        // An invalid value marks a column without a summary, and its cell stays empty.
        for (size_t c = 0; c < t.footer.size(); ++c)
            if (t.footer[c].isValid())
                check(worksheet_write_number(ws, lxw_row_t(t.rows + 1), lxw_col_t(c), t.footer[c].toDouble(), bold), fileName,
                      t.rows + 1, c);
        // Set before the call because workbook_close frees the workbook even when it fails, and
        // the catch block must not close it again.
        closed = true;
        // Cleared so that an error left over from an earlier call is not reported as the reason.
        // If it is still 0 after a failure, the library's own text is used.
        errno = 0;
        const lxw_error err = workbook_close(wb);
        if (err != LXW_NO_ERROR && errno != 0)
            throw Error(cannotWrite(fileName, systemError(errno)));
        check(err, fileName);
    } catch (...) {
        // Reached when a cell or format failed before the close; without this call the workbook
        // would leak.
        if (!closed)
            workbook_close(wb);
        throw;
    }
    // Has to run after workbook_close, which writes the file, and before Commit, which a faulty
    // part must not reach.
    const QString part = incompletePart(target.Temp());
    if (!part.isEmpty())
        throw Error(cannotWrite(fileName, QStringLiteral("a parte %1 ficou incompleta (sem espaço em disco ou acima do limite de tamanho de arquivo)").arg(part)));
    target.Commit();
}

void writeXls(const Table& t, const QString& fileName)
{
    // The target is checked before the workbook is built.
    textfile::TargetFile target(fileName);
    // The caption row and the footer count too: 100 data rows with a footer need 102.
    if (t.rows + 1 + (t.footer.empty() ? 0 : 1) > XlsWriter::MaxRows)
        throw Error(QStringLiteral("O formato XLS comporta no máximo %1 linhas.").arg(XlsWriter::MaxRows));
    XlsWriter xls(t.sheet);
    const int bold = xls.Style(QString(), true);
    std::vector<int> styles;
    for (size_t c = 0; c < t.cols.size(); ++c) {
        // -1 stands for a column without a format, which keeps styles[c] in step with column c.
        styles.push_back(t.cols[c].format.isEmpty() ? -1 : xls.Style(t.cols[c].format));
        xls.SetColumnWidth(int(c), t.cols[c].width);
        xls.WriteString(0, int(c), t.cols[c].caption, bold);
    }
    for (int r = 0; r < t.rows; ++r) {
        for (size_t c = 0; c < t.cols.size(); ++c) {
            const QVariant v = t.value(r, c);
            if (!v.isValid() || v.isNull())
                continue;
            switch (t.cols[c].kind) {
            case Kind::Number: xls.WriteNumber(r + 1, int(c), v.toString().toDouble(), styles[c]); break;
            case Kind::Date:
            case Kind::DateTime: xls.WriteDateTime(r + 1, int(c), dateTimeOf(v), styles[c]); break;
            // Booleans become the words True and False here, while the .xlsx writer stores real
            // boolean cells.
            case Kind::Boolean: xls.WriteString(r + 1, int(c), v.toBool() ? QStringLiteral("True") : QStringLiteral("False")); break;
            case Kind::Text: xls.WriteString(r + 1, int(c), v.toString()); break;
            }
        }
    }
    for (size_t c = 0; c < t.footer.size(); ++c)
        if (t.footer[c].isValid())
            xls.WriteNumber(t.rows + 1, int(c), t.footer[c].toDouble(), bold);
    // The workbook is built in memory and handed over in one piece.
    target.Write(xls.Bytes());
    target.Commit();
}

}  // namespace

// The target file's own failures reach the windows as the export's errors.
template <typename F>
void asExportError(F&& write)
{
    // Only textfile::Error is converted. An Error thrown by the writers themselves passes through
    // unchanged.
    try {
        write();
    } catch (const textfile::Error& e) {
        throw Error(e.Message());
    }
}

void ExportGridToXlsx(DBGrid& grid, const QString& fileName)
{
    asExportError([&] { writeXlsx(gridTable(grid), fileName); });
}

void ExportGridToXls(DBGrid& grid, const QString& fileName)
{
    asExportError([&] { writeXls(gridTable(grid), fileName); });
}

void ExportQueryToXlsx(sql::Query& query, const QString& fileName, const QString& sheetName)
{
    if (!query.Active())
        throw Error(QStringLiteral("A consulta a exportar não está aberta."));
    Table t;
    t.sheet = sheetName;
    for (int i = 0; i < query.FieldCount(); ++i) {
        sql::Field& f = query.Fields(i);
        ExportColumn e;
        // For a query this is the field index, and no field is skipped.
        e.gridColumn = i;
        e.caption = f.FieldName();
        e.kind = kindOf(f.Type());
        e.format = formatFor(e.kind, f.DisplayFormat());
        // Derived from the field size: 10 gives 12, 3 gives 5 and is raised to 8, 200 is cut to
        // 60, and a field without a size gets 12.
        e.width = std::clamp(f.Size() > 0 ? f.Size() + 2.0 : 12.0, 8.0, 60.0);
        t.cols.push_back(e);
    }
    t.rows = query.RecordCount();
    t.value = [&query](int r, size_t c) {
        QVariant v;
        // RecNo is compared with r directly, so both count from 0. The current record is read as
        // it stands, and another row is read inside VisitRow, where Fields refers to that row.
        if (r == query.RecNo())
            v = query.Fields(int(c)).Value();
        else
            query.VisitRow(r, [&] { v = query.Fields(int(c)).Value(); });
        return v;
    };
    asExportError([&] { writeXlsx(t, fileName); });
}

}  // namespace ui
