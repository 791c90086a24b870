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
#include "ConferenciaBlocoE.h"
#include "ConferenciaEFD.h"

#include <QMap>
#include <QXmlStreamReader>
#include <algorithm>

namespace estrada {

// The closed header's figures in cents, by column name (upper case).
using Cabecalho = QMap<QString, qint64>;

inline QString Reais(qint64 c) { return QStringLiteral("%1,%2").arg(c / 100).arg(qAbs(c) % 100, 2, 10, QLatin1Char('0')); }

// The EFD file's document summaries by CFOP (C190, C590, C850, C890, D190, D590; extemporaneous
// documents left out, as the month's totals leave them): accounting value, base and ICMS in cents.
struct ValoresCfop {
    qint64 contabil = 0, base = 0, icms = 0;
};
inline QMap<QString, ValoresCfop> ResumosEFD(const QByteArray& efd)
{
    QMap<QString, ValoresCfop> r;
    bool extemporaneo = false;
    for (const QStringList& l : efdteste::LinhasEFD(efd)) {
        const QString reg = l.value(0);
        if (reg == QLatin1String("C100") || reg == QLatin1String("C500") || reg == QLatin1String("C800") ||
            reg == QLatin1String("D100") || reg == QLatin1String("D500"))
            extemporaneo = QStringList{QStringLiteral("01"), QStringLiteral("07")}.contains(l.value(reg == QLatin1String("C800") ? 2 : 5));
        // Each summary's CFOP, accounting value, base and ICMS by the guide's field order.
        int cfop = -1;
        if (reg == QLatin1String("C190") || reg == QLatin1String("C590") || reg == QLatin1String("D190") || reg == QLatin1String("D590"))
            cfop = 2;
        else if (reg == QLatin1String("C850") || reg == QLatin1String("C890"))
            cfop = 2;
        if (cfop < 0 || extemporaneo)
            continue;
        ValoresCfop& v = r[l.value(cfop)];
        v.contabil += efdteste::Centavos(l.value(cfop + 2));
        v.base += efdteste::Centavos(l.value(cfop + 3));
        v.icms += efdteste::Centavos(l.value(cfop + 4));
    }
    return r;
}

// São Paulo's GIA: widths, counts, CR 10's ICMS of the inputs (CFOP 1, 2, 3) and outputs (5,
// 6, 7) against the header's credits and debits of the documents, and each CR 10 (imports and
// exports included) against the EFD file of the month, CFOP by CFOP.
inline QStringList ConfereGIASP(const QByteArray& arquivo, int digitosNota, const Cabecalho& c, const QByteArray& efd = {})
{
    QStringList f = giateste::ConfereLarguras(arquivo, digitosNota);
    f << giateste::ConfereContagens(arquivo);
    qint64 entradas = 0, saidas = 0;
    QMap<QString, ValoresCfop> gia;
    for (const QByteArray& l : giateste::Linhas(arquivo)) {
        if (!l.startsWith("10"))
            continue;
        // CR 10: CFOP (6), then the accounting value, the base and the tax, 15 digits each.
        const qint64 imposto = l.mid(2 + 6 + 2 * 15, 15).toLongLong();
        ValoresCfop& v = gia[QString::fromLatin1(l.mid(2, 4))];
        v.contabil += l.mid(2 + 6, 15).toLongLong();
        v.base += l.mid(2 + 6 + 15, 15).toLongLong();
        v.icms += imposto;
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
    if (efd.isEmpty())
        return f;
    QMap<QString, ValoresCfop> doc = ResumosEFD(efd);
    QStringList cfops = gia.keys() + doc.keys();
    cfops.removeDuplicates();
    cfops.sort();
    for (const QString& cfop : cfops) {
        const ValoresCfop g = gia.value(cfop), e = doc.value(cfop);
        const struct {
            const char* nome;
            qint64 gia, efd;
        } campos[] = {{"valor contábil", g.contabil, e.contabil}, {"base", g.base, e.base}, {"imposto", g.icms, e.icms}};
        for (const auto& x : campos)
            if (x.gia != x.efd)
                f << QStringLiteral("CR 10 CFOP %1: %2 %3 ≠ %4 (resumos do EFD do mês)").arg(cfop, QString::fromUtf8(x.nome), Reais(x.gia), Reais(x.efd));
    }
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
    // Section 02, the assessment: 16 amounts of 15 digits after the declarant, the period and "02"
    // (debits of outputs, other debits, a reserved field, credit reversals, total debit; credits of
    // inputs, previous balance, other credits, debit reversals, total credit; balance due, a
    // reserved field, deductions, tax to pay, balance carried forward).
    for (int i = 1; i < ls.size(); ++i) {
        if (ls[i].mid(18, 2) != "02")
            continue;
        const auto v = [&](int k) { return ls[i].mid(20 + 15 * k, 15).toLongLong(); };
        const qint64 deb = v(0) + v(1) + v(2) + v(3), cred = v(5) + v(6) + v(7) + v(8);
        const auto confere = [&](const char* campo, qint64 valor, qint64 esperado, const char* origem) {
            if (valor != esperado)
                f << QStringLiteral("linha %1: 02 %2 %3 ≠ %4 (%5)").arg(i + 1).arg(QLatin1String(campo), Reais(valor), Reais(esperado), QString::fromUtf8(origem));
        };
        confere("TotalDeb", v(4), deb, "saídas + outros débitos + estorno de créditos");
        confere("TotalCred", v(9), cred, "entradas + saldo credor anterior + outros créditos + estorno de débitos");
        confere("SaldoDevedor", v(10), std::max<qint64>(deb - cred, 0), "débitos - créditos");
        confere("ImpostoRecolher", v(13), std::max<qint64>(deb - cred, 0) - v(12), "saldo devedor - deduções");
        confere("SaldoCredorTransportar", v(14), std::max<qint64>(cred - deb, 0), "créditos - débitos");
    }
    return f;
}

// Mato Grosso's GIA: a well-formed XML document whose APURACAO's balance is its debits less its
// credits.
inline QStringList ConfereGIAMT(const QByteArray& arquivo)
{
    QXmlStreamReader x(arquivo);
    QMap<QString, qint64> apuracao;
    bool dentro = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("APURACAO"))
            dentro = true;
        else if (x.isEndElement() && x.name() == QLatin1String("APURACAO"))
            dentro = false;
        else if (dentro && x.isStartElement()) {
            const QString nome = x.name().toString();
            apuracao.insert(nome, qRound64(x.readElementText().toDouble() * 100));
        }
    }
    if (x.hasError())
        return {QStringLiteral("linha %1: XML inválido: %2").arg(x.lineNumber()).arg(x.errorString())};
    QStringList f;
    if (apuracao.isEmpty())
        return f;
    const auto v = [&](const char* n) { return apuracao.value(QLatin1String(n)); };
    const qint64 deb = v("valrDebitoImpostoSaidas") + v("valrOutrosDebitos") + v("valrEstornoCreditos");
    const qint64 cred = v("valrCreditoImpostoEntradas") + v("valrOutrosCreditos") + v("valrEstornoDebitos") + v("valrSaldoCredorPeriodoAnterior");
    if (v("valrSaldoDevedorFimPeriodo") != std::max<qint64>(deb - cred, 0))
        f << QStringLiteral("APURACAO valrSaldoDevedorFimPeriodo %1 ≠ %2 (débitos - créditos)")
                 .arg(Reais(v("valrSaldoDevedorFimPeriodo")), Reais(std::max<qint64>(deb - cred, 0)));
    if (v("valrSaldoCredorFimPeriodo") != std::max<qint64>(cred - deb, 0))
        f << QStringLiteral("APURACAO valrSaldoCredorFimPeriodo %1 ≠ %2 (créditos - débitos)")
                 .arg(Reais(v("valrSaldoCredorFimPeriodo")), Reais(std::max<qint64>(cred - deb, 0)));
    return f;
}

