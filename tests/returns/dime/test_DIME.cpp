// The DIME run against the fixture (cadastro.sql): the whole default file byte for byte, the
// options of record 21, the accountant of record 20, quadro 09 under each balance, the typed
// quadros, the refusals (nothing written, the previous file kept) and the window's entry.
#include "ConfereDIME.h"
#include "DigitaDIME.h"
#include "RetornoTeste.h"
#include "U_ExportacaoDIME.h"
#include "U_Fabricas.h"

#include "sql/Database.h"
#include "sql/Query.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

class DIME : public retornoteste::BancoRetorno {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        link->ExecSQL(QString::fromUtf8(le(QStringLiteral(DIME_TEST_DIR "/cadastro.sql"))));
        erros.clear();
        ui::SetErrorHook([this](const std::exception& e) { erros << ui::ExceptionText(e); });
    }
    void TearDown() override { ui::SetErrorHook({}); }

    TOpcoesDIME opcoes() const
    {
        TOpcoesDIME o;
        o.v_CodigoEmpresa = 60;
        o.v_idApuracaoIcms = 9500;
        o.v_Mes = 1;
        o.v_Ano = 2024;
        o.v_caminhoArquivo = arquivo();
        return o;
    }
    QString arquivo() const { return pasta.filePath(QStringLiteral("DIME.txt")); }
    // A run; the refusal's text, or empty when it wrote the file.
    static QString roda(const TOpcoesDIME& o) { return executa<TExecucaoDIME>(o); }
    static QByteArray dourado(const char* nome)
    {
        return le(QStringLiteral(DIME_TEST_DIR "/golden/%1").arg(QString::fromLatin1(nome)));
    }
    // The lines of the file of a record type.
    QList<QByteArray> linhas(const char* tipo) const
    {
        QList<QByteArray> r;
        for (const QByteArray& l : dimeteste::Linhas(le(arquivo())))
            if (l.startsWith(tipo))
                r << l;
        return r;
    }
    static void confere(const QByteArray& bytes)
    {
        EXPECT_EQ(dimeteste::ConfereLarguras(bytes), QStringList());
        EXPECT_EQ(dimeteste::ConfereTotais(bytes), QStringList());
    }

    QStringList erros;
    ui::DialogScript dialogos;
};

QByteArray Item(const char* tipo, const char* quadro, const char* item, qint64 centavos)
{
    return QByteArray(tipo) + quadro + item + QByteArray::number(centavos).rightJustified(17, '0');
}

}  // namespace

TEST_F(DIME, TheDefaultMonthIsTheGoldenFileAndPassesBothChecks)
{
    ASSERT_EQ(roda(opcoes()), QString());
    const QByteArray bytes = le(arquivo());
    EXPECT_EQ(bytes, dourado("dime-padrao.txt"));
    EXPECT_EQ(dimeteste::ConfereLarguras(bytes), QStringList());
    // Against the assessment's frozen totals too (365,00 and 339,00).
    EXPECT_EQ(dimeteste::ConfereTotais(bytes, 36500, 33900), QStringList());
    // A second run writes the same bytes.
    ASSERT_EQ(roda(opcoes()), QString());
    EXPECT_EQ(le(arquivo()), bytes);
    // The run leaves the company in the IN-list key 1.
    sql::Query q(*link);
    q.SetSQL(QStringLiteral("SELECT string_agg(numero::text, ',') FROM torva.clausula_in WHERE chave = 1"));
    q.Open();
    EXPECT_EQ(q.Fields(0).AsString(), u"60");
}

TEST_F(DIME, Record21CarriesEveryOption)
{
    TOpcoesDIME o = opcoes();
    o.TIPO_DECLARACAO = 3;
    o.REGIME_APURACAO = 9;
    o.PORTE_EMPRESA = 2;
    o.APURACAO_CONSOLIDADA = 3;
    o.TRANSFERENCIA_CREDITO = 4;
    o.CREDITOS_PRESUMIDOS = 1;
    o.CREDITOS_INCENTIVOS_FISCAIS = 1;
    o.MOVIMENTO = 2;
    o.SUBSTITUTO_TRIBUTARIO = 3;
    o.ESCRITA_CONTABIL = 2;
    o.QUANTIDADE_TRABALHADORES = -123;
    ASSERT_EQ(roda(o), QString());
    const QList<QByteArray> l = linhas("21");
    ASSERT_EQ(l.size(), 2);
    // Type, regime, size, consolidation, centralisation, transfer, presumed, incentives, movement,
    // substitute, accounting; the workers' absolute number.
    EXPECT_EQ(l[0].mid(63), "012024" "39231411232" "00123");
    EXPECT_EQ(l[1].mid(63), "012024" "39231411232" "00123");
}

