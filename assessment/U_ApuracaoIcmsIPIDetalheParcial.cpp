// The tab "Apuração Parcial": the principal's partial assessments in a grid, with add, change and
// delete through the partial assessment window, and the handlers of the grid's query that check
// a partial's period, tie it to its principal and remove what hangs on it.
//
// A partial row and its link row are written in one transaction: the link is upserted right
// after the row's own write, inside the partial window's save, so that a failing link leaves no
// partial behind and a failing row no link.
#include "U_ApuracaoIcmsIPIDetalhe.h"

#include "U_Funcoes.h"
#include "U_TextoSQL.h"

#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Builds the key of one of this tab's SQL texts by putting the tab's folder before the name:
// "Q_ApuracaoParcial" becomes "U_ApuracaoIcmsIPIDetalheParcial/Q_ApuracaoParcial". A renamed text
// must be renamed in these calls too, since the compiler cannot check the string.
QString sqlParcial(const char* nome)
{
    return TextoSQLApuracao(QStringLiteral("U_ApuracaoIcmsIPIDetalheParcial/") + QLatin1String(nome));
}

// Reads from the folder U_ApuracaoIcmsIPI, which holds the company lock used in BeforePost. The
// "Fechamento" tab has a function of the same name that reads from U_ApuracaoIcmsIPIDetalhe; the
// anonymous namespaces keep the two apart, so code moved between the tabs would silently change
// folder.
QString sqlDaJanela(const char* nome)
{
    return TextoSQLApuracao(QStringLiteral("U_ApuracaoIcmsIPI/") + QLatin1String(nome));
}

// The grid's columns: caption, field, footer sum.
struct ColunaParcial {
    const char* titulo;
    const char* campo;
    bool soma;
};
// The order here is the order of the columns on screen. A true in the last place also widens the
// column from 85 to 110 and gives it a two-decimal sum in the footer, so it belongs on amounts
// only.
const ColunaParcial ColunasParcial[] = {
    {"Código", "ID_APURACAO_ICMS", false},       {"Tipo", "TIPO", false},
    {"Data Inicial", "DATA_INICIAL", false},     {"Data Final", "DATA_FINAL", false},
    {"Valor Saída", "VALOR_SAIDA", true},        {"Total Débito", "TOTAL_DEBITO", true},
    {"Valor Entrada", "VALOR_ENTRADA", true},    {"Total Crédito", "TOTAL_CREDITO", true},
    {"Saldo Devedor", "SALDO_DEVEDOR", true},    {"Dedução", "DEDUCAO", true},
    {"Imposto Recolher", "IMPOSTO_RECOLHER", true}, {"", "Estado", false},
};


// The callers have no return after this call: they count on ui::Abort to leave the handler, which
// stops the post. If it came back, BeforePost would go on with a period it had just refused.
void RecusaParcial(const QString& texto)
{
    ui::MessageDlg(texto, ui::MsgType::Error, ui::mbOK);
    ui::Abort();
}

}  // namespace

