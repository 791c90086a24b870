/*
 * Builds the lines of a 400-position remittance and turns the lines of a return back into titles.
 * On the way out, GerarRemessa asks for one header, one detail per title and a trailer, each laid
 * out through a TRegistroRemessa tied to the title that its refusals name. On the way in,
 * LerRetorno checks the first line, reads the detail lines into a vector of its own and touches
 * the collection at the end. The small functions at the top translate between the enumerations and
 * the two-digit codes of the layout. Both directions work on lists of lines in memory, and a
 * refusal leaves as an exception.
 */
#include "CobArquivos400.h"

#include "CobArquivo.h"

namespace Cobranca {

namespace {

// Serves both the assignor (2-3) and the payer (219-220) of a detail. A type that is neither
// person nor company becomes "03" instead of an error, and LerRetorno reads that back as tiOutro.
QString Inscricao(TTipoInscricao tipo)
{
    switch (tipo) {
    case tiPessoaFisica: return QStringLiteral("01");
    case tiPessoaJuridica: return QStringLiteral("02");
    default: return QStringLiteral("03");
    }
}

// Unlike Especie there is no catch-all code: an occurrence without a case here throws and names
// the title, so GerarRemessa ends with no lines at all.
QString Movimento(const TTitulo& t)
{
    switch (t.TipoOcorrencia) {
    case toRemessaRegistrar: return QStringLiteral("01");
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("18");
    case toRemessaDispensarJuros: return QStringLiteral("47");
    default:
        throw ECobranca(Formatar(QStringLiteral("Ocorrência inválida em remessa - Nosso número: %s / Seu número: %s"),
                                 {t.NossoNumero, t.SeuNumero}));
    }
}

// Some kinds share a code, so the trip is not reversible: edDuplicataServicoIndicacao leaves as
// "08", and EspecieLida reads 8 back as edDuplicataServico.
QString Especie(TEspecieDocumento especie)
{
    switch (especie) {
    case edDuplicataMercantil: case edDuplicataMercantialIndicacao: return QStringLiteral("01");
    case edNotaPromissoria: case edNotaPromissoriaRural: return QStringLiteral("02");
    case edNotaSeguro: return QStringLiteral("03");
    case edMensalidadeEscolar: return QStringLiteral("04");
    case edRecibo: return QStringLiteral("05");
    case edContrato: return QStringLiteral("06");
    case edCosseguros: return QStringLiteral("07");
    case edDuplicataServico: case edDuplicataServicoIndicacao: return QStringLiteral("08");
    case edLetraCambio: return QStringLiteral("09");
    case edNotaDebito: return QStringLiteral("13");
    default: return QStringLiteral("99");
    }
}

// Works on the number, not the text, so a zero-filled and a blank-filled code select the same
// case. A code without a case, 99 included, gives edOutros.
TEspecieDocumento EspecieLida(long long codigo)
{
    switch (codigo) {
    case 1: return edDuplicataMercantil;
    case 2: return edNotaPromissoria;
    case 3: return edNotaSeguro;
    case 4: return edMensalidadeEscolar;
    case 5: return edRecibo;
    case 6: return edContrato;
    case 7: return edCosseguros;
    case 8: return edDuplicataServico;
    case 9: return edLetraCambio;
    case 13: return edNotaDebito;
    default: return edOutros;
    }
}

// Several bank codes fold into one occurrence (6 and 8 are both a settlement), and an unlisted
// code does not stop the reading. LerRetorno stores just the result, so the bank's own number
// cannot be recovered from the title.
TTipoOcorrencia Ocorrencia(long long codigo)
{
    switch (codigo) {
    case 2: return toRetornoRegistroConfirmado;
    case 3: return toRetornoRegistroRecusado;
    case 6: case 8: return toRetornoLiquidado;
    case 9: return toRetornoBaixado;
    case 11: return toRetornoTituloEmSer;
    case 12: return toRetornoAbatimentoConcedido;
    case 13: return toRetornoAbatimentoCancelado;
    case 14: return toRetornoVencimentoAlterado;
    case 16: case 17: return toRetornoComandoRecusado;
    case 19: return toRetornoRecebimentoInstrucaoProtestar;
    case 20: return toRetornoRecebimentoInstrucaoSustarProtesto;
    case 23: return toRetornoEncaminhadoACartorio;
    // These cases must stay a list: 32, 34, 35, 45 and 46 lie between the lowest and the highest
    // of them but have results of their own, and 31, 47, 49 and 50 fall to the default.
    case 26: case 27: case 28: case 29: case 30: case 33:
    case 36: case 37: case 38: case 39: case 40: case 41: case 42: case 43: case 44:
    case 48: case 51: case 52: case 53: case 54: case 55: case 56:
        return toRetornoDebitoTarifas;
    case 32: return toRetornoProtestado;
    case 34: case 45: return toRetornoDespesasProtesto;
    case 35: case 46: return toRetornoDespesasSustacaoProtesto;
    default: return toRetornoOutrasOcorrencias;
    }
}

} // namespace

// The assignor and account come from the title passed in, which is the first of the collection;
// the file date comes from the collection. The ranges must cover 1 to 400 with neither gap nor
// overlap, so a field that changes its width needs its neighbours moved as well.
QString TArquivosCNAB400::Header(const TCobranca& ACobranca, const TTitulo& t) const
{
    const TContaBancaria& conta = t.Cedente.ContaBancaria;
    TRegistroRemessa r(400, t);
    r.Literal(1, 11, QStringLiteral("01REMESSA01"));
    r.Alfa(12, 26, QStringLiteral("COBRANCA"));
    r.Numerico(27, 30, conta.CodigoAgencia, QStringLiteral("Cedente.ContaBancaria.CodigoAgencia"));
    r.Literal(31, 32, QStringLiteral("00"));
    r.Numerico(33, 37, conta.NumeroConta, QStringLiteral("Cedente.ContaBancaria.NumeroConta"));
    r.Alfa(38, 38, conta.DigitoConta);
    r.Brancos(39, 46);
    r.Alfa(47, 76, t.Cedente.Nome);
    r.Numerico(77, 79, conta.Banco.Codigo(), QStringLiteral("Cedente.ContaBancaria.Banco.Codigo"));
    // Nome() looks the bank up in the registry and throws when its class is not there, so a header
    // cannot be built for an unregistered bank.
    r.Alfa(80, 94, conta.Banco.Nome());
    r.Data6(95, 100, ACobranca.DataArquivo);
    r.Brancos(101, 394);
    r.Literal(395, 400, QStringLiteral("000001"));
    return r.Texto();
}

// Sequencia is the place of the record in the file with the header counted, not the index of the
// title. The order of the calls follows the layout; as in Header, the ranges must meet exactly.
QString TArquivosCNAB400::Detalhe(const TTitulo& t, int Sequencia) const
{
    const TCedente& cedente = t.Cedente;
    const TContaBancaria& conta = cedente.ContaBancaria;
    const TPessoa& sacado = t.Sacado;
    const TEndereco& e = sacado.Endereco;
    TRegistroRemessa r(400, t);
    r.Literal(1, 1, QStringLiteral("1"));
    r.Literal(2, 3, Inscricao(cedente.TipoInscricao));
    // Formatted numbers are accepted: "123.456.789-09" is written as "00012345678909".
    r.Numerico(4, 17, cedente.NumeroCPFCGC, QStringLiteral("Cedente.NumeroCPFCGC"));
    r.Numerico(18, 21, conta.CodigoAgencia, QStringLiteral("Cedente.ContaBancaria.CodigoAgencia"));
    r.Literal(22, 23, QStringLiteral("00"));
    r.Numerico(24, 28, conta.NumeroConta, QStringLiteral("Cedente.ContaBancaria.NumeroConta"));
    r.Alfa(29, 29, conta.DigitoConta);
    r.Brancos(30, 37);
    r.Alfa(38, 62, t.SeuNumero);
    // A number longer than eight digits passes only when the excess is leading zeros: "0012345678"
    // is written as "12345678", while "912345678" is refused.
    r.Numerico(63, 70, t.NossoNumero, QStringLiteral("NossoNumero"));
    r.Zeros(71, 83);
    r.Numerico(84, 86, t.Carteira, QStringLiteral("Carteira"));
    r.Brancos(87, 107);
    r.Literal(108, 108, QStringLiteral("I"));
    // Movimento may throw halfway through the record; nothing has been returned by then, so no
    // partial line reaches the caller.
    r.Literal(109, 110, Movimento(t));
    r.Alfa(111, 120, t.NumeroDocumento);
    r.Data6(121, 126, t.DataVencimento);
    // Whole cents without a separator: R$ 1.234,56 fills the 13 positions as "0000000123456".
    r.Valor(127, 139, t.ValorDocumento, QStringLiteral("ValorDocumento"));
    r.Numerico(140, 142, conta.Banco.Codigo(), QStringLiteral("Cedente.ContaBancaria.Banco.Codigo"));
    r.Zeros(143, 147);
    r.Literal(148, 149, Especie(t.EspecieDocumento));
    r.Literal(150, 150, t.AceiteDocumento == adSim ? QStringLiteral("A") : QStringLiteral("N"));
    r.Data6(151, 156, t.DataDocumento);
    r.Brancos(157, 160);
    r.Valor(161, 173, t.ValorMoraJuros, QStringLiteral("ValorMoraJuros"));
    r.Data6(174, 179, t.DataDesconto);
    r.Valor(180, 192, t.ValorDesconto, QStringLiteral("ValorDesconto"));
    r.Valor(193, 205, t.ValorIOF, QStringLiteral("ValorIOF"));
    r.Valor(206, 218, t.ValorAbatimento, QStringLiteral("ValorAbatimento"));
    r.Literal(219, 220, Inscricao(sacado.TipoInscricao));
    r.Numerico(221, 234, sacado.NumeroCPFCGC, QStringLiteral("Sacado.NumeroCPFCGC"));
    r.Alfa(235, 264, sacado.Nome);
    r.Brancos(265, 274);
    // The three parts share 40 positions and the end is what gets cut, so a long street first
    // costs the complement and then the number.
    r.Alfa(275, 314, e.Rua + QLatin1Char(' ') + e.Numero + QLatin1Char(' ') + e.Complemento);
    r.Alfa(315, 326, e.Bairro);
    r.AlfaZeros(327, 334, e.CEP);
    r.Alfa(335, 349, e.Cidade);
    r.AlfaDireita(350, 351, e.Estado);
    r.Brancos(352, 394);
    // Six positions hold up to 999999; a larger sequence is refused, not wrapped.
    r.Numerico(395, 400, Sequencia, QStringLiteral("número sequencial do registro"));
    return r.Texto();
}

// Collects the records in a local list and hands them over last. As Remessa is cleared on entry, a
// title that throws halfway leaves it empty. The result is true whenever the function returns;
// failures are exceptions.
bool TArquivosCNAB400::GerarRemessa(TCobranca& ACobranca, QStringList& Remessa) const
{
    Remessa.clear();
    const TTituloList& titulos = ACobranca.Titulos;
    // The header is the first title's; the collection never asks without one.
    if (titulos.Count() == 0)
        throw ECobranca(QStringLiteral("Não há títulos para gerar remessa"));
    const TTitulo& primeiro = titulos[0];

    QStringList linhas;
    linhas << Header(ACobranca, primeiro);
    for (int i = 0; i < titulos.Count(); ++i) {
        const TTitulo& t = titulos[i];
        // Equality of text, so m_codigo must have the three-digit form that CodigoBancoTitulo
        // gives: "1" would never match "001".
        if (CodigoBancoTitulo(t) != m_codigo)
            throw ECobranca(Formatar(QStringLiteral("Titulo não pertence ao banco %s - %s"), {m_codigo, m_nomeBanco}));
        // The header is record 1 and i starts at 0, hence + 2: three titles get 2, 3 and 4, and
        // the trailer gets Count() + 2 = 5.
        linhas << Detalhe(t, i + 2);
    }
    // The trailer belongs to no title; the first one is passed so that a refusal has a title to
    // name.
    TRegistroRemessa trailer(400, primeiro);
    trailer.Literal(1, 1, QStringLiteral("9"));
    trailer.Brancos(2, 394);
    trailer.Numerico(395, 400, titulos.Count() + 2, QStringLiteral("número sequencial do registro"));
    linhas << trailer.Texto();
    Remessa = linhas;
    return true;
}

// Three stages: check the header, build the titles in lidos, then assign. A bad line halfway
// therefore leaves the collection with its earlier titles, date and file number.
bool TArquivosCNAB400::LerRetorno(TCobranca& ACobranca, const QStringList& Retorno) const
{
    if (Retorno.isEmpty())
        throw ECobranca(QStringLiteral("O retorno está vazio. Não há dados para processar"));

    const TRegistroRetorno header(Retorno[0], 1);
    // An exact comparison, so a remittance, which begins with "01REMESSA01", is turned away here,
    // and so is a first line shorter than 19 characters.
    if (header.Texto(1, 19) != QLatin1String("02RETORNO01COBRANCA"))
        throw ECobranca(ACobranca.NomeArquivo + QStringLiteral(" não é um arquivo de retorno de cobrança"));
    if (header.Texto(77, 79) != m_codigo)
        throw ECobranca(Formatar(QStringLiteral("Este não é um retorno de cobrança do banco %s - %s"),
                                 {m_codigo, m_nomeBanco}));
    const QString nomeCedente = header.Aparado(47, 76);
    // The details are not asked for a bank code; the one just checked is given to the account of
    // each title.
    const QString codigoBanco = header.Texto(77, 79);
    // Date and number are converted before the loop, so a malformed header fails before any title
    // is built.
    const TDateTime dataArquivo = header.Data6(95, 100);
    const int numeroArquivo = static_cast<int>(header.Inteiro(109, 113));

    std::vector<std::unique_ptr<TTitulo>> lidos;
    // The last line is the trailer, whatever it starts with; lines of other types are passed over.
    for (int i = 1; i < Retorno.size() - 1; ++i) {
        const TRegistroRetorno d(Retorno[i], i + 1);
        if (d.Texto(1, 1) != QLatin1String("1"))
            continue;
        // Demanded after the type test, so passed-over lines may have another length. Without it,
        // a detail that was cut short would give shortened texts instead of an error.
        d.ExigirTamanho(400);
        auto titulo = std::make_unique<TTitulo>();
        TCedente& cedente = titulo->Cedente;
        TContaBancaria& conta = cedente.ContaBancaria;
        cedente.TipoInscricao = d.Texto(2, 3) == QLatin1String("01")   ? tiPessoaFisica
                                : d.Texto(2, 3) == QLatin1String("02") ? tiPessoaJuridica
                                                                       : tiOutro;
        cedente.NumeroCPFCGC = d.Texto(4, 17);
        conta.Banco.SetCodigo(codigoBanco);
        conta.CodigoAgencia = d.Texto(18, 21);
        conta.NumeroConta = d.Texto(24, 28);
        // Positions 24-28 and 29 fill both the account and the assignor code with its digit, so
        // the two pairs agree in a title that was read.
        cedente.CodigoCedente = d.Texto(24, 28);
        conta.DigitoConta = d.Texto(29, 29);
        cedente.DigitoCodigoCedente = d.Texto(29, 29);
        cedente.Nome = nomeCedente;
        // Stored with its padding: the field is 25 characters wide, so a search by SeuNumero must
        // allow for trailing blanks.
        titulo->SeuNumero = d.Texto(38, 62);
        titulo->NossoNumero = d.Texto(63, 70);
        // The portfolio is read at 83-85 as the bank's readers have always taken it (the
        // remittance writes it at 84-86).
        titulo->Carteira = d.Texto(83, 85);
        titulo->TipoOcorrencia = Ocorrencia(d.Inteiro(109, 110));
        titulo->ValorDocumento = d.Valor(153, 165);
        // Blank positions are caught before Inteiro, which expects digits.
        titulo->EspecieDocumento = d.Aparado(174, 175).isEmpty() ? edOutros : EspecieLida(d.Inteiro(174, 175));
        titulo->ValorDespesaCobranca = d.Valor(176, 188);
        titulo->ValorIOF = d.Valor(215, 227);
        titulo->ValorAbatimento = d.Valor(228, 240);
        titulo->ValorDesconto = d.Valor(241, 253);
        titulo->ValorMoraJuros = d.Valor(267, 279);
        titulo->ValorOutrosCreditos = d.Valor(280, 292);
        titulo->DataCredito = d.Data6(296, 301);
        titulo->Sacado.TipoInscricao = tiOutro;
        titulo->Sacado.Nome = d.Texto(325, 354);
        lidos.push_back(std::move(titulo));
    }

    // The collection changes from here on, once the conversions that can refuse a line are done.
    ACobranca.DataArquivo = dataArquivo;
    ACobranca.NumeroArquivo = numeroArquivo;
    SubstituirTitulos(ACobranca, lidos);
    return true;
}

} // namespace Cobranca
