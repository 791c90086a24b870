// The demo database's January 2024 of the head office (company 1) exported through the engine
// into the build folder, for a person to look at: both whole-file checks pass over it.
#include "EFDTeste.h"

#include "layouts/Leiaute018.h"

#include <QProcess>

namespace {

TEST(DemoEFD, January2024OfTheHeadOfficePassesBothChecks)
{
    testsupport::TestDatabase demo;
    const int rc = QProcess::execute(QStringLiteral(APURACAO_SOURCE_DIR "/db/demo/generate"),
                                     {QString::fromStdString(demo.conninfo()), QStringLiteral("--seed"), QStringLiteral("1"),
                                      QStringLiteral("--from"), QStringLiteral("2024-01"), QStringLiteral("--to"),
                                      QStringLiteral("2024-01")});
    ASSERT_EQ(rc, 0);
    PGconn* c = demo.connect();
    {
        sql::Database banco(QStringLiteral("Data_Base_Demo"));
        banco.Bind(c);
        banco.ExecSQL(QStringLiteral("CALL torva.set_nls_parameters()"));
        efd::Entradas e;
        e.Banco = &banco;
        e.CodigoEmpresa = 1;
        sql::Query q(banco);
        q.SetSQL(QStringLiteral("SELECT id_apuracao_icms, data_inicial, data_final FROM torva_fis.apuracao_icms\n"
                                "WHERE codigo_empresa = 1 AND tipo = 'P' AND data_inicial = DATE '2024-01-01'"));
        q.Open();
        ASSERT_FALSE(q.IsEmpty());
        e.IdApuracao = q.Fields(0).AsInteger();
        e.DataInicial = q.Fields(1).AsDate();
        e.DataFinal = q.Fields(2).AsDate();
        q.Close();
        e.CaminhoArquivo = QStringLiteral(EFD_BUILD_DIR "/efd-018-demo-2024-01.txt");
        InteracaoRegistrada i;
        const efd::Resultado r = efd::Executa(efd::PerfilEFD018(), e, i);
        EXPECT_TRUE(r.ArquivoGravado);
        // The demo leaves a few rate-differential inputs without an adjustment code: the run
        // offers the inconsistency report before it ends.
        EXPECT_EQ(i.mensagens, (QStringList{efd::kPerguntaInconsistencias, QStringLiteral("Processamento Concluído!")}));
        QFile f(e.CaminhoArquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray arquivo = f.readAll();
        EXPECT_TRUE(arquivo.startsWith("|0000|018|0|01012024|31012024|"));
        EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
        const efdteste::TabelaLeiaute leiaute = efdteste::CarregaLeiaute316(QStringLiteral(EFD_DATA_DIR));
        EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, leiaute), QStringList());
        EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute), QStringList());
        // The registers of block 0 that name what the file talks about have lines.
        for (const char* r : {"0150", "0190", "0200", "0400", "0450", "0460"})
            EXPECT_TRUE(arquivo.contains(QByteArray("\n|") + r + "|")) << r;
        banco.Unbind();
    }
    PQfinish(c);
}

}  // namespace
