// The demo database's January 2017 of the head office (company 1) exported as layout 011 into
// the build folder, for a person to look at: the whole-file checks pass against the 2017 guide,
// D100 has the guide's 23 fields, and block K is there (the demo's industrial companies generate
// it from 2017).
#include "DemoEFD.h"

#include "layouts/Leiaute011.h"

namespace {

TEST(DemoEFD011, January2017OfTheHeadOfficePassesTheChecks)
{
    testsupport::TestDatabase demo;
    ASSERT_EQ(efdteste::GeraDemo(demo, QStringLiteral("2017-01"), QStringLiteral("2017-01")), 0);
    PGconn* c = demo.connect();
    {
        sql::Database banco(QStringLiteral("Data_Base_Demo011"));
        banco.Bind(c);
        banco.ExecSQL(QStringLiteral("CALL torva.set_nls_parameters()"));
        const efdteste::TabelaLeiaute leiaute = efdteste::CarregaLeiaute219(QStringLiteral(EFD_DATA_DIR));
        const efdteste::ArquivoDemo a = efdteste::ExportaDemo(banco, efd::PerfilEFD011(), 1, QDate(2017, 1, 1),
                                                              QStringLiteral("efd-011-demo-2017-01.txt"));
        EXPECT_TRUE(a.gravado);
        EXPECT_EQ(a.mensagens.value(a.mensagens.size() - 1), QStringLiteral("Processamento Concluído!"));
        EXPECT_TRUE(a.bytes.startsWith("|0000|011|0|01012017|31012017|")) << a.bytes.left(80).toStdString();
        EXPECT_EQ(efdteste::ConfereContagens(a.bytes), QStringList());
        EXPECT_EQ(efdteste::ConfereLeiaute(a.bytes, leiaute), QStringList());
        EXPECT_EQ(efdteste::ConfereReferencias(a.bytes, leiaute), QStringList());
        const QStringList registros = efdteste::RegistrosDoArquivo(a.bytes);
        for (const char* r : {"0150", "0190", "0200", "C100", "C170", "C190", "D100", "K100", "K200"})
            EXPECT_TRUE(registros.contains(QLatin1String(r))) << r;
        for (const char* r : {"B001", "C191", "0002", "0205", "D197", "E113", "1110", "1601"})
            EXPECT_FALSE(registros.contains(QLatin1String(r))) << r;
        for (const QStringList& l : efdteste::LinhasEFD(a.bytes))
            if (l.value(0) == QLatin1String("D100"))
                EXPECT_EQ(l.size(), 23) << l.join(u'|').toStdString();
        banco.Unbind();
    }
    PQfinish(c);
}

}  // namespace
