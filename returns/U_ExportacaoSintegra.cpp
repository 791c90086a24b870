/*
 * Builds the Sintegra file, a text of 126-character records, from a set of database queries, and
 * puts it in place together with up to two inconsistency files. The window collects the options
 * and hands them to a run object, whose Executa reads the record types one after another inside
 * one transaction and keeps the lines in memory. Grava checks and counts the lines by type, and
 * the closing type 90 is built from those counts, so it has to come last. After the commit the
 * files are written beside their targets and swapped in by a note of steps that a later run can
 * finish.
 */
#include "U_ExportacaoSintegra.h"

#include "U_Fabricas.h"
#include "U_Funcoes.h"
#include "U_FuncoesTexto.h"
#include "U_SintegraCampos.h"
#include "U_RetornoComum.h"
#include "U_TextoSQL.h"

#include "sql/Database.h"
#include "sql/Query.h"
#include "sql/Transaction.h"
#include "textfile/TextFile.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QSaveFile>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <mutex>

#include <signal.h>
#include <unistd.h>

using namespace SintegraCampos;

using retornos::Texto;
using retornos::Valor;

namespace {

// The width of a record in characters, checked in Grava and, for the two lines of type 90, in
// Registro90. The positions handed to the sorting count from 0 within this width, so a field whose
// size changes moves the ones behind it.
const int TamanhoRegistro = 126;

// Declared ahead because Executa calls it long before its body. The unnamed namespaces of one
// source file are one and the same, so this is the function defined further down.
void ConfereAlvo(const QString& Digitado);

const QStringList& Pastas()
{
    // A function-local static is built at the first call and shared by the later ones, so the
    // reference returned stays valid until the program ends.
    static const QStringList p{QStringLiteral(":/returns/sql/U_ExportacaoSintegra")};
    return p;
}



// A text of the register, null and blank alike (the original database keeps no empty text).
QString OuPadrao(const QString& texto, const QString& padrao)
{
    // The test trims but the result does not: a text with content comes back with its outer
    // blanks, so callers still pass it through their own cleaning and cutting.
    return texto.trimmed().isEmpty() ? padrao : texto;
}

// Identifies a document by number, series and the date in the column named. The result goes to
// TLinhaFixa as the line's description and takes no part in the record's 126 characters.
QString ChaveLinha(sql::Query& q, const char* data)
{
    return ChaveDocumento(Valor(q, "DOCUMENTO"), Valor(q, "SERIE"), q.FieldByName(QString::fromLatin1(data)).AsDate());
}

// Lines of one type put in the order of the values as written (positions from 0), keeping the
// query's order (document, item) among equal ones.
struct LinhaOrdenada {
    // Pushed empty and filled by Ordena, which appends to it; a list must therefore be given to
    // Ordena once. Registro54 leaves it empty and sorts by index instead.
    QString chave;
    // The finished record; the sort key is cut out of its text, not out of the query's values.
    TLinhaFixa linha;
};
// Sorting works on the text as written, after cutting and padding, so the order matches what a
// reader of the file sees even where the database would compare the raw values differently.
void Ordena(std::vector<LinhaOrdenada>& linhas, std::initializer_list<std::pair<int, int>> posicoes)
{
    // Each piece has a fixed width, so joining them end to end compares field by field in the
    // order listed. With {30, 8} and {49, 4}, date 20240131 and CFOP 1102 give the key
    // "202401311102".
    for (auto& l : linhas)
        for (const auto& [inicio, tamanho] : posicoes)
            l.chave += l.linha.Texto().mid(inicio, tamanho);
    // The sort has to be the stable one: with std::sort, lines with equal keys could change places
    // and the query's order among them would be lost.
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const LinhaOrdenada& a, const LinhaOrdenada& b) { return a.chave < b.chave; });
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The run

TExecucaoSintegra::TExecucaoSintegra(sql::Database& banco, TOpcoesSintegra opcoes)
    : banco_(banco), opcoes_(std::move(opcoes))
{
    // Registers the embedded SQL texts, which Prepara loads by name. FormCreate does the same,
    // because the window reads a query of its own before a run exists.
    Q_INIT_RESOURCE(returns_sql);
}

// The types that count towards the grand total of type 90. A type given to Grava but absent from
// this list would be in the file and not in the total.
const QStringList& TExecucaoSintegra::Tipos()
{
    // Types 10 and 11 enter the grand total without a total of their own in type 90. No method
    // here writes type 60, so its count stays zero, yet it is still listed there.
    static const QStringList t{"10", "11", "50", "51", "53", "54", "60", "61", "70", "71",
                               "74", "75", "76", "77", "85", "86", "88"};
    return t;
}

int TExecucaoSintegra::Contagem(const QString& tipo) const
{
    // Looked up with find, not with [], so that asking for a type without lines gives 0 and adds
    // no entry to the map, which a const method could not do anyway.
    auto it = contagens_.find(tipo);
    return it == contagens_.end() ? 0 : it->second;
}

// The one way into the file for types 10 to 88. Type 90 goes around it, because its lines are
// written after the counts have been summed.
void TExecucaoSintegra::Grava(const QString& tipo, const TLinhaFixa& linha)
{
    // The width is checked before the line is stored, so a line refused here is neither kept nor
    // counted.
    linha.ConfereTamanho(TamanhoRegistro);
    linhas_.push_back(linha);
    ++contagens_[tipo];
}

// Loads a query by name and fills in whichever of the known parameters its text contains, so one
// method serves queries with different needs. A new parameter name in an SQL text has to be added
// here as well, or it stays without a value.
void TExecucaoSintegra::Prepara(sql::Query& q, const QString& nome) const
{
    q.SetSQL(TextoSQL(nome, Pastas()));
    // Asking first keeps the code from setting a parameter that the query at hand does not have.
    auto tem = [&q](const char* p) { return q.FindParam(QString::fromLatin1(p)) != nullptr; };
    if (tem("codigo_empresa"))
        q.ParamByName(QStringLiteral("codigo_empresa")).SetInteger(opcoes_.v_empresa);
    if (tem("grupo")) {
        // The array setter is given optional values, so the plain codes are wrapped first; each
        // element holds a value.
        std::vector<std::optional<qint64>> codigos(grupo_.begin(), grupo_.end());
        q.ParamByName(QStringLiteral("grupo")).SetIntegerArray(codigos);
    }
    // matriz_ and grupo_ are set by ConfereInformante. A query with either parameter therefore has
    // to be prepared after that method has got that far.
    if (tem("codigo_matriz"))
        q.ParamByName(QStringLiteral("codigo_matriz")).SetInteger(matriz_);
    if (tem("data_inicial"))
        q.ParamByName(QStringLiteral("data_inicial")).SetDate(opcoes_.v_data_inicial);
    if (tem("data_final"))
        q.ParamByName(QStringLiteral("data_final")).SetDate(opcoes_.v_data_final);
    if (tem("saida"))
        q.ParamByName(QStringLiteral("saida")).SetString(opcoes_.saida());
    if (tem("entrada"))
        q.ParamByName(QStringLiteral("entrada")).SetString(opcoes_.entrada());
    if (tem("uf"))
        q.ParamByName(QStringLiteral("uf")).SetString(opcoes_.uf.trimmed());
    if (tem("data_base"))
        q.ParamByName(QStringLiteral("data_base")).SetDate(opcoes_.data_base);
    // "N" from the start of the run until Registro74 finds inventory rows, then "S". The value a
    // query gets depends on whether it is prepared before or after that method.
    if (tem("registro_74"))
        q.ParamByName(QStringLiteral("registro_74")).SetString(registro_74);
    // The GRF flag; the types without GRF lines read the non-GRF one under the same name.
    if (tem("registro_88_grf")) {
        // The queries that receive the flag reversed. They are matched by their full name, so a
        // renamed query has to be renamed here too.
        static const QStringList naoGRFs{QStringLiteral("Q_Registro53"), QStringLiteral("Q_Registro61"),
                                         QStringLiteral("Q_Registro70"), QStringLiteral("Q_Registro71"),
                                         QStringLiteral("Q_Registro76"), QStringLiteral("Q_Registro77"),
                                         QStringLiteral("Q_Registro85"), QStringLiteral("Q_Registro86"),
                                         QStringLiteral("Q_Registro8801"), QStringLiteral("Q_Registro8802"),
                                         QStringLiteral("Q_Registro88ST")};
        const bool naoGRF = naoGRFs.contains(nome);
        // The inequality of two booleans is an exclusive or. With the GRF option on, a query
        // outside the list gets 1 and one in it gets 0; with the option off, the first gets 0 and
        // the second 1.
        q.ParamByName(QStringLiteral("registro_88_grf")).SetInteger(opcoes_.Tipo88GRF != naoGRF ? 1 : 0);
    }
}

// Settles who the file is for, then refuses a run that could not be finished properly. The steps
// have a fixed order: the group first, as Prepara may bind it, then the head company, then the
// registration check on the row type 10 will use.
void TExecucaoSintegra::ConfereInformante()
{
    // The window makes the same check, but a run can also be created without it, and type 74
    // writes this date into each of its lines.
    if (opcoes_.Tipo74 && !opcoes_.data_base.isValid())
        throw ui::Error(QStringLiteral("Informe a Data Base do inventário para gerar o Tipo 74!"));
    grupo_ = retornos::GrupoInscricao(banco_, opcoes_.v_empresa);
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_Matriz"));
    q.Open();
    // The code is kept for the codigo_matriz parameter of later queries and for the messages,
    // which name this company and not the one chosen in the options.
    matriz_ = int(q.FieldByName(QStringLiteral("CODIGO_MATRIZ")).AsInteger());
    sql::Query e(banco_);
    Prepara(e, QStringLiteral("Q_Registro10"));
    e.Open();
    const QVariant inscricao = Valor(e, "INSCRICAO_ESTADUAL");
    // Checked before the first record is built, so a bad registration is reported with its value
    // and company instead of failing in the middle of the file.
    if (!InscricaoInformanteValida(inscricao))
        throw ui::Error(QStringLiteral("A inscrição estadual \"%1\" da empresa %2 contém caracteres que não são "
                                       "números, \".\" ou \"-\". Corrija o cadastro da empresa!")
                            .arg(inscricao.toString().trimmed())
                            .arg(matriz_));
}

// The order of the calls is the order of the lines in the file, since each method appends to the
// same list. Several calls also rely on what an earlier one left, so they cannot be moved freely.
void TExecucaoSintegra::Executa()
{
    // The state of a previous call is cleared first, so the same object can run again without
    // carrying over old lines or counts.
    contagens_.clear();
    linhas_.clear();
    inconsistencias54_.clear();
    inconsistencias71_.clear();
    ChavesExportacao.clear();
    registro_74 = QStringLiteral("N");
    // Done before the queries, so an unusable path is reported at once and not after the whole
    // database has been read. GravaArquivos repeats the check.
    ConfereAlvo(opcoes_.v_arquivo);

    // One snapshot for the whole file: the counts of type 90 and the lines agree.
    sql::Transaction transacao(banco_, banco_.TransactionOpen() ? sql::IsolationLevel::Default
                                                                : sql::IsolationLevel::RepeatableRead);
    // Everything below prepares queries with the group and head company found here.
    ConfereInformante();
    Registro10();
    Registro11();
    Registro50();
    Registro51();
    Registro53();
    if (opcoes_.Tipo54_75)
        Registro54();
    Registro61();
    Registro70();
    Registro71();
    if (opcoes_.Tipo74)
        Registro74();
    // Must follow type 74: its query is prepared with registro_74 as Registro74 has left it.
    if (opcoes_.Tipo54_75)
        Registro75();
    Registro76();
    Registro77();
    Registro85();
    GravaChave3(ChavesExportacao);
    Registro86();
    Registro88();
    // Needs the counts of all the other types, so nothing may be passed to Grava after it.
    Registro90();
    transacao.Commit();
    // By now the lines are in memory and no further query is needed, so the slower work on the
    // disk happens with the transaction already closed.
    GravaArquivos();
}

void TExecucaoSintegra::GravaChave3(const QStringList& numeros)
{
    sql::Query q(banco_);
    // The delete runs for an empty list too, so the key 3 rows of an earlier run do not stay
    // behind.
    q.SetSQL(QStringLiteral("DELETE FROM torva.clausula_in WHERE chave = 3"));
    q.ExecSQL();
    if (numeros.isEmpty())
        return;
    std::vector<std::optional<QString>> valores(numeros.begin(), numeros.end());
    // unnest turns the array into one row per element, so the whole list goes in with a single
    // statement, however long it is.
    q.SetSQL(QStringLiteral("INSERT INTO torva.clausula_in (chave, caracter) SELECT 3, unnest(:caracteres)"));
    q.ParamByName(QStringLiteral("caracteres")).SetStringArray(valores);
    q.ExecSQL();
}

