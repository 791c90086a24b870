/*
 * Holds the arithmetic and text rules behind a slip: amounts, dates, check digits, the bar code
 * and the list that owns the titles. A title asks the registry for the rule class of its bank,
 * takes the free field from it and joins that with the due-date factor and the amount into a
 * 44-position code, from which TCobCodBar derives the typed line and the bars. Operations that a
 * bank does not override end in EOperacaoIndisponivel, which the title rewords into a message
 * naming the bank. Amounts that do not fit are refused, while FormatarCampo cleans and cuts its
 * text silently.
 */
#include "Cobranca.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace Cobranca {

namespace {

const QString kSomenteDigitos = QStringLiteral("O campo %s deve conter somente dígitos: \"%s\"");
const QString kExcedeTamanho = QStringLiteral("O campo %s excede o tamanho de %s: \"%s\"");

// Day count of 7 October 1997, the base of the due-date factor.
constexpr long long kDiaBaseFator = 35710;
// One more than the largest amount in cents that fits the 10 positions of the bar code.
constexpr std::int64_t kLimiteCentavos = 10'000'000'000LL;

[[noreturn]] void ErroInteiro(QChar c)
{
    throw EConvertError(Formatar(QStringLiteral("'%s' is not a valid integer value"), {QString(c)}));
}

// Accepts ASCII 0 to 9 alone, where QChar::isDigit() would let digits of other scripts through and
// the subtraction would give a wrong value.
int ValorDigito(QChar c)
{
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
        ErroInteiro(c);
    return c.unicode() - '0';
}

// True for an empty text, so a caller that needs digits to be present must test the length too, as
// CodigoBarra does with its 25.
bool SaoDigitos(const QString& texto)
{
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool DigitoOuLetraAscii(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// Steps 2 and 3 of FormatarCampo: upper case, trimmed, accents folded, other signs blanked.
QString NormalizarCampo(const QString& Texto)
{
    static const QString sinais = QStringLiteral("`~'\"!@#$%^&*()_-+=|/\\{}[]:;,.<>");
    // Upper case comes first so that the accent ranges below need to list capitals only.
    QString t = Trim(Texto.toUpper());
    for (QChar& c : t) {
        const char16_t u = c.unicode();
        // Listed signs stay as they are, so "12.5-A" is unchanged, while "?" is not in the list
        // and becomes a blank.
        if (u == ' ' || DigitoOuLetraAscii(c) || (u < 0x80 && sinais.contains(c)))
            continue;
        // The ranges are Latin-1 code points: "São" arrives as "SÃO" and leaves as "SAO". Each
        // replacement is one character for one, so the length does not change in this loop.
        if (u >= 0xC0 && u <= 0xC4)
            c = QLatin1Char('A');
        else if (u == 0xC7)
            c = QLatin1Char('C');
        else if (u >= 0xC8 && u <= 0xCB)
            c = QLatin1Char('E');
        else if (u >= 0xCC && u <= 0xCF)
            c = QLatin1Char('I');
        else if (u == 0xD1)
            c = QLatin1Char('N');
        else if (u >= 0xD2 && u <= 0xD6)
            c = QLatin1Char('O');
        else if (u >= 0xD9 && u <= 0xDC)
            c = QLatin1Char('U');
        else
            c = QLatin1Char(' ');
    }
    return t;
}

// The amount positions of the bar code: whole cents in 10 digits.
QString ValorCodigoBarra(Currency valor)
{
    // Rounding to cents comes before both limits: R$ 99.999.999,995 rounds up to 10,000,000,000
    // cents and is refused, though the raw amount is below the limit.
    const std::int64_t centavos = valor.Cents();
    if (centavos < 0)
        throw ECobranca(Formatar(QStringLiteral("O valor do documento (R$ %s) não pode ser negativo no código de barras"),
                                 {valor.Formatado()}));
    if (centavos >= kLimiteCentavos)
        throw ECobranca(Formatar(QStringLiteral("O valor do documento (R$ %s) excede o limite do código de barras "
                                                "(R$ 99.999.999,99)"),
                                 {valor.Formatado()}));
    // R$ 150,00 is 15000 cents and becomes "0000015000".
    return QStringLiteral("%1").arg(centavos, 10, 10, QLatin1Char('0'));
}

// The code named in the messages of the title's dispatch: bank 229 slips are Bradesco's.
QString CodigoMensagem(const QString& textoBanco)
{
    // CodigoBarra also writes this result into the code itself, so a 229 slip begins with 237,
    // while its rule class is still looked up as TBanco229.
    return textoBanco == QLatin1String("229") ? QStringLiteral("237") : textoBanco;
}

// An unset bank code gives "000", so the lookup that follows asks for TBanco000 and normally ends
// in the "not available" message.
QString TextoBanco(const TTitulo& titulo)
{
    return FormatarCampo(titulo.Cedente.ContaBancaria.Banco.Codigo(), 3, false, QLatin1Char('0'));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Errors and messages

ECobranca::ECobranca(QString mensagem) : m_mensagem(std::move(mensagem)), m_utf8(m_mensagem.toUtf8()) {}

// Carries the operation so that a catcher can tell the one it asked for from another that a rule
// class called on the way.
EOperacaoIndisponivel::EOperacaoIndisponivel(TOperacaoBanco operacao)
    : ECobranca(QStringLiteral("Operação não disponível para o banco")), m_operacao(operacao)
{
}

// Each "%s" takes the next argument: a missing one gives nothing and surplus ones are ignored.
// Arguments are appended without being scanned, so a "%s" inside a title's number stays plain
// text. Other "%" sequences are copied unchanged, except "%%", which gives one "%".
QString Formatar(const QString& formato, std::initializer_list<QString> argumentos)
{
    QString r;
    r.reserve(formato.size() + 32);
    auto arg = argumentos.begin();
    for (qsizetype i = 0; i < formato.size(); ++i) {
        const QChar c = formato.at(i);
        if (c == QLatin1Char('%') && i + 1 < formato.size()) {
            const QChar n = formato.at(i + 1);
            if (n == QLatin1Char('s')) {
                if (arg != argumentos.end())
                    r += *arg++;
                ++i;
                continue;
            }
            if (n == QLatin1Char('%')) {
                r += c;
                ++i;
                continue;
            }
        }
        r += c;
    }
    return r;
}

// ---------------------------------------------------------------------------------------------
// Currency and TDateTime

namespace {

// The magnitude of a whole number in groups of three ("1.234.567").
QString Agrupado(unsigned __int128 n)
{
    QString digitos;
    // The body runs once even for zero, which must give "0" and not an empty text.
    do {
        digitos.prepend(QLatin1Char(static_cast<char>('0' + static_cast<int>(n % 10))));
        n /= 10;
    } while (n != 0);
    // Goes from right to left so that an insertion does not move the places still to come:
    // "1234567" gets a dot at 4 and then at 1.
    for (qsizetype i = digitos.size() - 3; i > 0; i -= 3)
        digitos.insert(i, QLatin1Char('.'));
    return digitos;
}

// An amount of raw units (ten-thousandths) with its four decimals, for the refusals: the amount
// that did not fit, exactly.
QString TextoBruto(__int128 bruto)
{
    const bool negativo = bruto < 0;
    const unsigned __int128 m = negativo ? static_cast<unsigned __int128>(-bruto) : static_cast<unsigned __int128>(bruto);
    // Raw -12345678 gives "-1.234,5678"; the four decimals are zero-filled, so a remainder of 5
    // reads "0005".
    return (negativo ? QStringLiteral("-") : QString()) + Agrupado(m / Currency::Escala) + QLatin1Char(',')
           + QStringLiteral("%1").arg(static_cast<int>(m % Currency::Escala), 4, 10, QLatin1Char('0'));
}

// The gate between 128-bit results and the stored 64 bits. Sums and products are formed wide,
// where they cannot overflow, and narrowed only after this check.
Currency Verificado(__int128 bruto)
{
    if (bruto > std::numeric_limits<std::int64_t>::max() || bruto < std::numeric_limits<std::int64_t>::min())
        throw ECobranca(Formatar(QStringLiteral("Valor fora do intervalo de Currency: %s"), {TextoBruto(bruto)}));
    return Currency::FromRaw(static_cast<std::int64_t>(bruto));
}

} // namespace

Currency Currency::FromCents(std::int64_t centavos)
{
    return Verificado(static_cast<__int128>(centavos) * 100);
}

Currency Currency::FromDouble(double valor)
{
    // Rounds to four decimals, halves away from zero. The bound of 9.2e18 lies just under the
    // 64-bit maximum, which keeps the cast below defined; NaN and infinity are caught by isfinite.
    const double escalado = std::round(valor * Escala);
    if (!std::isfinite(escalado) || std::fabs(escalado) > 9.2e18)
        throw ECobranca(QStringLiteral("Valor fora do intervalo de Currency"));
    return FromRaw(static_cast<std::int64_t>(escalado));
}

std::int64_t Currency::Cents() const
{
    // 100 raw units are one cent; a remainder of 50 (half a cent) goes away from zero. Quotient
    // and remainder first, so that no value near the ends of the range overflows.
    const std::int64_t q = m_bruto / 100;
    // Division truncates towards zero, so the remainder has the sign of the amount: -250 gives -2
    // and -50, hence -3 cents, while 249 gives 2 and 49, hence 2.
    const std::int64_t r = m_bruto % 100;
    return r >= 50 ? q + 1 : r <= -50 ? q - 1 : q;
}

// The sign is taken after rounding, so an amount of -0,004 reads "0,00" and not "-0,00".
QString Currency::Formatado() const
{
    const std::int64_t centavos = Cents();
    const bool negativo = centavos < 0;
    const unsigned __int128 m = negativo ? static_cast<unsigned __int128>(-static_cast<__int128>(centavos))
                                         : static_cast<unsigned __int128>(centavos);
    return (negativo ? QStringLiteral("-") : QString()) + Agrupado(m / 100) + QLatin1Char(',')
           + QStringLiteral("%1").arg(static_cast<int>(m % 100), 2, 10, QLatin1Char('0'));
}

Currency operator+(Currency a, Currency b)
{
    return Verificado(static_cast<__int128>(a.m_bruto) + b.m_bruto);
}

Currency operator-(Currency a, Currency b)
{
    return Verificado(static_cast<__int128>(a.m_bruto) - b.m_bruto);
}

// Widened before the sign changes, because the lowest 64-bit value has no positive counterpart; it
// is refused instead of overflowing.
Currency operator-(Currency a)
{
    return Verificado(-static_cast<__int128>(a.m_bruto));
}

namespace {
// Day 0 of the count. FatorVencimento depends on it: 7 October 1997 is day 35710 from here, so the
// two constants must change together.
const QDate kDataZero(1899, 12, 30);
}

TDateTime TDateTime::FromDate(const QDate& data)
{
    return TDateTime(static_cast<double>(kDataZero.daysTo(data)));
}

TDateTime TDateTime::FromDateTime(const QDateTime& momento)
{
    const double dia = static_cast<double>(kDataZero.daysTo(momento.date()));
    const double fracao = momento.time().msecsSinceStartOfDay() / 86400000.0;
    // Before day 0 the time of day moves away from zero: 29 December 1899 at 06:00 is -1.25, not
    // -0.75. Dia() and Time() rely on this form.
    return TDateTime(dia >= 0 ? dia + fracao : dia - fracao);
}

// The date is validated before it is counted, so 30/2/2024 throws and does not roll over into
// March.
TDateTime TDateTime::EncodeDate(int ano, int mes, int dia)
{
    const QDate data(ano, mes, dia);
    if (!data.isValid())
        throw EConvertError(Formatar(QStringLiteral("Data inválida: %s/%s/%s"),
                                     {QString::number(dia), QString::number(mes), QString::number(ano)}));
    return FromDate(data);
}

TDateTime TDateTime::Today()
{
    return FromDate(QDate::currentDate());
}

TDateTime TDateTime::Now()
{
    return FromDateTime(QDateTime::currentDateTime());
}

long long TDateTime::Dia() const
{
    // Truncated, not floored: -1.25 belongs to day -1, while floor would give -2.
    return static_cast<long long>(std::trunc(m_dias));
}

QDate TDateTime::Date() const
{
    return kDataZero.addDays(Dia());
}

QTime TDateTime::Time() const
{
    const double fracao = std::fabs(m_dias - std::trunc(m_dias));
    // Rounding to milliseconds can reach 86400000, a whole day, which QTime does not accept; the
    // cap below turns it into 23:59:59.999.
    const int ms = static_cast<int>(std::llround(fracao * 86400000.0));
    return QTime::fromMSecsSinceStartOfDay(ms >= 86400000 ? 86399999 : ms);
}

// ---------------------------------------------------------------------------------------------
// Data model

void TBanco::SetCodigo(const QString& valor)
{
    // Short codes are filled on the left and long ones keep their last three characters: "1" gives
    // "001" and "0341" gives "341". "000" is stored as empty, the form that Digito() tests for.
    const QString codigo = FormatarCampo(valor, 3, false, QLatin1Char('0'));
    m_codigo = codigo == QLatin1String("000") ? QString() : codigo;
}

// For "341" the weighted sum is 1*2 + 4*3 + 3*4 = 26, the remainder by 11 is 4, and the digit is
// 7. Without a bank the result is empty.
QString TBanco::Digito() const
{
    if (m_codigo.isEmpty())
        return QString();
    return Modulo11(SomenteDigitos(m_codigo, QStringLiteral("Codigo")), 9, false);
}

QString TBanco::Nome() const
{
    const QString codigo = FormatarCampo(m_codigo, 3, false, QLatin1Char('0'));
    const auto regra = CriarRegraBanco(QStringLiteral("TBanco") + codigo);
    if (!regra)
        throw ECobranca(Formatar(QStringLiteral("O banco %s não está disponível"), {codigo}));
    try {
        return regra->GetNomeBanco();
    } catch (const EOperacaoIndisponivel& e) {
        // Only a missing name is reworded. If the rule class ran into some other unavailable
        // operation, that exception goes on unchanged, since this message would blame the wrong
        // thing. The title's methods follow the same pattern.
        if (e.Operacao() != TOperacaoBanco::GetNomeBanco)
            throw;
        throw ECobranca(Formatar(QStringLiteral("O nome do banco %s não está disponível"), {codigo}));
    }
}

TTitulo::TTitulo() : LocalPagamento(QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO")) {}

QString TTitulo::CalcularDigitoNossoNumero() const
{
    const QString textoBanco = TextoBanco(*this);
    const QString codigo = CodigoMensagem(textoBanco);
    const auto regra = CriarRegraBanco(QStringLiteral("TBanco") + textoBanco);
    if (!regra)
        throw ECobranca(Formatar(QStringLiteral("Os boletos para o banco %s não estão disponíveis"), {codigo}));
    try {
        return regra->CalcularDigitoNossoNumero(*this);
    } catch (const EOperacaoIndisponivel& e) {
        if (e.Operacao() != TOperacaoBanco::CalcularDigitoNossoNumero)
            throw;
        throw ECobranca(Formatar(
            QStringLiteral("O cálculo do dígito do nosso número para o banco %s não está disponível"), {codigo}));
    }
}

// Builds the 43 positions around the check digit, computes the digit and inserts it. It is not
// const because it also sets ChaveASBACE. Factor and amount are worked out before the bank is
// looked up, so a due date out of range is reported first even when the bank is unknown.
TCobCodBar TTitulo::CodigoBarra()
{
    TCobCodBar resultado;
    const QString textoBanco = TextoBanco(*this);
    // A title without a due date gets "0" from FatorVencimento, which the padding turns into
    // "0000".
    const QString fator = FormatarCampo(FatorVencimento(DataVencimento), 4, false, QLatin1Char('0'));
    const QString valor = ValorCodigoBarra(ValorDocumento);
    const QString codigo = CodigoMensagem(textoBanco);

    const auto regra = CriarRegraBanco(QStringLiteral("TBanco") + textoBanco);
    if (!regra)
        throw ECobranca(Formatar(QStringLiteral("Os boletos para o banco %s não estão disponíveis"), {codigo}));
    QString campoLivre;
    try {
        campoLivre = regra->GetCampoLivreCodigoBarra(*this);
    } catch (const EOperacaoIndisponivel& e) {
        if (e.Operacao() != TOperacaoBanco::GetCampoLivreCodigoBarra)
            throw;
        throw ECobranca(Formatar(
            QStringLiteral("A geração de código de barras para títulos do banco %s não está disponível"), {codigo}));
    }
    // A free field of another length would shift every later position of the code.
    if (campoLivre.size() != 25 || !SaoDigitos(campoLivre))
        throw ECobranca(Formatar(QStringLiteral("O campo livre do código de barras do banco %s não tem 25 dígitos: \"%s\""),
                                 {codigo, campoLivre}));

    // The widths are 3 + 1 + 4 + 10 + 25 = 43; LinhaDigitavel cuts the finished code at fixed
    // places and depends on this order.
    const QString texto = codigo + QLatin1Char('9') + fator + valor + campoLivre;
    // Written on each successful call, so a title moved from bank 021 to another bank does not
    // keep its old key.
    ChaveASBACE = Cedente.ContaBancaria.Banco.Codigo() == QLatin1String("021") ? campoLivre : QString();
    // Modulo11 gives "0" for the remainders 0 and 1 alike, and both become "1" here, so this digit
    // is never zero.
    QString digito = Modulo11(texto, 9, false);
    if (digito == QLatin1String("0"))
        digito = QStringLiteral("1");
    // The digit becomes the fifth position, after the bank and the "9", where LinhaDigitavel picks
    // it up at index 4.
    resultado.Codigo = texto.left(4) + digito + texto.mid(4);
    return resultado;
}

// Adds three numbers written the Brazilian way and returns the sum in the same notation: "1,5",
// "2" and "3" give "6,5". A blank or unreadable part throws and is named in the message.
QString TTitulo::ModuloHsbc(const QString& Valor1, const QString& Valor2, const QString& Valor3) const
{
    QLocale local(QLocale::Portuguese, QLocale::Brazil);
    // Without this option "1.234" would be read as 1234; with it, a text holding a thousands
    // separator is refused.
    local.setNumberOptions(QLocale::RejectGroupSeparator);
    double soma = 0;
    for (const QString* v : {&Valor1, &Valor2, &Valor3}) {
        bool ok = false;
        const double n = local.toDouble(Trim(*v), &ok);
        if (!ok)
            throw EConvertError(Formatar(QStringLiteral("'%s' is not a valid floating point value"), {*v}));
        soma += n;
    }
    // At 15 significant digits a larger sum switches to exponent form, which is why the letter is
    // also put in upper case below.
    QString r = QString::number(soma, 'g', 15);
    r.replace(QLatin1Char('.'), QLatin1Char(','));
    r.replace(QLatin1Char('e'), QLatin1Char('E'));
    return r;
}

// The limit is inclusive. Insert passes Count(), since a place after the last title is valid; the
// others pass Count() - 1, which is -1 for an empty list and so refuses index 0 too.
void TTituloList::VerificarIndice(int Index, int limite) const
{
    if (Index < 0 || Index > limite)
        throw ECobranca(Formatar(QStringLiteral("Índice da lista fora dos limites (%s)"), {QString::number(Index)}));
}

// Stores a copy, so later changes to the caller's title do not show in the list. Titles live
// behind pointers, and references to those already held stay valid when the list grows.
int TTituloList::Add(const TTitulo& ATitulo)
{
    m_itens.push_back(std::make_unique<TTitulo>(ATitulo));
    return Count() - 1;
}

// The list takes ownership. On a bad index the title passed in is destroyed along with the
// exception, so a caller that must keep it has to check the index first.
void TTituloList::Insert(int Index, std::unique_ptr<TTitulo> ATitulo)
{
    VerificarIndice(Index, Count());
    m_itens.insert(m_itens.begin() + Index, std::move(ATitulo));
}

// Destroys the title that held the place, which ends the life of references to it.
void TTituloList::SetItem(int Index, std::unique_ptr<TTitulo> ATitulo)
{
    VerificarIndice(Index, Count() - 1);
    m_itens[static_cast<std::size_t>(Index)] = std::move(ATitulo);
}

TTitulo& TTituloList::Items(int Index)
{
    VerificarIndice(Index, Count() - 1);
    return *m_itens[static_cast<std::size_t>(Index)];
}

const TTitulo& TTituloList::Items(int Index) const
{
    VerificarIndice(Index, Count() - 1);
    return *m_itens[static_cast<std::size_t>(Index)];
}

// Compares addresses, not contents: a title given to Add is not found through its own address,
// because the list holds the copy.
int TTituloList::IndexOf(const TTitulo* ATitulo) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_itens[static_cast<std::size_t>(i)].get() == ATitulo)
            return i;
    return -1;
}

// Destroys the title and returns the index it had, or -1 when the list does not hold it; ATitulo
// must not be used after a successful call.
int TTituloList::Remove(const TTitulo* ATitulo)
{
    const int i = IndexOf(ATitulo);
    if (i >= 0)
        m_itens.erase(m_itens.begin() + i);
    return i;
}

void TTituloList::Delete(int Index)
{
    VerificarIndice(Index, Count() - 1);
    m_itens.erase(m_itens.begin() + Index);
}

// ---------------------------------------------------------------------------------------------
// Rule classes

QString TRegraBanco::GetNomeBanco() const
{
    // The base versions all throw, each naming its own operation. A bank class overrides what it
    // offers, and callers learn of the rest through Operacao().
    throw EOperacaoIndisponivel(TOperacaoBanco::GetNomeBanco);
}

QString TRegraBanco::CalcularDigitoNossoNumero(const TTitulo&) const
{
    throw EOperacaoIndisponivel(TOperacaoBanco::CalcularDigitoNossoNumero);
}

QString TRegraBanco::GetCampoLivreCodigoBarra(const TTitulo&) const
{
    throw EOperacaoIndisponivel(TOperacaoBanco::GetCampoLivreCodigoBarra);
}

void TRegraBanco::FormatarBoleto(const TTitulo&, QString&, QString&, QString&, QString&, QString&) const
{
    throw EOperacaoIndisponivel(TOperacaoBanco::FormatarBoleto);
}

bool TRegraBanco::GerarRemessa(TCobranca&, QStringList&) const
{
    throw EOperacaoIndisponivel(TOperacaoBanco::GerarRemessa);
}

bool TRegraBanco::LerRetorno(TCobranca&, const QStringList&) const
{
    throw EOperacaoIndisponivel(TOperacaoBanco::LerRetorno);
}

// Meant for a bank that has a name but no remittance. The name is fetched before the message is
// built, so a class without one throws EOperacaoIndisponivel for GetNomeBanco instead.
void TRegraBanco::RecusarRemessa(const QString& codigo) const
{
    throw ECobranca(Formatar(QStringLiteral("Geração de arquivo remessa não está disponível para o banco %s - %s"),
                             {codigo, GetNomeBanco()}));
}

void TRegraBanco::RecusarRetorno(const QString& codigo) const
{
    throw ECobranca(Formatar(QStringLiteral("Processamento de arquivo retorno não está disponível para o banco %s - %s"),
                             {codigo, GetNomeBanco()}));
}

// ---------------------------------------------------------------------------------------------
// Text helpers

QString Trim(const QString& Texto)
{
    // Cuts everything up to and including the blank, so tabs and line ends go too, but a no-break
    // space stays, unlike with QString::trimmed(). A text of blanks alone gives an empty one.
    qsizetype inicio = 0;
    qsizetype fim = Texto.size();
    while (inicio < fim && Texto.at(inicio).unicode() <= ' ')
        ++inicio;
    while (fim > inicio && Texto.at(fim - 1).unicode() <= ' ')
        --fim;
    return Texto.mid(inicio, fim - inicio);
}

// ADireita tells on which side the filler goes, and the cut falls on the same side. With Tamanho
// 5, "ab" filled on the left with "0" becomes "000AB", and "1234567" keeps "34567"; with ADireita
// it keeps "12345". Nothing reports the loss, so numbers that must not be cut go through
// CampoNumerico.
QString FormatarCampo(const QString& Texto, int Tamanho, bool ADireita, QChar Caractere)
{
    // A filler that is not an ASCII letter or digit is replaced by a blank.
    const QChar preenchimento = DigitoOuLetraAscii(Caractere) ? Caractere : QLatin1Char(' ');
    const qsizetype tamanho = Tamanho < 0 ? 0 : Tamanho;
    QString t = NormalizarCampo(Texto);
    if (t.size() >= tamanho)
        t = ADireita ? t.left(tamanho) : t.right(tamanho);
    else if (ADireita)
        t += QString(tamanho - t.size(), preenchimento);
    else
        t.prepend(QString(tamanho - t.size(), preenchimento));
    return t.toUpper();
}

// The strict counterpart of FormatarCampo. With Tamanho 5, "0012345" passes as "12345" and
// "1212345" is refused. With ADireita an excess is refused even when it is all zeros, because
// trailing zeros are part of the value. An empty text passes and becomes all zeros.
QString CampoNumerico(const QString& Texto, int Tamanho, const QString& Campo, bool ADireita)
{
    const QString t = NormalizarCampo(Texto);
    if (!SaoDigitos(t))
        throw ECobranca(Formatar(kSomenteDigitos, {Campo, Trim(Texto)}));
    if (t.size() > Tamanho) {
        const QString cortado = ADireita ? t.mid(Tamanho) : t.left(t.size() - Tamanho);
        if (ADireita || cortado.count(QLatin1Char('0')) != cortado.size())
            throw ECobranca(Formatar(kExcedeTamanho, {Campo,
                                                     Tamanho == 1 ? QStringLiteral("1 posição")
                                                                  : QString::number(Tamanho) + QStringLiteral(" posições"),
                                                     Trim(Texto)}));
    }
    return FormatarCampo(t, Tamanho, ADireita, QLatin1Char('0'));
}

// Neither pads nor limits the length, and an empty text comes back empty, so callers must handle
// that case themselves.
QString SomenteDigitos(const QString& Texto, const QString& Campo)
{
    const QString t = Trim(Texto);
    if (!SaoDigitos(t))
        throw ECobranca(Formatar(kSomenteDigitos, {Campo, t}));
    return t;
}

// Skips to the first minus sign or digit from 1 to 9, whatever comes before it: "00A120" gives
// "120". A text of zeros alone gives an empty text, not "0".
QString RemoverZerosEsquerda(const QString& Texto)
{
    for (qsizetype i = 0; i < Texto.size(); ++i) {
        const QChar c = Texto.at(i);
        if (c == QLatin1Char('-') || (c >= QLatin1Char('1') && c <= QLatin1Char('9')))
            return Texto.mid(i);
    }
    return QString();
}

namespace {

struct ElementoMascara {
    enum Tipo { Literal, Lugar } tipo;
    QChar caractere;  // the literal
    int caixa;        // places: 0 as given, 1 upper, -1 lower
};

} // namespace

// Three passes: split the mask into its fields, turn the first into literals and places, then walk
// the elements along the text. The mask "00000-000;0;_" with "01310100" gives "01310-100".
QString FormatarComMascara(const QString& Mascara, const QString& Texto)
{
    // Fields: mask ; save-literals flag ; blank character.
    QStringList campos;
    QString atual;
    for (qsizetype i = 0; i < Mascara.size(); ++i) {
        const QChar c = Mascara.at(i);
        // The backslash is kept along with its character, so an escaped ";" does not end the
        // field; the second pass takes the backslash off.
        if (c == QLatin1Char('\\') && i + 1 < Mascara.size() && campos.isEmpty()) {
            atual += c;
            atual += Mascara.at(++i);
        } else if (c == QLatin1Char(';') && campos.size() < 2) {
            campos << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    campos << atual;
    const QString mascara = campos.value(0);
    // Literals count as part of the text unless the second field begins with "0"; a mask without
    // that field counts them.
    const bool salvaLiterais = campos.size() < 2 || campos.at(1).isEmpty() || campos.at(1).at(0) != QLatin1Char('0');
    const QChar branco = campos.size() >= 3 && !campos.at(2).isEmpty() ? campos.at(2).at(0) : QLatin1Char('_');

    static const QString lugares = QStringLiteral("LlAaCc09#");
    std::vector<ElementoMascara> elementos;
    bool daDireita = false;
    int caixa = 0;
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        const QChar c = mascara.at(i);
        if (c == QLatin1Char('!')) {
            daDireita = true;
        } else if (c == QLatin1Char('>')) {
            if (i + 1 < mascara.size() && mascara.at(i + 1) == QLatin1Char('<')) {
                caixa = 0;
                ++i;
            } else {
                caixa = 1;
            }
        } else if (c == QLatin1Char('<')) {
            caixa = -1;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < mascara.size())
                elementos.push_back({ElementoMascara::Literal, mascara.at(++i), 0});
        } else if (c == QLatin1Char('_')) {
            elementos.push_back({ElementoMascara::Literal, QLatin1Char(' '), 0});
        } else if (lugares.contains(c)) {
            elementos.push_back({ElementoMascara::Lugar, QChar(), caixa});
        } else {
            elementos.push_back({ElementoMascara::Literal, c, 0});
        }
    }

    // How many characters of Texto the mask takes: its places, and its literals too when the
    // text carries them.
    qsizetype posicoes = 0;
    for (const auto& e : elementos)
        if (salvaLiterais || e.tipo == ElementoMascara::Lugar)
            ++posicoes;
    QString valor = Texto;
    if (valor.size() > posicoes)
        valor = daDireita ? valor.right(posicoes) : valor.left(posicoes);
    // For "!0000;0;_" and "12" two characters are missing, so reading starts at -2: the first two
    // places get the blank character and the result is "__12".
    const qsizetype faltam = posicoes - valor.size();
    // With "!" the missing places are the leading ones, else the trailing ones.
    qsizetype proximo = daDireita ? -faltam : 0;

    QString r;
    for (const auto& e : elementos) {
        if (e.tipo == ElementoMascara::Literal) {
            r += e.caractere;
            // The text carries this literal too, so its own character is stepped over and the
            // mask's is written instead.
            if (salvaLiterais)
                ++proximo;
            continue;
        }
        QChar c = proximo >= 0 && proximo < valor.size() ? valor.at(proximo) : branco;
        ++proximo;
        if (e.caixa > 0)
            c = c.toUpper();
        else if (e.caixa < 0)
            c = c.toLower();
        r += c;
    }
    return r;
}

// ---------------------------------------------------------------------------------------------
// Bar code

QString FatorVencimento(TDateTime Data)
{
    const long long dia = Data.Dia();
    // Day 0 is an unset date and must be tested first, or it would be refused below as earlier
    // than the base.
    if (dia == 0)
        return QStringLiteral("0");
    const long long dias = dia - kDiaBaseFator;
    if (dias < 0)
        throw ECobranca(Formatar(QStringLiteral("A data de vencimento %s é anterior à data-base do fator de "
                                                "vencimento (07/10/1997)"),
                                 {Data.Date().toString(QStringLiteral("dd/MM/yyyy"))}));
    // Day 10000, 22 February 2025, gives 1000. The cycle then has 9000 values, so day 19000 gives
    // 1000 again, and a factor alone no longer tells which cycle it belongs to.
    if (dias <= 9999)
        return QString::number(dias);
    // The four positions ran out on 21 February 2025 (9999); the count starts again at 1000.
    return QString::number(1000 + (dias - 10000) % 9000);
}

// Weights 2 and 1 alternate from the right, and the two digits of a product are added. For "58",
// 8*2 = 16 counts 1 + 6 and 5*1 counts 5; the sum 12 gives the digit 8. A sum that ends in zero
// gives 0.
QString Modulo10(const QString& Valor)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = Valor.size() - 1; i >= 0; --i) {
        const int produto = ValorDigito(Valor.at(i)) * peso;
        soma += produto / 10 + produto % 10;
        peso = peso == 2 ? 1 : 2;
    }
    const int digito = 10 - soma % 10;
    return QString::number(digito == 10 ? 0 : digito);
}

namespace {

// Weights start at 2 on the last digit, rise to Base and start again: with Base 9 the ninth digit
// from the right has weight 2 once more.
int SomaModulo11(const QString& Valor, int Base)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = Valor.size() - 1; i >= 0; --i) {
        soma += ValorDigito(Valor.at(i)) * peso;
        if (++peso > Base)
            peso = 2;
    }
    return soma;
}

} // namespace

