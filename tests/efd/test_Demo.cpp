// The demo database's January 2024 of the head office (company 1) and of two branches of other
// EFD profiles (2 and 5) exported through the engine into the build folder, for a person to look
// at: the whole-file checks pass over each, and each has lines of its kinds of document.
#include "EFDTeste.h"

#include "layouts/Leiaute018.h"

#include <QProcess>

namespace {

TEST(DemoEFD, January2024OfThreeCompaniesPassesTheChecks)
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
        const efdteste::TabelaLeiaute leiaute = efdteste::CarregaLeiaute316(QStringLiteral(EFD_DATA_DIR));
        // The head office (profile A: SAT coupons in C800), the Campinas branch (profile B: SAT
        // coupons summed per day in C860) and the north-east branch (fiscal printers in C400, an
        // interstate sale with the destination state's share in C101).
        const struct {
            int empresa;
            const char* arquivo;
            std::vector<const char*> registros;
        } casos[] = {
            // The head office with block H ticked as the window defaults it (base date at the period
            // end, items from stock at product cost, inactive items left out): its assets, their
            // movements and its inventory. Its month's assets were all bought before the demo's
            // first month, without documents: no G130, G140.
            {1, "efd-018-demo-2024-01.txt", {"0300", "0305", "0450", "0460", "0500", "0600", "C100", "C170", "C190", "C195",
                                             "C197", "C500", "C590", "C800", "C850", "G110", "G125", "H005", "H010"}},
            {2, "efd-018-demo-2024-01-empresa-2.txt", {"C100", "C860", "C890"}},
            {5, "efd-018-demo-2024-01-empresa-5.txt", {"C100", "C101", "C400", "C405", "C410", "C420", "C460", "C470", "C490"}},
        };
        for (const auto& caso : casos) {
            SCOPED_TRACE(caso.empresa);
            efd::Entradas e;
            e.Banco = &banco;
            e.CodigoEmpresa = caso.empresa;
            sql::Query q(banco);
            q.SetSQL(QStringLiteral("SELECT id_apuracao_icms, data_inicial, data_final FROM torva_fis.apuracao_icms\n"
                                    "WHERE codigo_empresa = %1 AND tipo = 'P' AND data_inicial = DATE '2024-01-01'")
                         .arg(caso.empresa));
            q.Open();
            ASSERT_FALSE(q.IsEmpty());
            e.IdApuracao = q.Fields(0).AsInteger();
            e.DataInicial = q.Fields(1).AsDate();
            e.DataFinal = q.Fields(2).AsDate();
            q.Close();
            e.CaminhoArquivo = QStringLiteral(EFD_BUILD_DIR "/") + QLatin1String(caso.arquivo);
            e.GeraBlocoH = caso.empresa == 1;
            e.DataBase = e.DataFinal;
            InteracaoRegistrada i;
            const efd::Resultado r = efd::Executa(efd::PerfilEFD018(), e, i);
            EXPECT_TRUE(r.ArquivoGravado);
            // The demo leaves a few rate-differential inputs without an adjustment code: the run
            // offers the inconsistency report before it ends.
            if (caso.empresa == 1)
                EXPECT_EQ(i.mensagens, (QStringList{efd::kPerguntaInconsistencias, QStringLiteral("Processamento Concluído!")}));
            else
                EXPECT_EQ(i.mensagens.value(i.mensagens.size() - 1), QStringLiteral("Processamento Concluído!"));
            QFile f(e.CaminhoArquivo);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray arquivo = f.readAll();
            EXPECT_TRUE(arquivo.startsWith("|0000|018|0|01012024|31012024|"));
            EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
            EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, leiaute), QStringList());
            EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute), QStringList());
            // The registers of block 0 that name what the file talks about have lines, and so
            // have the company's document registers.
            for (const char* r : {"0150", "0190", "0200", "0400"})
                EXPECT_TRUE(arquivo.contains(QByteArray("\n|") + r + "|")) << r;
            for (const char* r : caso.registros)
                EXPECT_TRUE(arquivo.contains(QByteArray("\n|") + r + "|")) << r;
        }
        banco.Unbind();
    }
    PQfinish(c);
}

}  // namespace
