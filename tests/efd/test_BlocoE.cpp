// Block E of layout 018: the ICMS assessment with its items, additional information and
// documents, ICMS-ST and DIFAL per state, the IPI assessment with a partial; E110 field by
// field from the items' codes, historic codes and switches; the collection of E113's
// participants and items.
#include "BlocoTeste.h"

namespace {

// Fixture for the tests of block E, run against a live database. Each test starts from the base
// fixture's companies and assessments plus CADASTRO_E, adds its own rows with fixed ids, generates
// the file and compares the lines of the block. APURACAO_COMPLETA is loaded only by the test that
// wants every part at once. Assessment 100 belongs to company 10 and has 102 (1 to 15 January) as
// its partial; assessment 200 belongs to company 20.
class BlocoE : public BlocoTeste {
protected:
    // Also called by hand inside the tests that loop over cases, so it has to work on top of what
    // an earlier call and an earlier case left behind, not just on a fresh database.
    void SetUp() override
    {
        // Must come first: CADASTRO_E inserts assessment 102 without deleting it beforehand, so a
        // second SetUp would otherwise meet the row of the first. The same goes for the notes that
        // a looping test inserts again with the same ids.
        limpa();
        EFDTeste::SetUp();
        // Comes after the base fixture because these rows lean on it: the partial 102 is tied to
        // assessment 100 and to company 10, neither of which CADASTRO_E creates.
        exec(QString::fromUtf8(CADASTRO_E));
    }

    // What hangs on the fixture's companies goes before the next fixture replaces them.
    void TearDown() override { limpa(); }
    // Removes by fixed ids what the tests add outside the base fixture. A new test's notes must
    // stay between 9001 and 9099, or they survive into the next test and change its totals.
    static void limpa()
    {
        // The items go before their notes, since they are found by the note's id and point to it.
        // The book parameters are cleared for companies 10 and 20, so the fund codes one test sets
        // do not replace the defaults another expects.
        exec(QStringLiteral("delete from torva_fis.apuracao_icms where id_apuracao_icms = 102;"
                            "delete from torva_nfe.item_nota where id_nota_fiscal between 9001 and 9099;"
                            "delete from torva_nfe.nota_fiscal where id_nota_fiscal between 9001 and 9099;"
                            "delete from torva_fis.parametro_livros where codigo_empresa in (10, 20);"));
    }

    // Reads a number as the file writes it, with a decimal comma and no thousands separator:
    // "1689,50" gives 1689.5. Empty or unreadable text gives 0 without an error, so a missing
    // field passes here as zero.
    static double num(const QString& s) { return QString(s).replace(u',', u'.').toDouble(); }

    // The guide's balance of E110: debits less credits is the balance found (or, negative, the
    // credit carried), and the tax to pay is that balance less the deductions.
    static void balancoE110(const QString& linha)
    {
        // The line begins with a bar, so element 0 is empty, element 1 is the register's name and
        // f[n] is field n of the layout. In the full assessment f[2] is 1000,00 and f[15], the
        // special debits, is 30,00.
        const QStringList f = linha.split(u'|');
        // value(1) gives an empty string when the line is missing, where f[1] would run past the
        // list. A failed ASSERT leaves only this helper, which protects the indexing below; the
        // calling test goes on.
        ASSERT_EQ(f.value(1), QStringLiteral("E110"));
        // Traced with the full assessment: debits 1000 + 0 + 1234.50 + 10 = 2244.50, credits 400 +
        // 0 + 100 + 5 + 50 = 555, balance 1689.50. The 30,00 of special debits in field 15 stays
        // out of the sum.
        const double debitos = num(f[2]) + num(f[3]) + num(f[4]) + num(f[5]);
        const double creditos = num(f[6]) + num(f[7]) + num(f[8]) + num(f[9]) + num(f[10]);
        const double saldo = debitos - creditos;
        // Fields 11 and 14 exclude each other: a positive balance goes to 11 with 14 at zero, a
        // negative one goes to 14 without its sign. The tolerance absorbs the rounding of sums in
        // double.
        EXPECT_NEAR(num(f[11]), saldo > 0 ? saldo : 0, 0.001) << linha.toStdString();
        EXPECT_NEAR(num(f[13]), num(f[11]) - num(f[12]), 0.001) << linha.toStdString();
        EXPECT_NEAR(num(f[14]), saldo < 0 ? -saldo : 0, 0.001) << linha.toStdString();
    }
    // E520: debits less credits is the balance to pay or, negative, the credit carried.
    static void balancoE520(const QString& linha)
    {
        const QStringList f = linha.split(u'|');
        ASSERT_EQ(f.value(1), QStringLiteral("E520"));
        // Debits are fields 3 and 5; credits are fields 2, 4 and 6, the first being the balance
        // brought forward. In the full assessment 300 + 19 less 0 + 100 + 13 gives 206, expected
        // in field 8 with field 7 at zero.
        const double saldo = num(f[3]) + num(f[5]) - (num(f[2]) + num(f[4]) + num(f[6]));
        EXPECT_NEAR(num(f[8]), saldo > 0 ? saldo : 0, 0.001) << linha.toStdString();
        EXPECT_NEAR(num(f[7]), saldo < 0 ? -saldo : 0, 0.001) << linha.toStdString();
    }

