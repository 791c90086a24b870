-- Functions the EFD ICMS/IPI exporters' statements call: the companies a document query takes
-- its documents from, the field formats of the file and the cleaner of names and addresses.
-- The formats build their text from the number itself, never through to_char's locale-bound
-- 'D': a decimal comma whatever the server's or the session's settings.
-- Each is one expression the planner puts in place of the call (a call of its own costs more
-- than the format): a format whose body is less than immutable is declared stable, so that it
-- is not kept a call. Zero, the value of most fields, is written without the number's text.
-- A rounded or truncated number's text already has all its decimals (its scale is the places
-- asked for), the number's text the costliest part of a field: nothing else is done to it.

-- The companies of a company's group, in code order. Escopo 'R': same trimmed CNPJ and same
-- trimmed state registration (the registration group); 'C': same trimmed CNPJ; 'E': the company
-- alone; 'L': the companies of the run's list (IN-list key 1), p_codigo_empresa not read. A
-- company that does not exist gives no row; another scope is refused.
CREATE OR REPLACE FUNCTION torva_fis.grupo_empresas(p_codigo_empresa integer, p_escopo text)
RETURNS SETOF integer
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF p_escopo IS NULL OR p_escopo NOT IN ('R', 'C', 'E', 'L') THEN
    RAISE EXCEPTION 'Escopo de grupo de empresas inválido: %', coalesce(p_escopo, '<nulo>');
  END IF;
  IF p_escopo = 'L' THEN
    -- The run's own list (key 1), whatever the company handed over; a code listed twice is one.
    RETURN QUERY
      SELECT DISTINCT c.numero::integer
      FROM torva.clausula_in c
      WHERE c.chave = 1 AND c.numero IS NOT NULL
      ORDER BY 1;
    RETURN;
  END IF;
  RETURN QUERY
    SELECT g.codigo_empresa
    FROM torva_fis.empresa e
    JOIN torva_fis.empresa g
      ON g.codigo_empresa = e.codigo_empresa
      OR (p_escopo IN ('R', 'C') AND trim(g.cgc) = trim(e.cgc)
          AND (p_escopo = 'C' OR trim(g.inscricao_estadual) = trim(e.inscricao_estadual)))
    WHERE e.codigo_empresa = p_codigo_empresa
    ORDER BY g.codigo_empresa;
END
$$;

-- An amount truncated to p_casas decimals (2 by default), all of them written, with a decimal
-- comma: 1234.567 gives '1234,56', -0.5 gives '-0,50'. Null stays null.
CREATE OR REPLACE FUNCTION torva_fis.efd_valor(p_valor numeric, p_casas integer DEFAULT 2)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN p_valor = 0 AND p_casas = 2 THEN '0,00' ELSE replace(trunc(p_valor, p_casas)::text, '.', ',') END
$$;

-- The same, rounded half away from zero: 1234.565 gives '1234,57'.
CREATE OR REPLACE FUNCTION torva_fis.efd_valor_arredondado(p_valor numeric, p_casas integer DEFAULT 2)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN p_valor = 0 AND p_casas = 2 THEN '0,00' ELSE replace(round(p_valor, p_casas)::text, '.', ',') END
$$;

-- A quantity with p_casas decimals (rounded), all written: 2.5 with 3 gives '2,500'.
CREATE OR REPLACE FUNCTION torva_fis.efd_quantidade(p_valor numeric, p_casas integer)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT replace(round(p_valor, p_casas)::text, '.', ',')
$$;

-- A number without fixed decimals, with a decimal comma: 1310.00 gives '1310', 2.50 gives '2,5'.
-- Null stays null.
CREATE OR REPLACE FUNCTION torva_fis.efd_numero(p_valor numeric)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT replace(trim_scale(p_valor)::text, '.', ',')
$$;

-- A date as "DDMMYYYY"; null stays null. Stable as to_char is.
CREATE OR REPLACE FUNCTION torva_fis.efd_data(p_data date)
RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT to_char(p_data, 'DDMMYYYY')
$$;

-- A name or an address as the file carries it: blanks, tabs and line breaks at both ends
-- removed and every inner run of them made one blank ('  JOSÉ   DA  SILVA ' gives
-- 'JOSÉ DA SILVA'). Null or blank gives null.
CREATE OR REPLACE FUNCTION torva_fis.efd_nome(p_texto text)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT NULLIF(btrim(regexp_replace(p_texto, '[[:space:]]+', ' ', 'g')), '')
$$;

