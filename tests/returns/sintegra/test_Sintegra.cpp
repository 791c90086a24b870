// The Sintegra run against the fixture: the hand-typed golden files (every record rule of types
// 10, 11, 50, 51, 53 and 54, the type-90 totals, the last line without a line end), the options
// that select documents, the side files, the refusals that leave every file as it was, and runs
// repeated and at once.
#include "SintegraTeste.h"

#include "ui/Handler.h"

#include <csignal>
#include <thread>

#include <signal.h>

namespace {

// The body lines (types 50 to 54) of a file.
QList<QByteArray> Corpo(const QByteArray& arquivo)
{
    QList<QByteArray> r;
    for (QByteArray l : arquivo.split('\n')) {
        if (l.endsWith('\r'))
            l.chop(1);
        // Type 88 (the GRF lines of the GRF mode) has tests of its own.
        if (!l.startsWith("10") && !l.startsWith("11") && !l.startsWith("88") && !l.startsWith("90"))
            r << l;
    }
    return r;
}

}  // namespace

TEST_F(SintegraTeste, EveryRecordRuleAsTypedByHand)
{
    // A second code of the registration group writes the same file: the head office's records and
    // the documents of every code of the group (the branch code 9 is not the head office).
    for (int empresa : {10, 11}) {
        SCOPED_TRACE(empresa);
        ASSERT_EQ(roda(opcoes(empresa)), QString());
        const QByteArray arquivo = le(caminho(QStringLiteral("sintegra.txt")));
        EXPECT_EQ(arquivo, dourado("sintegra-ambos.txt"));
        EXPECT_EQ(le(caminho(ArquivoInconsistencia54)), dourado("inconsistencia-registro54.txt"));
        EXPECT_FALSE(QFileInfo::exists(caminho(ArquivoInconsistencia71)));
        confere(arquivo);
    }
}

TEST_F(SintegraTeste, OnlyTheInformantsRecordsAndTheTotals)
{
    // The RO company without documents: registration zero-filled, no telephone, complement or
    // contact; the grand total counts the four lines and the file ends on the "2".
    ASSERT_EQ(roda(opcoes(20)), QString());
    const QByteArray arquivo = le(caminho(QStringLiteral("sintegra.txt")));
    EXPECT_EQ(arquivo, dourado("sintegra-ro.txt"));
    EXPECT_TRUE(arquivo.contains("9900000004"));
    EXPECT_EQ(arquivo.right(1), "2");
    confere(arquivo);
}

