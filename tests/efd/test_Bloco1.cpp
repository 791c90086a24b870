// Block 1 of layout 018: an export with a cancelled invoice and an indirect purchase, the
// values added of a CT-e, card receipts and a bank credit, and two contingency runs with a
// cancelled number and a voided range; then the same period without any of them.
#include "BlocoTeste.h"

namespace {

// Loads a month of sample rows into the test database, generates the fiscal file from them and
// compares the lines of block 1 with literal text. SetUp clears the fixed id ranges, lets the base
// fixture prepare its data and adds the block's own rows on top. The tests that loop over cases
// repeat these three steps, so that no case inherits the changes of the one before. The database
// is the shared state: a new sample row needs an id inside the ranges that the cleanup deletes, or
// a delete of its own there.
class Bloco1 : public BlocoTeste {
protected:
    // The cleanup comes first because the inserts use fixed ids, and rows left by a run that broke
    // off before TearDown would collide with them or be counted twice. The base SetUp has to run
    // before OUTRAS, which updates apuracao_icms 100 and empresa 10 but does not insert them;
    // without those rows the updates would change nothing.
    void SetUp() override
    {
        limpa();
        EFDTeste::SetUp();
        exec(QString::fromUtf8(OUTRAS));
    }
    void TearDown() override { limpa(); }
    // Rows that refer to others go before the rows they refer to: cte before nota_saida,
    // nota_saida before nota_fiscal, container before invoice, invoice before ordem_venda, and
    // entidade last. A new table has to be placed by the same rule. The bank history and the
    // voided ranges are deleted for the whole of company 10, not by id. The switches in
    // apuracao_icms and empresa are not put back here; the next run of OUTRAS sets them again.
    static void limpa()
    {
        exec(QStringLiteral(
            "delete from torva_fis.cte where sequencial_nota_saida between 8111 and 8170;"
            "delete from torva_mat.nota_saida where sequencial_nota_saida between 8111 and 8170;"
            "delete from torva_mat.nota_entrada where sequencial_nota_entrada between 8111 and 8170;"
            "delete from torva_nfe.item_nota where id_nota_fiscal between 9111 and 9170;"
            "delete from torva_nfe.nota_fiscal where id_nota_fiscal between 9111 and 9170;"
            "delete from torva_ven.container_export_indireta where id_container between 9101 and 9102;"
            "delete from torva_ven.container where id_container between 9101 and 9102;"
            "delete from torva_ven.invoice where id_invoice = 9101;"
            "delete from torva_ven.ordem_venda where id_ordem_venda = 9101;"
            "delete from torva_ven.pedido where sequencial_pedido = 9101;"
            "delete from torva_fis.pais where id_pais = 9101;"
            "delete from torva_pdv.cupom_recebimento where id_cupom = 9121;"
            "delete from torva_pdv.cupom where id_cupom = 9121;"
            "delete from torva_pdv.cartao_tarifa where id_cartao_tarifa = 9121;"
            "delete from torva_pdv.cartao_operadora where id_cartao_operadora = 9121;"
            "delete from torva_pdv.categoria_pedido where sequencial_categoria_pedido = 9121;"
            "delete from torva_fin.recebimento_titulo where sequencial_movimento_bancario between 9131 and 9132;"
            "delete from torva_fin.movimento_bancario where sequencial_movimento_bancario between 9131 and 9132;"
            "delete from torva_fin.especie_movimento where codigo_especie_movimento = 9131;"
            "delete from torva_fin.conta_corrente where sequencial_conta_corrente = 9131;"
            "delete from torva_fin.agencia where sequencial_agencia = 9131;"
            "delete from torva_fis.empresa_historico_bancario_efd where codigo_empresa = 10;"
            "delete from torva_ven.parametros_nfe_contingencia where id_param_nfe_contingencia = 9141;"
            "delete from torva_mat.inutilizacao_nfe where codigo_empresa = 10;"
            "delete from torva_fis.parametro_dipam where id_parametro_livro = 9151;"
            "delete from torva_fis.parametro_livros where id_parametro_livro = 9151;"
            "delete from torva_ven.entidade where id_entidade between 521 and 523;"));
    }

