/*
 * Gives the windows short calls to the database: the lookup routines fill a temporary sql::Query,
 * run it and hand back plain Qt values, so no open result outlives the call. BuscaValor,
 * BuscaConfiguracao and BuscaUsuarioBanco share primeiroValor, and both ConfereApuracaoFechada
 * overloads end in recusaApuracaoAlterada, which throws. GravaLogAuditoria and
 * BuscaLogotipoEmpresa swallow failures of their statement, so inside an open transaction they
 * work under a savepoint. The other routines work in memory: locking widgets, comparing record
 * fields, switching SQL blocks and rewriting text. AuditoriaHabilitada and g_consisteInscricao
 * carry state between calls.
 */
#include "U_Funcoes.h"

#include "U_FuncoesTexto.h"
#include "inscricao/ConsisteInscricao.h"
#include "sql/Query.h"
#include "ui/Controls.h"
#include "ui/DBControls.h"
#include "ui/DBGrid.h"
#include "ui/Formats.h"
#include "ui/Handler.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

#include <cstdio>
#include <stdexcept>

bool AuditoriaHabilitada = false;

namespace {

// Starts at the built-in check, so ValidaInscricaoEstadual works before any call to
// DefineConsisteInscricao.
FuncaoConsisteInscricao g_consisteInscricao = &ConsisteInscricaoEstadual;

// The variant compares equal to the number 0 (as a Delphi variant would: "0" does too).
bool igualAZero(const QVariant& v) {
    // Null is ruled out before the conversion, because a null number could convert to 0 and pass
    // for a real zero.
    if (!v.isValid() || v.isNull()) return false;
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Text that is no number leaves ok false: "0" and "0.00" count as zero, "S" and "" do not.
    return ok && d == 0;
}

// The caller must have set the statement and bound its parameters. An invalid QVariant stands for
// "no row", which callers see as null.
QVariant primeiroValor(sql::Query& q) {
    q.Open();
    if (q.Eof() || q.FieldCount() == 0) return {};
    return q.Fields(0).Value();
}

void relataFalhaAuditoria(const QString& form, const QString& acao, const QString& erro) {
    std::fprintf(stderr, "GravaLogAuditoria: log de auditoria não gravado (form %s, ação %s): %s\n",
                 form.toUtf8().constData(), acao.toUtf8().constData(), erro.toUtf8().constData());
    std::fflush(stderr);
}

}  // namespace

// The temporary query is never opened; it only supplies the default connection for the overload
// that does the work.
void GravaLogAuditoria(QString& Observacao, const QString& Acao, const QString& Form) {
    sql::Query padrao;
    GravaLogAuditoria(padrao.DB(), Observacao, Acao, Form);
}

namespace {

// The refusal for the first differing total of the query's row (total, closed value, value now,
// where it comes from: the documents or the assessment's summary); nothing when it has no row.
void recusaApuracaoAlterada(sql::Query& q) {
    q.Open();
    // The database function returns rows only for totals that differ, so an empty result means the
    // assessment still agrees.
    if (q.Eof()) return;
    const QLocale br = ui::ScreenLocale();
    // The origin picks both the opening sentence and the closing label, so the two cannot
    // contradict each other. Any origin other than "documentos" is told as a change in the
    // entries.
    const bool documentos = q.Fields(3).AsString() == QLatin1String("documentos");
    const QString mensagem =
        QStringLiteral("Atenção! %1 Reabra a apuração e apure novamente.\r\n%2: %3 na apuração fechada, %4 %5.")
            .arg(documentos ? QStringLiteral("Os documentos do período foram alterados depois do fechamento da apuração.")
                            : QStringLiteral("Os lançamentos da apuração foram alterados depois do seu fechamento."),
                 q.Fields(0).AsString(), br.toString(q.Fields(1).AsFloat(), 'f', 2),
                 br.toString(q.Fields(2).AsFloat(), 'f', 2),
                 documentos ? QStringLiteral("nos documentos") : QStringLiteral("nos lançamentos"));
    // The values are already copied into the message, so the result can be closed before the
    // exception leaves.
    q.Close();
    throw ui::Error(mensagem);
}

}  // namespace

