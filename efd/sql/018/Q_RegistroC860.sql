-- C860: the electronic coupons of the companies of profile B or C of the registration group,
-- summed per model, SAT equipment and day. The first and last numbers are compared as numbers.
WITH cupons AS (
  SELECT DISTINCT n.id_nota_fiscal, trim(n.modelo) AS modelo, pv.sat_numero_serie_equipamento AS sat,
         n.data_emissao, n.codigo_empresa, substr(n.documento, 1, 9) AS numero
  FROM pg_temp.efd_mes n
  LEFT JOIN torva_mat.nota_saida ns ON ns.sequencial_nota_saida = n.sequencial_nota_saida
  LEFT JOIN torva_pdv.cupom cu ON cu.id_cupom = ns.id_cupom
  LEFT JOIN torva_fin.pdv pv ON pv.sequencial_pdv = cu.sequencial_pdv
  WHERE n.tipo_documento = 1 AND n.codigo_empresa = ANY(ARRAY(SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text))))
    AND n.data_emissao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
    AND n.registro_efd = 'C800'
    AND coalesce(nullif(trim(n.ind_perfil), ''), 'B') IN ('B', 'C')
), numerados AS (
  SELECT c.*, CASE WHEN c.numero ~ '^[0-9]+$' THEN CAST(c.numero AS numeric) END AS valor FROM cupons c
)
SELECT 'C860' AS reg,
       n.modelo AS cod_mod,
       n.sat AS nr_sat,
       torva_fis.efd_data(n.data_emissao) AS dt_doc,
       (array_agg(n.numero ORDER BY n.valor NULLS LAST, n.numero))[1] AS doc_ini,
       (array_agg(n.numero ORDER BY n.valor DESC NULLS LAST, n.numero DESC))[1] AS doc_fim,
       n.data_emissao AS data_emissao,
       n.codigo_empresa AS codigo_empresa
FROM numerados n
GROUP BY n.modelo, n.sat, n.data_emissao, n.codigo_empresa
ORDER BY n.data_emissao, n.sat, n.modelo, n.codigo_empresa
