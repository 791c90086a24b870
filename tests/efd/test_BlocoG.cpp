// CIAP in layout 018: block 0's assets, accounts and cost centres and block G over January 2024
// of company 10's registration group: an asset in use with its purchase document, one acquired
// in the month, one written off in it, one aggregated to a principal asset without instalments,
// assets of another group and written off before the month.
#include "BlocoTeste.h"

namespace {

// Rows go in with fixed ids and come out again around each test, so the expected lines can name
// 9601 or 512 literally. The tests cut the data down by SQL, run the export and compare whole
// blocks of the file.
class BlocoG : public BlocoTeste {
protected:
    void SetUp() override
    {
        // Cleans first: a run that stopped halfway may have left rows with the same fixed ids, and
        // the inserts would meet them again.
        limpa();
        EFDTeste::SetUp();
        exec(QString::fromUtf8(CIAP));
    }
    void TearDown() override { limpa(); }
    // Rows that point at others go before those they point at: assets before the purchase item,
    // items before their documents, the supplier last. The first two tables are emptied whole, not
    // by id. A new fixture row must fall in the id ranges given here or get its own delete.
    static void limpa()
    {
        exec(QStringLiteral(
            "delete from torva_fis.conta_corrente_ciap; delete from torva_fis.bem_agregado;"
            "delete from torva_fis.bem where id_bem between 9701 and 9709;"
            "delete from torva_mat.item_entrada where sequencial_item_entrada = 9881;"
            "delete from torva_nfe.item_nota where id_nota_fiscal between 9881 and 9889;"
            "delete from torva_nfe.nota_fiscal where id_nota_fiscal between 9881 and 9889;"
            "delete from torva_fis.categoria where id_categoria = 9501;"
            "delete from torva_fis.conta_contabil where codigo_conta_contabil = 7101;"
            "delete from torva_ger.objeto_custo where codigo_objeto_custo in (9601, 9602);"
            "delete from torva_ven.entidade where id_entidade = 512;"));
    }

    // Texts carry stray spaces on purpose: ' Máquinas   e  equipamentos ' is expected as 'Maquinas
    // e equipamentos'. Asset 9702 is of company 11 and is written, 9706 is of company 20 and is
    // not; 9707 has a January instalment but was written off in December, so it stays out. The
    // December instalment of 9701 must not enter January's sums.
    static constexpr const char* CIAP = R"(
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf) values
          (512, 512, 'FORNECEDOR DE MAQUINAS LTDA', '55.666.777/0001-81', 'J', 'SP');
        insert into torva_fis.conta_contabil (codigo_conta_contabil, conta, descricao, classificacao, grupo_contas, ativa,
                                              codigo_empresa, data_criacao, possui_filhos, nivel) values
          (7101, '10', ' Máquinas   e  equipamentos ', '1.2.3.01', '01', 1, 10, null, 0, 4);
        insert into torva_fis.categoria (id_categoria, descricao, codigo_conta_aquisicao) values (9501, 'MAQUINAS', 7101);
        insert into torva_ger.objeto_custo (codigo_objeto_custo, descricao, data_criacao, ativo) values
          (9601, 'PRODUCAO  LINHA 1', '2008-01-02 08:00', 1), (9602, 'ENCERRADO', null, 0);
        insert into torva_fis.bem (id_bem, codigo_bem, descricao, codigo_empresa, data_aquisicao, data_baixa, valor_original_ciap,
                                   sequencial_item_entrada, id_categoria, codigo_objeto_custo, observacao_local, vida_util) values
          (9701, 'BEM-ANTIGO', 'TORNO MECANICO', 10, '2023-03-10', null, 480, 9881, 9501, 9601, 'GALPAO 1', 10),
          (9702, 'BEM-NOVO', 'FRESADORA', 11, '2024-01-15', null, 120, null, 9501, 9601, null, 5),
          (9703, 'BEM-BAIXADO', 'PRENSA', 10, '2022-05-01', '2024-01-20', 240, null, 9501, 9602, 'GALPAO 2', 10),
          (9704, 'BEM-AGREGADO', 'MOTOR DA PRENSA', 10, '2023-06-01', null, 96, null, 9501, 9601, 'GALPAO 2', 5),
          (9705, 'BEM-PRINCIPAL', 'LINHA DE MONTAGEM', 10, '2021-01-01', null, null, null, 9501, 9601, ' ', 20),
          (9706, 'BEM-OUTRO', 'DE OUTRA EMPRESA', 20, '2023-01-01', null, 50, null, 9501, 9601, null, 10),
          (9707, 'BEM-VELHO', 'BAIXADO ANTES', 10, '2020-01-01', '2023-12-15', 50, null, 9501, 9601, null, 10);
        insert into torva_fis.bem_agregado (id_bem, id_agregado) values (9705, 9704);
        insert into torva_fis.conta_corrente_ciap (id_bem, numero_parcela, valor, data_referencia, ativo) values
          (9701, 11, 10, '2024-01-01', 1), (9702, 1, 2.5, '2024-01-01', 1), (9703, 21, 5, '2024-01-01', 1),
          (9703, 22, 5, '2024-01-01', 0), (9704, 8, 2, '2024-01-01', 1), (9706, 3, 1, '2024-01-01', 1),
          (9707, 30, 1, '2024-01-01', 0), (9701, 10, 10, '2023-12-01', 1);
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie,
            numero_documento, data_emissao, data_saida_entrada, valor_total, chave_acesso, id_entidade_dest) values
          (9881, 10, 0, 1, '55', ' 1 ', 4321, '2023-03-08', '2023-03-10', 4000, '35230355666777000181550010000043211000043210', 512),
          (9882, 10, 1, 0, '55', '1', 77, '2024-01-10', '2024-01-10', 1500, null, 512);
        -- Two items of one output: G110's total of outputs is the document's 1500 once, not once per item.
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, unidade_medida, quantidade, total_item,
            valor_contabil, cfop, cst_icms, aliquota_icms, base_calculo_icms, valor_icms) values
          (9981, 9881, 'MAQ-1', ' UN ', 1.2345, 4000, 4000, 1551, 0, 12, 4000, 480),
          (9982, 9882, 'PRD-1', 'UN', 1, 1000, 1000, 5101, 0, 18, 1000, 180),
          (9983, 9882, 'PRD-2', 'UN', 1, 500, 500, 5101, 40, 0, 0, 0);
        insert into torva_mat.item_entrada (sequencial_item_entrada, id_item_nota, quantidade) values (9881, 9981, 1.2345);
    )";
    // Joins assets, accounts, cost centres and block G with a line break between them even when a
    // part is empty: with nothing to declare, three breaks stand before G001.
    static QString ciap(const QByteArray& arquivo)
    {
        return bloco(arquivo, "03") + QLatin1Char('\n') + bloco(arquivo, "05") + QLatin1Char('\n') + bloco(arquivo, "06") +
               QLatin1Char('\n') + bloco(arquivo, "G");
    }
};

