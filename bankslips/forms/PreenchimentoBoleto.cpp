/*
 * Copies a title's data into the named controls of a slip form, which then holds what will be
 * drawn. PreencherFormularioBoleto runs a short-lived Preenchimento over the two objects. Its
 * Executar first prepares the texts that several bands share, letting the bank's rule rewrite some
 * of them, and then fills the bands one at a time. The form model, the bank code and the
 * correspondent bank choose between variations along the way. Controls are reached by name,
 * usually a fixed stem plus the band's suffix, so a name the form lacks raises at run time instead
 * of failing to compile.
 */
#include "PreenchimentoBoleto.h"

#include <QDate>
#include <QLocale>

namespace Cobranca {

// The pattern is fixed, day first with leading zeros, so the printed date does not follow the
// machine's regional settings.
QString FormatarDataBoleto(TDateTime data)
{
    // A date that is not set prints as an empty box, not as 30/12/1899.
    if (data.IsZero())
        return QString();
    return data.Date().toString(QStringLiteral("dd/MM/yyyy"));
}

namespace {

// Bands by part: 0 delivery receipt, 1 payer's receipt, 2 registration slip, 3 compensation slip.
QString Sufixo(int parte)
{
    // The suffix completes a control's name: "txtCarteira" stays as it is for part 1 and becomes
    // "txtCarteira2" or "txtCarteira3" for parts 2 and 3.
    return parte == 0 ? QStringLiteral("Entrega") : parte == 1 ? QString() : QString::number(parte);
}

// The result may be empty, when that band has no logo for the bank. Callers test for this first,
// because looking up an empty name with Controle would raise.
QString LogoDaParte(const TLogotipoBanco& l, int parte)
{
    switch (parte) {
        case 0: return l.Entrega;
        case 1: return l.Recibo;
        case 2: return l.Ficha;
        default: return l.Compensacao;
    }
}

// The doubled backslashes are C++ escapes: the mask text itself carries a single backslash before
// each punctuation mark.
const QString kMascaraCPF = QStringLiteral("!000\\.000\\.000\\-00;0; ");
const QString kMascaraCNPJ = QStringLiteral("!00\\.000\\.000\\/0000\\-00;0; ");
const QString kMascaraCEP = QStringLiteral("00000-000;0; ");

// "CPF: " or "CNPJ: " and the number in its mask, by the person's kind; the number as stored
// for any other kind.
QString DocumentoPessoa(const TPessoa& p)
{
    // There is no default case, so a compiler can warn when a new kind of person is added. Any
    // other value still reaches the final return and prints the number without a prefix.
    switch (p.TipoInscricao) {
        case tiPessoaFisica: return QStringLiteral("CPF: ") + FormatarComMascara(kMascaraCPF, p.NumeroCPFCGC);
        case tiPessoaJuridica: return QStringLiteral("CNPJ: ") + FormatarComMascara(kMascaraCNPJ, p.NumeroCPFCGC);
        case tiOutro: break;
    }
    return p.NumeroCPFCGC;
}

QString Valor(Currency v)
{
    return QStringLiteral("R$ ") + v.Formatado();
}

// An amount box: empty unless the amount is above zero.
QString ValorPositivo(Currency v)
{
    return v > Currency() ? v.Formatado() : QString();
}

// This is the day the form is filled, not a date of the title, so filling the same title on
// another day prints a different processing date.
QString Hoje()
{
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// One run over one title and one form. It keeps references to both, so it must not outlive them,
// and the band methods read working texts that only Executar sets; calling one of them earlier
// would print empty boxes.
class Preenchimento {
public:
    // Members are initialised in the order they are declared, not in the order of this list. banco
    // and correspondente read conta, so conta must stay declared above them.
    Preenchimento(TTitulo& titulo, TFormularioBoleto& formulario)
        : t(titulo), f(formulario), m(formulario.Modelo()), conta(titulo.Cedente.ContaBancaria),
          banco(conta.Banco.Codigo()), correspondente(conta.BancoCorrespondente)
    {
    }

    // The order matters: texts are prepared before any band reads them, and the title's number is
    // checked before the form is first written, so a title rejected there leaves the form as it
    // was.
    void Executar()
    {
        // Working texts, which the bank's formatter may rewrite.
        agencia = (m == TModeloBoleto::SemRegistro || (m == TModeloBoleto::Padrao && banco == "399"))
            ? t.Cedente.CodigoCedente
            : conta.CodigoAgencia + "/" + t.Cedente.CodigoCedente;
        VerificarNossoNumero();
        // The check digit joins the number before the bank's formatter runs, so with the option on
        // the formatter receives, for example, "12345-6" and not "12345". The unregistered form
        // takes the plain number whatever the option says.
        nossoNumero = m != TModeloBoleto::SemRegistro && conta.ImprimirDigitoBoleto == 1
            ? t.NossoNumero + "-" + t.DigitoNossoNumero()
            : t.NossoNumero;
        carteira = t.Carteira;
        // These two have no source in the title here; they stay empty unless the bank's formatter
        // supplies them.
        especie.clear();
        usoBanco.clear();
        cip = conta.CIP;
        // Must follow the assignments above, which are its input, and precede the bands, which
        // print its result. The CIP is not handed to the formatter.
        FormatarTextos();
        instrucoes = Instrucoes();

        // Needed before any band is filled: the headings use it for the name label and for the
        // payment place caption.
        nomeBanco = conta.Banco.Nome();
        f.ReportTitle = m == TModeloBoleto::SemRegistro
            ? "Cobrança - " + t.NumeroDocumento + " - " + nomeBanco + " - Sacado: " + t.Sacado.Nome
            : " Cobrança - " + t.NumeroDocumento + "  " + nomeBanco + " - Sacado: " + t.Sacado.Nome;

        // One bar code for the whole slip: every band, and bank 021's key lines, show the same.
        codigoBarra = t.CodigoBarra();
        linhaDigitavel = codigoBarra.LinhaDigitavel();

        // A disabled band is skipped entirely, so its controls keep whatever they held before. The
        // payer's receipt and the compensation slip are filled without condition.
        f.QRBandComprovanteEntrega.Enabled = t.ImprimeComprovanteEntrega == aSim;
        if (f.QRBandComprovanteEntrega.Enabled)
            PreencherEntrega();
        PreencherParte(1);
        f.QRFichaRegistro.Enabled = t.ImprimeFichaRegistro == tSim;
        if (f.QRFichaRegistro.Enabled)
            PreencherParte(2);
        PreencherParte(3);
    }

private:
    // Raises when the form has no such control. Names used for only some of the models must
    // therefore stay behind the model tests found in the methods below.
    TControle& C(const QString& nome) { return f.Controle(nome); }
    void Texto(const QString& nome, const QString& valor) { C(nome).Caption = valor; }

    // Accepts a number that can be read and is not zero. An empty or zero number raises ECobranca
    // with the text built here, while one that cannot be read raises EConvertError.
    void VerificarNossoNumero() const
    {
        const ECobranca invalido(QStringLiteral("Nosso Número em branco ou Inválido (") + t.NossoNumero
                                 + QStringLiteral(")!"));
        if (t.NossoNumero.isEmpty())
            throw invalido;
        // In the Brazilian locale the comma is the decimal mark and the dot groups digits. With
        // grouping rejected, "1.234" fails instead of being read as 1234.
        QLocale local(QLocale::Portuguese, QLocale::Brazil);
        local.setNumberOptions(QLocale::RejectGroupSeparator);
        bool ok = false;
        // The double serves only to test for validity and zero. Long numbers may lose precision in
        // it, which does not matter because the slip prints the original text. A number made only
        // of spaces passes the empty test above but fails here.
        const double valor = local.toDouble(Trim(t.NossoNumero), &ok);
        if (!ok)
            throw EConvertError(Formatar(QStringLiteral("'%s' is not a valid floating point value"), {t.NossoNumero}));
        if (valor == 0)
            throw invalido;
    }

    // Lets the bank's own rule rewrite the five working texts. The rule is found by name,
    // "TBanco341" for bank 341; when there is none, the texts stay as Executar set them.
    void FormatarTextos()
    {
        const auto regra = CriarRegraBanco(QStringLiteral("TBanco") + FormatarCampo(banco, 3, false, QLatin1Char('0')));
        if (!regra)
            return;
        // The rule works on copies. If it reports the operation as unavailable after changing some
        // of them, the members still hold the original set, never a mixture.
        QString a = agencia, n = nossoNumero, c = carteira, e = especie, u = usoBanco;
        try {
            regra->FormatarBoleto(t, a, n, c, e, u);
        } catch (const EOperacaoIndisponivel& erro) {
            // Only the lack of this very operation counts as "nothing to rewrite". Another
            // unavailable operation met along the way is passed on to the caller, as is any other
            // exception.
            if (erro.Operacao() != TOperacaoBanco::FormatarBoleto)
                throw;
            return;
        }
        agencia = a;
        nossoNumero = n;
        carteira = c;
        especie = e;
        usoBanco = u;
    }

    // Builds the standard instruction lines from the title's values, in a fixed order: protest,
    // abatement, discount, interest. A protest date that is not set or an amount of exactly zero
    // gives no line, so a title with none of them gives an empty list.
    QStringList Geradas() const
    {
        QStringList l;
        if (!t.DataProtesto.IsZero())
            l << "Protestar em " + FormatarDataBoleto(t.DataProtesto);
        // An abatement without its own date is offered until the due date. The discount below has
        // no such fallback: without a date its line names no limit.
        if (t.ValorAbatimento != Currency())
            l << "Conceder abatimento de " + Valor(t.ValorAbatimento) + " para pagamento até "
                    + FormatarDataBoleto(t.DataAbatimento.IsZero() ? t.DataVencimento : t.DataAbatimento);
        if (t.ValorDesconto != Currency()) {
            if (!t.DataDesconto.IsZero())
                l << "Conceder desconto de " + Valor(t.ValorDesconto) + " para pagamento até "
                        + FormatarDataBoleto(t.DataDesconto);
            else
                l << "Conceder desconto de " + Valor(t.ValorDesconto);
        }
        if (t.ValorMoraJuros != Currency()) {
            if (!t.DataMoraJuros.IsZero())
                l << "Cobrar juros de " + Valor(t.ValorMoraJuros) + " por dia de atraso para pagamento a partir de "
                        + FormatarDataBoleto(t.DataMoraJuros);
            else
                l << "Cobrar juros de " + Valor(t.ValorMoraJuros) + " por dia de atraso";
        }
        return l;
    }

    // Joins the title's own lines, the generated ones and the correspondent's notice. The result
    // is built once and put in the memo of each filled part from 1 to 3.
    QStringList Instrucoes() const
    {
        // Bank 329 lists the title's own lines first, on the forms that follow the standard order.
        const bool proprias329 = banco == "329" && (m == TModeloBoleto::Padrao || m == TModeloBoleto::Banco104);
        QStringList l;
        // Exactly one of the two tests on proprias329 holds, so the title's own lines appear once,
        // either before or after the generated lines. The generated lines also need the title's
        // option to be 1.
        if (proprias329)
            l << t.Instrucoes;
        if (t.GeraObsevacaoPadraoVariaveis == 1)
            l << Geradas();
        if (!proprias329)
            l << t.Instrucoes;
        // Correspondent 320 adds the assignor's name with its number and the address. The notice
        // of assignment goes before them except on the unregistered form. The number is printed as
        // stored, without the mask that DocumentoPessoa applies.
        if (correspondente == "320" && m != TModeloBoleto::Banco021) {
            const TCedente& c = t.Cedente;
            const TEndereco& e = c.Endereco;
            if (m != TModeloBoleto::SemRegistro)
                l << "Titulo cedido fiduciariamente, não pagar diretamente a " + c.RazaoSocial;
            l << c.RazaoSocial + " CNPJ: " + c.NumeroCPFCGC;
            l << e.Rua + ", " + e.Numero + " - " + e.CEP.ToString() + " " + e.Bairro + " " + e.Cidade + " "
                    + e.Estado.ToString();
        }
        return l;
    }

    // Bank 341's unregistered collection prints no portfolio and no deduction or addition boxes.
    bool Regra341() const
    {
        return (m == TModeloBoleto::Padrao || m == TModeloBoleto::SemRegistro) && banco == "341"
            && t.CobrancaRegistrada == 0;
    }

    QString CodigoBancoDigito() const { return banco + "-" + conta.Banco.Digito(); }

    // Only the standard form has fixed texts. Bank 237 depends on its correspondent: 229 gives
    // "237-2", 707 gives "237-4", and any other falls through to the bank's own code and digit.
    QString CaixaCodigoBanco() const
    {
        if (m != TModeloBoleto::Padrao)
            return CodigoBancoDigito();
        if (banco == "237" && correspondente == "229")
            return "237-2";
        if (banco == "094")
            return "094-1";
        if (banco == "237" && correspondente == "707")
            return "237-4";
        if (banco == "748")
            return "748-X";
        if (banco == "329")
            return "329-8";
        return CodigoBancoDigito();
    }

    // The first match wins, and the last line covers the remaining banks. Bank 237 gets the short
    // caption only with correspondent 229 or 707; otherwise it gets the long one with its name.
    QString LegendaLocalPagamento() const
    {
        if (banco == "341")
            return "Local de Pagamento (ATÉ O VENCIMENTO PAGUE PREFERENCIALMENTE NO ITAU)";
        if (banco == "399")
            return "Local de Pagamento (Pagar preferencialmente em agência do HSBC)";
        if (banco == "409")
            return "Local de Pagamento:   Até o vencimento pagável em qualquer Banco.";
        if (banco == "001" || banco == "329")
            return "Local de Pagamento";
        if (banco == "237" && (correspondente == "229" || correspondente == "707"))
            return "Local de Pagamento";
        return "Local de Pagamento (Pagável preferencialmente em qualquer Agência " + nomeBanco + ")";
    }

    // Fills the top of a band: logo or bank name, the payment place's label and text, and the
    // bank's code. The switch handles what differs between models, and the lines after it apply to
    // all of them.
    void Cabecalho(int parte)
    {
        const QString s = Sufixo(parte);
        const QString rotuloNome = "txtNomeBanco" + s;
        switch (m) {
            case TModeloBoleto::Padrao: {
                TControle& nome = C(rotuloNome);
                nome.Caption = nomeBanco;
                const TLogotipoBanco* doBanco = nullptr;
                // The standard form holds the logos of several banks. All of this band's logos are
                // emptied first, since a form filled earlier for another bank would still show
                // that one; the matching logo is then restored from its design picture.
                for (const TLogotipoBanco& l : LogotiposBoleto()) {
                    if (!LogoDaParte(l, parte).isEmpty())
                        C(LogoDaParte(l, parte)).Picture = QImage();
                    if (l.Banco == banco)
                        doBanco = &l;
                }
                // A bank can be listed and still have no logo in this particular band; its name
                // then stays in the label.
                if (doBanco && !LogoDaParte(*doBanco, parte).isEmpty()) {
                    TControle& logo = C(LogoDaParte(*doBanco, parte));
                    logo.Picture = logo.PictureDesenho;
                    logo.BringToFront();
                    // Banks 356 and 399 keep their name as text along with the logo. For the
                    // others the logo replaces it.
                    if (banco != "356" && banco != "399")
                        nome.Caption.clear();
                }
                // The first match decides. Banks 246 and 212 get the large size everywhere but on
                // the delivery receipt, where they go on to the later tests. A listed bank without
                // a size of its own leaves the font untouched.
                if (banco == "033" || (parte != 0 && (banco == "246" || banco == "212")))
                    nome.Font.Size = 15;
                else if (banco == "004")
                    nome.Font.Size = 8;
                else if (!doBanco)
                    nome.Font.Size = 10;
                C("lblLocalPagamento" + s).Caption = LegendaLocalPagamento();
                break;
            }
            case TModeloBoleto::SemRegistro: {
                C(rotuloNome).Caption = nomeBanco;
                // This form takes the first entry of the logo list whatever the title's bank is,
                // so the order of that list matters and it must not be empty.
                TControle& logo = C(LogoDaParte(LogotiposBoleto().front(), parte));
                logo.Picture = logo.PictureDesenho;
                logo.BringToFront();
                C("lblLocalPagamento" + s).Caption = "Local de Pagamento (Pagar preferencialmente em agência do HSBC)";
                break;
            }
            case TModeloBoleto::Banco104: {
                // Indexed by part, so the order must match the numbering used by Sufixo.
                static const char* const logos[] = {"imgNomeBancoEntrega", "imgNomeBanco", "imgNomeBanco2", "imgNomeBanco3"};
                TControle& logo = C(QString::fromLatin1(logos[parte]));
                logo.Picture = logo.PictureDesenho;
                logo.BringToFront();
                C(rotuloNome).Caption.clear();
                C("lblLocalPagamento" + s).Caption = "Local de Pagamento";
                break;
            }
            case TModeloBoleto::Banco021:
                // Its logos keep their pictures; it has no name labels and keeps its captions.
                break;
        }
        Texto("txtCodigoBanco" + s, CaixaCodigoBanco());

        TControle& local = C("txtLocalPagamento" + s);
        // Bank 409's text keeps its own capitals and small letters; for the others it is put in
        // upper case.
        local.Caption = banco == "409" ? t.LocalPagamento : t.LocalPagamento.toUpper();
        if (parte != 0) {
            if (m == TModeloBoleto::Padrao)
                local.Font.Size = banco == "001" ? 7 : 8;
            else if (m == TModeloBoleto::Banco021)
                local.Font.Size = 8;
        }
    }

    // The order of the tests sets the priority. Form 021 shows the bare name outside the
    // registration slip even with correspondent 707, while on the other forms the 707 addition
    // reaches the delivery receipt too. The CNPJ is never added on the delivery receipt.
    QString NomeCedente(int parte) const
    {
        const QString nome = t.Cedente.Nome.toUpper();
        const QString& documento = t.Cedente.NumeroCPFCGC;
        if (m == TModeloBoleto::Banco021 && parte != 2)
            return nome;
        if (correspondente == "707")
            return nome + " / BANCO DAYCOVAL S.A";
        if (parte == 0)
            return nome;
        if ((correspondente == "637" || m == TModeloBoleto::SemRegistro) && !documento.isEmpty())
            return nome + "      CNPJ: " + documento;
        return nome;
    }

    // The beneficiary's address line, and the name moved to make room for it or not.
    void EnderecoCedente(int parte)
    {
        // Takes parts 1 to 3 only: the tables have three rows, indexed by part minus one, so part
        // 0 would read before their start.
        const QString s = Sufixo(parte);
        struct Posicoes {
            double nomeTopo, nomeEsquerda, enderecoTopo, legendaTopo;
        };
        // For part 1 with an address, the name sits at top 61 and left 48, above the address at
        // 74. Without one, the name drops to top 71 and moves left to 8, taking up the free space.
        static const Posicoes com[3] = {{61, 48, 74, 63}, {59, 48, 72, 61}, {63, 48, 76, 65}};
        static const Posicoes sem[3] = {{71, 8, 74, 61}, {68, 8, 72, 59}, {72, 8, 76, 61}};
        // Form 021's compensation slip is laid out as if there were no address, even when the
        // assignor has one.
        const bool temEndereco =
            !t.Cedente.EnderecoCedente.isEmpty() && !(m == TModeloBoleto::Banco021 && parte == 3);
        const Posicoes& p = (temEndereco ? com : sem)[parte - 1];
        TControle& nome = C("txtNomeCedente" + s);
        TControle& endereco = C("txtEnderecoCedente" + s);
        // Both layouts write absolute positions instead of shifting the current ones, so filling a
        // form twice does not move the controls further.
        nome.Top = p.nomeTopo;
        nome.Left = p.nomeEsquerda;
        endereco.Top = p.enderecoTopo;
        C("lblNomeCedente" + s).Top = p.legendaTopo;
        if (temEndereco) {
            endereco.Caption = t.Cedente.EnderecoCedente;
            endereco.Visible = true;
        } else {
            endereco.Caption.clear();
            endereco.Visible = false;
            endereco.SendToBack();
        }
    }

    QString EspecieMoeda() const
    {
        if (m == TModeloBoleto::SemRegistro)
            return "REAL";
        if (m == TModeloBoleto::Padrao && banco == "399")
            return "REAL";
        return "R$";
    }

    // The delivery receipt is the short band: it has no instructions, payer's address or bar code,
    // and its only amount is the document's value. It therefore has its own method instead of
    // sharing PreencherParte.
    void PreencherEntrega()
    {
        Cabecalho(0);
        Texto("txtDataVencimentoEntrega", FormatarDataBoleto(t.DataVencimento));
        Texto("txtNomeCedenteEntrega", NomeCedente(0));
        Texto("txtAgenciaCodigoCedenteEntrega", agencia);
        Texto("txtNumeroDocumentoEntrega", t.NumeroDocumento);
        Texto("txtDataProcessamentoEntrega", Hoje());
        Texto("txtNossoNumeroEntrega", nossoNumero);
        Texto("txtEspecieMoedaEntrega", EspecieMoeda());
        Texto("txtValorDocumentoEntrega", t.ValorDocumento.Formatado());
        Texto("txtSacadoNomeEntrega", t.Sacado.Nome.toUpper());
    }

    // Fills parts 1 to 3, whose controls mostly share their stems. Boxes with nothing to show are
    // written as empty text, so that neither a designed caption nor an earlier title's value
    // prints.
    void PreencherParte(int parte)
    {
        const QString s = Sufixo(parte);
        const bool semRegistro = m == TModeloBoleto::SemRegistro;
        // Forms 104 and 021 print the document kind and portfolio as the formatter left them,
        // without the special cases for banks 399, 341 and 033.
        const bool proprio = m == TModeloBoleto::Banco104 || m == TModeloBoleto::Banco021;
        const bool regra341 = Regra341();
        Cabecalho(parte);

        Texto("txtDataVencimento" + s, FormatarDataBoleto(t.DataVencimento));
        Texto("txtNomeCedente" + s, NomeCedente(parte));
        if (semRegistro) {
            Texto("txtParcela" + s, t.Parcela);
            if (parte == 1) {
                Texto("txtCedenteRuaNumeroComplementoBairro", t.Cedente.Endereco.Rua);
                Texto("txtCedenteCEPEstado", t.Cedente.Endereco.Complemento);
            }
        } else {
            EnderecoCedente(parte);
        }
        Texto("txtAgenciaCodigoCedente" + s, agencia);
        Texto("txtDataDocumento" + s, FormatarDataBoleto(t.DataDocumento));
        Texto("txtNumeroDocumento" + s, t.NumeroDocumento);
        // Written only on the two models tested here. Control lookup ignores case, so the mixed
        // spelling of these names makes no difference.
        if (m == TModeloBoleto::Padrao || m == TModeloBoleto::Banco021)
            Texto(parte == 1 ? "txtCIP" : parte == 2 ? "txtCip2" : "txtCIP3", cip);
        // On the standard form, bank 399's "PD" takes precedence over whatever kind the bank's
        // formatter returned.
        Texto("txtEspecieDocumento" + s, semRegistro ? QString() : (!proprio && banco == "399") ? QStringLiteral("PD") : especie);
        Texto("txtAceite" + s, semRegistro ? QString() : t.AceiteDocumento == adSim ? QStringLiteral("S") : QStringLiteral("N"));
        Texto("txtDataProcessamento" + s, semRegistro ? QString() : Hoje());
        Texto("txtNossoNumero" + s, nossoNumero);
        Texto("txtUsoBanco" + s, usoBanco);
        if (proprio)
            Texto("txtCarteira" + s, carteira);
        else if (regra341)
            Texto("txtCarteira" + s, QString());
        else
            Texto("txtCarteira" + s, banco == "033" && carteira == "101" ? QStringLiteral("RCR") : carteira);
        Texto("txtEspecieMoeda" + s, EspecieMoeda());
        Texto("txtQuantidadeMoeda" + s, QString());
        Texto("txtValorMoeda" + s, QString());
        Texto("txtValorDocumento" + s, t.ValorDocumento.Formatado());
        Texto("txtValorDescontoAbatimento" + s, regra341 ? QString() : ValorPositivo(t.DescontoAbatimento));
        Texto("txtValorDescontoAbatimentoB" + s, QString());
        Texto("txtValorMoraMulta" + s, QString());
        Texto("txtValorMoraMultaB" + s, regra341 ? QString() : ValorPositivo(t.ValorOutrosCreditos));
        Texto("txtValorCobrado" + s, regra341 ? QString() : ValorPositivo(t.ValorCobrado));
        if (regra341) {
            Texto("lblOutrasDeducoes" + s, QString());
            Texto("lblOutrosAcrescimos" + s, QString());
        }

        // Only an exact "S" names the guarantor as responsible; any other value, including an
        // empty one, names the beneficiary.
        const bool avalista = conta.BoletoResponsabilidade == "S";
        if (m == TModeloBoleto::Banco104)
            Texto("lblInstrucoes" + s, !avalista ? QStringLiteral("Instruções (Texto de Responsabilidade do Beneficiário)")
                                       : parte == 2 ? QStringLiteral("Instruções (Texto de Responsabilidade do Sacador/Avalista.)")
                                                    : QStringLiteral("Instruções (Texto de Responsabilidade do Sacador/Avalista)"));
        else
            Texto("lblInstrucoes" + s,
                  avalista ? QStringLiteral("Instruções (Todas as informações deste bloqueto são de exclusiva "
                                            "responsabilidade do Sacador/Avalista.)")
                           : QStringLiteral("Instruções (Todas as informações deste bloqueto são de exclusiva "
                                            "responsabilidade do beneficiário.)"));
        TControle& memo = C("txtInstrucoes" + s);
        // The lines are appended below, so without this a second filling would add to the first
        // one's instructions.
        memo.Lines.clear();
        memo.Lines << instrucoes;
        // These names use the part number and not the suffix: the payer's receipt has
        // "txtChaveASBACE1", where the suffix would give no digit.
        if (m == TModeloBoleto::Banco021)
            Texto("txtChaveASBACE" + QString::number(parte), "CHAVE ASBACE: " + t.ChaveASBACE);

        const TPessoa& sacado = t.Sacado;
        const TEndereco& e = sacado.Endereco;
        Texto("txtSacadoNome" + s, sacado.Nome.toUpper());
        Texto("txtSacadoCPFCGC" + s, DocumentoPessoa(sacado));
        // The pieces are joined without testing for gaps: "Rua A", "10" and "Sala 2" give "RUA A,
        // 10   SALA 2", and an empty number still leaves the comma.
        Texto("txtSacadoRuaNumeroComplemento" + s, (e.Rua + ", " + e.Numero + "   " + e.Complemento).toUpper());
        Texto("txtSacadoCEPBairroCidadeEstado" + s,
              (FormatarComMascara(kMascaraCEP, e.CEP.ToString()) + "    " + e.Bairro + "    " + e.Cidade + "    "
               + e.Estado.ToString())
                  .toUpper());
        // The write-off code repeats the number as the formatter left it. It stays empty on the
        // unregistered form, and on the standard form for bank 399 when the collection is not
        // registered.
        const bool semBaixa = semRegistro || (m == TModeloBoleto::Padrao && banco == "399" && t.CobrancaRegistrada == 0);
        Texto("txtCodigoBaixa" + s, semBaixa ? QString() : nossoNumero);

        // The registration slip's guarantor controls are not touched. On the other two parts the
        // guarantor's name decides alone: without it the label is emptied too, and a document
        // number on its own is not printed.
        if (parte != 2) {
            const TPessoa& a = t.SacadoAvalista;
            if (!a.Nome.isEmpty()) {
                Texto("lblSacadoAvalista" + s, "Sacador / Avalista ");
                Texto("txtSacadoAvalistaNome" + s, a.Nome.toUpper());
                Texto("txtSacadoAvalistaCPFCGC" + s, DocumentoPessoa(a));
            } else {
                Texto("lblSacadoAvalista" + s, QString());
                Texto("txtSacadoAvalistaNome" + s, QString());
                Texto("txtSacadoAvalistaCPFCGC" + s, QString());
            }
        }

        if (parte == 1)
            CabecalhoRecibo();
        if (parte == 3) {
            // The digitable line and the bars come from the same bar code object, so what is typed
            // and what is scanned agree.
            Texto("txtLinhaDigitavel3", linhaDigitavel);
            C("imgCodigoBarras3").Picture = codigoBarra.Imagem();
        }
    }

    // The payer's receipt heading: its title, or the digitable line when the assignor asks for it.
    void CabecalhoRecibo()
    {
        // Form 104 shows the digitable line on the receipt whatever the assignor's option says, in
        // a control of its own.
        if (m == TModeloBoleto::Banco104) {
            Texto("txtLinhaDigitavel4", linhaDigitavel);
            return;
        }
        if (m == TModeloBoleto::SemRegistro)
            return;
        TControle& linha = C("txtLinhaDigitavel");
        TControle& reciboPagador = C("lblReciboPagador");
        TControle& reciboSacado = C("lblReciboSacado");
        // Only the exact text "1" turns the line on. Each branch sets the visibility of all three
        // controls, so the result does not depend on how an earlier filling left them.
        if (t.Cedente.LinhaDigitavelRecibPagador == "1") {
            linha.Caption = linhaDigitavel;
            linha.Visible = true;
            linha.BringToFront();
            reciboPagador.Visible = true;
            reciboPagador.Caption = "Recibo Pagador";
            reciboSacado.Visible = false;
            reciboSacado.SendToBack();
        } else {
            linha.Caption.clear();
            linha.Visible = false;
            linha.SendToBack();
            reciboPagador.Caption.clear();
            reciboPagador.Visible = false;
            reciboSacado.Visible = true;
            reciboSacado.BringToFront();
        }
    }

    // References to the caller's objects, not owned here; conta points into the title.
    TTitulo& t;
    TFormularioBoleto& f;
    const TModeloBoleto m;
    const TContaBancaria& conta;
    const QString banco;
    const QString correspondente;

    // Working texts, empty until Executar sets them and then read by the band methods.
    QString agencia, nossoNumero, carteira, especie, usoBanco, cip;
    QStringList instrucoes;
    QString nomeBanco;
    TCobCodBar codigoBarra;
    QString linhaDigitavel;
};

} // namespace

// Changes the form in place. An exception raised while the bands are being filled leaves the
// earlier ones written, so a form whose filling failed holds an incomplete slip.
void PreencherFormularioBoleto(TTitulo& ATitulo, TFormularioBoleto& AFormulario)
{
    Preenchimento(ATitulo, AFormulario).Executar();
}

} // namespace Cobranca
