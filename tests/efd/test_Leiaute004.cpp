// Layouts 004, 003 and 002 through the engine: January of each one's year as its golden file,
// the checks of the inputs before the file, the state registrations of 0015 and 0150, the items
// of 0190, 0200 and 0220 with the NCM check, and the inconsistency report, each fixture exported
// by the three profiles.
#include "MesLeiaute.h"

#include "U_ExportacaoEFD.h"
#include "U_ExportacaoEFD202.h"
#include "U_ExportacaoEFD203.h"
#include "layouts/Leiaute004.h"
#include "layouts/Leiaute015.h"
#include "U_Funcoes.h"
#include "inscricao/ConsisteInscricao.h"
#include "U_TextoSQL.h"

#include "report/Report.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QRegularExpression>
#include <algorithm>

namespace {

struct Leiaute {
    const char* nome;
    efd::Perfil (*perfil)();
    int ano;
};

const Leiaute kLeiautes[] = {{"004", &efd::PerfilEFD004, 2011}, {"003", &efd::PerfilEFD003, 2010}, {"002", &efd::PerfilEFD002, 2009}};


// Documents of January of 2009, 2010 and 2011 for company 10 (each year's ids end in its two
// digits): participants of the registration rule (PE, both registrations invalid, a person, a
// foreign one, an electronic note's, a valid one), an ST entry from PE, and the items of every
// code form: a product sold by C170 at 7% and at 12% by a category of C321 without C300, an item
// without product or material, a product sold in boxes with a conversion factor, and electronic-note entries of a
// material without NCM (type 01) and of one whose code starts with 'E' (type 07).
constexpr const char* DOCUMENTOS_FAMILIA = R"(
    delete from torva.config_torva;
    insert into torva.config_torva (validar_inscricao_estadual) values (0);
    insert into torva_fin.cidade (id_cidade, codigo, codigo_municipio_ibge, uf, descricao) values
      (9201, 201, 2611606, 'PE', 'RECIFE');
    insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, rg_inscricao, tipo_entidade, uf) values
      (701, 71, 'PE COMÉRCIO LTDA', '11.111.111/0001-91', '18.2200.001', 'J', 'PE'),
      (702, 72, 'INVÁLIDO LTDA', '22.222.222/0001-91', '999002', 'J', 'SP'),
      (703, 73, 'PESSOA FÍSICA', '123.456.789-09', '999001', 'F', 'SP'),
      (704, 74, 'EXTERIOR INC', null, '999001', 'E', null),
      (705, 75, 'ELETRÔNICA LTDA', '55.555.555/0001-91', 'ISENTO', 'J', 'SP'),
      (706, 76, 'VÁLIDO LTDA', '66.666.666/0001-91', '110.111.222.333', 'J', 'SP');
    insert into torva_fis.modelo_documento_efd (id_modelo_documento_efd, codigo, descricao) values (9101, '01', 'NOTA FISCAL 1/1A');
    insert into torva_mat.categoria_nota_entrada (sequencial_categoria_entrada, livro_fiscal, id_modelo_documento_efd,
        efd_registro0015, efd_registro0150, efd_registro0190, efd_registro0200, efd_registro0400, efd_registroc100,
        efd_registroc170) values (901, 1, 9101, 1, 1, 1, 1, 1, 1, 1);
    insert into torva_ven.categoria_pedido (sequencial_categoria_pedido, livro_fiscal, id_modelo_documento_efd,
        efd_registro0015, efd_registro0150, efd_registro0190, efd_registro0200, efd_registro0220, efd_registro0400,
        efd_registroc100, efd_registroc170, efd_registroc321) values
      (902, 1, 9101, 1, 1, 1, 1, 1, 1, 1, 1, 0), (903, 1, 9101, 0, 1, 1, 1, 0, 0, 0, 0, 1);
    insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values
      ('UN', 'UNIDADE'), ('LT', 'LITRO'), ('KG', 'QUILOGRAMA'), ('CX', 'CAIXA') on conflict do nothing;
    insert into torva_mat.natureza_operacao (codigo_natureza_operacao, nome) values
      (5102, ' VENDA  DE MERCADORIA'), (1102, 'COMPRA PARA COMERCIALIZAÇÃO') on conflict do nothing;
    insert into torva_fis.tipo_item_efd (id_tipo_item_efd, codigo_tipo_efd) values (9301, '01'), (9307, '07');
    insert into torva_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_ncm) values (9401, '7318.15.00'), (9402, '7317.00.20');
    insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_classificacao_fiscal,
                                    id_tipo_item_efd, aliquota_icms_interno) values
      (3101, 'PARAFUSO', 'P', 'UN', 9401, null, 18), (3102, 'ÓLEO', 'M', 'LT', null, 9301, 12),
      (3103, 'CAFÉ', 'M', 'KG', null, 9307, 7), (3104, 'PREGO', 'P', 'UN', 9402, null, 18);
    insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao, id_classificacao_fiscal) values
      (4101, 'PRD1', 3101, 1, 'PARAFUSO SEXTAVADO', 9401), (4104, 'PRD2', 3104, 1, 'PREGO 17X21', 9402);
    insert into torva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao) values (3104, 'CX', 10.5);
)";

// An ECF exit whose series no fiscal printer has, for the report of 004.
constexpr const char* ECF_SEM_EQUIPAMENTO = R"(
    insert into torva_ven.categoria_pedido (sequencial_categoria_pedido, livro_fiscal, efd_registroc400) values (904, 1, 1);
    insert into torva_fin.pdv (sequencial_pdv, serie_nota, modelo) values (9501, 'ECF1', '2D');
    insert into torva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, sequencial_categoria_pedido, serie, nota_saida,
                                      data_emissao) values
      (9601, 10, 904, 'ECF9', '21', '2011-01-20'), (9602, 10, 904, 'ECF1', '22', '2011-01-20'),
      (9603, 10, 904, 'ECF9', '23', '2011-02-01');
)";

