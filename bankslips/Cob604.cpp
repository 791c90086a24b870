/*
 * Assembles the free field and slip texts for bank 604 from agency, wallet, agreement code and
 * slip number. The modulo 10 digit leaves the agreement code out, though the free field carries
 * it. Both file methods refuse and have no value to return.
 */
#include "Cob604.h"

#include "CobRegistro.h"

namespace Cobranca {

QString TBanco604::GetNomeBanco() const
{
    return QStringLiteral("BANCO INDUSTRIAL DO BRASIL");
}

QString TBanco604::CalcularDigitoNossoNumero(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    return Modulo10(c.CodigoAgencia(4) + c.Carteira(3) + c.NossoNumero(10));
}

QString TBanco604::GetCampoLivreCodigoBarra(const TTitulo& ATitulo) const
{
    // The digit expression repeats the one in CalcularDigitoNossoNumero; change both together, or
    // the bar code and the printed number will disagree. The widths are 4 + 3 + 7 + 10 + 1 = 25.
    const TCamposTitulo c(ATitulo);
    return c.CodigoAgencia(4) + c.Carteira(3) + c.CodigoConvenio(7) + c.NossoNumero(10)
        + Modulo10(c.CodigoAgencia(4) + c.Carteira(3) + c.NossoNumero(10));
}

void TBanco604::FormatarBoleto(const TTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                               QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const
{
    const TCedente& cedente = ATitulo.Cedente;
    const TContaBancaria& conta = cedente.ContaBancaria;
    const QString dv = CalcularDigitoNossoNumero(ATitulo);
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 4) + Zeros(conta.DigitoAgencia, 1) + "/"
        + Zeros(cedente.CodigoCedente, 8) + Zeros(cedente.DigitoCodigoCedente, 1);
    // Agency and wallet are printed before the number because the digit at the end covers them
    // too; the agency's own digit is shown but not weighted.
    ANossoNumero = Zeros(conta.CodigoAgencia, 4) + Zeros(conta.DigitoAgencia, 1) + "/" + Zeros(ATitulo.Carteira, 3) + "/"
        + Zeros(ATitulo.NossoNumero, 10) + "-" + dv;
    ACarteira = Zeros(ATitulo.Carteira, 3);
    AEspecieDocumento = "DM";
    AUsoBanco = Trim(conta.UsoBanco);
}

bool TBanco604::GerarRemessa(TCobranca&, QStringList&) const
{
    RecusarRemessa("604");
}

bool TBanco604::LerRetorno(TCobranca&, const QStringList&) const
{
    RecusarRetorno("604");
}

COBRANCA_REGISTRAR_BANCO(604)

} // namespace Cobranca
