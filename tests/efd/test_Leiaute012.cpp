// Layout 012 through the engine: its profile on layout 013, an empty month of 2018 as its golden
// file against the 2018 guide's field table, the launcher's entry for its window, and what 012
// writes differently over small fixtures (each exported as 012 and as 013).
#include "DocumentosBlocoC.h"
#include "InventarioPorItem.h"
#include "MesLeiaute.h"
#include "TesteTransacional.h"

#include "U_ExportacaoEFD221.h"
#include "U_TextoSQL.h"
#include "layouts/Leiaute012.h"
#include "layouts/Leiaute013.h"
#include "ui/Controls.h"
#include "ui/DBGrid.h"
#include "ui/Handler.h"

namespace {

const efdteste::TabelaLeiaute& leiaute221()
{
    static const efdteste::TabelaLeiaute t = efdteste::CarregaLeiaute221(QStringLiteral(EFD_DATA_DIR));
    return t;
}

TEST(PerfilEFD012, ParentIs013WithItsOwnFolderFirst)
{
    const efd::Perfil p = efd::PerfilEFD012();
    EXPECT_EQ(p.Codigo, QStringLiteral("012"));
    EXPECT_EQ(p.Titulo, QStringLiteral("Escrituração Fiscal Digital - V. 2.0.21"));
    EXPECT_EQ(p.CodVer(efd::Entradas{}), QStringLiteral("012"));
    QStringList pastas;
    for (const char* c : {"012", "013", "014", "015", "016", "017", "018"})
        pastas << efd::PastaLeiaute(QString::fromLatin1(c));
    EXPECT_EQ(p.Pastas, pastas);
    EXPECT_EQ(p.EscopoGrupo, QStringLiteral("E"));
    EXPECT_EQ(p.ChavesLimpas, (std::vector<int>{2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_FALSE(p.GradeInventarioTerceiros);
    // Every named block the profile switches is one its statement has.
    for (auto c = p.BlocosSQL.constBegin(); c != p.BlocosSQL.constEnd(); ++c) {
        const QString texto = ::TextoSQL(c.key(), p.Pastas);
        for (auto b = c->constBegin(); b != c->constEnd(); ++b)
            EXPECT_TRUE(texto.contains(QStringLiteral("/*") + b.key() + u'(')) << qPrintable(c.key() + u' ' + b.key());
    }
    for (const QString& nome : p.Consultas())
        EXPECT_NO_THROW(p.TextoConsulta(nome)) << nome.toStdString();
    for (const char* r : {"0002", "0205", "D197", "E112", "E113", "E115", "1110", "1601", "C191"})
        EXPECT_EQ(p.RegistroNomeado(QString::fromLatin1(r)), nullptr) << r;
    QStringList blocos;
    for (const efd::Bloco& b : p.Blocos)
        blocos << b.Letra;
    EXPECT_EQ(blocos.join(QString()), QStringLiteral("CDEGHK1"));
    const struct {
        const char* registro;
        int campos;
    } campos[] = {{"C170", 37}, {"1010", 10}, {"C500", 27}, {"G130", 8}, {"G140", 3}};
    for (const auto& c : campos) {
        ASSERT_NE(p.RegistroNomeado(QString::fromLatin1(c.registro)), nullptr) << c.registro;
        EXPECT_EQ(p.RegistroNomeado(QString::fromLatin1(c.registro))->Campos, c.campos) << c.registro;
    }
    // A block the profile does not have is a fault of the profile.
    efd::Perfil semB = efd::PerfilEFD012();
    EXPECT_THROW(semB.RetiraBloco(QStringLiteral("B")), ui::Error);
    // The parent keeps block B and C191.
    const efd::Perfil pai = efd::PerfilEFD013();
    EXPECT_NE(pai.RegistroNomeado(QStringLiteral("C191")), nullptr);
    EXPECT_EQ(pai.Blocos.front().Letra, QStringLiteral("B"));
}

// January 2018 of company 10, with its exercise of 2018: the fixture has nothing dated then.
class Leiaute012 : public MesLeiaute {
protected:
    void SetUp() override
    {
        EFDTeste::SetUp();
        insereJaneiro(120, 2018, true);
    }
    void TearDown() override { retira(120); }
};

TEST_F(Leiaute012, AnEmptyMonthOf2018IsTheGoldenFile)
{
    QStringList mensagens;
    const QByteArray arquivo = geraCom(efd::PerfilEFD012(), 120, &mensagens);
    confereDourado(arquivo, "efd-012-janeiro-2018.txt");
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Processamento Concluído!")});
    EXPECT_TRUE(arquivo.startsWith("|0000|012|0|01012018|31012018|"));
    // Block C opens right after block 0.
    EXPECT_TRUE(arquivo.contains("|0990|5|\r\n|C001|1|\r\n"));
    EXPECT_FALSE(arquivo.contains("|B001|"));
    EXPECT_TRUE(arquivo.contains("\r\n|1010|N|N|N|N|N|N|N|N|N|\r\n"));
    EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
    EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, leiaute221()), QStringList());
    EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute221()), QStringList());
}

