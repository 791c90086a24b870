// Layout 017 through the engine: the fixture's January 2023 as its golden file against guide
// 3.1.2's field table, the window and its registry entry, and each rule where 017 differs from
// 018, shown on one small fixture run as both layouts.
#include "MesLeiaute.h"

#include "U_ExportacaoEFD312.h"
#include "U_Fabricas.h"
#include "layouts/Leiaute017.h"

#include "ui/Controls.h"
#include "ui/Dialogs.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

class Leiaute017 : public MesLeiaute {
protected:
    void SetUp() override
    {
        EFDTeste::SetUp();
        // January 2023 of company 10, whose exercise of 2023 is configured.
        insereJaneiro(170, 2023, false);
    }
    void TearDown() override { retira(170); }
    static const efdteste::TabelaLeiaute& leiaute312()
    {
        static const efdteste::TabelaLeiaute t = efdteste::CarregaLeiaute312(QStringLiteral(EFD_DATA_DIR));
        return t;
    }
    // The counts, and every line against guide 3.1.2's table.
    static void confere312(const QByteArray& arquivo, const QStringList& registros = {})
    {
        EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
        EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, leiaute312(), registros), QStringList());
    }
};

TEST_F(Leiaute017, JanuaryOf2023OfTheFixtureIsTheGoldenFile)
{
    QStringList mensagens;
    const QByteArray arquivo = geraCom(efd::PerfilEFD017(), 170, &mensagens);
    confereDourado(arquivo, "efd-017-janeiro-2023.txt");
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Processamento Concluído!")});
    confere312(arquivo);
    EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute312()), QStringList());
    // A 2024 period still writes 017's code: the profile is the layout, not the period's.
    EXPECT_TRUE(geraCom(efd::PerfilEFD017(), 100).startsWith("|0000|017|0|01012024|31012024|"));
}

TEST(PerfilEFD017, ParentIs018WithItsOwnFolderFirst)
{
    const efd::Perfil p = efd::PerfilEFD017();
    EXPECT_EQ(p.Codigo, QStringLiteral("017"));
    EXPECT_EQ(p.Pastas, (QStringList{efd::PastaLeiaute(QStringLiteral("017")), efd::PastaLeiaute(QStringLiteral("018"))}));
    EXPECT_EQ(p.EscopoGrupo, QStringLiteral("R"));
    // The same steps and blocks as 018.
    const efd::Perfil pai = efd::PerfilEFD018();
    ASSERT_EQ(p.Passos.size(), pai.Passos.size());
    for (std::size_t i = 0; i < p.Passos.size(); ++i)
        EXPECT_EQ(p.Passos[i].Nome, pai.Passos[i].Nome);
    EXPECT_EQ(p.Consultas(), pai.Consultas());
}

class JanelaEFD017 : public Leiaute017 {};

TEST_F(JanelaEFD017, LauncherEntryOpensTheWindowOfLayout017AndWritesItsFile)
{
    RegistraExportacaoEFD312();
    const QString arquivo = caminho(QStringLiteral("entrada-017.txt"));
    EXPECT_EQ(pelaEntrada<TF_ExportacaoEFD312>(QStringLiteral("TF_ExportacaoEFD312"), 170, 2023, arquivo),
              QStringLiteral("Escrituração Fiscal Digital - V. 3.1.2"));
    EXPECT_EQ(le(arquivo), dourado("efd-017-janeiro-2023.txt"));
}

}  // namespace