// Builds the tab, then sets up its query, and creates the partial window last. The window and the
// lambdas hold on to this object, so LiberaApuracaoParcial has to take the window down while the
// object still exists.
void TF_ApuracaoIcmsIPIDetalhe::CriaApuracaoParcial()
{
    auto* linha = new QHBoxLayout(TabApuracaoParcial);
    cxGridApuracaoParcial = new ui::DBGrid(TabApuracaoParcial, QStringLiteral("cxGridApuracaoParcial"));
    cxGridApuracaoParcial->SetReadOnly(true);
    cxGridApuracaoParcial->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (const ColunaParcial& c : ColunasParcial) {
        ui::GridColumn& coluna =
            cxGridApuracaoParcial->AddColumn(QLatin1String(c.campo), QString::fromUtf8(c.titulo), c.soma ? 110 : 85);
        coluna.SetReadOnly(true);
        // The state column has no caption.
        coluna.SetCaption(QString::fromUtf8(c.titulo));
        if (c.soma)
            coluna.SetFooter(ui::GridColumn::Summary::Sum, QStringLiteral("#,0.00"));
    }
    cxGridApuracaoParcial->SetFooterVisible(true);
    cxGridApuracaoParcial->SetDataSource(&DS_ApuracaoParcial);
    // A double click reaches the handler even when the button is disabled, which is why the
    // handler itself looks at the button's state.
    cxGridApuracaoParcial->OnDblClick = [this] { B_ModificaApuracaoParcialClick(); };
    UsaPopupMenu2(cxGridApuracaoParcial);
    linha->addWidget(cxGridApuracaoParcial, 1);

    auto* botoes = new QVBoxLayout();
    B_IncluiApuracaoParcial = new ui::SpeedButton(TabApuracaoParcial, QStringLiteral("B_IncluiApuracaoParcial"),
                                                  QStringLiteral("Inclui"), QStringLiteral("Incluir Apuração Parcial"));
    B_ModificaApuracaoParcial = new ui::SpeedButton(TabApuracaoParcial, QStringLiteral("B_ModificaApuracaoParcial"),
                                                    QStringLiteral("Modifica"), QStringLiteral("Modificar Apuração Parcial"));
    B_ExcluiApuracaoParcial = new ui::SpeedButton(TabApuracaoParcial, QStringLiteral("B_ExcluiApuracaoParcial"),
                                                  QStringLiteral("Exclui"), QStringLiteral("Excluir Apuração Parcial"));
    for (ui::SpeedButton* b : {B_IncluiApuracaoParcial, B_ModificaApuracaoParcial, B_ExcluiApuracaoParcial}) {
        b->setFixedSize(80, 42);
        botoes->addWidget(b);
    }
    botoes->addStretch(1);
    linha->addLayout(botoes);
    B_IncluiApuracaoParcial->OnClick = [this] { B_IncluiApuracaoParcialClick(); };
    B_ModificaApuracaoParcial->OnClick = [this] { B_ModificaApuracaoParcialClick(); };
    B_ExcluiApuracaoParcial->OnClick = [this] { B_ExcluiApuracaoParcialClick(); };

    Q_ApuracaoParcial.SetSQL(sqlParcial("Q_ApuracaoParcial"));
    // With cached updates a post only changes the row in memory; the statements of
    // UPD_ApuracaoParcial write it later. That is why AfterPost merely raises a flag and the link
    // waits for OnCommit.
    Q_ApuracaoParcial.SetCachedUpdates(true);
    Q_ApuracaoParcial.SetKeyFields(QStringLiteral("ID_APURACAO_ICMS"));
    Q_ApuracaoParcial.SetUpdateTable(QStringLiteral("TORVA_FIS.APURACAO_ICMS"));
    UPD_ApuracaoParcial.SetInsertSQL(sqlParcial("UPD_ApuracaoParcial_Insert"));
    UPD_ApuracaoParcial.SetModifySQL(sqlParcial("UPD_ApuracaoParcial_Modify"));
    UPD_ApuracaoParcial.SetDeleteSQL(sqlParcial("UPD_ApuracaoParcial_Delete"));
    Q_ApuracaoParcial.SetUpdateObject(&UPD_ApuracaoParcial);
    Q_ApuracaoParcial.AfterOpen = [this](sql::Query&) { Q_ApuracaoParcialAfterOpen(); };
    Q_ApuracaoParcial.OnNewRecord = [this](sql::Query&) { Q_ApuracaoParcialNewRecord(); };
    Q_ApuracaoParcial.AfterInsert = [this](sql::Query&) { Q_ApuracaoParcialAfterInsert(); };
    Q_ApuracaoParcial.BeforePost = [this](sql::Query&) { Q_ApuracaoParcialBeforePost(); };
    Q_ApuracaoParcial.AfterPost = [this](sql::Query&) { Q_ApuracaoParcialAfterPost(); };
    Q_ApuracaoParcial.BeforeDelete = [this](sql::Query&) { Q_ApuracaoParcialBeforeDelete(); };

    F_ApuracaoIcmsIPIDetalheApuracaoParcial = new TF_ApuracaoIcmsIPIDetalheApuracaoParcial(*this);
    // Inside the partial's save, right after its row was written: the link goes with it.
    F_ApuracaoIcmsIPIDetalheApuracaoParcial->OnCommit = [this](int acao) {
        // Three things must hold before the link is written: acao is 0, a post has raised
        // vGravaRelacionamento, and the query stands on a row. A save with no post behind it
        // therefore leaves the link alone.
        if (acao != 0 || !vGravaRelacionamento || !Q_ApuracaoParcial.Active() || Q_ApuracaoParcial.IsEmpty())
            return;
        sql::Query q(QStringLiteral("Data_Base"));
        q.SetSQL(sqlParcial("GravaRelacionamento"));
        // The partial's id comes from the current row, so the query must still stand on the row
        // just saved when OnCommit runs.
        q.ParamByName(QStringLiteral("id_apuracao_icms_parcial"))
            .SetInteger(Q_ApuracaoParcial.FieldByName(QStringLiteral("ID_APURACAO_ICMS")).AsInteger());
        q.ParamByName(QStringLiteral("id_apuracao_icms_principal")).SetInteger(IdApuracaoAtual());
        q.ExecSQL();
        // Lowered only after ExecSQL has returned. If the link fails, the exception skips this
        // line and the flag stays up, so a repeated save tries the link again.
        vGravaRelacionamento = false;
    };
}

