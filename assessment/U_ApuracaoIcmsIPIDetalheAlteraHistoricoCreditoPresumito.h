#pragma once
// The bulk change of the presumed or granted credit of the ticked items of one side of the
// assessment record window: the chosen columns (document adjustment code, assessment adjustment
// code, historic, rate, and base and value) are changed by the database for every item listed
// under IN-list key 99, then the ticked rows are read back and unticked. A record window bound
// to no record: "&Novo" is hidden, "&Grava" runs the change.

#include "C_DetailGrid5.h"

#include "ui/Controls.h"

class TF_ApuracaoIcmsIPIDetalhe;

class TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito(TF_ApuracaoIcmsIPIDetalhe& Detalhe);

    // "S" output items, "E" input items.
    QString V_TipoNota;

    ui::CheckBox* ckbCodAjusteDocFiscal;
    ui::Edit* Edt_CodigoAjuste;
    ui::CheckBox* ckbCodAjusteApuracaoICMS;
    ui::Edit* Edt_CodigoAjusteApuracao;
    ui::CheckBox* ckbHistorico;
    ui::Edit* Edt_Historico;
    ui::SpeedButton* Spb_Historico;
    ui::Label* Lbl_Historico;
    ui::CheckBox* ckbAliquota;
    ui::Edit* Edt_Aliquota;
    ui::CheckBox* ckbAtualizaBaseCalculo;

    virtual void FormCreate();
    void FormShow() override;
    void FormClose(bool& canClose) override;
    void B_GravaClick() override;
    virtual void ckbCodAjusteDocFiscalClick();
    virtual void ckbCodAjusteApuracaoICMSClick();
    virtual void ckbHistoricoClick();
    virtual void ckbAliquotaClick();
    virtual void Edt_HistoricoExit();
    virtual void Edt_HistoricoKeyDown(QKeyEvent* Key, bool& handled);
    virtual void Spb_HistoricoClick();

private:
    void AtualizaItensSelecionados(const QString& tipoNota);
    TF_ApuracaoIcmsIPIDetalhe& Detalhe;
};
