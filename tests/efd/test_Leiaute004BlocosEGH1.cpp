// Blocks E, G, H and 1 of layouts 004, 003 and 002: the assessments of the listed companies, the
// CIAP of 004 with its assets in block 0, the inventory of the launcher's company with the window's
// editor and 002's selection, and the other information; each fixture exported by the three
// profiles.
#include "ConferenciaBlocoE.h"
#include "MesLeiaute.h"

#include "U_ExportacaoEFD.h"
#include "U_ExportacaoEFD202.h"
#include "U_ExportacaoEFD203.h"
#include "layouts/Leiaute004.h"

#include "ui/Controls.h"
#include "ui/DBGrid.h"

#include <QCoreApplication>

namespace {

struct Leiaute {
    const char* nome;
    efd::Perfil (*perfil)();
    int ano;
};

const Leiaute kLeiautes[] = {{"004", &efd::PerfilEFD004, 2011}, {"003", &efd::PerfilEFD003, 2010}, {"002", &efd::PerfilEFD002, 2009}};

// The rows of one year, ids ending in its two digits (%1), dates in the year (%2).
QString anoDe(const char* modelo, int ano)
{
    return QString::fromUtf8(modelo).arg(QString::number(ano % 100).rightJustified(2, u'0')).arg(ano);
}

// The assessments of January: the principal one of company 10 (the fixture's, id = year) with
// its items of every kind (a rate differential kept out of the balance among them) and its
// payment data; its ST pages for RJ and SP and company 11's principal assessment with an RJ page,
// each page with its payment data; the IPI assessment; exits with IPI to MG, RJ and SP (two of
// CFOP 5101 and situation 50) and a denied one, whose IPI no line counts.
constexpr const char* APURACOES = R"(
    update torva_fis.apuracao_icms set valor_saida = 1000, valor_entrada = 400, estorno_credito = 10, estorno_debito = 5,
      saldo_credor_periodo_anterior = 50, saldo_devedor = 545, deducao = 0, imposto_recolher = 545,
      saldo_credor_transportar = 0, data_vencimento_recolher = '%2-02-10', codigo_receita_efd = '0101',
      id_tabela_obrigacao_icms = 9801 where id_apuracao_icms = %2;
    insert into torva_fis.apuracao_icms_item (id_apuracao_icms, id_historico_icms, valor) values
      (%2, 9601, 1500), (%2, 9602, 12.5), (%2, 9603, 7), (%2, 9604, 3), (%2, 9605, 20);
    insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final) values
      (93%1, 11, 'P', '%2-01-01', '%2-01-31');
    insert into torva_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf, valor_saida, saldo_credor_periodo_anterior,
      valor_devolucao_icms_st, saldo_devedor, imposto_recolher, data_vencimento_recolher, codigo_receita_efd,
      id_tabela_obrigacao_icms) values
      (91%1, %2, 'SP', 100, 1, 12.34, 86.66, 86.66, '%2-02-09', '100099', 9802),
      (92%1, %2, 'RJ', 30, null, null, 34, 34, '%2-02-09', '100099', 9802),
      (94%1, 93%1, 'RJ', 20, null, null, 14, 14, '%2-02-09', '100099', 9802);
    insert into torva_fis.apuracao_icms_st_item (id_apuracao_icms_st, id_apuracao_icms, id_historico_icms, valor) values
      (92%1, %2, 9601, 4), (94%1, 93%1, 9603, 6);
    insert into torva_fis.apuracao_ipi (id_apuracao_ipi, codigo_empresa, data_inicial, data_final, saldo_credor_periodo_anterior,
      valor_saida, valor_entrada, estorno_debito, estorno_credito, saldo_credor_transportar, imposto_recolher) values
      (%2, 10, '%2-01-01', '%2-01-31', 1, 35, 10, 2, 3, 0, 24);
    insert into torva_fis.apuracao_ipi_item (id_apuracao_ipi, id_historico_ipi, valor) values (%2, 9701, 4), (%2, 9702, 1);
    insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, categoria, data_emissao,
      data_saida_entrada, uf_dest, valor_total, situacao) values
      (81%1, 10, 1, 0, 9501, '%2-01-10', '%2-01-10', 'SP', 100, null), (82%1, 10, 1, 0, 9501, '%2-01-11', '%2-01-11', 'RJ', 200, null),
      (83%1, 10, 1, 0, 9501, '%2-01-12', '%2-01-12', 'MG', 100, null), (85%1, 10, 1, 0, 9501, '%2-01-13', '%2-01-13', 'SP', 70, 'G');
    insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, cfop, cst_ipi, total_item, base_calculo_ipi, valor_ipi,
      valor_icms_st) values
      (811%1, 81%1, 5101, 50, 89, 100, 10, 1), (821%1, 82%1, 5101, 50, 179, 200, 20, 1), (831%1, 83%1, 6101, 50, 94, 50, 5, 1),
      (851%1, 85%1, 5101, 50, 63, 70, 7, 0);
)";

constexpr const char* HISTORICOS = R"(
    insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno) values
      (9601, ' DÉBITO ', 'D', 0), (9602, 'ESTORNO DE CRÉDITO', 'C', 1), (9603, 'CRÉDITO', 'C', 0), (9604, 'ESTORNO DE DÉBITO', 'D', 1);
    insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, extra_apuracao) values
      (9605, 'DIFERENCIAL DE ALÍQUOTA', 'D', 0, 1);
    insert into torva_fis.tabela_obrigacao_icms (id_tabela_obrigacao_icms, codigo_obrigacao, descricao) values
      (9801, '000', 'ICMS A RECOLHER'), (9802, '002', 'ICMS ST');
    insert into torva_fis.historico_ipi (id_historico_ipi, descricao, tipo, estorno) values (9701, 'DEB', 'D', 0), (9702, 'CRED', 'C', 0);
    insert into torva_ven.categoria_pedido (sequencial_categoria_pedido, livro_fiscal) values (9501, 1);
    insert into torva_mat.categoria_nota_entrada (sequencial_categoria_entrada, livro_fiscal, isenta_valor_contabil) values (9502, 1, 0);
    insert into torva_mat.natureza_operacao (codigo_natureza_operacao, nome) values (1410, 'DEVOLUCAO ST') on conflict do nothing;
)";

// The inventory of company 10: a product's material held in two warehouses with the same quantity
// and cost, a material with an exit after the base date, and a material of no value.
constexpr const char* ESTOQUE = R"(
    insert into torva_mat.familia (codigo_familia, imprime_inventario) values (9901, 1);
    insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('UN', 'UNIDADE'), ('KG', 'QUILOGRAMA')
      on conflict do nothing;
    insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, codigo_familia, situacao,
      aplicacao_direta, custo_mercado) values
      (9911, 'CHAPA', 'P', 'UN', 9901, 'A', 0, null), (9912, 'PARAFUSO', 'M', 'KG', 9901, 'A', 0, null),
      (9914, 'SUCATA', 'M', 'KG', 9901, 'A', 0, null);
    insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao) values
      (99111, 'HP1', 9911, 1, 'CHAPA DE AÇO');
    insert into torva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa) values ('E2-A', 10), ('E2-B', 10);
    insert into torva_mat.estoque (codigo_material, codigo_almoxarifado) values
      (9911, 'E2-A'), (9911, 'E2-B'), (9912, 'E2-A'), (9914, 'E2-A');
)";

