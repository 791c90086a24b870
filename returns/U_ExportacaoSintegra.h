#pragma once
// The Sintegra exporter: the file of one company for one period, one fixed-width record of 126
// characters per line (types 10, 11, 50, 51, 53, 54 ... 88 and the two closing type-90 lines),
// with the two inconsistency side files beside it. The run reads one snapshot of the database,
// builds every line before anything goes to disk, and puts the file and the side files in place
// only once the closing lines are written: a refused value or a failed query leaves the three
// files as they were.

#include "C_Print_Form5.h"
#include "U_CampoFixo.h"
#include "U_FabricaExportacao.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

namespace sql {
class Database;
class Query;
}  // namespace sql
namespace ui {
class CheckBox;
class ComboBox;
class DateEdit;
class Edit;
class Label;
class RadioGroup;
}  // namespace ui

// The options of one run, as the window holds them when the run starts.
struct TOpcoesSintegra {
    int v_empresa = 0;
    QDate v_data_inicial;
    QDate v_data_final;
    QString v_arquivo;
    QString v_uf_empresa;
    // 0 "Entrada", 1 "Saída", 2 "Ambos".
    int TipoArquivo = 2;
    int FINALIDADE = 1;
    int ident_natureza = 3;
    QString uf;
    bool Tipo54_75 = false;
    bool Tipo74 = false;
    bool Tipo88GRF = false;
    QDate data_base;

    QString saida() const { return TipoArquivo == 0 ? QStringLiteral("N") : QStringLiteral("S"); }
    QString entrada() const { return TipoArquivo == 1 ? QStringLiteral("N") : QStringLiteral("S"); }
};

// The side files' names, in the folder of the Sintegra file.
inline const QString ArquivoInconsistencia54 = QStringLiteral("Inconsistência Registro54.txt");
inline const QString ArquivoInconsistencia71 = QStringLiteral("Inconsistência Registro71.txt");

// One run of the export. Executa raises on any failure (ErroCampoFixo for a value that does not
// fit, ui::Error for a refused input or target, database and file errors); nothing is then
// written. A target no file can take (a folder, a name too long, a folder that does not exist) is
// refused before anything is read or written, naming it as typed.
class TExecucaoSintegra {
public:
    TExecucaoSintegra(sql::Database& Banco, TOpcoesSintegra Opcoes);
    virtual ~TExecucaoSintegra() = default;

    void Executa();

    // Lines written per record type ("10" ... "88"); 0 for a type without lines.
    int Contagem(const QString& Tipo) const;
    // The side-file lines of the run.
    const QStringList& Inconsistencias54() const { return inconsistencias54_; }
    const QStringList& Inconsistencias71() const { return inconsistencias71_; }

    // The record types in the order of the file; 60 is never written.
    static const QStringList& Tipos();

    // The main file and the two side files are one result: they are swapped in under the note
    // NotaTroca beside the main file, which the window's opening and the next run of that file
    // complete first when a run stopped halfway. Espera is where a part of the result waits
    // meanwhile (0 the main file, 1 and 2 the side files of types 54 and 71).
    static QString NotaTroca(const QString& Arquivo);
    static QString Espera(const QString& Arquivo, int Parte);
    static void CompletaTroca(const QString& Arquivo);
    // Called before each step of the swap (tests stop a run there).
    std::function<void(int Passo)> AntesDoPasso;

protected:
    // A line of a type: checked for its 126 characters, counted, kept for the file.
    void Grava(const QString& Tipo, const TLinhaFixa& Linha);
    // A line of a side file.
    void Inconsistencia54(const QString& Texto) { inconsistencias54_ << Texto; }
    void Inconsistencia71(const QString& Texto) { inconsistencias71_ << Texto; }
    // The export-number list (IN-list key 3) that type 86 reads, refilled by each run.
    void GravaChave3(const QStringList& Numeros);
    // A record query of the unit's folder with the run's binds that its text names.
    void Prepara(sql::Query& Q, const QString& Nome) const;

