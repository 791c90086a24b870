-- 0015 before its registrations are chosen: the states in which the company is the ST
-- substitute. The period's notes of the listed companies (the run's month) that carry an item with an ST rate
-- (entries of the company's own issue by their booking date, exits by issue date), both under
-- categories switched for 0015, and neither cancelled, denied nor voided: such a note is no ST
-- operation and gives its state no E200. Each state takes the registration of the state's
-- substitute or, else, of a company of the group in that state: the registration on the note is
-- the participant's, no substitute's. One row per state, the substitute's before a company's,
-- then of its latest note (then the highest id), the registration without '.', '-' and '/'. The
-- company's own state is no other state: it never makes a 0015 line. Layout 002 writes these
-- rows as they are.
WITH lista AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
notas AS (
  SELECT nf.id_nota_fiscal, nf.uf_dest, nf.tipo_dest, nf.id_entidade_dest, nf.origem, nf.situacao, nf.emitente,
         nf.finalidade_emissao,
         torva_fis.efd_data_lancamento(nf.data_saida_entrada, nf.data_emissao, CAST(:cod_ver AS text)) AS data
  FROM pg_temp.efd_notas_mes nf
  JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = nf.categoria
  WHERE nf.tipo_documento = 0 AND nf.emitente = 0 AND nf.efd_lancada
    AND ca.efd_registro0015 = 1 AND ca.livro_fiscal = 1
  UNION ALL
  SELECT nf.id_nota_fiscal, nf.uf_dest, nf.tipo_dest, nf.id_entidade_dest, nf.origem, nf.situacao, nf.emitente,
         nf.finalidade_emissao,
         nf.data_emissao
  FROM pg_temp.efd_notas_mes nf
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
  WHERE nf.tipo_documento = 1 AND nf.efd_emitida
    AND ca.efd_registro0015 = 1 AND ca.livro_fiscal = 1
),
st AS (
  SELECT n.* FROM notas n
  WHERE torva_fis.efd_situacao_nota(n.situacao, n.emitente, n.finalidade_emissao) NOT IN ('02', '03', '04', '05')
    AND n.uf_dest IS DISTINCT FROM (SELECT e.uf FROM torva_fis.empresa e WHERE e.codigo_empresa = CAST(:codigo_empresa AS integer))
    AND EXISTS (SELECT 1 FROM pg_temp.efd_itens_mes it
                WHERE it.id_nota_fiscal = n.id_nota_fiscal AND it.aliquota_icms_st > 0)
),
inscricoes AS (
  SELECT 1 AS prioridade, n.*, s.inscricao_estadual AS inscricao
  FROM st n
  JOIN torva_fis.substituto_tributario s ON s.uf = n.uf_dest AND nullif(trim(s.inscricao_estadual), '') IS NOT NULL
  UNION ALL
  SELECT 2, n.*, e.inscricao_estadual
  FROM st n
  JOIN torva_fis.empresa e ON e.codigo_empresa IN (SELECT codigo_empresa FROM lista) AND e.uf = n.uf_dest
   AND nullif(trim(e.inscricao_estadual), '') IS NOT NULL
)
SELECT x.reg, x.uf_st, x.id_st, x.tipo_dest, x.id_entidade_dest, x.origem
FROM (SELECT DISTINCT ON (i.uf_dest)
             '0015' AS reg, i.uf_dest AS uf_st, translate(trim(i.inscricao), '.-/', '') AS id_st, i.tipo_dest,
             i.id_entidade_dest::text AS id_entidade_dest, i.origem
      FROM inscricoes i
      ORDER BY i.uf_dest, i.prioridade, i.data DESC, i.id_nota_fiscal DESC) x
ORDER BY x.uf_st
