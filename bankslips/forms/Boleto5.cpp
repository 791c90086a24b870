/*
 * Delegates filling the standard form to the shared filling routine.
 */
#include "Boleto5.h"

#include "PreenchimentoBoleto.h"

namespace Cobranca {

void PreencherBoleto(TTitulo& ATitulo, TBoleto& AFormulario)
{
    PreencherFormularioBoleto(ATitulo, AFormulario);
}

} // namespace Cobranca
