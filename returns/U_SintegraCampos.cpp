/*
 * Turns database values into the fixed-width fields of the Sintegra records. The functions that
 * return a QString work out a field's text; those that take a TLinhaFixa append the field to that
 * line, so they have to be called in the order of the layout. Where both forms share a name, the
 * appending one builds on the other. Null values pass through the local Texto and arrive as an
 * empty text, which each derivation then maps to its own default. The CNPJ and CPF checks stand
 * apart and expect bare digits.
 */
#include "U_SintegraCampos.h"

#include "textfile/Windows1252.h"

namespace SintegraCampos {

namespace {

QString Texto(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

QString Remove(QString t, std::initializer_list<const char*> partes)
{
    for (const char* p : partes)
        t.remove(QString::fromUtf8(p));
    return t;
}

}  // namespace

QString TextoLimpo(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        // A surrogate pair is one character in two code units: it gives a single "?" and the low
        // half is skipped, so an emoji between A and B becomes "A?B".
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
            r += u'?';
            ++i;
        } else if (c.unicode() < 32 || (c.unicode() >= 127 && c.unicode() < 160)) {
            // DEL and the C1 controls too.
            r += u' ';
        } else if (textfile::Windows1252Byte(c.unicode()) < 0) {
            r += u'?';
        } else {
            r += c;
        }
    }
    return r;
}

QString SoDigitos(const QString& texto)
{
    // Compares with ASCII 0 to 9 on purpose: QChar::isDigit would also let through the digits of
    // other scripts.
    QString r;
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9')
            r += c;
    return r;
}

QString RetiraEspacosEnter(const QString& texto)
{
    QString r;
    for (QChar c : texto)
        if (c != u' ' && c != u'\r' && c != u'\n' && c != u'\t')
            r += c;
    return r;
}

QString Ajusta(const QString& texto, int tamanho)
{
    // The result has exactly tamanho characters: with 3, "ABCDE" gives "ABC" and "A" gives "A" and
    // two blanks.
    return texto.left(tamanho).leftJustified(tamanho, u' ');
}

void CnpjContraparte(TLinhaFixa& linha, const QString& uf, const QVariant& cpfCnpj)
{
    // Abroad the stored number is not even looked at, whatever it holds.
    if (uf.trimmed() == u"EX") {
        linha.Literal(QStringLiteral("00000000000000"));
        return;
    }
    // The digits only: the marks and the text "CPF" some registers carry go with the rest.
    linha.Numero(QStringLiteral("CNPJ"), SoDigitos(Texto(cpfCnpj)), 14);
}

QString InscricaoContraparte(const QString& uf, const QString& tipoEntidade, const QVariant& rgInscricao, bool)
{
    // The agreement's layout takes a registration as its digits alone, or the word "ISENTO" for
    // whoever has none: the issuer marks, separators and letters of an identity card go.
    const QString isento = Ajusta(QStringLiteral("ISENTO"), 14);
    if (uf.trimmed() == u"EX" || tipoEntidade.trimmed() == u"F")
        return isento;
    const QString t = Texto(rgInscricao).toUpper();
    const QString d = SoDigitos(t);
    // The word wins over any digits beside it, so "Isento 123" is still "ISENTO". Otherwise
    // "12.345.678-9" becomes "123456789" and five blanks, and digits past the fourteenth are cut.
    if (d.isEmpty() || t.contains(QStringLiteral("ISENTO")) || t.contains(QStringLiteral("I S E N T O")))
        return isento;
    return Ajusta(d, 14);
}

void InscricaoContraparte(TLinhaFixa& linha, const QString& uf, const QString& tipoEntidade, const QVariant& rgInscricao,
                          bool semEspacos)
{
    linha.Texto(QStringLiteral("Inscrição Estadual"), InscricaoContraparte(uf, tipoEntidade, rgInscricao, semEspacos), 14);
}

void DataDocumento(TLinhaFixa& linha, const QDate& data)
{
    linha.Data(QStringLiteral("Data"), data, QStringLiteral("yyyyMMdd"));
}

QString Modelo(const QString& especie, const QString& modelo)
{
    // The kind is decided before the model is read: "nfe" with model "01" gives "55".
    if (especie.trimmed().compare(u"NFE", Qt::CaseInsensitive) == 0)
        return QStringLiteral("55");
    // The bills and the producer's invoice keep their own code; any other paper invoice is model 1.
    // The agreement's table has no electronic energy bill (NF3e, 66): it is the energy bill, 06.
    static const QStringList proprios{QStringLiteral("04"), QStringLiteral("06"), QStringLiteral("21"), QStringLiteral("22"),
                                      QStringLiteral("28"), QStringLiteral("29"), QStringLiteral("55")};
    // Pads a model stored as a number, so "6" matches "06"; an empty one becomes "00", is not in
    // the list and ends as "01".
    const QString m = modelo.trimmed().rightJustified(2, u'0');
    if (m == u"66")
        return QStringLiteral("06");
    return proprios.contains(m) ? m : QStringLiteral("01");
}

QString Serie(const QVariant& serie)
{
    QString d = SoDigitos(Texto(serie));
    if (d.isEmpty())
        d = QStringLiteral("1");
    // "A12" gives "12" and a blank; "1234" is cut to "123".
    return Ajusta(d, 3);
}

QString NumeroDocumento(const QVariant& documento)
{
    const QString t = Texto(documento).trimmed();
    // Leading characters are dropped, not refused: "1234567" gives "234567".
    return t.size() > 6 ? t.right(6) : t;
}

void NumeroDocumento(TLinhaFixa& linha, const QVariant& documento)
{
    linha.Numero(QStringLiteral("Número"), NumeroDocumento(documento), 6);
}