void ConfereApuracaoFechada(sql::Database& Banco, qint64 IdApuracao) {
    sql::Query q(Banco);
    // The column order matters: recusaApuracaoAlterada reads total, closed value, present value
    // and origin by position, 0 to 3. The overload below must select them in the same order.
    q.SetSQL(QStringLiteral("SELECT total, fechado, documentos, origem FROM torva_fis.apuracao_alterada_apos_fechamento(:id)"));
    q.ParamByName(QStringLiteral("id")).SetInteger(IdApuracao);
    recusaApuracaoAlterada(q);
}

void ConfereApuracaoFechada(sql::Database& Banco, int CodigoEmpresa, const QDate& DataInicial, const QDate& DataFinal) {
    sql::Query q(Banco);
    // The lateral join drops assessments for which the function returns nothing, so LIMIT 1 keeps
    // a row of the lowest id that has a difference, not simply of the lowest id. Both dates must
    // match exactly; a period without such an assessment gives no row and passes.
    q.SetSQL(QStringLiteral("SELECT r.total, r.fechado, r.documentos, r.origem\n"
                            "FROM torva_fis.apuracao_icms a\n"
                            "CROSS JOIN LATERAL torva_fis.apuracao_alterada_apos_fechamento(a.id_apuracao_icms) r\n"
                            "WHERE a.codigo_empresa = :empresa AND a.tipo = 'P'\n"
                            "  AND a.data_inicial = :inicio AND a.data_final = :fim\n"
                            "ORDER BY a.id_apuracao_icms LIMIT 1"));
    q.ParamByName(QStringLiteral("empresa")).SetInteger(CodigoEmpresa);
    q.ParamByName(QStringLiteral("inicio")).SetDate(DataInicial);
    q.ParamByName(QStringLiteral("fim")).SetDate(DataFinal);
    recusaApuracaoAlterada(q);
}

// Runs the cheap refusals first, then calls the database function under a savepoint when a
// transaction is open. The checks stand outside the try block, so an error while reading the
// configuration or the user does reach the caller; an error in the logging call itself is only
// reported.
void GravaLogAuditoria(sql::Database& Banco, QString& Observacao, const QString& Acao, const QString& Form) {
    // The column works in reverse: 0 turns the log on, while 1, null or an empty configuration
    // table leaves it off.
    if (!igualAZero(BuscaConfiguracao(QStringLiteral("ativa_log_auditoria")))) return;
    // The comparison is in capitals because BuscaUsuarioBanco returns capitals. It is evaluated
    // first, so the user is queried even while AuditoriaHabilitada is false.
    if (BuscaUsuarioBanco() == QLatin1String("TORVA") || !AuditoriaHabilitada) return;

    sql::Query q(Banco);
    sql::Database& db = q.DB();
    // Inside the caller's transaction a savepoint keeps an unexpected failure from aborting it.
    const bool emTransacao = db.InTransaction();
    const QString ponto = QStringLiteral("grava_log_auditoria");
    try {
        if (emTransacao) db.Savepoint(ponto);
        q.SetSQL(QStringLiteral("SELECT torva.grava_log_auditoria(:form, :action, :log) AS ERRO"));
        q.ParamByName(QStringLiteral("form")).SetString(Form);
        q.ParamByName(QStringLiteral("action")).SetString(Acao);
        q.ParamByName(QStringLiteral("log")).SetString(Observacao);
        q.Open();
        // The function can fail in two ways: by raising, handled in the catch below, or by
        // returning a text. No row, null and empty text all mean success.
        const QString erro = q.Eof() || q.Fields(0).IsNull() ? QString() : q.Fields(0).AsString();
        q.Close();
        // A returned error text does not roll back: the savepoint is released either way and the
        // text is only reported.
        if (emTransacao) db.ReleaseSavepoint(ponto);
        if (!erro.isEmpty()) relataFalhaAuditoria(Form, Acao, erro);
    } catch (const std::exception& e) {
        if (emTransacao) {
            try {
                db.RollbackToSavepoint(ponto);
                // Rolling back to a savepoint leaves it defined in PostgreSQL, so it is released
                // as well. If this clean-up fails too, for instance on a lost link, the inner
                // catch drops that second error and the first one is still reported.
                db.ReleaseSavepoint(ponto);
            } catch (const std::exception&) {
            }
        }
        relataFalhaAuditoria(Form, Acao, QString::fromUtf8(e.what()));
    }
}

