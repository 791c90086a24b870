// The PGVAT run against the fixture (cadastro.sql): the month and the empty month byte for byte,
// the purpose, the number forms, the registration rule as a table and over the run, the report,
// the refusals (nothing written, the previous file and the keys kept) and the window's entry.
#include "ConferePGVAT.h"
#include "RetornoTeste.h"
#include "U_ExportacaoPGVAT.h"
#include "U_Fabricas.h"
#include "U_FabricaExportacao.h"
#include "U_Funcoes.h"
#include "U_InscricaoEstadual.h"
#include "U_Preview.h"

#include "sql/Database.h"
#include "sql/Query.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>
#include <ostream>

namespace {

class PGVAT : public retornoteste::BancoRetorno {
protected:
    static void SetUpTestSuite()
    {
        BancoRetorno::SetUpTestSuite();
        RegistraExportacaoPGVAT();
    }

    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        link->ExecSQL(QString::fromUtf8(le(QStringLiteral(PGVAT_TEST_DIR "/cadastro.sql"))));
        erros.clear();
        ui::SetErrorHook([this](const std::exception& e) { erros << ui::ExceptionText(e); });
    }
    void TearDown() override { ui::SetErrorHook({}); }

    TOpcoesPGVAT opcoes(qint64 apuracao = 9890, int empresa = 80) const
    {
        TOpcoesPGVAT o;
        o.v_CodigoEmpresa = empresa;
        o.v_idApuracaoIcms = apuracao;
        o.v_DataInicial = apuracao == 9891 ? QDate(2024, 2, 1) : QDate(2024, 1, 1);
        o.v_DataFinal = apuracao == 9891 ? QDate(2024, 2, 29) : QDate(2024, 1, 31);
        o.v_caminhoArquivo = arquivo();
        return o;
    }
    QString arquivo() const { return pasta.filePath(QStringLiteral("PGVAT-01.txt")); }
    // A run; the refusal's text, or empty when it wrote the file.
    static QString roda(const TOpcoesPGVAT& o) { return executa<TExecucaoPGVAT>(o); }
    static QByteArray dourado(const char* nome)
    {
        return le(QStringLiteral(PGVAT_TEST_DIR "/golden/%1").arg(QString::fromLatin1(nome)));
    }
    // The lines of the file of a register.
    QByteArray linhas(const char* registro) const
    {
        QByteArray r;
        for (const QByteArray& l : pgvatteste::Linhas(le(arquivo())))
            if (l.startsWith(QByteArray(registro) + '|'))
                r += l + "\r\n";
        return r;
    }
    static QStringList consulta(const QString& sql)
    {
        sql::Query q(*link);
        q.SetSQL(sql);
        q.Open();
        QStringList r;
        for (; !q.Eof(); q.Next()) {
            QStringList l;
            for (int i = 0; i < q.FieldCount(); ++i)
                l << q.Fields(i).AsString();
            r << l.join(u';');
        }
        return r;
    }
    static void exec(const QString& sql) { link->ExecSQL(sql); }

    QStringList erros;
    ui::DialogScript dialogos;
};

}  // namespace

TEST_F(PGVAT, TheMonthIsTheGoldenFileAndPassesTheCounts)
{
    ASSERT_EQ(roda(opcoes()), QString());
    const QByteArray bytes = le(arquivo());
    EXPECT_EQ(bytes, dourado("pgvat-2024-01.txt"));
    EXPECT_EQ(pgvatteste::Confere(bytes), QStringList());
    // A second run writes the same bytes and leaves one set of counts under key 2.
    ASSERT_EQ(roda(opcoes()), QString());
    EXPECT_EQ(le(arquivo()), bytes);
    EXPECT_EQ(consulta(QStringLiteral("SELECT count(*) FROM torva.clausula_in WHERE chave = 2 AND caracter = '0150'")),
              QStringList{QStringLiteral("1")});
}

