// Blocks D, E, K (K235) and 1 of layout 016 against 017 on small fixtures: each fixture run as
// both layouts, the block's lines only one of them writes, and the 016 file's counts and its
// registers against guide 3.0.8.
#include "TesteTransacional.h"

#include "layouts/Leiaute016.h"
#include "layouts/Leiaute017.h"

namespace {

class Leiaute016BlocosDE1 : public TesteTransacional {
protected:
    // The counts of the whole 016 file and its registers of the block against guide 3.0.8.
    static void confere016(const QByteArray& arquivo, QChar letra)
    {
        EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
        QStringList registros;
        for (const QStringList& l : efdteste::LinhasEFD(arquivo))
            if (l.value(0).startsWith(letra) && !registros.contains(l.value(0)))
                registros << l.value(0);
        static const efdteste::TabelaLeiaute guia = efdteste::CarregaLeiaute308(QStringLiteral(EFD_DATA_DIR));
        EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, guia, registros), QStringList());
    }
};

// A model-67 CT-e with a CAT 66 observation, a denied CT-e, a voided CT-e range and a denied
// telecommunication bill.
TEST_F(Leiaute016BlocosDE1, TransportDocumentsKeepTheirDeniedAndVoidedNumbersAndModel67HasNoKeyOrD190)
{
    exec(QStringLiteral(R"(
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, cep) values
          (531, 95, 'TOMADOR PAULISTA LTDA', '66.777.888/0001-10', 'J', 'SP', '13010-000');
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie,
            numero_documento, data_emissao, data_saida_entrada, valor_total, situacao, modalidade_frete, id_entidade_dest) values
          (9301, 10, 1, 0, '67', '1', 301, '2024-01-10', '2024-01-10', 100, 'A', 0, 531),
          (9302, 10, 1, 0, '57', '1', 302, '2024-01-11', '2024-01-11', 50, 'G', 0, 531),
          (9303, 10, 1, 0, '21', '1', 7001, '2024-01-12', '2024-01-12', 60, 'G', null, 531);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, unidade_medida, quantidade, total_item,
            valor_contabil, cfop, cst_icms, aliquota_icms, base_calculo_icms, valor_icms) values
          (9301, 9301, 'FRETE', 'UN', 1, 100, 100, 5353, 0, 12, 100, 12),
          (9302, 9302, 'FRETE', 'UN', 1, 50, 50, 5353, 0, 12, 50, 6),
          (9303, 9303, 'SRV-1', 'UN', 1, 60, 60, 5303, 0, 25, 60, 15);
        insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa) values (8301, 9301, 10);
        insert into torva_fis.cte (sequencial_nota_saida, chave_acesso, id_cidade_inicio_prestacao, id_cidade_fim_prestacao) values
          (8301, '35240111222333000181670010000003011000003015', 9002, 9001);
        insert into torva_fis.observacao_livro (id_observacao_livro, id_nota_fiscal, descricao) values
          (9300031, 9301, 'AJUSTE CAT 66');
        insert into torva_nfe.nota_fiscal_ajuste (id_nota_fiscal_ajuste, id_nota_fiscal, tipo_ajuste, cod_ajuste, decricao,
            aliquota_icms, base_calculo_icms, valor_icms, outros_valores, id_observacao_livro) values
          (9301, 9301, 'PC', 'SP10090719', 'RESSARCIMENTO CAT 66', 12, 100, 12, 0, 9300031);
        insert into torva_mat.inutilizacao_cte (codigo_empresa, data_criacao, numero_inicial, numero_final, serie) values
          (10, '2024-01-15 09:00', 304, 303, '1'), (10, '2024-02-01 09:00', 305, 305, '1');
    )"));
    const QByteArray de017 = gera(efd::PerfilEFD017());
    const QByteArray de016 = gera(efd::PerfilEFD016());
    EXPECT_EQ(diferencas(de017, de016, QStringLiteral("D")),
              (QStringList{
                  QStringLiteral("-|D100|1|0|531|67|00|1||301|35240111222333000181670010000003011000003015|10012024|10012024|0||"
                                 "100,00|0,00|1|100,00|100,00|12,00|0,00|||3509502|3550308|"),
                  QStringLiteral("-|D190|000|5353|12,00|100,00|100,00|12,00|0,00||"),
                  QStringLiteral("-|D197|SP10090719|RESSARCIMENTO CAT 66||100,00|12,00|12,00|0,00|"),
                  QStringLiteral("+|D100|1|0|531|67|00|1||301||10012024|10012024|||100,00|0,00|1|100,00|100,00|12,00|0,00|||"
                                 "3509502|3550308|"),
                  QStringLiteral("+|D100|1|0||57|04|1||302|||||||||||||||||"),
                  QStringLiteral("+|D100|1|0||57|05|1||303|||||||||||||||||"),
                  QStringLiteral("+|D100|1|0||57|05|1||304|||||||||||||||||"),
                  // Written whole, as a bill denied is; its items and summary are not selected.
                  QStringLiteral("+|D500|1|0|531|21|04|1||7001|12012024|12012024|60,00|0,00|60,00|0|0|0|60,00|0,00||0,00|0,00|||"),
              }));
    // The CAT 66 observation is an ordinary one in 016.
    EXPECT_TRUE(de016.contains("|D195|300031|AJUSTE CAT 66|\r\n"));
    confere016(de016, u'D');
    EXPECT_EQ(efdteste::ConfereContagens(de017), QStringList());
}

