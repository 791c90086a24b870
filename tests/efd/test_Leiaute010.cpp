// Layout 010 through the engine: its profile on layout 011, an empty month of 2016 as its golden
// file against the 2016 field table, the launcher's entry for its window and the window's lock of
// the H010 editor by the assessment's option, and what 010 writes differently over small fixtures
// (each exported as 010 and as 011).
#include "DocumentosBlocoC.h"
#include "InventarioPorItem.h"
#include "ArvoreEFD.h"
#include "MesLeiaute.h"
#include "TesteTransacional.h"

#include "U_ExportacaoEFD218.h"
#include "U_ExportacaoEFD219.h"
#include "U_TextoSQL.h"
#include "layouts/Leiaute008.h"
#include "layouts/Leiaute009.h"
#include "layouts/Leiaute010.h"
#include "layouts/Leiaute011.h"
#include "layouts/Leiaute018.h"

#include "ui/Controls.h"

#include <functional>
#include <optional>

namespace {

const efdteste::TabelaLeiaute& leiaute218()
{
    static const efdteste::TabelaLeiaute t = efdteste::CarregaLeiaute218(QStringLiteral(EFD_DATA_DIR));
    return t;
}

const efdteste::TabelaLeiaute& leiaute219()
{
    static const efdteste::TabelaLeiaute t = efdteste::CarregaLeiaute219(QStringLiteral(EFD_DATA_DIR));
    return t;
}

QStringList parametros(const efd::Registro* r)
{
    QStringList l;
    for (const efd::Ligacao& g : r->Ligacoes)
        l << g.Parametro + u'=' + g.ColunaPai;
    return l;
}

TEST(PerfilEFD010, ParentIs011WithItsOwnFolderFirst)
{
    efd::Perfil p = efd::PerfilEFD010();
    EXPECT_EQ(p.Codigo, QStringLiteral("010"));
    EXPECT_EQ(p.Titulo, QStringLiteral("Escrituração Fiscal Digital - V. 2.0.18"));
    EXPECT_EQ(p.CodVer(efd::Entradas{}), QStringLiteral("010"));
    QStringList pastas;
    for (const char* c : {"010", "011", "012", "013", "014", "015", "016", "017", "018"})
        pastas << efd::PastaLeiaute(QString::fromLatin1(c));
    EXPECT_EQ(p.Pastas, pastas);
    EXPECT_EQ(p.EscopoGrupo, QStringLiteral("E"));
    EXPECT_EQ(p.ChavesLimpas, (std::vector<int>{2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_FALSE(p.GradeInventarioTerceiros);
    // Every named block the profile switches is one its statement has.
    for (auto c = p.BlocosSQL.constBegin(); c != p.BlocosSQL.constEnd(); ++c) {
        const QString texto = ::TextoSQL(c.key(), p.Pastas);
        for (auto b = c->constBegin(); b != c->constEnd(); ++b)
            EXPECT_TRUE(texto.contains(QStringLiteral("/*") + b.key() + u'(')) << qPrintable(c.key() + u' ' + b.key());
    }
    for (const QString& nome : p.Consultas())
        EXPECT_NO_THROW(p.TextoConsulta(nome)) << nome.toStdString();
    // 011's tree without C116 and C197; 0220 of three fields, bound with UNID_INV too.
    QStringList arvore = efdteste::RegistrosDaArvore(efd::PerfilEFD011());
    for (const char* r : {"C116", "C197"}) {
        EXPECT_TRUE(arvore.removeOne(QLatin1String(r))) << r;
        EXPECT_EQ(p.RegistroNomeado(QLatin1String(r)), nullptr) << r;
    }
    EXPECT_EQ(efdteste::RegistrosDaArvore(p), arvore);
    EXPECT_TRUE(p.RegistroNomeado(QStringLiteral("C195"))->Filhos.empty());
    const struct {
        const char* registro;
        int campos;
    } campos[] = {{"0200", 12}, {"0220", 3}, {"C113", 9}, {"E310", 14}, {"D100", 23}, {"K220", 5}, {"C170", 37}, {"1010", 10}};
    for (const auto& c : campos)
        EXPECT_EQ(p.RegistroNomeado(QString::fromLatin1(c.registro))->Campos, c.campos) << c.registro;
    // The 2016 DIFAL registers by the DIFAL row's id; C141 without the document date; K255 by
    // its K250 line's order, item and quantity.
    EXPECT_EQ(parametros(p.RegistroNomeado(QStringLiteral("E310"))), QStringList{"id_apuracao_difal=id_apuracao_difal"});
    EXPECT_EQ(parametros(p.RegistroNomeado(QStringLiteral("E311"))), QStringList{"id_apuracao_difal=id_apuracao_difal"});
    EXPECT_EQ(parametros(p.RegistroNomeado(QStringLiteral("E316"))), QStringList{"p_id_apuracao_difal=id_apuracao_difal"});
    EXPECT_EQ(p.RegistroNomeado(QStringLiteral("E310"))->Ligacoes.front().Tipo, efd::TipoArray::Inteiro);
    EXPECT_FALSE(parametros(p.RegistroNomeado(QStringLiteral("C141"))).join(u' ').contains(QStringLiteral("data_doc")));
    EXPECT_EQ(parametros(p.RegistroNomeado(QStringLiteral("K255"))),
              (QStringList{"id_tabela_pcp=id_tabela_pcp", "codigo_produto=codigo_produto", "quantidade=quantidade"}));
    // The block-K pass without K250's part; the rest as 011's.
    const auto partes = [](efd::Perfil& perfil) {
        QStringList l;
        for (const efd::Passo& s : perfil.PassoNomeado(efd::passo::ColetaBlocoK).Partes)
            l << s.Nome;
        return l;
    };
    efd::Perfil pai = efd::PerfilEFD011();
    QStringList doPai = partes(pai);
    EXPECT_TRUE(doPai.removeOne(QStringLiteral("K250")));
    EXPECT_EQ(partes(p), doPai);
    // The files of 010's folder.
    for (const char* consulta : {"Q_RegistroE300", "Q_RegistroE310", "Q_RegistroE311", "Q_RegistroE316", "Q_RegistroG125",
                                 "Q_RegistroK250", "Q_RegistroK255"})
        EXPECT_EQ(::PastaTextoSQL(QString::fromLatin1(consulta), p.Pastas), efd::PastaLeiaute(QStringLiteral("010"))) << consulta;
    // The report has no DIFAL section.
    EXPECT_TRUE(p.TextoConsulta(QStringLiteral("Q_Inscricao")).contains(QStringLiteral("/*DIFAL-018(R)")));
}

// The 2016 table: 011's (guide 2.0.20) with 0200 and C113 of guide 2.0.17 and the typed 2016 E310.
TEST(PerfilEFD010, TheFieldTableOf2016TakesEachRegisterFromItsSource)
{
    const efdteste::TabelaLeiaute& t = leiaute218();
    const efdteste::TabelaLeiaute& de2017 = leiaute219();
    EXPECT_EQ(t.value(QStringLiteral("0200")).size(), 12u);
    EXPECT_EQ(t.value(QStringLiteral("C113")).size(), 9u);
    ASSERT_EQ(t.value(QStringLiteral("E310")).size(), 14u);
    EXPECT_EQ(de2017.value(QStringLiteral("E310")).size(), 22u);
    // 0200's COD_LST, which guide 2.0.17's table does not parse, is 2.0.20's.
    EXPECT_EQ(t.value(QStringLiteral("0200"))[10].nome, QStringLiteral("COD_LST"));
    EXPECT_EQ(t.value(QStringLiteral("0200"))[10].tamanho, de2017.value(QStringLiteral("0200"))[10].tamanho);
    QStringList e310;
    for (const efdteste::CampoLeiaute& c : t.value(QStringLiteral("E310")))
        e310 << c.nome;
    EXPECT_EQ(e310, (QStringList{"REG", "IND_MOV_DIFAL", "VL_SLD_CRED_ANT_DIFAL", "VL_TOT_DEBITOS_DIFAL", "VL_OUT_DEB_DIFAL",
                                 "VL_TOT_DEB_FCP", "VL_TOT_CREDITOS_DIFAL", "VL_TOT_CRED_FCP", "VL_OUT_CRED_DIFAL",
                                 "VL_SLD_DEV_ANT_DIFAL", "VL_DEDUCOES_DIFAL", "VL_RECOL", "VL_SLD_CRED_TRANSPORTAR",
                                 "DEB_ESP_DIFAL"}));
    // Every other register is 2017's.
    for (auto r = de2017.constBegin(); r != de2017.constEnd(); ++r)
        if (!(QStringList{"0200", "C113", "E310"}).contains(r.key()))
            EXPECT_EQ(t.value(r.key()).size(), r->size()) << r.key().toStdString();
}

// January 2016 of company 10, with its exercise of 2016: the fixture has nothing dated then.
class Leiaute010 : public MesLeiaute {
protected:
    void SetUp() override
    {
        EFDTeste::SetUp();
        insereJaneiro(106, 2016, true);
    }
    void TearDown() override
    {
        exec(QStringLiteral("delete from torva.clausula_in where chave = 16"));
        retira(106);
    }
};

TEST_F(Leiaute010, AnEmptyMonthOf2016IsTheGoldenFile)
{
    // Key 16 is not this layout's: the run leaves what it holds.
    exec(QStringLiteral("insert into torva.clausula_in (chave, numero) values (16, 4242)"));
    QStringList mensagens;
    const QByteArray arquivo = geraCom(efd::PerfilEFD010(), 106, &mensagens);
    confereDourado(arquivo, "efd-010-janeiro-2016.txt");
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Processamento Concluído!")});
    EXPECT_TRUE(arquivo.startsWith("|0000|010|0|01012016|31012016|"));
    EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
    EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, leiaute218()), QStringList());
    EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute218()), QStringList());
    EXPECT_EQ(linhas(QStringLiteral("select numero from torva.clausula_in where chave = 16")), QStringList(QStringLiteral("4242")));
    // 011 over the same month: E310 of 2017.
    const QByteArray de011 = geraCom(efd::PerfilEFD011(), 106);
    EXPECT_TRUE(de011.contains("\r\n|E310|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|\r\n"));
    EXPECT_TRUE(arquivo.contains("\r\n|E310|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|\r\n"));
}

