// The middle record types against the fixture of transporte.sql: consumer invoices (61),
// transport documents and their cargo (70, 71 and the type-71 side file), inventory (74) and
// products (75), each line typed by hand field by field, and the options that select them.
#include "SintegraTeste.h"

namespace {

using namespace sintegrateste;

// The first range covers sixteen numbers, with 2880 of tax on 16000. A change of rate starts a new
// line even when the numbers run on, and 999 followed by 1000 shows that they are compared as
// numbers, not as text.
const QString Tipo61[] = {
    // 120 to 135 at 18%, then 136 at 12% of the same day and series; 999 and 1000 in one range.
    "61" + B(28) + "20240105" + "02" + "1  " + "  " + "000120" + "000135" + "0000000016000" + "0000000016000"
        + "000000002880" + Z(13) + Z(13) + "1800" + " ",
    "61" + B(28) + "20240105" + "02" + "1  " + "  " + "000136" + "000136" + "0000000001000" + "0000000001000"
        + "000000000120" + Z(13) + Z(13) + "1200" + " ",
    "61" + B(28) + "20240106" + "02" + "1  " + "  " + "000999" + "001000" + "0000000002000" + "0000000002000"
        + "000000000360" + Z(13) + Z(13) + "1800" + " ",
};

// The total has 13 digits and each of the four amounts after it 14. The tax is 12% of the base:
// 960 of 8000.
const QString Entrada70 = "70" + QStringLiteral("55666777000188") + "1234567" + B(7) + "20240108" + "MS" + "08" + "1"
                          + "  " + "000777" + "2353" + "0000000008000" + "00000000008000" + "00000000000960" + Z(14)
                          + Z(14) + "1" + "N";
// Series "D1" without its "D"; 1234567 by its last six.
const QString Saida70a = "70" + QStringLiteral("11444777000161") + "110042490114" + B(2) + "20240110" + "SP" + "08"
                         + "1" + "  " + "234567" + "5353" + "0000000015000" + "00000000015000" + "00000000001800"
                         + Z(14) + Z(14) + "2" + "N";
// Without tax, the total of 4000 appears alone and the base stays at zero.
const QString Saida70b = "70" + QStringLiteral("00012345678909") + "ISENTO" + B(8) + "20240111" + "SP" + "08" + "1"
                         + "  " + "000555" + "5353" + "0000000004000" + Z(14) + Z(14) + Z(14) + Z(14) + "2" + "N";
// A voided number still gets a full line: zeros for the CNPJ, CFOP and all amounts (56 is four
// amounts of 14), blanks for the registration and state, and "4" in the last column where the
// others have "N".
QString Inutilizado70(const char* numero)
{
    return "70" + Z(14) + B(14) + "20240120" + "  " + "08" + "1" + "  " + QString::fromLatin1(numero) + "0000" + Z(13)
           + Z(56) + "0" + "4";
}

// Each line opens with the columns that identify its type-70 document and goes on with the invoice
// carried. When no invoice is linked, as for 000555, the document's own data fill the second half
// too.
const QString Tipo71[] = {
    // Linked to its CT-e: raw registration and invoice series.
    "71" + QStringLiteral("11444777000161") + "110042490114" + B(2) + "20240110" + "SP" + "08" + "1" + "  " + "234567"
        + "SP" + "11444777000161" + "110042490114" + B(2) + "20240110" + "08" + "D1 " + "234567" + "00000000015000"
        + B(12),
    // Without a CT-e and without an output record: the digits, the series without "D".
    "71" + QStringLiteral("00012345678909") + "ISENTO" + B(8) + "20240111" + "SP" + "08" + "1" + "  " + "000555" + "SP"
        + "00012345678909" + "ISENTO" + B(8) + "20240111" + "08" + "1  " + "000555" + "00000000004000" + B(12),
};

// The date is fixed at 31/12/2023 and so must agree with data_base in zeta(). Code, quantity and
// value are all that vary; the last two must come as 13 digits.
QString Tipo74(const char* codigo, const char* quantidade, const char* valor)
{
    return "74" + QStringLiteral("20231231") + QString::fromLatin1(codigo).leftJustified(14) + quantidade + valor + "1"
           + Z(14) + B(14) + B(2) + B(45);
}

// The greater description and the summed ST base; a description of two lines on one.
const QString A1_75 = "75" + QStringLiteral("20240101") + "20240131" + "A1" + B(12) + "39172300" + "ABD" + B(50)
                      + "UN    " + "00500" + "1800" + "00000" + "0000000004000";
const QString C10_75 = "75" + QStringLiteral("20240101") + "20240131" + "C10" + B(11) + B(8) + "TUBO PVC 20MM" + B(40)
                       + "M     " + "00000" + "1200" + "00000" + Z(13);
// This product has no movement in the period and is listed only because the inventory holds it,
// hence the zero rates and base.
const QString D3_75 = "75" + QStringLiteral("20240101") + "20240131" + "D3" + B(12) + "48191000" + "CAIXA" + B(48)
                      + "CX    " + "00000" + "0000" + "00000" + Z(13);

// Adds transporte.sql to the base data; this is the fixture on which the MS and services tests
// build as well.
class SintegraTransporte : public SintegraTeste {
protected:
    void SetUp() override
    {
        SintegraTeste::SetUp();
        exec(QString::fromUtf8(le(QStringLiteral(SINTEGRA_TEST_DIR "/transporte.sql"))));
    }
    // The base date is that of the stored inventory, but type 74 stays off until a test sets
    // Tipo74.
    TOpcoesSintegra zeta() const
    {
        TOpcoesSintegra o = opcoes(60);
        o.data_base = QDate(2023, 12, 31);
        return o;
    }
};

}  // namespace

