-- CR 01: the versions as stored and the server's time of the run (the transaction's start, read
-- once, so every statement of the run sees the same instant).
SELECT e.versao_front_end,
       e.versao_pref,
       to_char(localtimestamp, 'HH24MISS') AS horageracao
FROM torva_fis.empresa e
WHERE e.codigo_empresa = :codigo_empresa
