#pragma once
// Layout "012" of the EFD ICMS/IPI file (guide 2.0.21, the 2018 periods) as the profile of layout
// "013" with only what 012 does differently: its own folder before 013's, no block B and no
// C191, the shorter C170 and 1010 of the 2018 guide, FUNDERSUL without handling of its own and
// the inventory snapshot summed per item.

#include "engine/Perfil.h"

namespace efd {

// The profile of layout "012" (a new copy each call).
Perfil PerfilEFD012();

}  // namespace efd
