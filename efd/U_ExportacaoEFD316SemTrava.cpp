// The block-H options of the exporters of layouts 005 to 008, which know no block K: block H on
// or off puts the period end in the base date and leaves the H010 switch (CheckBox1) for the user
// to tick; that switch sizes the window itself and waits for a load before generating. The grid
// can always be edited; its side buttons decide what a click adds or deletes. Whatever the
// options show, the window is as high as they need and stays inside the screen.
#include "U_ExportacaoEFD316.h"

#include "sql/Query.h"
#include "ui/Controls.h"
#include "ui/DBGrid.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <algorithm>

namespace {
constexpr int AlturaFechada = 350;
// The title bar a window manager adds, while the window has no frame yet to measure.
constexpr int MolduraPrevista = 30;
}  // namespace

void TF_ExportacaoEFD316::MostraInventarioSemTrava(bool valorUnitario, bool conta, bool abreGrade)
{
    semTrava_ = true;
    valorUnitarioNoBlocoH_ = valorUnitario;
    contaNoBlocoH_ = conta;
    abreGradeAoEditar_ = abreGrade;
    CheckBox1 = chkRegistroH010;
    SaidaDataBase = false;
    larguraEntradas_ = 835;
    alturaExpandida_ = 621;
    cxRadioGroup1->SetColumns(1);
    // The narrower window holds the unit-value bases in two rows.
    cxRadioGroup2ValorUnitario->SetColumns(2);
    cxGrid1->SetReadOnly(false);
    SetClientSize(835, AlturaFechada);
    if (!valorUnitario)
        for (QWidget* w : std::initializer_list<QWidget*>{lblValorUnitarioBaseado, cxRadioGroup2ValorUnitario, L_TabelaPreco,
                                                          Ed_TabelaPreco, Btn_TabelaPreco, L_DescricaoTabela})
            w->setVisible(false);
    if (!conta)
        for (QWidget* w : std::initializer_list<QWidget*>{Label1, DBEdtConta, b_conta_contabil, lblContaContabil, chkItensInativos})
            w->setVisible(false);
}

void TF_ExportacaoEFD316::CheckBox2ClickSemTrava()
{
    const bool marcado = CheckBox2->Checked();
    if (marcado) {
        cxdDataBase->SetDate(v_DataFinal);
        cxdDataBase->setEnabled(true);
        ui::SetColor(cxdDataBase, ui::clWindow);
        chkRegistroH010->setEnabled(true);
        SpeedButton1->setEnabled(false);
        if (!chkRegistroH010->Checked())
            B_Imprime->setEnabled(true);
    } else {
        chkRegistroH010->setEnabled(false);
        SpeedButton1->setEnabled(false);
        cxRadioGroup3->setVisible(false);
        // Unticking the H010 switch runs its own handler (window shrunk, generating enabled),
        // which makes the base date typable again.
        if (chkRegistroH010->Checked())
            chkRegistroH010->SetChecked(false);
        cxdDataBase->setEnabled(false);
        cxdDataBase->Clear();
    }
    if (valorUnitarioNoBlocoH_) {
        cxRadioGroup2ValorUnitario->setVisible(marcado);
        lblValorUnitarioBaseado->setVisible(marcado);
    }
    if (contaNoBlocoH_) {
        chkItensInativos->setEnabled(marcado);
        DBEdtConta->setEnabled(marcado);
        b_conta_contabil->setEnabled(marcado);
        ui::SetColor(DBEdtConta, marcado ? ui::clWindow : ui::clMenu);
        if (!marcado)
            DBEdtConta->SetText(QString());
    }
    // The unit-value bases and the price table take their room.
    cabeNaTelaSemTrava(GroupBox1->isHidden() ? AlturaFechada : alturaExpandida_);
}

void TF_ExportacaoEFD316::ajustaTelaSemTrava(bool expandir)
{
    GroupBox1->setVisible(expandir);
    cabeNaTelaSemTrava(expandir ? alturaExpandida_ : AlturaFechada);
}

void TF_ExportacaoEFD316::cabeNaTelaSemTrava(int altura)
{
    // Shown or hidden while the window is not on screen, the options' sizes are stale in the
    // layouts' caches: read them afresh.
    for (QWidget* c : findChildren<QWidget*>())
        c->updateGeometry();
    for (QLayout* l : findChildren<QLayout*>())
        l->invalidate();
    if (QLayout* l = layout()) {
        l->invalidate();
        l->activate();
    }
    const QSize pede = minimumSizeHint();
    QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = tela ? tela->availableGeometry() : QRect(0, 0, 1366, 768);
    const int moldura = frameGeometry().height() > height() ? frameGeometry().height() - height() : MolduraPrevista;
    const int largura = std::min(std::max(larguraEntradas_, pede.width()), area.width());
    const int alto = std::min(std::max(altura, pede.height()), area.height() - moldura);
    SetClientSize(largura, alto);
    if (!isVisible())
        return;
    // Grown where it stood, its bottom may pass the screen's: it moves up as far as needed.
    const QRect f = frameGeometry();
    int topo = std::min(f.top(), area.bottom() + 1 - moldura - alto);
    topo = std::max(topo, area.top());
    if (topo != f.top())
        move(f.left(), topo);
}

void TF_ExportacaoEFD316::CheckBox1ClickSemTrava()
{
    const bool marcado = chkRegistroH010->Checked();
    ajustaTela(marcado);
    Label5->setVisible(marcado);
    cxRadioGroup3->setVisible(marcado);
    SpeedButton1->setEnabled(marcado);
    // Generating waits for a load of the grid.
    B_Imprime->setEnabled(!marcado);
    b_AdicionaProduto->setEnabled(false);
    b_ExcluiProduto->setEnabled(false);
    cxdDataBase->setEnabled(true);
    ui::SetColor(cxdDataBase, ui::clWindow);
    if (!abreGradeAoEditar_) {
        Q_InventarioEFD->CancelUpdates();
        Q_InventarioEFD->Close();
    } else if (marcado) {
        reabreGrade();
    }
}
