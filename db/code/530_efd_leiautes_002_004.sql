-- Rules the statements of the EFD layouts "002" to "004" (2009 to 2011) share: the booking date of
-- an entry note, the NCM as those files carry it, the item codes of 0200 and of every later
-- register that names an item (plain expressions: no table is read), and the assessment of the
-- period.

-- The booking date of an entry note. Layout '004': the later of entry and issue date, null when
-- either is missing; '002' and '003': the issue date when it is later than the entry date, else
-- the entry date.
CREATE OR REPLACE FUNCTION torva_fis.efd_data_lancamento(p_entrada date, p_emissao date, p_leiaute text)
RETURNS date
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN p_leiaute = '004' THEN CASE WHEN p_entrada IS NULL OR p_emissao IS NULL THEN NULL
                                               ELSE greatest(p_entrada, p_emissao) END
              WHEN p_emissao > p_entrada THEN p_emissao
              ELSE p_entrada END
$$;

-- An NCM as eight digits with leading zeros, its dots and blanks removed; null when nothing is
-- left or what is left is no number (such an item counts as one without NCM).
CREATE OR REPLACE FUNCTION torva_fis.efd_ncm(p_ncm text)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN translate(p_ncm, '. ', '') ~ '^[0-9]{1,8}$' THEN lpad(translate(p_ncm, '. ', ''), 8, '0') END
$$;

