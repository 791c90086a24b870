// The pages "Portaria CAT 66/2018" of the tabs "Débitos" and "Créditos": per invoice, CST, CFOP
// and rate, what the GIA takes beside what records C190/D190 take, and the C197/D197
// adjustments the CAT 66 procedure wrote for the chosen row. Also the button that lists the
// period's inconsistent documents.
#include "U_ApuracaoIcmsIPIDetalhe.h"
#include "U_Documentos_Inconsistentes.h"

#include "U_ExportaGrid.h"
#include "U_Funcoes.h"
#include "U_TextoSQL.h"

#include "ui/Form.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <memory>

namespace {

// Fetches a statement by its short name, under the prefix the statements of this window share. The
// name is read as Latin-1, so it should stay plain ASCII.
QString sqlDaJanela(const char* nome)
{
    return TextoSQLApuracao(QStringLiteral("U_ApuracaoIcmsIPIDetalhe/") + QLatin1String(nome));
}

// For texts shown to the user, which carry accents in UTF-8. Field and component names are ASCII
// and go through fromLatin1 instead.
QString L(const char* t) { return QString::fromUtf8(t); }

const char* const FormatoValor = "#,0.00";
const char* const FormatoRodape = " ,0.00;- ,0.00";

struct Coluna {
    // An index into the bands in the order CriaGrade adds them. The adjustment columns hold -1,
    // which is never used because their grid is created without bands.
    int banda;  // 0 the first band (no caption), 1 "GIA", 2 "C190/D190"
    const char* campo;
    const char* titulo;
    bool valor;  // an amount: formatted and summed in the footer
};

// The comparison columns; the debit and credit statements name two of them differently.
std::vector<Coluna> ColunasComparacao(bool debito)
{
    // Each campo must be a field of the comparison statement for that side. The columns marked as
    // amounts are the same fields that FormataComparacao formats, so a new amount has to be added
    // in both places. The two names that vary are chosen by debito: the debit side reads
    // VALOR_REDUCAO where the credit side reads VALOR_DESONERACAO.
    return {
        {0, "DIVERGENCIA_PORTARIA_CAT", "Divergência", false},
        {0, "DOCUMENTO", "Documento", false},
        {0, "SERIE", "Série", false},
        {0, "CST_ICMS", "CST/ICMS", false},
        {0, "CFOP", "CFOP", false},
        {0, "ALIQUOTA_ICMS", "Alíquota do ICMS (%)", false},
        {0, "VALOR_CONTABIL", "Valor Contábil", true},
        {1, "BASE_CALCULO_GIA", "Base Cálculo ICMS", true},
        {1, "VALOR_ICMS_GIA", "Valor ICMS", true},
        {1, "VALOR_ICMS_ISENTAS_GIA", "Isentas e Não Tributadas", true},
        {1, "OUTRAS_GIA", "Outras", true},
        {1, "IMP_RET_SUBSTITUTO_ST_GIA", "ICMS ST Substituto", true},
        {1, "VALOR_ICMS_ST_SUBSTITUIDO_GIA", "ICMS ST Substituído", true},
        {1, debito ? "VALOR_IPI_OUTROS_GIA" : "VALOR_IPI_OUTRAS_GIA", "Outros Impostos", true},
        {2, "BASE_CALCULO_ICMS", "Base Cálculo ICMS", true},
        {2, "VALOR_ICMS", "Valor ICMS", true},
        {2, "BASE_CALCULO_ICMS_ST", "Base Cálculo ICMS ST", true},
        {2, "VALOR_ICMS_ST", "Valor ICMS ST", true},
        {2, debito ? "VALOR_REDUCAO" : "VALOR_DESONERACAO", "Valor não tributado na base do ICMS", true},
        {2, "VLR_IPI_ITEM", "Valor IPI", true},
    };
}

// Shared by the debit and the credit grid, whose statements come from one text. The three amounts
// here are also listed in both AfterOpen handlers of the adjustment queries.
const Coluna ColunasAjuste[] = {
    {-1, "COD_AJUSTE", "Código Ajuste", false},
    {-1, "DECRICAO", "Descrição", false},
    {-1, "ALIQUOTA_ICMS", "Alíquota ICMS", false},
    {-1, "BASE_CALCULO_ICMS", "Base Cálculo ICMS", true},
    {-1, "VALOR_ICMS", "Valor ICMS", true},
    {-1, "OUTROS_VALORES", "Outros", true},
    {-1, "DOCUMENTO", "Documento", false},
    {-1, "SERIE", "Série", false},
};

// A read-only grid: nothing is edited, inserted or deleted, and every amount is summed below.
template <typename Lista>
ui::DBGrid* CriaGrade(QWidget* pai, const QString& nome, sql::DataSource* fonte, const Lista& colunas, bool bandas)
{
    auto* g = new ui::DBGrid(pai, nome);
    // The bands are added before the columns because the columns refer to them by position: 0
    // without a caption, 1 for GIA, 2 for C190/D190. Changing this order would put columns under
    // the wrong heading.
    if (bandas) {
        g->AddBand(QString());
        g->AddBand(QStringLiteral("GIA"));
        g->AddBand(QStringLiteral("C190/D190"));
    }
    for (const Coluna& c : colunas) {
        ui::GridColumn& col = g->AddColumn(QString::fromLatin1(c.campo), L(c.titulo));
        col.SetReadOnly(true);
        if (bandas)
            col.SetBand(c.banda);
        if (c.valor)
            col.SetFooter(ui::GridColumn::Summary::Sum, QLatin1String(FormatoRodape));
    }
    g->SetReadOnly(true);
    g->SetFooterVisible(true);
    // The source is shared state outside the grid, so it is also told not to start an edit by
    // itself; the grid's read-only flag alone covers just this grid.
    fonte->SetAutoEdit(false);
    g->SetDataSource(fonte);
    return g;
}

// A title bar: its caption, then its export button.
QHBoxLayout* Faixa(QWidget* pai, const QString& titulo, ui::SpeedButton*& exporta, const QString& nomeBotao)
{
    // Created without a parent: the caller must add the returned layout to its own, which then
    // takes it over. The new button is handed back through exporta, which refers to a member of
    // the window, so that its click can be wired later.
    auto* faixa = new QHBoxLayout();
    auto* rotulo = new ui::Label(pai, QStringLiteral("lbl") + nomeBotao, titulo);
    QFont negrito = rotulo->font();
    negrito.setBold(true);
    rotulo->setFont(negrito);
    faixa->addWidget(rotulo);
    exporta = new ui::SpeedButton(pai, nomeBotao, QStringLiteral("Exportar"), QStringLiteral("Exportar"));
    faixa->addWidget(exporta);
    return faixa;
}

// Looks the fields up by name in the query, so it is called from the AfterOpen handlers, when the
// result's fields are there. The display format changes only how the amounts are shown, not their
// values.
void FormataValores(sql::Query& q, std::initializer_list<const char*> campos)
{
    for (const char* c : campos)
        q.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QLatin1String(FormatoValor));
}

