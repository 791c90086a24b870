// The fill of a slip form from a title, shared by the four forms: the standard form is the
// reference and the other three differ from it in the points their model names.
#pragma once

#include "FormularioBoleto.h"

namespace Cobranca {

// Fills the form (of any model) from the title. Raises, before any band is touched, when the slip
// number is empty, zero or not a number. Reads the title's bar code once (which sets its
// ChaveASBACE) and changes nothing else in it.
void PreencherFormularioBoleto(TTitulo& ATitulo, TFormularioBoleto& AFormulario);

// "dd/mm/yyyy"; empty for a date that is not set.
QString FormatarDataBoleto(TDateTime data);

} // namespace Cobranca
