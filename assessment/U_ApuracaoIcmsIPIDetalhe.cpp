/*
 * Builds the record window of an assessment and drives its life: showing, loading, enabling
 * controls by the open or closed state, saving and deleting. FormShow resets the pages and calls
 * CarregaTela, which reopens the queries and sets the button caption that later steps read as the
 * state. That state is known in two ways: ApuracaoFechada and ReabrirOuFechar ask the database,
 * while CabecalhoFechado looks at the cached row. Deleting locks the row and asks the database
 * again before the base class removes it.
 */
#include "U_ApuracaoIcmsIPIDetalhe.h"

#include "U_Fabricas.h"
#include "U_Funcoes.h"
#include "U_FuncoesTexto.h"
#include "U_TextoSQL.h"

#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Prefixes the window's own resource folder, so "BloqueiaApuracao" is looked up as
// "U_ApuracaoIcmsIPIDetalhe/BloqueiaApuracao" among the assessment's SQL texts.
QString sqlDaJanela(const char* nome)
{
    return TextoSQLApuracao(QStringLiteral("U_ApuracaoIcmsIPIDetalhe/") + QLatin1String(nome));
}

}  // namespace

// The order of the body matters. CriaPaginas makes the tab pages that the later builders use as
// parents, and LigaCampos and LigaEventos need the controls those builders create. Each data
// source takes the address of a query declared before it in the class, so the query is already
// constructed.
TF_ApuracaoIcmsIPIDetalhe::TF_ApuracaoIcmsIPIDetalhe(TF_ApuracaoIcmsIPI& Lista_)
    : TF_DetailGrid5(&Lista_),
      Lista(Lista_),
      Q_EFDClassificacaoEstabelecimento(QStringLiteral("Data_Base")),
      DS_EFDClassificacaoEstabelecimento(&Q_EFDClassificacaoEstabelecimento),
      QryResumo(QStringLiteral("Data_Base")),
      DS_Resumo(&QryResumo),
      Q_TabelaObrigacaoIcms(QStringLiteral("Data_Base")),
      DS_TabelaObrigacaoIcms(&Q_TabelaObrigacaoIcms),
      Q_ResumoIcmsST(QStringLiteral("Data_Base")),
      DS_ResumoIcmsST(&Q_ResumoIcmsST),
      Q_ResumoDIFAL(QStringLiteral("Data_Base")),
      DS_ResumoDIFAL(&Q_ResumoDIFAL),
      Q_ResumoFCP(QStringLiteral("Data_Base")),
      DS_ResumoFCP(&Q_ResumoFCP),
      Q_ResumoFundersul(QStringLiteral("Data_Base")),
      DS_ResumoFundersul(&Q_ResumoFundersul),
      Q_ResumoFundeinfra(QStringLiteral("Data_Base")),
      DS_ResumoFundeinfra(&Q_ResumoFundeinfra)
{
    setObjectName(QStringLiteral("F_ApuracaoIcmsIPIDetalhe"));
    SetCaption(QStringLiteral("Apuração ICMS e IPI - Detalhe"));
    // A sizeable window that opens maximised; where nothing maximises it, its size still shows
    // the whole "Fechamento" tab on a 1366×768 screen. A size the user gives it is kept.
    SetBorderStyle(BorderStyle::Sizeable);
    SetBorderIcons(true, true);
    SetMaximized(true);
    SetClientSize(TamanhoInicial().width(), TamanhoInicial().height());
    SetSettingsKey(QStringLiteral("F_ApuracaoIcmsIPIDetalhe"));

    auto* corpo = new QVBoxLayout(ClientArea);
    corpo->setContentsMargins(4, 4, 4, 4);
    // The two builders assign pnlPeriodoApuracao and PageControl1, which the layout takes just
    // below; the layout calls cannot move above them.
    CriaFaixaPeriodo(ClientArea);
    CriaPaginas(ClientArea);
    corpo->addWidget(pnlPeriodoApuracao);
    corpo->addWidget(PageControl1, 1);
    CriaParametros();
    CriaFechamento();
    CriaArquivos();
    CriaNotas();
    CriaPortariaCAT();
    LigaCampos();
    LigaEventos();
    LigaEstados();
    LigaDetalhes();
    CriaApuracaoParcial();

    Q_EFDClassificacaoEstabelecimento.SetSQL(sqlDaJanela("Q_EFDClassificacaoEstabelecimento"));
    FirstTabField = dtpDataInicial;
    // An empty date's calendar opens at the assessment's month.
    for (ui::DateEdit* data : findChildren<ui::DateEdit*>())
        data->CalendarStart = [this] {
            // Evaluated when the calendar asks, not at creation, because the header row changes
            // while this window is reused. Without a row it gives an invalid date. The loop
            // reaches date edits that already exist, so it has to follow the builders.
            sql::Query& h = Cabecalho();
            return h.Active() && !h.IsEmpty() ? h.FieldByName(QStringLiteral("DATA_INICIAL")).AsDate() : QDate();
        };
}