QString BuscaNomeEmpresa(double CodigoEmpresa) {
    if (CodigoEmpresa <= 0) return QStringLiteral("<Todas>");
    sql::Query q;
    q.SetSQL(QStringLiteral("select RAZAO_SOCIAL NOME from TORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    q.ParamByName(QStringLiteral("empresa")).SetFloat(CodigoEmpresa);
    q.Open();
    if (q.Eof()) return {};
    // QString::toUpper would also change accented letters, hence the loop by hand: "Comércio São
    // João" becomes "COMéRCIO SãO JOãO".
    QString nome = q.FieldByName(QStringLiteral("NOME")).AsString();
    // Only a to z: accented letters keep their case, as the original did.
    for (QChar& c : nome)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - u'a' + u'A');
    return nome;
}

QImage BuscaLogotipoEmpresa() {
    // The connection may not be found; then no savepoint is used and the query below is still
    // tried.
    sql::Database* db = sql::Database::Find(QStringLiteral("Data_Base"));
    // The failure is swallowed, so it must not leave the caller's transaction aborted either.
    const bool emTransacao = db && db->InTransaction();
    const QString ponto = QStringLiteral("busca_logotipo_empresa");
    try {
        if (emTransacao) db->Savepoint(ponto);
        QImage img;
        {
            // The inner block destroys the query and its result before the savepoint is released.
            sql::Query q;
            q.SetSQL(QStringLiteral(
                "select LOGOTIPO from TORVA_FIS.EMPRESA where CODIGO_EMPRESA = pkg_torva.get_empresa()"));
            q.Open();
            // Bytes that are no readable picture leave img null, the same answer as a company
            // without a logo.
            if (!q.Eof() && !q.Fields(0).IsNull()) img.loadFromData(q.Fields(0).AsBytes());
        }
        if (emTransacao) db->ReleaseSavepoint(ponto);
        return img;
    } catch (const std::exception&) {
        if (emTransacao) {
            try {
                // Undoes the failed statement so the caller can go on using its transaction;
                // without this PostgreSQL would refuse every later statement in it.
                db->RollbackToSavepoint(ponto);
                db->ReleaseSavepoint(ponto);
            } catch (const std::exception&) {
            }
        }
        return {};
    }
}

QString BuscaUsuarioBanco() {
    sql::Query q;
    // session_user is the login user and stays the same after SET ROLE, unlike current_user.
    q.SetSQL(QStringLiteral("SELECT upper(session_user::text) AS USUARIO"));
    return primeiroValor(q).toString();
}

void HabilitaControles(QWidget* Container, bool Habilitar) {
    if (!Container) return;
    const auto filhos = Container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : filhos) {
        // Pop-ups (a combo box's list) are windows of their own, not controls of the container.
        if (w->isWindow()) continue;
        // Children are switched before the widget itself, so the inner line edit of a compound
        // control such as a spin box is switched along with it.
        if (!w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()) HabilitaControles(w, Habilitar);

        // This test must stay ahead of the QLineEdit one below, which would also match these
        // classes and disable them. Read-only boxes still let the user select and copy their text.
        if (qobject_cast<ui::Edit*>(w) || qobject_cast<ui::DBEdit*>(w)) {
            static_cast<QLineEdit*>(w)->setReadOnly(!Habilitar);
        } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
                   qobject_cast<QAbstractSpinBox*>(w)) {
            w->setEnabled(Habilitar);
        } else if (qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w) || qobject_cast<QCheckBox*>(w) ||
                   qobject_cast<ui::RadioGroup*>(w) || qobject_cast<ui::DBLookupComboBox*>(w) ||
                   qobject_cast<ui::DBGrid*>(w)) {
            w->setEnabled(Habilitar);
        }
    }
}