    // The layout of the block's registers; 1110's export memorandum number is not kept by the
    // system, so its NR_MEMO stays empty where the guide asks for it.
    static QStringList faltasLeiaute(const QByteArray& arquivo)
    {
        QStringList registros;
        // Collects each register beginning with 1 once, in order of first appearance, so that only
        // registers the file really has are passed to the layout check. The 9900 lines that count
        // this block begin with 9 and stay out.
        for (const QStringList& l : efdteste::LinhasEFD(arquivo))
            if (l.value(0).startsWith(QLatin1Char('1')) && !registros.contains(l.value(0)))
                registros << l.value(0);
        QStringList faltas = efdteste::ConfereLeiaute(arquivo, leiaute316(), registros);
        // The match is on the wording of the message, so any other fault in NR_MEMO, or an empty
        // field elsewhere, is still reported.
        faltas.removeIf([](const QString& f) { return f.contains(QStringLiteral("1110.NR_MEMO \"\" obrigatório vazio")); });
        return faltas;
    }

    // Several values sit on an edge on purpose. The bill of lading is dated 10 January but the
    // registration 2 February, so the two dates put the export in different months. Note 301 is
    // issued on the 3rd and entered on the 4th, which shows the date that 1110 prints. The card
    // receipt is from 31 January at 18:30 and would be lost if the period ended at midnight at the
    // start of that day. One unit is ' KG ' with blanks, and the intermediary's CNPJ has digits
    // only while entity 523 has it punctuated.
    static constexpr const char* OUTRAS = R"(
        update torva_fis.apuracao_icms set gera_bloco_1400 = 1, utiliza_data_averbacao_1100 = 0,
            considera_nota_cancelada_1100 = 0 where id_apuracao_icms = 100;
        update torva_fis.empresa set gerar_registro_1601 = 1, mov_receber_1601 = 1, mov_manuais_1601 = 0
          where codigo_empresa = 10;
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, cep) values
          (521, 91, 'COMERCIAL EXPORTADORA LTDA', '12.121.212/0001-12', 'J', 'SP', '13010-000'),
          (522, 92, 'OPERADORA DE CARTOES SA', '23.232.323/0001-23', 'J', 'SP', '01310-100'),
          (523, 93, 'MERCADO ONLINE LTDA', '34.343.434/0001-34', 'J', 'SP', '01310-100');
        insert into torva_fis.pais (id_pais, codigo_siscomex, codigo_bacen) values (9101, null, '02496');
        insert into torva_ven.pedido (sequencial_pedido, situacao) values (9101, 'F');
        insert into torva_ven.ordem_venda (id_ordem_venda, pais_destino, codigo_empresa) values (9101, 9101, 10);
        insert into torva_ven.invoice (id_invoice, id_ordem_venda, tipo_declaracao_exp, numero_declaracao_exp,
            data_declaracao_exp, numero_re, data_bl, numero_bl, data_averbacao_sd) values
          (9101, 9101, 0, '2400012345', '2024-01-05', '24/0001234-001X99', '2024-01-10', 'BL0001', '2024-02-02');
        insert into torva_ven.container (id_container, id_invoice, sequencial_pedido) values (9101, 9101, 9101), (9102, 9101, 9101);
        insert into torva_ven.container_export_indireta (id_container, sequencial_nota_entrada, exportacao_indireta,
            codigo_fornecedor_ind) values (9102, 8113, 1, 521);
        insert into torva_fis.parametro_livros (id_parametro_livro, codigo_empresa) values (9151, 10);
        insert into torva_fis.parametro_dipam (id_parametro_livro, sequencial_categoria_entrada, codigo_ipm) values (9151, 9161, 'SPDIPAM01');
        insert into torva_ven.parametros_nfe_contingencia (id_param_nfe_contingencia, numero_autorizacao) values (9141, '2024000777');
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie,
            numero_documento, chave_acesso, data_emissao, data_saida_entrada, valor_total, situacao, forma_emissao,
            id_param_nfe_contingencia, id_entidade_dest, categoria) values
          (9111, 10, 1, 0, '55', '1', 7001, '35240111222333000181550010000070011000070010', '2024-01-08', '2024-01-08', 900, 'A', '1', null, 521, null),
          (9112, 10, 1, 0, '55', '1', 7002, '35240111222333000181550010000070021000070025', '2024-01-08', '2024-01-08', 100, 'C', '1', null, 521, null),
          (9113, 10, 0, 1, '55', '2', 301, '35240112121212000112550020000003011000003012', '2024-01-03', '2024-01-04', 500, 'A', '1', null, 521, null),
          (9131, 10, 1, 0, '55', '3', 801, null, '2024-01-15', '2024-01-15', 10, 'A', '2', 9141, 521, null),
          (9132, 10, 1, 0, '55', '3', 802, null, '2024-01-15', '2024-01-15', 10, 'C', '2', 9141, 521, null),
          (9133, 10, 1, 0, '55', '3', 803, null, '2024-01-16', '2024-01-16', 10, 'A', '2', 9141, 521, null),
          (9134, 10, 1, 0, '55', '3', 806, null, '2024-01-17', '2024-01-17', 10, 'A', '2', 9141, 521, null),
          (9135, 10, 1, 0, '55', '4', 900, null, '2024-01-18', '2024-01-18', 10, 'A', '5', null, 521, null),
          (9161, 10, 1, 0, '57', '1', 601, null, '2024-01-19', '2024-01-19', 250.456, 'A', '1', null, 521, 9161);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, unidade_medida, quantidade, total_item, cfop) values
          (9111, 9111, 'SOJA', 'SC', 10, 600, 7101), (9112, 9111, 'MILHO', 'SC', 5, 300, 7101), (9113, 9112, 'SOJA', 'SC', 1, 100, 7101),
          (9114, 9113, 'SOJA', ' KG ', 1234.5, 500, 2501), (9115, 9113, 'MILHO', 'KG', 9, 9, 2501),
          (9131, 9131, 'SOJA', 'SC', 1, 10, 5101), (9132, 9132, 'SOJA', 'SC', 1, 10, 5101), (9133, 9133, 'SOJA', 'SC', 1, 10, 5101),
          (9134, 9134, 'SOJA', 'SC', 1, 10, 5101), (9135, 9135, 'SOJA', 'SC', 1, 10, 5101), (9161, 9161, 'FRETE', 'UN', 1, 250.456, 5353);
        insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, sequencial_pedido, id_cupom,
            sequencial_categoria_pedido) values
          (8111, 9111, 10, 9101, null, null), (8112, 9112, 10, 9101, null, null), (8161, 9161, 10, null, null, 9161),
          (8121, null, 10, null, 9121, 9121);
        insert into torva_mat.nota_entrada (sequencial_nota_entrada, id_nota_fiscal, codigo_empresa, nota_entrada) values (8113, 9113, 10, '301');
        insert into torva_fis.cte (sequencial_nota_saida, chave_acesso, id_cidade_inicio_prestacao, situacao) values (8161, null, 9002, 'A');
        insert into torva_pdv.categoria_pedido (sequencial_categoria_pedido, cnpj_intermediador) values (9121, '34343434000134');
        insert into torva_pdv.cartao_operadora (id_cartao_operadora, id_entidade) values (9121, 522);
        insert into torva_pdv.cartao_tarifa (id_cartao_tarifa, id_cartao_operadora) values (9121, 9121);
        insert into torva_pdv.cupom (id_cupom, situacao, tipo_emissao_nfce, data_emissao, codigo_empresa) values
          (9121, 'A', 0, '2024-01-31 18:30', 10);
        insert into torva_pdv.cupom_recebimento (id_cupom, id_cartao_tarifa, valor) values (9121, 9121, 100.5), (9121, 9121, 20), (9121, null, 7);
        insert into torva_fin.agencia (sequencial_agencia, cnpj) values (9131, '00.360.305/0001-04');
        insert into torva_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia) values (9131, 9131);
        insert into torva_fin.especie_movimento (codigo_especie_movimento, tipo) values (9131, 'C');
        insert into torva_fis.empresa_historico_bancario_efd (codigo_empresa, codigo_historico_bancario) values (10, 51);
        insert into torva_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, codigo_empresa,
            codigo_especie_movimento, codigo_historico, origem, data, valor) values
          (9131, 9131, 10, 9131, 51, 'R', '2024-01-20 10:00', 300), (9132, 9131, 10, 9131, 51, 'B', '2024-01-21 10:00', 50);
        insert into torva_fin.recebimento_titulo (sequencial_movimento_bancario, valor_bruto) values (9131, 310.25);
        insert into torva_mat.inutilizacao_nfe (codigo_empresa, data_criacao, numero_inicial, numero_final, serie) values
          (10, '2024-01-20 09:00', 804, 805, '3');
    )";
};