QString movimentosEstoque(int ano)
{
    return QString::fromUtf8(R"(
    insert into torva_mat.conta_corrente_estoque (codigo_material, codigo_almoxarifado, data_saldo, tipo, quantidade, valor_unitario)
    values (9911, 'E2-A', '%1-01-05', 'E', 2, 5.5), (9911, 'E2-B', '%1-01-05', 'E', 2, 5.5),
           (9912, 'E2-A', '%1-01-05', 'E', 3, 1.333333), (9912, 'E2-A', '%1-01-25', 'S', 1, null),
           (9914, 'E2-A', '%1-01-01', 'E', 5, 0);
)").arg(ano);
}

class BlocosEGH1 : public MesLeiaute {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        link->StartTransaction();
        exec(QString::fromUtf8(CADASTRO_EFD));
        for (const Leiaute& l : kLeiautes) {
            insereJaneiro(l.ano, l.ano, true);
            exec(QStringLiteral("update torva_fis.configuracao_exercicio set contador_nome = 'MARIA DA SILVA',"
                                " contador_cpf = '012.345.678-90', contador_crc = 'SP-123456/O-7' where id_configuracao_exercicio = %1")
                     .arg(l.ano));
        }
    }
    void TearDown() override
    {
        if (link->InTransaction())
            link->Rollback();
    }
    efd::Entradas entradasDe(const Leiaute& l, const QStringList& empresas = {QStringLiteral("10")})
    {
        efd::Entradas e;
        e.CodigoEmpresa = 10;
        e.Empresas = empresas;
        e.DataInicial = QDate(l.ano, 1, 1);
        e.DataFinal = QDate(l.ano, 1, 31);
        e.CaminhoArquivo = caminho(QStringLiteral("efd-%1.txt").arg(QString::fromLatin1(l.nome)));
        return e;
    }
    QByteArray gera(const Leiaute& l, efd::Entradas e, QStringList* mensagens = nullptr)
    {
        InteracaoRegistrada i;
        try {
            efd::Executa(l.perfil(), e, i);
        } catch (const sql::SilentAbort&) {
        } catch (const std::exception& x) {
            i.mensagens << QStringLiteral("<falha> ") + QString::fromUtf8(x.what());
        }
        if (mensagens)
            *mensagens = i.mensagens;
        return le(e.CaminhoArquivo);
    }
    static QStringList linhasDe(const QByteArray& arquivo, const QStringList& prefixos)
    {
        QStringList r;
        for (const QByteArray& l : arquivo.split('\n'))
            for (const QString& p : prefixos)
                if (l.startsWith(("|" + p).toLatin1())) {
                    r << QString::fromLatin1(l.trimmed());
                    break;
                }
        return r;
    }
    static const efdteste::TabelaLeiaute& guiaDe(const Leiaute& l)
    {
        // 004: guide 2.0.3 (its caption's); 003 and 002: 2.0.0. E116 and E250 have MES_REF from
        // January 2011 on, as the guides' note says (the tables carry it in 2.0.0 alone).
        static const efdteste::TabelaLeiaute g200 = [] {
            efdteste::TabelaLeiaute t = efdteste::CarregaLeiaute200(QStringLiteral(EFD_DATA_DIR));
            t[QStringLiteral("E116")].resize(9);
            t[QStringLiteral("E250")].resize(9);
            return t;
        }();
        static const efdteste::TabelaLeiaute g203 = [] {
            efdteste::TabelaLeiaute t = efdteste::CarregaLeiaute203(QStringLiteral(EFD_DATA_DIR));
            const efdteste::TabelaLeiaute com = efdteste::CarregaLeiaute200(QStringLiteral(EFD_DATA_DIR));
            t[QStringLiteral("E116")] = com[QStringLiteral("E116")];
            t[QStringLiteral("E250")] = com[QStringLiteral("E250")];
            return t;
        }();
        return l.ano == 2011 ? g203 : g200;
    }
    static void confereGuia(const Leiaute& l, const QByteArray& arquivo)
    {
        EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
        EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, guiaDe(l)), QStringList());
        EXPECT_EQ(efdteste::ConfereReferencias(arquivo, guiaDe(l)), QStringList());
    }
};

// The adjustment code of an assessment item by its historic's type, reversal and extra-assessment
// switch, for the own operations and for tax substitution.
TEST_F(BlocosEGH1, AdjustmentCodesFollowTheHistoricsTypeAndReversal)
{
    EXPECT_EQ(linhas(QStringLiteral("select t, e, x, a, coalesce(torva_fis.efd_codigo_ajuste_apuracao('SP', t, e, x, a), '<null>')"
                                    " from (values ('D', 0, 0, '0'), ('C', 1, 0, '0'), ('C', 0, 0, '0'), ('D', 1, 0, '0'),"
                                    " ('E', 0, 0, '0'), ('D', 0, 1, '0'), ('D', 2, 0, '0'), ('D', 0, 0, '1'), ('C', 0, 0, '1'))"
                                    " v(t, e, x, a)")),
              (QStringList{QStringLiteral("D;0;0;0;SP009999"), QStringLiteral("C;1;0;0;SP019999"), QStringLiteral("C;0;0;0;SP029999"),
                           QStringLiteral("D;1;0;0;SP039999"), QStringLiteral("E;0;0;0;SP049999"), QStringLiteral("D;0;1;0;SP059999"),
                           QStringLiteral("D;2;0;0;<null>"), QStringLiteral("D;0;0;1;SP109999"), QStringLiteral("C;0;0;1;SP129999")}));
}

