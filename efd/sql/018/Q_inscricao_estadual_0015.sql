-- The states in which the company is the ST substitute: documents of the registration group with
-- an ST rate (entries not issued by the company, by the later of entry and issue date; exits by
-- issue date; a cancelled, denied or voided one is no ST operation and gives its state no E200),
-- each with the registration of the state's substitute or of a company of the group in that
-- state. One row per state: the substitute's registration before a company's, then the
-- lowest document. The company's own state is no other state: it never makes a 0015 line, and
-- its documents (most of them) are left out before they are told apart.
WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
docs AS (
  SELECT DISTINCT v.id_nota_fiscal, v.uf, v.tipo_entidade, v.id_entidade, v.origem
  FROM pg_temp.efd_mes v
  WHERE v.tipo_documento = 0 AND v.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND v.aliquota_icms_st > 0
    AND v.emitente = 0
    AND v.cod_sit NOT IN ('02', '03', '04', '05')
    AND greatest(v.data_saida_entrada, v.data_emissao) BETWEEN :data_inicial AND :data_final
    AND v.uf IS DISTINCT FROM (SELECT e.uf FROM torva_fis.empresa e WHERE e.codigo_empresa = :codigo_empresa)
  UNION
  SELECT DISTINCT v.id_nota_fiscal, v.uf, v.tipo_entidade, v.id_entidade, v.origem
  FROM pg_temp.efd_mes v
  WHERE v.tipo_documento = 1 AND v.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND v.aliquota_icms_st > 0
    AND v.cod_sit NOT IN ('02', '03', '04', '05')
    AND v.data_emissao BETWEEN :data_inicial AND :data_final
    AND v.uf IS DISTINCT FROM (SELECT e.uf FROM torva_fis.empresa e WHERE e.codigo_empresa = :codigo_empresa)
),
inscricoes AS (
  SELECT 1 AS prioridade, d.*, s.inscricao_estadual AS inscricao
  FROM docs d
  JOIN torva_fis.substituto_tributario s ON s.uf = d.uf AND nullif(trim(s.inscricao_estadual), '') IS NOT NULL
  UNION ALL
  SELECT 2, d.*, e.inscricao_estadual
  FROM docs d
  JOIN torva_fis.empresa e ON e.codigo_empresa IN (SELECT codigo_empresa FROM grupo) AND e.uf = d.uf
   AND nullif(trim(e.inscricao_estadual), '') IS NOT NULL
)
SELECT DISTINCT ON (i.uf)
       i.uf AS uf_st,
       translate(trim(i.inscricao), '.-/', '') AS id_st,
       i.tipo_entidade AS tipo_dest,
       i.id_entidade AS id_entidade_dest,
       i.origem AS origem
FROM inscricoes i
WHERE i.uf IS DISTINCT FROM (SELECT e.uf FROM torva_fis.empresa e WHERE e.codigo_empresa = :codigo_empresa)
ORDER BY i.uf, i.prioridade, i.id_nota_fiscal
