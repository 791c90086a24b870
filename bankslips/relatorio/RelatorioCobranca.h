// The collection report (TCobranca::Relatorio) as a report of the report layer: one line of text
// per report line, in a fixed-pitch font so that its columns stay aligned, ready for the
// preview, the printer or a PDF file.
#pragma once

#include "Cobranca.h"

#include "report/Report.h"

namespace Cobranca {

class TRelatorioCobranca : public report::Report {
public:
    // The lines are taken from the collection now; later changes to it do not show.
    explicit TRelatorioCobranca(const TCobranca& ACobranca);

    // The lines as printed (a report item holding several lines, the instructions, becomes one
    // printed line each).
    const QStringList& Linhas() const { return m_linhas; }

private:
    QStringList m_linhas;
    report::TableRows m_registros;
};

} // namespace Cobranca