// The documents of one year, their ids ending in its two digits.
QString documentosDoAno(int ano)
{
    const QString a = QString::number(ano % 100).rightJustified(2, u'0');
    return QStringLiteral(R"(
    insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, origem, categoria,
        data_emissao, data_saida_entrada, id_entidade_dest, tipo_dest, uf_dest, inscricao_estadual_dest, nome_dest,
        codigo_pais_dest, cnpj_cpf_dest, codigo_municipio_dest, logradouro_dest, numero_dest, bairro_dest) values
      (1%1, 10, 0, 1, 'M', 901, '%2-01-05', '%2-01-06', 701, 'J', 'PE', '18.2200.002', ' PE COMÉRCIO LTDA ', '1058',
       '11.111.111/0001-91', 2611606, ' RUA DO SOL ', '10', ' BOA VISTA '),
      (2%1, 10, 1, 0, 'M', 902, '%2-01-07', '%2-01-07', 702, 'J', 'SP', '999001', 'INVÁLIDO LTDA', '1058',
       '22.222.222/0001-91', 3550308, 'RUA X', '1', 'CENTRO'),
      (3%1, 10, 1, 0, 'M', 903, '%2-01-08', '%2-01-08', 703, 'F', 'SP', '999001', 'PESSOA FÍSICA', '1058',
       '123.456.789-09', 3550308, 'RUA Y', '2', 'CENTRO'),
      (4%1, 10, 1, 0, 'FE', 902, '%2-01-09', '%2-01-09', 704, 'E', 'EX', '999001', 'EXTERIOR INC', '249',
       null, 9999999, 'MAIN STREET', '3', null),
      (5%1, 10, 0, 1, 'FE', 901, '%2-01-10', '%2-01-11', 705, 'J', 'SP', '999003', 'ELETRÔNICA LTDA', '1058',
       '55.555.555/0001-91', 3550308, 'RUA Z', '4', 'CENTRO'),
      (6%1, 10, 1, 0, 'M', 902, '%2-01-12', '%2-01-12', 706, 'J', 'SP', '110.111.222.333', 'VÁLIDO LTDA', '1058',
       '66.666.666/0001-91', 3550308, 'RUA W', '5', 'CENTRO'),
      -- February: out of the period
      (7%1, 10, 1, 0, 'M', 902, '%2-02-01', '%2-02-01', 706, 'J', 'SP', '110.111.222.333', 'VÁLIDO LTDA', '1058',
       '66.666.666/0001-91', 3550308, 'RUA W', '5', 'CENTRO');
    insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, descricao, ncm,
        unidade_medida, cfop, total_item, aliquota_icms, aliquota_icms_st) values
      (11%1, 1%1, '123', 3102, 'OLEO DO FORNECEDOR', null, 'LT', 1102, 50, 12, 18),
      (21%1, 2%1, 'PRD1', 3101, 'PARAFUSO', null, 'UN', 5102, 70, 7, 0),
      (22%1, 2%1, 'PRD2', 3104, 'PREGO', null, 'CX', 5102, 30, 18, 0),
      (31%1, 3%1, 'PRD1', 3101, 'PARAFUSO', null, 'UN', 5102, 10, 12, 0),
      (41%1, 4%1, 'AVULSO', null, 'ITEM AVULSO', null, 'UN', 5102, 5, 0, 0),
      (51%1, 5%1, '123', 3102, 'OLEO', '', 'LT', 1102, 20, 12, 0),
      (52%1, 5%1, 'E55', 3103, 'CAFE', null, 'KG', 1102, 20, 7, 0),
      (53%1, 5%1, 'X9', null, 'ITEM AVULSO', ' ', 'UN', 1102, 1, 0, 0),
      (61%1, 6%1, 'PRD1', 3101, 'PARAFUSO', '7318.15.00', 'UN', 5102, 10, 7, 0),
      (71%1, 7%1, 'PRD1', 3101, 'PARAFUSO', null, 'UN', 5102, 10, 25, 0);
)").arg(a).arg(ano);
}

// The registration check as a stand-in: the registrations asked, in order; 9990xx invalid.
std::vector<std::pair<QString, QString>> g_consultadas;
int consisteGravando(const char* ie, const char* uf)
{
    g_consultadas.emplace_back(QString::fromLatin1(ie), QString::fromLatin1(uf));
    return QByteArray(ie).startsWith("9990") ? 1 : 0;
}

class Leiaute004 : public MesLeiaute {
protected:
    // Inside a transaction: the documents a test adds go away with it.
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        link->StartTransaction();
        exec(QString::fromUtf8(CADASTRO_EFD));
        for (int ano : {2009, 2010, 2011}) {
            insereJaneiro(ano, ano, true);
            exec(QStringLiteral("update torva_fis.configuracao_exercicio set contador_nome = ' MARIA  DA SILVA ',"
                                " contador_cpf = '012.345.678-90', contador_crc = 'SP-123456/O-7',"
                                " cnpj_escritorio_contabil = '44.555.666/0001-99', cep_escritorio_contabil = '13010-000',"
                                " end_escritorio_contabil = 'RUA  DAS FLORES', num_escritorio_contabil = '100',"
                                " bairro_escritorio_contabil = 'CENTRO', fone_escritorio_contabil = '(19) 3232-1000',"
                                " email_escritorio_contabil = 'contato@escritorio.com.br'"
                                " where id_configuracao_exercicio = %1")
                     .arg(ano));
        }
    }
    void TearDown() override
    {
        if (link->InTransaction())
            link->Rollback();
        DefineConsisteInscricao(&ConsisteInscricaoEstadual);
    }

    // The inputs of January of `ano` for the launcher's company 10 and the company list typed.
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
    void insereDocumentos()
    {
        exec(QString::fromUtf8(DOCUMENTOS_FAMILIA));
        for (const Leiaute& l : kLeiautes)
            exec(documentosDoAno(l.ano));
    }
    // The guide of each layout: 2.0.3 for 004 (its caption's), 2.0.0 for 003 and 002.
    static const efdteste::TabelaLeiaute& guiaDe(const Leiaute& l)
    {
        static const efdteste::TabelaLeiaute g203 = efdteste::CarregaLeiaute203(QStringLiteral(EFD_DATA_DIR));
        static const efdteste::TabelaLeiaute g200 = efdteste::CarregaLeiaute200(QStringLiteral(EFD_DATA_DIR));
        return l.ano == 2011 ? g203 : g200;
    }
    // The counts, every line against the layout's guide and every code a line names.
    static void confereGuia(const Leiaute& l, const QByteArray& arquivo)
    {
        EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
        EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, guiaDe(l)), QStringList());
        EXPECT_EQ(efdteste::ConfereReferencias(arquivo, guiaDe(l)), QStringList());
    }
    // The lines of the registers given, in file order.
    static QStringList linhasDe(const QByteArray& arquivo, const QStringList& registros)
    {
        QStringList r;
        for (const QByteArray& l : arquivo.split('\n'))
            if (l.size() > 5 && registros.contains(QString::fromLatin1(l.mid(1, 4))))
                r << QString::fromLatin1(l.trimmed());
        return r;
    }
    // The file of a run, the messages shown kept.
    QByteArray gera(const Leiaute& l, efd::Entradas e, QStringList* mensagens = nullptr, int resposta = ui::mrNo)
    {
        InteracaoRegistrada i;
        i.resposta = resposta;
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
    QByteArray gera(const Leiaute& l, QStringList* mensagens = nullptr) { return gera(l, entradasDe(l), mensagens); }
};

