// "&Apurar" with the database's own assessment procedures, end to end: company 123 (RS) sells in
// January 2023 with ICMS of 1000 and ICMS ST of 50 to Santa Catarina.
#include "ApuracaoDetalheTeste.h"

// Runs one real assessment through the record window and compares what the window shows with what
// the tables hold. SetUp lets the base class prepare its data and then adds one customer, one
// invoice and one invoice item. The test opens company 123, presses the button on assessment 11
// inside the callback of altera, and reads the tables once altera has returned.
class GeracaoBanco : public ApuracaoDetalheTeste {
protected:
    void SetUp() override
    {
        ApuracaoDetalheTeste::SetUp();
        // The deletes go from item to invoice to customer, the reverse of the inserts, so rows an
        // earlier run left under these fixed ids cannot collide with the new ones.
        exec(QStringLiteral(R"(
            delete from torva_nfe.item_nota where id_nota_fiscal = 9701;
            delete from torva_nfe.nota_fiscal where id_nota_fiscal = 9701;
            delete from torva_ven.entidade where id_entidade = 601;
            insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, uf) values (601, 601, 'CLIENTE SC', 'SC');
            insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, data_emissao,
                                               data_saida_entrada, id_entidade_dest)
            values (9701, 123, 1, '2023-01-15', '2023-01-15', 601);
            insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, cfop, valor_icms, valor_icms_st)
            values (97011, 9701, 6101, 1000, 50);
        )"));
    }
};

TEST_F(GeracaoBanco, ApurarRunsTheAssessmentProceduresAndShowsTheirResult)
{
    abre(123);
    altera(11, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        ASSERT_TRUE(ui::Run([&] { j.btnApurar->Click(); })) << erros.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(j.CaixaResumo(QStringLiteral("VALOR_IMPOSTO_ICMS_DEBITO"))->text(), QStringLiteral("1.000,00"));
        EXPECT_EQ(j.CaixaResumo(QStringLiteral("IMPOSTO_RECOLHER_ICMS"))->text(), QStringLiteral("1.000,00"));
        EXPECT_FALSE(j.dbtDataApuracao->text().isEmpty());
        EXPECT_EQ(w->MainTable.State(), sql::DataSetState::Edit);
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    // string_agg joins the rows of the assessment into one text, so a second state would fail the
    // check as surely as a wrong amount.
    EXPECT_EQ(valor(QStringLiteral("select string_agg(uf || ' ' || valor_saida, ',') from torva_fis.apuracao_icms_st "
                                   "where id_apuracao_icms = 11")),
              QStringLiteral("SC 50.00"));
    // Three facts in one text: who assessed, equal dates in both tables, and the IPI amount. In
    // SQL a null operand makes the whole text null, so an unset user or date fails too.
    EXPECT_EQ(valor(QStringLiteral("select (a.usuario_apuracao = upper(current_user)) || ' ' || (i.data_apuracao = a.data_apuracao::date) "
                                   "|| ' ' || i.valor_saida from torva_fis.apuracao_icms a join torva_fis.apuracao_ipi i "
                                   "on i.id_apuracao_ipi = a.id_apuracao_icms where a.id_apuracao_icms = 11")),
              QStringLiteral("true true 0.00"));
}
