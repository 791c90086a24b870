/*
 * Lists the adjustment entries of one kind and group for one assessment and lets them be added,
 * changed and deleted. The constructor checks its arguments, derives kind and group from the two
 * texts, finds the owning assessment, picks the statements by kind, opens MainTable and then
 * builds the entry window on that same table. The button handlers ask the database whether the
 * owning assessment is still open before they hand MainTable to the entry window. While the entry
 * window works on the table, the dataset hooks fill in keys, check a row before it is posted and
 * clear copies before a delete.
 */
#include "U_ApuracaoICMSCadHistorico.h"

#include "U_ApuracaoICMSInserirCadHistorico.h"
#include "U_ApuracaoIcmsIPI.h"
#include "U_Fabricas.h"
#include "U_Funcoes.h"

#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <QEvent>
#include <QLayout>
#include <memory>

namespace {

// Looks a statement up under this window's own prefix: "ListaIPI" is asked for as
// "U_ApuracaoICMSCadHistorico/ListaIPI".
QString sqlDaJanela(const QString& nome)
{
    return TextoSQLApuracao(QStringLiteral("U_ApuracaoICMSCadHistorico/") + nome);
}

// The result completes the statement names (Lista, Insert, Modify, Delete) and also names a block
// inside the ApuracaoDona text, so a changed string has to match both places.
QString sufixo(TTipoAjuste t)
{
    switch (t) {
        case TTipoAjuste::ICMS: return QStringLiteral("ICMS");
        case TTipoAjuste::IPI: return QStringLiteral("IPI");
        case TTipoAjuste::ST: return QStringLiteral("ST");
        case TTipoAjuste::DIFAL: return QStringLiteral("DIFAL");
    }
    return {};
}

// The item id and owning id of each kind.
QString campoItem(TTipoAjuste t)
{
    // MainTable uses these columns as its key, so they must agree with the ones MainTableNewRecord
    // fills from the sequences.
    switch (t) {
        case TTipoAjuste::ICMS: return QStringLiteral("ID_APURACAO_ICMS_ITEM");
        case TTipoAjuste::IPI: return QStringLiteral("ID_APURACAO_IPI_ITEM");
        case TTipoAjuste::ST: return QStringLiteral("ID_APURACAO_ICMS_ST_ITEM");
        case TTipoAjuste::DIFAL: return QStringLiteral("ID_APURACAO_DIFAL_ITEM");
    }
    return {};
}

// Sets a parameter only where the statement has one of that name, so the constructor can offer the
// same five values to every kind's list even if a list uses only some of them.
void liga(sql::Query& q, const QString& nome, const QVariant& valor)
{
    if (sql::Param* p = q.FindParam(nome))
        p->SetValue(valor);
}

// GrupoAjuste and the entry window both recognise the group by this phrase. The match is
// case-sensitive and needs the accents as written.
const QString extraApuracao = QStringLiteral("Valores recolhidos ou a recolher extra-apuração");

}  // namespace

TTipoAjuste TipoAjuste(const QString& Tipo)
{
    // Upper-casing makes the match independent of case, so "icms" gives ICMS. The order of the
    // tests decides when several names occur: "ICMS-ST" gives ICMS because that is tested first,
    // so a Tipo meant for ST must not contain ICMS. FCP shares the DIFAL kind.
    const QString t = Tipo.toUpper();
    if (t.contains(QStringLiteral("ICMS")))
        return TTipoAjuste::ICMS;
    if (t.contains(QStringLiteral("IPI")))
        return TTipoAjuste::IPI;
    if (t.contains(QStringLiteral("ST")))
        return TTipoAjuste::ST;
    if (t.contains(QStringLiteral("DIFAL")) || t.contains(QStringLiteral("FCP")))
        return TTipoAjuste::DIFAL;
    throw ui::Error(QStringLiteral("Os Tipos de Apuração só podem ser :\"ICMS,ST,IPI,DIFAL\". Por favor verifique!"));
}

bool DetalheExtraApuracao(const QString& Detalhe) { return Detalhe.contains(extraApuracao); }

