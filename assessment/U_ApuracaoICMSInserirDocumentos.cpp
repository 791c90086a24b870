/*
 * Edits one document attached to an ICMS adjustment entry, together with its materials and the
 * part of the adjustment each one carries. The header controls write into the document row of the
 * entry window, reached through documento(), while the items live in Q_Itens, a cached-update
 * query of this window that is opened for that document's id. Look-up buttons put a code into the
 * row and then run the matching exit handler, which fills in the description. Storing runs from
 * parent to child: entry, document, item. Item changes are applied as soon as they are made, not
 * when the document is saved, and new, save and exit all stop while an item has no value.
 */
#include "U_ApuracaoICMSInserirDocumentos.h"

#include "C_PesquisaGlobal5.h"
#include "U_ApuracaoICMSInserirCadHistorico.h"
#include "U_ApuracaoIcmsIPI.h"
#include "U_Funcoes.h"

#include "ui/Dialogs.h"
#include "ui/Formats.h"
#include "ui/Handler.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The name is appended to this window's prefix, so "Q_Itens" asks for
// "U_ApuracaoICMSInserirDocumentos/Q_Itens". Names must be plain Latin-1.
QString sqlDaJanela(const char* nome)
{
    return TextoSQLApuracao(QStringLiteral("U_ApuracaoICMSInserirDocumentos/") + QLatin1String(nome));
}

// Insert counts as well as Edit, so callers that test this first do not call Edit() on a row that
// is still being inserted.
bool editando(const sql::Query& q)
{
    return q.State() == sql::DataSetState::Edit || q.State() == sql::DataSetState::Insert;
}

// An amount in cents as the messages show it: its shortest form with a decimal comma.
QString textoValor(qint64 centavos) { return ui::DisplayText(QVariant(double(centavos) / 100.0)); }

// Amounts are summed and compared as whole cents because doubles drift: 0.1 + 0.2 is not exactly
// 0.3, while 10 + 20 is 30. A null amount counts as zero.
qint64 centavos(const sql::Field& f) { return f.IsNull() ? 0 : qRound64(f.AsFloat() * 100.0); }

}  // namespace

