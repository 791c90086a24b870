#pragma once
// The consult window: the single window with a maximise button and the consult tool bar
// (locate, details, print, chart).

#include "C_Form5.h"

#include "ui/DBGrid.h"

class QPrintDialog;
class QPrinter;

class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr);
    ~TF_Consult_Form5() override;

    QFrame* ToolButton1;
    ui::SpeedButton* B_Localiza;
    ui::SpeedButton* b_detalhe;
    ui::SpeedButton* b_imprime;
    ui::SpeedButton* b_grafico;
    // Created on first use.
    QPrintDialog* PrintDialog1();

    // Takes the focus away from every control, so a pending exit handler runs before a
    // descendant searches.
    virtual void B_LocalizaClick();
    // Sorts the data set behind the column's grid by that column: the statement's ORDER BY
    // part (from its "/* Clausula ORDER BY */" line) is rebuilt and the data set opened again.
    void CliqueTitulo(ui::GridColumn& Column);

private:
    QPrinter* printer_ = nullptr;
    QPrintDialog* printDialog_ = nullptr;
};
