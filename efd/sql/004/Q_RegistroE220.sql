-- E220: the adjustment items of each E210's ICMS-ST assessment, in historic order, coded with
-- the ST assessment's state as tax-substitution adjustments (third character '1').
SELECT 'E220' AS reg,
       torva_fis.efd_codigo_ajuste_apuracao(s.uf, h.tipo, h.estorno, h.extra_apuracao, '1') AS cod_aj_apur,
       trim(h.descricao) AS descr_compl_aj,
       torva_fis.efd_numero(i.valor) AS vl_aj_apur,
       p.ordem AS ordem_pai
FROM unnest(CAST(:id_apuracao_icms_st AS bigint[])) WITH ORDINALITY AS p(id, ordem)
JOIN torva_fis.apuracao_icms_st s ON s.id_apuracao_icms_st = p.id
JOIN torva_fis.apuracao_icms_st_item i ON i.id_apuracao_icms_st = s.id_apuracao_icms_st
JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
ORDER BY p.ordem, i.id_historico_icms, i.id_apuracao_icms_st_item