TEST_F(SintegraTransporte, EveryRecordRuleAsTypedByHand)
{
    TOpcoesSintegra o = zeta();
    o.Tipo74 = true;
    ASSERT_EQ(roda(o), QString());
    const QByteArray arquivo = le(o.v_arquivo);
    EXPECT_EQ(DoTipo(arquivo, "61"), QStringList(std::begin(Tipo61), std::end(Tipo61)));
    EXPECT_EQ(DoTipo(arquivo, "70"),
              (QStringList{Entrada70, Saida70a, Saida70b, Inutilizado70("000010"), Inutilizado70("000011")}));
    EXPECT_EQ(DoTipo(arquivo, "71"), QStringList(std::begin(Tipo71), std::end(Tipo71)));
    // Two companies of the group hold A1; B2 is sold out; D3's later entry does not count.
    EXPECT_EQ(DoTipo(arquivo, "74"), (QStringList{Tipo74("A1", "0000000010000", "0000000003333"),
                                                  Tipo74("A1", "0000000002500", "0000000000833"),
                                                  Tipo74("D3", "0000000004000", "0000000001000")}));
    // The order is part of the check and is not alphabetical: C10 comes after D3.
    EXPECT_EQ(DoTipo(arquivo, "75"), (QStringList{A1_75, D3_75, C10_75}));
    // The document without a linked invoice is still exported, but its number is also reported in
    // the side file, which is written in Latin-1.
    EXPECT_EQ(le(caminho(ArquivoInconsistencia71)),
              QStringLiteral("CTRC SEM NOTA FISCAL(SAIDA) QUE ACOBERTA A CARGA TRANSPORTADA NÚMERO CTRC: 000555\r\n")
                  .toLatin1());
    confere(arquivo);
}

TEST_F(SintegraTransporte, OptionsSelectTheLines)
{
    struct Caso {
        const char* nome;
        int tipoArquivo;
        bool tipo74;
        bool grf;
        const char* uf;
        int n61, n71;
        // In the "Entrada" case the first 93 characters of A1_75 are kept, everything before the
        // unit (2+8+8+14+8+53). Unit and rates then come from the purchase alone: PC at 12%
        // instead of UN at 18%.
        QStringList linhas70, linhas75;
    } casos[] = {
        {"Entrada: the voided numbers stay", 0, false, false, "", 0, 0,
         {Entrada70, Inutilizado70("000010"), Inutilizado70("000011")}, 
         {A1_75.left(93) + "PC    " + "00000" + "1200" + "00000" + "0000000004000"}},
        {"GRF: only the voided numbers", 0, false, true, "", 0, 0,
         {Inutilizado70("000010"), Inutilizado70("000011")}, {}},
        {"UF filter", 2, false, false, "MS", 0, 0, {Entrada70, Inutilizado70("000010"), Inutilizado70("000011")}, {}},
        {"without an inventory row the products in stock stay out", 2, true, false, "", 3, 2,
         {Entrada70, Saida70a, Saida70b, Inutilizado70("000010"), Inutilizado70("000011")}, {A1_75, C10_75}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TOpcoesSintegra o = zeta();
        o.TipoArquivo = c.tipoArquivo;
        o.Tipo74 = c.tipo74;
        o.Tipo88GRF = c.grf;
        // An empty text means no filter. With "MS" the SP lines go, but the voided numbers stay,
        // although their state column is blank.
        o.uf = QString::fromLatin1(c.uf);
        // No inventory is stored for this date, so type 74 is requested and still gives no line,
        // and D3 disappears from type 75 with it.
        if (c.tipo74)
            o.data_base = QDate(2023, 11, 30);
        ASSERT_EQ(roda(o), QString());
        const QByteArray arquivo = le(o.v_arquivo);
        // Counts are enough here, since the test above compares the text of these lines.
        EXPECT_EQ(DoTipo(arquivo, "61").size(), c.n61);
        EXPECT_EQ(DoTipo(arquivo, "71").size(), c.n71);
        EXPECT_EQ(DoTipo(arquivo, "70"), c.linhas70);
        // Holds for every case: three do not ask for the inventory and the last finds none on its
        // date.
        EXPECT_EQ(DoTipo(arquivo, "74"), QStringList());
        EXPECT_EQ(DoTipo(arquivo, "75"), c.linhas75);
        confere(arquivo);
    }
}