// The phrases are tried from top to bottom, case-sensitively, and the first one found wins. The
// result holds the letter, the reversal flag and the extra-assessment flag: "Outros Débitos -
// ICMS" gives D, 0, 0 and "Estorno de Créditos - ICMS" gives C, 1, 0.
TGrupoAjuste GrupoAjuste(const QString& Detalhe)
{
    if (Detalhe.contains(QStringLiteral("Outros Débitos")))
        return {QStringLiteral("D"), 0, 0};
    if (Detalhe.contains(QStringLiteral("Estorno de Créditos")))
        return {QStringLiteral("C"), 1, 0};
    if (Detalhe.contains(QStringLiteral("Outros Créditos")))
        return {QStringLiteral("C"), 0, 0};
    if (Detalhe.contains(QStringLiteral("Estorno de Débitos")))
        return {QStringLiteral("D"), 1, 0};
    if (DetalheExtraApuracao(Detalhe))
        return {QStringLiteral("D"), 0, 1};
    // Any other text ends here without an error, unlike TipoAjuste, which refuses a kind it does
    // not know.
    return {QStringLiteral("E"), 0, 0};
}

TF_ApuracaoICMSCadHistorico::TF_ApuracaoICMSCadHistorico(QWidget* AOwner, const QString& Tipo, const QString& Detalhe,
                                                         int CodigoEmpresa, int IdApuracao, int Parcial)
    : TF_EntryGrid5(AOwner)
{
    setObjectName(QStringLiteral("F_ApuracaoICMSCadHistorico"));
    resize(760, 420);
    for (QWidget* w : std::initializer_list<QWidget*>{B_Localiza, B_Pesquisa_Principal, B_Filtro, B_Print, ToolButton1})
        w->setVisible(false);
    Imprime1->setVisible(false);

    dbgrid_Pricipal = new ui::DBGrid(Template_Panel1, QStringLiteral("dbgrid_Pricipal"));
    dbgrid_Pricipal->SetReadOnly(true);
    dbgrid_Pricipal->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrid_Pricipal->AddColumn(QStringLiteral("Fundamentação Legal"), QStringLiteral("Fundamentação Legal"), 330);
    dbgrid_Pricipal->AddColumn(QStringLiteral("Observação"), QStringLiteral("Observação"), 250);
    dbgrid_Pricipal->AddColumn(QStringLiteral("Valor"), QStringLiteral("Valor"), 110);
    dbgrid_Pricipal->SetDataSource(&DS_MainTable);
    dbgrid_Pricipal->OnDblClick = [this] { dbgrid_PricipalDblClick(); };
    // Qt delivers key events to the grid itself but mouse events to its viewport, so both objects
    // are filtered and eventFilter tells them apart.
    dbgrid_Pricipal->installEventFilter(this);
    dbgrid_Pricipal->viewport()->installEventFilter(this);
    Template_Panel1->layout()->addWidget(dbgrid_Pricipal);
    Grid = dbgrid_Pricipal;

    // A refusal leaves the constructor by exception, so the destructor of this class and
    // FormDestroy do not run. The checks therefore stand before the queries and before the entry
    // window is created.
    if (Tipo.trimmed().isEmpty())
        throw ui::Error(QStringLiteral("Campos não foram preenchidos.(Tipo)"));
    if (Detalhe.trimmed().isEmpty())
        throw ui::Error(QStringLiteral("Campos não foram preenchidos.(Detalhe)"));
    if (CodigoEmpresa <= 0)
        throw ui::Error(QStringLiteral("Código da empresa é obrigatório"));
    if (IdApuracao <= 0)
        throw ui::Error(QStringLiteral("Id da Apuração é obrigatório"));

    vTipo = Tipo.toUpper();
    SetCaption(QStringLiteral("Detalhes ") + Detalhe);
    vDetalhe = Detalhe;
    vCodigoEmpresa = CodigoEmpresa;
    vIdApuracao = IdApuracao;
    vParcial = Parcial;
    // Can still throw for an unknown kind, so it also comes before the first query.
    tipo_ = TipoAjuste(vTipo);
    grupo_ = GrupoAjuste(vDetalhe);

    {
        // Finds the assessment that owns vIdApuracao. The inner call passes all three block names
        // with false, the outer one passes the block of this kind with true, so only one block
        // applies. IPI has no block of its own in that list and uses the ICMS one.
        const QString s = sufixo(tipo_);
        sql::Query dona(QStringLiteral("Data_Base"));
        dona.SetSQL(AlternaBlocosTexto(
            AlternaBlocosTexto(sqlDaJanela(QStringLiteral("ApuracaoDona")),
                               {QStringLiteral("ICMS"), QStringLiteral("ST"), QStringLiteral("DIFAL")}, false),
            {tipo_ == TTipoAjuste::IPI ? QStringLiteral("ICMS") : s}, true));
        dona.ParamByName(QStringLiteral("ID")).SetInteger(vIdApuracao);
        dona.Open();
        // No row or a null id gives 0. The open check is then made with id 0, and
        // MainTableNewRecord leaves the owner column of an ST row unset.
        apuracaoDona_ = dona.IsEmpty() || dona.Fields(0).IsNull() ? 0 : int(dona.Fields(0).AsInteger());
    }

    const QString s = sufixo(tipo_);
    MainTable.SetSQL(sqlDaJanela(QStringLiteral("Lista") + s));
    MainTable.SetKeyFields(campoItem(tipo_));
    UPD_MainTable.SetInsertSQL(sqlDaJanela(QStringLiteral("Insert") + s));
    UPD_MainTable.SetModifySQL(sqlDaJanela(QStringLiteral("Modify") + s));
    UPD_MainTable.SetDeleteSQL(sqlDaJanela(QStringLiteral("Delete") + s));
    MainTable.OnNewRecord = [this](sql::Query&) { MainTableNewRecord(); };
    MainTable.BeforePost = [this](sql::Query&) { MainTableBeforePost(); };
    MainTable.BeforeDelete = [this](sql::Query&) { MainTableBeforeDelete(); };
    // The parameters belong to the statement set above and must have their values before Open.
    liga(MainTable, QStringLiteral("TIPO"), grupo_.Tipo);
    liga(MainTable, QStringLiteral("ESTORNO"), grupo_.Estorno);
    liga(MainTable, QStringLiteral("EXTRA_APURACAO"), grupo_.ExtraApuracao);
    liga(MainTable, QStringLiteral("CODIGO_EMPRESA"), vCodigoEmpresa);
    liga(MainTable, QStringLiteral("ID_APURACAO"), vIdApuracao);
    MainTable.Open();

    // Built after tipo_ is known, because its constructor reads Tipo() and binds its controls to
    // this window's DS_MainTable.
    F_ApuracaoICMSInserirCadHistorico =
        new TF_ApuracaoICMSInserirCadHistorico(*this, vTipo, vDetalhe, vCodigoEmpresa, vIdApuracao);
}

