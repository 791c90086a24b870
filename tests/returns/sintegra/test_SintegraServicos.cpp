// Communication bills (76, 77) and exports (85, 86) against transporte.sql and servicos.sql,
// each line typed by hand field by field.
#include "SintegraTeste.h"

namespace {

using namespace sintegrateste;

// Series "U" has no digits: "1"; 4321 in ten digits; the rate as a whole number.
const QString Entrada76 = "76" + QStringLiteral("55666777000188") + "1234567" + B(7) + "21" + "1 " + "  "
                          + "0000004321" + "1303" + "1" + "20240109" + "MS" + "0000000003000" + "0000000002000"
                          + "000000000340" + Z(12) + "000000001000" + "17" + "N";
// The customer bills carry their tax at 25%: 2500 on 10000 and 125 on 500. Here the rate is two
// digits, not hundredths of a percent.
const QString Saida76[] = {
    // 1234567 by its last six.
    "76" + QStringLiteral("11444777000161") + "110042490114" + B(2) + "22" + "1 " + "  " + "0000234567" + "5307" + "1"
        + "20240115" + "SP" + "0000000010000" + "0000000010000" + "000000002500" + Z(12) + Z(12) + "25" + "N",
    // A customer without CPF or CNPJ: fourteen zeros; without a registration: "ISENTO".
    "76" + Z(14) + "ISENTO" + B(8) + "22" + "1 " + "  " + "0000000900" + "5307" + "1" + "20240116" + "SP" + "0000000000500"
        + "0000000000500" + "000000000125" + Z(12) + Z(12) + "25" + "N",
};

// Item 997 has a blank product code and quantity 1000, and its value of 500 equals the total of
// bill 900 in the second line of Saida76.
const QString Complemento77 = "77" + Z(14) + "22" + "1 " + "  " + "0000000900" + "5307" + "1" + "997" + B(11)
                              + "0000000001000" + "000000000500" + Z(12) + "000000000500" + "25" + Z(24);
// Numbered in product-code order: S1 before S2.
const QString Saida77[] = {
    "77" + QStringLiteral("11444777000161") + "22" + "1 " + "  " + "0000234567" + "5307" + "1" + "001" + "S1" + B(9)
        + "0000000003000" + "000000004000" + Z(12) + "000000004000" + "25" + Z(24),
    "77" + QStringLiteral("11444777000161") + "22" + "1 " + "  " + "0000234567" + "5307" + "1" + "002" + "S2" + B(9)
        + "0000000001000" + "000000006000" + "000000000200" + "000000006000" + "25" + Z(24),
};
// The item repeats the amounts of Entrada76, value 3000 and base 2000 at 17%, and its quantity is
// zero.
const QString Entrada77 = "77" + QStringLiteral("55666777000188") + "21" + "1 " + "  " + "0000004321" + "1303" + "1"
                          + "001" + "TEL" + B(8) + Z(13) + "000000003000" + Z(12) + "000000002000" + "17" + Z(24);

// Two containers of one export invoice: one line; no endorsement date: zeros (a numeric field).
const QString Exportacao85 = "85" + QStringLiteral("00202400015") + "20240119" + "1" + "240012345001" + "20240117"
                             + "BL-77" + B(11) + "20240120" + "99" + "2496" + Z(8) + Z(8) + "000800" + "20240118"
                             + "55" + "1  " + B(19);

// servicos.sql is loaded over transporte.sql, so the order of the two matters.
class SintegraServicos : public SintegraTeste {
protected:
    void SetUp() override
    {
        SintegraTeste::SetUp();
        exec(QString::fromUtf8(le(QStringLiteral(SINTEGRA_TEST_DIR "/transporte.sql"))));
        exec(QString::fromUtf8(le(QStringLiteral(SINTEGRA_TEST_DIR "/servicos.sql"))));
    }
};

}  // namespace

