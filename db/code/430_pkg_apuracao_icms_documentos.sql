-- Package PKG_APURACAO_ICMS, the routines that write on the documents: the bulk change of the
-- presumed-credit columns of selected invoice items, and the C197/D197 adjustments of Portaria
-- CAT 66/2018 (São Paulo). Neither commits.

-- The presumed-credit columns of the invoice items listed under this connection's IN-list key 99
-- (NUMERO = ID_ITEM_NOTA), each changed only when its flag is 1: document adjustment code,
-- assessment adjustment code, historic (0 clears it; else a reported credit historic), rate, and
-- base and value (base = ICMS base when above 0, else the accounting value; value = base × rate,
-- rounded). Codes and historic are mirrored to the sales ('S') or stock ('E') item rows. Items of
-- a closed period are refused.
CREATE OR REPLACE PROCEDURE pkg_apuracao_icms.altera_credpresumido_outorgado(
    p_atualiza_cod_ajuste_doc integer, p_cod_ajuste_doc text,
    p_atualiza_cod_ajuste_apura integer, p_cod_ajuste_apuracao text,
    p_atualiza_historico integer, p_codigo_historico bigint,
    p_atualiza_aliquota integer, p_aliquota double precision,
    p_atualiza_base_valor integer, tipo text)
LANGUAGE plpgsql AS $$
DECLARE
  v_tipo text := upper(trim($10));
  v_doc varchar(10) := nullif(trim(p_cod_ajuste_doc), '');
  v_apura varchar(10) := nullif(trim(p_cod_ajuste_apuracao), '');
  v_hist bigint := nullif(p_codigo_historico, 0);
  v_aliq numeric := round(p_aliquota::numeric, 4);
  h torva_fis.historico_icms;
  r record;
  v_tabela text;
