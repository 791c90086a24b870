-- The group's output items issued in the month, as the inputs read, with the counterpart's class
-- (non-contributor: a natural person, abroad, or a registration reading "I..." such as "ISENTO").
SELECT v.codigo_empresa, v.id_nota_fiscal, v.id_item_nota,
       coalesce(torva.so_numero(v.inscricao_empresa), '') AS inscricao,
       upper(trim(coalesce(v.uf, ''))) AS uf,
       coalesce(upper(trim(v.uf)) <> (SELECT upper(trim(e.uf)) FROM torva_fis.empresa e WHERE e.codigo_empresa = :codigo_empresa)
                AND upper(trim(v.uf)) IN (SELECT upper(trim(s.uf)) FROM torva_mat.estado s), false) AS outro_estado,
       (v.tipo_entidade IN ('F', 'E') OR upper(trim(v.rg_inscricao)) LIKE 'I%') IS TRUE AS nao_contribuinte,
       trunc(v.cfop)::integer AS cfop,
       d.tipo AS tipo_listado,
       coalesce(d.exterior, false) AS exterior,
       coalesce(d.tipo, CASE WHEN trunc(v.cfop)::integer / 1000 = 7 THEN '04' ELSE '07' END) AS tipo,
       coalesce(v.situacao_nfe, '') AS situacao_nfe,
       coalesce(v.isenta_valor_contabil, 0) AS isenta_valor_contabil,
       coalesce(v.valor_contabil, 0) AS valor_contabil,
       coalesce(v.base_calculo_icms, 0) AS base_calculo_icms,
       coalesce(v.valor_icms_isentas, 0) AS valor_icms_isentas,
       coalesce(v.valor_icms_outras, 0) AS valor_icms_outras,
       coalesce(v.base_calculo_icms_st, 0) AS base_calculo_icms_st,
       coalesce(v.valor_icms_st, 0) AS valor_icms_st
  FROM torva_fis.v_nota_saida_icms v
  LEFT JOIN detalhamento d ON d.lado = 'S' AND trunc(v.cfop) BETWEEN d.de AND d.ate
 WHERE v.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
   AND v.data_emissao BETWEEN :data_inicial AND :data_final
