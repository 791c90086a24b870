/*
 * Writes a bank slip collection to a remittance file, reads a return file back into it and renders
 * it as a plain text report. Both file directions find a bank rule object through the three-digit
 * bank code, taken from the first title when writing and from the file's header line when reading,
 * and that object builds or parses the lines. The methods here keep the steps around it: checks
 * before the call, translation of its "operation unavailable" exception, and saving or taking over
 * the result once it answers true. The report uses no bank rule; it walks the titles and lets the
 * helpers append lines to one shared list, leaving out most fields that hold nothing.
 */
#include "CobrancaArquivos.h"

#include "CobArquivo.h"

#include <QFileInfo>

namespace Cobranca {

namespace {

// The %s takes the bank code through Formatar. Remittance and return share this text for a code
// that has no rule object; a bank that exists but lacks one operation gets a different message.
const QString kBancoIndisponivel =
    QStringLiteral("Processamento de arquivos remessa / retorno para o banco %s não está disponível");

// Text made only of spaces counts as not given, so fields padded with blanks produce no report
// line.
bool Informado(const QString& texto)
{
    return !texto.trimmed().isEmpty();
}

// The digits of a document or postal code as the masks take them: the punctuation of a number
// typed already formatted would shift every place of the mask.
QString SemPontuacao(const QString& texto)
{
    // The comparison with a space drops blanks and control characters as well as the three
    // punctuation marks: "123.456.789-09" becomes "12345678909". Letters and other signs pass
    // through unchanged.
    QString r;
    for (QChar c : texto)
        if (c.unicode() > ' ' && c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('/'))
            r += c;
    return r;
}

// Serves both the payee and the payer of a title, so anything that belongs to only one of them is
// added by LinhasTitulo after the call.
void LinhasPessoa(QStringList& r, const TPessoa& p)
{
    // The kind of registration picks both the label and the mask. The CPF mask has 3+3+3+2 = 11
    // places and the CNPJ mask 2+3+3+4+2 = 14, so using the wrong one would misplace the
    // punctuation.
    switch (p.TipoInscricao) {
    case tiPessoaFisica:
        // The doubled backslashes are C++ escapes; the mask itself receives a single backslash
        // before each punctuation mark.
        r << QStringLiteral(" Nome / CPF      : ") + p.Nome + QStringLiteral(" / ")
                 + FormatarComMascara(QStringLiteral("!###\\.###\\.###\\-##;0; "), SemPontuacao(p.NumeroCPFCGC));
        break;
    case tiPessoaJuridica:
        r << QStringLiteral(" Nome / CNPJ     : ") + p.Nome + QStringLiteral(" / ")
                 + FormatarComMascara(QStringLiteral("!##\\.###\\.###\\/####\\-##;0; "), SemPontuacao(p.NumeroCPFCGC));
        break;
    default:
        // With no known kind there is no mask to apply, so the number is printed exactly as
        // stored, punctuation included.
        r << QStringLiteral(" Nome / Inscrição: ") + p.Nome + QStringLiteral(" / ") + p.NumeroCPFCGC;
        break;
    }

    const TEndereco& e = p.Endereco;
    const QString cep = e.CEP;
    const QString estado = e.Estado;
    // Joining the fields tests them all at once: one filled field is enough to print the line. The
    // separators are fixed, so an address holding only a city still shows the dashes around its
    // empty parts.
    if (Informado(e.Rua + e.Numero + e.Complemento + e.Bairro + e.Cidade + estado + cep))
        r << QStringLiteral(" Endereço        : ") + e.Rua + QLatin1Char(' ') + e.Numero + QLatin1Char(' ')
                 + e.Complemento + QStringLiteral(" - ") + e.Bairro + QStringLiteral(" - ") + e.Cidade
                 + QStringLiteral(" - ") + estado + QStringLiteral(" - ")
                 + FormatarComMascara(QStringLiteral("#####\\-###;0; "), SemPontuacao(cep));

    const TContaBancaria& conta = p.ContaBancaria;
    // The bank code alone decides. An agency or account number without a bank code is not printed.
    if (Informado(conta.Banco.Codigo()))
        r << QStringLiteral(" Banco/Ag./Conta : ") + conta.Banco.Codigo() + QLatin1Char('-') + conta.Banco.Digito()
                 + QStringLiteral(" - ") + conta.Banco.Nome() + QStringLiteral(" / ") + Trim(conta.CodigoAgencia)
                 + QStringLiteral(" / ") + Trim(conta.NumeroConta) + QLatin1Char('-') + Trim(conta.DigitoConta);
}

// Appends one title's block, from its leading blank line to the closing dashed rule. The
// occurrence, the document value and the two person headings appear for every title; the other
// fields appear only when filled.
void LinhasTitulo(QStringList& r, const TTitulo& t)
{
    r << QString();
    r << QStringLiteral("Tipo ocorrência  : ") + TextoOcorrencia(t.TipoOcorrencia);
    if (Informado(t.MotivoRejeicaoComando))
        r << QStringLiteral("Motivo rejeição  : ") + t.MotivoRejeicaoComando;
    if (Informado(t.SeuNumero))
        r << QStringLiteral("Seu número       : ") + t.SeuNumero;
    if (Informado(t.NossoNumero)) {
        QString linha = QStringLiteral("Nosso número     : ") + t.NossoNumero;
        // The check digit is calculated by the title and shown only when the payee's account asks
        // for it with the value 1; otherwise the number stands alone.
        if (t.Cedente.ContaBancaria.ImprimirDigitoBoleto == 1)
            linha += QLatin1Char('-') + t.DigitoNossoNumero();
        r << linha;
    }
    if (Informado(t.Carteira))
        r << QStringLiteral("Carteira         : ") + t.Carteira;
    if (Informado(t.NumeroDocumento))
        r << QStringLiteral("Número documento : ") + t.NumeroDocumento;
    // A zero date means "not set" throughout this block, so its line is skipped rather than
    // printed as a meaningless day.
    if (!t.DataDocumento.IsZero())
        r << QStringLiteral("Data documento   : ") + FormatarDataRelatorio(t.DataDocumento);
    if (!t.DataVencimento.IsZero())
        r << QStringLiteral("Data vencimento  : ") + FormatarDataRelatorio(t.DataVencimento);
    if (!t.DataOcorrencia.IsZero())
        r << QStringLiteral("Data ocorrência  : ") + FormatarDataRelatorio(t.DataOcorrencia);
    if (!t.DataCredito.IsZero())
        r << QStringLiteral("Data crédito     : ") + FormatarDataRelatorio(t.DataCredito);

    // The amounts below are compared with this using "greater than", so negative values are left
    // out along with zero ones. The document value has no such test and is printed even when it is
    // zero.
    const Currency zero;
    r << QStringLiteral("Valor documento  : ") + t.ValorDocumento.Formatado();
    if (t.ValorDespesaCobranca > zero)
        r << QStringLiteral("Despesa cobrança : ") + t.ValorDespesaCobranca.Formatado();
    if (!t.DataAbatimento.IsZero())
        r << QStringLiteral("Abatimento até   : ") + FormatarDataRelatorio(t.DataAbatimento);
    if (t.ValorAbatimento > zero)
        r << QStringLiteral("Valor abatimento : ") + t.ValorAbatimento.Formatado();
    // The date changes what the amount means. With a discount date the value is labelled as a
    // discount per day and the limit date goes above it; without one the same field is labelled as
    // a plain total.
    if (t.ValorDesconto > zero) {
        if (!t.DataDesconto.IsZero()) {
            r << QStringLiteral("Desconto até     : ") + FormatarDataRelatorio(t.DataDesconto);
            r << QStringLiteral("Vr. desconto/dia : ") + t.ValorDesconto.Formatado();
        } else {
            r << QStringLiteral("Valor desconto   : ") + t.ValorDesconto.Formatado();
        }
    }
    // Interest follows the same pattern as the discount: a start date makes the value a daily
    // rate, and no date makes it a single amount.
    if (t.ValorMoraJuros > zero) {
        if (!t.DataMoraJuros.IsZero()) {
            r << QStringLiteral("Juros a partir de: ") + FormatarDataRelatorio(t.DataMoraJuros);
            r << QStringLiteral("Valor juros/dia  : ") + t.ValorMoraJuros.Formatado();
        } else {
            r << QStringLiteral("Valor mora/juros : ") + t.ValorMoraJuros.Formatado();
        }
    }
    if (t.ValorOutrosCreditos > zero)
        r << QStringLiteral("Outros acréscimos: ") + t.ValorOutrosCreditos.Formatado();
    if (t.ValorIOF > zero)
        r << QStringLiteral("Valor IOF        : ") + t.ValorIOF.Formatado();
    // The credited amount is computed here, not read from the title, and only once a credit date
    // exists. For example, a document of 100.00 with 2.50 of collection fee, 5.00 of discount and
    // 1.00 of interest gives 100.00 - 2.50 - 5.00 + 1.00 = 93.50. ValorOutrasDespesas is
    // subtracted too, though no line above shows it, so the printed amounts alone may not add up
    // to this figure.
    if (!t.DataCredito.IsZero()) {
        // The IOF is the payer's tax, not deducted from the credit.
        const Currency credito = t.ValorDocumento - t.ValorDespesaCobranca - t.ValorAbatimento - t.ValorDesconto
                                 + t.ValorMoraJuros + t.ValorOutrosCreditos - t.ValorOutrasDespesas;
        r << QStringLiteral("Valor do crédito : ") + credito.Formatado();
    }
    if (!t.DataProtesto.IsZero())
        r << QStringLiteral("Protestar em     : ") + FormatarDataRelatorio(t.DataProtesto);
    if (!t.DataBaixa.IsZero())
        r << QStringLiteral("Baixar em        : ") + FormatarDataRelatorio(t.DataBaixa);

    r << QStringLiteral("CEDENTE");
    LinhasPessoa(r, t.Cedente);
    // Code and digit are tested together, so either one is enough to print the line.
    if (Informado(t.Cedente.CodigoCedente + t.Cedente.DigitoCodigoCedente))
        r << QStringLiteral(" Código cedente  : ") + Trim(t.Cedente.CodigoCedente) + QLatin1Char('-')
                 + Trim(t.Cedente.DigitoCodigoCedente);
    r << QStringLiteral("SACADO");
    LinhasPessoa(r, t.Sacado);

    // All instructions go into one list entry with line breaks inside it, each instruction ending
    // in its own break. Code that counts or pages the report by list entries must allow for this.
    QString instrucoes;
    for (const QString& linha : t.Instrucoes)
        instrucoes += linha + QLatin1Char('\n');
    // Testing the joined text also drops the heading when the list has entries but all of them are
    // blank.
    if (Informado(instrucoes)) {
        r << QStringLiteral("<INSTRUÇÕES>     :");
        r << instrucoes;
    }
    r << QString();
    r << QString(80, QLatin1Char('-'));
}

} // namespace

// Maps an occurrence to the Portuguese text shown in the report. A new enumeration value needs its
// own case here.
QString TextoOcorrencia(TTipoOcorrencia ATipoOcorrencia)
{
    switch (ATipoOcorrencia) {
    case toRemessaRegistrar: return QStringLiteral("Registrar o título no banco");
    case toRemessaBaixar: return QStringLiteral("Baixar o título no banco");
    case toRemessaDebitarEmConta: return QStringLiteral("Debitar em conta");
    case toRemessaConcederAbatimento: return QStringLiteral("Conceder abatimento");
    case toRemessaCancelarAbatimento: return QStringLiteral("Cancelar abatimento");
    case toRemessaConcederDesconto: return QStringLiteral("Conceder desconto");
    case toRemessaCancelarDesconto: return QStringLiteral("Cancelar desconto");
    case toRemessaAlterarVencimento: return QStringLiteral("Alterar vencimento");
    case toRemessaProtestar: return QStringLiteral("Protestar o título");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("Cancelar instrução de protesto");
    case toRemessaDispensarJuros: return QStringLiteral("Dispensar juros");
    case toRemessaAlterarNomeEnderecoSacado: return QStringLiteral("Alterar nome e endereço do sacado");
    case toRemessaOutrasOcorrencias: return QStringLiteral("Outras ocorrências de remessa");
    case toRetornoRegistroConfirmado: return QStringLiteral("Registro do título foi confirmado");
    case toRetornoRegistroRecusado: return QStringLiteral("Registro do título foi recusado");
    case toRetornoComandoRecusado: return QStringLiteral("Comando recusado");
    case toRetornoLiquidado: return QStringLiteral("O título foi liquidado");
    case toRetornoBaixado: return QStringLiteral("O título foi baixado");
    case toRetornoRecebimentoInstrucaoBaixar: return QStringLiteral("Recebimento de instrução para baixar título");
    case toRetornoBaixaOuLiquidacaoEstornada: return QStringLiteral("Baixa / liquidação estornada");
    case toRetornoTituloEmSer: return QStringLiteral("Título em ser");
    case toRetornoRecebimentoInstrucaoConcederAbatimento:
        return QStringLiteral("Recebimento de instrução para conceder abatimento");
    case toRetornoAbatimentoConcedido: return QStringLiteral("Abatimento concedido");
    case toRetornoRecebimentoInstrucaoCancelarAbatimento:
        return QStringLiteral("Recebimento de instrução para cancelar abatimento");
    case toRetornoAbatimentoCancelado: return QStringLiteral("Abatimento cancelado");
    case toRetornoRecebimentoInstrucaoConcederDesconto:
        return QStringLiteral("Recebimento de instrução para conceder desconto");
    case toRetornoDescontoConcedido: return QStringLiteral("Desconto concedido");
    case toRetornoRecebimentoInstrucaoCancelarDesconto:
        return QStringLiteral("Recebimento de instrução para cancelar desconto");
    case toRetornoDescontoCancelado: return QStringLiteral("Desconto cancelado");
    case toRetornoRecebimentoInstrucaoAlterarDados: return QStringLiteral("Recebimento de instrução para alterar dados");
    case toRetornoDadosAlterados: return QStringLiteral("Dados alterados");
    case toRetornoRecebimentoInstrucaoAlterarVencimento:
        return QStringLiteral("Recebimento de instrução para alterar vencimento");
    case toRetornoVencimentoAlterado: return QStringLiteral("Vencimento alterado");
    case toRetornoRecebimentoInstrucaoProtestar: return QStringLiteral("Recebimento de instrução para protestar título");
    case toRetornoProtestado: return QStringLiteral("Título protestado");
    case toRetornoRecebimentoInstrucaoSustarProtesto:
        return QStringLiteral("Recebimento de instrução para sustar protesto");
    case toRetornoProtestoSustado: return QStringLiteral("Protesto sustado");
    case toRetornoDebitoEmConta: return QStringLiteral("Debitado em conta");
    case toRetornoRecebimentoInstrucaoAlterarNomeSacado:
        return QStringLiteral("Recebimento de instrução para alterar nome do sacado");
    case toRetornoNomeSacadoAlterado: return QStringLiteral("Nome do sacado alterado");
    case toRetornoRecebimentoInstrucaoAlterarEnderecoSacado:
        return QStringLiteral("Recebimento instrução para alterar endereço do sacado");
    case toRetornoEnderecoSacadoAlterado: return QStringLiteral("Endereço do sacado alterado");
    case toRetornoEncaminhadoACartorio: return QStringLiteral("Título encaminhado para cartório");
    case toRetornoRetiradoDeCartorio: return QStringLiteral("Título retirado do cartório");
    case toRetornoRecebimentoInstrucaoDispensarJuros:
        return QStringLiteral("Recebimento de instrucão para dispensar juros");
    case toRetornoJurosDispensados: return QStringLiteral("Juros dispensados");
    case toRetornoManutencaoTituloVencido: return QStringLiteral("Manutenção de título vencido");
    case toRetornoRecebimentoInstrucaoAlterarTipoCobranca:
        return QStringLiteral("Recebimento de instrução para alterar tipo de cobrança");
    case toRetornoTipoCobrancaAlterado: return QStringLiteral("Tipo de cobrança alterado");
    case toRetornoDespesasProtesto: return QStringLiteral("Despesas com protesto");
    case toRetornoDespesasSustacaoProtesto: return QStringLiteral("Despesas com sustação de protesto");
    case toRetornoProtestoOuSustacaoEstornado: return QStringLiteral("Protesto ou sustação estornado");
    case toRetornoDebitoTarifas: return QStringLiteral("Débito de tarifas");
    case toRetornoOutrasOcorrencias: return QStringLiteral("Outra ocorrência de retorno");
    // Catches every value without a case above, so the result is never an empty text.
    default: return QStringLiteral("Outra ocorrência não identificada");
    }
}

// The capital MM matters: in Qt date formats it is the month, while lower-case mm means minutes.
QString FormatarDataRelatorio(TDateTime AData)
{
    return AData.Date().toString(QStringLiteral("dd/MM/yyyy"));
}

// Adds the time only when there is one to show, so a value holding just a date prints as a plain
// date.
QString FormatarDataHoraRelatorio(TDateTime AData)
{
    const QTime hora = AData.Time();
    QString r = FormatarDataRelatorio(AData);
    // The integer division cuts to whole seconds, the precision that is printed: 400 ms after
    // midnight gives 400 / 1000 = 0 and shows the date alone, while 00:00:01 gives 1 and shows the
    // time.
    if (hora.msecsSinceStartOfDay() / 1000 != 0)
        r += QLatin1Char(' ') + hora.toString(QStringLiteral("HH:mm:ss"));
    return r;
}

// ---------------------------------------------------------------------------------------------
// TCobranca

bool TCobranca::GerarRemessa()
{
    // This test comes before anything is changed and also guards the access to Titulos[0] further
    // down.
    if (Titulos.Count() == 0)
        throw ECobranca(QStringLiteral("Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia"));
    // A test remittance stays one (bank 104 marks its file); anything else becomes a remittance.
    if (TipoMovimento != tmRemessa && TipoMovimento != tmRemessaTeste)
        TipoMovimento = tmRemessa;

    // The first title chooses the bank; the bank's writer refuses titles of another.
    const QString codigo = CodigoBancoTitulo(Titulos[0]);
    // The rule is looked up by class name, so code 104 asks for "TBanco104", and a null result
    // means the bank has none. By this point TipoMovimento may already have been switched to a
    // remittance, and it stays so even if an exception follows.
    const auto regra = CriarRegraBanco(QStringLiteral("TBanco") + codigo);
    if (!regra)
        throw ECobranca(Formatar(kBancoIndisponivel, {codigo}));

    QStringList linhas;
    bool gerou = false;
    try {
        // The rule receives the whole collection and fills linhas; nothing reaches the disk during
        // this call.
        gerou = regra->GerarRemessa(*this, linhas);
    } catch (const EOperacaoIndisponivel& e) {
        // Only the refusal of this very operation becomes a message naming the bank. A refusal of
        // some other operation is passed on unchanged with a bare throw, which keeps its original
        // type.
        if (e.Operacao() != TOperacaoBanco::GerarRemessa)
            throw;
        throw ECobranca(Formatar(QStringLiteral("A geração de arquivo remessa para o banco %s não está disponível"),
                                 {codigo}));
    }
    // The file is written only after the rule answers true. On false the lines are dropped without
    // an exception, so callers must check the result.
    if (gerou)
        SalvarLinhas(linhas, NomeArquivo);
    return gerou;
}

// Failure comes in two forms. A file that is not found, a header that is not recognised or a bank
// that is not supported throws ECobranca; a file that is too short or a bank reader that answers
// false returns false and explains itself in MensagemRetorno.
bool TCobranca::LerRetorno()
{
    // Nothing of the collection changes until the whole file was read: the bank reads into a
    // collection of its own, whose titles, file number and date, layout and movement kind are
    // taken over only when it answers true.
    MensagemRetorno.clear();
    // A directory also counts as existing, hence the separate isDir test.
    const QFileInfo info(NomeArquivo);
    if (NomeArquivo.isEmpty() || !info.exists() || info.isDir())
        throw ECobranca(Formatar(QStringLiteral("O arquivo %s não foi localizado"), {NomeArquivo}));

    const QStringList linhas = CarregarLinhasRetorno(NomeArquivo);
    // Besides rejecting truncated files, this guarantees that the list is not empty when the first
    // line is taken below.
    if (linhas.size() < 3) {
        MensagemRetorno =
            linhas.isEmpty()
                ? Formatar(QStringLiteral("O arquivo retorno %s está vazio"), {NomeArquivo})
                : Formatar(QStringLiteral("O arquivo retorno %s tem só %s; um retorno tem ao menos 3 (header, "
                                          "detalhe e trailer)"),
                           {NomeArquivo, linhas.size() == 1 ? QStringLiteral("1 linha") : QStringLiteral("2 linhas")});
        return false;
    }

    // The exact length of the header line selects the layout, and each layout then has its own
    // return marker and its own place for the bank code.
    const QString& primeira = linhas.first();
    QString codigo;
    TLayoutArquivo layout = laOutro;
    if (primeira.size() == 240) {
        layout = laCNAB240;
        // Positions in mid count from 0, so 142 is column 143 of the record, which holds "2" in a
        // return file. A remittance of the same length is stopped here.
        if (primeira.mid(142, 1) != QLatin1String("2"))
            throw ECobranca(NomeArquivo + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240"));
        // CNAB240 opens with the bank code in columns 1 to 3.
        codigo = primeira.left(3);
    } else if (primeira.size() == 400) {
        layout = laCNAB400;
        // Only the beginning of the header is compared, so the padding after the word does not
        // matter.
        if (!primeira.startsWith(QLatin1String("02RETORNO01COBRANCA")))
            throw ECobranca(NomeArquivo + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB400"));
        // In CNAB400 the bank code sits in columns 77 to 79, index 76 onwards.
        codigo = primeira.mid(76, 3);
    } else {
        throw ECobranca(NomeArquivo
                        + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400"));
    }

    // The bank comes from the file itself; titles already held in the collection play no part in
    // the choice.
    const auto regra = CriarRegraBanco(QStringLiteral("TBanco") + codigo);
    if (!regra)
        throw ECobranca(Formatar(kBancoIndisponivel, {codigo}));

    TCobranca lida;
    lida.NomeArquivo = NomeArquivo;
    // The current number and date are handed over as starting values. If the bank's reader leaves
    // them alone, copying them back at the end changes nothing.
    lida.NumeroArquivo = NumeroArquivo;
    lida.DataArquivo = DataArquivo;
    lida.LayoutArquivo = layout;
    lida.TipoMovimento = tmRetorno;
    bool leu = false;
    try {
        leu = regra->LerRetorno(lida, linhas);
    } catch (const EOperacaoIndisponivel& e) {
        // Same translation as in GerarRemessa, here for the reading operation: other refusals keep
        // their type and travel on.
        if (e.Operacao() != TOperacaoBanco::LerRetorno)
            throw;
        throw ECobranca(Formatar(QStringLiteral("O processamento de arquivo retorno do banco %s não está disponível"),
                                 {codigo}));
    }
    // Whatever the reader had put into lida is discarded on leaving, and the caller's titles
    // remain as they were.
    if (!leu) {
        MensagemRetorno = Formatar(QStringLiteral("O banco %s - %s não leu o arquivo retorno %s"),
                                   {codigo, regra->GetNomeBanco(), NomeArquivo});
        return false;
    }

    // Moved, not copied: a large return holds its titles once.
    Titulos = std::move(lida.Titulos);
    // The remaining fields follow the titles so that they all describe the same file.
    // MensagemRetorno is still empty from the clearing at the top, which marks a successful read.
    NumeroArquivo = lida.NumeroArquivo;
    DataArquivo = lida.DataArquivo;
    LayoutArquivo = lida.LayoutArquivo;
    TipoMovimento = lida.TipoMovimento;
    return true;
}

// Builds the report in memory and changes nothing in the collection; saving or showing the lines
// is up to the caller.
QStringList TCobranca::GerarRelatorio() const
{
    QStringList r;
    r << QString(80, QLatin1Char('='));
    r << QString();
    r << QStringLiteral("Nome do arquivo  : ") + NomeArquivo;
    r << QStringLiteral("Número do arquivo: ") + QString::number(NumeroArquivo);
    r << QStringLiteral("Data do arquivo  : ") + FormatarDataHoraRelatorio(DataArquivo);
    // The defaults in this switch and the next one keep the heading at a fixed number of lines,
    // whatever the values are.
    switch (LayoutArquivo) {
    case laCNAB240: r << QStringLiteral("Layout do arquivo: CNAB240"); break;
    case laCNAB400: r << QStringLiteral("Layout do arquivo: CNAB400"); break;
    default: r << QStringLiteral("Layout do arquivo: Outro"); break;
    }
    switch (TipoMovimento) {
    case tmRemessa: r << QStringLiteral("Tipo de movimento: Remessa"); break;
    case tmRetorno: r << QStringLiteral("Tipo de movimento: Retorno"); break;
    case tmRemessaTeste: r << QStringLiteral("Tipo de movimento: Remessa - Teste"); break;
    case tmRetornoTeste: r << QStringLiteral("Tipo de movimento: Retorno - Teste"); break;
    default: r << QStringLiteral("Tipo de movimento: Outro"); break;
    }
    r << QString();
    r << QString(80, QLatin1Char('='));
    // Titles appear in collection order. With no titles the report is just the heading between its
    // two double rules.
    for (int i = 0; i < Titulos.Count(); ++i)
        LinhasTitulo(r, Titulos[i]);
    return r;
}

} // namespace Cobranca
