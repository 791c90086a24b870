// Fixture of the slip-form tests: the shared title (TituloBoleto) and the forms' own helpers.
#pragma once

#include "../TituloTeste.h"
#include "FormularioBoleto.h"

#include <QDate>
#include <QString>

namespace testes {

inline QString Hoje()
{
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// The four parts' suffixes: delivery receipt, payer's receipt, registration slip, compensation slip.
inline const QString kSufixos[4] = {QStringLiteral("Entrega"), QString(), QStringLiteral("2"), QStringLiteral("3")};

} // namespace testes
