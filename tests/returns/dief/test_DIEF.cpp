// The DIEF run against the fixture (cadastro.sql): the January and February files byte for byte,
// widths and totals by an independent table, the refusals (nothing written, stored or stamped),
// the annex II check, the stored copy and the window's entry.
#include "ConfereDIEF.h"
#include "RetornoTeste.h"
#include "U_ExportacaoDIEF.h"
#include "U_Fabricas.h"

#include "ui/Controls.h"
#include "ui/DBGrid.h"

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

namespace {

class DIEF : public retornoteste::BancoRetorno {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        link->ExecSQL(QString::fromUtf8(le(QStringLiteral(DIEF_TEST_DIR "/cadastro.sql"))));
        erros.clear();
        ui::SetErrorHook([this](const std::exception& e) { erros << ui::ExceptionText(e); });
    }
    void TearDown() override { ui::SetErrorHook({}); }

    TOpcoesDIEF janeiro() const
    {
        TOpcoesDIEF o;
        o.IdApuracao = 8500;
        o.CodigoEmpresa = 80;
        o.DataInicial = QDate(2024, 1, 1);
        o.DataFinal = QDate(2024, 1, 31);
        o.Caminho = arquivo();
        return o;
    }
    TOpcoesDIEF fevereiro() const
    {
        TOpcoesDIEF o = janeiro();
        o.IdApuracao = 8501;
        o.DataInicial = QDate(2024, 2, 1);
        o.DataFinal = QDate(2024, 2, 29);
        o.GeraDadosAnoAnterior = true;
        return o;
    }
    QString arquivo() const { return pasta.filePath(QStringLiteral("DIEF.txt")); }
    // A run; the refusal's text, or empty when it wrote the file.
    static QString roda(const TOpcoesDIEF& o) { return executa<TExecucaoDIEF>(o); }
    static QByteArray dourado(const char* nome)
    {
        return le(QStringLiteral(DIEF_TEST_DIR "/golden/%1").arg(QString::fromLatin1(nome)));
    }
    static QString valor(const QString& sql)
    {
        sql::Query q(*link);
        q.SetSQL(sql);
        q.Open();
        return q.IsEmpty() || q.Fields(0).IsNull() ? QStringLiteral("<null>") : q.Fields(0).AsString();
    }
    static QByteArray copia(qint64 id)
    {
        sql::Query q(*link);
        q.SetSQL(QStringLiteral("SELECT arquivo_dief FROM torva_fis.apuracao_icms WHERE id_apuracao_icms = :id"));
        q.ParamByName(QStringLiteral("id")).SetInteger(id);
        q.Open();
        return q.Fields(0).IsNull() ? QByteArrayLiteral("<null>") : q.Fields(0).AsBytes();
    }

    QStringList erros;
    ui::DialogScript dialogos;
};

}  // namespace

TEST_F(DIEF, JanuaryIsTheGoldenFileStoredInTheAssessment)
{
    ASSERT_EQ(roda(janeiro()), QString());
    const QByteArray bytes = le(arquivo());
    EXPECT_EQ(bytes, dourado("dief-2024-01.txt"));
    EXPECT_EQ(diefteste::ConfereLarguras(bytes), QStringList());
    EXPECT_EQ(diefteste::ConfereTotais(bytes), QStringList());
    EXPECT_EQ(copia(8500), bytes);
    // 88-18's and 88-19's totals are the closed assessment's.
    for (const QByteArray& l : diefteste::Linhas(bytes)) {
        if (l.startsWith("8818")) {
            EXPECT_EQ(diefteste::Campo(l, 12), 37250);
        }
        if (l.startsWith("8819")) {
            EXPECT_EQ(diefteste::Campo(l, 19), 27500);
        }
    }
    // A rerun writes and stores the same bytes; the branch list holds the head office and the
    // active branch's code.
    ASSERT_EQ(roda(janeiro()), QString());
    EXPECT_EQ(le(arquivo()), bytes);
    EXPECT_EQ(copia(8500), bytes);
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(numero::text, ',' ORDER BY numero) FROM torva.clausula_in WHERE chave = 55")),
              u"0,1");
}

