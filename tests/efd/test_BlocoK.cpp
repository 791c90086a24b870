// Block K of layout 018: the assessment's switches, the stock on the period end (K200) of the
// registration group's own and third-party warehouses, and the codes its collection pass hands
// to block 0.
#include "BlocoTeste.h"

namespace {

class BlocoK : public BlocoTeste {
protected:
    void SetUp() override
    {
        limpa();
        EFDTeste::SetUp();
        exec(QString::fromUtf8(ESTOQUE));
    }
    void TearDown() override { limpa(); }
    static void limpa()
    {
        exec(QStringLiteral(
            "delete from torva_mat.conta_corrente_estoque where codigo_almoxarifado like 'K-%';"
            "delete from torva_mat.estoque where codigo_almoxarifado like 'K-%';"
            "delete from torva_mat.almoxarifado where codigo_almoxarifado like 'K-%';"
            "delete from torva_ven.produto where sequencial_produto between 8500 and 8599;"
            "delete from torva_mat.material where codigo_material between 8500 and 8599;"
            "delete from torva_fis.tipo_item_efd where id_tipo_item_efd between 9901 and 9909;"));
    }
    void ajusta(const char* ajuste) { exec(QStringLiteral("update torva_fis.apuracao_icms set %1 where id_apuracao_icms = 100").arg(QLatin1String(ajuste))); }
    static QStringList chavesK()
    {
        return linhas(QStringLiteral("select chave, coalesce(caracter, '-'), coalesce(numero::text, '-') from torva.clausula_in "
                                     "where chave in (6, 10, 11, 13, 14, 15, 92) order by chave, caracter, numero"));
    }

    // Company 10's warehouse, a third-party warehouse of its second code 11 (entity 502) and a
    // warehouse of company 20. Materials: a product (P-K1, its principal product), a material,
    // one of item type '06' (stock only), one of type '07' (left out) and one whose balance is 0.
    static constexpr const char* ESTOQUE = R"(
        insert into torva_fis.tipo_item_efd (id_tipo_item_efd, codigo_tipo_efd) values (9901, '04'), (9902, '07'), (9903, '06');
        insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('KG', 'QUILOGRAMA'), ('UN', 'UNIDADE')
          on conflict do nothing;
        insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd) values
          (8501, 'CARNE', 'P', 'UN', 9901), (8502, 'SAL', 'M', 'UN', 9901), (8503, 'USO E CONSUMO', 'M', 'UN', 9902),
          (8504, 'SUBPRODUTO', 'M', 'KG', 9903), (8505, 'EMBALAGEM', 'M', 'UN', 9901);
        insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao, codigo_unidade_medida) values
          (8511, 'P-K1', 8501, 1, 'CARNE BOVINA', 'KG'), (8512, 'P-K1B', 8501, 0, 'CARNE BOVINA B', 'UN');
        insert into torva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, terceiros, id_entidade_relacionada) values
          ('K-A1', 10, null, 501), ('K-A2', 11, 1, 502), ('K-A9', 20, 0, null);
        insert into torva_mat.estoque (codigo_material, codigo_almoxarifado) values
          (8501, 'K-A1'), (8502, 'K-A1'), (8503, 'K-A1'), (8504, 'K-A1'), (8505, 'K-A1'),
          (8501, 'K-A2'), (8504, 'K-A2'), (8501, 'K-A9');
        insert into torva_mat.conta_corrente_estoque (codigo_almoxarifado, codigo_material, data_saldo, tipo, quantidade, peso) values
          ('K-A1', 8501, '2023-12-20', 'E', 4, 100), ('K-A1', 8501, '2024-01-31', 'S', 1, 30),
          ('K-A1', 8502, '2024-01-10', 'E', 1, 12.5), ('K-A1', 8502, '2024-02-01', 'E', 1, 7),
          ('K-A1', 8503, '2024-01-10', 'E', 1, 9), ('K-A1', 8504, '2024-01-10', 'E', 1, 5),
          ('K-A1', 8505, '2024-01-10', 'E', 1, 10), ('K-A1', 8505, '2024-01-11', 'S', 1, 10),
          ('K-A2', 8501, '2024-01-05', 'E', 1, 20), ('K-A2', 8504, '2024-01-05', 'E', 1, 3.0004),
          ('K-A9', 8501, '2024-01-05', 'E', 1, 999);
    )";
};