// Restores a flag however the block ends.
struct Marca {
    // A reference, so the flag must outlive this object. The destructor sets it to false whatever
    // it was before; a nested Marca on the same flag would clear it too early, which is why
    // CarregaPortariaCAT tests the flag before creating one.
    bool& flag;
    explicit Marca(bool& f) : flag(f) { flag = true; }
    ~Marca() { flag = false; }
};

}  // namespace

// ---- building ----

void TF_ApuracaoIcmsIPIDetalhe::CriaPortariaCAT()
{
    // Describes one comparison page so that the debit and credit sides can be built by the same
    // loop. The members declared as references to pointers are the window's own fields: the loop
    // assigns the new widgets through them. The page controls and data sources, in contrast, are
    // only used, so both page controls must exist before this method runs.
    struct Pagina {
        ui::PageControl* paginas;
        QWidget*& pagina;
        const char* nomePagina;
        const char* tituloNotas;
        ui::Label*& processamento;
        const char* nomeProcessamento;
        ui::DBGrid*& comparacao;
        const char* nomeComparacao;
        sql::DataSource* fonteComparacao;
        ui::SpeedButton*& exportaComparacao;
        const char* nomeExportaComparacao;
        ui::DBGrid*& ajustes;
        const char* nomeAjustes;
        sql::DataSource* fonteAjustes;
        ui::SpeedButton*& exportaAjustes;
        const char* nomeExportaAjustes;
        bool debito;
    };
    const Pagina paginas[] = {
        {pgDebitos, TabS_DebitoPortariaCAT, "TabS_DebitoPortariaCAT", "Notas Saídas", Lbl_DebitoProcessamentoCAT,
         "Lbl_DebitoProcessamentoCAT", Grd_DebitoPortariaCAT, "Grd_DebitoPortariaCAT", &DS_DebitoPortariaCAT,
         SpeedButton15, "SpeedButton15", Grd_DebitoPortariaC197D197, "Grd_DebitoPortariaC197D197",
         &DS_DebitoPortariaC197D197, SpeedButton9, "SpeedButton9", true},
        {PageControlEntradas, TabS_CreditoPortariaCAT, "TabS_CreditoPortariaCAT", "Notas Entradas",
         Lbl_CreditoProcessamentoCAT, "Lbl_CreditoProcessamentoCAT", Grd_CreditoPortariaCAT, "Grd_CreditoPortariaCAT",
         &DS_CreditoPortariaCAT, SpeedButton11, "SpeedButton11", Grd_CreditoPortariaC197D197,
         "Grd_CreditoPortariaC197D197", &DS_CreditoPortariaC197D197, SpeedButton13, "SpeedButton13", false},
    };
    // Each pass builds, from top to bottom, the title bar with its export button and hidden
    // notice, the comparison grid, the second title bar, and the adjustment grid. The page has to
    // be created first, since it is the parent of everything that follows.
    for (const Pagina& p : paginas) {
        p.pagina = p.paginas->AddPage(QString::fromLatin1(p.nomePagina), QStringLiteral("Portaria CAT 66/2018"));
        auto* corpo = new QVBoxLayout(p.pagina);
        QHBoxLayout* topo = Faixa(p.pagina, L(p.tituloNotas), p.exportaComparacao, QString::fromLatin1(p.nomeExportaComparacao));
        p.processamento = new ui::Label(p.pagina, QString::fromLatin1(p.nomeProcessamento),
                                        QStringLiteral("Processando Portaria CAT88/2018! Por favor, aguarde!"));
        ui::SetFontColor(p.processamento, QColor(255, 0, 0));
        // Stays hidden until CarregaPortariaCAT shows it for the duration of a load.
        p.processamento->setVisible(false);
        topo->addWidget(p.processamento);
        topo->addStretch(1);
        corpo->addLayout(topo);
        p.comparacao = CriaGrade(p.pagina, QString::fromLatin1(p.nomeComparacao), p.fonteComparacao,
                                 ColunasComparacao(p.debito), true);
        // The stretch factors 3 and 2 share the spare height, so the comparison gets about three
        // fifths of it and the adjustments two fifths.
        corpo->addWidget(p.comparacao, 3);
        QHBoxLayout* meio = Faixa(p.pagina, QStringLiteral("C197/D197"), p.exportaAjustes, QString::fromLatin1(p.nomeExportaAjustes));
        meio->addStretch(1);
        corpo->addLayout(meio);
        p.ajustes = CriaGrade(p.pagina, QString::fromLatin1(p.nomeAjustes), p.fonteAjustes, ColunasAjuste, false);
        corpo->addWidget(p.ajustes, 2);
    }

    // One statement for both sides: the outputs' GIA reads the issue date, the inputs' the entry.
    const QString comparacao = sqlDaJanela("Qr_PortariaCAT");
    // Turns the common text into the statement of one side by filling in the view and the GIA date
    // column and then switching the marked blocks. SAIDA gets debito and ENTRADA its opposite, so
    // exactly one of the two is switched on: for the debit side, true and false.
    auto lado = [&](bool debito) {
        // replace works in place, so it runs on a copy and leaves the common text whole for the
        // other side.
        QString t = QString(comparacao)
                        .replace(QStringLiteral("{VISAO}"), debito ? QStringLiteral("v_nota_saida_icms") : QStringLiteral("v_nota_entrada_icms"))
                        .replace(QStringLiteral("{DATA_GIA}"), debito ? QStringLiteral("data_emissao") : QStringLiteral("data_saida_entrada"));
        t = AlternaBlocosTexto(t, {QStringLiteral("SAIDA")}, debito);
        return AlternaBlocosTexto(t, {QStringLiteral("ENTRADA")}, !debito);
    };
    Qr_DebitoPortariaCAT.SetSQL(lado(true));
    Qr_CreditoPortariaCAT.SetSQL(lado(false));
    const QString ajustes = sqlDaJanela("Qr_PortariaC197D197");
    Qr_DebitoPortariaC197D197.SetSQL(QString(ajustes).replace(QStringLiteral("{VISAO}"), QStringLiteral("v_nota_saida_icms")));
    Qr_CreditoPortariaC197D197.SetSQL(QString(ajustes).replace(QStringLiteral("{VISAO}"), QStringLiteral("v_nota_entrada_icms")));

    // These handlers tie each comparison to its adjustments. Opening a comparison binds its
    // parameters from the header and then formats its amounts; moving to another row reopens the
    // adjustments for that row; closing it closes them too. The adjustment queries in turn read
    // their keys from the comparison's current row just before they open.
    Qr_DebitoPortariaCAT.BeforeOpen = [this](sql::Query&) { Qr_DebitoPortariaCATBeforeOpen(); };
    Qr_DebitoPortariaCAT.AfterOpen = [this](sql::Query&) { Qr_DebitoPortariaCATAfterOpen(); };
    Qr_DebitoPortariaCAT.AfterScroll = [this](sql::Query&) { Qr_DebitoPortariaCATAfterScroll(); };
    Qr_DebitoPortariaCAT.AfterClose = [this](sql::Query&) { Qr_DebitoPortariaCATAfterClose(); };
    Qr_CreditoPortariaCAT.BeforeOpen = [this](sql::Query&) { Qr_CreditoPortariaCATBeforeOpen(); };
    Qr_CreditoPortariaCAT.AfterOpen = [this](sql::Query&) { Qr_CreditoPortariaCATAfterOpen(); };
    Qr_CreditoPortariaCAT.AfterScroll = [this](sql::Query&) { Qr_CreditoPortariaCATAfterScroll(); };
    Qr_CreditoPortariaCAT.AfterClose = [this](sql::Query&) { Qr_CreditoPortariaCATAfterClose(); };
    Qr_DebitoPortariaC197D197.BeforeOpen = [this](sql::Query&) { Qr_DebitoPortariaC197D197BeforeOpen(); };
    Qr_DebitoPortariaC197D197.AfterOpen = [this](sql::Query&) { Qr_DebitoPortariaC197D197AfterOpen(); };
    Qr_CreditoPortariaC197D197.BeforeOpen = [this](sql::Query&) { Qr_CreditoPortariaC197D197BeforeOpen(); };
    Qr_CreditoPortariaC197D197.AfterOpen = [this](sql::Query&) { Qr_CreditoPortariaC197D197AfterOpen(); };

    // Wired once the pages, grids and statements exist, because a page change leads straight to a
    // load that uses all of them. The four speed buttons are created by the loop above and are
    // null before it.
    pgDebitos->OnChange = [this] { pgDebitosChange(); };
    PageControlEntradas->OnChange = [this] { PageControlEntradasChange(); };
    SpeedButton9->OnClick = [this] { SpeedButton9Click(); };
    SpeedButton11->OnClick = [this] { SpeedButton11Click(); };
    SpeedButton13->OnClick = [this] { SpeedButton13Click(); };
    SpeedButton15->OnClick = [this] { SpeedButton15Click(); };
    btnVisualizarDocInconsistencias->OnClick = [this] { btnVisualizarDocInconsistenciasClick(); };
}

