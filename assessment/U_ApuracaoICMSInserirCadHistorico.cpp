/*
 * Edits one adjustment entry and, for ICMS, its reimbursements, additional information and
 * documents. The entry itself stays in the list window's MainTable: the controls here are bound to
 * its data source, and the list's post hook calls back for the code look-up and the refusals. The
 * constructor builds the controls, picks the look-up texts by kind and group and sets the dataset
 * hooks; FormShow then fits the layout, opens the details and locks what may not change; FormClose
 * drops unsaved changes and rereads the list. Detail rows take their parent id from IdItem, so
 * they depend on the list's current row.
 */
#include "U_ApuracaoICMSInserirCadHistorico.h"

#include "C_PesquisaGlobal5.h"
#include "U_ApuracaoICMSInserirDocumentos.h"
#include "U_ApuracaoICMSInserirInfoAdicional.h"
#include "U_ApuracaoIcmsIPI.h"
#include "U_Funcoes.h"

#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

namespace {

// Uses this window's own prefix, so a statement here can share a name with one of the list window
// without clashing.
QString sqlDaJanela(const QString& nome)
{
    return TextoSQLApuracao(QStringLiteral("U_ApuracaoICMSInserirCadHistorico/") + nome);
}

// Field assignments and posts are tried only in these two states. A row being added counts as much
// as one being changed.
bool editando(const sql::Query& q)
{
    return q.State() == sql::DataSetState::Edit || q.State() == sql::DataSetState::Insert;
}

// The reimbursement table of a sub-item (hundredths: 218 for 2.18); empty for none.
QString TabelaDoSubItem(qint64 centesimos)
{
    // Whole hundredths are compared because a value such as 2.18 has no exact binary form. 704
    // gives Q25 and 211 gives Q26, while 999 gives an empty text, which makes B_AdicionaClick
    // withdraw the new row. The label lblSubItens shows the same pairs to the user, so both have
    // to change together.
    static const struct {
        const char* tabela;
        std::initializer_list<int> subitens;
    } tabelas[] = {
        {"Q25", {218, 219, 704, 705, 706, 707, 729, 730}},
        {"Q26", {210, 211}},
        {"Q27", {701, 702}},
        {"Q28", {220, 221, 223, 740, 741, 744, 745}},
    };
    for (const auto& t : tabelas)
        for (int s : t.subitens)
            if (s == centesimos)
                return QString::fromLatin1(t.tabela);
    return {};
}

ui::SpeedButton* botao(QWidget* pai, const char* nome, const char* titulo, const char* dica, ui::Glyph g)
{
    auto* b = new ui::SpeedButton(pai, QString::fromLatin1(nome), QString::fromUtf8(titulo), QString::fromUtf8(dica), g);
    return b;
}

}  // namespace

