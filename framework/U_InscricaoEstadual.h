#pragma once
// The choice of the state registration a fiscal file writes for a participant (or a substitute's
// state): the row's own, or its entity's when the check finds the row's invalid or, in 'PE', when
// the entity's differs; an entity whose own registration fails too is marked for the
// inconsistency report. The caller supplies the switch, the entity look-up and the mark, so each
// exporter keeps its own reading of the configuration and its own IN-list.

#include <QString>
#include <functional>
#include <memory>

namespace report {
class Report;
}
namespace sql {
class Query;
}

struct TInscricaoEntidade {
    QString id_st;  // the entity's registration as the exporter's look-up gives it
    QString uf_st;  // the entity's state
};

struct TRegraInscricao {
    // Whether the check runs (validar_inscricao_estadual equals 1); asked only for a row that
    // reaches the check.
    std::function<bool()> Valida;
    // The entity by its id (empty when the row has none); empty values for one not found.
    std::function<TInscricaoEntidade(const QString& entidade)> Entidade;
    // Marks an entity whose own registration fails the check too (IN-list key 7, 'I').
    std::function<void(qint64 entidade)> MarcaInvalida;
};

// The registration chosen for a row of registration ie in state uf, entity type tipo ('J' is a
// legal person), entity id entidade (may be empty) and origin ('FE' never checked). The check
// is ValidaInscricaoEstadual (1 = invalid); a row without entity is never marked.
QString EscolheInscricaoEstadual(const TRegraInscricao& Regra, const QString& ie, const QString& uf,
                                 const QString& tipo, const QString& entidade, const QString& origem);

// The question a run asks when its inconsistency report has rows.
QString PerguntaInconsistencias();

// The inconsistency report (RB_Inscricao) over the open rows of a report query: one group per
// section title (RELATORIO) with its column headings (COLUNA_CODIGO, COLUNA_NOME, COLUNA_DETALHE,
// COLUNA_UF), the rows (CODIGO, NOME, RG_INSCRICAO, UF) and the sum of CONTADOR in the footer.
std::unique_ptr<report::Report> RelatorioInscricao(sql::Query& inscricao);