    // Historic codes, obligations, models, a participant, a product, a partial assessment of
    // 100 and the 0015 work table emptied.
    static constexpr const char* CADASTRO_E = R"(
        delete from torva_fis.relacionamento_apuracao_icms where id_apuracao_icms_principal = 100;
        delete from torva_fis.historico_icms where id_historico_icms between 9101 and 9199;
        delete from torva_fis.historico_ipi where id_historico_ipi between 9201 and 9299;
        delete from torva_fis.tabela_obrigacao_icms where id_tabela_obrigacao_icms between 9501 and 9599;
        delete from torva_fis.modelo_documento_efd where id_modelo_documento_efd between 9301 and 9399;
        delete from torva_ven.produto where sequencial_produto between 9401 and 9499;
        delete from torva_ven.entidade where id_entidade = 503;
        delete from torva_nfe.temp_inscricao_estadual_0015;

        insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, extra_apuracao, efd_gia) values
          (9101, ' OUTROS DEBITOS ', 'D', 0, 0, 1), (9102, 'OUTROS CREDITOS', 'C', 0, 0, 1),
          (9103, 'ESTORNO DE DEBITO', 'D', 1, 0, 1), (9104, 'DEBITO FORA DA GIA', 'D', 0, 0, 0),
          (9105, 'DEBITO EXTRA APURACAO', 'D', 0, 1, 1), (9106, 'FUNDEINFRA', 'T', 0, 0, 1),
          (9107, 'ESTORNO DE CREDITO', 'C', 1, 0, 1), (9108, 'CREDITO FORA DA GIA', 'C', 0, 0, 0);
        insert into torva_fis.historico_ipi (id_historico_ipi, descricao, tipo, estorno) values
          (9201, 'OUTROS DEBITOS IPI', 'D', 0), (9202, 'OUTROS CREDITOS IPI', 'C', 0), (9203, 'ESTORNO IPI', 'C', 1);
        insert into torva_fis.tabela_obrigacao_icms (id_tabela_obrigacao_icms, codigo_obrigacao, descricao) values
          (9501, '000', 'ICMS A RECOLHER'), (9502, '002', 'ICMS ST'), (9503, '006', 'FEEF');
        insert into torva_fis.modelo_documento_efd (id_modelo_documento_efd, codigo, descricao) values
          (9301, '55', 'NF-E'), (9302, '01', 'NOTA FISCAL'), (9303, '65', 'NFC-E'), (9304, '63', 'BP-E');
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf) values
          (503, 79, 'FORNECEDOR DO AJUSTE', '55.666.777/0001-81', 'J', 'SP');
        insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal) values
          (9401, 'P-100', 8001, 1), (9402, 'P-100-B', 8001, 0);
        insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final,
            atividade_preponderante) values (102, 10, 'P', '2024-01-01', '2024-01-15', 0);
        insert into torva_fis.relacionamento_apuracao_icms (id_apuracao_icms_parcial, id_apuracao_icms_principal)
          values (102, 100);
    )";

    // Assessment 100 of the SP company with an item of every part of the block.
    static constexpr const char* APURACAO_COMPLETA = R"(
        update torva_fis.apuracao_icms set valor_saida = 1000, valor_entrada = 400, estorno_credito = 10,
               estorno_debito = 5, saldo_credor_periodo_anterior = 50, deducao = 0, saldo_devedor = 1689.50,
               imposto_recolher = 1689.50, saldo_credor_transportar = 0, id_tabela_obrigacao_icms = 9501,
               data_vencimento_recolher = '2024-02-20', codigo_receita_efd = '046-2'
         where id_apuracao_icms = 100;
        insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor,
            observacao, origem, codigo_ajuste, automatico) values
          (9601, 100, 9101, 1234.50, null, 'M', 'SP000001', 0),
          (9602, 100, 9102, 100.00, null, 'M', 'SP020001', 0),
          (9603, 100, 9101, 30.00, ' FEEF DO MES ', 'F', 'SP000002', 0);
        insert into torva_fis.historico_icms_inf_adicionais (id_hist_icms_adicionais, id_apuracao_icms_item,
            documento_arrecadacao, numero_processo, origem_processo, descricao, descricao_complementar) values
          (9611, 9601, 'DA123', null, 0, 'PROCESSO UM', 'COMPLEMENTO UM'),
          (9612, 9602, 'DA456', '0001/24', 9, 'PROCESSO DOIS', null);
        insert into torva_fis.historico_icms_doc (id_historico_icms_doc, id_apuracao_icms_item, tipo, numero_documento,
            id_entidade_emitente, serie, subserie, modelo, emissao, chave_acesso) values
          (9621, 9601, 'E', 123, 503, '1', '9', 9301, '2024-01-15', '35240155666777000181550010000001231000001230'),
          (9622, 9602, 'E', 456, 503, '1', '2', 9302, '2024-01-16', null);
        insert into torva_fis.historico_icms_doc_itens (id_doc_item, id_historico_icms_doc, codigo_material, valor_ajuste) values
          (9631, 9621, 8001, 1234.50), (9632, 9622, 8002, 100.00);

        insert into torva_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf, valor_saida, valor_entrada,
            saldo_credor_periodo_anterior, valor_devolucao_icms_st, valor_icms_extra_apuracao_st, estorno_credito,
            estorno_debito, saldo_devedor, imposto_recolher, saldo_credor_transportar, deducao,
            data_vencimento_recolher, codigo_receita_efd, id_tabela_obrigacao_icms) values
          (9701, 100, 'RJ', 200, 0, 0, 0, null, 0, 0, 180, 180, 0, 0, '2024-02-09', '100099', 9502);
        insert into torva_fis.apuracao_icms_st_item (id_apuracao_icms_st_item, id_apuracao_icms_st, id_apuracao_icms,
            id_historico_icms, valor, codigo_ajuste) values (9711, 9701, 100, 9102, 20, 'RJ110001');

        insert into torva_fis.apuracao_difal (id_apuracao_difal, id_apuracao_icms, uf, origem, valor_saida_difal,
            valor_entrada_difal, valor_saida_fcp, valor_entrada_fcp, saldo_credor_periodo_anterior, estorno_credito,
            estorno_debito, saldo_devedor, imposto_recolher, saldo_credor_transportar, deducao,
            data_vencimento_recolher, codigo_receita_efd) values
          (9801, 100, 'MG', 'D', 50, 0, null, null, 0, 0, 0, 55, 55, 0, 0, '2024-02-10', '121'),
          (9802, 100, 'MG', 'F', null, null, 10, 0, 0, 0, 0, 10, 10, 0, 0, '2024-02-10', '121'),
          (9803, 100, 'BA', 'D', 0, 8, null, null, 0, 0, 0, 0, 0, 8, 0, null, null);
        insert into torva_fis.apuracao_difal_item (id_apuracao_difal_item, id_apuracao_difal, id_historico_icms, valor,
            codigo_ajuste) values (9811, 9801, 9101, 5, 'MG200001');

        insert into torva_fis.apuracao_ipi (id_apuracao_ipi, codigo_empresa, valor_saida, valor_entrada, estorno_credito,
            estorno_debito, saldo_credor_periodo_anterior, imposto_recolher, saldo_credor_transportar) values
          (100, 10, 300, 100, 7, 3, 0, 206, 0);
        insert into torva_fis.apuracao_ipi_item (id_apuracao_ipi_item, id_apuracao_ipi, id_historico_ipi, valor,
            observacao, codigo_ajuste) values
          (9901, 100, 9201, 12, E'DÉBITO DE AJUSTE\r\n', '001'),
          (9902, 100, 9202, 4, 'CRÉDITO', '003'),
          (9903, 102, 9202, 6, '  CRÉDITO DA PARCIAL  ', '002'),
          (9904, 100, 9203, 99, 'ESTORNO', null);

        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, modelo, serie,
            numero_documento, data_emissao, data_saida_entrada, valor_total) values
          (9001, 10, 1, '55', '1', 1001, '2024-01-10', '2024-01-10', 500),
          (9002, 11, 1, '55', '1', 1002, '2024-01-11', '2024-01-11', 500),
          (9003, 10, 1, '55', '1', 1003, '2024-02-01', '2024-02-01', 700);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, cfop, cst_ipi, total_item, base_calculo_ipi, aliquota_ipi,
            valor_ipi_item) values
          (9011, 9001, 5101, 50, 230, 200, 10, 20), (9012, 9001, 5101, 50, 230, 200, 10, 20),
          (9013, 9002, 5101, 50, 460, 400, 10, 40), (9014, 9003, 5101, 50, 630, 700, 10, 70);
    )";
};

