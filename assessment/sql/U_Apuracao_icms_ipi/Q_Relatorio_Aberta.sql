-- The figures of the ICMS and IPI books of an open assessment: the record window's summary
-- (its statement, read from its own file, stands in the marker below), with the company and the assessment's id.
-- One row; none when the assessment is not the company's.
SELECT 7 AS RESUMO_CFOP, 0 AS DEBITO_IMPOSTO, 1 AS CREDITO_IMPOSTO, 2 AS APURACAO_SALDOS,
       3 AS QUEBRA_OUTROS_DEBITOS, 4 AS QUEBRA_OUTROS_CREDITOS, 5 AS QUEBRA_ESTORNO_CREDITOS,
       6 AS QUEBRA_ESTORNO_DEBITOS,
       upper(session_user::text) AS USUARIO,
       e.razao_social AS RAZAO_SOCIAL,
       translate(trim(e.cgc), '.-/\;', '') AS CGC,
       translate(trim(e.inscricao_estadual), '.-/\;', '') AS INSCRICAO_ESTADUAL,
       a.id_apuracao_icms AS ID_APURACAO_ICMS,
       r.*
  FROM torva_fis.apuracao_icms a
  JOIN torva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa
  CROSS JOIN (
{RESUMO}
  ) r
 WHERE a.id_apuracao_icms = :ID_APURACAO
   AND a.codigo_empresa = :CODIGO_EMPRESA