// The list is owner and data source at once, so it must outlive this window; its FormDestroy
// deletes this window first. No query is opened here: they only get their texts, keys and hooks,
// and FormShow opens them for the current entry.
TF_ApuracaoICMSInserirCadHistorico::TF_ApuracaoICMSInserirCadHistorico(TF_ApuracaoICMSCadHistorico& AOwner,
                                                                       const QString& Tipo, const QString& Detalhe,
                                                                       int CodigoEmpresa, int IdApuracao)
    : TF_DetailGrid5(&AOwner),
      Lista(AOwner),
      vTipoApuracao(Tipo),
      vDetalhe(Detalhe),
      vCodigoEmpresa(CodigoEmpresa),
      vIdApuracao(IdApuracao),
      Q_Historico(QStringLiteral("Data_Base")),
      DS_Historico(&Q_Historico),
      Q_Ressarcimento(QStringLiteral("Data_Base")),
      DS_Ressarcimento(&Q_Ressarcimento),
      Q_Adicional(QStringLiteral("Data_Base")),
      DS_Adicional(&Q_Adicional),
      Q_Documentos(QStringLiteral("Data_Base")),
      DS_Documentos(&Q_Documentos)
{
    setObjectName(QStringLiteral("F_ApuracaoICMSInserirCadHistorico"));
    SetCaption(QStringLiteral("Detalhes ") + Detalhe);
    SetClientSize(693, 577);

    // Controls bound to this source edit the list's current row directly, with no copy in between.
    sql::DataSource* ds = &Lista.DS_MainTable;
    auto* corpo = new QVBoxLayout(ClientArea);
    corpo->setContentsMargins(6, 6, 6, 6);
    auto* grade = new QGridLayout();
    corpo->addLayout(grade);

    lblCodigo = new ui::Label(ClientArea, QStringLiteral("lblCodigo"), QStringLiteral("Código"));
    edt_Codigo = new ui::DBEdit(ClientArea, QStringLiteral("edt_Codigo"));
    edt_Codigo->SetDataSource(ds);
    edt_Codigo->SetDataField(QStringLiteral("Código"));
    edt_Codigo->setMaximumWidth(90);
    b_Historico = botao(ClientArea, "b_Historico", "", "Pesquisa o histórico", ui::Glyph::Find);
    txt_DescricaoHistorico = new ui::DBText(ClientArea, QStringLiteral("txt_DescricaoHistorico"));
    // Description and sub-item come from the look-up, not from the entry, so they stay empty until
    // HistoricoExiste has opened Q_Historico for the current code.
    txt_DescricaoHistorico->SetDataSource(&DS_Historico);
    txt_DescricaoHistorico->SetDataField(QStringLiteral("Descrição Fundamentação Legal"));
    txt_DescricaoHistorico->setWordWrap(true);
    auto* linhaCodigo = new QHBoxLayout();
    linhaCodigo->addWidget(edt_Codigo);
    linhaCodigo->addWidget(b_Historico);
    linhaCodigo->addWidget(txt_DescricaoHistorico, 1);
    grade->addWidget(lblCodigo, 0, 0);
    grade->addLayout(linhaCodigo, 0, 1, 1, 5);

    lblObservacao = new ui::Label(ClientArea, QStringLiteral("lblObservacao"), QStringLiteral("Observação"));
    memo_Observacao = new ui::DBMemo(ClientArea, QStringLiteral("memo_Observacao"));
    memo_Observacao->SetDataSource(ds);
    memo_Observacao->SetDataField(QStringLiteral("Observação"));
    memo_Observacao->setMinimumHeight(80);
    grade->addWidget(lblObservacao, 1, 0, Qt::AlignTop);
    grade->addWidget(memo_Observacao, 1, 1, 1, 5);

    lblValor = new ui::Label(ClientArea, QStringLiteral("lblValor"), QStringLiteral("Valor"));
    edt_Valor = new ui::DBEdit(ClientArea, QStringLiteral("edt_Valor"));
    edt_Valor->SetDataSource(ds);
    edt_Valor->SetDataField(QStringLiteral("Valor"));
    lblCodAjuste = new ui::Label(ClientArea, QStringLiteral("lblCodAjuste"), QStringLiteral("Código Ajuste"));
    edtCodAjuste = new ui::DBEdit(ClientArea, QStringLiteral("edtCodAjuste"));
    edtCodAjuste->SetDataSource(ds);
    edtCodAjuste->SetDataField(QStringLiteral("CODIGO_AJUSTE"));
    edtCodAjuste->setToolTip(QStringLiteral("Código do ajuste da apuração e dedução, conforme a tabela 5.1.1 de Códigos de "
                                            "Ajustes da Apuração do ICMS"));
    edtCodAjuste->setMaxLength(10);
    lblSubItem = new ui::Label(ClientArea, QStringLiteral("lblSubItem"), QStringLiteral("SubItem"));
    txtSubItem = new ui::DBText(ClientArea, QStringLiteral("txtSubItem"));
    txtSubItem->SetDataSource(&DS_Historico);
    txtSubItem->SetDataField(QStringLiteral("Código SubItem"));
    grade->addWidget(lblValor, 2, 0);
    grade->addWidget(edt_Valor, 2, 1);
    grade->addWidget(lblCodAjuste, 2, 2);
    grade->addWidget(edtCodAjuste, 2, 3);
    grade->addWidget(lblSubItem, 2, 4);
    grade->addWidget(txtSubItem, 2, 5);
    grade->setColumnStretch(5, 1);

    // ---- the detail tabs ----
    PGC_Informacoes = new ui::PageControl(ClientArea, QStringLiteral("PGC_Informacoes"));
    TBS_Ressarcimento = PGC_Informacoes->AddPage(QStringLiteral("TBS_Ressarcimento"), QStringLiteral("Ressarcimento"));
    TBS_InfoAdicional =
        PGC_Informacoes->AddPage(QStringLiteral("TBS_InfoAdicional"), QStringLiteral("Informações Adicionais"));
    TBS_Documentos = PGC_Informacoes->AddPage(QStringLiteral("TBS_Documentos"), QStringLiteral("Documentos"));
    corpo->addWidget(PGC_Informacoes, 1);

    // Reimbursement.
    auto* pr = new QVBoxLayout(TBS_Ressarcimento);
    GRB_Ressarcimento = new ui::GroupBox(TBS_Ressarcimento, QStringLiteral("GRB_Ressarcimento"), QStringLiteral("Ressarcimento"));
    pr->addWidget(GRB_Ressarcimento, 1);
    auto* gr = new QGridLayout(GRB_Ressarcimento);
    // An input created with these helpers also has to be named in AplicaTabela and in the lists of
    // B_GravaRessarcimentoClick and B_ExcluiClick, or it will not be opened and closed with the
    // others.
    const auto entrada = [&](const char* nome, const char* campo) {
        auto* e = new ui::DBEdit(GRB_Ressarcimento, QString::fromLatin1(nome));
        e->SetDataSource(&DS_Ressarcimento);
        e->SetDataField(QString::fromLatin1(campo));
        return e;
    };
    const auto data = [&](const char* nome, const char* campo) {
        auto* e = new ui::DBDateEdit(GRB_Ressarcimento, QString::fromLatin1(nome));
        e->SetDataSource(&DS_Ressarcimento);
        e->SetDataField(QString::fromLatin1(campo));
        return e;
    };
    const auto rotulo = [&](const char* t) { return new ui::Label(GRB_Ressarcimento, QString(), QString::fromUtf8(t)); };
    edt_IE = entrada("edt_IE", "IE");
    edt_NF = entrada("edt_NF", "NOTA_FISCAL");
    dte_Inicial = data("dte_Inicial", "DATA_INICIAL");
    dte_Final = data("dte_Final", "DATA_FINAL");
    edt_ValorRessarcimento = entrada("edt_ValorRessarcimento", "VALOR");
    edt_CodigoAutorizacao = entrada("edt_CodigoAutorizacao", "CODIGO_AUTORIZACAO");
    gr->addWidget(rotulo("I.E."), 0, 0);
    gr->addWidget(edt_IE, 0, 1);
    gr->addWidget(rotulo("NF"), 0, 2);
    gr->addWidget(edt_NF, 0, 3);
    gr->addWidget(rotulo("Inicial"), 0, 4);
    gr->addWidget(dte_Inicial, 0, 5);
    gr->addWidget(rotulo("Final"), 0, 6);
    gr->addWidget(dte_Final, 0, 7);
    gr->addWidget(rotulo("Valor"), 1, 0);
    gr->addWidget(edt_ValorRessarcimento, 1, 1);
    gr->addWidget(rotulo("Código de Autorização"), 1, 2);
    gr->addWidget(edt_CodigoAutorizacao, 1, 3, 1, 5);
    B_Adiciona = botao(GRB_Ressarcimento, "B_Adiciona", "", "Inclui Ressarcimento", ui::Glyph::New);
    B_Exclui = botao(GRB_Ressarcimento, "B_Exclui", "", "Exclui Ressarcimento", ui::Glyph::Delete);
    B_GravaRessarcimento = botao(GRB_Ressarcimento, "B_GravaRessarcimento", "", "Gravar Ressarcimento", ui::Glyph::Save);
    auto* botoes = new QHBoxLayout();
    botoes->addWidget(B_Adiciona);
    botoes->addWidget(B_Exclui);
    botoes->addWidget(B_GravaRessarcimento);
    botoes->addStretch(1);
    gr->addLayout(botoes, 2, 0, 1, 8);
    DBGrid1 = new ui::DBGrid(GRB_Ressarcimento, QStringLiteral("DBGrid1"));
    DBGrid1->SetReadOnly(true);
    // AplicaTabela and Q_RessarcimentoAfterOpen address these columns by position, from 0 for IE
    // to 4 for VALOR, so moving or inserting one here means changing both methods.
    DBGrid1->AddColumn(QStringLiteral("IE"), QStringLiteral("I.E."), 130);
    DBGrid1->AddColumn(QStringLiteral("NOTA_FISCAL"), QStringLiteral("Nota Fiscal"), 90);
    DBGrid1->AddColumn(QStringLiteral("DATA_INICIAL"), QStringLiteral("Data"), 90);
    DBGrid1->AddColumn(QStringLiteral("CODIGO_AUTORIZACAO"), QStringLiteral("Código Autorização"), 160);
    DBGrid1->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 100);
    DBGrid1->SetDataSource(&DS_Ressarcimento);
    gr->addWidget(DBGrid1, 3, 0, 1, 8);
    lblSubItens = new ui::Label(GRB_Ressarcimento, QStringLiteral("lblSubItens"),
                                QStringLiteral("Q25: 2.18, 2.19, 7.04, 7.05, 7.06, 7.07, 7.29, 7.30   Q26: 2.10, 2.11   "
                                               "Q27: 7.01, 7.02   Q28: 2.20, 2.21, 2.23, 7.40, 7.41, 7.44, 7.45"));
    lblSubItens->setWordWrap(true);
    gr->addWidget(lblSubItens, 4, 0, 1, 8);

    // Additional information.
    auto* pi = new QVBoxLayout(TBS_InfoAdicional);
    auto* bi = new QHBoxLayout();
    B_AddInfo = botao(TBS_InfoAdicional, "B_AddInfo", "&Adiciona", "Adiciona informação adicional", ui::Glyph::New);
    B_AlteraInfo = botao(TBS_InfoAdicional, "B_AlteraInfo", "A&ltera", "Altera a informação adicional", ui::Glyph::Edit);
    B_ExcluiInfo = botao(TBS_InfoAdicional, "B_ExcluiInfo", "E&xclui", "Exclui a informação adicional", ui::Glyph::Delete);
    bi->addWidget(B_AddInfo);
    bi->addWidget(B_AlteraInfo);
    bi->addWidget(B_ExcluiInfo);
    bi->addStretch(1);
    pi->addLayout(bi);
    CXG_InfoAdicional = new ui::DBGrid(TBS_InfoAdicional, QStringLiteral("CXG_InfoAdicional"));
    CXG_InfoAdicional->SetReadOnly(true);
    CXG_InfoAdicional->setSelectionBehavior(QAbstractItemView::SelectRows);
    CXG_InfoAdicional->AddColumn(QStringLiteral("DOCUMENTO_ARRECADACAO"), QStringLiteral("Documento Arrecadação"), 160);
    CXG_InfoAdicional->AddColumn(QStringLiteral("NUMERO_PROCESSO"), QStringLiteral("Número Processo"), 140);
    CXG_InfoAdicional->AddColumn(QStringLiteral("ORIGEM_PROCESSO"), QStringLiteral("Origem Processo"), 110);
    CXG_InfoAdicional->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 240);
    CXG_InfoAdicional->SetDataSource(&DS_Adicional);
    CXG_InfoAdicional->OnDblClick = [this] { CXG_InfoAdicionalDBTableView1CellDblClick(); };
    pi->addWidget(CXG_InfoAdicional, 1);

    // Documents.
    auto* pd = new QVBoxLayout(TBS_Documentos);
    auto* bd = new QHBoxLayout();
    B_AddDoc = botao(TBS_Documentos, "B_AddDoc", "&Adiciona", "Adiciona documento", ui::Glyph::New);
    B_AlteraDoc = botao(TBS_Documentos, "B_AlteraDoc", "A&ltera", "Altera o documento", ui::Glyph::Edit);
    B_RemoveDoc = botao(TBS_Documentos, "B_RemoveDoc", "&Remove", "Remove o documento", ui::Glyph::Delete);
    bd->addWidget(B_AddDoc);
    bd->addWidget(B_AlteraDoc);
    bd->addWidget(B_RemoveDoc);
    bd->addStretch(1);
    pd->addLayout(bd);
    cxGridDocumentos = new ui::DBGrid(TBS_Documentos, QStringLiteral("cxGridDocumentos"));
    cxGridDocumentos->SetReadOnly(true);
    cxGridDocumentos->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGridDocumentos->AddColumn(QStringLiteral("NUMERO_DOCUMENTO"), QStringLiteral("Documento"), 90);
    cxGridDocumentos->AddColumn(QStringLiteral("DESC_TIPO"), QStringLiteral("Tipo"), 70);
    cxGridDocumentos->AddColumn(QStringLiteral("COD_MODELO"), QStringLiteral("Modelo"), 60);
    cxGridDocumentos->AddColumn(QStringLiteral("SERIE"), QStringLiteral("Série"), 50);
    cxGridDocumentos->AddColumn(QStringLiteral("EMISSAO"), QStringLiteral("Emissão"), 90);
    cxGridDocumentos->AddColumn(QStringLiteral("ID_ENTIDADE_EMITENTE"), QStringLiteral("Emitente"), 80);
    cxGridDocumentos->AddColumn(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Razão Social"), 220);
    cxGridDocumentos->SetDataSource(&DS_Documentos);
    cxGridDocumentos->OnDblClick = [this] { cxGridDocumentosDBTableView1CellDblClick(); };
    pd->addWidget(cxGridDocumentos, 1);

    // ---- queries ----
    const TTipoAjuste tipo = Lista.Tipo();
    const bool extra = DetalheExtraApuracao(vDetalhe);
    // IPI has look-up and search texts of its own, without the blocks that the other kinds switch
    // on and off.
    if (tipo == TTipoAjuste::IPI) {
        SQLHistorico = sqlDaJanela(QStringLiteral("HistoricoIPI"));
        const TGrupoAjuste g = GrupoAjuste(vDetalhe);
        vTipo = g.Tipo;
        vEstorno = g.Estorno;
        SQLConsulta = sqlDaJanela(QStringLiteral("ConsultaIPI"));
    } else {
        // The extra-assessment look-up lists debit and deduction codes marked as such; the code
        // check keeps the group's letter as well.
        const QStringList grupo{QStringLiteral("GRUPO")}, extraBloco{QStringLiteral("EXTRA")};
        // For "Outros Débitos - ICMS" extra is false, so the search text is built with GRUPO on
        // and EXTRA off and is later filled with D and 0. For the extra-assessment group the two
        // blocks change places.
        SQLHistorico = AlternaBlocosTexto(sqlDaJanela(QStringLiteral("HistoricoICMS")), extraBloco, extra);
        SQLConsulta = AlternaBlocosTexto(AlternaBlocosTexto(sqlDaJanela(QStringLiteral("ConsultaICMS")), grupo, !extra),
                                         extraBloco, extra);
        if (extra) {
            // Set directly rather than through GrupoAjuste, which would return another group if
            // Detalhe also contained one of the phrases it tests first.
            vTipo = QStringLiteral("D");
            vEstorno = 0;
        } else {
            const TGrupoAjuste g = GrupoAjuste(vDetalhe);
            vTipo = g.Tipo;
            vEstorno = g.Estorno;
        }
    }
    // Both are fixed letters and flags of this code, never typed text.
    SQLConsulta.replace(QStringLiteral("%TIPO%"), vTipo).replace(QStringLiteral("%ESTORNO%"), QString::number(vEstorno));
    Q_Historico.SetSQL(SQLHistorico);

    Q_Ressarcimento.SetSQL(sqlDaJanela(QStringLiteral("Q_Ressarcimento")));
    Q_Ressarcimento.SetKeyFields(QStringLiteral("ID_RESSARCIMENTO"));
    // With cached updates a posted row reaches the database only through ApplyUpdates, which is
    // why AbreDetalhes and FormClose can still discard pending rows with CancelUpdates. The other
    // two detail queries work the same way.
    Q_Ressarcimento.SetCachedUpdates(true);
    Q_Ressarcimento.SetUpdateObject(&UPD_Ressarcimento);
    Q_Ressarcimento.AfterOpen = [this](sql::Query&) { Q_RessarcimentoAfterOpen(); };
    Q_Ressarcimento.AfterInsert = [this](sql::Query&) { Q_RessarcimentoAfterInsert(); };
    Q_Ressarcimento.BeforePost = [this](sql::Query&) { Q_RessarcimentoBeforePost(); };

    Q_Adicional.SetSQL(sqlDaJanela(QStringLiteral("Q_Adicional")));
    Q_Adicional.SetKeyFields(QStringLiteral("ID_HIST_ICMS_ADICIONAIS"));
    Q_Adicional.SetCachedUpdates(true);
    Q_Adicional.SetUpdateObject(&UPD_Adicional);
    Q_Adicional.AfterInsert = [this](sql::Query&) { Q_AdicionalAfterInsert(); };

    Q_Documentos.SetSQL(sqlDaJanela(QStringLiteral("Q_Documentos")));
    Q_Documentos.SetKeyFields(QStringLiteral("ID_HISTORICO_ICMS_DOC"));
    Q_Documentos.SetCachedUpdates(true);
    Q_Documentos.SetUpdateObject(&UPD_Documentos);
    Q_Documentos.BeforeOpen = [this](sql::Query&) { Q_DocumentosBeforeOpen(); };
    Q_Documentos.AfterInsert = [this](sql::Query&) { Q_DocumentosAfterInsert(); };
    Q_Documentos.BeforePost = [this](sql::Query&) { Q_DocumentosBeforePost(); };

    // ---- handlers ----
    edt_Codigo->OnExit = [this] { edt_CodigoExit(); };
    edt_Codigo->OnKeyDown = [this](QKeyEvent* k, bool& h) { edt_CodigoKeyDown(k, h); };
    b_Historico->OnClick = [this] { b_HistoricoClick(); };
    edt_Valor->OnEnter = [this] { edt_ValorEnter(); };
    // The adjustment code field shares the handler of the value field, so entering either one
    // switches the value to its typing format.
    edtCodAjuste->OnEnter = [this] { edt_ValorEnter(); };
    B_Adiciona->OnClick = [this] { B_AdicionaClick(); };
    B_Exclui->OnClick = [this] { B_ExcluiClick(); };
    B_GravaRessarcimento->OnClick = [this] { B_GravaRessarcimentoClick(); };
    B_AddInfo->OnClick = [this] { B_AddInfoClick(); };
    B_AlteraInfo->OnClick = [this] { B_AlteraInfoClick(); };
    B_ExcluiInfo->OnClick = [this] { B_ExcluiInfoClick(); };
    B_AddDoc->OnClick = [this] { B_AddDocClick(); };
    B_AlteraDoc->OnClick = [this] { B_AlteraDocClick(); };
    B_RemoveDoc->OnClick = [this] { B_RemoveDocClick(); };

    FirstTabField = edt_Codigo;
    FormCreate();
}

