/*
 * Writes fixed-width remittance records, reads return records and moves both between lines and
 * Windows-1252 files. A remittance record is filled field by field through Gravar, which marks the
 * positions used, and Texto releases the line once all are marked. Return fields are cut from a
 * line by position and converted, with errors that name line and positions. Positions count from 1
 * and include both ends. Errors of the text file library are turned into ECobranca where lines are
 * encoded, saved or loaded.
 */
#include "CobArquivo.h"

#include "textfile/TextFile.h"
#include "textfile/Windows1252.h"

namespace Cobranca {

namespace {

// Accepts 0 to 9 alone, not the digits of other scripts. An empty text passes, so callers for
// which empty is an error test that separately.
bool SaoDigitosAscii(const QString& texto)
{
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString Posicoes(int n)
{
    return n == 1 ? QStringLiteral("1 posição") : QString::number(n) + QStringLiteral(" posições");
}

} // namespace

QString IdentificacaoTitulo(const TTitulo& ATitulo)
{
    return Formatar(QStringLiteral("Nosso número: %s / Seu número: %s"), {ATitulo.NossoNumero, ATitulo.SeuNumero});
}

QString CodigoBancoTitulo(const TTitulo& ATitulo)
{
    // The fill goes in front, so a code of 1 becomes 001.
    return FormatarCampo(ATitulo.Cedente.ContaBancaria.Banco.Codigo(), 3, false, QLatin1Char('0'));
}

// ---------------------------------------------------------------------------------------------
// Remittance records

namespace {

// Being noreturn, it lets the checks that call it continue below without an else or a return.
[[noreturn]] void RecusarCampo(const TTitulo& ATitulo, const QString& Campo, const QString& Motivo, const QString& Valor)
{
    throw ECobranca(Formatar(QStringLiteral("Remessa recusada - título (%s): o campo %s %s: \"%s\""),
                             {IdentificacaoTitulo(ATitulo), Campo, Motivo, Valor}));
}

} // namespace

// Blanks, control characters and the separators . - / , are dropped before the digit check, so
// 12.345-6 in eight positions gives 00123456. An empty value gives all zeros. The error message
// quotes the value as it was entered.
QString CampoRemessaNumerico(const QString& Valor, int Tamanho, const TTitulo& ATitulo, const QString& Campo)
{
    QString digitos;
    for (QChar c : Valor)
        if (c.unicode() > ' ' && c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('/')
            && c != QLatin1Char(','))
            digitos += c;
    if (!SaoDigitosAscii(digitos))
        RecusarCampo(ATitulo, Campo, QStringLiteral("deve conter somente dígitos"), Valor);
    // Leading zeros may go; any other digit that does not fit would change the number.
    while (digitos.size() > Tamanho && digitos.startsWith(QLatin1Char('0')))
        digitos.remove(0, 1);
    if (digitos.size() > Tamanho)
        RecusarCampo(ATitulo, Campo, QStringLiteral("não cabe em ") + Posicoes(Tamanho), Valor);
    return QString(Tamanho - digitos.size(), QLatin1Char('0')) + digitos;
}

// The line starts as blanks, but no position counts as written until a field method covers it.
TRegistroRemessa::TRegistroRemessa(int Tamanho, const TTitulo& ATitulo)
    : m_linha(Tamanho, QLatin1Char(' ')), m_escrito(static_cast<std::size_t>(Tamanho), false), m_titulo(ATitulo)
{
}

// Each field method ends here. The text must have exactly the width of its range, so the
// replacement can't shift later fields; positions 2 to 4 take three characters at indexes 1 to 3.
void TRegistroRemessa::Gravar(int Inicio, int Fim, const QString& Texto)
{
    // The layouts are fixed in code: a field off its positions is a defect of the writer.
    if (Inicio < 1 || Fim > m_linha.size() || Inicio > Fim || Texto.size() != Fim - Inicio + 1)
        throw ECobranca(Formatar(QStringLiteral("Campo %s-%s mal formado no registro de remessa: \"%s\""),
                                 {QString::number(Inicio), QString::number(Fim), Texto}));
    for (int p = Inicio; p <= Fim; ++p) {
        // Overlapping fields are caught here, before the line itself is changed. Positions marked
        // earlier in the loop stay marked, so a record that threw should be dropped.
        if (m_escrito[static_cast<std::size_t>(p - 1)])
            throw ECobranca(Formatar(QStringLiteral("Posição %s escrita duas vezes no registro de remessa"),
                                     {QString::number(p)}));
        m_escrito[static_cast<std::size_t>(p - 1)] = true;
    }
    m_linha.replace(Inicio - 1, Texto.size(), Texto);
}

void TRegistroRemessa::Recusar(const QString& Campo, const QString& Motivo, const QString& Valor) const
{
    RecusarCampo(m_titulo, Campo, Motivo, Valor);
}

void TRegistroRemessa::Literal(int Inicio, int Fim, const QString& Texto)
{
    Gravar(Inicio, Fim, Texto);
}

// Needed even though the line is already blank: it marks the positions as written, without which
// Texto would refuse the record.
void TRegistroRemessa::Brancos(int Inicio, int Fim)
{
    Gravar(Inicio, Fim, QString(Fim - Inicio + 1, QLatin1Char(' ')));
}

void TRegistroRemessa::Zeros(int Inicio, int Fim)
{
    Gravar(Inicio, Fim, QString(Fim - Inicio + 1, QLatin1Char('0')));
}

void TRegistroRemessa::Numerico(int Inicio, int Fim, const QString& Valor, const QString& Campo)
{
    Gravar(Inicio, Fim, CampoRemessaNumerico(Valor, Fim - Inicio + 1, m_titulo, Campo));
}

void TRegistroRemessa::Numerico(int Inicio, int Fim, long long Valor, const QString& Campo)
{
    // Must come before the conversion to text: CampoRemessaNumerico drops hyphens, so -5 would
    // otherwise be written as 5.
    if (Valor < 0)
        Recusar(Campo, QStringLiteral("não pode ser negativo"), QString::number(Valor));
    Numerico(Inicio, Fim, QString::number(Valor), Campo);
}

// FormatarCampo has to return exactly the width of the range, since Gravar throws on any other
// length. AlfaZeros and AlfaDireita depend on the same thing.
void TRegistroRemessa::Alfa(int Inicio, int Fim, const QString& Valor)
{
    Gravar(Inicio, Fim, FormatarCampo(Valor, Fim - Inicio + 1, true, QLatin1Char(' ')));
}

void TRegistroRemessa::AlfaZeros(int Inicio, int Fim, const QString& Valor)
{
    Gravar(Inicio, Fim, FormatarCampo(Valor, Fim - Inicio + 1, true, QLatin1Char('0')));
}

void TRegistroRemessa::AlfaDireita(int Inicio, int Fim, const QString& Valor)
{
    Gravar(Inicio, Fim, FormatarCampo(Valor, Fim - Inicio + 1, false, QLatin1Char(' ')));
}

// Amounts are written in cents without a separator: 1234.56 in 13 positions gives 0000000123456.
void TRegistroRemessa::Valor(int Inicio, int Fim, Currency AValor, const QString& Campo)
{
    const std::int64_t centavos = AValor.Cents();
    const QString reais = AValor.Formatado();
    if (centavos < 0)
        Recusar(Campo, QStringLiteral("não pode ser negativo"), reais);
    const QString texto = QString::number(centavos);
    // Checked here although Numerico would also refuse it, so that the message shows the formatted
    // amount instead of a bare count of cents.
    if (texto.size() > Fim - Inicio + 1)
        Recusar(Campo, QStringLiteral("não cabe em ") + Posicoes(Fim - Inicio + 1), reais);
    Numerico(Inicio, Fim, texto, Campo);
}

// A zero date is written as zeros, which Data8 of the return record reads back as a zero date. 5
// March 2024 gives 05032024.
void TRegistroRemessa::Data8(int Inicio, int Fim, TDateTime Data)
{
    if (Data.IsZero())
        Zeros(Inicio, Fim);
    else
        Gravar(Inicio, Fim, Data.Date().toString(QStringLiteral("ddMMyyyy")));
}

void TRegistroRemessa::Data6(int Inicio, int Fim, TDateTime Data)
{
    if (Data.IsZero())
        Zeros(Inicio, Fim);
    else
        Gravar(Inicio, Fim, Data.Date().toString(QStringLiteral("ddMMyy")));
}

// There is no test for a zero value as in the date fields; midnight is written as 000000.
void TRegistroRemessa::Hora6(int Inicio, int Fim, TDateTime Data)
{
    Gravar(Inicio, Fim, Data.Time().toString(QStringLiteral("HHmmss")));
}

// Call it last: a gap in the layout throws, with the first unwritten position, instead of going
// out as blanks.
QString TRegistroRemessa::Texto() const
{
    for (std::size_t p = 0; p < m_escrito.size(); ++p)
        if (!m_escrito[p])
            throw ECobranca(Formatar(QStringLiteral("Posição %s não preenchida no registro de remessa"),
                                     {QString::number(p + 1)}));
    return m_linha;
}

// ---------------------------------------------------------------------------------------------
// Return records

QString TRegistroRetorno::Texto(int Inicio, int Fim) const
{
    // Positions past the end of the line give a shorter or empty text, not an error, so the record
    // length has to be checked beforehand with ExigirTamanho.
    return m_linha.mid(Inicio - 1, Fim - Inicio + 1);
}

QChar TRegistroRetorno::Caractere(int Posicao) const
{
    // Outside the line the result is a null QChar, which equals no printable character.
    return Posicao >= 1 && Posicao <= m_linha.size() ? m_linha.at(Posicao - 1) : QChar();
}

void TRegistroRetorno::Invalido(int Inicio, int Fim, const QString& Tipo) const
{
    throw EConvertError(Formatar(QStringLiteral("Linha %s do arquivo retorno, posições %s a %s: \"%s\" não é %s"),
                                 {QString::number(m_numero), QString::number(Inicio), QString::number(Fim),
                                  Texto(Inicio, Fim), Tipo}));
}

long long TRegistroRetorno::Inteiro(int Inicio, int Fim) const
{
    const QString t = Aparado(Inicio, Fim);
    // Eighteen digits always fit a signed 64-bit number, so toLongLong can't overflow; leading
    // zeros count towards the limit. A blank field is an error here, unlike in the dates.
    if (t.isEmpty() || t.size() > 18 || !SaoDigitosAscii(t))
        Invalido(Inicio, Fim, QStringLiteral("um número válido"));
    return t.toLongLong();
}

Currency TRegistroRetorno::Valor(int Inicio, int Fim) const
{
    const QString t = Aparado(Inicio, Fim);
    if (t.isEmpty() || t.size() > 16 || !SaoDigitosAscii(t))
        Invalido(Inicio, Fim, QStringLiteral("um valor válido"));
    // The digits are cents: 0000000012345 becomes 123.45.
    return Currency::FromCents(t.toLongLong());
}

TDateTime TRegistroRetorno::Data8(int Inicio, int Fim) const
{
    const QString t = Texto(Inicio, Fim);
    const QString a = Trim(t);
    // Blank or all zeros means no date and gives a zero TDateTime rather than an error.
    if (a.isEmpty() || (SaoDigitosAscii(a) && a.count(QLatin1Char('0')) == a.size()))
        return TDateTime();
    // Tests the untrimmed text, so a date with a blank among its eight positions is refused.
    // 31022024 passes the digit test but makes an invalid QDate, and is refused below.
    const QDate d = t.size() == 8 && SaoDigitosAscii(t)
                        ? QDate(t.mid(4, 4).toInt(), t.mid(2, 2).toInt(), t.mid(0, 2).toInt())
                        : QDate();
    if (!d.isValid())
        Invalido(Inicio, Fim, QStringLiteral("uma data válida"));
    return TDateTime::FromDate(d);
}

TDateTime TRegistroRetorno::Data6(int Inicio, int Fim) const
{
    const QString t = Texto(Inicio, Fim);
    const QString a = Trim(t);
    if (a.isEmpty() || (SaoDigitosAscii(a) && a.count(QLatin1Char('0')) == a.size()))
        return TDateTime();
    QDate d;
    if (t.size() == 6 && SaoDigitosAscii(t)) {
        const int aa = t.mid(4, 2).toInt();
        // Two-digit years from 70 to 99 fall in the 1900s and 00 to 69 in the 2000s: 150370 is
        // 1970 and 150369 is 2069.
        d = QDate(aa > 69 ? 1900 + aa : 2000 + aa, t.mid(2, 2).toInt(), t.mid(0, 2).toInt());
    }
    if (!d.isValid())
        Invalido(Inicio, Fim, QStringLiteral("uma data válida"));
    return TDateTime::FromDate(d);
}

// Call it once the whole file has been read, because the existing titles are cleared first.
// Ownership moves to the collection in reading order.
void SubstituirTitulos(TCobranca& ACobranca, std::vector<std::unique_ptr<TTitulo>>& Lidos)
{
    ACobranca.Titulos.Clear();
    for (auto& titulo : Lidos)
        ACobranca.Titulos.Insert(ACobranca.Titulos.Count(), std::move(titulo));
    // After the moves the vector holds only null pointers; clearing it keeps the caller from using
    // them.
    Lidos.clear();
}

// ---------------------------------------------------------------------------------------------
// Files

QByteArray CodificarWindows1252(const QString& Texto)
{
    try {
        return textfile::EncodeWindows1252(Texto, textfile::Unmappable::Refuse);
    } catch (const textfile::Error& e) {
        throw ECobranca(e.Message());
    }
}

QString DecodificarWindows1252(const QByteArray& Bytes)
{
    return textfile::DecodeWindows1252(Bytes);
}

void SalvarLinhas(const QStringList& Linhas, const QString& NomeArquivo)
{
    // A character the bank could not read is refused (naming the line and position), never
    // replaced; on any error the previous file stays.
    try {
        textfile::Writer arquivo(NomeArquivo, textfile::Unmappable::Refuse);
        for (const QString& linha : Linhas)
            arquivo.WriteLine(linha);
        // Must follow the last line, since the new content replaces the previous file only at this
        // point.
        arquivo.Commit();
    } catch (const textfile::Error& e) {
        // This message gets the file name added; the other kinds are passed on with the library's
        // own text.
        if (e.kind() == textfile::Error::Kind::Unmappable)
            throw ECobranca(Formatar(QStringLiteral("Não foi possível gravar o arquivo %s: %s"), {NomeArquivo, e.Message()}));
        throw ECobranca(e.Message());
    }
}

namespace {

// Gives all lines or throws; lines read before an error are lost with the exception. nomeMensagem
// is the wording for the file inside the messages.
QStringList Linhas(const QString& NomeArquivo, bool recusaControles, const QString& nomeMensagem)
{
    QStringList linhas;
    try {
        textfile::LineReader leitor(NomeArquivo, recusaControles);
        QString linha;
        while (leitor.Next(linha))
            linhas << linha;
    } catch (const textfile::Error& e) {
        switch (e.kind()) {
        case textfile::Error::Kind::Control:
            // The code is padded to four hexadecimal digits, so character 26 is shown as U+001A.
            throw ECobranca(Formatar(QStringLiteral("Linha %s do %s, posição %s: caractere de controle (U+%s)"),
                                     {QString::number(e.Line), nomeMensagem, QString::number(e.Position),
                                      QStringLiteral("%1").arg(static_cast<uint>(e.Character), 4, 16, QLatin1Char('0')).toUpper()}));
        case textfile::Error::Kind::UndefinedByte:
            throw ECobranca(Formatar(QStringLiteral("Linha %s do %s, posição %s: o byte 0x%s não é definido em Windows-1252"),
                                     {QString::number(e.Line), nomeMensagem, QString::number(e.Position),
                                      QString::number(e.Character, 16).toUpper()}));
        case textfile::Error::Kind::Encoding:
            throw ECobranca(Formatar(QStringLiteral("Linha %s do %s: texto inválido na codificação indicada pela marca "
                                                    "de ordem de bytes"),
                                     {QString::number(e.Line), nomeMensagem}));
        default:
            throw ECobranca(e.Message());
        }
    }
    return linhas;
}

} // namespace

QStringList CarregarLinhas(const QString& NomeArquivo)
{
    return Linhas(NomeArquivo, false, QStringLiteral("arquivo"));
}

// Return files refuse control characters, which CarregarLinhas lets through.
QStringList CarregarLinhasRetorno(const QString& NomeArquivo)
{
    return Linhas(NomeArquivo, true, QStringLiteral("arquivo retorno"));
}

void TRegistroRetorno::ExigirTamanho(int Tamanho) const
{
    // Longer records are refused as well as shorter ones, because either means the positions of
    // the layout can't be relied on.
    if (m_linha.size() != Tamanho)
        throw ECobranca(Formatar(QStringLiteral("Linha %s do arquivo retorno: o registro tem %s caracteres, o layout "
                                                "tem %s"),
                                 {QString::number(m_numero), QString::number(m_linha.size()), QString::number(Tamanho)}));
}

} // namespace Cobranca