// The stock of the group's warehouses by item, own stock before third parties'; what the
// assessment's form leaves out of the complete block is not counted.
TEST_F(BlocoK, StockOnThePeriodEndOfTheGroupsOwnAndThirdPartyWarehouses)
{
    const QString k200 = QStringLiteral(
        "|K200|31012024|M8502|12,500|0||\n"
        "|K200|31012024|M8504|5,000|0||\n"
        "|K200|31012024|M8504|3,000|1|502|\n"
        "|K200|31012024|P-K1|70,000|0||\n"
        "|K200|31012024|P-K1|20,000|1|502|\n");
    struct Caso {
        const char* ajuste;
        const char* k010;
    } casos[] = {{"gera_bloco_k = 1, bloco_k_completo = 2", "0"},
                 {"gera_bloco_k = 1, bloco_k_completo = 1", "2"},
                 {"gera_bloco_k = 1, bloco_k_completo = null", "2"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ajuste);
        ajusta(c.ajuste);
        const QByteArray arquivo = gera(100);
        EXPECT_EQ(bloco(arquivo, "K"), QStringLiteral("|K001|0|\n|K010|%1|\n|K100|01012024|31012024|\n").arg(QLatin1String(c.k010)) +
                                           k200 + QStringLiteral("|K990|9|"));
        EXPECT_EQ(bloco(arquivo, "9900|K"),
                  QStringLiteral("|9900|K001|1|\n|9900|K010|1|\n|9900|K100|1|\n|9900|K200|5|\n|9900|K990|1|"));
        confereBloco(arquivo, 'K');
        EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute316()), QStringList());
    }
    // The items (product codes to key 10, materials to key 6), units and the third party's entity.
    EXPECT_EQ(chavesK(), (QStringList{QStringLiteral("6;M8502;8502"), QStringLiteral("6;M8504;8504"), QStringLiteral("6;M8504;8504"),
                                      QStringLiteral("10;P-K1;-"), QStringLiteral("10;P-K1;-"), QStringLiteral("11;KG;-"),
                                      QStringLiteral("11;KG;-"), QStringLiteral("11;KG;-"), QStringLiteral("11;KG;-"),
                                      QStringLiteral("11;UN;-"), QStringLiteral("13;-;502"), QStringLiteral("13;-;502")}));
    EXPECT_NE(bloco(gera(100), "0200|P-K1|"), QString());
}

// Without the switch, or with it but nothing in stock, the block has no data and no key is
// filled by it.
TEST_F(BlocoK, WithoutTheSwitchOrWithoutStockTheBlockIsEmpty)
{
    struct Caso {
        const char* ajuste;
        bool chaves;
    } casos[] = {{"gera_bloco_k = null", false},
                 {"gera_bloco_k = 0", false},
                 {"gera_bloco_k = 2", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ajuste);
        ajusta(c.ajuste);
        const QByteArray arquivo = gera(100);
        EXPECT_EQ(bloco(arquivo, "K"), QStringLiteral("|K001|1|\n|K990|2|"));
        EXPECT_EQ(bloco(arquivo, "9900|K"), QStringLiteral("|9900|K001|1|\n|9900|K990|1|"));
        EXPECT_EQ(chavesK(), QStringList());
    }
    ajusta("gera_bloco_k = 1, bloco_k_completo = 2");
    exec(QStringLiteral("update torva_mat.conta_corrente_estoque set data_saldo = '2024-02-01' where codigo_almoxarifado in ('K-A1', 'K-A2')"));
    const QByteArray arquivo = gera(100);
    EXPECT_EQ(bloco(arquivo, "K"), QStringLiteral("|K001|1|\n|K990|2|"));
    confereBloco(arquivo, 'K');
}

}  // namespace
