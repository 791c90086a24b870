// The block-H options of the exporters of layouts 002 to 004: block H on or off, the base date,
// and the item option, which in 003 and 004 opens the editor of the inventory snapshot (loaded
// from the system values, the last processing, or empty) and in 002 the selection of the block-H
// rows the file declares. The inventory is the launcher's company's.
#include "U_ExportacaoEFD316.h"

#include "C_EntryGrid5.h"
#include "U_Funcoes.h"

#include "sql/DataSource.h"
#include "sql/Query.h"
#include "ui/Controls.h"
#include "ui/DBGrid.h"
#include "ui/Handler.h"

#include <QBoxLayout>
#include <QGridLayout>

void TF_ExportacaoEFD316::MostraInventarioFamilia(bool selecao, int alturaExpandida)
{
    selecao_ = selecao;
    alturaExpandida_ = alturaExpandida;
    CheckBox1 = chkRegistroH010;
    Edit_Data_Final->OnExit = [this] { Edit_Data_FinalExit(); };
    // 003 and 004: the snapshot's grid as the profile builds it (no ownership or third party).
    if (!selecao)
        return;
    // 002: the grid shows the block-H rows with a selection column; nothing is stored.
    Q_RegistroH005_H010 = std::make_unique<sql::Query>();
    Q_RegistroH005_H010->SetSQL(perfil_.TextoConsulta(QStringLiteral("Q_RegistroH005_H010")));
    Q_RegistroH005_H010->SetCachedUpdates(true);
    DS_RegistroH005_H010 = std::make_unique<sql::DataSource>(Q_RegistroH005_H010.get());
    cxGrid1->SetDataSource(DS_RegistroH005_H010.get());
    cxGrid1->ClearColumns();
    cxGrid1->AddColumn(QStringLiteral("COD_ITEM"), QStringLiteral("Código")).SetReadOnly(true).SetFooter(ui::GridColumn::Summary::Count);
    cxGrid1->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição Item")).SetReadOnly(true);
    cxGrid1->AddColumn(QStringLiteral("UNID"), QStringLiteral("Unid")).SetReadOnly(true);
    cxGrid1->AddColumn(QStringLiteral("SELECIONA"), QString()).SetCheckBox(QStringLiteral("1"), QStringLiteral("0")).SetPostOnChange(true);
    cxGrid1->SetFooterVisible(true);
    cxGrid1->SetReadOnly(false);
    cxGrid1->setContextMenuPolicy(Qt::NoContextMenu);
    b_AdicionaProduto->setVisible(false);
    b_ExcluiProduto->setVisible(false);
    b_SelecionarTodos = new ui::SpeedButton(GroupBox1, QStringLiteral("b_SelecionarTodos"), QString(), QStringLiteral("Selecionar Todos"),
                                            ui::Glyph::Ok);
    b_DesmarcarTodos = new ui::SpeedButton(GroupBox1, QStringLiteral("b_DesmarcarTodos"), QString(), QStringLiteral("Desmarcar Todos"),
                                           ui::Glyph::Cancel);
    b_InverterSelecao = new ui::SpeedButton(GroupBox1, QStringLiteral("b_InverterSelecao"), QString(),
                                            QStringLiteral("Inverter Seleção"), ui::Glyph::Edit);
    if (auto* h = qobject_cast<QHBoxLayout*>(GroupBox1->layout()))
        if (auto* botoes = qobject_cast<QVBoxLayout*>(h->itemAt(1)->layout()))
            for (int i = 0; i < 3; ++i)
                botoes->insertWidget(i, std::initializer_list<QWidget*>{b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao}.begin()[i]);
    b_SelecionarTodos->OnClick = [this] { b_SelecionarTodosClick(); };
    b_DesmarcarTodos->OnClick = [this] { b_DesmarcarTodosClick(); };
    b_InverterSelecao->OnClick = [this] { b_InverterSelecaoClick(); };
    cxRadioGroup2 = new ui::RadioGroup(GroupBox2, QStringLiteral("cxRadioGroup2"), QString(),
                                       {QStringLiteral("Marcar Todos"), QStringLiteral("Desmarcar Todos")});
    cxRadioGroup2->SetColumns(2);
    cxRadioGroup2->SetItemIndex(0);
    cxRadioGroup2->setVisible(false);
    if (auto* g = qobject_cast<QGridLayout*>(GroupBox2->layout()))
        g->addWidget(cxRadioGroup2, 4, 1, 1, 2);
}