TEST_F(SintegraTeste, OptionsSelectTheDocuments)
{
    const QList<QByteArray> d = linhasDouradas();
    // Golden lines: 2-9 type 50, 10-12 type 51, 13-14 type 53, 15-22 type 54.
    struct Caso {
        const char* nome;
        int tipoArquivo;
        bool tipo54;
        bool grf;
        const char* uf;
        std::vector<int> linhas;
    } casos[] = {
        {"Entrada: inputs only, no 997", 0, true, false, "", {2, 3, 10, 13, 20, 21, 22}},
        {"Saída: outputs only", 1, true, false, "", {4, 5, 6, 7, 8, 9, 11, 12, 14, 15, 16, 17, 18, 19}},
        {"GRF: flagged inputs only, no 53", 0, true, true, "", {2, 10, 21, 22}},
        {"UF filter", 2, true, false, "MS", {3, 13, 20}},
        {"without Tipo 54, 75", 2, false, false, "", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TOpcoesSintegra o = opcoes(10, c.tipo54);
        o.TipoArquivo = c.tipoArquivo;
        o.Tipo88GRF = c.grf;
        o.uf = QString::fromLatin1(c.uf);
        ASSERT_EQ(roda(o), QString());
        const QByteArray arquivo = le(o.v_arquivo);
        QList<QByteArray> esperado;
        for (int i : c.linhas)
            esperado << d[i];
        EXPECT_EQ(Corpo(arquivo), esperado);
        confere(arquivo);
    }
}

// The model of types 50, 53 and 54: "55" for an NF-e, a bill's or producer invoice's own code,
// the energy bill's for the electronic one (the agreement's table has no 66), "01" for any other
// paper invoice.
TEST_F(SintegraTeste, TheModelIsTheDocumentsWhereTheLayoutHasItsCode)
{
    const std::pair<const char*, const char*> casos[] = {{"06", "06"}, {"22", "22"}, {"66", "06"}, {"04", "04"}, {"02", "01"}};
    for (const auto& [modelo, esperado] : casos) {
        SCOPED_TRACE(modelo);
        SetUp();
        exec(QStringLiteral("UPDATE torva_nfe.nota_fiscal SET especie = 'NF', modelo = '%1' WHERE id_nota_fiscal = 7001")
                 .arg(QString::fromLatin1(modelo)));
        ASSERT_EQ(roda(opcoes(10)), QString());
        const QByteArray arquivo = le(caminho(QStringLiteral("sintegra.txt")));
        bool achou = false;
        for (const QByteArray& l : Corpo(arquivo)) {
            if (l.startsWith("50") && l.mid(42, 9) == "1  000101") {
                achou = true;
                EXPECT_EQ(l.mid(40, 2), QByteArray(esperado)) << l.toStdString();
            }
            if (l.startsWith("54") && l.mid(18, 9) == "1  000101") {
                EXPECT_EQ(l.mid(16, 2), QByteArray(esperado)) << l.toStdString();
            }
        }
        EXPECT_TRUE(achou) << arquivo.toStdString();
        confere(arquivo);
    }
}

// The issuer of types 50 and 53: "P" for the company's own documents (every output, an input it
// issued itself), "T" for an input its supplier issued.
TEST_F(SintegraTeste, TheIssuerIsWhoeverIssuedTheDocument)
{
    for (const auto& [emitente, esperado] : {std::pair{1, 'T'}, std::pair{0, 'P'}}) {
        SCOPED_TRACE(emitente);
        SetUp();
        exec(QStringLiteral("UPDATE torva_nfe.nota_fiscal SET emitente = %1 WHERE id_nota_fiscal = 8003").arg(emitente));
        ASSERT_EQ(roda(opcoes(10)), QString());
        const QByteArray arquivo = le(caminho(QStringLiteral("sintegra.txt")));
        int vistas = 0;
        for (const QByteArray& l : Corpo(arquivo)) {
            if (!l.startsWith("50") && !l.startsWith("53"))
                continue;
            // Number and CFOP, then the issuer; the other inputs are their suppliers'.
            const bool caso = l.mid(45, 6) == "000203";
            EXPECT_EQ(l.at(55), caso ? esperado : l.at(51) < '5' ? 'T' : 'P') << l.toStdString();
            vistas += caso;
        }
        EXPECT_EQ(vistas, 2);
        confere(arquivo);
    }
}

// Types 54 and 75 name every item by its own code: a product's code, a material without product
// "M" and the material's code; each material has its own type-75 line and description.
TEST_F(SintegraTeste, EveryItemLineNamesItsOwnItem)
{
    exec(QStringLiteral(
        "UPDATE torva_mat.categoria_nota_entrada SET registro_75 = 1, tipo_registro_75 = 'I' WHERE sequencial_categoria_entrada = 11;"
        "UPDATE torva_nfe.item_nota SET codigo_produto = NULL, codigo_material = 77, descricao = 'PARAFUSO' WHERE id_item_nota = 6;"
        "INSERT INTO torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_material, descricao, quantidade, cfop, cst_icms,"
        "  total_item, valor_contabil, base_calculo_icms, aliquota_icms, valor_icms)"
        "  VALUES (20, 8001, 78, 'ARRUELA', 4, 1102, 0, 8.00, 8.00, 8.00, 12, 0.96)"));
    ASSERT_EQ(roda(opcoes(10)), QString());
    const QByteArray arquivo = le(caminho(QStringLiteral("sintegra.txt")));
    QStringList itens54;
    for (const QString& l : sintegrateste::DoTipo(arquivo, "54"))
        if (l.mid(18, 9) == u"2  000201" && l.mid(34, 3).toInt() < 990)
            itens54 << l.mid(37, 14).trimmed();
    EXPECT_EQ(itens54, (QStringList{"M77", "M78"}));
    QStringList itens75;
    for (const QString& l : sintegrateste::DoTipo(arquivo, "75"))
        itens75 << l.mid(18, 14).trimmed() + u'|' + l.mid(40, 53).trimmed();
    EXPECT_EQ(itens75, (QStringList{"M77|PARAFUSO", "M78|ARRUELA"}));
    confere(arquivo);
}

TEST_F(SintegraTeste, SideFilesBelongToTheirRun)
{
    const QString lado54 = caminho(ArquivoInconsistencia54), lado71 = caminho(ArquivoInconsistencia71);
    poe(lado71, "CTRC ANTIGO\r\n");
    ASSERT_EQ(roda(opcoes(10)), QString());
    EXPECT_EQ(le(lado54), dourado("inconsistencia-registro54.txt"));
    EXPECT_FALSE(QFileInfo::exists(lado71));
    // Without "Tipo 54, 75", and with only outputs, the run finds none: the old file goes.
    for (auto [tipo54, tipoArquivo] : {std::pair{false, 2}, std::pair{true, 1}}) {
        ASSERT_EQ(roda(opcoes(10)), QString());
        ASSERT_TRUE(QFileInfo::exists(lado54));
        TOpcoesSintegra o = opcoes(10, tipo54);
        o.TipoArquivo = tipoArquivo;
        ASSERT_EQ(roda(o), QString());
        EXPECT_FALSE(QFileInfo::exists(lado54)) << tipo54 << tipoArquivo;
    }
}

// The main file and its side files are one result. A run that fails before the swap (here the
// new 54 side file cannot be written) leaves the previous three; one stopped at any step of the
// swap leaves a note that the next run completes first, so the stopped run's three are the result.
TEST_F(SintegraTeste, TheMainAndSideFilesAreOneResult)
{
    const QString principal = caminho(QStringLiteral("sintegra.txt"));
    const QString lado54 = caminho(ArquivoInconsistencia54), lado71 = caminho(ArquivoInconsistencia71);
    auto anteriores = [&] {
        poe(principal, "ANTERIOR\r\n");
        poe(lado54, "54 ANTERIOR\r\n");
        poe(lado71, "71 ANTERIOR\r\n");
    };
    anteriores();
    const QString espera54 = TExecucaoSintegra::Espera(principal, 1);
    ASSERT_TRUE(QDir().mkpath(espera54 + QStringLiteral("/bloqueio")));
    EXPECT_NE(roda(opcoes(10)), QString());
    EXPECT_EQ(le(principal), "ANTERIOR\r\n");
    EXPECT_EQ(le(lado54), "54 ANTERIOR\r\n");
    EXPECT_EQ(le(lado71), "71 ANTERIOR\r\n");
    EXPECT_FALSE(QFileInfo::exists(TExecucaoSintegra::NotaTroca(principal)));
    ASSERT_TRUE(QDir(espera54).removeRecursively());

    // The swap writes the 54 file, removes the stale 71 file and writes the main file: stopped
    // before each of those steps.
    for (int parada = 0; parada < 3; ++parada) {
        SCOPED_TRACE(parada);
        anteriores();
        TExecucaoSintegra e(*link, opcoes(10));
        e.AntesDoPasso = [parada](int passo) {
            if (passo == parada)
                throw std::runtime_error("parada");
        };
        EXPECT_THROW(e.Executa(), std::runtime_error);
        EXPECT_TRUE(QFileInfo::exists(TExecucaoSintegra::NotaTroca(principal)));
        // The next run's start (or the same folder's next export) finishes the stopped one.
        TExecucaoSintegra::CompletaTroca(principal);
        EXPECT_EQ(le(principal), dourado("sintegra-ambos.txt"));
        EXPECT_EQ(le(lado54), dourado("inconsistencia-registro54.txt"));
        EXPECT_FALSE(QFileInfo::exists(lado71));
        EXPECT_FALSE(QFileInfo::exists(TExecucaoSintegra::NotaTroca(principal)));
        EXPECT_EQ(QDir(pasta.path()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden), QStringList());
    }
}

// A target no file can take is refused before anything is read or written, with the text the user
// typed in the message, and leaves the folder as it was; a name as long as the system allows is
// written, its waiting files and note under short names of their own.
TEST_F(SintegraTeste, ATargetIsRefusedAsTypedOrWrittenWhateverItsLength)
{
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("saida")));
    poe(caminho(QStringLiteral("anterior.txt")), "ANTERIOR\r\n");
    const auto conteudo = [&] {
        return QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    const QStringList antes = conteudo();
    const struct {
        const char* nome;
        QString alvo;
        const char* motivo;
    } recusas[] = {
        {"a folder", caminho(QStringLiteral("saida")), "é uma pasta; informe o nome do arquivo."},
        {"ending in /", caminho(QStringLiteral("nova/")), "é uma pasta; informe o nome do arquivo."},
        {"256 bytes", caminho(QString(252, u'a') + QStringLiteral(".txt")),
         "o nome do arquivo tem 256 bytes, e o sistema aceita no máximo 255."},
        {"folder missing", caminho(QStringLiteral("sem-pasta/sintegra.txt")), "a pasta "},
    };
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.nome);
        TOpcoesSintegra o = opcoes(10);
        o.v_arquivo = r.alvo;
        const QString erro = roda(o);
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(r.alvo, QString::fromUtf8(r.motivo))))
            << erro.toStdString();
        EXPECT_EQ(conteudo(), antes);
    }
    // A side file's name taken by a folder is refused alike.
    ASSERT_TRUE(QDir(pasta.path()).mkdir(ArquivoInconsistencia71));
    EXPECT_EQ(roda(opcoes(10)), QStringLiteral("Não foi possível gravar o arquivo %1: é uma pasta.").arg(caminho(ArquivoInconsistencia71)));
    QStringList comPasta = antes + QStringList{ArquivoInconsistencia71};
    comPasta.sort();
    QStringList agora = conteudo();
    agora.sort();
    EXPECT_EQ(agora, comPasta);
    ASSERT_TRUE(QDir(pasta.path()).rmdir(ArquivoInconsistencia71));

    for (int bytes : {127, 200, 255}) {
        SCOPED_TRACE(bytes);
        // Two bytes a letter: the limit counts bytes, not characters.
        const QString nome = QString(bytes / 2 - 2, u'ç') + QString(bytes % 2, u'a') + QStringLiteral(".txt");
        ASSERT_EQ(QFile::encodeName(nome).size(), bytes);
        TOpcoesSintegra o = opcoes(10);
        o.v_arquivo = caminho(nome);
        ASSERT_EQ(roda(o), QString());
        EXPECT_EQ(le(o.v_arquivo), dourado("sintegra-ambos.txt"));
        EXPECT_EQ(QDir(pasta.path()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden), QStringList());
        QFile::remove(o.v_arquivo);
    }
}

