// Block 0 of layout "018" besides its opening, accountant and closing: 0002, 0005, the
// substitute's registrations (0015), the participants (0150), units (0190), items with their
// earlier descriptions and conversions (0200, 0205, 0220), natures (0400), document and book
// observations (0450, 0460); the state registrations of 0015 and 0150 chosen by the shared rule
// (U_InscricaoEstadual) and its inconsistency report offered after the file is written.

#include "layouts/Leiaute018.h"

#include "engine/Execucao.h"
#include "engine/Interacao.h"
#include "engine/ParametrosArray.h"

#include "U_Funcoes.h"
#include "U_InscricaoEstadual.h"

#include "report/Report.h"
#include "sql/Query.h"

#include <optional>
#include <vector>

namespace efd {

namespace {

Registro registro(const QString& codigo, int campos)
{
    Registro r;
    r.Codigo = codigo;
    r.Campos = campos;
    return r;
}

using Coluna = std::vector<std::optional<QString>>;

// Keeps a null column apart from an empty string: a null comes back as nullopt and takes its place
// in the array, so the row positions stay aligned across the columns.
std::optional<QString> texto(sql::Query& q, const QString& coluna)
{
    const sql::Field& f = q.FieldByName(coluna);
    if (f.IsNull())
        return std::nullopt;
    return f.AsString();
}

// The check's switch of the configuration, read once per run (the run sees one snapshot).
bool validaInscricoes(Execucao& e)
{
    const QString chave = QStringLiteral("validar_inscricao_estadual");
    // An invalid value means the switch was not read yet in this run. The value stored below is
    // valid even when it is 0, so a switched-off check is remembered too and the configuration is
    // not queried again for the next row.
    QVariant v = e.Valor(chave);
    if (!v.isValid()) {
        sql::Query& q = e.Abre(QStringLiteral("Q_ConfiguracaoInscricao"));
        // No configuration row, or a null in its first column, counts as 0, which leaves the check
        // off.
        v = q.IsEmpty() || q.Fields(0).IsNull() ? QVariant(0) : QVariant(q.Fields(0).AsInteger());
        q.Close();
        e.DefineValor(chave, v);
    }
    return v.toInt() == 1;
}

}  // namespace

// The decision itself is made by the global function of the same name. This one hands it three
// callbacks tied to the run: the switch, the entity lookup and the marking of invalid entities.
// They hold the run by reference, and the rule lives only for this call.
QString EscolheInscricaoEstadual(Execucao& e, const QString& ie, const QString& uf, const QString& tipo,
                                 const QString& entidade, const QString& origem)
{
    TRegraInscricao regra;
    regra.Valida = [&e] { return validaInscricoes(e); };
    regra.Entidade = [&e](const QString& id) {
        // A row without entity looks up none (its values are then empty).
        const QVariant chave = id.isEmpty() ? QVariant() : QVariant(id.toLongLong());
        sql::Query& q = e.Abre(QStringLiteral("Q_entidade"), {{QStringLiteral("id_entidade"), chave}});
        TInscricaoEntidade ent;
        // With no entity row both fields stay empty strings. The values are copied out before the
        // query is closed, because the same named query is opened again for the next lookup.
        if (!q.IsEmpty()) {
            ent.id_st = q.FieldByName(QStringLiteral("id_st")).AsString();
            ent.uf_st = q.FieldByName(QStringLiteral("uf_st")).AsString();
        }
        q.Close();
        return ent;
    };
    regra.MarcaInvalida = [&e](qint64 id) { e.IncluirClausulaIN(7, QStringLiteral("I"), id); };
    // The leading :: names the shared rule outside this namespace, not the function being defined
    // here.
    return ::EscolheInscricaoEstadual(regra, ie, uf, tipo, entidade, origem);
}

// 0015: the work table emptied, one registration chosen per state, stored in one statement.
void EscolheInscricoes0015(Execucao& e)
{
    e.ExecutaComando(QStringLiteral("Q_DeleteTable0015"));
    sql::Query& q = e.Abre(QStringLiteral("Q_inscricao_estadual_0015"));
    struct Linha {
        QString uf, ie, tipo, entidade, origem;
    };
    // The rows are copied out and the query closed before any choice is made, since choosing a
    // registration may open Q_ConfiguracaoInscricao and Q_entidade.
    std::vector<Linha> linhas;
    for (; !q.Eof(); q.Next())
        linhas.push_back({q.FieldByName(QStringLiteral("uf_st")).AsString().trimmed(),
                          q.FieldByName(QStringLiteral("id_st")).AsString().trimmed(),
                          q.FieldByName(QStringLiteral("tipo_dest")).AsString().trimmed(),
                          q.FieldByName(QStringLiteral("id_entidade_dest")).AsString().trimmed(),
                          q.FieldByName(QStringLiteral("origem")).AsString().trimmed()});
    q.Close();
    // Without candidates the insert is skipped, and the work table stays as the delete above left
    // it.
    if (linhas.empty())
        return;
    // Parallel arrays: position i of both belongs to the same row. Two rows for SP and RJ give two
    // states and two registrations, in that order, so an entry must be added to both or to
    // neither.
    Coluna ufs, ies;
    for (const Linha& l : linhas) {
        ufs.push_back(l.uf);
        ies.push_back(EscolheInscricaoEstadual(e, l.ie, l.uf, l.tipo, l.entidade, l.origem));
    }
    e.ExecutaComando(QStringLiteral("Q_Incluir_inscricao_estadual_0015"),
                     {{QStringLiteral("uf_dest"), LiteralArray(ufs)}, {QStringLiteral("inscricao_estadual_dest"), LiteralArray(ies)}});
}

// 0150: the participants gathered, each registration chosen, all stored in one statement.
void EscolheInscricoes0150(Execucao& e)
{
    // Each name serves twice, as the column read from Q_Inscricao_0150 and as the parameter of the
    // insert, except END, which is renamed below. The chosen registration is not listed here
    // because it replaces the row's own ie.
    static const QStringList colunas{QStringLiteral("tipo"), QStringLiteral("cod_part"), QStringLiteral("nome"),
                                     QStringLiteral("cod_pais"), QStringLiteral("cnpj"), QStringLiteral("cpf"),
                                     QStringLiteral("cod_mun"), QStringLiteral("suframa"), QStringLiteral("END"),
                                     QStringLiteral("num"), QStringLiteral("bairro"), QStringLiteral("codigo_cliente"),
                                     QStringLiteral("uf")};
    sql::Query& q = e.Abre(QStringLiteral("Q_Inscricao_0150"));
    // Stored by column, not by row: valores[i][n] is column i of row n, so that each column can be
    // sent as one array.
    std::vector<Coluna> valores(colunas.size());
    struct Regra {
        QString ie, uf, tipo, entidade, origem;
    };
    std::vector<Regra> regras;
    for (; !q.Eof(); q.Next()) {
        for (qsizetype i = 0; i < colunas.size(); ++i)
            valores[std::size_t(i)].push_back(texto(q, colunas[i]));
        // The rule gets trimmed copies, while the columns above are stored as they were read. That
        // is why uf and tipo are read twice.
        regras.push_back({q.FieldByName(QStringLiteral("ie")).AsString().trimmed(),
                          q.FieldByName(QStringLiteral("uf")).AsString().trimmed(),
                          q.FieldByName(QStringLiteral("tipo")).AsString().trimmed(),
                          q.FieldByName(QStringLiteral("id_entidade")).AsString().trimmed(),
                          q.FieldByName(QStringLiteral("origem")).AsString().trimmed()});
    }
    q.Close();
    if (regras.empty())
        return;
    Coluna ies;
    for (const Regra& r : regras)
        ies.push_back(EscolheInscricaoEstadual(e, r.ie, r.uf, r.tipo, r.entidade, r.origem));
    // The insert receives 14 arrays of equal length: the 13 columns and ie. With 3 participants
    // each array has 3 elements.
    QVariantMap extras{{QStringLiteral("ie"), LiteralArray(ies)}};
    for (qsizetype i = 0; i < colunas.size(); ++i)
        extras.insert(colunas[i] == QLatin1String("END") ? QStringLiteral("endereco") : colunas[i],
                      LiteralArray(valores[std::size_t(i)]));
    e.ExecutaComando(QStringLiteral("Q_Incluir_Inscricao_0150"), extras);
}

namespace {

// The inventory inputs 0190 reads.
void defineInventario(Execucao& e)
{
    const Entradas& en = e.entradas;
    // The last-processing flag and the base date count only when block H is generated: with
    // GeraBlocoH false and OpcaoInclusao 2, both flags are "N" and the date is null. The filter on
    // inactive items applies either way.
    e.DefineValor(QStringLiteral("enviar_inventario"), en.GeraBlocoH ? QStringLiteral("S") : QStringLiteral("N"));
    e.DefineValor(QStringLiteral("ultimo_processamento"),
                  en.GeraBlocoH && en.OpcaoInclusao != 0 ? QStringLiteral("S") : QStringLiteral("N"));
    e.DefineValor(QStringLiteral("situacao"), en.NaoIncluirInativos ? QStringLiteral("B") : QStringLiteral("T"));
    e.DefineValor(QStringLiteral("data_base"), en.GeraBlocoH && en.DataBase.isValid() ? QVariant(en.DataBase) : QVariant());
}

}  // namespace

const QString kPerguntaInconsistencias = PerguntaInconsistencias();

std::unique_ptr<report::Report> RelatorioInscricao(sql::Query& inscricao)
{
    // Without the leading :: the call would find this very function and recurse without end.
    return ::RelatorioInscricao(inscricao);
}

// Changes a profile in place: it lists the registers of two steps around those already there, sets
// those of 0001 to 0005, and replaces what three steps execute. The step functions capture nothing
// from p and look up their registers in the running profile, so a copied profile, or registers
// added later, take effect when the step runs.
void RegistrosBloco0(Perfil& p)
{
    Registro r0002 = registro(QStringLiteral("0002"), 2);
    r0002.PrimeiraLinha = true;
    r0002.RegraContagem = Contagem::ComLinha;
    Registro r0005 = registro(QStringLiteral("0005"), 10);
    r0005.PrimeiraLinha = true;
    // This assignment replaces any list the step had, unlike the two steps below, which insert
    // into theirs.
    p.RegistrosBloco0[passo::Registros0001a0005] = {registro(QStringLiteral("0001"), 2), r0002, r0005};

    // 0015 before the accountant, whose line follows; the 0150 work table is emptied after it.
    auto& r0100 = p.RegistrosBloco0[passo::Registros0015e0100];
    r0100.insert(r0100.begin(), registro(QStringLiteral("0015"), 3));
    // The 0015 work table is filled before the step's registers are written.
    p.PassoNomeado(passo::Registros0015e0100).Executa = [](Execucao& e) {
        EscolheInscricoes0015(e);
        e.EscreveRegistros(e.perfil.RegistrosBloco0.value(passo::Registros0015e0100));
        // EscolheInscricoes0150 only adds rows, so the table has to be emptied here, before the
        // step that calls it.
        e.ExecutaComando(QStringLiteral("Q_DeleteTable0150"));
        // The month's lines as the rest of block 0 asks them, read once for all its statements
        // (those of the passes before 0150's too). After 0100: a command whose writes the engine
        // cannot tell would make 0100 read again what it read before.
        e.ExecutaComando(QStringLiteral("Q_CarregaBloco0"));
    };

    Registro r0200 = registro(QStringLiteral("0200"), 13);
    Registro r0205 = registro(QStringLiteral("0205"), 5);
    r0205.PrimeiraLinha = true;
    r0205.Ligacoes = {{QStringLiteral("cod_item"), QStringLiteral("cod_item"), TipoArray::Texto}};
    Registro r0220 = registro(QStringLiteral("0220"), 4);
    r0220.Ligacoes = {{QStringLiteral("codigo_material"), QStringLiteral("codigo_material"), TipoArray::Inteiro}};
    // Children are copied by value, so r0205 and r0220 must be complete before this line, and
    // r0200 before it is copied into the list below.
    r0200.Filhos = {r0205, r0220};
    auto& r0150 = p.RegistrosBloco0[passo::Registros0150a0600];
    const std::vector<Registro> antes{registro(QStringLiteral("0150"), 13), registro(QStringLiteral("0190"), 3), r0200};
    // Registers already listed under this step end up between 0200 and 0400: these three go in
    // front, the next three at the end.
    r0150.insert(r0150.begin(), antes.begin(), antes.end());
    const std::vector<Registro> depois{registro(QStringLiteral("0400"), 3), registro(QStringLiteral("0450"), 3),
                                       registro(QStringLiteral("0460"), 3)};
    r0150.insert(r0150.end(), depois.begin(), depois.end());
    // Participants are stored and the inventory values defined before the write, because the
    // statements of 0150 and 0190 depend on them.
    p.PassoNomeado(passo::Registros0150a0600).Executa = [](Execucao& e) {
        EscolheInscricoes0150(e);
        defineInventario(e);
        e.EscreveRegistros(e.perfil.RegistrosBloco0.value(passo::Registros0150a0600));
    };

    p.PassoNomeado(passo::RelatorioInconsistencias).Executa = [](Execucao& e) {
        sql::Query& q = e.Abre(QStringLiteral("Q_Inscricao"));
        // With no inconsistencies the user is not asked anything.
        if (q.IsEmpty()) {
            q.Close();
            return;
        }
        if (e.interacao.Mensagem(kPerguntaInconsistencias, ui::MsgType::Information, ui::mbYes | ui::mbNo) == ui::mrYes) {
            // The report is built over the open query, which is therefore closed only after it has
            // been shown.
            std::unique_ptr<report::Report> r = RelatorioInscricao(q);
            e.interacao.MostraRelatorio(*r);
        }
        q.Close();
    };

    // The statements run by name in the functions above, as opposed to those of the registers
    // listed in the steps. A new one called with Abre or ExecutaComando belongs here too.
    p.OutrasConsultas << QStringLiteral("Q_ConfiguracaoInscricao") << QStringLiteral("Q_entidade")
                      << QStringLiteral("Q_DeleteTable0015") << QStringLiteral("Q_inscricao_estadual_0015")
                      << QStringLiteral("Q_Incluir_inscricao_estadual_0015") << QStringLiteral("Q_DeleteTable0150")
                      << QStringLiteral("Q_Inscricao_0150") << QStringLiteral("Q_Incluir_Inscricao_0150")
                      << QStringLiteral("Q_Inscricao") << QStringLiteral("Q_CarregaBloco0");
}

}  // namespace efd
