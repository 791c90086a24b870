-- Every ICMS historic, for the presumed-credit historic search.
SELECT h.id_historico_icms AS "Código Histórico",
       h.descricao AS "Descrição",
       h.codigo_subitem AS "Código SubItem",
       CASE h.tipo WHEN 'E' THEN 'Dedução' WHEN 'D' THEN 'Débito' ELSE 'Crédito' END AS "Tipo",
       CASE WHEN coalesce(h.estorno, 0) = 1 THEN 'Sim' ELSE 'Não' END AS "Estorno",
       h.descricao_fundamentacao_legal AS "Fundamentação Legal"
FROM torva_fis.historico_icms h
ORDER BY h.descricao
