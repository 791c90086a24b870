/*
 * Supplies the slip rules of bank 001: check digit, free field of the barcode and printed texts.
 * The length of the agreement code decides the width of the slip number, 17 or 11 positions, and
 * the three methods must choose it alike so that barcode and printed slip agree.
 */
#include "Cob001.h"

#include "CobRegistro.h"

namespace Cobranca {

namespace {

// An agreement of seven positions carries the 17-digit slip number of its own.
bool Convenio7(const TTitulo& t)
{
    return t.Cedente.CodigoConvenio.size() == 7;
}

} // namespace

QString TBanco001::GetNomeBanco() const
{
    return QStringLiteral("Banco do Brasil SA");
}

QString TBanco001::CalcularDigitoNossoNumero(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    return Modulo11(c.NossoNumero(Convenio7(ATitulo) ? 17 : 11), 9, false);
}

// Both forms fill the 25 positions of the free field: 6 + 17 + 2 with a seven-position agreement,
// otherwise 11 + 4 + 8 + 2.
QString TBanco001::GetCampoLivreCodigoBarra(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    if (Convenio7(ATitulo))
        return "000000" + c.NossoNumero(17) + c.Carteira(2);
    return c.NossoNumero(11) + c.CodigoAgencia(4) + c.CodigoCedente(8) + c.Carteira(2);
}

void TBanco001::FormatarBoleto(const TTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                               QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const
{
    const TCedente& cedente = ATitulo.Cedente;
    const TContaBancaria& conta = cedente.ContaBancaria;
    const QString digito = conta.ImprimirDigitoBoleto == 1 ? "-" + CalcularDigitoNossoNumero(ATitulo) : QString();
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 4) + "-" + conta.DigitoAgencia + "/"
        + Zeros(cedente.CodigoCedente, 8) + "-" + cedente.DigitoCodigoCedente;
    ANossoNumero = Zeros(ATitulo.NossoNumero, Convenio7(ATitulo) ? 17 : 11) + digito;
    ACarteira = Zeros(ATitulo.Carteira, 2);
    AEspecieDocumento = "DM";
    AUsoBanco = Trim(conta.UsoBanco);
}

bool TBanco001::GerarRemessa(TCobranca&, QStringList&) const
{
    // No return statement follows, so this call must leave by exception; the same holds for
    // LerRetorno.
    RecusarRemessa("001");
}

bool TBanco001::LerRetorno(TCobranca&, const QStringList&) const
{
    RecusarRetorno("001");
}

COBRANCA_REGISTRAR_BANCO(001)

} // namespace Cobranca
