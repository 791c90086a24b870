#pragma once
// Layout "011" of the EFD ICMS/IPI file (guide 2.0.19, the 2017 periods) as the profile of layout
// "012" with only what 011 does differently: its own folder before 012's, D100 and K220 as short
// as the 2017 guide, 0460 per code and text, the output's freight mode in the guide's codes, no
// ledger accounts in C170, D100 and D500, every debit item among the adjustments and no special
// debits, no FEEF obligation and the DIFAL states alone in E300.

#include "engine/Perfil.h"

namespace efd {

// The profile of layout "011" (a new copy each call).
Perfil PerfilEFD011();

}  // namespace efd
