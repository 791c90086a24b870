#pragma once
// The EFD ICMS/IPI exporter window of layout "008": the layout-018 window with the 008 profile,
// without the block-K lock, its H010 switch sizing the window, and whose run keeps the chosen
// price table as it is.

#include "U_ExportacaoEFD316.h"

class TF_ExportacaoEFD213 : public TF_ExportacaoEFD316 {
    Q_OBJECT
public:
    TF_ExportacaoEFD213(QWidget* AOwner, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                        const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo,
                        const QVariant& contaContabil);
};

// Registers the exporter of layout "008" as "TF_ExportacaoEFD213", an entry of the E4 style.
void RegistraExportacaoEFD213();

// The exporter entry of layout "008", as the one of "018".
bool ExportacaoEFD213(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, qint64 IdApuracao,
                      int geraBloco1010, const QDate& dataInicial, const QDate& dataFinal,
                      const QString& caminhoArquivo, const QVariant& contaContabil);