// Block E of two listed companies from their closed assessments: E110 with the rate differential
// as a special debit and E111 coding it so, E116 from the payment data (MES_REF from 2011), one
// E200 per ST page with its E210, E220 and E250, E510 per CFOP and situation without the denied
// note, E520.
TEST_F(BlocosEGH1, BlockEOfTheListedCompaniesInEachLayout)
{
    exec(QString::fromUtf8(HISTORICOS));
    for (const Leiaute& l : kLeiautes)
        exec(anoDe(APURACOES, l.ano));
    for (const Leiaute& l : kLeiautes) {
        SCOPED_TRACE(l.nome);
        const QString a = QString::number(l.ano);
        const QString mes = l.ano == 2011 ? QStringLiteral("01%1|").arg(a) : QString();
        QStringList esperado{
            QStringLiteral("|E001|0|"),
            QStringLiteral("|E100|0101%1|3101%1|").arg(a),
            QStringLiteral("|E110|1000,00|0,00|1500,00|10,00|400,00|0,00|7,00|5,00|50,00|545,00|0,00|545,00|0,00|20,00|"),
            QStringLiteral("|E111|SP009999|DÉBITO|1500|"),
            QStringLiteral("|E111|SP019999|ESTORNO DE CRÉDITO|12,5|"),
            QStringLiteral("|E111|SP029999|CRÉDITO|7|"),
            QStringLiteral("|E111|SP039999|ESTORNO DE DÉBITO|3|"),
            QStringLiteral("|E111|SP059999|DIFERENCIAL DE ALÍQUOTA|20|"),
            QStringLiteral("|E116|000|545,00|1002%1|0101|||||%2").arg(a, mes),
            QStringLiteral("|E116|090|20,00|1002%1|1141||||Diferencial de Aliquota|%2").arg(a, mes),
            QStringLiteral("|E200|RJ|0101%1|3101%1|").arg(a),
            QStringLiteral("|E210|1|0,00|0,00|0,00|0,00|0,00|30,00|4,00|0,00|34,00|0,00|34,00|0,00|0,00|"),
            QStringLiteral("|E220|RJ109999|DÉBITO|4|"),
            QStringLiteral("|E250|002|34,00|0902%1|100099|||||%2").arg(a, mes),
            QStringLiteral("|E200|RJ|0101%1|3101%1|").arg(a),
            QStringLiteral("|E210|1|0,00|0,00|0,00|6,00|0,00|20,00|0,00|0,00|14,00|0,00|14,00|0,00|0,00|"),
            QStringLiteral("|E220|RJ129999|CRÉDITO|6|"),
            QStringLiteral("|E250|002|14,00|0902%1|100099|||||%2").arg(a, mes),
            QStringLiteral("|E200|SP|0101%1|3101%1|").arg(a),
            QStringLiteral("|E210|1|1,00|12,34|0,00|0,00|0,00|100,00|0,00|0,00|86,66|0,00|86,66|0,00|0,00|"),
            QStringLiteral("|E250|002|86,66|0902%1|100099|||||%2").arg(a, mes),
            QStringLiteral("|E500|0|0101%1|3101%1|").arg(a),
            QStringLiteral("|E510|5101|50|300|300|30|"),
            QStringLiteral("|E510|6101|50|100|50|5|"),
            QStringLiteral("|E520|1,00|35,00|10,00|6,00|4,00|0,00|24,00|")};
        esperado << QStringLiteral("|E990|%1|").arg(esperado.size() + 1);
        QStringList mensagens;
        const QByteArray arquivo = gera(l, entradasDe(l, {QStringLiteral("10"), QStringLiteral("11")}), &mensagens);
        EXPECT_EQ(mensagens.value(mensagens.size() - 1), QStringLiteral("Processamento Concluído!")) << mensagens.join(u'|').toStdString();
        EXPECT_EQ(linhasDe(arquivo, {QStringLiteral("E")}).join(u'\n'), esperado.join(u'\n'));
        confereGuia(l, arquivo);
        // Company 10 alone: its own ST pages only.
        const QByteArray so10 = gera(l, entradasDe(l));
        EXPECT_EQ(linhasDe(so10, {QStringLiteral("E200")}).size(), 2);
    }
}


// E510's VL_CONT_IPI is each group's part of the accounting value: an invoice with IPI items under
// two CFOPs is split between their lines by its items' accounting values (goods less discount,
// with freight, IPI and ICMS ST), and counted once in all, in each layout of the family.
TEST_F(BlocosEGH1, InvoiceUnderTwoCFOPsCountsOnceInE510)
{
    exec(QString::fromUtf8(HISTORICOS));
    for (const Leiaute& l : kLeiautes)
        exec(anoDe(R"(
    insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, categoria, data_emissao,
      data_saida_entrada, uf_dest, valor_total) values (86%1, 10, 1, 0, 9501, '%2-01-14', '%2-01-14', 'SP', 1210);
    insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, cfop, cst_ipi, total_item, valor_desconto, valor_frete,
      valor_icms_st, base_calculo_ipi, valor_ipi) values
      (861%1, 86%1, 5101, 50, 500, null, 10, null, 500, 50),
      (862%1, 86%1, 5102, 50, 400, 20, null, 12, 380, 38),
      (863%1, 86%1, 5102, 50, 200, null, null, null, 200, 20);
)", l.ano));
    for (const Leiaute& l : kLeiautes) {
        SCOPED_TRACE(l.nome);
        const QByteArray arquivo = gera(l, entradasDe(l));
        const QStringList e510 = linhasDe(arquivo, {QStringLiteral("E510")});
        EXPECT_EQ(e510, (QStringList{QStringLiteral("|E510|5101|50|560|500|50|"), QStringLiteral("|E510|5102|50|650|580|58|")}));
        double conta = 0;
        for (const QString& x : e510)
            conta += x.section(u'|', 4, 4).replace(u',', u'.').toDouble();
        EXPECT_NEAR(conta, 1210, 0.001) << "the invoice's total, once";
        confereGuia(l, arquivo);
    }
}

// Block H from the system values at a base date before the period's end: the product's two
// warehouses both counted, the material's exit after the base date left out; DT_INV the base
// date, VL_INV the sum of the H010 values; the items and units in 0190 and 0200 though no
// document carries them. Off, or with nothing of value, H001 "1" and H990 2.
TEST_F(BlocosEGH1, BlockHFromTheSystemValuesAtTheBaseDate)
{
    exec(QString::fromUtf8(ESTOQUE));
    for (const Leiaute& l : kLeiautes) {
        SCOPED_TRACE(l.nome);
        exec(QStringLiteral("delete from torva_mat.conta_corrente_estoque where codigo_material in (9911, 9912, 9914)"));
        exec(movimentosEstoque(l.ano));
        const bool v004 = l.ano == 2011;
        const QString a = QString::number(l.ano);
        efd::Entradas e = entradasDe(l);
        e.GeraBlocoH = true;
        e.DataBase = QDate(l.ano, 1, 20);
        const QByteArray arquivo = gera(l, e);
        const QString produto = v004 ? QStringLiteral("HP1") : QStringLiteral("PHP1");
        const QString linhaProduto = QStringLiteral("|H010|%1|UN|4,000|5,500000|22,00|0|||246|").arg(produto);
        const QString linhaMaterial = QStringLiteral("|H010|M9912|KG|3,000|1,333333|3,99|0|||246|");
        // The material of no value is declared with its quantity.
        const QString semValor0 = QStringLiteral("|H010|M9914|KG|5,000|0,000000|0,00|0|||246|");
        const QStringList h010 =
            v004 ? QStringList{linhaProduto, linhaMaterial, semValor0} : QStringList{linhaMaterial, semValor0, linhaProduto};
        const QStringList blocoH = QStringList{QStringLiteral("|H001|0|"), QStringLiteral("|H005|2001%1|25,99|").arg(a)} + h010 +
                                   QStringList{QStringLiteral("|H990|6|")};
        EXPECT_EQ(linhasDe(arquivo, {QStringLiteral("H")}), blocoH);
        const QStringList itens = linhasDe(arquivo, {QStringLiteral("0200|")});
        for (const QString& codigo : {produto, QStringLiteral("M9912")})
            EXPECT_TRUE(std::any_of(itens.begin(), itens.end(), [&](const QString& x) { return x.startsWith("|0200|" + codigo + "|"); }))
                << codigo.toStdString();
        EXPECT_EQ(linhasDe(arquivo, {QStringLiteral("0190|KG"), QStringLiteral("0190|UN")}).size(), 2);
        confereGuia(l, arquivo);

        // Before any stock of value: nothing declared, nothing listed.
        e.DataBase = QDate(l.ano, 1, 2);
        const QByteArray semValor = gera(l, e);
        EXPECT_EQ(linhasDe(semValor, {QStringLiteral("H")}), (QStringList{QStringLiteral("|H001|1|"), QStringLiteral("|H990|2|")}));
        EXPECT_EQ(valor(QStringLiteral("select count(*) from torva.clausula_in where chave in (10, 11)")), QStringLiteral("0"));
    }
}

