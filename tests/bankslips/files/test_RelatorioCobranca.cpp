// The collection report: its lines for a small collection, the conditional lines, the masks of
// the documents and the postal code, the credit line and the movement texts.
#include "Fixtures.h"

#include "CobrancaArquivos.h"

#include <gtest/gtest.h>

using namespace arquivos;

namespace {

QString Traco()
{
    return QString(80, '-');
}

TEST(Relatorio, TituloSoComValorDoDocumento)
{
    TCobranca c;
    TTitulo t;
    t.ValorDocumento = Reais(1000);
    c.Titulos.Add(t);
    const QStringList r = c.Relatorio();
    ASSERT_EQ(r.size(), 9 + 9);
    EXPECT_EQ(r.mid(9), (QStringList{"",
                                     "Tipo ocorrência  : Registrar o título no banco",
                                     "Valor documento  : 10,00",
                                     "CEDENTE",
                                     " Nome / CPF      :  /    .   .   -  ",
                                     "SACADO",
                                     " Nome / CPF      :  /    .   .   -  ",
                                     "",
                                     Traco()}));
}

TEST(Relatorio, ColecaoPequena)
{
    TCobranca c;
    c.NomeArquivo = "retorno.ret";
    c.NumeroArquivo = 42;
    c.DataArquivo = Data(21, 2, 2025);

    TTitulo t = Titulo1CNAB400("341");
    t.TipoOcorrencia = toRetornoLiquidado;
    t.NossoNumero = "12345679";
    t.Cedente.ContaBancaria.ImprimirDigitoBoleto = 1;
    t.Cedente.Endereco.Rua = "Av. Paulista";
    t.Cedente.Endereco.Numero = "1000";
    t.Cedente.Endereco.Bairro = "Bela Vista";
    t.Cedente.Endereco.Cidade = "São Paulo";
    t.Cedente.Endereco.Estado = "SP";
    t.Cedente.Endereco.CEP = "01310100";
    t.DataOcorrencia = Data(11, 3, 2025);
    t.DataCredito = Data(12, 3, 2025);
    t.ValorDespesaCobranca = Reais(250);
    t.ValorIOF = Reais(38);
    t.Instrucoes = QStringList{"Não receber após o vencimento", "Cobrar juros"};
    c.Titulos.Add(t);

    TTitulo u;
    u.TipoOcorrencia = toRetornoRecebimentoInstrucaoDispensarJuros;
    u.MotivoRejeicaoComando = "A1";
    u.ValorDocumento = Reais(9999);
    u.DataAbatimento = Data(20, 3, 2025);
    u.ValorAbatimento = Reais(500);
    u.DataMoraJuros = Data(11, 4, 2025);
    u.ValorMoraJuros = Reais(3);
    u.DataProtesto = Data(1, 4, 2025);
    u.DataBaixa = Data(10, 4, 2025);
    u.ValorOutrosCreditos = Reais(123456789);
    u.Cedente.TipoInscricao = tiOutro;
    u.Cedente.Nome = "Fulano";
    u.Cedente.NumeroCPFCGC = "ABC-1";
    u.Sacado.TipoInscricao = tiPessoaJuridica;
    u.Sacado.NumeroCPFCGC = "11222333000181";
    u.Sacado.Nome = "Comércio Beta S/A";
    c.Titulos.Add(u);

    const QStringList esperado{
        QString(80, '='),
        "",
        "Nome do arquivo  : retorno.ret",
        "Número do arquivo: 42",
        "Data do arquivo  : 21/02/2025",
        "Layout do arquivo: CNAB400",
        "Tipo de movimento: Retorno",
        "",
        QString(80, '='),
        "",
        "Tipo ocorrência  : O título foi liquidado",
        "Seu número       : NF 4711/A",
        "Nosso número     : 12345679-8",
        "Carteira         : 109",
        "Número documento : 4711-A",
        "Data documento   : 15/02/2025",
        "Data vencimento  : 10/03/2025",
        "Data ocorrência  : 11/03/2025",
        "Data crédito     : 12/03/2025",
        "Valor documento  : 1.234,56",
        "Despesa cobrança : 2,50",
        "Desconto até     : 01/03/2025",
        "Vr. desconto/dia : 12,34",
        "Valor mora/juros : 0,50",
        "Valor IOF        : 0,38",
        "Valor do crédito : 1.220,22",
        "CEDENTE",
        " Nome / CNPJ     : Indústria Ação Ltda / 12.345.678/0001-95",
        " Endereço        : Av. Paulista 1000  - Bela Vista - São Paulo - SP - 01310-100",
        " Banco/Ag./Conta : 341-7 - Banco Itaú S.A. / 57 / 12345-7",
        " Código cedente  : 123456-7",
        "SACADO",
        " Nome / CPF      : José da Conceição / 123.456.789-09",
        " Endereço        : Rua das Flores 100 Apto 12 - Centro - São Paulo - SP - 01310-100",
        "<INSTRUÇÕES>     :",
        "Não receber após o vencimento\nCobrar juros\n",
        "",
        Traco(),
        "",
        "Tipo ocorrência  : Recebimento de instrucão para dispensar juros",
        "Motivo rejeição  : A1",
        "Valor documento  : 99,99",
        "Abatimento até   : 20/03/2025",
        "Valor abatimento : 5,00",
        "Juros a partir de: 11/04/2025",
        "Valor juros/dia  : 0,03",
        "Outros acréscimos: 1.234.567,89",
        "Protestar em     : 01/04/2025",
        "Baixar em        : 10/04/2025",
        "CEDENTE",
        " Nome / Inscrição: Fulano / ABC-1",
        "SACADO",
        " Nome / CNPJ     : Comércio Beta S/A / 11.222.333/0001-81",
        "",
        Traco(),
    };
    const QStringList r = c.GerarRelatorio();
    for (int i = 0; i < std::min(r.size(), esperado.size()); ++i)
        EXPECT_EQ(r[i], esperado[i]) << "linha " << i + 1;
    EXPECT_EQ(r.size(), esperado.size());
}

TEST(Relatorio, CabecalhoConformeArquivo)
{
    struct Caso {
        TLayoutArquivo layout;
        TTipoMovimento movimento;
        const char* linhaLayout;
        const char* linhaMovimento;
    };
    for (const Caso& caso : {Caso{laCNAB240, tmRemessa, "Layout do arquivo: CNAB240", "Tipo de movimento: Remessa"},
                             Caso{laOutro, tmRemessaTeste, "Layout do arquivo: Outro", "Tipo de movimento: Remessa - Teste"},
                             Caso{laCNAB400, tmRetornoTeste, "Layout do arquivo: CNAB400", "Tipo de movimento: Retorno - Teste"},
                             Caso{laCNAB400, tmOutro, "Layout do arquivo: CNAB400", "Tipo de movimento: Outro"}}) {
        TCobranca c;
        c.LayoutArquivo = caso.layout;
        c.TipoMovimento = caso.movimento;
        PropriedadesArquivo(c);
        const QStringList r = c.Relatorio();
        ASSERT_EQ(r.size(), 9);
        EXPECT_EQ(r[4], "Data do arquivo  : 20/02/2025 14:30:15");
        EXPECT_EQ(r[5], caso.linhaLayout);
        EXPECT_EQ(r[6], caso.linhaMovimento);
    }
}

TEST(Relatorio, CreditoNaoDescontaOIOF)
{
    TCobranca c;
    TTitulo t;
    t.ValorDocumento = Reais(10000);
    t.ValorDespesaCobranca = Reais(200);
    t.ValorMoraJuros = Reais(150);
    t.ValorIOF = Reais(38);
    t.DataCredito = Data(12, 3, 2025);
    c.Titulos.Add(t);
    EXPECT_TRUE(c.Relatorio().contains("Valor do crédito : 99,50"));
    t.ValorOutrasDespesas = Reais(100);
    t.ValorAbatimento = Reais(1000);
    t.ValorDesconto = Reais(9000);
    c.Titulos.Clear();
    c.Titulos.Add(t);
    EXPECT_TRUE(c.Relatorio().contains("Valor do crédito : -1,50"));
}

TEST(Relatorio, MascarasDeDocumentoECEPPorTipoDePessoa)
{
    struct Caso {
        TTipoInscricao tipo;
        const char* numero;
        const char* linha;
    };
    for (const Caso& caso : {Caso{tiPessoaFisica, "12345678909", " Nome / CPF      : X / 123.456.789-09"},
                             Caso{tiPessoaFisica, "123.456.789-09", " Nome / CPF      : X / 123.456.789-09"},
                             Caso{tiPessoaFisica, "5678909", " Nome / CPF      : X /    . 56.789-09"},
                             Caso{tiPessoaJuridica, "11222333000181", " Nome / CNPJ     : X / 11.222.333/0001-81"},
                             Caso{tiPessoaJuridica, "11.222.333/0001-81", " Nome / CNPJ     : X / 11.222.333/0001-81"},
                             Caso{tiOutro, "11.222", " Nome / Inscrição: X / 11.222"}}) {
        TCobranca c;
        TTitulo t;
        t.Sacado.Nome = "X";
        t.Sacado.TipoInscricao = caso.tipo;
        t.Sacado.NumeroCPFCGC = caso.numero;
        t.Sacado.Endereco.CEP = "20040002";
        c.Titulos.Add(t);
        const QStringList r = c.Relatorio();
        const qsizetype sacado = r.indexOf("SACADO");
        ASSERT_GT(sacado, 0);
        EXPECT_EQ(r[sacado + 1], QString::fromUtf8(caso.linha));
        // The postal code keeps all 8 digits.
        EXPECT_EQ(r[sacado + 2], QString::fromUtf8(" Endereço        :    -  -  -  - 20040-002"));
    }
}

TEST(Relatorio, BancoNaoRegistradoEncerraORelatorio)
{
    TCobranca c;
    TTitulo t;
    t.Cedente.ContaBancaria.Banco.SetCodigo("999");
    c.Titulos.Add(t);
    EXPECT_EQ(Mensagem([&] { c.Relatorio(); }), "O banco 999 não está disponível");
}

TEST(Relatorio, TextosDeOcorrencia)
{
    struct Caso {
        TTipoOcorrencia tipo;
        const char* texto;
    };
    for (const Caso& caso : {Caso{toRemessaRegistrar, "Registrar o título no banco"},
                             Caso{toRemessaAlterarNomeEnderecoSacado, "Alterar nome e endereço do sacado"},
                             Caso{toRemessaOutrasOcorrencias, "Outras ocorrências de remessa"},
                             Caso{toRemessaAlterarNumeroControle, "Outra ocorrência não identificada"},
                             Caso{toRetornoRecebimentoInstrucaoAlterarEnderecoSacado,
                                  "Recebimento instrução para alterar endereço do sacado"},
                             Caso{toRetornoRecebimentoInstrucaoDispensarJuros, "Recebimento de instrucão para dispensar juros"},
                             Caso{toRetornoLiquidadoParcialmente, "Outra ocorrência não identificada"},
                             Caso{toRetornoAcertoDepositaria, "Outra ocorrência não identificada"},
                             Caso{toRetornoDebitoTarifas, "Débito de tarifas"},
                             Caso{toRetornoOutrasOcorrencias, "Outra ocorrência de retorno"}})
        EXPECT_EQ(TextoOcorrencia(caso.tipo), QString::fromUtf8(caso.texto)) << caso.tipo;
}

} // namespace
