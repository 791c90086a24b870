// The block-H options of the EFD exporter window: block H on or off, the base date with the
// rule that locks hand editing of the H010 items once block K is in force, the inclusion option
// and its apply (the inventory snapshot TORVA_FIS.INVENTARIO_EFD rebuilt, kept or emptied), the
// unit-value basis and the ledger account.
#include "U_ExportacaoEFD316.h"

#include "C_EntryGrid5.h"
#include "C_PesquisaGlobal5.h"
#include "U_Funcoes.h"

#include "sql/DataSource.h"
#include "sql/Database.h"
#include "sql/Query.h"
#include "sql/Transaction.h"
#include "sql/UpdateSQL.h"
#include "ui/Controls.h"
#include "ui/DBGrid.h"
#include "ui/Handler.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

#include <stdexcept>

namespace {

const QString kItemNaoCadastrado = QStringLiteral("Item não cadastrado! Informe um código de material ou produto existente.");

}  // namespace

// The index is cxRadioGroup3's item: 0 rebuilds from the system's values, 1 keeps a stored
// snapshot, 2 leaves it empty. gera_inventario tests the same numbers, so the order here, in
// PerguntasInclusao and in the radio group must change together. The leading space separates the
// text from the base date before it in the audit row.
const QString TF_ExportacaoEFD316::OpcoesInclusao[3] = {QStringLiteral(" Opção de Inclusão: Valores do Sistema"),
                                                        QStringLiteral(" Opção de Inclusão: Último Processamento"),
                                                        QStringLiteral(" Opção de Inclusão: Vazio")};

// Same index as OpcoesInclusao. SpeedButton1Click clamps the item to 0..2 first, so a group with
// nothing chosen (-1) asks question 0.
const QString TF_ExportacaoEFD316::PerguntasInclusao[3] = {
    QStringLiteral("A Opção de Inclusão escolhida irá sobrepor os Valores do Último Processamento feito para esta Empresa e "
                   "Período, com os Valores do Sistema. Deseja Continuar?"),
    QStringLiteral("A Opção de Inclusão escolhida irá trazer os dados do Último Processamento feito para esta Empresa e "
                   "Período. Deseja Continuar?"),
    QStringLiteral("A Opção de Inclusão escolhida irá APAGAR os dados do Último Processamento feito para esta Empresa e "
                   "Período. Deseja Continuar?"),
};

// The query and the data source are members, destroyed before the base class's destructor runs, so
// the grid is detached from them first. The query's events are cleared before the pending changes
// are dropped, so that cancelling them cannot call back into a window that is going away.
TF_ExportacaoEFD316::~TF_ExportacaoEFD316()
{
    cxGrid1->SetDataSource(nullptr);
    if (Q_InventarioEFD) {
        Q_InventarioEFD->AfterOpen = nullptr;
        Q_InventarioEFD->AfterInsert = nullptr;
        Q_InventarioEFD->AfterPost = nullptr;
        Q_InventarioEFD->AfterDelete = nullptr;
        // Rows already posted were written by the post handler; what is dropped here is what was
        // still pending.
        Q_InventarioEFD->CancelUpdates();
    }
}

// The profile's item list wrapped as a subselect, so that preencheItem can append its own WHERE on
// "Código" whatever the inner statement looks like; the picker runs it as it is.
QString TF_ExportacaoEFD316::itensInventario() const
{
    return QStringLiteral("SELECT * FROM (\n") + perfil_.TextoConsulta(QStringLiteral("Q_ItensInventario")) +
           QStringLiteral("\n) itens");
}

// A statement name, not its text. gera_inventario uses that one statement twice: to look for a
// stored snapshot and as the row source of the insert.
QString TF_ExportacaoEFD316::fonteInventario() const
{
    return familia() ? QStringLiteral("Q_RegistroH005_H010") : QStringLiteral("Q_Inventario");
}