// Items of every adjustment type and origin over one assessment of a company of a state that
// takes the fund items in E115, with the DIFAL switches of 017 on and E116's off.
TEST_F(Leiaute016BlocosDE1, AssessmentReadsCodesAsStoredWithFiveSelectionsAndNoDifalSwitches)
{
    exec(QStringLiteral(R"(
        update torva_fis.empresa set uf = 'PR', gerar_registro_c197 = 1, cons_dif_aliquota_c197 = 'I',
            gera_ajuste_difal_e110 = 1, gera_extra_apuracao_difal_e110 = 1, gera_registro_e116_difal = 0
          where codigo_empresa = 10;
        insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, extra_apuracao, efd_gia) values
          (9701, 'OUTROS DEBITOS', 'D', 0, 0, 1), (9702, 'DEBITO EXTRA APURACAO', 'D', 0, 1, 1),
          (9703, 'OUTROS CREDITOS', 'C', 0, 0, 1), (9704, 'ESTORNO CREDITO GADO', 'C', 1, 0, 1),
          (9705, 'FUNDEINFRA', 'T', 0, 0, 1), (9706, 'CREDITO DIFAL FORA DA GIA', 'C', 0, 0, 0);
        insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor,
            observacao, origem, codigo_ajuste, automatico, tipo_ajuste) values
          (9801, 100, 9701, 10, null, 'M', ' PR400001', 0, null),
          (9802, 100, 9702, 20, null, 'M', 'PR000001', 0, null),
          (9803, 100, 9706, 5, null, 'M', 'PR030001', 1, 'DA'),
          (9804, 100, 9703, 7, null, 'M', 'PR020002', 1, 'DA'),
          (9805, 100, 9704, 3, null, 'M', 'PR010001', 1, 'EG'),
          (9806, 100, 9701, 4, null, 'M', 'PR000002', 1, 'DI'),
          (9807, 100, 9705, 6, null, 'I', 'PR000003', 0, null),
          (9808, 100, 9701, 8, null, 'I', 'PR000004', 0, null);
        -- An input with a rate differential whose code goes to the special debit and E116.
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie,
            numero_documento, data_emissao, data_saida_entrada, valor_total, situacao, id_entidade_dest) values
          (9401, 10, 0, 1, '55', '1', 401, '2024-01-05', '2024-01-06', 100, 'A', 501);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, unidade_medida, quantidade, total_item,
            cfop, cst_icms, diferencial_aliquota_icms, base_calculo_icms_diferencial, aliquota_icms_diferencial,
            valor_icms_diferencial, cod_ajuste_difal) values
          (9401, 9401, 'PECA', 'UN', 1, 100, 2556, 0, 1, 100, 9, 9, 'PR70000001');
    )"));
    const QByteArray de017 = gera(efd::PerfilEFD017());
    const QByteArray de016 = gera(efd::PerfilEFD016());
    // 017: the trimmed code makes 10,00 an adjustment of debit, the extra-assessment debit is no
    // ordinary adjustment but the special debit, the DIFAL credit outside the returns counts,
    // the automatic DA, DI and EG items and the FUNDEINFRA item (E115) are reported, and the
    // rate differential has no E116 line without its switch. 016 reads the stored code, counts
    // the extra debit, takes the input's rate differential as special debit, writes the
    // FUNDEINFRA debit in E111 and the rate differential's obligation.
    EXPECT_EQ(diferencas(de017, de016, QStringLiteral("E1")),
              (QStringList{
                  QStringLiteral("-|E110|0,00|10,00|12,00|0,00|0,00|5,00|7,00|0,00|0,00|0,00|0,00|0,00|0,00|20,00|"),
                  QStringLiteral("-|E111|PR000002|OUTROS DEBITOS|4|"),
                  QStringLiteral("-|E111|PR020002|OUTROS CREDITOS|7|"),
                  QStringLiteral("-|E111|PR010001|ESTORNO CREDITO GADO|3|"),
                  QStringLiteral("-|E115|PR000003|6|FUNDEINFRA|"),
                  QStringLiteral("+|E110|0,00|0,00|32,00|0,00|0,00|0,00|7,00|0,00|0,00|0,00|0,00|0,00|0,00|9,00|"),
                  QStringLiteral("+|E111|PR000004|OUTROS DEBITOS|8|"),
                  QStringLiteral("+|E116|090|9|10022024|1141||||Diferencial de Aliquota|012024|"),
              }));
    confere016(de016, u'E');
    EXPECT_EQ(efdteste::ConfereContagens(de017), QStringList());
}

