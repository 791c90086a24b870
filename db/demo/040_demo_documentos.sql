-- Demo data generator: the documents of one month, built set-based in two work tables
-- (demo_doc, one row per document; demo_item, one row per item) that demo.mes_gravar then writes
-- to the suite's tables. Every choice comes from demo.h/ri/rf keyed by the month and the document's
-- number in the month, so the same seed, month and volume give the same documents.

-- Price level of a year relative to 2024 (4.5 % a year), so that old months have old prices.
CREATE FUNCTION demo.indice_preco(p_mes date) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT round(power(1.045::numeric, extract(year FROM p_mes)::int - 2024), 6)
$$;

-- Usual value of one item line per kind of document, before the random spread.
CREATE FUNCTION demo.valor_alvo(p_tipo text) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE p_tipo
    WHEN 'VENDA' THEN 4200 WHEN 'VENDA_PF' THEN 380 WHEN 'NFCE' THEN 38 WHEN 'ECF' THEN 26 WHEN 'NFVC' THEN 45 WHEN 'SAT' THEN 32
    WHEN 'EXPORTACAO' THEN 180000 WHEN 'CTE' THEN 2800 WHEN 'CTRC' THEN 1900 WHEN 'REMESSA_IND' THEN 6000
    WHEN 'SEM_LIVRO' THEN 900 WHEN 'COMPRA_IND' THEN 9500 WHEN 'COMPRA_REV' THEN 6200 WHEN 'COMPRA_USO' THEN 650
    WHEN 'COMPRA_ATIVO' THEN 1 WHEN 'ENERGIA' THEN 24000 WHEN 'ENERGIA66' THEN 24000 WHEN 'ENERGIA_ANTIGA' THEN 9000
    WHEN 'AGUA' THEN 2400 WHEN 'GAS' THEN 11000 WHEN 'CTE_ENTRADA' THEN 1600 WHEN 'TELECOM' THEN 900
    WHEN 'COMUNICACAO' THEN 1800 WHEN 'PRODUTOR' THEN 120000 WHEN 'PRODUTOR_NFE' THEN 120000 WHEN 'IMPORTACAO' THEN 95000
    WHEN 'COMPRA_EXP' THEN 250000 WHEN 'ENTRADA_SEM_LIVRO' THEN 400
    ELSE 1000 END::numeric
$$;

-- Builds demo_doc and demo_item for the month (documents that refer to others come later).
CREATE FUNCTION demo.mes_documentos(p_seed bigint, p_mes date, p_docs integer) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_ini date := date_trunc('month', p_mes)::date;
  v_fim date := demo.fim_mes(p_mes);
  v_dias integer := extract(day FROM demo.fim_mes(p_mes))::int;
  v_mes bigint := extract(year FROM p_mes)::int * 12 + extract(month FROM p_mes)::int;
  v_total integer;
  v_id bigint;
