// Block H of layout 018: the inventory of company 10's registration group at the base date, from
// stock valued by the chosen basis or from the stored snapshot, and what the block-H pass hands
// block 0 (participants, items, units).
#include "BlocoTeste.h"

namespace {

// Runs the export without a window; the window tests further down derive from it and share its
// stock. Quantities come from the entries of conta_corrente_estoque up to the base date, so a test
// can change the result by moving DataBase.
class BlocoH : public BlocoTeste {
protected:
    void SetUp() override
    {
        limpa();
        EFDTeste::SetUp();
        exec(QString::fromUtf8(ESTOQUE));
    }
    void TearDown() override { limpa(); }
    // Stock movements and the snapshot are emptied whole; the rest goes by code. The ranges are
    // wider than the fixture: material 8305, which the failed-rebuild test adds, falls within 8301
    // to 8309 and so leaves with the others.
    static void limpa()
    {
        exec(QStringLiteral(
            "delete from torva_fis.inventario_efd; delete from torva_mat.conta_corrente_estoque;"
            "delete from torva_mat.estoque; delete from torva_mat.almoxarifado where codigo_almoxarifado like 'H-%';"
            "delete from torva_ven.produto where sequencial_produto between 8301 and 8309;"
            "delete from torva_mat.material where codigo_material between 8301 and 8309;"
            "delete from torva_mat.familia where codigo_familia in (9301, 9302);"
            "delete from torva_ven.tabela_preco where sequencial_tabela_preco in (9401, 9402);"
            "delete from torva_mat.unidade_medida where codigo_unidade_medida in ('UN', 'KG');"
            "delete from torva_ven.entidade where id_entidade = 511;"));
    }

    // A product held in two own warehouses of the group (companies 10 and 11) and in a warehouse
    // of a third party with its entity, a material in a third party's warehouse without entity,
    // an inactive product and one of a family left out of the inventory. Entries in January.
    static constexpr const char* ESTOQUE = R"(
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf) values
          (511, 511, 'ARMAZÉM GERAL LTDA', '55.666.777/0001-81', 'J', 'SP');
        insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('UN', 'UNIDADE'), ('KG', 'QUILO');
        insert into torva_mat.familia (codigo_familia, imprime_inventario) values (9301, 1), (9302, 0);
        insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, codigo_familia, situacao,
                                        custo_mercado) values
          (8301, 'MATERIAL DO PRODUTO', 'P', 'UN', 9301, 'A', null),
          (8302, 'PARAFUSO', 'M', 'KG', 9301, 'A', 4.5),
          (8303, 'PRODUTO INATIVO', 'P', 'UN', 9301, 'B', null),
          (8304, 'FORA DO INVENTÁRIO', 'P', 'UN', 9302, 'A', null);
        insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao,
                                       codigo_unidade_medida) values
          (8301, 'PRD-1', 8301, 1, 'PRODUTO UM', 'UN'), (8309, 'PRD-1B', 8301, 0, 'OUTRO DO MESMO', 'UN'),
          (8303, 'PRD-3', 8303, 1, 'PRODUTO INATIVO', 'UN'), (8304, 'PRD-4', 8304, 1, 'FORA', 'UN');
        insert into torva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, terceiros, id_entidade_relacionada) values
          ('H-A1', 10, null, null), ('H-A2', 11, 0, null), ('H-T1', 10, 2, 511), ('H-T2', 10, 1, 0), ('H-X', 20, 0, null);
        insert into torva_mat.estoque (codigo_material, codigo_almoxarifado) values
          (8301, 'H-A1'), (8301, 'H-A2'), (8301, 'H-T1'), (8302, 'H-T2'), (8303, 'H-A1'), (8304, 'H-A1'), (8301, 'H-X');
        insert into torva_mat.conta_corrente_estoque (codigo_material, codigo_almoxarifado, data_saldo, tipo, quantidade,
                                                     valor_unitario) values
          (8301, 'H-A1', '2024-01-05', 'E', 3, 2.5), (8301, 'H-A2', '2024-01-05', 'E', 2, 2.5),
          (8301, 'H-T1', '2024-01-06', 'E', 1, 2.5), (8302, 'H-T2', '2024-01-07', 'E', 10, null),
          (8303, 'H-A1', '2024-01-05', 'E', 4, 1), (8304, 'H-A1', '2024-01-05', 'E', 4, 1),
          (8301, 'H-X', '2024-01-05', 'E', 9, 9);
        insert into torva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, cancelado) values
          (9401, 5, 'TABELA VAREJO', 0), (9402, 6, 'TABELA ANTIGA', 1);
        insert into torva_ven.item_tabela_preco (sequencial_tabela_preco, sequencial_produto, data_vigencia, preco) values
          (9401, 8301, '2024-01-01', 3.1);
    )";

    // Sets the base date to the period's last day, after the fixture's entries of 5 to 7 January,
    // so the full stock counts. The other options keep what entradas gives them.
    efd::Entradas comBlocoH(const QString& arquivo)
    {
        efd::Entradas e = entradas(100, arquivo);
        e.GeraBlocoH = true;
        e.DataBase = QDate(2024, 1, 31);
        return e;
    }
    // Takes the inputs by reference because the run works on them, and reads the path from them
    // afterwards. Declaring gera here stops name lookup at this class, so the gera(100) form of
    // block G's tests is not found from this fixture.
    QByteArray gera(efd::Entradas& e)
    {
        InteracaoRegistrada i;
        efd::Executa(efd::PerfilEFD018(), e, i);
        return le(e.CaminhoArquivo);
    }
};

// H001 with 1 says there is no data, and H990 counts H001 and itself.
const QString kSemInventario = QStringLiteral("|H001|1|\n|H990|2|");

