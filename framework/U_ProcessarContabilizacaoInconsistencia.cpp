/*
 * Runs a stored procedure that records accounting inconsistencies, lists the recorded rows in a
 * modal window and runs a second procedure that clears them. ProcessaInconsistenciasContabeis
 * drives the sequence: the window's constructor only prepares the query, grid and report, and the
 * query is opened afterwards. Grid and report both read Q_Inconsistencia, so the printout comes
 * from the same result as the list. Company and period texts are set during construction and reach
 * the report just before it prints.
 */
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "U_Erro.h"
#include "U_Funcoes.h"

#include <QVBoxLayout>

namespace {

void executa(const QString& sqlText) {
    sql::Query q;
    q.SetSQL(sqlText);
    q.ExecSQL();
}

}  // namespace

// The data source and the row source are built on Q_Inconsistencia, so the header must keep
// declaring the query ahead of them: members are built in declaration order and destroyed in
// reverse.
TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent), Q_Inconsistencia(QStringLiteral("Data_Base")), DS_Inconsistencia(&Q_Inconsistencia),
      Q_Relatorio(Q_Inconsistencia) {
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    SetCaption(QString::fromUtf8("Inconsistências Contábeis"));
    SetBorderIcons(true, true);
    SetClientSize(885, 560);

    B_Imprime = ToolBar1->AddButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                    QString::fromUtf8("Imprimir o relatório"), ui::Glyph::Print, B_Sair);
    B_Imprime->OnClick = [this] { B_ImprimeClick(); };

    // I.* brings the full DESCRICAO_ERRO for the report's memo, while the grid shows DESCRICAO,
    // its first 250 characters. A 400-character message is therefore cut in the list only.
    Q_Inconsistencia.SetSQL(QStringLiteral(
        "SELECT I.*, SUBSTR(I.DESCRICAO_ERRO, 1, 250) DESCRICAO\n"
        "FROM TORVA_FIS.INCONSISTENCIA_CONTABILIZACAO I\n"
        "ORDER BY I.DATA, I.ESPECIE"));

    auto* layout = new QVBoxLayout(ClientArea);
    layout->setContentsMargins(0, 0, 0, 0);
    cxGrid1 = new ui::DBGrid(ClientArea, QStringLiteral("cxGrid1"));
    cxGrid1->SetDataSource(&DS_Inconsistencia);
    cxGrid1->SetReadOnly(true);
    cxGrid1->AddColumn(QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa"), 60)
        .SetFooter(ui::GridColumn::Summary::Count, QStringLiteral("Total:,0"));
    cxGrid1->AddColumn(QStringLiteral("DATA"), QStringLiteral("Data"), 80);
    cxGrid1->AddColumn(QStringLiteral("CHAVE"), QStringLiteral("Chave"), 120);
    cxGrid1->AddColumn(QStringLiteral("ESPECIE"), QString::fromUtf8("Espécie"), 70);
    cxGrid1->AddColumn(QStringLiteral("DOCUMENTO"), QStringLiteral("Documento"), 100);
    cxGrid1->AddColumn(QStringLiteral("DESCRICAO"), QString::fromUtf8("Descrição"), 420);
    for (int i = 0; i < cxGrid1->ColumnCount(); ++i) cxGrid1->Columns(i).SetHeaderAlignment(Qt::AlignCenter);
    cxGrid1->SetFooterVisible(true);
    layout->addWidget(cxGrid1);

    montaRelatorio();
    // A virtual call made during construction stops at this class, so an override of FormCreate in
    // a derived window does not run here.
    FormCreate();
}

