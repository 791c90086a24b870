#pragma once
// Layout "005" of the EFD ICMS/IPI file (guide 2.0.4B, January to June 2012) as the profile of
// layout "006" with only what 005 does differently: its own folder before 006's, H005 without the
// inventory's reason, no 1010 (block 1 has data only with an export, a 1400 or a 1700), a
// foreigner's 0150 without municipality, C100's payment and freight indicators and D100's freight
// indicator as the documents store them, and no code for E111's items of type "E".

#include "engine/Perfil.h"

namespace efd {

// The profile of layout "005" (a new copy each call).
Perfil PerfilEFD005();

}  // namespace efd
