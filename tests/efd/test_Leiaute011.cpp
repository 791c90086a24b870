// Layout 011 through the engine: its profile on layout 012, an empty month of 2017 as its golden
// file against the 2017 guide's field table, the launcher's entry for its window and the window's
// lock of the H010 editor, and what 011 writes differently over small fixtures (each exported as
// 011 and as 012).
#include "ArvoreEFD.h"
#include "MesLeiaute.h"
#include "TesteTransacional.h"

#include "U_ExportacaoEFD219.h"
#include "U_TextoSQL.h"
#include "layouts/Leiaute011.h"
#include "layouts/Leiaute012.h"
#include "ui/Controls.h"
#include "ui/Handler.h"

#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <optional>

namespace {

const efdteste::TabelaLeiaute& leiaute219()
{
    static const efdteste::TabelaLeiaute t = efdteste::CarregaLeiaute219(QStringLiteral(EFD_DATA_DIR));
    return t;
}

TEST(PerfilEFD011, ParentIs012WithItsOwnFolderFirst)
{
    const efd::Perfil p = efd::PerfilEFD011();
    EXPECT_EQ(p.Codigo, QStringLiteral("011"));
    EXPECT_EQ(p.Titulo, QStringLiteral("Escrituração Fiscal Digital - V. 2.0.19"));
    EXPECT_EQ(p.CodVer(efd::Entradas{}), QStringLiteral("011"));
    QStringList pastas;
    for (const char* c : {"011", "012", "013", "014", "015", "016", "017", "018"})
        pastas << efd::PastaLeiaute(QString::fromLatin1(c));
    EXPECT_EQ(p.Pastas, pastas);
    EXPECT_EQ(p.EscopoGrupo, QStringLiteral("E"));
    EXPECT_EQ(p.ChavesLimpas, (std::vector<int>{2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_FALSE(p.GradeInventarioTerceiros);
    // Every named block the profile switches is one its statement has.
    for (auto c = p.BlocosSQL.constBegin(); c != p.BlocosSQL.constEnd(); ++c) {
        const QString texto = ::TextoSQL(c.key(), p.Pastas);
        for (auto b = c->constBegin(); b != c->constEnd(); ++b)
            EXPECT_TRUE(texto.contains(QStringLiteral("/*") + b.key() + u'(')) << qPrintable(c.key() + u' ' + b.key());
    }
    for (const QString& nome : p.Consultas())
        EXPECT_NO_THROW(p.TextoConsulta(nome)) << nome.toStdString();
    // The tree, blocks and keys are 012's; D100 and K220 are shorter.
    const efd::Perfil pai = efd::PerfilEFD012();
    EXPECT_EQ(efdteste::RegistrosDaArvore(p), efdteste::RegistrosDaArvore(pai));
    const struct {
        const char* registro;
        int campos;
        int doPai;
    } campos[] = {{"D100", 23, 25}, {"K220", 5, 6}, {"C170", 37, 37}, {"1010", 10, 10}, {"G130", 8, 8}, {"G140", 3, 3}};
    for (const auto& c : campos) {
        ASSERT_NE(p.RegistroNomeado(QString::fromLatin1(c.registro)), nullptr) << c.registro;
        EXPECT_EQ(p.RegistroNomeado(QString::fromLatin1(c.registro))->Campos, c.campos) << c.registro;
        EXPECT_EQ(pai.RegistroNomeado(QString::fromLatin1(c.registro))->Campos, c.doPai) << c.registro;
    }
    EXPECT_EQ(p.RegistroNomeado(QStringLiteral("C191")), nullptr);
}

// The field table of the 2017 guide (the extractor's structured table of guide 2.0.20) has the
// counts of 011's registers, and where the guide's own table of 2.0.19 (the caption's) read a
// field of a register 011 writes, the two agree: the same name (or the start of it, where the
// guide's table cut it), type, size and decimals. Left out: E310, whose 2017 form (DIFAL and FCP
// apart) replaced the 2016 one of 2.0.19, and 9999, whose rows the guide's table misreads.
TEST(PerfilEFD011, TheFieldTableOf2017AgreesWithTheGuideOfTheCaption)
{
    const efdteste::TabelaLeiaute& t = leiaute219();
    const struct {
        const char* registro;
        int campos;
    } contagens[] = {{"D100", 23}, {"K220", 5}, {"C170", 37}, {"C113", 10}, {"1010", 10}, {"G130", 8}, {"G140", 3}};
    for (const auto& c : contagens)
        EXPECT_EQ(t.value(QString::fromLatin1(c.registro)).size(), std::size_t(c.campos)) << c.registro;
    EXPECT_FALSE(t.contains(QStringLiteral("C191")));

    QFile f(QStringLiteral(EFD_DATA_DIR "/guia-2.0.19_campos.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList escritos = efdteste::RegistrosDaArvore(efd::PerfilEFD011()) +
                                 QStringList{QStringLiteral("0990"), QStringLiteral("9001"), QStringLiteral("9900"),
                                             QStringLiteral("9990")};
    const auto semSinais = [](QString s) { return s.normalized(QString::NormalizationForm_D).remove(QRegularExpression(QStringLiteral("[^A-Z0-9]"))); };
    int conferidos = 0;
    f.readLine();
    while (!f.atEnd()) {
        // guia_version, register, index, field, type, size, dec, required, …, parse_ok
        const QStringList c = QString::fromUtf8(f.readLine()).trimmed().split(u',');
        const QString reg = c.value(1);
        const int indice = c.value(2).toInt();
        if (c.value(11) != QLatin1String("yes") || indice < 2 || !escritos.contains(reg) || reg == QLatin1String("E310"))
            continue;
        SCOPED_TRACE((reg + u' ' + c.value(2) + u' ' + c.value(3)).toStdString());
        const std::vector<efdteste::CampoLeiaute>& campos = t.value(reg);
        ASSERT_LE(indice, int(campos.size()));
        const efdteste::CampoLeiaute& campo = campos[std::size_t(indice - 1)];
        EXPECT_TRUE(semSinais(campo.nome).startsWith(semSinais(c.value(3)))) << campo.nome.toStdString();
        EXPECT_EQ(campo.tipo, c.value(4));
        QString tamanho = c.value(5);
        const bool exato = tamanho.endsWith(u'*');
        if (exato)
            tamanho.chop(1);
        EXPECT_EQ(campo.tamanho, tamanho.toInt());
        EXPECT_EQ(campo.exato, exato);
        EXPECT_EQ(campo.decimais, c.value(6).toInt());
        ++conferidos;
    }
    EXPECT_GT(conferidos, 500);
}

// January 2017 of company 10, with its exercise of 2017: the fixture has nothing dated then.
class Leiaute011 : public MesLeiaute {
protected:
    void SetUp() override
    {
        EFDTeste::SetUp();
        insereJaneiro(110, 2017, true);
    }
    void TearDown() override { retira(110); }
};

TEST_F(Leiaute011, AnEmptyMonthOf2017IsTheGoldenFile)
{
    QStringList mensagens;
    const QByteArray arquivo = geraCom(efd::PerfilEFD011(), 110, &mensagens);
    confereDourado(arquivo, "efd-011-janeiro-2017.txt");
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Processamento Concluído!")});
    EXPECT_TRUE(arquivo.startsWith("|0000|011|0|01012017|31012017|"));
    EXPECT_FALSE(arquivo.contains("|B001|"));
    EXPECT_TRUE(arquivo.contains("\r\n|1010|N|N|N|N|N|N|N|N|N|\r\n"));
    EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
    EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, leiaute219()), QStringList());
    EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute219()), QStringList());
}

// The launcher's entry for "011" opens the window of layout 011, whose button writes its file.
class JanelaEFD011 : public Leiaute011 {
protected:
    std::unique_ptr<TF_ExportacaoEFD219> janela()
    {
        return std::make_unique<TF_ExportacaoEFD219>(nullptr, 10, 110, 0, QDate(2017, 1, 1), QDate(2017, 1, 31),
                                                     caminho(QStringLiteral("janela-011.txt")), QVariant());
    }
};

TEST_F(JanelaEFD011, LauncherEntryOpensTheWindowOfLayout011AndWritesItsFile)
{
    RegistraExportacaoEFD219();
    const QString arquivo = caminho(QStringLiteral("entrada-011.txt"));
    EXPECT_EQ(pelaEntrada<TF_ExportacaoEFD219>(QStringLiteral("TF_ExportacaoEFD219"), 110, 2017, arquivo),
              QStringLiteral("Escrituração Fiscal Digital - V. 2.0.19"));
    EXPECT_EQ(le(arquivo), dourado("efd-011-janeiro-2017.txt"));
}

// The window at its default size, for a person to look at.
TEST_F(JanelaEFD011, TheWindowOf2017AtItsDefaultSize)
{
    auto w = janela();
    w->FormShow();
    EXPECT_EQ(w->Caption(), QStringLiteral("Escrituração Fiscal Digital - V. 2.0.19"));
    EXPECT_EQ(w->size(), QSize(957, 340));
    EXPECT_TRUE(w->grab().save(QStringLiteral(EFD_BUILD_DIR "/efd-janela-011.png")));
}

// H010 editing is locked from the company's block-K start date on: the base date against it,
// the period end when the date is left empty, and never without a start date.
TEST_F(JanelaEFD011, TheEditorIsLockedFromTheCompanysBlockKStart)
{
    const struct {
        const char* caso;
        std::optional<QDate> inicio;
        QDate base;
        bool travada;
    } casos[] = {
        {"base date before the start", QDate(2017, 1, 15), QDate(2017, 1, 14), false},
        {"base date on the start", QDate(2017, 1, 15), QDate(2017, 1, 15), true},
        {"base date after the start", QDate(2017, 1, 15), QDate(2017, 1, 31), true},
        {"empty base date: the period end", QDate(2017, 1, 15), QDate(), true},
        {"no start date", std::nullopt, QDate(2017, 1, 31), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        auto w = janela();
        w->FormShow();
        w->v_DataVigenciaBlocoK = c.inicio ? QVariant(*c.inicio) : QVariant();
        ui::Run([&] {
            w->cxdDataBase->SetDate(c.base);
            w->CheckBox2->SetChecked(true);
            w->cxdDataBaseExit();
        });
        EXPECT_EQ(w->chkRegistroH010->isEnabled(), !c.travada);
        EXPECT_EQ(w->chkRegistroH010->Checked(), !c.travada);
    }
}

// January 2024 of company 10 (the rows of EFDTeste), each test's rows gone with its
// transaction; each fixture exported as 012 and as 011.
class Blocos011 : public TesteTransacional {
protected:
    void geraAmbos()
    {
        de012 = gera(efd::PerfilEFD012());
        de011 = gera(efd::PerfilEFD011());
        EXPECT_EQ(efdteste::ConfereContagens(de011), QStringList());
    }
    // The fields of the register's lines of a file, in file order.
    static std::vector<QStringList> camposDe(const QByteArray& arquivo, const QString& registro)
    {
        std::vector<QStringList> r;
        for (const QStringList& l : efdteste::LinhasEFD(arquivo))
            if (l.value(0) == registro)
                r.push_back(l);
        return r;
    }
    QByteArray de012, de011;

    // A customer, an item, the sales nature and an observation that starts with blanks, has a CR
    // inside and is longer than 247 characters.
    static constexpr const char* CADASTRO = R"(
        insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('UN', 'UNIDADE') on conflict do nothing;
        insert into torva_mat.natureza_operacao (codigo_natureza_operacao, nome) values (5102, 'VENDA DE MERCADORIA')
          on conflict do nothing;
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, cep) values
          (1101, 1101, 'CLIENTE ONZE LTDA', '55.666.777/0001-88', 'J', 'SP', '01310-100');
        insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida) values
          (11001, 'PECA ONZE', 'P', 'UN');
        insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao) values
          (11001, 'P-11', 11001, 1, 'PECA ONZE');
    )";
    static QString observacaoLonga() { return QStringLiteral("   PRIMEIRA PARTE' || chr(13) || repeat('X', 300) || '"); }
};