// DIME: widths, quadros 04 and 05 against their items and the closed header, and quadro 09's
// calculation against them.
inline QStringList ConfereDIME(const QByteArray& arquivo, const Cabecalho& c)
{
    QStringList f = dimeteste::ConfereLarguras(arquivo);
    f << dimeteste::ConfereTotais(arquivo, c.value(QStringLiteral("TOTAL_DEBITO")), c.value(QStringLiteral("TOTAL_CREDITO")));
    const QList<QByteArray> l = dimeteste::Linhas(arquivo);
    const auto item = [&](const char* tipo, const char* i) { return dimeteste::Item(l, tipo, i); };
    const auto confere = [&](const char* o, qint64 a, qint64 b) {
        if (a != b)
            f << QStringLiteral("quadro 09 %1: %2 ≠ %3").arg(QString::fromUtf8(o), Reais(a), Reais(b));
    };
    if (l.isEmpty() || !std::any_of(l.cbegin(), l.cend(), [](const QByteArray& x) { return x.startsWith("30"); }))
        return f;
    confere("010 = 04 990", item("30", "010"), item("25", "990"));
    confere("050 = 05 990", item("30", "050"), item("26", "990"));
    const qint64 deb = item("30", "040"), cred = item("30", "080");
    confere("120 = 040 - 080", item("30", "120"), std::max<qint64>(deb - cred, 0));
    confere("140 = 080 - 040", item("30", "140"), std::max<qint64>(cred - deb, 0));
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
    qint64 debitos = 0, creditos = 0;
    const auto valor = [](const QByteArray& l, int i) { return dmateste::CampoDe(l, i).toLongLong(); };
    for (const QByteArray& l : dmateste::Linhas(arquivo)) {
        if (l.startsWith("14")) {
            // Debits: the taxed outputs, the other debits and the credit reversals; credits: the
            // taxed inputs, the other credits, the debit reversals and the previous balance.
            debitos += valor(l, 4) + valor(l, 5) + valor(l, 6);
            creditos += valor(l, 7) + valor(l, 8) + valor(l, 9) + valor(l, 10);
            r14 = true;
            campo(l, 4, "VALOR_SAIDA");
            campo(l, 6, "ESTORNO_CREDITO");
            campo(l, 7, "VALOR_ENTRADA");
            campo(l, 9, "ESTORNO_DEBITO");
            campo(l, 10, "SALDO_CREDOR_PERIODO_ANTERIOR");
        }
        if (l.startsWith("15")) {
            // Record 15 against record 14, which comes before it.
            const auto soma = [&](int i, qint64 esperado, const char* origem) {
                if (valor(l, i) != esperado)
                    f << QStringLiteral("registro 15 campo %1: %2 ≠ %3 (%4 do registro 14)")
                             .arg(i)
                             .arg(Reais(valor(l, i)), Reais(esperado), QString::fromUtf8(origem));
            };
            soma(6, debitos, "Σ débitos");
            soma(7, creditos, "Σ créditos");
            soma(8, std::max<qint64>(debitos - creditos, 0), "débitos - créditos");
            soma(9, std::max<qint64>(creditos - debitos, 0), "créditos - débitos");
            soma(5, std::max<qint64>(debitos - creditos, 0) - valor(l, 4), "saldo devedor - deduções");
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