TEST_F(PGVAT, AnEmptyPeriodHasItsSeventeenLines)
{
    ASSERT_EQ(roda(opcoes(9891)), QString());
    const QByteArray bytes = le(arquivo());
    EXPECT_EQ(bytes, dourado("pgvat-vazio.txt"));
    EXPECT_EQ(pgvatteste::Linhas(bytes).size(), 17);
    EXPECT_EQ(pgvatteste::Confere(bytes), QStringList());
}

TEST_F(PGVAT, TheHeaderCarriesThePurpose)
{
    for (int finalidade : {1, 2}) {
        SCOPED_TRACE(finalidade);
        TOpcoesPGVAT o = opcoes();
        o.CodigoFinalidade = finalidade;
        ASSERT_EQ(roda(o), QString());
        EXPECT_EQ(linhas("0000"), QByteArray("0000|PRODCRED|01|0") + char('0' + finalidade)
                                      + "|012024|PARAENSE CARNES LTDA|12345678000195|151234567\r\n");
    }
    // A natural person has one blank for the CNPJ, an empty registration one blank too.
    exec(QStringLiteral("update torva_fis.empresa set tipo_pessoa = 'F', inscricao_estadual = ' ' where codigo_empresa = 80"));
    ASSERT_EQ(roda(opcoes()), QString());
    EXPECT_EQ(linhas("0000"), QByteArray("0000|PRODCRED|01|01|012024|PARAENSE CARNES LTDA| | \r\n"));
}

// The number forms of the file: amounts truncated to 2 decimals, quantities truncated to 3 and
// written with 2, the item code.
TEST_F(PGVAT, NumberFormsAndTheItemCode)
{
    struct Caso {
        const char* expressao;
        const char* esperado;
    } casos[] = {
        {"torva_fis.pgvat_valor(1234.567)", "1234,56"},
        {"torva_fis.pgvat_valor(0)", "0,00"},
        {"torva_fis.pgvat_valor(0.009)", "0,00"},
        {"torva_fis.pgvat_valor(1234567.8)", "1234567,80"},
        {"torva_fis.pgvat_valor(-1.239)", "-1,23"},
        {"coalesce(torva_fis.pgvat_valor(null), '<null>')", "<null>"},
        {"torva_fis.pgvat_quantidade(10.5678)", "10,57"},
        {"torva_fis.pgvat_quantidade(1.0049)", "1,00"},
        {"torva_fis.pgvat_quantidade(1.0051)", "1,01"},
        {"torva_fis.pgvat_codigo_item('M8501', 8501)", "998501"},
        {"torva_fis.pgvat_codigo_item(' P1 ', 8501)", "P1"},
        {"torva_fis.pgvat_codigo_item(null, 8502)", "998502"},
        {"torva_fis.pgvat_codigo_item('', 8502)", "998502"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.expressao);
        EXPECT_EQ(consulta(QStringLiteral("SELECT ") + QLatin1String(c.expressao)), QStringList{QLatin1String(c.esperado)});
    }
}

