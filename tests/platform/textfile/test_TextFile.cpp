// The record-file writer and line reader: the Windows-1252 table both ways, the two rules for a
// character the code page cannot hold, a target replaced only by a whole file (the previous one
// stays on every error, the cause named in Portuguese with the system's text), and lines read back one at a
// time whatever their breaks, encoding or block boundaries.
#include "textfile/TextFile.h"
#include "textfile/Windows1252.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace textfile;

namespace {

// A file that cannot be opened gives a marker text instead of empty bytes, so a missing file is
// not mistaken for an empty one.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
}

// Replaces the whole content, since opening with WriteOnly truncates. The file is closed on
// return, so the code under test finds the bytes on disk. A failed ASSERT leaves this helper only,
// not the test that called it.
void Put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Returns the message of the textfile error that f throws. Without an error the marker comes back,
// so a comparison with an expected message fails instead of passing unnoticed. Exceptions of other
// types go through to the test.
QString Failure(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.Message();
    }
    return QStringLiteral("<sem erro>");
}

TEST(Windows1252, EveryByteGoesBackToItself)
{
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // never end.
    for (int b = 0; b < 256; ++b) {
        const char16_t c = Windows1252Char(static_cast<unsigned char>(b));
        if (Windows1252Defined(static_cast<unsigned char>(b)))
            EXPECT_EQ(Windows1252Byte(c), b) << b;
        else
            EXPECT_EQ(Windows1252Byte(c), -1) << b;  // the C1 control it reads as has no byte
    }
    // The round trip alone would also pass if too many bytes were marked as undefined, so their
    // number is pinned as well.
    int undefined = 0;
    for (int b = 0x80; b <= 0x9F; ++b)
        undefined += Windows1252Defined(static_cast<unsigned char>(b)) ? 0 : 1;
    EXPECT_EQ(undefined, 5);
}

TEST(Windows1252, TheTwoRules)
{
    struct Case {
        const char16_t* text;
        QByteArray replaced;
        const char* refused;  // nullptr: encodes as replaced
    };
    // The last case is one character stored as two UTF-16 units. It must give a single "?" and be
    // named by its full code point, U+1F600, not by its halves.
    const Case cases[] = {
        {u"Ação é", "A\xE7\xE3o \xE9", nullptr},
        {u"€ – “x” … Ÿ", "\x80 \x96 \x93x\x94 \x85 \x9F", nullptr},
        {u"a\u0101b", "a?b", "O caractere \"\u0101\" (U+0101) não tem representação em Windows-1252"},
        {u"\u0081", "?", "O caractere \"\u0081\" (U+0081) não tem representação em Windows-1252"},
        {u"x\u009Dy", "x?y", "O caractere \"\u009D\" (U+009D) não tem representação em Windows-1252"},
        {u"x\U0001F600y", "x?y", "O caractere \"\U0001F600\" (U+1F600) não tem representação em Windows-1252"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(EncodeWindows1252(text, Unmappable::Replace), c.replaced) << text.toStdString();
        EXPECT_EQ(EncodeWindows1252Replacing(text), c.replaced) << text.toStdString();
        if (c.refused)
            EXPECT_EQ(Failure([&] { EncodeWindows1252(text, Unmappable::Refuse); }), QString::fromUtf8(c.refused));
        else
            EXPECT_EQ(EncodeWindows1252(text, Unmappable::Refuse), c.replaced);
        // Decoding gives one UTF-16 unit per byte, so the lengths agree, also where a "?" took the
        // place of a character.
        EXPECT_EQ(DecodeWindows1252(c.replaced).size(), c.replaced.size());
    }
}

TEST(Writer, RefusalNamesTheLineAndTheField)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("r.txt");
    Writer w(path, Unmappable::Refuse);
    w.WriteLine(u"primeira");
    Line l;
    // The line reads `|ok|Ωmega`. Positions count from 1 over the whole line, separators included,
    // so the Ω is at 5 and not at 1 within its field.
    l.Append(u"|").AppendField(u"ok", QStringLiteral("REG")).Append(u"|").AppendField(u"Ωmega", QStringLiteral("NOME"));
    try {
        w.Write(l);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), Error::Kind::Unmappable);
        EXPECT_EQ(e.Message(), "Linha 2, campo NOME: o caractere \"Ω\" (U+03A9) não tem representação em Windows-1252");
        EXPECT_EQ(e.Line, 2);
        EXPECT_EQ(e.Position, 5);
        EXPECT_EQ(e.Field, "NOME");
    }
    EXPECT_EQ(Failure([&] { w.WriteLine(u"abc\u0090"); }),
              "Linha 2, posição 4: o caractere \"\u0090\" (U+0090) não tem representação em Windows-1252");
}

