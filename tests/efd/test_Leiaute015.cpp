// Layout 015 through the engine: its profile on layout 016, an empty month of 2021 as its golden
// file against guide 3.0.6's field table, the launcher's entry for its window, and what 015
// writes differently from 016 over the same fixtures (each exported as 015 and as 016): the
// components of the technical sheets (0210), the card receipts per operator (1600) in place of
// 1601, the registers 015 does not have, and its own forms of 0200, 0220, C170 and block K.
#include "DocumentosBlocoC.h"
#include "MesLeiaute.h"

#include "U_ExportacaoEFD306.h"
#include "U_TextoSQL.h"
#include "layouts/Leiaute015.h"
#include "layouts/Leiaute016.h"


namespace {

TEST(PerfilEFD015, ParentIs016WithItsOwnFolderFirst)
{
    const efd::Perfil p = efd::PerfilEFD015();
    EXPECT_EQ(p.Codigo, QStringLiteral("015"));
    EXPECT_EQ(p.Titulo, QStringLiteral("Escrituração Fiscal Digital - V. 3.0.6"));
    EXPECT_EQ(p.CodVer(efd::Entradas{}), QStringLiteral("015"));
    EXPECT_EQ(p.Pastas, (QStringList{efd::PastaLeiaute(QStringLiteral("015")), efd::PastaLeiaute(QStringLiteral("016")),
                                     efd::PastaLeiaute(QStringLiteral("017")), efd::PastaLeiaute(QStringLiteral("018"))}));
    EXPECT_EQ(p.EscopoGrupo, QStringLiteral("E"));
    // Every named block the profile switches is one its statement has.
    for (auto c = p.BlocosSQL.constBegin(); c != p.BlocosSQL.constEnd(); ++c) {
        const QString texto = ::TextoSQL(c.key(), p.Pastas);
        for (auto b = c->constBegin(); b != c->constEnd(); ++b)
            EXPECT_TRUE(texto.contains(QStringLiteral("/*") + b.key() + u'(')) << qPrintable(c.key() + u' ' + b.key());
    }
}

// January 2021 of company 10, with its exercise of 2021: the fixture has nothing dated then.
class Leiaute015 : public MesLeiaute {
protected:
    void SetUp() override
    {
        EFDTeste::SetUp();
        insereJaneiro(150, 2021, true);
    }
    void TearDown() override { retira(150); }
    static const efdteste::TabelaLeiaute& leiaute306()
    {
        static const efdteste::TabelaLeiaute t = efdteste::CarregaLeiaute306(QStringLiteral(EFD_DATA_DIR));
        return t;
    }
};

TEST_F(Leiaute015, AnEmptyMonthOf2021IsTheGoldenFile)
{
    QStringList mensagens;
    const QByteArray arquivo = geraCom(efd::PerfilEFD015(), 150, &mensagens);
    confereDourado(arquivo, "efd-015-janeiro-2021.txt");
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Processamento Concluído!")});
    EXPECT_TRUE(arquivo.startsWith("|0000|015|0|01012021|31012021|"));
    EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
    EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, leiaute306()), QStringList());
    EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute306()), QStringList());
}

// The launcher's entry for "015" opens the window of layout 015, whose button writes its file.
class JanelaEFD015 : public Leiaute015 {};

TEST_F(JanelaEFD015, LauncherEntryOpensTheWindowOfLayout015AndWritesItsFile)
{
    RegistraExportacaoEFD306();
    const QString arquivo = caminho(QStringLiteral("entrada-015.txt"));
    EXPECT_EQ(pelaEntrada<TF_ExportacaoEFD306>(QStringLiteral("TF_ExportacaoEFD306"), 150, 2021, arquivo),
              QStringLiteral("Escrituração Fiscal Digital - V. 3.0.6"));
    EXPECT_EQ(le(arquivo), dourado("efd-015-janeiro-2021.txt"));
}

