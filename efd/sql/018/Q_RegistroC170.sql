-- C170: the items of a document whose items are declared, cancelled documents left out, with a
-- quantity above zero at three decimals. NUM_ITEM numbers the kept items in item order. Each
-- parent's id reads its lines of the run's month (pg_temp.efd_mes) through the document's index,
-- so a batch costs the same whatever the month.
-- The values are rounded to their decimals; 015 truncates them first (the inputs' PIS and
-- COFINS values excepted), so that rounding keeps them as they are.
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
), itens AS (
  -- One probe of the month per parent for its inputs and outputs alike: the side's own values
  -- are chosen on the line (the outputs' item value carries the freight; the inputs' PIS base
  -- and value are zero when absent).
  SELECT d.ordem, n.tipo_documento AS saida, n.id_item_nota, n.modelo, n.codigo_produto, n.codigo_material, n.quantidade,
         n.unidade_medida,
         CASE WHEN n.tipo_documento = 1 THEN coalesce(n.total_item, 0) + coalesce(n.valor_frete, 0) ELSE n.total_item END AS valor_item,
         n.valor_desconto, n.ind_mov, n.cst_icms, n.cfop, n.base_calculo_icms, n.aliquota_icms, n.valor_icms,
         n.base_calculo_icms_st, n.aliquota_icms_st, n.valor_icms_st, n.cst_ipi, n.base_calculo_ipi, n.aliquota_ipi,
         n.vlr_ipi_item, n.cst_pis,
         CASE WHEN n.tipo_documento = 0 THEN coalesce(n.base_calculo_pis, 0) ELSE n.base_calculo_pis END AS base_calculo_pis,
         n.aliquota_pis,
         CASE WHEN n.tipo_documento = 0 THEN coalesce(n.valor_pis, 0) ELSE n.valor_pis END AS valor_pis,
         n.cst_cofins, n.base_calculo_cofins, n.aliquota_cofins, n.valor_cofins, n.cod_cta_item
  FROM docs d
  JOIN pg_temp.efd_mes n ON n.id_nota_fiscal = d.id AND n.tipo_documento IN (0, 1)
  WHERE n.gerarregistroitem = 1 AND n.cod_sit NOT IN ('02', '03', '04', '05')
), materiais AS MATERIALIZED (
  -- The cleaned name of each material of the batch, cleaned once per material rather than once
  -- per line (the accents' translation is the costliest field of the line), as one map from the
  -- material's code: a line finds its name by a search of the map's sorted keys, whatever the
  -- number of materials, where a join would compare each line with every material of the batch.
  SELECT jsonb_object_agg(pr.codigo_material::text,
                          trim(torva.tira_acento(translate(coalesce(pr.descricao, pr.nome), chr(13) || chr(10) || chr(9), '')))) AS nomes
  FROM pg_temp.efd_materiais pr
  WHERE pr.codigo_material IN (SELECT i.codigo_material FROM itens i)
)/*TRUNCA-015(R) , truncados AS (
  SELECT i.ordem, i.saida, i.id_item_nota, i.modelo, i.codigo_produto, i.codigo_material, i.quantidade, i.unidade_medida,
         i.valor_item, trunc(i.valor_desconto, 2) AS valor_desconto, i.ind_mov, i.cst_icms, i.cfop,
         trunc(i.base_calculo_icms, 2) AS base_calculo_icms, trunc(i.aliquota_icms, 2) AS aliquota_icms,
         trunc(i.valor_icms, 2) AS valor_icms, trunc(i.base_calculo_icms_st, 2) AS base_calculo_icms_st,
         trunc(i.aliquota_icms_st, 2) AS aliquota_icms_st, trunc(i.valor_icms_st, 2) AS valor_icms_st, i.cst_ipi,
         trunc(i.base_calculo_ipi, 2) AS base_calculo_ipi, trunc(i.aliquota_ipi, 2) AS aliquota_ipi,
         trunc(i.vlr_ipi_item, 2) AS vlr_ipi_item, i.cst_pis, trunc(i.base_calculo_pis, 2) AS base_calculo_pis,
         trunc(i.aliquota_pis, 4) AS aliquota_pis, CASE WHEN i.saida = 1 THEN trunc(i.valor_pis, 2) ELSE i.valor_pis END AS valor_pis,
         i.cst_cofins, trunc(i.base_calculo_cofins, 2) AS base_calculo_cofins, trunc(i.aliquota_cofins, 4) AS aliquota_cofins,
         CASE WHEN i.saida = 1 THEN trunc(i.valor_cofins, 2) ELSE i.valor_cofins END AS valor_cofins, i.cod_cta_item
  FROM itens i
) TRUNCA-015(R)*/, linhas AS (
  -- The CFOP's text once for the two fields that write it; the map of names read once for the
  -- batch (a value of the statement), not joined to every line.
  SELECT i.*, trunc(i.quantidade, 3) AS quantidade_truncada, trunc(i.cfop)::text AS cfop_texto,
         (SELECT pr.nomes FROM materiais pr) ->> i.codigo_material::text AS descr_compl,
         row_number() OVER (PARTITION BY i.ordem ORDER BY i.id_item_nota) AS num_item
  FROM /*TRUNCA-018(I)*/ itens /*TRUNCA-018(F)*/ /*TRUNCA-015(R) truncados TRUNCA-015(R)*/ i
  WHERE trunc(i.quantidade, 3) > 0
)
SELECT 'C170' AS reg,
       l.num_item AS num_item,
       -- An item without product is the material's, as in 0200 (outputs too: the field is required).
       coalesce(l.codigo_produto, 'M' || l.codigo_material::text) AS cod_item,
       l.descr_compl AS descr_compl,
       replace(CAST(l.quantidade_truncada AS numeric(20, 5))::text, '.', ',') AS qtd,
       trim(l.unidade_medida) AS unid,
       torva_fis.efd_valor(coalesce(l.valor_item, 0)) AS vl_item,
       torva_fis.efd_valor_arredondado(coalesce(l.valor_desconto, 0)) AS vl_desc,
       /*IND-MOV-018(I)*/coalesce(l.ind_mov, 1)/*IND-MOV-018(F)*//*IND-MOV-011(R) 1 IND-MOV-011(R)*/ AS ind_mov,
       lpad(l.cst_icms::text, 3, '0') AS cst_icms,
       l.cfop_texto AS cfop,
       l.cfop_texto AS cod_nat,
       torva_fis.efd_valor_arredondado(coalesce(l.base_calculo_icms, 0)) AS vl_bc_icms,
       torva_fis.efd_valor_arredondado(coalesce(l.aliquota_icms, 0)) AS aliq_icms,
       torva_fis.efd_valor_arredondado(coalesce(l.valor_icms, 0)) AS vl_icms,
       torva_fis.efd_valor_arredondado(coalesce(l.base_calculo_icms_st, 0)) AS vl_bc_icms_st,
       torva_fis.efd_valor_arredondado(coalesce(l.aliquota_icms_st, 0)) AS aliq_st,
       torva_fis.efd_valor_arredondado(CASE WHEN coalesce(l.base_calculo_icms_st, 0) <> 0 THEN coalesce(l.valor_icms_st, 0) ELSE 0 END) AS vl_icms_st,
       '0' AS ind_apur,
       lpad(l.cst_ipi::text, 2, '0') AS cst_ipi,
       ' ' AS cod_enq,
       torva_fis.efd_valor_arredondado(coalesce(l.base_calculo_ipi, 0)) AS vl_bc_ipi,
       torva_fis.efd_valor_arredondado(coalesce(l.aliquota_ipi, 0)) AS aliq_ipi,
       torva_fis.efd_valor_arredondado(coalesce(l.vlr_ipi_item, 0)) AS vl_ipi,
       lpad(l.cst_pis::text, 2, '0') AS cst_pis,
       torva_fis.efd_valor_arredondado(coalesce(l.base_calculo_pis, 0)) AS vl_bc_pis,
       replace(round(coalesce(l.aliquota_pis, 0), 4)::text, '.', ',') AS aliq_pis,
       ' ' AS quant_bc_pis,
       ' ' AS aliq_pis,
       torva_fis.efd_valor_arredondado(coalesce(l.valor_pis, 0)) AS vl_pis,
       lpad(l.cst_cofins::text, 2, '0') AS cst_cofins,
       torva_fis.efd_valor_arredondado(coalesce(l.base_calculo_cofins, 0)) AS vl_bc_cofins,
       replace(round(coalesce(l.aliquota_cofins, 0), 4)::text, '.', ',') AS aliq_cofins,
       ' ' AS quant_bc_cofins,
       ' ' AS aliq_cofins,
       torva_fis.efd_valor_arredondado(coalesce(l.valor_cofins, 0)) AS vl_cofins,
       /*COD-CTA-018(I)*/coalesce(l.cod_cta_item, ' ')/*COD-CTA-018(F)*//*COD-CTA-011(R) ' ' COD-CTA-011(R)*/ AS cod_cta,
       '0,00' AS vl_abat_nt,
       l.id_item_nota AS id_item_nota,
       CASE WHEN trim(l.modelo) = '01' THEN l.id_item_nota END AS id_item_c172,
       l.ordem AS ordem_pai
FROM linhas l
-- The order NUM_ITEM is numbered in (an item is once in its document): the rows come out of the
-- numbering already in it, with no sort of the formatted lines.
ORDER BY l.ordem, l.id_item_nota