// H010 names the ledger account of the company's assessment of the period in every layout of the
// family; 004 declares it in 0500 (a register the guides add in 2011, so 002 and 003 have none),
// a file without block H declares no account.
TEST_F(BlocosEGH1, BlockHNamesTheAssessmentsAccountThat0500Declares)
{
    exec(QString::fromUtf8(ESTOQUE));
    exec(QStringLiteral("insert into torva_fis.conta_contabil (codigo_conta_contabil, conta, descricao, classificacao, grupo_contas,"
                        " codigo_empresa, data_criacao) values (9963, '9963', 'ESTOQUE DE PRODUTOS', '1.1.3.01', '01', 10, '2008-01-02')"));
    for (const Leiaute& l : kLeiautes) {
        SCOPED_TRACE(l.nome);
        exec(QStringLiteral("delete from torva_mat.conta_corrente_estoque where codigo_material in (9911, 9912, 9914)"));
        exec(movimentosEstoque(l.ano));
        exec(QStringLiteral("update torva_fis.apuracao_icms set codigo_conta_contabil = 9963 where id_apuracao_icms = %1").arg(l.ano));
        efd::Entradas e = entradasDe(l);
        e.GeraBlocoH = true;
        e.DataBase = QDate(l.ano, 1, 20);
        const QByteArray arquivo = gera(l, e);
        const QStringList h010 = linhasDe(arquivo, {QStringLiteral("H010")});
        ASSERT_EQ(h010.size(), 3);
        for (const QString& linha : h010)
            EXPECT_TRUE(linha.endsWith(QStringLiteral("|0|||1.1.3.01|"))) << linha.toStdString();
        EXPECT_EQ(linhasDe(arquivo, {QStringLiteral("0500")}),
                  l.ano == 2011 ? QStringList{QStringLiteral("|0500|02012008|01|A|4|1.1.3.01|ESTOQUE DE PRODUTOS|")} : QStringList{});
        confereGuia(l, arquivo);
        EXPECT_EQ(efdteste::ConfereDeclaracoes(arquivo, guiaDe(l)).filter(QStringLiteral("COD_CTA")), QStringList());
        e.GeraBlocoH = false;
        EXPECT_TRUE(linhasDe(gera(l, e), {QStringLiteral("0500")}).isEmpty());
    }
}

// 002's selection: only the chosen codes are declared; none chosen is no inventory.
TEST_F(BlocosEGH1, SelectedItemsAloneInLayout002)
{
    exec(QString::fromUtf8(ESTOQUE));
    exec(movimentosEstoque(2009));
    const Leiaute& l = kLeiautes[2];
    efd::Entradas e = entradasDe(l);
    e.GeraBlocoH = true;
    e.EditaRegistroH010 = true;
    e.DataBase = QDate(2009, 1, 20);
    e.ItensSelecionados = QStringList{QStringLiteral("M9912")};
    EXPECT_EQ(linhasDe(gera(l, e), {QStringLiteral("H0")}),
              (QStringList{QStringLiteral("|H001|0|"), QStringLiteral("|H005|20012009|3,99|"),
                           QStringLiteral("|H010|M9912|KG|3,000|1,333333|3,99|0|||246|")}));
    e.ItensSelecionados = QStringList{};
    EXPECT_EQ(linhasDe(gera(l, e), {QStringLiteral("H")}), (QStringList{QStringLiteral("|H001|1|"), QStringLiteral("|H990|2|")}));
}


