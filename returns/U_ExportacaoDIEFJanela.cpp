// The DIEF window: the declaration parameters, the previous-year, annex III and assessment pages,
// and the run that writes, stores and stamps the file.
#include "U_ExportacaoDIEF.h"
#include "U_ExportarDIEFDetImpostosDevidos.h"

#include "U_Fabricas.h"
#include "U_Funcoes.h"
#include "U_RetornoComum.h"
#include "U_TextoSQL.h"

#include "sql/DataSource.h"
#include "sql/Database.h"
#include "sql/Query.h"
#include "sql/UpdateSQL.h"
#include "ui/Controls.h"
#include "ui/DBGrid.h"
#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <optional>

namespace {

// The list is built on the first call and returned by reference afterwards, so each TextoSQL call
// searches the same folder. The ":/" prefix makes it a Qt resource path: the SQL texts are read
// from inside the program, not from disk.
const QStringList& Pastas()
{
    static const QStringList p{QStringLiteral(":/returns/sql/U_ExportacaoDIEF")};
    return p;
}

// One choice of a combo box. texto is what the user reads and is decoded as UTF-8 because of its
// accents; valor is the code that is stored and searched for, so changing it breaks the match with
// rows already saved.
struct Item {
    const char* texto;
    const char* valor;
};

// Places the label in column 0 and the box in column 1 of the given row. Each item carries its
// code as data, which Seleciona searches and AtualizaDIEF reads back.
ui::ComboBox* Combo(QWidget* pai, QGridLayout* grade, int linha, const char* nome, const char* rotulo,
                    std::initializer_list<Item> itens)
{
    grade->addWidget(new ui::Label(pai, QString::fromLatin1(nome) + QStringLiteral("Label"), QString::fromUtf8(rotulo)), linha, 0);
    auto* c = new ui::ComboBox(pai, QString::fromLatin1(nome));
    for (const Item& i : itens)
        c->AddItem(QString::fromUtf8(i.texto), QString::fromLatin1(i.valor));
    // Qt selects the first item added to an empty combo box. Clearing the selection keeps "nothing
    // chosen" distinct from the first choice, and AtualizaDIEF then stores null for it.
    c->SetItemIndex(-1);
    grade->addWidget(c, linha, 1);
    return c;
}

// Selects the item whose stored value is Valor; none for null or an unknown value.
void Seleciona(ui::ComboBox* c, const QVariant& valor)
{
    // The comparison is on trimmed text, so a numeric column holding 2 becomes "2" and matches
    // that code. Leading zeros count: for the declaration type "02" is found, while "2" finds
    // nothing and clears the box.
    c->SetItemIndex(valor.isNull() ? -1 : c->findData(valor.toString().trimmed()));
}

// Binds a new grid to a query the caller keeps owning. The data source belongs to neither of them,
// so the grid's destroyed signal is what frees it.
ui::DBGrid* Grade(QWidget* pai, const char* nome, sql::Query* q)
{
    auto* g = new ui::DBGrid(pai, QString::fromLatin1(nome));
    auto* ds = new sql::DataSource(q);
    QObject::connect(g, &QObject::destroyed, [ds] { delete ds; });
    g->SetDataSource(ds);
    return g;
}

}  // namespace

