#pragma once
// The record window of one ICMS/IPI assessment. It has no data set of its own for the header:
// its controls are bound to the list window's DS_MainTable, whose current row is the header, and
// the base's MainTable points at the list's query once the list opens this window.
//
// The window is one class whose definitions are spread over several sources of this unit, one
// per part of the window: U_ApuracaoIcmsIPIDetalhe.cpp (creation, showing, loading, the
// open/closed state, saving and deleting), U_ApuracaoIcmsIPIDetalheParametros.cpp (the period
// strip and the tab "Parâmetros" with their handlers), U_ApuracaoIcmsIPIDetalheResumo.cpp (the
// tab "Fechamento": the result of the assessment, the per-state pages, the payment data of every
// tax and the period's inconsistency indicator), U_ApuracaoIcmsIPIDetalheArquivos.cpp (the group
// "Arquivos" of "Fechamento": the fiscal files' pages and their launchers),
// U_ApuracaoIcmsIPIDetalheApuracao.cpp (generation, closing and reopening) and
// U_ApuracaoIcmsIPIDetalheNotas.cpp (the tabs "Débitos" and "Créditos": the invoice review grids)
// and U_ApuracaoIcmsIPIDetalheCAT66.cpp (their CAT 66 pages and the inconsistent-documents list).

#include "C_DetailGrid5.h"
#include "U_ApuracaoIcmsIPIDetalheApuracaoParcial.h"
#include "U_FabricaExportacao.h"
#include "U_ApuracaoIcmsIPI.h"

#include "sql/DataSource.h"
#include "sql/Query.h"
#include "sql/UpdateSQL.h"
#include "ui/Controls.h"
#include "ui/DBControls.h"
#include "ui/DBCtrlGrid.h"
#include "ui/DBGrid.h"
#include "ui/Dialogs.h"

class QGridLayout;

