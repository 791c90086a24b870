/*
 * Derives the check digit, bar code free field and slip fields of bank 246 from a title and its
 * account. Slip and bar code carry the same Modulo10 digit over branch, portfolio and number.
 * Requests for remittance or return files are refused.
 */
#include "Cob246.h"

#include "CobRegistro.h"

namespace Cobranca {

QString TBanco246::GetNomeBanco() const
{
    return QStringLiteral("ABC do Brasil");
}

QString TBanco246::CalcularDigitoNossoNumero(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    return Modulo10(c.CodigoAgencia(4) + c.Carteira(3) + c.NossoNumero(10));
}

QString TBanco246::GetCampoLivreCodigoBarra(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    // Adds up to 25 positions: 4 + 3 + 7 + 10 + 1. The last one repeats the
    // CalcularDigitoNossoNumero formula, so both must change together.
    return c.CodigoAgencia(4) + c.Carteira(3) + c.CodigoConvenio(7) + c.NossoNumero(10)
        + Modulo10(c.CodigoAgencia(4) + c.Carteira(3) + c.NossoNumero(10));
}

void TBanco246::FormatarBoleto(const TTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                               QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const
{
    const TCedente& cedente = ATitulo.Cedente;
    const TContaBancaria& conta = cedente.ContaBancaria;
    const QString dv = CalcularDigitoNossoNumero(ATitulo);
    AAgenciaCodigoCedente =
        Zeros(conta.CodigoAgencia, 5) + "/" + Zeros(cedente.CodigoCedente, 8) + cedente.DigitoCodigoCedente;
    // DigitoAgencia is only printed here; the check digit is computed without it.
    ANossoNumero = Zeros(conta.CodigoAgencia, 4) + Zeros(conta.DigitoAgencia, 1) + "/" + Zeros(ATitulo.Carteira, 3) + "/"
        + Zeros(ATitulo.NossoNumero, 10) + "-" + dv;
    ACarteira = Zeros(ATitulo.Carteira, 3);
    AEspecieDocumento = "DM";
    AUsoBanco = Trim(conta.UsoBanco);
}

bool TBanco246::GerarRemessa(TCobranca&, QStringList&) const
{
    // No return follows, so RecusarRemessa must not come back to this method.
    RecusarRemessa("246");
}

bool TBanco246::LerRetorno(TCobranca&, const QStringList&) const
{
    RecusarRetorno("246");
}

COBRANCA_REGISTRAR_BANCO(246)

} // namespace Cobranca
