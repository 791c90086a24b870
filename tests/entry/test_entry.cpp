// Start-up, DBSync, the modal clock check, the error window and LibExit, driven in-process.

#include "ApuracaoIcmsIPI.h"
#include "Relogio.h"
#include "U_Datamodule_Library.h"
#include "U_Erro.h"
#include "U_Fabricas.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "sql/Query.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"
#include "ui/Handler.h"
#include "ui/Translation.h"

#include "QtPrinters.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace {

// Points at the database that main holds for the length of RUN_ALL_TESTS, and is null before and
// after it. Test bodies may use it, static initialisers may not.
testsupport::TestDatabase* tdb = nullptr;

// Changes the zone of the whole process, which plays the workstation here; tzset makes the C
// library take up the new TZ. The fixture's TearDown puts UTC back, so a zone set by one test does
// not reach the next.
void setLocalZone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
}

// First column of the first row as text. A failed statement, an empty result and a null all give
// an empty string, so the comparison in the calling test fails instead of the read.
std::string scalar(PGconn* c, const char* sql) {
    PGresult* r = PQexec(c, sql);
    std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return v;
}

// Takes commands and queries alike. ASSERT_TRUE returns from this helper only: a failed statement
// marks the test as failed, but the test body goes on with its next line.
void exec(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    ASSERT_TRUE(PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK) << PQresultErrorMessage(r);
    PQclear(r);
}

// The list window stand-in: counts creations and frees.
int criadas = 0, liberadas = 0;
// The modal tests recognise the window by this object name. The counters live outside the object,
// so a test can still see that a window was freed after it is gone; SetUp sets them to zero.
class ListaFalsa : public ui::Form {
public:
    ListaFalsa() { ++criadas; setObjectName("F_ApuracaoIcmsIPI"); }
    ~ListaFalsa() override { ++liberadas; }
};

}  // namespace

// The limit itself is allowed in both directions: 10800 s apart passes, 10801 s does not. The case
// of 86400 s has the same time of day on both sides, so it comes out as too far only if the date
// is compared as well.
TEST(ClockCheck, ThreeHoursEitherWayIsTheLimit) {
    const QDateTime local(QDate(2024, 5, 10), QTime(12, 0, 0));
    struct Case { qint64 offset; bool tooFar; };
    const Case cases[] = {{0, false}, {3 * 3600, false}, {-3 * 3600, false}, {3 * 3600 + 1, true},
                          {-3 * 3600 - 1, true}, {86400, true}};
    for (const auto& c : cases)
        EXPECT_EQ(RelogiosMuitoDiferentes(local.addSecs(c.offset), local), c.tooFar) << c.offset;
}

// Runs first, while no module instance exists: the link connects by itself.
TEST(AfterConnect, OwnConnectionTakesRoleFormatsAndCompany) {
    // No open connection is handed over in this test, so the link finds its server through this
    // variable. It is removed at the end, because the later tests bind the link to a connection of
    // their own.
    setenv("APURACAO_SERVER_NAME", tdb->conninfo().c_str(), 1);
    {
        // The block ends the instance before the Module tests run, where DBSync has to bring up
        // the module by itself.
        TDataModule_Library dm;
        EXPECT_EQ(dm.Database1.ParamValue("USER NAME"), "torva$admin");
        EXPECT_EQ(dm.Database1.ParamValue("DEFAULT COMPANY"), "1");
        EXPECT_EQ(dm.Database1.ParamValue("PASSWORD"), "");
        // The built-in administrator is only a default: the connection string names its own user.
        QStringList p = dm.Database1.Params();
        // The anchored pattern swaps one whole NAME=value entry and leaves the others as they are.
        // It has to be done before the first Open, which is what makes the link connect.
        p.replaceInStrings(QRegularExpression("^USER NAME=.*"), "USER NAME=postgres");
        dm.Database1.SetParams(p);
        sql::Query q(dm.Database1);
        q.SetSQL("select current_user as usuario, pkg_torva.get_empresa() as empresa");
        q.Open();
        // current_user is the role in effect, not the login name. The parameter list says
        // postgres, so torva_user can only come from the role taken once connected.
        EXPECT_EQ(q.FieldByName("usuario").AsString(), "torva_user");
        EXPECT_EQ(q.FieldByName("empresa").AsInteger(), 1);
        // The company is passed on when the link connects. The link is therefore closed before the
        // list changes, and the next Open connects again with the new value.
        dm.Database1.Close();
        p.replaceInStrings(QRegularExpression("^DEFAULT COMPANY=.*"), "DEFAULT COMPANY=7");
        dm.Database1.SetParams(p);
        q.Open();
        EXPECT_EQ(q.FieldByName("empresa").AsInteger(), 7);
        dm.Database1.Close();
        // A company that is not a number falls back to 1. The run before it used 7, so the 1
        // cannot be a leftover.
        p.replaceInStrings(QRegularExpression("^DEFAULT COMPANY=.*"), "DEFAULT COMPANY=abc");
        dm.Database1.SetParams(p);
        q.Open();
        EXPECT_EQ(q.FieldByName("empresa").AsInteger(), 1);
        // SetEmpresa works on the session that is already open: only the query is closed and
        // opened again, the link is not, and the next run sees 12.
        dm.SetEmpresa(12);
        q.Close();
        q.Open();
        EXPECT_EQ(q.FieldByName("empresa").AsInteger(), 12);
    }
    unsetenv("APURACAO_SERVER_NAME");
}

