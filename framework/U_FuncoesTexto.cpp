/*
 * Turns the current record of a query into one delimited line of a Windows-1252 text file, and
 * holds the text and date helpers around that. There are two paths: MontaLinha builds a
 * textfile::Line with field names for a textfile::Writer, while AcrescentaLinhaRegistro appends
 * bytes straight to a buffer, which the QIODevice overload then writes. Both follow the same rules
 * for Tipo, NumCampos and the "#FIM#" marker, so a change to one path must be made in the other.
 * Neither moves the query: the caller steps through the records.
 */
#include "U_FuncoesTexto.h"

#include "sql/Query.h"
#include "textfile/TextFile.h"
#include "textfile/Windows1252.h"

#include <QFileDevice>
#include <cstring>
#include <string_view>
#include <stdexcept>

namespace {

// A column holding exactly this text ends the line when no field count is given. EhFim repeats it
// as a byte literal, so the two must change together.
const QString kFim = QStringLiteral("#FIM#");

// Used only in the error message; a device that is not a file, such as a memory buffer, gives an
// empty name.
QString nomeArquivo(const QIODevice& d) {
    if (const auto* f = qobject_cast<const QFileDevice*>(&d)) return f->fileName();
    return {};
}

}  // namespace

// Strips every character up to code 32, so tabs and line ends go too. A non-breaking space (160)
// stays, unlike with QString::trimmed.
QString TrimControle(QStringView Texto) {
    qsizetype b = 0, e = Texto.size();
    while (b < e && Texto[b].unicode() <= 32) ++b;
    while (e > b && Texto[e - 1].unicode() <= 32) --e;
    return Texto.mid(b, e - b).toString();
}

QByteArray ParaWindows1252(QStringView Texto) { return textfile::EncodeWindows1252Replacing(Texto); }

namespace {

// A value as its field of the record: the separator and every control character (C0, DEL, C1)
// become blanks, so that nothing inside a value can end the field or the line.
QString ValorDoCampo(const QString& valor, const QString& separador, bool apara) {
    QString v = valor;
    for (QChar& c : v) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F)) c = u' ';
    }
    // Each separator is replaced by as many blanks as it has characters, keeping the length: "A|B"
    // becomes "A B". This comes before trimming, so blanks made at the edges are trimmed as well.
    if (!separador.isEmpty() && v.contains(separador)) v.replace(separador, QString(separador.size(), u' '));
    return apara ? TrimControle(v) : v;
}

// The line of the current record, its fields named after the query's columns.
textfile::Line MontaLinha(sql::Query& Query, int NumCampos, const QString& Separador, int Tipo) {
    if (!Query.Active()) throw std::runtime_error("GravaLinhaRegistro: a consulta não está aberta.");
    // Values are trimmed only for Tipo 1 and 9, and only when the separator is more than blanks
    // and control characters.
    const bool apara = !TrimControle(Separador).isEmpty() && (Tipo == 1 || Tipo == 9);
    textfile::Line linha;
    if (Tipo == 1) linha.Append(Separador);

    if (NumCampos > 0) {
        if (NumCampos > Query.FieldCount())
            throw std::runtime_error(QStringLiteral("GravaLinhaRegistro: a consulta tem %1 campos, %2 pedidos.")
                                         .arg(Query.FieldCount())
                                         .arg(NumCampos)
                                         .toStdString());
        for (int i = 0; i < NumCampos; ++i) {
            const sql::Field& campo = Query.Fields(i);
            linha.AppendField(ValorDoCampo(campo.AsString(), Separador, apara), campo.FieldName());
            // With the separator "|" and the fields A and B, Tipo 0 gives "A|B", Tipo 1 gives
            // "|A|B|" and any other gives "A|B|".
            if (!(i == NumCampos - 1 && Tipo == 0)) linha.Append(Separador);
        }
    } else {
        bool achou = false;
        for (int i = 0; i < Query.FieldCount(); ++i) {
            const sql::Field& campo = Query.Fields(i);
            const QString valor = campo.AsString();
            if (valor == kFim) {
                achou = true;
                break;
            }
            linha.AppendField(ValorDoCampo(valor, Separador, apara), campo.FieldName());
            // In this mode a separator follows each field even for Tipo 0, so the line ends with
            // one.
            linha.Append(Separador);
        }
        // Without the marker the line has no defined end: nothing of it is written.
        if (!achou) throw std::runtime_error("GravaLinhaRegistro: registro sem a coluna \"#FIM#\".");
    }
    return linha;
}

}  // namespace

