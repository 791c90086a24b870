/*
 * Builds the free field and slip texts for bank 453, whose bar code is based on contract data
 * rather than the account. One digit over agency, contract and slip number serves both outputs.
 * The account and its type appear on the printed slip alone.
 */
#include "Cob453.h"

#include "CobRegistro.h"

namespace Cobranca {

QString TBanco453::GetNomeBanco() const
{
    return QStringLiteral("BANCO RURAL");
}

QString TBanco453::CalcularDigitoNossoNumero(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    const int resto = ModuloRural(c.CodigoAgencia(4) + c.TipoContrato(2) + c.NumeroContrato(7) + c.DigitoContrato(1)
                                  + c.NossoNumero(7))
                          .toInt();
    // The digit completes the remainder to ten: a remainder of 3 gives 7. Zero is handled apart
    // because 10 - 0 would take two positions.
    return QString::number(resto == 0 ? 0 : 10 - resto);
}

QString TBanco453::GetCampoLivreCodigoBarra(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    // 1 + 3 + 2 + 7 + 1 + 7 + 1 + 3 = 25 positions.
    return "0" + c.CodigoAgencia(3) + c.TipoContrato(2) + c.NumeroContrato(7) + c.DigitoContrato(1)
        + c.NossoNumero(7) + CalcularDigitoNossoNumero(ATitulo) + "000";
}

void TBanco453::FormatarBoleto(const TTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                               QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const
{
    const TContaBancaria& conta = ATitulo.Cedente.ContaBancaria;
    const QString dv = CalcularDigitoNossoNumero(ATitulo);
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 4) + " " + Zeros(conta.TipoConta, 2) + "."
        + Zeros(conta.NumeroConta, 7) + "-" + conta.DigitoConta;
    ANossoNumero = Zeros(ATitulo.NossoNumero, 7) + "-" + dv;
    ACarteira = "CV";
    AEspecieDocumento = "DM";
    // Filled with zeros to ten positions, so an empty value does not stay blank.
    AUsoBanco = Zeros(conta.UsoBanco, 10);
}

bool TBanco453::GerarRemessa(TCobranca&, QStringList&) const
{
    RecusarRemessa("453");
}

bool TBanco453::LerRetorno(TCobranca&, const QStringList&) const
{
    RecusarRetorno("453");
}

COBRANCA_REGISTRAR_BANCO(453)

} // namespace Cobranca
