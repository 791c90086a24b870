// Bank collection slips (boletos): the slip data model, the shared text and check-digit helpers,
// the 44-digit bar code with its digitable line and bar picture, and the base of the rule classes
// (units Cob001 ... Cob756) that the registry (CobRegistro) reaches by bank code.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <typeinfo>
#include <vector>

namespace Cobranca {

// ---------------------------------------------------------------------------------------------
// Errors. Every failure of the set is an exception carrying its Portuguese message.

class ECobranca : public std::exception {
public:
    explicit ECobranca(QString mensagem);
    const QString& Mensagem() const noexcept { return m_mensagem; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_mensagem;
    QByteArray m_utf8;
};

// A text that should have held a number did not (the check-digit routines given a non-digit).
class EConvertError : public ECobranca {
public:
    using ECobranca::ECobranca;
};

// The six operations a bank rule class may offer.
enum class TOperacaoBanco {
    GetNomeBanco,
    CalcularDigitoNossoNumero,
    GetCampoLivreCodigoBarra,
    FormatarBoleto,
    GerarRemessa,
    LerRetorno,
};

// Raised by a rule class for an operation it does not offer; each dispatcher turns it into the
// message that names the missing operation for its caller.
class EOperacaoIndisponivel : public ECobranca {
public:
    explicit EOperacaoIndisponivel(TOperacaoBanco operacao);
    TOperacaoBanco Operacao() const noexcept { return m_operacao; }

private:
    TOperacaoBanco m_operacao;
};

// Fills the "%s" place holders of a message in order.
QString Formatar(const QString& formato, std::initializer_list<QString> argumentos);

// ---------------------------------------------------------------------------------------------
// Platform types: a fixed-point amount and a day count from 30 December 1899.

// Four decimal places held as a 64-bit integer scaled by 10,000. Arithmetic that would leave the
// 64-bit range is refused (ECobranca) with the true amount in the message, never wrapped.
class Currency {
public:
    static constexpr std::int64_t Escala = 10000;

    constexpr Currency() = default;
    static constexpr Currency FromRaw(std::int64_t bruto) { Currency c; c.m_bruto = bruto; return c; }
    static Currency FromCents(std::int64_t centavos);
    // Rounded to four decimals, halves away from zero.
    static Currency FromDouble(double valor);

    constexpr std::int64_t Raw() const { return m_bruto; }
    // Whole cents, a half cent rounded away from zero (on the integer, no floating point); exact
    // for every raw value.
    std::int64_t Cents() const;
    double ToDouble() const { return static_cast<double>(m_bruto) / Escala; }
    // "#,##0.00" with the pt-BR separators, rounded to cents: "1.234,56", "-0,50", "0,00".
    QString Formatado() const;

    friend Currency operator+(Currency a, Currency b);
    friend Currency operator-(Currency a, Currency b);
    friend Currency operator-(Currency a);
    Currency& operator+=(Currency b) { return *this = *this + b; }
    Currency& operator-=(Currency b) { return *this = *this - b; }
    friend constexpr auto operator<=>(Currency a, Currency b) = default;

private:
    std::int64_t m_bruto = 0;
};

// Days since 30 December 1899, the fraction being the time of day; 0 means "not set".
class TDateTime {
public:
    constexpr TDateTime() = default;
    constexpr explicit TDateTime(double dias) : m_dias(dias) {}
    static TDateTime FromDate(const QDate& data);
    static TDateTime FromDateTime(const QDateTime& momento);
    static TDateTime EncodeDate(int ano, int mes, int dia);
    static TDateTime Today();
    static TDateTime Now();

    constexpr double Value() const { return m_dias; }
    constexpr bool IsZero() const { return m_dias == 0; }
    // The day count, a time of day dropped (truncated toward zero).
    long long Dia() const;
    QDate Date() const;
    QTime Time() const;