namespace {

// Both values go into one arg call, which replaces them in a single pass. With two chained calls,
// a path containing "%2" would be mistaken for the place of the reason.
QString Falha(const QString& alvo, const QString& motivo)
{
    return QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(alvo, motivo);
}

// A name in the main file's folder (the side files and the waiting files live there).
QString NaPasta(const QString& principal, const QString& nome)
{
    // The folder is made absolute first, so a relative name and its full path lead to the same
    // neighbour: with "/dados/s.txt" and the name "x" the result is "/dados/x".
    return QDir(QFileInfo(principal).absolutePath()).filePath(nome);
}

// The folder's limit for one name (255 bytes on the usual file systems).
long LimiteNome(const QString& pasta)
{
    // pathconf returns -1 both on failure and when the system states no limit; either way the
    // usual 255 is taken.
    const long n = ::pathconf(QFile::encodeName(pasta).constData(), _PC_NAME_MAX);
    return n > 0 ? n : 255;
}

// The target as the user typed it, refused before anything is written when no file can take its
// place: a folder (or a path ending in "/"), a name longer than the system takes, a folder that
// does not exist; and neither it nor a side file may be anything but a plain file.
void ConfereAlvo(const QString& digitado)
{
    // The untouched text may carry blanks around it. The trimmed form is what is checked and what
    // the messages show.
    const QString t = digitado.trimmed();
    if (t.isEmpty())
        throw ui::Error(QStringLiteral("Informe o caminho do arquivo."));
    const QFileInfo a(t);
    // The ending is tested apart from isDir, because "novo/" names a folder even when none of that
    // name exists yet.
    if (t.endsWith(u'/') || a.isDir())
        throw ui::Error(Falha(t, QStringLiteral("é uma pasta; informe o nome do arquivo.")));
    const QString pasta = a.absolutePath();
    // No folder is created here: a mistyped path is reported instead of growing a new folder.
    if (!QFileInfo(pasta).isDir())
        throw ui::Error(Falha(t, QStringLiteral("a pasta %1 não existe.").arg(pasta)));
    // The limit counts bytes, not characters: in UTF-8 "ação.txt" has 8 characters and 10 bytes,
    // so a name that looks short enough may still be refused.
    const qsizetype bytes = QFile::encodeName(a.fileName()).size();
    const long limite = LimiteNome(pasta);
    if (bytes > limite)
        throw ui::Error(Falha(t, QStringLiteral("o nome do arquivo tem %1 bytes, e o sistema aceita no máximo %2.")
                                     .arg(bytes)
                                     .arg(limite)));
    // The two side files are checked with the main one, since they will be replaced or deleted in
    // the same swap; a folder under one of their names would stop it halfway.
    const QString alvos[] = {t, NaPasta(a.absoluteFilePath(), ArquivoInconsistencia54),
                             NaPasta(a.absoluteFilePath(), ArquivoInconsistencia71)};
    for (const QString& alvo : alvos) {
        const QFileInfo f(alvo);
        // A target that does not exist yet is the normal case for a first run; the rename creates
        // it.
        if (!f.exists())
            continue;
        if (f.isDir())
            throw ui::Error(Falha(alvo, QStringLiteral("é uma pasta.")));
        // A device or a pipe is refused because the rename would put an ordinary file in its
        // place.
        if (!f.isFile())
            throw ui::Error(Falha(alvo, QStringLiteral("não é um arquivo comum.")));
    }
}

// A run's waiting files and its note sit hidden beside the main file under a short name of their
// own, a prefix and a digest of the main file's name: the target's name may be as long as the
// system allows, and two main files of one folder keep apart.
QString Prefixo(const QString& principal)
{
    const QFileInfo a(principal);
    // Hashing the name gives the same result on each run, which is how a later run finds what an
    // interrupted one left. Sixteen hex digits keep it short: with the 10 characters of
    // ".sintegra-" and the 6 of ".troca" the longest fixed name has 32.
    const QByteArray h =
        QCryptographicHash::hash(QFile::encodeName(a.fileName()), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral(".sintegra-") + QString::fromLatin1(h);
}

// What a run of the main file left waiting (its note apart): files it had not put in place yet,
// and the pieces of a write that never ended.
void LimpaEspera(const QString& principal)
{
    // The note is spared because it is the record of a swap under way. Callers must have dealt
    // with it before: while its steps are still open, the waiting files are the new result and may
    // not be removed.
    const QString prefixo = Prefixo(principal);
    const QDir pasta(QFileInfo(principal).absolutePath());
    // Hidden files have to be asked for, as the names begin with a dot. The prefix holds the
    // digest of one main file, so what other exports in the same folder left waiting is not
    // touched.
    for (const QString& nome :
         pasta.entryList({prefixo + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System))
        if (nome != prefixo + QStringLiteral(".troca"))
            QFile::remove(pasta.filePath(nome));
}

// The last parameter serves the message alone: it lets the caller name the file as the user knows
// it, not the waiting file. errno is read right after the failed call, before other code can
// change it.
void Renomeia(const QString& de, const QString& para, const QString& nome)
{
    // rename(2) replaces the target in one step.
    if (std::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) != 0)
        throw ui::Error(Falha(nome, ui::SystemReason(QString::fromLocal8Bit(std::strerror(errno)))));
}

void Apaga(const QString& caminho)
{
    // A file that is already gone counts as done. That makes a "D" step repeatable when an
    // interrupted swap is gone through again.
    if (QFileInfo::exists(caminho) && !QFile::remove(caminho))
        throw ui::Error(QStringLiteral("Não foi possível apagar o arquivo de inconsistência anterior %1.").arg(caminho));
}

// Termination signals (Ctrl+C, kill, a closed terminal) that arrive while the files are swapped
// wait until the swap is over, so the program ends with the new files in place, never with a mix.
// The first run to enter puts the catcher in, the last to leave puts the previous handlers back
// and passes on what came meanwhile.
class AdiaTermino {
public:
    // Only the first of several overlapping runs installs the catcher. A second one doing so would
    // save the catcher itself as the "previous" handler, and the real ones could not be restored.
    AdiaTermino()
    {
        std::lock_guard<std::mutex> t(trava_);
        if (dentro_++ > 0)
            return;
        // The empty braces set the whole structure to zero, so no flags are in force; just the
        // handler and an empty signal mask are then filled in.
        struct sigaction sa {};
        sa.sa_handler = &Anota;
        sigemptyset(&sa.sa_mask);
        for (std::size_t i = 0; i < std::size(Sinais); ++i)
            sigaction(Sinais[i], &sa, &anteriores_[i]);
    }
    // Runs on every way out of the swap, an exception included, so the process does not stay deaf
    // to termination signals.
    ~AdiaTermino()
    {
        int sinal = 0;
        {
            // The block ends before the signal is raised, so the lock is already free when a
            // restored handler ends the program or runs code of its own.
            std::lock_guard<std::mutex> t(trava_);
            if (--dentro_ > 0)
                return;
            for (std::size_t i = 0; i < std::size(Sinais); ++i)
                sigaction(Sinais[i], &anteriores_[i], nullptr);
            // Taken and cleared after the old handlers are back, so a signal noted up to that
            // moment is still passed on. Just one number is kept: of several signals the last one
            // counts.
            sinal = recebido_;
            recebido_ = 0;
        }
        // Zero means that nothing arrived. Raising the signal again gives it the effect it would
        // have had without the delay, through the handler just restored.
        if (sinal)
            std::raise(sinal);
    }
    // A copy would run the destructor without having run the counting constructor, and dentro_
    // would reach zero while a swap is still going on.
    AdiaTermino(const AdiaTermino&) = delete;
    AdiaTermino& operator=(const AdiaTermino&) = delete;

private:
    // The position in this list is also the index into anteriores_, so saving and restoring must
    // go through it in the same way.
    static constexpr int Sinais[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    // A signal handler may do very little; storing into a sig_atomic_t is among what is allowed.
    // It takes no lock, since the code it interrupts may be holding it.
    static void Anota(int sinal) { recebido_ = sinal; }
    // Guards the counter and the saved handlers against runs on other threads. All four fields are
    // static because signal handling belongs to the process, not to one object.
    static inline std::mutex trava_;
    // How many objects of this class are alive now; handlers change when it leaves zero and when
    // it returns to it.
    static inline int dentro_ = 0;
    // The handlers found on entry, written by the first object and put back by the last.
    static inline struct sigaction anteriores_[std::size(Sinais)];
    // volatile, because it changes outside the normal flow of the program and must be read afresh
    // each time.
    static inline volatile std::sig_atomic_t recebido_ = 0;
};

}  // namespace

// The path depends on the main file's name alone, so a new process can tell from the path whether
// a swap was cut short.
QString TExecucaoSintegra::NotaTroca(const QString& arquivo)
{
    return NaPasta(arquivo, Prefixo(arquivo) + QStringLiteral(".troca"));
}

// Part 0 is the main file, 1 the inconsistencies of type 54 and 2 those of type 71.
QString TExecucaoSintegra::Espera(const QString& arquivo, int parte)
{
    return NaPasta(arquivo, Prefixo(arquivo) + u'.' + QString::number(parte));
}

// The note lists the steps, one a line: "R" with the new file and its target, or "D" with a side
// file this result has not. Each step can be repeated, so a run that stopped anywhere is finished
// by repeating them all; without a note, new files left waiting never became a result.
void TExecucaoSintegra::CompletaTroca(const QString& arquivo)
{
    // The path is made absolute before the names are derived, so that a relative path here and the
    // full one in GravaArquivos lead to the same note.
    const QString principal = QFileInfo(arquivo.trimmed()).absoluteFilePath();
    const QString nota = NotaTroca(principal);
    if (QFileInfo::exists(nota)) {
        QFile f(nota);
        if (!f.open(QIODevice::ReadOnly))
            throw ui::Error(QStringLiteral("Não foi possível ler %1.").arg(nota));
        // The note ends with a line break; skipping empty parts keeps that from counting as a
        // step.
        const QStringList passos = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
        f.close();
        AdiaTermino adia;
        for (const QString& p : passos) {
            const QStringList c = p.split(u'\t');
            // A waiting file that no longer exists was already renamed before the interruption, so
            // its step is passed over. That is what makes an "R" step repeatable.
            if (c.value(0) == u"R" && c.size() == 3 && QFileInfo::exists(c[1]))
                Renomeia(c[1], c[2], c[2]);
            else if (c.value(0) == u"D" && c.size() == 2)
                Apaga(c[1]);
        }
        // Reached when each step has gone through. A step that raises leaves the note where it is,
        // and the next call starts again from it.
        QFile::remove(nota);
    }
    // Comes after the steps on purpose: cleaning first would delete the very files the note still
    // has to put in place.
    LimpaEspera(principal);
}

// Works in three stages: write the new files under waiting names, commit the note, then carry out
// the steps. Up to the note an error leaves the previous result whole; after it, an interrupted
// swap is completed by CompletaTroca.
void TExecucaoSintegra::GravaArquivos()
{
    // Checked again: the target may have changed while the records were read.
    ConfereAlvo(opcoes_.v_arquivo);
    // Two forms of the same path: the one typed is for the messages, the absolute one for the work
    // on the disk.
    const QString digitado = opcoes_.v_arquivo.trimmed();
    const QString principal = QFileInfo(digitado).absoluteFilePath();
    // A run that stopped while swapping is finished before this one starts.
    CompletaTroca(principal);

    // Everything is written beside the targets first (the main file first, so that a folder that
    // takes no file is reported under the name typed); the targets change only afterwards.
    QStringList passos;
    // Follows the file being written, so that the handler below can name the right one in its
    // message.
    QString atual = digitado;
    try {
        textfile::Writer arquivo(Espera(principal, 0), textfile::Unmappable::Replace);
        // The last line is left out because WriteLast handles it. The bound is written as i + 1 <
        // size so that it would not wrap around on an empty list, size() being unsigned.
        for (std::size_t i = 0; i + 1 < linhas_.size(); ++i)
            arquivo.Write(linhas_[i].Linha());
        // Registro90 has added its two lines before this point, so back() has an element to
        // return.
        arquivo.WriteLast(linhas_.back().Linha());
        arquivo.Commit();
        const QString laterais[] = {NaPasta(principal, ArquivoInconsistencia54), NaPasta(principal, ArquivoInconsistencia71)};
        // Index 0 goes with type 54 and index 1 with type 71, as in the list of targets above; the
        // waiting part is the index plus one, since part 0 is the main file.
        const QStringList* linhas[] = {&inconsistencias54_, &inconsistencias71_};
        for (int i = 0; i < 2; ++i) {
            const QString& alvo = laterais[i];
            if (linhas[i]->isEmpty()) {
                // A side file belongs to its run: one without lines this time goes.
                if (QFileInfo::exists(alvo))
                    passos << QStringLiteral("D\t") + alvo;
                continue;
            }
            // Set just before the writer is opened, so a failure to create the side file is
            // already reported under its own name.
            atual = alvo;
            textfile::Writer escritor(Espera(principal, i + 1), textfile::Unmappable::Replace);
            for (const QString& t : *linhas[i])
                escritor.WriteLine(t);
            escritor.Commit();
            // The step goes on the list after the commit, so the note can name no file that was
            // not fully written.
            passos << QStringLiteral("R\t%1\t%2").arg(Espera(principal, i + 1), alvo);
        }
        // The main file last: until it changes, a reader sees the previous result's main file.
        passos << QStringLiteral("R\t%1\t%2").arg(Espera(principal, 0), principal);
    } catch (const textfile::Error& e) {
        // No target has been touched yet, so dropping the waiting files takes the folder back to
        // where it was.
        LimpaEspera(principal);
        throw ui::Error(Falha(atual, e.SystemText.isEmpty() ? e.Message() : ui::SystemReason(e.SystemText)));
    } catch (...) {
        // Errors of other kinds need the same cleaning but keep their own message, hence the plain
        // rethrow.
        LimpaEspera(principal);
        throw;
    }

    // Created before the note, so that a termination signal cannot fall between the note and the
    // steps it lists. It stays until the note is removed at the end of the method.
    AdiaTermino adia;
    // The note is the point of no return: from it on the new three are the result.
    {
        // QSaveFile gives the note its final name at commit, so a reader finds it complete or not
        // at all. Half a note would lead to half a swap.
        QSaveFile nota(NotaTroca(principal));
        // The three ways to fail are tested in order and share one exit: the swap never began, so
        // the waiting files go and the old result stays.
        if (!nota.open(QIODevice::WriteOnly) || nota.write(passos.join(u'\n').toUtf8() + '\n') < 0 || !nota.commit()) {
            const QString motivo = ui::SystemReason(nota.errorString());
            nota.cancelWriting();
            LimpaEspera(principal);
            throw ui::Error(Falha(digitado, motivo));
        }
    }
    int passo = 0;
    for (const QString& p : passos) {
        // When set, it is called ahead of each step with 0, 1, 2 and so on, so a caller can act at
        // a chosen point of the swap.
        if (AntesDoPasso)
            AntesDoPasso(passo++);
        const QStringList c = p.split(u'\t');
        // Should a step fail here, the note remains on purpose: the next run finds it and finishes
        // the remaining steps before starting its own.
        if (c[0] == u"R")
            Renomeia(c[1], c[2], c[2] == principal ? digitado : c[2]);
        else
            Apaga(c[1]);
    }
    // Removed last. As long as it exists, the swap counts as unfinished.
    QFile::remove(NotaTroca(principal));
}

// ---- the records ----

void TExecucaoSintegra::Registro10()
{
    // The fields add up to 2 + 14 + 14 + 35 + 30 + 2 + 10 + 8 + 8 + 1 + 1 + 1 = 126, so a change
    // in one width has to be made good in another.
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_Registro10"));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        TLinhaFixa l(QStringLiteral("10"), QStringLiteral("empresa %1").arg(matriz_));
        l.Literal(u"10");
        l.Texto(QStringLiteral("CNPJ"), CnpjInformante(TextoLimpo(Texto(q, "CGC"))), 14, ExcessoTexto::Corta);
        l.Texto(QStringLiteral("Inscrição Estadual"), InscricaoInformante(Valor(q, "INSCRICAO_ESTADUAL"), Texto(q, "UF")), 14);
        l.Texto(QStringLiteral("Nome"), TextoLimpo(Texto(q, "RAZAO_SOCIAL")), 35, ExcessoTexto::Corta);
        l.Texto(QStringLiteral("Município"), TextoLimpo(Texto(q, "CIDADE")), 30, ExcessoTexto::Corta);
        l.Texto(QStringLiteral("UF"), TextoLimpo(Texto(q, "UF")), 2, ExcessoTexto::Corta);
        // The fax is padded with zeros on the right, as the file has always carried it.
        QString fax = SoDigitos(Texto(q, "FAX"));
        if (fax.isEmpty())
            fax = QStringLiteral("0");
        // Cut first, then filled, so the result has ten characters in both cases: "5566-7788"
        // becomes "5566778800". It goes through Texto because Numero would put the zeros in front.
        l.Texto(QStringLiteral("Fax"), fax.left(10).leftJustified(10, u'0'), 10);
        l.Data(QStringLiteral("Data inicial"), opcoes_.v_data_inicial, QStringLiteral("yyyyMMdd"));
        l.Data(QStringLiteral("Data final"), opcoes_.v_data_final, QStringLiteral("yyyyMMdd"));
        l.Literal(u"3");
        l.Numero(QStringLiteral("Natureza das operações"), opcoes_.ident_natureza, 1);
        // Everything but 1 is written as "2"; the window itself offers these two choices.
        l.Literal(opcoes_.FINALIDADE == 1 ? u"1" : u"2");
        Grava(QStringLiteral("10"), l);
    }
}

void TExecucaoSintegra::Registro11()
{
    // The widths are 2 + 34 + 5 + 22 + 15 + 8 + 28 + 12 = 126.
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_Registro11"));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        TLinhaFixa l(QStringLiteral("11"), QStringLiteral("empresa %1").arg(matriz_));
        l.Literal(u"11");
        // The street number travels inside the street field.
        l.Texto(QStringLiteral("Logradouro"), TextoLimpo(Texto(q, "ENDERECO") + u' ' + Texto(q, "NUMERO")), 34,
                ExcessoTexto::Corta);
        // The number has gone into the street above, so its own five digits stay at zero.
        l.Literal(u"00000");
        l.Texto(QStringLiteral("Complemento"), TextoLimpo(OuPadrao(Texto(q, "IDENTIFICACAO_EMPRESA"), QStringLiteral("S/N"))),
                22, ExcessoTexto::Corta);
        l.Texto(QStringLiteral("Bairro"), TextoLimpo(Texto(q, "BAIRRO")), 15, ExcessoTexto::Corta);
        // The hyphen has to go before the cut to 8: "12345-678" would otherwise lose its last
        // digit.
        l.Texto(QStringLiteral("CEP"), TextoLimpo(Texto(q, "CEP").remove(u'-')), 8, ExcessoTexto::Corta);
        l.Texto(QStringLiteral("Nome do contato"), TextoLimpo(OuPadrao(Texto(q, "DIRETOR"), QStringLiteral("X"))), 28,
                ExcessoTexto::Corta);
        // Zeros for a company without telephone, never an empty field.
        l.Numero(QStringLiteral("Telefone"), SoDigitos(Texto(q, "FONE")).left(12), 12);
        Grava(QStringLiteral("11"), l);
    }
}

