#pragma once
// The PGVAT exporter: the producer's credit file ("PRODCRED") of a closed assessment, registers
// separated by "|" in blocks 0 (0000, 0001, 0150, 0300, 0990), 5 (5001, 5200/5220, 5400/5440,
// 5800, 5990) and 9. The run reads one snapshot of the database; the participant work table and
// the IN-list keys it fills (2: the register counts, 7: the entities with an invalid
// registration) are the session's own and are kept only when the whole file is built. The file
// takes its place only once its last line is written, so a failed run leaves the previous file
// as it was.

#include "C_Print_Form5.h"
#include "U_FabricaExportacao.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace sql {
class Database;
class Query;
}  // namespace sql
namespace ui {
class RadioGroup;
}  // namespace ui

// What one run needs: the company and its assessment, the period, the trimmed path and the
// purpose code (1 original, 2 substitute).
struct TOpcoesPGVAT {
    int v_CodigoEmpresa = 0;
    qint64 v_idApuracaoIcms = 0;
    QDate v_DataInicial;
    QDate v_DataFinal;
    QString v_caminhoArquivo;
    int CodigoFinalidade = 1;
};

// One run of the export. Executa raises on any failure (a company without CEP or city, database
// and file errors); the previous file, the work table and the keys then stay as they were.
class TExecucaoPGVAT {
public:
    TExecucaoPGVAT(sql::Database& Banco, TOpcoesPGVAT Opcoes);

    void Executa();

    // The lines of the run, in file order (without line ends).
    const QStringList& Linhas() const { return linhas_; }

    // The inconsistency report's query of this run (Q_Inscricao), open; empty when there is
    // nothing to report.
    std::unique_ptr<sql::Query> AbreInscricao();

    // The line counters of the last run.
    double v_Registro0000 = 0;
    double v_Registro0001 = 0;
    double v_Registro0150 = 0;
    double v_Registro0300 = 0;
    double v_Registro5001 = 0;
    double v_Registro5200 = 0;
    double v_Registro5220 = 0;
    double v_Registro5400 = 0;
    double v_Registro5440 = 0;
    double v_Registro5800 = 0;
    double v_Registro9001 = 0;
    double v_Registro9900 = 0;
    // The state registration chosen for the participant handled last.
    QString v_inscricao_estadual;

    // One row of the IN-list work table (the session's own) on the run's connection.
    void IncluirClausulaIN(int chave, const QString& caracter, double numero);

private:
    void Prepara(sql::Query& Q, const QString& Nome) const;
    // The first Campos columns of the current row, joined by "|" (a null as nothing).
    void GravaLinhaRegistro(sql::Query& Q, int Campos);
    void GravaLinha(const QString& Linha);
    void Registro0000();
    void Registro0001();
    void Participantes();
    void Registro0150();
    void Registro0300();
    void Registro0990();
    void Bloco5();
    void Bloco9();
    // The lines of a register query, counted into Contador and stored under key 2.
    void Simples(const QString& Nome, const QString& Registro, int Campos, double& Contador);
    // Documents and their items (5200/5220, 5400/5440).
    void Documentos(sql::Query& Documentos, const QString& Registro, int Campos, const QString& Itens,
                    const QString& RegistroItem, int CamposItem, double& Contador, double& ContadorItens);
    void GravaArquivo();

    sql::Database& banco_;
    TOpcoesPGVAT opcoes_;
    std::vector<qint64> grupo_;
    QStringList linhas_;
    int linhasBloco_ = 0;
    int linhasArquivo_ = 0;
    int validaInscricao_ = -1;  // the configuration's switch, read on first use
};

class TF_ExportacaoPGVAT : public TF_Print_Form5 {
    Q_OBJECT
public:
    TF_ExportacaoPGVAT(QWidget* AOwner, int CodigoEmpresa, qint64 IdApuracao, const QDate& dataInicial,
                       const QDate& dataFinal, const QString& caminhoArquivo);

    int v_CodigoEmpresa = 0;
    qint64 v_idApuracaoIcms = 0;
    QDate v_DataInicial;
    QDate v_DataFinal;
    QString v_caminhoArquivo;
    // A run of this window wrote the file.
    bool ArquivoGravado = false;

    // "Finalidade do Arquivo": original (code 1) or substitute (code 2).
    ui::RadioGroup* RG_Finalidade;

    void B_ImprimeClick() override;
    // The options the window holds now.
    TOpcoesPGVAT Opcoes() const;
};

// Registers the exporter as "TF_ExportacaoPGVAT" (U_FabricaExportacao).
void RegistraExportacaoPGVAT();

// The exporter entry: the window created owned by AOwner, shown modally and released; true when a
// run wrote the file.
bool ExportacaoPGVAT(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, qint64 IdApuracao,
                     const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo);
