#pragma once
// The fields of the fixed-width returns (GIA, Sintegra, DIME, DMA, DIEF). Every value is checked
// against its field before it joins the line, so no line ever leaves with a wrong width or a
// shifted field: a value that does not fit is refused with an error naming the record, the line
// and the field, and the caller writes nothing.

#include <QDate>
#include <QString>
#include <QVariant>

#include <stdexcept>

#include "textfile/TextFile.h"

// A value that does not fit its field. Registro names the record ("CR 05", "Registro 22"),
// Linha says which line (its number or its key, e.g. "CFOP 5102"; may be empty).
class ErroCampoFixo : public std::runtime_error {
public:
    ErroCampoFixo(QString Registro, QString Linha, QString Campo, QString Motivo);

    // "Registro 22 (CFOP 5102), campo VALOR_CONTABIL: o valor -1,00 é negativo."
    const QString& Mensagem() const noexcept { return mensagem_; }
    QString Registro;
    QString Linha;
    QString Campo;
    QString Motivo;

private:
    QString mensagem_;
};

// What a negative amount does: refused (most returns have no sign position), or written with
// its "-" inside the field's width.
enum class SinalCampo { Recusa, Mantem };
// What a text longer than its field does: refused, or cut to the width (free descriptions the
// layouts allow to truncate).
enum class ExcessoTexto { Recusa, Corta };

// One line built field by field, left to right.
class TLinhaFixa {
public:
    TLinhaFixa(QString Registro, QString Linha = {});

    // Written as it stands: the record type, fixed codes and fillers.
    TLinhaFixa& Literal(QStringView Texto);
    // Text aligned to the left, blanks up to Tamanho. Control characters refused.
    TLinhaFixa& Texto(const QString& Campo, const QString& Valor, int Tamanho,
                      ExcessoTexto Excesso = ExcessoTexto::Recusa);
    // Digits filled with zeros on the left. Anything but digits (an empty text is 0) or more
    // digits than Tamanho is refused; so is a negative integer.
    TLinhaFixa& Numero(const QString& Campo, const QString& Digitos, int Tamanho);
    TLinhaFixa& Numero(const QString& Campo, qint64 Valor, int Tamanho);
    // An amount with Decimais implied digits ("1234.565" → 123457 with 2), rounded half away from
    // zero, filled with zeros on the left. Valor is an exact decimal text with a point (what
    // numeric columns give), an integer or a double (taken by its shortest exact form); null is
    // 0. A negative amount is refused, or with SinalCampo::Mantem written as "-" followed by the
    // zero-filled digits in the same width.
    TLinhaFixa& Valor(const QString& Campo, const QVariant& Valor, int Tamanho, int Decimais = 2,
                      SinalCampo Sinal = SinalCampo::Recusa);
    // A date by a Qt picture ("yyyyMMdd", "ddMMyyyy", "MMyyyy"). A null date is refused, or, with
    // Vazio given, fills the field with that character.
    TLinhaFixa& Data(const QString& Campo, const QDate& Valor, const QString& Formato, QChar Vazio = QChar());
    // A number through a display picture ("0###", sql::FormatDecimal's rules); the result must be
    // exactly Tamanho characters long.
    TLinhaFixa& Figura(const QString& Campo, const QVariant& Valor, const QString& Picture, int Tamanho);

    // Refused unless the line has exactly Esperado characters (the record table's width).
    const TLinhaFixa& ConfereTamanho(int Esperado) const;

    const QString& Texto() const { return linha_.Text(); }
    qsizetype Tamanho() const { return linha_.Text().size(); }
    // The line with its fields named, for textfile::Writer (a character Windows-1252 cannot hold
    // is then reported with the field's name).
    const textfile::Line& Linha() const { return linha_; }

    [[noreturn]] void Recusa(const QString& Campo, const QString& Motivo) const;

private:
    QString registro_;
    QString linhaChave_;
    textfile::Line linha_;
};

// The exact decimal text of a value ("-12.5"), with a point: numeric text as it stands, integers,
// doubles by their shortest exact form, null as "0". Empty for anything that is not a number.
QString TextoDecimal(const QVariant& Valor);
// Digits of Decimal scaled by 10^Decimais, rounded half away from zero, without sign; Negativo
// says whether the rounded amount is below zero. Empty for a text that is not a decimal.
QString DigitosDecimal(const QString& Decimal, int Decimais, bool& Negativo);
