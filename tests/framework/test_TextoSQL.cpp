// SQL texts looked up along an ordered list of folders: the first folder holding the name gives
// the text; a name in none is an error naming it and every folder searched.
#include "U_TextoSQL.h"

#include "ui/Handler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Creates the parent folder first, because QFile does not create missing folders. A failed
// assertion returns from this helper only, and the calling test carries on with the failure
// recorded.
void escreve(const QString& arquivo, const QByteArray& texto)
{
    QDir().mkpath(QFileInfo(arquivo).path());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

}  // namespace

TEST(TextoSQL, NameResolvesAlongTheFoldersInOrder)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    const QString filho = raiz.filePath(QStringLiteral("017")), pai = raiz.filePath(QStringLiteral("018")),
                  avo = raiz.filePath(QStringLiteral("base"));
    // Q_A sits in the first two folders, Q_B in the last two and Q_C only in the base, so each
    // name is settled at a different step of the search.
    escreve(filho + QStringLiteral("/Q_A.sql"), "select 'filho'");
    escreve(pai + QStringLiteral("/Q_A.sql"), "select 'pai'");
    escreve(pai + QStringLiteral("/Q_B.sql"), "select 'pai B'");
    escreve(avo + QStringLiteral("/Q_B.sql"), "select 'avo B'");
    escreve(avo + QStringLiteral("/Q_C.sql"), "select 'avô C'");
    // The parent entry ends in a slash on purpose: the text must still be found, and PastaTextoSQL
    // must give the entry back exactly as it was passed, slash included.
    const QStringList cadeia{filho, pai + u'/', avo};

    struct Caso {
        const char* nome;
        const char* texto;
        QString pasta;
    } casos[] = {
        {"Q_A", "select 'filho'", filho},
        {"Q_B", "select 'pai B'", pai + u'/'},
        {"Q_C", "select 'avô C'", avo},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(TextoSQL(QString::fromLatin1(c.nome), cadeia), QString::fromUtf8(c.texto));
        EXPECT_EQ(PastaTextoSQL(QString::fromLatin1(c.nome), cadeia), c.pasta);
    }
    // The parent alone does not see the child's text.
    EXPECT_EQ(TextoSQL(QStringLiteral("Q_A"), {pai}), QStringLiteral("select 'pai'"));
}

TEST(TextoSQL, MissingNameNamesTheNameAndTheFoldersSearched)
{
    QTemporaryDir raiz;
    const QString a = raiz.filePath(QStringLiteral("a")), b = raiz.filePath(QStringLiteral("b"));
    escreve(a + QStringLiteral("/Q_Outra.sql"), "select 1");
    try {
        TextoSQL(QStringLiteral("Q_Falta"), {a, b});
        FAIL() << "sem erro";
    } catch (const ui::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Texto SQL Q_Falta não encontrado em: %1, %2.").arg(a, b));
    }
    // For a missing name the folder lookup returns an empty string where the text lookup throws.
    // An empty folder list counts as not found too.
    EXPECT_EQ(PastaTextoSQL(QStringLiteral("Q_Falta"), {a, b}), QString());
    EXPECT_THROW(TextoSQL(QStringLiteral("Q_Outra"), {}), ui::Error);
}