// Own stock of the group sums into one line; a third party's warehouse keeps its own line with
// its entity, or none when the warehouse has no entity; a material is valued at its average
// cost, else its market cost, whatever the basis.
TEST_F(BlocoH, StockByOwnershipAndParticipantValuedByTheBasis)
{
    struct Caso {
        int basis;
        qint64 tabela;
        bool semInativos;
        QString linhas;
    };
    // The material's entry has no unit value, so there is no average cost and custo_mercado
    // counts: 10 × 4,50 = 45,00. Its code is written with an M before it. The line is the same in
    // each case below, since the basis touches products only.
    const QString material = QStringLiteral("|H010|M8302|KG|10,000|4,500000|45,00|1|||246|45,00|\n");
    // PRD-1's 5 are 3 in company 10 and 2 in company 11; the 9 of company 20 stay out. The 1 held
    // by the third party is a line of its own with 511. Bases 0 and 1 agree because each entry of
    // the product costs 2,50: 45 + 12,50 + 2,50 = 60,00. The table's 3,10 gives 45 + 15,50 + 3,10
    // = 63,60. With inactive items PRD-3 adds 4,00, while PRD-4 stays out because of its family.
    const Caso casos[] = {
        {0, 0, true,
         QStringLiteral("|H005|31012024|60,00|01|\n"
                        "|H010|M8302|KG|10,000|4,500000|45,00|1|||246|45,00|\n"
                        "|H010|PRD-1|UN|5,000|2,500000|12,50|0|||246|12,50|\n"
                        "|H010|PRD-1|UN|1,000|2,500000|2,50|2|511||246|2,50|\n")},
        {1, 0, true,
         QStringLiteral("|H005|31012024|60,00|01|\n") + material +
             QStringLiteral("|H010|PRD-1|UN|5,000|2,500000|12,50|0|||246|12,50|\n"
                            "|H010|PRD-1|UN|1,000|2,500000|2,50|2|511||246|2,50|\n")},
        {2, 9401, true,
         QStringLiteral("|H005|31012024|63,60|01|\n") + material +
             QStringLiteral("|H010|PRD-1|UN|5,000|3,100000|15,50|0|||246|15,50|\n"
                            "|H010|PRD-1|UN|1,000|3,100000|3,10|2|511||246|3,10|\n")},
        // No table: the products are worth 0 and stay in, the total is the material's.
        {2, 0, true,
         QStringLiteral("|H005|31012024|45,00|01|\n") + material +
             QStringLiteral("|H010|PRD-1|UN|5,000|0,000000|0,00|0|||246|0,00|\n"
                            "|H010|PRD-1|UN|1,000|0,000000|0,00|2|511||246|0,00|\n")},
        // Inactive items included.
        {1, 0, false,
         QStringLiteral("|H005|31012024|64,00|01|\n") + material +
             QStringLiteral("|H010|PRD-1|UN|5,000|2,500000|12,50|0|||246|12,50|\n"
                            "|H010|PRD-1|UN|1,000|2,500000|2,50|2|511||246|2,50|\n"
                            "|H010|PRD-3|UN|4,000|1,000000|4,00|0|||246|4,00|\n")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.basis * 10 + int(c.tabela != 0) + (c.semInativos ? 0 : 100));
        efd::Entradas e = comBlocoH(QStringLiteral("h.txt"));
        e.ValorUnitario = c.basis;
        e.SeqTabelaPreco = c.tabela;
        e.NaoIncluirInativos = c.semInativos;
        // The run forgets an earlier table; the table stands here for one the window resolves.
        class ComTabela : public InteracaoRegistrada {
        public:
            explicit ComTabela(qint64 t) : tabela(t) {}
            void InicioExecucao(efd::Entradas& en) override { en.SeqTabelaPreco = 0; }
            // The value set on the inputs before the run is cleared by InicioExecucao, so the
            // table has to come from here. Without it the products would be worth 0, and 63,60
            // would come out as 45,00.
            void ResolveTabelaPreco(efd::Entradas& en) override { en.SeqTabelaPreco = tabela; }
            qint64 tabela;
        } i(c.tabela);
        efd::Executa(efd::PerfilEFD018(), e, i);
        const QByteArray arquivo = le(e.CaminhoArquivo);
        // Each expected line ends in a break, so counting breaks counts lines; H001 and H990
        // itself add 2. The first case has four lines, so its H990 is 6.
        EXPECT_EQ(bloco(arquivo, "H"), QStringLiteral("|H001|0|\n") + c.linhas +
                                           QStringLiteral("|H990|%1|").arg(c.linhas.count(u'\n') + 2));
        confereBloco(arquivo, 'H');
    }
}

// What the block-H pass collects reaches block 0: the third party's entity (0150), the product
// and the material (0200) and their units (0190); without block H none of them.
TEST_F(BlocoH, ThePassFillsBlockZerosListsOnlyWhenTicked)
{
    efd::Entradas e = comBlocoH(QStringLiteral("h.txt"));
    const QByteArray com = gera(e);
    // The comparison stops at ARMAZ, before the accented letter of the stored name, so it does not
    // depend on how the file writes that letter.
    EXPECT_TRUE(bloco(com, "0150|511|").startsWith(QStringLiteral("|0150|511|ARMAZ"))) << bloco(com, "0150").toStdString();
    EXPECT_TRUE(bloco(com, "0200|PRD-1|").startsWith(QStringLiteral("|0200|PRD-1|PRODUTO UM|")));
    EXPECT_TRUE(bloco(com, "0200|M8302|").startsWith(QStringLiteral("|0200|M8302|PARAFUSO|")));
    EXPECT_EQ(bloco(com, "0190"), QStringLiteral("|0190|KG|QUILO|\n|0190|UN|UNIDADE|"));
    EXPECT_EQ(bloco(com, "9900|H"), QStringLiteral("|9900|H001|1|\n|9900|H005|1|\n|9900|H010|3|\n|9900|H990|1|"));
    confereBloco(com, 'H');

    // Inputs without the block-H tick. The stock is still in the tables, so the empty block comes
    // from the option and not from missing data.
    e = entradas(100, QStringLiteral("sem.txt"));
    const QByteArray sem = gera(e);
    EXPECT_EQ(bloco(sem, "H"), kSemInventario);
    EXPECT_EQ(bloco(sem, "0150|511|"), QString());
    EXPECT_EQ(bloco(sem, "0200"), QString());
    EXPECT_EQ(bloco(sem, "9900|H"), QStringLiteral("|9900|H001|1|\n|9900|H990|1|"));
    confereBloco(sem, 'H');
}

