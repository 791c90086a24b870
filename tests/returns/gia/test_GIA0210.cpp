// The 02.10 exporter: the registration group's documents, the GIA historics, one CR 20 per
// sub-item, the six DIPAM-B kinds and the export declarations of the assessment.
#include "GIATeste.h"

#include "U_ExportacaoNovaGIA0210.h"

#include "ui/Controls.h"

#include <QFileInfo>

namespace {

// Drives the 02.10 exporter window against a prepared database and checks the text file it writes,
// record by record. A test alters rows by SQL, then gera0210 fills the window's fields, calls its
// generate handler and brings back an Execucao: whether the file was written, the error text and
// the messages shown. The file is then read back, and registros narrows it to the lines of one
// record code for comparison. The last test reaches the exporter through its registered factory
// instead, with the same kind of inputs carried in a TCamposNovaGIA.
class GIA0210 : public GIATeste {
protected:
    // Turns one export into plain values, so a test can assert on a failure instead of being ended
    // by it. A SilentAbort leaves erro empty, while another std::exception leaves its text there;
    // gravado and the messages are read after the try block, so both paths fill them. The script
    // is declared before the window and therefore outlives it.
    Execucao gera0210(int empresa, qint64 apuracao, const QString& arquivo)
    {
        Execucao r;
        ui::DialogScript script;
        TF_ExportacaoNovaGIA0210 w(nullptr);
        w.v_empresa = empresa;
        w.v_id_apuracao = apuracao;
        w.v_data_inicial = QDate(2024, 1, 1);
        w.v_data_final = QDate(2024, 1, 31);
        w.v_arquivo = arquivo;
        try {
            w.B_VisualizaClick();
        } catch (const sql::SilentAbort&) {
        } catch (const std::exception& e) {
            r.erro = ui::ExceptionText(e);
        }
        r.gravado = w.ArquivoGravado;
        r.mensagens = script.Messages();
        return r;
    }
    // Matches by line prefix and keeps the file's order, so cr has to be the digits that open a
    // record; the same digits further along a line do not count.
    static QList<QByteArray> registros(const QByteArray& arquivo, const char* cr)
    {
        QList<QByteArray> r;
        for (const QByteArray& l : giateste::Linhas(arquivo))
            if (l.startsWith(cr))
                r << l;
        return r;
    }
};

// Amounts in the expected prefixes are in cents, zero-padded to 15 digits. In the import case 300,
// 300 and 54 become 000000000030000 twice and then 000000000005400. In the CR 05 case 12.34 on
// assessments 5000 and 5001 adds up to 24.68, hence 000000000002468, and the 99 on company 51's
// assessment stays out.
TEST_F(GIA0210, RulesOfTheVersionByTheirCases)
{
    const QByteArray z15(15, '0');
    struct Caso {
        const char* nome;
        // May hold several statements separated by semicolons; an empty string runs the case on
        // the fixture's own data.
        const char* ajuste;
        const char* registro;
        QList<QByteArray> esperado;  // the lines of that record, in order (prefixes)
    } casos[] = {
        {"the second code of the registration appears in CR 10; 5927 counts for a company of SP",
         "insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, serie,"
         " numero_documento, data_emissao, data_saida_entrada, id_entidade_dest, modelo, valor_total) values"
         " (1501, 51, 1, 1, 'A', '1', 501, '2024-01-20', '2024-01-20', 801, '55', 50);"
         "insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, cfop, valor_contabil, base_calculo_icms, valor_icms)"
         " values (501, 1501, 5102, 50, 50, 9)",
         "10", {"10110100", "10110200", "10210200", "10510200" "000000000105000", "10535300", "10592700", "10610200", "10610900"}},
        {"imports, exports and a document without a state count in CR 10: the state table has no \"EX\"",
         "insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, tipo_entidade, uf) values"
         " (806, 806, 'IMPORTER ABROAD', 'E', 'EX'), (807, 807, 'CONSUMIDOR SEM UF', 'F', null);"
         "insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, serie,"
         " numero_documento, data_emissao, data_saida_entrada, id_entidade_dest, modelo, valor_total) values"
         " (1502, 50, 0, 1, 'A', '1', 502, '2024-01-21', '2024-01-21', 806, '55', 300),"
         " (1503, 51, 1, 0, 'A', '1', 503, '2024-01-22', '2024-01-22', 806, '55', 700),"
         " (1504, 50, 1, 0, 'A', '1', 504, '2024-01-23', '2024-01-23', 807, '55', 20);"
         "insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, cfop, valor_contabil, base_calculo_icms, valor_icms)"
         " values (502, 1502, 3101, 300, 300, 54), (503, 1503, 7101, 700, 0, 0), (504, 1504, 5949, 20, 0, 0)",
         "10", {"10110100", "10110200", "10210200", "10310100" "000000000030000" "000000000030000" "000000000005400",
                "10510200", "10535300", "10592700", "10594900" "000000000002000", "10610200", "10610900",
                "10710100" "000000000070000"}},
        {"CR 18's invoice number has 9 digits", "", "18", {"18000000123"}},
        {"CR 05's balance comes from the company's own assessments of the period",
         "update torva_fis.apuracao_icms set saldo_credor_periodo_anterior = 12.34 where id_apuracao_icms in (5000, 5001);"
         "insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final,"
         " saldo_credor_periodo_anterior) values (5100, 51, 'P', '2024-01-01', '2024-01-31', 99)",
         "05", {QByteArray("05123456789110556667770001881012101012024010000000110") + "000000000002468"}},
        {"two items of one sub-item give one CR 20 with the summed value and counts",
         "insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor) values"
         " (57, 5000, 902, 25);"
         "insert into torva_fis.ressarcimento (id_ressarcimento, id_apuracao_icms_item, tipo_tabela, ie, nota_fiscal, valor) values"
         " (64, 57, 'Q25', '1', '9', 1)",
         "20", {"2000218000000000010000", "2000299000000000012345", "2000299000000000000550", "2000740"}},
        {"a historic outside the GIA or of the DIEF gives no CR 20",
         "update torva_fis.historico_icms set efd_gia = 0 where id_historico_icms = 903;"
         "update torva_fis.historico_icms set dief = 1 where id_historico_icms = 902",
         "20", {"2000299", "2000299"}},
        {"code 25: an output of electric energy",
         "update torva_nfe.item_nota set cfop = 5251 where id_item_nota = 1",
         "30", {"301100587", "302300587" + QByteArray("000000000025000"), "302500587" + QByteArray("000000000100000")}},
        {"the fifth kind takes another transport output of SP and leaves out what the CT-e kind takes",
         "update torva_nfe.nota_fiscal set tipo_documento = 1, emitente = 1, id_entidade_dest = 801 where id_nota_fiscal = 2001;"
         "update torva_nfe.item_nota set cfop = 5352 where id_item_nota = 21",
         "30", {"301100587", "302300587" + QByteArray("000000000065000")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // gtest has already run SetUp once before the body; it is repeated here so that a row
        // starts from the fixture's data and not from the previous row's adjustment.
        SetUp();
        if (*c.ajuste)
            exec(QString::fromUtf8(c.ajuste));
        const QString arquivo = caminho(QStringLiteral("gia-0210.txt"));
        const Execucao r = gera0210(50, 5000, arquivo);
        // A failed ASSERT returns from the whole test body, so the rows after it do not run.
        ASSERT_TRUE(r.gravado) << r.erro.toStdString();
        const QByteArray bytes = le(arquivo);
        const QList<QByteArray> linhas = registros(bytes, c.registro);
        // The sizes have to agree before the loop below, which indexes both lists with the same i.
        // The entire file is printed on a mismatch, since a missing line shows only there.
        ASSERT_EQ(linhas.size(), c.esperado.size()) << bytes.toStdString();
        // Only the start of a line is compared, so an expected value can stop at the record's key,
        // as "2000740" does, or go on into the amounts.
        for (int i = 0; i < linhas.size(); ++i)
            EXPECT_TRUE(linhas[i].startsWith(c.esperado[i])) << linhas[i].toStdString();
        EXPECT_EQ(giateste::ConfereContagens(bytes), QStringList());
        // This version is checked with 9, where the demo test passes 6 for the other exporter.
        EXPECT_EQ(giateste::ConfereLarguras(bytes, 9), QStringList());
    }
}

// The two invoices are dated so that the flag picks exactly one of them. Invoice 1 has its data_bl
// on 10 January but its data_averbacao_sd in February; invoice 2 has its data_bl in December and
// its data_averbacao_sd on 3 January. With the flag at 0 the first is expected, with 1 the second.
TEST_F(GIA0210, ExportDeclarationsByTheAssessmentsDate)
{
    exec(QStringLiteral(
        "update torva_mat.nota_saida set sequencial_pedido = 4001 where sequencial_nota_saida = 3001;"
        "update torva_ven.invoice set numero_declaracao_exp = '24/0123456-7', data_bl = '2024-01-10',"
        " data_averbacao_sd = '2024-02-02' where id_invoice = 1;"
        "update torva_ven.invoice set numero_declaracao_exp = '2400000001', data_bl = '2023-12-28',"
        " data_averbacao_sd = '2024-01-03' where id_invoice = 2;"
        "update torva_ven.container set sequencial_pedido = 4001 where id_container = 2"));
    // The data is not reset between the passes: the invoices stay as set above and only the flag
    // on assessment 5000 changes.
    for (int averbacao : {0, 1}) {
        SCOPED_TRACE(averbacao);
        exec(QStringLiteral("update torva_fis.apuracao_icms set utiliza_data_averbacao_1100 = %1 where id_apuracao_icms = 5000")
                 .arg(averbacao));
        const QString arquivo = caminho(QStringLiteral("gia-0210.txt"));
        const Execucao r = gera0210(50, 5000, arquivo);
        ASSERT_TRUE(r.gravado) << r.erro.toStdString();
        const QByteArray bytes = le(arquivo);
        // Whole lines are compared here, not prefixes. The declaration number loses its slash and
        // hyphen and is padded to 15 digits: 24/0123456-7 becomes 000002401234567 after the 31.
        EXPECT_EQ(registros(bytes, "31"),
                  QList<QByteArray>{averbacao ? QByteArray("31000002400000001") : QByteArray("31000002401234567")});
        EXPECT_EQ(giateste::ConfereContagens(bytes), QStringList());
    }
    // An assessment that does not exist gives no CR 31.
    const Execucao r = gera0210(50, 999999, caminho(QStringLiteral("sem.txt")));
    // Checked first, because an empty list of CR 31 lines proves something only if a file was
    // really written.
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    EXPECT_TRUE(registros(le(caminho(QStringLiteral("sem.txt"))), "31").isEmpty());
}

TEST_F(GIA0210, TheEntryIsRegisteredAndHoldsItsOwnWindowVariable)
{
    // Has to come before the lookup by name below, which relies on this registration.
    RegistraExportacaoNovaGIA0210();
    TContextoApuracao contexto;
    TCamposNovaGIA campos;
    campos.v_empresa = 50;
    campos.v_id_apuracao = 5000;
    campos.v_data_inicial = QDate(2024, 1, 1);
    campos.v_data_final = QDate(2024, 1, 31);
    campos.v_arquivo = caminho(QStringLiteral("NOVAGIA-01.txt"));
    ui::DialogScript script;
    EXPECT_TRUE(Fabricas::Busca<TExportacaoNovaGIA>(QStringLiteral("TF_ExportacaoNovaGIA0210"))(nullptr, contexto, campos,
                                                                                                TModoGIA::Visualiza));
    // After the call the global window variable must be null, so that nothing can reach the
    // factory's window through it later.
    EXPECT_EQ(F_ExportacaoNovaGIA0210, nullptr);
    EXPECT_EQ(script.Messages(), QStringList{QStringLiteral("Processamento Concluído!")});
    EXPECT_EQ(giateste::ConfereContagens(le(campos.v_arquivo)), QStringList());
}

}  // namespace
