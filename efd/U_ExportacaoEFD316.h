#pragma once
// The EFD ICMS/IPI exporter window of layout "018": the launcher's inputs, the file purpose,
// the block-H options and the generate button, whose run is the EFD engine's with this window's
// profile. The family's windows of other layouts are this window with another profile.

#include "C_Print_Form5.h"
#include "U_FabricaExportacao.h"

#include "engine/Entradas.h"
#include "engine/Interacao.h"
#include "engine/Perfil.h"

#include "ui/Dialogs.h"

#include <QDate>
#include <QVariant>
#include "sql/Query.h"

#include <map>
#include <memory>

class QKeyEvent;
class QAction;
class QMenu;

namespace sql {
class DataSource;
class UpdateSQL;
}  // namespace sql

namespace ui {
class CheckBox;
class Memo;
class DBGrid;
class DateEdit;
class Edit;
class GroupBox;
class Label;
class RadioGroup;
class SpeedButton;
}  // namespace ui

class TF_ExportacaoEFD316 : public TF_Print_Form5, public efd::Interacao {
    Q_OBJECT
public:
    TF_ExportacaoEFD316(QWidget* AOwner, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                        const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo,
                        const QVariant& contaContabil);
    ~TF_ExportacaoEFD316() override;

    // Fields kept for the run.
    int v_CodigoEmpresa = 0;
    qint64 v_idApuracaoIcms = 0;
    int v_geraBloco1010 = 0;  // kept; no step reads it
    QDate v_DataInicial;
    QDate v_DataFinal;
    QString v_caminhoArquivo;
    QVariant vconta_contabil;
    qint64 nSeq_TabelaPreco = 0;
    QString v_inscricao_estadual;
    // Lines per register of the last run ("v_Registro" + code).
    qint64 v_Registro(const QString& codigo) const;
    // A run of this window wrote its file.
    bool ArquivoGravado = false;

    // "Finalidade do Arquivo": COD_FIN of 0000.
    ui::RadioGroup* cxRadioGroup1;
    // Block-H options.
    ui::GroupBox* GroupBox2;
    ui::CheckBox* CheckBox2;
    ui::CheckBox* chkRegistroH010;
    ui::Label* Label4;
    ui::DateEdit* cxdDataBase;
    ui::Label* lblValorUnitarioBaseado;
    ui::RadioGroup* cxRadioGroup2ValorUnitario;
    ui::Label* L_TabelaPreco;
    ui::Edit* Ed_TabelaPreco;
    ui::SpeedButton* Btn_TabelaPreco;
    ui::Label* L_DescricaoTabela;
    // Applies the "Opção de Inclusão" to the inventory snapshot.
    ui::SpeedButton* SpeedButton1;
    ui::Label* Label5;
    ui::RadioGroup* cxRadioGroup3;
    ui::CheckBox* chkItensInativos;
    ui::Label* Label1;
    ui::Edit* DBEdtConta;
    ui::SpeedButton* b_conta_contabil;
    ui::Label* lblContaContabil;
    // The H010 item grid ("Registro H010 - Itens do Inventário").
    ui::GroupBox* GroupBox1;
    ui::SpeedButton* b_AdicionaProduto;
    ui::SpeedButton* b_ExcluiProduto;

    void FormShow() override;
    // The generation run.
    void B_ImprimeClick() override;
    // One row of the IN-list work table, with its text and its number (an exact decimal).
    void IncluirClausulaIN(int chave, const QString& caracter, const QString& numero);
    // The typed price table: "<Nenhuma>" for none, else its description and sequence; a table
    // that does not exist or is cancelled is refused.
    void Ed_TabelaPrecoExit();

    // ---- what the layouts' windows do differently (set by their constructors)
    // What locks hand editing of the H010 items: the company's block-K start date (a base date
    // on or after it) or the assessment's block-K option (1 locks).
    enum class TTravaH010 { VigenciaEmpresa, OpcaoDaApuracao };
    TTravaH010 TravaH010 = TTravaH010::VigenciaEmpresa;
    // Ticking block H puts the period end in the base date even over a date typed there.
    bool DataBaseSempreFimPeriodo = false;
    // Leaving the base date checks it against the lock again.
    bool SaidaDataBase = true;
    // The run starts with no price table chosen, so a typed one is looked up again.
    bool ZeraTabelaPrecoNoInicio = true;

    // ---- layouts 005 to 008 (U_ExportacaoEFD316SemTrava.cpp): no block-K lock and no exit of the
    // base date; the H010 switch, CheckBox1 there, sizes the window itself (835 x 621 or 835 x 350)
    // and the grid's own editing stays on. Block H switches the unit-value basis along when
    // valorUnitario, the inactive items and the account when conta; abreGrade: ticking the H010
    // switch opens the grid on the stored snapshot (else it stays empty until a load).
    void MostraInventarioSemTrava(bool valorUnitario, bool conta, bool abreGrade);