// Builds the H010 editor once: query, update statements, columns, menu and buttons. A typed cell
// goes through its validate handler into the row, posting fires AfterPost, and that applies the
// change through Upd_InventarioEFD. The grid starts read-only; editacao opens it later, when the
// lock rule allows.
void TF_ExportacaoEFD316::montaGrade()
{
    // The grid's statement is the profile's (the snapshot's columns of its layout).
    Q_InventarioEFD = std::make_unique<sql::Query>();
    Q_InventarioEFD->SetSQL(perfil_.TextoConsulta(QStringLiteral("Q_InventarioEFD")));
    Q_InventarioEFD->SetKeyFields(QStringLiteral("ID_INVENTARIO_EFD"));
    // Changes are held in the query until ApplyUpdates, which the post and delete handlers call
    // right away; this lets the hand-written statements below do the writing.
    Q_InventarioEFD->SetCachedUpdates(true);
    Upd_InventarioEFD = std::make_unique<sql::UpdateSQL>();
    // The id is a parameter like the rest: Q_InventarioEFDAfterInsert has already drawn it from
    // the sequence, together with the company, period and base date.
    Upd_InventarioEFD->SetInsertSQL(QStringLiteral(
        "INSERT INTO torva_fis.inventario_efd (id_inventario_efd, empresa, data_inicial, data_final, data_base, cod_item,\n"
        "  descricao, unid, qtd, vl_unit, vl_item)\n"
        "VALUES (:ID_INVENTARIO_EFD, :EMPRESA, CAST(:DATA_INICIAL AS date), CAST(:DATA_FINAL AS date), CAST(:DATA_BASE AS date),\n"
        "  :COD_ITEM, :DESCRICAO, :UNID, :QTD, :VL_UNIT, :VL_ITEM)"));
    // Company, period and base date are left out: an edit changes the item of a row, not the
    // snapshot it belongs to. The OLD_ parameter finds the row by the id it had before the edit.
    Upd_InventarioEFD->SetModifySQL(QStringLiteral(
        "UPDATE torva_fis.inventario_efd SET cod_item = :COD_ITEM, descricao = :DESCRICAO, unid = :UNID, qtd = :QTD,\n"
        "  vl_unit = :VL_UNIT, vl_item = :VL_ITEM\n"
        "WHERE id_inventario_efd = :OLD_ID_INVENTARIO_EFD"));
    Upd_InventarioEFD->SetDeleteSQL(
        QStringLiteral("DELETE FROM torva_fis.inventario_efd WHERE id_inventario_efd = :OLD_ID_INVENTARIO_EFD"));
    Q_InventarioEFD->SetUpdateObject(Upd_InventarioEFD.get());
    Q_InventarioEFD->AfterOpen = [this](sql::Query&) { Q_InventarioEFDAfterOpen(); };
    Q_InventarioEFD->AfterInsert = [this](sql::Query&) { Q_InventarioEFDAfterInsert(); };
    Q_InventarioEFD->AfterPost = [this](sql::Query&) { Q_InventarioEFDAfterPost(); };
    Q_InventarioEFD->AfterDelete = [this](sql::Query&) { Q_InventarioEFDAfterDelete(); };
    DS_InventarioEFD = std::make_unique<sql::DataSource>(Q_InventarioEFD.get());

    cxGrid1->SetDataSource(DS_InventarioEFD.get());
    auto& codigo = cxGrid1->AddColumn(QStringLiteral("COD_ITEM"), QStringLiteral("Código"), 80);
    codigo.SetButton(QString(), [this] { cxGrid1DBTableView1COD_ITEMPropertiesButtonClick(); });
    codigo.SetFooter(ui::GridColumn::Summary::Count);
    codigo.OnValidate = [this](QVariant& v, QString& t, bool& e) { cxGrid1DBTableView1COD_ITEMPropertiesValidate(v, t, e); };
    // Read-only, like the unit, because both follow from the code: preencheItem fills them from
    // the item list.
    cxGrid1->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição Item"), 250).SetReadOnly(true);
    // Further read-only columns for profiles that show third-party stock; Q_InventarioEFDAfterOpen
    // hides them again when the opened statement has no such fields.
    if (perfil_.GradeInventarioTerceiros) {
        cxGrid1->AddColumn(QStringLiteral("Tipo"), QStringLiteral("Tipo Estoque"), 130).SetReadOnly(true);
        cxGrid1->AddColumn(QStringLiteral("nome_entidade_terceiro"), QStringLiteral("Entidade Terceiro"), 160).SetReadOnly(true);
    }
    cxGrid1->AddColumn(QStringLiteral("UNID"), QStringLiteral("Unid"), 45).SetReadOnly(true);
    auto& qtd = cxGrid1->AddColumn(QStringLiteral("QTD"), QStringLiteral("Qtde"), 80);
    qtd.OnValidate = [this](QVariant& v, QString& t, bool& e) { cxGrid1DBTableView1QTDPropertiesValidate(v, t, e); };
    auto& unitario = cxGrid1->AddColumn(QStringLiteral("VL_UNIT"), QStringLiteral("Valor"), 90);
    unitario.OnValidate = [this](QVariant& v, QString& t, bool& e) { cxGrid1DBTableView1VL_UNITPropertiesValidate(v, t, e); };
    cxGrid1->AddColumn(QStringLiteral("VL_ITEM"), QStringLiteral("Total Item"), 90).SetFooter(ui::GridColumn::Summary::Sum, QStringLiteral("0.00"));
    cxGrid1->SetFooterVisible(true);
    cxGrid1->SetColumnsFitWidth(perfil_.GradeInventarioTerceiros);
    // Locked until CheckBox2Click has judged the base date or the assessment.
    cxGrid1->SetReadOnly(true);

    PopupMenu4 = new QMenu(cxGrid1);
    Adiciona3 = PopupMenu4->addAction(QStringLiteral("Adiciona"));
    Adiciona3->setShortcut(QKeySequence(Qt::Key_Insert));
    Modifica3 = PopupMenu4->addAction(QStringLiteral("Modifica"));
    Modifica3->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
    Modifica3->setEnabled(false);
    Exclui3 = PopupMenu4->addAction(QStringLiteral("Exclui"));
    Exclui3->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    for (QAction* a : {Adiciona3, Modifica3, Exclui3}) {
        // The shortcuts work while the focus is in the grid or a cell editor inside it, so Insert
        // or Ctrl+Delete pressed in another edit of the window does not touch the snapshot. For
        // that the actions must also be added to the grid itself, not just to the menu.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        cxGrid1->addAction(a);
    }
    QObject::connect(Adiciona3, &QAction::triggered, this, [this] { ui::Run([this] { Adiciona3Click(); }); });
    QObject::connect(Exclui3, &QAction::triggered, this, [this] { ui::Run([this] { Exclui3Click(); }); });
    cxGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this point in its viewport's coordinates, hence the mapping through
    // viewport() rather than the grid.
    QObject::connect(cxGrid1, &QWidget::customContextMenuRequested, this,
                     [this](const QPoint& p) { PopupMenu4->popup(cxGrid1->viewport()->mapToGlobal(p)); });
    b_AdicionaProduto->OnClick = [this] { b_AdicionaProdutoClick(); };
    b_ExcluiProduto->OnClick = [this] { b_ExcluiProdutoClick(); };
}