// A material consumed in place of an item of the produced product's technical sheet.
TEST_F(Leiaute016BlocosDE1, ASubstituteConsumedNamesTheSheetItemItStandsFor)
{
    exec(QString::fromUtf8(PRODUCAO_JANEIRO));
    exec(QStringLiteral(R"(
        insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd) values
          (8503, 'SAL GROSSO', 'M', 'KG', 9902);
        insert into torva_pcp.ficha_tecnica (id_ficha_tecnica) values (8991);
        insert into torva_pcp.ficha_tecnica_item (id_ficha_tecnica, codigo_material, quantidade) values (8991, 8502, 1);
        insert into torva_pcp.ficha_tecnica_item_sub (id_ficha_tecnica, codigo_material, codigo_material_substituto) values
          (8991, 8502, 8503);
        update torva_ven.produto set id_ficha_tecnica = 8991 where sequencial_produto = 8511;
        insert into torva_mat.item_requisicao (id_requisicao, codigo_material, quantidade, quantidade_retirada) values
          (8961, 8503, 3, 2.5);
    )"));
    const QByteArray de017 = gera(efd::PerfilEFD017());
    const QByteArray de016 = gera(efd::PerfilEFD016());
    EXPECT_EQ(diferencas(de017, de016, QStringLiteral("K2")),
              (QStringList{QStringLiteral("-|K235|09012024|M8503|2,500||"), QStringLiteral("+|K235|09012024|M8503|2,500|M8502|")}));
    // The substituted item is described in block 0 as every item the file names.
    EXPECT_TRUE(de016.contains("\r\n|0200|M8502|SAL|"));
    confere016(de016, u'K');
    EXPECT_EQ(efdteste::ConfereContagens(de017), QStringList());
}