namespace {

volatile std::sig_atomic_t terminos = 0;
void ContaTermino(int) { terminos = terminos + 1; }

}  // namespace

// A termination signal that arrives while the files are swapped waits for the swap's end: the
// program's own handler runs once, after the three new files are in place.
TEST_F(SintegraTeste, ATerminationDuringTheSwapWaitsForItsEnd)
{
    struct sigaction sa {}, antes {};
    sa.sa_handler = &ContaTermino;
    sigemptyset(&sa.sa_mask);
    ASSERT_EQ(sigaction(SIGTERM, &sa, &antes), 0);
    const QString principal = caminho(QStringLiteral("sintegra.txt"));
    poe(principal, "ANTERIOR\r\n");
    poe(caminho(ArquivoInconsistencia71), "71 ANTERIOR\r\n");
    terminos = 0;
    int antesDoFim = -1;
    TExecucaoSintegra e(*link, opcoes(10));
    e.AntesDoPasso = [&](int passo) {
        if (passo == 0)
            std::raise(SIGTERM);
        antesDoFim = terminos;
    };
    const QString erro = roda(e);
    const int depois = terminos;
    sigaction(SIGTERM, &antes, nullptr);
    ASSERT_EQ(erro, QString());
    EXPECT_EQ(antesDoFim, 0);
    EXPECT_EQ(depois, 1);
    EXPECT_EQ(le(principal), dourado("sintegra-ambos.txt"));
    EXPECT_EQ(le(caminho(ArquivoInconsistencia54)), dourado("inconsistencia-registro54.txt"));
    EXPECT_FALSE(QFileInfo::exists(caminho(ArquivoInconsistencia71)));
}

