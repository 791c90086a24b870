#pragma once
// The list of accounting inconsistencies that an error of the online accounting posting
// ("CTB_ONLINE") opens in place of the error window, with its printed report.

#include "C_Form5.h"
#include "report/Report.h"
#include "report/RowSource.h"
#include "sql/DataSource.h"
#include "sql/Query.h"
#include "ui/DBGrid.h"

#include <memory>

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);

    ui::SpeedButton* B_Imprime;
    sql::Query Q_Inconsistencia;
    sql::DataSource DS_Inconsistencia;
    ui::DBGrid* cxGrid1;
    report::QueryRows Q_Relatorio;
    report::Report Relatorio;
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    virtual void FormCreate();
    void FormShow() override;
    virtual void RelatorioBeforePrint();
    virtual void B_ImprimeClick();

private:
    void montaRelatorio();
};

// Fills the session's inconsistency table, shows the list when it has rows and empties the table
// again, whatever happened. Returns whether the list was shown.
bool ProcessaInconsistenciasContabeis();