// One assessment that fills E110 to E116, ICMS-ST for RJ, DIFAL for BA and MG and the IPI,
// compared line by line. The data also holds rows that must leave no trace, such as a February
// note and an IPI reversal of 99.
TEST_F(BlocoE, AssessmentWithEveryPartIsWrittenWhateverTheBatch)
{
    exec(QString::fromUtf8(APURACAO_COMPLETA));
    // Some sums behind the text: E210 owes 200 - 20 = 180. MG's E316 joins 55 of DIFAL and 10 of
    // FCP in 65. E510 adds the January notes of companies 10 and 11, with bases 200 + 200 + 400 =
    // 800. E520's 19 is 7 reversed plus the item of 12, and its 13 is 3 reversed plus items of 4
    // and 6, the 6 coming from partial 102. P-100 is the principal product of material 8001, while
    // 8002 has none and becomes M8002.
    const QString esperado = QString::fromUtf8(
        "|E001|0|\n"
        "|E100|01012024|31012024|\n"
        "|E110|1000,00|0,00|1234,50|10,00|400,00|0,00|100,00|5,00|50,00|1689,50|0,00|1689,50|0,00|30,00|\n"
        "|E111|SP000001|OUTROS DEBITOS|1234,5|\n"
        "|E112|DA123||0|PROCESSO UM|COMPLEMENTO UM|\n"
        "|E113|503|55|1||123|15012024|P-100|1234,5|35240155666777000181550010000001231000001230|\n"
        "|E111|SP020001|OUTROS CREDITOS|100|\n"
        "|E112|DA456|0001/24|9|PROCESSO DOIS||\n"
        "|E113|503|01|1|2|456|16012024|M8002|100||\n"
        "|E111|SP000002|FEEF DO MES|30|\n"
        "|E116|000|1689,5|20022024|046-2|||||012024|\n"
        "|E116|090|30|05022024|9800||||Fundo Estadual de Equilíbrio Fiscal de Mato Grosso - FEEF/MT|012024|\n"
        "|E200|RJ|01012024|31012024|\n"
        "|E210|1|0,00|0,00|0,00|20,00|0,00|200,00|0,00|0,00|180,00|0,00|180,00|0,00|0,00|\n"
        "|E220|RJ110001|OUTROS CREDITOS|20|\n"
        "|E250|002|180|09022024|100099|||||012024|\n"
        "|E300|BA|01012024|31012024|\n"
        "|E310|1|0,00|0,00|0,00|8,00|0,00|0,00|0,00|0,00|8,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|\n"
        "|E300|MG|01012024|31012024|\n"
        "|E310|1|0,00|50,00|5,00|0,00|0,00|55,00|0,00|55,00|0,00|0,00|0,00|10,00|0,00|0,00|0,00|10,00|0,00|10,00|0,00|0,00|\n"
        "|E311|MG200001|OUTROS DEBITOS|5,00|\n"
        "|E316|003|65,00|10022024|121|||||012024|\n"
        "|E500|0|01012024|31012024|\n"
        "|E510|5101|50|1000|800|80|\n"
        "|E520|0,00|300,00|100,00|19,00|13,00|0,00|206,00|\n"
        "|E530|0|12,00|001|9||DEBITO DE AJUSTE|\n"
        "|E530|1|4,00|003|9||CREDITO|\n"
        "|E530|1|6,00|002|9||CREDITO DA PARCIAL|\n"
        "|E990|29|");
    // Holds the file of the first batch size, against which the other two are compared.
    QByteArray primeiro;
    // A batch of 1 breaks after each row, 2 leaves a last batch partly filled when there are three
    // items, and 1000 takes everything at once. An error in carrying children over from one batch
    // to the next would show in the small sizes only.
    for (int lote : {1, 2, 1000}) {
        SCOPED_TRACE(lote);
        const QByteArray arquivo = gera(100, lote);
        // In Windows-1252 the accented letter is one byte, the same as in Latin-1, so decoding as
        // Latin-1 finds the word. Had the file been written in UTF-8, the letter would be two
        // bytes and the search would fail.
        EXPECT_EQ(QString::fromLatin1(arquivo).contains(QStringLiteral("Equil\u00EDbrio")), true) << "Windows-1252";
        EXPECT_EQ(QString::fromLatin1(bloco(arquivo, "E").toLatin1()), esperado);
        confereBloco(arquivo, 'E');
        if (primeiro.isEmpty())
            primeiro = arquivo;
        // Compares the whole file byte by byte, not just block E, so the batch size may not alter
        // the other blocks either. On the first pass it compares the file with itself.
        EXPECT_EQ(arquivo, primeiro);
    }
    // The two lines are taken by position, counting from zero: 2 is E110 and 24 is E520. Adding or
    // removing a line before them in the expected text means changing these numbers; the register
    // name checked in the helpers reveals a wrong one.
    const QString e = bloco(primeiro, "E");
    balancoE110(e.section(u'\n', 2, 2));
    balancoE520(e.section(u'\n', 24, 24));
    // E116 pays the balance and the special debits.
    EXPECT_EQ(bloco(primeiro, "9900|E1"),
              QStringLiteral("|9900|E100|1|\n|9900|E110|1|\n|9900|E111|3|\n|9900|E112|2|\n|9900|E113|2|\n|9900|E116|2|"));
}