void TF_ApuracaoIcmsIPIDetalhe::LiberaApuracaoParcial()
{
    // The partial window's controls show this window's query: they go first.
    delete F_ApuracaoIcmsIPIDetalheApuracaoParcial;
    // The button handlers use this pointer without testing it, so none of them may run after this
    // point.
    F_ApuracaoIcmsIPIDetalheApuracaoParcial = nullptr;
    cxGridApuracaoParcial->SetDataSource(nullptr);
}

void TF_ApuracaoIcmsIPIDetalhe::AbreApuracaoParcial()
{
    // Closed first so that the new principal id takes effect: the rows shown belong to the id
    // bound at the last opening, and a change of principal needs this method again.
    Q_ApuracaoParcial.Close();
    Q_ApuracaoParcial.ParamByName(QStringLiteral("id_apuracao_icms_principal")).SetInteger(IdApuracaoAtual());
    Q_ApuracaoParcial.Open();
}

// Buttons and menu actions change together. Disabling B_ModificaApuracaoParcial also turns off the
// grid's double click, because its handler tests that button.
void TF_ApuracaoIcmsIPIDetalhe::AtualizaBotoesParcial(bool aberta)
{
    for (QWidget* b : std::initializer_list<QWidget*>{B_IncluiApuracaoParcial, B_ModificaApuracaoParcial, B_ExcluiApuracaoParcial})
        b->setEnabled(aberta);
    for (QAction* a : {Adiciona1, Modifica1, Exclui1})
        a->setEnabled(aberta);
}

// ---- the buttons ----

void TF_ApuracaoIcmsIPIDetalhe::B_IncluiApuracaoParcialClick()
{
    // The query may still be closed if the tab has not been shown yet, and the new row needs it
    // open.
    if (!Q_ApuracaoParcial.Active())
        AbreApuracaoParcial();
    // The partial window's date edits show the new row, which takes the principal's period
    // when it is inserted: typing them here would edit the current partial instead.
    F_ApuracaoIcmsIPIDetalheApuracaoParcial->NovoRegistro(Q_ApuracaoParcial);
    AbreResumo();
}

