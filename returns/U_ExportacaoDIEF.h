#pragma once
// The DIEF exporter (Pará's monthly declaration of economic and fiscal information): the
// fixed-width type-88 file of a closed assessment, subtypes 10, 11, 12, 13, 14, 15, 18, 19, 20, 21
// and 23 in that order, its copy stored in the assessment row and the generation stamp. The run
// reads one snapshot, checks every value against its field and builds every line before the file
// is touched; the file takes its place whole, the copy is stored in the same transaction, and
// only then is the stamp given, so a refusal or a failure leaves file, copy and stamp as they were.

#include "C_Print_Form5.h"
#include "U_CampoFixo.h"
#include "U_FabricaExportacao.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace sql {
class Database;
class Query;
class DataSource;
class UpdateSQL;
}  // namespace sql
namespace ui {
class CheckBox;
class ComboBox;
class DBGrid;
class Edit;
class Label;
class PageControl;
}  // namespace ui

// One run: the assessment, the target and the previous-year switch. The declaration parameters
// are read from the assessment row (stored there by AtualizaDIEF before the run).
struct TOpcoesDIEF {
    qint64 IdApuracao = 0;
    int CodigoEmpresa = 0;
    QDate DataInicial;
    QDate DataFinal;
    QString Caminho;
    bool GeraDadosAnoAnterior = false;
};

// The message of the annex II check; Cfops sorted, without repeats.
QString MensagemAnexoIIDIEF(const QStringList& Cfops);

// The run. Executa raises on any failure (ErroCampoFixo for a value that does not fit its field,
// ui::Error for a refused input, database and file errors); nothing is then written or stored.
class TExecucaoDIEF {
public:
    TExecucaoDIEF(sql::Database& Banco, TOpcoesDIEF Opcoes);

    void Executa();

    // The CFOPs of the month's substitution documents whose nature has no "Operação ST DIEF"
    // (empty when the annex II may be written).
    QStringList CfopsSemOperacaoST();

    // Fills the branch list (IN-list key 55): the company's active, non-affiliated branches by
    // code and 0 for the head office.
    void CarregaFiliais();

    const std::vector<TLinhaFixa>& Linhas() const { return linhas_; }
    // The file's bytes as written (Windows-1252, CR LF after every line).
    const QByteArray& Bytes() const { return bytes_; }

    // The width of each subtype's line: "10" 687, "11" 78 ...
    static int Largura(const QString& Subtipo);

private:
    void Prepara(sql::Query& Q, const QString& Nome) const;
    void Grava(const TLinhaFixa& Linha);
    void Subtipo10(bool TemAnexoIII);
    void Subtipo11();
    void Subtipo12();
    void Subtipos13a15();
    void Subtipos18a20();
    // Returns whether the assessment has annex III items; the lines go to Anexo.
    bool Subtipo21(std::vector<TLinhaFixa>& Anexo);
    void Subtipo23();

    sql::Database& banco_;
    TOpcoesDIEF opcoes_;
    std::vector<qint64> grupo_;
    std::vector<TLinhaFixa> linhas_;
    QByteArray bytes_;
};

class TF_ExportacaoDIEF : public TF_Print_Form5 {
    Q_OBJECT
public:
    // Reads the assessment, the path and the stamp through the context.
    explicit TF_ExportacaoDIEF(QWidget* AOwner, TContextoApuracao& Contexto);
    ~TF_ExportacaoDIEF() override;

    ui::Label* lblVersao;
    ui::ComboBox* cbxTipoDeclaracao;
    ui::ComboBox* cbxTributacaoImposto;
    ui::ComboBox* cbxFormaTributacao;
    ui::ComboBox* cbxTipoContribuinte;
    ui::CheckBox* cbxTrocaMunicipio;
    ui::Edit* dbeContador;
    ui::Edit* dbeCpf;
    ui::Edit* dbeCRC;
    ui::Edit* dbeEmail;
    ui::Edit* dbeTelefone;
    ui::Edit* dbeUF;
    ui::PageControl* pgcImpostos;
    QWidget* tbsAnoAnterior;
    QWidget* tbsAnexoIII;
    QWidget* tbsApuracao;
    ui::CheckBox* cbxGeraDados;
    std::unique_ptr<sql::Query> Q_Despesas;
    std::unique_ptr<sql::Query> Q_Estoque;
    std::unique_ptr<sql::Query> Q_88_Subtipo18_B;
    std::unique_ptr<sql::Query> Q_88_Subtipo19_B;
    std::unique_ptr<sql::Query> Q_88_Subtipo20_B;
    std::unique_ptr<sql::Query> Q_AnexoIII;
    std::unique_ptr<sql::UpdateSQL> upd_AnexoIII;
    ui::DBGrid* grdDespesas;
    ui::DBGrid* grdEstoque;
    ui::DBGrid* grdDebito;
    ui::DBGrid* grdCredito;
    ui::DBGrid* grdApuracao;
    ui::DBGrid* grdAnexoIII;
    sql::DataSource* DS_AnexoIII;

    // A run of this window wrote the file.
    bool ArquivoGravado = false;

    void FormShow();
    void B_VisualizaClick() override;
    void cbxGeraDadosClick();
    void pgcImpostosChange();
    // Stores the parameters the window holds on the open assessment (no stamp).
    void AtualizaDIEF();
    void SetaValoresDefault();
    // True when the run must be refused (the message was shown).
    bool ValidaAnexoII();
    void ReabreAnexoIII();
    void btnIncluirAnexoIIIClick();
    void btnAlteraAnexoIIIClick();
    void btnExcluirAnexoIIIClick();

private:
    sql::Database& banco();
    void AbreGrade(sql::Query& Q);
    void AbreAnoAnterior();
    void CarregaParametros();
    TOpcoesDIEF Opcoes() const;

    TContextoApuracao& contexto_;
};

// Registers the exporter as "TF_ExportacaoDIEF" (U_FabricaExportacao).
void RegistraExportacaoDIEF();

// The exporter entry: the window shown modally and released; true when a run wrote the file.
bool ExportacaoDIEF(QObject* AOwner, TContextoApuracao& Contexto);
