#pragma once
// The EFD ICMS/IPI exporter window of layout "010": the layout-018 window with the 010 profile,
// whose H010 editing is locked by the assessment's block-K option and whose base date is the
// period end whenever block H is ticked; leaving the base date runs nothing.

#include "U_ExportacaoEFD316.h"

class TF_ExportacaoEFD218 : public TF_ExportacaoEFD316 {
    Q_OBJECT
public:
    TF_ExportacaoEFD218(QWidget* AOwner, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                        const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo,
                        const QVariant& contaContabil);
};

// Registers the exporter of layout "010" as "TF_ExportacaoEFD218", an entry of the E4 style.
void RegistraExportacaoEFD218();

// The exporter entry of layout "010", as the one of "018".
bool ExportacaoEFD218(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, qint64 IdApuracao,
                      int geraBloco1010, const QDate& dataInicial, const QDate& dataFinal,
                      const QString& caminhoArquivo, const QVariant& contaContabil);
