#pragma once
// The record window of one partial assessment: a row of the record window's Q_ApuracaoParcial,
// which opens it with NovoRegistro or AlteraRegistro and deletes through ExcluiRegistro. It edits
// the partial's period, generates it ("&Apurar"), shows its ICMS/IPI summary and its per-state
// ICMS ST and DIFAL summaries with their payment data, opens the adjustment entries behind each
// value and prints the partial's assessment book.
//
// The record window owns the one instance (F_ApuracaoIcmsIPIDetalheApuracaoParcial); the
// generation steps shared with the principal are the record window's.

#include "C_DetailGrid5.h"

#include "sql/DataSource.h"
#include "sql/Query.h"
#include "ui/Controls.h"
#include "ui/DBControls.h"
#include "ui/DBCtrlGrid.h"

class TF_ApuracaoIcmsIPIDetalhe;

class TF_ApuracaoIcmsIPIDetalheApuracaoParcial : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_ApuracaoIcmsIPIDetalheApuracaoParcial(TF_ApuracaoIcmsIPIDetalhe& Detalhe);
    ~TF_ApuracaoIcmsIPIDetalheApuracaoParcial() override;

    TF_ApuracaoIcmsIPIDetalhe& Detalhe;

    // ---- the header ----
    ui::DBText* dbtApuracaoPrincipal;  // ID_APURACAO_ICMS_PRINCIPAL
    ui::DBText* dbtApuracaoParcial;    // ID_APURACAO_ICMS
    ui::DBDateEdit* dtpDataInicial;
    ui::DBDateEdit* dtpDataFinal;
    ui::SpeedButton* btnApurar;
    ui::SpeedButton* btnImprimirApuracao;
    ui::Label* lblUltimaApuracao;
    ui::DBText* dbtDataApuracao;     // the principal's
    ui::DBText* dbtUsuarioApuracao;  // the principal's

    // ---- "Resultado da Apuração" ----
    ui::GroupBox* gbResultadoApuracao;
    ui::Panel* pnlPagamentoIcms;
    ui::DBLookupComboBox* rcbCodigoObrigacaoIcms;  // ID_TABELA_OBRIGACAO_ICMS of the partial row
    ui::DBEdit* dbeCodigoReceita;                  // CODIGO_RECEITA_EFD
    ui::DBDateEdit* ddeDataVencimentoIcms;         // DATA_VENCIMENTO_RECOLHER

    // ---- the per-state pages ----
    ui::PageControl* cxPageControl1;
    QWidget* tbsICMSST;
    QWidget* tbsDIFAL;
    ui::DBCtrlGrid* dcgICMSST;
    ui::DBCtrlGrid* dcgDIFAL;
    ui::Panel* pnlPagamentoST;
    ui::DBComboBoxLista* rcbCodigoObrigacaoSt;
    ui::DBEdit* dbeCodigoReceitaSt;
    ui::DBDateEdit* ddeDataVencimentoST;
    ui::Panel* pnlPagamentoDIFAL;
    ui::DBComboBoxLista* cmbCodigoObrigadoDIFAL;
    ui::DBEdit* edtCodigoReceitaDIFAL;
    ui::DBDateEdit* edtDataVencimentoDIFAL;

    // The box of a summary column, nullptr for another name (the per-state ones on their grid's
    // panel).
    ui::DBText* CaixaResumo(const QString& coluna) const;
    ui::DBText* CaixaEstado(ui::DBCtrlGrid* grade, const QString& coluna) const;
    // A "Detalhes" link by its name ("Label15", "lblDetalheDebitosST"), nullptr for another.
    ui::Label* Link(const QString& nome) const;

    sql::Query QryResumo;
    sql::DataSource DS_Resumo;
    sql::Query Q_ResumoIcmsST;
    sql::DataSource DS_ResumoIcmsST;
    sql::Query Q_ResumoDIFAL;
    sql::DataSource DS_ResumoDIFAL;
    sql::Query Q_TabelaObrigacaoIcms;
    sql::DataSource DS_TabelaObrigacaoIcms;

    // Reopens QryResumo for the partial row (a row being inserted: the typed period, 0, 0).
    void AbreResumo();
    // Enables the payment inputs of every kind (flag True) or disables them (flag False).
    void AtivaDesativaCampos(const QString& Tipo, bool ativa);
    // Write the per-state summaries' totals into the partial's APURACAO_ICMS_ST, APURACAO_DIFAL rows.
    void GravaAtualizaApuracaoIcmsST();
    void GravaAtualizaApuracaoDIFAL();
    // Whether posting the partial row copies the summary's totals into it (off while a
    // generation runs: the totals go in only once its checks have passed).
    bool vCopiaTotais = true;
    // True while the partial row is open: no closing stamp on it, nor in the database.
    bool ParcialAberta();

    // Handlers.
    void FormShow() override;
    virtual void btnApurarClick();
    virtual void btnImprimirApuracaoClick();
    virtual void QryResumoAfterOpen();
    virtual void Q_ResumoIcmsSTBeforeOpen();
    virtual void Q_ResumoIcmsSTAfterOpen();
    virtual void Q_ResumoIcmsSTBeforePost();
    virtual void Q_ResumoDIFALBeforeOpen();
    virtual void Q_ResumoDIFALAfterOpen();
    virtual void Q_ResumoDIFALBeforePost();
    virtual void dcgICMSSTPaintPanel(ui::DBCtrlGrid& grade, int indice);
    virtual void dcgDIFALPaintPanel(ui::DBCtrlGrid& grade, int indice);
    virtual void rcbCodigoObrigacaoStDropDown();
    virtual void cmbCodigoObrigadoDIFALDropDown();

private:
    sql::Query& Linha() const;
    bool LinhaEditando() const;
    qint64 IdParcial() const;
    void CriaCabecalho(QWidget* Pai);
    void CriaResultado(QWidget* Pai);
    void CriaEstados(QWidget* Pai);
    void LigaDetalhes();
    // The window as wide and high as the summary beside one whole state panel, inside the screen.
    void AjustaTamanho();
    // Opens the adjustment list of one kind (origem: 0 the partial, 1 its ST row, 2 its DIFAL row).
    void AbreDetalhes(const QString& Tipo, const QString& Detalhe, int origem);
    void GerarApuracaoIcmsST(qint64 id);
    void GerarApuracaoDIFAL(qint64 id);
    void GravaAtualizaApuracaoIPI(qint64 id, const QDateTime& dataApuracao);
    void AtualizaResumos();
    void AtualizaListTabelaObrigacao(ui::DBComboBox* comBo);
    // The procedure step of ST or DIFAL, stamping the partial row.
    void ExecutaPassoEstado(const char* bloco, qint64 id, sql::Query& Resumo);
    void VerificaPagamentos();
    void MostraEntrada(QWidget* pagina, ui::DBCtrlGrid* grade, QWidget* entrada);
};
