/*
 * Builds a fixed-width text line field by field, padding each value to its field and throwing
 * ErroCampoFixo when a check fails. Amounts take two steps: TextoDecimal reduces a QVariant to
 * decimal text with a point, then DigitosDecimal scales and rounds that text digit by digit, so
 * the rounding does not depend on binary floating point. The field methods append to linha_ in
 * call order and return the line for chaining. ConfereTamanho compares the total width and belongs
 * after the last field.
 */
#include "U_CampoFixo.h"

#include "sql/Format.h"

#include <QLocale>

#include <cmath>

namespace {

// "-1.5" as a screen shows it: "-1,5".
QString Visivel(const QString& decimal) { return QString(decimal).replace(u'.', u','); }

// True for an empty text too. DigitosDecimal relies on this to accept ".5" and "5.", and tests
// separately that both parts are not empty.
bool SoDigitos(QStringView t)
{
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

}  // namespace

namespace {

QString MensagemCampo(const QString& registro, const QString& linha, const QString& campo, const QString& motivo)
{
    return QStringLiteral("Registro ") + registro + (linha.isEmpty() ? QString() : QStringLiteral(" (") + linha + u')')
           + QStringLiteral(", campo ") + campo + QStringLiteral(": ") + motivo + u'.';
}

}  // namespace

// The base class is built first, from parameters that have not been moved yet. mensagem_ is built
// from the members, because by then the parameters have been moved from; this works because the
// header declares it after the four public fields.
ErroCampoFixo::ErroCampoFixo(QString registro, QString linha, QString campo, QString motivo)
    : std::runtime_error(MensagemCampo(registro, linha, campo, motivo).toStdString()),
      Registro(std::move(registro)), Linha(std::move(linha)), Campo(std::move(campo)), Motivo(std::move(motivo)),
      mensagem_(MensagemCampo(Registro, Linha, Campo, Motivo))
{
}

QString TextoDecimal(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("0");
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // Infinity and NaN have no decimal text, so they give the empty result that callers treat
        // as "not a number".
        if (!std::isfinite(d))
            return {};
        // The 'f' format keeps exponents out of the text; DigitosDecimal would refuse "1e+20".
        return QString::number(d, 'f', QLocale::FloatingPointShortest);
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return v.toString();
    // Only trimmed here, not validated: "abc" or "1,5" passes through and is refused by
    // DigitosDecimal, which accepts digits, one point and a leading sign.
    case QMetaType::QString: {
        const QString t = v.toString().trimmed();
        return t.isEmpty() ? QStringLiteral("0") : t;
    }
    default:
        return {};
    }
}

QString DigitosDecimal(const QString& decimal, int decimais, bool& negativo)
{
    negativo = false;
    QStringView t(decimal);
    bool menos = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        menos = t.front() == u'-';
        t = t.mid(1);
    }
    const qsizetype ponto = t.indexOf(u'.');
    QStringView inteira = ponto < 0 ? t : t.left(ponto);
    QStringView fracao = ponto < 0 ? QStringView() : t.mid(ponto + 1);
    if ((inteira.isEmpty() && fracao.isEmpty()) || !SoDigitos(inteira) || !SoDigitos(fracao))
        return {};
    QString digitos = inteira.toString();
    // Kept digits first, then zeros for missing places: with 2 decimals "7.5" becomes "750" and
    // "7" becomes "700".
    digitos += fracao.left(decimais);
    for (qsizetype i = fracao.size(); i < decimais; ++i)
        digitos += u'0';
    // Half away from zero: the first dropped digit decides, whatever the sign.
    if (fracao.size() > decimais && fracao[decimais] >= u'5') {
        // Carries the rounding leftwards through the nines. "9.995" with 2 decimals starts as
        // "999", turns into "000", runs past the first digit and gets a 1 in front: "1000". With
        // no digits kept, as in ".5" with 0 decimals, the loop does not run and the result is "1".
        qsizetype i = digitos.size() - 1;
        for (; i >= 0; --i) {
            if (digitos[i] == u'9') {
                digitos[i] = u'0';
            } else {
                digitos[i] = QChar(digitos[i].unicode() + 1);
                break;
            }
        }
        if (i < 0)
            digitos.prepend(u'1');
    }
    // Leading zeros go, except the last digit, so that the size the callers compare with the field
    // width counts significant digits only.
    qsizetype zeros = 0;
    while (zeros < digitos.size() - 1 && digitos[zeros] == u'0')
        ++zeros;
    digitos = digitos.mid(zeros);
    if (digitos.isEmpty())
        digitos = QStringLiteral("0");
    // Decided after rounding, so "-0.004" with 2 decimals is a plain "0" and is not refused as
    // negative.
    negativo = menos && digitos != u"0";
    return digitos;
}

TLinhaFixa::TLinhaFixa(QString registro, QString linha) : registro_(std::move(registro)), linhaChave_(std::move(linha)) {}

void TLinhaFixa::Recusa(const QString& campo, const QString& motivo) const
{
    throw ErroCampoFixo(registro_, linhaChave_, campo, motivo);
}