// The entry window is both the owner and the source of the document row. It is kept by reference,
// so it has to outlive this window.
TF_ApuracaoICMSInserirDocumentos::TF_ApuracaoICMSInserirDocumentos(TF_ApuracaoICMSInserirCadHistorico& Entrada_)
    : TF_DetailGrid5(&Entrada_), Entrada(Entrada_), Q_Itens(QStringLiteral("Data_Base")), DS_Itens(&Q_Itens)
{
    setObjectName(QStringLiteral("F_ApuracaoICMSInserirDocumentos"));
    SetCaption(QStringLiteral("Detalhes Documentos"));
    SetClientSize(648, 515);
    setMinimumSize(648, 515);
    // This data source belongs to the entry window, so whatever is typed in the header controls
    // lands in that window's document row and no copy is kept here.
    sql::DataSource* ds = &Entrada.DS_Documentos;
    // A max of 0 sets no length limit on the control.
    const auto edit = [&](const char* nome, const char* campo, int max = 0) {
        auto* e = new ui::DBEdit(ClientArea, QString::fromLatin1(nome));
        e->SetDataSource(ds);
        e->SetDataField(QString::fromLatin1(campo));
        if (max > 0)
            e->setMaxLength(max);
        return e;
    };
    const auto texto = [&](const char* nome, const char* campo) {
        auto* t = new ui::DBText(ClientArea, QString::fromLatin1(nome));
        t->SetDataSource(ds);
        t->SetDataField(QString::fromLatin1(campo));
        QFont f = t->font();
        f.setBold(true);
        t->setFont(f);
        ui::SetFontColor(t, ui::clNavy);
        return t;
    };
    const auto rotulo = [this](const char* t) { return new ui::Label(ClientArea, QString(), QString::fromUtf8(t)); };

    DBEDocumento = edit("DBEDocumento", "NUMERO_DOCUMENTO");
    // The captions pair by position with the stored values: "Entrada" stores E and "Saída" stores
    // S. The handlers below test for index 0, so the order of both lists matters.
    DBRDG_Tipo = new ui::DBRadioGroup(ClientArea, QStringLiteral("DBRDG_Tipo"), QString(),
                                      {QStringLiteral("Entrada"), QStringLiteral("Saída")},
                                      {QStringLiteral("E"), QStringLiteral("S")});
    DBRDG_Tipo->SetColumns(2);
    DBRDG_Tipo->setFlat(true);
    DBRDG_Tipo->SetDataSource(ds);
    DBRDG_Tipo->SetDataField(QStringLiteral("TIPO"));
    lblEmitente = new ui::Label(ClientArea, QStringLiteral("lblEmitente"), QStringLiteral("Emitente"));
    DBEEmitente = edit("DBEEmitente", "ID_ENTIDADE_EMITENTE");
    B_Emitente = new ui::SpeedButton(ClientArea, QStringLiteral("B_Emitente"), QString(), QStringLiteral("Pesquisa"),
                                     ui::Glyph::Find);
    DBTRazaoSocial = texto("DBTRazaoSocial", "RAZAO_SOCIAL");
    DBESerie = edit("DBESerie", "SERIE", 4);
    DBESubSerie = edit("DBESubSerie", "SUBSERIE", 3);
    DBEModelo = edit("DBEModelo", "MODELO");
    B_Modelo = new ui::SpeedButton(ClientArea, QStringLiteral("B_Modelo"), QString(), QStringLiteral("Pesquisa"),
                                   ui::Glyph::Find);
    DBTModelo = texto("DBTModelo", "MODELO_DESCRICAO");
    DBDEEmissao = new ui::DBDateEdit(ClientArea, QStringLiteral("DBDEEmissao"));
    DBDEEmissao->SetDataSource(ds);
    DBDEEmissao->SetDataField(QStringLiteral("EMISSAO"));
    DBEChaveAcesso = edit("DBEChaveAcesso", "CHAVE_ACESSO", 44);

    auto* corpo = new QVBoxLayout(ClientArea);
    auto* g = new QGridLayout();
    corpo->addLayout(g);
    g->addWidget(rotulo("Documento"), 0, 0);
    g->addWidget(DBEDocumento, 0, 1);
    g->addWidget(rotulo("Tipo"), 0, 2);
    g->addWidget(DBRDG_Tipo, 0, 3, 1, 3);
    g->addWidget(lblEmitente, 1, 0);
    g->addWidget(DBEEmitente, 1, 1);
    g->addWidget(B_Emitente, 1, 2);
    g->addWidget(DBTRazaoSocial, 1, 3, 1, 3);
    g->addWidget(rotulo("Série"), 2, 0);
    g->addWidget(DBESerie, 2, 1);
    g->addWidget(rotulo("Subsérie"), 2, 2);
    g->addWidget(DBESubSerie, 2, 3);
    g->addWidget(rotulo("Modelo"), 3, 0);
    g->addWidget(DBEModelo, 3, 1);
    g->addWidget(B_Modelo, 3, 2);
    g->addWidget(DBTModelo, 3, 3, 1, 3);
    g->addWidget(rotulo("Emissão"), 4, 0);
    g->addWidget(DBDEEmissao, 4, 1);
    g->addWidget(rotulo("Chave Acesso"), 5, 0);
    g->addWidget(DBEChaveAcesso, 5, 1, 1, 5);
    g->setColumnStretch(5, 1);

    GRB_Itens = new ui::GroupBox(ClientArea, QStringLiteral("GRB_Itens"), QStringLiteral("Itens"));
    GRB_Itens->setMinimumHeight(280);
    auto* li = new QHBoxLayout(GRB_Itens);
    CXG_Itens = new ui::DBGrid(GRB_Itens, QStringLiteral("CXG_Itens"));
    // The grid hands the typed text to the validator, which itself writes, posts and applies the
    // row. The description column is read-only because it follows from the code.
    CXG_Itens->AddColumn(QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("Código Material"), 110).OnValidate =
        [this](QVariant& v, QString& t, bool& e) { CXG_ItensDBTableView1Column1PropertiesValidate(v, t, e); };
    CXG_Itens->AddColumn(QStringLiteral("NOME_MATERIAL"), QStringLiteral("Descrição"), 300).SetReadOnly(true);
    CXG_Itens->AddColumn(QStringLiteral("VALOR_AJUSTE"), QStringLiteral("Valor Ajuste"), 110)
        .SetFooter(ui::GridColumn::Summary::Sum, QStringLiteral("##0.00"))
        .OnValidate = [this](QVariant& v, QString& t, bool& e) { CXG_ItensDBTableView1Column3PropertiesValidate(v, t, e); };
    CXG_Itens->SetFooterVisible(true);
    CXG_Itens->SetDataSource(&DS_Itens);
    li->addWidget(CXG_Itens, 1);
    auto* lb = new QVBoxLayout();
    B_Add = new ui::SpeedButton(GRB_Itens, QStringLiteral("B_Add"), QString(), QStringLiteral("Adiciona material"),
                                ui::Glyph::New);
    B_Remove = new ui::SpeedButton(GRB_Itens, QStringLiteral("B_Remove"), QString(), QStringLiteral("Remove o material"),
                                   ui::Glyph::Delete);
    lb->addWidget(B_Add);
    lb->addWidget(B_Remove);
    lb->addStretch(1);
    li->addLayout(lb);
    corpo->addWidget(GRB_Itens, 1);

    // Tab order: number, issuer, series, sub-series, model, type, issue date, key, items.
    QWidget* ordem[] = {DBEDocumento, DBEEmitente, DBESerie, DBESubSerie, DBEModelo, DBRDG_Tipo, DBDEEmissao, DBEChaveAcesso,
                        CXG_Itens};
    // Links each control to its successor. The i + 1 bound ends at the last pair, so nine controls
    // give eight links.
    for (size_t i = 0; i + 1 < std::size(ordem); ++i)
        setTabOrder(ordem[i], ordem[i + 1]);

    Q_Itens.SetSQL(sqlDaJanela("Q_Itens"));
    Q_Itens.SetKeyFields(QStringLiteral("ID_DOC_ITEM"));
    // With cached updates a Post stays in memory until ApplyUpdates. The value check depends on
    // this: it posts first, sums, and can still take the change back.
    Q_Itens.SetCachedUpdates(true);
    UPD_Itens.SetInsertSQL(sqlDaJanela("UPD_Itens_Insert"));
    UPD_Itens.SetModifySQL(sqlDaJanela("UPD_Itens_Modify"));
    UPD_Itens.SetDeleteSQL(sqlDaJanela("UPD_Itens_Delete"));
    Q_Itens.SetUpdateObject(&UPD_Itens);
    // The handlers must be in place before the first open, since BeforeOpen supplies the document
    // id the statement needs.
    Q_Itens.BeforeOpen = [this](sql::Query&) { Q_ItensBeforeOpen(); };
    Q_Itens.AfterOpen = [this](sql::Query&) { Q_ItensAfterOpen(); };

    DBRDG_Tipo->OnClick = [this] { DBRDG_TipoClick(); };
    DBEEmitente->OnExit = [this] { DBEEmitenteExit(); };
    B_Emitente->OnClick = [this] { B_EmitenteClick(); };
    DBEModelo->OnExit = [this] { DBEModeloExit(); };
    B_Modelo->OnClick = [this] { B_ModeloClick(); };
    B_Add->OnClick = [this] { B_AddClick(); };
    B_Remove->OnClick = [this] { B_RemoveClick(); };
    FirstTabField = DBEDocumento;
}