TEST_F(DIME, Record20TheAccountantOfTheMonth)
{
    const QByteArray nome = QByteArray("MARIA CONTADORA").leftJustified(50, ' ');
    const struct {
        const char* caso;
        const char* sql;
        int empresa;
        QList<QByteArray> esperado;
    } casos[] = {
        {"without CPF", "update torva_fis.configuracao_exercicio set contador_cpf = null where id_configuracao_exercicio = 9700",
         60, {"20  00000000000" + nome}},
        {"span by whole months: from the 15th of January", "", 60, {"20  12345678909" + nome}},
        {"no configuration for the month",
         "update torva_fis.configuracao_exercicio set data_inicio = '2024-02-01' where id_configuracao_exercicio = 9700",
         60, {}},
        {"a branch takes its head office's configuration", "", 62, {"20  12345678909" + nome}},
    };
    for (const auto& c : casos) {
        SetUp();
        if (*c.sql)
            link->ExecSQL(QString::fromLatin1(c.sql));
        TOpcoesDIME o = opcoes();
        o.v_CodigoEmpresa = c.empresa;
        ASSERT_EQ(roda(o), QString()) << c.caso;
        EXPECT_EQ(linhas("20"), c.esperado) << c.caso;
    }
}

TEST_F(DIME, Record30UnderEachBalance)
{
    const struct {
        const char* caso;
        const char* sql;
        const char* dcip;
        QList<QByteArray> esperado;
    } casos[] = {
        {"debit balance", "", nullptr,
         {Item("30", "09", "010", 36500), Item("30", "09", "040", 36500), Item("30", "09", "050", 33900),
          Item("30", "09", "080", 33900), Item("30", "09", "120", 2600), Item("30", "09", "999", 2600)}},
        {"credit balance carried",
         "update torva_fis.apuracao_icms set total_debito = 300, imposto_recolher = 0, saldo_credor_transportar = 39 "
         "where id_apuracao_icms = 9500",
         nullptr,
         {Item("30", "09", "010", 30000), Item("30", "09", "040", 30000), Item("30", "09", "050", 33900),
          Item("30", "09", "080", 33900), Item("30", "09", "140", 3900), Item("30", "09", "190", 3900),
          Item("30", "09", "998", 3900)}},
        {"a DCIP credit turns the debit balance into a credit one", "", "30",
         {Item("30", "09", "010", 36500), Item("30", "09", "040", 36500), Item("30", "09", "075", 3000),
          Item("30", "09", "050", 33900), Item("30", "09", "080", 36900), Item("30", "09", "140", 400),
          Item("30", "09", "190", 400)}},
        {"no totals: no balance", "update torva_fis.apuracao_icms set total_credito = null where id_apuracao_icms = 9500",
         nullptr,
         {Item("30", "09", "010", 36500), Item("30", "09", "040", 36500), Item("30", "09", "999", 2600)}},
    };
    for (const auto& c : casos) {
        SetUp();
        if (*c.sql)
            link->ExecSQL(QString::fromLatin1(c.sql));
        TOpcoesDIME o = opcoes();
        if (c.dcip)
            o.Quadro46.push_back({QVariant(7), QString::fromLatin1(c.dcip), QVariant(1)});
        ASSERT_EQ(roda(o), QString()) << c.caso;
        EXPECT_EQ(linhas("30"), c.esperado) << c.caso;
        EXPECT_EQ(dimeteste::ConfereLarguras(le(arquivo())), QStringList()) << c.caso;
    }
}