// The member queries and data sources are destroyed right after this body, but the child widgets
// live until the Qt base destructor runs. Controls must therefore let go of their sources here, or
// they would point at destroyed objects in between.
TF_ApuracaoIcmsIPIDetalhe::~TF_ApuracaoIcmsIPIDetalhe()
{
    LiberaApuracaoParcial();
    // The list source goes before the controls that show it.
    cmbClassificacaoEstabelecimento->SetListSource(nullptr);
    rcbCodigoObrigacaoIcms->SetListSource(nullptr);
    // The list posts this window's pending ICMS ST row with the header; not once it is gone.
    if (Lista.Q_ResumoIcmsSTDetalhe == &Q_ResumoIcmsST)
        Lista.Q_ResumoIcmsSTDetalhe = nullptr;
    // The grids stop painting before their queries go.
    for (ui::DBCtrlGrid* g : {dcgICMSST, DBCtrlGrid1, grdFCP, DBCtrlGrid2, DBCtrlGrid3})
        g->SetDataSource(nullptr);
    DesligaNotas();
    DesligaPortariaCAT();
}

// Tabs stand in the order they are added. The returned page widgets serve as parents for what the
// other builders create.
void TF_ApuracaoIcmsIPIDetalhe::CriaPaginas(QWidget* Pai)
{
    PageControl1 = new ui::PageControl(Pai, QStringLiteral("PageControl1"));
    TbsParametros = PageControl1->AddPage(QStringLiteral("TbsParametros"), QStringLiteral("Parâmetros"));
    TabSheet2 = PageControl1->AddPage(QStringLiteral("TabSheet2"), QStringLiteral("Débitos"));
    TabSheet3 = PageControl1->AddPage(QStringLiteral("TabSheet3"), QStringLiteral("Créditos"));
    TabApuracaoParcial = PageControl1->AddPage(QStringLiteral("TabApuracaoParcial"), QStringLiteral("Apuração Parcial"));
    TabSheet4 = PageControl1->AddPage(QStringLiteral("TabSheet4"), QStringLiteral("Fechamento"));
}

