// Layouts 008 to 005 through the engine, each a profile on the next newer layout: the profile
// against its parent, an empty month of its year as its golden file against its guide's field
// table, the fixtures where it writes otherwise than its parent (each also exported by the
// parent), and its window reached through the launcher's entry.
#include "MesLeiaute.h"
#include "TesteTransacional.h"

#include "U_ExportacaoEFD204B.h"
#include "U_ExportacaoEFD209B.h"
#include "U_ExportacaoEFD211.h"
#include "U_ExportacaoEFD213.h"
#include "U_TextoSQL.h"
#include "layouts/Leiaute005.h"
#include "layouts/Leiaute006.h"
#include "layouts/Leiaute007.h"
#include "layouts/Leiaute008.h"
#include "layouts/Leiaute009.h"
#include "layouts/Leiaute018.h"

#include "DocumentosBlocoC.h"

#include "ui/Controls.h"
#include "ui/DBGrid.h"

#include <QApplication>
#include <QGridLayout>
#include <QLayout>
#include <QScreen>
#include <QRadioButton>
#include <QRegularExpression>

namespace {

// Whatever the options show, each of them has the room it asks for and the window stays on a
// 1366x768 screen (room left for a title bar); shown, it is inside the screen's free area.
void esperaQueCaiba(TF_ExportacaoEFD316& w)
{
    QApplication::processEvents();
    w.layout()->activate();
    for (QWidget* c : w.GroupBox2->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!c->isVisibleTo(&w))
            continue;
        SCOPED_TRACE(c->objectName().toStdString());
        EXPECT_GE(c->height(), c->minimumSizeHint().height());
        EXPECT_GE(c->width(), c->minimumSizeHint().width());
    }
    EXPECT_LE(w.width(), 1366);
    EXPECT_LE(w.height() + 30, 768);
    if (w.isVisible()) {
        const QRect area = w.screen()->availableGeometry();
        EXPECT_TRUE(area.contains(w.frameGeometry()))
            << w.frameGeometry().y() << "+" << w.frameGeometry().height() << " of " << area.height();
    }
}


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
    EXPECT_EQ(p.Pastas, pastas({"008", "009", "010", "013", "014", "015", "016", "017", "018"}));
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

// January of a layout's year of company 10, with its exercise: the fixture has nothing dated then.
template <int Id, int Ano>
class MesVazio : public MesLeiaute {
protected:
    void SetUp() override
    {
        EFDTeste::SetUp();
        insereJaneiro(Id, Ano, true);
    }
    void TearDown() override { retira(Id); }
    // The empty month as its golden file, checked whole against the guide; the parent writes the
    // same month but for its code. The layout's file.
    QByteArray confereVazio(const efd::Perfil& perfil, const efd::Perfil& pai, const char* dourado,
                            const efdteste::TabelaLeiaute& tabela)
    {
        QStringList mensagens;
        const QByteArray arquivo = geraCom(perfil, Id, &mensagens);
        confereDourado(arquivo, dourado);
        EXPECT_EQ(mensagens, QStringList{QStringLiteral("Processamento Concluído!")});
        EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
        EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, tabela), QStringList());
        EXPECT_EQ(efdteste::ConfereReferencias(arquivo, tabela), QStringList());
        QByteArray doPai = geraCom(pai, Id);
        EXPECT_EQ(doPai.replace(("|0000|" + pai.Codigo + '|').toLatin1(), ("|0000|" + perfil.Codigo + '|').toLatin1()), arquivo);
        return arquivo;
    }
};

class Leiaute008 : public MesVazio<88, 2014> {};