// Builds the widgets and gives four of the queries their text, but opens none of them itself:
// FormShow does that once the window is about to appear. It needs the Data_Base connection to
// exist already, because banco() raises without it.
TF_ExportacaoDIEF::TF_ExportacaoDIEF(QWidget* AOwner, TContextoApuracao& contexto)
    : TF_Print_Form5(AOwner), contexto_(contexto)
{
    // Qt needs this call when resources are linked in from a static library, otherwise they may
    // stay unregistered. It comes before the first TextoSQL call, which reads from a resource
    // path.
    Q_INIT_RESOURCE(returns_sql);
    setObjectName(QStringLiteral("F_ExportacaoDIEF"));
    SetCaption(QStringLiteral("DIEF - Declaração de Informações Econômico Fiscais"));
    // The inherited preview button becomes the generate button, so its click arrives at the
    // overridden B_VisualizaClick. The print button has no use here and is hidden.
    B_Visualiza->SetCaption(QStringLiteral("&Gerar Arquivo"));
    B_Visualiza->SetHint(QStringLiteral("Gerar arquivo DIEF"));
    B_Imprime->setVisible(false);

    auto* raiz = new QVBoxLayout(ClientArea);
    auto* grade = new QGridLayout();
    grade->addWidget(new ui::Label(ClientArea, QStringLiteral("lblVersaoTitulo"), QStringLiteral("Versão")), 0, 0);
    // Read once from the assessment header for display; no later step takes the version from this
    // label.
    lblVersao = new ui::Label(ClientArea, QStringLiteral("lblVersao"), contexto_.ColunaCabecalho(QStringLiteral("VERSAO_DIEF")).toString());
    QFont negrito = lblVersao->font();
    negrito.setBold(true);
    lblVersao->setFont(negrito);
    ui::SetFontColor(lblVersao, QColor(0, 0, 128));
    grade->addWidget(lblVersao, 0, 1);
    cbxTipoDeclaracao = Combo(ClientArea, grade, 1, "cbxTipoDeclaracao", "Tipo Declaração",
                              {{"01 - Normal", "01"}, {"02 - Substutiva", "02"}, {"03 - Baixa", "03"}});
    cbxTributacaoImposto = Combo(ClientArea, grade, 2, "cbxTributacaoImposto", "Tipo de Tributação do Imposto",
                                 {{"0 - Imune", "0"}, {"1 - Lucro Presumido", "1"}, {"2 - Simples Nacional", "2"},
                                  {"3 - Lucro Real", "3"}, {"4 - Lucro Arbitrado", "4"}});
    cbxFormaTributacao = Combo(ClientArea, grade, 3, "cbxFormaTributacao", "Forma de Tributação do Imposto",
                               {{"1 - Caixa", "1"}, {"2 - Escrituração Contábil", "2"}});
    cbxTipoContribuinte = Combo(ClientArea, grade, 4, "cbxTipoContribuinte", "Tipo do Contribuinte",
                                {{"0 - Contribuinte Norma", "0"}, {"1 - Produtor Rural (Pessoa Jurídica)", "1"},
                                 {"2 - Prestador de Serv Trib pelo ICMS/Extrator de Minérios/Outros", "2"},
                                 {"3 - Contribuinte Inscrição Centralizada", "3"}});
    cbxTrocaMunicipio = new ui::CheckBox(ClientArea, QStringLiteral("cbxTrocaMunicipio"),
                                         QStringLiteral("Troca de Município da Declaração"));
    grade->addWidget(cbxTrocaMunicipio, 5, 1);
    raiz->addLayout(grade);

    auto* responsavel = new ui::GroupBox(ClientArea, QStringLiteral("gbxResponsavel"), QStringLiteral("Responsável"));
    auto* gr = new QGridLayout(responsavel);
    // l and c give the label's cell, and the field goes in the next column. Starting columns 0 and
    // 2 therefore put two pairs on a row: dbeCpf at (0, 2) has its label in column 2 and its edit
    // in column 3.
    const auto edit = [&](const char* nome, const char* rotulo, int l, int c) {
        gr->addWidget(new ui::Label(responsavel, QString::fromLatin1(nome) + QStringLiteral("Label"), QString::fromUtf8(rotulo)), l, c);
        auto* e = new ui::Edit(responsavel, QString::fromLatin1(nome));
        gr->addWidget(e, l, c + 1);
        return e;
    };
    dbeContador = edit("dbeContador", "Contador", 0, 0);
    dbeCpf = edit("dbeCpf", "CPF", 0, 2);
    dbeCRC = edit("dbeCRC", "CRC", 1, 0);
    dbeEmail = edit("dbeEmail", "E-mail", 1, 2);
    dbeTelefone = edit("dbeTelefone", "Telefone", 2, 0);
    dbeUF = edit("dbeUF", "UF", 2, 2);
    raiz->addWidget(responsavel);

    // The queries are created before the pages because the grids and data sources below receive
    // raw pointers to them.
    Q_Despesas = std::make_unique<sql::Query>(banco());
    Q_Estoque = std::make_unique<sql::Query>(banco());
    Q_88_Subtipo18_B = std::make_unique<sql::Query>(banco());
    Q_88_Subtipo19_B = std::make_unique<sql::Query>(banco());
    Q_88_Subtipo20_B = std::make_unique<sql::Query>(banco());
    Q_AnexoIII = std::make_unique<sql::Query>(banco());
    upd_AnexoIII = std::make_unique<sql::UpdateSQL>();
    // Each text is looked up under the query's own name. Q_Despesas and Q_Estoque are left out
    // because both use the Q_AnoAnterior text, which AbreAnoAnterior sets each time it opens them.
    for (auto [q, nome] : {std::pair{Q_88_Subtipo18_B.get(), "Q_88_Subtipo18_B"}, std::pair{Q_88_Subtipo19_B.get(), "Q_88_Subtipo19_B"},
                           std::pair{Q_88_Subtipo20_B.get(), "Q_88_Subtipo20_B"}, std::pair{Q_AnexoIII.get(), "Q_AnexoIII"}})
        q->SetSQL(TextoSQL(QString::fromLatin1(nome), Pastas()));
    // Called after the loop above, so Q_AnexoIII already has its SQL when it is prepared together
    // with its update object.
    PreparaAnexoIIIDIEF(*Q_AnexoIII, *upd_AnexoIII, contexto_);

    pgcImpostos = new ui::PageControl(ClientArea, QStringLiteral("pgcImpostos"));
    tbsAnoAnterior = pgcImpostos->AddPage(QStringLiteral("tbsAnoAnterior"), QStringLiteral("Ano Anterior"));
    tbsAnexoIII = pgcImpostos->AddPage(QStringLiteral("tbsAnexoIII"), QStringLiteral("Anexo III"));
    tbsApuracao = pgcImpostos->AddPage(QStringLiteral("tbsApuracao"), QStringLiteral("Apuração do ICMS"));
    raiz->addWidget(pgcImpostos, 1);

    // "Ano Anterior"
    auto* la = new QVBoxLayout(tbsAnoAnterior);
    cbxGeraDados = new ui::CheckBox(tbsAnoAnterior, QStringLiteral("cbxGeraDados"), QStringLiteral("Gera Dados do Ano Anterior"));
    cbxGeraDados->OnClick = [this] { cbxGeraDadosClick(); };
    la->addWidget(cbxGeraDados);
    auto* lh = new QHBoxLayout();
    auto* gDespesas = new ui::GroupBox(tbsAnoAnterior, QStringLiteral("gbxDespesas"), QStringLiteral("Despesas do Ano Anterior"));
    grdDespesas = Grade(gDespesas, "grdDespesas", Q_Despesas.get());
    grdDespesas->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Despesa")).SetReadOnly(true);
    grdDespesas->AddColumn(QStringLiteral("SALDO_ATUAL"), QStringLiteral("Valor"))
        .SetReadOnly(true).SetDisplayFormat(QStringLiteral("##,###,##0.00")).SetFooter(ui::GridColumn::Summary::Sum, QStringLiteral(",0.00"));
    (new QVBoxLayout(gDespesas))->addWidget(grdDespesas);
    auto* gEstoque = new ui::GroupBox(tbsAnoAnterior, QStringLiteral("gbxEstoque"),
                                      QStringLiteral("Livro de Inventário Estoque no Ano Anterior"));
    grdEstoque = Grade(gEstoque, "grdEstoque", Q_Estoque.get());
    grdEstoque->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Estoque")).SetReadOnly(true);
    grdEstoque->AddColumn(QStringLiteral("SALDO_ANTERIOR"), QStringLiteral("Inicial"))
        .SetReadOnly(true).SetDisplayFormat(QStringLiteral("##,###,##0.00")).SetFooter(ui::GridColumn::Summary::Sum, QStringLiteral(",0.00"));
    grdEstoque->AddColumn(QStringLiteral("SALDO_ATUAL"), QStringLiteral("Final"))
        .SetReadOnly(true).SetDisplayFormat(QStringLiteral("##,###,##0.00")).SetFooter(ui::GridColumn::Summary::Sum, QStringLiteral(",0.00"));
    (new QVBoxLayout(gEstoque))->addWidget(grdEstoque);
    lh->addWidget(gDespesas);
    lh->addWidget(gEstoque);
    la->addLayout(lh);

    // "Anexo III"
    auto* lx = new QHBoxLayout(tbsAnexoIII);
    auto* gAnexo = new ui::GroupBox(tbsAnexoIII, QStringLiteral("gbxAnexoIII"), QStringLiteral("Imposto Devido Mês Referência"));
    // Created here rather than through Grade because the window keeps the pointer; the destructor
    // frees it, not the grid's destroyed signal.
    DS_AnexoIII = new sql::DataSource(Q_AnexoIII.get());
    grdAnexoIII = new ui::DBGrid(gAnexo, QStringLiteral("grdAnexoIII"));
    grdAnexoIII->SetDataSource(DS_AnexoIII);
    grdAnexoIII->AddColumn(QStringLiteral("REFERENCIA"), QStringLiteral("Referência")).SetReadOnly(true);
    grdAnexoIII->AddColumn(QStringLiteral("CODIGO"), QStringLiteral("Código da Receita")).SetReadOnly(true);
    grdAnexoIII->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")).SetReadOnly(true);
    grdAnexoIII->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor ICMS")).SetReadOnly(true);
    grdAnexoIII->AddColumn(QStringLiteral("RESSARCIMENTO"), QStringLiteral("Ressarcimento/Compensação")).SetReadOnly(true);
    grdAnexoIII->AddColumn(QStringLiteral("VALOR_TOTAL"), QStringLiteral("Total"))
        .SetReadOnly(true).SetFooter(ui::GridColumn::Summary::Sum, QStringLiteral("#,0.00"));
    (new QVBoxLayout(gAnexo))->addWidget(grdAnexoIII);
    lx->addWidget(gAnexo, 1);
    auto* botoes = new QVBoxLayout();
    auto* incluir = new ui::SpeedButton(tbsAnexoIII, QStringLiteral("btnIncluirAnexoIII"), QString(), QStringLiteral("Incluir"));
    incluir->SetGlyph(ui::Glyph::New);
    // The buttons are children of a page of this window, so the captured pointer stays valid for
    // as long as they can be clicked.
    incluir->OnClick = [this] { btnIncluirAnexoIIIClick(); };
    auto* alterar = new ui::SpeedButton(tbsAnexoIII, QStringLiteral("btnAlteraAnexoIII"), QString(), QStringLiteral("Alterar"));
    alterar->SetGlyph(ui::Glyph::Edit);
    alterar->OnClick = [this] { btnAlteraAnexoIIIClick(); };
    auto* excluir = new ui::SpeedButton(tbsAnexoIII, QStringLiteral("btnExcluirAnexoIII"), QString(), QStringLiteral("Excluir"));
    excluir->SetGlyph(ui::Glyph::Delete);
    excluir->OnClick = [this] { btnExcluirAnexoIIIClick(); };
    botoes->addWidget(incluir);
    botoes->addWidget(alterar);
    botoes->addWidget(excluir);
    botoes->addStretch();
    lx->addLayout(botoes);

    // "Apuração do ICMS"
    auto* lp = new QGridLayout(tbsApuracao);
    // Builds one titled box with a two-column grid, so each of the three queries has to return
    // DISCRIMINACAO and VALOR. Inside the lambda grade is the grid's object name and hides the
    // layout of the same name above. Both widgets are returned: the box for the page layout, the
    // grid for the member.
    const auto grupo = [&](const char* nome, const char* titulo, const char* grade, sql::Query* q) {
        auto* g = new ui::GroupBox(tbsApuracao, QString::fromLatin1(nome), QString::fromUtf8(titulo));
        ui::DBGrid* d = Grade(g, grade, q);
        d->AddColumn(QStringLiteral("DISCRIMINACAO"), QStringLiteral("Discriminação")).SetReadOnly(true);
        d->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor")).SetReadOnly(true).SetDisplayFormat(QStringLiteral("#,0.00"));
        (new QVBoxLayout(g))->addWidget(d);
        return std::pair{g, d};
    };
    auto [gDeb, dDeb] = grupo("gbxDebito", "Débito do Imposto", "grdDebito", Q_88_Subtipo18_B.get());
    auto [gCred, dCred] = grupo("gbxCredito", "Créditos do Imposto", "grdCredito", Q_88_Subtipo19_B.get());
    auto [gApu, dApu] = grupo("gbxApuracao", "Apuração do Imposto", "grdApuracao", Q_88_Subtipo20_B.get());
    grdDebito = dDeb;
    grdCredito = dCred;
    grdApuracao = dApu;
    lp->addWidget(gDeb, 0, 0);
    lp->addWidget(gCred, 0, 1);
    // Row 1, column 0, one row high and two columns wide: the assessment grid lies under both the
    // debit and the credit boxes.
    lp->addWidget(gApu, 1, 0, 1, 2);
    // The page is chosen before OnChange is attached. In the opposite order this selection could
    // run pgcImpostosChange and open queries during construction, ahead of FormShow.
    pgcImpostos->SetActivePage(tbsApuracao);
    pgcImpostos->OnChange = [this] { pgcImpostosChange(); };
    SetClientSize(980, 680);
}