// Outputs of freight modes 0, 1, 2 and 9 and an NFC-e; the first output's item with an account
// and IND_MOV 0 and an observation of blanks, a CR and more than 247 characters, which a CT-e
// carries too. 011 writes an output's mode in the guide's codes, IND_MOV 1 and no account, and
// cuts the observation after trimming it.
TEST_F(Blocos011, BlockCOfThe2017Guide)
{
    exec(QString::fromUtf8(CADASTRO));
    exec(QStringLiteral(R"(
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie,
            numero_documento, data_emissao, data_saida_entrada, valor_total, situacao, id_entidade_dest, modalidade_frete,
            gerarregistroitem) values
          (11101, 10, 1, 0, '55', '1', 11101, '2024-01-05', '2024-01-05', 100, 'A', 1101, 0, 1),
          (11102, 10, 1, 0, '55', '1', 11102, '2024-01-06', '2024-01-06', 100, 'A', 1101, 1, 0),
          (11103, 10, 1, 0, '55', '1', 11103, '2024-01-07', '2024-01-07', 100, 'A', 1101, 2, 0),
          (11104, 10, 1, 0, '55', '1', 11104, '2024-01-08', '2024-01-08', 100, 'A', 1101, 9, 0),
          (11105, 10, 1, 0, '65', '2', 11105, '2024-01-09', '2024-01-09', 100, 'A', null, 0, 0),
          (11106, 10, 1, 0, '57', '1', 11106, '2024-01-10', '2024-01-10', 100, 'A', 1101, 0, 0);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, unidade_medida,
            quantidade, total_item, valor_contabil, cfop, cst_icms, aliquota_icms, base_calculo_icms, valor_icms, ind_mov,
            cod_cta_item) values
          (11101, 11101, 'P-11', 11001, 'UN', 1, 100, 100, 5102, 0, 18, 100, 18, 0, '1.1.01'),
          (11102, 11102, 'P-11', 11001, 'UN', 1, 100, 100, 5102, 0, 18, 100, 18, null, null),
          (11103, 11103, 'P-11', 11001, 'UN', 1, 100, 100, 5102, 0, 18, 100, 18, null, null),
          (11104, 11104, 'P-11', 11001, 'UN', 1, 100, 100, 5102, 0, 18, 100, 18, null, null),
          (11105, 11105, 'P-11', 11001, 'UN', 1, 100, 100, 5102, 0, 18, 100, 18, null, null),
          (11106, 11106, 'FRETE', null, 'UN', 1, 100, 100, 5353, 0, 12, 100, 12, null, null);
        insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa) values
          (11101, 11101, 10), (11102, 11102, 10), (11103, 11103, 10), (11104, 11104, 10), (11105, 11105, 10),
          (11106, 11106, 10);
        insert into torva_fis.observacao_livro (id_observacao_livro, id_nota_fiscal, descricao) values
          (1100001, 11101, '%1'), (1100002, 11106, '%1');
    )").arg(observacaoLonga()));
    geraAmbos();
    // IND_FRT of each output: 011 against 012.
    const struct {
        const char* documento;
        const char* de011;
        const char* de012;
    } fretes[] = {{"11101", "1", "0"}, {"11102", "2", "1"}, {"11103", "0", "2"}, {"11104", "9", "9"}, {"11105", "9", "9"}};
    for (const auto& f : fretes) {
        SCOPED_TRACE(f.documento);
        for (const auto& [arquivo, esperado] : {std::pair{&de011, f.de011}, std::pair{&de012, f.de012}}) {
            QString modo = QStringLiteral("<sem C100>");
            for (const QStringList& l : camposDe(*arquivo, QStringLiteral("C100")))
                if (l.value(7) == QLatin1String(f.documento))
                    modo = l.value(16);
            EXPECT_EQ(modo, QLatin1String(esperado)) << (arquivo == &de011 ? "011" : "012");
        }
    }
    // C170 of the first output: IND_MOV and COD_CTA.
    const auto c170de011 = camposDe(de011, QStringLiteral("C170")), c170de012 = camposDe(de012, QStringLiteral("C170"));
    ASSERT_EQ(c170de011.size(), 1u);
    ASSERT_EQ(c170de012.size(), 1u);
    EXPECT_EQ(c170de012[0].value(8) + u'|' + c170de012[0].value(36), QStringLiteral("0|1.1.01"));
    EXPECT_EQ(c170de011[0].value(8) + u'|' + c170de011[0].value(36), QStringLiteral("1|"));
    EXPECT_EQ(c170de011[0].size(), 37);
    // The observation: 012 cuts it before trimming, 011 after; D195 trims before the cut in both.
    const QString cortada = QStringLiteral("PRIMEIRA PARTE ") + QString(232, u'X');
    EXPECT_EQ(diferencas(de012, de011, QStringLiteral("C195")),
              (QStringList{QStringLiteral("-|C195|100001|PRIMEIRA PARTE %1|").arg(QString(229, u'X')),
                           QStringLiteral("+|C195|100001|%1|").arg(cortada)}));
    for (const QByteArray* arquivo : {&de011, &de012})
        EXPECT_EQ(linhasDe(*arquivo, {QStringLiteral("D195")}), QStringList{QStringLiteral("|D195|100002|%1|").arg(cortada)});
    EXPECT_EQ(efdteste::ConfereLeiaute(de011, leiaute219(), {QStringLiteral("C100"), QStringLiteral("C170"), QStringLiteral("C195"),
                                                             QStringLiteral("D195")}),
              QStringList());
}

