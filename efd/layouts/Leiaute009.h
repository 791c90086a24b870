#pragma once
// Layout "009" of the EFD ICMS/IPI file (guide 2.0.14, the 2015 periods) as the profile of layout
// "013" with only what 009 does differently: its own folder before 013's, no block B, the
// registers the 2015 guide does not have, the shorter registers, block K only for an assessment
// that asks for it, prepared by the database and walked with the offal orders apart.

#include "engine/Perfil.h"

namespace efd {

// The name of the block-K collection step's part that prepares the production tables
// (torva_fis.bloco_k230) of the period, company and assessment.
inline const QString kPreparacaoBlocoK = QStringLiteral("Preparacao");

// The profile of layout "009" (a new copy each call).
Perfil PerfilEFD009();

}  // namespace efd
