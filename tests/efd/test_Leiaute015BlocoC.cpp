// Layout 015's participants, report and block C against 016 on one fixture each, both files of
// one run of the test: the lines of the named registers only one of them writes, typed by hand.
#include "TransacaoEFD.h"

#include "layouts/Leiaute015.h"
#include "layouts/Leiaute016.h"
#include "layouts/Leiaute018.h"

namespace {

// Company 10 (of a CNPJ it shares with company 11) buys from and sells to the parties below an
// item with its NCM; input category 851 has a rate-differential adjustment code, 852 none.
constexpr const char* CADASTRO_015 = R"(
    delete from torva_mat.unidade_medida where codigo_unidade_medida = 'UN';
    insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('UN', 'UNIDADE');
    insert into torva_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_ncm) values (651, '7318.15.00');
    insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_classificacao_fiscal) values
      (6501, 'ARRUELA', 'M', 'UN', 651);
    insert into torva_mat.natureza_operacao (codigo_natureza_operacao, nome) values
      (5102, 'VENDA DE MERCADORIA'), (2556, 'COMPRA PARA USO E CONSUMO'), (5202, 'DEVOLUCAO DE COMPRA')
      on conflict do nothing;
    insert into torva_mat.categoria_nota_entrada (sequencial_categoria_entrada, livro_fiscal, codigo_ajuste_dif_aliquota) values
      (851, 1, 'SP10090718'), (852, 1, null);
    insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, cep, endereco, numero,
                                    bairro, rg_inscricao) values
      (620, 620, 'FORNECEDOR PAULISTA LTDA', '66.777.888/0001-99', 'J', 'SP', '01310-100', 'RUA C', '3', 'CENTRO',
       '110.042.490.115'),
      (621, 621, 'PRODUTOR COM PROPRIEDADE', '111.222.333-96', 'F', 'SP', '01310-100', 'SITIO A', '1', 'RURAL', null),
      (622, 622, 'PRODUTOR DA NOTA', '222.333.444-05', 'F', 'SP', '01310-100', 'SITIO B', '2', 'RURAL', null),
      (623, 623, 'CONSUMIDOR COM INSCRICAO', '333.444.555-14', 'F', 'SP', '01310-100', 'RUA D', '4', 'CENTRO', null);
    update torva_fis.empresa set gerar_registro_c197 = 1, cons_dif_aliquota_c197 = 'I' where codigo_empresa in (10, 11);
)";

// Each test adds its own rows on top of the shared registration data, calls geraAmbos() and then
// compares de015 with de016. The order matters: the exports see what the database holds at the
// time of the call, so rows inserted after geraAmbos() would appear in neither file.
class BlocoC015 : public TransacaoEFD {
protected:
    void SetUp() override
    {
        // The base goes first because CADASTRO_015 only updates companies 10 and 11 and does not
        // insert them. An update that matches no row raises no error, so with the companies
        // missing, their C197 settings would be silently left out and the failure would show only
        // later, in the expected lines.
        TransacaoEFD::SetUp();
        exec(QString::fromUtf8(CADASTRO_015));
    }
    // Both files of the fixture, each through the counts check.
    void geraAmbos()
    {
        // Both layouts run one after the other over the same rows, so a difference between the
        // files comes from the profile and not from the data. Each run has its own message list,
        // which lets a test tell which layout reported an inconsistency.
        de015 = geraLeiaute(efd::PerfilEFD015(), &mensagens015);
        de016 = geraLeiaute(efd::PerfilEFD016(), &mensagens016);
        // The check returns the mismatches it found, so an empty list is a pass. EXPECT rather
        // than ASSERT lets the test go on to its line comparisons even when a count is wrong.
        EXPECT_EQ(efdteste::ConfereContagens(de015), QStringList());
        EXPECT_EQ(efdteste::ConfereContagens(de016), QStringList());
    }
    // Empty until geraAmbos() fills them. GoogleTest builds a new fixture object for each test, so
    // neither the files nor the messages carry over from one test to the next.
    QByteArray de015, de016;
    QStringList mensagens015, mensagens016;
};

