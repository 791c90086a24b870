-- The FUNDEINFRA of the assessment: the value of its items per due date when the company pays it
-- by assessment, else an empty value with the due date the database computes for the period.
SELECT f.data_vencimento, f.valor, CAST(0 AS numeric) AS zero
FROM (
  SELECT 1 AS idx,
         COALESCE(i.data_vencimento,
                  pkg_apuracao_icms.calcula_vencimento_fundeinfra(CAST(:codigo_empresa AS integer),
                                                                   CAST(:data_final AS timestamp))) AS data_vencimento,
         SUM(i.valor) AS valor
  FROM torva_fis.apuracao_icms_item i
  WHERE i.id_apuracao_icms = :id_apuracao_icms
    AND i.origem = 'I'
    AND EXISTS (
      SELECT 1
      FROM torva_fis.v_nota_saida_icms s
      JOIN torva_fis.empresa e ON e.codigo_empresa = s.codigo_empresa
      JOIN torva_ven.categoria_ajustes_efd c ON c.sequencial_categoria_pedido = s.categoria
      WHERE s.codigo_empresa = :codigo_empresa
        AND s.data_emissao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
        AND s.situacao_nfe NOT IN ('C', 'G')
        AND c.finalidade = 'FI'
        AND c.uf = e.uf
        AND c.id_historico_icms = i.id_historico_icms
        AND trim(c.codigo_ajuste_doc_fiscal) = trim(i.codigo_ajuste))
    AND EXISTS (
      SELECT 1
      FROM torva_ven.parametros p
      WHERE p.codigo_empresa = :codigo_empresa
        AND p.recolhimento_fundeinfra = 'A'
        AND p.gerar_contribuicao_fundeinfra = 1)
  GROUP BY 2
  UNION ALL
  SELECT 2,
         pkg_apuracao_icms.calcula_vencimento_fundeinfra(CAST(:codigo_empresa AS integer), CAST(:data_final AS timestamp)),
         CAST(NULL AS numeric)
) f
ORDER BY f.idx, f.data_vencimento
LIMIT 1
