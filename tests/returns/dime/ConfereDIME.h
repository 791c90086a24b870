#pragma once
// Two checks over a whole DIME file, independent of the exporter: every line against the record
// tables (width and the kind of every field), and the totals that must agree between records.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace dimeteste {

// The fields of each record: width and kind ('9' digits, 'X' any character, 'V' an amount: 17
// digits). Typed from the record tables.
struct Campo {
    int largura;
    char tipo;
};
inline const QMap<QByteArray, QList<Campo>>& Registros()
{
    static const QList<Campo> item{{2, '9'}, {2, '9'}, {3, '9'}, {17, 'V'}};
    static const QMap<QByteArray, QList<Campo>> r{
        {"20", {{2, '9'}, {2, 'X'}, {11, '9'}, {50, 'X'}}},
        {"21", {{2, '9'}, {2, '9'}, {9, '9'}, {50, 'X'}, {6, '9'}, {11, '9'}, {5, '9'}}},
        {"22", {{2, '9'}, {2, '9'}, {5, '9'}, {17, 'V'}, {17, 'V'}, {17, 'V'}, {17, 'V'}, {17, 'V'}}},
        {"23", {{2, '9'}, {2, '9'}, {5, '9'}, {17, 'V'}, {17, 'V'}, {17, 'V'}, {17, 'V'}, {17, 'V'}}},
        {"24", item}, {"25", item}, {"26", item}, {"30", item}, {"32", item}, {"51", item},
        {"80", item}, {"81", item}, {"82", item}, {"83", item}, {"84", item},
        {"33", {{2, '9'}, {2, '9'}, {1, '9'}, {4, '9'}, {8, '9'}, {17, 'V'}, {5, '9'}, {15, '9'}}},
        {"46", {{2, '9'}, {2, '9'}, {3, '9'}, {15, '9'}, {17, 'V'}, {2, '9'}}},
        {"47", {{2, '9'}, {2, '9'}, {5, '9'}, {17, 'V'}}},
        {"49", {{2, '9'}, {2, '9'}, {2, 'X'}, {17, 'V'}, {17, 'V'}, {17, 'V'}, {17, 'V'}, {17, 'V'}}},
        {"50", {{2, '9'}, {2, '9'}, {2, 'X'}, {17, 'V'}, {17, 'V'}, {17, 'V'}, {17, 'V'}, {17, 'V'}, {17, 'V'}}},
        {"98", {{2, '9'}, {2, 'X'}, {5, '9'}}},
        {"99", {{2, '9'}, {2, 'X'}, {5, '9'}, {5, '9'}}}};
    return r;
}

// The file's lines without their CR LF; a line without CR LF is reported by ConfereLarguras.
inline QList<QByteArray> Linhas(const QByteArray& arquivo)
{
    QList<QByteArray> l = arquivo.split('\n');
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    for (QByteArray& x : l)
        if (x.endsWith('\r'))
            x.chop(1);
    return l;
}

inline QStringList ConfereLarguras(const QByteArray& arquivo)
{
    QStringList erros;
    if (!arquivo.endsWith("\r\n"))
        erros << QStringLiteral("o arquivo não termina em CR LF");
    if (arquivo.count('\n') != arquivo.count("\r\n"))
        erros << QStringLiteral("linha sem CR LF");
    const QList<QByteArray> linhas = Linhas(arquivo);
    for (int n = 0; n < linhas.size(); ++n) {
        const QByteArray& l = linhas[n];
        const QString onde = QStringLiteral("linha %1 (%2)").arg(n + 1).arg(QString::fromLatin1(l.left(2)));
        auto it = Registros().find(l.left(2));
        if (it == Registros().end()) {
            erros << onde + QStringLiteral(": tipo desconhecido");
            continue;
        }
        int largura = 0;
        for (const Campo& c : *it)
            largura += c.largura;
        if (l.size() != largura) {
            erros << onde + QStringLiteral(": %1 caracteres, esperados %2").arg(l.size()).arg(largura);
            continue;
        }
        int pos = 0;
        for (const Campo& c : *it) {
            const QByteArray v = l.mid(pos, c.largura);
            if (c.tipo != 'X')
                for (char ch : v)
                    if (ch < '0' || ch > '9') {
                        erros << onde + QStringLiteral(": campo na posição %1 não é numérico: \"%2\"")
                                            .arg(pos + 1)
                                            .arg(QString::fromLatin1(v));
                        break;
                    }
            pos += c.largura;
        }
        if (l.startsWith("21") && l.mid(4 + 9 + 50 + 6 + 11, 5) == "00000")
            erros << onde + QStringLiteral(": quantidade de trabalhadores 0");
    }
    return erros;
}

// The amount of an item line of record Tipo ("24", "010"); 0 when the line is not there.
inline qint64 Item(const QList<QByteArray>& linhas, const char* tipo, const char* item)
{
    for (const QByteArray& l : linhas)
        if (l.startsWith(tipo) && l.mid(4, 3) == item)
            return l.mid(7, 17).toLongLong();
    return 0;
}