void TF_ApuracaoIcmsIPIDetalhe::DesligaPortariaCAT()
{
    // Uses the grids without a null check, so CriaPortariaCAT must have run. Letting go of the
    // sources first means the grids no longer follow the queries while the window is taken down.
    for (ui::DBGrid* g : {Grd_DebitoPortariaCAT, Grd_CreditoPortariaCAT, Grd_DebitoPortariaC197D197, Grd_CreditoPortariaC197D197})
        g->SetDataSource(nullptr);
    // The comparison queries close their adjustments on closing: not once the window goes.
    for (sql::Query* q : {&Qr_DebitoPortariaCAT, &Qr_CreditoPortariaCAT}) {
        q->AfterClose = nullptr;
        // Scrolling would reopen the adjustments, so this handler goes together with the closing
        // one.
        q->AfterScroll = nullptr;
    }
}

// Tells whether the company uses the CAT 66 procedure. One of the two settings is enough: 0 for
// C197 and 1 for D197 gives true. A company without a settings row counts as not using it.
bool TF_ApuracaoIcmsIPIDetalhe::BuscaParametrosCAT66(qint64 CodigoEmpresa)
{
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(sqlDaJanela("BuscaParametrosCAT66"));
    q.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetInteger(CodigoEmpresa);
    q.Open();
    if (q.IsEmpty())
        return false;
    return q.FieldByName(QStringLiteral("GERA_REGISTRO_C197_PCAT66")).AsInteger() == 1 ||
           q.FieldByName(QStringLiteral("GERA_REGISTRO_D197_PCAT66")).AsInteger() == 1;
}