// Runs a query, builds one line per row with the caller's function and passes the lines on in
// sorted order. The rows are collected first, so if building one of them raises, none of this type
// has been stored.
void TExecucaoSintegra::GravaOrdenado(const QString& tipo, const std::function<void(sql::Query&, TLinhaFixa&)>& monta,
                                      std::initializer_list<std::pair<int, int>> ordem, const QString& consulta)
{
    sql::Query q(banco_);
    // Without a name the query follows from the type: "50" leads to "Q_Registro50". The type 88
    // records share one type and therefore name their query.
    Prepara(q, consulta.isEmpty() ? QStringLiteral("Q_Registro") + tipo : consulta);
    q.Open();
    std::vector<LinhaOrdenada> linhas;
    for (; !q.Eof(); q.Next()) {
        TLinhaFixa l(tipo, ChaveLinha(q, "DATA"));
        // The type takes positions 0 and 1, so the caller's function starts writing at position 2.
        // The positions in the sort lists count these two characters.
        l.Literal(tipo);
        monta(q, l);
        linhas.push_back({QString(), l});
    }
    Ordena(linhas, ordem);
    for (const auto& l : linhas)
        Grava(tipo, l.linha);
}

namespace {

// The counterpart and the date of a document line (types 50, 51 and 53).
void Contraparte(sql::Query& q, TLinhaFixa& l, bool semEspacos)
{
    // Fills positions 2 to 39: 14 for the CNPJ, 14 for the registration, 8 for the date and 2 for
    // the state. That is why the date is sorted at position 30 in types 50, 51 and 53.
    const QString uf = Texto(q, "UF");
    CnpjContraparte(l, uf, Valor(q, "CPF_CNPJ"));
    InscricaoContraparte(l, uf, Texto(q, "TIPO_ENTIDADE"), Valor(q, "RG_INSCRICAO"), semEspacos);
    DataDocumento(l, q.FieldByName(QStringLiteral("DATA")).AsDate());
    l.Texto(QStringLiteral("UF"), TextoLimpo(uf), 2, ExcessoTexto::Corta);
}

// The issuer: "P" for the company's own document, "T" for one its counterpart issued.
QString Emitente(sql::Query& q)
{
    // Just an exact "T" counts as issued by the counterpart; a null or any other value gives "P".
    return Texto(q, "EMITENTE") == u"T" ? QStringLiteral("T") : QStringLiteral("P");
}

// Model (ComModelo), series, number and CFOP of a document line.
void Documento(sql::Query& q, TLinhaFixa& l, bool comModelo)
{
    // Starting at 40, the model puts the series at 42, the number at 45 and the CFOP at 51.
    // Without it, as in type 51, each moves two places to the left and the CFOP stands at 49.
    if (comModelo)
        l.Literal(Modelo(Texto(q, "ESPECIE"), Texto(q, "MODELO")));
    l.Literal(Serie(Valor(q, "SERIE")));
    NumeroDocumento(l, Valor(q, "DOCUMENTO"));
    Cfop(l, Valor(q, "CFOP"));
}

}  // namespace

void TExecucaoSintegra::Registro50()
{
    // Ordered by date, series, number, CFOP and rate as written.
    GravaOrdenado(
        QStringLiteral("50"),
        [](sql::Query& q, TLinhaFixa& l) {
            Contraparte(q, l, true);
            Documento(q, l, true);
            l.Literal(Emitente(q));
            // Five amounts of 13 characters follow the issuer at 55 and fill 56 to 120, so the
            // rate, the last field of the sort, begins at 121.
            Valor13(l, QStringLiteral("Valor total"), Valor(q, "VALOR_CONTABIL"));
            Valor13(l, QStringLiteral("Base de cálculo do ICMS"), Valor(q, "BASE_CALCULO_ICMS"));
            Valor13(l, QStringLiteral("Valor do ICMS"), Valor(q, "VALOR_ICMS"));
            Valor13(l, QStringLiteral("Isenta ou não tributada"), Valor(q, "VALOR_ICMS_ISENTAS"));
            Valor13(l, QStringLiteral("Outras"), Valor(q, "VALOR_ICMS_OUTRAS"));
            Aliquota4(l, QStringLiteral("Alíquota"), Valor(q, "ALIQUOTA"));
            l.Literal(Situacao(Texto(q, "SITUACAO_NFE")));
        },
        {{30, 8}, {42, 3}, {45, 6}, {51, 4}, {121, 4}});
}

void TExecucaoSintegra::Registro51()
{
    // Ordered by date and CFOP as written.
    GravaOrdenado(
        QStringLiteral("51"),
        [](sql::Query& q, TLinhaFixa& l) {
            Contraparte(q, l, true);
            Documento(q, l, false);
            Valor13(l, QStringLiteral("Valor total"), Valor(q, "VALOR_CONTABIL"));
            Valor13(l, QStringLiteral("Valor do IPI"), Valor(q, "VLR_IPI_ITEM"));
            Valor13(l, QStringLiteral("Isenta ou não tributada (IPI)"), Valor(q, "VALOR_IPI_ISENTAS"));
            Valor13(l, QStringLiteral("Outras (IPI)"), Valor(q, "VALOR_IPI_OUTRAS"));
            // Blank filling from 105 to 124, which leaves the situation in the last position, as
            // in type 50.
            l.Literal(QString(20, u' '));
            l.Literal(Situacao(Texto(q, "SITUACAO_NFE")));
        },
        {{30, 8}, {49, 4}});
}

void TExecucaoSintegra::Registro53()
{
    // Ordered by date and number as written.
    GravaOrdenado(
        QStringLiteral("53"),
        [](sql::Query& q, TLinhaFixa& l) {
            Contraparte(q, l, false);
            Documento(q, l, true);
            l.Literal(Emitente(q));
            Valor13(l, QStringLiteral("Base de cálculo do ICMS ST"), Valor(q, "BASE_CALCULO_ICMS_ST"));
            Valor13(l, QStringLiteral("ICMS retido"), Valor(q, "VALOR_ICMS_ST"));
            // An amount field of 13 digits for which no value is read; the zeros keep the
            // situation at position 95.
            l.Literal(u"0000000000000");
            l.Literal(Situacao(Texto(q, "SITUACAO_NFE")));
            l.Literal(QString(30, u' '));
        },
        {{30, 8}, {45, 6}});
}

