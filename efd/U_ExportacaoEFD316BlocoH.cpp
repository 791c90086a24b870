// The block-H options of the EFD exporter window: block H on or off, the base date with the
// rule that locks hand editing of the H010 items once block K is in force, the inclusion option
// and its apply (the inventory snapshot TORVA_FIS.INVENTARIO_EFD rebuilt, kept or emptied), the
// unit-value basis and the ledger account.
#include "U_ExportacaoEFD316.h"

#include "U_Funcoes.h"

#include "sql/Database.h"
#include "sql/Query.h"
#include "sql/Transaction.h"
#include "ui/Controls.h"
#include "ui/Handler.h"

namespace {

const QString kOpcoes[] = {QStringLiteral(" Opção de Inclusão: Valores do Sistema"),
                           QStringLiteral(" Opção de Inclusão: Último Processamento"),
                           QStringLiteral(" Opção de Inclusão: Vazio")};

const QString kPerguntas[] = {
    QStringLiteral("A Opção de Inclusão escolhida irá sobrepor os Valores do Último Processamento feito para esta Empresa e "
                   "Período, com os Valores do Sistema. Deseja Continuar?"),
    QStringLiteral("A Opção de Inclusão escolhida irá trazer os dados do Último Processamento feito para esta Empresa e "
                   "Período. Deseja Continuar?"),
    QStringLiteral("A Opção de Inclusão escolhida irá APAGAR os dados do Último Processamento feito para esta Empresa e "
                   "Período. Deseja Continuar?"),
};

}  // namespace

void TF_ExportacaoEFD316::montaBlocoH()
{
    CheckBox2->OnClick = [this] { CheckBox2Click(); };
    chkRegistroH010->OnClick = [this] { chkRegistroH010Click(); };
    cxdDataBase->OnExit = [this] { cxdDataBaseExit(); };
    SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
    cxRadioGroup3->OnClick = [this] { cxRadioGroup3Click(); };
    cxRadioGroup2ValorUnitario->OnClick = [this] { cxRadioGroup2ValorUnitarioClick(); };
    Ed_TabelaPreco->OnExit = [this] { Ed_TabelaPrecoExit(); };
    DBEdtConta->OnExit = [this] { DBEdtContaExit(); };
}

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
    const QDate inicio = v_DataVigenciaBlocoK.isNull() ? QDate() : v_DataVigenciaBlocoK.toDate();
    return inicio.isValid() && cxdDataBase->Date().isValid() && cxdDataBase->Date() >= inicio;
}

void TF_ExportacaoEFD316::CheckBox2Click()
{
    if (CheckBox2->Checked()) {
        cxdDataBase->setEnabled(true);
        chkRegistroH010->setEnabled(true);
        if (cxdDataBase->IsEmpty())
            cxdDataBase->SetDate(v_DataFinal);
        SpeedButton1->setEnabled(false);
        cxRadioGroup2ValorUnitario->setVisible(true);
        lblValorUnitarioBaseado->setVisible(true);
        DBEdtConta->setEnabled(true);
        b_conta_contabil->setEnabled(true);
        ui::SetColor(DBEdtConta, ui::clWindow);
        chkItensInativos->setEnabled(true);
        bool avaliada = false;
        const bool travada = editacaoTravada(avaliada);
        if (!avaliada)
            return;
        if (travada) {
            chkRegistroH010->SetChecked(false);
            chkRegistroH010->setEnabled(false);
            b_AdicionaProduto->setVisible(false);
            b_ExcluiProduto->setVisible(false);
            // Locked: the add and delete actions stay off, whatever an apply does.
            b_AdicionaProduto->setEnabled(false);
            b_ExcluiProduto->setEnabled(false);
            reabreGrade();
            ajustaTela(true);
            Label5->setVisible(true);
            cxRadioGroup3->setVisible(true);
            SpeedButton1->setEnabled(true);
        } else {
            chkRegistroH010->SetChecked(true);
            chkRegistroH010->setEnabled(true);
            b_AdicionaProduto->setVisible(true);
            b_ExcluiProduto->setVisible(true);
            SpeedButton1->setEnabled(chkRegistroH010->Checked());
        }
        return;
    }
    cxdDataBase->setEnabled(false);
    chkRegistroH010->setEnabled(false);
    cxdDataBase->Clear();
    SpeedButton1->setEnabled(false);
    Label5->setVisible(false);
    cxRadioGroup3->setVisible(false);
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
    b_AdicionaProduto->setEnabled(false);
    b_ExcluiProduto->setEnabled(false);
    cxdDataBase->setEnabled(true);
    ui::SetColor(cxdDataBase, ui::clWindow);
}