// No stock at the base date, or only values of 0 in the snapshot: the block has no data.
TEST_F(BlocoH, NothingAboveZeroWritesTheEmptyBlock)
{
    efd::Entradas e = comBlocoH(QStringLiteral("h.txt"));
    // The first entry is of 5 January, so on the 4th there is no balance yet.
    e.DataBase = QDate(2024, 1, 4);
    EXPECT_EQ(bloco(gera(e), "H"), kSemInventario);

    // A snapshot row with quantity 2 but no value. The stock of the same date is worth 60,00, so
    // an empty block also proves that the run read the snapshot and did not fall back on the
    // stock.
    exec(QStringLiteral("insert into torva_fis.inventario_efd (empresa, data_inicial, data_final, data_base, cod_item, "
                        "descricao, unid, qtd, vl_unit, vl_item) values "
                        "('10', '2024-01-01', '2024-01-31', '2024-01-31', 'PRD-1', 'PRODUTO UM', 'UN', 2, 0, 0)"));
    e = comBlocoH(QStringLiteral("zero.txt"));
    e.EditaRegistroH010 = true;
    e.OpcaoInclusao = 1;
    const QByteArray arquivo = gera(e);
    EXPECT_EQ(bloco(arquivo, "H"), kSemInventario);
    // The item does not reach block 0.
    EXPECT_EQ(bloco(arquivo, "0200"), QString());
}

// While the items are edited with "Último Processamento" or "Vazio" the snapshot of the base
// date is written as stored; with "Valores do Sistema", or without editing, the stock is.
TEST_F(BlocoH, SnapshotOnlyWhileEditingWithAStoredOption)
{
    // Two rows to write and two that must stay out: one of another base date, and one of company
    // 11, which is in the group but whose snapshot is not the one of company 10. The M8302 row has
    // no vl_item, so 1,5 × 3 = 4,50 is worked out; with 1234,50 the total is 1239,00. Its empty
    // cod_part must stay an empty field, and PRD-1's ' UN ' must lose its spaces.
    exec(QStringLiteral(
        "insert into torva_fis.inventario_efd (empresa, data_inicial, data_final, data_base, cod_item, descricao, unid,"
        " qtd, vl_unit, vl_item, ind_prop, cod_part, codigo_almoxarifado) values"
        " ('10', '2024-01-01', '2024-01-31', '2024-01-31', 'PRD-1', 'PRODUTO UM', ' UN ', 2, 617.25, 1234.50, 0, null, null),"
        " ('10', '2024-01-01', '2024-01-31', '2024-01-31', 'M8302', 'PARAFUSO', 'KG', 1.5, 3, null, 1, '', ''),"
        " ('10', '2024-01-01', '2024-01-31', '2024-01-30', 'PRD-1', 'OUTRA DATA', 'UN', 7, 1, 7, 0, null, null),"
        " ('11', '2024-01-01', '2024-01-31', '2024-01-31', 'PRD-1', 'OUTRA EMPRESA', 'UN', 7, 1, 7, 0, null, null)"));
    const QString instantaneo = QStringLiteral(
        "|H001|0|\n"
        "|H005|31012024|1239,00|01|\n"
        "|H010|M8302|KG|1,500|3,000000|4,50|1|||246|4,50|\n"
        "|H010|PRD-1|UN|2,000|617,250000|1234,50|0|||246|1234,50|\n"
        "|H990|5|");
    struct Caso {
        bool edita;
        int opcao;
        bool doInstantaneo;
    };
    // The fourth case shows that the option alone is not enough: it is 1, but editing is off, so
    // the stock is written.
    for (const Caso& c : {Caso{true, 1, true}, Caso{true, 2, true}, Caso{true, 0, false}, Caso{false, 1, false}}) {
        SCOPED_TRACE(c.opcao + (c.edita ? 10 : 0));
        efd::Entradas e = comBlocoH(QStringLiteral("h.txt"));
        e.EditaRegistroH010 = c.edita;
        e.OpcaoInclusao = c.opcao;
        const QString h = bloco(gera(e), "H");
        if (c.doInstantaneo)
            EXPECT_EQ(h, instantaneo);
        else
            EXPECT_TRUE(h.startsWith(QStringLiteral("|H001|0|\n|H005|31012024|60,00|01|"))) << h.toStdString();
    }
}

// The accepted ledger account is written as its classification, the code 0500 declares it by
// (not the number the user typed); without one, "246".
TEST_F(BlocoH, AccountOfTheAcceptedAccountIsDeclared)
{
    // Makes the account's number differ from its classification, so a run that wrote the number
    // would be caught.
    exec(QStringLiteral("update torva_fis.conta_contabil set conta = '00401' where codigo_conta_contabil = 7001"));
    efd::Entradas e = comBlocoH(QStringLiteral("h.txt"));
    e.ContaContabil = 7001;
    const QByteArray arquivo = gera(e);
    // The prefix goes up to the 5 of the quantity to pick the own stock; the third party's line of
    // the same item has 1,000 there.
    EXPECT_EQ(bloco(arquivo, "H010|PRD-1|UN|5"), QStringLiteral("|H010|PRD-1|UN|5,000|2,500000|12,50|0|||1.1.04.001|12,50|"));
    EXPECT_TRUE(bloco(arquivo, "0500|").endsWith(QStringLiteral("|1.1.04.001|ESTOQUE DE MERCADORIAS|"))) << bloco(arquivo, "0500|").toStdString();
}

}  // namespace

