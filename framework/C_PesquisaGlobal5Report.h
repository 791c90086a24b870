#pragma once
// The wide search dialog of the reports: the settings in parametrosPesquisa, up to ten columns,
// optional multiple selection (a column SEL with select-all, deselect-all and invert) and
// optional "active"/"inactive" conditions. Open returns the chosen values.

#include "C_PesquisaGlobal5.h"

#include "sql/UpdateSQL.h"

#include <QVariantList>

struct TParametrosPesquisa {
    QString SQL;
    int CampoRetorno = 1;    // the column returned (from 1)
    int CampoPadrao = 1;     // the column preselected (from 1)
    int OperadorPadrao = 3;  // the operator preselected (from 1), "Contendo"
    QString CampoAtivo;      // the column holding 1 for active rows; empty: no such conditions
    bool SelecaoMultipla = false;
};

class TF_PesquisaGlobal5Report : public ui::Form {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5Report() override;

    TParametrosPesquisa parametrosPesquisa;

    ui::Panel* Panel_ToolBar;
    ui::ToolBar* ToolBar2;
    ui::Bevel* Bevel_Panel;
    ui::SpeedButton* B_OK;
    ui::SpeedButton* B_Cancela;
    ui::SpeedButton* B_Localiza;
    ui::SpeedButton* B_MarcaTodos;
    ui::SpeedButton* B_DesmarcaTodos;
    ui::SpeedButton* B_Inverte;
    ui::Panel* Panel1;
    ui::ComboBox* ComboBox1;
    ui::ComboBox* ComboBox2;
    ui::Edit* Word_Search;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;
    ui::CheckBox* chkAtivo;
    ui::CheckBox* chkInativo;
    ui::DBGrid* DBGrid1;
    sql::DataSource DataSource1;
    sql::UpdateSQL UpdSelecao;
    sql::Query* Query = nullptr;  // while Open runs
    ui::PopupMenu* PopupMenu1;
    QAction* Pesquisar1;
    QAction* OK1;
    QAction* Cancela1;

    static const int MaximoColunas = 10;

    // The CampoRetorno-th column of the chosen rows (the marked ones with multiple selection,
    // else the current one); empty when cancelled.
    QVariantList Open();

    void FormShow() override;
    virtual void B_OKClick();
    virtual void B_CancelaClick();
    virtual void B_LocalizaClick();
    virtual void B_MarcaTodosClick();
    virtual void B_DesmarcaTodosClick();
    virtual void B_InverteClick();
    virtual void DBGrid1TitleClick(ui::GridColumn& Column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void marca(int modo);
    void montaColunas();
    QStringList colunas_;
    std::vector<sql::DataType> tipos_;
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
