// Block K of layout 018: the assessment's switches, the stock on the period end (K200) of the
// registration group's own and third-party warehouses, and the codes its collection pass hands
// to block 0.
#include "BlocoTeste.h"

#include "U_Funcoes.h"

#include <cstring>

namespace {

// Gives each test a small stock of its own in the database, written before the test and removed
// after it. The tests that write a file set the switches of assessment 100 with ajusta(), insert
// rows of their own where they need more, call gera() and compare the block's lines, and often the
// rows left in torva.clausula_in, with exact text. The production tests build on this:
// ProducaoBase turns the audit log on and picks the grouping, and ProducaoK and AbateK insert
// orders that use the warehouses set up here.
class BlocoK : public BlocoTeste {
protected:
    void SetUp() override
    {
        // Cleaning comes first because a run that stopped halfway may have left its rows behind.
        // The inserts would then meet old rows with the same ids, or add a second set of movements
        // to the balances.
        limpa();
        EFDTeste::SetUp();
        // The stock names companies 10, 11 and 20 and entities 501 and 502, which no insert here
        // creates, so it goes in after the base set-up.
        exec(QString::fromUtf8(ESTOQUE));
    }
    void TearDown() override { limpa(); }
    // Removes the test rows by id ranges and by the warehouse prefix K-, which leaves other rows
    // of these tables alone. A new fixture row must take an id inside its table's range or it
    // outlives its test. The units KG and UN are not removed; their insert skips the ones that
    // exist.
    static void limpa()
    {
        // The order matters where rows point at each other. The orders in tabela_pcp go after
        // their batches, items, returns, requisitions and deboning orders, and the production
        // lines and families go after the orders. Products and then materials come near the end,
        // because batches, movements and stock rows name them.
        exec(QStringLiteral(
            "delete from torva_pcp.quarteio where id_carcaca_pesagem between 8660 and 8669;"
            "delete from torva_pec.carcaca_pesagem where id_carcaca_pesagem between 8660 and 8669;"
            "delete from torva_pec.lote_abate where id_lote_abate between 8650 and 8659;"
            "delete from torva_pec.ordem_compra_gado where id_ordem_compra_gado between 8640 and 8649;"
            "delete from torva_pec.especie_gado where id_especie_gado between 8630 and 8639;"
            "delete from torva_pcp.familia_materia_prima where id_familia between 8610 and 8619;"
            "delete from torva_pcp.item_transformacao_produto where id_transformacao_produto between 8980 and 8989;"
            "delete from torva_pcp.transformacao_produto where id_transformacao_produto between 8980 and 8989;"
            "delete from torva_ven.item_pedido_lote where id_item_pedido between 8990 and 8999;"
            "delete from torva_ven.item_pedido where id_item_pedido between 8990 and 8999;"
            "delete from torva_mat.item_entrada_composto where id_item_entrada_composto between 8990 and 8999;"
            "delete from torva_mat.nota_entrada where sequencial_nota_entrada between 8990 and 8999;"
            "delete from torva_mat.item_requisicao where id_requisicao between 8960 and 8969;"
            "delete from torva_mat.requisicao where id_requisicao between 8960 and 8969;"
            "delete from torva_pec.pesagem_desossa where id_ordem_producao between 8950 and 8959;"
            "delete from torva_pcp.ordem_producao where id_ordem_producao between 8950 and 8959;"
            "delete from torva_pcp.item_tabela_pcp where id_tabela_pcp between 8700 and 8799;"
            "delete from torva_pcp.tabela_pcp_ret_beneficiamento where id_tabela_pcp between 8700 and 8799;"
            "delete from torva_mat.item_entrada where sequencial_item_entrada between 8980 and 8989;"
            "delete from torva_pcp.ficha_tecnica_item_sub where id_ficha_tecnica = 8991;"
            "delete from torva_pcp.ficha_tecnica_item where id_ficha_tecnica = 8991;"
            "delete from torva_pcp.ficha_tecnica where id_ficha_tecnica = 8991;"
            "delete from torva_ven.conta_corrente_produto where seq_conta_corrente_entrada between 8900 and 8909;"
            "delete from torva_pcp.lote_entrada where id_lote_entrada between 8800 and 8899;"
            "delete from torva_pcp.tabela_pcp where id_tabela_pcp between 8700 and 8799;"
            "delete from torva_pcp.parametro_lote where id_parametro_lote between 8970 and 8979;"
            "delete from torva_pcp.linha_producao where id_linha_producao between 8600 and 8609;"
            "delete from torva_pcp.familia where id_familia between 8610 and 8619;"
            "delete from torva_pcp.grupo_materia_prima where id_grupo_materia_prima between 8620 and 8629;"
            "delete from torva.log_torva where form = 'F_ExportacaoEFD';"
            "delete from torva_mat.conta_corrente_estoque where codigo_almoxarifado like 'K-%';"
            "delete from torva_mat.estoque where codigo_almoxarifado like 'K-%';"
            "delete from torva_mat.almoxarifado where codigo_almoxarifado like 'K-%';"
            "delete from torva_ven.produto where sequencial_produto between 8500 and 8599;"
            "delete from torva_mat.material where codigo_material between 8500 and 8599;"
            "delete from torva_fis.tipo_item_efd where id_tipo_item_efd between 9901 and 9909;"));
    }
    // The text goes into the statement as it is, so a call can set several columns at once, as in
    // "gera_bloco_k = 1, bloco_k_completo = 2". The change stays on row 100 until another call
    // replaces it, so it has to come before gera().
    void ajusta(const char* ajuste) { exec(QStringLiteral("update torva_fis.apuracao_icms set %1 where id_apuracao_icms = 100").arg(QLatin1String(ajuste))); }
    // Lists the keys the block's collection can fill, one string per row with the columns joined
    // by ';'. Repeated rows are kept, so a comparison also checks how often a key was written.
    static QStringList chavesK()
    {
        // Nulls become '-' so that a row with only a number and a row with only a text stay
        // distinct: "13;-;502" is an entity, "10;P-K1;-" a product code. The sort uses the table's
        // columns, which makes the list independent of the order of insertion.
        return linhas(QStringLiteral("select chave, coalesce(caracter, '-'), coalesce(numero::text, '-') from torva.clausula_in "
                                     "where chave in (6, 10, 11, 13, 14, 15, 92) order by chave, caracter, numero"));
    }

    // Company 10's warehouse, a third-party warehouse of its second code 11 (entity 502) and a
    // warehouse of company 20. Materials: a product (P-K1, its principal product), a material,
    // one of item type '06' (stock only), one of type '07' (left out) and one whose balance is 0.
    static constexpr const char* ESTOQUE = R"(
        insert into torva_fis.tipo_item_efd (id_tipo_item_efd, codigo_tipo_efd) values (9901, '04'), (9902, '07'), (9903, '06');
        insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('KG', 'QUILOGRAMA'), ('UN', 'UNIDADE')
          on conflict do nothing;
        insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd) values
          (8501, 'CARNE', 'P', 'UN', 9901), (8502, 'SAL', 'M', 'UN', 9901), (8503, 'USO E CONSUMO', 'M', 'UN', 9902),
          (8504, 'SUBPRODUTO', 'M', 'KG', 9903), (8505, 'EMBALAGEM', 'M', 'UN', 9901);
        insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao, codigo_unidade_medida) values
          (8511, 'P-K1', 8501, 1, 'CARNE BOVINA', 'KG'), (8512, 'P-K1B', 8501, 0, 'CARNE BOVINA B', 'UN');
        insert into torva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, terceiros, id_entidade_relacionada) values
          ('K-A1', 10, null, 501), ('K-A2', 11, 1, 502), ('K-A9', 20, 0, null);
        insert into torva_mat.estoque (codigo_material, codigo_almoxarifado) values
          (8501, 'K-A1'), (8502, 'K-A1'), (8503, 'K-A1'), (8504, 'K-A1'), (8505, 'K-A1'),
          (8501, 'K-A2'), (8504, 'K-A2'), (8501, 'K-A9');
        insert into torva_mat.conta_corrente_estoque (codigo_almoxarifado, codigo_material, data_saldo, tipo, quantidade, peso) values
          ('K-A1', 8501, '2023-12-20', 'E', 4, 100), ('K-A1', 8501, '2024-01-31', 'S', 1, 30),
          ('K-A1', 8502, '2024-01-10', 'E', 1, 12.5), ('K-A1', 8502, '2024-02-01', 'E', 1, 7),
          ('K-A1', 8503, '2024-01-10', 'E', 1, 9), ('K-A1', 8504, '2024-01-10', 'E', 1, 5),
          ('K-A1', 8505, '2024-01-10', 'E', 1, 10), ('K-A1', 8505, '2024-01-11', 'S', 1, 10),
          ('K-A2', 8501, '2024-01-05', 'E', 1, 20), ('K-A2', 8504, '2024-01-05', 'E', 1, 3.0004),
          ('K-A9', 8501, '2024-01-05', 'E', 1, 999);
    )";
};

