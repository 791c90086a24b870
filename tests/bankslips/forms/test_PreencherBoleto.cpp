// The fill of the standard form, checked on the filled controls (nothing is rendered).
#include "BoletoTeste.h"

#include "Boleto5.h"
#include "PreenchimentoBoleto.h"

#include <gtest/gtest.h>

using namespace testes;

namespace {

// Fills the standard slip from a test title and compares captions, fonts, positions, stacking and
// visibility of the named controls with the expected ones. Most tests go through Preenchido, which
// keeps its own title and a new form and runs PreencherBoleto while it is built. A control's name
// ends in the suffix of its band: "Entrega", nothing, "2" or "3". The "Entrega" and "2" bands stay
// blank unless the title asks for them, so tests that expect text there pass the title through
// ComPartesOpcionais first. Tests of a fill that fails build the form themselves, to look at it
// after the error.
QString Caption(const TFormularioBoleto& f, const QString& nome)
{
    return f.Controle(nome).Caption;
}

// A fresh standard form filled from the title.
struct Preenchido {
    // The title is taken by value and moved in, so the fill works on this object's own copy and a
    // test can go on changing its title for a second fill. Both members are built before the body
    // runs, so the form is new when the fill starts. An error in the fill leaves the constructor,
    // and then there is no object to inspect.
    explicit Preenchido(TTitulo titulo) : t(std::move(titulo)) { PreencherBoleto(t, f); }
    TTitulo t;
    TBoleto f;
    // p["name"] gives the caption as a copy, while p.f["name"] gives the control itself, for its
    // font, lines, picture or position.
    QString operator[](const QString& nome) const { return Caption(f, nome); }
};

// Asks for the delivery receipt and the registration slip. Without these two settings their bands
// are disabled and their boxes stay empty, as the first test checks, so comparisons over every
// suffix need them.
TTitulo ComPartesOpcionais(TTitulo t)
{
    t.ImprimeComprovanteEntrega = aSim;
    t.ImprimeFichaRegistro = tSim;
    return t;
}

} // namespace

