// Layout 014 through the engine: its profile on layout 015, an empty month of 2020 as its golden
// file against guide 3.0.3's field table, the launcher's entry for its window, and what 014
// writes differently from 015 over the same fixtures (each exported as 014 and as 015): joint
// orders as own production and processing by third parties, 0200's CEST, 0100's e-mail, block
// C's bills and coupons, block 1's exports with cancelled documents, the items without NCM; and
// what 015 already writes soundly and 014 keeps (the stock of one item own and third-party, a
// bill of two accounts, a component asset).
#include "DocumentosBlocoC.h"
#include "MesLeiaute.h"
#include "TransacaoEFD.h"

#include "U_ExportacaoEFD303.h"
#include "U_TextoSQL.h"
#include "layouts/Leiaute014.h"
#include "layouts/Leiaute015.h"

namespace {

const efdteste::TabelaLeiaute& leiaute303()
{
    static const efdteste::TabelaLeiaute t = efdteste::CarregaLeiaute303(QStringLiteral(EFD_DATA_DIR));
    return t;
}

TEST(PerfilEFD014, ParentIs015WithItsOwnFolderFirst)
{
    const efd::Perfil p = efd::PerfilEFD014();
    EXPECT_EQ(p.Codigo, QStringLiteral("014"));
    EXPECT_EQ(p.Titulo, QStringLiteral("Escrituração Fiscal Digital - V. 3.0.3"));
    EXPECT_EQ(p.CodVer(efd::Entradas{}), QStringLiteral("014"));
    QStringList pastas;
    for (const char* c : {"014", "015", "016", "017", "018"})
        pastas << efd::PastaLeiaute(QString::fromLatin1(c));
    EXPECT_EQ(p.Pastas, pastas);
    EXPECT_EQ(p.EscopoGrupo, QStringLiteral("E"));
    EXPECT_EQ(p.ChavesLimpas, (std::vector<int>{2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 77}));
    // Every named block the profile switches is one its statement has.
    for (auto c = p.BlocosSQL.constBegin(); c != p.BlocosSQL.constEnd(); ++c) {
        const QString texto = ::TextoSQL(c.key(), p.Pastas);
        for (auto b = c->constBegin(); b != c->constEnd(); ++b)
            EXPECT_TRUE(texto.contains(QStringLiteral("/*") + b.key() + u'(')) << qPrintable(c.key() + u' ' + b.key());
    }
    // No joint production: neither written nor read.
    for (const char* r : {"K290", "K291", "K292", "K300", "K301", "K302", "1601", "E530", "K010", "K260"}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(p.RegistroNomeado(QString::fromLatin1(r)), nullptr);
    }
    for (const QString& c : p.Consultas())
        EXPECT_FALSE(c.startsWith(QStringLiteral("Q_RegistroK29")) || c.startsWith(QStringLiteral("Q_RegistroK30"))) << qPrintable(c);
    ASSERT_NE(p.RegistroNomeado(QStringLiteral("0200")), nullptr);
    EXPECT_FALSE(p.RegistroNomeado(QStringLiteral("0200"))->PorLinha);
    EXPECT_EQ(p.RegistroNomeado(QStringLiteral("C500"))->Campos, 33);
    EXPECT_EQ(p.RegistroNomeado(QStringLiteral("0220"))->Campos, 3);
    ASSERT_NE(p.RegistroNomeado(QStringLiteral("0210")), nullptr);
    ASSERT_NE(p.RegistroNomeado(QStringLiteral("1600")), nullptr);
}

// January 2020 of company 10, with its exercise of 2020: the fixture has nothing dated then.
class Leiaute014 : public MesLeiaute {
protected:
    void SetUp() override
    {
        EFDTeste::SetUp();
        insereJaneiro(140, 2020, true);
    }
    void TearDown() override { retira(140); }
};

TEST_F(Leiaute014, AnEmptyMonthOf2020IsTheGoldenFile)
{
    QStringList mensagens;
    const QByteArray arquivo = geraCom(efd::PerfilEFD014(), 140, &mensagens);
    confereDourado(arquivo, "efd-014-janeiro-2020.txt");
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Processamento Concluído!")});
    EXPECT_TRUE(arquivo.startsWith("|0000|014|0|01012020|31012020|"));
    EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
    EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, leiaute303()), QStringList());
    EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute303()), QStringList());
    // No count row of the registers the layout does not have.
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from torva.clausula_in where chave = 2 and (caracter between 'K290' and 'K302'"
                                    " or caracter = '1601')")),
              QStringList(QStringLiteral("0")));
}