// E510's VL_CONT_IPI is each group's part of the accounting value: a note with IPI items under
// two CFOPs is split between their lines by its items' accounting values (goods less discount,
// with freight, IPI and ICMS ST), and counted once in all.
TEST_F(BlocoE, NoteUnderTwoCFOPsCountsOnceInE510)
{
    // The note's total of 1210 is the sum of its items: 500 + 10 + 50 = 560 under 5101, and 400 -
    // 20 + 12 + 38 = 430 plus 200 + 20 = 220 under 5102. The null discounts, freights and ICMS ST
    // must count as zero and not void the sum.
    exec(QStringLiteral(R"(
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, modelo, serie,
            numero_documento, data_emissao, data_saida_entrada, valor_total) values
          (9005, 10, 1, '55', '1', 1005, '2024-01-15', '2024-01-15', 1210);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, cfop, cst_ipi, total_item, valor_desconto,
            valor_frete, valor_icms_st, base_calculo_ipi, aliquota_ipi, valor_ipi_item) values
          (9051, 9005, 5101, 50, 500, null, 10, null, 500, 10, 50),
          (9052, 9005, 5102, 50, 400, 20, null, 12, 380, 10, 38),
          (9053, 9005, 5102, 50, 200, null, null, null, 200, 10, 20);
    )"));
    const QByteArray arquivo = gera(100);
    // 5101: 500 + 10 of freight; 5102: 400 - 20 + 38 + 12 and 200 + 20.
    EXPECT_EQ(bloco(arquivo, "E510"), QStringLiteral("|E510|5101|50|560|500|50|\n|E510|5102|50|650|580|58|"));
    // Adds field 4 of the E510 lines, the accounting value. If each group carried the whole note
    // the sum would be 2420 and not 1210, an error that the bases and the tax in the other fields
    // would not show.
    double conta = 0;
    for (const QString& l : bloco(arquivo, "E510").split(u'\n'))
        conta += num(l.section(u'|', 4, 4));
    EXPECT_NEAR(conta, 1210, 0.001) << "the note's total, once";
    confereBloco(arquivo, 'E');
}

