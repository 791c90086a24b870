#include "ui/GridExport.h"

#include "ui/DBGrid.h"
#include "ui/Handler.h"
#include "ui/XlsWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <functional>
#include <filesystem>
#include <xlsxwriter.h>

namespace ui {

namespace {

enum class Kind { Text, Number, Date, DateTime, Boolean };

struct ExportColumn {
    int gridColumn;
    QString caption;
    Kind kind;
    QString format;  // Excel notation
    double width;
};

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
    int rows = 0;
    std::function<QVariant(int row, size_t col)> value;
    std::vector<QVariant> footer;  // one per column, or empty
};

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
        e.format = formatFor(e.kind, !c.DisplayFormat().isEmpty() ? c.DisplayFormat() : f ? f->DisplayFormat() : QString());
        const int px = grid.columnWidth(i) > 0 ? grid.columnWidth(i) : 64;
        e.width = std::max(4.0, px / 7.0);
        out.push_back(e);
    }
    return out;
}

// A temporary name beside the target, renamed over it at the end.
class TargetFile {
public:
    explicit TargetFile(const QString& fileName) : final_(fileName)
    {
        const QFileInfo fi(fileName);
        temp_ = fi.absoluteDir().filePath(QStringLiteral(".%1.%2.tmp").arg(fi.fileName()).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    }
    ~TargetFile()
    {
        if (!done_)
            QFile::remove(temp_);
    }
    const QString& Temp() const { return temp_; }
    void Commit()
    {
        std::error_code ec;
        std::filesystem::rename(temp_.toStdString(), final_.toStdString(), ec);
        if (ec)
            throw Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(final_, QString::fromStdString(ec.message())));
        done_ = true;
    }

private:
    QString final_, temp_;
    bool done_ = false;
};

void checkFolder(const QString& fileName)
{
    const QFileInfo fi(fileName);
    if (!fi.absoluteDir().exists())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1: a pasta não existe.").arg(fileName));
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
    for (const QString& sec : displayFormat.split(QLatin1Char(';'))) {
        QString out;
        QString digits;
        QString suffix;
        bool inDigits = false, after = false;
        for (QChar c : sec) {
            const bool digit = c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.');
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
        const int zeros = std::max<int>(1, int(intPart.count(QLatin1Char('0'))));
        QString num;
        if (grouping) {
            num = QStringLiteral("#,") + QString(std::max(0, 3 - zeros), QLatin1Char('#')) + QString(std::min(zeros, 3), QLatin1Char('0'));
            if (zeros > 3)
                num = QString(zeros - 3, QLatin1Char('0')) + num;
        } else {
            num = QString(zeros, QLatin1Char('0'));
        }
        if (!decPart.isEmpty())
            num += QLatin1Char('.') + decPart;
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
    t.rows = q ? q->RecordCount() : 0;
    t.value = [&grid, cols = t.cols](int r, size_t c) { return grid.CellValue(r, cols[c].gridColumn); };
    if (grid.FooterVisible())
        for (const auto& c : t.cols)
            t.footer.push_back(grid.FooterValue(c.gridColumn));
    return t;
}

QDateTime dateTimeOf(const QVariant& v)
{
    return v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
}

void writeXlsx(const Table& t, const QString& fileName)
{
    checkFolder(fileName);
    TargetFile target(fileName);
    const QByteArray tempName = QFile::encodeName(target.Temp());
    lxw_workbook_options options = {};
    options.use_zip64 = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(tempName.constData(), &options);
    if (!wb)
        throw Error(QStringLiteral("Não foi possível criar o arquivo %1").arg(fileName));
    bool closed = false;
    try {
        lxw_worksheet* ws = workbook_add_worksheet(wb, t.sheet.left(31).toUtf8().constData());
        if (!ws)
            throw Error(QStringLiteral("Não foi possível criar o arquivo %1").arg(fileName));
        lxw_format* bold = workbook_add_format(wb);
        format_set_bold(bold);
        std::vector<lxw_format*> formats;
        for (size_t c = 0; c < t.cols.size(); ++c) {
            lxw_format* f = nullptr;
            if (!t.cols[c].format.isEmpty()) {
                f = workbook_add_format(wb);
                format_set_num_format(f, t.cols[c].format.toUtf8().constData());
            }
            formats.push_back(f);
            worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), t.cols[c].width, nullptr);
            worksheet_write_string(ws, 0, lxw_col_t(c), t.cols[c].caption.toUtf8().constData(), bold);
        }
        for (int r = 0; r < t.rows; ++r) {
            for (size_t c = 0; c < t.cols.size(); ++c) {
                const QVariant v = t.value(r, c);
                if (!v.isValid() || v.isNull())
                    continue;
                const lxw_row_t row = lxw_row_t(r + 1);
                switch (t.cols[c].kind) {
                case Kind::Number:
                    worksheet_write_number(ws, row, lxw_col_t(c), v.toString().toDouble(), formats[c]);
                    break;
                case Kind::Date:
                case Kind::DateTime: {
                    const QDateTime dt = dateTimeOf(v);
                    lxw_datetime d = {dt.date().year(), dt.date().month(), dt.date().day(), dt.time().hour(), dt.time().minute(),
                                      dt.time().second() + dt.time().msec() / 1000.0};
                    worksheet_write_datetime(ws, row, lxw_col_t(c), &d, formats[c]);
                    break;
                }
                case Kind::Boolean: worksheet_write_boolean(ws, row, lxw_col_t(c), v.toBool(), nullptr); break;
                case Kind::Text:
                    worksheet_write_string(ws, row, lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
                    break;
                }
            }
        }
        for (size_t c = 0; c < t.footer.size(); ++c)
            if (t.footer[c].isValid())
                worksheet_write_number(ws, lxw_row_t(t.rows + 1), lxw_col_t(c), t.footer[c].toDouble(), bold);
        closed = true;
        const lxw_error err = workbook_close(wb);
        if (err != LXW_NO_ERROR)
            throw Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(fileName, QString::fromUtf8(lxw_strerror(err))));
    } catch (...) {
        if (!closed)
            workbook_close(wb);
        throw;
    }
    target.Commit();
}