TEST_F(DIME, TheTypedQuadros)
{
    TOpcoesDIME o = opcoes();
    o.Quadro12.push_back({QVariant(0), QVariant(1473), QStringLiteral("10/02/2024"), QStringLiteral("26.005"), QVariant(),
                          QVariant(4)});
    o.Quadro12.push_back({QVariant(2), QVariant(36), QStringLiteral("20/02/2024"), QVariant(1.5), QVariant(12345),
                          QVariant(qint64(123456789012345))});
    o.Quadro46.push_back({QVariant(123), QStringLiteral("10.10"), QVariant(3)});
    o.Quadro46.push_back({QVariant(), QStringLiteral("0.90"), QVariant()});
    o.Quadro47.push_back({QVariant(8105), QStringLiteral("1234.56")});
    ASSERT_EQ(roda(o), QString());
    // Origin 0 is written "0"; amounts rounded half away from zero.
    EXPECT_EQ(linhas("33"), (QList<QByteArray>{"3312" "0" "1473" "10022024" "00000000000002601" "00000" "000000000000004",
                                               "3312" "2" "0036" "20022024" "00000000000000150" "12345" "123456789012345"}));
    EXPECT_EQ(linhas("46"), (QList<QByteArray>{"4646" "001" "000000000000123" "00000000000001010" "03",
                                               "4646" "002" "000000000000000" "00000000000000090" "00",
                                               "4646" "990" "000000000000000" "00000000000001100" "00"}));
    EXPECT_EQ(linhas("47"), (QList<QByteArray>{"4747" "08105" "00000000000123456", "4747" "99999" "00000000000123456"}));
    confere(le(arquivo()));
    // The 43 lines of the month, quadro 09's DCIP line ("075"), 2 + 3 + 2 typed ones.
    EXPECT_EQ(linhas("98"), QList<QByteArray>{"98  00051"});

    // Lists whose values add up to nothing have no total line; empty lists no line at all.
    o.Quadro12.clear();
    o.Quadro46 = {{QVariant(1), QStringLiteral("0"), QVariant(1)}};
    o.Quadro47.clear();
    ASSERT_EQ(roda(o), QString());
    EXPECT_EQ(linhas("46"), QList<QByteArray>{"4646" "001" "000000000000001" "00000000000000000" "01"});
    EXPECT_EQ(linhas("47"), QList<QByteArray>());
    EXPECT_EQ(linhas("33"), QList<QByteArray>());
}

TEST_F(DIME, Record32TheTaxSubstitution)
{
    link->ExecSQL(QString::fromUtf8(le(QStringLiteral(DIME_TEST_DIR "/substituicao.sql"))));
    // Products 200 (2 units) + 35 (3.5 kg) + 30 (returned) + 40 (loose) + 5 (the complement once);
    // "120" the assessment's other credits once for its two states; "130" = "120" + "090".
    const QList<QByteArray> quadro11{
        Item("32", "11", "010", 31000), Item("32", "11", "020", 1160), Item("32", "11", "040", 28200),
        Item("32", "11", "050", 4525),  Item("32", "11", "060", 30700), Item("32", "11", "070", 3000),
        Item("32", "11", "080", 3000),  Item("32", "11", "090", 500),   Item("32", "11", "120", 800),
        Item("32", "11", "130", 1300),  Item("32", "11", "999", 1500),  Item("32", "11", "998", 300)};
    const struct {
        int substituto;
        QList<QByteArray> esperado;
    } casos[] = {{1, quadro11}, {3, quadro11}, {2, {}}};
    for (const auto& c : casos) {
        TOpcoesDIME o = opcoes();
        o.SUBSTITUTO_TRIBUTARIO = c.substituto;
        ASSERT_EQ(roda(o), QString()) << c.substituto;
        EXPECT_EQ(linhas("32"), c.esperado) << c.substituto;
        confere(le(arquivo()));
    }
}

TEST_F(DIME, TheAnnualDeclarationAfterQuadro51)
{
    TOpcoesDIME o = opcoes();
    o.DeclaracaoAnual = true;
    o.Anual[0] = {{10, 0}};
    o.Anual[3] = {{351, QStringLiteral("7.25")}, {QVariant(), QVariant()}};
    o.Anual[4] = {{999, QStringLiteral("1.005")}};
    ASSERT_EQ(roda(o), QString());
    const QList<QByteArray> todas = dimeteste::Linhas(le(arquivo()));
    // An amount of 0, an empty line and a code outside the table are written as typed.
    const QList<QByteArray> anuais{"8080010" "00000000000000000", "8383351" "00000000000000725",
                                   "8383000" "00000000000000000", "8484999" "00000000000000101"};
    ASSERT_GE(todas.size(), 6);
    EXPECT_EQ(todas.mid(todas.size() - 6, 4), anuais);
    EXPECT_TRUE(todas[todas.size() - 7].startsWith("51")) << todas[todas.size() - 7].toStdString();
    confere(le(arquivo()));
}

