#pragma once
// Layout "018" of the EFD ICMS/IPI file (guide 3.1.6), the reference layout of the family: the
// run's twenty-one steps, the IN-list keys, block 0's opening, accountant and closing, the frames
// of blocks B to 1 and block 9. The block work of the layout fills the steps and registers
// named here; older layouts start from a copy of this profile.

#include "engine/Perfil.h"

#include <memory>

namespace report {
class Report;
}
namespace sql {
class Query;
}

namespace efd {

// Names of the run's steps, in order.
namespace passo {
inline const QString Inicio = QStringLiteral("Inicio");
inline const QString ZeraContadores = QStringLiteral("ZeraContadores");
inline const QString AbreArquivo = QStringLiteral("AbreArquivo");
inline const QString LimpaChaves = QStringLiteral("LimpaChaves");
inline const QString CarregaMes = QStringLiteral("CarregaMes");
inline const QString ValidacoesPrevias = QStringLiteral("ValidacoesPrevias");
inline const QString VerificaExercicio = QStringLiteral("VerificaExercicio");
inline const QString ColetaBlocoH = QStringLiteral("ColetaBlocoH");
inline const QString Registro0000 = QStringLiteral("Registro0000");
inline const QString Coleta1400 = QStringLiteral("Coleta1400");
inline const QString Registros0001a0005 = QStringLiteral("Registros0001a0005");
inline const QString Registros0015e0100 = QStringLiteral("Registros0015e0100");
inline const QString ColetaBlocoK = QStringLiteral("ColetaBlocoK");
inline const QString ColetaParticipantes = QStringLiteral("ColetaParticipantes");
inline const QString Registros0150a0600 = QStringLiteral("Registros0150a0600");
inline const QString Encerramento0990 = QStringLiteral("Encerramento0990");
inline const QString FechaConsultasBloco0 = QStringLiteral("FechaConsultasBloco0");
inline const QString Blocos = QStringLiteral("Blocos");
inline const QString Bloco9 = QStringLiteral("Bloco9");
inline const QString RelatorioInconsistencias = QStringLiteral("RelatorioInconsistencias");
inline const QString Concluido = QStringLiteral("Concluido");
inline const QString DesabilitaGeracao = QStringLiteral("DesabilitaGeracao");
}  // namespace passo

// Named parts of the run's steps, which a layout drops or replaces one by one.
namespace parte {
// ColetaBlocoH: the typed price table resolved, then the inventory's items, units and owners.
inline const QString TabelaPreco = QStringLiteral("TabelaPreco");
inline const QString Inventario = QStringLiteral("Inventario");
// ColetaParticipantes: the carriers of C160.
inline const QString Transportadores = QStringLiteral("Transportadores");
}  // namespace parte

// The messages of the run's refusals.
inline const QString kSemConfiguracaoExercicio =
    QStringLiteral("Não existe Configuração do Exercício cadastrada para o Ano relativo ao período selecionado! ");
inline const QString kEmpresaSemCepCidade = QStringLiteral(
    "Não existe CEP ou Cidade cadastrada para a Empresa selecionada! Verifique o cadastro da Empresa.");

// The BeforeOpen hook of K230's statement: its criteria blocks "CRITERIO-A" to "CRITERIO-J" all
// off, then A, B, E and F on for production recorded by period (tipo_doc_bloco_k 0 of 0000),
// else C, D, G, H, I and J.
void AlternaCriteriosK230(sql::Query& consulta, int tipoDocBlocoK);

// IND_PERFIL of the file's 0000 ("A", "B" or "C"): the registers a profile has follow the
// guide's table of obligation by profile.
QString PerfilDoArquivo(Execucao& e);

// The bindings of a document's adjustment lines (C197, D197) to its observation lines, which
// carry ID_NOTA_FISCAL and ID_OBSERVACAO_FISCAL_AJUSTE (the observation's id for a CAT 66 or
// energy adjustment, else 0). The run keeps the last document whose adjustment lines were
// written (0 at the start, one number per register): an observation line of another document
// writes them (bound with its document and adjustment observation), an adjustment observation
// line first starts the number again at 0; any other line writes none (its document bound null).
std::vector<Ligacao> LigacoesAjustesDocumento(const QString& registro);

// ---- block 0: participants, units, items, natures, observations (Leiaute018Bloco0.cpp)
void RegistrosBloco0(Perfil& p);
// The state registration written for a 0015 or 0150 row: the row's, or its entity's when the
// check (on when validar_inscricao_estadual is 1) finds the row's invalid, or, in 'PE', when
// the entity's differs; an entity whose own registration fails too goes to key 7 ('I', entity).
QString EscolheInscricaoEstadual(Execucao& e, const QString& ie, const QString& uf, const QString& tipo,
                                 const QString& entidade, const QString& origem);
// The candidates of 0015 (Q_inscricao_estadual_0015) and of 0150 (Q_Inscricao_0150), each
// with its chosen registration, into their work tables (0015's emptied first, 0150's emptied by
// the caller).
void EscolheInscricoes0015(Execucao& e);
void EscolheInscricoes0150(Execucao& e);
// The question of the run when the inconsistency report has rows.
extern const QString kPerguntaInconsistencias;
// The inconsistency report over the rows of Q_Inscricao (RB_Inscricao).
std::unique_ptr<report::Report> RelatorioInscricao(sql::Query& inscricao);

// ---- block D: transport documents and communication bills (Leiaute018BlocoD.cpp)
void RegistrosBlocoD(Perfil& p);
// ---- block 1: exports, values added, card operations, contingency (Leiaute018Bloco1.cpp)
void RegistrosBloco1(Perfil& p);
// ---- CIAP and inventory: block 0's assets, accounts and cost centres (0300 to 0600), block G
// and block H with its pass before block 0 (Leiaute018BlocoG.cpp, Leiaute018BlocoH.cpp)
void RegistrosCIAPBloco0(Perfil& p);
void RegistrosBlocoG(Perfil& p);
void RegistrosBlocoH(Perfil& p);
// ---- block K: stock and production control (Leiaute018BlocoK.cpp)
// The parts of the block-K collection step (passo::ColetaBlocoK) are named after the register
// whose rows they walk: "K200", "K220", "K230", "K260", "K290", "K250" and "K300".
void RegistrosBlocoK(Perfil& p);
// The item of a block-K row (cod_item, tipo_material, codigo_material): a product code to the
// item list (key 10), a material to the material list (key 6) with its code as the number.
void ColetaItemK(Execucao& e, sql::Query& q);
// A produced item (cod_item): to the item list and the block-K item list (key 15).
void ColetaProdutoK(Execucao& e, sql::Query& q);
// A consumed item: as ColetaItemK, its unit (codigo_unidade_medida, key 11) and key 15.
void ColetaInsumoK(Execucao& e, sql::Query& q);
// A parent statement's rows (each through porPai), then its child statement bound from the
// parents' columns as arrays, each child row through porLinha; both closed after.
void ColetaFilhoK(Execucao& e, const QString& pai, const std::vector<Ligacao>& ligacoes, const QString& filho,
                  const std::function<void(sql::Query&)>& porLinha, const std::function<void(sql::Query&)>& porPai = {});
// K220's two items, each a product (key 10) or a material (key 6).
void ColetaReclassificacoesK(Execucao& e);

// The frame every layout's run starts from: the named steps in order (the register steps write
// what RegistrosBloco0 lists under their names), the CEP/city and exercise checks, 0990, the
// blocks' X001/X990, block 9, the report step (empty) and the closing message; no registers,
// no blocks, no folders.
Perfil MolduraEFD();
// A block without registers yet: no data (IND_MOV "1") when comMovimento, else its X001
// statement decides alone.
Bloco BlocoSemRegistros(const QString& letra, bool comMovimento);

// The profile of layout "018" (a new copy each call).
Perfil PerfilEFD018();

// The resource folder of a layout's statements (":/efd/sql/018").
QString PastaLeiaute(const QString& codigo);

}  // namespace efd
