// Field map of a bank-slip interface that speaks JSON: which dataset column (the receivable and
// its bank account) carries which field of the interface's messages, and the field's JSON type.
// Five lists, built when the module starts and freed when it ends.
#pragma once

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace Cobranca {

enum TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

// One entry of a map.
class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(QString ANomeColunaDataSet, QString ANomeColunaAPI, TJSONTipoCampo ATipoDoCampoJSon)
        : NomeColunaDataSet(std::move(ANomeColunaDataSet)), NomeColunaAPI(std::move(ANomeColunaAPI)),
          TipoDoCampoJSON(ATipoDoCampoJSon)
    {
    }

    // The dataset column that carries the value (empty: none).
    QString NomeColunaDataSet;
    // The field in the JSON message (empty where the list's key is the field).
    QString NomeColunaAPI;
    TJSONTipoCampo TipoDoCampoJSON;
};

// An unsorted list of key texts, each with the entry it owns.
class TListaCamposJSON {
public:
    int Count() const { return static_cast<int>(m_itens.size()); }
    const QString& Strings(int Index) const { return m_itens.at(static_cast<std::size_t>(Index)).first; }
    TDeDadosParaJSON* Objects(int Index) const { return m_itens.at(static_cast<std::size_t>(Index)).second.get(); }
    // Position of the first item whose key matches without regard to case; -1 when none.
    int IndexOf(const QString& Chave) const;
    // Appends the key with its entry, which the list owns from then on; returns its position.
    int AddObject(const QString& Chave, TDeDadosParaJSON* AEntrada);

private:
    std::vector<std::pair<QString, std::unique_ptr<TDeDadosParaJSON>>> m_itens;
};

// The five maps; null before start-up and after shutdown.
extern TListaCamposJSON* ListaCamposTitulo;     // key: dataset column
extern TListaCamposJSON* ListaCamposImpressao;  // key: dataset column
extern TListaCamposJSON* ListaCamposCedente;    // key: JSON field
extern TListaCamposJSON* ListaCamposConta;      // key: JSON field
extern TListaCamposJSON* ListaCamposConvenio;   // key: JSON field

// Builds the five lists (done once when the module is loaded; again it does nothing while they
// exist).
void InicializarDeDadosParaJSON();
// Frees every entry and the lists, and empties the globals (done when the module is unloaded).
void FinalizarDeDadosParaJSON();

} // namespace Cobranca
