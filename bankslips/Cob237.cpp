/*
 * Composes the check digit, bar code free field and slip fields of bank 237. The account's
 * BancoCorrespondente picks the layout, and each of these methods tests it for itself, so a change
 * to one correspondent's layout may have to be carried through all of them. Correspondent 422 also
 * needs a date from the title. Remittance and return just answer false.
 */
#include "Cob237.h"

#include "CobRegistro.h"

#include <algorithm>

namespace Cobranca {

QString TBanco237::GetNomeBanco() const
{
    return QStringLiteral("BRADESCO S.A.");
}

// Gives the two-digit year that the 422 layout puts before the number: 5 March 2024 becomes "24".
// DataProcessamento wins over DataDocumento, which counts only when the first is unset.
QString TBanco237::AnoNossoNumero(const TTitulo& ATitulo)
{
    // The year belongs to the title, so that a slip printed again later keeps its number.
    const TDateTime data = !ATitulo.DataProcessamento.IsZero() ? ATitulo.DataProcessamento : ATitulo.DataDocumento;
    if (data.IsZero())
        throw ECobranca(QStringLiteral("O nosso número do banco 237 com correspondente 422 leva o ano do título: "
                                       "informe a DataProcessamento ou a DataDocumento"));
    return data.Date().toString(QStringLiteral("yy"));
}

QString TBanco237::CalcularDigitoNossoNumero(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    const QString& correspondente = ATitulo.Cedente.ContaBancaria.BancoCorrespondente;
    QString digitos;
    // Each branch asks for 13 positions: 2 + 2 + 9 for 320, 2 + 2 + 8 + 1 for 422 and 2 + 11 for
    // the rest.
    if (correspondente == "320")
        digitos = c.Carteira(2) + c.CodigoAgenciaCorrespondente(2) + c.NossoNumero(9);
    else if (correspondente == "422")
        digitos = c.Carteira(2) + AnoNossoNumero(ATitulo) + c.NossoNumero(8) + ModuloSafra(c.NossoNumero(8), 9, false);
    else
        digitos = c.Carteira(2) + c.NossoNumero(11);
    return DigitoRegraP(digitos);
}

QString TBanco237::GetCampoLivreCodigoBarra(const TTitulo& ATitulo) const
{
    const TCamposTitulo c(ATitulo);
    const QString& correspondente = ATitulo.Cedente.ContaBancaria.BancoCorrespondente;
    // These two correspondents put CodigoCedente where the other layouts put NumeroConta. Each
    // layout comes to 25 positions, here 4 + 2 + 11 + 7 + 1; 320 has no case of its own and takes
    // the last one.
    if (correspondente == "229" || correspondente == "707")
        return c.CodigoAgencia(4) + c.Carteira(2) + c.NossoNumero(11) + c.CodigoCedente(7) + "0";
    if (correspondente == "422")
        return c.CodigoAgencia(4) + c.Carteira(2) + AnoNossoNumero(ATitulo) + c.NossoNumero(8)
            + ModuloSafra(c.NossoNumero(8), 9, false) + c.NumeroConta(7) + "0";
    return c.CodigoAgencia(4) + c.Carteira(2) + c.NossoNumero(11) + c.NumeroConta(7) + "0";
}

void TBanco237::FormatarBoleto(const TTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                               QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const
{
    const TCedente& cedente = ATitulo.Cedente;
    const TContaBancaria& conta = cedente.ContaBancaria;
    const QString& correspondente = conta.BancoCorrespondente;
    // Computed before the first output is written, so a 422 title without a date throws while the
    // caller's strings are still unchanged.
    const QString dv = CalcularDigitoNossoNumero(ATitulo);
    // Seven is a minimum width: a 5-character code gives w = 7, a 9-character one gives w = 9.
    const int w = std::max<int>(7, static_cast<int>(cedente.CodigoCedente.size()));
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 4) + "-" + conta.DigitoAgencia + "/"
        + Zeros(cedente.CodigoCedente, w) + "-" + cedente.DigitoCodigoCedente;
    AEspecieDocumento = "DM";
    if (correspondente.isEmpty() && conta.NossoNumeroRegraPadrao == 1) {
        ANossoNumero = Zeros(ATitulo.Carteira, 3) + "/" + Zeros(ATitulo.NossoNumero.left(4), 4) + "/"
            + Zeros(ATitulo.NossoNumero, 7) + "-" + dv;
        ACarteira = Zeros(ATitulo.Carteira, 3);
        // A blank UsoBanco leaves the caller's AUsoBanco as it came in; the other two branches
        // always assign it.
        if (!Trim(conta.UsoBanco).isEmpty())
            AUsoBanco = Zeros(conta.UsoBanco, 7);
    } else if (correspondente == "422") {
        const QString numero = TCamposTitulo(ATitulo).NossoNumero(8);
        // The ModuloSafra digit is part of the number and stands before the dash; dv is computed
        // over it as well and follows the dash.
        ANossoNumero = Zeros(ATitulo.Carteira, 2) + "/" + AnoNossoNumero(ATitulo) + numero
            + ModuloSafra(numero, 9, false) + "-" + dv;
        ACarteira = Zeros(ATitulo.Carteira, 2);
        const QString uso = Trim(conta.UsoBanco);
        AUsoBanco = uso.isEmpty() ? QStringLiteral("CIP130") : uso;
    } else {
        ANossoNumero = Zeros(ATitulo.Carteira, 2) + "/" + Zeros(ATitulo.NossoNumero, 11) + "-" + dv;
        ACarteira = Zeros(ATitulo.Carteira, 2);
        AUsoBanco = conta.UsoBanco;
    }
}

bool TBanco237::GerarRemessa(TCobranca&, QStringList&) const
{
    return false;
}

bool TBanco237::LerRetorno(TCobranca&, const QStringList&) const
{
    return false;
}

COBRANCA_REGISTRAR_BANCO(237)

} // namespace Cobranca
