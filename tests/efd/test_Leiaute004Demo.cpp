// The demo database's Januaries of 2009, 2010 and 2011 of the head office (company 1) exported
// as layouts 002, 003 and 004 into the build folder, for a person to look at: the whole-file
// checks pass against each layout's guide, no category of the demo puts a document in two
// register families, and the retail company issues consumer invoices of model 02 until 2010.
// Blocks C and D carry the head office's invoices and freight.
#include "DemoEFD.h"

#include "layouts/Leiaute004.h"

namespace {

TEST(DemoEFD004, JanuariesOf2009To2011PassTheChecks)
{
    testsupport::TestDatabase demo;
    ASSERT_EQ(efdteste::GeraDemo(demo, QStringLiteral("2009-01"), QStringLiteral("2011-01")), 0);
    PGconn* c = demo.connect();
    {
        sql::Database banco(QStringLiteral("Data_Base_Demo004"));
        banco.Bind(c);
        banco.ExecSQL(QStringLiteral("CALL torva.set_nls_parameters()"));
        // Each category in one family of registers at most.
        for (const char* tabela : {"torva_mat.categoria_nota_entrada", "torva_ven.categoria_pedido"}) {
            sql::Query q(banco);
            q.SetSQL(QStringLiteral("SELECT count(*) FROM %1 WHERE coalesce(efd_registroc100, 0) + coalesce(efd_registroc300, 0)"
                                    " + coalesce(efd_registroc400, 0) + coalesce(efd_registroc500, 0)"
                                    " + coalesce(efd_registrod100, 0) + coalesce(efd_registrod500, 0) > 1")
                         .arg(QString::fromLatin1(tabela)));
            q.Open();
            EXPECT_EQ(q.Fields(0).AsInteger(), 0) << tabela;
        }
        // Consumer invoices of model 02 of the retail company until 2010, none after.
        for (const auto& [ano, tem] : {std::pair{2009, true}, {2010, true}, {2011, false}}) {
            sql::Query q(banco);
            q.SetSQL(QStringLiteral("SELECT count(*) FROM torva_nfe.nota_fiscal n JOIN torva_ven.categoria_pedido c"
                                    " ON c.sequencial_categoria_pedido = n.categoria AND c.efd_registroc300 = 1"
                                    " WHERE n.codigo_empresa = 5 AND n.tipo_documento = 1 AND n.modelo = '02'"
                                    " AND n.data_emissao BETWEEN make_date(%1, 1, 1) AND make_date(%1, 1, 31)")
                         .arg(ano));
            q.Open();
            EXPECT_EQ(q.Fields(0).AsInteger() > 0, tem) << ano;
        }
        // The guides with the registers of blocks C and D their rows cut, from guide 2.0.20's.
        auto completa = [](efdteste::TabelaLeiaute t) {
            const efdteste::TabelaLeiaute cortados = efdteste::CarregaCortadosCD2020(QStringLiteral(EFD_DATA_DIR));
            for (auto r = cortados.constBegin(); r != cortados.constEnd(); ++r)
                t[r.key()] = r.value();
            // C113 keeps the guide's own 9 fields (the newest table has 10).
            t[QStringLiteral("C113")].resize(9);
            return t;
        };
        efdteste::TabelaLeiaute g203 = completa(efdteste::CarregaLeiaute203(QStringLiteral(EFD_DATA_DIR)));
        efdteste::TabelaLeiaute g200 = completa(efdteste::CarregaLeiaute200(QStringLiteral(EFD_DATA_DIR)));
        // 002 writes C120, C190, C500 and D500 without their last fields.
        efdteste::TabelaLeiaute g002 = g200;
        for (const auto& [reg, campos] : {std::pair{QStringLiteral("C120"), 5}, {QStringLiteral("C190"), 11},
                                          {QStringLiteral("C500"), 25}, {QStringLiteral("D500"), 23}})
            g002[reg].resize(std::size_t(campos));
        const QStringList notas{QStringLiteral("C100"), QStringLiteral("C170"), QStringLiteral("C190"), QStringLiteral("D100")};
        const struct {
            efd::Perfil (*perfil)();
            int ano;
            QStringList listadas;
            const char* arquivo;
            const efdteste::TabelaLeiaute* guia;
            QStringList registrosCD;
        } meses[] = {
            {&efd::PerfilEFD004, 2011, {}, "efd-004-demo-2011-01.txt", &g203, notas},
            {&efd::PerfilEFD003, 2010, {}, "efd-003-demo-2010-01.txt", &g200, notas},
            {&efd::PerfilEFD002, 2009, {}, "efd-002-demo-2009-01.txt", &g002, notas},
        };
        for (const auto& m : meses) {
            SCOPED_TRACE(m.arquivo);
            const efd::Perfil perfil = m.perfil();
            const efdteste::ArquivoDemo a =
                efdteste::ExportaDemo(banco, perfil, 1, QDate(m.ano, 1, 1), QString::fromLatin1(m.arquivo), m.listadas);
            EXPECT_TRUE(a.gravado) << a.mensagens.join(u'|').toStdString();
            EXPECT_EQ(a.mensagens.value(a.mensagens.size() - 1), QStringLiteral("Processamento Concluído!"));
            EXPECT_TRUE(a.bytes.startsWith(QByteArray("|0000|") + perfil.Codigo.toLatin1() + "|0|0101" +
                                           QByteArray::number(m.ano) + "|3101" + QByteArray::number(m.ano) + "|"));
            for (const QString& reg : m.registrosCD)
                EXPECT_TRUE(efdteste::RegistrosDoArquivo(a.bytes).contains(reg)) << reg.toStdString();
            EXPECT_EQ(efdteste::ConfereContagens(a.bytes), QStringList());
            EXPECT_EQ(efdteste::ConfereLeiaute(a.bytes, *m.guia), QStringList());
            EXPECT_EQ(efdteste::ConfereReferencias(a.bytes, *m.guia), QStringList());
            for (const char* reg : {"0100", "0150", "0190", "0200", "0400"})
                EXPECT_TRUE(efdteste::RegistrosDoArquivo(a.bytes).contains(QString::fromLatin1(reg))) << reg;
            // Blocks E and H (the system values at the period's end), and 004's block G from the CIAP rows.
            QStringList blocos{QStringLiteral("E100"), QStringLiteral("E110"), QStringLiteral("E500"), QStringLiteral("E520"),
                               QStringLiteral("H005"), QStringLiteral("H010")};
            if (perfil.Codigo == QLatin1String("004"))
                blocos << QStringLiteral("G110") << QStringLiteral("G125") << QStringLiteral("0300") << QStringLiteral("0305");
            for (const QString& reg : blocos)
                EXPECT_TRUE(efdteste::RegistrosDoArquivo(a.bytes).contains(reg)) << reg.toStdString();
        }
        banco.Unbind();
    }
    PQfinish(c);
}

}  // namespace
