#include "layouts/Leiaute008.h"

#include "layouts/Leiaute009.h"
#include "layouts/Leiaute018.h"

#include <stdexcept>

namespace efd {

void AplicaFormas(Perfil& p, std::initializer_list<FormaSQL> formas)
{
    for (const FormaSQL& f : formas) {
        auto& blocos = p.BlocosSQL[QString::fromLatin1(f.consulta)];
        if (f.acima)
            blocos[QString::fromLatin1(f.acima)] = false;
        if (f.propria)
            blocos[QString::fromLatin1(f.propria)] = true;
    }
}

Perfil PerfilEFD008()
{
    Perfil p = PerfilEFD009();
    p.Codigo = QStringLiteral("008");
    p.Titulo = QStringLiteral("Escrituração Fiscal Digital - V. 2.0.13");
    p.CodVer = [](const Entradas&) { return QStringLiteral("008"); };
    p.Pastas.prepend(PastaLeiaute(QStringLiteral("008")));
    // No block K: the participant, order and block-K item lists are neither cleared nor filled.
    p.ChavesLimpas = {2, 6, 7, 8, 9, 10, 11, 12};
    p.RetiraBloco(QStringLiteral("K"));
    if (!p.RetiraRegistro(QStringLiteral("0210")))
        throw std::logic_error("layout 008: register 0210 not in the tree");
    p.PassoNomeado(passo::ColetaBlocoK).Partes.clear();
    p.OutrasConsultas.removeAll(QStringLiteral("Q_TravaBlocoK"));
    p.OutrasConsultas.removeAll(QStringLiteral("Q_GravaTabelaPCP"));
    for (auto c = p.BlocosSQL.begin(); c != p.BlocosSQL.end();)
        c = c.key().startsWith(QLatin1String("Q_RegistroK")) || c.key() == QLatin1String("Q_Registro0210") ? p.BlocosSQL.erase(c)
                                                                                                             : std::next(c);
    // H010 ends with COD_CTA.
    Registro* h010 = p.RegistroNomeado(QStringLiteral("H010"));
    if (!h010)
        throw std::logic_error("layout 008: register H010 not in the tree");
    h010->Campos = 10;
    AplicaFormas(p, {// 0150: no participants of key 13 (the H010 owners 008 does not write).
                     {"Q_Inscricao_0150", "LISTA-013", nullptr},
                     // 0190: the unit of every stock item, listed or not.
                     {"Q_Registro0190", "LISTAS-018", nullptr},
                     // C100: a consumer invoice without its ICMS base and amount.
                     {"Q_RegistroC100", nullptr, "MODELO65-008"},
                     // E220: the ST assessment's state and the historic code's type and reversal.
                     {"Q_RegistroE220", "CODIGO-018", "CODIGO-008"},
                     // H010: the stock as the company's own, with no third party.
                     {"Q_RegistroH005_H010", "TERCEIROS-018", "TERCEIROS-008"},
                     // 1100: an export with its destination country and a note issued in the period.
                     {"Q_Registro1100", "PAIS-018", "EMISSAO-008"}});
    return p;
}

}  // namespace efd