void TF_ApuracaoIcmsIPIDetalhe::B_ModificaApuracaoParcialClick()
{
    // This guard serves the button, the menu action and the double click alike, so it must stay
    // here and not in the callers.
    if (!B_ModificaApuracaoParcial->isEnabled() || !Q_ApuracaoParcial.Active() || Q_ApuracaoParcial.IsEmpty())
        return;
    F_ApuracaoIcmsIPIDetalheApuracaoParcial->AlteraRegistro(Q_ApuracaoParcial);
    // Both queries are closed before either is opened again, so the summary and the grid are both
    // read afresh after the change.
    QryResumo.Close();
    Q_ApuracaoParcial.Close();
    AbreResumo();
    AbreApuracaoParcial();
}

void TF_ApuracaoIcmsIPIDetalhe::B_ExcluiApuracaoParcialClick()
{
    if (!Q_ApuracaoParcial.Active() || Q_ApuracaoParcial.IsEmpty())
        return;
    // The summary is read again whether or not the deletion succeeds, and the rethrow lets the
    // caller still see the error.
    try {
        F_ApuracaoIcmsIPIDetalheApuracaoParcial->ExcluiRegistro(Q_ApuracaoParcial);
    } catch (...) {
        AbreResumo();
        throw;
    }
    AbreResumo();
}

void TF_ApuracaoIcmsIPIDetalhe::Adiciona1Click() { B_IncluiApuracaoParcialClick(); }
void TF_ApuracaoIcmsIPIDetalhe::Modifica1Click() { B_ModificaApuracaoParcialClick(); }
void TF_ApuracaoIcmsIPIDetalhe::Exclui1Click() { B_ExcluiApuracaoParcialClick(); }

// ---- the query ----

void TF_ApuracaoIcmsIPIDetalhe::Q_ApuracaoParcialAfterOpen()
{
    for (const char* c : {"ESTORNO_CREDITO", "ESTORNO_DEBITO", "SALDO_CREDOR_PERIODO_ANTERIOR", "DEDUCAO", "IMPOSTO_RECOLHER",
                          "SALDO_CREDOR_TRANSPORTAR", "VALOR_SAIDA", "VALOR_ENTRADA", "SALDO_DEVEDOR", "TOTAL_DEBITO",
                          "TOTAL_CREDITO", "VALOR_OUTROS_CREDITOS", "VALOR_OUTROS_DEBITOS", "SUBTOTAL_CREDITO"})
        Q_ApuracaoParcial.FieldByName(QLatin1String(c)).SetDisplayFormat(QStringLiteral(",0.00"));
    // The grid may already have drawn its rows before the formats were set; switching the source
    // off and on makes it show them again.
    DS_ApuracaoParcial.SetEnabled(false);
    DS_ApuracaoParcial.SetEnabled(true);
}

// The id is drawn here, before the row is written, because the period check in BeforePost and the
// link both need it. The amounts start at zero and not at null.
void TF_ApuracaoIcmsIPIDetalhe::Q_ApuracaoParcialNewRecord()
{
    sql::Query& q = Q_ApuracaoParcial;
    q.FieldByName(QStringLiteral("ID_APURACAO_ICMS")).SetInteger(ProximoSequencial(QStringLiteral("TORVA_FIS.SQ_APURACAO_ICMS")));
    for (const char* c : {"VALOR_SAIDA_SUBST", "VALOR_ENTRADA_SUBST", "ESTORNO_CREDITO", "ESTORNO_DEBITO",
                          "SALDO_CREDOR_PERIODO_ANTERIOR", "DEDUCAO", "IMPOSTO_RECOLHER", "SALDO_CREDOR_TRANSPORTAR",
                          "VALOR_SAIDA", "VALOR_ENTRADA", "TOTAL_DEBITO", "TOTAL_CREDITO", "TIPO_ESCRITURACAO",
                          "SALDO_DEVEDOR", "ATIVIDADE_PREPONDERANTE"})
        q.FieldByName(QLatin1String(c)).SetInteger(0);
    q.FieldByName(QStringLiteral("TIPO")).SetString(QStringLiteral("P"));
}