// Own production (tipo_doc_bloco_k sets the grouping). Lines 8601 (company 10) and 8602
// (company 11) of the group, 8603 of company 20, 8604 processing by third parties; cost orders 1
// (family 8611) and 7 (8612). Orders: 8701 (5 to 20 January) makes P-K1 in two batches of 32 and
// 21 and has 3 of leftovers of deboning; 8702 (5 January, still open) makes 4 units of P-K2 in
// the second code's warehouse; 8703 (28 December to 3 January, cost order 7) makes 5 of P-K1;
// 8708 posts 12,5 of P-KM by hand; 8709 (12 to 25 January) makes 10 of P-K1. Left out: a
// reclassification order (8704), a joint one (8705), one of line 8604 (8706), a batch in company
// 20's warehouse (8707). Deboning of P-K1's raw-material group: P-IN1 60 and P-IN2 40 within
// 8701's days, P-IN1 10 on 2 January, and a weighing of the leftover batch. Requisitions: salt
// for P-K1, a material with nothing taken, the by-product for P-KM.
// The complete form of the block with the audit log on: the production registers' fixtures.
class ProducaoBase : public BlocoK {
protected:
    // The stock must be in place before the derived fixtures add their orders, so the base set-up
    // runs first. Both parts of the audit switch, the configuration row and the flag, are set
    // before a test generates a file.
    void SetUp() override
    {
        BlocoK::SetUp();
        // The table is emptied first so that this row is the only configuration. The tests that
        // read auditoria() expect their rows with the value 0 here.
        exec(QStringLiteral("delete from torva.config_torva; insert into torva.config_torva (ativa_log_auditoria) values (0)"));
        AuditoriaHabilitada = true;
    }
    void TearDown() override
    {
        // The flag lives outside the database, so limpa() cannot undo it. Left on, it would carry
        // over to the tests that run later in the same process without asking for the audit log.
        AuditoriaHabilitada = false;
        BlocoK::TearDown();
    }
    // Generates the file with the production registers for one grouping: 0 joins orders by month,
    // 1 by day, 2 keeps each order apart. In this fixture bloco_k_completo = 0 is what brings the
    // production registers; the values 1, 2 and null used by the stock test leave them out. Tests
    // call it with lote 1 and 1000 and expect the same file.
    QByteArray geraAgrupado(int tipo, int lote = 1000)
    {
        // The pointer from constData() belongs to a temporary byte array that lives until the end
        // of this statement. ajusta() uses it within the call; keeping the pointer in a variable
        // for later would leave it dangling.
        ajusta(QStringLiteral("gera_bloco_k = 1, bloco_k_completo = 0, tipo_doc_bloco_k = %1").arg(tipo).toLatin1().constData());
        return gera(100, lote);
    }
    // Returns the audit rows of the export form in the order they were written. Rows of successive
    // runs pile up within a test, so a test either counts the runs, as the monthly one does, or
    // deletes the rows before each run.
    static QStringList auditoria()
    {
        return linhas(QStringLiteral("select action || '|' || observacao from torva.log_torva where form = 'F_ExportacaoEFD' order by id_log"));
    }
};

// Adds orders, batches, deboning and requisitions to the stock of BlocoK. The same rows serve the
// three groupings, so a change to one order usually shifts the expected lines of several tests.
class ProducaoK : public ProducaoBase {
protected:
    // The orders come last because they build on the stock: they update product 8511 and use
    // warehouses K-A1, K-A2 and K-A9, all inserted by the base fixtures.
    void SetUp() override
    {
        ProducaoBase::SetUp();
        exec(QString::fromUtf8(PRODUCAO));
    }

    // Some rows are here to be ignored or to tell two columns apart. Batch 8803 has weight 99 and
    // quantity 4, and P-K2, measured in UN, must show 4. Batch 8811 of order 8703 is dated 1
    // February, so its 70 stay out. Order 8709 has no family and must fall under cost order 1,
    // like family 8611, whose order is null. Requisition 8963 takes 50 from company 20's
    // warehouse, and item 8505 was requested but not taken.
    static constexpr const char* PRODUCAO = R"(
        insert into torva_pcp.grupo_materia_prima (id_grupo_materia_prima, apuracao_rendimento) values (8621, 'P');
        insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd) values
          (8506, 'LINGUICA', 'P', 'UN', 9901), (8507, 'DIANTEIRO', 'P', 'KG', 9901), (8508, 'TRASEIRO', 'P', 'KG', 9901),
          (8509, 'MIUDO', 'P', 'KG', 9901);
        insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao, codigo_unidade_medida,
                                       movimentacao_producao, id_grupo_materia_prima) values
          (8513, 'P-K2', 8506, 1, 'LINGUICA', 'UN', null, null), (8514, 'P-IN1', 8507, 1, 'DIANTEIRO', 'KG', null, 8621),
          (8515, 'P-IN2', 8508, 1, 'TRASEIRO', 'KG', null, 8621), (8516, 'P-KM', 8509, 1, 'MIUDO', 'KG', 'M', null);
        update torva_ven.produto set id_grupo_materia_prima = 8621 where sequencial_produto = 8511;
        insert into torva_pcp.linha_producao (id_linha_producao, codigo_empresa, tipo_processo) values
          (8601, 10, 'P'), (8602, 11, 'P'), (8603, 20, 'P'), (8604, 10, 'B');
        insert into torva_pcp.familia (id_familia, ordem_custo) values (8611, null), (8612, 7);
        insert into torva_pcp.parametro_lote (id_parametro_lote, origem, rendimento, sobra_producao) values (8971, 'P', 1, 1);
        insert into torva_pcp.tabela_pcp (id_tabela_pcp, data_programacao, data_encerramento, operacao, origem, producao_conjunta,
                                          id_familia, id_linha_producao) values
          (8701, '2024-01-05', '2024-01-20', 'P', 'M', 0, 8611, 8601), (8702, '2024-01-05', null, 'P', 'M', null, 8611, 8601),
          (8703, '2023-12-28', '2024-01-03', 'P', 'M', 0, 8612, 8601), (8704, '2024-01-05', '2024-01-20', 'C', 'M', 0, 8611, 8601),
          (8705, '2024-01-05', '2024-01-20', 'P', 'M', 1, 8611, 8601), (8706, '2024-01-05', '2024-01-20', 'P', 'B', 0, 8611, 8604),
          (8707, '2024-01-05', '2024-01-20', 'P', 'M', 0, 8611, 8603), (8708, '2024-01-15', '2024-01-15', 'P', 'M', 0, 8611, 8601),
          (8709, '2024-01-12', '2024-01-25', 'P', 'M', 0, null, 8602);
        insert into torva_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, data_producao, especie_movimento, peso, quantidade,
                                            sequencial_produto, codigo_almoxarifado, id_parametro_lote) values
          (8801, 8701, '2024-01-06', 'PRD', 32, 1, 8511, 'K-A1', null), (8802, 8701, '2024-01-07', 'PRD', 21, 1, 8511, 'K-A1', null),
          (8803, 8702, '2024-01-10', 'PRD', 99, 4, 8513, 'K-A2', null), (8804, 8703, '2024-01-02', 'PRD', 5, 1, 8511, 'K-A1', null),
          (8805, 8704, '2024-01-06', 'PRD', 10, 1, 8511, 'K-A1', null), (8806, 8705, '2024-01-06', 'PRD', 10, 1, 8511, 'K-A1', null),
          (8807, 8706, '2024-01-06', 'PRD', 10, 1, 8511, 'K-A1', null), (8808, 8707, '2024-01-06', 'PRD', 10, 1, 8511, 'K-A9', null),
          (8809, 8701, '2024-01-08', 'SOB', 3, 1, 8511, 'K-A1', 8971), (8810, 8709, '2024-01-13', 'PRD', 10, 1, 8511, 'K-A1', null),
          (8811, 8703, '2024-02-01', 'PRD', 70, 1, 8511, 'K-A1', null);
        insert into torva_ven.conta_corrente_produto (seq_conta_corrente_entrada, data_saldo, quantidade, quantidade2, codigo_almoxarifado) values
          (8901, '2024-01-15', 12.5, 1, 'K-A1');
        insert into torva_pcp.item_tabela_pcp (id_tabela_pcp, seq_conta_corrente_entrada, quantidade_produzida, sequencial_produto) values
          (8708, 8901, 12.5, 8516);
        insert into torva_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp) values (8951, 8701);
        insert into torva_pec.pesagem_desossa (id_ordem_producao, sequencial_produto, id_lote_entrada, peso, data) values
          (8951, 8514, 8801, 35, '2024-01-06 08:00'), (8951, 8514, 8802, 25, '2024-01-07 09:00'),
          (8951, 8515, 8802, 40, '2024-01-08 10:00'), (8951, 8514, 8804, 10, '2024-01-02 07:00'),
          (8951, 8514, 8809, 1000, '2024-01-08 11:00');
        insert into torva_mat.requisicao (id_requisicao, id_tabela_pcp, sequencial_produto, codigo_almoxarifado, data_atendimento) values
          (8961, 8701, 8511, 'K-A1', '2024-01-09'), (8962, 8708, 8516, 'K-A2', '2024-01-15'),
          (8963, 8701, 8511, 'K-A9', '2024-01-09');
        insert into torva_mat.item_requisicao (id_requisicao, codigo_material, quantidade, quantidade_retirada) values
          (8961, 8502, 3, 2.5), (8961, 8505, 1, 0), (8962, 8504, 1, 1), (8963, 8502, 1, 50);
    )";
};

