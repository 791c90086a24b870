// The group "Arquivos" of the record window: the pages, the file names, the checks before an
// exporter starts, the dispatch of each file to its exporter's entry and the stamps afterwards,
// against recording fakes registered in place of the exporters.
#include "ApuracaoDetalheTeste.h"

#include "U_FabricaExportacao.h"

#include <QTemporaryDir>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

namespace {

// Expected messages with accents go through here because the literals hold UTF-8. Read as Latin-1,
// a letter such as "ã" would become two characters and the comparison with the window's text would
// fail.
QString texto(const char* s) { return QString::fromUtf8(s); }

// One call of a fake entry.
struct Chamada {
    QString classe;
    // Only compared, never used to reach the object: the tests check whether the launcher passed
    // the record window or the application instance as owner.
    QObject* dono = nullptr;
    QVariantList argumentos;
    // Held by value, because the tests look at it after the click has returned. It is taken before
    // `antes` runs, so a stamp made by `antes` goes to the launcher's context and not to this
    // record.
    TContextoApuracao contexto;
};

// The order carries meaning: index i belongs to layout code i + 2, so index 0 is "002", index 5 is
// "007" and index 16 is "018". The index also fixes the entry style: 0 to 2 use E1, 3 and 4 use
// E2, 5 uses E3 and 6 to 16 use E4. A class inserted in the middle shifts both the constructor and
// the dispatch test.
const char* const ClassesEFD[] = {
    "TF_ExportacaoEFD202", "TF_ExportacaoEFD",    "TF_ExportacaoEFD203", "TF_ExportacaoEFD204B", "TF_ExportacaoEFD209B",
    "TF_ExportacaoEFD211", "TF_ExportacaoEFD213", "TF_ExportacaoEFD214", "TF_ExportacaoEFD218", "TF_ExportacaoEFD219",
    "TF_ExportacaoEFD221", "TF_ExportacaoEFD301", "TF_ExportacaoEFD303", "TF_ExportacaoEFD306", "TF_ExportacaoEFD308",
    "TF_ExportacaoEFD312", "TF_ExportacaoEFD316"};
// Read by the destructor alone. The constructor names these classes again when it registers them,
// so a class added there must be added here too, or its fake stays registered after the test.
const char* const ClassesRetornos[] = {"TF_ExportacaoNovaGIA", "TF_ExportacaoNovaGIA0210", "TF_ExportacaoSintegra",
                                       "TF_ExportacaoDMA",     "TF_ExportacaoDIME",        "TF_ExportacaoPGVAT",
                                       "TF_ExportacaoDIEF"};

// Registers a recording fake for every exporter class. Each call is recorded, then `antes` runs
// (it may look at the database or stamp through the context), then the fake reports `gravou`
// or raises when `falha` is set.
class Exportadores {
public:
    // The lambdas registered here keep `this`. The object must therefore stay at its address while
    // they are registered, and the destructor has to take them out again.
    Exportadores()
    {
        for (int i = 0; i < 17; ++i) {
            const QString c = QString::fromLatin1(ClassesEFD[i]);
            // Each style has its own factory type and signature: E1 takes no assessment id, E2
            // adds it, E3 adds the integer b, and E4 adds the account at the end. The style's name
            // is recorded as the first argument, so a test sees which signature was used as well
            // as which values came through.
            if (i < 3)
                Fabricas::Registra<TExportacaoEFDE1>(c, [this, c](QObject* o, TContextoApuracao& x, int e, const QDate& di,
                                                                  const QDate& df, const QString& p) {
                    return registra(c, o, x, {QStringLiteral("E1"), e, di, df, p});
                });
            else if (i < 5)
                Fabricas::Registra<TExportacaoEFDE2>(c, [this, c](QObject* o, TContextoApuracao& x, int e, qint64 id,
                                                                  const QDate& di, const QDate& df, const QString& p) {
                    return registra(c, o, x, {QStringLiteral("E2"), e, id, di, df, p});
                });
            else if (i == 5)
                Fabricas::Registra<TExportacaoEFDE3>(c, [this, c](QObject* o, TContextoApuracao& x, int e, qint64 id, int b,
                                                                  const QDate& di, const QDate& df, const QString& p) {
                    return registra(c, o, x, {QStringLiteral("E3"), e, id, b, di, df, p});
                });
            else
                Fabricas::Registra<TExportacaoEFDE4>(c, [this, c](QObject* o, TContextoApuracao& x, int e, qint64 id, int b,
                                                                  const QDate& di, const QDate& df, const QString& p,
                                                                  const QVariant& conta) {
                    // The account stays a QVariant in the list, so an assessment without one is
                    // recorded as a null last element and the list keeps its length.
                    return registra(c, o, x, {QStringLiteral("E4"), e, id, b, di, df, p, conta});
                });
        }
        for (const char* nome : {"TF_ExportacaoNovaGIA", "TF_ExportacaoNovaGIA0210"}) {
            const QString c = QString::fromLatin1(nome);
            Fabricas::Registra<TExportacaoNovaGIA>(c, [this, c](QObject* o, TContextoApuracao& x, const TCamposNovaGIA& g,
                                                                TModoGIA m) {
                // The id is read only when the field holds one and is recorded as an empty
                // QVariant otherwise, which is how the tests tell the two GIA classes apart. The
                // mode is stored as text, so expected lists can be written with plain strings.
                return registra(c, o, x,
                                {g.v_empresa, g.v_id_apuracao ? QVariant(*g.v_id_apuracao) : QVariant(), g.v_data_inicial,
                                 g.v_data_final, g.v_arquivo,
                                 m == TModoGIA::Mostra ? QStringLiteral("Mostra") : QStringLiteral("Visualiza")});
            });
        }
        Fabricas::Registra<TExportacaoSintegra>(QStringLiteral("TF_ExportacaoSintegra"),
                                                [this](QObject* o, TContextoApuracao& x, const TCamposSintegra& s) {
                                                    // Sintegra receives no assessment id; the state of
                                                    // the company comes as the last element instead. The
                                                    // order of this list is the order in which the
                                                    // expected arguments must be written.
                                                    return registra(QStringLiteral("TF_ExportacaoSintegra"), o, x,
                                                                    {s.v_empresa, s.v_data_inicial, s.v_data_final,
                                                                     s.v_arquivo, s.v_uf_empresa});
                                                });
        for (const char* nome : {"TF_ExportacaoDMA", "TF_ExportacaoDIME", "TF_ExportacaoPGVAT"}) {
            const QString c = QString::fromLatin1(nome);
            Fabricas::Registra<TExportacaoRetorno>(c, [this, c](QObject* o, TContextoApuracao& x, int e, qint64 id,
                                                                const QDate& di, const QDate& df, const QString& p) {
                return registra(c, o, x, {e, id, di, df, p});
            });
        }
        // DIEF's entry has no arguments besides owner and context, so its list is empty and the
        // test examines the recorded context.
        Fabricas::Registra<TExportacaoDIEF>(QStringLiteral("TF_ExportacaoDIEF"), [this](QObject* o, TContextoApuracao& x) {
            return registra(QStringLiteral("TF_ExportacaoDIEF"), o, x, {});
        });
    }
    // Without this the factory would keep lambdas pointing to a destroyed object, and the next
    // launch would call through them. The dispatch test removes TF_ExportacaoEFD316 itself, so
    // that name is removed a second time here.
    ~Exportadores()
    {
        for (const char* c : ClassesEFD)
            Fabricas::Remove(QString::fromLatin1(c));
        for (const char* c : ClassesRetornos)
            Fabricas::Remove(QString::fromLatin1(c));
    }

