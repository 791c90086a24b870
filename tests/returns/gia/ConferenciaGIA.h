#pragma once
// Checks over a whole São Paulo GIA file, independent of the exporter: every line's width by its
// record (the record tables' widths, typed here), and the counts each record announces against
// the lines that follow it. Each returns the faults found, one text each (empty: none).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace giateste {

// Width of each record of the São Paulo file; CR 28 carries its authorization code as stored.
// DigitosNota: CR 18's invoice number (9 in version 02.10).
inline int LarguraSP(const QByteArray& cr, int DigitosNota = 6)
{
    if (cr == "01") return 2 + 2 + 8 + 6 + 4 + 4 + 4;
    if (cr == "05") return 2 + 12 + 14 + 7 + 2 + 6 + 6 + 2 + 1 + 1 + 15 + 15 + 14 + 1 + 15 + 32 + 4 + 4 + 4 + 4 + 4;
    if (cr == "10") return 2 + 6 + 9 * 15 + 4;
    if (cr == "14") return 2 + 2 + 9 * 15 + 1 + 4;
    if (cr == "18") return 2 + DigitosNota + 8 + 15 + 14 + 5;
    if (cr == "20") return 2 + 5 + 15 + 1 + 100 + 300 + 4 * 4;
    if (cr == "25" || cr == "26" || cr == "27") return 2 + 12 + 6 + 15;
    if (cr == "30") return 2 + 2 + 5 + 15;
    if (cr == "31") return 2 + 15;
    return -1;
}

// The lines of a file that ends every line with CR LF (a missing final CR LF is a fault).
inline QList<QByteArray> Linhas(const QByteArray& arquivo, QStringList* falhas = nullptr)
{
    QList<QByteArray> r;
    if (arquivo.isEmpty())
        return r;
    if (!arquivo.endsWith("\r\n") && falhas)
        *falhas << QStringLiteral("o arquivo não termina em CR LF");
    QList<QByteArray> partes = arquivo.split('\n');
    partes.removeLast();
    for (QByteArray& p : partes) {
        if (!p.endsWith('\r') && falhas)
            *falhas << QStringLiteral("linha sem CR: %1").arg(QString::fromLatin1(p.left(20)));
        p.chop(p.endsWith('\r') ? 1 : 0);
        r << p;
    }
    return r;
}

inline QStringList ConfereLarguras(const QByteArray& arquivo, int DigitosNota = 6)
{
    QStringList falhas;
    int n = 0;
    for (const QByteArray& l : Linhas(arquivo, &falhas)) {
        ++n;
        const QByteArray cr = l.left(2);
        if (cr == "28") {
            if (l.size() < 2 + 15)
                falhas << QStringLiteral("linha %1 (CR 28): %2 caracteres").arg(n).arg(l.size());
            continue;
        }
        const int esperado = LarguraSP(cr, DigitosNota);
        if (esperado < 0)
            falhas << QStringLiteral("linha %1: registro desconhecido \"%2\"").arg(n).arg(QString::fromLatin1(cr));
        else if (l.size() != esperado)
            falhas << QStringLiteral("linha %1 (CR %2): %3 caracteres, esperados %4")
                          .arg(n).arg(QString::fromLatin1(cr)).arg(l.size()).arg(esperado);
    }
    return falhas;
}

inline int Numero(const QByteArray& l, int inicio, int tamanho) { return l.mid(inicio, tamanho).toInt(); }

// CR 05's four counts against the CR 10, 20, 30 and 31 lines; each CR 10's count against its
// CR 14 lines; each CR 14's benefit and count against its CR 18 lines; each CR 20's four counts
// against its CR 25 to CR 28 lines.
inline QStringList ConfereContagens(const QByteArray& arquivo)
{
    QStringList falhas;
    const QList<QByteArray> ls = Linhas(arquivo);
    int cr05 = -1;
    int total[4] = {0, 0, 0, 0};
    for (int i = 0; i < ls.size(); ++i) {
        const QByteArray cr = ls[i].left(2);
        if (cr == "05") cr05 = i;
        if (cr == "10") ++total[0];
        if (cr == "20") ++total[1];
        if (cr == "30") ++total[2];
        if (cr == "31") ++total[3];
        if (cr == "10") {
            int n14 = 0;
            for (int j = i + 1; j < ls.size() && (ls[j].startsWith("14") || ls[j].startsWith("18")); ++j)
                n14 += ls[j].startsWith("14");
            if (Numero(ls[i], 143, 4) != n14)
                falhas << QStringLiteral("linha %1: CR 10 anuncia %2 CR 14, seguem %3").arg(i + 1).arg(Numero(ls[i], 143, 4)).arg(n14);
        }
        if (cr == "14") {
            int n18 = 0;
            for (int j = i + 1; j < ls.size() && ls[j].startsWith("18"); ++j)
                ++n18;
            if (Numero(ls[i], 140, 4) != n18 || ls[i].mid(139, 1) != (n18 ? "1" : "0"))
                falhas << QStringLiteral("linha %1: CR 14 anuncia %2/%3 CR 18, seguem %4")
                              .arg(i + 1).arg(QString::fromLatin1(ls[i].mid(139, 1))).arg(Numero(ls[i], 140, 4)).arg(n18);
        }
        if (cr == "20") {
            int n[4] = {0, 0, 0, 0};
            for (int j = i + 1; j < ls.size(); ++j) {
                const int t = ls[j].left(2).toInt() - 25;
                if (t < 0 || t > 3)
                    break;
                ++n[t];
            }
            for (int t = 0; t < 4; ++t)
                if (Numero(ls[i], 423 + 4 * t, 4) != n[t])
                    falhas << QStringLiteral("linha %1: CR 20 anuncia %2 CR %3, seguem %4")
                                  .arg(i + 1).arg(Numero(ls[i], 423 + 4 * t, 4)).arg(25 + t).arg(n[t]);
        }
    }
    if (cr05 < 0) {
        falhas << QStringLiteral("sem CR 05");
        return falhas;
    }
    for (int t = 0; t < 4; ++t)
        if (Numero(ls[cr05], 149 + 4 * t, 4) != total[t])
            falhas << QStringLiteral("CR 05 anuncia %1 na contagem %2, o arquivo tem %3")
                          .arg(Numero(ls[cr05], 149 + 4 * t, 4)).arg(t + 1).arg(total[t]);
    return falhas;
}

}  // namespace giateste
