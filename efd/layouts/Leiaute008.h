#pragma once
// Layout "008" of the EFD ICMS/IPI file (guide 2.0.13, the 2014 periods) as the profile of layout
// "009" with only what 008 does differently: its own folder before 009's, no block K and no 0210
// whatever the assessment asks, a shorter H010 of the company's own stock, no participants of the
// participant list in 0150, the units of every stock item in 0190, a consumer invoice without its
// ICMS in C100, E220's code from the ST state and the historic code, and 1100 only for an export
// with its country and a note of the period.

#include "engine/Perfil.h"

namespace efd {

// The profile of layout "008" (a new copy each call).
Perfil PerfilEFD008();

// A named form of a statement: the newer layout's form switched off, when there is one, and the
// older layout's own form switched on, when there is one (the layouts below 009 use them).
struct FormaSQL {
    const char* consulta;
    const char* acima;
    const char* propria;
};
void AplicaFormas(Perfil& p, std::initializer_list<FormaSQL> formas);

}  // namespace efd
