// The whole-file checks find the faults they are there for.
#include "ConferenciaEFD.h"
#include "ConferenciaBlocoE.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Builds the bytes the checks take from a list of lines. The position in the list sets the line
// number in the messages: index 0 is "linha 1".
QByteArray arquivo(const QStringList& linhas)
{
    // join() puts CRLF between lines only, so the last line gets its own here. The conversion to
    // Latin-1 turns an accented letter into one byte, where UTF-8 would need two.
    return (linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

// The smallest file whose counts agree, and the base the first two tests alter by index. Block 0
// has 3 lines, as 0990 says. Block 9 has 10: 9001, seven 9900, 9990 and 9999, the last two
// counting themselves. Together they give the 13 of 9999. A line added or removed here changes
// 0990 or 9990, 9999, the 9900 lines and the indices used in the cases.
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
    // The untouched file has to come out with no message at all. Without this, a check that
    // reported every file would still satisfy the cases below, which look for one message among
    // others.
    EXPECT_EQ(efdteste::ConfereContagens(arquivo(kBom)), QStringList());
    // One altered line and the message it must bring.
    struct Caso {
        const char* nome;
        // Zero-based index into kBom, while the messages count from 1: the framing case changes
        // index 1 and expects "linha 2".
        int linha;
        const char* troca;
        // Compared whole with an entry of the result, so the wording and both numbers have to
        // match. The 9990 case writes 11 over the right 10, and the message must quote the two.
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
        // A fresh copy for each case, so that one altered line does not carry over into the next.
        QStringList l = kBom;
        l[c.linha] = QString::fromLatin1(c.troca);
        // Looks for the message among the others, since one change can break several counts.
        // Turning the 9900 of 0001 into one of 0002 names a register that is not there and also
        // leaves 0001 without its own line. The expected text is read as UTF-8 because it has
        // accents; the replaced lines are plain ASCII.
        EXPECT_TRUE(efdteste::ConfereContagens(arquivo(l)).contains(QString::fromUtf8(c.falta)))
            << efdteste::ConfereContagens(arquivo(l)).join(QStringLiteral("; ")).toStdString();
    }
    // The opposite case: a register that is in the file but has no 9900 line.
    QStringList semLinha = kBom;
    semLinha.removeAt(5);  // the 9900 of 0001
    // Removing the line also leaves 12 lines where 9999 says 13, and 9 in block 9 where 9990 says
    // 10, so the list is searched and not compared whole.
    EXPECT_TRUE(efdteste::ConfereContagens(arquivo(semLinha)).contains(QStringLiteral("0001 sem linha 9900")));
}

TEST(ConferenciaEFD, LayoutCheckFindsFieldsOutOfTheGuide)
{
    const efdteste::TabelaLeiaute t = efdteste::CarregaLeiaute316(QStringLiteral(EFD_DATA_DIR));
    // Run before the altered lines, to show that the table accepts well-formed registers, with
    // their empty optional fields.
    EXPECT_EQ(efdteste::ConfereLeiaute(arquivo(kBom), t), QStringList());
    // Completed from the structured table where the guide's table could not be read; E210 typed.
    ASSERT_EQ(t.value(QStringLiteral("0000")).size(), 15u);
    // Index 0 of a register's fields is its own code, so CPF, the eighth field, is at 7. In kBom's
    // 0000 that is the empty field between the CNPJ and SP.
    EXPECT_EQ(t.value(QStringLiteral("0000"))[7].nome, QStringLiteral("CPF"));
    EXPECT_EQ(t.value(QStringLiteral("0000"))[7].tamanho, 11);
    // The 15 include the register's code, as in the E210 line of kBlocoE: E210 itself and 14
    // values.
    EXPECT_EQ(t.value(QStringLiteral("E210")).size(), 15u);
    EXPECT_EQ(t.value(QStringLiteral("1110")).size(), 10u);
    // ASSERT and not EXPECT, because the next two lines index the fields directly: with fewer than
    // 40, reading [39] would go past the end.
    ASSERT_EQ(t.value(QStringLiteral("C500")).size(), 40u);
    EXPECT_EQ(t.value(QStringLiteral("C500"))[25].nome, QStringLiteral("TP_LIGACAO"));
    EXPECT_EQ(t.value(QStringLiteral("C500"))[39].nome, QStringLiteral("OUTRAS_DED"));
    // A cancelled document carries its identification only; any other leaves no required field empty.
    EXPECT_EQ(efdteste::ConfereLeiaute(arquivo({QStringLiteral("|C800|59|02|123||||||900001234||||||||")}), t), QStringList());
    // A line with one thing wrong and the message for it. The cases cover the number of fields,
    // exact length, numeric content, decimals, an empty required field and an unknown register.
    // The number of fields includes the code: |0001|0|1| has 3.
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
        // The line is checked as a file of its own, which is why the expected messages say "linha
        // 1" and why missing counts or an absent 0000 do not matter here.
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
    // The first three cases use a code that has no declaration: unit CX, note 000002 and item P2.
    // The last declares participant 1 a second time, and its message names the register without a
    // line number.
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
        // The line goes at the end so that the five good lines keep their numbers and stay the
        // same in the four cases.
        const QStringList faltas = efdteste::ConfereReferencias(arquivo(bom + QStringList{QString::fromLatin1(c.linha)}), t);
        EXPECT_TRUE(faltas.contains(QString::fromUtf8(c.falta))) << faltas.join(QStringLiteral("; ")).toStdString();
    }
}

}  // namespace

