#pragma once
// The EFD ICMS/IPI exporter window of layout "004": the family's window with the 004 profile, its
// companies, period and path taken in the window; F3 in the company memo and in the path acts as the button beside it.

#include "U_ExportacaoEFD316.h"

class TF_ExportacaoEFD203 : public TF_ExportacaoEFD316 {
    Q_OBJECT
public:
    explicit TF_ExportacaoEFD203(QWidget* AOwner);
};

// Registers the exporter of layout "004" as "TF_ExportacaoEFD203", an entry of the E1 style.
void RegistraExportacaoEFD203();

// The exporter entry of layout "004": GerenciarExportacaoEFD with the launcher's inputs.
bool ExportacaoEFD203(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, const QDate& dataInicial,
                      const QDate& dataFinal, const QString& caminhoArquivo);
