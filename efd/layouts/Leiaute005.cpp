#include "layouts/Leiaute005.h"

#include "layouts/Leiaute006.h"
#include "layouts/Leiaute008.h"
#include "layouts/Leiaute018.h"

#include <algorithm>
#include <stdexcept>

namespace efd {

Perfil PerfilEFD005()
{
    Perfil p = PerfilEFD006();
    p.Codigo = QStringLiteral("005");
    p.Titulo = QStringLiteral("Escrituração Fiscal Digital - V. 2.0.4B");
    p.CodVer = [](const Entradas&) { return QStringLiteral("005"); };
    p.Pastas.prepend(PastaLeiaute(QStringLiteral("005")));
    // H005 ends with VL_INV: the inventory's reason came with 006.
    Registro* h005 = p.RegistroNomeado(QStringLiteral("H005"));
    if (!h005)
        throw std::logic_error("layout 005: register H005 not in the tree");
    h005->Campos = 3;
    // The validator of 005 asks for no 1010: no reminder after the file.
    const auto lembrete = std::find_if(p.Passos.begin(), p.Passos.end(), [](const Passo& s) { return s.Nome == kPassoLembrete1010; });
    if (lembrete == p.Passos.end())
        throw std::logic_error("layout 005: no 1010 reminder step to leave out");
    p.Passos.erase(lembrete);
    AplicaFormas(p, {// 0150: a foreigner without municipality, as 013 writes it.
                     {"Q_Inscricao_0150", nullptr, "ESTRANGEIRO-013"},
                     // C100's IND_PGTO and IND_FRT, D100's IND_FRT: the stored indicators, unmapped.
                     {"Q_RegistroC100", "INDICADORES-018", "INDICADORES-005"},
                     {"Q_RegistroC100", "FRETE-010", nullptr},
                     {"Q_RegistroD100", "FRETE-006", "FRETE-005"},
                     // E111: no code for an item of type "E".
                     {"Q_RegistroE111", nullptr, "TIPO-E-005"}});
    return p;
}

}  // namespace efd