#include "U_ExportacaoEFD316.h"
#include "ui/Controls.h"

#include <map>

namespace {

// The window's block-H options over the same stock: the states of the controls, the lock rule of
// the block-K start date and the apply of the inclusion option on the stored snapshot.
class JanelaBlocoH : public BlocoH {
protected:
    // Opens the window for company 10 and January with its own output file. FormShow is called by
    // hand to set the controls as on opening. Each call gives a fresh window, so no option carries
    // over from one to the next.
    std::unique_ptr<TF_ExportacaoEFD316> abre()
    {
        auto w = std::make_unique<TF_ExportacaoEFD316>(nullptr, 10, 100, 0, QDate(2024, 1, 1), QDate(2024, 1, 31),
                                                        caminho(QStringLiteral("janela.txt")), QVariant());
        w->FormShow();
        return w;
    }
    // The snapshot rows of company 10, January, by base date and item.
    static QStringList instantaneo()
    {
        // A null is written as '-', which keeps it apart from an empty string. Sorting by ind_prop
        // as well fixes the order of the two PRD-1 rows, own stock (0) before the third party's
        // (2).
        return linhas(QStringLiteral(
            "select to_char(data_base, 'DD'), cod_item, qtd::text, vl_unit::text, coalesce(vl_item::text, '-'), coalesce(ind_prop::text, '-'),"
            " coalesce(cod_part, '-'), coalesce(codigo_almoxarifado, '-') from torva_fis.inventario_efd"
            " where empresa = '10' and data_inicial = '2024-01-01' and data_final = '2024-01-31'"
            " order by data_base, cod_item, ind_prop"));
    }
    // Stores a row in the table without going through the window, so a grid already open shows it
    // only after reabreGrade. The quantity goes into the SQL unquoted and has to be a number;
    // vl_item stays null.
    static void guarda(const char* dia, const char* item, const char* qtd)
    {
        exec(QStringLiteral("insert into torva_fis.inventario_efd (empresa, data_inicial, data_final, data_base, cod_item,"
                            " descricao, unid, qtd, vl_unit, vl_item, ind_prop) values ('10', '2024-01-01', '2024-01-31',"
                            " '2024-01-%1', '%2', 'GUARDADO', 'UN', %3, 1, null, 0)")
                 .arg(QLatin1String(dia), QLatin1String(item), QLatin1String(qtd)));
    }
    // Answers queued with Answer serve the window's questions in turn, and the messages shown can
    // be read back. A Clear before a step leaves just that step's messages to compare.
    ui::DialogScript dialogos;
};

// A row of the state table: what the controls show.
struct Estado {
    QString data;  // base date text, "" empty
    bool dataHabilitada;
    bool edita, editaHabilitada;
    bool grade;  // the item group, the option and the expanded window
    bool aplica;
    bool incluiVisivel, incluiHabilitado;
    QSize tamanho;

