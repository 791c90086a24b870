// Exports one month through the EFD engine into OUTFILE, in the layout the code table gives the
// period (as the record window's launcher takes it), then replays every statement the run
// executed, with its binds, as COPY (statement) TO STDOUT on the same connection, and prints lines
// per second, the ratio of the engine's rows per second to COPY's and the peak memory. The
// whole-file checks (counts, layout, references) run over the file against the layout's guide.
//   bench_efd_export CONNINFO COMPANY YYYY-MM OUTFILE [--synthetic DOCS]
// --synthetic first adds a demo month of DOCS documents (db/demo/generate) for that month.

#include "ConferenciaEFD.h"

#include "engine/Execucao.h"
#include "engine/Interacao.h"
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
#include <QFile>
#include <QProcess>
#include <chrono>
#include <cstdio>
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
};

long picoMemoriaKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s CONNINFO COMPANY YYYY-MM OUTFILE [--synthetic DOCS]\n", argv[0]);
        return 2;
    }
    const QString conninfo = QString::fromLocal8Bit(argv[1]);
    const int empresa = std::atoi(argv[2]);
    const QDate inicio = QDate::fromString(QString::fromLatin1(argv[3]) + QStringLiteral("-01"), Qt::ISODate);
    const QString saida = QString::fromLocal8Bit(argv[4]);
    if (!inicio.isValid() || empresa <= 0) {
        std::fprintf(stderr, "company or month not valid\n");
        return 2;
    }
    if (argc >= 7 && QByteArray(argv[5]) == "--synthetic") {
        const QString mes = QString::fromLatin1(argv[3]);
        const int rc = QProcess::execute(QStringLiteral(APURACAO_SOURCE_DIR "/db/demo/generate"),
                                         {conninfo, QStringLiteral("--scale"), QString::fromLatin1(argv[6]),
                                          QStringLiteral("--from"), mes, QStringLiteral("--to"), mes});
        if (rc != 0) {
            std::fprintf(stderr, "the synthetic month was not generated\n");
            return 1;
        }
    }
    PGconn* c = PQconnectdb(argv[1]);
    if (PQstatus(c) != CONNECTION_OK) {
        std::fprintf(stderr, "%s", PQerrorMessage(c));
        return 1;
    }
    sql::Database banco(QStringLiteral("Data_Base"));
    banco.Bind(c);
    banco.ExecSQL(QStringLiteral("CALL torva.set_nls_parameters()"));

    efd::Entradas e;
    e.Banco = &banco;
    e.CodigoEmpresa = empresa;
    {
        sql::Query q(banco);
        q.SetSQL(QStringLiteral("SELECT id_apuracao_icms, data_inicial, data_final FROM torva_fis.apuracao_icms\n"
                                "WHERE codigo_empresa = :empresa AND tipo = 'P' AND data_inicial = :inicio\n"
                                "ORDER BY id_apuracao_icms LIMIT 1"));
        q.ParamByName(QStringLiteral("empresa")).SetInteger(empresa);
        q.ParamByName(QStringLiteral("inicio")).SetDate(inicio);
        q.Open();
        if (q.IsEmpty()) {
            std::fprintf(stderr, "no assessment of company %d for %s\n", empresa, argv[3]);
            return 1;
        }
        e.IdApuracao = q.Fields(0).AsInteger();
        e.DataInicial = q.Fields(1).AsDate();
        e.DataFinal = q.Fields(2).AsDate();
    }
    QString codigo;
    {
        sql::Query q(banco);
        q.SetSQL(QStringLiteral("SELECT pkg_apuracao_icms.buscaversaoefdfiscal(CAST(:inicio AS date))"));
        q.ParamByName(QStringLiteral("inicio")).SetDate(e.DataInicial);
        q.Open();
        codigo = q.IsEmpty() ? QString() : q.Fields(0).AsString().trimmed();
    }
    const LeiauteBench* leiaute = nullptr;
    for (const LeiauteBench& l : Leiautes)
        if (codigo == QLatin1String(l.codigo))
            leiaute = &l;
    if (!leiaute) {
        std::fprintf(stderr, "the engine writes no EFD layout '%s' (the layout of %s)\n", codigo.toUtf8().constData(), argv[3]);
        return 1;
    }
    std::printf("layout: %s\n", leiaute->codigo);
    e.CaminhoArquivo = saida;
    std::vector<QString> executadas;
    e.AoAbrir = [&](const QString&, sql::Query& q) { executadas.push_back(comLiterais(q)); };

    InteracaoTexto interacao;
    const auto t0 = Clock::now();
    efd::Resultado r;
    try {
        r = efd::Executa(leiaute->perfil(), e, interacao);
    } catch (const std::exception& x) {
        std::fprintf(stderr, "run failed: %s\n", x.what());
        return 1;
    }
    const double segMotor = std::chrono::duration<double>(Clock::now() - t0).count();
    const long memoria = picoMemoriaKb();

    // The same statements through COPY, in the same order, on the same connection.
    qint64 linhasCopy = 0;
    const auto t1 = Clock::now();
    for (const QString& s : executadas) {
        if (s.trimmed().startsWith(QStringLiteral("INSERT"), Qt::CaseInsensitive) ||
            s.trimmed().startsWith(QStringLiteral("DELETE"), Qt::CaseInsensitive))
            continue;
        PGresult* res = PQexec(c, ("COPY (" + s + ") TO STDOUT").toUtf8().constData());
        if (PQresultStatus(res) != PGRES_COPY_OUT) {
            std::fprintf(stderr, "COPY failed: %s\n", PQresultErrorMessage(res));
            PQclear(res);
            continue;
        }
        PQclear(res);
        char* buf = nullptr;
        int n;
        while ((n = PQgetCopyData(c, &buf, 0)) > 0) {
            ++linhasCopy;
            PQfreemem(buf);
        }
        while ((res = PQgetResult(c)))
            PQclear(res);
    }
    const double segCopy = std::chrono::duration<double>(Clock::now() - t1).count();

    QFile f(saida);
    f.open(QIODevice::ReadOnly);
    const QByteArray arquivo = f.readAll();
    const QStringList contagens = efdteste::ConfereContagens(arquivo);
    const efdteste::TabelaLeiaute tabela = leiaute->tabela(QStringLiteral(APURACAO_SOURCE_DIR "/tests/efd/data"));
    const QStringList campos = efdteste::ConfereLeiaute(arquivo, tabela);
    const QStringList referencias = efdteste::ConfereReferencias(arquivo, tabela);

    const double linhasPorSeg = segMotor > 0 ? double(r.LinhasArquivo) / segMotor : 0;
    const double copyPorSeg = segCopy > 0 ? double(linhasCopy) / segCopy : 0;
    std::printf("lines: %lld in %.3f s: %.0f lines/s\n", static_cast<long long>(r.LinhasArquivo), segMotor, linhasPorSeg);
    std::printf("COPY of the %zu statements: %lld rows in %.3f s: %.0f rows/s\n", executadas.size(),
                static_cast<long long>(linhasCopy), segCopy, copyPorSeg);
    std::printf("ratio engine/COPY: %.2f (goal >= 0.5)\n", copyPorSeg > 0 ? linhasPorSeg / copyPorSeg : 0.0);
    std::printf("peak memory: %ld kB\n", memoria);
    std::printf("counts check: %s\n", contagens.isEmpty() ? "ok" : contagens.join(QStringLiteral("; ")).toUtf8().constData());
    std::printf("layout check: %s\n", campos.isEmpty() ? "ok" : campos.join(QStringLiteral("; ")).toUtf8().constData());
    std::printf("references check: %s\n",
                referencias.isEmpty() ? "ok" : referencias.join(QStringLiteral("; ")).toUtf8().constData());
    banco.Unbind();
    PQfinish(c);
    return contagens.isEmpty() && campos.isEmpty() && referencias.isEmpty() ? 0 : 1;
}
