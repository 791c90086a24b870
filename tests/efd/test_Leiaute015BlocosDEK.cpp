// Blocks D, E and K (K235) of layout 015 against 016 on small fixtures: each fixture run as both
// layouts and the block's lines only one of them writes.
#include "ConferenciaBlocoE.h"
#include "ConferenciaEFD.h"
#include "TesteTransacional.h"

#include "layouts/Leiaute015.h"
#include "layouts/Leiaute016.h"

#include "sql/Query.h"

namespace {

class Leiaute015BlocosDEK : public TesteTransacional {
protected:
    // The lines of E110, E111 and E116, without CR LF.
    static QStringList linhasE11(const QByteArray& arquivo)
    {
        QStringList r;
        for (const QByteArray& l : arquivo.split('\n'))
            if (l.startsWith("|E11"))
                r << QString::fromLatin1(l.trimmed());
        return r;
    }
};

// Outputs of models 08 and 57, inputs of model 57 whose rate differential has a code of its own
// and one of its category, or its own alone.
TEST_F(Leiaute015BlocosDEK, TransportMunicipalitiesOfTheirModelsAndTheCategorysAdjustmentCode)
{
    exec(QStringLiteral(R"(
        update torva_fis.empresa set gerar_registro_d197 = 1, cons_dif_aliquota_d197 = 'I' where codigo_empresa in (10, 11);
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, cep) values
          (531, 95, 'TOMADOR CAMPINEIRO LTDA', '66.777.888/0001-10', 'J', 'SP', '13010-000');
        insert into torva_mat.categoria_nota_entrada (sequencial_categoria_entrada, codigo_ajuste_dif_aliquota) values
          (9313, 'SP10090799');
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie,
            numero_documento, data_emissao, data_saida_entrada, valor_total, situacao, modalidade_frete, id_entidade_dest) values
          (9311, 10, 1, 0, '08', '2', 311, '2024-01-12', '2024-01-12', 80, 'A', 2, 531),
          (9312, 10, 1, 0, '57', '1', 312, '2024-01-13', '2024-01-13', 90, 'A', 0, 531),
          (9313, 10, 0, 1, '57', '3', 313, '2024-01-09', '2024-01-11', 100, 'A', 1, 531),
          (9314, 10, 0, 1, '57', '3', 314, '2024-01-09', '2024-01-11', 60, 'A', 1, 531);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, unidade_medida, quantidade, total_item,
            valor_contabil, cfop, cst_icms, aliquota_icms, base_calculo_icms, valor_icms, diferencial_aliquota_icms,
            base_calculo_icms_diferencial, aliquota_icms_diferencial, valor_icms_diferencial, cod_ajuste_difal) values
          (9311, 9311, 'FRETE', 'UN', 1, 80, 80, 5353, 40, 0, 0, 0, null, null, null, null, null),
          (9312, 9312, 'FRETE', 'UN', 1, 90, 90, 5353, 0, 12, 90, 10.8, null, null, null, null, null),
          (9313, 9313, 'FRETE', 'UN', 1, 100, 100, 2353, 0, 7, 100, 7, 1, 100, 5, 5, 'SP10090721'),
          (9314, 9314, 'FRETE', 'UN', 1, 60, 60, 2353, 0, 7, 60, 4.2, 1, 60, 5, 3, 'SP10090722');
        insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa) values
          (8311, 9311, 10), (8312, 9312, 10);
        insert into torva_mat.nota_entrada (sequencial_nota_entrada, id_nota_fiscal, codigo_empresa, nota_entrada,
                                            sequencial_categoria_entrada) values
          (8313, 9313, 10, '313', 9313), (8314, 9314, 10, '314', null);
        insert into torva_fis.cte (sequencial_nota_saida, chave_acesso, id_cidade_inicio_prestacao, id_cidade_fim_prestacao) values
          (8312, '35240111222333000181570010000003121000003120', 9002, 9001);
        insert into torva_fis.observacao_livro (id_observacao_livro, id_nota_fiscal, descricao) values
          (9300041, 9313, 'DIFAL DO FRETE'), (9300042, 9314, 'DIFAL SEM CATEGORIA');
    )"));
    const QByteArray de016 = gera(efd::PerfilEFD016());
    const QStringList relatorio016 = linhas(QStringLiteral("select numero from torva.clausula_in where chave = 16"));
    const QByteArray de015 = gera(efd::PerfilEFD015());
    const QStringList relatorio015 = linhas(QStringLiteral("select numero from torva.clausula_in where chave = 16"));
    EXPECT_EQ(diferencas(de016, de015, QStringLiteral("D")),
              (QStringList{
                  QStringLiteral("-|D100|1|0|531|08|00|2||311||12012024|12012024|||80,00|0,00|0|80,00|0,00|0,00|0,00|||"
                                 "3550308|3509502|"),
                  QStringLiteral("-|D197|SP10090721||FRETE|100,00|5,00|5,00|0,00|"),
                  QStringLiteral("-|D197|SP10090722||FRETE|60,00|5,00|3,00|0,00|"),
                  QStringLiteral("+|D100|1|0|531|08|00|2||311||12012024|12012024|||80,00|0,00|0|80,00|0,00|0,00|0,00|||||"),
                  QStringLiteral("+|D197|SP10090799||FRETE|100,00|5,00|5,00|0,00|"),
              }));
    // The input without a category code reaches the inconsistency report in 015 only.
    EXPECT_EQ(relatorio016, QStringList());
    EXPECT_EQ(relatorio015, QStringList{QStringLiteral("8314")});
    EXPECT_EQ(efdteste::ConfereContagens(de015), QStringList());
}