TEST_F(Leiaute004, JanuaryWithoutDocumentsIsTheGoldenFileOfEachLayout)
{
    for (const Leiaute& l : kLeiautes) {
        SCOPED_TRACE(l.nome);
        QStringList mensagens;
        const QByteArray arquivo = gera(l, &mensagens);
        const QByteArray nome = QByteArray("efd-") + l.nome + "-janeiro-" + QByteArray::number(l.ano) + ".txt";
        confereDourado(arquivo, nome.constData());
        EXPECT_EQ(mensagens, QStringList{QStringLiteral("Processamento Concluído!")});
        confereGuia(l, arquivo);
    }
}

// Every check before the file, per layout: the refusal's text and a target left as it was; the
// periods each layout accepts write their file.
TEST_F(Leiaute004, InputsAreCheckedBeforeTheFileIsWritten)
{
    const QString anterior = QStringLiteral("<arquivo anterior>");
    struct Caso {
        const char* leiaute;
        QDate inicio, fim;
        QStringList empresas;
        const char* arquivo;  // null: the layout's own file name
        QString mensagem;     // empty: the file is written
    };
    const QString semExercicio = efd::kSemConfiguracaoExercicio;
    const QStringList dez{QStringLiteral("10")};
    const Caso casos[] = {
        {"004", QDate(2010, 12, 31), QDate(2011, 1, 31), dez, nullptr, efd::kPeriodo004Anterior},
        {"004", QDate(2011, 1, 1), QDate(2011, 12, 31), dez, nullptr, {}},
        {"004", QDate(2011, 12, 1), QDate(2012, 1, 1), dez, nullptr, efd::kPeriodo004Posterior},
        {"003", QDate(2010, 12, 1), QDate(2010, 12, 31), dez, nullptr, {}},
        {"003", QDate(2010, 12, 1), QDate(2011, 1, 1), dez, nullptr, efd::kPeriodo003},
        {"003", QDate(2011, 1, 1), QDate(2011, 1, 31), dez, nullptr, efd::kPeriodo003},
        // 002 checks no period: 2011 has an exercise, so its file is written.
        {"002", QDate(2011, 1, 1), QDate(2011, 1, 31), dez, nullptr, {}},
        {"004", QDate(2011, 1, 1), QDate(2011, 1, 31), {}, nullptr, efd::kSemEmpresa},
        {"002", QDate(2009, 1, 1), QDate(2009, 1, 31), {QString()}, nullptr, efd::kSemEmpresa},
        // Blank lines pass the memo's check but list no company: no exercise is found.
        {"004", QDate(2011, 1, 1), QDate(2011, 1, 31), {QStringLiteral("  "), QString()}, nullptr, semExercicio},
        {"002", QDate(2009, 1, 1), QDate(2009, 1, 31), {QStringLiteral(" ")}, nullptr, semExercicio},
        {"003", QDate(2010, 1, 1), QDate(2010, 1, 31), {QStringLiteral("10"), QStringLiteral("99")}, nullptr,
         QStringLiteral("Empresa (99) não cadastrada!")},
        {"004", QDate(2011, 1, 1), QDate(2011, 1, 31), {QStringLiteral(" 1O ")}, nullptr, QStringLiteral("Empresa ( 1O ) não cadastrada!")},
        {"004", QDate(2011, 1, 1), QDate(2011, 1, 31), dez, "", efd::kSemArquivo},
        // A path of blanks is tried and fails: its error alone, no completion.
        {"003", QDate(2010, 1, 1), QDate(2010, 1, 31), dez, "   ", QStringLiteral("<falha> Informe o caminho do arquivo.")},
    };
    for (const Caso& c : casos) {
        const Leiaute& l = *std::find_if(std::begin(kLeiautes), std::end(kLeiautes),
                                         [&](const Leiaute& x) { return qstrcmp(x.nome, c.leiaute) == 0; });
        SCOPED_TRACE(QStringLiteral("%1 %2 a %3 [%4]")
                         .arg(QString::fromLatin1(c.leiaute), c.inicio.toString(Qt::ISODate), c.fim.toString(Qt::ISODate),
                              c.empresas.join(u'|'))
                         .toStdString());
        efd::Entradas e = entradasDe(l, c.empresas);
        e.DataInicial = c.inicio;
        e.DataFinal = c.fim;
        if (c.arquivo)
            e.CaminhoArquivo = QString::fromLatin1(c.arquivo);
        QFile alvo(caminho(QStringLiteral("efd-%1.txt").arg(QString::fromLatin1(c.leiaute))));
        ASSERT_TRUE(alvo.open(QIODevice::WriteOnly));
        alvo.write(anterior.toLatin1());
        alvo.close();
        const QString linhasAntes = valor(QStringLiteral("select count(*) from torva.clausula_in"));
        const QStringList arquivosAntes = QDir(pasta.path()).entryList(QDir::Files);
        QStringList mensagens;
        const QByteArray arquivo = gera(l, e, &mensagens);
        if (c.mensagem.isEmpty()) {
            EXPECT_EQ(mensagens, QStringList{QStringLiteral("Processamento Concluído!")});
            EXPECT_TRUE(arquivo.startsWith(QByteArray("|0000|") + c.leiaute + "|0|")) << arquivo.left(40).toStdString();
        } else {
            EXPECT_EQ(mensagens, QStringList{c.mensagem});
            EXPECT_EQ(le(alvo.fileName()), anterior.toLatin1());
            // The refused run's list went with it, and it left no file of its own.
            EXPECT_EQ(valor(QStringLiteral("select count(*) from torva.clausula_in")), linhasAntes);
        }
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), arquivosAntes);
    }
}


// A company linked to another as an affiliate keeps its own fiscal year: its file is written with
// its own accountant, as a company no FILIAL row names.
TEST_F(Leiaute004, AnAffiliateWritesItsFileWithItsOwnFiscalYear)
{
    exec(QStringLiteral("insert into torva_fis.filial (id_filial, codigo_empresa, codigo_empresa_filial, codigo_filial, coligada, ativo)"
                        " values (9901, 20, 10, 10, 1, 1)"));
    for (const Leiaute& l : kLeiautes) {
        SCOPED_TRACE(l.nome);
        QStringList mensagens;
        const QByteArray arquivo = gera(l, &mensagens);
        EXPECT_EQ(mensagens, QStringList{QStringLiteral("Processamento Concluído!")});
        const QStringList r0100 = linhasDe(arquivo, {QStringLiteral("0100")});
        ASSERT_EQ(r0100.size(), 1);
        EXPECT_TRUE(r0100[0].contains(QStringLiteral("DA SILVA |01234567890|")) || r0100[0].contains(QStringLiteral("DA SILVA|01234567890|")))
            << r0100[0].toStdString();
    }
}

