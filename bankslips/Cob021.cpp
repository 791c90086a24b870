#include "Cob021.h"

#include "CobRegistro.h"

namespace Cobranca {

namespace {

// The two digits of the ASBACE key that close the free field of a 23-digit text.
QString DigitosChaveAsbace(const QString& t)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = t.size() - 1; i >= 0; --i) {
        int produto = (t.at(i).unicode() - '0') * peso;
        if (produto > 9)
            produto -= 9;
        soma += produto;
        peso = peso == 2 ? 1 : 2;
    }
    int d1 = soma % 10 == 0 ? 0 : 10 - soma % 10;
    int resto = Modulo11(t + QString::number(d1), 7, true).toInt();
    // A remainder of 1 has no second digit: the first one moves on until it has. Each step adds
    // 2 to the weighted sum, so one step is always enough; the bound only guards the loop.
    for (int passo = 0; resto == 1 && passo < 10; ++passo) {
        d1 = (d1 + 1) % 10;
        resto = Modulo11(t + QString::number(d1), 7, true).toInt();
    }
    const int d2 = resto == 0 ? 0 : 11 - resto;
    return QString::number(d1) + QString::number(d2);
}

} // namespace

QString TBanco021::GetNomeBanco() const
{
    return QStringLiteral("BANESTES");
}

QString TBanco021::CalcularDigitoNossoNumero(const TTitulo& ATitulo) const
{
    const QString numero = TCamposTitulo(ATitulo).NossoNumero(8);
    const QString d1 = Modulo11(numero, 9, false);
    return d1 + Modulo11(numero + d1, 10, false);
}

QString TBanco021::GetCampoLivreCodigoBarra(const TTitulo& ATitulo) const
{
    const TContaBancaria& conta = ATitulo.Cedente.ContaBancaria;
    const QString contaDigito = CampoNumerico(Trim(conta.NumeroConta) + Trim(conta.DigitoConta), 11,
                                              QStringLiteral("NumeroConta/DigitoConta"));
    const QString t = TCamposTitulo(ATitulo).NossoNumero(8) + contaDigito + "4" + "021";
    return t + DigitosChaveAsbace(t);
}

void TBanco021::FormatarBoleto(const TTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                               QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const
{
    const TCedente& cedente = ATitulo.Cedente;
    const TContaBancaria& conta = cedente.ContaBancaria;
    const QString dv = CalcularDigitoNossoNumero(ATitulo);
    AAgenciaCodigoCedente =
        Zeros(conta.CodigoAgencia, 4) + "/" + Zeros(cedente.CodigoCedente, 11) + "-" + cedente.DigitoCodigoCedente;
    ANossoNumero = Zeros(ATitulo.NossoNumero, 8) + "-" + dv;
    ACarteira = Zeros(ATitulo.Carteira, 2);
    AEspecieDocumento = "DM";
    AUsoBanco = Trim(conta.UsoBanco);
}

bool TBanco021::GerarRemessa(TCobranca&, QStringList&) const
{
    RecusarRemessa("021");
}

bool TBanco021::LerRetorno(TCobranca&, const QStringList&) const
{
    RecusarRetorno("021");
}

COBRANCA_REGISTRAR_BANCO(021)

} // namespace Cobranca