// The launcher's entry for "014" opens the window of layout 014, whose button writes its file.
class JanelaEFD014 : public Leiaute014 {};

TEST_F(JanelaEFD014, LauncherEntryOpensTheWindowOfLayout014AndWritesItsFile)
{
    RegistraExportacaoEFD303();
    const QString arquivo = caminho(QStringLiteral("entrada-014.txt"));
    EXPECT_EQ(pelaEntrada<TF_ExportacaoEFD303>(QStringLiteral("TF_ExportacaoEFD303"), 140, 2020, arquivo),
              QStringLiteral("Escrituração Fiscal Digital - V. 3.0.3"));
    EXPECT_EQ(le(arquivo), dourado("efd-014-janeiro-2020.txt"));
}

// The window at its default size, for a person to look at: the 018 window under 014's caption.
TEST_F(JanelaEFD014, TheWindowOf2020AtItsDefaultSize)
{
    auto w = std::make_unique<TF_ExportacaoEFD303>(nullptr, 10, 140, 0, QDate(2020, 1, 1), QDate(2020, 1, 31),
                                                   caminho(QStringLiteral("janela-014.txt")), QVariant());
    w->FormShow();
    EXPECT_EQ(w->Caption(), QStringLiteral("Escrituração Fiscal Digital - V. 3.0.3"));
    EXPECT_TRUE(w->grab().save(QStringLiteral(EFD_BUILD_DIR "/efd-janela-014.png")));
}

// January 2024 of company 10 (the rows of EFDTeste), each test's rows gone with its
// transaction; the fixture exported as 014 and as 015.
class Diferencas014 : public TransacaoEFD {
protected:
    void geraAmbos()
    {
        de014 = geraLeiaute(efd::PerfilEFD014(), &mensagens014);
        de015 = geraLeiaute(efd::PerfilEFD015(), &mensagens015);
        EXPECT_EQ(efdteste::ConfereContagens(de014), QStringList());
        EXPECT_EQ(efdteste::ConfereContagens(de015), QStringList());
    }
    // The lines of the registers whose code starts with one of the prefixes, in file order.
    static QStringList comecam(const QByteArray& arquivo, const QStringList& prefixos)
    {
        QStringList r;
        for (const QStringList& l : efdteste::LinhasEFD(arquivo))
            for (const QString& p : prefixos)
                if (l.value(0).startsWith(p)) {
                    r << QLatin1Char('|') + l.join(QLatin1Char('|')) + QLatin1Char('|');
                    break;
                }
        return r;
    }
    QByteArray de014, de015;
    QStringList mensagens014, mensagens015;
};

