// Exports one month through the EFD engine into OUTFILE, in the layout the code table gives the
// period (as the record window's launcher takes it), and prints lines per second and the peak
// memory of the export as its headline. Warm for both sides: a first run collects every statement
// the engine executes, with its binds, into a scratch file; a fresh session replays them (the
// reading ones as COPY (statement) TO STDOUT, the writing ones as commands, on the first run's
// IN-list, under the engine's session settings) and times one COPY of the month's base rows (documents, items, coupons) as the data's
// own read rate; then the measured run exports in a fresh session of its own. The costliest
// statements of the replay follow, and the road's strict checks run over the file against the
// layout's guide. The replay's statements carry the run's values as literals, so each is planned
// for its own values where the run plans once for any: a child statement read per batch can cost
// several times what it costs in the run (a server log of the measured run, with
// log_min_duration_statement = 0, gives each statement's own share).
//   bench_efd_export CONNINFO COMPANY YYYY-MM OUTFILE [--synthetic DOCS] [--export-only] [--check-only] [--layout CODE]
//                    [--own-period] [--no-assessment]
// --synthetic first adds a demo month of DOCS documents (db/demo/generate) for that month;
// --export-only makes the measured run alone (for several exports at once); --check-only runs
// the checks alone over an OUTFILE already written (of that month and layout); --layout CODE
// exports the month in that layout rather than the period's (to compare a layout's files on
// any month); with --own-period the month moves into the period the code table gives that layout
// (the same month of the year in the period's first year, or the period's first month when that
// month is outside it), the month a user exports in that layout. Before the first run the month's
// assessment is generated in the bench's own session, as the record window's "&Apurar" does
// (block E and 0015 are then what a user's file has); --no-assessment keeps the stored one, and a
// closed assessment is never generated again. Layouts 002 to 004 take the company as their file's
// company list. A query of the server's CPU alone is timed before the measured run, as the
// machine's load beside the figures. BENCH_TOP=N lists the N costliest statements (5);
// BENCH_EXPLAIN=Q_A,Q_B prints to stderr the generic plans of those statements in the replay
// (EXPLAIN ANALYZE, BUFFERS), as the run's prepared statements get them.

#include "ConferenciaBlocoE.h"
#include "ConferenciaEFD.h"
#include "ConferenciaPerfil.h"

#include "engine/Execucao.h"
#include "engine/Interacao.h"
#include "layouts/Leiaute004.h"
#include "layouts/Leiaute005.h"
#include "layouts/Leiaute006.h"
#include "layouts/Leiaute007.h"
#include "layouts/Leiaute008.h"
#include "layouts/Leiaute009.h"
#include "layouts/Leiaute010.h"
#include "layouts/Leiaute011.h"
#include "layouts/Leiaute012.h"
#include "layouts/Leiaute013.h"
#include "layouts/Leiaute014.h"
#include "layouts/Leiaute015.h"
#include "layouts/Leiaute016.h"
#include "layouts/Leiaute017.h"
#include "layouts/Leiaute018.h"

#include "sql/Database.h"
#include "sql/Query.h"
#include "sql/SqlText.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sys/resource.h>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

class InteracaoTexto : public efd::Interacao {
public:
    int Mensagem(const QString& texto, ui::MsgType, ui::Buttons) override
    {
        std::fprintf(stderr, "mensagem: %s\n", texto.toUtf8().constData());
        return ui::mrOk;
    }
};

// A statement as it ran: its text with each parameter written as a typed literal.
QString comLiterais(sql::Query& q)
{
    const sql::ParsedSql p = sql::ParseParams(q.SQL());
    QString texto = p.text;
    for (qsizetype i = p.names.size(); i >= 1; --i) {
        const sql::Param& par = q.ParamByName(p.names[i - 1]);
        QString literal;
        const QVariant v = par.Value();
        if (par.IsNull())
            literal = QStringLiteral("NULL");
        else if (par.Type() == sql::DataType::Integer)
            literal = QString::number(v.toLongLong());
        else if (par.Type() == sql::DataType::Date)
            literal = QStringLiteral("DATE '%1'").arg(v.toDate().toString(Qt::ISODate));
        else
            literal = QStringLiteral("'%1'").arg(v.toString().replace(u'\'', QStringLiteral("''")));
        texto.replace(QStringLiteral("$%1").arg(i), literal);
    }
    return texto;
}

// A statement as the engine prepares it: its text with $n, each parameter's type as the driver
// binds it ("unknown": the server's choice) and its value as text (a null as NULL), so EXPLAIN
// sees the generic plan the run's prepared statement gets.
struct Preparado {
    QString texto, tipos, valores;
};
Preparado preparado(sql::Query& q)
{
    const sql::ParsedSql p = sql::ParseParams(q.SQL());
    QStringList valores, tipos;
    for (const QString& nome : p.names) {
        const sql::Param& par = q.ParamByName(nome);
        switch (par.Type()) {
        case sql::DataType::Integer: {
            const qint64 v = par.Value().toLongLong();
            tipos << QString::fromLatin1(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max() ? "int4" : "int8");
            break;
        }
        case sql::DataType::Float: tipos << QStringLiteral("float8"); break;
        case sql::DataType::Numeric: tipos << QStringLiteral("numeric"); break;
        case sql::DataType::Date: tipos << QStringLiteral("date"); break;
        case sql::DataType::DateTime: tipos << QStringLiteral("timestamp"); break;
        case sql::DataType::Boolean: tipos << QStringLiteral("bool"); break;
        default: tipos << QStringLiteral("unknown"); break;
        }
        if (par.IsNull())
            valores << QStringLiteral("NULL");
        else if (par.Type() == sql::DataType::Date)
            valores << QStringLiteral("'%1'").arg(par.Value().toDate().toString(Qt::ISODate));
        else
            valores << QStringLiteral("'%1'").arg(par.Value().toString().replace(u'\'', QStringLiteral("''")));
    }
    return {p.text, tipos.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))};
}

