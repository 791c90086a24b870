#pragma once
// A layout of the EFD ICMS/IPI file as a profile of the one engine: its code and caption, the
// COD_VER it writes, the folders its statements come from (its own first, then those of the
// layouts it derives from), the named SQL blocks it switches, its IN-list keys, its run steps
// and its register tree. A derived layout copies its parent's profile and changes what differs.

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace sql {
class Query;
}

namespace efd {

class Execucao;
struct Entradas;

// The type of a parent column handed to a child statement as an array parameter; the statement
// reads it as CAST(:name AS <type>[]).
enum class TipoArray { Inteiro, Numerico, Texto, Data };

// A child register's parameter bound from a column of its parent rows: the values of a batch of
// parents, in their order, as one array. The child statement joins
// unnest(CAST(:Parametro AS ...[])) WITH ORDINALITY and returns the ordinal as ORDEM_PAI.
struct Ligacao {
    QString Parametro;
    QString ColunaPai;
    TipoArray Tipo = TipoArray::Inteiro;
    // When set, the value is not read from ColunaPai (which then only names it) but computed by
    // the profile as each parent row is read, in file order (a rule that carries state from row
    // to row, across batches). Null binds null.
    std::function<std::optional<QString>(Execucao&, sql::Query&)> Calculo = {};
    // A parent whose value is null has no row of the child (the child's statement joins the value
    // or leaves nulls out): a batch of such parents does not run the child's statement.
    bool NuloSemLinha = false;
};

// When a register adds its row (key 2, its code, its counter) to the register-count list.
enum class Contagem {
    Sempre,    // after the register, also with a count of 0
    ComLinha,  // only when a line was written
    Nunca,     // never: a variant whose lines another register of the same code counts
};

struct Registro {
    QString Codigo;    // "0000", "C170"
    QString Consulta;  // statement name; empty: "Q_Registro" + Codigo
    // Fields written per line; 0: up to the column whose value is "#FIM#".
    int Campos = 0;
    // A child's parameters bound from its parent's rows (a top register has none).
    std::vector<Ligacao> Ligacoes;
    // Checked once per run before the register is read; false: no line, no count row.
    std::function<bool(Execucao&)> Condicao;
    // One row at most (per parent, for a child): an optional register.
    bool PrimeiraLinha = false;
    Contagem RegraContagem = Contagem::Sempre;
    // A buffered statement left open until the run ends (0000, whose columns later steps read).
    bool ManterAberta = false;
    // Run after each line is written, with the statement on that row (collections into keys).
    std::function<void(Execucao&, sql::Query&)> PorLinha;
    // Run for each line once its children are read: the columns of Guardadas (server text, null
    // as nullopt) and the number of lines its children wrote under it.
    QStringList Guardadas;
    std::function<void(Execucao&, const QHash<QString, std::optional<QString>>&, qint64)> AposFilhos;
    std::vector<Registro> Filhos;

    QString NomeConsulta() const { return Consulta.isEmpty() ? QStringLiteral("Q_Registro") + Codigo : Consulta; }
};

// A block of the file besides 0 and 9: its opening record X001 (statement "Q_Registro" + X001,
// 2 fields), its registers, its closing record X990.
struct Bloco {
    QString Letra;  // "B", "C", … "1"
    // Whether the block is in the file at all; false: no X001, no X990, no count rows. Empty:
    // always.
    std::function<bool(Execucao&)> Presente;
    // Whether the block has data: bound as tem_movimento to the X001 statement when it takes it.
    std::function<bool(Execucao&)> TemMovimento;
    // Before the opening record (the block's top statements opened to decide its movement).
    std::function<void(Execucao&)> Antes;
    std::vector<Registro> Registros;
    // The closing record is written through this statement with QTD_LIN_<letter> bound (K990);
    // empty: written by hand.
    QString ConsultaEncerramento;

    QString Abertura() const { return Letra + QStringLiteral("001"); }
    QString Encerramento() const { return Letra + QStringLiteral("990"); }
};

// One step of the run, by name; a layout's block work fills the steps' contents.
// A step may be made of named parts, run in order after its own work, that a layout replaces or
// drops one by one.
struct Passo {
    QString Nome;
    std::function<void(Execucao&)> Executa;
    std::vector<Passo> Partes = {};

    // The part of that name; null when the step has none.
    Passo* Parte(const QString& nome);
    // Drops the part of that name; false when the step has none.
    bool RetiraParte(const QString& nome);
};

class Perfil {
public:
    QString Codigo;   // "018"
    QString Titulo;   // the exporter window's caption
    // COD_VER of 0000, bound as :cod_ver.
    std::function<QString(const Entradas&)> CodVer;
    // Statement folders in search order (resource folders such as ":/efd/sql/018").
    QStringList Pastas;
    // Companies whose documents the queries read, bound as :escopo_grupo to
    // torva_fis.grupo_empresas: 'R' registration group, 'C' CNPJ group, 'E' the company alone,
    // 'L' the companies of the run's list (IN-list key 1, filled from Entradas::Empresas).
    QString EscopoGrupo = QStringLiteral("R");
    // The H010 item editor's grid shows the ownership and the third party ("Tipo Estoque",
    // "Entidade Terceiro") where its statement returns them, and fits its columns to its width;
    // off, neither.
    bool GradeInventarioTerceiros = true;
    // Shown after any failure of the run, before its error goes on; empty: none.
    QString MensagemFalha = QStringLiteral("Erro ao tentar gerar o arquivo!");
    // Named SQL blocks switched per statement before it is prepared: name -> on/off.
    QMap<QString, QMap<QString, bool>> BlocosSQL;
    // Before each opening of a statement, after its parameters are bound (BeforeOpen).
    QMap<QString, std::function<void(Execucao&, sql::Query&)>> AntesDeAbrir;
    // IN-list keys cleared when the run starts, in this order.
    std::vector<int> ChavesLimpas;
    // The run, step by step.
    std::vector<Passo> Passos;
    // Registers of block 0, by the step that writes them.
    QMap<QString, std::vector<Registro>> RegistrosBloco0;
    // Blocks between 0 and 9, in file order.
    std::vector<Bloco> Blocos;
    // Statements the steps open besides the registers' (checks, collection passes, block 9).
    QStringList OutrasConsultas;
    // Statements a collection pass reads whole before their register writes them (few rows a
    // month): the engine reads them buffered, through one prepared statement, so the run plans
    // each once rather than at each read.
    QStringList LidasDuasVezes;

    // The step of that name; an unknown name is a fault of the profile and raises.
    Passo& PassoNomeado(const QString& nome);
    const Passo& PassoNomeado(const QString& nome) const;
    Bloco& BlocoNomeado(const QString& letra);
    // A register of the tree (block 0's steps and the blocks'), at any depth, by its code; null
    // when the profile writes none.
    Registro* RegistroNomeado(const QString& codigo);
    const Registro* RegistroNomeado(const QString& codigo) const;
    // Drops a register and its children from the tree; false when the profile writes none.
    bool RetiraRegistro(const QString& codigo);
    // Drops a block between 0 and 9 with its registers; an unknown letter is a fault of the
    // profile and raises.
    void RetiraBloco(const QString& letra);
    // Every statement name the profile reads (register tree, blocks and the engine's own).
    QStringList Consultas() const;
    // The text of a statement along the folders, its named blocks switched.
    QString TextoConsulta(const QString& nome) const;
};

}  // namespace efd
