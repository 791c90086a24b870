-- G130: for each G125 movement of a kind that has one (not 'BA'), the entry note through which the
-- asset was bought, its supplier as participant; SEQUENCIAL_NOTA_ENTRADA (not written) binds G140.
WITH pai AS (
  SELECT p.tipo_mov, p.id_bem, p.ordem
  FROM unnest(CAST(:tipo_mov AS text[]), CAST(:id_bem AS bigint[])) WITH ORDINALITY AS p(tipo_mov, id_bem, ordem)
)
SELECT DISTINCT 'G130' AS reg, '1' AS ind_emit, fo.id_entidade::text AS cod_part, trim(md.codigo) AS cod_mod,
       left(trim(ne.serie), 3) AS ser, left(ne.nota_entrada, 9) AS num_doc, ne.chave_acesso AS chv_nfe_cte,
       torva_fis.efd_data(ne.data_emissao) AS dt_doc, ne.sequencial_nota_entrada, p.ordem AS ordem_pai
FROM pai p
JOIN torva_fis.bem b ON b.id_bem = p.id_bem
JOIN torva_mat.item_entrada ie ON ie.sequencial_item_entrada = b.sequencial_item_entrada
JOIN torva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = ie.sequencial_nota_entrada
JOIN torva_mat.fornecedor fo ON fo.codigo_fornecedor = ne.codigo_fornecedor
JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = ne.sequencial_categoria_entrada
LEFT JOIN torva_fis.modelo_documento_efd md ON md.id_modelo_documento_efd = ca.id_modelo_documento_efd
WHERE p.tipo_mov IN ('SI', 'IM', 'IA', 'MC', 'AT', 'PE', 'OT')
ORDER BY ordem_pai, ne.sequencial_nota_entrada