    // The lines of the type's query (Q_RegistroNN), each built by Monta after the type, in the
    // order of the values as written at Ordem (positions from 0), the query's order among equals.
    // Consulta names another query than Q_RegistroNN (the subtypes of 88).
    void GravaOrdenado(const QString& Tipo, const std::function<void(sql::Query&, TLinhaFixa&)>& Monta,
                       std::initializer_list<std::pair<int, int>> Ordem, const QString& Consulta = {});

    void Registro10();
    void Registro11();
    void Registro50();
    void Registro51();
    void Registro53();
    void Registro54();
    virtual void Registro61();
    virtual void Registro70();
    virtual void Registro71();
    // Sets registro_74 to "S" once its query had a row.
    virtual void Registro74();
    virtual void Registro75();
    virtual void Registro76();
    virtual void Registro77();
    // Fills ChavesExportacao: the invoice numbers of the export records whose kind is not "1".
    virtual void Registro85();
    virtual void Registro86();
    // The state block of Mato Grosso do Sul, then the GRF block.
    virtual void Registro88();
    // The subtypes of the state block, in the order of the file.
    void Registro8801();
    void Registro8802();
    void Registro88ST();
    void Registro88SemMovimento();
    void Registro88EC();
    void Registro88SF();
    // The GRF block: 88 C, D, E and T, or 88 M without GRF input items.
    void Registro88GRF();
    void Registro90();

    sql::Database& banco_;
    TOpcoesSintegra opcoes_;
    // The codes of the registration group and its head office.
    std::vector<qint64> grupo_;
    int matriz_ = 0;
    // "S" once the inventory query had a row (type 75 reads it).
    QString registro_74 = QStringLiteral("N");
    QStringList ChavesExportacao;

private:
    void ConfereInformante();
    void GravaArquivos();

    std::map<QString, int> contagens_;
    std::vector<TLinhaFixa> linhas_;
    QStringList inconsistencias54_;
    QStringList inconsistencias71_;
};

class TF_ExportacaoSintegra : public TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_ExportacaoSintegra(QWidget* AOwner);

    // Set by the launcher before the window is shown.
    int v_empresa = 0;
    QDate v_data_inicial;
    QDate v_data_final;
    QString v_arquivo;
    QString v_uf_empresa;
    // A run of this window wrote the file.
    bool ArquivoGravado = false;

    ui::RadioGroup* tpArquivo;
    ui::Label* Label1;
    ui::ComboBox* ComboBox1;
    ui::RadioGroup* rdgCodigoOperacao;
    ui::Label* Label2;
    ui::Edit* Edit1;
    ui::CheckBox* CheckBox1;
    ui::CheckBox* CheckBox2;
    ui::Label* Label7;
    ui::DateEdit* Edit_Data_Base;
    ui::CheckBox* CheckBox3;
    ui::SpeedButton* b_Inconsistencia;

    virtual void FormCreate();
    void FormShow() override;
    virtual void CheckBox2Click();
    virtual void CheckBox3Click();
    void B_VisualizaClick() override;
    virtual void b_InconsistenciaClick();

    // The options the window holds now.
    TOpcoesSintegra Opcoes() const;

    // The shell's "open" of a side file; tests put a recorder in its place.
    static inline std::function<void(const QString&)> AbreArquivo;

protected:
    // The run of one click; a descendant may put another run (with more record types) here.
    virtual std::unique_ptr<TExecucaoSintegra> CriaExecucao(sql::Database& Banco, const TOpcoesSintegra& Opcoes);

private:
    QString DiretorioSalvo;
};

// Registers the exporter as "TF_ExportacaoSintegra" (U_FabricaExportacao).
void RegistraExportacaoSintegra();

// The exporter entry: the window created owned by AOwner, its fields set, shown modally and
// released; true when a run wrote the file.
bool ExportacaoSintegra(QObject* AOwner, TContextoApuracao& Contexto, const TCamposSintegra& Campos);
