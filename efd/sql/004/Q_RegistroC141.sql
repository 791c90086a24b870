-- C141: the instalment of the C140 title: its number among the titles of the same output
-- documents (a receivable title) or of the same entry document with due dates (a payable
-- title; one without due dates is instalment 1), numbered by due date, then key.
WITH pais AS (
  SELECT p.chave, p.tipo, p.nota, p.ordem
  FROM unnest(CAST(:chave AS bigint[]), CAST(:tipo AS text[]), CAST(:id_nota_fiscal AS bigint[]))
       WITH ORDINALITY AS p(chave, tipo, nota, ordem)
), receber AS (
  SELECT p.ordem, p.chave, p.nota, tr.sequencial_titulo_receber AS titulo, tr.data_vencimento, tr.valor,
         row_number() OVER (PARTITION BY p.ordem ORDER BY tr.data_vencimento, tr.sequencial_titulo_receber) AS num_parc
  FROM pais p
  JOIN (SELECT DISTINCT r1.sequencial_titulo_receber AS dado, r2.sequencial_titulo_receber AS irmao
        FROM torva_fin.relacionamento_titulo_receber r1
        JOIN torva_fin.relacionamento_titulo_receber r2 ON r2.sequencial_nota_saida = r1.sequencial_nota_saida
        WHERE r1.sequencial_titulo_receber = ANY(CAST(:chave AS bigint[]))) rel ON rel.dado = p.chave
  JOIN torva_fin.titulo_receber tr ON tr.sequencial_titulo_receber = rel.irmao
  WHERE p.tipo = 'R'
), pagar AS (
  SELECT p.ordem, p.chave, p.nota, tp.sequencial_titulo_pagar AS titulo, tp.data_vencimento, tp.valor,
         CASE WHEN EXISTS (SELECT 1 FROM torva_mat.vencimentos_nota v WHERE v.sequencial_nota_entrada = dado.sequencial_nota_entrada)
              THEN row_number() OVER (PARTITION BY p.ordem ORDER BY tp.data_vencimento, tp.sequencial_titulo_pagar)
              ELSE 1 END AS num_parc
  FROM pais p
  JOIN torva_fin.titulo_pagar dado ON dado.sequencial_titulo_pagar = p.chave
  JOIN torva_fin.titulo_pagar tp ON tp.sequencial_nota_entrada = dado.sequencial_nota_entrada
  WHERE p.tipo = 'P'
), parcelas AS (
  SELECT r.ordem, r.nota, r.num_parc, r.data_vencimento, r.valor FROM receber r WHERE r.titulo = r.chave
  UNION ALL
  SELECT g.ordem, g.nota, g.num_parc, g.data_vencimento, g.valor FROM pagar g
  WHERE g.titulo = g.chave
)
SELECT 'C141' AS reg, pa.num_parc::text AS num_parc, torva_fis.efd_data(pa.data_vencimento) AS dt_vcto,
       torva_fis.efd_valor(pa.valor) AS vl_parc, pa.ordem AS ordem_pai
FROM parcelas pa
JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = pa.nota
LEFT JOIN torva_mat.categoria_nota_entrada ce ON nf.tipo_documento = 0 AND ce.sequencial_categoria_entrada = nf.categoria
LEFT JOIN torva_ven.categoria_pedido cp ON nf.tipo_documento = 1 AND cp.sequencial_categoria_pedido = nf.categoria
WHERE coalesce(ce.efd_registroc141, cp.efd_registroc141) = 1 AND coalesce(ce.livro_fiscal, cp.livro_fiscal) = 1
ORDER BY pa.ordem
