// The README's generation sequence over the demo months: every company's assessment of January
// to March 2024 generates, a re-run changes nothing, and the meat plant of Mato Grosso do Sul
// gets its presumed-credit and FUNDERSUL items; the month's read gives the invoice views' rows.

#include "LeituraMes.h"
#include "PgHelpers.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The generation of one assessment, as the README shows it (one transaction, generation order).
std::string sequencia(const std::string& empresa, const std::string& id, const std::string& ini, const std::string& fim) {
    const std::string a = empresa + ", DATE '" + ini + "', DATE '" + fim + "', " + id + ", 0";
    return "BEGIN;"
           "CALL pkg_apuracao_icms.apurar_feef(" + a + ", 1);"
           "CALL pkg_apuracao_icms.apurar_fundersul(" + a + ", 1);"
           "CALL pkg_apuracao_icms.apurar_fundeinfra(" + a + ", NULL);"
           "CALL pkg_apuracao_icms_st.apurar_icms_st(" + id + ");"
           "CALL pkg_apuracao_difal.apurar_difal(" + id + ");"
           "CALL pkg_apuracao_icms.gerar_apuracao_icms(" + a + ", 1);"
           "COMMIT;";
}

TEST(ApuracaoDemo, TheDemoMonthsGenerate) {
    testsupport::TestDatabase db;
    const std::string cmd = std::string("'") + APURACAO_SOURCE_DIR + "/db/demo/generate' '" + db.conninfo() + "' --scale 40 >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    dbtest::Connection c{db.connect()};
    const auto todas = c.rows("SELECT codigo_empresa::text, id_apuracao_icms::text, data_inicial::text, data_final::text "
                              "FROM torva_fis.apuracao_icms WHERE tipo = 'P' ORDER BY data_inicial, codigo_empresa");
    ASSERT_FALSE(todas.empty());
    // each company's month, and the whole group's quarter, read as the invoice views give it
    long linhasDifal = 0;
    for (const auto& r : todas) {
        EXPECT_EQ(apuracaotest::diferencasDoMes(c, "{" + *r[0] + "}", *r[2], *r[3]).first, std::vector<std::string>{})
            << "company " << *r[0] << " " << *r[2];
        // and the EFD run's month of the company's registration group
        EXPECT_EQ(apuracaotest::diferencasDoMesEFD(c, *r[0], "R", *r[2], *r[3]).first, std::vector<std::string>{})
            << "company " << *r[0] << " " << *r[2];
        // the inputs' rate differential read from that month, and from the views for a period
        // that starts before the month the run holds
        const auto [soDifal, difal] = apuracaotest::diferencasDoDifalEFD(c, *r[0], *r[2], *r[3], *r[2], *r[3]);
        EXPECT_EQ(soDifal, std::vector<std::string>{}) << "company " << *r[0] << " " << *r[2];
        linhasDifal += difal;
        EXPECT_EQ(apuracaotest::diferencasDoDifalEFD(c, *r[0], "2023-12-01", *r[3], *r[2], *r[3]).first, std::vector<std::string>{})
            << "company " << *r[0] << " " << *r[2];
    }
    EXPECT_GT(linhasDifal, 0);
    const auto [so, linhas] = apuracaotest::diferencasDoMes(c, "{1,2,3,4,5,6,7}", "2024-01-01", "2024-03-31");
    EXPECT_EQ(so, std::vector<std::string>{});
    EXPECT_GT(linhas, 0);
    auto gerarTodas = [&] {
        for (const auto& r : todas) {
            try {
                c.exec(sequencia(*r[0], *r[1], *r[2], *r[3]));
            } catch (const std::runtime_error& e) {
                c.exec("ROLLBACK");
                ADD_FAILURE() << "company " << *r[0] << " " << *r[2] << ": " << e.what();
            }
        }
    };
    const std::string foto =
        "SELECT md5(string_agg(x, ';' ORDER BY x)) FROM ("
        " SELECT 'i' || id_apuracao_icms_item || ':' || id_apuracao_icms || ':' || valor || ':' || coalesce(codigo_ajuste, '') AS x FROM torva_fis.apuracao_icms_item"
        " UNION ALL SELECT 's' || id_apuracao_icms_st || ':' || uf || ':' || imposto_recolher || ':' || saldo_credor_transportar FROM torva_fis.apuracao_icms_st"
        " UNION ALL SELECT 'd' || id_apuracao_difal || ':' || uf || origem || ':' || imposto_recolher || ':' || saldo_credor_transportar FROM torva_fis.apuracao_difal) s";
    gerarTodas();
    const auto antes = c.value(foto);
    gerarTodas();
    EXPECT_EQ(c.value(foto), antes);

    // the meat plant (company 3, MS): presumed credit and FUNDERSUL in every month
    EXPECT_EQ(c.value("SELECT count(DISTINCT a.id_apuracao_icms) FROM torva_fis.apuracao_icms a JOIN torva_fis.apuracao_icms_item i USING (id_apuracao_icms) "
                      "WHERE a.codigo_empresa = 3 AND i.automatico = 1 AND i.origem = 'M' AND i.tipo_ajuste IS NULL AND i.valor > 0"),
              "3");
    EXPECT_EQ(c.value("SELECT count(DISTINCT a.id_apuracao_icms) FROM torva_fis.apuracao_icms a JOIN torva_fis.apuracao_icms_item i USING (id_apuracao_icms) "
                      "WHERE a.codigo_empresa = 3 AND i.origem = 'U' AND i.id_historico_icms = 8 AND i.valor > 0"),
              "3");
}

}  // namespace