// A participant that is no legal person: 016 declares the producer registration of the farmer's
// property, else of the input's property, else the output's registration of the recipient; 015
// the first only, and only for the inputs.
TEST_F(BlocoC015, ParticipantsThatAreNoLegalPersons)
{
    // Each party can get its registration from one source only. 621 is a pecuarista whose cnpj
    // 11122233396 is also that of property 631. 622 is a pecuarista too, but no property has its
    // cnpj: property 632 is reached only through the id on input 7642. 623 is no pecuarista, and
    // its registration stands only on output 1643. Giving a party a second source would blur which
    // rule produced its line.
    exec(QStringLiteral(R"(
        insert into torva_pec.pecuarista (id_entidade, cnpj) values (621, '11122233396'), (622, '22233344405');
        insert into torva_pec.propriedade_rural (id_propriedade_rural, inscricao_produtor, cnpj_propriedade, uf) values
          (631, '110.000.001.111', '11122233396', 'SP'), (632, '110.000.002.222', '99999999999', 'SP');
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, serie, numero_documento,
            data_emissao, data_saida_entrada, valor_total, total_produtos, forma_pagamento, modalidade_frete, id_entidade_dest,
            modelo, inscricao_estadual_dest) values
          (1641, 10, 0, 1, '1', 41, '2024-01-10', '2024-01-10', 10.00, 10.00, 1, 9, 621, '04', null),
          (1642, 10, 0, 1, '1', 42, '2024-01-11', '2024-01-11', 10.00, 10.00, 1, 9, 622, '04', null),
          (1643, 10, 1, 0, '1', 43, '2024-01-12', '2024-01-12', 10.00, 10.00, 0, 9, 623, '55', '110.000.003.333');
        insert into torva_mat.nota_entrada (sequencial_nota_entrada, sequencial_categoria_entrada, codigo_empresa, id_nota_fiscal,
                                            nota_entrada, serie, id_propriedade_rural) values
          (7641, 852, 10, 1641, '41', '1', null), (7642, 852, 10, 1642, '42', '1', 632);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_material, quantidade, unidade_medida, total_item,
            cst_icms, cfop, base_calculo_icms, aliquota_icms, valor_icms) values
          (16411, 1641, 6501, 1, 'UN', 10.00, 90, 2556, 0, 0, 0), (16421, 1642, 6501, 1, 'UN', 10.00, 90, 2556, 0, 0, 0),
          (16431, 1643, 6501, 1, 'UN', 10.00, 0, 5102, 10.00, 18, 1.80);
    )"));
    geraAmbos();
    const QStringList registros{QStringLiteral("0150")};
    EXPECT_TRUE(linhasDe(de015, registros)
                    .contains(QStringLiteral("|0150|621|PRODUTOR COM PROPRIEDADE|1058||11122233396|110000001111|3550308||SITIO A|"
                                             "1||RURAL|")));
    // The field after the CPF is empty in both lines: 015 uses neither the property named by the
    // input (622) nor the registration held by the output (623). As the whole list is compared, a
    // difference in any other 0150 line, 621's included, would fail here as well.
    EXPECT_EQ(soEm(de015, de016, registros),
              (QStringList{QStringLiteral("|0150|622|PRODUTOR DA NOTA|1058||22233344405||3550308||SITIO B|2||RURAL|"),
                           QStringLiteral("|0150|623|CONSUMIDOR COM INSCRICAO|1058||33344455514||3550308||RUA D|4||CENTRO|")}));
    // The same two participants with the field filled: 110000002222 comes from property 632
    // through input 7642, and 110000003333 from inscricao_estadual_dest of output 1643.
    EXPECT_EQ(soEm(de016, de015, registros),
              (QStringList{QStringLiteral("|0150|622|PRODUTOR DA NOTA|1058||22233344405|110000002222|3550308||SITIO B|2||RURAL|"),
                           QStringLiteral("|0150|623|CONSUMIDOR COM INSCRICAO|1058||33344455514|110000003333|3550308||RUA D|4||"
                                          "CENTRO|")}));
}

