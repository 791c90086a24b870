// The slip form of bank 399's unregistered collection (older terms, instalment box, no digitable line on the receipt).
#pragma once

#include "FormularioBoleto.h"

namespace Cobranca {

class TBoletoSemRegistro : public TFormularioBoleto {
public:
    TBoletoSemRegistro() : TFormularioBoleto(TModeloBoleto::SemRegistro) {}
};

// Fills the form from the title; the caller creates the form, owns it and frees it.
void PreencherBoletoSemRegistro(TTitulo& ATitulo, TBoletoSemRegistro& AFormulario);

} // namespace Cobranca
