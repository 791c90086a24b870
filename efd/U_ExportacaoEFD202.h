#pragma once
// The EFD ICMS/IPI exporter window of layout "002": the family's window with the 002 profile, its
// companies, period and path taken in the window.

#include "U_ExportacaoEFD316.h"

class TF_ExportacaoEFD202 : public TF_ExportacaoEFD316 {
    Q_OBJECT
public:
    explicit TF_ExportacaoEFD202(QWidget* AOwner);
};

// Registers the exporter of layout "002" as "TF_ExportacaoEFD202", an entry of the E1 style.
void RegistraExportacaoEFD202();

// The exporter entry of layout "002": GerenciarExportacaoEFD with the launcher's inputs.
bool ExportacaoEFD202(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, const QDate& dataInicial,
                      const QDate& dataFinal, const QString& caminhoArquivo);
