// Shared pieces of the bank remittance and return files: a record line built position by
// position with the field forms of the CNAB layouts, a return line read by positions, and the
// file itself (Windows-1252, CR LF, written whole or not at all).
#pragma once

#include "Cobranca.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace Cobranca {

// "Nosso número: X / Seu número: Y", how a title is named in the files' messages.
QString IdentificacaoTitulo(const TTitulo& ATitulo);

// The N form of a value: its digits right-aligned in Tamanho positions, filled with "0", once
// blanks, ".", "-", "/" and "," are removed (a formatted CPF "123.456.789-09" keeps its digits).
// Refuses, naming the title and the field, a value with any other character, or one whose digits
// do not fit (only leading zeros may go).
QString CampoRemessaNumerico(const QString& Valor, int Tamanho, const TTitulo& ATitulo, const QString& Campo);

// A remittance record of fixed width. Every position is written exactly once, by the field forms
// of the layouts (positions 1-based and inclusive); Texto() refuses a record with a gap. Values
// that the bank would misread are refused, naming the title and the field: a numeric field that
// holds anything but digits once the punctuation of a formatted number is removed, and any
// number, amount or day count that does not fit its positions (a value is never cut).
class TRegistroRemessa {
public:
    // ATitulo is the title named in the refusals (the first title for header records).
    TRegistroRemessa(int Tamanho, const TTitulo& ATitulo);

    // A literal of exactly the field's width.
    void Literal(int Inicio, int Fim, const QString& Texto);
    void Brancos(int Inicio, int Fim);
    void Zeros(int Inicio, int Fim);
    // N: digits right-aligned, filled with "0"; blanks, ".", "-", "/" and "," are removed first.
    void Numerico(int Inicio, int Fim, const QString& Valor, const QString& Campo);
    void Numerico(int Inicio, int Fim, long long Valor, const QString& Campo);
    // A: FormatarCampo on the right, filled with blanks (a longer text keeps its first characters).
    void Alfa(int Inicio, int Fim, const QString& Valor);
    // A0: as A, filled with "0" (the postal code).
    void AlfaZeros(int Inicio, int Fim, const QString& Valor);
    // R: FormatarCampo on the left, filled with blanks (the state).
    void AlfaDireita(int Inicio, int Fim, const QString& Valor);
    // V: whole cents with leading zeros; a negative amount is refused.
    void Valor(int Inicio, int Fim, Currency AValor, const QString& Campo);
    // DDMMAAAA and DDMMAA; a date that is not set is written as zeros.
    void Data8(int Inicio, int Fim, TDateTime Data);
    void Data6(int Inicio, int Fim, TDateTime Data);
    // HHMMSS of the date's time of day.
    void Hora6(int Inicio, int Fim, TDateTime Data);

    QString Texto() const;

private:
    void Gravar(int Inicio, int Fim, const QString& Texto);
    [[noreturn]] void Recusar(const QString& Campo, const QString& Motivo, const QString& Valor) const;

    QString m_linha;
    std::vector<bool> m_escrito;
    const TTitulo& m_titulo;
};

// A return record read by positions (1-based, inclusive). Conversion failures name the line and
// the positions.
class TRegistroRetorno {
public:
    TRegistroRetorno(const QString& Linha, int NumeroLinha) : m_linha(Linha), m_numero(NumeroLinha) {}

    const QString& Linha() const { return m_linha; }
    // Refuses, naming the line and its length, a record of another length than the layout's.
    void ExigirTamanho(int Tamanho) const;
    int Tamanho() const { return static_cast<int>(m_linha.size()); }
    // The characters as they are (shorter when the line ends before Fim).
    QString Texto(int Inicio, int Fim) const;
    QString Aparado(int Inicio, int Fim) const { return Trim(Texto(Inicio, Fim)); }
    QChar Caractere(int Posicao) const;
    // Trimmed decimal digits.
    long long Inteiro(int Inicio, int Fim) const;
    // Whole cents.
    Currency Valor(int Inicio, int Fim) const;
    // DDMMAAAA / DDMMAA (year 19AA when AA is above 69, else 20AA); blanks or zeros: not set.
    TDateTime Data8(int Inicio, int Fim) const;
    TDateTime Data6(int Inicio, int Fim) const;

private:
    [[noreturn]] void Invalido(int Inicio, int Fim, const QString& Tipo) const;
    QString m_linha;
    int m_numero;
};

// The bank code of a title's assignor account, three digits ("1" gives "001").
QString CodigoBancoTitulo(const TTitulo& ATitulo);

// Moves the titles read by a return reader into the collection, replacing its titles; the
// collection's titles change only when the whole file was read.
void SubstituirTitulos(TCobranca& ACobranca, std::vector<std::unique_ptr<TTitulo>>& Lidos);

// The Windows-1252 bytes of a text; refuses a character that has no Windows-1252 form.
QByteArray CodificarWindows1252(const QString& Texto);
QString DecodificarWindows1252(const QByteArray& Bytes);

// Writes the lines, each ended by CR LF, in Windows-1252, through a temporary file in the
// target's folder that replaces the target only once everything was written. A character without
// a Windows-1252 byte is refused naming the line and position; a write error carries the system's
// text (disk full, permission denied).
void SalvarLinhas(const QStringList& Linhas, const QString& NomeArquivo);
// The lines of a text file, read one at a time (CR LF, CR or LF); a byte-order mark selects UTF-8
// or UTF-16, otherwise the bytes are Windows-1252.
QStringList CarregarLinhas(const QString& NomeArquivo);
// As CarregarLinhas, refusing (naming the line and the position) a control character or one of
// the five bytes that Windows-1252 leaves undefined: a bank's return never holds one.
QStringList CarregarLinhasRetorno(const QString& NomeArquivo);

} // namespace Cobranca
