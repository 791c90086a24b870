-- The number forms of the producer's credit file (PGVAT): amounts truncated to two decimals,
-- quantities truncated to three and then written with two, both with a decimal comma and no
-- thousands separator ("0,00" for zero); null stays null (an empty field).
CREATE FUNCTION torva_fis.pgvat_valor(p_valor numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT replace(to_char(trunc(p_valor, 2), 'FM9999999999999990.00'), '.', ',')
$$;

CREATE FUNCTION torva_fis.pgvat_quantidade(p_quantidade numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT replace(to_char(trunc(p_quantidade, 3), 'FM9999999999999990.00'), '.', ',')
$$;

-- The item code of the file: the invoice row's product code with a leading "M" as "99", or "99"
-- and the material code when the row names no product.
CREATE FUNCTION torva_fis.pgvat_codigo_item(p_codigo_produto text, p_codigo_material bigint) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN nullif(trim(p_codigo_produto), '') IS NULL THEN '99' || p_codigo_material::text
              WHEN trim(p_codigo_produto) LIKE 'M%' THEN '99' || substr(trim(p_codigo_produto), 2)
              ELSE trim(p_codigo_produto) END
$$;
