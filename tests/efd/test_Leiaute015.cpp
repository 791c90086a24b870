// Layout 015 through the engine: its profile on layout 016.
#include "BlocoTeste.h"

#include "U_TextoSQL.h"
#include "layouts/Leiaute015.h"
#include "layouts/Leiaute016.h"

namespace {

TEST(PerfilEFD015, ParentIs016WithItsOwnFolderFirst)
{
    const efd::Perfil p = efd::PerfilEFD015();
    EXPECT_EQ(p.Codigo, QStringLiteral("015"));
    EXPECT_EQ(p.Titulo, QStringLiteral("Escrituração Fiscal Digital - V. 3.0.6"));
    EXPECT_EQ(p.CodVer(efd::Entradas{}), QStringLiteral("015"));
    EXPECT_EQ(p.Pastas, (QStringList{efd::PastaLeiaute(QStringLiteral("015")), efd::PastaLeiaute(QStringLiteral("016")),
                                     efd::PastaLeiaute(QStringLiteral("017")), efd::PastaLeiaute(QStringLiteral("018"))}));
    EXPECT_EQ(p.EscopoGrupo, QStringLiteral("E"));
    // Every named block the profile switches is one its statement has.
    for (auto c = p.BlocosSQL.constBegin(); c != p.BlocosSQL.constEnd(); ++c) {
        const QString texto = ::TextoSQL(c.key(), p.Pastas);
        for (auto b = c->constBegin(); b != c->constEnd(); ++b)
            EXPECT_TRUE(texto.contains(QStringLiteral("/*") + b.key() + u'(')) << qPrintable(c.key() + u' ' + b.key());
    }
}

}  // namespace
