-- The DIFAL book of an open assessment: the record window's per-state DIFAL summary (its statement,
-- read from its own file, origin 'D'), with the company.
SELECT r.*, r.devolucao_difal AS VALOR_DEVOLUCAO_DIFAL,
       upper(session_user::text) AS USUARIO,
       e.razao_social AS RAZAO_SOCIAL,
       translate(trim(e.cgc), '.-/\;', '') AS CGC,
       translate(trim(e.inscricao_estadual), '.-/\;', '') AS INSCRICAO_ESTADUAL
  FROM (
{RESUMO}
  ) r
  JOIN torva_fis.apuracao_icms a ON a.id_apuracao_icms = r.id_apuracao_icms
  JOIN torva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa
 ORDER BY r.uf, r.id_apuracao_difal
