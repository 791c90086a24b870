// The fills of the unregistered, bank-104 and bank-021 forms: where they differ from the standard.
#include "BoletoTeste.h"

#include "Boleto021.h"
#include "Boleto104.h"
#include "Boleto5SemRegistro.h"

#include <gtest/gtest.h>

using namespace testes;

namespace {

// Runs the fills of the three variant forms on titles from the shared helper and checks the boxes
// in which each departs from the standard form. A single template joins a form type to its fill
// function, so the tests of all three read captions the same way. Controls that a variant does not
// have are checked with Find, which gives null for them. The last test calls the fills directly,
// because a title they refuse makes them throw.
TTitulo ComPartesOpcionais(TTitulo t)
{
    t.ImprimeComprovanteEntrega = aSim;
    t.ImprimeFichaRegistro = tSim;
    return t;
}

// The fill function is a template argument, so a form paired with the fill of another form does
// not compile. As the members are built before the constructor's body, the fill gets a complete
// title copy and a new form.
template <class Formulario, void (*Preencher)(TTitulo&, Formulario&)>
struct Preenchido {
    explicit Preenchido(TTitulo titulo) : t(std::move(titulo)) { Preencher(t, f); }
    TTitulo t;
    Formulario f;
    QString operator[](const QString& nome) const { return f.Controle(nome).Caption; }
};

using SemRegistro = Preenchido<TBoletoSemRegistro, PreencherBoletoSemRegistro>;
using Caixa = Preenchido<TBoleto104, PreencherBoleto104>;
using Banestes = Preenchido<TBoleto021, PreencherBoleto021>;

// The suffixes of the three bands besides the delivery receipt, for boxes where the receipt
// differs or is not compared.
const QString kPartes[3] = {QString(), QStringLiteral("2"), QStringLiteral("3")};

// An unregistered bank 399 title with both optional parts on. The slip number and the assignor
// code are replaced by values easy to recognise, because this form prints them without adding a
// branch or a digit.
TTitulo TituloHsbcSemRegistro()
{
    TTitulo t = ComPartesOpcionais(TituloBoleto("399"));
    t.CobrancaRegistrada = 0;
    t.NossoNumero = "1234567890123000";
    t.Cedente.CodigoCedente = "1234567";
    t.Parcela = "02";
    return t;
}

} // namespace

TEST(PreencherBoletoSemRegistro, TextosDoCedenteESemDadosDeRegistro)
{
    TTitulo t = TituloHsbcSemRegistro();
    t.Cedente.ContaBancaria.ImprimirDigitoBoleto = 1;  // not read by this form
    SemRegistro p(t);
    const QString nome = p.t.Cedente.ContaBancaria.Banco.Nome();
    // This title has the fixed name HSBC and a dash between all its parts, where the standard form
    // begins with a space and takes the name from the bank.
    EXPECT_EQ(p.f.ReportTitle, "Cobrança - NF-1234 - HSBC - Sacado: José da Silva");
    for (const QString& s : kSufixos) {
        SCOPED_TRACE(s.toStdString());
        // The assignor code stands alone, without the branch and slash that the standard form
        // prints.
        EXPECT_EQ(p["txtAgenciaCodigoCedente" + s], "1234567");
        EXPECT_EQ(p["txtNossoNumero" + s], "1234567890123000");
        EXPECT_EQ(p["txtEspecieMoeda" + s], "REAL");
        EXPECT_EQ(p["txtCodigoBanco" + s], "399-" + p.t.Cedente.ContaBancaria.Banco.Digito());
        EXPECT_EQ(p["lblLocalPagamento" + s], "Local de Pagamento (Pagar preferencialmente em agência do HSBC)");
        // The generic logo over the name, which stays.
        EXPECT_EQ(p["txtNomeBanco" + s], nome);
        // The logo names do not follow the suffixes: the compensation slip's ends in "03" and not
        // "3", so each name is spelled out.
        const TControle& logo = p.f[s == "Entrega" ? "imgNomeBancoEntrega" : s.isEmpty() ? "imgNomeBanco"
                                    : s == "2" ? "imgNomeBanco2" : "imgNomeBanco03"];
        EXPECT_FALSE(logo.Picture.isNull());
        EXPECT_GT(logo.Z(), p.f["txtNomeBanco" + s].Z());
        // 8.25 points are 11 pixels at 0.75 each, and the receipt's 6.75 are 9.
        EXPECT_DOUBLE_EQ(p.f["txtLocalPagamento" + s].Font.Size, s == "Entrega" ? 6.75 : 8.25);
    }
    // The delivery receipt still shows the day of printing, although the same box is blank in the
    // other three bands, as checked below.
    EXPECT_EQ(p["txtDataProcessamentoEntrega"], Hoje());
    for (const QString& s : kPartes) {
        EXPECT_EQ(p["txtAceite" + s], "");
        EXPECT_EQ(p["txtEspecieDocumento" + s], "");
        EXPECT_EQ(p["txtDataProcessamento" + s], "");
        EXPECT_EQ(p["txtCodigoBaixa" + s], "");
        EXPECT_EQ(p["txtParcela" + s], "02");
        // The CNPJ follows the name although the test sets no correspondent. On the standard form
        // it is correspondent 637 that brings it in.
        EXPECT_EQ(p["txtNomeCedente" + s], "BENEFICIÁRIO DE TESTE LTDA      CNPJ: 12345678000195");
    }
    EXPECT_EQ(p["txtNomeCedenteEntrega"], "BENEFICIÁRIO DE TESTE LTDA");
    EXPECT_EQ(p["txtCedenteRuaNumeroComplementoBairro"], "Rua das Flores");
    EXPECT_EQ(p["txtCedenteCEPEstado"], "Sala 2");
    // No address line, no CIP box, no digitable line on the receipt.
    EXPECT_EQ(p.f.Find("txtEnderecoCedente"), nullptr);
    EXPECT_EQ(p.f.Find("txtCIP"), nullptr);
    EXPECT_EQ(p.f.Find("txtLinhaDigitavel"), nullptr);
    TTitulo copia = t;
    EXPECT_EQ(p["txtLinhaDigitavel3"], copia.CodigoBarra().LinhaDigitavel());
}

