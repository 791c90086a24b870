/*
 * Derives the check digit, free field and slip texts for bank 399, where registered and
 * unregistered collection follow separate rules. CobrancaRegistrada picks the branch in each of
 * the three methods. The registered side takes the slip number at ten positions and a modulo 11
 * digit with limit 7, while the unregistered side builds on assignor code, number and due day.
 */
#include "Cob399.h"

#include "CobRegistro.h"

namespace Cobranca {

namespace {

// Account positions of the registered free field: the "637" correspondent accounts have six
// digits and a one-digit check, the others five and two.
QString ContaCampoLivre(const TTitulo& ATitulo)
{
    const TCamposTitulo c(ATitulo);
    const TContaBancaria& conta = ATitulo.Cedente.ContaBancaria;
    // Both branches give seven positions, 6 + 1 or 5 + 2, so the free field keeps its length
    // whichever account form applies.
    if (conta.BancoCorrespondente == "637" && conta.DigitoConta.size() == 1)
        return c.NumeroConta(6) + c.DigitoConta(1);
    return c.NumeroConta(5) + c.DigitoConta(2);
}

} // namespace

QString TBanco399::GetNomeBanco() const
{
    return QStringLiteral("HSBC");
}

QString TBanco399::CalcularDigitoNossoNumero(const TTitulo& ATitulo) const
{
    if (ATitulo.CobrancaRegistrada != 0)
        return Modulo11(TCamposTitulo(ATitulo).NossoNumero(10), 7, false);
    // The unregistered number is weighted at the length it was entered, without being brought to a
    // fixed width.
    return Modulo11(SomenteDigitos(ATitulo.NossoNumero, QStringLiteral("NossoNumero")), 9, false);
}

QString TBanco399::GetCampoLivreCodigoBarra(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    if (ATitulo.CobrancaRegistrada != 0) {
        const QString numero = c.NossoNumero(10);
        // Registered layout: 10 + 1 + 4 + 7 + 3 = 25 positions.
        return numero + Modulo11(numero, 7, false) + c.CodigoAgencia(4) + ContaCampoLivre(ATitulo) + "001";
    }
    // The unregistered slip number ends in three check positions that the bar code leaves out.
    const QString& nossoNumero = ATitulo.NossoNumero;
    const QString semVerificadores = nossoNumero.left(nossoNumero.size() - 3);
    // Unregistered layout: 7 + 13 + 4 + 1 = 25. A number 12345678901 enters as 12345678, without
    // its last three digits.
    return c.CodigoCedente(7) + CampoNumerico(semVerificadores, 13, QStringLiteral("NossoNumero")) + c.DataJuliana(4)
        + "2";
}

void TBanco399::FormatarBoleto(const TTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                               QString&, QString& AEspecieDocumento, QString& AUsoBanco) const
{
    const TContaBancaria& conta = ATitulo.Cedente.ContaBancaria;
    // For any value other than 1, agency, slip number and bank use keep what the caller put in
    // them; the wallet is never set here.
    if (ATitulo.CobrancaRegistrada == 1) {
        const QString dv = CalcularDigitoNossoNumero(ATitulo);
        if (conta.BancoCorrespondente == "637" && conta.DigitoConta.size() == 1)
            AAgenciaCodigoCedente =
                Zeros(conta.CodigoAgencia, 4) + "/" + Zeros(conta.NumeroConta, 6) + "-" + conta.DigitoConta;
        else
            AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 4) + "/" + Zeros(conta.NumeroConta, 5) + "-"
                + Zeros(conta.DigitoConta, 2);
        ANossoNumero = Zeros(ATitulo.NossoNumero, 10) + "-" + dv;
        AUsoBanco = Trim(conta.UsoBanco);
    }
    AEspecieDocumento = QString();
}

bool TBanco399::GerarRemessa(TCobranca&, QStringList&) const
{
    RecusarRemessa("399");
}

bool TBanco399::LerRetorno(TCobranca&, const QStringList&) const
{
    RecusarRetorno("399");
}

COBRANCA_REGISTRAR_BANCO(399)

} // namespace Cobranca
