// The demo database's January 2024 of the Santa Catarina company (6), generated, with one line typed
// in quadros 12, 46 and 47, written into the build folder for a person to look at: the width and
// the totals checks pass over it. The header's frozen totals (quadros 04, 05 and 09) are written by
// the record window's closing from its summary, which this test does not drive: the checks that
// compare quadros 04 and 05 with their items and with quadro 03 are left out here.
#include "ConfereDIME.h"
#include "TestDatabase.h"
#include "U_ExportacaoDIME.h"

#include "sql/Database.h"
#include "sql/Query.h"
#include "ui/Handler.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QStringList& s, std::ostream* os) { *os << '[' << s.join(QStringLiteral(" | ")).toStdString() << ']'; }

TEST(DemoDIME, January2024OfTheSantaCatarinaCompanyPassesBothChecks)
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
        sql::Query q(banco);
        q.SetSQL(QStringLiteral("SELECT id_apuracao_icms FROM torva_fis.apuracao_icms\n"
                                " WHERE codigo_empresa = 6 AND tipo = 'P' AND data_inicial = DATE '2024-01-01'"));
        q.Open();
        ASSERT_FALSE(q.IsEmpty());
        const qint64 id = q.Fields(0).AsInteger();
        q.Close();
        // Generated as "&Apurar" leaves it: the state rows of quadro 11, the adjustment items of
        // quadros 04 and 05.
        banco.ExecSQL(QStringLiteral(
                          "CALL pkg_apuracao_icms.apurar_feef(6, DATE '2024-01-01', DATE '2024-01-31', %1, 0, 1);\n"
                          "CALL pkg_apuracao_icms.apurar_fundersul(6, DATE '2024-01-01', DATE '2024-01-31', %1, 0, 1);\n"
                          "CALL pkg_apuracao_icms.apurar_fundeinfra(6, DATE '2024-01-01', DATE '2024-01-31', %1, 0, NULL);\n"
                          "CALL pkg_apuracao_icms_st.apurar_icms_st(%1);\n"
                          "CALL pkg_apuracao_difal.apurar_difal(%1);\n"
                          "CALL pkg_apuracao_icms.gerar_apuracao_icms(6, DATE '2024-01-01', DATE '2024-01-31', %1, 0, 1)")
                          .arg(id));

        TOpcoesDIME o;
        o.v_CodigoEmpresa = 6;
        o.v_idApuracaoIcms = id;
        o.v_Mes = 1;
        o.v_Ano = 2024;
        o.v_caminhoArquivo = QStringLiteral(DIME_BUILD_DIR "/dime-demo-2024-01.txt");
        o.Quadro12.push_back({0, 1473, QStringLiteral("10/02/2024"), QStringLiteral("125.40"), 1, 0});
        o.Quadro46.push_back({123456, QStringLiteral("10.00"), 1});
        o.Quadro47.push_back({8105, QStringLiteral("1500.00")});
        QString erro;
        try {
            TExecucaoDIME(banco, o).Executa();
        } catch (const std::exception& x) {
            erro = ui::ExceptionText(x);
        }
        EXPECT_EQ(erro.toStdString(), "");
        QFile f(o.v_caminhoArquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray arquivo = f.readAll();
        EXPECT_EQ(dimeteste::ConfereLarguras(arquivo), QStringList());
        QStringList totais;
        for (const QString& e : dimeteste::ConfereTotais(arquivo))
            if (!e.startsWith(u"25 ") && !e.startsWith(u"26 ") && !e.startsWith(u"24 080 = 25") && !e.startsWith(u"24 030 = 26"))
                totais << e;
        EXPECT_EQ(totais, QStringList());
        // The month's documents reach the per-CFOP and per-state quadros.
        for (const char* tipo : {"\r\n22", "\r\n23", "\r\n24", "\r\n49", "\r\n50", "\r\n33", "\r\n46", "\r\n47"})
            EXPECT_TRUE(arquivo.contains(tipo)) << tipo + 2;
        banco.Unbind();
    }
    PQfinish(c);
}