void TF_ExportacaoEFD316::cxdDataBaseExit()
{
    if (CheckBox2->Checked())
        CheckBox2Click();
}

void TF_ExportacaoEFD316::ajustaTela(bool expandir)
{
    move(x(), expandir ? 50 : 172);
    SetClientSize(957, expandir ? 657 : 335);
    GroupBox1->setVisible(expandir);
}

void TF_ExportacaoEFD316::reabreGrade()
{
    if (!Q_InventarioEFD)
        Q_InventarioEFD = std::make_unique<sql::Query>();
    Q_InventarioEFD->Close();
    Q_InventarioEFD->SetSQL(QStringLiteral(
        "/*PRG# 8819*/\n"
        "SELECT i.id_inventario_efd, i.empresa, i.data_inicial, i.data_final, i.data_base, i.cod_item, i.descricao, i.unid,\n"
        "       i.qtd, i.vl_unit, coalesce(i.vl_item, round(i.qtd * i.vl_unit, 2)) AS vl_item,\n"
        "       CASE i.ind_prop WHEN 1 THEN 'Próprio Posse de Terceiro' WHEN 2 THEN 'Estoque de Terceiro' ELSE 'Próprio' END AS \"Tipo\",\n"
        "       e.nome AS nome_entidade_terceiro\n"
        "FROM torva_fis.inventario_efd i\n"
        "LEFT JOIN torva_ven.entidade e ON trim(i.cod_part) ~ '^[0-9]+$' AND e.id_entidade = trim(i.cod_part)::bigint\n"
        "WHERE i.empresa = :empresa AND i.data_inicial = :data_inicial AND i.data_final = :data_final\n"
        "  AND i.data_base = :data_base"));
    Q_InventarioEFD->ParamByName(QStringLiteral("data_base")).SetValue(cxdDataBase->Date());
    Q_InventarioEFD->ParamByName(QStringLiteral("data_inicial")).SetValue(v_DataInicial);
    Q_InventarioEFD->ParamByName(QStringLiteral("data_final")).SetValue(v_DataFinal);
    Q_InventarioEFD->ParamByName(QStringLiteral("empresa")).SetString(QString::number(v_CodigoEmpresa));
    Q_InventarioEFD->Open();
}

void TF_ExportacaoEFD316::SpeedButton1Click()
{
    const int opcao = std::clamp(cxRadioGroup3->ItemIndex(), 0, 2);
    // Nothing changes on No: the base date stays and generating stays as it was.
    if (Mensagem(kPerguntas[opcao], ui::MsgType::Confirmation, ui::mbYes | ui::mbNo) != ui::mrYes)
        ui::Abort();
    cxdDataBase->setEnabled(false);
    ui::SetColor(cxdDataBase, ui::clMenu);
    AuditoriaHabilitada = true;
    QString observacao = QStringLiteral(" Empresa: ") + QString::number(v_CodigoEmpresa) + QStringLiteral(" Período: ") +
                         v_DataInicial.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") +
                         v_DataFinal.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" Data Base: ") +
                         cxdDataBase->text() + kOpcoes[opcao];
    GravaLogAuditoria(observacao, QStringLiteral("Insert"), QStringLiteral("F_ExportacaoEFD"));
    gera_inventario(QString::number(v_CodigoEmpresa));
    reabreGrade();
    // Locked, the add and delete actions stay off.
    const bool editavel = chkRegistroH010->Checked();
    b_AdicionaProduto->setEnabled(editavel);
    b_ExcluiProduto->setEnabled(editavel);
    B_Imprime->setEnabled(true);
}

