// Shared database routines against a live database.

#include "BancoTeste.h"
#include "U_Funcoes.h"
#include "sql/Query.h"

#include <QBuffer>
#include <QImage>

#include <vector>

namespace {

// The helpers use a sql::Query built without a database, so they read through the link named
// Data_Base, as the routines under test do. A test that swaps that link must put one back before
// calling them.
class Funcoes : public BancoTeste {
protected:
    // Gives the first field of the first row. No row gives an invalid QVariant, which is also how
    // several of the tested routines report that nothing was found.
    static QVariant valor(const QString& sql) {
        sql::Query q;
        q.SetSQL(sql);
        q.Open();
        return q.Eof() ? QVariant() : q.Fields(0).Value();
    }
    // toLongLong turns an invalid or non-numeric value into 0, so this suits count(*) queries,
    // which return one row even for an empty table.
    static qint64 contagem(const QString& sql) { return valor(sql).toLongLong(); }
};

TEST_F(Funcoes, BuscaNomeEmpresa) {
    exec("INSERT INTO torva_fis.empresa (codigo_empresa, razao_social) VALUES "
         "(1, 'Indústria e Comércio Ação ltda'), (2, 'abc-xyz 12'), (3, NULL)");
    struct Case { double codigo; QString esperado; };
    // Zero and negative codes mean all companies and need no row. A null name (3) and a missing
    // company (99) both give an empty text, so a caller cannot tell them apart.
    const std::vector<Case> cases = {
        {0, "<Todas>"},
        {-5, "<Todas>"},
        {1, "INDúSTRIA E COMéRCIO AçãO LTDA"},  // c-cedilla and accented letters keep their case
        {2, "ABC-XYZ 12"},
        {2.0, "ABC-XYZ 12"},
        {3, ""},
        {99, ""},
    };
    for (const auto& [codigo, esperado] : cases) EXPECT_EQ(BuscaNomeEmpresa(codigo), esperado) << codigo;
    exec("DELETE FROM torva_fis.empresa");
}

TEST_F(Funcoes, BuscaValor) {
    exec("CREATE TABLE torva.tst_tabela_preco (numero_tabela integer, descricao text, cancelado integer)");
    exec("INSERT INTO torva.tst_tabela_preco VALUES (1, 'Primeira', 0), (2, 'Segunda', 1), (3, 'Terceira A', 0), "
         "(3, 'Terceira B', 0)");
    struct Case { QString filtro; QVariant chave; QVariant esperado; };
    // An empty filter adds no condition; a filled one must hold as well as the key. Key 2 has
    // cancelado 1, so "CANCELADO = 0" leaves no row. A null key matches nothing.
    const std::vector<Case> cases = {
        {"", 1, "Primeira"},
        {"", "1", "Primeira"},       // the key is bound as text and read as the column's type
        {"", 9, QVariant()},         // no row
        {"", 3, "Terceira A"},       // several rows: the first one
        {"CANCELADO = 0", 2, QVariant()},
        {"CANCELADO = 0", 1, "Primeira"},
        {"", QVariant(), QVariant()},
        // Text that would change the statement stays a value.
        {"", "1 OR 1=1", QVariant()},
    };
    for (const auto& [filtro, chave, esperado] : cases) {
        // This key is compared with an integer column and cannot be read as an integer, so the
        // server raises an error instead of returning no row. It is checked for the exception,
        // apart from the table's result column.
        if (chave.toString() == "1 OR 1=1") {
            EXPECT_THROW(BuscaValor("TORVA.TST_TABELA_PRECO", "DESCRICAO", "NUMERO_TABELA", filtro, chave),
                         sql::DatabaseError);
            continue;
        }
        EXPECT_EQ(BuscaValor("TORVA.TST_TABELA_PRECO", "DESCRICAO", "NUMERO_TABELA", filtro, chave), esperado)
            << chave.toString().toStdString() << " " << filtro.toStdString();
    }
    // The key may also be a text column, and the integer found comes back as a 64-bit number.
    EXPECT_EQ(BuscaValor("TORVA.TST_TABELA_PRECO", "CANCELADO", "DESCRICAO", "", "Segunda"), QVariant(qint64(1)));
    exec("DROP TABLE torva.tst_tabela_preco");
}

TEST_F(Funcoes, BuscaConfiguracao) {
    EXPECT_FALSE(BuscaConfiguracao("ativa_log_auditoria").isValid());  // empty table
    exec("INSERT INTO torva.config_torva (ativa_log_auditoria, validar_inscricao_estadual) VALUES (0, 1)");
    // The column name is accepted in either case, as this line and the next show with the same
    // stored value.
    EXPECT_EQ(BuscaConfiguracao("validar_inscricao_estadual"), QVariant(qint64(1)));
    EXPECT_EQ(BuscaConfiguracao("VALIDAR_INSCRICAO_ESTADUAL"), QVariant(qint64(1)));
    EXPECT_FALSE(BuscaConfiguracao("numero_pagina_livro_entrada").isValid());  // null
    // An unknown column raises an error, while a missing row or a null value only gives an invalid
    // QVariant. A misspelt name thus does not pass for an unset option.
    EXPECT_THROW(BuscaConfiguracao("coluna_que_nao_existe"), sql::DatabaseError);
    exec("DELETE FROM torva.config_torva");
}

TEST_F(Funcoes, SessaoUsuarioEmpresaEHora) {
    // The user name is answered in upper case, whatever the case of the role; comparisons with it
    // must use upper case too.
    EXPECT_EQ(BuscaUsuarioBanco(), "POSTGRES");
    exec("CALL pkg_torva.set_empresa(NULL)");
    // With no company set the answer is 0, not an invalid value.
    EXPECT_EQ(BuscaEmpresaAtual(), QVariant(0));
    exec("CALL pkg_torva.set_empresa(12)");
    EXPECT_EQ(BuscaEmpresaAtual(), QVariant(12));
    const QDateTime servidor = DataHoraServidor();
    // secsTo can be negative, hence the absolute value. The limit of 18000 seconds tolerates a
    // difference of just under five hours between the two clocks, so this does not check
    // precision.
    EXPECT_LT(std::llabs(servidor.secsTo(QDateTime::currentDateTime())), 5 * 3600);
    // The server's time comes back in whole seconds.
    EXPECT_EQ(servidor.time().msec(), 0);
}

TEST_F(Funcoes, BuscaLogotipoEmpresa) {
    // Width and height differ, so the size check further down would notice them being swapped.
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(img.save(&buf, "PNG"));

    sql::Query ins;
    ins.SetSQL("INSERT INTO torva_fis.empresa (codigo_empresa, razao_social, logotipo) VALUES "
               "(1, 'A', :logo), (2, 'B', NULL), (3, 'C', :lixo)");
    ins.ParamByName("logo").SetBlob(png);
    ins.ParamByName("lixo").SetBlob(QByteArray("não é imagem"));
    ins.ExecSQL();

    // BuscaLogotipoEmpresa takes no argument: the company it reads is the one set in the database
    // session, so set_empresa has to run first on the same connection.
    exec("CALL pkg_torva.set_empresa(1)");
    const QImage lida = BuscaLogotipoEmpresa();
    ASSERT_FALSE(lida.isNull());
    EXPECT_EQ(lida.size(), QSize(3, 2));
    // Three ways to have no picture: company 2 has a null logo, 3 holds bytes that are not an
    // image, and 4 has no row. Each gives a null QImage and no exception.
    for (int empresa : {2, 3, 4}) {
        exec(QString("CALL pkg_torva.set_empresa(%1)").arg(empresa));
        EXPECT_TRUE(BuscaLogotipoEmpresa().isNull()) << empresa;
    }
    // A failing read gives no image and leaves the caller's transaction usable.
    exec("SELECT set_config('torva.empresa', 'x', false)");
    // The setting 'x' made just above is not a company number, which is what makes the read fail.
    // It was set for the session, not for one transaction, so it lasts until set_empresa replaces
    // it at the end.
    link->StartTransaction();
    exec("INSERT INTO torva_fis.empresa (codigo_empresa) VALUES (60)");
    EXPECT_TRUE(BuscaLogotipoEmpresa().isNull());
    // PostgreSQL refuses further statements in a transaction after an error until a rollback, full
    // or to a savepoint. This insert works only because the failing read left no such state
    // behind; the count of 2 confirms that row 60 survived too.
    exec("INSERT INTO torva_fis.empresa (codigo_empresa) VALUES (61)");
    link->Commit();
    EXPECT_EQ(contagem("SELECT count(*) FROM torva_fis.empresa WHERE codigo_empresa IN (60, 61)"), 2);
    exec("CALL pkg_torva.set_empresa(NULL)");
    exec("DELETE FROM torva_fis.empresa");
}

TEST_F(Funcoes, ProximoSequencial) {
    exec("CREATE SEQUENCE torva.tst_seq START 41");
    // Blanks around the name are dropped and its case does not matter: both spellings reach the
    // same sequence, giving 41 and then 42.
    EXPECT_EQ(ProximoSequencial("  TORVA.TST_SEQ "), 41);
    EXPECT_EQ(ProximoSequencial("torva.tst_seq"), 42);
    struct Case { QString nome, mensagem; };
    // The message quotes the name trimmed but otherwise as it was given, so an empty name leaves
    // two blanks in a row. The third name must be taken whole as a name and not run as two
    // statements.
    const std::vector<Case> cases = {
        {" torva.nao_existe ", "Sequence torva.nao_existe não existe!"},
        {"", "Sequence  não existe!"},
        {"torva.tst_seq; DROP SEQUENCE torva.tst_seq", "Sequence torva.tst_seq; DROP SEQUENCE torva.tst_seq não existe!"},
        {"esquema_nenhum.tst_seq", "Sequence esquema_nenhum.tst_seq não existe!"},
    };
    for (const auto& [nome, mensagem] : cases) {
        try {
            ProximoSequencial(nome);
            ADD_FAILURE() << "no error for " << nome.toStdString();
        } catch (const sql::DatabaseError& e) {
            EXPECT_EQ(e.Message(), mensagem);
        }
    }
    // The value after 42 is 43: the refused names neither dropped the sequence nor used up a
    // number.
    EXPECT_EQ(ProximoSequencial("torva.tst_seq"), 43);  // still there
    exec("DROP SEQUENCE torva.tst_seq");
    // An id beyond what a double holds exactly comes back exact.
    exec("CREATE SEQUENCE torva.tst_grande START 9007199254740993");
    // This is 2^53 + 1. Passing through a double would round it to 9007199254740992, so the id has
    // to travel as a 64-bit integer.
    EXPECT_EQ(ProximoSequencial("torva.tst_grande"), 9007199254740993LL);
    exec("DROP SEQUENCE torva.tst_grande");
    // Other failures are told as they are, not as a missing sequence.
    exec("CREATE SEQUENCE torva.tst_fim MAXVALUE 2 START 2; CREATE TABLE torva.tst_tabela (id integer)");
    // The sequence starts at its maximum, so this call takes the last value and the next one in
    // the loop fails although the sequence exists.
    EXPECT_EQ(ProximoSequencial("torva.tst_fim"), 2);
    // One sequence is used up and the other name belongs to a table. Both objects exist, so the
    // "não existe!" message would mislead.
    const char* outros[] = {"torva.tst_fim", "torva.tst_tabela"};
    for (const char* nome : outros) {
        try {
            ProximoSequencial(QString::fromLatin1(nome));
            ADD_FAILURE() << "no error for " << nome;
        } catch (const sql::DatabaseError& e) {
            EXPECT_FALSE(e.Message().contains(QStringLiteral("não existe!"))) << e.Message().toStdString();
            // section takes what follows the dot, so "torva.tst_fim" is looked for as "tst_fim":
            // the error must still name the object.
            EXPECT_TRUE(e.Message().contains(QString::fromLatin1(nome).section(u'.', 1))) << e.Message().toStdString();
        }
    }
    exec("DROP SEQUENCE torva.tst_fim; DROP TABLE torva.tst_tabela");
}

TEST_F(Funcoes, ClausulaIN) {
    ApagaClausulaIN(1);
    ApagaClausulaIN(2);
    struct Case { QVariant valor; const char* coluna; QString esperado; };
    // The type held by the QVariant, not its content, decides which column is filled. A date
    // without a time is stored as midnight.
    const std::vector<Case> aceitos = {
        {QVariant(int(7)), "numero", "7"},
        {QVariant::fromValue(short(-3)), "numero", "-3"},
        {QVariant::fromValue(uchar(200)), "numero", "200"},
        {QVariant(1.5), "numero", "1.5"},  // a number, never "1,5" text
        {QVariant::fromValue(2.25f), "numero", "2.25"},
        {QVariant(QDate(2024, 2, 29)), "data", "2024-02-29 00:00:00"},
        {QVariant(QDateTime(QDate(2024, 3, 1), QTime(13, 45, 10))), "data", "2024-03-01 13:45:10"},
        {QVariant(QString("C100")), "caracter", "C100"},
        {QVariant(QString("")), "caracter", ""},
    };
    // The key is cleared before each write, so a count of 1 belongs to this value alone. The
    // column is compared as text, which also checks the decimal point and the time part.
    for (const auto& [v, coluna, esperado] : aceitos) {
        ApagaClausulaIN(1);
        GravaClausulaIN(1, v);
        EXPECT_EQ(contagem("SELECT count(*) FROM torva.clausula_in WHERE chave = 1"), 1) << v.typeName();
        EXPECT_EQ(valor(QString("SELECT %1::text FROM torva.clausula_in WHERE chave = 1").arg(coluna)).toString(),
                  esperado)
            << v.typeName();
    }
    // Integer types are not interchangeable: int, short and uchar are taken above, but qint64,
    // ushort and unsigned are refused. A 64-bit value, such as BuscaConfiguracao returns, must be
    // converted before it is passed on.
    const std::vector<QVariant> recusados = {
        QVariant(qint64(5)), QVariant(true), QVariant(), QVariant::fromValue(ushort(5)), QVariant(5u),
        QVariant(QTime(1, 2)), QVariant(QByteArray("x")),
    };
    ApagaClausulaIN(1);
    for (const QVariant& v : recusados) {
        try {
            GravaClausulaIN(1, v);
            ADD_FAILURE() << "accepted " << v.typeName();
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Tipo de dado inválido!") << v.typeName();
        }
    }
    // The type is refused without leaving a row, so a caller that catches the error has nothing to
    // clean up for that value.
    EXPECT_EQ(contagem("SELECT count(*) FROM torva.clausula_in WHERE chave = 1"), 0);

    // Clearing a key leaves the others; duplicates go in as they come.
    GravaClausulaIN(1, 10);
    GravaClausulaIN(2, 20);
    GravaClausulaIN(2, 20);
    ApagaClausulaIN(1);
    EXPECT_EQ(contagem("SELECT count(*) FROM torva.clausula_in WHERE chave = 1"), 0);
    EXPECT_EQ(contagem("SELECT count(*) FROM torva.clausula_in WHERE chave = 2"), 2);
    ApagaClausulaIN(2);
}

// The audit switch: written only when ativa_log_auditoria is 0, the user is not TORVA and the
// module's flag is set.
TEST_F(Funcoes, GravaLogAuditoriaSwitch) {
    // config is spliced into the INSERT as SQL text: "NULL" stores a null, while nullptr inserts
    // no row at all.
    struct Case { const char* config; bool habilitada; bool grava; };
    const std::vector<Case> cases = {
        {nullptr, true, false},  // no configuration row
        {"NULL", true, false},
        {"1", true, false},
        {"2", true, false},
        {"0", false, false},
        {"0", true, true},  // last: its row is checked below
    };
    for (const auto& [config, habilitada, grava] : cases) {
        // Both tables are emptied for every case, so the count of 0 or 1 comes from this call
        // only. The last case leaves its row for the checks after the loop.
        exec("DELETE FROM torva.config_torva");
        exec("DELETE FROM torva.log_torva");
        if (config) exec(QString("INSERT INTO torva.config_torva (ativa_log_auditoria) VALUES (%1)").arg(config));
        // A flag shared by the whole program that keeps its value after the test; each test that
        // depends on it sets it first.
        AuditoriaHabilitada = habilitada;
        QString obs = "Inventário regerado";
        GravaLogAuditoria(obs, "Insert", "F_ExportacaoEFD");
        // The routine gets a named variable and must leave the caller's text as it was.
        EXPECT_EQ(obs, "Inventário regerado");
        EXPECT_EQ(contagem("SELECT count(*) FROM torva.log_torva"), grava ? 1 : 0)
            << (config ? config : "no row") << " " << habilitada;
    }
    // In SQL a null operand makes the whole || chain null, so this single comparison also shows
    // that all four columns were filled.
    EXPECT_EQ(valor("SELECT usuario || '|' || form || '|' || action || '|' || observacao FROM torva.log_torva")
                  .toString(),
              "POSTGRES|F_ExportacaoEFD|Insert|Inventário regerado");
    EXPECT_EQ(contagem("SELECT count(*) FROM torva.log_torva WHERE data IS NOT NULL"), 1);
    exec("DELETE FROM torva.log_torva");
}

TEST_F(Funcoes, GravaLogAuditoriaNuncaParaOUsuarioTorva) {
    exec("DELETE FROM torva.config_torva");
    // Configuration and flag both allow writing here, so only the user name can hold the entry
    // back.
    exec("INSERT INTO torva.config_torva (ativa_log_auditoria) VALUES (0)");
    exec("DELETE FROM torva.log_torva");
    AuditoriaHabilitada = true;
    // A second connection whose user is TORVA (roles are cluster-wide: made here if missing).
    exec("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'torva') THEN "
         "CREATE ROLE torva LOGIN IN ROLE torva_user; END IF; EXCEPTION WHEN duplicate_object THEN NULL; END $$");
    // When a keyword is repeated in a libpq connection string the later one wins, so the appended
    // user replaces an earlier one.
    PGconn* c = PQconnectdb((db->conninfo() + " user=torva").c_str());
    ASSERT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
    {
        sql::Database torva(QStringLiteral("Data_Base"));
        // The newest link of that name would not be found first: swap the test link out.
        link->Unbind();
        // With the test link gone, torva is the only link named Data_Base, and the routines called
        // without a database find it.
        link.reset();
        torva.Bind(c);
        // Shows that the calls really go through the second connection; without this, an empty log
        // would prove nothing about the user.
        EXPECT_EQ(BuscaUsuarioBanco(), "TORVA");
        QString obs = "x";
        GravaLogAuditoria(obs, "Insert", "F");
        // The link lets go of the connection before PQfinish closes it; the connection was opened
        // by the test, so the test closes it.
        torva.Unbind();
    }
    PQfinish(c);
    // The count below and the fixture need a link named Data_Base again. It is bound to the
    // fixture's own connection, which stayed open during the swap.
    link = std::make_unique<sql::Database>(QStringLiteral("Data_Base"));
    link->Bind(conn);
    EXPECT_EQ(contagem("SELECT count(*) FROM torva.log_torva"), 0);
    exec("DELETE FROM torva.config_torva");
}

TEST_F(Funcoes, GravaLogAuditoriaDentroDaTransacaoDoChamador) {
    exec("DELETE FROM torva.config_torva");
    exec("INSERT INTO torva.config_torva (ativa_log_auditoria) VALUES (0)");
    exec("DELETE FROM torva.log_torva");
    AuditoriaHabilitada = true;
    QString obs = "a";

    // Rolled back with the caller's work: nothing of the caller was committed.
    link->StartTransaction();
    exec("INSERT INTO torva_fis.empresa (codigo_empresa) VALUES (50)");
    // The log entry joins the transaction already open instead of committing on its own, so the
    // rollback removes it together with company 50.
    GravaLogAuditoria(obs, "Insert", "F");
    link->Rollback();
    EXPECT_EQ(contagem("SELECT count(*) FROM torva_fis.empresa WHERE codigo_empresa = 50"), 0);
    EXPECT_EQ(contagem("SELECT count(*) FROM torva.log_torva"), 0);

    // A failing insert: the caller goes on, its transaction is intact, the failure is on stderr.
    exec("ALTER TABLE torva.log_torva ADD CONSTRAINT tst_falha CHECK (form <> 'falha')");
    // The constraint just added rejects only the form 'falha', so the tests choose a failing write
    // through the third argument.
    link->StartTransaction();
    exec("INSERT INTO torva_fis.empresa (codigo_empresa) VALUES (51)");
    // The routine throws nothing when its insert fails; the message on stderr is the only sign, so
    // it has to be captured around the call.
    testing::internal::CaptureStderr();
    GravaLogAuditoria(obs, "Insert", "falha");
    const std::string err = testing::internal::GetCapturedStderr();
    // Succeeds only if the failed log insert was undone by itself, without spoiling the open
    // transaction. Companies 51 and 52, written before and after it, must both be there after the
    // commit.
    exec("INSERT INTO torva_fis.empresa (codigo_empresa) VALUES (52)");
    link->Commit();
    EXPECT_NE(err.find("GravaLogAuditoria"), std::string::npos) << err;
    EXPECT_NE(err.find("tst_falha"), std::string::npos) << err;
    EXPECT_EQ(contagem("SELECT count(*) FROM torva_fis.empresa WHERE codigo_empresa IN (51, 52)"), 2);

    // The same in autocommit.
    testing::internal::CaptureStderr();
    // No transaction is open here, and the failure must still be reported without reaching the
    // caller.
    GravaLogAuditoria(obs, "Insert", "falha");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("tst_falha"), std::string::npos);
    exec("ALTER TABLE torva.log_torva DROP CONSTRAINT tst_falha");
    EXPECT_EQ(contagem("SELECT count(*) FROM torva.log_torva"), 0);