// Block K in its complete form. P-J1 (by the unit, with a technical sheet) and the supply SAL;
// a joint order of line 14601 (own production, 5 to 20 January) produces 2 of P-J1 and takes 1,5
// of SAL; a joint order of line 14602 (processing by third parties, closed on 18 January) has 4
// of P-J1 and returns 3 of SAL. Some stock of P-J1 gives the block its data.
constexpr const char* CONJUNTA = R"(
    update torva_fis.apuracao_icms set gera_bloco_k = 1, bloco_k_completo = 0, tipo_doc_bloco_k = 0 where id_apuracao_icms = 100;
    insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('UN', 'UNIDADE') on conflict do nothing;
    insert into torva_fis.tipo_item_efd (id_tipo_item_efd, codigo_tipo_efd) values (14901, '04'), (14902, '01');
    insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd) values
      (14001, 'PRESUNTO', 'P', 'UN', 14901), (14002, 'SAL', 'M', 'UN', 14902);
    insert into torva_pcp.ficha_tecnica (id_ficha_tecnica) values (14201);
    insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao, codigo_unidade_medida,
                                   id_ficha_tecnica) values (14101, 'P-J1', 14001, 1, 'PRESUNTO', 'UN', 14201);
    insert into torva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, terceiros) values ('J14-A1', 10, 0);
    insert into torva_mat.estoque (codigo_material, codigo_almoxarifado) values (14001, 'J14-A1');
    insert into torva_mat.conta_corrente_estoque (codigo_almoxarifado, codigo_material, data_saldo, tipo, quantidade, peso) values
      ('J14-A1', 14001, '2024-01-10', 'E', 1, 5);
    insert into torva_pcp.linha_producao (id_linha_producao, codigo_empresa, tipo_processo) values (14601, 10, 'P'), (14602, 10, 'B');
    insert into torva_pcp.tabela_pcp (id_tabela_pcp, data_programacao, data_encerramento, operacao, origem, producao_conjunta,
                                      id_familia, id_linha_producao) values
      (14701, '2024-01-05', '2024-01-20', 'P', 'M', 1, null, 14601), (14702, '2024-01-10', '2024-01-18', 'P', 'B', 1, null, 14602);
    insert into torva_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, data_producao, especie_movimento, peso, quantidade,
                                        sequencial_produto, codigo_almoxarifado) values
      (14801, 14701, '2024-01-06', 'PRD', 10, 2, 14101, 'J14-A1');
    insert into torva_mat.requisicao (id_requisicao, id_tabela_pcp, sequencial_produto, codigo_almoxarifado, data_atendimento) values
      (14961, 14701, 14101, 'J14-A1', '2024-01-07');
    insert into torva_mat.item_requisicao (id_requisicao, codigo_material, quantidade, quantidade_retirada) values (14961, 14002, 2, 1.5);
    insert into torva_pcp.item_tabela_pcp (id_tabela_pcp, quantidade_produzida, sequencial_produto) values (14702, 4, 14101);
    insert into torva_pcp.tabela_pcp_ret_beneficiamento (id_tabela_pcp, sequencial_nota_entrada, tipo_retorno) values (14702, 14981, 'A');
    insert into torva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, quantidade, aplicacao_direta) values
      (14981, 14981, 14002, 3, 0);
)";

