/*
 * Writes and reads text files one line at a time. Writer encodes each Line to Windows-1252,
 * gathers the bytes in buffer_ and passes them in blocks to a TargetFile, so the target changes
 * only at Commit. LineReader goes the other way: Fill decodes blocks into pending_, Next cuts
 * lines out of it and Check can refuse control characters. Failures are thrown as Error, with the
 * line, position, field or character where known.
 */
#include "textfile/TextFile.h"

#include "textfile/TargetFile.h"
#include "textfile/Windows1252.h"

namespace textfile {

namespace {

// Written to the file in pieces of this size, so a large file never sits whole in memory.
constexpr qsizetype kBlock = 1 << 16;

QString CodePoint(char32_t c)
{
    // Four is the least number of digits: 0x9 gives "U+0009" and 0x1F600 gives "U+1F600".
    return QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
}

QString CharText(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// Encodes text into out; on a character the code page cannot hold under Refuse, returns its
// index (and the character), else -1.
qsizetype Encode(QStringView text, Unmappable rule, QByteArray& out, char32_t& bad)
{
    out.reserve(out.size() + text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        char32_t c = ch.unicode();
        // A surrogate pair is one character in two units: it gives a single '?' under Replace, and
        // its second unit is skipped at the end of the pass. A lone surrogate is looked up as it
        // is and finds no byte.
        const bool pair = ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (pair)
            c = QChar::surrogateToUcs4(ch, text[i + 1]);
        const int b = pair ? -1 : Windows1252Byte(c);
        if (b >= 0) {
            out.append(static_cast<char>(b));
        } else if (rule == Unmappable::Replace) {
            out.append('?');
        } else {
            bad = c;
            return i;
        }
        if (pair)
            ++i;
    }
    return -1;
}

Error Unmapped(char32_t c, const QString& where)
{
    QString m = QStringLiteral("o caractere \"%1\" (%2) não tem representação em Windows-1252")
                    .arg(CharText(c), CodePoint(c));
    // With a place in front the text reads on after the colon; alone it begins the sentence and
    // needs a capital.
    if (where.isEmpty())
        m[0] = m[0].toUpper();
    else
        m = where + QStringLiteral(": ") + m;
    Error e(Error::Kind::Unmappable, m);
    e.Character = c;
    return e;
}

}  // namespace

// The base class is initialised before the members, so the message is converted before it is moved
// into message_.
Error::Error(Kind kind, QString message)
    : std::runtime_error(message.toStdString()), kind_(kind), message_(std::move(message))
{
}

// ---------------------------------------------------------------------------------------------
// Lines

Line& Line::Append(QStringView text)
{
    text_ += text;
    return *this;
}

Line& Line::AppendField(QStringView text, const QString& name)
{
    // The start is the length before the text is added: after "01|" a field "ABC" is recorded as
    // start 3, size 3.
    fields_.push_back({text_.size(), text.size(), name});
    text_ += text;
    return *this;
}

QString Line::FieldAt(qsizetype i) const
{
    // The end is exclusive: a field with start 3 and size 3 covers indexes 3 to 5, and an empty
    // field covers none. Text added with Append belongs to no field and gives an empty name, for
    // which EncodeLine reports the position instead.
    for (const Span& f : fields_)
        if (i >= f.start && i < f.start + f.size)
            return f.name;
    return QString();
}

QByteArray EncodeLine(const Line& line, Unmappable rule, int lineNumber)
{
    QByteArray out;
    char32_t bad = 0;
    const qsizetype i = Encode(line.Text(), rule, out, bad);
    if (i >= 0) {
        const QString field = line.FieldAt(i);
        const QString where = QStringLiteral("Linha %1, ").arg(lineNumber)
                              + (field.isEmpty() ? QStringLiteral("posição %1").arg(i + 1)
                                                 : QStringLiteral("campo %1").arg(field));
        Error e = Unmapped(bad, where);
        e.Line = lineNumber;
        // Positions count from 1 in UTF-16 units, so index 4 is reported as 5.
        e.Position = static_cast<int>(i + 1);
        e.Field = field;
        throw e;
    }
    out.append("\r\n");
    return out;
}

QByteArray EncodeWindows1252(QStringView text, Unmappable rule)
{
    QByteArray out;
    char32_t bad = 0;
    const qsizetype i = Encode(text, rule, out, bad);
    if (i >= 0) {
        Error e = Unmapped(bad, QString());
        e.Position = static_cast<int>(i + 1);
        throw e;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Writer

Writer::Writer(const QString& path, Unmappable rule)
    : path_(path), rule_(rule), file_(std::make_unique<TargetFile>(path))
{
}

// Without a Commit, destroying file_ removes the temporary file, and lines still in buffer_ are
// lost with it.
Writer::~Writer() = default;

void Writer::Write(const Line& line)
{
    Write(line, rule_);
}

void Writer::Write(const Line& line, Unmappable rule)
{
    // The line is encoded before anything is stored, so a refused one leaves neither bytes in the
    // buffer nor a count; the next attempt gets the same number.
    WriteBytes(EncodeLine(line, rule, lines_ + 1));
    ++lines_;
}

void Writer::WriteLast(const Line& line)
{
    QByteArray bytes = EncodeLine(line, rule_, lines_ + 1);
    // Takes off the CR LF that EncodeLine puts at the end, so the file ends right after the text.
    bytes.chop(2);
    WriteBytes(bytes);
    ++lines_;
    // Set only after WriteBytes, which refuses all bytes once it is true.
    ended_ = true;
}

void Writer::WriteLine(QStringView text)
{
    Line l;
    l.Append(text);
    Write(l);
}

void Writer::WriteBytes(const QByteArray& bytes)
{
    if (committed_)
        throw Error(Error::Kind::Write, QStringLiteral("O arquivo %1 já foi gravado").arg(path_));
    if (ended_)
        throw Error(Error::Kind::Write, QStringLiteral("O arquivo %1 já recebeu a sua última linha").arg(path_));
    buffer_ += bytes;
    // The whole buffer goes out once it reaches the block size, so a piece may be larger than
    // kBlock by part of a line.
    if (buffer_.size() >= kBlock)
        Flush();
}

void Writer::Flush()
{
    file_->Write(buffer_);
    buffer_.clear();
}

void Writer::Commit()
{
    if (committed_)
        return;
    // The rest of the buffer has to reach the temporary file before it is renamed. A Commit that
    // throws leaves committed_ false.
    Flush();
    file_->Commit();
    committed_ = true;
}

// ---------------------------------------------------------------------------------------------
// Reader

LineReader::LineReader(const QString& path, bool refuseControls)
    : path_(path), file_(path), refuseControls_(refuseControls)
{
    if (!file_.open(QIODevice::ReadOnly)) {
        Error e(Error::Kind::Read,
                QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(path_, SystemReason(file_.errorString())));
        e.Path = path_;
        e.SystemText = file_.errorString();
        throw e;
    }
}

// Reads one block and adds its text to pending_, first dropping the lines already taken. Next must
// therefore work out its indexes again after each call.
bool LineReader::Fill()
{
    if (eof_)
        return false;
    QByteArray chunk = file_.read(kBlock);
    // An empty read means the end of the file or a failure; only the error state tells them apart.
    if (chunk.isEmpty() && file_.error() != QFileDevice::NoError) {
        Error e(Error::Kind::Read,
                QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(path_, SystemReason(file_.errorString())));
        e.Path = path_;
        e.SystemText = file_.errorString();
        throw e;
    }
    if (!started_) {
        started_ = true;
        // A byte-order mark may be cut by the block boundary only in files shorter than it.
        struct Mark {
            const char* bytes;
            qsizetype size;
            Encoding encoding;
            QStringConverter::Encoding qt;
        };
        static const Mark marks[] = {{"\xEF\xBB\xBF", 3, Encoding::Utf8, QStringConverter::Utf8},
                                     {"\xFF\xFE", 2, Encoding::Utf16LE, QStringConverter::Utf16LE},
                                     {"\xFE\xFF", 2, Encoding::Utf16BE, QStringConverter::Utf16BE}};
        // A mark selects the decoder and is removed from the text. Without one decoder_ stays
        // empty and the blocks are read as Windows-1252.
        for (const Mark& m : marks)
            if (chunk.startsWith(QByteArrayView(m.bytes, m.size))) {
                encoding_ = m.encoding;
                decoder_ = std::make_unique<QStringDecoder>(m.qt);
                chunk.remove(0, m.size);
                break;
            }
    }
    if (chunk.isEmpty())
        eof_ = true;
    // Taken lines are dropped once per block; doing it for each line would move the rest of the
    // buffer every time.
    if (start_ > 0) {
        pending_.remove(0, start_);
        start_ = 0;
    }
    if (decoder_) {
        // The decoder keeps its state between calls, so a character cut by the block boundary is
        // completed by the next block.
        pending_ += decoder_->decode(chunk);
        if (decoder_->hasError()) {
            Error e(Error::Kind::Encoding,
                    QStringLiteral("Linha %1 do arquivo %2: texto inválido na codificação indicada pela marca de "
                                   "ordem de bytes")
                        .arg(line_ + 1)
                        .arg(path_));
            e.Path = path_;
            e.Line = line_ + 1;
            throw e;
        }
    } else {
        pending_ += DecodeWindows1252(chunk);
    }
    return !chunk.isEmpty();
}

// Lines end at CR LF, CR or LF, also mixed in one file. The text after the last line end counts as
// a line only if it is not empty: "a\r\nb\r\n" and "a\r\nb" both give two lines, and an empty file
// gives none.
bool LineReader::Next(QString& line)
{
    qsizetype scan = start_;
    for (;;) {
        for (qsizetype i = scan; i < pending_.size(); ++i) {
            const QChar c = pending_.at(i);
            if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
                continue;
            if (c == QLatin1Char('\r') && i + 1 == pending_.size() && !eof_)
                break;  // the LF of a CR LF may be in the next block
            line = pending_.mid(start_, i - start_);
            const bool crlf = c == QLatin1Char('\r') && i + 1 < pending_.size() && pending_.at(i + 1) == QLatin1Char('\n');
            start_ = i + (crlf ? 2 : 1);
            ++line_;
            Check(line);
            return true;
        }
        if (eof_) {
            if (start_ >= pending_.size())
                return false;
            line = pending_.mid(start_);
            start_ = pending_.size();
            ++line_;
            Check(line);
            return true;
        }
        // Taken before Fill moves the text: with start_ 80 and 100 units pending, the 20
        // unfinished units move to the front and scanning goes on at index 20.
        const qsizetype consumed = start_;
        const qsizetype seen = pending_.size();
        Fill();
        // Fill drops what was already taken; go on scanning where the last scan stopped.
        scan = seen - consumed;
        // A CR left waiting at the end of the block must be looked at again, now that the unit
        // after it is known or the file has ended.
        if (scan > 0 && pending_.size() > scan - 1 && pending_.at(scan - 1) == QLatin1Char('\r'))
            --scan;
    }
}

void LineReader::Check(const QString& line) const
{
    if (!refuseControls_)
        return;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char16_t c = line.at(i).unicode();
        // Passes everything but U+0000 to U+001F and U+007F to U+009F; a tab is therefore refused
        // too. Line ends do not get here, as Next has cut them off.
        if (c >= 0x20 && c != 0x7F && (c < 0x80 || c > 0x9F))
            continue;
        const int position = static_cast<int>(i + 1);
        // An undefined byte decodes to its own number, so 0x81 arrives as U+0081 and can still be
        // reported as a byte. In a file with a byte-order mark the same value is an ordinary
        // control character.
        const bool undefined = encoding_ == Encoding::Windows1252 && c >= 0x80
                               && !Windows1252Defined(static_cast<unsigned char>(c));
        Error e(undefined ? Error::Kind::UndefinedByte : Error::Kind::Control,
                undefined ? QStringLiteral("Linha %1, posição %2: o byte %3 não é definido em Windows-1252")
                                .arg(line_)
                                .arg(position)
                                .arg(QStringLiteral("0x") + QString::number(c, 16).toUpper())
                          : QStringLiteral("Linha %1, posição %2: caractere de controle (%3)")
                                .arg(line_)
                                .arg(position)
                                .arg(CodePoint(c)));
        e.Path = path_;
        e.Line = line_;
        e.Position = position;
        e.Character = c;
        throw e;
    }
}

}  // namespace textfile
