// The demo database's January 2021 of the head office (company 1) exported as layout 015 into
// the build folder, for a person to look at: the whole-file checks pass against guide 3.0.6, the
// registers the 2021 guide lacks have no line, and a component's 0210 lines follow its item.
#include "DemoEFD.h"

#include "layouts/Leiaute015.h"

namespace {

TEST(DemoEFD015, January2021OfTheHeadOfficePassesTheChecks)
{
    testsupport::TestDatabase demo;
    ASSERT_EQ(efdteste::GeraDemo(demo, QStringLiteral("2021-01"), QStringLiteral("2021-01")), 0);
    PGconn* c = demo.connect();
    {
        sql::Database banco(QStringLiteral("Data_Base_Demo015"));
        banco.Bind(c);
        banco.ExecSQL(QStringLiteral("CALL torva.set_nls_parameters()"));
        const efdteste::TabelaLeiaute leiaute = efdteste::CarregaLeiaute306(QStringLiteral(EFD_DATA_DIR));
        const efdteste::ArquivoDemo a = efdteste::ExportaDemo(banco, efd::PerfilEFD015(), 1, QDate(2021, 1, 1),
                                                              QStringLiteral("efd-015-demo-2021-01.txt"));
        EXPECT_TRUE(a.gravado);
        EXPECT_EQ(a.mensagens.value(a.mensagens.size() - 1), QStringLiteral("Processamento Concluído!"));
        EXPECT_TRUE(a.bytes.startsWith("|0000|015|0|01012021|31012021|")) << a.bytes.left(80).toStdString();
        EXPECT_EQ(efdteste::ConfereContagens(a.bytes), QStringList());
        EXPECT_EQ(efdteste::ConfereLeiaute(a.bytes, leiaute), QStringList());
        EXPECT_EQ(efdteste::ConfereReferencias(a.bytes, leiaute), QStringList());
        const QStringList registros = efdteste::RegistrosDoArquivo(a.bytes);
        for (const char* r : {"0150", "0190", "0200", "0400", "C100", "C170", "C190", "H005", "H010", "K200"})
            EXPECT_TRUE(registros.contains(QLatin1String(r))) << r;
        for (const char* r : {"C855", "C895", "K010", "1601", "E530", "K260", "K265"})
            EXPECT_FALSE(registros.contains(QLatin1String(r))) << r;
        // Each 0210 line belongs to the 0200 line above it (past its 0205 and 0210 lines), an item of
        // type '03' or '04'.
        QString tipo;
        for (const QStringList& l : efdteste::LinhasEFD(a.bytes)) {
            if (l.value(0) == QLatin1String("0200"))
                tipo = l.value(6);
            else if (l.value(0) == QLatin1String("0210"))
                EXPECT_TRUE(tipo == QLatin1String("03") || tipo == QLatin1String("04")) << l.join(u'|').toStdString();
            else if (l.value(0) != QLatin1String("0205"))
                tipo.clear();
        }
        banco.Unbind();
    }
    PQfinish(c);
}

}  // namespace
