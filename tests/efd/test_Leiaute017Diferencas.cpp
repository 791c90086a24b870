// Where layout 017 differs from 018, and 016 from 017, on one fixture run as both layouts: the
// lines only one of them writes, everything else equal.
#include "DocumentosBlocoC.h"
#include "TesteTransacional.h"

#include "layouts/Leiaute016.h"
#include "layouts/Leiaute017.h"
#include "layouts/Leiaute018.h"

#include "U_Funcoes.h"

#include <QMap>

namespace {

// Each test prepares rows, calls gera once for each of two profiles on the same data and compares
// the files with diferencas. A change to either layout's output therefore shows up as an extra or
// a missing line in the expected list.
class Diferencas017 : public TesteTransacional {
protected:
    // Runs the engine with the given profile and returns the file's bytes. The exception of a
    // refused run passes through to the test, and then mensagens keeps what an earlier run left.
    QByteArray gera(const efd::Perfil& perfil, qint64 apuracao = 100)
    {
        // The layout code is part of the name, giving efd-018.txt and efd-017.txt, so the second
        // run of a test does not overwrite the first one's file.
        efd::Entradas e = entradas(apuracao, QStringLiteral("efd-%1.txt").arg(perfil.Codigo));
        InteracaoRegistrada i;
        efd::Executa(perfil, e, i);
        mensagens = i.mensagens;
        return le(e.CaminhoArquivo);
    }
    // The lines one file has and the other has not ("-" 018 only, then "+" 017 only), each in its
    // file's order, leaving out 0000 and the counts (closing records and block 9).
    static QStringList diferencas(const QByteArray& de018, const QByteArray& de017)
    {
        // Closing records are recognised by position: in "|C990|45|" the four characters from
        // index 2 are "990|", and the same holds for 0990 and 1990. The prefix "|9" drops the
        // whole of block 9. These lines count other lines, so they would differ whenever any
        // register does and hide the real differences.
        return diferencasEntre(de018, de017, [](const QString& t) {
            return !t.startsWith(QStringLiteral("|0000|")) && !t.startsWith(QStringLiteral("|9")) &&
                   t.mid(2, 4) != QStringLiteral("990|");
        });
    }
    // Block C's documents and a supply input without text that names one output and one input
    // of the group.
    static void documentosComSuprimento()
    {
        // Units another suite's tests leave behind come again with the documents.
        exec(QStringLiteral("delete from torva_mat.unidade_medida where codigo_unidade_medida in ('UN', 'LT', 'KWH', 'M3')"));
        // This script has to run before the inserts below, which refer to documents 8107 and 7006
        // of the group in nota_entrada_documentos. The units are deleted first because the script
        // inserts them again.
        exec(QString::fromUtf8(DOCUMENTOS_BLOCO_C));
        exec(QStringLiteral(R"(
            insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, serie, numero_documento,
                chave_acesso, data_emissao, data_saida_entrada, valor_total, total_produtos, forma_pagamento, modalidade_frete,
                inf_complementares, id_entidade_dest, modelo, gerarregistroitem) values
              (1501, 10, 0, 1, '1', 5501, '31240166777888000199550010000055011000055010', '2024-01-26', '2024-01-26', 10.00,
               10.00, 1, 9, null, 602, '55', 1);
            insert into torva_mat.nota_entrada (sequencial_nota_entrada, sequencial_categoria_entrada, codigo_empresa, id_nota_fiscal,
                                                nota_entrada, serie) values (7501, 802, 10, 1501, '5501', '1');
            insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, quantidade, unidade_medida,
                total_item, cst_icms, cfop, base_calculo_icms, aliquota_icms, valor_icms) values
              (15011, 1501, null, 3002, 1, 'LT', 10.00, 0, 2102, 10.00, 12, 1.20);
            insert into torva_mat.nota_entrada_documentos (sequencial_nota_entrada, nota_saida_relacionada, nota_entrada_relacionada)
              values (7501, 8107, null), (7501, null, 7006);
        )"));
    }
    // Messages of the latest run only, as gera replaces the list on each call.
    QStringList mensagens;
};

