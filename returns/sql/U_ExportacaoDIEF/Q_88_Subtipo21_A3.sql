-- Annex III items (88-21), in the order they were typed.
SELECT a.data_inicial, o.codigo, x.valor, x.ressarcimento, x.valor_total, x.id_dief_anexo_iii
  FROM torva_fis.dief_anexo_iii x
  JOIN torva_fis.apuracao_icms a ON a.id_apuracao_icms = x.id_apuracao_icms
  LEFT JOIN torva_fis.dief_outras_obrigacoes o ON o.id_dief_outras_obrigacoes = x.id_dief_outras_obrigacoes
 WHERE x.id_apuracao_icms = :id_apuracao_icms
 ORDER BY x.id_dief_anexo_iii