// A row posted with these dates untouched is refused by BeforePost, which rejects a period equal
// to the principal's. ATIVIDADE_PREPONDERANTE is also zeroed in NewRecord, so the header's value
// stands only if this handler runs after that one.
void TF_ApuracaoIcmsIPIDetalhe::Q_ApuracaoParcialAfterInsert()
{
    sql::Query& q = Q_ApuracaoParcial;
    sql::Query& h = Cabecalho();
    // A new partial starts with the whole month and must be narrowed.
    q.FieldByName(QStringLiteral("DATA_INICIAL")).SetValue(h.FieldByName(QStringLiteral("DATA_INICIAL")).Value());
    q.FieldByName(QStringLiteral("DATA_FINAL")).SetValue(h.FieldByName(QStringLiteral("DATA_FINAL")).Value());
    // BeforeDelete reads the principal's id back from this field.
    q.FieldByName(QStringLiteral("ID_APURACAO_ICMS_PRINCIPAL")).SetInteger(IdApuracaoAtual());
    for (const char* c : {"GERA_BLOCO_1400", "GERA_BLOCO_K", "UTILIZA_DATA_AVERBACAO_1100", "ATIVIDADE_PREPONDERANTE",
                          "NOME_CONTADOR", "CPF_CONTADOR", "CRC_CONTADOR"})
        q.FieldByName(QLatin1String(c)).SetValue(h.FieldByName(QLatin1String(c)).Value());
    q.FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetInteger(Lista.EmpresaAtual());
}

