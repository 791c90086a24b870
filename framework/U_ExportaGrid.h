#pragma once
// Grid export to a spreadsheet file chosen by the user.

#include <QString>

namespace ui {
class DBGrid;
}

// Save dialog "Exportar dados do grid"; an existing file is replaced only when the user says so.
// Empty when cancelled or refused.
QString EscolheArquivoExcel();

// Asks for the file and writes every row of the grid to it: ".XLSX" as an Office Open XML
// workbook, ".XLS" in the Excel 97-2003 format (extension compared without regard to case).
void ExportaGridExcel(ui::DBGrid& Grid);
