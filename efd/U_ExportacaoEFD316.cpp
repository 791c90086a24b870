/*
 * Builds the exporter window in code, collects what is typed and ticked into an efd::Entradas and
 * hands it, with the profile and the window itself, to efd::Executa. Layouts differ by the profile
 * given to the protected constructor and by settings that derived constructors change afterwards.
 * The remaining methods serve a run: they store pending edits, resolve the price table, lock
 * controls at its start and end, and preview reports. MostraExportacaoEFD shows a window modally
 * and returns ArquivoGravado, which B_ImprimeClick gathers over the runs of one session.
 */
#include "U_ExportacaoEFD316.h"

#include "U_Preview.h"

#include "engine/Execucao.h"
#include "layouts/Leiaute018.h"

#include "U_Fabricas.h"
#include "U_Funcoes.h"

#include "sql/Query.h"
#include "sql/DataSource.h"
#include "sql/UpdateSQL.h"
#include "ui/Controls.h"
#include "ui/DBGrid.h"
#include "ui/Handler.h"

#include <memory>
#include <QGridLayout>
#include <QVBoxLayout>

// Layout 018 is this class itself; the windows of other layouts call the protected constructor
// with their own profile.
TF_ExportacaoEFD316::TF_ExportacaoEFD316(QWidget* AOwner, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                                         const QDate& dataInicial, const QDate& dataFinal,
                                         const QString& caminhoArquivo, const QVariant& contaContabil)
    : TF_ExportacaoEFD316(AOwner, efd::PerfilEFD018(), CodigoEmpresa, IdApuracao, geraBloco1010, dataInicial, dataFinal,
                          caminhoArquivo, contaContabil)
{
}

// The order matters: perfil_ is stored before the body because monta() reads its title, and
// monta() comes before the code that touches the controls, since it creates them.
TF_ExportacaoEFD316::TF_ExportacaoEFD316(QWidget* AOwner, efd::Perfil perfil, int CodigoEmpresa, qint64 IdApuracao,
                                         int geraBloco1010, const QDate& dataInicial, const QDate& dataFinal,
                                         const QString& caminhoArquivo, const QVariant& contaContabil)
    : TF_Print_Form5(AOwner), perfil_(std::move(perfil))
{
    setObjectName(QStringLiteral("F_ExportacaoEFD316"));
    monta();
    vconta_contabil = QVariant();
    v_CodigoEmpresa = CodigoEmpresa;
    v_idApuracaoIcms = IdApuracao;
    v_geraBloco1010 = geraBloco1010;
    v_DataInicial = dataInicial;
    v_DataFinal = dataFinal;
    v_caminhoArquivo = caminhoArquivo.trimmed();
    {
        // Without the assessment list's company row: the block-K start date of the lowest company
        // code of the registration group (the launcher replaces it by the row's).
        sql::Query q;
        // The start date belongs to the group, not to the company passed in: for company 7 in a
        // group of 3, 5 and 7, the row of company 3 is read. Without a row the field is left
        // alone.
        q.SetSQL(QStringLiteral("SELECT e.data_vigencia_bloco_k FROM torva_fis.empresa e\n"
                                "WHERE e.codigo_empresa = (SELECT min(g) FROM torva_fis.grupo_empresas(:codigo_empresa, 'R') g)"));
        q.ParamByName(QStringLiteral("codigo_empresa")).SetInteger(CodigoEmpresa);
        q.Open();
        if (!q.IsEmpty())
            v_DataVigenciaBlocoK = q.Fields(0).Value();
    }
    // A starting state only: FormShow enables or disables the base date by the block H box, and
    // refills or clears it.
    cxdDataBase->setEnabled(true);
    ui::SetColor(cxdDataBase, ui::clWindow);
    cxdDataBase->SetDate(dataFinal);
    // Emptied, the base date's calendar opens at the period's end.
    cxdDataBase->CalendarStart = [this] { return v_DataFinal; };
    SetClientSize(957, 340);
    // A given account is kept for the run even when the query finds no row; the caption and the
    // text field then stay as monta() left them.
    if (contaContabil.isValid() && !contaContabil.isNull()) {
        vconta_contabil = contaContabil;
        sql::Query q;
        q.SetSQL(QStringLiteral("SELECT descricao, conta, codigo_conta_contabil FROM torva_fis.conta_contabil\n"
                                "WHERE codigo_conta_contabil = :codigo_conta_contabil"));
        q.ParamByName(QStringLiteral("codigo_conta_contabil")).SetValue(contaContabil);
        q.Open();
        if (!q.IsEmpty()) {
            lblContaContabil->SetCaption(q.FieldByName(QStringLiteral("descricao")).AsString());
            DBEdtConta->SetText(q.FieldByName(QStringLiteral("conta")).AsString());
        }
    }
}

