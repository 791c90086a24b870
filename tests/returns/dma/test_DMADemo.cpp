// The demo database's January 2024 of the Bahia company (company 5), generated as the README's
// sequence does it, exported into the build folder for a person to look at: the checks pass over
// it and records 14 and 15 carry the assessment's figures.
#include "ConfereDMA.h"
#include "TestDatabase.h"
#include "U_ExportacaoDMA.h"

#include "sql/Database.h"
#include "sql/Query.h"
#include "ui/Handler.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <ostream>

// Lets gtest print a list of faults as readable text. It is found through the argument's type, so
// it stays in the global namespace, ahead of the comparisons that use it.
inline void PrintTo(const QStringList& s, std::ostream* os) { *os << '[' << s.join(QStringLiteral(" | ")).toStdString() << ']'; }

TEST(DemoDMA, January2024OfTheBahiaCompanyPassesTheChecks)
{
    testsupport::TestDatabase demo;
    // Blocks until the generator ends. One that cannot start or crashes gives a negative code, so
    // the check for 0 covers that too.
    const int rc = QProcess::execute(QStringLiteral(APURACAO_SOURCE_DIR "/db/demo/generate"),
                                     {QString::fromStdString(demo.conninfo()), QStringLiteral("--seed"), QStringLiteral("1"),
                                      QStringLiteral("--from"), QStringLiteral("2024-01"), QStringLiteral("--to"),
                                      QStringLiteral("2024-01")});
    ASSERT_EQ(rc, 0);
    PGconn* c = demo.connect();
    {
        // The inner block destroys the query and the link before PQfinish closes the connection
        // they run on.
        sql::Database banco(QStringLiteral("Data_Base_Demo"));
        banco.Bind(c);
        sql::Query q(banco);
        q.SetSQL(QStringLiteral("SELECT id_apuracao_icms FROM torva_fis.apuracao_icms "
                                "WHERE codigo_empresa = 5 AND tipo = 'P' AND data_inicial = DATE '2024-01-01'"));
        q.Open();
        ASSERT_FALSE(q.IsEmpty());
        const QString id = q.Fields(0).AsString();
        q.Close();
        // Company, first and last day, assessment id and a closing 0: the arguments shared by four
        // of the calls below, while the other two take the id alone.
        const QString a = QStringLiteral("5, DATE '2024-01-01', DATE '2024-01-31', %1, 0").arg(id);
        // gerar_apuracao_icms comes last, after the calls for the funds, ST and DIFAL. BEGIN and
        // COMMIT make the six calls one transaction, so a failing call leaves none of them in
        // force. The two-argument arg fills all the markers in one pass.
        banco.ExecSQL(QStringLiteral("BEGIN;"
                                     "CALL pkg_apuracao_icms.apurar_feef(%1, 1);"
                                     "CALL pkg_apuracao_icms.apurar_fundersul(%1, 1);"
                                     "CALL pkg_apuracao_icms.apurar_fundeinfra(%1, NULL);"
                                     "CALL pkg_apuracao_icms_st.apurar_icms_st(%2);"
                                     "CALL pkg_apuracao_difal.apurar_difal(%2);"
                                     "CALL pkg_apuracao_icms.gerar_apuracao_icms(%1, 1);"
                                     "COMMIT;")
                          .arg(a, id));
        // Read again after the calls, because the figures compared below are those the assessment
        // holds once it has been generated.
        q.SetSQL(QStringLiteral("SELECT a.id_apuracao_icms, e.uf, "
                                "torva.so_numero(e.inscricao_estadual) AS inscricao, "
                                "a.valor_saida, a.estorno_credito, a.valor_entrada, a.estorno_debito, "
                                "a.saldo_credor_periodo_anterior, a.deducao, a.imposto_recolher, "
                                "a.total_debito, a.total_credito, a.saldo_devedor, a.saldo_credor_transportar "
                                "FROM torva_fis.apuracao_icms a JOIN torva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa "
                                "WHERE a.codigo_empresa = 5 AND a.tipo = 'P' AND a.data_inicial = DATE '2024-01-01'"));
        q.Open();
        ASSERT_FALSE(q.IsEmpty());
        EXPECT_EQ(q.FieldByName(QStringLiteral("UF")).AsString(), u"BA");
        const QString inscricao = q.FieldByName(QStringLiteral("INSCRICAO")).AsString();
        EXPECT_EQ(inscricao.size(), 8) << inscricao.toStdString();
        // Turns a column of the current row into a 12-digit field: 1234.56 becomes 123456 and then
        // 000000123456. Rounding matters, as 1.15 times 100 falls just under 115 in binary
        // floating point. The lambda holds q by reference, so the query stays open on its row
        // until the last comparison.
        auto centavos = [&q](const char* campo) {
            return QByteArray::number(qRound64(q.FieldByName(QString::fromLatin1(campo)).AsFloat() * 100)).rightJustified(12, '0');
        };
        TOpcoesDMA o;
        o.v_CodigoEmpresa = 5;
        o.v_idApuracaoIcms = q.FieldByName(QStringLiteral("ID_APURACAO_ICMS")).AsInteger();
        o.v_Ano = 2024;
        o.v_Mes = 1;
        o.v_caminhoArquivo = QStringLiteral(DMA_BUILD_DIR "/dma-demo-2024-01.txt");
        TExecucaoDMA e(banco, o);
        QString erro;
        // A refusal is turned into text, so the comparison below prints its wording instead of
        // ending the test with a bare exception.
        try {
            e.Executa();
        } catch (const std::exception& x) {
            erro = ui::ExceptionText(x);
        }
        EXPECT_EQ(erro, QString());
        QFile f(o.v_caminhoArquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray arquivo = f.readAll();
        EXPECT_EQ(dmateste::Confere(arquivo), QStringList());
        // The month has documents: every record type of the month is there.
        QMap<QByteArray, int> tipos;
        for (const QByteArray& l : dmateste::Linhas(arquivo))
            ++tipos[l.left(2)];
        // Types 08, 09 and 16 are not demanded. value() gives 0 for a type that was not counted,
        // without adding it.
        for (const char* t : {"00", "01", "10", "11", "13", "14", "15", "17", "21", "22", "99"})
            EXPECT_GT(tipos.value(t), 0) << t;
        // Records 14 and 15 are the closed header's figures.
        for (const QByteArray& l : dmateste::Linhas(arquivo)) {
            // Field 3 is the registration and the amounts start at 4. Fields 5 and 8 are not
            // compared, as no header column is selected for them.
            if (l.startsWith("14")) {
                EXPECT_EQ(dmateste::CampoDe(l, 3), inscricao.toLatin1());
                EXPECT_EQ(dmateste::CampoDe(l, 4), centavos("VALOR_SAIDA"));
                EXPECT_EQ(dmateste::CampoDe(l, 6), centavos("ESTORNO_CREDITO"));
                EXPECT_EQ(dmateste::CampoDe(l, 7), centavos("VALOR_ENTRADA"));
                EXPECT_EQ(dmateste::CampoDe(l, 9), centavos("ESTORNO_DEBITO"));
                EXPECT_EQ(dmateste::CampoDe(l, 10), centavos("SALDO_CREDOR_PERIODO_ANTERIOR"));
            }
            if (l.startsWith("15")) {
                EXPECT_EQ(dmateste::CampoDe(l, 4), centavos("DEDUCAO"));
                EXPECT_EQ(dmateste::CampoDe(l, 5), centavos("IMPOSTO_RECOLHER"));
                EXPECT_EQ(dmateste::CampoDe(l, 6), centavos("TOTAL_DEBITO"));
                EXPECT_EQ(dmateste::CampoDe(l, 7), centavos("TOTAL_CREDITO"));
                EXPECT_EQ(dmateste::CampoDe(l, 8), centavos("SALDO_DEVEDOR"));
                EXPECT_EQ(dmateste::CampoDe(l, 9), centavos("SALDO_CREDOR_TRANSPORTAR"));
            }
        }
        q.Close();
        banco.Unbind();
    }
    PQfinish(c);
}
