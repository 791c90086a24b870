#pragma once
// Layout "007" of the EFD ICMS/IPI file (guide 2.0.11, the 2013 periods) as the profile of layout
// "008" with only what 007 does differently: its own folder before 008's, 1400 of "MT" whatever
// the assessment asks, the IPI group whatever the activity, no rule of its own for a consumer
// invoice (written as an NF-e), 0015 from the documents, E111 and E220 codes from the historic
// codes and the company's state, the main assessment's ST obligation, an inventory of every
// situation with the account "246", and exports by their bill-of-lading date.

#include "engine/Perfil.h"

namespace efd {

// The profile of layout "007" (a new copy each call).
Perfil PerfilEFD007();

}  // namespace efd