TEST_F(BlocoG, AssetsAccountsCostCentresAndTheirMovementsWhateverTheBatch)
{
    // Assets come in order of code, each 0300 followed by its 0305, which ends in vida_util as
    // months: 10 years give 120. BEM-PRINCIPAL has no instalment and is declared because
    // BEM-AGREGADO names it. In G110, 1056,00 is the sum of the SI lines, 96 + 480 + 240 + 240,
    // without the 120 of the IM line; 24,50 is 2 + 10 + 5 + 5 + 2,50; 1000 of 1500 gives 0,6667,
    // and 24,50 times that 16,33. G990 is 13: eight G125 and five other lines.
    const QString esperado = QStringLiteral(
        "|0300|BEM-AGREGADO|2|MOTOR DA PRENSA|BEM-PRINCIPAL|1.2.3.01|48|\n"
        "|0305|9601|GALPAO 2|60|\n"
        "|0300|BEM-ANTIGO|1|TORNO MECANICO||1.2.3.01|48|\n"
        "|0305|9601|GALPAO 1|120|\n"
        "|0300|BEM-BAIXADO|1|PRENSA||1.2.3.01|48|\n"
        "|0305|9602|GALPAO 2|120|\n"
        "|0300|BEM-NOVO|1|FRESADORA||1.2.3.01|48|\n"
        "|0305|9601|.|60|\n"
        "|0300|BEM-PRINCIPAL|1|LINHA DE MONTAGEM||1.2.3.01|48|\n"
        "|0305|9601|.|240|\n"
        "|0500|31012024|01|A|4|1.2.3.01|Maquinas e equipamentos|\n"
        "|0600|02012008|9601|PRODUCAO LINHA 1|\n"
        "|G001|0|\n"
        "|G110|01012024|31012024|1056,00|24,50|1000,00|1500,00|0,6667|16,33|0,00|\n"
        "|G125|BEM-AGREGADO|01012024|SI|96,00|0,00|0,00|0,00|008|2,00|\n"
        "|G125|BEM-ANTIGO|01012024|SI|480,00|0,00|0,00|0,00|011|10,00|\n"
        "|G130|1|512|55|1|4321|35230355666777000181550010000043211000043210|08032023||\n"
        "|G140|1|MAQ-1|1,23400|UN|480,00|0,00|0,00|0,00|\n"
        "|G125|BEM-BAIXADO|01012024|BA|0,00|0,00|0,00|0,00|000|0,00|\n"
        "|G125|BEM-BAIXADO|01012024|BA|0,00|0,00|0,00|0,00|000|0,00|\n"
        "|G125|BEM-BAIXADO|20012024|OT|0,00|0,00|0,00|0,00|000|0,00|\n"
        "|G125|BEM-BAIXADO|01012024|SI|240,00|0,00|0,00|0,00|021|5,00|\n"
        "|G125|BEM-BAIXADO|01012024|SI|240,00|0,00|0,00|0,00|022|5,00|\n"
        "|G125|BEM-NOVO|15012024|IM|120,00|0,00|0,00|0,00|001|2,50|\n"
        "|G990|13|");
    // A batch of 1 and one of 1000 must give the same text, so an asset with several instalments,
    // as BEM-BAIXADO with its two, is neither cut nor repeated where one batch ends.
    for (int lote : {1, 1000}) {
        SCOPED_TRACE(lote);
        const QByteArray arquivo = gera(100, lote);
        EXPECT_EQ(ciap(arquivo), esperado);
        EXPECT_EQ(bloco(arquivo, "9900|0[356]"), QString());
        QStringList contagens;
        // The 9900 lines are gathered register by register in this order. G125 gives 8: five lines
        // of BEM-BAIXADO and one each of the other three assets with instalments.
        for (const char* r : {"0300", "0305", "0500", "0600", "G001", "G110", "G125", "G130", "G140", "G990"})
            contagens << bloco(arquivo, (QByteArray("9900|") + r).constData());
        EXPECT_EQ(contagens.join(u'\n'),
                  QStringLiteral("|9900|0300|5|\n|9900|0305|5|\n|9900|0500|1|\n|9900|0600|1|\n|9900|G001|1|\n"
                                 "|9900|G110|1|\n|9900|G125|8|\n|9900|G130|1|\n|9900|G140|1|\n|9900|G990|1|"));
        confereBloco(arquivo, 'G');
        EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, leiaute316(),
                                           {QStringLiteral("0300"), QStringLiteral("0305"), QStringLiteral("0500"),
                                            QStringLiteral("0600")}),
                  QStringList());
    }
}

