/*
 * Leaves filling the unregistered collection's form to the shared routine.
 */
#include "Boleto5SemRegistro.h"

#include "PreenchimentoBoleto.h"

namespace Cobranca {

void PreencherBoletoSemRegistro(TTitulo& ATitulo, TBoletoSemRegistro& AFormulario)
{
    PreencherFormularioBoleto(ATitulo, AFormulario);
}

} // namespace Cobranca
