// The slip form of bank 104: its own logo, captions and customer-service lines, the digitable line on the receipt.
#pragma once

#include "FormularioBoleto.h"

namespace Cobranca {

class TBoleto104 : public TFormularioBoleto {
public:
    TBoleto104() : TFormularioBoleto(TModeloBoleto::Banco104) {}
};

// Fills the form from the title; the caller creates the form, owns it and frees it.
void PreencherBoleto104(TTitulo& ATitulo, TBoleto104& AFormulario);

} // namespace Cobranca
