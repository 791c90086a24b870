-- 0205: the earlier description of each item of a batch of 0200 lines (:cod_item in their
-- order), from the change log of the product's descriptions or of the material's name: the
-- earliest change of the period whose previous value differs from the new one. DT_INI is the
-- day that previous value was set, when the log shows it inside the period, else the product's
-- creation, else the period's start; DT_FIM the day of the change.
WITH pais AS (
  SELECT p.cod_item, p.ordem
  FROM unnest(CAST(:cod_item AS varchar[])) WITH ORDINALITY AS p(cod_item, ordem)
),
mudancas AS (
  SELECT DISTINCT ON (pa.ordem) pa.ordem, pa.cod_item, l.valor_anterior, l.data, l.tabela, l.chave
  FROM pais pa
  JOIN torva.parametro_log l
    ON ((upper(l.tabela) = 'TORVA_VEN.PRODUTO' AND upper(l.campo) IN ('DESCRICAO', 'DESCRICAO_FATURAMENTO', 'DESCRICAO_EXPORTACAO')
         AND trim(l.chave) = pa.cod_item)
     OR (upper(l.tabela) = 'TORVA_MAT.MATERIAL' AND upper(l.campo) = 'NOME' AND 'M' || trim(l.chave) = pa.cod_item))
  WHERE l.data >= CAST(:data_inicial AS date) AND l.data < CAST(:data_final AS date) + 1
    AND l.valor_anterior IS DISTINCT FROM l.valor_novo
  ORDER BY pa.ordem, l.data, l.valor_anterior
)
SELECT '0205' AS reg,
       coalesce(nullif(trim(m.valor_anterior), ''), 'SEM DESCRICAO ANTERIOR') AS descr_ant_item,
       torva_fis.efd_data(coalesce(
         (SELECT min(a.data) FROM torva.parametro_log a
          WHERE a.tabela = m.tabela AND a.chave = m.chave AND a.valor_novo = m.valor_anterior
            AND a.data >= CAST(:data_inicial AS date) AND a.data <= m.data)::date,
         (SELECT min(p.data_criacao) FROM torva_ven.produto p
          WHERE upper(m.tabela) = 'TORVA_VEN.PRODUTO' AND p.codigo_produto = m.cod_item)::date,
         CAST(:data_inicial AS date))) AS dt_ini,
       torva_fis.efd_data(m.data::date) AS dt_fim,
       ' ' AS cod_ant_item,
       m.ordem AS ordem_pai
FROM mudancas m
ORDER BY m.ordem
