// Layout 013 through the engine: its profile on layout 014, an empty month of 2019 as its golden
// file against guide 3.0.1's field table, the launcher's entry for its window, and the registers
// the 2019 guide lacks or cuts over 014's fixtures (each exported as 013 and as 014), and the
// inventory editor's snapshot and grid of its window.
#include "ConferenciaBlocoE.h"
#include "DocumentosBlocoC.h"
#include "MesLeiaute.h"
#include "TesteTransacional.h"
#include "TransacaoEFD.h"

#include "U_ExportacaoEFD301.h"
#include "U_TextoSQL.h"
#include "layouts/Leiaute009.h"
#include "layouts/Leiaute011.h"
#include "layouts/Leiaute012.h"
#include "layouts/Leiaute013.h"
#include "layouts/Leiaute014.h"

namespace {

// Loads the field table of guide 3.0.1 on the first call and hands out the same constant object
// afterwards, so the tests that check against it share one read of the data folder. The reference
// stays good until the program ends, and being const it cannot be changed by one test under the
// feet of the next.
const efdteste::TabelaLeiaute& leiaute301()
{
    static const efdteste::TabelaLeiaute t = efdteste::CarregaLeiaute301(QStringLiteral(EFD_DATA_DIR));
    return t;
}

// The registers of the 2014 guide that the 2019 one does not have.
const char* const kSem013[] = {"0002", "0205", "D197", "E112", "E113", "E115", "1110"};

// Reads the profile alone, with no export run. What 013 must lack is asked again of 014 at the
// end: a null answer for 013 then means the register was dropped, not that its code is misspelt or
// that the search by name finds nothing.
TEST(PerfilEFD013, ParentIs014WithItsOwnFolderFirst)
{
    const efd::Perfil p = efd::PerfilEFD013();
    EXPECT_EQ(p.Codigo, QStringLiteral("013"));
    EXPECT_EQ(p.Titulo, QStringLiteral("Escrituração Fiscal Digital - V. 3.0.1"));
    EXPECT_EQ(p.CodVer(efd::Entradas{}), QStringLiteral("013"));
    // The comparison is by position as well as content: 013's own folder stands first, then 014,
    // and so on up to 018. The same list is later handed to TextoSQL, so it also decides where the
    // statements are looked up.
    QStringList pastas;
    for (const char* c : {"013", "014", "015", "016", "017", "018"})
        pastas << efd::PastaLeiaute(QString::fromLatin1(c));
    EXPECT_EQ(p.Pastas, pastas);
    EXPECT_EQ(p.EscopoGrupo, QStringLiteral("E"));
    // Compared as a whole and in order, so adding or removing one key in the profile fails here.
    // Keys 2 and 16, which tests further down read back from torva.clausula_in, are among them; 1,
    // 3, 4 and 5 are not.
    EXPECT_EQ(p.ChavesLimpas, (std::vector<int>{2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    // Every named block the profile switches is one its statement has.
    for (auto c = p.BlocosSQL.constBegin(); c != p.BlocosSQL.constEnd(); ++c) {
        // The outer key names a statement and the inner one a block in it. A block called X has to
        // appear in the text as its opening marker, a slash and asterisk followed by X and a
        // parenthesis. A marker renamed in the SQL without the profile, or the reverse, is
        // reported with both names.
        const QString texto = ::TextoSQL(c.key(), p.Pastas);
        for (auto b = c->constBegin(); b != c->constEnd(); ++b)
            EXPECT_TRUE(texto.contains(QStringLiteral("/*") + b.key() + u'(')) << qPrintable(c.key() + u' ' + b.key());
    }
    // Resolves the text of each query the profile lists. The expectation is not fatal, so the loop
    // goes on after a failure and one run names every query whose text cannot be produced.
    for (const QString& nome : p.Consultas())
        EXPECT_NO_THROW(p.TextoConsulta(nome)) << nome.toStdString();
    for (const char* r : kSem013)
        EXPECT_EQ(p.RegistroNomeado(QString::fromLatin1(r)), nullptr) << r;
    // The counts include the register's own code as a field: G140 with 3 is the code, a number and
    // the item, as in |G140|1|MAQ-1|, and 1010 with 13 is the code and twelve flags. The exports
    // further down show lines of these lengths.
    const struct {
        const char* registro;
        int campos;
    } campos[] = {{"C500", 27}, {"G130", 8}, {"G140", 3}, {"1010", 13}, {"C195", 3}};
    for (const auto& c : campos) {
        // This one is fatal because the next line dereferences the result; a register missing from
        // the profile must end the test here instead of crashing it.
        ASSERT_NE(p.RegistroNomeado(QString::fromLatin1(c.registro)), nullptr) << c.registro;
        EXPECT_EQ(p.RegistroNomeado(QString::fromLatin1(c.registro))->Campos, c.campos) << c.registro;
    }
    QStringList g140;
    // 013 ties G140 to the document and the document item alone, where 014 has seven parameters.
    // With no parameter for the asset, the query returns the entries of both assets that came in
    // through one item, which is what the test of the asset items below sees in the file.
    for (const efd::Ligacao& l : p.RegistroNomeado(QStringLiteral("G140"))->Ligacoes)
        g140 << l.Parametro;
    EXPECT_EQ(g140, (QStringList{QStringLiteral("id_nota_fiscal"), QStringLiteral("id_item_nota")}));
    // E116 follows E111 under E110.
    efd::Perfil comE = efd::PerfilEFD013();
    QStringList e110;
    for (const efd::Registro& r : comE.BlocoNomeado(QStringLiteral("E")).Registros)
        e110 << r.Codigo;
    // Checks the neighbouring positions, since the order of the registers in the profile is the
    // order expected of the lines under E110. If both codes were missing, indexOf would give -1 on
    // the left and -1 + 1 = 0 on the right, so the check would still fail.
    EXPECT_EQ(e110.indexOf(QStringLiteral("E116")), e110.indexOf(QStringLiteral("E111")) + 1) << e110.join(u' ').toStdString();
    // The parent keeps what 013 drops.
    const efd::Perfil pai = efd::PerfilEFD014();
    for (const char* r : kSem013)
        EXPECT_NE(pai.RegistroNomeado(QString::fromLatin1(r)), nullptr) << r;
    EXPECT_EQ(pai.RegistroNomeado(QStringLiteral("G140"))->Ligacoes.size(), 7u);
}

// January 2019 of company 10, with its exercise of 2019: the fixture has nothing dated then.
class Leiaute013 : public MesLeiaute {
protected:
    void SetUp() override
    {
        // The base rows come first, then January 2019 under assessment 130. That number is the
        // handle the whole class uses: the exports, the window and TearDown all name it, so it has
        // to change in each of them together.
        EFDTeste::SetUp();
        insereJaneiro(130, 2019, true);
    }
    // Takes away by hand what SetUp inserted. GoogleTest calls this after a failed assertion too,
    // so the next test of the class can insert assessment 130 again.
    void TearDown() override { retira(130); }
};

// Holds the empty month to the stored file byte for byte, then checks the same bytes independently
// for counts, field layout and references. The second part matters when the golden file is
// renewed: a wrong file stored as golden would agree with the export but not with the guide's
// table.
TEST_F(Leiaute013, AnEmptyMonthOf2019IsTheGoldenFile)
{
    QStringList mensagens;
    const QByteArray arquivo = geraCom(efd::PerfilEFD013(), 130, &mensagens);
    confereDourado(arquivo, "efd-013-janeiro-2019.txt");
    // The whole list is compared, so the closing message has to be the single one; a warning added
    // before it fails the test even when the file is right.
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Processamento Concluído!")});
    EXPECT_TRUE(arquivo.startsWith("|0000|013|0|01012019|31012019|"));
    EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
    EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, leiaute301()), QStringList());
    EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute301()), QStringList());
    // No count row of the registers the layout does not have.
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from torva.clausula_in where chave = 2 and caracter in "
                                    "('0002', '0205', 'D197', 'E112', 'E113', 'E115', '1110')")),
              QStringList(QStringLiteral("0")));
}

// The launcher's entry for "013" opens the window of layout 013, whose button writes its file.
class JanelaEFD013 : public Leiaute013 {};

