// The demo database's January 2024 in every GIA form, written into the build folder for a
// person to look at: the head office's São Paulo file by both exporters, the MS company's lines
// and the MT company's XML; the checks pass over each.
#include "ConferenciaGIA.h"
#include "TestDatabase.h"

#include "U_ExportacaoNovaGIA.h"
#include "U_ExportacaoNovaGIA0210.h"

#include "sql/Database.h"
#include "sql/Query.h"
#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// Generates one month of demo data in a fresh database, exports it through both window classes and
// leaves the files in the build folder after checking them. The generator runs as a separate
// process; the test then binds its own connection to the sql layer, and a table of cases picks
// company, file name and exporter. The checks differ by company: record counts and widths for the
// São Paulo text, a repeated key for the MS lines, well-formed XML for MT. This helper gives empty
// bytes when a file cannot be opened, so a missing file shows up in those checks.
QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(DemoGIA, January2024InEveryForm)
{
    testsupport::TestDatabase demo;
    // Waits for the generator to end and gives its exit code, or a negative value if it could not
    // start or crashed, so the check for 0 covers all of these. The seed is fixed to keep the data
    // repeatable.
    const int rc = QProcess::execute(QStringLiteral(APURACAO_SOURCE_DIR "/db/demo/generate"),
                                     {QString::fromStdString(demo.conninfo()), QStringLiteral("--seed"), QStringLiteral("1"),
                                      QStringLiteral("--from"), QStringLiteral("2024-01"), QStringLiteral("--to"),
                                      QStringLiteral("2024-01")});
    ASSERT_EQ(rc, 0);
    PGconn* c = demo.connect();
    {
        sql::Database banco(QStringLiteral("Data_Base"));
        banco.Bind(c);
        // Gives 0 when the company has no such assessment in the month. Only the 0210 window is
        // given the result.
        auto apuracao = [&](int empresa) {
            sql::Query q(banco);
            q.SetSQL(QStringLiteral("SELECT id_apuracao_icms FROM torva_fis.apuracao_icms\n"
                                    "WHERE codigo_empresa = :e AND tipo = 'P' AND data_inicial = DATE '2024-01-01'"));
            q.ParamByName(QStringLiteral("e")).SetInteger(empresa);
            q.Open();
            return q.IsEmpty() ? qint64(0) : q.Fields(0).AsInteger();
        };
        struct Caso {
            const char* arquivo;
            int empresa;
            bool versao0210;
        } casos[] = {
            {"gia-sp-demo-2024-01.txt", 1, false},
            {"gia-0210-sp-demo-2024-01.txt", 1, true},
            {"gia-ms-demo-2024-01.txt", 3, false},
            {"gia-mt-demo-2024-01.xml", 4, false},
        };
        for (const Caso& k : casos) {
            SCOPED_TRACE(k.arquivo);
            ui::DialogScript script;
            std::unique_ptr<TF_ExportacaoNovaGIA> w;
            if (k.versao0210) {
                // The assessment id is set through the derived pointer before the base-class owner
                // takes the window over.
                auto* j = new TF_ExportacaoNovaGIA0210(nullptr);
                j->v_id_apuracao = apuracao(k.empresa);
                w.reset(j);
            } else {
                w = std::make_unique<TF_ExportacaoNovaGIA>(nullptr);
            }
            w->v_empresa = k.empresa;
            w->v_data_inicial = QDate(2024, 1, 1);
            w->v_data_final = QDate(2024, 1, 31);
            w->v_arquivo = QStringLiteral(GIA_BUILD_DIR "/%1").arg(QString::fromLatin1(k.arquivo));
            w->Show();
            QString erro;
            try {
                w->B_VisualizaClick();
            } catch (const std::exception& e) {
                erro = ui::ExceptionText(e);
            }
            // EXPECT and not ASSERT, so that one failed form does not keep the others from being
            // written.
            EXPECT_TRUE(w->ArquivoGravado) << erro.toStdString();
            EXPECT_EQ(script.Messages(), QStringList{QStringLiteral("Processamento Concluído!")});
            const QByteArray bytes = le(w->v_arquivo);
            if (k.empresa == 1) {
                EXPECT_EQ(giateste::ConfereLarguras(bytes, k.versao0210 ? 9 : 6), QStringList());
                EXPECT_EQ(giateste::ConfereContagens(bytes), QStringList());
                // The line break in the pattern ties the 10 to the start of a line; a bare "10"
                // would also match inside amounts.
                EXPECT_TRUE(bytes.contains("\r\n10")) << "no CR 10";
            } else if (k.empresa == 3) {
                const QList<QByteArray> ls = giateste::Linhas(bytes);
                ASSERT_FALSE(ls.isEmpty());
                EXPECT_EQ(ls[0].size(), 38);
                // The lines after the header have to repeat its first 18 characters.
                for (const QByteArray& l : ls.mid(1))
                    EXPECT_EQ(l.left(18), ls[0].left(18));
            } else {
                QXmlStreamReader x(bytes);
                // atEnd also turns true on a parse error, so the loop ends on broken XML and
                // hasError tells the two apart.
                while (!x.atEnd())
                    x.readNext();
                EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
            }
        }
        // The connection belongs to this test: it is unbound first, then the block destroys the
        // Database, and only then is it closed.
        banco.Unbind();
    }
    PQfinish(c);
}

}  // namespace