// Editing on or off: the grid, the right-click menu and its shortcuts go together (locked, none
// of them works).
static void editacao(ui::DBGrid* grade, QMenu* menu, bool on)
{
    grade->SetReadOnly(!on);
    // Disabling the actions stops their shortcuts; the policy keeps the menu from opening. Both
    // are needed, since either way leads to the same click.
    grade->setContextMenuPolicy(on ? Qt::CustomContextMenu : Qt::NoContextMenu);
    // "Modifica" is skipped, so switching editing on does not enable it: it stays disabled as
    // montaGrade left it.
    for (QAction* a : menu->actions())
        if (a->text() != QStringLiteral("Modifica"))
            a->setEnabled(on);
}

void TF_ExportacaoEFD316::b_AdicionaProdutoClick()
{
    // There is no else: the refusal counts on RecusaOperacao leaving the method, otherwise the
    // insert below would still run.
    if (TPermissoesUsuario::Le().NO_Insert)
        RecusaOperacao(TOperacaoNegada::Incluir);
    // Insert fires Q_InventarioEFDAfterInsert, which gives the new row its id and snapshot keys
    // before the user types a code.
    Q_InventarioEFD->Insert();
    cxGrid1->setFocus();
}

void TF_ExportacaoEFD316::b_ExcluiProdutoClick()
{
    if (TPermissoesUsuario::Le().NO_Delete)
        RecusaOperacao(TOperacaoNegada::Excluir);
    // Checked before the question, so that an unopened or empty grid asks nothing. The grid is
    // closed, for instance, after the inclusion option was changed and not yet applied.
    if (!Q_InventarioEFD->Active() || Q_InventarioEFD->IsEmpty())
        return;
    if (Mensagem(QStringLiteral("Deseja excluir registro?"), ui::MsgType::Confirmation, ui::mbYes | ui::mbNo) == ui::mrYes)
        Q_InventarioEFD->Delete();
}

void TF_ExportacaoEFD316::Adiciona3Click()
{
    // The menu action goes through the button, so one state governs both. isHidden() tells whether
    // the button itself was hidden, as the lock does, and unlike isVisible() it does not depend on
    // the parents being shown.
    if (b_AdicionaProduto->isEnabled() && !b_AdicionaProduto->isHidden())
        b_AdicionaProduto->Click();
}

void TF_ExportacaoEFD316::Exclui3Click()
{
    // Same rule as Adiciona3Click: a disabled or hidden button also blocks the shortcut.
    if (b_ExcluiProduto->isEnabled() && !b_ExcluiProduto->isHidden())
        b_ExcluiProduto->Click();
}

// The focused row into editing, unless it is already being edited or added; changing a stored
// row needs the right to.
static void editaLinha(sql::Query& g)
{
    // Tested before the right to change: a row being added falls under the insert right, so a user
    // who may insert but not update can still fill in a new row.
    if (g.State() == sql::DataSetState::Edit || g.State() == sql::DataSetState::Insert)
        return;
    if (TPermissoesUsuario::Le().NO_Update)
        RecusaOperacao(TOperacaoNegada::Alterar);
    g.Edit();
}

// Writes into the grid's current row, which must already be in edit or insert state; both callers
// see to that before calling.
bool TF_ExportacaoEFD316::preencheItem(const QString& codigo)
{
    sql::Query q;
    // One match is enough even if the item list returns a code more than once.
    q.SetSQL(itensInventario() + QStringLiteral("\nWHERE \"Código\" = :codigo LIMIT 1"));
    q.ParamByName(QStringLiteral("codigo")).SetString(codigo);
    q.Open();
    sql::Query& g = *Q_InventarioEFD;
    // The old description and unit are cleared, so an unknown code is not left beside the texts of
    // the previous item.
    if (q.IsEmpty()) {
        g.FieldByName(QStringLiteral("DESCRICAO")).Clear();
        g.FieldByName(QStringLiteral("UNID")).Clear();
        return false;
    }
    // Read by position, counted from 0: column 1 of the item list is the description and column 2
    // the unit. A profile whose Q_ItensInventario orders its columns otherwise would fill the
    // wrong fields.
    g.FieldByName(QStringLiteral("DESCRICAO")).SetValue(q.Fields(1).Value());
    g.FieldByName(QStringLiteral("UNID")).SetValue(q.Fields(2).Value());
    return true;
}

void TF_ExportacaoEFD316::cxGrid1DBTableView1COD_ITEMPropertiesButtonClick()
{
    const QVariant v = F_PesquisaGlobal5->Open(itensInventario(), 1, 2, 3, TF_PesquisaGlobal5::pgWordSearch, QString());
    // No pick: the row is left as it was, which is why editing starts after this test and not
    // before the search.
    if (v.isNull() || !v.isValid())
        return;
    sql::Query& g = *Q_InventarioEFD;
    editaLinha(g);
    g.FieldByName(QStringLiteral("COD_ITEM")).SetValue(v.toString());
    // The result can be ignored here: the code was picked from the same list that preencheItem
    // searches.
    preencheItem(v.toString());
}