TEST_F(Leiaute008, AnEmptyMonthOf2014IsTheGoldenFile)
{
    confereVazio(efd::PerfilEFD008(), efd::PerfilEFD009(), "efd-008-janeiro-2014.txt", leiaute213());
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
    // On screen, as the user meets it.
    w->show();
    QApplication::processEvents();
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
    // The unit-value bases take their room: the window grows as they need, no more.
    EXPECT_EQ(w->width(), 835);
    EXPECT_GT(w->height(), 350);
    esperaQueCaiba(*w);
    EXPECT_TRUE(w->grab().save(QStringLiteral(EFD_BUILD_DIR "/efd-janela-008-blocoh.png")));

    w->CheckBox1->SetChecked(true);
    EXPECT_EQ(w->size(), QSize(835, 621));
    esperaQueCaiba(*w);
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


const efdteste::TabelaLeiaute& leiaute212()
{
    static const efdteste::TabelaLeiaute t = efdteste::CarregaLeiaute212(QStringLiteral(EFD_DATA_DIR));
    return t;
}

TEST(PerfilEFD007, ParentIs008)
{
    const efd::Perfil p = efd::PerfilEFD007();
    EXPECT_EQ(p.Codigo, QStringLiteral("007"));
    EXPECT_EQ(p.Titulo, QStringLiteral("Escrituração Fiscal Digital - V. 2.0.11"));
    EXPECT_EQ(p.CodVer(efd::Entradas{}), QStringLiteral("007"));
    EXPECT_EQ(p.Pastas, pastas({"007", "008", "009", "010", "013", "014", "015", "016", "017", "018"}));
    EXPECT_EQ(p.ChavesLimpas, (std::vector<int>{2, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(letras(p), (QStringList{"C", "D", "E", "G", "H", "1"}));
    EXPECT_FALSE(p.PassoNomeado(efd::passo::Coleta1400).Executa);
    EXPECT_TRUE(efd::PerfilEFD008().PassoNomeado(efd::passo::Coleta1400).Executa);
    for (const char* r : {"E500", "E510", "E520"}) {
        ASSERT_NE(p.RegistroNomeado(QString::fromLatin1(r)), nullptr) << r;
        EXPECT_FALSE(p.RegistroNomeado(QString::fromLatin1(r))->Condicao) << r;
    }
    confereBlocos(p);
}

class Leiaute007 : public MesVazio<87, 2013> {};

// The empty month as the golden file; with an activity other than industry, the IPI group is
// still there, which 008 leaves out.
TEST_F(Leiaute007, AnEmptyMonthOf2013IsTheGoldenFileWhateverTheActivity)
{
    confereVazio(efd::PerfilEFD007(), efd::PerfilEFD008(), "efd-007-janeiro-2013.txt", leiaute212());
    exec(QStringLiteral("update torva_fis.apuracao_icms set atividade_preponderante = 1 where id_apuracao_icms = 87"));
    const QByteArray outra = geraCom(efd::PerfilEFD007(), 87);
    EXPECT_TRUE(outra.contains("\r\n|E500|0|01012013|31012013|\r\n|E520|")) << outra.toStdString();
    EXPECT_TRUE(outra.contains("|0000|007|0|01012013|31012013|ALFA"));
    EXPECT_EQ(efdteste::ConfereContagens(outra), QStringList());
    const QByteArray outraDe008 = geraCom(efd::PerfilEFD008(), 87);
    EXPECT_FALSE(outraDe008.contains("|E500|"));
}

class Diferencas007 : public Diferencas008 {};

// A consumer invoice as an NF-e: model 55 with its key, its participant and values, its items
// and its observations; whoever refers to it lists it in C113. 008 writes it as model 65 without
// items.
TEST_F(Diferencas007, AConsumerInvoiceAsAnNfe)
{
    exec(QString::fromUtf8(DOCUMENTOS_BLOCO_C));
    const QByteArray de008 = gera(efd::PerfilEFD008());
    const QByteArray de007 = gera(efd::PerfilEFD007());
    const QString chave = QStringLiteral("35240111222333000181650020000000551000000551");
    const QStringList c100 = linhasDe(de007, {QStringLiteral("C100")}).filter(chave);
    ASSERT_EQ(c100.size(), 1);
    const QStringList campos = c100.front().split(u'|');
    EXPECT_EQ(campos.value(5), QStringLiteral("55"));
    EXPECT_EQ(campos.value(9), chave);
    EXPECT_FALSE(campos.value(21).isEmpty());
    EXPECT_EQ(linhasDe(de008, {QStringLiteral("C100")}).filter(chave).value(0).split(u'|').value(5), QStringLiteral("65"));
    // Its items follow it, declared in 0200; its participant, when it has one, in 0150.
    QStringList itens;
    bool dentro = false;
    for (const QStringList& l : efdteste::LinhasEFD(de007)) {
        if (l.value(0) == QLatin1String("C100"))
            dentro = l.value(8) == chave;
        else if (dentro && l.value(0) == QLatin1String("C170"))
            itens << l.value(2);
    }
    EXPECT_FALSE(itens.isEmpty());
    for (const QString& item : itens)
        EXPECT_TRUE(de007.contains(("|0200|" + item + '|').toLatin1())) << item.toStdString();
    if (!campos.value(4).isEmpty())
        EXPECT_TRUE(de007.contains(("|0150|" + campos.value(4) + '|').toLatin1())) << campos.value(4).toStdString();
    EXPECT_EQ(efdteste::ConfereContagens(de007), QStringList());
}

// E111's code by the historic code's type and reversal after the company's state ("SP"), whatever
// code the item carries; a type outside D, C and E gives none. E116 of nothing to pay is left
// out, as 008 does.
TEST_F(Diferencas007, TheAdjustmentCodesFromTheHistoricCodes)
{
    exec(QStringLiteral(R"(
        insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, extra_apuracao, efd_gia) values
          (12711, 'OUTROS DEBITOS', 'D', 0, 0, 0), (12712, 'ESTORNO DE CREDITOS', 'C', 1, 0, 0),
          (12713, 'OUTROS CREDITOS', 'C', 0, 0, 0), (12714, 'ESTORNO DE DEBITOS', 'D', 1, 0, 0),
          (12715, 'DEDUCAO', 'E', 0, 0, 0), (12716, 'DEDUCAO ESTORNADA', 'E', 1, 0, 0), (12717, 'OUTRO TIPO', 'X', 0, 0, 0);
        insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor,
            observacao, origem, codigo_ajuste, automatico) values
          (12721, 100, 12711, 1, null, 'M', 'SP000001', 0), (12722, 100, 12712, 2, null, 'M', 'SP010001', 0),
          (12723, 100, 12713, 3, null, 'M', 'SP020001', 0), (12724, 100, 12714, 4, null, 'M', 'SP030001', 0),
          (12725, 100, 12715, 5, null, 'M', 'SP040001', 0), (12726, 100, 12716, 6, null, 'M', 'SP140001', 0),
          (12727, 100, 12717, 7, null, 'M', 'SP990001', 0);
    )"));
    const QByteArray de008 = gera(efd::PerfilEFD008());
    const QByteArray de007 = gera(efd::PerfilEFD007());
    EXPECT_EQ(linhasDe(de008, {QStringLiteral("E111")}).value(0), QStringLiteral("|E111|SP000001|OUTROS DEBITOS|1|"));
    EXPECT_EQ(linhasDe(de007, {QStringLiteral("E111")}),
              (QStringList{"|E111|SP009999|OUTROS DEBITOS|1|", "|E111|SP019999|ESTORNO DE CREDITOS|2|",
                           "|E111|SP029999|OUTROS CREDITOS|3|", "|E111|SP039999|ESTORNO DE DEBITOS|4|",
                           "|E111|SP049999|DEDUCAO|5|", "|E111|SP149999|DEDUCAO ESTORNADA|6|", "|E111||OUTRO TIPO|7|"}));
    EXPECT_EQ(linhasDe(de007, {QStringLiteral("E116")}), QStringList());
    EXPECT_EQ(linhasDe(de007, {QStringLiteral("E116")}), linhasDe(de008, {QStringLiteral("E116")}));
    EXPECT_EQ(efdteste::ConfereContagens(de007), QStringList());
}

// An extra-assessment debit, which E110 counts among the special debits, is written under a
// special-debit code: the item's own (SP050001) when it is one, else the state's (SP059999);
// E110's debit adjustments and special debits add up to their E111 lines.
TEST_F(Diferencas007, AnExtraAssessmentDebitUnderASpecialDebitCode)
{
    exec(QStringLiteral(R"(
        insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, extra_apuracao, efd_gia) values
          (12718, 'OUTROS DEBITOS', 'D', 0, 0, 0), (12719, 'DEBITO EXTRA-APURACAO', 'D', 0, 1, 0);
        insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor,
            observacao, origem, codigo_ajuste, automatico) values
          (12728, 100, 12718, 1, null, 'M', 'SP000001', 0), (12729, 100, 12719, 8, null, 'M', 'SP050001', 0),
          (12730, 100, 12719, 9, null, 'M', 'SP000002', 0);
    )"));
    const QByteArray de007 = gera(efd::PerfilEFD007());
    EXPECT_EQ(linhasDe(de007, {QStringLiteral("E111")}),
              (QStringList{"|E111|SP009999|OUTROS DEBITOS|1|", "|E111|SP050001|DEBITO EXTRA-APURACAO|8|",
                           "|E111|SP059999|DEBITO EXTRA-APURACAO|9|"}));
    const QStringList e110 = linhasDe(de007, {QStringLiteral("E110")});
    ASSERT_EQ(e110.size(), 1);
    EXPECT_EQ(e110[0].section(u'|', 4, 4), QStringLiteral("1,00"));
    EXPECT_EQ(e110[0].section(u'|', 15, 15), QStringLiteral("17,00"));
}

// Voided numbers: an NF-e range of the company's raw-material series without an operation of its
// own and an NFC-e number. 008 writes both, the NF-e numbers as inputs by the series; 007 the NF-e
// numbers alone, each as an output.
TEST_F(Diferencas007, VoidedNfeNumbersAloneEachAnOutput)
{
    exec(QStringLiteral(R"(
        insert into torva_ven.parametros (codigo_empresa, serie, serie_materia_prima) values (10, '5', '1');
        insert into torva_mat.inutilizacao_nfe (codigo_empresa, data_criacao, numero_inicial, numero_final, serie,
                                                indicador_operacao) values (10, '2024-01-15 10:00', 1620, 1621, '1', null);
        insert into torva_pdv.inutilizacao_nfce (codigo_empresa, serie, data_criacao, numero_inicial, numero_final) values
          (10, '2', '2024-01-20 10:00', 90, 90);
    )"));
    const QByteArray de008 = gera(efd::PerfilEFD008());
    const QByteArray de007 = gera(efd::PerfilEFD007());
    const auto inutilizadas = [](const QByteArray& arquivo) {
        QStringList r;
        for (const QString& l : linhasDe(arquivo, {QStringLiteral("C100")}))
            if (l.section(u'|', 6, 6) == QLatin1String("05"))
                r << l.section(u'|', 1, 8);
        return r;
    };
    EXPECT_EQ(inutilizadas(de008), (QStringList{"C100|0|0||55|05|1|1620", "C100|0|0||55|05|1|1621", "C100|1|0||65|05|2|90"}));
    EXPECT_EQ(inutilizadas(de007), (QStringList{"C100|1|0||55|05|1|1620", "C100|1|0||55|05|1|1621"}));
    EXPECT_EQ(efdteste::ConfereContagens(de007), QStringList());
}

// E220 after the company's state and E250 by the main assessment's obligation.
TEST_F(Diferencas007, TheStAdjustmentsByTheCompanysStateAndTheMainObligation)
{
    exec(QStringLiteral(R"(
        insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, extra_apuracao, efd_gia) values
          (12731, 'DEBITO ST', 'D', 0, 0, 0);
        insert into torva_fis.tabela_obrigacao_icms (id_tabela_obrigacao_icms, codigo_obrigacao) values (12731, '001'), (12732, '002');
        update torva_fis.apuracao_icms set id_tabela_obrigacao_icms = 12731 where id_apuracao_icms = 100;
        insert into torva_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf, valor_saida, valor_entrada,
            saldo_credor_periodo_anterior, valor_devolucao_icms_st, estorno_credito, estorno_debito, saldo_devedor,
            imposto_recolher, saldo_credor_transportar, deducao, data_vencimento_recolher, codigo_receita_efd,
            id_tabela_obrigacao_icms) values
          (12741, 100, 'RJ', 10, 0, 0, 0, 0, 0, 10, 10, 0, 0, '2024-02-09', '100099', 12732);
        insert into torva_fis.apuracao_icms_st_item (id_apuracao_icms_st_item, id_apuracao_icms_st, id_apuracao_icms,
            id_historico_icms, valor, codigo_ajuste) values (12751, 12741, 100, 12731, 1, 'RJ100001');
    )"));
    const QByteArray de008 = gera(efd::PerfilEFD008());
    const QByteArray de007 = gera(efd::PerfilEFD007());
    EXPECT_EQ(diferencas(de008, de007, QStringLiteral("E2")),
              (QStringList{"-|E220|RJ109999|DEBITO ST|1|", "-|E250|002|10|09022024|100099|||||012024|",
                           "+|E220|SP109999|DEBITO ST|1|", "+|E250|001|10|09022024|100099|||||012024|"}));
}

// ST sales to Rio de Janeiro, whose substitute is registered, to Minas Gerais, where the company
// has no registration of its own (the customer's would be no substitute's), and a cancelled one
// to Pernambuco, where it has: 0015 names Rio de Janeiro alone in 008 and in 007, so that each of
// its states has its E200.
TEST_F(Diferencas007, TheSubstituteRegistrationsAreTheCompanysOwn)
{
    exec(QStringLiteral(R"(
        delete from torva_fis.substituto_tributario;
        insert into torva_fis.substituto_tributario (uf, inscricao_estadual) values ('RJ', '81.265.04-6'), ('PE', '1234567-97');
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, rg_inscricao) values
          (12901, 12901, 'CLIENTE CARIOCA LTDA', '42.274.696/0001-94', 'J', 'RJ', '77.123.45-0'),
          (12902, 12902, 'CLIENTE MINEIRO LTDA', '17.155.730/0001-64', 'J', 'MG', '062.307.904.0081'),
          (12903, 12903, 'CLIENTE PERNAMBUCANO LTDA', '10.572.014/0001-33', 'J', 'PE', '032141840');
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie,
            numero_documento, data_emissao, data_saida_entrada, valor_total, situacao, id_entidade_dest) values
          (12901, 10, 1, 0, '55', '1', 12901, '2024-01-05', '2024-01-05', 100, 'A', 12901),
          (12902, 10, 1, 0, '55', '1', 12902, '2024-01-06', '2024-01-06', 100, 'A', 12902),
          (12903, 10, 1, 0, '55', '1', 12903, '2024-01-07', '2024-01-07', 100, 'C', 12903);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, unidade_medida, quantidade,
            total_item, valor_contabil, cfop, cst_icms, aliquota_icms, base_calculo_icms, valor_icms, aliquota_icms_st) values
          (12901, 12901, 'P-129', 'UN', 1, 100, 100, 6102, 10, 12, 100, 12, 18),
          (12902, 12902, 'P-129', 'UN', 1, 100, 100, 6102, 10, 12, 100, 12, 18),
          (12903, 12903, 'P-129', 'UN', 1, 100, 100, 6102, 10, 12, 100, 12, 18);
        insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa) values
          (12901, 12901, 10), (12902, 12902, 10), (12903, 12903, 10);
    )"));
    const QByteArray de008 = gera(efd::PerfilEFD008());
    const QByteArray de007 = gera(efd::PerfilEFD007());
    EXPECT_EQ(linhasDe(de008, {QStringLiteral("0015")}), QStringList{"|0015|RJ|81265046|"});
    EXPECT_EQ(linhasDe(de007, {QStringLiteral("0015")}), linhasDe(de008, {QStringLiteral("0015")}));
}

