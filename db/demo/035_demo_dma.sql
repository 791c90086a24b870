-- Demo data generator: the Bahia company holds a registration of the older 8-digit form (six
-- digits and two check digits, the second computed first and weighed into the first; modulus 10
-- when the first digit is 0-5 or 8, else 11), which Bahia's monthly return carries whole.
CREATE FUNCTION demo.inscricao_bahia() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  UPDATE torva_fis.empresa em
     SET inscricao_estadual = torva.formata_rg_inscricao(x.d || demo.dv_complemento(x.d || '0' || x.dv2, '{8,7,6,5,4,3,0,2}', x.m)
                                                        || x.dv2, 'J', 'BA')
    FROM (SELECT b.codigo_empresa, b.d, b.m, demo.dv_complemento(b.d, '{7,6,5,4,3,2}', b.m) AS dv2
            FROM (SELECT e.codigo_empresa, lpad((e.numero_ie % 1000000)::text, 6, '0') AS d,
                         CASE WHEN (e.numero_ie % 1000000) / 100000 IN (6, 7, 9) THEN 11 ELSE 10 END AS m
                    FROM demo.empresa e
                   WHERE e.uf = 'BA') b) x
   WHERE em.codigo_empresa = x.codigo_empresa;
END
$$;