TEST(Writer, TheTargetChangesOnlyWithTheWholeFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("r.txt");
    Put(path, "anterior\r\n");
    {
        // Leaving the block without Commit abandons the file, although no error occurred.
        Writer w(path, Unmappable::Replace);
        w.WriteLine(u"nunca confirmado");
    }
    EXPECT_EQ(Read(path), "anterior\r\n");
    {
        Writer w(path, Unmappable::Refuse);
        w.WriteLine(u"boa");
        // One good line followed by a refused one: the good line must not reach the target either,
        // because the writer is left without Commit.
        EXPECT_THROW(w.WriteLine(u"ruim \u4E2D"), Error);
    }
    EXPECT_EQ(Read(path), "anterior\r\n");
    // Nothing of the abandoned runs stays in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"r.txt"});

    // A file larger than the writer's block, with every line ended by CR LF.
    QByteArray expected;
    {
        Writer w(path, Unmappable::Replace);
        // The lines come to 348890 bytes, 13 fixed ones per line plus the digits of its number, so
        // data has to leave the writer's memory well before Commit.
        for (int i = 0; i < 20000; ++i) {
            w.WriteLine(QStringLiteral("linha %1 ação").arg(i));
            expected += "linha " + QByteArray::number(i) + " a\xE7\xE3o\r\n";
        }
        // The writer has taken in the full content by now, yet the target must still hold the old
        // text until Commit.
        EXPECT_EQ(Read(path), "anterior\r\n");
        w.Commit();
        EXPECT_EQ(w.LineCount(), 20000);
    }
    EXPECT_EQ(Read(path), expected);
}

// A closing line without a line end ends the file: it counts as a line, and nothing follows it.
TEST(Writer, LastLineWithoutLineEnd)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("r.txt");
    Writer w(path, Unmappable::Replace);
    w.WriteLine(u"primeira");
    Line fim;
    fim.AppendField(u"ação", QStringLiteral("FIM"));
    w.WriteLast(fim);
    EXPECT_EQ(w.LineCount(), 2);
    // The refused call leaves the writer usable: the Commit that follows succeeds and the file
    // ends in "ação" with no line break.
    EXPECT_THROW(w.WriteLine(u"depois"), Error);
    w.Commit();
    EXPECT_EQ(Read(path), "primeira\r\na\xE7\xE3o");
}

// A file-size limit stands for a full disk: the write fails without ending the process (no
// handler is set here), the message names the cause in Portuguese with the system's text after
// it, and the previous file stays.
TEST(Writer, WriteErrorsNameTheCauseAndKeepThePreviousFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("r.txt");
    Put(path, "anterior\r\n");

    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    // Only the soft limit is lowered, so the process may raise it again without special rights.
    // The loop asks for 10000 lines of 102 bytes, 1020000 in all, far above the 200000 allowed.
    small.rlim_cur = 200000;
    // Going over this limit raises SIGXFSZ, whose default action ends the process. With no handler
    // in the test, the writer itself has to see to it that only the error comes back.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString message;
    // The failure may surface in WriteLine or in Commit, depending on when the bytes go out, so
    // both are inside the try. If neither throws, the message stays empty and the comparison below
    // fails.
    try {
        Writer w(path, Unmappable::Replace);
        for (int i = 0; i < 10000; ++i)
            w.WriteLine(QString(100, QLatin1Char('x')));
        w.Commit();
    } catch (const Error& e) {
        message = e.Message();
        EXPECT_EQ(e.kind(), Error::Kind::Write);
        EXPECT_EQ(e.SystemText, "File too large");
    }
    // The limit holds for the whole process, so it is put back before anything else is written by
    // this test or a later one.
    setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_EQ(message, "Não foi possível gravar o arquivo " + path +
                           ": o arquivo passou do limite de tamanho de arquivo do sistema (File too large).");
    EXPECT_EQ(Read(path), "anterior\r\n");
    // Hidden files are listed too, so that a partial file under a dotted name would be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"r.txt"});
}