// An exempt supplier of "MT" sells to company 10 (of "SP"): 007 writes its 1400 line and IND_VA
// "S" whatever the assessment asks; 008, whose assessment does not ask, neither.
TEST_F(Diferencas007, RegisterOf1400InMtWhateverTheOption)
{
    exec(QStringLiteral(R"(
        insert into torva_fin.cidade (id_cidade, codigo, codigo_municipio_ibge, uf, descricao) values (12761, 12761, 5103403, 'MT', 'CUIABÁ');
        insert into torva_fin.cep (cep, codigo_cidade) values ('78005-000', 12761);
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, cep, rg_inscricao) values
          (12761, 12761, 'PRODUTOR DE CUIABÁ', '123.456.789-09', 'F', 'MT', '78005-000', 'ISENTO');
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie, numero_documento,
            data_emissao, data_saida_entrada, valor_total, origem, id_entidade_dest) values
          (12761, 10, 0, 1, '55', '1', 12761, '2024-01-09', '2024-01-10', 500, 'FE', 12761);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, quantidade, total_item, cfop) values
          (12761, 12761, 'SOJA', 10, 500, 2101);
    )"));
    const QByteArray de008 = gera(efd::PerfilEFD008());
    const QByteArray de007 = gera(efd::PerfilEFD007());
    EXPECT_EQ(diferencas(de008, de007, QStringLiteral("1")),
              (QStringList{"-|1010|N|N|N|N|N|N|N|N|N|", "+|1010|N|N|N|N|S|N|N|N|N|", "+|1400|SOJA|5103403|500,00|"}));
    EXPECT_EQ(efdteste::ConfereContagens(de007), QStringList());
}