// A return names the returned document whatever company of the CNPJ issued it (016: only a
// document of the return's own company).
TEST_F(BlocoC015, ReturnOfADocumentOfAnotherCompany)
{
    // Return 1651 belongs to company 10 and returned document 1652 to company 11, joined by the
    // row in nota_fiscal_devolucao. 1652 is dated 2023-12-20, before the month exported, so it is
    // expected only as a reference inside the return and not as a document of its own.
    exec(QStringLiteral(R"(
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, serie, numero_documento,
            chave_acesso, data_emissao, data_saida_entrada, valor_total, total_produtos, forma_pagamento, modalidade_frete,
            id_entidade_dest, modelo, inf_complementares, gerarregistroitem) values
          (1651, 10, 1, 0, '1', 51, '35240111222333000181550010000000511000000510', '2024-01-20', '2024-01-20', 10.00, 10.00,
           0, 9, 620, '55', 'DEVOLUCAO DA NOTA 52', 1),
          (1652, 11, 0, 1, '1', 52, '35231266777888000199550010000000521000000520', '2023-12-20', '2023-12-20', 10.00, 10.00,
           1, 9, 620, '55', null, 1);
        insert into torva_mat.nota_entrada (sequencial_nota_entrada, sequencial_categoria_entrada, codigo_empresa, id_nota_fiscal,
                                            nota_entrada, serie) values (7652, 852, 11, 1652, '52', '1');
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_material, quantidade, unidade_medida, total_item,
            cst_icms, cfop, base_calculo_icms, aliquota_icms, valor_icms) values
          (16511, 1651, 6501, 1, 'UN', 10.00, 0, 5202, 10.00, 18, 1.80), (16521, 1652, 6501, 1, 'UN', 10.00, 0, 2556, 10.00, 18, 1.80);
        insert into torva_nfe.nota_fiscal_devolucao (id_nota_fiscal, id_nota_fiscal_devolucao) values (1651, 1652);
    )"));
    geraAmbos();
    // C113 carries the data of 1652, not of the return: an input issued by the other party 620,
    // number 52, with its own date and access key. C110 has the return's id 1651 padded to six
    // digits and its complementary text.
    EXPECT_EQ(linhasDe(de015, {QStringLiteral("C110"), QStringLiteral("C113")}),
              (QStringList{QStringLiteral("|C110|001651|DEVOLUCAO DA NOTA 52|"),
                           QStringLiteral("|C113|0|1|620|55|1||52|20122023|35231266777888000199550010000000521000000520|")}));
    // Only C113 is asked of 016, so this says nothing about whether 016 writes the return's C110.
    EXPECT_EQ(linhasDe(de016, {QStringLiteral("C113")}), QStringList());
}