// January 2024 of company 10 (block C's documents of EFDTeste) with block K switched on in its
// simplified form; each test's rows go away with its transaction.
class Diferencas015 : public EFDTeste {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        link->StartTransaction();
        exec(QString::fromUtf8(CADASTRO_EFD));
        exec(QStringLiteral("update torva_fis.apuracao_icms set gera_bloco_k = 1, bloco_k_completo = 0 where id_apuracao_icms = 100"));
    }
    void TearDown() override
    {
        if (link->InTransaction())
            link->Rollback();
    }
    QByteArray gera(const efd::Perfil& perfil)
    {
        efd::Entradas e = entradas(100, QStringLiteral("efd-%1.txt").arg(perfil.Codigo));
        InteracaoRegistrada i;
        efd::Executa(perfil, e, i);
        return le(e.CaminhoArquivo);
    }
    // The lines that start with "|" and one of the prefixes, in file order, without CR LF.
    static QString trecho(const QByteArray& arquivo, std::initializer_list<const char*> prefixos)
    {
        QStringList r;
        for (const QByteArray& l : arquivo.split('\n'))
            for (const char* p : prefixos)
                if (l.startsWith(QByteArray("|") + p)) {
                    r << QString::fromLatin1(l.trimmed());
                    break;
                }
        return r.join(u'\n');
    }
    static const efdteste::TabelaLeiaute& leiaute306()
    {
        static const efdteste::TabelaLeiaute t = efdteste::CarregaLeiaute306(QStringLiteral(EFD_DATA_DIR));
        return t;
    }
};

// The item P-3001 of the documents, of EFD type '03', has a technical sheet: a material of type
// 'M' whose line is in another unit (KG against the item's UN, the item weighing 2), a product
// component in the item's unit, a line of type 'G' and a line standing for a sub-sheet whose
// one line is in grams. The item's description changed in the period (0205).
constexpr const char* FICHA_TECNICA = R"(
    insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('KG', 'QUILOGRAMA'), ('G', 'GRAMA')
      on conflict do nothing;
    insert into torva_fis.tipo_item_efd (id_tipo_item_efd, codigo_tipo_efd) values (15901, '03'), (15902, '05');
    update torva_mat.material set id_tipo_item_efd = 15901 where codigo_material = 3001;
    insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_classificacao_fiscal) values
      (15002, 'FARINHA', 'M', 'KG', 31), (15003, 'TAMPA', 'P', 'UN', 31), (15004, 'FERMENTO', 'M', 'G', 31),
      (15005, 'GAS', 'M', 'KG', 31);
    insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao) values
      (15103, 'P-TAMPA', 15003, 1, 'TAMPA PLASTICA'), (15104, 'P-TAMPA-B', 15003, 0, 'TAMPA B');
    update torva_ven.produto set id_ficha_tecnica = 15201, codigo_unidade_medida = 'UN', peso_liquido = 2
     where sequencial_produto = 4001;
    insert into torva_pcp.ficha_tecnica (id_ficha_tecnica) values (15201), (15202);
    insert into torva_pcp.ficha_tecnica_item (id_ficha_tecnica, codigo_material, quantidade, tipo, codigo_unidade_medida,
                                              id_ficha_tecnica_componente) values
      (15201, 15002, 3, null, 'KG', null), (15201, 15003, 2, 'C', null, null), (15201, 15005, 9, 'G', null, null),
      (15201, null, 1, 'C', null, 15202), (15202, 15004, 0.5, null, 'G', null);
    insert into torva.parametro_log (tabela, campo, chave, valor_anterior, valor_novo, data) values
      ('TORVA_VEN.PRODUTO', 'DESCRICAO', 'P-3001', 'PARAFUSO', 'PARAFUSO SEXTAVADO', '2024-01-15 10:00:00');
)";