// Outputs to a customer of Cuiabá: a note of two lines that a CT-e started in "MT" carries (each
// line at the note's total), one whose CT-e of "MT" is cancelled, and one that is the freight
// document of two collections in "MT" (counted once per collection). 006 has no CT-e branch.
TEST_F(Diferencas007, RegisterOf1400FromTheOutputsCarriedFromMt)
{
    exec(QStringLiteral(R"(
        insert into torva_fin.cidade (id_cidade, codigo, codigo_municipio_ibge, uf, descricao) values (12771, 12771, 5103403, 'MT', 'CUIABÁ');
        insert into torva_fin.cep (cep, codigo_cidade) values ('78005-000', 12771);
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, cep, rg_inscricao) values
          (12771, 12771, 'CLIENTE DE CUIABÁ LTDA', '42.274.696/0001-94', 'J', 'MT', '78005-000', '131234567');
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie,
            numero_documento, data_emissao, data_saida_entrada, valor_total, situacao, id_entidade_dest) values
          (12771, 10, 1, 0, '55', '1', 12771, '2024-01-05', '2024-01-05', 300, 'A', 12771),
          (12772, 10, 1, 0, '55', '1', 12772, '2024-01-06', '2024-01-06', 70, 'A', 12771),
          (12773, 10, 1, 0, '55', '1', 12773, '2024-01-07', '2024-01-07', 40, 'A', 12771);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, unidade_medida, quantidade,
            total_item, valor_contabil, cfop, cst_icms) values
          (12771, 12771, 'MILHO', 'UN', 1, 200, 200, 6102, 0), (12772, 12771, 'SOJA', 'UN', 1, 100, 100, 6102, 0),
          (12773, 12772, 'SOJA', 'UN', 1, 70, 70, 6102, 0), (12774, 12773, 'SOJA', 'UN', 1, 40, 40, 6102, 0);
        insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa) values
          (12771, 12771, 10), (12772, 12772, 10), (12773, 12773, 10);
        insert into torva_fis.cte (sequencial_nota_saida, id_cidade_inicio_prestacao, situacao) values
          (12771, 12771, 'A'), (12772, 12771, 'C');
        insert into torva_pec.frete_ctrc (id_frete_ctrc, codigo_empresa, sequencial_nota_saida_frete, id_cidade_coleta) values
          (12771, 10, 12773, 12771), (12772, 10, 12773, 12771);
    )"));
    EXPECT_EQ(linhasDe(gera(efd::PerfilEFD007()), {QStringLiteral("1400")}),
              (QStringList{"|1400|MILHO|5103403|300,00|", "|1400|SOJA|5103403|380,00|"}));
    EXPECT_EQ(linhasDe(gera(efd::PerfilEFD006()), {QStringLiteral("1400")}), QStringList{"|1400|SOJA|5103403|80,00|"});
}

// Block H of two own warehouses holding the same stock (each counted), an item without a
// situation, the account "246" for an assessment without one, else the assessment's; the second of two runs in a row declares its own inventory only.
TEST_F(Diferencas007, TheInventoryOfEverySituationWithItsOwnItems)
{
    exec(QString::fromUtf8(ESTOQUE));
    exec(QStringLiteral(R"(
        insert into torva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, terceiros, id_entidade_relacionada) values
          ('J8-A2', 10, null, null);
        insert into torva_mat.estoque (codigo_material, codigo_almoxarifado) values (12801, 'J8-A2');
        insert into torva_mat.conta_corrente_estoque (codigo_material, codigo_almoxarifado, data_saldo, tipo, quantidade,
                                                     valor_unitario) values (12801, 'J8-A2', '2023-12-20', 'E', 3, 2.5);
        update torva_mat.material set situacao = null where codigo_material = 12801;
        update torva_mat.conta_corrente_estoque set data_saldo = '2023-12-28' where codigo_material = 12802 and tipo = 'S';
    )"));
    const QDate base(2023, 12, 25);
    const QByteArray de008 = comBlocoH(efd::PerfilEFD008(), base);
    const QByteArray de007 = comBlocoH(efd::PerfilEFD007(), base);
    // 008 leaves out the product without a situation.
    EXPECT_EQ(linhasDe(de008, {QStringLiteral("H010")}), QStringList{"|H010|M12802|CX8|4,000|1,000000|4,00|0|||246|"});
    EXPECT_EQ(linhasDe(de007, {QStringLiteral("H010")}),
              (QStringList{"|H010|M12802|CX8|4,000|1,000000|4,00|0|||246|", "|H010|P-8|UN|7,000|2,500000|17,50|0|||246|"}));
    EXPECT_TRUE(de007.contains("|0200|M12802|"));
    // The material leaves before the next base date: the second run declares it nowhere.
    const QByteArray segundo = comBlocoH(efd::PerfilEFD007(), QDate(2023, 12, 31));
    EXPECT_FALSE(segundo.contains("|0200|M12802|")) << segundo.toStdString();
    EXPECT_FALSE(segundo.contains("|H010|M12802|"));
    EXPECT_EQ(efdteste::ConfereContagens(segundo), QStringList());
    EXPECT_EQ(efdteste::ConfereLeiaute(segundo, leiaute212(), {"H005", "H010"}), QStringList());
    // The window names no account: with one on the assessment, H010 names it and 0500 declares it.
    exec(QStringLiteral("update torva_fis.apuracao_icms set codigo_conta_contabil = 7001 where id_apuracao_icms = 100"));
    const QByteArray comConta = comBlocoH(efd::PerfilEFD007(), base);
    EXPECT_EQ(linhasDe(comConta, {QStringLiteral("H010")}).value(0), QStringLiteral("|H010|M12802|CX8|4,000|1,000000|4,00|0|||1.1.04.001|"));
    EXPECT_EQ(linhasDe(comConta, {QStringLiteral("0500")}).size(), 1);
    EXPECT_TRUE(linhasDe(comConta, {QStringLiteral("0500")}).value(0).endsWith(QStringLiteral("|1.1.04.001|ESTOQUE DE MERCADORIAS|")));
}

// An NCM of 99999999 stays in 0200 (008 blanks it).
TEST_F(Diferencas007, TheNcmOfNinesAsItStands)
{
    exec(QString::fromUtf8(ESTOQUE));
    exec(QStringLiteral(R"(
        insert into torva_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_ncm) values (12771, '9999.99.99');
        update torva_mat.material set id_classificacao_fiscal = 12771 where codigo_material = 12802;
        update torva_mat.conta_corrente_estoque set data_saldo = '2024-02-01' where codigo_material = 12802 and tipo = 'S';
    )"));
    const QByteArray de008 = comBlocoH(efd::PerfilEFD008(), QDate(2024, 1, 31));
    const QByteArray de007 = comBlocoH(efd::PerfilEFD007(), QDate(2024, 1, 31));
    const QStringList l008 = linhasDe(de008, {QStringLiteral("0200")}).filter(QStringLiteral("|M12802|"));
    const QStringList l007 = linhasDe(de007, {QStringLiteral("0200")}).filter(QStringLiteral("|M12802|"));
    ASSERT_EQ(l008.size(), 1);
    ASSERT_EQ(l007.size(), 1);
    EXPECT_EQ(l008.front().split(u'|').value(8), QString());
    EXPECT_EQ(l007.front().split(u'|').value(8), QStringLiteral("99999999"));
}

const efdteste::TabelaLeiaute& leiaute210()
{
    static const efdteste::TabelaLeiaute t = efdteste::CarregaLeiaute210(QStringLiteral(EFD_DATA_DIR));
    return t;
}

QStringList nomesPassos(const efd::Perfil& p)
{
    QStringList l;
    for (const efd::Passo& s : p.Passos)
        l << s.Nome;
    return l;
}

