-- 1601: the card and payment-instrument operations of the companies that report them. Card
-- receipts of the group's coupons of the period (the whole last day), active or, outside the
-- NFC-e contingency, denied: per card operator and intermediary. Credit bank movements of the
-- period with a historic the company lists and an origin its switches enable: per bank agency,
-- the gross receipts plus the movement's own value (none for receivables), when above 0.
-- For 017 only receivables count, with their gross receipts. COD_PART is the 0150 code: the operator's and the intermediary's entity, the agency's CNPJ
-- digits for a bank. The sum is the sales value (TOT_VS); other operations (TOT_OUTROS) are
-- none, so the sum is not declared twice. 016 has the card receipts alone, of every company of
-- the group.
WITH grupo AS (
  SELECT g AS codigo_empresa
  FROM torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text)) g
  JOIN torva_fis.empresa e ON e.codigo_empresa = g/*AGENCIAS-018(I)*/ AND e.gerar_registro_1601 = 1/*AGENCIAS-018(F)*/
), cartoes AS (
  SELECT o.id_entidade AS cod_part,
         (SELECT min(x.id_entidade) FROM torva_ven.entidade x
          WHERE nullif(torva.so_numero(cp.cnpj_intermediador), '') IS NOT NULL
            AND torva.so_numero(x.cpf_cnpj) = torva.so_numero(cp.cnpj_intermediador)) AS cod_part2,
         cp.cnpj_intermediador,
         r.valor
  FROM torva_pdv.cupom c
  JOIN torva_pdv.cupom_recebimento r ON r.id_cupom = c.id_cupom AND r.id_cartao_tarifa IS NOT NULL
  JOIN torva_pdv.cartao_tarifa t ON t.id_cartao_tarifa = r.id_cartao_tarifa
  JOIN torva_pdv.cartao_operadora o ON o.id_cartao_operadora = t.id_cartao_operadora
  LEFT JOIN LATERAL (SELECT min(ns.sequencial_categoria_pedido) AS categoria FROM torva_mat.nota_saida ns
                     WHERE ns.id_cupom = c.id_cupom) ns ON true
  LEFT JOIN torva_pdv.categoria_pedido cp ON cp.sequencial_categoria_pedido = ns.categoria
  WHERE c.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND c.data_emissao >= :data_inicial AND c.data_emissao < CAST(:data_final AS date) + 1
    AND (c.situacao = 'A' OR (c.situacao = 'D' AND coalesce(c.tipo_emissao_nfce, 0) <> 1))
), movimentos AS (
  SELECT ag.cnpj,
         coalesce((SELECT sum(rt.valor_bruto) FROM torva_fin.recebimento_titulo rt
                   WHERE rt.sequencial_movimento_bancario = m.sequencial_movimento_bancario), 0)
         + coalesce((SELECT sum(rc.valor_bruto) FROM torva_fin.recebimento_titulo_cheque rc
                     WHERE rc.sequencial_movimento_bancario = m.sequencial_movimento_bancario), 0)
         /*BANCO-018(I)*/ + CASE WHEN m.origem = 'R' THEN 0 ELSE coalesce(m.valor, 0) END /*BANCO-018(F)*/ AS valor
  FROM torva_fin.movimento_bancario m
  JOIN torva_fin.especie_movimento em ON em.codigo_especie_movimento = m.codigo_especie_movimento AND em.tipo = 'C'
  JOIN torva_fis.empresa e ON e.codigo_empresa = m.codigo_empresa
  JOIN torva_fis.empresa_historico_bancario_efd h ON h.codigo_empresa = m.codigo_empresa
                                                 AND h.codigo_historico_bancario = m.codigo_historico
  JOIN torva_fin.conta_corrente cc ON cc.sequencial_conta_corrente = m.sequencial_conta_corrente
  JOIN torva_fin.agencia ag ON ag.sequencial_agencia = cc.sequencial_agencia
  WHERE m.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND m.data >= :data_inicial AND m.data < CAST(:data_final AS date) + 1
    AND /*BANCO-018(I)*/ ((m.origem = 'B' AND e.mov_manuais_1601 = 1) OR (m.origem = 'R' AND e.mov_receber_1601 = 1)
         OR (m.origem = 'O' AND e.mov_contra_partida_1601 = 1) OR (m.origem = 'C' AND e.mov_extrato_1601 = 1)) /*BANCO-018(F)*/
        /*BANCO-017(R) m.origem = 'R' BANCO-017(R)*/
), linhas AS (
  SELECT c.cod_part::numeric AS cod_part, c.cod_part2::numeric AS cod_part2, sum(c.valor) AS total, c.cnpj_intermediador
  FROM cartoes c
  GROUP BY c.cod_part, c.cod_part2, c.cnpj_intermediador
  /*AGENCIAS-018(I)*/
  UNION ALL
  SELECT CAST(nullif(torva.so_numero(m.cnpj), '') AS numeric), NULL, sum(m.valor), NULL
  FROM movimentos m
  GROUP BY torva.so_numero(m.cnpj)
  HAVING sum(m.valor) > 0
  /*AGENCIAS-018(F)*/
)
SELECT '1601' AS reg,
       l.cod_part AS cod_part_ip,
       l.cod_part2 AS cod_part_it,
       torva_fis.efd_numero(l.total) AS tot_vs,
       '0' AS tot_iss,
       '0' AS tot_outros,
       l.cnpj_intermediador AS cnpj_intermediador
FROM linhas l
ORDER BY l.cod_part, l.cod_part2 NULLS FIRST, l.cnpj_intermediador NULLS FIRST
