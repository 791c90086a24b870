#pragma once
// The older search dialog: the caller's statement wrapped as a sub-select, one condition typed
// by the user (the column and the operator from the dialog's lists, the text bound), sorting by
// a column title. Unlike TF_PesquisaGlobal5 it never accepts a single result by itself and has
// no first order.

#include "C_PesquisaGlobal5.h"

class TF_PesquisaGlobal2 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal2() override;

    ui::Panel* Panel_ToolBar;
    ui::ToolBar* ToolBar2;
    ui::Bevel* Bevel_Panel;
    ui::SpeedButton* B_OK;
    ui::SpeedButton* B_Cancela;
    ui::SpeedButton* B_Pesquisa;
    ui::Panel* Panel1;
    ui::ComboBox* ComboBox1;
    ui::ComboBox* ComboBox2;
    ui::Edit* Word_Search;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;
    ui::DBGrid* DBGrid1;
    sql::DataSource DataSource1;
    sql::Query* Query = nullptr;  // while Open runs
    ui::PopupMenu* PopupMenu1;
    QAction* Pesquisar1;
    QAction* Cancela1;
    int Tag = 0;

    // The ResultField-th column (from 1) of the row chosen with OK, or Null.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                  TF_PesquisaGlobal5::pgStyle Style);

    static const QStringList& Operadores();
    static const QString ParametroPesquisa;

    void FormShow() override;
    virtual void B_OKClick();
    virtual void B_CancelaClick();
    virtual void B_PesquisaClick();
    virtual void DBGrid1TitleClick(ui::GridColumn& Column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList colunas_;
    std::vector<sql::DataType> tipos_;
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
