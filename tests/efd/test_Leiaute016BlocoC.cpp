// Layout 016's block C, participants and report against 017 on one fixture each, both files of
// one run of the test: the lines of the named registers only one of them writes, typed by hand.
#include "DocumentosBlocoC.h"
#include "TransacaoEFD.h"

#include "layouts/Leiaute016.h"
#include "layouts/Leiaute017.h"
#include "layouts/Leiaute018.h"

namespace {

class BlocoC016 : public TransacaoEFD {
protected:
    // Both files of the fixture, each through the counts check, and 016's block C against the
    // field table of guide 3.0.8 (the fixture's participants and items are not complete enough
    // for block 0's checks).
    void geraAmbos()
    {
        de016 = geraLeiaute(efd::PerfilEFD016(), &mensagens016);
        de017 = geraLeiaute(efd::PerfilEFD017(), &mensagens017);
        EXPECT_EQ(efdteste::ConfereContagens(de016), QStringList());
        EXPECT_EQ(efdteste::ConfereContagens(de017), QStringList());
        static const efdteste::TabelaLeiaute leiaute308 = efdteste::CarregaLeiaute308(QStringLiteral(EFD_DATA_DIR));
        QStringList blocoC;
        for (const QStringList& l : efdteste::LinhasEFD(de016))
            if (l.value(0).startsWith(QLatin1Char('C')) && !blocoC.contains(l.value(0)))
                blocoC << l.value(0);
        EXPECT_EQ(efdteste::ConfereLeiaute(de016, leiaute308, blocoC), QStringList());
    }
    QByteArray de016, de017;
    QStringList mensagens016, mensagens017;
};

// Denied (04) and voided (05) documents: 017 leaves them out, 016 writes them, a goods document
// blanked after its key fields and without children, and the voided NF-e and NFC-e numbers of the
// CNPJ group's ranges of the period as voided lines after the documents, an NF-e number of the
// raw-material series without an operation of its own as an input.
TEST_F(BlocoC016, DeniedAndVoidedDocumentsAndNumbersAreWrittenBy016Only)
{
    exec(QStringLiteral("delete from torva_mat.unidade_medida where codigo_unidade_medida in ('UN', 'LT', 'KWH', 'M3')"));
    exec(QString::fromUtf8(DOCUMENTOS_BLOCO_C));
    exec(QStringLiteral(R"(
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, cod_sit, serie,
            numero_documento, chave_acesso, data_emissao, data_saida_entrada, valor_total, total_produtos, forma_pagamento,
            modalidade_frete, id_entidade_dest, modelo, gerarregistroitem) values
          (1611, 10, 1, 0, 'G', null, '1', 1611, '35240111222333000181550010000016111000016110', '2024-01-18', '2024-01-18',
           70.00, 70.00, 0, 0, 601, '55', 1),
          (1612, 10, 1, 0, null, '05', '1', 1612, '35240111222333000181550010000016121000016120', '2024-01-18', '2024-01-18',
           0, 0, 0, 9, 601, '55', 1),
          (1615, 10, 1, 0, 'G', null, 'S1', 125, '35240111222333000181590009000012510000001250', '2024-01-20', '2024-01-20',
           12.00, 12.00, 0, 9, null, '59', 1);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, quantidade, unidade_medida,
            total_item, cst_icms, cfop, base_calculo_icms, aliquota_icms, valor_icms) values
          (16111, 1611, 'P-3001', 3001, 7, 'UN', 70.00, 0, 5102, 70.00, 18, 12.60),
          (16121, 1612, 'P-3001', 3001, 1, 'UN', 0, 0, 5102, 0, 18, 0),
          (16151, 1615, 'P-3001', 3001, 1, 'UN', 12.00, 0, 5102, 12.00, 18, 2.16);
        insert into torva_pdv.cupom (id_cupom, sequencial_pdv, situacao, data_emissao, codigo_empresa) values
          (78, 61, 'A', '2024-01-20 11:00', 10);
        insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, id_cupom, sequencial_pdv, serie, nota_saida)
          values (8120, 1615, 78, 61, 'S1', '125');
        -- A coupon of the fiscal printer and an electricity bill issued, both denied.
        update torva_nfe.nota_fiscal set cod_sit = '04' where id_nota_fiscal in (1550, 1202);
        -- Voided ranges: two NF-e numbers of the company and one NFC-e number of the other company
        -- of its CNPJ in the period; a range of February and one of another CNPJ.
        insert into torva_mat.inutilizacao_nfe (codigo_empresa, data_criacao, numero_inicial, numero_final, serie,
                                                indicador_operacao) values
          (10, '2024-01-15 10:00', 1621, 1620, ' 1 ', null), (10, '2024-02-01 10:00', 1700, 1700, '1', 1),
          (20, '2024-01-15 10:00', 1630, 1630, '1', 1);
        insert into torva_pdv.inutilizacao_nfce (codigo_empresa, serie, data_criacao, numero_inicial, numero_final) values
          (11, '2', '2024-01-31 23:00', 90, 90);
        -- Series 1 is the company's raw-material series: its voided numbers are inputs.
        insert into torva_ven.parametros (codigo_empresa, serie, serie_materia_prima) values (10, '5', '1');
    )"));
    // The fixture's input of mixed desoneration takes part in the next test.
    exec(QStringLiteral("update torva_nfe.item_nota set possui_regime_especial = 0 where id_item_nota = 10061"));
    geraAmbos();
    const QStringList registros{QStringLiteral("C100"), QStringLiteral("C460"), QStringLiteral("C470"), QStringLiteral("C500"),
                                QStringLiteral("C510"), QStringLiteral("C590"), QStringLiteral("C800"), QStringLiteral("C850")};
    EXPECT_EQ(soEm(de017, de016, registros), QStringList());
    // The coupon of the fiscal printer blanked as a cancelled one, without items; the bill keeps
    // its values and its children (only 02 and 03 blank a bill); the electronic coupon has no
    // date and no values.
    EXPECT_EQ(soEm(de016, de017, registros),
              (QStringList{
                  QStringLiteral("|C100|1|0||55|04|1|1611|35240111222333000181550010000016111000016110|||||||||||||||||||||"),
                  QStringLiteral("|C100|1|0||55|05|1|1612|35240111222333000181550010000016121000016120|||||||||||||||||||||"),
                  QStringLiteral("|C100|0|0||55|05|1|1620||||||||||||||||||||||"),
                  QStringLiteral("|C100|0|0||55|05|1|1621||||||||||||||||||||||"),
                  QStringLiteral("|C100|1|0||65|05|2|90||||||||||||||||||||||"),
                  QStringLiteral("|C460|2D|04|150|||||||"),
                  QStringLiteral("|C500|1|0|601|06|04|1|||888|16012024|16012024|80,00|0,00|80,00|0|0|0,00|80,00|0,00|0|0||0,00|"
                                 "0,00||||||||||||||||"),
                  QStringLiteral("|C510|1|P-3001||100,000|KWH|80,00|0,00|000|5252|80,00|18,00|0,00|0,00|0,00|0,00|0|601|0,00|"
                                 "0,00||"),
                  QStringLiteral("|C590|000|5252|18,00|80,00|80,00|0,00|0,00|0,00|0,00||"),
                  QStringLiteral("|C800|59|04|125||||||900001234|35240111222333000181590009000012510000001250|||||0|0|"),
                  QStringLiteral("|C850|000|5102|18,00|12,00|12,00|0,00||"),
              }));
}