-- The output documents of the reductions Z given (coupons of fiscal printers): a document
-- belongs to a point of sale through its output note's point of sale or, when the note has
-- none, through its series being the point of sale's note series; and to the earliest
-- reduction of that point of sale and issue day whose COO is not below the document's number,
-- the last reduction of the day taking those above every COO. Every register and situation;
-- the callers filter. A number that is not all digits belongs to no reduction.
CREATE OR REPLACE FUNCTION torva_fis.efd_cupons_reducao_z(p_reducoes bigint[])
RETURNS TABLE (id_reducao_z bigint, id_nota_fiscal bigint)
LANGUAGE sql STABLE AS $$
  WITH dias AS (
    SELECT DISTINCT r.sequencial_pdv, r.data FROM torva_fis.reducao_z r WHERE r.id_reducao_z = ANY(p_reducoes)
  ), reducoes AS (
    SELECT r.id_reducao_z, r.sequencial_pdv, r.data, r.numero_coo,
           lag(r.numero_coo) OVER w AS coo_anterior,
           lead(r.id_reducao_z) OVER w IS NULL AS ultima
    FROM torva_fis.reducao_z r
    JOIN dias d ON d.sequencial_pdv = r.sequencial_pdv AND d.data = r.data
    WINDOW w AS (PARTITION BY r.sequencial_pdv, r.data ORDER BY r.numero_coo, r.id_reducao_z)
  ), cupons AS (
    -- The output documents themselves, as the invoice view spells their number and series: the
    -- callers read the view's lines of the coupons by their ids, so a document the view leaves
    -- out has no line there, and its items need not be read here.
    SELECT DISTINCT n.id_nota_fiscal, pv.sequencial_pdv, n.data_emissao,
           CASE WHEN n.documento ~ '^[0-9]+$' THEN CAST(n.documento AS numeric) END AS numero
    FROM (SELECT nf.id_nota_fiscal, nf.data_emissao, ns.sequencial_pdv,
                 coalesce(nf.serie, ns.serie) AS serie,
                 coalesce(ns.nota_saida, nf.numero_documento::varchar(20)) AS documento
          FROM torva_nfe.nota_fiscal nf
          LEFT JOIN torva_mat.nota_saida ns ON ns.id_nota_fiscal = nf.id_nota_fiscal
          WHERE nf.tipo_documento = 1 AND nf.data_emissao IN (SELECT x.data FROM dias x)) n
    JOIN torva_fin.pdv pv ON pv.sequencial_pdv = n.sequencial_pdv
                          OR (n.sequencial_pdv IS NULL AND trim(pv.serie_nota) = trim(n.serie))
    JOIN dias d ON d.sequencial_pdv = pv.sequencial_pdv AND d.data = n.data_emissao
  )
  SELECT r.id_reducao_z, c.id_nota_fiscal
  FROM cupons c
  JOIN reducoes r ON r.sequencial_pdv = c.sequencial_pdv AND r.data = c.data_emissao
  WHERE r.id_reducao_z = ANY(p_reducoes)
    AND (r.coo_anterior IS NULL OR c.numero > r.coo_anterior)
    AND (c.numero <= r.numero_coo OR r.ultima)
$$;

-- The outputs of each given reduction Z by its printer's note series and day alone (layout 006):
-- every note of that series issued on the reduction's day, whatever point of sale it names and
-- however many reductions the printer has that day. The series is spelt as the invoice view
-- spells it; the callers read the view's lines of the coupons by their ids, so the notes are
-- found through their issue day's index rather than by a read of the whole view.
CREATE OR REPLACE FUNCTION torva_fis.efd_cupons_serie_reducao_z(p_reducoes bigint[])
RETURNS TABLE (id_reducao_z bigint, id_nota_fiscal bigint)
LANGUAGE sql STABLE AS $$
  SELECT DISTINCT r.id_reducao_z, nf.id_nota_fiscal
  FROM torva_fis.reducao_z r
  JOIN torva_fin.pdv pv ON pv.sequencial_pdv = r.sequencial_pdv
  JOIN torva_nfe.nota_fiscal nf ON nf.tipo_documento = 1 AND nf.data_emissao = r.data
  LEFT JOIN torva_mat.nota_saida ns ON ns.id_nota_fiscal = nf.id_nota_fiscal
  WHERE r.id_reducao_z = ANY(p_reducoes)
    AND trim(coalesce(nf.serie, ns.serie)) = trim(pv.serie_nota)
$$;

GRANT EXECUTE ON FUNCTION torva_fis.grupo_empresas(integer, text), torva_fis.efd_valor(numeric, integer),
  torva_fis.efd_valor_arredondado(numeric, integer), torva_fis.efd_quantidade(numeric, integer),
  torva_fis.efd_data(date), torva_fis.efd_nome(text), torva_fis.efd_numero(numeric),
  torva_fis.efd_cupons_reducao_z(bigint[]), torva_fis.efd_cupons_serie_reducao_z(bigint[]) TO torva_user;

-- The coupon each of the given outputs typed by hand refers to (its id_cupom): the coupon's own
-- document and the point of sale that issued it. The callers pick the coupon's model.
CREATE OR REPLACE FUNCTION torva_fis.efd_cupom_referido(p_notas bigint[])
RETURNS TABLE (id_nota_fiscal bigint, id_nota_cupom bigint, sequencial_pdv bigint)
LANGUAGE sql STABLE AS $$
  SELECT ns.id_nota_fiscal, cs.id_nota_fiscal, pdv.sequencial_pdv
  FROM torva_mat.nota_saida ns
  JOIN torva_pdv.cupom cu ON cu.id_cupom = ns.id_cupom
  JOIN torva_fin.pdv pdv ON pdv.sequencial_pdv = cu.sequencial_pdv
  JOIN torva_mat.nota_saida cs ON cs.id_cupom = cu.id_cupom AND cs.sequencial_nota_saida <> ns.sequencial_nota_saida
  WHERE ns.id_nota_fiscal = ANY(p_notas) AND ns.origem = 'M'
$$;

GRANT EXECUTE ON FUNCTION torva_fis.efd_cupom_referido(bigint[]) TO torva_user;
