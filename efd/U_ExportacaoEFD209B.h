#pragma once
// The EFD ICMS/IPI exporter window of layout "006": the layout-007 window with the 006 profile,
// without the block-1010 flag, the unit-value basis and the price table. Layout 005's window is
// this one with its own profile.

#include "U_ExportacaoEFD316.h"

class TF_ExportacaoEFD209B : public TF_ExportacaoEFD316 {
    Q_OBJECT
public:
    TF_ExportacaoEFD209B(QWidget* AOwner, int CodigoEmpresa, qint64 IdApuracao, const QDate& dataInicial,
                         const QDate& dataFinal, const QString& caminhoArquivo);

protected:
    // The same window for an older layout whose window is 006's (layout 005).
    TF_ExportacaoEFD209B(QWidget* AOwner, efd::Perfil perfil, int CodigoEmpresa, qint64 IdApuracao, const QDate& dataInicial,
                         const QDate& dataFinal, const QString& caminhoArquivo);
};

// Registers the exporter of layout "006" as "TF_ExportacaoEFD209B", an entry of the E2 style.
void RegistraExportacaoEFD209B();

// The exporter entry of layout "006": the window with flag 0 and no account.
bool ExportacaoEFD209B(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, qint64 IdApuracao,
                       const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo);