void TF_ProcessarContabilizacaoInconsistencia::montaRelatorio() {
    using namespace report;
    Relatorio.Title = QString::fromUtf8("Relação Inconsistências Contabilização");
    Relatorio.Page = PageSetup::A4();
    Relatorio.Main.Source = &Q_Relatorio;
    Band& h = Relatorio.PageHeader;
    h.SetHeight(28);
    h.Add<Label>("ppLabelTitulo", QString::fromUtf8("Relação Inconsistências Contabilização"), QRectF(0, 0, 190, 7));
    h.Add<Label>("ppLabelEmpresa", QStringLiteral("Empresa:"), QRectF(0, 9, 20, 5));
    h.Add<Label>("pplbEmpresa", QString(), QRectF(21, 9, 120, 5));
    h.Add<Label>("ppLabelPeriodo", QString::fromUtf8("Período:"), QRectF(0, 15, 20, 5));
    h.Add<Label>("pplbPeriodo", QString(), QRectF(21, 15, 120, 5));
    // Left edges and widths must match the detail fields below, or captions drift from their data.
    // Each column starts one unit after the previous one ends, as 17 + 20 = 37 and then 38; the
    // last ends at 111 + 79 = 190, the title's width.
    const struct { const char* name; const char* caption; double left, width; } cols[] = {
        {"ppLabel1", "Empresa", 0, 16}, {"ppLabel2", "Data", 17, 20}, {"ppLabel3", "Chave", 38, 30},
        {"ppLabel4", "Espécie", 69, 16}, {"ppLabel5", "Documento", 86, 24}, {"ppLabel6", "Descrição", 111, 79}};
    for (const auto& c : cols)
        h.Add<Label>(c.name, QString::fromUtf8(c.caption), QRectF(c.left, 22, c.width, 5));
    Band& d = Relatorio.Main.Detail;
    d.SetHeight(5);
    d.Add<DataText>("ppDBText1", "CODIGO_EMPRESA", QRectF(0, 0, 16, 5));
    d.Add<DataText>("ppDBText2", "DATA", QRectF(17, 0, 20, 5));
    d.Add<DataText>("ppDBText3", "CHAVE", QRectF(38, 0, 30, 5));
    d.Add<DataText>("ppDBText4", "ESPECIE", QRectF(69, 0, 16, 5));
    d.Add<DataText>("ppDBText5", "DOCUMENTO", QRectF(86, 0, 24, 5));
    d.Add<Memo>("ppDBMemo1", QRectF(111, 0, 79, 5)).Field = QStringLiteral("DESCRICAO_ERRO");
    Band& f = Relatorio.PageFooter;
    f.SetHeight(7);
    f.Add<Label>("ppLabelEmissao", QString::fromUtf8("Emissão:"), QRectF(0, 1, 18, 5));
    f.Add<SysData>("ppSystemVariable1", SysData::Date, QRectF(19, 1, 30, 5)).Text = QStringLiteral("dd/mm/yyyy");
    f.Add<Label>("ppLabelPag", QStringLiteral("Pag.:"), QRectF(160, 1, 12, 5));
    f.Add<SysData>("ppSystemVariable2", SysData::PageNumber, QRectF(173, 1, 17, 5)).Text = QStringLiteral("%1");
    Relatorio.BeforePrint = [this](Report&) { RelatorioBeforePrint(); };
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate() {
    sEmpresaContabil = BuscaNomeEmpresa(BuscaEmpresaAtual().toDouble());
    const QString hoje = DataHoraServidor().date().toString(QStringLiteral("dd/MM/yyyy"));
    sPeriodoContabil = hoje + QStringLiteral(" a ") + hoje;
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow() { TF_Single_Form5::FormShow(); }

// Finds the labels by the names montaRelatorio gave them, so both places must change together.
// They start without a caption and are filled here, so strings changed after construction still
// reach the printout.
void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint() {
    Relatorio.Get<report::Label>(QStringLiteral("pplbEmpresa")).SetCaption(sEmpresaContabil);
    Relatorio.Get<report::Label>(QStringLiteral("pplbPeriodo")).SetCaption(sPeriodoContabil);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick() { Relatorio.PrintWithDialog(this); }

bool ProcessaInconsistenciasContabeis() {
    executa(QStringLiteral("CALL pkg_inconsistencia_contabil.grava_inconsistencia()"));
    bool mostrou = false;
    try {
        TF_ProcessarContabilizacaoInconsistencia janela;
        janela.Q_Inconsistencia.Close();
        janela.Q_Inconsistencia.Open();
        if (!janela.Q_Inconsistencia.IsEmpty()) {
            // The rows must stay in the table until the window closes, hence the clearing call
            // after this block. With no rows the window is never shown and the result stays false.
            janela.ShowModal();
            mostrou = true;
        }
    } catch (...) {
        // The window and its query belong to the try block, so they are already destroyed when
        // this handler runs. The rows are cleared, then the original exception goes on to the
        // caller.
        executa(QStringLiteral("CALL pkg_inconsistencia_contabil.zera_inconsistencia()"));
        throw;
    }
    executa(QStringLiteral("CALL pkg_inconsistencia_contabil.zera_inconsistencia()"));
    return mostrou;
}