// One assessment with items of every code class, manual and automatic, FEEF and FUNDERSUL with
// the company's own codes, and an input whose rate differential the note and its category code
// differently.
TEST_F(Leiaute015BlocosDEK, AssessmentSumsEveryItemOfItsKindWithTheFixedObligationCodes)
{
    exec(QStringLiteral(R"(
        update torva_fis.empresa set gerar_registro_c197 = 1, cons_dif_aliquota_c197 = 'I' where codigo_empresa = 10;
        insert into torva_fis.tabela_obrigacao_icms (id_tabela_obrigacao_icms, codigo_obrigacao, descricao) values
          (9591, '006', 'FUNDOS');
        insert into torva_fis.parametro_livros (id_parametro_livro, codigo_empresa, id_tabela_obrigacao_feef,
            id_tabela_obrigacao_fundersul, id_tabela_obrigacao_difal, codigo_receita_feef, codigo_receita_fundersul,
            codigo_receita_difal) values (9451, 10, 9591, 9591, 9591, '1111', '2222', '3333');
        insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, extra_apuracao, efd_gia) values
          (9701, 'OUTROS DEBITOS', 'D', 0, 0, 1), (9703, 'OUTROS CREDITOS', 'C', 0, 0, 1);
        insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor,
            observacao, origem, codigo_ajuste, automatico, data_vencimento) values
          (9801, 100, 9701, 10, null, 'M', 'SP400001', 0, null),
          (9802, 100, 9701, 20, null, 'M', 'SP000001', 0, null),
          (9803, 100, 9701, 3, null, 'M', 'SP090001', 0, null),
          (9804, 100, 9703, 7, null, 'M', 'SP020001', 0, null),
          (9805, 100, 9703, 5, null, 'M', 'SP030001', 0, null),
          (9806, 100, 9701, 4, null, 'M', 'SP000002', 1, null),
          (9807, 100, 9701, 6, 'FEEF DO MES', 'F', 'SP000003', 1, null),
          (9808, 100, 9701, 2, null, 'U', 'SP000004', 1, '2024-02-15');
        insert into torva_mat.categoria_nota_entrada (sequencial_categoria_entrada, codigo_ajuste_dif_aliquota) values
          (9401, 'SP70000001');
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie,
            numero_documento, data_emissao, data_saida_entrada, valor_total, situacao, id_entidade_dest) values
          (9401, 10, 0, 1, '55', '1', 401, '2024-01-05', '2024-01-06', 100, 'A', 501);
        insert into torva_mat.nota_entrada (sequencial_nota_entrada, id_nota_fiscal, codigo_empresa, nota_entrada,
                                            sequencial_categoria_entrada) values (8401, 9401, 10, '401', 9401);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, unidade_medida, quantidade, total_item,
            cfop, cst_icms, diferencial_aliquota_icms, base_calculo_icms_diferencial, aliquota_icms_diferencial,
            valor_icms_diferencial, cod_ajuste_difal) values
          (9401, 9401, 'PECA', 'UN', 1, 100, 2556, 0, 1, 100, 9, 9, 'SP10000001');
    )"));
    const QByteArray de016 = gera(efd::PerfilEFD016());
    const QByteArray de015 = gera(efd::PerfilEFD015());
    // 016 splits the items by the code's third and fourth characters, writes the automatic items
    // of no selection nowhere, and reads the note's own code of the rate differential (no special
    // debit, no obligation); 015 totals each kind whatever the code, reports every item, and
    // takes the category's code, with the fixed obligation and revenue codes.
    EXPECT_EQ(diferencas(de016, de015, QStringLiteral("E11")),
              (QStringList{
                  QStringLiteral("-|E110|0,00|10,00|26,00|0,00|0,00|5,00|7,00|0,00|0,00|0,00|0,00|0,00|0,00|8,00|"),
                  QStringLiteral("-|E116|006|6|05022024|1111||||Fundo Estadual de Equilíbrio Fiscal de Mato Grosso - FEEF/MT|012024|"),
                  QStringLiteral("-|E116|006|2|15022024|2222||||Recolhimento da contribuição destinada ao FUNDERSUL|012024|"),
                  QStringLiteral("+|E110|0,00|0,00|39,00|0,00|0,00|0,00|12,00|0,00|0,00|0,00|0,00|0,00|0,00|17,00|"),
                  QStringLiteral("+|E111|SP000002|OUTROS DEBITOS|4|"),
                  QStringLiteral("+|E111|SP000003|FEEF DO MES|6|"),
                  QStringLiteral("+|E116|090|6|05022024|9800||||Fundo Estadual de Equilíbrio Fiscal de Mato Grosso - FEEF/MT|012024|"),
                  QStringLiteral("+|E116|090|2|15022024|910||||Recolhimento da contribuição destinada ao FUNDERSUL|012024|"),
                  QStringLiteral("+|E116|090|9|10022024|11410||||Diferencial de Aliquota|012024|"),
              }));
    EXPECT_EQ(efdteste::ConfereContagens(de015), QStringList());
}