// Lays out the closing tab: the result beside the closing group, and the per-state pages below.
// CriaResultado and CriaEstados assign gbResultadoApuracao and cxPageControl1, so each has to run
// before its control is placed. LigaApuracao comes last, when the buttons exist.
void TF_ApuracaoIcmsIPIDetalhe::CriaFechamento()
{
    // The tab is taller than the window: it scrolls.
    auto* pagina = new QVBoxLayout(TabSheet4);
    pagina->setContentsMargins(0, 0, 0, 0);
    auto* rolagem = new QScrollArea(TabSheet4);
    rolagem->setObjectName(QStringLiteral("sbxFechamento"));
    // Lets the content grow with the viewport; otherwise it would keep its own size when the
    // window is enlarged.
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    auto* conteudo = new QWidget(rolagem);
    conteudo->setObjectName(QStringLiteral("pnlFechamento"));
    rolagem->setWidget(conteudo);
    pagina->addWidget(rolagem);
    auto* corpo = new QVBoxLayout(conteudo);

    gbFechamento = new ui::GroupBox(conteudo, QStringLiteral("gbFechamento"), QStringLiteral("Fechamento"));
    auto* grade = new QGridLayout(gbFechamento);
    btnReabrir = new ui::SpeedButton(gbFechamento, QStringLiteral("btnReabrir"), QStringLiteral("Fechar"));
    lblUsuarioFechamento = new ui::Label(gbFechamento, QStringLiteral("lblUsuarioFechamento"), QStringLiteral("Usuário"));
    dbtUsuarioFechamento = new ui::DBText(gbFechamento, QStringLiteral("dbtUsuarioFechamento"));
    lblDataFechamento = new ui::Label(gbFechamento, QStringLiteral("lblDataFechamento"), QStringLiteral("Data"));
    dbtDataFechamento = new ui::DBText(gbFechamento, QStringLiteral("dbtDataFechamento"));
    btnApurar = new ui::SpeedButton(gbFechamento, QStringLiteral("btnApurar"), QStringLiteral("&Apurar"));
    lblUltimaApuracao = new ui::Label(gbFechamento, QStringLiteral("lblUltimaApuracao"), QStringLiteral("Última apuração"));
    dbtDataApuracao = new ui::DBText(gbFechamento, QStringLiteral("dbtDataApuracao"));
    dbtUsuarioApuracao = new ui::DBText(gbFechamento, QStringLiteral("dbtUsuarioApuracao"));
    // The last four arguments are row, column, row span and column span: this button takes rows 0
    // and 1, btnReabrir rows 2 and 3, which leaves row 4 for the print button.
    grade->addWidget(btnApurar, 0, 0, 2, 1);
    grade->addWidget(lblUltimaApuracao, 0, 1, 1, 2);
    grade->addWidget(dbtDataApuracao, 1, 1);
    grade->addWidget(dbtUsuarioApuracao, 1, 2);
    grade->addWidget(btnReabrir, 2, 0, 2, 1);
    grade->addWidget(lblUsuarioFechamento, 2, 1);
    grade->addWidget(dbtUsuarioFechamento, 2, 2);
    grade->addWidget(lblDataFechamento, 3, 1);
    grade->addWidget(dbtDataFechamento, 3, 2);
    CriaImprimirApuracao(grade, 4);
    grade->setColumnStretch(2, 1);

    pnlPeriodoInconsistencia = new ui::Panel(conteudo, QStringLiteral("pnlPeriodoInconsistencia"), QColor(255, 235, 156));
    auto* aviso = new QHBoxLayout(pnlPeriodoInconsistencia);
    auto* texto = new ui::Label(pnlPeriodoInconsistencia, QStringLiteral("lblPeriodoInconsistencia"),
                                QStringLiteral("Periodo com Inconsistências"));
    QFont negrito = texto->font();
    negrito.setBold(true);
    texto->setFont(negrito);
    ui::SetFontColor(texto, QColor(192, 0, 0));
    aviso->addWidget(texto);
    btnVisualizarDocInconsistencias = new ui::SpeedButton(conteudo, QStringLiteral("btnVisualizarDocInconsistencias"),
                                                          QStringLiteral("Documentos"), QStringLiteral("Documentos Inconsistentes"));
    pnlPeriodoInconsistencia->setVisible(false);
    btnVisualizarDocInconsistencias->setVisible(false);

    CriaResultado(conteudo);
    auto* lateral = new QVBoxLayout();
    lateral->addWidget(gbFechamento);
    auto* indicador = new QHBoxLayout();
    indicador->addWidget(pnlPeriodoInconsistencia);
    indicador->addWidget(btnVisualizarDocInconsistencias);
    indicador->addStretch(1);
    lateral->addLayout(indicador);
    lateral->addStretch(1);
    auto* linha = new QHBoxLayout();
    linha->addWidget(gbResultadoApuracao);
    linha->addLayout(lateral);
    linha->addStretch(1);
    corpo->addLayout(linha);
    CriaEstados(conteudo);
    corpo->addWidget(cxPageControl1);
    corpo->addStretch(1);
    LigaApuracao();
}