// The grid is detached and the handlers, which capture this window, are removed before the pending
// item changes are dropped, so the clean-up cannot call back into a window that is being
// destroyed.
TF_ApuracaoICMSInserirDocumentos::~TF_ApuracaoICMSInserirDocumentos()
{
    CXG_Itens->SetDataSource(nullptr);
    Q_Itens.BeforeOpen = nullptr;
    Q_Itens.AfterOpen = nullptr;
    Q_Itens.CancelUpdates();
}

sql::Query& TF_ApuracaoICMSInserirDocumentos::documento() const { return Entrada.Q_Documentos; }

// Returns 0 when there is no document. A row being inserted may not count as a record yet, so an
// empty query in Insert state still goes on to read its id.
qint64 TF_ApuracaoICMSInserirDocumentos::idDocumento() const
{
    sql::Query& d = documento();
    if (!d.Active() || (d.IsEmpty() && d.State() != sql::DataSetState::Insert))
        return 0;
    const sql::Field& f = d.FieldByName(QStringLiteral("ID_HISTORICO_ICMS_DOC"));
    return f.IsNull() ? 0 : f.AsInteger();
}

// Throws away item changes not yet applied, so callers apply first what they want to keep. The
// close is needed because the document id is bound only when the query opens.
void TF_ApuracaoICMSInserirDocumentos::reabreItens()
{
    Q_Itens.CancelUpdates();
    Q_Itens.Close();
    Q_Itens.Open();
}

