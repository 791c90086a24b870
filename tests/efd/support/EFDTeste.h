/*
 * Holds one database connection for the whole test program and puts the fixed rows back before
 * each test. A test gets its run inputs from entradas(), hands them to an exporter, then reads the
 * written file with le() and checks it with confere() or confereDourado(). The SQL helpers all go
 * through the static link, so they work only between SetUpTestSuite and TearDownTestSuite.
 * InteracaoRegistrada stands in for the user during a run, recording messages and answering
 * questions.
 */
#pragma once
// The fixture of the EFD ICMS/IPI tests, shared by every test of the exporters: one fresh
// database reached as the module reaches it (the link "Data_Base" bound to an open connection)
// with an SP company (10) and a second code of its registration group (11), another SP company
// (20), a company without CEP (30) and one without an exercise configuration (40), their CEPs
// and cities, the exercise configurations, an accounting office and the accountant's own
// entity, and the assessments: January 2024 (100), from 31/12/2023 (101), January 2024 of
// companies 20, 30 and 40 (200, 300, 400). Each test starts from these rows.

#include "ConferenciaEFD.h"
#include "TestDatabase.h"

#include "engine/Execucao.h"
#include "engine/Interacao.h"

#include "sql/Database.h"
#include "sql/Query.h"
#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// GoogleTest finds these overloads by argument-dependent lookup, so they must stay in the global
// namespace, where QString lives. With them a failed EXPECT_EQ shows readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& s, std::ostream* os) { *os << '[' << s.join(QStringLiteral(" | ")).toStdString() << ']'; }

// Messages of a run kept in order, without the dialog service (runs on other threads use it).
class InteracaoRegistrada : public efd::Interacao {
public:
    // A message with OK alone returns mrOk; any other set of buttons returns resposta. As that
    // starts as mrNo, a test that needs a question accepted must set it before the run. Nothing
    // here locks, so read the lists after the run has ended.
    int Mensagem(const QString& texto, ui::MsgType tipo, ui::Buttons botoes) override
    {
        mensagens << texto;
        tipos << tipo;
        return botoes == ui::mbOK ? ui::mrOk : resposta;
    }
    QStringList mensagens;
    // Filled together with mensagens, so the same index in both lists gives one message and its
    // type.
    QList<ui::MsgType> tipos;
    // The answer to a question (buttons other than OK alone).
    int resposta = ui::mrNo;
};

class EFDTeste : public ::testing::Test {
protected:
    // GoogleTest calls this once per suite. The database and its connection are created by the
    // first suite and kept for the later ones, while the link is built anew each time.
    static void SetUpTestSuite()
    {
        if (!db) {
            db = std::make_unique<testsupport::TestDatabase>();
            conn = db->connect();
        }
        link = std::make_unique<sql::Database>(QStringLiteral("Data_Base"));
        link->Bind(conn);
    }
    // Drops only the link; db and conn stay open for the next suite.
    static void TearDownTestSuite() { link.reset(); }

    void SetUp() override
    {
        // When the folder can't be created, the fatal failure leaves SetUp before the rows are
        // loaded, and GoogleTest doesn't run the test body.
        ASSERT_TRUE(pasta.isValid());
        // The script holds accented text, so it must be decoded as UTF-8 for names such as SÃO
        // PAULO to reach the database intact.
        exec(QString::fromUtf8(CADASTRO_EFD));
    }

    static void exec(const QString& sql) { link->ExecSQL(sql); }
    // Returns the first field of the first row. The two markers keep "no row" and "null" apart
    // from each other and from an empty string.
    static QString valor(const QString& sql)
    {
        sql::Query q(*link);
        q.SetSQL(sql);
        q.Open();
        if (q.IsEmpty())
            return QStringLiteral("<sem linha>");
        return q.Fields(0).IsNull() ? QStringLiteral("<null>") : q.Fields(0).AsString();
    }
    // The rows of a statement, one text each, fields joined by ";".
    static QStringList linhas(const QString& sql)
    {
        // Rows come in the order of the statement, so a query that can return several needs an
        // ORDER BY for a stable comparison. Unlike valor(), null gets no marker of its own here.
        sql::Query q(*link);
        q.SetSQL(sql);
        q.Open();
        QStringList r;
        for (; !q.Eof(); q.Next()) {
            QStringList c;
            for (int i = 0; i < q.FieldCount(); ++i)
                c << q.Fields(i).AsString();
            r << c.join(u';');
        }
        return r;
    }

