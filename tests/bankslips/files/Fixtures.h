// Titles of the bank-file tests, as the golden files were typed from the record tables: one
// assignor (a company with accents in its name), a natural-person payer with a formatted CPF and
// a company payer, and the files' paths.
#pragma once

#include "../TituloTeste.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace arquivos {

using namespace Cobranca;

inline QString Golden(const QString& nome)
{
    return QStringLiteral(GOLDEN_DIR "/") + nome;
}

inline QByteArray Bytes(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<sem arquivo>");
    return f.readAll();
}

inline void Gravar(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

using testes::Mensagem;

inline TDateTime Data(int dia, int mes, int ano)
{
    return TDateTime::EncodeDate(ano, mes, dia);
}

inline Currency Reais(std::int64_t centavos)
{
    return Currency::FromCents(centavos);
}

// Agency 1234-5 and account 987654-3 at bank 104 (agency 57, account 12345-7 at 341 and 653).
inline void PreencherCedente(TCedente& c, const QString& banco)
{
    c.TipoInscricao = tiPessoaJuridica;
    c.NumeroCPFCGC = "12.345.678/0001-95";
    c.Nome = "Indústria Ação Ltda";
    c.CodigoCedente = "123456";
    c.DigitoCodigoCedente = "7";
    TContaBancaria& conta = c.ContaBancaria;
    conta.Banco.SetCodigo(banco);
    if (banco == "104") {
        conta.CodigoAgencia = "1234";
        conta.DigitoAgencia = "5";
        conta.NumeroConta = "987654";
        conta.DigitoConta = "3";
    } else {
        conta.CodigoAgencia = "57";
        conta.DigitoAgencia = "1";
        conta.NumeroConta = "12345";
        conta.DigitoConta = "7";
    }
}

inline void SacadoPessoaFisica(TPessoa& s)
{
    s.TipoInscricao = tiPessoaFisica;
    s.NumeroCPFCGC = "123.456.789-09";
    s.Nome = "José da Conceição";
    s.Endereco.Rua = "Rua das Flores";
    s.Endereco.Numero = "100";
    s.Endereco.Complemento = "Apto 12";
    s.Endereco.Bairro = "Centro";
    s.Endereco.CEP = "01310100";
    s.Endereco.Cidade = "São Paulo";
    s.Endereco.Estado = "SP";
}

// Bank 104, title A: registered, issued by the client, due 10/03/2025 for 1.234,56, interest 1,25
// a day from 11/03/2025, protest 30 days after the due date.
inline TTitulo TituloA104()
{
    TTitulo t;
    PreencherCedente(t.Cedente, "104");
    SacadoPessoaFisica(t.Sacado);
    t.NossoNumero = "1234567890";
    t.SeuNumero = "4711";
    t.Carteira = "1";
    t.EspecieDocumento = edDuplicataMercantil;
    t.AceiteDocumento = adNao;
    t.EmissaoBoleto = ebClienteEmite;
    t.DataVencimento = Data(10, 3, 2025);
    t.DataDocumento = Data(15, 2, 2025);
    t.ValorDocumento = Reais(123456);
    t.ValorMoraJuros = Reais(125);
    t.DataMoraJuros = Data(11, 3, 2025);
    t.DataProtesto = Data(9, 4, 2025);
    t.Instrucoes = QStringList{"Não receber após o vencimento", "Cobrar juros"};
    return t;
}

// Bank 104, title B: write-off, issued by the bank, a company payer, discount 10,00 until
// 01/03/2025, rebate 5,00, IOF 0,38, write-off 10 days after the due date.
inline TTitulo TituloB104()
{
    TTitulo t;
    PreencherCedente(t.Cedente, "104");
    t.TipoOcorrencia = toRemessaBaixar;
    t.NossoNumero = "55";
    t.SeuNumero = "98765432101";
    t.Carteira = "2";
    t.EspecieDocumento = edRecibo;
    t.AceiteDocumento = adSim;
    t.EmissaoBoleto = ebBancoEmite;
    t.DataVencimento = Data(10, 3, 2025);
    t.DataDocumento = Data(16, 2, 2025);
    t.ValorDocumento = Reais(50000);
    t.ValorDesconto = Reais(1000);
    t.DataDesconto = Data(1, 3, 2025);
    t.ValorAbatimento = Reais(500);
    t.ValorIOF = Reais(38);
    t.DataBaixa = Data(20, 3, 2025);
    TPessoa& s = t.Sacado;
    s.TipoInscricao = tiPessoaJuridica;
    s.NumeroCPFCGC = "11222333000181";
    s.Nome = "Comércio Beta S/A";
    s.Endereco.Rua = "Av. Brasil";
    s.Endereco.Numero = "2000";
    s.Endereco.Bairro = "Jardim América";
    s.Endereco.CEP = "20040002";
    s.Endereco.Cidade = "Rio de Janeiro";
    s.Endereco.Estado = "RJ";
    return t;
}

// Banks 341 and 653, title 1: portfolio 109, interest 0,50, discount 12,34 until 01/03/2025.
inline TTitulo Titulo1CNAB400(const QString& banco)
{
    TTitulo t;
    PreencherCedente(t.Cedente, banco);
    SacadoPessoaFisica(t.Sacado);
    t.SeuNumero = "NF 4711/A";
    t.NossoNumero = "12345678";
    t.Carteira = "109";
    t.NumeroDocumento = "4711-A";
    t.EspecieDocumento = edDuplicataMercantil;
    t.DataVencimento = Data(10, 3, 2025);
    t.DataDocumento = Data(15, 2, 2025);
    t.ValorDocumento = Reais(123456);
    t.ValorMoraJuros = Reais(50);
    t.DataDesconto = Data(1, 3, 2025);
    t.ValorDesconto = Reais(1234);
    return t;
}

// Title 2: cancel the protest instruction, portfolio 9, debit note, accepted, no discount date,
// IOF 0,38, rebate 5,00, a payer of another kind without address.
inline TTitulo Titulo2CNAB400(const QString& banco)
{
    TTitulo t;
    PreencherCedente(t.Cedente, banco);
    t.TipoOcorrencia = toRemessaCancelarInstrucaoProtesto;
    t.NossoNumero = "87654321";
    t.Carteira = "9";
    t.EspecieDocumento = edNotaDebito;
    t.AceiteDocumento = adSim;
    t.DataVencimento = Data(31, 3, 2025);
    t.DataDocumento = Data(1, 3, 2025);
    t.ValorDocumento = Reais(9999);
    t.ValorIOF = Reais(38);
    t.ValorAbatimento = Reais(500);
    t.Sacado.TipoInscricao = tiOutro;
    t.Sacado.NumeroCPFCGC = "123";
    t.Sacado.Nome = "Zé";
    return t;
}

// The file properties of every remittance of the tests: file 7 of 20/02/2025 14:30:15.
inline void PropriedadesArquivo(TCobranca& c)
{
    c.NumeroArquivo = 7;
    c.DataArquivo = TDateTime(Data(20, 2, 2025).Value() + (14 * 3600 + 30 * 60 + 15) / 86400.0);
}

} // namespace arquivos
