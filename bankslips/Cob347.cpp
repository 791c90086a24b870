/*
 * Builds the slip texts and the 25-position bar code free field for bank 347. One modulo 10 digit,
 * taken over slip number, agency and assignor code, goes into both the free field and the printed
 * agency line, so the two agree. Remittance and return files are refused: those two methods have
 * no return statement and rely on the refusing call not coming back.
 */
#include "Cob347.h"

#include "CobRegistro.h"

namespace Cobranca {

namespace {

// A kind with no case here gives an empty string, which FormatarBoleto then passes on as the
// printed kind.
QString EspecieDocumento347(TEspecieDocumento especie)
{
    switch (especie) {
    case edDuplicataMercantil:
    case edDuplicataMercantialIndicacao: return "01";
    case edDuplicataServico:
    case edDuplicataServicoIndicacao: return "08";
    case edNotaSeguro: return "03";
    case edRecibo: return "05";
    default: return QString();
    }
}

// The check digit of slip number, agency and assignor code that the free field and the slip share.
QString DigitoCampoLivre(const TCamposTitulo& c)
{
    return Modulo10(c.NossoNumero(13) + c.CodigoAgencia(4) + c.CodigoCedente(7));
}

} // namespace

QString TBanco347::GetNomeBanco() const
{
    return QStringLiteral("SUDAMERIS");
}

// This digit covers wallet and six positions of the slip number, and neither the free field nor
// the slip below uses it; both take DigitoCampoLivre.
QString TBanco347::CalcularDigitoNossoNumero(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    return Modulo11(c.Carteira(2) + c.NossoNumero(6), 9, false);
}

QString TBanco347::GetCampoLivreCodigoBarra(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    // The widths must add up to 25: 4 + 7 + 1 + 13.
    return c.CodigoAgencia(4) + c.CodigoCedente(7) + DigitoCampoLivre(c) + c.NossoNumero(13);
}

void TBanco347::FormatarBoleto(const TTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                               QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const
{
    const TCedente& cedente = ATitulo.Cedente;
    const TContaBancaria& conta = cedente.ContaBancaria;
    const QString digito = DigitoCampoLivre(TCamposTitulo(ATitulo));
    AAgenciaCodigoCedente =
        Zeros(conta.CodigoAgencia, 4) + "." + Zeros(cedente.CodigoCedente, 7) + "." + digito;
    ANossoNumero = Zeros(ATitulo.NossoNumero, 13);
    ACarteira = FormatarCampo(ATitulo.Carteira, 2, true, QLatin1Char(' '));
    AEspecieDocumento = EspecieDocumento347(ATitulo.EspecieDocumento);
    AUsoBanco = Trim(conta.UsoBanco);
}

bool TBanco347::GerarRemessa(TCobranca&, QStringList&) const
{
    RecusarRemessa("347");
}

bool TBanco347::LerRetorno(TCobranca&, const QStringList&) const
{
    RecusarRetorno("347");
}

COBRANCA_REGISTRAR_BANCO(347)

} // namespace Cobranca
