// Block C of layout 018 through the engine: the fixture's documents against a golden block,
// batches of parents, the movement indicator and the counts, the pre-pass of key 16.
#include "ConferenciaBlocoE.h"
#include "ConferenciaPerfil.h"
#include "DocumentosBlocoC.h"
#include "TransacaoEFD.h"

#include "layouts/Leiaute006.h"
#include "layouts/Leiaute009.h"
#include "layouts/Leiaute012.h"
#include "layouts/Leiaute018.h"

#include <QRegularExpression>

namespace {

class BlocoC : public TransacaoEFD {
protected:
    // The month's documents; their rate-differential input without adjustment code and the coupon
    // of no fiscal printer make the run offer the inconsistency report.
    void documentos()
    {
        exec(QString::fromUtf8(DOCUMENTOS_BLOCO_C));
        inconsistencias = true;
    }
    bool inconsistencias = false;

    QByteArray gera(int lote = 1000, efd::Resultado* resultado = nullptr)
    {
        efd::Entradas e = entradas(100, QStringLiteral("efd-%1.txt").arg(lote));
        e.TamanhoLote = lote;
        InteracaoRegistrada i;
        const efd::Resultado r = efd::Executa(efd::PerfilEFD018(), e, i);
        if (resultado)
            *resultado = r;
        QStringList esperadas{QStringLiteral("Processamento Concluído!")};
        if (inconsistencias)
            esperadas.prepend(efd::kPerguntaInconsistencias);
        EXPECT_EQ(i.mensagens, esperadas);
        return le(e.CaminhoArquivo);
    }
    // The lines of block C, C001 to C990.
    static QByteArray blocoC(const QByteArray& arquivo)
    {
        const qsizetype inicio = arquivo.indexOf("|C001|");
        const qsizetype fim = arquivo.indexOf("\r\n", arquivo.indexOf("|C990|"));
        if (inicio < 0 || fim < 0)
            return "<sem bloco C>";
        return arquivo.mid(inicio, fim + 2 - inicio);
    }
    static QStringList registrosBlocoC()
    {
        return {QStringLiteral("C001"), QStringLiteral("C100"), QStringLiteral("C101"), QStringLiteral("C110"),
                QStringLiteral("C113"), QStringLiteral("C114"), QStringLiteral("C115"), QStringLiteral("C116"), QStringLiteral("C120"), QStringLiteral("C140"), QStringLiteral("C141"), QStringLiteral("C130"), QStringLiteral("C160"),
                QStringLiteral("C170"), QStringLiteral("C172"), QStringLiteral("C190"), QStringLiteral("C191"),
                QStringLiteral("C195"), QStringLiteral("C197"), QStringLiteral("C400"), QStringLiteral("C405"),
                QStringLiteral("C410"), QStringLiteral("C420"), QStringLiteral("C460"), QStringLiteral("C470"),
                QStringLiteral("C490"), QStringLiteral("C500"), QStringLiteral("C510"),
                QStringLiteral("C590"), QStringLiteral("C800"), QStringLiteral("C850"), QStringLiteral("C855"),
                QStringLiteral("C860"), QStringLiteral("C890"), QStringLiteral("C895"), QStringLiteral("C990")};
    }
    static QStringList contagens(const char* prefixo)
    {
        return linhas(QStringLiteral("select caracter, numero from torva.clausula_in where chave = 2 and caracter like '%1%' "
                                     "order by caracter collate \"C\"")
                          .arg(QLatin1String(prefixo)));
    }
};

TEST_F(BlocoC, DocumentsOfTheMonthAreTheGoldenBlockWhateverTheBatchSize)
{
    documentos();
    for (int lote : {1, 2, 1000}) {
        SCOPED_TRACE(lote);
        const QByteArray arquivo = gera(lote);
        confereDourado(blocoC(arquivo), "bloco-c-janeiro-2024.txt");
        confere(arquivo);
        confere(arquivo, registrosBlocoC());
        // The account C170 names is declared, though there is no CIAP movement.
        EXPECT_TRUE(arquivo.contains("|0500|31012024|01|A|4|1.1.04.001|ESTOQUE DE MERCADORIAS|\r\n"));
    }
    // Every register of the group has its count, 0 included; 9900 only for those written.
    EXPECT_EQ(contagens("C"),
              (QStringList{"C001;1", "C100;13", "C101;2", "C110;6", "C113;4", "C114;1", "C115;1", "C116;1", "C120;1", "C130;1", "C140;2", "C141;3", "C160;2", "C170;10",
                           "C172;2", "C190;14", "C191;2", "C195;5", "C197;4", "C400;1", "C405;4", "C410;4", "C420;3", "C460;6", "C470;5", "C490;3", "C500;3", "C510;3", "C590;3", "C800;1", "C850;1", "C855;1", "C860;1",
                           "C890;1", "C895;1", "C990;1"}));
}

// In batches of one parent, a child whose parent names no document of it is not run: C101 for a
// document of the company's state, C110 for one without observations, C191 for a C190 line
// without poverty fund. The block stays the golden one (the test above).
TEST_F(BlocoC, ChildrenRunOnlyForParentsThatNameTheirDocuments)
{
    documentos();
    QMap<QString, int> execucoes;
    efd::Entradas e = entradas(100, QStringLiteral("execucoes.txt"));
    e.TamanhoLote = 1;
    e.AoAbrir = [&](const QString& nome, sql::Query&) { ++execucoes[nome]; };
    InteracaoRegistrada i;
    ASSERT_TRUE(efd::Executa(efd::PerfilEFD018(), e, i).ArquivoGravado);
    const QByteArray bloco = blocoC(le(e.CaminhoArquivo));
    // Per register: its statement, its parent's code and its own.
    struct Caso {
        const char* consulta;
        const char* pai;
        const char* filho;
    } casos[] = {{"Q_RegistroC101", "C100", "C101"}, {"Q_RegistroC110", "C100", "C110"}, {"Q_RegistroC191", "C190", "C191"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.consulta);
        int pais = 0, comFilho = 0;
        bool contado = false;
        for (const QByteArray& l : bloco.split('\n')) {
            if (l.startsWith(QByteArray("|") + c.pai + "|")) {
                ++pais;
                contado = false;
            } else if (l.startsWith(QByteArray("|") + c.filho + "|") && !contado) {
                ++comFilho;
                contado = true;
            }
        }
        ASSERT_GT(comFilho, 0);
        ASSERT_GT(pais, comFilho);
        // A parent may name a document whose child then has no line; one that names none runs nothing.
        const int vezes = execucoes.value(QString::fromLatin1(c.consulta));
        EXPECT_GE(vezes, comFilho);
        EXPECT_LT(vezes, pais);
    }
}

TEST_F(BlocoC, WithoutDocumentsTheBlockIsEmptyAndTheInvoiceGroupHasNoCounts)
{
    const QByteArray arquivo = gera();
    EXPECT_EQ(blocoC(arquivo), QByteArray("|C001|1|\r\n|C990|2|\r\n"));
    // The other groups store their counts, 0 included.
    EXPECT_EQ(contagens("C"), (QStringList{"C001;1", "C400;0", "C405;0", "C410;0", "C420;0", "C460;0", "C470;0",
                                           "C490;0", "C500;0", "C510;0", "C590;0", "C800;0", "C850;0", "C855;0", "C860;0",
                                           "C890;0", "C895;0", "C990;1"}));
    confere(arquivo);
}

TEST_F(BlocoC, RateDifferentialInputsWithoutAdjustmentCodeGoToTheInconsistencyKey)
{
    documentos();
    // A second observation lists the document twice; a cancelled one and one of February none.
    exec(QStringLiteral("insert into torva_fis.observacao_livro values (900008, 1006, 'OUTRA', null);"
                        "insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, "
                        "  serie, numero_documento, data_emissao, data_saida_entrada, valor_total, id_entidade_dest, modelo) values "
                        "  (1010, 10, 0, 1, 'C', '1', 5010, '2024-01-10', '2024-01-10', 10, 602, '55'),"
                        "  (1011, 10, 0, 1, null, '1', 5011, '2024-01-31', '2024-02-01', 10, 602, '55');"
                        "insert into torva_mat.nota_entrada (sequencial_nota_entrada, sequencial_categoria_entrada, codigo_empresa,"
                        "  id_nota_fiscal) values (7010, 802, 10, 1010), (7011, 802, 10, 1011);"
                        "insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, quantidade, cst_icms, cfop, diferencial_aliquota_icms)"
                        "  values (10101, 1010, 1, 0, 2102, 6), (10111, 1011, 1, 0, 2102, 6);"
                        "insert into torva_fis.observacao_livro values (900010, 1010, 'X', null), (900011, 1011, 'Y', null);"));
    gera();
    EXPECT_EQ(linhas(QStringLiteral("select numero from torva.clausula_in where chave = 16 order by numero")),
              (QStringList{"7006", "7006"}));
    // The coupon of a series of no fiscal printer.
    EXPECT_EQ(linhas(QStringLiteral("select numero from torva.clausula_in where chave = 12")), QStringList{"8299"});
    // Participants: the carrier of the model-01 output (not the company's own transport) and the
    // participant of the producer invoices.
    EXPECT_EQ(linhas(QStringLiteral("select x from (select coalesce(caracter, '') || ';' || coalesce(numero::text, '') as x "
                                    "from torva.clausula_in where chave = 13) s order by x collate \"C\"")),
              (QStringList{"602;", "602;", ";601"}));
}

// The adjustment lines follow the first observation line of a document and each adjustment
// observation's own line, wherever the batches of documents end.
TEST_F(BlocoC, ManyDocumentsWriteTheSameBlockWhateverTheBatchSize)
{
    exec(QStringLiteral(R"(
        update torva_fis.empresa set gerar_registro_c197 = 1 where codigo_empresa = 10;
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, cep, endereco,
                                        numero, bairro)
          values (601, 601, 'CLIENTE', '55.666.777/0001-88', 'J', 'SP', '01310-100', 'RUA B', '2', 'CENTRO');
        insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('UN', 'UNIDADE');
        insert into torva_mat.natureza_operacao (codigo_natureza_operacao, nome) values
          (5102, 'VENDA DE MERCADORIA'), (5405, 'VENDA COM ST');
        insert into torva_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_ncm) values (31, '7318.15.00');
        insert into torva_ven.produto (sequencial_produto, codigo_produto, principal, descricao, codigo_unidade_medida,
                                       id_classificacao_fiscal) values
          (4100, 'P-0', 1, 'PRODUTO ZERO', 'UN', 31), (4101, 'P-1', 1, 'PRODUTO UM', 'UN', 31);
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, serie, numero_documento,
            chave_acesso, data_emissao, data_saida_entrada, valor_total, total_produtos, forma_pagamento, modalidade_frete,
            inf_complementares, id_entidade_dest, modelo)
          select 20000 + g, 10, 1, 0, '1', g, lpad(g::text, 44, '3'), date '2024-01-01' + (g % 31), date '2024-01-01' + (g % 31),
                 g, g, 0, 0, case when g % 3 = 0 then 'OBS ' || g end, 601, '55'
          from generate_series(1, 2500) g;
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, quantidade, unidade_medida, total_item,
            cst_icms, cfop, base_calculo_icms, aliquota_icms, valor_icms, cst_ipi, cst_pis, cst_cofins, valor_fundersul,
            valor_combate_pobreza)
          select 100000 + g * 2 + k, 20000 + g, 'P-' || k, 1 + k, 'UN', g, case when k = 0 then 0 else 60 end, 5102 + k * 303,
                 g, 18, g * 0.18, 50, 1, 1, case when g % 5 = 0 then 1 end, case when g % 7 = 0 then 0.5 end
          from generate_series(1, 2500) g, generate_series(0, 1) k;
        insert into torva_fis.observacao_livro (id_observacao_livro, id_nota_fiscal, descricao)
          select 3000000 + g * 3 + k, 20000 + g, 'OBSERVACAO ' || k from generate_series(1, 2500) g, generate_series(0, 2) k
          where (g + k) % 4 <> 0;
        insert into torva_nfe.nota_fiscal_ajuste (id_nota_fiscal_ajuste, id_apuracao_icms, id_nota_fiscal, tipo_ajuste,
            cod_ajuste, decricao, aliquota_icms, base_calculo_icms, valor_icms, outros_valores, id_observacao_livro)
          select 4000000 + g, 100, 20000 + g, 'PC', 'SP50000311', 'CAT 66', 18, g, g * 0.18, 0, 3000000 + g * 3 + 2
          from generate_series(1, 2500) g where g % 2 = 0 and (g + 2) % 4 <> 0;
        -- Statistics of these tables as a real database has them: without, the plans of earlier,
        -- near-empty states read whole views per statement.
        analyze torva_nfe.nota_fiscal, torva_nfe.item_nota, torva_fis.observacao_livro, torva_nfe.nota_fiscal_ajuste;
    )"));
    efd::Resultado r;
    const QByteArray esperado = blocoC(gera(1000, &r));
    EXPECT_EQ(r.Contadores.at(QStringLiteral("C100")), 2500);
    EXPECT_GT(r.Contadores.at(QStringLiteral("C197")), 1000);
    for (int lote : {1, 2}) {
        SCOPED_TRACE(lote);
        const QByteArray arquivo = gera(lote);
        EXPECT_EQ(blocoC(arquivo), esperado);
        confere(arquivo);
    }
}