// Correspondent 320 adds two lines here, the beneficiary with its CNPJ and the address. The
// standard form prints a line about the fiduciary assignment before them. Generated lines still
// come first, then the title's own.
TEST(PreencherBoletoSemRegistro, InstrucoesECorrespondente)
{
    TTitulo t = TituloHsbcSemRegistro();
    t.Cedente.ContaBancaria.BancoCorrespondente = "320";
    t.GeraObsevacaoPadraoVariaveis = 1;
    t.DataProtesto = TDateTime::EncodeDate(2025, 4, 1);
    SemRegistro p(t);
    EXPECT_EQ(p.f["txtInstrucoes"].Lines,
              (QStringList{"Protestar em 01/04/2025", "Não receber após 30 dias do vencimento",
                           "Beneficiário de Teste Ltda CNPJ: 12345678000195",
                           "Rua das Flores, 100 - 29000000 Centro Vitória ES"}));

    t.Cedente.ContaBancaria.BancoCorrespondente = "707";
    // Cleared because this form adds the CNPJ to the name by itself. Without it, the next results
    // show only what the correspondent contributes: the bank's name for 707 and nothing when
    // blank.
    t.Cedente.NumeroCPFCGC.clear();
    SemRegistro daycoval(t);
    EXPECT_EQ(daycoval["txtNomeCedenteEntrega"], "BENEFICIÁRIO DE TESTE LTDA / BANCO DAYCOVAL S.A");
    EXPECT_EQ(daycoval["txtNomeCedente2"], "BENEFICIÁRIO DE TESTE LTDA / BANCO DAYCOVAL S.A");
    t.Cedente.ContaBancaria.BancoCorrespondente.clear();
    EXPECT_EQ(SemRegistro(t)["txtNomeCedente3"], "BENEFICIÁRIO DE TESTE LTDA");
}

TEST(PreencherBoleto104, LogotipoLegendasECaixas)
{
    TTitulo t = ComPartesOpcionais(TituloBoleto("104"));
    t.Cedente.CodigoCedente = "123456";
    t.Cedente.DigitoCodigoCedente = "7";
    // A promissory note, so that the "NP" expected below cannot come from a fixed "DM".
    t.EspecieDocumento = edNotaPromissoria;
    Caixa p(t);
    // In the order of kSufixos, since the loop uses one index for both. Here the last logo does
    // end in "3", unlike on the unregistered form.
    const char* const logos[] = {"imgNomeBancoEntrega", "imgNomeBanco", "imgNomeBanco2", "imgNomeBanco3"};
    for (int i = 0; i < 4; ++i) {
        const QString s = kSufixos[i];
        SCOPED_TRACE(s.toStdString());
        EXPECT_EQ(p["txtNomeBanco" + s], "");
        EXPECT_FALSE(p.f[logos[i]].Picture.isNull());
        // The plain caption is expected here, while the standard form adds the advice about the
        // bank's branches for this same bank 104.
        EXPECT_EQ(p["lblLocalPagamento" + s], "Local de Pagamento");
        EXPECT_EQ(p["txtCodigoBanco" + s], "104-0");
        EXPECT_EQ(p["txtAgenciaCodigoCedente" + s], "1234/123456-7");
        EXPECT_EQ(p["txtEspecieMoeda" + s], "R$");
    }
    for (const QString& s : kPartes) {
        EXPECT_EQ(p["txtEspecieDocumento" + s], "NP");
        // The portfolio is not padded with zeros on this form, and the space after the 9 is part
        // of the expected text.
        EXPECT_EQ(p["txtCarteira" + s], "9 ");
        EXPECT_EQ(p["txtCodigoBaixa" + s], p["txtNossoNumero" + s]);
        EXPECT_EQ(p["lblInstrucoes" + s], "Instruções (Texto de Responsabilidade do Beneficiário)");
        // The local of payment keeps the form's font (11 pixels).
        EXPECT_DOUBLE_EQ(p.f["txtLocalPagamento" + s].Font.Size, 8.25);
    }
    EXPECT_EQ(p.f.Find("txtCIP"), nullptr);
    EXPECT_EQ(p.f.Find("txtCIP3"), nullptr);
    // The lines are joined with spaces so that the number is found even if the memo breaks it at
    // one of its own spaces.
    EXPECT_TRUE(p.f["memSacCaixa"].Lines.join(" ").contains("0800 726 0101"));
}