// C197: the input's rate differential under its category's code, whatever code the item holds,
// the output's FUNDERSUL and, under the assessment's switch, the presumed credit as 016 writes
// it (E110 counts it among the adjustments of credit). An input whose category holds no code is
// reported, though its item holds one (016 writes it under the item's code).
TEST_F(BlocoC015, RateDifferentialByTheCategorysCodeAndThePresumedCredit)
{
    // The switch set here is the assessment's, separate from the companies' gerar_registro_c197
    // that CADASTRO_015 turns on. Inputs 1661 and 1662 hold the same item code SP10090799 and the
    // same differential, 6% of 100,00 = 6,00. They differ in category, 851 with a code and 852
    // without, and in the presumed credit, which only 1661 has.
    exec(QStringLiteral(R"(
        update torva_fis.apuracao_icms set gera_registro_c197 = 1 where id_apuracao_icms = 100;
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, serie, numero_documento,
            data_emissao, data_saida_entrada, valor_total, total_produtos, forma_pagamento, modalidade_frete, id_entidade_dest,
            modelo, gerarregistroitem) values
          (1661, 10, 0, 1, '1', 61, '2024-01-05', '2024-01-05', 100.00, 100.00, 1, 9, 620, '55', 1),
          (1662, 10, 0, 1, '1', 62, '2024-01-06', '2024-01-06', 100.00, 100.00, 1, 9, 620, '55', 1),
          (1663, 10, 1, 0, '1', 63, '2024-01-07', '2024-01-07', 100.00, 100.00, 0, 9, 620, '55', 1);
        insert into torva_mat.nota_entrada (sequencial_nota_entrada, sequencial_categoria_entrada, codigo_empresa, id_nota_fiscal,
                                            nota_entrada, serie) values (7661, 851, 10, 1661, '61', '1'), (7662, 852, 10, 1662, '62', '1');
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_material, quantidade, unidade_medida, total_item,
            cst_icms, cfop, base_calculo_icms, aliquota_icms, valor_icms, diferencial_aliquota_icms, base_calculo_icms_diferencial,
            aliquota_icms_diferencial, valor_icms_diferencial, cod_ajuste_difal, cod_ajuste_credito_presumido,
            aliquota_credito_presumido, base_credito_presumido, valor_credito_presumido, valor_fundersul) values
          (16611, 1661, 6501, 1, 'UN', 100.00, 0, 2556, 100.00, 12, 12.00, 6, 100.00, 6, 6.00, 'SP10090799', null, 2, 100.00, 2.00, 0),
          (16621, 1662, 6501, 1, 'UN', 100.00, 0, 2556, 100.00, 12, 12.00, 6, 100.00, 6, 6.00, 'SP10090799', null, 0, 0, 0, 0),
          (16631, 1663, 6501, 1, 'UN', 100.00, 0, 5102, 100.00, 18, 18.00, 0, 0, 0, 0, null, 'SP10000002', 3, 100.00, 3.00, 4.00);
        insert into torva_fis.observacao_livro (id_observacao_livro, id_nota_fiscal, descricao) values
          (960001, 1661, 'DIFERENCIAL DE ALIQUOTA'), (960002, 1662, 'DIFERENCIAL SEM CODIGO NA CATEGORIA'),
          (960003, 1663, 'Recolhimento da contribuição destinada ao FUNDERSUL');
    )"));
    geraAmbos();
    const QStringList registros{QStringLiteral("C197")};
    // Item 16611 has a presumed credit of 2% of 100,00 = 2,00 but no code of its own for it, so
    // that line too goes under the category's SP10090718. Output 16631 does have one, SP10000002,
    // and keeps it. The FUNDERSUL line has zero base and rate and only the value of 4,00. Nothing
    // of 1662 appears.
    EXPECT_EQ(linhasDe(de015, registros),
              (QStringList{QStringLiteral("|C197|SP10090718|CRÉDITO PRESUMIDO||100,00|2,00|2,00|0,00|"),
                           QStringLiteral("|C197|SP10090718||M6501|100,00|6,00|6,00|0,00|"),
                           QStringLiteral("|C197|MS70000002||M6501|0,00|0,00|4,00|0,00|"),
                           QStringLiteral("|C197|SP10000002|CRÉDITO PRESUMIDO||100,00|3,00|3,00|0,00|")}));
    // The two equal lines of 6,00 are one for 1661 and one for 1662, whose amounts and item code
    // are the same. Both must be listed: a comparison of distinct lines would not notice if one of
    // them went missing.
    EXPECT_EQ(linhasDe(de016, registros),
              (QStringList{QStringLiteral("|C197|SP10090799|CRÉDITO PRESUMIDO||100,00|2,00|2,00|0,00|"),
                           QStringLiteral("|C197|SP10090799||M6501|100,00|6,00|6,00|0,00|"),
                           QStringLiteral("|C197|SP10090799||M6501|100,00|6,00|6,00|0,00|"),
                           QStringLiteral("|C197|MS70000002||M6501|0,00|0,00|4,00|0,00|"),
                           QStringLiteral("|C197|SP10000002|CRÉDITO PRESUMIDO||100,00|3,00|3,00|0,00|")}));
    // The question about inconsistencies comes before the closing message, and the order is part
    // of the check. Input 1662 is what 015 reports. 016 found a code on its item and so asks
    // nothing.
    EXPECT_EQ(mensagens015, (QStringList{efd::kPerguntaInconsistencias, QStringLiteral("Processamento Concluído!")}));
    EXPECT_EQ(mensagens016, QStringList{QStringLiteral("Processamento Concluído!")});
}

