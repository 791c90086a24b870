#pragma once
// The month's read of the generation against the invoice views: the rows the read leaves in its
// work table must be, as a multiset, the rows the views give under the steps' conditions (the
// views define the documents' derived values; the read takes them from the tables for speed).

#include "PgHelpers.h"

#include <string>
#include <utility>
#include <vector>

namespace apuracaotest {

// The views' rows of companies `empresas` (an integer[] literal, e.g. "{10}") from `ini` to `fim`,
// selected as the steps select them, into the transaction's table ref_mes.
inline std::string linhasDasVisoes(const std::string& empresas, const std::string& ini, const std::string& fim) {
    const std::string e = "'" + empresas + "'::integer[]", i = "DATE '" + ini + "'", f = "DATE '" + fim + "'";
    return R"SQL(
CREATE TEMP TABLE ref_mes (LIKE pg_temp.apuracao_mes) ON COMMIT DROP;
INSERT INTO ref_mes
SELECT 'S', s.codigo_empresa, s.data_emissao, s.documento, s.cfop, s.categoria, s.uf, s.cod_sit, s.situacao_nfe, s.valor_contabil,
       s.base_calculo_icms, s.valor_icms, s.valor_desoneracao_icms, s.valor_credito_presumido,
       s.id_historico_cred_presumido, s.cod_ajuste_credito_presumido, s.cod_ajuste_presumido_apuracao,
       s.valor_estorno_debito_indevido, s.gera_estorno_debito_indevido, s.valor_fundersul, NULL, NULL, NULL,
       s.valor_icms_st, s.valor_icms_inter_destino_total, s.valor_icms_inter_rem_total, s.valor_combate_pobreza_total
  FROM torva_fis.v_nota_saida_icms s
 WHERE s.codigo_empresa = ANY ()SQL" + e + R"SQL()
   AND s.data_emissao BETWEEN )SQL" + i + " AND " + f + R"SQL(
   AND s.cod_sit NOT IN ('02', '03', '04', '05')
   AND (s.valor_credito_presumido > 0 OR (s.gera_estorno_debito_indevido = 1 AND s.valor_estorno_debito_indevido > 0)
        OR s.valor_fundersul <> 0 OR s.valor_icms_st <> 0
        OR s.valor_icms_inter_destino_total <> 0 OR s.valor_icms_inter_rem_total <> 0 OR s.valor_combate_pobreza_total <> 0
        OR s.categoria IN (SELECT a.sequencial_categoria_pedido FROM torva_ven.categoria_ajustes_efd a));
INSERT INTO ref_mes
SELECT 'E', n.codigo_empresa, n.data_saida_entrada, n.documento, n.cfop, n.categoria, n.uf, n.cod_sit, n.situacao_nfe, n.valor_contabil,
       n.base_calculo_icms, n.valor_icms, n.valor_desoneracao_icms, n.valor_credito_presumido,
       n.id_historico_cred_presumido, n.cod_ajuste_credito_presumido, n.cod_ajuste_presumido_apuracao, NULL, NULL, NULL,
       n.diferencial_aliquota_icms, n.valor_icms_diferencial, n.cod_ajuste_difal,
       n.valor_icms_st, n.valor_icms_inter_destino_total, n.valor_icms_inter_rem_total, n.valor_combate_pobreza_total
  FROM torva_fis.v_nota_entrada_icms n
  LEFT JOIN torva_mat.categoria_nota_entrada c ON c.sequencial_categoria_entrada = n.categoria
 WHERE n.codigo_empresa = ANY ()SQL" + e + R"SQL()
   AND n.data_saida_entrada BETWEEN )SQL" + i + " AND " + f + R"SQL(
   AND n.cod_sit NOT IN ('02', '03', '04', '05')
   AND (n.valor_credito_presumido > 0 OR n.diferencial_aliquota_icms > 0 OR c.estorna_credito_gado = 1
        OR (n.valor_icms_st <> 0
            AND trunc(n.cfop) IN (1410, 1411, 1414, 1415, 1660, 1661, 1662, 2410, 2411, 2414, 2415, 2660, 2661, 2662, 1603, 2603))
        OR (trunc(n.cfop) IN (1201, 1202, 1203, 1204, 1410, 1411, 2201, 2202, 2203, 2204, 2410, 2411, 3201, 3202)
            AND (n.valor_icms_inter_destino_total <> 0 OR n.valor_icms_inter_rem_total <> 0 OR n.valor_combate_pobreza_total <> 0)));
)SQL";
}

// Reads the month as the generation does and compares it with the views' rows: the lines on one
// side only ("read " or "views " and the row), and the number of the views' rows. With `entre`,
// the transaction reads the month, runs `entre` and reads it again, as a later step would.
inline std::pair<std::vector<std::string>, long> diferencasDoMes(dbtest::Connection& c, const std::string& empresas,
                                                                 const std::string& ini, const std::string& fim,
                                                                 const std::string& entre = "") {
    const std::string ler = "SELECT pkg_apuracao_icms.carrega_mes('" + empresas + "'::integer[], DATE '" + ini + "', DATE '" + fim + "');";
    c.exec("BEGIN;" + (entre.empty() ? "" : ler + entre + ";") + ler + linhasDasVisoes(empresas, ini, fim));
    std::vector<std::string> out;
    for (const auto& r : c.rows("SELECT 'read ' || x::text FROM (SELECT * FROM pg_temp.apuracao_mes EXCEPT ALL SELECT * FROM ref_mes) x "
                                "UNION ALL SELECT 'views ' || y::text FROM (SELECT * FROM ref_mes EXCEPT ALL SELECT * FROM pg_temp.apuracao_mes) y "
                                "ORDER BY 1"))
        out.push_back(*r[0]);
    const long n = std::stol(*c.value("SELECT count(*) FROM ref_mes"));
    c.exec("ROLLBACK");
    return {out, n};
}

