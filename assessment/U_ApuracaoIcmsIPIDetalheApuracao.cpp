// Generation ("&Apurar"), closing and reopening ("Fechar" / "Reabrir") of the assessment on the
// tab "Fechamento", the IPI row they write and the period checks they rely on.
//
// Each of the three actions is one database transaction: a generation whose last procedure fails
// leaves nothing of its earlier steps behind (it would look generated while half of it is
// missing), a closing writes the header, the IPI row and the partials' stamps together, and a
// reopening saves the header's emptied stamps together with those of its partials and IPI rows.
// The header's cached changes count as saved only when the transaction commits; on an error the
// header is back in edit state with the values it had before the action.
#include "U_ApuracaoIcmsIPIDetalhe.h"

#include "U_Funcoes.h"
#include "U_TextoSQL.h"

#include "sql/Transaction.h"
#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <QCoreApplication>
#include <QEvent>

#include <memory>
#include <tuple>
#include <vector>

namespace {

QString sqlDaJanela(const char* nome)
{
    return TextoSQLApuracao(QStringLiteral("U_ApuracaoIcmsIPIDetalhe/") + QLatin1String(nome));
}

// FUNDERSUL is due from March 2019 on.
const QDate InicioFundersul(2019, 3, 1);
// Reopening is refused for periods before this year.
constexpr int PrimeiroAnoReabertura = 2012;

// The header's values before an action, given back when the action fails.
class CopiaCabecalho {
public:
    explicit CopiaCabecalho(sql::Query& q)
    {
        // Copied by position and without names, so Restaura depends on the query keeping the same
        // fields in the same order between the two calls.
        for (int i = 0; i < q.FieldCount(); ++i)
            valores_.push_back(q.Fields(i).Value());
    }
    // The header in edit state with the copied values.
    void Restaura(sql::Query& q) const
    {
        // A header that is closed or empty has no record to take the values back, so the restore
        // does nothing and the original error still reaches the user.
        if (!q.Active() || q.IsEmpty())
            return;
        if (q.State() != sql::DataSetState::Edit && q.State() != sql::DataSetState::Insert)
            q.Edit();
        for (int i = 0; i < q.FieldCount() && i < int(valores_.size()); ++i) {
            sql::Field& f = q.Fields(i);
            // Calculated fields are left out because their values derive from other fields. Fields
            // that still hold the copied value are not assigned again.
            if (!f.Calculated() && f.Value() != valores_[size_t(i)])
                f.SetValue(valores_[size_t(i)]);
        }
    }

private:
    std::vector<QVariant> valores_;
};

// A field's value bound with the field's own type (numbers exact, dates as dates); null as null.
void LigaCampo(sql::Param& p, const sql::Field& f)
{
    if (f.IsNull()) {
        // Null is settled before the type is looked at, so a missing amount reaches the database
        // as null and not as a number.
        p.Clear();
        return;
    }
    switch (f.Type()) {
        case sql::DataType::Numeric:
            // Passed as text because a double cannot hold most decimal fractions exactly: 0.1
            // would already arrive as a slightly different number.
            p.SetNumeric(f.Value().toString());
            break;
        case sql::DataType::Integer:
            p.SetInteger(f.AsInteger());
            break;
        case sql::DataType::Float:
            p.SetFloat(f.AsFloat());
            break;
        case sql::DataType::Date:
            p.SetDate(f.AsDate());
            break;
        case sql::DataType::DateTime:
            p.SetDateTime(f.AsDateTime());
            break;
        default:
            p.SetString(f.AsString());
            break;
    }
}

// Drops a button's double clicks (Qt takes one as a second press).
class SemCliqueDuplo : public QObject {
public:
    // The button passed as dono is the QObject parent and deletes the filter with itself, which is
    // why LigaApuracao keeps no pointer to it.
    explicit SemCliqueDuplo(QObject* dono) : QObject(dono) {}
    // Returning true swallows the event, so the second press of a double click does not reach the
    // button; other events pass on unchanged.
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::MouseButtonDblClick; }
};

// The SQL and its binds have to be set before the call, since it opens the query. The query stays
// open afterwards on its first row, if there is one.
bool TemLinha(sql::Query& q)
{
    q.Open();
    return !q.IsEmpty();
}

// A text of the header that is null or only blanks.
bool TextoVazio(const sql::Field& f) { return f.IsNull() || f.AsString().trimmed().isEmpty(); }
// An id of the header that is null or 0.
bool IdVazio(const sql::Field& f) { return f.IsNull() || f.AsInteger() == 0; }
// A date of the header that is null or the zero date (30/12/1899).
bool DataVazia(const sql::Field& f) { return f.IsNull() || f.AsDate() == QDate(1899, 12, 30); }

}  // namespace

// Pairs of header column and summary column; FechaApuracao copies the second into the first, so
// SALDO_DEVEDOR takes SALDO_DEVEDOR_ICMS. The bound 11 is part of the array's type, so a new pair
// needs it raised here and in the class declaration. GravaApuracaoIPI has its own list with the
// IPI columns of the same summary.
const char* const TF_ApuracaoIcmsIPIDetalhe::TotaisResumo[11][2] = {
    {"SALDO_CREDOR_PERIODO_ANTERIOR", "SALDO_CREDOR_ICMS"},
    {"SALDO_CREDOR_TRANSPORTAR", "SALDOCR_TRANS_SEGUINTE_ICMS"},
    {"TOTAL_DEBITO", "TOTAL_DEBITO_IMPOSTO_ICMS"},
    {"TOTAL_CREDITO", "TOTAL_CREDITO_IMPOSTO_ICMS"},
    {"SALDO_DEVEDOR", "SALDO_DEVEDOR_ICMS"},
    {"IMPOSTO_RECOLHER", "IMPOSTO_RECOLHER_ICMS"},
    {"DEDUCAO", "DEDUCAO_ICMS"},
    {"ESTORNO_CREDITO", "ESTORNOS_CREDITO_ICMS"},
    {"ESTORNO_DEBITO", "ESTORNOS_DEBITO_ICMS"},
    {"VALOR_SAIDA", "VALOR_IMPOSTO_ICMS_DEBITO"},
    {"VALOR_ENTRADA", "VALOR_IMPOSTO_ICMS_CREDITO"},
};

