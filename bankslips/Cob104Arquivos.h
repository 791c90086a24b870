// Remittance and return files of bank 104 (Caixa Econômica Federal), CNAB 240 and CNAB 400; the
// bank's rule class hands its GerarRemessa and LerRetorno to these.
#pragma once

#include "Cobranca.h"

namespace Cobranca {

class TArquivos104 {
public:
    // CNAB 240 or CNAB 400 by the collection's LayoutArquivo; false (no line) for laOutro.
    // Remessa is filled only when the whole file could be written.
    static bool GerarRemessa(TCobranca& ACobranca, QStringList& Remessa);
    // CNAB 240 or CNAB 400 by the length of the first line. The collection's titles are replaced
    // only when the whole file was read.
    static bool LerRetorno(TCobranca& ACobranca, const QStringList& Retorno);

private:
    static bool GerarRemessaCNAB240(TCobranca& ACobranca, QStringList& Remessa);
    static bool GerarRemessaCNAB400(TCobranca& ACobranca, QStringList& Remessa);
    static bool LerRetornoCNAB240(TCobranca& ACobranca, const QStringList& Retorno);
    static bool LerRetornoCNAB400(TCobranca& ACobranca, const QStringList& Retorno);
};

} // namespace Cobranca
