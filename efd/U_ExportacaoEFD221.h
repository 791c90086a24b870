#pragma once
// The EFD ICMS/IPI exporter window of layout "012": the layout-018 window with the 012 profile.

#include "U_ExportacaoEFD316.h"

class TF_ExportacaoEFD221 : public TF_ExportacaoEFD316 {
    Q_OBJECT
public:
    TF_ExportacaoEFD221(QWidget* AOwner, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                        const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo,
                        const QVariant& contaContabil);
};

// Registers the exporter of layout "012" as "TF_ExportacaoEFD221", an entry of the E4 style.
void RegistraExportacaoEFD221();

// The exporter entry of layout "012", as the one of "018".
bool ExportacaoEFD221(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, qint64 IdApuracao,
                      int geraBloco1010, const QDate& dataInicial, const QDate& dataFinal,
                      const QString& caminhoArquivo, const QVariant& contaContabil);