    friend constexpr bool operator==(TDateTime a, TDateTime b) = default;

private:
    double m_dias = 0;
};

// A short single-byte string of at most N characters: longer values are cut on assignment and
// characters outside the single-byte range become "?".
template <int N>
class TShortString {
public:
    TShortString() = default;
    TShortString(const QString& texto) : m_texto(Cortar(texto)) {}
    TShortString(const char* texto) : m_texto(Cortar(QString::fromUtf8(texto))) {}
    operator QString() const { return m_texto; }
    const QString& ToString() const { return m_texto; }
    bool IsEmpty() const { return m_texto.isEmpty(); }
    friend bool operator==(const TShortString& a, const TShortString& b) = default;

private:
    static QString Cortar(const QString& texto)
    {
        QString r = texto.left(N);
        for (QChar& c : r)
            if (c.unicode() > 0xFF)
                c = QLatin1Char('?');
        return r;
    }
    QString m_texto;
};

using TEstado = TShortString<2>;

// A postal code: the digits of what it is given, the first 8 of them ("01310-100" keeps
// "01310100"; a code typed with its hyphen loses no digit).
class TCEP {
public:
    TCEP() = default;
    TCEP(const QString& texto) : m_texto(Digitos(texto)) {}
    TCEP(const char* texto) : m_texto(Digitos(QString::fromUtf8(texto))) {}
    operator QString() const { return m_texto; }
    const QString& ToString() const { return m_texto; }
    bool IsEmpty() const { return m_texto.isEmpty(); }
    friend bool operator==(const TCEP& a, const TCEP& b) = default;

private:
    static QString Digitos(const QString& texto)
    {
        QString r;
        for (QChar c : texto)
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && r.size() < 8)
                r += c;
        return r;
    }
    QString m_texto;
};

// ---------------------------------------------------------------------------------------------
// Enumerations (ordinal order matters to the bank files).

enum TTipoInscricao { tiPessoaFisica, tiPessoaJuridica, tiOutro };

enum TEspecieDocumento {
    edAluguel, edApoliceSeguro, edCheque, edContrato, edContribuicaoConfederativa, edCosseguros,
    edDividaAtivaEstado, edDividaAtivaMunicipio, edDividaAtivaUniao, edDuplicataMercantil,
    edDuplicataMercantialIndicacao, edDuplicataRural, edDuplicataServico, edDuplicataServicoIndicacao,
    edFatura, edLetraCambio, edMensalidadeEscolar, edNotaCreditoComercial, edNotaCreditoExportacao,
    edNotaCreditoIndustrial, edNotaCreditoRural, edNotaDebito, edNotaPromissoria,
    edNotaPromissoriaRural, edNotaSeguro, edOutros, edParcelaConsorcio, edRecibo,
    edTriplicataMercantil, edTriplicataServico, edWarrant,
};

enum TAceiteDocumento { adSim, adNao };
enum TImprimeComprovanteEntrega { aSim, aNao };
enum TImprimeFichaRegistro { tSim, tNao };
enum TEmissaoBoleto { ebBancoEmite, ebClienteEmite, ebBancoReemite, ebBancoNaoReemite };

enum TTipoOcorrencia {
    toRemessaRegistrar, toRemessaBaixar, toRemessaDebitarEmConta, toRemessaConcederAbatimento,
    toRemessaCancelarAbatimento, toRemessaConcederDesconto, toRemessaCancelarDesconto,
    toRemessaAlterarVencimento, toRemessaProtestar, toRemessaCancelarInstrucaoProtesto,
    toRemessaDispensarJuros, toRemessaAlterarNomeEnderecoSacado, toRemessaAlterarNumeroControle,
    toRemessaOutrasOcorrencias,
    toRetornoRegistroConfirmado, toRetornoRegistroRecusado, toRetornoComandoRecusado,
    toRetornoLiquidado, toRetornoLiquidadoEmCartorio, toRetornoLiquidadoParcialmente,
    toRetornoLiquidadoSaldoRestante, toRetornoLiquidadoSemRegistro, toRetornoLiquidadoPorConta,
    toRetornoBaixaSolicitada, toRetornoBaixado, toRetornoBaixadoPorDevolucao,
    toRetornoBaixadoFrancoPagamento, toRetornoBaixaPorProtesto, toRetornoRecebimentoInstrucaoBaixar,
    toRetornoBaixaOuLiquidacaoEstornada, toRetornoTituloEmSer,
    toRetornoRecebimentoInstrucaoConcederAbatimento, toRetornoAbatimentoConcedido,
    toRetornoRecebimentoInstrucaoCancelarAbatimento, toRetornoAbatimentoCancelado,
    toRetornoRecebimentoInstrucaoConcederDesconto, toRetornoDescontoConcedido,
    toRetornoRecebimentoInstrucaoCancelarDesconto, toRetornoDescontoCancelado,
    toRetornoRecebimentoInstrucaoAlterarDados, toRetornoDadosAlterados,
    toRetornoRecebimentoInstrucaoAlterarVencimento, toRetornoVencimentoAlterado,
    toRetornoAlteracaoDadosNovaEntrada, toRetornoAlteracaoDadosBaixa,
    toRetornoRecebimentoInstrucaoProtestar, toRetornoProtestado,
    toRetornoRecebimentoInstrucaoSustarProtesto, toRetornoProtestoSustado,
    toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, toRetornoDebitoEmConta,
    toRetornoRecebimentoInstrucaoAlterarNomeSacado, toRetornoNomeSacadoAlterado,
    toRetornoRecebimentoInstrucaoAlterarEnderecoSacado, toRetornoEnderecoSacadoAlterado,
    toRetornoEncaminhadoACartorio, toRetornoRetiradoDeCartorio,
    toRetornoRecebimentoInstrucaoDispensarJuros, toRetornoJurosDispensados,
    toRetornoManutencaoTituloVencido, toRetornoRecebimentoInstrucaoAlterarTipoCobranca,
    toRetornoTipoCobrancaAlterado, toRetornoDespesasProtesto, toRetornoDespesasSustacaoProtesto,
    toRetornoDebitoCustasAntecipadas, toRetornoCustasCartorioDistribuidor, toRetornoCustasEdital,
    toRetornoProtestoOuSustacaoEstornado, toRetornoDebitoTarifas, toRetornoAcertoDepositaria,
    toRetornoOutrasOcorrencias,
};

enum TLayoutArquivo { laCNAB240, laCNAB400, laOutro };
enum TTipoMovimento { tmRemessa, tmRetorno, tmRemessaTeste, tmRetornoTeste, tmOutro };

// ---------------------------------------------------------------------------------------------
// Data model. Sub-objects are held by value: each holder owns its parts, and copying (Assign,
// copy construction or assignment) copies every property of every part.

class TEndereco {
public:
    QString Rua;
    QString Numero;
    QString Complemento;
    QString Bairro;
    QString Cidade;
    TEstado Estado;
    TCEP CEP;
    QString EMail;