void TF_ApuracaoIcmsIPIDetalhe::MostraPortariaCAT()
{
    sql::Query& h = Cabecalho();
    // The order of the tests matters: the company code is read, and the settings are queried, only
    // when the header is open and has a row. Without a header both tabs are hidden.
    const bool mostra = h.Active() && !h.IsEmpty() &&
                        BuscaParametrosCAT66(h.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger());
    // Both tabs get the same value here, and ReabrePortariaCAT relies on that when it asks about
    // the debit tab alone.
    pgDebitos->SetTabVisible(TabS_DebitoPortariaCAT, mostra);
    PageControlEntradas->SetTabVisible(TabS_CreditoPortariaCAT, mostra);
}

void TF_ApuracaoIcmsIPIDetalhe::FechaPortariaCAT()
{
    // Closing is also what makes a page load afresh, since CarregaPortariaCAT leaves an open
    // comparison as it is. The adjustments are listed as well, so they close even if the
    // comparison's AfterClose handler has been removed.
    for (sql::Query* q : {&Qr_DebitoPortariaCAT, &Qr_CreditoPortariaCAT, &Qr_CreditoPortariaC197D197, &Qr_DebitoPortariaC197D197})
        q->Close();
}

void TF_ApuracaoIcmsIPIDetalhe::ReabrePortariaCAT()
{
    // Stands for both sides, whose tabs are shown and hidden together by MostraPortariaCAT.
    if (!pgDebitos->TabVisible(TabS_DebitoPortariaCAT))
        return;
    for (sql::Query* q : {&Qr_CreditoPortariaCAT, &Qr_DebitoPortariaCAT}) {
        // Open alone would not rerun an open query. After the close, BeforeOpen binds the company
        // and dates of the current header row again, so the new rows belong to it. Both sides are
        // opened, whichever page is in front.
        q->Close();
        q->Open();
    }
}