class TF_ApuracaoIcmsIPIDetalhe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    // Owned by the list window, whose data sources it shows.
    explicit TF_ApuracaoIcmsIPIDetalhe(TF_ApuracaoIcmsIPI& Lista);
    ~TF_ApuracaoIcmsIPIDetalhe() override;

    // The list window that owns this one.
    TF_ApuracaoIcmsIPI& Lista;
    // The size it opens at where nothing maximises it: the whole of "Fechamento" on a 1366×768 screen.
    static QSize TamanhoInicial() { return {1340, 700}; }

    // ---- period strip ----
    ui::Panel* pnlPeriodoApuracao;
    ui::Label* lblApuracao;
    ui::DBText* dbtxtApuracao;
    ui::Label* lblDataInicial;
    ui::DBDateEdit* dtpDataInicial;
    ui::Label* lblDataFinal;
    ui::DBDateEdit* dtpDataFinal;
    ui::GroupBox* GpB_ApuracaoConsolidada;
    ui::Label* lblCgcIe;
    ui::DBText* dbtCgcIe;
    ui::Label* lblListaEmpresa;
    ui::DBText* dbtListaEmpresa;

    // ---- the tabs ----
    ui::PageControl* PageControl1;
    QWidget* TbsParametros;       // "Parâmetros"
    QWidget* TabSheet2;           // "Débitos"
    QWidget* TabSheet3;           // "Créditos"
    QWidget* TabApuracaoParcial;  // "Apuração Parcial"
    QWidget* TabSheet4;           // "Fechamento"

    // ---- "Parâmetros": the accountant ----
    ui::GroupBox* gbResponsavel;
    ui::DBEdit* DBEdit2;  // NOME_CONTADOR
    ui::DBEdit* DBEdit3;  // CPF_CONTADOR
    ui::DBEdit* DBEdit4;  // CRC_CONTADOR
    ui::DBEdit* edtEscritorioContabilidade;  // ID_ENTIDADE_ESCRITORIO
    ui::SpeedButton* b_entidade;
    ui::DBText* DBText15;  // the office's NOME

    // ---- "Parâmetros": the EFD profile and switches ----
    ui::GroupBox* gbEFD;
    ui::DBText* DBText1;  // PERFIL_EFD
    ui::DBText* DBText2;  // VERSAO_EFD
    ui::DBText* DBText8;  // GERA_BLOCO_1010
    ui::DBCheckBox* chkRegistro1400;
    ui::DBCheckBox* chkGeraBlocoK;
    ui::SpeedButton* BTN_Informacao;
    ui::GroupBox* gbBlocoK;
    ui::DBRadioGroup* rdgBlocoKCompleto;
    ui::Label* lblTipoDocBlocoK;
    ui::DBRadioGroup* rdgTipoDocBlocoK;

    // ---- "Parâmetros": activity and establishment classification ----
    ui::DBRadioGroup* rgpAtividade;
    ui::Panel* pnlClassificacaoEstabelecimento;
    ui::Label* lblClassificacaoEstabelecimento;
    ui::DBLookupComboBox* cmbClassificacaoEstabelecimento;

    // ---- "Parâmetros": register 1100 ----
    ui::GroupBox* gbRegistro1100;
    ui::DBRadioGroup* rdgRegistro1100;
    ui::DBCheckBox* chkConsideracao1105_1110;

    // ---- "Parâmetros": presumed and granted credit (the E110 chain) ----
    ui::GroupBox* gbCreditoPresumido;
    ui::GroupBox* gbSaidas;
    ui::DBCheckBox* CK_SaidaCreditoRegistro_e110;
    ui::DBCheckBox* CK_SaidaRegistro_e111;
    ui::GroupBox* gbDevolucoesSaida;
    // The names of the two devolution E110 boxes run crosswise to their columns.
    ui::DBCheckBox* CK_DevolucaoSaidaDebito_e110;   // devolucao_saida_credito_e110
    ui::DBCheckBox* CK_DevolucaoSaidaCredito_e110;  // devolucao_saida_debito_e110
    ui::DBCheckBox* CK_DevolucaoSaida_e111;
    ui::Label* Label34;
    ui::DBEdit* DBEdt_HistoricoDevolucaoSaida;  // ID_HISTORICO_ICMS
    ui::SpeedButton* SpB_HistoricoDevolucaoSaida;
    ui::DBText* DBText96;  // DESCRICAO_HISTORICO_ICMS
    ui::DBCheckBox* CK_GeraRegistro_c197;

    // ---- "Fechamento": generation and closing ----
    ui::GroupBox* gbFechamento;
    ui::SpeedButton* btnReabrir;
    ui::Label* lblUsuarioFechamento;
    ui::DBText* dbtUsuarioFechamento;
    ui::Label* lblDataFechamento;
    ui::DBText* dbtDataFechamento;
    ui::SpeedButton* btnApurar;
    ui::SpeedButton* btnImprimirApuracao;  // "&Imprimir": the assessment book
    ui::Label* lblUltimaApuracao;
    ui::DBText* dbtDataApuracao;
    ui::DBText* dbtUsuarioApuracao;

    // ---- "Fechamento": the result in the shape of register E110 ----
    ui::GroupBox* gbResultadoApuracao;  // "Resultado da Apuração"
    // The ICMS payment data, bound to the header.
    ui::Panel* Panel12;
    ui::DBLookupComboBox* rcbCodigoObrigacaoIcms;  // ID_TABELA_OBRIGACAO_ICMS
    ui::DBEdit* dbeCodigoReceita;                  // CODIGO_RECEITA_EFD
    ui::DBDateEdit* ddeDataVencimentoIcms;         // DATA_VENCIMENTO_RECOLHER
    // The period has documents that keep it from being assessed.
    ui::Panel* pnlPeriodoInconsistencia;  // "Periodo com Inconsistências"
    ui::SpeedButton* btnVisualizarDocInconsistencias;

    // ---- "Fechamento": one page per further tax, one panel per state ----
    ui::PageControl* cxPageControl1;
    QWidget* tbsICMSST;
    QWidget* tbsDIFAL;
    QWidget* tbsFCP;
    QWidget* tbsFundersul;
    QWidget* tbsFundeInfra;
    ui::DBCtrlGrid* dcgICMSST;
    ui::DBCtrlGrid* DBCtrlGrid1;  // DIFAL
    ui::DBCtrlGrid* grdFCP;
    ui::DBCtrlGrid* DBCtrlGrid2;  // FUNDERSUL
    ui::DBCtrlGrid* DBCtrlGrid3;  // FUNDEINFRA
    // The payment data of each page, bound to its query's current row.
    ui::Panel* Panel23;
    ui::DBComboBoxLista* rcbCodigoObrigacaoSt;
    ui::DBEdit* dbeCodigoReceitaSt;
    ui::DBDateEdit* ddeDataVencimentoST;
    ui::Panel* Panel179;
    ui::DBComboBoxLista* cmbCodigoObrigadoDIFAL;
    ui::DBEdit* edtCodigoReceitaDIFAL;
    ui::DBDateEdit* edtDataVencimentoDIFAL;
    ui::Panel* pnlFCP;
    ui::DBComboBoxLista* cmbCodigoObrigadoFCP;
    ui::DBEdit* edtCodigoReceitaFCP;
    ui::DBDateEdit* edtDataVencimentoFCP;
    ui::Panel* Panel263;
    ui::DBComboBoxLista* RxDBComboBox1;  // FUNDERSUL obligation, read-only
    ui::DBEdit* DBEdit1;                 // FUNDERSUL revenue code, read-only
    ui::DBDateEdit* DBDateEdit1;
    ui::Panel* pnlPagamentoFundeinfra;
    ui::ComboBox* cmbCodigoObrigacaoFundeinfra;  // blank, disabled
    ui::Edit* edtCodigoReceitaFundeinfra;        // blank, disabled
    ui::DBDateEdit* DBDateEdit2;
    // The box of a column in a page's panel, nullptr for another name.
    ui::DBText* CaixaEstado(ui::DBCtrlGrid* grade, const QString& coluna) const;
    // The "Detalhes" label beside a column's box in a page's panel, nullptr where there is none.
    ui::Label* DetalhesEstado(ui::DBCtrlGrid* grade, const QString& coluna) const;

    // The box of a column of QryResumo ("IMPOSTO_RECOLHER_ICMS"), nullptr for another name.
    ui::DBText* CaixaResumo(const QString& coluna) const;
    // The "Detalhes" label beside a column's box, nullptr where there is none.
    ui::Label* DetalhesResumo(const QString& coluna) const;

    // The establishment classifications of layout 014.
    sql::Query Q_EFDClassificacaoEstabelecimento;
    sql::DataSource DS_EFDClassificacaoEstabelecimento;
    // The result of the assessment: one row (debits, credits, balances, tax to pay).
    sql::Query QryResumo;
    sql::DataSource DS_Resumo;
    // The ICMS obligation codes.
    sql::Query Q_TabelaObrigacaoIcms;
    sql::DataSource DS_TabelaObrigacaoIcms;
    // The per-state results (ICMS ST, DIFAL, FCP), the FUNDERSUL items and the FUNDEINFRA row.
    sql::Query Q_ResumoIcmsST;
    sql::DataSource DS_ResumoIcmsST;
    sql::Query Q_ResumoDIFAL;
    sql::DataSource DS_ResumoDIFAL;
    sql::Query Q_ResumoFCP;
    sql::DataSource DS_ResumoFCP;
    sql::Query Q_ResumoFundersul;
    sql::DataSource DS_ResumoFundersul;
    sql::UpdateSQL UpdResumoFundersul;
    sql::Query Q_ResumoFundeinfra;
    sql::DataSource DS_ResumoFundeinfra;

    // The header company pays FUNDEINFRA by assessment.
    bool GeraContribuicaoFundeinfra();
    // Documents of the period that keep it from being assessed ("S": those issued in contingency
    // left out).
    bool ExisteInconsistenciaFiscal(const QString& ExcluiContingencia);
    // Shows pnlPeriodoInconsistencia and btnVisualizarDocInconsistencias exactly when there are.
    void AtualizaIndicadorInconsistencia();
    // Fills an obligation box with the rows of Q_TabelaObrigacaoIcms, once.
    void AtualizaListTabelaObrigacao(ui::DBComboBox* comBo);

    // True while the assessment is open in the database: both closing stamps null, and also for
    // an id without a row. The name says the opposite of the answer; other windows call it as
    // it is, so it keeps both.
    bool ApuracaoFechada(int idApuracao);
    // "Reabrir" when the header's assessment is closed in the database, else "Fechar". It reads
    // the header's id: the argument is not used.
    QString ReabrirOuFechar(int idApuracao);
    // Loads the window for the header's period and state.
    void CarregaTela();
    // Reads the open or closed state from the database into "&Apurar" and the caption of
    // btnReabrir.
    void AtualizaSituacaoApuracao();
    // Enables or locks the fields of a group ("PARAMETROS": the accountant, the office, the
    // activity and the classification).
    void AtivaDesativaCampos(const QString& Tipo, bool ativa);
    // The entity's name; empty when there is no such entity.
    QString ObterNomeEntidade(qint64 idEntidade);
    // Enables the devolution historic exactly when C197 can be set and both devolution boxes are
    // checked.
    void AtualizaHistoricoDevolucao();

    // Deletes MTable's current assessment after asking; refused when it is closed, as the
    // database says inside the delete's transaction.
    void ExcluiRegistro(sql::Query& MTable, bool Pergunta = true, int Retorno = 0) override;

    // Handlers.
    void FormShow() override;
    void FormClose(bool& canClose) override;
    void B_NovoClick() override;
    void B_GravaClick() override;
    virtual void dtpDataInicialEnter();
    virtual void dtpDataInicialExit();
    virtual void b_entidadeClick();
    virtual void edtEscritorioContabilidadeExit();
    virtual void edtEscritorioContabilidadeKeyDown(QKeyEvent* Key, bool& handled);
    virtual void rgpAtividadeClick();
    virtual void chkGeraBlocoKClick();
    virtual void rdgBlocoKCompletoClick();
    virtual void BTN_InformacaoClick();
    virtual void btnImprimirApuracaoClick();
    virtual void CK_DevolucaoSaidaCredito_e110Click();
    virtual void CK_DevolucaoSaidaDebito_e110Click();
    virtual void DBEdt_HistoricoDevolucaoSaidaExit();
    virtual void DBEdt_HistoricoDevolucaoSaidaKeyDown(QKeyEvent* Key, bool& handled);
    virtual void SpB_HistoricoDevolucaoSaidaClick();
    virtual void QryResumoAfterOpen();
    virtual void Q_ResumoIcmsSTBeforeOpen();
    virtual void Q_ResumoIcmsSTAfterOpen();
    virtual void Q_ResumoIcmsSTBeforePost();
    virtual void Q_ResumoDIFALBeforeOpen();
    virtual void Q_ResumoDIFALAfterOpen();
    virtual void Q_ResumoDIFALBeforePost();
    virtual void Q_ResumoFCPBeforeOpen();
    virtual void Q_ResumoFCPAfterOpen();
    virtual void Q_ResumoFCPBeforePost();
    virtual void Q_ResumoFundersulBeforeOpen();
    virtual void Q_ResumoFundersulAfterOpen();
    virtual void Q_ResumoFundersulBeforePost();
    virtual void Q_ResumoFundersulAfterPost();
    virtual void Q_ResumoFundeinfraAfterOpen();
    virtual void Q_ResumoFundeinfraAfterPost();
    virtual void dcgICMSSTPaintPanel(ui::DBCtrlGrid& grade, int indice);
    virtual void DBCtrlGrid1PaintPanel(ui::DBCtrlGrid& grade, int indice);
    virtual void grdFCPPaintPanel(ui::DBCtrlGrid& grade, int indice);
    virtual void DBCtrlGrid2PaintPanel(ui::DBCtrlGrid& grade, int indice);
    virtual void rcbCodigoObrigacaoStDropDown();
    virtual void cmbCodigoObrigadoDIFALDropDown();
    virtual void cmbCodigoObrigadoFCPDropDown();
    virtual void TabSheet4Show();
    virtual void PageControl1Change();
    virtual void DBDateEdit1Exit();

    // Used by the invoice review grids.
    bool vAtualizaCreditoPresumidoManual = false;

    // ---- "Fechamento": the fiscal files of the period (U_ApuracaoIcmsIPIDetalheArquivos.cpp) ----
    ui::GroupBox* gbArquivos;  // "Arquivos"
    ui::PageControl* PgcArquivos;
    QWidget* tbsEFD;
    QWidget* tbsSintegra;
    QWidget* tbsGIA;
    QWidget* tbsDMA;
    QWidget* tbsDIME;
    QWidget* tbsPGVAT;
    QWidget* tbsDIEF;
    ui::Edit* EdtSalvarEmEFD;
    ui::Edit* EdtSalvarEmSintegra;
    ui::Edit* EdtSalvarEmGIA;
    ui::Edit* EdtSalvarEmDma;
    ui::Edit* EdtSalvarEmDIME;
    ui::Edit* EdtSalvarEmPGVAT;
    ui::Edit* edtSalvarEmDIEF;
    ui::SpeedButton* b_diretorioEFD;
    ui::SpeedButton* b_diretorioSintegra;
    ui::SpeedButton* b_diretorioGIA;
    ui::SpeedButton* b_diretorioDMA;
    ui::SpeedButton* b_diretorioDIME;
    ui::SpeedButton* b_diretorioPGVAT;
    ui::SpeedButton* b_DiretorioDIEF;
    ui::SpeedButton* SpeedButton10;  // EFD
    ui::SpeedButton* SpeedButton12;  // Sintegra
    ui::SpeedButton* b_GerarArquivoGIA;
    ui::SpeedButton* b_GerarArquivoDMA;
    ui::SpeedButton* b_GerarArquivoDIME;
    ui::SpeedButton* b_GerarArquivoPGVAT;
    ui::SpeedButton* b_GerarArquivoDIEF;
    ui::FileDialogRequest SaveDialog1;

    // Opens the EFD exporter of the layout code; true when it wrote its file.
    bool GerenciarExportacaoEFD(int idApuracaoIcms, int codigoEmpresa, int geraBloco1010, const QDate& dataInicial,
                                const QDate& dataFinal, const QString& versaoEFD, const QString& caminhoArquivo);
    // Opens the PGVAT exporter when the version is "01"; true when it wrote its file.
    bool GerenciarExportacaoPGVAT(int idApuracaoIcms, int codigoEmpresa, const QDate& dataInicial,
                                  const QDate& dataFinal, const QString& versaoEFD, const QString& caminhoArquivo);
    // What the exporters read of this window and the list: the header, the company, the DIEF path.
    TContextoApuracao ContextoApuracao();

    virtual void b_diretorioEFDClick();
    virtual void b_diretorioSintegraClick();
    virtual void b_diretorioGIAClick();
    virtual void b_diretorioDMAClick();
    virtual void b_diretorioDIMEClick();
    virtual void b_diretorioPGVATClick();
    virtual void b_DiretorioDIEFClick();
    virtual void SpeedButton10Click();
    virtual void SpeedButton12Click();
    virtual void b_GerarArquivoGIAClick();
    virtual void b_GerarArquivoDMAClick();
    virtual void b_GerarArquivoDIMEClick();
    virtual void b_GerarArquivoPGVATClick();
    virtual void b_GerarArquivoDIEFClick();

    // ---- generation, closing and reopening (U_ApuracaoIcmsIPIDetalheApuracao.cpp) ----
    // "&Apurar": the whole generation, in one transaction.
    virtual void btnApurarClick();
    // "Fechar" / "Reabrir", each in one transaction.
    virtual void btnReabrirClick();
    // The generation steps. Each saves a header in edit or insert state, runs its procedure and
    // stamps the header; it joins a transaction its caller opened and commits only one it
    // opened itself. The partial assessment window calls them with a partial's id.
    void GerarApuracaoIcmsFeef(qint64 codigo_empresa, qint64 idCodigoApuracaoICMS, qint64 idCodigoApuracaoParcial,
                               const QDate& DataInicial, const QDate& DataFinal);
    // Nothing before 01/03/2019.
    void GerarApuracaoFundersul(qint64 codigo_empresa, qint64 idCodigoApuracaoICMS, qint64 idCodigoApuracaoParcial,
                                const QDate& DataInicial, const QDate& DataFinal);
    void GerarApuracaoFundeinfra(qint64 codigo_empresa, qint64 idCodigoApuracaoICMS, qint64 idCodigoApuracaoParcial,
                                 const QDate& DataInicial, const QDate& DataFinal, const QDate& DataVencimento);
    void GerarApuracaoICMS(qint64 P_CodigoEmpresa, qint64 P_IdCodigoApuracaoICMS, qint64 P_IdCodigoApuracaoParcial,
                           const QDate& P_DataInicial, const QDate& P_DataFinal);
    void GerarApuracaoIcmsST(qint64 idCodigoApuracao);
    void GerarApuracaoDIFAL(qint64 idCodigoApuracao);
    // Inserts or updates the assessment's APURACAO_IPI row from QryResumo and the header;
    // DATA_APURACAO takes dataApuracao's date only.
    void GravaAtualizaApuracaoIPI(qint64 idCodigoApuracao, const QDateTime& dataApuracao);
    // Write the per-state summary's totals into every listed APURACAO_ICMS_ST, respectively
    // APURACAO_DIFAL row (FCP rows are not written).
    void GravaAtualizaApuracaoIcmsST();
    void GravaAtualizaApuracaoDIFAL();
    // An earlier assessment of the header's company still open.
    bool ExisteApuracaoAnterior(const QDateTime& dataInicial);
    // A later assessment of the header's company already closed.
    bool ExisteApuracaoPosterior(const QDateTime& dataFinal);
    // An earlier assessment closed after the header's last generation.
    bool ExisteApuracaoAnteriorDataFechamento();
    // The CAT 66 procedure for inputs ("E") or outputs ("S"); the header is left in edit state,
    // also on an error.
    void AtualizarPortariaCAT66(qint64 P_CodigoEmpresa, qint64 P_IdCodigoApuracaoICMS, const QDate& P_DataInicial,
                                const QDate& P_DataFinal, const QString& P_TipoNota);
    // The rate-differential input items and the company's DIFAL book parameters.
    sql::Query Q_DiferencialAliquota{QStringLiteral("Data_Base")};
    // The IPI row of an assessment or partial (`Linha`, its id) from a summary; the per-state
    // totals of a summary's rows; a state row's typed payment data. Shared with the partial window.
    static void GravaApuracaoIPI(sql::Query& Linha, sql::Query& Resumo, qint64 idCodigoApuracao,
                                 const QDateTime& dataApuracao);
    static void GravaTotaisEstados(sql::Query& Resumo, bool difal);
    static void GravaPagamentoEstado(sql::Query& Resumo, const char* Texto, const char* Chave);
    // A revenue code in the form its state writes it ("0632" typed for São Paulo is "063-2").
    static QString CodigoReceitaNaForma(const QString& Uf, const QString& Texto);
    // The header's totals and the summary columns they take: frozen at closing, copied into a
    // partial's row when it is saved.
    static const char* const TotaisResumo[11][2];

    // ---- the tab "Apuração Parcial" (U_ApuracaoIcmsIPIDetalheParcial.cpp) ----
    ui::DBGrid* cxGridApuracaoParcial;
    ui::SpeedButton* B_IncluiApuracaoParcial;
    ui::SpeedButton* B_ModificaApuracaoParcial;
    ui::SpeedButton* B_ExcluiApuracaoParcial;
    // The principal's partial assessments (cached updates, written by UPD_ApuracaoParcial).
    sql::Query Q_ApuracaoParcial{QStringLiteral("Data_Base")};
    sql::DataSource DS_ApuracaoParcial{&Q_ApuracaoParcial};
    sql::UpdateSQL UPD_ApuracaoParcial;
    // The partial assessment window, owned by this one.
    TF_ApuracaoIcmsIPIDetalheApuracaoParcial* F_ApuracaoIcmsIPIDetalheApuracaoParcial = nullptr;
    // Reopens Q_ApuracaoParcial for the list's current assessment.
    void AbreApuracaoParcial();
    // The partial buttons and menu items follow the principal's open state.
    void AtualizaBotoesParcial(bool aberta);
    virtual void B_IncluiApuracaoParcialClick();
    virtual void B_ModificaApuracaoParcialClick();
    virtual void B_ExcluiApuracaoParcialClick();
    void Adiciona1Click() override;
    void Modifica1Click() override;
    void Exclui1Click() override;
    virtual void Q_ApuracaoParcialAfterOpen();
    virtual void Q_ApuracaoParcialNewRecord();
    virtual void Q_ApuracaoParcialAfterInsert();
    virtual void Q_ApuracaoParcialBeforePost();
    virtual void Q_ApuracaoParcialAfterPost();
    virtual void Q_ApuracaoParcialBeforeDelete();

    // ---- "Débitos" and "Créditos": the invoice review grids (U_ApuracaoIcmsIPIDetalheNotas.cpp) ----
    ui::PageControl* pgDebitos;
    QWidget* tbsNotasSaidas;   // "Notas Saídas"
    QWidget* tbsResumoSaidas;  // "Resumo"
    ui::PageControl* PageControlEntradas;
    QWidget* tbsNotasEntradas;   // "Notas Entradas"
    QWidget* tbsResumoEntradas;  // "Resumo"
    // The item grids (banded views cxGrid1DBBandedTableView1 and cxGridDBBandedTableView1).
    ui::DBGrid* cxGrid1;
    ui::DBGrid* cxGrid4;
    // The summaries: outputs by CFOP and by state, inputs by state and by CFOP.
    ui::DBGrid* cxGrid2;
    ui::DBGrid* cxGrid3;
    ui::DBGrid* cxGrid5;
    ui::DBGrid* cxGrid6;
    ui::SpeedButton* b_SelecionarTodosEtqOV;  // "Marcar todas"
    ui::SpeedButton* b_DesmarcarTodosEtqOv;   // "Desmarcar todas"
    ui::SpeedButton* b_InverterSelecaoEtqOV;  // "Inverter"
    ui::SpeedButton* SpeedButton3;
    ui::SpeedButton* SpeedButton4;
    ui::SpeedButton* SpeedButton5;
    ui::SpeedButton* SpdB_CreditoPresumido_Debito;
    ui::SpeedButton* SpdB_CreditoPresumido_Credito;
    // The export buttons: output items, outputs by CFOP, by state; input items, by state, by CFOP.
    ui::SpeedButton* btnExportaExcel;
    ui::SpeedButton* SpeedButton1;
    ui::SpeedButton* SpeedButton2;
    ui::SpeedButton* SpeedButton6;
    ui::SpeedButton* SpeedButton7;
    ui::SpeedButton* SpeedButton8;
    // The cells the user may change while the assessment is open.
    QColor cxStylePermiteAlteracao{255, 255, 210};

    sql::Query Q_NotaSaidaICMS{QStringLiteral("Data_Base")};
    sql::DataSource dsNotaSaidaICMS{&Q_NotaSaidaICMS};
    sql::UpdateSQL Upd_NotasSaida;
    sql::Query Q_NotaEntradaICMS{QStringLiteral("Data_Base")};
    sql::DataSource dsNotaEntradaICMS{&Q_NotaEntradaICMS};
    sql::UpdateSQL Upd_NotasEntrada;
    sql::Query Q_CFOP_SAIDA{QStringLiteral("Data_Base")};
    sql::DataSource DS_CFOP_SAIDA{&Q_CFOP_SAIDA};
    sql::Query Q_UF_SAIDA{QStringLiteral("Data_Base")};
    sql::DataSource DS_UF_SAIDA{&Q_UF_SAIDA};
    sql::Query Q_CFOP_ENTRADA{QStringLiteral("Data_Base")};
    sql::DataSource DS_CFOP_ENTRADA{&Q_CFOP_ENTRADA};
    sql::Query Q_UF_ENTRADA{QStringLiteral("Data_Base")};
    sql::DataSource DS_UF_ENTRADA{&Q_UF_ENTRADA};

    // The item's presumed-credit and exempted-ICMS data as stored (nothing changes for an id of
    // 0 or less; texts empty and numbers 0 without a row).
    void BuscaDadosAlterados(double p_idnota, QString& vCodAjusteDoc, QString& vCodAjusteApuracao,
                             QString& vCodAjusteDesoneracao, double& vHistorico, double& vAliquota, double& vValor,
                             double& vBase);
    // Write an item's codes, then refresh and untick the ticked rows of that side.
    void AtualizaCreditoPresumidoSaida(const QString& codigoAjusteDoc, const QString& codigoAjusteApuracao,
                                       double idItemNota, double historico);
    void AtualizaCreditoPresumidoEntrada(const QString& codigoAjusteDoc, const QString& codigoAjusteApuracao,
                                         double idItemNota, double historico);
    void AtualizaDesoneracaoSaida(const QString& codigoAjusteDesonerado, double idItemNota);
    void AtualizaDesoneracaoEntrada(const QString& codigoAjusteDesonerado, double idItemNota);
    // 0 ticks every row, 1 unticks every row, 2 inverts; side "S" outputs, else inputs.
    void AlteraSelecaoItens(int modo, const QString& lado);
    // The ticked items of the side under IN-list key 99; their count.
    int GravaItensSelecionados(const QString& lado);
    // Rereads the presumed-credit columns of the side's ticked rows from the database and unticks
    // them (after the bulk change).
    void AtualizaSelecionadosCreditoPresumido(const QString& lado);

    virtual void Q_NotaSaidaICMSAfterOpen();
    virtual void Q_NotaSaidaICMSAfterPost();
    virtual void Q_NotaEntradaICMSAfterOpen();
    virtual void Q_NotaEntradaICMSAfterPost();
    virtual void cxGrid1DBBandedTableView1COD_AJUSTE_CREDITO_PRESUMIDOPropertiesEditValueChanged();
    virtual void cxGrid1DBBandedTableView1COD_AJUSTE_ICMS_DESONERADOPropertiesEditValueChanged();
    virtual void cxGrid1DBBandedTableView1COD_AJUSTE_PRESUMIDO_APURACAOPropertiesEditValueChanged();
    virtual void cxGrid1DBBandedTableView1ID_HISTORICO_CRED_PRESUMIDOPropertiesEditValueChanged();
    virtual void cxGridDBBandedTableView1COD_AJUSTE_CREDITO_PRESUMIDOPropertiesEditValueChanged();
    virtual void cxGridDBBandedTableView1COD_AJUSTE_ICMS_DESONERADOPropertiesEditValueChanged();
    virtual void cxGridDBBandedTableView1COD_AJUSTE_PRESUMIDO_APURACAOPropertiesEditValueChanged();
    virtual void cxGridDBBandedTableView1ID_HISTORICO_CRED_PRESUMIDOPropertiesEditValueChanged();
    virtual void cxGrid1DBBandedTableView1ID_HISTORICO_CRED_PRESUMIDOPropertiesButtonClick();
    virtual void cxGrid1DBBandedTableView1ID_HISTORICO_CRED_PRESUMIDOPropertiesValidate(QVariant& DisplayValue,
                                                                                       QString& ErrorText, bool& Error);
    virtual void cxGridDBBandedTableView1ID_HISTORICO_CRED_PRESUMIDOPropertiesButtonClick();
    virtual void cxGridDBBandedTableView1ID_HISTORICO_CRED_PRESUMIDOPropertiesValidate(QVariant& DisplayValue,
                                                                                      QString& ErrorText, bool& Error);
    virtual void b_SelecionarTodosEtqOVClick();
    virtual void b_DesmarcarTodosEtqOvClick();
    virtual void b_InverterSelecaoEtqOVClick();
    virtual void SpeedButton3Click();
    virtual void SpeedButton4Click();
    virtual void SpeedButton5Click();
    virtual void SpdB_CreditoPresumido_DebitoClick();
    virtual void SpdB_CreditoPresumido_CreditoClick();
    virtual void btnExportaExcelClick();
    virtual void SpeedButton1Click();
    virtual void SpeedButton2Click();
    virtual void SpeedButton6Click();
    virtual void SpeedButton7Click();
    virtual void SpeedButton8Click();

    // ---- "Débitos" and "Créditos": the CAT 66 pages (U_ApuracaoIcmsIPIDetalheCAT66.cpp) ----
    QWidget* TabS_DebitoPortariaCAT;   // "Portaria CAT 66/2018" under "Débitos"
    QWidget* TabS_CreditoPortariaCAT;  // "Portaria CAT 66/2018" under "Créditos"
    // Shown only while a page loads.
    ui::Label* Lbl_DebitoProcessamentoCAT;
    ui::Label* Lbl_CreditoProcessamentoCAT;
    // The comparison of what the GIA and records C190/D190 take, and the C197/D197 adjustments of
    // its current row.
    ui::DBGrid* Grd_DebitoPortariaCAT;
    ui::DBGrid* Grd_CreditoPortariaCAT;
    ui::DBGrid* Grd_DebitoPortariaC197D197;
    ui::DBGrid* Grd_CreditoPortariaC197D197;
    // The export buttons: debit adjustments, credit comparison, credit adjustments, debit comparison.
    ui::SpeedButton* SpeedButton9;
    ui::SpeedButton* SpeedButton11;
    ui::SpeedButton* SpeedButton13;
    ui::SpeedButton* SpeedButton15;
    sql::Query Qr_DebitoPortariaCAT{QStringLiteral("Data_Base")};
    sql::DataSource DS_DebitoPortariaCAT{&Qr_DebitoPortariaCAT};
    sql::Query Qr_CreditoPortariaCAT{QStringLiteral("Data_Base")};
    sql::DataSource DS_CreditoPortariaCAT{&Qr_CreditoPortariaCAT};
    sql::Query Qr_DebitoPortariaC197D197{QStringLiteral("Data_Base")};
    sql::DataSource DS_DebitoPortariaC197D197{&Qr_DebitoPortariaC197D197};
    sql::Query Qr_CreditoPortariaC197D197{QStringLiteral("Data_Base")};
    sql::DataSource DS_CreditoPortariaC197D197{&Qr_CreditoPortariaC197D197};

    // The company generates the CAT 66 records C197 or D197 (false also without a company row).
    bool BuscaParametrosCAT66(qint64 CodigoEmpresa);

    virtual void pgDebitosChange();
    virtual void PageControlEntradasChange();
    virtual void Qr_DebitoPortariaCATBeforeOpen();
    virtual void Qr_DebitoPortariaCATAfterOpen();
    virtual void Qr_DebitoPortariaCATAfterScroll();
    virtual void Qr_DebitoPortariaCATAfterClose();
    virtual void Qr_CreditoPortariaCATBeforeOpen();
    virtual void Qr_CreditoPortariaCATAfterOpen();
    virtual void Qr_CreditoPortariaCATAfterScroll();
    virtual void Qr_CreditoPortariaCATAfterClose();
    virtual void Qr_DebitoPortariaC197D197BeforeOpen();
    virtual void Qr_DebitoPortariaC197D197AfterOpen();
    virtual void Qr_CreditoPortariaC197D197BeforeOpen();
    virtual void Qr_CreditoPortariaC197D197AfterOpen();
    virtual void SpeedButton9Click();
    virtual void SpeedButton11Click();
    virtual void SpeedButton13Click();
    virtual void SpeedButton15Click();
    // The period's inconsistent documents (TF_Documentos_Inconsistentes).
    virtual void btnVisualizarDocInconsistenciasClick();

