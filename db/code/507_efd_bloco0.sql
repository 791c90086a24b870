-- What block 0 of an EFD run reads of its month, read once per run.

-- Block 0 names the month's items, units, natures, accounts, participants and observations: it
-- asks the month's lines for a few sets of keys, each statement under its own conditions. Read
-- from pg_temp.efd_mes, every one of those statements walks the whole month (its wide rows do not
-- stay in the session's buffers), so the month is read here once into small tables that keep just
-- the columns those conditions and keys are made of, and block 0 reads these instead:
--  pg_temp.efd_mes_itens: one row per set of lines alike in every such column (the month's item
--   lines collapse into the few combinations of item, unit, nature, account, document kind and
--   dates they have). The amounts the statements only compare with zero (quantity truncated to
--   three places, rate differential, FUNDERSUL) are kept as their sign, which answers the same
--   comparison; id_nota_fiscal and id_item_nota are the lowest document of the set and its lowest
--   item there, the line that describes an item first, and descricao, ncm and aliquota_icms are
--   that line's.
--  pg_temp.efd_mes_documentos: one row per document of the month with its own columns.
--  pg_temp.efd_mes_participantes: per entity, its documents alike in the columns 0150 chooses them
--   by, the lowest of them with its own key and origin: the document that declares it first.
-- In efd_mes_itens and efd_mes_participantes one date of the run's period stands for them all:
-- their statements compare these dates only with that period (the later of the two dates too)
-- and with first days of months, which a period within one month cannot straddle.
-- Made anew at each call (after the month's load), gone with the transaction that made them.
CREATE OR REPLACE PROCEDURE torva_fis.efd_carrega_bloco0(p_inicio date, p_fim date)
LANGUAGE plpgsql AS $$
DECLARE
  v_um_mes boolean := date_trunc('month', p_inicio) = date_trunc('month', p_fim);
BEGIN
  IF to_regclass('pg_temp.efd_mes_itens') IS NOT NULL THEN
    DROP TABLE pg_temp.efd_mes_itens;
  END IF;
  CREATE TEMP TABLE efd_mes_itens ON COMMIT DROP AS
  SELECT g.tipo_documento, g.codigo_empresa, g.registro_efd, g.cod_sit, g.gerarregistroitem, g.modelo,
         g.data_saida_entrada, g.data_emissao, g.ind_perfil, g.categoria, g.cod_ajuste_difal, g.observacoes_livros,
         g.quantidade, g.diferencial_aliquota_icms, g.valor_fundersul,
         g.codigo_produto, g.codigo_material, g.unidade_medida, g.cfop, g.cod_cta_item,
         l.descricao, l.ncm, l.aliquota_icms, g.primeira[1] AS id_nota_fiscal, g.primeira[2] AS id_item_nota
  FROM (SELECT v.tipo_documento, v.codigo_empresa, v.registro_efd, v.cod_sit, v.gerarregistroitem, v.modelo,
               CASE WHEN v_um_mes AND v.data_saida_entrada BETWEEN p_inicio AND p_fim THEN p_inicio ELSE v.data_saida_entrada END AS data_saida_entrada,
               CASE WHEN v_um_mes AND v.data_emissao BETWEEN p_inicio AND p_fim THEN p_inicio ELSE v.data_emissao END AS data_emissao,
               v.ind_perfil, v.categoria, v.cod_ajuste_difal, v.observacoes_livros,
               sign(trunc(v.quantidade, 3))::smallint AS quantidade,
               sign(v.diferencial_aliquota_icms)::smallint AS diferencial_aliquota_icms,
               sign(v.valor_fundersul)::smallint AS valor_fundersul,
               v.codigo_produto, v.codigo_material, v.unidade_medida, v.cfop, v.cod_cta_item,
               min(ARRAY[v.id_nota_fiscal, v.id_item_nota]) AS primeira
        FROM pg_temp.efd_mes v
        GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20) g
  -- the first line's own description, NCM and rate, looked up by its key (few sets, not the month)
  JOIN LATERAL (SELECT l.descricao, l.ncm, l.aliquota_icms FROM pg_temp.efd_mes l
                WHERE l.id_nota_fiscal = g.primeira[1] AND l.id_item_nota = g.primeira[2] LIMIT 1) l ON true;

  IF to_regclass('pg_temp.efd_mes_documentos') IS NOT NULL THEN
    DROP TABLE pg_temp.efd_mes_documentos;
  END IF;
  CREATE TEMP TABLE efd_mes_documentos ON COMMIT DROP AS
  SELECT DISTINCT ON (v.id_nota_fiscal)
         v.id_nota_fiscal, v.tipo_documento, v.codigo_empresa, v.registro_efd, v.cod_sit, v.modelo,
         v.data_saida_entrada, v.data_emissao, v.ind_perfil, v.observacoes, v.observacoes_livros, v.id_entidade,
         v.sequencial_nota_entrada, v.sequencial_nota, v.origem
  FROM pg_temp.efd_mes v
  ORDER BY v.id_nota_fiscal;

  IF to_regclass('pg_temp.efd_mes_participantes') IS NOT NULL THEN
    DROP TABLE pg_temp.efd_mes_participantes;
  END IF;
  CREATE TEMP TABLE efd_mes_participantes ON COMMIT DROP AS
  SELECT p.id_entidade, p.tipo_documento, p.codigo_empresa, p.registro_efd, p.cod_sit, p.modelo,
         p.data_saida_entrada, p.data_emissao, p.id_nota_fiscal, d.sequencial_nota_entrada, d.origem
  FROM (SELECT v.id_entidade, v.tipo_documento, v.codigo_empresa, v.registro_efd, v.cod_sit, v.modelo,
               CASE WHEN v_um_mes AND v.data_saida_entrada BETWEEN p_inicio AND p_fim THEN p_inicio ELSE v.data_saida_entrada END AS data_saida_entrada,
               CASE WHEN v_um_mes AND v.data_emissao BETWEEN p_inicio AND p_fim THEN p_inicio ELSE v.data_emissao END AS data_emissao,
               min(v.id_nota_fiscal) AS id_nota_fiscal
        FROM pg_temp.efd_mes_documentos v
        WHERE v.id_entidade IS NOT NULL
        GROUP BY 1, 2, 3, 4, 5, 6, 7, 8) p
  JOIN pg_temp.efd_mes_documentos d ON d.id_nota_fiscal = p.id_nota_fiscal;
END
$$;

GRANT EXECUTE ON PROCEDURE torva_fis.efd_carrega_bloco0(date, date) TO torva_user;
