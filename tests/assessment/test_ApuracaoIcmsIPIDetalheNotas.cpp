// The tabs "Débitos" and "Créditos" of the assessment record window: the item grids, their
// summaries, the selection, the item by item code changes and the bulk change.
//
// Fixture, March 2020 (assessment 20 of company 5, open; April is assessment 21, closed):
//   outputs  9101 (company 5, note 8101 on point of sale 71): 91011 product, reviewed by another
//                 user, account '3.1.1'; 91012 service flagged for the undue debit reversal;
//            9102 (company 7, cancelled coupon without point of sale: the equipment of series
//                 'ECF1' with a Z reduction that day): 91021;
//            9103 (company 123) and 9104 (company 5, April) are not March's group.
//   inputs   9201 (company 5, issued in February, entered in March): 92011 with exempted ICMS,
//                 92012 a fixed asset of category 40; 9203 (company 7, cancelled): 92031;
//            9202 (company 123): 92021.
// The bulk-change procedure is wrapped by a recorder (this test database only) that logs its
// arguments and the key-99 items it sees before the real one runs.
#include "ApuracaoDetalheTeste.h"

#include "SpreadsheetReaders.h"
#include "U_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito.h"

#include "ui/Formats.h"

#include <QApplication>
#include <QTemporaryDir>
#include <libpq-fe.h>

namespace {

// Accented text is kept as UTF-8 bytes and decoded here, so an expected caption such as "Não"
// compares equal to the text the window shows. Plain ASCII expectations use QStringLiteral
// directly.
QString texto(const char* t) { return QString::fromUtf8(t); }

}  // namespace

