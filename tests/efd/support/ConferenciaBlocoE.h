#pragma once
// The guide's arithmetic of block E over a whole EFD ICMS/IPI file, and the block-0 codes a file
// declares against the codes its lines name. Each returns the faults found, one text each, in
// the form "linha N: REG.CAMPO "valor no arquivo" ≠ valor esperado (de onde)"; empty when the
// file passes.

#include "ConferenciaEFD.h"

namespace efdteste {

// E110 against the documents (VL_TOT_DEBITOS and VL_TOT_CREDITOS: the VL_ICMS of the document
// summaries by CFOP), against the document adjustments (C197, D197 …) and E111 by the adjustment
// codes' third and fourth characters, its balances, and the E116 lines against VL_ICMS_RECOLHER
// + DEB_ESP; E210's balances and E250 against VL_ICMS_RECOL_ST + DEB_ESP_ST; E310's balances and
// E316 against the DIFAL and FCP amounts to pay; E520 against E510 and E530, and its balances.
QStringList ConfereBlocoE(const QByteArray& arquivo, const TabelaLeiaute& tabela);

// Every code of 0150, 0190, 0200, 0400, 0450, 0460 and 0500 is named by some other line, and
// every account a line names (COD_CTA) has its 0500 line.
QStringList ConfereDeclaracoes(const QByteArray& arquivo, const TabelaLeiaute& tabela);

// An amount of the file ("1234,5") in cents; empty is 0.
qint64 Centavos(const QString& valor);

}  // namespace efdteste
