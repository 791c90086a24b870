#pragma once
// The field derivations of the Sintegra file, shared by every record type. The record queries
// hand over the values as the database holds them (numbers, dates, texts); these routines turn
// them into the fields of the layout, and each appends its field to a line, so a value that
// cannot be written (a negative amount, too many digits, a number with letters) is refused
// naming the record, the document and the field.

#include "U_CampoFixo.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace SintegraCampos {

// A free text made writable: control characters become blanks, characters that Windows-1252
// cannot hold become "?".
QString TextoLimpo(const QString& Texto);
// The digits of a text, in order.
QString SoDigitos(const QString& Texto);
// Blanks, tabs and line breaks removed (what TORVA.RETIRA_ESPACOS_ENTER does).
QString RetiraEspacosEnter(const QString& Texto);
// Texto cut to Tamanho and blank-padded on the right.
QString Ajusta(const QString& Texto, int Tamanho);

// Counterpart CNPJ (14): zeros abroad ("EX") and for a counterpart without a number, else the
// digits of CPF_CNPJ with leading zeros.
void CnpjContraparte(TLinhaFixa& Linha, const QString& Uf, const QVariant& CpfCnpj);
// Counterpart registration (14): "ISENTO" abroad, for individuals and for a registration that
// says so or has no digit; else the registration's digits alone. (SemEspacos is kept for the
// callers: the digits carry no blanks either way.)
QString InscricaoContraparte(const QString& Uf, const QString& TipoEntidade, const QVariant& RgInscricao,
                             bool SemEspacos);
void InscricaoContraparte(TLinhaFixa& Linha, const QString& Uf, const QString& TipoEntidade,
                          const QVariant& RgInscricao, bool SemEspacos);
// Date "YYYYMMDD".
void DataDocumento(TLinhaFixa& Linha, const QDate& Data);
// Model (2): "55" for the kind "NFE" in any case; the document's own model when it is one of the
// bills or invoices the layout names by their code (04, 06, 21, 22, 28, 29, 55), "06" for the
// electronic energy bill (66); else "01".
QString Modelo(const QString& Especie, const QString& Modelo = QString());
// Series (3): the digits of SERIE, "1" when it has none, left-aligned.
QString Serie(const QVariant& Serie);
// Number (6): the last six characters of DOCUMENTO, zero-filled.
QString NumeroDocumento(const QVariant& Documento);
void NumeroDocumento(TLinhaFixa& Linha, const QVariant& Documento);
// First-character series: the series with "-" turned into a blank, its first character (a blank
// for none), blank-padded to Tamanho.
QString SerieInicial(const QString& Serie, int Tamanho);
// Subseries (2): characters 2 and 3 of the series with "-" and "." turned into blanks, trimmed,
// blank-padded.
QString Subserie(const QString& Serie);
// CFOP (4): the whole part; NuloZeros: "0000" for a missing one (type 54), else refused.
QString Cfop(const QVariant& Cfop);
void Cfop(TLinhaFixa& Linha, const QVariant& Cfop, bool NuloZeros = false);
// Situation (1): "S" for a cancelled ("C") or denied ("G") document, else "N".
QString Situacao(const QString& SituacaoNfe);
// Amount 13: rounded to 2 decimals, 13 digits with 2 implied; null is 0, a negative refused.
void Valor13(TLinhaFixa& Linha, const QString& Campo, const QVariant& Valor);
// Rate 4: 4 digits with 2 implied decimals (12% is "1200"); null is 0.
void Aliquota4(TLinhaFixa& Linha, const QString& Campo, const QVariant& Aliquota);
// Implied-decimal number: Digitos digits, Decimais of them implied, rounded; null is 0.
void NumeroDecimal(TLinhaFixa& Linha, const QString& Campo, const QVariant& Valor, int Digitos, int Decimais);

// The informant's CNPJ: CGC without ".", "/" and "-" (types 10 and 90).
QString CnpjInformante(const QString& Cgc);
// The informant's registration (14) for type 10: the digits as typed, leading zeros kept;
// state "RO" zero-filled on the left, others left-aligned; 14 blanks when there is none.
// Anything but digits, "." and "-" is refused.
QString InscricaoInformante(const QVariant& Inscricao, const QString& Uf);
// True when the registration holds only digits, "." and "-" (or is empty).
bool InscricaoInformanteValida(const QVariant& Inscricao);
// The registration for type 90: without ".", "-" and "/", cut and padded to 14.
QString InscricaoInformante90(const QVariant& Inscricao);

// Check digits of a CNPJ (14 digits) and of a CPF (11 digits); false for any other length and
// for a number of one repeated digit.
bool CnpjValido(const QString& Digitos);
bool CpfValido(const QString& Digitos);

// The document a line comes from, for refusals: "nota 123, série 1, 05/01/2024".
QString ChaveDocumento(const QVariant& Documento, const QVariant& Serie, const QDate& Data);

}  // namespace SintegraCampos
