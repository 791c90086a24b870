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

    // Participants, the report and block C (C113, C197, C500): a named part of 016's statement
    // ("<name>-016") off and, where 015 writes something else there, 015's form ("<name>-015") on.
    {
        auto forma015 = [&p](const char* consulta, const char* nome, bool comForma015 = false) {
            auto& blocos = p.BlocosSQL[QString::fromLatin1(consulta)];
            blocos[QString::fromLatin1(nome) + QStringLiteral("-016")] = false;
            if (comForma015)
                blocos[QString::fromLatin1(nome) + QStringLiteral("-015")] = true;
        };
        // A participant that is no legal person: the producer registration of the farmer's own
        // property for the inputs, none for the outputs and the assets' suppliers.
        forma015("Q_Inscricao_0150", "PRODUTOR", true);
        // No section for the card intermediaries without entity.
        forma015("Q_Inscricao", "INTERMEDIADOR");
        // A returned document whatever company issued the return.
        forma015("Q_RegistroC113", "MESMA-EMPRESA");
        // The rate differential with the input category's code, and FUNDERSUL; no presumed credit.
        forma015("Q_RegistroC197", "CODIGO-NOTA");
        forma015("Q_RegistroC197", "PRESUMIDO");
        forma015("Q_ValidaRegistroC197", "CODIGO-NOTA");
        // Bills: no outputs of profile B, and 33 fields, up to COD_CTA.
        forma015("Q_RegistroC500", "PERFIL", true);
        forma015("Q_RegistroC500", "DOC-REF");
        for (Bloco& b : p.Blocos)
            for (Registro& r : b.Registros)
                if (r.Codigo == QStringLiteral("C500"))
                    r.Campos = 33;
    }
    return p;
}

}  // namespace efd