// Grouping 0: one line per product, process type, cost order and month, dated by its earliest
// start and latest end; the leftovers of its start day deducted; the consumption of its window.
TEST_F(ProducaoK, PerMonthWithLeftoversDeboningSharesAndSupplies)
{
    // The two values must give the same file. The log is not cleared between the passes, which is
    // why the audit check after the loop expects the same row twice.
    for (int lote : {1, 1000}) {
        SCOPED_TRACE(lote);
        const QByteArray arquivo = geraAgrupado(0, lote);
        // P-K1 in 1-202401 joins orders 8701 and 8709: 32 + 21 + 10 less 3 of leftovers gives 60.
        // Deboning from the 5th to the 25th weighs 60 of P-IN1 and 40 of P-IN2, so they take 60%
        // and 40% of it, 36 and 24, dated by their last weighing. The 1000 weighed for the
        // leftover batch do not count. Order 8703 starts in December: its code keeps 202312, but
        // its start is cut to 01012024, and the 10 weighed on 2 January carry its whole 5.
        EXPECT_EQ(bloco(arquivo, "K2"), QStringLiteral(
            "|K200|31012024|M8502|12,500|0||\n"
            "|K200|31012024|M8504|5,000|0||\n"
            "|K200|31012024|M8504|3,000|1|502|\n"
            "|K200|31012024|P-K1|70,000|0||\n"
            "|K200|31012024|P-K1|20,000|1|502|\n"
            "|K230|05012024|25012024|1-202401|P-K1|60,000|\n"
            "|K235|07012024|P-IN1|36,000||\n"
            "|K235|08012024|P-IN2|24,000||\n"
            "|K235|09012024|M8502|2,500||\n"
            "|K230|05012024||1-202401|P-K2|4,000|\n"
            "|K230|15012024|15012024|1-202401|P-KM|12,500|\n"
            "|K235|15012024|M8504|1,000||\n"
            "|K230|01012024|03012024|7-202312|P-K1|5,000|\n"
            "|K235|02012024|P-IN1|5,000||\n"
            "|K290|05012024|20012024|1-202401|\n"
            "|K291|P-K1|10|"));
        // The counts follow the lines above: five of stock, four produced, five consumed and one
        // joint order with one product. That joint order is 8705, which is left out of K230 and
        // appears here instead.
        EXPECT_EQ(bloco(arquivo, "9900|K2"), QStringLiteral("|9900|K200|5|\n|9900|K230|4|\n|9900|K235|5|\n|9900|K290|1|\n|9900|K291|1|"));
        // K990 counts itself: 16 lines of the K2 registers plus K001, K010, K100 and K990 make 20.
        EXPECT_EQ(bloco(arquivo, "K990"), QStringLiteral("|K990|20|"));
        confereBloco(arquivo, 'K');
        EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute316()), QStringList());
    }
    // The open order's line has no consumption: one audit row per run.
    EXPECT_EQ(auditoria(), QStringList(2, QStringLiteral("Insert|Q_RegistroK235_DESOSSA - Não localizado ;05/01/2024;;10;P-K2;4; 1-202401; 202401")));
    // Orders and produced items (keys 14, 15), the inputs and supplies among them.
    EXPECT_EQ(linhas(QStringLiteral("select string_agg(distinct caracter, ',' order by caracter) from torva.clausula_in where chave = 14")),
              QStringList(QStringLiteral("1-202401,7-202312")));
    // The key gathers more than what was made. P-IN1, P-IN2 and the two materials are there as
    // consumption, so that block 0 can describe them.
    EXPECT_EQ(linhas(QStringLiteral("select string_agg(distinct caracter, ',' order by caracter) from torva.clausula_in where chave = 15")),
              QStringList(QStringLiteral("M8502,M8504,P-IN1,P-IN2,P-K1,P-K2,P-KM")));
}