// 014 has no K290 to K302: its joint orders are own production (K230 with its K235) and
// processing by third parties (K250 with its K255); 015 writes the same rows as K290 to K292
// and K300 to K302. 014 lists no jointly produced item (key 92).
TEST_F(Diferencas014, JointOrdersAreOwnProductionAndProcessingByThirdParties)
{
    exec(QString::fromUtf8(CONJUNTA));
    const struct {
        efd::Perfil perfil;
        QStringList bloco;
        QStringList conjuntos;
    } casos[] = {
        {efd::PerfilEFD014(),
         {"|K200|31012024|P-J1|5,000|0||", "|K230|05012024|20012024|1-202401|P-J1|2|", "|K235|07012024|M14002|1,500||",
          "|K250|18012024|P-J1|4,000|", "|K255|18012024|M14002|3,000||"},
         {}},
        {efd::PerfilEFD015(),
         {"|K200|31012024|P-J1|5,000|0||", "|K290|05012024|20012024|1-202401|", "|K291|P-J1|2|", "|K292|M14002|1,500|",
          "|K300|18012024|", "|K301|P-J1|4,000|", "|K302|M14002|3,000|"},
         {"P-J1"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.perfil.Codigo.toStdString());
        const QByteArray arquivo = geraLeiaute(c.perfil);
        if (c.perfil.Codigo == QLatin1String("014"))
            de014 = arquivo;
        EXPECT_EQ(comecam(arquivo, {QStringLiteral("K2"), QStringLiteral("K3")}), c.bloco);
        EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
        EXPECT_EQ(linhas(QStringLiteral("select caracter from torva.clausula_in where chave = 92 order by caracter")), c.conjuntos);
        // The items consumed and produced are items of block 0.
        for (const char* item : {"|0200|P-J1|", "|0200|M14002|"})
            EXPECT_TRUE(arquivo.contains(item)) << item;
    }
    EXPECT_EQ(efdteste::ConfereLeiaute(de014, leiaute303(),
                                       {QStringLiteral("K200"), QStringLiteral("K230"), QStringLiteral("K235"), QStringLiteral("K250"),
                                        QStringLiteral("K255")}),
              QStringList());
}

// 0200's CEST: 014 writes '9999999' (also typed with dots) as stored, 015 blanks it; both drop
// the dots of another code, and neither writes one before the CEST start date.
TEST_F(Diferencas014, CestAsStoredWithoutItsDots)
{
    exec(QString::fromUtf8(DOCUMENTOS_BLOCO_C));
    const struct {
        const char* cest;
        const char* inicio;
        const char* de014;
        const char* de015;
    } casos[] = {
        {"9999999", "2023-01-01", "9999999", ""},
        {"99.999.99", "2023-01-01", "9999999", ""},
        {"28.038.00", "2023-01-01", "2803800", "2803800"},
        {"9999999", "2024-01-02", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cest + std::string(" ") + c.inicio);
        exec(QStringLiteral("delete from torva.config_torva;"
                            "insert into torva.config_torva (validar_inscricao_estadual, inicio_vigencia_codigo_cest) values (0, '%1');"
                            "update torva_ven.produto set codigo_cest = '%2' where sequencial_produto = 4001")
                 .arg(QLatin1String(c.inicio), QLatin1String(c.cest)));
        geraAmbos();
        const auto cest = [](const QByteArray& arquivo) {
            for (const QStringList& l : efdteste::LinhasEFD(arquivo))
                if (l.value(0) == QStringLiteral("0200") && l.value(1) == QStringLiteral("P-3001"))
                    return l.value(12);
            return QStringLiteral("(none)");
        };
        EXPECT_EQ(cest(de014), QLatin1String(c.de014));
        EXPECT_EQ(cest(de015), QLatin1String(c.de015));
    }
    EXPECT_EQ(efdteste::ConfereLeiaute(de014, leiaute303(), {QStringLiteral("0200")}), QStringList());
}

// The accountant's e-mail: the entity whose CPF/CNPJ digits are the accountant's number; 015
// only takes an entity with at most 11 digits, and falls back on the office's.
TEST_F(Diferencas014, AccountantsEmailFromAnEntityOfAnyLength)
{
    exec(QStringLiteral("update torva_ven.entidade set cpf_cnpj = '000.012.345.678-90' where id_entidade = 502"));
    geraAmbos();
    const auto email = [](const QByteArray& arquivo) {
        for (const QStringList& l : efdteste::LinhasEFD(arquivo))
            if (l.value(0) == QStringLiteral("0100"))
                return l.value(12);
        return QStringLiteral("(none)");
    };
    EXPECT_EQ(email(de014), QStringLiteral("maria@contadora.com.br"));
    EXPECT_EQ(email(de015), QStringLiteral("contato@escritorio.com.br"));
}

// Block C: the output bill names its destination and municipality (015: neither), the CF-e no
// buyer (015 its CPF), and the NFC-e that lists items has C190 and no C170 in both.
TEST_F(Diferencas014, BillsDestinationCouponBuyerAndNfceItems)
{
    exec(QString::fromUtf8(DOCUMENTOS_BLOCO_C));
    exec(QStringLiteral("update torva_nfe.nota_fiscal set cnpj_cpf_dest = '123.456.789-09' where id_nota_fiscal = 1101"));
    geraAmbos();
    const QStringList registros{QStringLiteral("C500"), QStringLiteral("C800")};
    EXPECT_EQ(soEm(de014, de015, registros),
              (QStringList{QStringLiteral("|C500|1|0|601|06|00|1|||888|16012024|16012024|80,00|0,00|80,00|0|0|0,00|80,00|14,40|0|0||"
                                          "0,00|0,00||||||1|3550308||"),
                           QStringLiteral("|C800|59|00|123|20012024|30,00|0,50|2,28||900001234|"
                                          "35240111222333000181590009000012310000001230|0,00|30,00|0,00|5,40|0|0|")}));
    EXPECT_EQ(soEm(de015, de014, registros),
              (QStringList{QStringLiteral("|C500|1|0|601|06|00|1|||888|16012024|16012024|80,00|0,00|80,00|0|0|0,00|80,00|14,40|0|0||"
                                          "0,00|0,00|||||||||"),
                           QStringLiteral("|C800|59|00|123|20012024|30,00|0,50|2,28|12345678909|900001234|"
                                          "35240111222333000181590009000012310000001230|0,00|30,00|0,00|5,40|0|0|")}));
    for (const QByteArray* arquivo : {&de014, &de015}) {
        const QStringList linhas = comecam(*arquivo, {QStringLiteral("C1")});
        const qsizetype nfce = linhas.indexOf(QStringLiteral("|C100|1|0||65|00|2|55|35240111222333000181650020000000551000000551|"
                                                             "07012024|07012024|20,00|0|0,00|0|20,00|9|0,00|0|0,00|20,00|3,60||||||||"));
        ASSERT_GE(nfce, 0);
        EXPECT_EQ(linhas.value(nfce + 1), QStringLiteral("|C190|000|5102|18,00|20,00|20,00|3,60|0,00|0,00|0,00|0,00||"));
    }
    EXPECT_EQ(efdteste::ConfereLeiaute(de014, leiaute303(), registros), QStringList());
}

// An indirect export whose order has a cancelled output and whose container a cancelled
// purchase, the assessment not counting cancelled documents: 014 lists both in 1105 and 1110,
// 015 leaves them out.
TEST_F(Diferencas014, ExportsWithTheirCancelledDocuments)
{
    exec(QStringLiteral(R"(
        update torva_fis.apuracao_icms set considera_nota_cancelada_1100 = 0, utiliza_data_averbacao_1100 = 0 where id_apuracao_icms = 100;
        insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('SC', 'SACA') on conflict do nothing;
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, cep) values
          (1421, 1421, 'COMERCIAL EXPORTADORA LTDA', '12.121.212/0001-12', 'J', 'SP', '13010-000');
        insert into torva_fis.pais (id_pais, codigo_siscomex, codigo_bacen) values (1401, '249', null);
        insert into torva_ven.pedido (sequencial_pedido, situacao) values (1401, 'F');
        insert into torva_ven.ordem_venda (id_ordem_venda, pais_destino, codigo_empresa) values (1401, 1401, 10);
        insert into torva_ven.invoice (id_invoice, id_ordem_venda, tipo_declaracao_exp, numero_declaracao_exp,
            data_declaracao_exp, numero_re, data_bl, numero_bl, data_averbacao_sd) values
          (1401, 1401, 1, '2400014000', '2024-01-05', null, '2024-01-10', 'BL1401', '2024-01-12');
        insert into torva_ven.container (id_container, id_invoice, sequencial_pedido) values (1401, 1401, 1401);
        insert into torva_ven.container_export_indireta (id_container, sequencial_nota_entrada, exportacao_indireta,
            codigo_fornecedor_ind) values (1401, 1413, 1, 1421), (1401, 1414, 1, 1421);
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie,
            numero_documento, chave_acesso, data_emissao, data_saida_entrada, valor_total, situacao, forma_emissao, id_entidade_dest) values
          (1411, 10, 1, 0, '55', '1', 1411, '35240111222333000181550010000014111000014110', '2024-01-08', '2024-01-08', 600, 'A', '1', 1421),
          (1412, 10, 1, 0, '55', '1', 1412, '35240111222333000181550010000014121000014120', '2024-01-08', '2024-01-08', 100, 'C', '1', 1421),
          (1413, 10, 0, 1, '55', '2', 301, '35240112121212000112550020000003011000003010', '2024-01-03', '2024-01-04', 500, 'A', '1', 1421),
          (1414, 10, 0, 1, '55', '2', 302, '35240112121212000112550020000003021000003020', '2024-01-03', '2024-01-04', 50, 'C', '1', 1421);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, unidade_medida, quantidade, total_item, cfop) values
          (1411, 1411, 'SOJA', 'SC', 10, 600, 7101), (1412, 1412, 'SOJA', 'SC', 1, 100, 7101),
          (1413, 1413, 'SOJA', 'SC', 20, 500, 2501), (1414, 1414, 'SOJA', 'SC', 2, 50, 2501);
        insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, sequencial_pedido) values
          (1411, 1411, 10, 1401), (1412, 1412, 10, 1401);
        insert into torva_mat.nota_entrada (sequencial_nota_entrada, id_nota_fiscal, codigo_empresa, nota_entrada) values
          (1413, 1413, 10, '301'), (1414, 1414, 10, '302');
    )"));
    geraAmbos();
    const QStringList registros{QStringLiteral("1105"), QStringLiteral("1110")};
    const QString compra = QStringLiteral("|1110|1421|55|2|301|03012024|35240112121212000112550020000003011000003010||20|SC|");
    const QString cancelada = QStringLiteral("|1110|1421|55|2|302|03012024|35240112121212000112550020000003021000003020||2|SC|");
    EXPECT_EQ(linhasDe(de014, registros),
              (QStringList{QStringLiteral("|1105|55|1|1411|35240111222333000181550010000014111000014110|08012024|SOJA|"), compra,
                           cancelada, QStringLiteral("|1105|55|1|1412|35240111222333000181550010000014121000014120|08012024|SOJA|"),
                           compra, cancelada}));
    EXPECT_EQ(linhasDe(de015, registros),
              (QStringList{QStringLiteral("|1105|55|1|1411|35240111222333000181550010000014111000014110|08012024|SOJA|"), compra}));
    EXPECT_EQ(efdteste::ConfereLeiaute(de014, leiaute303(), {QStringLiteral("1100"), QStringLiteral("1105"), QStringLiteral("1110")}),
              QStringList());
}

