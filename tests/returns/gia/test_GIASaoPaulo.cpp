// The São Paulo GIA file: the fixture's month against its golden file, the empty period, the
// record rules by their cases, the refusals, runs that repeat or run at once.
#include "GIATeste.h"

#include "U_Fabricas.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

// Adds a way to pick one record type out of a generated file; the runs themselves go through the
// gera of the base fixture.
class GIASaoPaulo : public GIATeste {
protected:
    // The lines of a file starting with a record code.
    static QList<QByteArray> registros(const QByteArray& arquivo, const char* cr)
    {
        QList<QByteArray> r;
        // The record code is the first two characters of a line, so a prefix test is enough. File
        // order is kept, which lets callers compare by position.
        for (const QByteArray& l : giateste::Linhas(arquivo))
            if (l.startsWith(cr))
                r << l;
        return r;
    }
};

TEST_F(GIASaoPaulo, JanuaryOfTheFixtureIsTheGoldenFile)
{
    const QString arquivo = caminho(QStringLiteral("NOVAGIA-01.txt"));
    // The clock is read from the database before and after the run, because the file is expected
    // to carry the server's time and the test machine's clock may differ. Whole seconds match the
    // precision of the HHmmss in the file.
    const QDateTime antes = QDateTime::fromString(valor(QStringLiteral("select to_char(localtimestamp, 'YYYY-MM-DD HH24:MI:SS')")),
                                                  QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const Execucao r = gera(50, arquivo);
    const QDateTime depois = QDateTime::fromString(valor(QStringLiteral("select to_char(localtimestamp, 'YYYY-MM-DD HH24:MI:SS')")),
                                                   QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_EQ(r.erro, QString());
    EXPECT_TRUE(r.gravado);
    EXPECT_EQ(r.mensagens, QStringList{QStringLiteral("Processamento Concluído!")});
    const QByteArray bytes = le(arquivo);
    confereDourado(bytes, "gia-sp-janeiro-2024.txt");
    confere(bytes);
    // The time of generation is the server's time of the run.
    const QTime hora = QTime::fromString(QString::fromLatin1(bytes.mid(12, 6)), QStringLiteral("HHmmss"));
    // The time starts at offset 12, after the record code, two more digits and the eight of the
    // date, as in 010120240101. Text that is no valid time stops the test here, since comparing it
    // would mean nothing.
    ASSERT_TRUE(hora.isValid());
    // Both bounds are inclusive, because the run may start and end within the same second.
    EXPECT_GE(hora, antes.time());
    EXPECT_LE(hora, depois.time());
}

// A period without movement is no refusal: the run must still report the file as written.
TEST_F(GIASaoPaulo, AnEmptyPeriodHasTwoLinesAndZeroCounts)
{
    // Company 51 has the same registration and no documents or assessments of its own.
    const QString arquivo = caminho(QStringLiteral("vazio.txt"));
    const Execucao r = gera(51, arquivo);
    EXPECT_TRUE(r.gravado) << r.erro.toStdString();
    confereDourado(le(arquivo), "gia-sp-periodo-vazio.txt");
    confere(le(arquivo));
}

TEST_F(GIASaoPaulo, RecordRulesByTheirCases)
{
    // ajuste is SQL run on top of the fixture, empty for the fixture as it stands. An empty
    // esperado means that the record must be absent. In the CR 05 case the registration ' 12.345-6
    // ' becomes 000000123456 and the CPF becomes 00012345678909, followed by the seven CNAE digits
    // 1012101. Amounts are 15 digits of cents: the freight of 250 ends its CR 30 line in
    // 000000000025000.
    struct Caso {
        const char* nome;
        const char* ajuste;
        const char* registro;
        QList<QByteArray> esperado;  // the lines of that record, in order (prefixes)
    } casos[] = {
        {"the generation date is the period's first day, versions as numbers", "", "01",
         {"010120240101"}},
        {"an IE shorter than 12 is left-filled, a CPF as 14 digits, the company's CNAE as its digits",
         "update torva_fis.empresa set inscricao_estadual = ' 12.345-6 ', cgc = '123.456.789-09' where codigo_empresa = 50",
         "05", {"05000000123456000123456789091012101"}},
        {"5927 and 1602 and a cancelled or empty output in no CR 10; 6102.1 under 6102", "", "10",
         {"10110100", "10110200", "10210200", "10510200", "10535300", "10610200000000000061000", "10610900"}},
        {"an output to a state outside the free-trade zones carries benefit 0",
         "", "14", {"1417", "1422", "1404"}},
        {"states coded 9, 11 and 26 give no CR 14",
         "update torva_ven.entidade set uf = 'DF' where id_entidade = 802", "14", {"1417", "1404"}},
        {"a sale of 6107 to Manaus is no CR 18",
         "update torva_nfe.item_nota set cfop = 6107 where id_item_nota = 3", "18", {}},
        {"218 as a whole number is sub-item 00218 as well",
         "update torva_fis.apuracao_icms_item set id_historico_icms = 904 where id_apuracao_icms_item = 52", "20",
         {"2000218000000000007500", "2000299", "2000299", "2000740"}},
        {"a Q28 row under a Q25 sub-item is neither written nor counted",
         "update torva_fis.ressarcimento set id_apuracao_icms_item = 52 where id_ressarcimento = 63", "28", {}},
        {"a freight output of species CTR without a freight link of its own takes the collection city",
         "delete from torva_fis.cte; update torva_nfe.nota_fiscal set especie = 'CTR' where id_nota_fiscal = 1008;"
         "insert into torva_pec.frete_ctrc (id_frete_ctrc, codigo_empresa, numero_ctrc, data_emissao, id_cidade_coleta, valor_total)"
         " values (1, 50, 108, '2024-01-12', 9106, 250)",
         "30", {"301100587", "302300100000000000025000"}},
        {"a freight document with its own output counts by its city of collection",
         "delete from torva_fis.cte;"
         "insert into torva_pec.frete_ctrc (id_frete_ctrc, codigo_empresa, numero_ctrc, sequencial_nota_saida_frete, data_emissao,"
         " id_cidade_coleta, valor_total) values (1, 50, 77, 3008, '2024-01-12', 9106, 260)",
         "30", {"301100587", "302300100000000000026000"}},
        {"another state's transport is no CR 30",
         "update torva_ven.entidade set uf = 'RJ' where id_entidade = 801; update torva_fin.cidade set uf = 'RJ' where id_cidade = 9101",
         "30", {}},
        {"a cancelled container gives no CR 31", "update torva_ven.container set situacao = 'C' where id_container = 2", "31",
         {"31000240000001001"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The framework calls SetUp once per test, not per case. Calling it again starts the case
        // from the fixture's setup, so that the SQL of the case before does not decide this
        // result.
        SetUp();
        if (*c.ajuste)
            exec(QString::fromUtf8(c.ajuste));
        const QString arquivo = caminho(QStringLiteral("caso.txt"));
        const Execucao r = gera(50, arquivo);
        // Stops at a failed run with its error text, because the lines read below would otherwise
        // say nothing about the rule.
        ASSERT_TRUE(r.gravado) << r.erro.toStdString();
        const QByteArray bytes = le(arquivo);
        EXPECT_EQ(r.mensagens, QStringList{QStringLiteral("Processamento Concluído!")});
        const QList<QByteArray> linhas = registros(bytes, c.registro);
        // The exact number of lines is asserted first: the loop indexes esperado by the position
        // in linhas, and a surplus line, such as a third 2000299, must fail.
        ASSERT_EQ(linhas.size(), c.esperado.size()) << bytes.toStdString();
        // Prefixes let a case state just the part of the line its rule decides, from the bare code
        // and CFOP up to the amount.
        for (int i = 0; i < linhas.size(); ++i)
            EXPECT_TRUE(linhas[i].startsWith(c.esperado[i])) << linhas[i].toStdString();
        // The shared check runs on the adjusted file too, so a rule that drops or adds lines must
        // leave the rest of the file consistent.
        confere(bytes);
    }
}

// Every case writes a known file first and then expects a refused run to leave it byte for byte as
// it was, with nothing else in the folder.
TEST_F(GIASaoPaulo, RefusalsLeaveThePreviousFileAndReportNothingWritten)
{
    const QString erro = QStringLiteral("Erro na geração do arquivo!!!\r\r");
    // When mensagem and erro are both empty, the case asks for some error text without fixing its
    // words. In the case over 15 digits, each item of 9999999999999.99 still fits as
    // 999999999999999 cents; it is the sum of the two under CFOP 1102 that needs 16 digits.
    struct Caso {
        const char* nome;
        const char* ajuste;
        bool pastaInvalida;
        QString mensagem;  // the box shown (empty: none)
        QString erro;      // the text that reaches the error window (empty: none)
    } casos[] = {
        {"a company the user may not see",
         "insert into torva.usuario_empresa (usuario, codigo_empresa) values (session_user, 60)", false,
         QStringLiteral("A empresa 50 não está entre as empresas permitidas ao usuário. O arquivo GIA não foi gerado."), QString()},
        {"a CR 30 city without its GIA code", "update torva_fin.cidade set codigo_gia = null where id_cidade = 9101", false,
         QStringLiteral("Código GIA não cadastrado para a cidade (RIBEIRÃO PRETO)."),
         erro + QStringLiteral("Código GIA não cadastrado para a cidade (RIBEIRÃO PRETO).")},
        {"a reimbursement IE with a letter", "update torva_fis.ressarcimento set ie = '110.042.49O.114' where id_ressarcimento = 61",
         false, QString(),
         erro + QStringLiteral("Registro 25 (subitem 00218, nota fiscal 123), campo IE: a inscrição estadual \"110.042.49O.114\" tem "
                               "outros caracteres além de números e pontos.")},
        {"a reimbursement IE of 13 digits", "update torva_fis.ressarcimento set ie = '1100424901141' where id_ressarcimento = 61",
         false, QString(), QString()},
        {"a negative amount", "update torva_nfe.item_nota set valor_icms_isentas = -1 where id_item_nota = 21", false, QString(),
         QString()},
        {"an amount over 15 digits of cents",
         "update torva_nfe.item_nota set cfop = 1102, valor_contabil = 9999999999999.99 where id_item_nota in (21, 22)",
         false, QString(), QString()},
        {"a document number over 6 digits in CR 18", "update torva_nfe.nota_fiscal set numero_documento = 1234567 where id_nota_fiscal = 1003",
         false, QString(), QString()},
        {"an unwritable folder", "", true, QString(), QString()},
        {"a company without a CNAE of 7 digits", "update torva_fis.empresa set cnae = '10121' where codigo_empresa = 50", false,
         QString(), erro + QStringLiteral("Registro 05, campo CNAE: a empresa 50 não tem um CNAE de 7 dígitos (\"10121\").")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        SetUp();
        if (*c.ajuste)
            exec(QString::fromUtf8(c.ajuste));
        QString arquivo = caminho(QStringLiteral("anterior.txt"));
        {
            // The inner block closes the file, and so flushes it, before the run may want to
            // replace it.
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("ARQUIVO ANTERIOR\r\n");
        }
        // Points the run at a folder that does not exist. The earlier file stays in pasta, so the
        // checks below hold for this case as well.
        if (c.pastaInvalida)
            arquivo = caminho(QStringLiteral("nao-existe/anterior.txt"));
        const Execucao r = gera(50, arquivo);
        EXPECT_FALSE(r.gravado) << r.mensagens.join(u'|').toStdString();
        EXPECT_FALSE(r.mensagens.contains(QStringLiteral("Processamento Concluído!")));
        // The expected box must be the only one, which also rules out a second message for the
        // same refusal.
        if (!c.mensagem.isEmpty())
            EXPECT_EQ(r.mensagens, QStringList{c.mensagem});
        // A case with a box but no error text, such as the company the user may not see, leaves
        // r.erro unchecked.
        if (!c.erro.isEmpty())
            EXPECT_EQ(r.erro, c.erro);
        else if (c.mensagem.isEmpty())
            EXPECT_FALSE(r.erro.isEmpty());
        // The path is built again instead of using arquivo, which may point into the missing
        // folder.
        EXPECT_EQ(le(caminho(QStringLiteral("anterior.txt"))), QByteArray("ARQUIVO ANTERIOR\r\n"));
        // Listing the folder also catches a partial or temporary file left behind under another
        // name.
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("anterior.txt")});
    }
}

// Renaming a column makes a statement fail in the database itself, unlike the refusals above,
// which come from the data.
TEST_F(GIASaoPaulo, AFailingStatementTakesTheErrorBranch)
{
    exec(QStringLiteral("alter table torva_fis.ressarcimento rename column codigo_autorizacao to codigo_aut"));
    const Execucao r = gera(50, caminho(QStringLiteral("falha.txt")));
    // The name is put back before the checks, so the schema is whole again whatever they find.
    exec(QStringLiteral("alter table torva_fis.ressarcimento rename column codigo_aut to codigo_autorizacao"));
    EXPECT_FALSE(r.gravado);
    // Only the fixed start is compared, since what follows depends on the failure.
    EXPECT_TRUE(r.erro.startsWith(QStringLiteral("Erro na geração do arquivo!!!\r\r"))) << r.erro.toStdString();
    EXPECT_FALSE(QFileInfo::exists(caminho(QStringLiteral("falha.txt"))));
}

// The second run overwrites a.txt and the third writes c.txt, so the comparison covers both
// replacing a file and creating one. semHora takes the time of generation out, as it may differ
// between runs.
TEST_F(GIASaoPaulo, ASecondRunGivesTheSameBytes)
{
    const Execucao a = gera(50, caminho(QStringLiteral("a.txt")));
    const Execucao b = gera(50, caminho(QStringLiteral("a.txt")));
    const Execucao c = gera(50, caminho(QStringLiteral("c.txt")));
    ASSERT_TRUE(a.gravado && b.gravado && c.gravado);
    EXPECT_EQ(semHora(le(caminho(QStringLiteral("a.txt")))), semHora(le(caminho(QStringLiteral("c.txt")))));
}

TEST_F(GIASaoPaulo, TheEntryRunsWithoutTheWindowAndSaysWhetherItWrote)
{
    // Registers the entry first, since the test reaches it by name through Fabricas as a caller
    // would.
    RegistraExportacaoNovaGIA();
    TContextoApuracao contexto;
    TCamposNovaGIA campos;
    campos.v_empresa = 50;
    campos.v_data_inicial = QDate(2024, 1, 1);
    campos.v_data_final = QDate(2024, 1, 31);
    // The path is padded with two spaces on either side. The file is later read under the bare
    // path, so the entry has to trim it.
    campos.v_arquivo = QStringLiteral("  %1  ").arg(caminho(QStringLiteral("NOVAGIA-01.txt")));
    ui::DialogScript script;
    EXPECT_TRUE(Fabricas::Busca<TExportacaoNovaGIA>(QStringLiteral("TF_ExportacaoNovaGIA"))(nullptr, contexto, campos,
                                                                                            TModoGIA::Visualiza));
    // After the run the window variable must be null again, or it would point to a window that is
    // gone.
    EXPECT_EQ(F_ExportacaoNovaGIA, nullptr);
    confere(le(caminho(QStringLiteral("NOVAGIA-01.txt"))));
    EXPECT_EQ(script.Messages(), QStringList{QStringLiteral("Processamento Concluído!")});

    // Repeats the refusal for a city without its code, this time through the entry: the caller
    // gets a ui::Error instead of a false result, and no file appears.
    exec(QStringLiteral("update torva_fin.cidade set codigo_gia = null where id_cidade = 9101"));
    campos.v_arquivo = caminho(QStringLiteral("recusado.txt"));
    EXPECT_THROW(Fabricas::Busca<TExportacaoNovaGIA>(QStringLiteral("TF_ExportacaoNovaGIA"))(nullptr, contexto, campos,
                                                                                             TModoGIA::Visualiza),
                 ui::Error);
    EXPECT_FALSE(QFileInfo::exists(campos.v_arquivo));
}

}  // namespace