// Per day and per order: the groups split by their dates; an order's own window gives the
// deboning shares of its produced quantity (60 and 40 for 50 produced); an order whose window
// holds no consumption is noted in the audit log.
TEST_F(ProducaoK, PerDayAndPerOrder)
{
    // One case per grouping, both run on the same orders. The difference from the monthly file is
    // that 8701 and 8709 no longer share a line, so the 60 of P-K1 split into 50 and 10.
    struct Caso {
        int tipo;
        // Holds the K230 and K235 lines together, since both begin with the prefix K23 and each
        // product's consumption follows its own line.
        const char* k230;
        // Holds the ends of the expected audit rows, joined by '|'. The rows separate their fields
        // with ';', so the bar can serve as the divider here. An open order leaves the second date
        // empty, as 8702 does.
        const char* auditoria;
    } casos[] = {
        {1,
         "|K230|05012024|20012024|1-20240105|P-K1|50,000|\n"
         "|K235|07012024|P-IN1|30,000||\n"
         "|K235|08012024|P-IN2|20,000||\n"
         "|K235|09012024|M8502|2,500||\n"
         "|K230|05012024||1-20240105|P-K2|4,000|\n"
         "|K230|12012024|25012024|1-20240112|P-K1|10,000|\n"
         "|K230|15012024|15012024|1-20240115|P-KM|12,500|\n"
         "|K235|15012024|M8504|1,000||\n"
         "|K230|01012024|03012024|7-20231228|P-K1|5,000|\n"
         "|K235|02012024|P-IN1|5,000||",
         "05/01/2024;;10;P-K2;4; 1-20240105; 20240105|12/01/2024;25/01/2024;10;P-K1;10; 1-20240112; 20240112"},
        {2,
         "|K230|05012024|20012024|1-8701|P-K1|50,000|\n"
         "|K235|07012024|P-IN1|30,000||\n"
         "|K235|08012024|P-IN2|20,000||\n"
         "|K235|09012024|M8502|2,500||\n"
         "|K230|05012024||1-8702|P-K2|4,000|\n"
         "|K230|15012024|15012024|1-8708|P-KM|12,500|\n"
         "|K235|15012024|M8504|1,000||\n"
         "|K230|12012024|25012024|1-8709|P-K1|10,000|\n"
         "|K230|01012024|03012024|7-8703|P-K1|5,000|\n"
         "|K235|02012024|P-IN1|5,000||",
         "05/01/2024;;10;P-K2;4; 1-8702; 8702|12/01/2024;25/01/2024;10;P-K1;10; 1-8709; 8709"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        // auditoria() returns the rows of both cases if they are left in place, so the log is
        // emptied before each run.
        exec(QStringLiteral("delete from torva.log_torva where form = 'F_ExportacaoEFD'"));
        const QByteArray arquivo = geraAgrupado(c.tipo);
        // Order 8701 produced 53 less 3 of leftovers, so 60% and 40% of 50 give 30 and 20. Order
        // 8709 runs from the 12th to the 25th, after the weighings of the 6th to the 8th, so it
        // has no K235 line. In the monthly file the same order was covered by the wider window
        // from the 5th.
        EXPECT_EQ(bloco(arquivo, "K23"), QString::fromLatin1(c.k230));
        confereBloco(arquivo, 'K');
        QStringList esperadas;
        // Rebuilds the full rows from their shared beginning. The rows are compared in order, and
        // that order is the one of the K230 lines: P-K2 first, then the P-K1 of order 8709.
        for (const QString& a : QString::fromLatin1(c.auditoria).split(u'|'))
            esperadas << QStringLiteral("Insert|Q_RegistroK235_DESOSSA - Não localizado ;") + a;
        EXPECT_EQ(auditoria(), esperadas);
    }
}

// Processing by third parties (line 8604): per closing day and product with the materials
// returned that day for the product's orders, a substitute named by the product's technical
// sheet; joint orders by third parties per day, their products and returns. Without them the
// registers are counted with 0 and have no 9900 line.
TEST_F(ProducaoK, ProcessingByThirdPartiesSingleAndJoint)
{
    // Without the joint order's batch there is no joint production either.
    exec(QStringLiteral("delete from torva_pcp.lote_entrada where id_lote_entrada = 8806"));
    // First run, on the fixture's own rows. Order 8706 belongs to the third-party line but has no
    // product in item_tabela_pcp; its batch alone gives no K250.
    const QByteArray sem = geraAgrupado(0);
    // The pieces are joined so that one comparison covers them: a line in any of the registers
    // would make the text non-empty.
    EXPECT_EQ(bloco(sem, "K25") + bloco(sem, "K29") + bloco(sem, "K30") + bloco(sem, "9900|K25") + bloco(sem, "9900|K29") +
                  bloco(sem, "9900|K30"),
              QString());
    // Key 2 holds the line counter of each register, by register name. A register without lines
    // still gets its counter, with 0. The range is compared as text, so it also takes in the
    // reprocessing and joint registers that lie between K250 and K302.
    EXPECT_EQ(linhas(QStringLiteral("select caracter || '=' || numero from torva.clausula_in where chave = 2 and caracter between 'K250' and 'K302' "
                                    "order by caracter")),
              (QStringList{QStringLiteral("K250=0"), QStringLiteral("K255=0"), QStringLiteral("K260=0"), QStringLiteral("K265=0"),
                           QStringLiteral("K290=0"), QStringLiteral("K291=0"),
                           QStringLiteral("K292=0"), QStringLiteral("K300=0"), QStringLiteral("K301=0"), QStringLiteral("K302=0")}));
    // Each wanted row has an unwanted neighbour. Order 8722 closes in February. Order 8721 has
    // origin 'M' on the third-party line: its 2 of P-KM count, because that product has
    // movimentacao_producao 'M', but its 100 of P-K2 do not. Of the items returned on invoice
    // 8981, 8503 has the left-out type '07' and 8505 has aplicacao_direta 1, while the null of
    // 8507 counts like 0. The return on invoice 8983 has type 'B' and stays out.
    exec(QStringLiteral(R"(
        insert into torva_pcp.ficha_tecnica (id_ficha_tecnica) values (8991);
        insert into torva_pcp.ficha_tecnica_item (id_ficha_tecnica, codigo_material, quantidade) values (8991, 8508, 1);
        insert into torva_pcp.ficha_tecnica_item_sub (id_ficha_tecnica, codigo_material, codigo_material_substituto) values (8991, 8508, 8502);
        update torva_ven.produto set id_ficha_tecnica = 8991 where sequencial_produto = 8513;
        insert into torva_pcp.tabela_pcp (id_tabela_pcp, data_programacao, data_encerramento, operacao, origem, producao_conjunta,
                                          id_familia, id_linha_producao) values
          (8720, '2024-01-10', '2024-01-18', 'P', 'B', 0, 8611, 8604), (8721, '2024-01-10', '2024-01-18', 'P', 'M', null, 8611, 8604),
          (8722, '2024-01-10', '2024-02-02', 'P', 'B', 0, 8611, 8604), (8723, '2024-01-10', '2024-01-22', 'P', 'B', 1, 8611, 8604),
          (8724, '2024-01-11', '2024-01-22', 'P', 'B', 1, 8611, 8604);
        insert into torva_pcp.item_tabela_pcp (id_tabela_pcp, quantidade_produzida, sequencial_produto) values
          (8720, 7, 8513), (8720, 3.5, 8511), (8721, 2, 8516), (8721, 100, 8513), (8722, 9, 8511),
          (8723, 5, 8511), (8723, 6, 8513), (8724, 2, 8511);
        insert into torva_pcp.tabela_pcp_ret_beneficiamento (id_tabela_pcp, sequencial_nota_entrada, tipo_retorno) values
          (8720, 8981, 'A'), (8723, 8982, 'A'), (8721, 8983, 'B');
        insert into torva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, quantidade, aplicacao_direta) values
          (8981, 8981, 8502, 4, 0), (8982, 8981, 8507, 6, null), (8983, 8981, 8503, 8, 0), (8984, 8981, 8505, 9, 1),
          (8985, 8982, 8502, 1.5, 0), (8986, 8983, 8502, 50, 0);
    )"));
    const QByteArray arquivo = geraAgrupado(0);
    // Still empty after the inserts: the batch of joint order 8705 was deleted at the start, and
    // the new joint orders are on the third-party line, so they go to K300 instead.
    EXPECT_EQ(bloco(arquivo, "K29"), QString());
    // The returns of order 8720, 4 of M8502 and 6 of P-IN1, are repeated in full under both of its
    // products and are not divided between them. Only P-K2 has technical sheet 8991, where 8502
    // replaces 8508, so P-IN2 is named as the replaced item under P-K2 and not under P-K1. Orders
    // 8723 and 8724 close on the same day and share one K300, with P-K1 at 5 + 2 = 7 and the
    // single return of 1,5.
    EXPECT_EQ(bloco(arquivo, "K25") + QLatin1Char('\n') + bloco(arquivo, "K30"), QStringLiteral(
        "|K250|18012024|P-K1|3,500|\n"
        "|K255|18012024|M8502|4,000||\n"
        "|K255|18012024|P-IN1|6,000||\n"
        "|K250|18012024|P-K2|7,000|\n"
        "|K255|18012024|M8502|4,000|P-IN2|\n"
        "|K255|18012024|P-IN1|6,000||\n"
        "|K250|18012024|P-KM|2,000|\n"
        "|K300|22012024|\n"
        "|K301|P-K1|7,000|\n"
        "|K301|P-K2|6,000|\n"
        "|K302|M8502|1,500|"));
    // K255 counts 4 because the two returned materials are written once under each of two
    // products; P-KM has none.
    EXPECT_EQ(bloco(arquivo, "9900|K25") + QLatin1Char('\n') + bloco(arquivo, "9900|K30"),
              QStringLiteral("|9900|K250|3|\n|9900|K255|4|\n|9900|K300|1|\n|9900|K301|2|\n|9900|K302|1|"));
    confereBloco(arquivo, 'K');
    EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute316()), QStringList());
}

// Joint production: one K290 per process type, cost order and grouping with the products of
// all its orders (K291, before leftovers, as a plain number) and the supplies of the joint
// orders closed within its window (K292); per order with grouping 2.
TEST_F(ProducaoK, JointProductionGroupsTheirOrders)
{
    // These orders join 8705 of the base rows, which runs from the 5th to the 20th and made 10 of
    // P-K1. Orders 8732 and 8734 use family 8612 and so form a second group under cost order 7.
    // Batch 8833 lies in the second code's warehouse and still counts. The two requisitions belong
    // to 8730 and 8732, so the other joint orders have no supplies of their own.
    exec(QStringLiteral(R"(
        insert into torva_pcp.tabela_pcp (id_tabela_pcp, data_programacao, data_encerramento, operacao, origem, producao_conjunta,
                                          id_familia, id_linha_producao) values
          (8730, '2024-01-08', '2024-01-20', 'P', 'M', 1, 8611, 8601), (8731, '2024-01-09', '2024-01-22', 'P', 'M', 1, 8611, 8601),
          (8732, '2024-01-23', '2024-01-25', 'P', 'M', 1, 8612, 8601), (8734, '2024-01-24', null, 'P', 'M', 1, 8612, 8601);
        insert into torva_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, data_producao, especie_movimento, peso, quantidade,
                                            sequencial_produto, codigo_almoxarifado) values
          (8830, 8730, '2024-01-10', 'PRD', 10, 1, 8511, 'K-A1'), (8831, 8730, '2024-01-10', 'PRD', 50, 2, 8513, 'K-A1'),
          (8832, 8731, '2024-01-11', 'PRD', 6.5, 1, 8511, 'K-A1'), (8833, 8732, '2024-01-24', 'PRD', 9, 3, 8513, 'K-A2'),
          (8834, 8734, '2024-01-24', 'PRD', 9, 1, 8513, 'K-A1');
        insert into torva_mat.requisicao (id_requisicao, id_tabela_pcp, sequencial_produto, codigo_almoxarifado, data_atendimento) values
          (8964, 8730, 8511, 'K-A1', '2024-01-10'), (8965, 8732, 8513, 'K-A1', '2024-01-24');
        insert into torva_mat.item_requisicao (id_requisicao, codigo_material, quantidade, quantidade_retirada) values
          (8964, 8502, 2, 1.25), (8965, 8504, 2, 2);
    )"));
    struct Caso {
        int tipo;
        // In the month, P-K1 adds 10, 10 and 6,5 to 26,5, and P-K2 adds 3 and 1 to 4 in the second
        // group. That group ends on the 25th although 8734 is open, since max() skips nulls. By
        // order, the supplies go by window: 8730 closed on the 20th, inside the windows of 8705,
        // 8730 and 8731, so its 1,250 of M8502 appears under all three. Order 8734 has no end, so
        // the supplies of 8732, closed on the 25th, reach it too.
        const char* k29;
    } casos[] = {
        {0,
         "|K290|05012024|22012024|1-202401|\n"
         "|K291|P-K1|26,5|\n"
         "|K291|P-K2|2|\n"
         "|K292|M8502|1,250|\n"
         "|K290|23012024|25012024|7-202401|\n"
         "|K291|P-K2|4|\n"
         "|K292|M8504|2,000|"},
        {2,
         "|K290|05012024|20012024|1-8705|\n"
         "|K291|P-K1|10|\n"
         "|K292|M8502|1,250|\n"
         "|K290|08012024|20012024|1-8730|\n"
         "|K291|P-K1|10|\n"
         "|K291|P-K2|2|\n"
         "|K292|M8502|1,250|\n"
         "|K290|09012024|22012024|1-8731|\n"
         "|K291|P-K1|6,5|\n"
         "|K292|M8502|1,250|\n"
         "|K290|23012024|25012024|7-8732|\n"
         "|K291|P-K2|3|\n"
         "|K292|M8504|2,000|\n"
         "|K290|24012024||7-8734|\n"
         "|K291|P-K2|1|\n"
         "|K292|M8504|2,000|"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        const QByteArray arquivo = geraAgrupado(c.tipo);
        // K291 writes the quantity without padding, as in "26,5" and "2", while K292 has three
        // decimals. The comparison is on text, so a change of format fails here even if the value
        // is right.
        EXPECT_EQ(bloco(arquivo, "K29"), QString::fromLatin1(c.k29));
        confereBloco(arquivo, 'K');
        EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute316()), QStringList());
    }
    // Key 92 receives the products of the joint orders. The supplies M8502 and M8504 are not among
    // them.
    EXPECT_EQ(linhas(QStringLiteral("select string_agg(distinct caracter, ',' order by caracter) from torva.clausula_in where chave = 92")),
              QStringList(QStringLiteral("P-K1,P-K2")));
}

