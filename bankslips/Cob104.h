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
    // The remittance and return files of this bank come from a descendant registered over this
    // class; until then both operations are not offered.
};

} // namespace Cobranca