// The launcher's entry for "010" opens the window of layout 010, whose button writes its file.
class JanelaEFD010 : public Leiaute010 {
protected:
    template <class Janela>
    std::unique_ptr<Janela> abre()
    {
        auto w = std::make_unique<Janela>(nullptr, 10, 106, 0, QDate(2016, 1, 1), QDate(2016, 1, 31),
                                          caminho(QStringLiteral("janela-010.txt")), QVariant());
        w->FormShow();
        return w;
    }
};

TEST_F(JanelaEFD010, LauncherEntryOpensTheWindowOfLayout010AndWritesItsFile)
{
    RegistraExportacaoEFD218();
    const QString arquivo = caminho(QStringLiteral("entrada-010.txt"));
    EXPECT_EQ(pelaEntrada<TF_ExportacaoEFD218>(QStringLiteral("TF_ExportacaoEFD218"), 106, 2016, arquivo),
              QStringLiteral("Escrituração Fiscal Digital - V. 2.0.18"));
    EXPECT_EQ(le(arquivo), dourado("efd-010-janeiro-2016.txt"));
}

// The window at its default size, for a person to look at, and with block H ticked.
TEST_F(JanelaEFD010, TheWindowOf2016AtItsDefaultSize)
{
    auto w = abre<TF_ExportacaoEFD218>();
    EXPECT_EQ(w->Caption(), QStringLiteral("Escrituração Fiscal Digital - V. 2.0.18"));
    EXPECT_EQ(w->size(), QSize(957, 340));
    EXPECT_TRUE(w->grab().save(QStringLiteral(EFD_BUILD_DIR "/efd-janela-010.png")));
    w->CheckBox2->SetChecked(true);
    EXPECT_TRUE(w->grab().save(QStringLiteral(EFD_BUILD_DIR "/efd-janela-010-bloco-h.png")));
}

