/*
 * Flattens the collection's report items into single lines and loads them as one-field rows, which
 * the detail band prints one by one. All the work happens in the constructor.
 */
#include "RelatorioCobranca.h"

namespace Cobranca {

namespace {

const QString kCampo = QStringLiteral("LINHA");
// Courier New 9 pt: 80 characters take about 152 mm of the 190 mm between the margins.
constexpr double kAlturaLinhaMm = 4.0;

} // namespace

TRelatorioCobranca::TRelatorioCobranca(const TCobranca& ACobranca)
{
    for (const QString& item : ACobranca.Relatorio()) {
        QString texto = item;
        // Without this, split would add an empty last line: "a\nb\n" must give two lines, not
        // three.
        if (texto.endsWith(QLatin1Char('\n')))
            texto.chop(1);
        m_linhas << texto.split(QLatin1Char('\n'));
    }
    m_registros.SetFields({kCampo});
    for (const QString& linha : m_linhas)
        m_registros.Append({linha});

    Title = ACobranca.NomeArquivo;
    Page = report::PageSetup::A4(10);
    Main.Source = &m_registros;
    Main.Detail.SetHeight(kAlturaLinhaMm);
    // Rows keep their 4 mm height; with Clip, an overlong line is cut instead of wrapping.
    Main.Detail.Stretch = false;
    auto& linha = Main.Detail.Add<report::DataText>(QStringLiteral("T_Linha"), kCampo,
                                                    QRectF(0, 0, Page.PrintableWidth(), kAlturaLinhaMm));
    linha.Font = report::FontSpec::Points(9, false, QStringLiteral("Courier New"));
    linha.Clip = true;
}

} // namespace Cobranca
