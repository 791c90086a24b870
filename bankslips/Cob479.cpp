/*
 * Turns assignor code and slip number into the free field and printed texts for bank 479. The
 * check digit is the same in both places because both call CalcularDigitoNossoNumero. File
 * exchange ends in a refusing call.
 */
#include "Cob479.h"

#include "CobRegistro.h"

namespace Cobranca {

QString TBanco479::GetNomeBanco() const
{
    return QStringLiteral("Bank Boston");
}

QString TBanco479::CalcularDigitoNossoNumero(const TTitulo& ATitulo) const
{
    // The digit reads the number at eight positions, although the free field carries it at
    // fourteen.
    return Modulo11(TCamposTitulo(ATitulo).NossoNumero(8), 9, false);
}

QString TBanco479::GetCampoLivreCodigoBarra(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    // 9 + 14 + 1 + 1 = 25 positions.
    return c.CodigoCedente(9) + c.NossoNumero(14) + CalcularDigitoNossoNumero(ATitulo) + "8";
}

void TBanco479::FormatarBoleto(const TTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                               QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const
{
    const TCedente& cedente = ATitulo.Cedente;
    const TContaBancaria& conta = cedente.ContaBancaria;
    const QString dv = CalcularDigitoNossoNumero(ATitulo);
    // Agency and assignor code are printed as entered, without zero filling.
    AAgenciaCodigoCedente = conta.CodigoAgencia + "/" + cedente.CodigoCedente;
    ANossoNumero = FormatarCampo(ATitulo.NossoNumero, 14, false, QLatin1Char(' ')) + "-" + dv;
    ACarteira = FormatarCampo(ATitulo.Carteira, 3, true, QLatin1Char(' '));
    AEspecieDocumento = "DM";
    AUsoBanco = Trim(conta.UsoBanco);
}

bool TBanco479::GerarRemessa(TCobranca&, QStringList&) const
{
    RecusarRemessa("479");
}

bool TBanco479::LerRetorno(TCobranca&, const QStringList&) const
{
    RecusarRetorno("479");
}

COBRANCA_REGISTRAR_BANCO(479)

} // namespace Cobranca