// An item without NCM of a type that needs one: COD_NCM is "I" and its code in both; 015 reports
// it, 014 has no NCM section (the rest of the fixture reports nothing).
TEST_F(Diferencas014, ItemsWithoutNcmAreNotReported)
{
    exec(QStringLiteral(R"(
        insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('UN', 'UNIDADE') on conflict do nothing;
        insert into torva_fis.tipo_item_efd (id_tipo_item_efd, codigo_tipo_efd) values (14903, '04');
        insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd) values
          (14010, 'ARRUELA', 'M', 'UN', 14903);
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie, numero_documento,
            chave_acesso, data_emissao, data_saida_entrada, valor_total, total_produtos, id_entidade_dest, gerarregistroitem) values
          (1431, 10, 1, 0, '55', '1', 1431, '35240111222333000181550010000014311000014310', '2024-01-09', '2024-01-09', 10, 10, 502, 1);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_material, unidade_medida, quantidade, total_item, cfop,
            cst_icms) values (1431, 1431, 14010, 'UN', 1, 10, 5102, 0);
    )"));
    geraAmbos();
    for (const QByteArray* arquivo : {&de014, &de015}) {
        QString ncm;
        for (const QStringList& l : efdteste::LinhasEFD(*arquivo))
            if (l.value(0) == QStringLiteral("0200") && l.value(1) == QStringLiteral("M14010"))
                ncm = l.value(7);
        EXPECT_EQ(ncm, QStringLiteral("I14010"));
    }
    EXPECT_EQ(mensagens014, QStringList{QStringLiteral("Processamento Concluído!")});
    EXPECT_EQ(mensagens015, (QStringList{efd::kPerguntaInconsistencias, QStringLiteral("Processamento Concluído!")}));
}

