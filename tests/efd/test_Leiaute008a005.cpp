// Layouts 008 to 005 through the engine, each a profile on the next newer layout: the profile
// against its parent, an empty month of its year as its golden file against its guide's field
// table, the fixtures where it writes otherwise than its parent (each also exported by the
// parent), and its window reached through the launcher's entry.
#include "MesLeiaute.h"
#include "TesteTransacional.h"

#include "U_ExportacaoEFD213.h"
#include "U_TextoSQL.h"
#include "layouts/Leiaute008.h"
#include "layouts/Leiaute009.h"
#include "layouts/Leiaute018.h"

#include "DocumentosBlocoC.h"

#include "ui/Controls.h"
#include "ui/DBGrid.h"

#include <QGridLayout>
#include <QRadioButton>

namespace {

const efdteste::TabelaLeiaute& leiaute213()
{
    static const efdteste::TabelaLeiaute t = efdteste::CarregaLeiaute213(QStringLiteral(EFD_DATA_DIR));
    return t;
}

QStringList nomesPartes(const efd::Perfil& p, const QString& passo)
{
    QStringList l;
    for (const efd::Passo& s : p.PassoNomeado(passo).Partes)
        l << s.Nome;
    return l;
}

QStringList letras(const efd::Perfil& p)
{
    QStringList l;
    for (const efd::Bloco& b : p.Blocos)
        l << b.Letra;
    return l;
}

// Every named block a profile switches is one its statement has, and every statement resolves.
void confereBlocos(const efd::Perfil& p)
{
    for (auto c = p.BlocosSQL.constBegin(); c != p.BlocosSQL.constEnd(); ++c) {
        const QString texto = ::TextoSQL(c.key(), p.Pastas);
        for (auto b = c->constBegin(); b != c->constEnd(); ++b)
            EXPECT_TRUE(texto.contains(QStringLiteral("/*") + b.key() + u'(')) << qPrintable(c.key() + u' ' + b.key());
    }
    for (const QString& nome : p.Consultas())
        EXPECT_NO_THROW(p.TextoConsulta(nome)) << nome.toStdString();
}

QStringList pastas(std::initializer_list<const char*> codigos)
{
    QStringList r;
    for (const char* c : codigos)
        r << efd::PastaLeiaute(QString::fromLatin1(c));
    return r;
}

TEST(PerfilEFD008, ParentIs009WithoutBlockK)
{
    const efd::Perfil p = efd::PerfilEFD008();
    EXPECT_EQ(p.Codigo, QStringLiteral("008"));
    EXPECT_EQ(p.Titulo, QStringLiteral("Escrituração Fiscal Digital - V. 2.0.13"));
    EXPECT_EQ(p.CodVer(efd::Entradas{}), QStringLiteral("008"));
    EXPECT_EQ(p.Pastas, pastas({"008", "009", "013", "014", "015", "016", "017", "018"}));
    EXPECT_EQ(p.ChavesLimpas, (std::vector<int>{2, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(letras(p), (QStringList{"C", "D", "E", "G", "H", "1"}));
    EXPECT_EQ(p.RegistroNomeado(QStringLiteral("0210")), nullptr);
    ASSERT_NE(p.RegistroNomeado(QStringLiteral("H010")), nullptr);
    EXPECT_EQ(p.RegistroNomeado(QStringLiteral("H010"))->Campos, 10);
    EXPECT_EQ(nomesPartes(p, efd::passo::ColetaBlocoK), QStringList());
    EXPECT_FALSE(p.OutrasConsultas.contains(QStringLiteral("Q_GravaTabelaPCP")));
    for (const QString& nome : p.Consultas())
        EXPECT_FALSE(nome.startsWith(QLatin1String("Q_RegistroK"))) << nome.toStdString();
    confereBlocos(p);
    // The parent keeps what 008 drops.
    const efd::Perfil pai = efd::PerfilEFD009();
    EXPECT_TRUE(letras(pai).contains(QStringLiteral("K")));
    EXPECT_NE(pai.RegistroNomeado(QStringLiteral("0210")), nullptr);
    EXPECT_EQ(pai.RegistroNomeado(QStringLiteral("H010"))->Campos, 11);
}

// January 2014 of company 10, with its exercise of 2014: the fixture has nothing dated then.
class Leiaute008 : public MesLeiaute {
protected:
    void SetUp() override
    {
        EFDTeste::SetUp();
        insereJaneiro(88, 2014, true);
    }
    void TearDown() override { retira(88); }
};

TEST_F(Leiaute008, AnEmptyMonthOf2014IsTheGoldenFile)
{
    QStringList mensagens;
    const QByteArray arquivo = geraCom(efd::PerfilEFD008(), 88, &mensagens);
    confereDourado(arquivo, "efd-008-janeiro-2014.txt");
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Processamento Concluído!")});
    EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
    EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, leiaute213()), QStringList());
    EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute213()), QStringList());
    // 009 writes the same month but for its code.
    QByteArray de009 = geraCom(efd::PerfilEFD009(), 88);
    EXPECT_EQ(de009.replace("|0000|009|", "|0000|008|"), arquivo);
}