// Reprocessing: per order and product; without deboning of the product in the order what
// leaves is what returns, with it the deboned weight; an open order has no return date.
TEST_F(ProducaoK, ReprocessingPerOrderAndProduct)
{
    // The two orders show opposite cases. Order 8740 is closed, has a requisition and no weighing.
    // Order 8741 is open and has a weighing of its own product. Its batch has weight 30 and
    // quantity 2, so the two quantities of the K260 line can be told apart.
    exec(QStringLiteral(R"(
        update torva_ven.produto set id_ficha_tecnica = 8991 where sequencial_produto = 8511;
        insert into torva_pcp.tabela_pcp (id_tabela_pcp, data_programacao, data_encerramento, operacao, origem, producao_conjunta,
                                          id_familia, id_linha_producao) values
          (8740, '2024-01-10', '2024-01-12', 'R', 'M', 0, 8611, 8601), (8741, '2024-01-14', null, 'R', 'M', 0, 8611, 8601);
        insert into torva_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, data_producao, especie_movimento, peso, quantidade,
                                            sequencial_produto, codigo_almoxarifado) values
          (8840, 8740, '2024-01-11', 'REP', 8, 1, 8511, 'K-A1'), (8841, 8741, '2024-01-15', 'REP', 30, 2, 8513, 'K-A1');
        insert into torva_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp) values (8952, 8741);
        insert into torva_pec.pesagem_desossa (id_ordem_producao, sequencial_produto, id_lote_entrada, peso, data) values
          (8952, 8513, 8841, 30, '2024-01-15 08:00');
        insert into torva_mat.requisicao (id_requisicao, id_tabela_pcp, sequencial_produto, codigo_almoxarifado, data_atendimento) values
          (8966, 8740, 8511, 'K-A1', '2024-01-11');
        insert into torva_mat.item_requisicao (id_requisicao, codigo_material, quantidade, quantidade_retirada) values (8966, 8502, 1, 0.5);
    )"));
    const QByteArray arquivo = geraAgrupado(0);
    // The code is the plain order number even with the monthly grouping. For 8740 the 8 that leave
    // also return. For 8741, 30 by weight leave and 2 units return, with the return date left
    // empty. K265 uses the quantity taken, 0,5, and not the 1 requested; its last field, the
    // returned part, is 0.
    EXPECT_EQ(bloco(arquivo, "K26"), QStringLiteral("|K260|8740|P-K1|10012024|8,000|12012024|8,000|\n"
                                                    "|K265|M8502|0,500|0|\n"
                                                    "|K260|8741|P-K2|14012024|30,000||2,000|"));
    EXPECT_EQ(bloco(arquivo, "9900|K26"), QStringLiteral("|9900|K260|2|\n|9900|K265|1|"));
    confereBloco(arquivo, 'K');
    EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute316()), QStringList());
}

// Reclassifications of the group's items, one of each kind; the same kinds in company 20's
// warehouses, an invoice of company 20 and one of February, a composed item of an item type
// outside block K ('07'), a shipped batch of the product itself and an open transformation are
// left out. Both codes reach block 0 (products and materials).
TEST_F(BlocoK, ReclassificationsOfEachKindWithinTheGroup)
{
    // Each kind has its own day, from the 8th to the 12th, so an expected line can be matched to
    // its source: a composed invoice item, a stock adjustment, batches shipped under another
    // product, a reclassification order and a closed transformation. The copies in warehouse K-A9
    // use the same quantities or more, so one that slipped in would change a sum or add a line.
    exec(QStringLiteral(R"(
        insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd) values
          (8520, 'CARNE MOIDA', 'P', 'KG', 9901), (8521, 'CARNE TEMPERADA', 'P', 'KG', 9901), (8522, 'AMOSTRA', 'P', 'KG', 9902);
        insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao, codigo_unidade_medida) values
          (8520, 'P-R1', 8520, 1, 'CARNE MOIDA', 'KG'), (8521, 'P-R2', 8521, 1, 'CARNE TEMPERADA', 'KG'),
          (8522, 'P-R3', 8522, 1, 'AMOSTRA', 'KG');
        insert into torva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, data_entrada) values
          (8990, 10, '2024-01-08'), (8991, 20, '2024-01-08'), (8992, 10, '2024-02-01');
        insert into torva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, quantidade) values
          (8987, 8990, 8501, 20), (8988, 8991, 8501, 20), (8989, 8992, 8501, 20);
        insert into torva_mat.item_entrada_composto (id_item_entrada_composto, sequencial_item_entrada, codigo_material) values
          (8995, 8987, 8520), (8996, 8987, 8522), (8997, 8988, 8520), (8998, 8989, 8520);
        insert into torva_mat.conta_corrente_estoque (codigo_almoxarifado, codigo_material, data_saldo, tipo, quantidade,
                                                      id_item_entrada_composto, id_acerto, id_lote_abate_preco) values
          ('K-A1', 8520, '2024-01-08', 'E', 15, 8995, null, null), ('K-A1', 8520, '2024-01-08', 'E', 5, 8995, null, null),
          ('K-A1', 8522, '2024-01-08', 'E', 8, 8996, null, null), ('K-A9', 8520, '2024-01-08', 'E', 8, 8997, null, null),
          ('K-A1', 8520, '2024-02-01', 'E', 8, 8998, null, null),
          ('K-A1', 8502, '2024-01-09', 'S', 10, null, 1, 77), ('K-A1', 8505, '2024-01-09', 'E', 4, null, 1, 77),
          ('K-A1', 8505, '2024-01-09', 'E', 3, null, 1, 77), ('K-A1', 8503, '2024-01-09', 'E', 6, null, 1, 77),
          ('K-A9', 8502, '2024-01-09', 'S', 10, null, 2, 78), ('K-A9', 8505, '2024-01-09', 'E', 4, null, 2, 78);
        insert into torva_ven.conta_corrente_produto (seq_conta_corrente_entrada, data_saldo, quantidade, codigo_almoxarifado,
                                                      sequencial_produto) values
          (8905, '2024-01-10', 11, 'K-A1', 8520), (8906, '2024-01-10', 9, 'K-A9', 8520);
        insert into torva_ven.item_pedido (id_item_pedido, seq_conta_corrente_entrada) values (8993, 8905), (8994, 8906);
        insert into torva_ven.item_pedido_lote (id_item_pedido, sequencial_produto, peso) values
          (8993, 8511, 6), (8993, 8511, 3), (8993, 8520, 2), (8994, 8511, 9);
        insert into torva_pcp.linha_producao (id_linha_producao, codigo_empresa, tipo_processo) values (8607, 10, 'P'), (8608, 20, 'P');
        insert into torva_pcp.tabela_pcp (id_tabela_pcp, data_programacao, data_encerramento, operacao, origem, id_linha_producao) values
          (8760, '2024-01-11', '2024-01-11', 'C', 'M', 8607), (8761, '2024-01-11', '2024-01-11', 'C', 'M', 8608);
        insert into torva_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, sequencial_produto) values (8955, 8760, 8511), (8956, 8761, 8511);
        insert into torva_pcp.item_tabela_pcp (id_tabela_pcp, sequencial_produto) values (8760, 8521), (8761, 8521);
        insert into torva_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, data_producao, especie_movimento, peso, quantidade,
                                            sequencial_produto, codigo_almoxarifado) values
          (8860, 8760, '2024-01-11', 'PRD', 12, 1, 8521, 'K-A1'), (8861, null, '2024-01-12', 'TRF', 4.5, 1, 8521, 'K-A1'),
          (8862, 8761, '2024-01-11', 'PRD', 12, 1, 8521, 'K-A9'), (8863, null, '2024-01-12', 'TRF', 7, 1, 8521, 'K-A1'),
          (8864, null, '2024-01-12', 'TRF', 7, 1, 8521, 'K-A9');
        insert into torva_pcp.transformacao_produto (id_transformacao_produto, produto_origem, produto_destino, data_fechamento) values
          (8981, 8520, 8521, '2024-01-12 10:00'), (8982, 8520, 8521, null), (8983, 8520, 8521, '2024-01-12 11:00');
        insert into torva_pcp.item_transformacao_produto (id_transformacao_produto, id_lote_entrada) values
          (8981, 8861), (8982, 8863), (8983, 8864);
    )"));
    // This test derives from BlocoK and not from ProducaoBase, so it has no geraAgrupado() and
    // sets the switches of the complete block itself.
    ajusta("gera_bloco_k = 1, bloco_k_completo = 0, tipo_doc_bloco_k = 0");
    const QByteArray arquivo = gera(100);
    // On the 8th, 15 + 5 entered for the same composed item give 20. On the 9th the quantity is
    // that of the entries, 4 + 3, and not the 10 that left. On the 10th, the batches of P-K1, 6 +
    // 3, go out as P-R1, while the 2 of P-R1 itself are no reclassification and the 11 of the
    // movement are not used. The last two are the weights of batches 8860 and 8861. Both quantity
    // fields carry the same value.
    EXPECT_EQ(bloco(arquivo, "K220"), QStringLiteral(
        "|K220|08012024|P-K1|P-R1|20,000|20,000|\n"
        "|K220|09012024|M8502|M8505|7,000|7,000|\n"
        "|K220|10012024|P-K1|P-R1|9,000|9,000|\n"
        "|K220|11012024|P-K1|P-R2|12,000|12,000|\n"
        "|K220|12012024|P-R1|P-R2|4,500|4,500|"));
    EXPECT_EQ(bloco(arquivo, "9900|K220"), QStringLiteral("|9900|K220|5|"));
    confereBloco(arquivo, 'K');
    EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute316()), QStringList());
    // Materials go to key 6 with their number and products to key 10 without one. The distinct
    // list is needed because an item can be collected by the stock as well as by the
    // reclassifications.
    EXPECT_EQ(linhas(QStringLiteral("select string_agg(distinct caracter || '=' || coalesce(numero::text, '-'), ',' order by caracter || '=' || coalesce(numero::text, '-')) "
                                    "from torva.clausula_in where chave in (6, 10) and caracter in ('M8502', 'M8505', 'P-R1', 'P-R2')")),
              QStringList(QStringLiteral("M8502=8502,M8505=8505,P-R1=-,P-R2=-")));
}

