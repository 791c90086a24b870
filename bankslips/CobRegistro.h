// The registry of the bank rule classes: "TBanco" + three digits (matched without regard to case)
// to a factory. Each bank unit registers itself with COBRANCA_REGISTRAR_BANCO; the list of the
// set's banks is written once, in this folder's CMakeLists.txt, from which the build generates
// the call of every bank's registration (so no linker can drop a bank unit).
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace Cobranca {

class TRegraBanco;

using TFabricaRegraBanco = std::function<std::unique_ptr<TRegraBanco>()>;

// A fresh instance of the class registered under NomeClasse; null when there is none.
std::unique_ptr<TRegraBanco> CriarRegraBanco(const QString& NomeClasse);
// Adds a class, or replaces a built-in one (a descendant that adds the bank's files, say).
// Meant for start-up, before any slip is computed.
void RegistrarRegraBanco(const QString& NomeClasse, TFabricaRegraBanco fabrica);
QStringList ClassesRegraBanco();

// What a bank unit hands the registry: its class name and factory.
struct TBancoRegistrado {
    QString NomeClasse;
    TFabricaRegraBanco Fabrica;
};

} // namespace Cobranca

// Placed once in the unit CobNNN.cpp of class TBancoNNN: defines the unit's registration, which
// the generated list of the set's banks calls.
#define COBRANCA_REGISTRAR_BANCO(codigo)                                                               \
    ::Cobranca::TBancoRegistrado BancoRegistrado##codigo()                                            \
    {                                                                                                  \
        return {QStringLiteral("TBanco" #codigo),                                                      \
                [] { return std::unique_ptr<::Cobranca::TRegraBanco>(new TBanco##codigo); }};          \
    }