void TF_ExportacaoEFD316::sincronizaPeriodo()
{
    if (!familia())
        return;
    v_DataInicial = Edit_Data_Inicial->Date();
    v_DataFinal = Edit_Data_Final->Date();
}

void TF_ExportacaoEFD316::Edit_Data_FinalExit()
{
    sincronizaPeriodo();
    if (cxdDataBase->isEnabled())
        cxdDataBase->SetDate(Edit_Data_Final->Date());
}

void TF_ExportacaoEFD316::CheckBox2ClickFamilia()
{
    sincronizaPeriodo();
    if (CheckBox2->Checked()) {
        cxdDataBase->setEnabled(true);
        ui::SetColor(cxdDataBase, ui::clWindow);
        chkRegistroH010->setEnabled(true);
        cxdDataBase->SetDate(v_DataFinal);
        SpeedButton1->setEnabled(false);
        if (!chkRegistroH010->Checked())
            B_Imprime->setEnabled(true);
        return;
    }
    cxdDataBase->setEnabled(false);
    cxdDataBase->Clear();
    chkRegistroH010->setEnabled(false);
    // Unticking the item option runs its own handler (the grid hidden, generating enabled).
    if (chkRegistroH010->Checked())
        chkRegistroH010->SetChecked(false);
    SpeedButton1->setEnabled(false);
    Label5->setVisible(false);
    cxRadioGroup3->setVisible(false);
    if (cxRadioGroup2)
        cxRadioGroup2->setVisible(false);
    // The item option's handler made the base date typable again.
    cxdDataBase->setEnabled(false);
    cxdDataBase->Clear();
}

void TF_ExportacaoEFD316::CheckBox1ClickFamilia()
{
    sincronizaPeriodo();
    const bool marcado = chkRegistroH010->Checked();
    ui::RadioGroup* opcao = selecao_ ? cxRadioGroup2 : cxRadioGroup3;
    ajustaTela(marcado);
    Label5->setVisible(marcado);
    opcao->setVisible(marcado);
    SpeedButton1->setEnabled(marcado);
    // Generating waits for a load of the grid.
    B_Imprime->setEnabled(!marcado);
    if (selecao_)
        return;
    b_AdicionaProduto->setEnabled(false);
    b_ExcluiProduto->setEnabled(false);
    // What a load locked is typable again; the launcher's lock of the company, period and path
    // stays (the memo and the dates keep the state HabilitaCampos gave them).
    for (QWidget* w : std::initializer_list<QWidget*>{MemoEmpresa, cxdDataBase}) {
        w->setEnabled(true);
        ui::SetColor(w, ui::clWindow);
    }
    if (MemoEmpresa->isReadOnly())
        ui::SetColor(MemoEmpresa, ui::clMenu);
    const bool periodoLivre = b_empresa->isEnabled();
    for (QWidget* w : std::initializer_list<QWidget*>{Edit_Data_Inicial, Edit_Data_Final}) {
        w->setEnabled(periodoLivre);
        ui::SetColor(w, periodoLivre ? ui::clWindow : ui::clMenu);
    }
    Q_InventarioEFD->CancelUpdates();
    Q_InventarioEFD->Close();
}