// The expected text can be traced to the sample rows. The number 24/0001234-001X99 becomes
// 240001234001, without punctuation and without the tail from the X on, and country 02496 becomes
// 024. The freight of 250.456 is rounded to 250,46. The card receipts add up to 100.5 + 20 =
// 120,5, and the bank credit shows the title's gross 310,25, not the movement's 300. CNPJ
// 00.360.305/0001-04 is written without its leading zeros. Numbers 801 to 803 form one run
// although 802 is cancelled, while the voided 804 and 805 separate 806 from it. The total of 15
// includes the 1990 line itself.
TEST_F(Bloco1, ExportsValuesAddedCardsAndContingencyWhateverTheBatch)
{
    // The export has two containers of one order: each item once, its indirect purchases after
    // it; the cancelled invoice of the order is left out. The cash receipt and the manual bank
    // movement do not count. The cancelled contingency number is its own range; the voided
    // range lies outside both runs of series 3.
    const QString esperado = QStringLiteral(
        "|1001|0|\n"
        "|1010|S|N|N|N|S|N|S|S|N|N|N|N|N|\n"
        "|1100|0|2400012345|05012024|1|240001234001|10012024|BL0001|10012024|02022024|10|024|\n"
        "|1105|55|1|7001|35240111222333000181550010000070011000070010|08012024|SOJA|\n"
        "|1110|521|55|2|301|03012024|35240112121212000112550020000003011000003012||1234,5|KG|\n"
        "|1105|55|1|7001|35240111222333000181550010000070011000070010|08012024|MILHO|\n"
        "|1110|521|55|2|301|03012024|35240112121212000112550020000003011000003012||9|KG|\n"
        "|1400|SPDIPAM01|3509502|250,46|\n"
        "|1601|522|523|120,5|0|0|\n"
        "|1601|360305000104||310,25|0|0|\n"
        "|1700|02|55|3||801|803|2024000777|\n"
        "|1710|802|802|\n"
        "|1700|02|55|3||806|806|2024000777|\n"
        "|1700|01|55|4||900|900|0|\n"
        "|1990|15|");
    // The batch size may change how the rows are read but not the text. With 1 the two 1105 lines
    // fall into separate batches, with 2 they share one, and with 1000 there is room to spare;
    // each 1110 must still come right after the line of its own product.
    for (int lote : {1, 2, 1000}) {
        SCOPED_TRACE(lote);
        const QByteArray arquivo = gera(100, lote);
        EXPECT_EQ(bloco(arquivo, "1"), esperado);
        // The prefix selects the 9900 lines of registers that begin with 1. Their counts,
        // 1+1+1+2+2+1+2+3+1+1, give the same 15 as the 1990 line.
        EXPECT_EQ(bloco(arquivo, "9900|1"),
                  QStringLiteral(
                      "|9900|1001|1|\n"
                      "|9900|1010|1|\n"
                      "|9900|1100|1|\n"
                      "|9900|1105|2|\n"
                      "|9900|1110|2|\n"
                      "|9900|1400|1|\n"
                      "|9900|1601|2|\n"
                      "|9900|1700|3|\n"
                      "|9900|1710|1|\n"
                      "|9900|1990|1|"));
        EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
        EXPECT_EQ(faltasLeiaute(arquivo), QStringList());
    }
    // The participants of 1601 and 1110 and the units of 1110 were collected for block 0; 1400
    // names no unit, so its rows bring none.
    EXPECT_EQ(linhas(QStringLiteral("select distinct numero from torva.clausula_in where chave = 13 order by numero")),
              (QStringList{QStringLiteral("521"), QStringLiteral("522"), QStringLiteral("523"), QStringLiteral("360305000104")}));
    // Both ' KG ' and 'KG' end up as a single KG, so the unit is trimmed before it is collected.
    // The SC of the exported items would show up as a second row if 1105 brought its units too.
    EXPECT_EQ(linhas(QStringLiteral("select distinct caracter from torva.clausula_in where chave = 11 order by 1")),
              (QStringList{QStringLiteral("KG")}));
}

}  // namespace

