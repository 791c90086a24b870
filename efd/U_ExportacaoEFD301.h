#pragma once
// The EFD ICMS/IPI exporter window of layout "013": the layout-018 window with the 013 profile.

#include "U_ExportacaoEFD316.h"

class TF_ExportacaoEFD301 : public TF_ExportacaoEFD316 {
    Q_OBJECT
public:
    TF_ExportacaoEFD301(QWidget* AOwner, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                        const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo,
                        const QVariant& contaContabil);
};

// Registers the exporter of layout "013" as "TF_ExportacaoEFD301", an entry of the E4 style.
void RegistraExportacaoEFD301();

// The exporter entry of layout "013", as the one of "018".
bool ExportacaoEFD301(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, qint64 IdApuracao,
                      int geraBloco1010, const QDate& dataInicial, const QDate& dataFinal,
                      const QString& caminhoArquivo, const QVariant& contaContabil);