TEST_F(Diferencas015, TheComponentsOfAnItemInProductionFollowItsEarlierDescription)
{
    exec(QString::fromUtf8(DOCUMENTOS_BLOCO_C));
    exec(QString::fromUtf8(FICHA_TECNICA));
    const QByteArray de015 = gera(efd::PerfilEFD015());
    // The sheet's quantities per unit of the item: 3 KG over the weight of 2, 0,5 G over 2.
    const QString item = trecho(de015, {"0200|P-3001|", "0205|", "0210|", "0220|"});
    EXPECT_TRUE(item.startsWith(QStringLiteral("|0200|P-3001|"))) << qPrintable(item);
    EXPECT_TRUE(item.contains(QStringLiteral("\n|0205|PARAFUSO|")));
    EXPECT_TRUE(item.endsWith(QStringLiteral("|\n|0210|M15002|1,500000|0,0000|\n|0210|M15004|0,250000|0,0000|\n"
                                             "|0210|P-TAMPA|2,000000|0,0000|")))
        << qPrintable(item);
    // Each component is an item of 0200, its unit a unit of 0190.
    for (const char* c : {"0200|M15002|FARINHA|", "0200|M15004|FERMENTO|", "0200|P-TAMPA|TAMPA PLASTICA|", "0190|KG|", "0190|G|"})
        EXPECT_NE(trecho(de015, {c}), QString()) << c;
    EXPECT_EQ(trecho(de015, {"0200|M15005|"}), QString());
    EXPECT_NE(trecho(de015, {"9900|0210|3|"}), QString());
    EXPECT_EQ(efdteste::ConfereContagens(de015), QStringList());
    EXPECT_EQ(efdteste::ConfereLeiaute(de015, leiaute306(), {QStringLiteral("0190"), QStringLiteral("0200"), QStringLiteral("0205"),
                                                              QStringLiteral("0210")}),
              QStringList());
    // 016 writes no components and lists none.
    const QByteArray de016 = gera(efd::PerfilEFD016());
    EXPECT_EQ(trecho(de016, {"0210|", "9900|0210|", "0200|M15002|", "0200|P-TAMPA|"}), QString());
    EXPECT_NE(trecho(de016, {"0200|P-3001|"}), QString());

    // With a weight of 0 the sheet's quantities stand as they are.
    exec(QStringLiteral("update torva_ven.produto set peso_liquido = 0 where sequencial_produto = 4001"));
    EXPECT_EQ(trecho(gera(efd::PerfilEFD015()), {"0210|"}),
              QStringLiteral("|0210|M15002|3,000000|0,0000|\n|0210|M15004|0,500000|0,0000|\n|0210|P-TAMPA|2,000000|0,0000|"));
}

// The complete block K, no block K, or an item of another type: no 0210 line, no count and no
// component in the lists.
TEST_F(Diferencas015, WithoutTheSimplifiedBlockKOrForAnotherTypeNoComponents)
{
    exec(QString::fromUtf8(DOCUMENTOS_BLOCO_C));
    exec(QString::fromUtf8(FICHA_TECNICA));
    for (const char* ajuste : {"update torva_fis.apuracao_icms set bloco_k_completo = 1 where id_apuracao_icms = 100",
                               "update torva_fis.apuracao_icms set gera_bloco_k = 0, bloco_k_completo = 0 where id_apuracao_icms = 100",
                               "update torva_fis.apuracao_icms set gera_bloco_k = 1, bloco_k_completo = 0 where id_apuracao_icms = 100;"
                               "update torva_mat.material set id_tipo_item_efd = 15902 where codigo_material = 3001"}) {
        SCOPED_TRACE(ajuste);
        exec(QString::fromLatin1(ajuste));
        const QByteArray de015 = gera(efd::PerfilEFD015());
        EXPECT_NE(trecho(de015, {"0200|P-3001|"}), QString());
        EXPECT_EQ(trecho(de015, {"0210|", "9900|0210|", "0200|M15002|", "0200|M15004|", "0200|P-TAMPA|"}), QString());
        EXPECT_EQ(efdteste::ConfereContagens(de015), QStringList());
    }
}