TF_ApuracaoICMSInserirCadHistorico::~TF_ApuracaoICMSInserirCadHistorico()
{
    // The hooks hold this, and the queries are members that are destroyed only after this body has
    // run. Clearing the hooks keeps any event raised meanwhile from reaching a half-destroyed
    // window.
    for (sql::Query* q : {&Q_Ressarcimento, &Q_Adicional, &Q_Documentos}) {
        q->AfterOpen = nullptr;
        q->AfterInsert = nullptr;
        q->BeforePost = nullptr;
        q->BeforeOpen = nullptr;
    }
}

void TF_ApuracaoICMSInserirCadHistorico::FormCreate() { PGC_Informacoes->SetActivePage(TBS_Ressarcimento); }

// MainTable is a pointer here, unlike Lista.MainTable, and a null one counts as not editing.
bool TF_ApuracaoICMSInserirCadHistorico::editandoEntrada() const { return MainTable && editando(*MainTable); }

// Gives the id that the detail rows refer to, or 0 when there is none: list closed, no row, column
// absent as for other kinds, or a null value. An empty list in Insert state still counts, because
// the new row already got its id from MainTableNewRecord.
qint64 TF_ApuracaoICMSInserirCadHistorico::IdItem() const
{
    sql::Query& q = Lista.MainTable;
    if (!q.Active() || (q.IsEmpty() && q.State() != sql::DataSetState::Insert))
        return 0;
    sql::Field* f = q.FindField(QStringLiteral("ID_APURACAO_ICMS_ITEM"));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Common way out of a failed check: message, focus, then ui::Abort. Callers rely on not getting
// control back, so the code after a call may assume that the check has passed. An empty Texto
// skips the box for callers that have shown their own message.
void TF_ApuracaoICMSInserirCadHistorico::Recusa(const QString& Texto, const QString& Titulo, QWidget* Foco)
{
    if (!Texto.isEmpty())
        ui::MessageBoxCaption(Texto, Titulo, ui::MsgType::Warning, ui::mbOK);
    // The focus moves only to a control that can take it; a hidden or disabled one is passed over
    // and the refusal still goes through.
    if (Foco && Foco->isEnabled() && Foco->isVisible() && Foco->focusPolicy() != Qt::NoFocus)
        Foco->setFocus();
    ui::Abort();
}

// Does more than test: it reopens Q_Historico for the entry's current code, which refreshes the
// description and sub-item on screen and leaves the row found for B_AdicionaClick and the list's
// messages to read. Without a code the look-up stays closed and the answer is false.
bool TF_ApuracaoICMSInserirCadHistorico::HistoricoExiste()
{
    sql::Field& codigo = Lista.MainTable.FieldByName(QStringLiteral("Código"));
    Q_Historico.Close();
    if (codigo.IsNull())
        return false;
    // TIPO is optional in the statement, whereas the two parameters below are expected in every
    // variant.
    if (sql::Param* p = Q_Historico.FindParam(QStringLiteral("TIPO")))
        p->SetString(vTipo);
    Q_Historico.ParamByName(QStringLiteral("ESTORNO")).SetInteger(vEstorno);
    Q_Historico.ParamByName(QStringLiteral("ID_HISTORICO")).SetInteger(codigo.AsInteger());
    Q_Historico.Open();
    return !Q_Historico.IsEmpty();
}

bool TF_ApuracaoICMSInserirCadHistorico::VerificaOrigemItem(qint64 IdItem)
{
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(sqlDaJanela(QStringLiteral("OrigemItem")));
    q.ParamByName(QStringLiteral("ID_APURACAO_ICMS_ITEM")).SetInteger(IdItem);
    q.Open();
    // Only a stored origin of exactly "U" answers false. An item that is not found, such as a new
    // entry that has not been saved, answers true, so FormShow offers the additional information
    // and document tabs for it.
    return q.IsEmpty() || q.Fields(0).AsString() != QStringLiteral("U");
}

void TF_ApuracaoICMSInserirCadHistorico::PeriodoPrincipal(QDate& inicial, QDate& final)
{
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(sqlDaJanela(QStringLiteral("PeriodoPrincipal")));
    q.ParamByName(QStringLiteral("ID_APURACAO_ICMS")).SetInteger(vIdApuracao);
    q.Open();
    // Without a row both dates keep the values the caller gave them; Q_RessarcimentoAfterInsert
    // passes null dates, so its fields then receive null dates.
    if (q.IsEmpty())
        return;
    inicial = q.Fields(0).AsDate();
    final = q.Fields(1).AsDate();
}

void TF_ApuracaoICMSInserirCadHistorico::AbreDetalhes()
{
    // The id is read once, so all three detail sets are opened for the same entry.
    const qint64 id = IdItem();
    for (sql::Query* q : {&Q_Ressarcimento, &Q_Adicional, &Q_Documentos}) {
        // Pending rows are dropped before the parameter changes, so that none of them is carried
        // over into the details of another entry.
        q->CancelUpdates();
        q->Close();
        if (sql::Param* p = q->FindParam(QStringLiteral("ID_APURACAO_ICMS_ITEM")))
            p->SetInteger(id);
        q->Open();
    }
}

// ---- window ----

void TF_ApuracaoICMSInserirCadHistorico::FormShow()
{
    // One window object serves every entry of the list, so each showing first undoes what an
    // earlier one may have locked. The order from here on matters: general state, base class,
    // layout for the kind, lock for a copy and finally the lock for generated entries, each step
    // overriding the one before.
    memo_Observacao->setReadOnly(false);
    memo_Observacao->setEnabled(true);
    edt_Codigo->setEnabled(true);
    edt_Codigo->setReadOnly(false);
    // In Qt isEnabled also depends on the parents: inside a disabled ClientArea the code field
    // answers false even right after setEnabled(true), and these controls then follow it.
    for (QWidget* w : std::initializer_list<QWidget*>{edt_Valor, edtCodAjuste, b_Historico})
        w->setEnabled(edt_Codigo->isEnabled());
    Grava1->setEnabled(edt_Codigo->isEnabled());
    B_Grava->setEnabled(true);

    TF_DetailGrid5::FormShow();
    // Fills in the description and sub-item for the row being shown. A new row has no code yet, so
    // this only closes the look-up, without a warning.
    ui::Run([this] { edt_CodigoExit(); });
    if (edt_Codigo->isEnabled())
        edt_Codigo->setFocus();

    const bool ipi = Lista.Tipo() == TTipoAjuste::IPI;
    for (QWidget* w : std::initializer_list<QWidget*>{lblCodAjuste, edtCodAjuste, lblSubItem, txtSubItem})
        w->setVisible(!ipi);

    sql::Query& entrada = Lista.MainTable;
    if (!TipoICMS()) {
        // The compact layout: no detail tabs.
        PGC_Informacoes->setVisible(false);
        GRB_Ressarcimento->setVisible(false);
        setMinimumSize(642, 245);
        resize(642, 245);
    } else {
        PGC_Informacoes->setVisible(true);
        GRB_Ressarcimento->setVisible(true);
        setMinimumSize(699, 606);
        // Grows a window that is too small for the tabs but keeps a larger one: 800 by 500 becomes
        // 800 by 606.
        resize(std::max(width(), 699), std::max(height(), 606));
        const bool origem = VerificaOrigemItem(IdItem());
        PGC_Informacoes->SetTabVisible(TBS_InfoAdicional, origem);
        PGC_Informacoes->SetTabVisible(TBS_Documentos, origem);
        AbreDetalhes();
        // A copy seen from the principal is for viewing only; in the partial's own window, or when
        // the row is not a copy, the entry can be changed.
        if (Lista.vParcial == 1 || !Lista.CopiaDaParcial()) {
            HabilitaControles(ClientArea, true);
            Grava1->setEnabled(true);
            B_Grava->setEnabled(true);
            // The call above has enabled the whole area, so the two dates are closed again here.
            // Q_RessarcimentoAfterInsert fills them from the assessment's period, and AplicaTabela
            // opens them only for Q26.
            for (ui::DBDateEdit* d : {dte_Inicial, dte_Final}) {
                d->setEnabled(false);
                ui::SetColor(d, ui::clMenu);
            }
        } else {
            HabilitaControles(ClientArea, false);
            B_Sair->setEnabled(true);
            Sair1->setEnabled(true);
            Grava1->setEnabled(false);
            B_Grava->setEnabled(false);
            B_Novo->setEnabled(false);
        }
    }

    // Comes last so that this lock wins over everything enabled above. FindField allows for a list
    // without the column.
    sql::Field* automatico = entrada.FindField(QStringLiteral("AUTOMATICO"));
    if (automatico && automatico->AsInteger() == 1) {
        // Made by the generation: shown only.
        HabilitaControles(ClientArea, false);
        B_Sair->setEnabled(true);
        Sair1->setEnabled(true);
        for (QWidget* w : std::initializer_list<QWidget*>{edt_Codigo, edt_Valor, edtCodAjuste, b_Historico})
            w->setEnabled(false);
        Grava1->setEnabled(false);
        B_Grava->setEnabled(false);
        B_Novo->setEnabled(false);
        // Enabled but read-only, so that a long text can still be scrolled and selected, which a
        // disabled control would not allow.
        memo_Observacao->setEnabled(true);
        memo_Observacao->setReadOnly(true);
    }
}

void TF_ApuracaoICMSInserirCadHistorico::FormClose(bool& canClose)
{
    // The base class decides first. If it refuses to close, all data stays as it is and the user
    // can go on editing.
    TF_DetailGrid5::FormClose(canClose);
    if (!canClose)
        return;
    // Only rows that were not yet applied are lost here; reimbursements stored through their own
    // buttons are already in the database.
    for (sql::Query* q : {&Q_Ressarcimento, &Q_Adicional, &Q_Documentos}) {
        q->CancelUpdates();
        q->Close();
    }
    Q_Historico.Close();
    // The list shares this table, so an abandoned row must not stay in it. Closing and reopening
    // makes the grid show what is stored.
    Lista.MainTable.CancelUpdates();
    Lista.MainTable.Close();
    Lista.MainTable.Open();
}

// ---- historic code ----

void TF_ApuracaoICMSInserirCadHistorico::edt_CodigoExit()
{
    sql::Field* codigo = Lista.MainTable.FindField(QStringLiteral("Código"));
    // Closing the look-up also removes the previous code's description from the screen.
    if (edt_Codigo->Text().trimmed().isEmpty() || !codigo || codigo->IsNull()) {
        Q_Historico.Close();
        return;
    }
    // Only warns and brings the focus back. The binding refusal of an unknown code is in the
    // list's MainTableBeforePost, so a row cannot be posted just because this warning was ignored.
    if (!HistoricoExiste()) {
        ui::MessageBoxCaption(QStringLiteral("Histórico não cadastrado."), QStringLiteral("Advertência"),
                              ui::MsgType::Warning, ui::mbOK);
        if (edt_Codigo->isEnabled() && edt_Codigo->isVisible())
            edt_Codigo->setFocus();
    }
}

void TF_ApuracaoICMSInserirCadHistorico::edt_CodigoKeyDown(QKeyEvent* Key, bool& handled)
{
    // F3 stands for the search button and does nothing while that is disabled, as for a generated
    // entry. Marking the key as handled tells the field that nothing is left to do with it.
    if (Key->key() == Qt::Key_F3 && b_Historico->isEnabled()) {
        handled = true;
        b_Historico->Click();
    }
}

void TF_ApuracaoICMSInserirCadHistorico::b_HistoricoClick()
{
    if (edt_Codigo->isEnabled() && edt_Codigo->isVisible())
        edt_Codigo->setFocus();
    const QVariant v = F_PesquisaGlobal5->Open(SQLConsulta, 1, 2, 3, TF_PesquisaGlobal5::pgWordSearch, QString());
    // No value means that nothing was chosen; the entry stays untouched and is not put into edit
    // mode.
    if (!v.isValid() || v.isNull())
        return;
    sql::Query& q = Lista.MainTable;
    // The field can be written only while the row is being edited. A new row is already in Insert
    // state and must stay there, so Edit is called only outside both states.
    if (!editando(q))
        q.Edit();
    q.FieldByName(QStringLiteral("Código")).SetValue(v);
    // Called directly because the code was set by the program and not typed, so the description
    // has to be looked up here.
    edt_CodigoExit();
}

void TF_ApuracaoICMSInserirCadHistorico::edt_ValorEnter()
{
    // Drops the thousands separators while the value is typed. The list's MainTableAfterOpen puts
    // them back when the table is next opened, which FormClose brings about.
    if (sql::Field* f = Lista.MainTable.FindField(QStringLiteral("Valor")))
        f->SetDisplayFormat(QStringLiteral("0.00;-0.00"));
}

// ---- reimbursement ----

void TF_ApuracaoICMSInserirCadHistorico::HabilitaRessarcimento(QWidget* w, bool on, bool limpa)
{
    // Opens or closes one reimbursement input and colours it to match. With limpa, an input being
    // closed also has its field emptied, so that a value the chosen table does not use is not
    // stored. Emptying needs a row in Edit or Insert state and is skipped otherwise.
    w->setEnabled(on);
    ui::SetColor(w, on ? ui::clWindow : ui::clMenu);
    if (!limpa || on || !editando(Q_Ressarcimento))
        return;
    // The inputs arrive as plain widgets; the cast finds the data-aware side, and a widget without
    // one or without a bound field is simply left alone.
    auto* d = dynamic_cast<ui::DataAware*>(w);
    if (d && d->Field())
        d->Field()->Clear();
}

// Fits inputs and grid to one reimbursement table. The first row of flags opens inputs, the second
// shows columns. For Q27 the registration, invoice and value are open, while the dates and
// authorization code are closed and, with Limpa, emptied. An empty Tabela leaves every flag false,
// which closes all inputs and hides all columns.
void TF_ApuracaoICMSInserirCadHistorico::AplicaTabela(const QString& Tabela, bool Limpa)
{
    // Columns: I.E., Nota Fiscal, Data, Código Autorização, Valor.
    bool ie = false, nf = false, datas = false, autorizacao = false, valor = false;
    bool vIe = false, vNf = false, vData = false, vAut = false, vValor = false;
    if (Tabela == QStringLiteral("Q25")) {
        DBGrid1->Columns(0).SetCaption(QStringLiteral("I.E."));
        ie = valor = true;
        vIe = vValor = true;
    } else if (Tabela == QStringLiteral("Q26")) {
        DBGrid1->Columns(0).SetCaption(QStringLiteral("I.E.Substituído"));
        ie = nf = datas = valor = true;
        vIe = vNf = vData = vValor = true;
    } else if (Tabela == QStringLiteral("Q27")) {
        DBGrid1->Columns(0).SetCaption(QStringLiteral("I.E.Substituído"));
        ie = nf = valor = true;
        vIe = vNf = vValor = true;
    } else if (Tabela == QStringLiteral("Q28")) {
        autorizacao = valor = true;
        vAut = vValor = true;
    }
    DBGrid1->Columns(0).SetVisible(vIe);
    DBGrid1->Columns(1).SetVisible(vNf);
    DBGrid1->Columns(2).SetVisible(vData);
    DBGrid1->Columns(3).SetVisible(vAut);
    DBGrid1->Columns(4).SetVisible(vValor);
    // Q28 keeps the registration as it is; every other table clears what it does not use.
    HabilitaRessarcimento(edt_IE, ie, Limpa && Tabela != QStringLiteral("Q28") && !ie);
    HabilitaRessarcimento(edt_NF, nf, Limpa);
    HabilitaRessarcimento(dte_Inicial, datas, Limpa);
    HabilitaRessarcimento(dte_Final, datas, Limpa);
    HabilitaRessarcimento(edt_CodigoAutorizacao, autorizacao, Limpa);
    HabilitaRessarcimento(edt_ValorRessarcimento, valor, Limpa);
}

void TF_ApuracaoICMSInserirCadHistorico::B_AdicionaClick()
{
    // Called for its effect, not its answer: it puts Q_Historico on the entry's current code,
    // whose sub-item is read next.
    HistoricoExiste();
    const sql::Field* sub = Q_Historico.Active() && !Q_Historico.IsEmpty()
                                ? Q_Historico.FindField(QStringLiteral("Código SubItem"))
                                : nullptr;
    // 2.18 * 100 can miss 218 by a tiny fraction in floating point; rounding makes it exactly 218,
    // as TabelaDoSubItem expects. No row, no column or a null sub-item gives 0 and ends in the
    // error below.
    const qint64 centesimos = sub && !sub->IsNull() ? qRound64(sub->AsFloat() * 100) : 0;
    if (centesimos == 0) {
        ui::ShowError(QStringLiteral("Não existe SubItem para ressarcimento!"));
        return;
    }
    HabilitaRessarcimento(edt_IE, true, false);
    HabilitaRessarcimento(edt_ValorRessarcimento, true, false);
    // The row belongs to a stored entry.
    if (editandoEntrada()) {
        // Saving runs the list's checks, and a refusal there aborts before any reimbursement row
        // is started. Edit then puts the entry back into editing, and AbreDetalhes rereads the
        // details for its id.
        Grava();
        MainTable->Edit();
        AbreDetalhes();
    }
    if (!Q_Ressarcimento.Active())
        Q_Ressarcimento.Open();
    Q_Ressarcimento.Append();
    // Chosen after Append but before any post, because Q_RessarcimentoBeforePost writes this value
    // into the row.
    Tipo_Tabela = TabelaDoSubItem(centesimos);
    if (Tipo_Tabela.isEmpty()) {
        // The sub-item belongs to none of the four tables, so the row just appended is withdrawn
        // and all inputs are closed.
        Q_Ressarcimento.Cancel();
        AplicaTabela(QString(), false);
        return;
    }
    // Needs the new row in Insert state, as otherwise nothing would be emptied. Append has already
    // filled in the period dates: for Q25 they are removed again here, for Q26 they stay.
    AplicaTabela(Tipo_Tabela, true);
    // Q28 does not use the registration, so typing starts at the authorization code there.
    QWidget* foco = edt_IE->isEnabled() ? static_cast<QWidget*>(edt_IE) : edt_CodigoAutorizacao;
    if (foco->isVisible())
        foco->setFocus();
}

void TF_ApuracaoICMSInserirCadHistorico::Q_RessarcimentoAfterInsert()
{
    // Gives a new row its key, its parent entry and the assessment's period as first dates.
    // AplicaTabela runs afterwards and empties the dates for tables that do not use them.
    Q_Ressarcimento.FieldByName(QStringLiteral("ID_RESSARCIMENTO"))
        .SetInteger(ProximoSequencial(QStringLiteral("TORVA_FIS.SQ_RESSARCIMENTO")));
    Q_Ressarcimento.FieldByName(QStringLiteral("ID_APURACAO_ICMS_ITEM")).SetInteger(IdItem());
    QDate inicial, final;
    PeriodoPrincipal(inicial, final);
    Q_Ressarcimento.FieldByName(QStringLiteral("DATA_INICIAL")).SetDate(inicial);
    Q_Ressarcimento.FieldByName(QStringLiteral("DATA_FINAL")).SetDate(final);
}

void TF_ApuracaoICMSInserirCadHistorico::Q_RessarcimentoBeforePost()
{
    // Stamps the row with the table that B_AdicionaClick chose. Q_RessarcimentoAfterOpen reads it
    // back later to decide which columns to show.
    Q_Ressarcimento.FieldByName(QStringLiteral("TIPO_TABELA")).SetString(Tipo_Tabela);
}

void TF_ApuracaoICMSInserirCadHistorico::B_GravaRessarcimentoClick()
{
    // Moving the focus away from the input being typed in lets it hand its text to the field
    // before the row is posted.
    if (DBGrid1->isVisible())
        DBGrid1->setFocus();
    if (editando(Q_Ressarcimento)) {
        // Post only places the row in the update cache; ApplyUpdates sends it to the database.
        // Without the second call the row would be dropped by the next CancelUpdates.
        Q_Ressarcimento.Post();
        Q_Ressarcimento.ApplyUpdates();
    }
    // Closes all inputs without emptying them, since the row is now stored. They open again
    // through B_AdicionaClick.
    for (QWidget* w : std::initializer_list<QWidget*>{edt_IE, edt_NF, dte_Inicial, dte_Final, edt_CodigoAutorizacao,
                                                      edt_ValorRessarcimento})
        HabilitaRessarcimento(w, false, false);
}

void TF_ApuracaoICMSInserirCadHistorico::B_ExcluiClick()
{
    if (!Q_Ressarcimento.Active() || Q_Ressarcimento.IsEmpty())
        return;
    // The deletion is applied at once and does not wait for the entry to be saved.
    Q_Ressarcimento.Delete();
    Q_Ressarcimento.ApplyUpdates();
    for (QWidget* w : std::initializer_list<QWidget*>{edt_IE, edt_NF, dte_Inicial, dte_Final, edt_CodigoAutorizacao,
                                                      edt_ValorRessarcimento})
        HabilitaRessarcimento(w, false, false);
    // Reopening runs Q_RessarcimentoAfterOpen, which fits the grid to what is left: when the last
    // row is gone, all columns are hidden.
    Q_Ressarcimento.Close();
    Q_Ressarcimento.Open();
}

void TF_ApuracaoICMSInserirCadHistorico::Q_RessarcimentoAfterOpen()
{
    Q_Ressarcimento.FieldByName(QStringLiteral("IE")).SetEditMask(QStringLiteral("999.999.999.999"));
    Q_Ressarcimento.FieldByName(QStringLiteral("VALOR")).SetDisplayFormat(QStringLiteral(",0.00"));
    // The row that is current right after opening decides the columns for the whole grid.
    const QString tabela =
        Q_Ressarcimento.IsEmpty() ? QString() : Q_Ressarcimento.FieldByName(QStringLiteral("TIPO_TABELA")).AsString();
    if (tabela == QStringLiteral("Q25") || tabela == QStringLiteral("Q26") || tabela == QStringLiteral("Q27") ||
        tabela == QStringLiteral("Q28")) {
        // Only the grid follows the stored table here; the inputs keep their state.
        const bool ie = tabela != QStringLiteral("Q28"), nf = tabela == QStringLiteral("Q26") || tabela == QStringLiteral("Q27");
        if (tabela != QStringLiteral("Q28"))
            DBGrid1->Columns(0).SetCaption(tabela == QStringLiteral("Q25") ? QStringLiteral("I.E.")
                                                                           : QStringLiteral("I.E.Substituído"));
        DBGrid1->Columns(0).SetVisible(ie);
        DBGrid1->Columns(1).SetVisible(nf);
        DBGrid1->Columns(2).SetVisible(tabela == QStringLiteral("Q26"));
        DBGrid1->Columns(3).SetVisible(tabela == QStringLiteral("Q28"));
        DBGrid1->Columns(4).SetVisible(true);
    } else {
        // With no rows or another table text there is nothing to lay out, so all columns stay
        // hidden until AplicaTabela shows those of a new row.
        for (int i = 0; i < DBGrid1->ColumnCount(); ++i)
            DBGrid1->Columns(i).SetVisible(false);
    }
    B_Adiciona->setEnabled(true);
    B_Exclui->setEnabled(true);
}

// ---- additional information and documents ----

void TF_ApuracaoICMSInserirCadHistorico::Q_AdicionalAfterInsert()
{
    // Set in the hook, so any way of appending a row gets a key and its parent entry.
    // ORIGEM_PROCESSO starts at 0 instead of null.
    Q_Adicional.FieldByName(QStringLiteral("ID_HIST_ICMS_ADICIONAIS"))
        .SetInteger(ProximoSequencial(QStringLiteral("TORVA_FIS.SQ_HIST_ICMS_INF_ADICIONAL")));
    Q_Adicional.FieldByName(QStringLiteral("ID_APURACAO_ICMS_ITEM")).SetInteger(IdItem());
    Q_Adicional.FieldByName(QStringLiteral("ORIGEM_PROCESSO")).SetInteger(0);
}

void TF_ApuracaoICMSInserirCadHistorico::B_AddInfoClick()
{
    // The editing window lives only for this call; the unique_ptr frees it even when NovoRegistro
    // leaves by exception. The same holds for the other handlers of this tab.
    std::unique_ptr<TF_ApuracaoICMSInserirInfoAdicional> j(new TF_ApuracaoICMSInserirInfoAdicional(*this));
    if (!Q_Adicional.Active())
        Q_Adicional.Open();
    j->NovoRegistro(Q_Adicional);
}

void TF_ApuracaoICMSInserirCadHistorico::B_AlteraInfoClick()
{
    if (!Q_Adicional.Active() || Q_Adicional.IsEmpty())
        return;
    std::unique_ptr<TF_ApuracaoICMSInserirInfoAdicional> j(new TF_ApuracaoICMSInserirInfoAdicional(*this));
    j->AlteraRegistro(Q_Adicional);
}

void TF_ApuracaoICMSInserirCadHistorico::B_ExcluiInfoClick()
{
    if (!Q_Adicional.Active() || Q_Adicional.IsEmpty())
        return;
    std::unique_ptr<TF_ApuracaoICMSInserirInfoAdicional> j(new TF_ApuracaoICMSInserirInfoAdicional(*this));
    j->ExcluiRegistro(Q_Adicional);
}

void TF_ApuracaoICMSInserirCadHistorico::CXG_InfoAdicionalDBTableView1CellDblClick() { B_AlteraInfo->Click(); }

void TF_ApuracaoICMSInserirCadHistorico::Q_DocumentosBeforeOpen()
{
    // Set at every opening, so a plain Close and Open in the document handlers shows the documents
    // of the current entry without going through AbreDetalhes.
    Q_Documentos.ParamByName(QStringLiteral("ID_APURACAO_ICMS_ITEM")).SetInteger(IdItem());
}

void TF_ApuracaoICMSInserirCadHistorico::Q_DocumentosAfterInsert()
{
    // Type and issue date get starting values here. Number, model and issuer get none, and
    // Q_DocumentosBeforePost insists on them.
    Q_Documentos.FieldByName(QStringLiteral("ID_HISTORICO_ICMS_DOC"))
        .SetInteger(ProximoSequencial(QStringLiteral("TORVA_FIS.SQ_HIST_ICMS_DOCS")));
    Q_Documentos.FieldByName(QStringLiteral("ID_APURACAO_ICMS_ITEM")).SetInteger(IdItem());
    Q_Documentos.FieldByName(QStringLiteral("TIPO")).SetString(QStringLiteral("E"));
    Q_Documentos.FieldByName(QStringLiteral("EMISSAO")).SetDate(QDate::currentDate());
}

void TF_ApuracaoICMSInserirCadHistorico::Q_DocumentosBeforePost()
{
    // Shows the reason and aborts, so the first failing check stops the post and the user sees one
    // message at a time.
    const auto recusa = [](const char* texto) {
        ui::ShowWarning(QString::fromUtf8(texto));
        ui::Abort();
    };
    sql::Field& numero = Q_Documentos.FieldByName(QStringLiteral("NUMERO_DOCUMENTO"));
    // A null number is refused in the same way as 0 or a negative one.
    if (numero.IsNull() || numero.AsFloat() <= 0)
        recusa("O Número do Documento é obrigatório e/ou não pode ser zero.");
    if (Q_Documentos.FieldByName(QStringLiteral("MODELO")).IsNull())
        recusa("Atenção. É obrigatório informar o Modelo do documento. Por Favor, Verifique!");
    if (Q_Documentos.FieldByName(QStringLiteral("ID_ENTIDADE_EMITENTE")).IsNull())
        recusa("É obrigatorio informar o Emitente/Destinatário. Por Favor, Verifique!");
    if (Q_Documentos.FieldByName(QStringLiteral("EMISSAO")).IsNull())
        recusa("É obrigatório informar a Data de Emissão. Por Favor, Verifique!");
}

void TF_ApuracaoICMSInserirCadHistorico::B_AddDocClick()
{
    // Rereads the documents on every way out of the handler, by return or by exception, after
    // dropping what was not applied. Open goes through ui::Run because an exception escaping from
    // a destructor would end the program.
    struct Reabre {
        sql::Query& q;
        ~Reabre()
        {
            q.CancelUpdates();
            q.Close();
            ui::Run([this] { q.Open(); });
        }
    };
    std::unique_ptr<TF_ApuracaoICMSInserirDocumentos> j(new TF_ApuracaoICMSInserirDocumentos(*this));
    // Declared after j, so C++ destroys it first: the documents are reread while the window that
    // was working on them still exists.
    Reabre r{Q_Documentos};
    if (!Q_Documentos.Active())
        Q_Documentos.Open();
    j->NovoRegistro(Q_Documentos);
}

void TF_ApuracaoICMSInserirCadHistorico::B_AlteraDocClick()
{
    if (!Q_Documentos.Active() || Q_Documentos.IsEmpty())
        return;
    struct Reabre {
        sql::Query& q;
        ~Reabre()
        {
            // Reopening loses the position, so the id is read before the query is closed and
            // Locate then returns to the same document. With no current row the id is invalid and
            // the position stays where Open puts it.
            const QVariant id = q.Active() && !q.IsEmpty() ? q.FieldByName(QStringLiteral("ID_HISTORICO_ICMS_DOC")).Value()
                                                           : QVariant();
            q.CancelUpdates();
            q.Close();
            ui::Run([&] {
                q.Open();
                if (id.isValid())
                    q.Locate(QStringLiteral("ID_HISTORICO_ICMS_DOC"), id);
            });
        }
    };
    std::unique_ptr<TF_ApuracaoICMSInserirDocumentos> j(new TF_ApuracaoICMSInserirDocumentos(*this));
    Reabre r{Q_Documentos};
    j->AlteraRegistro(Q_Documentos);
}

void TF_ApuracaoICMSInserirCadHistorico::B_RemoveDocClick()
{
    if (!Q_Documentos.Active() || Q_Documentos.IsEmpty())
        return;
    std::unique_ptr<TF_ApuracaoICMSInserirDocumentos> j(new TF_ApuracaoICMSInserirDocumentos(*this));
    j->ExcluiRegistro(Q_Documentos);
    // Rereads without restoring a position, unlike B_AlteraDocClick, because the row that was
    // current may be gone.
    Q_Documentos.Close();
    Q_Documentos.Open();
}

void TF_ApuracaoICMSInserirCadHistorico::cxGridDocumentosDBTableView1CellDblClick() { B_AlteraDoc->Click(); }