// The body runs before the members are destroyed, so this data source goes while Q_AnexoIII still
// exists. The other grids' data sources are released by the handler that Grade connects.
TF_ExportacaoDIEF::~TF_ExportacaoDIEF()
{
    delete DS_AnexoIII;
}

// Looks the connection up by name on each call and keeps no pointer to it. A missing connection
// raises here, so callers can use the reference without a null check.
sql::Database& TF_ExportacaoDIEF::banco()
{
    sql::Database* b = sql::Database::Find(QStringLiteral("Data_Base"));
    if (!b)
        throw ui::Error(QStringLiteral("A conexão Data_Base não existe."));
    return *b;
}

// Built anew at each call, so the period, path and check box are those of that moment. A
// TExecucaoDIEF given an earlier copy does not see later changes in the window.
TOpcoesDIEF TF_ExportacaoDIEF::Opcoes() const
{
    TOpcoesDIEF o;
    o.IdApuracao = contexto_.IdApuracao();
    o.CodigoEmpresa = contexto_.CodigoEmpresa();
    o.DataInicial = contexto_.DataInicial();
    o.DataFinal = contexto_.DataFinal();
    o.Caminho = contexto_.ArquivoDIEF.trimmed();
    o.GeraDadosAnoAnterior = cbxGeraDados->Checked();
    return o;
}