void writeXls(const Table& t, const QString& fileName)
{
    checkFolder(fileName);
    if (t.rows + 1 + (t.footer.empty() ? 0 : 1) > XlsWriter::MaxRows)
        throw Error(QStringLiteral("O formato XLS comporta no máximo %1 linhas.").arg(XlsWriter::MaxRows));
    XlsWriter xls(t.sheet);
    const int bold = xls.Style(QString(), true);
    std::vector<int> styles;
    for (size_t c = 0; c < t.cols.size(); ++c) {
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
            case Kind::Boolean: xls.WriteString(r + 1, int(c), v.toBool() ? QStringLiteral("True") : QStringLiteral("False")); break;
            case Kind::Text: xls.WriteString(r + 1, int(c), v.toString()); break;
            }
        }
    }
    for (size_t c = 0; c < t.footer.size(); ++c)
        if (t.footer[c].isValid())
            xls.WriteNumber(t.rows + 1, int(c), t.footer[c].toDouble(), bold);
    const QByteArray bytes = xls.Bytes();
    TargetFile target(fileName);
    QFile f(target.Temp());
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(fileName, f.errorString()));
    f.close();
    target.Commit();
}

}  // namespace

void ExportGridToXlsx(DBGrid& grid, const QString& fileName) { writeXlsx(gridTable(grid), fileName); }

void ExportGridToXls(DBGrid& grid, const QString& fileName) { writeXls(gridTable(grid), fileName); }

void ExportQueryToXlsx(sql::Query& query, const QString& fileName, const QString& sheetName)
{
    if (!query.Active())
        throw Error(QStringLiteral("A consulta a exportar não está aberta."));
    Table t;
    t.sheet = sheetName;
    for (int i = 0; i < query.FieldCount(); ++i) {
        sql::Field& f = query.Fields(i);
        ExportColumn e;
        e.gridColumn = i;
        e.caption = f.FieldName();
        e.kind = kindOf(f.Type());
        e.format = formatFor(e.kind, f.DisplayFormat());
        e.width = std::clamp(f.Size() > 0 ? f.Size() + 2.0 : 12.0, 8.0, 60.0);
        t.cols.push_back(e);
    }
    t.rows = query.RecordCount();
    t.value = [&query](int r, size_t c) {
        QVariant v;
        if (r == query.RecNo())
            v = query.Fields(int(c)).Value();
        else
            query.VisitRow(r, [&] { v = query.Fields(int(c)).Value(); });
        return v;
    };
    writeXlsx(t, fileName);
}

}  // namespace ui
