// The DMA run against the fixture (cadastro.sql): the whole month byte for byte, the rules as a
// table of cases, the detail types of the CFOPs, the refusals (nothing written, the previous
// file kept) and the exporter's entry.
#include "ConfereDMA.h"
#include "RetornoTeste.h"
#include "U_ExportacaoDMA.h"
#include "U_Fabricas.h"

#include "sql/Database.h"
#include "sql/Query.h"
#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <ostream>

namespace {

// The helpers meet at one path: opcoes() sends the run to arquivo(), roda() performs it and
// linhas() reads the same file back, so a test that points v_caminhoArquivo elsewhere cannot use
// linhas().
class DMA : public retornoteste::BancoRetorno {
protected:
    // gtest calls this before the test body, and the table tests call it again for each row, so
    // cadastro.sql has to load over what an earlier row left. A failed ASSERT here returns from
    // SetUp alone; a loop that called it by hand goes on.
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        link->ExecSQL(QString::fromUtf8(le(QStringLiteral(DMA_TEST_DIR "/cadastro.sql"))));
    }

    TOpcoesDMA opcoes(int empresa = 70) const
    {
        TOpcoesDMA o;
        o.v_CodigoEmpresa = empresa;
        o.v_idApuracaoIcms = 9500;
        o.v_Ano = 2024;
        o.v_Mes = 1;
        o.v_caminhoArquivo = arquivo();
        return o;
    }
    QString arquivo() const { return pasta.filePath(QStringLiteral("DMA.txt")); }
    // A run; the refusal's text, or empty when it wrote the file.
    static QString roda(const TOpcoesDMA& o) { return executa<TExecucaoDMA>(o); }
    // The lines of the file of the record types ("10 11").
    QList<QByteArray> linhas(const char* tipos) const
    {
        // Splitting on blanks turns "10 11" into two types. The lines come back in file order, not
        // in the order of the types asked for, and a type the file lacks adds nothing, which is
        // how a test proves a record absent.
        const QList<QByteArray> t = QByteArray(tipos).split(' ');
        QList<QByteArray> r;
        for (const QByteArray& l : dmateste::Linhas(le(arquivo())))
            if (t.contains(l.left(2)))
                r << l;
        return r;
    }

};

// Year, month and registration: the 14 bytes after the two-digit type in the expected lines of
// records 01, 08, 14, 15, 17, 21 and 22. With the type they take 16 bytes, so the field after them
// starts at index 16.
const QByteArray Inicio = "2024" "01" "12345678";
// A zero amount in records 08 and 15, whose money fields are 12 digits of centavos: 1040.00 reads
// 000000104000.
const QByteArray Zeros = QByteArray(12, '0');

}  // namespace

TEST_F(DMA, TheMonthIsTheGoldenFileAndPassesTheChecks)
{
    ASSERT_EQ(roda(opcoes()), QString());
    const QByteArray bytes = le(arquivo());
    // Compared as raw bytes, so padding, character encoding and line ends count as much as the
    // figures.
    EXPECT_EQ(bytes, le(QStringLiteral(DMA_TEST_DIR "/golden/dma-padrao.txt")));
    EXPECT_EQ(dmateste::Confere(bytes), QStringList());
    // A second run writes the same bytes, and nothing else is left in the folder.
    ASSERT_EQ(roda(opcoes()), QString());
    EXPECT_EQ(le(arquivo()), bytes);
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("DMA.txt")});
}

