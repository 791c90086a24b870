-- C160: the carrier of a model-01 or 04 exit of a category writing C160 in the book: no
-- participant when the recipient is a transport company's own number (a missing number matching
-- a missing one, as the older files wrote it); the first line only is written.
-- The parent's note is read from the run's month (pg_temp.efd_notas_mes).
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
  WHERE p.id IS NOT NULL
)
SELECT 'C160' AS reg,
       CASE WHEN translate(nf.cnpj_cpf_dest, '.-/', '') IS NOT DISTINCT FROM
                 (CASE WHEN em.ramo_atividade = 'TRAN' THEN translate(em.cgc, '.-/', '') END)
            THEN NULL ELSE nf.id_entidade_dest::text END AS cod_part,
       nf.placa AS veic_id, torva_fis.efd_numero(nf.quantidade_volumes) AS qtd_vol,
       torva_fis.efd_valor(nf.peso_bruto) AS peso_brt, torva_fis.efd_valor(nf.peso_liquido) AS peso_liq,
       nf.uf_placa AS uf_id, d.ordem AS ordem_pai
FROM docs d
JOIN pg_temp.efd_notas_mes nf ON nf.id_nota_fiscal = d.id AND nf.tipo_documento = 1
JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
LEFT JOIN torva_fis.empresa em ON em.codigo_empresa = nf.codigo_empresa
WHERE ca.efd_registroc160 = 1 AND ca.livro_fiscal = 1
ORDER BY d.ordem