    // ---- block-H options and the inventory snapshot (U_ExportacaoEFD316BlocoH.cpp)
    // The company's block-K start date (from the assessment list's company row); from it on the
    // H010 items can no longer be edited by hand. Null: never locked.
    QVariant v_DataVigenciaBlocoK;
    void CheckBox2Click();
    void chkRegistroH010Click();
    void cxdDataBaseExit();
    // Expanded (the H010 item group shown) or compact.
    void ajustaTela(bool expandir);
    // Applies the "Opção de Inclusão": asks, writes the audit row and rebuilds (or keeps) the
    // snapshot of the base date.
    void SpeedButton1Click();
    // The snapshot of the company, period and base date replaced by the source rows, in one
    // transaction; "Vazio" leaves it empty.
    void gera_inventario(const QString& empresa);
    void cxRadioGroup3Click();
    void cxRadioGroup2ValorUnitarioClick();
    // The typed ledger account: accepted when active for the company or a company it is a branch
    // of; "0" or empty clears it.
    void DBEdtContaExit();
    // The pickers: the search dialog over the price tables in use, and over the active ledger
    // accounts of the company and of the companies it is a branch of; a pick fills the edit and
    // validates it. F3 in either edit clicks its button.
    void Btn_TabelaPrecoClick();
    void b_conta_contabilClick();
    void Ed_TabelaPrecoKeyDown(QKeyEvent* Key, bool& handled);
    void DBEdtContaKeyDown(QKeyEvent* Key, bool& handled);
    // The stored snapshot of the base date in the grid (Q_InventarioEFD).
    void reabreGrade();
    std::unique_ptr<sql::Query> Q_InventarioEFD;

    // ---- the H010 item editor: the snapshot's rows in the grid, each change saved at once
    std::unique_ptr<sql::UpdateSQL> Upd_InventarioEFD;
    std::unique_ptr<sql::DataSource> DS_InventarioEFD;
    ui::DBGrid* cxGrid1;
    QMenu* PopupMenu4;
    QAction* Adiciona3;
    QAction* Modifica3;
    QAction* Exclui3;
    void b_AdicionaProdutoClick();
    void b_ExcluiProdutoClick();
    void Adiciona3Click();
    void Exclui3Click();
    // The item search of the code cell (its button or F3).
    void cxGrid1DBTableView1COD_ITEMPropertiesButtonClick();
    void cxGrid1DBTableView1COD_ITEMPropertiesValidate(QVariant& DisplayValue, QString& ErrorText, bool& Error);
    void cxGrid1DBTableView1QTDPropertiesValidate(QVariant& DisplayValue, QString& ErrorText, bool& Error);
    void cxGrid1DBTableView1VL_UNITPropertiesValidate(QVariant& DisplayValue, QString& ErrorText, bool& Error);
    void Q_InventarioEFDAfterOpen();
    void Q_InventarioEFDAfterInsert();
    void Q_InventarioEFDAfterPost();
    void Q_InventarioEFDAfterDelete();

    // ---- the inputs typed in the window (layouts 002 to 004, U_ExportacaoEFD316Entradas.cpp):
    // the companies of the file one per line, the period and the path, shown by MostraEntradas
    ui::GroupBox* GroupBoxEntradas = nullptr;
    ui::Memo* MemoEmpresa = nullptr;
    ui::SpeedButton* b_empresa = nullptr;
    ui::DateEdit* Edit_Data_Inicial = nullptr;
    ui::DateEdit* Edit_Data_Final = nullptr;
    ui::Edit* Edit1 = nullptr;
    ui::SpeedButton* SpeedButton2 = nullptr;
    ui::FileDialogRequest SaveDialog1;
    // The launcher's entry: the company as the memo's line, the period, the inventory date and
    // the path filled and locked, the window shown modally.
    void GerenciarExportacaoEFD(int CodigoEmpresa, const QDate& dataInicial, const QDate& dataFinal,
                                const QString& caminhoArquivo);
    // The company look-up: a permitted company chosen is added as a further line.
    void b_empresaClick();
    // The save dialog: "EFD-" and the period's month proposed.
    void SpeedButton2Click();

    // ---- the inventory options of layouts 002 to 004 (U_ExportacaoEFD316Familia.cpp): the H010
    // switch under its name there, 002's item selection over the block-H rows, the end date's exit
    ui::CheckBox* CheckBox1 = nullptr;
    ui::RadioGroup* cxRadioGroup2 = nullptr;  // 002: "Marcar Todos", "Desmarcar Todos"
    ui::SpeedButton* b_SelecionarTodos = nullptr;
    ui::SpeedButton* b_DesmarcarTodos = nullptr;
    ui::SpeedButton* b_InverterSelecao = nullptr;
    std::unique_ptr<sql::Query> Q_RegistroH005_H010;
    std::unique_ptr<sql::DataSource> DS_RegistroH005_H010;
    // The shown rows, in their order, all selected, all unselected, or each inverted once per run
    // of equal codes.
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    // Leaving the period's end copies it into the base date while that can be typed.
    void Edit_Data_FinalExit();