void TF_ExportacaoEFD316::SpeedButton1ClickFamilia()
{
    sincronizaPeriodo();
    if (selecao_) {
        // 002: the block-H rows of the base date, all selected or none; no question, no audit row.
        sql::Query& q = *Q_RegistroH005_H010;
        q.CancelUpdates();
        q.Close();
        for (const QString& n : q.ParamNames()) {
            const QString p = n.toLower();
            sql::Param& par = q.ParamByName(n);
            if (p == QStringLiteral("data_base"))
                par.SetValue(cxdDataBase->Date());
            else if (p == QStringLiteral("codigo_empresa"))
                par.SetInteger(v_CodigoEmpresa);
            else if (p == QStringLiteral("data_inicial"))
                par.SetValue(v_DataInicial);
            else if (p == QStringLiteral("data_final"))
                par.SetValue(v_DataFinal);
            else if (p == QStringLiteral("ultimo_processamento"))
                par.SetString(QStringLiteral("N"));
            else if (p == QStringLiteral("empresa"))
                par.SetString(QString::number(v_CodigoEmpresa));
            else if (p == QStringLiteral("seleciona"))
                par.SetInteger(cxRadioGroup2->ItemIndex() == 1 ? 0 : 1);
            else if (p == QStringLiteral("filtra_selecao"))
                par.SetInteger(0);
            else if (p == QStringLiteral("selecionados"))
                par.SetString(QStringLiteral("{}"));
        }
        q.Open();
        B_Imprime->setEnabled(true);
        return;
    }
    const int opcao = std::clamp(cxRadioGroup3->ItemIndex(), 0, 2);
    // The rebuild deletes and (but for "Vazio") inserts snapshot rows.
    confereDireitosInclusao(opcao);
    // The inputs the snapshot belongs to are locked first; a "No" leaves them so.
    for (QWidget* w : std::initializer_list<QWidget*>{MemoEmpresa, Edit_Data_Inicial, Edit_Data_Final, cxdDataBase}) {
        w->setEnabled(false);
        ui::SetColor(w, ui::clMenu);
    }
    B_Imprime->setEnabled(true);
    if (Mensagem(PerguntasInclusao[opcao], ui::MsgType::Confirmation, ui::mbYes | ui::mbNo) != ui::mrYes)
        ui::Abort();
    AuditoriaHabilitada = true;
    QString observacao = QStringLiteral(" Empresa: ") + QString::number(v_CodigoEmpresa) + QStringLiteral(" Período: ") +
                         Edit_Data_Inicial->text() + QStringLiteral(" a ") + Edit_Data_Final->text() + QStringLiteral(" Data Base: ") +
                         cxdDataBase->text() + OpcoesInclusao[opcao];
    GravaLogAuditoria(observacao, QStringLiteral("Insert"), QStringLiteral("F_ExportacaoEFD"));
    gera_inventario(QString::number(v_CodigoEmpresa));
    reabreGrade();
    b_AdicionaProduto->setEnabled(true);
    b_ExcluiProduto->setEnabled(true);
    B_Imprime->setEnabled(true);
}

// Modes: 1 all selected, 0 all unselected, -1 each row inverted, a run of equal codes once.
void TF_ExportacaoEFD316::marcaSelecao(int modo)
{
    if (!Q_RegistroH005_H010 || !Q_RegistroH005_H010->Active())
        return;
    sql::Query& q = *Q_RegistroH005_H010;
    const int atual = q.RecNo();
    QString ultimo;
    for (int i = 0; i < q.RecordCount(); ++i) {
        q.MoveTo(i);
        const QString codigo = q.FieldByName(QStringLiteral("COD_ITEM")).AsString();
        if (modo < 0 && codigo == ultimo)
            continue;
        // The first row of that code takes the mark, as the shown code names it.
        if (!q.Locate(QStringLiteral("COD_ITEM"), codigo))
            continue;
        int valor = modo;
        if (modo < 0) {
            valor = q.FieldByName(QStringLiteral("SELECIONA")).AsInteger() == 1 ? 0 : 1;
            ultimo = codigo;
        }
        q.Edit();
        q.FieldByName(QStringLiteral("SELECIONA")).SetValue(valor);
        q.Post();
    }
    if (atual >= 0 && atual < q.RecordCount())
        q.MoveTo(atual);
}

void TF_ExportacaoEFD316::b_SelecionarTodosClick()
{
    marcaSelecao(1);
}

void TF_ExportacaoEFD316::b_DesmarcarTodosClick()
{
    marcaSelecao(0);
}

void TF_ExportacaoEFD316::b_InverterSelecaoClick()
{
    marcaSelecao(-1);
}
