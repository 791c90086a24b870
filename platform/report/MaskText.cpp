/*
 * Lays text into an edit mask in three steps: the mask is split into pattern, literal flag and
 * blank character, the pattern is parsed into cells, and the input characters are poured into
 * those cells. Escapes and case marks are settled while parsing, so the final loop deals with
 * plain cells.
 */
#include "report/MaskText.h"

#include <vector>

namespace report {

namespace {

// One printed position, either a fixed literal or an input cell; caseMode matters for input cells
// alone.
struct Slot {
    bool input = false;
    QChar literal;
    int caseMode = 0;  // 1 upper, -1 lower
};

bool isInput(QChar c)
{
    static const QString inputs = QStringLiteral("09#LlAaCc");
    return inputs.contains(c);
}

}  // namespace

QString FormatMaskText(const QString& mask, const QString& text)
{
    // Split off the two trailing parts (the pattern itself may hold an escaped ";").
    QString pattern = mask;
    bool saveLiterals = false;
    QChar blank = QLatin1Char('_');
    {
        const int last = int(mask.lastIndexOf(QLatin1Char(';')));
        // With the separator at index 0 the search would start from -1, which Qt takes as the last
        // character, and find the same one again.
        const int prev = last > 0 ? int(mask.lastIndexOf(QLatin1Char(';'), last - 1)) : -1;
        auto escaped = [&](int at) { return at > 0 && mask[at - 1] == QLatin1Char('\\'); };
        if (prev >= 0 && !escaped(prev) && !escaped(last)) {
            pattern = mask.left(prev);
            saveLiterals = mask.mid(prev + 1, last - prev - 1).trimmed() == QLatin1String("1");
            const QString b = mask.mid(last + 1);
            if (!b.isEmpty())
                blank = b[0];
        } else if (last >= 0 && !escaped(last)) {
            pattern = mask.left(last);
            saveLiterals = mask.mid(last + 1).trimmed() == QLatin1String("1");
        }
    }

    std::vector<Slot> cells;
    bool fromRight = false;
    int caseMode = 0;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            cells.push_back({false, pattern[++i], 0});
        } else if (c == QLatin1Char('!')) {
            fromRight = true;
        } else if (c == QLatin1Char('<') && i + 1 < pattern.size() && pattern[i + 1] == QLatin1Char('>')) {
            // Tested before the single marks, or "<>" would read as lower and then upper case and
            // leave upper on.
            caseMode = 0;
            ++i;
        } else if (c == QLatin1Char('>')) {
            caseMode = 1;
        } else if (c == QLatin1Char('<')) {
            caseMode = -1;
        } else if (isInput(c)) {
            cells.push_back({true, QChar(), caseMode});
        } else {
            cells.push_back({false, c, 0});
        }
    }

    // The characters that go into the input positions.
    QString data;
    if (saveLiterals) {
        int t = 0;
        for (const Slot& s : cells) {
            if (t >= text.size())
                break;
            // A literal absent from the text costs nothing: for 99/99 both "12/34" and "1234" give
            // the data 1234.
            if (s.input)
                data += text[t++];
            else if (text[t] == s.literal)
                ++t;
        }
    } else {
        data = text;
    }
    int inputs = 0;
    for (const Slot& s : cells)
        inputs += s.input ? 1 : 0;
    if (data.size() > inputs)
        data.truncate(inputs);
    const int missing = inputs - int(data.size());

    QString out;
    int k = 0;  // input position
    int d = 0;  // data character
    for (const Slot& s : cells) {
        if (!s.input) {
            out += s.literal;
            continue;
        }
        // Pattern 99/99 with "123" has one missing character: filled from the left it gives
        // "12/3_", with "!" it gives "_1/23".
        const bool empty = fromRight ? k < missing : d >= data.size();
        ++k;
        if (empty) {
            out += blank;
            continue;
        }
        QChar c = data[d++];
        if (s.caseMode > 0)
            c = c.toUpper();
        else if (s.caseMode < 0)
            c = c.toLower();
        out += c;
    }
    return out;
}

}  // namespace report
