/*
 * Builds the free field and slip texts for bank 748, where two check digits are nested. The first
 * covers agency, post, beneficiary and slip number; the second closes the free field over
 * everything before it, the first digit included. Both file methods return false without writing
 * or throwing.
 */
#include "Cob748.h"

#include "CobRegistro.h"

namespace Cobranca {

namespace {

// The assignor code, or the account number when the assignor code is all zeros.
QString CodigoBeneficiario(const TCamposTitulo& c)
{
    // The digit and the free field both ask here for the code, so the fallback to the account
    // applies to both alike.
    const QString cedente = c.CodigoCedente(5);
    return cedente == "00000" ? c.NumeroConta(5) : cedente;
}

} // namespace

QString TBanco748::GetNomeBanco() const
{
    return QStringLiteral("SICREDI");
}

QString TBanco748::CalcularDigitoNossoNumero(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    return Modulo11(c.CodigoAgencia(4) + c.PostoAgencia(2) + CodigoBeneficiario(c) + c.NossoNumero(8), 9, false);
}

QString TBanco748::GetCampoLivreCodigoBarra(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    // Eight positions of number and its digit make up the nine; the digit has to be appended
    // before the width is applied.
    const QString numeroDigito = CampoNumerico(Trim(ATitulo.NossoNumero) + CalcularDigitoNossoNumero(ATitulo), 9,
                                               QStringLiteral("NossoNumero"));
    // These parts make 1 + 1 + 9 + 4 + 2 + 5 + 2 = 24 positions, and the closing digit is the
    // 25th.
    const QString t = QString(ATitulo.CobrancaRegistrada == 1 ? "1" : "3") + c.Carteira(1) + numeroDigito
        + c.CodigoAgencia(4) + c.PostoAgencia(2) + CodigoBeneficiario(c) + "10";
    return t + Modulo11(t, 9, false);
}

void TBanco748::FormatarBoleto(const TTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                               QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const
{
    const TCedente& cedente = ATitulo.Cedente;
    const TContaBancaria& conta = cedente.ContaBancaria;
    const QString dv = CalcularDigitoNossoNumero(ATitulo);
    AAgenciaCodigoCedente =
        Zeros(conta.CodigoAgencia, 4) + "." + conta.PostoAgencia + "." + Zeros(cedente.CodigoCedente, 5);
    // A number 24200001 is printed as 24/200001, followed by a hyphen and the digit.
    ANossoNumero =
        Zeros(ATitulo.NossoNumero.left(2), 2) + "/" + Zeros(ATitulo.NossoNumero.mid(2, 6), 6) + "-" + dv;
    ACarteira = Zeros(ATitulo.Carteira, 3);
    AEspecieDocumento = "DM";
    // A blank value leaves the caller's text untouched instead of printing seven zeros.
    if (!Trim(conta.UsoBanco).isEmpty())
        AUsoBanco = Zeros(conta.UsoBanco, 7);
}

bool TBanco748::GerarRemessa(TCobranca&, QStringList&) const
{
    return false;
}

bool TBanco748::LerRetorno(TCobranca&, const QStringList&) const
{
    return false;
}

COBRANCA_REGISTRAR_BANCO(748)

} // namespace Cobranca
