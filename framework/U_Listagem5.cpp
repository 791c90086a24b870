/*
 * Prints a grid's rows as a plain table. The base class builds the page frame of logo, title and
 * footer, and the derived class adds a heading and a data text for each column that fits. The grid
 * overload of CriaRelatorio describes the grid in a TGradeListagem and hands it to the other
 * overload, which places the columns from left to right and turns the page when they need more
 * width. CriaRelatorio has to run before Preview, since the preview lays out what is there at that
 * moment. Positions are counted in pixels and converted by Px as items are placed.
 */
#include "U_Listagem5.h"

#include "U_Funcoes.h"
#include "U_Preview.h"
#include "ui/DBGrid.h"

#include <QPainter>
#include <cmath>

using report::Px;

namespace {
// Design widths of the bands, in pixels of the form grid.
int bandWidthPx(const report::PageSetup& page) { return int(std::lround(page.PrintableWidth() * 96.0 / 25.4)); }
}  // namespace

QImage TF_Relatorio_Default5::DefaultLogo()
{
    QImage img(160, 48, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QPen(QColor(0, 0, 128), 2));
    // The two-pixel pen is centred on the rectangle's edge, so a rectangle from 1 to 159 covers
    // pixels 0 to 159 and the border is not cut at the sides.
    p.drawRect(QRectF(1, 1, 158, 46));
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 160, 48), Qt::AlignCenter, QStringLiteral("ICMS / IPI"));
    return img;
}

TF_Relatorio_Default5::TF_Relatorio_Default5()
{
    Title = QStringLiteral("Visualização");
    Page = report::PageSetup::A4(10);
    PrintIfEmpty = true;
    // A4 less two 10 mm margins is 190 mm, at 96 pixels per 25.4 mm 718 pixels. The page number in
    // the footer ends exactly there (668 + 50).
    const double w = Px(bandWidthPx(Page));

    QRBand2.SetHeight(Px(48));
    QRImage1 = &QRBand2.Add<report::Picture>(QStringLiteral("QRImage1"), QRectF(0, 0, Px(120), Px(40)));
    QRImage1->Image = DefaultLogo();
    QRImage1->Mode = report::ImageMode::Stretch;
    QRLabel1 = &QRBand2.Add<report::Label>(QStringLiteral("QRLabel1"), QStringLiteral("Título do Relatório"),
                                           QRectF(Px(130), Px(12), w - Px(130), Px(22)));
    QRLabel1->Alignment = Qt::AlignRight | Qt::AlignVCenter;
    QRLabel1->Font = report::FontSpec::Points(14, true);
    QRShape2 = &QRBand2.Add<report::Line>(QStringLiteral("QRShape2"), QPointF(0, Px(44)), QPointF(w, Px(44)));
    QRBand2.BeforePrint = [this](report::Band&, const report::PrintContext&) {
        QRBand2BeforePrint();
        return true;
    };

    QRBand4.SetHeight(Px(22));
    ShapeRodape = &QRBand4.Add<report::Line>(QStringLiteral("ShapeRodape"), QPointF(0, Px(2)), QPointF(w, Px(2)));
    const auto small = report::FontSpec::Points(8);
    QRLabelSistema = &QRBand4.Add<report::Label>(QStringLiteral("QRLabelSistema"), QStringLiteral("Apuração ICMS e IPI"),
                                                 QRectF(0, Px(6), Px(250), Px(14)));
    QRLabelSistema->Font = small;
    QRLabel5 = &QRBand4.Add<report::Label>(QStringLiteral("QRLabel5"), QStringLiteral("Emissão:"), QRectF(Px(420), Px(6), Px(48), Px(14)));
    QRLabel5->Font = small;
    QRSysData1 = &QRBand4.Add<report::SysData>(QStringLiteral("QRSysData1"), report::SysData::DateTime, QRectF(Px(470), Px(6), Px(120), Px(14)));
    QRSysData1->Font = small;
    QRLabel6 = &QRBand4.Add<report::Label>(QStringLiteral("QRLabel6"), QStringLiteral("Página:"), QRectF(Px(620), Px(6), Px(45), Px(14)));
    QRLabel6->Font = small;
    QRSysData2 = &QRBand4.Add<report::SysData>(QStringLiteral("QRSysData2"), report::SysData::PageNumber, QRectF(Px(668), Px(6), Px(50), Px(14)));
    QRSysData2->Font = small;

    // This hook and the one on QRBand2 call virtual methods, so a derived report can replace
    // either. Both lambdas hold this, so the report must stay where it was built.
    BeforePrint = [this](report::Report&) { QuickRepBeforePrint(); };
}

void TF_Relatorio_Default5::carregaLogotipo()
{
    if (!QRImage1->Visible() || QRImage1->Tag != 0)
        return;
    // Set before the load, so a loader that throws or gives no picture is not asked again for this
    // report.
    QRImage1->Tag = 1;
    try {
        const QImage logo = LogoLoader ? LogoLoader() : BuscaLogotipoEmpresa();
        if (!logo.isNull())
            QRImage1->Image = logo;
    } catch (const std::exception&) {
        // The default logo stays.
    }
}

