#pragma once
// The state returns of the road against themselves and against the closed assessment: each
// return's whole-file checks plus the totals its records carry of the assessment (GIA CR 10 by
// CFOP against the header's document ICMS, DIME quadros 04/05 and DMA records 14/15 against the
// header, Sintegra's type-90 counts). Each returns the faults, one text each.

#include "ConfereDIEF.h"
#include "ConfereDIME.h"
#include "ConfereDMA.h"
#include "ConferePGVAT.h"
#include "ConfereSintegra.h"
#include "ConferenciaGIA.h"

#include <QMap>
#include <QXmlStreamReader>

namespace estrada {

// The closed header's figures in cents, by column name (upper case).
using Cabecalho = QMap<QString, qint64>;

inline QString Reais(qint64 c) { return QStringLiteral("%1,%2").arg(c / 100).arg(qAbs(c) % 100, 2, 10, QLatin1Char('0')); }

// São Paulo's GIA: widths, counts, and CR 10's ICMS of the inputs (CFOP 1, 2, 3) and outputs (5,
// 6, 7) against the header's credits and debits of the documents.
inline QStringList ConfereGIASP(const QByteArray& arquivo, int digitosNota, const Cabecalho& c)
{
    QStringList f = giateste::ConfereLarguras(arquivo, digitosNota);
    f << giateste::ConfereContagens(arquivo);
    qint64 entradas = 0, saidas = 0;
    for (const QByteArray& l : giateste::Linhas(arquivo)) {
        if (!l.startsWith("10"))
            continue;
        // CR 10: CFOP (6), then the accounting value, the base and the tax, 15 digits each.
        const qint64 imposto = l.mid(2 + 6 + 2 * 15, 15).toLongLong();
        const char d = l.size() > 2 ? l[2] : '0';
        if (d >= '1' && d <= '3')
            entradas += imposto;
        else if (d >= '5' && d <= '7')
            saidas += imposto;
    }
    if (entradas != c.value(QStringLiteral("VALOR_ENTRADA")))
        f << QStringLiteral("CR 10: Σ imposto das entradas %1 ≠ %2 (VALOR_ENTRADA da apuração)")
                 .arg(Reais(entradas), Reais(c.value(QStringLiteral("VALOR_ENTRADA"))));
    if (saidas != c.value(QStringLiteral("VALOR_SAIDA")))
        f << QStringLiteral("CR 10: Σ imposto das saídas %1 ≠ %2 (VALOR_SAIDA da apuração)")
                 .arg(Reais(saidas), Reais(c.value(QStringLiteral("VALOR_SAIDA"))));
    return f;
}

// Mato Grosso do Sul's GIA: a header line of 38 characters and every line of the same
// declarant and period.
inline QStringList ConfereGIAMS(const QByteArray& arquivo)
{
    QStringList f;
    const QList<QByteArray> ls = giateste::Linhas(arquivo, &f);
    if (ls.isEmpty())
        return f << QStringLiteral("arquivo vazio");
    if (ls[0].size() != 38)
        f << QStringLiteral("linha 1: %1 caracteres, esperados 38").arg(ls[0].size());
    for (int i = 1; i < ls.size(); ++i)
        if (ls[i].left(18) != ls[0].left(18))
            f << QStringLiteral("linha %1: declarante/período \"%2\" ≠ \"%3\"")
                     .arg(i + 1)
                     .arg(QString::fromLatin1(ls[i].left(18)), QString::fromLatin1(ls[0].left(18)));
    return f;
}

// Mato Grosso's GIA: a well-formed XML document.
inline QStringList ConfereGIAMT(const QByteArray& arquivo)
{
    QXmlStreamReader x(arquivo);
    while (!x.atEnd())
        x.readNext();
    if (x.hasError())
        return {QStringLiteral("linha %1: XML inválido: %2").arg(x.lineNumber()).arg(x.errorString())};
    return {};
}

inline QStringList ConfereDIME(const QByteArray& arquivo, const Cabecalho& c)
{
    QStringList f = dimeteste::ConfereLarguras(arquivo);
    f << dimeteste::ConfereTotais(arquivo, c.value(QStringLiteral("TOTAL_DEBITO")), c.value(QStringLiteral("TOTAL_CREDITO")));
    return f;
}

// DMA: the record tables, then records 14 and 15 against the closed header.
inline QStringList ConfereDMA(const QByteArray& arquivo, const Cabecalho& c)
{
    QStringList f = dmateste::Confere(arquivo);
    const auto campo = [&](const QByteArray& l, int i, const char* coluna) {
        const qint64 v = dmateste::CampoDe(l, i).toLongLong();
        if (v != c.value(QLatin1String(coluna)))
            f << QStringLiteral("registro %1 campo %2: %3 ≠ %4 (%5 da apuração)")
                     .arg(QString::fromLatin1(l.left(2)))
                     .arg(i)
                     .arg(Reais(v), Reais(c.value(QLatin1String(coluna))), QLatin1String(coluna));
    };
    bool r14 = false, r15 = false;
    for (const QByteArray& l : dmateste::Linhas(arquivo)) {
        if (l.startsWith("14")) {
            r14 = true;
            campo(l, 4, "VALOR_SAIDA");
            campo(l, 6, "ESTORNO_CREDITO");
            campo(l, 7, "VALOR_ENTRADA");
            campo(l, 9, "ESTORNO_DEBITO");
            campo(l, 10, "SALDO_CREDOR_PERIODO_ANTERIOR");
        }
        if (l.startsWith("15")) {
            r15 = true;
            campo(l, 4, "DEDUCAO");
            campo(l, 5, "IMPOSTO_RECOLHER");
            campo(l, 6, "TOTAL_DEBITO");
            campo(l, 7, "TOTAL_CREDITO");
            campo(l, 8, "SALDO_DEVEDOR");
            campo(l, 9, "SALDO_CREDOR_TRANSPORTAR");
        }
    }
    if (!r14 || !r15)
        f << QStringLiteral("sem registro 14 ou 15");
    return f;
}

inline QStringList ConfereSintegra(const QByteArray& arquivo)
{
    QStringList f = sintegrateste::ConfereLarguras(arquivo);
    f << sintegrateste::ConfereContagens(arquivo);
    return f;
}

inline QStringList ConfereDIEF(const QByteArray& arquivo)
{
    QStringList f = diefteste::ConfereLarguras(arquivo);
    f << diefteste::ConfereTotais(arquivo);
    return f;
}

}  // namespace estrada