// The base case: no optional parts, no guarantor and no extra values. The other tests each change
// a few fields of such a title and check what moves.
TEST(PreencherBoleto, TituloPadraoDoBanco341)
{
    Preenchido p(TituloBoleto("341"));
    // The expected bar code is computed on a copy because CodigoBarra can write to its title: the
    // bank 021 test reads ChaveASBACE after calling it. p.t stays as the fill left it.
    TTitulo copia = p.t;
    const TCobCodBar codigo = copia.CodigoBarra();

    EXPECT_FALSE(p.f.QRBandComprovanteEntrega.Enabled);
    EXPECT_TRUE(p.f.QRSubDetail1.Enabled);
    EXPECT_FALSE(p.f.QRFichaRegistro.Enabled);
    EXPECT_TRUE(p.f.bandDetalhe.Enabled);
    EXPECT_EQ(p.f.ReportTitle, " Cobrança - NF-1234  Banco Itaú S.A. - Sacado: José da Silva");

    // Only the receipt (no suffix) and the compensation slip ("3") are filled here, with the same
    // texts in both. The optional bands are checked as empty at the end.
    for (const QString& s : {QString(), QStringLiteral("3")}) {
        SCOPED_TRACE(s.toStdString());
        EXPECT_EQ(p["txtCodigoBanco" + s], "341-7");
        EXPECT_EQ(p["lblLocalPagamento" + s], "Local de Pagamento (ATÉ O VENCIMENTO PAGUE PREFERENCIALMENTE NO ITAU)");
        EXPECT_EQ(p["txtLocalPagamento" + s], "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO");
        EXPECT_DOUBLE_EQ(p.f["txtLocalPagamento" + s].Font.Size, 8);
        EXPECT_EQ(p["txtDataVencimento" + s], "10/03/2025");
        EXPECT_EQ(p["txtNomeCedente" + s], "BENEFICIÁRIO DE TESTE LTDA");
        EXPECT_EQ(p["txtEnderecoCedente" + s], "Rua das Flores, 100 - Centro - Vitória/ES");
        EXPECT_EQ(p["txtAgenciaCodigoCedente" + s], "1234/54321-8");
        EXPECT_EQ(p["txtDataDocumento" + s], "15/06/2024");
        EXPECT_EQ(p["txtNumeroDocumento" + s], "NF-1234");
        EXPECT_EQ(p["txtEspecieDocumento" + s], "DM");
        EXPECT_EQ(p["txtAceite" + s], "N");
        // The processing box shows the day of printing, not the title's DataProcessamento.
        EXPECT_EQ(p["txtDataProcessamento" + s], Hoje());
        // The bank's formatter pads both numbers: portfolio 9 becomes 009 and slip number 123
        // becomes 00000123. The bank without a formatter, further down, prints the bare 9 and 123.
        EXPECT_EQ(p["txtNossoNumero" + s], "009/00000123-" + p.t.DigitoNossoNumero());
        EXPECT_EQ(p["txtUsoBanco" + s], "77");
        EXPECT_EQ(p["txtCarteira" + s], "009");
        EXPECT_EQ(p["txtEspecieMoeda" + s], "R$");
        EXPECT_EQ(p["txtQuantidadeMoeda" + s], "");
        EXPECT_EQ(p["txtValorMoeda" + s], "");
        EXPECT_EQ(p["txtValorDocumento" + s], "1.234,56");
        // Amounts that are not above zero print as blank, not as 0,00, which leaves the box free.
        EXPECT_EQ(p["txtValorDescontoAbatimento" + s], "");
        EXPECT_EQ(p["txtValorMoraMultaB" + s], "");
        EXPECT_EQ(p["txtValorCobrado" + s], "");
        EXPECT_EQ(p["lblOutrasDeducoes" + s], "(-) Outras Deduções");
        EXPECT_EQ(p["lblInstrucoes" + s],
                  "Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do beneficiário.)");
        EXPECT_EQ(p.f["txtInstrucoes" + s].Lines, QStringList{"Não receber após 30 dias do vencimento"});
        // The payer's name is put in capitals here, accents included (José gives JOSÉ), while the
        // report title above keeps the name as it was typed.
        EXPECT_EQ(p["txtSacadoNome" + s], "JOSÉ DA SILVA");
        EXPECT_EQ(p["txtSacadoCPFCGC" + s], "CPF: 123.456.789-01");
        // The spacing is part of the text: three spaces before the complement here, and four
        // between the parts of the next line.
        EXPECT_EQ(p["txtSacadoRuaNumeroComplemento" + s], "AVENIDA BRASIL, 1500   APTO 12");
        // (A QStringLiteral: Qt 6.4 compares some long UTF-8 literals wrongly.)
        EXPECT_EQ(p["txtSacadoCEPBairroCidadeEstado" + s], QStringLiteral("01430-001    JARDIM AMÉRICA    SÃO PAULO    SP"));
        // The discharge code repeats the slip number, so it is compared with that box and not with
        // a second literal.
        EXPECT_EQ(p["txtCodigoBaixa" + s], p["txtNossoNumero" + s]);
        // With no guarantor the caption is blanked along with the name and document, so no empty
        // heading is printed.
        EXPECT_EQ(p["lblSacadoAvalista" + s], "");
        EXPECT_EQ(p["txtSacadoAvalistaNome" + s], "");
        EXPECT_EQ(p["txtSacadoAvalistaCPFCGC" + s], "");
    }
    EXPECT_EQ(p["txtCIP"], "865");
    EXPECT_EQ(p["txtCIP3"], "865");
    EXPECT_EQ(p["txtLinhaDigitavel3"], codigo.LinhaDigitavel());
    EXPECT_EQ(p.f["imgCodigoBarras3"].Picture, codigo.Imagem());
    // Without the assignor's request the payer's receipt keeps its title.
    EXPECT_FALSE(p.f["txtLinhaDigitavel"].Visible);
    EXPECT_EQ(p["txtLinhaDigitavel"], "");
    EXPECT_FALSE(p.f["lblReciboPagador"].Visible);
    EXPECT_TRUE(p.f["lblReciboSacado"].Visible);
    // The stacking order is checked as well as visibility: the title must lie above the hidden
    // digitable line. The test that asks for the line expects the reverse order.
    EXPECT_GT(p.f["lblReciboSacado"].Z(), p.f["txtLinhaDigitavel"].Z());
    // The optional parts are not filled.
    EXPECT_EQ(p["txtCodigoBancoEntrega"], "");
    EXPECT_EQ(p["txtCodigoBanco2"], "");
}

