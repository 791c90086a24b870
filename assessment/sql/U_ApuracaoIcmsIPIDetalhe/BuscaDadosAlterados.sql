-- The presumed-credit and exempted-ICMS data of an invoice item as stored.
SELECT cod_ajuste_credito_presumido, cod_ajuste_presumido_apuracao, id_historico_cred_presumido,
       aliquota_credito_presumido, valor_credito_presumido, base_credito_presumido, cod_ajuste_icms_desonerado
FROM torva_nfe.item_nota
WHERE id_item_nota = :p_id_nota