// A target that exists and is not a regular file is refused before anything is written, and stays
// what it was; a missing folder names its cause; a link is followed and stays a link.
TEST(Writer, TargetsThatAreNoRegularFile)
{
    QTemporaryDir dir;
    const QString pasta = dir.filePath("pasta");
    ASSERT_TRUE(QDir().mkdir(pasta));
    const QString fifo = dir.filePath("fila");
    // Opening a pipe for writing normally blocks until someone reads from it. The kind of target
    // has to be found out first, or the test would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        QString target;
        QString reason;
    } cases[] = {
        {QStringLiteral("/dev/full"), QStringLiteral("o destino é um dispositivo, não um arquivo comum.")},
        {QStringLiteral("/dev/null"), QStringLiteral("o destino é um dispositivo, não um arquivo comum.")},
        {pasta, QStringLiteral("o destino é uma pasta, não um arquivo.")},
        {fifo, QStringLiteral("o destino é um pipe, não um arquivo comum.")},
        {dir.filePath("nao/existe.txt"), QStringLiteral("arquivo ou pasta inexistente (No such file or directory).")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        struct stat antes {};
        // False for the target in the missing folder, which has no earlier state to compare with
        // afterwards.
        const bool existia = ::stat(QFile::encodeName(c.target).constData(), &antes) == 0;
        EXPECT_EQ(Failure([&] {
                      // Constructor, write and Commit share one call, so the test fixes the
                      // message but not which of the three steps refuses.
                      Writer w(c.target, Unmappable::Replace);
                      w.WriteLine(u"linha");
                      w.Commit();
                  }),
                  "Não foi possível gravar o arquivo " + c.target + ": " + c.reason);
        struct stat depois {};
        if (existia) {
            ASSERT_EQ(::stat(QFile::encodeName(c.target).constData(), &depois), 0);
            // The file type, and the device number below it, show that the target is still the
            // same kind of node and that no regular file was put in its place.
            EXPECT_EQ(depois.st_mode & S_IFMT, antes.st_mode & S_IFMT);
            EXPECT_EQ(depois.st_rdev, antes.st_rdev);
        }
    }
    // QDir lists a pipe under System, hence that flag. The folder is left out because directories
    // are not asked for, so the pipe is the one entry expected.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("fila")});

    const QString real = dir.filePath("real.txt");
    Put(real, "antes\r\n");
    const QString link = dir.filePath("link.txt");
    ASSERT_TRUE(QFile::link(real, link));
    Writer w(link, Unmappable::Replace);
    w.WriteLine(u"depois");
    w.Commit();
    // Replacing the link itself would leave a regular file here and the old text in real.txt; both
    // are checked.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Read(real), "depois\r\n");
}

// Reads to the end and checks on the way that line numbers start at 1 and advance by one per line.
// With refuse set, the reader's error passes through to the caller.
QStringList ReadAll(const QString& path, bool refuse = false)
{
    QStringList lines;
    LineReader r(path, refuse);
    QString l;
    while (r.Next(l)) {
        lines << l;
        EXPECT_EQ(r.LineNumber(), lines.size());
    }
    return lines;
}

