/*
 * Supplies the slip rules of bank 094. The check digit covers the wallet and the slip number
 * together, so a change of either changes it. File exchange is declined by returning false.
 */
#include "Cob094.h"

#include "CobRegistro.h"

#include <algorithm>

namespace Cobranca {

QString TBanco094::GetNomeBanco() const
{
    return QStringLiteral("Banco FINAXIS");
}

QString TBanco094::CalcularDigitoNossoNumero(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    return DigitoRegraP(c.Carteira(2) + c.NossoNumero(10));
}

// Fills the 25 positions of the free field: 12 + 10 + 2 + 1. The slip's check digit is not part of
// it.
QString TBanco094::GetCampoLivreCodigoBarra(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    return c.CodigoCedente(12) + c.NossoNumero(10) + c.Carteira(2) + "3";
}

void TBanco094::FormatarBoleto(const TTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                               QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const
{
    const TCedente& cedente = ATitulo.Cedente;
    const TContaBancaria& conta = cedente.ContaBancaria;
    const QString dv = CalcularDigitoNossoNumero(ATitulo);
    // Seven is the least width; a code of nine characters prints at nine.
    const int w7 = std::max<int>(7, static_cast<int>(cedente.CodigoCedente.size()));
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 4) + "-" + conta.DigitoAgencia + "/"
        + Zeros(cedente.CodigoCedente, w7) + "-" + cedente.DigitoCodigoCedente;
    // Only the first ten characters print: "123456789012" gives "1234567890".
    ANossoNumero = Zeros(ATitulo.NossoNumero.left(10), 10) + "-" + dv;
    ACarteira = Zeros(ATitulo.Carteira, 2);
    AEspecieDocumento = "DM";
    // With a blank value the caller's AUsoBanco stays as it was.
    if (!Trim(conta.UsoBanco).isEmpty())
        AUsoBanco = Zeros(conta.UsoBanco, 7);
}

bool TBanco094::GerarRemessa(TCobranca&, QStringList&) const
{
    return false;
}

bool TBanco094::LerRetorno(TCobranca&, const QStringList&) const
{
    return false;
}

COBRANCA_REGISTRAR_BANCO(094)

} // namespace Cobranca
