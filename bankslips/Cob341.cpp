/*
 * Computes the check digit, bar code free field and slip fields of bank 341, and hands remittance
 * and return files to TArquivosCNAB400. The title methods share CalcularDigitoNossoNumero, so slip
 * and bar code agree on the digit.
 */
#include "Cob341.h"

#include "CobRegistro.h"
#include "CobArquivos400.h"

namespace Cobranca {

QString TBanco341::GetNomeBanco() const
{
    return QStringLiteral("Banco Itaú S.A.");
}

QString TBanco341::CalcularDigitoNossoNumero(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    // Branch and account come first, so the same number under another account can get another
    // digit. The input has 4 + 5 + 3 + 8 = 20 positions.
    return Modulo10(c.CodigoAgencia(4) + c.NumeroConta(5) + c.Carteira(3) + c.NossoNumero(8));
}

QString TBanco341::GetCampoLivreCodigoBarra(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    // Holds two check digits: the number's after NossoNumero, and a second over branch and account
    // alone. With the "000" filler the sum is 3 + 8 + 1 + 4 + 5 + 1 + 3 = 25.
    return c.Carteira(3) + c.NossoNumero(8) + CalcularDigitoNossoNumero(ATitulo) + c.CodigoAgencia(4)
        + c.NumeroConta(5) + Modulo10(c.CodigoAgencia(4) + c.NumeroConta(5)) + "000";
}

void TBanco341::FormatarBoleto(const TTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                               QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const
{
    const TCedente& cedente = ATitulo.Cedente;
    const TContaBancaria& conta = cedente.ContaBancaria;
    const QString dv = CalcularDigitoNossoNumero(ATitulo);
    AAgenciaCodigoCedente =
        Zeros(conta.CodigoAgencia, 4) + "/" + Zeros(cedente.CodigoCedente, 5) + "-" + cedente.DigitoCodigoCedente;
    ANossoNumero = Zeros(ATitulo.Carteira, 3) + "/" + Zeros(ATitulo.NossoNumero, 8) + "-" + dv;
    ACarteira = Zeros(ATitulo.Carteira, 3);
    AEspecieDocumento = "DM";
    AUsoBanco = Trim(conta.UsoBanco);
}

bool TBanco341::GerarRemessa(TCobranca& ACobranca, QStringList& Remessa) const
{
    // The file object lives for this one call, so nothing carries over between files; its result
    // is passed on unchanged.
    return TArquivosCNAB400(QStringLiteral("341"), GetNomeBanco()).GerarRemessa(ACobranca, Remessa);
}

bool TBanco341::LerRetorno(TCobranca& ACobranca, const QStringList& Retorno) const
{
    return TArquivosCNAB400(QStringLiteral("341"), GetNomeBanco()).LerRetorno(ACobranca, Retorno);
}

COBRANCA_REGISTRAR_BANCO(341)

} // namespace Cobranca