void TExecucaoSintegra::Registro54()
{
    // Does its own sorting instead of using GravaOrdenado, since the origin of each line is needed
    // for the report and is no part of the record.
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_Registro54"));
    q.Open();
    std::vector<LinhaOrdenada> linhas;
    // Runs parallel to linhas: the same index means the same row. Neither list may be reordered by
    // itself.
    std::vector<QString> origens;
    for (; !q.Eof(); q.Next()) {
        const qint64 item = q.FieldByName(QStringLiteral("NUMERO_ITEM")).AsInteger();
        TLinhaFixa l(QStringLiteral("54"),
                     QStringLiteral("nota %1, série %2, item %3")
                         .arg(Texto(q, "DOCUMENTO").trimmed(), Texto(q, "SERIE").trimmed())
                         .arg(item));
        l.Literal(u"54");
        CnpjContraparte(l, Texto(q, "UF"), Valor(q, "CPF_CNPJ"));
        l.Literal(Modelo(Texto(q, "ESPECIE"), Texto(q, "MODELO")));
        l.Literal(Serie(Valor(q, "SERIE")));
        NumeroDocumento(l, Valor(q, "DOCUMENTO"));
        Cfop(l, Valor(q, "CFOP"), true);
        // Items numbered 991 and up carry no CST and get three blanks; item 990 still has one. The
        // width is the same either way, so later positions do not move.
        if (item > 990)
            l.Literal(u"   ");
        else
            l.Numero(QStringLiteral("CST"), SoDigitos(Texto(q, "CST_ICMS")), 3);
        l.Numero(QStringLiteral("Número do item"), item, 3);
        l.Texto(QStringLiteral("Código do produto"), TextoLimpo(Texto(q, "CODIGO_PRODUTO")), 14, ExcessoTexto::Corta);
        NumeroDecimal(l, QStringLiteral("Quantidade"), Valor(q, "QUANTIDADE"), 11, 3);
        NumeroDecimal(l, QStringLiteral("Valor do produto"), Valor(q, "VALOR_PRODUTO"), 12, 2);
        NumeroDecimal(l, QStringLiteral("Desconto / despesa acessória"), Valor(q, "DESCONTO"), 12, 2);
        NumeroDecimal(l, QStringLiteral("Base de cálculo do ICMS"), Valor(q, "BASE_CALCULO_ICMS"), 12, 2);
        NumeroDecimal(l, QStringLiteral("Base de cálculo do ICMS ST"), Valor(q, "BASE_CALCULO_ICMS_ST"), 12, 2);
        NumeroDecimal(l, QStringLiteral("Valor do IPI"), Valor(q, "VLR_IPI_ITEM"), 12, 2);
        NumeroDecimal(l, QStringLiteral("Alíquota do ICMS"), Valor(q, "ALIQUOTA_ICMS"), 4, 2);
        linhas.push_back({QString(), l});
        origens.push_back(Texto(q, "ORIGEM"));
    }
    // What gets sorted is a list of indexes, so lines and origins keep their common numbering.
    std::vector<std::size_t> ordem(linhas.size());
    for (std::size_t i = 0; i < ordem.size(); ++i)
        ordem[i] = i;
    // Series, number, item number, CFOP, product.
    auto chave = [&linhas](std::size_t i) {
        const QString& t = linhas[i].linha.Texto();
        // The CFOP at 27 is compared after the item number at 34, so the pieces are not in the
        // order of the record. As each has a fixed width, the joined text still compares field by
        // field.
        return t.mid(18, 3) + t.mid(21, 6) + t.mid(34, 3) + t.mid(27, 4) + t.mid(37, 14);
    };
    std::stable_sort(ordem.begin(), ordem.end(), [&](std::size_t a, std::size_t b) { return chave(a) < chave(b); });
    for (std::size_t i : ordem) {
        const TLinhaFixa& l = linhas[i].linha;
        Grava(QStringLiteral("54"), l);
        const QString t = l.Texto();
        // A line whose CFOP came out as "0000" is reported and stays in the file too: the report
        // informs, it does not filter. The values are cut from the written line, so they read as
        // in the file.
        if (t.mid(27, 4) == u"0000")
            Inconsistencia54(QStringLiteral("REGISTRO: ") + t.left(2) + u' ' + QStringLiteral("ORIGEM: ") + origens[i] + u' '
                             + QStringLiteral("NOTA: ") + t.mid(21, 6) + u' ' + QStringLiteral("SERIE: ") + t.mid(18, 3)
                             + u' ' + QStringLiteral("NATUREZA OPERAÇÃO: ") + t.mid(27, 4) + u' '
                             + QStringLiteral("SITUAÇÃO TRIBUTÁRIA: ") + t.mid(31, 3));
    }
}

namespace {

// The series of a transport line: the first character of the series without "D", then its
// subseries (types 70 and 71).
void SerieTransporte(TLinhaFixa& l, const QString& serie)
{
    // Writes three characters, one for the series and two for the subseries, the same width that
    // Serie gives the other types.
    l.Literal(SerieInicial(serie, 1));
    l.Literal(Subserie(serie));
}

// A model of the document as 2 digits ("8" is "08").
void Modelo2(TLinhaFixa& l, const QString& campo, const QString& modelo)
{
    l.Numero(campo, modelo.trimmed(), 2);
}

}  // namespace

void TExecucaoSintegra::Registro61()
{
    // The lines go out in the order of the query; this type is not sorted again.
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_Registro61"));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        const QDate data = q.FieldByName(QStringLiteral("DATA")).AsDate();
        const QString serie = Texto(q, "SERIE");
        TLinhaFixa l(QStringLiteral("61"),
                     QStringLiteral("série %1, %2").arg(serie.trimmed(), data.toString(QStringLiteral("dd/MM/yyyy"))));
        l.Literal(u"61");
        // Blanks in the place of the 14 characters of the CNPJ and the 14 of the registration, so
        // the date starts at 30 as in types 50 to 53.
        l.Literal(QString(28, u' '));
        DataDocumento(l, data);
        l.Literal(u"02");
        // replace changes the text it is called on, hence the copy. A series "D-1" is written as
        // "D 1".
        l.Literal(Ajusta(QString(serie).replace(u'-', u' '), 3));
        l.Literal(u"  ");
        // One line covers a range of documents; both ends are written in the 6 digits of a
        // document number.
        l.Numero(QStringLiteral("Número inicial"), NumeroDocumento(Valor(q, "NUMERO_INICIAL")), 6);
        l.Numero(QStringLiteral("Número final"), NumeroDocumento(Valor(q, "NUMERO_FINAL")), 6);
        Valor13(l, QStringLiteral("Valor total"), Valor(q, "VALOR_CONTABIL"));
        Valor13(l, QStringLiteral("Base de cálculo"), Valor(q, "BASE_CALCULO_ICMS"));
        // This amount has 12 digits where its neighbours have 13. With the blank at the end the
        // line comes to 126.
        NumeroDecimal(l, QStringLiteral("Valor do ICMS"), Valor(q, "VALOR_ICMS"), 12, 2);
        Valor13(l, QStringLiteral("Isenta ou não tributada"), Valor(q, "VALOR_ICMS_ISENTAS"));
        Valor13(l, QStringLiteral("Outras"), Valor(q, "VALOR_ICMS_OUTRAS"));
        Aliquota4(l, QStringLiteral("Alíquota"), Valor(q, "ALIQUOTA"));
        l.Literal(u" ");
        Grava(QStringLiteral("61"), l);
    }
}

void TExecucaoSintegra::Registro70()
{
    // Ordered by date, series, subseries, number and freight mode as written.
    GravaOrdenado(
        QStringLiteral("70"),
        [](sql::Query& q, TLinhaFixa& l) {
            // Rows marked "I" have no counterpart and no amounts to read, so they are filled with
            // constants. Both ways must give each field the same place, as the sort reads all
            // lines alike.
            const bool inutilizado = Texto(q, "FONTE") == u"I";
            if (inutilizado) {
                // Fourteen zeros and fourteen blanks cover the CNPJ and the registration,
                // positions 2 to 29.
                l.Literal(QStringLiteral("00000000000000") + QString(14, u' '));
                DataDocumento(l, q.FieldByName(QStringLiteral("DATA")).AsDate());
                // Two blanks for the state and the model "08", four characters as in the other
                // branch, so the series starts at 42 in both.
                l.Literal(u"  08");
            } else {
                const QString uf = Texto(q, "UF");
                CnpjContraparte(l, uf, Valor(q, "CPF_CNPJ"));
                InscricaoContraparte(l, uf, Texto(q, "TIPO_ENTIDADE"), Valor(q, "RG_INSCRICAO"), false);
                DataDocumento(l, q.FieldByName(QStringLiteral("DATA")).AsDate());
                l.Texto(QStringLiteral("UF"), TextoLimpo(uf), 2, ExcessoTexto::Corta);
                Modelo2(l, QStringLiteral("Modelo"), Texto(q, "MODELO"));
            }
            SerieTransporte(l, Texto(q, "SERIE"));
            NumeroDocumento(l, Valor(q, "DOCUMENTO"));
            if (inutilizado) {
                // Four zeros for the CFOP, 13 + 4 * 14 = 69 for the five amounts and two
                // characters for freight mode and situation: 51 + 4 + 69 + 2 = 126.
                l.Literal(QStringLiteral("0000") + QString(13 + 4 * 14, u'0') + QStringLiteral("04"));
                return;
            }
            Cfop(l, Valor(q, "CFOP"));
            Valor13(l, QStringLiteral("Valor total"), Valor(q, "VALOR_CONTABIL"));
            NumeroDecimal(l, QStringLiteral("Base de cálculo"), Valor(q, "BASE_CALCULO_ICMS"), 14, 2);
            NumeroDecimal(l, QStringLiteral("Valor do ICMS"), Valor(q, "VALOR_ICMS"), 14, 2);
            NumeroDecimal(l, QStringLiteral("Isenta ou não tributada"), Valor(q, "VALOR_ICMS_ISENTAS"), 14, 2);
            NumeroDecimal(l, QStringLiteral("Outras"), Valor(q, "VALOR_ICMS_OUTRAS"), 14, 2);
            // Written as it comes, without padding or cutting, so the column has to hold one
            // character; another length would break the width of the record.
            l.Literal(Texto(q, "MODALIDADE"));
            l.Literal(Situacao(Texto(q, "SITUACAO_NFE")));
        },
        {{30, 8}, {42, 1}, {43, 2}, {45, 6}, {124, 1}});
}

void TExecucaoSintegra::Registro71()
{
    // The counterpart appears twice in this record, once for the transport document and once for
    // the invoice it covers, and both are read from the same columns.
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_Registro71"));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        const QDate data = q.FieldByName(QStringLiteral("DATA")).AsDate();
        TLinhaFixa l(QStringLiteral("71"), ChaveLinha(q, "DATA"));
        const QString uf = Texto(q, "UF");
        const QString tipo = Texto(q, "TIPO_ENTIDADE").trimmed();
        l.Literal(u"71");
        CnpjContraparte(l, uf, Valor(q, "CPF_CNPJ"));
        InscricaoContraparte(l, uf, tipo, Valor(q, "RG_INSCRICAO"), false);
        DataDocumento(l, data);
        l.Texto(QStringLiteral("UF do tomador"), TextoLimpo(uf), 2, ExcessoTexto::Corta);
        l.Literal(u"08");
        // The "D" is taken out of the copy that Texto returns; the query's own value is not
        // changed.
        SerieTransporte(l, Texto(q, "SERIE_TRANSPORTE").remove(u'D'));
        // One document, one number: the last six characters in both number fields.
        const QString numero = NumeroDocumento(Valor(q, "DOCUMENTO"));
        l.Numero(QStringLiteral("Número"), numero, 6);
        l.Texto(QStringLiteral("UF do remetente/destinatário"), TextoLimpo(uf), 2, ExcessoTexto::Corta);
        CnpjContraparte(l, uf, Valor(q, "CPF_CNPJ"));
        // A counterpart without person type counts as an individual.
        l.Texto(QStringLiteral("Inscrição Estadual do remetente/destinatário"),
                InscricaoContraparte(uf, tipo.isEmpty() ? QStringLiteral("F") : tipo, Valor(q, "RG_INSCRICAO"), false),
                14);
        l.Data(QStringLiteral("Data de emissão da nota fiscal"), data, QStringLiteral("yyyyMMdd"), u' ');
        Modelo2(l, QStringLiteral("Modelo da nota fiscal"), Texto(q, "MODELO"));
        QString serieNota = Texto(q, "SERIE_NOTA");
        // Both the hyphen and "U" become blanks, not nothing, so the remaining characters keep
        // their places: "U-1" is written as "  1".
        serieNota.replace(u'-', u' ').replace(u'U', u' ');
        l.Literal(Ajusta(serieNota, 3));
        l.Numero(QStringLiteral("Número da nota fiscal"), numero, 6);
        NumeroDecimal(l, QStringLiteral("Valor total da nota fiscal"), Valor(q, "VALOR"), 14, 2);
        l.Literal(QString(12, u' '));
        Grava(QStringLiteral("71"), l);
        // The record has already been stored at this point: a freight document without an invoice
        // is reported but stays in the file. Its number is read back from position 45 of the
        // finished line.
        if (q.FieldByName(QStringLiteral("SEQUENCIAL_NOTA")).IsNull())
            Inconsistencia71(QStringLiteral("CTRC SEM NOTA FISCAL(") + Texto(q, "TIPO_MOV")
                             + QStringLiteral(") QUE ACOBERTA A CARGA TRANSPORTADA NÚMERO CTRC: ") + l.Texto().mid(45, 6));
    }
}

void TExecucaoSintegra::Registro74()
{
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_Registro74"));
    q.Open();
    // Set from the presence of rows, before the first of them is read, since Registro75 prepares
    // its query with this value later in the same run.
    if (!q.IsEmpty())
        registro_74 = QStringLiteral("S");
    for (; !q.Eof(); q.Next()) {
        const QString codigo = Texto(q, "CODIGO_PRODUTO");
        TLinhaFixa l(QStringLiteral("74"), QStringLiteral("produto %1, empresa %2")
                                               .arg(codigo.trimmed(), Texto(q, "CODIGO_EMPRESA")));
        l.Literal(u"74");
        // The base date comes from the options and is the same in each line. ConfereInformante has
        // made sure that it is valid.
        l.Data(QStringLiteral("Data do inventário"), opcoes_.data_base, QStringLiteral("yyyyMMdd"));
        l.Texto(QStringLiteral("Código do produto"), TextoLimpo(codigo), 14, ExcessoTexto::Corta);
        NumeroDecimal(l, QStringLiteral("Quantidade"), Valor(q, "QUANTIDADE"), 13, 3);
        NumeroDecimal(l, QStringLiteral("Valor do produto"), Valor(q, "VALOR"), 13, 2);
        // The first five fields take 50 characters, this constant 15 and the blanks 14 + 2 + 45 =
        // 61, which makes 126.
        l.Literal(QStringLiteral("100000000000000") + QString(14 + 2 + 45, u' '));
        Grava(QStringLiteral("74"), l);
    }
}

