#include "layouts/Leiaute005.h"

#include "layouts/Leiaute006.h"
#include "layouts/Leiaute008.h"
#include "layouts/Leiaute018.h"

#include "engine/Execucao.h"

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
    // No 1010, which came with the layout of July 2012 (guide 2.0.9): block 1 has data only with
    // an export, a value added or a contingency run.
    if (!p.RetiraRegistro(QStringLiteral("1010")))
        throw std::logic_error("layout 005: register 1010 not in the tree");
    // No D195: a transport document's observations came with that layout too, and 0460 lists
    // none of them (below).
    if (!p.RetiraRegistro(QStringLiteral("D195")))
        throw std::logic_error("layout 005: register D195 not in the tree");
    p.BlocoNomeado(QStringLiteral("1")).TemMovimento = [](Execucao& e) {
        for (const char* c : {"Q_Registro1100", "Q_Registro1700", "Q_Registro1400"}) {
            if (e.TemLinhas(QString::fromLatin1(c)))
                return true;
        }
        return false;
    };
    AplicaFormas(p, {// 0460: the observations of C100 and C800 documents alone.
                     {"Q_Registro0460", "D195-018", nullptr},
                     // 0150: a foreigner without municipality, as 013 writes it.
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
