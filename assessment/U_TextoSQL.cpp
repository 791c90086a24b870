#include "U_TextoSQL.h"

#include "ui/Handler.h"

#include <QFile>
#include <QHash>
#include <mutex>

// A static library's resources are registered only when something calls this; the macro may not
// be used inside a namespace.
static void registraRecursos()
{
    Q_INIT_RESOURCE(assessment_sql);
}

QString TextoSQL(const QString& Nome)
{
    static std::once_flag registrado;
    std::call_once(registrado, registraRecursos);
    static QHash<QString, QString> lidos;
    if (auto it = lidos.constFind(Nome); it != lidos.constEnd())
        return *it;
    QFile f(QStringLiteral(":/assessment/sql/%1.sql").arg(Nome));
    if (!f.open(QIODevice::ReadOnly))
        throw ui::Error(QStringLiteral("Texto SQL %1 não encontrado.").arg(Nome));
    const QString texto = QString::fromUtf8(f.readAll());
    lidos.insert(Nome, texto);
    return texto;
}
