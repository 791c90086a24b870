/*
 * Supplies the slip rules of bank 457, with a digit over wallet and slip number. That digit is
 * printed on the slip but has no place in the free field, which carries agency, wallet, number and
 * account. Files are not produced or read: both methods return false without throwing, so a caller
 * has to look at the result.
 */
#include "Cob457.h"

#include "CobRegistro.h"

#include <algorithm>

namespace Cobranca {

QString TBanco457::GetNomeBanco() const
{
    return QStringLiteral("UY3");
}

QString TBanco457::CalcularDigitoNossoNumero(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    return DigitoRegraP(c.Carteira(2) + c.NossoNumero(11));
}

QString TBanco457::GetCampoLivreCodigoBarra(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    // 4 + 2 + 11 + 7 + 1 = 25 positions.
    return c.CodigoAgencia(4) + c.Carteira(2) + c.NossoNumero(11) + c.NumeroConta(7) + "0";
}

void TBanco457::FormatarBoleto(const TTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                               QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const
{
    const TCedente& cedente = ATitulo.Cedente;
    const TContaBancaria& conta = cedente.ContaBancaria;
    const QString dv = CalcularDigitoNossoNumero(ATitulo);
    // Seven is a minimum, not a limit: 12345 is printed as 0012345, and a code of nine characters
    // keeps all nine.
    const int w7 = std::max<int>(7, static_cast<int>(cedente.CodigoCedente.size()));
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 4) + "-" + conta.DigitoAgencia + "/"
        + Zeros(cedente.CodigoCedente, w7) + "-" + cedente.DigitoCodigoCedente;
    ANossoNumero = Zeros(ATitulo.Carteira, 2) + "/" + Zeros(ATitulo.NossoNumero, 11) + "-" + dv;
    ACarteira = Zeros(ATitulo.Carteira, 2);
    AEspecieDocumento = "DM";
    AUsoBanco = conta.UsoBanco;
}

bool TBanco457::GerarRemessa(TCobranca&, QStringList&) const
{
    return false;
}

bool TBanco457::LerRetorno(TCobranca&, const QStringList&) const
{
    return false;
}

COBRANCA_REGISTRAR_BANCO(457)

} // namespace Cobranca
