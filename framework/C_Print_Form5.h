#pragma once
// The base of every window that prints a report or writes a file: a tool bar with a "view" and
// a "print" button, both guarded against a second click while the first one's work runs.
// Descendants override B_VisualizaClick and B_ImprimeClick and call the base first; the buttons
// run them through ExecutaVisualizaFilho and ExecutaImprimeFilho.

#include "C_Global_Form5.h"

#include "ui/Translation.h"

class QPrintDialog;
class QPrinter;

namespace report {
class Report;
}
namespace sql {
class Query;
}

class TF_Print_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Print_Form5(QWidget* parent = nullptr);

    ui::SpeedButton* B_Visualiza;
    ui::SpeedButton* B_Imprime;
    ui::SpeedButton* B_Exportar;
    ui::SpeedButton* B_Envia;
    ui::SpeedButton* B_Sair;
    QFrame* ToolButton1;
    // Esc: clicks B_Sair.
    QAction* Sair1;
    ui::Translations* siLang_F_Print_Form5;

    // Declared for the export helpers; the base does not read them.
    sql::Query* MainTable = nullptr;
    int QuantidadeColunas = 0;
    int forma_exportar = 0;
    QString caminho;

    virtual void B_VisualizaClick() {}
    virtual void B_ImprimeClick() {}
    virtual void B_SairClick();
    // Bound by no window: the print set-up dialog and a second close handler.
    virtual void B_ConfiguraClick();
    virtual void ToolButton6Click();
    // A print dialog with page numbers allowed, created on first use.
    QPrintDialog* PrintDialog1();

    // Shows the report in a preview window (F_Preview while it is open).
    void Preview(report::Report& Report);

    // Export helpers. exportar_excel2 writes the rows of the query into the sheet "Relatório"
    // (titles in the first row, values by field type) and offers to open it; exportar_pdf
    // writes the report to a PDF file, asking before it replaces one; exportar_relatorio opens
    // the export dialog for them.
    void exportar_excel2(sql::Query& Q_Registro, const QString& caminho);
    void exportar_pdf(report::Report& ppRelatorio, const QString& caminho);
    void exportar_relatorio(sql::Query* Q_Registro, report::Report* ppRelatorio, int NumeroTotalColunas);

    // The guards: pending field input is written, a click while a guarded handler runs is
    // dropped silently, the handler's own exceptions pass through after the flag is reset.
    void ExecutaVisualizaFilho();
    void ExecutaImprimeFilho();

    void FormKeyPress(QKeyEvent* event, bool& handled) override;

    bool BotaoClicadoAgora() const { return BotaoClicado; }

    ~TF_Print_Form5() override;

private:
    void guarded(void (TF_Print_Form5::*handler)());
    bool BotaoClicado = false;
    QPrinter* printer_ = nullptr;
    QPrintDialog* printDialog_ = nullptr;
};