// Closes first so that the query runs again with the current assessment, even if it was already
// open. It suits only queries with an id_apuracao_icms parameter; the previous-year ones take
// others and are opened by AbreAnoAnterior.
void TF_ExportacaoDIEF::AbreGrade(sql::Query& q)
{
    q.Close();
    q.ParamByName(QStringLiteral("id_apuracao_icms")).SetInteger(contexto_.IdApuracao());
    q.Open();
}

// The formats are applied after Open, to the fields of the new result, and again at each
// reopening. Use this instead of a bare AbreGrade for the annex III query, or the three amounts
// may lose their two-decimal display.
void TF_ExportacaoDIEF::ReabreAnexoIII()
{
    AbreGrade(*Q_AnexoIII);
    for (const char* c : {"VALOR", "RESSARCIMENTO", "VALOR_TOTAL"})
        Q_AnexoIII->FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral("#,0.00"));
}

// The order matters: stored parameters are loaded first, defaults may then replace the choices,
// and the accountant lookup comes last because it depends on whether the load left the name blank.
void TF_ExportacaoDIEF::FormShow()
{
    TF_Print_Form5::FormShow();
    // The previous year is declared in February only.
    pgcImpostos->SetTabVisible(tbsAnoAnterior, contexto_.DataInicial().month() == 2);
    sql::Query verifica(banco());
    verifica.SetSQL(TextoSQL(QStringLiteral("Q_VerificaParametros"), Pastas()));
    verifica.Open();
    // A null first column is taken to mean that no parameters were ever stored, and the defaults
    // then apply.
    const bool haParametros = !verifica.Fields(0).IsNull();
    ReabreAnexoIII();
    AbreGrade(*Q_88_Subtipo18_B);
    AbreGrade(*Q_88_Subtipo19_B);
    AbreGrade(*Q_88_Subtipo20_B);
    CarregaParametros();
    // Has to follow CarregaParametros, which would otherwise clear the default choices when it
    // finds no row. The defaults leave the six fields of the responsible person alone, so the
    // lookup below still works on what was loaded.
    if (!haParametros)
        SetaValoresDefault();
    cbxTipoDeclaracao->setFocus();
    // The name alone decides. When it is blank and a record is found, all six fields are
    // overwritten, including a CPF or e-mail that had been loaded; when none is found, they keep
    // their content.
    if (dbeContador->Text().trimmed().isEmpty()) {
        sql::Query c(banco());
        c.SetSQL(TextoSQL(QStringLiteral("Q_Contador"), Pastas()));
        // SetIntegerArray takes optional elements, so the plain codes are copied into a vector of
        // optionals when bound; each one holds a value, and no null enters the array.
        const std::vector<qint64> g = retornos::GrupoInscricao(banco(), contexto_.CodigoEmpresa());
        c.ParamByName(QStringLiteral("grupo")).SetIntegerArray(std::vector<std::optional<qint64>>(g.begin(), g.end()));
        c.ParamByName(QStringLiteral("data_inicial")).SetDate(contexto_.DataInicial());
        c.ParamByName(QStringLiteral("data_final")).SetDate(contexto_.DataFinal());
        c.Open();
        if (!c.IsEmpty()) {
            dbeContador->SetText(retornos::Texto(c, "CONTADOR_NOME"));
            dbeCpf->SetText(retornos::Texto(c, "CONTADOR_CPF"));
            dbeCRC->SetText(retornos::Texto(c, "CONTADOR_CRC"));
            dbeEmail->SetText(retornos::Texto(c, "CONTADOR_EMAIL"));
            dbeTelefone->SetText(retornos::Texto(c, "CONTADOR_FONE"));
            dbeUF->SetText(retornos::Texto(c, "CONTADOR_UF"));
        }
    }
}