// ---- the open or closed state ----

bool TF_ApuracaoIcmsIPIDetalhe::ApuracaoFechada(int idApuracao)
{
    // A separate query reads the stored stamps, so unsaved changes or an outdated cached header do
    // not affect the answer.
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(sqlDaJanela("ApuracaoFechada"));
    q.ParamByName(QStringLiteral("ID_APURACAO_ICMS")).SetInteger(idApuracao);
    q.Open();
    if (q.IsEmpty())
        return true;
    // One stamp is enough to count as closed: a user without a date, or a date without a user,
    // gives false.
    return q.FieldByName(QStringLiteral("USUARIO_FECHAMENTO")).IsNull() &&
           q.FieldByName(QStringLiteral("DATA_FECHAMENTO")).IsNull();
}

// A row returned by the SQL means closed. The two texts are also compared as state codes,
// "Reabrir" in FormShow and "Fechar" in CarregaTela, so rewording them here alone would break
// those tests.
QString TF_ApuracaoIcmsIPIDetalhe::ReabrirOuFechar(int)
{
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(sqlDaJanela("ReabrirOuFechar"));
    q.ParamByName(QStringLiteral("ID_APURACAO_ICMS")).SetInteger(IdApuracaoAtual());
    q.Open();
    return q.IsEmpty() ? QStringLiteral("Fechar") : QStringLiteral("Reabrir");
}

void TF_ApuracaoIcmsIPIDetalhe::AtualizaSituacaoApuracao()
{
    const int id = IdApuracaoAtual();
    // True from this call means open, so it enables the buttons without being negated.
    const bool aberta = ApuracaoFechada(id);
    btnApurar->setEnabled(aberta);
    btnReabrir->SetCaption(ReabrirOuFechar(id));
    AtualizaBotoesParcial(aberta);
}

// CarregaTela asks this before correcting the start date, so a header that is merely being viewed
// is not changed by loading it.
bool TF_ApuracaoIcmsIPIDetalhe::CabecalhoEditando() const
{
    const sql::DataSetState s = Cabecalho().State();
    return s == sql::DataSetState::Edit || s == sql::DataSetState::Insert;
}

int TF_ApuracaoIcmsIPIDetalhe::IdApuracaoAtual() const
{
    sql::Query& q = Cabecalho();
    if (!q.Active() || q.IsEmpty())
        return 0;
    return int(q.FieldByName(QStringLiteral("ID_APURACAO_ICMS")).AsInteger());
}

// Works on the cached header without a database query, so it can differ from ApuracaoFechada when
// the stored row was changed elsewhere. Either stamp is enough to count as closed.
bool TF_ApuracaoIcmsIPIDetalhe::CabecalhoFechado() const
{
    // Any failure while reading counts as not closed.
    try {
        sql::Query& q = Cabecalho();
        if (!q.Active() || q.IsEmpty())
            return false;
        return !q.FieldByName(QStringLiteral("USUARIO_FECHAMENTO")).IsNull() ||
               !q.FieldByName(QStringLiteral("DATA_FECHAMENTO")).IsNull();
    } catch (const std::exception&) {
        return false;
    }
}

// ---- showing and loading ----