namespace {

// A block E that adds up: one output and one input summary, a document adjustment of debit, an
// E111 of each kind that E110 sums, the E116 of what is paid, one state of ST and one of DIFAL/FCP
// with their payments, and the IPI of one output and one input with an adjustment.
const QStringList kBlocoE{
    QStringLiteral("|C100|1|0|P1|55|00|1|1||01012024|01012024|1000,00|"),
    QStringLiteral("|C190|000|5102|18,00|1000,00|1000,00|180,00|500,00|50,00|0|0||"),
    QStringLiteral("|C197|SP30000001||I1|0|0|15,00|0||"),
    QStringLiteral("|C100|0|1|P1|55|00|1|2||01012024|01012024|500,00|"),
    QStringLiteral("|C190|000|1102|18,00|500,00|500,00|90,00|0|0|0|0||"),
    QStringLiteral("|C100|1|0|P1|55|01|1|3||01012024|01012024|100,00|"),
    QStringLiteral("|C190|000|5102|18,00|100,00|100,00|18,00|0|0|0|0||"),
    QStringLiteral("|E110|180,00|15,00|10,00|5,00|90,00|0|20,00|0|30,00|70,00|4,00|66,00|0|7,00|"),
    QStringLiteral("|E111|SP000001||10,00|"),
    QStringLiteral("|E111|SP010001||5,00|"),
    QStringLiteral("|E111|SP020001||20,00|"),
    QStringLiteral("|E111|SP040001||4,00|"),
    QStringLiteral("|E111|SP050001||7,00|"),
    QStringLiteral("|E116|000|73,00|10022024||1|||012024|"),
    QStringLiteral("|E200|PR|01012024|31012024|"),
    QStringLiteral("|E210|1|0|0|0|0|0|50,00|0|0|50,00|0|50,00|0|2,00|"),
    QStringLiteral("|E250|999|52,00|09022024|100099||||012024|"),
    QStringLiteral("|E300|BA|01012024|31012024|"),
    QStringLiteral("|E310|1|0|30,00|0|0|0|30,00|0|30,00|0|0|0|6,00|0|0|0|6,00|0|6,00|0|0|"),
    QStringLiteral("|E316|000|30,00|09022024|100102||||012024|"),
    QStringLiteral("|E316|006|6,00|09022024|100129||||012024|"),
    QStringLiteral("|E510|5101|50|1000,00|1000,00|100,00|"),
    QStringLiteral("|E510|1101|00|500,00|500,00|40,00|"),
    QStringLiteral("|E520|0|100,00|40,00|5,00|0|0|65,00|"),
    QStringLiteral("|E530|0|5,00|001|0||Estorno|"),
    // The participant of the documents, in PR: the ST of its exits is E210's retention.
    QStringLiteral("|0150|P1|CLIENTE|01058|11222333000262|||4106902||RUA|1|||"),
};

// Starts from a block E that balances and replaces one line at a time, so that a single total
// stops matching. The message is often about another line than the one replaced, because the
// totals are held against the lines they sum.
TEST(ConferenciaEFD, BlockECheckFindsEachTotalThatDoesNotAddUp)
{
    const efdteste::TabelaLeiaute t = efdteste::CarregaLeiaute316(QStringLiteral(EFD_DATA_DIR));
    // The ICMS adds up as 180 + 15 + 10 + 5 of debits less 90 + 20 + 30 of credits and earlier
    // balance: 70, less 4 of deductions gives 66, and with the 7 of special debit the 73 of E116.
    // ST is 50 + 2 = 52 in E250, DIFAL and FCP 30 + 6 = 36 in the two E316, and IPI 100 - 40 + 5 =
    // 65.
    EXPECT_EQ(efdteste::ConfereBlocoE(arquivo(kBlocoE), t), QStringList());
    // In the first case the C100 at index 5 goes from COD_SIT 01 to 00, so the 18,00 of its C190
    // joins the 180,00 and the debits should be 198,00. In the FCP case the 6,00 of the second
    // E316 becomes 0, and the payments add up to 30,00 against the 36,00 of E310.
    struct Caso {
        const char* nome;
        // Zero-based index of the replaced line in kBlocoE, so a line inserted there before the
        // end shifts both this and the line numbers in the messages.
        int linha;
        const char* troca;
        const char* falta;
    } casos[] = {
        {"an extemporaneous document counted", 5, "|C100|1|0|P1|55|00|1|3||01012024|01012024|100,00|",
         "linha 8: E110.VL_TOT_DEBITOS \"180,00\" ≠ 198,00"},
        {"a special debit counted among the adjustments", 12, "|E111|SP000002||7,00|",
         "linha 8: E110.VL_TOT_AJ_DEBITOS \"10,00\" ≠ 17,00 (Σ E111 xx00)"},
        {"E116 short of the extra-assessment debit", 13, "|E116|000|66,00|10022024||1|||012024|",
         "linha 8: E110.VL_ICMS_RECOLHER + DEB_ESP 73,00 ≠ 66,00 (Σ E116.VL_OR)"},
        {"ST balance", 15, "|E210|1|0|0|0|0|0|50,00|0|0|40,00|0|40,00|0|2,00|",
         "linha 16: E210.VL_SLD_DEV_ANT_ST \"40,00\" ≠ 50,00 (débitos - créditos)"},
        {"FCP left out of E316", 20, "|E316|006|0|09022024|100129||||012024|",
         "linha 19: E310.VL_RECOL_DIFAL + DEB_ESP_DIFAL + VL_RECOL_FCP + DEB_ESP_FCP 36,00 ≠ 30,00 (Σ E316.VL_OR)"},
        {"IPI debit of documents E510 does not carry", 23, "|E520|0|106,88|40,00|5,00|0|0|71,88|",
         "linha 24: E520.VL_DEB_IPI \"106,88\" ≠ 100,00 (Σ E510.VL_IPI de CFOP 5, 6, 7)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList l = kBlocoE;
        l[c.linha] = QString::fromLatin1(c.troca);
        const QStringList f = efdteste::ConfereBlocoE(arquivo(l), t);
        // Matches the beginning only, leaving room for text after the expected part and for other
        // messages. Recoding the 7,00 of E111 as SP000002, for one, raises the sum of adjustments
        // to 17,00 and also takes away the line behind E110's special debit.
        EXPECT_TRUE(std::any_of(f.cbegin(), f.cend(), [&c](const QString& x) { return x.startsWith(QString::fromUtf8(c.falta)); }))
            << f.join(QStringLiteral("; ")).toStdString();
    }
}

TEST(ConferenciaEFD, DeclarationsCheckFindsUnusedCodesAndUndeclaredAccounts)
{
    const efdteste::TabelaLeiaute t = efdteste::CarregaLeiaute316(QStringLiteral(EFD_DATA_DIR));
    // P1 is used by C100 and 1601, I1 and UN by C170. That leaves P2 and account 1.1 declared
    // without use, and account 1.2 used by C170 without a 0500.
    const QStringList l{
        QStringLiteral("|0150|P1|CLIENTE|01058||11222333000181|||3550308||RUA|1|||"),
        QStringLiteral("|0150|P2|NINGUEM|01058||11222333000262|||3550308||RUA|1|||"),
        QStringLiteral("|0190|UN|Unidade|"),
        QStringLiteral("|0200|I1|ITEM|||UN|00|||||||"),
        QStringLiteral("|0500|01012024|A|S|1|1.1|CAIXA|"),
        QStringLiteral("|C100|1|0|P1|55|00|1|1||01012024|01012024|1000,00|"),
        QStringLiteral("|C170|1|I1||1|UN|1000,00|0|0|000|5102||1000,00|18,00|180,00|0|0|0|0||||||||||||||||||1.2||"),
        QStringLiteral("|1601|P1|P1|100,00|0|0|"),
    };
    EXPECT_EQ(efdteste::ConfereDeclaracoes(arquivo(l), t),
              (QStringList{QStringLiteral("linha 7: C170.COD_CTA \"1.2\" sem linha 0500"),
                           QStringLiteral("linha 2: 0150.COD_PART \"P2\" declarado e não usado em outra linha"),
                           QStringLiteral("linha 5: 0500.COD_CTA \"1.1\" declarado e não usado em outra linha")}));
}

}  // namespace

namespace {

// An exit, by the 1 in its second field, with DT_E_S left empty after the document's date. Its
// C190 follows it in the cases.
const QString kC100Saida = QStringLiteral("|C100|1|0|P1|55|00|1|10|35240111222333000181550010000000101000000108|05012024||100,00|0|0|0||0|0|0|0|100,00|18,00|0|0|0|0|0|0|0|");
// Twelve fields with the code, the last an empty COD_OBS. The test of periods relies on that
// count, so dropping the final empty field would break it.
const QString kC190 = QStringLiteral("|C190|000|5102|18,00|100,00|100,00|18,00|0|0|0|0||");

// A field is required where the guide marks it so for the line's direction: IND_OPER of the
// document for its children, the register's own direction otherwise.
TEST(ConferenciaEFD, RequiredFieldsFollowTheLinesDirection)
{
    const efdteste::TabelaLeiaute t = efdteste::CarregaLeiaute316(QStringLiteral(EFD_DATA_DIR));
    // NR_MEMO is optional ("OC") in every guide: an export without its memorandum passes.
    EXPECT_EQ(efdteste::ConfereLeiaute(arquivo({QStringLiteral("|1110|P1|55|1|10|05012024|||10,000|UN|")}),
                                       efdteste::CarregaLeiaute316(QStringLiteral(EFD_DATA_DIR))),
              QStringList());
    // The entry without DT_E_S has to stay second: the check right after the table reads it as
    // casos[1], to show that the same lines pass when the direction is not asked for.
    struct Caso {
        const char* nome;
        QStringList linhas;
        const char* falta;  // nullptr: passes
    } casos[] = {
        {"an exit without DT_E_S", {kC100Saida, kC190}, nullptr},
        {"an entry without DT_E_S",
         {QStringLiteral("|C100|0|1|P1|55|00|1|10|35240111222333000181550010000000101000000108|05012024||100,00|0|0|0|100,00|0|0|0|0|100,00|18,00|0|0|0|0|0|0|0|"),
          QStringLiteral("|C190|000|1102|18,00|100,00|100,00|18,00|0|0|0|0||")},
         "linha 1: C100.DT_E_S \"\" obrigatório vazio"},
        {"C197 with its code", {kC100Saida, kC190, QStringLiteral("|C197|SP10090001||||||0|")}, nullptr},
        {"C197 without its code", {kC100Saida, kC190, QStringLiteral("|C197|||||||0|")}, "linha 3: C197.COD_AJ \"\" obrigatório vazio"},
        {"an NFC-e names no participant",
         {QStringLiteral("|C100|1|0||65|00|1|10|35240111222333000181650010000000101000000108|05012024|05012024|100,00|0|0|0|100,00|9|0|0|0|100,00|18,00||||||||"),
          kC190},
         nullptr},
        {"a special-regime document with only its identification",
         {QStringLiteral("|C100|1|0|P1|01|08|1|10||05012024||||||||||||||||||||"), kC190}, nullptr},
        {"a special-regime document without C190",
         {QStringLiteral("|C100|1|0|P1|01|08|1|10||05012024||||||||||||||||||||")}, "linha 1: C100 de COD_SIT 08 sem C190"},
        {"a special-regime NF-e of 2024 without its key",
         {QStringLiteral("|0000|018|0|01012024|31012024|EMPRESA|11222333000181||SP|110042490114|3550308|||A|0|"),
          QStringLiteral("|C100|1|0|P1|55|08|1|10||05012024||||||||||||||||||||"), kC190},
         "linha 2: C100.CHV_NFE \"\" obrigatório vazio"},
    };
    // The table's one column alone does not see the entry's date.
    EXPECT_EQ(efdteste::ConfereLeiaute(arquivo(casos[1].linhas), t), QStringList());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // PorDirecao makes the check read the column of the line's direction. With it the empty
        // DT_E_S is accepted in the exit and reported in the entry.
        const QStringList f = efdteste::ConfereLeiaute(arquivo(c.linhas), t, {}, efdteste::Obrigacoes::PorDirecao);
        // A case that passes must bring no message of any kind, while a failing one needs its own
        // message and may bring others.
        if (!c.falta)
            EXPECT_EQ(f, QStringList());
        else
            EXPECT_TRUE(f.contains(QString::fromUtf8(c.falta))) << f.join(QStringLiteral("; ")).toStdString();
    }
    // The guides of 2012 (2.0.7, 2.0.8) mark CHV_NFE required for both directions, yet ask a
    // third party's NF-e for its key only from April 2012 on; the informant's own, before that too.
    const efdteste::TabelaLeiaute t207 = efdteste::CarregaLeiaute207(QStringLiteral(EFD_DATA_DIR));
    // A file of one month with one entry whose CHV_NFE is empty. mid(2) drops the day from the
    // start date: "01042012" gives "042012", so the document is dated 05042012 and entered on
    // 06042012. The issuer goes into the C100's third field, 0 for the informant's own document
    // and 1 for a third party's.
    const auto mes = [](const char* inicio, const char* fim, const char* emitente) {
        return QStringList{QStringLiteral("|0000|005|0|%1|%2|EMPRESA|11222333000181||SP|110042490114|3550308|||A|0|")
                               .arg(QLatin1String(inicio), QLatin1String(fim)),
                           QStringLiteral("|C100|0|%1|P1|55|00|1|10||05%2|06%2|100,00|0|0|0|100,00|0|0|0|0|100,00|18,00|0|0|0|0|0|0|0|")
                               .arg(QLatin1String(emitente), QLatin1String(inicio).mid(2)),
                           QStringLiteral("|C190|000|1102|18,00|100,00|100,00|18,00|0|0|0|0||")};
    };
    // The first two cases differ only in the month and the first and third only in the issuer, so
    // each pair tests one half of the rule.
    const struct {
        const char* nome;
        QStringList linhas;
        bool falta;
    } chaves[] = {
        {"a supplier's NF-e of January 2012", mes("01012012", "31012012", "1"), false},
        {"a supplier's NF-e of April 2012", mes("01042012", "30042012", "1"), true},
        {"an own NF-e of January 2012", mes("01012012", "31012012", "0"), true},
    };
    for (const auto& c : chaves) {
        SCOPED_TRACE(c.nome);
        const QStringList f = efdteste::ConfereLeiaute(arquivo(c.linhas), t207, {}, efdteste::Obrigacoes::PorDirecao);
        // Compares presence with the expected flag, so the January file of a supplier fails if the
        // key is asked for. Other messages do not decide the result; they are printed to help on a
        // failure.
        EXPECT_EQ(f.contains(QStringLiteral("linha 2: C100.CHV_NFE \"\" obrigatório vazio")), c.falta) << f.join(QStringLiteral("; ")).toStdString();
    }
}

// The guide in force on DT_INI: a field or register of a later date is out of the file; one the
// guide requires of every file from a date is there.
TEST(ConferenciaEFD, EachPeriodIsCheckedByTheGuideInForceOnItsFirstDay)
{
    const QString pasta = QStringLiteral(EFD_DATA_DIR);
    // Two copies of the same guide, because AplicaVigencia changes the table it is given and the
    // two dates must start from the same fields.
    efdteste::TabelaLeiaute de2009 = efdteste::CarregaLeiaute200(pasta), de2010 = de2009;
    efdteste::AplicaVigencia(de2009, QDate(2009, 1, 1));
    efdteste::AplicaVigencia(de2010, QDate(2010, 1, 1));
    // C190.COD_OBS from January 2010.
    EXPECT_EQ(efdteste::ConfereLeiaute(arquivo({kC190}), de2010), QStringList());
    // The same line that passes in 2010: its 12 fields are one too many when COD_OBS is not yet in
    // the table.
    EXPECT_EQ(efdteste::ConfereLeiaute(arquivo({kC190}), de2009), QStringList{QStringLiteral("linha 1: C190 com 12 campos, o leiaute tem 11")});
    // MES_REF of E116 from January 2011 (2.0.3 moved it from July 2010).
    EXPECT_EQ(de2010.value(QStringLiteral("E116")).size(), 9u);
    // One more than the 9 of the 2010 table above: the added field is MES_REF.
    EXPECT_EQ(efdteste::CarregaLeiaute203(pasta).value(QStringLiteral("E116")).size(), 10u);

    const auto arquivoDe = [](const char* inicio, const QStringList& registros) {
        QStringList l{QStringLiteral("|0000|003|0|%1|31012010|EMPRESA|11222333000181||SP|110042490114|3550308|||A|0|").arg(QLatin1String(inicio))};
        for (const QString& r : registros)
            l << QStringLiteral("|%1|1|").arg(r);
        return arquivo(l);
    };
    // Start date, registers present and the complete list of messages. The dates sit on both sides
    // of a change: K001 is too early in 2015, passes in 2016 along with K990, and in 2017 is
    // reported when K990 is absent. The January 2011 file lacks 1010 without a message, since that
    // register is asked for from July 2012.
    struct Caso {
        const char* inicio;
        QStringList registros;
        QStringList faltas;
    } casos[] = {
        {"01012010", {QStringLiteral("C001"), QStringLiteral("E001")}, {}},
        {"01012010", {QStringLiteral("G001"), QStringLiteral("G990")},
         {QStringLiteral("linha 2: registro G001 antes da sua vigência (01/01/2011)"),
          QStringLiteral("linha 3: registro G990 antes da sua vigência (01/01/2011)")}},
        {"01012011", {QStringLiteral("G001")}, {QStringLiteral("sem o registro G990, obrigatório a partir de 01/01/2011")}},
        {"01072012", {QStringLiteral("G001"), QStringLiteral("G990")}, {QStringLiteral("sem o registro 1010, obrigatório a partir de 01/07/2012")}},
        {"01012015", {QStringLiteral("G001"), QStringLiteral("G990"), QStringLiteral("1010"), QStringLiteral("K001"), QStringLiteral("K200")},
         {QStringLiteral("linha 5: registro K001 antes da sua vigência (01/01/2016)"),
          QStringLiteral("linha 6: registro K200 antes da sua vigência (01/01/2016)")}},
        {"01012016", {QStringLiteral("G001"), QStringLiteral("G990"), QStringLiteral("1010"), QStringLiteral("C101"), QStringLiteral("E300"),
                      QStringLiteral("K001"), QStringLiteral("K990")}, {}},
        {"01012017", {QStringLiteral("G001"), QStringLiteral("G990"), QStringLiteral("1010"), QStringLiteral("K001")},
         {QStringLiteral("sem o registro K990, obrigatório a partir de 01/01/2017")}},
    };
    for (const Caso& c : casos) {
        // The registers are part of the trace because 01012010 appears in two cases and the date
        // would not tell them apart.
        SCOPED_TRACE(c.inicio + c.registros.join(u' ').toStdString());
        // Compares the whole list, so a register reported too early or twice fails the case as
        // much as a missing message.
        EXPECT_EQ(efdteste::ConfereVigencia(arquivoDe(c.inicio, c.registros)), c.faltas);
    }
}

// C300-C330 not in profile A; C350-C390 and C460-C480 in profile A only; C410 not in C.
TEST(ConferenciaEFD, ProfileCheckFindsRegistersTheProfileDoesNotHave)
{
    // Both answers are tested for C350, C410 and C470, changing only the profile: C410 is accepted
    // in B and refused in C. A check that refused or accepted everything would fail.
    struct Caso {
        const char* perfil;
        const char* registro;
        bool aceito;
    } casos[] = {
        {"A", "C350", true}, {"B", "C350", false}, {"B", "C300", true}, {"A", "C320", false}, {"A", "C470", true},
        {"B", "C460", false}, {"C", "C470", false}, {"B", "C410", true}, {"C", "C410", false}, {"C", "C490", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.perfil) + " " + c.registro);
        // The profile goes into the 0000 and the register becomes the second line, hence "linha 2"
        // in the expected message.
        const QByteArray a =
            arquivo({QStringLiteral("|0000|018|0|01012024|31012024|EMPRESA|11222333000181||SP|110042490114|3550308|||%1|0|").arg(QLatin1String(c.perfil)),
                     QStringLiteral("|%1|1|").arg(QLatin1String(c.registro))});
        EXPECT_EQ(efdteste::ConferePerfil(a),
                  c.aceito ? QStringList()
                           : QStringList{QStringLiteral("linha 2: registro %1 fora do perfil %2").arg(QLatin1String(c.registro), QLatin1String(c.perfil))});
    }
}