BEGIN
  IF v_tipo IS NULL OR v_tipo NOT IN ('S', 'E') THEN
    RAISE EXCEPTION 'Atenção! Tipo de nota inválido: "%" (informe S ou E).', $10;
  END IF;
  IF length(v_doc) > 10 OR length(v_apura) > 10 THEN
    RAISE EXCEPTION 'Atenção! Código de ajuste com mais de 10 caracteres.';
  END IF;
  IF p_atualiza_historico = 1 AND v_hist IS NOT NULL THEN
    SELECT * INTO h FROM torva_fis.historico_icms WHERE id_historico_icms = v_hist;
    IF NOT FOUND THEN
      RAISE EXCEPTION 'Atenção! Histórico % não cadastrado.', v_hist;
    END IF;
    IF h.tipo IS DISTINCT FROM 'C' OR coalesce(h.estorno, 0) <> 0 THEN
      RAISE EXCEPTION 'Atenção! O histórico % do crédito presumido deve ser de crédito sem estorno.', v_hist;
    END IF;
  END IF;
  IF p_atualiza_aliquota = 1 AND (p_aliquota IS NULL OR p_aliquota < 0 OR p_aliquota > 100) THEN
    RAISE EXCEPTION 'Atenção! Alíquota do crédito presumido inválida: %.', p_aliquota;
  END IF;

  -- a closed period's documents stay as they were declared
  SELECT nf.numero_documento, a.id_apuracao_icms INTO r
    FROM torva.clausula_in ci
    JOIN torva_nfe.item_nota it ON it.id_item_nota = ci.numero
    JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = it.id_nota_fiscal
    JOIN torva_fis.apuracao_icms a ON a.codigo_empresa = nf.codigo_empresa
     AND CASE WHEN nf.tipo_documento = 1 THEN nf.data_emissao ELSE nf.data_saida_entrada END BETWEEN a.data_inicial AND a.data_final
   WHERE ci.chave = 99 AND (a.data_fechamento IS NOT NULL OR a.usuario_fechamento IS NOT NULL)
   LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION 'Atenção! O documento % pertence à apuração fechada %. Para alterar é necessário reabri-la.',
      r.numero_documento, r.id_apuracao_icms;
  END IF;

  UPDATE torva_nfe.item_nota it SET
    cod_ajuste_credito_presumido = CASE WHEN p_atualiza_cod_ajuste_doc = 1 THEN v_doc ELSE it.cod_ajuste_credito_presumido END,
    cod_ajuste_presumido_apuracao = CASE WHEN p_atualiza_cod_ajuste_apura = 1 THEN v_apura ELSE it.cod_ajuste_presumido_apuracao END,
    id_historico_cred_presumido = CASE WHEN p_atualiza_historico = 1 THEN v_hist ELSE it.id_historico_cred_presumido END,
    aliquota_credito_presumido = CASE WHEN p_atualiza_aliquota = 1 THEN v_aliq ELSE it.aliquota_credito_presumido END,
    base_credito_presumido = CASE WHEN p_atualiza_base_valor = 1 THEN b.base ELSE it.base_credito_presumido END,
    valor_credito_presumido = CASE WHEN p_atualiza_base_valor = 1
                                   THEN round(b.base * coalesce(CASE WHEN p_atualiza_aliquota = 1 THEN v_aliq
                                                                     ELSE it.aliquota_credito_presumido END, 0) / 100, 2)
                                   ELSE it.valor_credito_presumido END
  FROM (SELECT i.id_item_nota,
               CASE WHEN i.base_calculo_icms > 0 THEN i.base_calculo_icms
                    ELSE coalesce(i.valor_contabil, coalesce(i.total_item, 0) - coalesce(i.valor_desconto, 0) + coalesce(i.valor_frete, 0)
                                  + coalesce(i.valor_seguro, 0) + coalesce(i.despesas_acessorias, 0)
                                  + coalesce(i.valor_ipi_item, i.valor_ipi, 0) + coalesce(i.valor_icms_st, 0)) END AS base
          FROM torva_nfe.item_nota i
         WHERE i.id_item_nota IN (SELECT ci.numero FROM torva.clausula_in ci WHERE ci.chave = 99)) b
  WHERE it.id_item_nota = b.id_item_nota;

  -- the side's own item rows keep the same codes and historic (table names are fixed here)
  FOREACH v_tabela IN ARRAY CASE WHEN v_tipo = 'S' THEN ARRAY['torva_ven.item_saida_produto', 'torva_mat.item_nota_servico']
                                 ELSE ARRAY['torva_mat.item_entrada'] END LOOP
    EXECUTE format('UPDATE %s x SET cod_ajuste_credito_presumido = it.cod_ajuste_credito_presumido,
                           cod_ajuste_presumido_apuracao = it.cod_ajuste_presumido_apuracao,
                           id_historico_cred_presumido = it.id_historico_cred_presumido
                      FROM torva_nfe.item_nota it
                     WHERE it.id_item_nota = x.id_item_nota
                       AND x.id_item_nota IN (SELECT ci.numero FROM torva.clausula_in ci WHERE ci.chave = 99)', v_tabela);
  END LOOP;
END
$$;

-- Portaria CAT 66/2018: for a São Paulo company that reports them (C197 for documents of C100
-- and C500, D197 for D100), the values the GIA takes and register C190/D190 has no column for.
-- Per document and CFOP of the side's GIA rows one book observation ('PC'); under it, per CST, an
-- adjustment SP90090104 with the exempt amount as ICMS and the other amounts as other values, and
-- for inputs also SP90090278 with the ICMS ST withheld earlier. A run replaces the side's 'PC'
-- adjustments of the assessment and their observations.
CREATE OR REPLACE PROCEDURE pkg_apuracao_icms.atualiza_portaria_cat66(p_codigo_empresa integer, p_id_apuracao_icms bigint,
    p_data_inicial date, p_data_final date, p_consolidar_empresa_cnpj integer, p_tipo_nota text)
LANGUAGE plpgsql AS $$
DECLARE
  t torva_fis.apuracao_icms;
  e torva_fis.empresa;
  v_lado smallint;
  v_obs bigint;
  r record;
  doc record;
BEGIN
  IF upper(trim(p_tipo_nota)) NOT IN ('S', 'E') OR p_tipo_nota IS NULL THEN
    RAISE EXCEPTION 'Atenção! Tipo de nota inválido: "%" (informe S ou E).', p_tipo_nota;
  END IF;
  v_lado := CASE upper(trim(p_tipo_nota)) WHEN 'S' THEN 1 ELSE 0 END;
  t := pkg_apuracao_icms.trava_apuracao(p_id_apuracao_icms);
  SELECT * INTO e FROM torva_fis.empresa WHERE codigo_empresa = p_codigo_empresa;
  IF NOT FOUND OR e.uf IS DISTINCT FROM 'SP'
     OR (coalesce(e.gera_registro_c197_pcat66, 0) <> 1 AND coalesce(e.gera_registro_d197_pcat66, 0) <> 1) THEN
    RETURN;
  END IF;

  -- the side's previous run
  IF to_regclass('pg_temp.apuracao_cat66_obs') IS NULL THEN
    CREATE TEMP TABLE apuracao_cat66_obs (id_observacao_livro bigint) ON COMMIT DELETE ROWS;
  END IF;
  DELETE FROM pg_temp.apuracao_cat66_obs;
  WITH apagados AS (
    DELETE FROM torva_nfe.nota_fiscal_ajuste a
     USING torva_nfe.nota_fiscal nf
     WHERE nf.id_nota_fiscal = a.id_nota_fiscal AND nf.tipo_documento = v_lado
       AND a.id_apuracao_icms = t.id_apuracao_icms AND a.tipo_ajuste = 'PC'
    RETURNING a.id_observacao_livro)
  INSERT INTO pg_temp.apuracao_cat66_obs SELECT DISTINCT id_observacao_livro FROM apagados WHERE id_observacao_livro IS NOT NULL;
  DELETE FROM torva_fis.observacao_livro o
   WHERE o.tipo_ajuste_observacao = 'PC' AND o.id_observacao_livro IN (SELECT id_observacao_livro FROM pg_temp.apuracao_cat66_obs)
     AND NOT EXISTS (SELECT 1 FROM torva_nfe.nota_fiscal_ajuste a WHERE a.id_observacao_livro = o.id_observacao_livro);

  FOR doc IN
    WITH gia AS (
      SELECT v.id_nota_fiscal, trim(to_char(trunc(v.cfop), '0000')) AS cfop_texto, trunc(v.cfop) AS cfop,
             coalesce(v.cst_icms, 0) AS cst,
             coalesce(v.valor_icms_isentas, 0) AS isentas,
             CASE WHEN v_lado = 0 THEN coalesce(v.valor_icms_outras_gia, 0) - coalesce(v.valor_ipi_outras_gia, 0)
                  ELSE coalesce(v.valor_icms_outras, 0) END AS outras,
             CASE WHEN v_lado = 0 THEN coalesce(v.valor_icms_st_substituido, 0) ELSE 0 END AS st_substituido
        FROM (SELECT n.id_nota_fiscal, n.codigo_empresa, n.cfop, n.cst_icms, n.valor_icms_isentas, n.valor_icms_outras,
                     n.valor_icms_outras_gia, n.valor_ipi_outras_gia, n.valor_icms_st_substituido, n.uf, n.especie,
                     n.situacao_nfe, n.registro_efd, NULL::smallint AS isenta_valor_contabil
                FROM torva_fis.v_nota_entrada_icms n
               WHERE v_lado = 0 AND n.data_saida_entrada BETWEEN p_data_inicial AND p_data_final
              UNION ALL
              SELECT s.id_nota_fiscal, s.codigo_empresa, s.cfop, s.cst_icms, s.valor_icms_isentas, s.valor_icms_outras,
                     s.valor_icms_outras_gia, s.valor_ipi_outras_gia, 0, s.uf, s.especie, s.situacao_nfe, s.registro_efd,
                     s.isenta_valor_contabil
                FROM torva_fis.v_nota_saida_icms s
               WHERE v_lado = 1 AND s.data_emissao BETWEEN p_data_inicial AND p_data_final) v
        JOIN torva_mat.estado es ON es.uf = v.uf
       WHERE v.codigo_empresa IN (SELECT pkg_apuracao_icms.empresas(p_codigo_empresa, p_consolidar_empresa_cnpj))
         AND v.cfop IS NOT NULL
         AND coalesce(v.situacao_nfe, '') NOT IN ('C', 'G')
         AND trunc(v.cfop) NOT IN (1602, 5602)
         AND coalesce(v.isenta_valor_contabil, 0) <> 1
         AND ((trunc(v.cfop) NOT BETWEEN 2001 AND 2999 AND trunc(v.cfop) NOT BETWEEN 6001 AND 6999)
              OR coalesce(es.codigo_uf_gia, 0) NOT IN (9, 11, 26)
              OR (v_lado = 0 AND es.codigo_uf_gia = 26 AND upper(v.especie) = 'CTE' AND left(trunc(v.cfop)::text, 1) = '6'))
         AND ((v.registro_efd IN ('C100', 'C500') AND coalesce(e.gera_registro_c197_pcat66, 0) = 1)
              OR (v.registro_efd = 'D100' AND coalesce(e.gera_registro_d197_pcat66, 0) = 1))
    )
    SELECT g.id_nota_fiscal, g.cfop, g.cfop_texto,
           array_agg(DISTINCT g.cst ORDER BY g.cst) AS csts
      FROM gia g
     GROUP BY g.id_nota_fiscal, g.cfop, g.cfop_texto
    HAVING sum(g.isentas) <> 0 OR sum(g.outras) <> 0 OR sum(g.st_substituido) <> 0
     ORDER BY g.id_nota_fiscal, g.cfop
  LOOP
    INSERT INTO torva_fis.observacao_livro (id_nota_fiscal, descricao, tipo_ajuste_observacao)
    VALUES (doc.id_nota_fiscal, 'Portaria CAT 66/2018 - CFOP ' || doc.cfop_texto, 'PC')
    RETURNING id_observacao_livro INTO v_obs;
    FOR r IN
      SELECT g.cst, sum(g.isentas) AS isentas, sum(g.outras) AS outras, sum(g.st_substituido) AS st_substituido
        FROM (SELECT n.cst_icms, n.valor_icms_isentas, n.valor_icms_outras, n.valor_icms_outras_gia, n.valor_ipi_outras_gia,
                     n.valor_icms_st_substituido, n.cfop, n.situacao_nfe, NULL::smallint AS isenta_valor_contabil, 0 AS lado
                FROM torva_fis.v_nota_entrada_icms n WHERE v_lado = 0 AND n.id_nota_fiscal = doc.id_nota_fiscal
              UNION ALL
              SELECT s.cst_icms, s.valor_icms_isentas, s.valor_icms_outras, s.valor_icms_outras_gia, s.valor_ipi_outras_gia,
                     0, s.cfop, s.situacao_nfe, s.isenta_valor_contabil, 1
                FROM torva_fis.v_nota_saida_icms s WHERE v_lado = 1 AND s.id_nota_fiscal = doc.id_nota_fiscal) v
        CROSS JOIN LATERAL (
          SELECT coalesce(v.cst_icms, 0) AS cst,
                 coalesce(v.valor_icms_isentas, 0) AS isentas,
                 CASE WHEN v.lado = 0 THEN coalesce(v.valor_icms_outras_gia, 0) - coalesce(v.valor_ipi_outras_gia, 0)
                      ELSE coalesce(v.valor_icms_outras, 0) END AS outras,
                 coalesce(v.valor_icms_st_substituido, 0) AS st_substituido) g
       WHERE trunc(v.cfop) = doc.cfop AND coalesce(v.isenta_valor_contabil, 0) <> 1
       GROUP BY g.cst
       ORDER BY g.cst
    LOOP
      IF r.isentas <> 0 OR r.outras <> 0 THEN
        INSERT INTO torva_nfe.nota_fiscal_ajuste (id_apuracao_icms, id_nota_fiscal, cfop, cst, tipo_ajuste, cod_ajuste, decricao,
                                                  aliquota_icms, base_calculo_icms, valor_icms, outros_valores, id_observacao_livro)
        VALUES (t.id_apuracao_icms, doc.id_nota_fiscal, doc.cfop, r.cst, 'PC', 'SP90090104', doc.cfop_texto, 0, 0, r.isentas, r.outras, v_obs);
      END IF;
      IF v_lado = 0 AND r.st_substituido <> 0 THEN
        INSERT INTO torva_nfe.nota_fiscal_ajuste (id_apuracao_icms, id_nota_fiscal, cfop, cst, tipo_ajuste, cod_ajuste, decricao,
                                                  aliquota_icms, base_calculo_icms, valor_icms, outros_valores, id_observacao_livro)
        VALUES (t.id_apuracao_icms, doc.id_nota_fiscal, doc.cfop, r.cst, 'PC', 'SP90090278', doc.cfop_texto, 0, 0, r.st_substituido, 0, v_obs);
      END IF;
    END LOOP;
  END LOOP;
END
$$;

GRANT EXECUTE ON ALL PROCEDURES IN SCHEMA pkg_apuracao_icms TO torva_user;