void TF_ExportacaoEFD316::gera_inventario(const QString& empresa)
{
    const int opcao = std::clamp(cxRadioGroup3->ItemIndex(), 0, 2);
    sql::Database& banco = *sql::Database::Find(QStringLiteral("Data_Base"));
    sql::Transaction t(banco);
    // One apply of a company and period at a time: a second window waits, then sees the whole
    // snapshot the first one left.
    {
        sql::Query trava(banco);
        trava.SetSQL(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('inventario_efd'), "
                                    "hashtext(:empresa || '|' || CAST(:data_inicial AS date)::text || '|' || CAST(:data_final AS date)::text))"));
        trava.ParamByName(QStringLiteral("empresa")).SetString(empresa);
        trava.ParamByName(QStringLiteral("data_inicial")).SetValue(v_DataInicial);
        trava.ParamByName(QStringLiteral("data_final")).SetValue(v_DataFinal);
        trava.Open();
    }
    auto parametriza = [&](sql::Query& q, const QString& ultimo) {
        for (const QString& n : q.ParamNames()) {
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
        }
    };
    const QString fonte = perfil_.TextoConsulta(QStringLiteral("Q_Inventario"));
    if (opcao == 1) {
        // "Último Processamento": a stored snapshot with a positive quantity stays as it is.
        sql::Query guardado(banco);
        guardado.SetSQL(fonte);
        parametriza(guardado, QStringLiteral("S"));
        guardado.Open();
        if (!guardado.IsEmpty()) {
            t.Commit();
            return;
        }
    }
    sql::Query apaga(banco);
    apaga.SetSQL(QStringLiteral("/*PRG# 8819*/\n"
                                "DELETE FROM torva_fis.inventario_efd\n"
                                "WHERE empresa = :empresa AND data_inicial = CAST(:data_inicial AS date)\n"
                                "  AND data_final = CAST(:data_final AS date) AND data_base = CAST(:data_base AS date)"));
    parametriza(apaga, QString());
    apaga.ExecSQL();
    if (opcao != 2) {
        sql::Query inclui(banco);
        inclui.SetSQL(QStringLiteral(
                          "INSERT INTO torva_fis.inventario_efd (id_inventario_efd, empresa, data_inicial, data_final, data_base,\n"
                          "  cod_item, descricao, unid, qtd, vl_unit, vl_item, ind_prop, cod_part, codigo_almoxarifado)\n"
                          "SELECT nextval('torva_fis.sq_inventario_efd'), CAST(:empresa AS text), CAST(:data_inicial AS date),\n"
                          "  CAST(:data_final AS date), CAST(:data_base AS date), f.cod_item, f.descricao, f.unid, f.qtd, f.vl_unit,\n"
                          "  f.vl_item, f.ind_prop,\n"
                          "  CASE WHEN f.cod_part ~ '^[0-9]+$' AND f.cod_part::numeric > 0 THEN f.cod_part END,\n"
                          "  CASE WHEN f.cod_part ~ '^[0-9]+$' AND f.cod_part::numeric > 0 THEN f.codigo_almoxarifado END\n"
                          "FROM (\n") +
                      fonte + QStringLiteral("\n) f"));
        parametriza(inclui, QStringLiteral("N"));
        inclui.ExecSQL();
    }
    t.Commit();
}

void TF_ExportacaoEFD316::cxRadioGroup3Click()
{
    if (Q_InventarioEFD)
        Q_InventarioEFD->Close();
}

void TF_ExportacaoEFD316::cxRadioGroup2ValorUnitarioClick()
{
    const bool tabela = cxRadioGroup2ValorUnitario->ItemIndex() == 2;
    for (QWidget* w : std::initializer_list<QWidget*>{L_TabelaPreco, Ed_TabelaPreco, Btn_TabelaPreco, L_DescricaoTabela})
        w->setVisible(tabela);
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
        DBEdtConta->SetText(QString());
        ui::Abort();
    }
    lblContaContabil->SetCaption(q.FieldByName(QStringLiteral("descricao")).AsString());
    vconta_contabil = q.FieldByName(QStringLiteral("codigo_conta_contabil")).Value();
}