// The guides of 002 to 004 with the registers of blocks C and D their rows cut, as the demo's
// checks take them (C113 keeps the guide's own 9 fields).
efdteste::TabelaLeiaute completaCortados(efdteste::TabelaLeiaute t, const QString& pasta)
{
    const efdteste::TabelaLeiaute cortados = efdteste::CarregaCortadosCD2020(pasta);
    for (auto r = cortados.constBegin(); r != cortados.constEnd(); ++r)
        t[r.key()] = r.value();
    t[QStringLiteral("C113")].resize(9);
    return t;
}
efdteste::TabelaLeiaute tabela203(const QString& pasta) { return completaCortados(efdteste::CarregaLeiaute203(pasta), pasta); }
efdteste::TabelaLeiaute tabela200(const QString& pasta) { return completaCortados(efdteste::CarregaLeiaute200(pasta), pasta); }

// The layouts the engine writes: the profile and the field table of the layout's guide.
struct LeiauteBench {
    const char* codigo;
    efd::Perfil (*perfil)();
    efdteste::TabelaLeiaute (*tabela)(const QString&);
};
const LeiauteBench Leiautes[] = {
    {"018", efd::PerfilEFD018, efdteste::CarregaLeiaute316},
    {"017", efd::PerfilEFD017, efdteste::CarregaLeiaute312},
    {"016", efd::PerfilEFD016, efdteste::CarregaLeiaute308},
    {"015", efd::PerfilEFD015, efdteste::CarregaLeiaute306},
    {"014", efd::PerfilEFD014, efdteste::CarregaLeiaute303},
    {"013", efd::PerfilEFD013, efdteste::CarregaLeiaute301},
    {"012", efd::PerfilEFD012, efdteste::CarregaLeiaute221},
    {"009", efd::PerfilEFD009, efdteste::CarregaLeiaute215},
    {"011", efd::PerfilEFD011, efdteste::CarregaLeiaute219},
    {"010", efd::PerfilEFD010, efdteste::CarregaLeiaute218},
    {"008", efd::PerfilEFD008, efdteste::CarregaLeiaute213},
    {"007", efd::PerfilEFD007, efdteste::CarregaLeiaute212},
    {"006", efd::PerfilEFD006, efdteste::CarregaLeiaute210},
    {"005", efd::PerfilEFD005, efdteste::CarregaLeiaute207},
    {"004", efd::PerfilEFD004, tabela203},
    {"003", efd::PerfilEFD003, tabela200},
    {"002", efd::PerfilEFD002, tabela200},
};

// The peak memory since the last reset: the kernel's high-water mark of the resident set, which
// "5" in clear_refs sets back to the current size, so the figure is the measured run's alone.
void zeraPicoMemoria()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

long picoMemoriaKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& l : f.readAll().split('\n'))
            if (l.startsWith("VmHWM:"))
                return l.mid(6).trimmed().split(' ').value(0).toLong();
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// A statement that writes, whatever comments and blank lines open its text.
bool escreve(const QString& texto)
{
    static const QRegularExpression abertura(QStringLiteral("^(\\s+|--[^\\n]*(\\n|$)|/\\*.*?\\*/)*"),
                                             QRegularExpression::DotMatchesEverythingOption);
    const QString corpo = texto.mid(abertura.match(texto).capturedLength());
    static const QRegularExpression comando(QStringLiteral("^(INSERT|UPDATE|DELETE|MERGE|TRUNCATE|CALL)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return comando.match(corpo).hasMatch();
}

PGconn* conecta(const char* conninfo)
{
    PGconn* c = PQconnectdb(conninfo);
    if (PQstatus(c) != CONNECTION_OK) {
        std::fprintf(stderr, "%s", PQerrorMessage(c));
        std::exit(1);
    }
    return c;
}

bool comando(PGconn* c, const QString& texto)
{
    PGresult* res = PQexec(c, texto.toUtf8().constData());
    const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK || PQresultStatus(res) == PGRES_TUPLES_OK;
    if (!ok)
        std::fprintf(stderr, "statement failed: %s", PQresultErrorMessage(res));
    PQclear(res);
    return ok;
}

// Rows of COPY (statement) TO STDOUT, read and dropped; -1 when the statement failed.
qint64 copia(PGconn* c, const QString& texto)
{
    PGresult* res = PQexec(c, ("COPY (" + texto + ") TO STDOUT").toUtf8().constData());
    if (PQresultStatus(res) != PGRES_COPY_OUT) {
        std::fprintf(stderr, "COPY failed: %s", PQresultErrorMessage(res));
        PQclear(res);
        return -1;
    }
    PQclear(res);
    qint64 linhas = 0;
    char* buf = nullptr;
    while (PQgetCopyData(c, &buf, 0) > 0) {
        ++linhas;
        PQfreemem(buf);
    }
    while ((res = PQgetResult(c)))
        PQclear(res);
    return linhas;
}

double segundos(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// A statement of the record window, its binds written as the literals given.
QString daJanela(const char* nome, const QList<std::pair<QString, QString>>& binds)
{
    QFile f(QStringLiteral(APURACAO_SOURCE_DIR "/assessment/sql/U_ApuracaoIcmsIPIDetalhe/%1.sql").arg(QLatin1String(nome)));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no statement %s of the record window\n", nome);
        std::exit(1);
    }
    QString texto = QString::fromUtf8(f.readAll());
    for (const auto& [bind, literal] : binds)
        texto.replace(QRegularExpression(QStringLiteral(":%1\\b").arg(bind)), literal);
    return texto;
}

// "Fechar" after "&Apurar", as the user closes the month before its file is written: the payment
// data of the states with tax to pay typed where the demo leaves it empty (the road's codes, due
// on the 9th of the next month), the summaries frozen into the header, the IPI row and the states'
// rows as the window writes them, then the database's closing.
QStringList fechamento(int empresa, const efd::Entradas& e, const QString& id)
{
    const QString resumo = QStringLiteral("torva_fis.apuracao_resumo(%1, %2, DATE '%3', DATE '%4')")
                               .arg(id)
                               .arg(empresa)
                               .arg(e.DataInicial.toString(Qt::ISODate), e.DataFinal.toString(Qt::ISODate));
    const QString vencimento = QStringLiteral("DATE '%1'").arg(QDate(e.DataInicial.year(), e.DataInicial.month(), 1)
                                                                   .addMonths(1).addDays(8).toString(Qt::ISODate));
    const auto pagamento = [&](const QString& obrigacao, const QString& receita) {
        return QStringLiteral("id_tabela_obrigacao_icms = coalesce(t.id_tabela_obrigacao_icms, "
                              "(SELECT o.id_tabela_obrigacao_icms FROM torva_fis.tabela_obrigacao_icms o WHERE o.codigo_obrigacao = '%1')),\n"
                              "codigo_receita_efd = coalesce(nullif(trim(t.codigo_receita_efd), ''), '%2'),\n"
                              "data_vencimento_recolher = coalesce(t.data_vencimento_recolher, %3)")
            .arg(obrigacao, receita, vencimento);
    };
    const QString st = daJanela("Q_ResumoIcmsST", {{QStringLiteral("p_id_apuracao_icms"), id}});
    const QString difal = daJanela("Q_ResumoDIFAL", {{QStringLiteral("p_id_apuracao_icms"), id}, {QStringLiteral("ORIGEM"), QStringLiteral("'D'")}});
    const QString fcp = daJanela("Q_ResumoDIFAL", {{QStringLiteral("p_id_apuracao_icms"), id}, {QStringLiteral("ORIGEM"), QStringLiteral("'F'")}});
    return {
        QStringLiteral("UPDATE torva_fis.apuracao_icms_st t SET %1 FROM (\n%2\n) r\n"
                       "WHERE r.id_apuracao_icms_st = t.id_apuracao_icms_st AND r.imposto_recolher_icms > 0")
            .arg(pagamento(QStringLiteral("999"), QStringLiteral("100099")), st),
        QStringLiteral("UPDATE torva_fis.apuracao_difal t SET %1 FROM (\n%2\n) r\n"
                       "WHERE r.id_apuracao_difal = t.id_apuracao_difal AND r.imposto_recolher > 0")
            .arg(pagamento(QStringLiteral("000"), QStringLiteral("100102")), difal),
        QStringLiteral("UPDATE torva_fis.apuracao_difal t SET %1 FROM (\n%2\n) r\n"
                       "WHERE r.id_apuracao_difal = t.id_apuracao_difal AND r.imposto_recolher > 0")
            .arg(pagamento(QStringLiteral("006"), QStringLiteral("100129")), fcp),
        QStringLiteral("UPDATE torva_fis.apuracao_icms a SET ano = extract(year FROM a.data_inicial), mes = extract(month FROM a.data_inicial),\n"
                       "saldo_credor_periodo_anterior = r.saldo_credor_icms, saldo_credor_transportar = r.saldocr_trans_seguinte_icms,\n"
                       "total_debito = r.total_debito_imposto_icms, total_credito = r.total_credito_imposto_icms,\n"
                       "saldo_devedor = r.saldo_devedor_icms, imposto_recolher = r.imposto_recolher_icms, deducao = r.deducao_icms,\n"
                       "estorno_credito = r.estornos_credito_icms, estorno_debito = r.estornos_debito_icms,\n"
                       "valor_saida = r.valor_imposto_icms_debito, valor_entrada = r.valor_imposto_icms_credito\n"
                       "FROM %1 r WHERE a.id_apuracao_icms = %2")
            .arg(resumo, id),
        QStringLiteral("INSERT INTO torva_fis.apuracao_ipi AS i (id_apuracao_ipi, codigo_empresa, estorno_credito, estorno_debito,\n"
                       "  saldo_credor_periodo_anterior, deducao, imposto_recolher, saldo_credor_transportar, valor_saida, valor_entrada,\n"
                       "  saldo_devedor, total_debito, total_credito, ano, mes, data_inicial, data_final, tipo_escrituracao,\n"
                       "  atividade_preponderante, nome_contador, cpf_contador, crc_contador, id_entidade_escritorio, usuario_apuracao,\n"
                       "  data_apuracao, usuario_fechamento, data_fechamento)\n"
                       "SELECT a.id_apuracao_icms, a.codigo_empresa, r.estornos_credito_ipi, r.estornos_debito_ipi, r.saldo_credor_ipi,\n"
                       "  r.deducao_ipi, r.imposto_recolher_ipi, r.saldocr_trans_seguinte_ipi, r.valor_imposto_ipi_debito,\n"
                       "  r.valor_imposto_ipi_credito, r.saldo_devedor_ipi, r.total_debito_imposto_ipi, r.total_credito_imposto_ipi,\n"
                       "  a.ano, a.mes, a.data_inicial, a.data_final, a.tipo_escrituracao, a.atividade_preponderante, a.nome_contador,\n"
                       "  a.cpf_contador, a.crc_contador, a.id_entidade_escritorio, a.usuario_apuracao, CAST(a.data_apuracao AS date),\n"
                       "  a.usuario_fechamento, a.data_fechamento\n"
                       "FROM torva_fis.apuracao_icms a, %1 r WHERE a.id_apuracao_icms = %2\n"
                       "ON CONFLICT (id_apuracao_ipi, codigo_empresa) DO UPDATE SET estorno_credito = EXCLUDED.estorno_credito,\n"
                       "  estorno_debito = EXCLUDED.estorno_debito, saldo_credor_periodo_anterior = EXCLUDED.saldo_credor_periodo_anterior,\n"
                       "  deducao = EXCLUDED.deducao, imposto_recolher = EXCLUDED.imposto_recolher,\n"
                       "  saldo_credor_transportar = EXCLUDED.saldo_credor_transportar, valor_saida = EXCLUDED.valor_saida,\n"
                       "  valor_entrada = EXCLUDED.valor_entrada, saldo_devedor = EXCLUDED.saldo_devedor, total_debito = EXCLUDED.total_debito,\n"
                       "  total_credito = EXCLUDED.total_credito, ano = EXCLUDED.ano, mes = EXCLUDED.mes, data_inicial = EXCLUDED.data_inicial,\n"
                       "  data_final = EXCLUDED.data_final, tipo_escrituracao = EXCLUDED.tipo_escrituracao,\n"
                       "  atividade_preponderante = EXCLUDED.atividade_preponderante, nome_contador = EXCLUDED.nome_contador,\n"
                       "  cpf_contador = EXCLUDED.cpf_contador, crc_contador = EXCLUDED.crc_contador,\n"
                       "  id_entidade_escritorio = EXCLUDED.id_entidade_escritorio, usuario_apuracao = EXCLUDED.usuario_apuracao,\n"
                       "  data_apuracao = EXCLUDED.data_apuracao, usuario_fechamento = EXCLUDED.usuario_fechamento,\n"
                       "  data_fechamento = EXCLUDED.data_fechamento")
            .arg(resumo, id),
        QStringLiteral("UPDATE torva_fis.apuracao_icms_st t SET total_debito = r.total_debito_imposto_icms,\n"
                       "outro_debito = r.outros_debitos_icms, total_credito = r.total_credito_imposto_icms,\n"
                       "outro_credito = r.outros_credito_icms, estorno_credito = r.estornos_credito_icms,\n"
                       "estorno_debito = r.estornos_debito_icms, saldo_devedor = r.saldo_devedor_icms,\n"
                       "imposto_recolher = r.imposto_recolher_icms, saldo_credor_transportar = r.saldocr_trans_seguinte_icms,\n"
                       "deducao = r.deducao_icms FROM (\n%1\n) r WHERE r.id_apuracao_icms_st = t.id_apuracao_icms_st")
            .arg(st),
        QStringLiteral("UPDATE torva_fis.apuracao_difal t SET total_debito = r.total_debito_imposto_difal,\n"
                       "outro_debito = r.outros_debitos_difal, total_credito = r.total_credito_imposto_difal,\n"
                       "outro_credito = r.outros_credito_difal, estorno_credito = r.estornos_credito_difal,\n"
                       "estorno_debito = r.estornos_debito_difal, saldo_devedor = r.saldo_devedor_difal,\n"
                       "imposto_recolher = r.imposto_recolher_difal, saldo_credor_transportar = r.saldocr_trans_seguinte_difal,\n"
                       "deducao = r.deducao_difal, valor_devolucao_difal = r.devolucao_difal FROM (\n%1\n) r\n"
                       "WHERE r.id_apuracao_difal = t.id_apuracao_difal")
            .arg(difal),
        QStringLiteral("CALL pkg_apuracao_icms.fechar_apuracao(%1)").arg(id),
    };
}

struct Custo {
    QString nome;
    double segundos = 0;
    qint64 execucoes = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s CONNINFO COMPANY YYYY-MM OUTFILE [--synthetic DOCS] [--export-only] [--check-only] [--layout CODE]\n"
                             "       [--own-period] [--no-assessment]\n",
                     argv[0]);
        return 2;
    }
    const QString conninfo = QString::fromLocal8Bit(argv[1]);
    const int empresa = std::atoi(argv[2]);
    QDate inicio = QDate::fromString(QString::fromLatin1(argv[3]) + QStringLiteral("-01"), Qt::ISODate);
    const QString saida = QString::fromLocal8Bit(argv[4]);
    if (!inicio.isValid() || empresa <= 0) {
        std::fprintf(stderr, "company or month not valid\n");
        return 2;
    }
    int sinteticos = 0;
    bool soExportacao = false;
    bool soConferencia = false;
    QString leiauteForcado;
    bool doProprioPeriodo = false;
    bool semApuracao = false;
    for (int i = 5; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--synthetic" && i + 1 < argc)
            sinteticos = std::atoi(argv[++i]);
        else if (QByteArray(argv[i]) == "--export-only")
            soExportacao = true;
        else if (QByteArray(argv[i]) == "--check-only")
            soConferencia = true;
        else if (QByteArray(argv[i]) == "--layout" && i + 1 < argc)
            leiauteForcado = QString::fromLatin1(argv[++i]);
        else if (QByteArray(argv[i]) == "--own-period")
            doProprioPeriodo = true;
        else if (QByteArray(argv[i]) == "--no-assessment")
            semApuracao = true;
        else {
            std::fprintf(stderr, "unknown argument: %s\n", argv[i]);
            return 2;
        }
    }
    if (doProprioPeriodo) {
        if (leiauteForcado.isEmpty()) {
            std::fprintf(stderr, "--own-period needs --layout CODE\n");
            return 2;
        }
        PGconn* c = conecta(argv[1]);
        sql::Database banco(QStringLiteral("Data_Base"));
        banco.Bind(c);
        sql::Query q(banco);
        q.SetSQL(QStringLiteral("SELECT data_inicial, coalesce(data_final, DATE '9999-12-31') FROM torva_fis.codigo_leiaute\n"
                                "WHERE arquivo = 'EFD' AND codigo = :codigo ORDER BY data_inicial LIMIT 1"));
        q.ParamByName(QStringLiteral("codigo")).SetString(leiauteForcado);
        q.Open();
        if (q.IsEmpty()) {
            std::fprintf(stderr, "the code table gives layout '%s' no period\n", leiauteForcado.toUtf8().constData());
            return 1;
        }
        const QDate de = q.Fields(0).AsDate(), ate = q.Fields(1).AsDate();
        q.Close();
        banco.Unbind();
        PQfinish(c);
        const QDate mes(de.year(), inicio.month(), 1);
        inicio = mes < de || mes > ate ? QDate(de.year(), de.month(), 1) : mes;
    }
    const QByteArray mesTexto = inicio.toString(QStringLiteral("yyyy-MM")).toLatin1();
    std::printf("month: %s\n", mesTexto.constData());
    if (sinteticos > 0) {
        const QString mes = QString::fromLatin1(mesTexto);
        const int rc = QProcess::execute(QStringLiteral(APURACAO_SOURCE_DIR "/db/demo/generate"),
                                         {conninfo, QStringLiteral("--scale"), QString::number(sinteticos),
                                          QStringLiteral("--from"), mes, QStringLiteral("--to"), mes});
        if (rc != 0) {
            std::fprintf(stderr, "the synthetic month was not generated\n");
            return 1;
        }
    }

    // One engine run in a session of its own; every statement it executes goes to `AoAbrir`.
    InteracaoTexto interacao;
    const LeiauteBench* leiaute = nullptr;
    efd::Entradas e;
    QString chaveSessao;
    // The layout the code table gives the period (what the period's files are checked against).
    QString leiauteDoPeriodo;
    // The assessment of the month and the layout to export it in (the period's, or the forced one).
    auto escolheLeiaute = [&](sql::Database& banco) {
        sql::Query q(banco);
        q.SetSQL(QStringLiteral("SELECT id_apuracao_icms, data_inicial, data_final FROM torva_fis.apuracao_icms\n"
                                "WHERE codigo_empresa = :empresa AND tipo = 'P' AND data_inicial = :inicio\n"
                                "ORDER BY id_apuracao_icms LIMIT 1"));
        q.ParamByName(QStringLiteral("empresa")).SetInteger(empresa);
        q.ParamByName(QStringLiteral("inicio")).SetDate(inicio);
        q.Open();
        if (q.IsEmpty()) {
            std::fprintf(stderr, "no assessment of company %d for %s\n", empresa, mesTexto.constData());
            std::exit(1);
        }
        e.IdApuracao = q.Fields(0).AsInteger();
        e.DataInicial = q.Fields(1).AsDate();
        e.DataFinal = q.Fields(2).AsDate();
        q.Close();
        q.SetSQL(QStringLiteral("SELECT pkg_apuracao_icms.buscaversaoefdfiscal(CAST(:inicio AS date))"));
        q.ParamByName(QStringLiteral("inicio")).SetDate(e.DataInicial);
        q.Open();
        leiauteDoPeriodo = q.IsEmpty() ? QString() : q.Fields(0).AsString().trimmed();
        const QString codigo = !leiauteForcado.isEmpty() ? leiauteForcado
                               : q.IsEmpty()             ? QString()
                                                         : q.Fields(0).AsString().trimmed();
        for (const LeiauteBench& l : Leiautes)
            if (codigo == QLatin1String(l.codigo))
                leiaute = &l;
        if (!leiaute) {
            std::fprintf(stderr, "the engine writes no EFD layout '%s' (the layout of %s)\n",
                         codigo.toUtf8().constData(), mesTexto.constData());
            std::exit(1);
        }
        std::printf("layout: %s\n", leiaute->codigo);
        if (QByteArray(leiaute->codigo) <= "004")
            e.Empresas = QStringList{QString::number(empresa)};
    };
    auto exporta = [&](const QString& arquivo, std::function<void(const QString&, sql::Query&)> aoAbrir) -> efd::Resultado {
        PGconn* c = conecta(argv[1]);
        sql::Database banco(QStringLiteral("Data_Base"));
        banco.Bind(c);
        banco.ExecSQL(QStringLiteral("CALL torva.set_nls_parameters()"));
        if (!leiaute)
            escolheLeiaute(banco);
        e.Banco = &banco;
        e.CodigoEmpresa = empresa;
        e.CaminhoArquivo = arquivo;
        e.AoAbrir = std::move(aoAbrir);
        efd::Resultado r;
        try {
            r = efd::Executa(leiaute->perfil(), e, interacao);
        } catch (const std::exception& x) {
            std::fprintf(stderr, "run failed: %s\n", x.what());
            std::exit(1);
        }
        sql::Query q(banco);
        q.SetSQL(QStringLiteral("SELECT torva.chave_sessao()"));
        q.Open();
        chaveSessao = q.Fields(0).AsString();
        q.Close();
        e.Banco = nullptr;
        banco.Unbind();
        PQfinish(c);
        return r;
    };

    // The road's strict checks over OUTFILE; 0 when every one is clean.
    auto confere = [&]() -> int {
        QFile f(saida);
        f.open(QIODevice::ReadOnly);
        const QByteArray arquivo = f.readAll();
        // The road's strict checks of a file. The guide's dates (registers in force, those every file
        // of the period requires) hold only for the period's own layout: another layout forced on a
        // month is checked against its guide alone.
        const bool doPeriodo = leiauteDoPeriodo == QLatin1String(leiaute->codigo);
        efdteste::TabelaLeiaute tabela = leiaute->tabela(QStringLiteral(APURACAO_SOURCE_DIR "/tests/efd/data"));
        if (doPeriodo)
            efdteste::AplicaVigencia(tabela, e.DataInicial);
        const efdteste::TabelaPerfis perfis = efdteste::CarregaPerfis(QStringLiteral(APURACAO_SOURCE_DIR "/tests/efd/data"));
        const std::pair<const char*, QStringList> conferencias[] = {
            {"counts", efdteste::ConfereContagens(arquivo)},
            {"dates of the guide", doPeriodo ? efdteste::ConfereVigencia(arquivo) : QStringList()},
            {"profile's block C", efdteste::ConferePerfil(arquivo)},
            {"layout", efdteste::ConfereLeiaute(arquivo, tabela, {}, efdteste::Obrigacoes::PorDirecao)},
            {"references", efdteste::ConfereReferencias(arquivo, tabela)},
            {"declarations", efdteste::ConfereDeclaracoes(arquivo, tabela)},
            {"block E", efdteste::ConfereBlocoE(arquivo, tabela)},
            {"profile's registers", efdteste::ConferePerfil(arquivo, perfis)},
            {"states of 0015", efdteste::ConfereEstados0015(arquivo)},
        };
        bool limpo = true;
        for (const auto& [nome, falhas] : conferencias) {
            // The first faults and their count: a fault of a register repeats on each of its lines.
            const QString texto = falhas.isEmpty()
                                      ? QString::fromLatin1(std::strcmp(nome, "dates of the guide") == 0 && !doPeriodo ? "not run (layout forced)" : "ok")
                                      : QStringLiteral("%1 faults: ").arg(falhas.size()) + falhas.mid(0, 5).join(QStringLiteral("; "));
            std::printf("%s check: %s\n", nome, texto.toUtf8().constData());
            limpo = limpo && falhas.isEmpty();
        }
        return limpo ? 0 : 1;
    };

    if (soConferencia) {
        PGconn* c = conecta(argv[1]);
        sql::Database banco(QStringLiteral("Data_Base"));
        banco.Bind(c);
        escolheLeiaute(banco);
        banco.Unbind();
        PQfinish(c);
        return confere();
    }

    // The month's assessment, generated as "&Apurar" runs it: the README's sequence in one
    // transaction, partial 0 standing for the assessment itself. A closed one stays as closed.
    if (!semApuracao) {
        PGconn* c = conecta(argv[1]);
        PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
        sql::Database banco(QStringLiteral("Data_Base"));
        banco.Bind(c);
        banco.ExecSQL(QStringLiteral("CALL torva.set_nls_parameters()"));
        escolheLeiaute(banco);
        sql::Query q(banco);
        q.SetSQL(QStringLiteral("SELECT data_fechamento IS NOT NULL FROM torva_fis.apuracao_icms WHERE id_apuracao_icms = :id"));
        q.ParamByName(QStringLiteral("id")).SetInteger(e.IdApuracao);
        q.Open();
        const bool fechada = !q.IsEmpty() && q.Fields(0).AsBoolean();
        q.Close();
        banco.Unbind();
        if (fechada) {
            std::printf("assessment: closed, exported as it stands\n");
        } else {
            const QString args = QStringLiteral("%1, DATE '%2', DATE '%3', %4, 0")
                                     .arg(empresa)
                                     .arg(e.DataInicial.toString(Qt::ISODate), e.DataFinal.toString(Qt::ISODate))
                                     .arg(e.IdApuracao);
            const QString id = QString::number(e.IdApuracao);
            const QString passos[] = {
                QStringLiteral("CALL pkg_apuracao_icms.apurar_feef(%1, 1)").arg(args),
                QStringLiteral("CALL pkg_apuracao_icms.apurar_fundersul(%1, 1)").arg(args),
                QStringLiteral("CALL pkg_apuracao_icms.apurar_fundeinfra(%1, NULL)").arg(args),
                QStringLiteral("CALL pkg_apuracao_icms_st.apurar_icms_st(%1)").arg(id),
                QStringLiteral("CALL pkg_apuracao_difal.apurar_difal(%1)").arg(id),
                QStringLiteral("CALL pkg_apuracao_icms.gerar_apuracao_icms(%1, 1)").arg(args),
            };
            const auto a0 = Clock::now();
            bool ok = comando(c, QStringLiteral("BEGIN"));
            for (const QString& passo : passos)
                ok = ok && comando(c, passo);
            for (const QString& passo : fechamento(empresa, e, id))
                ok = ok && comando(c, passo);
            if (!ok) {
                comando(c, QStringLiteral("ROLLBACK"));
                std::fprintf(stderr, "the month's assessment was not generated and closed\n");
                return 1;
            }
            comando(c, QStringLiteral("COMMIT"));
            std::printf("assessment generated and closed in %.3f s\n", segundos(a0, Clock::now()));
        }
        PQfinish(c);
    }

    std::vector<Custo> custos;
    double segCopy = 0, segBase = 0;
    qint64 linhasCopy = 0, linhasBase = 0, comandos = 0;
    std::size_t executadas = 0;
    if (!soExportacao) {
        // The first run's statements, streamed to a scratch file (kept out of the memory figure).
        QTemporaryFile lista;
        if (!lista.open()) {
            std::fprintf(stderr, "no scratch file for the statements\n");
            return 1;
        }
        {
            QDataStream out(&lista);
            exporta(saida + QStringLiteral(".aquecimento"), [&](const QString& nome, sql::Query& q) {
                const Preparado pr = preparado(q);
                out << nome << comLiterais(q) << pr.texto << pr.tipos << pr.valores;
                ++executadas;
            });
            QFile::remove(saida + QStringLiteral(".aquecimento"));
        }
        lista.seek(0);

        // The replay, in a fresh session on what the first run left in its IN-list, undone after.
        PGconn* c = conecta(argv[1]);
        PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
        comando(c, QStringLiteral("CALL torva.set_nls_parameters()"));
        comando(c, QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ"));
        // The engine's own settings for its transaction, so both sides plan alike.
        comando(c, QStringLiteral("SET LOCAL jit = off"));
        comando(c, QStringLiteral("SET LOCAL cursor_tuple_fraction = 1"));
        comando(c, QStringLiteral("SET LOCAL random_page_cost = 1.1"));
        comando(c, QStringLiteral("INSERT INTO torva.clausula_in (chave, numero, data, caracter)\n"
                                  "SELECT chave, numero, data, caracter FROM torva.clausula_in_sessao WHERE sessao = '%1'")
                       .arg(chaveSessao));
        const QString ini = e.DataInicial.toString(Qt::ISODate), fim = e.DataFinal.toString(Qt::ISODate);
        const QString documentos = QStringLiteral(
            "SELECT * FROM torva_nfe.nota_fiscal WHERE codigo_empresa = %1 AND (data_emissao BETWEEN DATE '%2' AND DATE '%3' "
            "OR data_saida_entrada BETWEEN DATE '%2' AND DATE '%3')").arg(empresa).arg(ini, fim);
        const QString base[] = {
            documentos,
            QStringLiteral("SELECT it.* FROM torva_nfe.item_nota it JOIN (%1) nf ON nf.id_nota_fiscal = it.id_nota_fiscal").arg(documentos),
            QStringLiteral("SELECT * FROM torva_pdv.cupom WHERE codigo_empresa = %1 AND data_emissao >= DATE '%2' "
                           "AND data_emissao < DATE '%3' + 1").arg(empresa).arg(ini, fim),
        };
        const auto b0 = Clock::now();
        for (const QString& s : base)
            linhasBase += std::max<qint64>(0, copia(c, s));
        segBase = segundos(b0, Clock::now());

        // BENCH_EXPLAIN=Q_A,Q_B: the generic plans of those statements, EXPLAIN (ANALYZE, BUFFERS).
        const QStringList explica = QString::fromLocal8Bit(qgetenv("BENCH_EXPLAIN")).split(u',', Qt::SkipEmptyParts);
        QHash<QString, std::size_t> indice;
        QDataStream in(&lista);
        const auto t1 = Clock::now();
        while (!in.atEnd()) {
            QString nome, s;
            QString texto, tipos, valores;
            in >> nome >> s >> texto >> tipos >> valores;
            if (explica.contains(nome) && !escreve(s)) {
                // The plan the run's prepared statement gets, to stderr (it runs once more).
                comando(c, QStringLiteral("SET LOCAL plan_cache_mode = force_generic_plan"));
                comando(c, QStringLiteral("PREPARE bench_explica%1 AS ").arg(tipos.isEmpty() ? QString() : QStringLiteral("(%1)").arg(tipos)) + texto);
                PGresult* res = PQexec(c, QStringLiteral("EXPLAIN (ANALYZE, BUFFERS) EXECUTE bench_explica%1")
                                              .arg(valores.isEmpty() ? QString() : QStringLiteral("(%1)").arg(valores))
                                              .toUtf8().constData());
                std::fprintf(stderr, "plan of %s:\n", nome.toUtf8().constData());
                for (int i = 0; i < PQntuples(res); ++i)
                    std::fprintf(stderr, "%s\n", PQgetvalue(res, i, 0));
                if (PQresultStatus(res) != PGRES_TUPLES_OK)
                    std::fprintf(stderr, "%s", PQresultErrorMessage(res));
                PQclear(res);
                comando(c, QStringLiteral("DEALLOCATE bench_explica"));
                comando(c, QStringLiteral("SET LOCAL plan_cache_mode = auto"));
            }
            const auto s0 = Clock::now();
            if (escreve(s)) {
                comando(c, s);
                ++comandos;
            } else {
                linhasCopy += std::max<qint64>(0, copia(c, s));
            }
            if (!indice.contains(nome)) {
                indice.insert(nome, custos.size());
                custos.push_back({nome});
            }
            Custo& custo = custos[indice.value(nome)];
            custo.segundos += segundos(s0, Clock::now());
            ++custo.execucoes;
        }
        segCopy = segundos(t1, Clock::now());
        comando(c, QStringLiteral("ROLLBACK"));
        PQfinish(c);
    }

    // The machine's load beside the figures: a query of the server's CPU alone (no table read),
    // timed just before the measured run, to compare series taken at different hours.
    double segReferencia = 0;
    {
        PGconn* c = conecta(argv[1]);
        const auto r0 = Clock::now();
        copia(c, QStringLiteral("SELECT sum(sqrt(i)) FROM generate_series(1, 3000000) i"));
        segReferencia = segundos(r0, Clock::now());
        PQfinish(c);
    }

    // The measured run.
    zeraPicoMemoria();
    const auto t0 = Clock::now();
    const efd::Resultado r = exporta(saida, nullptr);
    const double segMotor = segundos(t0, Clock::now());
    const long memoria = picoMemoriaKb();

    const double linhasPorSeg = segMotor > 0 ? double(r.LinhasArquivo) / segMotor : 0;
    std::printf("lines: %lld in %.3f s: %.0f lines/s\n", static_cast<long long>(r.LinhasArquivo), segMotor, linhasPorSeg);
    std::printf("peak memory of the export: %ld kB\n", memoria);
    std::printf("CPU reference query (server, no table): %.3f s\n", segReferencia);
    if (soExportacao)
        return 0;
    const double copyPorSeg = segCopy > 0 ? double(linhasCopy) / segCopy : 0;
    std::printf("COPY of the %zu statements (%lld commands): %lld rows in %.3f s: %.0f rows/s\n", executadas,
                static_cast<long long>(comandos), static_cast<long long>(linhasCopy), segCopy, copyPorSeg);
    std::printf("ratio engine/COPY: %.2f (goal >= 0.5)\n", copyPorSeg > 0 ? linhasPorSeg / copyPorSeg : 0.0);
    std::printf("COPY of the month's base rows (documents, items, coupons): %lld rows in %.3f s: %.0f rows/s\n",
                static_cast<long long>(linhasBase), segBase, segBase > 0 ? double(linhasBase) / segBase : 0.0);
    std::sort(custos.begin(), custos.end(), [](const Custo& a, const Custo& b) { return a.segundos > b.segundos; });
    std::printf("costliest statements of the replay:\n");
    for (std::size_t i = 0; i < std::min<std::size_t>(std::getenv("BENCH_TOP") ? std::atoi(std::getenv("BENCH_TOP")) : 5, custos.size()); ++i)
        std::printf("  %-28s %7.3f s  %5.1f %%  (%lld runs)\n", custos[i].nome.toUtf8().constData(), custos[i].segundos,
                    segCopy > 0 ? 100.0 * custos[i].segundos / segCopy : 0.0, static_cast<long long>(custos[i].execucoes));

    return confere();
}