-- Item codes of layouts '002' and '003': a product is 'P' and its code (a note item without
-- product: 'P', the item's product code, '-' and the item's id); a material is 'M' and its code
-- (without material: 'M' and the item's product code).
CREATE OR REPLACE FUNCTION torva_fis.efd_item_p(p_produto text, p_codigo_produto text, p_id_item_nota bigint)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT 'P' || coalesce(p_produto, p_codigo_produto || '-' || p_id_item_nota::text)
$$;

CREATE OR REPLACE FUNCTION torva_fis.efd_item_m(p_codigo_material bigint, p_codigo_produto text)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT 'M' || coalesce(p_codigo_material::text, p_codigo_produto)
$$;

-- Item codes of layout '004' for an exit item, by the material type p_tipo (of the product's
-- material, else of the item's). Form 'A' (consumer invoices, C321): 'M'/'S' keep an item code
-- starting with 'M', else 'M' and the material; 'P' the item's product code. Form 'B' (C170,
-- exports, C470): 'P' the product's code; 'M'/'S' as form 'A'. Any other type: the product's code,
-- else the item's product code, '-' and the item's id.
CREATE OR REPLACE FUNCTION torva_fis.efd_item_saida(p_forma text, p_tipo text, p_codigo_produto text,
                                                    p_codigo_material bigint, p_produto text, p_id_item_nota bigint)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN p_tipo IN ('M', 'S') AND p_codigo_produto LIKE 'M%' THEN p_codigo_produto
              WHEN p_tipo IN ('M', 'S') THEN 'M' || p_codigo_material::text
              WHEN p_tipo = 'P' AND p_forma = 'A' THEN p_codigo_produto
              WHEN p_tipo = 'P' THEN p_produto
              ELSE coalesce(p_produto, p_codigo_produto || '-' || p_id_item_nota::text) END
$$;

-- Item code of layout '004' for an entry item: an electronic note's (origin 'FE') is its product
-- code with an 'E' in front unless it has one; otherwise (also an item without product code, as
-- a producer's entry) by the item's material type: 'M'/'S' keep a code starting with 'M', else 'M'
-- and the material; 'P' the product code; any other, or a 'P' without product code, 'M' and the
-- material, else 'M' and the product code.
CREATE OR REPLACE FUNCTION torva_fis.efd_item_entrada(p_origem text, p_tipo text, p_codigo_produto text,
                                                      p_codigo_material bigint)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN p_origem = 'FE' AND p_codigo_produto LIKE 'E%' THEN p_codigo_produto
              WHEN p_origem = 'FE' AND p_codigo_produto IS NOT NULL THEN 'E' || p_codigo_produto
              WHEN p_tipo IN ('M', 'S') AND p_codigo_produto LIKE 'M%' THEN p_codigo_produto
              WHEN p_tipo IN ('M', 'S') AND p_codigo_material IS NOT NULL THEN 'M' || p_codigo_material::text
              WHEN p_tipo = 'P' AND p_codigo_produto IS NOT NULL THEN p_codigo_produto
              ELSE 'M' || coalesce(p_codigo_material::text, p_codigo_produto) END
$$;

-- Whether a producer has no state registration (1400 of layout '004'): the note's registration,
-- else the participant's, empty or "ISENTO". A registered producer issues its own invoice.
CREATE OR REPLACE FUNCTION torva_fis.efd_sem_inscricao(p_inscricao_nota text, p_inscricao_participante text)
RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT coalesce(nullif(upper(trim(p_inscricao_nota)), ''), nullif(upper(trim(p_inscricao_participante)), ''), 'ISENTO') = 'ISENTO'
$$;

-- Whether a note's text gives the file any text (torva_fis.efd_texto_nota not null), without
-- cleaning it: the accents become letters one for one, so only the line breaks, the blanks and
-- the 247 characters kept decide it. The statements that choose their notes by it clean only
-- the texts they write.
CREATE OR REPLACE FUNCTION torva_fis.efd_tem_texto(p_texto text)
RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT nullif(trim(substr(translate(p_texto, E'\r\n', ''), 1, 247)), '') IS NOT NULL
$$;

-- The assessment of a company's period (its own ICMS assessment, the first when there are more),
-- which no id hands these layouts: its ledger account is the account of the inventory (H010 and
-- its 0500 line). Null when the period has none.
CREATE OR REPLACE FUNCTION torva_fis.efd_apuracao_periodo(p_empresa integer, p_inicio date, p_fim date)
RETURNS bigint
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT a.id_apuracao_icms
  FROM torva_fis.apuracao_icms a
  WHERE a.codigo_empresa = p_empresa AND a.tipo = 'P' AND a.data_inicial = p_inicio AND a.data_final = p_fim
  ORDER BY a.id_apuracao_icms
  LIMIT 1
$$;

GRANT EXECUTE ON FUNCTION torva_fis.efd_data_lancamento(date, date, text), torva_fis.efd_ncm(text),
  torva_fis.efd_item_p(text, text, bigint), torva_fis.efd_item_m(bigint, text),
  torva_fis.efd_item_saida(text, text, text, bigint, text, bigint), torva_fis.efd_item_entrada(text, text, text, bigint),
  torva_fis.efd_apuracao_periodo(integer, date, date), torva_fis.efd_sem_inscricao(text, text),
  torva_fis.efd_tem_texto(text)
  TO torva_user;

-- The month of a run of these layouts: the notes (torva_nfe.nota_fiscal) of the companies of
-- p_codigo_empresa's group (torva_fis.grupo_empresas with p_escopo) issued or entered from
-- p_inicio to p_fim, whatever their situation, in the connection's work table
-- pg_temp.efd_notas_mes, with their items in pg_temp.efd_itens_mes, read once per run by the
-- statements that choose the period's notes; each
-- keeps its own conditions on the note. Beside the note's columns, the period's conditions those
-- statements choose by, as columns: efd_lancada (booking date of p_leiaute in the period),
-- efd_emitida (issue date in it), efd_entrada (entry or exit date in it). A plan made once for the
-- whole run then counts on the month's own figures, where conditions on the dates bound at each
-- run would have it guess a few hundred notes and read the month again per category. Made anew
-- at each call; it goes with the transaction that made it.
CREATE OR REPLACE PROCEDURE torva_fis.efd_carrega_notas_002_004(p_codigo_empresa integer, p_escopo text, p_inicio date,
                                                               p_fim date, p_leiaute text)
LANGUAGE plpgsql AS $$
DECLARE
  v_empresas integer[] := ARRAY(SELECT torva_fis.grupo_empresas(p_codigo_empresa, p_escopo));
  v_notas bigint[];
  v_amostra text := current_setting('default_statistics_target');
BEGIN
  IF to_regclass('pg_temp.efd_notas_mes') IS NOT NULL THEN
    DROP TABLE pg_temp.efd_notas_mes;
  END IF;
  -- The notes entered in the period and those issued in it and not entered in it, each part read
  -- through its date's index: the two dates in one condition would read every note of the
  -- companies ever made.
  -- The period's flags lead the row, before the note's keys, type, issuer, situation and
  -- category (its own first columns): a scan choosing by them reads the row's head alone, where
  -- at its end they made every scan take apart each whole wide row. The statements name the
  -- columns they read; none takes them by position.
  CREATE TEMP TABLE efd_notas_mes ON COMMIT DROP AS
  SELECT torva_fis.efd_data_lancamento(nf.data_saida_entrada, nf.data_emissao, p_leiaute) BETWEEN p_inicio AND p_fim AS efd_lancada,
         nf.data_emissao BETWEEN p_inicio AND p_fim AS efd_emitida,
         nf.data_saida_entrada BETWEEN p_inicio AND p_fim AS efd_entrada,
         nf.*
  FROM (SELECT n.* FROM torva_nfe.nota_fiscal n
        WHERE n.codigo_empresa = ANY(v_empresas) AND n.data_saida_entrada BETWEEN p_inicio AND p_fim
        UNION ALL
        SELECT n.* FROM torva_nfe.nota_fiscal n
        WHERE n.codigo_empresa = ANY(v_empresas) AND n.data_emissao BETWEEN p_inicio AND p_fim
          AND (n.data_saida_entrada BETWEEN p_inicio AND p_fim) IS NOT TRUE) nf;
  CREATE UNIQUE INDEX ON pg_temp.efd_notas_mes (id_nota_fiscal);
  -- The plans need the month's sizes and the spread of a few columns, not fine histograms: a
  -- small sample gives them at a fraction of the cost (the default one read half the month's
  -- items). The session's own setting comes back after.
  PERFORM set_config('default_statistics_target', '20', true);
  -- The columns the statements join and choose their notes by.
  ANALYZE pg_temp.efd_notas_mes (id_nota_fiscal, codigo_empresa, tipo_documento, categoria, situacao, efd_lancada,
                                 efd_emitida, efd_entrada, registro_efd, modelo);
  -- Their items (torva_nfe.item_nota) in pg_temp.efd_itens_mes, found through the notes' index:
  -- the statements that read every item of the month join them there, where a plan of the
  -- whole run would read the table of every item ever made to pick the month's.
  v_notas := ARRAY(SELECT n.id_nota_fiscal FROM pg_temp.efd_notas_mes n);
  IF to_regclass('pg_temp.efd_itens_mes') IS NOT NULL THEN
    DROP TABLE pg_temp.efd_itens_mes;
  END IF;
  CREATE TEMP TABLE efd_itens_mes ON COMMIT DROP AS
  SELECT it.* FROM torva_nfe.item_nota it WHERE it.id_nota_fiscal = ANY(v_notas);
  CREATE INDEX ON pg_temp.efd_itens_mes (id_nota_fiscal);
  ANALYZE pg_temp.efd_itens_mes (id_nota_fiscal, id_item_nota, codigo_material, codigo_produto, cfop, total_item, valor_ipi,
                                 aliquota_icms_st, unidade_medida);
  PERFORM set_config('default_statistics_target', v_amostra, true);
END
$$;

GRANT EXECUTE ON PROCEDURE torva_fis.efd_carrega_notas_002_004(integer, text, date, date, text) TO torva_user;

-- The last entry under tax substitution of each material and of each product in the run's month
-- (pg_temp.efd_notas_mes and pg_temp.efd_itens_mes, loaded first): the highest id among the
-- booked entries of a category writing C176 in the book with an item of that material (that
-- product) at an ST rate above zero, in pg_temp.efd_ultimas_st_material and
-- pg_temp.efd_ultimas_st_produto. Layout 002's C176 finds its item's entry there by the key, not
-- by a search of every entry of the material ever made. Made anew at each call; it goes with the
-- transaction that made it.
CREATE OR REPLACE PROCEDURE torva_fis.efd_carrega_ultimas_st_002()
LANGUAGE plpgsql AS $$
BEGIN
  IF to_regclass('pg_temp.efd_ultimas_st_material') IS NOT NULL THEN
    DROP TABLE pg_temp.efd_ultimas_st_material;
  END IF;
  IF to_regclass('pg_temp.efd_ultimas_st_produto') IS NOT NULL THEN
    DROP TABLE pg_temp.efd_ultimas_st_produto;
  END IF;
  CREATE TEMP TABLE efd_ultimas_st_material ON COMMIT DROP AS
  SELECT i.codigo_material, max(nf.id_nota_fiscal) AS id_nota_fiscal
  FROM pg_temp.efd_notas_mes nf
  JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = nf.categoria
  JOIN pg_temp.efd_itens_mes i ON i.id_nota_fiscal = nf.id_nota_fiscal AND i.aliquota_icms_st > 0
  WHERE nf.tipo_documento = 0 AND nf.efd_lancada AND ca.efd_registroc176 = 1 AND ca.livro_fiscal = 1
    AND i.codigo_material IS NOT NULL
  GROUP BY i.codigo_material;
  CREATE UNIQUE INDEX ON pg_temp.efd_ultimas_st_material (codigo_material);
  ANALYZE pg_temp.efd_ultimas_st_material;
  CREATE TEMP TABLE efd_ultimas_st_produto ON COMMIT DROP AS
  SELECT i.codigo_produto, max(nf.id_nota_fiscal) AS id_nota_fiscal
  FROM pg_temp.efd_notas_mes nf
  JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = nf.categoria
  JOIN pg_temp.efd_itens_mes i ON i.id_nota_fiscal = nf.id_nota_fiscal AND i.aliquota_icms_st > 0
  WHERE nf.tipo_documento = 0 AND nf.efd_lancada AND ca.efd_registroc176 = 1 AND ca.livro_fiscal = 1
    AND i.codigo_produto IS NOT NULL
  GROUP BY i.codigo_produto;
  CREATE UNIQUE INDEX ON pg_temp.efd_ultimas_st_produto (codigo_produto);
  ANALYZE pg_temp.efd_ultimas_st_produto;
END
$$;

GRANT EXECUTE ON PROCEDURE torva_fis.efd_carrega_ultimas_st_002() TO torva_user;
