// The collection's side of the bank files: TCobranca's GerarRemessa, LerRetorno and
// GerarRelatorio (declared with the class in Cobranca.h) hand the file to the bank rule class of
// its titles and render the collection as report lines. The helpers below are those operations'
// texts, shared with the printed report.
#pragma once

#include "Cobranca.h"

namespace Cobranca {

// The report's text of a movement ("Registrar o título no banco", "O título foi liquidado" ...).
QString TextoOcorrencia(TTipoOcorrencia ATipoOcorrencia);
// "dd/mm/yyyy".
QString FormatarDataRelatorio(TDateTime AData);
// "dd/mm/yyyy hh:nn:ss", the date alone when the time of day is midnight.
QString FormatarDataHoraRelatorio(TDateTime AData);

} // namespace Cobranca
