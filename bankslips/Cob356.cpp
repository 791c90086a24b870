/*
 * Produces the free field and printed texts for bank 356 from agency, account and slip number.
 * Each output computes its own modulo 10 digit over those three parts, with the slip number at a
 * different width each time. Files are not exchanged for this bank, and both file methods end in a
 * refusing call.
 */
#include "Cob356.h"

#include "CobRegistro.h"

namespace Cobranca {

QString TBanco356::GetNomeBanco() const
{
    return QStringLiteral("Banco Real ABN AMRO");
}

QString TBanco356::CalcularDigitoNossoNumero(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    // The slip number enters at 15 positions here, at 13 in the free field and at 7 on the slip.
    return Modulo10(c.NossoNumero(15) + c.CodigoAgencia(4) + c.NumeroConta(7));
}

QString TBanco356::GetCampoLivreCodigoBarra(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    // 4 + 7 + 1 + 13 fills the 25 positions; the digit stands before the number it covers.
    return c.CodigoAgencia(4) + c.NumeroConta(7)
        + Modulo10(c.NossoNumero(13) + c.CodigoAgencia(4) + c.NumeroConta(7)) + c.NossoNumero(13);
}

void TBanco356::FormatarBoleto(const TTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                               QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const
{
    const TContaBancaria& conta = ATitulo.Cedente.ContaBancaria;
    const TCamposTitulo c(ATitulo);
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 4) + "/" + Zeros(conta.NumeroConta, 7) + "-"
        + Modulo10(c.NossoNumero(7) + c.CodigoAgencia(4) + c.NumeroConta(7));
    ANossoNumero = Zeros(ATitulo.NossoNumero, 7);
    ACarteira = Zeros(ATitulo.Carteira, 2);
    AEspecieDocumento = "DM";
    AUsoBanco = Trim(conta.UsoBanco);
}

bool TBanco356::GerarRemessa(TCobranca&, QStringList&) const
{
    RecusarRemessa("356");
}

bool TBanco356::LerRetorno(TCobranca&, const QStringList&) const
{
    RecusarRetorno("356");
}

COBRANCA_REGISTRAR_BANCO(356)

} // namespace Cobranca
