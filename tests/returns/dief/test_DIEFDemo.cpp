// The demo database's January 2024 of the PA company (January 2023 generated before it, for the
// previous-year lines), generated as "&Apurar" leaves it and written into the build folder for a
// person to look at: the layout's widths hold, the month carries every part of the declaration
// (annex III, the previous year's balances, annex II with its unidentified consumers). The
// header's frozen totals (88-18 to 88-20) are written by the record window's closing, which this
// test does not drive: their totals check is left out here.
#include "ConfereDIEF.h"
#include "TestDatabase.h"
#include "U_ExportacaoDIEF.h"

#include "sql/Database.h"
#include "sql/Query.h"
#include "ui/Handler.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <ostream>

inline void PrintTo(const QStringList& s, std::ostream* os) { *os << '[' << s.join(QStringLiteral(" | ")).toStdString() << ']'; }

TEST(DemoDIEF, January2024OfThePaCompany)
{
    testsupport::TestDatabase demo;
    for (const char* mes : {"2023-01", "2024-01"}) {
        const int rc = QProcess::execute(QStringLiteral(APURACAO_SOURCE_DIR "/db/demo/generate"),
                                         {QString::fromStdString(demo.conninfo()), QStringLiteral("--seed"), QStringLiteral("1"),
                                          QStringLiteral("--from"), QString::fromLatin1(mes), QStringLiteral("--to"),
                                          QString::fromLatin1(mes)});
        ASSERT_EQ(rc, 0) << mes;
    }
    PGconn* c = demo.connect();
    {
        sql::Database banco(QStringLiteral("Data_Base"));
        banco.Bind(c);
        sql::Query q(banco);
        q.SetSQL(QStringLiteral("SELECT a.id_apuracao_icms, a.codigo_empresa FROM torva_fis.apuracao_icms a\n"
                                "JOIN torva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa AND e.uf = 'PA'\n"
                                "WHERE a.tipo = 'P' AND a.data_inicial = DATE '2024-01-01'\n"
                                "ORDER BY a.codigo_empresa LIMIT 1"));
        q.Open();
        ASSERT_FALSE(q.IsEmpty());
        TOpcoesDIEF o;
        o.IdApuracao = q.Fields(0).AsInteger();
        o.CodigoEmpresa = int(q.Fields(1).AsInteger());
        o.DataInicial = QDate(2024, 1, 1);
        o.DataFinal = QDate(2024, 1, 31);
        o.Caminho = QStringLiteral(DIEF_BUILD_DIR "/dief-demo-2024-01.txt");
        q.Close();
        q.SetSQL(QStringLiteral("SELECT gera_dados_ano_anterior FROM torva_fis.apuracao_icms WHERE id_apuracao_icms = %1")
                     .arg(o.IdApuracao));
        q.Open();
        o.GeraDadosAnoAnterior = q.Fields(0).AsInteger() == 1;
        q.Close();
        EXPECT_TRUE(o.GeraDadosAnoAnterior) << "the assessment asks for the previous year, which is there";
        // The month generated in the record window's order.
        banco.ExecSQL(QStringLiteral(
            "CALL pkg_apuracao_icms.apurar_feef(%1, DATE '2024-01-01', DATE '2024-01-31', %2, 0, 1);"
            "CALL pkg_apuracao_icms.apurar_fundersul(%1, DATE '2024-01-01', DATE '2024-01-31', %2, 0, 1);"
            "CALL pkg_apuracao_icms.apurar_fundeinfra(%1, DATE '2024-01-01', DATE '2024-01-31', %2, 0, NULL);"
            "CALL pkg_apuracao_icms_st.apurar_icms_st(%2);"
            "CALL pkg_apuracao_difal.apurar_difal(%2);"
            "CALL pkg_apuracao_icms.gerar_apuracao_icms(%1, DATE '2024-01-01', DATE '2024-01-31', %2, 0, 1)")
                          .arg(o.CodigoEmpresa)
                          .arg(o.IdApuracao));
        QString erro;
        try {
            TExecucaoDIEF(banco, o).Executa();
        } catch (const std::exception& e) {
            erro = ui::ExceptionText(e);
        }
        ASSERT_EQ(erro.toStdString(), "");
        QFile f(o.Caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_EQ(diefteste::ConfereLarguras(bytes), QStringList());
        QByteArray semTotaisFechados;
        QMap<QByteArray, QByteArray> primeira;
        for (const QByteArray& l : diefteste::Linhas(bytes)) {
            if (!primeira.contains(l.left(4)))
                primeira.insert(l.left(4), l);
            if (!l.startsWith("8818") && !l.startsWith("8819"))
                semTotaisFechados += l + "\r\n";
        }
        EXPECT_EQ(diefteste::ConfereTotais(semTotaisFechados), QStringList());
        for (const char* tipo : {"8810", "8811", "8813", "8814", "8815", "8818", "8819", "8820", "8821", "8823"})
            EXPECT_TRUE(primeira.contains(tipo)) << tipo << " line expected";
        // The previous year's expenses and closing stock: not zeros (its opening stock is, as the
        // demo begins in that year).
        for (const char* tipo : {"8813", "8815"})
            EXPECT_NE(primeira.value(tipo).mid(4).count('0'), primeira.value(tipo).size() - 4) << tipo;
        bool consumidor = false;
        for (const QByteArray& l : diefteste::Linhas(bytes))
            consumidor = consumidor || (l.startsWith("88232") && l.mid(7, 16) == "00000000000000PA");
        EXPECT_TRUE(consumidor) << "the month's sales to unidentified consumers";
    }
    PQfinish(c);
}
