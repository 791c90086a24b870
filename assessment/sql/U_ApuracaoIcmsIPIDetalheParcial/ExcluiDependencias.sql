-- What hangs on a partial assessment, before the row itself goes in the same transaction: the
-- cost rows and payables, the copies of its items in the principal, its own items of every
-- origin, its IPI, ICMS ST and DIFAL rows with their items and its link. All in one statement,
-- every part reading the rows as they were before it.
WITH itens AS (
  SELECT i.id_apuracao_icms_item
  FROM torva_fis.apuracao_icms_item i
  WHERE i.id_apuracao_icms = CAST(:P_ID_APURACAO_PARCIAL AS bigint)
    AND i.id_apuracao_icms_item_parcial IS NULL
), custos AS (
  DELETE FROM torva_fin.custo_titulo_pagar c
   WHERE c.sequencial_titulo_pagar IN (SELECT t.sequencial_titulo_pagar FROM torva_fin.titulo_pagar t
                                        WHERE t.id_apuracao_icms = CAST(:P_ID_APURACAO_PARCIAL AS bigint))
  RETURNING 1
), titulos AS (
  DELETE FROM torva_fin.titulo_pagar t
   WHERE t.id_apuracao_icms = CAST(:P_ID_APURACAO_PARCIAL AS bigint)
  RETURNING 1
), copias AS (
  DELETE FROM torva_fis.apuracao_icms_item c
   WHERE c.id_apuracao_icms = CAST(:P_ID_APURACAO_ICMS AS bigint)
     AND c.id_apuracao_icms_item_parcial IN (SELECT id_apuracao_icms_item FROM itens)
  RETURNING 1
), proprios AS (
  DELETE FROM torva_fis.apuracao_icms_item i
   WHERE i.id_apuracao_icms = CAST(:P_ID_APURACAO_PARCIAL AS bigint)
  RETURNING 1
), ipi_itens AS (
  DELETE FROM torva_fis.apuracao_ipi_item i
   WHERE i.id_apuracao_ipi = CAST(:P_ID_APURACAO_PARCIAL AS bigint)
  RETURNING 1
), ipi AS (
  DELETE FROM torva_fis.apuracao_ipi p
   WHERE p.id_apuracao_ipi = CAST(:P_ID_APURACAO_PARCIAL AS bigint)
  RETURNING 1
), st_itens AS (
  DELETE FROM torva_fis.apuracao_icms_st_item i
   WHERE i.id_apuracao_icms_st IN (SELECT s.id_apuracao_icms_st FROM torva_fis.apuracao_icms_st s
                                    WHERE s.id_apuracao_icms = CAST(:P_ID_APURACAO_PARCIAL AS bigint))
  RETURNING 1
), st AS (
  DELETE FROM torva_fis.apuracao_icms_st s
   WHERE s.id_apuracao_icms = CAST(:P_ID_APURACAO_PARCIAL AS bigint)
  RETURNING 1
), difal_itens AS (
  DELETE FROM torva_fis.apuracao_difal_item i
   WHERE i.id_apuracao_difal IN (SELECT d.id_apuracao_difal FROM torva_fis.apuracao_difal d
                                  WHERE d.id_apuracao_icms = CAST(:P_ID_APURACAO_PARCIAL AS bigint))
  RETURNING 1
), difal AS (
  DELETE FROM torva_fis.apuracao_difal d
   WHERE d.id_apuracao_icms = CAST(:P_ID_APURACAO_PARCIAL AS bigint)
  RETURNING 1
), ligacao AS (
  DELETE FROM torva_fis.relacionamento_apuracao_icms r
   WHERE r.id_apuracao_icms_parcial = CAST(:P_ID_APURACAO_PARCIAL AS bigint)
  RETURNING 1
)
SELECT (SELECT count(*) FROM custos) + (SELECT count(*) FROM titulos) + (SELECT count(*) FROM copias)
     + (SELECT count(*) FROM proprios) + (SELECT count(*) FROM ipi_itens) + (SELECT count(*) FROM ipi)
     + (SELECT count(*) FROM st_itens) + (SELECT count(*) FROM st) + (SELECT count(*) FROM difal_itens)
     + (SELECT count(*) FROM difal) + (SELECT count(*) FROM ligacao) AS excluidos