    bool operator==(const Estado&) const = default;
};

// Reads the controls without needing the window on screen: isVisibleTo asks whether a control
// would show if the window did, counting its parents. The add and delete buttons are read by
// isHidden, their own flag, so they count as visible on opening although the item group is not.
// Pairs are joined with "and": with one of the two off, the field is false.
Estado estado(const TF_ExportacaoEFD316& w)
{
    return {w.cxdDataBase->IsEmpty() ? QString() : w.cxdDataBase->Date().toString(QStringLiteral("dd/MM/yyyy")),
            w.cxdDataBase->isEnabled(),
            w.chkRegistroH010->Checked(),
            w.chkRegistroH010->isEnabled(),
            w.GroupBox1->isVisibleTo(&w) && w.cxRadioGroup3->isVisibleTo(&w),
            w.SpeedButton1->isEnabled(),
            !w.b_AdicionaProduto->isHidden() && !w.b_ExcluiProduto->isHidden(),
            w.b_AdicionaProduto->isEnabled() && w.b_ExcluiProduto->isEnabled(),
            w.size()};
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Estado's namespace;
// without it a failed comparison would print raw bytes.
void PrintTo(const Estado& e, std::ostream* os)
{
    *os << '{' << e.data.toStdString() << (e.dataHabilitada ? " on" : " off") << ", edita " << e.edita
        << e.editaHabilitada << ", grade " << e.grade << ", aplica " << e.aplica << ", inclui " << e.incluiVisivel
        << e.incluiHabilitado << ", " << e.tamanho.width() << 'x' << e.tamanho.height() << '}';
}

TEST_F(JanelaBlocoH, StatesOfTheBlockHControlsWithTheLockBoundary)
{
    const QSize compacta(957, 335), expandida(957, 657);
    auto w = abre();
    // One Yes for each of the two applies among the steps.
    dialogos.Answer(ui::mrYes);
    dialogos.Answer(ui::mrYes);
    struct Passo {
        const char* acao;
        std::function<void()> faz;
        Estado esperado;
    };
    // Sets the date and then calls the exit handler, as when the user leaves the field. Year,
    // month and day are captured by value because the step runs after this call has returned.
    auto data = [&](int a, int m, int d) {
        return [&w, a, m, d] {
            w->cxdDataBase->SetDate(QDate(a, m, d));
            w->cxdDataBaseExit();
        };
    };
    // The steps run on one window, each from the state the one before left, so they cannot be
    // reordered. The lock compares the base date with the start of block K, here 01/01/2024:
    // 31/12/2023 is allowed, 01/01/2024 itself is locked. Locked, editing is unticked and disabled
    // and the add and delete buttons are hidden, yet the items stay in view and apply stays
    // enabled.
    const std::vector<Passo> passos = {
        {"shown", [] {}, {QString(), false, false, false, false, false, true, true, QSize(957, 340)}},
        {"tick block H: allowed", [&] { w->CheckBox2->SetChecked(true); },
         {QStringLiteral("31/01/2024"), true, true, true, true, true, true, false, expandida}},
        {"untick editing: not editing", [&] { w->chkRegistroH010->SetChecked(false); },
         {QStringLiteral("31/01/2024"), true, false, true, false, false, true, false, compacta}},
        {"tick editing again: allowed", [&] { w->chkRegistroH010->SetChecked(true); },
         {QStringLiteral("31/01/2024"), true, true, true, true, true, true, false, expandida}},
        {"apply: applied", [&] { w->SpeedButton1->Click(); },
         {QStringLiteral("31/01/2024"), false, true, true, true, true, true, true, expandida}},
        // Add and delete as the editing box's handler left them.
        {"untick block H: off", [&] { w->CheckBox2->SetChecked(false); },
         {QString(), false, false, false, false, false, true, false, compacta}},
        {"block K from 01/01/2024, tick: locked",
         [&] {
             // Set while block H is unticked, so that ticking it, which proposes 31/01/2024,
             // judges the lock by the new start.
             w->v_DataVigenciaBlocoK = QDate(2024, 1, 1);
             w->CheckBox2->SetChecked(true);
         },
         {QStringLiteral("31/01/2024"), true, false, false, true, true, false, false, expandida}},
        {"base date 31/12/2023: allowed", data(2023, 12, 31),
         {QStringLiteral("31/12/2023"), true, true, true, true, true, true, false, expandida}},
        {"base date 01/01/2024: locked", data(2024, 1, 1),
         {QStringLiteral("01/01/2024"), true, false, false, true, true, false, false, expandida}},
        // An apply while locked leaves add and delete off.
        {"apply while locked", [&] { w->SpeedButton1->Click(); },
         {QStringLiteral("01/01/2024"), false, false, false, true, true, false, false, expandida}},
    };
    // Pictures of the window compact, allowed and locked, for a person to look at.
    const std::map<std::string, QString> fotos{{"shown", QStringLiteral("compacta")},
                                               {"tick block H: allowed", QStringLiteral("permitida")},
                                               {"block K from 01/01/2024, tick: locked", QStringLiteral("travada")}};
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.acao);
        ui::Run(p.faz);
        EXPECT_EQ(estado(*w), p.esperado);
        // Pictures are looked up by the step's text: renaming a step without its key in fotos
        // drops the picture and no check fails.
        if (auto f = fotos.find(p.acao); f != fotos.end())
            EXPECT_TRUE(w->grab().save(QStringLiteral(EFD_BUILD_DIR "/efd-janela-bloco-h-%1.png").arg(f->second)));
    }
    EXPECT_TRUE(w->DBEdtConta->Text().isEmpty());
}

// H005 DT_INV may not pass the period's end: a later base date is refused with a message and
// writes nothing; an empty one becomes the period's end, and the user is told so.
TEST_F(JanelaBlocoH, TheBaseDateNeverPassesThePeriodsEnd)
{
    auto w = abre();
    w->CheckBox2->SetChecked(true);
    const QString arquivo = caminho(QStringLiteral("janela.txt"));
    struct Caso {
        QDate base;
        const char* mensagem;  // nullptr: none
        const char* dtInv;     // nullptr: no file
    } casos[] = {
        {QDate(2024, 3, 31),
         "Atenção! A Data Base do Bloco H (31/03/2024) não pode ser posterior à data final do período (31/01/2024).", nullptr},
        {QDate(9999, 12, 31),
         "Atenção! A Data Base do Bloco H (31/12/9999) não pode ser posterior à data final do período (31/01/2024).", nullptr},
        {QDate(2024, 2, 1),
         "Atenção! A Data Base do Bloco H (01/02/2024) não pode ser posterior à data final do período (31/01/2024).", nullptr},
        {QDate(), "A Data Base do Bloco H não foi informada ou é inválida: será usada a data final do período (31/01/2024).",
         "31012024"},
        {QDate(2024, 1, 31), nullptr, "31012024"},
    };
    // The cases share one window. 01/02/2024 is the first day refused and 31/01/2024 the last
    // accepted; the refusal names the date that was set, even 31/12/9999.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.base.toString(Qt::ISODate).toStdString());
        // A file left by an earlier run would make the check that nothing was written fail.
        QFile::remove(arquivo);
        dialogos.Clear();
        w->cxdDataBase->SetDate(c.base);
        // Ticking block H also ticks editing, and a run with editing disables this button; it is
        // put back on so that the next case can click it.
        w->B_Imprime->setEnabled(true);
        const bool gerou = ui::Run([&] { w->B_Imprime->Click(); });
        EXPECT_EQ(gerou, c.dtInv != nullptr);
        QStringList esperadas;
        if (c.mensagem)
            esperadas << QString::fromUtf8(c.mensagem);
        if (c.dtInv)
            esperadas << QStringLiteral("Processamento Concluído!");
        // The whole list is compared in order: the empty date gives its warning first and then the
        // closing message, while a refused date gives the refusal alone.
        EXPECT_EQ(dialogos.Messages(), esperadas);
        if (c.dtInv) {
            EXPECT_TRUE(bloco(le(arquivo), "H0").contains(QStringLiteral("|H005|%1|").arg(QLatin1String(c.dtInv))));
            EXPECT_EQ(w->cxdDataBase->Date(), c.base.isValid() ? c.base : QDate(2024, 1, 31));
        } else {
            EXPECT_FALSE(QFile::exists(arquivo));
            EXPECT_EQ(w->cxdDataBase->Date(), c.base);
        }
    }
}

