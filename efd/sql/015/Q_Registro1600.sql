-- 1600: the card receipts of the company's point-of-sale coupons of the period (the whole last
-- day), active or, outside the NFC-e contingency, denied: per card operator's entity, the
-- credit and the debit totals as plain numbers. COD_PART is the entity's 0150 code; receipts of
-- an operator without entity make one line with an empty COD_PART.
SELECT '1600' AS reg,
       e.id_entidade AS cod_part,
       sum(CASE WHEN t.tipo_credito_debito = 'C' THEN r.valor ELSE 0 END) AS tot_credito,
       sum(CASE WHEN t.tipo_credito_debito = 'D' THEN r.valor ELSE 0 END) AS tot_debito
FROM torva_pdv.cupom c
JOIN torva_pdv.cupom_recebimento r ON r.id_cupom = c.id_cupom
JOIN torva_pdv.cartao_tarifa t ON t.id_cartao_tarifa = r.id_cartao_tarifa
JOIN torva_pdv.cartao_operadora o ON o.id_cartao_operadora = t.id_cartao_operadora
LEFT JOIN torva_ven.entidade e ON e.id_entidade = o.id_entidade
WHERE c.codigo_empresa = CAST(:codigo_empresa AS integer)
  AND c.data_emissao >= :data_inicial AND c.data_emissao < CAST(:data_final AS date) + 1
  AND (c.situacao = 'A' OR (c.situacao = 'D' AND coalesce(c.tipo_emissao_nfce, 0) <> 1))
GROUP BY e.id_entidade
ORDER BY e.id_entidade NULLS LAST