void TF_ApuracaoIcmsIPIDetalhe::LigaApuracao()
{
    btnApurar->OnClick = [this] { btnApurarClick(); };
    // One closing or reopening per click the user sees: the second click of a double click is
    // not one, and clicks that reach the button while its action runs find it disabled.
    btnReabrir->installEventFilter(new SemCliqueDuplo(btnReabrir));
    // The flag sits behind a shared_ptr because the lambda is not mutable and its copies must see
    // the same state. It stops a nested call, for instance one made while a dialog of the running
    // action handles events.
    btnReabrir->OnClick = [this, emCurso = std::make_shared<bool>(false)] {
        if (*emCurso)
            return;
        *emCurso = true;
        // Remembered so that the button gets back the state it had before the click. Libera does
        // this in its destructor, which also runs when the action ends with ui::Abort or an error;
        // otherwise the button would stay disabled.
        const bool habilitado = btnReabrir->isEnabled();
        btnReabrir->setEnabled(false);
        struct Libera {
            ui::SpeedButton* botao;
            bool habilitado;
            std::shared_ptr<bool> emCurso;
            ~Libera()
            {
                // Clicks queued while the action ran are delivered now, while the button is still
                // disabled, and so are lost. Enabling it before this call would let them start a
                // second closing or reopening.
                QCoreApplication::processEvents();
                botao->setEnabled(habilitado);
                *emCurso = false;
            }
        } libera{btnReabrir, habilitado, emCurso};
        btnReabrirClick();
    };
    Q_DiferencialAliquota.SetSQL(sqlDaJanela("Q_DiferencialAliquota"));
}

void TF_ApuracaoIcmsIPIDetalhe::EmTransacaoDoCabecalho(const std::function<void()>& trabalho)
{
    sql::Query& h = Cabecalho();
    // Taken before the work runs, because the work itself changes header fields such as ANO, MES,
    // the totals and the stamps.
    const CopiaCabecalho antes(h);
    sql::Transaction tx(h.DB());
    try {
        trabalho();
        tx.Commit();
    } catch (...) {
        // The database is rolled back first, then the header gets its old values, and the error
        // goes on to the caller. Steps inside the work open their own sql::Transaction but take
        // part in this one, so their writes are undone as well.
        tx.Rollback();
        antes.Restaura(h);
        throw;
    }
    // Must stay behind the commit: marking the cached changes as saved any earlier would leave
    // nothing pending to save again after a rollback.
    h.CommitUpdates();
    if (!CabecalhoEditando())
        h.Edit();
}

// ---- the generation steps ----

void TF_ApuracaoIcmsIPIDetalhe::ExecutaPassoApuracao(const char* bloco, const std::function<void(sql::Query&)>& binds)
{
    // Common frame of the generation steps: saves the header, runs one SQL block with the caller's
    // binds, stamps user and time of the run and saves again. It works alone with its own
    // transaction or, as in btnApurarClick, inside the one of EmTransacaoDoCabecalho.
    sql::Query& h = Cabecalho();
    // Pending entries are stored first, so the procedure finds in the database the same header the
    // window shows.
    if (CabecalhoEditando())
        Grava();
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(sqlDaJanela(bloco));
    binds(q);
    sql::Transaction tx(h.DB());
    try {
        q.ExecSQL();
        if (!CabecalhoEditando())
            h.Edit();
        // Each step writes these stamps anew, so after a full run they show the time of its last
        // step, GerarApuracaoICMS. They are saved in the step's transaction and disappear with it
        // when the step fails.
        h.FieldByName(QStringLiteral("USUARIO_APURACAO")).SetString(BuscaUsuarioBanco());
        h.FieldByName(QStringLiteral("DATA_APURACAO")).SetDateTime(DataHoraServidor());
        Grava();
        tx.Commit();
    } catch (...) {
        tx.Rollback();
        // Puts the header back in edit state but does not restore its values; inside a full run
        // EmTransacaoDoCabecalho does that from its copy.
        if (h.Active() && !CabecalhoEditando())
            h.Edit();
        throw;
    }
    // Inside an outer transaction the step cannot know whether its writes will last, so the cached
    // changes stay pending and EmTransacaoDoCabecalho marks them as saved after the real commit.
    if (tx.Owns())
        h.CommitUpdates();
    if (!CabecalhoEditando())
        h.Edit();
}

namespace {

// The five binds shared by FEEF, FUNDERSUL and FUNDEINFRA (the ICMS step names them its way).
void LigaPeriodo(sql::Query& q, const char* empresa, const char* fim, qint64 codigo_empresa, qint64 id, qint64 parcial,
                 const QDate& DataInicial, const QDate& DataFinal)
{
    // Just the names of the company and end date binds vary: "codigo_empresa" and "p_data_fim" for
    // three of the steps, "p_codigo_empresa" and "p_data_final" for the ICMS one. The block has to
    // contain the names passed.
    q.ParamByName(QLatin1String(empresa)).SetInteger(codigo_empresa);
    q.ParamByName(QStringLiteral("p_data_inicio")).SetDate(DataInicial);
    q.ParamByName(QLatin1String(fim)).SetDate(DataFinal);
    q.ParamByName(QStringLiteral("p_id_apuracao_icms")).SetInteger(id);
    q.ParamByName(QStringLiteral("p_id_apuracao_parcial")).SetInteger(parcial);
}

}  // namespace