// The lock of H010 editing, one table for the two windows: 010 by the assessment's block-K
// option whatever the dates (no assessment row ends the handler), 011 by the company's block-K
// start against the base date. Ticking puts 010's base date at the period end over a typed
// one; leaving the date edit checks nothing in 010.
TEST_F(JanelaEFD010, TheLockByTheAssessmentsOptionAndByTheCompanysStart)
{
    const struct {
        const char* caso;
        const char* gera;  // gera_bloco_k of the assessment; null: no assessment row
        std::optional<QDate> inicio;
        QDate base;
        bool travada010, travada011;
        bool avaliada;  // false: the handler ends before the lock rule, in both windows
    } casos[] = {
        {"option 1, no start date", "1", std::nullopt, QDate(2016, 1, 14), true, false, true},
        {"option 1, base date before the start", "1", QDate(2016, 1, 15), QDate(2016, 1, 14), true, false, true},
        {"option 0, base date after the start", "0", QDate(2016, 1, 15), QDate(2016, 1, 31), false, true, true},
        {"empty option, base date on the start", "null", QDate(2016, 1, 15), QDate(2016, 1, 15), false, true, true},
        {"option 2 allows", "2", std::nullopt, QDate(2016, 1, 31), false, false, true},
        {"no assessment row", nullptr, QDate(2016, 1, 1), QDate(2016, 1, 31), false, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.gera)
            exec(QStringLiteral("update torva_fis.apuracao_icms set gera_bloco_k = %1 where id_apuracao_icms = 106")
                     .arg(QLatin1String(c.gera)));
        else
            retira(106);
        const auto confere = [&](auto w, bool travada, bool avaliada) {
            w->v_DataVigenciaBlocoK = c.inicio ? QVariant(*c.inicio) : QVariant();
            w->chkRegistroH010->SetChecked(false);
            ui::Run([&] {
                w->cxdDataBase->SetDate(c.base);
                w->CheckBox2->SetChecked(true);
                w->cxdDataBaseExit();
            });
            if (!avaliada) {
                // The handler ended after enabling the editing box, before locking or allowing.
                EXPECT_TRUE(w->chkRegistroH010->isEnabled());
                EXPECT_FALSE(w->chkRegistroH010->Checked());
                return;
            }
            EXPECT_EQ(w->chkRegistroH010->isEnabled(), !travada);
            EXPECT_EQ(w->chkRegistroH010->Checked(), !travada);
        };
        {
            auto w = abre<TF_ExportacaoEFD218>();
            confere(w.get(), c.travada010, c.avaliada);
            // Ticked over a typed date: the period end.
            EXPECT_EQ(w->cxdDataBase->Date(), QDate(2016, 1, 31));
        }
        confere(abre<TF_ExportacaoEFD219>().get(), c.travada011, c.avaliada);
        if (!c.gera)
            insereJaneiro(106, 2016, true);
    }
}

// Leaving the base date runs nothing: the lock and the grid wait for the next tick.
TEST_F(JanelaEFD010, LeavingTheBaseDateRunsNothing)
{
    auto w = abre<TF_ExportacaoEFD218>();
    w->CheckBox2->SetChecked(true);
    ASSERT_TRUE(w->chkRegistroH010->isEnabled());
    exec(QStringLiteral("update torva_fis.apuracao_icms set gera_bloco_k = 1 where id_apuracao_icms = 106"));
    w->cxdDataBase->SetDate(QDate(2016, 1, 20));
    w->cxdDataBaseExit();
    EXPECT_TRUE(w->chkRegistroH010->isEnabled());
    EXPECT_EQ(w->cxdDataBase->Date(), QDate(2016, 1, 20));
    w->CheckBox2->SetChecked(false);
    w->CheckBox2->SetChecked(true);
    EXPECT_FALSE(w->chkRegistroH010->isEnabled());
    EXPECT_EQ(w->cxdDataBase->Date(), QDate(2016, 1, 31));
}

TEST_F(InventarioPorItem, Layout010SumsAnItemOverItsWarehouses)
{
    confere<TF_ExportacaoEFD218>(QStringLiteral("efd-janela-010-inventario.png"));
}

// January 2024 of company 10 (the rows of EFDTeste), each test's rows gone with its
// transaction; each fixture exported as 011 and as 010.
class Blocos010 : public TesteTransacional {
protected:
    void geraAmbos()
    {
        de011 = gera(efd::PerfilEFD011());
        de010 = gera(efd::PerfilEFD010());
        EXPECT_EQ(efdteste::ConfereContagens(de010), QStringList());
    }
    static std::vector<QStringList> camposDe(const QByteArray& arquivo, const QString& registro)
    {
        std::vector<QStringList> r;
        for (const QStringList& l : efdteste::LinhasEFD(arquivo))
            if (l.value(0) == registro)
                r.push_back(l);
        return r;
    }
    QByteArray de011, de010;
};