QVariant BuscaValor(const QString& Tabela, const QString& Campo, const QString& CampoChave, const QString& Filtro,
                    const QVariant& Chave) {
    // Table and column names cannot be bound as parameters, so they are joined into the statement;
    // only the key is bound.
    QString texto = QStringLiteral("SELECT ") + Campo + QStringLiteral(" FROM ") + Tabela + QStringLiteral(" WHERE ") +
                    CampoChave + QStringLiteral(" = :1");
    // The parentheses keep an OR inside the filter from escaping the key condition: "A = 1 OR B =
    // 2" becomes "AND (A = 1 OR B = 2)". The filter must bring no parameters of its own, since
    // only :1 is bound here.
    if (!Filtro.isEmpty()) texto += QStringLiteral("\nAND (") + Filtro + QStringLiteral(")");
    sql::Query q;
    q.SetSQL(texto);
    // A null key is sent as NULL, which equals nothing in SQL, so the result is null even if some
    // row has a null key.
    sql::Param& p = q.ParamByName(QStringLiteral("1"));
    // The key goes as text; the server reads it as the key column's type.
    if (!Chave.isValid() || Chave.isNull()) p.Clear();
    else p.SetString(Chave.toString());
    return primeiroValor(q);
}

// Asks the server on each call and keeps nothing, so a changed setting is seen by the next call.
QVariant BuscaConfiguracao(const QString& Coluna) {
    sql::Query q;
    q.SetSQL(QStringLiteral("SELECT ") + Coluna + QStringLiteral(" FROM TORVA.CONFIG_TORVA"));
    return primeiroValor(q);
}

QVariant BuscaEmpresaAtual() {
    sql::Query q;
    q.SetSQL(QStringLiteral("select pkg_torva.get_empresa() EMPRESA"));
    q.Open();
    // Narrowed to int on purpose for users of the variant: GravaClausulaIN accepts an int but
    // refuses a 64-bit integer.
    return QVariant(int(q.Eof() ? 0 : q.FieldByName(QStringLiteral("EMPRESA")).AsInteger()));
}

// A number once drawn is not given back when the transaction rolls back, so gaps in the series are
// normal.
qint64 ProximoSequencial(const QString& Sequence) {
    const QString nome = Sequence.trimmed();
    try {
        sql::Query q;
        // The name is a bound value, never part of the statement text.
        q.SetSQL(QStringLiteral("SELECT nextval(:sequencia) AS SEQUENCIAL"));
        // PostgreSQL reads the text as an identifier: without double quotes, "SEQ_NOTA" finds
        // seq_nota.
        q.ParamByName(QStringLiteral("sequencia")).SetString(nome);
        q.Open();
        return q.FieldByName(QStringLiteral("SEQUENCIAL")).AsInteger();
    } catch (const sql::DatabaseError& e) {
        // No relation of that name, or a text that cannot name one: there is no such sequence.
        // Anything else (no right, the sequence at its end, a lost link) is told as it is.
        const QString& estado = e.SqlState();
        // 3F000 covers a name such as "x.seq" whose schema x does not exist. The new error keeps
        // the SQLSTATE, so callers can still tell the cases apart.
        if (estado == QLatin1String("42P01") || estado == QLatin1String("42602") || estado == QLatin1String("42601") ||
            estado == QLatin1String("3F000"))
            throw sql::DatabaseError(QStringLiteral("Sequence ") + nome + QStringLiteral(" não existe!"), estado);
        throw;
    }
}

QDateTime DataHoraServidor() {
    sql::Query q;
    // Whole seconds, cut rather than rounded, like the original server clock.
    q.SetSQL(QStringLiteral("SELECT date_trunc('second', LOCALTIMESTAMP)::timestamp(0) AS Data"));
    q.Open();
    return q.FieldByName(QStringLiteral("Data")).AsDateTime();
}

bool RegistroAlterado(sql::Query* Query) {
    if (!Query || !Query->Active()) return false;
    const sql::DataSetState estado = Query->State();
    // A record being inserted exists even when the result has no rows, so the empty test applies
    // only to the other states.
    if (estado != sql::DataSetState::Insert && Query->IsEmpty()) return false;
    for (int i = 0; i < Query->FieldCount(); ++i) {
        const sql::Field& f = Query->Fields(i);
        if (f.Calculated()) continue;
        // A blob is judged by its modified flag and not by content, in whichever state the query
        // is.
        if (f.IsBlob()) {
            if (f.Modified()) return true;
        } else if (estado == sql::DataSetState::Edit) {
            // Compares with the old value, so a field changed and then typed back does not count.
            if (f.AsString() != f.OldAsString()) return true;
        } else if (estado == sql::DataSetState::Insert) {
            // Any value counts here, including one filled in by code and not by the user.
            if (!f.IsNull()) return true;
        }
    }
    return false;
}