TEST_F(DIEF, FebruaryWithThePreviousYearIsTheGoldenFile)
{
    ASSERT_EQ(roda(fevereiro()), QString());
    const QByteArray bytes = le(arquivo());
    EXPECT_EQ(bytes, dourado("dief-2024-02.txt"));
    EXPECT_EQ(diefteste::ConfereLarguras(bytes), QStringList());
    EXPECT_EQ(diefteste::ConfereTotais(bytes), QStringList());
    // Switched off, the previous year's lines are zeros whatever the ledger holds.
    TOpcoesDIEF o = fevereiro();
    o.GeraDadosAnoAnterior = false;
    ASSERT_EQ(roda(o), QString());
    const QList<QByteArray> linhas = diefteste::Linhas(le(arquivo()));
    ASSERT_GE(linhas.size(), 5);
    EXPECT_EQ(linhas[2], "8813" + QByteArray(154, '0'));
    EXPECT_EQ(linhas[3], "8814" + QByteArray(56, '0'));
    EXPECT_EQ(linhas[4], "8815" + QByteArray(56, '0'));
}

TEST_F(DIEF, AmountsAreImpliedCentsRoundedHalfAwayFromZero)
{
    const std::pair<const char*, const char*> casos[] = {
        {"1234.567", "00000000123457"}, {"0.5", "00000000000050"}, {"0.005", "00000000000001"}, {"0", "00000000000000"}};
    for (const auto& [v, esperado] : casos) {
        TLinhaFixa l(QStringLiteral("88-11"));
        l.Valor(QStringLiteral("V_CONTABIL"), QString::fromLatin1(v), 14);
        EXPECT_EQ(l.Texto(), QString::fromLatin1(esperado)) << v;
    }
}