// Fills the window from the row Q_Dief returns for the company's group. The query is bound by
// group, whereas AtualizaDIEF writes by assessment id, so reading and saving do not use the same
// key.
void TF_ExportacaoDIEF::CarregaParametros()
{
    sql::Query d(banco());
    d.SetSQL(TextoSQL(QStringLiteral("Q_Dief"), Pastas()));
    const std::vector<qint64> g = retornos::GrupoInscricao(banco(), contexto_.CodigoEmpresa());
    d.ParamByName(QStringLiteral("grupo")).SetIntegerArray(std::vector<std::optional<qint64>>(g.begin(), g.end()));
    d.Open();
    // Without a row each column yields a null value, and the lines below need no check of their
    // own: the combo boxes are cleared, the check box is unticked and the edits become empty.
    const auto v = [&d](const char* c) { return d.IsEmpty() ? QVariant() : retornos::Valor(d, c); };
    Seleciona(cbxTipoDeclaracao, v("TIPO_DECLARACAO_DIEF"));
    Seleciona(cbxTributacaoImposto, v("TIPO_TRIBUTACAO_IMPOSTO_DIEF"));
    Seleciona(cbxFormaTributacao, v("FORMA_TRIBUTACAO_IMPOSTO_DIEF"));
    Seleciona(cbxTipoContribuinte, v("TIPO_CONTRIBUINTE_DIEF"));
    // Only 1 ticks the box. A null converts to 0 and so counts as no change of municipality.
    cbxTrocaMunicipio->SetChecked(v("TROCA_MUNICIPIO_DIEF").toInt() == 1);
    dbeContador->SetText(v("NOME_CONTADOR_DIEF").toString());
    dbeCpf->SetText(v("CPF_CONTADOR_DIEF").toString());
    dbeCRC->SetText(v("CRC_CONTADOR_DIEF").toString());
    dbeEmail->SetText(v("EMAIL_CONTADOR_DIEF").toString());
    dbeTelefone->SetText(v("TELEFONE_CONTADOR_DIEF").toString());
    dbeUF->SetText(v("UF_CONTADOR_DIEF").toString());
}