// The registration rule as a table: (type, origin, switch, row IE and state, entity's IE and
// state) -> (chosen IE, whether the entity is marked). SP "110042490114" and PE "032141840"
// are valid, "999" and PE "123456700" are not.
TEST(RegraInscricao, ChoosesTheRegistrationByItsCases)
{
    struct Caso {
        const char* nome;
        int chave;  // the switch: -1 empty, else its value
        const char* tipo;
        const char* origem;
        const char* ie;
        const char* uf;
        const char* ieEntidade;
        const char* ufEntidade;
        const char* escolhida;
        bool marcada;
        bool consultada;
    } casos[] = {
        {"switch empty", -1, "J", "DE", "999", "SP", "110042490114", "SP", "999", false, false},
        {"switch 0", 0, "J", "DE", "999", "SP", "110042490114", "SP", "999", false, false},
        {"natural person", 1, "F", "DE", "999", "SP", "110042490114", "SP", "999", false, false},
        {"origin FE", 1, "J", "FE", "999", "SP", "110042490114", "SP", "999", false, false},
        {"valid outside PE", 1, "J", "DE", "110042490114", "SP", "999", "SP", "110042490114", false, false},
        {"invalid, entity valid", 1, "J", "DE", "999", "SP", "110042490114", "SP", "110042490114", false, true},
        {"invalid, entity invalid", 1, "J", "DE", "999", "SP", "998", "SP", "998", true, true},
        {"PE equal to the entity", 1, "J", "DE", "032141840", "PE", "032141840", "PE", "032141840", false, true},
        {"PE differs, entity valid", 1, "J", "DE", "032141840", "PE", "110042490114", "SP", "110042490114", false, true},
        {"PE differs, entity invalid", 1, "J", "DE", "032141840", "PE", "123456700", "PE", "123456700", true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        bool consultada = false;
        QList<qint64> marcadas;
        TRegraInscricao regra;
        regra.Valida = [&c] { return c.chave == 1; };
        regra.Entidade = [&](const QString& id) {
            consultada = true;
            EXPECT_EQ(id, QStringLiteral("77"));
            return TInscricaoEntidade{QLatin1String(c.ieEntidade), QLatin1String(c.ufEntidade)};
        };
        regra.MarcaInvalida = [&marcadas](qint64 id) { marcadas << id; };
        EXPECT_EQ(EscolheInscricaoEstadual(regra, QLatin1String(c.ie), QLatin1String(c.uf), QLatin1String(c.tipo),
                                           QStringLiteral("77"), QLatin1String(c.origem)),
                  QLatin1String(c.escolhida));
        EXPECT_EQ(marcadas, c.marcada ? QList<qint64>{77} : QList<qint64>{});
        EXPECT_EQ(consultada, c.consultada);
    }
    // A row without an entity is never marked, whatever its values.
    TRegraInscricao regra;
    bool marcada = false;
    regra.Valida = [] { return true; };
    regra.Entidade = [](const QString&) { return TInscricaoEntidade{}; };
    regra.MarcaInvalida = [&marcada](qint64) { marcada = true; };
    EXPECT_EQ(EscolheInscricaoEstadual(regra, QStringLiteral("999"), QStringLiteral("SP"), QStringLiteral("J"), QString(),
                                       QStringLiteral("DE")),
              QString());
    EXPECT_FALSE(marcada);
}

// The rule over the run with the check on: the CIAP supplier and the exempt participant fail
// with their entities and go to key 7 (each keeps its entity's registration, which is its own);
// the others keep their registration.
TEST_F(PGVAT, TheCheckedRunMarksTheInvalidEntities)
{
    ASSERT_EQ(roda(opcoes()), QString());
    const QByteArray semConferencia = linhas("0150");
    EXPECT_EQ(consulta(QStringLiteral("SELECT count(*) FROM torva.clausula_in WHERE chave = 7")), QStringList{QStringLiteral("0")});
    exec(QStringLiteral("update torva.config_torva set validar_inscricao_estadual = 1"));
    ASSERT_EQ(roda(opcoes()), QString());
    EXPECT_EQ(consulta(QStringLiteral("SELECT caracter, numero FROM torva.clausula_in WHERE chave = 7 ORDER BY numero")),
              (QStringList{QStringLiteral("I;8805"), QStringLiteral("I;8806")}));
    EXPECT_EQ(linhas("0150"), semConferencia);
    EXPECT_EQ(pgvatteste::Confere(le(arquivo())), QStringList());
}

// A '31' or '32' document's key: written from April 2012 on, or for the company's own issue.
TEST_F(PGVAT, TheAccessKeyBeforeAndAfterApril2012)
{
    exec(QStringLiteral(R"(
        insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, data_inicial, data_final) values
          (9893, 80, '2012-03-01', '2012-03-31');
        update torva_nfe.nota_fiscal set data_emissao = data_emissao - interval '142 months',
                                         data_saida_entrada = data_saida_entrada - interval '142 months'
         where id_nota_fiscal in (9808, 9854);
        update torva_ven.invoice set data_bl = '2012-03-20' where id_invoice = 8942;
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, serie,
            numero_documento, data_emissao, data_saida_entrada, id_entidade_dest, modelo, codigo_chave, chave_acesso, valor_total)
          values (9809, 80, 0, 1, 'A', '1', 1009, '2012-03-12', '2012-03-12', 8801, '55', '32', 'CHAVE-TERCEIRO', 1.00);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, quantidade, cfop,
            total_item) values (98091, 9809, 'P1', 8501, 1, 1101, 1.00);)"));
    TOpcoesPGVAT o = opcoes();
    o.v_idApuracaoIcms = 9893;
    o.v_DataInicial = QDate(2012, 3, 1);
    o.v_DataFinal = QDate(2012, 3, 31);
    ASSERT_EQ(roda(o), QString());
    // Own issue (9808, emitente 0) keeps its key, a third party's before April 2012 has none.
    EXPECT_EQ(linhas("5200"),
              QByteArray("5200|0|11112012|32|  1|1008|8801|11112012|10,00|10,00|1,70|15240112345678000195550010000010081000010080\r\n"
                         "5200|0|12032012|32|  1|1009|8801|12032012|1,00|||\r\n")
                  .replace("11112012", "11032012"));
    EXPECT_EQ(linhas("5400"),
              QByteArray("5400|18032012|31|  2|2004|8803|18032012|3000,00|0,00|0,00|15240112345678000195550020000020041000020040\r\n"));
}

