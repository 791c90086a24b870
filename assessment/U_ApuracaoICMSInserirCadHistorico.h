#pragma once
// The entry window of one adjustment entry, bound to the list's rows: the historic code with its
// look-up, observation, value, adjustment code and, for ICMS entries, the reimbursement rows, the
// additional information and the documents the adjustment rests on.

#include "C_DetailGrid5.h"
#include "U_ApuracaoICMSCadHistorico.h"

#include "sql/DataSource.h"
#include "sql/Query.h"
#include "sql/UpdateSQL.h"
#include "ui/Controls.h"
#include "ui/DBControls.h"
#include "ui/DBGrid.h"

#include <QDate>

class TF_ApuracaoICMSInserirCadHistorico : public TF_DetailGrid5 {
    Q_OBJECT
public:
    TF_ApuracaoICMSInserirCadHistorico(TF_ApuracaoICMSCadHistorico& AOwner, const QString& Tipo, const QString& Detalhe,
                                       int CodigoEmpresa, int IdApuracao);
    ~TF_ApuracaoICMSInserirCadHistorico() override;

    TF_ApuracaoICMSCadHistorico& Lista;
    QString vTipoApuracao;
    QString vDetalhe;
    int vCodigoEmpresa = 0;
    int vIdApuracao = 0;
    // The group letter and reversal flag bound into Q_Historico.
    QString vTipo;
    int vEstorno = 0;
    // The reimbursement table of the row being added ("Q25" … "Q28").
    QString Tipo_Tabela;

    // ---- the entry ----
    ui::Label* lblCodigo;
    ui::DBEdit* edt_Codigo;
    ui::SpeedButton* b_Historico;
    ui::DBText* txt_DescricaoHistorico;
    ui::Label* lblObservacao;
    ui::DBMemo* memo_Observacao;
    ui::Label* lblValor;
    ui::DBEdit* edt_Valor;
    ui::Label* lblCodAjuste;
    ui::DBEdit* edtCodAjuste;
    ui::Label* lblSubItem;
    ui::DBText* txtSubItem;

    // ---- the detail tabs (ICMS entries) ----
    ui::PageControl* PGC_Informacoes;
    QWidget* TBS_Ressarcimento;
    QWidget* TBS_InfoAdicional;
    QWidget* TBS_Documentos;

    ui::GroupBox* GRB_Ressarcimento;
    ui::DBEdit* edt_IE;
    ui::DBEdit* edt_NF;
    ui::DBDateEdit* dte_Inicial;
    ui::DBDateEdit* dte_Final;
    ui::DBEdit* edt_ValorRessarcimento;
    ui::DBEdit* edt_CodigoAutorizacao;
    ui::Label* lblSubItens;
    ui::SpeedButton* B_Adiciona;
    ui::SpeedButton* B_Exclui;
    ui::SpeedButton* B_GravaRessarcimento;
    ui::DBGrid* DBGrid1;

    ui::SpeedButton* B_AddInfo;
    ui::SpeedButton* B_AlteraInfo;
    ui::SpeedButton* B_ExcluiInfo;
    ui::DBGrid* CXG_InfoAdicional;

    ui::SpeedButton* B_AddDoc;
    ui::SpeedButton* B_AlteraDoc;
    ui::SpeedButton* B_RemoveDoc;
    ui::DBGrid* cxGridDocumentos;

    // The entry's historic code.
    sql::Query Q_Historico;
    sql::DataSource DS_Historico;
    QString SQLHistorico;
    // The look-up list of the group's codes.
    QString SQLConsulta;

    sql::UpdateSQL UPD_Ressarcimento;
    sql::Query Q_Ressarcimento;
    sql::DataSource DS_Ressarcimento;
    sql::UpdateSQL UPD_Adicional;
    sql::Query Q_Adicional;
    sql::DataSource DS_Adicional;
    sql::UpdateSQL UPD_Documentos;
    sql::Query Q_Documentos;
    sql::DataSource DS_Documentos;

    bool TipoICMS() const { return Lista.Tipo() == TTipoAjuste::ICMS; }
    // The id of the entry being edited (0 while the list has none).
    qint64 IdItem() const;
    // Whether the code typed is a code of the group (Q_Historico is left on it).
    bool HistoricoExiste();

    void FormShow() override;
    void FormClose(bool& canClose) override;
    virtual void FormCreate();
    virtual void edt_CodigoExit();
    virtual void edt_CodigoKeyDown(QKeyEvent* Key, bool& handled);
    virtual void b_HistoricoClick();
    virtual void edt_ValorEnter();
    virtual void B_AdicionaClick();
    virtual void B_ExcluiClick();
    virtual void B_GravaRessarcimentoClick();
    virtual void Q_RessarcimentoAfterOpen();
    virtual void Q_RessarcimentoAfterInsert();
    virtual void Q_RessarcimentoBeforePost();
    virtual void B_AddInfoClick();
    virtual void B_AlteraInfoClick();
    virtual void B_ExcluiInfoClick();
    virtual void CXG_InfoAdicionalDBTableView1CellDblClick();
    virtual void Q_AdicionalAfterInsert();
    virtual void B_AddDocClick();
    virtual void B_AlteraDocClick();
    virtual void B_RemoveDocClick();
    virtual void cxGridDocumentosDBTableView1CellDblClick();
    virtual void Q_DocumentosBeforeOpen();
    virtual void Q_DocumentosAfterInsert();
    virtual void Q_DocumentosBeforePost();

    // Shows the refusal, puts the focus on the control when it can take it, and ends the action.
    [[noreturn]] void Recusa(const QString& Texto, const QString& Titulo, QWidget* Foco);

private:
    bool VerificaOrigemItem(qint64 IdItem);
    // Sets the reimbursement grid and inputs for a table ("" for none); Limpa clears the values
    // of the inputs the table does not use.
    void AplicaTabela(const QString& Tabela, bool Limpa);
    void HabilitaRessarcimento(QWidget* w, bool on, bool limpa);
    void AbreDetalhes();
    // The principal's period (the dates a new reimbursement row starts with).
    void PeriodoPrincipal(QDate& inicial, QDate& final);
    bool editandoEntrada() const;
};