    // Grows over the whole test, in call order. A test that expects one call after several
    // launches clears it first; one that expects none over many clicks leaves it alone and checks
    // once at the end.
    std::vector<Chamada> chamadas;
    // The answer of the fake to its launcher: true means a file was written, false means it was
    // not. It has no effect while `falha` is set, because the exception leaves before the return.
    bool gravou = true;
    bool falha = false;
    // May be empty. It runs inside the click, which lets a test see the database exactly as an
    // exporter would find it. Tests capture their locals by reference here, so no launch may
    // follow once those locals are gone.
    std::function<void(TContextoApuracao&)> antes;

private:
    bool registra(const QString& classe, QObject* dono, TContextoApuracao& contexto, QVariantList argumentos)
    {
        // Recorded before anything else, so a call that ends in an exception still counts as a
        // call. The launcher's own context, not the copy, then goes to `antes`.
        chamadas.push_back({classe, dono, std::move(argumentos), contexto});
        if (antes)
            antes(contexto);
        if (falha)
            throw ui::Error(QStringLiteral("falha do exportador"));
        return gravou;
    }
};

// Fixture that works against one database in two stages: the suite stage creates what stays the
// same, and SetUp puts back what the tests here alter. The fakes are a member, so they are
// registered before SetUp starts.
class Arquivos : public ApuracaoDetalheTeste {
protected:
    static void SetUpTestSuite()
    {
        // This static method hides the base class's one of the same name, so the base preparation
        // runs only because it is called here.
        ApuracaoDetalheTeste::SetUpTestSuite();
        // The table and the rows with fixed ids below can be created once only in the same
        // database. The flag lasts as long as the process, so a repeated run of the suite skips
        // them.
        static bool preparado = false;
        if (preparado)
            return;
        preparado = true;
        // The documents not final yet come from a table of this test database: the real function
        // reads the invoices, which these tests do not need.
        exec(QStringLiteral(R"(
            create table public.teste_inconsistencia (codigo_empresa integer, forma_emissao varchar(20));
            grant all on public.teste_inconsistencia to public;
            create or replace function pkg_inconsistencia_fiscal.ppl_inconsistencia_fiscal(p_codigo_empresa integer,
                p_data_inicial timestamp, p_data_final timestamp, p_consolidar_empresa_cnpj integer default 1)
            returns table (tipo varchar(10), origem varchar(10), codigo_empresa integer, bloco_efd varchar(4),
                           pdv varchar(10), modelo varchar(2), especie varchar(10), serie varchar(10),
                           documento varchar(20), forma_emissao varchar(20), data_emissao date,
                           data_saida_entrada date, situacao varchar(1), descricao_inconsistencia varchar(100),
                           apuracao varchar(10))
            language sql stable as $$
              select null::varchar(10), null::varchar(10), t.codigo_empresa, null::varchar(4), null::varchar(10),
                     '55'::varchar(2), null::varchar(10), null::varchar(10), null::varchar(20), t.forma_emissao,
                     null::date, null::date, 'D'::varchar(1), null::varchar(100), 'ICMS/IPI'::varchar(10)
                from public.teste_inconsistencia t where t.codigo_empresa = p_codigo_empresa
            $$;
            -- Company 9 is in Santa Catarina, company 8 in Bahia.
            insert into torva_fis.empresa (codigo_empresa, razao_social, tipo_pessoa, cgc, inscricao_estadual, uf)
            values (8, 'GAMA BAIANA LTDA', 'J', '77888999000155', '12345678', 'BA'),
                   (9, 'DELTA CATARINENSE LTDA', 'J', '66777888000100', '251040852', 'SC');
            insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, e_mail) values
              (503, 79, 'ESCRITÓRIO SEM E-MAIL', null), (504, 80, 'ESCRITÓRIO COM E-MAIL', ' contador@alfa.com.br ');
            insert into torva_mat.fornecedor (codigo_fornecedor, id_entidade, razao_social, situacao) values
              (3, 503, 'ESCRITÓRIO SEM E-MAIL', 'A'), (4, 504, 'ESCRITÓRIO COM E-MAIL', 'A');
            insert into torva_pcp.linha_producao (id_linha_producao, codigo_empresa) values (1, 7), (2, 123);
        )"));
    }
    void SetUp() override
    {
        // The base goes first because company 5 is updated below and assessments 4, 5 and 6 are
        // inserted without a delete; their ids must be free by then.
        ApuracaoDetalheTeste::SetUp();
        // The database outlives each test, so leftovers are cleared here: the documents not final,
        // the production orders, and the GIA version and state of company 5. Otherwise a test that
        // ends early could change the result of the next one.
        exec(QStringLiteral(R"(
            delete from public.teste_inconsistencia;
            delete from torva_pcp.tabela_pcp;
            update torva_fis.empresa set versao_pref = null, uf = 'SP' where codigo_empresa = 5;
            -- 4: a closed January 2013 (layout 007) of company 5; 5 and 6: closed months of the two
            -- state companies.
            insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final,
                atividade_preponderante, nome_contador, cpf_contador, crc_contador, usuario_fechamento, data_fechamento)
            values
              (4, 5, 'P', '2013-01-01', '2013-01-31', 1, 'MARIA', '01234567890', 'SP-1', 'FECHADOR', '2013-02-10 08:30:00'),
              (5, 8, 'P', '2020-03-01', '2020-03-31', 1, 'MARIA', '01234567890', 'SP-1', 'FECHADOR', '2020-04-10 08:30:00'),
              (6, 9, 'P', '2020-03-01', '2020-03-31', 1, 'MARIA', '01234567890', 'SP-1', 'FECHADOR', '2020-04-10 08:30:00');
        )"));
    }

