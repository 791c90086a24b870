// The demo database's January 2019 of the head office (company 1) exported as layout 013 into
// the build folder, for a person to look at: the whole-file checks pass against guide 3.0.1, and
// the registers the 2019 guide lacks have no line.
#include "DemoEFD.h"

#include "layouts/Leiaute013.h"

namespace {

TEST(DemoEFD013, January2019OfTheHeadOfficePassesTheChecks)
{
    testsupport::TestDatabase demo;
    ASSERT_EQ(efdteste::GeraDemo(demo, QStringLiteral("2019-01"), QStringLiteral("2019-01")), 0);
    PGconn* c = demo.connect();
    {
        sql::Database banco(QStringLiteral("Data_Base_Demo013"));
        banco.Bind(c);
        banco.ExecSQL(QStringLiteral("CALL torva.set_nls_parameters()"));
        const efdteste::TabelaLeiaute leiaute = efdteste::CarregaLeiaute301(QStringLiteral(EFD_DATA_DIR));
        const efdteste::ArquivoDemo a = efdteste::ExportaDemo(banco, efd::PerfilEFD013(), 1, QDate(2019, 1, 1),
                                                              QStringLiteral("efd-013-demo-2019-01.txt"));
        EXPECT_TRUE(a.gravado);
        EXPECT_EQ(a.mensagens.value(a.mensagens.size() - 1), QStringLiteral("Processamento Concluído!"));
        EXPECT_TRUE(a.bytes.startsWith("|0000|013|0|01012019|31012019|")) << a.bytes.left(80).toStdString();
        EXPECT_EQ(efdteste::ConfereContagens(a.bytes), QStringList());
        EXPECT_EQ(efdteste::ConfereLeiaute(a.bytes, leiaute), QStringList());
        EXPECT_EQ(efdteste::ConfereReferencias(a.bytes, leiaute), QStringList());
        const QStringList registros = efdteste::RegistrosDoArquivo(a.bytes);
        for (const char* r : {"B001", "0150", "0190", "0200", "C100", "C170", "C190"})
            EXPECT_TRUE(registros.contains(QLatin1String(r))) << r;
        for (const char* r : {"0002", "0205", "D197", "E112", "E113", "E115", "1110", "K290", "K300", "1601"})
            EXPECT_FALSE(registros.contains(QLatin1String(r))) << r;
        banco.Unbind();
    }
    PQfinish(c);
}

}  // namespace