    // The run's inputs as the window holds them now.
    efd::Entradas Entradas() const;

    // efd::Interacao
    void AplicaEdicoesPendentes() override;
    void InicioExecucao(efd::Entradas& entradas) override;
    void ResolveTabelaPreco(efd::Entradas& entradas) override;
    void FimExecucao(const efd::Entradas& entradas) override;
    void ArquivoAberto() override { arquivoAberto_ = true; }
    void MostraRelatorio(report::Report& relatorio) override;

protected:
    TF_ExportacaoEFD316(QWidget* AOwner, efd::Perfil perfil, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                        const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo,
                        const QVariant& contaContabil);
    efd::Perfil perfil_;
    // The window takes the companies, period and path (the launcher's entry fills them); with
    // teclaF3, F3 in the memo and in the path acts as the button beside it, while it can act.
    void MostraEntradas(bool teclaF3);
    // Unlocks (true) or locks the companies, the period and the path.
    void HabilitaCampos(bool Habilitar);
    int larguraEntradas_ = 835;
    // The inventory options of layouts 002 to 004: the grid as the editor of their snapshot, or
    // (selecao) as 002's item selection; alturaExpandida the window's height with the grid shown.
    void MostraInventarioFamilia(bool selecao, int alturaExpandida);
    // The last run created its file.
    bool arquivoAberto_ = false;

private:
    // The inclusion options: the audit row's text and the question, per option; the rights a
    // rebuild with the option needs.
    static const QString OpcoesInclusao[3];
    static const QString PerguntasInclusao[3];
    void confereDireitosInclusao(int opcao);
    // The block-H base date against the period's end (H005 DT_INV may not pass DT_FIN): a later
    // date is refused with a message; an empty or invalid one, where an empty one is allowed,
    // becomes the period's end, and the user is told.
    void confereDataBase(const QDate& fimPeriodo, bool vaziaViraFim);
    void FormShowEntradas();
    void monta();
    void montaBlocoH();
    void montaGrade();
    // The code looked up in the item list: its description and unit into the row; false when
    // the list has no such code.
    bool preencheItem(const QString& codigo);
    void valorDigitado(const QString& campo, const QVariant& valor);
    // The lock rule: true when the base date is on or after the block-K start date and the
    // assessment row exists.
    bool editacaoTravada(bool& avaliada);
    std::map<QString, qint64> contadores_;
    // ---- layouts 005 to 008 (U_ExportacaoEFD316SemTrava.cpp)
    bool semTrava_ = false;
    bool valorUnitarioNoBlocoH_ = true;
    bool contaNoBlocoH_ = true;
    bool abreGradeAoEditar_ = true;
    void CheckBox2ClickSemTrava();
    void CheckBox1ClickSemTrava();
    // The window as its shown options ask, inside the screen (H010 editor open or closed).
    void ajustaTelaSemTrava(bool expandir);
    void cabeNaTelaSemTrava(int altura);
    // ---- layouts 002 to 004 (U_ExportacaoEFD316Familia.cpp)
    bool familia() const { return GroupBoxEntradas != nullptr; }
    bool selecao_ = false;
    int alturaExpandida_ = 621;
    // The period as the window's dates hold it now.
    void sincronizaPeriodo();
    void CheckBox2ClickFamilia();
    void CheckBox1ClickFamilia();
    void SpeedButton1ClickFamilia();
    void marcaSelecao(int modo);
    // The statement the rebuild takes its rows from, and the item list of a code.
    QString fonteInventario() const;
    QString itensInventario() const;
};

// Registers the exporter of layout "018" as "TF_ExportacaoEFD316", an entry of the E4 style
// (U_FabricaExportacao).
void RegistraExportacaoEFD316();

// The exporter entry of layout "018": the window is created owned by AOwner (the application:
// a top-level window), shown modally and released; true when a run wrote the file.
bool ExportacaoEFD316(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, qint64 IdApuracao,
                      int geraBloco1010, const QDate& dataInicial, const QDate& dataFinal,
                      const QString& caminhoArquivo, const QVariant& contaContabil);

// The entry of the layouts that take their inputs in the window (E1): GerenciarExportacaoEFD
// with the launcher's company, period and path, the window released when it returns; true when a
// run wrote the file.
bool MostraExportacaoEFDE1(std::unique_ptr<TF_ExportacaoEFD316> janela, TContextoApuracao& Contexto, int CodigoEmpresa,
                           const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo);

// What every layout's entry does with its window: the context's block-K start date handed over,
// the window shown modally and released (also when the run fails); true when a run wrote the file.
bool MostraExportacaoEFD(std::unique_ptr<TF_ExportacaoEFD316> janela, TContextoApuracao& Contexto);