    exec("DELETE FROM torva_fis.empresa");
    exec("DELETE FROM torva.config_torva");
}

TEST_F(Funcoes, LeParametrosSessaoBDE) {
    // Another session's rows (a host starting at the same time) stay where they are.
    PGconn* outra = db->connect();
    // The same name as in the rows below but with the value '3': if the sessions were mixed up, it
    // would show in the text or be deleted.
    PQclear(PQexec(outra, "INSERT INTO torva.torva_session (name, c_value, n_value) VALUES "
                          "('*BDE*LANGUAGE', '3', 1)"));
    exec("INSERT INTO torva.torva_session (name, c_value, n_value) VALUES "
         "('*BDE*USER NAME', 'joao', 2), ('*BDE*LANGUAGE', '2', 1), ('OUTRA', 'x', 0), "
         "('*BDE*SERVER NAME', NULL, 3), ('*BDE*A*BDE*B', 'v', 4), ('*bde*MINUSCULA', 'm', 5)");
    // Lines follow n_value, not insertion order, and each ends in CR LF, the last included. Every
    // "*BDE*" is taken out of the name, so '*BDE*A*BDE*B' becomes AB; a null value leaves nothing
    // after the equals sign.
    EXPECT_EQ(LeParametrosSessaoBDE(), "LANGUAGE=2\r\nUSER NAME=joao\r\nSERVER NAME=\r\nAB=v\r\n");
    // Reading consumes: the rows returned are deleted, which is why the second call gives an empty
    // text. Names without the upper-case prefix are neither returned nor deleted.
    EXPECT_EQ(contagem("SELECT count(*) FROM torva.torva_session"), 2);  // OUTRA and *bde*MINUSCULA
    EXPECT_EQ(LeParametrosSessaoBDE(), "");
    // Asked through the other connection, since its row is looked up in the session that wrote it.
    PGresult* r = PQexec(outra, "SELECT c_value FROM torva.torva_session WHERE name = '*BDE*LANGUAGE'");
    ASSERT_EQ(PQntuples(r), 1);
    EXPECT_STREQ(PQgetvalue(r, 0, 0), "3");
    PQclear(r);
    PQfinish(outra);
    exec("DELETE FROM torva.torva_session");
}

