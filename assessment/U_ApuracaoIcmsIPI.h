#pragma once
// The assessment list window: the monthly ICMS/IPI assessments of one company, newest first, the
// company chooser above them, and the commands to create, change and delete them through the
// assessment record window. Its MainTable is also the record window's data: the record window's
// controls are bound to DS_MainTable, and this window gives a new assessment its id, period and
// defaults and checks the header before it is stored.

#include "C_DetailGrid5.h"
#include "C_EntryGrid5.h"

#include "sql/DataSource.h"
#include "sql/Query.h"
#include "ui/DBControls.h"
#include "ui/DBGrid.h"
#include "ui/Dialogs.h"

#include <QDateTime>
#include <functional>

class TF_ApuracaoIcmsIPI;

// How the assessment record window is created, owned by the list window that asks: its unit
// registers it under "TF_ApuracaoIcmsIPIDetalhe" (U_Fabricas).
using TFabricaApuracaoIcmsIPIDetalhe = TF_DetailGrid5*(TF_ApuracaoIcmsIPI& Owner);

class TF_ApuracaoIcmsIPI : public TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_ApuracaoIcmsIPI(QWidget* parent = nullptr);
    ~TF_ApuracaoIcmsIPI() override;

    ui::Panel* pnlEmpresa;
    ui::Label* Label1;
    ui::DBLookupComboBox* cmbEmpresa;
    // The grid and its table view are one control here.
    ui::DBGrid* cxGrid1;
    ui::DBGrid* cxGrid1DBTableView1;

    // The companies the user may choose (one per CNPJ, registration, person type and state).
    sql::Query QryEmpresa;
    sql::DataSource DsEmpresa;

    // The record window, created with this window and used for every assessment of it; null
    // when no record window is linked in.
    TF_DetailGrid5* F_ApuracaoIcmsIPIDetalhe = nullptr;
    // The record window's per-state ST summary, posted together with the header; the record
    // window sets it when it has one.
    sql::Query* Q_ResumoIcmsSTDetalhe = nullptr;

    // True when the month of vData is free for a new assessment of the company: no assessment
    // of it, partial ones included, overlaps that month.
    bool VerificaSeDataDisponivel(int vCodigoEmpresa, const QDateTime& vData);
    // A date in the month a new assessment of the company should take: the server's now when
    // that month is free, else the start of the company's newest assessment plus one month.
    QDateTime BuscaPeriodoCadastrar(int vCodigoEmpresa);

    // The code of the company chosen (0 when none).
    int EmpresaAtual();

    // Handlers.
    void FormShow() override;
    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void B_LocalizaClick() override;
    void MainTableAfterPost() override;
    virtual void MainTableBeforeOpen();
    virtual void QryEmpresaAfterScroll();
    virtual void cxGrid1DBTableView1CellDblClick();
    virtual void MainTableNewRecord();
    virtual void MainTableAfterInsert();
    virtual void MainTableBeforePost();
    virtual void MainTableBeforeDelete();

private:
    void FormCreate();
    TF_DetailGrid5& detalhe();
    // A control of the record window by its name (null when it has none).
    template <class T>
    T* controleDetalhe(const char* nome) const;
    // Shows the refusal, puts the focus on the record window's control when it can take it, and
    // ends the action silently.
    [[noreturn]] void recusa(const QString& texto, ui::MsgType tipo, const char* foco = nullptr);
};

// Makes Ex_F_ApuracaoIcmsIPI open this window (module start-up calls it).
void RegistraApuracaoIcmsIPI();

// The text of "sql/<Nome>.sql" of the assessment windows, for example
// "U_ApuracaoIcmsIPI/QryEmpresa" (TextoSQL on the assessment's resource folder).
QString TextoSQLApuracao(const QString& Nome);