void TF_ExportacaoEFD316::cxGrid1DBTableView1COD_ITEMPropertiesValidate(QVariant& DisplayValue, QString& ErrorText, bool& Error)
{
    sql::Query& g = *Q_InventarioEFD;
    // Validation can also run on a row that is merely being looked at; writing a field then would
    // need an edit nobody asked for.
    if (g.State() != sql::DataSetState::Edit && g.State() != sql::DataSetState::Insert)
        return;
    // Spaces around the code are removed before it is stored and looked up: " 100 " is saved and
    // searched as "100".
    const QString codigo = DisplayValue.toString().trimmed();
    g.FieldByName(QStringLiteral("COD_ITEM")).SetValue(codigo);
    // A code not in the item list would go to the file without description or unit.
    if (!preencheItem(codigo)) {
        Error = true;
        ErrorText = kItemNaoCadastrado;
    }
}

// Shared by the quantity and unit-value cells: stores the typed value, then recomputes the total
// from both fields. The fields are read after the store, so the product uses the new value.
void TF_ExportacaoEFD316::valorDigitado(const QString& campo, const QVariant& valor)
{
    sql::Query& g = *Q_InventarioEFD;
    editaLinha(g);
    g.FieldByName(campo).SetValue(valor);
    const sql::Field& q = g.FieldByName(QStringLiteral("QTD"));
    const sql::Field& u = g.FieldByName(QStringLiteral("VL_UNIT"));
    // The total as typed values give it, not rounded.
    if (!q.IsNull() && !u.IsNull())
        g.FieldByName(QStringLiteral("VL_ITEM")).SetValue(u.AsFloat() * q.AsFloat());
}

void TF_ExportacaoEFD316::cxGrid1DBTableView1QTDPropertiesValidate(QVariant& DisplayValue, QString&, bool&)
{
    valorDigitado(QStringLiteral("QTD"), DisplayValue);
}

void TF_ExportacaoEFD316::cxGrid1DBTableView1VL_UNITPropertiesValidate(QVariant& DisplayValue, QString&, bool&)
{
    valorDigitado(QStringLiteral("VL_UNIT"), DisplayValue);
}

void TF_ExportacaoEFD316::Q_InventarioEFDAfterOpen()
{
    // A grid statement without the ownership or the third party shows neither column.
    for (const char* campo : {"Tipo", "nome_entidade_terceiro"})
        if (ui::GridColumn* c = cxGrid1->ColumnByFieldName(QString::fromLatin1(campo)))
            c->SetVisible(Q_InventarioEFD->FindField(QString::fromLatin1(campo)) != nullptr);
    // Formats for display; the stored values keep their decimals. They are set on open because
    // that is when the fields exist, and reabreGrade reopens the query for every new base date or
    // apply.
    Q_InventarioEFD->FieldByName(QStringLiteral("QTD")).SetDisplayFormat(QStringLiteral(",0.000"));
    Q_InventarioEFD->FieldByName(QStringLiteral("VL_UNIT")).SetDisplayFormat(QStringLiteral(",0.000000"));
    Q_InventarioEFD->FieldByName(QStringLiteral("VL_ITEM")).SetDisplayFormat(QStringLiteral(",0.00"));
}

void TF_ExportacaoEFD316::Q_InventarioEFDAfterInsert()
{
    sql::Query& g = *Q_InventarioEFD;
    // Drawn before the post, so the row just added can be changed or deleted by its id without
    // reopening the grid.
    g.FieldByName(QStringLiteral("ID_INVENTARIO_EFD")).SetValue(ProximoSequencial(QStringLiteral("TORVA_FIS.SQ_INVENTARIO_EFD")));
    g.FieldByName(QStringLiteral("EMPRESA")).SetValue(QString::number(v_CodigoEmpresa));
    g.FieldByName(QStringLiteral("DATA_INICIAL")).SetValue(v_DataInicial);
    g.FieldByName(QStringLiteral("DATA_FINAL")).SetValue(v_DataFinal);
    // Company, period and base date are the values reabreGrade filters by; a row with others would
    // vanish from the grid at the next open.
    g.FieldByName(QStringLiteral("DATA_BASE")).SetValue(cxdDataBase->Date());
}

void TF_ExportacaoEFD316::Q_InventarioEFDAfterPost()
{
    // ApplyUpdates sends the row through Upd_InventarioEFD and CommitUpdates then clears it from
    // the pending changes. In this order a write that throws leaves the change pending instead of
    // marking it as saved.
    Q_InventarioEFD->ApplyUpdates();
    Q_InventarioEFD->CommitUpdates();
}

void TF_ExportacaoEFD316::Q_InventarioEFDAfterDelete()
{
    // Same pair as after a post, here for the deletion.
    Q_InventarioEFD->ApplyUpdates();
    Q_InventarioEFD->CommitUpdates();
}

// The grid is built first because the handlers wired below reach Q_InventarioEFD without testing
// it. The usual path from here: CheckBox2 turns block H on and applies the lock rule,
// chkRegistroH010 opens the editor, SpeedButton1 builds the snapshot and then lets rows be added
// or deleted.
void TF_ExportacaoEFD316::montaBlocoH()
{
    montaGrade();
    CheckBox2->OnClick = [this] { CheckBox2Click(); };
    chkRegistroH010->OnClick = [this] { chkRegistroH010Click(); };
    cxdDataBase->OnExit = [this] { cxdDataBaseExit(); };
    SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
    cxRadioGroup3->OnClick = [this] { cxRadioGroup3Click(); };
    cxRadioGroup2ValorUnitario->OnClick = [this] { cxRadioGroup2ValorUnitarioClick(); };
    Ed_TabelaPreco->OnExit = [this] { Ed_TabelaPrecoExit(); };
    DBEdtConta->OnExit = [this] { DBEdtContaExit(); };
    Btn_TabelaPreco->OnClick = [this] { Btn_TabelaPrecoClick(); };
    b_conta_contabil->OnClick = [this] { b_conta_contabilClick(); };
    Ed_TabelaPreco->OnKeyDown = [this](QKeyEvent* k, bool& h) { Ed_TabelaPrecoKeyDown(k, h); };
    DBEdtConta->OnKeyDown = [this](QKeyEvent* k, bool& h) { DBEdtContaKeyDown(k, h); };
}