// The report: offered when the run found something; Yes shows it, No shows nothing, and a run
// without findings asks nothing.
TEST_F(PGVAT, TheReportOfTheRun)
{
    auto roda_janela = [&](int resposta, QString* texto) {
        dialogos.Clear();
        if (resposta != ui::mrNone)
            dialogos.Answer(resposta);
        if (resposta == ui::mrYes)
            dialogos.OnModal([this, texto](ui::Form& f) {
                auto* preview = dynamic_cast<TF_Preview*>(&f);
                ASSERT_NE(preview, nullptr);
                ASSERT_NE(preview->BoundReport(), nullptr);
                const QString pdf = pasta.filePath(QStringLiteral("relatorio.pdf"));
                preview->BoundReport()->SavePdf(pdf);
                QProcess p;
                p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                      pdf, QStringLiteral("-")});
                p.waitForFinished();
                *texto = QString::fromUtf8(p.readAllStandardOutput());
                f.Close();
            });
        TF_ExportacaoPGVAT w(nullptr, 80, 9890, QDate(2024, 1, 1), QDate(2024, 1, 31), QStringLiteral("  ") + arquivo() + u' ');
        w.B_Imprime->Click();
        EXPECT_TRUE(w.ArquivoGravado);
    };
    QString texto;
    // The switch off: nothing to report.
    roda_janela(ui::mrNone, &texto);
    EXPECT_EQ(dialogos.Messages(), QStringList{QStringLiteral("Processamento Concluído!")});

    exec(QStringLiteral("update torva.config_torva set validar_inscricao_estadual = 1"));
    roda_janela(ui::mrNo, &texto);
    EXPECT_EQ(dialogos.Messages(), (QStringList{PerguntaInconsistencias(), QStringLiteral("Processamento Concluído!")}));
    EXPECT_TRUE(texto.isEmpty());

    roda_janela(ui::mrYes, &texto);
    EXPECT_EQ(dialogos.Messages(), (QStringList{PerguntaInconsistencias(), QStringLiteral("Processamento Concluído!")}));
    EXPECT_TRUE(texto.contains(QStringLiteral("Inconsistências Inscrição Estadual"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("FORNECEDOR INVÁLIDO LTDA"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("ISENTA LTDA"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Numero de inconsistências encontradas:\\s+2\\b"))))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Inconsistências NCM")));
    EXPECT_EQ(erros, QStringList());
}

// A document without its type code would leave TIP_DOC, a required field, empty: it stays out of
// 5200/5400 with its items and the run's report lists it; the rest of the file is whole.
TEST_F(PGVAT, ADocumentWithoutItsTypeIsReportedNotWritten)
{
    exec(QStringLiteral("update torva_nfe.nota_fiscal set codigo_chave = null where id_nota_fiscal = 9802;"
                        "update torva_nfe.nota_fiscal set codigo_chave = ' ' where id_nota_fiscal = 9851"));
    TExecucaoPGVAT execucao(*link, opcoes());
    execucao.Executa();
    const QByteArray bytes = le(arquivo());
    EXPECT_EQ(pgvatteste::Confere(bytes), QStringList());
    for (const QByteArray& l : pgvatteste::Linhas(bytes)) {
        const QList<QByteArray> campos = l.split('|');
        if (campos[0] == "5200")
            EXPECT_FALSE(campos[3].trimmed().isEmpty() || campos[5] == "1002") << l.toStdString();
        if (campos[0] == "5400")
            EXPECT_FALSE(campos[2].trimmed().isEmpty() || campos[4] == "2001") << l.toStdString();
    }
    EXPECT_FALSE(bytes.contains("5220|1253|")) << "the items of the document left out go with it";
    EXPECT_TRUE(bytes.contains("5200|0|02012024|01|")) << "the other documents stay";
    std::unique_ptr<sql::Query> q = execucao.AbreInscricao();
    QStringList relatorio;
    for (; !q->Eof(); q->Next())
        relatorio << q->FieldByName(QStringLiteral("relatorio")).AsString() + u';' + q->FieldByName(QStringLiteral("codigo")).AsString()
                         + u';' + q->FieldByName(QStringLiteral("nome")).AsString();
    EXPECT_EQ(relatorio, (QStringList{QStringLiteral("Documentos sem Tipo de Documento (TIP_DOC);1002;Entrada"),
                                      QStringLiteral("Documentos sem Tipo de Documento (TIP_DOC);2001;Saída")}));
}

// Refusals and failures: the previous file, the work table and the keys stay as they were.
TEST_F(PGVAT, AFailedRunChangesNothing)
{
    ASSERT_EQ(roda(opcoes()), QString());
    const QStringList chaves = consulta(QStringLiteral("SELECT chave, caracter, numero FROM torva.clausula_in ORDER BY 1, 2, 3"));
    const QStringList tabela = consulta(QStringLiteral("SELECT id_entidade_dest FROM torva_nfe.temp_inscricao_estadual_0150 ORDER BY 1"));
    ASSERT_FALSE(tabela.isEmpty());
    poe(arquivo(), "anterior");
    auto confere = [&](const char* caso) {
        SCOPED_TRACE(caso);
        EXPECT_EQ(le(arquivo()), QByteArray("anterior"));
        EXPECT_EQ(consulta(QStringLiteral("SELECT chave, caracter, numero FROM torva.clausula_in ORDER BY 1, 2, 3")), chaves);
        EXPECT_EQ(consulta(QStringLiteral("SELECT id_entidade_dest FROM torva_nfe.temp_inscricao_estadual_0150 ORDER BY 1")),
                  tabela);
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), (QStringList{QStringLiteral("PGVAT-01.txt")}));
    };
    // A company without CEP.
    EXPECT_TRUE(roda(opcoes(9892, 82)).contains(QStringLiteral("não tem CEP")));
    confere("no CEP");
    // A CEP without city.
    exec(QStringLiteral("update torva_fin.cep set codigo_cidade = null where cep = '66010-000'"));
    EXPECT_TRUE(roda(opcoes()).contains(QStringLiteral("não tem CEP")));
    confere("no city");
    exec(QStringLiteral("update torva_fin.cep set codigo_cidade = 8993 where cep = '66010-000'"));
    // A failing query.
    exec(QStringLiteral("alter table torva_fis.historico_icms rename to historico_icms_fora"));
    EXPECT_FALSE(roda(opcoes()).isEmpty());
    exec(QStringLiteral("alter table torva_fis.historico_icms_fora rename to historico_icms"));
    confere("failing query");
    // A folder that cannot be written.
    TOpcoesPGVAT o = opcoes();
    o.v_caminhoArquivo = pasta.filePath(QStringLiteral("nao-existe/PGVAT.txt"));
    EXPECT_FALSE(roda(o).isEmpty());
    confere("unwritable folder");
}