void TF_ApuracaoIcmsIPIDetalhe::FormShow()
{
    TF_DetailGrid5::FormShow();
    // A size and position restored for the user wins; without one the window is maximised.
    if (!RestoredGeometry())
        setWindowState(windowState() | Qt::WindowMaximized);
    PageControl1->SetActivePage(TbsParametros);
    pgDebitos->SetActivePage(tbsNotasSaidas);
    PageControlEntradas->SetActivePage(tbsNotasEntradas);

    sql::Query& h = Cabecalho();
    // Both texts are taken before CarregaTela, which may move the date to the first of the month.
    // A header being edited with 15/03 keeps 15/03 here while the field becomes 01/03.
    NewDataInicial = OldDataInicial = h.FieldByName(QStringLiteral("DATA_INICIAL")).AsString();

    const bool fechada = ReabrirOuFechar(IdApuracaoAtual()) == QLatin1String("Reabrir");
    dtpDataInicial->SetLocked(fechada);

    CarregaTela();

    // Has to follow CarregaTela, whose AtivaDesativaCampos call also sets this group; here the
    // cached closing date alone has the last word.
    rgpAtividade->setEnabled(h.FieldByName(QStringLiteral("DATA_FECHAMENTO")).IsNull());
    if (dtpDataInicial->isEnabled() && dtpDataInicial->isVisible())
        dtpDataInicial->setFocus();

    // Also true for an assessment not stored yet, since its id has no row, so a new one can be
    // filled in.
    const bool aberta = ApuracaoFechada(IdApuracaoAtual());
    for (QWidget* w : std::initializer_list<QWidget*>{chkRegistro1400, rdgRegistro1100, chkConsideracao1105_1110})
        w->setEnabled(aberta);
    AtualizaBotoesParcial(aberta);

    // The E110 chain, each link following the one before.
    CK_GeraRegistro_c197->setEnabled(chkConsideracao1105_1110->isEnabled());
    // The state runs from aberta to chkConsideracao1105_1110, on to CK_GeraRegistro_c197 and from
    // there to these boxes. Qt's isEnabled is also false when a parent is disabled, so a disabled
    // group carries down the chain too.
    for (QWidget* w : std::initializer_list<QWidget*>{CK_SaidaCreditoRegistro_e110, CK_SaidaRegistro_e111,
                                                     CK_DevolucaoSaidaDebito_e110, CK_DevolucaoSaidaCredito_e110})
        w->setEnabled(CK_GeraRegistro_c197->isEnabled());
    AtualizaHistoricoDevolucao();
    CK_DevolucaoSaida_e111->setEnabled(CK_GeraRegistro_c197->isEnabled());

    // Just the value 1 unlocks the end date; a missing configuration value comes back as -1 and
    // keeps it locked.
    dtpDataFinal->SetLocked(PermiteAlterarPeriodo() != 1);

    // The click handlers are called directly so that the dependent controls match the loaded row
    // without waiting for a user's click.
    chkGeraBlocoKClick();
    if (chkGeraBlocoK->isChecked())
        rdgBlocoKCompletoClick();
    rgpAtividadeClick();

    // The indicator starts hidden at each showing, so the result for a previously shown assessment
    // does not linger.
    pnlPeriodoInconsistencia->setVisible(false);
    btnVisualizarDocInconsistencias->setVisible(false);

    MostraArquivos();
    MostraPortariaCAT();

    // The consolidated group needs more than one registration: a QTDE_CGC of 1 hides it, 2 shows
    // it.
    GpB_ApuracaoConsolidada->setVisible(Lista.QryEmpresa.Active() && !Lista.QryEmpresa.IsEmpty() &&
                                        Lista.QryEmpresa.FieldByName(QStringLiteral("QTDE_CGC")).AsInteger() > 1);
}

