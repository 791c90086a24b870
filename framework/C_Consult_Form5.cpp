/*
 * Builds the tool bar of a consultation window, creates its print dialog on first request and
 * re-sorts a grid's data set when a column title is clicked. The sort order is held in the
 * statement text itself: a marker comment shows where the generated ORDER BY part begins, so
 * repeated clicks replace that part instead of adding to it.
 */
#include "C_Consult_Form5.h"

#include <QPrintDialog>
#include <QPrinter>

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_Consult_Form5"));
    SetCaption(QStringLiteral("F_Consult_Form5"));
    SetBorderIcons(true, true);
    B_Sair->SetHint(QStringLiteral("Fechar a janela"));

    B_Localiza = ToolBar1->AddButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                     QStringLiteral("Localiza um registro"), ui::Glyph::Find, B_Sair);
    b_detalhe = ToolBar1->AddButton(QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"),
                                    QStringLiteral("Exibir detalhes do item selecionado"), ui::Glyph::Details, B_Sair);
    b_imprime = ToolBar1->AddButton(QStringLiteral("b_imprime"), QStringLiteral("&Imprime"),
                                    QStringLiteral("Imprimir os dados da consulta"), ui::Glyph::Print, B_Sair);
    b_grafico = ToolBar1->AddButton(QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"),
                                    QStringLiteral("Exibir o gráfico da consulta"), ui::Glyph::Chart, B_Sair);
    b_grafico->setVisible(false);
    ToolButton1 = ToolBar1->AddSeparator(QStringLiteral("ToolButton1"), B_Sair);

    B_Localiza->OnClick = [this] { B_LocalizaClick(); };
}

TF_Consult_Form5::~TF_Consult_Form5()
{
    // The dialog was built on the printer, so it goes first. Both are null when PrintDialog1 was
    // never called, which delete accepts.
    delete printDialog_;
    delete printer_;
}

QPrintDialog* TF_Consult_Form5::PrintDialog1()
{
    if (!printDialog_) {
        printer_ = new QPrinter;
        printDialog_ = new QPrintDialog(printer_, this);
    }
    return printDialog_;
}

void TF_Consult_Form5::B_LocalizaClick() { ClearActiveControl(); }

void TF_Consult_Form5::CliqueTitulo(ui::GridColumn& Column)
{
    sql::Query* q = Column.Grid()->DataSet();
    if (!q)
        return;
    ui::BusyCursor wait;
    QStringList lines = q->SQL().split(QLatin1Char('\n'));
    int marker = -1;
    // Searching from the end makes the last marker count; it and everything below it are cut.
    // Sorting by "nome" and then by "valor" therefore leaves a single ORDER BY "valor". A
    // statement with no marker is kept whole.
    for (int i = int(lines.size()) - 1; i >= 0; --i)
        if (lines[i].contains(QLatin1String("/* Clausula ORDER BY */"))) {
            marker = i;
            break;
        }
    if (marker >= 0)
        lines = lines.mid(0, marker);
    else
        lines << QStringLiteral("/* Clausula WHERE */");
    lines << QStringLiteral("/* Clausula ORDER BY */");
    lines << QStringLiteral("ORDER BY \"%1\"").arg(Column.FieldName());
    q->SetSQL(lines.join(QLatin1Char('\n')));
    q->Open();
}
