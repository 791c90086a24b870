#pragma once
// The search dialog of every look-up: a caller hands it a statement and gets back one value of
// the row the user picks, or Null when the user cancels. The statement is wrapped as a
// sub-select; the user narrows it with one condition (column, operator, text, letter case) and
// sorts it by a column title. The column and the operator come only from the dialog's own lists
// (the columns as the database reports them); the typed text is always a bound parameter.
//
// One instance lives while the module is loaded (F_PesquisaGlobal5); start-up creates it and its
// three siblings (CriaPesquisasGlobais) and LibExit frees them (LiberaPesquisasGlobais).

#include "ui/Controls.h"
#include "ui/DBGrid.h"
#include "ui/Form.h"

#include "sql/DataSource.h"
#include "sql/Query.h"

#include <QRadioButton>
#include <QVariant>
#include <memory>

// ---- shared by the search dialogs ----

enum class TCaixaPesquisa { Maiusculas, Minusculas, Identico };
// The letter case the dialog's radio buttons choose (capitals unless one of the other two is on).
TCaixaPesquisa CaixaPesquisa(const QRadioButton* Minuscula, const QRadioButton* Identico);

// The operators of a search: the wildcard ones and the comparisons.
bool OperadorPesquisaValido(const QString& Operador);
// A column as text the way the screens show it (decimal comma, "dd/mm/yyyy"), for the
// wildcard and letter-case comparisons.
QString ExpressaoTextoColuna(const QString& Coluna, sql::DataType Tipo);
// The search condition on a column of the wrapped statement: the column expression, the
// operator and the placeholder of Parametro; Valor receives the text to bind.
QString CondicaoPesquisa(const QString& Coluna, sql::DataType Tipo, const QString& Operador, const QString& Texto,
                         TCaixaPesquisa Caixa, const QString& Parametro, QString& Valor);
// A dialog's search on its wrapped statement: the search condition (and Extra, " AND …", when
// given) replaces the previous one, the text is bound to Parametro and the query opens again
// (its cached changes dropped first when DescartaAlteracoes). False, with the query untouched,
// when the statement has no place for a condition.
bool AplicaPesquisa(sql::Query& Query, const QString& Coluna, sql::DataType Tipo, const QString& Operador,
                    const QString& Texto, TCaixaPesquisa Caixa, const QString& Parametro, const QString& Extra = QString(),
                    bool DescartaAlteracoes = false);

class TF_PesquisaGlobal5 : public ui::Form {
    Q_OBJECT
public:
    enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5() override;

    ui::Panel* Panel_ToolBar;
    ui::Panel* Panel_TopToolBar;
    ui::ToolBar* ToolBar2;
    ui::Bevel* Bevel_Panel;
    ui::SpeedButton* B_OK;
    ui::SpeedButton* B_Cancela;
    QFrame* ToolButton1;
    ui::SpeedButton* B_Localiza;
    ui::SpeedButton* B_Tabela;
    ui::Panel* Panel1;
    ui::ComboBox* ComboBox1;  // the result's columns
    ui::ComboBox* ComboBox2;  // the operators
    ui::Edit* Word_Search;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;
    ui::DBGrid* DBGrid1;
    sql::DataSource DataSource1;
    // The wrapped statement, while Open runs.
    sql::Query* Query = nullptr;
    ui::PopupMenu* PopupMenu1;
    QAction* Pesquisar1;
    QAction* OK1;
    QAction* Cancela1;
    ui::PopupMenu* PopupMenu2;
    QAction* Localizar1;

    // Declared; the dialog keeps its settings in the arguments of Open.
    int ResultField = 0;
    bool WordSearch = false;
    QWidget* TableForm = nullptr;
    // The style of the current opening: 1 word search, 0 plain.
    int Tag = 0;

    // Shows the rows of SQL modally; the ResultField-th column (from 1) of the row chosen with
    // OK, or Null. DefaultField and DefaultOperator (from 1) preselect the column and the
    // operator; OrderField, when not empty, names the column of the first order. A statement
    // that fails goes to the caller and the dialog is not shown.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString& OrderField);
    // The comparison part of the condition for an operator of ComboBox2; the value to bind is
    // kept for the search.
    QString Predicado(const QString& operador, const QString& valor);

    static const QStringList& Operadores();
    // The name of the search's bound parameter.
    static const QString ParametroPesquisa;

    void FormShow() override;
    virtual void B_OKClick();
    virtual void B_CancelaClick();
    virtual void B_LocalizaClick();
    virtual void DBGrid1DblClick();
    virtual void DBGrid1TitleClick(ui::GridColumn& Column);
    virtual void Pesquisar1Click();
    virtual void OK1Click();
    virtual void Cancela1Click();
    virtual void Localizar1Click();
    virtual void Word_SearchChange();
    virtual void Word_SearchKeyDown(QKeyEvent* Key, bool& handled);
    virtual void QueryAfterOpen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int LarguraInicial = 540;
    // The columns as wide as what they show; before the dialog shows, its width too.
    void AjustaColunas();
    QStringList colunas_;
    std::vector<sql::DataType> tipos_;
    QStringList colunasGrade_;
    QString valor_;
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;

// Creates the four hidden search dialogs, and frees them all (before the module is unloaded).
void CriaPesquisasGlobais();
void LiberaPesquisasGlobais();