TEST_F(DIME, TheProgressFollowsTheRowsRead)
{
    TOpcoesDIME o = opcoes();
    TExecucaoDIME e(*link, o);
    std::vector<std::pair<int, int>> passos;
    e.Progresso = [&passos](int posicao, int maximo) { passos.emplace_back(posicao, maximo); };
    e.Executa();
    ASSERT_FALSE(passos.empty());
    int completos = 0;
    for (const auto& [posicao, maximo] : passos) {
        EXPECT_LE(posicao, maximo);
        completos += posicao == maximo && maximo > 0;
    }
    // 20, 21, 22, 23, 24, 25, 26, 30, 32, 49, 50 and 51 each read to their last row.
    EXPECT_EQ(completos, 12);
}

TEST_F(DIME, TwoSessionsAtOnceWriteTheSerialRunsBytes)
{
    // The serial runs: the assessed company, then a branch of its group on its own.
    TOpcoesDIME a = opcoes();
    ASSERT_EQ(roda(a), QString());
    const QByteArray serialA = le(arquivo());
    TOpcoesDIME b = opcoes();
    b.v_CodigoEmpresa = 62;
    b.v_caminhoArquivo = pasta.filePath(QStringLiteral("DIME-62.txt"));
    ASSERT_EQ(roda(b), QString());
    const QByteArray serialB = le(b.v_caminhoArquivo);
    ASSERT_NE(serialA, serialB);

    // The second session runs whole while the first is between its work list and its first
    // record, then changes a document the first one reads; the first one still writes what it saw.
    std::unique_ptr<PGconn, decltype(&PQfinish)> outra(db->connect(), &PQfinish);
    sql::Database segunda(QStringLiteral("Data_Base_Segunda"));
    segunda.Bind(outra.get());
    QFile::remove(arquivo());
    QFile::remove(b.v_caminhoArquivo);
    TExecucaoDIME e(*link, a);
    bool feito = false;
    QString erroB;
    e.Progresso = [&](int, int) {
        if (feito)
            return;
        feito = true;
        try {
            TExecucaoDIME(segunda, b).Executa();
        } catch (const std::exception& x) {
            erroB = ui::ExceptionText(x);
        }
        segunda.ExecSQL(QStringLiteral("update torva_nfe.item_nota set valor_contabil = 1234 where id_item_nota = 1"));
    };
    e.Executa();
    EXPECT_EQ(erroB, QString());
    EXPECT_EQ(le(arquivo()), serialA);
    EXPECT_EQ(le(b.v_caminhoArquivo), serialB);
}