TF_ApuracaoICMSCadHistorico::~TF_ApuracaoICMSCadHistorico()
{
    // Inside a destructor this virtual call runs the version of this class, even when the object
    // is of a derived class.
    FormDestroy();
    // MainTable belongs to the base class and outlives this part of the object. The lambdas hold
    // this, so clearing them keeps a late dataset event from calling into a destroyed window.
    MainTable.OnNewRecord = nullptr;
    MainTable.BeforePost = nullptr;
    MainTable.BeforeDelete = nullptr;
}

void TF_ApuracaoICMSCadHistorico::FormDestroy()
{
    // The entry window's controls show this window's rows: it goes first.
    delete F_ApuracaoICMSInserirCadHistorico;
    // The null pointer makes a second call harmless and tells AtualizaBotoes that there are no
    // entry controls to set.
    F_ApuracaoICMSInserirCadHistorico = nullptr;
}

// Refreshes the buttons once a key or the mouse may have moved the current row. Releases are used
// because Qt item views move the row on the press. The event still goes on to the base class, so
// nothing is swallowed here.
bool TF_ApuracaoICMSCadHistorico::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dbgrid_Pricipal && event->type() == QEvent::KeyRelease)
        ui::Run([this] { dbgrid_PricipalKeyUp(); });
    else if (watched == dbgrid_Pricipal->viewport() && event->type() == QEvent::MouseButtonRelease)
        ui::Run([this] { dbgrid_PricipalCellClick(); });
    return TF_EntryGrid5::eventFilter(watched, event);
}

// ---- the assessment's state ----