// A closed month whose documents changed after closing is refused before any file, as in every
// other layout: these windows hand the engine no assessment id, so the month is found by its
// company and period.
TEST_F(Leiaute004, AClosedMonthChangedAfterClosingIsRefused)
{
    for (const Leiaute& l : kLeiautes) {
        SCOPED_TRACE(l.nome);
        exec(QStringLiteral(R"(
            update torva_fis.apuracao_icms a set (valor_saida, valor_entrada) = (d.icms_debito, d.icms_credito),
                   usuario_fechamento = 'TESTE', data_fechamento = '%1-02-05 10:00:00'
              from torva_fis.apuracao_totais_documentos(10, '%1-01-01', '%1-01-31') d
             where a.id_apuracao_icms = %1;
            insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, modelo, serie,
                numero_documento, data_emissao, data_saida_entrada, valor_total) values
              (99%1, 10, 1, '55', '1', 1004, '%1-01-20', '%1-01-20', 1000);
            insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, cfop, valor_icms) values (991%1, 99%1, 5102, 57.5);
        )").arg(l.ano));
        QStringList mensagens;
        const efd::Entradas e = entradasDe(l);
        gera(l, e, &mensagens);
        ASSERT_EQ(mensagens.size(), 1);
        EXPECT_TRUE(mensagens[0].startsWith(QStringLiteral("<falha> Atenção! Os documentos do período foram alterados depois do fechamento")))
            << mensagens[0].toStdString();
        EXPECT_FALSE(QFile::exists(e.CaminhoArquivo));
    }
}

// A company the user may not reach is not registered for the run, as an unknown one.
TEST_F(Leiaute004, ACompanyTheUserMayNotReachIsNotRegistered)
{
    exec(QStringLiteral("insert into torva.usuario_empresa (usuario, codigo_empresa) values (session_user, 10)"));
    QStringList mensagens;
    gera(kLeiautes[0], entradasDe(kLeiautes[0], {QStringLiteral("10"), QStringLiteral("20")}), &mensagens);
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Empresa (20) não cadastrada!")});
    EXPECT_EQ(gera(kLeiautes[0], entradasDe(kLeiautes[0])).left(10), QByteArray("|0000|004|"));
}

// The family's registers read the family's own statements: only the frame's (block openings,
// block 9, 0001) and the registration work tables come from 018's folder. Every block a profile
// switches is in the statement it resolves to.
TEST(PerfisEFD004, RegisterStatementsResolveInsideTheFamilyAndEverySwitchedBlockExists)
{
    const QStringList doQuadro{QStringLiteral("Q_Registro0001"), QStringLiteral("Q_Registro9001"), QStringLiteral("Q_Registro9900"),
                               QStringLiteral("Q_RegistroC001"), QStringLiteral("Q_RegistroD001"), QStringLiteral("Q_RegistroE001"),
                               QStringLiteral("Q_RegistroG001"), QStringLiteral("Q_RegistroH001"), QStringLiteral("Q_Registro1001"),
                               QStringLiteral("Q_DeleteTable0015"), QStringLiteral("Q_DeleteTable0150"),
                               QStringLiteral("Q_Incluir_inscricao_estadual_0015"), QStringLiteral("Q_entidade"),
                               QStringLiteral("Q_ConfiguracaoInscricao")};
    const QStringList familia{efd::PastaLeiaute(QStringLiteral("002")), efd::PastaLeiaute(QStringLiteral("003")),
                              efd::PastaLeiaute(QStringLiteral("004"))};
    for (const Leiaute& l : kLeiautes) {
        SCOPED_TRACE(l.nome);
        const efd::Perfil p = l.perfil();
        EXPECT_EQ(p.Pastas.last(), efd::PastaLeiaute(QStringLiteral("018")));
        EXPECT_EQ(p.EscopoGrupo, QStringLiteral("L"));
        for (const QString& nome : p.Consultas()) {
            const QString pasta = PastaTextoSQL(nome, p.Pastas);
            EXPECT_FALSE(pasta.isEmpty()) << nome.toStdString();
            if (!doQuadro.contains(nome))
                EXPECT_TRUE(familia.contains(pasta)) << nome.toStdString() << " from " << pasta.toStdString();
        }
        for (auto c = p.BlocosSQL.constBegin(); c != p.BlocosSQL.constEnd(); ++c) {
            const QString texto = TextoSQL(c.key(), p.Pastas);
            for (auto b = c->constBegin(); b != c->constEnd(); ++b)
                EXPECT_TRUE(texto.contains(QStringLiteral("/*") + b.key() + QStringLiteral("(I)*/")) ||
                            texto.contains(QStringLiteral("/*") + b.key() + QStringLiteral("(R)")))
                    << c.key().toStdString() << " has no block " << b.key().toStdString();
            // Switched, the statement still reads as one text (no parameter made of a cast).
            const QString ligado = p.TextoConsulta(c.key());
            EXPECT_FALSE(ligado.contains(QRegularExpression(QStringLiteral("[^:]:(text|integer|numeric|date|varchar)\\b"))))
                << c.key().toStdString();
        }
    }
}


