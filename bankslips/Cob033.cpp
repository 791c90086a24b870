/*
 * Supplies the slip rules of bank 033. The length of the slip number as stored selects 12 or 7
 * positions, and the check digit, barcode and printed number all follow that one test.
 */
#include "Cob033.h"

#include "CobRegistro.h"

namespace Cobranca {

namespace {

// A slip number of more than 7 characters is taken at 12 positions, a shorter one at 7.
bool NossoNumeroLongo(const TTitulo& t)
{
    // Characters are counted, leading zeros included: "1234567" is short, "01234567" is long.
    return t.NossoNumero.size() > 7;
}

} // namespace

QString TBanco033::GetNomeBanco() const
{
    return QStringLiteral("Santander");
}

QString TBanco033::CalcularDigitoNossoNumero(const TTitulo& ATitulo) const
{
    return Modulo11(TCamposTitulo(ATitulo).NossoNumero(NossoNumeroLongo(ATitulo) ? 12 : 7), 9, false);
}

// A short number gets five zeros in front, so both forms take 12 positions and the field stays at
// 25: 1 + 7 + 12 + 1 + 1 + 3.
QString TBanco033::GetCampoLivreCodigoBarra(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    const QString numero = NossoNumeroLongo(ATitulo) ? c.NossoNumero(12) : "00000" + c.NossoNumero(7);
    return "9" + c.CodigoCedente(7) + numero + CalcularDigitoNossoNumero(ATitulo) + "0" + c.Carteira(3);
}

void TBanco033::FormatarBoleto(const TTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                               QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const
{
    const TCedente& cedente = ATitulo.Cedente;
    const TContaBancaria& conta = cedente.ContaBancaria;
    const QString dv = CalcularDigitoNossoNumero(ATitulo);
    // A code of up to 7 characters prints at 7 positions, a longer one at 9.
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 4) + "/"
        + Zeros(cedente.CodigoCedente, cedente.CodigoCedente.size() > 7 ? 9 : 7);
    ANossoNumero = Zeros(ATitulo.NossoNumero, NossoNumeroLongo(ATitulo) ? 12 : 7) + "-" + dv;
    ACarteira = Zeros(ATitulo.Carteira, 3);
    AEspecieDocumento = "DM";
    AUsoBanco = Trim(conta.UsoBanco);
}

bool TBanco033::GerarRemessa(TCobranca&, QStringList&) const
{
    RecusarRemessa("033");
}

bool TBanco033::LerRetorno(TCobranca&, const QStringList&) const
{
    RecusarRetorno("033");
}

COBRANCA_REGISTRAR_BANCO(033)

} // namespace Cobranca