TEST(PerfilEFD006, ParentIs007With1010)
{
    const efd::Perfil p = efd::PerfilEFD006();
    EXPECT_EQ(p.Codigo, QStringLiteral("006"));
    EXPECT_EQ(p.Titulo, QStringLiteral("Escrituração Fiscal Digital - V. 2.0.9B"));
    EXPECT_EQ(p.CodVer(efd::Entradas{}), QStringLiteral("006"));
    EXPECT_EQ(p.Pastas, pastas({"006", "007", "008", "009", "010", "013", "014", "015", "016", "017", "018"}));
    // 1010 as 007's, with the ten fields of the guide of July 2012.
    ASSERT_NE(p.RegistroNomeado(QStringLiteral("1010")), nullptr);
    EXPECT_EQ(p.RegistroNomeado(QStringLiteral("1010"))->Campos, 10);
    const efd::Registro* g140 = p.RegistroNomeado(QStringLiteral("G140"));
    ASSERT_NE(g140, nullptr);
    ASSERT_EQ(g140->Ligacoes.size(), 1u);
    EXPECT_EQ(g140->Ligacoes.front().Parametro, QStringLiteral("id_nota_fiscal"));
    EXPECT_EQ(efd::PerfilEFD007().RegistroNomeado(QStringLiteral("G140"))->Ligacoes.size(), 2u);
    // The file has its 1010: the run's steps are 007's, with no reminder of it.
    EXPECT_EQ(nomesPassos(p), nomesPassos(efd::PerfilEFD007()));
    // The inventory statements take no basis and no price table.
    static const QRegularExpression parametro(QStringLiteral(R"((?<!:):(h_)?(custo|sequencial_tabela_preco)\b)"));
    for (const char* c : {"Q_RegistroH005_H010", "Q_Inventario"}) {
        EXPECT_FALSE(p.TextoConsulta(QString::fromLatin1(c)).contains(parametro)) << c;
        EXPECT_TRUE(efd::PerfilEFD007().TextoConsulta(QString::fromLatin1(c)).contains(parametro)) << c;
    }
    confereBlocos(p);
}

class Leiaute006 : public MesVazio<86, 2012> {};

// The empty month: 1001 says data and 1010 follows, as in 007; IND_ATIV is "0" whatever the
// activity; the run ends with its completion alone.
TEST_F(Leiaute006, AnEmptyMonthOf2012IsTheGoldenFile)
{
    exec(QStringLiteral("update torva_fis.apuracao_icms set atividade_preponderante = 1 where id_apuracao_icms = 86"));
    QStringList mensagens;
    const QByteArray arquivo = geraCom(efd::PerfilEFD006(), 86, &mensagens);
    confereDourado(arquivo, "efd-006-janeiro-2012.txt");
    EXPECT_EQ(mensagens, (QStringList{QStringLiteral("Processamento Concluído!")}));
    EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
    EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, leiaute210()), QStringList());
    EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute210()), QStringList());
    // 007 takes the activity and always has 1010.
    const QByteArray de007 = geraCom(efd::PerfilEFD007(), 86);
    EXPECT_TRUE(de007.contains("|A|1|\r\n|0001|")) << de007.left(200).toStdString();
    EXPECT_TRUE(de007.contains("\r\n|1001|0|\r\n|1010|"));
    EXPECT_TRUE(de007.contains("\r\n|1010|N|N|N|N|N|N|N|N|N|\r\n"));
}

// A run that fails shows no completion and leaves no file.
TEST_F(Leiaute006, AFailedRunShowsNoCompletion)
{
    exec(QStringLiteral("delete from torva_fis.configuracao_exercicio where id_configuracao_exercicio = 86"));
    efd::Entradas e = entradas(86, QStringLiteral("efd-006-falha.txt"));
    InteracaoRegistrada i;
    EXPECT_ANY_THROW(efd::Executa(efd::PerfilEFD006(), e, i));
    EXPECT_EQ(i.mensagens, (QStringList{efd::kSemConfiguracaoExercicio, QStringLiteral("Erro ao tentar gerar o arquivo!")}));
    EXPECT_FALSE(QFile::exists(e.CaminhoArquivo));
}

class Diferencas006 : public Diferencas008 {};

// One export: 1010, 1100 and 1105 as 007's, 1010 saying there is an export.
TEST_F(Diferencas006, AnExportGivesBlock1ItsDataAsIn007)
{
    exec(QString::fromUtf8(EXPORTACAO_JANEIRO));
    const QByteArray de007 = gera(efd::PerfilEFD007());
    const QByteArray de006 = gera(efd::PerfilEFD006());
    const QStringList l007 = linhasDe(de007, {QStringLiteral("1010"), QStringLiteral("1100"), QStringLiteral("1105")});
    EXPECT_FALSE(l007.isEmpty());
    EXPECT_EQ(linhasDe(de006, {QStringLiteral("1010"), QStringLiteral("1100"), QStringLiteral("1105")}), l007);
    EXPECT_TRUE(de006.contains("\r\n|1001|0|\r\n|1010|S|"));
    EXPECT_EQ(efdteste::ConfereContagens(de006), QStringList());
}

// An output's VL_MERC is the items' total only when it has a discount, else the document's
// total; nothing else of C100 differs from 007's.
TEST_F(Diferencas006, TheGoodsValueOfAnOutputByItsDiscount)
{
    exec(QString::fromUtf8(DOCUMENTOS_BLOCO_C));
    const QStringList l007 = linhasDe(gera(efd::PerfilEFD007()), {QStringLiteral("C100")});
    const QStringList l006 = linhasDe(gera(efd::PerfilEFD006()), {QStringLiteral("C100")});
    ASSERT_EQ(l006.size(), l007.size());
    int comDesconto = 0, semDesconto = 0;
    for (qsizetype i = 0; i < l007.size(); ++i) {
        SCOPED_TRACE(l007[i].toStdString());
        QStringList a = l007[i].split(u'|'), b = l006[i].split(u'|');
        if (a.value(2) == QLatin1String("1") && !a.value(12).isEmpty()) {
            const bool desconto = QString(a.value(14)).replace(u',', u'.').toDouble() > 0;
            (desconto ? comDesconto : semDesconto)++;
            EXPECT_EQ(b.value(16), desconto ? a.value(16) : a.value(12));
            b[16] = a.value(16);
        }
        EXPECT_EQ(b, a);
    }
    EXPECT_GT(comDesconto, 0);
    EXPECT_GT(semDesconto, 0);
}

// The coupons of a reduction Z: 006 takes every note of the printer's series issued on the
// reduction's day, so each of the three reductions of the 25th holds all six coupons; 007 shares
// them out by the COO numbers.
TEST_F(Diferencas006, TheCouponsOfAReductionByTheSeriesAndTheDay)
{
    exec(QString::fromUtf8(DOCUMENTOS_BLOCO_C));
    auto porReducao = [](const QByteArray& arquivo) {
        QList<std::pair<QString, QStringList>> r;
        for (const QStringList& l : efdteste::LinhasEFD(arquivo)) {
            if (l.value(0) == QLatin1String("C405"))
                r.append({l.value(1) + u'/' + l.value(4), {}});
            else if (l.value(0) == QLatin1String("C460") && !r.isEmpty())
                r.back().second << l.value(3);
        }
        return r;
    };
    const QByteArray de006 = gera(efd::PerfilEFD006());
    const auto r006 = porReducao(de006);
    const auto r007 = porReducao(gera(efd::PerfilEFD007()));
    const QStringList todos{"50", "60", "100", "150", "250", "350"};
    QStringList de007;
    ASSERT_EQ(r006.size(), r007.size());
    for (qsizetype i = 0; i < r006.size(); ++i) {
        SCOPED_TRACE(r006[i].first.toStdString());
        EXPECT_EQ(r006[i].first, r007[i].first);
        QStringList cupons = r006[i].second;
        cupons.sort();
        QStringList esperados = r006[i].first.startsWith(QLatin1String("25012024")) ? todos : QStringList();
        esperados.sort();
        EXPECT_EQ(cupons, esperados);
        de007 << r007[i].second;
    }
    de007.sort();
    QStringList ordenados = todos;
    ordenados.sort();
    EXPECT_EQ(de007, ordenados);
    EXPECT_EQ(efdteste::ConfereContagens(de006), QStringList());
}

