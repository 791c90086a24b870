#pragma once
// The register codes of a profile's tree, for the tests that compare a layout's tree with its
// parent's or its guide's.

#include "engine/Perfil.h"

#include <functional>

namespace efdteste {

// Every register code of the tree: block 0's steps, then each block's opening, closing and
// registers, children after their parent.
inline QStringList RegistrosDaArvore(const efd::Perfil& p)
{
    QStringList r;
    const std::function<void(const efd::Registro&)> junta = [&](const efd::Registro& x) {
        r << x.Codigo;
        for (const efd::Registro& f : x.Filhos)
            junta(f);
    };
    for (const auto& lista : p.RegistrosBloco0)
        for (const efd::Registro& x : lista)
            junta(x);
    for (const efd::Bloco& b : p.Blocos) {
        r << b.Abertura() << b.Encerramento();
        for (const efd::Registro& x : b.Registros)
            junta(x);
    }
    return r;
}

}  // namespace efdteste