    // The launch of a button of the record window, through the handler wrapper.
    static void clica(ui::SpeedButton* b) { ui::Run([&] { b->Click(); }); }
    // The stamps of an assessment as the database holds them.
    static QString carimbo(int id, const char* arquivo)
    {
        // User and time come back as one text with "-" for a null, so "- -" means no stamp at all
        // and one comparison covers both columns. A stamped row reads like "QUEM GEROU 2020-02-15
        // 10:20:30".
        return valor(QStringLiteral("select coalesce(usuario_geracao_%1, '-') || ' ' || coalesce(data_geracao_%1::text, '-') "
                                    "from torva_fis.apuracao_icms where id_apuracao_icms = %2")
                         .arg(QLatin1String(arquivo))
                         .arg(id));
    }
    static QString mensagemFechada(const char* arquivo)
    {
        // The file name goes in exactly as the window writes it, for example "SINTEGRA" in
        // capitals. The blank at the end belongs to the message, as the tests compare whole texts.
        return texto("Atenção! Para gerar o Arquivo %1 é necessário que a Apuração ICMS para este período esteja Fechada! "
                     "Por favor, verifique! ")
            .arg(QLatin1String(arquivo));
    }

    // Google Test builds a new fixture object for each test, so every test starts with no recorded
    // calls, `gravou` true, `falha` false and no `antes`.
    Exportadores fakes;
};

// Refusal text for an empty EFD, PGVAT, DMA, DIME or DIEF name. Sintegra and GIA speak of the path
// of the file instead, and their wording stands in the test of the empty paths.
const QString NaoInformouArquivo = QStringLiteral("Por favor especifique o arquivo antes de continuar.");

}  // namespace

// Every layout code reaches its class by its entry style with exactly its arguments; codes without
// an exporter, an unregistered class, no company and no path are said and reach nothing.
TEST_F(Arquivos, EfdDispatchTableReachesEachLayoutByItsEntryStyle)
{
    // Set before the window opens, so the account is in the data it loads. The value must turn up
    // as the last argument of the E4 layouts and nowhere in the other three styles.
    exec(QStringLiteral("update torva_fis.apuracao_icms set codigo_conta_contabil = 9001 where id_apuracao_icms = 1"));
    abre();
    altera(1, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        const QDate di(2020, 1, 1), df(2020, 1, 31);
        // The blanks at both ends are deliberate: this entry hands the path on untouched, so they
        // must still be there in the recorded arguments.
        const QString caminho = QStringLiteral(" /tmp/efd.txt ");
        for (int i = 0; i < 17; ++i) {
            // Builds the three-digit code from the index: i = 0 gives "002", i = 9 gives "011" and
            // i = 16 gives "018".
            const QString codigo = QStringLiteral("%1").arg(i + 2, 3, 10, QLatin1Char('0'));
            SCOPED_TRACE(codigo.toStdString());
            fakes.chamadas.clear();
            script.Clear();
            EXPECT_TRUE(j.GerenciarExportacaoEFD(1, 5, 1, di, df, codigo, caminho));
            // An ASSERT, because the next line reads element 0. Its failure leaves only this
            // callback, not the whole test.
            ASSERT_EQ(fakes.chamadas.size(), 1u);
            const Chamada& c = fakes.chamadas[0];
            EXPECT_EQ(c.classe, QString::fromLatin1(ClassesEFD[i]));
            // The owner changes with the style: layouts "002" to "004" receive the record window,
            // and from "005" on it is the application instance.
            EXPECT_EQ(c.dono, i < 3 ? static_cast<QObject*>(&j) : QCoreApplication::instance());
            QVariantList esperado;
            if (i < 3)
                esperado = {QStringLiteral("E1"), 5, di, df, caminho};
            else if (i < 5)
                esperado = {QStringLiteral("E2"), 5, qint64(1), di, df, caminho};
            else if (i == 5)
                esperado = {QStringLiteral("E3"), 5, qint64(1), 1, di, df, caminho};
            else
                esperado = {QStringLiteral("E4"), 5, qint64(1), 1, di, df, caminho, QVariant(qint64(9001))};
            EXPECT_EQ(c.argumentos, esperado);
            EXPECT_EQ(c.contexto.IdApuracao(), 1);
            EXPECT_TRUE(script.Messages().isEmpty());
        }

        struct Recusa {
            const char* codigo;
            int empresa;
            const char* caminho;
            const char* mensagem;
        };
        // "001" and "019" sit just outside the range "002" to "018", and an empty code has a
        // message of its own. The last two rows use the valid code "018", so the refusal can come
        // only from company 0 or from the blank path.
        const Recusa recusas[] = {
            {"001", 5, "/tmp/efd.txt", "O leiaute 001 do EFD ICMS/IPI do período não possui exportador neste módulo! Nenhum arquivo foi gerado."},
            {"019", 5, "/tmp/efd.txt", "O leiaute 019 do EFD ICMS/IPI do período não possui exportador neste módulo! Nenhum arquivo foi gerado."},
            {"020", 5, "/tmp/efd.txt", "O leiaute 020 do EFD ICMS/IPI do período não possui exportador neste módulo! Nenhum arquivo foi gerado."},
            {"", 5, "/tmp/efd.txt", "O período da apuração não possui leiaute do EFD ICMS/IPI! Nenhum arquivo foi gerado."},
            {"018", 0, "/tmp/efd.txt", "É necessário informar a empresa!"},
            {"018", 5, "  ", "Por favor especifique o arquivo antes de continuar."},
        };
        for (const Recusa& r : recusas) {
            SCOPED_TRACE(r.codigo);
            fakes.chamadas.clear();
            script.Clear();
            EXPECT_FALSE(j.GerenciarExportacaoEFD(1, r.empresa, 1, di, df, QLatin1String(r.codigo), QLatin1String(r.caminho)));
            EXPECT_TRUE(fakes.chamadas.empty());
            EXPECT_EQ(script.Messages(), QStringList{texto(r.mensagem)});
        }
        script.Clear();
        // The code "018" still leads to its class name, but the factory no longer knows the class:
        // the launcher must warn and return false rather than raise. This comes last in the test
        // because the fake is not registered again.
        Fabricas::Remove(QStringLiteral("TF_ExportacaoEFD316"));
        EXPECT_FALSE(j.GerenciarExportacaoEFD(1, 5, 1, di, df, QStringLiteral("018"), caminho));
        EXPECT_EQ(script.Messages(),
                  QStringList{texto("O exportador TF_ExportacaoEFD316 não está disponível neste módulo! Nenhum arquivo foi gerado.")});
        EXPECT_EQ(script.Last().type, ui::MsgType::Warning);
    });
}

