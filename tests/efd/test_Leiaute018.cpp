// Layout 018 through the engine: the fixture's file, 0000 by its cases, the refusals, runs that
// fail or run twice or at once, the window and the profile's statements.
#include "EFDTeste.h"

#include "C_PesquisaGlobal5.h"
#include "U_ExportacaoEFD316.h"
#include "U_Fabricas.h"
#include "layouts/Leiaute017.h"
#include "layouts/Leiaute018.h"

#include "U_TextoSQL.h"

#include "ui/Controls.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QPointer>
#include <QTest>
#include <functional>
#include <sys/resource.h>
#include <thread>
#include <tuple>

namespace {

// The tests go through gera when a run should succeed and only its bytes or messages matter. Those
// that expect a refusal, or need other inputs, build their own Entradas and call the engine
// directly.
class Leiaute018 : public EFDTeste {
protected:
    // The file of a run of the assessment (its bytes), with the messages shown.
    QByteArray gera(qint64 apuracao, QStringList* mensagens = nullptr, int finalidade = 0)
    {
        // The file is named after the assessment, so runs of 100 and 200 keep separate files while
        // a second run of 100 writes over the first.
        efd::Entradas e = entradas(apuracao, QStringLiteral("efd-%1.txt").arg(apuracao));
        e.Finalidade = finalidade;
        InteracaoRegistrada i;
        efd::Executa(efd::PerfilEFD018(), e, i);
        // Reached only when the run did not throw; after a refusal the caller's list stays as it
        // was.
        if (mensagens)
            *mensagens = i.mensagens;
        return le(e.CaminhoArquivo);
    }
    // Returns the first line of the register. The code is matched with both its separators, so
    // "0000" cannot match a longer code, and trimmed() takes off a carriage return that splitting
    // at the line feed leaves behind.
    static QByteArray linha(const QByteArray& arquivo, const char* registro)
    {
        for (const QByteArray& l : arquivo.split('\n'))
            if (l.startsWith(QByteArray("|") + registro + "|"))
                return l.trimmed();
        // A visible marker rather than an empty value, so a failed comparison says that the line
        // is missing.
        return "<sem linha>";
    }
};

// The batch size must not show in the file. With 1 every row is a batch of its own, with 2 the
// boundaries fall elsewhere, and 1000 takes many rows at once; all three must give the same golden
// file and a single message.
TEST_F(Leiaute018, JanuaryOfTheFixtureIsTheGoldenFile)
{
    for (int lote : {1, 2, 1000}) {
        SCOPED_TRACE(lote);
        efd::Entradas e = entradas(100);
        e.TamanhoLote = lote;
        InteracaoRegistrada i;
        const efd::Resultado r = efd::Executa(efd::PerfilEFD018(), e, i);
        const QByteArray arquivo = le(e.CaminhoArquivo);
        confereDourado(arquivo, "efd-018-janeiro-2024.txt");
        EXPECT_EQ(i.mensagens, QStringList{QStringLiteral("Processamento Concluído!")});
        EXPECT_EQ(r.Contadores.at(QStringLiteral("0000")), 1);
        EXPECT_EQ(r.Contadores.at(QStringLiteral("0100")), 1);
        confere(arquivo);
        confere(arquivo, {QStringLiteral("0000"), QStringLiteral("0001"), QStringLiteral("0100"), QStringLiteral("0990"),
                          QStringLiteral("B001"), QStringLiteral("B990"), QStringLiteral("C001"), QStringLiteral("C990"),
                          QStringLiteral("D001"), QStringLiteral("D990"), QStringLiteral("E001"), QStringLiteral("E990"),
                          QStringLiteral("G001"), QStringLiteral("G990"), QStringLiteral("H001"), QStringLiteral("H990"),
                          QStringLiteral("K001"), QStringLiteral("K990"), QStringLiteral("1001"), QStringLiteral("1990"),
                          QStringLiteral("9001"), QStringLiteral("9900"), QStringLiteral("9990"), QStringLiteral("9999")});
    }
}

// Each case changes at most one thing against the first one, so the expected lines differ from it
// only in the field under test.
TEST_F(Leiaute018, OpeningRecordByItsCases)
{
    // The second case shows that this profile takes the layout code from the period's first day: a
    // period that begins on 31/12/2023 is written as 017, one that begins on 01/01/2024 as 018. In
    // the CPF case the CNPJ field is empty and the punctuation is gone, so 123.456.789-09 becomes
    // 12345678909 in the next field.
    struct Caso {
        const char* nome;
        qint64 apuracao;
        const char* ajuste;
        int finalidade;
        const char* linha0000;
    } casos[] = {
        {"018 from 01/01/2024", 100, "", 0,
         "|0000|018|0|01012024|31012024|ALFA INDÚSTRIA E COMÉRCIO LTDA|11222333000181||SP|110042490114|3550308|12345||A|0|"},
        {"017 from 31/12/2023", 101, "", 0,
         "|0000|017|0|31122023|30012024|ALFA INDÚSTRIA E COMÉRCIO LTDA|11222333000181||SP|110042490114|3550308|12345||A|0|"},
        {"CPF of a natural person", 100,
         "update torva_fis.empresa set tipo_pessoa = 'F', cgc = '123.456.789-09', razao_social = 'JOSÉ PRODUTOR' "
         "where codigo_empresa = 10",
         0, "|0000|018|0|01012024|31012024|JOSÉ PRODUTOR||12345678909|SP|110042490114|3550308|12345||A|0|"},
        {"IND_PERFIL B when empty, IM empty", 100,
         "update torva_fis.empresa set perfil_efd = ' ', inscricao_municipal = null where codigo_empresa = 10", 0,
         "|0000|018|0|01012024|31012024|ALFA INDÚSTRIA E COMÉRCIO LTDA|11222333000181||SP|110042490114|3550308|||B|0|"},
        {"IND_ATIV 1 for another activity", 100,
         "update torva_fis.apuracao_icms set atividade_preponderante = 2 where id_apuracao_icms = 100", 0,
         "|0000|018|0|01012024|31012024|ALFA INDÚSTRIA E COMÉRCIO LTDA|11222333000181||SP|110042490114|3550308|12345||A|1|"},
        {"COD_FIN 1 for a substitute file", 100, "", 1,
         "|0000|018|1|01012024|31012024|ALFA INDÚSTRIA E COMÉRCIO LTDA|11222333000181||SP|110042490114|3550308|12345||A|0|"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The framework has already called SetUp once for the test. It is called again for each
        // case to put the fixture back; without it the natural person of the third case would
        // still be there in the fourth, which expects the original company name.
        SetUp();
        if (*c.ajuste)
            exec(QString::fromUtf8(c.ajuste));
        const QByteArray arquivo = gera(c.apuracao, nullptr, c.finalidade);
        // The file is encoded in Latin-1 and the expected text in the source is UTF-8. Both are
        // turned into QString first, because the bytes of "Ú" or "É" would not match.
        EXPECT_EQ(QString::fromLatin1(linha(arquivo, "0000")), QString::fromUtf8(c.linha0000));
        confere(arquivo);
    }
}

TEST_F(Leiaute018, AccountantOfAnotherCompanyFromTheOfficeWithoutTheAccountantsEntity)
{
    // Company 20's accountant has no entity of its own: the office's e-mail; IND_ATIV 1.
    const QByteArray arquivo = gera(200);
    // The comparison is made on bytes, so the expected text has to be brought to the file's
    // encoding. In the source "Ã" is the two bytes C3 83, and the replacement leaves the single
    // byte C3, which is the same letter in Latin-1. It is the only accented letter in the line.
    EXPECT_EQ(linha(arquivo, "0100"),
              QByteArray("|0100|JOÃO CONTADOR|98765432100|SP654321|44555666000199|13010000|RUA DAS FLORES|100||CENTRO|"
                         "1932321000||contato@escritorio.com.br|3509502|")
                  .replace("Ã", "\xC3"));
    confere(arquivo);
}

// Two refusals come from the data and one failure from the file system. After each of them the
// earlier file, the work table, the folder and the connection's transaction state are compared
// with what they were before.
TEST_F(Leiaute018, RefusalsAndFailuresLeaveTheTargetAndTheWorkTablesAsTheyWere)
{
    struct Caso {
        const char* nome;
        qint64 apuracao;
        bool pastaInvalida;
        QStringList mensagens;
        bool silencioso;
    } casos[] = {
        {"no exercise configuration", 400, false,
         {efd::kSemConfiguracaoExercicio, QStringLiteral("Erro ao tentar gerar o arquivo!")}, true},
        {"company without CEP", 300, false,
         {efd::kEmpresaSemCepCidade, QStringLiteral("Erro ao tentar gerar o arquivo!")}, true},
        // One error box: the run's text, then the system's reason in Portuguese with its own text.
        {"unwritable folder", 100, true,
         {QStringLiteral("Erro ao tentar gerar o arquivo!\r\n\r\nNão foi possível gravar o arquivo %1: parte do caminho não "
                         "é uma pasta (Not a directory).")},
         true},
    };
    // A previous run's rows and the previous file stay.
    gera(100);
    // The sort uses the "C" collation, so the order does not depend on the database's locale. The
    // same statement is repeated after each case, and the two texts must stay alike for the
    // comparison to mean anything.
    const QStringList antes = linhas(QStringLiteral("select chave, caracter, numero from torva.clausula_in order by chave, caracter collate \"C\", numero"));
    // With an empty table the comparison after each case would also pass for a run that had
    // cleared it, so the rows of the first run are required here.
    ASSERT_FALSE(antes.isEmpty());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        efd::Entradas e = entradas(c.apuracao, QStringLiteral("anterior.txt"));
        QFile anterior(e.CaminhoArquivo);
        ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
        anterior.write("arquivo anterior\r\n");
        anterior.close();
        // Makes the regular file anterior.txt a folder in the path, so opening the target fails
        // with "Not a directory" whatever the permissions of the user running the test.
        if (c.pastaInvalida)
            e.CaminhoArquivo = e.CaminhoArquivo + QStringLiteral("/nao/existe.txt");
        InteracaoRegistrada i;
        bool silencio = false, erro = false;
        try {
            efd::Executa(efd::PerfilEFD018(), e, i);
        } catch (const sql::SilentAbort&) {
            // Handlers are tried in order, so the silent abort stands first and is told apart from
            // other failures. It means that the user has already been shown the message and that
            // the caller should add none.
            silencio = true;
        } catch (const std::exception&) {
            erro = true;
        }
        EXPECT_EQ(silencio, c.silencioso);
        EXPECT_EQ(erro, !c.silencioso);
        // The table holds "%1" where the message names the target, because the folder's path is
        // known only at run time. It is filled in after the invalid path has been built, so the
        // message is expected to name that path.
        QStringList esperadas = c.mensagens;
        for (QString& m : esperadas)
            if (m.contains(QStringLiteral("%1")))
                m = m.arg(e.CaminhoArquivo);
        EXPECT_EQ(i.mensagens, esperadas);
        // A refusal because of the data ends in an information box, and a failure of the file
        // system in an error box.
        EXPECT_EQ(i.tipos.last(), c.pastaInvalida ? ui::MsgType::Error : ui::MsgType::Information);
        EXPECT_EQ(le(caminho(QStringLiteral("anterior.txt"))), QByteArray("arquivo anterior\r\n"));
        // The two files are efd-100.txt from the run before the loop and anterior.txt. Hidden
        // files are listed as well, so a temporary file whose name begins with a dot would be
        // counted.
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary file left";
        EXPECT_EQ(linhas(QStringLiteral("select chave, caracter, numero from torva.clausula_in order by chave, caracter collate \"C\", numero")), antes);
        EXPECT_FALSE(link->InTransaction());
    }
}

// A write that the system refuses midway (here a file-size limit, as a full disk would) ends the
// run with its cause in Portuguese and the system's text, in one error box, and leaves no file
// under the final name.
TEST_F(Leiaute018, AWriteRefusedMidwayKeepsTheSystemsReason)
{
    efd::Entradas e = entradas(100, QStringLiteral("limitado.txt"));
    InteracaoRegistrada i;
    rlimit antes{};
    // The old limits are kept to be put back below. The test stops if they cannot be read, since
    // it would then have nothing to restore.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antes), 0);
    // No handler of the test's own: the limit must not end the process.
    rlimit limite = antes;
    // Only the soft limit is lowered. A process may raise that again up to its hard limit without
    // privileges, which is what the restore relies on. The golden January file is longer than 1000
    // bytes, so the limit is met while writing and not when the file is opened.
    limite.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
    bool silencio = false;
    try {
        efd::Executa(efd::PerfilEFD018(), e, i);
    } catch (const sql::SilentAbort&) {
        silencio = true;
    }
    // The limit applies to the whole process, so it is lifted before the assertions and before
    // anything else writes a file.
    setrlimit(RLIMIT_FSIZE, &antes);
    EXPECT_TRUE(silencio);
    ASSERT_EQ(i.mensagens.size(), 1);
    // The middle of the message is the path, which changes with each run, so only the beginning
    // and the end are compared.
    EXPECT_TRUE(i.mensagens[0].startsWith(QStringLiteral("Erro ao tentar gerar o arquivo!\r\n\r\nNão foi possível gravar o arquivo ")))
        << i.mensagens[0].toStdString();
    EXPECT_TRUE(i.mensagens[0].endsWith(QStringLiteral(": o arquivo passou do limite de tamanho de arquivo do sistema (File too large).")))
        << i.mensagens[0].toStdString();
    EXPECT_EQ(i.tipos, QList<ui::MsgType>{ui::MsgType::Error});
    EXPECT_FALSE(QFile::exists(e.CaminhoArquivo));
    // Nothing was written to this folder before, so zero files means that neither the target nor a
    // partial file under another name is left.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).size(), 0) << "no temporary file left";
}

// A target that exists and is not a regular file (a device) is refused before the run writes, and
// stays the device it was.
TEST_F(Leiaute018, ADeviceAsTargetIsRefused)
{
    efd::Entradas e = entradas(100, QStringLiteral("x.txt"));
    // This device opens normally and refuses every write for lack of space. A message about the
    // kind of target, not about space, therefore shows that the check comes before the first
    // write.
    e.CaminhoArquivo = QStringLiteral("/dev/full");
    InteracaoRegistrada i;
    EXPECT_THROW(efd::Executa(efd::PerfilEFD018(), e, i), sql::SilentAbort);
    EXPECT_EQ(i.mensagens, QStringList{QStringLiteral("Erro ao tentar gerar o arquivo!\r\n\r\nNão foi possível gravar o "
                                                      "arquivo /dev/full: o destino é um dispositivo, não um arquivo comum.")});
    // The device must not have been replaced by a regular file, as would happen if a finished file
    // were renamed over it.
    EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/full")).exists() && !QFileInfo(QStringLiteral("/dev/full")).isFile());
    EXPECT_FALSE(link->InTransaction());
}

// Inside a caller's transaction a run works under a savepoint: the caller's work and its
// transaction outlive a failed run and a finished one, and nothing is committed for it.
TEST_F(Leiaute018, RunInsideACallersTransactionLeavesItOpen)
{
    link->StartTransaction();
    // The table serves as a marker of the caller's transaction. It is dropped on commit and
    // vanishes on rollback, so if a run ended the transaction either way the later selects would
    // find no table.
    exec(QStringLiteral("create temp table marca_chamador (x int) on commit drop"));
    exec(QStringLiteral("insert into marca_chamador values (1)"));
    InteracaoRegistrada falha;
    efd::Entradas recusada = entradas(400, QStringLiteral("recusada.txt"));
    // PostgreSQL refuses further statements in a transaction after an error until it goes back to
    // a savepoint. The select that follows works only if the failed run has left the transaction
    // usable.
    EXPECT_THROW(efd::Executa(efd::PerfilEFD018(), recusada, falha), sql::SilentAbort);
    EXPECT_TRUE(link->InTransaction());
    EXPECT_EQ(linhas(QStringLiteral("select x from marca_chamador")), QStringList{QStringLiteral("1")});
    InteracaoRegistrada ok;
    efd::Entradas boa = entradas(100, QStringLiteral("boa.txt"));
    EXPECT_TRUE(efd::Executa(efd::PerfilEFD018(), boa, ok).ArquivoGravado);
    EXPECT_TRUE(link->InTransaction());
    EXPECT_EQ(linhas(QStringLiteral("select x from marca_chamador")), QStringList{QStringLiteral("1")});
    // The caller ends its own transaction; up to here nothing of either run has been committed.
    link->Rollback();
}

// The run reads its month once into a work table of the connection, which goes with the run's
// transaction; inside a caller's transaction each run reads its own company's month again.
TEST_F(Leiaute018, TheRunsMonthGoesWithItsTransactionAndServesItsOwnCompany)
{
    // Block 0's reads of the month go with it.
    const QString mes = QStringLiteral("select coalesce(to_regclass('pg_temp.efd_mes')::text, '-') || "
                                       "coalesce(to_regclass('pg_temp.efd_mes_itens')::text, '-') || "
                                       "coalesce(to_regclass('pg_temp.efd_mes_documentos')::text, '-')");
    const QByteArray so100 = gera(100), so200 = gera(200);
    // The two files must differ, or the runs inside the transaction below could not show whose
    // month they had read.
    ASSERT_NE(so100, so200);
    // The query gives one "-" for each of the three temporary tables that does not exist, so "---"
    // means that all of them are gone.
    EXPECT_EQ(linhas(mes), QStringList{QStringLiteral("---")});
    // In a caller's transaction the tables of the first run can still be there when the second
    // begins. The run for 200 must then load its own month and not reuse that of 100.
    link->StartTransaction();
    EXPECT_EQ(gera(100), so100);
    EXPECT_EQ(gera(200), so200);
    link->Rollback();
    EXPECT_EQ(linhas(mes), QStringList{QStringLiteral("---")});
}

// The run reads the month with its own session settings and hands the caller's back: after an
// own transaction, and after a finished or a failed run inside the caller's transaction.
TEST_F(Leiaute018, SessionSettingsHoldForTheRunOnly)
{
    const QString ajustes = QStringLiteral(
        "select current_setting('jit') || ' ' || current_setting('cursor_tuple_fraction') || ' ' || current_setting('plan_cache_mode') || ' ' || "
        "current_setting('random_page_cost')");
    // Each of the four values differs from the one the run sets for itself: on against off, 0.2
    // against 1, custom against generic plans, and 2 against 1.1. A setting that was not applied
    // or not handed back is therefore visible.
    exec(QStringLiteral("set jit = on"));
    exec(QStringLiteral("set cursor_tuple_fraction = 0.2"));
    exec(QStringLiteral("set plan_cache_mode = force_custom_plan"));
    exec(QStringLiteral("set random_page_cost = 2"));
    QStringList durante;
    // Runs the engine and reads the settings from inside the run, through the hook that is called
    // when it opens a query. Only the first call records them, and the reading goes through the
    // same connection, since settings belong to a session.
    const auto roda = [&](qint64 apuracao) {
        efd::Entradas e = entradas(apuracao, QStringLiteral("ajustes-%1.txt").arg(apuracao));
        e.AoAbrir = [&](const QString&, sql::Query&) {
            if (durante.isEmpty())
                durante = linhas(ajustes);
        };
        InteracaoRegistrada i;
        return efd::Executa(efd::PerfilEFD018(), e, i).ArquivoGravado;
    };
    EXPECT_TRUE(roda(100));
    EXPECT_EQ(durante, QStringList{QStringLiteral("off 1 force_generic_plan 1.1")});
    EXPECT_EQ(linhas(ajustes), QStringList{QStringLiteral("on 0.2 force_custom_plan 2")});

    link->StartTransaction();
    // A local setting lasts until the transaction ends. The run must hand back this 0.3 and not
    // the session's 0.2, and after the rollback below the 0.2 applies again.
    exec(QStringLiteral("set local cursor_tuple_fraction = 0.3"));
    durante.clear();
    EXPECT_TRUE(roda(100));
    EXPECT_EQ(durante, QStringList{QStringLiteral("off 1 force_generic_plan 1.1")});
    EXPECT_EQ(linhas(ajustes), QStringList{QStringLiteral("on 0.3 force_custom_plan 2")});
    // A refused run takes another way out than a finished one and must give the settings back
    // there too.
    EXPECT_THROW(roda(400), sql::SilentAbort);
    EXPECT_EQ(linhas(ajustes), QStringList{QStringLiteral("on 0.3 force_custom_plan 2")});
    link->Rollback();
    EXPECT_EQ(linhas(ajustes), QStringList{QStringLiteral("on 0.2 force_custom_plan 2")});
    // Settings made with a plain SET outlive the transactions, so they are reset for whatever uses
    // the connection next.
    exec(QStringLiteral("reset jit; reset cursor_tuple_fraction; reset plan_cache_mode; reset random_page_cost"));
}

// Both runs write efd-100.txt. Equal bytes show that the second neither appends to the first one's
// file nor is affected by the rows the first left in the work tables.
TEST_F(Leiaute018, SecondRunWritesTheSameBytesOverTheFirst)
{
    QStringList m1, m2;
    const QByteArray primeiro = gera(100, &m1);
    const QByteArray segundo = gera(100, &m2);
    EXPECT_EQ(primeiro, segundo);
    EXPECT_EQ(m1, m2);
}

// Two threads export at the same time, first the same assessment and then two companies. Whatever
// the runs share in the database must not mix, so each file is compared with that of a run made
// alone.
TEST_F(Leiaute018, RunsAtOnceWriteTheBytesOfSerialRuns)
{
    const QByteArray serial100 = gera(100), serial200 = gera(200);
    struct Caso {
        const char* nome;
        qint64 a, b;
        QByteArray esperadoA, esperadoB;
    } casos[] = {{"one assessment", 100, 100, serial100, serial100}, {"two companies", 100, 200, serial100, serial200}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A libpq connection must not be used by two threads at once, so each thread has its own
        // connection, its own Database, inputs, profile and message recorder.
        PGconn* ca = db->connect();
        PGconn* cb = db->connect();
        sql::Database la(QStringLiteral("Data_Base_A")), lb(QStringLiteral("Data_Base_B"));
        la.Bind(ca);
        lb.Bind(cb);
        efd::Entradas ea = entradas(c.a, QStringLiteral("a.txt")), eb = entradas(c.b, QStringLiteral("b.txt"));
        ea.Banco = &la;
        eb.Banco = &lb;
        // One side works in batches of one row, so the two runs go through their steps at
        // different paces and overlap in more ways.
        ea.TamanhoLote = 1;
        const efd::Perfil pa = efd::PerfilEFD018(), pb = efd::PerfilEFD018();
        InteracaoRegistrada ia, ib;
        std::string falhaA, falhaB;
        // An exception that leaves a thread's function ends the whole process, so it is caught
        // here and its text compared after the join. Five rounds give the runs more chances to
        // meet; the files compared are those of the last round.
        auto roda = [](const efd::Perfil& p, efd::Entradas& e, InteracaoRegistrada& i, std::string& falha) {
            try {
                for (int n = 0; n < 5; ++n)
                    efd::Executa(p, e, i);
            } catch (const std::exception& x) {
                falha = x.what();
            }
        };
        std::thread ta([&] { roda(pa, ea, ia, falhaA); });
        std::thread tb([&] { roda(pb, eb, ib, falhaB); });
        // Both threads must have ended before the connections are unbound and closed and before
        // the results are read.
        ta.join();
        tb.join();
        la.Unbind();
        lb.Unbind();
        PQfinish(ca);
        PQfinish(cb);
        EXPECT_EQ(falhaA, "");
        EXPECT_EQ(falhaB, "");
        EXPECT_EQ(le(ea.CaminhoArquivo), c.esperadoA);
        EXPECT_EQ(le(eb.CaminhoArquivo), c.esperadoB);
    }
}

// ---- the window

class Janela : public Leiaute018 {
protected:
    // Opens the window as the launcher does, with spaces around the path so that a test can see
    // them removed. FormShow is called directly, so its defaults are set without the window
    // appearing on the screen.
    std::unique_ptr<TF_ExportacaoEFD316> abre(const QVariant& conta = {})
    {
        auto w = std::make_unique<TF_ExportacaoEFD316>(nullptr, 10, 100, 1, QDate(2024, 1, 1), QDate(2024, 1, 31),
                                                        QStringLiteral("  ") + caminho(QStringLiteral("janela.txt")) +
                                                            QStringLiteral("  "),
                                                        conta);
        w->FormShow();
        return w;
    }
    ui::DialogScript dialogos;
};

TEST_F(Janela, CreatedWithTheLaunchersInputsAndShownWithBlockHOff)
{
    auto w = abre(QVariant(qint64(7001)));
    EXPECT_EQ(w->Caption(), QStringLiteral("Escrituração Fiscal Digital - V. 3.1.6"));
    EXPECT_EQ(w->size(), QSize(957, 340));
    EXPECT_EQ(w->B_Imprime->Caption(), QStringLiteral("&Gerar Arquivo"));
    EXPECT_EQ(w->B_Imprime->Hint(), QStringLiteral("Gerar arquivo"));
    EXPECT_FALSE(w->B_Visualiza->isVisibleTo(w.get()));
    EXPECT_EQ(w->v_caminhoArquivo, caminho(QStringLiteral("janela.txt")));
    // This is the fourth constructor argument, given as 1 by abre.
    EXPECT_EQ(w->v_geraBloco1010, 1);
    // The window receives only the account's key, 7001, and looks up the code and the description
    // shown in the next two checks.
    EXPECT_EQ(w->vconta_contabil, QVariant(qint64(7001)));
    EXPECT_EQ(w->lblContaContabil->Caption(), QStringLiteral("ESTOQUE DE MERCADORIAS"));
    EXPECT_EQ(w->DBEdtConta->Text(), QStringLiteral("1.1.04.001"));
    EXPECT_EQ(w->cxRadioGroup1->Items(),
              (QStringList{QStringLiteral("Remessa do Arquivo Original"), QStringLiteral("Remessa do Arquivo Substituto")}));
    EXPECT_EQ(w->cxRadioGroup1->ItemIndex(), 0);
    // Block H starts off: its controls are disabled and the base date empty.
    EXPECT_FALSE(w->CheckBox2->Checked());
    EXPECT_FALSE(w->cxdDataBase->isEnabled());
    EXPECT_TRUE(w->cxdDataBase->IsEmpty());
    EXPECT_FALSE(w->chkRegistroH010->isEnabled());
    EXPECT_FALSE(w->DBEdtConta->isEnabled());
    EXPECT_FALSE(w->GroupBox1->isVisibleTo(w.get()));
    EXPECT_TRUE(w->chkItensInativos->Checked());
    EXPECT_FALSE(w->chkItensInativos->isEnabled());
    // With block H on, the base date is the period's end.
    w->CheckBox2->SetChecked(true);
    // The state of the controls is worked out again when the form is shown, so a second call
    // brings the window in line with the box just ticked.
    w->FormShow();
    EXPECT_TRUE(w->cxdDataBase->isEnabled());
    EXPECT_EQ(w->cxdDataBase->Date(), QDate(2024, 1, 31));
    EXPECT_TRUE(w->chkRegistroH010->isEnabled());
}

// The second click comes from a step put into the run itself, so it always falls in the middle of
// a run and does not depend on timing.
TEST_F(Janela, GenerateWritesTheFileAndADoubleClickInARunIsDropped)
{
    // The profile of the window with one more step: a second click while the run is under way,
    // delivered as the event loop delivers clicks.
    class JanelaCliqueDuplo : public TF_ExportacaoEFD316 {
    public:
        JanelaCliqueDuplo(efd::Perfil p, const QString& arquivo)
            : TF_ExportacaoEFD316(nullptr, std::move(p), 10, 100, 0, QDate(2024, 1, 1), QDate(2024, 1, 31), arquivo, {})
        {
        }
    };
    efd::Perfil p = efd::PerfilEFD018();
    // Starts as true, so the check below fails if the added step never ran, and not only if the
    // second click was accepted.
    bool segundoRodou = true;
    // The step needs the window, but the window is built from the profile that holds the step. The
    // lambda therefore captures this pointer by reference, and it is set once the window exists
    // and before the click.
    JanelaCliqueDuplo* janela = nullptr;
    // Index 5 puts the step sixth, after the run has begun and well before it ends. The
    // golden-file check below confirms that the extra step leaves the output alone.
    p.Passos.insert(p.Passos.begin() + 5, efd::Passo{QStringLiteral("CliqueDuplo"), [&](efd::Execucao&) {
                                                          segundoRodou = ui::Run([&] { janela->B_Imprime->Click(); });
                                                      }});
    JanelaCliqueDuplo w(p, caminho(QStringLiteral("janela.txt")));
    janela = &w;
    w.FormShow();
    w.B_Imprime->Click();
    EXPECT_FALSE(segundoRodou);
    EXPECT_TRUE(w.ArquivoGravado);
    // A second run would have shown a second message, so exactly one is expected.
    EXPECT_EQ(dialogos.Messages(), QStringList{QStringLiteral("Processamento Concluído!")});
    EXPECT_EQ(le(caminho(QStringLiteral("janela.txt"))), dourado("efd-018-janeiro-2024.txt"));
    EXPECT_EQ(w.v_Registro(QStringLiteral("0000")), 1);
    EXPECT_TRUE(w.B_Imprime->isEnabled());
}

// Ticking chkRegistroH010 is what sets this run apart from the one above, after which Generate
// stays enabled. Here Generate and both item buttons must be off once the file is written.
TEST_F(Janela, EditedInventoryItemsDisableGenerateAfterARun)
{
    auto w = abre();
    w->CheckBox2->SetChecked(true);
    w->FormShow();
    w->chkRegistroH010->SetChecked(true);
    w->B_Imprime->Click();
    EXPECT_TRUE(w->ArquivoGravado);
    EXPECT_FALSE(w->B_Imprime->isEnabled());
    EXPECT_FALSE(w->b_AdicionaProduto->isEnabled());
    EXPECT_FALSE(w->b_ExcluiProduto->isEnabled());
}

TEST_F(Janela, PriceTableTypedIsLookedUpOrRefused)
{
    // The last column marks a cancelled table: 801, with code 5, is in use and 802, with code 6,
    // is cancelled. Both are deleted first so that rows left by another test do not collide.
    exec(QStringLiteral("delete from torva_ven.tabela_preco where sequencial_tabela_preco in (801, 802);"
                        "insert into torva_ven.tabela_preco values (801, 5, 'TABELA VAREJO', 0), (802, 6, 'TABELA ANTIGA', 1)"));
    auto w = abre();
    // The cases build on each other. After "5" is accepted, a refusal of "6" or "x" empties the
    // edit but keeps the description and the key 801 of the last valid table. In another order
    // those expectations would change.
    struct Caso {
        const char* digitado;
        const char* edit;
        const char* descricao;
        qint64 sequencia;
        bool recusa;
    } casos[] = {
        {"", "0", "<Nenhuma>", 0, false},
        {"5", "5", "TABELA VAREJO", 801, false},
        {"6", "", "TABELA VAREJO", 801, true},
        {"x", "", "TABELA VAREJO", 801, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        // Messages gather from case to case, so they are cleared before each one.
        dialogos.Clear();
        w->Ed_TabelaPreco->SetText(QString::fromLatin1(c.digitado));
        bool silencio = false;
        try {
            w->Ed_TabelaPrecoExit();
        } catch (const sql::SilentAbort&) {
            silencio = true;
        }
        EXPECT_EQ(silencio, c.recusa);
        EXPECT_EQ(w->Ed_TabelaPreco->Text(), QString::fromLatin1(c.edit));
        EXPECT_EQ(w->L_DescricaoTabela->Caption(), QString::fromLatin1(c.descricao));
        EXPECT_EQ(w->nSeq_TabelaPreco, c.sequencia);
        EXPECT_EQ(dialogos.Messages(),
                  c.recusa ? QStringList{QStringLiteral("Tabela de Preço não cadastrada ou está cancelada!")} : QStringList());
    }
}

// F3 in the price-table and account edits, or their buttons, open the search dialog over what
// may be picked; a pick fills the edit and is validated at once, a closed dialog changes nothing.
TEST_F(Janela, PickersSearchWithTheDialogAndValidateThePick)
{
    // The search dialog is one global object, created only if no earlier test has done so.
    if (!F_PesquisaGlobal5)
        CriaPesquisasGlobais();
    // The rows are committed for the dialogs' own queries: removed however the test ends.
    struct Remove {
        // The removal is in a destructor so that it also runs when an assertion or an exception
        // ends the test early.
        std::function<void()> remove;
        ~Remove() { remove(); }
    } remove{[] {
        exec(QStringLiteral("delete from torva_ven.tabela_preco where sequencial_tabela_preco in (801, 802);"
                            "delete from torva_fis.filial where id_filial = 9901;"
                            "delete from torva_fis.conta_contabil where codigo_conta_contabil in (7101, 7102, 7103, 7104);"));
    }};
    // The rows cover each rule of the lists. Company 10 is set up as a branch of company 1, so
    // account 7101 of its own and 7102 of the head office may be picked; 7103 is inactive and 7104
    // belongs to company 20. Of the price tables only the one not cancelled is listed.
    exec(QStringLiteral(R"(
        delete from torva_ven.tabela_preco where sequencial_tabela_preco in (801, 802);
        insert into torva_ven.tabela_preco values (801, 5, 'TABELA VAREJO', 0), (802, 6, 'TABELA ANTIGA', 1);
        delete from torva_fis.filial where id_filial = 9901;
        insert into torva_fis.filial (id_filial, codigo_empresa, codigo_empresa_filial) values (9901, 1, 10);
        delete from torva_fis.conta_contabil where codigo_conta_contabil in (7101, 7102, 7103, 7104);
        insert into torva_fis.conta_contabil (codigo_conta_contabil, conta, descricao, ativa, codigo_empresa) values
          (7101, '1.1.05', 'ESTOQUE PRÓPRIO', 1, 10), (7102, '1.1.06', 'ESTOQUE DA MATRIZ', 1, 1),
          (7103, '1.1.07', 'ESTOQUE INATIVO', 0, 10), (7104, '1.1.08', 'ESTOQUE DE OUTRA', 1, 20);
    )"));
    auto w = abre();
    // A control takes the keyboard focus only when it is visible and enabled. The window is
    // therefore really shown, and block H is switched on because the account edit is disabled
    // without it.
    w->show();
    w->CheckBox2->SetChecked(true);
    w->cxRadioGroup2ValorUnitario->SetItemIndex(2);
    // What each dialog lists, its first column, and the row picked (-1: closed without a pick).
    struct Caso {
        const char* nome;
        ui::Edit* edit;
        ui::SpeedButton* botao;
        bool porF3;
        QStringList lista;
        int escolhe;
        const char* texto;
        const char* descricao;
    } casos[] = {
        {"price table by F3", w->Ed_TabelaPreco, w->Btn_TabelaPreco, true, {"5"}, 0, "5", "TABELA VAREJO"},
        {"price table closed", w->Ed_TabelaPreco, w->Btn_TabelaPreco, false, {"5"}, -1, "5", "TABELA VAREJO"},
        {"account by F3", w->DBEdtConta, w->b_conta_contabil, true, {"1.1.05", "1.1.06"}, 1, "1.1.06", "ESTOQUE DA MATRIZ"},
        {"account by its button", w->DBEdtConta, w->b_conta_contabil, false, {"1.1.05", "1.1.06"}, 0, "1.1.05",
         "ESTOQUE PRÓPRIO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList listados;
        // The handler runs while the dialog is open and plays the user. It walks through all the
        // rows, which leaves the query at its end, so the row to pick is set again with MoveTo
        // before OK is pressed.
        dialogos.OnModal([&](ui::Form& f) {
            sql::Query& q = *F_PesquisaGlobal5->Query;
            for (q.First(); !q.Eof(); q.Next())
                listados << q.Fields(0).AsString();
            if (c.escolhe >= 0 && std::string(c.nome) == "account by F3")
                EXPECT_TRUE(f.grab().save(QStringLiteral(EFD_BUILD_DIR "/efd-conta-contabil-pesquisa.png")));
            if (c.escolhe >= 0 && std::string(c.nome) == "price table by F3")
                EXPECT_TRUE(f.grab().save(QStringLiteral(EFD_BUILD_DIR "/efd-tabela-preco-pesquisa.png")));
            // Every name whole: no column narrower than what it shows.
            ui::DBGrid& g = *F_PesquisaGlobal5->DBGrid1;
            for (int col = 0; col < g.ColumnCount(); ++col)
                for (int r = 0; r < q.RecordCount(); ++r)
                    EXPECT_GE(g.columnWidth(col), g.fontMetrics().horizontalAdvance(g.CellText(r, col))) << col << " " << r;
            if (c.escolhe < 0) {
                f.SetModalResult(ui::mrCancel);
                return;
            }
            q.MoveTo(c.escolhe);
            F_PesquisaGlobal5->B_OK->click();
        });
        // The key goes to the edit and the click to the button beside it. Both ways must open the
        // same search and give the same kind of result.
        if (c.porF3) {
            c.edit->setFocus();
            QTest::keyClick(c.edit, Qt::Key_F3);
        } else {
            c.botao->click();
        }
        EXPECT_EQ(listados, c.lista);
        EXPECT_EQ(c.edit->Text(), QString::fromUtf8(c.texto));
        EXPECT_EQ((c.edit == w->Ed_TabelaPreco ? w->L_DescricaoTabela : w->lblContaContabil)->Caption(),
                  QString::fromUtf8(c.descricao));
    }
    // The keys behind the edits must match the picks as well: table 801 for code 5, and account
    // 7101 for 1.1.05, the last one chosen.
    EXPECT_EQ(w->nSeq_TabelaPreco, 801);
    EXPECT_EQ(w->vconta_contabil.toLongLong(), 7101);
    // Each dialog opened was dealt with by the script, so none appeared that the cases do not
    // expect.
    EXPECT_FALSE(dialogos.Unanswered());
    EXPECT_TRUE(w->grab().save(QStringLiteral(EFD_BUILD_DIR "/efd-janela-pickers.png")));
}

TEST_F(Janela, IncluirClausulaINStoresTheTextAndTheExactNumber)
{
    auto w = abre();
    exec(QStringLiteral("delete from torva.clausula_in"));
    w->IncluirClausulaIN(2, QStringLiteral("0150"), QStringLiteral("12"));
    // The number has sixteen digits, two of them decimals, and must come back digit for digit. It
    // is read as text with a decimal comma, and the leading zero of "0150" shows that the other
    // column is kept as text.
    w->IncluirClausulaIN(13, QStringLiteral("X"), QStringLiteral("12345678901234.56"));
    EXPECT_EQ(linhas(QStringLiteral("select chave, caracter, numero from torva.clausula_in order by chave")),
              (QStringList{QStringLiteral("2;0150;12"), QStringLiteral("13;X;12345678901234,56")}));
}

// ---- the profile's statements

TEST(PerfilEFD, EveryStatementResolvesNoFolderRepeatsItsParentAndEveryNamedBlockExists)
{
    // Profile 018 is the parent of 017, so the list covers a layout on its own and one that takes
    // statements from a second folder.
    const std::vector<efd::Perfil> perfis{efd::PerfilEFD018(), efd::PerfilEFD017()};
    for (const efd::Perfil& p : perfis) {
        SCOPED_TRACE(p.Codigo.toStdString());
        for (const QString& nome : p.Consultas())
            EXPECT_NO_THROW(p.TextoConsulta(nome)) << nome.toStdString();
        // Stops one folder before the last, which has no parent to compare with. For 017 this
        // compares its own folder with that of 018.
        for (qsizetype i = 0; i + 1 < p.Pastas.size(); ++i) {
            QDirIterator it(p.Pastas[i], {QStringLiteral("*.sql")}, QDir::Files);
            while (it.hasNext()) {
                const QString arquivo = it.next();
                const QString nome = QFileInfo(arquivo).completeBaseName();
                const QStringList pais = p.Pastas.mid(i + 1);
                // A statement that exists only in the nearer folder is fine. One that also exists
                // in a parent must have a different text, since an identical copy would have to be
                // maintained twice without changing anything.
                if (!PastaTextoSQL(nome, pais).isEmpty()) {
                    EXPECT_NE(TextoSQL(nome, {p.Pastas[i]}), TextoSQL(nome, pais)) << arquivo.toStdString();
                }
            }
        }
        for (auto q = p.BlocosSQL.constBegin(); q != p.BlocosSQL.constEnd(); ++q) {
            const QString texto = TextoSQL(q.key(), p.Pastas);
            for (const QString& bloco : q.value().keys())
                EXPECT_TRUE(texto.contains(QStringLiteral("/*%1(I)*/").arg(bloco)) ||
                            texto.contains(QStringLiteral("/*%1(R)").arg(bloco)))
                    << q.key().toStdString() << " " << bloco.toStdString();
        }
    }
    // The steps of the run, in order.
    QStringList passos;
    for (const efd::Passo& s : efd::PerfilEFD018().Passos)
        passos << s.Nome;
    // A step added to or removed from the profile must be counted here too. The first and last
    // steps are fixed by name.
    EXPECT_EQ(passos.size(), 22);
    EXPECT_EQ(passos.first(), efd::passo::Inicio);
    EXPECT_EQ(passos.last(), efd::passo::DesabilitaGeracao);
}

}  // namespace

namespace {

class ColunasEFD : public EFDTeste {};

// Every register the profile writes through a statement names its columns as the guide names
// its fields, in the guide's order, as many as the guide has.
TEST_F(ColunasEFD, RegisterStatementsFollowTheGuidesFieldOrder)
{
    const efd::Perfil p = efd::PerfilEFD018();
    std::vector<std::tuple<QString, int, QString>> registros;
    // A register may have children at any depth, so the collector calls itself. That is why it is
    // a std::function: a lambda held in an auto variable could not name itself.
    std::function<void(const efd::Registro&)> junta = [&](const efd::Registro& r) {
        registros.emplace_back(r.Codigo, r.Campos, r.NomeConsulta());
        for (const efd::Registro& f : r.Filhos)
            junta(f);
    };
    for (const auto& lista : p.RegistrosBloco0)
        for (const efd::Registro& r : lista)
            junta(r);
    // Opening records are checked for every block, but closing records only where the block names
    // a statement for them.
    for (const efd::Bloco& b : p.Blocos) {
        registros.emplace_back(b.Abertura(), 2, QStringLiteral("Q_Registro") + b.Abertura());
        for (const efd::Registro& r : b.Registros)
            junta(r);
        if (!b.ConsultaEncerramento.isEmpty())
            registros.emplace_back(b.Encerramento(), 2, b.ConsultaEncerramento);
    }
    // These two are not reached through the registers of the blocks listed above, so they are
    // added by name with their numbers of fields.
    registros.emplace_back(QStringLiteral("9001"), 2, QStringLiteral("Q_Registro9001"));
    registros.emplace_back(QStringLiteral("9900"), 3, QStringLiteral("Q_Registro9900"));
    // The month's statements read the run's month table, which lives as long as its transaction.
    link->StartTransaction();
    {
        sql::Query mes(*link);
        // The month is loaded with all parameters null except the group scope. The tables then
        // exist with the right columns, which is all the statements below need, as only column
        // names are compared.
        mes.SetSQL(p.TextoConsulta(QStringLiteral("Q_CarregaMes")));
        for (const QString& n : mes.ParamNames())
            mes.ParamByName(n).Clear();
        mes.ParamByName(QStringLiteral("escopo_grupo")).SetValue(QStringLiteral("R"));
        mes.ExecSQL();
        // and block 0's statements what it reads of it.
        mes.SetSQL(p.TextoConsulta(QStringLiteral("Q_CarregaBloco0")));
        // Runs after the month is loaded, because it reads from that table.
        mes.ExecSQL();
    }
    for (const auto& [codigo, campos, consulta] : registros) {
        SCOPED_TRACE(consulta.toStdString());
        sql::Query q(*link);
        // Every parameter is cleared before opening, so none is left unset. The result may be
        // empty, since the names of the columns are known without rows.
        q.SetSQL(p.TextoConsulta(consulta));
        for (const QString& n : q.ParamNames())
            q.ParamByName(n).Clear();
        // The document queries take their companies by a group scope that must be valid.
        for (const QString& n : q.ParamNames())
            if (n.compare(QStringLiteral("escopo_grupo"), Qt::CaseInsensitive) == 0)
                q.ParamByName(n).SetValue(QStringLiteral("R"));
        q.Open();
        // A line written up to "#FIM#" has its fields before the column FIM.
        const int escritos = campos > 0 ? campos : int(q.FieldNames().indexOf(QRegularExpression(QStringLiteral("^fim$"), QRegularExpression::CaseInsensitiveOption)));
        // 1010 keeps its statement's own names for the last five columns.
        const QStringList proprios =
            codigo == QStringLiteral("1010")
                ? QStringList{QStringLiteral("1010 campo 10: coluna ind_giaf1, o leiaute diz IND_AER"),
                              QStringLiteral("1010 campo 11: coluna ind_giaf2, o leiaute diz IND_GIAF1"),
                              QStringLiteral("1010 campo 14: coluna ind_rest_ressarc, o leiaute diz IND_REST_RESSARC_COMPL_ICMS")}
                : QStringList();
        // An empty list is expected for every register but 1010, whose three named differences
        // must appear exactly. A new difference fails the test, and so does one of these going
        // away.
        EXPECT_EQ(efdteste::ConfereColunas(codigo, q.FieldNames(), escritos, leiaute316()), proprios);
    }
    // Ends the transaction and with it the month's temporary tables.
    link->Rollback();
}

}  // namespace

namespace {

class EntradaEFD : public EFDTeste {};

// The entry is called as the launcher calls it, by its registered name, once with a file generated
// and once with the window simply closed.
TEST_F(EntradaEFD, RegistryEntryShowsTheWindowModallyAndReportsTheFileWritten)
{
    RegistraExportacaoEFD316();
    const auto exporta = Fabricas::Busca<TExportacaoEFDE4>(QStringLiteral("TF_ExportacaoEFD316"));
    TContextoApuracao contexto;
    ui::DialogScript dialogos;
    struct Caso {
        bool gera;
        bool gravado;
    } casos[] = {{true, true}, {false, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.gera);
        // This pointer turns null by itself when the window is destroyed, which the last check
        // uses to see that the entry does not keep the window alive.
        QPointer<ui::Form> janela;
        // The entry does not return until the window closes, so the work has to be done from this
        // handler while the window is open.
        dialogos.OnModal([&](ui::Form& f) {
            janela = &f;
            auto* w = dynamic_cast<TF_ExportacaoEFD316*>(&f);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->parentWidget(), nullptr);
            if (c.gera)
                w->B_Imprime->Click();
            // Both cases close the window with Cancel. The result of the entry must therefore come
            // from the file having been written and not from the way the window was closed.
            f.SetModalResult(ui::mrCancel);
        });
        // Each case has its own file name, so the file of the first cannot make the second look as
        // if it had written one.
        const QString arquivo = caminho(QStringLiteral("entrada-%1.txt").arg(c.gera));
        EXPECT_EQ(exporta(QCoreApplication::instance(), contexto, 10, 100, 0, QDate(2024, 1, 1), QDate(2024, 1, 31), arquivo, QVariant()), c.gravado);
        EXPECT_EQ(QFile::exists(arquivo), c.gravado);
        EXPECT_TRUE(janela.isNull()) << "released";
    }
}

}  // namespace