// Call it before filling a key again: GravaClausulaIN only adds rows, so old ones would stay in
// the list.
void ApagaClausulaIN(int Chave) {
    sql::Query q;
    q.SetSQL(QStringLiteral("DELETE FROM TORVA.CLAUSULA_IN WHERE CHAVE = :Chave"));
    q.ParamByName(QStringLiteral("Chave")).SetInteger(Chave);
    q.ExecSQL();
}

void GravaClausulaIN(int Chave, const QVariant& Valor) {
    QString coluna;
    // The kind is kept apart from the column because one column serves two kinds: NUMERO takes
    // integers and reals, DATA takes dates and date-times, each bound differently.
    enum { Numero, Real, Data, DataHora, Texto } tipo;
    // A typed null, such as a null int, is sent to the default branch. The type is settled before
    // any query exists, so a refused value touches nothing.
    switch (Valor.isNull() ? QMetaType::UnknownType : Valor.metaType().id()) {
        case QMetaType::Short: case QMetaType::Int: case QMetaType::UChar:
            coluna = QStringLiteral("NUMERO ) "); tipo = Numero; break;
        case QMetaType::Float: case QMetaType::Double:
            coluna = QStringLiteral("NUMERO ) "); tipo = Real; break;
        case QMetaType::QDate:
            coluna = QStringLiteral("DATA )"); tipo = Data; break;
        case QMetaType::QDateTime:
            coluna = QStringLiteral("DATA )"); tipo = DataHora; break;
        case QMetaType::QString:
            coluna = QStringLiteral("CARACTER ) "); tipo = Texto; break;
        default:
            throw std::runtime_error("Tipo de dado inválido!");
    }
    sql::Query q;
    // The column text already carries its closing parenthesis: an int gives "( CHAVE , NUMERO )
    // VALUES ( :CHAVE , :DADOS )".
    q.SetSQL(QStringLiteral("INSERT INTO TORVA.CLAUSULA_IN ( CHAVE , ") + coluna +
             QStringLiteral("VALUES ( :CHAVE , :DADOS )"));
    q.ParamByName(QStringLiteral("CHAVE")).SetInteger(Chave);
    sql::Param& dados = q.ParamByName(QStringLiteral("DADOS"));
    switch (tipo) {
        case Numero: dados.SetInteger(Valor.toLongLong()); break;
        case Real: dados.SetFloat(Valor.toDouble()); break;
        case Data: dados.SetDate(Valor.toDate()); break;
        case DataHora: dados.SetDateTime(Valor.toDateTime()); break;
        case Texto: dados.SetString(Valor.toString()); break;
    }
    q.ExecSQL();
}

QString SubstituiTexto(const QString& Texto, const QString& De, const QString& Para) {
    // An empty search text would match at the same place forever and the loop below would not end.
    if (De.isEmpty()) return Texto;
    QString r;
    qsizetype de = 0;
    // The search resumes after the match in the source text, so matches never overlap: "aaa" with
    // "aa" replaced by "b" gives "ba".
    for (qsizetype p; (p = Texto.indexOf(De, de, Qt::CaseSensitive)) >= 0; de = p + De.size()) {
        r += QStringView(Texto).mid(de, p - de);
        r += Para;
    }
    r += QStringView(Texto).mid(de);
    return r;
}

