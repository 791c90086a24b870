#pragma once
// The EFD ICMS/IPI exporter window of layout "003": the family's window with the 003 profile, its
// companies, period and path taken in the window.

#include "U_ExportacaoEFD316.h"

class TF_ExportacaoEFD : public TF_ExportacaoEFD316 {
    Q_OBJECT
public:
    explicit TF_ExportacaoEFD(QWidget* AOwner);
};

// Registers the exporter of layout "003" as "TF_ExportacaoEFD", an entry of the E1 style.
void RegistraExportacaoEFD();

// The exporter entry of layout "003": GerenciarExportacaoEFD with the launcher's inputs.
bool ExportacaoEFD(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, const QDate& dataInicial,
                   const QDate& dataFinal, const QString& caminhoArquivo);
