// The standard slip form: every bank without a form of its own, and the slip image of every bank.
#pragma once

#include "FormularioBoleto.h"

namespace Cobranca {

class TBoleto : public TFormularioBoleto {
public:
    TBoleto() : TFormularioBoleto(TModeloBoleto::Padrao) {}
};

// Fills the form from the title; the caller creates the form, owns it and frees it.
void PreencherBoleto(TTitulo& ATitulo, TBoleto& AFormulario);

} // namespace Cobranca
