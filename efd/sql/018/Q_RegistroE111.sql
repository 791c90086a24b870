-- E111: the adjustment items of the assessment reported in the fiscal returns, by eight
-- selections (an item may be in more than one: each selection writes its line). The origin is
-- 'M' when null; the fund items (FEEF 'F', FUNDERSUL 'U', FUNDEINFRA 'I') have their own
-- registers, but for FEEF in a state that takes it here. The item id binds E112 and E113.
-- 016 has five selections (no adjustment-type ones) and writes FUNDEINFRA items here; 015 two,
-- every item of the kinds and the FEEF ones, automatic or not.
WITH cab AS (
  SELECT a.id_apuracao_icms, e.uf,
         coalesce(a.saida_registro_e111, 0) AS saida_e111,
         coalesce(a.devolucao_saida_e111, 0) AS devolucao_e111,
         coalesce(a.devolucao_saida_credito_e110, 0) AS devolucao_credito_e110
  FROM torva_fis.apuracao_icms a
  JOIN torva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa
  WHERE a.id_apuracao_icms = :id_apuracao_icms AND a.tipo = 'P'
),
itens AS (
  SELECT i.id_apuracao_icms_item, i.codigo_ajuste, i.valor, i.observacao,
         coalesce(i.origem, 'M') AS origem,
         coalesce(i.automatico, 0) AS automatico,
         coalesce(i.tipo_ajuste, 'CP') AS tipo_ajuste,
         h.tipo, coalesce(h.estorno, 0) AS estorno, coalesce(h.extra_apuracao, 0) AS extra,
         h.descricao,
         cab.uf, cab.saida_e111, cab.devolucao_e111, cab.devolucao_credito_e110
  FROM cab
  JOIN torva_fis.apuracao_icms_item i ON i.id_apuracao_icms = cab.id_apuracao_icms
  JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
  WHERE h.efd_gia = 1
    -- An item under a document's adjustment code (10 characters, as the presumed credit of the
    -- invoices) belongs to C197, not here: E111 takes the codes of the assessment's table.
    AND coalesce(length(trim(i.codigo_ajuste)), 0) <= 8
),
partes AS (
  SELECT 1 AS parte, * FROM itens
  WHERE /*AUTOMATICO-018(I)*/automatico = 0 AND /*AUTOMATICO-018(F)*/tipo IN ('C', 'D', 'E') AND origem NOT IN ('F', 'U'/*FUNDEINFRA-018(I)*/, 'I'/*FUNDEINFRA-018(F)*/)
  /*SELECOES-018(I)*/
  UNION ALL
  SELECT 2, * FROM itens
  WHERE automatico = 1 AND tipo_ajuste IN ('DI', 'EC', 'RE', 'EP') AND tipo IN ('C', 'D', 'E')
    AND origem NOT IN ('F', 'U', 'I')
  UNION ALL
  SELECT 3, * FROM itens
  WHERE automatico = 1 AND tipo_ajuste = 'DA' AND tipo IN ('C', 'D', 'E') AND origem NOT IN ('F', 'U', 'I')
    AND extra = 0
  /*SELECOES-018(F)*/
  UNION ALL
  SELECT 4, * FROM itens
  WHERE automatico = 1 /*SELECOES-018(I)*/AND tipo_ajuste NOT IN ('DA', 'EG') /*SELECOES-018(F)*/AND devolucao_e111 = 1 AND devolucao_credito_e110 = 1
    AND estorno = 1 AND tipo = 'C' AND origem NOT IN ('F', 'U'/*FUNDEINFRA-018(I)*/, 'I'/*FUNDEINFRA-018(F)*/)/*DEVOLUCOES-015(R) AND false DEVOLUCOES-015(R)*/
  UNION ALL
  SELECT 5, * FROM itens
  WHERE automatico = 1 /*SELECOES-018(I)*/AND tipo_ajuste NOT IN ('DA', 'EG') /*SELECOES-018(F)*/AND devolucao_e111 = 1 AND devolucao_credito_e110 = 0
    AND estorno = 0 AND tipo = 'D' AND origem NOT IN ('F', 'U'/*FUNDEINFRA-018(I)*/, 'I'/*FUNDEINFRA-018(F)*/)/*DEVOLUCOES-015(R) AND false DEVOLUCOES-015(R)*/
  UNION ALL
  SELECT 6, * FROM itens
  WHERE automatico = 1 /*SELECOES-018(I)*/AND tipo_ajuste NOT IN ('DA', 'EG') /*SELECOES-018(F)*/AND saida_e111 = 1
    AND estorno = 0 AND tipo = 'C' AND origem NOT IN ('F', 'U'/*FUNDEINFRA-018(I)*/, 'I'/*FUNDEINFRA-018(F)*/)/*DEVOLUCOES-015(R) AND false DEVOLUCOES-015(R)*/
  /*SELECOES-018(I)*/
  UNION ALL
  SELECT 7, * FROM itens
  WHERE automatico = 1 AND tipo_ajuste = 'EG' AND estorno = 1 AND tipo = 'C' AND origem NOT IN ('F', 'U', 'I')
  /*SELECOES-018(F)*/
  UNION ALL
  SELECT 8, * FROM itens
  WHERE /*AUTOMATICO-018(I)*/automatico = 0 AND /*AUTOMATICO-018(F)*/origem = 'F' AND tipo = 'D' AND estorno = 0
    AND coalesce(uf, '') NOT IN ('BA', 'PB', 'AL', 'GO', 'MG', 'TO', 'AC', 'AP', 'AM', 'DF', 'MT', 'PR', 'RJ', 'RS')
)
SELECT 'E111' AS reg,
       codigo_ajuste AS cod_aj_apur,
       CASE WHEN origem = 'F' THEN trim(observacao) ELSE trim(descricao) END AS descr_compl_aj,
       valor AS vl_aj_apur,
       id_apuracao_icms_item
FROM partes
ORDER BY parte, id_apuracao_icms_item
