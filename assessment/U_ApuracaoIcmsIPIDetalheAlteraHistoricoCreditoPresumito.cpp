/*
 * Turns a row of tick boxes and entry fields into one bulk update of the items ticked in the
 * record window, for the side held in V_TipoNota. Each of the first four boxes enables the field
 * beside it. FormShow clears the entries but not V_TipoNota, so the side has to be set before the
 * window is used, and set again after FormClose has emptied it. B_GravaClick asks about columns to
 * be cleared and checks the historic; AtualizaItensSelecionados then sends flags and values,
 * commits and has the record window read its rows back. A refused check leaves by ui::Abort or an
 * exception before anything is written.
 */
#include "U_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito.h"

#include "U_ApuracaoIcmsIPIDetalhe.h"

#include "C_PesquisaGlobal5.h"
#include "U_TextoSQL.h"

#include "sql/Transaction.h"
#include "ui/Dialogs.h"
#include "ui/Formats.h"
#include "ui/Handler.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace {

// The blocks come from the record window's folder, not from one named after this window, so a
// block renamed there has to be followed here.
QString sqlDaJanela(const char* nome)
{
    return TextoSQLApuracao(QStringLiteral("U_ApuracaoIcmsIPIDetalhe/") + QLatin1String(nome));
}

// The confirmation before an option clears its column on every ticked item.
void ConfirmaLimpar(const QString& opcao)
{
    const QString texto = QStringLiteral("Deseja mesmo limpar o campo \"") + opcao +
                          QStringLiteral("\" do Credito Presumido ou Outorgado para as linhas selecionadas?");
    // Anything but Yes leaves through ui::Abort. The caller gets no result to test, so a refusal
    // has to end the whole save from here.
    if (ui::MessageDlg(texto, ui::MsgType::Confirmation, ui::mbYes | ui::mbNo) != ui::mrYes)
        ui::Abort();
}

}  // namespace

TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito(
    TF_ApuracaoIcmsIPIDetalhe& Detalhe_)
    : TF_DetailGrid5(&Detalhe_), Detalhe(Detalhe_)
{
    setObjectName(QStringLiteral("F_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito"));
    SetCaption(QStringLiteral("Alterar Colunas do grupo Crédito Presumido / Crédito Outorgado dos itens selecionados"));
    B_Novo->setVisible(false);

    auto* grade = new QGridLayout(ClientArea);
    ckbCodAjusteDocFiscal = new ui::CheckBox(ClientArea, QStringLiteral("ckbCodAjusteDocFiscal"),
                                             QStringLiteral("Código Ajuste Doc. Fiscal"));
    Edt_CodigoAjuste = new ui::Edit(ClientArea, QStringLiteral("Edt_CodigoAjuste"));
    Edt_CodigoAjuste->setMaxLength(10);
    ckbCodAjusteApuracaoICMS = new ui::CheckBox(ClientArea, QStringLiteral("ckbCodAjusteApuracaoICMS"),
                                                QStringLiteral("Código Ajuste Apuração ICMS"));
    Edt_CodigoAjusteApuracao = new ui::Edit(ClientArea, QStringLiteral("Edt_CodigoAjusteApuracao"));
    Edt_CodigoAjusteApuracao->setMaxLength(10);
    ckbHistorico = new ui::CheckBox(ClientArea, QStringLiteral("ckbHistorico"), QStringLiteral("Histórico"));
    Edt_Historico = new ui::Edit(ClientArea, QStringLiteral("Edt_Historico"));
    // A whole number without separators.
    Edt_Historico->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,18}")), Edt_Historico));
    Spb_Historico = new ui::SpeedButton(ClientArea, QStringLiteral("Spb_Historico"), QStringLiteral("..."));
    Spb_Historico->SetGlyph(ui::Glyph::Find);
    Lbl_Historico = new ui::Label(ClientArea, QStringLiteral("Lbl_Historico"), QStringLiteral("<Todos>"));
    ckbAliquota = new ui::CheckBox(ClientArea, QStringLiteral("ckbAliquota"), QStringLiteral("Alíquota"));
    Edt_Aliquota = new ui::Edit(ClientArea, QStringLiteral("Edt_Aliquota"));
    Edt_Aliquota->setAlignment(Qt::AlignRight);
    ckbAtualizaBaseCalculo = new ui::CheckBox(ClientArea, QStringLiteral("ckbAtualizaBaseCalculo"),
                                              QStringLiteral("  Atualizar Base Cálculo e Valor do Imposto"));
    grade->addWidget(ckbCodAjusteDocFiscal, 0, 0);
    grade->addWidget(Edt_CodigoAjuste, 0, 1);
    grade->addWidget(ckbCodAjusteApuracaoICMS, 1, 0);
    grade->addWidget(Edt_CodigoAjusteApuracao, 1, 1);
    grade->addWidget(ckbHistorico, 2, 0);
    grade->addWidget(Edt_Historico, 2, 1);
    grade->addWidget(Spb_Historico, 2, 2);
    grade->addWidget(Lbl_Historico, 2, 3);
    grade->addWidget(ckbAliquota, 3, 0);
    grade->addWidget(Edt_Aliquota, 3, 1);
    grade->addWidget(ckbAtualizaBaseCalculo, 4, 0, 1, 2);
    grade->setColumnStretch(3, 1);
    grade->setRowStretch(5, 1);
    SetClientSize(620, 200);

    ckbCodAjusteDocFiscal->OnClick = [this] { ckbCodAjusteDocFiscalClick(); };
    ckbCodAjusteApuracaoICMS->OnClick = [this] { ckbCodAjusteApuracaoICMSClick(); };
    ckbHistorico->OnClick = [this] { ckbHistoricoClick(); };
    ckbAliquota->OnClick = [this] { ckbAliquotaClick(); };
    Edt_Historico->OnExit = [this] { Edt_HistoricoExit(); };
    Edt_Historico->OnKeyDown = [this](QKeyEvent* k, bool& h) { Edt_HistoricoKeyDown(k, h); };
    Spb_Historico->OnClick = [this] { Spb_HistoricoClick(); };
    // Called from a constructor, this virtual call reaches this class's FormCreate even if a
    // derived class overrides it.
    FormCreate();
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::FormCreate() { V_TipoNota.clear(); }

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::FormShow()
{
    TF_DetailGrid5::FormShow();
    for (ui::Edit* e : {Edt_CodigoAjuste, Edt_CodigoAjusteApuracao, Edt_Historico, Edt_Aliquota})
        e->clear();
    Lbl_Historico->SetCaption(QString());
    for (ui::CheckBox* c : {ckbCodAjusteDocFiscal, ckbCodAjusteApuracaoICMS, ckbHistorico, ckbAliquota, ckbAtualizaBaseCalculo})
        c->SetChecked(false);
    // The handlers are called directly so that the enabled states match the cleared boxes whether
    // or not SetChecked fires OnClick. Afterwards the four entry fields are disabled and the base
    // box is enabled.
    ckbCodAjusteDocFiscalClick();
    ckbCodAjusteApuracaoICMSClick();
    ckbHistoricoClick();
    ckbAliquotaClick();
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::FormClose(bool& canClose)
{
    V_TipoNota.clear();
    TF_DetailGrid5::FormClose(canClose);
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::ckbCodAjusteDocFiscalClick()
{
    Edt_CodigoAjuste->setEnabled(ckbCodAjusteDocFiscal->Checked());
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::ckbCodAjusteApuracaoICMSClick()
{
    Edt_CodigoAjusteApuracao->setEnabled(ckbCodAjusteApuracaoICMS->Checked());
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::ckbHistoricoClick()
{
    Edt_Historico->setEnabled(ckbHistorico->Checked());
    Spb_Historico->setEnabled(ckbHistorico->Checked());
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::ckbAliquotaClick()
{
    // A new rate always recomputes base and value; without one, that option stands alone.
    const bool marcada = ckbAliquota->Checked();
    Edt_Aliquota->setEnabled(marcada);
    // Follows the rate box both ways: ticking the rate ticks and locks this box, unticking the
    // rate unticks and frees it. A tick set here by itself is therefore lost once the rate has
    // been switched on and off.
    ckbAtualizaBaseCalculo->SetChecked(marcada);
    ckbAtualizaBaseCalculo->setEnabled(!marcada);
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::Edt_HistoricoKeyDown(QKeyEvent* Key, bool& handled)
{
    if (Key->key() == Qt::Key_F3) {
        handled = true;
        Spb_Historico->Click();
    }
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::Spb_HistoricoClick()
{
    Edt_Historico->setFocus();
    const QVariant escolhido =
        F_PesquisaGlobal5->Open(sqlDaJanela("PesquisaHistorico"), 1, 1, 1, TF_PesquisaGlobal5::pgWordSearch, QString());
    if (escolhido.isNull() || !escolhido.isValid())
        return;
    Edt_Historico->SetText(escolhido.toString());
    Edt_Historico->setFocus();
    // The focus is in the field again, so its exit has not run for the new code; this call checks
    // it and fills the label at once.
    Edt_HistoricoExit();
}

// Checks the typed historic against the database and shows its description. It runs on leaving the
// field, after a search and from B_GravaClick, where the Abort on an unknown code keeps the update
// from running. Empty text passes, since it stands for clearing the column.
void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::Edt_HistoricoExit()
{
    const QString texto = Edt_Historico->Text().trimmed();
    if (texto.isEmpty()) {
        Lbl_Historico->SetCaption(QString());
        return;
    }
    bool numero = false;
    // The validator lets through at most 18 digits, and 999999999999999999 is below the qint64
    // limit of 9223372036854775807, so a typed code cannot overflow. Text that does not parse
    // leaves numero false, skips the query and is reported like an unknown code.
    const qint64 codigo = texto.toLongLong(&numero);
    sql::Query q(QStringLiteral("Data_Base"));
    bool achou = false;
    if (numero) {
        q.SetSQL(sqlDaJanela("HistoricoCreditoPresumido"));
        q.ParamByName(QStringLiteral("ID_HISTORICO_ICMS")).SetInteger(codigo);
        q.Open();
        achou = !q.IsEmpty();
    }
    if (!achou) {
        ui::MessageDlg(QStringLiteral("Código Histórico ") + texto + QStringLiteral(" inválido ou não cadastrado."),
                       ui::MsgType::Warning, ui::mbOK);
        Lbl_Historico->SetCaption(QString());
        Edt_Historico->setFocus();
        // Has to leave the method: the description below is read from q, which has no row here
        // and, for a text that is no number, was not even opened.
        ui::Abort();
    }
    Lbl_Historico->SetCaption(q.FieldByName(QStringLiteral("descricao")).AsString());
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::B_GravaClick()
{
    const std::pair<ui::CheckBox*, ui::Edit*> opcoes[] = {{ckbCodAjusteDocFiscal, Edt_CodigoAjuste},
                                                          {ckbCodAjusteApuracaoICMS, Edt_CodigoAjusteApuracao},
                                                          {ckbHistorico, Edt_Historico}};
    // With "Histórico" ticked and its field empty, the question names "Histórico"; a filled field
    // or an unticked box asks nothing. Two columns to clear give two questions, and one refusal
    // stops the save.
    for (const auto& [caixa, entrada] : opcoes)
        if (caixa->Checked() && entrada->Text().trimmed().isEmpty())
            ConfirmaLimpar(caixa->text());
    const QString aliquota = Edt_Aliquota->Text().trimmed();
    if (ckbAliquota->Checked() && (aliquota.isEmpty() || aliquota == QLatin1String("0")))
        ConfirmaLimpar(QStringLiteral("Alíquota"));
    bool algum = false;
    for (ui::CheckBox* c : {ckbCodAjusteDocFiscal, ckbCodAjusteApuracaoICMS, ckbHistorico, ckbAliquota, ckbAtualizaBaseCalculo})
        algum = algum || c->Checked();
    if (!algum) {
        ui::MessageDlg(QStringLiteral("Atenção! Nenhuma opção foi marcada. Por favor verifique!"), ui::MsgType::Warning,
                       ui::mbOK);
        ui::Abort();
    }
    // Repeats the field's own check, because a save can be started from the keyboard while the
    // focus is still in the field.
    Edt_HistoricoExit();
    AtualizaItensSelecionados(V_TipoNota);
    // Reached only when the update went through; an exception leaves the window open with its
    // entries.
    Close();
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::AtualizaItensSelecionados(const QString& tipoNota)
{
    const bool doc = ckbCodAjusteDocFiscal->Checked();
    const bool apuracao = ckbCodAjusteApuracaoICMS->Checked();
    const bool historico = ckbHistorico->Checked();
    const bool aliquota = ckbAliquota->Checked();
    const bool base = ckbAtualizaBaseCalculo->Checked();
    if (!doc && !apuracao && !historico && !aliquota && !base)
        return;
    // The rate is read before anything is written: a text that is no number changes nothing.
    double valorAliquota = 0;
    const QString textoAliquota = Edt_Aliquota->Text().trimmed();
    if (!textoAliquota.isEmpty()) {
        const std::optional<double> v = ui::StrToFloat(textoAliquota);
        if (!v)
            throw ui::Error(QStringLiteral("Alíquota inválida: ") + textoAliquota);
        valorAliquota = *v;
    }
    const QString textoHistorico = Edt_Historico->Text().trimmed();

    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(sqlDaJanela("AlteraCreditoPresumidoOutorgado"));
    // Each column travels as a flag and a value. With just the rate ticked and 7 typed,
    // p_atualiza_aliquota is 1, p_aliquota is 7 and p_atualiza_base_valor is 1, because the rate
    // box ticks the base box; the other flags are 0 although their texts are bound too.
    q.ParamByName(QStringLiteral("p_atualiza_cod_ajuste_doc")).SetInteger(doc ? 1 : 0);
    q.ParamByName(QStringLiteral("p_cod_ajuste_doc")).SetString(Edt_CodigoAjuste->Text());
    q.ParamByName(QStringLiteral("p_atualiza_cod_ajuste_apura")).SetInteger(apuracao ? 1 : 0);
    q.ParamByName(QStringLiteral("p_cod_ajuste_apuracao")).SetString(Edt_CodigoAjusteApuracao->Text());
    q.ParamByName(QStringLiteral("p_atualiza_historico")).SetInteger(historico ? 1 : 0);
    // An empty historic is sent as 0; called from B_GravaClick, other text has already been
    // matched with a known code.
    q.ParamByName(QStringLiteral("p_codigo_historico")).SetInteger(textoHistorico.isEmpty() ? 0 : textoHistorico.toLongLong());
    q.ParamByName(QStringLiteral("p_atualiza_aliquota")).SetInteger(aliquota ? 1 : 0);
    q.ParamByName(QStringLiteral("p_aliquota")).SetFloat(valorAliquota);
    q.ParamByName(QStringLiteral("p_atualiza_base_valor")).SetInteger(base ? 1 : 0);
    q.ParamByName(QStringLiteral("tipo")).SetString(tipoNota);
    // Committed only when the call succeeds; a caller's transaction decides for itself.
    sql::Transaction tx(q.DB());
    q.ExecSQL();
    tx.Commit();

    // Comes after the commit: a failed ExecSQL skips this call, so the rows in the record window
    // are not read back as if they had changed.
    Detalhe.AtualizaSelecionadosCreditoPresumido(tipoNota);
}
