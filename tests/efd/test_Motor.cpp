// The engine on a test layout of three registers (a parent, its children and an optional child)
// over tables the test creates: block framing, block 9, children read per batch of parents, the
// register-count list and the record lines.
#include "EFDTeste.h"

#include "layouts/Leiaute018.h"

#include "U_FuncoesTexto.h"
#include "U_TextoSQL.h"

#include <QBuffer>

namespace {

using efd::Registro;

// The test layout: block T and block 9, its statements in its own folder and the rest (9001,
// 9900) found in layout 018's.
efd::Perfil perfilTeste()
{
    const efd::Perfil base = efd::PerfilEFD018();
    efd::Perfil p;
    p.Codigo = QStringLiteral("T");
    p.Pastas = {QStringLiteral(":/tests/efd/sql/teste"), efd::PastaLeiaute(QStringLiteral("018"))};
    p.ChavesLimpas = {2};
    Registro t100;
    t100.Codigo = QStringLiteral("T100");
    t100.Campos = 5;
    Registro t110;
    t110.Codigo = QStringLiteral("T110");
    t110.Campos = 4;
    t110.Ligacoes = {{QStringLiteral("ids"), QStringLiteral("id"), efd::TipoArray::Inteiro}};
    Registro t120;
    t120.Codigo = QStringLiteral("T120");
    t120.Campos = 2;
    t120.Ligacoes = t110.Ligacoes;
    t120.PrimeiraLinha = true;
    t120.RegraContagem = efd::Contagem::ComLinha;
    t100.Filhos = {t110, t120};
    efd::Bloco t;
    t.Letra = QStringLiteral("T");
    t.TemMovimento = [](efd::Execucao& e) { return !e.Abre(QStringLiteral("Q_ExisteDocumento")).IsEmpty(); };
    t.Registros = {t100};
    p.Blocos = {t};
    p.OutrasConsultas = {QStringLiteral("Q_ExisteDocumento"), QStringLiteral("Q_Registro9001"), QStringLiteral("Q_Registro9900")};
    for (const QString& n : {efd::passo::ZeraContadores, efd::passo::AbreArquivo, efd::passo::LimpaChaves,
                             efd::passo::Blocos, efd::passo::Bloco9})
        p.Passos.push_back(base.PassoNomeado(n));
    return p;
}

class Motor : public EFDTeste {
protected:
    static void SetUpTestSuite()
    {
        EFDTeste::SetUpTestSuite();
        exec(QStringLiteral(R"(
            drop schema if exists teste_efd cascade;
            create schema teste_efd;
            create table teste_efd.documento (id bigint primary key, numero text, nome text, valor numeric(15,2), data date);
            create table teste_efd.item (documento_id bigint, seq integer, descricao text, valor numeric(15,2));
            create table teste_efd.observacao (documento_id bigint, seq integer, texto text);
            insert into teste_efd.documento values
              (1, 'A-1', 'JOSÉ AÇÃO', 1234.5, '2024-01-05'), (2, 'A-2', 'MARIA', 10, '2024-01-06'),
              (3, 'B-1', 'SEM FILHOS', 0, '2024-02-10');
            insert into teste_efd.item values
              (1, 3, 'ITEM TRÊS', 0.01), (1, 1, 'ITEM UM', 10), (1, 2, 'ITEM DOIS', 20.5),
              (2, 2, 'PORCA', 2), (2, 1, 'PARAFUSO', 1.99), (2, 3, 'ARRUELA', 3.1);
            insert into teste_efd.observacao values (2, 2, 'OBS SEGUNDA'), (2, 1, 'OBS PRIMEIRA');
        )"));
    }

    efd::Entradas mes(int m, int lote)
    {
        efd::Entradas e;
        e.DataInicial = QDate(2024, m, 1);
        e.DataFinal = QDate(2024, m, 1).addMonths(1).addDays(-1);
        e.CaminhoArquivo = caminho(QStringLiteral("teste-%1-%2.txt").arg(m).arg(lote));
        e.TamanhoLote = lote;
        return e;
    }
};

TEST_F(Motor, FilesAreTheGoldenOnesWhateverTheBatchSize)
{
    const efd::Perfil perfil = perfilTeste();
    struct Caso {
        int mes;
        const char* dourado;
    } casos[] = {
        {3, "teste-periodo-vazio.txt"},
        {1, "teste-dois-pais.txt"},
        {2, "teste-sem-opcional.txt"},
    };
    for (const Caso& c : casos)
        for (int lote : {1, 2, 1000}) {
            SCOPED_TRACE(QStringLiteral("%1, lote %2").arg(QString::fromLatin1(c.dourado)).arg(lote).toStdString());
            efd::Entradas e = mes(c.mes, lote);
            InteracaoRegistrada i;
            const efd::Resultado r = efd::Executa(perfil, e, i);
            EXPECT_TRUE(r.ArquivoGravado);
            const QByteArray arquivo = le(e.CaminhoArquivo);
            EXPECT_EQ(arquivo, dourado(c.dourado));
            EXPECT_EQ(r.LinhasArquivo, qint64(arquivo.count("\r\n")));
            confere(arquivo);
            EXPECT_EQ(i.mensagens, QStringList());
        }
}

TEST_F(Motor, RegisterCountListHoldsEveryRegisterByItsRule)
{
    efd::Entradas e = mes(1, 2);
    InteracaoRegistrada i;
    efd::Executa(perfilTeste(), e, i);
    // T120 is counted only when written; T110 also with 0 (here 6); block 9 adds only 9001.
    EXPECT_EQ(linhas(QStringLiteral("select caracter, numero, data from torva.clausula_in where chave = 2 "
                                    "order by caracter collate \"C\"")),
              (QStringList{QStringLiteral("9001;1;"), QStringLiteral("T001;1;"), QStringLiteral("T100;2;"),
                           QStringLiteral("T110;6;"), QStringLiteral("T120;1;"), QStringLiteral("T990;1;")}));

    // A period without documents keeps the rows of the registers counted always, with 0.
    e = mes(3, 2);
    efd::Executa(perfilTeste(), e, i);
    EXPECT_EQ(linhas(QStringLiteral("select caracter, numero from torva.clausula_in where chave = 2 "
                                    "order by caracter collate \"C\"")),
              (QStringList{QStringLiteral("9001;1"), QStringLiteral("T001;1"), QStringLiteral("T100;0"),
                           QStringLiteral("T110;0"), QStringLiteral("T990;1")}));
}

TEST_F(Motor, LinesAreTheRecordLineWritersOwn)
{
    efd::Entradas e = mes(1, 1000);
    InteracaoRegistrada i;
    efd::Executa(perfilTeste(), e, i);
    const QByteArray arquivo = le(e.CaminhoArquivo);
    // The parents' lines as the record line writer gives them for the same statement.
    sql::Query q(*link);
    q.SetSQL(TextoSQL(QStringLiteral("Q_RegistroT100"), {QStringLiteral(":/tests/efd/sql/teste")}));
    q.ParamByName(QStringLiteral("data_inicial")).SetDate(e.DataInicial);
    q.ParamByName(QStringLiteral("data_final")).SetDate(e.DataFinal);
    q.Open();
    int n = 0;
    for (; !q.Eof(); q.Next(), ++n) {
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        GravaLinhaRegistro(q, 5, QStringLiteral("|"), b, 1);
        EXPECT_TRUE(arquivo.contains(b.data())) << b.data().toStdString();
    }
    EXPECT_EQ(n, 2);
}

// A child whose link is null for every parent of a batch (the parent names the id only where the
// child has lines) is not run for that batch; the file is the same.
TEST_F(Motor, ChildIsNotRunForABatchWithoutItsIds)
{
    efd::Perfil p = perfilTeste();
    p.Pastas.prepend(QStringLiteral(":/tests/efd/sql/sovalor"));
    efd::Registro& t120 = p.Blocos[0].Registros[0].Filhos[1];
    t120.Ligacoes = {{QStringLiteral("ids"), QStringLiteral("id_observado"), efd::TipoArray::Inteiro}};
    t120.Ligacoes[0].NuloSemLinha = true;
    struct Caso {
        int mes, lote;
        const char* dourado;
        int aberturas;
    } casos[] = {
        // Document 1 has no observation, document 2 has: one batch of both, or one batch each.
        {1, 1000, "teste-dois-pais.txt", 1},
        {1, 1, "teste-dois-pais.txt", 1},
        {2, 1000, "teste-sem-opcional.txt", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1, lote %2").arg(c.mes).arg(c.lote).toStdString());
        efd::Entradas e = mes(c.mes, c.lote);
        int aberturas = 0;
        e.AoAbrir = [&](const QString& nome, sql::Query&) { aberturas += nome == QLatin1String("Q_RegistroT120"); };
        InteracaoRegistrada i;
        efd::Executa(p, e, i);
        EXPECT_EQ(le(e.CaminhoArquivo), dourado(c.dourado));
        EXPECT_EQ(aberturas, c.aberturas);
    }
}

TEST_F(Motor, FailingOrMisorderedChildRefusesTheRun)
{
    // A child statement must return its rows after their parent's ordinal, in order; one that
    // fails among its rows (after the first ones were read) fails the run as well.
    for (const char* pasta : {"desordem", "falha"}) {
        SCOPED_TRACE(pasta);
        efd::Perfil p = perfilTeste();
        p.Pastas.prepend(QStringLiteral(":/tests/efd/sql/") + QString::fromLatin1(pasta));
        efd::Entradas e = mes(1, 1000);
        InteracaoRegistrada i;
        EXPECT_THROW(efd::Executa(p, e, i), sql::SilentAbort);
        // One error box: the run's text, then the cause.
        ASSERT_EQ(i.mensagens.size(), 1);
        EXPECT_TRUE(i.mensagens[0].startsWith(QStringLiteral("Erro ao tentar gerar o arquivo!\r\n\r\n"))) << i.mensagens[0].toStdString();
        EXPECT_GT(i.mensagens[0].size(), 40);
        EXPECT_EQ(i.tipos, QList<ui::MsgType>{ui::MsgType::Error});
        EXPECT_FALSE(QFile::exists(e.CaminhoArquivo));
    }
}

}  // namespace

namespace {

TEST(GanchosEFD, K230CriteriaFollowTheProductionRecordType)
{
    // One statement with a block per criterion, each holding a parameter.
    QString texto = QStringLiteral("SELECT 1 FROM dual WHERE 1 = 1");
    for (char c = 'A'; c <= 'J'; ++c)
        texto += QStringLiteral("\n/*CRITERIO-%1(I)*/ AND x = :p%1 /*CRITERIO-%1(F)*/").arg(QLatin1Char(c));
    struct Caso {
        int tipo;
        const char* ligados;
    } casos[] = {{0, "ABEF"}, {1, "CDGHIJ"}, {2, "CDGHIJ"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        sql::Database d(QStringLiteral("Data_Base_K230"));
        sql::Query q(d);
        q.SetSQL(texto);
        efd::AlternaCriteriosK230(q, c.tipo);
        QString ligados;
        for (const QString& p : q.ParamNames())
            ligados += p.right(1);
        EXPECT_EQ(ligados, QString::fromLatin1(c.ligados));
        // Switching twice gives the same text.
        const QString uma = q.SQL();
        efd::AlternaCriteriosK230(q, c.tipo);
        EXPECT_EQ(q.SQL(), uma);
    }
}

}  // namespace
