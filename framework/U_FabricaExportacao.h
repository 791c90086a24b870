#pragma once
// The entries through which the assessment windows start the fiscal-file exporters, one signature
// per way an exporter window is started. Each exporter library registers its entry in the keyed
// registry (U_Fabricas) under its class name ("TF_ExportacaoEFD316", "TF_ExportacaoDMA"); the
// launchers look it up by that name and never see the exporter's header.
//
// Every entry creates its window with the given owner (the record window, or the application:
// then a top-level window), starts it as its style says (GerenciarExportacaoEFD, a modal show,
// B_VisualizaClick, GerarArquivo), releases it also when it fails, and returns true only when
// the exporter wrote its file at the path during this launch. Errors propagate to the launcher.

#include "U_Fabricas.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>

// What an exporter may read of the assessment windows, taken when the launch starts; no exporter
// reaches into the windows themselves.
struct TContextoApuracao {
    // The header row (the assessment), by column name in upper case.
    QVariantMap Cabecalho;
    // The company look-up's current row (QryEmpresa: UF, VERSAO_PREF, DATA_VIGENCIA_BLOCO_K ...),
    // by column name in upper case.
    QVariantMap Empresa;
    // The company chosen in the list window (the key of cmbEmpresa).
    int EmpresaSelecionada = 0;
    // The text of the DIEF page's file-name edit.
    QString ArquivoDIEF;
    // Stamps USUARIO_GERACAO_DIEF and DATA_GERACAO_DIEF into the header; the launcher saves the
    // header once the DIEF exporter reports a written file.
    std::function<void(const QString& usuario, const QDateTime& data)> CarimbaGeracaoDIEF;

    // A column of the header or of the company row (any case); null when there is none.
    QVariant ColunaCabecalho(const QString& coluna) const;
    QVariant ColunaEmpresa(const QString& coluna) const;
    qint64 IdApuracao() const;
    int CodigoEmpresa() const;
    QDate DataInicial() const;
    QDate DataFinal() const;
};

// EFD layouts "002" to "004": the window's GerenciarExportacaoEFD fills and locks its inputs and
// shows it modally.
using TExportacaoEFDE1 = bool(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, const QDate& dataInicial,
                              const QDate& dataFinal, const QString& caminhoArquivo);
// EFD layouts "005" and "006": Create, shown modally.
using TExportacaoEFDE2 = bool(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, qint64 IdApuracao,
                              const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo);
// EFD layout "007": as E2 with register 1010's switch.
using TExportacaoEFDE3 = bool(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, qint64 IdApuracao,
                              int geraBloco1010, const QDate& dataInicial, const QDate& dataFinal,
                              const QString& caminhoArquivo);
// EFD layouts "008" to "018": as E3 with the ledger account (null when the header has none).
using TExportacaoEFDE4 = bool(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, qint64 IdApuracao,
                              int geraBloco1010, const QDate& dataInicial, const QDate& dataFinal,
                              const QString& caminhoArquivo, const QVariant& contaContabil);

// The public fields of the GIA windows; v_id_apuracao is set only for TF_ExportacaoNovaGIA0210.
struct TCamposNovaGIA {
    int v_empresa = 0;
    std::optional<qint64> v_id_apuracao;
    QDate v_data_inicial;
    QDate v_data_final;
    QString v_arquivo;
};
// Shown modally (the user writes the file), or B_VisualizaClick run without showing the window.
enum class TModoGIA { Mostra, Visualiza };
using TExportacaoNovaGIA = bool(QObject* AOwner, TContextoApuracao& Contexto, const TCamposNovaGIA& Campos,
                                TModoGIA Modo);

// The public fields of the Sintegra window, shown modally.
struct TCamposSintegra {
    int v_empresa = 0;
    QDate v_data_inicial;
    QDate v_data_final;
    QString v_arquivo;
    QString v_uf_empresa;
};
using TExportacaoSintegra = bool(QObject* AOwner, TContextoApuracao& Contexto, const TCamposSintegra& Campos);

// DMA (Create, then GerarArquivo, never shown), DIME and PGVAT (Create, shown modally).
using TExportacaoRetorno = bool(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, qint64 IdApuracao,
                                const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo);

// DIEF: no arguments of its own; it reads the assessment and ArquivoDIEF from the context and
// stamps through it.
using TExportacaoDIEF = bool(QObject* AOwner, TContextoApuracao& Contexto);
