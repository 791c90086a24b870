#pragma once
// Shared routines every window uses to reach the database and its shared work tables: single
// values, the configuration row, the session's user, company and server time, sequences, the
// IN-list work table, the audit log, named SQL blocks, the state-registration check and the
// host's session parameters.
//
// Each routine that touches the database runs one statement through a temporary query on the
// module's link "Data_Base" (sql::Database::Find) and frees it; database errors go to the caller
// as sql::DatabaseError unless a routine says otherwise. No routine commits the caller's work.

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace sql {
class Database;
class Query;
}

// Module-wide audit switch read by GravaLogAuditoria: false when the module is loaded; the list
// window base and the exporters set it; nothing sets it back.
extern bool AuditoriaHabilitada;

// Writes one row into TORVA.LOG_TORVA (user, server time, Form, Acao, Observacao) when the
// configuration column ativa_log_auditoria equals 0, the database user is not "TORVA" and
// AuditoriaHabilitada is set. The row belongs to the caller's work: in autocommit it stands on
// its own, inside the caller's transaction it commits or rolls back with it. A failed insert
// never fails the caller and never spoils its transaction; it is reported on standard error.
void GravaLogAuditoria(QString& Observacao, const QString& Acao, const QString& Form);
// The same on a given connection (a run's own), inside its transaction when one is open.
void GravaLogAuditoria(sql::Database& Banco, QString& Observacao, const QString& Acao, const QString& Form);

// Before an exporter writes a file from a closed assessment: when the period's documents no
// longer give the totals that closing froze (a document added, changed or removed after
// closing), raises ui::Error with "Atenção! Os documentos do período foram alterados depois do
// fechamento da apuração. Reabra a apuração e apure novamente."; when the assessment's summary
// (its items, the previous period's carried credit) no longer gives the frozen summary, with
// "Atenção! Os lançamentos da apuração foram alterados depois do seu fechamento. ..."; either
// with the first differing total and both values. An open assessment, or one that agrees,
// passes. Read on the given connection, inside the run's transaction when one is open.
void ConfereApuracaoFechada(sql::Database& Banco, qint64 IdApuracao);
// The same for the company's monthly assessments (type 'P') of the period, for the exporters
// that find their assessment by company and period.
void ConfereApuracaoFechada(sql::Database& Banco, int CodigoEmpresa, const QDate& DataInicial, const QDate& DataFinal);

// "<Todas>" for a code of 0 or less; else the company's name with a to z in capitals (other
// letters, such as c-cedilla, unchanged); empty when there is no such company.
QString BuscaNomeEmpresa(double CodigoEmpresa);

// The logo of the session's current company; a null image when there is none or it cannot be
// read (no message).
QImage BuscaLogotipoEmpresa();

// The database user of the session (in capitals, as the original database reported it).
QString BuscaUsuarioBanco();

// First column of the first row of "SELECT Campo FROM Tabela WHERE CampoChave = :1" (plus
// "AND (Filtro)" when Filtro is not empty), the key bound as its text; null when no row.
// Tabela, Campo, CampoChave and Filtro are fixed texts of the calling code: never user input.
QVariant BuscaValor(const QString& Tabela, const QString& Campo, const QString& CampoChave, const QString& Filtro,
                    const QVariant& Chave);

// The column of the first row of TORVA.CONFIG_TORVA; null when the table is empty. Coluna is a
// fixed name of the calling code. An unknown column is a database error for the caller.
QVariant BuscaConfiguracao(const QString& Coluna);

// The session's current company as an integer (0 when none is set).
QVariant BuscaEmpresaAtual();

// Next value of the named sequence (name trimmed, passed as a bound value), exact as a 64-bit
// integer. A sequence that does not exist raises "Sequence <name> não existe!"; any other failure
// is raised as it is.
qint64 ProximoSequencial(const QString& Sequence);

// Enables or locks the controls inside Container, depth first in the container's order: plain
// and data-aware edit boxes become read-only (or writable again); other edit controls, buttons,
// check boxes, radio groups, date edits, lookup combo boxes and grids are disabled (or enabled);
// labels, panels, page controls and the rest stay as they are (containers are only walked).
void HabilitaControles(QWidget* Container, bool Habilitar);

// The server's date and time.
QDateTime DataHoraServidor();

// Whether the current record of Query holds a change: false for a missing or closed query or one
// without a current record; a blob counts when it was assigned, any other field counts in edit
// state when its text differs from the text of its old value (null and empty text are equal),
// in insert state when it is not null. Calculated fields never count.
bool RegistroAlterado(sql::Query* Query);

// Clears the caller's key of the IN-list work table (the session's own rows).
void ApagaClausulaIN(int Chave);

// One row of the IN-list work table: 16- and 32-bit integers, bytes, floats and doubles go to
// NUMERO, dates and date-times to DATA, texts to CARACTER, each bound with its own type. Any
// other type (null, Boolean, 64-bit integer, unsigned 16-bit and wider) raises
// "Tipo de dado inválido!" and inserts nothing: pass an int or a double, not a qint64.
void GravaClausulaIN(int Chave, const QVariant& Valor);

// Every occurrence of De replaced by Para, left to right; inserted text is not searched again.
// Case-sensitive; an empty De changes nothing.
QString SubstituiTexto(const QString& Texto, const QString& De, const QString& Para);

// The lines of Texto (split at CR LF, CR or LF), each trimmed, joined by one blank, trimmed.
QString UneLinhas(const QString& Texto);

// The state-registration check: 0 for "ISENTO" without asking; otherwise the dots are removed
// and the check's own answer is returned (1 = invalid, anything else valid).
int ValidaInscricaoEstadual(const QString& IE, const QString& UF);

// The check ValidaInscricaoEstadual calls (by default the one of platform/inscricao). With none
// set, ValidaInscricaoEstadual raises "DllInscE32.Dll Checagem Inscrição Estadual não carregada".
using FuncaoConsisteInscricao = int (*)(const char* ie, const char* uf);
void DefineConsisteInscricao(FuncaoConsisteInscricao Funcao);

// Switches the named SQL blocks of the query's statement on (Ativar) or off. Active block:
// "/*N(I)*/" piece "/*N(F)*/". Inactive block: "/*N(R)" piece "N(R)*/", one comment, every ":"
// of it doubled so no parameter is seen there. Every block of each name is switched; a name
// without blocks changes nothing; bound parameter values stay.
void AlternaBlocosSQL(sql::Query& Query, const QStringList& Nomes, bool Ativar);
// The same on a statement text.
QString AlternaBlocosTexto(const QString& Texto, const QStringList& Nomes, bool Ativar);

// The host's "*BDE*" session-parameter rows of this session as lines "KEY=VALUE" each ended by
// CR LF (ordered by N_VALUE); the rows are deleted afterwards.
QString LeParametrosSessaoBDE();

// SeVerdadeiro when Condicao converts to true, else SeFalso.
QVariant Iif(const QVariant& Condicao, const QVariant& SeVerdadeiro, const QVariant& SeFalso);