// Both layouts run on one set of goods documents. The expected list holds every line that differs,
// so a register missing from it is asserted to be the same in 017 and 018.
TEST_F(Diferencas017, GoodsDocumentsDifferOnlyWhere017Does)
{
    // The documents come first, since the statements below change item 10071 and attach an
    // observation and an adjustment to document 1007, both of which this call creates.
    documentosComSuprimento();
    // The amounts can be followed into the expected lines. A desonerated base of 100.00 at 7 %
    // gives the 7,00 in 017's C190, where 018 writes 0,00. The energy adjustment of 40.00 at 12 %
    // is the 4,80 of the C197 that only 018 writes.
    exec(QStringLiteral(R"(
        -- An output with a desonerated base (C190's reduction), an electric-energy adjustment.
        update torva_nfe.item_nota set base_desoneracao_icms = 100.00, aliquota_desoneracao_icms = 7 where id_item_nota = 10071;
        insert into torva_fis.observacao_livro (id_observacao_livro, id_nota_fiscal, descricao, tipo_ajuste_observacao) values
          (900011, 1007, 'ENERGIA ELETRICA', 'EE');
        insert into torva_nfe.nota_fiscal_ajuste (id_nota_fiscal_ajuste, id_apuracao_icms, id_nota_fiscal, cfop, cst, tipo_ajuste,
            cod_ajuste, decricao, aliquota_icms, base_calculo_icms, valor_icms, outros_valores, id_observacao_livro,
            codigo_produto) values
          (950011, 100, 1007, 6108, 0, 'EE', 'SP40090000', 'ENERGIA', 12, 40.00, 4.80, 0, 900011, 'P-3001');
    )"));
    // The first argument of diferencas gives the "-" lines and the second the "+" lines. In the
    // expected list all "-" lines come first, in the order of their file, so an edit to the
    // fixture that moves a register also moves its entry here.
    const QByteArray de018 = gera(efd::PerfilEFD018());
    const QByteArray de017 = gera(efd::PerfilEFD017());
    // 018 adds the output's energy adjustment to its observation and names the bill's receiver;
    // 017 gives the supply input its information and referenced documents and reduces the
    // output's base by its desonerated base.
    EXPECT_EQ(diferencas(de018, de017),
              (QStringList{
                  QStringLiteral("-|C190|000|6108|12,00|100,00|100,00|12,00|0,00|0,00|0,00|0,00||"),
                  QStringLiteral("-|C197|SP40090000|ENERGIA|P-3001|40,00|12,00|4,80|0,00|"),
                  QStringLiteral("-|C500|1|0|601|06|00|1|||888|16012024|16012024|80,00|0,00|80,00|0|0|0,00|80,00|14,40|0|0||0,00|"
                                 "0,00||||||1|3550308|||||||||"),
                  QStringLiteral("+|0450|001501|NOTA SUPRIMENTOS REFERENCIADA|"),
                  QStringLiteral("+|C190|000|6108|12,00|100,00|100,00|12,00|0,00|0,00|7,00|0,00||"),
                  QStringLiteral("+|C110|001501|NOTA SUPRIMENTOS REFERENCIADA|"),
                  QStringLiteral("+|C113|1|0|603|55|1||1007|12012024|35240111222333000181550010000010071000010070|"),
                  QStringLiteral("+|C113|0|1|602|55|1||5006|10012024|31240166777888000199550010000050061000050060|"),
                  QStringLiteral("+|C500|1|0|601|06|00|1|||888|16012024|16012024|80,00|0,00|80,00|0|0|0,00|80,00|14,40|0|0||0,00|"
                                 "0,00||||||||||||||||"),
              }));
    // The comparison above leaves out the counts, so they are checked on their own. 017 adds and
    // drops lines against 018, and its closing records and block 9 must follow.
    EXPECT_EQ(efdteste::ConfereContagens(de017), QStringList());
    // 017 adds a C110 that names information 001501 and the 0450 that declares it. The reference
    // check covers such pairs over the whole file, which a list of differing lines cannot do.
    EXPECT_EQ(efdteste::ConfereReferencias(de017, leiaute316()), QStringList());
}

// 016 gives the supply input neither information nor referenced documents, has no coupon
// registers C855 and C895 and no observations of coupons in 0460, no CAT 66 or exempted-ICMS
// adjustments in C197, and takes the document's own total and no desonerated base in C190.
TEST_F(Diferencas017, GoodsDocumentsOf016DifferFrom017OnlyWhere016Does)
{
    // The desoneration update of the previous test is not made here. The reduction of 24,00 in
    // 017's C190 comes from the documents themselves and matches the exempted-ICMS adjustment in
    // C197: 200,00 at 12 % is 24,00.
    documentosComSuprimento();
    const QByteArray de017 = gera(efd::PerfilEFD017());
    const QByteArray de016 = gera(efd::PerfilEFD016());
    // Here "-" means a line of 017 and "+" a line of 016, because only the order of the arguments
    // counts. Document 5006 appears on both sides: 017 writes its total as 280,00 and 016 as
    // 300,00, and its C190 changes only in the reduction, from 24,00 to 0,00.
    EXPECT_EQ(diferencas(de017, de016),
              (QStringList{
                  QStringLiteral("-|0450|001501|NOTA SUPRIMENTOS REFERENCIADA|"),
                  QStringLiteral("-|0460|900101|CUPOM A|"),
                  QStringLiteral("-|0460|900102|CUPOM B|"),
                  QStringLiteral("-|0460|900103|CUPOM B|"),
                  QStringLiteral("-|C197|SP50000311|RESSARCIMENTO CAT 66||150,00|36,00|27,00|1,00|"),
                  QStringLiteral("-|C100|0|1|602|55|00|1|5006|31240166777888000199550010000050061000050060|10012024|10012024|"
                                 "280,00|1|0,00|0|280,00|9|0,00|0|0,00|100,00|12,00|0,00|0,00|0,00|0,00|0,00|0|0|"),
                  QStringLiteral("-|C190|090|2102|0,00|180,00|0,00|0,00|0,00|0,00|24,00|0,00||"),
                  QStringLiteral("-|C197|SP10000001|ICMS DESONERADO||200,00|12,00|24,00|0,00|"),
                  QStringLiteral("-|C110|001501|NOTA SUPRIMENTOS REFERENCIADA|"),
                  QStringLiteral("-|C113|1|0|603|55|1||1007|12012024|35240111222333000181550010000010071000010070|"),
                  QStringLiteral("-|C113|0|1|602|55|1||5006|10012024|31240166777888000199550010000050061000050060|"),
                  QStringLiteral("-|C855|900101|CUPOM A|"),
                  QStringLiteral("-|C895|900103|CUPOM B|"),
                  QStringLiteral("+|C100|0|1|602|55|00|1|5006|31240166777888000199550010000050061000050060|10012024|10012024|"
                                 "300,00|1|0,00|0|300,00|9|0,00|0|0,00|100,00|12,00|0,00|0,00|0,00|0,00|0,00|0|0|"),
                  QStringLiteral("+|C190|090|2102|0,00|180,00|0,00|0,00|0,00|0,00|0,00|0,00||"),
              }));
    // 016 writes fewer registers than 017, and with C855 and C895 two register types disappear
    // altogether, so the totals by register in block 9 must change as well. That is checked here
    // because the comparison skips those lines.
    EXPECT_EQ(efdteste::ConfereContagens(de016), QStringList());
    EXPECT_EQ(efdteste::ConfereReferencias(de016, leiaute316()), QStringList());
}

// Three independent subjects share one pair of runs: the ST assessment (E210 and E250), the value
// added by municipality (1400) and the receipts through banks (1601). Register 1010, which
// declares which of the others are present, changes along with them.
TEST_F(Diferencas017, AssessmentAndOtherInformationDifferOnlyWhere017Does)
{
    // The rows depend on each other in this order: the obligation before the ST assessment, the
    // party before its CT-es, and the agency and account before the bank movements. Movement 9131
    // has a value of 300 but receipts of 310.25 and 10 gross, so the expected sums show which of
    // the two amounts is used.
    exec(QStringLiteral(R"(
        -- An ST assessment with an extra-assessment debit (E210's special debit, E250's value).
        insert into torva_fis.tabela_obrigacao_icms (id_tabela_obrigacao_icms, codigo_obrigacao, descricao) values
          (9591, '001', 'ICMS A RECOLHER');
        insert into torva_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf, valor_saida, valor_entrada,
            saldo_credor_periodo_anterior, valor_devolucao_icms_st, valor_icms_extra_apuracao_st, estorno_credito,
            estorno_debito, saldo_devedor, imposto_recolher, saldo_credor_transportar, deducao,
            data_vencimento_recolher, codigo_receita_efd, id_tabela_obrigacao_icms) values
          (9791, 100, 'RJ', 200, 0, 0, 0, 12.50, 0, 0, 180, 180, 0, 0, '2024-02-09', '100099', 9591);
        -- A CT-e from Campinas whose category has no DIPAM parameter (1400), bank credits of an
        -- agency: a receivable with title and cheque receipts and a manual movement with its value.
        update torva_fis.apuracao_icms set gera_bloco_1400 = 1 where id_apuracao_icms = 100;
        update torva_fis.empresa set gerar_registro_1601 = 1, mov_receber_1601 = 1, mov_manuais_1601 = 1
          where codigo_empresa = 10;
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, cep) values
          (521, 91, 'COMERCIAL EXPORTADORA LTDA', '12.121.212/0001-12', 'J', 'SP', '13010-000');
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie,
            numero_documento, data_emissao, data_saida_entrada, valor_total, situacao, forma_emissao, id_entidade_dest,
            categoria) values
          (9161, 10, 1, 0, '57', '1', 601, '2024-01-19', '2024-01-19', 250.456, 'A', '1', 521, 9161),
          (9162, 10, 1, 0, '57', '1', 602, '2024-01-19', '2024-01-19', 80, 'A', '1', 521, 9161);
        -- The second CT-e's service names no product: no IPM item, no 1400 line.
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, unidade_medida, quantidade, total_item, cfop)
          values (9161, 9161, 'FRETE', 'UN', 1, 250.456, 5353), (9162, 9162, null, 'UN', 1, 80, 5353);
        insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, sequencial_categoria_pedido)
          values (8161, 9161, 10, 9161), (8162, 9162, 10, 9161);
        insert into torva_fis.cte (sequencial_nota_saida, chave_acesso, id_cidade_inicio_prestacao, situacao) values
          (8161, null, 9002, 'A'), (8162, null, 9002, 'A');
        insert into torva_fin.agencia (sequencial_agencia, cnpj) values (9131, '00.360.305/0001-04');
        insert into torva_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia) values (9131, 9131);
        insert into torva_fin.especie_movimento (codigo_especie_movimento, tipo) values (9131, 'C');
        insert into torva_fis.empresa_historico_bancario_efd (codigo_empresa, codigo_historico_bancario) values (10, 51);
        insert into torva_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, codigo_empresa,
            codigo_especie_movimento, codigo_historico, origem, data, valor) values
          (9131, 9131, 10, 9131, 51, 'R', '2024-01-20 10:00', 300), (9132, 9131, 10, 9131, 51, 'B', '2024-01-21 10:00', 50);
        insert into torva_fin.recebimento_titulo (sequencial_movimento_bancario, valor_bruto) values (9131, 310.25);
        insert into torva_fin.recebimento_titulo_cheque (sequencial_movimento_bancario, valor_bruto) values (9131, 10);
    )"));
    // Expected from 018: E250 carries 192,5, which is the 180 to be paid plus the special debit of
    // 12.50. Its 1601 carries 370,25, which is 310.25 plus 10 gross of the receivable plus the
    // manual movement of 50.
    const QByteArray de018 = gera(efd::PerfilEFD018());
    // Expected from 017: E250 stays at 180, and 1601 is 310.25 plus 10, so 320,25. The CT-e's
    // 250.456 is rounded to 250,46 in 1400, and because that line exists the fifth indicator of
    // 1010 turns from N to S.
    const QByteArray de017 = gera(efd::PerfilEFD017());
    // 017: no special ST debit and an obligation without it; the CT-e's value added without a
    // DIPAM parameter; the receivable's gross receipts alone, the manual movement left out.
    EXPECT_EQ(diferencas(de018, de017),
              (QStringList{
                  QStringLiteral("-|E210|1|0,00|0,00|0,00|0,00|0,00|200,00|0,00|0,00|180,00|0,00|180,00|0,00|12,50|"),
                  QStringLiteral("-|E250|001|192,5|09022024|100099|||||012024|"),
                  QStringLiteral("-|1010|N|N|N|N|N|N|S|N|N|N|N|N|N|"),
                  QStringLiteral("-|1601|360305000104||370,25|0|0|"),
                  QStringLiteral("+|E210|1|0,00|0,00|0,00|0,00|0,00|200,00|0,00|0,00|180,00|0,00|180,00|0,00|0,00|"),
                  QStringLiteral("+|E250|001|180|09022024|100099|||||012024|"),
                  QStringLiteral("+|1010|N|N|N|N|S|N|S|N|N|N|N|N|N|"),
                  QStringLiteral("+|1400|FRETE|3509502|250,46|"),
                  QStringLiteral("+|1601|360305000104||320,25|0|0|"),
              }));
    EXPECT_EQ(efdteste::ConfereContagens(de017), QStringList());
    // The second CT-e's item has no product, so a line made from it would have an empty item code
    // and begin with "|1400||". The comparison would not show such a line if both layouts wrote
    // it, hence this separate check.
    EXPECT_FALSE(de017.contains("|1400||")) << de017.toStdString();
}

