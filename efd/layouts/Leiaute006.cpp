#include "layouts/Leiaute006.h"

#include "layouts/Leiaute007.h"
#include "layouts/Leiaute008.h"
#include "layouts/Leiaute018.h"

#include "sql/Query.h"

#include <algorithm>
#include <stdexcept>

namespace efd {

namespace {

Registro& registro(Perfil& p, const char* codigo)
{
    Registro* r = p.RegistroNomeado(QString::fromLatin1(codigo));
    if (!r)
        throw std::logic_error(std::string("layout 006: register ") + codigo + " not in the tree");
    return *r;
}

}  // namespace

Perfil PerfilEFD006()
{
    Perfil p = PerfilEFD007();
    p.Codigo = QStringLiteral("006");
    p.Titulo = QStringLiteral("Escrituração Fiscal Digital - V. 2.0.9B");
    p.CodVer = [](const Entradas&) { return QStringLiteral("006"); };
    p.Pastas.prepend(PastaLeiaute(QStringLiteral("006")));
    // 1010 stays, as 007 writes it: the guide of July 2012 (2.0.9) asks every file for it.
    // G140 lists every asset of the G130 document, whatever its item.
    Registro& g140 = registro(p, "G140");
    std::erase_if(g140.Ligacoes, [](const Ligacao& l) { return l.Parametro != QLatin1String("id_nota_fiscal"); });
    // D100 is a file of 006's folder: the key from the freight record, the voided numbers of the
    // materials schema. So is 0200: UNID_INV the product's unit first, the NCM's digits, the
    // marker padded to 8, the assets whatever their write-off and the other asset items of
    // their documents.
    AplicaFormas(p, {// IND_ATIV always "0".
                     {"Q_Registro0000", "ATIVIDADE-018", "ATIVIDADE-006"},
                     // 0100: the office's CNPJ whatever its type (a CPF none); the accountant's own
                     // e-mail or none.
                     {"Q_Registro0100", "CNPJ-018", "CNPJ-006"},
                     {"Q_Registro0100", "EMAIL-018", "EMAIL-006"},
                     // 0150: a foreigner's municipality; the suppliers of the assets with a CIAP
                     // entry of the month before or of the period, whatever their write-off (G125
                     // to G140 name those of the period).
                     {"Q_Inscricao_0150", "ESTRANGEIRO-013", nullptr},
                     {"Q_Inscricao_0150", "BAIXA-013", "BAIXA-006"},
                     {"Q_Inscricao_0150", "CIAP-013", "CIAP-006"},
                     // G140 by the document alone.
                     {"Q_RegistroG140", "ITEM-013", nullptr},
                     // A product of the inventory at its production cost, 6 decimals.
                     {"Q_RegistroH005_H010", "CUSTO-018", "CUSTO-006"},
                     {"Q_Inventario", "CUSTO-018", "CUSTO-006"},
                     // 0190: the products' and materials' units, which 0200 declares first, and
                     // those of the asset items of the assets' documents, which G140 names,
                     // whatever the assets' write-off.
                     {"Q_Registro0190", nullptr, "PRODUTO-006"},
                     {"Q_Registro0190", "DOCUMENTO-018", "DOCUMENTO-006"},
                     {"Q_Registro0190", "BAIXA-010", nullptr},
                     // 0300: every asset with a CIAP entry of the period, whatever its write-off;
                     // G125's acquisition and opening lines likewise.
                     {"Q_Registro0300", "BAIXA-018", nullptr},
                     {"Q_RegistroG125", "BAIXA-010", "BAIXA-006"},
                     // 0450: the observations of C400's documents too.
                     {"Q_Registro0450", nullptr, "C400-006"},
                     // C100: an output's VL_MERC is the items' total only with a discount.
                     {"Q_RegistroC100", "MERCADORIAS-018", "MERCADORIAS-006"},
                     // ECF_FAB of 20 characters.
                     {"Q_RegistroC114", "FABRICACAO-018", "FABRICACAO-006"},
                     {"Q_RegistroC400", "FABRICACAO-018", "FABRICACAO-006"},
                     // C400 to C490: a printer's notes by its series and the reduction's day alone.
                     {"Q_RegistroC400", "PDV-018", nullptr},
                     {"Q_RegistroC410", "CUPONS-018", "CUPONS-006"},
                     {"Q_RegistroC460", "CUPONS-018", "CUPONS-006"},
                     {"Q_RegistroC490", "CUPONS-018", "CUPONS-006"},
                     // C420: NR_TOT the count of the reduction's totalisers of the code.
                     {"Q_RegistroC420", "NUMERO-018", "NUMERO-006"},
                     // C470: the item's total.
                     {"Q_RegistroC470", "VALOR-018", "VALOR-006"},
                     // E210: the debit reversals as credit adjustments, the rest of the ST
                     // assessment's total credit as other credits.
                     {"Q_RegistroE210", "CREDITOS-018", "CREDITOS-006"},
                     // 1400: no CT-e branch.
                     {"Q_Registro1400", "CTE-007", nullptr}});
    // 0200 and C113 (a return naming itself) are files of 006's folder: the parents' named parts
    // go with them.
    for (const char* consulta : {"Q_Registro0200", "Q_RegistroC113"})
        p.BlocosSQL.remove(QString::fromLatin1(consulta));
    return p;
}

}  // namespace efd