// A CT-e with its start and end cities, its item's account and a complementary text, and a
// communication bill with an item account: 011's D100 has 23 fields, ending with COD_INF and an
// empty COD_CTA, and its D500 no account.
TEST_F(Blocos011, BlockDOfThe2017Guide)
{
    exec(QString::fromUtf8(CADASTRO));
    exec(QStringLiteral(R"(
        insert into torva_fin.cidade (id_cidade, codigo, codigo_municipio_ibge, uf, descricao) values
          (11901, 1191, 3304557, 'RJ', 'RIO DE JANEIRO');
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie,
            numero_documento, data_emissao, data_saida_entrada, valor_total, situacao, id_entidade_dest, modalidade_frete,
            inf_complementares) values
          (11201, 10, 1, 0, '57', '1', 11201, '2024-01-05', '2024-01-05', 500, 'A', 1101, 0, 'FRETE CIF'),
          (11202, 10, 1, 0, '21', '1', 11202, '2024-01-06', '2024-01-06', 80, 'A', 1101, null, null);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, unidade_medida, quantidade, total_item,
            valor_contabil, cfop, cst_icms, aliquota_icms, base_calculo_icms, valor_icms, cod_cta_item) values
          (11201, 11201, 'FRETE', 'UN', 1, 500, 500, 5353, 0, 12, 500, 60, '3.1.01'),
          (11202, 11202, 'SERVICO', 'UN', 1, 80, 80, 5303, 0, 25, 80, 20, '3.1.02');
        insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa) values
          (11201, 11201, 10), (11202, 11202, 10);
        insert into torva_fis.cte (sequencial_nota_saida, chave_acesso, id_cidade_inicio_prestacao, id_cidade_fim_prestacao) values
          (11201, '35240111222333000181570010000112011000112010', 11901, 11901);
    )"));
    geraAmbos();
    const auto d100de011 = camposDe(de011, QStringLiteral("D100")), d100de012 = camposDe(de012, QStringLiteral("D100"));
    ASSERT_EQ(d100de011.size(), 1u);
    ASSERT_EQ(d100de012.size(), 1u);
    EXPECT_EQ(d100de012[0].size(), 25);
    EXPECT_EQ(d100de012[0].value(22), QStringLiteral("3.1.01"));
    ASSERT_EQ(d100de011[0].size(), 23);
    EXPECT_EQ(d100de011[0].value(21), QStringLiteral("011201"));
    EXPECT_EQ(d100de011[0].value(22), QString());
    // The rest of the line is 012's.
    EXPECT_EQ(d100de011[0].mid(0, 22), d100de012[0].mid(0, 22));
    const auto d500de011 = camposDe(de011, QStringLiteral("D500")), d500de012 = camposDe(de012, QStringLiteral("D500"));
    ASSERT_EQ(d500de011.size(), 1u);
    ASSERT_EQ(d500de012.size(), 1u);
    EXPECT_EQ(d500de012[0].value(22), QStringLiteral("3.1.02"));
    QStringList semConta = d500de012[0];
    semConta[22] = QString();
    EXPECT_EQ(d500de011[0], semConta);
    EXPECT_EQ(efdteste::ConfereLeiaute(de011, leiaute219(), {QStringLiteral("D100"), QStringLiteral("D500")}), QStringList());
}