void TExecucaoSintegra::Registro75()
{
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_Registro75"));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        const QString codigo = Texto(q, "CODIGO_PRODUTO");
        TLinhaFixa l(QStringLiteral("75"), QStringLiteral("produto %1").arg(codigo.trimmed()));
        l.Literal(u"75");
        // Each product carries the period of the whole run, not the dates of its own documents.
        l.Data(QStringLiteral("Data inicial"), opcoes_.v_data_inicial, QStringLiteral("yyyyMMdd"));
        l.Data(QStringLiteral("Data final"), opcoes_.v_data_final, QStringLiteral("yyyyMMdd"));
        l.Texto(QStringLiteral("Código do produto"), TextoLimpo(codigo), 14, ExcessoTexto::Corta);
        l.Texto(QStringLiteral("Código NCM"), TextoLimpo(Texto(q, "NCM")), 8, ExcessoTexto::Corta);
        // Cut to its field first; a description of several lines then goes on one line.
        const QString descricao = Ajusta(Texto(q, "DESCRICAO"), 53);
        const QString unida = UneLinhas(descricao);
        // Joining lines can shorten the text, so it is filled up to 53 again. If the joined text
        // is blank, the cut description is used as it was.
        l.Texto(QStringLiteral("Descrição"),
                TextoLimpo(unida.trimmed().isEmpty() ? descricao : CompletaComEspacos(unida, 53)), 53,
                ExcessoTexto::Corta);
        l.Texto(QStringLiteral("Unidade de medida"), TextoLimpo(Texto(q, "UNIDADE")), 6, ExcessoTexto::Corta);
        NumeroDecimal(l, QStringLiteral("Alíquota do IPI"), Valor(q, "ALIQUOTA_IPI"), 5, 2);
        NumeroDecimal(l, QStringLiteral("Alíquota do ICMS"), Valor(q, "ALIQUOTA_ICMS"), 4, 2);
        NumeroDecimal(l, QStringLiteral("Redução da base de cálculo do ICMS"), Valor(q, "REDUCAO"), 5, 2);
        NumeroDecimal(l, QStringLiteral("Base de cálculo do ICMS ST"), Valor(q, "BASE_ST"), 13, 2);
        Grava(QStringLiteral("75"), l);
    }
}

namespace {

// The series of a communication bill (types 76 and 77): the first character of the series
// digits ("1" when none) in 2, then the subseries of the same text.
void SerieComunicacao(TLinhaFixa& l, const QString& serie)
{
    // A blank series is replaced before it is taken apart, so the series and subseries are worked
    // out from the same text. Together they fill four characters.
    const QString digitos = serie.trimmed().isEmpty() ? QStringLiteral("1") : serie.trimmed();
    l.Literal(SerieInicial(digitos, 2));
    l.Literal(Subserie(digitos));
}

// The model of a communication bill: "22" for the telecommunication kind, else "21".
QString ModeloComunicacao(sql::Query& q, const char* campo)
{
    // A missing or unknown kind falls to "21". The column differs between the two types that call
    // this, so its name is passed in.
    return Texto(q, campo).trimmed() == u"1" ? QStringLiteral("22") : QStringLiteral("21");
}

}  // namespace

void TExecucaoSintegra::Registro76()
{
    // Ordered by date and number as written.
    GravaOrdenado(
        QStringLiteral("76"),
        [](sql::Query& q, TLinhaFixa& l) {
            // The date comes late in this record: after the CNPJ, registration, model, series, a
            // number of 10 digits, the CFOP and one constant it stands at 51, so the sort list
            // begins there and goes back to the number at 36.
            const QString uf = Texto(q, "UF");
            CnpjContraparte(l, uf, Valor(q, "CPF_CNPJ"));
            InscricaoContraparte(l, uf, Texto(q, "TIPO_ENTIDADE"), Valor(q, "RG_INSCRICAO"), false);
            l.Literal(ModeloComunicacao(q, "TIPO_REGISTRO_76"));
            SerieComunicacao(l, Texto(q, "SERIE"));
            l.Numero(QStringLiteral("Número"), NumeroDocumento(Valor(q, "DOCUMENTO")), 10);
            Cfop(l, Valor(q, "CFOP"));
            l.Literal(u"1");
            DataDocumento(l, q.FieldByName(QStringLiteral("DATA")).AsDate());
            l.Texto(QStringLiteral("UF"), TextoLimpo(uf), 2, ExcessoTexto::Corta);
            NumeroDecimal(l, QStringLiteral("Valor total"), Valor(q, "VALOR_CONTABIL"), 13, 2);
            NumeroDecimal(l, QStringLiteral("Base de cálculo"), Valor(q, "BASE_CALCULO_ICMS"), 13, 2);
            NumeroDecimal(l, QStringLiteral("Valor do ICMS"), Valor(q, "VALOR_ICMS"), 12, 2);
            NumeroDecimal(l, QStringLiteral("Isenta ou não tributada"), Valor(q, "VALOR_ICMS_ISENTAS"), 12, 2);
            NumeroDecimal(l, QStringLiteral("Outras"), Valor(q, "VALOR_ICMS_OUTRAS"), 12, 2);
            // The rate has two digits and no decimals here, unlike types 50, 54 and 61, where it
            // takes four.
            NumeroDecimal(l, QStringLiteral("Alíquota"), Valor(q, "ALIQUOTA"), 2, 0);
            l.Literal(Situacao(Texto(q, "SITUACAO_NFE")));
        },
        {{51, 8}, {36, 10}});
}

void TExecucaoSintegra::Registro77()
{
    // Ordered by CNPJ, series, subseries, number and item number as written.
    GravaOrdenado(
        QStringLiteral("77"),
        [](sql::Query& q, TLinhaFixa& l) {
            // No registration follows the CNPJ in this type, so the model already stands at 16 and
            // the series at 18, as the sort list expects.
            CnpjContraparte(l, Texto(q, "UF"), Valor(q, "CPF_CNPJ"));
            l.Literal(ModeloComunicacao(q, "TIPO_REGISTRO_77"));
            SerieComunicacao(l, Texto(q, "SERIE"));
            l.Numero(QStringLiteral("Número"), NumeroDocumento(Valor(q, "DOCUMENTO")), 10);
            Cfop(l, Valor(q, "CFOP"), true);
            l.Literal(u"1");
            l.Numero(QStringLiteral("Número do item"), q.FieldByName(QStringLiteral("NUMERO_ITEM")).AsInteger(), 3);
            l.Texto(QStringLiteral("Código do serviço"), TextoLimpo(Texto(q, "CODIGO_PRODUTO")), 11, ExcessoTexto::Corta);
            NumeroDecimal(l, QStringLiteral("Quantidade"), Valor(q, "QUANTIDADE"), 13, 3);
            NumeroDecimal(l, QStringLiteral("Valor do serviço"), Valor(q, "VALOR_SERVICO"), 12, 2);
            NumeroDecimal(l, QStringLiteral("Desconto / despesa acessória"), Valor(q, "DESCONTO"), 12, 2);
            NumeroDecimal(l, QStringLiteral("Base de cálculo do ICMS"), Valor(q, "BASE_CALCULO_ICMS"), 12, 2);
            NumeroDecimal(l, QStringLiteral("Alíquota do ICMS"), Valor(q, "ALIQUOTA"), 2, 0);
            // 24 zeros close the record from position 102 on; no column is read for them.
            l.Literal(QStringLiteral("00000000000000") + QStringLiteral("0000000000"));
        },
        {{2, 14}, {18, 2}, {20, 2}, {22, 10}, {37, 3}});
}

namespace {

// Number and model of an export document: a document without them cannot be matched to its
// export, so it is refused rather than written with an empty field.
void DocumentoExportacao(sql::Query& q, TLinhaFixa& l, bool dataVazia)
{
    const QString numero = NumeroDocumento(Valor(q, "DOCUMENTO"));
    // Refused with the name of the field, so that the message leads to the document to be
    // corrected.
    if (numero.isEmpty())
        l.Recusa(QStringLiteral("Número da nota fiscal"), QStringLiteral("o documento não tem número"));
    l.Numero(QStringLiteral("Número da nota fiscal"), numero, 6);
    const QDate data = q.FieldByName(QStringLiteral("DATA")).AsDate();
    // The caller decides how the date is written: type 86 passes a blank as the extra argument,
    // type 85 passes none.
    if (dataVazia)
        l.Data(QStringLiteral("Data da nota fiscal"), data, QStringLiteral("yyyyMMdd"), u' ');
    else
        l.Data(QStringLiteral("Data da nota fiscal"), data, QStringLiteral("yyyyMMdd"));
    const QString modelo = Texto(q, "MODELO").trimmed();
    if (modelo.isEmpty())
        l.Recusa(QStringLiteral("Modelo"), QStringLiteral("o documento não tem modelo"));
    l.Numero(QStringLiteral("Modelo"), modelo, 2);
    l.Literal(Serie(Valor(q, "SERIE")));
}

// The digits of an export number, cut to the field and zero-filled.
void NumeroExportacao(TLinhaFixa& l, const QString& campo, const QString& numero, int tamanho)
{
    // The marks are removed before the cut, so they take up no room: "12/345-6" in a field of 11
    // becomes "00000123456".
    l.Numero(campo, SoDigitos(numero).left(tamanho), tamanho);
}

}  // namespace

void TExecucaoSintegra::Registro85()
{
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_Registro85"));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        // The fields before the invoice number take 88 characters; number, date, model and series
        // take 19 more, and the 19 blanks complete the 126.
        TLinhaFixa l(QStringLiteral("85"), ChaveLinha(q, "DATA"));
        l.Literal(u"85");
        NumeroExportacao(l, QStringLiteral("Declaração de exportação"), Texto(q, "NUMERO_SD"), 11);
        l.Data(QStringLiteral("Data da declaração"), q.FieldByName(QStringLiteral("DATA_SD")).AsDate(),
               QStringLiteral("yyyyMMdd"), u'0');
        // Every export of the system is a direct one.
        const QString natureza = QStringLiteral("1");
        l.Literal(natureza);
        NumeroExportacao(l, QStringLiteral("Registro de exportação"), Texto(q, "NUMERO_RE"), 12);
        l.Data(QStringLiteral("Data do registro"), q.FieldByName(QStringLiteral("DATA_APROVACAO_DOCUMENTO")).AsDate(),
               QStringLiteral("yyyyMMdd"), u'0');
        l.Texto(QStringLiteral("Conhecimento de embarque"), TextoLimpo(Texto(q, "NUMERO_BL")), 16, ExcessoTexto::Corta);
        l.Data(QStringLiteral("Data do conhecimento"), q.FieldByName(QStringLiteral("DATA_BL")).AsDate(),
               QStringLiteral("yyyyMMdd"), u'0');
        l.Literal(u"99");
        NumeroExportacao(l, QStringLiteral("País"), Texto(q, "CODIGO_BACEN"), 4);
        l.Literal(u"00000000");
        l.Data(QStringLiteral("Data da averbação"), q.FieldByName(QStringLiteral("DATA_AVERBACAO_SD")).AsDate(),
               QStringLiteral("yyyyMMdd"), u'0');
        DocumentoExportacao(q, l, false);
        l.Literal(QString(19, u' '));
        Grava(QStringLiteral("85"), l);
        if (natureza != u"1")
            ChavesExportacao << l.Texto().mid(88, 6);
    }
}

void TExecucaoSintegra::Registro86()
{
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_Registro86"));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        TLinhaFixa l(QStringLiteral("86"), ChaveLinha(q, "DATA"));
        l.Literal(u"86");
        NumeroExportacao(l, QStringLiteral("Registro de exportação"), Texto(q, "NUMERO_RE"), 12);
        l.Data(QStringLiteral("Data do registro"), q.FieldByName(QStringLiteral("DATA_APROVACAO_DOCUMENTO")).AsDate(),
               QStringLiteral("yyyyMMdd"), u'0');
        const QString uf = Texto(q, "UF_EMPRESA");
        CnpjContraparte(l, uf, Valor(q, "CNPJ_EMPRESA"));
        // The company's registration is reduced to digits before it is formatted, unlike that of
        // the counterparts in the other types, which is passed on as read.
        InscricaoContraparte(l, uf, Texto(q, "TIPO_PESSOA_EMPRESA"), SoDigitos(Texto(q, "INSCRICAO_EMPRESA")), false);
        l.Texto(QStringLiteral("UF"), TextoLimpo(uf), 2, ExcessoTexto::Corta);
        DocumentoExportacao(q, l, true);
        l.Texto(QStringLiteral("Código do produto"), TextoLimpo(Texto(q, "CODIGO_PRODUTO")), 14, ExcessoTexto::Corta);
        NumeroDecimal(l, QStringLiteral("Quantidade"), Valor(q, "QUANTIDADE"), 11, 3);
        NumeroDecimal(l, QStringLiteral("Valor unitário do produto"), Valor(q, "VALOR_UNITARIO"), 12, 2);
        NumeroDecimal(l, QStringLiteral("Valor total do produto"), Valor(q, "TOTAL_ITEM"), 12, 2);
        l.Literal(QStringLiteral("1") + QString(5, u' '));
        Grava(QStringLiteral("86"), l);
    }
}

// ---- type 88, state block ----

void TExecucaoSintegra::Registro88()
{
    // Nothing reaches the disk before the whole file is built, so a refused 88 SF leaves no file.
    if (opcoes_.v_uf_empresa == u"MS") {
        Registro8801();
        Registro8802();
        Registro88ST();
        Registro88SemMovimento();
        Registro88EC();
        Registro88SF();
    }
    // Independent of the state block above: a company in MS with the option on gets both, with the
    // GRF lines after the others.
    if (opcoes_.Tipo88GRF)
        Registro88GRF();
}