// Each test gets its own host connection, and with it its own session rows, while tables and other
// data stay in the database shared by the whole binary. A test starts the module itself, through
// DBSync or sync(), and TearDown ends it.
class Module : public ::testing::Test {
protected:
    void SetUp() override {
        conn = tdb->connect();
        criadas = liberadas = 0;
    }
    // LibExit comes before PQfinish, so that the module lets go of the connection while it is
    // still open. It must also bear being called twice: a test may have called it already, and it
    // has to return 0 here again.
    void TearDown() override {
        ASSERT_EQ(LibExit(), 0);
        EXPECT_EQ(DataModule_Library, nullptr);
        EXPECT_EQ(F_Erro, nullptr);
        PQfinish(conn);
        setLocalZone("UTC");
    }
    // The order goes into n_value, by which DBSync sorts the parameters. It is sent as text and
    // cast by the statement, so the string n has to live until PQexecParams returns.
    void sessionRow(const char* name, const char* value, int order) {
        const std::string n = std::to_string(order);
        const char* v[] = {name, value, n.c_str()};
        PGresult* r = PQexecParams(conn, "insert into torva.torva_session (name, c_value, n_value) values ($1, $2, $3::int)",
                                   3, nullptr, v, nullptr, nullptr, 0);
        ASSERT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQresultErrorMessage(r);
        PQclear(r);
    }
    // DBSync with the list window replaced by a stand-in that counts (start-up registers the
    // real one).
    int sync() {
        const int rc = DBSync(nullptr, conn, nullptr);
        Fabricas::Registra<TFabricaJanela>(QStringLiteral("TF_ApuracaoIcmsIPI"), [](QWidget*) -> ui::Form* { return new ListaFalsa(); });
        return rc;
    }
    // TearDown finishes whatever this holds, so a test that closes the connection has to put an
    // open one in its place.
    PGconn* conn = nullptr;
};

