#pragma once
// The documents of an assessment's period that keep it from being assessed, as the period's
// indicator on the record window counts them: a read-only list whose rows and cells can be
// selected (and copied) several at a time. A print window without anything to print: its print
// buttons are hidden.

#include "C_Print_Form5.h"

#include "sql/DataSource.h"
#include "sql/Query.h"
#include "ui/DBGrid.h"

class TF_Documentos_Inconsistentes : public TF_Print_Form5 {
    Q_OBJECT
public:
    // Apuracoes: the assessment list's query, whose current row gives the company and the period.
    TF_Documentos_Inconsistentes(QWidget* AOwner, sql::Query& Apuracoes);
    ~TF_Documentos_Inconsistentes() override;

    ui::DBGrid* DBTVDocInconsistentes;
    sql::Query Q_DocumentosInconsistentes{QStringLiteral("Data_Base")};
    sql::DataSource DS_DocumentosInconsistentes{&Q_DocumentosInconsistentes};

    void FormShow() override;
    virtual void Q_DocumentosInconsistentesBeforeOpen();

private:
    sql::Query& Apuracoes;
};