// Gives two answers: the return value says locked or not, and avaliada says whether the assessment
// row of this company was found. When it was not, false means undecided, and CheckBox2Click stops
// there.
bool TF_ExportacaoEFD316::editacaoTravada(bool& avaliada)
{
    sql::Query q;
    q.SetSQL(QStringLiteral("SELECT gera_bloco_k FROM torva_fis.apuracao_icms\n"
                            "WHERE id_apuracao_icms = :idApuracao AND codigo_empresa = :idEmpresa"));
    q.ParamByName(QStringLiteral("idApuracao")).SetInteger(v_idApuracaoIcms);
    q.ParamByName(QStringLiteral("idEmpresa")).SetInteger(v_CodigoEmpresa);
    q.Open();
    avaliada = !q.IsEmpty();
    if (!avaliada)
        return false;
    // In this mode the option alone decides; the base date plays no part.
    if (TravaH010 == TTravaH010::OpcaoDaApuracao)
        return q.Fields(0).AsInteger() == 1;
    // In this mode the row's option is not looked at, just its existence. The start day itself is
    // locked: if block K starts on the 1st, a base date of the 1st is locked and one of the day
    // before can be edited. A missing start date or an empty base date does not lock.
    const QDate inicio = v_DataVigenciaBlocoK.isNull() ? QDate() : v_DataVigenciaBlocoK.toDate();
    return inicio.isValid() && cxdDataBase->Date().isValid() && cxdDataBase->Date() >= inicio;
}

// Runs when block H is ticked or unticked, and again from cxdDataBaseExit with the box still
// ticked, so the ticked branch must bear being repeated.
void TF_ExportacaoEFD316::CheckBox2Click()
{
    if (familia()) {
        CheckBox2ClickFamilia();
        return;
    }
    if (semTrava_) {
        CheckBox2ClickSemTrava();
        return;
    }
    if (CheckBox2->Checked()) {
        cxdDataBase->setEnabled(true);
        chkRegistroH010->setEnabled(true);
        // Must come before editacaoTravada, which compares this date with the block-K start.
        if (DataBaseSempreFimPeriodo || cxdDataBase->IsEmpty())
            cxdDataBase->SetDate(v_DataFinal);
        // Off until the lock rule below has been decided; without an assessment row it stays off.
        SpeedButton1->setEnabled(false);
        cxRadioGroup2ValorUnitario->setVisible(true);
        lblValorUnitarioBaseado->setVisible(true);
        DBEdtConta->setEnabled(true);
        b_conta_contabil->setEnabled(true);
        ui::SetColor(DBEdtConta, ui::clWindow);
        chkItensInativos->setEnabled(true);
        bool avaliada = false;
        const bool travada = editacaoTravada(avaliada);
        // Undecided: block H stays on with the options enabled above, but neither the locked nor
        // the editable set-up is applied.
        if (!avaliada)
            return;
        if (travada) {
            // Unticking a ticked box runs chkRegistroH010Click, which folds the window, hides the
            // inclusion option and turns the apply off. The lines below therefore show the grid
            // and enable the apply again afterwards; moved above this line, their effect would be
            // undone.
            chkRegistroH010->SetChecked(false);
            chkRegistroH010->setEnabled(false);
            b_AdicionaProduto->setVisible(false);
            b_ExcluiProduto->setVisible(false);
            // Locked: the add and delete actions stay off, whatever an apply does.
            b_AdicionaProduto->setEnabled(false);
            b_ExcluiProduto->setEnabled(false);
            editacao(cxGrid1, PopupMenu4, false);
            reabreGrade();
            ajustaTela(true);
            Label5->setVisible(true);
            cxRadioGroup3->setVisible(true);
            SpeedButton1->setEnabled(true);
        } else {
            // Ticking the box runs chkRegistroH010Click, which opens the grid and expands the
            // window, so neither is done here. It also disables add and delete: the buttons become
            // visible below but wait for an apply to be usable.
            chkRegistroH010->SetChecked(true);
            chkRegistroH010->setEnabled(true);
            b_AdicionaProduto->setVisible(true);
            b_ExcluiProduto->setVisible(true);
            editacao(cxGrid1, PopupMenu4, true);
            SpeedButton1->setEnabled(chkRegistroH010->Checked());
        }
        return;
    }
    // Block H off: options disabled, base date and account emptied, window compact.
    cxdDataBase->setEnabled(false);
    chkRegistroH010->setEnabled(false);
    cxdDataBase->Clear();
    SpeedButton1->setEnabled(false);
    Label5->setVisible(false);
    cxRadioGroup3->setVisible(false);
    // Runs chkRegistroH010Click when the box was ticked, which is why the base date has to be
    // disabled and cleared a second time at the end.
    chkRegistroH010->SetChecked(false);
    cxRadioGroup2ValorUnitario->setVisible(false);
    lblValorUnitarioBaseado->setVisible(false);
    chkItensInativos->setEnabled(false);
    DBEdtConta->setEnabled(false);
    DBEdtConta->SetText(QString());
    b_conta_contabil->setEnabled(false);
    ui::SetColor(DBEdtConta, ui::clMenu);
    ajustaTela(false);
    // The editing box's handler enabled the base date on the way.
    cxdDataBase->setEnabled(false);
    cxdDataBase->Clear();
}

