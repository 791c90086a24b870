// Layout 009 through the engine: its profile on layout 013, a block that the profile leaves out of
// the file, an empty month of 2015 as its golden file against guide 2.0.15's field table, block K
// only for an assessment that asks for it (prepared by the database inside the run), and the
// window of the layout with its lock by the assessment's option (each fixture also exported as
// 013).
#include "DocumentosBlocoC.h"
#include "InventarioPorItem.h"
#include "MesLeiaute.h"
#include "TesteTransacional.h"
#include "TransacaoEFD.h"

#include "U_ExportacaoEFD214.h"
#include "U_TextoSQL.h"
#include "layouts/Leiaute009.h"
#include "layouts/Leiaute013.h"
#include "layouts/Leiaute018.h"

#include "sql/SqlErrors.h"
#include "ui/Controls.h"

namespace {

const efdteste::TabelaLeiaute& leiaute215()
{
    static const efdteste::TabelaLeiaute t = efdteste::CarregaLeiaute215(QStringLiteral(EFD_DATA_DIR));
    return t;
}

// The registers of 013 that the 2015 guide does not have.
const char* const kSem009[] = {"C101", "C116", "C191", "C197", "C800", "C850", "C860", "C890", "D101",
                               "E300", "E310", "E311", "E316", "1600"};

TEST(PerfilEFD009, ParentIs013WithItsOwnFolderFirst)
{
    efd::Perfil p = efd::PerfilEFD009();
    EXPECT_EQ(p.Codigo, QStringLiteral("009"));
    EXPECT_EQ(p.Titulo, QStringLiteral("Escrituração Fiscal Digital - V. 2.0.14"));
    EXPECT_EQ(p.CodVer(efd::Entradas{}), QStringLiteral("009"));
    QStringList pastas;
    for (const char* c : {"009", "010", "013", "014", "015", "016", "017", "018"})
        pastas << efd::PastaLeiaute(QString::fromLatin1(c));
    EXPECT_EQ(p.Pastas, pastas);
    EXPECT_EQ(p.EscopoGrupo, QStringLiteral("E"));
    EXPECT_EQ(p.ChavesLimpas, (std::vector<int>{2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    // Every named block the profile switches is one its statement has.
    for (auto c = p.BlocosSQL.constBegin(); c != p.BlocosSQL.constEnd(); ++c) {
        const QString texto = ::TextoSQL(c.key(), p.Pastas);
        for (auto b = c->constBegin(); b != c->constEnd(); ++b)
            EXPECT_TRUE(texto.contains(QStringLiteral("/*") + b.key() + u'(')) << qPrintable(c.key() + u' ' + b.key());
    }
    for (const QString& nome : p.Consultas())
        EXPECT_NO_THROW(p.TextoConsulta(nome)) << nome.toStdString();
    for (const char* r : kSem009)
        EXPECT_EQ(p.RegistroNomeado(QString::fromLatin1(r)), nullptr) << r;
    QStringList blocos;
    for (const efd::Bloco& b : p.Blocos)
        blocos << b.Letra;
    EXPECT_EQ(blocos, (QStringList{"C", "D", "E", "G", "H", "K", "1"}));
    const struct {
        const char* registro;
        int campos;
    } campos[] = {{"0200", 12}, {"0210", 4}, {"C113", 9}, {"C170", 37}, {"D100", 23}, {"K220", 5}, {"1010", 10}};
    for (const auto& c : campos) {
        ASSERT_NE(p.RegistroNomeado(QString::fromLatin1(c.registro)), nullptr) << c.registro;
        EXPECT_EQ(p.RegistroNomeado(QString::fromLatin1(c.registro))->Campos, c.campos) << c.registro;
    }
    QStringList c141;
    for (const efd::Ligacao& l : p.RegistroNomeado(QStringLiteral("C141"))->Ligacoes)
        c141 << l.Parametro;
    EXPECT_FALSE(c141.contains(QStringLiteral("data_doc")));
    // The run's steps: no price table looked up again, no carriers among the participants, the
    // block-K pass in its four parts; no criteria blocks for K230.
    const auto partes = [&p](const QString& passo) {
        QStringList l;
        for (const efd::Passo& s : p.PassoNomeado(passo).Partes)
            l << s.Nome;
        return l;
    };
    EXPECT_EQ(partes(efd::passo::ColetaBlocoH), QStringList{efd::parte::Inventario});
    EXPECT_FALSE(partes(efd::passo::ColetaParticipantes).contains(efd::parte::Transportadores));
    EXPECT_EQ(partes(efd::passo::ColetaBlocoK), (QStringList{efd::kPreparacaoBlocoK, "K200", "K220", "K230", "K250"}));
    EXPECT_FALSE(p.AntesDeAbrir.contains(QStringLiteral("Q_RegistroK230")));
    // Block K: the offal orders before the others, each K230 with its consumption.
    QStringList k;
    for (const efd::Registro& r : p.BlocoNomeado(QStringLiteral("K")).Registros) {
        k << r.NomeConsulta();
        for (const efd::Registro& f : r.Filhos)
            k << QStringLiteral("  ") + f.NomeConsulta();
    }
    EXPECT_EQ(k, (QStringList{"Q_RegistroK100", "Q_RegistroK200", "Q_RegistroK220", "Q_RegistroK230_miudos",
                              "  Q_RegistroK235_MIUDOS", "  Q_RegistroK235_Insumos", "Q_RegistroK230",
                              "  Q_RegistroK235_DESOSSA", "  Q_RegistroK235_TENDAL", "  Q_RegistroK235_Insumos",
                              "Q_RegistroK250", "  Q_RegistroK255"}));
    // The parent keeps what 009 drops.
    efd::Perfil pai = efd::PerfilEFD013();
    for (const char* r : kSem009)
        EXPECT_NE(pai.RegistroNomeado(QString::fromLatin1(r)), nullptr) << r;
    EXPECT_EQ(pai.BlocoNomeado(QStringLiteral("B")).Letra, QStringLiteral("B"));
    EXPECT_EQ(pai.PassoNomeado(efd::passo::ColetaBlocoH).Partes.size(), 2u);
}

// January 2015 of company 10, with its exercise of 2015: the fixture has nothing dated then.
class Leiaute009 : public MesLeiaute {
protected:
    void SetUp() override
    {
        EFDTeste::SetUp();
        insereJaneiro(90, 2015, true);
    }
    void TearDown() override
    {
        exec(QStringLiteral("drop trigger if exists falha_bloco_k230 on torva_fis.bloco_k230;"
                            "drop function if exists torva_fis.teste_falha_bloco_k230();"
                            "delete from torva_fis.bloco_k230 where codigo_empresa = 10"));
        retira(90);
    }
    // The lines of the register codes, in file order, without CR LF.
    static QStringList linhasDe(const QByteArray& arquivo, const QStringList& codigos)
    {
        QStringList r;
        for (const QByteArray& l : arquivo.split('\n')) {
            const QString t = QString::fromLatin1(l.trimmed());
            for (const QString& c : codigos)
                if (t.startsWith(u'|' + c + u'|'))
                    r << t;
        }
        return r;
    }
    static QStringList registros(const QByteArray& arquivo)
    {
        QStringList r;
        for (const QStringList& l : efdteste::LinhasEFD(arquivo))
            r << l.value(0);
        return r;
    }
};

// The engine leaves out a block whose presence condition says no: no opening or closing line and
// no count rows, while the blocks around it are written as they are.
TEST_F(Leiaute009, ABlockAbsentWritesNoLinesAndNoCounts)
{
    efd::Perfil p = efd::PerfilEFD013();
    p.BlocoNomeado(QStringLiteral("G")).Presente = [](efd::Execucao&) { return false; };
    const QByteArray arquivo = geraCom(p, 90);
    const QStringList r = registros(arquivo);
    EXPECT_FALSE(r.contains(QStringLiteral("G001")));
    EXPECT_FALSE(r.contains(QStringLiteral("G990")));
    EXPECT_TRUE(r.contains(QStringLiteral("H001")));
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from torva.clausula_in where chave = 2 and caracter like 'G%'")),
              QStringList(QStringLiteral("0")));
    EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
}

TEST_F(Leiaute009, AnEmptyMonthOf2015WithoutBlockKIsTheGoldenFile)
{
    QStringList mensagens;
    const QByteArray arquivo = geraCom(efd::PerfilEFD009(), 90, &mensagens);
    confereDourado(arquivo, "efd-009-janeiro-2015.txt");
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Processamento Concluído!")});
    EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
    EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, leiaute215()), QStringList());
    EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute215()), QStringList());
    // Option 0: the block-K procedure does not run and keys 14 and 15 stay empty.
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from torva_fis.bloco_k230 where codigo_empresa = 10")),
              QStringList(QStringLiteral("0")));
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from torva.clausula_in where chave in (14, 15)")),
              QStringList(QStringLiteral("0")));
    // 013 writes block K's frame with no data, and block B.
    const QStringList de013 = registros(geraCom(efd::PerfilEFD013(), 90));
    for (const char* r : {"B001", "K001", "K990"})
        EXPECT_TRUE(de013.contains(QLatin1String(r))) << r;
}