void TExecucaoSintegra::Registro8801()
{
    // Ordered by description, unit, CFOP and quantity as written.
    GravaOrdenado(
        QStringLiteral("88"),
        [](sql::Query& q, TLinhaFixa& l) {
            // With "88", the subtype, the period and one letter, the description starts at 11. Its
            // 49 characters put the CFOP at 60, the state at 64 and the unit at 66, where the sort
            // looks for them.
            l.Literal(u"01");
            l.Data(QStringLiteral("Período"), q.FieldByName(QStringLiteral("DATA")).AsDate(), QStringLiteral("yyyyMM"));
            l.Literal(u"E");
            l.Texto(QStringLiteral("Descrição"), TextoLimpo(Texto(q, "DESCRICAO")), 49,
                    ExcessoTexto::Corta);
            Cfop(l, Valor(q, "CFOP"), true);
            l.Texto(QStringLiteral("UF"), TextoLimpo(Texto(q, "UF")), 2, ExcessoTexto::Corta);
            l.Texto(QStringLiteral("Unidade"), TextoLimpo(Texto(q, "UNIDADE_MEDIDA")), 6, ExcessoTexto::Corta);
            NumeroDecimal(l, QStringLiteral("Quantidade"), Valor(q, "QUANTIDADE"), 11, 3);
            NumeroDecimal(l, QStringLiteral("Valor total"), Valor(q, "VALOR_CONTABIL"), 13, 2);
            NumeroDecimal(l, QStringLiteral("Base de cálculo"), Valor(q, "BASE_CALCULO_ICMS"), 13, 2);
            NumeroDecimal(l, QStringLiteral("Valor do ICMS"), Valor(q, "VALOR_ICMS"), 13, 2);
            NumeroDecimal(l, QStringLiteral("Alíquota"), Valor(q, "ALIQUOTA_ICMS"), 4, 2);
        },
        {{11, 49}, {66, 6}, {60, 4}, {72, 11}}, QStringLiteral("Q_Registro8801"));
}

void TExecucaoSintegra::Registro8802()
{
    // Ordered by description, quantity and CFOP as written.
    GravaOrdenado(
        QStringLiteral("88"),
        [](sql::Query& q, TLinhaFixa& l) {
            l.Literal(u"02");
            l.Data(QStringLiteral("Período"), q.FieldByName(QStringLiteral("DATA")).AsDate(), QStringLiteral("yyyyMM"));
            l.Literal(u"S");
            // One character longer than in 8801, and no state follows, so CFOP, unit and quantity
            // stand at 61, 65 and 71. The sort lists of the two records cannot be exchanged.
            l.Texto(QStringLiteral("Descrição"), TextoLimpo(Texto(q, "DESCRICAO")), 50, ExcessoTexto::Corta);
            Cfop(l, Valor(q, "CFOP"), true);
            l.Texto(QStringLiteral("Unidade de comercialização"), TextoLimpo(Texto(q, "UNIDADE_MEDIDA")), 6,
                    ExcessoTexto::Corta);
            NumeroDecimal(l, QStringLiteral("Quantidade"), Valor(q, "QUANTIDADE"), 11, 3);
            l.Literal(u"S");
            NumeroDecimal(l, QStringLiteral("Valor total"), Valor(q, "VALOR_CONTABIL"), 13, 2);
            NumeroDecimal(l, QStringLiteral("Base de cálculo"), Valor(q, "BASE_CALCULO_ICMS"), 13, 2);
            NumeroDecimal(l, QStringLiteral("Valor do ICMS"), Valor(q, "VALOR_ICMS"), 13, 2);
            NumeroDecimal(l, QStringLiteral("Alíquota"), Valor(q, "ALIQUOTA_ICMS"), 4, 2);
        },
        {{11, 50}, {71, 11}, {61, 4}}, QStringLiteral("Q_Registro8802"));
}

void TExecucaoSintegra::Registro88ST()
{
    // Ordered by entry date, producer invoice, description, producer registration and head count
    // as written.
    GravaOrdenado(
        QStringLiteral("88"),
        [](sql::Query& q, TLinhaFixa& l) {
            l.Literal(u"ST");
            NumeroDocumento(l, Valor(q, "DOCUMENTO"));
            l.Data(QStringLiteral("Data de entrada"), q.FieldByName(QStringLiteral("DATA")).AsDate(),
                   QStringLiteral("yyyyMMdd"));
            // Without a producer's invoice the number of the document itself is used, so the field
            // is not left without a number because of that column alone.
            const QString produtor = OuPadrao(Texto(q, "NUMERO_NOTA_FISCAL_PRODUTOR"), Texto(q, "DOCUMENTO"));
            l.Numero(QStringLiteral("Número da nota fiscal do produtor"), produtor.left(7).trimmed(), 7);
            const QString uf = Texto(q, "UF").trimmed();
            // A producer without a state registration is identified by the CPF or CNPJ instead,
            // cut to the same nine characters.
            const QString inscricao = OuPadrao(Texto(q, "INSCRICAO_PRODUTOR"), Texto(q, "CPF_CNPJ"));
            // For a counterpart abroad, state "EX", the registration is not looked at and nine
            // zeros are written.
            l.Literal(uf == u"EX" ? QStringLiteral("000000000") : Ajusta(TextoLimpo(inscricao), 9));
            const QString codigo = TextoLimpo(Texto(q, "CODIGO_PRODUTO").trimmed());
            // A code is cut to its first five characters or filled with zeros on the left, so "12"
            // becomes "00012". A missing code gives four zeros and a blank, which keeps the width
            // of five.
            l.Literal(codigo.isEmpty() ? QStringLiteral("0000 ") : codigo.left(5).rightJustified(5, u'0'));
            l.Texto(QStringLiteral("Descrição"), TextoLimpo(Texto(q, "DESCRICAO")), 25, ExcessoTexto::Corta);
            NumeroDecimal(l, QStringLiteral("Quantidade"), Valor(q, "CABECAS"), 8, 0);
            NumeroDecimal(l, QStringLiteral("Valor total"), Valor(q, "TOTAL_ITEM"), 9, 2);
            const QString unidade = TextoLimpo(Texto(q, "UNIDADE_MEDIDA"));
            // "CB" stands in for a missing unit; a longer unit is cut to two characters.
            l.Literal(unidade.trimmed().isEmpty() ? QStringLiteral("CB") : Ajusta(unidade, 2));
            // The item's quantity, as the file has carried it.
            NumeroDecimal(l, QStringLiteral("Peso de entrada"), Valor(q, "QUANTIDADE"), 10, 3);
            l.Literal(QStringLiteral("0000000") + QStringLiteral("000000000"));
            NumeroDecimal(l, QStringLiteral("Valor do ICMS"), Valor(q, "VALOR_ICMS"), 9, 2);
            // The same value as in the field before, written in eight characters instead of nine,
            // to end the record at 126.
            NumeroDecimal(l, QStringLiteral("Valor do ICMS (2)"), Valor(q, "VALOR_ICMS"), 8, 2);
        },
        {{10, 8}, {18, 7}, {39, 25}, {25, 9}, {64, 8}}, QStringLiteral("Q_Registro88ST"));
}

void TExecucaoSintegra::Registro88SemMovimento()
{
    // Every document of the group counts, whatever its switches and the state filter.
    const struct {
        const char* verifica;
        const char* declaracao;
        const char* subtipo;
    } lados[] = {{"Q_MovimentoEntradas", "Q_SME", "SME"}, {"Q_MovimentoSaidas", "Q_SMS", "SMS"}};
    // Entries and exits are looked at separately, so a company with movement on one side still
    // declares the other.
    for (const auto& lado : lados) {
        {
            sql::Query v(banco_);
            Prepara(v, QString::fromLatin1(lado.verifica));
            v.Open();
            // Any row means that there was movement, so this side needs no declaration. The loop
            // goes on with the other one.
            if (!v.IsEmpty())
                continue;
        }
        sql::Query q(banco_);
        Prepara(q, QString::fromLatin1(lado.declaracao));
        q.Open();
        for (; !q.Eof(); q.Next()) {
            TLinhaFixa l(QStringLiteral("88"), QStringLiteral("88 %1, empresa %2").arg(QLatin1String(lado.subtipo)).arg(matriz_));
            l.Literal(u"88");
            l.Literal(QString::fromLatin1(lado.subtipo));
            l.Texto(QStringLiteral("CNPJ"), CnpjInformante(TextoLimpo(Texto(q, "CGC"))), 14, ExcessoTexto::Corta);
            // The registration's digits as typed, as in type 10.
            l.Texto(QStringLiteral("Inscrição Estadual"), InscricaoInformante(Valor(q, "INSCRICAO_ESTADUAL"), QString()), 14);
            // Written without the cleaning that database texts get elsewhere. Together with 59
            // blanks it completes the 126 characters.
            l.Texto(QStringLiteral("Mensagem"), Texto(q, "MENSAGEM"), 34);
            l.Literal(QString(59, u' '));
            Grava(QStringLiteral("88"), l);
        }
    }
}

void TExecucaoSintegra::Registro88EC()
{
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_Registro88EC"));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        const QString nome = Texto(q, "CONTADOR_NOME");
        TLinhaFixa l(QStringLiteral("88"), QStringLiteral("88 EC, contabilista %1").arg(nome.trimmed()));
        // Type and subtype go in as one literal of four characters; 39 + 11 + 10 + 11 + 50 + 1
        // then bring the record to 126.
        l.Literal(u"88EC");
        l.Texto(QStringLiteral("Nome do contabilista"), TextoLimpo(nome), 39, ExcessoTexto::Corta);
        // Reduced to digits: the person register keeps them with their marks.
        l.Numero(QStringLiteral("CPF"), SoDigitos(Texto(q, "CPF_CNPJ")), 11);
        l.Texto(QStringLiteral("CRC"), TextoLimpo(Texto(q, "CONTADOR_CRC")), 10, ExcessoTexto::Corta);
        l.Numero(QStringLiteral("Telefone"), SoDigitos(Texto(q, "FONE")), 11);
        l.Texto(QStringLiteral("E-mail"), TextoLimpo(Texto(q, "E_MAIL")), 50, ExcessoTexto::Corta);
        l.Literal(u"1");
        Grava(QStringLiteral("88"), l);
    }
}

void TExecucaoSintegra::Registro88SF()
{
    sql::Query q(banco_);
    // One record for the whole file, made from the system's settings and not from the company's
    // data. A missing setting stops the run, because this method is called before any file is
    // written.
    Prepara(q, QStringLiteral("Q_Registro88SF"));
    q.Open();
    // Each column with the words used for it in the message. The order matters: valores is later
    // read by number, 0 for the name, 1 the CNPJ, 2 the CPF, 3 the telephone and 4 the e-mail.
    const struct {
        const char* coluna;
        const char* nome;
    } ajustes[] = {{"DESENVOLVEDOR_NOME", "o nome da empresa desenvolvedora do programa"},
                   {"DESENVOLVEDOR_CNPJ", "o CNPJ da empresa desenvolvedora do programa"},
                   {"DESENVOLVEDOR_CPF_TECNICO", "o CPF do técnico responsável pelo programa"},
                   {"DESENVOLVEDOR_FONE", "o telefone da empresa desenvolvedora do programa"},
                   {"DESENVOLVEDOR_EMAIL", "o e-mail da empresa desenvolvedora do programa"}};
    QStringList valores;
    for (const auto& a : ajustes) {
        // A settings table without a row is treated like an empty setting, so both cases end in
        // the same message.
        const QString v = q.IsEmpty() ? QString() : Texto(q, a.coluna).trimmed();
        if (v.isEmpty())
            throw ui::Error(QStringLiteral("Informe %1 nas configurações do sistema (CONFIG_TORVA.%2) para gerar o "
                                           "registro 88 SF do Sintegra!")
                                .arg(QString::fromUtf8(a.nome), QLatin1String(a.coluna)));
        valores << v;
    }
    const QString cnpj = SoDigitos(valores[1]);
    const QString cpf = SoDigitos(valores[2]);
    // The number is checked as bare digits, but the message shows it as it was entered, so that it
    // can be found in the settings.
    if (!CnpjValido(cnpj))
        throw ui::Error(QStringLiteral("O CNPJ \"%1\" da empresa desenvolvedora do programa (CONFIG_TORVA.DESENVOLVEDOR_CNPJ) "
                                       "não é válido. Corrija as configurações do sistema!")
                            .arg(valores[1]));
    if (!CpfValido(cpf))
        throw ui::Error(QStringLiteral("O CPF \"%1\" do técnico responsável pelo programa "
                                       "(CONFIG_TORVA.DESENVOLVEDOR_CPF_TECNICO) não é válido. Corrija as configurações "
                                       "do sistema!")
                            .arg(valores[2]));
    TLinhaFixa l(QStringLiteral("88"), QStringLiteral("88 SF"));
    l.Literal(u"88SF");
    l.Texto(QStringLiteral("Nome da empresa"), TextoLimpo(valores[0]), 35, ExcessoTexto::Corta);
    // Written as literals, without padding: after the two checks above the CNPJ has its 14 digits
    // and the CPF its 11.
    l.Literal(cnpj);
    l.Literal(cpf);
    l.Numero(QStringLiteral("Telefone"), SoDigitos(valores[3]), 11);
    l.Texto(QStringLiteral("E-mail"), TextoLimpo(valores[4]), 50, ExcessoTexto::Corta);
    l.Literal(u"1");
    Grava(QStringLiteral("88"), l);
}

// ---- type 88, GRF block ----

