-- The rate-differential input items of the assessment that the company books as C197 lines,
-- with the company's DIFAL obligation and revenue code of the book parameters (null without
-- parameters). An empty item code falls back to the category's, as a null one does.
SELECT COALESCE(SUM(TRUNC(ne.valor_icms_diferencial, 2)), 0) AS vl_icms,
       pl.codigo_receita_difal,
       pl.id_tabela_obrigacao_difal
FROM TORVA_FIS.V_NOTA_ENTRADA_ICMS ne
JOIN TORVA_MAT.CATEGORIA_NOTA_ENTRADA c ON ne.categoria = c.sequencial_categoria_entrada
JOIN TORVA_FIS.EMPRESA e ON e.codigo_empresa = ne.codigo_empresa
JOIN TORVA_FIS.APURACAO_ICMS a ON a.codigo_empresa = ne.codigo_empresa
LEFT JOIN TORVA_FIS.PARAMETRO_LIVROS pl ON pl.codigo_empresa = e.codigo_empresa
LEFT JOIN TORVA_FIS.TABELA_OBRIGACAO_ICMS o ON o.id_tabela_obrigacao_icms = pl.id_tabela_obrigacao_difal
WHERE a.id_apuracao_icms = :id_apuracao_icms
  AND e.gerar_registro_c197 = 1
  AND ne.cod_sit NOT IN ('02', '03', '04', '05')
  AND ne.diferencial_aliquota_icms > 0
  AND SUBSTR(TRIM(COALESCE(NULLIF(TRIM(ne.cod_ajuste_difal), ''), c.codigo_ajuste_dif_aliquota)), 3, 1) = '7'
  AND SUBSTR(TRIM(COALESCE(NULLIF(TRIM(ne.cod_ajuste_difal), ''), c.codigo_ajuste_dif_aliquota)), 4, 1) = '0'
  AND ne.data_saida_entrada BETWEEN a.data_inicial AND a.data_final
GROUP BY pl.codigo_receita_difal, pl.id_tabela_obrigacao_difal