// The company's switches make the rate differential an extra-assessment item (outside the
// balance): 015 leaves it out of the total of debit adjustments and carries it as a special debit
// that E116 pays; the balance adds up.
TEST_F(Leiaute015BlocosDEK, ExtraAssessmentDebitIsASpecialDebitThatE116Pays)
{
    exec(QStringLiteral(R"(
        update torva_fis.empresa set gerar_registro_c197 = 1, cons_dif_aliquota_c197 = 'I', gera_ajuste_difal_e110 = 1,
               gera_extra_apuracao_difal_e110 = 1 where codigo_empresa = 10;
        update torva_fis.apuracao_icms set valor_saida = 100, valor_entrada = 50, saldo_devedor = 70,
               imposto_recolher = 70 where id_apuracao_icms = 100;
        insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, extra_apuracao, efd_gia) values
          (9701, 'OUTROS DEBITOS', 'D', 0, 0, 1), (9705, 'DIFERENCIAL DE ALIQUOTA', 'D', 0, 1, 1);
        insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor,
            origem, codigo_ajuste, automatico, tipo_ajuste) values
          (9811, 100, 9701, 20, 'M', 'SP000001', 0, null),
          (9812, 100, 9705, 95.72, 'M', 'SP050001', 1, 'DA');
    )"));
    EXPECT_EQ(linhasE11(gera(efd::PerfilEFD015())),
              (QStringList{
                  QStringLiteral("|E110|100,00|0,00|20,00|0,00|50,00|0,00|0,00|0,00|0,00|70,00|0,00|70,00|0,00|95,72|"),
                  QStringLiteral("|E111|SP000001|OUTROS DEBITOS|20|"),
                  QStringLiteral("|E111|SP050001|DIFERENCIAL DE ALIQUOTA|95,72|"),
                  QStringLiteral("|E116||70|||||||012024|"),
                  QStringLiteral("|E116|090|95,72|10022024|11410||||Diferencial de Aliquota|012024|"),
              }));
}