// A meat plant's month: closed slaughter batches of line 8605 (company 10) are the production
// of the carcass (P-CARC, cost order 3 by its raw-material group) on the line's order of the
// slaughter day (8750, the lower of two); carcasses of an open batch, of company 20's line and
// of the 21st (no order that day) are not. Quarters (P-DQ) come from carcasses (TENDAL); the
// offal consumption shares the heads of the received live animal (P-BOI) by each product's
// part of the group's production (MIUDOS: 3 heads, 680 produced). A product whose group produced
// nothing (P-X) and one without a group (P-CARC2) get no consumption but the audit row.
// Reprocessing order 8752 is deboned and quartered (K265); joint order 8753 is deboned and
// quartered and shares the 21st's head (K292).
class AbateK : public ProducaoBase {
protected:
    // The slaughter rows replace those of ProducaoK: this class starts from ProducaoBase, so the
    // K230 lines come from these orders alone and the stock stays as in the plain fixture.
    void SetUp() override
    {
        ProducaoBase::SetUp();
        exec(QString::fromUtf8(ABATE));
    }
    // A carcass weighs peso1 + peso2: 8661 gives 240 and 8662 gives 220, together the 460 of
    // P-CARC, and 8666 gives the 100 of P-CARC2. Batch 8850 was cut from two carcasses and so has
    // two rows in quarteio, but its 230 must count once. Orders 8750 and 8751 have the same line
    // and dates, which would double the carcasses if both were taken. The weighings of order 8752
    // are 30 and 10 against a batch of 50, so shares and raw weights give different results.
    static constexpr const char* ABATE = R"(
        insert into torva_pcp.grupo_materia_prima (id_grupo_materia_prima, apuracao_rendimento) values (8622, 'P'), (8623, null);
        insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd) values
          (8540, 'CARCACA', 'P', 'KG', 9901), (8541, 'DIANTEIRO', 'P', 'KG', 9901), (8542, 'FIGADO', 'P', 'KG', 9901),
          (8543, 'BOI', 'P', 'KG', 9901), (8544, 'TRASEIRO', 'P', 'KG', 9901), (8545, 'CHARQUE', 'P', 'KG', 9901),
          (8546, 'BUFALO', 'P', 'KG', 9901), (8547, 'CARCACA BUFALO', 'P', 'KG', 9901);
        insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao, codigo_unidade_medida,
                                       id_grupo_materia_prima, id_ficha_tecnica) values
          (8540, 'P-CARC', 8540, 1, 'CARCACA', 'KG', 8622, null), (8541, 'P-DQ', 8541, 1, 'DIANTEIRO', 'KG', 8622, 8992),
          (8542, 'P-FIG', 8542, 1, 'FIGADO', 'KG', 8622, null), (8543, 'P-BOI', 8543, 1, 'BOI', 'KG', 8622, null),
          (8544, 'P-TR', 8544, 1, 'TRASEIRO', 'KG', 8622, null), (8545, 'P-X', 8545, 1, 'CHARQUE', 'KG', 8623, null),
          (8546, 'P-BUF', 8546, 1, 'BUFALO', 'KG', 8623, null), (8547, 'P-CARC2', 8547, 1, 'CARCACA BUFALO', 'KG', null, null);
        insert into torva_pcp.linha_producao (id_linha_producao, codigo_empresa, tipo_processo) values (8605, 10, 'P'), (8606, 20, 'P');
        insert into torva_pcp.familia (id_familia, ordem_custo) values (8613, 3), (8614, 5);
        insert into torva_pcp.familia_materia_prima (id_familia, id_grupo_materia_prima) values (8613, 8622);
        insert into torva_pcp.parametro_lote (id_parametro_lote, origem, rendimento, sobra_producao) values (8972, 'M', 1, 0);
        insert into torva_pec.especie_gado (id_especie_gado, sequencial_produto, codigo_material_recebimento) values
          (8631, 8540, 8543), (8632, 8547, 8546);
        insert into torva_pec.ordem_compra_gado (id_ordem_compra_gado, id_linha_producao) values (8641, 8605), (8642, 8606);
        insert into torva_pec.lote_abate (id_lote_abate, data, data_encerramento, usuario_encerramento) values
          (8651, '2024-01-10 06:00', '2024-01-10', 'ABATE'), (8652, '2024-01-11 06:00', null, null),
          (8653, '2024-01-10 06:00', '2024-01-10', 'ABATE'), (8654, '2024-01-21 06:00', '2024-01-21', 'ABATE');
        insert into torva_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, id_ordem_compra_gado, id_especie_gado, peso1, peso2) values
          (8661, 8651, 8641, 8631, 120.5, 119.5), (8662, 8651, 8641, 8631, 110, 110), (8663, 8652, 8641, 8631, 100, 100),
          (8664, 8653, 8642, 8631, 150, 150), (8665, 8654, 8641, 8631, 150, 150), (8666, 8651, 8641, 8632, 50, 50);
        insert into torva_pcp.tabela_pcp (id_tabela_pcp, data_programacao, data_encerramento, operacao, origem, producao_conjunta,
                                          id_familia, id_linha_producao) values
          (8750, '2024-01-10', '2024-01-12', 'P', 'M', 0, 8614, 8605), (8751, '2024-01-10', '2024-01-12', 'P', 'M', 0, 8614, 8605),
          (8752, '2024-01-15', '2024-01-16', 'R', 'M', 0, 8614, 8605), (8753, '2024-01-20', '2024-01-22', 'P', 'M', 1, 8614, 8605),
          (8754, '2024-01-10', '2024-01-12', 'P', 'M', 0, 8614, 8606);
        insert into torva_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, data_producao, especie_movimento, peso, quantidade,
                                            sequencial_produto, codigo_almoxarifado, id_parametro_lote) values
          (8850, 8750, '2024-01-11', 'PRD', 230, 1, 8541, 'K-A1', null), (8851, 8750, '2024-01-12', 'PRD', 200, 1, 8541, 'K-A1', null),
          (8852, 8750, '2024-01-12', 'PRD', 20, 1, 8542, 'K-A1', 8972), (8853, 8752, '2024-01-15', 'REP', 50, 1, 8541, 'K-A1', null),
          (8854, 8753, '2024-01-21', 'PRD', 40, 1, 8542, 'K-A1', 8972), (8855, 8753, '2024-01-21', 'PRD', 60, 1, 8541, 'K-A1', null),
          (8856, 8750, '2024-01-11', 'PRD', 5, 1, 8545, 'K-A1', null);
        insert into torva_pcp.quarteio (id_carcaca_pesagem, id_lote_entrada) values
          (8661, 8850), (8662, 8850), (8662, 8851), (8661, 8853), (8662, 8855);
        insert into torva_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp) values (8953, 8752), (8954, 8753);
        insert into torva_pec.pesagem_desossa (id_ordem_producao, sequencial_produto, id_lote_entrada, peso, data) values
          (8953, 8541, 8853, 30, '2024-01-15 08:00'), (8953, 8542, 8853, 10, '2024-01-15 09:00'),
          (8954, 8544, 8855, 70, '2024-01-21 08:00');
    )";
};