// The EFD button: the header's arguments, the pending change saved before the exporter runs, the
// stamps only after a written file, and an exporter's error in the error window without stamps.
TEST_F(Arquivos, EfdButtonStampsOnlyAWrittenFile)
{
    // Clears the stamps of every assessment, so the "- -" expected after the first click and the
    // user found after the second both come from this test.
    exec(QStringLiteral("update torva_fis.apuracao_icms set usuario_geracao_efd = null, data_geracao_efd = null"));
    abre();
    const QString usuario = BuscaUsuarioBanco();
    altera(1, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        j.EdtSalvarEmEFD->SetText(QStringLiteral("/tmp/EFD-01.txt"));
        // Nothing written: nothing stamped.
        fakes.gravou = false;
        // The fake answers false, yet the call itself must happen: one recorded call and no stamp
        // shows that the stamp hangs on the answer and not on the launch.
        clica(j.SpeedButton10);
        ASSERT_EQ(fakes.chamadas.size(), 1u);
        // January 2020 leads to this class, which has index 12 in the table of EFD classes and so
        // layout code 12 + 2 = "014".
        EXPECT_EQ(fakes.chamadas[0].classe, QStringLiteral("TF_ExportacaoEFD303"));
        // The null at the end is the account: this assessment has none here, unlike in the
        // dispatch test, which sets 9001 first.
        EXPECT_EQ(fakes.chamadas[0].argumentos,
                  (QVariantList{QStringLiteral("E4"), 5, qint64(1), 1, QDate(2020, 1, 1), QDate(2020, 1, 31),
                                QStringLiteral("/tmp/EFD-01.txt"), QVariant()}));
        EXPECT_EQ(carimbo(1, "efd"), QStringLiteral("- -"));
        EXPECT_TRUE(campo("USUARIO_GERACAO_EFD").IsNull());

        // A change pending in the window is in the database when the exporter runs.
        if (w->MainTable.State() != sql::DataSetState::Edit)
            w->MainTable.Edit();
        // The change is left in the dataset without being posted. Only the save made by the click
        // itself can bring it to the database in time for the query inside `antes`.
        campo("NOME_CONTADOR").SetString(QStringLiteral("NOVO CONTADOR"));
        QString lidoPeloExportador;
        fakes.antes = [&](TContextoApuracao&) {
            lidoPeloExportador = valor(QStringLiteral("select nome_contador from torva_fis.apuracao_icms where id_apuracao_icms = 1"));
        };
        fakes.gravou = true;
        // The server's clock is read, not the local one, because the stamp is compared with it and
        // the two machines may differ.
        const QDateTime antes = DataHoraServidor();
        clica(j.SpeedButton10);
        EXPECT_EQ(lidoPeloExportador, QStringLiteral("NOVO CONTADOR"));
        EXPECT_EQ(valor(QStringLiteral("select usuario_geracao_efd from torva_fis.apuracao_icms where id_apuracao_icms = 1")), usuario);
        const QDateTime quando = QDateTime::fromString(
            valor(QStringLiteral("select to_char(data_geracao_efd, 'YYYY-MM-DD HH24:MI:SS') from torva_fis.apuracao_icms "
                                 "where id_apuracao_icms = 1")),
            QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // The stamp comes after `antes`, so secsTo gives zero or a negative number; abs turns it
        // into a distance, with a minute allowed for the click.
        EXPECT_LE(std::abs(quando.secsTo(antes)), 60);
        EXPECT_EQ(campo("USUARIO_GERACAO_EFD").AsString(), usuario);
        // The stamps must already be saved when the click ends: the window shows them, nothing
        // waits to be written, and the table is still in edit mode for further typing.
        EXPECT_FALSE(w->MainTable.UpdatesPending());
        EXPECT_EQ(w->MainTable.State(), sql::DataSetState::Edit);

        // The stamp is the moment the file was written, not the moment its window closed: here
        // the exporter writes its file and then keeps its last message up for a few seconds.
        QTemporaryDir pasta;
        // This round needs a real file, as the time of the stamp is measured against the moment of
        // writing. The folder and its file go away with `pasta`.
        const QString arquivo = pasta.filePath(QStringLiteral("EFD-01.txt"));
        j.EdtSalvarEmEFD->SetText(arquivo);
        QDateTime gravouEm;
        fakes.antes = [&](TContextoApuracao&) {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("|0000|\r\n");
            f.close();
            gravouEm = DataHoraServidor();
            // Keeps the exporter open for three seconds after writing while events are still
            // handled, which pulls the time of writing and the time of closing clearly apart.
            QTest::qWait(3000);
        };
        clica(j.SpeedButton10);
        const QDateTime fechou = DataHoraServidor();
        const QDateTime escrito = QDateTime::fromString(
            valor(QStringLiteral("select to_char(data_geracao_efd, 'YYYY-MM-DD HH24:MI:SS') from torva_fis.apuracao_icms "
                                 "where id_apuracao_icms = 1")),
            QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // With a file written at 10:00:00 and the exporter closed at 10:00:03, a right stamp gives
        // distances of 0 and 3. A stamp taken at closing would give 3 and 0 and fail both checks.
        // One second is allowed because to_char drops the fractions.
        EXPECT_LE(std::abs(escrito.secsTo(gravouEm)), 1) << escrito.toString().toStdString();
        EXPECT_GE(escrito.secsTo(fechou), 2);
        j.EdtSalvarEmEFD->SetText(QStringLiteral("/tmp/EFD-01.txt"));

        // An exporter's error: the error window, no new stamp.
        fakes.antes = nullptr;
        fakes.falha = true;
        const QString anterior = carimbo(1, "efd");
        // Waits more than a second, so a wrongly renewed stamp would differ from `anterior` even
        // in whole seconds.
        QTest::qWait(1100);
        clica(j.SpeedButton10);
        // The list must hold exactly this one text, which also shows that the earlier clicks of
        // the test raised nothing.
        EXPECT_EQ(erros, QStringList{QStringLiteral("falha do exportador")});
        EXPECT_EQ(carimbo(1, "efd"), anterior);
    });
}

// The EFD checks in their order: documents not final, unauthorised contingency, the closed check,
// open production orders with block K, the office of layout 007.
TEST_F(Arquivos, EfdChecksRunInOrderWithTheirTexts)
{
    abre();
    // An open period with documents not final: their message, not the closed check.
    exec(QStringLiteral("insert into public.teste_inconsistencia values (5, 'Normal')"));
    // Assessment 2 is still open, so it would fail the closed check as well; seeing only the
    // message about the documents proves which check comes first. The replaced database function
    // ignores the dates, so the row of company 5 counts for this period too.
    altera(2, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        j.EdtSalvarEmEFD->SetText(QStringLiteral("/tmp/EFD.txt"));
        script.Clear();
        clica(j.SpeedButton10);
        EXPECT_EQ(script.Messages(), QStringList{texto("Não é possível gerar o arquivo EFD. O período possui Notas \"Em Digitação\" "
                                                       "e \"Em Processamento\" ! Favor verificar as notas com problema, apurar "
                                                       "e tentar novamente!")});
    });
    // Contingency only: the question; No ends silently, Yes goes on to the exporter.
    exec(QStringLiteral("delete from public.teste_inconsistencia; insert into public.teste_inconsistencia values (5, 'SCAN')"));
    const QString pergunta = texto("Encontramos notas em Contingência no período não autorizadas! Deseja continuar? ");
    // Assessment 1 is closed, so after Yes nothing else holds the launch back. Assessment 2 would
    // stop at the closed check and the exporter would not be reached.
    altera(1, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        j.EdtSalvarEmEFD->SetText(QStringLiteral("/tmp/EFD.txt"));
        for (int resposta : {int(ui::mrNo), int(ui::mrYes)}) {
            script.Clear();
            fakes.chamadas.clear();
            // The answer is queued before the click, because the question is put and answered
            // while the click is running.
            script.Answer(resposta);
            clica(j.SpeedButton10);
            EXPECT_EQ(script.Messages(), QStringList{pergunta});
            EXPECT_EQ(fakes.chamadas.size(), resposta == ui::mrYes ? 1u : 0u);
        }
        EXPECT_TRUE(erros.isEmpty());
    });
    exec(QStringLiteral("delete from public.teste_inconsistencia"));

    // Block K: eleven open orders of the registration group (line 1 is company 7's), and orders
    // that do not count (cancelled, closed, still in production time, another group's line).
    exec(QStringLiteral(R"(
        update torva_fis.apuracao_icms set gera_bloco_k = 1 where id_apuracao_icms = 1;
        insert into torva_pcp.tabela_pcp (id_tabela_pcp, data_programacao, dias_producao, situacao, data_fechamento,
                                          id_linha_producao)
        select 100 + g, date '2020-01-01' + g, 1, 'A', null, 1 from generate_series(1, 11) g;
        insert into torva_pcp.tabela_pcp (id_tabela_pcp, data_programacao, dias_producao, situacao, data_fechamento,
                                          id_linha_producao) values
          (90, '2020-01-01', 1, 'C', null, 1), (91, '2020-01-01', 1, 'A', '2020-01-05', 1),
          (92, '2020-01-01', 100000, 'A', null, 1), (93, '2020-01-01', 1, 'A', null, 2);
    )"));
    const QString cabecaK = texto("Atenção! Para gerar o Arquivo EFD com a opção \"Gera Bloco K\" ativo é necessário que as "
                                  "Ordens de Produção do Período da Apuração estejam Fechadas!\r OPs: ");
    QStringList dez;
    // Order 100 + g is planned for 1 January plus g days, so the list runs from "101-02/01/2020"
    // to "110-11/01/2020". Only ten orders are named; order 111 is the eleventh.
    for (int g = 1; g <= 10; ++g)
        dez << QStringLiteral("%1-%2/01/2020").arg(100 + g).arg(1 + g, 2, 10, QLatin1Char('0'));
    // Tests both sides of the limit: with eleven orders the text ends in " e mais ...", with
    // exactly ten it does not. Eleven comes first because the second round deletes order 111.
    for (int ordens : {11, 10}) {
        SCOPED_TRACE(ordens);
        if (ordens == 10)
            exec(QStringLiteral("delete from torva_pcp.tabela_pcp where id_tabela_pcp = 111"));
        // Opened again in each round: block K was switched on after the last opening, and the
        // window must load the changed assessment.
        abre();
        altera(1, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
            j.EdtSalvarEmEFD->SetText(QStringLiteral("/tmp/EFD.txt"));
            script.Clear();
            fakes.chamadas.clear();
            clica(j.SpeedButton10);
            EXPECT_EQ(script.Messages(),
                      QStringList{cabecaK + dez.join(QStringLiteral(", ")) + (ordens == 11 ? QStringLiteral(" e mais ...") : QString())});
            EXPECT_EQ(script.Last().type, ui::MsgType::Error);
            EXPECT_TRUE(fakes.chamadas.empty());
        });
    }
    exec(QStringLiteral("delete from torva_pcp.tabela_pcp"));

    // Layout 007: no office, an office without e-mail, one with.
    struct Caso {
        // Put into the update as it stands, without quotes, so "null" becomes a real SQL null and
        // the others become numbers. Entity 503 has no e-mail and 999 is not among the entities
        // added here; both must give the same message.
        const char* escritorio;
        // A null pointer means that no message is expected and the exporter has to run.
        const char* mensagem;
    };
    const Caso casos[] = {
        {"null", "Atenção! Na versão 007 do EFD é obrigatório informar o email do contador e por isso tem que ser preechido o "
                 "campo \"Escritório Contabilidade\" na aba \"Parâmetros\"! Por favor, reabra a apuração e verifique! "},
        {"503", "Atenção! Na versão 007 do EFD é obrigatório informar o email do contador! Por favor, verifique o cadastro "
                "de entidade do contador informado nos Parâmetros! "},
        {"999", "Atenção! Na versão 007 do EFD é obrigatório informar o email do contador! Por favor, verifique o cadastro "
                "de entidade do contador informado nos Parâmetros! "},
        {"504", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.escritorio);
        exec(QStringLiteral("update torva_fis.apuracao_icms set id_entidade_escritorio = %1 where id_apuracao_icms = 4")
                 .arg(QLatin1String(c.escritorio)));
        abre();
        altera(4, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
            j.EdtSalvarEmEFD->SetText(QStringLiteral("/tmp/EFD.txt"));
            script.Clear();
            fakes.chamadas.clear();
            clica(j.SpeedButton10);
            EXPECT_EQ(script.Messages(), c.mensagem ? QStringList{texto(c.mensagem)} : QStringList());
            // In the last case January 2013 must reach layout "007", which is index 5 of the table
            // and therefore TF_ExportacaoEFD211. The other cases have to stop before an exporter
            // is called.
            ASSERT_EQ(fakes.chamadas.size(), c.mensagem ? 0u : 1u);
            if (!c.mensagem)
                EXPECT_EQ(fakes.chamadas[0].classe, QStringLiteral("TF_ExportacaoEFD211"));
        });
    }
}