void TF_ApuracaoIcmsIPIDetalhe::GerarApuracaoIcmsFeef(qint64 codigo_empresa, qint64 idCodigoApuracaoICMS,
                                                      qint64 idCodigoApuracaoParcial, const QDate& DataInicial,
                                                      const QDate& DataFinal)
{
    ExecutaPassoApuracao("ApurarFeef", [&](sql::Query& q) {
        LigaPeriodo(q, "codigo_empresa", "p_data_fim", codigo_empresa, idCodigoApuracaoICMS, idCodigoApuracaoParcial,
                    DataInicial, DataFinal);
        // Bound here and not in LigaPeriodo because the FUNDEINFRA step, which shares that
        // function, does not bind it.
        q.ParamByName(QStringLiteral("p_consolidar_empresa_cnpj")).SetInteger(1);
    });
    AbreResumo();
}

void TF_ApuracaoIcmsIPIDetalhe::GerarApuracaoFundersul(qint64 codigo_empresa, qint64 idCodigoApuracaoICMS,
                                                       qint64 idCodigoApuracaoParcial, const QDate& DataInicial,
                                                       const QDate& DataFinal)
{
    // The start of the period decides: one starting on 28/02/2019 returns here without touching
    // summary or tab, one starting on 01/03/2019 is generated.
    if (DataInicial < InicioFundersul)
        return;
    ExecutaPassoApuracao("ApurarFundersul", [&](sql::Query& q) {
        LigaPeriodo(q, "codigo_empresa", "p_data_fim", codigo_empresa, idCodigoApuracaoICMS, idCodigoApuracaoParcial,
                    DataInicial, DataFinal);
        q.ParamByName(QStringLiteral("p_consolidar_empresa_cnpj")).SetInteger(1);
    });
    AtualizaResumoEstado(Q_ResumoFundersul, tbsFundersul);
}

void TF_ApuracaoIcmsIPIDetalhe::GerarApuracaoFundeinfra(qint64 codigo_empresa, qint64 idCodigoApuracaoICMS,
                                                        qint64 idCodigoApuracaoParcial, const QDate& DataInicial,
                                                        const QDate& DataFinal, const QDate& DataVencimento)
{
    ExecutaPassoApuracao("ApurarFundeinfra", [&](sql::Query& q) {
        LigaPeriodo(q, "codigo_empresa", "p_data_fim", codigo_empresa, idCodigoApuracaoICMS, idCodigoApuracaoParcial,
                    DataInicial, DataFinal);
        q.ParamByName(QStringLiteral("p_data_vencimento")).SetDate(DataVencimento);
    });
    AbreResumoFundeinfra();
    // Asked after the procedure has run and its summary has been reopened. The tab is made visible
    // before it is activated, and it is hidden again when a new run yields no contribution.
    const bool gera = GeraContribuicaoFundeinfra();
    cxPageControl1->SetTabVisible(tbsFundeInfra, gera);
    if (gera)
        cxPageControl1->SetActivePage(tbsFundeInfra);
}

void TF_ApuracaoIcmsIPIDetalhe::GerarApuracaoICMS(qint64 P_CodigoEmpresa, qint64 P_IdCodigoApuracaoICMS,
                                                  qint64 P_IdCodigoApuracaoParcial, const QDate& P_DataInicial,
                                                  const QDate& P_DataFinal)
{
    ExecutaPassoApuracao("GerarApuracaoICMS", [&](sql::Query& q) {
        LigaPeriodo(q, "p_codigo_empresa", "p_data_final", P_CodigoEmpresa, P_IdCodigoApuracaoICMS,
                    P_IdCodigoApuracaoParcial, P_DataInicial, P_DataFinal);
        q.ParamByName(QStringLiteral("p_consolidar_empresa_cnpj")).SetInteger(1);
    });
    AbreResumo();
}

void TF_ApuracaoIcmsIPIDetalhe::GerarApuracaoIcmsST(qint64 idCodigoApuracao)
{
    ExecutaPassoApuracao("ApurarIcmsST", [&](sql::Query& q) {
        q.ParamByName(QStringLiteral("p_id_apuracao_icms")).SetInteger(idCodigoApuracao);
    });
    AtualizaResumoEstado(Q_ResumoIcmsST, tbsICMSST);
}

void TF_ApuracaoIcmsIPIDetalhe::GerarApuracaoDIFAL(qint64 idCodigoApuracao)
{
    ExecutaPassoApuracao("ApurarDIFAL", [&](sql::Query& q) {
        q.ParamByName(QStringLiteral("p_id_apuracao_icms")).SetInteger(idCodigoApuracao);
    });
    // One procedure serves two summaries, so both the DIFAL and the FCP tab are refreshed after
    // it.
    AtualizaResumoEstado(Q_ResumoDIFAL, tbsDIFAL);
    AtualizaResumoEstado(Q_ResumoFCP, tbsFCP);
}

void TF_ApuracaoIcmsIPIDetalhe::AtualizaResumoEstado(sql::Query& Resumo, QWidget* Pagina)
{
    // Typed payment data that is still unposted would be lost by the Close below, so it is posted
    // first. An edit state without changes needs no post, and btnApurarClick leaves these
    // summaries in that state on purpose.
    if (Resumo.Active() && (Resumo.State() == sql::DataSetState::Edit || Resumo.State() == sql::DataSetState::Insert) &&
        Resumo.Modified())
        Resumo.Post();
    Resumo.Close();
    Resumo.Open();
    // The tab follows the fresh result: a run that leaves no rows hides a page that an earlier run
    // had shown.
    cxPageControl1->SetTabVisible(Pagina, !Resumo.IsEmpty());
}

// ---- the IPI row ----

void TF_ApuracaoIcmsIPIDetalhe::GravaAtualizaApuracaoIPI(qint64 idCodigoApuracao, const QDateTime& dataApuracao)
{
    GravaApuracaoIPI(Cabecalho(), QryResumo, idCodigoApuracao, dataApuracao);
}

