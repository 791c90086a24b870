#pragma once
// Everything an EFD ICMS/IPI run reads: what the launcher hands the exporter window and what the
// window's options hold when the run starts.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace sql {
class Database;
class Query;
}

namespace efd {

struct Entradas {
    // The link the run works on; null: the module's link "Data_Base".
    sql::Database* Banco = nullptr;

    // The launcher's company: the header of the file (0000, 0005) and its inventory.
    int CodigoEmpresa = 0;
    // The companies of the file, one code per line as typed (the window's company memo); read by
    // a profile of scope 'L' into IN-list key 1.
    QStringList Empresas;
    qint64 IdApuracao = 0;
    int GeraBloco1010 = 0;  // handed over by the launcher; no step reads it
    QDate DataInicial;
    QDate DataFinal;
    QString CaminhoArquivo;  // trimmed by the window (002 to 004: as typed)
    QVariant ContaContabil;  // null, or the assessment's ledger account

    // "Finalidade do Arquivo": 0 original, 1 substitute (COD_FIN of 0000).
    int Finalidade = 0;

    // Block-H options of the window.
    bool GeraBlocoH = false;           // "Gerar Bloco H - Inventário Físico"
    bool EditaRegistroH010 = false;    // "Editar Itens do Inventário - RegistroH010"
    QDate DataBase;                    // inventory date; invalid when empty
    int ValorUnitario = 0;             // 0 product cost, 1 weighted average, 2 price table, 3 last entry
    QString TabelaPreco;               // as typed
    qint64 SeqTabelaPreco = 0;         // the price table found for it (0 none)
    int OpcaoInclusao = 0;             // 0 system values, 1 last processing, 2 empty
    bool NaoIncluirInativos = true;
    // The items chosen in an item selection (layout 002's H010 grid): only they are written; no
    // value while the items are not selected by hand.
    std::optional<QStringList> ItensSelecionados;

    // Parent rows per execution of a child register's statement.
    int TamanhoLote = 1000;

    // Told of every statement just before it runs, its parameters bound (the benchmark replays
    // them); nothing by default.
    std::function<void(const QString& nome, sql::Query& consulta)> AoAbrir;
};

}  // namespace efd
