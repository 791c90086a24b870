-- A stored item of the assessment, other than the one being edited, with the revenue code.
SELECT 1
  FROM torva_fis.dief_anexo_iii x
  JOIN torva_fis.dief_outras_obrigacoes o ON o.id_dief_outras_obrigacoes = x.id_dief_outras_obrigacoes
 WHERE x.id_apuracao_icms = :id_apuracao_icms AND o.codigo = :codigo
   AND x.id_dief_anexo_iii IS DISTINCT FROM :id_dief_anexo_iii
