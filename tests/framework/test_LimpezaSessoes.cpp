// The module clears the work-table rows of ended connections when it takes a connection, and
// leaves a connection inside a transaction alone.

#include "BancoTeste.h"
#include "U_Datamodule_Library.h"

#include <libpq-fe.h>

namespace {

std::string valor(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) ? PQgetvalue(r, 0, 0) : "<erro>";
    PQclear(r);
    return v;
}

class LimpezaSessoes : public BancoTeste {
protected:
    // A connection that wrote two rows and ended; its key.
    std::string encerrada() {
        PGconn* outra = db->connect();
        PQclear(PQexec(outra, "INSERT INTO torva.clausula_in (chave, numero) VALUES (1, 1), (1, 2)"));
        const std::string chave = valor(outra, "SELECT torva.chave_sessao()");
        const std::string pid = valor(outra, "SELECT pg_backend_pid()");
        PQclear(PQexec(conn, ("SELECT pg_terminate_backend(" + pid + ", 10000)").c_str()));
        PQfinish(outra);
        return chave;
    }
    std::string linhas(const std::string& chave) {
        return valor(conn, "SELECT count(*) FROM torva.clausula_in_sessao WHERE sessao = '" + chave + "'");
    }
};

TEST_F(LimpezaSessoes, RemoveSoAsDeConexoesEncerradas) {
    exec("INSERT INTO torva.clausula_in (chave, numero) VALUES (2, 1)");
    const std::string minha = valor(conn, "SELECT torva.chave_sessao()");
    const std::string fim = encerrada();
    ASSERT_EQ(linhas(fim), "2");

    // Inside a transaction it does nothing, and the transaction goes on.
    link->StartTransaction();
    TDataModule_Library::LimpaSessoesEncerradas(*link);
    EXPECT_EQ(linhas(fim), "2");
    link->Rollback();

    TDataModule_Library::LimpaSessoesEncerradas(*link);
    EXPECT_EQ(linhas(fim), "0");
    EXPECT_EQ(linhas(minha), "1");
    exec("DELETE FROM torva.clausula_in");
}

}  // namespace
