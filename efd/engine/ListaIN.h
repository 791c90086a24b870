#pragma once
// The IN-list work table of a run (TORVA.CLAUSULA_IN, private to the session), buffered: values
// gather in memory and go to the table in one statement per flush, before any statement that
// may read them runs. Clearing a key flushes first, so the table always sees the run's order.
// A flush writes every pending row, whatever its key: the table's rows stay in the run's order.

#include <QDate>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace sql {
class Database;
class Query;
}

namespace efd {

class ListaIN {
public:
    explicit ListaIN(sql::Database& banco) : banco_(banco) {}

    // Every row of the key is deleted.
    void Limpa(int chave);
    // The same for each key, in one statement.
    void Limpa(const std::vector<int>& chaves);
    // One row with a text and a number (an exact decimal with a point, "12.50").
    void Inclui(int chave, const QString& caracter, const QString& numero);
    void Inclui(int chave, const QString& caracter, qint64 numero) { Inclui(chave, caracter, QString::number(numero)); }
    // One row with one value, in the column of its type.
    void IncluiTexto(int chave, const QString& caracter);
    void IncluiNumero(int chave, const QString& numero);
    void IncluiData(int chave, const QDate& data);

    // Writes what is pending; nothing when nothing is.
    void Grava();
    // Writes what is pending when a reader of those keys (every key when todas) would see a
    // pending row: a statement that reads none of them runs without a flush before it (most
    // registers add only their count row, which block 9 alone reads).
    void GravaSeLida(bool todas, const std::set<int>& chaves);
    std::size_t Pendentes() const { return linhas_.size(); }
    // How many times rows of that key were written (flushed or cleared): a statement that reads
    // the key saw the same list before and after the same count.
    quint64 EscritasDe(int chave) const;
    // The same for every key.
    quint64 EscritasDeTodas() const;
    // Forgets what is pending (the run failed and rolls back).
    void Descarta() { linhas_.clear(); }

private:
    struct Linha {
        int chave;
        std::optional<QString> caracter, numero;
        std::optional<QDate> data;
    };
    sql::Database& banco_;
    std::vector<Linha> linhas_;
    // The flush's and the clearing's statements, each prepared once for the run: a run flushes
    // before most of its statements.
    std::shared_ptr<sql::Query> grava_, limpa_, limpaVarias_;
    std::map<int, quint64> escritas_;
};

}  // namespace efd