// C500 with the 33 fields of 2021, up to COD_CTA, and the bills issued by a company of any
// profile but B (016: of models 06, 28 and 29 only by a company of profile A).
TEST_F(BlocoC015, BillsWithTheFieldsOf2021)
{
    // Profile C is neither A nor B, which is what separates the two rules: with A both layouts
    // would write the issued bill 1671, with B neither would. Bill 1672 is received from 620 and
    // so does not depend on that rule.
    exec(QStringLiteral(R"(
        update torva_fis.empresa set perfil_efd = 'C' where codigo_empresa = 10;
        insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('KWH', 'QUILOWATT-HORA')
          on conflict do nothing;
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, serie, numero_documento,
            data_emissao, data_saida_entrada, valor_total, total_produtos, forma_pagamento, modalidade_frete, id_entidade_dest,
            modelo, codigo_tipo_ligacao, codigo_grupo_tensao) values
          (1671, 10, 1, 0, '1', 71, '2024-01-16', '2024-01-16', 80.00, 80.00, 1, 9, 620, '06', 0, null),
          (1672, 10, 0, 1, '1', 72, '2024-01-09', '2024-01-11', 50.00, 50.00, 1, 9, 620, '06', 1, 4);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_material, quantidade, unidade_medida, total_item,
            cst_icms, cfop, base_calculo_icms, aliquota_icms, valor_icms) values
          (16711, 1671, 6501, 100, 'KWH', 80.00, 0, 5252, 80.00, 18, 14.40),
          (16721, 1672, 6501, 50, 'KWH', 50.00, 0, 1252, 50.00, 18, 9.00);
    )"));
    geraAmbos();
    const QStringList registros{QStringLiteral("C500")};
    // A connection type of 0 and a null voltage group leave their fields empty in 1671, while 1672
    // writes 1 and the group 4 as "04". The issue and entry dates of 1672 differ, 9 and 11
    // January, so swapping the two fields would show.
    EXPECT_EQ(linhasDe(de015, registros),
              (QStringList{QStringLiteral("|C500|1|0|620|06|00|1|||71|16012024|16012024|80,00|0,00|80,00|0|0|0,00|80,00|14,40|0|0||"
                                          "0,00|0,00|||||||||"),
                           QStringLiteral("|C500|0|1|620|06|00|1|||72|09012024|11012024|50,00|0,00|50,00|0|0|0,00|50,00|9,00|0|0||"
                                          "0,00|0,00|1|04|||||||")}));
    // The register code is itself the first of the 33 fields. The loop alone would pass on a file
    // without any C500; the comparison above is what proves that there are two.
    for (const QStringList& l : efdteste::LinhasEFD(de015)) {
        if (l.value(0) == QStringLiteral("C500")) {
            EXPECT_EQ(l.size(), 33);
        }
    }
    // Bill 1672 reads as in 015 up to the voltage group and then goes on with more empty fields.
    // 1671 has no line, since the company that issued it is not of profile A.
    EXPECT_EQ(linhasDe(de016, registros),
              QStringList{QStringLiteral("|C500|0|1|620|06|00|1|||72|09012024|11012024|50,00|0,00|50,00|0|0|0,00|50,00|9,00|0|0||"
                                         "0,00|0,00|1|04||||||||||||||")});
}

// The report has no section for the card intermediaries without entity.
TEST_F(BlocoC015, ReportWithoutTheIntermediariesSection)
{
    // The rows form one chain: receipt 684 of 25,00 uses tariff 682, which belongs to operator
    // 681, and that operator has no entity. The same coupon leads through output note 8684 to
    // order category 683, which holds an intermediary's CNPJ.
    exec(QStringLiteral(R"(
        insert into torva_pdv.cartao_operadora (id_cartao_operadora, id_entidade) values (681, null);
        insert into torva_pdv.cartao_tarifa (id_cartao_tarifa, tipo_credito_debito, id_cartao_operadora) values (682, 'C', 681);
        insert into torva_pdv.categoria_pedido (sequencial_categoria_pedido, cnpj_intermediador) values (683, '99.999.999/0001-91');
        insert into torva_pdv.cupom (id_cupom, sequencial_pdv, situacao, data_emissao, codigo_empresa) values
          (684, null, 'A', '2024-01-15 10:00', 10);
        insert into torva_pdv.cupom_recebimento (id_cupom, id_cartao_tarifa, valor) values (684, 682, 25.00);
        insert into torva_mat.nota_saida (sequencial_nota_saida, id_cupom, sequencial_categoria_pedido) values (8684, 684, 683);
    )"));
    geraAmbos();
    // No line is compared here because the difference shows in the messages: 015 finishes without
    // a question.
    EXPECT_EQ(mensagens015, QStringList{QStringLiteral("Processamento Concluído!")});
    // This half also guards the one above. It proves that the rows do contain an inconsistency, so
    // the missing question in 015 cannot be put down to a fixture that stopped producing one.
    EXPECT_EQ(mensagens016, (QStringList{efd::kPerguntaInconsistencias, QStringLiteral("Processamento Concluído!")}));
}

}  // namespace
