-- Type 71: the registration group's outputs flagged for types 70 and 71, one row per document:
-- those linked to a CT-e with an order category (value: the invoice's total, else the summed
-- accounting value; model "1" when none; raw registration and series) and those without a CT-e
-- (summed accounting value; registration digits; series without "D"); a cancelled or denied one
-- is worth 0. Nothing in GRF mode (the flag bound here is the non-GRF one). TIPO_MOV and
-- SEQUENCIAL_NOTA feed the side file.
WITH itens AS (
  SELECT s.*, (c.sequencial_nota_saida IS NOT NULL) AS com_cte
    FROM torva_fis.v_nota_saida_icms s
    LEFT JOIN torva_fis.cte c ON c.sequencial_nota_saida = s.sequencial_nota
   WHERE s.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
     AND s.data_emissao BETWEEN :data_inicial AND :data_final
     AND s.registro_70 = 1
     AND s.registro_71 = 1
     AND (coalesce(CAST(:uf AS text), '') = '' OR s.uf = CAST(:uf AS text))
     AND CAST(:saida AS text) = 'S'
     AND CAST(:registro_88_grf AS integer) = 1
)
SELECT i.id_nota_fiscal, i.data_emissao AS data, i.uf, i.tipo_entidade, i.documento,
       CASE WHEN i.com_cte THEN coalesce(i.modelo, '1') ELSE i.modelo END AS modelo,
       CASE WHEN i.com_cte THEN left(torva.so_numero(i.cpf_cnpj), 14) ELSE torva.so_numero(i.cpf_cnpj) END AS cpf_cnpj,
       CASE WHEN i.com_cte THEN i.rg_inscricao ELSE torva.so_numero(i.rg_inscricao) END AS rg_inscricao,
       i.serie, i.serie AS serie_transporte,
       CASE WHEN i.com_cte THEN i.serie ELSE replace(i.serie, 'D', '') END AS serie_nota,
       CASE WHEN coalesce(i.situacao_nfe, ' ') IN ('C', 'G') THEN 0
            WHEN i.com_cte THEN coalesce(max(i.valor_total), sum(coalesce(i.valor_contabil, 0)))
            ELSE sum(coalesce(i.valor_contabil, 0)) END AS valor,
       'SAIDA' AS tipo_mov, i.sequencial_nota
  FROM itens i
 WHERE NOT i.com_cte
    OR EXISTS (SELECT 1 FROM torva_ven.categoria_pedido cp WHERE cp.sequencial_categoria_pedido = i.categoria)
 GROUP BY i.id_nota_fiscal, i.data_emissao, i.uf, i.tipo_entidade, i.documento, i.modelo, i.cpf_cnpj, i.rg_inscricao,
          i.serie, i.situacao_nfe, i.com_cte, i.sequencial_nota
 ORDER BY i.data_emissao, i.documento, i.id_nota_fiscal
