// The demo database's January 2018 of the head office (company 1) exported as layout 012 into
// the build folder, for a person to look at: the whole-file checks pass against the 2018 guide,
// and the file has no block B and no C191.
#include "DemoEFD.h"

#include "layouts/Leiaute012.h"

namespace {

TEST(DemoEFD012, January2018OfTheHeadOfficePassesTheChecks)
{
    testsupport::TestDatabase demo;
    ASSERT_EQ(efdteste::GeraDemo(demo, QStringLiteral("2018-01"), QStringLiteral("2018-01")), 0);
    PGconn* c = demo.connect();
    {
        sql::Database banco(QStringLiteral("Data_Base_Demo012"));
        banco.Bind(c);
        banco.ExecSQL(QStringLiteral("CALL torva.set_nls_parameters()"));
        const efdteste::TabelaLeiaute leiaute = efdteste::CarregaLeiaute221(QStringLiteral(EFD_DATA_DIR));
        const efdteste::ArquivoDemo a = efdteste::ExportaDemo(banco, efd::PerfilEFD012(), 1, QDate(2018, 1, 1),
                                                              QStringLiteral("efd-012-demo-2018-01.txt"));
        EXPECT_TRUE(a.gravado);
        EXPECT_EQ(a.mensagens.value(a.mensagens.size() - 1), QStringLiteral("Processamento Concluído!"));
        EXPECT_TRUE(a.bytes.startsWith("|0000|012|0|01012018|31012018|")) << a.bytes.left(80).toStdString();
        EXPECT_EQ(efdteste::ConfereContagens(a.bytes), QStringList());
        EXPECT_EQ(efdteste::ConfereLeiaute(a.bytes, leiaute), QStringList());
        EXPECT_EQ(efdteste::ConfereReferencias(a.bytes, leiaute), QStringList());
        const QStringList registros = efdteste::RegistrosDoArquivo(a.bytes);
        for (const char* r : {"0150", "0190", "0200", "C100", "C170", "C190"})
            EXPECT_TRUE(registros.contains(QLatin1String(r))) << r;
        for (const char* r : {"B001", "B990", "C191", "0002", "0205", "D197", "E113", "1110", "1601"})
            EXPECT_FALSE(registros.contains(QLatin1String(r))) << r;
        banco.Unbind();
    }
    PQfinish(c);
}

}  // namespace