void TF_ApuracaoIcmsIPIDetalhe::CarregaTela()
{
    sql::Query& h = Cabecalho();

    // The period starts on the first day of its month.
    const QDate inicio = dtpDataInicial->Date();
    // For example, 15/03/2024 becomes 01/03/2024. Outside edit and insert state the stored date
    // stays as it is.
    if (inicio.isValid() && inicio.day() != 1 && CabecalhoEditando())
        h.FieldByName(QStringLiteral("DATA_INICIAL")).SetDate(PrimeiroDiaMes(inicio));

    Q_EFDClassificacaoEstabelecimento.Close();
    Q_EFDClassificacaoEstabelecimento.Open();

    // Block K is due from the company's validity date on.
    sql::Query& empresa = Lista.QryEmpresa;
    QDate vigencia;
    if (empresa.Active() && !empresa.IsEmpty())
        vigencia = empresa.FieldByName(QStringLiteral("DATA_VIGENCIA_BLOCO_K")).AsDate();
    // The validity date is compared with the start of the period, not its end. Valid from
    // 01/01/2024, January is forced on; valid from 15/01/2024, January stays optional and February
    // is the first month forced.
    if (vigencia.isValid() && dtpDataInicial->Date().isValid() && vigencia <= dtpDataInicial->Date()) {
        chkGeraBlocoK->SetChecked(true);
        chkGeraBlocoK->setEnabled(false);
    } else {
        // Where Block K is optional, a new assessment starts unchecked and an existing one keeps
        // its stored choice.
        chkGeraBlocoK->setEnabled(true);
        if (h.State() == sql::DataSetState::Insert)
            chkGeraBlocoK->SetChecked(false);
    }
    repaint();

    AbreNotas();
    AbreResumosEstados();

    Q_TabelaObrigacaoIcms.Close();
    Q_TabelaObrigacaoIcms.Open();

    // What follows belongs to an identified assessment; without an id the buttons, the summary and
    // the payment data are left untouched.
    if (IdApuracaoAtual() == 0)
        return;
    // Must run before AtivaDesativaCampos below, which takes the open state from the caption set
    // here.
    AtualizaSituacaoApuracao();
    AbreResumo();
    AbreApuracaoParcial();
    AtivaPagamentos();
    AtivaDesativaCampos(QStringLiteral("PARAMETROS"), btnReabrir->Caption() == QLatin1String("Fechar"));
    repaint();
}

void TF_ApuracaoIcmsIPIDetalhe::AtivaDesativaCampos(const QString& Tipo, bool ativa)
{
    // A tax to pay in any group opens the payment data of every group; nothing here locks it
    // again.
    if (ativa) {
        for (QWidget* w : std::initializer_list<QWidget*>{
                 rcbCodigoObrigacaoIcms, dbeCodigoReceita, ddeDataVencimentoIcms, rcbCodigoObrigacaoSt, dbeCodigoReceitaSt,
                 ddeDataVencimentoST, cmbCodigoObrigadoDIFAL, edtCodigoReceitaDIFAL, edtDataVencimentoDIFAL,
                 cmbCodigoObrigadoFCP, edtCodigoReceitaFCP, edtDataVencimentoFCP, RxDBComboBox1, DBEdit1, DBDateEdit1}) {
            w->setEnabled(true);
            ui::SetFontColor(w, ui::clBlack);
        }
    }
    // The group name is matched without regard to case. With another name just the payment data is
    // handled.
    if (Tipo.toUpper() == QLatin1String("PARAMETROS")) {
        for (ui::DBEdit* e : {DBEdit2, DBEdit3, DBEdit4, edtEscritorioContabilidade})
            e->SetLocked(!ativa);
        cmbClassificacaoEstabelecimento->SetLocked(!ativa);
        b_entidade->setEnabled(ativa);
        rgpAtividade->setEnabled(ativa);
    }
    // Nothing of the payment data changes on an assessment closed in the database.
    const bool aberta = ApuracaoFechada(IdApuracaoAtual());
    // Disabling a Qt panel also disables its children, so the fields enabled above stay unusable
    // on a closed assessment even though their own flag was set.
    for (ui::Panel* p : {Panel12, Panel23, Panel179, Panel263, pnlFCP})
        p->setEnabled(aberta);
}

// ---- saving, deleting, closing ----

void TF_ApuracaoIcmsIPIDetalhe::B_NovoClick()
{
    // The base runs first, because the lines below write to the row it leaves current.
    TF_DetailGrid5::B_NovoClick();
    sql::Query& h = Cabecalho();
    h.FieldByName(QStringLiteral("ID_ENTIDADE_ESCRITORIO")).Clear();
    rgpAtividade->SetItemIndex(-1);
    // The server's date decides the month, so a wrong workstation clock does not matter. On
    // 17/02/2024 the period becomes 01/02/2024 to 29/02/2024.
    const QDate hoje = DataHoraServidor().date();
    h.FieldByName(QStringLiteral("DATA_INICIAL")).SetDate(PrimeiroDiaMes(hoje));
    h.FieldByName(QStringLiteral("DATA_FINAL")).SetDate(UltimoDiaMes(hoje));
}

