/*
 * Finds a named SQL text along an ordered list of folders, where the first folder holding it wins,
 * and keeps each text read in a cache shared by all threads.
 */
#include "U_TextoSQL.h"

#include "ui/Handler.h"

#include <QFile>
#include <QHash>
#include <mutex>

namespace {

QString caminho(const QString& pasta, const QString& nome)
{
    return pasta.endsWith(u'/') ? pasta + nome + QStringLiteral(".sql") : pasta + u'/' + nome + QStringLiteral(".sql");
}

}  // namespace

QString PastaTextoSQL(const QString& Nome, const QStringList& Pastas)
{
    for (const QString& pasta : Pastas)
        if (QFile::exists(caminho(pasta, Nome)))
            return pasta;
    return {};
}

QString TextoSQL(const QString& Nome, const QStringList& Pastas)
{
    // Texts never change while the module runs; exporters may run on several threads.
    static std::mutex guarda;
    // Keyed by full path, so one name in two folders keeps two texts. The lock is not held while a
    // file is read: two threads may both read it, and the later insert just stores the same text
    // again.
    static QHash<QString, QString> lidos;
    for (const QString& pasta : Pastas) {
        const QString arquivo = caminho(pasta, Nome);
        {
            std::lock_guard<std::mutex> l(guarda);
            if (auto it = lidos.constFind(arquivo); it != lidos.constEnd())
                return *it;
        }
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString texto = QString::fromUtf8(f.readAll());
        std::lock_guard<std::mutex> l(guarda);
        lidos.insert(arquivo, texto);
        return texto;
    }
    throw ui::Error(QStringLiteral("Texto SQL %1 não encontrado em: %2.").arg(Nome, Pastas.join(QStringLiteral(", "))));
}