// With Resto the bare remainder comes back, which can be "10", so the caller must allow for two
// characters. Otherwise the result is 11 minus the remainder, with 10 and 11 both turned into 0.
QString Modulo11(const QString& Valor, int Base, bool Resto)
{
    const int resto = SomaModulo11(Valor, Base) % 11;
    if (Resto)
        return QString::number(resto);
    const int digito = 11 - resto;
    return QString::number(digito >= 10 ? 0 : digito);
}

QString ModuloCitibank(const QString& Valor)
{
    const int resto = SomaModulo11(Valor, 9) % 11;
    return QString::number(resto <= 1 ? 0 : 11 - resto);
}

// Keeps apart the two remainders that Modulo11 merges: 0 gives "1" and 1 gives "0".
QString ModuloSafra(const QString& Valor, int Base, bool Resto)
{
    const int resto = SomaModulo11(Valor, Base) % 11;
    if (Resto)
        return QString::number(resto);
    if (resto == 0)
        return QStringLiteral("1");
    if (resto == 1)
        return QStringLiteral("0");
    return QString::number(11 - resto);
}

// Weights run from the left, so leading zeros matter: "012" sums 0*0 + 1*1 + 2*9 = 19 and gives 9,
// while "12" sums 1*0 + 2*1 = 2. The limit of 21 keeps the index inside the table.
QString ModuloRural(const QString& Valor)
{
    static const char pesos[] = "019731973197319731973";
    if (Valor.size() > 21)
        throw ECobranca(Formatar(QStringLiteral("O módulo do Banco Rural aceita no máximo 21 dígitos: \"%s\""), {Valor}));
    int soma = 0;
    for (qsizetype i = 0; i < Valor.size(); ++i)
        soma += ValorDigito(Valor.at(i)) * (pesos[i] - '0');
    return QString::number(soma % 10);
}