// After a run with editing ticked, generating waits for the next apply.
TEST_F(JanelaBlocoH, GenerateDisabledAfterARunWithEditingUntilTheNextApply)
{
    auto w = abre();
    w->CheckBox2->SetChecked(true);
    ASSERT_TRUE(w->chkRegistroH010->Checked());
    w->B_Imprime->Click();
    ASSERT_TRUE(w->ArquivoGravado);
    EXPECT_FALSE(w->B_Imprime->isEnabled());
    // Answering No must leave the button off: it is the apply carried through, not the click, that
    // releases it.
    dialogos.Answer(ui::mrNo);
    ui::Run([&] { w->SpeedButton1->Click(); });
    EXPECT_FALSE(w->B_Imprime->isEnabled());
    dialogos.Answer(ui::mrYes);
    ui::Run([&] { w->SpeedButton1->Click(); });
    EXPECT_TRUE(w->B_Imprime->isEnabled());
}

TEST_F(JanelaBlocoH, ApplyRebuildsKeepsOrEmptiesTheSnapshotOfTheBaseDate)
{
    // What an apply stores from the stock. As in the file, the group's own 3 + 2 are one row of 5,
    // with no warehouse. The third party's row keeps its entity and its warehouse, H-T1; the
    // material's warehouse has no entity, and both fields are null.
    const QStringList sistema{QStringLiteral("31;M8302;10.000;4.500000;45.00;1;-;-"),
                              QStringLiteral("31;PRD-1;5.000;2.500000;12.50;0;-;-"),
                              QStringLiteral("31;PRD-1;1.000;2.500000;2.50;2;511;H-T1")};
    const QString outraData = QStringLiteral("30;OUTRO;3.000;1.000000;-;0;-;-");
    const QString guardado = QStringLiteral("31;GUARDADO;2.000;1.000000;-;0;-;-");
    struct Caso {
        const char* nome;
        int opcao;
        const char* qtdGuardada;  // the stored row of the base date; null: none
        int resposta;
        QStringList depois;  // rows of the base date
    };
    // Option 0 rebuilds from the stock whatever is stored, 1 keeps the stored row but seeds from
    // the stock when there is none or its quantity is 0, and 2 leaves no row. The last case
    // repeats the first with No, so only the answer can make the difference.
    const Caso casos[] = {
        {"system values over a stored snapshot", 0, "2", ui::mrYes, sistema},
        {"last processing keeps a stored snapshot", 1, "2", ui::mrYes, {guardado}},
        {"last processing without a snapshot seeds it", 1, nullptr, ui::mrYes, sistema},
        {"last processing over quantities of 0 seeds it", 1, "0", ui::mrYes, sistema},
        {"empty", 2, "2", ui::mrYes, {}},
        {"answered No", 0, "2", ui::mrNo, {guardado}},
    };
    exec(QStringLiteral("delete from torva.config_torva; insert into torva.config_torva (ativa_log_auditoria) values (0);"
                        "delete from torva.log_torva"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(QStringLiteral("delete from torva_fis.inventario_efd"));
        guarda("30", "OUTRO", "3");
        if (c.qtdGuardada)
            guarda("31", "GUARDADO", c.qtdGuardada);
        const QStringList antes = instantaneo();
        auto w = abre();
        w->CheckBox2->SetChecked(true);
        w->cxRadioGroup3->SetItemIndex(c.opcao);
        dialogos.Clear();
        dialogos.Answer(c.resposta);
        ui::Run([&] { w->SpeedButton1->Click(); });
        ASSERT_EQ(dialogos.Log().size(), 1u);
        EXPECT_EQ(dialogos.Log()[0].type, ui::MsgType::Confirmation);
        if (c.resposta == ui::mrNo) {
            EXPECT_EQ(instantaneo(), antes);
            EXPECT_TRUE(w->cxdDataBase->isEnabled());
            continue;
        }
        // Another base date of the period keeps its rows.
        EXPECT_EQ(instantaneo(), QStringList{outraData} + c.depois);
        // The grid's query holds the rows of the base date alone: the one of the 30th is in the
        // table but not counted here.
        EXPECT_EQ(w->Q_InventarioEFD->RecordCount(), c.depois.size());
        EXPECT_FALSE(w->cxdDataBase->isEnabled());
        EXPECT_TRUE(w->b_AdicionaProduto->isEnabled());
    }
    // Five lines for six cases, in the order they ran: the apply answered No is not logged. Both
    // applies that seed the snapshot are logged under the option chosen, "Último Processamento",
    // although their rows come from the stock.
    EXPECT_EQ(linhas(QStringLiteral("select form || '|' || action || '|' || observacao from torva.log_torva order by data")),
              (QStringList{QStringLiteral("F_ExportacaoEFD|Insert| Empresa: 10 Período: 01/01/2024 a 31/01/2024 Data Base: "
                                          "31/01/2024 Opção de Inclusão: Valores do Sistema"),
                           QStringLiteral("F_ExportacaoEFD|Insert| Empresa: 10 Período: 01/01/2024 a 31/01/2024 Data Base: "
                                          "31/01/2024 Opção de Inclusão: Último Processamento"),
                           QStringLiteral("F_ExportacaoEFD|Insert| Empresa: 10 Período: 01/01/2024 a 31/01/2024 Data Base: "
                                          "31/01/2024 Opção de Inclusão: Último Processamento"),
                           QStringLiteral("F_ExportacaoEFD|Insert| Empresa: 10 Período: 01/01/2024 a 31/01/2024 Data Base: "
                                          "31/01/2024 Opção de Inclusão: Último Processamento"),
                           QStringLiteral("F_ExportacaoEFD|Insert| Empresa: 10 Período: 01/01/2024 a 31/01/2024 Data Base: "
                                          "31/01/2024 Opção de Inclusão: Vazio")}));
    // The fixture's cleaning does not touch these two tables, so the test clears them itself.
    exec(QStringLiteral("delete from torva.config_torva; delete from torva.log_torva"));
}

// A failure while the snapshot is rebuilt leaves the stored one whole.
TEST_F(JanelaBlocoH, AFailedRebuildLeavesTheStoredSnapshot)
{
    // This row is what must survive. The item added next is worth 999999999 × 99999999999, about
    // 10 to the 20th, so storing the rebuilt rows fails, and whatever the rebuild has changed by
    // then has to be undone.
    guarda("31", "GUARDADO", "2");
    // An item value beyond the table's column.
    exec(QStringLiteral("insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida,"
                        " codigo_familia, situacao, custo_mercado) values (8305, 'ENORME', 'M', 'UN', 9301, 'A', 999999999);"
                        "insert into torva_mat.estoque values (8305, 'H-A1');"
                        "insert into torva_mat.conta_corrente_estoque (codigo_material, codigo_almoxarifado, data_saldo, tipo,"
                        " quantidade) values (8305, 'H-A1', '2024-01-05', 'E', 99999999999)"));
    const QStringList antes = instantaneo();
    auto w = abre();
    w->CheckBox2->SetChecked(true);
    dialogos.Answer(ui::mrYes);
    EXPECT_FALSE(ui::Run([&] { w->SpeedButton1->Click(); }));
    EXPECT_EQ(instantaneo(), antes);
    EXPECT_FALSE(w->b_AdicionaProduto->isEnabled());
}

}  // namespace