// Goods documents: the document's own total and no desonerated base in C190 for a CST-090 input
// of the special regime; C197 once per document, after its first C195 (FUNDERSUL before the
// ordinary and the CAT 66 observations), with no CAT 66 and no exempted-ICMS lines and with the
// presumed credit item by item; the buyer's CPF in C800.
TEST_F(BlocoC016, GoodsDocumentsAdjustmentsAndCouponBuyer)
{
    exec(QStringLiteral("delete from torva_mat.unidade_medida where codigo_unidade_medida in ('UN', 'LT', 'KWH', 'M3')"));
    exec(QString::fromUtf8(DOCUMENTOS_BLOCO_C));
    exec(QStringLiteral(R"(
        update torva_fis.apuracao_icms set gera_registro_c197 = 1 where id_apuracao_icms = 100;
        update torva_nfe.item_nota set cod_ajuste_credito_presumido = 'SP10000002', aliquota_credito_presumido = 3,
               base_credito_presumido = 1000.00, valor_credito_presumido = 30.00 where id_item_nota = 10011;
        update torva_nfe.item_nota set cod_ajuste_credito_presumido = 'SP10000002', aliquota_credito_presumido = 3,
               base_credito_presumido = 300.00, valor_credito_presumido = 9.00 where id_item_nota = 10013;
        update torva_nfe.nota_fiscal set cnpj_cpf_dest = '123.456.789-09' where id_nota_fiscal = 1101;
    )"));
    geraAmbos();
    const QStringList registros{QStringLiteral("C100"), QStringLiteral("C190"), QStringLiteral("C195"), QStringLiteral("C197"),
                                QStringLiteral("C800")};
    EXPECT_EQ(soEm(de017, de016, registros),
              (QStringList{
                  QStringLiteral("|C197|SP10000002|CRÉDITO PRESUMIDO||1300,00|3,00|39,00|0,00|"),
                  QStringLiteral("|C197|SP50000311|RESSARCIMENTO CAT 66||150,00|36,00|27,00|1,00|"),
                  QStringLiteral("|C100|0|1|602|55|00|1|5006|31240166777888000199550010000050061000050060|10012024|10012024|"
                                 "280,00|1|0,00|0|280,00|9|0,00|0|0,00|100,00|12,00|0,00|0,00|0,00|0,00|0,00|0|0|"),
                  QStringLiteral("|C190|090|2102|0,00|180,00|0,00|0,00|0,00|0,00|24,00|0,00||"),
                  QStringLiteral("|C197|SP10000001|ICMS DESONERADO||200,00|12,00|24,00|0,00|"),
                  QStringLiteral("|C800|59|00|123|20012024|30,00|0,50|2,28||900001234|35240111222333000181590009000012310000001230|"
                                 "0,00|30,00|0,00|5,40|0|0|"),
              }));
    EXPECT_EQ(soEm(de016, de017, registros),
              (QStringList{
                  QStringLiteral("|C197|SP10000002|CRÉDITO PRESUMIDO||300,00|3,00|9,00|0,00|"),
                  QStringLiteral("|C197|SP10000002|CRÉDITO PRESUMIDO||1000,00|3,00|30,00|0,00|"),
                  QStringLiteral("|C100|0|1|602|55|00|1|5006|31240166777888000199550010000050061000050060|10012024|10012024|"
                                 "300,00|1|0,00|0|300,00|9|0,00|0|0,00|100,00|12,00|0,00|0,00|0,00|0,00|0,00|0|0|"),
                  QStringLiteral("|C190|090|2102|0,00|180,00|0,00|0,00|0,00|0,00|0,00|0,00||"),
                  QStringLiteral("|C800|59|00|123|20012024|30,00|0,50|2,28|12345678909|900001234|"
                                 "35240111222333000181590009000012310000001230|0,00|30,00|0,00|5,40|0|0|"),
              }));
    // The output's observations and adjustments as 016 writes them.
    QStringList nota;
    bool dentro = false;
    for (const QStringList& l : efdteste::LinhasEFD(de016)) {
        if (l.value(0) == QStringLiteral("C100"))
            dentro = l.value(7) == QStringLiteral("1001");
        else if (dentro && (l.value(0) == QStringLiteral("C195") || l.value(0) == QStringLiteral("C197")))
            nota << QLatin1Char('|') + l.join(QLatin1Char('|')) + QLatin1Char('|');
    }
    EXPECT_EQ(nota, (QStringList{
                        QStringLiteral("|C195|900001|Recolhimento da contribuição destinada ao FUNDERSUL|"),
                        QStringLiteral("|C197|MS70000002||P-3001|0,00|0,00|5,00|0,00|"),
                        QStringLiteral("|C197|SP10000002|CRÉDITO PRESUMIDO||300,00|3,00|9,00|0,00|"),
                        QStringLiteral("|C197|SP10000002|CRÉDITO PRESUMIDO||1000,00|3,00|30,00|0,00|"),
                        QStringLiteral("|C195|900002|OBSERVAÇÃO COMUM SEGUNDA LINHA|"),
                        QStringLiteral("|C195|900003|ESTORNO CAT 66|"),
                    }));
}

// A bank agency is no participant of 016 and not in its report: 017 writes the 0150 line of the
// agency of its bank receipts and reports the agency without CNPJ.
TEST_F(BlocoC016, BankAgenciesAreNeitherParticipantsNorReported)
{
    exec(QStringLiteral(R"(
        update torva_fis.empresa set gerar_registro_1601 = 1, mov_receber_1601 = 1 where codigo_empresa = 10;
        insert into torva_fin.agencia (sequencial_agencia, cnpj, codigo_agencia, nome, cep) values
          (9131, '00.360.305/0001-04', '0031', 'AGÊNCIA CENTRO', '01310-100'), (9132, null, '0032', 'AGÊNCIA SEM CNPJ', null);
        insert into torva_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia) values (9131, 9131), (9132, 9132);
        insert into torva_fin.especie_movimento (codigo_especie_movimento, tipo) values (9131, 'C');
        insert into torva_fis.empresa_historico_bancario_efd (codigo_empresa, codigo_historico_bancario) values (10, 51);
        insert into torva_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, codigo_empresa,
            codigo_especie_movimento, codigo_historico, origem, data, valor) values
          (9131, 9131, 10, 9131, 51, 'R', '2024-01-20 10:00', 300), (9132, 9132, 10, 9131, 51, 'R', '2024-01-22 10:00', 40);
        insert into torva_fin.recebimento_titulo (sequencial_movimento_bancario, valor_bruto) values (9131, 300), (9132, 40);
    )"));
    geraAmbos();
    EXPECT_EQ(soEm(de017, de016, {QStringLiteral("0150")}),
              QStringList{QStringLiteral("|0150|360305000104|AGÊNCIA CENTRO|1058|00360305000104|||3550308||||||")});
    EXPECT_EQ(soEm(de016, de017, {QStringLiteral("0150")}), QStringList());
    EXPECT_EQ(mensagens017, (QStringList{efd::kPerguntaInconsistencias, QStringLiteral("Processamento Concluído!")}));
    EXPECT_EQ(mensagens016, QStringList{QStringLiteral("Processamento Concluído!")});
}

// A cancelled CF-e SAT coupon keeps its number in C860's range and adds nothing to C890, in 016
// and 017 alike: of the two coupons of 21 January on one equipment, only number 10's amounts.
TEST_F(BlocoC016, CancelledSatCouponsAreLeftOutOfC890)
{
    exec(QString::fromUtf8(DOCUMENTOS_BLOCO_C));
    exec(QStringLiteral("update torva_nfe.nota_fiscal set situacao = 'C' where id_nota_fiscal = 1103"));
    geraAmbos();
    for (const QByteArray* arquivo : {&de016, &de017}) {
        EXPECT_EQ(linhasDe(*arquivo, {QStringLiteral("C860"), QStringLiteral("C890")}),
                  (QStringList{QStringLiteral("|C860|59|900005678|21012024|9|10|"),
                               QStringLiteral("|C890|000|5102|18,00|15,00|15,00|2,70||")}));
    }
}

}  // namespace
