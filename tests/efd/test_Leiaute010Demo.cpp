// The demo database's January 2016 of the head office (company 1) exported as layout 010 into
// the build folder, for a person to look at: the whole-file checks pass against the 2016 table,
// E310 has the 14 fields of 2016, the documents' other units have their 0220 lines, and block K is
// its opening and closing alone: the 2016 guide puts the block in force from 2017.
#include "DemoEFD.h"

#include "layouts/Leiaute010.h"

namespace {

TEST(DemoEFD010, January2016OfTheHeadOfficePassesTheChecks)
{
    testsupport::TestDatabase demo;
    ASSERT_EQ(efdteste::GeraDemo(demo, QStringLiteral("2016-01"), QStringLiteral("2016-01")), 0);
    PGconn* c = demo.connect();
    {
        sql::Database banco(QStringLiteral("Data_Base_Demo010"));
        banco.Bind(c);
        banco.ExecSQL(QStringLiteral("CALL torva.set_nls_parameters()"));
        const efdteste::TabelaLeiaute leiaute = efdteste::CarregaLeiaute218(QStringLiteral(EFD_DATA_DIR));
        const efdteste::ArquivoDemo a = efdteste::ExportaDemo(banco, efd::PerfilEFD010(), 1, QDate(2016, 1, 1),
                                                              QStringLiteral("efd-010-demo-2016-01.txt"));
        EXPECT_TRUE(a.gravado);
        EXPECT_EQ(a.mensagens.value(a.mensagens.size() - 1), QStringLiteral("Processamento Concluído!"));
        EXPECT_TRUE(a.bytes.startsWith("|0000|010|0|01012016|31012016|")) << a.bytes.left(80).toStdString();
        EXPECT_EQ(efdteste::ConfereContagens(a.bytes), QStringList());
        EXPECT_EQ(efdteste::ConfereLeiaute(a.bytes, leiaute), QStringList());
        EXPECT_EQ(efdteste::ConfereReferencias(a.bytes, leiaute), QStringList());
        const QStringList registros = efdteste::RegistrosDoArquivo(a.bytes);
        for (const char* r : {"0150", "0190", "0200", "C100", "C170", "C190", "E300", "E310", "K001", "K990", "0220"})
            EXPECT_TRUE(registros.contains(QLatin1String(r))) << r;
        for (const char* r : {"B001", "C116", "C191", "C197", "0002", "0205", "D197", "E113", "1110", "1601", "K100", "K200"})
            EXPECT_FALSE(registros.contains(QLatin1String(r))) << r;
        EXPECT_TRUE(a.bytes.contains("\r\n|K001|1|\r\n|K990|2|\r\n"));
        for (const QStringList& l : efdteste::LinhasEFD(a.bytes))
            if (l.value(0) == QLatin1String("E310"))
                EXPECT_EQ(l.size(), 14) << l.join(u'|').toStdString();
        banco.Unbind();
    }
    PQfinish(c);
}

}  // namespace
