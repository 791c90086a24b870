#pragma once
// The SQL texts of the windows and exporters, kept in .sql files beside their units and compiled
// into the libraries as resources. A name is looked up along an ordered list of folders (a
// unit's own first, then the folder of the unit it derives from, and so on), so that a derived
// unit's folder holds only the statements it changes.

#include <QString>
#include <QStringList>

// The text of "<folder>/<Nome>.sql" from the first folder of Pastas that holds it (resource
// folders such as ":/efd/sql/018"). A name found in none is a fault of the build: it raises
// ui::Error naming the name and every folder searched, in order.
QString TextoSQL(const QString& Nome, const QStringList& Pastas);

// The folder of Pastas that TextoSQL takes Nome from; empty when none holds it.
QString PastaTextoSQL(const QString& Nome, const QStringList& Pastas);