TLinhaFixa& TLinhaFixa::Literal(QStringView texto)
{
    linha_.Append(texto);
    return *this;
}

TLinhaFixa& TLinhaFixa::Texto(const QString& campo, const QString& valor, int tamanho, ExcessoTexto excesso)
{
    // Checked over the whole value before any cut, so a control character in the part that would
    // be truncated is refused as well.
    for (QChar c : valor)
        if (c.unicode() < 32 || c.unicode() == 127)
            Recusa(campo, QStringLiteral("o texto \"%1\" contém um caractere de controle").arg(valor));
    QString t = valor;
    if (t.size() > tamanho) {
        if (excesso == ExcessoTexto::Recusa)
            Recusa(campo, QStringLiteral("o texto \"%1\" tem %2 caracteres e o campo %3").arg(valor).arg(valor.size()).arg(tamanho));
        t.truncate(tamanho);
    }
    linha_.AppendField(t.leftJustified(tamanho, u' '), campo);
    return *this;
}

TLinhaFixa& TLinhaFixa::Numero(const QString& campo, const QString& digitos, int tamanho)
{
    // The text is not trimmed: an empty one counts as 0, but one with a blank in it is refused.
    const QString t = digitos.isEmpty() ? QStringLiteral("0") : digitos;
    if (!SoDigitos(t))
        Recusa(campo, QStringLiteral("\"%1\" não é um número sem sinal").arg(digitos));
    if (t.size() > tamanho)
        Recusa(campo, QStringLiteral("o número %1 tem mais de %2 dígitos").arg(t).arg(tamanho));
    linha_.AppendField(t.rightJustified(tamanho, u'0'), campo);
    return *this;
}

TLinhaFixa& TLinhaFixa::Numero(const QString& campo, qint64 valor, int tamanho)
{
    if (valor < 0)
        Recusa(campo, QStringLiteral("o número %1 é negativo").arg(valor));
    return Numero(campo, QString::number(valor), tamanho);
}

TLinhaFixa& TLinhaFixa::Valor(const QString& campo, const QVariant& valor, int tamanho, int decimais, SinalCampo sinal)
{
    const QString decimal = TextoDecimal(valor);
    bool negativo = false;
    const QString digitos = decimal.isEmpty() ? QString() : DigitosDecimal(decimal, decimais, negativo);
    if (digitos.isEmpty())
        Recusa(campo, QStringLiteral("\"%1\" não é um valor numérico").arg(valor.toString()));
    if (negativo && sinal == SinalCampo::Recusa)
        Recusa(campo, QStringLiteral("o valor %1 é negativo").arg(Visivel(decimal)));
    // The sign takes one position of the field: -1.5 in 6 positions with 2 decimals and
    // SinalCampo::Mantem gives "-00150", and a sixth digit would no longer fit.
    const int largura = negativo ? tamanho - 1 : tamanho;
    if (digitos.size() > largura)
        Recusa(campo, QStringLiteral("o valor %1 não cabe em %2 posições").arg(Visivel(decimal)).arg(tamanho));
    linha_.AppendField((negativo ? QStringLiteral("-") : QString()) + digitos.rightJustified(largura, u'0'), campo);
    return *this;
}

TLinhaFixa& TLinhaFixa::Data(const QString& campo, const QDate& valor, const QString& formato, QChar vazio)
{
    if (!valor.isValid()) {
        if (vazio.isNull())
            Recusa(campo, QStringLiteral("a data não foi informada"));
        // The filler needs the width the format would give, so a sample date is formatted and
        // measured: "yyyyMMdd" gives 8 characters.
        linha_.AppendField(QString(QLocale::c().toString(QDate(2000, 1, 1), formato).size(), vazio), campo);
        return *this;
    }
    linha_.AppendField(QLocale::c().toString(valor, formato), campo);
    return *this;
}

TLinhaFixa& TLinhaFixa::Figura(const QString& campo, const QVariant& valor, const QString& picture, int tamanho)
{
    const QString decimal = TextoDecimal(valor);
    bool negativo = false;
    // The digits are discarded; the call only proves that the text is a decimal before
    // FormatDecimal receives it.
    if (decimal.isEmpty() || DigitosDecimal(decimal, 0, negativo).isEmpty())
        Recusa(campo, QStringLiteral("\"%1\" não é um valor numérico").arg(valor.toString()));
    const QString t = sql::FormatDecimal(picture, decimal);
    if (t.size() != tamanho)
        Recusa(campo, QStringLiteral("o valor %1 não cabe em %2 posições").arg(Visivel(decimal)).arg(tamanho));
    linha_.AppendField(t, campo);
    return *this;
}

const TLinhaFixa& TLinhaFixa::ConfereTamanho(int esperado) const
{
    // The error names the whole line instead of a field, since a wrong total cannot be traced to
    // one of them.
    if (Tamanho() != esperado)
        throw ErroCampoFixo(registro_, linhaChave_, QStringLiteral("(linha inteira)"),
                            QStringLiteral("a linha tem %1 posições e o registro %2").arg(Tamanho()).arg(esperado));
    return *this;
}