// Covers the fund items, told apart by origin F, U or I, first for a company in MT and then for
// the same company in SP, where E111 takes the place of E115 and configured codes take the place
// of the defaults.
TEST_F(BlocoE, FundsOfAnMTCompanyInE115WithDefaultsAndNoIPIForAnotherActivity)
{
    // Company 20 moves to MT; its assessment 200 has IND_ATIV 1 and nothing to pay.
    exec(QStringLiteral(R"(
        update torva_fis.empresa set uf = 'MT' where codigo_empresa = 20;
        insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor,
            observacao, origem, codigo_ajuste, automatico, data_vencimento) values
          (9651, 200, 9101, 40, 'FEEF JANEIRO', 'F', 'MT050001', 0, null),
          (9652, 200, 9101, 15, null, 'U', 'MT040001', 1, '2024-02-15'),
          (9653, 200, 9101, 5, null, 'U', 'MT040002', 1, '2024-02-15'),
          (9654, 200, 9101, 7, null, 'U', 'MT040003', 1, '2024-02-25'),
          (9655, 200, 9106, 3, null, 'I', 'MT040004', 0, null),
          (9656, 200, 9101, 9, null, 'I', 'MT040005', 0, null);
    )"));
    const QByteArray arquivo = gera(200);
    // E116 groups the FUNDERSUL items by due date, so 15 + 5 make one line of 20 for 15 February
    // and 7 stays alone on the 25th. The FEEF item has no due date and gets 5 February. With
    // nothing to pay there is no line of code 000. MT receives an E300 with a zeroed E310 although
    // no DIFAL row exists, and there is no E500.
    EXPECT_EQ(bloco(arquivo, "E"),
              QString::fromUtf8(
                  "|E001|0|\n"
                  "|E100|01012024|31012024|\n"
                  "|E110|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|67,00|\n"
                  "|E115|MT050001|40|FEEF JANEIRO|\n"
                  "|E115|MT040001|15|OUTROS DEBITOS|\n"
                  "|E115|MT040002|5|OUTROS DEBITOS|\n"
                  "|E115|MT040003|7|OUTROS DEBITOS|\n"
                  "|E115|MT040004|3|FUNDEINFRA|\n"
                  "|E116|090|40|05022024|9800||||Fundo Estadual de Equilíbrio Fiscal de Mato Grosso - FEEF/MT|012024|\n"
                  "|E116|090|20|15022024|910||||Recolhimento da contribuição destinada ao FUNDERSUL|012024|\n"
                  "|E116|090|7|25022024|910||||Recolhimento da contribuição destinada ao FUNDERSUL|012024|\n"
                  "|E300|MT|01012024|31012024|\n"
                  "|E310|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|\n"
                  "|E990|14|"));
    confereBloco(arquivo, 'E');

    // The same company in SP: the FEEF item in E111, nothing in E115; the book parameters'
    // codes replace the defaults.
    exec(QStringLiteral(R"(
        update torva_fis.empresa set uf = 'SP' where codigo_empresa = 20;
        insert into torva_fis.parametro_livros (id_parametro_livro, codigo_empresa, id_tabela_obrigacao_feef,
            codigo_receita_feef, codigo_receita_fundersul) values (9001, 20, 9503, '7001', ' ');
    )"));
    // The prefix E1 takes the lines from E100 to E116. Only the company's state and its book
    // parameters changed since the first run, so each difference comes from one of the two.
    const QString sp = bloco(gera(200), "E1");
    EXPECT_TRUE(sp.contains(QStringLiteral("|E111|MT050001|FEEF JANEIRO|40|"))) << sp.toStdString();
    EXPECT_FALSE(sp.contains(QStringLiteral("|E115|"))) << sp.toStdString();
    // Obligation 9503 supplies the code 006 in place of 090, and 7001 replaces the default revenue
    // code.
    EXPECT_TRUE(sp.contains(QStringLiteral("|E116|006|40|05022024|7001|"))) << sp.toStdString();
    // The parameter's FUNDERSUL code is a single space, which counts as not filled in: the default
    // 910 stays, and so does the obligation 090.
    EXPECT_TRUE(sp.contains(QStringLiteral("|E116|090|20|15022024|910|"))) << sp.toStdString();
}

// Each item (or company switch) feeds one E110 field, or none.
TEST_F(BlocoE, E110FieldsByCodeCharactersHistoricAndSwitches)
{
    // A case is one item and the E110 it must give. The sql text is a row of values in the order
    // historic, adjustment code, origin, automatic and adjustment type; e110 holds what follows
    // the register's name, from field 2 to field 15.
    struct Caso {
        const char* nome;
        const char* sql;
        const char* e110;
    } casos[] = {
        {"debit of code x3x0: adjustments of debits", "(9101, 'SP300001', 'M', 0, null)",
         "|0,00|11,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"},
        {"debit of code x0x0: total adjustments of debits", "(9101, 'SP000001', 'M', 0, null)",
         "|0,00|0,00|11,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"},
        {"credit of code x1x0: adjustments of credits", "(9102, 'SP100001', null, 0, null)",
         "|0,00|0,00|0,00|0,00|0,00|11,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"},
        {"credit of code x0x2: total adjustments of credits", "(9102, 'SP020001', 'M', 0, null)",
         "|0,00|0,00|0,00|0,00|0,00|0,00|11,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"},
        {"a reversal historic counts nowhere", "(9103, 'SP000001', 'M', 0, null)",
         "|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"},
        {"a historic outside the returns counts nowhere", "(9104, 'SP000001', 'M', 0, null)",
         "|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"},
        {"an extra-assessment debit is not a total adjustment", "(9105, 'SP000001', 'M', 0, null)",
         "|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"},
        {"FEEF debit: special debits, not adjustments", "(9101, 'SP300001', 'F', 0, null)",
         "|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|11,00|"},
        {"FUNDERSUL credit: special debits", "(9102, 'MS100001', 'U', 1, null)",
         "|0,00|0,00|0,00|0,00|0,00|11,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|11,00|"},
        {"rate-differential credit outside the returns, with the E110 switch", "(9108, 'SP100002', 'M', 1, 'DA')",
         "|0,00|0,00|0,00|0,00|0,00|11,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"},
        {"rate-differential credit in the returns, with the E110 switch, counted once", "(9102, 'SP100002', 'M', 1, 'DA')",
         "|0,00|0,00|0,00|0,00|0,00|11,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"},
    };
    // In these cases the two digits after the state choose the field: a debit with 30 goes to
    // field 3 and with 00 to field 4, a credit with 10 to field 7 and with 02 to field 8. The
    // balances stay 0,00 because they come from the stored assessment, which inserting an item
    // does not recalculate; that is why balancoE110 is not used here.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Starts the case from the plain fixture. Without it the items of earlier cases would pile
        // up on assessment 100 and their 11,00 would be added to this one's.
        SetUp();
        // The E110 switch is on for all the cases, so those whose adjustment type is not DA also
        // show that it leaves ordinary items alone. Each item is worth 11, so the last case would
        // give 22,00 if the historic and the switch both counted it.
        exec(QStringLiteral("update torva_fis.empresa set gera_ajuste_difal_e110 = 1 where codigo_empresa = 10;"
                            "insert into torva_fis.apuracao_icms_item (id_apuracao_icms, valor, id_historico_icms, codigo_ajuste, "
                            "origem, automatico, tipo_ajuste) select 100, 11, * from (values %1) v")
                 .arg(QString::fromLatin1(c.sql)));
        EXPECT_EQ(bloco(gera(100), "E110|"), QStringLiteral("|E110") + QString::fromLatin1(c.e110));
    }
}

