#pragma once
// Layout "015" of the EFD ICMS/IPI file (guide 3.0.6, the 2021 periods) as the profile of layout
// "016" with only what 015 does differently: its own statements first (efd/sql/015), then 016's,
// 017's and 018's, the named blocks it switches and the register rules it changes.

#include "engine/Perfil.h"

namespace efd {

// The profile of layout "015" (a new copy each call).
Perfil PerfilEFD015();

}  // namespace efd
