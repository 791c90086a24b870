// The whole-file checks find the faults they are there for.
#include "ConferenciaEFD.h"

#include <gtest/gtest.h>

namespace {

QByteArray arquivo(const QStringList& linhas)
{
    return (linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

const QStringList kBom{
    QStringLiteral("|0000|018|0|01012024|31012024|EMPRESA|11222333000181||SP|110042490114|3550308|||A|0|"),
    QStringLiteral("|0001|0|"),
    QStringLiteral("|0990|3|"),
    QStringLiteral("|9001|0|"),
    QStringLiteral("|9900|0000|1|"),
    QStringLiteral("|9900|0001|1|"),
    QStringLiteral("|9900|0990|1|"),
    QStringLiteral("|9900|9001|1|"),
    QStringLiteral("|9900|9900|7|"),
    QStringLiteral("|9900|9990|1|"),
    QStringLiteral("|9900|9999|1|"),
    QStringLiteral("|9990|10|"),
    QStringLiteral("|9999|13|"),
};

TEST(ConferenciaEFD, CountsCheckFindsEachWrongCount)
{
    EXPECT_EQ(efdteste::ConfereContagens(arquivo(kBom)), QStringList());
    struct Caso {
        const char* nome;
        int linha;
        const char* troca;
        const char* falta;
    } casos[] = {
        {"block count", 2, "|0990|4|", "0990 conta 4 linhas, o bloco tem 3"},
        {"9900 count", 4, "|9900|0000|2|", "9900 de 0000 diz 2, o arquivo tem 1"},
        {"9900 of a register not written", 5, "|9900|0002|1|", "9900 de 0002, que não está no arquivo"},
        {"9990", 11, "|9990|11|", "9990 conta 11 linhas, o bloco 9 tem 10"},
        {"9999", 12, "|9999|12|", "9999 conta 12 linhas, o arquivo tem 13"},
        {"framing", 1, "|0001|0", "linha 2 sem a moldura \"|\": |0001|0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList l = kBom;
        l[c.linha] = QString::fromLatin1(c.troca);
        EXPECT_TRUE(efdteste::ConfereContagens(arquivo(l)).contains(QString::fromUtf8(c.falta)))
            << efdteste::ConfereContagens(arquivo(l)).join(QStringLiteral("; ")).toStdString();
    }
    QStringList semLinha = kBom;
    semLinha.removeAt(5);  // the 9900 of 0001
    EXPECT_TRUE(efdteste::ConfereContagens(arquivo(semLinha)).contains(QStringLiteral("0001 sem linha 9900")));
}

TEST(ConferenciaEFD, LayoutCheckFindsFieldsOutOfTheGuide)
{
    const efdteste::TabelaLeiaute t = efdteste::CarregaLeiaute316(QStringLiteral(EFD_DATA_DIR));
    EXPECT_EQ(efdteste::ConfereLeiaute(arquivo(kBom), t), QStringList());
    // Completed from the structured table where the guide's table could not be read; E210 typed.
    ASSERT_EQ(t.value(QStringLiteral("0000")).size(), 15u);
    EXPECT_EQ(t.value(QStringLiteral("0000"))[7].nome, QStringLiteral("CPF"));
    EXPECT_EQ(t.value(QStringLiteral("0000"))[7].tamanho, 11);
    EXPECT_EQ(t.value(QStringLiteral("E210")).size(), 15u);
    EXPECT_EQ(t.value(QStringLiteral("1110")).size(), 10u);
    ASSERT_EQ(t.value(QStringLiteral("C500")).size(), 40u);
    EXPECT_EQ(t.value(QStringLiteral("C500"))[25].nome, QStringLiteral("TP_LIGACAO"));
    EXPECT_EQ(t.value(QStringLiteral("C500"))[39].nome, QStringLiteral("OUTRAS_DED"));
    // A cancelled document carries its identification only; any other leaves no required field empty.
    EXPECT_EQ(efdteste::ConfereLeiaute(arquivo({QStringLiteral("|C800|59|02|123||||||900001234||||||||")}), t), QStringList());
    struct Caso {
        const char* linha;
        const char* falta;
    } casos[] = {
        {"|0001|0|1|", "linha 1: 0001 com 3 campos, o leiaute tem 2"},
        {"|0000|18|0|01012024|31012024|E|11222333000181||SP|1|3550308|||A|0|", "linha 1: 0000.COD_VER \"18\" com tamanho 2, o leiaute pede 3 exato"},
        {"|0000|018|0|0101202|31012024|E|11222333000181||SP|1|3550308|||A|0|", "linha 1: 0000.DT_INI \"0101202\" com tamanho 7, o leiaute pede 8 exato"},
        {"|0000|018|X|01012024|31012024|E|11222333000181||SP|1|3550308|||A|0|", "linha 1: 0000.COD_FIN \"X\" não é numérico"},
        {"|0000|018|0|01012024|31012024||11222333000181||SP|1|3550308|||A|0|", "linha 1: 0000.NOME \"\" obrigatório vazio"},
        {"|9900|0000|1,5|", "linha 1: 9900.QTD_REG_BLC \"1,5\" com 1 decimais, o leiaute aceita 0"},
        {"|X123|1|", "linha 1: registro X123 fora do leiaute"},
        {"|C800|59|00|123||30,00|0|0||900001234||0|30,00|0|0|0|0|", "linha 1: C800.DT_DOC \"\" obrigatório vazio"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha);
        const QStringList faltas = efdteste::ConfereLeiaute(arquivo({QString::fromLatin1(c.linha)}), t);
        EXPECT_TRUE(faltas.contains(QString::fromUtf8(c.falta))) << faltas.join(QStringLiteral("; ")).toStdString();
    }
}

TEST(ConferenciaEFD, ReferencesCheckFindsCodesWithoutTheirBlockZeroLine)
{
    const efdteste::TabelaLeiaute t = efdteste::CarregaLeiaute316(QStringLiteral(EFD_DATA_DIR));
    const QStringList bom{
        QStringLiteral("|0150|1|A|01058|11222333000181||||||||"), QStringLiteral("|0190|UN|UNIDADE|"),
        QStringLiteral("|0200|P1|ITEM||||UN|04|||||||"),           QStringLiteral("|0220|UN|1||"),
        QStringLiteral("|0450|000001|TEXTO|"),
    };
    EXPECT_EQ(efdteste::ConfereReferencias(arquivo(bom), t), QStringList());
    struct Caso {
        const char* linha;
        const char* falta;
    } casos[] = {
        {"|0220|CX|12||", "linha 6: 0220.UNID_CONV \"CX\" sem linha 0190"},
        {"|C110|000002|TEXTO|", "linha 6: C110.COD_INF \"000002\" sem linha 0450"},
        {"|0210|P2|1|0|", "linha 6: 0210.COD_ITEM_COMP \"P2\" sem linha 0200"},
        {"|0150|1|B|01058|11222333000181||||||||", "0150: códigos repetidos"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha);
        const QStringList faltas = efdteste::ConfereReferencias(arquivo(bom + QStringList{QString::fromLatin1(c.linha)}), t);
        EXPECT_TRUE(faltas.contains(QString::fromUtf8(c.falta))) << faltas.join(QStringLiteral("; ")).toStdString();
    }
}

}  // namespace