// Runs inside this class's constructor, so derived constructors find the controls ready and can
// adjust them in their own bodies.
void TF_ExportacaoEFD316::monta()
{
    SetCaption(perfil_.Titulo);
    B_Imprime->SetCaption(QStringLiteral("&Gerar Arquivo"));
    B_Imprime->SetHint(QStringLiteral("Gerar arquivo"));
    // An exporter has nothing to preview: its toolbar is "&Gerar Arquivo" and "&Sair".
    B_Visualiza->setVisible(false);
    // The texts go in the order Portuguese, Spanish, English. The title is repeated because the
    // profile holds just one.
    siLang_F_Print_Form5->Caption(this, perfil_.Titulo, perfil_.Titulo, perfil_.Titulo);
    siLang_F_Print_Form5->Caption(B_Imprime, QStringLiteral("&Gerar Arquivo"), QStringLiteral("&Generar Archivo"),
                                  QStringLiteral("&Generate File"));
    siLang_F_Print_Form5->Hint(B_Imprime, QStringLiteral("Gerar arquivo"), QStringLiteral("Generar archivo"),
                               QStringLiteral("Generate file"));

    auto* raiz = new QVBoxLayout(ClientArea);
    cxRadioGroup1 = new ui::RadioGroup(ClientArea, QStringLiteral("cxRadioGroup1"), QStringLiteral("Finalidade do Arquivo"),
                                       {QStringLiteral("Remessa do Arquivo Original"),
                                        QStringLiteral("Remessa do Arquivo Substituto")});
    cxRadioGroup1->SetColumns(2);
    // Entradas() passes this index on as Finalidade: 0 is the original file, 1 the substitute.
    cxRadioGroup1->SetItemIndex(0);
    raiz->addWidget(cxRadioGroup1);

    GroupBox2 = new ui::GroupBox(ClientArea, QStringLiteral("GroupBox2"));
    auto* g = new QGridLayout(GroupBox2);
    CheckBox2 = new ui::CheckBox(GroupBox2, QStringLiteral("CheckBox2"), QStringLiteral("Gerar Bloco H - Inventário Físico"));
    chkRegistroH010 = new ui::CheckBox(GroupBox2, QStringLiteral("chkRegistroH010"),
                                       QStringLiteral("Editar Itens do Inventário - RegistroH010"));
    Label4 = new ui::Label(GroupBox2, QStringLiteral("Label4"), QStringLiteral("Data Base"));
    cxdDataBase = new ui::DateEdit(GroupBox2, QStringLiteral("cxdDataBase"));
    lblValorUnitarioBaseado = new ui::Label(GroupBox2, QStringLiteral("lblValorUnitarioBaseado"),
                                            QStringLiteral("Valor Unitário Baseado em"));
    // The item order is part of the data: the index goes to the run as ValorUnitario, 0 for
    // product cost, 1 for weighted average cost, 2 for the stock price table and 3 for the last
    // entry.
    cxRadioGroup2ValorUnitario = new ui::RadioGroup(
        GroupBox2, QStringLiteral("cxRadioGroup2ValorUnitario"), QString(),
        {QStringLiteral("Custo do Produto            "), QStringLiteral("Custo Médio Ponderado     "),
         QStringLiteral("Tabela Preço Estoque"), QStringLiteral("Última Entrada        ")});
    cxRadioGroup2ValorUnitario->SetColumns(4);
    cxRadioGroup2ValorUnitario->SetItemIndex(0);
    L_TabelaPreco = new ui::Label(GroupBox2, QStringLiteral("L_TabelaPreco"), QStringLiteral("Tabela Preço"));
    Ed_TabelaPreco = new ui::Edit(GroupBox2, QStringLiteral("Ed_TabelaPreco"));
    // The text "0" stands for no price table, and Ed_TabelaPrecoExit treats an empty field the
    // same way.
    Ed_TabelaPreco->SetText(QStringLiteral("0"));
    Btn_TabelaPreco = new ui::SpeedButton(GroupBox2, QStringLiteral("Btn_TabelaPreco"), QString(), QString(), ui::Glyph::Find);
    L_DescricaoTabela = new ui::Label(GroupBox2, QStringLiteral("L_DescricaoTabela"), QStringLiteral("<Todos>"));
    SpeedButton1 = new ui::SpeedButton(GroupBox2, QStringLiteral("SpeedButton1"), QString(), QString(), ui::Glyph::Find);
    Label5 = new ui::Label(GroupBox2, QStringLiteral("Label5"), QStringLiteral("Opção de Inclusão"));
    // Here too the index goes to the run, as OpcaoInclusao: 0 for system values, 1 for the last
    // processing, 2 for empty.
    cxRadioGroup3 = new ui::RadioGroup(GroupBox2, QStringLiteral("cxRadioGroup3"), QString(),
                                       {QStringLiteral("Valores do Sistema"), QStringLiteral("Último Processamento"),
                                        QStringLiteral("Vazio")});
    cxRadioGroup3->SetColumns(3);
    cxRadioGroup3->SetItemIndex(0);
    chkItensInativos = new ui::CheckBox(GroupBox2, QStringLiteral("chkItensInativos"), QStringLiteral("Não incluir Itens Inativos"));
    // Ticked and disabled at first, so Entradas() asks for inactive items to be left out unless
    // the box is enabled and unticked later.
    chkItensInativos->SetChecked(true);
    chkItensInativos->setEnabled(false);
    Label1 = new ui::Label(GroupBox2, QStringLiteral("Label1"), QStringLiteral("Conta Contábil"));
    DBEdtConta = new ui::Edit(GroupBox2, QStringLiteral("DBEdtConta"));
    b_conta_contabil = new ui::SpeedButton(GroupBox2, QStringLiteral("b_conta_contabil"), QString(), QString(), ui::Glyph::Find);
    lblContaContabil = new ui::Label(GroupBox2, QStringLiteral("lblContaContabil"));
    g->addWidget(CheckBox2, 0, 0, 1, 2);
    g->addWidget(chkRegistroH010, 0, 2);
    g->addWidget(SpeedButton1, 0, 3);
    g->addWidget(Label4, 1, 0);
    g->addWidget(cxdDataBase, 1, 1);
    g->addWidget(lblValorUnitarioBaseado, 2, 0);
    g->addWidget(cxRadioGroup2ValorUnitario, 2, 1, 1, 3);
    g->addWidget(L_TabelaPreco, 3, 0);
    g->addWidget(Ed_TabelaPreco, 3, 1);
    g->addWidget(Btn_TabelaPreco, 3, 2);
    g->addWidget(L_DescricaoTabela, 3, 3);
    g->addWidget(Label5, 4, 0);
    g->addWidget(cxRadioGroup3, 4, 1, 1, 2);
    g->addWidget(chkItensInativos, 4, 3);
    g->addWidget(Label1, 5, 0);
    g->addWidget(DBEdtConta, 5, 1);
    g->addWidget(b_conta_contabil, 5, 2);
    g->addWidget(lblContaContabil, 5, 3);
    raiz->addWidget(GroupBox2);

    GroupBox1 = new ui::GroupBox(ClientArea, QStringLiteral("GroupBox1"), QStringLiteral("Registro H010 - Itens do Inventário"));
    auto* h = new QHBoxLayout(GroupBox1);
    b_AdicionaProduto = new ui::SpeedButton(GroupBox1, QStringLiteral("b_AdicionaProduto"), QString(),
                                            QStringLiteral("Inclui Item"), ui::Glyph::New);
    b_ExcluiProduto = new ui::SpeedButton(GroupBox1, QStringLiteral("b_ExcluiProduto"), QString(), QStringLiteral("Exclui Item"),
                                          ui::Glyph::Delete);
    cxGrid1 = new ui::DBGrid(GroupBox1, QStringLiteral("cxGrid1"));
    h->addWidget(cxGrid1, 1);
    auto* botoes = new QVBoxLayout;
    botoes->addWidget(b_AdicionaProduto);
    botoes->addWidget(b_ExcluiProduto);
    botoes->addStretch();
    h->addLayout(botoes);
    raiz->addWidget(GroupBox1);
    raiz->addStretch();
    // Called last, when the controls and layouts made above exist.
    montaBlocoH();
}

