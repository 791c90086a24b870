#pragma once
// One run of the EFD engine: the file being written, the register counters, the block and file
// line counts, the IN-list of the run, the statements it opened and the values their parameters
// take. Executa runs a profile's steps in order inside one REPEATABLE READ transaction and
// replaces the target file only when the whole file is written.

#include "engine/Entradas.h"
#include "engine/ListaIN.h"
#include "engine/Perfil.h"

#include "sql/Transaction.h"
#include "textfile/TargetFile.h"
#include "ui/Dialogs.h"

#include <QBuffer>
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QVariant>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace sql {
class Database;
class Field;
class Query;
}

namespace efd {

class Interacao;

// What a statement reads of what a run writes, from its text: the IN-list keys it names through
// torva.clausula_in (a reading whose key is not a plain "chave = N" reads every key) or
// grupo_empresas (key 1), and its words, among which the tables it reads.
struct LeituraDaExecucao {
    bool todasAsChaves = false;
    std::set<int> chaves;
    QSet<QString> palavras;
};
LeituraDaExecucao LeituraDoTexto(const QString& texto);
// The tables a command writes (lower case, without schema), from its text; none when they cannot
// be told from it (a procedure or function call, a statement of another kind): such a command
// counts as writing everything.
std::optional<QSet<QString>> TabelasEscritas(const QString& texto);

// What a finished run leaves for its caller.
struct Resultado {
    bool ArquivoGravado = false;
    std::map<QString, qint64> Contadores;  // lines per register code
    qint64 LinhasArquivo = 0;
};

// The run. Returns when the file is written. A refusal (its message already shown) ends in
// sql::SilentAbort after the profile's failure text ("Erro ao tentar gerar o arquivo!"); any other
// failure shows one error message, that text followed by the cause, and ends in sql::SilentAbort
// too, or, for a profile without that text, reaches the caller as it was thrown. Either way the
// transaction is rolled back and the target left as it was.
Resultado Executa(const Perfil& perfil, Entradas& entradas, Interacao& interacao);

class Execucao {
public:
    Execucao(const Perfil& perfil, Entradas& entradas, Interacao& interacao);
    ~Execucao();
    Execucao(const Execucao&) = delete;
    Execucao& operator=(const Execucao&) = delete;

    const Perfil& perfil;
    Entradas& entradas;
    Interacao& interacao;
    sql::Database& banco;
    ListaIN ListaIn;

    // ---- counters
    // The line counter of a register ("v_Registro" + code); 0 until it writes.
    qint64& Contador(const QString& codigo) { return contadores_[codigo]; }
    qint64 ContadorDe(const QString& codigo) const;
    const std::map<QString, qint64>& Contadores() const { return contadores_; }
    qint64 LinhasBloco = 0;
    qint64 LinhasArquivo = 0;
    // Sum of the block-H item values (exact decimal text with a point).
    QString TotalInventario = QStringLiteral("0");
    void ZeraContadores();

    // ---- values bound by parameter name (without regard to case)
    void DefineValor(const QString& parametro, const QVariant& valor);
    QVariant Valor(const QString& parametro) const;

    // ---- statements
    // The run's statement of that name, created on first use from the profile's folders with
    // its named blocks switched. Buffered unless forward-only is asked for.
    sql::Query& Consulta(const QString& nome);
    // A statement of its own name made of another's text (its folders and named blocks) put in
    // `envoltorio` at its "%1": what reads a few columns of a statement the file writes whole
    // keeps its rules without a copy. Created on first use; opened as any other.
    sql::Query& ConsultaDerivada(const QString& nome, const QString& base, const QString& envoltorio);
    // Closes (when open), binds every parameter from the run's values (then `extras`), runs the
    // profile's BeforeOpen hook and opens. A parameter without a value is a fault and raises.
    sql::Query& Abre(const QString& nome, const QVariantMap& extras = {}, bool forwardOnly = false);
    // A child statement over a batch of parents, read once from end to end as a register's
    // child is (one prepared statement, every row in one result): a pass that reads a child
    // before its register writes it shares the register's plan rather than planning a cursor.
    sql::Query& AbreLote(const QString& nome, const QVariantMap& extras) { return abreLote(nome, extras); }
    // A statement that returns no rows (a work table's delete or insert), bound as Abre binds;
    // the rows it touched.
    qint64 ExecutaComando(const QString& nome, const QVariantMap& extras = {});
    // Whether a statement has a row. The statement is opened forward-only, as its register reads
    // it, and left open on its first row: the next forward-only Abre of it with the same values,
    // nothing written in between to the IN-list keys or the tables its text reads, reads it from
    // there instead of running it a second time (any other use closes and runs it afresh). A
    // read-twice statement (Perfil::LidasDuasVezes) that a pass leaves open is read again the
    // same way, from its first row.
    bool TemLinhas(const QString& nome);
    // A column of the current row of an open statement (0000's flags): null when it has no row.
    QVariant Coluna(const QString& consulta, const QString& coluna);
    void Fecha(const QString& nome);
    void FechaTodas();
    // Names of the statements created so far.
    QStringList ConsultasCriadas() const;

    // ---- lines
    // The current row of the statement as one record line (GravaLinhaRegistro, "|", type 1),
    // counted in the block, the file and the register's counter.
    void EscreveLinha(sql::Query& q, int campos, const QString& codigo);
    // "|" code "|" number "|" written by hand, counted in the file (and in the block when asked).
    void EscreveLinhaManual(const QString& codigo, qint64 numero, bool contaNoBloco);
    // The register-count row (key 2) of a register.
    void IncluirClausulaIN(int chave, const QString& caracter, qint64 numero) { ListaIn.Inclui(chave, caracter, numero); }