// Stores the entry if it is being edited and puts it straight back into edit mode, so the user can
// carry on with it afterwards. An entry that is not being edited, or a missing main table, is left
// alone.
void TF_ApuracaoICMSInserirDocumentos::gravaEntrada()
{
    sql::Query* entrada = Entrada.MainTable;
    if (entrada && editando(*entrada)) {
        Entrada.Grava();
        entrada->Edit();
    }
}

// ---- window ----

void TF_ApuracaoICMSInserirDocumentos::FormShow()
{
    TF_DetailGrid5::FormShow();
    reabreItens();
    const sql::Field& modelo = documento().FieldByName(QStringLiteral("MODELO"));
    // A document without a model is looked up as 0.
    HabilitaChaveAcesso(modelo.IsNull() ? 0 : modelo.AsFloat());
    // Called directly so that the issuer caption matches the type already stored in the row,
    // without waiting for a click.
    DBRDG_TipoClick();
}

// The key field is open only when the statement returns a row whose first column is 1. No row, a
// null or another number disables and greys it. A key already in the document is not cleared.
void TF_ApuracaoICMSInserirDocumentos::HabilitaChaveAcesso(double Modelo)
{
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(sqlDaJanela("ChaveAcesso"));
    // The model arrives as a floating-point field value and is rounded to bind as an integer, so
    // 55.0 becomes 55.
    q.ParamByName(QStringLiteral("CODIGO")).SetInteger(qRound64(Modelo));
    q.Open();
    const bool eletronico = !q.IsEmpty() && !q.Fields(0).IsNull() && q.Fields(0).AsInteger() == 1;
    DBEChaveAcesso->setEnabled(eletronico);
    ui::SetColor(DBEChaveAcesso, eletronico ? ui::clWindow : ui::clMenu);
}

void TF_ApuracaoICMSInserirDocumentos::DBRDG_TipoClick()
{
    // Index 0 is an incoming document, whose other party is the issuer. With any other index the
    // caption names the recipient.
    lblEmitente->SetCaption(DBRDG_Tipo->ItemIndex() == 0 ? QStringLiteral("Emitente") : QStringLiteral("Destinatário"));
}

void TF_ApuracaoICMSInserirDocumentos::B_EmitenteClick()
{
    // The list follows the type: suppliers for an incoming document, customers otherwise.
    const QString sql = sqlDaJanela(DBRDG_Tipo->ItemIndex() == 0 ? "PesquisaFornecedor" : "PesquisaCliente");
    const QVariant v = F_PesquisaGlobal5->Open(sql, 4, 2, 1, TF_PesquisaGlobal5::pgWordSearch, QString());
    if (!v.isValid() || v.isNull())
        return;
    // The row is put into edit mode before the code is written, because DBEEmitenteExit() returns
    // at once when the document is not being edited.
    sql::Query& d = documento();
    if (!editando(d))
        d.Edit();
    d.FieldByName(QStringLiteral("ID_ENTIDADE_EMITENTE")).SetValue(v);
    DBEEmitenteExit();
}