bool TF_ApuracaoICMSCadHistorico::ApuracaoAberta(int IdApuracao, int CodigoEmpresa)
{
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(sqlDaJanela(QStringLiteral("ApuracaoAberta")));
    q.ParamByName(QStringLiteral("ID_APURACAO_ICMS")).SetInteger(IdApuracao);
    q.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetInteger(CodigoEmpresa);
    q.Open();
    // A first column of 0 counts as open; any other value makes ExigeApuracaoAberta refuse the
    // change.
    return q.Fields(0).AsInteger() == 0;
}

// Asks the database on every call instead of keeping a flag, so an assessment closed elsewhere
// while this window is up is noticed at the next button. The callers rely on ui::Abort to skip the
// rest of their steps.
void TF_ApuracaoICMSCadHistorico::ExigeApuracaoAberta()
{
    // ST, DIFAL and FCP lists hold a state row's id: the assessment owning the row decides.
    if (!ApuracaoAberta(apuracaoDona_, vCodigoEmpresa)) {
        ui::MessageBoxCaption(QStringLiteral("Apuração já está fechada."), QStringLiteral("Informação"),
                              ui::MsgType::Information, ui::mbOK);
        ui::Abort();
    }
}

bool TF_ApuracaoICMSCadHistorico::CopiaDaParcial()
{
    // Only the principal's ICMS list (vParcial 0) can show copies. These tests must come before
    // the field access below, since it needs a current row and a column that the other kinds'
    // lists need not have.
    if (tipo_ != TTipoAjuste::ICMS || vParcial != 0 || !MainTable.Active() || MainTable.IsEmpty())
        return false;
    return !MainTable.FieldByName(QStringLiteral("ID_APURACAO_ICMS_ITEM_PARCIAL")).IsNull();
}

void TF_ApuracaoICMSCadHistorico::AtualizaBotoes()
{
    // The other kinds keep whatever button state the base window gave them.
    if (tipo_ != TTipoAjuste::ICMS)
        return;
    Ativa_Desativa_Botoes();
    // The entry window is absent before the constructor builds it and after FormDestroy; its
    // controls are then left out.
    QWidget* entrada = F_ApuracaoICMSInserirCadHistorico ? F_ApuracaoICMSInserirCadHistorico->ClientArea : nullptr;
    if (CopiaDaParcial()) {
        if (entrada)
            HabilitaControles(entrada, false);
        // Change stays available on a copy because the entry window opens such a row for viewing,
        // with its save button disabled.
        for (QWidget* w : std::initializer_list<QWidget*>{B_Sair, B_Altera, B_Novo})
            w->setEnabled(true);
        for (QAction* a : {Sair1, Altera1, Novo1})
            a->setEnabled(true);
        // A copy follows the partial's entry: it is not deleted from here.
        B_Exclui->setEnabled(false);
        for (QAction* a : {Exclui1, Imprime1, Filtro1})
            a->setEnabled(false);
    } else {
        if (entrada)
            HabilitaControles(entrada, true);
        for (QAction* a : {Novo1, Imprime1, Filtro1})
            a->setEnabled(true);
        // The loop above has just enabled Novo1; here it takes the state of its button, so that
        // menu and button agree.
        Novo1->setEnabled(B_Novo->isEnabled());
        Exclui1->setEnabled(B_Exclui->isEnabled());
    }
}

// ---- window ----

void TF_ApuracaoICMSCadHistorico::FormShow()
{
    TF_EntryGrid5::FormShow();
    AtualizaBotoes();
}

void TF_ApuracaoICMSCadHistorico::MainTableAfterOpen()
{
    TF_EntryGrid5::MainTableAfterOpen();
    // Applied at every opening, because edt_ValorEnter in the entry window replaces this format
    // with one that has no thousands separators.
    sql::Field& valor = MainTable.FieldByName(QStringLiteral("Valor"));
    valor.SetCurrency(true);
    valor.SetDisplayFormat(QStringLiteral(",0.00;-,0.00"));
}

void TF_ApuracaoICMSCadHistorico::dbgrid_PricipalDblClick() { B_Altera->Click(); }
void TF_ApuracaoICMSCadHistorico::dbgrid_PricipalCellClick() { AtualizaBotoes(); }
void TF_ApuracaoICMSCadHistorico::dbgrid_PricipalKeyUp() { AtualizaBotoes(); }

// ---- buttons ----

