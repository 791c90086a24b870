/*
 * Reads a generated PGVAT file as plain bytes and returns its inconsistencies as Portuguese texts,
 * so an empty list means that no rule was broken. Confere walks once over the lines cut by Linhas,
 * checking field counts against Campos and closing registers against running totals. Codes and
 * 9900 counts are gathered on the way and compared after the last line, when all declarations and
 * totals are known. Errors are collected instead of stopping at the first.
 */
#pragma once
// A check over a whole PGVAT file, independent of the exporter: the field count of every
// register, each 9900 equal to its register's lines (and none for an absent one), the closing
// counts (0990 without itself, 5990 and 9990 with themselves, 9990 without 9999, 9999 every
// line), CR LF after every line, and every participant and item code named in block 5 declared
// in 0150 and 0300.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace pgvatteste {

// The count includes the register code itself, so "5990|12" has 2 fields and a closing bar would
// add one. The keys also serve as the list of known registers.
inline const QMap<QByteArray, int>& Campos()
{
    static const QMap<QByteArray, int> c{{"0000", 8}, {"0001", 2}, {"0150", 14}, {"0300", 5}, {"0990", 2},
                                         {"5001", 2}, {"5200", 12}, {"5220", 7}, {"5400", 11}, {"5440", 8},
                                         {"5800", 3}, {"5990", 2}, {"9001", 2}, {"9900", 3}, {"9990", 2},
                                         {"9999", 2}};
    return c;
}

// The file's lines without their CR LF.
inline QList<QByteArray> Linhas(const QByteArray& arquivo)
{
    // The final line break leaves one empty piece at the end, which is dropped. An empty file
    // gives no lines.
    QList<QByteArray> l = arquivo.split('\n');
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    for (QByteArray& x : l)
        if (x.endsWith('\r'))
            x.chop(1);
    return l;
}

inline QStringList Confere(const QByteArray& arquivo)
{
    QStringList erros;
    if (!arquivo.endsWith("\r\n"))
        erros << QStringLiteral("o arquivo não termina em CR LF");
    if (arquivo.count('\n') != arquivo.count("\r\n"))
        erros << QStringLiteral("há quebras de linha sem CR");
    const QList<QByteArray> linhas = Linhas(arquivo);
    QMap<QByteArray, int> contagem;
    QMap<QByteArray, QByteArray> declarado;
    QSet<QByteArray> participantes, itens;
    int bloco0 = 0, bloco5 = 0, bloco9 = 0;
    for (int i = 0; i < linhas.size(); ++i) {
        // Fields are read with value(), which gives an empty text past the end, so a short line is
        // reported and not read out of range.
        const QList<QByteArray> f = linhas[i].split('|');
        const QByteArray reg = f.value(0);
        // Counted before the test for known registers, so an unknown one is also expected to have
        // its 9900.
        ++contagem[reg];
        if (!Campos().contains(reg)) {
            erros << QStringLiteral("linha %1: registro desconhecido %2").arg(i + 1).arg(QString::fromLatin1(reg));
            continue;
        }
        if (f.size() != Campos().value(reg))
            erros << QStringLiteral("linha %1: %2 com %3 campos").arg(i + 1).arg(QString::fromLatin1(reg)).arg(f.size());
        const char b = reg.at(0);
        (b == '0' ? bloco0 : b == '5' ? bloco5 : bloco9) += 1;
        if (reg == "0150")
            participantes << f.value(1);
        if (reg == "0300")
            itens << f.value(1);
        // A blank participant is allowed. Otherwise the code is kept untrimmed and must match 0150
        // byte for byte.
        if ((reg == "5200" && !f.value(6).trimmed().isEmpty()))
            declarado.insert("P" + f.value(6), reg);
        if (reg == "5400" && !f.value(5).trimmed().isEmpty())
            declarado.insert("P" + f.value(5), reg);
        if ((reg == "5220" || reg == "5440") && !f.value(2).isEmpty())
            declarado.insert("I" + f.value(2), reg);
        if (reg == "9900")
            declarado.insert("C" + f.value(1), f.value(2));
        auto fecha = [&](const char* r, int esperado) {
            if (reg == r && f.value(1).toInt() != esperado)
                erros << QStringLiteral("%1 diz %2, esperado %3").arg(QLatin1String(r), QString::fromLatin1(f.value(1))).arg(esperado);
        };
        // The closing line is already in its block's total, hence the minus one: 0000, 0001, 0150
        // and 0990 make 4, and 0990 must say 3.
        fecha("0990", bloco0 - 1);
        fecha("5990", bloco5);
        // 9999 has not been read yet at this point, so the total leaves it out.
        fecha("9990", bloco9);
        fecha("9999", i + 1);
    }
    if (!linhas.isEmpty() && !linhas.last().startsWith("9999|"))
        erros << QStringLiteral("a última linha não é 9999");
    for (auto it = declarado.cbegin(); it != declarado.cend(); ++it) {
        const QByteArray codigo = it.key().mid(1);
        if (it.key().startsWith('P') && !participantes.contains(codigo))
            erros << QStringLiteral("%1 nomeia o participante %2 sem 0150").arg(QString::fromLatin1(it.value()), QString::fromLatin1(codigo));
        if (it.key().startsWith('I') && !itens.contains(codigo))
            erros << QStringLiteral("%1 nomeia o item %2 sem 0300").arg(QString::fromLatin1(it.value()), QString::fromLatin1(codigo));
        if (it.key().startsWith('C') && contagem.value(codigo) != it.value().toInt())
            erros << QStringLiteral("9900 de %1 diz %2, o arquivo tem %3")
                         .arg(QString::fromLatin1(codigo), QString::fromLatin1(it.value()))
                         .arg(contagem.value(codigo));
    }
    // The reverse direction: every register present needs its own 9900, including 9900 itself and
    // 9999.
    for (auto it = contagem.cbegin(); it != contagem.cend(); ++it)
        if (!declarado.contains("C" + it.key()))
            erros << QStringLiteral("%1 sem 9900").arg(QString::fromLatin1(it.key()));
    return erros;
}

}  // namespace pgvatteste