// The registers of the fiscal printers' group that the file's profile has: the coupons and their
// items (C460, C470) only in profile A, the day's PIS and COFINS (C410) in A and B; what the
// profile has not is neither written nor counted. Layouts 006 (its own coupon statements) and
// 012 inherit the rule.
TEST_F(BlocoC, TheFiscalPrinterGroupHasTheRegistersOfTheFilesProfile)
{
    documentos();
    // One coupon's item is a product no other document names: only C470 would cite it.
    exec(QStringLiteral("update torva_nfe.item_nota set codigo_produto = 'P-CUPOM' where id_item_nota = 14100"));
    struct Caso {
        const char* perfil;
        efd::Perfil (*leiaute)();
        QStringList contagens;
    } casos[] = {
        {"A", efd::PerfilEFD018, {"C400;1", "C405;4", "C410;4", "C420;3", "C460;6", "C470;5", "C490;3"}},
        {"B", efd::PerfilEFD018, {"C400;1", "C405;4", "C410;4", "C420;3", "C490;3"}},
        {"C", efd::PerfilEFD018, {"C400;1", "C405;4", "C420;3", "C490;3"}},
        {"B", efd::PerfilEFD006, {"C400;1", "C405;4", "C410;4", "C420;3", "C490;3"}},
        {"C", efd::PerfilEFD012, {"C400;1", "C405;4", "C420;3", "C490;3"}},
    };
    const efdteste::TabelaLeiaute leiaute = efdteste::CarregaLeiaute316(QStringLiteral(EFD_DATA_DIR));
    for (const Caso& c : casos) {
        const efd::Perfil perfil = c.leiaute();
        SCOPED_TRACE(std::string(c.perfil) + " " + perfil.Codigo.toStdString());
        exec(QStringLiteral("update torva_fis.empresa set perfil_efd = '%1' where codigo_empresa = 10").arg(QLatin1String(c.perfil)));
        const QByteArray arquivo = geraLeiaute(perfil);
        QStringList escritos;
        for (const QStringList& l : efdteste::LinhasEFD(arquivo))
            if (l.value(0).startsWith(QLatin1String("C4")) && !escritos.contains(l.value(0)))
                escritos << l.value(0);
        QStringList esperados;
        for (const QString& n : c.contagens)
            esperados << n.section(u';', 0, 0);
        EXPECT_EQ(escritos, esperados);
        EXPECT_EQ(contagens("C4"), c.contagens);
        EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
        EXPECT_EQ(arquivo.contains("\r\n|0200|P-CUPOM|"), c.contagens.contains(QStringLiteral("C470;5")));
        // Block 0 declares no item or unit of the coupons' items that are not written.
        EXPECT_EQ(efdteste::ConfereDeclaracoes(arquivo, leiaute).filter(QRegularExpression(QStringLiteral(": 0(190|200)\\."))),
                  QStringList());
    }
}

}  // namespace