// 0015 and 0150 per layout and switch: the registration each participant is written with, who
// is listed as invalid (key 7) and what was asked of the check. 003 and 004 choose by the rule
// (a person, a foreign one and an electronic note's never asked); 002 writes the documents' own.
// 0015's registration is the company's as substitute in Pernambuco, where its own ST entry goes.
TEST_F(Leiaute004, StateRegistrationsOf0015And0150ByTheRule)
{
    insereDocumentos();
    exec(QStringLiteral("delete from torva_fis.substituto_tributario;"
                        "insert into torva_fis.substituto_tributario (uf, inscricao_estadual) values ('PE', '18.2200.002');"
                        "update torva_nfe.nota_fiscal set emitente = 0 where uf_dest = 'PE' and tipo_documento = 0"));
    DefineConsisteInscricao(&consisteGravando);
    const QStringList conforme{
        QStringLiteral("|0015|PE|182200002|"),
        QStringLiteral("|0150|701|PE COMÉRCIO LTDA|01058|11111111000191||182200002|2611606||RUA DO SOL|10||BOA VISTA|"),
        QStringLiteral("|0150|702|INVÁLIDO LTDA|01058|22222222000191||999001|3550308||RUA X|1||CENTRO|"),
        QStringLiteral("|0150|703|PESSOA FÍSICA|01058||12345678909||3550308||RUA Y|2||CENTRO|"),
        QStringLiteral("|0150|704|EXTERIOR INC|00249||||||MAIN STREET|3|||"),
        QStringLiteral("|0150|705|ELETRÔNICA LTDA|01058|55555555000191||999003|3550308||RUA Z|4||CENTRO|"),
        QStringLiteral("|0150|706|VÁLIDO LTDA|01058|66666666000191||110111222333|3550308||RUA W|5||CENTRO|")};
    QStringList escolhidas = conforme;
    // PE: a valid registration unlike the master's takes the master's; both invalid: the master's.
    escolhidas[0] = QStringLiteral("|0015|PE|182200001|");
    escolhidas[1].replace(QStringLiteral("|182200002|"), QStringLiteral("|182200001|"));
    escolhidas[2].replace(QStringLiteral("|999001|"), QStringLiteral("|999002|"));
    using Consulta = std::pair<QString, QString>;
    const std::vector<Consulta> perguntas{{QStringLiteral("182200002"), QStringLiteral("PE")},
                                          {QStringLiteral("182200001"), QStringLiteral("PE")},
                                          {QStringLiteral("999001"), QStringLiteral("SP")},
                                          {QStringLiteral("999002"), QStringLiteral("SP")},
                                          {QStringLiteral("110111222333"), QStringLiteral("SP")}};
    const struct {
        const char* leiaute;
        int chave;
        QStringList linhas;
        QStringList invalidas;
        bool consulta;
    } casos[] = {
        {"004", 0, conforme, {}, false},
        {"004", 1, escolhidas, {QStringLiteral("702")}, true},
        {"003", 1, escolhidas, {QStringLiteral("702")}, true},
        {"002", 1, conforme, {}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1, chave %2").arg(QString::fromLatin1(c.leiaute)).arg(c.chave).toStdString());
        exec(QStringLiteral("update torva.config_torva set validar_inscricao_estadual = %1; delete from torva.clausula_in").arg(c.chave));
        g_consultadas.clear();
        const Leiaute& l = *std::find_if(std::begin(kLeiautes), std::end(kLeiautes),
                                         [&](const Leiaute& x) { return qstrcmp(x.nome, c.leiaute) == 0; });
        const QByteArray arquivo = gera(l);
        EXPECT_EQ(QString::fromLatin1(arquivo).split(QStringLiteral("\r\n")).filter(QRegularExpression(QStringLiteral("^\\|(0015|0150)\\|"))),
                  c.linhas);
        EXPECT_EQ(linhas(QStringLiteral("select numero from torva.clausula_in where chave = 7 order by numero")), c.invalidas);
        std::vector<Consulta> feitas = g_consultadas;
        std::sort(feitas.begin(), feitas.end());
        feitas.erase(std::unique(feitas.begin(), feitas.end()), feitas.end());
        std::vector<Consulta> esperadas = c.consulta ? perguntas : std::vector<Consulta>{};
        std::sort(esperadas.begin(), esperadas.end());
        EXPECT_EQ(feitas, esperadas);
        confereGuia(l, arquivo);
    }
}

// The states of 0015 are those where the company is the ST substitute, each with its own
// registration there, so that each has its E200: ST sales to Rio de Janeiro, whose substitute is
// registered, and to Minas Gerais, where the company has none (the customer's registration is no
// substitute's), and a supplier's ST entry from Pernambuco (the supplier is the substitute there);
// a cancelled ST sale gives its state nothing. Every layout of the family names Rio de Janeiro alone.
TEST_F(Leiaute004, The0015StatesAreThoseOfTheCompanysOwnSubstituteRegistrations)
{
    insereDocumentos();
    exec(QStringLiteral("delete from torva_fis.substituto_tributario;"
                        "insert into torva_fis.substituto_tributario (uf, inscricao_estadual) values"
                        "  ('RJ', '81.265.04-6'), ('PE', '18.2200.003'), ('BA', '12.345.678');"));
    for (const Leiaute& l : kLeiautes)
        exec(QStringLiteral(R"(
    insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, origem, categoria, situacao,
        data_emissao, data_saida_entrada, id_entidade_dest, tipo_dest, uf_dest, inscricao_estadual_dest) values
      (81%1, 10, 1, 0, 'M', 902, null, '%2-01-14', '%2-01-14', 706, 'J', 'RJ', '77.123.45-0'),
      (82%1, 10, 1, 0, 'M', 902, null, '%2-01-15', '%2-01-15', 706, 'J', 'MG', '062.307.904.0081'),
      (83%1, 10, 1, 0, 'M', 902, 'C', '%2-01-16', '%2-01-16', 706, 'J', 'BA', '11.111.111');
    insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, descricao,
        unidade_medida, cfop, total_item, aliquota_icms, aliquota_icms_st) values
      (81%1, 81%1, 'PRD1', 3101, 'PARAFUSO', 'UN', 6102, 10, 12, 18),
      (82%1, 82%1, 'PRD1', 3101, 'PARAFUSO', 'UN', 6102, 10, 12, 18),
      (83%1, 83%1, 'PRD1', 3101, 'PARAFUSO', 'UN', 6102, 10, 12, 18);
)").arg(QString::number(l.ano % 100).rightJustified(2, u'0')).arg(l.ano));
    for (const Leiaute& l : kLeiautes) {
        SCOPED_TRACE(l.nome);
        const QByteArray arquivo = gera(l);
        EXPECT_EQ(QString::fromLatin1(arquivo).split(QStringLiteral("\r\n")).filter(QRegularExpression(QStringLiteral("^\\|0015\\|"))),
                  QStringList{QStringLiteral("|0015|RJ|81265046|")});
    }
}

