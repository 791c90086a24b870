#include "layouts/Leiaute012.h"

#include "layouts/Leiaute013.h"
#include "layouts/Leiaute018.h"

#include <stdexcept>

namespace efd {

namespace {

// A register of the parent's tree; a missing one is a fault of the profile.
Registro& registroDoPerfil(Perfil& p, const QString& codigo)
{
    if (Registro* r = p.RegistroNomeado(codigo))
        return *r;
    throw std::logic_error("layout 012: register " + codigo.toStdString() + " not in the tree");
}

// A named difference of a statement: the form of the layout above ("<name>-<acima>") off and,
// when 012 writes something else there, its 012 form ("<name>-012") on.
void difere012(Perfil& p, const QString& consulta, const QString& nome, const char* acima, bool comForma012 = false)
{
    auto& blocos = p.BlocosSQL[consulta];
    blocos[nome + u'-' + QLatin1String(acima)] = false;
    if (comForma012)
        blocos[nome + QStringLiteral("-012")] = true;
}

}  // namespace

Perfil PerfilEFD012()
{
    Perfil p = PerfilEFD013();
    p.Codigo = QStringLiteral("012");
    p.Titulo = QStringLiteral("Escrituração Fiscal Digital - V. 2.0.21");
    p.CodVer = [](const Entradas&) { return QStringLiteral("012"); };
    p.Pastas.prepend(PastaLeiaute(QStringLiteral("012")));
    // The 2018 guide has no block B and no C191.
    p.RetiraBloco(QStringLiteral("B"));
    if (!p.RetiraRegistro(QStringLiteral("C191")))
        throw std::logic_error("layout 012: register C191 not in the tree");
    // C170 without VL_ABAT_NT, 1010 without 013's last three answers.
    registroDoPerfil(p, QStringLiteral("C170")).Campos = 37;
    registroDoPerfil(p, QStringLiteral("1010")).Campos = 10;

    // FUNDERSUL has no handling of its own: no C197 of it, every item in E111, no E116 line of
    // it, and the special debits the FEEF debits alone.
    difere012(p, QStringLiteral("Q_RegistroC197"), QStringLiteral("FUNDERSUL"), "013");
    // Nor the items 0190 and 0200 would declare for it in a profile-C file.
    for (const char* consulta : {"Q_Registro0190", "Q_Registro0200"})
        difere012(p, QString::fromLatin1(consulta), QStringLiteral("FUNDERSUL"), "013");
    difere012(p, QStringLiteral("Q_RegistroE110"), QStringLiteral("FUNDERSUL"), "013", true);
    difere012(p, QStringLiteral("Q_RegistroE111"), QStringLiteral("ORIGEM"), "013");
    difere012(p, QStringLiteral("Q_RegistroE116"), QStringLiteral("FUNDERSUL"), "013");
    // The input's rate differential stays in other values, as 013 writes it: E110 counts it among
    // the special debits through its E111 line, which its ICMS under a special-debit code in
    // C197 would count a second time.
    // A document of situation '08' is emptied from DT_E_S on, as a cancelled one.
    p.BlocosSQL[QStringLiteral("Q_RegistroC100")][QStringLiteral("SITUACAO08-012")] = true;
    // No complement-note source of C113.
    difere012(p, QStringLiteral("Q_RegistroC113"), QStringLiteral("COMPLEMENTO"), "013");
    // Bills of models 06, 28 and 29 on outputs only for a company of profile 'A' (016's form).
    // 0190 and 0200 declare the items of the bills C500 lists.
    for (const char* consulta : {"Q_RegistroC500", "Q_Registro0190", "Q_Registro0200"}) {
        p.BlocosSQL[QString::fromLatin1(consulta)][QStringLiteral("PERFIL-016")] = true;
        p.BlocosSQL[QString::fromLatin1(consulta)][QStringLiteral("PERFIL-015")] = false;
    }
    // No product transformations in K220.
    difere012(p, QStringLiteral("Q_RegistroK220"), QStringLiteral("TRANSFORMACAO"), "018");
    // The inventory snapshot: one row per item, its warehouses summed, with no ownership, third
    // party or warehouse; the grid without them.
    InventarioPorItem(p);
    return p;
}

}  // namespace efd
