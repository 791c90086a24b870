#include "layouts/Leiaute016.h"

#include "layouts/Leiaute017.h"
#include "layouts/Leiaute018.h"

#include <stdexcept>

namespace efd {

namespace {

// A register the parent writes and 016 does not: no line, no count row. The codes named here are
// in the parent's tree, so a missing one is a fault of the profile.
void retiraDoPerfil(Perfil& p, const QString& codigo)
{
    if (p.RetiraRegistro(codigo))
        return;
    throw std::logic_error("layout 016: register " + codigo.toStdString() + " not in the tree");
}

// A named difference of a statement that 017 writes as 018 does: the shared form ("<name>-018")
// off and, when 016 writes something else there, 016's form ("<name>-016") on.
void difere016(Perfil& p, const QString& consulta, const QString& nome, bool comForma016 = false)
{
    auto& blocos = p.BlocosSQL[consulta];
    blocos[nome + QStringLiteral("-018")] = false;
    if (comForma016)
        blocos[nome + QStringLiteral("-016")] = true;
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
    // So C110 is read, as in 018, only for the documents with a text.
    Registro* c110 = p.RegistroNomeado(QStringLiteral("C110"));
    if (!c110 || c110->Ligacoes.empty())
        throw std::logic_error("layout 016: register C110 not in the tree");
    c110->Ligacoes.front().ColunaPai = QStringLiteral("ID_NOTA_C110");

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
        // and so are the carriers' documents C100 binds C160 to
        forma016("Q_NotasC160", "SITUACOES");
        forma016("Q_RegistroC100", "TOTAL");
        p.BlocosSQL[QStringLiteral("Q_RegistroC100")][QStringLiteral("INUTILIZADAS-016")] = true;
        p.BlocosSQL[QStringLiteral("Q_RegistroC100")][QStringLiteral("NUMEROS-016")] = true;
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

    // Blocks D, E, K (K235) and 1.
    // Denied and voided documents are written, blanked, and so are the voided CT-e numbers; the
    // CT-e key is written for models 55 and 57 only, and a model-67 document has no D190.
    for (const char* nome : {"SITUACOES", "D190"})
        difere016(p, QStringLiteral("Q_RegistroD100"), QString::fromLatin1(nome));
    difere016(p, QStringLiteral("Q_RegistroD100"), QStringLiteral("CHAVE"), true);
    p.BlocosSQL[QStringLiteral("Q_RegistroD100")][QStringLiteral("INUTILIZADOS-016")] = true;
    difere016(p, QStringLiteral("Q_RegistroD500"), QStringLiteral("SITUACOES"));
    difere016(p, QStringLiteral("Q_Registro0500"), QStringLiteral("SITUACOES"));
    // No CAT 66 observations or adjustments of their own.
    difere016(p, QStringLiteral("Q_RegistroD195"), QStringLiteral("CAT66"));
    difere016(p, QStringLiteral("Q_RegistroD197"), QStringLiteral("CAT66"));
    // The adjustment code as stored; extra-assessment debits among the adjustments; no DIFAL
    // switches of the company in E110 and E116.
    difere016(p, QStringLiteral("Q_RegistroE110"), QStringLiteral("CODIGO"));
    difere016(p, QStringLiteral("Q_RegistroE110"), QStringLiteral("EXTRA"));
    difere016(p, QStringLiteral("Q_RegistroE110"), QStringLiteral("DIFAL-E110"));
    difere016(p, QStringLiteral("Q_RegistroE116"), QStringLiteral("DIFAL-E116"));
    // Five E111 selections, FUNDEINFRA items among them, and no FUNDEINFRA in E115.
    difere016(p, QStringLiteral("Q_RegistroE111"), QStringLiteral("SELECOES"));
    difere016(p, QStringLiteral("Q_RegistroE111"), QStringLiteral("FUNDEINFRA"));
    difere016(p, QStringLiteral("Q_RegistroE115"), QStringLiteral("FUNDEINFRA"));
    // The consumed input names the sheet item it substitutes.
    for (const char* consulta : {"Q_RegistroK235_DESOSSA", "Q_RegistroK235_TENDAL", "Q_RegistroK235_MIUDOS",
                                 "Q_RegistroK235_Insumos"})
        difere016(p, QString::fromLatin1(consulta), QStringLiteral("SUBSTITUTO"), true);
    // 1400: purchases of origin 'FE' with or without a DIPAM parameter, one line per unit.
    difere016(p, QStringLiteral("Q_Registro1400"), QStringLiteral("DIPAM-ENTRADAS"), true);
    difere016(p, QStringLiteral("Q_Registro1400"), QStringLiteral("ES"));
    difere016(p, QStringLiteral("Q_Registro1400"), QStringLiteral("UNIDADES"));
    // 1601: the card receipts alone, whatever the company's 1601 switch.
    difere016(p, QStringLiteral("Q_Registro1601"), QStringLiteral("AGENCIAS"));
    return p;
}

}  // namespace efd