// 0190, 0200 and 0220 of each layout: one item per code form, the highest rate of an item sold
// twice by the registers of the file (the 12% sale of a category that switches C321 on without
// its C300 group is in no register, so C170's 7% stands), the NCM check by type (keys 8 and 9;
// 002 checks none).
TEST_F(Leiaute004, UnitsItemsAndConversionsWithTheNcmCheck)
{
    insereDocumentos();
    const QStringList unidades{QStringLiteral("|0190|CX|CAIXA|"), QStringLiteral("|0190|KG|QUILOGRAMA|"),
                               QStringLiteral("|0190|LT|LITRO|"), QStringLiteral("|0190|UN|UNIDADE|")};
    const struct {
        const char* leiaute;
        QStringList itens;
        QStringList chave8, chave9;
    } casos[] = {
        // 004: an electronic note's entry gets 'E' (unless it has one), another entry of the same
        // material its 'M' code: the material is listed once per code. Every layout's item is
        // in its material's unit, the boxes it is sold in by their factor.
        {"004",
         {QStringLiteral("|0200|AVULSO-4111|ITEM AVULSO|||UN|01|||||0,00|"), QStringLiteral("|0200|E123|ÓLEO|||LT|01|||||12,00|"),
          QStringLiteral("|0200|E55|CAFÉ|||KG|07|||||7,00|"), QStringLiteral("|0200|M3102|ÓLEO|||LT|01|||||12,00|"),
          QStringLiteral("|0200|PRD1|PARAFUSO SEXTAVADO|||UN|04|73181500||||7,00|"),
          QStringLiteral("|0200|PRD2|PREGO 17X21|||UN|04|73170020||||18,00|"), QStringLiteral("|0220|CX|10,500000|")},
         {QStringLiteral("I;3102"), QStringLiteral("I;3102")},
         {QStringLiteral("ITEM AVULSO")}},
        {"003",
         {QStringLiteral("|0200|M3102|ÓLEO|||LT|01|||||12,00|"), QStringLiteral("|0200|M3103|CAFÉ|||KG|07|||||7,00|"),
          QStringLiteral("|0200|PAVULSO-4110|ITEM AVULSO|||UN|01|||||0,00|"),
          QStringLiteral("|0200|PPRD1|PARAFUSO SEXTAVADO|||UN|04|73181500||||7,00|"),
          QStringLiteral("|0200|PPRD2|PREGO 17X21|||UN|04|73170020||||18,00|"), QStringLiteral("|0220|CX|10,500000|")},
         {QStringLiteral("I;3102")},
         {QStringLiteral("ITEM AVULSO")}},
        {"002",
         {QStringLiteral("|0200|M3102|ÓLEO|||LT|01|||||12,00|"), QStringLiteral("|0200|M3103|CAFÉ|||KG|07|||||7,00|"),
          QStringLiteral("|0200|PAVULSO-4109|ITEM AVULSO|||UN|01|||||0,00|"),
          QStringLiteral("|0200|PPRD1|PARAFUSO SEXTAVADO|||UN|04|73181500||||7,00|"),
          QStringLiteral("|0200|PPRD2|PREGO 17X21|||UN|04|73170020||||18,00|"), QStringLiteral("|0220|CX|10,500000|")},
         {},
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.leiaute);
        const Leiaute& l = *std::find_if(std::begin(kLeiautes), std::end(kLeiautes),
                                         [&](const Leiaute& x) { return qstrcmp(x.nome, c.leiaute) == 0; });
        exec(QStringLiteral("delete from torva.clausula_in"));
        const QByteArray arquivo = gera(l);
        const QString texto = QString::fromLatin1(arquivo);
        auto registros = [&](const char* padrao) {
            return texto.split(QStringLiteral("\r\n")).filter(QRegularExpression(QString::fromLatin1(padrao)));
        };
        EXPECT_EQ(registros("^\\|0190\\|"), unidades);
        EXPECT_EQ(registros("^\\|02[02]0\\|"), c.itens);
        EXPECT_EQ(linhas(QStringLiteral("select caracter, numero from torva.clausula_in where chave = 8 order by numero")), c.chave8);
        EXPECT_EQ(linhas(QStringLiteral("select caracter from torva.clausula_in where chave = 9 order by caracter")), c.chave9);
        confereGuia(l, arquivo);
    }
}

// An entry bought in a unit other than its material's, the material not in the inventory: every
// layout declares the factor under the item, the unit in 0190, and each C170 unit other than the
// item's UNID_INV has its 0220 line; a unit the material cannot convert has none.
TEST_F(Leiaute004, EntriesInAnotherUnitHaveTheirFactorUnderTheItem)
{
    insereDocumentos();
    exec(QStringLiteral("update torva_mat.categoria_nota_entrada set efd_registro0220 = 1 where sequencial_categoria_entrada = 901;"
                        "insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('GL', 'GALÃO')"
                        " on conflict do nothing;"
                        "insert into torva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao)"
                        " values (3102, 'CX', 12), (3102, 'LT', 99)"));
    for (const Leiaute& l : kLeiautes) {
        SCOPED_TRACE(l.nome);
        const QString a = QString::number(l.ano % 100).rightJustified(2, u'0');
        // A box of twelve litres and a gallon, which the material cannot convert, on the entry.
        exec(QStringLiteral("insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material,"
                            " descricao, quantidade, unidade_medida, cfop, total_item, aliquota_icms) values"
                            " (12%1, 1%1, '123', 3102, 'OLEO', 2, 'CX', 1102, 60, 12), (13%1, 1%1, '123', 3102, 'OLEO', 1, 'GL', 1102, 9, 12);"
                            "update torva_nfe.item_nota set quantidade = 1 where id_item_nota = 11%1")
                 .arg(a));
        exec(QStringLiteral("delete from torva.clausula_in"));
        const QByteArray arquivo = gera(l);
        const QStringList linhas = QString::fromLatin1(arquivo).split(QStringLiteral("\r\n"));
        const qsizetype item = linhas.indexOf(QStringLiteral("|0200|M3102|ÓLEO|||LT|01|||||12,00|"));
        ASSERT_GE(item, 0);
        EXPECT_EQ(linhas.value(item + 1), QStringLiteral("|0220|CX|12,000000|"));
        EXPECT_FALSE(linhas.value(item + 2).startsWith(QStringLiteral("|0220|")));
        EXPECT_TRUE(linhas.contains(QStringLiteral("|0190|CX|CAIXA|")));
        EXPECT_EQ(efdteste::ConfereReferencias(arquivo, guiaDe(l)),
                  QStringList{QStringLiteral("linha %1: C170.UNID \"GL\" ≠ 0200.UNID_INV \"LT\" do item \"M3102\" sem linha 0220")
                                  .arg(linhas.indexOf(QRegularExpression(QStringLiteral("\\|C170\\|[0-9]+\\|M3102\\|.*\\|GL\\|.*"))) + 1)});
    }
}