TEST_F(DIEF, RefusalsNameTheFieldAndKeepFileAndCopy)
{
    struct Caso {
        const char* nome;
        const char* sql;
        const char* campo;
    };
    const Caso casos[] = {
        {"state registration of 8 digits", "UPDATE torva_fis.empresa SET inscricao_estadual = '15.123.456' WHERE codigo_empresa IN (80, 83)",
         "Inscricao_Estadual"},
        {"CNPJ of 13 digits", "UPDATE torva_fis.empresa SET cgc = '11.222.333/0001-8' WHERE codigo_empresa IN (80, 83)", "CNPJ"},
        {"accountant CPF of 10 digits", "UPDATE torva_fis.apuracao_icms SET cpf_contador_dief = '123.456.789-0' WHERE id_apuracao_icms = 8500",
         "CPF_CNPJ_CONTADOR"},
        {"no declaration type", "UPDATE torva_fis.apuracao_icms SET tipo_declaracao_dief = NULL WHERE id_apuracao_icms = 8500",
         "Tipo_Declaracao"},
        {"no taxation", "UPDATE torva_fis.apuracao_icms SET tipo_tributacao_imposto_dief = NULL WHERE id_apuracao_icms = 8500",
         "Tp_Tribut_Imposto"},
        {"no form", "UPDATE torva_fis.apuracao_icms SET forma_tributacao_imposto_dief = NULL WHERE id_apuracao_icms = 8500",
         "Forma_Escrit_Imposto"},
        {"no contributor type", "UPDATE torva_fis.apuracao_icms SET tipo_contribuinte_dief = NULL WHERE id_apuracao_icms = 8500",
         "Tp_Contribuinte"},
        {"negative annex III total", "UPDATE torva_fis.dief_anexo_iii SET ressarcimento = 200, valor_total = -50 WHERE id_dief_anexo_iii = 8801",
         "V_TOTAL"},
        // The deduction changed with its item, as a new closing would freeze it.
        {"negative 88-20 subtotal",
         "UPDATE torva_fis.apuracao_icms SET data_fechamento = NULL, usuario_fechamento = NULL WHERE id_apuracao_icms = 8500;"
         "UPDATE torva_fis.apuracao_icms_item SET valor = 100 WHERE id_apuracao_icms_item = 85005;"
         "UPDATE torva_fis.apuracao_icms SET deducao = 100, usuario_fechamento = 'TESTE', "
         "data_fechamento = '2024-02-05 10:00:00' WHERE id_apuracao_icms = 8500",
         "V_SUBTOTAL"},
        {"an amount of 10^12 reais", "UPDATE torva_fis.dief_anexo_iii SET valor = 1000000000000.00 WHERE id_dief_anexo_iii = 8802",
         "V_VALOR_ICMS"},
        {"participant CNPJ of 13 digits", "UPDATE torva_ven.entidade SET cpf_cnpj = '44.555.666/0001-9' WHERE id_entidade = 8901",
         "V_CPFCNPJ"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        link->ExecSQL(QString::fromUtf8(le(QStringLiteral(DIEF_TEST_DIR "/cadastro.sql"))));
        QFile anterior(arquivo());
        ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
        anterior.write("anterior\r\n");
        anterior.close();
        link->ExecSQL(QStringLiteral("UPDATE torva_fis.apuracao_icms SET arquivo_dief = 'copia'::bytea WHERE id_apuracao_icms = 8500"));
        link->ExecSQL(QString::fromUtf8(c.sql));
        const QString erro = roda(janeiro());
        EXPECT_TRUE(erro.contains(QString::fromLatin1(c.campo))) << erro.toStdString();
        EXPECT_EQ(le(arquivo()), QByteArray("anterior\r\n"));
        EXPECT_EQ(copia(8500), QByteArray("copia"));
    }
}

TEST_F(DIEF, AFailedWriteStoresNothing)
{
    link->ExecSQL(QStringLiteral("UPDATE torva_fis.apuracao_icms SET arquivo_dief = 'copia'::bytea WHERE id_apuracao_icms = 8500"));
    TOpcoesDIEF o = janeiro();
    o.Caminho = pasta.filePath(QStringLiteral("nao-existe/DIEF.txt"));
    EXPECT_NE(roda(o), QString());
    EXPECT_FALSE(QFile::exists(o.Caminho));
    EXPECT_EQ(copia(8500), QByteArray("copia"));
    EXPECT_FALSE(link->TransactionOpen());
}

TEST_F(DIEF, AnnexIICheckListsTheCfopsWithoutSubstitutionClass)
{
    TExecucaoDIEF limpo(*link, janeiro());
    EXPECT_EQ(limpo.CfopsSemOperacaoST(), QStringList());
    // A plain purchase and a plain sale with a participant that had ST in that direction; an
    // input issued in January but entered in February is not January's.
    link->ExecSQL(QStringLiteral(
        "INSERT INTO torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, serie,"
        " numero_documento, data_emissao, data_saida_entrada, id_entidade_dest, modelo) VALUES"
        " (8010, 80, 0, 1, 'A', '1', 10, '2024-01-20', '2024-01-20', 8901, '55'),"
        " (8011, 80, 0, 1, 'A', '1', 11, '2024-01-30', '2024-02-01', 8903, '55'),"
        " (8110, 80, 1, 0, 'A', '1', 110, '2024-01-21', '2024-01-21', 8903, '55'),"
        " (8111, 80, 1, 0, 'A', '1', 111, '2024-01-21', '2024-01-21', 8901, '55');"
        "INSERT INTO torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, quantidade, cfop, valor_contabil)"
        " VALUES (80010, 8010, 'P', 1, 2102, 10), (80011, 8011, 'P', 1, 2101, 10), (81010, 8110, 'P', 1, 5102, 10),"
        " (81011, 8111, 'P', 1, 5101, 10)"));
    TExecucaoDIEF e(*link, janeiro());
    EXPECT_EQ(e.CfopsSemOperacaoST(), (QStringList{QStringLiteral("2102"), QStringLiteral("5101"), QStringLiteral("5102")}));
    EXPECT_EQ(MensagemAnexoIIDIEF({QStringLiteral("1102"), QStringLiteral("5102")}),
              QStringLiteral("Atenção! Encontramos CFOPs no registros do tipo 88 - Subtipo 23 - Anexo II com o campo "
                             "\"Operação ST DIEF\" sem preenchimento! Por favor, verifique os códigos (1102,5102)"));
}

// Sales to an unidentified consumer (no participant) are declared in 88-23 with the number in
// zeros, one line for all of them; one without a state takes the company's state and municipality.
// An input without a participant is still refused.
TEST_F(DIEF, AnnexIIDeclaresTheUnidentifiedConsumer)
{
    link->ExecSQL(QStringLiteral(
        "INSERT INTO torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, serie,"
        " numero_documento, data_emissao, data_saida_entrada, id_entidade_dest, modelo, uf_dest) VALUES"
        " (8120, 80, 1, 0, 'A', '1', 120, '2024-01-22', '2024-01-22', null, '65', null),"
        " (8121, 80, 1, 0, 'A', '1', 121, '2024-01-23', '2024-01-23', null, '65', 'PA');"
        "INSERT INTO torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, quantidade, cfop, total_item,"
        " valor_contabil, valor_icms_outras, valor_icms_st) VALUES"
        " (81020, 8120, 'P1', 1, 5405, 30.00, 30.00, 30.00, null), (81021, 8121, 'P1', 1, 5405, 12.50, 12.50, 12.50, null)"));
    ASSERT_EQ(roda(janeiro()), QString());
    const QByteArray bytes = le(arquivo());
    EXPECT_EQ(diefteste::ConfereLarguras(bytes), QStringList());
    EXPECT_EQ(diefteste::ConfereTotais(bytes), QStringList());
    QList<QByteArray> consumidor;
    for (const QByteArray& l : diefteste::Linhas(bytes))
        if (l.startsWith("8823211" "00000000000000"))
            consumidor << l;
    EXPECT_EQ(consumidor, QList<QByteArray>{"882321100000000000000PA0000000000425000000000000000001234"});

    link->ExecSQL(QStringLiteral("UPDATE torva_nfe.nota_fiscal SET id_entidade_dest = null WHERE id_nota_fiscal = 8001"));
    EXPECT_TRUE(roda(janeiro()).contains(QStringLiteral("V_CPFCNPJ")));
}

namespace {

TContextoApuracao Contexto(qint64 id, const QDate& inicio, const QString& caminho)
{
    TContextoApuracao c;
    c.Cabecalho.insert(QStringLiteral("ID_APURACAO_ICMS"), id);
    c.Cabecalho.insert(QStringLiteral("CODIGO_EMPRESA"), 80);
    c.Cabecalho.insert(QStringLiteral("DATA_INICIAL"), inicio);
    c.Cabecalho.insert(QStringLiteral("DATA_FINAL"), inicio.addMonths(1).addDays(-1));
    c.Cabecalho.insert(QStringLiteral("MES"), inicio.month());
    c.Cabecalho.insert(QStringLiteral("VERSAO_DIEF"), QStringLiteral("01.00.00"));
    c.EmpresaSelecionada = 80;
    c.ArquivoDIEF = caminho;
    return c;
}

}  // namespace

TEST_F(DIEF, OpeningOffersDefaultsTheGroupsLatestOrNothing)
{
    struct Caso {
        const char* nome;
        const char* sql;
        qint64 id;
        int tipo, tributacao, forma, contribuinte;  // item indexes, -1 for none
        const char* contador;
        bool anoAnterior;
    };
    const Caso casos[] = {
        {"no complete parameters anywhere: defaults and the configuration's accountant",
         "UPDATE torva_fis.apuracao_icms SET nome_contador_dief = NULL", 8500, 0, 0, 0, 0, "MARIA CONFIGURADA", false},
        {"only parameters the group never generated with: empty", "", 8500, -1, -1, -1, -1, "MARIA CONFIGURADA", false},
        {"the group's latest generation offered", "UPDATE torva_fis.apuracao_icms SET usuario_geracao_dief = 'X' WHERE id_apuracao_icms = 8500",
         8501, 0, 3, 1, 0, "JOSE CONTADOR", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        link->ExecSQL(QString::fromUtf8(le(QStringLiteral(DIEF_TEST_DIR "/cadastro.sql"))));
        if (*c.sql)
            link->ExecSQL(QString::fromUtf8(c.sql));
        TContextoApuracao contexto = Contexto(c.id, c.id == 8500 ? QDate(2024, 1, 1) : QDate(2024, 2, 1), arquivo());
        dialogos.Clear();
        dialogos.OnModal([&](ui::Form& f) {
            auto& w = static_cast<TF_ExportacaoDIEF&>(f);
            EXPECT_EQ(w.Caption(), u"DIEF - Declaração de Informações Econômico Fiscais");
            EXPECT_EQ(w.lblVersao->Caption(), u"01.00.00");
            EXPECT_EQ(w.cbxTipoDeclaracao->ItemIndex(), c.tipo);
            EXPECT_EQ(w.cbxTributacaoImposto->ItemIndex(), c.tributacao);
            EXPECT_EQ(w.cbxFormaTributacao->ItemIndex(), c.forma);
            EXPECT_EQ(w.cbxTipoContribuinte->ItemIndex(), c.contribuinte);
            EXPECT_EQ(w.dbeContador->Text(), QString::fromUtf8(c.contador));
            EXPECT_EQ(w.pgcImpostos->TabVisible(w.tbsAnoAnterior), c.anoAnterior);
            EXPECT_FALSE(w.cbxGeraDados->Checked());
            w.Close();
        });
        EXPECT_FALSE(ExportacaoDIEF(nullptr, contexto));
    }
}

TEST_F(DIEF, TheWindowWritesStoresAndStampsAfterSuccessOnly)
{
    link->ExecSQL(QStringLiteral("UPDATE torva_fis.apuracao_icms SET usuario_geracao_dief = 'ANTES' WHERE id_apuracao_icms = 8500"));
    RegistraExportacaoDIEF();
    auto entrada = Fabricas::Busca<TExportacaoDIEF>(QStringLiteral("TF_ExportacaoDIEF"));
    TContextoApuracao contexto = Contexto(8500, QDate(2024, 1, 1), arquivo());
    QStringList carimbos;
    contexto.CarimbaGeracaoDIEF = [&](const QString& usuario, const QDateTime& data) {
        carimbos << usuario;
        EXPECT_TRUE(data.isValid());
    };
    // No accountant: refused, nothing stored.
    dialogos.OnModal([](ui::Form& f) {
        auto& w = static_cast<TF_ExportacaoDIEF&>(f);
        EXPECT_EQ(w.B_Visualiza->Caption(), u"&Gerar Arquivo");
        EXPECT_EQ(w.B_Visualiza->Hint(), u"Gerar arquivo DIEF");
        w.dbeContador->SetText(QString());
        w.B_Visualiza->click();
        w.Close();
    });
    EXPECT_FALSE(entrada(nullptr, contexto));
    EXPECT_EQ(dialogos.Messages(), QStringList{"É necessário informar o responsável. Por favor, verifique!"});
    EXPECT_EQ(valor(QStringLiteral("SELECT nome_contador_dief FROM torva_fis.apuracao_icms WHERE id_apuracao_icms = 8500")),
              u"JOSE CONTADOR");
    EXPECT_FALSE(QFile::exists(arquivo()));

    // Annex II refused: the parameters stay stored, no file, no stamp.
    link->ExecSQL(QStringLiteral(
        "INSERT INTO torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, serie,"
        " numero_documento, data_emissao, data_saida_entrada, id_entidade_dest, modelo) VALUES"
        " (8010, 80, 0, 1, 'A', '1', 10, '2024-01-20', '2024-01-20', 8901, '55');"
        "INSERT INTO torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, quantidade, cfop, valor_contabil)"
        " VALUES (80010, 8010, 'P', 1, 2102, 10)"));
    dialogos.Clear();
    dialogos.OnModal([](ui::Form& f) {
        auto& w = static_cast<TF_ExportacaoDIEF&>(f);
        w.cbxTrocaMunicipio->SetChecked(true);
        w.B_Visualiza->click();
        w.Close();
    });
    EXPECT_FALSE(entrada(nullptr, contexto));
    EXPECT_EQ(dialogos.Messages(), QStringList{MensagemAnexoIIDIEF({QStringLiteral("2102")})});
    EXPECT_EQ(valor(QStringLiteral("SELECT troca_municipio_dief FROM torva_fis.apuracao_icms WHERE id_apuracao_icms = 8500")), u"1");
    EXPECT_FALSE(QFile::exists(arquivo()));
    EXPECT_EQ(carimbos, QStringList());

    // Written: the golden file, its copy, the stamp through the context, the message.
    link->ExecSQL(QStringLiteral("DELETE FROM torva_nfe.item_nota WHERE id_nota_fiscal = 8010;"
                                 "DELETE FROM torva_nfe.nota_fiscal WHERE id_nota_fiscal = 8010"));
    dialogos.Clear();
    dialogos.OnModal([](ui::Form& f) {
        auto& w = static_cast<TF_ExportacaoDIEF&>(f);
        w.cbxTrocaMunicipio->SetChecked(false);
        w.B_Visualiza->click();
        w.Close();
    });
    EXPECT_TRUE(entrada(nullptr, contexto));
    EXPECT_EQ(erros, QStringList());
    EXPECT_EQ(dialogos.Messages(), QStringList{"Arquivo DIEF gerado com sucesso!"});
    EXPECT_EQ(le(arquivo()), dourado("dief-2024-01.txt"));
    EXPECT_EQ(copia(8500), dourado("dief-2024-01.txt"));
    ASSERT_EQ(carimbos.size(), 1);
    EXPECT_FALSE(carimbos[0].isEmpty());

    // A failed run says so and stamps nothing.
    link->ExecSQL(QStringLiteral("UPDATE torva_fis.empresa SET cgc = '1' WHERE codigo_empresa IN (80, 83)"));
    dialogos.Clear();
    dialogos.OnModal([](ui::Form& f) {
        static_cast<TF_ExportacaoDIEF&>(f).B_Visualiza->click();
        f.Close();
    });
    EXPECT_FALSE(entrada(nullptr, contexto));
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].startsWith(u"Houve uma falha na geração do Arquivo DIEF: ")) << erros[0].toStdString();
    EXPECT_EQ(carimbos.size(), 1);
    EXPECT_EQ(le(arquivo()), dourado("dief-2024-01.txt"));
}
