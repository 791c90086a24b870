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
    return p;
}

}  // namespace efd
