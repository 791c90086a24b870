// The demo database's Januaries of 2014 (layout 008) and later of the older layouts, of the head
// office (company 1), exported into the build folder for a person to look at: the whole-file
// checks pass against each layout's guide, and the file has no block K.
#include "DemoEFD.h"

#include "layouts/Leiaute005.h"
#include "layouts/Leiaute006.h"
#include "layouts/Leiaute007.h"
#include "layouts/Leiaute008.h"

namespace {

// A month of the demo exported as a layout: the checks against the guide, no block K, block 1
// right after block H; the file's first line and registers it must and must not have.
void confereDemo(const char* mes, const efd::Perfil& perfil, const efdteste::TabelaLeiaute& leiaute, const QDate& inicio,
                 const QString& arquivo, const char* inicioDoArquivo)
{
    testsupport::TestDatabase demo;
    ASSERT_EQ(efdteste::GeraDemo(demo, QString::fromLatin1(mes), QString::fromLatin1(mes)), 0);
    PGconn* c = demo.connect();
    {
        sql::Database banco(QStringLiteral("Data_Base_Demo") + perfil.Codigo);
        banco.Bind(c);
        banco.ExecSQL(QStringLiteral("CALL torva.set_nls_parameters()"));
        const efdteste::ArquivoDemo a = efdteste::ExportaDemo(banco, perfil, 1, inicio, arquivo);
        EXPECT_TRUE(a.gravado);
        EXPECT_EQ(a.mensagens.value(a.mensagens.size() - 1), QStringLiteral("Processamento Concluído!"));
        EXPECT_TRUE(a.bytes.startsWith(inicioDoArquivo)) << a.bytes.left(80).toStdString();
        EXPECT_EQ(efdteste::ConfereContagens(a.bytes), QStringList());
        EXPECT_EQ(efdteste::ConfereLeiaute(a.bytes, leiaute), QStringList());
        EXPECT_EQ(efdteste::ConfereReferencias(a.bytes, leiaute), QStringList());
        const QStringList registros = efdteste::RegistrosDoArquivo(a.bytes);
        for (const char* r : {"0150", "0190", "0200", "C100", "C170", "C190"})
            EXPECT_TRUE(registros.contains(QLatin1String(r))) << r;
        for (const char* r : {"B001", "K001", "0210", "C101", "E300", "1600"})
            EXPECT_FALSE(registros.contains(QLatin1String(r))) << r;
        EXPECT_EQ(registros.indexOf(QStringLiteral("1001")), registros.indexOf(QStringLiteral("H990")) + 1);
        banco.Unbind();
    }
    PQfinish(c);
}

TEST(DemoEFD008, January2014OfTheHeadOfficePassesTheChecks)
{
    confereDemo("2014-01", efd::PerfilEFD008(), efdteste::CarregaLeiaute213(QStringLiteral(EFD_DATA_DIR)), QDate(2014, 1, 1),
                QStringLiteral("efd-008-demo-2014-01.txt"), "|0000|008|0|01012014|31012014|");
}

TEST(DemoEFD007, January2013OfTheHeadOfficePassesTheChecks)
{
    confereDemo("2013-01", efd::PerfilEFD007(), efdteste::CarregaLeiaute212(QStringLiteral(EFD_DATA_DIR)), QDate(2013, 1, 1),
                QStringLiteral("efd-007-demo-2013-01.txt"), "|0000|007|0|01012013|31012013|");
}

TEST(DemoEFD006, July2012OfTheHeadOfficePassesTheChecks)
{
    confereDemo("2012-07", efd::PerfilEFD006(), efdteste::CarregaLeiaute210(QStringLiteral(EFD_DATA_DIR)), QDate(2012, 7, 1),
                QStringLiteral("efd-006-demo-2012-07.txt"), "|0000|006|0|01072012|31072012|");
}

TEST(DemoEFD005, January2012OfTheHeadOfficePassesTheChecks)
{
    confereDemo("2012-01", efd::PerfilEFD005(), efdteste::CarregaLeiaute207(QStringLiteral(EFD_DATA_DIR)), QDate(2012, 1, 1),
                QStringLiteral("efd-005-demo-2012-01.txt"), "|0000|005|0|01012012|31012012|");
}

}  // namespace