// 0200's NCM: an item without NCM of type "04" is the marker "I" and its material padded with
// zeros to 8 (007 cuts it); an NCM stored with hyphens is written as its digits.
TEST_F(Diferencas006, TheNcmDigitsAndTheMarkerPaddedToEight)
{
    exec(QString::fromUtf8(ESTOQUE));
    auto ncm = [](const QByteArray& arquivo) {
        return linhasDe(arquivo, {QStringLiteral("0200")}).filter(QStringLiteral("|P-8|")).value(0).split(u'|').value(8);
    };
    const QDate base(2024, 1, 31);
    EXPECT_EQ(ncm(comBlocoH(efd::PerfilEFD007(), base)), QStringLiteral("I12801"));
    EXPECT_EQ(ncm(comBlocoH(efd::PerfilEFD006(), base)), QStringLiteral("00I12801"));
    exec(QStringLiteral(R"(
        insert into torva_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_ncm) values (12781, '0402-10-10');
        update torva_mat.material set id_classificacao_fiscal = 12781 where codigo_material = 12801;
    )"));
    const QByteArray arquivo = comBlocoH(efd::PerfilEFD006(), base);
    EXPECT_EQ(ncm(arquivo), QStringLiteral("04021010"));
    EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
}

// A return names itself in C113 (its operation, number and date); 007 names the document it
// returns.
TEST_F(Diferencas006, AReturnNamesItselfInC113)
{
    exec(QString::fromUtf8(DOCUMENTOS_BLOCO_C));
    exec(QStringLiteral("update torva_nfe.nota_fiscal set origem = 'DE' where id_nota_fiscal = 1001;"
                        "update torva_mat.nota_saida set origem = 'DE' where id_nota_fiscal = 1001"));
    const QString chave = QStringLiteral("35240111222333000181550010000010011000010010");
    auto c113 = [&chave](const QByteArray& arquivo) {
        QList<QStringList> r;
        bool dentro = false;
        for (const QStringList& l : efdteste::LinhasEFD(arquivo)) {
            if (l.value(0) == QLatin1String("C100"))
                dentro = l.value(8) == chave;
            else if (dentro && l.value(0) == QLatin1String("C113"))
                r << l;
        }
        return r;
    };
    const auto de007 = c113(gera(efd::PerfilEFD007()));
    const QByteArray arquivo = gera(efd::PerfilEFD006());
    const auto de006 = c113(arquivo);
    ASSERT_EQ(de007.size(), 1);
    EXPECT_EQ(de007.front().value(7), QStringLiteral("5006"));
    ASSERT_EQ(de006.size(), 1);
    EXPECT_EQ(de006.front().mid(1, 1), QStringList{QStringLiteral("1")});
    EXPECT_EQ(de006.front().value(7), QStringLiteral("1001"));
    EXPECT_EQ(de006.front().value(8), QStringLiteral("05012024"));
    EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
}

// The inventory's products at their production cost whatever basis the window would have
// offered (006 has none).
TEST_F(Diferencas006, TheInventoryAtProductionCostWhateverTheBasis)
{
    exec(QString::fromUtf8(ESTOQUE));
    QStringList h010;
    for (int base : {0, 1, 3}) {
        efd::Entradas e = entradas(100, QStringLiteral("efd-h-006-%1.txt").arg(base));
        e.GeraBlocoH = true;
        e.DataBase = QDate(2024, 1, 31);
        e.ValorUnitario = base;
        InteracaoRegistrada i;
        EXPECT_NO_THROW(efd::Executa(efd::PerfilEFD006(), e, i));
        const QStringList l = linhasDe(le(e.CaminhoArquivo), {QStringLiteral("H010")});
        EXPECT_FALSE(l.isEmpty());
        if (base == 0)
            h010 = l;
        EXPECT_EQ(l, h010) << base;
    }
}

const efdteste::TabelaLeiaute& leiaute207()
{
    static const efdteste::TabelaLeiaute t = efdteste::CarregaLeiaute207(QStringLiteral(EFD_DATA_DIR));
    return t;
}

TEST(PerfilEFD005, ParentIs006WithoutTheRegistersOfJuly2012)
{
    const efd::Perfil p = efd::PerfilEFD005();
    EXPECT_EQ(p.Codigo, QStringLiteral("005"));
    EXPECT_EQ(p.Titulo, QStringLiteral("Escrituração Fiscal Digital - V. 2.0.4B"));
    EXPECT_EQ(p.CodVer(efd::Entradas{}), QStringLiteral("005"));
    EXPECT_EQ(p.Pastas, pastas({"005", "006", "007", "008", "009", "010", "013", "014", "015", "016", "017", "018"}));
    ASSERT_NE(p.RegistroNomeado(QStringLiteral("H005")), nullptr);
    EXPECT_EQ(p.RegistroNomeado(QStringLiteral("H005"))->Campos, 3);
    EXPECT_EQ(efd::PerfilEFD006().RegistroNomeado(QStringLiteral("H005"))->Campos, 4);
    EXPECT_EQ(p.RegistroNomeado(QStringLiteral("1010")), nullptr);
    EXPECT_NE(efd::PerfilEFD006().RegistroNomeado(QStringLiteral("1010")), nullptr);
    EXPECT_EQ(p.RegistroNomeado(QStringLiteral("D195")), nullptr);
    EXPECT_NE(efd::PerfilEFD006().RegistroNomeado(QStringLiteral("D195")), nullptr);
    EXPECT_EQ(nomesPassos(p), nomesPassos(efd::PerfilEFD006()));
    confereBlocos(p);
}

class Leiaute005 : public MesVazio<85, 2012> {};

// The empty month: 006's file but for its code and its 1010, so that 1001 says no data.
TEST_F(Leiaute005, AnEmptyMonthOf2012IsTheGoldenFileWithout1010)
{
    QStringList mensagens;
    const QByteArray arquivo = geraCom(efd::PerfilEFD005(), 85, &mensagens);
    confereDourado(arquivo, "efd-005-janeiro-2012.txt");
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Processamento Concluído!")});
    EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
    EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, leiaute207()), QStringList());
    EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute207()), QStringList());
    QByteArray de006 = geraCom(efd::PerfilEFD006(), 85);
    ASSERT_TRUE(de006.contains("\r\n|1001|0|\r\n|1010|N|N|N|N|N|N|N|N|N|\r\n|1990|3|\r\n"));
    de006.replace("|0000|006|", "|0000|005|")
        .replace("|1001|0|\r\n|1010|N|N|N|N|N|N|N|N|N|\r\n|1990|3|", "|1001|1|\r\n|1990|2|")
        .replace("|9900|1010|1|\r\n", "")
        .replace("|9900|9900|26|", "|9900|9900|25|")
        .replace("|9990|29|", "|9990|28|")
        .replace("|9999|51|", "|9999|49|");
    EXPECT_EQ(de006, arquivo);
}

class Diferencas005 : public Diferencas008 {
protected:
    // The lines of the two files but their 0000, where each writes its own code, and but 006's
    // 1010 with the counts and block 1's opening that go with it.
    static QStringList semAbertura(const QByteArray& de006, const QByteArray& de005)
    {
        return diferencasEntre(de006, de005, [](const QString& t) {
            for (const char* l : {"|0000|", "|1001|", "|1010|", "|1990|", "|9900|1010|", "|9900|9900|", "|9990|", "|9999|"})
                if (t.startsWith(QLatin1String(l)))
                    return false;
            return true;
        });
    }
};

