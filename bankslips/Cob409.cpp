/*
 * Forms the free field and slip texts for bank 409 around a slip number with two chained check
 * digits. The first digit covers the ten-position number, and the second covers the number
 * together with the first. Bar code and slip both derive the pair from the same ten positions, so
 * they show the same digits.
 */
#include "Cob409.h"

#include "CobRegistro.h"

namespace Cobranca {

namespace {

// The second check digit, over "1" + slip number + its digit.
QString SegundoDigito(const QString& numero, const QString& dv)
{
    // The order matters: dv must be known first. With number 0000000012 and dv 3, the digits
    // weighted are 100000000123.
    return Modulo11("1" + numero + dv, 9, false);
}

} // namespace

QString TBanco409::GetNomeBanco() const
{
    return QStringLiteral("UNIBANCO");
}

QString TBanco409::CalcularDigitoNossoNumero(const TTitulo& ATitulo) const
{
    return Modulo11(TCamposTitulo(ATitulo).NossoNumero(10), 9, false);
}

QString TBanco409::GetCampoLivreCodigoBarra(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    const QString numero = c.NossoNumero(10);
    const QString dv = CalcularDigitoNossoNumero(ATitulo);
    // 2 + 6 + 4 + 1 + 10 + 1 + 1 = 25 positions. A due date of 5 March 2024 enters as 240305; an
    // invalid QDate would format as an empty string and shorten the field.
    return "04" + ATitulo.DataVencimento.Date().toString(QStringLiteral("yyMMdd")) + c.CodigoAgencia(4)
        + c.DigitoAgencia(1) + numero + dv + SegundoDigito(numero, dv);
}

void TBanco409::FormatarBoleto(const TTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                               QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const
{
    const TCedente& cedente = ATitulo.Cedente;
    const TContaBancaria& conta = cedente.ContaBancaria;
    const QString dv = CalcularDigitoNossoNumero(ATitulo);
    const QString numero = TCamposTitulo(ATitulo).NossoNumero(10);
    AAgenciaCodigoCedente = FormatarCampo(conta.CodigoAgencia, 4, false, QLatin1Char(' ')) + "-"
        + Zeros(conta.DigitoAgencia, 1) + "/" + Zeros(cedente.CodigoCedente, 6) + "-"
        + Zeros(cedente.DigitoCodigoCedente, 1);
    // The leading 1 is the same one that SegundoDigito puts in front of the number.
    ANossoNumero = "1/" + numero + dv + "/" + SegundoDigito(numero, dv);
    ACarteira = FormatarCampo(ATitulo.Carteira, 3, true, QLatin1Char(' '));
    AEspecieDocumento = "DM";
    AUsoBanco = Trim(conta.UsoBanco);
}

bool TBanco409::GerarRemessa(TCobranca&, QStringList&) const
{
    RecusarRemessa("409");
}

bool TBanco409::LerRetorno(TCobranca&, const QStringList&) const
{
    RecusarRetorno("409");
}

COBRANCA_REGISTRAR_BANCO(409)

} // namespace Cobranca
