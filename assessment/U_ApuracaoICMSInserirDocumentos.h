#pragma once
// One document an ICMS adjustment entry rests on, with its materials and the share of the
// adjustment value that falls on each. The document's controls show the entry window's
// Q_Documentos; the items are written to the database one by one as they change.

#include "C_DetailGrid5.h"

#include "sql/DataSource.h"
#include "sql/Query.h"
#include "sql/UpdateSQL.h"
#include "ui/Controls.h"
#include "ui/DBControls.h"
#include "ui/DBGrid.h"

class TF_ApuracaoICMSInserirCadHistorico;

class TF_ApuracaoICMSInserirDocumentos : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_ApuracaoICMSInserirDocumentos(TF_ApuracaoICMSInserirCadHistorico& Entrada);
    ~TF_ApuracaoICMSInserirDocumentos() override;

    TF_ApuracaoICMSInserirCadHistorico& Entrada;

    ui::DBEdit* DBEDocumento;
    ui::DBRadioGroup* DBRDG_Tipo;
    ui::Label* lblEmitente;
    ui::DBEdit* DBEEmitente;
    ui::SpeedButton* B_Emitente;
    ui::DBText* DBTRazaoSocial;
    ui::DBEdit* DBESerie;
    ui::DBEdit* DBESubSerie;
    ui::DBEdit* DBEModelo;
    ui::SpeedButton* B_Modelo;
    ui::DBText* DBTModelo;
    ui::DBDateEdit* DBDEEmissao;
    ui::DBEdit* DBEChaveAcesso;
    ui::GroupBox* GRB_Itens;
    ui::DBGrid* CXG_Itens;
    ui::SpeedButton* B_Add;
    ui::SpeedButton* B_Remove;

    sql::UpdateSQL UPD_Itens;
    sql::Query Q_Itens;
    sql::DataSource DS_Itens;

    void FormShow() override;
    void B_NovoClick() override;
    void B_GravaClick() override;
    void B_SairClick() override;
    virtual void DBRDG_TipoClick();
    virtual void DBEEmitenteExit();
    virtual void B_EmitenteClick();
    virtual void DBEModeloExit();
    virtual void B_ModeloClick();
    virtual void Q_ItensBeforeOpen();
    virtual void Q_ItensAfterOpen();
    virtual void B_AddClick();
    virtual void B_RemoveClick();
    virtual void CXG_ItensDBTableView1Column1PropertiesValidate(QVariant& DisplayValue, QString& ErrorText, bool& Error);
    virtual void CXG_ItensDBTableView1Column3PropertiesValidate(QVariant& DisplayValue, QString& ErrorText, bool& Error);

private:
    void HabilitaChaveAcesso(double Modelo);
    void VerificaItensSemValor();
    sql::Query& documento() const;
    qint64 idDocumento() const;
    // Stores the adjustment entry when it is being edited and puts it back into edit state.
    void gravaEntrada();
    void reabreItens();
};
