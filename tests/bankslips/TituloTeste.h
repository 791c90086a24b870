// Shared fixture of the slip tests (core, forms and files): one title whose every digit field is
// distinct, so that each bank's tables show which field lands where, and the same title with its
// parties complete for the slip forms.
#pragma once

#include "Cobranca.h"
#include "QtPrinters.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace testes {

using namespace Cobranca;

// Agency 1234-5, post 06, account 56789-0, assignor 54321-8, agreement 123456, company 11223344,
// contract 12 3456789-0, portfolio 9, slip number 123, instalment 1, Julian date 1234, bank's use
// " 77 ", due 10/03/2025, document 15/06/2024, processed 20/06/2024, amount 1.234,56.
inline TTitulo TituloBase(const QString& banco)
{
    TTitulo t;
    TCedente& c = t.Cedente;
    TContaBancaria& conta = c.ContaBancaria;
    conta.Banco.SetCodigo(banco);
    conta.CodigoAgencia = "1234";
    conta.DigitoAgencia = "5";
    conta.PostoAgencia = "06";
    conta.NumeroConta = "56789";
    conta.DigitoConta = "0";
    conta.TipoConta = "01";
    conta.TipoContrato = "12";
    conta.NumeroContrato = "3456789";
    conta.DigitoContrato = "0";
    conta.UsoBanco = " 77 ";
    c.CodigoCedente = "54321";
    c.DigitoCodigoCedente = "8";
    c.CodigoConvenio = "123456";
    c.CodigoEmpresaBanco = "11223344";
    c.Nome = "Beneficiário de Teste";
    t.Carteira = "9";
    t.NossoNumero = "123";
    t.Parcela = "1";
    t.DataJuliana = "1234";
    t.EspecieDocumento = edDuplicataMercantil;
    t.DataVencimento = TDateTime::EncodeDate(2025, 3, 10);
    t.DataDocumento = TDateTime::EncodeDate(2024, 6, 15);
    t.DataProcessamento = TDateTime::EncodeDate(2024, 6, 20);
    t.ValorDocumento = Currency::FromCents(123456);
    return t;
}

// TituloBase with the assignor (a company), the payer (a person) and their addresses complete,
// a document number and one instruction: every bank's slip form can be filled from it.
inline TTitulo TituloBoleto(const QString& banco)
{
    TTitulo t = TituloBase(banco);
    TCedente& c = t.Cedente;
    c.ContaBancaria.CIP = "865";
    c.Nome = "Beneficiário de Teste Ltda";
    c.RazaoSocial = "Beneficiário de Teste Ltda";
    c.TipoInscricao = tiPessoaJuridica;
    c.NumeroCPFCGC = "12345678000195";
    c.EnderecoCedente = "Rua das Flores, 100 - Centro - Vitória/ES";
    c.Endereco.Rua = "Rua das Flores";
    c.Endereco.Numero = "100";
    c.Endereco.Complemento = "Sala 2";
    c.Endereco.Bairro = "Centro";
    c.Endereco.Cidade = "Vitória";
    c.Endereco.Estado = "ES";
    c.Endereco.CEP = "29000000";
    TPessoa& s = t.Sacado;
    s.Nome = "José da Silva";
    s.TipoInscricao = tiPessoaFisica;
    s.NumeroCPFCGC = "12345678901";
    s.Endereco.Rua = "Avenida Brasil";
    s.Endereco.Numero = "1500";
    s.Endereco.Complemento = "Apto 12";
    s.Endereco.Bairro = "Jardim América";
    s.Endereco.Cidade = "São Paulo";
    s.Endereco.Estado = "SP";
    s.Endereco.CEP = "01430001";
    t.NumeroDocumento = "NF-1234";
    t.Instrucoes = QStringList{"Não receber após 30 dias do vencimento"};
    return t;
}

// The message of the ECobranca that f raises; "<sem exceção>" when it raises none.
inline QString Mensagem(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ECobranca& e) {
        return e.Mensagem();
    }
    return QStringLiteral("<sem exceção>");
}

// Back from the 47 digits of a digitable line to the 44 of the bar code.
inline QString CodigoDaLinha(const QString& linha)
{
    QString d = linha;
    d.remove(QLatin1Char('.'));
    d.remove(QLatin1Char(' '));
    if (d.size() != 47)
        return QString();
    return d.mid(0, 4) + d.mid(32, 1) + d.mid(33, 14) + d.mid(4, 5) + d.mid(10, 10) + d.mid(21, 10);
}

} // namespace testes
