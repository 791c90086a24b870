#pragma once
// Writes a grid's rows into a spreadsheet: the visible columns with their captions in the first
// row, every row of the dataset below, values in their native types (numbers as numbers with
// the column's format, dates as dates, texts as texts, NULL as an empty cell), and the footer
// summaries in a last row when the grid shows a footer. The file is written under a temporary
// name in the target folder and renamed over the target only when complete: any error of the
// writer, or a part of the workbook cut short (a full disk, a file-size limit), leaves the
// previous file as it was. Temporary files a killed export left in the folder go at the next
// export there.

#include <QString>

namespace sql {
class Query;
}

namespace ui {

class DBGrid;

// Office Open XML workbook (.xlsx).
void ExportGridToXlsx(DBGrid& grid, const QString& fileName);
// Excel 97-2003 workbook (.xls).
void ExportGridToXls(DBGrid& grid, const QString& fileName);
// Every field and row of an open query into an Office Open XML workbook, titles being the field
// names.
void ExportQueryToXlsx(sql::Query& query, const QString& fileName, const QString& sheetName);

// A display format of the windows ("#,0.00", ",0.00;-,0.00", "dd/mm/yyyy") in Excel's notation
// ("#,##0.00", "#,##0.00;-#,##0.00", "dd/mm/yyyy").
QString ExcelNumberFormat(const QString& displayFormat);

}  // namespace ui