void TF_ApuracaoICMSCadHistorico::B_NovoClick()
{
    TF_EntryGrid5::B_NovoClick();
    // Checked before NovoRegistro, so a closed assessment is refused before the entry window
    // touches MainTable.
    ExigeApuracaoAberta();
    F_ApuracaoICMSInserirCadHistorico->NovoRegistro(MainTable);
    AtualizaBotoes();
}

void TF_ApuracaoICMSCadHistorico::B_AlteraClick()
{
    TF_EntryGrid5::B_AlteraClick();
    if (!MainTable.Active() || MainTable.IsEmpty())
        ui::Abort();
    ExigeApuracaoAberta();
    F_ApuracaoICMSInserirCadHistorico->AlteraRegistro(MainTable);
    AtualizaBotoes();
}

void TF_ApuracaoICMSCadHistorico::B_ExcluiClick()
{
    TF_EntryGrid5::B_ExcluiClick();
    if (!MainTable.Active() || MainTable.IsEmpty())
        return;
    ExigeApuracaoAberta();
    // Repeats the rule of AtualizaBotoes, so a copy is kept even when the click arrives while the
    // button state is out of date.
    if (CopiaDaParcial())
        ui::Abort();
    // An entry with AUTOMATICO 1 can be deleted, but only after a confirmation. The entry window
    // shows such rows without letting them be changed.
    if (MainTable.FieldByName(QStringLiteral("AUTOMATICO")).AsInteger() == 1 &&
        !ui::AskYesNo(QStringLiteral(
            "Este registro foi gerado automaticamente pelo processo de apuração. Confirma a exclusão?")))
        ui::Abort();
    F_ApuracaoICMSInserirCadHistorico->ExcluiRegistro(MainTable);
    AtualizaBotoes();
}

// ---- the rows ----

void TF_ApuracaoICMSCadHistorico::MainTableNewRecord()
{
    // The key is set when the row is started, not when it is saved, so the entry window's IdItem
    // can already read it while an ICMS row is still being typed.
    switch (tipo_) {
        case TTipoAjuste::ICMS:
            MainTable.FieldByName(QStringLiteral("ID_APURACAO_ICMS_ITEM"))
                .SetInteger(ProximoSequencial(QStringLiteral("TORVA_FIS.SQ_APURACAO_ICMS_ITEM")));
            MainTable.FieldByName(QStringLiteral("ID_APURACAO_ICMS")).SetInteger(vIdApuracao);
            break;
        case TTipoAjuste::IPI:
            MainTable.FieldByName(QStringLiteral("ID_APURACAO_IPI_ITEM"))
                .SetInteger(ProximoSequencial(QStringLiteral("TORVA_FIS.SQ_APURACAO_IPI_ITEM")));
            MainTable.FieldByName(QStringLiteral("ID_APURACAO_IPI")).SetInteger(vIdApuracao);
            break;
        case TTipoAjuste::ST:
            MainTable.FieldByName(QStringLiteral("ID_APURACAO_ICMS_ST_ITEM"))
                .SetInteger(ProximoSequencial(QStringLiteral("TORVA_FIS.SQ_APURACAO_ICMS_ST_ITEM")));
            MainTable.FieldByName(QStringLiteral("ID_APURACAO_ICMS_ST")).SetInteger(vIdApuracao);
            // An ST row also carries the owning assessment next to its state row. With no owner
            // found the column is left as it is.
            if (apuracaoDona_ > 0)
                MainTable.FieldByName(QStringLiteral("ID_APURACAO_ICMS")).SetInteger(apuracaoDona_);
            break;
        case TTipoAjuste::DIFAL:
            MainTable.FieldByName(QStringLiteral("ID_APURACAO_DIFAL_ITEM"))
                .SetInteger(ProximoSequencial(QStringLiteral("TORVA_FIS.SQ_APURACAO_DIFAL_ITEM")));
            MainTable.FieldByName(QStringLiteral("ID_APURACAO_DIFAL")).SetInteger(vIdApuracao);
            break;
    }
}