// Keeps RAZAO_SOCIAL in step with the issuer code. A blank code clears the name, a known code
// fills it, and an unknown one clears both and aborts, so the action that caused the exit does not
// go on.
void TF_ApuracaoICMSInserirDocumentos::DBEEmitenteExit()
{
    sql::Query& d = documento();
    if (!editando(d))
        return;
    sql::Field& razao = d.FieldByName(QStringLiteral("RAZAO_SOCIAL"));
    if (DBEEmitente->Text().trimmed().isEmpty()) {
        razao.Clear();
        return;
    }
    const QVariant nome = BuscaValor(QStringLiteral("TORVA_VEN.ENTIDADE"), QStringLiteral("NOME"),
                                     QStringLiteral("ID_ENTIDADE"), QString(),
                                     d.FieldByName(QStringLiteral("ID_ENTIDADE_EMITENTE")).Value());
    if (!nome.isValid() || nome.isNull()) {
        ui::ShowWarning(QStringLiteral("Emitente/Destinatário não encontrado, Por Favor, Verifique!"));
        if (DBEEmitente->isEnabled() && DBEEmitente->isVisible())
            DBEEmitente->setFocus();
        // The clearing has to come before the abort, since nothing after that call runs.
        d.FieldByName(QStringLiteral("ID_ENTIDADE_EMITENTE")).Clear();
        razao.Clear();
        ui::Abort();
    }
    razao.SetValue(nome);
}

void TF_ApuracaoICMSInserirDocumentos::B_ModeloClick()
{
    const QVariant v =
        F_PesquisaGlobal5->Open(sqlDaJanela("PesquisaModelo"), 1, 3, 1, TF_PesquisaGlobal5::pgWordSearch, QString());
    if (!v.isValid() || v.isNull())
        return;
    sql::Query& d = documento();
    if (!editando(d))
        d.Edit();
    d.FieldByName(QStringLiteral("MODELO")).SetValue(v);
    // Setting the field from code is not an exit from the control, so the handler is run by hand
    // to fetch the description and set the access key field.
    DBEModeloExit();
}

// Works like the issuer check, but an unknown model only warns and clears the code and its
// description.
void TF_ApuracaoICMSInserirDocumentos::DBEModeloExit()
{
    sql::Query& d = documento();
    if (!editando(d))
        return;
    sql::Field& descricao = d.FieldByName(QStringLiteral("MODELO_DESCRICAO"));
    if (DBEModelo->Text().trimmed().isEmpty()) {
        descricao.Clear();
        return;
    }
    sql::Field& modelo = d.FieldByName(QStringLiteral("MODELO"));
    const QVariant v = BuscaValor(QStringLiteral("TORVA_FIS.MODELO_DOCUMENTO_EFD"), QStringLiteral("DESCRICAO"),
                                  QStringLiteral("ID_MODELO_DOCUMENTO_EFD"), QString(), modelo.Value());
    if (v.isValid() && !v.isNull()) {
        descricao.SetValue(v);
        // Whether an access key applies depends on the model, so the field is set again once the
        // new model is known to exist.
        HabilitaChaveAcesso(modelo.AsFloat());
        return;
    }
    // No abort: the save that follows stops at the model check.
    ui::ShowWarning(QStringLiteral("Modelo de Documento não encontrado. Por Favor, Verifique!"));
    if (DBEModelo->isEnabled() && DBEModelo->isVisible())
        DBEModelo->setFocus();
    modelo.Clear();
    descricao.Clear();
}

// ---- items ----

void TF_ApuracaoICMSInserirDocumentos::Q_ItensBeforeOpen()
{
    // Runs at each open, so reopening is enough to follow the entry window's current document.
    // Without a document the parameter is 0.
    Q_Itens.ParamByName(QStringLiteral("ID_HISTORICO_ICMS_DOC")).SetInteger(idDocumento());
}

void TF_ApuracaoICMSInserirDocumentos::Q_ItensAfterOpen()
{
    Q_Itens.FieldByName(QStringLiteral("VALOR_AJUSTE")).SetDisplayFormat(QStringLiteral("##0.00"));
}

