// The checks by the guides' tables find the faults they are there for: the registers a profile
// has not in the guide of the file's period, and a 0015 state without its E200.
#include "ConferenciaPerfil.h"

#include <gtest/gtest.h>

namespace {

const efdteste::TabelaPerfis& tabela()
{
    static const efdteste::TabelaPerfis t = efdteste::CarregaPerfis(QStringLiteral(EFD_DATA_DIR));
    return t;
}

// A file of a period and profile with the lines given after its 0000 (counts are not checked here).
QByteArray arquivo(const char* inicio, const char* perfil, const QStringList& linhas)
{
    QStringList l{QStringLiteral("|0000|018|0|%1|%1|EMPRESA|11222333000181||SP|110042490114|3550308|||%2|0|")
                      .arg(QLatin1String(inicio), QLatin1String(perfil))};
    l << linhas;
    return (l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

// The guide a period and profile are read by: the one in force with a column for the profile,
// else the first one that has it.
TEST(ConferenciaPerfil, TheGuideOfThePeriodWithAColumnForTheProfile)
{
    struct Caso {
        QDate inicio;
        char perfil;
        const char* guia;
    } casos[] = {
        {{2009, 1, 1}, 'A', "2.0.0"},   // before any guide: the first
        {{2010, 1, 1}, 'B', "2.0.0"},
        {{2012, 3, 1}, 'B', "2.0.3"},   // 2.0.4 to 2.0.9 print no table
        {{2012, 3, 1}, 'C', "2.0.12"},  // profile C's column comes in 2013
        {{2013, 3, 1}, 'C', "2.0.12"},
        {{2016, 1, 1}, 'A', "2.0.17"},
        {{2024, 1, 1}, 'C', "3.0.8"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.inicio.toString(Qt::ISODate).toStdString() + c.perfil);
        const efdteste::GuiaPerfis* g = efdteste::GuiaDoPeriodo(tabela(), c.inicio, QLatin1Char(c.perfil));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->versao, QLatin1String(c.guia));
    }
    EXPECT_EQ(efdteste::GuiaDoPeriodo(tabela(), {2024, 1, 1}, u'D'), nullptr);
}

TEST(ConferenciaPerfil, RegistersTheProfileHasNot)
{
    const QStringList ecf{QStringLiteral("|C400|2D|MP|123|1|"), QStringLiteral("|C405|01012024|1|2|3|10,00|10,00|"),
                          QStringLiteral("|C410|0,10|0,20|"), QStringLiteral("|C460|2D|00|1|01012024|10,00|0|0|||"),
                          QStringLiteral("|C470|P|1,000|000|UN|10,00|000|5102|0|0|0|"),
                          QStringLiteral("|C460|2D|00|2|01012024|10,00|0|0|||"), QStringLiteral("|C490|000|5102|0|10,00|0|0||")};
    struct Caso {
        const char* inicio;
        const char* perfil;
        QStringList faltas;
    } casos[] = {
        {"01012024", "A", {}},
        {"01012024", "B",
         {"linha 5: C460 (2 linhas) não é registro do perfil B pelo guia 3.0.8",
          "linha 6: C470 (1 linhas) não é registro do perfil B pelo guia 3.0.8"}},
        {"01012024", "C",
         {"linha 4: C410 (1 linhas) não é registro do perfil C pelo guia 3.0.8",
          "linha 5: C460 (2 linhas) não é registro do perfil C pelo guia 3.0.8",
          "linha 6: C470 (1 linhas) não é registro do perfil C pelo guia 3.0.8"}},
        // 2.0.3's table: C410 is profile B's, C460 and C470 are not.
        {"01012011", "B",
         {"linha 5: C460 (2 linhas) não é registro do perfil B pelo guia 2.0.3",
          "linha 6: C470 (1 linhas) não é registro do perfil B pelo guia 2.0.3"}},
        {"01012012", "C",
         {"linha 4: C410 (1 linhas) não é registro do perfil C pelo guia 2.0.12",
          "linha 5: C460 (2 linhas) não é registro do perfil C pelo guia 2.0.12",
          "linha 6: C470 (1 linhas) não é registro do perfil C pelo guia 2.0.12"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.inicio) + c.perfil);
        EXPECT_EQ(efdteste::ConferePerfil(arquivo(c.inicio, c.perfil, ecf), tabela()), c.faltas);
    }
    // Profile A has no daily summary of the consumer invoices (C300), B and C have.
    const QStringList c300{QStringLiteral("|C300|02|1|1|1|2|01012024|10,00|0|0||")};
    EXPECT_EQ(efdteste::ConferePerfil(arquivo("01012024", "A", c300), tabela()),
              QStringList{"linha 2: C300 (1 linhas) não é registro do perfil A pelo guia 3.0.8"});
    EXPECT_EQ(efdteste::ConferePerfil(arquivo("01012024", "B", c300), tabela()), QStringList());
    // Without a readable opening line nothing is read.
    EXPECT_EQ(efdteste::ConferePerfil(QByteArray("|0001|0|\r\n"), tabela()),
              QStringList{"linha 1: sem o 0000 que dá o período e o perfil"});
    EXPECT_EQ(efdteste::ConferePerfil(arquivo("01012024", "D", {}), tabela()),
              QStringList{"linha 1: nenhum guia tem a tabela do perfil D"});
}

TEST(ConferenciaPerfil, EveryStateOf0015HasItsE200)
{
    const QStringList linhas{QStringLiteral("|0015|RJ|81265046|"), QStringLiteral("|0015|MG|0623079040081|"),
                             QStringLiteral("|E200|SP|01012024|31012024|"), QStringLiteral("|E200|RJ|01012024|31012024|")};
    EXPECT_EQ(efdteste::ConfereEstados0015(arquivo("01012024", "A", linhas)), QStringList{"linha 3: 0015 de MG sem E200 de MG"});
    EXPECT_EQ(efdteste::ConfereEstados0015(arquivo("01012024", "A", {linhas[0], linhas[3]})), QStringList());
}

}  // namespace