void TF_Relatorio_Default5::QuickRepBeforePrint() { carregaLogotipo(); }
void TF_Relatorio_Default5::QRBand2BeforePrint() { carregaLogotipo(); }

void TF_Relatorio_Default5::Preview(QWidget* parent)
{
    TF_Preview preview(parent);
    preview.ZoomInicial = 1;  // the whole page
    F_Preview = &preview;
    preview.Execute(*this);
    // An exception from Execute skips this line; the destructor of TF_Preview then clears the
    // pointer.
    F_Preview = nullptr;
}

TF_Listagem5::TF_Listagem5()
{
    ColumnHeaderBand1.SetHeight(Px(20));
    DetailBand1.SetHeight(Px(17));
    QRShape2->SetVisible(false);
    ShapeRodape->SetVisible(false);
}

void TF_Listagem5::CriaRelatorio(const TGradeListagem& grade)
{
    Main.Source = grade.DataSet;
    if (!grade.DataSet)
        return;
    int left = 0;  // pixels
    for (const TListagemColuna& col : grade.Colunas) {
        if (grade.Tipo == TTipoGrade::BandedTableView && !col.Visible)
            continue;
        bool numeric = col.FieldType == sql::DataType::Integer || col.FieldType == sql::DataType::Float ||
                       col.FieldType == sql::DataType::Numeric;
        // The two view kinds align text and date columns to the right as well; a DBGrid does so
        // only for numbers.
        if (grade.Tipo != TTipoGrade::DBGrid)
            numeric = numeric || col.FieldType == sql::DataType::String || col.FieldType == sql::DataType::DateTime;
        const int align = (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
        // Counts the columns kept so far, so a column left out makes no gap in the item names.
        const QString n = QString::number(colunas_.size() + 1);

        auto& titulo = ColumnHeaderBand1.Add<report::Label>(QStringLiteral("QRLabelColuna") + n, col.Caption,
                                                            QRectF(Px(left), Px(2), Px(col.Width), Px(16)));
        titulo.Font = report::FontSpec::Points(8, true);
        titulo.Alignment = align;
        titulo.Clip = true;
        auto& texto = DetailBand1.Add<report::DataText>(QStringLiteral("QRDBTextColuna") + n, col.FieldName,
                                                        QRectF(Px(left), Px(1), Px(col.Width), Px(15)));
        texto.Font = report::FontSpec::Points(8);
        texto.Alignment = align;
        texto.Clip = true;

        const int right = left + col.Width;
        // Widths 400, 300 and 100 end at 400, 700 and 800. As 800 passes 718, the page turns and
        // offers 1047 pixels (277 mm). The footer items move 328 pixels with it, which takes the
        // page number's end from 718 to 1046.
        if (right > bandWidthPx(Page) && !Page.landscape) {
            Page.landscape = true;
            for (report::Item* i : std::initializer_list<report::Item*>{QRLabel5, QRSysData1, QRLabel6, QRSysData2})
                i->SetLeft(i->Left() + Px(328));
        }
        // Measured again, now against the turned page. A column dropped here does not advance
        // left, so a narrower one after it can still take the space.
        if (right > bandWidthPx(Page)) {
            ColumnHeaderBand1.Remove(&titulo);
            DetailBand1.Remove(&texto);
            continue;
        }
        colunas_.push_back({&titulo, &texto});
        left = right;
    }
    // The title and the rule follow the page's width.
    const double w = Px(bandWidthPx(Page));
    QRLabel1->SetWidth(w - QRLabel1->Left());
    QRShape2->To.setX(w);
    ShapeRodape->To.setX(w);
}

void TF_Listagem5::CriaRelatorio(ui::DBGrid& grid, TTipoGrade tipo)
{
    TGradeListagem grade;
    grade.Tipo = tipo;
    sql::Query* q = grid.DataSet();
    if (q) {
        // Main.Source keeps only a pointer to these rows, so the member holds them for as long as
        // the report lives. Without a query the source stays null and no column is added.
        linhas_ = std::make_unique<report::QueryRows>(*q);
        grade.DataSet = linhas_.get();
    }
    for (int i = 0; i < grid.ColumnCount(); ++i) {
        const ui::GridColumn& c = grid.Columns(i);
        TListagemColuna col;
        col.Caption = c.Caption();
        col.FieldName = c.FieldName();
        // The column's own width comes first, then the width the grid shows, and last 64, so the
        // layout gets no column of zero or negative width.
        col.Width = c.Width() > 0 ? c.Width() : grid.columnWidth(i);
        if (col.Width <= 0)
            col.Width = 64;
        const sql::Field* f = q ? q->FindField(c.FieldName()) : nullptr;
        col.FieldType = f ? f->Type() : sql::DataType::String;
        col.Visible = c.Visible();
        grade.Colunas.push_back(col);
    }
    CriaRelatorio(grade);
}
