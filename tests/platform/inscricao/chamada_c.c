/* Compiled as C: proves the header and the entry are usable from C as the module calls them. */
#include "inscricao/ConsisteInscricao.h"

int consiste_em_c(const char* ie, const char* uf)
{
    return ConsisteInscricaoEstadual(ie, uf);
}
