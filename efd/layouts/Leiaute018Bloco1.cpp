// Block 1 of layout 018: 1001 (the block always has 1010) and 1010, whose indicators say which
// of the block's registers have lines.
#include "layouts/Leiaute018.h"
#include "layouts/Leiaute018Montagem.h"

#include "engine/Execucao.h"

namespace efd {

void RegistrosBloco1(Perfil& p)
{
    Bloco& b = p.BlocoNomeado(QStringLiteral("1"));
    b.TemMovimento = [](Execucao&) { return true; };
    b.Antes = [](Execucao& e) {
        for (const char* indicador : {"ind_exp", "ind_va", "ind_cart", "ind_form"})
            e.DefineValor(QString::fromLatin1(indicador), QStringLiteral("N"));
    };
    Registro r1010 = montagem::registro(QStringLiteral("1010"), 14);
    r1010.PrimeiraLinha = true;
    b.Registros = {r1010};
}

}  // namespace efd
