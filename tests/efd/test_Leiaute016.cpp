// Layout 016 through the engine: the fixture's January 2022 as its golden file against guide
// 3.0.8's field table, the window and its registry entry, and the registers 016 leaves out.
#include "MesLeiaute.h"

#include "U_ExportacaoEFD308.h"
#include "U_Fabricas.h"
#include "U_TextoSQL.h"
#include "layouts/Leiaute016.h"
#include "layouts/Leiaute017.h"

#include "ui/Controls.h"
#include "ui/Dialogs.h"

#include <QCoreApplication>

namespace {

// Exports one January 2022 assessment as layout 016 and compares the bytes with a golden file,
// with the field table of guide 3.0.8 and with what layout 017 writes from the same rows. SetUp
// inserts the month under key 160, each test passes that key to its exports, and TearDown takes
// the month out again. The profile test needs no database rows, and the window test repeats the
// golden comparison through the launcher entry.
class Leiaute016 : public MesLeiaute {
protected:
    void SetUp() override
    {
        // The qualified call runs exactly EFDTeste's SetUp, so an override placed between the two
        // classes would be skipped. It comes before the month is inserted.
        EFDTeste::SetUp();
        // January 2022 of company 10, with its exercise of 2022.
        insereJaneiro(160, 2022, true);
    }
    void TearDown() override { retira(160); }
    static const efdteste::TabelaLeiaute& leiaute308()
    {
        // The table is loaded on the first call only and lives until the program ends, so the
        // returned reference stays valid across tests.
        static const efdteste::TabelaLeiaute t = efdteste::CarregaLeiaute308(QStringLiteral(EFD_DATA_DIR));
        return t;
    }
};

TEST_F(Leiaute016, JanuaryOf2022OfTheFixtureIsTheGoldenFile)
{
    QStringList mensagens;
    const QByteArray arquivo = geraCom(efd::PerfilEFD016(), 160, &mensagens);
    confereDourado(arquivo, "efd-016-janeiro-2022.txt");
    // Equality with a one-element list means that any further message from the export fails the
    // test.
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Processamento Concluído!")});
    EXPECT_TRUE(arquivo.startsWith("|0000|016|0|01012022|31012022|"));
    EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
    EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, leiaute308()), QStringList());
    EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute308()), QStringList());
}

// A register 016 leaves out writes no line and no 9900 count, and K990 counts only what is written.
TEST_F(Leiaute016, RegistersTheGuideOf2022LacksAreNeitherWrittenNorCounted)
{
    const QByteArray de016 = geraCom(efd::PerfilEFD016(), 160);
    const QByteArray de017 = geraCom(efd::PerfilEFD017(), 160);
    for (const char* reg : {"C855", "C895", "K010"}) {
        SCOPED_TRACE(reg);
        const QByteArray linha = QByteArray("|") + reg + '|';
        // The leading line feed ties the match to the start of a line, so the same text inside
        // another record's fields does not count. A count line would read |9900|C855| and is
        // looked for separately.
        EXPECT_FALSE(de016.contains("\n" + linha));
        EXPECT_FALSE(de016.contains("|9900" + linha));
    }
    EXPECT_EQ(efdteste::ConfereContagens(de016), QStringList());
    EXPECT_EQ(efdteste::ConfereContagens(de017), QStringList());
}

