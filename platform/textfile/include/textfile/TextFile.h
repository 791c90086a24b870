#pragma once
// Record files: lines in Windows-1252 ended by CR LF, written through a TargetFile (a temporary
// file in the target's folder that replaces the target only once the whole file was written: on
// any error the previous file stays as it was), and read back line by line.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QStringView>

#include <memory>
#include <stdexcept>
#include <vector>

namespace textfile {

class TargetFile;

// What becomes of a character that Windows-1252 cannot hold (the five undefined bytes'
// characters included): written as "?", or refused with an error naming the line and field.
enum class Unmappable { Replace, Refuse };

// Every failure of the writer and the reader. Line and Position count from 1 (0: not known).
class Error : public std::runtime_error {
public:
    enum class Kind {
        Unmappable,     // a character without a Windows-1252 byte (Character, Line, Field)
        Write,          // the file could not be written (Path, SystemText)
        Read,           // the file could not be read (Path, SystemText)
        Control,        // a control character inside a line (Character, Line, Position)
        UndefinedByte,  // one of the five bytes Windows-1252 leaves undefined (Line, Position)
        Encoding,       // bytes that are not valid in the encoding the byte-order mark named (Line)
    };

    Error(Kind kind, QString message);

    Kind kind() const noexcept { return kind_; }
    const QString& Message() const noexcept { return message_; }
    QString Path;
    QString SystemText;
    QString Field;
    int Line = 0;
    int Position = 0;
    char32_t Character = 0;

private:
    Kind kind_;
    QString message_;
};

// A line given as its parts: fields carry a name that a refusal reports; other parts (the
// separators, a fixed-width record as a whole) are named by their position.
class Line {
public:
    Line& Append(QStringView text);
    Line& AppendField(QStringView text, const QString& name);

    const QString& Text() const { return text_; }
    // The field holding the character at index i ("posição N" outside every field).
    QString FieldAt(qsizetype i) const;

private:
    struct Span {
        qsizetype start, size;
        QString name;
    };
    QString text_;
    std::vector<Span> fields_;
};

// The bytes of the line followed by CR LF. LineNumber goes into a refusal.
QByteArray EncodeLine(const Line& line, Unmappable rule, int lineNumber);
// The bytes of a text with no line end; a refusal names the position of the character.
QByteArray EncodeWindows1252(QStringView text, Unmappable rule);

class Writer {
public:
    // Opens the temporary file beside Path; Error(Write) with the cause when it cannot (a target
    // that exists and is not a regular file included).
    Writer(const QString& path, Unmappable rule);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // The writer's rule, or the one given for this line.
    void Write(const Line& line);
    void Write(const Line& line, Unmappable rule);
    void WriteLine(QStringView text);
    // The file's last line, without a line end (layouts whose closing record ends the file);
    // nothing can be written after it.
    void WriteLast(const Line& line);
    // Writes what is left and puts the file under its name. Without it the target is untouched.
    void Commit();

    int LineCount() const { return lines_; }
    const QString& Path() const { return path_; }

private:
    void WriteBytes(const QByteArray& bytes);
    void Flush();

    QString path_;
    Unmappable rule_;
    std::unique_ptr<TargetFile> file_;
    QByteArray buffer_;
    int lines_ = 0;
    bool committed_ = false;
    bool ended_ = false;
};

// Reads a text file one line at a time (CR LF, CR or LF; a final break opens no empty line). A
// byte-order mark selects UTF-8, UTF-16 LE or UTF-16 BE; without one the bytes are Windows-1252.
class LineReader {
public:
    enum class Encoding { Windows1252, Utf8, Utf16LE, Utf16BE };

    // RefuseControls: a control character (C0, DEL, C1) inside a line, or one of the five
    // undefined bytes, is an error naming the line and the position.
    explicit LineReader(const QString& path, bool refuseControls = false);

    // The next line without its break; false at the end of the file.
    bool Next(QString& line);
    // The number of the line Next gave last.
    int LineNumber() const { return line_; }
    Encoding encoding() const { return encoding_; }

private:
    bool Fill();
    void Check(const QString& line) const;

    QString path_;
    QFile file_;
    bool refuseControls_;
    Encoding encoding_ = Encoding::Windows1252;
    std::unique_ptr<QStringDecoder> decoder_;
    QString pending_;
    qsizetype start_ = 0;
    bool started_ = false;
    bool eof_ = false;
    int line_ = 0;
};

}  // namespace textfile
