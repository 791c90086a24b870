#pragma once
// Export dialog for a query's rows (spreadsheet) or a report (PDF), on the consult base.

#include "C_Consult_Form5.h"

#include "ui/Controls.h"
#include "ui/Dialogs.h"

class TF_Print_Form5;
namespace report {
class Report;
}

class TF_RelatorioExportar : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget* parent = nullptr);
    ~TF_RelatorioExportar() override;

    ui::Label* Label1;  // "Caminho"
    ui::Edit* caminho;
    ui::SpeedButton* b_arquivo;
    ui::Label* Label2;  // "Formato"
    ui::ComboBox* cxComboFormaExportar;
    ui::FileDialogRequest SaveDialog1;

    // Set by the creator.
    sql::Query* Q_Registro = nullptr;
    report::Report* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;

    void FormShow() override;
    virtual void b_arquivoClick();
    void B_LocalizaClick() override;

private:
    // The print-base window whose export routines this dialog uses.
    TF_Print_Form5* printForm_;
};
