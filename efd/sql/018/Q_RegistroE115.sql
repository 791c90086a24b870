-- E115: the fund items (FEEF, FUNDERSUL, and FUNDEINFRA of historic type 'T') as additional
-- information, only for a company of the states that take them here (016: no FUNDEINFRA).
SELECT 'E115' AS reg,
       i.codigo_ajuste AS cod_inf_adic,
       i.valor AS vl_inf_adic,
       CASE WHEN i.origem = 'F' THEN trim(i.observacao) ELSE trim(h.descricao) END AS descr_compl_aj
FROM torva_fis.apuracao_icms a
JOIN torva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa
JOIN torva_fis.apuracao_icms_item i ON i.id_apuracao_icms = a.id_apuracao_icms
JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
WHERE a.id_apuracao_icms = :id_apuracao_icms AND a.tipo = 'P'
  AND e.uf IN ('BA', 'PB', 'AL', 'GO', 'MG', 'TO', 'AC', 'AP', 'AM', 'DF', 'MT', 'PR', 'RJ', 'RS')
  AND (i.origem IN ('F', 'U')/*FUNDEINFRA-018(I)*/ OR (i.origem = 'I' AND h.tipo = 'T')/*FUNDEINFRA-018(F)*/)
  AND coalesce(h.estorno, 0) = 0 AND h.efd_gia = 1
ORDER BY i.id_apuracao_icms_item