// The parameter QryResumo hides the member of the same name, so the figures come from whichever
// summary the caller passes. idCodigoApuracao has to be the id of the header h: the existence
// check goes by the argument, the write by the header's own field.
void TF_ApuracaoIcmsIPIDetalhe::GravaApuracaoIPI(sql::Query& h, sql::Query& QryResumo, qint64 idCodigoApuracao,
                                                 const QDateTime& dataApuracao)
{
    const qint64 empresa = h.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger();
    sql::Query existe(QStringLiteral("Data_Base"));
    existe.SetSQL(sqlDaJanela("ApuracaoIPIExiste"));
    existe.ParamByName(QStringLiteral("ID_APURACAO_IPI")).SetInteger(idCodigoApuracao);
    existe.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetInteger(empresa);

    sql::Query q(QStringLiteral("Data_Base"));
    // Chooses between update and insert, so generating again or closing after a run reuses the
    // row. The IPI row carries the same id as the ICMS header. Both blocks have to offer the same
    // bind names, since the code below does not distinguish them.
    q.SetSQL(sqlDaJanela(TemLinha(existe) ? "ApuracaoIPIAtualiza" : "ApuracaoIPIInsere"));
    q.ParamByName(QStringLiteral("ID_APURACAO_IPI")).SetInteger(h.FieldByName(QStringLiteral("ID_APURACAO_ICMS")).AsInteger());
    q.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetInteger(empresa);

    // The summary's columns behind each IPI column.
    static const char* const resumo[][2] = {
        {"ESTORNO_CREDITO", "ESTORNOS_CREDITO_IPI"},
        {"ESTORNO_DEBITO", "ESTORNOS_DEBITO_IPI"},
        {"SALDO_CREDOR_PERIODO_ANTERIOR", "SALDO_CREDOR_IPI"},
        {"DEDUCAO", "DEDUCAO_IPI"},
        {"IMPOSTO_RECOLHER", "IMPOSTO_RECOLHER_IPI"},
        {"SALDO_CREDOR_TRANSPORTAR", "SALDOCR_TRANS_SEGUINTE_IPI"},
        {"VALOR_SAIDA", "VALOR_IMPOSTO_IPI_DEBITO"},
        {"VALOR_ENTRADA", "VALOR_IMPOSTO_IPI_CREDITO"},
        {"SALDO_DEVEDOR", "SALDO_DEVEDOR_IPI"},
        {"TOTAL_DEBITO", "TOTAL_DEBITO_IMPOSTO_IPI"},
        {"TOTAL_CREDITO", "TOTAL_CREDITO_IMPOSTO_IPI"},
    };
    // Without an open summary row the amounts are bound as null, not as 0, so "not reckoned" stays
    // distinct from a zero amount.
    const bool temResumo = QryResumo.Active() && !QryResumo.IsEmpty();
    for (const auto& c : resumo) {
        sql::Param& p = q.ParamByName(QLatin1String(c[0]));
        if (temResumo)
            LigaCampo(p, QryResumo.FieldByName(QLatin1String(c[1])));
        else
            p.Clear();
    }
    for (const char* c : {"ANO", "MES", "TIPO_ESCRITURACAO", "ATIVIDADE_PREPONDERANTE"}) {
        const sql::Field& f = h.FieldByName(QLatin1String(c));
        if (f.IsNull())
            q.ParamByName(QLatin1String(c)).Clear();
        else
            q.ParamByName(QLatin1String(c)).SetInteger(f.AsInteger());
    }
    for (const char* c : {"DATA_INICIAL", "DATA_FINAL", "DATA_FECHAMENTO"})
        q.ParamByName(QLatin1String(c)).SetDateTime(h.FieldByName(QLatin1String(c)).AsDateTime());
    for (const char* c : {"NOME_CONTADOR", "CPF_CONTADOR", "CRC_CONTADOR", "ID_ENTIDADE_ESCRITORIO", "USUARIO_APURACAO",
                          "USUARIO_FECHAMENTO"}) {
        const sql::Field& f = h.FieldByName(QLatin1String(c));
        if (f.IsNull())
            q.ParamByName(QLatin1String(c)).Clear();
        else
            q.ParamByName(QLatin1String(c)).SetString(f.AsString());
    }
    // The ICMS header keeps the time of day; the IPI row only the date.
    q.ParamByName(QStringLiteral("DATA_APURACAO")).SetDate(dataApuracao.date());
    // No transaction is opened here: btnApurarClick and FechaApuracao arrive inside
    // EmTransacaoDoCabecalho, so the row stands or falls with the rest of their work.
    q.ExecSQL();
}

namespace {

// The summary's columns behind each bind of the per-state writers, ST and DIFAL.
struct ColunaEstado {
    const char* bind;
    // Null where the ST statement has no such bind. GravaEstados then skips the entry without
    // looking up either the bind or a column.
    const char* st;
    const char* difal;
};
const ColunaEstado ColunasEstado[] = {
    {"p_total_debito", "total_debito_imposto_icms", "total_debito_imposto_difal"},
    {"p_outro_debito", "outros_debitos_icms", "outros_debitos_difal"},
    {"p_total_credito", "total_credito_imposto_icms", "total_credito_imposto_difal"},
    {"p_outro_credito", "outros_credito_icms", "outros_credito_difal"},
    {"p_estorno_credito", "estornos_credito_icms", "estornos_credito_difal"},
    {"p_estorno_debito", "estornos_debito_icms", "estornos_debito_difal"},
    {"p_saldo_devedor", "saldo_devedor_icms", "saldo_devedor_difal"},
    {"p_imposto_recolher", "imposto_recolher_icms", "imposto_recolher_difal"},
    {"p_saldo_credor_transportar", "saldocr_trans_seguinte_icms", "saldocr_trans_seguinte_difal"},
    {"p_valor_deducao", "deducao_icms", "deducao_difal"},
    {"p_devolucao_difal", nullptr, "devolucao_difal"},
};

// Every row of the summary written by one statement; the caller's transaction decides.
void GravaEstados(sql::Query& Resumo, const char* bloco, const char* chave, const char* bindChave, bool difal)
{
    // Reopened so that the rows come from the database as it stands now. Entries not yet posted
    // would be dropped by the Close, so they have to be posted before, as btnReabrirClick does.
    Resumo.Close();
    Resumo.Open();
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(sqlDaJanela(bloco));
    // One query object serves the whole loop, and every bind the code sets is set again for each
    // row, so no value carries over from the state before. An empty summary writes nothing.
    for (Resumo.First(); !Resumo.Eof(); Resumo.Next()) {
        for (const ColunaEstado& c : ColunasEstado) {
            const char* coluna = difal ? c.difal : c.st;
            if (coluna)
                LigaCampo(q.ParamByName(QLatin1String(c.bind)), Resumo.FieldByName(QLatin1String(coluna)));
        }
        q.ParamByName(QLatin1String(bindChave)).SetInteger(Resumo.FieldByName(QLatin1String(chave)).AsInteger());
        q.ExecSQL();
    }
}

}  // namespace