// Block 1: an export whose order has two invoices (one 1105 per item, 004 and 003 by their
// codes), 004's 1400 per item and municipality with MT freight (the producers' purchases whose
// note, else whose participant, has no registration; a registered producer's is not there), the contingency runs with their
// cancelled (and, in 004, voided) numbers under each, one run without any; 002's export by the
// order's company (the country by its three-character code, as the field takes). Without any of it: 1001 "1" and 1990 2.
TEST_F(BlocosEGH1, Block1OfEachLayout)
{
    exec(QStringLiteral(R"(
        insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('UN', 'UNIDADE') on conflict do nothing;
        insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida) values
          (9921, 'CAFÉ EM GRÃOS', 'P', 'UN'), (9922, 'SACARIA', 'M', 'UN');
        insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao) values
          (99211, 'EXP1', 9921, 1, 'CAFÉ EXPORTAÇÃO');
        insert into torva_fis.pais (id_pais, codigo_siscomex, codigo_bacen, codigo_pais) values (9801, '249', '24900', '586');
        insert into torva_ven.categoria_pedido (sequencial_categoria_pedido, livro_fiscal, efd_registro0200, efd_registro0190,
          efd_registro1105, efd_registroc100) values (9511, 1, 1, 1, 1, 0), (9512, 1, 0, 0, 0, 1);
        insert into torva_ven.categoria_pedido (sequencial_categoria_pedido, livro_fiscal, efd_registro1400) values (9513, 1, 1);
        insert into torva_mat.categoria_nota_entrada (sequencial_categoria_entrada, livro_fiscal, efd_registro1400,
          efd_registro0200, efd_registro0190) values (9514, 1, 1, 1, 1);
        insert into torva_fin.cidade (id_cidade, codigo, codigo_municipio_ibge, uf, descricao) values
          (9851, 851, 5103403, 'MT', 'CUIABÁ');
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, rg_inscricao, tipo_entidade, uf) values
          (9861, 861, 'PRODUTOR ISENTO', '123.456.789-09', 'ISENTO', 'F', 'MT'),
          (9862, 862, 'PRODUTOR INSCRITO', '987.654.321-00', '13.123.456-7', 'F', 'MT');
    )"));
    for (const Leiaute& l : kLeiautes)
        exec(anoDe(R"(
        insert into torva_ven.ordem_venda (id_ordem_venda, pais_destino, codigo_empresa) values (98%1, 9801, 10);
        insert into torva_ven.invoice (id_invoice, id_ordem_venda, data_bl, numero_re, numero_bl, data_averbacao_sd) values
          (97%1, 98%1, '%2-01-15', '12/3456789-001', 'BL1', '%2-01-20');
        insert into torva_ven.pedido (sequencial_pedido, situacao) values (96%1, 'F');
        insert into torva_ven.container (id_container, id_invoice, sequencial_pedido) values (95%1, 97%1, 96%1);
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, categoria, serie,
          numero_documento, chave_acesso, data_emissao, data_saida_entrada, forma_emissao, situacao, uf_dest,
          inscricao_estadual_dest, origem, codigo_municipio_dest) values
          (941%1, 10, 1, 0, 9511, '1', 5001, '35110111222333000181550010000050011000000011', '%2-01-10', '%2-01-10', '1', null, 'EX', null, 'M', null),
          (942%1, 10, 1, 0, 9511, '1', 5002, '35110111222333000181550010000050021000000022', '%2-01-11', '%2-01-11', '1', null, 'EX', null, 'M', null),
          (943%1, 10, 1, 0, 9512, '1', 101, null, '%2-01-05', '%2-01-05', '2', null, 'SP', null, 'M', null),
          (944%1, 10, 1, 0, 9512, '1', 102, null, '%2-01-05', '%2-01-05', '2', null, 'SP', null, 'M', null),
          (945%1, 10, 1, 0, 9512, '1', 103, null, '%2-01-05', '%2-01-05', '2', 'C', 'SP', null, 'M', null),
          (946%1, 10, 1, 0, 9512, '1', 201, null, '%2-01-06', '%2-01-06', '5', null, 'SP', null, 'M', null),
          (947%1, 10, 0, 1, 9514, '1', 7001, null, '%2-01-07', '%2-01-08', '1', null, 'MT', 'ISENTO', 'FE', 5103403),
          (948%1, 10, 0, 1, 9514, '1', 7002, null, '%2-01-07', '%2-01-08', '1', null, 'MT', null, 'FE', 5103403),
          (949%1, 10, 0, 1, 9514, '1', 7003, null, '%2-01-07', '%2-01-08', '1', null, 'MT', null, 'FE', 5103403);
        update torva_nfe.nota_fiscal set id_entidade_dest = 9861 where id_nota_fiscal = 948%1;
        update torva_nfe.nota_fiscal set id_entidade_dest = 9862 where id_nota_fiscal = 949%1;
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, descricao,
          unidade_medida, cfop, total_item) values
          (9411%1, 941%1, 'EXP1', 9921, 'CAFE', 'UN', 7101, 100), (9412%1, 941%1, 'M9922', 9922, 'SACO', 'UN', 7101, 5),
          (9421%1, 942%1, 'EXP1', 9921, 'CAFE', 'UN', 7101, 50),
          (9471%1, 947%1, 'X1', 9922, 'SACARIA', 'UN', 1101, 10), (9472%1, 947%1, 'X1', 9922, 'SACARIA', 'UN', 1101, 5),
          (9481%1, 948%1, 'X1', 9922, 'SACARIA', 'UN', 1101, 7), (9491%1, 949%1, 'X1', 9922, 'SACARIA', 'UN', 1101, 100);
        insert into torva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, sequencial_pedido, id_nota_fiscal, data_emissao,
          sequencial_categoria_pedido, valor_total) values
          (931%1, 10, 96%1, 941%1, '%2-01-10', 9511, 105), (932%1, 10, 96%1, 942%1, '%2-01-11', 9511, 50),
          (933%1, 10, null, null, '%2-01-12', 9513, 250);
        insert into torva_pec.frete_ctrc (id_frete_ctrc, codigo_empresa, sequencial_nota_saida_frete, id_cidade_coleta) values
          (92%1, 10, 933%1, 9851);
        insert into torva_mat.inutilizacao_nfe (codigo_empresa, data_criacao, numero_inicial, numero_final) values
          (10, '%2-01-09 10:00', 102, 102);
    )", l.ano));
    for (const Leiaute& l : kLeiautes) {
        SCOPED_TRACE(l.nome);
        const QString a = QString::number(l.ano);
        const QString y = QString::number(l.ano % 100).rightJustified(2, u'0');
        QStringList esperado{QStringLiteral("|1001|0|"),
                             QStringLiteral("|1100|0|98%1|1501%2|0|123456789001|1501%2|BL1|1501%2|2001%2|10|%3|")
                                 .arg(y, a, QStringLiteral("249"))};
        const QString p = l.ano == 2011 ? QString() : QStringLiteral("P");
        // 003 and 002: an item without product is 'P', its code, '-' and its id.
        const QString avulso = QStringLiteral("PM9922-9412") + y;
        if (l.ano == 2009)
            esperado << QStringLiteral("|1105|55|1|5001|35110111222333000181550010000050011000000011|1001%1|PEXP1|").arg(a) << QStringLiteral("|1105|55|1|5001|35110111222333000181550010000050011000000011|1001%1|%2|").arg(a, avulso)
                     << QStringLiteral("|1105|55|1|5002|35110111222333000181550010000050021000000022|1101%1|PEXP1|").arg(a);
        else if (l.ano == 2010)
            esperado << QStringLiteral("|1105|55|1|5001|35110111222333000181550010000050011000000011|1001%1|PEXP1|").arg(a) << QStringLiteral("|1105|55|1|5001|35110111222333000181550010000050011000000011|1001%1|%2|").arg(a, avulso)
                     << QStringLiteral("|1105|55|1|5002|35110111222333000181550010000050021000000022|1101%1|PEXP1|").arg(a);
        else
            esperado << QStringLiteral("|1105|55|1|5001|35110111222333000181550010000050011000000011|1001%1|EXP1|").arg(a) << QStringLiteral("|1105|55|1|5001|35110111222333000181550010000050011000000011|1001%1|M9922|").arg(a)
                     << QStringLiteral("|1105|55|1|5002|35110111222333000181550010000050021000000022|1101%1|EXP1|").arg(a)
                     << QStringLiteral("|1400|EX1|5103403|22,00|") << QStringLiteral("|1400|SERVICO TRANSPORTE|5103403|250,00|");
        if (l.ano != 2009) {
            esperado << QStringLiteral("|1700|02|55|1||101|103|0|");
            if (l.ano == 2011)
                esperado << QStringLiteral("|1710|102|102|");
            esperado << QStringLiteral("|1710|103|103|") << QStringLiteral("|1700|01|55|1||201|201|0|");
        }
        esperado << QStringLiteral("|1990|%1|").arg(esperado.size() + 1);
        const QByteArray arquivo = gera(l, entradasDe(l));
        EXPECT_EQ(linhasDe(arquivo, {QStringLiteral("1")}).join(u'\n'), esperado.join(u'\n'));
        EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
        EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, guiaDe(l), {QStringLiteral("1100"), QStringLiteral("1105"), QStringLiteral("1400"),
                                                                QStringLiteral("1700"), QStringLiteral("1710")}),
                  QStringList());
        // 002 by the order's company: another company's order is not this file's.
        if (l.ano == 2009) {
            exec(QStringLiteral("update torva_ven.ordem_venda set codigo_empresa = 20 where id_ordem_venda = 9809"));
            EXPECT_EQ(linhasDe(gera(l, entradasDe(l)), {QStringLiteral("1")}),
                      (QStringList{QStringLiteral("|1001|1|"), QStringLiteral("|1990|2|")}));
        }
    }
}