// With the extra-assessment switch the extra-assessment debits are special debits; a fund item
// among them (FUNDERSUL, FEEF) is one already by its origin and counts once, as its one E116.
TEST_F(BlocoE, ExtraAssessmentFundItemIsOneSpecialDebit)
{
    // The three items share an extra-assessment debit historic and differ in origin: U and F are
    // funds, M is a plain item. With the switch on, all three qualify as special debits, the first
    // two by their origin as well.
    exec(QStringLiteral(R"(
        update torva_fis.empresa set gera_extra_apuracao_difal_e110 = 1 where codigo_empresa = 10;
        insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor,
            origem, codigo_ajuste, automatico, data_vencimento) values
          (9681, 100, 9105, 1222.93, 'U', 'MS050001', 1, '2024-02-15'),
          (9682, 100, 9105, 7, 'F', 'MS050002', 0, null),
          (9683, 100, 9105, 3, 'M', 'MS050003', 0, null);
    )"));
    const QByteArray arquivo = gera(100);
    // 1222.93 + 7 + 3 = 1232.93. Counting the two funds once by origin and again by historic would
    // give 2462.86.
    EXPECT_EQ(bloco(arquivo, "E110|").section(u'|', 15, 15), QStringLiteral("1232,93"));
    // The plain item of 3 is in the special debits but gets no E116 here; only the fund items do,
    // one line each.
    EXPECT_EQ(bloco(arquivo, "E116|"),
              QString::fromUtf8("|E116|090|7|05022024|9800||||Fundo Estadual de Equilíbrio Fiscal de Mato Grosso - FEEF/MT|012024|\n"
                                "|E116|090|1222,93|15022024|910||||Recolhimento da contribuição destinada ao FUNDERSUL|012024|"));
}

