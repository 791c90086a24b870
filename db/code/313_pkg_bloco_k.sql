-- Block K production orders (K230): the production control orders of TORVA_PCP.TABELA_PCP of a
-- company that were open at some time in the period, not of lines of processing by third parties
-- (type 'B'), one row per order and produced product,
-- with the quantity produced. Products whose production movement is 'M' (offal) are reported
-- apart. GRAVA_TABELA_PCP keeps the same rows in TORVA_FIS.BLOCO_K230 for the K235 queries.
CREATE SCHEMA IF NOT EXISTS pkg_bloco_k;
GRANT USAGE ON SCHEMA pkg_bloco_k TO torva_user;

CREATE OR REPLACE FUNCTION pkg_bloco_k.ordens_periodo(
  p_data_inicial timestamp, p_data_final timestamp, p_codigo_empresa double precision)
RETURNS TABLE (id_tabela_pcp bigint, dt_ini_op date, dt_fin_op date, nro_op varchar, cod_item varchar,
               qtde numeric, codigo_produto varchar, miudos smallint)
LANGUAGE sql STABLE AS $$
  SELECT t.id_tabela_pcp, t.data_programacao,
         -- an order still open at the end of the period has no end date
         CASE WHEN coalesce(t.data_encerramento, t.data_fechamento) <= p_data_final::date
              THEN coalesce(t.data_encerramento, t.data_fechamento) END,
         t.id_tabela_pcp::varchar, p.codigo_produto, sum(coalesce(i.quantidade_produzida, 0)),
         p.codigo_produto, CASE WHEN p.movimentacao_producao = 'M' THEN 1 ELSE 0 END::smallint
  FROM torva_pcp.tabela_pcp t
  JOIN torva_pcp.item_tabela_pcp i ON i.id_tabela_pcp = t.id_tabela_pcp
  JOIN torva_ven.produto p ON p.sequencial_produto = i.sequencial_produto
  WHERE t.codigo_empresa = p_codigo_empresa
    AND p_data_inicial IS NOT NULL
    AND coalesce(t.situacao, '') <> 'C'
    AND coalesce(t.operacao, 'P') = 'P'
    -- processing by third parties is K250's
    AND NOT EXISTS (SELECT 1 FROM torva_pcp.linha_producao lp
                    WHERE lp.id_linha_producao = t.id_linha_producao AND lp.tipo_processo = 'B')
    AND t.data_programacao <= p_data_final::date
    AND (coalesce(t.data_encerramento, t.data_fechamento) IS NULL
         OR coalesce(t.data_encerramento, t.data_fechamento) >= p_data_inicial::date)
  GROUP BY t.id_tabela_pcp, t.data_programacao, t.data_encerramento, t.data_fechamento, p.codigo_produto,
           p.movimentacao_producao
$$;

CREATE OR REPLACE FUNCTION pkg_bloco_k.ppl_k230(
  p_data_inicial timestamp, p_data_final timestamp, p_codigo_empresa double precision)
RETURNS TABLE (reg varchar, dt_ini_op date, dt_fin_op date, nro_op varchar, cod_item varchar,
               qtde numeric, codigo_produto varchar)
LANGUAGE sql STABLE AS $$
  SELECT 'K230'::varchar, o.dt_ini_op, o.dt_fin_op, o.nro_op, o.cod_item, o.qtde, o.codigo_produto
  FROM pkg_bloco_k.ordens_periodo(p_data_inicial, p_data_final, p_codigo_empresa) o
  WHERE o.miudos = 0
  ORDER BY o.id_tabela_pcp, o.cod_item
$$;

CREATE OR REPLACE FUNCTION pkg_bloco_k.ppl_k230_miudos(
  p_data_inicial timestamp, p_data_final timestamp, p_codigo_empresa double precision)
RETURNS TABLE (reg varchar, dt_ini_op date, dt_fin_op date, nro_op varchar, cod_item varchar,
               qtde numeric, codigo_produto varchar)
LANGUAGE sql STABLE AS $$
  SELECT 'K230'::varchar, o.dt_ini_op, o.dt_fin_op, o.nro_op, o.cod_item, o.qtde, o.codigo_produto
  FROM pkg_bloco_k.ordens_periodo(p_data_inicial, p_data_final, p_codigo_empresa) o
  WHERE o.miudos = 1
  ORDER BY o.id_tabela_pcp, o.cod_item
$$;

-- Replaces the company's rows of the period in TORVA_FIS.BLOCO_K230.
CREATE OR REPLACE PROCEDURE pkg_bloco_k.grava_tabela_pcp(
  p_data_inicial timestamp, p_data_final timestamp, p_codigo_empresa double precision,
  p_id_apuracao_icms double precision)
LANGUAGE plpgsql AS $$
BEGIN
  IF p_data_inicial IS NULL OR p_data_final IS NULL OR p_codigo_empresa IS NULL THEN
    RAISE EXCEPTION 'Período e empresa são obrigatórios para gerar a produção do bloco K.';
  END IF;
  DELETE FROM torva_fis.bloco_k230 b
  WHERE b.codigo_empresa = p_codigo_empresa
    AND b.data_inicial = p_data_inicial::date AND b.data_final = p_data_final::date;
  INSERT INTO torva_fis.bloco_k230 (id_tabela_pcp, numero_op, codigo_produto, codigo_empresa, id_apuracao_icms,
                                    data_inicial, data_final, dt_ini_op, dt_fin_op, cod_item, qtde, miudos)
  SELECT o.id_tabela_pcp, o.nro_op, o.codigo_produto, p_codigo_empresa, p_id_apuracao_icms,
         p_data_inicial::date, p_data_final::date, o.dt_ini_op, o.dt_fin_op, o.cod_item, o.qtde, o.miudos
  FROM pkg_bloco_k.ordens_periodo(p_data_inicial, p_data_final, p_codigo_empresa) o;
END
$$;

GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA pkg_bloco_k TO torva_user;
GRANT EXECUTE ON ALL PROCEDURES IN SCHEMA pkg_bloco_k TO torva_user;
GRANT INSERT, DELETE ON torva_fis.bloco_k230 TO torva_user;