// Loads an EFD run's month (torva_fis.efd_carrega_mes of company `empresa`, scope `escopo`, from
// `ini` to `fim`) and compares its table with the invoice views' lines of the same companies and
// dates, column for column: the lines on one side only ("month " or "views " and the row), a
// column whose type differs ("type " and both types), and the number of the views' lines.
inline std::pair<std::vector<std::string>, long> diferencasDoMesEFD(dbtest::Connection& c, const std::string& empresa,
                                                                    const std::string& escopo, const std::string& ini,
                                                                    const std::string& fim) {
    c.exec("BEGIN; CALL torva_fis.efd_carrega_mes(" + empresa + ", '" + escopo + "', DATE '" + ini + "', DATE '" + fim + "')");
    const std::string colunas = *c.value("SELECT string_agg(quote_ident(attname), ', ' ORDER BY attnum) FROM pg_attribute "
                                         "WHERE attrelid = 'pg_temp.efd_mes'::regclass AND attnum > 0 AND NOT attisdropped");
    c.exec("CREATE TEMP TABLE ref_efd_mes ON COMMIT DROP AS SELECT " + colunas +
           " FROM (SELECT * FROM torva_fis.v_nota_entrada_icms UNION ALL SELECT * FROM torva_fis.v_nota_saida_icms) v"
           " WHERE v.codigo_empresa IN (SELECT torva_fis.grupo_empresas(" + empresa + ", '" + escopo + "'))"
           "   AND (v.data_saida_entrada BETWEEN DATE '" + ini + "' AND DATE '" + fim + "'"
           "        OR v.data_emissao BETWEEN DATE '" + ini + "' AND DATE '" + fim + "')");
    std::vector<std::string> out;
    for (const auto& r : c.rows(
             "SELECT 'month ' || x::text FROM (SELECT * FROM pg_temp.efd_mes EXCEPT ALL SELECT * FROM ref_efd_mes) x "
             "UNION ALL SELECT 'views ' || y::text FROM (SELECT * FROM ref_efd_mes EXCEPT ALL SELECT * FROM pg_temp.efd_mes) y "
             "UNION ALL SELECT 'type ' || m.attname || ' ' || format_type(m.atttypid, m.atttypmod) || ' ' || format_type(r.atttypid, r.atttypmod) "
             "  FROM pg_attribute m JOIN pg_attribute r ON r.attrelid = 'ref_efd_mes'::regclass AND r.attnum = m.attnum "
             " WHERE m.attrelid = 'pg_temp.efd_mes'::regclass AND m.attnum > 0 "
             "   AND (m.attname, m.atttypid, m.atttypmod, m.attcollation) IS DISTINCT FROM (r.attname, r.atttypid, r.atttypmod, r.attcollation) "
             "ORDER BY 1"))
        out.push_back(*r[0]);
    const long n = std::stol(*c.value("SELECT count(*) FROM ref_efd_mes"));
    c.exec("ROLLBACK");
    return {out, n};
}

// The inputs' rate differential of company `empresa` from `ini` to `fim` as an EFD run reads it
// (torva_fis.efd_difal_entrada with the run's month of the group, scope "R", from `mesIni` to
// `mesFim`) against the invoice views' (the three-argument form): the rows on one side only
// ("month " or "views " and the row), and the number of the views' rows.
inline std::pair<std::vector<std::string>, long> diferencasDoDifalEFD(dbtest::Connection& c, const std::string& empresa,
                                                                      const std::string& ini, const std::string& fim,
                                                                      const std::string& mesIni, const std::string& mesFim) {
    c.exec("BEGIN; CALL torva_fis.efd_carrega_mes(" + empresa + ", 'R', DATE '" + mesIni + "', DATE '" + mesFim + "')");
    const std::string periodo = empresa + ", DATE '" + ini + "', DATE '" + fim + "'";
    c.exec("CREATE TEMP TABLE ref_difal ON COMMIT DROP AS SELECT * FROM torva_fis.efd_difal_entrada(" + periodo + ")");
    c.exec("CREATE TEMP TABLE mes_difal ON COMMIT DROP AS SELECT * FROM torva_fis.efd_difal_entrada(" + periodo +
           ", ARRAY(SELECT torva_fis.grupo_empresas(" + empresa + ", 'R')), DATE '" + mesIni + "', DATE '" + mesFim + "')");
    std::vector<std::string> out;
    for (const auto& r : c.rows("SELECT 'month ' || x::text FROM (SELECT * FROM mes_difal EXCEPT ALL SELECT * FROM ref_difal) x "
                                "UNION ALL SELECT 'views ' || y::text FROM (SELECT * FROM ref_difal EXCEPT ALL SELECT * FROM mes_difal) y "
                                "ORDER BY 1"))
        out.push_back(*r[0]);
    const long n = std::stol(*c.value("SELECT count(*) FROM ref_difal"));
    c.exec("ROLLBACK");
    return {out, n};
}

}  // namespace apuracaotest
