#pragma once
// A one-sheet workbook in the Excel 97-2003 format (BIFF8 records in an OLE2 compound file):
// texts, numbers and dates with their number formats, column widths. Enough for grid exports;
// at most 65536 rows and 256 columns.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <map>
#include <vector>

namespace ui {

class XlsWriter {
public:
    static constexpr int MaxRows = 65536;
    static constexpr int MaxColumns = 256;

    explicit XlsWriter(const QString& sheetName = QStringLiteral("Plan1"));

    // A cell style: a number format (Excel notation, "" = General) and bold or not.
    int Style(const QString& numberFormat, bool bold = false);

    void WriteString(int row, int col, const QString& text, int style = -1);
    void WriteNumber(int row, int col, double value, int style = -1);
    // Stored as the serial day number of the 1900 date system, shown with the style's format.
    void WriteDateTime(int row, int col, const QDateTime& value, int style = -1);
    // Width in characters.
    void SetColumnWidth(int col, double chars);

    // The whole file.
    QByteArray Bytes() const;

    static double SerialDate(const QDateTime& value);

private:
    struct Cell {
        int row, col, xf;
        bool isString;
        int sst;
        double number;
    };
    void check(int row, int col) const;
    int xfOf(int style) const { return style < 0 ? 15 : style; }
    QByteArray workbookStream() const;

    QString sheetName_;
    std::vector<Cell> cells_;
    std::vector<QString> strings_;
    std::map<QString, int> stringIndex_;
    int stringRefs_ = 0;
    struct XfDef {
        int format;
        bool bold;
    };
    std::vector<XfDef> xfs_;  // cell styles after the 16 fixed XFs
    std::vector<QString> formats_;  // custom formats, numbered from 164
    std::map<int, double> widths_;
};

// Wraps a stream into an OLE2 compound file with one stream of that name.
QByteArray CompoundFile(const QString& streamName, QByteArray stream);

}  // namespace ui
