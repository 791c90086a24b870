#pragma once
// Layout "010" of the EFD ICMS/IPI file (guide 2.0.18, the 2016 periods) as the profile of layout
// "011" with only what 010 does differently: no C116 or C197, 0200 and C113 as short as the
// 2016 guide (0220 converting into the UNID_INV 0200 wrote), the entity's own CNPJ or CPF in 0150, every component by its material in
// 0210, the inputs' freight mode in the guide's codes, DIFAL rate shares of outputs alone, the
// 2016 DIFAL registers bound by the assessment's DIFAL rows, CIAP by the last instalment and
// processing by third parties by its returns and remittances.

#include "engine/Perfil.h"

namespace efd {

// The profile of layout "010" (a new copy each call).
Perfil PerfilEFD010();

// 0220 under the 0200 of layouts 010 to 005, whose UNID_INV comes from the documents: bound with
// the line's material and the UNID_INV it wrote, into which the other units are converted.
void Conversoes0220(Perfil& p);

}  // namespace efd
