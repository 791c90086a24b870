#pragma once
// Layout "006" of the EFD ICMS/IPI file (guide 2.0.9B, July to December 2012) as the profile of
// layout "007" with only what 006 does differently: its own folder before 007's, IND_ATIV always
// "0", G140 listing every asset bought with the G130 document and an inventory valued by
// production cost.

#include "engine/Perfil.h"

namespace efd {

// The profile of layout "006" (a new copy each call).
Perfil PerfilEFD006();

}  // namespace efd
