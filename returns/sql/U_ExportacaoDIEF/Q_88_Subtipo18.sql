-- The assessment's DIEF amounts (88-18 to 88-20); the subtotal is the debtor balance less the
-- deductions.
SELECT v.*, coalesce(v.saldo_devedor_icms, 0) - coalesce(v.deducao_icms, 0) AS subtotal
  FROM torva_fis.v_apuracao_dief v
 WHERE v.id_apuracao_icms = :id_apuracao_icms