namespace {

// The cast matters where char is signed: bytes from 0x80 up would be negative there and pass as
// ASCII.
bool ascii(std::string_view s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// A field's text as Field::AsString gives it, appended as bytes, for the forms that are ASCII as
// the server sends them (text, integers, decimals, ISO dates): their Windows-1252 bytes are the
// server's own. False, with nothing appended, for any other form.
bool AcrescentaTextoAscii(const sql::Field& campo, QByteArray& destino) {
    // A null is an empty field: nothing is appended, and true tells the caller that it is done.
    if (campo.IsNull()) return true;
    const std::string_view s = campo.AsUtf8();
    if (!ascii(s)) return false;
    switch (campo.Type()) {
        case sql::DataType::Integer:
        case sql::DataType::String:
        case sql::DataType::Unknown:
            destino.append(s.data(), qsizetype(s.size()));
            return true;
        case sql::DataType::Numeric: {
            // Shortest form: trailing zeros of the fraction and a bare point go, the point is a comma.
            std::size_t fim = s.size();
            // "1500.50" becomes "1500,5" and "12.00" becomes "12". Without a point, as in "100",
            // the zeros belong to the integer and stay.
            const std::size_t ponto = s.find('.');
            if (ponto != std::string_view::npos) {
                while (fim > ponto + 1 && s[fim - 1] == '0') --fim;
                if (fim == ponto + 1) fim = ponto;
            }
            const qsizetype inicio = destino.size();
            destino.append(s.data(), qsizetype(fim));
            // After a fraction of zeros was dropped, ponto equals fim and there is no point left
            // to turn into a comma.
            if (ponto != std::string_view::npos && ponto < fim) destino[inicio + qsizetype(ponto)] = ',';
            return true;
        }
        case sql::DataType::Date: {
            // Anything but a plain ten-character date, such as "infinity", is left to the text
            // form.
            if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
            for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
                if (s[i] < '0' || s[i] > '9') return false;
            // Reorders the digits: "2024-03-05" becomes "05/03/2024".
            const char data[10] = {s[8], s[9], '/', s[5], s[6], '/', s[0], s[1], s[2], s[3]};
            destino.append(data, 10);
            return true;
        }
        default:
            // Returning false requires that destino is still untouched, because the caller then
            // appends the whole value in its text form.
            return false;
    }
}

// The field's value (ValorDoCampo) appended in Windows-1252. An ASCII value is cleaned in place,
// byte for byte as ValorDoCampo cleans its characters; any other goes through the text form.
void AcrescentaCampo(const sql::Field& campo, const QString& separador, char barra, bool apara,
                     QByteArray& destino) {
    const qsizetype inicio = destino.size();
    // A barra of 0 means that the separator is not a single ASCII character, so it cannot be
    // cleaned byte by byte.
    if (barra != 0 && AcrescentaTextoAscii(campo, destino)) {
        // Taken only after the append, which may have moved the buffer. Starting at inicio leaves
        // earlier fields and separators alone.
        char* p = destino.data() + inicio;
        const qsizetype n = destino.size() - inicio;
        for (qsizetype i = 0; i < n; ++i) {
            const unsigned char c = static_cast<unsigned char>(p[i]);
            // The control characters from 0x80 to 0x9F need no test here, as the value is known to
            // be ASCII.
            if (c < 0x20 || c == 0x7F || c == static_cast<unsigned char>(barra)) p[i] = ' ';
        }
        if (apara) {
            qsizetype b = 0, e = n;
            while (b < e && static_cast<unsigned char>(p[b]) <= 32) ++b;
            while (e > b && static_cast<unsigned char>(p[e - 1]) <= 32) --e;
            // Source and target overlap, hence memmove. For two blanks, "AB" and one blank, b is 2
            // and e is 4: two bytes move to the front and the value is cut to two.
            if (b > 0) std::memmove(p, p + b, std::size_t(e - b));
            destino.truncate(inicio + (e - b));
        }
        return;
    }
    destino.append(textfile::EncodeWindows1252Replacing(ValorDoCampo(campo.AsString(), separador, apara)));
}

bool EhFim(const sql::Field& campo) {
    // The byte comparison comes first, so a QString is built only for a field whose bytes already
    // match.
    return !campo.IsNull() && campo.AsUtf8() == std::string_view("#FIM#") && campo.AsString() == kFim;
}

}  // namespace

// Appends one whole line with its CR LF to Destino, keeping what is already there, so many records
// can be gathered in one buffer. A NumCampos of 0 or less means "up to the marker column".
void AcrescentaLinhaRegistro(sql::Query& Query, int NumCampos, const QString& Separador, QByteArray& Destino,
                             int Tipo) {
    if (!Query.Active()) throw std::runtime_error("GravaLinhaRegistro: a consulta não está aberta.");
    if (NumCampos > 0 && NumCampos > Query.FieldCount())
        throw std::runtime_error(QStringLiteral("GravaLinhaRegistro: a consulta tem %1 campos, %2 pedidos.")
                                     .arg(Query.FieldCount())
                                     .arg(NumCampos)
                                     .toStdString());
    // Trimmed only with a separator that is not blank (TrimControle of it not empty).
    bool separadorVisivel = false;
    for (const QChar c : Separador) separadorVisivel = separadorVisivel || c.unicode() > 32;
    const bool apara = separadorVisivel && (Tipo == 1 || Tipo == 9);
    // A one-character ASCII separator (the files' "|") is one byte, cleaned from values byte by byte.
    const char barra = Separador.size() == 1 && Separador[0].unicode() > 0 && Separador[0].unicode() < 0x80
                           ? char(Separador[0].unicode())
                           : char(0);
    // Any other separator is encoded once here. The array owns the bytes that the view below
    // points to, so it must live until the line is finished.
    const QByteArray outro = barra != 0 ? QByteArray() : textfile::EncodeWindows1252Replacing(Separador);
    const QByteArrayView separador = barra != 0 ? QByteArrayView(&barra, 1) : QByteArrayView(outro);
    // Remembers where this line starts, so that a record without the marker can be cut off again
    // without losing earlier lines.
    const qsizetype inicio = Destino.size();
    if (Tipo == 1) Destino.append(separador);
    if (NumCampos > 0) {
        for (int i = 0; i < NumCampos; ++i) {
            AcrescentaCampo(Query.Fields(i), Separador, barra, apara, Destino);
            if (!(i == NumCampos - 1 && Tipo == 0)) Destino.append(separador);
        }
    } else {
        bool achou = false;
        for (int i = 0; i < Query.FieldCount(); ++i) {
            const sql::Field& campo = Query.Fields(i);
            if (EhFim(campo)) {
                achou = true;
                break;
            }
            AcrescentaCampo(campo, Separador, barra, apara, Destino);
            Destino.append(separador);
        }
        // Without the marker the line has no defined end: nothing of it is written.
        if (!achou) {
            Destino.truncate(inicio);
            throw std::runtime_error("GravaLinhaRegistro: registro sem a coluna \"#FIM#\".");
        }
    }
    Destino.append("\r\n", 2);
}

void GravaLinhaRegistro(sql::Query& Query, int NumCampos, const QString& Separador, textfile::Writer& Arquivo,
                        int Tipo) {
    Arquivo.Write(MontaLinha(Query, NumCampos, Separador, Tipo), textfile::Unmappable::Replace);
}

void GravaLinhaRegistro(sql::Query& Query, int NumCampos, const QString& Separador, QIODevice& Arquivo, int Tipo) {
    // The line is completed in memory first, so an invalid record raises before the device
    // receives anything.
    QByteArray bytes;
    AcrescentaLinhaRegistro(Query, NumCampos, Separador, bytes, Tipo);
    // Both an error (-1) and a partial write differ from the full size and are raised.
    if (Arquivo.write(bytes) != bytes.size())
        throw std::runtime_error(QStringLiteral("Erro ao gravar o arquivo %1: %2")
                                     .arg(nomeArquivo(Arquivo), Arquivo.errorString())
                                     .toStdString());
}

// Removes only the blank itself; tabs and other control characters stay, unlike with TrimControle.
QString TiraEspacosEsquerda(const QString& Texto) {
    qsizetype b = 0;
    while (b < Texto.size() && Texto[b] == u' ') ++b;
    return Texto.mid(b);
}

QString TiraEspacosDireita(const QString& Texto) {
    qsizetype e = Texto.size();
    while (e > 0 && Texto[e - 1] == u' ') --e;
    return Texto.left(e);
}

QString TiraEspacos(const QString& Texto) { return TiraEspacosEsquerda(TiraEspacosDireita(Texto)); }

// Zero or a negative count gives an empty text, which CompletaComEspacos relies on when the text
// is longer than the size.
QString RepeteCaractere(QChar Caractere, int Quantidade) {
    return Quantidade > 0 ? QString(Quantidade, Caractere) : QString();
}

QString Espacos(int Quantidade) { return RepeteCaractere(u' ', Quantidade); }

// Never cuts: "ABCDEF" with size 4 asks for -2 blanks, gets none and comes back whole.
QString CompletaComEspacos(const QString& Texto, int Tamanho) {
    return TiraEspacos(Texto) + Espacos(Tamanho - int(Texto.size()));
}

// Takes date and time as Data holds them, without converting between time zones.
void DecompoeDataHora(PartesDataHora& Partes, const QDateTime& Data) {
    const QDate d = Data.date();
    const QTime t = Data.time();
    Partes.Ano = quint16(d.year());
    Partes.Mes = quint16(d.month());
    Partes.Dia = quint16(d.day());
    Partes.Hora = quint16(t.hour());
    Partes.Minuto = quint16(t.minute());
    Partes.Segundo = quint16(t.second());
    Partes.Milissegundo = quint16(t.msec());
}

QDate PrimeiroDiaMes(const QDate& Data) { return QDate(Data.year(), Data.month(), 1); }

// Goes through the first day of the next month, so month lengths and leap years need no table: 15
// February 2024 leads to 1 March and back to 29 February.
QDate UltimoDiaMes(const QDate& Data) { return PrimeiroDiaMes(Data).addMonths(1).addDays(-1); }

// Only null is replaced; an empty text or a zero is a value and is kept.
QVariant Nvl(const QVariant& Valor, const QVariant& Substituto) {
    return (!Valor.isValid() || Valor.isNull()) ? Substituto : Valor;
}
