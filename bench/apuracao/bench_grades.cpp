// Opens every grid of the assessment record window's invoice and CAT 66 pages on one company's
// month, as the window opens them (the statements of assessment/sql, their placeholders and
// blocks set as the window sets them, the values bound as parameters), reads every row, and
// prints each grid's rows and seconds, beside a CPU-only reference query timed in the same
// session, so that a figure taken on a busy machine can be read against that machine's speed.
//   bench_grades CONNINFO COMPANY YYYY-MM [--rounds N]

#include <libpq-fe.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

// Reads a whole statement file; nome is its path below assessment/sql, without the extension. A
// file that cannot be opened ends the program, so callers need no check.
std::string le(const std::string& nome)
{
    std::ifstream f(APURACAO_SOURCE_DIR "/assessment/sql/" + nome + ".sql");
    if (!f) {
        std::fprintf(stderr, "no statement %s\n", nome.c_str());
        std::exit(1);
    }
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void troca(std::string& t, const std::string& de, const std::string& para)
{
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // is not replaced again. The searched text must not be empty, or the loop would not end.
    for (std::size_t p = t.find(de); p != std::string::npos; p = t.find(de, p + para.size()))
        t.replace(p, de.size(), para);
}

// A block the window switches off becomes a comment, as the window's own switch leaves it.
std::string semBloco(std::string t, const std::string& nome)
{
    troca(t, "/*" + nome + "(I)*/", "/*" + nome + "(R)");
    troca(t, "/*" + nome + "(F)*/", nome + "(R)*/");
    return t;
}

struct Grade {
    std::string nome;
    std::string texto;  // with :NAME parameters
};

// The parameters by name, written as $n in order of first use; each value is bound as text.
std::pair<std::string, std::vector<std::string>> parametros(const std::string& texto,
                                                            const std::vector<std::pair<std::string, std::string>>& valores)
{
    std::string saida;
    std::vector<std::string> nomes, binds;
    // The cast "::" is the first alternative, so that "::date" is not taken for a parameter named
    // date.
    const std::regex re(R"((::)|:([A-Za-z_][A-Za-z0-9_]*))");
    auto ini = std::sregex_iterator(texto.begin(), texto.end(), re);
    std::size_t ultimo = 0;
    for (auto it = ini; it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        saida += texto.substr(ultimo, std::size_t(m.position()) - ultimo);
        ultimo = std::size_t(m.position() + m.length());
        if (m[1].matched) {
            saida += "::";
            continue;
        }
        // Names are compared in upper case, so the names in valores must be upper case too. A
        // repeated name reuses its number: "a = :ID AND b = :id::date" becomes "a = $1 AND b =
        // $1::date" with one bind.
        std::string nome = m[2].str();
        for (auto& ch : nome)
            ch = char(std::toupper(static_cast<unsigned char>(ch)));
        std::size_t i = 0;
        while (i < nomes.size() && nomes[i] != nome)
            ++i;
        if (i == nomes.size()) {
            nomes.push_back(nome);
            std::string valor;
            bool achou = false;
            for (const auto& [n, v] : valores)
                if (n == nome) {
                    valor = v;
                    achou = true;
                }
            // A parameter without a value stops the run, rather than timing a statement with a
            // wrong bind.
            if (!achou) {
                std::fprintf(stderr, "no value for :%s\n", nome.c_str());
                std::exit(1);
            }
            binds.push_back(valor);
        }
        saida += "$" + std::to_string(i + 1);
    }
    // The text after the last match, or the whole statement when it has no parameters.
    saida += texto.substr(ultimo);
    return {saida, binds};
}

PGresult* executa(PGconn* c, const std::string& sql, const std::vector<std::string>& binds)
{
    // These pointers borrow from binds, which must stay unchanged until the call returns. No types
    // are passed, so the server infers each one from the statement. The caller owns the result and
    // must release it with PQclear; a failed statement ends the program.
    std::vector<const char*> v;
    for (const auto& b : binds)
        v.push_back(b.c_str());
    PGresult* r = PQexecParams(c, sql.c_str(), int(v.size()), nullptr, v.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK) {
        std::fprintf(stderr, "%s", PQresultErrorMessage(r));
        std::exit(1);
    }
    return r;
}

double segundos(Clock::time_point a) { return std::chrono::duration<double>(Clock::now() - a).count(); }

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s CONNINFO COMPANY YYYY-MM [--rounds N]\n", argv[0]);
        return 2;
    }
    int rodadas = 3;
    for (int i = 4; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--rounds")
            rodadas = std::atoi(argv[i + 1]);
    const std::string empresa = argv[2], mes = argv[3];
    PGconn* c = PQconnectdb(argv[1]);
    if (PQstatus(c) != CONNECTION_OK) {
        std::fprintf(stderr, "%s", PQerrorMessage(c));
        return 1;
    }
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    PQclear(executa(c, "CALL torva.set_nls_parameters()", {}));
    // The month's first day is given and its last is computed: 2024-02 runs from 2024-02-01 to
    // 2024-02-29. LIMIT 1 keeps the subquery to a single value, the lowest id, when several
    // assessments match.
    PGresult* p = executa(c, "SELECT $1::date, (date_trunc('month', $1::date) + interval '1 month - 1 day')::date,"
                             " (SELECT id_apuracao_icms FROM torva_fis.apuracao_icms WHERE codigo_empresa = $2::integer"
                             " AND tipo = 'P' AND data_inicial = $1::date ORDER BY id_apuracao_icms LIMIT 1)",
                          {mes + "-01", empresa});
    const std::string ini = PQgetvalue(p, 0, 0), fim = PQgetvalue(p, 0, 1), apuracao = PQgetvalue(p, 0, 2);
    PQclear(p);
    // The same value stands under several spellings because it is looked up by exact name. Entries
    // a statement does not mention are not bound, so one list serves all the grids.
    const std::vector<std::pair<std::string, std::string>> valores = {
        {"CODIGOEMPRESA", empresa}, {"CODIGO_EMPRESA", empresa}, {"P_CODIGO_EMPRESA", empresa},
        {"DATAINICIAL", ini},       {"DATA_INICIAL", ini},       {"P_DATA_INICIAL", ini},
        {"DATAFINAL", fim},         {"DATA_FINAL", fim},         {"P_DATA_FINAL", fim},
        {"P_CONSOLIDAR_EMPRESA_CNPJ", "1"}, {"ID_APURACAO_ICMS", apuracao},
    };

    const std::string pasta = "U_ApuracaoIcmsIPIDetalhe/";
    std::vector<Grade> grades = {{"Débitos", le(pasta + "Q_NotaSaidaICMS")}, {"Créditos", le(pasta + "Q_NotaEntradaICMS")}};
    // One summary grid: its title, the texts for the three placeholders, and whether the
    // CFOP_SAIDA block stays active.
    struct Resumo {
        const char* nome;
        const char* visao;
        const char* data;
        const char* chave;
        bool cfopSaida;
    };
    for (const Resumo& r : {Resumo{"Resumo saídas por CFOP", "v_nota_saida_icms", "data_emissao", "cfop", true},
                            Resumo{"Resumo saídas por UF", "v_nota_saida_icms", "data_emissao", "uf", false},
                            Resumo{"Resumo entradas por CFOP", "v_nota_entrada_icms", "data_saida_entrada", "cfop", false},
                            Resumo{"Resumo entradas por UF", "v_nota_entrada_icms", "data_saida_entrada", "uf", false}}) {
        std::string t = le(pasta + "Q_ResumoNotas");
        troca(t, "{VISAO}", r.visao);
        troca(t, "{DATA}", r.data);
        troca(t, "{CHAVE}", r.chave);
        // Of the four summaries, only outgoing invoices by CFOP keep the block; the others have it
        // commented out.
        grades.push_back({r.nome, r.cfopSaida ? t : semBloco(t, "CFOP_SAIDA")});
    }
    for (bool debito : {true, false}) {
        std::string t = le(pasta + "Qr_PortariaCAT");
        troca(t, "{VISAO}", debito ? "v_nota_saida_icms" : "v_nota_entrada_icms");
        troca(t, "{DATA_GIA}", debito ? "data_emissao" : "data_saida_entrada");
        // The block of the opposite direction is switched off: ENTRADA for the debit grid, SAIDA
        // for the credit grid.
        grades.push_back({debito ? "CAT 66 débitos" : "CAT 66 créditos", semBloco(t, debito ? "ENTRADA" : "SAIDA")});
    }
    grades.push_back({"Documentos inconsistentes", le("U_Documentos_Inconsistentes/Q_DocumentosInconsistentes")});

    std::printf("company %s, %s to %s\n", empresa.c_str(), ini.c_str(), fim.c_str());
    for (int rodada = 1; rodada <= rodadas; ++rodada) {
        auto t0 = Clock::now();
        // Counts generated numbers and reads no table, so its time reflects the machine rather
        // than the data. It is repeated in each round because the load may change, and it is left
        // out of the total.
        PQclear(executa(c, "SELECT count(*) FROM generate_series(1, 20000000)", {}));
        std::printf("round %d: CPU reference query %.2f s\n", rodada, segundos(t0));
        double total = 0;
        for (const Grade& g : grades) {
            // Parameters are rewritten before the clock starts. The timed call returns once the
            // whole result is in client memory, so the seconds cover both running the statement
            // and fetching its rows.
            const auto [sql, binds] = parametros(g.texto, valores);
            t0 = Clock::now();
            PGresult* r = executa(c, sql, binds);
            const double s = segundos(t0);
            total += s;
            std::printf("  %-28s %8d rows %8.2f s\n", g.nome.c_str(), PQntuples(r), s);
            PQclear(r);
        }
        std::printf("  %-28s %8s      %8.2f s\n", "all grids", "", total);
    }
    PQfinish(c);
    return 0;
}