// The list follows N_VALUE, not the order of insertion: rows numbered 3, 1, 2, 4 come out as
// LANGUAGE=3, DEFAULT COMPANY=5, USER NAME=fiscal, LANGUAGE=2. Both LANGUAGE entries stay in the
// list and the lookup takes the first, hence 3. The prefix is cut from the names.
TEST_F(Module, DBSyncTakesOverTheSessionParameters) {
    sessionRow("*BDE*USER NAME", "fiscal", 3);
    sessionRow("*BDE*LANGUAGE", "3", 1);
    sessionRow("*BDE*DEFAULT COMPANY", "5", 2);
    sessionRow("*BDE*LANGUAGE", "2", 4);  // a doubled key: the lower N_VALUE counts
    sessionRow("OTHER", "kept", 5);
    ASSERT_EQ(DBSync(nullptr, conn, nullptr), 0);
    ASSERT_NE(DataModule_Library, nullptr);
    sql::Database& db = DataModule_Library->Database1;
    EXPECT_TRUE(db.IsBound());
    EXPECT_EQ(db.Params(), (QStringList{"LANGUAGE=3", "DEFAULT COMPANY=5", "USER NAME=fiscal", "LANGUAGE=2"}));
    EXPECT_EQ(db.ParamValue("LANGUAGE"), "3");
    EXPECT_EQ(ui::ActiveLanguage(), 3);
    // In LIKE the asterisk is an ordinary character and only the percent sign is a wildcard. Four
    // of the five rows carry the prefix and are deleted once read; the fifth is left alone.
    EXPECT_EQ(scalar(conn, "select count(*) from torva.torva_session where name like '*BDE*%'"), "0");
    EXPECT_EQ(scalar(conn, "select count(*) from torva.torva_session"), "1");
    // Binding is not connecting: the host's session keeps its own user and company.
    EXPECT_EQ(scalar(conn, "select current_user"), "postgres");

    // Again with no rows: the list is replaced wholesale and the language falls back.
    ASSERT_EQ(DBSync(nullptr, conn, nullptr), 0);
    // The reference db was taken before this second DBSync, so the test also relies on the call
    // keeping the module instance and refilling its link.
    EXPECT_TRUE(db.Params().isEmpty());
    EXPECT_EQ(ui::ActiveLanguage(), 1);

    // A language that is not a number gives 1, like a missing one. Its row is used up by the
    // DBSync that follows, so the row inserted after that is again the only LANGUAGE row, although
    // both have N_VALUE 1.
    sessionRow("*BDE*LANGUAGE", "dois", 1);
    ASSERT_EQ(DBSync(nullptr, conn, nullptr), 0);
    EXPECT_EQ(ui::ActiveLanguage(), 1);
    sessionRow("*BDE*LANGUAGE", "2", 1);
    ASSERT_EQ(DBSync(nullptr, conn, nullptr), 0);
    EXPECT_EQ(ui::ActiveLanguage(), 2);
}

// The foreign row would set language 3 if it were read and would be missing from the last count if
// it were deleted. Language 1 and a count of 1 rule out both.
TEST_F(Module, DBSyncReadsOnlyItsOwnSessionRows) {
    PGconn* other = tdb->connect();
    const char* v[] = {"*BDE*LANGUAGE", "3", "1"};
    PQclear(PQexecParams(other, "insert into torva.torva_session (name, c_value, n_value) values ($1, $2, $3::int)", 3,
                         nullptr, v, nullptr, nullptr, 0));
    ASSERT_EQ(DBSync(nullptr, conn, nullptr), 0);
    EXPECT_EQ(ui::ActiveLanguage(), 1);
    EXPECT_EQ(scalar(other, "select count(*) from torva.torva_session"), "1");
    PQfinish(other);
}

TEST_F(Module, ModalOpeningWithServerExactlyThreeHoursAheadShowsTheList) {
    ASSERT_EQ(sync(), 0);
    setLocalZone("UTC");
    // Zone names of the Etc group have their sign reversed, so GMT-3 lies three hours east.
    // Against a workstation in UTC that makes 10800 s, the last difference still allowed.
    exec(conn, "set time zone 'Etc/GMT-3'");  // UTC+3
    ui::DialogScript script;
    bool shown = false;
    // The handler acts as the user while the window is modal. The name is read in here because the
    // window is already freed when Ex_F_ApuracaoIcmsIPI returns.
    script.OnModal([&](ui::Form& f) {
        shown = f.objectName() == "F_ApuracaoIcmsIPI";
        f.SetModalResult(ui::mrOk);
    });
    Ex_F_ApuracaoIcmsIPI(nullptr, 1);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(script.Messages().isEmpty());
    EXPECT_EQ(criadas, 1);
    EXPECT_EQ(liberadas, 1);
}

TEST_F(Module, ModalOpeningWithClocksThreeHoursAndOneSecondApartWarns) {
    ASSERT_EQ(sync(), 0);
    exec(conn, "set time zone 'UTC'");
    // POSIX offsets count westwards, so the minus sign puts this zone 3:00:01 ahead of UTC, 10801
    // s and one second over the limit. The angle brackets are needed because the zone's name holds
    // a sign and digits.
    setLocalZone("<+030001>-03:00:01");  // the workstation 3 h 1 s ahead of the server
    ui::DialogScript script;
    bool shown = false;
    // The handler sets a result although no window is expected: should one appear, it gets an
    // answer and the test fails on the flag.
    script.OnModal([&](ui::Form& f) { shown = true; f.SetModalResult(ui::mrOk); });
    Ex_F_ApuracaoIcmsIPI(nullptr, 1);
    EXPECT_FALSE(shown);
    ASSERT_EQ(script.Messages().size(), 1);
    EXPECT_EQ(script.Messages().front(), QString::fromUtf8("Data/hora do servidor é muito diferente do computador local."));
    EXPECT_EQ(script.Last().type, ui::MsgType::Warning);
    // The window was created (its creation handler ran) and freed.
    EXPECT_EQ(criadas, 1);
    EXPECT_EQ(liberadas, 1);
}

