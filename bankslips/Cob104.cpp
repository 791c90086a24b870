/*
 * Supplies the slip rules of bank 104 and passes its remittance and return files on to
 * TArquivos104. The slip number has 17 positions in the check digit, the barcode and the printed
 * text. The Cedente7posicoes flag sets the width of the assignor code and must be read alike in
 * the barcode and the printed text.
 */
#include "Cob104.h"

#include "Cob104Arquivos.h"
#include "CobRegistro.h"

namespace Cobranca {

namespace {

// Short name printed on the slip; a kind outside the list prints as empty text.
QString EspecieDocumento104(TEspecieDocumento especie)
{
    switch (especie) {
    case edApoliceSeguro: return "AP";
    case edCheque: return "CH";
    case edDuplicataMercantil: return "DM";
    case edDuplicataMercantialIndicacao: return "DMI";
    case edDuplicataRural: return "DR";
    case edDuplicataServico: return "DS";
    case edDuplicataServicoIndicacao: return "DSI";
    case edFatura: return "FAT";
    case edLetraCambio: return "LC";
    case edMensalidadeEscolar: return "ME";
    case edNotaCreditoComercial: return "NCC";
    case edNotaCreditoExportacao: return "NCE";
    case edNotaCreditoIndustrial: return "NCI";
    case edNotaCreditoRural: return "NCR";
    case edNotaDebito: return "ND";
    case edNotaPromissoria: return "NP";
    case edNotaPromissoriaRural: return "NPR";
    case edNotaSeguro: return "NS";
    case edParcelaConsorcio: return "PC";
    case edRecibo: return "RC";
    case edTriplicataMercantil: return "TM";
    case edTriplicataServico: return "TS";
    default: return QString();
    }
}

} // namespace

QString TBanco104::GetNomeBanco() const
{
    return QStringLiteral("Caixa Econ. Federal");
}

QString TBanco104::CalcularDigitoNossoNumero(const TTitulo& ATitulo) const
{
    return Modulo11(TCamposTitulo(ATitulo).NossoNumero(17), 9, false);
}

QString TBanco104::GetCampoLivreCodigoBarra(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    // The 17 digits are cut up and reordered: "24123456789012345" becomes "123" "2" "456" "4"
    // "789012345".
    const QString n = c.NossoNumero(17);
    // Both branches give seven positions: a full code, or six digits and their check digit. With
    // the 17 of the slip number that makes 24.
    const QString cedente =
        ATitulo.Cedente.Cedente7posicoes ? c.CodigoCedente(7) : c.CodigoCedente(6) + c.DigitoCodigoCedente(1);
    // The slip number's kind digits (1 and 2) are spread among its sequence.
    const QString t = cedente + n.mid(2, 3) + n.mid(0, 1) + n.mid(5, 3) + n.mid(1, 1) + n.mid(8, 9);
    // The last digit checks the 24 before it and completes the 25 positions, so it must be
    // computed after the reordering.
    return t + Modulo11(t, 9, false);
}

void TBanco104::FormatarBoleto(const TTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                               QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const
{
    const TCedente& cedente = ATitulo.Cedente;
    const TContaBancaria& conta = cedente.ContaBancaria;
    const QString dv = CalcularDigitoNossoNumero(ATitulo);
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 4) + "/"
        + Zeros(cedente.CodigoCedente, cedente.Cedente7posicoes ? 7 : 6) + "-" + cedente.DigitoCodigoCedente;
    ANossoNumero = Zeros(ATitulo.NossoNumero, 17) + "-" + dv;
    // Filled with blanks, where the other parts of the slip use zeros.
    ACarteira = FormatarCampo(ATitulo.Carteira, 2, true, QLatin1Char(' '));
    AEspecieDocumento = EspecieDocumento104(ATitulo.EspecieDocumento);
    AUsoBanco = Trim(conta.UsoBanco);
}

bool TBanco104::GerarRemessa(TCobranca& ACobranca, QStringList& Remessa) const
{
    // TArquivos104 picks the layout from ACobranca.LayoutArquivo and gives false for one it does
    // not write.
    return TArquivos104::GerarRemessa(ACobranca, Remessa);
}

bool TBanco104::LerRetorno(TCobranca& ACobranca, const QStringList& Retorno) const
{
    return TArquivos104::LerRetorno(ACobranca, Retorno);
}

COBRANCA_REGISTRAR_BANCO(104)

} // namespace Cobranca