// Follows one month from the carcass to the cuts in the monthly grouping, then repeats the joint
// part by order. The K23, K26 and K29 registers are compared as one text, so a quantity that moves
// from production to reprocessing or to a joint order shows up in both places.
TEST_F(AbateK, CarcassesQuartersOffalAndTheirReprocessingAndJointProduction)
{
    for (int lote : {1, 1000}) {
        SCOPED_TRACE(lote);
        // Each pass expects exactly the two audit rows of its own run, so the previous pass is
        // cleared here.
        exec(QStringLiteral("delete from torva.log_torva where form = 'F_ExportacaoEFD'"));
        const QByteArray arquivo = geraAgrupado(0, lote);
        // P-BOI is heads times share: 3 x 460 / 680 = 2,029, 3 x 430 / 680 = 1,897 and 3 x 20 /
        // 680 = 0,088. The 680 fits carcasses 8661 to 8663 (240, 220, 200) plus the 20 of batch
        // 8852. P-DQ also uses 230 + 200 = 430 of P-CARC. In K265 the weighings 30 and 10 become
        // 75% and 25% of 50, which is 37,5 and 12,5. In K292 the weighing of P-TR stays at 70, and
        // 0,176 fits one head x 60 / 340, from 300 of carcass 8665 and 40 of batch 8854.
        EXPECT_EQ(bloco(arquivo, "K23") + QLatin1Char('\n') + bloco(arquivo, "K26") + QLatin1Char('\n') + bloco(arquivo, "K29"),
                  QStringLiteral(
            "|K230|10012024|12012024|1-202401|P-CARC2|100,000|\n"
            "|K230|10012024|12012024|3-202401|P-CARC|460,000|\n"
            "|K235|12012024|P-BOI|2,029||\n"
            "|K230|10012024|12012024|5-202401|P-DQ|430,000|\n"
            "|K235|12012024|P-CARC|430,000||\n"
            "|K235|12012024|P-BOI|1,897||\n"
            "|K230|10012024|12012024|5-202401|P-FIG|20,000|\n"
            "|K235|12012024|P-BOI|0,088||\n"
            "|K230|10012024|12012024|5-202401|P-X|5,000|\n"
            "|K260|8752|P-DQ|15012024|50,000|16012024|50,000|\n"
            "|K265|P-DQ|37,500|0|\n"
            "|K265|P-FIG|12,500|0|\n"
            "|K265|P-CARC|50,000|0|\n"
            "|K290|20012024|22012024|5-202401|\n"
            "|K291|P-DQ|60|\n"
            "|K291|P-FIG|40|\n"
            "|K292|P-TR|70,000|\n"
            "|K292|P-CARC|60,000|\n"
            "|K292|P-BOI|0,176|"));
        // The five K200 lines are those of the plain stock, since these inserts add no stock
        // movements. The four K235 lines belong to three products; P-CARC2 and P-X have none,
        // which is what their audit rows record.
        EXPECT_EQ(bloco(arquivo, "9900|K2"), QStringLiteral(
            "|9900|K200|5|\n|9900|K230|5|\n|9900|K235|4|\n|9900|K260|1|\n|9900|K265|3|\n|9900|K290|1|\n|9900|K291|2|\n|9900|K292|3|"));
        confereBloco(arquivo, 'K');
        EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute316()), QStringList());
        // The rows follow the order of the K230 lines, so P-CARC2 with cost order 1 comes before
        // P-X with cost order 5.
        EXPECT_EQ(auditoria(), (QStringList{
            QStringLiteral("Insert|Q_RegistroK235_DESOSSA - Não localizado ;10/01/2024;12/01/2024;10;P-CARC2;100; 1-202401; 202401"),
            QStringLiteral("Insert|Q_RegistroK235_DESOSSA - Não localizado ;10/01/2024;12/01/2024;10;P-X;5; 5-202401; 202401")}));
    }
    // The consumed products are items of block 0 and of block K.
    EXPECT_EQ(linhas(QStringLiteral("select string_agg(distinct caracter, ',' order by caracter) from torva.clausula_in where chave = 15")),
              QStringList(QStringLiteral("P-BOI,P-CARC,P-CARC2,P-DQ,P-FIG,P-TR,P-X")));
    // Per order the joint order's consumption is the same, its K291 products read on its own.
    const QByteArray porOrdem = geraAgrupado(2);
    // Order 8753 is the only joint order here, so the grouping changes just the code, from
    // 5-202401 to 5-8753. The dates and quantities must stay as in the monthly file.
    EXPECT_EQ(bloco(porOrdem, "K29"), QStringLiteral(
        "|K290|20012024|22012024|5-8753|\n"
        "|K291|P-DQ|60|\n"
        "|K291|P-FIG|40|\n"
        "|K292|P-TR|70,000|\n"
        "|K292|P-CARC|60,000|\n"
        "|K292|P-BOI|0,176|"));
    confereBloco(porOrdem, 'K');
}