BEGIN
  DROP TABLE IF EXISTS demo_doc, demo_item, demo_pe, demo_pt, demo_part;

  -- Participants with what the documents copy from them.
  CREATE TEMP TABLE demo_part ON COMMIT DROP AS
  SELECT p.id_entidade, p.papel, p.uf AS uf_papel, p.ordem, p.ordem_uf, e.tipo_entidade,
         coalesce(e.uf, 'EX') AS uf, torva.so_numero(e.cpf_cnpj) AS cnpj, torva.so_numero(e.rg_inscricao) AS ie,
         e.rg_inscricao, e.nome, c.codigo_municipio_ibge AS ibge, e.endereco, e.numero, e.bairro, e.id_pais
  FROM demo_estado.participante p
  JOIN torva_ven.entidade e ON e.id_entidade = p.id_entidade
  LEFT JOIN torva_fin.cep cp ON cp.cep = e.cep
  LEFT JOIN torva_fin.cidade c ON c.id_cidade = cp.codigo_cidade;
  CREATE INDEX ON demo_part (papel, ordem);
  CREATE INDEX ON demo_part (papel, uf_papel, ordem_uf);

  -- Cumulative weights: companies, and the kinds each company issues or receives this month.
  CREATE TEMP TABLE demo_pe ON COMMIT DROP AS
  SELECT empresa, (sum(peso) OVER (ORDER BY empresa) - peso)::int AS lo, sum(peso) OVER (ORDER BY empresa)::int AS hi
  FROM demo.peso_empresa;
  SELECT max(hi) INTO v_total FROM demo_pe;

  CREATE TEMP TABLE demo_pt ON COMMIT DROP AS
  SELECT p.empresa, p.tipo,
         (sum(p.peso) OVER (PARTITION BY p.empresa ORDER BY p.tipo) - p.peso)::int AS lo,
         sum(p.peso) OVER (PARTITION BY p.empresa ORDER BY p.tipo)::int AS hi,
         sum(p.peso) OVER (PARTITION BY p.empresa)::int AS total
  FROM demo.perfil_doc p JOIN demo.tipo_doc t ON t.tipo = p.tipo
  WHERE (t.desde IS NULL OR t.desde <= v_fim) AND (t.ate IS NULL OR t.ate >= v_ini);

  SELECT coalesce(max(id_nota_fiscal), 0) INTO v_id FROM torva_nfe.nota_fiscal;

  -- One statement, its steps materialised so that each random value is drawn once.
  CREATE TEMP TABLE demo_doc ON COMMIT DROP AS
  WITH escala AS MATERIALIZED (
    -- n = 1 .. volume: the company by its weight, then the kind by the company's weights.
    SELECT n, pe.empresa, demo.ri(p_seed, 102, v_mes, n, 1000000) AS r_tipo
    FROM generate_series(1, p_docs) n
    JOIN demo_pe pe ON demo.ri(p_seed, 101, v_mes, n, v_total) >= pe.lo AND demo.ri(p_seed, 101, v_mes, n, v_total) < pe.hi
  ), escala_tipo AS MATERIALIZED (
    SELECT e.n, e.empresa, pt.tipo
    FROM escala e JOIN demo_pt pt ON pt.empresa = e.empresa
     AND e.r_tipo % pt.total >= pt.lo AND e.r_tipo % pt.total < pt.hi
  ), fixos AS (
    SELECT p_docs + row_number() OVER (ORDER BY f.empresa, f.tipo, k)::int AS n, f.empresa, f.tipo
    FROM demo.doc_fixo f JOIN demo.tipo_doc t ON t.tipo = f.tipo,
         generate_series(1, f.quantidade) k
    WHERE (t.desde IS NULL OR t.desde <= v_fim) AND (t.ate IS NULL OR t.ate >= v_ini)
  ), todos AS MATERIALIZED (
    SELECT d.n::int AS n, d.empresa, d.tipo, t.tipo_documento, t.emitente, t.modelo, t.especie, t.papel, t.grupo,
           t.itens_max, t.categoria, t.cfop_interno, t.cfop_interestadual, t.cfop_exterior,
           e.uf AS uf_emp, de.industrial, torva.so_numero(e.cgc) AS cnpj_emp, es.cuf AS cuf_emp, de.id_cidade AS cidade_emp,
           (v_ini + demo.ri(p_seed, 110, v_mes, d.n, v_dias)::int) AS dia
    FROM (SELECT * FROM escala_tipo UNION ALL SELECT * FROM fixos) d
    JOIN demo.tipo_doc t ON t.tipo = d.tipo
    JOIN torva_fis.empresa e ON e.codigo_empresa = d.empresa
    JOIN demo.empresa de ON de.codigo_empresa = d.empresa
    JOIN demo.estado es ON es.uf = e.uf
  ), alvo AS MATERIALIZED (
    -- Participant: utilities in the company's state; others six times in ten from the company's
    -- state when the pool has one there; the consumer of a coupon mostly unidentified.
    SELECT d.*,
           CASE WHEN d.papel IN ('E', 'A', 'G') THEN d.uf_emp
                WHEN nl.n IS NOT NULL AND demo.rf(p_seed, 111, v_mes, d.n) < 0.6 THEN d.uf_emp ELSE '' END AS alvo_uf,
           CASE WHEN d.papel IN ('E', 'A', 'G') THEN 0
                WHEN nl.n IS NOT NULL AND demo.rf(p_seed, 111, v_mes, d.n) < 0.6
                THEN demo.ri(p_seed, 112, v_mes, d.n, nl.n) ELSE demo.ri(p_seed, 113, v_mes, d.n, na.n) END::int AS alvo_ordem,
           NOT (d.tipo = 'NFCE' AND demo.rf(p_seed, 114, v_mes, d.n) >= 0.25) AS identificado
    FROM todos d
    LEFT JOIN demo_estado.participante_n na ON na.papel = d.papel AND na.uf = ''
    LEFT JOIN demo_estado.participante_n nl ON nl.papel = d.papel AND nl.uf = d.uf_emp
  ), part AS MATERIALIZED (
    SELECT a.*, coalesce(pl.id_entidade, pg.id_entidade) AS id_ent
    FROM alvo a
    LEFT JOIN demo_part pl ON a.identificado AND a.alvo_uf <> '' AND pl.papel = a.papel AND pl.uf_papel = a.alvo_uf AND pl.ordem_uf = a.alvo_ordem
    LEFT JOIN demo_part pg ON a.identificado AND a.alvo_uf = '' AND pg.papel = a.papel AND pg.ordem = a.alvo_ordem
  ), doc AS MATERIALIZED (
    SELECT a.*, p.id_entidade, p.uf AS uf_part, p.tipo_entidade AS tipo_part, p.cnpj AS cnpj_part, p.ie AS ie_part,
           p.nome AS nome_part, p.ibge AS ibge_part, p.endereco AS endereco_part, p.numero AS numero_part,
           p.bairro AS bairro_part, p.id_pais AS pais_part,
           CASE WHEN a.tipo IN ('EXPORTACAO', 'IMPORTACAO') OR p.tipo_entidade = 'E' THEN 'X'
                -- A consumer at the counter buys inside the state, wherever he lives.
                WHEN a.tipo IN ('NFCE', 'SAT', 'ECF', 'NFVC') OR p.uf IS NULL OR p.uf = a.uf_emp THEN 'I' ELSE 'E' END AS escopo,
           CASE WHEN a.emitente = 0 AND a.tipo_documento = 1 AND a.modelo IN ('55', '65', '57', '59', '2D')
                 AND a.tipo NOT IN ('DEV_COMPRA', 'COMPLEMENTO')
                THEN CASE WHEN demo.rf(p_seed, 117, v_mes, a.n) < CASE WHEN a.modelo IN ('2D', '59', '65') THEN 0.04 ELSE 0.025 END THEN 'C'
                          WHEN demo.rf(p_seed, 117, v_mes, a.n) < 0.035 AND a.modelo = '55' THEN 'G' ELSE 'A' END
                ELSE 'A' END AS situacao,
           CASE WHEN a.modelo <> '55' OR a.tipo = 'COMPLEMENTO' THEN 9
                WHEN demo.rf(p_seed, 120, v_mes, a.n) < 0.45 THEN 0
                WHEN demo.rf(p_seed, 120, v_mes, a.n) < 0.85 THEN 1 ELSE 9 END AS modalidade_frete,
           CASE WHEN a.tipo IN ('ECF', 'SAT', 'NFCE')
                THEN a.empresa * 100 + 1 + demo.ri(p_seed, 131, v_mes, a.n, 2) + CASE a.tipo WHEN 'SAT' THEN 10 WHEN 'NFCE' THEN 20 ELSE 0 END
           END AS pdv
    FROM part a LEFT JOIN demo_part p ON p.id_entidade = a.id_ent
  )
  SELECT d.n, d.empresa, d.tipo, d.tipo_documento, d.emitente, d.modelo, d.especie, d.papel, d.grupo,
         d.itens_max, d.categoria, d.cfop_interno, d.cfop_interestadual, d.cfop_exterior,
         d.uf_emp, d.industrial, d.cnpj_emp, d.cuf_emp, d.cidade_emp,
         d.id_entidade, d.uf_part::varchar(2), d.tipo_part::varchar(1), d.cnpj_part, d.ie_part, d.nome_part::text,
         d.ibge_part, d.endereco_part::text, d.numero_part::text, d.bairro_part::text, d.pais_part,
         d.escopo::varchar(1), d.dia,
         -- Dates: inputs are booked on their entry date, issued up to four days before (possibly
         -- in the month before); outputs leave on the day of issue or the next.
         CASE WHEN d.tipo_documento = 0 AND d.emitente = 1 THEN d.dia - demo.ri(p_seed, 115, v_mes, d.n, 5)::int ELSE d.dia END AS data_emissao,
         CASE WHEN d.tipo_documento = 0 THEN d.dia ELSE least(d.dia + demo.ri(p_seed, 116, v_mes, d.n, 2)::int, v_fim) END AS data_entrada,
         d.situacao::varchar(1),
         (CASE WHEN d.tipo = 'COMPLEMENTO' THEN 2 WHEN d.tipo IN ('DEV_VENDA', 'DEV_COMPRA') THEN 4 ELSE 1 END)::smallint AS finalidade,
         -- Contingency emission of own NF-e.
         (CASE WHEN d.emitente = 0 AND d.modelo = '55' AND d.situacao <> 'G' AND demo.rf(p_seed, 118, v_mes, d.n) < 0.010 THEN '2'
               WHEN d.emitente = 0 AND d.modelo = '55' AND d.situacao <> 'G' AND demo.rf(p_seed, 118, v_mes, d.n) < 0.016 THEN '5'
               ELSE '1' END)::varchar(20) AS forma_emissao,
         CASE WHEN d.emitente = 0 AND d.modelo = '55' AND d.situacao <> 'G' AND demo.rf(p_seed, 118, v_mes, d.n) < 0.016 THEN 1 END::bigint AS param_cont,
         (CASE WHEN d.modelo IN ('55', '57', '08', '04') AND demo.rf(p_seed, 119, v_mes, d.n) < 0.55 THEN 1 ELSE 0 END)::smallint AS forma_pagamento,
         d.modalidade_frete::smallint,
         CASE WHEN d.modalidade_frete = 0 AND d.tipo_documento = 1 THEN round(0.015 + demo.rf(p_seed, 124, v_mes, d.n) * 0.04, 4) ELSE 0 END AS frete_pct,
         (CASE WHEN d.tipo IN ('VENDA_PF', 'NFCE', 'SAT', 'ECF', 'NFVC') THEN 1 ELSE 0 END)::smallint AS consumidor_final,
         d.pdv AS sequencial_pdv,
         -- Series: the point of sale's, 1 for own NF-e and CT-e, 2 for imports, 3 for the notes the
         -- company issues for its purchases from producers; third parties' are theirs.
         (CASE WHEN d.tipo = 'SAT' THEN NULL
               WHEN d.tipo IN ('ECF', 'NFCE') THEN pdv.serie_nota
               WHEN d.emitente = 0 THEN CASE d.tipo WHEN 'IMPORTACAO' THEN '2' WHEN 'PRODUTOR_NFE' THEN '3' ELSE '1' END
               WHEN d.modelo IN ('06', '28', '29', '21', '22') THEN 'U' WHEN d.modelo = '04' THEN NULL
               ELSE (1 + demo.ri(p_seed, 132, v_mes, d.n, 3))::text END)::varchar(10) AS serie,
         CASE WHEN d.emitente = 1
              THEN 1 + demo.ri(p_seed, 133, v_mes, d.n, 899999) + CASE WHEN d.modelo IN ('55', '57', '66') THEN 100000 ELSE 0 END
         END::bigint AS numero,
         NULL::integer AS ref_n, NULL::varchar(44) AS chave,
         (CASE WHEN d.modelo = '55' AND demo.rf(p_seed, 121, v_mes, d.n) < 0.12
               THEN 'Pedido ' || (10000 + demo.ri(p_seed, 122, v_mes, d.n, 90000)) || ' - vendedor '
                    || (1 + demo.ri(p_seed, 123, v_mes, d.n, 40)) || '. Mercadoria conferida no recebimento.' END)::varchar(4000) AS inf,
         -- Ids in order of issue day (the month's numbers come later).
         (v_id + row_number() OVER (ORDER BY d.dia, d.n))::bigint AS id_nota_fiscal,
         (CASE WHEN d.modelo = '55' AND d.modalidade_frete IN (0, 1)
               THEN chr(65 + demo.ri(p_seed, 125, v_mes, d.n, 26)::int) || chr(65 + demo.ri(p_seed, 126, v_mes, d.n, 26)::int)
                    || chr(65 + demo.ri(p_seed, 127, v_mes, d.n, 26)::int) || demo.ri(p_seed, 128, v_mes, d.n, 10)
                    || chr(65 + demo.ri(p_seed, 129, v_mes, d.n, 10)::int) || demo.digitos(demo.h(p_seed, 130, v_mes, d.n), 2) END)::varchar(10) AS placa,
         (CASE WHEN d.modelo = '55' AND d.modalidade_frete IN (0, 1) THEN d.uf_emp END)::varchar(2) AS uf_placa,
         pdv.sat_numero_serie_equipamento::text AS sat_serie
  FROM doc d
  LEFT JOIN torva_fin.pdv pdv ON pdv.sequencial_pdv = d.pdv;
  ALTER TABLE demo_doc ADD PRIMARY KEY (n);
  CREATE INDEX ON demo_doc (id_nota_fiscal);
  ANALYZE demo_doc;

  -- Items: distinct materials of the company's catalogue group, from a random start.
  CREATE TEMP TABLE demo_item ON COMMIT DROP AS
  WITH base AS (
    SELECT d.n, d.tipo, d.empresa, d.grupo, c.n AS ncat,
           least(1 + demo.ri(p_seed, 140, v_mes, d.n, d.itens_max)::int, c.n) AS nitens,
           demo.ri(p_seed, 141, v_mes, d.n, c.n)::int AS inicio
    FROM demo_doc d
    JOIN LATERAL (SELECT max(n) AS n FROM demo.catalogo_n c WHERE c.empresa = d.empresa AND c.grupo = d.grupo) c ON true
    WHERE d.grupo IS NOT NULL AND c.n IS NOT NULL
  )
  SELECT b.n, k AS num_item, c.codigo_material
  FROM base b, generate_series(1, b.nitens) k, demo.catalogo_n c
  WHERE c.empresa = b.empresa AND c.grupo = b.grupo AND c.ordem = (b.inicio + k - 1) % b.ncat;
  ANALYZE demo_item;
  -- A kind whose group the company does not have gets no document.
  DELETE FROM demo_doc d WHERE d.grupo IS NOT NULL AND NOT EXISTS (SELECT 1 FROM demo_item i WHERE i.n = d.n);
  -- The head office's first two own NF-e outputs of the month are issued in contingency (form 2,
  -- the authorised parameter), so its file always has a contingency run (1700).
  UPDATE demo_doc d SET forma_emissao = '2', param_cont = 2
  WHERE d.n IN (SELECT x.n FROM demo_doc x
                WHERE x.empresa = 1 AND x.emitente = 0 AND x.tipo_documento = 1 AND x.modelo = '55' AND x.situacao = 'A'
                ORDER BY x.n LIMIT 2);