// Puts the window in its starting state. The item grid, the inclusion choice, the unit value basis
// and the price table are hidden in every case; the block H box then decides whether the base
// date, the H010 switch and the account can be used.
void TF_ExportacaoEFD316::FormShow()
{
    TF_Print_Form5::FormShow();
    if (GroupBoxEntradas)
        FormShowEntradas();
    GroupBox1->setVisible(false);
    Label5->setVisible(false);
    cxRadioGroup3->setVisible(false);
    // monta() itself does not create this group, hence the null test.
    if (cxRadioGroup2)
        cxRadioGroup2->setVisible(false);
    cxRadioGroup2ValorUnitario->setVisible(false);
    lblValorUnitarioBaseado->setVisible(false);
    for (QWidget* w : std::initializer_list<QWidget*>{L_TabelaPreco, Ed_TabelaPreco, Btn_TabelaPreco, L_DescricaoTabela})
        w->setVisible(false);
    const bool blocoH = CheckBox2->Checked();
    cxdDataBase->setEnabled(blocoH);
    chkRegistroH010->setEnabled(blocoH);
    // A base date set before the window is shown does not survive this: it becomes the period's
    // end, or empty without block H.
    if (blocoH)
        cxdDataBase->SetDate(v_DataFinal);
    else
        cxdDataBase->Clear();
    SpeedButton1->setEnabled(false);
    DBEdtConta->setEnabled(blocoH);
    b_conta_contabil->setEnabled(blocoH);
    ui::SetColor(DBEdtConta, blocoH ? ui::clWindow : ui::clMenu);
}