// The criteria blocks of the production statement after switching, for grouping 0 and for the
// others: the grouping's own blocks on, the others left as comments, the text valid both ways.
TEST_F(ProducaoK, CriteriaBlocksOfTheProductionStatement)
{
    // The statement is taken from the profile as the generator would find it and is switched here
    // directly, without writing a file. A failure therefore points at the statement or its markers
    // and not at the writing of the registers.
    const efd::Perfil perfil = efd::PerfilEFD018();
    const QString texto = perfil.TextoConsulta(QStringLiteral("Q_RegistroK230"));
    struct Caso {
        int tipo;
        // The letters of the blocks that must be live after switching; the rest of A to J must be
        // off. Groupings 1 and 2 use the same blocks, so what separates day from order is the
        // parameter tipo_agrupamento.
        const char* ligados;
    } casos[] = {{0, "ABEF"}, {1, "CDGHIJ"}, {2, "CDGHIJ"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        // Each case starts from a new query with the untouched text. Switching a text that was
        // already switched would test something else.
        sql::Query q(*link);
        q.SetSQL(texto);
        efd::AlternaCriteriosK230(q, c.tipo);
        for (char letra = 'A'; letra <= 'J'; ++letra) {
            const bool ligado = std::strchr(c.ligados, letra) != nullptr;
            const QString marca = QStringLiteral("/*CRITERIO-%1(%2)").arg(QString(QLatin1Char(letra)), ligado ? QStringLiteral("I") : QStringLiteral("R"));
            EXPECT_TRUE(q.SQL().contains(marca)) << letra;
        }
        const bool zero = c.tipo == 0;
        // The markers alone do not show that the SQL between them is intact, so these three checks
        // compare whole blocks: one that is live for the month, one live for the others, and one
        // that must be commented out for the month.
        EXPECT_EQ(q.SQL().contains(QStringLiteral("/*CRITERIO-A(I)*/ torva_fis.efd_data(min(x.dt_ini)) AS dt_ini_op, /*CRITERIO-A(F)*/")), zero);
        EXPECT_EQ(q.SQL().contains(QStringLiteral("/*CRITERIO-I(I)*/ , x.dt_ini /*CRITERIO-I(F)*/")), !zero);
        EXPECT_EQ(q.SQL().contains(QStringLiteral("/*CRITERIO-C(R) torva_fis.efd_data(x.dt_ini) AS dt_ini_op, CRITERIO-C(R)*/")), zero);
        // The parameters are bound after the switching, because SQL() is settled by then. Opening
        // the query is the check that the switched text is valid SQL.
        q.ParamByName(QStringLiteral("codigo_empresa")).SetInteger(10);
        q.ParamByName(QStringLiteral("escopo_grupo")).SetString(perfil.EscopoGrupo);
        q.ParamByName(QStringLiteral("data_inicial")).SetDate(QDate(2024, 1, 1));
        q.ParamByName(QStringLiteral("data_final")).SetDate(QDate(2024, 1, 31));
        q.ParamByName(QStringLiteral("tipo_agrupamento")).SetInteger(c.tipo);
        q.Open();
        // The counts are those of the K230 lines in the file tests. By month, orders 8701 and 8709
        // fall together and give four rows; by day or by order they stay apart and give five.
        EXPECT_EQ(q.RecordCount(), zero ? 4 : 5);
    }
}

// The reprocessing and joint-production statements switch their criteria blocks as K230's does:
// the grouping's own text on, the other left as a comment, the statement valid both ways (with
// the fixture's one reprocessing-free, joint order 8705).
TEST_F(ProducaoK, CriteriaBlocksOfTheReprocessingAndJointStatements)
{
    const efd::Perfil perfil = efd::PerfilEFD018();
    struct Caso {
        const char* consulta;
        int tipo;
        // The exact text of a block that must be live after switching, with both of its markers.
        const char* ligado;
        // The exact text of a block that must be commented out. In most pairs it is the
        // counterpart of the live one, such as max(x.dt_fim) against x.dt_fim, and having both
        // live would give the statement the same column twice.
        const char* desligado;
        // The rows the statement must return on the fixture. K260 gives 0 because none of its
        // orders is a reprocessing one, and K290 gives 1 for order 8705. K291 gives 1 by month but
        // 0 by day, since the code bound below is a monthly one.
        int linhas;
    } casos[] = {
        {"Q_RegistroK260", 0, "/*CRITERIO-A(I)*/ torva_fis.efd_data(min(x.dt_ini)) AS dt_ini_op, /*CRITERIO-A(F)*/",
         "/*CRITERIO-J(R) , x.dt_fim CRITERIO-J(R)*/", 0},
        {"Q_RegistroK260", 1, "/*CRITERIO-J(I)*/ , x.dt_fim /*CRITERIO-J(F)*/",
         "/*CRITERIO-A(R) torva_fis.efd_data(min(x.dt_ini)) AS dt_ini_op, CRITERIO-A(R)*/", 0},
        {"Q_RegistroK290", 0, "/*CRITERIO-F(I)*/ max(x.dt_fim) AS dt_final, /*CRITERIO-F(F)*/",
         "/*CRITERIO-H(R) x.dt_fim AS dt_final, CRITERIO-H(R)*/", 1},
        {"Q_RegistroK290", 2, "/*CRITERIO-H(I)*/ x.dt_fim AS dt_final, /*CRITERIO-H(F)*/",
         "/*CRITERIO-F(R) max(x.dt_fim) AS dt_final, CRITERIO-F(R)*/", 1},
        {"Q_RegistroK291", 0, "/*CRITERIO-E(I)*/ false /*CRITERIO-E(F)*/", "/*CRITERIO-G(R) true CRITERIO-G(R)*/", 1},
        {"Q_RegistroK291", 1, "/*CRITERIO-G(I)*/ true /*CRITERIO-G(F)*/", "/*CRITERIO-E(R) false CRITERIO-E(R)*/", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.consulta)).arg(c.tipo).toStdString());
        sql::Query q(*link);
        q.SetSQL(perfil.TextoConsulta(QString::fromLatin1(c.consulta)));
        efd::AlternaCriteriosK230(q, c.tipo);
        EXPECT_TRUE(q.SQL().contains(QLatin1String(c.ligado)));
        EXPECT_TRUE(q.SQL().contains(QLatin1String(c.desligado)));
        q.ParamByName(QStringLiteral("codigo_empresa")).SetInteger(10);
        q.ParamByName(QStringLiteral("escopo_grupo")).SetString(perfil.EscopoGrupo);
        q.ParamByName(QStringLiteral("data_inicial")).SetDate(QDate(2024, 1, 1));
        q.ParamByName(QStringLiteral("data_final")).SetDate(QDate(2024, 1, 31));
        q.ParamByName(QStringLiteral("tipo_agrupamento")).SetInteger(c.tipo);
        // Only some of the statements read the products of given orders, so the parameter is bound
        // where the text names it. The braces are PostgreSQL's notation for an array, here with
        // the single code 1-202401.
        if (q.SQL().contains(QLatin1String(":cod_doc_op")))
            q.ParamByName(QStringLiteral("cod_doc_op")).SetString(QStringLiteral("{1-202401}"));
        q.Open();
        // An empty result is as much a check as a filled one: for K260 it shows that the normal,
        // joint and third-party orders of the fixture are not taken for reprocessing.
        EXPECT_EQ(q.RecordCount(), c.linhas);
    }
}

// The stock of the group's warehouses by item, own stock before third parties'; what the
// assessment's form leaves out of the complete block is not counted.
TEST_F(BlocoK, StockOnThePeriodEndOfTheGroupsOwnAndThirdPartyWarehouses)
{
    // The quantities are sums of weight up to the 31st: P-K1 has 100 - 30 = 70, with the December
    // entry and the exit on the last day both counted. M8502 leaves out the 7 of 1 February. M8505
    // comes to 10 - 10 = 0 and has no line, and the 3,0004 of M8504 is written as 3,000. Warehouse
    // K-A1 has a null in terceiros and counts as own stock, so its entity 501 is not written.
    const QString k200 = QStringLiteral(
        "|K200|31012024|M8502|12,500|0||\n"
        "|K200|31012024|M8504|5,000|0||\n"
        "|K200|31012024|M8504|3,000|1|502|\n"
        "|K200|31012024|P-K1|70,000|0||\n"
        "|K200|31012024|P-K1|20,000|1|502|\n");
    struct Caso {
        const char* ajuste;
        // The form code expected in K010. It is not the value of the column: 2 gives "0", and 1
        // and null both give "2".
        const char* k010;
    } casos[] = {{"gera_bloco_k = 1, bloco_k_completo = 2", "0"},
                 {"gera_bloco_k = 1, bloco_k_completo = 1", "2"},
                 {"gera_bloco_k = 1, bloco_k_completo = null", "2"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ajuste);
        ajusta(c.ajuste);
        const QByteArray arquivo = gera(100);
        // The block is compared whole, which also shows that no production register appears in
        // these forms. K990 is 9: K001, K010, K100, five of stock and itself.
        EXPECT_EQ(bloco(arquivo, "K"), QStringLiteral("|K001|0|\n|K010|%1|\n|K100|01012024|31012024|\n").arg(QLatin1String(c.k010)) +
                                           k200 + QStringLiteral("|K990|9|"));
        EXPECT_EQ(bloco(arquivo, "9900|K"),
                  QStringLiteral("|9900|K001|1|\n|9900|K010|1|\n|9900|K100|1|\n|9900|K200|5|\n|9900|K990|1|"));
        confereBloco(arquivo, 'K');
        EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute316()), QStringList());
    }
    // The items (product codes to key 10, materials to key 6), units and the third party's entity.
    EXPECT_EQ(chavesK(), (QStringList{QStringLiteral("6;M8502;8502"), QStringLiteral("6;M8504;8504"), QStringLiteral("6;M8504;8504"),
                                      QStringLiteral("10;P-K1;-"), QStringLiteral("10;P-K1;-"), QStringLiteral("11;KG;-"),
                                      QStringLiteral("11;KG;-"), QStringLiteral("11;KG;-"), QStringLiteral("11;KG;-"),
                                      QStringLiteral("11;UN;-"), QStringLiteral("13;-;502"), QStringLiteral("13;-;502")}));
    // Ties the keys to their use: the product collected in key 10 has to appear as an item in
    // register 0200.
    EXPECT_NE(bloco(gera(100), "0200|P-K1|"), QString());
}

// Without the switch, or with it but nothing in stock, the block has no data and no key is
// filled by it.
TEST_F(BlocoK, WithoutTheSwitchOrWithoutStockTheBlockIsEmpty)
{
    // The cases show that 1 is the value that turns the block on: null, 0 and also 2 leave it off,
    // although the stock is there.
    struct Caso {
        const char* ajuste;
        bool chaves;
    } casos[] = {{"gera_bloco_k = null", false},
                 {"gera_bloco_k = 0", false},
                 {"gera_bloco_k = 2", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ajuste);
        ajusta(c.ajuste);
        const QByteArray arquivo = gera(100);
        // An empty block keeps its opening and closing lines. The 1 in K001 means no data, and
        // K010 and K100 are left out as well, so K990 is 2.
        EXPECT_EQ(bloco(arquivo, "K"), QStringLiteral("|K001|1|\n|K990|2|"));
        EXPECT_EQ(bloco(arquivo, "9900|K"), QStringLiteral("|9900|K001|1|\n|9900|K990|1|"));
        // The stock exists in these cases, so an empty list shows that the collection pass is
        // skipped with the switch off and does not leave keys for items that no line uses.
        EXPECT_EQ(chavesK(), QStringList());
    }
    ajusta("gera_bloco_k = 1, bloco_k_completo = 2");
    // Moving the movements to the day after the period leaves nothing in the group's warehouses on
    // 31 January. K-A9 is not touched and still holds its 999, so the empty block below also shows
    // that company 20's stock does not open it.
    exec(QStringLiteral("update torva_mat.conta_corrente_estoque set data_saldo = '2024-02-01' where codigo_almoxarifado in ('K-A1', 'K-A2')"));
    const QByteArray arquivo = gera(100);
    // The switch is on here, yet the result is the same as with it off: K001 follows what there is
    // to write and not the switch.
    EXPECT_EQ(bloco(arquivo, "K"), QStringLiteral("|K001|1|\n|K990|2|"));
    confereBloco(arquivo, 'K');
}

}  // namespace
