-- Whether the company pays FUNDEINFRA (no parameter row: it does not).
SELECT COALESCE(p.gerar_contribuicao_fundeinfra, 0) AS gerar_contribuicao_fundeinfra
FROM torva_ven.parametros p
WHERE p.codigo_empresa = :P_CODIGO_EMPRESA