// ---- entering a page ----

void TF_ApuracaoIcmsIPIDetalhe::pgDebitosChange()
{
    // Only entering this page starts a load; the other pages of the control pass through without
    // effect. The letter passed on picks the side: S for the debit page, E for the credit page.
    if (pgDebitos->ActivePage() == TabS_DebitoPortariaCAT)
        CarregaPortariaCAT(QStringLiteral("S"));
}

void TF_ApuracaoIcmsIPIDetalhe::PageControlEntradasChange()
{
    if (PageControlEntradas->ActivePage() == TabS_CreditoPortariaCAT)
        CarregaPortariaCAT(QStringLiteral("E"));
}

// Loads one side the first time its page is entered. It opens the comparison and, if the first row
// reports no C197/D197 adjustments, has AtualizarPortariaCAT66 write them and opens the comparison
// again. S means the debit side and any other value the credit side. An error is passed on to the
// caller after the comparison has been closed.
void TF_ApuracaoIcmsIPIDetalhe::CarregaPortariaCAT(const QString& lado)
{
    // Nothing here runs the event loop, but a dialog raised on the way could: a second change
    // must not start a second load of a page still loading.
    if (vCarregandoPortariaCAT)
        return;
    const bool debito = lado == QLatin1String("S");
    ui::Label* rotulo = debito ? Lbl_DebitoProcessamentoCAT : Lbl_CreditoProcessamentoCAT;
    sql::Query& comparacao = debito ? Qr_DebitoPortariaCAT : Qr_CreditoPortariaCAT;
    sql::Query& ajustes = debito ? Qr_DebitoPortariaC197D197 : Qr_CreditoPortariaC197D197;
    rotulo->setVisible(false);
    // An open comparison is kept, so going back and forth between pages costs nothing.
    // FechaPortariaCAT is what makes the next entry load again.
    if (comparacao.Active())
        return;

    // Set only after the early returns above. Created any earlier, its destructor would clear the
    // flag of a load still under way when a second call turns back.
    Marca carregando(vCarregandoPortariaCAT);
    // Hides the notice on each way out, including an exception. Being declared after carregando it
    // is destroyed before it, so the flag is cleared only once the notice is gone.
    struct Esconde {
        ui::Label* l;
        ~Esconde() { l->setVisible(false); }
    } esconde{rotulo};
    ui::BusyCursor espera;
    comparacao.Close();
    rotulo->setVisible(true);
    // The load blocks this thread, so a normal update would not be painted until it was over.
    // repaint draws the notice at once.
    rotulo->repaint();
    try {
        comparacao.Open();
        // The field is read from the row the query stands on after opening, the first one. With 0
        // the adjustments are generated; with any other value the data is shown as it is. An empty
        // comparison has no row to read and nothing to generate from, so it skips the whole block.
        if (!comparacao.IsEmpty() && comparacao.FieldByName(QStringLiteral("EXITE_C197_D197")).AsInteger() == 0) {
            rotulo->repaint();
            // Closed before the adjustments are written, so that the Open below runs the statement
            // again and sees them. Through AfterClose this also closes the adjustments opened for
            // the first row.
            comparacao.Close();
            sql::Query& h = Cabecalho();
            // Company, assessment and period all come from the same header row that BindComparacao
            // reads, so what is written matches what is compared. lado restricts the work to the
            // side being entered.
            AtualizarPortariaCAT66(h.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger(),
                                   h.FieldByName(QStringLiteral("ID_APURACAO_ICMS")).AsInteger(),
                                   h.FieldByName(QStringLiteral("DATA_INICIAL")).AsDate(),
                                   h.FieldByName(QStringLiteral("DATA_FINAL")).AsDate(), lado);
            // The flag is not tested a second time: if the procedure wrote nothing, the comparison
            // is shown without adjustments instead of trying again.
            comparacao.Open();
            // Reopened explicitly so that the lower grid shows the rows just written for the
            // current line, without waiting for the user to move to another one.
            ajustes.Close();
            if (!comparacao.IsEmpty())
                ajustes.Open();
        }
    } catch (...) {
        // Whatever failed, the page loads again the next time it is entered.
        comparacao.Close();
        // The original exception goes on unchanged, and the guards above hide the notice, restore
        // the cursor and clear the loading flag as it passes.
        throw;
    }
}