// Option 1 without stock: K001 with no data, K990 right after it, and only they counted.
TEST_F(Leiaute009, BlockKWithoutStockIsItsFrame)
{
    exec(QStringLiteral("update torva_fis.apuracao_icms set gera_bloco_k = 1, bloco_k_completo = 1 where id_apuracao_icms = 90"));
    const QByteArray arquivo = geraCom(efd::PerfilEFD009(), 90);
    const QStringList k = linhasDe(arquivo, {QStringLiteral("K001"), QStringLiteral("K990"), QStringLiteral("H990"),
                                             QStringLiteral("1001")});
    EXPECT_EQ(k, (QStringList{"|H990|2|", "|K001|1|", "|K990|2|", "|1001|0|"}));
    EXPECT_EQ(linhasDe(arquivo, {QStringLiteral("9900")}).filter(QStringLiteral("|K")),
              (QStringList{"|9900|K001|1|", "|9900|K990|1|"}));
    EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
    EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, leiaute215()), QStringList());
}

// Block K of January 2015 with data, the option set and the block's complete form off (which 009
// does not read): company 10's warehouse holds a product measured in KG, a material counted in
// units and a material whose balance is 0. Order 9701 (5 to 20 January) makes 60 of P9-K1 with
// salt requested on three days (the first served a day after it was made); order 9702 makes 12,5 of the offal product P9-KM with the by-product.
// P9-K1's sheet takes salt in two quantities.
class BlocoK009 : public Leiaute009 {
protected:
    void SetUp() override
    {
        Leiaute009::SetUp();
        limpa();
        exec(QString::fromUtf8(PRODUCAO));
    }
    void TearDown() override
    {
        limpa();
        Leiaute009::TearDown();
    }
    static void limpa()
    {
        exec(QStringLiteral(
            "delete from torva_mat.item_requisicao where id_requisicao between 9960 and 9969;"
            "delete from torva_pcp.tabela_pcp_rem_beneficiamento where id_tabela_pcp between 9700 and 9709;"
            "delete from torva_pcp.tabela_pcp_ret_beneficiamento where id_tabela_pcp between 9700 and 9709;"
            "delete from torva_mat.nota_saida where sequencial_nota_saida between 9980 and 9989;"
            "delete from torva_nfe.nota_fiscal where id_nota_fiscal between 9980 and 9989;"
            "delete from torva_mat.item_entrada where sequencial_item_entrada between 9970 and 9979;"
            "delete from torva_nfe.item_nota where id_item_nota between 9970 and 9979;"
            "delete from torva_pcp.linha_producao where id_linha_producao between 9731 and 9739;"
            "delete from torva_pcp.grupo_materia_prima where id_grupo_materia_prima between 9621 and 9629;"
            "delete from torva_pec.pesagem_desossa where id_ordem_producao between 9741 and 9749;"
            "delete from torva_pcp.ordem_producao where id_ordem_producao between 9741 and 9749;"
            "delete from torva_pcp.lote_entrada where id_lote_entrada between 9751 and 9759;"
            "delete from torva_pcp.parametro_lote where id_parametro_lote between 9761 and 9769;"
            "delete from torva_pcp.pesagem_produto where sequencial_produto between 9510 and 9519;"
            "delete from torva_ven.conta_corrente_produto where seq_conta_corrente_entrada = 9799;"
            "delete from torva_pec.carcaca_pesagem where id_carcaca_pesagem = 9781;"
            "delete from torva_pec.lote_abate where id_lote_abate = 9791;"
            "delete from torva_pec.ordem_compra_gado where id_ordem_compra_gado = 9795;"
            "delete from torva_pec.especie_gado where id_especie_gado = 9771;"
            "delete from torva_mat.requisicao where id_requisicao between 9960 and 9969;"
            "delete from torva_pcp.item_tabela_pcp where id_tabela_pcp between 9700 and 9709;"
            "delete from torva_pcp.tabela_pcp where id_tabela_pcp between 9700 and 9709;"
            "delete from torva_pcp.ficha_tecnica_item where id_ficha_tecnica = 9991;"
            "delete from torva_pcp.ficha_tecnica where id_ficha_tecnica = 9991;"
            "delete from torva_mat.conta_corrente_estoque where codigo_almoxarifado = 'K9-A1';"
            "delete from torva_mat.estoque where codigo_almoxarifado = 'K9-A1';"
            "delete from torva_mat.almoxarifado where codigo_almoxarifado = 'K9-A1';"
            "delete from torva_ven.produto where sequencial_produto between 9510 and 9519;"
            "delete from torva_mat.material where codigo_material between 9500 and 9509;"
            "delete from torva_fis.tipo_item_efd where id_tipo_item_efd in (9951, 9952);"
            "delete from torva_fis.bloco_k230 where codigo_empresa = 10"));
    }
    static constexpr const char* PRODUCAO = R"(
        update torva_fis.apuracao_icms set gera_bloco_k = 1, bloco_k_completo = 1 where id_apuracao_icms = 90;
        insert into torva_fis.tipo_item_efd (id_tipo_item_efd, codigo_tipo_efd) values (9951, '04');
        insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('KG', 'QUILOGRAMA'), ('UN', 'UNIDADE')
          on conflict do nothing;
        insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd) values
          (9501, 'CARNE', 'P', 'KG', 9951), (9502, 'SAL', 'M', 'UN', 9951), (9503, 'ZERADO', 'M', 'UN', 9951),
          (9504, 'SUBPRODUTO', 'M', 'KG', 9951), (9505, 'MIUDO', 'P', 'KG', 9951);
        insert into torva_pcp.ficha_tecnica (id_ficha_tecnica) values (9991);
        insert into torva_pcp.ficha_tecnica_item (id_ficha_tecnica, codigo_material, quantidade) values (9991, 9502, 2), (9991, 9502, 3);
        insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao, codigo_unidade_medida,
                                       movimentacao_producao, id_ficha_tecnica) values
          (9511, 'P9-K1', 9501, 1, 'CARNE BOVINA', 'KG', null, 9991), (9516, 'P9-KM', 9505, 1, 'MIUDO BOVINO', 'KG', 'M', null);
        insert into torva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, terceiros, id_entidade_relacionada) values
          ('K9-A1', 10, null, null);
        insert into torva_mat.estoque (codigo_material, codigo_almoxarifado) values (9501, 'K9-A1'), (9502, 'K9-A1'), (9503, 'K9-A1');
        insert into torva_mat.conta_corrente_estoque (codigo_almoxarifado, codigo_material, data_saldo, tipo, quantidade, peso) values
          ('K9-A1', 9501, '2015-01-05', 'E', 4, 100), ('K9-A1', 9502, '2015-01-05', 'E', 3, 12),
          ('K9-A1', 9503, '2015-01-05', 'E', 1, 5), ('K9-A1', 9503, '2015-01-06', 'S', 1, 5);
        insert into torva_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, data_programacao, data_encerramento) values
          (9701, 10, '2015-01-05', '2015-01-20'), (9702, 10, '2015-01-15', '2015-01-20');
        insert into torva_pcp.item_tabela_pcp (id_tabela_pcp, quantidade_produzida, sequencial_produto) values
          (9701, 60, 9511), (9702, 12.5, 9516);
        insert into torva_mat.requisicao (id_requisicao, id_tabela_pcp, sequencial_produto, codigo_almoxarifado, data_atendimento,
                                          data_requisicao) values
          (9961, 9701, 9511, 'K9-A1', '2015-01-06', '2015-01-05'), (9962, 9701, 9511, 'K9-A1', '2015-01-07', null),
          (9963, 9701, 9511, 'K9-A1', '2015-01-08', '2015-01-08'), (9964, 9702, 9516, 'K9-A1', '2015-01-15', null);
        insert into torva_mat.item_requisicao (id_requisicao, codigo_material, quantidade, quantidade_retirada) values
          (9961, 9502, 1, 1), (9962, 9502, 2, 2), (9963, 9502, 3, 3), (9964, 9504, 1, 1);
    )";
};

