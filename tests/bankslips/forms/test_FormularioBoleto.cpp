// The four forms as designed, and the report that draws a form as it stands.
#include "BoletoTeste.h"

#include "Boleto021.h"
#include "Boleto104.h"
#include "Boleto5.h"
#include "Boleto5SemRegistro.h"
#include "SaidaBoleto.h"

#include "report/Report.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace testes;

namespace {

// Padrao leaves the switch and shares the final return, which also gives a result for a value
// outside the enumeration. With no default label, a compiler can still warn when a new model is
// added without a case.
std::unique_ptr<TFormularioBoleto> Formulario(TModeloBoleto modelo)
{
    switch (modelo) {
        case TModeloBoleto::SemRegistro: return std::make_unique<TBoletoSemRegistro>();
        case TModeloBoleto::Banco104: return std::make_unique<TBoleto104>();
        case TModeloBoleto::Banco021: return std::make_unique<TBoleto021>();
        case TModeloBoleto::Padrao: break;
    }
    return std::make_unique<TBoleto>();
}

} // namespace

TEST(FormularioBoleto, BandasEControlesDeCadaFormulario)
{
    struct Caso {
        TModeloBoleto modelo;
        // Heights of QRSubDetail1 and bandDetalhe, the two bands whose size varies between forms.
        // The delivery receipt and the registration slip are 187 and 339 in all four, so they are
        // not in the table.
        double recibo, compensacao;
        QRectF barras;
        bool cip, endereco, nomeBanco, parcela, chave, linhaRecibo;
    };
    const Caso casos[] = {
        {TModeloBoleto::Padrao, 367, 378, QRectF(0, 316, 415, 49), true, true, true, false, false, true},
        {TModeloBoleto::Banco021, 367, 378, QRectF(0, 316, 415, 49), true, true, false, false, true, true},
        {TModeloBoleto::Banco104, 390, 380, QRectF(21, 316, 413, 50), false, true, true, false, false, false},
        {TModeloBoleto::SemRegistro, 388, 378, QRectF(0, 316, 389, 49), false, false, true, true, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.modelo));
        const auto f = Formulario(c.modelo);
        EXPECT_DOUBLE_EQ(f->QRBandComprovanteEntrega.Height, 187);
        EXPECT_DOUBLE_EQ(f->QRSubDetail1.Height, c.recibo);
        EXPECT_DOUBLE_EQ(f->QRFichaRegistro.Height, 339);
        EXPECT_DOUBLE_EQ(f->bandDetalhe.Height, c.compensacao);
        const TControle& barras = (*f)["imgCodigoBarras3"];
        EXPECT_EQ(QRectF(barras.Left, barras.Top, barras.Width, barras.Height), c.barras);
        // Compares addresses: the bar code must belong to this very band, since its Left and Top
        // only have meaning relative to the band that holds it.
        EXPECT_EQ(&barras.Banda(), &f->bandDetalhe);
        // Find answers null for a name the form lacks, which lets one loop test presence and
        // absence. Controle, used at the end of the loop, throws ECobranca instead.
        EXPECT_EQ(f->Find("txtCIP3") != nullptr, c.cip);
        EXPECT_EQ(f->Find("txtCip2") != nullptr, c.cip);
        EXPECT_EQ(f->Find("txtEnderecoCedente2") != nullptr, c.endereco);
        EXPECT_EQ(f->Find("txtNomeBanco3") != nullptr, c.nomeBanco);
        EXPECT_EQ(f->Find("txtNomeBancoEntrega") != nullptr, c.nomeBanco);
        EXPECT_EQ(f->Find("txtParcela2") != nullptr, c.parcela);
        EXPECT_EQ(f->Find("txtChaveASBACE1") != nullptr, c.chave);
        EXPECT_EQ(f->Find("txtLinhaDigitavel") != nullptr, c.linhaRecibo);
        EXPECT_EQ(f->Find("txtLinhaDigitavel4") != nullptr, c.modelo == TModeloBoleto::Banco104);
        // Every control of a form has its own name, as the fill looks them up by name.
        QSet<QString> nomes;
        for (TBanda* b : f->Bandas())
            for (const auto& controle : b->Controles())
                EXPECT_FALSE(nomes.contains(controle->Name().toLower())) << controle->Name().toStdString();
        for (TBanda* b : f->Bandas())
            for (const auto& controle : b->Controles())
                nomes.insert(controle->Name().toLower());
        EXPECT_THROW(f->Controle("naoExiste"), ECobranca);
    }
}