// ---- the queries ----

namespace {

// Called from BeforeOpen, so each opening takes the values of the header row at that moment. The
// header must be open and on a row by then; this function does not test it.
void BindComparacao(sql::Query& q, sql::Query& h)
{
    q.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetInteger(h.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger());
    q.ParamByName(QStringLiteral("DATA_INICIAL")).SetDate(h.FieldByName(QStringLiteral("DATA_INICIAL")).AsDate());
    q.ParamByName(QStringLiteral("DATA_FINAL")).SetDate(h.FieldByName(QStringLiteral("DATA_FINAL")).AsDate());
}

// The two names passed in are the fields that the debit and credit statements call differently;
// the other twelve are common to both. They have to agree with the amount columns in
// ColunasComparacao.
void FormataComparacao(sql::Query& q, const char* outrosImpostos, const char* naoTributado)
{
    FormataValores(q, {"VALOR_CONTABIL", "BASE_CALCULO_GIA", "VALOR_ICMS_GIA", "VALOR_ICMS_ISENTAS_GIA", "OUTRAS_GIA",
                       "IMP_RET_SUBSTITUTO_ST_GIA", "VALOR_ICMS_ST_SUBSTITUIDO_GIA", outrosImpostos, "BASE_CALCULO_ICMS",
                       "VALOR_ICMS", "BASE_CALCULO_ICMS_ST", "VALOR_ICMS_ST", naoTributado, "VLR_IPI_ITEM"});
}

void ReabreAjustes(sql::Query& comparacao, sql::Query& ajustes)
{
    // While the controls are disabled, code may be walking through the rows, and reopening would
    // run one statement for each row passed.
    if (comparacao.ControlsDisabled())
        return;
    // The adjustment parameters are bound in BeforeOpen, so only a close followed by an open
    // brings the adjustments of the new row.
    ajustes.Close();
    ajustes.Open();
}

}  // namespace

