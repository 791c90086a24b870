-- The group's input items whose book date (the later of entry and issue) falls in the month: the
-- document's registration by its digits, its state in upper case (empty when it has none),
-- whether that is another state of the state table, its detail type (listed, and with the
-- default for an unlisted CFOP) and the rural setting of its company (printed in the books
-- when it has no parameters).
SELECT v.codigo_empresa, v.id_nota_fiscal, v.id_item_nota,
       coalesce(torva.so_numero(v.inscricao_empresa), '') AS inscricao,
       upper(trim(coalesce(v.uf, ''))) AS uf,
       coalesce(upper(trim(v.uf)) <> (SELECT upper(trim(e.uf)) FROM torva_fis.empresa e WHERE e.codigo_empresa = :codigo_empresa)
                AND upper(trim(v.uf)) IN (SELECT upper(trim(s.uf)) FROM torva_mat.estado s), false) AS outro_estado,
       trunc(v.cfop)::integer AS cfop,
       d.tipo AS tipo_listado,
       coalesce(d.exterior, false) AS exterior,
       coalesce(d.tipo, CASE WHEN trunc(v.cfop)::integer / 1000 = 3 THEN '06' ELSE '09' END) AS tipo,
       coalesce(v.situacao_nfe, '') AS situacao_nfe,
       coalesce(v.isenta_valor_contabil, 0) AS isenta_valor_contabil,
       coalesce(v.origem, '') AS origem,
       coalesce(p.imprime_imposto_livros, 1) AS imprime_imposto_livros,
       coalesce(v.imprime_nota_devolucao, 0) AS imprime_nota_devolucao,
       coalesce(v.valor_contabil, 0) AS valor_contabil,
       coalesce(v.base_calculo_icms, 0) AS base_calculo_icms,
       coalesce(v.valor_icms_isentas, 0) AS valor_icms_isentas,
       coalesce(v.valor_icms_outras, 0) AS valor_icms_outras,
       coalesce(v.total_item, 0) AS total_item,
       coalesce(v.base_calculo_icms_st, 0) AS base_calculo_icms_st,
       coalesce(v.valor_icms_st, 0) AS valor_icms_st
  FROM torva_fis.v_nota_entrada_icms v
  LEFT JOIN torva_pec.parametros p ON p.codigo_empresa = v.codigo_empresa
  LEFT JOIN detalhamento d ON d.lado = 'E' AND trunc(v.cfop) BETWEEN d.de AND d.ate
 WHERE v.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
   AND greatest(v.data_saida_entrada, v.data_emissao) BETWEEN :data_inicial AND :data_final