// The fixtures of January 2024 (company 10, assessment 100), exported as 008 and as 009.
class Diferencas008 : public TesteTransacional {
protected:
    // A run with block H at the base date, from stock.
    QByteArray comBlocoH(const efd::Perfil& perfil, const QDate& base)
    {
        efd::Entradas e = entradas(100, QStringLiteral("efd-h-%1.txt").arg(perfil.Codigo));
        e.GeraBlocoH = true;
        e.DataBase = base;
        InteracaoRegistrada i;
        EXPECT_NO_THROW(efd::Executa(perfil, e, i)) << i.mensagens.join(u'|').toStdString();
        EXPECT_EQ(i.mensagens.value(i.mensagens.size() - 1), QStringLiteral("Processamento Concluído!"))
            << i.mensagens.join(u'|').toStdString();
        return le(e.CaminhoArquivo);
    }
    static QStringList registros(const QByteArray& arquivo)
    {
        QStringList r;
        for (const QStringList& l : efdteste::LinhasEFD(arquivo))
            r << l.value(0);
        return r;
    }
    // The stock of company 10: P-8 in an own warehouse (3 before the year, 2 more on 10
    // January) and 1 in a third party's warehouse of entity 1281; material 12802 counted in boxes
    // whose only entry left again before the base date.
    static constexpr const char* ESTOQUE = R"(
        update torva_fis.apuracao_icms set gera_bloco_k = 0 where id_apuracao_icms = 100;
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf) values
          (1281, 1281, 'ARMAZÉM GERAL LTDA', '55.666.777/0001-81', 'J', 'SP');
        insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('UN', 'UNIDADE'), ('CX8', 'CAIXA')
          on conflict do nothing;
        insert into torva_mat.familia (codigo_familia, imprime_inventario) values (12801, 1);
        insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, codigo_familia, situacao,
                                        custo_mercado) values
          (12801, 'MATERIAL DO PRODUTO', 'P', 'UN', 12801, 'A', null), (12802, 'EMBALAGEM', 'M', 'CX8', 12801, 'A', 1);
        insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao,
                                       codigo_unidade_medida) values (12801, 'P-8', 12801, 1, 'PRODUTO OITO', 'UN');
        insert into torva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, terceiros, id_entidade_relacionada) values
          ('J8-A1', 10, null, null), ('J8-T1', 10, 2, 1281);
        insert into torva_mat.estoque (codigo_material, codigo_almoxarifado) values
          (12801, 'J8-A1'), (12801, 'J8-T1'), (12802, 'J8-A1');
        insert into torva_mat.conta_corrente_estoque (codigo_material, codigo_almoxarifado, data_saldo, tipo, quantidade,
                                                     valor_unitario) values
          (12801, 'J8-A1', '2023-12-20', 'E', 3, 2.5), (12801, 'J8-A1', '2024-01-10', 'E', 2, 2.5),
          (12801, 'J8-T1', '2023-12-21', 'E', 1, 2.5),
          (12802, 'J8-A1', '2023-12-01', 'E', 4, 1), (12802, 'J8-A1', '2023-12-02', 'S', 4, 1);
    )";
};

