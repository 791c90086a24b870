#pragma once
// The EFD ICMS/IPI exporter window of layout "007": the layout-008 window with the 007 profile,
// without the ledger account and the inactive-items option; ticking the H010 switch leaves the
// grid empty until a load.

#include "U_ExportacaoEFD316.h"

class TF_ExportacaoEFD211 : public TF_ExportacaoEFD316 {
    Q_OBJECT
public:
    TF_ExportacaoEFD211(QWidget* AOwner, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                        const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo);
};

// Registers the exporter of layout "007" as "TF_ExportacaoEFD211", an entry of the E3 style.
void RegistraExportacaoEFD211();

// The exporter entry of layout "007": the window with the block-1010 flag kept and no account.
bool ExportacaoEFD211(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, qint64 IdApuracao,
                      int geraBloco1010, const QDate& dataInicial, const QDate& dataFinal,
                      const QString& caminhoArquivo);