// The automatic presumed credit under a document's code (10 characters) is an adjustment of
// credit, not an E111 line (those take the assessment table's codes), and C197 carries it under
// the invoice it came from: E110's adjustments of credit are the C197 lines', the balance adds up.
TEST_F(Leiaute015BlocosDEK, PresumedCreditUnderADocumentCodeIsNoE111Line)
{
    exec(QStringLiteral(R"(
        update torva_fis.apuracao_icms set valor_saida = 100, valor_entrada = 50, saldo_devedor = 21.89,
               imposto_recolher = 21.89, gera_registro_c197 = 1 where id_apuracao_icms = 100;
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, serie, numero_documento,
            data_emissao, data_saida_entrada, valor_total, total_produtos, forma_pagamento, modalidade_frete, id_entidade_dest,
            modelo, gerarregistroitem) values
          (9701, 10, 1, 0, '1', 701, '2024-01-07', '2024-01-07', 401.57, 401.57, 0, 9, 620, '55', 1);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, quantidade, unidade_medida, total_item,
            cst_icms, cfop, base_calculo_icms, aliquota_icms, valor_icms, cod_ajuste_credito_presumido,
            aliquota_credito_presumido, base_credito_presumido, valor_credito_presumido) values
          (97011, 9701, 'P1', 1, 'UN', 401.57, 0, 5102, 401.57, 18, 72.28, 'SP20000007', 7, 401.57, 28.11);
        insert into torva_fis.observacao_livro (id_observacao_livro, id_nota_fiscal, descricao) values
          (970001, 9701, 'CREDITO PRESUMIDO');
        insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, extra_apuracao, efd_gia) values
          (9703, 'CREDITO PRESUMIDO', 'C', 0, 0, 1);
        insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor,
            origem, codigo_ajuste, automatico, tipo_ajuste) values
          (9813, 100, 9703, 28.11, 'M', 'SP20000007', 1, null);
    )"));
    const QByteArray de015 = gera(efd::PerfilEFD015());
    EXPECT_EQ(linhasE11(de015),
              (QStringList{
                  QStringLiteral("|E110|100,00|0,00|0,00|0,00|50,00|28,11|0,00|0,00|0,00|21,89|0,00|21,89|0,00|0,00|"),
                  QStringLiteral("|E116||21,89|||||||012024|"),
              }));
    EXPECT_TRUE(de015.contains(QString::fromUtf8("|C197|SP20000007|CRÉDITO PRESUMIDO||401,57|7,00|28,11|0,00|\r\n").toLatin1()));
    static const efdteste::TabelaLeiaute leiaute = efdteste::CarregaLeiaute306(QStringLiteral(EFD_DATA_DIR));
    for (const QString& f : efdteste::ConfereBlocoE(de015, leiaute))
        EXPECT_FALSE(f.contains(QStringLiteral("VL_AJ_CREDITOS")) || f.contains(QStringLiteral("VL_SLD_APURADO"))) << f.toStdString();
}

