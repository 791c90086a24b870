#pragma once
// The base of every window that prints a report or writes a file: a tool bar with a "view" and
// a "print" button, both guarded against a second click while the first one's work runs.
// Descendants override B_VisualizaClick and B_ImprimeClick and call the base first; the buttons
// run them through ExecutaVisualizaFilho and ExecutaImprimeFilho.

#include "C_Global_Form5.h"

#include "ui/Translation.h"

namespace sql {
class Query;
}

class TF_Print_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Print_Form5(QWidget* parent = nullptr);

    ui::SpeedButton* B_Visualiza;
    ui::SpeedButton* B_Imprime;
    ui::SpeedButton* B_Exportar;
    ui::SpeedButton* B_Envia;
    ui::SpeedButton* B_Sair;
    QFrame* ToolButton1;
    ui::Translations* siLang_F_Print_Form5;

    // Declared for the export helpers; the base does not read them.
    sql::Query* MainTable = nullptr;
    int QuantidadeColunas = 0;
    int forma_exportar = 0;
    QString caminho;

    virtual void B_VisualizaClick() {}
    virtual void B_ImprimeClick() {}
    virtual void B_SairClick();

    // The guards: pending field input is written, a click while a guarded handler runs is
    // dropped silently, the handler's own exceptions pass through after the flag is reset.
    void ExecutaVisualizaFilho();
    void ExecutaImprimeFilho();

    void FormKeyPress(QKeyEvent* event, bool& handled) override;

    bool BotaoClicadoAgora() const { return BotaoClicado; }

private:
    void guarded(void (TF_Print_Form5::*handler)());
    bool BotaoClicado = false;
};
