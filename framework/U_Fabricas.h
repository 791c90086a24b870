#pragma once
// The registry through which a unit says how its windows and exporters are created, keyed by the
// unit's name ("TF_ApuracaoIcmsIPIDetalhe", "TF_ExportacaoEFD316"). Each library registers its
// units at module start-up; a caller asks by name and never needs the creating unit's header, so
// layers that do not link each other still reach each other's windows.
//
// A factory is a std::function of its own signature (an exporter's arguments differ from a
// window's): the signature is part of the registration, and a look-up with another one is an
// error instead of a call through the wrong type.

#include "ui/Handler.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <typeinfo>

// Raised when no unit registered the name asked for, or when it registered another signature.
class EFabrica : public ui::Error {
public:
    EFabrica(const QString& unidade, const QString& mensagem) : ui::Error(mensagem), unidade_(unidade) {}
    const QString& Unidade() const { return unidade_; }

private:
    QString unidade_;
};

namespace ui {
class Form;
}

// The signature of a window that is created with only its owner (the assessment list, for one).
using TFabricaJanela = ui::Form*(QWidget* owner);

namespace Fabricas {

namespace detalhe {

// One registration: the factory behind a type-erased holder, with the type it was stored as.
struct Entrada {
    virtual ~Entrada() = default;
    virtual const std::type_info& Tipo() const = 0;
};

template <class Assinatura>
struct EntradaDe final : Entrada {
    explicit EntradaDe(std::function<Assinatura> f) : fabrica(std::move(f)) {}
    const std::type_info& Tipo() const override { return typeid(std::function<Assinatura>); }
    std::function<Assinatura> fabrica;
};

void Guarda(const QString& unidade, std::unique_ptr<Entrada> entrada);
// The registration of the unit; raises EFabrica naming it when there is none.
const Entrada& Acha(const QString& unidade);
[[noreturn]] void RecusaAssinatura(const QString& unidade, const std::type_info& registrada, const std::type_info& pedida);

}  // namespace detalhe

// Registers how the unit is created; a later registration of the same name replaces it (start-up
// runs again after the module was released). An empty factory is refused.
template <class Assinatura>
void Registra(const QString& unidade, std::function<Assinatura> fabrica)
{
    if (!fabrica)
        throw EFabrica(unidade, QStringLiteral("A fábrica da unidade %1 está vazia.").arg(unidade));
    detalhe::Guarda(unidade, std::make_unique<detalhe::EntradaDe<Assinatura>>(std::move(fabrica)));
}

// The factory the unit registered with this signature. A name nobody registered, or one
// registered with another signature, raises EFabrica naming the unit.
template <class Assinatura>
std::function<Assinatura> Busca(const QString& unidade)
{
    const detalhe::Entrada& e = detalhe::Acha(unidade);
    if (e.Tipo() != typeid(std::function<Assinatura>))
        detalhe::RecusaAssinatura(unidade, e.Tipo(), typeid(std::function<Assinatura>));
    return static_cast<const detalhe::EntradaDe<Assinatura>&>(e).fabrica;
}

// Whether some unit registered the name (with any signature).
bool Registrada(const QString& unidade);

// Forgets the unit's registration (nothing happens when there is none).
void Remove(const QString& unidade);

}  // namespace Fabricas