namespace {

// The digits of a text, blank-padded to Tamanho (refused when longer).
void DigitosGRF(TLinhaFixa& l, const QString& campo, const QString& texto, int tamanho)
{
    // Blanks fill this field, not zeros, so a CPF of 11 digits is followed by three blanks in a
    // field of 14.
    l.Texto(campo, SoDigitos(texto), tamanho);
}

// Model (2 digits), series and number of a GRF document.
void DocumentoGRF(sql::Query& q, TLinhaFixa& l, const QString& modelo)
{
    // Writes 11 characters in all: 2 for the model, 3 for the series and 6 for the number.
    l.Numero(QStringLiteral("Modelo"), modelo.trimmed(), 2);
    l.Literal(Serie(Valor(q, "SERIE")));
    NumeroDocumento(l, Valor(q, "DOCUMENTO"));
}

// A plate and its state: the invoice's when given and other than the carrier's, else the carrier's.
QString Placa(const QString& daNota, const QString& daTransportadora)
{
    const QString nota = RetiraEspacosEnter(daNota);
    // Both plates are compared without blanks and line breaks, so "ABC 1234" and "ABC1234" count
    // as the same plate. With no plate on the invoice, the result is the carrier's, which may be
    // empty too.
    return !nota.isEmpty() && nota != RetiraEspacosEnter(daTransportadora) ? nota : RetiraEspacosEnter(daTransportadora);
}
QString UfPlaca(const QString& daNota, const QString& daTransportadora)
{
    // The rule of the plate applied to its state; here trimming the ends is enough before
    // comparing.
    const QString nota = daNota.trimmed();
    return !nota.isEmpty() && nota != daTransportadora.trimmed() ? nota : daTransportadora.trimmed();
}

}  // namespace

void TExecucaoSintegra::Registro88GRF()
{
    // Set by the function that builds the item lines. GravaOrdenado has gone through all the rows
    // when it returns, so the value is settled by the time it is tested.
    bool temItens = false;
    // Ordered by CNPJ, series, number, CFOP and item number as written.
    GravaOrdenado(
        QStringLiteral("88"),
        [&temItens](sql::Query& q, TLinhaFixa& l) {
            temItens = true;
            l.Literal(u"C");
            DigitosGRF(l, QStringLiteral("CNPJ/CPF"), Texto(q, "CPF_CNPJ"), 14);
            DocumentoGRF(q, l, Texto(q, "MODELO"));
            Cfop(l, Valor(q, "CFOP"), true);
            l.Numero(QStringLiteral("Número do item"), q.FieldByName(QStringLiteral("NUMERO_ITEM")).AsInteger(), 3);
            l.Texto(QStringLiteral("Código do produto"), TextoLimpo(Texto(q, "CODIGO_PRODUTO")), 14, ExcessoTexto::Corta);
            NumeroDecimal(l, QStringLiteral("Quantidade"), Valor(q, "QUANTIDADE"), 11, 3);
            NumeroDecimal(l, QStringLiteral("Base de cálculo do ICMS ST de origem"), Valor(q, "BASE_ST"), 12, 2);
            NumeroDecimal(l, QStringLiteral("ICMS ST"), Valor(q, "VALOR_ST"), 12, 2);
            // The record ends with 36 zeros and 6 blanks, positions 84 to 125; no columns are read
            // for them.
            l.Literal(QString(36, u'0') + QString(6, u' '));
        },
        {{3, 14}, {19, 3}, {22, 6}, {28, 4}, {32, 3}}, QStringLiteral("Q_Registro88C_GRF"));
    // Without items the block consists of the "M" message alone, and the "D", "E" and "T" records
    // are skipped by the return.
    if (!temItens) {
        sql::Query q(banco_);
        Prepara(q, QStringLiteral("Q_Registro88M_GRF"));
        q.Open();
        for (; !q.Eof(); q.Next()) {
            TLinhaFixa l(QStringLiteral("88"), QStringLiteral("88 M, empresa %1").arg(opcoes_.v_empresa));
            l.Literal(u"88M");
            DigitosGRF(l, QStringLiteral("CNPJ"), Texto(q, "CGC"), 14);
            // Written at its own length. With 3 + 14 characters before it and 77 blanks after it,
            // the message has to be exactly 32 long to reach 126.
            l.Literal(Texto(q, "MENSAGEM"));
            // Two blanks past the 124 characters of the old line: every record is 126.
            l.Literal(QString(75 + 2, u' '));
            Grava(QStringLiteral("88"), l);
        }
        return;
    }

    // Ordered by CNPJ, registration, state, model, series, number, issuer and date as written.
    GravaOrdenado(
        QStringLiteral("88"),
        [](sql::Query& q, TLinhaFixa& l) {
            l.Literal(u"D");
            const QString uf = Texto(q, "UF");
            DigitosGRF(l, QStringLiteral("CNPJ/CPF"), Texto(q, "CPF_CNPJ"), 14);
            DigitosGRF(l, QStringLiteral("Inscrição Estadual"), Texto(q, "RG_INSCRICAO"), 14);
            l.Texto(QStringLiteral("UF"), TextoLimpo(uf), 2, ExcessoTexto::Corta);
            DocumentoGRF(q, l, Texto(q, "MODELO"));
            l.Literal(u"P");
            // One date serves both fields, issue and entry; the query supplies no second one.
            const QDate data = q.FieldByName(QStringLiteral("DATA")).AsDate();
            l.Data(QStringLiteral("Data de emissão"), data, QStringLiteral("yyyyMMdd"));
            l.Data(QStringLiteral("Data de entrada"), data, QStringLiteral("yyyyMMdd"));
            // The sender repeats the counterpart's columns from the start of the record, while the
            // recipient further down is the company itself.
            DigitosGRF(l, QStringLiteral("CNPJ/CPF do remetente"), Texto(q, "CPF_CNPJ"), 14);
            l.Texto(QStringLiteral("UF do remetente"), TextoLimpo(uf), 2, ExcessoTexto::Corta);
            DigitosGRF(l, QStringLiteral("Inscrição Estadual do remetente"), Texto(q, "RG_INSCRICAO"), 14);
            DigitosGRF(l, QStringLiteral("CNPJ/CPF do destinatário"), Texto(q, "CNPJ_EMPRESA"), 14);
            l.Texto(QStringLiteral("UF do destinatário"), TextoLimpo(Texto(q, "UF_EMPRESA")), 2, ExcessoTexto::Corta);
            DigitosGRF(l, QStringLiteral("Inscrição Estadual do destinatário"), Texto(q, "INSCRICAO_EMPRESA"), 14);
            l.Literal(QString(5, u' '));
        },
        {{3, 50}}, QStringLiteral("Q_Registro88D_GRF"));

    {
        sql::Query q(banco_);
        Prepara(q, QStringLiteral("Q_Registro88E_GRF"));
        q.Open();
        // Built here and not through GravaOrdenado, which describes its lines by document number,
        // series and date; these rows are products.
        std::vector<LinhaOrdenada> linhas;
        for (; !q.Eof(); q.Next()) {
            const QString codigo = Texto(q, "CODIGO_PRODUTO");
            TLinhaFixa l(QStringLiteral("88"), QStringLiteral("88 E, produto %1").arg(codigo.trimmed()));
            l.Literal(u"88E");
            DigitosGRF(l, QStringLiteral("CNPJ"), Texto(q, "CNPJ_EMPRESA"), 14);
            DigitosGRF(l, QStringLiteral("Inscrição Estadual"), Texto(q, "INSCRICAO_EMPRESA"), 14);
            l.Texto(QStringLiteral("Código do produto"), TextoLimpo(codigo), 14, ExcessoTexto::Corta);
            l.Texto(QStringLiteral("Código do produto na tabela GRF"), TextoLimpo(Texto(q, "CODIGO_PRODUTO_GRF")), 14,
                    ExcessoTexto::Corta);
            l.Literal(QString(67, u' '));
            linhas.push_back({QString(), l});
        }
        // CNPJ, registration and product as written.
        Ordena(linhas, {{3, 42}});
        for (const auto& l : linhas)
            Grava(QStringLiteral("88"), l.linha);
    }

    // Ordered by CNPJ, state, model, series, number and issuer as written.
    GravaOrdenado(
        QStringLiteral("88"),
        [](sql::Query& q, TLinhaFixa& l) {
            l.Literal(u"T");
            DigitosGRF(l, QStringLiteral("CNPJ/CPF"), Texto(q, "CGC"), 14);
            // Stands at 17 to 24 between the CNPJ and the state. The sort list skips it, with one
            // piece for the CNPJ and one of 14 characters from 25 to 38 for state, model, series,
            // number and issuer.
            l.Data(QStringLiteral("Data de recebimento"), q.FieldByName(QStringLiteral("DATA")).AsDate(),
                   QStringLiteral("yyyyMMdd"));
            l.Texto(QStringLiteral("UF"), TextoLimpo(Texto(q, "UF")), 2, ExcessoTexto::Corta);
            // The model is worked out from the kind of document here, whereas the "C" and "D"
            // records read it from the MODELO column.
            DocumentoGRF(q, l, Modelo(Texto(q, "ESPECIE")));
            l.Literal(u"P");
            // "C" is written as 1; any other freight type, an empty one included, as 2.
            l.Literal(Texto(q, "TIPO_FRETE").trimmed() == u"C" ? u"1" : u"2");
            const QString transportadora = SoDigitos(Texto(q, "CGC_TRANSPORTADORA"));
            // The null is tested on the field itself. No carrier gives 13 zeros and a blank,
            // whereas a carrier's number is written as 14 digits.
            if (q.FieldByName(QStringLiteral("CGC_TRANSPORTADORA")).IsNull())
                l.Literal(QString(13, u'0') + u' ');
            else
                l.Numero(QStringLiteral("CNPJ/CPF do transportador"), transportadora, 14);
            const QString ufTransportadora = Texto(q, "UF_TRANSPORTADORA");
            l.Texto(QStringLiteral("UF do transportador"), TextoLimpo(ufTransportadora), 2, ExcessoTexto::Corta);
            DigitosGRF(l, QStringLiteral("Inscrição Estadual do transportador"), Texto(q, "INSCRICAO_TRANSPORTADORA"), 14);
            const QString modal = Texto(q, "CODIGO_MODALIDADE_TRANSPORTE").trimmed();
            l.Numero(QStringLiteral("Modal"), modal.isEmpty() ? QStringLiteral("1") : modal, 1);
            // With the switch off the plate and its state become 9 blanks, the 7 + 2 characters
            // they would have taken, so the rest of the line keeps its place.
            if (q.FieldByName(QStringLiteral("UTILIZA_PLACA")).AsInteger() == 1) {
                l.Texto(QStringLiteral("Placa 1"),
                        TextoLimpo(Placa(Texto(q, "PLACA_VEICULO"), Texto(q, "PLACA_TRANSPORTADORA"))), 7,
                        ExcessoTexto::Corta);
                l.Texto(QStringLiteral("UF da placa 1"),
                        TextoLimpo(UfPlaca(Texto(q, "UF_PLACA"), Texto(q, "UF_PLACA_TRANSPORTADORA"))), 2,
                        ExcessoTexto::Corta);
            } else {
                l.Literal(QString(9, u' '));
            }
            // Blanks over the last 46 positions, 80 to 125, where no further data is written.
            l.Literal(QString(9 + 9 + 28, u' '));
        },
        {{3, 14}, {25, 14}}, QStringLiteral("Q_Registro88T_GRF"));
}

void TExecucaoSintegra::Registro90()
{
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_Registro90"));
    q.Open();
    if (q.IsEmpty())
        throw ui::Error(QStringLiteral("A empresa %1 não está cadastrada.").arg(matriz_));
    const QString cnpj = CnpjInformante(TextoLimpo(Texto(q, "CGC")));
    const QString inscricao = InscricaoInformante90(TextoLimpo(Texto(q, "INSCRICAO_ESTADUAL")));
    // Starts at 2 for the two type 90 lines, which are not among the counted types. With one line
    // each of types 10 and 11 and three of type 50, the total written is 7.
    int total = 2;
    for (const QString& t : Tipos())
        total += Contagem(t);
    // Both lines open alike with 2 + 14 + 14 = 30 characters; the description tells them apart in
    // a message.
    auto abre = [&](int n) {
        TLinhaFixa l(QStringLiteral("90"), QStringLiteral("linha %1").arg(n));
        l.Literal(u"90");
        l.Texto(QStringLiteral("CNPJ"), cnpj, 14);
        l.Texto(QStringLiteral("Inscrição Estadual"), inscricao, 14);
        return l;
    };
    // A pair takes 10 characters, the type and a count of 8 digits. A type without lines is listed
    // too, with a count of zero.
    auto par = [this](TLinhaFixa& l, const QString& tipo) {
        l.Literal(tipo);
        l.Numero(QStringLiteral("Total do tipo %1").arg(tipo), Contagem(tipo), 8);
    };
    TLinhaFixa l1 = abre(1);
    // Nine pairs fill 30 to 119, and the closing 6 characters bring the first line to 126. The
    // list is fixed, so a new type needs room on the second line.
    for (const char* t : {"50", "51", "53", "54", "60", "61", "70", "71", "74"})
        par(l1, QString::fromLatin1(t));
    l1.Literal(u"     2");
    l1.ConfereTamanho(TamanhoRegistro);
    TLinhaFixa l2 = abre(2);
    for (const char* t : {"75", "76", "77", "85", "86", "88"})
        par(l2, QString::fromLatin1(t));
    l2.Literal(u"99");
    // Six pairs end at 90; "99" with the grand total takes 10 more and the ending 26, again 126.
    l2.Numero(QStringLiteral("Total geral"), total, 8);
    l2.Literal(QString(25, u' ') + u'2');
    l2.ConfereTamanho(TamanhoRegistro);
    // Stored directly and not through Grava, so the counts stay as they were summed; the width was
    // checked just above.
    linhas_.push_back(l1);
    linhas_.push_back(l2);
}

// ---------------------------------------------------------------------------------------------
// The window