// A state with a DIFAL and an FCP row, the DIFAL one with a debit and a credit item and tax to
// pay, the FCP one with tax to pay: 010 writes an E300 line per row, each with its own E310 of 14
// fields, its items one by one and its obligation; 011 one E300 for the state, its E310 of 22
// fields summing both rows.
TEST_F(Blocos010, TheDifalRegistersOf2016ByTheAssessmentsRows)
{
    exec(QStringLiteral(R"(
        insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, extra_apuracao, efd_gia) values
          (10801, 'OUTRO DEBITO DIFAL', 'D', 0, 0, 1), (10802, 'OUTRO CREDITO DIFAL', 'C', 0, 0, 1);
        insert into torva_fis.apuracao_difal (id_apuracao_difal, id_apuracao_icms, uf, origem, saldo_credor_periodo_anterior,
            valor_saida_difal, valor_entrada_difal, valor_saida_fcp, valor_entrada_fcp, saldo_devedor, deducao, imposto_recolher,
            saldo_credor_transportar, data_vencimento_recolher, codigo_receita_efd) values
          (10701, 100, 'MG', 'D', 1, 10, 2, 0, 0, 9.5, 0, 9.5, 0, '2024-02-10', '100102'),
          (10702, 100, 'MG', 'F', 0, 0, 0, 4, 1, 3, 0, 3, 0, '2024-02-10', '100129');
        insert into torva_fis.apuracao_difal_item (id_apuracao_difal_item, id_apuracao_difal, id_historico_icms, valor, codigo_ajuste)
          values (10901, 10701, 10801, 3, 'MG020001'), (10902, 10701, 10802, 0.5, 'MG030001'), (10903, 10701, 10801, 1, 'MG020001');
        update torva_fis.apuracao_difal set saldo_devedor = 10.5, imposto_recolher = 10.5 where id_apuracao_difal = 10701;
    )"));
    geraAmbos();
    EXPECT_EQ(linhasDe(de010, {QStringLiteral("E300"), QStringLiteral("E310"), QStringLiteral("E311"), QStringLiteral("E316")}),
              (QStringList{"|E300|MG|01012024|31012024|",
                           "|E310|1|1,00|10,00|4,00|0,00|2,00|0,00|0,50|10,50|0,00|10,50|0,00|0,00|",
                           "|E311|MG020001|OUTRO DEBITO DIFAL|3,00|", "|E311|MG030001|OUTRO CREDITO DIFAL|0,50|",
                           "|E311|MG020001|OUTRO DEBITO DIFAL|1,00|",
                           "|E316|003|10,50|10022024|100102|||||012024|",
                           "|E300|MG|01012024|31012024|",
                           "|E310|1|0,00|0,00|0,00|4,00|0,00|1,00|0,00|3,00|0,00|3,00|0,00|0,00|",
                           "|E316|003|3,00|10022024|100129|||||012024|"}));
    EXPECT_EQ(camposDe(de011, QStringLiteral("E300")).size(), 1u);
    ASSERT_EQ(camposDe(de011, QStringLiteral("E310")).size(), 1u);
    EXPECT_EQ(camposDe(de011, QStringLiteral("E310"))[0].size(), 22);
    EXPECT_EQ(efdteste::ConfereLeiaute(de010, leiaute218(), {QStringLiteral("E300"), QStringLiteral("E310"), QStringLiteral("E311"),
                                                             QStringLiteral("E316")}),
              QStringList());
}

// No DIFAL row: one E300 for the company's state with the zero E310 of 14 fields.
TEST_F(Blocos010, WithoutDifalTheCompanysStateWithTheZeroRow)
{
    geraAmbos();
    EXPECT_EQ(linhasDe(de010, {QStringLiteral("E300"), QStringLiteral("E310"), QStringLiteral("E311"), QStringLiteral("E316")}),
              (QStringList{"|E300|SP|01012024|31012024|", "|E310|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"}));
}

// An export invoice: 010 declares it with IND_DOC 0, its customer order as NRO_DE and its
// bill-of-lading date as DT_DE; 011 with its declaration.
TEST_F(Blocos010, AnExportByItsCustomerOrder)
{
    exec(QStringLiteral(R"(
        update torva_fis.apuracao_icms set considera_nota_cancelada_1100 = 0, utiliza_data_averbacao_1100 = 0 where id_apuracao_icms = 100;
        insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('SC', 'SACA') on conflict do nothing;
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, cep) values
          (10321, 10321, 'IMPORTADORA DO PORTO', '13.131.313/0001-13', 'J', 'SP', '13010-000');
        insert into torva_fis.pais (id_pais, codigo_siscomex, codigo_bacen) values (10301, '249', null);
        insert into torva_ven.pedido (sequencial_pedido, situacao) values (10301, 'F');
        insert into torva_ven.ordem_venda (id_ordem_venda, pais_destino, codigo_empresa) values (10301, 10301, 10);
        insert into torva_ven.invoice (id_invoice, id_ordem_venda, tipo_declaracao_exp, numero_declaracao_exp,
            data_declaracao_exp, numero_re, data_bl, numero_bl, data_averbacao_sd) values
          (10301, 10301, 1, '2400013000', '2024-01-05', '24/0013001-001', '2024-01-10', 'BL1301', '2024-01-12');
        insert into torva_ven.container (id_container, id_invoice, sequencial_pedido) values (10301, 10301, 10301);
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie,
            numero_documento, chave_acesso, data_emissao, data_saida_entrada, valor_total, situacao, forma_emissao, id_entidade_dest) values
          (10311, 10, 1, 0, '55', '1', 10311, '35240111222333000181550010000103111000103110', '2024-01-08', '2024-01-08', 600, 'A', '1', 10321);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, unidade_medida, quantidade, total_item, cfop) values
          (10311, 10311, 'SOJA', 'SC', 10, 600, 7101);
        insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, sequencial_pedido) values
          (10311, 10311, 10, 10301);
    )"));
    geraAmbos();
    EXPECT_EQ(diferencas(de011, de010, QStringLiteral("1100")),
              (QStringList{"-|1100|1|2400013000|05012024|0|240013001001|10012024|BL1301|10012024|12012024|10|249|",
                           "+|1100|0|10301|10012024|0|240013001001|10012024|BL1301|10012024|12012024|10|249|"}));
    EXPECT_EQ(efdteste::ConfereLeiaute(de010, leiaute218(), {"1100", "1105"}), QStringList());
}