// Kept from 015: the stock of one item in an own and a third party's warehouse is two K200 lines,
// each with its ownership (the guide's text of 2020 adds them into one line of the informant).
TEST_F(Diferencas014, StockOwnAndOfThirdPartiesOnTwoLines)
{
    exec(QStringLiteral(R"(
        update torva_fis.apuracao_icms set gera_bloco_k = 1, bloco_k_completo = 1 where id_apuracao_icms = 100;
        insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('UN', 'UNIDADE') on conflict do nothing;
        insert into torva_fis.tipo_item_efd (id_tipo_item_efd, codigo_tipo_efd) values (14904, '01');
        insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd) values
          (14020, 'FARINHA', 'M', 'UN', 14904);
        insert into torva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, terceiros, id_entidade_relacionada) values
          ('J14-P', 10, 0, null), ('J14-T', 10, 1, 502);
        insert into torva_mat.estoque (codigo_material, codigo_almoxarifado) values (14020, 'J14-P'), (14020, 'J14-T');
        insert into torva_mat.conta_corrente_estoque (codigo_almoxarifado, codigo_material, data_saldo, tipo, quantidade, peso) values
          ('J14-P', 14020, '2024-01-10', 'E', 1, 7), ('J14-T', 14020, '2024-01-11', 'E', 1, 2.5);
    )"));
    geraAmbos();
    const QStringList k200{QStringLiteral("|K200|31012024|M14020|7,000|0||"), QStringLiteral("|K200|31012024|M14020|2,500|1|502|")};
    EXPECT_EQ(linhasDe(de014, {QStringLiteral("K200")}), k200);
    EXPECT_EQ(linhasDe(de015, {QStringLiteral("K200")}), k200);
    EXPECT_EQ(efdteste::ConfereLeiaute(de014, leiaute303(), {QStringLiteral("K200")}), QStringList());
}