// A component the month's documents already name by its material (M3002, an input item without
// product) needs no list: 0190 and 0200 are those of the month without components, the month is
// read once for 0200 and the 0210 line names the documents' item. A component 0200 would not
// otherwise describe goes through the lists, and 0200 is read again with them.
TEST_F(Diferencas015, AComponentTheDocumentsDescribeNeedsNoSecondReadOf0200)
{
    exec(QString::fromUtf8(DOCUMENTOS_BLOCO_C));
    exec(QString::fromUtf8(FICHA_TECNICA));
    auto geraContando = [this](int& leituras0200) {
        efd::Entradas e = entradas(100, QStringLiteral("efd-015-leituras.txt"));
        leituras0200 = 0;
        e.AoAbrir = [&leituras0200](const QString& nome, sql::Query&) {
            if (nome == QLatin1String("Q_Registro0200"))
                ++leituras0200;
        };
        InteracaoRegistrada i;
        efd::Executa(efd::PerfilEFD015(), e, i);
        return le(e.CaminhoArquivo);
    };
    exec(QStringLiteral("delete from torva_pcp.ficha_tecnica_item where id_ficha_tecnica = 15201"));
    int leituras = 0;
    const QByteArray semComponentes = geraContando(leituras);
    EXPECT_EQ(trecho(semComponentes, {"0210|"}), QString());
    EXPECT_NE(trecho(semComponentes, {"0200|M3002|"}), QString());
    const struct {
        const char* linhas;
        const char* linha0210;
        int leituras0200;
        bool comoSemComponentes;
    } casos[] = {
        {"(15201, 3002, 4, null, 'LT', null)", "|0210|M3002|2,000000|0,0000|", 1, true},
        {"(15201, 3002, 4, null, 'LT', null), (15201, 15002, 3, null, 'KG', null)",
         "|0210|M15002|1,500000|0,0000|\n|0210|M3002|2,000000|0,0000|", 2, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linhas);
        exec(QStringLiteral("delete from torva_pcp.ficha_tecnica_item where id_ficha_tecnica = 15201;"
                            "insert into torva_pcp.ficha_tecnica_item (id_ficha_tecnica, codigo_material, quantidade, tipo,"
                            " codigo_unidade_medida, id_ficha_tecnica_componente) values ")
             + QString::fromLatin1(c.linhas));
        const QByteArray de015 = geraContando(leituras);
        EXPECT_EQ(leituras, c.leituras0200);
        EXPECT_EQ(trecho(de015, {"0210|"}), QString::fromLatin1(c.linha0210));
        const bool como = trecho(de015, {"0190|", "0200|", "0205|", "0220|"}) ==
                          trecho(semComponentes, {"0190|", "0200|", "0205|", "0220|"});
        EXPECT_EQ(como, c.comoSemComponentes);
        EXPECT_EQ(efdteste::ConfereContagens(de015), QStringList());
        EXPECT_EQ(efdteste::ConfereReferencias(de015, leiaute306()), QStringList());
    }
}

