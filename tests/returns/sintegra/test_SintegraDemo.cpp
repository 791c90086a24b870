// The demo database's January 2024 of the São Paulo head office (company 1) exported with "Ambos",
// "Tipo 54, 75" and "Tipo 74" at 31/01/2024 into the build folder, for a person to look at: the
// width and the counts checks pass over it.
#include "ConfereSintegra.h"
#include "TestDatabase.h"
#include "U_ExportacaoSintegra.h"

#include "sql/Database.h"
#include "ui/Handler.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QStringList& s, std::ostream* os) { *os << '[' << s.join(QStringLiteral(" | ")).toStdString() << ']'; }

TEST(DemoSintegra, January2024OfTheHeadOfficePassesBothChecks)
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
        TOpcoesSintegra o;
        o.v_empresa = 1;
        o.v_data_inicial = QDate(2024, 1, 1);
        o.v_data_final = QDate(2024, 1, 31);
        o.v_arquivo = QStringLiteral(SINTEGRA_BUILD_DIR "/sintegra-demo-2024-01.txt");
        o.v_uf_empresa = QStringLiteral("SP");
        o.Tipo54_75 = true;
        o.Tipo74 = true;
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
        for (const char* tipo : {"50", "51", "53", "54"})
            EXPECT_GT(e.Contagem(QString::fromLatin1(tipo)), 0) << tipo;
        banco.Unbind();
    }
    PQfinish(c);
}