    void Assign(const TEndereco& AEndereco) { *this = AEndereco; }
};

class TBanco {
public:
    // Written through FormatarCampo (width 3, "0" on the left); "000" stores an empty code.
    QString Codigo() const { return m_codigo; }
    void SetCodigo(const QString& valor);
    // Modulus-11 check digit of the code; empty when the code is.
    QString Digito() const;
    // The bank's name from its rule class.
    QString Nome() const;

    void Assign(const TBanco& ABanco) { SetCodigo(ABanco.Codigo()); }

private:
    QString m_codigo;
};

class TContaBancaria {
public:
    TBanco Banco;
    QString CodigoAgencia;
    QString DigitoAgencia;
    QString PostoAgencia;
    QString NumeroConta;
    QString DigitoConta;
    QString BancoCorrespondente;
    QString CodigoAgenciaCorrespondente;
    QString DigitoAgenciaCorrespondente;
    QString NumeroContaCorrespondente;
    QString DigitoContaCorrespondente;
    QString CIP;
    QString NomeCliente;
    QString TipoConta;
    QString UsoBanco;
    QString TipoContrato;
    QString NumeroContrato;
    QString DigitoContrato;
    int ImprimirDigitoBoleto = 0;
    int NossoNumeroRegraPadrao = 0;
    QString BoletoResponsabilidade;

    void Assign(const TContaBancaria& AContaBancaria) { *this = AContaBancaria; }
};

class TPessoa {
public:
    TPessoa() = default;
    virtual ~TPessoa() = default;
    TPessoa(const TPessoa&) = default;
    TPessoa& operator=(const TPessoa&) = default;

    TTipoInscricao TipoInscricao = tiPessoaFisica;
    QString NumeroCPFCGC;
    QString Nome;
    QString EnderecoCedente;
    QString RazaoSocial;
    TEndereco Endereco;
    TContaBancaria ContaBancaria;

    void Assign(const TPessoa& APessoa) { TPessoa::operator=(APessoa); }
};

class TCedente : public TPessoa {
public:
    QString CodigoConvenio;
    QString IdentificacaoEmpresa;
    QString CodigoEmpresaBanco;
    QString CodigoCedente;
    QString DigitoCodigoCedente;
    QString LinhaDigitavelRecibPagador;
    bool Cedente7posicoes = false;

