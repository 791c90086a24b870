-- CR 18: the exempt sales to the free-trade zones of one CFOP text and state code, one row per
-- document.
SELECT s.id_nota_fiscal,
       s.documento,
       s.data_emissao,
       s.valor_total,
       translate(coalesce(s.cpf_cnpj, ''), '.-/', '') AS cnpj_dest,
       coalesce(s.codigo_domicilio_tributario, 0) AS municipio_dest
FROM torva_fis.v_nota_saida_icms s
JOIN torva_mat.estado e ON e.uf = s.uf
WHERE s.codigo_empresa = :codigo_empresa
  AND s.data_emissao BETWEEN :data_inicial AND :data_final
  AND coalesce(s.situacao_nfe, '') NOT IN ('C', 'G')
  AND coalesce(s.isenta_valor_contabil, 0) <> 1
  AND s.cfop > 6000 AND s.cfop < 7000
  AND substr(trunc(s.cfop)::bigint::text, 1, 4) NOT IN ('6107', '6108')
  AND CASE WHEN s.cfop = trunc(s.cfop) THEN trunc(s.cfop)::bigint::text ELSE to_char(s.cfop, 'FM9999.0') END = :cfop
  AND e.codigo_uf_gia IN (1, 3, 4, 23, 24)
  AND e.codigo_uf_gia = :uf
  AND s.codigo_domicilio_tributario IN (1, 105, 107, 255, 307, 605, 615, 9841, 9843, 9847, 99998, 301, 99999)
  AND s.valor_icms_isentas > 0
GROUP BY s.id_nota_fiscal, s.documento, s.data_emissao, s.valor_total, s.cpf_cnpj, s.codigo_domicilio_tributario
ORDER BY lpad(coalesce(s.documento, ''), 20, '0'), s.id_nota_fiscal