QString UneLinhas(const QString& Texto) {
    QString r;
    const QStringView t(Texto);
    qsizetype inicio = 0;
    bool primeira = true;
    // Runs one step past the end so that the last line, which has no line break after it, is added
    // too.
    for (qsizetype i = 0; i <= t.size(); ++i) {
        if (i < t.size() && t[i] != u'\r' && t[i] != u'\n') continue;
        // One blank per line break, even around an empty line: "a", an empty line and "b" give
        // "a", two blanks and "b".
        if (!primeira) r += u' ';
        r += TrimControle(t.mid(inicio, i - inicio));
        primeira = false;
        // Skips the LF of a CR LF pair, which would otherwise count as an extra empty line.
        if (i < t.size() && t[i] == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n') ++i;
        inicio = i + 1;
    }
    return TrimControle(r);
}

// Only the pointer is kept, so the function must stay loaded while it is set.
void DefineConsisteInscricao(FuncaoConsisteInscricao Funcao) { g_consisteInscricao = Funcao; }

int ValidaInscricaoEstadual(const QString& IE, const QString& UF) {
    // Only this exact spelling is exempt; "isento" or a trailing blank goes on to the check.
    if (IE == QLatin1String("ISENTO")) return 0;
    QString ie = IE;
    // Only dots are removed; hyphens, slashes and blanks reach the check as typed.
    ie.remove(u'.');
    if (!g_consisteInscricao) throw std::runtime_error("DllInscE32.Dll Checagem Inscrição Estadual não carregada");
    // Both byte arrays are named variables so that the pointers passed below stay valid during the
    // call.
    const QByteArray a = ParaWindows1252(ie);
    const QByteArray b = ParaWindows1252(UF);
    return g_consisteInscricao(a.constData(), b.constData());
}

QString AlternaBlocosTexto(const QString& Texto, const QStringList& Nomes, bool Ativar) {
    QString texto = Texto;
    for (const QString& n : Nomes) {
        const QString ativoIni = QStringLiteral("/*") + n + QStringLiteral("(I)*/");
        const QString ativoFim = QStringLiteral("/*") + n + QStringLiteral("(F)*/");
        const QString inativoIni = QStringLiteral("/*") + n + QStringLiteral("(R)");
        const QString inativoFim = n + QStringLiteral("(R)*/");
        const QString& procIni = Ativar ? inativoIni : ativoIni;
        const QString& procFim = Ativar ? inativoFim : ativoFim;
        const QString& novoIni = Ativar ? ativoIni : inativoIni;
        const QString& novoFim = Ativar ? ativoFim : inativoFim;

        qsizetype de = 0;
        for (;;) {
            const qsizetype ini = texto.indexOf(procIni, de, Qt::CaseSensitive);
            if (ini < 0) break;
            const qsizetype fim = texto.indexOf(procFim, ini + procIni.size(), Qt::CaseSensitive);
            // A start marker without its end stops the work for this name and leaves the rest of
            // the text as it is.
            if (fim < 0) break;
            // Doubling every colon keeps casts reversible: "x::text" becomes "x::::text" when
            // switched off and "x::text" again when switched on.
            QString miolo = texto.mid(ini + procIni.size(), fim - ini - procIni.size());
            miolo = Ativar ? SubstituiTexto(miolo, QStringLiteral("::"), QStringLiteral(":"))
                           : SubstituiTexto(miolo, QStringLiteral(":"), QStringLiteral("::"));
            const QString bloco = novoIni + miolo + novoFim;
            texto = texto.left(ini) + bloco + texto.mid(fim + procFim.size());
            // Go on after the switched block: it holds no marker of the old form any more.
            de = ini + bloco.size();
        }
    }
    return texto;
}

void AlternaBlocosSQL(sql::Query& Query, const QStringList& Nomes, bool Ativar) {
    const QString novo = AlternaBlocosTexto(Query.SQL(), Nomes, Ativar);
    // A statement already in the wanted state is not set again.
    if (novo != Query.SQL()) Query.SetSQL(novo);
}

QString LeParametrosSessaoBDE() {
    sql::Query q;
    // One statement reads and removes the rows: the view shows only this session's rows.
    q.SetSQL(QStringLiteral(
        "WITH lidas AS (DELETE FROM TORVA.TORVA_SESSION WHERE substr(NAME, 1, 5) = '*BDE*' "
        "RETURNING NAME, C_VALUE, N_VALUE) "
        "SELECT NAME, C_VALUE FROM lidas ORDER BY N_VALUE"));
    q.Open();
    QString r;
    for (; !q.Eof(); q.Next()) {
        QString nome = q.Fields(0).AsString();
        nome.remove(QStringLiteral("*BDE*"), Qt::CaseSensitive);
        // A row named "*BDE*LANG" with the value "PT" becomes "LANG=PT" and a line end.
        r += nome + u'=' + q.Fields(1).AsString() + QStringLiteral("\r\n");
    }
    return r;
}

// An ordinary function, so both values are computed before the call; it cannot guard an expression
// that must not run. Text converts by Qt's rule: "", "0" and "false" are false, while "N" is true.
QVariant Iif(const QVariant& Condicao, const QVariant& SeVerdadeiro, const QVariant& SeFalso) {
    return Condicao.toBool() ? SeVerdadeiro : SeFalso;
}