void TF_ApuracaoIcmsIPIDetalhe::B_GravaClick()
{
    // A code typed into an item row is written before the header is saved.
    PostaNotasEditando();
    TF_DetailGrid5::B_GravaClick();
}

void TF_ApuracaoIcmsIPIDetalhe::FormClose(bool& canClose)
{
    // The base may refuse to close by clearing canClose; the queries then stay open because the
    // window is still in use.
    TF_DetailGrid5::FormClose(canClose);
    if (canClose) {
        Q_NotaSaidaICMS.Close();
        Q_NotaEntradaICMS.Close();
        FechaPortariaCAT();
    }
}

void TF_ApuracaoIcmsIPIDetalhe::ExcluiRegistro(sql::Query& MTable, bool Pergunta, int Retorno)
{
    // Rights and the question come first; the base does the delete itself inside the transaction
    // opened here, after the state was read from the database with the row held.
    const TPermissoesUsuario p = TPermissoesUsuario::Le();
    if (p.NO_Delete)
        RecusaOperacao(TOperacaoNegada::Excluir);
    // The answer replaces Retorno. A caller passing Pergunta as false has to supply mrYes itself,
    // since the default 0 ends the method without deleting.
    if (Pergunta)
        Retorno = ui::MessageDlg(siLang_F_DetailGrid5->String(QStringLiteral("IDS_0")), ui::MsgType::Confirmation,
                                 ui::mbYes | ui::mbNo);
    if (Retorno != ui::mrYes)
        return;
    MainTable = &MTable;
    sql::Database& db = MTable.DB();
    // When the caller already has a transaction open, this method joins it and leaves commit and
    // rollback to that caller.
    const bool propria = !db.InTransaction();
    if (propria)
        db.StartTransaction();
    try {
        const int id = int(MTable.FieldByName(QStringLiteral("ID_APURACAO_ICMS")).AsInteger());
        // The row is held before its state is read, so another session cannot close the assessment
        // between the check and the delete.
        sql::Query bloqueio(QStringLiteral("Data_Base"));
        bloqueio.SetSQL(sqlDaJanela("BloqueiaApuracao"));
        bloqueio.ParamByName(QStringLiteral("ID_APURACAO_ICMS")).SetInteger(id);
        bloqueio.Open();
        // The cached closing date counts just in browse state; a row being edited or inserted is
        // judged by the database alone.
        const bool fechadaNoCache = MTable.State() == sql::DataSetState::Browse &&
                                    !MTable.FieldByName(QStringLiteral("DATA_FECHAMENTO")).IsNull();
        if (fechadaNoCache || !ApuracaoFechada(id))
            throw ui::Error(QStringLiteral("Operação não permitida! %1 O Regsitro de Apuração está fechado.")
                                .arg(QLatin1Char('\r')));
        // The question was already answered above, so the base gets false and mrYes and does not
        // ask again.
        TF_DetailGrid5::ExcluiRegistro(MTable, false, ui::mrYes);
        if (propria)
            db.Commit();
    } catch (...) {
        if (propria && db.InTransaction()) {
            // A failing rollback is swallowed so that the error which caused it is the one that
            // reaches the caller.
            try {
                db.Rollback();
            } catch (...) {
            }
        }
        Cancela();
        throw;
    }
    // The cached changes count as saved once this method's own commit succeeded. In a joined
    // transaction the caller may still roll back, so they are left pending.
    if (propria)
        MTable.CommitUpdates();
}

void RegistraApuracaoIcmsIPIDetalhe()
{
    // The factory hands out a base pointer; the constructor passes the list window to the base as
    // the owner.
    Fabricas::Registra<TFabricaApuracaoIcmsIPIDetalhe>(
        QStringLiteral("TF_ApuracaoIcmsIPIDetalhe"),
        [](TF_ApuracaoIcmsIPI& Owner) -> TF_DetailGrid5* { return new TF_ApuracaoIcmsIPIDetalhe(Owner); });
}
