-- The FUNDERSUL items of the assessment with the company's obligation and revenue code ('90' and
-- '910' when the company has no book parameters).
SELECT i.data_vencimento,
       i.valor,
       COALESCE(p.id_tabela_obrigacao_fundersul, 90) AS id_tabela_obrigacao_icms,
       COALESCE(p.codigo_receita_fundersul, '910') AS codigo_receita_efd,
       CAST(0 AS numeric) AS zero,
       i.id_apuracao_icms_item
FROM torva_fis.apuracao_icms_item i
JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms AND h.efd_gia = 1
JOIN torva_fis.apuracao_icms a ON a.id_apuracao_icms = i.id_apuracao_icms
LEFT JOIN LATERAL (
  SELECT l.id_tabela_obrigacao_fundersul, l.codigo_receita_fundersul
  FROM torva_fis.parametro_livros l
  WHERE l.codigo_empresa = a.codigo_empresa
  ORDER BY l.id_parametro_livro
  LIMIT 1
) p ON true
WHERE i.id_apuracao_icms = :id_apuracao_icms AND i.origem = 'U'
ORDER BY i.id_apuracao_icms_item
