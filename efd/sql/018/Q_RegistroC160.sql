-- C160: the carrier of an output of model 01 or 04, cancelled ones left out; the first line only
-- is written. The company's own transport (a carrier of activity TRAN with the company's CNPJ)
-- has no participant. CODIGO_PARTICIPANTE (null when there is none) feeds the participant list.
-- 009 writes the stored number of volumes as it is.
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
  WHERE p.id IS NOT NULL
), linhas AS (
  SELECT DISTINCT d.ordem, n.id_entidade, n.placa, n.uf_placa, n.quantidade_volumes, n.peso_bruto, n.peso_liquido,
         (en.ramo_atividade = 'TRAN' AND torva.so_numero(en.cpf_cnpj) = torva.so_numero(n.cnpj_empresa)) AS proprio
  FROM docs d
  JOIN pg_temp.efd_mes n ON n.tipo_documento = 1 AND n.id_nota_fiscal = d.id
  LEFT JOIN torva_ven.entidade en ON en.id_entidade = n.id_entidade
  WHERE trim(n.modelo) IN ('01', '04')
    /*SITUACAO-018(I)*/AND n.cod_sit <> '02'/*SITUACAO-018(F)*/
)
SELECT 'C160' AS reg,
       CASE WHEN coalesce(l.proprio, false) THEN ' ' ELSE coalesce(l.id_entidade::text, ' ') END AS cod_part,
       coalesce(l.placa, ' ') AS veic_id,
       /*ARREDONDA-018(I)*/round(/*ARREDONDA-018(F)*/coalesce(l.quantidade_volumes, 0)/*ARREDONDA-018(I)*/)/*ARREDONDA-018(F)*/ AS qtd_vol,
       coalesce(torva_fis.efd_valor(l.peso_bruto), ' ') AS peso_brt,
       coalesce(torva_fis.efd_valor(l.peso_liquido), ' ') AS peso_liq,
       coalesce(l.uf_placa, ' ') AS uf_id,
       CASE WHEN NOT coalesce(l.proprio, false) AND l.id_entidade > 0 THEN l.id_entidade END AS codigo_participante,
       l.ordem AS ordem_pai
FROM linhas l
ORDER BY l.ordem, l.id_entidade, l.placa