// The assessment asks for block K and has production: 009 writes block K, 008 neither block K
// nor 0210, nor their 9900 lines.
TEST_F(Diferencas008, BlockKAskedForIsNotWritten)
{
    exec(QString::fromUtf8(PRODUCAO_JANEIRO));
    const QByteArray de008 = gera(efd::PerfilEFD008());
    // The production tables are not prepared.
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from torva_fis.bloco_k230 where codigo_empresa = 10")),
              QStringList(QStringLiteral("0")));
    const QByteArray de009 = gera(efd::PerfilEFD009());
    EXPECT_TRUE(registros(de009).contains(QStringLiteral("K200")));
    for (const QString& r : registros(de008))
        EXPECT_FALSE(r.startsWith(u'K') || r == QLatin1String("0210")) << r.toStdString();
    EXPECT_FALSE(de008.contains("|9900|K"));
    EXPECT_FALSE(de008.contains("|9900|0210|"));
    EXPECT_EQ(efdteste::ConfereContagens(de008), QStringList());
}

// Block H from stock at a base date before the period's end, with a third party's warehouse:
// 009 lists the third party in 0150 (key 13) and writes its stock apart; 008 writes the item's
// stock of both warehouses as the company's own, leaves the participant 009's run listed out
// of 0150 and in key 13, and declares the unit of the material without H010 line.
TEST_F(Diferencas008, TheInventoryAsTheCompanysOwnStock)
{
    exec(QString::fromUtf8(ESTOQUE));
    const QDate base(2023, 12, 31);
    const QByteArray de009 = comBlocoH(efd::PerfilEFD009(), base);
    EXPECT_TRUE(de009.contains("|0150|1281|"));
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from torva.clausula_in where chave = 13 and numero = 1281")),
              QStringList(QStringLiteral("1")));
    const QByteArray de008 = comBlocoH(efd::PerfilEFD008(), base);
    EXPECT_EQ(diferencas(de009, de008, QStringLiteral("H0")),
              (QStringList{"-|H010|P-8|UN|3,000|2,500000|7,50|0|||246|7,50|", "-|H010|P-8|UN|1,000|2,500000|2,50|2|1281||246|2,50|",
                           "+|H010|P-8|UN|4,000|2,500000|10,00|0|||246|"}));
    EXPECT_TRUE(de008.contains("|H005|31122023|10,00|01|"));
    EXPECT_FALSE(de008.contains("|0150|1281|"));
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from torva.clausula_in where chave = 13 and numero = 1281")),
              QStringList(QStringLiteral("1")));
    EXPECT_EQ(diferencas(de009, de008, QStringLiteral("0190")), QStringList{"+|0190|CX8|CAIXA|"});
    EXPECT_EQ(efdteste::ConfereContagens(de008), QStringList());
    EXPECT_EQ(efdteste::ConfereLeiaute(de008, leiaute213(), {"0190", "H005", "H010"}), QStringList());
}

// Block C's documents: a consumer invoice keeps its values but its ICMS base and amount, which
// 009 writes; every other C100 line is 009's.
TEST_F(Diferencas008, AConsumerInvoiceWithoutItsIcms)
{
    exec(QString::fromUtf8(DOCUMENTOS_BLOCO_C));
    const QByteArray de009 = gera(efd::PerfilEFD009());
    const QByteArray de008 = gera(efd::PerfilEFD008());
    const QStringList c100 = linhasDe(de008, {QStringLiteral("C100")}), c100de009 = linhasDe(de009, {QStringLiteral("C100")});
    ASSERT_EQ(c100.size(), c100de009.size());
    int consumidor = 0;
    for (qsizetype i = 0; i < c100.size(); ++i) {
        QStringList esperado = c100de009[i].split(u'|');
        if (esperado.value(5) == QLatin1String("65") && esperado.value(2) == QLatin1String("1")) {
            consumidor += !esperado.value(21).isEmpty();
            esperado[21] = esperado[22] = QString();
        }
        EXPECT_EQ(c100[i], esperado.join(u'|'));
    }
    EXPECT_GT(consumidor, 0);
    EXPECT_EQ(efdteste::ConfereContagens(de008), QStringList());
}