// Every generate button of an open assessment shows its closed check and starts nothing; the
// database is asked too, so a window that still shows the assessment closed is refused.
TEST_F(Arquivos, EveryFileRefusesAnAssessmentThatIsNotClosed)
{
    abre();
    struct Caso {
        // A pointer to the member, not to a button: the table is built before a record window is
        // at hand, and `j.*c.botao` picks the button from whichever window the round gives.
        ui::SpeedButton* TF_ApuracaoIcmsIPIDetalhe::*botao;
        const char* nome;
    };
    const Caso casos[] = {
        {&TF_ApuracaoIcmsIPIDetalhe::SpeedButton10, "EFD"},          {&TF_ApuracaoIcmsIPIDetalhe::SpeedButton12, "SINTEGRA"},
        {&TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoGIA, "GIA"},      {&TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoDMA, "DMA"},
        {&TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoDIME, "DIME"},    {&TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoPGVAT, "PGVAT"},
        {&TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoDIEF, "DIEF"},
    };
    // Assessment 2 is open both in the window and in the database. Assessment 1 is reopened inside
    // the callback, once the window has loaded it as closed, so only a fresh look at the database
    // can refuse it.
    for (int aberta : {2, 1}) {
        // 1 is closed in the window but reopened in the database meanwhile.
        altera(aberta, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
            if (aberta == 1)
                exec(QStringLiteral("update torva_fis.apuracao_icms set data_fechamento = null, usuario_fechamento = null "
                                    "where id_apuracao_icms = 1"));
            // Every name is filled in beforehand, so an empty path cannot be the reason for a
            // refusal and the closed check must speak.
            for (ui::Edit* e : {j.EdtSalvarEmEFD, j.EdtSalvarEmSintegra, j.EdtSalvarEmGIA, j.EdtSalvarEmDma, j.EdtSalvarEmDIME,
                                j.EdtSalvarEmPGVAT, j.edtSalvarEmDIEF})
                e->SetText(QStringLiteral("/tmp/arquivo.txt"));
            for (const Caso& c : casos) {
                SCOPED_TRACE(c.nome);
                script.Clear();
                clica(j.*c.botao);
                EXPECT_EQ(script.Messages(), QStringList{mensagemFechada(c.nome)});
            }
        });
    }
    // The list is not cleared between the rounds, so this one check covers seven buttons on two
    // assessments, fourteen clicks in all.
    EXPECT_TRUE(fakes.chamadas.empty());
    EXPECT_TRUE(erros.isEmpty());
}

