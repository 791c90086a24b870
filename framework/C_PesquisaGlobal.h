#pragma once
// The oldest search dialog: the caller prepares the dialog's own query, whose statement has a
// parameter WordSearch, and sets ResultField; the dialog binds the upper-cased typed text with
// the wildcards of the chosen option and keeps every column of the chosen row.

#include "ui/Controls.h"
#include "ui/DBGrid.h"
#include "ui/Form.h"

#include "sql/DataSource.h"
#include "sql/Query.h"

#include <QVariant>
#include <memory>

class TF_PesquisaGlobal : public ui::Form {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal() override;

    ui::Panel* Panel_ToolBar;
    ui::ToolBar* ToolBar1;
    ui::Bevel* Bevel_Panel;
    ui::SpeedButton* B_OK;
    ui::SpeedButton* B_Cancela;
    ui::SpeedButton* B_Localiza;
    ui::Panel* Panel1;
    ui::RadioGroup* RadioGroup1;  // "Conteúdo", "Iniciado por", "Terminado por"
    ui::Edit* Word_Search;
    ui::DBGrid* DBGrid1;
    sql::DataSource DataSource1;
    ui::PopupMenu* PopupMenu1;
    QAction* Pesquisar1;
    QAction* OK1;
    QAction* Cancela1;

    // The column (from 1) Open returns, and whether the search panel shows.
    int ResultField = 1;
    bool WordSearch = true;

    // The dialog's own query on "Data_Base" (made on first use): the caller gives it its
    // statement with the parameter WordSearch.
    sql::Query& Query();

    // Shows the rows; the ResultField-th column of the row chosen with OK, or Null.
    QVariant Open();
    // Every column of the row chosen by the last Open (from 0); Null outside.
    QVariant GetResults(int index) const;

    void FormShow() override;
    virtual void B_OKClick();
    virtual void B_CancelaClick();
    virtual void B_LocalizaClick();
    virtual void DBGrid1TitleClick(ui::GridColumn& Column);

private:
    std::unique_ptr<sql::Query> query_;
    QVariantList resultados_;
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;