TEST_F(DMA, Rules)
{
    // The seven bytes between the registration and the office's state in record 21; the state
    // turns into two blanks when the office's postal code finds no city.
    const QByteArray sp21 = "BA-0123";
    const struct {
        const char* caso;
        const char* sql;
        int empresa;
        const char* tipo;
        // An empty list demands that no such line exists. The trailer is 99 plus a five-digit
        // count, so three establishments give 9900003, while none leaves a bare 99. Names take one
        // byte per letter: the accented E of the accountant's name is the byte C9, and the name's
        // 22 bytes are padded to 35.
        QList<QByteArray> esperado;
    } casos[] = {
        {"no configuration covers the month: no responsible person",
         "update torva_fis.configuracao_exercicio set data_inicio = '2024-02-01'", 70, "00", {}},
        {"no configuration covers the month: no accountant",
         "update torva_fis.configuracao_exercicio set data_final = '2023-12-31'", 70, "00 21 22", {}},
        {"a configuration ending on any day of the month covers it",
         "update torva_fis.configuracao_exercicio set data_final = '2024-01-01' where id_configuracao_exercicio = 9700", 70,
         "00", {"00DMA  O12345678909" + QByteArray("JOS\xc9 CONTADOR DA SILVA").leftJustified(35, ' ') + "2000"}},
        {"the only covering configuration, not the highest id",
         "update torva_fis.configuracao_exercicio set data_inicio = '2024-02-01' where id_configuracao_exercicio = 9700", 70,
         "00", {"00DMA  O98765432100" + QByteArray("ANTIGO CONTADOR").leftJustified(35, ' ') + "2000"}},
        {"a head office without a postal code row: neither its establishment nor the responsible person",
         "update torva_fis.empresa set cep = '99999-999' where codigo_empresa = 70", 70, "00 01",
         {"01" + Inicio + "NNNN01012024" + QByteArray("BAIANA ALIMENTOS LTDA - DEPOSITO DE SALVADOR COM UM NOME LONGO").left(50)
          + "27408463970151N"}},
        {"the trailer counts the establishments written",
         "update torva_fis.empresa set cep = '99999-999' where codigo_empresa = 70", 70, "99", {"9900001"}},
        {"no establishment: the trailer alone",
         "update torva_fis.empresa set cep = null where codigo_empresa in (70, 71)", 70, "99", {"99"}},
        {"a branch exports: itself among the establishments, its head office's accountant", "", 72, "99", {"9900003"}},
        {"a branch exports: its head office's accountant", "", 72, "21",
         {"21" + Inicio + sp21 + "SP" + QByteArray("JOS\xc9 CONTADOR DA SILVA").leftJustified(35, ' ') + "   "
          + QByteArray("AVENIDA PAULISTA, 1842").leftJustified(30, ' ') + "SP"}},
        {"an office without a city: blank state", "update torva_fis.configuracao_exercicio set cep_escritorio_contabil = '99999-999'",
         70, "21",
         {"21" + Inicio + sp21 + "  " + QByteArray("JOS\xc9 CONTADOR DA SILVA").leftJustified(35, ' ') + "   "
          + QByteArray("AVENIDA PAULISTA, 1842").leftJustified(30, ' ') + "  "}},
        {"an office without a city: GIA code 0 and no municipality",
         "update torva_fis.configuracao_exercicio set cep_escritorio_contabil = '99999-999', bairro_escritorio_contabil = null, "
         "num_escritorio_contabil = null, fone_escritorio_contabil = null",
         70, "22", {"22" + Inicio + QByteArray(16 + 9 + 16, ' ') + "99999999" + "0    " + QByteArray(30, ' ')}},
        {"other states are those of the state table but the company's",
         "update torva_fis.empresa set uf = 'SP' where codigo_empresa = 70", 70, "08",
         {"08" + Inicio + "BA" + "000000104000" + "000000100000" + Zeros + Zeros + Zeros,
          "08" + Inicio + "MS" + "000000030000" + "000000030000" + Zeros + Zeros + Zeros}},
        {"a producer's own entry counts its base when its company prints the tax in the books",
         "update torva_pec.parametros set imprime_imposto_livros = 1 where codigo_empresa = 70", 70, "08",
         {"08" + Inicio + "MS" + "000000030000" + "000000030000" + Zeros + Zeros + Zeros,
          "08" + Inicio + "SP" + "000000074900" + "000000065000" + "000000009900" + Zeros + "000000010000"}},
        {"an extra-assessment debit and a FEEF row are no other debits: the total debit leaves them out",
         "insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, extra_apuracao) values"
         " (9605, 'DIFAL EXTRA-APURAÇÃO', 'D', 0, 1);"
         "insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor, origem)"
         " values (95005, 9500, 9605, 40.00, 'M'), (95006, 9500, 9601, 25.00, 'F')",
         70, "14", {"14" + Inicio + "000000036000000000001500000000001000000000018000000000000800000000000500000000002000"}},
        {"a month without documents: no record 08 to 13 or 16, but 14, 15 and 17",
         "delete from torva_nfe.item_nota where id_nota_fiscal between 9000 and 9199", 70, "08 09 10 11 13 14 15 16 17",
         {"14" + Inicio + "000000036000000000001500000000001000000000018000000000000800000000000500000000002000",
          "15" + Inicio + Zeros + "000000015050000000038000000000022950000000015050" + Zeros + Zeros,
          "17" + Inicio + QByteArray(6 + 7 + 11 + 60, '0'), "17" + Inicio + QByteArray(6 + 7 + 11 + 60, '0')}},
    };
    // Record 15 of the month without documents can be checked by hand: total debit 380.00 less
    // total credit 229.50 is 150.50, which stands both as the balance due and as the tax to pay.
    // Record 14 has the same figures there and in the extra-assessment row, where the added 40.00
    // and 25.00 must not appear.
    for (const auto& c : casos) {
        // Reloads the rows so that one case's update cannot reach the next; it has to come before
        // the case's own SQL.
        SetUp();
        if (*c.sql)
            link->ExecSQL(QString::fromLatin1(c.sql));
        // Ends the whole test on a refusal: the file of the previous case is still at this path
        // and would be compared in its place.
        ASSERT_EQ(roda(opcoes(c.empresa)), QString()) << c.caso;
        EXPECT_EQ(linhas(c.tipo), c.esperado) << c.caso;
        EXPECT_EQ(dmateste::Confere(le(arquivo())), QStringList()) << c.caso;
    }
}

