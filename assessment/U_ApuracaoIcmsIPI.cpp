/*
 * Lists a company's ICMS and IPI assessments and controls how one is created, changed and deleted.
 * Moving through QryEmpresa reloads MainTable for that company, and the buttons hand MainTable to
 * a separate record window obtained from a factory. The rules sit in MainTable's events: new rows
 * get a period and defaults, posting checks and completes the header, and deletion is refused
 * while partial assessments exist. A refused check goes through recusa, which ends in Abort, so
 * the operation that raised the event does not go on. SQL texts are loaded by name from the
 * library's resources.
 */
#include "U_ApuracaoIcmsIPI.h"

#include "U_Fabricas.h"
#include "U_Funcoes.h"
#include "U_FuncoesTexto.h"
#include "U_TextoSQL.h"

#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLayout>
#include <mutex>

// A static library's resources are registered only when something calls this; the macro may not
// be used inside a namespace.
static void registraRecursosSQL()
{
    Q_INIT_RESOURCE(assessment_sql);
}

namespace {

// Prefixes the window's folder: "MainTable" becomes "U_ApuracaoIcmsIPI/MainTable", which
// TextoSQLApuracao then looks up under its resource root.
QString sqlDaJanela(const char* nome)
{
    return TextoSQLApuracao(QStringLiteral("U_ApuracaoIcmsIPI/") + QLatin1String(nome));
}

bool editando(const sql::Query& q)
{
    return q.State() == sql::DataSetState::Edit || q.State() == sql::DataSetState::Insert;
}

}  // namespace

TF_ApuracaoIcmsIPI::TF_ApuracaoIcmsIPI(QWidget* parent)
    : TF_EntryGrid5(parent), QryEmpresa(QStringLiteral("Data_Base")), DsEmpresa(&QryEmpresa)
{
    setObjectName(QStringLiteral("F_ApuracaoIcmsIPI"));
    SetCaption(QStringLiteral("Apuração ICMS e IPI"));
    SetMaximized(true);
    resize(900, 560);

    // Only "Novo", "Altera", "Exclui" and "Sair" are offered.
    for (QWidget* w : std::initializer_list<QWidget*>{B_Localiza, B_Filtro, B_Print, ToolButton1})
        w->setVisible(false);
    Filtro1->setVisible(false);
    Imprime1->setVisible(false);

    pnlEmpresa = new ui::Panel(Template_Panel1, QStringLiteral("pnlEmpresa"));
    auto* linha = new QHBoxLayout(pnlEmpresa);
    linha->setContentsMargins(6, 4, 6, 4);
    Label1 = new ui::Label(pnlEmpresa, QStringLiteral("Label1"), QStringLiteral("Empresa"));
    cmbEmpresa = new ui::DBLookupComboBox(pnlEmpresa, QStringLiteral("cmbEmpresa"));
    cmbEmpresa->KeyField = QStringLiteral("CODIGO_EMPRESA");
    cmbEmpresa->ListField = QStringLiteral("RAZAO_SOCIAL");
    cmbEmpresa->SetListSource(&DsEmpresa);
    cmbEmpresa->setMinimumWidth(480);
    linha->addWidget(Label1);
    linha->addWidget(cmbEmpresa, 1);
    Template_Panel1->layout()->addWidget(pnlEmpresa);

    cxGrid1 = new ui::DBGrid(Template_Panel1, QStringLiteral("cxGrid1"));
    // Both names point to the same grid object, so a setting made through one shows through the
    // other.
    cxGrid1DBTableView1 = cxGrid1;
    cxGrid1->SetReadOnly(true);
    cxGrid1->SetIncrementalSearch(true);
    struct Coluna {
        const char* campo;
        const char* titulo;
        int largura;
    };
    const Coluna colunas[] = {
        {"ID_APURACAO_ICMS", "Código", 80},
        {"VERSAO_EFD", "Versão EFD", 90},
        {"DATA_INICIAL", "Data Inicial", 100},
        {"DATA_FINAL", "Data Final", 100},
        {"DATA_FECHAMENTO", "Data Fechamento", 150},
        {"USUARIO_FECHAMENTO", "Usuário Fechamento", 170},
    };
    // Field names are plain ASCII, but the titles carry accents and must be decoded as UTF-8.
    for (const Coluna& c : colunas)
        cxGrid1->AddColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura)
            .SetHeaderAlignment(Qt::AlignCenter);
    cxGrid1->SetDataSource(&DS_MainTable);
    cxGrid1->OnDblClick = [this] { cxGrid1DBTableView1CellDblClick(); };
    Template_Panel1->layout()->addWidget(cxGrid1);

    QryEmpresa.SetSQL(sqlDaJanela("QryEmpresa"));
    QryEmpresa.AfterScroll = [this](sql::Query&) { QryEmpresaAfterScroll(); };

    MainTable.SetSQL(sqlDaJanela("MainTable"));
    MainTable.SetKeyFields(QStringLiteral("ID_APURACAO_ICMS"));
    UPD_MainTable.SetInsertSQL(sqlDaJanela("UPD_MainTable_Insert"));
    UPD_MainTable.SetModifySQL(sqlDaJanela("UPD_MainTable_Modify"));
    UPD_MainTable.SetDeleteSQL(sqlDaJanela("UPD_MainTable_Delete"));
    // These handlers must be in place before FormCreate opens the company list, because that
    // opening is what loads MainTable, and MainTable needs its company parameter from BeforeOpen.
    MainTable.BeforeOpen = [this](sql::Query&) { MainTableBeforeOpen(); };
    MainTable.OnNewRecord = [this](sql::Query&) { MainTableNewRecord(); };
    MainTable.AfterInsert = [this](sql::Query&) { MainTableAfterInsert(); };
    MainTable.BeforePost = [this](sql::Query&) { MainTableBeforePost(); };
    MainTable.BeforeDelete = [this](sql::Query&) { MainTableBeforeDelete(); };

    FormCreate();
}

