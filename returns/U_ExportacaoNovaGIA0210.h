#pragma once
// The GIA exporter of the companies of version "0210": the window and the run of
// TF_ExportacaoNovaGIA with the statements that differ kept in a folder of their own (the
// documents of the whole registration group, the GIA historics, one CR 20 per sub-item, the
// export declarations of the assessment) and CR 18's invoice number of 9 digits.

#include "U_ExportacaoNovaGIA.h"

class TF_ExportacaoNovaGIA0210 : public TF_ExportacaoNovaGIA {
    Q_OBJECT
public:
    explicit TF_ExportacaoNovaGIA0210(QWidget* AOwner);

    // ID_APURACAO_ICMS of the assessment (CR 31's period dates).
    qint64 v_id_apuracao = 0;

protected:
    QStringList PastasSQL() const override;
    TF_ExportacaoNovaGIA*& VariavelJanela() const override;
    void AjustaBlocos(sql::Query& Q) override;
    void LigaPeriodo(sql::Query& Q) override;
    int DigitosNotaCR18() const override;
};

extern TF_ExportacaoNovaGIA* F_ExportacaoNovaGIA0210;

// Registers the exporter as "TF_ExportacaoNovaGIA0210", an entry of the GIA style.
void RegistraExportacaoNovaGIA0210();
bool ExportacaoNovaGIA0210(QObject* AOwner, TContextoApuracao& Contexto, const TCamposNovaGIA& Campos, TModoGIA Modo);
