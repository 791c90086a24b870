#pragma once
// The EFD ICMS/IPI exporter window of layout "005": layout 006's window with the 005 profile.

#include "U_ExportacaoEFD209B.h"

class TF_ExportacaoEFD204B : public TF_ExportacaoEFD209B {
    Q_OBJECT
public:
    TF_ExportacaoEFD204B(QWidget* AOwner, int CodigoEmpresa, qint64 IdApuracao, const QDate& dataInicial,
                         const QDate& dataFinal, const QString& caminhoArquivo);
};

// Registers the exporter of layout "005" as "TF_ExportacaoEFD204B", an entry of the E2 style.
void RegistraExportacaoEFD204B();

// The exporter entry of layout "005": the window with flag 0 and no account.
bool ExportacaoEFD204B(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, qint64 IdApuracao,
                       const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo);
