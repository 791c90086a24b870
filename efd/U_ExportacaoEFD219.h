#pragma once
// The EFD ICMS/IPI exporter window of layout "011": the layout-018 window with the 011 profile.

#include "U_ExportacaoEFD316.h"

class TF_ExportacaoEFD219 : public TF_ExportacaoEFD316 {
    Q_OBJECT
public:
    TF_ExportacaoEFD219(QWidget* AOwner, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                        const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo,
                        const QVariant& contaContabil);
};

// Registers the exporter of layout "011" as "TF_ExportacaoEFD219", an entry of the E4 style.
void RegistraExportacaoEFD219();

// The exporter entry of layout "011", as the one of "018".
bool ExportacaoEFD219(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, qint64 IdApuracao,
                      int geraBloco1010, const QDate& dataInicial, const QDate& dataFinal,
                      const QString& caminhoArquivo, const QVariant& contaContabil);
