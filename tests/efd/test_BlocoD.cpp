// Block D of layout 018: the communication and telecommunication bills of the registration
// group (D500 with its items D510 and its summary D590), the cancelled and voided ones, and the
// outputs a profile-B company leaves out.
#include "BlocoTeste.h"

namespace {

class BlocoD : public BlocoTeste {
protected:
    void SetUp() override
    {
        limpa();
        EFDTeste::SetUp();
        exec(QString::fromUtf8(CONTAS));
    }
    void TearDown() override { limpa(); }
    static void limpa()
    {
        exec(QStringLiteral("delete from torva_nfe.item_nota where id_nota_fiscal between 9081 and 9089;"
                            "delete from torva_nfe.nota_fiscal where id_nota_fiscal between 9081 and 9089;"
                            "delete from torva_ven.entidade where id_entidade = 503;"
                            "delete from torva_mat.material where codigo_material = 8101;"
                            "delete from torva_fis.classificacao_item_nfe where id_classificacao_item_nfe = 9191;"));
    }

    // An input bill of company 10, two-item output of its second code 11, a cancelled and a
    // voided output of company 10.
    static constexpr const char* CONTAS = R"(
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf) values
          (503, 79, 'OPERADORA DE TELEFONIA', '55.666.777/0001-81', 'J', 'SP');
        insert into torva_fis.classificacao_item_nfe (id_classificacao_item_nfe, codigo) values (9191, '0104');
        insert into torva_mat.material (codigo_material, id_classificacao_item_nfe) values (8101, 9191);
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie,
            numero_documento, data_emissao, data_saida_entrada, valor_total, situacao, id_entidade_dest) values
          (9081, 10, 0, 1, '22', ' 1 ', 5001, '2024-01-03', '2024-01-05', 150, null, 503),
          (9082, 11, 1, 0, '21', 'U', 7001, '2024-01-10', '2024-01-10', 300, null, 503),
          (9083, 10, 1, 0, '21', '1', 7002, '2024-01-12', '2024-01-12', 50, 'C', 503),
          (9084, 10, 1, 0, '21', '1', 7003, '2024-01-13', '2024-01-13', 60, 'I', 503);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_material, codigo_produto, unidade_medida, quantidade,
            total_item, valor_desconto, valor_contabil, cfop, cst_icms, aliquota_icms, base_calculo_icms, valor_icms,
            valor_pis, valor_cofins) values
          (9181, 9081, 8101, 'SRV-E', 'UN', 1, 150, 0, 150, 1303, 0, 25, 150, 37.5, null, null),
          (9182, 9082, 8101, 'SRV-1', 'UN', 1, 100, 0, 100, 5303, 0, 25, 100, 25, 1.65, 7.6),
          (9183, 9082, 8101, 'SRV-2', ' UN ', 2.5, 200, 0, 200, 5307, 40, 0, 0, 0, null, null),
          (9184, 9083, 8101, 'SRV-1', 'UN', 1, 50, 0, 50, 5303, 0, 25, 50, 12.5, null, null),
          (9185, 9084, 8101, 'SRV-1', 'UN', 1, 60, 0, 60, 5303, 0, 25, 60, 15, null, null);
    )";
};

TEST_F(BlocoD, OnlyTelecomBillsWriteTheD500GroupWhateverTheBatch)
{
    const QString esperado = QStringLiteral(
        "|D001|0|\n"
        "|D500|0|1|503|22|00|1||5001|03012024|05012024|150,00|0,00|150,00|0|0|0|150,00|37,50||0,00|0,00||1|\n"
        "|D590|000|1303|25,00|150,00|150,00|37,50|0,00|0,00|0,00||\n"
        "|D500|1|0|503|21|00|U||7001|10012024|10012024|300,00|0,00|300,00|0|0|0|100,00|25,00||1,65|7,60||1|\n"
        "|D510|1|SRV-1|0104|1,000|UN|100,00|0,00|000|5303|100,00|25,00|25,00|0,00|0,00|0|503|1,65|7,60||\n"
        "|D510|2|SRV-2|0104|2,500|UN|200,00|0,00|040|5307|0,00|0,00|0,00|0,00|0,00|0|503|0,00|0,00||\n"
        "|D590|000|5303|25,00|100,00|100,00|25,00|0,00|0,00|0,00||\n"
        "|D590|040|5307|0,00|200,00|0,00|0,00|0,00|0,00|0,00||\n"
        "|D500|1|0||21|02|1||7002|12012024|||||||||||||||\n"
        "|D990|10|");
    for (int lote : {1, 2, 1000}) {
        SCOPED_TRACE(lote);
        const QByteArray arquivo = gera(100, lote);
        EXPECT_EQ(bloco(arquivo, "D"), esperado);
        EXPECT_EQ(bloco(arquivo, "9900|D"),
                  QStringLiteral("|9900|D001|1|\n|9900|D500|3|\n|9900|D510|2|\n|9900|D590|3|\n|9900|D990|1|"));
        confereBloco(arquivo, 'D');
    }
}

TEST_F(BlocoD, AProfileBCompanyLeavesItsOutputsOutAndWithoutBillsTheBlockIsEmpty)
{
    exec(QStringLiteral("update torva_fis.empresa set perfil_efd = 'B' where codigo_empresa in (10, 11)"));
    EXPECT_EQ(bloco(gera(100), "D").section(u'\n', 0, 1),
              QStringLiteral("|D001|0|\n"
                             "|D500|0|1|503|22|00|1||5001|03012024|05012024|150,00|0,00|150,00|0|0|0|150,00|37,50||0,00|0,00||1|"));
    exec(QStringLiteral("update torva_nfe.nota_fiscal set data_saida_entrada = '2024-02-01' where id_nota_fiscal = 9081"));
    EXPECT_EQ(bloco(gera(100), "D"), QStringLiteral("|D001|1|\n|D990|2|"));
}

}  // namespace