TEST_F(Module, NonModalOpeningMakesNoClockCheckAndLibExitFreesTheWindow) {
    ASSERT_EQ(sync(), 0);
    // GMT-14 is UTC+14 and the workstation is put at UTC-10, so the clocks are 24 hours apart,
    // eight times the limit. That there is still no message is due to the second argument, 0 for a
    // non-modal opening.
    exec(conn, "set time zone 'Etc/GMT-14'");
    setLocalZone("<-10>10");  // a day apart
    ui::DialogScript script;
    Ex_F_ApuracaoIcmsIPI(nullptr, 0);
    EXPECT_TRUE(script.Messages().isEmpty());
    EXPECT_EQ(criadas, 1);
    EXPECT_EQ(JanelasNaoModaisAbertas(), 1);
    Ex_F_ApuracaoIcmsIPI(nullptr, 0);  // each call makes a new one
    EXPECT_EQ(JanelasNaoModaisAbertas(), 2);
    // Nobody has closed the two windows, so freeing them is left to LibExit. TearDown then calls
    // it a second time with nothing open.
    ASSERT_EQ(LibExit(), 0);
    EXPECT_EQ(liberadas, 2);
    EXPECT_EQ(JanelasNaoModaisAbertas(), 0);
}

// Inserting id 1 twice breaks the primary key. ui::Run catches the exception and opens the error
// window, which shows a text meant for the user and keeps the server's own text aside; the copy
// command joins the two under their headings.
TEST_F(Module, ErrorWindowShowsTheUserTextAndCopiesBoth) {
    ASSERT_EQ(DBSync(nullptr, conn, nullptr), 0);
    exec(conn, "create table teste_erro (id integer primary key)");
    exec(conn, "insert into teste_erro values (1)");
    ui::DialogScript script;
    QString memo, clip;
    bool closedByEnter = false;
    script.OnModal([&](ui::Form& f) {
        auto& erro = static_cast<TF_Erro&>(f);
        memo = erro.Memo1->Text();
        erro.Copiarinformaestcnicas1Click();
        clip = QGuiApplication::clipboard()->text();
        erro.Memo1->setFocus();
        // Return is sent to the memo, which has the focus, and has to end the window with mrOk
        // instead of being taken as input. The result is read inside the handler, while the form
        // is still modal.
        QTest::keyClick(erro.Memo1, Qt::Key_Return);
        closedByEnter = erro.ModalResult() == ui::mrOk;
    });
    ui::Run([] {
        sql::Query q;
        q.SetSQL("insert into teste_erro values (1)");
        q.ExecSQL();
    });
    EXPECT_EQ(memo, QString::fromUtf8("Registro já cadastrado! Verifique os dados informados."));
    EXPECT_TRUE(closedByEnter);
    // Closing the window does not free it: F_Erro still points to it and holds the technical text,
    // until LibExit clears the pointer.
    ASSERT_NE(F_Erro, nullptr);
    EXPECT_TRUE(F_Erro->sMensagemTecnica.startsWith("duplicate key value violates unique constraint"));
    EXPECT_EQ(clip, QString::fromUtf8("****** Mensagem Exibida ******\r\nRegistro já cadastrado! Verifique os dados "
                                      "informados.\r\n\r\n\r\n****** Mensagem Técnica ******\r\n") +
                        F_Erro->sMensagemTecnica + "\r\n");

    // A silent abort shows nothing.
    int modals = 0;
    script.OnModal([&](ui::Form&) { ++modals; });
    ui::Run([] { throw sql::SilentAbort(); });
    EXPECT_EQ(modals, 0);
    EXPECT_TRUE(script.Messages().isEmpty());
}