// Copies the window's state for one run, so later changes in the controls do not alter the copy.
// Although const, it walks through the rows of Q_RegistroH005_H010 and therefore has to put the
// cursor back.
efd::Entradas TF_ExportacaoEFD316::Entradas() const
{
    efd::Entradas e;
    e.CodigoEmpresa = v_CodigoEmpresa;
    e.IdApuracao = v_idApuracaoIcms;
    e.GeraBloco1010 = v_geraBloco1010;
    e.DataInicial = v_DataInicial;
    e.DataFinal = v_DataFinal;
    e.CaminhoArquivo = v_caminhoArquivo;
    e.ContaContabil = vconta_contabil;
    // With nothing selected the index is negative, and the file counts as an original one.
    e.Finalidade = cxRadioGroup1->ItemIndex() < 0 ? 0 : cxRadioGroup1->ItemIndex();
    e.GeraBlocoH = CheckBox2->Checked();
    e.EditaRegistroH010 = chkRegistroH010->Checked();
    e.DataBase = cxdDataBase->Date();
    e.ValorUnitario = cxRadioGroup2ValorUnitario->ItemIndex();
    e.TabelaPreco = Ed_TabelaPreco->Text();
    e.SeqTabelaPreco = nSeq_TabelaPreco;
    e.OpcaoInclusao = cxRadioGroup3->ItemIndex();
    e.NaoIncluirInativos = chkItensInativos->Checked();
    if (GroupBoxEntradas) {
        // The companies, period and path as typed; the launcher's company stays the header's.
        e.Empresas = MemoEmpresa->Text().split(u'\n');
        // Splitting an empty text gives one empty string, not an empty list, so that case is
        // turned into no companies. A text of "1" and "2" on two lines gives two entries; a blank
        // line after them would stay as a third.
        if (e.Empresas == QStringList{QString()})
            e.Empresas.clear();
        e.DataInicial = Edit_Data_Inicial->Date();
        e.DataFinal = Edit_Data_Final->Date();
        // A blank typed around the path would end up in the file's name.
        e.CaminhoArquivo = Edit1->Text().trimmed();
        // 002's selection: the codes ticked in the grid (none while it is not loaded).
        if (selecao_ && chkRegistroH010->Checked()) {
            QStringList codigos;
            if (Q_RegistroH005_H010 && Q_RegistroH005_H010->Active()) {
                sql::Query& q = *Q_RegistroH005_H010;
                // The loop moves the cursor the grid shows, so the current row is remembered
                // first.
                const int atual = q.RecNo();
                for (int i = 0; i < q.RecordCount(); ++i) {
                    q.MoveTo(i);
                    if (q.FieldByName(QStringLiteral("SELECIONA")).AsInteger() == 1)
                        codigos << q.FieldByName(QStringLiteral("COD_ITEM")).AsString();
                }
                // Positions count from 0: with three rows, 0 to 2 are restored and a value outside
                // that range is skipped.
                if (atual >= 0 && atual < q.RecordCount())
                    q.MoveTo(atual);
            }
            e.ItensSelecionados = codigos;
        }
    }
    return e;
}

