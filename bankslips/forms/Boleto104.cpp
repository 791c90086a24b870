/*
 * Forwards the title and its form to the shared filler.
 */
#include "Boleto104.h"

#include "PreenchimentoBoleto.h"

namespace Cobranca {

void PreencherBoleto104(TTitulo& ATitulo, TBoleto104& AFormulario)
{
    PreencherFormularioBoleto(ATitulo, AFormulario);
}

} // namespace Cobranca
