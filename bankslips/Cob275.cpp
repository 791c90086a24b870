/*
 * Turns a title into the check digit, bar code free field and slip fields of bank 275, and refuses
 * remittance and return files. The number's check digit goes on the slip only; the free field
 * carries the account's digit instead.
 */
#include "Cob275.h"

#include "CobRegistro.h"

namespace Cobranca {

QString TBanco275::GetNomeBanco() const
{
    return QStringLiteral("Banco Real S.A.");
}

QString TBanco275::CalcularDigitoNossoNumero(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    // Order matters, since Modulo10 weights digits by position: number, branch, account, 15 + 4 +
    // 7 = 26 positions.
    return Modulo10(c.NossoNumero(15) + c.CodigoAgencia(4) + c.NumeroConta(7));
}

QString TBanco275::GetCampoLivreCodigoBarra(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    // Fills 25 positions as 4 + 7 + 1 + 13.
    return c.CodigoAgencia(4) + c.NumeroConta(7) + c.DigitoConta(1) + c.NossoNumero(13);
}

void TBanco275::FormatarBoleto(const TTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                               QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const
{
    const TContaBancaria& conta = ATitulo.Cedente.ContaBancaria;
    const QString dv = CalcularDigitoNossoNumero(ATitulo);
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 4) + "/" + Zeros(conta.NumeroConta, 7) + "-" + conta.DigitoConta;
    ANossoNumero = Zeros(ATitulo.NossoNumero, 15) + "-" + dv;
    ACarteira = Zeros(ATitulo.Carteira, 1);
    AEspecieDocumento = QString();
    AUsoBanco = Trim(conta.UsoBanco);
}

bool TBanco275::GerarRemessa(TCobranca&, QStringList&) const
{
    // Control has to leave through this call, as the method returns no value after it.
    RecusarRemessa("275");
}

bool TBanco275::LerRetorno(TCobranca&, const QStringList&) const
{
    RecusarRetorno("275");
}

COBRANCA_REGISTRAR_BANCO(275)

} // namespace Cobranca
