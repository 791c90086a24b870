-- D160: the sender and the recipient of the goods of an output transport document, not
-- cancelled, once per distinct pair; both entities and their postal-code cities are needed.
-- The pair's ids bind its D162 lines.
-- The document's lines are the run's month's (pg_temp.efd_mes): its parent is a D100 of the month.
WITH notas AS (
  SELECT DISTINCT p.ordem, s.id_nota_fiscal, s.sequencial_nota_saida
  FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
  JOIN pg_temp.efd_mes s ON s.id_nota_fiscal = p.id AND s.tipo_documento = 1
  WHERE coalesce(s.situacao_nfe, ' ') NOT IN ('C', 'G')
), pares AS (
  SELECT DISTINCT n.ordem, n.id_nota_fiscal, f.id_entidade_remetente, f.id_entidade_destinatario
  FROM notas n
  JOIN torva_pec.frete_ctrc f ON f.sequencial_nota_saida_frete = n.sequencial_nota_saida
), pessoas AS (
  SELECT e.id_entidade,
         substr(regexp_replace(coalesce(e.cpf_cnpj, ''), '[.\-/ ]', '', 'g'), 1, 14) AS documento,
         CASE WHEN e.tipo_entidade = 'J' THEN
           nullif(substr(regexp_replace(coalesce(e.rg_inscricao, ''), '[.\-/ ]', '', 'g'), 1, 14), 'ISENTO') END AS ie,
         lpad(c.codigo_municipio_ibge::text, 7, '0') AS municipio
  FROM torva_ven.entidade e
  JOIN torva_fin.cep cp ON replace(cp.cep, '-', '') = replace(e.cep, '-', '')
  JOIN torva_fin.cidade c ON c.id_cidade = cp.codigo_cidade
  WHERE e.id_entidade IN (SELECT id_entidade_remetente FROM pares UNION SELECT id_entidade_destinatario FROM pares)
)
SELECT 'D160' AS reg,
       NULL::text AS despacho,
       nullif(r.documento, '') AS cnpj_cpf_rem,
       nullif(r.ie, '') AS ie_rem,
       r.municipio AS cod_mun_ori,
       nullif(d.documento, '') AS cnpj_cpf_dest,
       nullif(d.ie, '') AS ie_dest,
       d.municipio AS cod_mun_dest,
       p.id_nota_fiscal AS id_nota_fiscal,
       p.id_entidade_remetente AS id_entidade_remetente,
       p.id_entidade_destinatario AS id_entidade_destinatario,
       p.ordem AS ordem_pai
FROM pares p
JOIN pessoas r ON r.id_entidade = p.id_entidade_remetente
JOIN pessoas d ON d.id_entidade = p.id_entidade_destinatario
ORDER BY p.ordem, p.id_entidade_remetente, p.id_entidade_destinatario