// The launcher's entry for "012" opens the window of layout 012, whose button writes its file.
class JanelaEFD012 : public Leiaute012 {};

TEST_F(JanelaEFD012, LauncherEntryOpensTheWindowOfLayout012AndWritesItsFile)
{
    RegistraExportacaoEFD221();
    const QString arquivo = caminho(QStringLiteral("entrada-012.txt"));
    EXPECT_EQ(pelaEntrada<TF_ExportacaoEFD221>(QStringLiteral("TF_ExportacaoEFD221"), 120, 2018, arquivo),
              QStringLiteral("Escrituração Fiscal Digital - V. 2.0.21"));
    EXPECT_EQ(le(arquivo), dourado("efd-012-janeiro-2018.txt"));
}

// The window at its default size, for a person to look at.
TEST_F(JanelaEFD012, TheWindowOf2018AtItsDefaultSize)
{
    auto w = std::make_unique<TF_ExportacaoEFD221>(nullptr, 10, 120, 0, QDate(2018, 1, 1), QDate(2018, 1, 31),
                                                   caminho(QStringLiteral("janela-012.txt")), QVariant());
    w->FormShow();
    EXPECT_EQ(w->Caption(), QStringLiteral("Escrituração Fiscal Digital - V. 2.0.21"));
    EXPECT_EQ(w->size(), QSize(957, 340));
    EXPECT_TRUE(w->grab().save(QStringLiteral(EFD_BUILD_DIR "/efd-janela-012.png")));
}

// January 2024 of company 10 (the rows of EFDTeste), each test's rows gone with its
// transaction; each fixture exported as 013 and as 012.
class Blocos012 : public TesteTransacional {
protected:
    void geraAmbos()
    {
        de013 = gera(efd::PerfilEFD013());
        de012 = gera(efd::PerfilEFD012());
        EXPECT_EQ(efdteste::ConfereContagens(de012), QStringList());
    }
    QByteArray de013, de012;
};

// A FEEF and a FUNDERSUL item in the assessment, an output with FUNDERSUL and a book observation:
// 013 writes the FUNDERSUL adjustment of the document, its obligation and its special debit; 012
// none of them, and lists the FUNDERSUL item in E111.
TEST_F(Blocos012, FundersulWithoutHandlingOfItsOwn)
{
    exec(QStringLiteral(R"(
        update torva_fis.empresa set gerar_registro_c197 = 1, cons_dif_aliquota_c197 = 'I' where codigo_empresa = 10;
        update torva_fis.apuracao_icms set gera_registro_c197 = 1 where id_apuracao_icms = 100;
        insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, extra_apuracao, efd_gia) values
          (12701, 'FEEF', 'D', 0, 0, 0), (12702, 'FUNDERSUL', 'D', 0, 0, 1);
        insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor,
            observacao, origem, codigo_ajuste, automatico, data_vencimento) values
          (12801, 100, 12701, 6, 'FEEF DO MES', 'F', 'MS000003', 1, null),
          (12802, 100, 12702, 2, 'FUNDERSUL DO MES', 'U', 'MS000004', 1, '2024-02-15');
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, cep) values
          (1221, 1221, 'FRIGORIFICO COMPRADOR LTDA', '66.777.888/0001-10', 'J', 'SP', '13010-000');
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie,
            numero_documento, data_emissao, data_saida_entrada, valor_total, situacao, id_entidade_dest) values
          (12211, 10, 1, 0, '55', '1', 211, '2024-01-05', '2024-01-05', 1000, 'A', 1221);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, unidade_medida, quantidade, total_item,
            valor_contabil, cfop, cst_icms, aliquota_icms, base_calculo_icms, valor_icms, valor_fundersul) values
          (12211, 12211, 'BOI', 'CB', 1, 1000, 1000, 5102, 0, 12, 1000, 120, 5.5);
        insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa) values (12211, 12211, 10);
        insert into torva_fis.observacao_livro (id_observacao_livro, id_nota_fiscal, descricao) values
          (1220011, 12211, 'FUNDERSUL');
    )"));
    geraAmbos();
    EXPECT_EQ(diferencas(de013, de012, QStringLiteral("C197")),
              QStringList{QStringLiteral("-|C197|MS70000002||BOI|0,00|0,00|5,50|0,00|")});
    EXPECT_EQ(diferencas(de013, de012, QStringLiteral("E11")),
              (QStringList{
                  QStringLiteral("-|E110|0,00|0,00|2,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|8,00|"),
                  QStringLiteral("-|E116|090|2|15022024|910||||Recolhimento da contribuição destinada ao FUNDERSUL|012024|"),
                  QStringLiteral("+|E110|0,00|0,00|2,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|6,00|"),
                  QStringLiteral("+|E111|MS000004|FUNDERSUL|2|"),
              }));
    EXPECT_TRUE(de012.contains("\r\n|E116|090|6|05022024|9800|"));
}