void TF_ApuracaoIcmsIPIDetalhe::GravaTotaisEstados(sql::Query& Resumo, bool difal)
{
    // The flag has to fit the summary passed: it selects statement, key column and source columns
    // together, and a DIFAL summary lacks the ST columns. For example, p_total_debito comes from
    // total_debito_imposto_icms for ST and from total_debito_imposto_difal for DIFAL.
    if (difal)
        GravaEstados(Resumo, "GravaAtualizaApuracaoDIFAL", "id_apuracao_difal", "p_id_apuracao_difal", true);
    else
        GravaEstados(Resumo, "GravaAtualizaApuracaoIcmsST", "id_apuracao_icms_st", "p_id_Apuracao_Icms_St", false);
}

void TF_ApuracaoIcmsIPIDetalhe::GravaAtualizaApuracaoIcmsST() { GravaTotaisEstados(Q_ResumoIcmsST, false); }

void TF_ApuracaoIcmsIPIDetalhe::GravaAtualizaApuracaoDIFAL() { GravaTotaisEstados(Q_ResumoDIFAL, true); }

// ---- "&Apurar" ----

void TF_ApuracaoIcmsIPIDetalhe::btnApurarClick()
{
    // Despite its name, ApuracaoFechada answers true for an open assessment, as the variable
    // aberta in FimReabrirFechar shows; hence the negation in the test below.
    sql::Query& h = Cabecalho();
    // Closed in the window or, by another workstation, in the database.
    if (CabecalhoFechado() || !ApuracaoFechada(IdApuracaoAtual())) {
        ui::MessageDlg(QStringLiteral("Atenção! Para Apurar o ICMS é necessario reabrir a Apuração! Por favor, verifique! "),
                       ui::MsgType::Information, ui::mbOK);
        ui::Abort();
    }

    // With a header that is not being edited nothing is generated; the method then goes straight
    // to the refresh at its end.
    if (CabecalhoEditando()) {
        // Year and month are taken from the start date: a period from 01/03/2024 gives ANO 2024
        // and MES 3, whatever the two fields held before.
        const auto periodo = [&h] {
            const QDate inicio = h.FieldByName(QStringLiteral("DATA_INICIAL")).AsDate();
            h.FieldByName(QStringLiteral("ANO")).SetInteger(inicio.year());
            h.FieldByName(QStringLiteral("MES")).SetInteger(inicio.month());
        };
        // A new header is saved by itself first, as "&Grava" would: the run then only edits it.
        if (h.State() == sql::DataSetState::Insert) {
            periodo();
            Grava();
            // This save lies outside the run's transaction, so a run that fails later leaves the
            // new header in the database. From here on the header is an existing record in edit
            // state, which is also what a restore after a failure finds.
            h.CommitUpdates();
            h.Edit();
        }
        try {
            EmTransacaoDoCabecalho([&] {
                periodo();
                Grava();
                // Read after the save, so the steps get the stored company, id and dates. The 0
                // passed along below is the id of the partial.
                const qint64 empresa = h.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger();
                const qint64 id = h.FieldByName(QStringLiteral("ID_APURACAO_ICMS")).AsInteger();
                const QDate inicio = h.FieldByName(QStringLiteral("DATA_INICIAL")).AsDate();
                const QDate fim = h.FieldByName(QStringLiteral("DATA_FINAL")).AsDate();
                GerarApuracaoIcmsFeef(empresa, id, 0, inicio, fim);
                GerarApuracaoFundersul(empresa, id, 0, inicio, fim);
                // Empty for a company that does not pay FUNDEINFRA: the procedure reckons its own.
                GerarApuracaoFundeinfra(empresa, id, 0, inicio, fim, DBDateEdit2->Date());
                GravaAtualizaApuracaoIPI(IdApuracaoAtual(), DataHoraServidor());
                GerarApuracaoIcmsST(IdApuracaoAtual());
                GerarApuracaoDIFAL(IdApuracaoAtual());
                GerarApuracaoICMS(empresa, id, 0, inicio, fim);
            });
        } catch (...) {
            // The summaries read what the rolled back run had written.
            AbreResumo();
            AbreResumosEstados();
            throw;
        }

        // Comes after the commit and just warns: missing DIFAL parameters do not undo the
        // generation.
        AvisaParametrosDifal();
        if (!CabecalhoEditando())
            h.Edit();
        if (IdApuracaoAtual() != 0) {
            AtualizaSituacaoApuracao();
            AbreResumo();
        }
    }
    repaint();
    // Opens the state summaries for typing the payment data. AtualizaResumoEstado and
    // btnReabrirClick post what was typed before they go on.
    for (sql::Query* q : {&Q_ResumoIcmsST, &Q_ResumoDIFAL, &Q_ResumoFCP, &Q_ResumoFundersul})
        if (q->Active() && !q->IsEmpty() && q->State() == sql::DataSetState::Browse)
            q->Edit();
    AtualizaIndicadorInconsistencia();
    ReabrePortariaCAT();
}

