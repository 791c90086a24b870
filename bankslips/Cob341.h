// Slip rules of bank 341 (Itaú).
#pragma once

#include "Cobranca.h"

namespace Cobranca {

class TBanco341 : public TRegraBanco {
public:
    QString GetNomeBanco() const override;
    QString CalcularDigitoNossoNumero(const TTitulo& ATitulo) const override;
    QString GetCampoLivreCodigoBarra(const TTitulo& ATitulo) const override;
    void FormatarBoleto(const TTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                        QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const override;
    // The bank's CNAB 400 remittance and return files (CobArquivos400).
    bool GerarRemessa(TCobranca& ACobranca, QStringList& Remessa) const override;
    bool LerRetorno(TCobranca& ACobranca, const QStringList& Retorno) const override;
};

} // namespace Cobranca