// The state returns: each exporter by its class with its fields or arguments and owner; GIA by the
// company's version and state; PGVAT only for version "01"; DIEF through the context.
TEST_F(Arquivos, ReturnsReachTheirExportersWithTheirFields)
{
    // Empties the stamps first, so the ones found after the GIA and DIEF launches were written by
    // this test.
    exec(QStringLiteral("update torva_fis.apuracao_icms set usuario_geracao_gia = null, data_geracao_gia = null, "
                        "usuario_geracao_dief = null, data_geracao_dief = null"));
    const QDate di(2020, 1, 1), df(2020, 1, 31);
    struct CasoGIA {
        const char* versao;
        const char* uf;
        const char* classe;
        // Whether the exporter must receive the id of the assessment; when false, the recorded
        // value has to be an empty QVariant.
        bool comId;
        const char* modo;
    };
    // Version and state act separately. The version picks the class and whether the id is passed:
    // "0210" gives the class ending in 0210 with the id, while "0200" or none gives the plain
    // class without it. The state picks the mode: "Visualiza" for SP, "Mostra" for MS and MT.
    const CasoGIA casosGIA[] = {
        {"0210", "SP", "TF_ExportacaoNovaGIA0210", true, "Visualiza"},
        {"0210", "MS", "TF_ExportacaoNovaGIA0210", true, "Mostra"},
        {"0200", "MT", "TF_ExportacaoNovaGIA", false, "Mostra"},
        {nullptr, "SP", "TF_ExportacaoNovaGIA", false, "Visualiza"},
    };
    for (const CasoGIA& c : casosGIA) {
        SCOPED_TRACE(c.classe + std::string(" ") + c.uf);
        // The version is quoted only when there is one; for a null pointer the bare word null is
        // written, so the column becomes null and not the text 'null'.
        exec(QStringLiteral("update torva_fis.empresa set versao_pref = %1, uf = '%2' where codigo_empresa = 5")
                 .arg(c.versao ? QStringLiteral("'%1'").arg(QLatin1String(c.versao)) : QStringLiteral("null"), QLatin1String(c.uf)));
        abre();
        fakes.chamadas.clear();
        altera(1, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
            // Here the blanks must be gone in the recorded argument, unlike in the direct call of
            // the EFD dispatch, which passes the path on as given.
            j.EdtSalvarEmGIA->SetText(QStringLiteral("  /tmp/GIA.txt "));
            clica(j.b_GerarArquivoGIA);
            ASSERT_EQ(fakes.chamadas.size(), 1u);
            EXPECT_EQ(fakes.chamadas[0].classe, QLatin1String(c.classe));
            EXPECT_EQ(fakes.chamadas[0].dono, &j);
            EXPECT_EQ(fakes.chamadas[0].argumentos,
                      (QVariantList{5, c.comId ? QVariant(qint64(1)) : QVariant(), di, df, QStringLiteral("/tmp/GIA.txt"),
                                    QLatin1String(c.modo)}));
        });
        EXPECT_NE(carimbo(1, "gia"), QStringLiteral("- -"));
    }
    exec(QStringLiteral("update torva_fis.empresa set versao_pref = null, uf = 'SP' where codigo_empresa = 5"));

    abre();
    altera(1, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        struct Caso {
            ui::SpeedButton* botao;
            ui::Edit* edit;
            const char* classe;
            QObject* dono;
            QVariantList argumentos;
        };
        QObject* app = QCoreApplication::instance();
        const QString p = QStringLiteral("/tmp/retorno.txt");
        // Sintegra is owned by the window and gets the state but no id. DMA, DIME and PGVAT share
        // one argument list with the id and belong to the application instance. The typed name has
        // blanks around it, and the expected `p` has none.
        const Caso casos[] = {
            {j.SpeedButton12, j.EdtSalvarEmSintegra, "TF_ExportacaoSintegra", &j, {5, di, df, p, QStringLiteral("SP")}},
            {j.b_GerarArquivoDMA, j.EdtSalvarEmDma, "TF_ExportacaoDMA", app, {5, qint64(1), di, df, p}},
            {j.b_GerarArquivoDIME, j.EdtSalvarEmDIME, "TF_ExportacaoDIME", app, {5, qint64(1), di, df, p}},
            {j.b_GerarArquivoPGVAT, j.EdtSalvarEmPGVAT, "TF_ExportacaoPGVAT", app, {5, qint64(1), di, df, p}},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.classe);
            fakes.chamadas.clear();
            c.edit->SetText(QStringLiteral(" /tmp/retorno.txt "));
            clica(c.botao);
            ASSERT_EQ(fakes.chamadas.size(), 1u);
            EXPECT_EQ(fakes.chamadas[0].classe, QLatin1String(c.classe));
            EXPECT_EQ(fakes.chamadas[0].dono, c.dono);
            EXPECT_EQ(fakes.chamadas[0].argumentos, c.argumentos);
        }
        // PGVAT's exporter only for version "01".
        fakes.chamadas.clear();
        // Company, dates and path are valid here, so the version "02" alone makes the call return
        // false without reaching the exporter.
        EXPECT_FALSE(j.GerenciarExportacaoPGVAT(1, 5, di, df, QStringLiteral("02"), p));
        EXPECT_TRUE(fakes.chamadas.empty());
        script.Clear();
        EXPECT_FALSE(j.GerenciarExportacaoPGVAT(1, 0, di, df, QStringLiteral("01"), p));
        EXPECT_FALSE(j.GerenciarExportacaoPGVAT(1, 5, di, df, QStringLiteral("01"), QStringLiteral(" ")));
        // Both refusals are collected and compared together, so their order counts: first company
        // 0, then the blank path.
        EXPECT_EQ(script.Messages(), (QStringList{texto("É necessário informar a empresa!"), NaoInformouArquivo}));
        EXPECT_TRUE(fakes.chamadas.empty());

        // DIEF: the context carries the assessment, the company and the file name; the exporter
        // stamps through it and the launcher saves those stamps, stamping nothing itself.
        fakes.chamadas.clear();
        // A fixed moment and a made-up user, so a stamp set by the launcher itself, with the
        // database user and the current time, could not be mistaken for this one.
        const QDateTime quando(QDate(2020, 2, 15), QTime(10, 20, 30));
        // `x` is the launcher's own context, so the stamp travels back to it. The fake still
        // answers true, the answer on which the EFD launcher would stamp; for DIEF the values
        // given here must survive.
        fakes.antes = [&](TContextoApuracao& x) { x.CarimbaGeracaoDIEF(QStringLiteral("QUEM GEROU"), quando); };
        j.edtSalvarEmDIEF->SetText(QStringLiteral("/tmp/DIEF.txt"));
        clica(j.b_GerarArquivoDIEF);
        ASSERT_EQ(fakes.chamadas.size(), 1u);
        const Chamada& c = fakes.chamadas[0];
        EXPECT_EQ(c.dono, &j);
        EXPECT_EQ(c.contexto.IdApuracao(), 1);
        EXPECT_EQ(c.contexto.CodigoEmpresa(), 5);
        EXPECT_EQ(c.contexto.EmpresaSelecionada, 5);
        EXPECT_EQ(c.contexto.ArquivoDIEF, QStringLiteral("/tmp/DIEF.txt"));
        // Header columns are found whatever the case of the letters in their name, so an exporter
        // may ask for "mes" or "MES".
        EXPECT_EQ(c.contexto.ColunaCabecalho(QStringLiteral("mes")), c.contexto.ColunaCabecalho(QStringLiteral("MES")));
        EXPECT_EQ(c.contexto.ColunaCabecalho(QStringLiteral("versao_dief")).toString(), QStringLiteral("01.00.00"));
        EXPECT_TRUE(c.contexto.Empresa.contains(QStringLiteral("DATA_VIGENCIA_BLOCO_K")));
        EXPECT_EQ(carimbo(1, "dief"), QStringLiteral("QUEM GEROU 2020-02-15 10:20:30"));
    });
    EXPECT_TRUE(erros.isEmpty());
}

