#include "layouts/Leiaute014.h"

#include "layouts/Leiaute015.h"
#include "layouts/Leiaute018.h"

#include <stdexcept>

namespace efd {

namespace {

// A register of the parent's tree; a missing one is a fault of the profile.
Registro& registroDoPerfil(Perfil& p, const QString& codigo)
{
    if (Registro* r = p.RegistroNomeado(codigo))
        return *r;
    throw std::logic_error("layout 014: register " + codigo.toStdString() + " not in the tree");
}

void retiraDoPerfil(Perfil& p, const QString& codigo)
{
    if (!p.RetiraRegistro(codigo))
        throw std::logic_error("layout 014: register " + codigo.toStdString() + " not in the tree");
}

// A named difference of a statement of 018: its 018 form ("<name>-018") off and, when 014 writes
// something else there, its 014 form ("<name>-014") on.
void difere014(Perfil& p, const QString& consulta, const QString& nome, bool comForma014 = false)
{
    auto& blocos = p.BlocosSQL[consulta];
    blocos[nome + QStringLiteral("-018")] = false;
    if (comForma014)
        blocos[nome + QStringLiteral("-014")] = true;
}

}  // namespace

Perfil PerfilEFD014()
{
    Perfil p = PerfilEFD015();
    p.Codigo = QStringLiteral("014");
    p.Titulo = QStringLiteral("Escrituração Fiscal Digital - V. 3.0.3");
    p.CodVer = [](const Entradas&) { return QStringLiteral("014"); };
    p.Pastas = {PastaLeiaute(QStringLiteral("014")), PastaLeiaute(QStringLiteral("015")), PastaLeiaute(QStringLiteral("016")),
                PastaLeiaute(QStringLiteral("017")), PastaLeiaute(QStringLiteral("018"))};
    // The 2020 guide has no joint production (K291, K292, K301 and K302 go with their parents),
    // and no list of jointly produced items to clear.
    for (const char* codigo : {"K290", "K300"})
        retiraDoPerfil(p, QString::fromLatin1(codigo));
    p.ChavesLimpas = {2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 77};
    // No NCM check of the items: COD_NCM is never empty (the code stands in for it), so the
    // report has no section for them.
    registroDoPerfil(p, QStringLiteral("0200")).PorLinha = {};

    // 0200 writes a CEST of '9999999' as stored; 0100 takes the e-mail of the entity whose
    // number is the accountant's, whatever its length.
    difere014(p, QStringLiteral("Q_Registro0200"), QStringLiteral("CEST"));
    difere014(p, QStringLiteral("Q_Registro0100"), QStringLiteral("CPF"));
    // Bills name the destination of an output (as 018); the coupons no buyer (as 017 and 018).
    p.BlocosSQL[QStringLiteral("Q_RegistroC500")][QStringLiteral("DESTINATARIO-018")] = true;
    p.BlocosSQL[QStringLiteral("Q_RegistroC500")][QStringLiteral("DESTINATARIO-017")] = false;
    p.BlocosSQL[QStringLiteral("Q_RegistroC800")][QStringLiteral("COMPRADOR-016")] = false;
    p.BlocosSQL[QStringLiteral("Q_RegistroC800")][QStringLiteral("COMPRADOR-017")] = true;
    // Own production and production by third parties take the joint orders too. K235's four
    // statements are files of 014's folder, so the blocks the parents switch in them go.
    for (const char* consulta : {"Q_RegistroK230", "Q_RegistroK255"})
        difere014(p, QString::fromLatin1(consulta), QStringLiteral("CONJUNTA"), true);
    difere014(p, QStringLiteral("Q_RegistroK250"), QStringLiteral("CONJUNTA"));
    for (const char* consulta : {"Q_RegistroK235_DESOSSA", "Q_RegistroK235_TENDAL", "Q_RegistroK235_MIUDOS", "Q_RegistroK235_Insumos"})
        p.BlocosSQL.remove(QString::fromLatin1(consulta));
    // The export's items and its purchases whatever the documents' situation.
    for (const char* consulta : {"Q_Registro1105", "Q_Registro1110"})
        difere014(p, QString::fromLatin1(consulta), QStringLiteral("CANCELADAS"));
    return p;
}

}  // namespace efd
