-- CR 05 of 02.10: the company's registration, CNPJ and CNAE (digits only) with the credit balance
-- of the previous period, summed over the company's assessments inside the period.
SELECT btrim(translate(coalesce(e.inscricao_estadual, ''), '.-', '')) AS ie,
       translate(btrim(coalesce(e.cgc, '')), '.-/', '') AS cgc,
       coalesce(torva.so_numero(e.cnae), '') AS cnae,
       (SELECT coalesce(sum(a.saldo_credor_periodo_anterior), 0)
        FROM torva_fis.apuracao_icms a
        WHERE a.codigo_empresa = e.codigo_empresa
          AND a.data_inicial >= :data_inicial
          AND a.data_final <= :data_final) AS saldocredperiodoant
FROM torva_fis.empresa e
WHERE e.codigo_empresa = :codigo_empresa
