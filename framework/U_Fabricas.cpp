/*
 * Keeps the module's factories in one table by unit name and raises the errors for unknown names
 * and wrong signatures. The header's templates store through Guarda and read through Acha, then
 * compare types before they cast.
 */
#include "U_Fabricas.h"

#include <QHash>
#include <cxxabi.h>
#include <cstdlib>

namespace Fabricas {
namespace {

QHash<QString, std::shared_ptr<detalhe::Entrada>>& registro()
{
    // Built on first use, so a registration made during static initialisation finds the table
    // ready.
    static QHash<QString, std::shared_ptr<detalhe::Entrada>> r;
    return r;
}

// The signature as a developer wrote it, for the mismatch message.
QString nomeDoTipo(const std::type_info& t)
{
    int estado = 0;
    char* legivel = abi::__cxa_demangle(t.name(), nullptr, nullptr, &estado);
    const QString nome = QString::fromLatin1(estado == 0 && legivel ? legivel : t.name());
    // The demangler allocates its result with malloc, so it is freed here, after the copy into
    // nome. Freeing null does nothing.
    std::free(legivel);
    return nome;
}

}  // namespace

namespace detalhe {

void Guarda(const QString& unidade, std::unique_ptr<Entrada> entrada)
{
    // QHash needs values it can copy, hence the change from unique_ptr to shared_ptr.
    registro().insert(unidade, std::shared_ptr<Entrada>(std::move(entrada)));
}

const Entrada& Acha(const QString& unidade)
{
    const auto it = registro().constFind(unidade);
    if (it == registro().constEnd())
        throw EFabrica(unidade, QStringLiteral("A unidade %1 não está registrada no módulo.").arg(unidade));
    // The reference holds only until the name is registered again or removed; Busca therefore
    // hands out a copy of the factory.
    return **it;
}

void RecusaAssinatura(const QString& unidade, const std::type_info& registrada, const std::type_info& pedida)
{
    throw EFabrica(unidade, QStringLiteral("A unidade %1 foi registrada como %2, mas foi pedida como %3.")
                                .arg(unidade, nomeDoTipo(registrada), nomeDoTipo(pedida)));
}

}  // namespace detalhe

bool Registrada(const QString& unidade)
{
    return registro().contains(unidade);
}

void Remove(const QString& unidade)
{
    registro().remove(unidade);
}

}  // namespace Fabricas
