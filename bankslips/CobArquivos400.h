// The CNAB 400 remittance and return files shared by banks 341 (Itaú) and 653 (Indusval):
// one layout, told apart only by the bank code they accept and the name in their messages.
#pragma once

#include "Cobranca.h"

namespace Cobranca {

class TArquivosCNAB400 {
public:
    // ACodigo is the bank's three-digit code, ANomeBanco the name its messages carry.
    TArquivosCNAB400(QString ACodigo, QString ANomeBanco)
        : m_codigo(std::move(ACodigo)), m_nomeBanco(std::move(ANomeBanco))
    {
    }

    // Header, one detail record per title, trailer. Remessa is filled only when the whole file
    // could be written.
    bool GerarRemessa(TCobranca& ACobranca, QStringList& Remessa) const;
    // The collection's titles are replaced only when the whole file was read.
    bool LerRetorno(TCobranca& ACobranca, const QStringList& Retorno) const;

private:
    QString Header(const TCobranca& ACobranca, const TTitulo& ATitulo) const;
    QString Detalhe(const TTitulo& ATitulo, int Sequencia) const;

    QString m_codigo;
    QString m_nomeBanco;
};

} // namespace Cobranca