TEST_F(BlocoK009, TheOffalOrdersFirstEachWithItsConsumption)
{
    // The stock the collection pass reads is the one its register writes: read once.
    efd::Entradas e = entradas(90, QStringLiteral("efd-009-90.txt"));
    int leiturasK200 = 0;
    e.AoAbrir = [&leiturasK200](const QString& nome, sql::Query&) {
        if (nome == QLatin1String("Q_RegistroK200"))
            ++leiturasK200;
    };
    InteracaoRegistrada i;
    efd::Executa(efd::PerfilEFD009(), e, i);
    const QByteArray arquivo = le(e.CaminhoArquivo);
    EXPECT_EQ(leiturasK200, 1);
    EXPECT_EQ(linhasDe(arquivo, {"K001", "K100", "K200", "K220", "K230", "K235", "K250", "K255", "K990"}),
              (QStringList{"|K001|0|", "|K100|01012015|31012015|",
                           // A product measured in KG by its weight, a material by its count, a zero balance.
                           "|K200|31012015|M9502|3,000|0||", "|K200|31012015|M9503|0,000|0||",
                           "|K200|31012015|P9-K1|100,000|0||",
                           "|K230|15012015|20012015|9702|P9-KM|12,500|", "|K235|15012015|M9504|1,000||",
                           "|K230|05012015|20012015|9701|P9-K1|60,000|", "|K235|05012015|M9502|1,000||",
                           "|K235|07012015|M9502|2,000||", "|K235|08012015|M9502|3,000||", "|K990|12|"}));
    // The sheet's component in two quantities, and the offal item with the others in block 0.
    EXPECT_EQ(linhasDe(arquivo, {"0210"}), (QStringList{"|0210|M9502|2,000000|0,0000|", "|0210|M9502|3,000000|0,0000|"}));
    QStringList itens;
    for (const QStringList& l : efdteste::LinhasEFD(arquivo))
        if (l.value(0) == QLatin1String("0200"))
            itens << l.value(1);
    for (const char* item : {"M9502", "M9503", "M9504", "P9-K1", "P9-KM"})
        EXPECT_TRUE(itens.contains(QLatin1String(item))) << item;
    EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
    // The fixture's materials have no NCM: block 0 is checked by its references alone.
    EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, leiaute215(), {"0210", "K001", "K100", "K200", "K230", "K235", "K990"}),
              QStringList());
    EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute215()), QStringList());
    // The preparation kept the period's orders; keys 14 and 15 name them and their items.
    EXPECT_EQ(linhas(QStringLiteral("select numero_op || ';' || codigo_produto || ';' || miudos from torva_fis.bloco_k230"
                                    " where codigo_empresa = 10 order by numero_op")),
              (QStringList{"9701;P9-K1;0", "9702;P9-KM;1"}));
    EXPECT_EQ(linhas(QStringLiteral("select distinct chave || ';' || caracter from torva.clausula_in where chave in (14, 15)"
                                    " order by 1")),
              (QStringList{"14;9701", "14;9702", "15;M9502", "15;M9504", "15;P9-K1", "15;P9-KM"}));
    // 013 reads the complete-form option: stock alone, no 0210.
    const QByteArray de013 = geraCom(efd::PerfilEFD013(), 90);
    EXPECT_TRUE(linhasDe(de013, {"K230", "K235", "0210"}).isEmpty());
    EXPECT_EQ(linhasDe(de013, {"K200"}).size(), 2);
}