// Remainder 1 would need the digit 10, written as "P": "6" sums 12 and gives "P". The result may
// thus be a letter, and a caller must not treat it as a number.
QString DigitoRegraP(const QString& Valor)
{
    const int resto = SomaModulo11(Valor, 7) % 11;
    if (resto == 0)
        return QStringLiteral("0");
    if (resto == 1)
        return QStringLiteral("P");
    return QString::number(11 - resto);
}

namespace {

// Indexed by the digit itself, so the order of the rows matters. A "1" is a wide element; each row
// has two of them, which makes all digits equally wide.
const char* const kLarguras[10] = {"00110", "10001", "01001", "11000", "00101",
                                   "10100", "01100", "00011", "10010", "01010"};

} // namespace

QString TCobCodBar::LinhaDigitavel() const
{
    // Each of the first three groups gets a check digit of its own, separate from the one at index
    // 4. The fixed cuts below need the full 44 positions in Codigo.
    const auto comDigito = [](const QString& s) { return s + Modulo10(s); };
    // Index 19 is where the free field starts, after 3 + 1 + 1 + 4 + 10 positions. This group has
    // 9 digits plus its check digit, the next two have 10 plus one, hence the 5.5 and 5.6 splits.
    const QString c1 = comDigito(Codigo.mid(0, 4) + Codigo.mid(19, 5));
    const QString c2 = comDigito(Codigo.mid(24, 10));
    const QString c3 = comDigito(Codigo.mid(34, 10));
    const QChar ponto = QLatin1Char('.');
    const QChar espaco = QLatin1Char(' ');
    return c1.left(5) + ponto + c1.right(5) + espaco + c2.left(5) + ponto + c2.mid(5) + espaco + c3.left(5) + ponto
        + c3.mid(5) + espaco + Codigo.mid(4, 1) + espaco + Codigo.mid(5, 14);
}