// Block G of 004: an asset's balance (SI), one bought in the period (IM), one at its last
// instalment (BA, without document), one written off in the period (OT, with its document);
// G140 lists every asset item of the entry note; no exits in the period: the ratio and the
// appropriation 0. Block 0 then carries the assets, their accounts and cost centre.
TEST_F(BlocosEGH1, BlockGOf004WithItsAssetsInBlock0)
{
    exec(QString::fromUtf8(ESTOQUE));
    exec(QStringLiteral(R"(
        insert into torva_fis.conta_contabil (codigo_conta_contabil, conta, descricao, classificacao, grupo_contas, codigo_empresa,
          data_criacao) values (9961, '9961', 'MÁQUINAS  E EQUIPAMENTOS', '1.2.3.01', '01', 10, '2010-01-01'),
          (9962, '9962', 'DEPRECIAÇÃO', '3.1.1.01', '04', 10, '2010-01-01');
        insert into torva_fis.categoria (id_categoria, descricao, codigo_conta_aquisicao, conta_debito_depreciacao) values
          (9951, 'MÁQUINAS', 9961, 9962);
        insert into torva_ger.objeto_custo (codigo_objeto_custo, descricao, ativo) values (9971, 'LINHA 1', 1);
        insert into torva_fis.modelo_documento_efd (id_modelo_documento_efd, codigo, descricao) values (9953, '55', 'NF-E');
        insert into torva_mat.categoria_nota_entrada (sequencial_categoria_entrada, livro_fiscal, id_modelo_documento_efd)
          values (9952, 1, 9953);
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, rg_inscricao, tipo_entidade, uf) values
          (9991, 991, 'MÁQUINAS SA', '77.777.777/0001-91', 'ISENTO', 'J', 'SP');
        insert into torva_mat.fornecedor (codigo_fornecedor, id_entidade, razao_social, tipo_pessoa, cgc, inscricao_estadual) values
          (9981, 9991, 'MÁQUINAS SA', 'J', '77.777.777/0001-91', 'ISENTO');
        insert into torva_mat.nota_entrada (sequencial_nota_entrada, sequencial_categoria_entrada, codigo_empresa, codigo_fornecedor,
          nota_entrada, serie, data_emissao, data_livro, chave_acesso) values
          (9985, 9952, 10, 9981, '123', ' 1 ', '2010-06-01', '2010-06-02', '35100677777777000191550010000001231000001230');
        insert into torva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material) values
          (99851, 9985, 9912), (99852, 9985, 9911), (99853, 9985, 9912);
        insert into torva_fis.bem (id_bem, codigo_bem, descricao, codigo_empresa, data_aquisicao, data_baixa, valor_original_ciap,
          sequencial_item_entrada, id_categoria, codigo_objeto_custo, observacao_local, vida_util) values
          (99901, 'BEM-SI', 'PRENSA', 10, '2010-06-10', null, 480, 99851, 9951, 9971, 'PRODUÇÃO', 10),
          (99902, 'BEM-IM', 'TORNO', 10, '2011-01-10', null, 96, 99852, 9951, 9971, 'PRODUÇÃO', 5),
          (99903, 'BEM-BA', 'FORNO', 10, '2007-02-01', null, 48, null, 9951, 9971, 'PRODUÇÃO', 4),
          (99904, 'BEM-OT', 'SERRA', 10, '2009-03-01', '2011-01-20', 240, 99853, 9951, 9971, 'PRODUÇÃO', 8);
        insert into torva_fis.conta_corrente_ciap (id_bem, numero_parcela, valor, data_referencia, ativo) values
          (99901, 7, 10, '2010-12-31', 1), (99901, 8, 10, '2011-01-31', 1), (99902, 1, 2, '2011-01-31', 1),
          (99903, 47, 1, '2010-12-31', 1), (99903, 48, 1, '2011-01-31', 1), (99904, 23, 5, '2011-01-31', 0);
    )"));
    const QStringList documento{QStringLiteral("|G130|1|9991|55|1|123|35100677777777000191550010000001231000001230|01062010|"), QStringLiteral("|G140|1|M9912|"),
                                QStringLiteral("|G140|2|HP1|"), QStringLiteral("|G140|3|M9912|")};
    QStringList esperado{QStringLiteral("|G001|0|"), QStringLiteral("|G110|01012011|31012011|768,00|18,00|0,00|0,00|0,0000|0,00|0,00|"),
                         QStringLiteral("|G125|BEM-BA|01012011|SI|48,00|0,00|0,00|0,00|048|1,00|"),
                         QStringLiteral("|G125|BEM-BA|31012011|BA|||||||"),
                         QStringLiteral("|G125|BEM-IM|10012011|IM|96,00|0,00|0,00|0,00|001|2,00|")};
    esperado << documento << QStringLiteral("|G125|BEM-OT|01012011|SI|240,00|0,00|0,00|0,00|023|5,00|") << documento
             << QStringLiteral("|G125|BEM-OT|20012011|OT|||||||") << documento
             << QStringLiteral("|G125|BEM-SI|01012011|SI|480,00|0,00|0,00|0,00|008|10,00|") << documento;
    esperado << QStringLiteral("|G990|%1|").arg(esperado.size() + 1);
    const QByteArray arquivo = gera(kLeiautes[0], entradasDe(kLeiautes[0]));
    EXPECT_EQ(linhasDe(arquivo, {QStringLiteral("G")}).join(u'\n'), esperado.join(u'\n'));
    EXPECT_EQ(linhasDe(arquivo, {QStringLiteral("0300")}).size(), 4);
    EXPECT_EQ(linhasDe(arquivo, {QStringLiteral("0305")}),
              (QStringList{QStringLiteral("|0305|9971|PRODUÇÃO|48|"), QStringLiteral("|0305|9971|PRODUÇÃO|60|"),
                           QStringLiteral("|0305|9971|PRODUÇÃO|96|"), QStringLiteral("|0305|9971|PRODUÇÃO|120|")}));
    // The acquisition account 0300 names; no register names the depreciation account.
    EXPECT_EQ(linhasDe(arquivo, {QStringLiteral("0500")}), QStringList{QStringLiteral("|0500|01012010|01|A|4|1.2.3.01|MAQUINAS E EQUIPAMENTOS|")});
    EXPECT_EQ(linhasDe(arquivo, {QStringLiteral("0600")}), QStringList{QStringLiteral("|0600|31012011|9971|LINHA 1|")});
    EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
    EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, guiaDe(kLeiautes[0]),
                                       {QStringLiteral("G110"), QStringLiteral("G125"), QStringLiteral("G130"), QStringLiteral("G140"),
                                        QStringLiteral("0300"), QStringLiteral("0305"), QStringLiteral("0500"), QStringLiteral("0600")}),
              QStringList());
    // 003 writes neither block G nor the assets.
    const QByteArray de003 = gera(kLeiautes[1], entradasDe(kLeiautes[1]));
    EXPECT_TRUE(linhasDe(de003, {QStringLiteral("G"), QStringLiteral("0300"), QStringLiteral("0500")}).isEmpty());
}