// The report of each layout over keys 7, 8, 9 and (004) 12: its question, its rows (a material
// listed under two codes once, an entry item without material with its description and a count
// of 0) and, on Yes, one report shown. 002 gathers nothing and asks nothing.
TEST_F(Leiaute004, InconsistencyReportOfEachLayout)
{
    insereDocumentos();
    exec(QString::fromUtf8(ECF_SEM_EQUIPAMENTO));
    exec(QStringLiteral("update torva.config_torva set validar_inscricao_estadual = 1"));
    DefineConsisteInscricao(&consisteGravando);
    const QString registro = QStringLiteral("Inconsistências Inscrição Estadual;Código;Nome;Inscrição;UF;72;INVÁLIDO LTDA;999002;SP;1");
    const QString material = QStringLiteral("Inconsistências NCM;Código;Nome;;;3102;ÓLEO;;;1");
    const QString semMaterial = QStringLiteral("Inconsistências NCM;Código;Nome;;;;ITEM AVULSO;;;0");
    const QString ecf = QStringLiteral("Notas de Saída do Tipo ECF com Série não Parametrizada no Cadastro de Equipamento ECF;"
                                       "Número Nota Saída;Serie Nota ;;;21;ECF9;;;1");
    class Interacao : public InteracaoRegistrada {
    public:
        void MostraRelatorio(report::Report&) override { ++mostrados; }
        int mostrados = 0;
    };
    const struct {
        const char* leiaute;
        QString pergunta;
        QStringList linhas;
    } casos[] = {
        {"004", efd::kPerguntaInconsistencias, {registro, material, semMaterial, ecf}},
        {"003", efd::kPerguntaInconsistencias003, {registro, material, semMaterial}},
        {"002", {}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.leiaute);
        exec(QStringLiteral("delete from torva.clausula_in"));
        const Leiaute& l = *std::find_if(std::begin(kLeiautes), std::end(kLeiautes),
                                         [&](const Leiaute& x) { return qstrcmp(x.nome, c.leiaute) == 0; });
        efd::Entradas e = entradasDe(l);
        Interacao i;
        i.resposta = ui::mrYes;
        efd::Executa(l.perfil(), e, i);
        QStringList esperadas;
        if (!c.pergunta.isEmpty())
            esperadas << c.pergunta;
        EXPECT_EQ(i.mensagens, esperadas << QStringLiteral("Processamento Concluído!"));
        EXPECT_EQ(i.mostrados, c.pergunta.isEmpty() ? 0 : 1);
        if (c.pergunta.isEmpty())
            continue;
        // The report's rows as its statement gives them after the run.
        sql::Query q(*link);
        q.SetSQL(l.perfil().TextoConsulta(QStringLiteral("Q_Inscricao")));
        q.ParamByName(QStringLiteral("codigo_empresa")).SetInteger(10);
        q.ParamByName(QStringLiteral("escopo_grupo")).SetString(QStringLiteral("L"));
        q.ParamByName(QStringLiteral("cod_ver")).SetString(QString::fromLatin1(c.leiaute));
        q.ParamByName(QStringLiteral("data_inicial")).SetDate(e.DataInicial);
        q.ParamByName(QStringLiteral("data_final")).SetDate(e.DataFinal);
        q.Open();
        QStringList linhasRelatorio;
        for (; !q.Eof(); q.Next()) {
            QStringList campos;
            for (int k = 0; k < q.FieldCount(); ++k)
                campos << q.Fields(k).AsString();
            linhasRelatorio << campos.join(u';');
        }
        EXPECT_EQ(linhasRelatorio, c.linhas);
    }
}

// The file is the same whatever the batch size, and a second run over the first writes it again.
TEST_F(Leiaute004, BatchSizesAndASecondRunWriteTheSameFile)
{
    insereDocumentos();
    for (const Leiaute& l : kLeiautes) {
        SCOPED_TRACE(l.nome);
        QByteArray primeiro;
        for (int lote : {1, 2, 1000, 1000}) {
            efd::Entradas e = entradasDe(l);
            e.TamanhoLote = lote;
            const QByteArray arquivo = gera(l, e);
            if (primeiro.isEmpty())
                primeiro = arquivo;
            EXPECT_EQ(arquivo, primeiro) << lote;
        }
        EXPECT_TRUE(primeiro.contains("|0200|")) << primeiro.toStdString();
    }
}


// The launcher's entries of 002, 003 and 004 (E1): the window of the layout's class with its
// caption and size, the company, period and path filled and locked, and "&Gerar Arquivo"
// writing the layout's golden file.
TEST_F(Leiaute004, LauncherEntriesOpenTheirWindowsWithTheInputsLocked)
{
    RegistraExportacaoEFD202();
    RegistraExportacaoEFD();
    RegistraExportacaoEFD203();
    const struct {
        const char* classe;
        const char* leiaute;
        int ano;
        QString titulo;
        int largura;
    } casos[] = {
        {"TF_ExportacaoEFD203", "004", 2011, QStringLiteral("Escrituração Fiscal Digital - V. 2.0.3"), 835},
        {"TF_ExportacaoEFD", "003", 2010, QStringLiteral("Escrituração Fiscal Digital"), 835},
        {"TF_ExportacaoEFD202", "002", 2009, QStringLiteral("Escrituração Fiscal Digital  - V. 2.0.2"), 681},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.classe);
        const auto exporta = Fabricas::Busca<TExportacaoEFDE1>(QString::fromLatin1(c.classe));
        ASSERT_TRUE(exporta);
        const QString arquivo = caminho(QStringLiteral("entrada-%1.txt").arg(QString::fromLatin1(c.leiaute)));
        // Typed with a trailing blank: the file takes the name without it.
        const QString digitado = arquivo + QStringLiteral(" ");
        ui::DialogScript dialogos;
        TContextoApuracao contexto;
        dialogos.OnModal([&](ui::Form& f) {
            auto* w = dynamic_cast<TF_ExportacaoEFD316*>(&f);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->metaObject()->className(), QByteArray(c.classe));
            EXPECT_EQ(w->Caption(), c.titulo);
            EXPECT_EQ(w->MemoEmpresa->Text(), QStringLiteral("10"));
            EXPECT_TRUE(w->MemoEmpresa->isReadOnly());
            EXPECT_TRUE(w->Edit1->isReadOnly());
            EXPECT_EQ(w->Edit1->Text(), digitado);
            for (QWidget* x : std::initializer_list<QWidget*>{w->b_empresa, w->Edit_Data_Inicial, w->Edit_Data_Final, w->SpeedButton2})
                EXPECT_FALSE(x->isEnabled()) << x->objectName().toStdString();
            EXPECT_EQ(w->Edit_Data_Inicial->Date(), QDate(c.ano, 1, 1));
            EXPECT_EQ(w->Edit_Data_Final->Date(), QDate(c.ano, 1, 31));
            EXPECT_FALSE(w->DBEdtConta->isVisibleTo(w));
            EXPECT_FALSE(w->GroupBox1->isVisibleTo(w));
            EXPECT_EQ(w->width(), c.largura);
            w->grab().save(QStringLiteral(EFD_BUILD_DIR "/efd-janela-%1.png").arg(QString::fromLatin1(c.leiaute)));
            w->B_Imprime->Click();
            f.SetModalResult(ui::mrCancel);
        });
        EXPECT_TRUE(exporta(QCoreApplication::instance(), contexto, 10, QDate(c.ano, 1, 1), QDate(c.ano, 1, 31), digitado));
        EXPECT_FALSE(QFile::exists(digitado));
        EXPECT_EQ(le(arquivo), dourado((QByteArray("efd-") + c.leiaute + "-janeiro-" + QByteArray::number(c.ano) + ".txt").constData()));
        EXPECT_EQ(dialogos.Messages(), QStringList{QStringLiteral("Processamento Concluído!")});
    }
}

