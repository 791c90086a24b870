// The demo database's January 2022 of the head office (company 1) exported as layout 016 into
// the build folder, for a person to look at: the whole-file checks pass against guide 3.0.8 and
// the registers the 2022 guide lacks have no line.
#include "DemoEFD.h"

#include "layouts/Leiaute016.h"

namespace {

TEST(DemoEFD016, January2022OfTheHeadOfficePassesTheChecks)
{
    testsupport::TestDatabase demo;
    ASSERT_EQ(efdteste::GeraDemo(demo, QStringLiteral("2022-01"), QStringLiteral("2022-01")), 0);
    PGconn* c = demo.connect();
    {
        sql::Database banco(QStringLiteral("Data_Base_Demo016"));
        banco.Bind(c);
        banco.ExecSQL(QStringLiteral("CALL torva.set_nls_parameters()"));
        const efdteste::TabelaLeiaute leiaute = efdteste::CarregaLeiaute308(QStringLiteral(EFD_DATA_DIR));
        const efdteste::ArquivoDemo a = efdteste::ExportaDemo(banco, efd::PerfilEFD016(), 1, QDate(2022, 1, 1),
                                                              QStringLiteral("efd-016-demo-2022-01.txt"));
        EXPECT_TRUE(a.gravado);
        EXPECT_EQ(a.mensagens.value(a.mensagens.size() - 1), QStringLiteral("Processamento Concluído!"));
        EXPECT_TRUE(a.bytes.startsWith("|0000|016|0|01012022|31012022|")) << a.bytes.left(80).toStdString();
        EXPECT_EQ(efdteste::ConfereContagens(a.bytes), QStringList());
        EXPECT_EQ(efdteste::ConfereLeiaute(a.bytes, leiaute), QStringList());
        EXPECT_EQ(efdteste::ConfereReferencias(a.bytes, leiaute), QStringList());
        const QStringList registros = efdteste::RegistrosDoArquivo(a.bytes);
        for (const char* r : {"0150", "0190", "0200", "0400", "C100", "C170", "C190", "H005", "H010", "K200"})
            EXPECT_TRUE(registros.contains(QLatin1String(r))) << r;
        for (const char* r : {"C855", "C895", "K010"})
            EXPECT_FALSE(registros.contains(QLatin1String(r))) << r;
        banco.Unbind();
    }
    PQfinish(c);
}

}  // namespace