// C170 field 06: a unit other than the item's UNID_INV has the item's 0220 line of that unit.
TEST(ConferenciaEFD, AnItemsOtherUnitHasItsConversionFactor)
{
    const efdteste::TabelaLeiaute t = efdteste::CarregaLeiaute316(QStringLiteral(EFD_DATA_DIR));
    // A C170 of item P1 with the given unit as its sixth field, counting the code as the first.
    const auto c170 = [](const char* unidade) {
        return QStringLiteral("|C170|1|P1||1|%1|10,00|0|0|000|1102||10,00|18,00|1,80|0|0|0|0||||||||||||||||||||").arg(QLatin1String(unidade));
    };
    const QStringList bloco0{QStringLiteral("|0190|UN|UNIDADE|"), QStringLiteral("|0190|CX|CAIXA|"), QStringLiteral("|0190|KG|QUILO|"),
                             QStringLiteral("|0200|P1|ITEM|||UN|04||||||"), QStringLiteral("|0220|CX|12||")};
    // UN is the item's own unit and needs no factor, CX has its 0220, and KG is declared but has
    // none.
    struct Caso {
        const char* unidade;
        const char* falta;
    } casos[] = {
        {"UN", nullptr},
        {"CX", nullptr},
        {"KG", "linha 6: C170.UNID \"KG\" ≠ 0200.UNID_INV \"UN\" do item \"P1\" sem linha 0220"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.unidade);
        const QStringList f = efdteste::ConfereReferencias(arquivo(bloco0 + QStringList{c170(c.unidade)}), t);
        EXPECT_EQ(f, c.falta ? QStringList{QString::fromUtf8(c.falta)} : QStringList());
    }
}

