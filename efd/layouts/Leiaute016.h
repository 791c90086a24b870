#pragma once
// Layout "016" of the EFD ICMS/IPI file (guide 3.0.8, the 2022 periods) as the profile of layout
// "017" with only what 016 does differently: its own statements first (efd/sql/016), then 017's
// and 018's, the named blocks it switches and the register rules it changes.

#include "engine/Perfil.h"

namespace efd {

// The profile of layout "016" (a new copy each call).
Perfil PerfilEFD016();

}  // namespace efd