// A closed assessment is written while its documents give what closing froze; an output added
// after closing stops the run before it writes, naming the total and both values.
TEST_F(BlocoE, ClosedAssessmentWhoseDocumentsChangedWritesNothing)
{
    // Reopens assessment 100 from a destructor, so that it happens on any way out of the test, an
    // exception included, and before TearDown runs. It is declared ahead of the closing so that
    // nothing can fail between the two and leave the assessment closed.
    struct Reabre {
        ~Reabre()
        {
            exec(QStringLiteral("update torva_fis.apuracao_icms set data_fechamento = null, usuario_fechamento = null "
                                "where id_apuracao_icms = 100"));
        }
    } reabre;
    // Closes the assessment with the totals that the database function finds in the documents at
    // this moment. Stored and recalculated values therefore agree, and the first run below has to
    // succeed; typed-in totals would make it depend on the fixture's notes.
    exec(QStringLiteral(R"(
        update torva_fis.apuracao_icms a set (valor_saida, valor_entrada) = (d.icms_debito, d.icms_credito),
               usuario_fechamento = 'TESTE', data_fechamento = '2024-02-05 10:00:00'
          from torva_fis.apuracao_totais_documentos(10, '2024-01-01', '2024-01-31') d
         where a.id_apuracao_icms = 100;
    )"));
    EXPECT_TRUE(gera(100).startsWith("|0000|"));

    // An output dated inside the period whose ICMS raises the debits by 574.47. The credits do not
    // change, so the message must name only the outputs.
    exec(QStringLiteral(R"(
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, modelo, serie,
            numero_documento, data_emissao, data_saida_entrada, valor_total) values
          (9004, 10, 1, '55', '1', 1004, '2024-01-20', '2024-01-20', 1000);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, cfop, valor_icms) values (9041, 9004, 5102, 574.47);
    )"));
    // Read from the assessment after the note was added: it still has the value frozen at closing,
    // which the message must show as the first of the two.
    const double antes = linhas(QStringLiteral("select valor_saida from torva_fis.apuracao_icms where id_apuracao_icms = 100"))
                             .value(0).toDouble();
    // Calls the generator directly and not through gera, because the test needs the path of the
    // file and the messages given to the user.
    efd::Entradas e = entradas(100, QStringLiteral("alterada.txt"));
    InteracaoRegistrada i;
    bool silencio = false;
    try {
        // Only SilentAbort is caught. Any other exception leaves the test and fails it, so an
        // unrelated error cannot pass for the expected stop.
        efd::Executa(efd::PerfilEFD018(), e, i);
    } catch (const sql::SilentAbort&) {
        silencio = true;
    }
    EXPECT_TRUE(silencio);
    // The message shows amounts in the Brazilian format with two decimals and a thousands point,
    // so 1574.47 reads 1.574,47. This differs from the file, which writes no thousands separator.
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // Comparing the whole list also proves that the user sees exactly one message.
    EXPECT_EQ(i.mensagens,
              QStringList{QString::fromUtf8("Erro ao tentar gerar o arquivo!\r\n\r\nAtenção! Os documentos do período foram alterados "
                                            "depois do fechamento da apuração. Reabra a apuração e apure novamente.\r\n"
                                            "ICMS das saídas: %1 na apuração fechada, %2 nos documentos.")
                              .arg(br.toString(antes, 'f', 2), br.toString(antes + 574.47, 'f', 2))});
    EXPECT_FALSE(QFile::exists(e.CaminhoArquivo));
}

