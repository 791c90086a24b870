/*
 * Produces the check digit, bar code free field and slip fields of bank 329 from a title. The
 * digit is shown on the slip but is not part of the free field. Both file methods answer false and
 * leave their arguments alone.
 */
#include "Cob329.h"

#include "CobRegistro.h"

#include <algorithm>

namespace Cobranca {

QString TBanco329::GetNomeBanco() const
{
    return QStringLiteral("QI SCD");
}

QString TBanco329::CalcularDigitoNossoNumero(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    // The portfolio enters the digit with 2 positions, although the slip prints it with 3.
    return DigitoRegraP(c.Carteira(2) + c.NossoNumero(11));
}

QString TBanco329::GetCampoLivreCodigoBarra(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    // The closing "0" is a fixed filler that brings 4 + 2 + 11 + 7 up to 25 positions.
    return c.CodigoAgencia(4) + c.Carteira(2) + c.NossoNumero(11) + c.NumeroConta(7) + "0";
}

void TBanco329::FormatarBoleto(const TTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                               QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const
{
    const TCedente& cedente = ATitulo.Cedente;
    const TContaBancaria& conta = cedente.ContaBancaria;
    const QString dv = CalcularDigitoNossoNumero(ATitulo);
    // Widens short codes to 7 and keeps longer ones whole: 5 characters give 7, 8 give 8.
    const int w7 = std::max<int>(7, static_cast<int>(cedente.CodigoCedente.size()));
    AAgenciaCodigoCedente =
        Zeros(conta.CodigoAgencia, 4) + "/" + Zeros(cedente.CodigoCedente, w7) + "-" + cedente.DigitoCodigoCedente;
    ANossoNumero = Zeros(ATitulo.NossoNumero.left(11), 11) + "-" + dv;
    ACarteira = Zeros(ATitulo.Carteira, 3);
    AEspecieDocumento = "DM";
    // With a blank UsoBanco the caller's AUsoBanco keeps its earlier value.
    if (!Trim(conta.UsoBanco).isEmpty())
        AUsoBanco = Zeros(conta.UsoBanco, 7);
}

bool TBanco329::GerarRemessa(TCobranca&, QStringList&) const
{
    return false;
}

bool TBanco329::LerRetorno(TCobranca&, const QStringList&) const
{
    return false;
}

COBRANCA_REGISTRAR_BANCO(329)

} // namespace Cobranca