// Block C over the documents of the block's tests, with a document of situation '08', a
// complement of a livestock settlement, an NFC-e with listed items, a second observation of the
// input with a rate differential, and company 10 of profile 'C'. 012 blanks the '08' document
// from DT_E_S on, writes the differential as ICMS, no FUNDERSUL adjustment, no bill of model 06
// and no C191; in profile B (C has no C113 or C170) it names no settled note of the complement
// and writes C170 without VL_ABAT_NT. The input's adjustment follows its first observation
// alone, and the NFC-e has its C190 and no C170.
TEST_F(Blocos012, BlockCOfThe2018Guide)
{
    exec(QString::fromUtf8(DOCUMENTOS_BLOCO_C));
    exec(QStringLiteral(R"(
        update torva_fis.empresa set perfil_efd = 'C' where codigo_empresa = 10;
        insert into torva_mat.categoria_nota_entrada (sequencial_categoria_entrada, livro_fiscal, nota_complemento) values
          (1229, 1, 1);
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie,
            numero_documento, data_emissao, data_saida_entrada, valor_total, situacao, id_entidade_dest, inf_complementares,
            chave_acesso, gerarregistroitem) values
          (1227, 10, 1, 0, '65', '2', 1227, '2024-01-19', '2024-01-19', 20, 'A', null, null,
           '35240111222333000181650020000012271000012270', 1),
          (1228, 10, 1, 0, '55', '1', 1228, '2024-01-20', '2024-01-20', 50, 'A', 601, null, null, null),
          (1229, 10, 0, 1, '55', '1', 1229, '2024-01-21', '2024-01-21', 30, 'A', 602, 'COMPLEMENTO DO ACERTO', null, null);
        update torva_nfe.nota_fiscal set cod_sit = '08' where id_nota_fiscal = 1228;
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, unidade_medida, quantidade, total_item,
            valor_contabil, cfop, cst_icms, aliquota_icms, base_calculo_icms, valor_icms) values
          (12271, 1227, 'PECA', 'UN', 2, 20, 20, 5102, 0, 18, 20, 3.6),
          (12281, 1228, 'PECA', 'UN', 1, 50, 50, 5102, 0, 12, 50, 6),
          (12291, 1229, 'PECA', 'UN', 1, 30, 30, 2102, 0, 0, 0, 0);
        insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa) values
          (1227, 1227, 10), (1228, 1228, 10);
        insert into torva_mat.nota_entrada (sequencial_nota_entrada, id_nota_fiscal, codigo_empresa, nota_entrada,
                                            sequencial_categoria_entrada) values (1229, 1229, 10, '1229', 1229);
        insert into torva_pec.acerto_nota_fiscal (id_acerto, id_nota_fiscal, tipo) values (81, 1229, 'C');
        insert into torva_fis.observacao_livro (id_observacao_livro, id_nota_fiscal, descricao) values
          (900009, 1006, 'SEGUNDA OBSERVACAO');
    )"));
    geraAmbos();
    const auto semItens = [](const QString& l) {
        return l.startsWith(QStringLiteral("|C")) && !l.startsWith(QStringLiteral("|C170|")) && l.mid(2, 4) != QStringLiteral("990|");
    };
    EXPECT_EQ(diferencasEntre(de013, de012, semItens),
              (QStringList{
                  QStringLiteral("-|C191|20,20|0,00|0,00|"),
                  QStringLiteral("-|C191|3,50|0,00|0,00|"),
                  QStringLiteral("-|C197|MS70000002||P-3001|0,00|0,00|5,00|0,00|"),
                  QStringLiteral("-|C100|1|0|601|55|08|1|1228||20012024|20012024|50,00||0,00|0|50,00||0,00|0|0,00|50,00|6,00|0,00|0,00|"
                                 "0,00|0,00|0,00|0|0|"),
                  QStringLiteral("-|C500|1|0|601|06|00|1|||888|16012024|16012024|80,00|0,00|80,00|0|0|0,00|80,00|14,40|0|0||0,00|0,00|||"),
                  QStringLiteral("-|C590|000|5252|18,00|80,00|80,00|14,40|0,00|0,00|0,00||"),
                  QStringLiteral("+|C100|1|0|601|55|08|1|1228||20012024||||||||||||||||||||"),
              }));
    // A profile-C file has no C110, C113 or C170: in profile B, 012 names no settled note of the
    // complement (C113) and C170 is 013's lines but for the last field.
    exec(QStringLiteral("update torva_fis.empresa set perfil_efd = 'B' where codigo_empresa = 10"));
    geraAmbos();
    EXPECT_EQ(diferencas(de013, de012, QStringLiteral("C113")),
              QStringList{QStringLiteral("-|C113|0|1|602|55|1||5006|10012024|31240166777888000199550010000050061000050060|")});
    const QStringList c170de013 = linhasDe(de013, {QStringLiteral("C170")}), c170de012 = linhasDe(de012, {QStringLiteral("C170")});
    ASSERT_EQ(c170de012.size(), c170de013.size());
    ASSERT_FALSE(c170de012.isEmpty());
    for (qsizetype i = 0; i < c170de012.size(); ++i) {
        EXPECT_EQ(c170de012[i].count(u'|'), 38) << c170de012[i].toStdString();
        EXPECT_TRUE(c170de013[i].startsWith(c170de012[i])) << c170de012[i].toStdString();
    }
    // The input's two observations and no adjustment (its differential has no code: the report
    // lists it); the NFC-e's summary without items.
    QStringList doDocumento, daNfce;
    QString documento;
    for (const QStringList& l : efdteste::LinhasEFD(de012)) {
        if (l.value(0) == QStringLiteral("C100"))
            documento = l.value(7);
        else if (documento == QStringLiteral("5006") && l.value(0).startsWith(QStringLiteral("C19")))
            doDocumento << l.value(0);
        else if (documento == QStringLiteral("1227") && l.value(0) != QStringLiteral("C990"))
            daNfce << l.value(0);
    }
    EXPECT_EQ(doDocumento, (QStringList{QStringLiteral("C190"), QStringLiteral("C190"), QStringLiteral("C195"), QStringLiteral("C195")}));
    EXPECT_TRUE(daNfce.contains(QStringLiteral("C190"))) << daNfce.join(u' ').toStdString();
    EXPECT_FALSE(daNfce.contains(QStringLiteral("C170"))) << daNfce.join(u' ').toStdString();
    EXPECT_EQ(efdteste::ConfereLeiaute(de012, leiaute221(), {QStringLiteral("C100"), QStringLiteral("C170"), QStringLiteral("C197")}),
              QStringList());
}