// With the whole block K on, a month of stock and no production: its block is K001, K100, K200
// and K990, with no K010, which 017 writes. The rows go away with the test's transaction.
TEST_F(Leiaute016, WholeBlockKOfAMonthOfStockHasNoK010)
{
    // Both exports below must run before the Rollback, because these rows are never committed.
    link->StartTransaction();
    exec(QStringLiteral(R"(
        update torva_fis.apuracao_icms set gera_bloco_k = 1, bloco_k_completo = 1 where id_apuracao_icms = 160;
        insert into torva_fis.tipo_item_efd (id_tipo_item_efd, codigo_tipo_efd) values (16901, '04');
        insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('UN', 'UNIDADE') on conflict do nothing;
        insert into torva_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_ncm) values (16931, '7208.51.00');
        insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd,
                                        id_classificacao_fiscal) values (16501, 'CHAPA', 'M', 'UN', 16901, 16931);
        insert into torva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa) values ('K-16', 10);
        insert into torva_mat.estoque (codigo_material, codigo_almoxarifado) values (16501, 'K-16');
        insert into torva_mat.conta_corrente_estoque (codigo_almoxarifado, codigo_material, data_saldo, tipo, quantidade, peso) values
          ('K-16', 16501, '2022-01-10', 'E', 1, 7);
    )"));
    // Keeps file order and repeats, so the list's size is the number of block K lines, K001 and
    // K990 included.
    const auto registrosK = [](const QByteArray& arquivo) {
        QStringList r;
        for (const QStringList& l : efdteste::LinhasEFD(arquivo))
            if (l.value(0).startsWith(QLatin1Char('K')))
                r << l.value(0);
        return r;
    };
    const QByteArray de016 = geraCom(efd::PerfilEFD016(), 160);
    const QStringList k016 = registrosK(de016);
    // Four lines leave room for exactly one K200, the single material in stock.
    ASSERT_EQ(k016.size(), 4) << qPrintable(k016.join(u' '));
    EXPECT_EQ(k016.first(), QStringLiteral("K001"));
    EXPECT_EQ(k016.value(1), QStringLiteral("K100"));
    EXPECT_EQ(k016.last(), QStringLiteral("K990"));
    // Starts after K001 and K100 and stops before the closing K990; with four lines only index 2
    // is checked.
    for (qsizetype i = 2; i + 1 < k016.size(); ++i)
        EXPECT_EQ(k016[i], QStringLiteral("K200"));
    // K990 counts itself, so the expected line here begins |K990|4|.
    EXPECT_TRUE(de016.contains(QByteArray("\n|K990|") + QByteArray::number(k016.size()) + '|'));
    EXPECT_EQ(efdteste::ConfereContagens(de016), QStringList());
    EXPECT_EQ(efdteste::ConfereLeiaute(de016, leiaute308()), QStringList());
    // The same rows give a K010 in 017, which shows that its absence above comes from the layout
    // and not from the data.
    EXPECT_TRUE(registrosK(geraCom(efd::PerfilEFD017(), 160)).contains(QStringLiteral("K010")));
    link->Rollback();
}

TEST(PerfilEFD016, ParentIs017WithItsOwnFolderFirst)
{
    const efd::Perfil p = efd::PerfilEFD016();
    EXPECT_EQ(p.Codigo, QStringLiteral("016"));
    EXPECT_EQ(p.Titulo, QStringLiteral("Escrituração Fiscal Digital - V. 3.0.8"));
    EXPECT_EQ(p.CodVer(efd::Entradas{}), QStringLiteral("016"));
    EXPECT_EQ(p.Pastas, (QStringList{efd::PastaLeiaute(QStringLiteral("016")), efd::PastaLeiaute(QStringLiteral("017")),
                                     efd::PastaLeiaute(QStringLiteral("018"))}));
    EXPECT_EQ(p.EscopoGrupo, QStringLiteral("C"));
    const efd::Perfil pai = efd::PerfilEFD017();
    // Stops here on a size mismatch, since the loop indexes both lists by the same position. Only
    // the step names are compared.
    ASSERT_EQ(p.Passos.size(), pai.Passos.size());
    for (std::size_t i = 0; i < p.Passos.size(); ++i)
        EXPECT_EQ(p.Passos[i].Nome, pai.Passos[i].Nome);
    // Every named block the profile switches is one its statement has.
    for (auto c = p.BlocosSQL.constBegin(); c != p.BlocosSQL.constEnd(); ++c) {
        // Reads the statement through the profile's own folder list, so the blocks are checked
        // against the text this layout resolves to.
        const QString texto = ::TextoSQL(c.key(), p.Pastas);
        for (auto b = c->constBegin(); b != c->constEnd(); ++b)
            EXPECT_TRUE(texto.contains(QStringLiteral("/*") + b.key() + u'(')) << qPrintable(c.key() + u' ' + b.key());
    }
}

class JanelaEFD016 : public Leiaute016 {};

TEST_F(JanelaEFD016, LauncherEntryOpensTheWindowOfLayout016AndWritesItsFile)
{
    RegistraExportacaoEFD308();
    const QString arquivo = caminho(QStringLiteral("entrada-016.txt"));
    // The returned title must equal the profile's Titulo tested above, so the two expectations
    // change together.
    EXPECT_EQ(pelaEntrada<TF_ExportacaoEFD308>(QStringLiteral("TF_ExportacaoEFD308"), 160, 2022, arquivo),
              QStringLiteral("Escrituração Fiscal Digital - V. 3.0.8"));
    // Same golden file as the direct export, so both routes must give identical bytes.
    EXPECT_EQ(le(arquivo), dourado("efd-016-janeiro-2022.txt"));
}

}  // namespace
