/*
 * Gives bank 653 its slip rules and passes its files on to the shared CNAB 400 code. The slip
 * number's modulo 10 digit appears neither in the free field nor on the slip; both show the bare
 * eight positions. Remittance and return each create a short-lived TArquivosCNAB400 with the
 * bank's code and name, so nothing is kept between calls.
 */
#include "Cob653.h"

#include "CobRegistro.h"
#include "CobArquivos400.h"

namespace Cobranca {

QString TBanco653::GetNomeBanco() const
{
    return QStringLiteral("Banco Indusval S. A. - Voiter");
}

QString TBanco653::CalcularDigitoNossoNumero(const TTitulo& ATitulo) const
{
    return Modulo10(TCamposTitulo(ATitulo).NossoNumero(8));
}

QString TBanco653::GetCampoLivreCodigoBarra(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    // 5 + 8 + 8 + 4 = 25 positions, with the company code at the bank in place of agency and
    // account.
    return "30000" + c.NossoNumero(8) + c.CodigoEmpresaBanco(8) + "0000";
}

void TBanco653::FormatarBoleto(const TTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                               QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const
{
    const TCedente& cedente = ATitulo.Cedente;
    const TContaBancaria& conta = cedente.ContaBancaria;
    AAgenciaCodigoCedente =
        Zeros(conta.CodigoAgencia, 4) + "/" + Zeros(cedente.CodigoCedente, 9) + "-" + cedente.DigitoCodigoCedente;
    ANossoNumero = Zeros(ATitulo.NossoNumero, 8);
    ACarteira = Zeros(ATitulo.Carteira, 3);
    AEspecieDocumento = "DM";
    AUsoBanco = Trim(conta.UsoBanco);
}

bool TBanco653::GerarRemessa(TCobranca& ACobranca, QStringList& Remessa) const
{
    return TArquivosCNAB400(QStringLiteral("653"), GetNomeBanco()).GerarRemessa(ACobranca, Remessa);
}

bool TBanco653::LerRetorno(TCobranca& ACobranca, const QStringList& Retorno) const
{
    return TArquivosCNAB400(QStringLiteral("653"), GetNomeBanco()).LerRetorno(ACobranca, Retorno);
}

COBRANCA_REGISTRAR_BANCO(653)

} // namespace Cobranca