TEST_F(SintegraServicos, EveryRecordRuleAsTypedByHand)
{
    // The lists also fix the order of the lines: the incoming bill comes first among the 76 lines
    // but last among the 77 lines, where the item of the customer without CNPJ leads. Exports go
    // with the outputs, so "Entrada" expects no type 85, and GRF mode expects none of the three
    // types.
    struct Caso {
        const char* nome;
        int tipoArquivo;
        bool grf;
        QStringList linhas76, linhas77, linhas85;
    } casos[] = {
        {"Ambos", 2, false, {Entrada76, Saida76[0], Saida76[1]}, {Complemento77, Saida77[0], Saida77[1], Entrada77},
         {Exportacao85}},
        {"Entrada", 0, false, {Entrada76}, {Entrada77}, {}},
        {"Saída", 1, false, {Saida76[0], Saida76[1]}, {Complemento77, Saida77[0], Saida77[1]}, {Exportacao85}},
        {"GRF", 0, true, {}, {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TOpcoesSintegra o = opcoes(60);
        o.TipoArquivo = c.tipoArquivo;
        o.Tipo88GRF = c.grf;
        ASSERT_EQ(roda(o), QString());
        const QByteArray arquivo = le(o.v_arquivo);
        EXPECT_EQ(DoTipo(arquivo, "76"), c.linhas76);
        EXPECT_EQ(DoTipo(arquivo, "77"), c.linhas77);
        EXPECT_EQ(DoTipo(arquivo, "85"), c.linhas85);
        // The export-number list stays empty: no type 86, counted 00000000.
        EXPECT_EQ(DoTipo(arquivo, "86"), QStringList());
        // The total of type 86 is in the second type-90 line. Offset 70 is the 30 characters of
        // type, CNPJ and registration plus four entries of ten, each a type and an eight-digit
        // count. If there is no second line, value(1) gives an empty string and the check fails
        // instead of crashing.
        EXPECT_EQ(DoTipo(arquivo, "90").value(1).mid(70, 10), QStringLiteral("8600000000"));
        confere(arquivo);
    }
}

// Every date of type 85 is a numeric field of the layout: one the export lacks is written as zeros.
TEST_F(SintegraServicos, AnExportsMissingDatesAreZeros)
{
    // Only these three dates are cleared. The invoice's own date, 20240118, must still be written.
    exec(QStringLiteral("UPDATE torva_ven.invoice SET data_sd = NULL, data_aprovacao_documento = NULL, data_bl = NULL"
                        " WHERE id_invoice = 9500"));
    TOpcoesSintegra o = opcoes(60);
    ASSERT_EQ(roda(o), QString());
    const QByteArray arquivo = le(o.v_arquivo);
    // The same line as Exportacao85 with eight zeros in place of 20240119, 20240117 and 20240120.
    // Zeros keep the width, so every later field stays in its column.
    EXPECT_EQ(DoTipo(arquivo, "85"),
              QStringList{"85" + QStringLiteral("00202400015") + Z(8) + "1" + "240012345001" + Z(8) + "BL-77" + B(11) + Z(8)
                          + "99" + "2496" + Z(8) + Z(8) + "000800" + "20240118" + "55" + "1  " + B(19)});
    confere(arquivo);
}

TEST_F(SintegraServicos, AnExportWithoutNumberOrModelIsRefused)
{
    // Each message identifies the invoice by what is left of it: with the number cleared the text
    // reads "nota ," and with the model cleared it still says "nota 800".
    struct Caso {
        const char* nome;
        const char* sql;
        const char* erro;
    } casos[] = {
        {"number", "UPDATE torva_nfe.nota_fiscal SET numero_documento = NULL WHERE id_nota_fiscal = 9504",
         "Registro 85 (nota , série 1, 18/01/2024), campo Número da nota fiscal: o documento não tem número"},
        {"model", "UPDATE torva_nfe.nota_fiscal SET modelo = NULL WHERE id_nota_fiscal = 9504",
         "Registro 85 (nota 800, série 1, 18/01/2024), campo Modelo: o documento não tem modelo"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Brings back the number cleared by the first case; without this the second case would be
        // refused for the number and never reach the model.
        exec(QString::fromUtf8(le(QStringLiteral(SINTEGRA_TEST_DIR "/servicos.sql"))));
        exec(QString::fromLatin1(c.sql));
        const QString arquivo = caminho(QStringLiteral("sintegra.txt"));
        poe(arquivo, "ANTERIOR\r\n");
        const QString erro = roda(opcoes(60));
        EXPECT_TRUE(erro.startsWith(QString::fromUtf8(c.erro))) << erro.toStdString();
        // A refused export must leave the earlier file byte for byte as it was.
        EXPECT_EQ(le(arquivo), "ANTERIOR\r\n");
    }
}