TEST_F(JanelaEFD013, LauncherEntryOpensTheWindowOfLayout013AndWritesItsFile)
{
    // The registration comes before pelaEntrada, which is given the window's class name as a
    // string and has to find the window by it. The value that comes back is compared with the
    // title the profile carries.
    RegistraExportacaoEFD301();
    const QString arquivo = caminho(QStringLiteral("entrada-013.txt"));
    EXPECT_EQ(pelaEntrada<TF_ExportacaoEFD301>(QStringLiteral("TF_ExportacaoEFD301"), 130, 2019, arquivo),
              QStringLiteral("Escrituração Fiscal Digital - V. 3.0.1"));
    // The file written through the window must equal the golden file that the direct export is
    // held to, so the window may not alter the result by its own defaults or options.
    EXPECT_EQ(le(arquivo), dourado("efd-013-janeiro-2019.txt"));
}

// The window at its default size, for a person to look at: the 018 window under 013's caption.
TEST_F(JanelaEFD013, TheWindowOf2019AtItsDefaultSize)
{
    // Built directly, without the launcher, for assessment 130 of company 10 and the dates of
    // January 2019. Nothing is exported here: the path is only handed over, and the test ends with
    // the picture.
    auto w = std::make_unique<TF_ExportacaoEFD301>(nullptr, 10, 130, 0, QDate(2019, 1, 1), QDate(2019, 1, 31),
                                                   caminho(QStringLiteral("janela-013.txt")), QVariant());
    w->FormShow();
    EXPECT_EQ(w->Caption(), QStringLiteral("Escrituração Fiscal Digital - V. 3.0.1"));
    // save returns false when the image cannot be written, so an unwritable build folder fails the
    // test instead of leaving an old picture to be looked at.
    EXPECT_TRUE(w->grab().save(QStringLiteral(EFD_BUILD_DIR "/efd-janela-013.png")));
}

// January 2024 of company 10 (the rows of EFDTeste), each test's rows gone with its
// transaction; the fixture exported as 013 and as 014.
class Diferencas013 : public TransacaoEFD {
protected:
    // Exports the same rows twice, as 013 and then as 014, and keeps both files in the fixture's
    // members. A test has to insert its documents before calling it, since rows added later are in
    // neither file. The block and file counts are checked here for both layouts, so the tests need
    // not repeat it.
    void geraAmbos()
    {
        de013 = geraLeiaute(efd::PerfilEFD013(), &mensagens013);
        de014 = geraLeiaute(efd::PerfilEFD014(), &mensagens014);
        EXPECT_EQ(efdteste::ConfereContagens(de013), QStringList());
        EXPECT_EQ(efdteste::ConfereContagens(de014), QStringList());
    }
    // The number of fields of each line of a register, in file order.
    static QList<qsizetype> campos(const QByteArray& arquivo, const QString& registro)
    {
        // The register code is element 0 of a split line and is counted, so a C500 of layout 013
        // gives 27, the same number the profile states. Asking with value(0) yields an empty
        // string for an empty line instead of reading out of range.
        QList<qsizetype> r;
        for (const QStringList& l : efdteste::LinhasEFD(arquivo))
            if (l.value(0) == registro)
                r << l.size();
        return r;
    }
    // Gives each register code once, in the order of its first line. The search through the result
    // is linear, which is cheap because a file has few distinct registers however many lines it
    // has.
    static QStringList registrosDe(const QByteArray& arquivo)
    {
        QStringList r;
        for (const QStringList& l : efdteste::LinhasEFD(arquivo))
            if (!r.contains(l.value(0)))
                r << l.value(0);
        return r;
    }
    // Filled by geraAmbos and empty before it. GoogleTest builds a new fixture object for each
    // test, so no test sees the files of another.
    QByteArray de013, de014;
    QStringList mensagens013, mensagens014;
};

// Block C's documents: 013 writes the bill with 27 fields and 1010 with 13, and none of the
// registers the 2019 guide lacks; the rest of the lines are 014's.
TEST_F(Diferencas013, TheShorterRegistersAndNoneOfTheMissingOnes)
{
    exec(QString::fromUtf8(DOCUMENTOS_BLOCO_C));
    geraAmbos();
    // The parentheses matter: QList(3, 27) is three elements of 27, one for each bill, while
    // braces would make a list of the two numbers 3 and 27. The braces around 13 below do mean a
    // list with one element.
    EXPECT_EQ(campos(de013, QStringLiteral("C500")), QList<qsizetype>(3, 27));
    EXPECT_EQ(campos(de014, QStringLiteral("C500")), QList<qsizetype>(3, 33));
    EXPECT_EQ(campos(de013, QStringLiteral("1010")), QList<qsizetype>{13});
    const QStringList registros = registrosDe(de013);
    for (const char* r : kSem013)
        EXPECT_FALSE(registros.contains(QLatin1String(r))) << r;
    // The counterpart of the loop above: on the same rows 014 does write a 0002, so its absence
    // from 013 comes from the layout and not from the data.
    EXPECT_TRUE(registrosDe(de014).contains(QStringLiteral("0002")));
    // The bills' first 27 fields are 014's.
    const QStringList c500de013 = linhasDe(de013, {QStringLiteral("C500")});
    const QStringList c500de014 = linhasDe(de014, {QStringLiteral("C500")});
    // The lines are paired by index below, so a different number of bills has to stop the test
    // before c500de014 is read past its end.
    ASSERT_EQ(c500de013.size(), c500de014.size());
    // A prefix comparison is enough because 013's line is 014's cut after field 27 of 33. The line
    // ends with a bar, so the last field has to match in full: a value of 12 could not pass as the
    // beginning of 125.
    for (qsizetype i = 0; i < c500de013.size(); ++i)
        EXPECT_TRUE(c500de014[i].startsWith(c500de013[i])) << c500de013[i].toStdString();
    EXPECT_EQ(efdteste::ConfereLeiaute(de013, leiaute301(), {QStringLiteral("C500"), QStringLiteral("1010")}), QStringList());
    // The NFC-e an output typed by hand refers to, in the batch of the other documents, as 014 names it.
    const QStringList nfce013 = linhasDe(de013, {QStringLiteral("C113")}).filter(QStringLiteral("|65|"));
    EXPECT_EQ(nfce013.size(), 1);
    EXPECT_EQ(nfce013, linhasDe(de014, {QStringLiteral("C113")}).filter(QStringLiteral("|65|")));
}

// Blocks E and 1 of 013 against 014 on small fixtures: the lines only one of them writes.
class Blocos013 : public TesteTransacional {};

// The E110, E111 and E116 lines of a file.
QStringList linhasE11(const QByteArray& arquivo)
{
    // The prefix is wider than the three registers expected: an E112, E113 or E115 would be
    // collected too and break the comparison in the tests that use this. Splitting at the line
    // feed leaves the carriage return, which trimmed takes off before the bytes are read as
    // Latin-1.
    QStringList e11;
    for (const QByteArray& l : arquivo.split('\n'))
        if (l.startsWith("|E11"))
            e11 << QString::fromLatin1(l.trimmed());
    return e11;
}