// Selects Normal, Imune, Caixa and the ordinary taxpayer. The codes must be spelled exactly as in
// the constructor's lists: "1" instead of "01" would leave the declaration type empty.
void TF_ExportacaoDIEF::SetaValoresDefault()
{
    Seleciona(cbxTipoDeclaracao, QStringLiteral("01"));
    Seleciona(cbxTributacaoImposto, QStringLiteral("0"));
    Seleciona(cbxFormaTributacao, QStringLiteral("1"));
    Seleciona(cbxTipoContribuinte, QStringLiteral("0"));
    cbxTrocaMunicipio->SetChecked(false);
    cbxGeraDados->SetChecked(false);
}

// Loads expenses and stock for the whole calendar year before the assessment. The temporary
// TExecucaoDIEF serves only to fill the branch list before the queries open; Executa is not
// called, so no file is produced.
void TF_ExportacaoDIEF::AbreAnoAnterior()
{
    TOpcoesDIEF o = Opcoes();
    TExecucaoDIEF e(banco(), o);
    e.CarregaFiliais();
    const std::vector<qint64> g = retornos::GrupoInscricao(banco(), o.CodigoEmpresa);
    // Both grids run the same SQL and differ only in tipo: "D" feeds the expenses and "E" the
    // stock.
    for (auto [q, tipo] : {std::pair{Q_Despesas.get(), "D"}, std::pair{Q_Estoque.get(), "E"}}) {
        q->Close();
        q->SetSQL(TextoSQL(QStringLiteral("Q_AnoAnterior"), Pastas()));
        q->ParamByName(QStringLiteral("codigo_empresa")).SetInteger(o.CodigoEmpresa);
        q->ParamByName(QStringLiteral("grupo")).SetIntegerArray(std::vector<std::optional<qint64>>(g.begin(), g.end()));
        q->ParamByName(QStringLiteral("tipo")).SetString(QString::fromLatin1(tipo));
        // Only the year comes from the period; day and month are fixed. An assessment from 1 to 29
        // February 2024 gives 1 January to 31 December 2023, and no 29 February is carried into a
        // year that lacks it.
        q->ParamByName(QStringLiteral("data_inicial")).SetDate(QDate(o.DataInicial.year() - 1, 1, 1));
        q->ParamByName(QStringLiteral("data_final")).SetDate(QDate(o.DataFinal.year() - 1, 12, 31));
        q->Open();
    }
}

