// Shared fixture of the slip-form tests: one complete title (assignor, payer, account) whose
// every bank's bar code can be computed.
#pragma once

#include "FormularioBoleto.h"

#include <QString>

#include <functional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace testes {

using namespace Cobranca;

inline TTitulo TituloBoleto(const QString& banco)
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
    conta.CIP = "865";
    c.CodigoCedente = "54321";
    c.DigitoCodigoCedente = "8";
    c.CodigoConvenio = "123456";
    c.CodigoEmpresaBanco = "11223344";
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
    t.Carteira = "9";
    t.NossoNumero = "123";
    t.NumeroDocumento = "NF-1234";
    t.Parcela = "1";
    t.DataJuliana = "1234";
    t.EspecieDocumento = edDuplicataMercantil;
    t.DataVencimento = TDateTime::EncodeDate(2025, 3, 10);
    t.DataDocumento = TDateTime::EncodeDate(2024, 6, 15);
    t.DataProcessamento = TDateTime::EncodeDate(2024, 6, 20);
    t.ValorDocumento = Currency::FromCents(123456);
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

inline QString Hoje()
{
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// The four parts' suffixes: delivery receipt, payer's receipt, registration slip, compensation slip.
inline const QString kSufixos[4] = {QStringLiteral("Entrega"), QString(), QStringLiteral("2"), QStringLiteral("3")};

} // namespace testes
