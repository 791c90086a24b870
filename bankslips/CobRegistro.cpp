/*
 * Keeps one process-wide table from class name to factory, filled from the generated bank list on
 * first use and open to later additions. Creating, adding and listing share its mutex. Names are
 * upper-cased when stored and when looked up, so both sides must keep doing it.
 */
#include "CobRegistro.h"

#include "Cobranca.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <vector>

namespace Cobranca {

// Generated from the bank list of CMakeLists.txt (BancosRegistrados.cpp in the build folder).
std::vector<TBancoRegistrado> BancosDoConjunto();

namespace {

struct Registro {
    QMutex trava;
    QHash<QString, TFabricaRegraBanco> classes;
};

Registro& RegistroBancos()
{
    // The language runs this initialiser once, even when threads race for it. The object is never
    // deleted, so it outlives other statics at exit.
    static Registro* registro = [] {
        auto* r = new Registro;
        for (TBancoRegistrado& banco : BancosDoConjunto())
            r->classes.insert(banco.NomeClasse.toUpper(), std::move(banco.Fabrica));
        return r;
    }();
    return *registro;
}

} // namespace

std::unique_ptr<TRegraBanco> CriarRegraBanco(const QString& NomeClasse)
{
    Registro& r = RegistroBancos();
    TFabricaRegraBanco fabrica;
    {
        // The lock covers just the copy of the factory, so a factory may itself use the registry
        // without a deadlock.
        QMutexLocker trava(&r.trava);
        const auto it = r.classes.constFind(NomeClasse.toUpper());
        if (it == r.classes.constEnd())
            return nullptr;
        fabrica = it.value();
    }
    return fabrica();
}

void RegistrarRegraBanco(const QString& NomeClasse, TFabricaRegraBanco fabrica)
{
    Registro& r = RegistroBancos();
    QMutexLocker trava(&r.trava);
    r.classes.insert(NomeClasse.toUpper(), std::move(fabrica));
}

QStringList ClassesRegraBanco()
{
    Registro& r = RegistroBancos();
    QMutexLocker trava(&r.trava);
    QStringList nomes = r.classes.keys();
    nomes.sort();
    return nomes;
}

} // namespace Cobranca
