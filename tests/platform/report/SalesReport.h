#pragma once
// A grouped report over sales per state, shared by the layer's tests and the preview's tests:
// one group per UF kept together on a page, a detail line per sale, the group's sum and count,
// and "Página N de M" at the foot of every page.

#include "report/Report.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testreport {

inline void BuildSalesReport(report::Report& r, report::RowSource& rows)
{
    using namespace report;
    r.Title = QStringLiteral("Vendas por UF");
    r.Page = PageSetup::A4(10);
    r.SetPrintDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0)));
    r.PageHeader.SetHeight(12);
    r.PageHeader.Add<Label>("L_Titulo", "Relação de Vendas", QRectF(0, 0, 190, 7)).Font = FontSpec::Points(12, true);
    r.PageHeader.Add<SysData>("S_Emissao", SysData::DateTime, QRectF(140, 0, 50, 5)).Text = "dd/mm/yyyy hh:nn";
    r.PageHeader.Add<Line>("R_Topo", QPointF(0, 10), QPointF(190, 10));
    r.Main.Source = &rows;
    Group& g = r.Main.AddGroup("UF");
    g.KeepTogether = true;
    g.Header.SetHeight(8);
    g.Header.Add<DataText>("T_UF", "UF", QRectF(0, 1, 60, 6)).Formatter = [](const QVariant& v) {
        return QStringLiteral("UF: ") + v.toString();
    };
    g.Footer.SetHeight(7);
    auto& total = g.Footer.Add<DataText>("T_TotalUF", "UF", QRectF(0, 1, 60, 5));
    total.Formatter = [](const QVariant& v) { return QStringLiteral("Total ") + v.toString(); };
    auto& soma = g.Footer.Add<CalcText>("S_Valor", "VALOR", Aggregate::Sum, QRectF(130, 1, 60, 5));
    soma.DisplayFormat = ",0.00;-,0.00";
    soma.Alignment = Qt::AlignRight;
    g.Footer.Add<Label>("L_Qtd", "Quantidade:", QRectF(70, 1, 25, 5));
    g.Footer.Add<CalcText>("S_Qtd", "", Aggregate::Count, QRectF(95, 1, 20, 5)).DisplayFormat = "0";
    r.Main.Detail.SetHeight(5);
    r.Main.Detail.Add<DataText>("T_Cliente", "CLIENTE", QRectF(5, 0, 80, 5));
    auto& valor = r.Main.Detail.Add<DataText>("T_Valor", "VALOR", QRectF(130, 0, 60, 5));
    valor.DisplayFormat = ",0.00;-,0.00";
    valor.Alignment = Qt::AlignRight;
    r.PageFooter.SetHeight(8);
    r.PageFooter.Add<SysData>("S_Pagina", SysData::PageNofM, QRectF(130, 2, 60, 5)).Text = "Página %1 de %2";
}

// The text of a PDF as pdftotext reads it, one string per page.
inline QStringList PdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// pt-BR amount from whole cents, written independently of the layer's formatter.
inline QString Money(qint64 cents)
{
    const bool neg = cents < 0;
    qint64 c = neg ? -cents : cents;
    QString whole = QString::number(c / 100);
    for (int i = int(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char('.'));
    return (neg ? QStringLiteral("-") : QString()) + whole + QLatin1Char(',') + QStringLiteral("%1").arg(c % 100, 2, 10, QLatin1Char('0'));
}

// Lines of a page's text that contain every one of the words, in order.
inline bool HasLine(const QString& page, const QStringList& words)
{
    for (const QString& line : page.split(QLatin1Char('\n'))) {
        int at = 0;
        bool all = true;
        for (const QString& w : words) {
            at = int(line.indexOf(w, at));
            if (at < 0) {
                all = false;
                break;
            }
            at += int(w.size());
        }
        if (all)
            return true;
    }
    return false;
}

}  // namespace testreport
