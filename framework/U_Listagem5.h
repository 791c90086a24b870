#pragma once
// The listing report: the rows of a list window's grid printed as a plain table, with the
// grid's column titles and widths, on the module's standard page frame (logo and title at the
// top, issue date and page number at the foot).

#include "report/Report.h"
#include "sql/Query.h"

#include <QImage>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
namespace ui {
class DBGrid;
}

// The standard page frame: A4 portrait, 10 mm margins, printing also without rows.
class TF_Relatorio_Default5 : public report::Report {
public:
    TF_Relatorio_Default5();

    // Page header band QRBand2 and page footer band QRBand4 are the report's page bands.
    report::Band& QRBand2 = PageHeader;
    report::Band& QRBand4 = PageFooter;
    report::Picture* QRImage1;
    report::Label* QRLabel1;  // the title
    report::Line* QRShape2;
    report::Label* QRLabelSistema;
    report::Label* QRLabel5;
    report::SysData* QRSysData1;
    report::Label* QRLabel6;
    report::SysData* QRSysData2;
    report::Line* ShapeRodape;

    // Where the company logo comes from (the current company's, from the database).
    std::function<QImage()> LogoLoader;

    // Both load the logo once per report.
    virtual void QuickRepBeforePrint();
    virtual void QRBand2BeforePrint();

    // Shows the laid-out report in the module's preview, modally.
    void Preview(QWidget* parent = nullptr);

    // The picture the logo keeps when the company has none.
    static QImage DefaultLogo();

private:
    void carregaLogotipo();
};

// A column of the grid being listed, in the grid's order.
struct TListagemColuna {
    QString Caption;    // the column's title
    QString FieldName;  // its field in the grid's data set
    int Width = 64;     // pixels
    sql::DataType FieldType = sql::DataType::String;
    bool Visible = true;
};

// The three kinds of grid the list windows can give.
enum class TTipoGrade { DBGrid, TableView, BandedTableView };

struct TGradeListagem {
    TTipoGrade Tipo = TTipoGrade::DBGrid;
    std::vector<TListagemColuna> Colunas;
    report::RowSource* DataSet = nullptr;  // the grid's data set
};

class TF_Listagem5 : public TF_Relatorio_Default5 {
public:
    TF_Listagem5();

    report::Band& ColumnHeaderBand1 = ColumnHeader;
    report::Band& DetailBand1 = Main.Detail;

    // Binds the report to the grid's data set and adds a printed column per grid column (the
    // banded view only its visible ones). Columns wider than a portrait page turn it to
    // landscape once; a column that does not fit a landscape page is left out.
    void CriaRelatorio(const TGradeListagem& grade);
    // The same for a grid of the kit, as the kind of grid the list window declares it.
    void CriaRelatorio(ui::DBGrid& grid, TTipoGrade tipo = TTipoGrade::DBGrid);

    // The printed columns, in order: the header label and the data text of each.
    struct Coluna {
        report::Label* Titulo;
        report::DataText* Texto;
    };
    const std::vector<Coluna>& Colunas() const { return colunas_; }

private:
    std::vector<Coluna> colunas_;
    std::unique_ptr<report::QueryRows> linhas_;
};