// The path refusals: Sintegra and GIA before the pending changes with the focus on the edit; DMA,
// DIME and DIEF after them, ending without stamps.
TEST_F(Arquivos, EmptyPathsAreRefusedWithTheirTexts)
{
    exec(QStringLiteral("update torva_fis.apuracao_icms set usuario_geracao_dma = null, data_geracao_dma = null, "
                        "usuario_geracao_dime = null, data_geracao_dime = null where id_apuracao_icms = 1"));
    abre();
    altera(1, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        // The checks of the focus need a window that is shown and active: Qt reports no focus
        // widget for an inactive application, and an edit on a page that is not showing cannot
        // take the focus.
        j.PageControl1->SetActivePage(j.TabSheet4);
        ativa(j);
        struct Caso {
            ui::SpeedButton* botao;
            ui::Edit* edit;
            QWidget* pagina;
            // Tells on which side of the save the path is checked: true when the pending change is
            // already in the database as the refusal appears, false when it is still waiting in
            // the window.
            bool salvaAntes;
            QString mensagem;
        };
        const QString caminho = QStringLiteral("Por favor especifique o caminho do arquivo antes de continuar.");
        const Caso casos[] = {
            {j.SpeedButton12, j.EdtSalvarEmSintegra, j.tbsSintegra, false, caminho},
            {j.b_GerarArquivoGIA, j.EdtSalvarEmGIA, j.tbsGIA, false, caminho},
            {j.b_GerarArquivoDMA, j.EdtSalvarEmDma, j.tbsDMA, true, NaoInformouArquivo},
            {j.b_GerarArquivoDIME, j.EdtSalvarEmDIME, j.tbsDIME, true, NaoInformouArquivo},
            {j.b_GerarArquivoDIEF, j.edtSalvarEmDIEF, j.tbsDIEF, true, NaoInformouArquivo},
        };
        int n = 0;
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.edit->objectName().toStdString());
            // A new name for each round, "CONTADOR 1" to "CONTADOR 5". If the database holds the
            // name of this round, this click saved it; a value left by an earlier round cannot
            // match.
            const QString nome = QStringLiteral("CONTADOR %1").arg(++n);
            if (w->MainTable.State() != sql::DataSetState::Edit)
                w->MainTable.Edit();
            campo("NOME_CONTADOR").SetString(nome);
            // The page is made visible first because the state of the company decides which pages
            // are shown, and for company 5 DMA and DIME are hidden.
            j.PgcArquivos->SetTabVisible(c.pagina, true);
            j.PgcArquivos->SetActivePage(c.pagina);
            c.edit->SetText(QStringLiteral("   "));
            script.Clear();
            clica(c.botao);
            EXPECT_EQ(script.Messages(), QStringList{c.mensagem});
            if (!c.salvaAntes)
                EXPECT_EQ(QApplication::focusWidget(), c.edit);
            const QString gravado =
                valor(QStringLiteral("select nome_contador from torva_fis.apuracao_icms where id_apuracao_icms = 1"));
            // Works in both directions: Sintegra and GIA must leave the name unsaved, while DMA,
            // DIME and DIEF must have saved it although no file follows.
            EXPECT_EQ(gravado == nome, c.salvaAntes);
        }
        EXPECT_TRUE(fakes.chamadas.empty());
    });
    // DMA and DIME saved the pending change and then refused the path, so these checks show that
    // the save alone leaves no stamp.
    EXPECT_EQ(carimbo(1, "dma"), QStringLiteral("- -"));
    EXPECT_EQ(carimbo(1, "dime"), QStringLiteral("- -"));
    EXPECT_TRUE(erros.isEmpty());
}

