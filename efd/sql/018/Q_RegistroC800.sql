-- C800: the electronic coupons (CF-e SAT) of the companies of profile A of the registration group
-- issued in the period, one line per coupon; voided and denied ones left out (016 keeps them).
-- NR_SAT is the equipment of the point of sale that issued the note's coupon; CNPJ_CPF is empty
-- (016: the buyer's, unless the coupon was cancelled). 010 keeps a cancelled coupon's fields.
WITH itens AS (
  SELECT n.id_nota_fiscal, n.emitente, trim(n.modelo) AS modelo, n.cod_sit, n.situacao_nfe, n.documento,
         n.chave_acesso, n.data_emissao, n.valor_total, n.sequencial_nota_saida, n.valor_desconto, n.total_item,
         n.despesas_acessorias, n.valor_icms, n.valor_pis, n.valor_cofins, n.cpf_cnpj
  FROM pg_temp.efd_mes n
  WHERE n.tipo_documento = 1 AND n.codigo_empresa = ANY(ARRAY(SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text))))
    AND n.data_emissao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
    AND n.registro_efd = 'C800' /*SITUACOES-017(I)*/ AND n.cod_sit NOT IN ('04', '05') /*SITUACOES-017(F)*/
    AND coalesce(nullif(trim(n.ind_perfil), ''), 'B') = 'A'
), documentos AS (
  -- One row per coupon: the columns other than the sums are the coupon's own, the same on each
  -- of its items, so grouped by the coupon each is the least of its items' (texts compared byte
  -- by byte), not a sort on all of them.
  SELECT i.id_nota_fiscal, min(i.emitente) AS emitente, min(i.modelo COLLATE "C") COLLATE "default" AS modelo,
         min(i.cod_sit COLLATE "C") COLLATE "default" AS cod_sit,
         min(i.situacao_nfe COLLATE "C") COLLATE "default" AS situacao_nfe,
         min(i.documento COLLATE "C") COLLATE "default" AS documento,
         min(i.chave_acesso COLLATE "C") COLLATE "default" AS chave_acesso,
         min(i.data_emissao) AS data_emissao, min(i.valor_total) AS valor_total,
         min(i.sequencial_nota_saida) AS sequencial_nota_saida, min(i.cpf_cnpj COLLATE "C") COLLATE "default" AS cpf_cnpj,
         coalesce(sum(i.valor_desconto), 0) AS desconto, coalesce(sum(i.total_item), 0) AS soma_itens,
         coalesce(sum(i.despesas_acessorias), 0) AS despesas, coalesce(sum(i.valor_icms), 0) AS icms,
         coalesce(sum(i.valor_pis), 0) AS pis, coalesce(sum(i.valor_cofins), 0) AS cofins,
         /*CANCELADO-018(I)*/coalesce(min(i.situacao_nfe COLLATE "C"), ' ') = 'C'/*CANCELADO-018(F)*//*CANCELADO-010(R) false CANCELADO-010(R)*/ AS cancelado,
         min(i.cod_sit COLLATE "C") IN ('02', '03', '04', '05') AS sit_cancelada,
         min(i.cod_sit COLLATE "C") IN ('02', '03', '04', '05', '08') AS sem_valores
  FROM itens i
  GROUP BY i.id_nota_fiscal
)
SELECT 'C800' AS reg,
       d.modelo AS cod_mod,
       d.cod_sit AS cod_sit,
       substr(d.documento, 1, 9) AS num_cfe,
       CASE WHEN d.cancelado OR d.sit_cancelada THEN ' ' ELSE torva_fis.efd_data(d.data_emissao) END AS dt_doc,
       CASE WHEN d.cancelado OR d.sem_valores THEN ' ' ELSE torva_fis.efd_valor(d.valor_total) END AS vl_cfe,
       CASE WHEN d.cancelado OR d.sem_valores OR d.modelo = '65' THEN ' ' ELSE torva_fis.efd_valor(d.pis) END AS vl_pis,
       CASE WHEN d.cancelado OR d.sem_valores OR d.modelo = '65' THEN ' ' ELSE torva_fis.efd_valor(d.cofins) END AS vl_cofins,
       /*COMPRADOR-017(I)*/ ' ' /*COMPRADOR-017(F)*/
       /*COMPRADOR-016(R) CASE WHEN d.cancelado THEN ' ' ELSE coalesce(nullif(translate(d.cpf_cnpj, '.-/ ', ''), ''), ' ') END COMPRADOR-016(R)*/
         AS cnpj_cpf,
       pv.sat_numero_serie_equipamento AS nr_sat,
       CASE WHEN d.modelo IN ('01', '1B', '04') THEN ' '
            WHEN CAST(:data_inicial AS date) >= DATE '2012-04-01' OR d.emitente = 0 THEN d.chave_acesso
            ELSE ' ' END AS chv_cfe,
       CASE WHEN d.cancelado OR d.sem_valores THEN ' ' ELSE torva_fis.efd_valor(d.desconto) END AS vl_desc,
       CASE WHEN d.cancelado OR d.sem_valores THEN ' ' ELSE torva_fis.efd_valor(d.soma_itens) END AS vl_merc,
       CASE WHEN d.cancelado OR d.sem_valores THEN ' ' ELSE torva_fis.efd_valor(d.despesas) END AS vl_out_da,
       CASE WHEN d.cancelado OR d.sem_valores THEN ' ' ELSE torva_fis.efd_valor(d.icms) END AS vl_icms,
       CASE WHEN d.cancelado THEN ' ' ELSE '0' END AS vl_pis_st,
       CASE WHEN d.cancelado THEN ' ' ELSE '0' END AS vl_cofins_st,
       '#FIM#' AS fim,
       d.id_nota_fiscal AS id_nota_fiscal
FROM documentos d
LEFT JOIN torva_mat.nota_saida ns ON ns.sequencial_nota_saida = d.sequencial_nota_saida
LEFT JOIN torva_pdv.cupom cu ON cu.id_cupom = ns.id_cupom
LEFT JOIN torva_fin.pdv pv ON pv.sequencial_pdv = cu.sequencial_pdv
ORDER BY d.id_nota_fiscal