TEST_F(Funcoes, RegistroAlterado) {
    exec("CREATE TABLE torva.tst_registro (id integer PRIMARY KEY, nome text, obs text, valor numeric, foto bytea)");
    exec("INSERT INTO torva.tst_registro VALUES (1, NULL, 'x', 1.50, 'abc')");
    // A null pointer counts as unchanged, as do a closed query and one that is only browsing, so
    // callers need not check first.
    EXPECT_FALSE(RegistroAlterado(nullptr));
    sql::Query q;
    q.SetSQL("SELECT id, nome, obs, valor, foto FROM torva.tst_registro ORDER BY id");
    q.SetCachedUpdates(true);
    EXPECT_FALSE(RegistroAlterado(&q));  // closed
    q.Open();
    EXPECT_FALSE(RegistroAlterado(&q));  // browse

    struct Case { const char* campo; QVariant valor; bool alterado; };
    // A change is judged by comparing with the value read, not by whether a field was assigned.
    // The stored 1.50 equals 1.5, and a null equals an empty text.
    const std::vector<Case> edicoes = {
        {"nome", QString(""), false},   // null to empty text is no change
        {"obs", QString("x"), false},   // the same text
        {"valor", 1.5, false},          // the same number
        {"obs", QString("y"), true},
        {"nome", QString("novo"), true},
        {"obs", QVariant(), true},      // to null
    };
    // Cancel at the end of each round restores the row, so every case starts from the stored
    // values; the check right after Edit confirms it.
    for (const auto& [campo, valor, alterado] : edicoes) {
        q.Edit();
        EXPECT_FALSE(RegistroAlterado(&q));
        q.FieldByName(campo).SetValue(valor);
        EXPECT_EQ(RegistroAlterado(&q), alterado) << campo;
        q.Cancel();
    }
    // A blob counts as soon as it is assigned, even with the same bytes.
    q.Edit();
    q.FieldByName("foto").SetBlob(QByteArray("abc"));
    EXPECT_TRUE(RegistroAlterado(&q));
    q.Cancel();

    // Insert state: a field counts when it is not null; an empty text is not null.
    q.Append();
    EXPECT_FALSE(RegistroAlterado(&q));
    // Unlike in the edit state, where null to empty text is no change, here the empty text alone
    // makes the new record count as altered.
    q.FieldByName("nome").SetString("");
    EXPECT_TRUE(RegistroAlterado(&q));
    q.Cancel();

    sql::Query vazia;
    vazia.SetSQL("SELECT id, nome FROM torva.tst_registro WHERE id < 0");
    vazia.Open();
    EXPECT_FALSE(RegistroAlterado(&vazia));
    vazia.Close();
    q.Close();
    exec("DROP TABLE torva.tst_registro");
}

