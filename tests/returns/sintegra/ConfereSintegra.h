#pragma once
// The checks over a whole Sintegra file, for every test file and the demo month: each line is a
// record of a known type and of its width (the layout's table typed here), lines end with CR LF
// but the last, and the type-90 totals agree with the file: each type's count is that type's
// lines, the grand total the file's lines.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace sintegrateste {

// The width of each record type of the layout.
inline const QMap<QString, int>& Larguras()
{
    static const QMap<QString, int> t{{"10", 126}, {"11", 126}, {"50", 126}, {"51", 126}, {"53", 126}, {"54", 126},
                                      {"55", 126}, {"56", 126}, {"57", 126}, {"60", 126}, {"61", 126}, {"70", 126},
                                      {"71", 126}, {"74", 126}, {"75", 126}, {"76", 126}, {"77", 126}, {"85", 126},
                                      {"86", 126}, {"88", 126}, {"90", 126}};
    return t;
}

inline QList<QByteArray> Linhas(const QByteArray& arquivo)
{
    return arquivo.isEmpty() ? QList<QByteArray>() : arquivo.split('\n');
}

inline QStringList ConfereLarguras(const QByteArray& arquivo)
{
    QStringList erros;
    if (arquivo.endsWith("\r\n"))
        erros << QStringLiteral("o arquivo termina com uma quebra de linha");
    const QList<QByteArray> linhas = Linhas(arquivo);
    for (int i = 0; i < linhas.size(); ++i) {
        QByteArray l = linhas[i];
        const bool ultima = i + 1 == linhas.size();
        if (!ultima) {
            if (!l.endsWith('\r'))
                erros << QStringLiteral("linha %1 sem CR LF").arg(i + 1);
            l.chop(1);
        }
        const QString tipo = QString::fromLatin1(l.left(2));
        if (!Larguras().contains(tipo))
            erros << QStringLiteral("linha %1: tipo \"%2\" desconhecido").arg(i + 1).arg(tipo);
        else if (l.size() != Larguras()[tipo])
            erros << QStringLiteral("linha %1 (tipo %2): %3 posições").arg(i + 1).arg(tipo).arg(l.size());
    }
    return erros;
}

inline QStringList ConfereContagens(const QByteArray& arquivo)
{
    QStringList erros;
    QList<QByteArray> linhas = Linhas(arquivo);
    QMap<QString, int> porTipo;
    for (QByteArray& l : linhas) {
        if (l.endsWith('\r'))
            l.chop(1);
        ++porTipo[QString::fromLatin1(l.left(2))];
    }
    QList<QByteArray> noventa;
    for (const QByteArray& l : linhas)
        if (l.startsWith("90"))
            noventa << l;
    if (noventa.size() != 2 || linhas.size() < 2 || !linhas.last().startsWith("90")
        || !linhas[linhas.size() - 2].startsWith("90"))
        return {QStringLiteral("o arquivo não termina com as duas linhas do tipo 90")};
    QMap<QString, int> declarados;
    bool total = false;
    for (int k = 0; k < 2; ++k) {
        const QByteArray& l = noventa[k];
        for (int p = 30; p + 10 <= 120; p += 10) {
            const QString tipo = QString::fromLatin1(l.mid(p, 2));
            if (tipo.trimmed().isEmpty())
                break;
            const int n = l.mid(p + 2, 8).toInt();
            if (tipo == u"99") {
                total = true;
                if (n != linhas.size())
                    erros << QStringLiteral("total geral %1, o arquivo tem %2 linhas").arg(n).arg(linhas.size());
                break;
            }
            declarados[tipo] = n;
        }
    }
    if (!total)
        erros << QStringLiteral("sem total geral");
    for (auto it = declarados.cbegin(); it != declarados.cend(); ++it)
        if (it.value() != porTipo.value(it.key()))
            erros << QStringLiteral("tipo %1: %2 declaradas, %3 no arquivo").arg(it.key()).arg(it.value()).arg(porTipo.value(it.key()));
    for (auto it = porTipo.cbegin(); it != porTipo.cend(); ++it)
        if (it.key() != u"10" && it.key() != u"11" && it.key() != u"90" && !declarados.contains(it.key()))
            erros << QStringLiteral("tipo %1 sem total no tipo 90").arg(it.key());
    return erros;
}

}  // namespace sintegrateste
