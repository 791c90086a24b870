// The demo database's Januaries of 2009, 2010 and 2011 of the head office (company 1) exported
// as layouts 002, 003 and 004 into the build folder, for a person to look at: the whole-file
// checks pass against each layout's guide, no category of the demo puts a document in two
// register families, and the retail company issues consumer invoices of model 02 until 2010.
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
        const efdteste::TabelaLeiaute g203 = efdteste::CarregaLeiaute203(QStringLiteral(EFD_DATA_DIR));
        const efdteste::TabelaLeiaute g200 = efdteste::CarregaLeiaute200(QStringLiteral(EFD_DATA_DIR));
        const struct {
            efd::Perfil (*perfil)();
            int ano;
            const char* arquivo;
            const efdteste::TabelaLeiaute* guia;
        } meses[] = {
            {&efd::PerfilEFD004, 2011, "efd-004-demo-2011-01.txt", &g203},
            {&efd::PerfilEFD003, 2010, "efd-003-demo-2010-01.txt", &g200},
            {&efd::PerfilEFD002, 2009, "efd-002-demo-2009-01.txt", &g200},
        };
        for (const auto& m : meses) {
            SCOPED_TRACE(m.arquivo);
            const efd::Perfil perfil = m.perfil();
            const efdteste::ArquivoDemo a =
                efdteste::ExportaDemo(banco, perfil, 1, QDate(m.ano, 1, 1), QString::fromLatin1(m.arquivo));
            EXPECT_TRUE(a.gravado) << a.mensagens.join(u'|').toStdString();
            EXPECT_EQ(a.mensagens.value(a.mensagens.size() - 1), QStringLiteral("Processamento Concluído!"));
            EXPECT_TRUE(a.bytes.startsWith(QByteArray("|0000|") + perfil.Codigo.toLatin1() + "|0|0101" +
                                           QByteArray::number(m.ano) + "|3101" + QByteArray::number(m.ano) + "|"));
            EXPECT_EQ(efdteste::ConfereContagens(a.bytes), QStringList());
            EXPECT_EQ(efdteste::ConfereLeiaute(a.bytes, *m.guia), QStringList());
            EXPECT_EQ(efdteste::ConfereReferencias(a.bytes, *m.guia), QStringList());
            for (const char* reg : {"0100", "0150", "0190", "0200", "0400"})
                EXPECT_TRUE(efdteste::RegistrosDoArquivo(a.bytes).contains(QString::fromLatin1(reg))) << reg;
        }
        banco.Unbind();
    }
    PQfinish(c);
}

}  // namespace
