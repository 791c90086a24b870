-- The header and everything that hangs on it: IPI items and header, ST items and headers, ICMS
-- items (their documents, additional information and reimbursements go with them), DIFAL items
-- and headers, and its links to partial assessments. One statement, so the assessment goes whole
-- or not at all, whenever and in whatever transaction the cached delete is written.
WITH ipi_item AS (
       DELETE FROM torva_fis.apuracao_ipi_item WHERE id_apuracao_ipi = :OLD_ID_APURACAO_ICMS),
     ipi AS (
       DELETE FROM torva_fis.apuracao_ipi WHERE id_apuracao_ipi = :OLD_ID_APURACAO_ICMS),
     st_item AS (
       DELETE FROM torva_fis.apuracao_icms_st_item
       WHERE id_apuracao_icms_st IN (SELECT s.id_apuracao_icms_st
                                     FROM torva_fis.apuracao_icms_st s
                                     WHERE s.id_apuracao_icms = :OLD_ID_APURACAO_ICMS)),
     st AS (
       DELETE FROM torva_fis.apuracao_icms_st WHERE id_apuracao_icms = :OLD_ID_APURACAO_ICMS),
     icms_item AS (
       DELETE FROM torva_fis.apuracao_icms_item WHERE id_apuracao_icms = :OLD_ID_APURACAO_ICMS),
     difal_item AS (
       DELETE FROM torva_fis.apuracao_difal_item
       WHERE id_apuracao_difal IN (SELECT d.id_apuracao_difal
                                   FROM torva_fis.apuracao_difal d
                                   WHERE d.id_apuracao_icms = :OLD_ID_APURACAO_ICMS)),
     difal AS (
       DELETE FROM torva_fis.apuracao_difal WHERE id_apuracao_icms = :OLD_ID_APURACAO_ICMS),
     vinculo AS (
       DELETE FROM torva_fis.relacionamento_apuracao_icms
       WHERE id_apuracao_icms_parcial = :OLD_ID_APURACAO_ICMS
          OR id_apuracao_icms_principal = :OLD_ID_APURACAO_ICMS)
DELETE FROM TORVA_FIS.APURACAO_ICMS
WHERE ID_APURACAO_ICMS = :OLD_ID_APURACAO_ICMS
