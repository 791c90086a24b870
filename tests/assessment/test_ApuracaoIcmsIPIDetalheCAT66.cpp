// The pages "Portaria CAT 66/2018" of the record window and the inconsistent-documents list.
//
// Fixture, May 2021 (assessment 40 of company 5, the registration group of 5 and 7 in SP;
// assessment 41 of company 123 in RS; June 2021 is assessment 42 of company 5, without items).
// Participants: 701 in PR (GIA code 18), 702 in AM (09), 703 in TO (26), 704 in MG (11).
//   outputs 9501 (5, PR): 5102 CST 000 18% both sides; 5602 C190/D190 only; 5927 CST 041 both
//                         (São Paulo keeps 5927 in the GIA)
//           9502 (7, AM): 6102 interstate with code 09: C190/D190 only
//           9503 (5, PR): 6102 interstate with code 18: both sides
//           9504 (5, cancelled, COD_SIT 00): C190/D190 only
//           9505 (5, COD_SIT 03): GIA only
//           9506 (5, denied, COD_SIT 00): C190/D190 only
//           9507 (5): an item without CFOP: C190/D190 only
//           9508 (5, COD_SIT 04, all amounts 0): no row (GIA group summing to 0 dropped)
//           9509 (123, PR): 5927 left out of the GIA outside São Paulo; 5102 both sides
//   inputs  9601 (5, TO): 2102 CT-e of code 26: C190/D190 only; 9602 (5, TO, CT-e): 6352 of code 26:
//           both sides; 9603 (5, MG): 1102 with ST, IPI and exempted ICMS, both sides
// The CAT 66 procedure is a recording stand-in that copies the prepared adjustments of the
// assessment and side from public.teste_ajuste_preparado into TORVA_NFE.NOTA_FISCAL_AJUSTE; the
// inconsistency function a stand-in listing public.teste_inconsistencia.
#include "ApuracaoGeracaoTeste.h"

#include "SpreadsheetReaders.h"
#include "U_Documentos_Inconsistentes.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

// Reads the literal as UTF-8, so an accented letter stays one character. A Latin-1 reading would
// turn the "ã" of "Não" into two and the comparisons with it would fail.
QString texto(const char* t) { return QString::fromUtf8(t); }

// A comparison row as "document CST CFOP rate VC | GIA base icms exempt | C190 base icms | divergence".
QStringList linhas(sql::Query& q)
{
    // One string per row in the order of the result set, so comparing the list checks the sort
    // order and the number of rows along with the amounts.
    QStringList out;
    // Prints up to six significant digits without trailing zeros: 1000 gives "1000" and 13.60
    // gives "13.6". Fixture amounts should stay below seven digits, since 1234567 would come out
    // as 1.23457e+06. A null rate is expected as 0, as in the rows of CFOP 5927.
    auto n = [&](const char* c) { return QString::number(q.FieldByName(QString::fromLatin1(c)).AsFloat()); };
    // A null field is expected as empty text. The item without CFOP therefore leaves two spaces in
    // its line: "507 000  18 40".
    auto t = [&](const char* c) { return q.FieldByName(QString::fromLatin1(c)).AsString(); };
    for (int r = 0; r < q.RecordCount(); ++r)
        q.VisitRow(r, [&] {
            // Each arg call fills the lowest markers still open: the first takes %1 to %5, the
            // second %6 to %8, the third %9 to %11. Moving a value from one call to another shifts
            // everything after it.
            out << QStringLiteral("%1 %2 %3 %4 %5 | %6 %7 %8 | %9 %10 | %11")
                       .arg(t("DOCUMENTO"), t("CST_ICMS"), t("CFOP"), n("ALIQUOTA_ICMS"), n("VALOR_CONTABIL"),
                            n("BASE_CALCULO_GIA"), n("VALOR_ICMS_GIA"), n("VALOR_ICMS_ISENTAS_GIA"),
                            n("BASE_CALCULO_ICMS"), n("VALOR_ICMS"), t("DIVERGENCIA_PORTARIA_CAT"));
        });
    return out;
}

}  // namespace