    void Assign(const TCedente& ACedente) { *this = ACedente; }
};

// The 44-digit bar code of a slip.
class TCobCodBar {
public:
    QString Codigo;

    // The 47 digits in five groups (54 characters for a 44-digit code).
    QString LinhaDigitavel() const;
    // Interleaved 2 of 5 element widths ("0" narrow, "1" wide), start and stop included;
    // "Erro" when the code holds anything but digits.
    QString CodificarBarras() const;
    // The bars, 50 pixels high, 1 pixel per narrow and 3 per wide element; a null picture
    // (0 pixels wide) when the pattern is "Erro".
    QImage Imagem() const;
};

class TTitulo {
public:
    TTitulo();
    virtual ~TTitulo() = default;
    TTitulo(const TTitulo&) = default;
    TTitulo& operator=(const TTitulo&) = default;

    TTipoOcorrencia TipoOcorrencia = toRemessaRegistrar;
    QString OcorrenciaOriginal;
    QString MotivoRejeicaoComando;
    QString LocalPagamento;
    TCedente Cedente;
    TPessoa Sacado;
    TPessoa SacadoAvalista;
    QString SeuNumero;
    QString NossoNumero;
    QString NumeroDocumento;
    QString Carteira;
    TAceiteDocumento AceiteDocumento = adNao;
    TImprimeComprovanteEntrega ImprimeComprovanteEntrega = aNao;
    TImprimeFichaRegistro ImprimeFichaRegistro = tNao;
    TEspecieDocumento EspecieDocumento = edRecibo;
    TDateTime DataProcessamento;
    TDateTime DataDocumento;
    TDateTime DataVencimento;
    TDateTime DataOcorrencia;
    TDateTime DataCredito;
    TDateTime DataAbatimento;
    TDateTime DataDesconto;
    TDateTime DataMoraJuros;
    TDateTime DataProtesto;
    TDateTime DataBaixa;
    Currency ValorDocumento;
    Currency ValorDespesaCobranca;
    Currency ValorAbatimento;
    Currency ValorDesconto;
    Currency ValorMoraJuros;
    Currency ValorIOF;
    Currency ValorOutrasDespesas;
    Currency ValorOutrosCreditos;
    QStringList Instrucoes;
    TEmissaoBoleto EmissaoBoleto = ebClienteEmite;
    Currency DescontoAbatimento;
    Currency ValorCobrado;
    QString Parcela;
    int TipoIdentificadorBoleto = 4;
    int CobrancaRegistrada = 1;
    QString DataJuliana;
    // Set by every bar-code computation: the free field for bank "021", else empty.
    QString ChaveASBACE;
    int GeraObsevacaoPadraoVariaveis = 0;

    // Every property, the parts' properties included.
    void Assign(const TTitulo& ATitulo) { *this = ATitulo; }

    // The check digit of NossoNumero by the rule class of the assignor account's bank.
    QString CalcularDigitoNossoNumero() const;
    QString DigitoNossoNumero() const { return CalcularDigitoNossoNumero(); }
    // A new bar code for the title; sets ChaveASBACE.
    TCobCodBar CodigoBarra();
    // The three texts read as numbers in the pt-BR format and added (nothing in the set calls it).
    QString ModuloHsbc(const QString& Valor1, const QString& Valor2, const QString& Valor3) const;

    // Slip output, defined by the slip-form units (built on top of this library).
    void Visualizar();
    void Imprimir();
    QString GerarPDF(const QString& Operacao, const QString& OrigemGeracao, QStringList& MensagemInstrucao);
    QImage ImagemBoleto();
    QImage ImagemFichaCompensacao();
};

// An owning list of titles.
class TTituloList {
public:
    TTituloList() = default;
    TTituloList(const TTituloList&) = delete;
    TTituloList& operator=(const TTituloList&) = delete;
    TTituloList(TTituloList&&) = default;
    TTituloList& operator=(TTituloList&&) = default;