// Σ of the amount at column (from 0) of the lines of a type, and of a per-CFOP amount field.
inline qint64 Soma(const QList<QByteArray>& linhas, const char* tipo, int coluna)
{
    qint64 s = 0;
    for (const QByteArray& l : linhas)
        if (l.startsWith(tipo))
            s += l.mid(coluna, 17).toLongLong();
    return s;
}

// The totals that must agree inside the file; with Cabecalho (the assessment's TOTAL_DEBITO and
// TOTAL_CREDITO in cents) also those against it.
inline QStringList ConfereTotais(const QByteArray& arquivo, qint64 totalDebito = -1, qint64 totalCredito = -1)
{
    QStringList erros;
    const QList<QByteArray> linhas = Linhas(arquivo);
    auto confere = [&erros](const QString& o, qint64 a, qint64 b) {
        if (a != b)
            erros << QStringLiteral("%1: %2 <> %3").arg(o).arg(a).arg(b);
    };
    const char* entradas[] = {"010", "020", "030", "040", "050"};
    const char* saidas[] = {"060", "070", "080", "090", "100"};
    for (int i = 0; i < 5; ++i) {
        confere(QStringLiteral("24 %1 = Σ22").arg(QString::fromLatin1(entradas[i])), Item(linhas, "24", entradas[i]),
                Soma(linhas, "22", 9 + 17 * i));
        confere(QStringLiteral("24 %1 = Σ23").arg(QString::fromLatin1(saidas[i])), Item(linhas, "24", saidas[i]),
                Soma(linhas, "23", 9 + 17 * i));
    }
    confere(QStringLiteral("25 990 = Σ itens"), Item(linhas, "25", "990"),
            Item(linhas, "25", "010") + Item(linhas, "25", "050") + Item(linhas, "25", "070"));
    confere(QStringLiteral("26 990 = Σ itens"), Item(linhas, "26", "990"),
            Item(linhas, "26", "010") + Item(linhas, "26", "020") + Item(linhas, "26", "070") + Item(linhas, "26", "160"));
    confere(QStringLiteral("24 080 = 25 010"), Item(linhas, "24", "080"), Item(linhas, "25", "010"));
    confere(QStringLiteral("24 030 = 26 020"), Item(linhas, "24", "030"), Item(linhas, "26", "020"));
    if (totalDebito >= 0)
        confere(QStringLiteral("25 990 = TOTAL_DEBITO"), Item(linhas, "25", "990"), totalDebito);
    if (totalCredito >= 0)
        confere(QStringLiteral("26 990 = TOTAL_CREDITO"), Item(linhas, "26", "990"), totalCredito);
    // The typed lists' totals.
    auto total = [&](const char* tipo, int chave, const QByteArray& marca, int coluna) {
        qint64 s = 0, t = -1;
        for (const QByteArray& l : linhas)
            if (l.startsWith(tipo)) {
                if (l.mid(chave, marca.size()) == marca)
                    t = l.mid(coluna, 17).toLongLong();
                else
                    s += l.mid(coluna, 17).toLongLong();
            }
        if (s > 0 || t >= 0)
            confere(QStringLiteral("%1 total = Σ linhas").arg(QString::fromLatin1(tipo)), t, s);
    };
    total("46", 4, "990", 22);
    total("47", 4, "99999", 9);
    for (int i = 0; i < 5; ++i)
        total("49", 4, "TT", 6 + 17 * i);
    for (int i = 0; i < 6; ++i)
        total("50", 4, "TT", 6 + 17 * i);
    confere(QStringLiteral("51 980 = Σ itens"), Item(linhas, "51", "980"),
            Item(linhas, "51", "010") + Item(linhas, "51", "020") + Item(linhas, "51", "030") + Item(linhas, "51", "040")
                + Item(linhas, "51", "050"));
    confere(QStringLiteral("51 990 = Σ itens"), Item(linhas, "51", "990"),
            Item(linhas, "51", "060") + Item(linhas, "51", "070") + Item(linhas, "51", "080") + Item(linhas, "51", "090"));
    // The closing counts.
    int antes98 = -1;
    for (int n = 0; n < linhas.size(); ++n)
        if (linhas[n].startsWith("98"))
            antes98 = n;
    if (antes98 < 0 || linhas.size() < 2 || !linhas.last().startsWith("99")) {
        erros << QStringLiteral("sem os registros 98 e 99 no fim");
    } else {
        confere(QStringLiteral("98 = linhas antes"), linhas[antes98].mid(4, 5).toLongLong(), antes98);
        confere(QStringLiteral("99 = linhas"), linhas.last().mid(4, 5).toLongLong(), linhas.size());
        confere(QStringLiteral("99 declarações"), linhas.last().mid(9, 5).toLongLong(), 1);
    }
    return erros;
}

}  // namespace dimeteste