// The static helpers address a grid cell by item id and field name, never by row number or column
// position, so a test survives a change in sort order or column layout. The usual path is naAba to
// open the window on a tab, digita or marca to act as the user, then mostra for what the grid
// shows and item for what the database holds.
class NotasTeste : public ApuracaoDetalheTeste {
protected:
    // The notes, items and registers are inserted once and shared by the tests of the suite. A
    // test that changes them beyond what SetUp resets has to put them back itself, as the first
    // test does with its flag and its exempted value.
    static void SetUpTestSuite()
    {
        ApuracaoDetalheTeste::SetUpTestSuite();
        // GoogleTest can call the suite setup more than once in a process, for instance with
        // repeated runs. The flag keeps the fixed-id inserts, the table creation and the procedure
        // rename from running a second time, when the wrapper already bears the real procedure's
        // name. The base setup runs before the guard, thus on each call.
        static bool preparado = false;
        if (preparado)
            return;
        preparado = true;
        // Several rows exist only as counterexamples. Equipment 73 shares series ECF1 with 72 but
        // has its Z reduction on March 11, so the coupon of March 10 must pick code 5, not 6.
        // Company 66 lists 5 as its branch, so account 1009 is a candidate for company 5; company
        // 77 is itself a branch of 5, so the higher 1099 must not win.
        exec(QStringLiteral(R"(
            insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, simples_nacional, uf) values
              (601, 601, 'CLIENTE DO SIMPLES', 1, 'PR'), (602, 602, 'FORNECEDOR NORMAL', 0, 'MG');
            insert into torva_mat.fornecedor (codigo_fornecedor, id_entidade, razao_social, situacao) values
              (60, 602, 'FORNECEDOR NORMAL', 'A');
            insert into torva_fin.pdv (sequencial_pdv, serie_nota, codigo_pdv) values
              (71, 'X', 3), (72, 'ECF1', 5), (73, 'ECF1', 6);
            insert into torva_fis.reducao_z (id_reducao_z, sequencial_pdv, codigo_empresa, data) values
              (1, 72, 7, '2020-03-10'), (2, 73, 7, '2020-03-11');
            insert into torva_fis.conta_contabil (codigo_conta_contabil, conta, classificacao, codigo_empresa) values
              (1, '1001', '3.1.1', 5), (2, '1009', '3.1.1', 66), (3, '1099', '3.1.1', 77);
            insert into torva_fis.filial (id_filial, codigo_empresa, codigo_empresa_filial) values (1, 66, 5), (2, 5, 77);
            insert into torva_fis.categoria (id_categoria, descricao) values (40, 'MÁQUINAS');
            insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, data_emissao,
                data_saida_entrada, situacao, modelo, serie, numero_documento, id_entidade_dest, uf_dest) values
              (9101, 5, 1, '2020-03-05', '2020-03-05', 'A', '55', '1', 101, 601, null),
              (9102, 7, 1, '2020-03-10', '2020-03-10', 'C', '2D', 'ECF1', 102, null, 'SP'),
              (9103, 123, 1, '2020-03-05', '2020-03-05', 'A', '55', '1', 103, null, 'RS'),
              (9104, 5, 1, '2020-04-01', '2020-04-01', 'A', '55', '1', 104, null, 'SP'),
              (9201, 5, 0, '2020-02-28', '2020-03-02', 'A', '55', '2', 201, null, null),
              (9202, 123, 0, '2020-03-03', '2020-03-03', 'A', '55', '2', 202, null, null),
              (9203, 7, 0, '2020-03-20', '2020-03-20', 'C', '55', '2', 203, null, null);
            insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, sequencial_pdv,
                serie, data_emissao) values
              (8101, 9101, 5, 71, '1', '2020-03-05'), (8102, 9102, 7, null, 'ECF1', '2020-03-10');
            insert into torva_mat.nota_entrada (sequencial_nota_entrada, id_nota_fiscal, codigo_empresa, codigo_fornecedor)
            values (8201, 9201, 5, 60), (8203, 9203, 7, 60);
            insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, descricao, cfop, valor_contabil,
                base_calculo_icms, valor_icms, valor_ipi_item, valor_icms_st, valor_icms_isentas, valor_icms_outras,
                cod_cta_item, gera_estorno_debito_indevido, valor_estorno_debito_indevido, valor_desoneracao_icms,
                conferido, usuario_conferido, data_conferido, aliquota_credito_presumido) values
              (91011, 9101, 'PRODUTO', 5102, 1000.00, 1000.00, 180.00, 10, 5, 0, 0, '3.1.1', 0, null, null,
               1, 'OUTRO', '2020-03-06 10:00:00', null),
              (91012, 9101, 'SERVIÇO', 5933, 200.50, 0, 0, 0, 0, 200.50, 0, null, 1, 12.50, null, 0, null, null, 3),
              (91021, 9102, 'CUPOM', 5102, 50.00, 50.00, 9.00, 0, 0, 0, 0, null, 0, null, null, 0, null, null, null),
              (91031, 9103, 'OUTRA EMPRESA', 5102, 777, 777, 77, 0, 0, 0, 0, null, 0, null, null, 0, null, null, null),
              (91041, 9104, 'ABRIL', 5102, 10, 10, 1.8, 0, 0, 0, 0, null, 0, null, null, 0, null, null, null),
              (92011, 9201, 'INSUMO', 1101, 300.00, 300.00, 36.00, 0, 0, 0, 0, null, null, null, 7.00,
               0, null, null, null),
              (92012, 9201, 'MÁQUINA', 1551, 5000.00, 0, 0, 0, 0, 0, 5000.00, null, null, null, null,
               0, null, null, null),
              (92021, 9202, 'OUTRA EMPRESA', 1102, 999, 999, 99, 0, 0, 0, 0, null, null, null, null, 0, null, null, null),
              (92031, 9203, 'CANCELADA', 2102, 40.00, 40.00, 4.80, 0, 0, 0, 0, null, null, null, null, 0, null, null, null);
            insert into torva_ven.item_saida_produto (id_item_nota) values (91011), (91021);
            insert into torva_mat.item_nota_servico (sequencial_nota_saida, id_item_nota) values (8101, 91012);
            insert into torva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, id_item_nota,
                codigo_bem_inicial, id_categoria_bem) values
              (1, 8201, 92011, null, null), (2, 8201, 92012, 'BEM-9', 40), (3, 8203, 92031, null, null);
            insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno) values
              (21, 'OUTORGADO', 'C', 0);

            create table public.registro_lote (momento timestamp default clock_timestamp(), args text, itens text);
            grant all on public.registro_lote to public;
            alter procedure pkg_apuracao_icms.altera_credpresumido_outorgado(integer, text, integer, text, integer,
                bigint, integer, double precision, integer, text) rename to altera_credpresumido_outorgado_real;
            create procedure pkg_apuracao_icms.altera_credpresumido_outorgado(a integer, b text, c integer, d text,
                e integer, f bigint, g integer, h double precision, i integer, tipo text)
            language plpgsql as $$
            begin
              insert into public.registro_lote (args, itens)
              values (concat_ws('|', a, b, c, d, e, f, g, h, i, tipo),
                      (select string_agg(numero::bigint::text, ',' order by numero) from torva.clausula_in
                        where chave = 99));
              call pkg_apuracao_icms.altera_credpresumido_outorgado_real(a, b, c, d, e, f, g, h, i, tipo);
            end $$;
        )"));
    }

    void SetUp() override
    {
        // The base setup comes first, then the two assessments are inserted for the test about to
        // run, so a test may close or change them without affecting the next one.
        ApuracaoDetalheTeste::SetUp();
        // The stock tables start with 'VELHO' while the note item starts with null. The two differ
        // on purpose: a test can tell that a post reached both tables, and a row that nobody
        // should have written still reads 'VELHO'. Only the codes and the historic are reset, not
        // rates, bases or amounts. The bulk log is emptied so that a test sees just its own calls.
        exec(QStringLiteral(R"(
            insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final,
                atividade_preponderante, nome_contador, cpf_contador, crc_contador, usuario_fechamento,
                data_fechamento) values
              (20, 5, 'P', '2020-03-01', '2020-03-31', 2, 'MARIA', '01234567890', 'SP-1', null, null),
              (21, 5, 'P', '2020-04-01', '2020-04-30', 2, 'MARIA', '01234567890', 'SP-1', 'FECHADOR',
               '2020-05-05 10:00:00');
            update torva_nfe.item_nota set cod_ajuste_credito_presumido = null, cod_ajuste_presumido_apuracao = null,
                id_historico_cred_presumido = null, cod_ajuste_icms_desonerado = null
             where id_item_nota between 91000 and 93000;
            update torva_ven.item_saida_produto set cod_ajuste_credito_presumido = 'VELHO', id_historico_cred_presumido = null,
                cod_ajuste_presumido_apuracao = null, cod_ajuste_icms_desonerado = null;
            update torva_mat.item_nota_servico set cod_ajuste_credito_presumido = 'VELHO', id_historico_cred_presumido = null,
                cod_ajuste_presumido_apuracao = null, cod_ajuste_icms_desonerado = null;
            update torva_mat.item_entrada set cod_ajuste_credito_presumido = 'VELHO', id_historico_cred_presumido = null,
                cod_ajuste_presumido_apuracao = null, cod_ajuste_icms_desonerado = null;
            delete from public.registro_lote;
        )"));
    }

    // The model row of an item in a grid (-1 when it is not there).
    static int linha(ui::DBGrid* g, qint64 id)
    {
        sql::Query& q = *g->DataSet();
        // The whole dataset is walked without stopping at the match, which is cheap with three
        // rows. An id that is not listed leaves -1, which callers pass on as a row number, so the
        // helpers below expect an id that the grid holds.
        int achada = -1;
        for (int r = 0; r < q.RecordCount(); ++r)
            q.VisitRow(r, [&] {
                if (q.FieldByName(QStringLiteral("ID_ITEM_NOTA")).AsInteger() == id)
                    achada = r;
            });
        return achada;
    }
    // The column is found by field name and dereferenced at once, so the name must exist in that
    // grid. Some names differ between the two grids, for example ALIQUOTA_DESONERACAO_ICMS in the
    // outputs and ALIQ_DESONERACAO_ICMS in the inputs.
    static QModelIndex celula(ui::DBGrid* g, qint64 id, const char* campo)
    {
        return g->model()->index(linha(g, id), g->ColumnByFieldName(QString::fromLatin1(campo))->Index());
    }
    // Gives the formatted text of the cell, so amounts are expected with a decimal comma, as in
    // "4,50". To compare a raw value, read the field of the dataset instead.
    static QString mostra(ui::DBGrid* g, qint64 id, const char* campo)
    {
        return g->CellText(linha(g, id), g->ColumnByFieldName(QString::fromLatin1(campo))->Index());
    }
    // Types a value into a cell, as the grid's editor hands it over.
    static bool digita(ui::DBGrid* g, qint64 id, const char* campo, const QString& valor)
    {
        // The result of setData is what tells an accepted entry from a refused one: the historic
        // test expects false for an unknown code. An accepted entry leaves the row in edit, and
        // the caller has to post it.
        return g->model()->setData(celula(g, id, campo), valor, Qt::EditRole);
    }
    // Goes through the check state role, as a click on the box does, and not through the edit role
    // used for typed text. The window posts the tick at once, so no Post is needed after it.
    static bool marca(ui::DBGrid* g, qint64 id, bool sim)
    {
        return g->model()->setData(celula(g, id, "SELECIONADO"), int(sim ? Qt::Checked : Qt::Unchecked),
                                   Qt::CheckStateRole);
    }
    // The ids come in the dataset's row order, so an expected list must be written in that order
    // too and not in the order of ticking.
    static QStringList marcados(ui::DBGrid* g)
    {
        QStringList out;
        sql::Query& q = *g->DataSet();
        for (int r = 0; r < q.RecordCount(); ++r)
            q.VisitRow(r, [&] {
                if (q.FieldByName(QStringLiteral("SELECIONADO")).AsInteger() == 1)
                    out << q.FieldByName(QStringLiteral("ID_ITEM_NOTA")).AsString();
            });
        return out;
    }
    // The column is pasted into the statement as SQL text, which lets callers pass an expression
    // such as to_char(...) or a cast. The first arg call fills %1 and %2 together and the second
    // fills %3, so an expression must not hold a percent sign followed by a digit. A database null
    // comes back as "<null>", distinct from an empty string.
    static QString item(const char* coluna, qint64 id, const char* tabela = "torva_nfe.item_nota")
    {
        return valor(QStringLiteral("select %1 from %2 where id_item_nota = %3")
                         .arg(QString::fromLatin1(coluna), QString::fromLatin1(tabela))
                         .arg(id));
    }

    // A button as the user clicks it: a refusal ends its handler, not the test.
    static void clica(ui::SpeedButton* b) { ui::Run([&] { b->Click(); }); }

    // "&Altera" on the assessment with the tab open.
    void naAba(int id, bool entradas, const std::function<void(TF_ApuracaoIcmsIPIDetalhe&)>& acao)
    {
        abre();
        // A silent abort inside would end the window quietly: the steps must all have run.
        bool terminou = false;
        // The steps run while the window is open, because altera takes them as a callback. Checks
        // on what was saved by closing the window therefore belong after naAba has returned.
        altera(id, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
            ativa(j);
            // The page is changed after the window is active, so the test goes through the same
            // page change handling as a user's click on the tab.
            j.PageControl1->SetActivePage(entradas ? j.TabSheet3 : j.TabSheet2);
            acao(j);
            // Reached also when an ASSERT fails in the steps, since that only returns from the
            // lambda and records its own failure. What it catches is an exception that leaves the
            // steps half done.
            terminou = true;
        });
        EXPECT_TRUE(terminou);
    }
};