#include "ui/DBGrid.h"

#include <QAction>

namespace {

// The H010 item editor over the snapshot of 31/01/2024, applied ("Vazio") so add and delete are on.
class EditorH010 : public JanelaBlocoH {
protected:
    void SetUp() override
    {
        JanelaBlocoH::SetUp();
        // A denied right left by a broken run could refuse the apply a few lines down.
        exec(QStringLiteral("delete from torva.usuario_permissao"));
        w = abre();
        w->CheckBox2->SetChecked(true);
        w->cxRadioGroup3->SetItemIndex(2);
        dialogos.Answer(ui::mrYes);
        ASSERT_TRUE(ui::Run([&] { w->SpeedButton1->Click(); }));
        // Drops the apply's question, so tests that read the first message or the whole list see
        // only their own.
        dialogos.Clear();
    }
    void TearDown() override
    {
        // The window goes first, with its open query, before the rows it shows are deleted.
        w.reset();
        exec(QStringLiteral("delete from torva.usuario_permissao"));
        JanelaBlocoH::TearDown();
    }
    // Types into a cell as the grid does: its validation, which may refuse.
    QString digita(const char* campo, const QVariant& valor)
    {
        // OnValidate reports through erro and recusado; the value is copied so that the caller's
        // stays as it was. An empty result means the cell was not refused through that flag. The
        // rights test therefore looks at the messages instead.
        QVariant v = valor;
        QString erro;
        bool recusado = false;
        ui::Run([&] { w->cxGrid1->ColumnByFieldName(QString::fromLatin1(campo))->OnValidate(v, erro, recusado); });
        return recusado ? erro : QString();
    }
    static void semDireito(const char* coluna)
    {
        // A 1 in the column takes the right away from the connected user, session_user. The
        // column's name is put into the SQL as it is, so it must be one the table has.
        exec(QStringLiteral("insert into torva.usuario_permissao (usuario, %1) values (session_user, 1)").arg(QLatin1String(coluna)));
    }
    std::unique_ptr<TF_ExportacaoEFD316> w;
};

TEST_F(EditorH010, ARowAddedByHandIsOwnStockSavedAtOnce)
{
    ASSERT_TRUE(ui::Run([&] { w->b_AdicionaProduto->Click(); }));
    sql::Query& g = *w->Q_InventarioEFD;
    // The new row has its id, company and base date before a single cell is typed; these tie it to
    // the snapshot being edited.
    EXPECT_EQ(g.State(), sql::DataSetState::Insert);
    EXPECT_GT(g.FieldByName(QStringLiteral("ID_INVENTARIO_EFD")).AsInteger(), 0);
    EXPECT_EQ(g.FieldByName(QStringLiteral("EMPRESA")).AsString(), QStringLiteral("10"));
    EXPECT_EQ(g.FieldByName(QStringLiteral("DATA_BASE")).AsDate(), QDate(2024, 1, 31));
    EXPECT_EQ(digita("COD_ITEM", QStringLiteral("PRD-1")), QString());
    EXPECT_EQ(g.FieldByName(QStringLiteral("DESCRICAO")).AsString(), QStringLiteral("PRODUTO UM"));
    EXPECT_EQ(g.FieldByName(QStringLiteral("UNID")).AsString(), QStringLiteral("UN"));
    // Quantity and price each go through validation; after the second the item's value stands at 3
    // × 2,5 = 7,50, before the Post.
    digita("QTD", 3);
    digita("VL_UNIT", 2.5);
    EXPECT_DOUBLE_EQ(g.FieldByName(QStringLiteral("VL_ITEM")).AsFloat(), 7.5);
    g.Post();
    EXPECT_EQ(instantaneo(), QStringList{QStringLiteral("31;PRD-1;3.000;2.500000;7.50;-;-;-")});
    // Tipo is read after reopening: the row was stored with ind_prop null, and the grid has to
    // show that as own stock.
    w->reabreGrade();
    EXPECT_EQ(w->Q_InventarioEFD->FieldByName(QStringLiteral("Tipo")).AsString(), QStringLiteral("Próprio"));
    // A material's code as the item list gives it.
    ASSERT_TRUE(ui::Run([&] { w->b_AdicionaProduto->Click(); }));
    EXPECT_EQ(digita("COD_ITEM", QStringLiteral("M8302")), QString());
    EXPECT_EQ(w->Q_InventarioEFD->FieldByName(QStringLiteral("UNID")).AsString(), QStringLiteral("KG"));
}

TEST_F(EditorH010, ACodeNotInTheItemListIsRefusedInItsCell)
{
    ASSERT_TRUE(ui::Run([&] { w->b_AdicionaProduto->Click(); }));
    EXPECT_EQ(digita("COD_ITEM", QStringLiteral("NAO-EXISTE")),
              QStringLiteral("Item não cadastrado! Informe um código de material ou produto existente."));
    EXPECT_TRUE(w->Q_InventarioEFD->FieldByName(QStringLiteral("DESCRICAO")).IsNull());
}

TEST_F(EditorH010, DeleteAsksFirst)
{
    guarda("31", "GUARDADO", "2");
    w->reabreGrade();
    // No comes first because Yes removes the only row; in the other order there would be nothing
    // left to delete.
    for (int resposta : {ui::mrNo, ui::mrYes}) {
        dialogos.Clear();
        dialogos.Answer(resposta);
        ui::Run([&] { w->b_ExcluiProduto->Click(); });
        EXPECT_EQ(dialogos.Messages(), QStringList{QStringLiteral("Deseja excluir registro?")});
        EXPECT_EQ(instantaneo().size(), resposta == ui::mrYes ? 0 : 1);
    }
}

// Without the right the action is refused with the database's own warning and nothing changes.
TEST_F(EditorH010, RightsOfTheUserRefuseAddEditDeleteAndApply)
{
    guarda("31", "GUARDADO", "2");
    w->reabreGrade();
    struct Caso {
        const char* direito;
        std::function<void()> faz;
    };
    // Each action with the right it lacks. Apply is tried without the delete right, since
    // rebuilding replaces the stored rows.
    const Caso casos[] = {
        {"no_insert", [&] { w->b_AdicionaProduto->Click(); }},
        {"no_update", [&] { digita("QTD", 5); }},
        {"no_delete", [&] { w->b_ExcluiProduto->Click(); }},
        {"no_delete", [&] { w->SpeedButton1->Click(); }},
    };
    const QStringList antes = instantaneo();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.direito);
        exec(QStringLiteral("delete from torva.usuario_permissao"));
        semDireito(c.direito);
        dialogos.Clear();
        dialogos.Answer(ui::mrYes);
        ui::Run(c.faz);
        ASSERT_FALSE(dialogos.Messages().isEmpty());
        // The refusal has to be the first message, so delete and apply are stopped before they ask
        // for confirmation.
        EXPECT_TRUE(dialogos.Messages().first().startsWith(QStringLiteral("Operação não permitida!")))
            << dialogos.Messages().first().toStdString();
        EXPECT_EQ(w->Q_InventarioEFD->State(), sql::DataSetState::Browse);
        EXPECT_EQ(instantaneo(), antes);
    }
}