// Invoices, items and participants are inserted once for the whole run, while assessments,
// adjustments and the company switches are set again before each test. A test may thus change
// adjustments freely, but has to undo by itself what it does to invoices or items, or the row
// lists expected elsewhere change.
class PortariaCAT : public GeracaoTeste {
protected:
    static void SetUpTestSuite()
    {
        // Runs before the guard below, so the base preparation happens on each call and only the
        // additions of this class are limited to one time.
        GeracaoTeste::SetUpTestSuite();
        // The script below has plain inserts with fixed ids and CREATE TABLE without IF NOT
        // EXISTS, so a second run in the same database would fail. The flag survives a repeated
        // suite within one process.
        static bool preparado = false;
        if (preparado)
            return;
        // Set before the script runs: if the script fails, a later call does not try it again on a
        // half-filled schema.
        preparado = true;
        exec(QStringLiteral(R"SQL(
            insert into torva_mat.estado (uf, codigo_uf_gia) values ('SP', 25), ('RS', 23), ('PR', 18), ('AM', 9),
              ('TO', 26), ('MG', 11) on conflict (uf) do update set codigo_uf_gia = excluded.codigo_uf_gia;
            insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, uf) values
              (701, 701, 'CLIENTE PR', 'PR'), (702, 702, 'CLIENTE AM', 'AM'), (703, 703, 'TRANSPORTADORA TO', 'TO'),
              (704, 704, 'FORNECEDOR MG', 'MG');
            insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, data_emissao,
                data_saida_entrada, situacao, cod_sit, modelo, especie, serie, numero_documento, id_entidade_dest) values
              (9501, 5, 1, '2021-05-03', '2021-05-03', 'A', null, '55', 'NFE', '1', 501, 701),
              (9502, 7, 1, '2021-05-04', '2021-05-04', 'A', null, '55', 'NFE', '1', 502, 702),
              (9503, 5, 1, '2021-05-05', '2021-05-05', 'A', null, '55', 'NFE', '1', 503, 701),
              (9504, 5, 1, '2021-05-06', '2021-05-06', 'C', '00', '55', 'NFE', '1', 504, 701),
              (9505, 5, 1, '2021-05-07', '2021-05-07', 'A', '03', '55', 'NFE', '1', 505, 701),
              (9506, 5, 1, '2021-05-08', '2021-05-08', 'G', '00', '55', 'NFE', '1', 506, 701),
              (9507, 5, 1, '2021-05-09', '2021-05-09', 'A', null, '55', 'NFE', '1', 507, 701),
              (9508, 5, 1, '2021-05-10', '2021-05-10', 'A', '04', '55', 'NFE', '1', 508, 701),
              (9509, 123, 1, '2021-05-11', '2021-05-11', 'A', null, '55', 'NFE', '1', 509, 701),
              (9601, 5, 0, '2021-05-12', '2021-05-12', 'A', null, '57', 'CTE', '1', 601, 703),
              (9602, 5, 0, '2021-05-13', '2021-05-13', 'A', null, '57', 'CTe', '1', 602, 703),
              (9603, 5, 0, '2021-05-14', '2021-05-14', 'A', null, '55', 'NFE', '1', 603, 704);
            insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, descricao, cfop, cst_icms, aliquota_icms,
                valor_contabil, base_calculo_icms, valor_icms, valor_icms_isentas, valor_icms_outras, valor_icms_outras_gia,
                valor_ipi_outras_gia, base_calculo_st, valor_icms_st, valor_icms_st_substituido, valor_ipi_item,
                aliquota_ipi, valor_reducao_base_calculo, base_desoneracao_icms, aliquota_desoneracao_icms) values
              (95011, 9501, 'A', 5102, 0, 18, 1000, 1000, 180, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0),
              (95012, 9501, 'B', 5602, 0, 18, 100, 100, 18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
              (95013, 9501, 'C', 5927, 41, null, 50, 0, 0, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
              (95021, 9502, 'D', 6102, 0, 12, 200, 200, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
              (95031, 9503, 'E', 6102, 0, 12, 300, 300, 36, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
              (95041, 9504, 'F', 5102, 0, 18, 20, 20, 3.6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
              (95051, 9505, 'G', 5102, 0, 18, 70, 70, 12.6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
              (95061, 9506, 'H', 5102, 0, 18, 30, 30, 5.4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
              (95071, 9507, 'I', null, 0, 18, 40, 40, 7.2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
              (95081, 9508, 'J', 5949, 90, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
              (95091, 9509, 'K', 5927, 41, null, 60, 0, 0, 60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
              (95092, 9509, 'L', 5102, 0, 17, 80, 80, 13.6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
              (96011, 9601, 'M', 2352, 0, 12, 150, 150, 18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
              (96021, 9602, 'N', 6352, 0, 12, 160, 160, 19.2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
              (96031, 9603, 'O', 1102, 10, 18, 500, 400, 72, 0, 0, 30, 10, 100, 18, 5, 10, 10, 20, 100, 12),
              (96032, 9603, 'P', 1102, 10, 18, 100, 100, 18, 0, 0, 0, 0, 0, 7, 0, 4, 0, 0, 0, 0);

            create table public.teste_ajuste_preparado (like torva_nfe.nota_fiscal_ajuste, lado text);
            create or replace procedure pkg_apuracao_icms.atualiza_portaria_cat66(p_codigo_empresa integer,
                p_id_apuracao_icms bigint, p_data_inicial date, p_data_final date, p_consolidar_empresa_cnpj integer,
                p_tipo_nota text)
            language plpgsql as $$ begin
              perform public.teste_registra('atualiza_portaria_cat66', array[$1::text, $2::text,
                to_char($3, 'YYYY-MM-DD'), to_char($4, 'YYYY-MM-DD'), $5::text, $6]);
              insert into torva_nfe.nota_fiscal_ajuste (id_apuracao_icms, id_nota_fiscal, cfop, cst, tipo_ajuste,
                  cod_ajuste, decricao, aliquota_icms, base_calculo_icms, valor_icms, outros_valores)
              select id_apuracao_icms, id_nota_fiscal, cfop, cst, 'PC', cod_ajuste, decricao, aliquota_icms,
                     base_calculo_icms, valor_icms, outros_valores
                from public.teste_ajuste_preparado where id_apuracao_icms = $2 and lado = $6;
            end $$;
            create table public.teste_inconsistencia (tipo varchar(10), origem varchar(10), codigo_empresa integer,
                bloco_efd varchar(4), pdv varchar(10), modelo varchar(2), especie varchar(10), serie varchar(10),
                documento varchar(20), forma_emissao varchar(20), data_emissao date, data_saida_entrada date,
                situacao varchar(1), descricao_inconsistencia varchar(100), apuracao varchar(10));
            create or replace function pkg_inconsistencia_fiscal.ppl_inconsistencia_fiscal(p_codigo_empresa integer,
                p_data_inicial timestamp, p_data_final timestamp, p_consolidar_empresa_cnpj integer default 1)
            returns table (tipo varchar(10), origem varchar(10), codigo_empresa integer, bloco_efd varchar(4),
                           pdv varchar(10), modelo varchar(2), especie varchar(10), serie varchar(10),
                           documento varchar(20), forma_emissao varchar(20), data_emissao date,
                           data_saida_entrada date, situacao varchar(1), descricao_inconsistencia varchar(100),
                           apuracao varchar(10))
            language plpgsql as $$ begin
              perform public.teste_registra('ppl_inconsistencia_fiscal', array[$1::text, $2::text, $3::text, $4::text]);
              return query select * from public.teste_inconsistencia;
            end $$;
        )SQL"));
    }

    // Gives each test the same start: no adjustments, prepared or stored, no inconsistencies, and
    // one switch on, which is enough to show both pages.
    void SetUp() override
    {
        // The base goes first. The three assessments are then inserted with the fixed ids 40 to
        // 42, which needs those of the previous test to be gone by this point.
        GeracaoTeste::SetUp();
        // The switches are put back for companies 5 and 123 because a test changes them. The
        // assessments carry no generation date, so a test that needs a generated period sets
        // data_apuracao itself.
        exec(QStringLiteral(R"(
            delete from torva_nfe.nota_fiscal_ajuste; delete from public.teste_ajuste_preparado;
            delete from public.teste_inconsistencia;
            update torva_fis.empresa set gera_registro_c197_pcat66 = 1, gera_registro_d197_pcat66 = 0
             where codigo_empresa in (5, 123);
            insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final,
                atividade_preponderante, nome_contador, cpf_contador, crc_contador)
            values (40, 5, 'P', '2021-05-01', '2021-05-31', 2, 'MARIA', '01234567890', 'SP-1'),
                   (41, 123, 'P', '2021-05-01', '2021-05-31', 2, 'MARIA', '01234567890', 'SP-1'),
                   (42, 5, 'P', '2021-06-01', '2021-06-30', 2, 'MARIA', '01234567890', 'SP-1');
        )"));
    }

    // Adjustments the stand-in procedure writes for an assessment and side.
    static void prepara(int id, const char* lado, int nota, int cfop, int cst, const char* codigo, double icms)
    {
        // LIKE copies columns but no defaults, so the key gets an explicit 0, which the procedure
        // does not carry over. Base and rate are 0 and the other amounts 1, leaving the code and
        // the ICMS to tell one adjustment from another. The code fills %5 twice, for example
        // SP90090104 and 'AJUSTE SP90090104'.
        exec(QStringLiteral("insert into public.teste_ajuste_preparado (id_nota_fiscal_ajuste, id_apuracao_icms, "
                            "id_nota_fiscal, cfop, cst, cod_ajuste, decricao, aliquota_icms, base_calculo_icms, valor_icms, "
                            "outros_valores, lado) values (0, %1, %2, %3, %4, '%5', 'AJUSTE %5', 0, 0, %6, 1, '%7')")
                 .arg(id)
                 .arg(nota)
                 .arg(cfop)
                 .arg(cst)
                 .arg(QString::fromLatin1(codigo))
                 .arg(icms)
                 .arg(QString::fromLatin1(lado)));
    }
    // An adjustment already stored for the assessment.
    static void ajuste(int id, int nota, int cfop, int cst, const char* codigo = "SP90090104")
    {
        // Goes straight into the real table, so the period counts as having adjustments before any
        // page is entered. Calling it twice with the same invoice, CFOP and CST but another code
        // gives one comparison row two adjustments.
        exec(QStringLiteral("insert into torva_nfe.nota_fiscal_ajuste (id_apuracao_icms, id_nota_fiscal, cfop, cst, "
                            "tipo_ajuste, cod_ajuste, decricao, valor_icms, outros_valores) "
                            "values (%1, %2, %3, %4, 'PC', '%5', 'JÁ GERADO', 1, 0)")
                 .arg(id)
                 .arg(nota)
                 .arg(cfop)
                 .arg(cst)
                 .arg(QString::fromLatin1(codigo)));
    }
    // The recorded calls of one routine.
    static QStringList chamadasDe(const char* nome) { return chamadas().filter(QLatin1String(nome) + QLatin1Char(':')); }
    // Counts the calls of both sides together. A test that needs one side looks at the last
    // argument, S for outputs and E for inputs.
    static int chamadasCAT() { return int(chamadasDe("atualiza_portaria_cat66").size()); }
    // One field of every row as text, in row order. An empty result gives an empty list, so
    // comparing with a one-element list also proves that exactly one row is there.
    static QStringList colunas(sql::Query& q, const char* campo)
    {
        QStringList out;
        for (int r = 0; r < q.RecordCount(); ++r)
            q.VisitRow(r, [&] { out << q.FieldByName(QString::fromLatin1(campo)).AsString(); });
        return out;
    }

    // "&Altera" on the assessment of the company with the tab of the side open.
    void naAba(int empresa, int id, bool entradas, const std::function<void(TF_ApuracaoIcmsIPIDetalhe&)>& acao)
    {
        // Opens the list for the company first, because the assessment to edit is then picked from
        // it by its id.
        abre(empresa);
        // Without this flag a window that failed to open would skip every expectation inside the
        // action and the test would still pass. It shows that the action was reached and returned.
        // An ASSERT that fails inside the action leaves just that lambda, so the flag is still set
        // and the failure is reported by the ASSERT itself.
        bool terminou = false;
        altera(id, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
            ativa(j);
            // Chooses the outer tab of the side and no more. The Portaria CAT page within it is
            // entered separately by entra, so a test can open the queries itself without the work
            // that entering the page starts.
            j.PageControl1->SetActivePage(entradas ? j.TabSheet3 : j.TabSheet2);
            acao(j);
            terminou = true;
        });
        EXPECT_TRUE(terminou);
    }
    static void entra(TF_ApuracaoIcmsIPIDetalhe& j, bool entradas)
    {
        // Changing the inner page is what starts the load, as a user's click on the tab would. The
        // outer tab of the same side should already be open.
        if (entradas)
            j.PageControlEntradas->SetActivePage(j.TabS_CreditoPortariaCAT);
        else
            j.pgDebitos->SetActivePage(j.TabS_DebitoPortariaCAT);
    }
    static void sai(TF_ApuracaoIcmsIPIDetalhe& j, bool entradas)
    {
        // Goes back to the invoices page of the same side. Tests use it before a second entra,
        // since the load is tied to entering the page.
        if (entradas)
            j.PageControlEntradas->SetActivePage(j.tbsNotasEntradas);
        else
            j.pgDebitos->SetActivePage(j.tbsNotasSaidas);
    }
};

TEST_F(PortariaCAT, PagesFollowTheCompanysTwoSwitches)
{
    // The switches are text because they go unquoted into the SQL, where null has to be a keyword
    // and not a number.
    struct Caso {
        const char* c197;
        const char* d197;
        bool mostra;
    };
    // All nine pairs of null, 0 and 1. One switch at 1 is enough to show the pages, and null
    // counts as 0.
    const Caso casos[] = {{"null", "null", false}, {"0", "null", false}, {"null", "0", false}, {"0", "0", false},
                          {"1", "null", true},     {"1", "0", true},     {"null", "1", true},  {"0", "1", true},
                          {"1", "1", true}};
    abre(5);
    altera(40, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.c197) + "/" + c.d197);
            // The row changes while the window stays open, so the expectation that follows also
            // shows that the method reads the company again on each call and keeps no earlier
            // answer.
            exec(QStringLiteral("update torva_fis.empresa set gera_registro_c197_pcat66 = %1, gera_registro_d197_pcat66 = %2 "
                                "where codigo_empresa = 5")
                     .arg(QLatin1String(c.c197), QLatin1String(c.d197)));
            EXPECT_EQ(j.BuscaParametrosCAT66(5), c.mostra);
        }
        // A company without a row.
        EXPECT_FALSE(j.BuscaParametrosCAT66(999));
    });
    // Showing the window decides both pages.
    for (const Caso& c : {casos[0], casos[3], casos[5], casos[7]}) {
        SCOPED_TRACE(std::string(c.c197) + "/" + c.d197);
        exec(QStringLiteral("update torva_fis.empresa set gera_registro_c197_pcat66 = %1, gera_registro_d197_pcat66 = %2 "
                            "where codigo_empresa = 5")
                 .arg(QLatin1String(c.c197), QLatin1String(c.d197)));
        altera(40, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
            // Both pages are compared with the same expected value: neither switch belongs to one
            // side, so D197 alone also shows the debit page.
            EXPECT_EQ(j.pgDebitos->TabVisible(j.TabS_DebitoPortariaCAT), c.mostra);
            EXPECT_EQ(j.PageControlEntradas->TabVisible(j.TabS_CreditoPortariaCAT), c.mostra);
            EXPECT_EQ(j.pgDebitos->tabText(j.pgDebitos->indexOf(j.TabS_DebitoPortariaCAT)), QStringLiteral("Portaria CAT 66/2018"));
        });
    }
    // Errors the window reports are collected and do not stop the test, so each test ends by
    // checking that none was left.
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PortariaCAT, OutputComparisonTakesWhatEachReturnTakes)
{
    // Two adjustments with the same invoice, CFOP and CST but different codes. They must not
    // double the comparison row or its amounts, only raise its count to 2.
    ajuste(40, 9501, 5102, 0);
    ajuste(40, 9501, 5102, 0, "SP90090278");
    naAba(5, 40, false, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        // Opened directly and not by entering the page, so this test looks at the comparison
        // alone, with the adjustments stored above.
        j.Qr_DebitoPortariaCAT.Open();
        sql::Query& q = j.Qr_DebitoPortariaCAT;
        // Ordered by company, CST, CFOP, invoice.
        EXPECT_EQ(linhas(q), (QStringList{
                                 QStringLiteral("501 000 5102 18 1000 | 1000 180 0 | 1000 180 | Sim"),
                                 texto("504 000 5102 18 20 | 0 0 0 | 20 3.6 | Não"),
                                 // COD_SIT 03 zeroes the invoice's ICMS in the item view
                                 texto("505 000 5102 18 70 | 70 0 0 | 0 0 | Não"),
                                 QStringLiteral("506 000 5102 18 30 | 0 0 0 | 30 5.4 | Não"),
                                 QStringLiteral("501 000 5602 18 100 | 0 0 0 | 100 18 | Não"),
                                 QStringLiteral("503 000 6102 12 300 | 300 36 0 | 300 36 | Não"),
                                 QStringLiteral("507 000  18 40 | 0 0 0 | 40 7.2 | Não"),
                                 QStringLiteral("501 041 5927 0 50 | 0 0 50 | 0 0 | Não"),
                                 QStringLiteral("502 000 6102 12 200 | 0 0 0 | 200 24 | Não"),
                             }));
        // Both adjustments of the first row count on every row.
        EXPECT_EQ(colunas(q, "PORTARIA_CAT"), (QStringList{QStringLiteral("2")} + QStringList(8, QStringLiteral("0"))));
        // The two counts differ in scope: PORTARIA_CAT belongs to the row and is 2 on the first
        // and 0 on the other eight, while EXITE_C197_D197 is the same total on all nine. Any row
        // can therefore tell whether the period already has adjustments.
        EXPECT_EQ(colunas(q, "EXITE_C197_D197"), QStringList(9, QStringLiteral("2")));
        // Outputs also carry the date; the IPI is the GIA's "other taxes", the base reduction the
        // untaxed value.
        ASSERT_TRUE(q.Locate(QStringLiteral("DOCUMENTO"), QStringLiteral("501")));
        // Document 501 has three rows. Locate stops at the first, CFOP 5102, whose item carries
        // the accounting value 1000 and the base reduction 10 checked below.
        EXPECT_EQ(q.FieldByName(QStringLiteral("DATA_SAIDA_ENTRADA")).AsDate(), QDate(2021, 5, 3));
        EXPECT_EQ(q.FieldByName(QStringLiteral("VALOR_REDUCAO")).AsFloat(), 10.0);
        // The displayed text uses the Brazilian separators, apart from the raw number that linhas
        // compares.
        EXPECT_EQ(q.FieldByName(QStringLiteral("VALOR_CONTABIL")).DisplayText(), QStringLiteral("1.000,00"));

        // The grid's three bands and footers.
        ui::DBGrid* g = j.Grd_DebitoPortariaCAT;
        // The first band has no caption. The same kind of amount occurs on both sides, so the band
        // is what tells the user whether a column is the GIA's or C190/D190's.
        EXPECT_EQ(g->BandCount(), 3);
        EXPECT_EQ(g->BandCaption(0), QString());
        EXPECT_EQ(g->BandCaption(1), QStringLiteral("GIA"));
        EXPECT_EQ(g->BandCaption(2), QStringLiteral("C190/D190"));
        EXPECT_EQ(g->ColumnByFieldName(QStringLiteral("VALOR_IPI_OUTROS_GIA"))->Band(), 1);
        EXPECT_EQ(g->ColumnByFieldName(QStringLiteral("VALOR_REDUCAO"))->Caption(), texto("Valor não tributado na base do ICMS"));
        EXPECT_EQ(g->ColumnByFieldName(QStringLiteral("VLR_IPI_ITEM"))->Band(), 2);
        // Sum over the nine rows: 1000 + 20 + 70 + 30 + 100 + 300 + 40 + 50 + 200 = 1810. Company
        // 7's invoice is included, since the group is consolidated. The footer text starts with a
        // space.
        EXPECT_EQ(g->FooterText(g->ColumnByFieldName(QStringLiteral("VALOR_CONTABIL"))->Index()), QStringLiteral(" 1.810,00"));
        // 180 + 3.6 + 0 + 5.4 + 18 + 36 + 7.2 + 0 + 24 = 274.2. The 12.6 of invoice 505 is absent
        // because its ICMS is zeroed.
        EXPECT_EQ(g->FooterText(g->ColumnByFieldName(QStringLiteral("VALOR_ICMS"))->Index()), QStringLiteral(" 274,20"));
        EXPECT_EQ(g->FooterText(g->ColumnByFieldName(QStringLiteral("VALOR_ICMS_ISENTAS_GIA"))->Index()), QStringLiteral(" 50,00"));
        // CFOP is a code, so it gets no total although its content looks numeric.
        EXPECT_TRUE(g->FooterText(g->ColumnByFieldName(QStringLiteral("CFOP"))->Index()).isEmpty());
        EXPECT_TRUE(g->ReadOnly());
    });
    // Outside São Paulo 5927 leaves the GIA too.
    naAba(123, 41, false, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        j.Qr_DebitoPortariaCAT.Open();
        // The row of 5927 remains because the C190/D190 side still lists it. Only its GIA amounts
        // become 0, where the same CFOP in São Paulo shows 50 exempted.
        EXPECT_EQ(linhas(j.Qr_DebitoPortariaCAT), (QStringList{QStringLiteral("509 000 5102 17 80 | 80 13.6 0 | 80 13.6 | Não"),
                                                               QStringLiteral("509 041 5927 0 60 | 0 0 0 | 0 0 | Não")}));
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PortariaCAT, InputComparisonKeepsTheCteOfCode26AndItsOwnColumns)
{
    naAba(5, 40, true, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        j.Qr_CreditoPortariaCAT.Open();
        sql::Query& q = j.Qr_CreditoPortariaCAT;
        // The two items of invoice 603 share CST, CFOP and rate and merge into one row: 500 + 100
        // = 600 of accounting value, 400 + 100 = 500 of base, 72 + 18 = 90 of ICMS. Documents 601
        // and 602 come from the same participant, and only 601 loses its GIA side.
        EXPECT_EQ(linhas(q), (QStringList{
                                 texto("601 000 2352 12 150 | 0 0 0 | 150 18 | Não"),
                                 texto("602 000 6352 12 160 | 160 19.2 0 | 160 19.2 | Não"),
                                 texto("603 010 1102 18 600 | 500 90 0 | 500 90 | Não"),
                             }));
        ASSERT_TRUE(q.Locate(QStringLiteral("DOCUMENTO"), QStringLiteral("603")));
        auto n = [&](const char* c) { return q.FieldByName(QString::fromLatin1(c)).AsFloat(); };
        // Other amounts of the GIA less its IPI; the ST withheld earlier; the IPI as other taxes.
        EXPECT_EQ(n("OUTRAS_GIA"), 20.0);
        EXPECT_EQ(n("VALOR_ICMS_ST_SUBSTITUIDO_GIA"), 5.0);
        EXPECT_EQ(n("VALOR_IPI_OUTRAS_GIA"), 10.0);
        // 18 + 7: the GIA side adds the ST of both items, also of the one without an ST base. The
        // C190/D190 side below counts just the 18.
        EXPECT_EQ(n("IMP_RET_SUBSTITUTO_ST_GIA"), 25.0);
        // C190/D190: the ST of items with an ST base only, the IPI of items with a rate only, the
        // base reduction plus the exempted base at its rate.
        EXPECT_EQ(n("VALOR_ICMS_ST"), 18.0);
        // The second item has an IPI of 4 with rate 0, so it is left out and the 10 of the first
        // remains.
        EXPECT_EQ(n("VLR_IPI_ITEM"), 10.0);
        EXPECT_EQ(n("VALOR_REDUCAO_BASE_CALCULO"), 20.0);
        EXPECT_EQ(n("BASE_CALCULO_DESONERACAO_ICMS"), 100.0);
        // 20 of base reduction plus 100 of exempted base at 12%, which is 12, makes 32.
        EXPECT_EQ(n("VALOR_DESONERACAO"), 32.0);
        EXPECT_EQ(j.Grd_CreditoPortariaCAT->ColumnByFieldName(QStringLiteral("VALOR_DESONERACAO"))->Caption(),
                  texto("Valor não tributado na base do ICMS"));
        EXPECT_NE(j.Grd_CreditoPortariaCAT->ColumnByFieldName(QStringLiteral("VALOR_IPI_OUTRAS_GIA")), nullptr);
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PortariaCAT, EnteringAPageRunsTheProcedureOnceThenShowsTheRowsAdjustments)
{
    // Two adjustments for the outputs, on different invoices so that scrolling can tell them
    // apart, and one for the inputs. They reach the real table only when the procedure is called
    // for their side.
    prepara(40, "S", 9501, 5102, 0, "SP90090104", 7);
    prepara(40, "S", 9503, 6102, 0, "SP90090105", 3);
    prepara(40, "E", 9601, 2352, 0, "SP90090278", 5);
    naAba(5, 40, false, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        // The label shows while the comparison is read, and is hidden after.
        bool rotuloVisivel = false;
        // The handler already there is kept and called from the wrapper, so the load does its
        // normal work. The wrapper also reads the label at the one moment it should be visible,
        // since it is hidden again before entra returns.
        auto antes = j.Qr_DebitoPortariaCAT.BeforeOpen;
        j.Qr_DebitoPortariaCAT.BeforeOpen = [&](sql::Query& q) {
            rotuloVisivel = j.Lbl_DebitoProcessamentoCAT->isVisible();
            antes(q);
        };
        entra(j, false);
        EXPECT_TRUE(rotuloVisivel);
        EXPECT_FALSE(j.Lbl_DebitoProcessamentoCAT->isVisible());
        EXPECT_EQ(j.Lbl_DebitoProcessamentoCAT->text(), QStringLiteral("Processando Portaria CAT88/2018! Por favor, aguarde!"));
        // Exactly one call, with company, assessment, period, 1 for the consolidated group and S
        // for outputs.
        EXPECT_EQ(chamadasDe("atualiza_portaria_cat66"),
                  QStringList{QStringLiteral("atualiza_portaria_cat66: 5 40 2021-05-01 2021-05-31 1 S")});
        sql::Query& q = j.Qr_DebitoPortariaCAT;
        ASSERT_TRUE(q.Active());
        // No adjustment was stored when the page was entered, so a total of 2 shows that the
        // comparison was read again after the procedure wrote its rows.
        EXPECT_EQ(q.FieldByName(QStringLiteral("EXITE_C197_D197")).AsInteger(), 2);
        // The current row is the first: its adjustments show.
        EXPECT_EQ(q.FieldByName(QStringLiteral("DOCUMENTO")).AsString(), QStringLiteral("501"));
        EXPECT_EQ(colunas(j.Qr_DebitoPortariaC197D197, "COD_AJUSTE"), QStringList{QStringLiteral("SP90090104")});
        // The 7 given to prepara, which shows that the values come from the adjustment and not
        // from the comparison row, whose ICMS is 180.
        EXPECT_EQ(j.Qr_DebitoPortariaC197D197.FieldByName(QStringLiteral("VALOR_ICMS")).DisplayText(), QStringLiteral("7,00"));
        EXPECT_EQ(j.Grd_DebitoPortariaC197D197->BandCount(), 0);
        EXPECT_EQ(j.Grd_DebitoPortariaC197D197->ColumnByFieldName(QStringLiteral("DECRICAO"))->Caption(), texto("Descrição"));
        // Scrolling follows the row: its invoice, CST and CFOP.
        ASSERT_TRUE(q.Locate(QStringLiteral("DOCUMENTO"), QStringLiteral("503")));
        EXPECT_EQ(colunas(j.Qr_DebitoPortariaC197D197, "COD_AJUSTE"), QStringList{QStringLiteral("SP90090105")});
        // The CST travels as the three-digit text of the comparison row and still finds the
        // adjustment stored as 0.
        EXPECT_EQ(j.Qr_DebitoPortariaC197D197.ParamByName(QStringLiteral("cst")).Value(), QVariant(QStringLiteral("000")));
        EXPECT_EQ(j.Qr_DebitoPortariaC197D197.ParamByName(QStringLiteral("cfop")).Value().toDouble(), 6102.0);
        ASSERT_TRUE(q.Locate(QStringLiteral("DOCUMENTO"), QStringLiteral("505")));
        // Invoice 505 has no adjustment, so the detail must empty and not keep the rows of the
        // document before it.
        EXPECT_TRUE(j.Qr_DebitoPortariaC197D197.IsEmpty());
        ASSERT_TRUE(q.Locate(QStringLiteral("DOCUMENTO"), QStringLiteral("501")));
        // At the window's default size both totals rows stand whole above their scroll bars.
        j.setWindowState(Qt::WindowNoState);
        j.resize(TF_ApuracaoIcmsIPIDetalhe::TamanhoInicial());
        // A scroll bar that comes lays the grid out once more.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        for (ui::DBGrid* g : {j.Grd_DebitoPortariaCAT, j.Grd_DebitoPortariaC197D197}) {
            SCOPED_TRACE(g->objectName().toStdString());
            QWidget* totais = g->FooterBar();
            ASSERT_TRUE(totais->isVisible());
            // QRect::bottom is the last row of pixels inside the rectangle, not the one after it.
            // GE therefore lets the totals begin at the edge of the rows, while LE keeps them
            // inside the grid.
            EXPECT_GE(totais->geometry().top(), g->viewport()->geometry().bottom());
            EXPECT_LE(totais->geometry().bottom(), g->rect().bottom());
            // Qt places the scroll bar in a container of its own, so its position has to be mapped
            // to the grid before it can be compared with the totals row.
            QScrollBar* barra = g->horizontalScrollBar();
            if (barra->isVisible())
                EXPECT_LT(totais->geometry().bottom(), barra->mapTo(g, QPoint(0, 0)).y());
        }
        grava(j, "cat66_debitos");

        // Leaving and entering again reads and runs nothing.
        int aberturas = 0;
        // This handler counts and does nothing else. Any new opening, even one that ends without
        // rows, would raise the counter.
        j.Qr_DebitoPortariaCAT.BeforeOpen = [&](sql::Query&) { ++aberturas; };
        sai(j, false);
        entra(j, false);
        EXPECT_EQ(aberturas, 0);
        EXPECT_EQ(chamadasCAT(), 1);
        // The counting handler refers to a local variable of this action. The query is still used
        // afterwards and would call it with that variable gone, so the first handler goes back in
        // before the action ends.
        j.Qr_DebitoPortariaCAT.BeforeOpen = antes;

        // The credit page runs its own side once.
        j.PageControl1->SetActivePage(j.TabSheet3);
        entra(j, true);
        // The input side still runs, although the outputs already have their adjustments stored
        // for the same assessment: what one side has does not stop the other.
        EXPECT_EQ(chamadasDe("atualiza_portaria_cat66").last(), QStringLiteral("atualiza_portaria_cat66: 5 40 2021-05-01 2021-05-31 1 E"));
        // The first input row is document 601 with CFOP 2352, the one the prepared adjustment
        // belongs to, so it shows without scrolling.
        EXPECT_EQ(colunas(j.Qr_CreditoPortariaC197D197, "COD_AJUSTE"), QStringList{QStringLiteral("SP90090278")});
        EXPECT_FALSE(j.Lbl_CreditoProcessamentoCAT->isVisible());
    });
    // One call for each side, the second entry into the debit page having added none.
    EXPECT_EQ(chamadasCAT(), 2);
    // Closing the window closes all four.
    EXPECT_FALSE(d().Qr_DebitoPortariaCAT.Active());
    EXPECT_FALSE(d().Qr_CreditoPortariaC197D197.Active());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PortariaCAT, NoProcedureForAPeriodWithAdjustmentsOrWithoutRows)
{
    struct Caso {
        const char* nome;
        int id;
        bool comAjuste;
    };
    // June has no items and so no row that could carry the total of adjustments. The empty
    // comparison has to be recognised by itself, or the procedure would run for a period with
    // nothing to adjust.
    const Caso casos[] = {{"adjustments already there", 40, true}, {"no comparison rows", 42, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Both cases run within one test, without SetUp in between, so the calls and adjustments
        // of the first are removed here.
        exec(QStringLiteral("delete from public.teste_chamada; delete from torva_nfe.nota_fiscal_ajuste"));
        // A single adjustment on one invoice is enough for the whole period, although the other
        // rows have none.
        if (c.comAjuste)
            ajuste(40, 9503, 6102, 0);
        naAba(5, c.id, false, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
            entra(j, false);
            EXPECT_TRUE(j.Qr_DebitoPortariaCAT.Active());
            // Tells the two cases apart: with the adjustment there are rows and still no call, in
            // June there are no rows at all.
            EXPECT_EQ(j.Qr_DebitoPortariaCAT.IsEmpty(), !c.comAjuste);
        });
        EXPECT_EQ(chamadasCAT(), 0);
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PortariaCAT, AFailedProcedureLeavesThePageToLoadAgain)
{
    prepara(40, "S", 9501, 5102, 0, "SP90090104", 7);
    naAba(5, 40, false, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        exec(QStringLiteral("insert into public.teste_falha values ('atualiza_portaria_cat66')"));
        entra(j, false);
        // Both queries must end closed. An open comparison would count as loaded, and entering the
        // page again would not repeat the procedure.
        EXPECT_FALSE(j.Qr_DebitoPortariaCAT.Active());
        EXPECT_FALSE(j.Qr_DebitoPortariaC197D197.Active());
        EXPECT_FALSE(j.Lbl_DebitoProcessamentoCAT->isVisible());
        // ASSERT and not EXPECT, because the next line reads the first element and would go out of
        // range with an empty list.
        ASSERT_EQ(erros.size(), 1);
        EXPECT_TRUE(erros[0].contains(QStringLiteral("Falha simulada em atualiza_portaria_cat66")));
        // The header stays in edit state for the user.
        EXPECT_EQ(w->MainTable.State(), sql::DataSetState::Edit);
        // The cause is removed and the page left and entered again in the same window: the retry
        // needs no reopening of the assessment.
        exec(QStringLiteral("delete from public.teste_falha"));
        sai(j, false);
        entra(j, false);
        EXPECT_TRUE(j.Qr_DebitoPortariaCAT.Active());
        EXPECT_EQ(colunas(j.Qr_DebitoPortariaC197D197, "COD_AJUSTE"), QStringList{QStringLiteral("SP90090104")});
        // The simulated error was expected and already checked. Clearing it lets the check at the
        // end of the test catch errors raised later, such as on closing the window.
        erros.clear();
    });
    // The failed call's record went with its rollback.
    EXPECT_EQ(chamadasCAT(), 1);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PortariaCAT, GenerationReopensBothComparisons)
{
    // With this adjustment stored, entering the page does not call the procedure, and the count of
    // 0 at the end also covers the reopening by the generation.
    ajuste(40, 9501, 5102, 0);
    naAba(5, 40, false, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        entra(j, false);
        ASSERT_TRUE(j.Qr_DebitoPortariaCAT.Active());
        // A row added meanwhile shows after the generation, on both pages.
        exec(QStringLiteral("insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, descricao, cfop, cst_icms, "
                            "valor_contabil) values (95099, 9501, 'NOVO', 5101, 0, 1)"));
        // The new item is already in the table, but the open query still holds the rows it read
        // before, so this is the old count.
        const int antes = j.Qr_DebitoPortariaCAT.RecordCount();
        j.PageControl1->SetActivePage(j.TabSheet4);
        EXPECT_TRUE(clica(j.btnApurar));
        EXPECT_EQ(j.Qr_DebitoPortariaCAT.RecordCount(), antes + 1);
        // The credit page was never entered in this window: the generation opens its comparison
        // too.
        EXPECT_TRUE(j.Qr_CreditoPortariaCAT.Active());
        // Items are inserted once for all tests and SetUp does not restore them. Left behind, this
        // one would add a row to the output comparison of other tests.
        exec(QStringLiteral("delete from torva_nfe.item_nota where id_item_nota = 95099"));
    });
    EXPECT_EQ(chamadasCAT(), 0);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PortariaCAT, ExportButtonsCheckTheirRowsButTheDebitComparison)
{
    // Removes the folder and its files when it goes out of scope, so the workbooks have to be read
    // before the test ends.
    QTemporaryDir pasta;
    const QString comparacao = pasta.filePath(QStringLiteral("comparacao.xlsx"));
    const QString ajustes = pasta.filePath(QStringLiteral("ajustes.xlsx"));
    const QString vazio = pasta.filePath(QStringLiteral("vazio.xlsx"));
    ajuste(40, 9501, 5102, 0);
    // June has no rows: three buttons ask nothing, the debit comparison is written all the same.
    naAba(5, 42, false, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        // Empties the log so that what it holds afterwards can come only from the three clicks
        // below.
        script.Clear();
        for (ui::SpeedButton* b : {j.SpeedButton9, j.SpeedButton11, j.SpeedButton13})
            b->Click();
        EXPECT_TRUE(script.Log().empty());
        // The answer is set before the click, because the file dialog is asked for and answered
        // while Click is still running.
        script.AnswerFile(vazio);
        j.SpeedButton15->Click();
    });
    // With no rows the file still has its heading line, and reading A1 also proves that the file
    // was written.
    EXPECT_EQ(readers::ReadXlsx(vazio).at(QStringLiteral("A1")).value, texto("Divergência"));
    naAba(5, 40, true, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        j.PageControl1->SetActivePage(j.TabSheet2);
        entra(j, false);
        // Each export gets its answer right before its click, so the two files cannot be swapped.
        script.AnswerFile(ajustes);
        j.SpeedButton9->Click();
        j.PageControl1->SetActivePage(j.TabSheet3);
        entra(j, true);
        script.AnswerFile(comparacao);
        j.SpeedButton11->Click();
    });
    const auto a = readers::ReadXlsx(ajustes);
    // The debit adjustments: headings in row 1, and in row 2 the adjustment of the current
    // comparison row, document 501.
    EXPECT_EQ(a.at(QStringLiteral("A1")).value, texto("Código Ajuste"));
    EXPECT_EQ(a.at(QStringLiteral("A2")).value, QStringLiteral("SP90090104"));
    const auto c = readers::ReadXlsx(comparacao);
    // The credit comparison. Its second column is the document, and 601 is the first input row in
    // the order checked by the input test.
    EXPECT_EQ(c.at(QStringLiteral("B2")).value, QStringLiteral("601"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PortariaCAT, InconsistentDocumentsOfThePeriod)
{
    // The indicator is read for a generated period; without inconsistencies the button stays hidden.
    exec(QStringLiteral("update torva_fis.apuracao_icms set data_apuracao = '2021-06-01 10:00:00' where id_apuracao_icms = 40"));
    naAba(5, 40, false, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        j.PageControl1->SetActivePage(j.TabSheet4);
        // Asks whether the button would show with its window, independent of whether the window
        // itself is on screen at that moment.
        EXPECT_FALSE(j.btnVisualizarDocInconsistencias->isVisibleTo(&j));
    });
    exec(QStringLiteral(R"(
        insert into public.teste_inconsistencia values
          ('Saída', 'NFE', 5, 'C100', null, '55', 'NFE', '1', '501', 'Normal', '2021-05-03', '2021-05-03', 'D',
           'Nota em digitação', 'ICMS/IPI'),
          ('Entrada', 'NFE', 7, 'C100', null, '55', 'NFE', '2', '777', 'Contigencia', '2021-05-04', '2021-05-05', 'P',
           'Nota em processamento', 'ICMS/IPI'),
          ('Saída', 'NFE', 5, 'C100', null, '55', 'NFE', '1', '888', 'Normal', '2021-05-06', '2021-05-06', 'D',
           'Outra apuração', 'ISS'))"));
    exec(QStringLiteral("delete from public.teste_chamada"));
    bool mostrou = false;
    naAba(5, 40, false, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        j.PageControl1->SetActivePage(j.TabSheet4);
        EXPECT_TRUE(j.btnVisualizarDocInconsistencias->isVisibleTo(&j));
        // Opening the window has already read the function for the indicator. Clearing the records
        // here leaves only the call made by the list.
        exec(QStringLiteral("delete from public.teste_chamada"));
        // Registered before the click, since Click does not return until the modal window is
        // closed.
        script.OnModal([&](ui::Form& f) {
            // A cast to a reference throws if another window opens, so the rest cannot run against
            // the wrong form.
            auto& d = dynamic_cast<TF_Documentos_Inconsistentes&>(f);
            mostrou = true;
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Documentos Inconsistentes"));
            EXPECT_FALSE(d.B_Visualiza->isVisibleTo(&d));
            EXPECT_FALSE(d.B_Imprime->isVisibleTo(&d));
            ui::DBGrid* g = d.DBTVDocInconsistentes;
            EXPECT_EQ(colunas(d.Q_DocumentosInconsistentes, "DOCUMENTO"), (QStringList{QStringLiteral("501"), QStringLiteral("777")}));
            QStringList titulos;
            for (int i = 0; i < g->ColumnCount(); ++i) {
                titulos << g->Columns(i).Caption();
                EXPECT_EQ(g->Columns(i).HeaderAlignment(), Qt::AlignCenter);
            }
            EXPECT_EQ(titulos, (QStringList{QStringLiteral("Tipo"), QStringLiteral("Origem"), QStringLiteral("Empresa"),
                                            QStringLiteral("Bloco EFD"), QStringLiteral("PDV"), QStringLiteral("Mod"),
                                            QStringLiteral("Esp."), texto("Série"), QStringLiteral("Documento"),
                                            QStringLiteral("Modo"), texto("Emissão"), texto("Saída"),
                                            texto("Descrição Inconsistência")}));
            // Several cells at once; nothing to edit.
            EXPECT_TRUE(g->ReadOnly());
            ativa(d);
            // visualRect answers in coordinates of the viewport, so the click goes to the viewport
            // and not to the grid, whose headers would shift the point.
            auto clique = [&](int linha, int coluna, Qt::KeyboardModifiers m) {
                const QRect r = g->visualRect(g->model()->index(linha, coluna));
                QTest::mouseClick(g->viewport(), Qt::LeftButton, m, r.center());
            };
            // The plain click starts a new selection with one cell. The two Ctrl clicks add single
            // cells of the second row without selecting the cells between them, which makes 3.
            clique(0, 0, Qt::NoModifier);
            clique(1, 8, Qt::ControlModifier);
            clique(1, 9, Qt::ControlModifier);
            EXPECT_EQ(g->selectionModel()->selectedIndexes().size(), 3);
            EXPECT_EQ(d.Q_DocumentosInconsistentes.RecNo(), 1);
            // A whole row by its header.
            QTest::mouseClick(g->verticalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(3, g->rowViewportPosition(0) + 3));
            EXPECT_TRUE(g->selectionModel()->isRowSelected(0, QModelIndex()));
            // Clicking cells and the row header must not have started an edit.
            EXPECT_EQ(d.Q_DocumentosInconsistentes.State(), sql::DataSetState::Browse);
            grava(d, "documentos_inconsistentes");
            // Ends the modal loop and lets the Click below return. Without it the test would hang.
            d.Close();
        });
        j.btnVisualizarDocInconsistencias->Click();
    });
    // If no window opened, none of the expectations inside the handler would have run, and this is
    // the check that fails.
    EXPECT_TRUE(mostrou);
    // The list's assessment, its period and the group consolidated.
    EXPECT_EQ(chamadasDe("ppl_inconsistencia_fiscal"),
              QStringList{QStringLiteral("ppl_inconsistencia_fiscal: 5 2021-05-01 00:00:00 2021-05-31 00:00:00 1")});
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}