    // The inputs of a run of an assessment, to a file of the test's folder.
    efd::Entradas entradas(qint64 apuracao, const QString& arquivo = QStringLiteral("efd.txt"))
    {
        efd::Entradas e;
        e.IdApuracao = apuracao;
        sql::Query q(*link);
        q.SetSQL(QStringLiteral("SELECT codigo_empresa, data_inicial, data_final FROM torva_fis.apuracao_icms WHERE id_apuracao_icms = :id"));
        q.ParamByName(QStringLiteral("id")).SetInteger(apuracao);
        q.Open();
        // An assessment that doesn't exist leaves company and dates as Entradas creates them, with
        // the id and the path still filled in. For 101 the result is company 10, from 31/12/2023
        // to 30/01/2024.
        if (!q.IsEmpty()) {
            e.CodigoEmpresa = int(q.Fields(0).AsInteger());
            e.DataInicial = q.Fields(1).AsDate();
            e.DataFinal = q.Fields(2).AsDate();
        }
        e.CaminhoArquivo = caminho(arquivo);
        return e;
    }
    QString caminho(const QString& arquivo) const { return pasta.filePath(arquivo); }

    static QByteArray le(const QString& arquivo)
    {
        // Opened without the Text flag, so line endings arrive as written and golden comparisons
        // are byte by byte. A file that can't be opened gives a marker instead of empty content,
        // which tells it apart from an empty file.
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            return QByteArrayLiteral("<sem arquivo>");
        return f.readAll();
    }
    // A golden file of tests/efd/golden, typed by hand.
    static QByteArray dourado(const char* nome) { return le(QStringLiteral(EFD_GOLDEN_DIR "/%1").arg(QString::fromLatin1(nome))); }

    // A file against its golden file; when they differ the file is left in the build folder
    // (golden-atual/) for a person to compare.
    static void confereDourado(const QByteArray& arquivo, const char* nome)
    {
        const QByteArray esperado = dourado(nome);
        // EXPECT rather than ASSERT, because the function must go on after a difference to save
        // the actual file.
        EXPECT_EQ(arquivo, esperado) << nome;
        if (arquivo != esperado) {
            QDir().mkpath(QStringLiteral(EFD_BUILD_DIR "/golden-atual"));
            QFile f(QStringLiteral(EFD_BUILD_DIR "/golden-atual/%1").arg(QString::fromLatin1(nome)));
            if (f.open(QIODevice::WriteOnly))
                f.write(arquivo);
        }
    }