// Ticking runs the previous-year queries at once so the user can see the figures; unticking closes
// them, which empties both grids. The run does not read these grids: it receives the state of the
// box through Opcoes.
void TF_ExportacaoDIEF::cbxGeraDadosClick()
{
    if (cbxGeraDados->Checked()) {
        AbreAnoAnterior();
    } else {
        Q_Despesas->Close();
        Q_Estoque->Close();
    }
}

// Coming back to the assessment page runs these two queries again, so their figures are current
// and not those of the window's opening. Changing to another page does nothing.
void TF_ExportacaoDIEF::pgcImpostosChange()
{
    if (pgcImpostos->ActivePage() != tbsApuracao)
        return;
    AbreGrade(*Q_88_Subtipo19_B);
    AbreGrade(*Q_88_Subtipo20_B);
}

// Binds every parameter the window holds on each call, whether or not the user changed it, and
// updates the assessment by its id. It has to run before the export, which takes the declaration
// parameters from that row.
void TF_ExportacaoDIEF::AtualizaDIEF()
{
    sql::Query u(banco());
    u.SetSQL(TextoSQL(QStringLiteral("Q_Upd_DIEF"), Pastas()));
    // Blank or space-only text is stored as null, not as an empty string; other text loses its
    // outer spaces.
    const auto texto = [&u](const char* p, const QString& t) {
        if (t.trimmed().isEmpty())
            u.ParamByName(QString::fromLatin1(p)).SetValue(QVariant());
        else
            u.ParamByName(QString::fromLatin1(p)).SetString(t.trimmed());
    };
    // An empty choice stays empty: 0 is a choice of its own ("0 - Imune"), and the run refuses
    // a declaration without one.
    const auto escolha = [&u](const char* p, ui::ComboBox* c) {
        // The declaration type is bound as text to keep its leading zero. As an integer "01" would
        // become 1, and Seleciona would no longer find it when the window is next opened. The
        // other three codes have one digit and go as integers.
        if (c->ItemIndex() < 0)
            u.ParamByName(QString::fromLatin1(p)).SetValue(QVariant());
        else if (QString::fromLatin1(p) == u"tipo_declaracao_dief")
            u.ParamByName(QString::fromLatin1(p)).SetString(c->Value().toString());
        else
            u.ParamByName(QString::fromLatin1(p)).SetInteger(c->Value().toString().toInt());
    };
    escolha("tipo_declaracao_dief", cbxTipoDeclaracao);
    escolha("tipo_tributacao_imposto_dief", cbxTributacaoImposto);
    escolha("forma_tributacao_imposto_dief", cbxFormaTributacao);
    escolha("tipo_contribuinte_dief", cbxTipoContribuinte);
    // Unlike the choices above, a check box has no empty state, so 0 or 1 is always stored.
    u.ParamByName(QStringLiteral("troca_municipio_dief")).SetInteger(cbxTrocaMunicipio->Checked() ? 1 : 0);
    texto("nome_contador_dief", dbeContador->Text());
    texto("cpf_contador_dief", dbeCpf->Text());
    texto("crc_contador_dief", dbeCRC->Text());
    texto("email_contador_dief", dbeEmail->Text());
    texto("telefone_contador_dief", dbeTelefone->Text());
    texto("uf_contador_dief", dbeUF->Text());
    u.ParamByName(QStringLiteral("gera_dados_ano_anterior")).SetInteger(cbxGeraDados->Checked() ? 1 : 0);
    u.ParamByName(QStringLiteral("id_apuracao_icms")).SetInteger(contexto_.IdApuracao());
    u.ExecSQL();
}

// Uses an execution of its own, separate from the one that later writes the file, and asks it only
// for the list of CFOPs. An empty list shows nothing and returns false; a single CFOP is enough to
// show the message and return true.
bool TF_ExportacaoDIEF::ValidaAnexoII()
{
    TExecucaoDIEF e(banco(), Opcoes());
    const QStringList cfops = e.CfopsSemOperacaoST();
    if (cfops.isEmpty())
        return false;
    ui::MessageDlg(MensagemAnexoIIDIEF(cfops), ui::MsgType::Error, ui::mbOK);
    return true;
}