    // ---- the building blocks of the steps
    // Writes a register with its children; top registers are read forward-only, each child
    // statement runs once per batch of parent rows.
    void EscreveRegistro(const Registro& r);
    void EscreveRegistros(const std::vector<Registro>& rs);
    // Every row of a statement adds its column to an IN-list key (a collection pass).
    void Coleta(const QString& consulta, int chave, const QString& colunaCaracter, const QString& colunaNumero = {},
                const QVariantMap& extras = {});
    // A block between 0 and 9: X001 (with its movement), its registers, X990.
    void EscreveBloco(const Bloco& b);
    // The opening record of a block through its statement: the block count starts again.
    void EscreveAbertura(const QString& codigo, const QVariantMap& extras = {});
    // The closing record of a block by hand: block count + 1.
    void EscreveEncerramento(const QString& codigo);
    void EscreveBloco9();

    // ---- the file
    void AbreArquivo();
    // Replaces the target by the written file and commits the run's transaction.
    void ConcluiArquivo();
    bool ArquivoGravado() const { return gravado_; }

    // The run's company list (IN-list key 1) from Entradas::Empresas: each line not blank is
    // looked up in Q_Empresa (:codigo_empresa bound with its number), in order; a line that is no
    // number or no permitted company refuses the run with "Empresa (" + line + ") não cadastrada!".
    void PreencheListaEmpresas();

    // A refusal: the message (error type unless told, OK), then a silent end of the run.
    [[noreturn]] void Recusa(const QString& mensagem, ui::MsgType tipo = ui::MsgType::Error);

    // Used by Executa.
    void IniciaTransacao();
    void DesfazTransacao() noexcept;

private:
    struct Captura;
    // A statement left open for its next read (TemLinhas, or a read-twice statement a collection
    // pass read whole): its bound values and how often what it reads had been written then.
    struct AbertaParaContagem {
        QString valores;
        quint64 escritas = 0;
    };
    QHash<QString, AbertaParaContagem> abertasParaContagem_;
    // What each statement's text reads of what the run writes, found once per statement.
    QHash<QString, LeituraDaExecucao> leituras_;
    // Rows written by the run's commands: per table written, and by commands whose tables are
    // not known from their text (which count for every statement).
    QHash<QString, quint64> escritasTabela_;
    quint64 comandosDesconhecidos_ = 0;
    // How often what the open statement reads had been written so far; the same count at its next
    // read means its inputs are as they were.
    quint64 escritas(const QString& nome, const sql::Query& q);
    // What the statement's text reads (LeituraDoTexto), found once per statement.
    const LeituraDaExecucao& leitura(const QString& nome, const sql::Query& q);
    // The IN-list's pending rows written when the statement reads a key they are of.
    void gravaListaLida(const QString& nome, const sql::Query& q);
    void guardaParaReler(const QString& nome, sql::Query& q, const QVariantMap& extras);
    // Each command's tables (TabelasEscritas), found once per command.
    QHash<QString, std::optional<QSet<QString>>> tabelasComando_;
    std::optional<QString> valoresVinculados(sql::Query& q, const QVariantMap& extras) const;
    void escreve(const QByteArray& bytes);
    // The current row's line appended to destino.
    void linha(sql::Query& q, int campos, QByteArray& destino);
    void vincula(sql::Query& q, const QString& nome, const QVariantMap& extras);
    // The statement closed, the IN-list written, its parameters bound, its hooks run.
    sql::Query& prepara(const QString& nome, const QVariantMap& extras);
    // A child statement over a batch of parents, read once from end to end: prepared as a
    // buffered statement is, its rows read in place from its one result.
    sql::Query& abreLote(const QString& nome, const QVariantMap& extras);
    sql::Query& criaConsulta(const QString& nome, const QString& texto);
    struct Disposicao;
    static Disposicao disposicao(const Registro& r);
    // A column a register's rows keep: its place among the row's values and its field in the open
    // statement, found by name once for all the statement's rows rather than on each row.
    struct ColunaGuardada {
        int vaga;
        const sql::Field* campo;
    };
    static std::vector<ColunaGuardada> colunasGuardadas(sql::Query& q, const QStringList& colunas,
                                                        const Disposicao& d);
    Captura capturaLinha(sql::Query& q, const Registro& r, const Disposicao& d,
                         const std::vector<ColunaGuardada>& ligadas, const std::vector<ColunaGuardada>& guardadas);
    void capturaFilhos(const Registro& pai, const Disposicao& dpai, std::vector<Captura>& linhas);
    void contaLinha(const QString& codigo);
    void incluiContagens(const Registro& r, bool escreveu);

    std::map<QString, qint64> contadores_;
    QVariantMap valores_;
    QHash<QString, std::shared_ptr<sql::Query>> consultas_;
    // Each derived statement's base (ConsultaDerivada).
    QHash<QString, QString> bases_;
    std::unique_ptr<textfile::TargetFile> arquivo_;
    // Lines not yet handed to the file: written in large pieces, each write of which reports
    // the system's own reason when it fails (a full disk, a file-size limit).
    QByteArray pendente_;
    void descarrega();
    void exigeArquivo() const;
    // The pending lines go to the file once they pass a quarter of a megabyte.
    void descarregaSeCheio();
    bool gravado_ = false;
    std::unique_ptr<sql::Transaction> transacao_;
    // The session settings the run changed, with the values they had before it.
    std::vector<std::pair<QString, QString>> ajustesAnteriores_;
    void ajustaSessao();
    void restauraSessao();
};

}  // namespace efd