// A FEEF item whose historic code is not of the GIA, a FUNDERSUL item whose code is, and an input
// whose rate differential has a "70" code: 014 sums the GIA's codes alone, with the differential,
// and writes its obligation; 013 sums and lists every code, without the differential.
TEST_F(Blocos013, AssessmentOverEveryHistoricCodeAndNoRateDifferential)
{
    // The two historic codes differ in efd_gia: FEEF (13701) has 0 with an item of 6, FUNDERSUL
    // (13702) has 1 with an item of 2. The third amount, 9, is no assessment item at all but the
    // differential on the input's item, with its SP70000001 code coming from the entry category.
    // The three amounts are distinct so that a sum tells which of them went in.
    exec(QStringLiteral(R"(
        update torva_fis.empresa set gerar_registro_c197 = 1, cons_dif_aliquota_c197 = 'I' where codigo_empresa = 10;
        insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, extra_apuracao, efd_gia) values
          (13701, 'FEEF', 'D', 0, 0, 0), (13702, 'FUNDERSUL', 'D', 0, 0, 1);
        insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor,
            observacao, origem, codigo_ajuste, automatico, data_vencimento) values
          (13801, 100, 13701, 6, 'FEEF DO MES', 'F', 'SP000003', 1, null),
          (13802, 100, 13702, 2, null, 'U', 'SP000004', 1, '2024-02-15');
        insert into torva_mat.categoria_nota_entrada (sequencial_categoria_entrada, codigo_ajuste_dif_aliquota) values
          (13401, 'SP70000001');
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie,
            numero_documento, data_emissao, data_saida_entrada, valor_total, situacao, id_entidade_dest) values
          (13401, 10, 0, 1, '55', '1', 401, '2024-01-05', '2024-01-06', 100, 'A', 501);
        insert into torva_mat.nota_entrada (sequencial_nota_entrada, id_nota_fiscal, codigo_empresa, nota_entrada,
                                            sequencial_categoria_entrada) values (13401, 13401, 10, '401', 13401);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, unidade_medida, quantidade, total_item,
            cfop, cst_icms, diferencial_aliquota_icms, base_calculo_icms_diferencial, aliquota_icms_diferencial,
            valor_icms_diferencial, cod_ajuste_difal) values
          (13401, 13401, 'PECA', 'UN', 1, 100, 2556, 0, 1, 100, 9, 9, 'SP10000001');
    )"));
    const QByteArray de014 = gera(efd::PerfilEFD014());
    const QByteArray de013 = gera(efd::PerfilEFD013());
    // 014: the GIA's codes alone (FUNDERSUL, 2) and the differential (9) as special debits; 013:
    // FEEF (6) and FUNDERSUL, and FEEF's item in E111.
    EXPECT_EQ(diferencas(de014, de013, QStringLiteral("E11")),
              (QStringList{
                  QStringLiteral("-|E110|0,00|0,00|2,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|11,00|"),
                  QStringLiteral("-|E116|090|9|10022024|11410||||Diferencial de Aliquota|012024|"),
                  QStringLiteral("+|E110|0,00|0,00|2,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|8,00|"),
                  QStringLiteral("+|E111|SP000003|FEEF DO MES|6|"),
                  QStringLiteral("+|E116|090|6|05022024|9800||||Fundo Estadual de Equilíbrio Fiscal de Mato Grosso - FEEF/MT|012024|"),
              }));
    EXPECT_EQ(efdteste::ConfereContagens(de013), QStringList());
}

// An extra-assessment debit (outside the balance): a special debit that E116 pays, out of the
// total of debit adjustments; the balance adds up, in 013 and in 012, 011 and 009, which take
// 013's statements.
TEST_F(Blocos013, ExtraAssessmentDebitIsASpecialDebitThatE116Pays)
{
    // The stored balance leaves the extra debit out: 100 of outputs + 20 of adjustment - 50 of
    // inputs = 70. Were the 95.72 of item 13812 counted in, the sum would be 165.72 and disagree
    // with saldo_devedor. What sets that item apart is extra_apuracao = 1 in its historic code.
    exec(QStringLiteral(R"(
        update torva_fis.apuracao_icms set valor_saida = 100, valor_entrada = 50, saldo_devedor = 70,
               imposto_recolher = 70 where id_apuracao_icms = 100;
        insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, extra_apuracao, efd_gia) values
          (13711, 'OUTROS DEBITOS', 'D', 0, 0, 1), (13712, 'DIFERENCIAL DE ALIQUOTA', 'D', 0, 1, 1);
        insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor,
            origem, codigo_ajuste, automatico, tipo_ajuste) values
          (13811, 100, 13711, 20, 'M', 'SP000001', 0, null),
          (13812, 100, 13712, 95.72, 'M', 'SP050001', 1, 'DA');
    )"));
    // One set of rows serves four runs, each profile exporting the same assessment again. The code
    // streamed after the comparison tells which layout failed.
    for (const efd::Perfil& perfil : {efd::PerfilEFD013(), efd::PerfilEFD012(), efd::PerfilEFD011(), efd::PerfilEFD009()}) {
        // Both debits are listed in E111, but E110 puts them in different fields: 20,00 among the
        // debit adjustments and 95,72 in the last one. The two E116 lines follow the same split,
        // 70 for the balance and 95,72 under 090, so together they pay 165,72.
        EXPECT_EQ(linhasE11(gera(perfil)), (QStringList{
                           QStringLiteral("|E110|100,00|0,00|20,00|0,00|50,00|0,00|0,00|0,00|0,00|70,00|0,00|70,00|0,00|95,72|"),
                           QStringLiteral("|E111|SP000001|OUTROS DEBITOS|20|"),
                           QStringLiteral("|E111|SP050001|DIFERENCIAL DE ALIQUOTA|95,72|"),
                           QStringLiteral("|E116||70|||||||012024|"),
                           QStringLiteral("|E116|090|95,72|10022024|11410||||Diferencial de Aliquota|012024|"),
                       }))
            << perfil.Codigo.toStdString();
    }
}

// The automatic presumed credit under a document's code (10 characters) is no E111 line (those
// take the assessment table's codes): C197 carries it under the invoice, E110 counts it among the
// adjustments of credit, and block E adds up, in 013 and in 012 and 011, which take 013's
// statements.
TEST_F(Blocos013, PresumedCreditUnderADocumentCodeIsC197sNotE111s)
{
    // The stored balance takes both credits off: 100 - 50 - 28.11 - 10 = 11.89. The codes decide
    // where each is written: SP20000007 has ten characters and belongs to a document, SP020009 has
    // eight and belongs to the assessment. The invoice's item carries the same SP20000007 with
    // base 401.57 at 7 %, which gives 28.11.
    exec(QStringLiteral(R"(
        update torva_fis.apuracao_icms set valor_saida = 100, valor_entrada = 50, saldo_devedor = 11.89,
               imposto_recolher = 11.89, gera_registro_c197 = 1 where id_apuracao_icms = 100;
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, serie, numero_documento,
            data_emissao, data_saida_entrada, valor_total, total_produtos, forma_pagamento, modalidade_frete, id_entidade_dest,
            modelo, gerarregistroitem) values
          (13901, 10, 1, 0, '1', 901, '2024-01-07', '2024-01-07', 401.57, 401.57, 0, 9, 501, '55', 1);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, quantidade, unidade_medida, total_item,
            cst_icms, cfop, base_calculo_icms, aliquota_icms, valor_icms, cod_ajuste_credito_presumido,
            aliquota_credito_presumido, base_credito_presumido, valor_credito_presumido) values
          (139011, 13901, 'PECA', 1, 'UN', 401.57, 0, 5102, 401.57, 18, 72.28, 'SP20000007', 7, 401.57, 28.11);
        insert into torva_fis.observacao_livro (id_observacao_livro, id_nota_fiscal, descricao) values
          (139001, 13901, 'CREDITO PRESUMIDO');
        insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, extra_apuracao, efd_gia) values
          (13903, 'CREDITO PRESUMIDO', 'C', 0, 0, 1), (13904, 'CREDITO DO ATIVO', 'C', 0, 0, 1);
        insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor,
            origem, codigo_ajuste, automatico, tipo_ajuste) values
          (13913, 100, 13903, 28.11, 'M', 'SP20000007', 1, null),
          (13914, 100, 13904, 10, 'M', 'SP020009', 0, null);
    )"));
    for (const efd::Perfil& perfil : {efd::PerfilEFD013(), efd::PerfilEFD012(), efd::PerfilEFD011()}) {
        // Several checks follow in the body, and the trace adds the layout's code to the message
        // of whichever fails.
        SCOPED_TRACE(perfil.Codigo.toStdString());
        const QByteArray b = gera(perfil);
        // The two credits stand side by side in E110, 28,11 for the one that came with a document
        // and 10,00 for the assessment's own. Only the latter has an E111; a second one for
        // SP20000007 would count the 28,11 twice in the file.
        EXPECT_EQ(linhasE11(b), (QStringList{
                           QStringLiteral("|E110|100,00|0,00|0,00|0,00|50,00|28,11|10,00|0,00|0,00|11,89|0,00|11,89|0,00|0,00|"),
                           QStringLiteral("|E111|SP020009|CREDITO DO ATIVO|10|"),
                           QStringLiteral("|E116||11,89|||||||012024|"),
                       }));
        // The expected text is written in UTF-8 and turned into Latin-1, since the file's bytes
        // are compared directly and the accented letter is one byte there. The fixture spells its
        // descriptions without the accent, so this wording is not copied from those rows.
        EXPECT_TRUE(b.contains(QString::fromUtf8("|C197|SP20000007|CRÉDITO PRESUMIDO||401,57|7,00|28,11|0,00|\r\n").toLatin1()));
        // Picks from the block E findings the two that concern this case, the total of credit
        // adjustments and the balance. The rest are passed over because the assessment's totals
        // are typed in: its outputs are 100 whatever ICMS the invoice has, here 72.28.
        for (const QString& f : efdteste::ConfereBlocoE(b, leiaute301()))
            EXPECT_FALSE(f.contains(QStringLiteral("AJ_CREDITOS")) || f.contains(QStringLiteral("VL_SLD_APURADO"))) << f.toStdString();
    }
}

