-- E110: the ICMS assessment of the company's own operations, always one row (the assessment
-- summed with a row of zeros). The item sums read the adjustment code by its third and fourth
-- characters and count only items whose historic code is no reversal. The input-invoice rate
-- differential is that of the company alone, per item row truncated to 2 decimals. DIFAL
-- lines that the company books as a consideration of the output ('O') are not in the
-- assessment's balance, so they do not reach VL_AJ_CREDITOS either; a rate-differential
-- credit item that the E110 switch brings in counts once, also when it is in the returns, and
-- an extra-assessment fund item (FEEF, FUNDERSUL) is a special debit once, by its origin.
-- 016 reads the code as stored, counts extra-assessment debits among the adjustments and has
-- no DIFAL switches of E110. 015 splits no sum by the code: the total of debit adjustments is
-- every debit item inside the balance (the extra-assessment ones are special debits, as the
-- company's switches make them), the total of credit adjustments every credit item of the
-- assessment's own table (8 characters), and the credits under a document's code (10 characters,
-- as the presumed credit) are the adjustments of credit, which C197 writes under the
-- assessment's switch; it takes the rate differential of every
-- input by its category's code, each input once: the transport documents under D197's switch,
-- every other under C197's.
WITH cab AS (
  SELECT a.id_apuracao_icms, a.codigo_empresa, a.data_inicial, a.data_final, a.valor_saida, a.estorno_credito,
         a.valor_entrada, a.estorno_debito, a.saldo_credor_periodo_anterior, a.saldo_devedor, a.deducao,
         a.imposto_recolher, a.saldo_credor_transportar,
         coalesce(e.gerar_registro_c197, 0) AS gerar_c197,
         coalesce(e.gerar_registro_d197, 0) AS gerar_d197,
         coalesce(nullif(trim(e.cons_dif_aliquota_c197), ''), 'I') AS cons_c197,
         coalesce(nullif(trim(e.cons_dif_aliquota_d197), ''), 'I') AS cons_d197,
         coalesce(e.gera_ajuste_difal_e110, 0) AS ajuste_difal,
         coalesce(e.gera_extra_apuracao_difal_e110, 0) AS extra_difal
  FROM torva_fis.apuracao_icms a
  JOIN torva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa
  WHERE a.id_apuracao_icms = :id_apuracao_icms AND a.tipo = 'P'
),
itens AS (
  SELECT trunc(coalesce(i.valor, 0), 2) AS valor,
         coalesce(i.origem, 'M') AS origem,
         coalesce(i.tipo_ajuste, 'CP') AS tipo_ajuste,
         h.tipo,
         coalesce(h.efd_gia, 0) AS efd_gia,
         coalesce(h.extra_apuracao, 0) AS extra,
         substr(/*CODIGO-018(I)*/trim(/*CODIGO-018(F)*/i.codigo_ajuste/*CODIGO-018(I)*/)/*CODIGO-018(F)*/, 3, 1) AS c3,
         substr(/*CODIGO-018(I)*/trim(/*CODIGO-018(F)*/i.codigo_ajuste/*CODIGO-018(I)*/)/*CODIGO-018(F)*/, 4, 1) AS c4,
         coalesce(length(trim(i.codigo_ajuste)), 0) AS tamanho
  FROM cab
  JOIN torva_fis.apuracao_icms_item i ON i.id_apuracao_icms = cab.id_apuracao_icms
  JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
  WHERE coalesce(h.estorno, 0) = 0
),
difal AS (
  SELECT f.registro_efd, f.valor, substr(f.codigo_ajuste, 3, 1) AS c3, substr(f.codigo_ajuste, 4, 1) AS c4
  FROM cab, /*CATEGORIA-018(I)*/torva_fis.efd_difal_entrada(cab.codigo_empresa, cab.data_inicial, cab.data_final,
         ARRAY(SELECT torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo)), CAST(:DATA_INICIAL AS date), CAST(:DATA_FINAL AS date))/*CATEGORIA-018(F)*/
       /*CATEGORIA-015(R) torva_fis.efd_difal_entrada_categoria(cab.codigo_empresa, cab.data_inicial, cab.data_final) CATEGORIA-015(R)*/ f
),
soma AS (
  SELECT coalesce(sum(valor_saida), 0) AS valor_saida,
         coalesce(sum(estorno_credito), 0) AS estorno_credito,
         coalesce(sum(valor_entrada), 0) AS valor_entrada,
         coalesce(sum(estorno_debito), 0) AS estorno_debito,
         coalesce(sum(saldo_credor_periodo_anterior), 0) AS saldo_credor_anterior,
         coalesce(sum(saldo_devedor), 0) AS saldo_devedor,
         coalesce(sum(deducao), 0) AS deducao,
         coalesce(sum(imposto_recolher), 0) AS imposto_recolher,
         coalesce(sum(saldo_credor_transportar), 0) AS saldo_credor_transportar
  FROM (SELECT valor_saida, estorno_credito, valor_entrada, estorno_debito, saldo_credor_periodo_anterior,
               saldo_devedor, deducao, imposto_recolher, saldo_credor_transportar
        FROM cab
        UNION ALL
        SELECT 0, 0, 0, 0, 0, 0, 0, 0, 0) t
),
aj AS (
  SELECT
    (SELECT coalesce(sum(valor), 0) FROM itens
     WHERE tipo = 'D' AND efd_gia = 1 AND origem <> 'F'
       /*CODIGOS-018(I)*/AND c3 IN ('3', '4', '5') AND c4 IN ('0', '3', '4', '5', '6', '7', '8')/*CODIGOS-018(F)*//*CODIGOS-015(R) AND false CODIGOS-015(R)*/) AS aj_debitos,
    (SELECT coalesce(sum(valor), 0) FROM itens
     WHERE tipo = 'D' AND efd_gia = 1 AND origem <> 'F' /*EXTRA-018(I)*/AND extra = 0 /*EXTRA-018(F)*//*CODIGOS-018(I)*/AND c3 = '0' AND c4 = '0'/*CODIGOS-018(F)*//*CODIGOS-015(R) AND extra = 0 CODIGOS-015(R)*/) AS tot_aj_debitos,
    (SELECT coalesce(sum(i.valor), 0) FROM itens i, cab
     WHERE i.tipo = 'C' AND i.c3 IN ('0', '1', '2') AND i.c4 IN ('0', '3', '4', '5', '6', '7', '8')/*CODIGOS-015(R) AND i.tamanho > 8 CODIGOS-015(R)*/
       AND (i.efd_gia = 1/*DIFAL-E110-018(I)*/ OR (cab.ajuste_difal = 1 AND i.tipo_ajuste = 'DA' AND i.extra = 0)/*DIFAL-E110-018(F)*/)) AS aj_creditos,
    (SELECT coalesce(sum(valor), 0) FROM itens
     WHERE tipo = 'C' AND efd_gia = 1 /*CODIGOS-018(I)*/AND c3 = '0' AND c4 = '2'/*CODIGOS-018(F)*//*CODIGOS-015(R) AND tamanho <= 8 CODIGOS-015(R)*/) AS tot_aj_creditos,
    (SELECT coalesce(sum(valor), 0) FROM itens
     WHERE origem IN ('F', 'U') AND (tipo = 'D' OR origem = 'U') AND efd_gia = 1)
    + (SELECT coalesce(sum(d.valor), 0) FROM difal d, cab
       WHERE /*CODIGOS-018(I)*/d.registro_efd = 'C100' AND /*CODIGOS-018(F)*//*CODIGOS-015(R) d.registro_efd <> 'D100' AND CODIGOS-015(R)*/cab.gerar_c197 = 1 AND cab.cons_c197 = 'I'
         AND d.c3 = '7' AND d.c4 = '0'/*DIFAL-E110-018(I)*/ AND cab.extra_difal = 0 AND cab.ajuste_difal = 0/*DIFAL-E110-018(F)*/
         -- the inputs are read only when the company's switches take their differential
         AND EXISTS (SELECT 1 FROM cab k WHERE k.gerar_c197 = 1 AND k.cons_c197 = 'I'
                     /*DIFAL-E110-018(I)*/ AND k.extra_difal = 0 AND k.ajuste_difal = 0/*DIFAL-E110-018(F)*/))
    + (SELECT coalesce(sum(d.valor), 0) FROM difal d, cab
       WHERE d.registro_efd = 'D100' AND cab.gerar_d197 = 1 AND cab.cons_d197 = 'I'
         AND d.c3 = '7' AND d.c4 = '0'/*DIFAL-E110-018(I)*/ AND cab.extra_difal = 0 AND cab.ajuste_difal = 0/*DIFAL-E110-018(F)*/
         AND EXISTS (SELECT 1 FROM cab k WHERE k.gerar_d197 = 1 AND k.cons_d197 = 'I'
                     /*DIFAL-E110-018(I)*/ AND k.extra_difal = 0 AND k.ajuste_difal = 0/*DIFAL-E110-018(F)*/))
    /*DIFAL-E110-018(I)*/
    + (SELECT coalesce(sum(valor), 0) FROM itens, cab
       WHERE cab.extra_difal = 1 AND tipo = 'D' AND efd_gia = 1 AND extra = 1 AND origem NOT IN ('F', 'U'))
    /*DIFAL-E110-018(F)*/ AS deb_esp
)
SELECT 'E110' AS reg,
       torva_fis.efd_valor(s.valor_saida) AS vl_tot_debitos,
       torva_fis.efd_valor(aj.aj_debitos) AS vl_aj_debitos,
       torva_fis.efd_valor(aj.tot_aj_debitos) AS vl_tot_aj_debitos,
       torva_fis.efd_valor(s.estorno_credito) AS vl_estornos_cred,
       torva_fis.efd_valor(s.valor_entrada) AS vl_tot_creditos,
       torva_fis.efd_valor(aj.aj_creditos) AS vl_aj_creditos,
       torva_fis.efd_valor(aj.tot_aj_creditos) AS vl_tot_aj_creditos,
       torva_fis.efd_valor(s.estorno_debito) AS vl_estornos_deb,
       torva_fis.efd_valor(s.saldo_credor_anterior) AS vl_sld_credor_ant,
       torva_fis.efd_valor(s.saldo_devedor) AS vl_sld_apurado,
       torva_fis.efd_valor(s.deducao) AS vl_tot_ded,
       torva_fis.efd_valor(s.imposto_recolher) AS vl_icms_recolher,
       torva_fis.efd_valor(s.saldo_credor_transportar) AS vl_sld_credor_transportar,
       torva_fis.efd_valor(aj.deb_esp) AS deb_esp
FROM soma s, aj
