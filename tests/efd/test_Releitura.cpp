// A statement the run reads twice is read once when nothing it reads changed in between.
//   Its inputs are its bound values, the IN-list keys its text reads and the tables its text
//   names: a write to any of them, or a command whose writes its text does not tell, reads it
//   again; anything else leaves the first read standing.
#include "TransacaoEFD.h"

#include "layouts/Leiaute018.h"

#include <functional>
#include <set>

namespace {

class Releitura : public TransacaoEFD {};

// What a statement's text reads of the run's list.
TEST(LeituraDaExecucao, KeysReadFromTheText)
{
    struct Caso {
        const char* texto;
        std::set<int> chaves;
        bool todas;
    } casos[] = {
        {"SELECT 1 FROM torva_mat.material m", {}, false},
        {"SELECT c.numero FROM torva.clausula_in c WHERE c.chave = 6", {6}, false},
        {"SELECT ci.numero FROM TORVA.CLAUSULA_IN ci\n WHERE ci.numero > 0 AND ci.chave=99", {99}, false},
        {"x IN (SELECT c.numero FROM torva.clausula_in c WHERE c.chave = 6)\n"
         "UNION ALL SELECT c.caracter FROM torva.clausula_in c WHERE c.chave = 10",
         {6, 10}, false},
        // A key of a later reading is not this reading's.
        {"SELECT c.numero FROM torva.clausula_in c UNION SELECT d.numero FROM torva.clausula_in d WHERE d.chave = 3", {3}, true},
        {"SELECT c.numero FROM torva.clausula_in c WHERE c.chave IN (1, 2)", {}, true},
        {"SELECT c.numero FROM torva.clausula_in c WHERE c.chave = :chave", {}, true},
        {"SELECT g FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g", {1}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const efd::LeituraDaExecucao l = efd::LeituraDoTexto(QString::fromLatin1(c.texto));
        EXPECT_EQ(l.chaves, c.chaves);
        EXPECT_EQ(l.todasAsChaves, c.todas);
    }
    // The stock reads the company group alone; 0200 the materials and products the file lists too.
    const efd::Perfil p018 = efd::PerfilEFD018();
    const efd::LeituraDaExecucao k200 = efd::LeituraDoTexto(p018.TextoConsulta(QStringLiteral("Q_RegistroK200")));
    EXPECT_EQ(k200.chaves, (std::set<int>{1}));
    EXPECT_FALSE(k200.todasAsChaves);
    EXPECT_EQ(efd::LeituraDoTexto(p018.TextoConsulta(QStringLiteral("Q_Registro0200"))).chaves, (std::set<int>{1, 6, 10}));
}

// The tables a command writes; none known when the text may write others.
TEST(LeituraDaExecucao, TablesACommandWrites)
{
    struct Caso {
        const char* texto;
        QStringList tabelas;  // empty: not known
    } casos[] = {
        {"DELETE FROM torva_nfe.temp_inscricao_estadual_0150", {QStringLiteral("temp_inscricao_estadual_0150")}},
        {"INSERT INTO torva_nfe.temp_inscricao_estadual_0015 (uf_dest, ie)\nSELECT v.uf, v.ie FROM unnest(CAST(:uf AS varchar[])) v",
         {QStringLiteral("temp_inscricao_estadual_0015")}},
        {"update pg_temp.efd_mes set x = 1", {QStringLiteral("efd_mes")}},
        {"TRUNCATE TABLE a; INSERT INTO b SELECT 1", {QStringLiteral("a"), QStringLiteral("b")}},
        {"CALL torva_fis.efd_carrega_mes(CAST(:codigo_empresa AS integer))", {}},
        {"SELECT pkg.grava(1)", {}},
        {"INSERT INTO a SELECT torva_fis.efd_valor(x) FROM b", {}},
        {"INSERT INTO a SELECT 1; DROP TABLE c", {}},
        {"SELECT 1", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const std::optional<QSet<QString>> t = efd::TabelasEscritas(QString::fromLatin1(c.texto));
        if (c.tabelas.isEmpty())
            EXPECT_FALSE(t.has_value());
        else
            EXPECT_EQ(t.value_or(QSet<QString>{}), QSet<QString>(c.tabelas.begin(), c.tabelas.end()));
    }
}

// A read-twice statement left open by its first reader: the second read runs it again exactly
// when something it reads was written in between, and its rows are then the new ones. A child
// read over a batch of parents (AbreLote) is kept the same way.
TEST_F(Releitura, SecondReadRunsOnlyWhenItsInputsChanged)
{
    exec(QStringLiteral("create temp table releitura_lida (x integer); create temp table releitura_outra (x integer)"));
    const QString consulta = QStringLiteral("Q_Releitura");
    struct Caso {
        const char* nome;
        std::function<void(efd::Execucao&)> entre;
        bool relida;
        int lista, tabela, valor;
    } casos[] = {
        {"nothing", [](efd::Execucao&) {}, false, 0, 0, 7},
        {"the key it reads", [](efd::Execucao& x) { x.ListaIn.IncluiNumero(5, QStringLiteral("1")); }, true, 1, 0, 7},
        {"another key", [](efd::Execucao& x) { x.ListaIn.IncluiNumero(6, QStringLiteral("1")); }, false, 0, 0, 7},
        {"the register counts", [](efd::Execucao& x) { x.IncluirClausulaIN(2, QStringLiteral("T100"), 1); }, false, 0, 0, 7},
        {"the key cleared", [](efd::Execucao& x) { x.ListaIn.Limpa(5); }, true, 0, 0, 7},
        {"a table it reads", [](efd::Execucao& x) { x.ExecutaComando(QStringLiteral("Q_GravaLida")); }, true, 0, 1, 7},
        {"another table", [](efd::Execucao& x) { x.ExecutaComando(QStringLiteral("Q_GravaOutra")); }, false, 0, 0, 7},
        {"a routine", [](efd::Execucao& x) { x.ExecutaComando(QStringLiteral("Q_Rotina")); }, true, 0, 0, 7},
        {"another bound value", [](efd::Execucao& x) { x.DefineValor(QStringLiteral("valor"), 8); }, true, 0, 0, 8},
        {"closed by its reader", [&consulta](efd::Execucao& x) { x.Fecha(consulta); }, true, 0, 0, 7},
    };
    for (const bool lote : {false, true})
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.nome) + (lote ? ", child batch" : ""));
        link->ExecSQL(QStringLiteral("SAVEPOINT releitura"));
        efd::Perfil p;
        p.Codigo = QStringLiteral("T");
        p.Pastas = {QStringLiteral(":/tests/efd/sql/releitura")};
        p.LidasDuasVezes = {consulta};
        efd::Entradas e = entradas(100);
        e.Banco = link.get();
        int aberturas = 0;
        e.AoAbrir = [&](const QString& nome, sql::Query&) { aberturas += nome == consulta; };
        InteracaoRegistrada i;
        efd::Execucao x(p, e, i);
        x.DefineValor(QStringLiteral("valor"), 7);
        auto le = [&]() -> sql::Query& { return lote ? x.AbreLote(consulta, {}) : x.Abre(consulta, {}, true); };
        sql::Query& primeira = le();
        ASSERT_FALSE(primeira.Eof());
        primeira.Next();
        c.entre(x);
        sql::Query& q = le();
        EXPECT_EQ(aberturas, c.relida ? 2 : 1);
        ASSERT_FALSE(q.Eof());
        EXPECT_EQ(q.FieldByName(QStringLiteral("lista")).AsInteger(), c.lista);
        EXPECT_EQ(q.FieldByName(QStringLiteral("tabela")).AsInteger(), c.tabela);
        EXPECT_EQ(q.FieldByName(QStringLiteral("valor")).AsInteger(), c.valor);
        x.FechaTodas();
        link->ExecSQL(QStringLiteral("ROLLBACK TO SAVEPOINT releitura"));
    }
}