// Encodes in Interleaved 2 of 5: of each pair of digits, the first sets the bars and the second
// the spaces between them. A code with a non-digit gives the word "Erro" instead of an exception,
// which Imagem() tests for.
QString TCobCodBar::CodificarBarras() const
{
    if (!SaoDigitos(Codigo))
        return QStringLiteral("Erro");
    QString digitos = Codigo;
    // Digits are encoded in pairs, so an odd count needs one more digit; a leading zero keeps the
    // number's value.
    if (digitos.size() % 2 != 0)
        digitos.prepend(QLatin1Char('0'));
    QString r = QStringLiteral("0000");
    r.reserve(4 + digitos.size() * 5 + 3);
    for (qsizetype i = 0; i < digitos.size(); i += 2) {
        const char* barras = kLarguras[digitos.at(i).unicode() - '0'];
        const char* espacos = kLarguras[digitos.at(i + 1).unicode() - '0'];
        // For the pair "12" the bars are 10001 and the spaces 01001, which interleave to
        // "1001000011".
        for (int k = 0; k < 5; ++k) {
            r += QLatin1Char(barras[k]);
            r += QLatin1Char(espacos[k]);
        }
    }
    r += QStringLiteral("100");
    return r;
}

QImage TCobCodBar::Imagem() const
{
    const QString padrao = CodificarBarras();
    if (padrao == QLatin1String("Erro"))
        return QImage();
    // The width is measured first because the image cannot grow while it is drawn. For 44 digits
    // it is 4 for the start, 44 * 9 for the digits and 5 for the stop: 405 pixels.
    int largura = 0;
    for (QChar c : padrao)
        largura += c == QLatin1Char('1') ? 3 : 1;
    QImage imagem(largura, 50, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    int x = 0;
    for (qsizetype i = 0; i < padrao.size(); ++i) {
        const int w = padrao.at(i) == QLatin1Char('1') ? 3 : 1;
        // Even elements are bars and odd ones are spaces. This holds along the whole pattern
        // because the start has 4 elements and each pair adds 10.
        if (i % 2 == 0)
            for (int y = 0; y < 50; ++y) {
                // Format_RGB32 stores one QRgb per pixel, which is what allows this cast; another
                // format would need other drawing code.
                auto* linha = reinterpret_cast<QRgb*>(imagem.scanLine(y));
                for (int k = 0; k < w; ++k)
                    linha[x + k] = qRgb(0, 0, 0);
            }
        x += w;
    }
    return imagem;
}

} // namespace Cobranca