END
$$;

-- Values and taxes of the items (demo_item gets its full columns) and the documents' totals.
-- The rules are the usual ones of the kinds of operation, kept simple: rates by state, 40 %
-- added value for tax substitution, basic-basket items with a reduced base inside the state,
-- PIS/COFINS non-cumulative, IPI for the plants' products.
CREATE FUNCTION demo.mes_itens(p_seed bigint, p_mes date) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_mes bigint := extract(year FROM p_mes)::int * 12 + extract(month FROM p_mes)::int;
  v_indice numeric := demo.indice_preco(p_mes);
  v_ano integer := extract(year FROM p_mes)::int;
  v_item bigint := (SELECT coalesce(max(id_item_nota), 0) FROM torva_nfe.item_nota);
  v_partilha numeric := CASE WHEN extract(year FROM p_mes) < 2016 THEN 0 WHEN extract(year FROM p_mes) = 2016 THEN 0.4
                             WHEN extract(year FROM p_mes) = 2017 THEN 0.6 WHEN extract(year FROM p_mes) = 2018 THEN 0.8 ELSE 1 END;
BEGIN
  CREATE TEMP TABLE demo_item2 ON COMMIT DROP AS
  WITH a AS MATERIALIZED (
    SELECT i.n, i.num_item, i.codigo_material, d.tipo, d.tipo_documento, d.emitente, d.empresa, d.industrial,
           d.escopo, d.uf_emp, coalesce(d.uf_part, d.uf_emp) AS uf_part, d.frete_pct, d.consumidor_final, d.grupo,
           d.data_emissao,
           m.nome, m.tipo_material, m.ncm, m.tipo_efd, m.familia, m.st, m.cesta, m.peso, m.codigo_produto, m.ipi AS ipi_material,
           d.id_nota_fiscal,
           CASE WHEN d.industrial AND m.tipo_efd IN ('04', '05') THEN true ELSE false END AS produzido,
           CASE WHEN cv.codigo_material IS NOT NULL
                 AND ((d.tipo = 'VENDA' AND demo.rf(p_seed, 150, v_mes, i.n * 100 + i.num_item) < 0.3)
                   OR (d.tipo_documento = 0 AND d.grupo IN ('MP', 'PRODUTOR', 'REVENDA') AND demo.rf(p_seed, 150, v_mes, i.n * 100 + i.num_item) < 0.6))
                THEN cv.unidade ELSE m.unidade END AS unidade,
           CASE WHEN cv.codigo_material IS NOT NULL
                 AND ((d.tipo = 'VENDA' AND demo.rf(p_seed, 150, v_mes, i.n * 100 + i.num_item) < 0.3)
                   OR (d.tipo_documento = 0 AND d.grupo IN ('MP', 'PRODUTOR', 'REVENDA') AND demo.rf(p_seed, 150, v_mes, i.n * 100 + i.num_item) < 0.6))
                THEN cv.fator ELSE 1 END AS fator,
           round(m.preco * v_indice * (0.88 + 0.24 * demo.rf(p_seed, 151, v_mes, i.n * 100 + i.num_item))
                 * CASE WHEN d.tipo = 'COMPRA_REV' THEN 0.7 WHEN d.tipo IN ('NFCE', 'SAT', 'ECF', 'NFVC', 'VENDA_PF') THEN 1.25
                        WHEN d.tipo = 'EXPORTACAO' THEN 0.95 ELSE 1 END, 4) AS preco_base,
           demo.valor_alvo(d.tipo) * v_indice * (0.3 + 1.4 * demo.rf(p_seed, 152, v_mes, i.n * 100 + i.num_item)) AS alvo,
           CASE d.escopo WHEN 'I' THEN d.cfop_interno WHEN 'E' THEN d.cfop_interestadual ELSE d.cfop_exterior END AS cfop_base,
           es_emp.aliquota_interna AS aliq_emp, es_part.aliquota_interna AS aliq_part, es_part.fcp AS fcp_part
    FROM demo_item i
    JOIN demo_doc d ON d.n = i.n
    JOIN demo.material m ON m.codigo_material = i.codigo_material
    LEFT JOIN demo.conversao cv ON cv.codigo_material = i.codigo_material
    JOIN demo.estado es_emp ON es_emp.uf = d.uf_emp
    LEFT JOIN demo.estado es_part ON es_part.uf = d.uf_part
  ), b AS MATERIALIZED (
    SELECT a.*,
           CASE WHEN a.grupo = 'FRETE' THEN round(a.alvo, 2) ELSE round(a.preco_base * a.fator, 4) END AS valor_unitario,
           CASE WHEN a.tipo IN ('COMPRA_ATIVO', 'TELECOM', 'COMUNICACAO') OR a.grupo = 'FRETE' THEN 1
                WHEN a.unidade IN ('KG', 'LT', 'M3', 'KWH', 'TON') THEN greatest(round(a.alvo / (a.preco_base * a.fator), 3), 0.001)
                ELSE greatest(round(a.alvo / (a.preco_base * a.fator)), 1) END AS quantidade,
           -- CFOP of the item: resale goods one above the produced ones, substitution, plants.
           CASE
             WHEN a.tipo IN ('VENDA', 'VENDA_PF', 'NFCE', 'SAT', 'ECF', 'NFVC', 'EXPORTACAO') THEN
               CASE
                 WHEN a.st AND a.tipo IN ('NFCE', 'SAT', 'ECF', 'NFVC') THEN 5405
                 WHEN a.st AND a.tipo = 'VENDA' AND a.escopo = 'I' AND a.empresa = 1 THEN CASE WHEN a.produzido THEN 5401 ELSE 5403 END
                 WHEN a.st AND a.tipo = 'VENDA' AND a.escopo = 'I' THEN 5405
                 WHEN a.st AND a.tipo = 'VENDA' AND a.empresa = 1 AND a.uf_part IN ('PR', 'MG', 'RJ') THEN CASE WHEN a.produzido THEN 6401 ELSE 6403 END
                 WHEN a.produzido THEN a.cfop_base ELSE a.cfop_base + 1 END
             WHEN a.tipo = 'COMPRA_REV' AND a.st THEN a.cfop_base + 301
             WHEN a.tipo = 'COMPRA_USO' AND a.st THEN a.cfop_base - 149
             WHEN a.tipo = 'IMPORTACAO' AND a.tipo_efd = '00' THEN 3102
             WHEN a.tipo IN ('ENERGIA', 'ENERGIA66', 'ENERGIA_ANTIGA', 'TELECOM', 'COMUNICACAO', 'CTE_ENTRADA') AND a.industrial THEN a.cfop_base - 1
             ELSE a.cfop_base END AS cfop
    FROM a
  ), c AS MATERIALIZED (
    SELECT b.*,
           round(b.quantidade * b.valor_unitario, 2) AS total_item,
           CASE
             WHEN b.tipo IN ('EXPORTACAO', 'COMPRA_EXP') THEN 41
             WHEN b.tipo = 'AGUA' THEN 40
             WHEN b.tipo IN ('REMESSA_IND', 'RETORNO_IND') THEN 50
             WHEN b.tipo IN ('SEM_LIVRO', 'ENTRADA_SEM_LIVRO') THEN 90
             WHEN b.tipo IN ('PRODUTOR', 'PRODUTOR_NFE') THEN 51
             WHEN b.cfop IN (5401, 5403, 6401, 6403) THEN 10
             WHEN b.cfop = 5405 THEN 60
             WHEN b.tipo IN ('COMPRA_REV', 'COMPRA_USO') AND b.st THEN CASE WHEN b.escopo = 'I' THEN 60 ELSE 10 END
             WHEN b.tipo = 'IMPORTACAO' THEN 100
             WHEN b.cesta AND b.escopo = 'I' AND b.tipo IN ('VENDA', 'VENDA_PF', 'NFCE', 'SAT', 'ECF', 'NFVC') THEN 20
             ELSE 0 END AS cst_icms
    FROM b
  ), d AS MATERIALIZED (
    SELECT c.*,
           CASE WHEN c.tipo_documento = 1 AND c.tipo IN ('VENDA', 'VENDA_PF', 'NFCE', 'SAT')
                 AND demo.rf(p_seed, 153, v_mes, c.n * 100 + c.num_item) < 0.15
                  THEN round(c.total_item * (0.02 + 0.06 * demo.rf(p_seed, 154, v_mes, c.n * 100 + c.num_item)), 2)
                WHEN c.tipo = 'COMPRA_REV' AND demo.rf(p_seed, 153, v_mes, c.n * 100 + c.num_item) < 0.10
                  THEN round(c.total_item * 0.03, 2)
                ELSE 0 END AS valor_desconto,
           round(c.total_item * c.frete_pct, 2) AS valor_frete,
           CASE
             WHEN c.cst_icms IN (40, 41, 50, 51, 60, 90) THEN 0
             WHEN c.escopo <> 'E' OR c.tipo IN ('TELECOM', 'COMUNICACAO', 'ENERGIA', 'ENERGIA66', 'ENERGIA_ANTIGA') THEN c.aliq_emp
             WHEN c.tipo_documento = 1 AND c.tipo = 'VENDA_PF' AND v_ano < 2016 THEN c.aliq_emp
             WHEN c.tipo_documento = 1 THEN demo.aliquota_interestadual(c.uf_emp, c.uf_part)
             ELSE demo.aliquota_interestadual(c.uf_part, c.uf_emp) END AS aliquota_icms,
           -- Items whose ICMS is not credited on the document line (use and consumption, assets
           -- through CIAP, energy and communication of shops).
           (c.tipo IN ('COMPRA_USO', 'COMPRA_ATIVO')
             OR (NOT c.industrial AND c.tipo IN ('ENERGIA', 'ENERGIA66', 'ENERGIA_ANTIGA', 'TELECOM', 'COMUNICACAO', 'GAS'))) AS sem_credito,
           CASE
             WHEN c.tipo_documento = 1 AND c.industrial AND c.tipo NOT IN ('CTE', 'CTRC') THEN
               CASE WHEN c.produzido AND c.ipi_material > 0
                         AND c.tipo NOT IN ('EXPORTACAO', 'REMESSA_IND') THEN 50 ELSE 53 END
             WHEN c.tipo_documento = 0 AND c.industrial THEN
               CASE WHEN c.tipo = 'COMPRA_IND' AND c.ipi_material > 0 THEN 0 ELSE 49 END
           END AS cst_ipi
    FROM c
  ), e AS MATERIALIZED (
    SELECT d.*,
           CASE WHEN d.cst_ipi IN (0, 50) THEN d.ipi_material END AS aliquota_ipi,
           CASE WHEN d.cst_icms = 20 THEN 33.3333::numeric END AS aliquota_reducao
    FROM d
  ), f AS MATERIALIZED (
    SELECT e.*,
           CASE WHEN e.aliquota_ipi > 0 THEN e.total_item - e.valor_desconto + e.valor_frete ELSE 0 END AS base_calculo_ipi,
           CASE WHEN e.aliquota_ipi > 0 THEN round((e.total_item - e.valor_desconto + e.valor_frete) * e.aliquota_ipi / 100, 2) ELSE 0 END AS valor_ipi
    FROM e
  ), g AS MATERIALIZED (
    SELECT f.*,
           CASE WHEN f.aliquota_icms = 0 THEN 0
                ELSE round((f.total_item - f.valor_desconto + f.valor_frete
                            + CASE WHEN f.consumidor_final = 1 OR f.sem_credito THEN f.valor_ipi ELSE 0 END)
                           * (1 - coalesce(f.aliquota_reducao, 0) / 100), 2) END AS base_bruta
    FROM f
  ), h AS MATERIALIZED (
    SELECT g.*,
           g.base_bruta AS base_icms_destacada,
           round(g.base_bruta * g.aliquota_icms / 100, 2) AS icms_destacado
    FROM g
  ), k AS MATERIALIZED (
    SELECT h.*,
           CASE WHEN h.sem_credito THEN 0 ELSE h.base_icms_destacada END AS base_calculo_icms,
           CASE WHEN h.sem_credito THEN 0 ELSE h.aliquota_icms END AS aliquota_icms_livro,
           CASE WHEN h.sem_credito THEN 0 ELSE h.icms_destacado END AS valor_icms,
           CASE WHEN h.cst_icms = 10 THEN round((h.total_item - h.valor_desconto + h.valor_frete + h.valor_ipi) * 1.40, 2) END AS base_calculo_st,
           CASE WHEN h.cst_icms = 10 THEN CASE WHEN h.tipo_documento = 1 THEN h.aliq_part ELSE h.aliq_emp END END AS aliquota_icms_st
    FROM h
  )
  SELECT k.n, k.num_item, (v_item + row_number() OVER (ORDER BY k.id_nota_fiscal, k.num_item))::bigint AS id_item_nota,
         k.codigo_material, k.codigo_produto, k.nome AS descricao, k.ncm, k.unidade, k.fator,
         k.quantidade, k.valor_unitario, k.total_item, k.valor_desconto, k.valor_frete, k.cst_icms, k.cfop::numeric(6,1) AS cfop,
         k.base_calculo_icms, k.aliquota_icms_livro AS aliquota_icms, k.valor_icms, k.icms_destacado, k.aliquota_reducao,
         k.base_calculo_st, k.aliquota_icms_st,
         CASE WHEN k.cst_icms = 10 THEN greatest(round(k.base_calculo_st * k.aliquota_icms_st / 100 - k.icms_destacado, 2), 0) END AS valor_icms_st,
         k.cst_ipi, k.base_calculo_ipi, k.aliquota_ipi, k.valor_ipi,
         -- PIS/COFINS
         CASE
           WHEN k.tipo_documento = 1 THEN
             CASE WHEN k.tipo = 'EXPORTACAO' THEN 8 WHEN k.tipo IN ('DEV_COMPRA', 'REMESSA_IND', 'SEM_LIVRO') THEN 49
                  WHEN k.cesta THEN 6 ELSE 1 END
           ELSE
             CASE WHEN k.tipo IN ('COMPRA_USO', 'AGUA', 'TELECOM', 'COMUNICACAO') THEN 70
                  WHEN k.tipo IN ('DEV_VENDA', 'RETORNO_IND', 'COMPRA_EXP', 'ENTRADA_SEM_LIVRO') THEN 98
                  WHEN k.cesta AND k.tipo = 'COMPRA_REV' THEN 73 ELSE 50 END
         END AS cst_pis,
         k.tipo, k.tipo_documento, k.escopo, k.uf_emp, k.uf_part, k.aliq_part, k.fcp_part, k.empresa, k.familia,
         k.sem_credito, k.peso, k.tipo_efd, k.tipo_material, k.produzido, k.data_emissao, k.base_icms_destacada
  FROM k;

  ANALYZE demo_item2;
  ALTER TABLE demo_item2 ADD COLUMN cst_cofins integer, ADD COLUMN base_calculo_pis numeric(15,2), ADD COLUMN aliquota_pis numeric(15,4),
    ADD COLUMN valor_pis numeric(15,2), ADD COLUMN base_calculo_cofins numeric(15,2), ADD COLUMN aliquota_cofins numeric(15,4),
    ADD COLUMN valor_cofins numeric(15,2), ADD COLUMN diferencial_aliquota_icms numeric(7,4),
    ADD COLUMN base_calculo_icms_diferencial numeric(15,2), ADD COLUMN aliquota_icms_diferencial numeric(7,4),
    ADD COLUMN valor_icms_diferencial numeric(15,2), ADD COLUMN cod_ajuste_difal varchar(10),
    ADD COLUMN base_calculo_icms_uf_destino numeric(15,2), ADD COLUMN aliq_icms_interna_uf_destino numeric(7,4),
    ADD COLUMN aliquota_icms_inter numeric(7,4), ADD COLUMN valor_icms_inter_uf_remetente numeric(15,2),
    ADD COLUMN valor_icms_inter_uf_destino numeric(15,2), ADD COLUMN valor_combate_pobreza numeric(15,2),
    ADD COLUMN aliquota_credito_presumido numeric(7,4), ADD COLUMN base_credito_presumido numeric(15,2),
    ADD COLUMN valor_credito_presumido numeric(15,2), ADD COLUMN cod_ajuste_credito_presumido varchar(10),
    ADD COLUMN cod_ajuste_presumido_apuracao varchar(10), ADD COLUMN id_historico_cred_presumido bigint,
    ADD COLUMN valor_fundersul numeric(15,2), ADD COLUMN valor_icms_isentas numeric(15,2), ADD COLUMN valor_icms_outras numeric(15,2),
    ADD COLUMN valor_reducao_base_calculo numeric(15,2), ADD COLUMN valor_ipi_outras numeric(15,2), ADD COLUMN cod_cta_item varchar(60),
    ADD COLUMN tipo_di smallint, ADD COLUMN numero_di varchar(20);

  UPDATE demo_item2 SET
    cst_cofins = cst_pis,
    base_calculo_pis = CASE WHEN cst_pis IN (1, 50) THEN total_item - valor_desconto ELSE 0 END,
    aliquota_pis = CASE WHEN cst_pis IN (1, 50) THEN 1.65 ELSE 0 END,
    valor_pis = CASE WHEN cst_pis IN (1, 50) THEN round((total_item - valor_desconto) * 0.0165, 2) ELSE 0 END,
    base_calculo_cofins = CASE WHEN cst_pis IN (1, 50) THEN total_item - valor_desconto ELSE 0 END,
    aliquota_cofins = CASE WHEN cst_pis IN (1, 50) THEN 7.6 ELSE 0 END,
    valor_cofins = CASE WHEN cst_pis IN (1, 50) THEN round((total_item - valor_desconto) * 0.076, 2) ELSE 0 END,
    valor_reducao_base_calculo = CASE WHEN cst_icms = 20 THEN round((total_item - valor_desconto + valor_frete) * aliquota_reducao / 100, 2) END,
    valor_icms_isentas = CASE WHEN cst_icms IN (40, 41) THEN total_item - valor_desconto + valor_frete
                              WHEN cst_icms = 20 THEN round((total_item - valor_desconto + valor_frete) * aliquota_reducao / 100, 2)
                              ELSE 0 END,
    valor_icms_outras = CASE WHEN cst_icms IN (50, 51, 60, 90) OR sem_credito
                             THEN total_item - valor_desconto + valor_frete + valor_ipi + coalesce(valor_icms_st, 0) - base_calculo_icms
                             ELSE 0 END,
    valor_ipi_outras = CASE WHEN cst_ipi IN (49, 53) THEN total_item - valor_desconto + valor_frete ELSE 0 END,
    cod_cta_item = CASE
      WHEN tipo_documento = 1 THEN CASE WHEN tipo IN ('CTE', 'CTRC') THEN '4.1.03' WHEN produzido THEN '4.1.01' ELSE '4.1.02' END
      WHEN tipo IN ('COMPRA_IND', 'PRODUTOR', 'PRODUTOR_NFE', 'IMPORTACAO', 'RETORNO_IND') THEN CASE WHEN tipo_efd = '02' THEN '1.1.3.04' ELSE '1.1.3.02' END
      WHEN tipo IN ('COMPRA_REV', 'COMPRA_EXP', 'DEV_VENDA') THEN '1.1.3.03'
      WHEN tipo IN ('COMPRA_USO', 'ENTRADA_SEM_LIVRO') THEN '4.2.05'
      WHEN tipo = 'COMPRA_ATIVO' THEN '1.2.3.01'
      WHEN tipo IN ('ENERGIA', 'ENERGIA66', 'ENERGIA_ANTIGA') THEN '4.2.01'
      WHEN tipo = 'AGUA' THEN '4.2.02'
      WHEN tipo IN ('TELECOM', 'COMUNICACAO') THEN '4.2.03'
      WHEN tipo = 'CTE_ENTRADA' THEN '4.2.04'
      WHEN tipo = 'GAS' THEN '4.2.06' END;

  -- Rate differential of use, consumption and assets bought in other states.
  UPDATE demo_item2 SET
    diferencial_aliquota_icms = y.dif,
    base_calculo_icms_diferencial = total_item - valor_desconto + valor_frete + valor_ipi,
    aliquota_icms_diferencial = y.dif,
    valor_icms_diferencial = round((total_item - valor_desconto + valor_frete + valor_ipi) * y.dif / 100, 2),
    cod_ajuste_difal = CASE WHEN demo.rf(p_seed, 155, v_mes, n * 100 + num_item) >= 0.05 THEN uf_emp || '70000001' END
  FROM (SELECT e.uf, o.uf AS uf_origem, e.aliquota_interna - demo.aliquota_interestadual(o.uf, e.uf) AS dif
        FROM demo.estado e, demo.estado o) y
  WHERE y.uf = uf_emp AND y.uf_origem = uf_part AND tipo IN ('COMPRA_USO', 'COMPRA_ATIVO') AND escopo = 'E' AND y.dif > 0;

  -- Sales to final consumers of other states: the differential shared between the states and
  -- the poverty fund of the destination (from 2016).
  UPDATE demo_item2 SET
    base_calculo_icms_uf_destino = base_icms_destacada,
    aliq_icms_interna_uf_destino = aliq_part,
    aliquota_icms_inter = aliquota_icms,
    valor_icms_inter_uf_destino = round(round(base_icms_destacada * (aliq_part - aliquota_icms) / 100, 2) * v_partilha, 2),
    valor_icms_inter_uf_remetente = round(base_icms_destacada * (aliq_part - aliquota_icms) / 100, 2)
                                    - round(round(base_icms_destacada * (aliq_part - aliquota_icms) / 100, 2) * v_partilha, 2),
    valor_combate_pobreza = round(base_icms_destacada * fcp_part / 100, 2)
  WHERE tipo = 'VENDA_PF' AND escopo = 'E' AND v_ano >= 2016 AND aliq_part > aliquota_icms;

  -- Presumed credit of the meat plant (MS) and FUNDERSUL on its outputs (from March 2019).
  UPDATE demo_item2 SET
    aliquota_credito_presumido = 7, base_credito_presumido = base_calculo_icms,
    valor_credito_presumido = round(base_calculo_icms * 0.07, 2),
    cod_ajuste_credito_presumido = 'MS20000007', cod_ajuste_presumido_apuracao = 'MS020007',
    id_historico_cred_presumido = 6
  WHERE empresa = 3 AND tipo IN ('VENDA', 'VENDA_PF') AND codigo_material = 1010 AND valor_icms > 0;
  UPDATE demo_item2 SET valor_fundersul = round(total_item * 0.003, 2)
  WHERE empresa = 3 AND tipo_documento = 1 AND familia = 2 AND data_emissao >= DATE '2019-03-01'
    AND tipo IN ('VENDA', 'VENDA_PF', 'EXPORTACAO');

  UPDATE demo_item2 SET tipo_di = 0,
    numero_di = to_char(p_mes, 'YY') || '/' || demo.digitos(demo.h(p_seed, 156, v_mes, n), 7) || '-' || demo.digitos(demo.h(p_seed, 157, v_mes, n), 1)
  WHERE tipo = 'IMPORTACAO';

  DROP TABLE demo_item;
  ALTER TABLE demo_item2 RENAME TO demo_item;
  ALTER TABLE demo_item ADD PRIMARY KEY (n, num_item);
  ANALYZE demo_item;
