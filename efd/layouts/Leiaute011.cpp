#include "layouts/Leiaute011.h"

#include "layouts/Leiaute012.h"
#include "layouts/Leiaute018.h"

#include <stdexcept>

namespace efd {

namespace {

// A register of the parent's tree; a missing one is a fault of the profile.
Registro& registroDoPerfil(Perfil& p, const QString& codigo)
{
    if (Registro* r = p.RegistroNomeado(codigo))
        return *r;
    throw std::logic_error("layout 011: register " + codigo.toStdString() + " not in the tree");
}

// A named difference of a statement: the form of the layout above ("<name>-<acima>") off, when it
// has one, and 011's form ("<name>-011") on.
void difere011(Perfil& p, const QString& consulta, const QString& nome, const char* acima)
{
    auto& blocos = p.BlocosSQL[consulta];
    if (acima)
        blocos[nome + u'-' + QLatin1String(acima)] = false;
    blocos[nome + QStringLiteral("-011")] = true;
}

}  // namespace

Perfil PerfilEFD011()
{
    Perfil p = PerfilEFD012();
    p.Codigo = QStringLiteral("011");
    p.Titulo = QStringLiteral("Escrituração Fiscal Digital - V. 2.0.19");
    p.CodVer = [](const Entradas&) { return QStringLiteral("011"); };
    p.Pastas.prepend(PastaLeiaute(QStringLiteral("011")));
    // The 2017 guide's D100 ends with COD_INF and COD_CTA, its K220 with QTD.
    registroDoPerfil(p, QStringLiteral("D100")).Campos = 23;
    registroDoPerfil(p, QStringLiteral("K220")).Campos = 5;

    // 0460: a line per code and text.
    difere011(p, QStringLiteral("Q_Registro0460"), QStringLiteral("TEXTO"), "018");
    // An output's freight mode in the guide's codes (0 by the sender is 1, 1 by the receiver 2,
    // 2 by third parties 0).
    difere011(p, QStringLiteral("Q_RegistroC100"), QStringLiteral("FRETE"), nullptr);
    // C170: every item moves stock; no ledger account in C170, D100 and D500.
    difere011(p, QStringLiteral("Q_RegistroC170"), QStringLiteral("IND-MOV"), "018");
    difere011(p, QStringLiteral("Q_RegistroC170"), QStringLiteral("COD-CTA"), "018");
    difere011(p, QStringLiteral("Q_RegistroD100"), QStringLiteral("COD-CTA"), "013");
    difere011(p, QStringLiteral("Q_RegistroD500"), QStringLiteral("COD-CTA"), "018");
    difere011(p, QStringLiteral("Q_Registro0500"), QStringLiteral("COD-CTA"), nullptr);
    // D100 writes no municipalities, so the company's postal code is not read.
    difere011(p, QStringLiteral("Q_RegistroD100"), QStringLiteral("CEP"), "013");
    // The observation of C195 trimmed before its cut.
    difere011(p, QStringLiteral("Q_RegistroC195"), QStringLiteral("TEXTO"), "018");
    // E110: the debit items of every origin among the adjustments, the extra-assessment ones its
    // special debits (E116 pays them as 013 does); E111 with the historic code's description
    // alone; E116 without the FEEF obligation; E300 with the assessment's DIFAL states alone.
    p.BlocosSQL[QStringLiteral("Q_RegistroE110")][QStringLiteral("FEEF-013")] = false;
    difere011(p, QStringLiteral("Q_RegistroE110"), QStringLiteral("DEB-ESP"), "013");
    difere011(p, QStringLiteral("Q_RegistroE111"), QStringLiteral("FEEF"), "013");
    difere011(p, QStringLiteral("Q_RegistroE116"), QStringLiteral("FUNDOS"), nullptr);
    p.BlocosSQL[QStringLiteral("Q_RegistroE300")][QStringLiteral("ESTADOS-0015-018")] = false;
    return p;
}

}  // namespace efd