// E220's code by the historic code's type and reversal after the ST assessment's state; 009
// writes the item's own code.
TEST_F(Diferencas008, TheStAdjustmentCodeFromTheHistoricCode)
{
    exec(QStringLiteral(R"(
        insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, extra_apuracao, efd_gia) values
          (12811, 'DEBITO ST', 'D', 0, 0, 0), (12812, 'ESTORNO CREDITO ST', 'C', 1, 0, 0), (12813, 'CREDITO ST', 'C', 0, 0, 0),
          (12814, 'ESTORNO DEBITO ST', 'D', 1, 0, 0), (12815, 'ESPECIAL ST', 'E', 0, 0, 0), (12816, 'ESPECIAL ESTORNADO', 'E', 1, 0, 0);
        insert into torva_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf, valor_saida, valor_entrada,
            saldo_credor_periodo_anterior, valor_devolucao_icms_st, estorno_credito, estorno_debito, saldo_devedor,
            imposto_recolher, saldo_credor_transportar, deducao) values
          (12821, 100, 'RJ', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        insert into torva_fis.apuracao_icms_st_item (id_apuracao_icms_st_item, id_apuracao_icms_st, id_apuracao_icms,
            id_historico_icms, valor, codigo_ajuste) values
          (12831, 12821, 100, 12811, 1, 'RJ100001'), (12832, 12821, 100, 12812, 2, 'RJ110001'), (12833, 12821, 100, 12813, 3, 'RJ120001'),
          (12834, 12821, 100, 12814, 4, 'RJ130001'), (12835, 12821, 100, 12815, 5, 'RJ140001'), (12836, 12821, 100, 12816, 6, 'RJ150001');
    )"));
    const QByteArray de009 = gera(efd::PerfilEFD009());
    const QByteArray de008 = gera(efd::PerfilEFD008());
    EXPECT_EQ(linhasDe(de009, {QStringLiteral("E220")}).value(5), QStringLiteral("|E220|RJ150001|ESPECIAL ESTORNADO|6|"));
    EXPECT_EQ(linhasDe(de008, {QStringLiteral("E220")}),
              (QStringList{"|E220|RJ109999|DEBITO ST|1|", "|E220|RJ119999|ESTORNO CREDITO ST|2|", "|E220|RJ129999|CREDITO ST|3|",
                           "|E220|RJ139999|ESTORNO DEBITO ST|4|", "|E220|RJ149999|ESPECIAL ST|5|", "|E220||ESPECIAL ESTORNADO|6|"}));
    EXPECT_EQ(efdteste::ConfereContagens(de008), QStringList());
}