TEST_F(Funcoes, AlternaBlocosSQLMantemParametros) {
    // This link is never bound to a connection: switching blocks works on the statement's text and
    // parameters without a server.
    sql::Database semConexao(QStringLiteral("Outro"));
    sql::Query q(semConexao);
    const QString texto = "SELECT 1 FROM DUAL WHERE 1 = :a /*CRITERIO-A(I)*/AND 2 = :b/*CRITERIO-A(F)*/";
    q.SetSQL(texto);
    q.ParamByName("a").SetInteger(1);
    // Switching off merges the block into a single comment: the inner comment ends go, both marks
    // become (R), and :b is written ::b so that it is no longer read as a parameter.
    AlternaBlocosSQL(q, {"CRITERIO-A"}, false);
    EXPECT_EQ(q.SQL(), "SELECT 1 FROM DUAL WHERE 1 = :a /*CRITERIO-A(R)AND 2 = ::bCRITERIO-A(R)*/");
    EXPECT_FALSE(q.ParamNames().contains("b"));
    // The statement is replaced, yet the value set for a before the switch must survive.
    EXPECT_EQ(q.ParamByName("a").Value(), QVariant(qint64(1)));
    // Switching on again must restore the text exactly, with the (I) and (F) marks and the single
    // colon.
    AlternaBlocosSQL(q, {"CRITERIO-A"}, true);
    EXPECT_EQ(q.SQL(), texto);
}

}  // namespace