TF_ApuracaoIcmsIPI::~TF_ApuracaoIcmsIPI()
{
    // The record window's controls are bound to this window's data sources: it goes first.
    delete F_ApuracaoIcmsIPIDetalhe;
    F_ApuracaoIcmsIPIDetalhe = nullptr;
    // The queries are torn down after this body has run. Clearing the handlers keeps a late event
    // from calling into a window that is already partly destroyed.
    QryEmpresa.AfterScroll = nullptr;
    MainTable.BeforeOpen = nullptr;
    MainTable.OnNewRecord = nullptr;
    MainTable.AfterInsert = nullptr;
    MainTable.BeforePost = nullptr;
    MainTable.BeforeDelete = nullptr;
}

void TF_ApuracaoIcmsIPI::FormCreate()
{
    // The base's creation (the audit switch) ran in its constructor.
    // Standing on its first company, the company list loads that company's assessments.
    QryEmpresa.Close();
    QryEmpresa.Open();
    // When no record window is registered the list still opens. Only the actions that need the
    // window fail, through detalhe(), while controleDetalhe simply finds nothing.
    const QString detalhe = QStringLiteral("TF_ApuracaoIcmsIPIDetalhe");
    if (Fabricas::Registrada(detalhe))
        F_ApuracaoIcmsIPIDetalhe = Fabricas::Busca<TFabricaApuracaoIcmsIPIDetalhe>(detalhe)(*this);
}

// For callers that cannot go on without the record window: it raises a readable error instead of
// handing back a null pointer.
TF_DetailGrid5& TF_ApuracaoIcmsIPI::detalhe()
{
    if (!F_ApuracaoIcmsIPIDetalhe)
        throw ui::Error(QStringLiteral("A janela de detalhe da apuração não está disponível."));
    return *F_ApuracaoIcmsIPIDetalhe;
}

