-- Functions of schema TORVA_NFE: CT-e access keys and the runs of invoices issued in contingency.

-- The 44-digit access key of a transport document: state code (2), issue year and month (4), the
-- company's CNPJ (14), model (2), series (3), number (9), emission form 1 (normal), numeric code
-- (8, the last digits of the freight id) and the modulo-11 check digit. Null when an argument is
-- missing, the company has no 14-digit CNPJ, or a part does not fit its width.
CREATE OR REPLACE FUNCTION torva_nfe.chave_acesso_cte(
  p_codigo_uf double precision, p_data_emissao timestamp, p_codigo_empresa double precision,
  p_modelo double precision, p_serie text, p_numero double precision, p_id_frete double precision)
RETURNS varchar
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_cnpj text;
  v_serie text := regexp_replace(coalesce(p_serie, ''), '[^0-9]', '', 'g');
  k text;
  s int := 0;
  w int := 2;
  dv int;
BEGIN
  IF p_codigo_uf IS NULL OR p_data_emissao IS NULL OR p_modelo IS NULL OR p_numero IS NULL OR p_id_frete IS NULL THEN
    RETURN NULL;
  END IF;
  SELECT regexp_replace(coalesce(e.cgc, ''), '[^0-9]', '', 'g') INTO v_cnpj
  FROM torva_fis.empresa e WHERE e.codigo_empresa = p_codigo_empresa;
  IF v_cnpj IS NULL OR length(v_cnpj) <> 14 OR p_codigo_uf NOT BETWEEN 10 AND 99 OR p_modelo NOT BETWEEN 0 AND 99
     OR length(v_serie) > 3 OR p_numero NOT BETWEEN 0 AND 999999999 OR p_id_frete < 0 THEN
    RETURN NULL;
  END IF;
  IF v_serie = '' THEN
    v_serie := '0';
  END IF;
  k := lpad(p_codigo_uf::bigint::text, 2, '0') || to_char(p_data_emissao, 'YYMM') || v_cnpj
       || lpad(p_modelo::bigint::text, 2, '0') || lpad(v_serie, 3, '0') || lpad(p_numero::bigint::text, 9, '0')
       || '1' || lpad(right(p_id_frete::bigint::text, 8), 8, '0');
  FOR i IN REVERSE 43 .. 1 LOOP
    s := s + substr(k, i, 1)::int * w;
    w := CASE WHEN w = 9 THEN 2 ELSE w + 1 END;
  END LOOP;
  dv := CASE WHEN s % 11 < 2 THEN 0 ELSE 11 - s % 11 END;
  RETURN k || dv::text;
END
$$;

-- The last number of the contingency run that holds the document: the company's own invoices of
-- the series issued in contingency (emission form 2 or 5) under the same contingency parameter
-- (both null counts as the same) and dated in the period, whose numbers follow each other
-- without a gap from the document on. Null when the document is not one of them.
CREATE OR REPLACE FUNCTION torva_nfe.sequencia_contingencia(
  p_data_inicial timestamp, p_data_final timestamp, p_numero_documento double precision,
  p_codigo_empresa double precision, p_serie text, p_id_param_nfe_contingencia double precision)
RETURNS bigint
LANGUAGE sql STABLE AS $$
  WITH numeros AS (
    SELECT DISTINCT nf.numero_documento AS n
    FROM torva_nfe.nota_fiscal nf
    WHERE nf.codigo_empresa = p_codigo_empresa
      AND nf.serie IS NOT DISTINCT FROM p_serie
      AND nf.id_param_nfe_contingencia IS NOT DISTINCT FROM p_id_param_nfe_contingencia::bigint
      AND trim(nf.forma_emissao) IN ('2', '5')
      AND (nf.data_emissao BETWEEN p_data_inicial::date AND p_data_final::date
           OR nf.data_saida_entrada BETWEEN p_data_inicial::date AND p_data_final::date)
  ), ilhas AS (
    SELECT n, n - row_number() OVER (ORDER BY n) AS grupo FROM numeros
  )
  SELECT max(b.n)
  FROM ilhas a JOIN ilhas b ON b.grupo = a.grupo
  WHERE a.n = p_numero_documento
$$;

GRANT EXECUTE ON FUNCTION
  torva_nfe.chave_acesso_cte(double precision, timestamp, double precision, double precision, text, double precision, double precision),
  torva_nfe.sequencia_contingencia(timestamp, timestamp, double precision, double precision, text, double precision)
TO torva_user;