namespace {

// A run whose later record types failnamespace {

// A run whose later record types fail (a query that cannot run), or fill the export-number list.
class ExecucaoTeste : public TExecucaoSintegra {
public:
    using TExecucaoSintegra::TExecucaoSintegra;
    bool falha = false;
    QStringList chaves;
    QStringList lidas;

protected:
    void Registro61() override
    {
        if (falha)
            banco_.ExecSQL(QStringLiteral("SELECT * FROM torva_fis.tabela_que_nao_existe"));
    }
    void Registro85() override { ChavesExportacao = chaves; }
    void Registro86() override
    {
        sql::Query q(banco_);
        q.SetSQL(QStringLiteral("SELECT caracter FROM torva.clausula_in WHERE chave = 3 ORDER BY caracter"));
        q.Open();
        for (; !q.Eof(); q.Next())
            lidas << q.Fields(0).AsString();
    }
};

}  // namespace

TEST_F(SintegraTeste, RefusalsLeaveEveryFileAsItWas)
{
    const QString arquivo = caminho(QStringLiteral("sintegra.txt"));
    struct Caso {
        const char* nome;
        std::function<QString()> roda;
        const char* inicio;
    } casos[] = {
        {"registration with a letter",
         [this] { return roda(opcoes(30)); },
         "A inscrição estadual \"ABC.123\" da empresa 30 contém caracteres que não são números"},
        {"negative value",
         [this] { return roda(opcoes(40)); },
         "Registro 50 (nota 401, série 1, 10/01/2024), campo Base de cálculo do ICMS: o valor -5,00 é negativo."},
        {"value too long",
         [this] { return roda(opcoes(50)); },
         "Registro 50 (nota 501, série 1, 10/01/2024), campo Valor total: o valor 1234567890123,45 não cabe"},
        {"Tipo 74 without base date",
         [this] {
             TOpcoesSintegra o = opcoes(10);
             o.Tipo74 = true;
             return roda(o);
         },
         "Informe a Data Base do inventário para gerar o Tipo 74!"},
        {"folder that cannot be written",
         [this] {
             TOpcoesSintegra o = opcoes(10);
             o.v_arquivo = caminho(QStringLiteral("sem-pasta/sintegra.txt"));
             return roda(o);
         },
         "Não foi possível gravar o arquivo "},
        {"failing query",
         [this] {
             ExecucaoTeste e(*link, opcoes(10));
             e.falha = true;
             return roda(e);
         },
         ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        poe(arquivo, "ANTERIOR\r\n");
        poe(caminho(ArquivoInconsistencia54), "LADO 54\r\n");
        poe(caminho(ArquivoInconsistencia71), "LADO 71\r\n");
        const QString erro = c.roda();
        EXPECT_FALSE(erro.isEmpty());
        EXPECT_TRUE(erro.startsWith(QString::fromUtf8(c.inicio))) << erro.toStdString();
        EXPECT_EQ(le(arquivo), "ANTERIOR\r\n");
        EXPECT_EQ(le(caminho(ArquivoInconsistencia54)), "LADO 54\r\n");
        EXPECT_EQ(le(caminho(ArquivoInconsistencia71)), "LADO 71\r\n");
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files).size(), 3);
        // The link stays usable after the failure.
        EXPECT_EQ(linhas(QStringLiteral("SELECT 1")), QStringList{"1"});
    }
}