// A product transformation closed in the period: 013 writes it in K220, 012 has no such source.
TEST_F(Blocos012, NoProductTransformationsInK220)
{
    exec(QStringLiteral(R"(
        update torva_fis.apuracao_icms set gera_bloco_k = 1, bloco_k_completo = 0, tipo_doc_bloco_k = 0 where id_apuracao_icms = 100;
        insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('KG', 'QUILO') on conflict do nothing;
        insert into torva_fis.tipo_item_efd (id_tipo_item_efd, codigo_tipo_efd) values (12901, '04');
        insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd) values
          (12520, 'CARNE', 'P', 'KG', 12901), (12521, 'CARNE TEMPERADA', 'P', 'KG', 12901);
        insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao, codigo_unidade_medida) values
          (12520, 'P-T1', 12520, 1, 'CARNE', 'KG'), (12521, 'P-T2', 12521, 1, 'CARNE TEMPERADA', 'KG');
        insert into torva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, terceiros) values ('J12-A1', 10, 0);
        insert into torva_mat.estoque (codigo_material, codigo_almoxarifado) values (12521, 'J12-A1');
        insert into torva_mat.conta_corrente_estoque (codigo_almoxarifado, codigo_material, data_saldo, tipo, quantidade, peso) values
          ('J12-A1', 12521, '2024-01-08', 'E', 5, 5);
        insert into torva_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, data_producao, especie_movimento, peso, quantidade,
                                            sequencial_produto, codigo_almoxarifado) values
          (12860, null, '2024-01-12', 'TRF', 4.5, 1, 12521, 'J12-A1');
        insert into torva_pcp.transformacao_produto (id_transformacao_produto, produto_origem, produto_destino, data_fechamento) values
          (12981, 12520, 12521, '2024-01-12 10:00');
        insert into torva_pcp.item_transformacao_produto (id_transformacao_produto, id_lote_entrada) values (12981, 12860);
    )"));
    geraAmbos();
    EXPECT_EQ(diferencas(de013, de012, QStringLiteral("K220")), QStringList{QStringLiteral("-|K220|12012024|P-T1|P-T2|4,500|4,500|")});
}

TEST_F(InventarioPorItem, Layout012SumsAnItemOverItsWarehouses)
{
    confere<TF_ExportacaoEFD221>(QStringLiteral("efd-janela-012-inventario.png"));
}

}  // namespace