// The entry as the launcher calls it: written only when the run wrote the file.
TEST_F(PGVAT, TheFactoryEntryTellsWhetherTheFileWasWritten)
{
    ASSERT_TRUE(Fabricas::Registrada(QStringLiteral("TF_ExportacaoPGVAT")));
    auto entrada = Fabricas::Busca<TExportacaoRetorno>(QStringLiteral("TF_ExportacaoPGVAT"));
    TContextoApuracao contexto;
    dialogos.OnModal([](ui::Form& f) {
        auto& w = dynamic_cast<TF_ExportacaoPGVAT&>(f);
        EXPECT_EQ(w.Caption(), QStringLiteral("PGVAT Versão 1.0.0.2"));
        EXPECT_FALSE(w.B_Visualiza->isVisibleTo(&w));
        EXPECT_EQ(w.RG_Finalidade->Items(),
                  (QStringList{QStringLiteral("Remessa do Arquivo Original"), QStringLiteral("Remessa do Arquivo Substituto")}));
        w.RG_Finalidade->SetItemIndex(1);
        w.B_Imprime->Click();
        w.Close();
    });
    EXPECT_TRUE(entrada(nullptr, contexto, 80, 9890, QDate(2024, 1, 1), QDate(2024, 1, 31), arquivo()));
    EXPECT_TRUE(linhas("0000").startsWith("0000|PRODCRED|01|02|"));
    EXPECT_EQ(dialogos.Messages(), QStringList{QStringLiteral("Processamento Concluído!")});

    dialogos.Clear();
    poe(arquivo(), "anterior");
    dialogos.OnModal([](ui::Form& f) {
        // As the event loop runs a click: the error goes to the error window.
        ui::Run([&f] { dynamic_cast<TF_ExportacaoPGVAT&>(f).B_Imprime->Click(); });
        f.Close();
    });
    EXPECT_FALSE(entrada(nullptr, contexto, 82, 9892, QDate(2024, 1, 1), QDate(2024, 1, 31), arquivo()));
    EXPECT_EQ(dialogos.Messages(), QStringList{QStringLiteral("Erro ao tentar gerar o arquivo!")});
    EXPECT_EQ(erros.size(), 1);
    EXPECT_EQ(le(arquivo()), QByteArray("anterior"));
}

// Two sessions exporting at once write what two serial runs write: the work table and the keys
// are each session's own.
TEST_F(PGVAT, TwoSessionsAtOnceWriteSerialBytes)
{
    ASSERT_EQ(roda(opcoes()), QString());
    const QByteArray serial = le(arquivo());
    PGconn* outra = db->connect();
    sql::Database segundo(QStringLiteral("Segunda"));
    segundo.Bind(outra);
    // The other session's run stays open over this one's.
    segundo.StartTransaction();
    TOpcoesPGVAT o = opcoes(9891);
    o.v_caminhoArquivo = pasta.filePath(QStringLiteral("outra.txt"));
    TExecucaoPGVAT(segundo, o).Executa();
    ASSERT_EQ(roda(opcoes()), QString());
    segundo.Commit();
    EXPECT_EQ(le(arquivo()), serial);
    EXPECT_EQ(le(o.v_caminhoArquivo), dourado("pgvat-vazio.txt"));
    PQfinish(outra);
}