TEST_F(SintegraTeste, RepeatedAndSimultaneousRunsWriteTheBytesOfSerialRuns)
{
    ASSERT_EQ(roda(opcoes(10)), QString());
    const QByteArray dez = le(caminho(QStringLiteral("sintegra.txt")));
    ASSERT_EQ(roda(opcoes(10)), QString());
    EXPECT_EQ(le(caminho(QStringLiteral("sintegra.txt"))), dez);
    ASSERT_EQ(roda(opcoes(20)), QString());
    const QByteArray vinte = le(caminho(QStringLiteral("sintegra.txt")));

    struct Caso {
        const char* nome;
        int a, b;
        QByteArray esperadoA, esperadoB;
    } casos[] = {{"one company", 10, 10, dez, dez}, {"two companies", 10, 20, dez, vinte}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        PGconn* ca = db->connect();
        PGconn* cb = db->connect();
        sql::Database la(QStringLiteral("Data_Base_A")), lb(QStringLiteral("Data_Base_B"));
        la.Bind(ca);
        lb.Bind(cb);
        TOpcoesSintegra oa = opcoes(c.a), ob = opcoes(c.b);
        oa.v_arquivo = caminho(QStringLiteral("a.txt"));
        ob.v_arquivo = caminho(QStringLiteral("b.txt"));
        QString falhaA, falhaB;
        QStringList lidasA, lidasB;
        auto corre = [](sql::Database& l, const TOpcoesSintegra& o, const QStringList& chaves, QString& falha,
                        QStringList& lidas) {
            for (int n = 0; n < 5 && falha.isEmpty(); ++n) {
                ExecucaoTeste e(l, o);
                e.chaves = chaves;
                falha = roda(e);
                if (e.lidas != chaves)
                    falha = QStringLiteral("chave 3: ") + e.lidas.join(u',');
                lidas = e.lidas;
            }
        };
        std::thread ta([&] { corre(la, oa, {QStringLiteral("1001"), QStringLiteral("1002")}, falhaA, lidasA); });
        std::thread tb([&] { corre(lb, ob, {QStringLiteral("2001")}, falhaB, lidasB); });
        ta.join();
        tb.join();
        la.Unbind();
        lb.Unbind();
        PQfinish(ca);
        PQfinish(cb);
        EXPECT_EQ(falhaA, QString());
        EXPECT_EQ(falhaB, QString());
        EXPECT_EQ(le(oa.v_arquivo), c.esperadoA);
        EXPECT_EQ(le(ob.v_arquivo), c.esperadoB);
    }
    // Each run clears and refills its own key 3.
    exec(QStringLiteral("INSERT INTO torva.clausula_in (chave, caracter) VALUES (3, 'VELHA')"));
    ExecucaoTeste e(*link, opcoes(10));
    e.chaves = {QStringLiteral("9")};
    ASSERT_EQ(roda(e), QString());
    EXPECT_EQ(e.lidas, QStringList{"9"});
}
