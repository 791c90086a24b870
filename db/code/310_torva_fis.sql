-- Functions of schema TORVA_FIS: address parts for the DIEF and the ICMS of an output document
-- from its tax rows.

-- A part of an address written as "<type> <name>, <number>": 'T' the street type (when the first
-- word is one), 'L' the street name, 'N' the house number (after the last comma, or a final word
-- that is a number or "S/N"). Null when the part is absent or the arguments are null.
CREATE OR REPLACE FUNCTION torva_fis.formata_logradouro(p_endereco text, p_parte text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  v text := regexp_replace(trim(p_endereco), '\s+', ' ', 'g');
  v_tipo text;
  v_numero text;
  v_primeira text;
  p int;
BEGIN
  IF v IS NULL OR v = '' OR p_parte IS NULL THEN
    RETURN NULL;
  END IF;
  p := length(v) - strpos(reverse(v), ',') + 1;
  IF strpos(v, ',') > 0 THEN
    v_numero := NULLIF(split_part(trim(substr(v, p + 1)), ' ', 1), '');
    v := trim(substr(v, 1, p - 1));
  ELSIF v ~* '\s(\d+[A-Za-z]?|S/N)$' THEN
    v_numero := substring(v from '(?i)\s(\d+[A-Za-z]?|S/N)$');
    v := trim(regexp_replace(v, '(?i)\s(\d+[A-Za-z]?|S/N)$', ''));
  END IF;
  v_primeira := split_part(v, ' ', 1);
  IF strpos(v, ' ') > 0 AND upper(rtrim(torva.tira_acento(v_primeira), '.')) IN (
       'R', 'RUA', 'AV', 'AVENIDA', 'AL', 'ALAMEDA', 'TV', 'TRAV', 'TRAVESSA', 'PC', 'PCA', 'PRACA',
       'EST', 'ESTR', 'ESTRADA', 'ROD', 'RODOVIA', 'LG', 'LARGO', 'VIA', 'VL', 'VILA', 'BC', 'BECO',
       'PQ', 'PARQUE', 'Q', 'QD', 'QUADRA', 'SQ', 'SETOR', 'VIELA', 'LADEIRA', 'LD', 'PASSAGEM', 'PSG',
       'CONJUNTO', 'CJ', 'TRECHO', 'ACESSO', 'MARGINAL', 'LOTEAMENTO', 'SITIO', 'FAZENDA', 'KM') THEN
    v_tipo := rtrim(v_primeira, '.');
    v := trim(substr(v, length(v_primeira) + 1));
  END IF;
  RETURN CASE upper(p_parte)
    WHEN 'T' THEN v_tipo
    WHEN 'L' THEN NULLIF(v, '')
    WHEN 'N' THEN v_numero
  END;
END
$$;

-- ICMS base, value and rate of an output document (TORVA_FIS.TRIBUTACAO_SAIDA rows of tax 1);
-- null when it has none. Called once per document: the key is typed as its column, so the
-- document's rows are read through the index (a double precision key compares as a float and
-- scans the whole table on every call). The float forms of earlier builds go first, or a caller
-- could still resolve to them.
SET LOCAL client_min_messages = warning;  -- no notice for a database that never had them
DROP FUNCTION IF EXISTS torva_fis.base_icms(double precision);
DROP FUNCTION IF EXISTS torva_fis.valor_icms(double precision);
DROP FUNCTION IF EXISTS torva_fis.aliquota_icms(double precision);
DROP FUNCTION IF EXISTS torva_fis.conta_contabil_item(double precision, double precision);

CREATE OR REPLACE FUNCTION torva_fis.base_icms(p_sequencial_nota_saida bigint) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT sum(t.base_calculo) FROM torva_fis.tributacao_saida t
  WHERE t.sequencial_nota_saida = p_sequencial_nota_saida AND t.codigo_tipo_imposto = 1
$$;

CREATE OR REPLACE FUNCTION torva_fis.valor_icms(p_sequencial_nota_saida bigint) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT sum(t.imposto_debitado) FROM torva_fis.tributacao_saida t
  WHERE t.sequencial_nota_saida = p_sequencial_nota_saida AND t.codigo_tipo_imposto = 1
$$;

-- With several rates, the rate of the largest base.
CREATE OR REPLACE FUNCTION torva_fis.aliquota_icms(p_sequencial_nota_saida bigint) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT t.aliquota FROM torva_fis.tributacao_saida t
  WHERE t.sequencial_nota_saida = p_sequencial_nota_saida AND t.codigo_tipo_imposto = 1
  ORDER BY t.base_calculo DESC NULLS LAST, t.aliquota DESC NULLS LAST
  LIMIT 1
$$;

-- The ledger account of an input item, as "<classification> - <description>": the account of the
-- document's company whose classification is the item's COD_CTA_ITEM (the first such item of the
-- material in the document). Null when the item has no account or the account is unknown.
-- Called once per grid row: the document's items come through their index, and each item's
-- account through the chart's index of trimmed classifications (conta_contabil_sem_brancos),
-- whatever the size of the chart of accounts.
CREATE OR REPLACE FUNCTION torva_fis.conta_contabil_item(
  p_sequencial_nota_entrada bigint, p_codigo_material bigint) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT a.conta
  FROM torva_mat.item_entrada ie
  JOIN torva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = ie.sequencial_nota_entrada
  JOIN torva_nfe.item_nota i ON i.id_item_nota = ie.id_item_nota
  CROSS JOIN LATERAL (
    SELECT trim(cc.classificacao) || coalesce(' - ' || cc.descricao, '') AS conta
    FROM torva_fis.conta_contabil cc
    WHERE trim(cc.classificacao) = trim(i.cod_cta_item)
      AND (cc.codigo_empresa = ne.codigo_empresa OR (cc.codigo_empresa IS NULL AND ne.codigo_empresa IS NULL))
    LIMIT 1) a
  WHERE ie.sequencial_nota_entrada = p_sequencial_nota_entrada
    AND ie.codigo_material = p_codigo_material
  ORDER BY ie.sequencial_item_entrada
  LIMIT 1
$$;

GRANT EXECUTE ON FUNCTION torva_fis.formata_logradouro(text, text), torva_fis.conta_contabil_item(bigint, bigint),
  torva_fis.base_icms(bigint), torva_fis.valor_icms(bigint), torva_fis.aliquota_icms(bigint) TO torva_user;
