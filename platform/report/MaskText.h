#pragma once
// Edit masks as the reports print them ("99.999.999/9999-99;0;_" for a CNPJ held as digits).

#include <QString>

namespace report {

// The text laid into the mask. The mask has up to three parts separated by ";": the pattern, "0"
// when the text holds only the characters to fill in (default) or "1" when it holds the
// literals too, and the character shown for a position the text does not fill (default "_").
// Pattern: 0 9 # L l A a C c take a character of the text; \ makes the next character a
// literal; > and < turn what follows to upper and lower case, <> ends that; ! fills from the
// right (missing characters lead); any other character is a literal.
// Characters beyond the pattern are dropped.
QString FormatMaskText(const QString& mask, const QString& text);

}  // namespace report
