#pragma once
// The adjustment entries of one kind of one assessment ("Outros Débitos - ICMS" …): a historic
// code with value, observation and adjustment code, listed, added, changed and deleted while the
// assessment is open. Behind every "Detalhes" link of the record and partial windows.
//
// The kind comes from Tipo ("ICMS", "IPI", "ST", "DIFAL", "FCP"), the group of historic codes from
// the words of Detalhe. IdApuracao is the assessment for ICMS and IPI, the ICMS-ST state row for
// ST and the DIFAL state row for DIFAL and FCP.

#include "C_EntryGrid5.h"

#include "ui/DBGrid.h"

#include <QString>

class TF_ApuracaoICMSInserirCadHistorico;

// The kind of the entries, from Tipo (first match: "ICMS", "IPI", "ST", "DIFAL" or "FCP").
enum class TTipoAjuste { ICMS, IPI, ST, DIFAL };
// Raises the refusal naming the allowed kinds for any other Tipo.
TTipoAjuste TipoAjuste(const QString& Tipo);

// The group of historic codes the list shows, from the words of Detalhe.
struct TGrupoAjuste {
    QString Tipo;  // 'D', 'C' or 'E'
    int Estorno = 0;
    int ExtraApuracao = 0;
};
TGrupoAjuste GrupoAjuste(const QString& Detalhe);
// Whether Detalhe names the extra-assessment group.
bool DetalheExtraApuracao(const QString& Detalhe);

class TF_ApuracaoICMSCadHistorico : public TF_EntryGrid5 {
    Q_OBJECT
public:
    // Raises ui::Error for an empty Tipo or Detalhe, a company or id of 0 or less and an unknown
    // kind; opens the list.
    TF_ApuracaoICMSCadHistorico(QWidget* AOwner, const QString& Tipo, const QString& Detalhe, int CodigoEmpresa,
                                int IdApuracao, int Parcial);
    ~TF_ApuracaoICMSCadHistorico() override;

    QString vTipo;
    QString vDetalhe;
    int vCodigoEmpresa = 0;
    int vIdApuracao = 0;
    int vParcial = 0;

    ui::DBGrid* dbgrid_Pricipal;
    // The entry window, owned by this one.
    TF_ApuracaoICMSInserirCadHistorico* F_ApuracaoICMSInserirCadHistorico = nullptr;

    TTipoAjuste Tipo() const { return tipo_; }
    const TGrupoAjuste& Grupo() const { return grupo_; }
    // The assessment whose open state decides whether the entries may change: the assessment
    // itself, or the one owning the state row.
    int ApuracaoDona() const { return apuracaoDona_; }
    // The current entry is a partial assessment's entry copied into the principal, seen from the
    // principal's window.
    bool CopiaDaParcial();

    void FormShow() override;
    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void MainTableAfterOpen() override;
    virtual void FormDestroy();
    virtual void dbgrid_PricipalDblClick();
    virtual void dbgrid_PricipalCellClick();
    virtual void dbgrid_PricipalKeyUp();
    virtual void MainTableNewRecord();
    virtual void MainTableBeforePost();
    virtual void MainTableBeforeDelete();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True while the assessment (of that id and company) is open in the database.
    bool ApuracaoAberta(int IdApuracao, int CodigoEmpresa);
    // The refusal of any change to a closed assessment.
    void ExigeApuracaoAberta();
    void AtualizaBotoes();

    TTipoAjuste tipo_ = TTipoAjuste::ICMS;
    TGrupoAjuste grupo_;
    int apuracaoDona_ = 0;
};

// The signature under which the list is registered ("TF_ApuracaoICMSCadHistorico").
using TFabricaApuracaoICMSCadHistorico = ui::Form*(QWidget* AOwner, const QString& Tipo, const QString& Detalhe,
                                                   int CodigoEmpresa, int IdApuracao, int Parcial);
// What a "Detalhes" link does with the list: creates it, shows it modally and frees it. A
// refusal of the arguments goes to the caller, nothing shown.
void MostraApuracaoICMSCadHistorico(QWidget* AOwner, const QString& Tipo, const QString& Detalhe, int CodigoEmpresa,
                                    int IdApuracao, int Parcial);
// Registers the list window for the record and partial windows (module start-up calls it).
void RegistraApuracaoICMSCadHistorico();