// Card receipts of two operators, one without entity, credit and debit, and a coupon outside the
// period: one 1600 line per operator after 1400, IND_CART "S", the operator among the
// participants; 016 writes them in 1601. A month without receipts has no 1600 line and "N".
TEST_F(Diferencas015, CardReceiptsPerOperatorInPlaceOf1601)
{
    exec(QStringLiteral(R"(
        update torva_fis.empresa set gerar_registro_1601 = 1 where codigo_empresa = 10;
        insert into torva_pdv.cartao_operadora (id_cartao_operadora, id_entidade) values (15401, 501), (15402, null);
        insert into torva_pdv.cartao_tarifa (id_cartao_tarifa, tipo_credito_debito, id_cartao_operadora) values
          (15411, 'C', 15401), (15412, 'D', 15401), (15413, 'C', 15402);
        insert into torva_pdv.cupom (id_cupom, situacao, tipo_emissao_nfce, data_emissao, codigo_empresa) values
          (15501, 'A', null, '2024-01-10 09:00:00', 10), (15502, 'A', null, '2024-01-31 23:30:00', 10),
          (15503, 'A', null, '2024-02-01 00:00:00', 10), (15504, 'D', 1, '2024-01-12 10:00:00', 10);
        insert into torva_pdv.cupom_recebimento (id_cupom, id_cartao_tarifa, valor) values
          (15501, 15411, 100.50), (15501, 15412, 20.00), (15502, 15413, 30.00), (15503, 15411, 7.00), (15504, 15411, 5.00),
          (15502, null, 9.00);
    )"));
    const QByteArray de015 = gera(efd::PerfilEFD015());
    EXPECT_EQ(trecho(de015, {"1010|", "1600|", "1601|"}), QStringLiteral("|1010|N|N|N|N|N|N|S|N|N|N|N|N|N|\n"
                                                                         "|1600|501|100,5|20|\n"
                                                                         "|1600||30|0|"));
    EXPECT_EQ(trecho(de015, {"9900|16"}), QStringLiteral("|9900|1600|2|"));
    EXPECT_NE(trecho(de015, {"0150|501|"}), QString());
    EXPECT_EQ(efdteste::ConfereContagens(de015), QStringList());
    const QByteArray de016 = gera(efd::PerfilEFD016());
    EXPECT_EQ(trecho(de016, {"1600|"}), QString());
    EXPECT_NE(trecho(de016, {"1601|"}), QString());
    EXPECT_NE(trecho(de016, {"1010|"}).indexOf(QStringLiteral("|S|")), -1);

    // An operator with its entity: every field as the guide has it.
    exec(QStringLiteral("update torva_pdv.cartao_operadora set id_entidade = 502 where id_cartao_operadora = 15402"));
    const QByteArray comEntidades = gera(efd::PerfilEFD015());
    EXPECT_EQ(trecho(comEntidades, {"1600|"}), QStringLiteral("|1600|501|100,5|20|\n|1600|502|30|0|"));
    EXPECT_EQ(efdteste::ConfereLeiaute(comEntidades, leiaute306(), {QStringLiteral("1010"), QStringLiteral("1600")}), QStringList());

    exec(QStringLiteral("delete from torva_pdv.cupom_recebimento where id_cupom between 15501 and 15504"));
    const QByteArray vazio = gera(efd::PerfilEFD015());
    EXPECT_EQ(trecho(vazio, {"1010|", "1600|", "9900|16"}), QStringLiteral("|1010|N|N|N|N|N|N|N|N|N|N|N|N|N|"));
}

// 1601, E530, K260 and K265 are not in the tree: not written, not counted, not read.
TEST(PerfilEFD015, NeitherWritesNorReadsTheRegistersOf2022)
{
    efd::Perfil p = efd::PerfilEFD015();
    for (const char* r : {"1601", "E530", "K260", "K265"}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(p.RegistroNomeado(QString::fromLatin1(r)), nullptr);
        EXPECT_FALSE(p.Consultas().contains(QStringLiteral("Q_Registro") + QString::fromLatin1(r)));
    }
    ASSERT_NE(p.RegistroNomeado(QStringLiteral("0220")), nullptr);
    EXPECT_EQ(p.RegistroNomeado(QStringLiteral("0220"))->Campos, 3);
    EXPECT_EQ(p.RegistroNomeado(QStringLiteral("C500"))->Campos, 33);
    EXPECT_EQ(p.RegistroNomeado(QStringLiteral("0210"))->Campos, 4);
    EXPECT_EQ(p.RegistroNomeado(QStringLiteral("1600"))->Campos, 4);
    // Under 0200: 0205, 0210, 0220, in that order (their counts follow it).
    QStringList filhos;
    for (const efd::Registro& f : p.RegistroNomeado(QStringLiteral("0200"))->Filhos)
        filhos << f.Codigo;
    EXPECT_EQ(filhos, (QStringList{QStringLiteral("0205"), QStringLiteral("0210"), QStringLiteral("0220")}));
    QStringList bloco1;
    for (const efd::Registro& r : p.BlocoNomeado(QStringLiteral("1")).Registros)
        bloco1 << r.Codigo;
    EXPECT_EQ(bloco1, (QStringList{QStringLiteral("1010"), QStringLiteral("1100"), QStringLiteral("1400"), QStringLiteral("1600"),
                                   QStringLiteral("1700")}));
}

// The values of an item are truncated where 016 rounds them (an ICMS rate of 12,005; the stored
// values have two decimals). A unit of two documents with its conversion is one 0220 line of three fields;
// a unit without conversion none (016: factor 1). An item without material has no inventory
// unit (016: the document's).
TEST_F(Diferencas015, ItemValuesConversionsAndUnitsOfTheDocuments)
{
    exec(QString::fromUtf8(DOCUMENTOS_BLOCO_C));
    exec(QStringLiteral(R"(
        insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('CX', 'CAIXA'), ('PC', 'PECA');
        insert into torva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao) values (3001, 'CX', 12.5);
        update torva_nfe.item_nota set aliquota_icms = 12.005, unidade_medida = 'CX' where id_item_nota = 10071;
        update torva_nfe.item_nota set unidade_medida = 'CX' where id_item_nota = 10031;
        update torva_nfe.item_nota set unidade_medida = 'PC' where id_item_nota = 10012;
        update torva_nfe.item_nota set codigo_material = null, codigo_produto = 'AVULSO' where id_item_nota = 10013;
    )"));
    const QByteArray de015 = gera(efd::PerfilEFD015());
    const QByteArray de016 = gera(efd::PerfilEFD016());
    // The output to RJ: its ICMS rate of 12,005 (016: 12,01).
    const QString c170 = QStringLiteral("|C170|1|P-3001|PARAFUSO SEXTAVADO ACOINOX|1,00000|CX|100,00|0,00|1|000|6108|6108|100,00|%1|12,00|"
                                        "0,00|0,00|0,00|0|50||0,00|0,00|0,00|01|100,00|1,6500|||1,65|01|100,00|7,6000|||7,60||0,00|");
    EXPECT_EQ(trecho(de015, {"C170|1|P-3001|PARAFUSO SEXTAVADO ACOINOX|1,00000|CX|"}), c170.arg(QStringLiteral("12,00")));
    EXPECT_EQ(trecho(de016, {"C170|1|P-3001|PARAFUSO SEXTAVADO ACOINOX|1,00000|CX|"}), c170.arg(QStringLiteral("12,01")));
    EXPECT_EQ(trecho(de015, {"0200|", "0220|"}), QStringLiteral("|0200|AVULSO|||||04|||||0,00||\n"
                                                               "|0200|M3002|OLEO LUBRIFICANTE|||LT|07|27101932||27||18,00||\n"
                                                               "|0200|P-3001|PARAFUSO SEXTAVADO ACOINOX|||UN|04|73181500||73||18,00||\n"
                                                               "|0220|CX|12,5|"));
    // (016's oil takes its rate from the input of the sister company, 015 does not read it.)
    EXPECT_EQ(trecho(de016, {"0200|", "0220|"}), QStringLiteral("|0200|AVULSO||||LT|04|||||0,00||\n"
                                                               "|0200|M3002|OLEO LUBRIFICANTE|||LT|07|27101932||27||12,00||\n"
                                                               "|0220|KWH|1||\n"
                                                               "|0220|M3|1||\n"
                                                               "|0200|P-3001|PARAFUSO SEXTAVADO ACOINOX|||UN|04|73181500||73||18,00||\n"
                                                               "|0220|CX|12,5||\n"
                                                               "|0220|KWH|1||\n"
                                                               "|0220|PC|1||"));
    EXPECT_EQ(efdteste::ConfereContagens(de015), QStringList());
    EXPECT_EQ(efdteste::ConfereLeiaute(de015, leiaute306(), {QStringLiteral("0220"), QStringLiteral("C170")}), QStringList());
}

// Block K of a product whose order started before the period and closes after it, with two
// products of its material, and a composed item of an input issued before the period: the
// principal's stock alone; the reclassification dated by the note's issue; the order dated as it
// is and its finished quantity a plain number (016: the entry day, the start moved into the
// period, three decimals).
TEST_F(Diferencas015, ProductionDatedAsItIsAndStockOfThePrincipalProduct)
{
    exec(QStringLiteral(R"(
        insert into torva_fis.tipo_item_efd (id_tipo_item_efd, codigo_tipo_efd) values (15911, '04');
        insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('KG', 'QUILOGRAMA') on conflict do nothing;
        insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd) values
          (15020, 'PRESUNTO', 'P', 'KG', 15911);
        insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao, codigo_unidade_medida) values
          (15120, 'P-PRES', 15020, 1, 'PRESUNTO', 'KG'), (15121, 'P-PRES-B', 15020, 0, 'PRESUNTO B', 'KG');
        insert into torva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, terceiros) values ('R15-A1', 10, 0);
        insert into torva_mat.estoque (codigo_material, codigo_almoxarifado) values (15020, 'R15-A1');
        insert into torva_mat.conta_corrente_estoque (codigo_almoxarifado, codigo_material, data_saldo, tipo, quantidade, peso) values
          ('R15-A1', 15020, '2024-01-10', 'E', 1, 8);
        insert into torva_pcp.linha_producao (id_linha_producao, codigo_empresa, tipo_processo) values (15601, 10, 'P');
        insert into torva_pcp.familia (id_familia, ordem_custo) values (15611, 3);
        insert into torva_pcp.tabela_pcp (id_tabela_pcp, data_programacao, data_encerramento, operacao, origem, producao_conjunta,
                                          id_familia, id_linha_producao) values
          (15701, '2023-12-28', '2024-02-03', 'P', 'M', 0, 15611, 15601);
        insert into torva_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, data_producao, especie_movimento, peso, quantidade,
                                            sequencial_produto, codigo_almoxarifado) values
          (15801, 15701, '2024-01-06', 'PRD', 12.25, 1, 15120, 'R15-A1');
        insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd) values
          (15021, 'PRESUNTO FATIADO', 'P', 'KG', 15911);
        insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao, codigo_unidade_medida) values
          (15122, 'P-FAT', 15021, 1, 'PRESUNTO FATIADO', 'KG');
        insert into torva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, data_entrada, data_emissao) values
          (15990, 10, '2024-01-08', '2023-12-29');
        insert into torva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, quantidade) values
          (15987, 15990, 15020, 5);
        insert into torva_mat.item_entrada_composto (id_item_entrada_composto, sequencial_item_entrada, codigo_material) values
          (15995, 15987, 15021);
        insert into torva_mat.conta_corrente_estoque (codigo_almoxarifado, codigo_material, data_saldo, tipo, quantidade,
                                                      id_item_entrada_composto) values ('R15-A1', 15021, '2024-01-08', 'E', 5, 15995);
    )"));
    const QByteArray de015 = gera(efd::PerfilEFD015());
    const QByteArray de016 = gera(efd::PerfilEFD016());
    EXPECT_EQ(trecho(de015, {"K200|", "K220|", "K230|"}), QStringLiteral("|K200|31012024|P-PRES|8,000|0||\n"
                                                                        "|K220|29122023|P-PRES|P-FAT|5,000|5,000|\n"
                                                                        "|K230|28122023||3-202312|P-PRES|12,25|"));
    EXPECT_EQ(trecho(de016, {"K200|", "K220|", "K230|"}), QStringLiteral("|K200|31012024|P-PRES|8,000|0||\n"
                                                                        "|K220|08012024|P-PRES|P-FAT|5,000|5,000|\n"
                                                                        "|K230|01012024||3-202312|P-PRES|12,250|"));
    EXPECT_EQ(efdteste::ConfereContagens(de015), QStringList());
    EXPECT_EQ(efdteste::ConfereLeiaute(de015, leiaute306(), {QStringLiteral("K200"), QStringLiteral("K220"), QStringLiteral("K230")}), QStringList());
}

}  // namespace