// Deboning and offal. Order 9701's deboning weighs P9-DI (its group's raw material) on the 9th
// and 10th, once from a leftover batch, and P9-K1 itself on the 10th in an order that takes
// P9-K1, whose leftover batch counts in the yield: that weight is deducted, so P9-K1 has no
// line. The offal order 9702's group (yield by raw material) weighs on its own days: the
// carcasses slaughtered on the 14th (both halves), its yield batch and a product weighing on the
// 15th, a manual posting on the 16th, all as consumption of the received P9-BOI.
TEST_F(BlocoK009, DeboningLessItsLeftoversAndOffalByTheGroupsProduction)
{
    exec(QStringLiteral(R"(
        insert into torva_pcp.grupo_materia_prima (id_grupo_materia_prima, apuracao_rendimento) values (9623, 'P'), (9624, 'M');
        insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd) values
          (9507, 'DIANTEIRO', 'P', 'KG', 9951), (9508, 'BOI RECEBIDO', 'P', 'KG', 9951);
        insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao, codigo_unidade_medida,
                                       id_grupo_materia_prima) values
          (9518, 'P9-DI', 9507, 1, 'DIANTEIRO', 'KG', 9623), (9519, 'P9-BOI', 9508, 1, 'BOI RECEBIDO', 'KG', 9624);
        update torva_ven.produto set id_grupo_materia_prima = 9623 where sequencial_produto = 9511;
        update torva_ven.produto set id_grupo_materia_prima = 9624 where sequencial_produto = 9516;
        insert into torva_pcp.linha_producao (id_linha_producao, codigo_empresa, tipo_processo) values (9732, 10, 'D'), (9733, 10, 'A');
        update torva_pcp.tabela_pcp set id_linha_producao = 9732 where id_tabela_pcp = 9701;
        insert into torva_pcp.parametro_lote (id_parametro_lote, origem, rendimento, sobra_producao) values (9761, 'P', 1, 1), (9762, 'M', 1, 0);
        insert into torva_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, data_producao, especie_movimento, peso, quantidade,
                                            sequencial_produto, codigo_almoxarifado, id_parametro_lote) values
          (9751, 9701, '2015-01-10', 'PRD', 6, 1, 9511, 'K9-A1', 9761), (9752, 9702, '2015-01-15', 'PRD', 12, 1, 9516, 'K9-A1', 9762);
        insert into torva_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, sequencial_produto) values (9741, 9701, 9518), (9742, 9701, 9511);
        insert into torva_pec.pesagem_desossa (id_ordem_producao, sequencial_produto, id_lote_entrada, peso, data) values
          (9741, 9518, null, 50, '2015-01-09 08:00'), (9741, 9518, 9751, 5, '2015-01-09 09:00'), (9741, 9518, null, 30, '2015-01-10 08:00'),
          (9742, 9511, null, 6, '2015-01-10 10:00');
        insert into torva_pec.especie_gado (id_especie_gado, sequencial_produto, codigo_material_recebimento) values (9771, 9519, 9508);
        insert into torva_pec.lote_abate (id_lote_abate, data) values (9791, '2015-01-14 06:00');
        insert into torva_pec.ordem_compra_gado (id_ordem_compra_gado, id_linha_producao) values (9795, 9733);
        insert into torva_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, id_ordem_compra_gado, id_especie_gado, peso1, peso2)
          values (9781, 9791, 9795, 9771, 100, 98);
        insert into torva_pcp.pesagem_produto (sequencial_produto, id_parametro_lote, codigo_almoxarifado, peso, data) values
          (9516, 9762, 'K9-A1', 3, '2015-01-15 11:00');
        insert into torva_ven.conta_corrente_produto (seq_conta_corrente_entrada, data_saldo, quantidade, codigo_almoxarifado,
                                                      sequencial_produto) values (9799, '2015-01-16', 2, 'K9-A1', 9516);
        update torva_pcp.item_tabela_pcp set seq_conta_corrente_entrada = 9799 where id_tabela_pcp = 9702;
    )"));
    const QByteArray arquivo = geraCom(efd::PerfilEFD009(), 90);
    EXPECT_EQ(linhasDe(arquivo, {"K230", "K235"}),
              (QStringList{"|K230|15012015|20012015|9702|P9-KM|12,500|", "|K235|14012015|P9-BOI|198,000||",
                           "|K235|15012015|P9-BOI|15,000||", "|K235|16012015|P9-BOI|2,000||", "|K235|15012015|M9504|1,000||",
                           "|K230|05012015|20012015|9701|P9-K1|60,000|", "|K235|09012015|P9-DI|50,000||",
                           "|K235|10012015|P9-DI|30,000||", "|K235|05012015|M9502|1,000||", "|K235|07012015|M9502|2,000||",
                           "|K235|08012015|M9502|3,000||"}));
    for (const char* item : {"|0200|P9-DI|", "|0200|P9-BOI|"})
        EXPECT_TRUE(linhasDe(arquivo, {"0200"}).join(u' ').contains(QLatin1String(item))) << item;
    EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
    EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute215()), QStringList());
}