// The month's rules one at a time: without CIAP rows nothing of CIAP is written; an asset
// written off after the month was in use in it, so G125 names it and block 0 declares it, its
// account and its cost centre; without outputs the share is 0.
TEST_F(BlocoG, WithoutRowsAssetsOrOutputs)
{
    struct Caso {
        const char* nome;
        const char* sql;
        QString esperado;
    };
    // In the second case clearing sequencial_item_entrada also takes G130 and G140 away, so G990
    // is 4, and the instalment of 10 times 0,6667 gives 6,67. In the third only the issue date
    // moves to February while data_saida_entrada stays in January, so the zeros expected for
    // outputs show that the issue date decides the month. BEM-NOVO comes in during January, so its
    // 120 is not in the opening balance, 0,00.
    const Caso casos[] = {
        {"no CIAP row in the month", "delete from torva_fis.conta_corrente_ciap where data_referencia = '2024-01-01'",
         QStringLiteral("\n\n\n|G001|1|\n|G990|2|")},
        {"only an asset written off after the month",
         "delete from torva_fis.conta_corrente_ciap where id_bem <> 9701 or data_referencia <> '2024-01-01';"
         "update torva_fis.bem set data_baixa = '2024-03-10', sequencial_item_entrada = null where id_bem = 9701",
         QStringLiteral("|0300|BEM-ANTIGO|1|TORNO MECANICO||1.2.3.01|48|\n|0305|9601|GALPAO 1|120|\n"
                        "|0500|31012024|01|A|4|1.2.3.01|Maquinas e equipamentos|\n"
                        "|0600|02012008|9601|PRODUCAO LINHA 1|\n"
                        "|G001|0|\n"
                        "|G110|01012024|31012024|480,00|10,00|1000,00|1500,00|0,6667|6,67|0,00|\n"
                        "|G125|BEM-ANTIGO|01012024|SI|480,00|0,00|0,00|0,00|011|10,00|\n"
                        "|G990|4|")},
        {"no output in the month",
         "delete from torva_fis.conta_corrente_ciap where id_bem <> 9702;"
         "update torva_nfe.nota_fiscal set data_emissao = '2024-02-01' where id_nota_fiscal = 9882",
         QStringLiteral("|0300|BEM-NOVO|1|FRESADORA||1.2.3.01|48|\n|0305|9601|.|60|\n"
                        "|0500|31012024|01|A|4|1.2.3.01|Maquinas e equipamentos|\n"
                        "|0600|02012008|9601|PRODUCAO LINHA 1|\n"
                        "|G001|0|\n"
                        "|G110|01012024|31012024|0,00|2,50|0,00|0,00|0,0000|0,00|0,00|\n"
                        "|G125|BEM-NOVO|15012024|IM|120,00|0,00|0,00|0,00|001|2,50|\n"
                        "|G990|4|")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from the whole data again: its SQL deletes and updates rows, and
        // without the reset the second case would find no January instalment left by the first.
        TearDown();
        SetUp();
        exec(QString::fromLatin1(c.sql));
        const QByteArray arquivo = gera(100);
        EXPECT_EQ(ciap(arquivo), c.esperado);
        confereBloco(arquivo, 'G');
    }
}

}  // namespace
