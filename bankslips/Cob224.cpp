/*
 * Builds the bar code free field and the printed slip fields of bank 224 from a title that it only
 * reads. One check digit over branch, portfolio and number appears in both results: the slip takes
 * it from CalcularDigitoNossoNumero, the free field repeats the formula inline. Files are not
 * handled.
 */
#include "Cob224.h"

#include "CobRegistro.h"

namespace Cobranca {

QString TBanco224::GetNomeBanco() const
{
    return QStringLiteral("BANCO FIBRA");
}

QString TBanco224::CalcularDigitoNossoNumero(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    return Modulo10(c.CodigoAgencia(4) + c.Carteira(3) + c.NossoNumero(10));
}

QString TBanco224::GetCampoLivreCodigoBarra(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    // The widths 4 + 3 + 7 + 10 + 1 fill the 25 positions of the free field. The Modulo10 input
    // must match the one in CalcularDigitoNossoNumero, or slip and bar code would show different
    // digits.
    return c.CodigoAgencia(4) + c.Carteira(3) + c.CodigoConvenio(7) + c.NossoNumero(10)
        + Modulo10(c.CodigoAgencia(4) + c.Carteira(3) + c.NossoNumero(10));
}

void TBanco224::FormatarBoleto(const TTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                               QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const
{
    const TCedente& cedente = ATitulo.Cedente;
    const TContaBancaria& conta = cedente.ContaBancaria;
    const QString dv = CalcularDigitoNossoNumero(ATitulo);
    AAgenciaCodigoCedente =
        Zeros(conta.CodigoAgencia, 4) + "/" + Zeros(cedente.CodigoCedente, 9) + cedente.DigitoCodigoCedente;
    ANossoNumero = Zeros(conta.CodigoAgencia, 4) + "/" + Zeros(ATitulo.Carteira, 3) + "/"
        + Zeros(ATitulo.NossoNumero, 10) + "-" + dv;
    ACarteira = Zeros(ATitulo.Carteira, 3);
    AEspecieDocumento = "DM";
    AUsoBanco = conta.UsoBanco;
}

bool TBanco224::GerarRemessa(TCobranca&, QStringList&) const
{
    return false;
}

bool TBanco224::LerRetorno(TCobranca&, const QStringList&) const
{
    return false;
}

COBRANCA_REGISTRAR_BANCO(224)

} // namespace Cobranca
