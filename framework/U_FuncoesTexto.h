#pragma once
// Text and date routines and the one writer of delimited record lines (every line of the EFD
// ICMS/IPI files and of the PGVAT file goes through GravaLinhaRegistro).

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <QStringView>
#include <QVariant>

namespace sql {
class Query;
}

// The parts of a date and time, in this order.
struct PartesDataHora {
    quint16 Ano = 0;
    quint16 Mes = 0;
    quint16 Dia = 0;
    quint16 Hora = 0;
    quint16 Minuto = 0;
    quint16 Segundo = 0;
    quint16 Milissegundo = 0;
};

namespace textfile {
class Writer;
}

// Writes the current record of Query as one line of Arquivo.
//   Tipo 1: Separador first, then every value followed by Separador (|C100|f2|f3|).
//   Tipo 0: values joined by Separador; with NumCampos > 0 nothing after the last value.
//   Tipo 9: as 1 without the leading separator. Any other Tipo: as 9, untrimmed.
// A value is the field's text: null empty, text as it is, numbers with a decimal comma in their
// shortest form, dates "dd/mm/yyyy" (sql::Field::AsString), whatever the machine locale. A field
// never breaks its record: the separator, CR, LF and every other control character inside a value
// are written as blanks. Values are then trimmed (codes up to 32 at both ends) only for Tipo 1
// and 9 with a separator that is not blank. NumCampos > 0 writes the first NumCampos fields; 0 or
// less writes the fields up to the first whose untrimmed text is exactly "#FIM#", and raises an
// error when there is none. The line ends with CR LF and is encoded in Windows-1252 ("?" for a
// character that has no Windows-1252 form). The line is written whole or not at all: an error
// (missing field, missing marker, failed write) leaves nothing of it in the file and raises
// std::runtime_error (textfile::Error for a failed write).
//
// Into a record-file writer, which replaces its target only when the whole file was written:
void GravaLinhaRegistro(sql::Query& Query, int NumCampos, const QString& Separador, textfile::Writer& Arquivo,
                        int Tipo);
// Into an open, writable device (a QSaveFile, so a failed run leaves nothing under the final name):
void GravaLinhaRegistro(sql::Query& Query, int NumCampos, const QString& Separador, QIODevice& Arquivo, int Tipo);
// Appended to Destino, the same bytes (on an error Destino is as it was): the writer that gathers
// a file's lines in its own buffer.
void AcrescentaLinhaRegistro(sql::Query& Query, int NumCampos, const QString& Separador, QByteArray& Destino,
                             int Tipo);

// The Windows-1252 bytes of a text; a character without a Windows-1252 form becomes "?".
QByteArray ParaWindows1252(QStringView Texto);

// TiraEspacos(Texto) followed by as many blanks as Tamanho exceeds the length of the untrimmed
// Texto. Never cuts.
QString CompletaComEspacos(const QString& Texto, int Tamanho);
// Trailing, then leading blanks removed (the space character only; tabs stay).
QString TiraEspacos(const QString& Texto);
QString TiraEspacosEsquerda(const QString& Texto);
QString TiraEspacosDireita(const QString& Texto);
// Quantidade copies of the character; empty for 0 or less.
QString RepeteCaractere(QChar Caractere, int Quantidade);
QString Espacos(int Quantidade);

void DecompoeDataHora(PartesDataHora& Partes, const QDateTime& Data);
// First and last day of the month of Data.
QDate PrimeiroDiaMes(const QDate& Data);
QDate UltimoDiaMes(const QDate& Data);

// Valor when it is not null, else Substituto; an empty text is not null.
QVariant Nvl(const QVariant& Valor, const QVariant& Substituto);

// Delphi's Trim: characters with codes up to 32 removed at both ends.
QString TrimControle(QStringView Texto);
