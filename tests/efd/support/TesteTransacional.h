#pragma once
// The fixture of the tests that compare a derived layout with its parent on one fixture inside a
// transaction: the runs of the assessment as either layout and the lines only one of the two
// files writes.

#include "TransacaoEFD.h"

#include <QMap>
#include <functional>

class TesteTransacional : public TransacaoEFD {
protected:
    // A run of the assessment as a layout, which must not fail.
    QByteArray gera(const efd::Perfil& perfil, qint64 apuracao = 100)
    {
        efd::Entradas e = entradas(apuracao, QStringLiteral("efd-%1.txt").arg(perfil.Codigo));
        InteracaoRegistrada i;
        efd::Executa(perfil, e, i);
        EXPECT_FALSE(i.mensagens.contains(QStringLiteral("Erro ao tentar gerar o arquivo!"))) << i.mensagens.join(u'|').toStdString();
        return le(e.CaminhoArquivo);
    }
    // The lines that only the parent layout's file writes ("-") and only the derived layout's
    // writes ("+"), each in its file's order, among the lines (without CR LF) the filter takes.
    static QStringList diferencasEntre(const QByteArray& doPai, const QByteArray& doDerivado,
                                       const std::function<bool(const QString&)>& toma)
    {
        auto linhasDe = [&toma](const QByteArray& arquivo) {
            QStringList r;
            for (const QByteArray& l : arquivo.split('\n'))
                if (const QString t = QString::fromLatin1(l.trimmed()); !t.isEmpty() && toma(t))
                    r << t;
            return r;
        };
        const QStringList a = linhasDe(doPai), b = linhasDe(doDerivado);
        QStringList r;
        auto falta = [&r](const QStringList& de, const QStringList& em, QChar sinal) {
            QMap<QString, int> resto;
            for (const QString& l : em)
                ++resto[l];
            for (const QString& l : de)
                if (resto.value(l) > 0)
                    --resto[l];
                else
                    r << sinal + l;
        };
        falta(a, b, u'-');
        falta(b, a, u'+');
        return r;
    }
    // The same among the registers whose code starts with the prefix, closing records left out.
    static QStringList diferencas(const QByteArray& doPai, const QByteArray& doDerivado, const QString& prefixo)
    {
        return diferencasEntre(doPai, doDerivado, [&prefixo](const QString& t) {
            return t.startsWith(u'|' + prefixo) && t.mid(2, 4) != QStringLiteral("990|");
        });
    }
};