// Purchases from producers of origin 'FE' (an item in two units, one without a DIPAM
// parameter) and 'ES', a card receipt and a bank receipt of an agency.
TEST_F(Leiaute016BlocosDE1, ValuesAddedPerUnitFromProducersAndCardReceiptsAlone)
{
    exec(QStringLiteral(R"(
        update torva_fis.apuracao_icms set gera_bloco_1400 = 1 where id_apuracao_icms = 100;
        update torva_fin.cidade set codigo_gia = 244 where id_cidade = 9002;
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, cep) values
          (541, 96, 'PRODUTOR RURAL', '12.345.678/0001-95', 'J', 'SP', '13010-000'),
          (542, 97, 'OPERADORA DE CARTOES SA', '23.232.323/0001-23', 'J', 'SP', '01310-100');
        insert into torva_fis.parametro_livros (id_parametro_livro, codigo_empresa) values (9451, 10);
        insert into torva_fis.parametro_dipam (id_parametro_livro, sequencial_categoria_entrada, codigo_ipm) values
          (9451, 9461, 'SPDIPAM01');
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie,
            numero_documento, data_emissao, data_saida_entrada, valor_total, situacao, id_entidade_dest, categoria, origem) values
          (9451, 10, 0, 1, '55', '1', 451, '2024-01-05', '2024-01-05', 150, 'A', 541, 9461, 'FE'),
          (9452, 10, 0, 1, '55', '1', 452, '2024-01-06', '2024-01-06', 30, 'A', 541, 9461, 'ES'),
          (9453, 10, 0, 1, '55', '1', 453, '2024-01-07', '2024-01-07', 20, 'A', 541, null, 'FE');
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, unidade_medida, quantidade, total_item, cfop) values
          (94511, 9451, 'BOI', 'CB', 1, 100, 1101), (94512, 9451, 'BOI', 'KG', 10, 50, 1101),
          (94521, 9452, 'BOI', 'CB', 1, 30, 1101), (94531, 9453, 'VACA', 'CB', 1, 20, 1101);
        insert into torva_pdv.cartao_operadora (id_cartao_operadora, id_entidade) values (9461, 542);
        insert into torva_pdv.cartao_tarifa (id_cartao_tarifa, id_cartao_operadora) values (9461, 9461);
        insert into torva_pdv.cupom (id_cupom, situacao, tipo_emissao_nfce, data_emissao, codigo_empresa) values
          (9461, 'A', 0, '2024-01-31 18:30', 10);
        insert into torva_pdv.cupom_recebimento (id_cupom, id_cartao_tarifa, valor) values (9461, 9461, 80.5);
        insert into torva_fin.agencia (sequencial_agencia, cnpj) values (9471, '00.360.305/0001-04');
        insert into torva_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia) values (9471, 9471);
        insert into torva_fin.especie_movimento (codigo_especie_movimento, tipo) values (9471, 'C');
        insert into torva_fis.empresa_historico_bancario_efd (codigo_empresa, codigo_historico_bancario) values (10, 51);
        insert into torva_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, codigo_empresa,
            codigo_especie_movimento, codigo_historico, origem, data, valor) values
          (9471, 9471, 10, 9471, 51, 'R', '2024-01-20 10:00', 300);
        insert into torva_fin.recebimento_titulo (sequencial_movimento_bancario, valor_bruto) values (9471, 310.25);
    )"));
    // Without the company's 1601 switch 017 writes no card receipt; 016 does.
    exec(QStringLiteral("update torva_fis.empresa set gerar_registro_1601 = 0, mov_receber_1601 = 1 where codigo_empresa = 10"));
    QByteArray de017 = gera(efd::PerfilEFD017());
    QByteArray de016 = gera(efd::PerfilEFD016());
    EXPECT_EQ(diferencas(de017, de016, QStringLiteral("1")),
              (QStringList{
                  QStringLiteral("-|1010|N|N|N|N|S|N|N|N|N|N|N|N|N|"),
                  QStringLiteral("-|1400|SPDIPAM01|3509502|180,00|"),
                  QStringLiteral("+|1010|N|N|N|N|S|N|S|N|N|N|N|N|N|"),
                  QStringLiteral("+|1400|SPDIPAM01|3509502|100,00|"),
                  QStringLiteral("+|1400|SPDIPAM01|3509502|50,00|"),
                  QStringLiteral("+|1400|VACA|3509502|20,00|"),
                  QStringLiteral("+|1601|542||80,5|0|0|"),
              }));
    confere016(de016, u'1');
    EXPECT_EQ(efdteste::ConfereContagens(de017), QStringList());
    // With the switch 017 adds the agency's bank receipts and the agency as participant; 016
    // has the card receipt alone and no agency.
    exec(QStringLiteral("update torva_fis.empresa set gerar_registro_1601 = 1 where codigo_empresa = 10"));
    de017 = gera(efd::PerfilEFD017());
    de016 = gera(efd::PerfilEFD016());
    EXPECT_EQ(diferencas(de017, de016, QStringLiteral("16")), QStringList{QStringLiteral("-|1601|360305000104||310,25|0|0|")});
    EXPECT_TRUE(de017.contains("|0150|360305000104|"));
    EXPECT_FALSE(de016.contains("|0150|360305000104|"));
    EXPECT_FALSE(de016.contains("360305000104"));
    EXPECT_EQ(efdteste::ConfereContagens(de016), QStringList());
}

}  // namespace
