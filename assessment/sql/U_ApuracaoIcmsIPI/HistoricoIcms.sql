SELECT h.id_historico_icms,
       h.descricao,
       h.codigo_subitem,
       h.descricao_fundamentacao_legal,
       h.tipo,
       h.estorno
FROM torva_fis.historico_icms h
WHERE h.id_historico_icms = :id_historico_icms