void TF_ExportacaoEFD316::chkRegistroH010Click()
{
    if (familia()) {
        CheckBox1ClickFamilia();
        return;
    }
    if (semTrava_) {
        CheckBox1ClickSemTrava();
        return;
    }
    if (chkRegistroH010->Checked()) {
        reabreGrade();
        ajustaTela(true);
        Label5->setVisible(true);
        cxRadioGroup3->setVisible(true);
        SpeedButton1->setEnabled(true);
    } else {
        ajustaTela(false);
        Label5->setVisible(false);
        cxRadioGroup3->setVisible(false);
        SpeedButton1->setEnabled(false);
    }
    // Adding and deleting wait for SpeedButton1Click, so rows are not edited by hand before the
    // user has settled what the snapshot starts from.
    b_AdicionaProduto->setEnabled(false);
    b_ExcluiProduto->setEnabled(false);
    // Undoes the lock an apply puts on the base date: toggling this box is how another date can be
    // chosen afterwards.
    cxdDataBase->setEnabled(true);
    ui::SetColor(cxdDataBase, ui::clWindow);
}

void TF_ExportacaoEFD316::cxdDataBaseExit()
{
    // A new date may cross the block-K start in either direction, so the whole block-H set-up is
    // worked out again.
    if (SaidaDataBase && CheckBox2->Checked())
        CheckBox2Click();
}

void TF_ExportacaoEFD316::ajustaTela(bool expandir)
{
    if (semTrava_) {
        ajustaTelaSemTrava(expandir);
        return;
    }
    if (familia()) {
        SetClientSize(larguraEntradas_, expandir ? alturaExpandida_ : 350);
        GroupBox1->setVisible(expandir);
        return;
    }
    // The expanded window is almost twice as high (657 against 335), so it moves up to 50 to leave
    // room below; the horizontal position is kept.
    move(x(), expandir ? 50 : 172);
    SetClientSize(957, expandir ? 657 : 335);
    GroupBox1->setVisible(expandir);
}

void TF_ExportacaoEFD316::reabreGrade()
{
    // Closed first so that the new parameters take effect on the open. The profile's
    // Q_InventarioEFD must have exactly these four parameter names to be usable here.
    Q_InventarioEFD->Close();
    Q_InventarioEFD->ParamByName(QStringLiteral("data_base")).SetValue(cxdDataBase->Date());
    Q_InventarioEFD->ParamByName(QStringLiteral("data_inicial")).SetValue(v_DataInicial);
    Q_InventarioEFD->ParamByName(QStringLiteral("data_final")).SetValue(v_DataFinal);
    Q_InventarioEFD->ParamByName(QStringLiteral("empresa")).SetString(QString::number(v_CodigoEmpresa));
    Q_InventarioEFD->Open();
}

// The order matters: date, rights and question come first, and a refusal or a No ends the method
// before anything is written or locked. Then follow the audit row, the rebuild in gera_inventario
// and the reopened grid.
void TF_ExportacaoEFD316::SpeedButton1Click()
{
    if (familia()) {
        SpeedButton1ClickFamilia();
        return;
    }
    const int opcao = std::clamp(cxRadioGroup3->ItemIndex(), 0, 2);
    // No snapshot of a date after the period.
    confereDataBase(v_DataFinal, false);
    // The apply deletes and (but for "Vazio") inserts snapshot rows.
    confereDireitosInclusao(opcao);
    // Nothing changes on No: the base date stays and generating stays as it was.
    if (Mensagem(PerguntasInclusao[opcao], ui::MsgType::Confirmation, ui::mbYes | ui::mbNo) != ui::mrYes)
        ui::Abort();
    // Fixed from here on, so the grid, the rows added by hand and the snapshot just built share
    // one base date.
    cxdDataBase->setEnabled(false);
    ui::SetColor(cxdDataBase, ui::clMenu);
    AuditoriaHabilitada = true;
    QString observacao = QStringLiteral(" Empresa: ") + QString::number(v_CodigoEmpresa) + QStringLiteral(" Período: ") +
                         v_DataInicial.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") +
                         v_DataFinal.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" Data Base: ") +
                         cxdDataBase->text() + OpcoesInclusao[opcao];
    GravaLogAuditoria(observacao, QStringLiteral("Insert"), QStringLiteral("F_ExportacaoEFD"));
    gera_inventario(QString::number(v_CodigoEmpresa));
    reabreGrade();
    // Locked, the add and delete actions stay off.
    const bool editavel = chkRegistroH010->Checked();
    b_AdicionaProduto->setEnabled(editavel);
    b_ExcluiProduto->setEnabled(editavel);
    // Reached when the rebuild did not throw, so generating is offered with a snapshot in the
    // state the user chose.
    B_Imprime->setEnabled(true);
}

void TF_ExportacaoEFD316::confereDireitosInclusao(int opcao)
{
    const TPermissoesUsuario direitos = TPermissoesUsuario::Le();
    // Asked for all three options, also for 1, which may end up keeping the rows: whether a
    // snapshot exists is found out later, inside the transaction.
    if (direitos.NO_Delete)
        RecusaOperacao(TOperacaoNegada::Excluir);
    if (opcao != 2 && direitos.NO_Insert)
        RecusaOperacao(TOperacaoNegada::Incluir);
}