TEST_F(DIME, RefusalsWriteNothingAndKeepThePreviousFile)
{
    const struct {
        const char* caso;
        const char* sql;
        std::function<void(TOpcoesDIME&)> muda;
        const char* mensagem;  // the start of the refusal
        const char* desfaz = "";  // puts the model back
    } casos[] = {
        {"the annual declaration ticked and empty", "", [](TOpcoesDIME& o) { o.DeclaracaoAnual = true; },
         "Por favor Preencher a Declaração Complementar Anual"},
        {"annual lines without the declaration ticked", "", [](TOpcoesDIME& o) { o.Anual[2].push_back({211, 1}); },
         "Por favor selecionar a Declaração Complementar Anual e Excluir os Lançamentos \rRealizados Caso Não Queira "
         "Entregar a Declaração Anual."},
        {"an annual item of four digits", "",
         [](TOpcoesDIME& o) {
             o.DeclaracaoAnual = true;
             o.Anual[0].push_back({1000, 1});
         },
         "Registro 80 (quadro 80, linha 1), campo ITEM"},
        {"a failing query", "alter table torva_fis.apuracao_icms_st rename column valor_saida to valor_saida_x", {},
         "column s.valor_saida does not exist",
         "alter table torva_fis.apuracao_icms_st rename column valor_saida_x to valor_saida"},
        {"a bad due date", "", [](TOpcoesDIME& o) { o.Quadro12.push_back({1, 1, QStringLiteral("31/02/2024"), 1, 1, 1}); },
         "Por favor verifique a data de vencimento informada nos registros do quadro 12!"},
        {"an empty due date", "", [](TOpcoesDIME& o) { o.Quadro12.push_back({1, 1, QStringLiteral("  /  /    "), 1, 1, 1}); },
         "Por favor verifique a data de vencimento informada nos registros do quadro 12!"},
        {"a negative sum per CFOP", "update torva_nfe.item_nota set valor_contabil = -1 where id_item_nota = 3", {},
         "Registro 22 (CFOP 1101, empresa 60), campo VALOR_CONTABIL"},
        {"an amount of 10^15 reais", "",
         [](TOpcoesDIME& o) { o.Quadro47.push_back({8105, QStringLiteral("1000000000000000.00")}); },
         "Registro 47 (quadro 47, linha 1), campo VALOR_COMPRA"},
        {"a negative sum of outputs per CFOP", "update torva_nfe.item_nota set base_calculo_icms = -2500 where id_item_nota = 10",
         {}, "Registro 23 (CFOP 5102, empresa 60), campo BASE_CALCULO"},
        {"a negative typed amount", "", [](TOpcoesDIME& o) { o.Quadro47.push_back({8105, QStringLiteral("-1")}); },
         "Registro 47 (quadro 47, linha 1), campo VALOR_COMPRA"},
        {"a receipt code of five digits", "",
         [](TOpcoesDIME& o) { o.Quadro12.push_back({1, 10000, QStringLiteral("10/02/2024"), 1, 1, 1}); },
         "Registro 33 (quadro 12, linha 1), campo CODIGO_RECEITA"},
        {"an origin over 9", "", [](TOpcoesDIME& o) { o.Quadro12.push_back({10, 1, QStringLiteral("10/02/2024"), 1, 1, 1}); },
         "Registro 33 (quadro 12, linha 1), campo ORIGEM"},
        {"a class of six digits", "",
         [](TOpcoesDIME& o) { o.Quadro12.push_back({1, 1, QStringLiteral("10/02/2024"), 1, 123456, 1}); },
         "Registro 33 (quadro 12, linha 1), campo CLASSE"},
        {"a quadro-46 origin of three digits", "", [](TOpcoesDIME& o) { o.Quadro46.push_back({1, 1, 100}); },
         "Registro 46 (quadro 46, linha 1), campo ORIGEM"},
        {"a municipality of six digits", "", [](TOpcoesDIME& o) { o.Quadro47.push_back({100000, 1}); },
         "Registro 47 (quadro 47, linha 1), campo COD_MUNICIPIO"},
        {"an item without CFOP", "update torva_nfe.item_nota set cfop = null where id_item_nota = 2", {},
         "Há itens sem CFOP nos documentos do mês. Informe o CFOP antes de gerar a DIME:\nentrada: empresa 61, nota 2, série 1"},
        {"a closed assessment whose documents give other totals", "update torva_fis.apuracao_icms set usuario_fechamento = "
         "'TESTE', data_fechamento = '2024-02-05 10:00:00' where id_apuracao_icms = 9500", {},
         "Atenção! Os documentos do período foram alterados depois do fechamento da apuração. Reabra a apuração e "
         "apure novamente.\r\nICMS das saídas: 340,00 na apuração fechada, 360,40 nos documentos."},
        {"an unwritable folder", "",
         [](TOpcoesDIME& o) { o.v_caminhoArquivo = o.v_caminhoArquivo + QStringLiteral(".d/sem/pasta.txt"); }, ""},
    };
    for (const auto& c : casos) {
        SetUp();
        if (*c.sql)
            link->ExecSQL(QString::fromLatin1(c.sql));
        poe(arquivo(), "ANTERIOR");
        TOpcoesDIME o = opcoes();
        if (c.muda)
            c.muda(o);
        const QString erro = roda(o);
        if (*c.desfaz)
            link->ExecSQL(QString::fromLatin1(c.desfaz));
        EXPECT_FALSE(erro.isEmpty()) << c.caso;
        EXPECT_TRUE(erro.startsWith(QString::fromUtf8(c.mensagem))) << c.caso << ": " << erro.toStdString();
        EXPECT_EQ(le(arquivo()), "ANTERIOR") << c.caso;
        EXPECT_FALSE(QFileInfo::exists(o.v_caminhoArquivo) && o.v_caminhoArquivo != arquivo()) << c.caso;
    }
}