// Processing by third parties: order 9703 on a line of type 'B' closed on the 25th, returned as
// 40 of P9-K1; its remittances of the 10th and 12th sent 30 and 21 of the raw material P9-MP,
// whose group yields 80 % (standard; the composed yield 0). The lines of 24 and 16,8 take the
// 0,8 they exceed the return by on the latest day, so K255 adds up to K250.
TEST_F(BlocoK009, ProcessingByThirdPartiesByItsReturnsAndRemittances)
{
    exec(QStringLiteral(R"(
        insert into torva_fis.tipo_item_efd (id_tipo_item_efd, codigo_tipo_efd) values (9952, '01');
        insert into torva_pcp.grupo_materia_prima (id_grupo_materia_prima, rendimento_composto, rendimento_padrao) values (9621, 0, 80);
        insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd) values
          (9506, 'CAFE CRU', 'P', 'KG', 9952);
        insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao, codigo_unidade_medida,
                                       id_grupo_materia_prima) values (9517, 'P9-MP', 9506, 1, 'CAFE CRU', 'KG', 9621);
        update torva_ven.produto set id_grupo_materia_prima = 9621 where sequencial_produto = 9511;
        insert into torva_pcp.linha_producao (id_linha_producao, codigo_empresa, tipo_processo) values (9731, 10, 'B');
        insert into torva_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, data_programacao, data_encerramento, id_linha_producao) values
          (9703, 10, '2015-01-10', '2015-01-25', 9731);
        insert into torva_pcp.item_tabela_pcp (id_tabela_pcp, quantidade_produzida, sequencial_produto) values (9703, 40, 9511);
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, data_emissao) values
          (9981, 10, 0, 1, '55', '2014-12-20'), (9982, 10, 1, 0, '55', '2015-01-10'), (9983, 10, 1, 0, '55', '2015-01-12');
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, quantidade) values
          (9971, 9981, 'P9-K1', 40), (9972, 9982, 'P9-MP', 30), (9973, 9983, 'P9-MP', 21);
        insert into torva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, id_item_nota, codigo_material, quantidade)
          values (9971, 9981, 9971, 9501, 40);
        insert into torva_pcp.tabela_pcp_ret_beneficiamento (id_tabela_pcp, sequencial_nota_entrada, tipo_retorno) values (9703, 9981, 'A');
        insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa) values (9982, 9982, 10), (9983, 9983, 10);
        insert into torva_pcp.tabela_pcp_rem_beneficiamento (id_tabela_pcp, data_saida_entrada, sequencial_nota_saida) values
          (9703, '2015-01-10', 9982), (9703, '2015-01-12', 9983);
    )"));
    const QByteArray arquivo = geraCom(efd::PerfilEFD009(), 90);
    EXPECT_EQ(linhasDe(arquivo, {"K250", "K255"}),
              (QStringList{"|K250|25012015|P9-K1|40,000|", "|K255|10012015|P9-MP|24,000||", "|K255|12012015|P9-MP|16,000||"}));
    // The order is no K230 of own production; the raw material is declared in block 0.
    EXPECT_FALSE(linhasDe(arquivo, {"K230"}).join(u' ').contains(QStringLiteral("|9703|")));
    EXPECT_TRUE(linhasDe(arquivo, {"0200"}).join(u' ').contains(QStringLiteral("|0200|P9-MP|")));
    EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
    EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, leiaute215(), {"K250", "K255"}), QStringList());
}