// Returns the counter of a record code from the last run that finished. A code without a counter
// gives 0, and so does each code after a failed run, because B_ImprimeClick empties the map before
// it starts.
qint64 TF_ExportacaoEFD316::v_Registro(const QString& codigo) const
{
    auto it = contadores_.find(codigo);
    return it == contadores_.end() ? 0 : it->second;
}

// Checks the block H base date against the period's end. An empty or invalid date is either left
// alone or, with vaziaViraFim, replaced by the period's end with a notice. A date after the end is
// refused with a warning.
void TF_ExportacaoEFD316::confereDataBase(const QDate& fimPeriodo, bool vaziaViraFim)
{
    const QString fim = fimPeriodo.toString(QStringLiteral("dd/MM/yyyy"));
    const QDate base = cxdDataBase->Date();
    if (!base.isValid()) {
        if (!vaziaViraFim)
            return;
        cxdDataBase->SetDate(fimPeriodo);
        Mensagem(QStringLiteral("A Data Base do Bloco H não foi informada ou é inválida: será usada a data final do "
                                "período (%1).")
                     .arg(fim),
                 ui::MsgType::Information);
        return;
    }
    // The last day of the period passes and the day after it does not. Without a valid period end
    // there is nothing to compare with, and the date is accepted.
    if (fimPeriodo.isValid() && base > fimPeriodo) {
        Mensagem(QStringLiteral("Atenção! A Data Base do Bloco H (%1) não pode ser posterior à data final do período (%2).")
                     .arg(base.toString(QStringLiteral("dd/MM/yyyy")), fim),
                 ui::MsgType::Warning);
        // Focus is moved only to a field that can take it; the warning is shown either way.
        if (cxdDataBase->isEnabled() && cxdDataBase->isVisible())
            cxdDataBase->setFocus();
        ui::Abort();
    }
}