// An export invoice of January (its customer order bound for a registered country, its note of
// the 8th): 008 declares it as 009 does; without the country, or with its only note issued
// before the period, 008 writes neither 1100 nor 1105, while 009 writes both.
TEST_F(Diferencas008, AnExportNeedsItsCountryAndANoteOfThePeriod)
{
    exec(QString::fromUtf8(EXPORTACAO_JANEIRO));
    const struct {
        const char* caso;
        const char* sql;
        bool declarada;
    } casos[] = {
        {"country and note of the period", "select 1", true},
        {"no destination country", "update torva_ven.ordem_venda set pais_destino = null where id_ordem_venda = 9301", false},
        {"an unregistered country", "update torva_ven.ordem_venda set pais_destino = 9309 where id_ordem_venda = 9301", false},
        {"the note issued before the period",
         "update torva_ven.ordem_venda set pais_destino = 9301 where id_ordem_venda = 9301;"
         "update torva_nfe.nota_fiscal set data_emissao = '2023-12-28', data_saida_entrada = '2023-12-28' where id_nota_fiscal = 9311",
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        exec(QString::fromLatin1(c.sql));
        const QStringList de009 = linhasDe(gera(efd::PerfilEFD009()), {QStringLiteral("1100"), QStringLiteral("1105")});
        const QByteArray arquivo = gera(efd::PerfilEFD008());
        const QStringList de008 = linhasDe(arquivo, {QStringLiteral("1100"), QStringLiteral("1105")});
        EXPECT_FALSE(de009.filter(QStringLiteral("|1100|")).isEmpty());
        EXPECT_EQ(de008, c.declarada ? de009 : QStringList());
        EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
    }
}

// The window of layout 008: 835 x 350 with the purposes one under the other; block H leaves the
// H010 switch for the user, whose ticking opens the window to 835 x 621 on the stored snapshot
// and waits for a load; no block-K lock, whatever the assessment's option; the grid editable.
class JanelaEFD008 : public Leiaute008 {
protected:
    std::unique_ptr<TF_ExportacaoEFD213> abre()
    {
        auto w = std::make_unique<TF_ExportacaoEFD213>(nullptr, 10, 88, 0, QDate(2014, 1, 1), QDate(2014, 1, 31),
                                                       caminho(QStringLiteral("janela-008.txt")), QVariant());
        w->FormShow();
        return w;
    }
};

TEST_F(JanelaEFD008, LauncherEntryOpensTheWindowOfLayout008AndWritesItsFile)
{
    RegistraExportacaoEFD213();
    const QString arquivo = caminho(QStringLiteral("entrada-008.txt"));
    EXPECT_EQ(pelaEntrada<TF_ExportacaoEFD213>(QStringLiteral("TF_ExportacaoEFD213"), 88, 2014, arquivo),
              QStringLiteral("Escrituração Fiscal Digital - V. 2.0.13"));
    EXPECT_EQ(le(arquivo), dourado("efd-008-janeiro-2014.txt"));
}

TEST_F(JanelaEFD008, TheH010SwitchSizesTheWindowWithoutALock)
{
    exec(QStringLiteral("update torva_fis.apuracao_icms set gera_bloco_k = 1 where id_apuracao_icms = 88"));
    auto w = abre();
    EXPECT_EQ(w->size(), QSize(835, 350));
    EXPECT_EQ(w->CheckBox1, w->chkRegistroH010);
    auto* grade = qobject_cast<QGridLayout*>(w->cxRadioGroup1->layout());
    ASSERT_NE(grade, nullptr);
    int linha = -1, coluna = -1, l = 0, c = 0;
    grade->getItemPosition(grade->indexOf(static_cast<QWidget*>(w->cxRadioGroup1->Button(1))), &linha, &coluna, &l, &c);
    EXPECT_EQ(std::pair(linha, coluna), std::pair(1, 0));
    EXPECT_FALSE(w->cxGrid1->ReadOnly());
    EXPECT_TRUE(w->grab().save(QStringLiteral(EFD_BUILD_DIR "/efd-janela-008.png")));

    w->cxdDataBase->SetDate(QDate(2014, 1, 15));
    w->CheckBox2->SetChecked(true);
    EXPECT_EQ(w->cxdDataBase->Date(), QDate(2014, 1, 31));
    EXPECT_TRUE(w->CheckBox1->isEnabled());
    EXPECT_FALSE(w->CheckBox1->Checked());
    EXPECT_TRUE(w->B_Imprime->isEnabled());
    EXPECT_FALSE(w->SpeedButton1->isEnabled());
    EXPECT_TRUE(w->DBEdtConta->isEnabled());
    EXPECT_TRUE(w->chkItensInativos->isEnabled());
    EXPECT_EQ(w->size(), QSize(835, 350));

    w->CheckBox1->SetChecked(true);
    EXPECT_EQ(w->size(), QSize(835, 621));
    EXPECT_FALSE(w->GroupBox1->isHidden());
    EXPECT_FALSE(w->cxRadioGroup3->isHidden());
    EXPECT_TRUE(w->SpeedButton1->isEnabled());
    EXPECT_FALSE(w->B_Imprime->isEnabled());
    EXPECT_FALSE(w->b_ExcluiProduto->isEnabled());
    EXPECT_TRUE(w->Q_InventarioEFD->Active());
    EXPECT_TRUE(w->grab().save(QStringLiteral(EFD_BUILD_DIR "/efd-janela-008-h010.png")));
    // Leaving the base date checks nothing again.
    w->cxdDataBase->SetDate(QDate(2014, 1, 20));
    w->cxdDataBaseExit();
    EXPECT_TRUE(w->CheckBox1->Checked());
    EXPECT_EQ(w->cxdDataBase->Date(), QDate(2014, 1, 20));

    w->CheckBox2->SetChecked(false);
    EXPECT_FALSE(w->CheckBox1->Checked());
    EXPECT_FALSE(w->CheckBox1->isEnabled());
    EXPECT_EQ(w->size(), QSize(835, 350));
    EXPECT_FALSE(w->cxdDataBase->isEnabled());
    EXPECT_FALSE(w->cxdDataBase->Date().isValid());
    EXPECT_FALSE(w->DBEdtConta->isEnabled());
    EXPECT_TRUE(w->B_Imprime->isEnabled());
}


}  // namespace