// An export invoice of declaration type 1 with its registration number and bill-of-lading date,
// one of its containers an indirect export bought from a supplier that only 1110 names: 014
// writes NAT_EXP 1 and no registration, and lists the supplier in 0150; 013 writes NAT_EXP 0 with
// the registration and, without 1110, does not list the supplier.
TEST_F(Blocos013, ExportsWithTheirRegistrationAndNoSuppliersOf1110)
{
    // The rows form one chain: output invoice 1311 leads through order 1301 to container 1301,
    // that to export declaration 1301, and the container's indirect export to input 1313 of
    // supplier 1322. That input is dated December 2023, so it is no document of the exported month
    // and the supplier can reach 0150 through register 1110 alone.
    exec(QStringLiteral(R"(
        update torva_fis.apuracao_icms set considera_nota_cancelada_1100 = 0, utiliza_data_averbacao_1100 = 0 where id_apuracao_icms = 100;
        insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('SC', 'SACA') on conflict do nothing;
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, cep) values
          (1321, 1321, 'IMPORTADORA DO PORTO', '13.131.313/0001-13', 'J', 'SP', '13010-000'),
          (1322, 1322, 'FORNECEDOR DA SOJA', '14.141.414/0001-14', 'J', 'SP', '13010-000');
        insert into torva_fis.pais (id_pais, codigo_siscomex, codigo_bacen) values (1301, '249', null);
        insert into torva_ven.pedido (sequencial_pedido, situacao) values (1301, 'F');
        insert into torva_ven.ordem_venda (id_ordem_venda, pais_destino, codigo_empresa) values (1301, 1301, 10);
        insert into torva_ven.invoice (id_invoice, id_ordem_venda, tipo_declaracao_exp, numero_declaracao_exp,
            data_declaracao_exp, numero_re, data_bl, numero_bl, data_averbacao_sd) values
          (1301, 1301, 1, '2400013000', '2024-01-05', '24/0013001-001', '2024-01-10', 'BL1301', '2024-01-12');
        insert into torva_ven.container (id_container, id_invoice, sequencial_pedido) values (1301, 1301, 1301);
        insert into torva_ven.container_export_indireta (id_container, sequencial_nota_entrada, exportacao_indireta,
            codigo_fornecedor_ind) values (1301, 1313, 1, 1322);
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie,
            numero_documento, chave_acesso, data_emissao, data_saida_entrada, valor_total, situacao, forma_emissao, id_entidade_dest) values
          (1311, 10, 1, 0, '55', '1', 1311, '35240111222333000181550010000013111000013110', '2024-01-08', '2024-01-08', 600, 'A', '1', 1321),
          (1313, 10, 0, 1, '55', '2', 301, '35231214141414000114550020000003011000003010', '2023-12-03', '2023-12-04', 500, 'A', '1', 1322);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, unidade_medida, quantidade, total_item, cfop) values
          (1311, 1311, 'SOJA', 'SC', 10, 600, 7101), (1313, 1313, 'SOJA', 'SC', 20, 500, 2501);
        insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, sequencial_pedido) values
          (1311, 1311, 10, 1301);
        insert into torva_mat.nota_entrada (sequencial_nota_entrada, id_nota_fiscal, codigo_empresa, nota_entrada) values
          (1313, 1313, 10, '301');
    )"));
    const QByteArray de014 = gera(efd::PerfilEFD014());
    const QByteArray de013 = gera(efd::PerfilEFD013());
    // The registration number loses its punctuation on the way, 24/0013001-001 becoming
    // 240013001001, and the date written after it is the bill of lading's, 10012024. The 1010
    // lines differ by one flag at the end, 014 having thirteen and 013 twelve.
    EXPECT_EQ(diferencas(de014, de013, QStringLiteral("1")),
              (QStringList{
                  QStringLiteral("-|1010|S|N|N|N|N|N|N|N|N|N|N|N|N|"),
                  QStringLiteral("-|1100|1|2400013000|05012024|1|||BL1301|10012024|12012024|10|249|"),
                  QStringLiteral("-|1110|1322|55|2|301|03122023|35231214141414000114550020000003011000003010||20|SC|"),
                  QStringLiteral("+|1010|S|N|N|N|N|N|N|N|N|N|N|N|"),
                  QStringLiteral("+|1100|1|2400013000|05012024|0|240013001001|10012024|BL1301|10012024|12012024|10|249|"),
              }));
    // Keeps the two participants of this test, in file order, and ignores those the base rows
    // bring along. 1321 is the customer of the January invoice and so has to stay in both layouts.
    const auto participantes = [](const QByteArray& arquivo) {
        QStringList r;
        for (const QStringList& l : efdteste::LinhasEFD(arquivo))
            if (l.value(0) == QStringLiteral("0150") && (l.value(1) == QStringLiteral("1321") || l.value(1) == QStringLiteral("1322")))
                r << l.value(1);
        return r;
    };
    EXPECT_EQ(participantes(de014), (QStringList{QStringLiteral("1321"), QStringLiteral("1322")}));
    EXPECT_EQ(participantes(de013), QStringList{QStringLiteral("1321")});
    EXPECT_EQ(efdteste::ConfereContagens(de013), QStringList());
    EXPECT_EQ(efdteste::ConfereLeiaute(de013, leiaute301(), {QStringLiteral("1010"), QStringLiteral("1100"), QStringLiteral("1105")}),
              QStringList());
}

// Three inputs with a rate differential: one of a category with an adjustment code, one of a
// category without whose item holds its own code, and one with neither, under either booking of
// the company. 013 writes the first two, the item's code before the category's, ICMS 0 and the
// differential as other values, and reports the third; 014 writes the first alone, its amount
// where the company books it, and reports the other two.
TEST_F(Blocos013, RateDifferentialAsOtherValuesUnderTheItemsOrTheCategorysCode)
{
    // The three notes have equal amounts and differ in where a code is found: 1361 in its
    // category, 1362 on its item through the update below, 1363 nowhere. The differential is 6.01
    // although 6 % of 100.00 is 6.00, so the 6,01 in the file shows that the stored amount is
    // written and not computed again.
    exec(QStringLiteral(R"(
        update torva_fis.apuracao_icms set gera_registro_c197 = 1 where id_apuracao_icms = 100;
        insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('UN', 'UNIDADE') on conflict do nothing;
        insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida) values
          (13501, 'ARRUELA', 'M', 'UN');
        insert into torva_mat.categoria_nota_entrada (sequencial_categoria_entrada, livro_fiscal, codigo_ajuste_dif_aliquota) values
          (1351, 1, 'SP10090718'), (1352, 1, null);
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, cep) values
          (1320, 1320, 'FORNECEDOR PAULISTA LTDA', '66.777.888/0001-99', 'J', 'SP', '01310-100');
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, serie, numero_documento,
            data_emissao, data_saida_entrada, valor_total, total_produtos, forma_pagamento, modalidade_frete, id_entidade_dest,
            modelo, gerarregistroitem) values
          (1361, 10, 0, 1, '1', 61, '2024-01-05', '2024-01-05', 100.00, 100.00, 1, 9, 1320, '55', 1),
          (1362, 10, 0, 1, '1', 62, '2024-01-06', '2024-01-06', 100.00, 100.00, 1, 9, 1320, '55', 1),
          (1363, 10, 0, 1, '1', 63, '2024-01-07', '2024-01-07', 100.00, 100.00, 1, 9, 1320, '55', 1);
        insert into torva_mat.nota_entrada (sequencial_nota_entrada, sequencial_categoria_entrada, codigo_empresa, id_nota_fiscal,
                                            nota_entrada, serie) values (1361, 1351, 10, 1361, '61', '1'), (1362, 1352, 10, 1362, '62', '1'),
                                                                        (1363, 1352, 10, 1363, '63', '1');
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_material, quantidade, unidade_medida, total_item,
            cst_icms, cfop, base_calculo_icms, aliquota_icms, valor_icms, diferencial_aliquota_icms, base_calculo_icms_diferencial,
            aliquota_icms_diferencial, valor_icms_diferencial) values
          (13611, 1361, 13501, 1, 'UN', 100.00, 0, 2556, 100.00, 12, 12.00, 6, 100.00, 6, 6.01),
          (13621, 1362, 13501, 1, 'UN', 100.00, 0, 2556, 100.00, 12, 12.00, 6, 100.00, 6, 6.01),
          (13631, 1363, 13501, 1, 'UN', 100.00, 0, 2556, 100.00, 12, 12.00, 6, 100.00, 6, 6.01);
        update torva_nfe.item_nota set cod_ajuste_difal = 'SP10090719' where id_item_nota = 13621;
        insert into torva_fis.observacao_livro (id_observacao_livro, id_nota_fiscal, descricao) values
          (1360001, 1361, 'DIFERENCIAL DE ALIQUOTA'), (1360002, 1362, 'DIFERENCIAL SEM CODIGO NA CATEGORIA'),
          (1360003, 1363, 'DIFERENCIAL SEM CODIGO');
    )"));
    const struct {
        const char* lancamento;
        QStringList de014;
    } casos[] = {
        {"I", {QStringLiteral("|C197|SP10090718||M13501|100,00|6,00|6,01|0,00|")}},
        {"O", {QStringLiteral("|C197|SP10090718||M13501|100,00|6,00|0,00|6,01|")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lancamento);
        exec(QStringLiteral("update torva_fis.empresa set gerar_registro_c197 = 1, cons_dif_aliquota_c197 = '%1' where codigo_empresa = 10")
                 .arg(QLatin1String(c.lancamento)));
        const QByteArray de014 = gera(efd::PerfilEFD014());
        EXPECT_EQ(linhasDe(de014, {QStringLiteral("C197")}), c.de014);
        // Read before 013 is exported, because both runs report under key 16 and the second
        // replaces the rows of the first. Taken later, this list would hold 013's finding of 1363
        // and no longer the 1362 that 014 reports as well.
        const QStringList relatorio014 = linhas(QStringLiteral("select numero from torva.clausula_in where chave = 16 order by numero"));
        const QByteArray de013 = gera(efd::PerfilEFD013());
        EXPECT_EQ(linhasDe(de013, {QStringLiteral("C197")}),
                  (QStringList{QStringLiteral("|C197|SP10090718||M13501|100,00|6,00|0,00|6,01|"),
                               QStringLiteral("|C197|SP10090719||M13501|100,00|6,00|0,00|6,01|")}));
        EXPECT_EQ(efdteste::ConfereContagens(de013), QStringList());
        EXPECT_EQ(relatorio014, (QStringList{QStringLiteral("1362"), QStringLiteral("1363")}));
        EXPECT_EQ(linhas(QStringLiteral("select numero from torva.clausula_in where chave = 16 order by numero")),
                  QStringList{QStringLiteral("1363")});
    }
}