void TF_ExportacaoEFD316::B_ImprimeClick()
{
    TF_Print_Form5::B_ImprimeClick();
    // The period's end comes from the typed date where the window has its own input group, else
    // from the constructor's value.
    if (CheckBox2->Checked())
        confereDataBase(GroupBoxEntradas ? Edit_Data_Final->Date() : v_DataFinal, true);
    // Must follow confereDataBase, which may have just written the period's end into the empty
    // base date.
    efd::Entradas e = Entradas();
    // Both are reset for each run, so the handler below judges this run and not an earlier one
    // that had opened its file.
    contadores_.clear();
    arquivoAberto_ = false;
    efd::Resultado r;
    try {
        r = efd::Executa(perfil_, e, *this);
    } catch (...) {
        // The layouts that take their inputs in the window lock the edited H010 items after any
        // run that got as far as its file.
        if (GroupBoxEntradas && arquivoAberto_ && e.EditaRegistroH010) {
            B_Imprime->setEnabled(false);
            // 002's selection goes with the run.
            if (Q_RegistroH005_H010)
                Q_RegistroH005_H010->Close();
        }
        // Passed on to the caller, so the two lines after the block are skipped: the counters stay
        // empty and ArquivoGravado keeps what earlier runs gave it.
        throw;
    }
    contadores_ = r.Contadores;
    // Once true it stays true: a later run without a file does not undo the result of the session.
    ArquivoGravado = ArquivoGravado || r.ArquivoGravado;
}

// Adds one row per call under the given key. The number stays text until the database casts it to
// numeric, so this method does no floating-point conversion that could round it.
void TF_ExportacaoEFD316::IncluirClausulaIN(int chave, const QString& caracter, const QString& numero)
{
    sql::Query q;
    q.SetSQL(QStringLiteral("INSERT INTO torva.clausula_in (chave, caracter, numero)\n"
                            "VALUES (:chave, :caracter, CAST(:numero AS numeric))"));
    q.ParamByName(QStringLiteral("chave")).SetInteger(chave);
    q.ParamByName(QStringLiteral("caracter")).SetString(caracter);
    q.ParamByName(QStringLiteral("numero")).SetNumeric(numero);
    q.ExecSQL();
}

// Turns the typed table number into its description and nSeq_TabelaPreco, the sequence the run
// works with. Blank text and "0" skip the lookup; other text has to be the number of a table with
// CANCELADO = 0.
void TF_ExportacaoEFD316::Ed_TabelaPrecoExit()
{
    const QString texto = Ed_TabelaPreco->Text().trimmed();
    if (texto.isEmpty() || texto == QStringLiteral("0")) {
        L_DescricaoTabela->SetCaption(QStringLiteral("<Nenhuma>"));
        Ed_TabelaPreco->SetText(QStringLiteral("0"));
        return;
    }
    bool numero = false;
    // Called for its flag alone. Text such as "12a" leaves numero false, so both lookups are
    // skipped, sequencia stays null and the error below appears.
    texto.toLongLong(&numero);
    QVariant descricao, sequencia;
    if (numero) {
        descricao = BuscaValor(QStringLiteral("TORVA_VEN.TABELA_PRECO"), QStringLiteral("DESCRICAO"),
                               QStringLiteral("NUMERO_TABELA"), QStringLiteral("CANCELADO = 0"), texto);
        sequencia = BuscaValor(QStringLiteral("TORVA_VEN.TABELA_PRECO"), QStringLiteral("SEQUENCIAL_TABELA_PRECO"),
                               QStringLiteral("NUMERO_TABELA"), QStringLiteral("CANCELADO = 0"), texto);
    }
    // The sequence decides, not the description: a table found without a description is accepted
    // and shows an empty caption.
    if (sequencia.isNull()) {
        Mensagem(QStringLiteral("Tabela de Preço não cadastrada ou está cancelada!"), ui::MsgType::Error);
        // The emptied field counts as no table the next time this check runs, which then writes
        // "0" into it.
        Ed_TabelaPreco->SetText(QString());
        Ed_TabelaPreco->setFocus();
        ui::Abort();
    }
    L_DescricaoTabela->SetCaption(descricao.toString());
    nSeq_TabelaPreco = sequencia.toLongLong();
}