void TF_ApuracaoICMSInserirDocumentos::B_AddClick()
{
    QString sql = sqlDaJanela("PesquisaMaterial");
    // The search window takes the statement as text, so the id is written into it in place of the
    // marker. It is formatted from an integer and needs no quoting.
    sql.replace(QStringLiteral("%ID_HISTORICO_ICMS_DOC%"), QString::number(idDocumento()));
    const QVariant v = F_PesquisaGlobal5->Open(sql, 1, 2, 1, TF_PesquisaGlobal5::pgWordSearch, QString());
    if (!v.isValid() || v.isNull())
        return;
    // The document's foreign key needs a stored entry, and the item a stored document.
    gravaEntrada();
    sql::Query& d = documento();
    // Sends the document to the database and returns it to edit mode, so the header controls stay
    // usable while items are added.
    if (editando(d)) {
        d.Post();
        d.ApplyUpdates();
        d.Edit();
    }
    if (!Q_Itens.Active())
        Q_Itens.Open();
    Q_Itens.Append();
    // The key is drawn from the sequence before the post, so the new row can be identified from
    // the start.
    Q_Itens.FieldByName(QStringLiteral("ID_DOC_ITEM"))
        .SetInteger(ProximoSequencial(QStringLiteral("TORVA_FIS.SQ_HIST_ICMS_DOC_ITENS")));
    Q_Itens.FieldByName(QStringLiteral("ID_HISTORICO_ICMS_DOC")).SetInteger(idDocumento());
    Q_Itens.FieldByName(QStringLiteral("CODIGO_MATERIAL")).SetValue(v);
    Q_Itens.Post();
    Q_Itens.ApplyUpdates();
    // Only the ids and the material code were set here. The reopen reads the row back with the
    // description that the grid shows.
    reabreItens();
    Q_Itens.First();
    Q_Itens.Edit();
}

void TF_ApuracaoICMSInserirDocumentos::B_RemoveClick()
{
    // Answering no ends the action here, before the items are touched.
    if (!ui::AskYesNo(QStringLiteral("Tem Certeza que deseja excluir esse Material?")))
        ui::Abort();
    if (!Q_Itens.Active())
        Q_Itens.Open();
    if (Q_Itens.IsEmpty())
        return;
    Q_Itens.Delete();
    // The deletion reaches the database at once and does not wait for the document to be saved.
    Q_Itens.ApplyUpdates();
}

// Checks a typed material code and stores it at once. Blank text is let through without a change.
// Text that is not an integer skips the query and gets the same refusal as a code the query does
// not return.
void TF_ApuracaoICMSInserirDocumentos::CXG_ItensDBTableView1Column1PropertiesValidate(QVariant& DisplayValue, QString&,
                                                                                     bool&)
{
    const QString texto = DisplayValue.toString().trimmed();
    if (texto.isEmpty())
        return;
    bool numero = false;
    const qint64 codigo = texto.toLongLong(&numero);
    bool achou = false;
    if (numero) {
        sql::Query q(QStringLiteral("Data_Base"));
        q.SetSQL(sqlDaJanela("MaterialDisponivel"));
        q.ParamByName(QStringLiteral("CODIGO_MATERIAL")).SetInteger(codigo);
        // The document id is part of the test because a material already present in this document
        // is refused too.
        q.ParamByName(QStringLiteral("ID_HISTORICO_ICMS_DOC")).SetInteger(idDocumento());
        q.Open();
        achou = !q.IsEmpty();
    }
    if (!achou) {
        ui::ShowWarning(QStringLiteral("Material não cadastrado ou já existe no Documento Histórico de ICMS"));
        ui::Abort();
    }
    if (!editando(Q_Itens))
        Q_Itens.Edit();
    Q_Itens.FieldByName(QStringLiteral("CODIGO_MATERIAL")).SetInteger(codigo);
    Q_Itens.Post();
    Q_Itens.ApplyUpdates();
    // The id is read before the reopen, which closes the query and loses the position. Locate then
    // brings the grid back to the row just edited.
    const QVariant id = Q_Itens.FieldByName(QStringLiteral("ID_DOC_ITEM")).Value();
    reabreItens();
    Q_Itens.Locate(QStringLiteral("ID_DOC_ITEM"), id);
}