// The preparation runs inside the run: a failing one leaves the production table and the target
// as they were, and the run ends on its error path.
TEST_F(BlocoK009, AFailingPreparationLeavesTheTableAndTheTargetAsTheyWere)
{
    exec(QStringLiteral(
        "insert into torva_fis.bloco_k230 (id_tabela_pcp, numero_op, codigo_produto, codigo_empresa, data_inicial, data_final)"
        " values (9001, 'ANTERIOR', 'P1', 10, '2015-01-01', '2015-01-31');"
        "create or replace function torva_fis.teste_falha_bloco_k230() returns trigger language plpgsql as"
        " $$ begin raise exception 'produção indisponível'; end $$;"
        "create trigger falha_bloco_k230 before insert on torva_fis.bloco_k230 for each row"
        " execute function torva_fis.teste_falha_bloco_k230()"));
    efd::Entradas e = entradas(90, QStringLiteral("efd-009-falha.txt"));
    ASSERT_FALSE(QFile::exists(e.CaminhoArquivo));
    InteracaoRegistrada i;
    EXPECT_THROW(efd::Executa(efd::PerfilEFD009(), e, i), sql::SilentAbort);
    ASSERT_EQ(i.mensagens.size(), 1);
    EXPECT_TRUE(i.mensagens.front().startsWith(QStringLiteral("Erro ao tentar gerar o arquivo!")));
    EXPECT_TRUE(i.mensagens.front().contains(QStringLiteral("produção indisponível"))) << i.mensagens.front().toStdString();
    EXPECT_FALSE(QFile::exists(e.CaminhoArquivo));
    EXPECT_EQ(linhas(QStringLiteral("select numero_op from torva_fis.bloco_k230 where codigo_empresa = 10")),
              QStringList(QStringLiteral("ANTERIOR")));
}

// Block C's documents of January 2024 (the rows of EFDTeste), exported as 009 and as 013, each
// test's rows gone with its transaction.
class Diferencas009 : public TransacaoEFD {
protected:
    void geraAmbos()
    {
        exec(QString::fromUtf8(DOCUMENTOS_BLOCO_C));
        de009 = geraLeiaute(efd::PerfilEFD009());
        de013 = geraLeiaute(efd::PerfilEFD013());
        EXPECT_EQ(efdteste::ConfereContagens(de009), QStringList());
    }
    static QList<QStringList> campos(const QByteArray& arquivo, const QString& registro)
    {
        QList<QStringList> r;
        for (const QStringList& l : efdteste::LinhasEFD(arquivo))
            if (l.value(0) == registro)
                r << l;
        return r;
    }
    QByteArray de009, de013;
};

