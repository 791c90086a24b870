/*
 * Loads a CSV of register obligations by profile and checks a whole EFD file against it.
 * CarregaPerfis groups the rows into one entry per guide, sorted by publication date, and
 * GuiaDoPeriodo relies on that order to pick the guide for a period and profile. ConferePerfil
 * takes both from the file's first line and reports registers the chosen guide denies.
 * ConfereEstados0015 needs no table and only compares lines of the file with each other.
 */
#include "ConferenciaPerfil.h"

#include "ConferenciaEFD.h"

#include <QFile>
#include <algorithm>
#include <map>
#include <stdexcept>

namespace efdteste {

TabelaPerfis CarregaPerfis(const QString& pasta)
{
    QFile f(pasta + QStringLiteral("/obrigatoriedade-perfis.csv"));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("obrigatoriedade-perfis.csv not found in " + pasta.toStdString());
    TabelaPerfis tabela;
    const QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    static const QString perfis = QStringLiteral("ABC");
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        // Trimming drops a CR left by the split on LF. Empty marks still count as columns, so
        // "2.0.3,2010-12-08,C300,N,S," gives six.
        const QStringList c = linhas[i].trimmed().split(u',');
        if (c.size() != 6)
            throw std::runtime_error("obrigatoriedade-perfis.csv: bad line " + linhas[i].toStdString());
        // Only the last entry is compared, so the rows of one guide must be contiguous; a version
        // that came back later would open a second entry.
        if (tabela.empty() || tabela.back().versao != c[0]) {
            GuiaPerfis g;
            g.versao = c[0];
            g.publicado = QDate::fromString(c[1], Qt::ISODate);
            tabela.push_back(g);
        }
        GuiaPerfis& g = tabela.back();
        for (int p = 0; p < 3; ++p) {
            const QString& marca = c[3 + p];
            if (marca.isEmpty())
                continue;
            // Any mark, "S" included, proves that the guide has a column for the profile; only "N"
            // goes into the denied set.
            if (!g.perfis.contains(perfis[p]))
                g.perfis += perfis[p];
            if (marca == QLatin1String("N"))
                g.semRegistro[perfis[p]].insert(c[2]);
        }
    }
    std::sort(tabela.begin(), tabela.end(), [](const GuiaPerfis& a, const GuiaPerfis& b) { return a.publicado < b.publicado; });
    return tabela;
}

const GuiaPerfis* GuiaDoPeriodo(const TabelaPerfis& tabela, const QDate& inicio, QChar perfil)
{
    const GuiaPerfis* vigente = nullptr;
    const GuiaPerfis* primeiro = nullptr;
    for (const GuiaPerfis& g : tabela) {
        if (!g.perfis.contains(perfil))
            continue;
        if (!primeiro)
            primeiro = &g;
        // Ascending dates let the last match win: with guides of 2010 and 2013, a period of 2012
        // gets the 2010 one. The pointer returned points into the table, which must outlive it.
        if (g.publicado <= inicio)
            vigente = &g;
    }
    return vigente ? vigente : primeiro;
}

QStringList ConferePerfil(const QByteArray& arquivo, const TabelaPerfis& tabela)
{
    const auto linhas = LinhasEFD(arquivo);
    // The profile is field 13 counting REG as 0, hence at least 14 fields.
    if (linhas.empty() || linhas[0].value(0) != QLatin1String("0000") || linhas[0].size() < 14)
        return {QStringLiteral("linha 1: sem o 0000 que dá o período e o perfil")};
    const QDate inicio = QDate::fromString(linhas[0].value(3), QStringLiteral("ddMMyyyy"));
    const QString perfil = linhas[0].value(13);
    if (!inicio.isValid() || perfil.size() != 1)
        return {QStringLiteral("linha 1: 0000 com DT_INI \"%1\" e IND_PERFIL \"%2\"").arg(linhas[0].value(3), perfil)};
    const GuiaPerfis* guia = GuiaDoPeriodo(tabela, inicio, perfil[0]);
    if (!guia)
        return {QStringLiteral("linha 1: nenhum guia tem a tabela do perfil %1").arg(perfil)};
    const QSet<QString> sem = guia->semRegistro.value(perfil[0]);
    // Per register: its first line and its count, in file order.
    std::map<QString, std::pair<qsizetype, qint64>> achados;
    QStringList ordem;
    for (qsizetype i = 0; i < qsizetype(linhas.size()); ++i) {
        const QString& reg = linhas[size_t(i)].value(0);
        if (!sem.contains(reg))
            continue;
        auto [it, novo] = achados.try_emplace(reg, i + 1, 0);
        ++it->second.second;
        // The map sorts by register code, so this list keeps the order of first appearance for the
        // faults.
        if (novo)
            ordem << reg;
    }
    QStringList faltas;
    for (const QString& reg : ordem)
        faltas << QStringLiteral("linha %1: %2 (%3 linhas) não é registro do perfil %4 pelo guia %5")
                      .arg(achados[reg].first)
                      .arg(reg)
                      .arg(achados[reg].second)
                      .arg(perfil, guia->versao);
    return faltas;
}

QStringList ConfereEstados0015(const QByteArray& arquivo)
{
    const auto linhas = LinhasEFD(arquivo);
    // Collected in a pass of its own because block E comes after block 0 in the file.
    QSet<QString> comE200;
    for (const QStringList& l : linhas)
        if (l.value(0) == QLatin1String("E200"))
            comE200.insert(l.value(1));
    QStringList faltas;
    for (qsizetype i = 0; i < qsizetype(linhas.size()); ++i) {
        const QStringList& l = linhas[size_t(i)];
        if (l.value(0) == QLatin1String("0015") && !comE200.contains(l.value(1)))
            faltas << QStringLiteral("linha %1: 0015 de %2 sem E200 de %2").arg(i + 1).arg(l.value(1));
    }
    return faltas;
}

}  // namespace efdteste
