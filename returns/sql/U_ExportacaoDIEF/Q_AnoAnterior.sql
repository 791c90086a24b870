-- Previous-year amounts per DIEF code (88-13 expenses with :tipo 'D', 88-14/88-15 stock with 'E',
-- and the grids of "Ano Anterior"). The branch list (IN-list key 55) holds the codes of the
-- company's active branches and 0 for the head office; each mapped account of the registration
-- group adds its opening balance per listed branch and head office and the year's movement of
-- those same branches. Every code gives one row, 0 without accounts; TOTAL_ANTERIOR and
-- TOTAL_ATUAL sum all codes, stock code 3 left out.
WITH lista AS (
  SELECT numero FROM torva.clausula_in WHERE chave = 55
), filiais AS (
  SELECT f.id_filial
    FROM torva_fis.filial f
   WHERE f.codigo_empresa = :codigo_empresa AND f.ativo = 1 AND f.coligada = 0
     AND f.codigo_filial IN (SELECT numero FROM lista)
), estabelecimentos AS (
  SELECT id_filial FROM filiais
  UNION ALL
  SELECT 0 WHERE EXISTS (SELECT 1 FROM lista WHERE numero = 0)
), contas AS (
  SELECT d.codigo_despesa_dief AS codigo, c.codigo_conta_contabil
    FROM torva_fis.conta_contabil c
    JOIN torva_fis.despesas_contas_dief d ON d.codigo_conta_contabil = c.codigo_conta_contabil
    JOIN torva_fis.parametros_despesas_dief p ON p.codigo_despesa_dief = d.codigo_despesa_dief
   WHERE CAST(:tipo AS text) = 'D' AND c.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
     AND c.grupo_contas = '04' AND c.tipo_classificacao IN ('D', 'C')
  UNION ALL
  SELECT e.codigo_estoque_dief, c.codigo_conta_contabil
    FROM torva_fis.conta_contabil c
    JOIN torva_fis.estoque_contas_dief e ON e.codigo_conta_contabil = c.codigo_conta_contabil
    JOIN torva_fis.parametros_estoque_dief p ON p.codigo_estoque_dief = e.codigo_estoque_dief
   WHERE CAST(:tipo AS text) = 'E' AND c.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
     AND c.grupo_contas = '01' AND c.tipo_classificacao = 'A'
), saldos AS (
  SELECT k.codigo,
         coalesce((SELECT sum(pkg_conta_contabil.saldo_anterior(k.codigo_conta_contabil, :data_inicial,
                                                                 s.id_filial + 1))
                     FROM estabelecimentos s), 0) AS abertura,
         coalesce((SELECT sum(coalesce(m.total_debito, 0) - coalesce(m.total_credito, 0))
                     FROM torva_fis.saldo_conta m
                    WHERE m.codigo_conta_contabil = k.codigo_conta_contabil
                      AND m.data BETWEEN :data_inicial AND :data_final
                      AND coalesce(m.id_filial, 0) IN (SELECT id_filial FROM estabelecimentos)), 0) AS movimento
    FROM contas k
), codigos AS (
  SELECT id, despesa AS descricao FROM torva_fis.v_despesas_dief WHERE CAST(:tipo AS text) = 'D'
  UNION ALL
  SELECT id, estoque FROM torva_fis.v_estoque_dief WHERE CAST(:tipo AS text) = 'E'
), valores AS (
  SELECT c.id, c.descricao,
         coalesce((SELECT sum(s.abertura) FROM saldos s WHERE s.codigo = c.id), 0) AS saldo_anterior,
         coalesce((SELECT sum(s.abertura + s.movimento) FROM saldos s WHERE s.codigo = c.id), 0) AS saldo_atual
    FROM codigos c
)
SELECT id, descricao, saldo_anterior, saldo_atual,
       sum(CASE WHEN CAST(:tipo AS text) = 'E' AND id = 3 THEN 0 ELSE saldo_anterior END) OVER () AS total_anterior,
       sum(CASE WHEN CAST(:tipo AS text) = 'E' AND id = 3 THEN 0 ELSE saldo_atual END) OVER () AS total_atual
  FROM valores
 ORDER BY id