// Builds the byte order mark and then two bytes per unit. Ω, U+03A9, becomes A9 03 in little
// endian and 03 A9 in big endian.
QByteArray Utf16(const QString& text, bool little)
{
    QByteArray r(little ? "\xFF\xFE" : "\xFE\xFF");
    for (QChar c : text) {
        const char lo = static_cast<char>(c.unicode() & 0xFF), hi = static_cast<char>(c.unicode() >> 8);
        r.append(little ? lo : hi).append(little ? hi : lo);
    }
    return r;
}

TEST(LineReader, BreaksEncodingsAndBlocks)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    };
    // A CR LF that falls on the reader's block boundary (65536 bytes).
    const QByteArray longLine(65535, 'a');
    // A break at the end of the file closes its line and does not open another: `a\r\nb\rc\nd\r\n`
    // gives four lines, and an empty file gives none. Bytes without a mark are read as
    // Windows-1252, so 0x80 comes out as the euro sign.
    const Case cases[] = {
        {"empty", "", {}},
        {"one line without a break", "abc", {"abc"}},
        {"CR LF, CR and LF", "a\r\nb\rc\nd\r\n", {"a", "b", "c", "d"}},
        {"empty lines inside", "a\r\n\r\nb\n", {"a", "", "b"}},
        {"Windows-1252", "S\xE3o \x80\r\n", {QString::fromUtf8("São €")}},
        {"UTF-8 with its mark", "\xEF\xBB\xBFS\xC3\xA3o\nx", {QString::fromUtf8("São"), "x"}},
        {"UTF-16 LE with its mark", Utf16(QString::fromUtf8("São\r\nΩ\r\n"), true), {QString::fromUtf8("São"), QString::fromUtf8("Ω")}},
        {"UTF-16 BE with its mark", Utf16(QString::fromUtf8("a\nb"), false), {"a", "b"}},
        {"CR LF across blocks", longLine + "\r\nz\r\n", {QString::fromLatin1(longLine), "z"}},
        {"CR last in a block", longLine + "\rz", {QString::fromLatin1(longLine), "z"}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString path = dir.filePath("l.txt");
        Put(path, c.bytes);
        EXPECT_EQ(ReadAll(path), c.lines) << c.name;
    }
}

TEST(LineReader, ControlsAndUndefinedBytesAreRefusedWhenAsked)
{
    struct Case {
        QByteArray bytes;
        const char* message;
    };
    // The first case needs QByteArrayLiteral, because a plain string would end at its zero byte,
    // and the split literal keeps the "f" from being read as part of the escape. In the last case
    // the mark takes up no position and C2 81 is one character, so the error is at 1 and names a
    // control instead of an undefined byte.
    const Case cases[] = {
        {QByteArrayLiteral("abc\r\nde\x00" "f\r\n"), "Linha 2, posição 3: caractere de controle (U+0000)"},
        {"a\tb", "Linha 1, posição 2: caractere de controle (U+0009)"},
        {"ok\nab\x7F", "Linha 2, posição 3: caractere de controle (U+007F)"},
        {"ok\nok\nx\x81", "Linha 3, posição 2: o byte 0x81 não é definido em Windows-1252"},
        {"\x9D", "Linha 1, posição 1: o byte 0x9D não é definido em Windows-1252"},
        {"\xEF\xBB\xBF\xC2\x81", "Linha 1, posição 1: caractere de controle (U+0081)"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("c.txt");
    for (const Case& c : cases) {
        Put(path, c.bytes);
        EXPECT_EQ(Failure([&] { ReadAll(path, true); }), QString::fromUtf8(c.message));
        // The same bytes are read without complaint when refusal is not asked for.
        EXPECT_NO_THROW(ReadAll(path, false));
    }
    // The error comes from opening the reader, before a line is asked for.
    EXPECT_EQ(Failure([&] { LineReader r(dir.filePath("x.txt")); }),
              "Não foi possível ler o arquivo " + dir.filePath("x.txt") + ": arquivo ou pasta inexistente (No such file or directory)");
}

}  // namespace