void TF_ApuracaoIcmsIPIDetalhe::Qr_DebitoPortariaCATBeforeOpen() { BindComparacao(Qr_DebitoPortariaCAT, Cabecalho()); }
void TF_ApuracaoIcmsIPIDetalhe::Qr_CreditoPortariaCATBeforeOpen() { BindComparacao(Qr_CreditoPortariaCAT, Cabecalho()); }

void TF_ApuracaoIcmsIPIDetalhe::Qr_DebitoPortariaCATAfterOpen()
{
    FormataComparacao(Qr_DebitoPortariaCAT, "VALOR_IPI_OUTROS_GIA", "VALOR_REDUCAO");
}
void TF_ApuracaoIcmsIPIDetalhe::Qr_CreditoPortariaCATAfterOpen()
{
    FormataComparacao(Qr_CreditoPortariaCAT, "VALOR_IPI_OUTRAS_GIA", "VALOR_DESONERACAO");
}

void TF_ApuracaoIcmsIPIDetalhe::Qr_DebitoPortariaCATAfterScroll()
{
    ReabreAjustes(Qr_DebitoPortariaCAT, Qr_DebitoPortariaC197D197);
}
void TF_ApuracaoIcmsIPIDetalhe::Qr_CreditoPortariaCATAfterScroll()
{
    ReabreAjustes(Qr_CreditoPortariaCAT, Qr_CreditoPortariaC197D197);
}

// Without this the lower grid would go on listing the adjustments of a row that is no longer
// shown.
void TF_ApuracaoIcmsIPIDetalhe::Qr_DebitoPortariaCATAfterClose() { Qr_DebitoPortariaC197D197.Close(); }
void TF_ApuracaoIcmsIPIDetalhe::Qr_CreditoPortariaCATAfterClose() { Qr_CreditoPortariaC197D197.Close(); }

