// The type-88 block of Mato Grosso do Sul against transporte.sql and ms.sql: the lines typed by
// hand, which subtypes each run writes, and the refusals of the block.
#include "SintegraTeste.h"

#include <functional>
#include <thread>

namespace {

using namespace sintegrateste;

// The rate column holds hundredths of a percent: 6000 of tax on a base of 50000 is 12%, written
// 1200.
const QString L8801 = "8801" + QStringLiteral("202401") + "E" + A("MILHO EM GRAO", 49) + "1102" + "MS" + "SC    "
                      + "00000010000" + "0000000050000" + "0000000050000" + "0000000006000" + "1200";
// The description is one character wider than in L8801, since a single letter after the quantity
// replaces the two-letter state after the CFOP; both lines still come to 126. The tax is again
// 12%: 24120 of 201000.
const QString L8802 = "8802" + QStringLiteral("202401") + "S" + A("CARNE BOVINA", 50) + "5101" + "KG    " + "00000100500"
                      + "S" + "0000000201000" + "0000000201000" + "0000000024120" + "1200";
// A code of three letters zero-filled to five, no unit: "CB", the head count as the weight.
const QString ST = "88ST" + QStringLiteral("000603") + "20240110" + "0004567" + "289998887" + "00BOI" + A("BOI GORDO", 25)
                   + "00000012" + "004200000" + "CB" + "0000012000" + "0000000" + "000000000" + "000504000" + "00504000";
// Stands in for the input lines only when the period has no input document, or when the run leaves
// the inputs out.
const QString SME = "88SME" + QStringLiteral("66777888000272") + "283456789" + B(5) + A("Sem movimento de entradas", 34)
                    + B(59);
const QString SMS = "88SMS" + QStringLiteral("66777888000272") + "283456789" + B(5) + A("Sem movimento de saidas", 34)
                    + B(59);
// CPF and telephone reduced to their digits.
const QString EC = "88EC" + A("MARIA CONTADORA", 39) + "11144477735" + A("CRC-MS 123", 10) + "06733214455"
                   + A("maria@contab.com.br", 50) + "1";
// This line needs neither a branch nor a matching fiscal year, unlike 88EC, so it is expected in
// every case where the state block is written.
const QString SF = "88SF" + A("TORVA SISTEMAS LTDA", 35) + "11222333000181" + "11144477735" + "06730001234"
                   + A("suporte@torva.com.br", 50) + "1";

// Each test starts from transporte.sql with ms.sql over it; the table-driven tests then load
// ms.sql again for each case.
class SintegraMS : public SintegraTeste {
protected:
    void SetUp() override
    {
        SintegraTeste::SetUp();
        exec(QString::fromUtf8(le(QStringLiteral(SINTEGRA_TEST_DIR "/transporte.sql"))));
        exec(QString::fromUtf8(le(QStringLiteral(SINTEGRA_TEST_DIR "/ms.sql"))));
    }
    // The state comes from the options and not from the company number, so a test can switch the
    // state block off by changing v_uf_empresa alone. The default of 2 exports inputs and outputs.
    TOpcoesSintegra ms(int tipoArquivo = 2) const
    {
        TOpcoesSintegra o = opcoes(70);
        o.v_uf_empresa = QStringLiteral("MS");
        o.TipoArquivo = tipoArquivo;
        return o;
    }
};

}  // namespace

