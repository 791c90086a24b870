// The demo database's January 2023 of the head office (company 1) exported as layout 017 into
// the build folder, for a person to look at: the whole-file checks pass against guide 3.1.2.
#include "EFDTeste.h"

#include "layouts/Leiaute017.h"
#include "layouts/Leiaute018.h"

#include <QProcess>

namespace {

// The test builds a demo database for January 2023 alone, looks up its assessment of type 'P',
// runs the engine on it directly without a window, and then reads the written file back for the
// checks.
TEST(DemoEFD017, January2023OfTheHeadOfficePassesTheChecks)
{
    testsupport::TestDatabase demo;
    // execute() waits for the generator and returns its exit code, or a negative number if it
    // cannot start or crashes, so the check for 0 covers those failures too. The seed is fixed at
    // 1, so the choice of data does not change from run to run.
    const int rc = QProcess::execute(QStringLiteral(APURACAO_SOURCE_DIR "/db/demo/generate"),
                                     {QString::fromStdString(demo.conninfo()), QStringLiteral("--seed"), QStringLiteral("1"),
                                      QStringLiteral("--from"), QStringLiteral("2023-01"), QStringLiteral("--to"),
                                      QStringLiteral("2023-01")});
    ASSERT_EQ(rc, 0);
    PGconn* c = demo.connect();
    {
        sql::Database banco(QStringLiteral("Data_Base_Demo017"));
        banco.Bind(c);
        banco.ExecSQL(QStringLiteral("CALL torva.set_nls_parameters()"));
        const efdteste::TabelaLeiaute leiaute = efdteste::CarregaLeiaute312(QStringLiteral(EFD_DATA_DIR));
        efd::Entradas e;
        e.Banco = &banco;
        e.CodigoEmpresa = 1;
        sql::Query q(banco);
        q.SetSQL(QStringLiteral("SELECT id_apuracao_icms, data_inicial, data_final FROM torva_fis.apuracao_icms\n"
                                "WHERE codigo_empresa = 1 AND tipo = 'P' AND data_inicial = DATE '2023-01-01'"));
        q.Open();
        // The three fields read below need a row, so the test stops here if the generator left no
        // assessment for the month.
        ASSERT_FALSE(q.IsEmpty());
        e.IdApuracao = q.Fields(0).AsInteger();
        e.DataInicial = q.Fields(1).AsDate();
        e.DataFinal = q.Fields(2).AsDate();
        q.Close();
        e.CaminhoArquivo = QStringLiteral(EFD_BUILD_DIR "/efd-017-demo-2023-01.txt");
        e.GeraBlocoH = true;
        // The inventory of block H is taken at the period's end. H005 and H010, expected further
        // down, depend on block H being switched on here.
        e.DataBase = e.DataFinal;
        InteracaoRegistrada i;
        const efd::Resultado r = efd::Executa(efd::PerfilEFD017(), e, i);
        EXPECT_TRUE(r.ArquivoGravado);
        // value() gives an empty string for an index outside the list, so a run that showed no
        // message fails the comparison instead of reading out of bounds.
        EXPECT_EQ(i.mensagens.value(i.mensagens.size() - 1), QStringLiteral("Processamento Concluído!"));
        QFile f(e.CaminhoArquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray arquivo = f.readAll();
        EXPECT_TRUE(arquivo.startsWith("|0000|017|0|01012023|31012023|"));
        EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
        EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, leiaute), QStringList());
        EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute), QStringList());
        // The search includes the line break before the register code, so the same text inside a
        // field of another line does not count as the register.
        for (const char* reg : {"0150", "0190", "0200", "0400", "C100", "C170", "C190", "H005", "H010"})
            EXPECT_TRUE(arquivo.contains(QByteArray("\n|") + reg + "|")) << reg;
        // No denied or voided document.
        for (const QStringList& l : efdteste::LinhasEFD(arquivo))
            if (l.value(0) == QStringLiteral("C100") || l.value(0) == QStringLiteral("D100"))
                EXPECT_FALSE(l.value(5) == QStringLiteral("04") || l.value(5) == QStringLiteral("05")) << l.join(u'|').toStdString();
        // The wrapper lets go of the connection before PQfinish closes it, and the inner block
        // ends first so that the query and the database object are gone by then.
        banco.Unbind();
    }
    PQfinish(c);
}

}  // namespace
