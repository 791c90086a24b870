// Slip rules of bank 104 (Caixa Econômica Federal).
#pragma once

#include "Cobranca.h"

namespace Cobranca {

class TBanco104 : public TRegraBanco {
public:
    QString GetNomeBanco() const override;
    QString CalcularDigitoNossoNumero(const TTitulo& ATitulo) const override;
    QString GetCampoLivreCodigoBarra(const TTitulo& ATitulo) const override;
    void FormatarBoleto(const TTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                        QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const override;
    // The bank's remittance and return files, CNAB 240 and CNAB 400 (Cob104Arquivos).
    bool GerarRemessa(TCobranca& ACobranca, QStringList& Remessa) const override;
    bool LerRetorno(TCobranca& ACobranca, const QStringList& Retorno) const override;
};

} // namespace Cobranca
