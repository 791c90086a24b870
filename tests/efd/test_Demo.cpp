// The demo database's January 2024 of the head office (company 1), of two branches of other
// EFD profiles (2 and 5) and of the meat plant (3) exported through the engine into the build
// folder, for a person to look at: the whole-file checks pass over each, each has lines of its
// kinds of document, and the demo generated again with the same seed gives the same file.
#include "EFDTeste.h"

#include "layouts/Leiaute018.h"

#include <QProcess>

namespace {

// A demo database of January 2024 generated with seed 1.
int geraDemo(testsupport::TestDatabase& demo)
{
    return QProcess::execute(QStringLiteral(APURACAO_SOURCE_DIR "/db/demo/generate"),
                             {QString::fromStdString(demo.conninfo()), QStringLiteral("--seed"), QStringLiteral("1"),
                              QStringLiteral("--from"), QStringLiteral("2024-01"), QStringLiteral("--to"), QStringLiteral("2024-01")});
}

// The company's January 2024 exported into the file (block H ticked for company 1 as the window
// defaults it: base date at the period end, items from stock at product cost), what the run
// said, the file's bytes.
QByteArray exporta(sql::Database& banco, int empresa, const QString& caminho, InteracaoRegistrada& i)
{
    efd::Entradas e;
    e.Banco = &banco;
    e.CodigoEmpresa = empresa;
    sql::Query q(banco);
    q.SetSQL(QStringLiteral("SELECT id_apuracao_icms, data_inicial, data_final FROM torva_fis.apuracao_icms\n"
                            "WHERE codigo_empresa = %1 AND tipo = 'P' AND data_inicial = DATE '2024-01-01'")
                 .arg(empresa));
    q.Open();
    if (q.IsEmpty())
        return {};
    e.IdApuracao = q.Fields(0).AsInteger();
    e.DataInicial = q.Fields(1).AsDate();
    e.DataFinal = q.Fields(2).AsDate();
    q.Close();
    e.CaminhoArquivo = caminho;
    e.GeraBlocoH = empresa == 1;
    e.DataBase = e.DataFinal;
    const efd::Resultado r = efd::Executa(efd::PerfilEFD018(), e, i);
    EXPECT_TRUE(r.ArquivoGravado);
    QFile f(e.CaminhoArquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(DemoEFD, January2024OfFourCompaniesPassesTheChecks)
{
    testsupport::TestDatabase demo;
    ASSERT_EQ(geraDemo(demo), 0);
    PGconn* c = demo.connect();
    QByteArray matriz;
    {
        sql::Database banco(QStringLiteral("Data_Base_Demo"));
        banco.Bind(c);
        banco.ExecSQL(QStringLiteral("CALL torva.set_nls_parameters()"));
        const efdteste::TabelaLeiaute leiaute = efdteste::CarregaLeiaute316(QStringLiteral(EFD_DATA_DIR));
        // The head office (profile A: SAT coupons in C800), the Campinas branch (profile B: SAT
        // coupons summed per day in C860), the north-east branch (fiscal printers in C400, an
        // interstate sale with the destination state's share in C101; profile B: no coupons of
        // the reductions in C460 and C470) and the meat plant (its joint production of meat,
        // offal and hides).
        const struct {
            int empresa;
            const char* arquivo;
            std::vector<const char*> registros;
        } casos[] = {
            // The head office's assets, their movements and its inventory; its month's assets were
            // all bought before the demo's first month, without documents: no G130, G140. Its
            // production with the materials the orders took, and the coffee roasted by a third
            // party with the materials that came back.
            {1, "efd-018-demo-2024-01.txt", {"0300", "0305", "0450", "0460", "0500", "0600", "C100", "C170", "C190", "C195",
                                             "C197", "C500", "C590", "C800", "C850", "G110", "G125", "H005", "H010", "K200",
                                             "K230", "K235", "K250", "K255"}},
            {2, "efd-018-demo-2024-01-empresa-2.txt", {"C100", "C860", "C890"}},
            {3, "efd-018-demo-2024-01-empresa-3.txt", {"C100", "K200", "K290", "K291", "K292"}},
            {5, "efd-018-demo-2024-01-empresa-5.txt", {"C100", "C101", "C400", "C405", "C410", "C420", "C490"}},
        };
        for (const auto& caso : casos) {
            SCOPED_TRACE(caso.empresa);
            InteracaoRegistrada i;
            const QByteArray arquivo = exporta(banco, caso.empresa, QStringLiteral(EFD_BUILD_DIR "/") + QLatin1String(caso.arquivo), i);
            // The demo leaves a few rate-differential inputs without an adjustment code: the run
            // offers the inconsistency report before it ends.
            if (caso.empresa == 1)
                EXPECT_EQ(i.mensagens, (QStringList{efd::kPerguntaInconsistencias, QStringLiteral("Processamento Concluído!")}));
            else
                EXPECT_EQ(i.mensagens.value(i.mensagens.size() - 1), QStringLiteral("Processamento Concluído!"));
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
            if (caso.empresa == 5)
                for (const char* r : {"C460", "C470"})
                    EXPECT_FALSE(arquivo.contains(QByteArray("\n|") + r + "|")) << r;
            if (caso.empresa == 1)
                matriz = arquivo;
        }
        banco.Unbind();
    }
    PQfinish(c);

    // A second generation with the same seed gives the head office the same file.
    testsupport::TestDatabase outra;
    ASSERT_EQ(geraDemo(outra), 0);
    PGconn* c2 = outra.connect();
    {
        sql::Database banco(QStringLiteral("Data_Base_Demo_2"));
        banco.Bind(c2);
        banco.ExecSQL(QStringLiteral("CALL torva.set_nls_parameters()"));
        InteracaoRegistrada i;
        EXPECT_EQ(exporta(banco, 1, QStringLiteral(EFD_BUILD_DIR "/efd-018-demo-2024-01-repetido.txt"), i), matriz);
        banco.Unbind();
    }
    PQfinish(c2);
}

}  // namespace
