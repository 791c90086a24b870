#pragma once
// The EFD ICMS/IPI exporter window of layout "009": the layout-018 window with the 009 profile,
// whose H010 editing is locked by the assessment's block-K option, whose base date is the period
// end whenever block H is ticked, and whose run keeps the chosen price table as it is.

#include "U_ExportacaoEFD316.h"

class TF_ExportacaoEFD214 : public TF_ExportacaoEFD316 {
    Q_OBJECT
public:
    TF_ExportacaoEFD214(QWidget* AOwner, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                        const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo,
                        const QVariant& contaContabil);
};

// Registers the exporter of layout "009" as "TF_ExportacaoEFD214", an entry of the E4 style.
void RegistraExportacaoEFD214();

// The exporter entry of layout "009", as the one of "018".
bool ExportacaoEFD214(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, qint64 IdApuracao,
                      int geraBloco1010, const QDate& dataInicial, const QDate& dataFinal,
                      const QString& caminhoArquivo, const QVariant& contaContabil);
