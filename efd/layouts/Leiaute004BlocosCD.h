#pragma once
// Blocks C and D of layouts "004", "003" and "002": the goods invoices with their children, the
// consumer sales, the fiscal printers (004), the utility bills, the transport documents and the
// communication bills. 004 builds the tree; 003 and 002 change what differs.

#include "engine/Perfil.h"

namespace efd {

void RegistrosBlocosCD004(Perfil& p);
void DiferencasBlocosCD003(Perfil& p);
void DiferencasBlocosCD002(Perfil& p);

}  // namespace efd
