/*
 * Builds a read-only window holding one grid: a row for each block K register and a Sim/Não mark
 * under each of the three kinds of block K. The content comes from the constant table below, so no
 * query runs and nothing depends on the state of the program. The constructor does all the work in
 * order: it creates the grid, fills it, fits the columns to their text, and then derives the
 * window's size from the measured grid.
 */
#include "U_ApuracaoIcmsIPIDetalheBlocoK.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace {

struct Linha {
    // Held as UTF-8 bytes and decoded with fromUtf8 when the cell is made, since the titles carry
    // accents.
    const char* registro;
    bool completo, simplificado, saldos;
};

// The order here is the order on screen. The row count and the window height both follow from the
// size of this array, so a register is added or removed here alone. For example, K235 has true,
// false, false and shows Sim, Não, Não.
const Linha linhas[] = {
    {"K100 Período de Apuração do ICMS/IPI", true, true, true},
    {"K200 Estoque Escriturado", true, true, true},
    {"K210 Desmontagem de mercadorias - Item de Origem", false, false, false},
    {"K215 Desmontagem de mercadorias - Item de Destino", false, false, false},
    {"K220 Outras Movimentações Internas entre Mercadorias", true, true, false},
    {"K230 Itens Produzidos", true, true, false},
    {"K235 Insumos Consumidos", true, false, false},
    {"K250 Industrialização Efetuada por Terceiros - Itens Produzidos", true, true, false},
    {"K255 Industrialização em Terceiros - Insumos Consumidos", true, false, false},
    {"K260 Reprocessamento/Reparo de Produto/Insumo", false, false, false},
    {"K265 Reprocessamento/Reparo - Mercadorias Consumidas e/ou Retornadas", false, false, false},
    {"K270 Correção de Apontamento dos Registros K210, K220, K230, K250, K260, K291, K292, K301 e K302", false, true, false},
    {"K275 Correção de Apontamento e Retorno de Insumos dos Registros K215, K220,K235, K255 e K265", false, false, false},
    {"K280 Correção de Apontamento - Estoque Escriturado", false, true, false},
    {"K290 Produção Conjunta - Ordem de Produção", true, true, false},
    {"K291 Produção Conjunta - Itens Produzidos", true, true, false},
    {"K292 Produção Conjunta - Insumos Consumidos", true, false, false},
    {"K300 Produção Conjunta - Industrialização Efetuada por Terceiros", true, true, false},
    {"K301 Produção Conjunta - Industrialização Efetuada por Terceiros - Itens Produzidos", true, true, false},
    {"K302 Produção Conjunta - Industrialização Efetuada por Terceiros - Insumos  Consumidos", true, false, false},
};

}  // namespace

TF_ApuracaoIcmsIPIDetalheBlocoK::TF_ApuracaoIcmsIPIDetalheBlocoK(QWidget* parent) : TFilter5(parent)
{
    setObjectName(QStringLiteral("F_ApuracaoIcmsIPIDetalheBlocoK"));
    SetCaption(QStringLiteral("Detalhes Bloco K"));
    SetBorderStyle(BorderStyle::Dialog);
    SpeedButton2->SetCaption(QStringLiteral("&Sair"));
    SpeedButton1->setVisible(false);

    auto* lay = new QVBoxLayout(ClientArea);
    StringGrid1 = new QTableWidget(int(std::size(linhas)), 4, ClientArea);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("Registros"), QStringLiteral("Completo"), QStringLiteral("Simplificados"), QStringLiteral("Saldos")});
    StringGrid1->verticalHeader()->setVisible(false);
    // The height computed at the end multiplies the row count by this same 22, so the two numbers
    // must change together.
    StringGrid1->verticalHeader()->setDefaultSectionSize(22);
    // With both scroll bars off, a row or column that does not fit could not be reached by
    // scrolling. The sizes set at the end of the constructor are what keep everything in view.
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    auto celula = [](const QString& texto, bool centro) {
        auto* item = new QTableWidgetItem(texto);
        if (centro)
            item->setTextAlignment(Qt::AlignCenter);
        return item;
    };
    const auto simNao = [](bool b) { return b ? QStringLiteral("Sim") : QStringLiteral("Não"); };
    for (int i = 0; i < int(std::size(linhas)); ++i) {
        const Linha& l = linhas[i];
        StringGrid1->setItem(i, 0, celula(QString::fromUtf8(l.registro), false));
        StringGrid1->setItem(i, 1, celula(simNao(l.completo), true));
        StringGrid1->setItem(i, 2, celula(simNao(l.simplificado), true));
        StringGrid1->setItem(i, 3, celula(simNao(l.saldos), true));
    }
    // Must come after the cells are filled, because it measures their text, and before the widths
    // are added up below.
    StringGrid1->resizeColumnsToContents();
    StringGrid1->horizontalHeader()->setStretchLastSection(false);
    lay->addWidget(StringGrid1);
    // The whole table shows at once.
    int largura = 2 * StringGrid1->frameWidth() + 24;
    for (int c = 0; c < 4; ++c)
        largura += StringGrid1->columnWidth(c);
    // Frame, header and rows: the 20 registers give 20 * 22 = 440 pixels on top of the header and
    // the two frame edges.
    const int altura = 2 * StringGrid1->frameWidth() + StringGrid1->horizontalHeader()->sizeHint().height() +
                       22 * StringGrid1->rowCount();
    // The 24 pixels added to largura are room around the grid, not part of it, so they are taken
    // off for the grid's own minimum and kept for the window.
    StringGrid1->setMinimumSize(largura - 24, altura);
    SetClientSize(largura, altura + 90);
}
