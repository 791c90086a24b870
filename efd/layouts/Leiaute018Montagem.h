#pragma once
// Small builders the block files of layout 018 share to describe their registers.

#include "engine/Perfil.h"

#include <utility>

namespace efd::montagem {

inline Registro registro(const QString& codigo, int campos)
{
    Registro r;
    r.Codigo = codigo;
    r.Campos = campos;
    return r;
}

// A child register bound by its parent's columns.
inline Registro filho(const QString& codigo, int campos, std::vector<Ligacao> ligacoes)
{
    Registro r = registro(codigo, campos);
    r.Ligacoes = std::move(ligacoes);
    return r;
}

// A parameter bound from the parent column of the same name.
inline Ligacao por(const QString& coluna, TipoArray tipo = TipoArray::Inteiro)
{
    Ligacao l;
    l.Parametro = coluna;
    l.ColunaPai = coluna;
    l.Tipo = tipo;
    return l;
}

// The document id parameter (id_nota_fiscal) bound from a parent column.
inline Ligacao documento(const QString& coluna)
{
    Ligacao l = por(coluna);
    l.Parametro = QStringLiteral("id_nota_fiscal");
    return l;
}

// A link whose null value gives no row of the child (its statement joins the value or leaves
// nulls out): the parent's statement names the id only where the child has lines, and a batch
// without any skips the child's statement.
inline Ligacao soComValor(Ligacao l)
{
    l.NuloSemLinha = true;
    return l;
}

// A step's work followed by more of it (each block adds its passes to the shared steps).
inline void acrescenta(Perfil& p, const QString& passo, std::function<void(Execucao&)> mais)
{
    Passo& s = p.PassoNomeado(passo);
    s.Executa = [antes = std::move(s.Executa), mais = std::move(mais)](Execucao& e) {
        if (antes)
            antes(e);
        mais(e);
    };
}

}  // namespace efd::montagem