// Covers reading only: which items belong to the assessment, the columns computed by the queries,
// the footers, and the two columns whose visibility depends on the data.
TEST_F(NotasTeste, GridsListTheGroupsItemsWithTheirBandsAndDerivedColumns)
{
    naAba(20, false, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        // One row per item of companies 5 and 7 in the period; 123's and April's are not there.
        QStringList saidas, entradas;
        for (int r = 0; r < j.Q_NotaSaidaICMS.RecordCount(); ++r)
            j.Q_NotaSaidaICMS.VisitRow(r, [&] { saidas << j.Q_NotaSaidaICMS.FieldByName(QStringLiteral("ID_ITEM_NOTA")).AsString(); });
        for (int r = 0; r < j.Q_NotaEntradaICMS.RecordCount(); ++r)
            j.Q_NotaEntradaICMS.VisitRow(r, [&] { entradas << j.Q_NotaEntradaICMS.FieldByName(QStringLiteral("ID_ITEM_NOTA")).AsString(); });
        // The lists are compared in order, so this also pins the sort of both grids. The cancelled
        // notes 9102 and 9203 are expected as rows, although the summaries treat them differently.
        EXPECT_EQ(saidas, (QStringList{QStringLiteral("91011"), QStringLiteral("91012"), QStringLiteral("91021")}));
        EXPECT_EQ(entradas, (QStringList{QStringLiteral("92011"), QStringLiteral("92012"), QStringLiteral("92031")}));
        EXPECT_EQ(j.pgDebitos->ActivePage(), j.tbsNotasSaidas);

        // Derived columns: the point of sale of the note, else the equipment of the series with a
        // Z reduction that day; the greatest account of the company or of a company listing it as
        // a branch; the Simples flag as a word; the asset's category.
        EXPECT_EQ(mostra(j.cxGrid1, 91011, "ECF"), QStringLiteral("3"));
        EXPECT_EQ(mostra(j.cxGrid1, 91021, "ECF"), QStringLiteral("5"));
        // The item carries classification '3.1.1', which three accounts share. Company 5 itself
        // has 1001 and company 66, which lists 5 as a branch, has 1009; the greater one is shown.
        // Item 91012 has no classification and so shows nothing.
        EXPECT_EQ(mostra(j.cxGrid1, 91011, "CONTA_CONTABIL"), QStringLiteral("1009"));
        EXPECT_EQ(mostra(j.cxGrid1, 91012, "CONTA_CONTABIL"), QString());
        EXPECT_EQ(mostra(j.cxGrid1, 91011, "SIMPLES_NACIONAL"), QStringLiteral("Sim"));
        // The coupon has no recipient at all, so the missing entity must read as "Não" and not as
        // an empty cell. In the same way its missing credit amount is shown as "0,00".
        EXPECT_EQ(mostra(j.cxGrid1, 91021, "SIMPLES_NACIONAL"), texto("Não"));
        EXPECT_EQ(mostra(j.cxGrid1, 91021, "VALOR_CREDITO_PRESUMIDO"), QStringLiteral("0,00"));
        EXPECT_EQ(mostra(j.cxGrid4, 92012, "CODIGO_BEM_INICIAL"), QStringLiteral("BEM-9"));
        EXPECT_EQ(mostra(j.cxGrid4, 92012, "CATEGORIA_BEM"), texto("MÁQUINAS"));

        // Footer sums of the amounts.
        EXPECT_EQ(j.cxGrid1->FooterText(j.cxGrid1->ColumnByFieldName(QStringLiteral("VALOR_CONTABIL"))->Index()),
                  QStringLiteral("1.250,50"));
        // The 36.00 is that of item 92011 alone. Item 92012 has no ICMS, and the 4.80 stored for
        // the cancelled invoice 92031 does not enter the sum.
        EXPECT_EQ(j.cxGrid4->FooterText(j.cxGrid4->ColumnByFieldName(QStringLiteral("VALOR_ICMS"))->Index()),
                  QStringLiteral("36,00"));

        // The flagged output item and the exempted input ICMS show their columns.
        EXPECT_TRUE(j.cxGrid1->ColumnByFieldName(QStringLiteral("VALOR_ESTORNO_DEBITO_INDEVIDO"))->Visible());
        EXPECT_TRUE(j.cxGrid4->ColumnByFieldName(QStringLiteral("VALOR_DESONERACAO_ICMS"))->Visible());
        // With the only flagged output and the only exempted input value taken away, the reload
        // must hide both columns again. This shows that visibility is decided at each load and not
        // just once.
        exec(QStringLiteral("update torva_nfe.item_nota set gera_estorno_debito_indevido = 0 where id_item_nota = 91012;"
                            "update torva_nfe.item_nota set valor_desoneracao_icms = null where id_item_nota = 92011"));
        j.CarregaTela();
        EXPECT_FALSE(j.cxGrid1->ColumnByFieldName(QStringLiteral("VALOR_ESTORNO_DEBITO_INDEVIDO"))->Visible());
        EXPECT_FALSE(j.cxGrid4->ColumnByFieldName(QStringLiteral("VALOR_DESONERACAO_ICMS"))->Visible());
        // Puts the shared rows back, since SetUp resets neither column. The checks above are
        // EXPECT and not ASSERT, so a failure there still lets this statement run.
        exec(QStringLiteral("update torva_nfe.item_nota set gera_estorno_debito_indevido = 1 where id_item_nota = 91012;"
                            "update torva_nfe.item_nota set valor_desoneracao_icms = 7 where id_item_nota = 92011"));
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// Pins the layout of both grids as one long string each, so an added, moved or renamed column
// shows up as a difference. A new column has to be entered here at its exact place.
TEST_F(NotasTeste, EveryBandCaptionAndFieldOfBothGrids)
{
    // band caption | column caption | field, in order; a column under its own name shows it.
    const QString comuns1 = texto("|SELECIONADO|SELECIONADO;|ID_ITEM_NOTA|ID_ITEM_NOTA;|Modelo|MODELO;|Situação|COD_SIT;"
                                  "|Bloco SPED|REGISTRO_EFD;");
    const QString produto = texto("|NCM|NCM;|Produto|CODIGO_PRODUTO;|Descrição|DESCRICAO;|Quantidade|QUANTIDADE;"
                                  "|Unidade|UNIDADE_MEDIDA;|Unitário|VALOR_UNITARIO;|Desconto|VALOR_DESCONTO;"
                                  "|Desp. Acessorias|DESPESAS_ACESSORIAS;|Total Produtos|TOTAL_ITEM;"
                                  "|Valor Contábil|VALOR_CONTABIL;|CFOP|CFOP;|Conta Contábil|CONTA_CONTABIL;");
    const QString ipiSt = texto("IPI|CST|CST_IPI;IPI|Base Cálculo|BASE_CALCULO_IPI;IPI|Alíquota|ALIQUOTA_IPI;"
                                "IPI|Valor Imposto|VLR_IPI_ITEM;IPI|Isentas|VALOR_IPI_ISENTAS;IPI|Outras|VALOR_IPI_OUTRAS;"
                                "ST|Base Cálculo|BASE_CALCULO_ICMS_ST;ST|Alíquota|ALIQUOTA_ICMS_ST;ST|Redução|ALIQUOTA_REDUCAO_ST;"
                                "ST|Valor Imposto|VALOR_ICMS_ST;");
    const QString cp = texto("Crédito Presumido / Crédito Outorgado");
    // Last group of both grids, so its final entry has no semicolon: the actual text is built with
    // join, which puts separators only between entries.
    const QString presumido = cp + texto("|Base Cálculo|BASE_CREDITO_PRESUMIDO;") + cp +
                              texto("|Alíquota|ALIQUOTA_CREDITO_PRESUMIDO;") + cp + texto("|Valor|VALOR_CREDITO_PRESUMIDO;") +
                              cp + texto("|Código Ajuste Doc. Fiscal|COD_AJUSTE_CREDITO_PRESUMIDO;") + cp +
                              texto("|Código Ajuste Apuração ICMS|COD_AJUSTE_PRESUMIDO_APURACAO;") + cp +
                              texto("|Histórico|ID_HISTORICO_CRED_PRESUMIDO;") + cp +
                              texto("|Descrição|DESCRICAO_HIST_CRED_PRESUMIDO");
    const QString nfs = texto("Nota Fiscal de Saída");
    // The output grid alone has the ECF, the Suframa data, the final consumer, the undue debit
    // reversal and the DIFAL band.
    const QString saida =
        comuns1 + nfs + texto("|ECF|ECF;") + nfs + texto("|Empresa|CODIGO_EMPRESA;") + nfs + texto("|Espécie|ESPECIE;") +
        nfs + texto("|Série|SERIE;") + nfs + texto("|Documento|DOCUMENTO;") + nfs + texto("|Data Emissão|DATA_EMISSAO;") +
        nfs + texto("|Categoria|CATEGORIA;") + nfs + texto("|Situação NFe|SITUACAO;") + nfs +
        texto("|Forma Emissão|FORMA_EMISSAO;"
              "Participante|CNPJ|CPF_CNPJ;Participante|IE|RG_INSCRICAO;Participante|Razão Social|RAZAO_SOCIAL;"
              "Participante|Código Município|CODIGO_MUNICIPIO;Participante|UF|UF;Participante|Tipo Pessoa|TIPO_PESSOA;"
              "Participante|Sufarma|SUFRAMA;Participante|Validade|DATA_VALIDADE_SUFRAMA;"
              "Participante|Simples Nac.|SIMPLES_NACIONAL;Participante|Consumidor Final|DESCRICAO_CONSUMIDOR_FINAL;") +
        produto +
        texto("ICMS|CST|CST_ICMS;ICMS|Base Cálculo|BASE_CALCULO_ICMS;ICMS|Alíquota|ALIQUOTA_ICMS;"
              "ICMS|Redução|ALIQUOTA_REDUCAO_ICMS;ICMS|Valor Imposto|VALOR_ICMS;ICMS|Isentas|VALOR_ICMS_ISENTAS;"
              "ICMS|Outras|VALOR_ICMS_OUTRAS;ICMS|Estorno Débito Indevido|VALOR_ESTORNO_DEBITO_INDEVIDO;"
              "Desoneração ICMS|Base Cálculo|BASE_DESONERACAO_ICMS;Desoneração ICMS|Alíquota|ALIQUOTA_DESONERACAO_ICMS;"
              "Desoneração ICMS|Redução|ALIQ_DESONERACAO_REDUCAO_ICMS;Desoneração ICMS|Valor Imposto|VALOR_DESONERACAO_ICMS;"
              "Desoneração ICMS|Motivo|MOTIVO_DESONERACAO_ICMS;"
              "Desoneração ICMS|Código Ajuste Doc. Fiscal|COD_AJUSTE_ICMS_DESONERADO;") +
        ipiSt +
        texto("DIFAL|Base Cálculo|BASE_CALCULO_ICMS_UF_DESTINO;DIFAL|Alíquota Interna|ALIQ_ICMS_INTERNA_UF_DESTINO;"
              "DIFAL|Redução|ALIQ_INT_REDUCAO_DEST_DIFAL;DIFAL|Alíquota ICMS|ALIQUOTA_ICMS_INTER;"
              "DIFAL|Valor Remetente|VR_ICMS_INTER_UF_REM_TOT;DIFAL|Valor Destinatário|VLR_ICMS_INTER_UF_DESTINO_TOT;"
              "DIFAL|Fundo Combate Pobreza|VLR_COMBATE_POBREZA_TOT;") +
        presumido;
    const QString nfe = texto("Nota Fiscal de Entrada");
    // The input grid has two exempted-ICMS amounts under similar names: VALOR_DESONERACAO_ICMS in
    // the ICMS band, the one hidden when empty, and DESONERACAO_VALOR_ICMS in the band
    // "Desoneração ICMS". The asset band and the "Diferencial" band exist only here.
    const QString entrada =
        comuns1 + nfe + texto("|Espécie|ESPECIE;") + nfe + texto("|Empresa|CODIGO_EMPRESA;") + nfe + texto("|Série|SERIE;") +
        nfe + texto("|Documento|DOCUMENTO;") + nfe + texto("|Data Emissão|DATA_EMISSAO;") + nfe +
        texto("|Data Entrada|DATA_SAIDA_ENTRADA;") + nfe + texto("|Categoria|CATEGORIA;") + nfe +
        texto("|Situação NFe|SITUACAO;") + nfe +
        texto("|Forma Emissão|FORMA_EMISSAO;"
              "Participante|CNPJ|CPF_CNPJ;Participante|IE|RG_INSCRICAO;Participante|Razão Social|RAZAO_SOCIAL;"
              "Participante|Código Município|CODIGO_MUNICIPIO;Participante|UF|UF;Participante|Tipo Pessoa|TIPO_PESSOA;"
              "Participante|Simples Nac.|SIMPLES_NACIONAL;"
              "Dados Bem|Código Bem|CODIGO_BEM_INICIAL;Dados Bem|Código Categoria|ID_CATEGORIA_BEM;"
              "Dados Bem|Descrição Categoria|CATEGORIA_BEM;") +
        produto +
        texto("ICMS|CST|CST_ICMS;ICMS|Base Cálculo|BASE_CALCULO_ICMS;ICMS|Alíquota|ALIQUOTA_ICMS;"
              "ICMS|Redução|ALIQUOTA_REDUCAO_ICMS;ICMS|Valor Imposto|VALOR_ICMS;ICMS|Valor Desoneração|VALOR_DESONERACAO_ICMS;"
              "ICMS|Isentas|VALOR_ICMS_ISENTAS;ICMS|Outras|VALOR_ICMS_OUTRAS;"
              "Desoneração ICMS|Base Cálculo|BASE_DESONERACAO_ICMS;Desoneração ICMS|Alíquota|ALIQ_DESONERACAO_ICMS;"
              "Desoneração ICMS|Redução|ALIQ_DESONERACAO_REDUCAO_ICMS;Desoneração ICMS|Valor Imposto|DESONERACAO_VALOR_ICMS;"
              "Desoneração ICMS|Motivo|MOTIVO_DESONERACAO_ICMS;"
              "Desoneração ICMS|Código Ajuste Doc. Fiscal|COD_AJUSTE_ICMS_DESONERADO;"
              "Diferencial|Alíquota|DIFERENCIAL_ALIQUOTA_ICMS;Diferencial|Valor|VALOR_DIFAL;") +
        ipiSt + presumido;
    abre();
    // The change window is not opened in this test: the columns are read from the grids of d()
    // once the assessment is the current one.
    vaiPara(20);
    // Walks the columns in grid order and rebuilds the notation used above: band caption, column
    // caption and field name, joined by bars. Hidden columns are listed too, since the id column
    // is expected.
    auto lista = [](ui::DBGrid* g) {
        QStringList out;
        for (int i = 0; i < g->ColumnCount(); ++i) {
            const ui::GridColumn& c = g->Columns(i);
            out << g->BandCaption(c.Band()) + QLatin1Char('|') + c.Caption() + QLatin1Char('|') + c.FieldName();
        }
        return out.join(QLatin1Char(';'));
    };
    EXPECT_EQ(lista(d().cxGrid1), saida);
    EXPECT_EQ(lista(d().cxGrid4), entrada);
    // Bands without a caption stay apart: the selection, the document kind and the product.
    EXPECT_EQ(d().cxGrid1->BandCount(), 11);
    // Inputs have the same bands except DIFAL, plus the asset and the "Diferencial" band: 11 - 1 +
    // 2 = 12.
    EXPECT_EQ(d().cxGrid4->BandCount(), 12);
}

// A tick lives in the dataset only. The test goes through the three buttons of each kind of change
// and then reads the database to see that posting ticks left the items as they were.
TEST_F(NotasTeste, SelectButtonsPostEachChangedRowAndWriteNoReview)
{
    // One case: the rows ticked beforehand, the button to press and the rows expected afterwards.
    // The field modo is the index into botoes below, so the order of that array and these numbers
    // must agree.
    struct Caso {
        const char* nome;
        QStringList antes;
        int modo;
        QStringList depois;
    };
    const QString a = QStringLiteral("91011"), b = QStringLiteral("91012"), c = QStringLiteral("91021");
    // The invert button is tried with a partial and with an empty selection: from {91011} it gives
    // the other two, and from nothing it gives all three.
    const std::vector<Caso> casos = {
        {"marcar todas", {b}, 0, {a, b, c}},
        {"desmarcar todas", {a, c}, 1, {}},
        {"inverter", {a}, 2, {b, c}},
        {"inverter nenhuma", {}, 2, {a, b, c}},
    };
    naAba(20, false, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        ui::SpeedButton* botoes[] = {j.b_SelecionarTodosEtqOV, j.b_DesmarcarTodosEtqOv, j.b_InverterSelecaoEtqOV};
        for (const Caso& k : casos) {
            SCOPED_TRACE(k.nome);
            // Mode 1 for "S" clears the outputs' ticks left by the previous case. Without it the
            // third case would begin with leftovers and the fourth, which starts from no tick,
            // could not hold.
            j.AlteraSelecaoItens(1, QStringLiteral("S"));
            for (const QString& id : k.antes)
                ASSERT_TRUE(marca(j.cxGrid1, id.toLongLong(), true));
            EXPECT_EQ(marcados(j.cxGrid1), k.antes);
            EXPECT_EQ(j.Q_NotaSaidaICMS.State(), sql::DataSetState::Browse);  // a tick is posted at once
            botoes[k.modo]->Click();
            EXPECT_EQ(marcados(j.cxGrid1), k.depois);
            // The button goes through the rows one by one, and each must be posted before the
            // next. A change still pending here would mean that a row was left behind in the
            // cache.
            EXPECT_FALSE(j.Q_NotaSaidaICMS.UpdatesPending());
        }
        // The input grid's buttons work on its own rows.
        j.SpeedButton3->Click();
        EXPECT_EQ(marcados(j.cxGrid4).size(), 3);
        j.SpeedButton5->Click();
        EXPECT_TRUE(marcados(j.cxGrid4).isEmpty());
    });
    // Another user's review is kept; nothing else was written.
    EXPECT_EQ(item("usuario_conferido", 91011), QStringLiteral("OUTRO"));
    EXPECT_EQ(item("to_char(data_conferido, 'YYYY-MM-DD HH24:MI')", 91011), QStringLiteral("2020-03-06 10:00"));
    EXPECT_EQ(item("usuario_conferido", 91012), QStringLiteral("<null>"));
    // The stock row still holds the marker from SetUp, which proves that posting a tick does not
    // run the code update.
    EXPECT_EQ(item("cod_ajuste_credito_presumido", 91011, "torva_ven.item_saida_produto"), QStringLiteral("VELHO"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// Follows one post from the cell to the tables: the item's codes go to the note item and to the
// table of its kind (product, service or stock entry), then the ticked rows are read again from
// the database.
TEST_F(NotasTeste, ACodeChangedInARowIsWrittenAndTheTickedRowsAreReadBack)
{
    naAba(20, false, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        ui::DBGrid* g = j.cxGrid1;
        ASSERT_TRUE(marca(g, 91021, true));
        // Another change of the ticked item reached the database meanwhile.
        exec(QStringLiteral("update torva_nfe.item_nota set cod_ajuste_credito_presumido = 'DE_FORA', "
                            "id_historico_cred_presumido = 11, valor_credito_presumido = 4.5 where id_item_nota = 91021"));
        // Makes 91011 the current row, different from the ticked 91021, so that the test can tell
        // the row being written from the row being read back.
        j.Q_NotaSaidaICMS.Locate(QStringLiteral("ID_ITEM_NOTA"), 91011);
        ASSERT_TRUE(digita(g, 91011, "COD_AJUSTE_CREDITO_PRESUMIDO", QStringLiteral("SP10000001")));
        ASSERT_TRUE(digita(g, 91011, "COD_AJUSTE_PRESUMIDO_APURACAO", QStringLiteral("SP020001")));
        // Typing a code raises the flag and the post lowers it. It marks a code change waiting to
        // be written, as opposed to a mere tick, which is posted without touching the tables.
        EXPECT_TRUE(j.vAtualizaCreditoPresumidoManual);
        j.Q_NotaSaidaICMS.Post();
        EXPECT_FALSE(j.vAtualizaCreditoPresumidoManual);
        for (const char* tabela : {"torva_nfe.item_nota", "torva_ven.item_saida_produto"}) {
            EXPECT_EQ(item("cod_ajuste_credito_presumido", 91011, tabela), QStringLiteral("SP10000001")) << tabela;
            EXPECT_EQ(item("cod_ajuste_presumido_apuracao", 91011, tabela), QStringLiteral("SP020001")) << tabela;
        }
        // Writing the codes is no conferido action either, so the other user's name stays.
        EXPECT_EQ(item("usuario_conferido", 91011), QStringLiteral("OUTRO"));
        // The ticked row shows the database and is unticked; the current row stays.
        EXPECT_TRUE(marcados(g).isEmpty());
        EXPECT_EQ(mostra(g, 91021, "COD_AJUSTE_CREDITO_PRESUMIDO"), QStringLiteral("DE_FORA"));
        EXPECT_EQ(mostra(g, 91021, "DESCRICAO_HIST_CRED_PRESUMIDO"), texto("CRÉDITO PRESUMIDO"));
        EXPECT_EQ(mostra(g, 91021, "VALOR_CREDITO_PRESUMIDO"), QStringLiteral("4,50"));
        // Reading back the ticked rows has to move through the dataset, and the user must find the
        // cursor where it was.
        EXPECT_EQ(j.Q_NotaSaidaICMS.FieldByName(QStringLiteral("ID_ITEM_NOTA")).AsInteger(), 91011);

        // A service item: its own table; an emptied code and historic 0 write null.
        ASSERT_TRUE(digita(g, 91012, "COD_AJUSTE_CREDITO_PRESUMIDO", QStringLiteral("X1")));
        // The current row was 91011 until the entry above; typing in 91012 makes it the row in
        // edit, so this post writes the service item and its own table.
        j.Q_NotaSaidaICMS.Post();
        EXPECT_EQ(item("cod_ajuste_credito_presumido", 91012, "torva_mat.item_nota_servico"), QStringLiteral("X1"));
        ASSERT_TRUE(digita(g, 91012, "COD_AJUSTE_CREDITO_PRESUMIDO", QString()));
        j.Q_NotaSaidaICMS.Edit();
        // Both changes go into a single post. The empty text and the 0 must be stored as null in
        // both tables, and neither '' nor 0 may remain as a code.
        j.Q_NotaSaidaICMS.FieldByName(QStringLiteral("ID_HISTORICO_CRED_PRESUMIDO")).SetInteger(0);
        j.Q_NotaSaidaICMS.Post();
        for (const char* tabela : {"torva_nfe.item_nota", "torva_mat.item_nota_servico"}) {
            EXPECT_EQ(item("cod_ajuste_credito_presumido", 91012, tabela), QStringLiteral("<null>")) << tabela;
            EXPECT_EQ(item("id_historico_cred_presumido", 91012, tabela), QStringLiteral("<null>")) << tabela;
        }

        // The exempted-ICMS code.
        ASSERT_TRUE(digita(g, 91011, "COD_AJUSTE_ICMS_DESONERADO", QStringLiteral("SP99")));
        j.Q_NotaSaidaICMS.Post();
        EXPECT_EQ(item("cod_ajuste_icms_desonerado", 91011), QStringLiteral("SP99"));
        EXPECT_EQ(item("cod_ajuste_icms_desonerado", 91011, "torva_ven.item_saida_produto"), QStringLiteral("SP99"));

        // A code the database refuses is reported and the row shows what is stored.
        ASSERT_TRUE(digita(g, 91011, "COD_AJUSTE_ICMS_DESONERADO", QStringLiteral("LONGO_DEMAIS_1")));
        // The refusal is raised out of Post. ui::Run ends it as it would end an event handler and
        // it lands in erros, so the test can go on and look at the row.
        ui::Run([&] { j.Q_NotaSaidaICMS.Post(); });
        EXPECT_EQ(erros.size(), 1);
        // The stored code is still SP99 and the grid went back to it, so the refused text survives
        // neither in the table nor on the screen.
        EXPECT_EQ(item("cod_ajuste_icms_desonerado", 91011), QStringLiteral("SP99"));
        EXPECT_EQ(mostra(g, 91011, "COD_AJUSTE_ICMS_DESONERADO"), QStringLiteral("SP99"));
        // The single error was expected. It is removed so that the check at the end of the test
        // speaks only of unexpected ones.
        erros.clear();

        // Inputs: the stock item row.
        j.PageControl1->SetActivePage(j.TabSheet3);
        ASSERT_TRUE(digita(j.cxGrid4, 92011, "COD_AJUSTE_CREDITO_PRESUMIDO", QStringLiteral("E1")));
        ASSERT_TRUE(digita(j.cxGrid4, 92011, "COD_AJUSTE_ICMS_DESONERADO", QStringLiteral("E2")));
        j.Q_NotaEntradaICMS.Post();
        for (const char* tabela : {"torva_nfe.item_nota", "torva_mat.item_entrada"}) {
            EXPECT_EQ(item("cod_ajuste_credito_presumido", 92011, tabela), QStringLiteral("E1")) << tabela;
            EXPECT_EQ(item("cod_ajuste_icms_desonerado", 92011, tabela), QStringLiteral("E2")) << tabela;
        }
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// The historic has three ways in: the search window, a typed code and an empty entry. In each the
// description column has to follow the code, since the user sees both side by side.
TEST_F(NotasTeste, TheHistoricCellSearchesChecksAndKeeps)
{
    naAba(20, false, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        ui::DBGrid* g = j.cxGrid1;
        sql::Query& q = j.Q_NotaSaidaICMS;
        q.Locate(QStringLiteral("ID_ITEM_NOTA"), 91011);
        // The search: every historic by description, the description column preselected.
        QStringList vistos;
        // The handler is registered before the search is called, because the modal window blocks
        // the caller until it closes. The cast relies on the search being the next modal window to
        // open.
        script.OnModal([&](ui::Form& f) {
            auto& p = static_cast<TF_PesquisaGlobal5&>(f);
            // Positions count from zero, so 1 is the second column of the list, the description.
            EXPECT_EQ(p.ComboBox1->ItemIndex(), 1);
            ASSERT_TRUE(p.Query->Locate(QStringLiteral("Código Histórico"), 11));
            p.B_OK->Click();
        });
        g->ColumnByFieldName(QStringLiteral("ID_HISTORICO_CRED_PRESUMIDO"))->OnSearchClick();
        EXPECT_EQ(q.FieldByName(QStringLiteral("ID_HISTORICO_CRED_PRESUMIDO")).AsString(), QStringLiteral("11"));
        EXPECT_EQ(q.FieldByName(QStringLiteral("DESCRICAO_HIST_CRED_PRESUMIDO")).AsString(), texto("CRÉDITO PRESUMIDO"));
        // Choosing from the search must raise the same flag as typing, or the post that follows
        // would not write the code.
        EXPECT_TRUE(j.vAtualizaCreditoPresumidoManual);
        q.Post();
        EXPECT_EQ(item("id_historico_cred_presumido", 91011), QStringLiteral("11"));
        EXPECT_EQ(item("id_historico_cred_presumido", 91011, "torva_ven.item_saida_produto"), QStringLiteral("11"));

        // Unknown codes and text that is no number: the warning, nothing written, the focus on
        // the column.
        for (const QString& errado : {QStringLiteral("999"), QStringLiteral("1a")}) {
            script.Clear();
            EXPECT_FALSE(digita(g, 91011, "ID_HISTORICO_CRED_PRESUMIDO", errado));
            EXPECT_EQ(script.Messages(),
                      QStringList{QStringLiteral("Código Histórico ") + errado + texto(" inválido ou não cadastrado.")});
            EXPECT_EQ(q.FieldByName(QStringLiteral("ID_HISTORICO_CRED_PRESUMIDO")).AsString(), QStringLiteral("11"));
            EXPECT_EQ(g->SelectedIndex(), g->ColumnByFieldName(QStringLiteral("ID_HISTORICO_CRED_PRESUMIDO"))->Index());
            // Leaves the edit that the refused entry may have begun, so that the second round and
            // the checks after the loop start from the stored row.
            q.Cancel();
        }
        // The row's own code typed again keeps it and its description.
        EXPECT_TRUE(digita(g, 91011, "ID_HISTORICO_CRED_PRESUMIDO", QStringLiteral("11")));
        EXPECT_EQ(q.FieldByName(QStringLiteral("ID_HISTORICO_CRED_PRESUMIDO")).AsString(), QStringLiteral("11"));
        EXPECT_EQ(q.FieldByName(QStringLiteral("DESCRICAO_HIST_CRED_PRESUMIDO")).AsString(), texto("CRÉDITO PRESUMIDO"));
        // Another registered code: the description follows and the post writes it.
        EXPECT_TRUE(digita(g, 91011, "ID_HISTORICO_CRED_PRESUMIDO", QStringLiteral("21")));
        EXPECT_EQ(q.FieldByName(QStringLiteral("DESCRICAO_HIST_CRED_PRESUMIDO")).AsString(), QStringLiteral("OUTORGADO"));
        q.Post();
        EXPECT_EQ(item("id_historico_cred_presumido", 91011), QStringLiteral("21"));
        // An empty entry clears both.
        EXPECT_TRUE(digita(g, 91011, "ID_HISTORICO_CRED_PRESUMIDO", QString()));
        // The description goes empty as soon as the entry is accepted, before the post. The null
        // in the table is checked after it.
        EXPECT_TRUE(q.FieldByName(QStringLiteral("DESCRICAO_HIST_CRED_PRESUMIDO")).IsNull());
        q.Post();
        EXPECT_EQ(item("id_historico_cred_presumido", 91011), QStringLiteral("<null>"));
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// Runs the open assessment 20 and the closed 21 against both tabs. The closing user filled in for
// 21 is what makes it closed.
TEST_F(NotasTeste, CodeColumnsAreEditableExactlyWhileTheAssessmentIsOpen)
{
    struct Caso {
        int apuracao;
        bool entradas;
        bool aberta;
    };
    for (const Caso& k : {Caso{20, false, true}, Caso{20, true, true}, Caso{21, false, false}, Caso{21, true, false}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(k.apuracao).arg(k.entradas).toStdString());
        naAba(k.apuracao, k.entradas, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
            ui::DBGrid* g = k.entradas ? j.cxGrid4 : j.cxGrid1;
            ui::SpeedButton* lote = k.entradas ? j.SpdB_CreditoPresumido_Credito : j.SpdB_CreditoPresumido_Debito;
            // This amount column is not editable in either state, so its colour serves as the
            // reference for a column that does not permit changes.
            const QColor simples = g->ColumnByFieldName(QStringLiteral("VALOR_CREDITO_PRESUMIDO"))->Color();
            for (const char* campo : {"COD_AJUSTE_CREDITO_PRESUMIDO", "ID_HISTORICO_CRED_PRESUMIDO",
                                      "DESCRICAO_HIST_CRED_PRESUMIDO", "COD_AJUSTE_PRESUMIDO_APURACAO",
                                      "COD_AJUSTE_ICMS_DESONERADO"}) {
                const ui::GridColumn* c = g->ColumnByFieldName(QString::fromLatin1(campo));
                // Read-only and colour are checked together, so that the colour always tells the
                // user the truth about the column.
                EXPECT_EQ(c->ReadOnly(), !k.aberta) << campo;
                EXPECT_EQ(c->Color(), k.aberta ? j.cxStylePermiteAlteracao : simples) << campo;
            }
            // Opening the code columns must not open the rest of the grid: the tax amounts stay
            // locked even in an open assessment.
            EXPECT_TRUE(g->ColumnByFieldName(QStringLiteral("VALOR_ICMS"))->ReadOnly());
            EXPECT_EQ(lote->isEnabled(), k.aberta);
            // April has the output item 91041 but no input, so the check on a real cell runs only
            // for the outputs of 21. It asks the model's flags, because those and not the column
            // property decide whether the view starts an editor.
            if (!k.aberta && g->DataSet()->RecordCount() > 0)
                EXPECT_FALSE(g->model()->flags(g->model()->index(0, g->ColumnByFieldName(
                                                                          QStringLiteral("COD_AJUSTE_CREDITO_PRESUMIDO"))
                                                                          ->Index())) &
                             Qt::ItemIsEditable);
        });
    }
}

// Goes from the refusals to two successful runs. The recorder's log shows exactly what was passed
// to the procedure, and the grid afterwards shows what the real procedure computed.
TEST_F(NotasTeste, BulkChangeRunsTheProcedureForTheTickedItems)
{
    naAba(20, false, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        // Nothing ticked: the warning, no window.
        bool abriu = false;
        script.Clear();
        clica(j.SpdB_CreditoPresumido_Debito);
        j.PageControl1->SetActivePage(j.TabSheet3);
        clica(j.SpdB_CreditoPresumido_Credito);
        EXPECT_EQ(script.Messages(), (QStringList{texto("Não foi selecionado Notas Saídas."),
                                                  texto("Não foi selecionado Notas Entradas.")}));
        j.PageControl1->SetActivePage(j.TabSheet2);

        ASSERT_TRUE(marca(j.cxGrid1, 91011, true));
        ASSERT_TRUE(marca(j.cxGrid1, 91021, true));
        // Raised by hand so that the handler can see that opening the bulk window lowers it.
        // Otherwise a flag left over from a cell would still be up while the ticked rows are
        // handled.
        j.vAtualizaCreditoPresumidoManual = true;
        // The whole session with the bulk window is in this handler: it runs when the button
        // further down is clicked and ends when the window closes. The order matters, as each step
        // starts from the options the previous one left ticked.
        script.OnModal([&](ui::Form& f) {
            abriu = true;
            auto& b = static_cast<TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito&>(f);
            EXPECT_EQ(b.V_TipoNota, QStringLiteral("S"));
            EXPECT_FALSE(j.vAtualizaCreditoPresumidoManual);
            EXPECT_FALSE(b.B_Novo->isVisible());
            EXPECT_EQ(b.Lbl_Historico->Caption(), QString());
            grava(b, "notas_alteracao_lote");
            // No option: the warning, the window stays.
            script.Clear();
            clica(b.B_Grava);
            EXPECT_EQ(script.Messages(), QStringList{texto("Atenção! Nenhuma opção foi marcada. Por favor verifique!")});
            EXPECT_TRUE(b.isVisible());
            // A ticked option with an empty input asks; No changes nothing.
            b.ckbCodAjusteDocFiscal->click();
            EXPECT_TRUE(b.Edt_CodigoAjuste->isEnabled());
            script.Clear();
            // The answer is queued before the click, because the question is asked inside the
            // save. A question is needed since an empty input with its option ticked means erasing
            // the code in the ticked rows.
            script.Answer(ui::mrNo);
            clica(b.B_Grava);
            EXPECT_EQ(script.Messages(), QStringList{texto("Deseja mesmo limpar o campo \"Código Ajuste Doc. Fiscal\" do "
                                                           "Credito Presumido ou Outorgado para as linhas selecionadas?")});
            EXPECT_TRUE(b.isVisible());
            // The window staying open is not enough; the empty log proves that the procedure was
            // not called after the No.
            EXPECT_EQ(valor(QStringLiteral("select count(*) from public.registro_lote")), QStringLiteral("0"));
            // Unticks the option again, so that the following saves are not stopped by the same
            // question.
            b.ckbCodAjusteDocFiscal->click();
            // "Alíquota" ticks and locks the base option; unticking frees it.
            b.ckbAliquota->click();
            EXPECT_TRUE(b.ckbAtualizaBaseCalculo->isChecked());
            EXPECT_FALSE(b.ckbAtualizaBaseCalculo->isEnabled());
            b.ckbAliquota->click();
            EXPECT_FALSE(b.ckbAtualizaBaseCalculo->isChecked());
            EXPECT_TRUE(b.ckbAtualizaBaseCalculo->isEnabled());
            // An unknown historic ends the save.
            b.ckbHistorico->click();
            b.Edt_Historico->SetText(QStringLiteral("999"));
            script.Clear();
            clica(b.B_Grava);
            EXPECT_EQ(script.Messages(), QStringList{texto("Código Histórico 999 inválido ou não cadastrado.")});
            EXPECT_TRUE(b.isVisible());
            // The codes, the historic and the rate.
            b.ckbCodAjusteDocFiscal->click();
            b.Edt_CodigoAjuste->SetText(QStringLiteral("SP10090001"));
            b.Edt_Historico->SetText(QStringLiteral("11"));
            b.ckbAliquota->click();
            // Typed with a decimal comma, as the user does; it must arrive at the procedure as the
            // number 2.5.
            b.Edt_Aliquota->SetText(QStringLiteral("2,50"));
            clica(b.B_Grava);
            EXPECT_FALSE(b.isVisible());
        });
        // The click opens the window and so runs the handler above; it returns once the window is
        // closed. The checks below therefore see the state after the save.
        clica(j.SpdB_CreditoPresumido_Debito);
        EXPECT_TRUE(abriu);
        // The arguments are pairs of option flag and value: document code 1|SP10090001, the
        // unticked second code 0 with empty text, historic 1|11, rate 1|2.5, then the base flag, 1
        // because the rate ticks it, and the kind S. Since concat_ws skips nulls, the gap between
        // two bars shows an empty string and not a null. The list after the blank holds just the
        // two ticked items.
        EXPECT_EQ(valor(QStringLiteral("select string_agg(args || ' ' || itens, ';' order by momento) from public.registro_lote")),
                  QStringLiteral("1|SP10090001|0||1|11|1|2.5|1|S 91011,91021"));
        // Another connection sees none of this one's list.
        PGconn* outra = db->connect();
        PGresult* r = PQexec(outra, "select count(*) from torva.clausula_in where chave = 99");
        EXPECT_EQ(QString::fromLatin1(PQgetvalue(r, 0, 0)), QStringLiteral("0"));
        // libpq hands over both the result and the connection, so they are released here, the
        // result first.
        PQclear(r);
        PQfinish(outra);
        // The ticked rows show the change and are unticked.
        EXPECT_TRUE(marcados(j.cxGrid1).isEmpty());
        for (qint64 id : {91011, 91021}) {
            EXPECT_EQ(mostra(j.cxGrid1, id, "COD_AJUSTE_CREDITO_PRESUMIDO"), QStringLiteral("SP10090001"));
            EXPECT_EQ(mostra(j.cxGrid1, id, "DESCRICAO_HIST_CRED_PRESUMIDO"), texto("CRÉDITO PRESUMIDO"));
            // Compared as a number, so the check does not depend on how many decimals the column
            // displays.
            EXPECT_EQ(ui::StrToFloat(mostra(j.cxGrid1, id, "ALIQUOTA_CREDITO_PRESUMIDO")), 2.5);
        }
        // The base of 91011 is 1000.00, so 2.5 percent gives 25.00. The value comes from the real
        // procedure that the recorder calls, and proves that the amount was read back and not only
        // the codes.
        EXPECT_EQ(mostra(j.cxGrid1, 91011, "VALOR_CREDITO_PRESUMIDO"), QStringLiteral("25,00"));
        // Item 91012 was not ticked, so it must keep its null from SetUp although it belongs to
        // the same note as 91011.
        EXPECT_EQ(item("cod_ajuste_credito_presumido", 91012), QStringLiteral("<null>"));

        // Only the base option: every other flag goes as 0.
        exec(QStringLiteral("delete from public.registro_lote"));
        ASSERT_TRUE(marca(j.cxGrid1, 91012, true));
        script.OnModal([&](ui::Form& f) {
            auto& b = static_cast<TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito&>(f);
            // The window of the first run closed with rate, historic and code ticked; none of that
            // may carry over, or items would be changed by options the user did not choose this
            // time.
            EXPECT_FALSE(b.ckbAliquota->isChecked());  // every opening starts empty
            b.ckbAtualizaBaseCalculo->click();
            clica(b.B_Grava);
        });
        clica(j.SpdB_CreditoPresumido_Debito);
        // Flags 0 come with empty texts and zeros, whatever the unticked inputs hold. Only the
        // ninth argument, the base flag, is 1.
        EXPECT_EQ(valor(QStringLiteral("select args || ' ' || itens from public.registro_lote")),
                  QStringLiteral("0||0||0|0|0|0|1|S 91012"));
        // The ICMS base of this service is 0, so the 200.5 comes from its accounting value of
        // 200.50. The cast to float8 drops the trailing zero of the numeric.
        EXPECT_EQ(item("base_credito_presumido::float8::text", 91012), QStringLiteral("200.5"));
        // The rate of 3 was already stored in the fixture and was not changed by this run: 200.50
        // x 3 / 100 = 6.015, shown as 6,02.
        EXPECT_EQ(mostra(j.cxGrid1, 91012, "VALOR_CREDITO_PRESUMIDO"), QStringLiteral("6,02"));
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// Checks the four summary queries against the same few items, so every total can be added up by
// hand, and then the captions and the page reset.
TEST_F(NotasTeste, SummariesByStateAndCfop)
{
    naAba(20, false, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        j.pgDebitos->SetActivePage(j.tbsResumoSaidas);
        grava(j, "notas_resumo");
        // Field 0 is the group itself, the state or the CFOP, which lets one helper read all four
        // queries. The values are raw and unformatted, hence "1200,5" here but "1.200,50" in the
        // footer.
        auto linhas = [](sql::Query& q) {
            QStringList out;
            for (int r = 0; r < q.RecordCount(); ++r)
                q.VisitRow(r, [&] {
                    out << q.Fields(0).AsString() + QLatin1Char(' ') + q.FieldByName(QStringLiteral("VALOR_TOTAL")).AsString() +
                               QLatin1Char(' ') + q.FieldByName(QStringLiteral("VALOR_ICMS")).AsString();
                });
            return out;
        };
        // The cancelled coupon (company 7) counts neither by state nor by CFOP, as in the book:
        // the page's two output totals are one figure.
        EXPECT_EQ(linhas(j.Q_UF_SAIDA), (QStringList{QStringLiteral("PR 1200,5 180")}));
        EXPECT_EQ(linhas(j.Q_CFOP_SAIDA), (QStringList{QStringLiteral("5102 1000 180"), QStringLiteral("5933 200,5 0")}));
        // Inputs count the cancelled invoice in both.
        EXPECT_EQ(linhas(j.Q_UF_ENTRADA), (QStringList{QStringLiteral("MG 5340 36")}));
        EXPECT_EQ(linhas(j.Q_CFOP_ENTRADA),
                  (QStringList{QStringLiteral("1101 300 36"), QStringLiteral("1551 5000 0"), QStringLiteral("2102 40 0")}));
        // Column 1 is the total, right after the state; with a single state the footer equals its
        // line.
        EXPECT_EQ(j.cxGrid2->FooterText(1), QStringLiteral("1.200,50"));
        EXPECT_EQ(j.cxGrid3->ColumnByFieldName(QStringLiteral("VALOR_ICMS"))->Caption(), QStringLiteral("Imposto Debitado"));
        // The inputs' tax is credited.
        for (ui::DBGrid* g : {j.cxGrid5, j.cxGrid6})
            EXPECT_EQ(g->ColumnByFieldName(QStringLiteral("VALOR_ICMS"))->Caption(), QStringLiteral("Imposto Creditado"));
        // Changing the main tab goes back to the first page.
        j.PageControl1->SetActivePage(j.TabSheet3);
        // The inner page was the summary until the main tab changed. It must be the note list
        // again even though the user went to the inputs and did not touch the outputs' pages.
        EXPECT_EQ(j.pgDebitos->ActivePage(), j.tbsNotasSaidas);
        j.PageControl1->SetActivePage(j.TabSheet2);
        grava(j, "notas_debitos");
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// Uses April because it gives both cases in one window: no inputs for the buttons that must stay
// silent, and one output for the button that must write.
TEST_F(NotasTeste, ExportButtonsWriteOnlyGridsWithRows)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("saidas.xlsx"));
    naAba(21, true, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        // April has no input: nothing is asked, nothing written.
        script.Clear();
        j.SpeedButton6->Click();
        j.SpeedButton7->Click();
        // The script's log would hold a message or a request for a file name. An empty log shows
        // that the buttons stop before asking the user anything.
        EXPECT_TRUE(script.Log().empty());
        // Supplies the file name ahead of the click, as the button asks for it while it runs.
        script.AnswerFile(arquivo);
        j.btnExportaExcel->Click();
    });
    // Read after the window is closed but before the test ends, since the temporary directory and
    // its file go away with pasta.
    const auto celulas = readers::ReadXlsx(arquivo);
    EXPECT_EQ(celulas.at(QStringLiteral("A1")).value, QStringLiteral("SELECIONADO"));
    EXPECT_EQ(celulas.at(QStringLiteral("B1")).value, QStringLiteral("Modelo"));  // the hidden id is left out
    // Row 1 holds the captions and the data starts at row 2. The 55 is the model of note 9104, the
    // only output of April.
    EXPECT_EQ(celulas.at(QStringLiteral("B2")).value, QStringLiteral("55"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// Both ways of leaving a grid in the middle of an entry, changing to the fourth tab and saving,
// must write the row first. Otherwise the closing would be worked out from old codes, or the entry
// would be lost with the window.
TEST_F(NotasTeste, FechamentoAndGravaPostARowStillBeingEdited)
{
    naAba(20, false, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        // There is deliberately no Post here or after the second entry, since writing the row is
        // the window's task in this test.
        ASSERT_TRUE(digita(j.cxGrid1, 91011, "COD_AJUSTE_CREDITO_PRESUMIDO", QStringLiteral("FECH1")));
        j.PageControl1->SetActivePage(j.TabSheet4);
        EXPECT_EQ(item("cod_ajuste_credito_presumido", 91011), QStringLiteral("FECH1"));
        // The row was written by the tab change and the dataset is in edit again afterwards, so a
        // caller cannot take the state Edit to mean that something is still unwritten.
        EXPECT_EQ(j.Q_NotaSaidaICMS.State(), sql::DataSetState::Edit);
        j.PageControl1->SetActivePage(j.TabSheet3);
        // A different grid and item from the first entry, so the value found after saving can only
        // have been posted by the save button.
        ASSERT_TRUE(digita(j.cxGrid4, 92012, "COD_AJUSTE_CREDITO_PRESUMIDO", QStringLiteral("GRAVA1")));
        j.B_Grava->Click();
        EXPECT_FALSE(j.isVisible());
    });
    // Checked once the window is gone, in the note item and in the stock entry, as a saved code
    // has to be in both.
    EXPECT_EQ(item("cod_ajuste_credito_presumido", 92012), QStringLiteral("GRAVA1"));
    EXPECT_EQ(item("cod_ajuste_credito_presumido", 92012, "torva_mat.item_entrada"), QStringLiteral("GRAVA1"));
    // Opened again, the code is there.
    altera(20, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        // A new window loads its grid from the database, so this shows that the code is read from
        // where the save has put it.
        EXPECT_EQ(mostra(j.cxGrid4, 92012, "COD_AJUSTE_CREDITO_PRESUMIDO"), QStringLiteral("GRAVA1"));
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}