// Two assets entered through one document item, each with its instalment of January: 014 writes
// G130 with NUM_DA and under it the asset's own item with its quantity and ICMS; 013 writes G130
// without NUM_DA and under it every asset entry of the item, numbered, with its code alone.
TEST_F(Blocos013, AssetItemsOfTheDocumentItemWhateverTheAsset)
{
    // Both assets point to entry item 13881 and through it to the one document item 13981, of
    // quantity 2. Entered in March 2023, they reach instalment 11 in January 2024, counting March
    // as the first, and it is this instalment that brings each of them into the month.
    exec(QStringLiteral(R"(
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf) values
          (1330, 1330, 'FORNECEDOR DE MAQUINAS LTDA', '55.666.777/0001-81', 'J', 'SP');
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie,
            numero_documento, data_emissao, data_saida_entrada, valor_total, chave_acesso, id_entidade_dest) values
          (13881, 10, 0, 1, '55', '1', 4321, '2023-03-08', '2023-03-10', 4000, '35230355666777000181550010000043211000043210', 1330);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, unidade_medida, quantidade, total_item,
            valor_contabil, cfop, cst_icms, aliquota_icms, base_calculo_icms, valor_icms) values
          (13981, 13881, 'MAQ-1', 'UN', 2, 4000, 4000, 1551, 0, 12, 4000, 480);
        insert into torva_mat.item_entrada (sequencial_item_entrada, id_item_nota, quantidade) values (13881, 13981, 2);
        insert into torva_fis.bem (id_bem, codigo_bem, descricao, codigo_empresa, data_aquisicao, valor_original_ciap,
                                   sequencial_item_entrada, vida_util) values
          (13701, 'TORNO-1', 'TORNO MECANICO', 10, '2023-03-10', 240, 13881, 10),
          (13702, 'TORNO-2', 'TORNO MECANICO', 10, '2023-03-10', 240, 13881, 10);
        insert into torva_fis.conta_corrente_ciap (id_bem, numero_parcela, valor, data_referencia, ativo) values
          (13701, 11, 5, '2024-01-01', 1), (13702, 11, 5, '2024-01-01', 1);
    )"));
    const QByteArray de014 = gera(efd::PerfilEFD014());
    const QByteArray de013 = gera(efd::PerfilEFD013());
    // Written without 014's ninth field: adding one more bar gives 014's line, with NUM_DA empty.
    // The 013 line is the text as it stands, eight fields with the code.
    const QString g130 = QStringLiteral("|G130|1|1330|55|1|4321|35230355666777000181550010000043211000043210|08032023|");
    EXPECT_EQ(linhasDe(de014, {QStringLiteral("G130"), QStringLiteral("G140")}),
              (QStringList{g130 + u'|', QStringLiteral("|G140|1|MAQ-1|2,00000|UN|240,00|0,00|0,00|0,00|"), g130 + u'|',
                           QStringLiteral("|G140|1|MAQ-1|2,00000|UN|240,00|0,00|0,00|0,00|")}));
    // The same two lines are expected under each of the two G130, six lines in all against 014's
    // four. The numbering starts again at 1 under each G130 because it counts the entries of the
    // document item, not the lines of the file.
    const QStringList g140de013{QStringLiteral("|G140|1|MAQ-1|"), QStringLiteral("|G140|2|MAQ-1|")};
    EXPECT_EQ(linhasDe(de013, {QStringLiteral("G130"), QStringLiteral("G140")}), QStringList{g130} + g140de013 + QStringList{g130} + g140de013);
    EXPECT_EQ(efdteste::ConfereContagens(de013), QStringList());
    EXPECT_EQ(efdteste::ConfereLeiaute(de013, leiaute301(), {QStringLiteral("G130"), QStringLiteral("G140")}), QStringList());
}

// An output CT-e from Campinas to São Paulo for a taker in Campinas, company 10 in São Paulo, its
// items on two accounts: 014 takes the CT-e's cities, 013 the company's city as origin and the
// document's as destination; both write the document once, with its greatest account.
TEST_F(Blocos013, TransportMunicipalitiesOfTheCompanyAndTheDocument)
{
    // The CT-e runs from city 9002 to 9001, the reverse of what 013 derives from the company and
    // the taker, so the layouts must give opposite pairs. The two items sum to 60 + 30 = 90 and
    // 7.2 + 3.6 = 10.8 of ICMS, and of their accounts 3.2.01 is the greater.
    exec(QStringLiteral(R"(
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, cep) values
          (1331, 1331, 'TOMADOR CAMPINEIRO LTDA', '66.777.888/0001-10', 'J', 'SP', '13010-000');
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie,
            numero_documento, data_emissao, data_saida_entrada, valor_total, situacao, modalidade_frete, id_entidade_dest) values
          (13312, 10, 1, 0, '57', '1', 312, '2024-01-13', '2024-01-13', 90, 'A', 0, 1331);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, unidade_medida, quantidade, total_item,
            valor_contabil, cfop, cst_icms, aliquota_icms, base_calculo_icms, valor_icms, cod_cta_item) values
          (13312, 13312, 'FRETE', 'UN', 1, 60, 60, 5353, 0, 12, 60, 7.2, '1.1.01'),
          (13313, 13312, 'FRETE', 'UN', 1, 30, 30, 5353, 0, 12, 30, 3.6, '3.2.01');
        insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa) values (13312, 13312, 10);
        insert into torva_fis.cte (sequencial_nota_saida, chave_acesso, id_cidade_inicio_prestacao, id_cidade_fim_prestacao) values
          (13312, '35240111222333000181570010000003121000003120', 9002, 9001);
    )"));
    const QByteArray de014 = gera(efd::PerfilEFD014());
    const QByteArray de013 = gera(efd::PerfilEFD013());
    // The placeholder stands for the last two fields together, origin and destination, so both
    // expectations share the rest of the line. Comparing with a list of one line also proves that
    // the two accounts did not split the document into two D100.
    const QString d100 = QStringLiteral("|D100|1|0|1331|57|00|1||312|35240111222333000181570010000003121000003120|13012024|13012024|0||"
                                        "90,00|0,00|1|90,00|90,00|10,80|0,00||3.2.01|%1|");
    EXPECT_EQ(linhasDe(de014, {QStringLiteral("D100")}), QStringList{d100.arg(QStringLiteral("3509502|3550308"))});
    EXPECT_EQ(linhasDe(de013, {QStringLiteral("D100")}), QStringList{d100.arg(QStringLiteral("3550308|3509502"))});
    EXPECT_EQ(efdteste::ConfereContagens(de013), QStringList());
}