// Supplies of an order whose product has no technical sheet and deboning inputs that include the
// produced product; the consumption of a window that starts before the period keeps its date.
TEST_F(Leiaute015BlocosDEK, ConsumptionNeedsTheSheetKeepsTheProducedItemAndItsOwnDate)
{
    exec(QString::fromUtf8(PRODUCAO_JANEIRO));
    exec(QStringLiteral(R"(
        insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd) values
          (8507, 'DIANTEIRO', 'P', 'KG', 9901);
        insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao,
                                       codigo_unidade_medida, id_grupo_materia_prima) values
          (8514, 'P-IN1', 8507, 1, 'DIANTEIRO', 'KG', 8621);
        insert into torva_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp) values (8951, 8701);
        insert into torva_pec.pesagem_desossa (id_ordem_producao, sequencial_produto, id_lote_entrada, peso, data) values
          (8951, 8514, 8801, 30, '2024-01-06 08:00'), (8951, 8511, 8801, 10, '2024-01-07 08:00');
        insert into torva_mat.item_requisicao (id_requisicao, codigo_material, quantidade, quantidade_retirada) values
          (8961, 8502, 3, 2.5);
    )"));
    const QByteArray de016 = gera(efd::PerfilEFD016());
    QByteArray de015 = gera(efd::PerfilEFD015());
    // Without a sheet the product's supplies and deboning are left out in 015.
    EXPECT_EQ(diferencas(de016, de015, QStringLiteral("K235")),
              (QStringList{QStringLiteral("-|K235|06012024|P-IN1|32,000||"), QStringLiteral("-|K235|09012024|M8502|2,500||")}));
    // With its sheet 015 has them again, and deboning counts the produced product among its inputs.
    exec(QStringLiteral("insert into torva_pcp.ficha_tecnica (id_ficha_tecnica) values (8991);"
                        "update torva_ven.produto set id_ficha_tecnica = 8991 where sequencial_produto = 8511"));
    de015 = gera(efd::PerfilEFD015());
    EXPECT_EQ(diferencas(de016, de015, QStringLiteral("K235")),
              (QStringList{QStringLiteral("-|K235|06012024|P-IN1|32,000||"), QStringLiteral("+|K235|06012024|P-IN1|24,000||"),
                           QStringLiteral("+|K235|07012024|P-K1|8,000||")}));
    EXPECT_EQ(efdteste::ConfereContagens(de015), QStringList());

    // A consumption window that starts before the period (015's orders keep their start): the
    // supplies are dated by the day they were served, 016 moves them to the period start.
    auto consumo = [](const efd::Perfil& perfil) {
        sql::Query q(*link);
        q.SetSQL(perfil.TextoConsulta(QStringLiteral("Q_RegistroK235_Insumos")));
        q.ParamByName(QStringLiteral("codigo_empresa")).SetInteger(10);
        q.ParamByName(QStringLiteral("escopo_grupo")).SetString(perfil.EscopoGrupo);
        // Only the form that moves the date names the period start.
        if (sql::Param* inicio = q.FindParam(QStringLiteral("data_inicial")))
            inicio->SetDate(QDate(2024, 1, 1));
        q.ParamByName(QStringLiteral("dt_inicio")).SetString(QStringLiteral("{2023-12-28}"));
        q.ParamByName(QStringLiteral("dt_final_janela")).SetString(QStringLiteral("{2024-01-20}"));
        q.ParamByName(QStringLiteral("codigo_produto")).SetString(QStringLiteral("{P-K1}"));
        q.Open();
        return q.FieldByName(QStringLiteral("dt_saida")).AsString();
    };
    exec(QStringLiteral("update torva_mat.requisicao set data_atendimento = '2023-12-29' where id_requisicao = 8961"));
    EXPECT_EQ(consumo(efd::PerfilEFD016()), QStringLiteral("01012024"));
    EXPECT_EQ(consumo(efd::PerfilEFD015()), QStringLiteral("29122023"));
}

}  // namespace
