/*
 * Passes title and form on to the shared filling routine.
 */
#include "Boleto021.h"

#include "PreenchimentoBoleto.h"

namespace Cobranca {

void PreencherBoleto021(TTitulo& ATitulo, TBoleto021& AFormulario)
{
    PreencherFormularioBoleto(ATitulo, AFormulario);
}

} // namespace Cobranca
