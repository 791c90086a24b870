#pragma once
// The DIME exporter (Santa Catarina's monthly ICMS return): one fixed-width file of a closed
// assessment, records 20 to 26, 30, 33, 46, 47, 49, 50, 51 and the closing 98 and 99. The run reads one
// snapshot of the database, checks every value against its field and builds every line before
// anything goes to disk; the file takes its place only once the closing lines are written, so a
// refused value or a failed query leaves the previous file as it was.

#include "C_Print_Form5.h"
#include "U_CampoFixo.h"
#include "U_FabricaExportacao.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace sql {
class Database;
class DataSource;
class Query;
}  // namespace sql
namespace ui {
class RadioGroup;
class CheckBox;
class DBGrid;
class PageControl;
}  // namespace ui
class QProgressBar;
class QSpinBox;

// A typed line of quadro 12 (record 33): the values as the grid holds them (null when empty).
struct TLinhaQuadro12 {
    QVariant ORIGEM;
    QVariant CODIGO_RECEITA;
    QString DATA;  // "dd/mm/yyyy"
    QVariant VALOR;
    QVariant CLASSE;
    QVariant ACORDO;
};
// Quadro 46 (record 46): special-regime credits; their sum is the DCIP credit of quadro 09.
struct TLinhaQuadro46 {
    QVariant IDENT_COD_REG;
    QVariant VALOR;
    QVariant ORIGEM;
};
// Quadro 47 (record 47): purchases per municipality.
struct TLinhaQuadro47 {
    QVariant COD_MUNICIPIO;
    QVariant VALOR_COMPRA;
};

// A line of the annual declaration (quadros 80 to 84): an item code and its amount in reais.
struct TLinhaAnual {
    QVariant ITEM;
    QVariant CONTEUDO;
};

// The options of one run (the codes bound to record 21) and the typed lists.
struct TOpcoesDIME {
    int v_CodigoEmpresa = 0;
    qint64 v_idApuracaoIcms = 0;
    int v_Mes = 0;
    int v_Ano = 0;
    QString v_caminhoArquivo;

    int TIPO_DECLARACAO = 1;
    int REGIME_APURACAO = 2;
    int PORTE_EMPRESA = 3;
    int APURACAO_CONSOLIDADA = 1;
    int APURACAO_CENTRALIZADA = 1;
    int TRANSFERENCIA_CREDITO = 1;
    int CREDITOS_PRESUMIDOS = 2;
    int CREDITOS_INCENTIVOS_FISCAIS = 3;
    int MOVIMENTO = 3;
    int SUBSTITUTO_TRIBUTARIO = 1;
    int ESCRITA_CONTABIL = 1;
    int QUANTIDADE_TRABALHADORES = 1;

    std::vector<TLinhaQuadro12> Quadro12;
    std::vector<TLinhaQuadro46> Quadro46;
    std::vector<TLinhaQuadro47> Quadro47;

    // The annual declaration (records 80 to 84): sent when ticked, its quadros in that order.
    bool DeclaracaoAnual = false;
    std::array<std::vector<TLinhaAnual>, 5> Anual;
};

// The due-date message of quadro 12 (refused before the file is touched).
inline const QString MensagemVencimentoDIME =
    QStringLiteral("Por favor verifique a data de vencimento informada nos registros do quadro 12!");
// The annual declaration ticked with nothing typed, and lines typed with it not ticked.
inline const QString MensagemAnualVaziaDIME = QStringLiteral("Por favor Preencher a Declaração Complementar Anual");
inline const QString MensagemAnualSemMarcaDIME =
    QStringLiteral("Por favor selecionar a Declaração Complementar Anual e Excluir os Lançamentos ") + QChar(u'\r')
    + QStringLiteral("Realizados Caso Não Queira Entregar a Declaração Anual.");

// The item table of the annual quadros (80 to 84): code and description, in the list's order.
struct TItemAnual {
    int ID;
    const char* DS;
};
const std::vector<TItemAnual>& ItensAnuaisDIME(int quadro);

// One run of the export. Executa raises on any failure (ErroCampoFixo for a value that does not
// fit, ui::Error for a refused input, database and file errors); nothing is then written.
class TExecucaoDIME {
public:
    TExecucaoDIME(sql::Database& Banco, TOpcoesDIME Opcoes);

    void Executa();

    // The checks made before anything is read or written (annual declaration, due dates); they
    // raise a refusal with the message the window shows.
    static void ConfereEntradas(const TOpcoesDIME& Opcoes);

    // Moved for every row of the queries that feed records 20 to 32 and 49 to 51.
    std::function<void(int Posicao, int Maximo)> Progresso;

    // The lines of the run, in file order (without line ends).
    const std::vector<TLinhaFixa>& Linhas() const { return linhas_; }