// The steps are, in order: check the responsible person, store the parameters, check annex II,
// run, stamp, set the flag. Each refusal leaves through ui::Abort, which has to raise: no return
// follows it, so if it came back the next step would run.
void TF_ExportacaoDIEF::B_VisualizaClick()
{
    TF_Print_Form5::B_VisualizaClick();
    if (dbeContador->Text().trimmed().isEmpty()) {
        ui::MessageDlg(QStringLiteral("É necessário informar o responsável. Por favor, verifique!"), ui::MsgType::Warning, ui::mbOK);
        dbeContador->setFocus();
        ui::Abort();
    }
    // Comes before both the check and the run, so the parameters have already been sent to the
    // database even when one of them then refuses.
    AtualizaDIEF();
    if (ValidaAnexoII())
        ui::Abort();
    TExecucaoDIEF execucao(banco(), Opcoes());
    try {
        execucao.Executa();
    } catch (const std::exception& e) {
        // Rethrowing ends the click here, so neither the stamp nor ArquivoGravado is reached. The
        // original message is kept after the prefix and still tells the user which value or file
        // failed.
        throw ui::Error(QStringLiteral("Houve uma falha na geração do Arquivo DIEF: ") + ui::ExceptionText(e));
    }
    // The stamp only once the file and its copy are in place; the server's time.
    const QString usuario = BuscaUsuarioBanco();
    const QDateTime agora = DataHoraServidor();
    // When the context supplies its own stamping function, that one is used and the window updates
    // nothing; otherwise the row is stamped directly by assessment id. Both ways receive the same
    // user and the same single reading of the time.
    if (contexto_.CarimbaGeracaoDIEF) {
        contexto_.CarimbaGeracaoDIEF(usuario, agora);
    } else {
        sql::Query c(banco());
        c.SetSQL(TextoSQL(QStringLiteral("Q_CarimbaDIEF"), Pastas()));
        c.ParamByName(QStringLiteral("usuario_geracao_dief")).SetString(usuario);
        c.ParamByName(QStringLiteral("data_geracao_dief")).SetDateTime(agora);
        c.ParamByName(QStringLiteral("id_apuracao_icms")).SetInteger(contexto_.IdApuracao());
        c.ExecSQL();
    }
    // Set only after the stamp and not reset by a later click, so one complete run is enough for
    // ExportacaoDIEF to return true even if the next attempt fails.
    ArquivoGravado = true;
    ui::MessageBoxCaption(QStringLiteral("Arquivo DIEF gerado com sucesso!"), QStringLiteral("Exportação DIEF"),
                          ui::MsgType::Information, ui::mbOK);
}

// An empty list is accepted, unlike in the change and delete handlers, since the first item has to
// be added to one. The detail window works on the same Q_AnexoIII the grid shows and lives only
// for this call.
void TF_ExportacaoDIEF::btnIncluirAnexoIIIClick()
{
    std::unique_ptr<TF_ExportarDIEFDetImpostosDevidos> f(new TF_ExportarDIEFDetImpostosDevidos(*this, contexto_));
    f->NovoRegistro(*Q_AnexoIII);
}

// With no items there is no current row to edit, so the click is ignored. Reopening afterwards
// reads the rows and the total from the database again, whether or not the user confirmed the
// change.
void TF_ExportacaoDIEF::btnAlteraAnexoIIIClick()
{
    if (Q_AnexoIII->IsEmpty())
        return;
    std::unique_ptr<TF_ExportarDIEFDetImpostosDevidos> f(new TF_ExportarDIEFDetImpostosDevidos(*this, contexto_));
    f->AlteraRegistro(*Q_AnexoIII);
    ReabreAnexoIII();
}

// Acts on the current row of Q_AnexoIII, hence the same test for an empty list. The detail window
// does the deletion, and the reopening brings the grid and its total up to date.
void TF_ExportacaoDIEF::btnExcluirAnexoIIIClick()
{
    if (Q_AnexoIII->IsEmpty())
        return;
    std::unique_ptr<TF_ExportarDIEFDetImpostosDevidos> f(new TF_ExportarDIEFDetImpostosDevidos(*this, contexto_));
    f->ExcluiRegistro(*Q_AnexoIII, true, 0);
    ReabreAnexoIII();
}

// An owner that is not a widget, or is null, makes the cast return null, and the window then opens
// without a parent.
bool ExportacaoDIEF(QObject* AOwner, TContextoApuracao& Contexto)
{
    // Released also when the run fails.
    std::unique_ptr<TF_ExportacaoDIEF> w(new TF_ExportacaoDIEF(qobject_cast<QWidget*>(AOwner), Contexto));
    // ShowModal returns only when the window is closed, so the flag covers all the clicks made in
    // it. It is read before the pointer releases the window at the end of the function.
    w->ShowModal();
    return w->ArquivoGravado;
}

// Has to be called before the exporter is requested by name. The function's signature must agree
// with TExportacaoDIEF, the type it is registered under.
void RegistraExportacaoDIEF()
{
    Fabricas::Registra<TExportacaoDIEF>(QStringLiteral("TF_ExportacaoDIEF"), &ExportacaoDIEF);
}