TEST(FormularioBoleto, LegendasDoDesenho)
{
    TBoleto f;
    EXPECT_EQ(f["lblLocalPagamento3"].Caption,
              QStringLiteral("Local de Pagamento (Pagável preferencialmente em qualquer agência até o vencimento)"));
    EXPECT_EQ(f["lblInstrucoes"].Caption,
              QStringLiteral("Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do beneficiário.)"));
    EXPECT_EQ(f["lblReciboSacado"].Caption, "Recibo do Pagador");
    // The blank at the end is part of the designed caption and must be kept for the comparison to
    // hold.
    EXPECT_EQ(f["lblSacadoAvalista3"].Caption, "Sacador / Avalista ");
    TBoleto104 caixa;
    EXPECT_EQ(caixa["lblLocalPagamento"].Caption, "Local de Pagamento");
    EXPECT_EQ(caixa["lblMoraMulta3"].Caption, "(+) Mora/Multa/Juros");
    TBoletoSemRegistro semRegistro;
    EXPECT_EQ(semRegistro["lblReciboSacado"].Caption, "Recibo do Sacado");
}

TEST(FormularioBoleto, OrdemDeDesenhoNaBanda)
{
    TBoleto f;
    TControle& a = f["txtLinhaDigitavel"];
    TControle& b = f["lblReciboSacado"];
    a.BringToFront();
    EXPECT_GT(a.Z(), b.Z());
    // The new value has to be strictly above that of every other control of the band; a tie would
    // leave it undecided which of the two is drawn on top.
    for (const auto& c : f.QRSubDetail1.Controles()) {
        if (c.get() != &a) {
            EXPECT_LT(c->Z(), a.Z());
        }
    }
    a.SendToBack();
    for (const auto& c : f.QRSubDetail1.Controles()) {
        if (c.get() != &a) {
            EXPECT_GT(c->Z(), a.Z());
        }
    }
}

// The report draws what the form holds: captions, hidden controls left out, disabled bands
// left out, and the bands in the order and at the heights of the form.
TEST(FormularioBoleto, RelatorioDoFormulario)
{
    TTitulo t = TituloBoleto("341");
    TBoleto f;
    PreencherBoleto(t, f);
    const auto documento = f.Preparar();
    ASSERT_EQ(documento->PageCount(), 1);
    EXPECT_EQ(documento->title, f.ReportTitle);
    const QStringList textos = documento->pages[0].texts(1, 1);
    EXPECT_TRUE(textos.contains(f["txtLinhaDigitavel3"].Caption));
    EXPECT_TRUE(textos.contains("Recibo do Pagador"));
    // This title does not ask for the delivery receipt or the registration slip, so their bands
    // are disabled and even their fixed captions must be missing from the page.
    EXPECT_FALSE(textos.contains("Comprovante de Entrega"));
    EXPECT_FALSE(textos.contains("Ficha de Registro"));
    bool linhaOculta = false;
    // Elements carry the name of the control they came from, so a hidden control can be looked for
    // directly. Searching by text would not do, because the digitable line is also drawn on the
    // compensation slip.
    for (const report::Element& e : documento->pages[0].elements)
        linhaOculta |= e.name == "txtLinhaDigitavel";
    EXPECT_FALSE(linhaOculta);

    const TPosicaoBanda recibo = PosicaoBanda(*documento, f.QRSubDetail1);
    const TPosicaoBanda compensacao = PosicaoBanda(*documento, f.bandDetalhe);
    EXPECT_EQ(recibo.pagina, 0);
    // A top margin of 5 mm at 96 pixels per inch: 5 / 25.4 * 96 is about 18.9 pixels.
    EXPECT_NEAR(recibo.topo, 5 / 25.4 * 96, 0.01);
    EXPECT_EQ(compensacao.pagina, 0);
    // The receipt is 367 high and the disabled registration slip takes no space, so the
    // compensation slip starts at about 18.9 + 367 = 385.9. A band that was not drawn is reported
    // with page -1, as the next check shows.
    EXPECT_NEAR(compensacao.topo, recibo.topo + 367, 0.01);
    EXPECT_EQ(PosicaoBanda(*documento, f.QRFichaRegistro).pagina, -1);

    // With the registration slip on, the compensation slip starts at 725 pixels on page 1.
    t.ImprimeFichaRegistro = tSim;
    TBoleto comFicha;
    PreencherBoleto(t, comFicha);
    // The prepared document is a temporary that lives until the end of this statement; that is
    // enough because the position is kept as a value.
    const TPosicaoBanda depois = PosicaoBanda(*comFicha.Preparar(), comFicha.bandDetalhe);
    EXPECT_EQ(depois.pagina, 0);
    // The sum of what lies above: 18.9 of margin, 367 of receipt and 339 of registration slip make
    // 724.9, within the half pixel allowed.
    EXPECT_NEAR(depois.topo, 725, 0.5);
}