// Block K complete, an input note whose item is turned into another item by two stock postings
// of 15 and 5 (the stock gives block K its data): 014 writes one K220 line of 20 on the note's
// issue date, 013 one line per posting.
TEST_F(Blocos013, ReclassificationOfAnInputNotePerStockPosting)
{
    // The dates are chosen to differ: the note is issued on the 7th but entered and posted to
    // stock on the 8th. The two postings share the composed item 13995, which ties them to the
    // turning of CARNE into CARNE MOIDA, and their 15 and 5 add up to the 20 of the input.
    exec(QStringLiteral(R"(
        update torva_fis.apuracao_icms set gera_bloco_k = 1, bloco_k_completo = 0, tipo_doc_bloco_k = 0 where id_apuracao_icms = 100;
        insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('KG', 'QUILO') on conflict do nothing;
        insert into torva_fis.tipo_item_efd (id_tipo_item_efd, codigo_tipo_efd) values (13901, '04');
        insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd) values
          (13520, 'CARNE', 'P', 'KG', 13901), (13521, 'CARNE MOIDA', 'P', 'KG', 13901);
        insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao, codigo_unidade_medida) values
          (13520, 'P-C1', 13520, 1, 'CARNE', 'KG'), (13521, 'P-C2', 13521, 1, 'CARNE MOIDA', 'KG');
        insert into torva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, terceiros) values ('J13-A1', 10, 0);
        insert into torva_mat.estoque (codigo_material, codigo_almoxarifado) values (13521, 'J13-A1');
        insert into torva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, data_emissao, data_entrada) values
          (13990, 10, '2024-01-07', '2024-01-08');
        insert into torva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, quantidade) values
          (13987, 13990, 13520, 20);
        insert into torva_mat.item_entrada_composto (id_item_entrada_composto, sequencial_item_entrada, codigo_material) values
          (13995, 13987, 13521);
        insert into torva_mat.conta_corrente_estoque (codigo_almoxarifado, codigo_material, data_saldo, tipo, quantidade, peso,
                                                      id_item_entrada_composto) values
          ('J13-A1', 13521, '2024-01-08', 'E', 15, 15, 13995), ('J13-A1', 13521, '2024-01-08', 'E', 5, 5, 13995);
    )"));
    const QByteArray de014 = gera(efd::PerfilEFD014());
    const QByteArray de013 = gera(efd::PerfilEFD013());
    EXPECT_EQ(linhasDe(de014, {QStringLiteral("K220")}), QStringList{QStringLiteral("|K220|07012024|P-C1|P-C2|20,000|20,000|")});
    // Both lines bear the issue date as in 014, and only the quantity is split, 5 + 15 = 20. The
    // posting of 5 comes first although it was inserted last, so the order is not that of
    // insertion.
    EXPECT_EQ(linhasDe(de013, {QStringLiteral("K220")}),
              (QStringList{QStringLiteral("|K220|07012024|P-C1|P-C2|5,000|5,000|"), QStringLiteral("|K220|07012024|P-C1|P-C2|15,000|15,000|")}));
    EXPECT_EQ(efdteste::ConfereContagens(de013), QStringList());
}

// A settlement's input with three producer invoices, one of model 7: 013 names that one too,
// under the document's participant as the others.
TEST_F(Blocos013, ProducerInvoicesOfEveryModel)
{
    exec(QString::fromUtf8(DOCUMENTOS_BLOCO_C));
    const QByteArray de014 = gera(efd::PerfilEFD014());
    const QByteArray de013 = gera(efd::PerfilEFD013());
    // A single line with a plus and none with a minus: the other C113 lines are identical in both
    // layouts, and 013 adds the invoice of model 07 to them.
    EXPECT_EQ(diferencas(de014, de013, QStringLiteral("C113")), QStringList{QStringLiteral("+|C113|0|1|602|07|1||4457|09012024||")});
    EXPECT_EQ(efdteste::ConfereContagens(de013), QStringList());
}

// A farmer (a natural person) with a rural property under its CPF sells to company 10: 014
// declares the property's producer registration in 0150, 013 no registration.
TEST_F(Blocos013, ParticipantsThatAreNoLegalPersonsHaveNoRegistration)
{
    // The farmer and the property are joined by the CPF, which the participant's row holds with
    // punctuation and the other two tables as bare digits. The property lies in the participant's
    // own state, SP. The note of model 04 is there to bring the participant into the month's 0150.
    exec(QStringLiteral(R"(
        insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('UN', 'UNIDADE') on conflict do nothing;
        insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida) values (13601, 'MILHO', 'M', 'UN');
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, cep, endereco, numero, bairro) values
          (1341, 1341, 'PRODUTOR COM PROPRIEDADE', '111.222.333-96', 'F', 'SP', '01310-100', 'SITIO A', '1', 'RURAL');
        insert into torva_pec.pecuarista (id_entidade, cnpj) values (1341, '11122233396');
        insert into torva_pec.propriedade_rural (id_propriedade_rural, inscricao_produtor, cnpj_propriedade, uf) values
          (1341, '110.000.001.111', '11122233396', 'SP');
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, serie, numero_documento,
            data_emissao, data_saida_entrada, valor_total, total_produtos, forma_pagamento, modalidade_frete, id_entidade_dest,
            modelo) values
          (13641, 10, 0, 1, '1', 41, '2024-01-10', '2024-01-10', 10.00, 10.00, 1, 9, 1341, '04');
        insert into torva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, id_nota_fiscal, nota_entrada, serie) values
          (13641, 10, 13641, '41', '1');
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_material, quantidade, unidade_medida, total_item,
            cst_icms, cfop, base_calculo_icms, aliquota_icms, valor_icms) values
          (13641, 13641, 13601, 1, 'UN', 10.00, 90, 1101, 0, 0, 0);
    )"));
    const QByteArray de014 = gera(efd::PerfilEFD014());
    const QByteArray de013 = gera(efd::PerfilEFD013());
    // The prefix runs up to the participant's code, so other 0150 lines cannot disturb the result.
    // The two lines differ in the one field after the CPF: 110000001111, the property's number
    // without its dots, against nothing.
    EXPECT_EQ(diferencas(de014, de013, QStringLiteral("0150|1341|")),
              (QStringList{QStringLiteral("-|0150|1341|PRODUTOR COM PROPRIEDADE|1058||11122233396|110000001111|3550308||SITIO A|1||RURAL|"),
                           QStringLiteral("+|0150|1341|PRODUTOR COM PROPRIEDADE|1058||11122233396||3550308||SITIO A|1||RURAL|")}));
    EXPECT_EQ(efdteste::ConfereContagens(de013), QStringList());
}

