/*8536*/
-- Quadro 09 from the assessment's frozen values and the special-regime credit (DCIP).
SELECT coalesce(d, 0) AS subtotal_debitos, coalesce(d, 0) AS total_debitos, dcip AS credito_dcip,
       coalesce(c, 0) AS subtotal_creditos, coalesce(c, 0) + dcip AS total_creditos,
       CASE WHEN d IS NULL OR c IS NULL THEN 0 ELSE d - dcip - c END AS saldo_devedor,
       coalesce(imposto_recolher, 0) - dcip AS imposto_recolher,
       CASE WHEN d IS NULL OR c IS NULL THEN 0 ELSE c + dcip - d END AS saldo_credor,
       CASE WHEN coalesce(saldo_credor_transportar, 0) = 0 THEN 0 ELSE saldo_credor_transportar + dcip END
         AS saldo_credor_transportar
  FROM (SELECT a.total_debito AS d, a.total_credito AS c, a.imposto_recolher, a.saldo_credor_transportar,
               coalesce(CAST(:dcip AS numeric), 0) AS dcip
          FROM torva_fis.apuracao_icms a
          JOIN torva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa
         WHERE a.id_apuracao_icms = :id_apuracao_icms) x