// Binds the four keys of an adjustment list: the assessment from the header, and the invoice, CST
// and CFOP from the comparison's current row. Both sides share it, each passing its own pair of
// queries.
void TF_ApuracaoIcmsIPIDetalhe::BindPortariaC197D197(sql::Query& ajustes, sql::Query& comparacao)
{
    ajustes.ParamByName(QStringLiteral("id_apuracao_icms"))
        .SetInteger(Cabecalho().FieldByName(QStringLiteral("ID_APURACAO_ICMS")).AsInteger());
    // An empty comparison binds nulls: no adjustment is listed.
    const bool linha = comparacao.Active() && !comparacao.IsEmpty();
    sql::Param& nota = ajustes.ParamByName(QStringLiteral("id_nota_fiscal"));
    sql::Param& cst = ajustes.ParamByName(QStringLiteral("cst"));
    sql::Param& cfop = ajustes.ParamByName(QStringLiteral("cfop"));
    // All three are cleared first because each is set below only if its field has a usable value.
    // Otherwise a row with a null CST would keep the CST of the row before it and list the wrong
    // adjustments.
    nota.Clear();
    cst.Clear();
    cfop.Clear();
    // Leaves after the clearing, so the parameters are null and not left over from an earlier row.
    if (!linha)
        return;
    sql::Field& fNota = comparacao.FieldByName(QStringLiteral("ID_NOTA_FISCAL"));
    sql::Field& fCst = comparacao.FieldByName(QStringLiteral("CST_ICMS"));
    sql::Field& fCfop = comparacao.FieldByName(QStringLiteral("CFOP"));
    if (!fNota.IsNull())
        nota.SetInteger(fNota.AsInteger());
    if (!fCst.IsNull())
        cst.SetString(fCst.AsString());
    bool numero = false;
    const double valorCfop = fCfop.AsString().toDouble(&numero);
    if (numero)
        cfop.SetFloat(valorCfop);
}

// Runs for each opening, whether it comes from a scroll or from CarregaPortariaCAT, so neither has
// to set parameters itself.
void TF_ApuracaoIcmsIPIDetalhe::Qr_DebitoPortariaC197D197BeforeOpen()
{
    BindPortariaC197D197(Qr_DebitoPortariaC197D197, Qr_DebitoPortariaCAT);
}
void TF_ApuracaoIcmsIPIDetalhe::Qr_CreditoPortariaC197D197BeforeOpen()
{
    BindPortariaC197D197(Qr_CreditoPortariaC197D197, Qr_CreditoPortariaCAT);
}

void TF_ApuracaoIcmsIPIDetalhe::Qr_DebitoPortariaC197D197AfterOpen()
{
    // Formats are set again after each opening, and so after each row change in the comparison
    // above. The names must match the amount columns of ColunasAjuste.
    FormataValores(Qr_DebitoPortariaC197D197, {"BASE_CALCULO_ICMS", "VALOR_ICMS", "OUTROS_VALORES"});
}
void TF_ApuracaoIcmsIPIDetalhe::Qr_CreditoPortariaC197D197AfterOpen()
{
    FormataValores(Qr_CreditoPortariaC197D197, {"BASE_CALCULO_ICMS", "VALOR_ICMS", "OUTROS_VALORES"});
}

// ---- export ----

void TF_ApuracaoIcmsIPIDetalhe::SpeedButton9Click() { ExportaNotas(Grd_DebitoPortariaC197D197); }
// This export and those of the two adjustment grids go through ExportaNotas; only the debit
// comparison calls ExportaGridExcel directly.
void TF_ApuracaoIcmsIPIDetalhe::SpeedButton11Click() { ExportaNotas(Grd_CreditoPortariaCAT); }
void TF_ApuracaoIcmsIPIDetalhe::SpeedButton13Click() { ExportaNotas(Grd_CreditoPortariaC197D197); }
// The debit comparison is exported as it stands, also empty or never loaded.
void TF_ApuracaoIcmsIPIDetalhe::SpeedButton15Click() { ExportaGridExcel(*Grd_DebitoPortariaCAT); }

// ---- inconsistent documents ----

void TF_ApuracaoIcmsIPIDetalhe::btnVisualizarDocInconsistenciasClick()
{
    // Released on leaving, also when showing it fails.
    auto janela = std::make_unique<TF_Documentos_Inconsistentes>(this, Lista.MainTable);
    // Blocks until the window is closed, which is why a local owner is enough: janela, and the
    // Lista.MainTable it was given, are in use only during this call.
    janela->ShowModal();
}