TF_ExportacaoSintegra::TF_ExportacaoSintegra(QWidget* AOwner) : TF_Print_Form5(AOwner)
{
    setObjectName(QStringLiteral("F_ExportacaoSintegra"));
    SetCaption(QStringLiteral("Sintegra"));
    siLang_F_Print_Form5->Caption(this, QStringLiteral("Sintegra"), QStringLiteral("Sintegra"), QStringLiteral("Sintegra"));
    B_Visualiza->SetCaption(QStringLiteral("&Gerar Arquivo"));
    B_Visualiza->SetHint(QStringLiteral("Gera o arquivo"));
    siLang_F_Print_Form5->Caption(B_Visualiza, QStringLiteral("&Gerar Arquivo"), QStringLiteral("&Generar Archivo"),
                                  QStringLiteral("&Generate File"));
    siLang_F_Print_Form5->Hint(B_Visualiza, QStringLiteral("Gera o arquivo"), QStringLiteral("Genera el archivo"),
                               QStringLiteral("Generates the file"));
    // The export has nothing to print: of the base window's two actions the preview button
    // remains, renamed to generate the file.
    B_Imprime->setVisible(false);
    b_Inconsistencia = ToolBar1->AddButton(QStringLiteral("b_Inconsistencia"), QStringLiteral("&Inconsistência"),
                                           QString(), ui::Glyph::None, B_Sair);
    QFont fonte = b_Inconsistencia->font();
    fonte.setBold(true);
    b_Inconsistencia->setFont(fonte);
    ui::SetFontColor(b_Inconsistencia, ui::clNavy);
    // Shown by B_VisualizaClick after a run that has something to report.
    b_Inconsistencia->setVisible(false);
    b_Inconsistencia->OnClick = [this] { b_InconsistenciaClick(); };

    auto* raiz = new QVBoxLayout(ClientArea);
    tpArquivo = new ui::RadioGroup(ClientArea, QStringLiteral("tpArquivo"), QStringLiteral("Gerar Arquivos"),
                                   {QStringLiteral("Entrada"), QStringLiteral("Saída"), QStringLiteral("Ambos")});
    tpArquivo->SetColumns(3);
    tpArquivo->SetItemIndex(2);
    raiz->addWidget(tpArquivo);

    auto* grade = new QGridLayout();
    Label1 = new ui::Label(ClientArea, QStringLiteral("Label1"), QStringLiteral("Finalidade"));
    ComboBox1 = new ui::ComboBox(ClientArea, QStringLiteral("ComboBox1"));
    ComboBox1->AddItem(QStringLiteral("1 - Normal"));
    ComboBox1->AddItem(QStringLiteral("2 - Retificação"));
    ComboBox1->SetItemIndex(0);
    Label2 = new ui::Label(ClientArea, QStringLiteral("Label2"), QStringLiteral("UF"));
    Edit1 = new ui::Edit(ClientArea, QStringLiteral("Edit1"));
    Edit1->setMaxLength(2);
    // Upper case as it is typed.
    connect(Edit1, &QLineEdit::textEdited, Edit1, [e = Edit1](const QString& t) {
        // setText moves the cursor to the end, so its place is remembered and put back; otherwise
        // typing in front of a letter would jump. The signal is textEdited, which setText does not
        // send, so the handler does not call itself.
        const int cursor = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(cursor);
    });
    grade->addWidget(Label1, 0, 0);
    grade->addWidget(ComboBox1, 0, 1);
    grade->addWidget(Label2, 0, 2);
    grade->addWidget(Edit1, 0, 3);
    raiz->addLayout(grade);

    rdgCodigoOperacao = new ui::RadioGroup(
        ClientArea, QStringLiteral("rdgCodigoOperacao"), QStringLiteral("Código Operação"),
        {QStringLiteral("1 - Interestaduais - Somente Operações Sujeitas ao Regime de Substituição Tributária."),
         QStringLiteral("2 - Interestaduais - Operações com ou sem Substituição Tributária."),
         QStringLiteral("3 - Totalidade das Operações do Informante")});
    rdgCodigoOperacao->SetItemIndex(2);
    raiz->addWidget(rdgCodigoOperacao);

    auto* caixas = new QGridLayout();
    CheckBox1 = new ui::CheckBox(ClientArea, QStringLiteral("CheckBox1"), QStringLiteral("Tipo 54, 75"));
    CheckBox2 = new ui::CheckBox(ClientArea, QStringLiteral("CheckBox2"), QStringLiteral("Tipo 74"));
    CheckBox2->OnClick = [this] { CheckBox2Click(); };
    Label7 = new ui::Label(ClientArea, QStringLiteral("Label7"), QStringLiteral("Data Base"));
    Edit_Data_Base = new ui::DateEdit(ClientArea, QStringLiteral("Edit_Data_Base"));
    // Its calendar opens at the period's end.
    Edit_Data_Base->CalendarStart = [this] { return v_data_final; };
    Label7->setVisible(false);
    Edit_Data_Base->setVisible(false);
    CheckBox3 = new ui::CheckBox(ClientArea, QStringLiteral("CheckBox3"), QStringLiteral("Tipo 88 GRF"));
    CheckBox3->OnClick = [this] { CheckBox3Click(); };
    caixas->addWidget(CheckBox1, 0, 0);
    caixas->addWidget(CheckBox2, 0, 1);
    caixas->addWidget(Label7, 0, 2);
    caixas->addWidget(Edit_Data_Base, 0, 3);
    caixas->addWidget(CheckBox3, 1, 0);
    raiz->addLayout(caixas);
    raiz->addStretch();
    SetClientSize(620, 330);
    // Called at the end because it works on CheckBox3, which must exist by then.
    FormCreate();
}

void TF_ExportacaoSintegra::FormCreate()
{
    // The GRF records only when some input-invoice category is flagged for them.
    Q_INIT_RESOURCE(returns_sql);
    sql::Query q;
    q.SetSQL(TextoSQL(QStringLiteral("Q_CategoriaGRF"), Pastas()));
    q.Open();
    if (q.IsEmpty()) {
        // Unticked as well as hidden, so that no tick remains on an option the user cannot see.
        CheckBox3->SetChecked(false);
        CheckBox3->setVisible(false);
    } else {
        CheckBox3->setVisible(true);
    }
}

// Puts the purpose and the type 74 option back to their defaults each time the window is shown;
// the other choices stay as they are.
void TF_ExportacaoSintegra::FormShow()
{
    TF_Print_Form5::FormShow();
    ComboBox1->SetItemIndex(0);
    b_Inconsistencia->setVisible(false);
    CheckBox2->SetChecked(false);
    // Called directly so that the label and the date field follow the box, whether or not
    // SetChecked sets off a click.
    CheckBox2Click();
}

void TF_ExportacaoSintegra::CheckBox2Click()
{
    const bool on = CheckBox2->Checked();
    Label7->setVisible(on);
    Edit_Data_Base->setVisible(on);
}

// The GRF records fix three other choices: no type 74, types 54 and 75 on, and inputs only. The
// controls are set first and then locked, so the options read later agree with what is on the
// screen.
void TF_ExportacaoSintegra::CheckBox3Click()
{
    if (CheckBox3->Checked()) {
        CheckBox2->SetChecked(false);
        // Hides the base date that belongs to the box just cleared.
        CheckBox2Click();
        CheckBox2->setEnabled(false);
        CheckBox1->SetChecked(true);
        CheckBox1->setEnabled(false);
        tpArquivo->SetItemIndex(0);
        tpArquivo->setEnabled(false);
    } else {
        // Unticking unlocks the controls; types 54 and 75 stay ticked and the file choice stays on
        // the inputs until the user changes them.
        CheckBox2->setEnabled(true);
        CheckBox1->setEnabled(true);
        tpArquivo->SetItemIndex(0);
        tpArquivo->setEnabled(true);
    }
}

// Copies the state of the window into a plain structure, so the run works with the values of the
// moment of the click.
TOpcoesSintegra TF_ExportacaoSintegra::Opcoes() const
{
    TOpcoesSintegra o;
    o.v_empresa = v_empresa;
    o.v_data_inicial = v_data_inicial;
    o.v_data_final = v_data_final;
    o.v_arquivo = v_arquivo;
    o.v_uf_empresa = v_uf_empresa;
    // An index below zero means that nothing is selected; it is read as 2, both inputs and
    // outputs.
    o.TipoArquivo = tpArquivo->ItemIndex() < 0 ? 2 : tpArquivo->ItemIndex();
    o.FINALIDADE = ComboBox1->ItemIndex() == 0 ? 1 : 2;
    // The choices count from 0 and the file from 1, so the third choice, index 2, gives 3. No
    // selection gives 3 as well.
    o.ident_natureza = rdgCodigoOperacao->ItemIndex() < 0 ? 3 : rdgCodigoOperacao->ItemIndex() + 1;
    o.uf = Edit1->Text().trimmed().toUpper();
    o.Tipo54_75 = CheckBox1->Checked();
    o.Tipo74 = CheckBox2->Checked();
    // isHidden is used because isVisible would also be false while the window itself is not shown.
    // It tells whether the box was hidden by itself, which FormCreate does when no category is
    // flagged.
    o.Tipo88GRF = !CheckBox3->isHidden() && CheckBox3->Checked();
    o.data_base = Edit_Data_Base->Date();
    return o;
}

std::unique_ptr<TExecucaoSintegra> TF_ExportacaoSintegra::CriaExecucao(sql::Database& banco, const TOpcoesSintegra& opcoes)
{
    return std::make_unique<TExecucaoSintegra>(banco, opcoes);
}

// Checks the input, runs the export to its end and then reports. An error raised by the run skips
// the rest, so neither the success message nor the flag is set for it.
void TF_ExportacaoSintegra::B_VisualizaClick()
{
    TF_Print_Form5::B_VisualizaClick();
    // The run would refuse this as well; checking here allows the cursor to be put into the field
    // that is missing.
    if (CheckBox2->Checked() && !Edit_Data_Base->Date().isValid()) {
        ui::MessageDlg(QStringLiteral("Informe a Data Base do inventário para gerar o Tipo 74!"), ui::MsgType::Warning,
                       ui::mbOK);
        Edit_Data_Base->setFocus();
        ui::Abort();
    }
    sql::Database* banco = sql::Database::Find(QStringLiteral("Data_Base"));
    if (!banco)
        throw ui::Error(QStringLiteral("A conexão Data_Base não existe."));
    const TOpcoesSintegra opcoes = Opcoes();
    std::unique_ptr<TExecucaoSintegra> execucao = CriaExecucao(*banco, opcoes);
    execucao->Executa();
    // Set after Executa has returned, that is, once the files are in their places.
    // ExportacaoSintegra returns it to its caller.
    ArquivoGravado = true;
    DiretorioSalvo = QFileInfo(v_arquivo).absolutePath();
    // One list with lines is enough. They are the lines the run has just written to the side
    // files.
    if (!execucao->Inconsistencias54().isEmpty() || !execucao->Inconsistencias71().isEmpty())
        b_Inconsistencia->setVisible(true);
    ui::MessageDlg(QStringLiteral("Processamento Concluído!"), ui::MsgType::Information, ui::mbOK);
}

// Opens the side files from the folder of the main file. The two are handled separately, so one
// that is missing brings a message and does not keep the other from opening.
void TF_ExportacaoSintegra::b_InconsistenciaClick()
{
    DiretorioSalvo = QFileInfo(v_arquivo).absolutePath();
    const struct {
        const QString& nome;
        const char* mensagem;
    } arquivos[] = {{ArquivoInconsistencia54, "Arquivo de Inconsistência do Registro54 não encontrado!"},
                    {ArquivoInconsistencia71, "Arquivo de Inconsistência do Registro71 não encontrado!"}};
    for (const auto& a : arquivos) {
        const QString caminho = QDir(DiretorioSalvo).filePath(a.nome);
        if (QFileInfo::exists(caminho)) {
            // A handler, when set, takes the place of the desktop's default program for the file.
            if (AbreArquivo)
                AbreArquivo(caminho);
            else
                QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
        } else {
            ui::MessageDlg(QString::fromUtf8(a.mensagem), ui::MsgType::Information, ui::mbOK);
        }
    }
}

bool ExportacaoSintegra(QObject* AOwner, TContextoApuracao&, const TCamposSintegra& campos)
{
    // Released also when the run fails.
    std::unique_ptr<TF_ExportacaoSintegra> w(new TF_ExportacaoSintegra(qobject_cast<QWidget*>(AOwner)));
    // Assigned after the constructor and before the window is shown, so code in the constructor
    // cannot rely on these values.
    w->v_empresa = campos.v_empresa;
    w->v_data_inicial = campos.v_data_inicial;
    w->v_data_final = campos.v_data_final;
    w->v_arquivo = campos.v_arquivo;
    w->v_uf_empresa = campos.v_uf_empresa;
    // A run of this file that stopped while swapping its files is finished before anything is
    // shown; should that fail, the next run reports why.
    try {
        // A blank path has no folder or note to look for, so it is skipped; the run itself reports
        // it later.
        if (!w->v_arquivo.trimmed().isEmpty())
            TExecucaoSintegra::CompletaTroca(w->v_arquivo);
    } catch (const std::exception&) {
    }
    // Returns when the window is closed; the result then tells whether any run in it succeeded,
    // not just the last one.
    w->ShowModal();
    return w->ArquivoGravado;
}

void RegistraExportacaoSintegra()
{
    // Makes the function available under the window's name, so a caller can reach it through that
    // name. It has to run before the export is asked for.
    Fabricas::Registra<TExportacaoSintegra>(QStringLiteral("TF_ExportacaoSintegra"), &ExportacaoSintegra);
}