// Every supplier G130 names is a participant of 0150, once, whatever brought its asset into the
// period: a ledger that begins in the period with the asset's opening balance (no entry the month
// before), an asset written off in the period, a supplier whose postal code the registry does not
// know. A supplier that a document of the period also names keeps the line that document gives.
// The written-off asset's item, which G140 names, is declared in 0200 with its unit in 0190.
TEST_F(BlocosEGH1, EverySupplierG130NamesIsAParticipantOf0150Once)
{
    exec(QString::fromUtf8(ESTOQUE));
    exec(QStringLiteral(R"(
        insert into torva_fis.modelo_documento_efd (id_modelo_documento_efd, codigo, descricao) values (9953, '55', 'NF-E');
        insert into torva_mat.categoria_nota_entrada (sequencial_categoria_entrada, livro_fiscal, id_modelo_documento_efd)
          values (9952, 1, 9953);
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, rg_inscricao, tipo_entidade, uf) values
          (9992, 992, 'PRENSAS SA', '11.444.777/0001-61', 'ISENTO', 'J', 'SP'),
          (9993, 993, 'FORNOS LTDA', '22.555.888/0001-00', 'ISENTO', 'J', 'SP'),
          (9994, 994, 'SERRAS ME', '33.666.999/0001-50', 'ISENTO', 'J', 'SP');
        insert into torva_mat.fornecedor (codigo_fornecedor, id_entidade, razao_social, tipo_pessoa, cgc, inscricao_estadual, cep,
          endereco, numero, bairro, uf) values
          (9982, 9992, 'PRENSAS SA', 'J', '11.444.777/0001-61', 'ISENTO', '01310-100', 'RUA DAS PRENSAS', '10', 'CENTRO', 'SP'),
          (9983, 9993, 'FORNOS LTDA', 'J', '22.555.888/0001-00', 'ISENTO', '13010-000', 'RUA DOS FORNOS', '20', 'CENTRO', 'SP'),
          (9984, 9994, 'SERRAS ME', 'J', '33.666.999/0001-50', 'ISENTO', null, 'RUA DAS SERRAS', '30', 'CENTRO', 'SP');
        insert into torva_mat.nota_entrada (sequencial_nota_entrada, sequencial_categoria_entrada, codigo_empresa, codigo_fornecedor,
          nota_entrada, serie, data_emissao, data_livro) values
          (9986, 9952, 10, 9982, '61', '1', '2009-05-04', '2009-05-05'), (9987, 9952, 10, 9983, '62', '1', '2009-08-10', '2009-08-11'),
          (9988, 9952, 10, 9984, '63', '1', '2010-02-01', '2010-02-02');
        insert into torva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material) values
          (99861, 9986, 9912), (99871, 9987, 9911), (99881, 9988, 9912);
        insert into torva_fis.bem (id_bem, codigo_bem, descricao, codigo_empresa, data_aquisicao, data_baixa, valor_original_ciap,
          sequencial_item_entrada, vida_util) values
          (99905, 'BEM-ABERTURA', 'PRENSA', 10, '2009-05-05', null, 480, 99861, 10),
          (99906, 'BEM-BAIXADO', 'FORNO', 10, '2009-08-11', '2011-01-15', 240, 99871, 10),
          (99907, 'BEM-SEM-CEP', 'SERRA', 10, '2010-02-02', null, 96, 99881, 10);
        insert into torva_fis.conta_corrente_ciap (id_bem, numero_parcela, valor, data_referencia, ativo) values
          (99905, 21, 10, '2011-01-31', 1),
          (99906, 17, 5, '2010-12-31', 1), (99906, 18, 5, '2011-01-31', 0),
          (99907, 11, 2, '2010-12-31', 1), (99907, 12, 2, '2011-01-31', 1);
    )"));
    const auto confere = [&](const QByteArray& arquivo) {
        EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
        EXPECT_EQ(efdteste::ConfereReferencias(arquivo, guiaDe(kLeiautes[0])), QStringList());
    };
    const QByteArray arquivo = gera(kLeiautes[0], entradasDe(kLeiautes[0]));
    EXPECT_EQ(linhasDe(arquivo, {QStringLiteral("G130")}),
              (QStringList{QStringLiteral("|G130|1|9992|55|1|61||04052009|"), QStringLiteral("|G130|1|9993|55|1|62||10082009|"),
                           QStringLiteral("|G130|1|9993|55|1|62||10082009|"), QStringLiteral("|G130|1|9994|55|1|63||01022010|")}));
    EXPECT_EQ(linhasDe(arquivo, {QStringLiteral("G140")}), (QStringList{QStringLiteral("|G140|1|M9912|"), QStringLiteral("|G140|1|HP1|"),
                                                                   QStringLiteral("|G140|1|HP1|"), QStringLiteral("|G140|1|M9912|")}));
    EXPECT_EQ(linhasDe(arquivo, {QStringLiteral("0150|999")}),
              (QStringList{QStringLiteral("|0150|9992|PRENSAS SA|01058|11444777000161|||3550308||RUA DAS PRENSAS|10||CENTRO|"),
                           QStringLiteral("|0150|9993|FORNOS LTDA|01058|22555888000100|||3509502||RUA DOS FORNOS|20||CENTRO|"),
                           QStringLiteral("|0150|9994|SERRAS ME|01058|33666999000150|||||RUA DAS SERRAS|30||CENTRO|")}));
    confere(arquivo);

    // An entry of the period from the press's supplier: its line is the note's.
    exec(QStringLiteral(R"(
        insert into torva_mat.categoria_nota_entrada (sequencial_categoria_entrada, livro_fiscal, efd_registro0150) values (9503, 1, 1);
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, categoria, data_emissao,
          data_saida_entrada, id_entidade_dest, nome_dest, tipo_dest, cnpj_cpf_dest, inscricao_estadual_dest, codigo_pais_dest,
          codigo_municipio_dest, logradouro_dest, numero_dest, bairro_dest, uf_dest, valor_total) values
          (8611, 10, 0, 1, 9503, '2011-01-05', '2011-01-06', 9992, 'PRENSAS SA FILIAL', 'J', '11.444.777/0002-42', 'ISENTO', '1058',
           3509502, 'AVENIDA DA FILIAL', '99', 'JARDIM', 'SP', 10);
    )"));
    const QByteArray comNota = gera(kLeiautes[0], entradasDe(kLeiautes[0]));
    EXPECT_EQ(linhasDe(comNota, {QStringLiteral("0150|9992")}),
              QStringList{QStringLiteral("|0150|9992|PRENSAS SA FILIAL|01058|11444777000242|||3509502||AVENIDA DA FILIAL|99||JARDIM|")});
    confere(comNota);
}

