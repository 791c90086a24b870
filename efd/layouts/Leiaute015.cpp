#include "layouts/Leiaute015.h"

#include "layouts/Leiaute016.h"
#include "layouts/Leiaute018.h"

namespace efd {

Perfil PerfilEFD015()
{
    Perfil p = PerfilEFD016();
    p.Codigo = QStringLiteral("015");
    p.Titulo = QStringLiteral("Escrituração Fiscal Digital - V. 3.0.6");
    p.CodVer = [](const Entradas&) { return QStringLiteral("015"); };
    p.Pastas = {PastaLeiaute(QStringLiteral("015")), PastaLeiaute(QStringLiteral("016")),
                PastaLeiaute(QStringLiteral("017")), PastaLeiaute(QStringLiteral("018"))};
    // The 2021 files carry the assessed company alone.
    p.EscopoGrupo = QStringLiteral("E");
    return p;
}

}  // namespace efd