// 0460 of observations of outputs: one alone, two whose ids end in the same six digits with the
// same text, and two such with different texts. 011 writes a line per code and text, so the last
// pair gives two lines of one code, which the reference check reports; 012 one per code.
TEST_F(Blocos011, ObservationsPerCodeAndText)
{
    exec(QString::fromUtf8(CADASTRO));
    exec(QStringLiteral(R"(
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie,
            numero_documento, data_emissao, data_saida_entrada, valor_total, situacao, id_entidade_dest) values
          (11301, 10, 1, 0, '55', '1', 11301, '2024-01-05', '2024-01-05', 100, 'A', 1101),
          (11302, 10, 1, 0, '55', '1', 11302, '2024-01-06', '2024-01-06', 100, 'A', 1101);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, unidade_medida,
            quantidade, total_item, valor_contabil, cfop, cst_icms, aliquota_icms, base_calculo_icms, valor_icms) values
          (11301, 11301, 'P-11', 11001, 'UN', 1, 100, 100, 5102, 0, 18, 100, 18),
          (11302, 11302, 'P-11', 11001, 'UN', 1, 100, 100, 5102, 0, 18, 100, 18);
        insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa) values
          (11301, 11301, 10), (11302, 11302, 10);
        insert into torva_fis.observacao_livro (id_observacao_livro, id_nota_fiscal, descricao) values
          (1113001, 11301, 'SOZINHA'),
          (1113002, 11301, ' MESMO TEXTO'), (2113002, 11302, 'MESMO TEXTO '),
          (1113003, 11301, 'TEXTO UM'), (2113003, 11302, 'TEXTO DOIS');
    )"));
    geraAmbos();
    EXPECT_EQ(linhasDe(de012, {QStringLiteral("0460")}),
              (QStringList{QStringLiteral("|0460|113001|SOZINHA|"), QStringLiteral("|0460|113002|MESMO TEXTO|"),
                           QStringLiteral("|0460|113003|TEXTO UM|")}));
    EXPECT_EQ(linhasDe(de011, {QStringLiteral("0460")}),
              (QStringList{QStringLiteral("|0460|113001|SOZINHA|"), QStringLiteral("|0460|113002|MESMO TEXTO|"),
                           QStringLiteral("|0460|113003|TEXTO DOIS|"), QStringLiteral("|0460|113003|TEXTO UM|")}));
    EXPECT_EQ(efdteste::ConfereReferencias(de012, leiaute219()), QStringList());
    EXPECT_EQ(efdteste::ConfereReferencias(de011, leiaute219()), QStringList{QStringLiteral("0460: códigos repetidos")});
}

