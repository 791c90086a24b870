// The record line writer: lines written to a real file and compared byte for byte.

#include "BancoTeste.h"
#include "U_FuncoesTexto.h"
#include "sql/Query.h"

#include <QBuffer>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QTemporaryDir>

#include <vector>

namespace {

class GravaLinha : public BancoTeste {};

struct Linha {
    const char* select;  // one row
    int numCampos;
    QString separador;
    int tipo;
    QByteArray esperado;
};

TEST_F(GravaLinha, LinhasNoArquivo) {
    // The machine's locale plays no part.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::vector<Linha> linhas = {
        {"SELECT 'C100', ' 1 ', NULL::text", 3, "|", 1, "|C100|1||\r\n"},
        {"SELECT 'a', 'b'", 2, "|", 0, "a|b\r\n"},
        {"SELECT 'a', '#FIM#', 'b'", 0, "|", 0, "a|\r\n"},
        {"SELECT ' x ', ' y '", 2, " ", 1, "  x   y  \r\n"},  // blank separator: nothing trimmed
        {"SELECT ' #FIM#', 'z', '#FIM#', 'nunca'", 0, "|", 1, "|#FIM#|z|\r\n"},
        {"SELECT 'a ', ' b'", 2, "|", 9, "a|b|\r\n"},
        {"SELECT 'a ', ' b'", 2, "|", 5, "a | b|\r\n"},
        {"SELECT ' ', NULL::text", 2, "|", 0, " |\r\n"},
        {"SELECT '#FIM#'", 0, "|", 1, "|\r\n"},
        {"SELECT E'\\t x \\r', E'\\n'", 2, "|", 1, "|x||\r\n"},
        {"SELECT 'Ação', 'São Paulo – €'", 2, "|", 1, "|A\xe7\xe3o|S\xe3o Paulo \x96 \x80|\r\n"},
        {"SELECT 'ā中😀'", 1, "|", 1, "|???|\r\n"},
        {"SELECT 1.50::numeric, 0.1::float8, 42::integer, -3.000::numeric, 1234567.5::numeric, "
         "12345678901234567.89::numeric",
         6, "|", 1, "|1,5|0,1|42|-3|1234567,5|12345678901234567,89|\r\n"},
        {"SELECT DATE '2024-02-29', TIMESTAMP '2024-02-29 00:00:00', TIMESTAMP '2024-02-29 13:05:09'", 3, "|", 1,
         "|29/02/2024|29/02/2024|29/02/2024 13:05:09|\r\n"},
        {"SELECT 'E110', 'so os dois primeiros', 'resto'", 2, "|", 1, "|E110|so os dois primeiros|\r\n"},
    };

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString caminho = dir.filePath("EFD.txt");
    QByteArray esperado;
    {
        QSaveFile arquivo(caminho);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        for (const Linha& l : linhas) {
            sql::Query q;
            q.SetSQL(QString::fromUtf8(l.select));
            q.Open();
            GravaLinhaRegistro(q, l.numCampos, l.separador, arquivo, l.tipo);
            esperado += l.esperado;
        }
        ASSERT_TRUE(arquivo.commit());
    }
    QFile lido(caminho);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    const QByteArray bytes = lido.readAll();
    EXPECT_EQ(bytes, esperado);
    // Line by line, for a readable failure.
    const QList<QByteArray> a = bytes.split('\n'), b = esperado.split('\n');
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) EXPECT_EQ(a[i], b[i]) << "line " << i;
    QLocale::setDefault(QLocale::system());
}

TEST_F(GravaLinha, ErroNaoDeixaMeiaLinha) {
    QByteArray conteudo;
    QBuffer arquivo(&conteudo);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    sql::Query q;
    q.SetSQL("SELECT 'C100', 'a', 'b'");
    q.Open();
    GravaLinhaRegistro(q, 2, "|", arquivo, 1);
    const QByteArray antes = conteudo;
    EXPECT_EQ(antes, "|C100|a|\r\n");
    // Field count 0 without a "#FIM#" column.
    EXPECT_THROW(GravaLinhaRegistro(q, 0, "|", arquivo, 1), std::runtime_error);
    // More fields asked for than the query has.
    EXPECT_THROW(GravaLinhaRegistro(q, 4, "|", arquivo, 1), std::runtime_error);
    EXPECT_EQ(conteudo, antes);
}

TEST_F(GravaLinha, ErroDeGravacao) {
    QByteArray conteudo;
    QBuffer arquivo(&conteudo);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));  // nothing can be written
    sql::Query q;
    q.SetSQL("SELECT 'C100'");
    q.Open();
    EXPECT_THROW(GravaLinhaRegistro(q, 1, "|", arquivo, 1), std::runtime_error);

    sql::Query fechada;
    fechada.SetSQL("SELECT 'C100'");
    QBuffer outro;
    outro.open(QIODevice::WriteOnly);
    EXPECT_THROW(GravaLinhaRegistro(fechada, 1, "|", outro, 1), std::runtime_error);
}

}  // namespace
