// Block D of layout 018: the communication and telecommunication bills of the registration
// group (D500 with its items D510 and its summary D590), the cancelled and voided ones, and the
// outputs a profile-B company leaves out.
#include "BlocoTeste.h"

namespace {

// Fixture with a small set of bills in committed rows of fixed ids. Each test starts from CONTAS
// as inserted, so a test may update the rows freely. The ids are kept apart from those of the
// transport fixture below (documents 9081 to 9089 here, 9091 to 9099 there), so neither limpa
// touches the other's documents.
class BlocoD : public BlocoTeste {
protected:
    void SetUp() override
    {
        // Rows left by a run that stopped before TearDown would clash with the fixed ids or be
        // written twice, so they go first. This runs ahead of the base set-up, so exec has to work
        // by then.
        limpa();
        EFDTeste::SetUp();
        // Comes after the base set-up because CONTAS refers to companies 10 and 11 without
        // inserting them.
        exec(QString::fromUtf8(CONTAS));
    }
    // The inserted rows outlive the test, so they are deleted here to keep them out of the
    // documents that other tests count.
    void TearDown() override { limpa(); }
    // Deletes by key alone and does nothing when the rows are absent, which lets SetUp call it on
    // a clean database. It is static, so it can rely on no state of the fixture object.
    static void limpa()
    {
        // The order goes from the referring row to the one referred to: items name the document
        // and the material, documents name the entity, the material names its classification.
        // Items are found by their document, so a new bill numbered up to 9089 is covered as it
        // stands, while a new entity, material or classification needs its own id added here.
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

// Compares the whole block as text, so field order, number format, line order and the closing
// count are all fixed at once. A change to CONTAS has to be carried into the D500, D510 and D590
// lines, into D990 and into the 9900 counts.
TEST_F(BlocoD, OnlyTelecomBillsWriteTheD500GroupWhateverTheBatch)
{
    // The input 5001 has a D590 but no D510, while the output 7001 has both. Its total of 300,00
    // is 100 + 200, yet its base is 100,00 and its tax 25,00, since the item of CST 40 brings
    // none. The cancelled 7002 keeps only its identification and document date, and 7003, of
    // situation 'I', has no line. The padded ' 1 ' and ' UN ' come out trimmed. D990 counts
    // itself: 1 + 3 + 2 + 3 + 1 = 10.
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
    // With a batch of 1 each bill is fetched alone, with 2 the set is split between batches, and
    // with 1000 it fits in one. The same text each time shows that children stay under their own
    // bill and that no total depends on where a batch ends.
    for (int lote : {1, 2, 1000}) {
        SCOPED_TRACE(lote);
        const QByteArray arquivo = gera(100, lote);
        EXPECT_EQ(bloco(arquivo, "D"), esperado);
        // The prefix picks the lines of register 9900 that speak of block D. Their counts add up
        // to the 10 that D990 declares.
        EXPECT_EQ(bloco(arquivo, "9900|D"),
                  QStringLiteral("|9900|D001|1|\n|9900|D500|3|\n|9900|D510|2|\n|9900|D590|3|\n|9900|D990|1|"));
        confereBloco(arquivo, 'D');
    }
}

// The two halves depend on each other: the first shows the input surviving under profile B, the
// second moves that input out of the month, so that an empty block can only mean the outputs were
// left out.
TEST_F(BlocoD, AProfileBCompanyLeavesItsOutputsOutAndWithoutBillsTheBlockIsEmpty)
{
    // Both codes are changed because the outputs are divided between them: 7001 belongs to company
    // 11 and 7002 to company 10.
    exec(QStringLiteral("update torva_fis.empresa set perfil_efd = 'B' where codigo_empresa in (10, 11)"));
    // Only the first two lines are compared, which is enough to show the input bill opening the
    // block; what follows it is left to the next check.
    EXPECT_EQ(bloco(gera(100), "D").section(u'\n', 0, 1),
              QStringLiteral("|D001|0|\n"
                             "|D500|0|1|503|22|00|1||5001|03012024|05012024|150,00|0,00|150,00|0|0|0|150,00|37,50||0,00|0,00||1|"));
    // Only the entry date moves to February and the issue date stays 3 January, so the check also
    // fixes that an input belongs to the month of its entry.
    exec(QStringLiteral("update torva_nfe.nota_fiscal set data_saida_entrada = '2024-02-01' where id_nota_fiscal = 9081"));
    // The outputs are still dated January at this point. The 1 in D001 marks a block without data,
    // and D990 counts the two lines that remain.
    EXPECT_EQ(bloco(gera(100), "D"), QStringLiteral("|D001|1|\n|D990|2|"));
}

}  // namespace

namespace {

// The transport documents of January 2024: an interstate output CT-e with two observations and
// FUNDERSUL, a cancelled output CT-e, a model-08 conhecimento carrying two senders' goods, an
// input CT-e of the second code with a rate differential, an ordinary and a CAT 66 observation,
// and an input CT-e whose rate differential has no adjustment code.
class BlocoDTransporte : public BlocoTeste {
protected:
    void SetUp() override
    {
        limpa();
        // Has to precede the insert: TRANSPORTE updates companies 10 and 11 and names cities 9001
        // and 9002 without creating them. An update that finds no company changes nothing and
        // raises no error, so the D197 lines would simply be missing.
        EFDTeste::SetUp();
        exec(QString::fromUtf8(TRANSPORTE));
    }
    void TearDown() override { limpa(); }
    // Works on three number ranges: 9091 to 9099 for documents and freights, 8091 to 8099 for the
    // entry and exit notes, 511 to 514 for the entities. A row added to the fixture outside them
    // would stay behind after the test.
    static void limpa()
    {
        // Adjustments go before the observations they name, freights and CT-e rows before the exit
        // notes, items before documents, documents before entities, and the postal code before its
        // city.
        exec(QStringLiteral(
            "delete from torva_nfe.nota_fiscal_ajuste where id_nota_fiscal between 9091 and 9099;"
            "delete from torva_fis.observacao_livro where id_nota_fiscal between 9091 and 9099;"
            "delete from torva_pec.frete_ctrc where id_frete_ctrc between 9091 and 9099;"
            "delete from torva_fis.cte where sequencial_nota_saida between 8091 and 8099;"
            "delete from torva_mat.nota_saida where sequencial_nota_saida between 8091 and 8099;"
            "delete from torva_mat.nota_entrada where sequencial_nota_entrada between 8091 and 8099;"
            "delete from torva_nfe.item_nota where id_nota_fiscal between 9091 and 9099;"
            "delete from torva_nfe.nota_fiscal where id_nota_fiscal between 9091 and 9099;"
            "delete from torva_ven.entidade where id_entidade between 511 and 514;"
            "delete from torva_fin.cep where cep = '20040-002';"
            "delete from torva_fin.cidade where id_cidade = 9003;"));
    }