    int Count() const { return static_cast<int>(m_itens.size()); }
    // Appends a copy of ATitulo (the caller keeps its own) and returns its index.
    int Add(const TTitulo& ATitulo);
    // Stores the title itself; the list owns it from then on.
    void Insert(int Index, std::unique_ptr<TTitulo> ATitulo);
    // Replaces the title at Index (the replaced one is freed).
    void SetItem(int Index, std::unique_ptr<TTitulo> ATitulo);
    TTitulo& Items(int Index);
    const TTitulo& Items(int Index) const;
    TTitulo& operator[](int Index) { return Items(Index); }
    const TTitulo& operator[](int Index) const { return Items(Index); }
    int IndexOf(const TTitulo* ATitulo) const;
    // Removes and frees that very title; its former index, -1 when absent.
    int Remove(const TTitulo* ATitulo);
    void Delete(int Index);
    void Clear() { m_itens.clear(); }

    // From AStartAt on, the first item of class T (AExact) or derived from it; -1 when none.
    template <class T>
    int FindInstanceOf(bool AExact = true, int AStartAt = 0) const
    {
        for (int i = AStartAt < 0 ? 0 : AStartAt; i < Count(); ++i) {
            const TTitulo* item = m_itens[static_cast<std::size_t>(i)].get();
            if (AExact ? typeid(*item) == typeid(T) : dynamic_cast<const T*>(item) != nullptr)
                return i;
        }
        return -1;
    }

private:
    void VerificarIndice(int Index, int limite) const;
    std::vector<std::unique_ptr<TTitulo>> m_itens;
};

// The collection of titles handed to a bank's remittance and return files.
class TCobranca {
public:
    QString NomeArquivo;
    int NumeroArquivo = 0;
    TDateTime DataArquivo;
    TLayoutArquivo LayoutArquivo = laCNAB400;
    TTipoMovimento TipoMovimento = tmRetorno;
    TTituloList Titulos;
    // Why the last LerRetorno answered false (a file of fewer than three lines, a bank that does
    // not read returns); empty after a true answer. Not part of the collection's data.
    QString MensagemRetorno;

    // Remittance, return and report, defined by the bank-file units (built on top of this library).
    bool GerarRemessa();
    // Reads NomeArquivo into the collection; a false answer or a failure changes nothing of it.
    bool LerRetorno();
    QStringList GerarRelatorio() const;
    QStringList Relatorio() const { return GerarRelatorio(); }
};

// ---------------------------------------------------------------------------------------------
// Bank rule classes (their registry: CobRegistro).

// Base of TBanco001 ... TBanco756. A rule class keeps no state; the default of every operation
// is "not offered".
class TRegraBanco {
public:
    virtual ~TRegraBanco() = default;

    virtual QString GetNomeBanco() const;
    virtual QString CalcularDigitoNossoNumero(const TTitulo& ATitulo) const;
    // The 25-digit free field of the bar code.
    virtual QString GetCampoLivreCodigoBarra(const TTitulo& ATitulo) const;
    // Overwrites the slip texts it formats, leaves the others as the caller filled them.
    virtual void FormatarBoleto(const TTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                                QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const;
    virtual bool GerarRemessa(TCobranca& ACobranca, QStringList& Remessa) const;
    virtual bool LerRetorno(TCobranca& ACobranca, const QStringList& Retorno) const;

protected:
    // The refusals of the banks that have no remittance or return files.
    [[noreturn]] void RecusarRemessa(const QString& codigo) const;
    [[noreturn]] void RecusarRetorno(const QString& codigo) const;
};


// ---------------------------------------------------------------------------------------------
// Text helpers shared by the bank rules and the files.

// Upper-cased, trimmed, accents folded, signs outside the allowed set blanked, then cut or filled
// to Tamanho: ADireita false keeps the last characters and fills on the left, true the first
// characters and fills on the right. A fill that is not a digit or ASCII letter becomes a blank.
QString FormatarCampo(const QString& Texto, int Tamanho, bool ADireita, QChar Caractere);
// Texto laid into an edit mask ("!", "#", "0", "9", "\", ";0"/";1", the blank character).
QString FormatarComMascara(const QString& Mascara, const QString& Texto);
// From the first "-" or "1".."9" to the end; empty when there is none.
QString RemoverZerosEsquerda(const QString& Texto);
// Trimmed of blanks and control characters at both ends.
QString Trim(const QString& Texto);

// A digits field fitted to Tamanho with "0": refuses, naming Campo, a value that holds anything but
// digits, or that is longer than Tamanho unless only leading zeros would be cut (cut on the right,
// ADireita, any excess is refused).
QString CampoNumerico(const QString& Texto, int Tamanho, const QString& Campo, bool ADireita = false);
// The value trimmed, refused (naming Campo) unless it is all digits.
QString SomenteDigitos(const QString& Texto, const QString& Campo);

// FormatarCampo with "0" on the left, for slip texts.
inline QString Zeros(const QString& Texto, int Tamanho)
{
    return FormatarCampo(Texto, Tamanho, false, QLatin1Char('0'));
}

// The digit fields of a title, its assignor and account as the check digits and free fields take
// them: CampoNumerico under the property's name.
class TCamposTitulo {
public:
    explicit TCamposTitulo(const TTitulo& ATitulo) : t(ATitulo) {}