// Block K by the period: reprocessing and joint production programmed in December are dated
// from the period's first day (018 keeps December); own production without consumption is
// written without the audit row 018 leaves.
TEST_F(Diferencas017, ProductionOrdersOfTheMonthBeforeAreDatedInThePeriod)
{
    // Order 8740 is the reprocessing and 8705 the joint production, both programmed on 28/12/2023
    // and closed in January. Order 8702 is the own production without consumption. Entry 8840 has
    // weight 8 and quantity 1 for a product kept in KG, so its K260 shows 8,000: the weight, not
    // the quantity.
    exec(QStringLiteral(R"(
        update torva_fis.apuracao_icms set gera_bloco_k = 1, bloco_k_completo = 0, tipo_doc_bloco_k = 0
          where id_apuracao_icms = 100;
        insert into torva_fis.tipo_item_efd (id_tipo_item_efd, codigo_tipo_efd) values (9901, '04');
        insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('KG', 'QUILOGRAMA'), ('UN', 'UNIDADE')
          on conflict do nothing;
        insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd) values
          (8501, 'CARNE', 'P', 'UN', 9901), (8506, 'LINGUICA', 'P', 'UN', 9901);
        insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao,
                                       codigo_unidade_medida) values
          (8511, 'P-K1', 8501, 1, 'CARNE BOVINA', 'KG'), (8513, 'P-K2', 8506, 1, 'LINGUICA', 'UN');
        insert into torva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, terceiros, id_entidade_relacionada) values
          ('K-A1', 10, null, 501);
        insert into torva_pcp.linha_producao (id_linha_producao, codigo_empresa, tipo_processo) values (8601, 10, 'P');
        insert into torva_pcp.familia (id_familia, ordem_custo) values (8611, null);
        insert into torva_pcp.tabela_pcp (id_tabela_pcp, data_programacao, data_encerramento, operacao, origem, producao_conjunta,
                                          id_familia, id_linha_producao) values
          (8702, '2024-01-05', null, 'P', 'M', null, 8611, 8601), (8740, '2023-12-28', '2024-01-12', 'R', 'M', 0, 8611, 8601),
          (8705, '2023-12-28', '2024-01-20', 'P', 'M', 1, 8611, 8601);
        insert into torva_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, data_producao, especie_movimento, peso, quantidade,
                                            sequencial_produto, codigo_almoxarifado) values
          (8803, 8702, '2024-01-10', 'PRD', 99, 4, 8513, 'K-A1'), (8840, 8740, '2024-01-11', 'REP', 8, 1, 8511, 'K-A1'),
          (8806, 8705, '2024-01-06', 'PRD', 10, 1, 8511, 'K-A1');
        insert into torva_mat.estoque (codigo_material, codigo_almoxarifado) values (8501, 'K-A1');
        insert into torva_mat.conta_corrente_estoque (codigo_almoxarifado, codigo_material, data_saldo, tipo, quantidade, peso)
          values ('K-A1', 8501, '2023-12-20', 'E', 4, 100);
        delete from torva.log_torva where form = 'F_ExportacaoEFD';
        delete from torva.config_torva;
        insert into torva.config_torva (ativa_log_auditoria) values (0);
    )"));
    // The flag is global to the process and stays on across both runs, so that the absence of an
    // audit row under 017 is a result of the layout and not of auditing being off.
    AuditoriaHabilitada = true;
    const QByteArray de018 = gera(efd::PerfilEFD018());
    // The log has no column here that tells the layouts apart, so 018's rows are read before the
    // delete below. Otherwise the second reading would mix the rows of both runs.
    const QStringList auditoria018 =
        linhas(QStringLiteral("select observacao from torva.log_torva where form = 'F_ExportacaoEFD' order by id_log"));
    // Starts 017 with an empty log for this form, so that the list read after its run holds that
    // run's rows alone.
    exec(QStringLiteral("delete from torva.log_torva where form = 'F_ExportacaoEFD'"));
    const QByteArray de017 = gera(efd::PerfilEFD017());
    const QStringList auditoria017 =
        linhas(QStringLiteral("select observacao from torva.log_torva where form = 'F_ExportacaoEFD' order by id_log"));
    // Switched off before the assertions, so that later tests in the same process do not run with
    // auditing on.
    AuditoriaHabilitada = false;
    // Only the start date moves, from 28122023 to 01012024. The quantities, the end dates and the
    // document code 1-202312 are the same in both layouts, so the code still names December
    // although 017 dates the order from January.
    EXPECT_EQ(diferencas(de018, de017), (QStringList{QStringLiteral("-|K260|8740|P-K1|28122023|8,000|12012024|8,000|"),
                                                     QStringLiteral("-|K290|28122023|20012024|1-202312|"),
                                                     QStringLiteral("+|K260|8740|P-K1|01012024|8,000|12012024|8,000|"),
                                                     QStringLiteral("+|K290|01012024|20012024|1-202312|")}));
    EXPECT_EQ(efdteste::ConfereContagens(de017), QStringList());
    // Only the number of 018's audit rows is fixed, not their text. One row is expected, for order
    // 8702, and none under 017.
    EXPECT_EQ(auditoria018.size(), 1);
    EXPECT_EQ(auditoria017, QStringList());
}

}  // namespace
