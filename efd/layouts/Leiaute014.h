#pragma once
// Layout "014" of the EFD ICMS/IPI file (guide 3.0.3, the 2020 periods) as the profile of layout
// "015" with only what 014 does differently: the folders of 015 to 018, the named blocks it
// switches and the registers it does not have (no joint production, K290 to K302).

#include "engine/Perfil.h"

namespace efd {

// The profile of layout "014" (a new copy each call).
Perfil PerfilEFD014();

}  // namespace efd
