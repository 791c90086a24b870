/*
 * Computes the slip number digit for bank 422 and places it in the free field and on the slip.
 * Both outputs go through CalcularDigitoNossoNumero, so a change to its rule reaches them
 * together. Remittance and return are refused rather than answered with a result.
 */
#include "Cob422.h"

#include "CobRegistro.h"

namespace Cobranca {

QString TBanco422::GetNomeBanco() const
{
    return QStringLiteral("Banco Safra");
}

QString TBanco422::CalcularDigitoNossoNumero(const TTitulo& ATitulo) const
{
    return ModuloSafra(TCamposTitulo(ATitulo).NossoNumero(8), 9, false);
}

QString TBanco422::GetCampoLivreCodigoBarra(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    // 1 + 5 + 8 + 1 + 8 + 1 + 1 = 25 positions. The account number fills the eight positions here,
    // while the slip prints the assignor code; the assignor's digit follows in both.
    return "7" + c.CodigoAgencia(5) + c.NumeroConta(8) + c.DigitoCodigoCedente(1) + c.NossoNumero(8)
        + CalcularDigitoNossoNumero(ATitulo) + "2";
}

void TBanco422::FormatarBoleto(const TTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                               QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const
{
    const TCedente& cedente = ATitulo.Cedente;
    const TContaBancaria& conta = cedente.ContaBancaria;
    const QString dv = CalcularDigitoNossoNumero(ATitulo);
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 5) + "/" + Zeros(cedente.CodigoCedente, 8) + "-"
        + Zeros(cedente.DigitoCodigoCedente, 1);
    ANossoNumero = Zeros(ATitulo.NossoNumero, 8) + "-" + dv;
    ACarteira = Zeros(ATitulo.Carteira, 2);
    AEspecieDocumento = "DM";
    AUsoBanco = Trim(conta.UsoBanco);
}

bool TBanco422::GerarRemessa(TCobranca&, QStringList&) const
{
    RecusarRemessa("422");
}

bool TBanco422::LerRetorno(TCobranca&, const QStringList&) const
{
    RecusarRetorno("422");
}

COBRANCA_REGISTRAR_BANCO(422)

} // namespace Cobranca