// Checks the code box and the payment place caption together, because the bank and its
// correspondent decide both. The same result is expected in all four bands.
TEST(PreencherBoleto, CaixaDoCodigoDoBanco)
{
    struct Caso {
        const char* banco;
        const char* correspondente;
        const char* codigo;
        const char* legenda;
    };
    // For bank 237 the correspondent changes the result: 229 keeps the digit of 237-2, 707 turns
    // it into 237-4, and either one drops the advice about the bank's own branches from the
    // caption. With no correspondent the advice stays. The digit can be a letter, as in 748-X, and
    // banks 329 and 001 have the short caption even without a correspondent.
    const Caso casos[] = {
        {"237", "229", "237-2", "Local de Pagamento"},
        {"237", "707", "237-4", "Local de Pagamento"},
        {"237", "", "237-2", "Local de Pagamento (Pagável preferencialmente em qualquer Agência BRADESCO S.A.)"},
        {"094", "", "094-1", "Local de Pagamento (Pagável preferencialmente em qualquer Agência Banco FINAXIS)"},
        {"748", "", "748-X", "Local de Pagamento (Pagável preferencialmente em qualquer Agência SICREDI)"},
        {"329", "", "329-8", "Local de Pagamento"},
        {"001", "", "001-9", "Local de Pagamento"},
        {"399", "", "399-9", "Local de Pagamento (Pagar preferencialmente em agência do HSBC)"},
        {"409", "", "409-0", "Local de Pagamento:   Até o vencimento pagável em qualquer Banco."},
        {"104", "", "104-0", "Local de Pagamento (Pagável preferencialmente em qualquer Agência Caixa Econ. Federal)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.banco) + "/" + c.correspondente);
        TTitulo t = ComPartesOpcionais(TituloBoleto(c.banco));
        t.Cedente.ContaBancaria.BancoCorrespondente = c.correspondente;
        // The correspondent's branch is set in every row, even where the correspondent is blank,
        // so those rows also show that a branch alone does not count as a correspondent.
        t.Cedente.ContaBancaria.CodigoAgenciaCorrespondente = "4321";
        Preenchido p(t);
        for (const QString& s : kSufixos) {
            EXPECT_EQ(p["txtCodigoBanco" + s], c.codigo);
            EXPECT_EQ(p["lblLocalPagamento" + s], QString::fromUtf8(c.legenda));
        }
    }
}

// Bank 409 prints the payment place as typed and bank 001 prints it in capitals. The font differs
// too: 7 points for 001 against 8 for 409.
TEST(PreencherBoleto, LocalDePagamentoEmMaiusculasSalvoNo409EFonteDo001)
{
    TTitulo t = ComPartesOpcionais(TituloBoleto("409"));
    t.LocalPagamento = "Pagável em qualquer banco";
    Preenchido unibanco(t);
    // Changing the bank here does not disturb the first result, which was filled from its own copy
    // of the title.
    t.Cedente.ContaBancaria.Banco.SetCodigo("001");
    Preenchido brasil(t);
    for (const QString& s : kSufixos) {
        EXPECT_EQ(unibanco["txtLocalPagamento" + s], "Pagável em qualquer banco");
        EXPECT_EQ(brasil["txtLocalPagamento" + s], "PAGÁVEL EM QUALQUER BANCO");
        // The delivery receipt keeps the form's font.
        EXPECT_DOUBLE_EQ(brasil.f["txtLocalPagamento" + s].Font.Size, s == "Entrega" ? 6.75 : 7);
        EXPECT_DOUBLE_EQ(unibanco.f["txtLocalPagamento" + s].Font.Size, s == "Entrega" ? 6.75 : 8);
    }
}

// The header cell: the bank's logo (with its name label emptied or kept) or its name in a size.
TEST(PreencherBoleto, CelulaDoNomeDoBanco)
{
    struct Caso {
        const char* banco;
        // An index into kSufixos: 0 is the delivery receipt, 1 the payer's receipt, 2 the
        // registration slip and 3 the compensation slip. The choice of logo column below depends
        // on the same order.
        int parte;
        const char* logo;     // empty: no logo in that band
        bool nomeFica;        // the name label keeps the bank's name
        double tamanho;       // the name label's font size
    };
    // Sizes the form has before the fill, at 0.75 point per pixel: 13 x 0.75 = 9.75 and 12 x 0.75
    // = 9. A row that expects one of them shows that the fill left the font alone.
    const double padrao = 9.75, padraoEntrega = 9;  // 13 and 12 pixels
    // Logo, name and size vary separately, and by band as well as by bank. Bank 033 has no logo on
    // the delivery receipt and prints its name in 15, while on the registration slip the logo
    // empties the name but the size is still set to 15. Banks 356 and 399 keep the name under the
    // logo. Banks 004, 001 and 104 show only the name, each in its own size.
    const Caso casos[] = {
        {"341", 1, "imgNomeBancoItau", false, padrao},
        {"341", 0, "imgNomeBancoEntregaItau", false, padraoEntrega},
        {"356", 3, "imgNomeBancoReal3", true, padrao},
        {"399", 3, "imgNomeBanco03", true, padrao},
        {"399", 0, "imgNomeBancoEntrega", true, padraoEntrega},
        {"033", 0, "", true, 15},
        {"033", 2, "imgNomeBancoSantander2", false, 15},
        {"246", 0, "imgNomeBancoEntregaABC", false, padraoEntrega},
        {"246", 1, "imgNomeBancoABC", false, 15},
        {"212", 3, "imgNomeBancoOriginal3", false, 15},
        {"224", 2, "imgNomebancoFibra2", false, padrao},
        {"224", 0, "", true, padraoEntrega},
        {"707", 0, "", true, padraoEntrega},
        {"707", 1, "imgNomeBancoDaycoval1", false, padrao},
        {"643", 1, "imgNomeBancoPine1", false, padrao},
        {"457", 3, "imgNomeBancoUY33", false, padrao},
        {"004", 1, "", true, 8},
        {"001", 3, "", true, 10},
        {"104", 0, "", true, 10},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.banco) + " parte " + std::to_string(c.parte));
        Preenchido p(ComPartesOpcionais(TituloBoleto(c.banco)));
        const QString s = kSufixos[c.parte];
        const TControle& nome = p.f["txtNomeBanco" + s];
        EXPECT_EQ(nome.Caption, c.nomeFica ? p.t.Cedente.ContaBancaria.Banco.Nome() : QString());
        EXPECT_DOUBLE_EQ(nome.Font.Size, c.tamanho);
        // Every other logo of the band is empty; the bank's own is shown above the name.
        for (const TLogotipoBanco& l : LogotiposBoleto()) {
            // Picks from each entry of the logo table the picture name for the band under test.
            // The order must match kSufixos: delivery, receipt, registration, compensation.
            const QString img = c.parte == 0 ? l.Entrega : c.parte == 1 ? l.Recibo : c.parte == 2 ? l.Ficha : l.Compensacao;
            // A bank without a logo in this band has an empty name in the table, so there is no
            // control to look up. It also keeps an empty expected logo from matching anything
            // below: in those rows every picture must be null.
            if (img.isEmpty())
                continue;
            const TControle& controle = p.f[img];
            if (img == QLatin1String(c.logo)) {
                EXPECT_FALSE(controle.Picture.isNull()) << img.toStdString();
                // The logo shown must be the form's own picture, unchanged. The fill does not load
                // it but empties the others: the invalid slip number test finds the Itaú picture
                // still in place on a form that was not filled.
                EXPECT_EQ(controle.Picture, controle.PictureDesenho);
                EXPECT_GT(controle.Z(), nome.Z());
            } else {
                EXPECT_TRUE(controle.Picture.isNull()) << img.toStdString();
            }
        }
    }
}