TEST_F(DIME, TheWindowAndItsEntry)
{
    RegistraExportacaoDIME();
    auto entrada = Fabricas::Busca<TExportacaoRetorno>(QStringLiteral("TF_ExportacaoDIME"));
    TContextoApuracao contexto;
    // Defaults as the file expects them; a click writes the file and says so.
    dialogos.OnModal([](ui::Form& f) {
        auto& w = static_cast<TF_ExportacaoDIME&>(f);
        EXPECT_EQ(w.Caption(), u"Declaração de Informações do ICMS e Movimento Econômico");
        EXPECT_EQ(w.B_Visualiza->Caption(), u"&Gerar Arquivo");
        EXPECT_TRUE(w.B_Imprime->isHidden());
        EXPECT_FALSE(w.RG_TipoDeclaracao->isEnabled());
        EXPECT_FALSE(w.RG_RegimeApuracao->isEnabled());
        EXPECT_EQ(w.RG_TransferenciaCredito->Items().last(), u"4 -Transferiu e Recebeu Créditos ");
        EXPECT_EQ(w.SE_QuantidadeTrabalhadores->minimum(), 1);
        // A second click while the run moves the bar is dropped.
        int cliques = 0;
        QObject::connect(w.ProgressBar1, &QProgressBar::valueChanged, &w, [&w, &cliques](int) {
            if (cliques++ == 0)
                w.B_Visualiza->click();
        });
        w.B_Visualiza->click();
        EXPECT_GT(cliques, 1);
        EXPECT_EQ(w.ProgressBar1->value(), 0);
        w.Close();
    });
    EXPECT_TRUE(entrada(nullptr, contexto, 60, 9500, QDate(2024, 1, 1), QDate(2024, 1, 31), QStringLiteral("  ") + arquivo() + QStringLiteral(" ")));
    EXPECT_EQ(dialogos.Messages(), QStringList{"Processamento Concluído!"});
    EXPECT_EQ(erros, QStringList());
    EXPECT_EQ(le(arquivo()), dourado("dime-padrao.txt"));

    // A bad due date: its message, no file touched, the entry hears "not written".
    dialogos.Clear();
    poe(arquivo(), "ANTERIOR");
    dialogos.OnModal([](ui::Form& f) {
        auto& w = static_cast<TF_ExportacaoDIME&>(f);
        w.Q_Tipo33->Append();
        w.Q_Tipo33->FieldByName(QStringLiteral("DATA")).SetString(QStringLiteral("99/99/2024"));
        w.Q_Tipo33->Post();
        w.B_Visualiza->click();
        w.Close();
    });
    EXPECT_FALSE(entrada(nullptr, contexto, 60, 9500, QDate(2024, 1, 1), QDate(2024, 1, 31), arquivo()));
    EXPECT_EQ(dialogos.Messages(), QStringList{"Por favor verifique a data de vencimento informada nos registros do quadro 12!"});
    EXPECT_EQ(erros, QStringList());
    EXPECT_EQ(le(arquivo()), "ANTERIOR");

    // A refused value: "Erro no  Processo !", then its cause in the error window.
    dialogos.Clear();
    link->ExecSQL(QStringLiteral("update torva_nfe.item_nota set valor_contabil = -1 where id_item_nota = 3"));
    dialogos.OnModal([](ui::Form& f) {
        static_cast<TF_ExportacaoDIME&>(f).B_Visualiza->click();
        f.Close();
    });
    EXPECT_FALSE(entrada(nullptr, contexto, 60, 9500, QDate(2024, 1, 1), QDate(2024, 1, 31), arquivo()));
    EXPECT_EQ(dialogos.Messages(), QStringList{"Erro no  Processo !"});
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].startsWith(u"Registro 22 (CFOP 1101, empresa 60)"));
    EXPECT_EQ(le(arquivo()), "ANTERIOR");
}

