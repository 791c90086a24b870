// The record line writer: lines written to a real file and compared byte for byte.

#include "BancoTeste.h"
#include "U_FuncoesTexto.h"
#include "sql/Query.h"
#include "textfile/TextFile.h"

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
        {"SELECT -0.500::numeric, 10::numeric, 0.000::numeric, 'NaN'::numeric, NULL::date, NULL::numeric, "
         "-7::bigint, ' Ação ', ' a ', DATE '0099-01-02'",
         10, "|", 1, "|-0,5|10|0|NaN|||-7|A\xe7\xe3o|a|02/01/0099|\r\n"},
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

// A separator, a line break or another control character inside a value would shift every
// following field or split the record: each is written as a blank.
TEST_F(GravaLinha, CampoNuncaQuebraORegistro) {
    const std::vector<Linha> linhas = {
        {"SELECT '0150', 'Casa | Cia', 'x'", 3, "|", 1, "|0150|Casa   Cia|x|\r\n"},
        {"SELECT 'Rua A, 10' || chr(13) || chr(10) || 'Centro', 'SP'", 2, "|", 1, "|Rua A, 10  Centro|SP|\r\n"},
        {"SELECT 'a' || chr(9) || 'b', 'c'", 2, "|", 1, "|a b|c|\r\n"},
        {"SELECT 'fim|', '|inicio'", 2, "|", 1, "|fim|inicio|\r\n"},
        {"SELECT 'a|b', 'c' || chr(10)", 2, "|", 0, "a b|c \r\n"},
        {"SELECT 'a;;b', 'c;d'", 2, ";;", 1, ";;a  b;;c;d;;\r\n"},
        {"SELECT 'x' || chr(127) || chr(133) || 'y'", 1, "|", 9, "x  y|\r\n"},
    };
    QByteArray conteudo;
    QBuffer arquivo(&conteudo);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    for (const Linha& l : linhas) {
        conteudo.clear();
        arquivo.seek(0);
        sql::Query q;
        q.SetSQL(QString::fromUtf8(l.select));
        q.Open();
        GravaLinhaRegistro(q, l.numCampos, l.separador, arquivo, l.tipo);
        EXPECT_EQ(conteudo, l.esperado) << l.select;
    }
    // The server's text cannot hold a NUL; a value edited in the dataset can.
    sql::Query q;
    q.SetSQL("SELECT 'x'::text AS nome, 'y'::text AS cidade");
    q.Open();
    q.SetCachedUpdates(true);
    q.Edit();
    q.FieldByName("nome").SetValue(QString::fromUtf16(u"a\0b", 3));
    q.Post();
    conteudo.clear();
    arquivo.seek(0);
    GravaLinhaRegistro(q, 2, "|", arquivo, 1);
    EXPECT_EQ(conteudo, "|a b|y|\r\n");
}

// Through the record-file writer: the file appears whole at commit, "?" stays the rule whatever
// the writer's own, and a failed run leaves the previous file.
TEST_F(GravaLinha, PeloGravadorDeArquivo) {
    QTemporaryDir dir;
    const QString caminho = dir.filePath("EFD.txt");
    {
        QFile anterior(caminho);
        ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
        anterior.write("anterior\r\n");
    }
    sql::Query q;
    q.SetSQL("SELECT '0000', 'Ação ā'");
    q.Open();
    {
        textfile::Writer arquivo(caminho, textfile::Unmappable::Refuse);
        GravaLinhaRegistro(q, 2, "|", arquivo, 1);
        EXPECT_THROW(GravaLinhaRegistro(q, 0, "|", arquivo, 1), std::runtime_error);
    }
    QFile lido(caminho);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_EQ(lido.readAll(), "anterior\r\n");
    lido.close();
    {
        textfile::Writer arquivo(caminho, textfile::Unmappable::Refuse);
        GravaLinhaRegistro(q, 2, "|", arquivo, 1);
        GravaLinhaRegistro(q, 1, "|", arquivo, 9);
        arquivo.Commit();
    }
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_EQ(lido.readAll(), "|0000|A\xe7\xe3o ?|\r\n0000|\r\n");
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

// Into a buffer of lines, as the file's engine gathers them from a statement read forward-only:
// each line after the others, and a refused line leaves the buffer as it was.
TEST_F(GravaLinha, AcrescentaAoBuffer) {
    sql::Query q;
    q.SetSQL("SELECT v::text, 'x' || v, v * 1.10 FROM generate_series(1, 3) v");
    q.SetForwardOnly(true);
    q.Open();
    QByteArray linhas = "|0000|\r\n";
    for (; !q.Eof(); q.Next())
        AcrescentaLinhaRegistro(q, 3, "|", linhas, 1);
    EXPECT_EQ(linhas, "|0000|\r\n|1|x1|1,1|\r\n|2|x2|2,2|\r\n|3|x3|3,3|\r\n");
    sql::Query r;
    r.SetSQL("SELECT 'C100', 'a'");
    r.Open();
    const QByteArray antes = linhas;
    EXPECT_THROW(AcrescentaLinhaRegistro(r, 0, "|", linhas, 1), std::runtime_error);
    EXPECT_THROW(AcrescentaLinhaRegistro(r, 3, "|", linhas, 1), std::runtime_error);
    EXPECT_EQ(linhas, antes);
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
