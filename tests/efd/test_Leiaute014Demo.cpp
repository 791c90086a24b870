// The demo database's January 2020 of the head office (company 1) exported as layout 014 into
// the build folder, for a person to look at: the whole-file checks pass against guide 3.0.3, the
// registers the 2020 guide lacks have no line, and block K carries the head office's stock.
#include "DemoEFD.h"

#include "layouts/Leiaute014.h"

namespace {

TEST(DemoEFD014, January2020OfTheHeadOfficePassesTheChecks)
{
    testsupport::TestDatabase demo;
    ASSERT_EQ(efdteste::GeraDemo(demo, QStringLiteral("2020-01"), QStringLiteral("2020-01")), 0);
    PGconn* c = demo.connect();
    {
        sql::Database banco(QStringLiteral("Data_Base_Demo014"));
        banco.Bind(c);
        banco.ExecSQL(QStringLiteral("CALL torva.set_nls_parameters()"));
        const efdteste::TabelaLeiaute leiaute = efdteste::CarregaLeiaute303(QStringLiteral(EFD_DATA_DIR));
        const efdteste::ArquivoDemo a = efdteste::ExportaDemo(banco, efd::PerfilEFD014(), 1, QDate(2020, 1, 1),
                                                              QStringLiteral("efd-014-demo-2020-01.txt"));
        EXPECT_TRUE(a.gravado);
        EXPECT_EQ(a.mensagens.value(a.mensagens.size() - 1), QStringLiteral("Processamento Concluído!"));
        EXPECT_TRUE(a.bytes.startsWith("|0000|014|0|01012020|31012020|")) << a.bytes.left(80).toStdString();
        EXPECT_EQ(efdteste::ConfereContagens(a.bytes), QStringList());
        EXPECT_EQ(efdteste::ConfereLeiaute(a.bytes, leiaute), QStringList());
        EXPECT_EQ(efdteste::ConfereReferencias(a.bytes, leiaute), QStringList());
        const QStringList registros = efdteste::RegistrosDoArquivo(a.bytes);
        for (const char* r : {"0150", "0190", "0200", "0400", "C100", "C170", "C190", "H005", "H010", "K200"})
            EXPECT_TRUE(registros.contains(QLatin1String(r))) << r;
        for (const char* r : {"K010", "K260", "K265", "K290", "K291", "K292", "K300", "K301", "K302", "1601", "E530"})
            EXPECT_FALSE(registros.contains(QLatin1String(r))) << r;
        banco.Unbind();
    }
    PQfinish(c);
}

}  // namespace