// F3 in 004's memo and path acts as the button beside it only while the button can act (so the
// entry's lock holds); 003 has no F3. Shown without the entry, the inputs are open and hold the
// connection's company and today.
TEST_F(Leiaute004, F3AndTheWindowShownWithoutTheEntry)
{
    for (const bool com003 : {false, true}) {
        SCOPED_TRACE(com003 ? "003" : "004");
        std::unique_ptr<TF_ExportacaoEFD316> w;
        if (com003)
            w = std::make_unique<TF_ExportacaoEFD>(nullptr);
        else
            w = std::make_unique<TF_ExportacaoEFD203>(nullptr);
        int empresas = 0, dialogos = 0;
        w->b_empresa->OnClick = [&] { ++empresas; };
        w->SpeedButton2->OnClick = [&] { ++dialogos; };
        ui::DialogScript script;
        script.OnModal([&](ui::Form& f) {
            EXPECT_EQ(w->MemoEmpresa->Text(), BuscaEmpresaAtual().toString());
            EXPECT_FALSE(w->MemoEmpresa->isReadOnly());
            EXPECT_TRUE(w->Edit_Data_Inicial->isEnabled());
            EXPECT_EQ(w->Edit_Data_Inicial->Date(), QDate::currentDate());
            EXPECT_EQ(w->Edit_Data_Final->Date(), QDate::currentDate());
            QTest::keyClick(w->MemoEmpresa, Qt::Key_F3);
            QTest::keyClick(w->Edit1, Qt::Key_F3);
            f.SetModalResult(ui::mrCancel);
        });
        w->ShowModal();
        EXPECT_EQ(empresas, com003 ? 0 : 1);
        EXPECT_EQ(dialogos, com003 ? 0 : 1);
    }
    // Locked by the entry: F3 does nothing.
    TF_ExportacaoEFD203 w(nullptr);
    int empresas = 0;
    w.b_empresa->OnClick = [&] { ++empresas; };
    ui::DialogScript script;
    script.OnModal([&](ui::Form& f) {
        QTest::keyClick(w.MemoEmpresa, Qt::Key_F3);
        f.SetModalResult(ui::mrCancel);
    });
    w.GerenciarExportacaoEFD(10, QDate(2011, 1, 1), QDate(2011, 1, 31), caminho(QStringLiteral("x.txt")));
    EXPECT_EQ(empresas, 0);
    EXPECT_EQ(w.MemoEmpresa->Text(), QStringLiteral("10"));
}


// With the H010 items edited, a run that got as far as its file (here refused for want of an
// exercise) leaves "&Gerar Arquivo" off; one refused before it (no path) leaves it on.
TEST_F(Leiaute004, EditedItemsLockGenerationAfterARunThatOpenedTheFile)
{
    for (const bool comArquivo : {true, false}) {
        SCOPED_TRACE(comArquivo ? "file opened" : "refused before the file");
        TF_ExportacaoEFD203 w(nullptr);
        ui::DialogScript script;
        script.OnModal([&](ui::Form& f) {
            w.CheckBox2->SetChecked(true);
            w.chkRegistroH010->SetChecked(true);
            // Ticking the item option waits for a load of the grid; the load enables generating.
            EXPECT_FALSE(w.B_Imprime->isEnabled());
            w.B_Imprime->setEnabled(true);
            w.B_Imprime->Click();
            f.SetModalResult(ui::mrCancel);
        });
        w.GerenciarExportacaoEFD(40, QDate(2011, 1, 1), QDate(2011, 1, 31), comArquivo ? caminho(QStringLiteral("h.txt")) : QString());
        EXPECT_EQ(script.Messages(), QStringList{comArquivo ? efd::kSemConfiguracaoExercicio : efd::kSemArquivo});
        EXPECT_EQ(w.B_Imprime->isEnabled(), !comArquivo);
    }
}

// The save dialog proposes "EFD-" and the period's month, and the chosen name becomes the path.
TEST_F(Leiaute004, SaveDialogProposesTheMonthsName)
{
    TF_ExportacaoEFD203 w(nullptr);
    w.Edit_Data_Inicial->SetDate(QDate(2011, 3, 1));
    ui::DialogScript script;
    script.AnswerFile(caminho(QStringLiteral("marco.txt")));
    w.SpeedButton2Click();
    ASSERT_FALSE(script.Log().empty());
    EXPECT_EQ(script.Last().file.fileName, QStringLiteral("EFD-03.txt"));
    EXPECT_EQ(script.Last().file.filter, QStringLiteral("Arquivo Texto (*.txt)|*.TXT|Todos (*.*)|*.*"));
    EXPECT_EQ(w.Edit1->Text(), caminho(QStringLiteral("marco.txt")));
}


// 0005's phone and fax are their digits filled with zeros to ten, never cut; none is empty.
TEST_F(Leiaute004, PhonesOf0005AreTheirDigits)
{
    const struct {
        const char* fone;
        const char* escrito;
    } casos[] = {{"(11) 3333-4444", "1133334444"}, {"3333.444", "0003333444"}, {nullptr, ""}, {"   ", ""},
                 {"(11) 98765-4321", "11987654321"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fone ? c.fone : "null");
        exec(QStringLiteral("update torva_fis.empresa set fone = %1, fax = %1 where codigo_empresa = 10")
                 .arg(c.fone ? QStringLiteral("'%1'").arg(QString::fromLatin1(c.fone)) : QStringLiteral("null")));
        const QStringList l = linhasDe(gera(kLeiautes[0]), {QStringLiteral("0005")});
        ASSERT_EQ(l.size(), 1);
        EXPECT_EQ(l[0].split(u'|').mid(8, 2), (QStringList{QString::fromLatin1(c.escrito), QString::fromLatin1(c.escrito)}));
    }
}

// Scope 'L' is the run's list of key 1, each company once, whatever company is handed over; an
// unknown scope is refused.
TEST_F(Leiaute004, CompanyGroupOfScopeLIsTheRunsList)
{
    const QString grupo = QStringLiteral("select string_agg(g::text, ',') from torva_fis.grupo_empresas(%1, '%2') g");
    EXPECT_EQ(valor(grupo.arg(10).arg(QStringLiteral("L"))), QStringLiteral("<null>"));
    exec(QStringLiteral("insert into torva.clausula_in (chave, numero) values (1, 20), (1, 10), (1, 20), (2, 30)"));
    EXPECT_EQ(valor(grupo.arg(30).arg(QStringLiteral("L"))), QStringLiteral("10,20"));
    EXPECT_EQ(valor(grupo.arg(10).arg(QStringLiteral("E"))), QStringLiteral("10"));
    EXPECT_THROW(valor(grupo.arg(10).arg(QStringLiteral("X"))), sql::DatabaseError);
}

TEST(PerfisEFD004, FailureMessageIsOffForTheFamilyAndOnForOtherLayouts)
{
    for (const Leiaute& l : kLeiautes)
        EXPECT_EQ(l.perfil().MensagemFalha, QString()) << l.nome;
    EXPECT_EQ(efd::PerfilEFD015().MensagemFalha, QStringLiteral("Erro ao tentar gerar o arquivo!"));
    EXPECT_EQ(efd::PerfilEFD018().MensagemFalha, QStringLiteral("Erro ao tentar gerar o arquivo!"));
}

}  // namespace
