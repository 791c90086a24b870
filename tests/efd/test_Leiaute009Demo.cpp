// The demo database's January 2015 of the head office (company 1) exported as layout 009 into
// the build folder, for a person to look at: the whole-file checks pass against guide 2.0.15, the
// file has no block B and no block K, which the 2015 guide puts in force from 2016.
#include "DemoEFD.h"

#include "layouts/Leiaute009.h"

namespace {

TEST(DemoEFD009, January2015OfTheHeadOfficePassesTheChecks)
{
    testsupport::TestDatabase demo;
    ASSERT_EQ(efdteste::GeraDemo(demo, QStringLiteral("2015-01"), QStringLiteral("2015-01")), 0);
    PGconn* c = demo.connect();
    {
        sql::Database banco(QStringLiteral("Data_Base_Demo009"));
        banco.Bind(c);
        banco.ExecSQL(QStringLiteral("CALL torva.set_nls_parameters()"));
        const efdteste::TabelaLeiaute leiaute = efdteste::CarregaLeiaute215(QStringLiteral(EFD_DATA_DIR));
        const efdteste::ArquivoDemo a = efdteste::ExportaDemo(banco, efd::PerfilEFD009(), 1, QDate(2015, 1, 1),
                                                              QStringLiteral("efd-009-demo-2015-01.txt"));
        EXPECT_TRUE(a.gravado);
        EXPECT_EQ(a.mensagens.value(a.mensagens.size() - 1), QStringLiteral("Processamento Concluído!"));
        EXPECT_TRUE(a.bytes.startsWith("|0000|009|0|01012015|31012015|")) << a.bytes.left(80).toStdString();
        EXPECT_EQ(efdteste::ConfereContagens(a.bytes), QStringList());
        EXPECT_EQ(efdteste::ConfereLeiaute(a.bytes, leiaute), QStringList());
        EXPECT_EQ(efdteste::ConfereReferencias(a.bytes, leiaute), QStringList());
        const QStringList registros = efdteste::RegistrosDoArquivo(a.bytes);
        for (const char* r : {"0150", "0190", "0200", "C100", "C170", "C190"})
            EXPECT_TRUE(registros.contains(QLatin1String(r))) << r;
        for (const char* r : {"B001", "C101", "C191", "C197", "D101", "E300", "1600", "K001", "K200", "K990"})
            EXPECT_FALSE(registros.contains(QLatin1String(r))) << r;
        banco.Unbind();
    }
    PQfinish(c);
}

}  // namespace