TEST(PreencherBoleto104, LinhaDigitavelSempreNoReciboEResponsabilidade)
{
    TTitulo t = ComPartesOpcionais(TituloBoleto("104"));
    // The assignor does not ask for the line on the receipt, yet this form prints it, in a control
    // of its own with suffix 4.
    t.Cedente.LinhaDigitavelRecibPagador = "0";
    t.Cedente.ContaBancaria.BoletoResponsabilidade = "S";
    t.Cedente.ContaBancaria.Banco.SetCodigo("104");
    // Bank 341 rules do not reach this form, nor do bank 399's.
    t.CobrancaRegistrada = 0;
    // The standard form would hide this amount for an unregistered title of bank 341. Here 100
    // cents must still print as 1,00.
    t.DescontoAbatimento = Currency::FromCents(100);
    Caixa p(t);
    TTitulo copia = t;
    const QString linha = copia.CodigoBarra().LinhaDigitavel();
    EXPECT_EQ(p["txtLinhaDigitavel4"], linha);
    EXPECT_EQ(p["txtLinhaDigitavel3"], linha);
    EXPECT_EQ(p["lblInstrucoes"], "Instruções (Texto de Responsabilidade do Sacador/Avalista)");
    // The registration slip's caption has a full stop before the parenthesis and the other two do
    // not, so the three are compared one by one.
    EXPECT_EQ(p["lblInstrucoes2"], "Instruções (Texto de Responsabilidade do Sacador/Avalista.)");
    EXPECT_EQ(p["lblInstrucoes3"], "Instruções (Texto de Responsabilidade do Sacador/Avalista)");
    EXPECT_EQ(p["txtValorDescontoAbatimento3"], "1,00");
}

TEST(PreencherBoleto021, ChaveAsbaceSempreDaqueleBoleto)
{
    // The key has to be printed whether or not the digitable line is asked for on the receipt, so
    // both settings are tried.
    for (const char* pedida : {"1", ""}) {
        SCOPED_TRACE(pedida);
        TTitulo t = ComPartesOpcionais(TituloBoleto("021"));
        t.Cedente.LinhaDigitavelRecibPagador = pedida;
        // A key left by another title must not reach this slip.
        t.ChaveASBACE = "99999999999999999999999XX";
        // CodigoBarra replaces the old key in the copy with this slip's own. It must therefore run
        // before copia.ChaveASBACE is used as the expected value, while t keeps the old key for
        // the fill to replace.
        TTitulo copia = t;
        const TCobCodBar codigo = copia.CodigoBarra();
        ASSERT_EQ(copia.ChaveASBACE.size(), 25);
        Banestes p(t);
        for (int parte = 1; parte <= 3; ++parte)
            EXPECT_EQ(p["txtChaveASBACE" + QString::number(parte)], "CHAVE ASBACE: " + copia.ChaveASBACE);
        // The key is the last 25 digits of the bar code, which ties the printed text to the code
        // of the same slip.
        EXPECT_EQ(codigo.Codigo.right(25), copia.ChaveASBACE);
    }
}