// Input-invoice rate differential: inside the assessment (consideration 'I') a special debit;
// as a consideration of the output ('O') neither there nor among the credits; E116 pays it
// under its switches.
TEST_F(BlocoE, InputRateDifferentialBySwitches)
{
    // Of the four items only 60.55 should count for company 10. The 10 has a code beginning SP1
    // and not SP7, the 70 belongs to company 11, and the 80 was issued in January but entered on 1
    // February, so the entry date decides the period.
    const char* notas = R"(
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, modelo, serie,
            numero_documento, data_emissao, data_saida_entrada, valor_total) values
          (9051, 10, 0, '55', '1', 51, '2024-01-05', '2024-01-06', 1000),
          (9052, 11, 0, '55', '1', 52, '2024-01-05', '2024-01-06', 1000),
          (9053, 10, 0, '55', '1', 53, '2024-01-05', '2024-02-01', 1000);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, cfop, diferencial_aliquota_icms,
            valor_icms_diferencial, cod_ajuste_difal) values
          (9061, 9051, 2556, 6, 60.55, 'SP70000001'), (9062, 9051, 2556, 6, 10, 'SP10000001'),
          (9063, 9052, 2556, 6, 70, 'SP70000001'), (9064, 9053, 2556, 6, 80, 'SP70000001');
    )";
    // The empresa text is the SET list of an update on company 10, deb_esp is field 15 of E110,
    // and e116 is the full text of the E116 lines, empty when there must be none.
    struct Caso {
        const char* nome;
        const char* empresa;
        const char* deb_esp;
        const char* e116;
    } casos[] = {
        {"considered inside", "gerar_registro_c197 = 1, cons_dif_aliquota_c197 = null", "60,55", ""},
        {"considered as the output's", "gerar_registro_c197 = 1, cons_dif_aliquota_c197 = 'O'", "0,00", ""},
        {"paid in E116", "gerar_registro_c197 = 1, cons_dif_aliquota_c197 = 'O', gera_registro_e116_difal = 1", "0,00",
         "|E116|090|60,55|10022024|1141||||Diferencial de Aliquota|012024|"},
        {"E116 needs the C197 switch", "gerar_registro_c197 = 0, gera_registro_e116_difal = 1", "0,00", ""},
    };
    // The switches act separately: the consideration decides whether E110 counts the differential,
    // and the E116 switch whether it is paid there. The third case has 0,00 in E110 and still
    // 60,55 in E116; the last shows that without the C197 switch both disappear.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Restores the company's switches, which a case sets only in part, and removes the three
        // notes so that they can be inserted again with the same ids.
        SetUp();
        exec(QString::fromUtf8(notas));
        exec(QStringLiteral("update torva_fis.empresa set %1 where codigo_empresa = 10").arg(QString::fromLatin1(c.empresa)));
        const QByteArray arquivo = gera(100);
        EXPECT_EQ(bloco(arquivo, "E110|").section(u'|', 15, 15), QString::fromLatin1(c.deb_esp));
        // Field 7 holds the adjustments of credits, where a differential taken as the output's
        // could wrongly turn up.
        EXPECT_EQ(bloco(arquivo, "E110|").section(u'|', 7, 7), QStringLiteral("0,00"));
        EXPECT_EQ(bloco(arquivo, "E116|"), QString::fromUtf8(c.e116));
    }
}

// E113's participants and items are collected for block 0: the issuer (key 13), the principal
// product (key 10) or the material (key 6); models 63 and 65 leave out what E113 leaves out.
TEST_F(BlocoE, E113ParticipantsAndItemsReachTheKeysOfBlock0)
{
    // Four documents, one for each treatment: model 55 with two materials, model 65, model 63, and
    // a model 55 hanging on an item of origin U. The last has its own issuer, 77, and its own
    // material, 8006, so that any trace of it would be recognised.
    exec(QStringLiteral(R"(
        insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor,
            origem, codigo_ajuste, automatico) values
          (9661, 100, 9101, 10, 'M', 'SP000001', 0), (9662, 100, 9101, 10, 'U', 'SP000001', 0);
        insert into torva_fis.historico_icms_doc (id_historico_icms_doc, id_apuracao_icms_item, numero_documento,
            id_entidade_emitente, serie, subserie, modelo, emissao) values
          (9671, 9661, 1, 503, '1', '2', 9301, '2024-01-02'), (9672, 9661, 2, 502, '1', '2', 9303, '2024-01-02'),
          (9673, 9661, 3, 501, '1', '2', 9304, '2024-01-02'), (9674, 9662, 4, 77, '1', '2', 9301, '2024-01-02');
        insert into torva_fis.historico_icms_doc_itens (id_historico_icms_doc, codigo_material, valor_ajuste) values
          (9671, 8001, 1), (9671, 8003, 2), (9672, 8004, 3), (9673, 8005, 4), (9674, 8006, 5);
    )"));
    const QByteArray arquivo = gera(100);
    // Document 9671 gives one line for each material. Model 65 loses the participant but keeps the
    // item, model 63 loses both, and the document of the fund item is not written at all.
    EXPECT_EQ(bloco(arquivo, "E113"), QStringLiteral("|E113|503|55|1||1|02012024|P-100|1||\n"
                                                     "|E113|503|55|1||1|02012024|M8003|2||\n"
                                                     "|E113||65|1||2|02012024|M8004|3||\n"
                                                     "|E113||63|1||3|02012024||4||"));
    // Reads the keys the run left in the work table, with a dash for a null column. Material 8001
    // is under key 10 as P-100 and not under key 6. Issuer 503 appears twice, once for each of its
    // E113 lines, so duplicates are expected. Issuers 501, 502 and 77 and materials 8005 and 8006
    // must be absent, or block 0 would receive records that E113 does not cite.
    EXPECT_EQ(linhas(QStringLiteral("select chave, coalesce(caracter, '-'), coalesce(numero::text, '-') from torva.clausula_in "
                                    "where chave in (6, 10, 13) order by chave, caracter, numero")),
              (QStringList{QStringLiteral("6;-;8003"), QStringLiteral("6;-;8004"), QStringLiteral("10;P-100;-"),
                           QStringLiteral("13;-;503"), QStringLiteral("13;-;503")}));
}

}  // namespace