// The pop-up's actions and shortcuts follow the add and delete buttons; locked, none works.
TEST_F(EditorH010, PopupFollowsTheButtonsAndTheLock)
{
    EXPECT_EQ(w->Adiciona3->shortcut(), QKeySequence(Qt::Key_Insert));
    EXPECT_EQ(w->Exclui3->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    EXPECT_FALSE(w->Modifica3->isEnabled());
    w->Adiciona3->trigger();
    EXPECT_EQ(w->Q_InventarioEFD->State(), sql::DataSetState::Insert);
    w->Q_InventarioEFD->Cancel();
    w->b_AdicionaProduto->setEnabled(false);
    w->Adiciona3->trigger();
    EXPECT_EQ(w->Q_InventarioEFD->State(), sql::DataSetState::Browse);

    w->CheckBox2->SetChecked(false);
    w->v_DataVigenciaBlocoK = QDate(2024, 1, 1);
    w->CheckBox2->SetChecked(true);
    EXPECT_FALSE(w->Adiciona3->isEnabled());
    EXPECT_FALSE(w->Exclui3->isEnabled());
    EXPECT_TRUE(w->cxGrid1->ReadOnly());
    EXPECT_EQ(w->cxGrid1->contextMenuPolicy(), Qt::NoContextMenu);
}

// A row being typed when generating is stored first: the file carries it.
TEST_F(EditorH010, APendingRowIsStoredBeforeTheRun)
{
    // Option 1 makes the run write the stored rows. The snapshot was emptied in SetUp, so the row
    // typed below is the only one.
    w->cxRadioGroup3->SetItemIndex(1);
    w->reabreGrade();
    ASSERT_TRUE(ui::Run([&] { w->b_AdicionaProduto->Click(); }));
    digita("COD_ITEM", QStringLiteral("PRD-1"));
    digita("QTD", 3);
    digita("VL_UNIT", 2.5);
    // No Post comes before this click: the row is still an open insert, and the run has to store
    // it before it reads the snapshot.
    w->B_Imprime->Click();
    ASSERT_TRUE(w->ArquivoGravado);
    // H005's 7,50 is the single row's 3 × 2,5; had the pending row been left out, there would be
    // nothing to write. The prefix H0 leaves H990 out of the comparison.
    EXPECT_EQ(bloco(le(caminho(QStringLiteral("janela.txt"))), "H0"),
              QStringLiteral("|H001|0|\n|H005|31012024|7,50|01|\n|H010|PRD-1|UN|3,000|2,500000|7,50|0|||246|7,50|"));
}

}  // namespace