// The list's pending rows reach the table before a statement that may read them, and only then:
// the register counts (key 2) wait for block 9 rather than costing a write before every register.
// The company list (key 1) is read through functions and a procedure may read anything: both
// write what is pending.
TEST_F(Releitura, PendingRowsAreWrittenBeforeAStatementThatMayReadThem)
{
    exec(QStringLiteral("create or replace procedure pg_temp.releitura_procedimento() language sql as 'select 1'"));
    struct Caso {
        const char* nome;
        int chave;
        const char* consulta;
        bool comando, gravadas;
    } casos[] = {
        {"its own key", 6, "Q_LeChave6", false, true},
        {"another key", 2, "Q_LeChave6", false, false},
        {"the company list", 1, "Q_LeChave6", false, true},
        {"a procedure", 2, "Q_Procedimento", true, true},
        {"a command of known tables", 2, "Q_GravaLida", true, false},
    };
    exec(QStringLiteral("create temp table if not exists releitura_lida (x integer)"));
    for (const bool lote : {false, true})
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.nome) + (lote ? ", child batch" : ""));
        link->ExecSQL(QStringLiteral("SAVEPOINT releitura"));
        efd::Perfil p;
        p.Codigo = QStringLiteral("T");
        p.Pastas = {QStringLiteral(":/tests/efd/sql/releitura")};
        efd::Entradas e = entradas(100);
        e.Banco = link.get();
        InteracaoRegistrada i;
        efd::Execucao x(p, e, i);
        x.ListaIn.IncluiNumero(6, QStringLiteral("1"));
        x.Abre(QStringLiteral("Q_LeChave6"));
        x.ListaIn.IncluiNumero(c.chave, QStringLiteral("2"));
        if (c.comando)
            x.ExecutaComando(QString::fromLatin1(c.consulta));
        else
            x.Abre(QString::fromLatin1(c.consulta));
        EXPECT_EQ(x.ListaIn.Pendentes(), c.gravadas ? 0u : 1u);
        // Whenever they are written, the rows keep the run's order.
        x.ListaIn.Grava();
        EXPECT_EQ(linhas(QStringLiteral("select chave, numero from torva.clausula_in_sessao "
                                    "where sessao = torva.chave_sessao() and chave in (1, 2, 6) order by ctid")),
                  (QStringList{QStringLiteral("6;1"), QStringLiteral("%1;2").arg(c.chave)}));
        x.FechaTodas();
        link->ExecSQL(QStringLiteral("ROLLBACK TO SAVEPOINT releitura"));
    }
}

}  // namespace
