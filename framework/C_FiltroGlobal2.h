#pragma once
// The criteria dialog of the list windows: rows of connector, column, operator and values that
// rewrite the WHERE part of the list query. Columns come only from the query's own fields and
// operators only from the dialog's list; every value the user types is a bound parameter.

#include "ui/Controls.h"
#include "ui/DBControls.h"
#include "ui/DBGrid.h"
#include "ui/Form.h"

#include "sql/DataSource.h"
#include "sql/Query.h"
#include "sql/UpdateSQL.h"

#include <QStringList>
#include <vector>

class TF_FiltroGlobal2 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal2(QWidget* parent = nullptr);
    ~TF_FiltroGlobal2() override;

    ui::Panel* Panel_ToolBar;
    ui::Panel* Panel_TopToolBar;
    ui::ToolBar* ToolBar1;
    ui::Bevel* Bevel_Panel;
    ui::SpeedButton* B_OK;
    ui::SpeedButton* B_Cancela;
    ui::Panel* Panel2;
    ui::Label* Label1;  // "Critério de Seleção"
    ui::Label* Label2;  // "Campo"
    ui::Label* Label3;  // "Operador"
    ui::Label* Label4;  // "Valor"
    // Insert and delete buttons of the criteria rows (delete without confirmation).
    QWidget* DBNavigator1;
    ui::SpeedButton* NavInsert;
    ui::SpeedButton* NavDelete;
    // The editors of the current criteria row, over the list of every row.
    ui::DBComboBox* DBComboBox3;  // CONECTOR
    ui::DBComboBox* DBComboBox1;  // CAMPO
    ui::DBComboBox* DBComboBox2;  // OPERADOR
    ui::DBEdit* DBEdit1;          // VALOR1
    ui::DBEdit* DBEdit2;          // VALOR2
    ui::DBGrid* DBCtrlGrid1;

    sql::UpdateSQL Upd_Criterio;
    sql::Query Q_Criterio;
    sql::DataSource DS_Criterio;
    sql::Query QryTeste;

    // True when the last Filtro applied a filter.
    bool OK = false;

    // Shows the dialog for MTable and, on OK, rewrites its WHERE part from the criteria rows and
    // opens it again. A criterion that does not work shows "Erro no Critério de Seleção!" and
    // leaves MTable as it was.
    void Filtro(sql::Query& MTable);

    // The operators of the dialog, in list order.
    static const QStringList& Operadores();

    virtual void B_OK1Click();
    virtual void B_Cancela1Click();
    virtual void Q_CriterioAfterInsert();
    virtual void DBEdit1Click();
    virtual void DBEdit2Click();
    virtual void DBComboBox2Change();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One bound value of a criterion.
    struct Valor {
        QString nome;
        enum class Tipo { Texto, Data, Numero } tipo = Tipo::Texto;
        QString texto;
        QDate data;
    };
    struct Montagem {
        QStringList linhas;
        std::vector<Valor> valores;
        bool valido = true;
    };
    Montagem montaCriterios(sql::Query& MTable, const QStringList& nomesUsados);
    static void ligaValores(sql::Query& q, const std::vector<Valor>& valores);

    std::vector<sql::Param> ParametersValues;
    QString CampoDefault;
    QStringList campos_;
};