TEST_F(DMA, DetailNumberAndTypeOfEachCfop)
{
    // One input (item 1) and one output (item 11) left; the line's number and type after the
    // status (positions 18 to 20).
    const struct {
        int item;
        int cfop;
        const char* uf;  // of the counterpart; null for none
        // The first digit is 0 inside the state, 1 for other states and 2 abroad; the next two are
        // the detail type. The first digit cannot be taken from the CFOP alone: 1102 with no
        // counterpart state expects 101, while 5102 without one expects 001. The type lists of
        // inputs and outputs differ too: 2926 gives 09 and 6926 gives 07.
        const char* esperado;
    } casos[] = {
        {1, 1102, "BA", "001"}, {1, 2102, "SP", "101"}, {1, 3102, "EX", "201"}, {1, 1151, "BA", "002"},
        {1, 2409, "SP", "102"}, {1, 3201, "EX", "202"}, {1, 3356, "EX", "203"}, {1, 2257, "SP", "104"},
        {1, 3551, "EX", "204"}, {1, 1306, "BA", "005"}, {1, 3556, "EX", "205"}, {1, 2356, "SP", "106"},
        {1, 3949, "EX", "206"}, {1, 3652, "EX", "206"}, {1, 1406, "BA", "007"}, {1, 2557, "SP", "108"},
        {1, 1949, "BA", "009"}, {1, 2926, "SP", "109"}, {1, 1999, "BA", "009"}, {1, 1102, nullptr, "101"},
        {11, 5102, "BA", "001"}, {11, 6122, "SP", "101"}, {11, 6121, "SP", "107"}, {11, 7127, "EX", "201"},
        {11, 5156, "BA", "002"}, {11, 7210, "EX", "202"}, {11, 6503, "SP", "103"}, {11, 7358, "EX", "203"},
        {11, 5258, "BA", "004"}, {11, 7949, "EX", "204"}, {11, 7667, "EX", "204"}, {11, 6307, "SP", "105"},
        {11, 5357, "BA", "006"}, {11, 5929, "BA", "007"}, {11, 6929, "SP", "107"}, {11, 6926, "SP", "107"},
        {11, 5102, nullptr, "001"},
    };
    for (const auto& c : casos) {
        SetUp();
        // The chained arg calls fill the lowest marker still present, so their order is cfop,
        // item, state. The state is quoted here because a missing one must reach the database as
        // the bare word null.
        link->ExecSQL(QStringLiteral("delete from torva_nfe.item_nota where id_item_nota not in (1, 11);"
                                     "update torva_nfe.item_nota set cfop = %1 where id_item_nota = %2;"
                                     "update torva_ven.entidade set uf = %3 where id_entidade = 9901")
                          .arg(c.cfop)
                          .arg(c.item)
                          .arg(c.uf ? QStringLiteral("'%1'").arg(QLatin1String(c.uf)) : QStringLiteral("null")));
        ASSERT_EQ(roda(opcoes()), QString()) << c.cfop;
        const QList<QByteArray> l = linhas(c.item == 1 ? "10" : "11");
        // Guards l[0], which must not be read from an empty list, and shows that the item gave
        // exactly one detail line.
        ASSERT_EQ(l.size(), 1) << c.cfop;
        // Index 17 follows from 2 bytes of type, 4 of year, 2 of month, 8 of registration and 1 of
        // status. A null uf is replaced before streaming, as a null char pointer must not be
        // printed.
        EXPECT_EQ(l[0].mid(17, 3), c.esperado) << c.cfop << " " << (c.uf ? c.uf : "sem UF");
    }
}