    // The record widths: "20" 65, "21" 85 ...; item-line records (24, 25, 26, 30) 24.
    static int Largura(const QString& Tipo);

    // A typed number as a decimal: 0 for a null or empty field.
    static QVariant TextoParaValor(const QVariant& Campo);

private:
    void Prepara(sql::Query& Q, const QString& Nome) const;
    // Prepared and opened; the progress bar then counts its rows.
    void Abre(sql::Query& Q, const QString& Nome);
    void Avanca(const sql::Query& Q);
    void Grava(const TLinhaFixa& Linha);
    // An item line ("010" and its 17-digit amount) when the amount rounds to more than 0.
    void Item(const QString& Tipo, const QString& Quadro, const char* Item, const QVariant& Valor);

    void ConfereDocumentos();
    void GravaChave1();
    void Registro20();
    void Registro21();
    void Registro22();
    void Registro23();
    void Registro24();
    void Registro25();
    void Registro26();
    void Registro30();
    void Registro32();
    void Registro33();
    void Registro46();
    void Registro47();
    void Registro49();
    void Registro50();
    void Registro51();
    void Registros80a84();
    // The per-state lines of quadros 49 and 50 and their "TT" line, amounts at Colunas.
    void PorEstado(const QString& Tipo, const QStringList& Colunas, const QStringList& Totais);
    void Registro98e99();
    void GravaArquivo();

    sql::Database& banco_;
    TOpcoesDIME opcoes_;
    std::vector<qint64> grupo_;
    QDate inicio_;
    QDate fim_;
    // The quadro-46 total, exact (the DCIP credit of record 30).
    QString totalQuadro46_ = QStringLiteral("0");
    std::vector<TLinhaFixa> linhas_;
};

class TF_ExportacaoDIME : public TF_Print_Form5 {
    Q_OBJECT
public:
    TF_ExportacaoDIME(QWidget* AOwner, int CodigoEmpresa, qint64 IdApuracao, const QDate& dataInicial,
                      const QDate& dataFinal, const QString& caminhoArquivo);

    int v_CodigoEmpresa = 0;
    qint64 v_idApuracaoIcms = 0;
    int v_Mes = 0;
    int v_Ano = 0;
    QString v_caminhoArquivo;
    // A run of this window wrote the file.
    bool ArquivoGravado = false;

    ui::RadioGroup* RG_TipoDeclaracao;
    ui::RadioGroup* RG_RegimeApuracao;
    ui::RadioGroup* RG_PorteEmpresa;
    ui::RadioGroup* RG_ApuracaoConsolidada;
    ui::RadioGroup* RG_EscritaContabil;
    ui::RadioGroup* RG_Movimento;
    ui::RadioGroup* RG_CreditosIncentivos;
    ui::RadioGroup* RG_CreditosPresumidos;
    ui::RadioGroup* RG_SubstitutoTributario;
    ui::RadioGroup* RG_TransferenciaCredito;
    QSpinBox* SE_QuantidadeTrabalhadores;
    ui::CheckBox* CheckBox1;
    ui::CheckBox* CheckBox2;
    ui::PageControl* PageControl1;  // "Declaração de ICMS", "Declaração Complementar Anual"
    QWidget* TS_DeclaracaoICMS;
    QWidget* TS_DeclaracaoAnual;
    ui::PageControl* PageControl2;  // quadros 12, 46, 47
    ui::PageControl* PageControl3;  // quadros 80 to 84
    QProgressBar* ProgressBar1;

    // The typed lists: queries selecting no row, their lines kept in the cache while the window
    // lives and never written to the database.
    std::unique_ptr<sql::Query> Q_Tipo33, Q_Tipo46, Q_Tipo47;
    std::array<std::unique_ptr<sql::Query>, 5> Q_Anual;  // Q_Tipo80 ... Q_Tipo84
    // The descriptions of the annual quadro shown (ID, DS).
    std::unique_ptr<sql::Query> Query1;
    std::array<ui::DBGrid*, 3> GradesMensais{};
    std::array<ui::DBGrid*, 5> GradesAnuais{};

    void FormCreate();
    void Q_Tipo33AfterOpen();
    void CheckBox1Click();
    void CheckBox2Click();
    void PageControl3Change();
    void B_VisualizaClick() override;
    // The options the window holds now.
    TOpcoesDIME Opcoes();
    ~TF_ExportacaoDIME() override;

private:
    std::vector<std::unique_ptr<sql::DataSource>> fontes_;
};

// Registers the exporter as "TF_ExportacaoDIME" (U_FabricaExportacao).
void RegistraExportacaoDIME();

// The exporter entry: the window created owned by AOwner, shown modally and released; true when a
// run wrote the file.
bool ExportacaoDIME(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, qint64 IdApuracao,
                    const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo);