TEST_F(SintegraMS, TheSubtypesEachRunWrites)
{
    struct Caso {
        const char* nome;
        // Runs after ms.sql is reloaded and before the export, so it may change the options, the
        // database or both. The lambdas capture nothing, so exec must be callable without the
        // fixture object.
        std::function<void(TOpcoesSintegra&)> prepara;
        QStringList linhas;
    } casos[] = {
        {"Ambos", [](TOpcoesSintegra&) {}, {L8801, L8802, ST, EC, SF}},
        // The output check is off: 88 SMS; the input check finds the purchase.
        {"Entrada", [](TOpcoesSintegra& o) { o.TipoArquivo = 0; }, {L8801, ST, SMS, EC, SF}},
        {"Saída", [](TOpcoesSintegra& o) { o.TipoArquivo = 1; }, {L8802, SME, EC, SF}},
        {"neither inputs nor outputs",
         [](TOpcoesSintegra& o) {
             // With no documents in February both checks come up empty, so both no-movement lines
             // appear, followed by 88EC and 88SF.
             o.v_data_inicial = QDate(2024, 2, 1);
             o.v_data_final = QDate(2024, 2, 29);
         },
         {SME, SMS, EC, SF}},
        {"the check ignores switches and the state filter",
         [](TOpcoesSintegra& o) {
             // The filter and the cleared switch remove every document line, yet no SME or SMS is
             // expected: the movement check still finds the documents of January. This is what
             // sets the case apart from the February one.
             o.uf = QStringLiteral("RJ");
             exec(QStringLiteral("UPDATE torva_mat.categoria_nota_entrada SET registro_88 = 0 WHERE sequencial_categoria_entrada = 34"));
         },
         {EC, SF}},
        {"not a branch",
         [](TOpcoesSintegra&) { exec(QStringLiteral("DELETE FROM torva_fis.filial WHERE id_filial = 91")); },
         {L8801, L8802, ST, SF}},
        {"a fiscal year not holding the period's end",
         [](TOpcoesSintegra&) {
             // The fiscal year now ends on 31/12/2023 while the period ends on 31/01/2024. Only
             // 88EC drops out, just as when the company is not a branch.
             exec(QStringLiteral("UPDATE torva_fis.configuracao_exercicio SET data_inicio = '2023-01-01', "
                                 "data_final = '2023-12-31' WHERE id_configuracao_exercicio = 91"));
         },
         {L8801, L8802, ST, SF}},
        {"GRF mode: the state block stays without its document lines; no GRF lines outside São Paulo",
         [](TOpcoesSintegra& o) {
             // With inputs only, SMS appears as in the "Entrada" case, and the purchase still
             // keeps SME away. The 88M line comes after the state block.
             o.TipoArquivo = 0;
             o.Tipo88GRF = true;
         },
         {SMS, EC, SF, "88M" + QStringLiteral("66777888000272") + "Sem Movimento de Entradas/Saídas" + B(77)}},
        {"another state: no state block", [](TOpcoesSintegra& o) { o.v_uf_empresa = QStringLiteral("SP"); }, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Earlier cases delete or change rows, so the fixture is loaded again to keep them from
        // leaking into the next one. This needs ms.sql to be repeatable over its own data.
        exec(QString::fromUtf8(le(QStringLiteral(SINTEGRA_TEST_DIR "/ms.sql"))));
        TOpcoesSintegra o = ms();
        c.prepara(o);
        ASSERT_EQ(roda(o), QString());
        const QByteArray arquivo = le(o.v_arquivo);
        EXPECT_EQ(DoTipo(arquivo, "88"), c.linhas);
        confere(arquivo);
    }
}

TEST_F(SintegraMS, RefusalsOfTheBlockLeaveTheFileAsItWas)
{
    // erro holds only the start of the expected message. A blank telephone counts as empty, and
    // with no settings row at all the first setting asked for is the developer's name. The wrong
    // CNPJ and CPF differ from the valid ones in the last digit only.
    struct Caso {
        const char* nome;
        const char* sql;
        const char* erro;
    } casos[] = {
        {"accountant's CPF of 12 digits", "UPDATE torva_ven.entidade SET cpf_cnpj = '111.444.777-351' WHERE id_entidade = 691",
         "Registro 88 (88 EC, contabilista MARIA CONTADORA), campo CPF: "},
        {"empty developer setting", "UPDATE torva.config_torva SET desenvolvedor_fone = ' '",
         "Informe o telefone da empresa desenvolvedora do programa nas configurações do sistema "
         "(CONFIG_TORVA.DESENVOLVEDOR_FONE) para gerar o registro 88 SF do Sintegra!"},
        {"no settings row", "DELETE FROM torva.config_torva",
         "Informe o nome da empresa desenvolvedora do programa nas configurações do sistema"},
        {"CNPJ with a wrong check digit", "UPDATE torva.config_torva SET desenvolvedor_cnpj = '11.222.333/0001-82'",
         "O CNPJ \"11.222.333/0001-82\" da empresa desenvolvedora do programa (CONFIG_TORVA.DESENVOLVEDOR_CNPJ) não é válido."},
        {"CPF with a wrong check digit", "UPDATE torva.config_torva SET desenvolvedor_cpf_tecnico = '111.444.777-36'",
         "O CPF \"111.444.777-36\" do técnico responsável pelo programa (CONFIG_TORVA.DESENVOLVEDOR_CPF_TECNICO) não é válido."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(QString::fromUtf8(le(QStringLiteral(SINTEGRA_TEST_DIR "/ms.sql"))));
        exec(QString::fromUtf8(c.sql));
        const TOpcoesSintegra o = ms();
        // The old content has to be in place before the run, otherwise the comparison below could
        // not tell an untouched file from one that was never written.
        poe(o.v_arquivo, "ANTERIOR\r\n");
        const QString erro = roda(o);
        EXPECT_TRUE(erro.startsWith(QString::fromUtf8(c.erro))) << erro.toStdString();
        EXPECT_EQ(le(o.v_arquivo), "ANTERIOR\r\n");
        // The folder must hold nothing else, so a refused run may leave neither a temporary file
        // nor a side file behind.
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{"sintegra.txt"});
    }
}

TEST_F(SintegraMS, TwoSessionsAtOnceWriteTheBytesOfSerialRuns)
{
    const TOpcoesSintegra ms70 = ms();
    TOpcoesSintegra sp60 = opcoes(60);
    ASSERT_EQ(roda(ms70), QString());
    const QByteArray serialMS = le(ms70.v_arquivo);
    ASSERT_EQ(roda(sp60), QString());
    const QByteArray serialSP = le(sp60.v_arquivo);
    // Without type-88 lines in the serial file the comparison would pass without exercising the
    // state block.
    ASSERT_FALSE(DoTipo(serialMS, "88").isEmpty());

    struct Caso {
        const char* nome;
        TOpcoesSintegra a, b;
        QByteArray esperadoA, esperadoB;
    } casos[] = {{"the MS company twice", ms70, ms70, serialMS, serialMS},
                 {"the MS and the SP company", ms70, sp60, serialMS, serialSP}};
    // Not const, because each case gets its own two output paths; the two runs would otherwise
    // overwrite one file.
    for (Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.a.v_arquivo = caminho(QStringLiteral("a.txt"));
        c.b.v_arquivo = caminho(QStringLiteral("b.txt"));
        // Each thread needs its own connection, as libpq does not allow one PGconn to be used by
        // two threads at the same time.
        PGconn* ca = db->connect();
        PGconn* cb = db->connect();
        sql::Database la(QStringLiteral("Data_Base_A")), lb(QStringLiteral("Data_Base_B"));
        la.Bind(ca);
        lb.Bind(cb);
        QString falhaA, falhaB;
        // Five runs per thread make an overlap likely; the first error ends the loop and is kept
        // in falha. Each run gets a new TExecucaoSintegra and rewrites the same file, so the bytes
        // compared afterwards are those of the last run.
        auto corre = [](sql::Database& l, const TOpcoesSintegra& o, QString& falha) {
            for (int n = 0; n < 5 && falha.isEmpty(); ++n) {
                TExecucaoSintegra e(l, o);
                falha = roda(e);
            }
        };
        std::thread ta([&] { corre(la, c.a, falhaA); });
        std::thread tb([&] { corre(lb, c.b, falhaB); });
        // Both threads must end before the errors are read and the connections closed, since the
        // lambdas hold references to locals of this loop.
        ta.join();
        tb.join();
        // The connection is detached before PQfinish frees it, because la and lb live on until the
        // end of the loop body.
        la.Unbind();
        lb.Unbind();
        PQfinish(ca);
        PQfinish(cb);
        EXPECT_EQ(falhaA, QString());
        EXPECT_EQ(falhaB, QString());
        EXPECT_EQ(le(c.a.v_arquivo), c.esperadoA);
        EXPECT_EQ(le(c.b.v_arquivo), c.esperadoB);
    }
}