// Kept from 015: a telecom bill whose items carry two accounts is one D500 line (its greatest
// account), not one per account, each with the whole document's children.
TEST_F(Diferencas014, ABillOfTwoAccountsIsOneLine)
{
    exec(QStringLiteral(R"(
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf) values
          (1441, 1441, 'OPERADORA DE TELEFONIA', '55.666.777/0001-81', 'J', 'SP');
        insert into torva_fis.classificacao_item_nfe (id_classificacao_item_nfe, codigo) values (14191, '0104');
        insert into torva_mat.material (codigo_material, id_classificacao_item_nfe) values (14101, 14191);
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie,
            numero_documento, data_emissao, data_saida_entrada, valor_total, situacao, id_entidade_dest) values
          (1441, 10, 0, 1, '22', '1', 5001, '2024-01-03', '2024-01-05', 150, null, 1441);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_material, codigo_produto, unidade_medida, quantidade,
            total_item, valor_desconto, valor_contabil, cfop, cst_icms, aliquota_icms, base_calculo_icms, valor_icms, cod_cta_item) values
          (14411, 1441, 14101, 'SRV-1', 'UN', 1, 100, 0, 100, 1303, 0, 25, 100, 25, '1.1.01'),
          (14412, 1441, 14101, 'SRV-2', 'UN', 1, 50, 0, 50, 1303, 0, 25, 50, 12.5, '3.2.01');
    )"));
    geraAmbos();
    const QStringList d500{QStringLiteral("|D500|0|1|1441|22|00|1||5001|03012024|05012024|150,00|0,00|150,00|0|0|0|150,00|37,50||"
                                          "0,00|0,00|3.2.01|1|")};
    EXPECT_EQ(linhasDe(de014, {QStringLiteral("D500")}), d500);
    EXPECT_EQ(linhasDe(de015, {QStringLiteral("D500")}), d500);
    EXPECT_EQ(linhasDe(de014, {QStringLiteral("D590")}), linhasDe(de015, {QStringLiteral("D590")}));
    EXPECT_EQ(linhasDe(de014, {QStringLiteral("D590")}).size(), 1);
}

// Kept from 015: a component of a principal asset is 0300 IDENT_MERC 2 with the principal's code
// (the guide's text of 2020 gives 2 to the principal asset).
TEST_F(Diferencas014, AComponentAssetNamesItsPrincipal)
{
    exec(QStringLiteral(R"(
        insert into torva_fis.conta_contabil (codigo_conta_contabil, conta, descricao, classificacao, grupo_contas, ativa,
                                              codigo_empresa, possui_filhos, nivel) values
          (14101, '10', 'MAQUINAS', '1.2.3.01', '01', 1, 10, 0, 4);
        insert into torva_fis.categoria (id_categoria, descricao, codigo_conta_aquisicao) values (14501, 'MAQUINAS', 14101);
        insert into torva_fis.bem (id_bem, codigo_bem, descricao, codigo_empresa, data_aquisicao, valor_original_ciap, id_categoria,
                                   vida_util) values
          (14704, 'BEM-AGREGADO', 'MOTOR DA PRENSA', 10, '2023-06-01', 96, 14501, 5),
          (14705, 'BEM-PRINCIPAL', 'LINHA DE MONTAGEM', 10, '2021-01-01', null, 14501, 20);
        insert into torva_fis.bem_agregado (id_bem, id_agregado) values (14705, 14704);
        insert into torva_fis.conta_corrente_ciap (id_bem, numero_parcela, valor, data_referencia, ativo) values
          (14704, 8, 2, '2024-01-01', 1);
    )"));
    geraAmbos();
    const auto bens = [](const QByteArray& arquivo) {
        QStringList r;
        for (const QStringList& l : efdteste::LinhasEFD(arquivo))
            if (l.value(0) == QStringLiteral("0300"))
                r << l.mid(1, 4).join(u'|');
        return r;
    };
    const QStringList esperados{QStringLiteral("BEM-AGREGADO|2|MOTOR DA PRENSA|BEM-PRINCIPAL"),
                                QStringLiteral("BEM-PRINCIPAL|1|LINHA DE MONTAGEM|")};
    EXPECT_EQ(bens(de014), esperados);
    EXPECT_EQ(bens(de015), esperados);
    EXPECT_EQ(efdteste::ConfereLeiaute(de014, leiaute303(), {QStringLiteral("0300")}), QStringList());
}

}  // namespace