TEST_F(DMA, RefusalsWriteNothingAndKeepThePreviousFile)
{
    // The amounts sit just past a field's limit: 10^10 reais is 1,000,000,000,000 centavos, 13
    // digits for a field of 12, and 10^9 reais is 12 digits for one of 11. In the row of 100000
    // establishments, generate_series adds 99,999 and the fixture's two bring the count to 100001.
    const struct {
        const char* caso;
        const char* sql;
        // Changes the options instead of the data; {} leaves an empty function, which would throw
        // if called, hence the test before the call.
        std::function<void(TOpcoesDMA&)> muda;
        const char* mensagem;  // the start of the refusal
        // Statement that puts the schema back after the run. The renamed parametros table needs
        // it, because the runs of later rows read that table under its old name.
        const char* desfaz = "";
        bool desfeito = false;  // run in a transaction of its own and rolled back
    } casos[] = {
        {"a negative amount", "update torva_nfe.item_nota set valor_contabil = -1000 where id_item_nota = 1", {},
         "Registro 10 (inscrição 12345678, detalhamento 0 01), campo VALOR_CONTABIL: o valor -1000"},
        {"10^10 reais", "update torva_nfe.item_nota set valor_contabil = 10000000000 where id_item_nota = 11", {},
         "Registro 11 (inscrição 12345678, detalhamento 0 01), campo VALOR_CONTABIL"},
        {"10^9 reais in the 11-digit field", "update torva_nfe.item_nota set valor_contabil = 1000000000 where id_item_nota = 17",
         {}, "Registro 13 (inscrição 12345678, S), campo OUTRAS"},
        {"a registration of 9 digits",
         "update torva_fis.empresa set inscricao_estadual = '123.456.789' where codigo_empresa in (70, 71, 72)", {},
         "Registro 01 (empresa 70), campo INSCRICAO_ESTADUAL: o número 123456789 tem mais de 8 dígitos"},
        {"a CNAE of 5 digits", "update torva_fis.empresa set cnae = '46397' where codigo_empresa = 71", {},
         "Registro 01 (empresa 71), campo CNAE: a empresa 71 não tem um CNAE de 7 dígitos (\"46397\")"},
        {"no CNAE", "update torva_fis.empresa set cnae = null where codigo_empresa = 70", {},
         "Registro 01 (empresa 70), campo CNAE: a empresa 70 não tem um CNAE de 7 dígitos"},
        {"a city without IBGE code", "update torva_fin.cidade set codigo_municipio_ibge = null where id_cidade = 9102", {},
         "Registro 01 (empresa 71), campo CODIGO_MUNICIPIO"},
        // Rolled back: deleting 99,999 companies one foreign-key check at a time made the next
        // fixture's clean-up slow.
        {"100000 establishments",
         "insert into torva_fis.empresa (codigo_empresa, razao_social, cgc, inscricao_estadual, uf, cep, cnae) "
         "select n, 'ESTABELECIMENTO', '24.816.073/0001-10', '123456-78', 'BA', '47800-000', '4639701' "
         "from generate_series(100000, 199998) n",
         {}, "Registro 99, campo QUANTIDADE_DMA: o número 100001 tem mais de 5 dígitos", "", true},
        {"a failing query", "alter table torva_pec.parametros rename to parametros_fora", {}, "",
         "alter table torva_pec.parametros_fora rename to parametros"},
        {"an unknown company", "", [](TOpcoesDMA& o) { o.v_CodigoEmpresa = 79; }, "A empresa 79 não está cadastrada."},
        {"an unwritable folder", "",
         [](TOpcoesDMA& o) { o.v_caminhoArquivo = o.v_caminhoArquivo + QStringLiteral(".d/sem/pasta.txt"); }, ""},
    };
    for (const auto& c : casos) {
        SetUp();
        // Opened after the fixture load, so the rollback removes the row's own inserts and keeps
        // the fixture. The count of 100001 requires the export to see these uncommitted rows.
        if (c.desfeito)
            link->StartTransaction(sql::IsolationLevel::RepeatableRead);
        if (*c.sql)
            link->ExecSQL(QString::fromLatin1(c.sql));
        poe(arquivo(), "ANTERIOR");
        TOpcoesDMA o = opcoes();
        if (c.muda)
            c.muda(o);
        // The text is kept until the clean-up below is done, so the next row finds the table
        // renamed back and the transaction closed before anything is judged.
        const QString erro = roda(o);
        if (*c.desfaz)
            link->ExecSQL(QString::fromLatin1(c.desfaz));
        if (c.desfeito)
            link->Rollback();
        // Needed besides the next check, since any text, even an empty one, starts with an empty
        // message.
        EXPECT_FALSE(erro.isEmpty()) << c.caso;
        EXPECT_TRUE(erro.startsWith(QString::fromUtf8(c.mensagem))) << c.caso << ": " << erro.toStdString();
        EXPECT_EQ(le(arquivo()), "ANTERIOR") << c.caso;
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("DMA.txt")}) << c.caso;
    }
}