// Finds a control of the record window by its object name and type. The result is null when there
// is no window, no such name, or a control of another type, so each caller tests it before use.
// Renaming a control there silently turns off the behaviour that depends on it here.
template <class T>
T* TF_ApuracaoIcmsIPI::controleDetalhe(const char* nome) const
{
    if (!F_ApuracaoIcmsIPIDetalhe)
        return nullptr;
    return F_ApuracaoIcmsIPIDetalhe->findChild<T*>(QString::fromLatin1(nome));
}

// Shows the message, moves the focus to the named control if it can take it, and aborts. The
// callers have no return after this call: they count on Abort leaving them, so it must stay the
// last step and must run whether or not the control was found.
void TF_ApuracaoIcmsIPI::recusa(const QString& texto, ui::MsgType tipo, const char* foco)
{
    ui::MessageDlg(texto, tipo, ui::mbOK);
    if (foco) {
        QWidget* w = controleDetalhe<QWidget>(foco);
        if (w && w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus)
            w->setFocus();
    }
    ui::Abort();
}

// Gives 0 when the company list is closed or empty, and MainTable is then opened with company 0.
int TF_ApuracaoIcmsIPI::EmpresaAtual()
{
    if (!QryEmpresa.Active() || QryEmpresa.IsEmpty())
        return 0;
    return int(QryEmpresa.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger());
}

// ---- window ----