namespace {

// The registers by the file's profile, as the guides' table of obligation by profile (2.0.12 to
// 3.0.8) sets them: a profile-C file's invoices are their headers, analytic lines and
// adjustments (the complements and the items, C105 to C186, are "N" for profile C), and a bill's
// items (C510) are "N" for profiles B and C. What the file no longer writes is not counted, and
// block 0 declares nothing only those registers would cite (their items, units, natures,
// accounts, information texts and carriers), but still the items C197 names. Layouts 012
// (parent folders), 009 and 006 (folders of their own) inherit the rule.
TEST_F(BlocoC, EachProfileWritesOnlyTheRegistersOfItsGuideTable)
{
    documentos();
    const efdteste::TabelaLeiaute leiaute = efdteste::CarregaLeiaute316(QStringLiteral(EFD_DATA_DIR));
    const efdteste::TabelaPerfis perfis = efdteste::CarregaPerfis(QStringLiteral(EFD_DATA_DIR));
    const QRegularExpression bloco0(QStringLiteral(": 0(150|190|200|220|400|450|500)\\."));
    const struct {
        const char* perfil;
        QStringList escritos;     // the fixture has them and the profile writes them
        QString semRegistros;     // the registers the profile has not (pattern)
    } casos[] = {
        {"A", {QStringLiteral("C110"), QStringLiteral("C170"), QStringLiteral("C500"), QStringLiteral("C510")}, QStringLiteral("C3[0-9]{2}")},
        {"B", {QStringLiteral("C110"), QStringLiteral("C170"), QStringLiteral("C500")}, QStringLiteral("C510")},
        {"C", {QStringLiteral("C190"), QStringLiteral("C500")}, QStringLiteral("C1(0[5-9]|[1-8][0-9])|C510")},
    };
    for (const auto& caso : casos)
        for (efd::Perfil (*gerador)() : {efd::PerfilEFD018, efd::PerfilEFD012, efd::PerfilEFD009, efd::PerfilEFD006}) {
            const efd::Perfil p = gerador();
            SCOPED_TRACE(std::string(caso.perfil) + " " + p.Codigo.toStdString());
            exec(QStringLiteral("update torva_fis.empresa set perfil_efd = '%1' where codigo_empresa = 10").arg(QLatin1String(caso.perfil)));
            const QByteArray arquivo = geraLeiaute(p);
            const QRegularExpression sem(QStringLiteral("^(%1)$").arg(caso.semRegistros));
            QStringList escritos, proibidos;
            for (const QStringList& l : efdteste::LinhasEFD(arquivo)) {
                if (caso.escritos.contains(l.value(0)) && !escritos.contains(l.value(0)))
                    escritos << l.value(0);
                if (l.value(0).contains(sem) && !proibidos.contains(l.value(0)))
                    proibidos << l.value(0);
            }
            EXPECT_EQ(proibidos, QStringList());
            escritos.sort();
            EXPECT_EQ(escritos, caso.escritos);
            if (QLatin1String(caso.perfil) == QLatin1String("C")) {
                EXPECT_EQ(contagens("C1").filter(QRegularExpression(QStringLiteral("^C1(0[5-9]|[1-8][0-9]);"))), QStringList());
                EXPECT_FALSE(arquivo.contains("\r\n|0400|"));
            }
            EXPECT_TRUE(arquivo.contains("\r\n|C100|"));
            EXPECT_EQ(efdteste::ConferePerfil(arquivo, perfis).filter(QRegularExpression(QStringLiteral(": (%1) ").arg(caso.semRegistros))),
                      QStringList());
            EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
            EXPECT_EQ(efdteste::ConfereDeclaracoes(arquivo, leiaute).filter(bloco0), QStringList());
            // The item an adjustment line (C197) names is still declared.
            EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute), QStringList());
        }
}

}  // namespace