TEST_F(DIME, TheWindowsTypedListsAndTheAnnualDeclaration)
{
    RegistraExportacaoDIME();
    auto entrada = Fabricas::Busca<TExportacaoRetorno>(QStringLiteral("TF_ExportacaoDIME"));
    TContextoApuracao contexto;
    dialogos.OnModal([this](ui::Form& f) {
        auto& w = static_cast<TF_ExportacaoDIME&>(f);
        // Closed at first: the annual tab hidden, quadro 80's descriptions ready.
        EXPECT_FALSE(w.PageControl1->TabVisible(w.TS_DeclaracaoAnual));
        EXPECT_EQ(w.Query1->RecordCount(), 3);
        EXPECT_EQ(w.Q_Tipo33->FieldByName(QStringLiteral("DATA")).EditMask(), u"!99/99/0000;1;_");
        w.grab().save(QStringLiteral(GRAB_DIR "/dime-aba-icms.png"));

        // One line in each monthly list, a second quadro-47 line typed and deleted.
        dimeteste::Digita(*w.Q_Tipo33, {{"ORIGEM", "0"}, {"CODIGO_RECEITA", "1473"}, {"DATA", "10/02/2024"}, {"VALOR", "26,00"},
                                        {"CLASSE", "1"}, {"ACORDO", "4"}});
        dimeteste::Digita(*w.Q_Tipo46, {{"IDENT_COD_REG", "123"}, {"VALOR", "10,10"}, {"ORIGEM", "3"}});
        dimeteste::Digita(*w.Q_Tipo47, {{"COD_MUNICIPIO", "8105"}, {"VALOR_COMPRA", "1.234,56"}});
        dimeteste::Digita(*w.Q_Tipo47, {{"COD_MUNICIPIO", "1"}, {"VALOR_COMPRA", "1"}});
        w.Q_Tipo47->Delete();

        // Ticking the declaration shows its tab; each sub-tab brings its own descriptions.
        w.CheckBox2->click();
        EXPECT_TRUE(w.PageControl1->TabVisible(w.TS_DeclaracaoAnual));
        w.PageControl1->SetActivePage(w.TS_DeclaracaoAnual);
        const struct {
            int aba;
            int linhas;
            int terceiro;
        } abas[] = {{1, 14, 113}, {2, 12, 213}, {4, 16, 431}, {3, 20, 320}};
        for (const auto& a : abas) {
            w.PageControl3->setCurrentIndex(a.aba);
            EXPECT_EQ(w.Query1->RecordCount(), a.linhas) << a.aba;
            w.Query1->MoveTo(2);
            EXPECT_EQ(w.Query1->FieldByName(QStringLiteral("ID")).AsInteger(), a.terceiro) << a.aba;
        }
        // Quadro 83 shown: its empty list started a blank line; typed, it shows its description.
        sql::Query& q83 = *w.Q_Anual[3];
        EXPECT_EQ(q83.State(), sql::DataSetState::Insert);
        q83.FieldByName(QStringLiteral("ITEM")).SetString(QStringLiteral("351"));
        q83.FieldByName(QStringLiteral("CONTEUDO")).SetString(QStringLiteral("7,25"));
        q83.Post();
        EXPECT_EQ(q83.FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                  u"(=) Resultado Negativo antes do I.R. e da Contribuição Social");
        w.grab().save(QStringLiteral(GRAB_DIR "/dime-aba-anual.png"));
        // Quadros 81, 82 and 84 were shown empty: their blank lines are dropped.
        w.B_Visualiza->click();

        // Unticking with lines typed asks first; "No" keeps the declaration and its lines.
        dialogos.Answer(ui::mrNo);
        w.CheckBox2->click();
        EXPECT_TRUE(w.CheckBox2->Checked());
        EXPECT_EQ(q83.RecordCount(), 1);
        w.Close();
    });
    EXPECT_TRUE(entrada(nullptr, contexto, 60, 9500, QDate(2024, 1, 1), QDate(2024, 1, 31), arquivo()));
    EXPECT_EQ(erros, QStringList());
    ASSERT_GE(dialogos.Messages().size(), 2);
    EXPECT_EQ(dialogos.Messages()[0], u"Processamento Concluído!");
    const QByteArray bytes = le(arquivo());
    confere(bytes);
    EXPECT_EQ(linhas("33"), QList<QByteArray>{"3312" "0" "1473" "10022024" "00000000000002600" "00001" "000000000000004"});
    EXPECT_EQ(linhas("46").size(), 2);
    EXPECT_EQ(linhas("47"), (QList<QByteArray>{"4747" "08105" "00000000000123456", "4747" "99999" "00000000000123456"}));
    EXPECT_EQ(linhas("8"), QList<QByteArray>{"8383351" "00000000000000725"});
}
