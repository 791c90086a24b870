-- E111 of layout 013: every adjustment item of the assessment whose origin is set and is not
-- FUNDERSUL ('U'), of any historic code and any state. DESCR_COMPL_AJ is the item's observation
-- for FEEF ('F') and the historic code's description otherwise; ordered by the historic code.
-- An item under a document's adjustment code (10 characters, as the presumed credit) is C197's,
-- not written here. The item id binds the children. 012 lists every item, whatever its origin;
-- 009 too, each with its historic code's description, and (010 and 009, without C197) those of a
-- document's code, under the assessment code of the state's table (8 characters) that the
-- period's documents of that code hold, where E111 takes its codes from (the month's items,
-- pg_temp.efd_mes, with their stored codes).
-- 007 builds the code from the historic code's type and reversal after the company's state; an
-- extra-assessment debit, which E110 counts among the special debits, keeps its item's
-- special-debit code (xx05), else gets the state's. 005 gives an item of type "E" no code.
SELECT 'E111' AS reg,
       /*TIPO-E-005(R) CASE WHEN h.tipo IS DISTINCT FROM 'E' THEN TIPO-E-005(R)*/
       /*CODIGO-013(I)*/i.codigo_ajuste/*CODIGO-013(F)*/
       /*CODIGO-010(R) coalesce(d.apuracao, i.codigo_ajuste) CODIGO-010(R)*/
       /*CODIGO-007(R) (SELECT CASE WHEN h.tipo = 'D' AND h.estorno = 0 AND coalesce(h.extra_apuracao, 0) = 1
                                     THEN coalesce(substring(trim(i.codigo_ajuste) FROM '^[A-Z]{2}05[0-9]{4}$'), e.uf || '059999') ELSE
                      trim(e.uf || CASE WHEN h.tipo = 'D' AND h.estorno = 0 THEN '009999' WHEN h.tipo = 'C' AND h.estorno = 1 THEN '019999'
                                     WHEN h.tipo = 'C' AND h.estorno = 0 THEN '029999' WHEN h.tipo = 'D' AND h.estorno = 1 THEN '039999'
                                     WHEN h.tipo = 'E' AND h.estorno = 0 THEN '049999' WHEN h.tipo = 'E' AND h.estorno = 1 THEN '149999' END) END
        FROM torva_fis.empresa e WHERE e.codigo_empresa = a.codigo_empresa) CODIGO-007(R)*/
       /*TIPO-E-005(R) END TIPO-E-005(R)*/ AS cod_aj_apur,
       /*FEEF-013(I)*/CASE WHEN i.origem = 'F' THEN trim(i.observacao) ELSE trim(h.descricao) END/*FEEF-013(F)*//*FEEF-011(R) trim(h.descricao) FEEF-011(R)*/ AS descr_compl_aj,
       i.valor AS vl_aj_apur,
       i.id_apuracao_icms_item
FROM torva_fis.apuracao_icms a
JOIN torva_fis.apuracao_icms_item i ON i.id_apuracao_icms = a.id_apuracao_icms
JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
/*CODIGO-010(R)
LEFT JOIN (SELECT x.documento, min(x.apuracao) AS apuracao
           FROM (SELECT trim(it.cod_ajuste_credito_presumido) AS documento, trim(it.cod_ajuste_presumido_apuracao) AS apuracao
                 FROM pg_temp.efd_mes v
                 JOIN torva_nfe.item_nota it ON it.id_item_nota = v.id_item_nota
                 WHERE v.codigo_empresa = ANY(ARRAY(SELECT torva_fis.grupo_empresas(CAST(::codigo_empresa AS integer), CAST(::escopo_grupo AS text))))
                   AND ((v.tipo_documento = 1 AND v.data_emissao BETWEEN CAST(::data_inicial AS date) AND CAST(::data_final AS date))
                        OR (v.tipo_documento = 0 AND v.data_saida_entrada BETWEEN CAST(::data_inicial AS date) AND CAST(::data_final AS date)))
                   AND it.valor_credito_presumido > 0
                   -- Only an assessment with an item under a document's code reads the month's items.
                   AND EXISTS (SELECT 1 FROM torva_fis.apuracao_icms_item l
                               WHERE l.id_apuracao_icms = CAST(::id_apuracao_icms AS bigint)
                                 AND length(trim(l.codigo_ajuste)) > 8)) x
           WHERE length(x.apuracao) = 8
           GROUP BY x.documento) d ON d.documento = trim(i.codigo_ajuste) AND length(trim(i.codigo_ajuste)) > 8
CODIGO-010(R)*/
WHERE a.id_apuracao_icms = :id_apuracao_icms AND a.tipo = 'P'
  /*ORIGEM-013(I)*/ AND i.origem IS NOT NULL AND i.origem <> 'U' /*ORIGEM-013(F)*/
  /*DOCUMENTO-013(I)*/ AND coalesce(length(trim(i.codigo_ajuste)), 0) <= 8 /*DOCUMENTO-013(F)*/
ORDER BY h.id_historico_icms, i.id_apuracao_icms_item
