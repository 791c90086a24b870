#pragma once
// The GIA exporter: the window with the few values the returns of MS and MT need, and the run
// that writes a closed assessment's monthly ICMS return at the path given, in the form of the
// company's state. The São Paulo "Nova GIA" import file (CR 01 to CR 31) is written here; the
// 02.10 exporter is this window with other statements (a folder of its own before this one).

#include "C_Print_Form5.h"
#include "U_FabricaExportacao.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TLinhaFixa;

namespace sql {
class Query;
}
namespace ui {
class ComboBox;
class CurrencyEdit;
class GroupBox;
class Label;
class Panel;
class SpinEdit;
}  // namespace ui
class QRadioButton;

class TF_ExportacaoNovaGIA : public TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_ExportacaoNovaGIA(QWidget* AOwner);
    ~TF_ExportacaoNovaGIA() override;

    QString v_codigo_subitem;
    int v_empresa = 0;
    QDate v_data_inicial;
    QDate v_data_final;
    QString v_arquivo;
    // A run of this window wrote its file.
    bool ArquivoGravado = false;

    // "Identificação"
    ui::Panel* Panel7;
    ui::ComboBox* ComboBox_tipo;
    ui::Panel* Panel6;
    ui::ComboBox* ComboBox_Motivo;
    // "Outras Informações"
    ui::Panel* Panel1;
    ui::ComboBox* ComboBox_Periodicidade;
    ui::CurrencyEdit* CurrencyEdit_CaixaInicio;
    ui::CurrencyEdit* CurrencyEdit_CaixaFinal;
    ui::CurrencyEdit* CurrencyEdit_FuncionariosInicio;
    ui::CurrencyEdit* CurrencyEdit_FuncionariosFinal;
    ui::ComboBox* ComboBox_TipoContabilista;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QRadioButton* RadioButton4;
    // "Retificadora"
    ui::Panel* Panel4;
    ui::ComboBox* CB_Tipo_GIA_Substituta;
    ui::ComboBox* CB_Tipo_GIA_Substituida;
    ui::ComboBox* CB_Forma_Entr_Subst;
    ui::ComboBox* CB_Justif_Codigo;
    ui::SpinEdit* cxSEMesISubstituida;
    ui::SpinEdit* cxSEMesFSubstituida;
    ui::SpinEdit* edtAnoSubstituida;
    ui::SpinEdit* cxSEMesMudanca;
    ui::SpinEdit* cxSEAnoMudanca;

    void FormShow() override;
    // The run: the file of the company's state at v_arquivo, whole or not at all.
    void B_VisualizaClick() override;

    void ComboBox_tipoChange();
    void edtAnoSubstituidaExit();
    void cxSEAnoMudancaExit();
    void edtAnoSubstituidaKeyPress(QChar& Key);
    void cxSEAnoMudancaKeyPress(QChar& Key);
    void cxSEMesISubstituidaKeyPress(QChar& Key);
    void cxSEMesFSubstituidaKeyPress(QChar& Key);
    void cxSEMesMudancaKeyPress(QChar& Key);
    void cxSEMesFSubstituidaPropertiesValidate();

    // The window's height without the "Retificadora" group, taken when it is shown.
    int AlturaBase() const { return alturaBase_; }
    // The code of a choice: its first character.
    static QString Codigo(const ui::ComboBox* Combo);

protected:
    // The statement folders, the window's own first.
    virtual QStringList PastasSQL() const;
    // The window variable the geometry code resizes (F_ExportacaoNovaGIA here).
    virtual TF_ExportacaoNovaGIA*& VariavelJanela() const;

    // A statement of the window, its named blocks set for this exporter.
    std::unique_ptr<sql::Query> Consulta(const QString& Nome);
    virtual void AjustaBlocos(sql::Query& Q);
    // Binds the company and the period to the parameters the statement has of them.
    virtual void LigaPeriodo(sql::Query& Q);
    // Digits of CR 18's invoice number.
    virtual int DigitosNotaCR18() const;
    // The lines of each form, each fixed-width one checked against its width; nothing is
    // written here.
    virtual std::vector<TLinhaFixa> LinhasSaoPaulo();
    virtual std::vector<TLinhaFixa> LinhasMS();
    // The MT XML document, one element per line, its values escaped.
    virtual QStringList LinhasMT();

private:
    void monta();
    void ajustaAltura();
    static void defineAltura(QWidget* janela, int altura);
    static void completaAno(ui::SpinEdit* Edit);
    static void filtraTecla(ui::SpinEdit* Edit, int Tamanho, QChar& Key);
    int alturaBase_ = 0;
};

extern TF_ExportacaoNovaGIA* F_ExportacaoNovaGIA;

// Registers the exporter as "TF_ExportacaoNovaGIA", an entry of the GIA style (U_FabricaExportacao).
void RegistraExportacaoNovaGIA();

// The GIA entry: the window is created owned by AOwner and held in F_ExportacaoNovaGIA while it
// lives; shown modally (Mostra) or run without being shown (Visualiza); released afterwards.
// True when the file was written during this launch.
bool ExportacaoNovaGIA(QObject* AOwner, TContextoApuracao& Contexto, const TCamposNovaGIA& Campos, TModoGIA Modo);
