#include "layouts/Leiaute016.h"

#include "layouts/Leiaute017.h"
#include "layouts/Leiaute018.h"

#include <algorithm>
#include <stdexcept>

namespace efd {

namespace {

// Drops a register (and its children) from a list of the tree, at any depth; true when found.
bool retira(std::vector<Registro>& lista, const QString& codigo)
{
    const auto it = std::find_if(lista.begin(), lista.end(), [&](const Registro& r) { return r.Codigo == codigo; });
    if (it != lista.end()) {
        lista.erase(it);
        return true;
    }
    return std::any_of(lista.begin(), lista.end(), [&](Registro& r) { return retira(r.Filhos, codigo); });
}

// A register the parent writes and 016 does not: no line, no count row. The codes named here are
// in the parent's tree, so a missing one is a fault of the profile.
void retiraDoPerfil(Perfil& p, const QString& codigo)
{
    for (Bloco& b : p.Blocos)
        if (retira(b.Registros, codigo))
            return;
    throw std::logic_error("layout 016: register " + codigo.toStdString() + " not in the tree");
}

}  // namespace

Perfil PerfilEFD016()
{
    Perfil p = PerfilEFD017();
    p.Codigo = QStringLiteral("016");
    p.Titulo = QStringLiteral("Escrituração Fiscal Digital - V. 3.0.8");
    p.CodVer = [](const Entradas&) { return QStringLiteral("016"); };
    p.Pastas = {PastaLeiaute(QStringLiteral("016")), PastaLeiaute(QStringLiteral("017")),
                PastaLeiaute(QStringLiteral("018"))};
    // The 2022 files carry every company of the CNPJ, whatever its registration.
    p.EscopoGrupo = QStringLiteral("C");

    // Registers the 2022 guide does not have.
    for (const char* codigo : {"C855", "C895", "K010"})
        retiraDoPerfil(p, QString::fromLatin1(codigo));

    // An input without text that refers to other documents gets no information of its own
    // (0450, C110) and names no documents (C113).
    for (const char* consulta : {"Q_Registro0450", "Q_RegistroC110", "Q_RegistroC113"})
        p.BlocosSQL[QString::fromLatin1(consulta)][QStringLiteral("SUPRIMENTOS-017")] = false;

    // Participants, 0460, the report and block C (C100, C190, C195, C197, C460, C500, C800): a
    // named part of 017's statement ("<name>-017") off and, where 016 writes something else there,
    // 016's form ("<name>-016") on.
    {
        auto forma016 = [&p](const char* consulta, const char* nome, bool comForma016 = false) {
            auto& blocos = p.BlocosSQL[QString::fromLatin1(consulta)];
            blocos[QString::fromLatin1(nome) + QStringLiteral("-017")] = false;
            if (comForma016)
                blocos[QString::fromLatin1(nome) + QStringLiteral("-016")] = true;
        };
        // No bank agency is a participant (1601 reports no bank receipts), none in the report.
        forma016("Q_Inscricao_0150", "AGENCIAS");
        forma016("Q_Inscricao", "AGENCIAS");
        // The observations of C100 and D100 only.
        forma016("Q_Registro0460", "C800");
        // Denied and voided documents are written (goods documents and ECF coupons blanked as the
        // cancelled), and so are the voided NF-e and NFC-e numbers; a document's total is its own
        // whatever its items' desoneration.
        forma016("Q_RegistroC100", "SITUACOES");
        forma016("Q_RegistroC100", "TOTAL");
        p.BlocosSQL[QStringLiteral("Q_RegistroC100")][QStringLiteral("INUTILIZADAS-016")] = true;
        forma016("Q_RegistroC460", "SITUACOES", true);
        for (const char* consulta : {"Q_RegistroC500", "Q_RegistroC800"})
            forma016(consulta, "SITUACOES");
        // The reduced base of C190 without any desonerated base.
        forma016("Q_RegistroC190", "REDUCAO-ENTRADAS");
        p.BlocosSQL[QStringLiteral("Q_RegistroC190")][QStringLiteral("REDUCAO-SAIDAS-017")] = false;
        // The coupon's buyer in CNPJ_CPF.
        forma016("Q_RegistroC800", "COMPRADOR", true);
        // No observation of an adjustment of its own in C195, so C197 comes once per document,
        // after its first C195, without exempted-ICMS or CAT 66 lines and with the presumed
        // credit item by item.
        forma016("Q_RegistroC195", "AJUSTES");
        forma016("Q_RegistroC197", "AJUSTES");
        forma016("Q_RegistroC197", "OBSERVACAO");
        p.BlocosSQL[QStringLiteral("Q_RegistroC197")][QStringLiteral("POR-ITEM-016")] = true;
    }
    return p;
}

}  // namespace efd
