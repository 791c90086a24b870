/*
 * Turns a digit text into bar and space widths by rejecting other input, padding to an even length
 * and weaving the width rows of two digits at a time between fixed start and stop patterns.
 */
#include "report/BarCode.h"

namespace report {

QString Interleaved2of5(const QString& digits)
{
    static const char* const widths[10] = {"00110", "10001", "01001", "11000", "00101",
                                           "10100", "01100", "00011", "10010", "01010"};
    if (digits.isEmpty())
        return {};
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
    const QString code = digits.size() % 2 ? QLatin1Char('0') + digits : digits;
    QString out = QStringLiteral("0000");
    out.reserve(4 + code.size() * 5 + 3);
    for (int i = 0; i + 1 < code.size(); i += 2) {
        const char* a = widths[code[i].unicode() - '0'];
        const char* b = widths[code[i + 1].unicode() - '0'];
        // "12" weaves "10001" with "01001" into "1001000011".
        for (int k = 0; k < 5; ++k) {
            out += QLatin1Char(a[k]);
            out += QLatin1Char(b[k]);
        }
    }
    out += QStringLiteral("100");
    return out;
}

}  // namespace report