    QString NossoNumero(int n) const { return CampoNumerico(t.NossoNumero, n, QStringLiteral("NossoNumero")); }
    QString Carteira(int n) const { return CampoNumerico(t.Carteira, n, QStringLiteral("Carteira")); }
    QString Parcela(int n, bool ADireita) const
    {
        return CampoNumerico(t.Parcela, n, QStringLiteral("Parcela"), ADireita);
    }
    QString DataJuliana(int n) const { return CampoNumerico(t.DataJuliana, n, QStringLiteral("DataJuliana")); }
    QString CodigoCedente(int n) const
    {
        return CampoNumerico(t.Cedente.CodigoCedente, n, QStringLiteral("CodigoCedente"));
    }
    QString DigitoCodigoCedente(int n) const
    {
        return CampoNumerico(t.Cedente.DigitoCodigoCedente, n, QStringLiteral("DigitoCodigoCedente"));
    }
    QString CodigoConvenio(int n) const
    {
        return CampoNumerico(t.Cedente.CodigoConvenio, n, QStringLiteral("CodigoConvenio"));
    }
    QString CodigoEmpresaBanco(int n) const
    {
        return CampoNumerico(t.Cedente.CodigoEmpresaBanco, n, QStringLiteral("CodigoEmpresaBanco"));
    }
    QString CodigoAgencia(int n) const { return Conta(t.Cedente.ContaBancaria.CodigoAgencia, n, "CodigoAgencia"); }
    QString DigitoAgencia(int n) const { return Conta(t.Cedente.ContaBancaria.DigitoAgencia, n, "DigitoAgencia"); }
    QString PostoAgencia(int n) const { return Conta(t.Cedente.ContaBancaria.PostoAgencia, n, "PostoAgencia"); }
    QString NumeroConta(int n) const { return Conta(t.Cedente.ContaBancaria.NumeroConta, n, "NumeroConta"); }
    QString DigitoConta(int n) const { return Conta(t.Cedente.ContaBancaria.DigitoConta, n, "DigitoConta"); }
    QString TipoContrato(int n) const { return Conta(t.Cedente.ContaBancaria.TipoContrato, n, "TipoContrato"); }
    QString NumeroContrato(int n) const
    {
        return Conta(t.Cedente.ContaBancaria.NumeroContrato, n, "NumeroContrato");
    }
    QString DigitoContrato(int n) const
    {
        return Conta(t.Cedente.ContaBancaria.DigitoContrato, n, "DigitoContrato");
    }
    QString CodigoAgenciaCorrespondente(int n) const
    {
        return Conta(t.Cedente.ContaBancaria.CodigoAgenciaCorrespondente, n, "CodigoAgenciaCorrespondente");
    }

private:
    static QString Conta(const QString& valor, int n, const char* campo)
    {
        return CampoNumerico(valor, n, QString::fromLatin1(campo));
    }
    const TTitulo& t;
};

// ---------------------------------------------------------------------------------------------
// Bar code and check digits.

// Days from 7 October 1997 to Data up to 9999 (21 February 2025), then 1000 again on 22 February
// 2025 and every 9,000 days after; "0" for a title without due date. A due date before the base
// date has no factor and is refused.
QString FatorVencimento(TDateTime Data);
QString Modulo10(const QString& Valor);
QString Modulo11(const QString& Valor, int Base, bool Resto);
QString ModuloCitibank(const QString& Valor);
QString ModuloRural(const QString& Valor);
QString ModuloSafra(const QString& Valor, int Base, bool Resto);
// The "P" rule: remainder of Modulo11 with base 7; 0 gives "0", 1 gives "P", r gives 11 - r.
QString DigitoRegraP(const QString& Valor);

} // namespace Cobranca

#include "CobRegistro.h"
