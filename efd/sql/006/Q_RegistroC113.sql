-- C113 of layout 006: a return names itself, written up to "#FIM#": the C100 document's own
-- input rows of origin 'DS' and output rows of origin 'DE', with its operation, emitter,
-- participant, model, series, number, date and key, from the run's month (pg_temp.efd_mes), by
-- the documents' ids.
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
  WHERE p.id IS NOT NULL
), referidos AS (
  SELECT d.ordem, 1 AS fonte, r.id_nota_fiscal AS id_ref, r.tipo_documento AS ind_oper, r.emitente AS ind_emit,
         r.id_entidade::text AS cod_part, coalesce(trim(r.modelo), '55') AS cod_mod, r.serie, r.documento,
         r.data_emissao, CASE WHEN coalesce(trim(r.modelo), '55') = '55' THEN r.chave_acesso END AS chave,
         'ENTRADA' AS descricao
  FROM docs d
  JOIN pg_temp.efd_mes r ON r.tipo_documento = 0 AND r.id_nota_fiscal = d.id AND r.origem = 'DS'
  WHERE r.id_nota_fiscal = ANY(CAST(:id_nota_fiscal AS bigint[]))
  UNION
  SELECT d.ordem, 4, r.id_nota_fiscal, r.tipo_documento, r.emitente, r.id_entidade::text, coalesce(trim(r.modelo), '55'),
         r.serie, r.documento, r.data_emissao, r.chave_acesso, 'SAIDAS'
  FROM docs d
  JOIN pg_temp.efd_mes r ON r.tipo_documento = 1 AND r.id_nota_fiscal = d.id AND r.origem = 'DE'
  WHERE r.id_nota_fiscal = ANY(CAST(:id_nota_fiscal AS bigint[]))
)
SELECT 'C113' AS reg,
       r.ind_oper AS ind_oper,
       r.ind_emit AS ind_emit,
       coalesce(r.cod_part, ' ') AS cod_part,
       r.cod_mod AS cod_mod,
       coalesce(r.serie, ' ') AS ser,
       ' ' AS sub,
       substr(r.documento, 1, 9) AS num_doc,
       torva_fis.efd_data(r.data_emissao) AS dt_doc,
       coalesce(r.chave, ' ') AS chv_doce,
       '#FIM#' AS fim,
       r.descricao AS descricao,
       r.ordem AS ordem_pai
FROM referidos r
ORDER BY r.ordem, r.fonte, r.id_ref, r.documento, r.serie