namespace {

// Each switch alone against the fixture: which of the block's registers it leaves out or adds
// and the 1010 indicators that follow.
TEST_F(Bloco1, SwitchesDecideTheLinesAndTheIndicatorsFollow)
{
    // The indicators are the whole 1010 line and are compared exactly, whereas the other two lists
    // hold pieces of text searched for anywhere in the block. A piece may therefore stop in the
    // middle of a line, as the 1100 of the direct export does after its 0.
    struct Caso {
        const char* nome;
        const char* sql;
        const char* indicadores;
        QStringList contem, semLinha;
    };
    // Counted after the register name, the first indicator follows the export, the fifth 1400, the
    // seventh 1601 and the eighth the contingency runs. A direct export keeps the first at S,
    // since 1100 and 1105 remain and only 1110 goes. In the second case the registration moves to
    // 31 January and the bill of lading to 28 December, so only the registration date can bring
    // the export in; the bill's date still fills two fields of 1100. The null in gera_bloco_1400
    // shows that an unset switch counts as off.
    const std::vector<Caso> casos{
        {"registration date out of the period", "update torva_fis.apuracao_icms set utiliza_data_averbacao_1100 = 1 where id_apuracao_icms = 100",
         "|1010|N|N|N|N|S|N|S|S|N|N|N|N|N|", {}, {QStringLiteral("|1100|"), QStringLiteral("|1105|"), QStringLiteral("|1110|")}},
        {"registration date in the period",
         "update torva_fis.apuracao_icms set utiliza_data_averbacao_1100 = 1 where id_apuracao_icms = 100;"
         "update torva_ven.invoice set data_averbacao_sd = '2024-01-31', data_bl = '2023-12-28' where id_invoice = 9101",
         "|1010|S|N|N|N|S|N|S|S|N|N|N|N|N|", {QStringLiteral("|1100|0|2400012345|05012024|1|240001234001|28122023|BL0001|28122023|31012024|10|024|")}, {}},
        {"cancelled invoices counted", "update torva_fis.apuracao_icms set considera_nota_cancelada_1100 = 1 where id_apuracao_icms = 100",
         "|1010|S|N|N|N|S|N|S|S|N|N|N|N|N|", {QStringLiteral("|1105|55|1|7002|35240111222333000181550010000070021000070025|08012024|SOJA|")}, {}},
        {"a direct export", "update torva_ven.container_export_indireta set exportacao_indireta = 0",
         "|1010|S|N|N|N|S|N|S|S|N|N|N|N|N|", {QStringLiteral("|1100|0|2400012345|05012024|0|")}, {QStringLiteral("|1110|")}},
        {"no values added", "update torva_fis.apuracao_icms set gera_bloco_1400 = null where id_apuracao_icms = 100",
         "|1010|S|N|N|N|N|N|S|S|N|N|N|N|N|", {}, {QStringLiteral("|1400|")}},
        {"no card operations", "update torva_fis.empresa set gerar_registro_1601 = 0 where codigo_empresa = 10",
         "|1010|S|N|N|N|S|N|N|S|N|N|N|N|N|", {}, {QStringLiteral("|1601|")}},
        {"no contingency", "update torva_nfe.nota_fiscal set forma_emissao = '1' where id_nota_fiscal between 9131 and 9135",
         "|1010|S|N|N|N|S|N|S|N|N|N|N|N|N|", {}, {QStringLiteral("|1700|"), QStringLiteral("|1710|")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Same order as in SetUp. OUTRAS puts the switches back to their starting values and
        // inserts the rows afresh, so the statement of the case has to come after it or it would
        // be overwritten.
        limpa();
        EFDTeste::SetUp();
        exec(QString::fromUtf8(OUTRAS));
        exec(QString::fromUtf8(c.sql));
        const QByteArray arquivo = gera(100);
        const QString linhas1 = bloco(arquivo, "1");
        EXPECT_EQ(bloco(arquivo, "1010"), QString::fromLatin1(c.indicadores));
        for (const QString& l : c.contem)
            EXPECT_TRUE(linhas1.contains(l)) << l.toStdString();
        for (const QString& l : c.semLinha)
            EXPECT_FALSE(linhas1.contains(l)) << l.toStdString();
        // Checked again for each case because dropping or adding lines also changes the totals in
        // 1990 and in the 9900 lines.
        EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
        EXPECT_EQ(faltasLeiaute(arquivo), QStringList());
    }
}

// A statement that a check or a collection pass has read whole is written from those rows, not
// run again, when nothing it reads changed in between; 1110 runs only for a batch of 1105 lines
// of an indirect export.
TEST_F(Bloco1, StatementsRunOnceWhereTheirFirstReadServesTheBlock)
{
    // Each pair is a statement's name and the number of times it is expected to be opened;
    // statements that are not listed are not checked.
    struct Caso {
        const char* nome;
        const char* sql;
        std::vector<std::pair<const char*, int>> execucoes;
    };
    // With an indirect export 1105 and 1110 are each opened twice; with a direct one 1105 falls to
    // one and 1110 is not opened at all. 1100 stays at one in both, although its rows decide an
    // indicator in 1010 as well as its own lines.
    const std::vector<Caso> casos{
        {"an indirect export", "",
         {{"Q_Registro0100", 1}, {"Q_Registro1100", 1}, {"Q_Registro1601", 1}, {"Q_Registro1105", 2}, {"Q_Registro1110", 2}}},
        {"a direct export", "update torva_ven.container_export_indireta set exportacao_indireta = 0",
         {{"Q_Registro1100", 1}, {"Q_Registro1105", 1}, {"Q_Registro1110", 0}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        limpa();
        EFDTeste::SetUp();
        exec(QString::fromUtf8(OUTRAS));
        if (*c.sql)
            exec(QString::fromUtf8(c.sql));
        // Declared inside the loop so that each case starts counting from zero.
        QMap<QString, int> execucoes;
        efd::Entradas e = entradas(100, QStringLiteral("execucoes.txt"));
        // Counts by statement name on each opening; a name seen for the first time starts at 0 in
        // the map. The counters are captured by reference and must outlive the run.
        e.AoAbrir = [&](const QString& nome, sql::Query&) { ++execucoes[nome]; };
        InteracaoRegistrada i;
        // An assertion that ends the test, because the next step reads the file that this run has
        // to write.
        ASSERT_TRUE(efd::Executa(efd::PerfilEFD018(), e, i).ArquivoGravado);
        // A second, separate generation has to give the same bytes. It does not receive this hook,
        // so its openings are not added to the counts.
        EXPECT_EQ(le(e.CaminhoArquivo), gera(100));
        // A name that was never opened reads as 0, which is how the 1110 of the direct export is
        // met. The names in the table must therefore stay equal to the ones the hook receives.
        for (const auto& [consulta, vezes] : c.execucoes)
            EXPECT_EQ(execucoes.value(QString::fromLatin1(consulta)), vezes) << consulta;
    }
}

// The sample rows are loaded here too, but none of them yields a line for period 200. 1010 is
// written even with all thirteen indicators at N, which is why 1001 still says 0 as in the full
// block, and the total of 3 counts the 1990 line itself.
TEST_F(Bloco1, AnEmptyPeriodWritesTheIndicatorsAlone)
{
    EXPECT_EQ(bloco(gera(200), "1"), QStringLiteral("|1001|0|\n|1010|N|N|N|N|N|N|N|N|N|N|N|N|N|\n|1990|3|"));
}

}  // namespace