// The steps depend on their order: the header is saved first, the dates are checked against it,
// the company is locked, the period is looked up, and only then are the year, month and totals
// filled in.
void TF_ApuracaoIcmsIPIDetalhe::Q_ApuracaoParcialBeforePost()
{
    sql::Query& q = Q_ApuracaoParcial;
    sql::Query& h = Cabecalho();
    // A header still being edited is saved first, so the partial is not checked against unsaved
    // dates. If saving ended the edit, it is started again and the user can go on typing.
    if (CabecalhoEditando()) {
        Grava();
        if (!CabecalhoEditando())
            h.Edit();
    }

    const QDate inicio = q.FieldByName(QStringLiteral("DATA_INICIAL")).AsDate();
    const QDate fim = q.FieldByName(QStringLiteral("DATA_FINAL")).AsDate();
    const QDate inicioPrincipal = h.FieldByName(QStringLiteral("DATA_INICIAL")).AsDate();
    const QDate fimPrincipal = h.FieldByName(QStringLiteral("DATA_FINAL")).AsDate();
    // Both ends are inclusive, and an empty or invalid date counts as outside. With a principal of
    // 1 to 31 March, 1 to 15 March passes, while 25 March to 5 April is refused for its end date.
    const auto dentro = [&](const QDate& d) { return d.isValid() && d >= inicioPrincipal && d <= fimPrincipal; };
    if (!dentro(inicio) || !dentro(fim))
        RecusaParcial(QStringLiteral("Não é permitido informar um período que não esteja dentro do período da Apuração "
                                     "Principal! Por favor, verifique!"));
    // Only a match on both ends is refused; a partial may share one end with the principal, as 16
    // to 31 March does.
    if (inicio == inicioPrincipal && fim == fimPrincipal)
        RecusaParcial(QStringLiteral("Não é permitido informar um período parcial que seja igual ao da Apuração Principal! "
                                     "Por favor, verifique!"));
    // Reversed dates get through the two checks above: 20 March to 10 March lies inside the month
    // and differs from it. A single day, with both dates equal, is accepted.
    if (fim < inicio)
        RecusaParcial(QStringLiteral("Período Inválido! Data Inicial maior que a Data Final! Por favor, verifique!"));

    // Inside the save's transaction the company is locked first (the list's own lock), so that
    // two workstations cannot both find the same fortnight free.
    const qint64 empresa = q.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger();
    // The lock needs an open transaction to hold it until the save ends. It must come before the
    // lookup below: a lookup made first could miss a row that another workstation is about to
    // commit.
    if (q.DB().InTransaction()) {
        sql::Query bloqueio(QStringLiteral("Data_Base"));
        bloqueio.SetSQL(sqlDaJanela("BloqueiaEmpresa"));
        bloqueio.ParamByName(QStringLiteral("codigo_empresa")).SetInteger(empresa);
        bloqueio.Open();
    }
    sql::Query existe(QStringLiteral("Data_Base"));
    existe.SetSQL(sqlParcial("ExisteApuracaoParcial"));
    existe.ParamByName(QStringLiteral("codigo_empresa")).SetInteger(empresa);
    existe.ParamByName(QStringLiteral("id_apuracao_icms")).SetInteger(q.FieldByName(QStringLiteral("ID_APURACAO_ICMS")).AsInteger());
    existe.ParamByName(QStringLiteral("data_inicial")).SetDate(inicio);
    existe.ParamByName(QStringLiteral("data_final")).SetDate(fim);
    existe.Open();
    // A single row returned is enough to refuse the post.
    if (!existe.IsEmpty())
        RecusaParcial(QStringLiteral("Já existe Apuração Parcial para o Período Informado! Por favor, verifique!"));

    // Year and month follow the partial's own start date, so 16 to 31 March 2024 gives 2024 and 3.
    // They are overwritten at each post, so a changed period corrects them.
    q.FieldByName(QStringLiteral("ANO")).SetInteger(inicio.year());
    q.FieldByName(QStringLiteral("MES")).SetInteger(inicio.month());

    // This is the partial window's summary, not this window's member of the same name.
    sql::Query& resumo = F_ApuracaoIcmsIPIDetalheApuracaoParcial->QryResumo;
    // Totals are copied only when that summary is open with a row and vCopiaTotais is set;
    // otherwise the row keeps the amounts it has. In each pair of TotaisResumo the first name is
    // the partial's column and the second the summary's.
    if (q.FieldByName(QStringLiteral("ID_APURACAO_ICMS")).AsInteger() != 0 && resumo.Active() && !resumo.IsEmpty() &&
        F_ApuracaoIcmsIPIDetalheApuracaoParcial->vCopiaTotais)
        for (const auto& c : TotaisResumo)
            q.FieldByName(QLatin1String(c[0])).SetValue(resumo.FieldByName(QLatin1String(c[1])).Value());
}

void TF_ApuracaoIcmsIPIDetalhe::Q_ApuracaoParcialAfterPost()
{
    // The link row refers to the partial's row, which is written after the post: the partial
    // window's save upserts it once the row is written, in the same transaction.
    vGravaRelacionamento = true;
}

// What hangs on the partial is removed before its own row. Both ids come from the current row, so
// the query must stand on the partial being deleted.
void TF_ApuracaoIcmsIPIDetalhe::Q_ApuracaoParcialBeforeDelete()
{
    sql::Query& q = Q_ApuracaoParcial;
    sql::Query bloco(QStringLiteral("Data_Base"));
    bloco.SetSQL(sqlParcial("ExcluiDependencias"));
    bloco.ParamByName(QStringLiteral("P_ID_APURACAO_PARCIAL")).SetInteger(q.FieldByName(QStringLiteral("ID_APURACAO_ICMS")).AsInteger());
    bloco.ParamByName(QStringLiteral("P_ID_APURACAO_ICMS"))
        .SetInteger(q.FieldByName(QStringLiteral("ID_APURACAO_ICMS_PRINCIPAL")).AsInteger());
    bloco.Open();
}