// The file-name buttons' default names for March; cancelling keeps the edit. Showing empties the
// EFD, Sintegra, GIA, DMA and DIME names, keeps PGVAT's and DIEF's, and shows the state's pages.
TEST_F(Arquivos, FileNamesAndPagesFollowThePeriodAndTheState)
{
    // Company 8 is in Bahia, so the DMA page shows and DIME does not; company 9 in Santa Catarina
    // gives the opposite further down.
    abre(8);
    altera(5, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        EXPECT_EQ(j.PgcArquivos->ActivePage(), j.tbsEFD);
        EXPECT_TRUE(j.PgcArquivos->TabVisible(j.tbsDMA));
        EXPECT_FALSE(j.PgcArquivos->TabVisible(j.tbsDIME));
        // The period is March 2020, so EFD, Sintegra, GIA and PGVAT carry "-03" in their default
        // names, while DMA, DIME and DIEF have fixed ones. This list and `edits` are read with the
        // same index, so their order must agree.
        const std::pair<ui::SpeedButton*, const char*> botoes[] = {
            {j.b_diretorioEFD, "EFD-03.txt"},  {j.b_diretorioSintegra, "Sintegra-03.txt"}, {j.b_diretorioGIA, "NOVAGIA-03.txt"},
            {j.b_diretorioDMA, "ADMA.txt"},    {j.b_diretorioDIME, "DIME.txt"},            {j.b_diretorioPGVAT, "PGVAT-03.txt"},
            {j.b_DiretorioDIEF, "DIEF.txt"},
        };
        const std::pair<ui::SpeedButton*, ui::Edit*> edits[] = {
            {j.b_diretorioEFD, j.EdtSalvarEmEFD},   {j.b_diretorioSintegra, j.EdtSalvarEmSintegra},
            {j.b_diretorioGIA, j.EdtSalvarEmGIA},   {j.b_diretorioDMA, j.EdtSalvarEmDma},
            {j.b_diretorioDIME, j.EdtSalvarEmDIME}, {j.b_diretorioPGVAT, j.EdtSalvarEmPGVAT},
            {j.b_DiretorioDIEF, j.edtSalvarEmDIEF},
        };
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(botoes[i].second);
            ui::Edit* e = edits[i].second;
            // A name without a folder: after the cancelled dialog it must still be there, and the
            // dialog must have started in the home folder with the default name rather than this
            // one.
            e->SetText(QStringLiteral("anterior.txt"));
            script.AnswerFile(QString());
            clica(botoes[i].first);
            EXPECT_EQ(e->Text(), QStringLiteral("anterior.txt"));
            const ui::FileDialogRequest& r = script.Last().file;
            EXPECT_EQ(r.fileName, QLatin1String(botoes[i].second));
            EXPECT_EQ(r.filter, QStringLiteral("Arquivo Texto (*.txt)|*.TXT|Todos (*.*)|*.*"));
            EXPECT_EQ(r.defaultExt, QStringLiteral("TXT"));
            EXPECT_EQ(r.initialDir, QDir::homePath());
            const QString escolhido = QStringLiteral("/tmp/") + QLatin1String(botoes[i].second);
            // The second click accepts a file, and its full path must replace the old name. The
            // third click then starts from that path: "/tmp/EFD-03.txt" is split into the folder
            // "/tmp" and the name "EFD-03.txt".
            script.AnswerFile(escolhido);
            clica(botoes[i].first);
            EXPECT_EQ(e->Text(), escolhido);
            // With a path typed, the dialog opens in its folder with its name.
            script.AnswerFile(QString());
            clica(botoes[i].first);
            EXPECT_EQ(script.Last().file.initialDir, QStringLiteral("/tmp"));
            EXPECT_EQ(script.Last().file.fileName, QLatin1String(botoes[i].second));
        }
    });
    // Shown again: the names kept are PGVAT's and DIEF's.
    altera(5, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        // The first showing filled all seven edits, so an empty one here was cleared by showing
        // the window again and was not simply untouched.
        for (ui::Edit* e : {j.EdtSalvarEmEFD, j.EdtSalvarEmSintegra, j.EdtSalvarEmGIA, j.EdtSalvarEmDma, j.EdtSalvarEmDIME})
            EXPECT_EQ(e->Text(), QString()) << e->objectName().toStdString();
        EXPECT_EQ(j.EdtSalvarEmPGVAT->Text(), QStringLiteral("/tmp/PGVAT-03.txt"));
        EXPECT_EQ(j.edtSalvarEmDIEF->Text(), QStringLiteral("/tmp/DIEF.txt"));
    });
    abre(9);
    altera(6, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        EXPECT_TRUE(j.PgcArquivos->TabVisible(j.tbsDIME));
        EXPECT_FALSE(j.PgcArquivos->TabVisible(j.tbsDMA));
    });
    // Gives assessment 1 a known user and time for its EFD stamp before the window loads it, so
    // the picture taken below does not depend on what other tests stamped.
    exec(QStringLiteral("update torva_fis.apuracao_icms set usuario_geracao_efd = 'ANA', "
                        "data_geracao_efd = '2020-02-11 09:15:00' where id_apuracao_icms = 1"));
    abre(5);
    altera(1, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        // Company 5 is in São Paulo, so neither of the two state pages may show.
        EXPECT_FALSE(j.PgcArquivos->TabVisible(j.tbsDIME));
        EXPECT_FALSE(j.PgcArquivos->TabVisible(j.tbsDMA));
        // A picture of the group on a closed assessment.
        j.PageControl1->SetActivePage(j.TabSheet4);
        j.EdtSalvarEmEFD->SetText(QStringLiteral("/home/fiscal/EFD-01.txt"));
        // Leaves a maximized state first so that the fixed size takes effect, then lets the
        // waiting layout and paint events run; otherwise the picture could show the window before
        // it was arranged.
        j.setWindowState(Qt::WindowNoState);
        j.resize(1180, 760);
        QApplication::processEvents();
        grava(*j.gbArquivos, "apuracao-detalhe-arquivos-efd");
    });
}