// Takes the lock, lets option 1 stop at a stored snapshot, deletes the old rows, inserts the new
// ones unless option 2 was chosen, and commits. An exception on the way never reaches the commit,
// so the deletion is not committed without the insert.
void TF_ExportacaoEFD316::gera_inventario(const QString& empresa)
{
    const int opcao = std::clamp(cxRadioGroup3->ItemIndex(), 0, 2);
    sql::Database& banco = *sql::Database::Find(QStringLiteral("Data_Base"));
    // Opened before the lock, because pg_advisory_xact_lock holds until the transaction it was
    // taken in ends; there is no unlock call.
    sql::Transaction t(banco);
    // One apply of a company and period at a time: a second window waits, then sees the whole
    // snapshot the first one left.
    {
        sql::Query trava(banco);
        // Layouts 002 to 004 keep a snapshot per base date: the lock is the snapshot's.
        trava.SetSQL(familia() ? QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('inventario_efd'), "
                                                "hashtext(:empresa || '|' || CAST(:data_inicial AS date)::text || '|' || "
                                                "CAST(:data_final AS date)::text || '|' || CAST(:data_base AS date)::text))")
                               : QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('inventario_efd'), "
                                                "hashtext(:empresa || '|' || CAST(:data_inicial AS date)::text || '|' || CAST(:data_final AS date)::text))"));
        // The parameter exists just in the first of the two texts.
        if (familia())
            trava.ParamByName(QStringLiteral("data_base")).SetValue(cxdDataBase->Date());
        trava.ParamByName(QStringLiteral("empresa")).SetString(empresa);
        trava.ParamByName(QStringLiteral("data_inicial")).SetValue(v_DataInicial);
        trava.ParamByName(QStringLiteral("data_final")).SetValue(v_DataFinal);
        trava.Open();
    }
    // Fills whatever parameters the given statement has, so the delete, the look for a stored
    // snapshot and the insert share one set of values. A name not listed here is left unset: a new
    // parameter in a profile's statement needs a branch.
    auto parametriza = [&](sql::Query& q, const QString& ultimo) {
        for (const QString& n : q.ParamNames()) {
            // Names are compared in lower case, while the parameter is fetched under the name as
            // written. Note the two company parameters: codigo_empresa is a number, empresa the
            // text stored in the snapshot.
            const QString p = n.toLower();
            sql::Param& par = q.ParamByName(n);
            if (p == QStringLiteral("data_base"))
                par.SetValue(cxdDataBase->Date());
            else if (p == QStringLiteral("codigo_empresa"))
                par.SetInteger(v_CodigoEmpresa);
            else if (p == QStringLiteral("escopo_grupo"))
                par.SetString(perfil_.EscopoGrupo);
            else if (p == QStringLiteral("data_inicial"))
                par.SetValue(v_DataInicial);
            else if (p == QStringLiteral("data_final"))
                par.SetValue(v_DataFinal);
            else if (p == QStringLiteral("custo"))
                par.SetInteger(std::max(0, cxRadioGroup2ValorUnitario->ItemIndex()));
            else if (p == QStringLiteral("sequencial_tabela_preco"))
                par.SetValue(nSeq_TabelaPreco);
            else if (p == QStringLiteral("ultimo_processamento"))
                par.SetString(ultimo);
            else if (p == QStringLiteral("empresa"))
                par.SetString(empresa);
            else if (p == QStringLiteral("situacao"))
                par.SetString(chkItensInativos->Checked() ? QStringLiteral("B") : QStringLiteral("T"));
            else if (p == QStringLiteral("seleciona"))
                par.SetInteger(1);
            else if (p == QStringLiteral("filtra_selecao"))
                par.SetInteger(0);
            else if (p == QStringLiteral("selecionados"))
                par.SetString(QStringLiteral("{}"));
        }
    };
    const QString fonte = perfil_.TextoConsulta(fonteInventario());
    if (opcao == 1) {
        // "Último Processamento": a stored snapshot with a positive quantity stays as it is.
        sql::Query guardado(banco);
        guardado.SetSQL(fonte);
        // "S" asks the source statement for the last processing; the insert below passes "N".
        parametriza(guardado, QStringLiteral("S"));
        guardado.Open();
        // Found: the commit merely ends the transaction and releases the lock. With nothing
        // stored, option 1 falls through and is rebuilt like option 0, so the user does not end up
        // with an empty inventory.
        if (!guardado.IsEmpty()) {
            t.Commit();
            return;
        }
    }
    sql::Query apaga(banco);
    // Narrower than the lock of the newer layouts: snapshots of the same period with another base
    // date stay. For "Vazio" this deletion is the whole work.
    apaga.SetSQL(QStringLiteral("/*PRG# 8819*/\n"
                                "DELETE FROM torva_fis.inventario_efd\n"
                                "WHERE empresa = :empresa AND data_inicial = CAST(:data_inicial AS date)\n"
                                "  AND data_final = CAST(:data_final AS date) AND data_base = CAST(:data_base AS date)"));
    // The second argument has no effect here, since the deletion has no ultimo_processamento
    // parameter.
    parametriza(apaga, QString());
    apaga.ExecSQL();
    if (opcao != 2) {
        sql::Query inclui(banco);
        QString texto = perfil_.TextoConsulta(QStringLiteral("Q_IncluiInventario"));
        const QString marca = QStringLiteral("/*Q_Inventario*/");
        // Without the marker the insert would run without its source rows. Throwing here, after
        // the deletion but before the commit, keeps the old snapshot from being lost for good.
        if (!texto.contains(marca))
            throw std::logic_error("Q_IncluiInventario has no place for the source rows");
        // The source replaces the marker before the parameters are filled, because its own
        // parameters become part of the insert and parametriza goes by the final text.
        inclui.SetSQL(texto.replace(marca, fonte));
        parametriza(inclui, QStringLiteral("N"));
        inclui.ExecSQL();
    }
    t.Commit();
}

