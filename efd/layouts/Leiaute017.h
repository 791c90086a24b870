#pragma once
// Layout "017" of the EFD ICMS/IPI file (guide 3.1.2, the 2023 periods) as the profile of layout
// "018" with only what 017 does differently: its own statements first (efd/sql/017), then 018's,
// the named blocks of 018's statements it switches and the register rules it changes.

#include "engine/Perfil.h"

namespace efd {

// The profile of layout "017" (a new copy each call).
Perfil PerfilEFD017();

}  // namespace efd