// The freight mode of the 2015 guide, C170's movement and account, the bills' connection, the
// returned documents alone in C113 and the titles without advances: each 009 line against 013's.
TEST_F(Diferencas009, BlockCInTheFormsOf2015)
{
    geraAmbos();
    const QList<QStringList> c100 = campos(de009, QStringLiteral("C100")), c100de013 = campos(de013, QStringLiteral("C100"));
    ASSERT_EQ(c100.size(), c100de013.size());
    ASSERT_FALSE(c100.isEmpty());
    const QMap<QString, QString> frete{{"0", "1"}, {"1", "2"}, {"2", "0"}};
    for (qsizetype i = 0; i < c100.size(); ++i) {
        const QString de013 = c100de013[i].value(16);
        const bool consumidor = c100[i].value(4) == QLatin1String("65") && c100[i].value(1) == QLatin1String("1");
        EXPECT_EQ(c100[i].value(16), consumidor ? de013 : frete.value(de013, de013)) << c100[i].join(u'|').toStdString();
    }
    for (const QStringList& l : campos(de009, QStringLiteral("C170"))) {
        ASSERT_EQ(l.size(), 37);
        EXPECT_EQ(l.value(8), QStringLiteral("1"));
        EXPECT_EQ(l.value(36), QString());
    }
    for (const QStringList& l : campos(de009, QStringLiteral("C500"))) {
        EXPECT_EQ(l.value(25), QString());
        EXPECT_EQ(l.value(26), QString());
    }
    QStringList c113de013;
    for (const QStringList& l : campos(de013, QStringLiteral("C113")))
        c113de013 << l.mid(0, 9).join(u'|');
    for (const QStringList& l : campos(de009, QStringLiteral("C113"))) {
        EXPECT_EQ(l.size(), 9);
        EXPECT_TRUE(c113de013.contains(l.join(u'|'))) << l.join(u'|').toStdString();
    }
    EXPECT_LT(campos(de009, QStringLiteral("C113")).size(), c113de013.size());
    EXPECT_EQ(campos(de009, QStringLiteral("C141")).size(), campos(de013, QStringLiteral("C141")).size());
    QStringList registros;
    for (const QStringList& l : efdteste::LinhasEFD(de009))
        registros << l.value(0);
    for (const char* r : kSem009)
        EXPECT_FALSE(registros.contains(QLatin1String(r))) << r;
    EXPECT_FALSE(registros.contains(QStringLiteral("B001")));
    EXPECT_EQ(efdteste::ConfereLeiaute(de009, leiaute215(), {"C001", "C100", "C110", "C113", "C140", "C141", "C170", "C190"}),
              QStringList());
}

// Blocks E and 1 of 009 against 013 on small fixtures of January 2024: the lines only one of them
// writes.
class Blocos009 : public TesteTransacional {};

// A FEEF item and a FUNDERSUL item: 013 leaves FEEF out of the debit adjustments and writes both as
// special debits, lists FEEF with its note and writes both obligations; 009 sums both among the
// adjustments, writes no special debits, lists both by their historic's description and no fund's
// obligation.
TEST_F(Blocos009, TheFundsAmongTheAdjustmentsWithoutObligations)
{
    exec(QStringLiteral(R"(
        insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, extra_apuracao, efd_gia) values
          (9701, 'FEEF', 'D', 0, 0, 0), (9702, 'FUNDERSUL', 'D', 0, 0, 1);
        insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor,
            observacao, origem, codigo_ajuste, automatico, data_vencimento) values
          (9801, 100, 9701, 6, 'FEEF DO MES', 'F', 'SP000003', 1, null),
          (9802, 100, 9702, 2, null, 'U', 'SP000004', 1, '2024-02-15');
    )"));
    const QByteArray de013 = gera(efd::PerfilEFD013());
    const QByteArray de009 = gera(efd::PerfilEFD009());
    EXPECT_EQ(diferencas(de013, de009, QStringLiteral("E11")),
              (QStringList{
                  "-|E110|0,00|0,00|2,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|8,00|",
                  "-|E111|SP000003|FEEF DO MES|6|",
                  "-|E116|090|6|05022024|9800||||Fundo Estadual de Equilíbrio Fiscal de Mato Grosso - FEEF/MT|012024|",
                  "-|E116|090|2|15022024|910||||Recolhimento da contribuição destinada ao FUNDERSUL|012024|",
                  "+|E110|0,00|0,00|8,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
                  "+|E111|SP000003|FEEF|6|",
                  "+|E111|SP000004|FUNDERSUL|2|",
              }));
    EXPECT_EQ(efdteste::ConfereContagens(de009), QStringList());
}

// An export invoice: 009 declares it with IND_DOC 0, its customer order as NRO_DE and its
// bill-of-lading date as DT_DE; 1010 has ten fields.
TEST_F(Blocos009, AnExportByItsCustomerOrder)
{
    exec(QString::fromUtf8(EXPORTACAO_JANEIRO));
    const QByteArray de013 = gera(efd::PerfilEFD013());
    const QByteArray de009 = gera(efd::PerfilEFD009());
    EXPECT_EQ(diferencas(de013, de009, QStringLiteral("1")),
              (QStringList{
                  "-|1010|S|N|N|N|N|N|N|N|N|N|N|N|",
                  "-|1100|1|2400013000|05012024|0|240013001001|10012024|BL1301|10012024|12012024|10|249|",
                  "+|1010|S|N|N|N|N|N|N|N|N|",
                  "+|1100|0|9301|10012024|0|240013001001|10012024|BL1301|10012024|12012024|10|249|",
              }));
    EXPECT_EQ(efdteste::ConfereLeiaute(de009, leiaute215(), {"1010", "1100", "1105"}), QStringList());
}

