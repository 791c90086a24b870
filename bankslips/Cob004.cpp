/*
 * Supplies the slip rules of bank 004. The slip number has seven positions throughout, and its
 * check digit is computed in one place for both the barcode and the printed text, so the two
 * cannot differ.
 */
#include "Cob004.h"

#include "CobRegistro.h"

namespace Cobranca {

QString TBanco004::GetNomeBanco() const
{
    return QStringLiteral("BANCO DO NORDESTE");
}

QString TBanco004::CalcularDigitoNossoNumero(const TTitulo& ATitulo) const
{
    return Modulo11(TCamposTitulo(ATitulo).NossoNumero(7), 9, false);
}

// The parts add up to the 25 positions of the free field: 4 + 7 + 1 + 7 + 1 + 2 + 3. Changing one
// width shifts those after it.
QString TBanco004::GetCampoLivreCodigoBarra(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    return c.CodigoAgencia(4) + c.NumeroConta(7) + c.DigitoConta(1) + c.NossoNumero(7)
        + CalcularDigitoNossoNumero(ATitulo) + c.Carteira(2) + "000";
}

void TBanco004::FormatarBoleto(const TTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                               QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const
{
    const TCedente& cedente = ATitulo.Cedente;
    const TContaBancaria& conta = cedente.ContaBancaria;
    const QString dv = CalcularDigitoNossoNumero(ATitulo);
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 4) + "-" + conta.DigitoAgencia + "/"
        + Zeros(cedente.CodigoCedente, 7) + "-" + cedente.DigitoCodigoCedente;
    ANossoNumero = Zeros(ATitulo.NossoNumero, 7) + "-" + dv;
    ACarteira = Zeros(ATitulo.Carteira, 2);
    AEspecieDocumento = "DM";
    AUsoBanco = Trim(conta.UsoBanco);
}

bool TBanco004::GerarRemessa(TCobranca&, QStringList&) const
{
    // Nothing is returned after this call, so it has to end in an exception.
    RecusarRemessa("004");
}

bool TBanco004::LerRetorno(TCobranca&, const QStringList&) const
{
    RecusarRetorno("004");
}

COBRANCA_REGISTRAR_BANCO(004)

} // namespace Cobranca