// The rows shown belong to the option applied before, so the grid is emptied until
// SpeedButton1Click reopens it. The stored snapshot is not touched.
void TF_ExportacaoEFD316::cxRadioGroup3Click()
{
    Q_InventarioEFD->CancelUpdates();
    Q_InventarioEFD->Close();
}

void TF_ExportacaoEFD316::cxRadioGroup2ValorUnitarioClick()
{
    // Item 2 is the price table; its number, button and description are shown for that basis
    // alone. gera_inventario passes the same index on as custo.
    const bool tabela = cxRadioGroup2ValorUnitario->ItemIndex() == 2;
    for (QWidget* w : std::initializer_list<QWidget*>{L_TabelaPreco, Ed_TabelaPreco, Btn_TabelaPreco, L_DescricaoTabela})
        w->setVisible(tabela);
    // Reset on every click, so a table number typed earlier has to be entered again after the
    // basis was switched.
    Ed_TabelaPreco->SetText(QStringLiteral("0"));
}

void TF_ExportacaoEFD316::DBEdtContaExit()
{
    const QString texto = DBEdtConta->Text().trimmed();
    if (texto.isEmpty() || texto == QStringLiteral("0")) {
        // No account: H010 then carries none.
        vconta_contabil = QVariant();
        lblContaContabil->SetCaption(QString());
        return;
    }
    sql::Query q;
    // The second company condition lets a branch use the accounts of a company that lists it in
    // filial. When the same account number exists in more than one of them, the order makes the
    // lowest codigo_conta_contabil win, so the choice is repeatable.
    q.SetSQL(QStringLiteral(
        "SELECT descricao, codigo_conta_contabil FROM torva_fis.conta_contabil\n"
        "WHERE ativa = 1 AND conta = :conta\n"
        "  AND (codigo_empresa = :codigo_empresa\n"
        "       OR codigo_empresa IN (SELECT f.codigo_empresa FROM torva_fis.filial f WHERE f.codigo_empresa_filial = :codigo_empresa))\n"
        "ORDER BY codigo_conta_contabil"));
    q.ParamByName(QStringLiteral("conta")).SetString(texto);
    q.ParamByName(QStringLiteral("codigo_empresa")).SetInteger(v_CodigoEmpresa);
    q.Open();
    if (q.IsEmpty()) {
        Mensagem(QStringLiteral("Conta Contábil inexistente, inativa ou não pertence à empresa selecionada! Por favor, verifique!"),
                 ui::MsgType::Warning);
        // Emptied before the abort, so a refused number does not stay in the edit looking
        // accepted.
        DBEdtConta->SetText(QString());
        ui::Abort();
    }
    lblContaContabil->SetCaption(q.FieldByName(QStringLiteral("descricao")).AsString());
    // What is kept for the run is the account's internal code, not the number typed in the edit.
    vconta_contabil = q.FieldByName(QStringLiteral("codigo_conta_contabil")).Value();
}

// ---- the price-table and ledger-account pickers

void TF_ExportacaoEFD316::Btn_TabelaPrecoClick()
{
    Ed_TabelaPreco->setFocus();
    const QVariant v = F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT numero_tabela AS \"Número Tabela\", descricao AS \"Descrição\"\n"
                       "FROM torva_ven.tabela_preco WHERE cancelado = 0"),
        1, 2, 3, TF_PesquisaGlobal5::pgWordSearch, QString());
    if (v.isNull() || !v.isValid())
        return;
    Ed_TabelaPreco->SetText(v.toString());
    // Filling the edit from code is not leaving it, so the exit check is called here to look up
    // the picked table.
    Ed_TabelaPrecoExit();
}

void TF_ExportacaoEFD316::b_conta_contabilClick()
{
    DBEdtConta->setFocus();
    // The same conditions as in DBEdtContaExit, so what is offered here is accepted there; change
    // both together. arg() replaces both %1 with the company, an integer, so no quoting is needed.
    const QVariant v = F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT conta AS \"Conta Contábil\", descricao AS \"Descrição\"\n"
                       "FROM torva_fis.conta_contabil\n"
                       "WHERE ativa = 1\n"
                       "  AND (codigo_empresa = %1\n"
                       "       OR codigo_empresa IN (SELECT f.codigo_empresa FROM torva_fis.filial f WHERE f.codigo_empresa_filial = %1))\n"
                       "ORDER BY conta")
            .arg(v_CodigoEmpresa),
        1, 2, 3, TF_PesquisaGlobal5::pgWordSearch, QString());
    if (v.isNull() || !v.isValid())
        return;
    DBEdtConta->SetText(v.toString());
    // Sets the caption and the account's internal code, which the pick alone does not supply.
    DBEdtContaExit();
}

void TF_ExportacaoEFD316::Ed_TabelaPrecoKeyDown(QKeyEvent* Key, bool& handled)
{
    if (Key->key() == Qt::Key_F3) {
        // Goes through the button rather than its handler, as a mouse click would; handled marks
        // the key as used up.
        Btn_TabelaPreco->Click();
        handled = true;
    }
}

void TF_ExportacaoEFD316::DBEdtContaKeyDown(QKeyEvent* Key, bool& handled)
{
    if (Key->key() == Qt::Key_F3) {
        b_conta_contabil->Click();
        handled = true;
    }
}
