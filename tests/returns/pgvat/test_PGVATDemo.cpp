// The demo database's January 2024 of the PA company, written into the build folder for a person
// to look at; the counts check passes over it.
#include "ConferePGVAT.h"
#include "TestDatabase.h"
#include "U_ExportacaoPGVAT.h"

#include "sql/Database.h"
#include "sql/Query.h"
#include "ui/Handler.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <libpq-fe.h>

// Generates a database, takes one assessment period from it, runs the export over the same
// connection and reads the file back from disk. The checks look at form and presence only, with no
// golden file to compare.
TEST(DemoPGVAT, January2024OfThePaCompany)
{
    testsupport::TestDatabase demo;
    // QProcess::execute gives a negative code when the program cannot start or crashes, so the
    // test for 0 below covers those cases as well as the generator's own failure.
    const int rc = QProcess::execute(QStringLiteral(APURACAO_SOURCE_DIR "/db/demo/generate"),
                                     {QString::fromStdString(demo.conninfo()), QStringLiteral("--seed"), QStringLiteral("1"),
                                      QStringLiteral("--from"), QStringLiteral("2024-01"), QStringLiteral("--to"),
                                      QStringLiteral("2024-01")});
    ASSERT_EQ(rc, 0);
    PGconn* c = demo.connect();
    {
        // The inner block destroys the query and the link before PQfinish closes the connection
        // they use.
        sql::Database banco(QStringLiteral("Data_Base"));
        banco.Bind(c);
        sql::Query q(banco);
        // The start date must agree with v_DataInicial below; the lowest company code wins when
        // several match.
        q.SetSQL(QStringLiteral("SELECT a.id_apuracao_icms, a.codigo_empresa FROM torva_fis.apuracao_icms a\n"
                                "JOIN torva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa AND e.uf = 'PA'\n"
                                "WHERE a.tipo = 'P' AND a.data_inicial = DATE '2024-01-01'\n"
                                "ORDER BY a.codigo_empresa LIMIT 1"));
        q.Open();
        ASSERT_FALSE(q.IsEmpty());
        TOpcoesPGVAT o;
        o.v_idApuracaoIcms = q.Fields(0).AsInteger();
        o.v_CodigoEmpresa = int(q.Fields(1).AsInteger());
        o.v_DataInicial = QDate(2024, 1, 1);
        o.v_DataFinal = QDate(2024, 1, 31);
        o.v_caminhoArquivo = QStringLiteral(PGVAT_BUILD_DIR "/pgvat-demo-2024-01.txt");
        q.Close();
        // The exception becomes text so that a failed run shows its message in the assertion.
        QString erro;
        try {
            TExecucaoPGVAT(banco, o).Executa();
        } catch (const std::exception& e) {
            erro = ui::ExceptionText(e);
        }
        ASSERT_EQ(erro.toStdString(), "");
        QFile f(o.v_caminhoArquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_EQ(pgvatteste::Confere(bytes), QStringList());
        // The leading line break ties the match to the start of a line, so 5200 inside a field
        // does not count.
        EXPECT_TRUE(bytes.contains("\r\n5200|")) << "the demo month has input documents";
        EXPECT_TRUE(bytes.contains("\r\n5400|")) << "the demo month has output documents";
        // Every document of the demo carries its type: TIP_DOC is never empty.
        for (const QByteArray& l : pgvatteste::Linhas(bytes)) {
            const QList<QByteArray> campos = l.split('|');
            if (campos[0] == "5200" || campos[0] == "5400") {
                // 5200 has one more field before the type: "5200|0|02012024|01|" has it at index
                // 3, "5400|18032012|31|" at 2. On a line cut short value() gives an empty array,
                // which fails the size check.
                const QByteArray tipo = campos.value(campos[0] == "5200" ? 3 : 2);
                EXPECT_TRUE(tipo.size() == 2 && tipo != "  ") << l.toStdString();
            }
        }
    }
    PQfinish(c);
}
