// The demo database's January 2024 exported into the build folder, for a person to look at: the
// São Paulo head office (company 1) with "Ambos", "Tipo 54, 75" and "Tipo 74" at 31/01/2024, the
// Mato Grosso do Sul company (3) with "Ambos" and "Tipo 54, 75", and the head office in GRF mode.
// The width and the counts checks pass over the three.
#include "ConfereSintegra.h"
#include "TestDatabase.h"
#include "U_ExportacaoSintegra.h"

#include "sql/Database.h"
#include "ui/Handler.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

inline void PrintTo(const QStringList& s, std::ostream* os) { *os << '[' << s.join(QStringLiteral(" | ")).toStdString() << ']'; }

TEST(DemoSintegra, January2024FilesPassBothChecks)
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
        struct Caso {
            const char* arquivo;
            int empresa;
            const char* uf;
            bool tipo74;
            bool grf;
            std::vector<const char*> tipos;
        } casos[] = {
            {"sintegra-demo-2024-01.txt", 1, "SP", true, false, {"50", "51", "53", "54", "70", "74", "75", "76", "77"}},
            // The meat plant of Mato Grosso do Sul ends with its type-88 block.
            {"sintegra-ms-demo-2024-01.txt", 3, "MS", false, false, {"50", "54", "75", "88"}},
            // The head office's resale purchases in GRF mode ("Entrada", as the window forces it).
            {"sintegra-grf-demo-2024-01.txt", 1, "SP", false, true, {"50", "54", "75", "88"}},
        };
        for (const Caso& caso : casos) {
            SCOPED_TRACE(caso.arquivo);
            TOpcoesSintegra o;
            o.v_empresa = caso.empresa;
            o.v_data_inicial = QDate(2024, 1, 1);
            o.v_data_final = QDate(2024, 1, 31);
            o.v_arquivo = QStringLiteral(SINTEGRA_BUILD_DIR "/") + QString::fromLatin1(caso.arquivo);
            o.v_uf_empresa = QString::fromLatin1(caso.uf);
            o.Tipo54_75 = true;
            o.Tipo74 = caso.tipo74;
            o.Tipo88GRF = caso.grf;
            if (caso.grf)
                o.TipoArquivo = 0;
            o.data_base = QDate(2024, 1, 31);
            TExecucaoSintegra e(banco, o);
            QString erro;
            try {
                e.Executa();
            } catch (const std::exception& x) {
                erro = ui::ExceptionText(x);
            }
            EXPECT_EQ(erro.toStdString(), "");
            QFile f(o.v_arquivo);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray arquivo = f.readAll();
            EXPECT_TRUE(arquivo.startsWith("10"));
            EXPECT_EQ(sintegrateste::ConfereLarguras(arquivo), QStringList());
            EXPECT_EQ(sintegrateste::ConfereContagens(arquivo), QStringList());
            // The month's documents reach the body records.
            for (const char* tipo : caso.tipos)
                EXPECT_GT(e.Contagem(QString::fromLatin1(tipo)), 0) << tipo;
        }
        banco.Unbind();
    }
    PQfinish(c);
}