    // Many values are there to exercise a conversion. The plate ' ABC1D234X ' is trimmed and cut
    // to ABC1D23, 12.7 volumes become 12, the registration 'ISENTO' becomes an empty field, a null
    // CST is written 040, and the value 300.004 is written 300,00. The observation 'PRIMEIRA
    // OBSERVACAO' must keep its line break, since the test expects a space in its place. Documents
    // 9095 and 9096 are goods invoices of model 55: they get no D100 and appear only as the D162
    // lines of the freight that carried them.
    static constexpr const char* TRANSPORTE = R"(
        update torva_fis.empresa set gerar_registro_d197 = 1, cons_dif_aliquota_d197 = 'I' where codigo_empresa in (10, 11);
        insert into torva_fin.cidade (id_cidade, codigo, codigo_municipio_ibge, uf, descricao) values
          (9003, 3, 3304557, 'RJ', 'RIO DE JANEIRO');
        insert into torva_fin.cep (cep, codigo_cidade) values ('20040-002', 9003);
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, rg_inscricao, uf, cep) values
          (511, 81, 'TOMADOR CARIOCA LTDA', '66.777.888/0001-10', 'J', '12.345.678', 'RJ', '20040-002'),
          (512, 82, 'REMETENTE UM LTDA', '77.888.999/0001-20', 'J', '110.042.490.115', 'SP', '13010-000'),
          (513, 83, 'DESTINATARIO PESSOA', '123.456.789-09', 'F', null, 'SP', '01310-100'),
          (514, 84, 'REMETENTE DOIS LTDA', '88.999.000/0001-30', 'J', 'ISENTO', 'SP', '01310-100');
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie,
            numero_documento, chave_acesso, data_emissao, data_saida_entrada, valor_total, total_produtos, situacao,
            modalidade_frete, inf_complementares, id_entidade_dest, municipio_origem_frete, municipio_destino_frete,
            quantidade_volumes, peso_bruto, peso_liquido) values
          (9091, 10, 1, 0, '57', ' 1 ', 101, null, '2024-01-08', '2024-01-09', 500, 500, 'A', 0, 'FRETE CIF', 511, null, null, null, null, null),
          (9092, 10, 1, 0, '57', '1', 102, null, '2024-01-10', '2024-01-10', 90, 90, 'C', 0, null, 511, null, null, null, null, null),
          (9093, 10, 1, 0, '08', '2', 103, null, '2024-01-12', '2024-01-12', 80, 80, 'A', 2, null, 513, null, null, null, null, null),
          (9094, 11, 0, 1, '57', '3', 104, '35240166777888000110570030000001041000001047', '2024-01-09', '2024-01-11', 100, 100,
           'A', 1, null, 511, 3304557, 3550308, null, null, null),
          (9095, 10, 1, 0, '55', '1', 5001, null, '2024-01-11', '2024-01-11', 1000, 950, 'A', 0, null, 513, null, null, 12.7, 120.5, 118.25),
          (9096, 10, 1, 0, '55', '1', 5002, null, '2024-01-11', '2024-01-11', 400, 400, 'A', 0, null, 513, null, null, 3, 30, 29),
          (9097, 10, 0, 1, '57', '4', 105, '35240166777888000110570040000001051000001050', '2024-01-15', '2024-01-15', 60, 60,
           'A', 1, null, 511, 3304557, 3550308, null, null, null),
          (9098, 10, 1, 0, '07', '1', 106, null, '2024-01-20', '2024-01-20', 70, 70, 'A', 1, null, 511, null, null, null, null, null);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, unidade_medida, quantidade,
            total_item, valor_contabil, cfop, cst_icms, aliquota_icms, base_calculo_icms, valor_icms, valor_icms_isentas,
            valor_reducao_base_calculo, valor_desconto, valor_icms_inter_uf_destino, aliq_icms_interna_uf_destino,
            valor_icms_inter_uf_remetente, valor_combate_pobreza, valor_fundersul, diferencial_aliquota_icms,
            base_calculo_icms_diferencial, aliquota_icms_diferencial, valor_icms_diferencial, cod_ajuste_difal) values
          (9191, 9091, 'FRETE', null, 'UN', 1, 300, 300.004, 6353, 0, 12, 300, 36, 0, 0, 1.5, 10, 20, 0, 2, 5, null, null, null, null, null),
          (9192, 9091, 'FRETE', null, 'UN', 1, 200, 200, 6353, 190, 0, 200, 0, 200, 50, 0, 4, 20, 0, 0, 5, null, null, null, null, null),
          (9193, 9092, 'FRETE', null, 'UN', 1, 90, 90, 6353, 0, 12, 90, 10.8, 0, 0, 0, null, null, null, null, null, null, null, null, null, null),
          (9194, 9093, 'FRETE', null, 'UN', 1, 80, 80, 5353, null, null, 0, 0, 80, 0, 0, null, null, null, null, null, null, null, null, null, null),
          (9195, 9094, null, 8101, 'UN', 1, 100, 100, 2353, 0, 7, 100, 7, 0, 0, 0, null, null, null, null, null, 1, 100, 5, 5, 'SP10090721'),
          (9196, 9095, 'SOJA', null, 'SC', 10, 950, 1000, 5101, 0, 18, 950, 171, 0, 0, 0, null, null, null, null, null, null, null, null, null, null),
          (9197, 9096, 'SOJA', null, 'SC', 4, 400, 400, 5101, 0, 18, 400, 72, 0, 0, 0, null, null, null, null, null, null, null, null, null, null),
          (9198, 9097, 'FRETE', null, 'UN', 1, 60, 60, 2353, 0, 7, 60, 4.2, 0, 0, 0, null, null, null, null, null, 1, 60, 5, 3, null),
          (9199, 9098, 'FRETE', null, 'UN', 1, 70, 70, 6353, 0, 12, 70, 8.4, 0, 0, 0, null, null, null, null, null, null, null, null, null, null);
        insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa) values
          (8091, 9091, 10), (8092, 9092, 10), (8093, 9093, 10), (8095, 9095, 10), (8096, 9096, 10), (8098, 9098, 10);
        insert into torva_mat.nota_entrada (sequencial_nota_entrada, id_nota_fiscal, codigo_empresa, nota_entrada) values
          (8094, 9094, 11, '104'), (8097, 9097, 10, '105');
        insert into torva_fis.cte (sequencial_nota_saida, chave_acesso, id_cidade_inicio_prestacao, id_cidade_fim_prestacao) values
          (8091, '35240111222333000181570010000001011000001013', 9002, 9003),
          (8092, '35240111222333000181570010000001021000001028', 9002, 9003);
        insert into torva_pec.frete_ctrc (id_frete_ctrc, codigo_empresa, sequencial_nota_saida, sequencial_nota_saida_frete,
            id_cidade_coleta, id_cidade_entrega, id_entidade_remetente, id_entidade_destinatario, placa, uf_placa, quempaga,
            valor_total, valor_sec_cat, valor_despesas, valor_pedagio, valor_outros) values
          (9091, 10, 8095, 8093, 9002, 9001, 512, 513, ' ABC1D234X ', 'SP', '0', 50, 1, 2, 3, 4),
          (9092, 10, 8096, 8093, 9001, 9001, 514, 513, 'XYZ9876', 'SP', '1', 30, 0, 0, 0, 0),
          (9093, 10, null, 8098, 9002, 9003, null, null, 'QWE1234', 'RJ', '0', 70, 0, 0, 0, 0),
          (9094, 10, null, 8098, 9002, 9003, null, null, 'QWE1234', 'RJ', '0', 70, 0, 0, 0, 0);
        insert into torva_fis.observacao_livro (id_observacao_livro, id_nota_fiscal, descricao) values
          (9000021, 9091, 'PRIMEIRA
OBSERVACAO'), (9000022, 9091, 'SEGUNDA OBSERVACAO'),
          (9000023, 9094, 'DIFAL DO FRETE'), (9000024, 9094, 'AJUSTE CAT 66'), (9000025, 9097, 'SEM CODIGO');
        insert into torva_nfe.nota_fiscal_ajuste (id_nota_fiscal_ajuste, id_nota_fiscal, tipo_ajuste, cod_ajuste, decricao,
            aliquota_icms, base_calculo_icms, valor_icms, outros_valores, id_observacao_livro) values
          (9091, 9094, 'PC', 'SP10090719', 'RESSARCIMENTO CAT 66', 7, 100, 7, 0, 9000024);
    )";
};