// The tests run from left to right, so the dataset's state is read only once it is known to exist
// and to be open. In other states there is nothing to store, and Post is not called.
void TF_ExportacaoEFD316::AplicaEdicoesPendentes()
{
    // The run reads the snapshot the person sees: a row being edited or added is stored first.
    if (chkRegistroH010->Checked() && Q_InventarioEFD && Q_InventarioEFD->Active()
        && (Q_InventarioEFD->State() == sql::DataSetState::Edit || Q_InventarioEFD->State() == sql::DataSetState::Insert))
        Q_InventarioEFD->Post();
}

// Locks the item buttons for every layout, then resets the price table only where
// ZeraTabelaPrecoNoInicio asks for it.
void TF_ExportacaoEFD316::InicioExecucao(efd::Entradas& entradas)
{
    b_AdicionaProduto->setEnabled(false);
    b_ExcluiProduto->setEnabled(false);
    if (!ZeraTabelaPrecoNoInicio)
        return;
    // Both copies are cleared because entradas was filled earlier: clearing the window's field
    // alone would leave the old sequence in the run.
    nSeq_TabelaPreco = 0;
    entradas.SeqTabelaPreco = 0;
}

// Repeats the field's exit check, so the run gets the sequence of the number now in the field. The
// result is then copied, as entradas does not follow later changes of nSeq_TabelaPreco.
void TF_ExportacaoEFD316::ResolveTabelaPreco(efd::Entradas& entradas)
{
    Ed_TabelaPrecoExit();
    entradas.SeqTabelaPreco = nSeq_TabelaPreco;
}

void TF_ExportacaoEFD316::FimExecucao(const efd::Entradas& entradas)
{
    // Tests the run's own inputs and not the check box, whose state may have changed since they
    // were read. The button is disabled so that the edited items are not generated a second time
    // from this state.
    if (entradas.EditaRegistroH010)
        B_Imprime->setEnabled(false);
    // 002's selection goes with the run: a further one loads it again.
    if (entradas.EditaRegistroH010 && Q_RegistroH005_H010)
        Q_RegistroH005_H010->Close();
}

void TF_ExportacaoEFD316::MostraRelatorio(report::Report& relatorio)
{
    // A preview owned by the exporter, released when it is closed.
    TF_Preview preview(this);
    preview.Execute(relatorio);
}

// The result is that of the whole modal session, not of a single run in it.
bool ExportacaoEFD316(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                      const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo,
                      const QVariant& contaContabil)
{
    // Owned by the application: a top-level window.
    return MostraExportacaoEFD(std::make_unique<TF_ExportacaoEFD316>(qobject_cast<QWidget*>(AOwner), CodigoEmpresa, IdApuracao,
                                                   geraBloco1010, dataInicial, dataFinal, caminhoArquivo,
                                                   contaContabil),
                               Contexto);
}

// Takes ownership of the window, so it is destroyed when this function ends, after ArquivoGravado
// has been read. The parameter is the base class, which lets the windows of all these layouts pass
// through here.
bool MostraExportacaoEFD(std::unique_ptr<TF_ExportacaoEFD316> janela, TContextoApuracao& Contexto)
{
    // Tests for the column and not for a value: a row with an empty date replaces the one queried
    // in the constructor, while a row without the column keeps it. This must happen before
    // ShowModal, as runs take place inside it.
    if (Contexto.Empresa.contains(QStringLiteral("DATA_VIGENCIA_BLOCO_K")))
        janela->v_DataVigenciaBlocoK = Contexto.Empresa.value(QStringLiteral("DATA_VIGENCIA_BLOCO_K"));
    janela->ShowModal();
    return janela->ArquivoGravado;
}

void RegistraExportacaoEFD316()
{
    // The key has to equal the text that callers ask the factory for, and the function has to fit
    // the E4 style with flag and account.
    Fabricas::Registra<TExportacaoEFDE4>(QStringLiteral("TF_ExportacaoEFD316"), &ExportacaoEFD316);
}