// A manual and a FEEF debit item, DIFAL rows of two states and a third state in the 0015 work
// table (an ST output to Rio de Janeiro, whose substitute is registered): 011 counts both items
// among the adjustments, has no special debits and no FEEF obligation, describes each item by
// its historic code and writes E300 for the DIFAL states alone.
TEST_F(Blocos011, BlockEOfThe2017Guide)
{
    exec(QString::fromUtf8(CADASTRO));
    exec(QStringLiteral(R"(
        delete from torva_fis.substituto_tributario;
        insert into torva_fis.substituto_tributario (uf, inscricao_estadual) values ('RJ', '81.265.04-6');
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf) values
          (1102, 1102, 'CLIENTE CARIOCA LTDA', '42.274.696/0001-94', 'J', 'RJ');
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie,
            numero_documento, data_emissao, data_saida_entrada, valor_total, situacao, id_entidade_dest) values
          (11401, 10, 1, 0, '55', '1', 11401, '2024-01-05', '2024-01-05', 100, 'A', 1102);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, unidade_medida,
            quantidade, total_item, valor_contabil, cfop, cst_icms, aliquota_icms, base_calculo_icms, valor_icms,
            aliquota_icms_st) values
          (11401, 11401, 'P-11', 11001, 'UN', 1, 100, 100, 6102, 10, 12, 100, 12, 18);
        insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa) values (11401, 11401, 10);
        insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, extra_apuracao, efd_gia) values
          (11501, ' OUTROS DEBITOS ', 'D', 0, 0, 1), (11502, 'DEBITO DO FEEF', 'D', 0, 0, 1);
        insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor,
            observacao, origem, codigo_ajuste, automatico) values
          (11601, 100, 11501, 40, 'MANUAL', 'M', 'SP000001', 0),
          (11602, 100, 11502, 6, 'FEEF DO MES', 'F', 'SP000002', 1);
        insert into torva_fis.apuracao_difal (id_apuracao_difal, id_apuracao_icms, uf, origem) values
          (11701, 100, 'MG', 'D'), (11702, 100, 'BA', 'D');
    )"));
    geraAmbos();
    ASSERT_TRUE(de012.contains("\r\n|0015|RJ|")) << "the fixture gives no state of the work table";
    EXPECT_EQ(diferencas(de012, de011, QStringLiteral("E1")),
              (QStringList{
                  QStringLiteral("-|E110|0,00|0,00|40,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|6,00|"),
                  QStringLiteral("-|E111|SP000002|FEEF DO MES|6|"),
                  QStringLiteral("-|E116|090|6|05022024|9800||||Fundo Estadual de Equilíbrio Fiscal de Mato Grosso - FEEF/MT|012024|"),
                  QStringLiteral("+|E110|0,00|0,00|46,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"),
                  QStringLiteral("+|E111|SP000002|DEBITO DO FEEF|6|"),
              }));
    EXPECT_TRUE(de011.contains("\r\n|E111|SP000001|OUTROS DEBITOS|40|\r\n"));
    const auto estados = [](const QByteArray& arquivo) {
        QStringList r;
        for (const QStringList& l : efdteste::LinhasEFD(arquivo))
            if (l.value(0) == QLatin1String("E300"))
                r << l.value(1);
        return r;
    };
    EXPECT_EQ(estados(de012), (QStringList{QStringLiteral("BA"), QStringLiteral("MG"), QStringLiteral("RJ")}));
    EXPECT_EQ(estados(de011), (QStringList{QStringLiteral("BA"), QStringLiteral("MG")}));
}