void TF_ApuracaoIcmsIPI::FormShow()
{
    TF_EntryGrid5::FormShow();
    setWindowState(windowState() | Qt::WindowMaximized);
    // The company list was already opened during construction, so the combo is set here to the
    // company whose assessments are on screen.
    if (QryEmpresa.Active() && !QryEmpresa.IsEmpty())
        cmbEmpresa->SetKeyValue(QryEmpresa.FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
}

void TF_ApuracaoIcmsIPI::MainTableBeforeOpen()
{
    // The parameter is set again at each opening, so closing and opening MainTable is all it takes
    // to reload it for the current company.
    MainTable.ParamByName(QStringLiteral("codigo_empresa")).SetInteger(EmpresaAtual());
}

void TF_ApuracaoIcmsIPI::QryEmpresaAfterScroll()
{
    // Rows already loaded for the current company are kept, which avoids a needless read and keeps
    // the position in the list. Going from company 3 to company 5 reloads; an event that stays on
    // 3 does not. An empty list holds no company to compare, so it is read again each time.
    if (MainTable.Active() && !MainTable.IsEmpty() &&
        MainTable.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger() == EmpresaAtual())
        return;
    MainTable.Close();
    MainTable.Open();
}

// ---- buttons ----

void TF_ApuracaoIcmsIPI::B_NovoClick()
{
    TF_EntryGrid5::B_NovoClick();
    detalhe().NovoRegistro(MainTable);
    // The Localiza button is hidden from the user but still serves here: its handler closes and
    // reopens MainTable, so the list is read afresh after the insertion.
    B_Localiza->Click();
}

void TF_ApuracaoIcmsIPI::B_LocalizaClick()
{
    TF_EntryGrid5::B_LocalizaClick();
    MainTable.Close();
    MainTable.Open();
}

void TF_ApuracaoIcmsIPI::B_AlteraClick()
{
    TF_EntryGrid5::B_AlteraClick();
    detalhe().AlteraRegistro(MainTable);
}

void TF_ApuracaoIcmsIPI::B_ExcluiClick()
{
    TF_EntryGrid5::B_ExcluiClick();
    detalhe().ExcluiRegistro(MainTable);
}

void TF_ApuracaoIcmsIPI::cxGrid1DBTableView1CellDblClick()
{
    // A double click changes the row under it; an empty list has none.
    if (MainTable.Active() && !MainTable.IsEmpty())
        B_Altera->Click();
}

// ---- a new assessment ----

bool TF_ApuracaoIcmsIPI::VerificaSeDataDisponivel(int vCodigoEmpresa, const QDateTime& vData)
{
    // The whole month is tested, not the single day: a date of 17 May is searched as 1 May to 31
    // May. The month is free when the query returns no row.
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(sqlDaJanela("VerificaSeDataDisponivel"));
    q.ParamByName(QStringLiteral("data_inicial")).SetDate(PrimeiroDiaMes(vData.date()));
    q.ParamByName(QStringLiteral("data_final")).SetDate(UltimoDiaMes(vData.date()));
    q.ParamByName(QStringLiteral("codigo_empresa")).SetInteger(vCodigoEmpresa);
    q.Open();
    return q.IsEmpty();
}

QDateTime TF_ApuracaoIcmsIPI::BuscaPeriodoCadastrar(int vCodigoEmpresa)
{
    // The server's clock decides, not the workstation's. If its month is free it is proposed;
    // otherwise the query's "proximo" date is used.
    if (VerificaSeDataDisponivel(vCodigoEmpresa, DataHoraServidor()))
        return DataHoraServidor();
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(sqlDaJanela("BuscaPeriodoCadastrar"));
    q.ParamByName(QStringLiteral("codigo_empresa")).SetInteger(vCodigoEmpresa);
    q.Open();
    // The server's month is taken, so the company has an assessment; read again in case it went.
    if (q.IsEmpty())
        return DataHoraServidor();
    return QDateTime(q.FieldByName(QStringLiteral("proximo")).AsDate(), QTime(0, 0));
}

void TF_ApuracaoIcmsIPI::MainTableNewRecord()
{
    // The fields below can be written only while the row is being edited or inserted.
    if (!editando(MainTable))
        return;
    auto campo = [this](const char* nome) -> sql::Field& { return MainTable.FieldByName(QString::fromLatin1(nome)); };
    const int empresa = EmpresaAtual();
    campo("CODIGO_EMPRESA").SetInteger(empresa);
    // The key is drawn now rather than at posting, so the record window already has an identifier
    // to work with while the assessment is new.
    campo("ID_APURACAO_ICMS").SetInteger(qint64(ProximoSequencial(QStringLiteral("TORVA_FIS.SQ_APURACAO_ICMS"))));
    for (const char* nome : {"VALOR_SAIDA_SUBST", "VALOR_ENTRADA_SUBST", "ESTORNO_CREDITO", "ESTORNO_DEBITO",
                             "SALDO_CREDOR_PERIODO_ANTERIOR", "DEDUCAO", "IMPOSTO_RECOLHER", "SALDO_CREDOR_TRANSPORTAR",
                             "VALOR_SAIDA", "VALOR_ENTRADA", "TOTAL_DEBITO", "TOTAL_CREDITO", "TIPO_ESCRITURACAO",
                             "SALDO_DEVEDOR", "ATIVIDADE_PREPONDERANTE"})
        campo(nome).SetInteger(0);
    campo("TIPO").SetString(QStringLiteral("P"));
    // Both limits come from one proposed date, so they fall in the same month: 10 June gives 1
    // June and 30 June. The proposal may be changed or taken by someone else before saving, which
    // is why MainTableBeforePost tests the period again.
    const QDate d = BuscaPeriodoCadastrar(empresa).date();
    campo("DATA_INICIAL").SetDate(PrimeiroDiaMes(d));
    campo("DATA_FINAL").SetDate(UltimoDiaMes(d));
}

void TF_ApuracaoIcmsIPI::MainTableAfterInsert()
{
    if (MainTable.State() != sql::DataSetState::Insert)
        return;
    auto campo = [this](const char* nome) -> sql::Field& { return MainTable.FieldByName(QString::fromLatin1(nome)); };
    const int empresa = EmpresaAtual();
    campo("GERA_BLOCO_1400")
        .SetString(BuscaValor(QStringLiteral("TORVA_FIS.EMPRESA"), QStringLiteral("GERA_BLOCO_1400"),
                              QStringLiteral("CODIGO_EMPRESA"), QString(), QString::number(empresa))
                       .toString());
    // Fixed defaults come first and the previous assessment's values overwrite some of them
    // further down. Reversing the two steps would lose the inherited parameters.
    for (const char* nome : {"GERA_BLOCO_K", "BLOCO_K_COMPLETO", "TIPO_DOC_BLOCO_K", "UTILIZA_DATA_AVERBACAO_1100",
                             "CONSIDERA_NOTA_CANCELADA_1100", "SAIDA_REGISTRO_E111"})
        campo(nome).SetInteger(0);
    // Null, not 0, means "not given" here: MainTableBeforePost tests this field with IsNull, and a
    // 0 would pass as a classification.
    campo("EFD_CLAS_ESTAB_IND").Clear();
    // With both E110 devolution flags at 1, MainTableBeforePost demands a devolution historic. A
    // company's first assessment therefore needs one unless a flag is changed.
    for (const char* nome : {"GERA_REGISTRO_C197", "SAIDA_CREDITO_REGISTRO_E110", "DEVOLUCAO_SAIDA_DEBITO_E110",
                             "DEVOLUCAO_SAIDA_CREDITO_E110", "DEVOLUCAO_SAIDA_E111"})
        campo(nome).SetInteger(1);
    campo("CODIGO_EMPRESA").SetInteger(empresa);

    // A new assessment starts from the parameters of the company's newest one.
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(sqlDaJanela("UltimaApuracao"));
    q.ParamByName(QStringLiteral("codigo_empresa")).SetInteger(empresa);
    q.Open();
    // A company with no earlier assessment keeps the defaults set above.
    if (q.IsEmpty() || MainTable.State() != sql::DataSetState::Insert)
        return;
    auto anterior = [&q](const char* nome) -> sql::Field& { return q.FieldByName(QString::fromLatin1(nome)); };
    campo("ATIVIDADE_PREPONDERANTE").SetValue(anterior("ATIVIDADE_PREPONDERANTE").Value());
    campo("NOME_CONTADOR").SetValue(anterior("NOME_CONTADOR").Value());
    // The CPF is kept as text: a number would lose its leading zeros.
    campo("CPF_CONTADOR").SetValue(anterior("CPF_CONTADOR").Value());
    campo("CRC_CONTADOR").SetValue(anterior("CRC_CONTADOR").Value());
    // An office of 0 is not copied, because MainTableBeforePost looks up any office that is not
    // null and would refuse one it cannot find.
    if (anterior("ID_ENTIDADE_ESCRITORIO").AsInteger() != 0)
        campo("ID_ENTIDADE_ESCRITORIO").SetInteger(anterior("ID_ENTIDADE_ESCRITORIO").AsInteger());
    for (const char* nome : {"GERA_REGISTRO_C197", "SAIDA_CREDITO_REGISTRO_E110", "SAIDA_REGISTRO_E111",
                             "DEVOLUCAO_SAIDA_DEBITO_E110", "DEVOLUCAO_SAIDA_CREDITO_E110"})
        campo(nome).SetInteger(anterior(nome).AsInteger());
    // The historic's code and description are copied together or not at all, so the text matches
    // the code.
    if (anterior("ID_HISTORICO_ICMS").AsInteger() != 0) {
        campo("ID_HISTORICO_ICMS").SetInteger(anterior("ID_HISTORICO_ICMS").AsInteger());
        campo("DESCRICAO_HISTORICO_ICMS").SetValue(anterior("DESCRICAO_HISTORICO_ICMS").Value());
    }
    campo("DEVOLUCAO_SAIDA_E111").SetValue(anterior("DEVOLUCAO_SAIDA_E111").Value());
}

// ---- checks before the header is stored ----

void TF_ApuracaoIcmsIPI::MainTableBeforePost()
{
    auto campo = [this](const char* nome) -> sql::Field& { return MainTable.FieldByName(QString::fromLatin1(nome)); };

    // Year and month are always derived from the initial date, so they cannot disagree with it: a
    // period starting on 1 March stores month 3. Without a valid date both are cleared.
    const QDate inicio = campo("DATA_INICIAL").AsDate();
    if (inicio.isValid()) {
        campo("ANO").SetInteger(inicio.year());
        campo("MES").SetInteger(inicio.month());
    } else {
        campo("ANO").Clear();
        campo("MES").Clear();
    }

    // Establishment classification: only industries of layout 014 give one.
    sql::Field& classificacao = campo("EFD_CLAS_ESTAB_IND");
    const qint64 atividade = campo("ATIVIDADE_PREPONDERANTE").AsInteger();
    // A nonzero activity drops any classification left from an earlier choice. With activity 0,
    // layout "014" and no classification, the post is refused. The version is compared as text, so
    // its leading zero counts.
    if (!classificacao.IsNull() && atividade != 0) {
        classificacao.Clear();
    } else if (atividade == 0 && campo("VERSAO_EFD").AsString() == QLatin1String("014") && classificacao.IsNull()) {
        recusa(QStringLiteral("A Classificação Estabecimento não foi informada. Por favor verifique!"),
               ui::MsgType::Information, "cmbClassificacaoEstabelecimento");
    }

    // The accounting office must be an active supplier.
    if (!campo("ID_ENTIDADE_ESCRITORIO").IsNull()) {
        sql::Query q(QStringLiteral("Data_Base"));
        q.SetSQL(sqlDaJanela("EscritorioContabilidade"));
        q.ParamByName(QStringLiteral("id_entidade")).SetInteger(campo("ID_ENTIDADE_ESCRITORIO").AsInteger());
        q.Open();
        if (q.IsEmpty())
            recusa(QStringLiteral("Escritório de Contabilidade não cadastrado como fornecedor. Por favor verifique!"),
                   ui::MsgType::Information, "edtEscritorioContabilidade");
    }

    // The period of a new assessment must be free. Inside the save's transaction the company is
    // locked first, so that two workstations creating the same period cannot both find it free:
    // the second waits for the first to end and then sees its row.
    if (MainTable.State() == sql::DataSetState::Insert) {
        const int empresa = int(campo("CODIGO_EMPRESA").AsInteger());
        // A row lock lasts only as long as its transaction, so the lock is taken only when one is
        // open. The availability test must come after it, otherwise the answer could be out of
        // date by the time the row is written.
        if (MainTable.DB().InTransaction()) {
            sql::Query bloqueio(QStringLiteral("Data_Base"));
            bloqueio.SetSQL(sqlDaJanela("BloqueiaEmpresa"));
            bloqueio.ParamByName(QStringLiteral("codigo_empresa")).SetInteger(empresa);
            bloqueio.Open();
        }
        if (!VerificaSeDataDisponivel(empresa, QDateTime(inicio, QTime(0, 0))))
            recusa(QStringLiteral("Existem apurações no período informado, Verifique!"), ui::MsgType::Information);
    }

    if (campo("CRC_CONTADOR").AsString().isEmpty())
        recusa(QStringLiteral("É obrigatório informar o crc do contador! Verifique!"), ui::MsgType::Information);

    // The check box is read at posting time and its state stored as 1 or 0. If the record window
    // or the box is not there, the field keeps the value it has, which is 0 on a new assessment.
    if (auto* chk = controleDetalhe<QCheckBox>("chkGeraBlocoK"))
        campo("GERA_BLOCO_K").SetInteger(chk->isChecked() ? 1 : 0);

    // The devolution historic, when both devolution adjustments are generated.
    if (campo("DEVOLUCAO_SAIDA_DEBITO_E110").AsInteger() == 1 && campo("DEVOLUCAO_SAIDA_CREDITO_E110").AsInteger() == 1) {
        sql::Field& historico = campo("ID_HISTORICO_ICMS");
        if (historico.AsString().trimmed().isEmpty()) {
            // The parameters page is brought to the front first, because recusa gives the focus
            // only to a visible control and the historic field would otherwise be skipped.
            if (auto* paginas = controleDetalhe<QTabWidget>("PageControl1"))
                if (QWidget* pagina = controleDetalhe<QWidget>("TbsParametros"))
                    paginas->setCurrentWidget(pagina);
            recusa(QStringLiteral("O Histórico da Devoluções de Saída deve ser informado."), ui::MsgType::Warning,
                   "DBEdt_HistoricoDevolucaoSaida");
        }
        sql::Query q(QStringLiteral("Data_Base"));
        q.SetSQL(sqlDaJanela("HistoricoIcms"));
        q.ParamByName(QStringLiteral("id_historico_icms")).SetInteger(historico.AsInteger());
        q.Open();
        if (q.IsEmpty())
            recusa(QStringLiteral("Código Histórico ") + historico.AsString() + QStringLiteral(" inválido ou não cadastrado."),
                   ui::MsgType::Warning);
        const QString descricao = q.FieldByName(QStringLiteral("DESCRICAO")).AsString();
        // Three tests in turn: the historic must exist, have type "D", and have ESTORNO not above
        // 0. A "D" historic with ESTORNO 1 passes the second test and is refused by the third.
        if (q.FieldByName(QStringLiteral("TIPO")).AsString() != QLatin1String("D"))
            recusa(QStringLiteral("Atenção! O Histórico \"") + descricao + QStringLiteral("\" Não é do tipo \"Débito\"."),
                   ui::MsgType::Warning);
        if (q.FieldByName(QStringLiteral("ESTORNO")).AsFloat() > 0)
            recusa(QStringLiteral("Atenção! O Histórico \"") + descricao + QStringLiteral("\" Não pode ser do tipo \"Estorno\"."),
                   ui::MsgType::Warning);
        // The description is taken from the historic just checked, replacing whatever text was in
        // the row, so it follows a change of code.
        campo("DESCRICAO_HISTORICO_ICMS").SetString(descricao);
    }
}

void TF_ApuracaoIcmsIPI::MainTableAfterPost()
{
    TF_EntryGrid5::MainTableAfterPost();
    // The pointer may be null and the query closed, so both are tested before its state is read. A
    // pending change there is posted only after the header itself has been.
    if (Q_ResumoIcmsSTDetalhe && Q_ResumoIcmsSTDetalhe->Active() && editando(*Q_ResumoIcmsSTDetalhe))
        Q_ResumoIcmsSTDetalhe->Post();
}

// ---- delete ----

void TF_ApuracaoIcmsIPI::MainTableBeforeDelete()
{
    // A monthly assessment with partials would leave them looking like monthly ones. What hangs
    // on the assessment goes with it in its delete statement (UPD_MainTable).
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(sqlDaJanela("ApuracoesParciais"));
    q.ParamByName(QStringLiteral("id_apuracao_icms")).SetInteger(MainTable.FieldByName(QStringLiteral("ID_APURACAO_ICMS")).AsInteger());
    q.Open();
    // The query returns a count, so 0 lets the deletion go on, while 2 partial assessments stop it
    // through the Abort in recusa before the delete statement runs.
    if (q.FieldByName(QStringLiteral("parciais")).AsInteger() > 0)
        recusa(QStringLiteral("Operação não permitida!\rEsta apuração possui apurações parciais: exclua-as antes de excluir a "
                              "apuração."),
               ui::MsgType::Warning);
}

QString TextoSQLApuracao(const QString& Nome)
{
    // The resources are registered once, before the first lookup, even if several threads ask at
    // the same time. Reading an SQL text by another route could come before that registration and
    // not find it.
    static std::once_flag registrado;
    std::call_once(registrado, registraRecursosSQL);
    return TextoSQL(Nome, {QStringLiteral(":/assessment/sql")});
}

void RegistraApuracaoIcmsIPI()
{
    // The window can be created by name only after this has run. The owner passed by the caller
    // becomes the Qt parent of the new window.
    Fabricas::Registra<TFabricaJanela>(QStringLiteral("TF_ApuracaoIcmsIPI"),
                                       [](QWidget* owner) -> ui::Form* { return new TF_ApuracaoIcmsIPI(owner); });
}
