// The slip form of bank 021: its logo in every band and the ASBACE key under the instructions.
#pragma once

#include "FormularioBoleto.h"

namespace Cobranca {

class TBoleto021 : public TFormularioBoleto {
public:
    TBoleto021() : TFormularioBoleto(TModeloBoleto::Banco021) {}
};

// Fills the form from the title; the caller creates the form, owns it and frees it.
void PreencherBoleto021(TTitulo& ATitulo, TBoleto021& AFormulario);

} // namespace Cobranca
