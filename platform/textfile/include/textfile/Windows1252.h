#pragma once
// The Windows-1252 code page: the one table of the bytes 0x80-0x9F, and the encoding and
// decoding built on it. No system code page and no locale take part.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace textfile {

// The byte of a character, -1 when the code page has none. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) are nobody's byte: U+0081 and its kin have none.
int Windows1252Byte(char32_t c);
// The character a byte stands for; the five undefined bytes give the C1 control of the same
// number, as Windows reads them.
char16_t Windows1252Char(unsigned char b);
// False for the five undefined bytes.
bool Windows1252Defined(unsigned char b);

QString DecodeWindows1252(QByteArrayView bytes);

// The bytes of a text with "?" for each character the code page cannot hold (one for a
// character outside the basic plane).
QByteArray EncodeWindows1252Replacing(QStringView text);

}  // namespace textfile
