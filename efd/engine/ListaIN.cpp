/*
 * Gathers rows in linhas_ and sends them to the table as four parallel arrays in one INSERT. The
 * Inclui methods only append; GravaSeLida decides whether a coming statement needs the rows, and
 * Grava writes them. Both Limpa overloads go through Grava before their DELETE. Each write raises
 * a per-key counter in escritas_, so a caller comparing counts can tell whether a list it read may
 * have changed; rows still pending are not counted.
 */
#include "engine/ListaIN.h"

#include "engine/ParametrosArray.h"

#include "sql/Query.h"

namespace efd {

// Without the flush, rows pending for this key would be inserted after the delete and survive it.
// The count rises even when no row matched.
void ListaIN::Limpa(int chave)
{
    Grava();
    if (!limpa_) {
        limpa_ = std::make_shared<sql::Query>(banco_);
        limpa_->SetSQL(QStringLiteral("DELETE FROM torva.clausula_in WHERE chave = :chave"));
    }
    limpa_->ParamByName(QStringLiteral("chave")).SetInteger(chave);
    limpa_->ExecSQL();
    ++escritas_[chave];
}

void ListaIN::Limpa(const std::vector<int>& chaves)
{
    if (chaves.empty())
        return;
    Grava();
    if (!limpaVarias_) {
        limpaVarias_ = std::make_shared<sql::Query>(banco_);
        limpaVarias_->SetSQL(QStringLiteral("DELETE FROM torva.clausula_in WHERE chave = ANY(CAST(:chaves AS integer[]))"));
    }
    std::vector<std::optional<QString>> valores;
    for (int chave : chaves)
        valores.push_back(QString::number(chave));
    VinculaArray(limpaVarias_->ParamByName(QStringLiteral("chaves")), valores);
    limpaVarias_->ExecSQL();
    // A key repeated in the argument raises its count once per occurrence.
    for (int chave : chaves)
        ++escritas_[chave];
}

void ListaIN::Inclui(int chave, const QString& caracter, const QString& numero)
{
    linhas_.push_back({chave, caracter, numero, std::nullopt});
}

void ListaIN::IncluiTexto(int chave, const QString& caracter)
{
    linhas_.push_back({chave, caracter, std::nullopt, std::nullopt});
}

void ListaIN::IncluiNumero(int chave, const QString& numero)
{
    linhas_.push_back({chave, std::nullopt, numero, std::nullopt});
}

void ListaIN::IncluiData(int chave, const QDate& data)
{
    // An invalid date still adds a row for the key, with its three value columns NULL.
    linhas_.push_back({chave, std::nullopt, std::nullopt, data.isValid() ? std::optional<QDate>(data) : std::nullopt});
}

quint64 ListaIN::EscritasDeTodas() const
{
    quint64 n = 0;
    for (const auto& [chave, vezes] : escritas_)
        n += vezes;
    return n;
}

quint64 ListaIN::EscritasDe(int chave) const
{
    auto it = escritas_.find(chave);
    return it == escritas_.end() ? 0 : it->second;
}

void ListaIN::GravaSeLida(bool todas, const std::set<int>& chaves)
{
    if (linhas_.empty())
        return;
    if (todas) {
        Grava();
        return;
    }
    for (const Linha& l : linhas_)
        if (chaves.count(l.chave)) {
            // Grava empties linhas_, so the loop must end right after the first match.
            Grava();
            return;
        }
}

void ListaIN::Grava()
{
    if (linhas_.empty())
        return;
    // Index i of the four arrays is one row, so each pass pushes to all of them, nullopt included.
    std::vector<std::optional<QString>> chaves, caracteres, numeros, datas;
    chaves.reserve(linhas_.size());
    caracteres.reserve(linhas_.size());
    numeros.reserve(linhas_.size());
    datas.reserve(linhas_.size());
    for (const Linha& l : linhas_) {
        chaves.push_back(QString::number(l.chave));
        caracteres.push_back(l.caracter);
        numeros.push_back(l.numero);
        datas.push_back(l.data ? std::optional<QString>(l.data->toString(Qt::ISODate)) : std::nullopt);
    }
    if (!grava_) {
        grava_ = std::make_shared<sql::Query>(banco_);
        grava_->SetSQL(QStringLiteral(
            "INSERT INTO torva.clausula_in (chave, caracter, numero, data)\n"
            "SELECT v.chave, v.caracter, v.numero, v.data\n"
            "FROM unnest(CAST(:chaves AS integer[]), CAST(:caracteres AS varchar[]), CAST(:numeros AS numeric[]),\n"
            "            CAST(:datas AS timestamp(0)[])) WITH ORDINALITY AS v(chave, caracter, numero, data, ordem)\n"
            "ORDER BY v.ordem"));
    }
    sql::Query& q = *grava_;
    VinculaArray(q.ParamByName(QStringLiteral("chaves")), chaves);
    VinculaArray(q.ParamByName(QStringLiteral("caracteres")), caracteres);
    VinculaArray(q.ParamByName(QStringLiteral("numeros")), numeros);
    VinculaArray(q.ParamByName(QStringLiteral("datas")), datas);
    q.ExecSQL();
    // A key counts once per flush: three rows of key 8 and one of key 9 raise each count by 1.
    std::map<int, bool> chavesGravadas;
    for (const Linha& l : linhas_)
        chavesGravadas[l.chave] = true;
    for (const auto& [chave, _] : chavesGravadas)
        ++escritas_[chave];
    linhas_.clear();
}

}  // namespace efd
