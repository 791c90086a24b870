#pragma once
// The SQL texts of the assessment windows, kept in .sql files beside their units and compiled
// into the library as resources.

#include <QString>

// The text of "sql/<Nome>.sql" of this folder, for example "U_ApuracaoIcmsIPI/QryEmpresa".
// A missing text is a fault of the build: it raises ui::Error naming the file.
QString TextoSQL(const QString& Nome);
