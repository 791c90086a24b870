#pragma once
// Checks of a DIEF file that know nothing of the exporter: every line's width by its subtype, as
// the layout gives it, and the totals the layout ties together.
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <map>

namespace diefteste {

inline QList<QByteArray> Linhas(const QByteArray& bytes)
{
    QList<QByteArray> r = bytes.split('\n');
    if (!r.isEmpty() && r.last().isEmpty())
        r.removeLast();
    for (QByteArray& l : r)
        if (l.endsWith('\r'))
            l.chop(1);
    return r;
}

// Every line ends with CR LF and has its subtype's width.
inline QStringList ConfereLarguras(const QByteArray& bytes)
{
    static const std::map<QByteArray, int> largura{{"8810", 687}, {"8811", 78}, {"8812", 46}, {"8813", 158},
                                                    {"8814", 60},  {"8815", 60}, {"8818", 144}, {"8819", 242},
                                                    {"8820", 130}, {"8821", 56}, {"8823", 57}};
    QStringList erros;
    if (!bytes.endsWith("\r\n"))
        erros << QStringLiteral("o arquivo não termina em CR LF");
    if (bytes.count('\n') != bytes.count("\r\n"))
        erros << QStringLiteral("quebra de linha sem CR");
    int n = 0;
    for (const QByteArray& l : Linhas(bytes)) {
        ++n;
        auto it = largura.find(l.left(4));
        if (it == largura.end())
            erros << QStringLiteral("linha %1: subtipo %2 desconhecido").arg(n).arg(QString::fromLatin1(l.left(4)));
        else if (l.size() != it->second)
            erros << QStringLiteral("linha %1 (%2): %3 em vez de %4").arg(n).arg(QString::fromLatin1(l.left(4))).arg(l.size()).arg(it->second);
    }
    return erros;
}

// The amount of the 14-digit field N (1-based) after the four type characters.
inline qint64 Campo(const QByteArray& linha, int n) { return linha.mid(4 + 14 * (n - 3), 14).toLongLong(); }

// 88-18: field 12 = 3 + 4 + 8; 88-19: field 19 = 3 + 4 + 5 + 18; 88-13: the total is the sum of
// the ten codes; 88-14 and 88-15: the total leaves out the third code.
inline QStringList ConfereTotais(const QByteArray& bytes)
{
    QStringList erros;
    for (const QByteArray& l : Linhas(bytes)) {
        const QByteArray t = l.left(4);
        if (t == "8818" && Campo(l, 12) != Campo(l, 3) + Campo(l, 4) + Campo(l, 8))
            erros << QStringLiteral("88-18: total %1").arg(Campo(l, 12));
        if (t == "8819" && Campo(l, 19) != Campo(l, 3) + Campo(l, 4) + Campo(l, 5) + Campo(l, 18))
            erros << QStringLiteral("88-19: total %1").arg(Campo(l, 19));
        if (t == "8813") {
            qint64 s = 0;
            for (int i = 3; i < 13; ++i)
                s += Campo(l, i);
            if (s != Campo(l, 13))
                erros << QStringLiteral("88-13: total %1, soma %2").arg(Campo(l, 13)).arg(s);
        }
        if ((t == "8814" || t == "8815") && Campo(l, 6) != Campo(l, 3) + Campo(l, 4))
            erros << QStringLiteral("%1: total %2").arg(QString::fromLatin1(t)).arg(Campo(l, 6));
    }
    return erros;
}

}  // namespace diefteste
