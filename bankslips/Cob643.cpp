/*
 * Provides the check digit, free field and slip texts of bank 643. The digit covers agency, wallet
 * and slip number, and the free field adds the agreement code between wallet and number.
 * Remittance and return are refused.
 */
#include "Cob643.h"

#include "CobRegistro.h"

namespace Cobranca {

QString TBanco643::GetNomeBanco() const
{
    return QStringLiteral("Banco Pine S/A");
}

QString TBanco643::CalcularDigitoNossoNumero(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    return Modulo10(c.CodigoAgencia(4) + c.Carteira(3) + c.NossoNumero(10));
}

QString TBanco643::GetCampoLivreCodigoBarra(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    // 4 + 3 + 7 + 10 + 1 = 25 positions. The digit is worked out here a second time, so its parts
    // and widths must stay equal to those in CalcularDigitoNossoNumero.
    return c.CodigoAgencia(4) + c.Carteira(3) + c.CodigoConvenio(7) + c.NossoNumero(10)
        + Modulo10(c.CodigoAgencia(4) + c.Carteira(3) + c.NossoNumero(10));
}

void TBanco643::FormatarBoleto(const TTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                               QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const
{
    const TCedente& cedente = ATitulo.Cedente;
    const TContaBancaria& conta = cedente.ContaBancaria;
    const QString dv = CalcularDigitoNossoNumero(ATitulo);
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 4) + "/" + Zeros(cedente.CodigoCedente, 7);
    // The digit follows the ten positions of the number directly, with no hyphen, so the last
    // group has eleven characters.
    ANossoNumero = Zeros(conta.CodigoAgencia, 4) + "/" + Zeros(ATitulo.Carteira, 3) + "/"
        + Zeros(ATitulo.NossoNumero, 10) + dv;
    ACarteira = Zeros(ATitulo.Carteira, 3);
    AEspecieDocumento = "DM";
    AUsoBanco = conta.UsoBanco;
}

bool TBanco643::GerarRemessa(TCobranca&, QStringList&) const
{
    RecusarRemessa("643");
}

bool TBanco643::LerRetorno(TCobranca&, const QStringList&) const
{
    RecusarRetorno("643");
}

COBRANCA_REGISTRAR_BANCO(643)

} // namespace Cobranca