void TF_ApuracaoIcmsIPIDetalhe::AvisaParametrosDifal()
{
    // Closed before the new id is bound, so that the Open below runs the query again and does not
    // keep the result of an earlier assessment.
    Q_DiferencialAliquota.Close();
    Q_DiferencialAliquota.ParamByName(QStringLiteral("id_apuracao_icms")).SetInteger(IdApuracaoAtual());
    Q_DiferencialAliquota.Open();
    if (Q_DiferencialAliquota.IsEmpty())
        return;
    // An obligation id of 0 counts as missing just like null. With the id at 0 and an empty
    // revenue code the first text names both; with one of them missing, the matching shorter text
    // is used. No row at all gives no warning.
    const bool semObrigacao = IdVazio(Q_DiferencialAliquota.FieldByName(QStringLiteral("id_tabela_obrigacao_difal")));
    const sql::Field& receita = Q_DiferencialAliquota.FieldByName(QStringLiteral("codigo_receita_difal"));
    const bool semReceita = receita.IsNull() || receita.AsString().isEmpty();
    QString aviso;
    if (semObrigacao && semReceita)
        aviso = QStringLiteral("Código de Obrigação e Código Receita para o Difal não informados nos Parametros Livros "
                               "Fiscais! Por favor verifique!.");
    else if (semObrigacao)
        aviso = QStringLiteral("Código de Obrigação para o Difal não informados nos Parametros Livros Fiscais! Por favor "
                               "verifique!.");
    else if (semReceita)
        aviso = QStringLiteral("Código Receita para o Difal não informados nos Parametros Livros Fiscais! Por favor "
                               "verifique!.");
    if (!aviso.isEmpty())
        ui::MessageDlg(aviso, ui::MsgType::Warning, ui::mbOK);
}

// ---- period checks ----

bool TF_ApuracaoIcmsIPIDetalhe::ExisteApuracaoAnterior(const QDateTime& dataInicial)
{
    // FechaApuracao refuses to close when this finds a row. The date is bound without its time of
    // day.
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(sqlDaJanela("ExisteApuracaoAnterior"));
    q.ParamByName(QStringLiteral("codigo_empresa")).SetInteger(Cabecalho().FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger());
    q.ParamByName(QStringLiteral("id_apuracao_icms")).SetInteger(IdApuracaoAtual());
    q.ParamByName(QStringLiteral("data_inicial")).SetDate(dataInicial.date());
    return TemLinha(q);
}

bool TF_ApuracaoIcmsIPIDetalhe::ExisteApuracaoPosterior(const QDateTime& dataFinal)
{
    // The counterpart for reopening: a row found here means a later period is already closed, and
    // ReabreApuracao refuses.
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(sqlDaJanela("ExisteApuracaoPosterior"));
    q.ParamByName(QStringLiteral("codigo_empresa")).SetInteger(Cabecalho().FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger());
    q.ParamByName(QStringLiteral("id_apuracao_icms")).SetInteger(IdApuracaoAtual());
    q.ParamByName(QStringLiteral("data_final")).SetDate(dataFinal.date());
    return TemLinha(q);
}

bool TF_ApuracaoIcmsIPIDetalhe::ExisteApuracaoAnteriorDataFechamento()
{
    // Unlike the two checks above, this one reads its dates from the header and binds them with
    // the time of day, so DATA_APURACAO keeps the moment of the last run. A row makes
    // FechaApuracao ask for a new generation.
    sql::Query& h = Cabecalho();
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(sqlDaJanela("ExisteApuracaoAnteriorDataFechamento"));
    q.ParamByName(QStringLiteral("p_codigo_empresa")).SetInteger(h.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger());
    q.ParamByName(QStringLiteral("p_data_inicial")).SetDateTime(h.FieldByName(QStringLiteral("DATA_INICIAL")).AsDateTime());
    q.ParamByName(QStringLiteral("p_data_apuracao")).SetDateTime(h.FieldByName(QStringLiteral("DATA_APURACAO")).AsDateTime());
    q.ParamByName(QStringLiteral("p_id_apuracao_icms")).SetInteger(h.FieldByName(QStringLiteral("ID_APURACAO_ICMS")).AsInteger());
    return TemLinha(q);
}

// ---- "Fechar" / "Reabrir" ----

void TF_ApuracaoIcmsIPIDetalhe::btnReabrirClick()
{
    // The typed per-state payment data is stored first.
    for (sql::Query* q : {&Q_ResumoIcmsST, &Q_ResumoDIFAL, &Q_ResumoFCP, &Q_ResumoFundersul})
        if (q->Active() && !q->IsEmpty() &&
            (q->State() == sql::DataSetState::Edit || q->State() == sql::DataSetState::Insert))
            q->Post();
    // Which action follows is asked by id at this moment and not taken from the button's caption.
    if (ReabrirOuFechar(IdApuracaoAtual()) == QLatin1String("Fechar"))
        FechaApuracao();
    else
        ReabreApuracao();
    // Skipped when the action throws or aborts, so the controls then keep the state they had
    // before the click.
    FimReabrirFechar();
}