// The automatic presumed credit under a document's code (10 characters): the files of 2014 to
// 2016 have no C197, so E111 carries it under the assessment code of the state's table that the
// document holds (8 characters) and E110 totals it among the other credits, in 010, 009 and 008.
TEST_F(Blocos010, PresumedCreditUnderADocumentCodeIsAnE111OfTheAssessmentsCode)
{
    exec(QStringLiteral(R"(
        update torva_fis.apuracao_icms set valor_saida = 100, valor_entrada = 50, saldo_devedor = 11.89,
               imposto_recolher = 11.89 where id_apuracao_icms = 100;
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, serie, numero_documento,
            data_emissao, data_saida_entrada, valor_total, total_produtos, forma_pagamento, modalidade_frete, id_entidade_dest,
            modelo, gerarregistroitem) values
          (13901, 10, 1, 0, '1', 901, '2024-01-07', '2024-01-07', 401.57, 401.57, 0, 9, 501, '55', 1);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, quantidade, unidade_medida, total_item,
            cst_icms, cfop, base_calculo_icms, aliquota_icms, valor_icms, cod_ajuste_credito_presumido, cod_ajuste_presumido_apuracao,
            aliquota_credito_presumido, base_credito_presumido, valor_credito_presumido) values
          (139011, 13901, 'PECA', 1, 'UN', 401.57, 0, 5102, 401.57, 18, 72.28, 'SP20000007', 'SP020007', 7, 401.57, 28.11);
        insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, extra_apuracao, efd_gia) values
          (13903, 'CREDITO PRESUMIDO', 'C', 0, 0, 1), (13904, 'CREDITO DO ATIVO', 'C', 0, 0, 1);
        insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor,
            origem, codigo_ajuste, automatico, tipo_ajuste) values
          (13913, 100, 13903, 28.11, 'M', 'SP20000007', 1, null),
          (13914, 100, 13904, 10, 'M', 'SP020009', 0, null);
    )"));
    for (const efd::Perfil& perfil : {efd::PerfilEFD010(), efd::PerfilEFD009(), efd::PerfilEFD008()}) {
        SCOPED_TRACE(perfil.Codigo.toStdString());
        const QByteArray b = gera(perfil);
        EXPECT_EQ(linhasDe(b, {QStringLiteral("E111")}),
                  (QStringList{QStringLiteral("|E111|SP020007|CREDITO PRESUMIDO|28,11|"),
                               QStringLiteral("|E111|SP020009|CREDITO DO ATIVO|10|")}));
        const std::vector<QStringList> e110 = camposDe(b, QStringLiteral("E110"));
        ASSERT_EQ(e110.size(), 1u);
        EXPECT_EQ(e110[0].mid(6, 2), (QStringList{"0,00", "38,11"}));
    }
}

// A material kept in KG bought in boxes and in units on two inputs: 010's 0200 takes UNID_INV
// from the first document (CX), so its 0220 converts the other unit into it (12 units a box: 1 UN
// is 0,083333 CX); 011's 0200 takes the material's unit, and its 0220 converts both into KG.
TEST_F(Blocos010, ConversionsIntoTheInventoryUnitTheDocumentsGive)
{
    exec(QStringLiteral(R"(
        insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values
          ('KG', 'QUILOGRAMA'), ('CX', 'CAIXA'), ('UN', 'UNIDADE') on conflict do nothing;
        insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida) values
          (13701, 'PARAFUSO', 'M', 'KG');
        insert into torva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao) values
          (13701, 'CX', 6), (13701, 'UN', 0.5);
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, cep) values
          (1370, 1370, 'FORNECEDOR DE PARAFUSOS LTDA', '66.777.888/0001-99', 'J', 'SP', '01310-100');
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, serie, numero_documento,
            data_emissao, data_saida_entrada, valor_total, total_produtos, forma_pagamento, modalidade_frete, id_entidade_dest,
            modelo, gerarregistroitem) values
          (1371, 10, 0, 1, '1', 71, '2024-01-05', '2024-01-05', 60.00, 60.00, 1, 9, 1370, '55', 1),
          (1372, 10, 0, 1, '1', 72, '2024-01-06', '2024-01-06', 5.00, 5.00, 1, 9, 1370, '55', 1);
        insert into torva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, id_nota_fiscal, nota_entrada, serie) values
          (1371, 10, 1371, '71', '1'), (1372, 10, 1372, '72', '1');
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_material, quantidade, unidade_medida, total_item,
            cst_icms, cfop, base_calculo_icms, aliquota_icms, valor_icms) values
          (13711, 1371, 13701, 2, 'CX', 60.00, 0, 1102, 60.00, 18, 10.80),
          (13721, 1372, 13701, 10, 'UN', 5.00, 0, 1102, 5.00, 18, 0.90);
    )"));
    geraAmbos();
    // The material's 0200 line (its UNID_INV) and the 0220 lines under it.
    const auto doMaterial = [](const QByteArray& arquivo) {
        QStringList r;
        bool dele = false;
        for (const QStringList& l : efdteste::LinhasEFD(arquivo)) {
            if (l.value(0) == QLatin1String("0200"))
                dele = l.value(1) == QLatin1String("M13701");
            if (dele && l.value(0) == QLatin1String("0200"))
                r << QStringLiteral("0200 ") + l.value(5);
            else if (dele && l.value(0) == QLatin1String("0220"))
                r << QStringLiteral("0220 ") + l.mid(1).join(u' ');
        }
        return r;
    };
    const QStringList r010 = doMaterial(de010), r011 = doMaterial(de011);
    EXPECT_EQ(r010, (QStringList{"0200 CX", "0220 UN 0,083333"}));
    EXPECT_EQ(r011, (QStringList{"0200 KG", "0220 CX 6", "0220 UN 0,5"}));
    EXPECT_EQ(efdteste::ConfereLeiaute(de010, leiaute218(), {"0200", "0220"}), QStringList());
}