TEST(PreencherBoleto021, LogotiposNomesEEndereco)
{
    TTitulo t = ComPartesOpcionais(TituloBoleto("021"));
    // Correspondent 637 is what adds the CNPJ to the name. On this form that shows only on the
    // registration slip, so the other bands are checked for the bare name.
    t.Cedente.ContaBancaria.BancoCorrespondente = "637";
    t.Cedente.ContaBancaria.CIP = "123";
    Banestes p(t);
    for (const char* logo : {"imgNomeBancoEntregaBanestes", "imgNomeBancoBanestes1", "imgNomeBancoBanestes2",
                             "imgNomeBancoBanestes3"})
        EXPECT_FALSE(p.f[logo].Picture.isNull()) << logo;
    for (const QString& s : kSufixos) {
        // This form has no label for the bank's name at all, only the logo, so there is nothing to
        // empty.
        EXPECT_EQ(p.f.Find("txtNomeBanco" + s), nullptr);
        EXPECT_EQ(p["txtCodigoBanco" + s], "021-3");
        EXPECT_EQ(p["lblLocalPagamento" + s], s == "Entrega" ? QStringLiteral("Local de Pagamento")
                  : QStringLiteral("Local de Pagamento (Pagável preferencialmente em qualquer agência até o vencimento)"));
        EXPECT_EQ(p["txtEspecieMoeda" + s], "R$");
    }
    // The name alone but on the registration slip, which shows the correspondent's form.
    EXPECT_EQ(p["txtNomeCedenteEntrega"], "BENEFICIÁRIO DE TESTE LTDA");
    EXPECT_EQ(p["txtNomeCedente"], "BENEFICIÁRIO DE TESTE LTDA");
    EXPECT_EQ(p["txtNomeCedente2"], "BENEFICIÁRIO DE TESTE LTDA      CNPJ: 12345678000195");
    EXPECT_EQ(p["txtNomeCedente3"], "BENEFICIÁRIO DE TESTE LTDA");
    // The address on the receipt and the registration slip; never on the compensation slip.
    EXPECT_TRUE(p.f["txtEnderecoCedente"].Visible);
    EXPECT_TRUE(p.f["txtEnderecoCedente2"].Visible);
    EXPECT_FALSE(p.f["txtEnderecoCedente3"].Visible);
    EXPECT_EQ(p["txtEnderecoCedente3"], "");
    // 72 and 8 are the places the standard form uses on this band when there is no address. The
    // receipt keeps its address, so its name stays at 61.
    EXPECT_DOUBLE_EQ(p.f["txtNomeCedente3"].Top, 72);
    EXPECT_DOUBLE_EQ(p.f["txtNomeCedente3"].Left, 8);
    EXPECT_DOUBLE_EQ(p.f["txtNomeCedente"].Top, 61);
    for (const QString& s : kPartes) {
        EXPECT_DOUBLE_EQ(p.f["txtLocalPagamento" + s].Font.Size, 8);
        EXPECT_EQ(p["txtEspecieDocumento" + s], "DM");
        EXPECT_EQ(p["txtCodigoBaixa" + s], p["txtNossoNumero" + s]);
    }
    EXPECT_EQ(p["txtCIP3"], "123");
}

// The standard form adds three lines for correspondent 320 and this one adds none. The discount
// has no date, so its sentence ends after the amount: 1000 cents give R$ 10,00.
TEST(PreencherBoleto021, SemLinhasDoCorrespondente320)
{
    TTitulo t = TituloBoleto("021");
    t.Cedente.ContaBancaria.BancoCorrespondente = "320";
    t.GeraObsevacaoPadraoVariaveis = 1;
    t.ValorDesconto = Currency::FromCents(1000);
    Banestes p(t);
    EXPECT_EQ(p.f["txtInstrucoes3"].Lines,
              (QStringList{"Conceder desconto de R$ 10,00", "Não receber após 30 dias do vencimento"}));
}

// All three variants refuse a blank or zero slip number with the same message as the standard
// form. One title is enough, with the bank changed before each fill.
TEST(PreencherVariantes, NossoNumeroEmBrancoEmTodosOsFormularios)
{
    TTitulo t = TituloHsbcSemRegistro();
    t.NossoNumero = "";
    TBoletoSemRegistro semRegistro;
    EXPECT_EQ(Mensagem([&] { PreencherBoletoSemRegistro(t, semRegistro); }), "Nosso Número em branco ou Inválido ()!");
    t.Cedente.ContaBancaria.Banco.SetCodigo("104");
    TBoleto104 caixa;
    EXPECT_EQ(Mensagem([&] { PreencherBoleto104(t, caixa); }), "Nosso Número em branco ou Inválido ()!");
    t.Cedente.ContaBancaria.Banco.SetCodigo("021");
    t.NossoNumero = "0";
    TBoleto021 banestes;
    EXPECT_EQ(Mensagem([&] { PreencherBoleto021(t, banestes); }), "Nosso Número em branco ou Inválido (0)!");
    // The key is still blank, so the number is checked before the key is written to the form.
    EXPECT_EQ(banestes["txtChaveASBACE3"].Caption, "");
}