QString SerieInicial(const QString& serie, int tamanho)
{
    QString t = serie;
    t.replace(u'-', u' ');
    // "U-1" gives "U", while "-1" gives a blank, because the hyphen is replaced before the first
    // character is taken.
    return Ajusta(t.left(1), tamanho);
}

QString Subserie(const QString& serie)
{
    QString t = serie;
    t.replace(u'-', u' ').replace(u'.', u' ');
    // Trimmed after the cut, so a character beyond the third is not pulled in: "U-1" becomes "U
    // 1", the cut takes " 1", and the result is "1" and a blank.
    return Ajusta(t.mid(1, 2).trimmed(), 2);
}

QString Cfop(const QVariant& cfop)
{
    if (cfop.isNull())
        return QString();
    QString t = TextoDecimal(cfop);
    // Cuts at the decimal point without rounding: "5102.00" gives "5102".
    const qsizetype ponto = t.indexOf(u'.');
    if (ponto >= 0)
        t.truncate(ponto);
    return t;
}

void Cfop(TLinhaFixa& linha, const QVariant& cfop, bool nuloZeros)
{
    if (cfop.isNull() && nuloZeros) {
        linha.Literal(QStringLiteral("0000"));
        return;
    }
    if (cfop.isNull())
        linha.Recusa(QStringLiteral("CFOP"), QStringLiteral("o CFOP não foi informado"));
    linha.Numero(QStringLiteral("CFOP"), Cfop(cfop), 4);
}

QString Situacao(const QString& situacaoNfe)
{
    const QString s = situacaoNfe.trimmed();
    // The comparison is case-sensitive; a blank or unknown situation counts as "N".
    return s == u"C" || s == u"G" ? QStringLiteral("S") : QStringLiteral("N");
}

void Valor13(TLinhaFixa& linha, const QString& campo, const QVariant& valor)
{
    // The 13 digits include the two decimals: 1234.56 is written as "0000000123456".
    linha.Valor(campo, valor, 13, 2);
}

void Aliquota4(TLinhaFixa& linha, const QString& campo, const QVariant& aliquota)
{
    linha.Valor(campo, aliquota, 4, 2);
}

void NumeroDecimal(TLinhaFixa& linha, const QString& campo, const QVariant& valor, int digitos, int decimais)
{
    linha.Valor(campo, valor, digitos, decimais);
}

QString CnpjInformante(const QString& cgc)
{
    return Remove(cgc.trimmed(), {".", "/", "-"});
}

bool InscricaoInformanteValida(const QVariant& inscricao)
{
    for (QChar c : Texto(inscricao).trimmed())
        if (!(c.isDigit() && c.unicode() < 128) && c != u'.' && c != u'-')
            return false;
    return true;
}

QString InscricaoInformante(const QVariant& inscricao, const QString& uf)
{
    // Only null gives blanks for every state; an empty text that is not null becomes 14 zeros in
    // "RO".
    if (inscricao.isNull())
        return QString(14, u' ');
    const QString d = Remove(Texto(inscricao).trimmed(), {".", "-"}).left(14);
    // "1.234-5" gives "00000000012345" in "RO" and "12345" with nine blanks elsewhere.
    if (uf.trimmed() == u"RO")
        return d.rightJustified(14, u'0');
    return Ajusta(d, 14);
}

QString InscricaoInformante90(const QVariant& inscricao)
{
    return Ajusta(Remove(Texto(inscricao).trimmed(), {".", "-", "/"}), 14);
}

namespace {

bool RepeteUmDigito(const QString& d)
{
    // Needs a non-empty text because of front(); SoDigitosTem checks the length first.
    return d.count(d.front()) == d.size();
}

// The check digit of the first n digits with weights running down from peso, back to 2 (the
// CNPJ restarts them at 9).
int Digito(const QString& d, int n, int peso, bool reinicia)
{
    // For the CPF digits 123456789 the weights 10 to 2 sum to 210, remainder 1, so the first check
    // digit is 0. With that 0 appended, the weights 11 to 2 sum to 255, remainder 2, so the second
    // is 9.
    int soma = 0;
    for (int i = 0; i < n; ++i) {
        soma += (d[i].unicode() - u'0') * peso;
        if (--peso < 2 && reinicia)
            peso = 9;
    }
    const int r = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0.
    return r < 2 ? 0 : 11 - r;
}

bool SoDigitosTem(const QString& d, int tamanho)
{
    return d.size() == tamanho && SoDigitos(d) == d && !RepeteUmDigito(d);
}

}  // namespace

bool CnpjValido(const QString& d)
{
    // SoDigitosTem must stay first: it guarantees the 14 digits that the indexes rely on. The
    // second check digit also covers the first one.
    return SoDigitosTem(d, 14) && Digito(d, 12, 5, true) == d[12].unicode() - u'0'
           && Digito(d, 13, 6, true) == d[13].unicode() - u'0';
}

bool CpfValido(const QString& d)
{
    return SoDigitosTem(d, 11) && Digito(d, 9, 10, false) == d[9].unicode() - u'0'
           && Digito(d, 10, 11, false) == d[10].unicode() - u'0';
}

QString ChaveDocumento(const QVariant& documento, const QVariant& serie, const QDate& data)
{
    // The three texts go in with one arg call, so a "%1" inside a document or series is not taken
    // for a placeholder.
    return QStringLiteral("nota %1, série %2, %3")
        .arg(Texto(documento).trimmed(), Texto(serie).trimmed(), data.toString(QStringLiteral("dd/MM/yyyy")));
}

}  // namespace SintegraCampos