// The inventory: H005 ends with its total, without the reason 006 writes; H010 and every other
// line are 006's.
TEST_F(Diferencas005, H005WithoutTheReasonOfTheInventory)
{
    exec(QString::fromUtf8(ESTOQUE));
    const QDate base(2024, 1, 31);
    const QByteArray de006 = comBlocoH(efd::PerfilEFD006(), base);
    const QByteArray de005 = comBlocoH(efd::PerfilEFD005(), base);
    const QString h005 = linhasDe(de006, {QStringLiteral("H005")}).value(0);
    ASSERT_TRUE(h005.startsWith(QLatin1String("|H005|31012024|")) && h005.endsWith(QLatin1String("|01|"))) << h005.toStdString();
    EXPECT_EQ(semAbertura(de006, de005), (QStringList{u'-' + h005, u'+' + h005.chopped(3)}));
    EXPECT_FALSE(linhasDe(de005, {QStringLiteral("H010")}).isEmpty());
    EXPECT_EQ(efdteste::ConfereContagens(de005), QStringList());
    EXPECT_EQ(efdteste::ConfereLeiaute(de005, leiaute207()), QStringList());
}

// A foreign importer: its 0150 line has no municipality (006 writes it) and its entity's country.
// Its export's only note cancelled, neither 006 nor 005 declares the export.
TEST_F(Diferencas005, AForeignImporterAndAnExportWhoseOnlyNoteIsCancelled)
{
    exec(QString::fromUtf8(EXPORTACAO_JANEIRO));
    exec(QStringLiteral("update torva_fis.pais set codigo_bacen = '2496' where id_pais = 9301;"
                        "update torva_ven.entidade set tipo_entidade = 'E', uf = 'EX', id_pais = 9301 where id_entidade = 9321"));
    const QByteArray de006 = gera(efd::PerfilEFD006());
    const QByteArray de005 = gera(efd::PerfilEFD005());
    QStringList importador = linhasDe(de006, {QStringLiteral("0150")}).filter(QStringLiteral("|0150|9321|")).value(0).split(u'|');
    ASSERT_EQ(importador.value(8), QStringLiteral("3509502"));
    EXPECT_EQ(importador.value(4), QStringLiteral("02496"));
    importador[8] = QString();
    EXPECT_EQ(semAbertura(de006, de005),
              (QStringList{u'-' + linhasDe(de006, {QStringLiteral("0150")}).filter(QStringLiteral("|0150|9321|")).value(0),
                           u'+' + importador.join(u'|')}));
    EXPECT_TRUE(de005.contains("\r\n|1001|0|\r\n|1100|"));

    exec(QStringLiteral("update torva_nfe.nota_fiscal set situacao = 'C' where id_nota_fiscal = 9311"));
    const QByteArray cancelada = gera(efd::PerfilEFD005());
    EXPECT_EQ(linhasDe(cancelada, {QStringLiteral("1100"), QStringLiteral("1105")}), QStringList());
    EXPECT_TRUE(cancelada.contains("\r\n|1001|1|\r\n|1990|2|"));
    EXPECT_EQ(semAbertura(gera(efd::PerfilEFD006()), cancelada), QStringList());
    EXPECT_EQ(efdteste::ConfereContagens(cancelada), QStringList());
}

// C100's IND_PGTO and IND_FRT and D100's IND_FRT are the documents' stored indicators, the
// payment form and the freight mode as they stand where none is stored; 006 writes the payment
// form and maps the mode. A cancelled document leaves both blank in either layout.
TEST_F(Diferencas005, ThePaymentAndFreightIndicatorsAsStored)
{
    exec(QString::fromUtf8(DOCUMENTOS_BLOCO_C));
    exec(QStringLiteral(R"(
        update torva_nfe.nota_fiscal set ind_pgto = '2', identificador_frete = '9' where id_nota_fiscal = 1001;
        update torva_nfe.nota_fiscal set identificador_frete = '0' where id_nota_fiscal = 1004;
        update torva_nfe.nota_fiscal set ind_pgto = '1', identificador_frete = '1' where id_nota_fiscal = 1002;
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie,
            numero_documento, data_emissao, data_saida_entrada, valor_total, total_produtos, situacao, modalidade_frete,
            identificador_frete, id_entidade_dest) values
          (12891, 10, 1, 0, '57', '1', 891, '2024-01-08', '2024-01-08', 100, 100, 'A', 0, '2', 601),
          (12892, 10, 0, 1, '57', '2', 892, '2024-01-09', '2024-01-10', 60, 60, 'A', 1, null, 602);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, unidade_medida, quantidade, total_item, cfop) values
          (12891, 12891, 'FRETE', 'UN', 1, 100, 5353), (12892, 12892, 'FRETE', 'UN', 1, 60, 1353);
        insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa) values (12891, 12891, 10);
        insert into torva_mat.nota_entrada (sequencial_nota_entrada, id_nota_fiscal, codigo_empresa, nota_entrada) values
          (12892, 12892, 10, '892');
    )"));
    const QByteArray de006 = gera(efd::PerfilEFD006());
    const QByteArray de005 = gera(efd::PerfilEFD005());
    const struct {
        const char* registro;
        const char* numero;
        int numeroEm, pagamentoEm, freteEm;  // the fields' places in the line (0: none)
        const char *pagamento006, *frete006, *pagamento005, *frete005;
    } casos[] = {
        {"C100", "1001", 8, 13, 17, "0", "1", "2", "9"},   // both stored
        {"C100", "1007", 8, 13, 17, "0", "2", "0", "1"},   // none stored: the form and the mode
        {"C100", "5004", 8, 13, 17, "1", "2", "1", "0"},   // an input's stored freight
        {"C100", "1002", 8, 13, 17, "", "", "", ""},       // cancelled
        {"D100", "891", 9, 0, 17, nullptr, "1", nullptr, "2"},
        {"D100", "892", 9, 0, 17, nullptr, "2", nullptr, "1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.registro) + ' ' + c.numero);
        auto linha = [&c](const QByteArray& arquivo) {
            for (const QString& l : linhasDe(arquivo, {QString::fromLatin1(c.registro)}))
                if (l.split(u'|').value(c.numeroEm) == QLatin1String(c.numero))
                    return l.split(u'|');
            return QStringList();
        };
        QStringList a = linha(de006), b = linha(de005);
        ASSERT_FALSE(a.isEmpty());
        if (c.pagamentoEm) {
            EXPECT_EQ(a.value(c.pagamentoEm), QLatin1String(c.pagamento006));
            EXPECT_EQ(b.value(c.pagamentoEm), QLatin1String(c.pagamento005));
            b[c.pagamentoEm] = a.value(c.pagamentoEm);
        }
        EXPECT_EQ(a.value(c.freteEm), QLatin1String(c.frete006));
        EXPECT_EQ(b.value(c.freteEm), QLatin1String(c.frete005));
        b[c.freteEm] = a.value(c.freteEm);
        EXPECT_EQ(b, a);
    }
    EXPECT_EQ(linhasDe(de005, {QStringLiteral("C100")}).size(), linhasDe(de006, {QStringLiteral("C100")}).size());
    EXPECT_EQ(efdteste::ConfereContagens(de005), QStringList());
}