// Beyond the block, this checks key 16 after the last run. The number stored is that of the entry
// note, 8097, not the document id 9097, and it is there once although three runs were made. Entry
// 8094 is absent because its differential has the code SP10090721.
TEST_F(BlocoDTransporte, TransportDocumentsWriteTheirChildrenByModelWhateverTheBatch)
{
    // 101: interstate CT-e (D101), CST 190 written 090 with its base left out, a multi-line
    // observation; the document's FUNDERSUL (two equal items summed) once, after its first D195;
    // 102: cancelled CT-e keeping its key; 103: model 08 with two senders, each
    // D160 followed by its own D162; 104: input with its rate differential after the ordinary
    // D195 and the CAT 66 adjustment after its own; 105: input whose differential has no code; 106: model 07 (D110, one D120 of two
    // equal freight rows).
    const QString esperado = QStringLiteral(
        "|D001|0|\n"
        "|D100|1|0|511|57|00|1||101|35240111222333000181570010000001011000001013|08012024|09012024|0||500,00|1,50|1|500,00|500,00|36,00|200,00|009091||3509502|3304557|\n"
        "|D101|2,00|14,00|0,00|\n"
        "|D190|000|6353|12,00|300,00|300,00|36,00|0,00||\n"
        "|D190|090|6353|0,00|200,00|0,00|0,00|50,00||\n"
        "|D195|000021|PRIMEIRA OBSERVACAO|\n"
        "|D197|MS70000002||FRETE|0,00|0,00|10,00|0,00|\n"
        "|D195|000022|SEGUNDA OBSERVACAO|\n"
        "|D100|1|0||57|02|1||102|35240111222333000181570010000001021000001028||||||||||||||||\n"
        "|D100|1|0|513|08|00|2||103||12012024|12012024|||80,00|0,00|0|80,00|0,00|0,00|80,00|||3550308|3550308|\n"
        "|D130|||1|3509502|3550308|ABC1D23|50,00|1,00|2,00|3,00|4,00|50,00|SP|\n"
        "|D130|||2|3550308|3550308|XYZ9876|30,00|0,00|0,00|0,00|0,00|30,00|SP|\n"
        "|D160||77888999000120|110042490115|3509502|12345678909||3550308|\n"
        "|D162|55|1|5001|11012024|1000,00|950,00|12|120,50|118,25|\n"
        "|D160||88999000000130||3550308|12345678909||3550308|\n"
        "|D162|55|1|5002|11012024|400,00|400,00|3|30,00|29,00|\n"
        "|D190|040|5353|0,00|80,00|0,00|0,00|0,00||\n"
        "|D100|0|1|511|57|00|3||104|35240166777888000110570030000001041000001047|09012024|11012024|0||100,00|0,00|2|100,00|100,00|7,00|0,00|||3304557|3550308|\n"
        "|D190|000|2353|7,00|100,00|100,00|7,00|0,00||\n"
        "|D195|000023|DIFAL DO FRETE|\n"
        "|D197|SP10090721||M8101|100,00|5,00|5,00|0,00|\n"
        "|D195|000024|AJUSTE CAT 66|\n"
        "|D197|SP10090719|RESSARCIMENTO CAT 66||100,00|7,00|7,00|0,00|\n"
        "|D100|0|1|511|57|00|4||105|35240166777888000110570040000001051000001050|15012024|15012024|0||60,00|0,00|2|60,00|60,00|4,20|0,00|||3304557|3550308|\n"
        "|D190|000|2353|7,00|60,00|60,00|4,20|0,00||\n"
        "|D195|000025|SEM CODIGO|\n"
        "|D100|1|0|511|07|00|1||106||20012024|20012024|||70,00|0,00|2|70,00|70,00|8,40|0,00|||3550308|3304557|\n"
        "|D110|1|FRETE|70,00|0|\n"
        "|D120|3509502|3304557|QWE1234|RJ|\n"
        "|D190|000|6353|12,00|70,00|70,00|8,40|0,00||\n"
        "|D990|31|");
    // Batch size matters more here than for the bills, since observations, adjustments and
    // freights are further levels below the document. Each D197 must still follow its own D195,
    // and each D162 its own D160, when the documents arrive one at a time.
    for (int lote : {1, 2, 1000}) {
        SCOPED_TRACE(lote);
        const QByteArray arquivo = gera(100, lote);
        // Some fields are derived. The freight mode is recoded, 0 to 1, 1 to 2 and 2 to 0, and the
        // payer of D130 is shifted by one. Observation 9000021 gets the code 000021, its last six
        // digits, and document 9091 gives 009091. D101 sums the items, 10 + 4 = 14,00. The
        // FUNDERSUL of 10,00 is 5 + 5, so a sum over distinct values would wrongly give 5,00. The
        // output CT-e take their key and municipalities from torva_fis.cte, the inputs from the
        // document itself.
        EXPECT_EQ(bloco(arquivo, "D"), esperado);
        // A new document in the fixture changes these counts as well as the block. They add up to
        // the 31 of D990, and the six D100 are documents 101 to 106, the cancelled one included.
        EXPECT_EQ(bloco(arquivo, "9900|D"),
                  QStringLiteral(
                  "|9900|D001|1|\n"
                  "|9900|D100|6|\n"
                  "|9900|D101|1|\n"
                  "|9900|D110|1|\n"
                  "|9900|D120|1|\n"
                  "|9900|D130|2|\n"
                  "|9900|D160|2|\n"
                  "|9900|D162|2|\n"
                  "|9900|D190|6|\n"
                  "|9900|D195|5|\n"
                      "|9900|D197|3|\n"
                  "|9900|D990|1|"));
        confereBloco(arquivo, 'D');
    }
    // The transport input whose rate differential has no adjustment code, for the report.
    EXPECT_EQ(linhas(QStringLiteral("select numero from torva.clausula_in where chave = 16")), QStringList{QStringLiteral("8097")});
}

}  // namespace
