/*
 * Computes the slip number digit of bank 756 with its own weighting and uses it in the free field
 * and, on request, on the slip. The assignor code enters the digit at nine positions but the free
 * field at six, after its leading zeros are removed. Remittance and return answer false without
 * throwing.
 */
#include "Cob756.h"

#include "CobRegistro.h"

namespace Cobranca {

namespace {

// Weights 3, 1, 9, 7 from the left; 11 minus the remainder, 0 for 10 and 11.
QString ModuloSicoob(const QString& valor)
{
    // Because weights are tied to positions counted from the left, each part must keep its fixed
    // width. For 1234 the sum is 3 + 2 + 27 + 28 = 60, the remainder 5 and the digit 6.
    static const int pesos[4] = {3, 1, 9, 7};
    int soma = 0;
    for (qsizetype i = 0; i < valor.size(); ++i)
        soma += (valor.at(i).unicode() - '0') * pesos[i % 4];
    const int digito = 11 - soma % 11;
    return QString::number(digito >= 10 ? 0 : digito);
}

// The assignor code without its leading zeros, six positions.
QString CodigoCedenteSicoob(const TTitulo& ATitulo)
{
    // Zeros go first so that a code stored longer than six positions can still fit: 000012345
    // becomes 12345 and then fills six.
    const QString codigo = SomenteDigitos(ATitulo.Cedente.CodigoCedente, QStringLiteral("CodigoCedente"));
    return CampoNumerico(RemoverZerosEsquerda(codigo), 6, QStringLiteral("CodigoCedente"));
}

} // namespace

QString TBanco756::GetNomeBanco() const
{
    return QStringLiteral("SICOOB");
}

QString TBanco756::CalcularDigitoNossoNumero(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    // Every part is checked for digits before the weighting reads them.
    return ModuloSicoob(c.CodigoAgencia(4) + c.CodigoCedente(9) + c.DigitoCodigoCedente(1) + c.NossoNumero(7));
}

QString TBanco756::GetCampoLivreCodigoBarra(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    // 1 + 4 + 2 + 6 + 1 + 7 + 1 + 3 = 25 positions; the wallet appears twice, at one and at two
    // positions.
    return c.Carteira(1) + c.CodigoAgencia(4) + c.Carteira(2) + CodigoCedenteSicoob(ATitulo)
        + c.DigitoCodigoCedente(1) + c.NossoNumero(7) + CalcularDigitoNossoNumero(ATitulo) + c.Parcela(3, true);
}

void TBanco756::FormatarBoleto(const TTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                               QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const
{
    const TCedente& cedente = ATitulo.Cedente;
    const TContaBancaria& conta = cedente.ContaBancaria;
    // The account decides whether the digit is printed; the bar code contains it either way.
    const QString digito = conta.ImprimirDigitoBoleto == 1 ? "-" + CalcularDigitoNossoNumero(ATitulo) : QString();
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 4) + "/" + Zeros(RemoverZerosEsquerda(cedente.CodigoCedente), 6)
        + cedente.DigitoCodigoCedente;
    ANossoNumero = Zeros(ATitulo.NossoNumero, 7) + digito;
    ACarteira = Zeros(ATitulo.Carteira, 1);
    AEspecieDocumento = "DM";
    AUsoBanco = Trim(conta.UsoBanco);
}

bool TBanco756::GerarRemessa(TCobranca&, QStringList&) const
{
    return false;
}

bool TBanco756::LerRetorno(TCobranca&, const QStringList&) const
{
    return false;
}

COBRANCA_REGISTRAR_BANCO(756)

} // namespace Cobranca
