#include "layouts/Leiaute007.h"

#include "layouts/Leiaute008.h"
#include "layouts/Leiaute018.h"

#include "engine/Execucao.h"

#include <algorithm>
#include <stdexcept>

namespace efd {

Perfil PerfilEFD007()
{
    Perfil p = PerfilEFD008();
    p.Codigo = QStringLiteral("007");
    p.Titulo = QStringLiteral("Escrituração Fiscal Digital - V. 2.0.11");
    p.CodVer = [](const Entradas&) { return QStringLiteral("007"); };
    p.Pastas.prepend(PastaLeiaute(QStringLiteral("007")));
    // 1400 needs no option of the assessment: nothing is read for it after 0000.
    Passo& coleta1400 = p.PassoNomeado(passo::Coleta1400);
    coleta1400.Executa = {};
    coleta1400.Partes.clear();
    // The IPI group whatever the activity.
    for (const char* codigo : {"E500", "E510", "E520"}) {
        Registro* r = p.RegistroNomeado(QString::fromLatin1(codigo));
        if (!r)
            throw std::logic_error(std::string("layout 007: register ") + codigo + " not in the tree");
        r->Condicao = {};
    }
    AplicaFormas(p, {// A consumer invoice as an NF-e: C100 writes it as model 55 with its participant and
                     // values, and its children, participant, observations and items follow.
                     {"Q_RegistroC100", "COD-MOD-018", nullptr},
                     {"Q_Inscricao_0150", "MODELO65-013", nullptr},
                     {"Q_Registro0200", "MODELO65-018", nullptr},
                     {"Q_Registro0450", "MODELO65-018", nullptr},
                     {"Q_RegistroC110", "MODELO65-018", nullptr},
                     {"Q_RegistroC113", nullptr, "MODELO65-007"},
                     {"Q_RegistroC114", "MODELO65-018", nullptr},
                     {"Q_RegistroC130", "MODELO65-018", nullptr},
                     {"Q_RegistroC195", "MODELO65-018", nullptr},
                     // The voided NF-e numbers alone (no NFC-e), each an output.
                     {"Q_RegistroC100", "NUMEROS-016", "NUMEROS-007"},
                     // 0190: the inventory's units only through the unit list.
                     {"Q_Registro0190", "INVENTARIO-018", nullptr},
                     // 0200: an NCM of 99999999 as it stands.
                     {"Q_Registro0200", "NCM-99-018", nullptr},
                     // E111: the code from the historic code's type and reversal after the company's
                     // state; E220 the company's state; E250 the main assessment's obligation.
                     {"Q_RegistroE111", "CODIGO-010", "CODIGO-007"},
                     {"Q_RegistroE220", "UF-ST-018", "UF-ST-007"},
                     {"Q_RegistroE250", "OBRIGACAO-018", "OBRIGACAO-007"},
                     // H010: every situation; the snapshot's source likewise, its item value truncated.
                     {"Q_RegistroH005_H010", "SITUACAO-018", nullptr},
                     {"Q_Inventario", "SITUACAO-018", nullptr},
                     {"Q_Inventario", "VALOR-018", "VALOR-007"},
                     // 1100: by the bill-of-lading date alone.
                     {"Q_Registro1100", "AVERBACAO-018", nullptr}});
    // The window names no ledger account: H010 names the assessment's, which 0500 declares as it
    // declares any account a register names ("246" only for an assessment without one). Read
    // once 0000 has the assessment's row, after the block-H pass set the inventory's values.
    const auto depois0000 = std::find_if(p.Passos.begin(), p.Passos.end(),
                                         [](const Passo& s) { return s.Nome == passo::Registro0000; });
    if (depois0000 == p.Passos.end())
        throw std::logic_error("layout 007: no step of 0000");
    p.Passos.insert(depois0000 + 1, Passo{QStringLiteral("ContaInventario"), [](Execucao& e) {
        if (!e.Valor(QStringLiteral("h_codigo_conta_contabil")).isNull())
            return;
        const QVariant conta = e.Coluna(QStringLiteral("Q_Registro0000"), QStringLiteral("codigo_conta_contabil"));
        e.DefineValor(QStringLiteral("h_codigo_conta_contabil"), conta);
        if (e.TotalInventario != QStringLiteral("0"))
            e.DefineValor(QStringLiteral("conta_inventario"), conta);
    }});
    // 1400 is a file of 007's folder: the parent's named parts go with it. 0015 is the parent's:
    // a state's line comes only with the company's own substitute registration there, which gives
    // that state its E200; the participant's registration on the document is none.
    p.BlocosSQL.remove(QStringLiteral("Q_Registro1400"));
    return p;
}

}  // namespace efd