// Checks which instruction lines are generated from the title's values, how they are worded and
// where they stand relative to the title's own lines. Each row adjusts a new bank 341 title, so no
// row depends on the one before it.
TEST(PreencherBoleto, LinhasDeInstrucao)
{
    // The row lambdas capture this date by reference, so it has to be declared before the table
    // and live as long as it does.
    const TDateTime dia = TDateTime::EncodeDate(2025, 3, 1);
    struct Caso {
        const char* nome;
        std::function<void(TTitulo&)> ajuste;
        QStringList linhas;
    };
    // The one instruction the test title already carries. It is in every expected list, and its
    // place shows the order of the two groups.
    const QString propria = "Não receber após 30 dias do vencimento";
    // Generated lines have a fixed order: protest, abatement, discount, interest. The last row
    // adds three lines after the title's own for correspondent 320, with the beneficiary's name as
    // typed and its CNPJ and postal code as bare digits.
    const Caso casos[] = {
        {"sem observações geradas, valores não contam",
         [&](TTitulo& t) {
             // The value 2 turns generation off, so the protest date and the discount below must
             // leave no trace. With 1, a line appears only for a value that is set.
             t.GeraObsevacaoPadraoVariaveis = 2;
             t.DataProtesto = dia;
             t.ValorDesconto = Currency::FromCents(100);
         },
         {propria}},
        {"geradas sem valores não dão linhas", [](TTitulo& t) { t.GeraObsevacaoPadraoVariaveis = 1; }, {propria}},
        {"todas as geradas com datas",
         [&](TTitulo& t) {
             t.GeraObsevacaoPadraoVariaveis = 1;
             t.DataProtesto = TDateTime::EncodeDate(2025, 4, 5);
             t.ValorAbatimento = Currency::FromCents(1050);
             t.DataAbatimento = dia;
             // 250075 cents print as R$ 2.500,75, with a point for thousands and a comma for
             // decimals. The other amounts here are too small to show the thousands separator.
             t.ValorDesconto = Currency::FromCents(250075);
             t.DataDesconto = TDateTime::EncodeDate(2025, 3, 2);
             t.ValorMoraJuros = Currency::FromCents(33);
             t.DataMoraJuros = TDateTime::EncodeDate(2025, 3, 11);
         },
         {"Protestar em 05/04/2025", "Conceder abatimento de R$ 10,50 para pagamento até 01/03/2025",
          "Conceder desconto de R$ 2.500,75 para pagamento até 02/03/2025",
          "Cobrar juros de R$ 0,33 por dia de atraso para pagamento a partir de 11/03/2025", propria}},
        {"sem datas: abatimento até o vencimento, desconto e juros sem prazo",
         [](TTitulo& t) {
             t.GeraObsevacaoPadraoVariaveis = 1;
             // Without a date of its own the abatement falls back to the title's due date,
             // 10/03/2025. The discount and the interest have no such fallback and lose the end of
             // the sentence instead.
             t.ValorAbatimento = Currency::FromCents(1050);
             t.ValorDesconto = Currency::FromCents(500);
             t.ValorMoraJuros = Currency::FromCents(12);
         },
         {"Conceder abatimento de R$ 10,50 para pagamento até 10/03/2025", "Conceder desconto de R$ 5,00",
          "Cobrar juros de R$ 0,12 por dia de atraso", propria}},
        {"banco 329: as do título antes das geradas",
         [&](TTitulo& t) {
             // Bank 329 reverses the order and puts the title's own line before the generated
             // ones. The next row has the same data at bank 341, so the bank alone makes the
             // difference.
             t.Cedente.ContaBancaria.Banco.SetCodigo("329");
             t.GeraObsevacaoPadraoVariaveis = 1;
             t.DataProtesto = dia;
         },
         {propria, "Protestar em 01/03/2025"}},
        {"outro banco: as do título depois das geradas",
         [&](TTitulo& t) {
             t.GeraObsevacaoPadraoVariaveis = 1;
             t.DataProtesto = dia;
         },
         {"Protestar em 01/03/2025", propria}},
        {"correspondente 320: três linhas da cessão fiduciária",
         [](TTitulo& t) { t.Cedente.ContaBancaria.BancoCorrespondente = "320"; },
         {propria, "Titulo cedido fiduciariamente, não pagar diretamente a Beneficiário de Teste Ltda",
          "Beneficiário de Teste Ltda CNPJ: 12345678000195", "Rua das Flores, 100 - 29000000 Centro Vitória ES"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TTitulo t = ComPartesOpcionais(TituloBoleto("341"));
        c.ajuste(t);
        Preenchido p(t);
        for (const QString& s : {QString(), QStringLiteral("2"), QStringLiteral("3")})
            EXPECT_EQ(p.f["txtInstrucoes" + s].Lines, c.linhas);
    }
}

TEST(PreencherBoleto, CaixasPorBanco)
{
    // Bank 399 registered: document kind "PD", currency "REAL"; the slip number is the payer's
    // discharge code. Unregistered on this form: no discharge code.
    TTitulo hsbc = ComPartesOpcionais(TituloBoleto("399"));
    Preenchido registrado(hsbc);
    // The registered slip is already filled from its own copy, so this switch affects only the
    // second one.
    hsbc.CobrancaRegistrada = 0;
    Preenchido naoRegistrado(hsbc);
    for (const QString& s : kSufixos) {
        EXPECT_EQ(registrado["txtEspecieMoeda" + s], "REAL");
        // The delivery receipt is compared only for the currency. The document kind and the
        // discharge code are checked on the other three bands.
        if (s == "Entrega")
            continue;
        EXPECT_EQ(registrado["txtEspecieDocumento" + s], "PD");
        EXPECT_EQ(registrado["txtCodigoBaixa" + s], registrado["txtNossoNumero" + s]);
        // The comparison above would also pass with both boxes blank, so the discharge code must
        // be shown to have text.
        EXPECT_FALSE(registrado["txtCodigoBaixa" + s].isEmpty());
        EXPECT_EQ(naoRegistrado["txtCodigoBaixa" + s], "");
    }
    EXPECT_EQ(registrado["txtAgenciaCodigoCedente"], "1234/56789-00");

    // Bank 033 prints portfolio 101 as "RCR".
    TTitulo santander = TituloBoleto("033");
    // Only portfolio 101 is renamed. The neighbouring 102 prints as it is, which shows that the
    // rule is tied to the number and not to the bank alone.
    santander.Carteira = "101";
    EXPECT_EQ(Preenchido(santander)["txtCarteira3"], "RCR");
    santander.Carteira = "102";
    EXPECT_EQ(Preenchido(santander)["txtCarteira3"], "102");
}

// Two rules meet here: an amount is printed only when it is above zero, and an unregistered title
// at bank 341 loses the amounts, their captions and the portfolio together.
TEST(PreencherBoleto, ValoresSoAcimaDeZeroERegraDo341)
{
    struct Caso {
        const char* banco;
        int registrada;
        std::int64_t centavos;
        bool mostra;
        // True when the captions of the value boxes and the portfolio are printed. It differs from
        // mostra in the rows with zero and negative amounts, where the box is blank but its
        // caption stays.
        bool legendas;
    };
    // 1999 cents print as 19,99, while 0 and -500 leave the box blank. The two 341 rows differ
    // only in registration, so the second isolates that rule: the same 1999 is no longer shown.
    const Caso casos[] = {
        {"237", 1, 1999, true, true},   {"237", 1, 0, false, true},  {"237", 1, -500, false, true},
        {"341", 1, 1999, true, true},   {"341", 0, 1999, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.banco) + " " + std::to_string(c.registrada) + " " + std::to_string(c.centavos));
        TTitulo t = ComPartesOpcionais(TituloBoleto(c.banco));
        t.CobrancaRegistrada = c.registrada;
        t.DescontoAbatimento = Currency::FromCents(c.centavos);
        t.ValorOutrosCreditos = Currency::FromCents(c.centavos);
        t.ValorCobrado = Currency::FromCents(c.centavos);
        Preenchido p(t);
        for (const QString& s : {QString(), QStringLiteral("2"), QStringLiteral("3")}) {
            const QString valor = c.mostra ? QStringLiteral("19,99") : QString();
            EXPECT_EQ(p["txtValorDescontoAbatimento" + s], valor);
            EXPECT_EQ(p["txtValorMoraMultaB" + s], valor);
            EXPECT_EQ(p["txtValorCobrado" + s], valor);
            // The amounts go to txtValorDescontoAbatimento and txtValorMoraMultaB. These two
            // similarly named boxes stay empty in every row, which catches an amount written to
            // the wrong one.
            EXPECT_EQ(p["txtValorDescontoAbatimentoB" + s], "");
            EXPECT_EQ(p["txtValorMoraMulta" + s], "");
            EXPECT_EQ(p["lblOutrasDeducoes" + s], c.legendas ? "(-) Outras Deduções" : "");
            EXPECT_EQ(p["lblOutrosAcrescimos" + s], c.legendas ? "(+) Outros Acréscimos" : "");
            // Compares two conditions: the portfolio is blank exactly when the captions are.
            EXPECT_EQ(p["txtCarteira" + s].isEmpty(), !c.legendas);
        }
    }
}

// The kind of registration, not the length of the number, selects the mask: CPF for a person, CNPJ
// for a company, and the bare text with no prefix for any other kind, as with ABC-99. Payer and
// guarantor get the same kind and number, so one expected text serves both.
TEST(PreencherBoleto, DocumentosDoPagadorEDoAvalista)
{
    struct Caso {
        TTipoInscricao tipo;
        const char* numero;
        const char* texto;
    };
    const Caso casos[] = {
        {tiPessoaFisica, "12345678901", "CPF: 123.456.789-01"},
        {tiPessoaJuridica, "12345678000195", "CNPJ: 12.345.678/0001-95"},
        {tiOutro, "ABC-99", "ABC-99"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        TTitulo t = TituloBoleto("237");
        t.Sacado.TipoInscricao = c.tipo;
        t.Sacado.NumeroCPFCGC = c.numero;
        t.SacadoAvalista.Nome = "Avalista da Silva";
        t.SacadoAvalista.TipoInscricao = c.tipo;
        t.SacadoAvalista.NumeroCPFCGC = c.numero;
        Preenchido p(t);
        for (const QString& s : {QString(), QStringLiteral("3")}) {
            EXPECT_EQ(p["txtSacadoCPFCGC" + s], c.texto);
            EXPECT_EQ(p["lblSacadoAvalista" + s], "Sacador / Avalista ");
            EXPECT_EQ(p["txtSacadoAvalistaNome" + s], "AVALISTA DA SILVA");
            // The guarantor's document follows its kind, as the payer's does.
            EXPECT_EQ(p["txtSacadoAvalistaCPFCGC" + s], c.texto);
        }
    }
}

// The correspondent changes the printed beneficiary name. 707 adds the bank's name in all four
// bands, 637 adds the CNPJ everywhere but on the delivery receipt, and with no correspondent the
// name stands alone.
TEST(PreencherBoleto, NomeDoBeneficiarioPorCorrespondente)
{
    struct Caso {
        const char* correspondente;
        const char* documento;
        const char* entrega;
        const char* partes;
    };
    const Caso casos[] = {
        {"707", "12345678000195", "BENEFICIÁRIO DE TESTE LTDA / BANCO DAYCOVAL S.A",
         "BENEFICIÁRIO DE TESTE LTDA / BANCO DAYCOVAL S.A"},
        {"637", "12345678000195", "BENEFICIÁRIO DE TESTE LTDA", "BENEFICIÁRIO DE TESTE LTDA      CNPJ: 12345678000195"},
        {"637", "", "BENEFICIÁRIO DE TESTE LTDA", "BENEFICIÁRIO DE TESTE LTDA"},
        {"", "12345678000195", "BENEFICIÁRIO DE TESTE LTDA", "BENEFICIÁRIO DE TESTE LTDA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.correspondente) + "/" + c.documento);
        TTitulo t = ComPartesOpcionais(TituloBoleto("341"));
        t.Cedente.ContaBancaria.BancoCorrespondente = c.correspondente;
        // The blank document in the third row must also remove the "CNPJ:" prefix and the spaces
        // before it, not just the number.
        t.Cedente.NumeroCPFCGC = c.documento;
        Preenchido p(t);
        EXPECT_EQ(p["txtNomeCedenteEntrega"], QString::fromUtf8(c.entrega));
        for (const QString& s : {QString(), QStringLiteral("2"), QStringLiteral("3")})
            EXPECT_EQ(p["txtNomeCedente" + s], QString::fromUtf8(c.partes));
    }
}

TEST(PreencherBoleto, EnderecoDoBeneficiarioMoveONome)
{
    // Expected places in one band: the name label, the top of the address line, and the top of the
    // caption, all in the form's own units.
    struct Posicao {
        const char* sufixo;
        double nomeTopo, nomeEsquerda, enderecoTopo, legendaTopo;
    };
    // With an address the name sits beside the caption at 48 and 13 units above the address line
    // (61 and 74, 59 and 72, 63 and 76). Without one the name moves to the left edge at 8 and down
    // towards the empty line, and the caption rises, in the last band from 65 to 61. The address
    // label itself never moves.
    const Posicao com[] = {{"", 61, 48, 74, 63}, {"2", 59, 48, 72, 61}, {"3", 63, 48, 76, 65}};
    const Posicao sem[] = {{"", 71, 8, 74, 61}, {"2", 68, 8, 72, 59}, {"3", 72, 8, 76, 61}};
    for (const bool temEndereco : {true, false}) {
        TTitulo t = ComPartesOpcionais(TituloBoleto("341"));
        if (!temEndereco)
            t.Cedente.EnderecoCedente.clear();
        Preenchido p(t);
        // The conditional yields an array that can be looped over only because both tables have
        // the same length. A row added to one needs a matching row in the other.
        for (const Posicao& e : temEndereco ? com : sem) {
            SCOPED_TRACE(std::string(temEndereco ? "com " : "sem ") + e.sufixo);
            const QString s = e.sufixo;
            const TControle& nome = p.f["txtNomeCedente" + s];
            const TControle& endereco = p.f["txtEnderecoCedente" + s];
            EXPECT_DOUBLE_EQ(nome.Top, e.nomeTopo);
            EXPECT_DOUBLE_EQ(nome.Left, e.nomeEsquerda);
            EXPECT_DOUBLE_EQ(endereco.Top, e.enderecoTopo);
            EXPECT_DOUBLE_EQ(p.f["lblNomeCedente" + s].Top, e.legendaTopo);
            EXPECT_EQ(endereco.Visible, temEndereco);
            EXPECT_EQ(endereco.Caption, temEndereco ? t.Cedente.EnderecoCedente : QString());
            if (!temEndereco) {
                // The hidden address must also lie under the name, which has moved down to nearly
                // the same height.
                EXPECT_LT(endereco.Z(), nome.Z());
            }
        }
    }
}

// When the assignor asks for it, the receipt shows the digitable line and the title "Recibo
// Pagador" in place of the usual title. This mirrors the end of the first test: visibility and
// stacking order are both reversed.
TEST(PreencherBoleto, LinhaDigitavelNoReciboQuandoPedida)
{
    TTitulo t = TituloBoleto("237");
    t.Cedente.LinhaDigitavelRecibPagador = "1";
    Preenchido p(t);
    TTitulo copia = t;
    EXPECT_EQ(p["txtLinhaDigitavel"], copia.CodigoBarra().LinhaDigitavel());
    EXPECT_TRUE(p.f["txtLinhaDigitavel"].Visible);
    EXPECT_TRUE(p.f["lblReciboPagador"].Visible);
    EXPECT_EQ(p["lblReciboPagador"], "Recibo Pagador");
    EXPECT_FALSE(p.f["lblReciboSacado"].Visible);
    EXPECT_GT(p.f["txtLinhaDigitavel"].Z(), p.f["lblReciboSacado"].Z());
}

TEST(PreencherBoleto, ResponsabilidadeDoAvalistaNasInstrucoes)
{
    TTitulo t = ComPartesOpcionais(TituloBoleto("237"));
    // "S" moves the responsibility in the caption from the beneficiary to the guarantor. No
    // guarantor is set here, so the wording depends on this setting alone.
    t.Cedente.ContaBancaria.BoletoResponsabilidade = "S";
    Preenchido p(t);
    for (const QString& s : {QString(), QStringLiteral("2"), QStringLiteral("3")})
        EXPECT_EQ(p["lblInstrucoes" + s],
                  "Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do Sacador/Avalista.)");
}

TEST(PreencherBoleto, ComprovanteDeEntregaPreenchido)
{
    TTitulo t = ComPartesOpcionais(TituloBoleto("237"));
    Preenchido p(t);
    EXPECT_TRUE(p.f.QRBandComprovanteEntrega.Enabled);
    EXPECT_TRUE(p.f.QRFichaRegistro.Enabled);
    EXPECT_EQ(p["txtDataVencimentoEntrega"], "10/03/2025");
    EXPECT_EQ(p["txtNomeCedenteEntrega"], "BENEFICIÁRIO DE TESTE LTDA");
    // This box and the slip number are compared with the payer's receipt, so the test requires the
    // bands to agree and does not repeat the bank's format.
    EXPECT_EQ(p["txtAgenciaCodigoCedenteEntrega"], p["txtAgenciaCodigoCedente"]);
    EXPECT_EQ(p["txtNumeroDocumentoEntrega"], "NF-1234");
    EXPECT_EQ(p["txtDataProcessamentoEntrega"], Hoje());
    EXPECT_EQ(p["txtNossoNumeroEntrega"], p["txtNossoNumero"]);
    EXPECT_EQ(p["txtEspecieMoedaEntrega"], "R$");
    EXPECT_EQ(p["txtValorDocumentoEntrega"], "1.234,56");
    EXPECT_EQ(p["txtSacadoNomeEntrega"], "JOSÉ DA SILVA");
}

TEST(PreencherBoleto, DatasNaoInformadasFicamEmBranco)
{
    TTitulo t = TituloBoleto("237");
    // A default TDateTime stands for a date that was not given. It must print as blank and not as
    // the calendar day of a zero value.
    t.DataDocumento = TDateTime();
    Preenchido p(t);
    EXPECT_EQ(p["txtDataDocumento"], "");
    EXPECT_EQ(p["txtDataDocumento3"], "");
}

// The slip number is checked before anything is written, so a refused title leaves the form as it
// was created. Blank or zero numbers get the fill's own message, and text that is no number gets
// the conversion error. "0,0" is in the first group because the comma is read as a decimal
// separator and the value is zero.
TEST(PreencherBoleto, NossoNumeroInvalidoNaoTocaNenhumaBanda)
{
    const struct {
        const char* numero;
        const char* mensagem;
    } casos[] = {
        {"", "Nosso Número em branco ou Inválido ()!"},
        {"0", "Nosso Número em branco ou Inválido (0)!"},
        {"0000", "Nosso Número em branco ou Inválido (0000)!"},
        {"0,0", "Nosso Número em branco ou Inválido (0,0)!"},
        {"12A", "'12A' is not a valid floating point value"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        TTitulo t = ComPartesOpcionais(TituloBoleto("237"));
        t.NossoNumero = c.numero;
        // Built outside Preenchido, whose constructor would throw and leave no form to check.
        TBoleto f;
        EXPECT_EQ(Mensagem([&] { PreencherBoleto(t, f); }), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(f.ReportTitle, "");
        EXPECT_FALSE(f.QRBandComprovanteEntrega.Enabled && f["txtCodigoBancoEntrega"].Caption.size());
        EXPECT_EQ(f["txtCodigoBanco"].Caption, "");
        EXPECT_EQ(f["txtLinhaDigitavel3"].Caption, "");
        // The title is for bank 237, so a fill that had reached the logos would have emptied this
        // one.
        EXPECT_FALSE(f["imgNomeBancoItau"].Picture.isNull());
    }
    TTitulo t = TituloBoleto("237");
    t.NossoNumero = "xyz";
    TBoleto f;
    // The rows above compare the message. This checks the type too, since callers can catch a
    // conversion error separately.
    EXPECT_THROW(PreencherBoleto(t, f), EConvertError);
}

TEST(PreencherBoleto, BancoSemClasseNaoDaBoleto)
{
    // Code 999 has no rule registered, and the fill must say so by number. Registering a rule for
    // it in some other test would break this one.
    TTitulo t = TituloBoleto("999");
    TBoleto f;
    EXPECT_EQ(Mensagem([&] { PreencherBoleto(t, f); }), "O banco 999 não está disponível");
}

namespace {

// A bank rule without a slip formatter: the working texts print as the fill formed them.
class TBancoSemFormatador : public TRegraBanco {
public:
    QString GetNomeBanco() const override { return "Banco Sem Formatador"; }
    // The fixed 7 makes the source of the digit visible in the expected slip number, 123-7.
    QString CalcularDigitoNossoNumero(const TTitulo&) const override { return "7"; }
    // 25 digits, the length of the free field that closes the bar code, so that a full code can be
    // formed for this made-up bank.
    QString GetCampoLivreCodigoBarra(const TTitulo&) const override { return QString(25, QLatin1Char('1')); }
};

} // namespace

TEST(PreencherBoleto, BancoSemFormatadorMantemOsTextosFormados)
{
    // The class name is "TBanco" followed by the bank code, which is how a title of bank 998 finds
    // this rule. It must be registered before the fill, and nothing here removes it afterwards.
    RegistrarRegraBanco("TBanco998", [] { return std::make_unique<TBancoSemFormatador>(); });
    TTitulo t = TituloBoleto("998");
    t.Cedente.ContaBancaria.ImprimirDigitoBoleto = 1;
    Preenchido p(t);
    EXPECT_EQ(p["txtAgenciaCodigoCedente"], "1234/54321");
    EXPECT_EQ(p["txtNossoNumero"], "123-7");
    EXPECT_EQ(p["txtCarteira"], "9");
    EXPECT_EQ(p["txtEspecieDocumento"], "");
    EXPECT_EQ(p["txtUsoBanco"], "");
    EXPECT_EQ(p["txtCodigoBanco"], "998-" + t.Cedente.ContaBancaria.Banco.Digito());
    // Not in the logo table: the name in size 10.
    EXPECT_EQ(p["txtNomeBanco3"], "Banco Sem Formatador");
    EXPECT_DOUBLE_EQ(p.f["txtNomeBanco3"].Font.Size, 10);
}

// Generated instruction lines go to the form and must not be added to the title, or a second fill
// of the same title would print them twice. Generation is switched on with a protest date so that
// there is a line that could leak.
TEST(PreencherBoleto, OPreenchimentoNaoMudaOTituloAlemDaChave)
{
    TTitulo t = ComPartesOpcionais(TituloBoleto("237"));
    t.GeraObsevacaoPadraoVariaveis = 1;
    t.DataProtesto = TDateTime::EncodeDate(2025, 4, 1);
    const TTitulo antes = t;
    Preenchido p(t);
    EXPECT_EQ(p.t.Instrucoes, antes.Instrucoes);
    EXPECT_EQ(p.t.NossoNumero, antes.NossoNumero);
    EXPECT_EQ(p.t.Cedente.Nome, antes.Cedente.Nome);
}