// Three assets of company 10 with their January instalment: BEM-A's 48th, BEM-C written off on
// the 20th (its instalment inactive), BEM-D in use with an inactive instalment. 013 takes the
// active instalments and those of assets written off in the period, a BA line for the write-off
// and SOM_PARC from G125; 009 takes every instalment, BA for the last instalment, OT for the
// write-off, and sums the instalments in G110 itself. An asset written off before the period
// (BEM-B) is in neither.
TEST_F(Blocos009, CiapByTheLastInstalmentAndEveryEntryOfThePeriod)
{
    exec(QStringLiteral(R"(
        insert into torva_fis.bem (id_bem, codigo_bem, descricao, codigo_empresa, data_aquisicao, data_baixa, valor_original_ciap,
                                   vida_util) values
          (9601, 'BEM-A', 'TRATOR', 10, '2020-02-10', null, 480, 10), (9602, 'BEM-B', 'PRENSA', 10, '2022-05-02', '2023-12-15', 360, 10),
          (9603, 'BEM-C', 'BALANCA', 10, '2023-04-03', '2024-01-20', 240, 10), (9604, 'BEM-D', 'CAMARA', 10, '2023-09-01', null, 120, 10);
        insert into torva_fis.conta_corrente_ciap (id_bem, numero_parcela, valor, data_referencia, ativo) values
          (9601, 48, 10, '2024-01-01', 1), (9602, 20, 7.5, '2024-01-01', 0), (9603, 10, 5, '2024-01-01', 0),
          (9604, 5, 2.5, '2024-01-01', 0);
    )"));
    const QByteArray de013 = gera(efd::PerfilEFD013());
    const QByteArray de009 = gera(efd::PerfilEFD009());
    const QStringList g = diferencas(de013, de009, QStringLiteral("G1"));
    EXPECT_EQ(g.filter(QStringLiteral("|G125|")),
              (QStringList{"-|G125|BEM-C|01012024|BA|0,00|0,00|0,00|0,00|000|0,00|",
                           "+|G125|BEM-A|01012024|BA|0,00|0,00|0,00|0,00|000|0,00|",
                           "+|G125|BEM-C|20012024|OT|0,00|0,00|0,00|0,00|000|0,00|",
                           "+|G125|BEM-D|01012024|SI|120,00|0,00|0,00|0,00|005|2,50|"}));
    // G110: SALDO_IN_ICMS of the SI lines; SOM_PARC 15,00 of 013's G125 lines, 17,50 of every
    // instalment for 009.
    const QStringList g110 = g.filter(QStringLiteral("|G110|"));
    ASSERT_EQ(g110.size(), 2);
    EXPECT_EQ(g110[0].split(u'|').mid(4, 2), (QStringList{"720,00", "15,00"}));
    EXPECT_EQ(g110[1].split(u'|').mid(4, 2), (QStringList{"840,00", "17,50"}));
    EXPECT_FALSE(de009.contains("|G125|BEM-B|"));
    EXPECT_EQ(efdteste::ConfereContagens(de009), QStringList());
    EXPECT_EQ(efdteste::ConfereLeiaute(de009, leiaute215(), {"G110", "G125"}), QStringList());
}

TEST_F(InventarioPorItem, Layout009SumsAnItemOverItsWarehouses)
{
    confere<TF_ExportacaoEFD214>(QStringLiteral("efd-janela-009-inventario.png"));
}

// The window of layout 009.
class JanelaEFD009 : public Leiaute009 {
protected:
    std::unique_ptr<TF_ExportacaoEFD214> abre()
    {
        auto w = std::make_unique<TF_ExportacaoEFD214>(nullptr, 10, 90, 0, QDate(2015, 1, 1), QDate(2015, 1, 31),
                                                       caminho(QStringLiteral("janela-009.txt")), QVariant());
        w->FormShow();
        return w;
    }
};

TEST_F(JanelaEFD009, LauncherEntryOpensTheWindowOfLayout009AndWritesItsFile)
{
    RegistraExportacaoEFD214();
    const QString arquivo = caminho(QStringLiteral("entrada-009.txt"));
    EXPECT_EQ(pelaEntrada<TF_ExportacaoEFD214>(QStringLiteral("TF_ExportacaoEFD214"), 90, 2015, arquivo),
              QStringLiteral("Escrituração Fiscal Digital - V. 2.0.14"));
    EXPECT_EQ(le(arquivo), dourado("efd-009-janeiro-2015.txt"));
}

// The assessment's block-K option locks H010 editing, whatever the company's block-K start;
// ticking block H puts the period end in the base date over a typed one; leaving the base date
// does not check the lock again.
TEST_F(JanelaEFD009, TheAssessmentsBlockKOptionLocksTheItemEditing)
{
    auto w = abre();
    w->v_DataVigenciaBlocoK = QDate(2014, 1, 1);
    w->CheckBox2->SetChecked(true);
    EXPECT_TRUE(w->chkRegistroH010->Checked());
    EXPECT_TRUE(w->chkRegistroH010->isEnabled());
    EXPECT_TRUE(w->grab().save(QStringLiteral(EFD_BUILD_DIR "/efd-janela-009.png")));
    exec(QStringLiteral("update torva_fis.apuracao_icms set gera_bloco_k = 1 where id_apuracao_icms = 90"));
    w->cxdDataBase->SetDate(QDate(2015, 1, 15));
    w->cxdDataBaseExit();
    EXPECT_TRUE(w->chkRegistroH010->isEnabled());
    w->CheckBox2->SetChecked(false);
    w->CheckBox2->SetChecked(true);
    EXPECT_FALSE(w->chkRegistroH010->Checked());
    EXPECT_FALSE(w->chkRegistroH010->isEnabled());
    EXPECT_EQ(w->cxdDataBase->Date(), QDate(2015, 1, 31));
    w->cxdDataBase->SetDate(QDate(2015, 1, 15));
    w->CheckBox2Click();
    EXPECT_EQ(w->cxdDataBase->Date(), QDate(2015, 1, 31));
}

// The run keeps the price table the window holds: neither zeroed nor looked up again.
TEST_F(JanelaEFD009, TheChosenPriceTableReachesTheInventory)
{
    auto w = abre();
    for (qint64 tabela : {qint64(7), qint64(0)}) {
        w->nSeq_TabelaPreco = tabela;
        efd::Entradas e = w->Entradas();
        w->InicioExecucao(e);
        EXPECT_EQ(e.SeqTabelaPreco, tabela);
        EXPECT_EQ(w->nSeq_TabelaPreco, tabela);
    }
}

}  // namespace