// Block E's arithmetic the guide adds to the totals: E111's codes, E210's retention by state,
// E510's keys and C100 against its C190 lines.
TEST(ConferenciaEFD, BlockECheckFindsCodesKeysAndDocumentsThatDisagree)
{
    const efdteste::TabelaLeiaute t = efdteste::CarregaLeiaute316(QStringLiteral(EFD_DATA_DIR));
    // One exit to a participant in PR, which the check gets from the municipality 4106902 of the
    // 0150. The C100 repeats the 1000, 180 and 50 of its C190, the 50,00 of ST is E210's retention
    // and is paid in E250, and the 180,00 of E110 is paid in E116.
    const QStringList bom{
        QStringLiteral("|0000|018|0|01012024|31012024|EMPRESA|11222333000181||SP|110042490114|3550308|||A|0|"),
        QStringLiteral("|0150|P1|CLIENTE|01058|11222333000262|||4106902||RUA|1|||"),
        QStringLiteral("|C100|1|0|P1|55|00|1|1||01012024|01012024|1000,00|0|0|0|1000,00|0|0|0|0|1000,00|180,00|500,00|50,00|0|0|0|0|0|"),
        QStringLiteral("|C190|000|6102|18,00|1000,00|1000,00|180,00|500,00|50,00|0|0||"),
        QStringLiteral("|E110|180,00|0|0|0|0|0|0|0|0|180,00|0|180,00|0|0|"),
        QStringLiteral("|E111|SP000001||0|"),
        QStringLiteral("|E116|000|180,00|10022024||1|||012024|"),
        QStringLiteral("|E200|PR|01012024|31012024|"),
        QStringLiteral("|E210|1|0|0|0|0|0|50,00|0|0|50,00|0|50,00|0|0|"),
        QStringLiteral("|E250|999|50,00|09022024|100099||||012024|"),
        QStringLiteral("|E510|6102|50|1000,00|0|0|"),
        QStringLiteral("|E520|0|0|0|0|0|0|0|"),
    };
    EXPECT_EQ(efdteste::ConfereBlocoE(arquivo(bom), t), QStringList());
    // The code cases change SP000001 in one respect: the state, the length (10 characters for 8)
    // or the third character, 1 for ST. In the short E210 the retention falls to 40,00 while a
    // special debit of 10,00 keeps the total at the 50,00 of E250, so the payment still matches
    // and the retention is what disagrees. With E200 changed to RJ, the E210 below it is RJ's and
    // the 50,00 of PR has none.
    struct Caso {
        const char* nome;
        // Zero-based index into bom, one less than the number a message gives for the same line.
        int linha;
        const char* troca;  // nullptr: the line is removed
        const char* falta;
    } casos[] = {
        {"an E111 code of another state", 5, "|E111|MS000001||0|", "linha 6: E111.COD_AJ_APUR \"MS000001\" não é código"},
        {"an E111 code of 10 characters", 5, "|E111|SP00000001||0|", "linha 6: E111.COD_AJ_APUR \"SP00000001\" não é código"},
        {"an E111 code of ST", 5, "|E111|SP100001||0|", "linha 6: E111.COD_AJ_APUR \"SP100001\" não é código"},
        {"E210 short of the ST of the state's exits", 8, "|E210|1|0|0|0|0|0|40,00|0|0|40,00|0|40,00|0|10,00|",
         "linha 9: E210.VL_RETENCAO_ST \"40,00\" ≠ 50,00 (Σ C190/C590.VL_ICMS_ST das saídas (CFOP 5, 6) para PR)"},
        {"ST of a state without E210", 7, "|E200|RJ|01012024|31012024|", "Σ C190/C590.VL_ICMS_ST das saídas para PR 50,00 sem E210 da UF"},
        {"E510 twice for a key", 11, "|E510|6102|50|0|0|0|", "linha 12: E510 repete CFOP 6102 e CST_IPI 50"},
        {"C100's ICMS", 2, "|C100|1|0|P1|55|00|1|1||01012024|01012024|1000,00|0|0|0|1000,00|0|0|0|0|1000,00|170,00|500,00|50,00|0|0|0|0|0|",
         "linha 3: C100.VL_ICMS \"170,00\" ≠ 180,00 (Σ C190.VL_ICMS do documento)"},
        {"C100's base", 2, "|C100|1|0|P1|55|00|1|1||01012024|01012024|1000,00|0|0|0|1000,00|0|0|0|0|900,00|180,00|500,00|50,00|0|0|0|0|0|",
         "linha 3: C100.VL_BC_ICMS \"900,00\" ≠ 1000,00 (Σ C190.VL_BC_ICMS do documento)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList l = bom;
        l.insert(c.linha, QString::fromLatin1(c.troca));
        l.removeAt(c.linha + 1);
        const QStringList f = efdteste::ConfereBlocoE(arquivo(l), t);
        // The expected text is the start of the message, as in the code cases, where "não é
        // código" need not be the end of it.
        EXPECT_TRUE(std::any_of(f.cbegin(), f.cend(), [&c](const QString& x) { return x.startsWith(QString::fromUtf8(c.falta)); }))
            << f.join(QStringLiteral("; ")).toStdString();
    }
}

}  // namespace
