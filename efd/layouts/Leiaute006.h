#pragma once
// Layout "006" of the EFD ICMS/IPI file (guide 2.0.9B, July to December 2012) as the profile of
// layout "007" with only what 006 does differently: its own folder before 007's, no 1010 (block 1
// has data only with an export, a 1400 or a 1700), IND_ATIV always "0", G140 listing every asset
// bought with the G130 document, an inventory valued by production cost, and after a complete
// file the reminder to fill 1010 in the validator.

#include "engine/Perfil.h"

namespace efd {

// The profile of layout "006" (a new copy each call).
Perfil PerfilEFD006();

// The reminder shown after a complete file of layout 006, whose 1010 the validator asks for.
extern const QString kLembrete1010;
// The name of the step that shows it, just before the end.
extern const QString kPassoLembrete1010;

}  // namespace efd