TEST_F(DMA, TheEntryWritesWithoutShowingTheWindowAndSaysSoOnlyOnSuccess)
{
    RegistraExportacaoDMA();
    auto entrada = Fabricas::Busca<TExportacaoRetorno>(QStringLiteral("TF_ExportacaoDMA"));
    TContextoApuracao contexto;
    ui::DialogScript dialogos;
    // The path is padded with blanks and the file is then read at the unpadded path, so the entry
    // has to trim it.
    EXPECT_TRUE(entrada(nullptr, contexto, 70, 9500, QDate(2024, 1, 1), QDate(2024, 1, 31),
                        QStringLiteral("  ") + arquivo() + QStringLiteral(" ")));
    EXPECT_EQ(dialogos.Messages(), QStringList{"Processamento Concluído!"});
    EXPECT_EQ(le(arquivo()), le(QStringLiteral(DMA_TEST_DIR "/golden/dma-padrao.txt")));

    // A refusal reaches the launcher with no message; the previous file stays.
    dialogos.Clear();
    poe(arquivo(), "ANTERIOR");
    link->ExecSQL(QStringLiteral("update torva_nfe.item_nota set valor_contabil = -1 where id_item_nota = 1"));
    EXPECT_THROW(entrada(nullptr, contexto, 70, 9500, QDate(2024, 1, 1), QDate(2024, 1, 31), arquivo()), std::exception);
    EXPECT_EQ(dialogos.Messages(), QStringList());
    EXPECT_EQ(le(arquivo()), "ANTERIOR");

    // The window is created with the assessment's fields and never shown.
    TF_ExportacaoDMA w(nullptr, 70, 9500, QDate(2024, 3, 1), QDate(2024, 3, 31), QStringLiteral(" /tmp/x.txt "));
    EXPECT_EQ(w.Caption(), u"DMA");
    // Taken from the dates passed in; March differs from the January of the other tests, so a
    // fixed month would not pass.
    EXPECT_EQ(w.v_Ano, 2024);
    EXPECT_EQ(w.v_Mes, 3);
    EXPECT_EQ(w.v_caminhoArquivo, u"/tmp/x.txt");
    EXPECT_FALSE(w.isVisible());
}