protected:
    // The header: the current row of the list's query.
    sql::Query& Cabecalho() const { return Lista.MainTable; }
    bool CabecalhoEditando() const;
    // The list's current assessment id (0 when none).
    int IdApuracaoAtual() const;
    // The header counts as closed when its cached closing stamps are set.
    bool CabecalhoFechado() const;

private:
    // Builders of the window's parts, in the order they sit.
    void CriaFaixaPeriodo(QWidget* Pai);
    void CriaPaginas(QWidget* Pai);
    void CriaParametros();
    void CriaFechamento();
    // "&Imprimir" under the closing buttons, on row `linha` of their grid.
    void CriaImprimirApuracao(QGridLayout* grade, int linha);
    void CriaResultado(QWidget* Pai);
    // Reopens QryResumo for the header (in insert state: the typed period, company and id 0).
    void AbreResumo();
    // The payment data of ICMS, ST, DIFAL and FCP enabled by their tax to pay on an open assessment.
    void AtivaPagamentos();
    void LigaCampos();
    void LigaEventos();
    // Clears the devolution historic when its edit was just locked.
    void LimpaHistoricoDevolucaoTravado();
    // PERMITE_ALT_PERIODO_APURACAO of the configuration (-1 when it has no value).
    int PermiteAlterarPeriodo();

    // The per-state pages.
    void CriaEstados(QWidget* Pai);
    void LigaEstados();
    // Reopens the per-state queries (CarregaTela) and puts those holding a row into edit state.
    void AbreResumosEstados();
    // Reopens Q_ResumoFundeinfra for the list's current row and the typed period.
    void AbreResumoFundeinfra();

    // The "Detalhes" links of the summaries (U_ApuracaoIcmsIPIDetalheDetalhes.cpp): shown and
    // bound at creation; a click opens the adjustment list of its kind and reopens the summary.
    void LigaDetalhes();
    void AbreDetalhes(const QString& Tipo, const QString& Detalhe, int origem);

    // Generation and closing (U_ApuracaoIcmsIPIDetalheApuracao.cpp).
    void LigaApuracao();
    void ExecutaPassoApuracao(const char* bloco, const std::function<void(sql::Query&)>& binds);
    // Runs trabalho in one transaction on the header's link: committed, the header's cached
    // changes count as saved; failed, the header is back in edit state as it was before.
    void EmTransacaoDoCabecalho(const std::function<void()>& trabalho);
    void AvisaParametrosDifal();
    void FechaApuracao();
    void ReabreApuracao();
    void MudaSituacaoApuracao(const char* bloco, qint64 id);
    void FimReabrirFechar();
    // Reopens a per-state summary (a typed change posted first); shows its page exactly when it
    // holds a row.
    void AtualizaResumoEstado(sql::Query& Resumo, QWidget* Pagina);
    // The payment data of every state with a tax to pay, in the summary's order.
    void VerificaPagamentoEstados(sql::Query& Resumo, const char* Valor, const char* Imposto);

    QString OldDataInicial;
    QString NewDataInicial;

    // The tab "Apuração Parcial" and the partial window (U_ApuracaoIcmsIPIDetalheParcial.cpp).
    void CriaApuracaoParcial();
    void LiberaApuracaoParcial();
    // The partial row is written with its link: set by its post, done inside the save.
    bool vGravaRelacionamento = false;
    // The invoice review grids (U_ApuracaoIcmsIPIDetalheNotas.cpp).
    void CriaNotas();
    void DesligaNotas();
    // CarregaTela's step: the item queries and the summaries reopened for the period.
    void AbreNotas();
    // The code columns of a grid editable (in the editable colour) exactly while open.
    void HabilitaColunasNotas(ui::DBGrid* grade, ui::SpeedButton* botao);
    // Posts an item row still being edited and puts it back into edit state.
    void PostaNotasEditando();
    void PosPostNota(sql::Query& q, bool saida);
    void ValidaHistoricoNota(ui::DBGrid* grade, QVariant& DisplayValue);
    void PesquisaHistoricoNota(sql::Query& q);
    void AtualizaSelecionados(sql::Query& q, bool creditoPresumido);
    void AbreAlteracaoEmLote(const QString& lado);
    void GravaCreditoPresumido(const QString& lado, const QString& codigoAjusteDoc, const QString& codigoAjusteApuracao,
                               double idItemNota, double historico);
    void GravaDesoneracao(const QString& lado, const QString& codigoAjusteDesonerado, double idItemNota);
    void ExportaNotas(ui::DBGrid* grade);
    // True while rows are posted only to show what was read back: their posts run no change step.
    bool vAtualizandoSelecionados = false;

    // The CAT 66 pages (U_ApuracaoIcmsIPIDetalheCAT66.cpp).
    void CriaPortariaCAT();
    void DesligaPortariaCAT();
    // Showing: both pages visible exactly when the header company generates the CAT 66 records.
    void MostraPortariaCAT();
    // Closing the window: the four queries closed.
    void FechaPortariaCAT();
    // After a generation: the comparison queries read again.
    void ReabrePortariaCAT();
    // Entering a page: loads its comparison once, running the procedure when the period has no
    // adjustment yet; side "S" the debit page, "E" the credit page.
    void CarregaPortariaCAT(const QString& lado);
    // The adjustments query follows the comparison query's current row.
    void BindPortariaC197D197(sql::Query& ajustes, sql::Query& comparacao);
    // Set while a page loads: a page change arriving meanwhile is ignored.
    bool vCarregandoPortariaCAT = false;

    // The fiscal files (U_ApuracaoIcmsIPIDetalheArquivos.cpp).
    void CriaArquivos();
    // The files' part of showing: the page "EFD", the emptied names, the state's pages.
    void MostraArquivos();
    bool ExisteContingenciaNaoAutorizada();
    void VerificaFechamentoArquivo(const QString& arquivo);
    void AplicaAlteracoesPendentes();
    // Stamps the generation with the database user and the moment the file was written (on the
    // server's clock), not the moment its window closed.
    void CarimbaGeracao(const char* colunaUsuario, const char* colunaData, const QString& arquivo = {});
    // When the current launch began (the machine's clock): a file older than it is not this launch's.
    QDateTime inicioGeracao_;
    void GravaCabecalhoGerado();
    void EscolheArquivo(ui::Edit* Edit, const QString& nome);
    // Sintegra and GIA: an empty path is refused with the focus on the edit.
    void ExigeCaminho(ui::Edit* Edit);
    // DMA, DIME and DIEF: an empty path is said and the launch ends.
    bool ArquivoInformado(ui::Edit* Edit);
    // The DMA and DIME launchers.
    void GeraDeclaracao(const char* arquivo, ui::Edit* Edit, const char* classe, const char* colunaUsuario,
                        const char* colunaData);
    void ValidaOrdensProducao();
    void ValidaEscritorioLeiaute007();
};

// Registers this window under "TF_ApuracaoIcmsIPIDetalhe", where the list window finds it
// (module start-up calls it).
void RegistraApuracaoIcmsIPIDetalhe();
