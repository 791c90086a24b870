-- CFOPs of annex II's documents whose nature has no "Operação ST DIEF" while their participant
-- had ICMS ST in that direction in the period: such operations would vanish from 88-23.
SELECT DISTINCT trunc(d.cfop)::bigint::text COLLATE "C" AS cfop
  FROM documentos d
 WHERE d.operacao_st_dief IS NULL
   AND d.cfop IS NOT NULL
   AND EXISTS (SELECT 1 FROM documentos p
                WHERE p.natureza = d.natureza AND p.cpf_cnpj IS NOT DISTINCT FROM d.cpf_cnpj
               HAVING sum(p.valor_icms_st_total) > 0)
 ORDER BY 1
