/*
 * Converts between UTF-16 text and Windows-1252 bytes. Outside 0x80 to 0x9F a byte equals its code
 * point, so only that range goes through kHigh, which serves both directions. An undefined byte
 * decodes to its own number, but that code point has no byte when encoding.
 */
#include "textfile/Windows1252.h"

#include <array>

namespace textfile {

namespace {

// Code points of the bytes 0x80 to 0x9F; 0 where the code page defines no character.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

int Windows1252Byte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    if (c <= 0x9F)
        return -1;
    // The index gives the byte: U+20AC at index 0 is 0x80, and U+0192 at index 3 is 0x83.
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] != 0 && kHigh[i] == c)
            return static_cast<int>(0x80 + i);
    return -1;
}

char16_t Windows1252Char(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0)
        return kHigh[b - 0x80];
    return b;
}

bool Windows1252Defined(unsigned char b)
{
    return b < 0x80 || b > 0x9F || kHigh[b - 0x80] != 0;
}

QString DecodeWindows1252(QByteArrayView bytes)
{
    // Each byte gives exactly one unit, so the size is known and the loop fills every
    // uninitialised place.
    QString r(bytes.size(), Qt::Uninitialized);
    QChar* out = r.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(Windows1252Char(static_cast<unsigned char>(bytes[i])));
    return r;
}

QByteArray EncodeWindows1252Replacing(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        // A pair gives one '?', not two; a lone surrogate finds no byte and gives one as well.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            out.append('?');
            continue;
        }
        const int b = Windows1252Byte(ch.unicode());
        out.append(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

}  // namespace textfile
