/*
 * Builds the free field and slip texts for bank 745 from wallet, agreement code and slip number.
 * The agreement code also takes the assignor's place on the printed agency line. File exchange is
 * refused.
 */
#include "Cob745.h"

#include "CobRegistro.h"

namespace Cobranca {

QString TBanco745::GetNomeBanco() const
{
    return QStringLiteral("CITIBANK");
}

QString TBanco745::CalcularDigitoNossoNumero(const TTitulo& ATitulo) const
{
    return ModuloCitibank(TCamposTitulo(ATitulo).NossoNumero(11));
}

QString TBanco745::GetCampoLivreCodigoBarra(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    const QString numero = c.NossoNumero(11);
    // 1 + 3 + 9 + 11 + 1 = 25 positions. The digit is computed from the same eleven positions as
    // in CalcularDigitoNossoNumero.
    return "3" + c.Carteira(3) + c.CodigoConvenio(9) + numero + ModuloCitibank(numero);
}

void TBanco745::FormatarBoleto(const TTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                               QString&, QString& AEspecieDocumento, QString& AUsoBanco) const
{
    const TCedente& cedente = ATitulo.Cedente;
    const TContaBancaria& conta = cedente.ContaBancaria;
    const QString dv = CalcularDigitoNossoNumero(ATitulo);
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 4) + "/" + Zeros(Trim(cedente.CodigoConvenio), 9);
    ANossoNumero = Zeros(ATitulo.NossoNumero, 10) + "-" + dv;
    // Other kinds leave the caller's text as it was, so it should be set before the call. The
    // wallet is not written at all.
    if (ATitulo.EspecieDocumento == edDuplicataMercantil)
        AEspecieDocumento = "DM";
    else if (ATitulo.EspecieDocumento == edDuplicataMercantialIndicacao)
        AEspecieDocumento = "DMI";
    AUsoBanco = Trim(conta.UsoBanco);
}

bool TBanco745::GerarRemessa(TCobranca&, QStringList&) const
{
    RecusarRemessa("745");
}

bool TBanco745::LerRetorno(TCobranca&, const QStringList&) const
{
    RecusarRetorno("745");
}

COBRANCA_REGISTRAR_BANCO(745)

} // namespace Cobranca