// Keeps the sum of the items within the adjustment value. With an adjustment of 100.00 and items
// of 60.00 and 30.00, changing the second to 45.00 gives 10500 cents against 10000. The change is
// refused and the item returns to 30.00. Changing it to 40.00 gives exactly 10000 and is applied.
void TF_ApuracaoICMSInserirDocumentos::CXG_ItensDBTableView1Column3PropertiesValidate(QVariant& DisplayValue, QString&,
                                                                                     bool&)
{
    const std::optional<double> valor = ui::StrToFloat(DisplayValue.toString().trimmed());
    // Text that cannot be read as a number is refused with the same message as zero or a negative
    // value.
    if (!valor || *valor <= 0) {
        ui::ShowWarning(QStringLiteral("O Valor não pode ser zero ou negativo, Por favor, Verifique!"));
        ui::Abort();
    }
    if (Q_Itens.State() != sql::DataSetState::Edit && Q_Itens.State() != sql::DataSetState::Insert)
        Q_Itens.Edit();
    Q_Itens.FieldByName(QStringLiteral("VALOR_AJUSTE")).SetNumeric(QString::number(*valor, 'f', 2));
    // Posted before summing so that the loop sees the new value, but not applied yet, so it can
    // still be cancelled.
    Q_Itens.Post();

    qint64 soma = 0;
    for (int i = 0; i < Q_Itens.RecordCount(); ++i)
        Q_Itens.VisitRow(i, [&] { soma += centavos(Q_Itens.FieldByName(QStringLiteral("VALOR_AJUSTE"))); });
    // The limit comes from the entry's row as it stands in memory. If the main table or its Valor
    // field is missing, the limit is 0 and a positive sum is refused.
    const sql::Field* v = Entrada.MainTable ? Entrada.MainTable->FindField(QStringLiteral("Valor")) : nullptr;
    const qint64 ajuste = v ? centavos(*v) : 0;
    if (soma <= ajuste) {
        Q_Itens.ApplyUpdates();
        return;
    }
    ui::MessageDlg(QStringLiteral("A Soma dos Itens (R$") + textoValor(soma) +
                       QStringLiteral(") Não pode ser maior do que o Valor do Ajuste (R$") + textoValor(ajuste) +
                       QStringLiteral(")"),
                   ui::MsgType::Error, ui::mbOK);
    // The item keeps the value the database holds.
    Q_Itens.CancelUpdates();
    CXG_Itens->SetSelectedIndex(0);
    if (CXG_Itens->isVisible())
        CXG_Itens->setFocus();
    ui::Abort();
}

// Aborts the calling button when an item's value is null, which is how B_AddClick() leaves a new
// item. The test is for null only, so a stored zero would pass. Nothing is checked while the items
// are closed.
void TF_ApuracaoICMSInserirDocumentos::VerificaItensSemValor()
{
    if (!Q_Itens.Active())
        return;
    bool semValor = false;
    for (int i = 0; i < Q_Itens.RecordCount() && !semValor; ++i) {
        // The current row is read in place and only the others are visited. The loop ends at the
        // first item without a value.
        if (i == Q_Itens.RecNo())
            semValor = Q_Itens.FieldByName(QStringLiteral("VALOR_AJUSTE")).IsNull();
        else
            Q_Itens.VisitRow(i, [&] { semValor = Q_Itens.FieldByName(QStringLiteral("VALOR_AJUSTE")).IsNull(); });
    }
    if (semValor) {
        ui::MessageDlg(QStringLiteral("Existem itens sem Valor de Ajuste. Por Favor, Verifique!"), ui::MsgType::Error,
                       ui::mbOK);
        ui::Abort();
    }
}

// ---- buttons ----

void TF_ApuracaoICMSInserirDocumentos::B_NovoClick()
{
    // Checked before the base class moves on to a new document, while the items on screen still
    // belong to the current one.
    VerificaItensSemValor();
    TF_DetailGrid5::B_NovoClick();
}

void TF_ApuracaoICMSInserirDocumentos::B_GravaClick()
{
    // The order matters: the check comes first so that a refusal stores nothing, and the entry is
    // stored before the base class saves, because the document's foreign key points to it.
    VerificaItensSemValor();
    gravaEntrada();
    TF_DetailGrid5::B_GravaClick();
}

void TF_ApuracaoICMSInserirDocumentos::B_SairClick()
{
    // Leaving is refused as well, because an added item is already in the database and would
    // otherwise stay there without a value.
    VerificaItensSemValor();
    TF_DetailGrid5::B_SairClick();
}
