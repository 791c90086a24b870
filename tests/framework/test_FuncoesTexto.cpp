// Text and date routines and the pure text routines of the shared unit.

#include "U_Funcoes.h"
#include "U_FuncoesTexto.h"
#include "inscricao/ConsisteInscricao.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The blanks to add come from the untrimmed length, but they go after the trimmed text. For "  ab"
// and 6, the length is 4, so two blanks follow "ab" and the result has 4 characters, not 6.
TEST(FuncoesTexto, CompletaComEspacos) {
    struct Case { QString texto; int tamanho; QString esperado; };
    const std::vector<Case> cases = {
        {"abcd", 6, "abcd  "},
        {"  ab", 6, "ab  "},      // length counted on the untrimmed text: shorter than Tamanho
        {"ab  ", 6, "ab  "},
        {"abcdef", 4, "abcdef"},  // never cut
        {"abc", 3, "abc"},
        {"", 3, "   "},
        {"ab", 0, "ab"},
        {"ab", -2, "ab"},
    };
    for (const auto& [texto, tamanho, esperado] : cases)
        EXPECT_EQ(CompletaComEspacos(texto, tamanho), esperado) << texto.toStdString() << " " << tamanho;
}

// Each side is tested alone first, with blanks on both ends, so trimming the wrong side would
// show. Blanks between words stay.
TEST(FuncoesTexto, TiraEspacos) {
    EXPECT_EQ(TiraEspacosEsquerda("   abc "), "abc ");
    EXPECT_EQ(TiraEspacosDireita(" abc   "), " abc");
    EXPECT_EQ(TiraEspacos("  a b  "), "a b");
    // Only the space character: tabs and line ends stay.
    EXPECT_EQ(TiraEspacos("\t a \n"), "\t a \n");
    EXPECT_EQ(TiraEspacos("    "), "");
    EXPECT_EQ(TiraEspacos(""), "");
}

// A zero or negative count gives empty text, so callers may pass a computed width without checking
// its sign.
TEST(FuncoesTexto, RepeteCaractereEEspacos) {
    EXPECT_EQ(RepeteCaractere(u'0', 4), "0000");
    EXPECT_EQ(RepeteCaractere(u'ç', 2), "çç");
    EXPECT_EQ(RepeteCaractere(u'0', 0), "");
    EXPECT_EQ(RepeteCaractere(u'0', -1), "");
    EXPECT_EQ(Espacos(3), "   ");
    EXPECT_EQ(Espacos(-3), "");
}