// A reclassification order closed in the period: K220 of 5 fields in 011, 6 in 012.
TEST_F(Blocos011, K220OfAReclassificationHasFiveFields)
{
    exec(QString::fromUtf8(PRODUCAO_JANEIRO));
    exec(QStringLiteral(R"(
        insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd) values
          (11521, 'CARNE TEMPERADA', 'P', 'KG', 9901);
        insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao, codigo_unidade_medida) values
          (11521, 'P-R2', 11521, 1, 'CARNE TEMPERADA', 'KG');
        insert into torva_pcp.linha_producao (id_linha_producao, codigo_empresa, tipo_processo) values (11607, 10, 'P');
        insert into torva_pcp.tabela_pcp (id_tabela_pcp, data_programacao, data_encerramento, operacao, origem, id_linha_producao) values
          (11760, '2024-01-11', '2024-01-11', 'C', 'M', 11607);
        insert into torva_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, sequencial_produto) values (11955, 11760, 8511);
        insert into torva_pcp.item_tabela_pcp (id_tabela_pcp, sequencial_produto) values (11760, 11521);
        insert into torva_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, data_producao, especie_movimento, peso, quantidade,
                                            sequencial_produto, codigo_almoxarifado) values
          (11860, 11760, '2024-01-11', 'PRD', 12, 1, 11521, 'K-A1');
    )"));
    geraAmbos();
    EXPECT_EQ(linhasDe(de012, {QStringLiteral("K220")}), QStringList{QStringLiteral("|K220|11012024|P-K1|P-R2|12,000|12,000|")});
    EXPECT_EQ(linhasDe(de011, {QStringLiteral("K220")}), QStringList{QStringLiteral("|K220|11012024|P-K1|P-R2|12,000|")});
    EXPECT_EQ(efdteste::ConfereLeiaute(de011, leiaute219(), {QStringLiteral("K220")}), QStringList());
}

}  // namespace
