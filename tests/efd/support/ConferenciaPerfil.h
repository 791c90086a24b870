#pragma once
// Two whole-file checks of an EFD ICMS/IPI file by the guide's own tables.
//   Profile: every register written is one the file's profile (IND_PERFIL of 0000) has in the
//   table of obligation by profile of the guide of its period (DT_INI of 0000): a register the
//   table marks "N" for that profile's entries and exits is none of the file's.
//   States of 0015: every state with a 0015 line has its E200 (the guide requires the ST
//   assessment of every state where the informant is a substitute).
// Both return the faults found, one text each; empty when the file passes.

#include <QByteArray>
#include <QDate>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace efdteste {

// The tables of obligation by profile of the guides that print one: per guide, its publication
// date, the profiles its table has a column for and the registers each profile has not.
struct GuiaPerfis {
    QString versao;    // "3.0.8"
    QDate publicado;
    QString perfis;    // the profiles with a column: "AB" (up to 2.0.3) or "ABC"
    QMap<QChar, QSet<QString>> semRegistro;  // profile -> registers marked "N" for entries and exits
};
using TabelaPerfis = std::vector<GuiaPerfis>;

// Reads obrigatoriedade-perfis.csv of the folder (guia,publicado,registro,A,B,C: "N" the
// profile has not the register, "S" it may have it, empty: the table has no column for it).
TabelaPerfis CarregaPerfis(const QString& pasta);

// The guide whose table a file of that period and profile is read by: the newest published on
// or before the period's first day with a column for the profile; for an earlier period (the
// guides of 2011 and 2012 print no table, and profile C's column comes with 2.0.12 of 2013),
// the first guide with one. Null when no guide has a column for the profile.
const GuiaPerfis* GuiaDoPeriodo(const TabelaPerfis& tabela, const QDate& inicio, QChar perfil);

// The registers of the file its profile has not, one fault per register with its first line
// and its count of lines; a file without a readable 0000 is a fault of its own.
QStringList ConferePerfil(const QByteArray& arquivo, const TabelaPerfis& tabela);

// Every 0015 state has its E200 line.
QStringList ConfereEstados0015(const QByteArray& arquivo);

}  // namespace efdteste