// The validations before the run: an input CT-e with a rate differential, a book observation and
// no adjustment code is found by 014's D197 check and by none of 013's, which has no D197; an input note in the
// same case is found by the C197 check of both.
TEST_F(Blocos013, ReportFindsWhatTheC197CheckFindsAndNotTheD197One)
{
    // The C197 and D197 switches of the company are both on, so 013's silence about the CT-e
    // cannot come from a setting. The two notes are alike in amounts, in having no category and in
    // having an observation; they differ in model, 57 against 55, which decides the check that
    // looks at them.
    exec(QStringLiteral(R"(
        update torva_fis.empresa set gerar_registro_d197 = 1, cons_dif_aliquota_d197 = 'I', gerar_registro_c197 = 1,
                                     cons_dif_aliquota_c197 = 'I' where codigo_empresa = 10;
        update torva_fis.apuracao_icms set gera_registro_c197 = 1 where id_apuracao_icms = 100;
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, cep) values
          (1351, 1351, 'TRANSPORTADOR CAMPINEIRO LTDA', '66.777.888/0001-10', 'J', 'SP', '13010-000');
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie,
            numero_documento, data_emissao, data_saida_entrada, valor_total, situacao, modalidade_frete, id_entidade_dest) values
          (13514, 10, 0, 1, '57', '3', 314, '2024-01-09', '2024-01-11', 60, 'A', 1, 1351),
          (13515, 10, 0, 1, '55', '1', 315, '2024-01-09', '2024-01-11', 60, 'A', 1, 1351);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, unidade_medida, quantidade, total_item,
            valor_contabil, cfop, cst_icms, aliquota_icms, base_calculo_icms, valor_icms, diferencial_aliquota_icms,
            base_calculo_icms_diferencial, aliquota_icms_diferencial, valor_icms_diferencial) values
          (13514, 13514, 'FRETE', 'UN', 1, 60, 60, 2353, 0, 7, 60, 4.2, 1, 60, 5, 3),
          (13515, 13515, 'PECA', 'UN', 1, 60, 60, 2556, 0, 7, 60, 4.2, 1, 60, 5, 3);
        insert into torva_mat.nota_entrada (sequencial_nota_entrada, id_nota_fiscal, codigo_empresa, nota_entrada,
                                            sequencial_categoria_entrada) values
          (13514, 13514, 10, '314', null), (13515, 13515, 10, '315', null);
        insert into torva_fis.observacao_livro (id_observacao_livro, id_nota_fiscal, descricao) values
          (1350014, 13514, 'DIFAL DO FRETE'), (1350015, 13515, 'DIFAL DA PECA');
    )"));
    // The CT-e's item is no 0200 item in either: D197 names no item of a document without its
    // adjustment code.
    const struct {
        efd::Perfil perfil;
        QStringList relatorio;
    } casos[] = {
        {efd::PerfilEFD014(), {QStringLiteral("13514"), QStringLiteral("13515")}},
        {efd::PerfilEFD013(), {QStringLiteral("13515")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.perfil.Codigo.toStdString());
        const QByteArray arquivo = gera(c.perfil);
        // Key 16 holds the note ids found by the latest run. The second case proves the
        // replacement too: 13514, reported under 014 just before, must be gone once 013 has run.
        EXPECT_EQ(linhas(QStringLiteral("select numero from torva.clausula_in where chave = 16 order by numero")), c.relatorio);
        // The line break before the bar ties the match to the start of a line, so the text cannot
        // be found in the middle of another one.
        EXPECT_FALSE(arquivo.contains("\r\n|0200|FRETE|"));
        EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
    }
}

// Purchases from producers: one whose own city has a GIA code, one whose rural property's city
// has it while its own has none. 014 takes both, 013 the first alone.
TEST_F(Blocos013, ValuesAddedByTheGiaCodeOfTheSuppliersCityAlone)
{
    // City 9002 alone is given a GIA code. Supplier 1381 has its postal code, 13010-000; supplier
    // 1382 has another, and only the rural property on its entry note has 13010-000. The category
    // 9461 on both notes is what links them to SPDIPAM01, without which neither would be a
    // candidate for 1400.
    exec(QStringLiteral(R"(
        update torva_fis.apuracao_icms set gera_bloco_1400 = 1 where id_apuracao_icms = 100;
        update torva_fin.cidade set codigo_gia = 244 where id_cidade = 9002;
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, cep) values
          (1381, 1381, 'PRODUTOR CAMPINEIRO', '12.345.678/0001-95', 'J', 'SP', '13010-000'),
          (1382, 1382, 'PRODUTOR PAULISTANO', '66.777.888/0001-10', 'J', 'SP', '01310-100');
        insert into torva_fis.parametro_livros (id_parametro_livro, codigo_empresa) values (13851, 10);
        insert into torva_fis.parametro_dipam (id_parametro_livro, sequencial_categoria_entrada, codigo_ipm) values
          (13851, 9461, 'SPDIPAM01');
        insert into torva_pec.propriedade_rural (id_propriedade_rural, cep) values (13861, '13010-000');
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie,
            numero_documento, data_emissao, data_saida_entrada, valor_total, situacao, id_entidade_dest, categoria, origem) values
          (13851, 10, 0, 1, '55', '1', 851, '2024-01-05', '2024-01-05', 100, 'A', 1381, 9461, 'FE'),
          (13852, 10, 0, 1, '55', '1', 852, '2024-01-06', '2024-01-06', 40, 'A', 1382, 9461, 'FE');
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, unidade_medida, quantidade, total_item, cfop) values
          (13851, 13851, 'BOI', 'CB', 1, 100, 1101), (13852, 13852, 'BOI', 'CB', 1, 40, 1101);
        insert into torva_mat.nota_entrada (sequencial_nota_entrada, id_nota_fiscal, codigo_empresa, nota_entrada,
                                            sequencial_categoria_entrada, id_propriedade_rural) values
          (13852, 13852, 10, '852', 9461, 13861);
    )"));
    const QByteArray de014 = gera(efd::PerfilEFD014());
    const QByteArray de013 = gera(efd::PerfilEFD013());
    EXPECT_EQ(diferencasEntre(de014, de013, [](const QString& l) { return l.startsWith(QStringLiteral("|1400|")); }),
              QStringList{QStringLiteral("-|1400|SPDIPAM01|3550308|40,00|")});
    // The line of 100,00 is common to both layouts and so cannot appear among the differences; it
    // is asked for by itself, to show that 013 still writes the register and drops just the other
    // purchase.
    EXPECT_TRUE(de013.contains("\r\n|1400|SPDIPAM01|3509502|100,00|\r\n"));
    EXPECT_EQ(efdteste::ConfereContagens(de013), QStringList());
}

// An adjustment of the assessment with a document of a supplier that no other document names, of
// a material of its own: 014 lists both in block 0 for its E113, 013 (without E113) neither.
TEST_F(Blocos013, NoParticipantsOrItemsOfTheAdjustmentsDocuments)
{
    // Supplier 1361 and material 13701 are named by the adjustment's document and its item and by
    // no invoice here. Their presence in block 0 therefore depends on the adjustment alone.
    exec(QStringLiteral(R"(
        insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('UN', 'UNIDADE') on conflict do nothing;
        insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida) values (13701, 'PARAFUSO', 'M', 'UN');
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, cep) values
          (1361, 1361, 'FORNECEDOR DO AJUSTE LTDA', '55.666.777/0001-81', 'J', 'SP', '13010-000');
        insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, extra_apuracao, efd_gia) values
          (13711, 'OUTROS CREDITOS', 'C', 0, 0, 1);
        insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor,
            observacao, origem, codigo_ajuste, automatico) values (13721, 100, 13711, 7, 'CREDITO', 'M', 'SP020001', 0);
        insert into torva_fis.historico_icms_doc (id_historico_icms_doc, id_apuracao_icms_item, tipo, numero_documento,
            id_entidade_emitente, serie, emissao) values (13731, 13721, 'E', 123, 1361, '1', '2024-01-15');
        insert into torva_fis.historico_icms_doc_itens (id_doc_item, id_historico_icms_doc, codigo_material, valor_ajuste) values
          (13741, 13731, 13701, 7);
    )"));
    const QByteArray de014 = gera(efd::PerfilEFD014());
    const QByteArray de013 = gera(efd::PerfilEFD013());
    // Returns just the register codes, in file order, for the supplier's 0150, the material's 0200
    // and any E113. The item is looked up as M13701, the material's number behind an M, since no
    // product stands for it. An empty list for 013 thus rules out all three at once.
    const auto doAjuste = [](const QByteArray& arquivo) {
        QStringList r;
        for (const QStringList& l : efdteste::LinhasEFD(arquivo))
            if ((l.value(0) == QStringLiteral("0150") && l.value(1) == QStringLiteral("1361")) ||
                (l.value(0) == QStringLiteral("0200") && l.value(1) == QStringLiteral("M13701")) || l.value(0) == QStringLiteral("E113"))
                r << l.value(0);
        return r;
    };
    EXPECT_EQ(doAjuste(de014), (QStringList{QStringLiteral("0150"), QStringLiteral("0200"), QStringLiteral("E113")}));
    EXPECT_EQ(doAjuste(de013), QStringList());
    EXPECT_EQ(efdteste::ConfereContagens(de013), QStringList());
}

}  // namespace

#include "U_ExportacaoEFD306.h"
#include "ui/Controls.h"
#include "ui/DBGrid.h"