END
$$;

-- Documents that refer to another document of the month: returns of sales and of purchases,
-- price complements, returns from processing by third parties. Each takes its participant and
-- items from the document it refers to; one without such a document in the month is dropped.
CREATE FUNCTION demo.mes_referencias(p_seed bigint, p_mes date) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_item bigint;
  v_fim date := demo.fim_mes(p_mes);
  v_mes bigint := extract(year FROM p_mes)::int * 12 + extract(month FROM p_mes)::int;
BEGIN
  -- The documents that can be referred to, numbered per company and class.
  CREATE TEMP TABLE demo_fontes ON COMMIT DROP AS
  SELECT s.n, s.empresa, c.classe,
         (row_number() OVER (PARTITION BY s.empresa, c.classe ORDER BY s.n) - 1)::int AS ordem,
         count(*) OVER (PARTITION BY s.empresa, c.classe)::int AS q
  FROM demo_doc s
  CROSS JOIN LATERAL (SELECT CASE WHEN s.tipo = 'VENDA' THEN 'V' WHEN s.tipo IN ('COMPRA_IND', 'COMPRA_REV') THEN 'C'
                                  WHEN s.tipo = 'REMESSA_IND' THEN 'R' END AS classe) c
  WHERE s.situacao = 'A' AND c.classe IS NOT NULL;
  CREATE INDEX ON demo_fontes (empresa, classe, ordem);
  ANALYZE demo_fontes;

  CREATE TEMP TABLE demo_fonte ON COMMIT DROP AS
  SELECT r.n AS n_ref, f.n AS n_fonte
  FROM (SELECT d.n, d.empresa,
               CASE d.tipo WHEN 'DEV_VENDA' THEN 'V' WHEN 'COMPLEMENTO' THEN 'V' WHEN 'DEV_COMPRA' THEN 'C' ELSE 'R' END AS classe
        FROM demo_doc d WHERE d.tipo IN ('DEV_VENDA', 'DEV_COMPRA', 'COMPLEMENTO', 'RETORNO_IND')) r
  JOIN (SELECT DISTINCT empresa, classe, q FROM demo_fontes) c ON c.empresa = r.empresa AND c.classe = r.classe
  JOIN demo_fontes f ON f.empresa = r.empresa AND f.classe = r.classe AND f.ordem = demo.ri(p_seed, 160, v_mes, r.n, c.q);

  DELETE FROM demo_doc d WHERE d.tipo IN ('DEV_VENDA', 'DEV_COMPRA', 'COMPLEMENTO', 'RETORNO_IND')
    AND NOT EXISTS (SELECT 1 FROM demo_fonte f WHERE f.n_ref = d.n);

  UPDATE demo_doc d SET ref_n = s.n, id_entidade = s.id_entidade, uf_part = s.uf_part, tipo_part = s.tipo_part,
         cnpj_part = s.cnpj_part, ie_part = s.ie_part, nome_part = s.nome_part, ibge_part = s.ibge_part,
         endereco_part = s.endereco_part, numero_part = s.numero_part, bairro_part = s.bairro_part,
         pais_part = s.pais_part, escopo = s.escopo,
         data_emissao = least(greatest(s.data_emissao, s.data_entrada) + 1 + demo.ri(p_seed, 161, v_mes, d.n, 10)::int, v_fim)
  FROM demo_fonte f JOIN demo_doc s ON s.n = f.n_fonte
  WHERE f.n_ref = d.n;
  UPDATE demo_doc SET data_entrada = CASE WHEN tipo_documento = 0 THEN least(data_emissao + demo.ri(p_seed, 162, v_mes, n, 3)::int, v_fim)
                                          ELSE data_emissao END
  WHERE ref_n IS NOT NULL;
  -- The customer (or the processor) issues the returns we receive; we issue the others.
  UPDATE demo_doc SET serie = (1 + demo.ri(p_seed, 132, v_mes, n, 3))::text,
                      numero = 100000 + demo.ri(p_seed, 133, v_mes, n, 899999)
  WHERE ref_n IS NOT NULL AND emitente = 1;

  SELECT max(id_item_nota) INTO v_item FROM demo_item;
  INSERT INTO demo_item (n, num_item, id_item_nota, codigo_material, codigo_produto, descricao, ncm, unidade, fator, quantidade, valor_unitario,
    total_item, valor_desconto, valor_frete, cst_icms, cfop, base_calculo_icms, aliquota_icms, valor_icms, icms_destacado,
    aliquota_reducao, base_calculo_st, aliquota_icms_st, valor_icms_st, cst_ipi, base_calculo_ipi, aliquota_ipi, valor_ipi,
    cst_pis, tipo, tipo_documento, escopo, uf_emp, uf_part, aliq_part, fcp_part, empresa, familia, sem_credito, peso, tipo_efd,
    tipo_material, produzido, data_emissao, base_icms_destacada, cst_cofins, base_calculo_pis, aliquota_pis, valor_pis,
    base_calculo_cofins, aliquota_cofins, valor_cofins, valor_icms_isentas, valor_icms_outras, valor_reducao_base_calculo,
    valor_ipi_outras, cod_cta_item)
  SELECT d.n, i.num_item, v_item + row_number() OVER (ORDER BY d.id_nota_fiscal, i.num_item), i.codigo_material,
         i.codigo_produto, i.descricao, i.ncm, i.unidade, i.fator,
         x.qtd, CASE WHEN d.tipo = 'COMPLEMENTO' THEN 0 ELSE i.valor_unitario END,
         round(i.total_item * x.f, 2), round(i.valor_desconto * x.f, 2), round(i.valor_frete * x.f, 2), i.cst_icms,
         (CASE
            WHEN d.tipo = 'COMPLEMENTO' THEN i.cfop
            WHEN d.tipo = 'RETORNO_IND' THEN CASE WHEN i.cfop >= 6000 THEN 2902 ELSE 1902 END
            WHEN d.tipo = 'DEV_VENDA' THEN CASE WHEN i.cfop >= 6000 THEN 2200 ELSE 1200 END
                                         + CASE WHEN i.produzido THEN 1 ELSE 2 END
            ELSE CASE WHEN i.cfop >= 2000 THEN 6200 ELSE 5200 END + CASE WHEN i.tipo = 'COMPRA_IND' THEN 1 ELSE 2 END
          END)::numeric(6,1),
         round(i.base_calculo_icms * x.f, 2), i.aliquota_icms, round(i.valor_icms * x.f, 2), round(i.icms_destacado * x.f, 2),
         i.aliquota_reducao, round(i.base_calculo_st * x.f, 2), i.aliquota_icms_st, round(i.valor_icms_st * x.f, 2),
         CASE WHEN d.tipo_documento = 0 AND i.cst_ipi = 50 THEN 0 WHEN d.tipo_documento = 1 AND i.cst_ipi = 0 THEN 50 ELSE i.cst_ipi END,
         round(i.base_calculo_ipi * x.f, 2), i.aliquota_ipi, round(i.valor_ipi * x.f, 2),
         CASE WHEN d.tipo_documento = 0 THEN 98 WHEN d.tipo = 'COMPLEMENTO' THEN i.cst_pis ELSE 49 END,
         d.tipo, d.tipo_documento, i.escopo, i.uf_emp, i.uf_part, i.aliq_part, i.fcp_part, i.empresa, i.familia, i.sem_credito,
         i.peso, i.tipo_efd, i.tipo_material, i.produzido, d.data_emissao, round(i.base_icms_destacada * x.f, 2),
         CASE WHEN d.tipo_documento = 0 THEN 98 WHEN d.tipo = 'COMPLEMENTO' THEN i.cst_cofins ELSE 49 END,
         CASE WHEN d.tipo = 'COMPLEMENTO' THEN round(i.base_calculo_pis * x.f, 2) ELSE 0 END,
         CASE WHEN d.tipo = 'COMPLEMENTO' THEN i.aliquota_pis ELSE 0 END,
         CASE WHEN d.tipo = 'COMPLEMENTO' THEN round(i.valor_pis * x.f, 2) ELSE 0 END,
         CASE WHEN d.tipo = 'COMPLEMENTO' THEN round(i.base_calculo_cofins * x.f, 2) ELSE 0 END,
         CASE WHEN d.tipo = 'COMPLEMENTO' THEN i.aliquota_cofins ELSE 0 END,
         CASE WHEN d.tipo = 'COMPLEMENTO' THEN round(i.valor_cofins * x.f, 2) ELSE 0 END,
         round(i.valor_icms_isentas * x.f, 2), round(i.valor_icms_outras * x.f, 2), round(i.valor_reducao_base_calculo * x.f, 2),
         round(i.valor_ipi_outras * x.f, 2),
         CASE WHEN d.tipo_documento = 0 THEN '1.1.3.03' WHEN d.tipo = 'COMPLEMENTO' THEN i.cod_cta_item ELSE '1.1.3.02' END
  FROM demo_doc d
  JOIN demo_item i ON i.n = d.ref_n
  CROSS JOIN LATERAL (
    -- Returns give back part of the quantity; a complement adds 4 % to the price.
    SELECT CASE WHEN d.tipo = 'COMPLEMENTO' THEN 0
                WHEN d.tipo = 'RETORNO_IND' THEN i.quantidade
                WHEN i.unidade IN ('KG', 'LT', 'M3', 'KWH', 'TON')
                  THEN greatest(round(i.quantidade * (0.1 + 0.5 * demo.rf(p_seed, 163, v_mes, d.n)), 3), 0.001)
                ELSE greatest(round(i.quantidade * (0.1 + 0.5 * demo.rf(p_seed, 163, v_mes, d.n))), 1) END AS qtd
  ) q
  CROSS JOIN LATERAL (
    SELECT q.qtd, CASE WHEN d.tipo = 'COMPLEMENTO' THEN 0.04 ELSE q.qtd / i.quantidade END AS f
  ) x
  WHERE d.ref_n IS NOT NULL
    AND (d.tipo = 'RETORNO_IND' OR i.num_item <= 1 + demo.ri(p_seed, 164, v_mes, d.n, 2));
END
$$;