    // Both checks over a whole file.
    static void confere(const QByteArray& arquivo, const QStringList& registrosLeiaute = {})
    {
        // The counts are checked for any content. Layout and references are checked only when the
        // caller names records or the content starts with "|0000|", so a fragment starting at
        // "|H010|" without a list gets the counts alone. Each check returns its findings as a
        // list, and an empty list means it passed.
        EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
        if (!registrosLeiaute.isEmpty() || arquivo.startsWith("|0000|")) {
            EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, leiaute316(), registrosLeiaute), QStringList());
            EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute316()), QStringList());
        }
    }
    static const efdteste::TabelaLeiaute& leiaute316()
    {
        // Loaded on the first call and shared by reference afterwards, so the layout is read once
        // per program.
        static const efdteste::TabelaLeiaute t = efdteste::CarregaLeiaute316(QStringLiteral(EFD_DATA_DIR));
        return t;
    }

    // Belongs to the fixture object, which GoogleTest creates anew for each test, so files never
    // pass from one test to another. The folder is removed with the object; what must outlive the
    // test goes to the build folder.
    QTemporaryDir pasta;
    // Static inline gives one instance for all the test sources that include this header, which is
    // what lets suites share the connection.
    static inline std::unique_ptr<testsupport::TestDatabase> db;
    static inline PGconn* conn = nullptr;
    static inline std::unique_ptr<sql::Database> link;

    // Runs before each test, so it first deletes its own fixed ids, dependent rows before the rows
    // they point to, and then inserts in the opposite sense. A new row needs its id in the
    // matching delete, or the next run inserts it twice. In cep, codigo_cidade carries the
    // id_cidade (9001), not the codigo (1). Companies 10 and 11 share a CNPJ that matches only
    // after trimming, and assessment 101 crosses the 2023 and 2024 exercises of company 10. Stray
    // spaces and mixed punctuation are part of the input, so tidying them changes what the
    // exporters receive.
    static constexpr const char* CADASTRO_EFD = R"(
        delete from torva.clausula_in;
        delete from torva_fis.apuracao_icms where id_apuracao_icms in (100, 101, 200, 300, 400);
        delete from torva_fis.configuracao_exercicio where codigo_empresa in (10, 11, 20, 30, 40);
        delete from torva_fis.empresa where codigo_empresa in (10, 11, 20, 30, 40);
        delete from torva_ven.entidade where id_entidade in (501, 502);
        delete from torva_fin.cep where cep in ('01310-100', '13010-000', '04538-132');
        delete from torva_fin.cidade where id_cidade in (9001, 9002);
        delete from torva_fis.conta_contabil where codigo_conta_contabil = 7001;

        insert into torva_fin.cidade (id_cidade, codigo, codigo_municipio_ibge, uf, descricao) values
          (9001, 1, 3550308, 'SP', 'SÃO PAULO'), (9002, 2, 3509502, 'SP', 'CAMPINAS');
        insert into torva_fin.cep (cep, codigo_cidade) values
          ('01310-100', 9001), ('04538-132', 9001), ('13010-000', 9002);
        insert into torva_fis.empresa (codigo_empresa, razao_social, nome_fantasia, tipo_pessoa, cgc, inscricao_estadual,
                                       inscricao_municipal, uf, cep, cidade, endereco, numero, bairro, perfil_efd,
                                       fone, fax, e_mail) values
          (10, 'ALFA INDÚSTRIA E COMÉRCIO LTDA', ' ALFA   INDÚSTRIA ', 'J', '11222333000181', '110.042.490.114', '12345', 'SP',
           '01310-100', 'SÃO PAULO', ' AVENIDA  PAULISTA ', '1000', 'BELA VISTA', 'A', '(11) 3333-4444', null, null),
          (11, 'ALFA INDÚSTRIA E COMÉRCIO LTDA - DEPÓSITO', 'ALFA DEPÓSITO', 'J', ' 11222333000181 ', '110.042.490.114 ', null, 'SP',
           '01310-100', 'SÃO PAULO', 'AVENIDA PAULISTA', '1002', 'BELA VISTA', 'A', null, null, null),
          (20, 'BETA COMÉRCIO DE ALIMENTOS LTDA', 'BETA ALIMENTOS', 'J', '22.333.444/0001-05', '111.222.333.444', null, 'SP',
           '04538-132', 'SÃO PAULO', 'RUA FUNCHAL', '200', 'VILA OLÍMPIA', 'B', '11 98765-4321', '(11) 3030.4040', 'beta@beta.com.br'),
          (30, 'GAMA SEM CEP LTDA', 'GAMA', 'J', '33.444.555/0001-10', '222.333.444.555', null, 'SP',
           null, 'SÃO PAULO', 'RUA SEM CEP', '1', 'CENTRO', 'A', null, null, null),
          (40, 'DELTA SEM EXERCÍCIO LTDA', 'DELTA', 'J', '44.555.666/0001-20', '333.444.555.666', null, 'SP',
           '01310-100', 'SÃO PAULO', 'AVENIDA PAULISTA', '2000', 'BELA VISTA', 'A', null, null, null);
        insert into torva_fis.configuracao_exercicio (id_configuracao_exercicio, codigo_empresa, data_inicio, data_final) values
          (1, 10, '2023-01-01', '2023-12-31'), (2, 10, '2024-01-01', '2024-12-31'),
          (3, 20, '2024-01-01', '2024-12-31'), (4, 30, '2024-01-01', '2024-12-31');
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, cep, endereco,
                                        numero, bairro, fone, e_mail) values
          (501, 77, 'ESCRITÓRIO CONTÁBIL PAULISTA', '44.555.666/0001-99', 'J', 'SP', '13010-000', '  RUA   DAS  FLORES ',
           '100', ' CENTRO ', '(19) 3232-1000', 'contato@escritorio.com.br'),
          (502, 78, 'MARIA DA SILVA', '012.345.678-90', 'F', 'SP', '01310-100', 'RUA A', '1', 'CENTRO', null,
           'maria@contadora.com.br');
        insert into torva_fis.conta_contabil (codigo_conta_contabil, conta, descricao, classificacao, grupo_contas,
                                              possui_filhos, nivel) values
          (7001, '1.1.04.001', 'ESTOQUE DE MERCADORIAS', '1.1.04.001', '01', 0, 4);
        insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final,
            atividade_preponderante, nome_contador, cpf_contador, crc_contador, id_entidade_escritorio) values
          (100, 10, 'P', '2024-01-01', '2024-01-31', 0, ' MARIA   DA  SILVA ', '012.345.678-90', 'SP-123456/O-7', 501),
          (101, 10, 'P', '2023-12-31', '2024-01-30', 0, 'MARIA DA SILVA', '012.345.678-90', 'SP-123456/O-7', 501),
          (200, 20, 'P', '2024-01-01', '2024-01-31', 1, 'JOÃO CONTADOR', '98765432100', 'SP-654321', 501),
          (300, 30, 'P', '2024-01-01', '2024-01-31', 0, 'MARIA DA SILVA', '01234567890', 'SP-1', 501),
          (400, 40, 'P', '2024-01-01', '2024-01-31', 0, 'MARIA DA SILVA', '01234567890', 'SP-1', 501);
    )";
};
