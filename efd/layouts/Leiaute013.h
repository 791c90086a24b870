#pragma once
// Layout "013" of the EFD ICMS/IPI file (guide 3.0.1, the 2019 periods) as the profile of layout
// "014" with only what 013 does differently: its own folder before 014's, the registers it does
// not have (0002, 0205, D197, E112, E113, E115, 1110) and the shorter registers of the 2019 guide.

#include "engine/Perfil.h"

namespace efd {

// The profile of layout "013" (a new copy each call).
Perfil PerfilEFD013();

// The inventory snapshot of the layouts below 013 that keep one row per item: its warehouses
// summed, with no ownership, third party or warehouse, stored and shown without them.
void InventarioPorItem(Perfil& p);

}  // namespace efd