namespace {

// The H010 item editor of January 2024 over one item in two own warehouses of company 10 and in
// a third party's one: the snapshot "Valores do Sistema" rebuilds, the grid over it and the H010
// lines a run takes from it, in the window of 013 and in one of the windows that keep 018's
// editor.
class InventarioJanela013 : public TesteTransacional {
protected:
    // The first warehouse leaves ownership and participant null and the second has 0 in both; the
    // two mean own stock alike, and the test depends on their being treated the same. The third
    // has ownership 2 with participant 1391. Quantities 3, 2 and 1 at 2.50 each make every
    // grouping recognisable by its sum.
    void SetUp() override
    {
        TesteTransacional::SetUp();
        exec(QStringLiteral(R"(
            insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf) values
              (1391, 1391, 'ARMAZÉM GERAL LTDA', '55.666.777/0001-81', 'J', 'SP');
            insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('UN', 'UNIDADE') on conflict do nothing;
            insert into torva_mat.familia (codigo_familia, imprime_inventario) values (13901, 1);
            insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, codigo_familia, situacao)
              values (13901, 'MATERIAL DO PRODUTO', 'P', 'UN', 13901, 'A');
            insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao,
                                           codigo_unidade_medida) values (13901, 'P-13', 13901, 1, 'PRODUTO TREZE', 'UN');
            insert into torva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, terceiros, id_entidade_relacionada) values
              ('J13-A1', 10, null, null), ('J13-A2', 10, 0, 0), ('J13-T1', 10, 2, 1391);
            insert into torva_mat.estoque (codigo_material, codigo_almoxarifado) values
              (13901, 'J13-A1'), (13901, 'J13-A2'), (13901, 'J13-T1');
            insert into torva_mat.conta_corrente_estoque (codigo_material, codigo_almoxarifado, data_saldo, tipo, quantidade,
                                                         valor_unitario) values
              (13901, 'J13-A1', '2024-01-05', 'E', 3, 2.5), (13901, 'J13-A2', '2024-01-05', 'E', 2, 2.5),
              (13901, 'J13-T1', '2024-01-06', 'E', 1, 2.5);
            delete from torva.usuario_permissao;
        )"));
    }
    // The snapshot rows: item, quantity, ownership, participant and warehouse ("-" for none).
    static QStringList instantaneo()
    {
        // Nulls become a dash, so a participant stored as 0 and one not stored remain distinct in
        // the comparison, which is where the two editors differ. The ordering puts own stock
        // before the third party's and then sorts by warehouse, so the result does not depend on
        // how the rows were inserted.
        return linhas(QStringLiteral(
            "select cod_item, qtd::text, coalesce(ind_prop::text, '-'), coalesce(cod_part, '-'), coalesce(codigo_almoxarifado, '-')"
            " from torva_fis.inventario_efd where empresa = '10' and data_inicial = '2024-01-01' and data_final = '2024-01-31'"
            " order by cod_item, ind_prop, codigo_almoxarifado"));
    }
    // Holds the answers to the message boxes. An answer is queued before the click that raises its
    // box, because the click does not return until the box is closed.
    ui::DialogScript dialogos;
};

TEST_F(InventarioJanela013, ARowPerWarehouseStoredWithItsNumbersAndTheGridWithoutOwnership)
{
    // Returned through the base type TF_ExportacaoEFD316, from which both windows derive, so one
    // loop can drive either. A window is opened only when its case calls the function, after the
    // table has been emptied for it.
    const auto janela013 = [this] {
        return std::unique_ptr<TF_ExportacaoEFD316>(new TF_ExportacaoEFD301(nullptr, 10, 100, 0, QDate(2024, 1, 1),
                                                                            QDate(2024, 1, 31), caminho(QStringLiteral("h-013.txt")),
                                                                            QVariant()));
    };
    const auto janela015 = [this] {
        return std::unique_ptr<TF_ExportacaoEFD316>(new TF_ExportacaoEFD306(nullptr, 10, 100, 0, QDate(2024, 1, 1),
                                                                            QDate(2024, 1, 31), caminho(QStringLiteral("h-015.txt")),
                                                                            QVariant()));
    };
    // The same stock gives three rows in 013, one per warehouse with participant 0 written for own
    // stock, and two in 015, where 3 + 2 = 5 is one row without participant or warehouse. The grid
    // mirrors this: 015 has the columns for stock type and third party, 013 goes without them.
    const struct {
        const char* leiaute;
        std::function<std::unique_ptr<TF_ExportacaoEFD316>()> abre;
        QStringList linhas;
        QStringList colunas;
    } casos[] = {
        {"013", janela013,
         {QStringLiteral("P-13;3.000;0;0;J13-A1"), QStringLiteral("P-13;2.000;0;0;J13-A2"),
          QStringLiteral("P-13;1.000;2;1391;J13-T1")},
         {QStringLiteral("Código"), QStringLiteral("Descrição Item"), QStringLiteral("Unid"), QStringLiteral("Qtde"),
          QStringLiteral("Valor"), QStringLiteral("Total Item")}},
        {"015", janela015, {QStringLiteral("P-13;5.000;0;-;-"), QStringLiteral("P-13;1.000;2;1391;J13-T1")},
         {QStringLiteral("Código"), QStringLiteral("Descrição Item"), QStringLiteral("Tipo Estoque"),
          QStringLiteral("Entidade Terceiro"), QStringLiteral("Unid"), QStringLiteral("Qtde"), QStringLiteral("Valor"),
          QStringLiteral("Total Item")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.leiaute);
        // Empties the snapshot between the cases, so the rows read back after the click are those
        // of the window under test and not the previous one's.
        exec(QStringLiteral("delete from torva_fis.inventario_efd"));
        auto w = c.abre();
        w->FormShow();
        w->CheckBox2->SetChecked(true);
        // The H010 register must be ticked once the window is shown and CheckBox2 set; if it is
        // not, the test stops here, before the steps that need it.
        ASSERT_TRUE(w->chkRegistroH010->Checked());
        // Index 0 is set for rebuilding the snapshot and index 1 later for the export that reads
        // it. The Yes is queued ahead of the click on SpeedButton1, which asks for it while it is
        // still running.
        w->cxRadioGroup3->SetItemIndex(0);
        dialogos.Answer(ui::mrYes);
        ASSERT_TRUE(ui::Run([&] { w->SpeedButton1->Click(); }));
        EXPECT_EQ(instantaneo(), c.linhas);
        QStringList colunas;
        // Hidden columns are skipped, so the captions are those a user sees, in their order on
        // screen. A column kept in the grid but made invisible counts as absent.
        for (int i = 0; i < w->cxGrid1->ColumnCount(); ++i)
            if (w->cxGrid1->Columns(i).Visible())
                colunas << w->cxGrid1->Columns(i).Caption();
        EXPECT_EQ(colunas, c.colunas);
        EXPECT_EQ(w->Q_InventarioEFD->RecordCount(), c.linhas.size());
        // The expected value follows from the case: true for the grid of eight columns, that of
        // 015, and false for the one of six, that of 013.
        EXPECT_EQ(w->cxGrid1->ColumnsFitWidth(), c.colunas.size() == 8);
        EXPECT_TRUE(w->grab().save(QStringLiteral(EFD_BUILD_DIR "/efd-janela-%1-inventario.png").arg(QLatin1String(c.leiaute))));
        // A run from the snapshot: the own stock one line, the third party's another.
        w->cxRadioGroup3->SetItemIndex(1);
        ui::Run([&] { w->B_Imprime->Click(); });
        // Fatal, because the lines below read the file from the path the window holds; without a
        // written file they would report missing H010 lines instead of the failed run.
        ASSERT_TRUE(w->ArquivoGravado);
        QStringList h010;
        for (const QStringList& l : efdteste::LinhasEFD(le(w->v_caminhoArquivo)))
            if (l.value(0) == QStringLiteral("H010"))
                h010 << l.mid(0, 8).join(u'|');
        // The expectation is the same for both windows: 013's two own rows are added up, 3 + 2 = 5
        // at 2.50 giving 12,50, and their participant 0 is written as an empty field. The third
        // party's single unit stays a line of its own, with 1391.
        EXPECT_EQ(h010, (QStringList{QStringLiteral("H010|P-13|UN|5,000|2,500000|12,50|0|"),
                                     QStringLiteral("H010|P-13|UN|1,000|2,500000|2,50|2|1391")}));
    }
}

}  // namespace