TEST_F(Module, ErrorWindowWithTwoLinesAndNoDatabaseShowsTheTechnicalText) {
    ASSERT_EQ(DBSync(nullptr, conn, nullptr), 0);
    ui::DialogScript script;
    QString clip;
    script.OnModal([&](ui::Form& f) {
        static_cast<TF_Erro&>(f).Copiarinformaestcnicas1Click();
        clip = QGuiApplication::clipboard()->text();
        f.SetModalResult(ui::mrOk);
    });
    ui::Run([] { throw ui::Error(QString::fromUtf8("Atenção! Linha um\nLinha dois")); });
    // The two parts treat the line break differently: the displayed text is copied with CR LF
    // between its lines, while the technical text keeps the bare LF it was raised with.
    EXPECT_EQ(clip, QString::fromUtf8("****** Mensagem Exibida ******\r\nAtenção! Linha um\r\nLinha dois\r\n\r\n\r\n"
                                      "****** Mensagem Técnica ******\r\nAtenção! Linha um\nLinha dois\r\n"));
    // The connection is gone: the window shows the technical text alone, nothing escapes.
    PQfinish(conn);
    conn = tdb->connect();
    // With the binding gone, the link has to connect by its own parameters. The host names a
    // socket directory that does not exist, so each attempt to look something up in the database
    // fails.
    DataModule_Library->Database1.Unbind();
    DataModule_Library->Database1.SetParams({"SERVER NAME=host=/nonexistent dbname=x"});
    QString memo;
    script.OnModal([&](ui::Form& f) { memo = static_cast<TF_Erro&>(f).Memo1->Text(); f.SetModalResult(ui::mrOk); });
    // The false result reports that the action raised an error. The failed connection must not
    // take the place of the original message in the memo.
    EXPECT_FALSE(ui::Run([] { throw ui::Error("Falha técnica"); }));
    EXPECT_EQ(memo, QString::fromUtf8("Falha técnica"));
}

// An error whose text contains CTB_ONLINE can open the inconsistency window in place of the error
// window. Which of the two appears depends on the rows waiting in the table.
TEST_F(Module, AccountingPostingErrorListsItsInconsistencies) {
    ASSERT_EQ(DBSync(nullptr, conn, nullptr), 0);
    exec(conn, "insert into torva_fis.inconsistencia_contabilizacao (codigo_empresa, data, chave, especie, documento, "
               "descricao_erro) values (1, date '2024-03-01', 'NF 10', 'NFE', '10', 'Conta contábil não informada'), "
               "(1, date '2024-03-02', 'NF 11', 'NFE', '11', 'Centro de custo inativo')");
    ui::DialogScript script;
    QString shown;
    int rows = 0;
    QString footer;
    script.OnModal([&](ui::Form& f) {
        shown = f.objectName();
        // Either window may arrive here, so the cast is checked; with the other one, rows stays 0
        // and the test fails on the count.
        if (auto* w = dynamic_cast<TF_ProcessarContabilizacaoInconsistencia*>(&f)) {
            rows = w->Q_Inconsistencia.RecordCount();
            footer = w->cxGrid1->FooterText(0);
        }
        f.SetModalResult(ui::mrOk);
    });
    ui::Run([] { throw ui::Error(QString::fromUtf8("ORA-20001: CTB_ONLINE lançamento recusado")); });
    EXPECT_EQ(shown, "F_ProcessarContabilizacaoInconsistencia");
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(footer, "Total:2");
    EXPECT_EQ(script.Log().size(), 1u);  // the error window never opened
    EXPECT_EQ(scalar(conn, "select count(*) from torva_fis.inconsistencia_contabilizacao"), "0");

    // Without rows the error is not lost: the error window shows it.
    script.Clear();
    script.OnModal([&](ui::Form& f) { shown = f.objectName(); f.SetModalResult(ui::mrOk); });
    // The table is empty by now, since the first run used up its two rows. The marker alone is
    // therefore not enough, and the error goes to the usual window.
    ui::Run([] { throw ui::Error("CTB_ONLINE sem detalhes"); });
    EXPECT_EQ(shown, "F_Erro");
}

int main(int argc, char** argv) {
    setLocalZone("UTC");
    // Qt reads the variable when the application object is built, so it has to be set before that.
    // The offscreen platform needs no display, and a platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The build lists the tests without a database.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // Created only after the listing branch above, and declared after the application, so it is
    // destroyed before it.
    testsupport::TestDatabase db;
    tdb = &db;
    const int rc = RUN_ALL_TESTS();
    tdb = nullptr;
    return rc;
}