void TF_ApuracaoIcmsIPIDetalhe::FechaApuracao()
{
    // The checks run before the transaction opens, so a refused closing leaves header, IPI row and
    // state totals untouched.
    sql::Query& h = Cabecalho();
    if (ExisteApuracaoAnterior(QDateTime(dtpDataInicial->Date(), QTime(0, 0))))
        throw ui::Error(QStringLiteral("Operação não permitida! Existem períodos anteriores em aberto."));
    if (ExisteApuracaoAnteriorDataFechamento())
        throw ui::Error(QStringLiteral("Operação não permitida! Por favor apure novamente o período pois existem "
                                       "lançamentos anteriores fechados após a apuração atual."));
    const bool temResumo = QryResumo.Active() && !QryResumo.IsEmpty();
    // Obligation, revenue code and due date are required just when there is ICMS to pay: 150.00
    // needs the three, while 0 or a missing summary needs none.
    if (temResumo && QryResumo.FieldByName(QStringLiteral("IMPOSTO_RECOLHER_ICMS")).AsFloat() > 0) {
        if (IdVazio(h.FieldByName(QStringLiteral("ID_TABELA_OBRIGACAO_ICMS"))))
            throw ui::Error(QStringLiteral("Operação não permitida! Por favor informe o Código Obrigação para o ICMS Próprio."));
        if (TextoVazio(h.FieldByName(QStringLiteral("CODIGO_RECEITA_EFD"))))
            throw ui::Error(QStringLiteral("Operação não permitida! Por favor informe o Código Receita para o ICMS Próprio."));
        if (DataVazia(h.FieldByName(QStringLiteral("DATA_VENCIMENTO_RECOLHER"))))
            throw ui::Error(QStringLiteral("Operação não permitida! Por favor informe a Data do Vencimento do recolhimento "
                                           "para o ICMS Próprio."));
    }
    VerificaPagamentoEstados(Q_ResumoIcmsST, "IMPOSTO_RECOLHER_ICMS", "ICMS ST");
    VerificaPagamentoEstados(Q_ResumoDIFAL, "IMPOSTO_RECOLHER", "DIFAL");
    VerificaPagamentoEstados(Q_ResumoFCP, "IMPOSTO_RECOLHER", "FCP");
    // The closing works on a header in edit state; in another state the method ends here without
    // writing.
    if (!CabecalhoEditando())
        return;

    EmTransacaoDoCabecalho([&] {
        const QDate inicio = h.FieldByName(QStringLiteral("DATA_INICIAL")).AsDate();
        h.FieldByName(QStringLiteral("ANO")).SetInteger(inicio.year());
        h.FieldByName(QStringLiteral("MES")).SetInteger(inicio.month());
        const qint64 id = IdApuracaoAtual();
        // The summary frozen into the header.
        if (id != 0 && temResumo)
            for (const auto& c : TotaisResumo)
                h.FieldByName(QLatin1String(c[0])).SetValue(QryResumo.FieldByName(QLatin1String(c[1])).Value());
        Grava();
        // Takes the time of the last generation from the header, not the current time, so closing
        // does not alter the generation date of the IPI row.
        GravaAtualizaApuracaoIPI(id, h.FieldByName(QStringLiteral("DATA_APURACAO")).AsDateTime());
        GravaAtualizaApuracaoIcmsST();
        GravaAtualizaApuracaoDIFAL();
        // The database stamps the assessment, its partials and their IPI rows with the session's
        // user and its own time; the header shows what it wrote.
        if (id != 0)
            MudaSituacaoApuracao("FechaApuracao", h.FieldByName(QStringLiteral("ID_APURACAO_ICMS")).AsInteger());
    });
    AtualizaSituacaoApuracao();
}

void TF_ApuracaoIcmsIPIDetalhe::VerificaPagamentoEstados(sql::Query& Resumo, const char* Valor, const char* Imposto)
{
    // Looks through the rows of a state summary for payment data missing beside an amount to pay.
    // A summary that is not open passes. A row for SP with 150.00 and no obligation stops with "o
    // Código Obrigação para o ICMS ST (SP)"; a row with 0 is skipped.
    if (!Resumo.Active())
        return;
    const QString imposto = QLatin1String(Imposto);
    // Keeps the bound controls from following the loop. Both ways out switch them on again, since
    // otherwise the grid would stay frozen after a refusal.
    Resumo.DisableControls();
    try {
        for (Resumo.First(); !Resumo.Eof(); Resumo.Next()) {
            if (Resumo.FieldByName(QLatin1String(Valor)).AsFloat() <= 0)
                continue;
            const QString uf = Resumo.FieldByName(QStringLiteral("UF")).AsString();
            QString falta;
            // Reports the first gap of the first incomplete row, so several gaps come up one
            // attempt at a time. The cursor stays on that row, because the return to the first row
            // is reached only when the loop finds nothing.
            if (IdVazio(Resumo.FieldByName(QStringLiteral("ID_TABELA_OBRIGACAO_ICMS"))))
                falta = QStringLiteral("o Código Obrigação");
            else if (TextoVazio(Resumo.FieldByName(QStringLiteral("CODIGO_RECEITA_EFD"))))
                falta = QStringLiteral("o Código Receita");
            else if (DataVazia(Resumo.FieldByName(QStringLiteral("DATA_VENCIMENTO_RECOLHER"))))
                falta = QStringLiteral("a Data do Vencimento do recolhimento");
            if (!falta.isEmpty())
                throw ui::Error(QStringLiteral("Operação não permitida! Por favor informe %1 para o %2 (%3).")
                                    .arg(falta, imposto, uf));
        }
        Resumo.First();
    } catch (...) {
        Resumo.EnableControls();
        throw;
    }
    Resumo.EnableControls();
}

void TF_ApuracaoIcmsIPIDetalhe::ReabreApuracao()
{
    sql::Query& h = Cabecalho();
    // The year of the start date counts: a period starting in December 2011 is refused, one
    // starting in January 2012 goes on to the next check.
    if (h.FieldByName(QStringLiteral("DATA_INICIAL")).AsDate().year() < PrimeiroAnoReabertura)
        throw ui::Error(QStringLiteral("Operação não permitida! Só é possível reabrir a apuração apartir do ano de 2012."));
    if (ExisteApuracaoPosterior(QDateTime(dtpDataFinal->Date(), QTime(0, 0))))
        throw ui::Error(QStringLiteral("Operação não permitida! Existem períodos de apuração posterior ao atual já fechados."));

    // The header is saved first: its save still compares the closing stamps it read, so an
    // assessment changed elsewhere meanwhile is not reopened.
    EmTransacaoDoCabecalho([&] {
        Grava();
        MudaSituacaoApuracao("ReabreApuracao", h.FieldByName(QStringLiteral("ID_APURACAO_ICMS")).AsInteger());
    });
    AtualizaSituacaoApuracao();
}