// The cases cover leap and common Februaries, both ends of a month and December, where stepping to
// the next month crosses the year. 1900 is divisible by 4 yet has no 29 February, because century
// years need divisibility by 400.
TEST(FuncoesTexto, PrimeiroEUltimoDiaMes) {
    struct Case { QDate data, primeiro, ultimo; };
    const std::vector<Case> cases = {
        {QDate(2024, 2, 15), QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {QDate(2023, 2, 1), QDate(2023, 2, 1), QDate(2023, 2, 28)},
        {QDate(2023, 12, 31), QDate(2023, 12, 1), QDate(2023, 12, 31)},
        {QDate(2024, 1, 1), QDate(2024, 1, 1), QDate(2024, 1, 31)},
        {QDate(2024, 4, 30), QDate(2024, 4, 1), QDate(2024, 4, 30)},
        {QDate(1900, 2, 10), QDate(1900, 2, 1), QDate(1900, 2, 28)},
    };
    for (const auto& [data, primeiro, ultimo] : cases) {
        EXPECT_EQ(PrimeiroDiaMes(data), primeiro) << data.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(UltimoDiaMes(data), ultimo) << data.toString(Qt::ISODate).toStdString();
    }
}

// All seven parts have different values, so two swapped fields cannot pass unnoticed.
TEST(FuncoesTexto, DecompoeDataHora) {
    PartesDataHora p;
    DecompoeDataHora(p, QDateTime(QDate(2024, 3, 9), QTime(17, 5, 42, 123)));
    EXPECT_EQ(p.Ano, 2024);
    EXPECT_EQ(p.Mes, 3);
    EXPECT_EQ(p.Dia, 9);
    EXPECT_EQ(p.Hora, 17);
    EXPECT_EQ(p.Minuto, 5);
    EXPECT_EQ(p.Segundo, 42);
    EXPECT_EQ(p.Milissegundo, 123);
}

// Nvl replaces null values only: a 0 is a real value and is kept. Iif accepts a variant as its
// condition and treats a null one as false.
TEST(FuncoesTexto, NvlEIif) {
    EXPECT_EQ(Nvl(QVariant(), QVariant(7)), QVariant(7));
    EXPECT_EQ(Nvl(QVariant::fromValue(nullptr), QVariant(7)), QVariant(7));
    EXPECT_EQ(Nvl(QVariant(QString()), QVariant(7)), QVariant(QString()));  // empty text is not null
    EXPECT_EQ(Nvl(QVariant(0), QVariant(7)), QVariant(0));
    EXPECT_EQ(Iif(true, 1, 2), QVariant(1));
    EXPECT_EQ(Iif(false, 1, 2), QVariant(2));
    EXPECT_EQ(Iif(QVariant(), 1, 2), QVariant(2));
}

TEST(FuncoesTexto, ParaWindows1252) {
    // A hex escape in a C++ literal runs on while hex digits follow. Here "o", a blank or the
    // closing quote ends each one; a letter from a to f right after an escape would be absorbed
    // into it.
    EXPECT_EQ(ParaWindows1252(u"Ação é"), QByteArray("A\xe7\xe3o \xe9"));
    EXPECT_EQ(ParaWindows1252(u"€ – “x” …"), QByteArray("\x80 \x96 \x93x\x94 \x85"));
    // No Windows-1252 form: one "?" per character, also outside the basic plane.
    EXPECT_EQ(ParaWindows1252(u"a\u0101b\u4e2d"), QByteArray("a?b?"));
    EXPECT_EQ(ParaWindows1252(QString::fromUtf8("x\xF0\x9F\x98\x80y")), QByteArray("x?y"));
    // Windows-1252 assigns no character to byte 0x81, so the control character becomes "?" instead
    // of passing through as that byte.
    EXPECT_EQ(ParaWindows1252(u"\u0081"), QByteArray("?"));
}

// An empty search text leaves the input alone, and an empty replacement deletes the match. In
// "a:b::c" the three colons become six, which shows that adjacent matches are each replaced.
TEST(FuncoesTexto, SubstituiTexto) {
    struct Case { QString texto, de, para, esperado; };
    const std::vector<Case> cases = {
        {"aaa", "a", "aa", "aaaaaa"},  // inserted text is not searched again
        {"abcabc", "bc", "X", "aXaX"},
        {"abc", "", "X", "abc"},
        {"ABC abc", "a", "x", "ABC xbc"},  // case-sensitive
        {"a:b::c", ":", "::", "a::b::::c"},
        {"", "a", "b", ""},
        {"abc", "abc", "", ""},
    };
    for (const auto& [texto, de, para, esperado] : cases)
        EXPECT_EQ(SubstituiTexto(texto, de, para), esperado) << texto.toStdString();
}

// Each line is trimmed and joined to the next with one blank, and the ends of the result are
// trimmed too. CR LF counts as one break, and a lone CR or LF also breaks. "a\r\n\r\nb" is
// therefore "a", an empty line and "b", joined by two blanks.
TEST(FuncoesTexto, UneLinhas) {
    struct Case { QString texto, esperado; };
    const std::vector<Case> cases = {
        {"linha 1\r\nlinha 2", "linha 1 linha 2"},
        {"  a  \n\tb\t\rc ", "a b c"},
        {"a\r\n\r\nb", "a  b"},  // an empty line keeps its blank
        {"a\n", "a"},
        {"", ""},
        {" \r\n \t ", ""},
        {"só uma", "só uma"},
    };
    for (const auto& [texto, esperado] : cases) EXPECT_EQ(UneLinhas(texto), esperado) << texto.toStdString();
}

// An active block is live SQL between two closed comments, (I) and (F). Switched off, the markers
// become (R) and the whole block lies inside a single comment, with every colon doubled:
// ":data_inicial::date" turns into "::data_inicial::::date".
TEST(FuncoesTexto, AlternaBlocos) {
    const QString ativo =
        "SELECT X.A\n/*CRITERIO-A(I)*/,TO_CHAR(MIN(X.DT_INI_OP), 'ddmmyyyy') DT_INI_OP/*CRITERIO-A(F)*/\n"
        "FROM T X WHERE 1 = 1\n/*CRITERIO-B(I)*/AND X.D >= :data_inicial::date/*CRITERIO-B(F)*/\n"
        "/*CRITERIO-A(I)*/GROUP BY X.A/*CRITERIO-A(F)*/";
    const QString inativo =
        "SELECT X.A\n/*CRITERIO-A(R),TO_CHAR(MIN(X.DT_INI_OP), 'ddmmyyyy') DT_INI_OPCRITERIO-A(R)*/\n"
        "FROM T X WHERE 1 = 1\n/*CRITERIO-B(R)AND X.D >= ::data_inicial::::dateCRITERIO-B(R)*/\n"
        "/*CRITERIO-A(R)GROUP BY X.ACRITERIO-A(R)*/";
    EXPECT_EQ(AlternaBlocosTexto(ativo, {"CRITERIO-A", "CRITERIO-B"}, false), inativo);
    // Switching back must restore the text exactly, so the doubled colons are halved again along
    // with the markers.
    EXPECT_EQ(AlternaBlocosTexto(inativo, {"CRITERIO-A", "CRITERIO-B"}, true), ativo);
    // Switching a block to the state it has, or a name without blocks, changes nothing.
    EXPECT_EQ(AlternaBlocosTexto(ativo, {"CRITERIO-A", "CRITERIO-B"}, true), ativo);
    EXPECT_EQ(AlternaBlocosTexto(ativo, {"CRITERIO-Z"}, false), ativo);
    // Names are exact and case-sensitive; one name leaves the others.
    EXPECT_EQ(AlternaBlocosTexto(ativo, {"criterio-a"}, false), ativo);
    // Block A has to keep its (I) marker while B changes, since both names occur in the same
    // statement.
    const QString soB = AlternaBlocosTexto(ativo, {"CRITERIO-B"}, false);
    EXPECT_TRUE(soB.contains("/*CRITERIO-A(I)*/"));
    EXPECT_TRUE(soB.contains("/*CRITERIO-B(R)AND X.D >= ::data_inicial"));
    // An opening marker without its closing one changes nothing.
    const QString aberto = "SELECT 1 /*CRITERIO-A(I)*/, 2";
    EXPECT_EQ(AlternaBlocosTexto(aberto, {"CRITERIO-A"}, false), aberto);
}

TEST(FuncoesTexto, ValidaInscricaoEstadual) {
    // The lambda below captures nothing, yet it can use these two variables because they are
    // static. They outlive the test body, hence the clear before the first check.
    static std::vector<std::pair<std::string, std::string>> chamadas;
    static int resposta = 0;
    DefineConsisteInscricao([](const char* ie, const char* uf) {
        chamadas.emplace_back(ie, uf);
        return resposta;
    });
    chamadas.clear();
    // "ISENTO" gives 0 without the installed check being called at all.
    EXPECT_EQ(ValidaInscricaoEstadual("ISENTO", "SP"), 0);
    EXPECT_TRUE(chamadas.empty());

    resposta = 1;
    // The check receives the number with its dots removed and the state unchanged, and its return
    // code is passed back as is.
    EXPECT_EQ(ValidaInscricaoEstadual("110.042.490.114", "SP"), 1);
    // ASSERT ends the test here if no call was recorded, before chamadas[0] would read an empty
    // vector.
    ASSERT_EQ(chamadas.size(), 1u);
    EXPECT_EQ(chamadas[0].first, "110042490114");
    EXPECT_EQ(chamadas[0].second, "SP");
    // Only exactly "ISENTO" is spared the check.
    resposta = 7;
    EXPECT_EQ(ValidaInscricaoEstadual("isento", "SP"), 7);

    // With no check installed the call throws instead of returning a code. The try block is used
    // because the message text is compared too.
    DefineConsisteInscricao(nullptr);
    try {
        ValidaInscricaoEstadual("123", "SP");
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "DllInscE32.Dll Checagem Inscrição Estadual não carregada");
    }

    // The real check of the platform.
    DefineConsisteInscricao(&ConsisteInscricaoEstadual);
    // The two numbers differ only in the last digit, which is enough to turn the result from 0
    // into 1.
    EXPECT_EQ(ValidaInscricaoEstadual("110.042.490.114", "SP"), 0);
    EXPECT_EQ(ValidaInscricaoEstadual("110.042.490.115", "SP"), 1);
}

}  // namespace
