#pragma once
// The DMA exporter (Bahia's monthly ICMS return): one fixed-width file of a closed assessment,
// records 00, 01, 08 to 11, 13 to 17, 21, 22 and the trailer 99. The run reads one snapshot of
// the database, checks every value against its field and builds every line before anything goes
// to disk; the file takes its place only once the trailer is written, so a refused value or a
// failed query leaves the previous file as it was.

#include "C_Print_Form5.h"
#include "U_CampoFixo.h"
#include "U_FabricaExportacao.h"

#include <QDate>
#include <QString>
#include <vector>

namespace sql {
class Database;
class Query;
}  // namespace sql

// What one run reads: the assessment, its month and the target.
struct TOpcoesDMA {
    int v_CodigoEmpresa = 0;
    qint64 v_idApuracaoIcms = 0;
    int v_Ano = 0;
    int v_Mes = 0;
    QString v_caminhoArquivo;
};

// One run of the export. Executa raises on any failure (ErroCampoFixo for a value that does not
// fit, ui::Error for a refused input, database and file errors); nothing is then written.
class TExecucaoDMA {
public:
    TExecucaoDMA(sql::Database& Banco, TOpcoesDMA Opcoes);

    void Executa();

    // The lines of the run, in file order (without line ends).
    const std::vector<TLinhaFixa>& Linhas() const { return linhas_; }

    // The record widths: "00" 58, "01" 93 ...; the trailer "99" 7 (2 without establishments).
    static int Largura(const QString& Tipo);

private:
    void Prepara(sql::Query& Q, const QString& Nome) const;
    void Grava(const TLinhaFixa& Linha);
    // Record type, year, month and the registration (its digits, at most 8) of records 01 to 22.
    TLinhaFixa Inicio(const QString& Tipo, const QString& Inscricao, const QString& Chave) const;

    void Registro00();
    void Registro01();
    void Registro08();
    void Registro09();
    void Registro10e11(const QString& Tipo);
    void Registro13();
    void Registro14();
    void Registro15();
    void Registro16();
    void Registro17();
    void Registro21();
    void Registro22();
    void Registro99();

    sql::Database& banco_;
    TOpcoesDMA opcoes_;
    std::vector<qint64> grupo_;
    QDate inicio_;
    QDate fim_;
    int estabelecimentos_ = 0;
    std::vector<TLinhaFixa> linhas_;
};

class TF_ExportacaoDMA : public TF_Print_Form5 {
    Q_OBJECT
public:
    // Create: the year and month come from dataInicial; dataFinal is not read.
    TF_ExportacaoDMA(QWidget* AOwner, int CodigoEmpresa, qint64 IdApuracao, const QDate& dataInicial,
                     const QDate& dataFinal, const QString& caminhoArquivo);

    int v_CodigoEmpresa = 0;
    qint64 v_idApuracaoIcms = 0;
    int v_Ano = 0;
    int v_Mes = 0;
    QString v_caminhoArquivo;
    // The run of this window wrote the file.
    bool ArquivoGravado = false;

    // Writes the whole file and says "Processamento Concluído!"; a failure raises with the
    // previous file intact and no message.
    void GerarArquivo();
};

// Registers the exporter as "TF_ExportacaoDMA" (U_FabricaExportacao).
void RegistraExportacaoDMA();

// The exporter entry: the window created owned by AOwner, never shown, GerarArquivo run and the
// window released; true when the file was written. Errors propagate to the launcher.
bool ExportacaoDMA(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, qint64 IdApuracao,
                   const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo);