// Runs the closing or reopening procedure and puts the stamps it wrote into the header, as saved.
void TF_ApuracaoIcmsIPIDetalhe::MudaSituacaoApuracao(const char* bloco, qint64 id)
{
    sql::Query muda(QStringLiteral("Data_Base"));
    muda.SetSQL(sqlDaJanela(bloco));
    muda.ParamByName(QStringLiteral("ID_APURACAO_ICMS")).SetInteger(id);
    muda.ExecSQL();
    // The stamps are read back because the procedure sets them in the database, out of the
    // header's sight. This query runs in the same transaction and so sees them before the commit.
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(sqlDaJanela("ApuracaoFechada"));
    q.ParamByName(QStringLiteral("ID_APURACAO_ICMS")).SetInteger(id);
    q.Open();
    sql::Query& h = Cabecalho();
    if (!CabecalhoEditando())
        h.Edit();
    // Copied as they are, null included, so after a reopening the header's closing date and user
    // become empty.
    for (const char* c : {"DATA_FECHAMENTO", "USUARIO_FECHAMENTO"})
        h.FieldByName(QLatin1String(c)).SetValue(q.FieldByName(QLatin1String(c)).Value());
    // Just a Post, without Grava: the database already holds these stamps. They remain cached
    // until EmTransacaoDoCabecalho marks them as saved after its commit.
    h.Post();
}

void TF_ApuracaoIcmsIPIDetalhe::FimReabrirFechar()
{
    // True means open here, the reverse of what the method's name suggests.
    const bool aberta = ApuracaoFechada(IdApuracaoAtual());
    for (QWidget* w : std::initializer_list<QWidget*>{chkRegistro1400, rdgRegistro1100, chkConsideracao1105_1110})
        w->setEnabled(aberta);
    // The order matters: this box copies the state just given to chkConsideracao1105_1110, and the
    // boxes after it copy the state of this one. Moving a line up would pass on an outdated state.
    CK_GeraRegistro_c197->setEnabled(chkConsideracao1105_1110->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{CK_SaidaCreditoRegistro_e110, CK_SaidaRegistro_e111,
                                                     CK_DevolucaoSaidaDebito_e110, CK_DevolucaoSaidaCredito_e110})
        w->setEnabled(CK_GeraRegistro_c197->isEnabled());
    AtualizaHistoricoDevolucao();
    CK_DevolucaoSaida_e111->setEnabled(CK_GeraRegistro_c197->isEnabled());

    // Goes by the caption, which therefore has to be up to date before this method is called.
    // "Fechar" on the button means the assessment is open, so the start date is unlocked and the
    // fields may be activated.
    const bool fechar = btnReabrir->Caption() == QLatin1String("Fechar");
    dtpDataInicial->SetLocked(!fechar);
    const std::tuple<const char*, sql::Query*, const char*> grupos[] = {
        {"ST", &Q_ResumoIcmsST, "IMPOSTO_RECOLHER_ICMS"}, {"DIFAL", &Q_ResumoDIFAL, "IMPOSTO_RECOLHER_DIFAL"},
        {"FCP", &Q_ResumoFCP, "IMPOSTO_RECOLHER_DIFAL"},  {"FUNDERSUL", &Q_ResumoFundersul, "VALOR"},
        {"ICMS", &QryResumo, "IMPOSTO_RECOLHER_ICMS"},
    };
    for (const auto& [tipo, q, coluna] : grupos) {
        // The amount is read from the row the summary stands on. With 150.00 to pay and an open
        // assessment the payment fields are active; with 0, an empty summary or a closed
        // assessment they are not.
        const bool aPagar = q->Active() && !q->IsEmpty() && q->FieldByName(QLatin1String(coluna)).AsFloat() > 0;
        AtivaDesativaCampos(QLatin1String(tipo), aPagar && fechar);
    }
    AtivaDesativaCampos(QStringLiteral("PARAMETROS"), fechar);
    // The block K options need both: the box that requests the block ticked and the assessment
    // open.
    for (QWidget* w : std::initializer_list<QWidget*>{gbBlocoK, rdgBlocoKCompleto, rdgTipoDocBlocoK})
        w->setEnabled(chkGeraBlocoK->isChecked() && aberta);
}

// ---- CAT 66 ----

void TF_ApuracaoIcmsIPIDetalhe::AtualizarPortariaCAT66(qint64 P_CodigoEmpresa, qint64 P_IdCodigoApuracaoICMS,
                                                       const QDate& P_DataInicial, const QDate& P_DataFinal,
                                                       const QString& P_TipoNota)
{
    // Its destructor puts the header back in edit state however the method is left, also when the
    // save or the procedure below throws.
    struct EmEdicao {
        TF_ApuracaoIcmsIPIDetalhe& j;
        ~EmEdicao()
        {
            // An exception leaving a destructor would end the program, so a failing Edit is
            // swallowed and an error already under way reaches the caller.
            try {
                if (j.Cabecalho().Active() && !j.CabecalhoEditando())
                    j.Cabecalho().Edit();
            } catch (...) {
            }
        }
    } emEdicao{*this};
    // The header is stored before the procedure runs, as in ExecutaPassoApuracao; unlike there,
    // the user and time of the generation are not stamped.
    if (CabecalhoEditando())
        Grava();
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(sqlDaJanela("AtualizaPortariaCAT66"));
    q.ParamByName(QStringLiteral("P_CODIGO_EMPRESA")).SetInteger(P_CodigoEmpresa);
    q.ParamByName(QStringLiteral("P_ID_APURACAO_ICMS")).SetInteger(P_IdCodigoApuracaoICMS);
    q.ParamByName(QStringLiteral("P_DATA_INICIAL")).SetDate(P_DataInicial);
    q.ParamByName(QStringLiteral("P_DATA_FINAL")).SetDate(P_DataFinal);
    q.ParamByName(QStringLiteral("P_CONSOLIDAR_EMPRESA_CNPJ")).SetInteger(1);
    q.ParamByName(QStringLiteral("P_TIPO_NOTA")).SetString(P_TipoNota);
    q.ExecSQL();
}