// The inventory editor of 004 and 003 as a user meets it, step by step: the sizes, the block-H
// options, the end date's exit copying it to the base date, "Último Processamento" without a
// snapshot rebuilding it from the system values, a "No" changing nothing and writing no audit
// row, "Vazio" then a row typed by hand (its id, company text, period and base date; its total
// from quantity and value; an unknown code refused), "Último Processamento" keeping the stored
// rows, a rebuild failing half way leaving them, block H off again.
TEST_F(BlocosEGH1, InventoryEditorOf004And003StepByStep)
{
    exec(QString::fromUtf8(ESTOQUE));
    for (const Leiaute& l : {kLeiautes[0], kLeiautes[1]}) {
        SCOPED_TRACE(l.nome);
        exec(QStringLiteral("delete from torva_mat.conta_corrente_estoque where codigo_material in (9911, 9912, 9914)"));
        exec(movimentosEstoque(l.ano));
        std::unique_ptr<TF_ExportacaoEFD316> w;
        if (l.ano == 2011)
            w = std::make_unique<TF_ExportacaoEFD203>(nullptr);
        else
            w = std::make_unique<TF_ExportacaoEFD>(nullptr);
        const QString instantaneo = QStringLiteral("select coalesce(string_agg(cod_item || ':' || qtd, ',' order by cod_item), '')"
                                                   " from torva_fis.inventario_efd where empresa = '10' and data_inicial = '%1-01-01'")
                                        .arg(l.ano);
        const QString produto = l.ano == 2011 ? QStringLiteral("HP1") : QStringLiteral("PHP1");
        // Audit on (its setting 0), the log empty.
        exec(QStringLiteral("delete from torva.config_torva; insert into torva.config_torva (ativa_log_auditoria) values (0);"
                            "delete from torva.log_torva"));
        const QString auditoria = QStringLiteral("select coalesce(string_agg(form || '|' || action || '|' || observacao, ';' order by data),"
                                                 " '') from torva.log_torva");
        const auto linhaAuditoria = [&](const char* opcao) {
            return QStringLiteral("F_ExportacaoEFD|Insert| Empresa: 10 Período: 01/01/%1 a 31/01/%1 Data Base: 31/01/%1 Opção de "
                                  "Inclusão: %2")
                .arg(l.ano)
                .arg(QString::fromUtf8(opcao));
        };
        ui::DialogScript script;
        script.OnModal([&](ui::Form& f) {
            EXPECT_EQ(w->size(), QSize(835, 350));
            w->CheckBox2->SetChecked(true);
            EXPECT_EQ(w->cxdDataBase->Date(), QDate(l.ano, 1, 31));
            // Leaving the end date puts it in the base date.
            w->cxdDataBase->SetDate(QDate(l.ano, 1, 15));
            w->Edit_Data_FinalExit();
            EXPECT_EQ(w->cxdDataBase->Date(), QDate(l.ano, 1, 31));
            EXPECT_TRUE(w->CheckBox1->isEnabled());
            EXPECT_TRUE(w->B_Imprime->isEnabled());
            w->CheckBox1->SetChecked(true);
            EXPECT_EQ(w->size(), QSize(835, 621));
            EXPECT_TRUE(w->GroupBox1->isVisibleTo(w.get()));
            EXPECT_FALSE(w->B_Imprime->isEnabled());
            // "Último Processamento" without a snapshot: rebuilt from the system values.
            w->cxRadioGroup3->SetItemIndex(1);
            script.Answer(ui::mrYes);
            w->SpeedButton1->Click();
            QStringList sistema{produto + QStringLiteral(":4.000"), QStringLiteral("M9912:2.000"), QStringLiteral("M9914:5.000")};
            sistema.sort();
            EXPECT_EQ(valor(instantaneo), sistema.join(u','));
            EXPECT_TRUE(w->B_Imprime->isEnabled());
            EXPECT_FALSE(w->Edit_Data_Final->isEnabled());
            // A "No" to "Vazio" leaves the snapshot.
            const QString antes = valor(instantaneo);
            w->cxRadioGroup3->SetItemIndex(2);
            script.Answer(ui::mrNo);
            EXPECT_FALSE(ui::Run([&] { w->SpeedButton1->Click(); }));
            EXPECT_EQ(valor(instantaneo), antes);
            EXPECT_EQ(valor(auditoria), linhaAuditoria("Último Processamento"));
            script.Answer(ui::mrYes);
            w->SpeedButton1->Click();
            EXPECT_EQ(valor(instantaneo), QString());
            // A row by hand.
            w->b_AdicionaProduto->Click();
            sql::Query& g = *w->Q_InventarioEFD;
            EXPECT_EQ(g.FieldByName(QStringLiteral("EMPRESA")).AsString(), QStringLiteral("10"));
            EXPECT_EQ(g.FieldByName(QStringLiteral("DATA_BASE")).AsDate(), QDate(l.ano, 1, 31));
            EXPECT_FALSE(g.FieldByName(QStringLiteral("ID_INVENTARIO_EFD")).IsNull());
            QVariant codigo = QStringLiteral("NAO-EXISTE");
            QString erro;
            bool falhou = false;
            w->cxGrid1DBTableView1COD_ITEMPropertiesValidate(codigo, erro, falhou);
            EXPECT_TRUE(falhou);
            codigo = QStringLiteral("M9912");
            falhou = false;
            w->cxGrid1DBTableView1COD_ITEMPropertiesValidate(codigo, erro, falhou);
            EXPECT_FALSE(falhou);
            EXPECT_EQ(g.FieldByName(QStringLiteral("UNID")).AsString(), QStringLiteral("KG"));
            QVariant q = 2, v = 1.5;
            w->cxGrid1DBTableView1QTDPropertiesValidate(q, erro, falhou);
            w->cxGrid1DBTableView1VL_UNITPropertiesValidate(v, erro, falhou);
            EXPECT_DOUBLE_EQ(g.FieldByName(QStringLiteral("VL_ITEM")).AsFloat(), 3.0);
            g.Post();
            EXPECT_EQ(valor(instantaneo), QStringLiteral("M9912:2.000"));
            EXPECT_TRUE(w->grab().save(QStringLiteral(EFD_BUILD_DIR "/efd-%1-inventario.png").arg(QString::fromLatin1(l.nome))));
            // "Último Processamento" over stored rows keeps them.
            w->cxRadioGroup3->SetItemIndex(1);
            script.Answer(ui::mrYes);
            w->SpeedButton1->Click();
            EXPECT_EQ(valor(instantaneo), QStringLiteral("M9912:2.000"));
            EXPECT_EQ(valor(auditoria), QStringList({linhaAuditoria("Último Processamento"), linhaAuditoria("Vazio"),
                                                     linhaAuditoria("Último Processamento")})
                                            .join(u';'));
            // A system value beyond the snapshot's column fails the rebuild: the stored rows stay.
            exec(QStringLiteral("insert into torva_mat.conta_corrente_estoque (codigo_material, codigo_almoxarifado, data_saldo,"
                                " tipo, quantidade, valor_unitario) values (9914, 'E2-A', '%1-01-06', 'E', 99999999999, 9999)")
                     .arg(l.ano));
            w->cxRadioGroup3->SetItemIndex(0);
            script.Answer(ui::mrYes);
            EXPECT_FALSE(ui::Run([&] { w->SpeedButton1->Click(); }));
            EXPECT_EQ(valor(instantaneo), QStringLiteral("M9912:2.000"));
            // Block H off: the base date emptied, the grid hidden, the window compact.
            w->CheckBox2->SetChecked(false);
            EXPECT_TRUE(w->cxdDataBase->IsEmpty());
            EXPECT_FALSE(w->CheckBox1->Checked());
            EXPECT_EQ(w->size(), QSize(835, 350));
            f.SetModalResult(ui::mrCancel);
        });
        w->GerenciarExportacaoEFD(10, QDate(l.ano, 1, 1), QDate(l.ano, 1, 31), caminho(QStringLiteral("inv.txt")));
    }
}

// 002's selection: the window's sizes, the rows of the base date all marked or none, select
// all, deselect all and invert over the shown rows, and the run's codes from the ticks.
TEST_F(BlocosEGH1, ItemSelectionOf002)
{
    exec(QString::fromUtf8(ESTOQUE));
    exec(movimentosEstoque(2009));
    TF_ExportacaoEFD202 w(nullptr);
    ui::DialogScript script;
    auto marcados = [&] {
        QStringList r;
        sql::Query& q = *w.Q_RegistroH005_H010;
        for (int i = 0; i < q.RecordCount(); ++i) {
            q.MoveTo(i);
            r << q.FieldByName(QStringLiteral("COD_ITEM")).AsString() + QLatin1Char('=') + q.FieldByName(QStringLiteral("SELECIONA")).AsString();
        }
        return r.join(u',');
    };
    script.OnModal([&](ui::Form& f) {
        EXPECT_EQ(w.size(), QSize(681, 350));
        w.CheckBox2->SetChecked(true);
        w.CheckBox1->SetChecked(true);
        EXPECT_EQ(w.size(), QSize(681, 596));
        EXPECT_TRUE(w.cxRadioGroup2->isVisibleTo(&w));
        EXPECT_FALSE(w.B_Imprime->isEnabled());
        w.cxRadioGroup2->SetItemIndex(1);
        w.SpeedButton1->Click();
        EXPECT_TRUE(w.B_Imprime->isEnabled());
        EXPECT_EQ(marcados(), QStringLiteral("M9912=0,M9914=0,PHP1=0"));
        w.b_SelecionarTodosClick();
        EXPECT_EQ(marcados(), QStringLiteral("M9912=1,M9914=1,PHP1=1"));
        w.b_DesmarcarTodosClick();
        EXPECT_EQ(marcados(), QStringLiteral("M9912=0,M9914=0,PHP1=0"));
        w.Q_RegistroH005_H010->MoveTo(0);
        w.Q_RegistroH005_H010->Edit();
        w.Q_RegistroH005_H010->FieldByName(QStringLiteral("SELECIONA")).SetValue(1);
        w.Q_RegistroH005_H010->Post();
        w.b_InverterSelecaoClick();
        EXPECT_EQ(marcados(), QStringLiteral("M9912=0,M9914=1,PHP1=1"));
        EXPECT_EQ(w.Entradas().ItensSelecionados, (QStringList{QStringLiteral("M9914"), QStringLiteral("PHP1")}));
        f.SetModalResult(ui::mrCancel);
    });
    w.GerenciarExportacaoEFD(10, QDate(2009, 1, 1), QDate(2009, 1, 31), caminho(QStringLiteral("sel.txt")));
}

}  // namespace
