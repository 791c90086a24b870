/*
 * Writes the remittance files of bank 104 and reads its return files, in the CNAB 240 and CNAB 400
 * layouts. For a remittance, one function per record type turns the collection and a title into a
 * fixed-width line, and the GerarRemessa methods put the lines in order and number them. For a
 * return, the length of the first line selects the layout, and the titles are gathered in a local
 * list that replaces the collection's at the end. Errors are raised as ECobranca, so a file is
 * handed over whole or not at all.
 */
#include "Cob104Arquivos.h"

#include "Cob104.h"
#include "CobArquivo.h"

namespace Cobranca {

namespace {

const QString kCodigo = QStringLiteral("104");
const QString kVazio = QStringLiteral("O retorno está vazio. Não há dados para processar");

// Asks the slip rules for the name, so error messages and printed slips show the same one.
QString NomeBanco()
{
    return TBanco104().GetNomeBanco();
}

// One-position code of the assignor; anything but a person or a company gives 3. The payer's table
// differs just there, so the two functions cannot be merged.
QString InscricaoCedente240(TTipoInscricao tipo)
{
    switch (tipo) {
    case tiPessoaFisica: return QStringLiteral("1");
    case tiPessoaJuridica: return QStringLiteral("2");
    default: return QStringLiteral("3");
    }
}

// Payer's counterpart of InscricaoCedente240: the fallback is 9 instead of 3.
QString InscricaoSacado240(TTipoInscricao tipo)
{
    switch (tipo) {
    case tiPessoaFisica: return QStringLiteral("1");
    case tiPessoaJuridica: return QStringLiteral("2");
    default: return QStringLiteral("9");
    }
}

// CNAB 400 has two-position codes and, unlike CNAB 240, one table for assignor and payer.
QString Inscricao400(TTipoInscricao tipo)
{
    switch (tipo) {
    case tiPessoaFisica: return QStringLiteral("01");
    case tiPessoaJuridica: return QStringLiteral("02");
    default: return QStringLiteral("03");
    }
}

// The caller passes the codes of its layout, "1" and "2" for CNAB 240 or "01" and "02" for CNAB
// 400. The comparison is by text, so "1" does not match "01". An unknown code gives tiOutro and
// does not stop the reading.
TTipoInscricao InscricaoLida(const QString& codigo, const QString& fisica, const QString& juridica)
{
    if (codigo == fisica)
        return tiPessoaFisica;
    if (codigo == juridica)
        return tiPessoaJuridica;
    return tiOutro;
}

// Dispensing interest and changing the payer's name and address share "31" in the bank's
// table; the bank tells them apart by the instruction, so both keep it.
QString Movimento240(const TTitulo& t)
{
    switch (t.TipoOcorrencia) {
    case toRemessaRegistrar: return QStringLiteral("01");
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaConcederDesconto: return QStringLiteral("07");
    case toRemessaCancelarDesconto: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("10");
    case toRemessaDispensarJuros: return QStringLiteral("31");
    case toRemessaAlterarNomeEnderecoSacado: return QStringLiteral("31");
    default:
        // Return occurrences and instructions without a code here stop the whole remittance; the
        // message names the title to correct.
        throw ECobranca(Formatar(QStringLiteral("Ocorrência inválida em remessa - Nosso número: %s / Seu número: %s"),
                                 {t.NossoNumero, t.SeuNumero}));
    }
}

// Two-position code for positions 61 and 62 of segment P. The switch has no default: a value
// outside the four cases goes on to the exception below instead of getting a code.
QString Emissao240(const TTitulo& t)
{
    switch (t.EmissaoBoleto) {
    case ebBancoEmite: return QStringLiteral("11");
    case ebClienteEmite: return QStringLiteral("22");
    case ebBancoReemite: return QStringLiteral("41");
    case ebBancoNaoReemite: return QStringLiteral("52");
    }
    throw ECobranca(Formatar(
        QStringLiteral("Identificação inválida de emissão de boleto em remessa - Nosso número: %s / Seu número: %s"),
        {t.NossoNumero, t.SeuNumero}));
}

// Unlike the movement and issue codes, an unlisted kind is no error here: it goes out as 99.
QString Especie240(TEspecieDocumento especie)
{
    switch (especie) {
    case edCheque: return QStringLiteral("01");
    case edDuplicataMercantil: return QStringLiteral("02");
    case edDuplicataMercantialIndicacao: return QStringLiteral("03");
    case edDuplicataServico: return QStringLiteral("04");
    case edDuplicataServicoIndicacao: return QStringLiteral("05");
    case edDuplicataRural: return QStringLiteral("06");
    case edLetraCambio: return QStringLiteral("07");
    case edNotaCreditoComercial: return QStringLiteral("08");
    case edNotaCreditoExportacao: return QStringLiteral("09");
    case edNotaCreditoIndustrial: return QStringLiteral("10");
    case edNotaCreditoRural: return QStringLiteral("11");
    case edNotaPromissoria: return QStringLiteral("12");
    case edNotaPromissoriaRural: return QStringLiteral("13");
    case edTriplicataMercantil: return QStringLiteral("14");
    case edTriplicataServico: return QStringLiteral("15");
    case edNotaSeguro: return QStringLiteral("16");
    case edRecibo: return QStringLiteral("17");
    case edFatura: return QStringLiteral("18");
    case edNotaDebito: return QStringLiteral("19");
    case edApoliceSeguro: return QStringLiteral("20");
    case edMensalidadeEscolar: return QStringLiteral("21");
    case edParcelaConsorcio: return QStringLiteral("22");
    default: return QStringLiteral("99");
    }
}

// Modulus 11 (weights 2 to 9) of agency N(5) and account N(12); 0 for remainders 0 and 1.
QString DigitoAgenciaConta(const TTitulo& t)
{
    const TContaBancaria& conta = t.Cedente.ContaBancaria;
    // The widths matter, since they fix each digit's weight counted from the right. Agency 1 and
    // account 12 give 2 x 2 + 1 x 3 for the account and 1 x 6 for the agency: sum 13, remainder 2,
    // digit 9.
    return Modulo11(CampoRemessaNumerico(conta.CodigoAgencia, 5, t, QStringLiteral("Cedente.ContaBancaria.CodigoAgencia"))
                        + CampoRemessaNumerico(conta.NumeroConta, 12, t, QStringLiteral("Cedente.ContaBancaria.NumeroConta")),
                    9, false);
}

// Both separating blanks are written even when the number or the complement is empty.
QString LinhaEndereco(const TEndereco& e)
{
    return e.Rua + QLatin1Char(' ') + e.Numero + QLatin1Char(' ') + e.Complemento;
}

// Compares the title's own bank code with 104, so a collection that mixes banks is refused at the
// first foreign title.
void VerificarBanco240(const TTitulo& t)
{
    if (CodigoBancoTitulo(t) != kCodigo)
        throw ECobranca(Formatar(QStringLiteral("O título (Nosso Número: %s) não pertence ao banco %s (%s)"),
                                 {t.NossoNumero, kCodigo, NomeBanco()}));
}

void VerificarBanco400(const TTitulo& t)
{
    if (CodigoBancoTitulo(t) != kCodigo)
        throw ECobranca(Formatar(QStringLiteral("Titulo não pertence ao banco %s - %s"), {kCodigo, NomeBanco()}));
}

// The agency and account fields shared by the CNAB 240 headers and segment P, from position p.
void ContaCNAB240(TRegistroRemessa& r, int p, const TTitulo& t)
{
    // The block takes 20 positions, p to p + 19: 53 to 72 in the file header, 54 to 73 in the
    // batch header and 18 to 37 in segment P. The next field of each caller starts right after it,
    // so a change of width here moves three records.
    const TContaBancaria& conta = t.Cedente.ContaBancaria;
    r.Numerico(p, p + 4, conta.CodigoAgencia, QStringLiteral("Cedente.ContaBancaria.CodigoAgencia"));
    r.Numerico(p + 5, p + 5, conta.DigitoAgencia, QStringLiteral("Cedente.ContaBancaria.DigitoAgencia"));
    r.Numerico(p + 6, p + 17, conta.NumeroConta, QStringLiteral("Cedente.ContaBancaria.NumeroConta"));
    r.Numerico(p + 18, p + 18, conta.DigitoConta, QStringLiteral("Cedente.ContaBancaria.DigitoConta"));
    r.Literal(p + 19, p + 19, DigitoAgenciaConta(t));
}

// First line of the file. Positions are counted from 1 with both ends included, and the fields
// follow each other without gaps from 1 to 240; keep that when changing a range. Batch 0000 and
// record type 0 mark the file header.
QString HeaderArquivo240(const TCobranca& c, const TTitulo& t)
{
    const TCedente& cedente = t.Cedente;
    TRegistroRemessa r(240, t);
    r.Literal(1, 3, kCodigo);
    r.Literal(4, 7, QStringLiteral("0000"));
    r.Literal(8, 8, QStringLiteral("0"));
    r.Brancos(9, 17);
    r.Literal(18, 18, InscricaoCedente240(cedente.TipoInscricao));
    r.Numerico(19, 32, cedente.NumeroCPFCGC, QStringLiteral("Cedente.NumeroCPFCGC"));
    r.Numerico(33, 48, cedente.CodigoCedente, QStringLiteral("Cedente.CodigoCedente"));
    r.Brancos(49, 52);
    ContaCNAB240(r, 53, t);
    r.Alfa(73, 102, cedente.Nome);
    r.Alfa(103, 132, QStringLiteral("CAIXA ECONOMICA FEDERAL"));
    r.Brancos(133, 142);
    // 1 marks a remittance; the reader below asks for 2 in the same position.
    r.Literal(143, 143, QStringLiteral("1"));
    r.Data8(144, 151, c.DataArquivo);
    r.Hora6(152, 157, c.DataArquivo);
    r.Numerico(158, 163, c.NumeroArquivo, QStringLiteral("NumeroArquivo"));
    r.Literal(164, 166, QStringLiteral("030"));
    r.Zeros(167, 171);
    r.Brancos(172, 191);
    // Filled for a test remittance only; otherwise the field is blank.
    r.Alfa(192, 211, c.TipoMovimento == tmRemessaTeste ? QStringLiteral("REMESSA-TESTE") : QString());
    r.Brancos(212, 240);
    return r.Texto();
}

// Opens the single batch, 0001, whose number is repeated in the segments and the batch trailer.
// The registration number takes 15 positions here against 14 in the file header, so the fields
// from the assignor's code to the name lie one position further on.
QString HeaderLote240(const TCobranca& c, const TTitulo& t)
{
    const TCedente& cedente = t.Cedente;
    TRegistroRemessa r(240, t);
    r.Literal(1, 3, kCodigo);
    r.Literal(4, 7, QStringLiteral("0001"));
    r.Literal(8, 8, QStringLiteral("1"));
    r.Literal(9, 9, QStringLiteral("R"));
    r.Literal(10, 11, QStringLiteral("01"));
    r.Literal(12, 13, QStringLiteral("00"));
    r.Literal(14, 16, QStringLiteral("020"));
    r.Brancos(17, 17);
    r.Literal(18, 18, InscricaoCedente240(cedente.TipoInscricao));
    r.Numerico(19, 33, cedente.NumeroCPFCGC, QStringLiteral("Cedente.NumeroCPFCGC"));
    r.Numerico(34, 49, cedente.CodigoCedente, QStringLiteral("Cedente.CodigoCedente"));
    r.Brancos(50, 53);
    ContaCNAB240(r, 54, t);
    r.Alfa(74, 103, cedente.Nome);
    r.Brancos(104, 143);
    r.Brancos(144, 183);
    // File number and date sit at the positions from which LerRetornoCNAB240 reads them in a
    // returned batch header.
    r.Numerico(184, 191, c.NumeroArquivo, QStringLiteral("NumeroArquivo"));
    r.Data8(192, 199, c.DataArquivo);
    r.Brancos(200, 207);
    r.Brancos(208, 240);
    return r.Texto();
}

// First of the two records of a title: the charge itself, with dates, amounts and deadlines.
// SegmentoQ must follow it with the next record number.
QString SegmentoP(const TTitulo& t, int registro)
{
    TRegistroRemessa r(240, t);
    r.Literal(1, 3, kCodigo);
    r.Literal(4, 7, QStringLiteral("0001"));
    r.Literal(8, 8, QStringLiteral("3"));
    r.Numerico(9, 13, registro, QStringLiteral("número do registro no lote"));
    r.Literal(14, 14, QStringLiteral("P"));
    r.Brancos(15, 15);
    // Also used by SegmentoQ, so both records of a title carry the same movement code.
    r.Literal(16, 17, Movimento240(t));
    ContaCNAB240(r, 18, t);
    r.Brancos(38, 46);
    r.Numerico(47, 57, t.NossoNumero, QStringLiteral("NossoNumero"));
    r.Literal(58, 58, QStringLiteral("1"));
    r.Literal(59, 59, QStringLiteral("1"));
    r.Literal(60, 60, QStringLiteral("1"));
    r.Literal(61, 62, Emissao240(t));
    // The title's own number goes out twice: as a number here and as text at 196 to 220.
    r.Numerico(63, 73, t.SeuNumero, QStringLiteral("SeuNumero"));
    r.Brancos(74, 77);
    r.Data8(78, 85, t.DataVencimento);
    r.Valor(86, 100, t.ValorDocumento, QStringLiteral("ValorDocumento"));
    r.Zeros(101, 105);
    r.Brancos(106, 106);
    r.Literal(107, 108, Especie240(t.EspecieDocumento));
    r.Literal(109, 109, t.AceiteDocumento == adSim ? QStringLiteral("A") : QStringLiteral("N"));
    r.Data8(110, 117, t.DataDocumento);

    // Code, date and amount of the interest go together. An amount above zero gives code 1 with
    // its date and value; zero or less gives code 4, an empty date and zeros, even if the title
    // has an interest date.
    const bool juros = t.ValorMoraJuros > Currency();
    r.Literal(118, 118, juros ? QStringLiteral("1") : QStringLiteral("4"));
    r.Data8(119, 126, juros ? t.DataMoraJuros : TDateTime());
    if (juros)
        r.Valor(127, 141, t.ValorMoraJuros, QStringLiteral("ValorMoraJuros"));
    else
        r.Zeros(127, 141);

    // Same pattern as the interest, but the code for no discount is 0. A discount date without an
    // amount is not sent.
    const bool desconto = t.ValorDesconto > Currency();
    r.Literal(142, 142, desconto ? QStringLiteral("1") : QStringLiteral("0"));
    r.Data8(143, 150, desconto ? t.DataDesconto : TDateTime());
    if (desconto)
        r.Valor(151, 165, t.ValorDesconto, QStringLiteral("ValorDesconto"));
    else
        r.Zeros(151, 165);

    r.Valor(166, 180, t.ValorIOF, QStringLiteral("ValorIOF"));
    r.Valor(181, 195, t.ValorAbatimento, QStringLiteral("ValorAbatimento"));
    r.Alfa(196, 220, t.SeuNumero);

    // The file carries deadlines as days after the due date, not as dates. With protest five days
    // after the due date, position 221 gets 1 and the next two get 05. A protest date on or before
    // the due date means no protest: code 3 and zeros.
    const long long vencimento = t.DataVencimento.Dia();
    if (t.DataProtesto.Dia() > vencimento) {
        r.Literal(221, 221, QStringLiteral("1"));
        // Two positions hold at most 99 days; the write-off deadline below has three, for 999.
        r.Numerico(222, 223, t.DataProtesto.Dia() - vencimento, QStringLiteral("prazo de protesto (dias)"));
    } else {
        r.Literal(221, 221, QStringLiteral("3"));
        r.Zeros(222, 223);
    }
    // The write-off deadline follows the same rule, with 2 as the code when the date is not after
    // the due date.
    if (t.DataBaixa.Dia() > vencimento) {
        r.Literal(224, 224, QStringLiteral("1"));
        r.Numerico(225, 227, t.DataBaixa.Dia() - vencimento, QStringLiteral("prazo de baixa (dias)"));
    } else {
        r.Literal(224, 224, QStringLiteral("2"));
        r.Zeros(225, 227);
    }
    r.Literal(228, 229, QStringLiteral("09"));
    r.Brancos(230, 239);
    r.Brancos(240, 240);
    return r.Texto();
}

// Second record of a title: the payer and the address. Its record number is one above that of
// segment P.
QString SegmentoQ(const TTitulo& t, int registro)
{
    const TPessoa& sacado = t.Sacado;
    const TEndereco& e = sacado.Endereco;
    TRegistroRemessa r(240, t);
    r.Literal(1, 3, kCodigo);
    r.Literal(4, 7, QStringLiteral("0001"));
    r.Literal(8, 8, QStringLiteral("3"));
    r.Numerico(9, 13, registro, QStringLiteral("número do registro no lote"));
    r.Literal(14, 14, QStringLiteral("Q"));
    r.Brancos(15, 15);
    r.Literal(16, 17, Movimento240(t));
    // Needs the payer's table, where other kinds are 9; the assignor's table would give 3.
    r.Literal(18, 18, InscricaoSacado240(sacado.TipoInscricao));
    r.Numerico(19, 33, sacado.NumeroCPFCGC, QStringLiteral("Sacado.NumeroCPFCGC"));
    r.Alfa(34, 73, sacado.Nome);
    r.Alfa(74, 113, LinhaEndereco(e));
    r.Alfa(114, 128, e.Bairro);
    r.AlfaZeros(129, 136, e.CEP);
    r.Alfa(137, 151, e.Cidade);
    r.AlfaDireita(152, 153, e.Estado);
    r.Literal(154, 154, QStringLiteral("0"));
    r.Zeros(155, 169);
    r.Brancos(170, 209);
    r.Brancos(210, 212);
    r.Brancos(213, 232);
    r.Brancos(233, 240);
    return r.Texto();
}

// Closes the batch. The count includes the batch header and this trailer, but not the two file
// records. The title passed in only gives the record its context; no field is taken from it.
QString TrailerLote240(const TTitulo& primeiro, int registros)
{
    TRegistroRemessa r(240, primeiro);
    r.Literal(1, 3, kCodigo);
    r.Literal(4, 7, QStringLiteral("0001"));
    r.Literal(8, 8, QStringLiteral("5"));
    r.Brancos(9, 17);
    r.Numerico(18, 23, registros, QStringLiteral("quantidade de registros do lote"));
    r.Zeros(24, 29);
    r.Zeros(30, 46);
    r.Brancos(47, 69);
    r.Zeros(70, 75);
    r.Zeros(76, 92);
    r.Brancos(93, 123);
    r.Brancos(124, 240);
    return r.Texto();
}

// Closes the file with batch number 9999. The batch count is fixed at 1 because a single batch is
// written; the record count covers every line, this one included.
QString TrailerArquivo240(const TTitulo& primeiro, int registros)
{
    TRegistroRemessa r(240, primeiro);
    r.Literal(1, 3, kCodigo);
    r.Literal(4, 7, QStringLiteral("9999"));
    r.Literal(8, 8, QStringLiteral("9"));
    r.Brancos(9, 17);
    r.Literal(18, 23, QStringLiteral("000001"));
    r.Numerico(24, 29, registros, QStringLiteral("quantidade de registros do arquivo"));
    r.Brancos(30, 35);
    r.Brancos(36, 240);
    return r.Texto();
}

// First line of the CNAB 400 file. Account and assignor come from the first title, file number and
// date from the collection. Its sequence number is fixed at 000001, so the details start at 2.
QString Header400(const TCobranca& c, const TTitulo& t)
{
    const TContaBancaria& conta = t.Cedente.ContaBancaria;
    TRegistroRemessa r(400, t);
    r.Literal(1, 11, QStringLiteral("01REMESSA01"));
    r.Alfa(12, 26, QStringLiteral("COBRANCA"));
    r.Numerico(27, 30, conta.CodigoAgencia, QStringLiteral("Cedente.ContaBancaria.CodigoAgencia"));
    r.Numerico(31, 41, conta.NumeroConta, QStringLiteral("Cedente.ContaBancaria.NumeroConta"));
    r.Alfa(42, 42, conta.DigitoConta);
    r.Brancos(43, 46);
    r.Alfa(47, 76, t.Cedente.Nome);
    r.Numerico(77, 79, conta.Banco.Codigo(), QStringLiteral("Cedente.ContaBancaria.Banco.Codigo"));
    r.Alfa(80, 94, QStringLiteral("C ECON FEDERAL"));
    r.Data6(95, 100, c.DataArquivo);
    r.Brancos(101, 389);
    r.Numerico(390, 394, c.NumeroArquivo, QStringLiteral("NumeroArquivo"));
    r.Literal(395, 400, QStringLiteral("000001"));
    return r.Texto();
}

// The one record of a title in this layout: assignor, charge and payer together, where CNAB 240
// uses segments P and Q. The sequence number is the line's place in the file, counted from 1.
QString Detalhe400(const TTitulo& t, int sequencia)
{
    const TCedente& cedente = t.Cedente;
    const TContaBancaria& conta = cedente.ContaBancaria;
    const TPessoa& sacado = t.Sacado;
    const TEndereco& e = sacado.Endereco;
    TRegistroRemessa r(400, t);
    r.Literal(1, 1, QStringLiteral("1"));
    r.Literal(2, 3, Inscricao400(cedente.TipoInscricao));
    r.Numerico(4, 17, cedente.NumeroCPFCGC, QStringLiteral("Cedente.NumeroCPFCGC"));
    r.Numerico(18, 21, conta.CodigoAgencia, QStringLiteral("Cedente.ContaBancaria.CodigoAgencia"));
    r.Numerico(22, 32, conta.NumeroConta, QStringLiteral("Cedente.ContaBancaria.NumeroConta"));
    r.Alfa(33, 33, conta.DigitoConta);
    r.Brancos(34, 35);
    r.Literal(36, 37, QStringLiteral("00"));
    r.Alfa(38, 62, t.SeuNumero);
    r.Numerico(63, 72, t.NossoNumero, QStringLiteral("NossoNumero"));
    // The check digit has its own position after the ten of the slip number.
    r.Numerico(73, 73, t.DigitoNossoNumero(), QStringLiteral("DigitoNossoNumero"));
    r.Brancos(74, 76);
    // Line breaks of the instructions show as blanks (CR LF: two).
    QString instrucoes = t.Instrucoes.join(QStringLiteral("\r\n"));
    // Line breaks must go, because one inside a field would split the fixed-width record into two
    // lines.
    instrucoes.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    r.Alfa(77, 106, instrucoes);
    r.Numerico(107, 108, t.Carteira, QStringLiteral("Carteira"));
    r.Literal(109, 110, QStringLiteral("01"));
    r.Alfa(111, 120, t.SeuNumero);
    r.Data6(121, 126, t.DataVencimento);
    r.Valor(127, 139, t.ValorDocumento, QStringLiteral("ValorDocumento"));
    r.Numerico(140, 142, conta.Banco.Codigo(), QStringLiteral("Cedente.ContaBancaria.Banco.Codigo"));
    r.Zeros(143, 147);
    r.Literal(148, 149, QStringLiteral("09"));
    r.Literal(150, 150, QStringLiteral("N"));
    r.Data6(151, 156, t.DataDocumento);
    r.Brancos(157, 160);
    r.Zeros(161, 173);
    r.Zeros(174, 179);
    r.Zeros(180, 192);
    r.Zeros(193, 205);
    r.Zeros(206, 218);
    r.Literal(219, 220, Inscricao400(sacado.TipoInscricao));
    r.Numerico(221, 234, sacado.NumeroCPFCGC, QStringLiteral("Sacado.NumeroCPFCGC"));
    r.Alfa(235, 274, sacado.Nome);
    r.Alfa(275, 314, LinhaEndereco(e));
    r.Alfa(315, 326, e.Bairro);
    r.AlfaZeros(327, 334, e.CEP);
    r.Alfa(335, 349, e.Cidade);
    r.AlfaDireita(350, 351, e.Estado);
    r.Zeros(352, 357);
    r.Zeros(358, 367);
    r.Brancos(368, 389);
    r.Literal(390, 393, QStringLiteral("0000"));
    r.Literal(394, 394, QStringLiteral("1"));
    r.Numerico(395, 400, sequencia, QStringLiteral("número sequencial do registro"));
    return r.Texto();
}

// Last line of the file; its sequence number is therefore also the total of lines.
QString Trailer400(const TTitulo& primeiro, int sequencia)
{
    TRegistroRemessa r(400, primeiro);
    r.Literal(1, 1, QStringLiteral("9"));
    r.Brancos(2, 394);
    r.Numerico(395, 400, sequencia, QStringLiteral("número sequencial do registro"));
    return r.Texto();
}

// Turns the movement code of a T segment into the program's occurrence. Several codes may share
// one, as 6 and 17 both mean paid. An unlisted code becomes toRetornoOutrasOcorrencias, so a new
// bank code does not stop the file.
TTipoOcorrencia Ocorrencia240(long long codigo)
{
    switch (codigo) {
    case 2: return toRetornoRegistroConfirmado;
    case 3: case 30: return toRetornoRegistroRecusado;
    case 6: case 17: return toRetornoLiquidado;
    case 9: return toRetornoBaixado;
    case 12: return toRetornoRecebimentoInstrucaoConcederAbatimento;
    case 13: return toRetornoRecebimentoInstrucaoCancelarAbatimento;
    case 14: return toRetornoRecebimentoInstrucaoAlterarVencimento;
    case 19: return toRetornoRecebimentoInstrucaoProtestar;
    case 20: return toRetornoRecebimentoInstrucaoSustarProtesto;
    case 23: return toRetornoEncaminhadoACartorio;
    case 24: return toRetornoRetiradoDeCartorio;
    case 25: return toRetornoProtestado;
    case 26: return toRetornoComandoRecusado;
    case 27: return toRetornoRecebimentoInstrucaoAlterarDados;
    case 28: return toRetornoDebitoTarifas;
    case 36: return toRetornoRecebimentoInstrucaoConcederDesconto;
    case 37: return toRetornoRecebimentoInstrucaoCancelarDesconto;
    case 43: return toRetornoProtestoOuSustacaoEstornado;
    case 44: return toRetornoBaixaOuLiquidacaoEstornada;
    case 45: return toRetornoDadosAlterados;
    default: return toRetornoOutrasOcorrencias;
    }
}

// The same number means different things in the two layouts: 2 is a confirmed registration in CNAB
// 240 and a write-off here, and 6 is a payment there and changed data here. The tables must stay
// apart.
TTipoOcorrencia Ocorrencia400(long long codigo)
{
    switch (codigo) {
    case 1: return toRetornoRegistroConfirmado;
    case 2: case 23: case 24: return toRetornoBaixado;
    case 3: return toRetornoAbatimentoConcedido;
    case 4: return toRetornoAbatimentoCancelado;
    case 5: return toRetornoVencimentoAlterado;
    case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 30: return toRetornoDadosAlterados;
    case 20: return toRetornoTituloEmSer;
    case 21: case 22: return toRetornoLiquidado;
    case 25: return toRetornoProtestado;
    case 26: return toRetornoEncaminhadoACartorio;
    case 27: return toRetornoProtestoSustado;
    case 28: case 29: return toRetornoProtestoOuSustacaoEstornado;
    case 31: case 32: return toRetornoDebitoTarifas;
    case 33: return toRetornoBaixaOuLiquidacaoEstornada;
    case 99: return toRetornoRegistroRecusado;
    default: return toRetornoOutrasOcorrencias;
    }
}

} // namespace

// The layout must be set before the call. For any other layout the result is false and Remessa
// keeps its former lines.
bool TArquivos104::GerarRemessa(TCobranca& ACobranca, QStringList& Remessa)
{
    switch (ACobranca.LayoutArquivo) {
    case laCNAB240: return GerarRemessaCNAB240(ACobranca, Remessa);
    case laCNAB400: return GerarRemessaCNAB400(ACobranca, Remessa);
    default: return false;
    }
}

// Remessa is emptied first and filled only when all lines are ready, so an exception on the way
// leaves it empty, never half written.
bool TArquivos104::GerarRemessaCNAB240(TCobranca& ACobranca, QStringList& Remessa)
{
    Remessa.clear();
    const TTituloList& titulos = ACobranca.Titulos;
    if (titulos.Count() == 0)
        throw ECobranca(QStringLiteral("Não há títulos para gerar remessa"));
    const TTitulo& primeiro = titulos[0];
    // Checked before the headers are built from this title, so a foreign bank is reported as such
    // and not as a fault in some header field.
    VerificarBanco240(primeiro);

    QStringList linhas;
    linhas << HeaderArquivo240(ACobranca, primeiro) << HeaderLote240(ACobranca, primeiro);
    for (int i = 0; i < titulos.Count(); ++i) {
        const TTitulo& t = titulos[i];
        VerificarBanco240(t);
        // Each title takes two consecutive numbers: 1 and 2 for the first, 3 and 4 for the second.
        // The field has five positions, enough for 49,999 titles.
        linhas << SegmentoP(t, 2 * i + 1) << SegmentoQ(t, 2 * i + 2);
    }
    // The lines so far include the file header but not yet this trailer, and the two cancel out.
    // With three titles there are 2 + 6 = 8 lines, and the batch has its header, 6 segments and
    // its trailer, also 8.
    linhas << TrailerLote240(primeiro, static_cast<int>(linhas.size()));
    // One is added for the file trailer itself: in the example above, 9 lines and this one make
    // 10.
    linhas << TrailerArquivo240(primeiro, static_cast<int>(linhas.size()) + 1);
    Remessa = linhas;
    return true;
}

bool TArquivos104::GerarRemessaCNAB400(TCobranca& ACobranca, QStringList& Remessa)
{
    Remessa.clear();
    const TTituloList& titulos = ACobranca.Titulos;
    // The header is the first title's; the collection never asks without one.
    if (titulos.Count() == 0)
        throw ECobranca(QStringLiteral("Não há títulos para gerar remessa"));
    const TTitulo& primeiro = titulos[0];

    QStringList linhas;
    // Built before the first title's bank is checked; the loop makes that check, and no line
    // reaches Remessa if it fails.
    linhas << Header400(ACobranca, primeiro);
    for (int i = 0; i < titulos.Count(); ++i) {
        const TTitulo& t = titulos[i];
        VerificarBanco400(t);
        linhas << Detalhe400(t, i + 2);
    }
    // With three titles the details are numbered 2, 3 and 4 and the trailer 5.
    linhas << Trailer400(primeiro, titulos.Count() + 2);
    Remessa = linhas;
    return true;
}

// Finds the layout by itself and records it in the collection, whatever was set there before. The
// result is true or an exception, not false.
bool TArquivos104::LerRetorno(TCobranca& ACobranca, const QStringList& Retorno)
{
    if (Retorno.isEmpty())
        throw ECobranca(kVazio);
    // Only the first line is measured here; the records that are used are checked for length one
    // by one later.
    const qsizetype tamanho = Retorno.first().size();
    if (tamanho == 240) {
        ACobranca.LayoutArquivo = laCNAB240;
        LerRetornoCNAB240(ACobranca, Retorno);
    } else if (tamanho == 400) {
        ACobranca.LayoutArquivo = laCNAB400;
        LerRetornoCNAB400(ACobranca, Retorno);
    } else {
        ACobranca.LayoutArquivo = laOutro;
        throw ECobranca(Formatar(QStringLiteral("Tamanho de registro inválido: %s"), {QString::number(tamanho)}));
    }
    return true;
}

// Reads a file with one batch. The layout is set at once, but date, number and titles of the
// collection change only after the last record was read, so a bad record leaves the former titles
// in place.
bool TArquivos104::LerRetornoCNAB240(TCobranca& ACobranca, const QStringList& Retorno)
{
    if (Retorno.isEmpty())
        throw ECobranca(kVazio);
    ACobranca.LayoutArquivo = laCNAB240;

    const TRegistroRetorno header(Retorno[0], 1);
    // The direction is checked first, then the bank, then the record type, so the message tells a
    // remittance opened by mistake from another bank's return.
    if (header.Texto(143, 143) != QLatin1String("2"))
        throw ECobranca(ACobranca.NomeArquivo
                        + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240"));
    if (header.Texto(1, 3) != kCodigo)
        throw ECobranca(Formatar(QStringLiteral("Este não é um retorno de cobrança do banco %s - %s"),
                                 {kCodigo, NomeBanco()}));
    if (header.Texto(8, 8) != QLatin1String("0"))
        throw ECobranca(QStringLiteral(
            "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240"));

    // The assignor of every title is the file's.
    TCedente cedente;
    cedente.TipoInscricao = InscricaoLida(header.Texto(18, 18), QStringLiteral("1"), QStringLiteral("2"));
    cedente.NumeroCPFCGC = header.Texto(19, 32);
    cedente.CodigoCedente = header.Texto(33, 48);
    cedente.Nome = header.Aparado(73, 102);
    TContaBancaria& conta = cedente.ContaBancaria;
    conta.Banco.SetCodigo(header.Texto(1, 3));
    conta.CodigoAgencia = header.Texto(53, 57);
    conta.DigitoAgencia = header.Texto(58, 58);
    conta.NumeroConta = header.Texto(59, 70);
    conta.DigitoConta = header.Texto(71, 71);

    // The size is tested first because the second line may be missing. T01 is the return
    // counterpart of the R and 01 written by HeaderLote240.
    if (Retorno.size() < 2 || TRegistroRetorno(Retorno[1], 2).Texto(9, 11) != QLatin1String("T01"))
        throw ECobranca(QStringLiteral("Este não é um lote de retorno de cobrança"));
    const TRegistroRetorno lote(Retorno[1], 2);
    // Date and number are taken from the batch header, not from the file header.
    const TDateTime dataArquivo = lote.Data8(192, 199);
    const int numeroArquivo = static_cast<int>(lote.Inteiro(184, 191));

    std::vector<std::unique_ptr<TTitulo>> lidos;
    // The last two lines are the batch and file trailers. Each T segment starts a title of its
    // own (nothing carries over from the one before) and the U segment right after it completes
    // it; any other record is passed over.
    const int fim = static_cast<int>(Retorno.size()) - 2;
    int i = 2;
    while (i < fim) {
        const TRegistroRetorno t(Retorno[i], i + 1);
        // Moved on at once, so a skipped record cannot hold the loop and i already points at the
        // possible U segment.
        ++i;
        if (t.Texto(8, 8) != QLatin1String("3") || t.Texto(14, 14) != QLatin1String("T"))
            continue;
        // Only records that are used must have the full length; skipped ones may be shorter.
        t.ExigirTamanho(240);
        auto titulo = std::make_unique<TTitulo>();
        titulo->TipoOcorrencia = Ocorrencia240(t.Inteiro(16, 17));
        titulo->NossoNumero = t.Texto(47, 56);
        titulo->SeuNumero = t.Texto(59, 69);
        titulo->DataVencimento = t.Data8(74, 81);
        titulo->ValorDocumento = t.Valor(82, 96);
        titulo->Sacado.TipoInscricao = InscricaoLida(t.Texto(133, 133), QStringLiteral("1"), QStringLiteral("2"));
        titulo->Sacado.NumeroCPFCGC = t.Texto(134, 148);
        titulo->Sacado.Nome = t.Aparado(149, 188);
        titulo->ValorDespesaCobranca = t.Valor(199, 213);
        titulo->MotivoRejeicaoComando = t.Texto(214, 223);
        // Each title gets its own copy of the assignor read from the file header.
        titulo->Cedente = cedente;

        // A T segment may be the last record before the trailers; without this test a trailer
        // would be examined as its partner.
        if (i < fim) {
            const TRegistroRetorno u(Retorno[i], i + 1);
            if (u.Texto(8, 8) == QLatin1String("3") && u.Texto(14, 14) == QLatin1String("U")) {
                // Taken only when the record is a U segment. Otherwise i stays, and the next turn
                // looks at the record again, so two T segments in a row give two titles. A title
                // without a U segment keeps its initial amounts and credit date.
                ++i;
                u.ExigirTamanho(240);
                titulo->ValorMoraJuros = u.Valor(18, 32);
                titulo->ValorDesconto = u.Valor(33, 47);
                titulo->ValorAbatimento = u.Valor(48, 62);
                titulo->ValorIOF = u.Valor(63, 77);
                titulo->ValorOutrasDespesas = u.Valor(108, 122);
                titulo->ValorOutrosCreditos = u.Valor(123, 137);
                titulo->DataCredito = u.Data8(146, 153);
            }
        }
        lidos.push_back(std::move(titulo));
    }

    ACobranca.DataArquivo = dataArquivo;
    ACobranca.NumeroArquivo = numeroArquivo;
    // Replaces the former titles rather than adding to them, so reading a second file does not mix
    // the two.
    SubstituirTitulos(ACobranca, lidos);
    return true;
}

// Reads one title per detail line. As in CNAB 240, the collection's date, number and titles change
// only at the end, while the layout is set at the start.
bool TArquivos104::LerRetornoCNAB400(TCobranca& ACobranca, const QStringList& Retorno)
{
    if (Retorno.isEmpty())
        throw ECobranca(kVazio);
    ACobranca.LayoutArquivo = laCNAB400;

    const TRegistroRetorno header(Retorno[0], 1);
    // These 19 characters cover the record type, the direction and the service in one test; the
    // remittance header starts with 01REMESSA01 and COBRANCA instead.
    if (header.Texto(1, 19) != QLatin1String("02RETORNO01COBRANCA"))
        throw ECobranca(ACobranca.NomeArquivo
                        + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB400"));
    if (header.Texto(77, 79) != kCodigo)
        throw ECobranca(Formatar(QStringLiteral("Este não é um retorno de cobrança do banco %s - %s"),
                                 {kCodigo, NomeBanco()}));
    // The assignor's name and the bank code are kept from the header for use in each title, whose
    // other assignor data come from its own detail line.
    const QString nomeCedente = header.Aparado(47, 76);
    const QString codigoBanco = header.Texto(77, 79);
    const TDateTime dataArquivo = header.Data6(95, 100);
    const int numeroArquivo = static_cast<int>(header.Inteiro(390, 394));

    std::vector<std::unique_ptr<TTitulo>> lidos;
    // The last line is the trailer, whatever it starts with.
    for (int i = 1; i < Retorno.size() - 1; ++i) {
        // The record number counts from 1, as in a text editor, while i counts from 0.
        const TRegistroRetorno d(Retorno[i], i + 1);
        // Records of another type are skipped before their length is checked.
        if (d.Texto(1, 1) != QLatin1String("1"))
            continue;
        d.ExigirTamanho(400);
        auto titulo = std::make_unique<TTitulo>();
        TCedente& cedente = titulo->Cedente;
        // The two-position codes of this layout; "1" and "2" as in CNAB 240 would give tiOutro for
        // every title.
        cedente.TipoInscricao = InscricaoLida(d.Texto(2, 3), QStringLiteral("01"), QStringLiteral("02"));
        cedente.NumeroCPFCGC = d.Texto(4, 17);
        cedente.ContaBancaria.Banco.SetCodigo(codigoBanco);
        cedente.Nome = nomeCedente;
        titulo->SeuNumero = d.Texto(38, 62);
        titulo->ValorDocumento = d.Valor(153, 165);
        titulo->ValorIOF = d.Valor(215, 227);
        titulo->ValorAbatimento = d.Valor(228, 240);
        titulo->ValorDesconto = d.Valor(241, 253);
        titulo->ValorMoraJuros = d.Valor(267, 279);
        titulo->ValorOutrosCreditos = d.Valor(280, 292);
        titulo->NossoNumero = d.Texto(63, 72);
        cedente.ContaBancaria.CodigoAgencia = d.Texto(18, 21);
        cedente.ContaBancaria.NumeroConta = d.Texto(22, 32);
        cedente.ContaBancaria.DigitoConta = d.Texto(33, 33);
        // The same three positions serve twice: as a number they choose the occurrence, and below
        // they are kept as text for the reason, so a code the table does not know can still be
        // seen.
        titulo->TipoOcorrencia = Ocorrencia400(d.Inteiro(80, 82));
        titulo->MotivoRejeicaoComando = d.Texto(80, 82);
        titulo->Carteira = d.Texto(107, 108);
        titulo->ValorDespesaCobranca = d.Valor(176, 188);
        titulo->DataCredito = d.Data6(294, 299);
        titulo->Sacado.Nome = d.Texto(325, 354);
        lidos.push_back(std::move(titulo));
    }

    ACobranca.DataArquivo = dataArquivo;
    ACobranca.NumeroArquivo = numeroArquivo;
    SubstituirTitulos(ACobranca, lidos);
    return true;
}

} // namespace Cobranca