void TF_ApuracaoICMSCadHistorico::MainTableBeforePost()
{
    // Last gate before an entry is stored. Every failing check ends in Recusa, which aborts the
    // post, so later checks can build on earlier ones: the look-up needs a code, and the duplicate
    // message needs Q_Historico to stand on the row found.
    TF_ApuracaoICMSInserirCadHistorico& e = *F_ApuracaoICMSInserirCadHistorico;
    sql::Field& codigo = MainTable.FieldByName(QStringLiteral("Código"));
    if (codigo.IsNull() || codigo.AsString().trimmed().isEmpty())
        e.Recusa(QStringLiteral("Código é obrigatório."), QStringLiteral("Advertência"), e.edt_Codigo);
    // A code the look-up does not know would reach the returns under a wrong group.
    if (!e.HistoricoExiste())
        e.Recusa(QStringLiteral("Histórico não cadastrado."), QStringLiteral("Advertência"), e.edt_Codigo);
    // IPI is exempt, as its entry window hides the adjustment code.
    if (tipo_ != TTipoAjuste::IPI && MainTable.FieldByName(QStringLiteral("CODIGO_AJUSTE")).AsString().trimmed().isEmpty()) {
        ui::ShowWarning(QStringLiteral("O campo Código Ajuste deve ser preenchido!"));
        // The message has already been shown, so the empty text makes Recusa skip its own box and
        // only move the focus and abort.
        e.Recusa(QString(), QString(), e.edtCodAjuste);
    }
    if (tipo_ == TTipoAjuste::ICMS) {
        sql::Query q(QStringLiteral("Data_Base"));
        q.SetSQL(sqlDaJanela(QStringLiteral("ParcialRepetida")));
        q.ParamByName(QStringLiteral("ID_APURACAO_ICMS")).SetInteger(vIdApuracao);
        q.ParamByName(QStringLiteral("ID_HISTORICO_ICMS")).SetInteger(codigo.AsInteger());
        // The entry's own id goes along, so the statement can tell the row being changed from the
        // others. A first column above 0 refuses the entry.
        q.ParamByName(QStringLiteral("ID_APURACAO_ICMS_ITEM"))
            .SetInteger(MainTable.FieldByName(QStringLiteral("ID_APURACAO_ICMS_ITEM")).AsInteger());
        q.Open();
        if (q.Fields(0).AsInteger() > 0) {
            ui::ShowWarning(QStringLiteral("Já existe uma apuração parcial com esse Código do Histórico!, Código:") +
                            codigo.AsString() + QStringLiteral(", Histórico: ") +
                            e.Q_Historico.FieldByName(QStringLiteral("Descrição Fundamentação Legal")).AsString());
            e.Recusa(QString(), QString(), e.edt_Codigo);
        }
    }
}

void TF_ApuracaoICMSCadHistorico::MainTableBeforeDelete()
{
    // Only ICMS entries are copied from a partial to the principal. For them ExcluiCopias runs
    // with the id of the row about to go, while that row is still current and its id can be read.
    if (tipo_ != TTipoAjuste::ICMS)
        return;
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(sqlDaJanela(QStringLiteral("ExcluiCopias")));
    q.ParamByName(QStringLiteral("ID_APURACAO_ICMS_ITEM"))
        .SetInteger(MainTable.FieldByName(QStringLiteral("ID_APURACAO_ICMS_ITEM")).AsInteger());
    q.ExecSQL();
}

void MostraApuracaoICMSCadHistorico(QWidget* AOwner, const QString& Tipo, const QString& Detalhe, int CodigoEmpresa,
                                    int IdApuracao, int Parcial)
{
    // The unique_ptr frees the window when the dialog ends and also when ShowModal leaves by
    // exception.
    std::unique_ptr<TF_ApuracaoICMSCadHistorico> lista(
        new TF_ApuracaoICMSCadHistorico(AOwner, Tipo, Detalhe, CodigoEmpresa, IdApuracao, Parcial));
    lista->ShowModal();
}

void RegistraApuracaoICMSCadHistorico()
{
    Fabricas::Registra<TFabricaApuracaoICMSCadHistorico>(
        QStringLiteral("TF_ApuracaoICMSCadHistorico"),
        [](QWidget* AOwner, const QString& Tipo, const QString& Detalhe, int CodigoEmpresa, int IdApuracao,
           int Parcial) -> ui::Form* {
            // Only creates the window: showing and freeing it are left to whoever calls the
            // factory.
            return new TF_ApuracaoICMSCadHistorico(AOwner, Tipo, Detalhe, CodigoEmpresa, IdApuracao, Parcial);
        });
}