// E111 of an item whose historic code has type "E", reversed or not: no code (006 writes the
// state and "049999" or "149999"); the other types' codes are 006's.
TEST_F(Diferencas005, NoAdjustmentCodeForAnItemOfTypeE)
{
    exec(QStringLiteral(R"(
        insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, extra_apuracao, efd_gia) values
          (12851, 'OUTROS DEBITOS', 'D', 0, 0, 0), (12852, 'ESTORNO DE CREDITOS', 'C', 1, 0, 0),
          (12853, 'DEDUCAO', 'E', 0, 0, 0), (12854, 'DEDUCAO ESTORNADA', 'E', 1, 0, 0);
        insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor,
            observacao, origem, codigo_ajuste, automatico) values
          (12861, 100, 12851, 1, null, 'M', 'SP000001', 0), (12862, 100, 12852, 2, null, 'M', 'SP010001', 0),
          (12863, 100, 12853, 3, null, 'M', 'SP040001', 0), (12864, 100, 12854, 4, null, 'M', 'SP140001', 0);
    )"));
    const QByteArray de006 = gera(efd::PerfilEFD006());
    const QByteArray de005 = gera(efd::PerfilEFD005());
    EXPECT_EQ(linhasDe(de006, {QStringLiteral("E111")}),
              (QStringList{"|E111|SP009999|OUTROS DEBITOS|1|", "|E111|SP019999|ESTORNO DE CREDITOS|2|", "|E111|SP049999|DEDUCAO|3|",
                           "|E111|SP149999|DEDUCAO ESTORNADA|4|"}));
    EXPECT_EQ(semAbertura(de006, de005),
              (QStringList{"-|E111|SP049999|DEDUCAO|3|", "-|E111|SP149999|DEDUCAO ESTORNADA|4|", "+|E111||DEDUCAO|3|",
                           "+|E111||DEDUCAO ESTORNADA|4|"}));
    EXPECT_EQ(efdteste::ConfereContagens(de005), QStringList());
}

// The windows of layouts 007, 006 and 005 through the launcher's entries, E3 with the block-1010
// flag and E2 without it: no ledger account and no inactive-items option; 006 and 005 without
// unit-value basis or price table; the H010 switch opens the window and leaves the grid empty
// until a load.
class JanelasEFD007a005 : public MesLeiaute {
protected:
    void SetUp() override
    {
        EFDTeste::SetUp();
        insereJaneiro(87, 2013, true);
        insereJaneiro(86, 2012, true);
    }
    void TearDown() override
    {
        retira(87);
        retira(86);
    }
};

TEST_F(JanelasEFD007a005, LauncherEntriesOpenTheWindowsWithoutAccount)
{
    RegistraExportacaoEFD211();
    RegistraExportacaoEFD209B();
    RegistraExportacaoEFD204B();
    const struct {
        const char* codigo;
        const char* classe;
        bool comBloco1010;  // the E3 entry, else E2
        qint64 id;
        int ano;
        const char* titulo;
        bool comValorUnitario;
        const char* dourado;
    } casos[] = {
        {"007", "TF_ExportacaoEFD211", true, 87, 2013, "Escrituração Fiscal Digital - V. 2.0.11", true, "efd-007-janeiro-2013.txt"},
        {"006", "TF_ExportacaoEFD209B", false, 86, 2012, "Escrituração Fiscal Digital - V. 2.0.9B", false, "efd-006-janeiro-2012.txt"},
        {"005", "TF_ExportacaoEFD204B", false, 86, 2012, "Escrituração Fiscal Digital - V. 2.0.4B", false, "efd-005-janeiro-2012.txt"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        const QString classe = QString::fromLatin1(c.classe), codigo = QString::fromLatin1(c.codigo);
        std::function<TExportacaoEFDE2> e2;
        std::function<TExportacaoEFDE3> e3;
        if (c.comBloco1010) {
            e3 = Fabricas::Busca<TExportacaoEFDE3>(classe);
            EXPECT_THROW(Fabricas::Busca<TExportacaoEFDE4>(classe), EFabrica);
        } else {
            e2 = Fabricas::Busca<TExportacaoEFDE2>(classe);
            EXPECT_THROW(Fabricas::Busca<TExportacaoEFDE3>(classe), EFabrica);
        }
        ASSERT_TRUE(e2 || e3);
        const QString arquivo = caminho(QStringLiteral("entrada-%1.txt").arg(codigo));
        ui::DialogScript dialogos;
        TContextoApuracao contexto;
        QString aberta, titulo;
        int bloco1010 = -1;
        QVariant conta = 1;
        dialogos.OnModal([&](ui::Form& f) {
            auto* w = dynamic_cast<TF_ExportacaoEFD316*>(&f);
            ASSERT_NE(w, nullptr);
            aberta = QString::fromLatin1(w->metaObject()->className());
            titulo = w->Caption();
            bloco1010 = w->v_geraBloco1010;
            conta = w->vconta_contabil;
            EXPECT_EQ(w->size(), QSize(835, 350));
            EXPECT_TRUE(w->grab().save(QStringLiteral(EFD_BUILD_DIR "/efd-janela-%1.png").arg(codigo)));
            w->CheckBox2->SetChecked(true);
            EXPECT_FALSE(w->CheckBox1->Checked());
            QApplication::processEvents();
            esperaQueCaiba(*w);
            EXPECT_TRUE(w->grab().save(QStringLiteral(EFD_BUILD_DIR "/efd-janela-%1-blocoh.png").arg(codigo)));
            for (QWidget* x : std::initializer_list<QWidget*>{w->DBEdtConta, w->b_conta_contabil, w->lblContaContabil, w->chkItensInativos})
                EXPECT_FALSE(x->isVisibleTo(w)) << x->objectName().toStdString();
            for (QWidget* x : std::initializer_list<QWidget*>{w->cxRadioGroup2ValorUnitario, w->lblValorUnitarioBaseado})
                EXPECT_EQ(x->isVisibleTo(w), c.comValorUnitario) << x->objectName().toStdString();
            if (!c.comValorUnitario)
                for (QWidget* x : std::initializer_list<QWidget*>{w->L_TabelaPreco, w->Ed_TabelaPreco, w->Btn_TabelaPreco})
                    EXPECT_FALSE(x->isVisibleTo(w)) << x->objectName().toStdString();
            w->CheckBox1->SetChecked(true);
            EXPECT_EQ(w->size(), QSize(835, 621));
            QApplication::processEvents();
            esperaQueCaiba(*w);
            EXPECT_FALSE(w->Q_InventarioEFD->Active());
            EXPECT_TRUE(w->grab().save(QStringLiteral(EFD_BUILD_DIR "/efd-janela-%1-h010.png").arg(codigo)));
            w->CheckBox2->SetChecked(false);
            w->B_Imprime->Click();
            f.SetModalResult(ui::mrCancel);
        });
        const QDate inicio(c.ano, 1, 1), fim(c.ano, 1, 31);
        EXPECT_TRUE(e3 ? e3(QCoreApplication::instance(), contexto, 10, c.id, 1, inicio, fim, arquivo)
                       : e2(QCoreApplication::instance(), contexto, 10, c.id, inicio, fim, arquivo));
        EXPECT_EQ(aberta, classe);
        EXPECT_EQ(titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(bloco1010, c.comBloco1010 ? 1 : 0);
        EXPECT_TRUE(conta.isNull());
        const QStringList mostradas = dialogos.Messages();
        EXPECT_EQ(mostradas.value(mostradas.size() - 1), QStringLiteral("Processamento Concluído!"));
        EXPECT_EQ(le(arquivo), dourado(c.dourado));
    }
}

}  // namespace