// Four assets of company 10: BEM-A at its 48th and last instalment, in use; BEM-C written off on
// the 20th with later instalments in its ledger; BEM-D in use, its instalment inactive, with a
// later one; BEM-E at its 15th, its ledger kept month by month. 010 takes every instalment of the
// period, BA at the row of the asset's highest instalment once it is the 48th, OT for the write-off, SALDO_IN_ICMS of the SI lines and SOM_PARC of G110's own
// sum; 011 the active instalments, BA for the write-off and SOM_PARC from G125.
TEST_F(Blocos010, CiapByTheLastInstalment)
{
    exec(QStringLiteral(R"(
        insert into torva_fis.bem (id_bem, codigo_bem, descricao, codigo_empresa, data_aquisicao, data_baixa, valor_original_ciap,
                                   vida_util) values
          (10601, 'BEM-A', 'TRATOR', 10, '2020-02-10', null, 480, 10), (10603, 'BEM-C', 'BALANCA', 10, '2023-04-03', '2024-01-20', 240, 10),
          (10604, 'BEM-D', 'CAMARA', 10, '2023-09-01', null, 120, 10), (10605, 'BEM-E', 'PRENSA', 10, '2022-11-01', null, 96, 10);
        insert into torva_fis.conta_corrente_ciap (id_bem, numero_parcela, valor, data_referencia, ativo) values
          (10601, 47, 10, '2023-12-01', 1), (10601, 48, 10, '2024-01-01', 1),
          (10603, 10, 5, '2024-01-01', 0), (10603, 11, 5, '2024-02-01', 0),
          (10604, 5, 2.5, '2024-01-01', 0), (10604, 6, 2.5, '2024-02-01', 1),
          (10605, 14, 2, '2023-12-01', 1), (10605, 15, 2, '2024-01-01', 1);
    )"));
    geraAmbos();
    EXPECT_EQ(linhasDe(de010, {QStringLiteral("G110"), QStringLiteral("G125")}).mid(1),
              (QStringList{"|G125|BEM-A|01012024|BA|0,00|0,00|0,00|0,00|000|0,00|",
                           "|G125|BEM-A|01012024|SI|480,00|0,00|0,00|0,00|048|10,00|",
                           "|G125|BEM-C|20012024|OT|0,00|0,00|0,00|0,00|000|0,00|",
                           "|G125|BEM-C|01012024|SI|240,00|0,00|0,00|0,00|010|5,00|",
                           "|G125|BEM-D|01012024|SI|120,00|0,00|0,00|0,00|005|2,50|",
                           "|G125|BEM-E|01012024|SI|96,00|0,00|0,00|0,00|015|2,00|"}));
    const std::vector<QStringList> g110 = camposDe(de010, QStringLiteral("G110"));
    ASSERT_EQ(g110.size(), 1u);
    EXPECT_EQ(g110[0].mid(3, 2), (QStringList{"936,00", "19,50"}));
    EXPECT_FALSE(linhasDe(de011, {QStringLiteral("G125")}).contains(QStringLiteral("|G125|BEM-A|01012024|BA|0,00|0,00|0,00|0,00|000|0,00|")));
    EXPECT_EQ(efdteste::ConfereLeiaute(de010, leiaute218(), {"G110", "G125"}), QStringList());
}

// Block C's documents (DocumentosBlocoC.h) with the electronic coupon of company 10 cancelled and
// an input whose note names another CNPJ than its supplier entity: each 010 line against 011's.
TEST_F(Blocos010, BlockCAndTheParticipantsInTheFormsOf2016)
{
    exec(QString::fromUtf8(DOCUMENTOS_BLOCO_C));
    exec(QStringLiteral("update torva_nfe.nota_fiscal set situacao = 'C' where id_nota_fiscal = 1101;"
                        "update torva_nfe.nota_fiscal set cnpj_cpf_dest = '99.999.999/0001-91' where tipo_documento = 0"
                        " and id_entidade_dest = 602;"
                        // The rate differential with its own code, which 011 writes in C197.
                        "update torva_nfe.item_nota set cod_ajuste_difal = 'SP10090718' where id_item_nota = 10062"));
    geraAmbos();
    // IND_FRT: 011 maps the outputs' freight mode, 010 the inputs' too.
    const auto c100 = camposDe(de010, QStringLiteral("C100")), c100de011 = camposDe(de011, QStringLiteral("C100"));
    ASSERT_EQ(c100.size(), c100de011.size());
    const QMap<QString, QString> frete{{"0", "1"}, {"1", "2"}, {"2", "0"}};
    int entradas = 0;
    for (std::size_t i = 0; i < c100.size(); ++i) {
        SCOPED_TRACE(c100[i].join(u'|').toStdString());
        const bool entrada = c100[i].value(1) == QLatin1String("0");
        EXPECT_EQ(c100[i].value(16), entrada ? frete.value(c100de011[i].value(16), c100de011[i].value(16)) : c100de011[i].value(16));
        entradas += entrada && frete.contains(c100de011[i].value(16));
    }
    EXPECT_GT(entradas, 0);
    // C101 of outputs alone: the interstate input 1004 has none.
    EXPECT_EQ(camposDe(de011, QStringLiteral("C101")).size(), 2u);
    EXPECT_EQ(camposDe(de010, QStringLiteral("C101")).size(), 1u);
    // C113: the returned documents alone, 9 fields each.
    QStringList c113de011;
    for (const QStringList& l : camposDe(de011, QStringLiteral("C113")))
        c113de011 << l.mid(0, 9).join(u'|');
    const auto c113 = camposDe(de010, QStringLiteral("C113"));
    ASSERT_FALSE(c113.empty());
    for (const QStringList& l : c113) {
        EXPECT_EQ(l.size(), 9);
        EXPECT_TRUE(c113de011.contains(l.join(u'|'))) << l.join(u'|').toStdString();
    }
    EXPECT_LT(c113.size(), std::size_t(c113de011.size()));
    // No C116 or C197 in 010.
    for (const char* r : {"C116", "C197"})
        EXPECT_TRUE(camposDe(de010, QLatin1String(r)).empty()) << r;
    EXPECT_FALSE(camposDe(de011, QStringLiteral("C197")).empty());
    // The import's payable settled by a supplier advance: no advance set apart in 010, its title
    // at its value and its instalment at its due date.
    EXPECT_EQ(diferencas(de011, de010, QStringLiteral("C14")),
              (QStringList{"-|C140|1|99|BOLETO|P1301|1|90,00|", "-|C141|1|22012024|90,00|", "+|C140|1|99|BOLETO|P1301|1|100,00|",
                           "+|C141|1|10012024|100,00|"}));
    // The cancelled CF-e: its situation (02) still empties its date and values, but PIS and COFINS
    // ST, empty for a cancelled one in 011, are 0 in 010.
    const auto cupom = [](const QByteArray& arquivo) {
        for (const QStringList& l : camposDe(arquivo, QStringLiteral("C800")))
            if (l.value(3) == QLatin1String("123"))
                return l;
        return QStringList();
    };
    EXPECT_EQ(cupom(de011).mid(2, 4), (QStringList{"02", "123", "", ""}));
    EXPECT_EQ(cupom(de010).mid(2, 4), (QStringList{"02", "123", "", ""}));
    EXPECT_EQ(cupom(de011).mid(15, 2), (QStringList{"", ""}));
    EXPECT_EQ(cupom(de010).mid(15, 2), (QStringList{"0", "0"}));
    // 0150 of the supplier: the note's CNPJ in 011, the entity's in 010.
    const auto cnpj = [](const QByteArray& arquivo) {
        for (const QStringList& l : camposDe(arquivo, QStringLiteral("0150")))
            if (l.value(1) == QLatin1String("602"))
                return l.value(4);
        return QString();
    };
    EXPECT_EQ(cnpj(de011), QStringLiteral("99999999000191"));
    EXPECT_EQ(cnpj(de010), QStringLiteral("66777888000199"));
    EXPECT_EQ(efdteste::ConfereLeiaute(de010, leiaute218(),
                                       {"0150", "C001", "C100", "C101", "C110", "C113", "C140", "C141", "C170", "C190", "C195", "C800"}),
              QStringList());
}

// Block 0 over one fixture, as a table of cases: an item documented in boxes (CX) whose material
// counts units (UN), with an NCM and a genre of its own; an NFC-e with a book observation and
// two outputs sharing one observation code and text.
TEST_F(Blocos010, BlockZeroCases)
{
    exec(QStringLiteral(R"(
        insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('UN', 'UNIDADE'), ('CX', 'CAIXA')
          on conflict do nothing;
        insert into torva_mat.natureza_operacao (codigo_natureza_operacao, nome) values (5102, 'VENDA DE MERCADORIA')
          on conflict do nothing;
        insert into torva_fis.genero_item (id_genero_item, codigo) values (10401, '99');
        insert into torva_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_ncm) values (10431, '8471.30.12');
        insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_classificacao_fiscal,
                                        id_genero_item) values (10401, 'NOTEBOOK', 'P', 'UN', 10431, 10401);
        insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao) values
          (10401, 'P-NB', 10401, 1, 'NOTEBOOK');
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, cep) values
          (10411, 10411, 'CLIENTE DEZ LTDA', '12.345.678/0001-95', 'J', 'SP', '01310-100');
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie,
            numero_documento, data_emissao, data_saida_entrada, valor_total, situacao, id_entidade_dest) values
          (10421, 10, 1, 0, '55', '1', 10421, '2024-01-05', '2024-01-05', 100, 'A', 10411),
          (10422, 10, 1, 0, '65', '2', 10422, '2024-01-06', '2024-01-06', 100, 'A', null),
          (10423, 10, 1, 0, '55', '1', 10423, '2024-01-07', '2024-01-07', 100, 'A', 10411);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, unidade_medida,
            quantidade, total_item, valor_contabil, cfop, cst_icms, aliquota_icms, base_calculo_icms, valor_icms) values
          (10421, 10421, 'P-NB', 10401, 'CX', 1, 100, 100, 5102, 0, 18, 100, 18),
          (10422, 10422, 'P-NB', 10401, 'CX', 1, 100, 100, 5102, 0, 18, 100, 18),
          (10423, 10423, 'P-NB', 10401, 'CX', 1, 100, 100, 5102, 0, 18, 100, 18);
        insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa) values
          (10421, 10421, 10), (10422, 10422, 10), (10423, 10423, 10);
        insert into torva_fis.observacao_livro (id_observacao_livro, id_nota_fiscal, descricao) values
          (1042101, 10421, 'OBS COMUM'), (2042101, 10423, 'OBS COMUM'), (1042201, 10422, 'OBS DA NFCE');
    )"));
    geraAmbos();
    const struct {
        const char* caso;
        QStringList registros;
        QStringList de011, de010;
    } casos[] = {
        {"0190: the document's unit alone, not the material's own",
         {"0190"},
         {"|0190|CX|CAIXA|", "|0190|UN|UNIDADE|"},
         {"|0190|CX|CAIXA|"}},
        {"0200: UNID_INV the document's unit, COD_GEN the NCM's first digits, no CEST",
         {"0200"},
         {"|0200|P-NB|NOTEBOOK|||UN|04|84713012||99||18,00||"},
         {"|0200|P-NB|NOTEBOOK|||CX|04|84713012||84||18,00|"}},
        {"0460: the NFC-e's observation too, one line per code and text",
         {"0460"},
         {"|0460|042101|OBS COMUM|"},
         {"|0460|042101|OBS COMUM|", "|0460|042201|OBS DA NFCE|"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(linhasDe(de011, c.registros), c.de011);
        EXPECT_EQ(linhasDe(de010, c.registros), c.de010);
    }
    EXPECT_EQ(efdteste::ConfereLeiaute(de010, leiaute218(), {"0190", "0200", "0460"}), QStringList());
}

// Block K of January's production (TesteTransacional) with: a material counted in units beside
// the product measured in KG; a reclassification order; order 10701 on a line of processing by
// third parties ('B'), its batch of 100 of P-K1, closed on the 25th and returned by an input of
// 100 of P-K1, its remittance of the 10th sending 60 and 38 of the raw materials P-MP and P-MP2 of
// its group (yield 100 %); P-MP is also the component of P-K1's sheet, a material of type 'P'.
TEST_F(Blocos010, BlockKOf2016)
{
    exec(QString::fromUtf8(PRODUCAO_JANEIRO));
    exec(QStringLiteral(R"(
        insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('UN', 'UNIDADE') on conflict do nothing;
        update torva_pcp.grupo_materia_prima set rendimento_padrao = 100 where id_grupo_materia_prima = 8621;
        insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd) values
          (10501, 'CAIXA', 'M', 'UN', 9901), (10502, 'CAFE CRU', 'P', 'KG', 9902), (10503, 'CARNE TEMPERADA', 'P', 'KG', 9901),
          (10504, 'CAFE CRU ESPECIAL', 'P', 'KG', 9902);
        insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao,
                                       codigo_unidade_medida, id_grupo_materia_prima) values
          (10502, 'P-MP', 10502, 1, 'CAFE CRU', 'KG', 8621), (10503, 'P-R2', 10503, 1, 'CARNE TEMPERADA', 'KG', null),
          (10504, 'P-MP2', 10504, 1, 'CAFE CRU ESPECIAL', 'KG', 8621);
        insert into torva_pcp.ficha_tecnica (id_ficha_tecnica) values (10591);
        insert into torva_pcp.ficha_tecnica_item (id_ficha_tecnica, codigo_material, quantidade) values (10591, 10502, 2);
        update torva_ven.produto set id_ficha_tecnica = 10591 where sequencial_produto = 8511;
        insert into torva_mat.estoque (codigo_material, codigo_almoxarifado) values (10501, 'K-A1');
        insert into torva_mat.conta_corrente_estoque (codigo_almoxarifado, codigo_material, data_saldo, tipo, quantidade, peso)
          values ('K-A1', 10501, '2023-12-20', 'E', 7, 3.5);
        -- the reclassification order
        insert into torva_pcp.linha_producao (id_linha_producao, codigo_empresa, tipo_processo) values (10607, 10, 'P'), (10601, 10, 'B');
        insert into torva_pcp.tabela_pcp (id_tabela_pcp, data_programacao, data_encerramento, operacao, origem, id_linha_producao) values
          (10760, '2024-01-11', '2024-01-11', 'C', 'M', 10607);
        insert into torva_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, sequencial_produto) values (10955, 10760, 8511);
        insert into torva_pcp.item_tabela_pcp (id_tabela_pcp, sequencial_produto) values (10760, 10503);
        insert into torva_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, data_producao, especie_movimento, peso, quantidade,
                                            sequencial_produto, codigo_almoxarifado) values
          (10860, 10760, '2024-01-11', 'RCL', 12, 1, 10503, 'K-A1');
        -- processing by third parties
        insert into torva_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, data_programacao, data_encerramento, data_fechamento, operacao,
                                          origem, producao_conjunta, id_familia, id_linha_producao) values
          (10701, 10, '2024-01-08', '2024-01-25', '2024-01-25', 'P', 'M', 0, 8611, 10601);
        insert into torva_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, data_producao, especie_movimento, peso, quantidade,
                                            sequencial_produto, codigo_almoxarifado) values
          (10801, 10701, '2024-01-25', 'PRD', 100, 1, 8511, 'K-A1');
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, data_emissao,
                                           data_saida_entrada) values
          (10981, 10, 0, 1, '55', '2024-01-25', '2024-01-25'), (10982, 10, 1, 0, '55', '2024-01-10', '2024-01-10');
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, quantidade) values
          (10971, 10981, 'P-K1', 100), (10972, 10982, 'P-MP', 60), (10973, 10982, 'P-MP2', 38);
        insert into torva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, id_item_nota, codigo_material, quantidade)
          values (10971, 10981, 10971, 8501, 100);
        insert into torva_pcp.tabela_pcp_ret_beneficiamento (id_tabela_pcp, sequencial_nota_entrada, tipo_retorno) values
          (10701, 10981, 'A');
        insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa) values (10982, 10982, 10);
        insert into torva_pcp.tabela_pcp_rem_beneficiamento (id_tabela_pcp, data_saida_entrada, sequencial_nota_saida) values
          (10701, '2024-01-10', 10982);
    )"));
    geraAmbos();
    const struct {
        const char* caso;
        QStringList registros;
        QStringList de011, de010;
    } casos[] = {
        {"K200: by weight for KG, by quantity for UN", {"K200"},
         {"|K200|31012024|M10501|3,500|0||", "|K200|31012024|P-K1|100,000|0||"},
         {"|K200|31012024|M10501|7,000|0||", "|K200|31012024|P-K1|100,000|0||"}},
        {"K220: no reclassification order", {"K220"}, {"|K220|11012024|P-K1|P-R2|12,000|"}, {}},
        {"K250 and K255: the date's first line takes what the remittances leave", {"K250", "K255"},
         {},
         {"|K250|25012024|P-K1|100,000|", "|K255|10012024|P-MP|62,000||", "|K255|10012024|P-MP2|38,000||"}},
        {"0210: the component by its material", {"0210"}, {"|0210|P-MP|2,000000|0,0000|"}, {"|0210|M10502|2,000000|0,0000|"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(linhasDe(de011, c.registros), c.de011);
        EXPECT_EQ(linhasDe(de010, c.registros), c.de010);
    }
    // K230: the batch of the line of type 'B' with the month's own production.
    const auto k230 = [](const QByteArray& arquivo) {
        QStringList r;
        for (const QStringList& l : camposDe(arquivo, QStringLiteral("K230")))
            r << l.value(4) + u'=' + l.value(5);
        return r;
    };
    EXPECT_EQ(k230(de011), QStringList{"P-K1=32"});
    EXPECT_EQ(k230(de010), (QStringList{"P-K1=32", "P-K1=100"}));
    EXPECT_EQ(efdteste::ConfereLeiaute(de010, leiaute218(), {"0210", "K200", "K220", "K230", "K250", "K255"}), QStringList());
}

// An extra-assessment debit (outside the balance) beside an ordinary one and a FEEF debit: 010, as
// 011, keeps the extra-assessment debit out of the debit adjustments as its special debit, which
// E116 pays, and the FEEF debit among them.
TEST_F(Blocos010, ExtraAssessmentDebitIsASpecialDebitThatE116Pays)
{
    exec(QStringLiteral(R"(
        update torva_fis.apuracao_icms set valor_saida = 100, valor_entrada = 50, saldo_devedor = 76,
               imposto_recolher = 76 where id_apuracao_icms = 100;
        insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, extra_apuracao, efd_gia) values
          (10711, 'OUTROS DEBITOS', 'D', 0, 0, 1), (10712, 'DIFERENCIAL DE ALIQUOTA', 'D', 0, 1, 1), (10713, 'FEEF', 'D', 0, 0, 1);
        insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor,
            origem, codigo_ajuste, automatico, tipo_ajuste) values
          (10811, 100, 10711, 20, 'M', 'SP000001', 0, null),
          (10812, 100, 10712, 95.72, 'M', 'SP050001', 1, 'DA'),
          (10813, 100, 10713, 6, 'F', 'SP000003', 1, null);
    )"));
    geraAmbos();
    EXPECT_EQ(diferencas(de011, de010, QStringLiteral("E11")), QStringList());
    EXPECT_EQ(linhasDe(de010, {QStringLiteral("E110"), QStringLiteral("E116")}),
              (QStringList{"|E110|100,00|0,00|26,00|0,00|50,00|0,00|0,00|0,00|0,00|76,00|0,00|76,00|0,00|95,72|",
                           "|E116||76|||||||012024|",
                           "|E116|090|95,72|10022024|11410||||Diferencial de Aliquota|012024|"}));
}

}  // namespace
