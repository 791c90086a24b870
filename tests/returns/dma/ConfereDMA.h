/*
 * Compares a DMA file with a table of record layouts and returns the problems found as texts; an
 * empty list means that it passed. Confere cuts the file into lines with Linhas, looks each one up
 * in Registros by its first two characters and reads single fields through CampoDe. It goes
 * through the lines once, counting the 01 lines on the way, so the trailer is compared with what
 * came before it. Apart from the constant table nothing is kept between calls.
 */
#pragma once
// Checks over a whole DMA file, independent of the exporter: every line against the record tables
// (width and the kind of every field), the trailer's count of establishments and record 13's
// total against its fields.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace dmateste {

// The fields of each record: width and kind ('9' digits, 'X' any character, 'V' an amount in
// cents, digits only). Typed from the record tables.
struct Campo {
    int largura;
    // Confere treats '9' and 'V' alike: a blank or a minus sign is an error in both.
    char tipo;
};
// Built on the first call and then shared. The common prefix `c` takes 16 characters and indexes 0
// to 3, so a record's own fields start at index 4; record 08 is 16 + 2 + 5 × 12 = 78 wide.
inline const QMap<QByteArray, QList<Campo>>& Registros()
{
    // Type, year, month and registration of records 01 to 22.
    const QList<Campo> c{{2, '9'}, {4, '9'}, {2, '9'}, {8, '9'}};
    const Campo v{12, 'V'};
    static const QMap<QByteArray, QList<Campo>> r{
        {"00", {{2, '9'}, {5, 'X'}, {1, 'X'}, {11, '9'}, {35, 'X'}, {4, '9'}}},
        {"01", c + QList<Campo>{{1, 'X'}, {1, 'X'}, {1, 'X'}, {1, 'X'}, {8, '9'}, {50, 'X'}, {5, '9'}, {7, '9'}, {2, '9'}, {1, 'X'}}},
        {"08", c + QList<Campo>{{2, 'X'}, v, v, v, v, v}},
        {"09", c + QList<Campo>{{2, 'X'}, v, v, v, v, v, v}},
        {"10", c + QList<Campo>{{1, 'X'}, {1, '9'}, {2, 'X'}, v, v, v, v}},
        {"11", c + QList<Campo>{{1, 'X'}, {1, '9'}, {2, 'X'}, v, v, v, v}},
        {"13", c + QList<Campo>{{1, 'X'}, v, v, v, v, v, {11, 'V'}, v}},
        {"14", c + QList<Campo>{v, v, v, v, v, v, v}},
        {"15", c + QList<Campo>{v, v, v, v, v, v, v}},
        {"16", c + QList<Campo>{v, v, v, v, v, v}},
        {"17", c + QList<Campo>{{6, '9'}, {7, '9'}, {11, 'V'}, v, v, v, v, v}},
        {"21", c + QList<Campo>{{7, 'X'}, {2, 'X'}, {35, 'X'}, {3, 'X'}, {30, 'X'}, {2, 'X'}}},
        {"22", c + QList<Campo>{{16, 'X'}, {9, 'X'}, {16, 'X'}, {8, 'X'}, {5, 'X'}, {30, 'X'}}},
        {"99", {{2, '9'}, {5, '9'}}}};
    return r;
}

// The file's lines without their CR LF.
inline QList<QByteArray> Linhas(const QByteArray& arquivo)
{
    // A final LF leaves one empty piece after it, and only that one is dropped; a blank line
    // elsewhere stays and is reported as an unknown type.
    QList<QByteArray> l = arquivo.split('\n');
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    for (QByteArray& x : l)
        if (x.endsWith('\r'))
            x.chop(1);
    return l;
}

// The field Indice (from 0) of a line, by its record's table.
inline QByteArray CampoDe(const QByteArray& linha, int indice)
{
    // An unknown record gives an empty list, so the result is empty, as for an index past the last
    // field. For "9900003", index 1 skips 2 characters and gives "00003".
    const QList<Campo>& campos = Registros().value(linha.left(2));
    int pos = 0;
    for (int i = 0; i < indice && i < campos.size(); ++i)
        pos += campos[i].largura;
    return indice < campos.size() ? linha.mid(pos, campos[indice].largura) : QByteArray();
}

inline QStringList Confere(const QByteArray& arquivo)
{
    QStringList erros;
    if (!arquivo.endsWith("\r\n"))
        erros << QStringLiteral("o arquivo não termina em CR LF");
    // An LF without its CR makes the first count larger. This has to look at the raw bytes,
    // because Linhas removes the CR.
    if (arquivo.count('\n') != arquivo.count("\r\n"))
        erros << QStringLiteral("linha sem CR LF");
    const QList<QByteArray> linhas = Linhas(arquivo);
    int estabelecimentos = 0;
    for (int n = 0; n < linhas.size(); ++n) {
        const QByteArray& l = linhas[n];
        const QString onde = QStringLiteral("linha %1 (%2)").arg(n + 1).arg(QString::fromLatin1(l.left(2)));
        if (l.startsWith("01"))
            ++estabelecimentos;
        if (l.startsWith("99") && n + 1 != linhas.size())
            erros << onde + QStringLiteral(": o trailer não é a última linha");
        // Without establishments the trailer is "99" alone.
        if (l == "99") {
            // Handled before the width check, which expects 7 characters of a record 99 and would
            // reject this form.
            if (estabelecimentos != 0)
                erros << onde + QStringLiteral(": trailer sem a quantidade de %1 estabelecimentos").arg(estabelecimentos);
            continue;
        }
        auto it = Registros().find(l.left(2));
        if (it == Registros().end()) {
            erros << onde + QStringLiteral(": tipo desconhecido");
            continue;
        }
        int largura = 0;
        for (const Campo& c : *it)
            largura += c.largura;
        // With a wrong width the field positions cannot be relied on, so the line's fields are not
        // examined.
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
                        // One error per field is enough; the position is reported counting from 1,
                        // so the year, at offset 2, is position 3.
                        erros << onde + QStringLiteral(": campo na posição %1 não é numérico: \"%2\"").arg(pos + 1).arg(QString::fromLatin1(v));
                        break;
                    }
            pos += c.largura;
        }
        if (l.startsWith("99") && CampoDe(l, 1).toInt() != estabelecimentos)
            erros << onde + QStringLiteral(": %1 estabelecimentos, o trailer diz %2").arg(estabelecimentos).arg(QString::fromLatin1(CampoDe(l, 1)));
        if (l.startsWith("13")) {
            qint64 soma = 0;
            // Indexes 5 to 10 are the six amounts after the one-character field at 4, including
            // the one 11 wide; index 11 is the total. All are whole cents, so the comparison is
            // exact.
            for (int i = 5; i <= 10; ++i)
                soma += CampoDe(l, i).toLongLong();
            if (soma != CampoDe(l, 11).toLongLong())
                erros << onde + QStringLiteral(": TOTAL %1, a soma dos campos %2").arg(QString::fromLatin1(CampoDe(l, 11))).arg(soma);
        }
    }
    // An empty file ends up here too; the isEmpty test comes first because last() needs a line.
    if (linhas.isEmpty() || !linhas.last().startsWith("99"))
        erros << QStringLiteral("o arquivo não termina no trailer 99");
    return erros;
}

}  // namespace dmateste
