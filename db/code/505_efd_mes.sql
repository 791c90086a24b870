-- The month of an EFD run: the lines of the invoice views it reads, once per run.

-- The lines of the invoice views (torva_fis.v_nota_entrada_icms, v_nota_saida_icms) of the
-- companies of p_codigo_empresa's group (torva_fis.grupo_empresas with p_escopo) issued or entered
-- from p_inicio to p_fim, whatever their situation, with the columns the run's statements read,
-- in the connection's work table pg_temp.efd_mes (tipo_documento 0 the inputs, 1 the outputs).
-- The statements of the month read it in place of the views, each keeping its own conditions:
-- a line whose issue, entry or later of the two dates falls in the period is there. Made anew at
-- each call, with indexes on the document and the material for the statements that read a batch
-- of them and on the register for those of the rarer registers; it goes with the transaction that
-- made it, as pg_temp.efd_materiais below.
-- The lines are read from the views' tables with the views' own expressions, column for column,
-- so that the table holds exactly the views' rows: the month's documents through their company
-- and date indexes, each document's record, category, model, participant, city and company
-- joined once per document (the views join them once per line, carrying every column of the
-- line through each join), and the items joined last through their document's index; a
-- document's stock-side record and book observations are looked for by its key (OFFSET 0 and
-- LIMIT keep them lookups: joined whole, their tables would be read to the last row of the
-- history). Read so, the load costs the month's documents and lines, not the history's.
CREATE OR REPLACE PROCEDURE torva_fis.efd_carrega_mes(p_codigo_empresa integer, p_escopo text, p_inicio date, p_fim date)
LANGUAGE plpgsql AS $$
DECLARE
  v_empresas integer[] := ARRAY(SELECT torva_fis.grupo_empresas(p_codigo_empresa, p_escopo));
  v_amostra text;
BEGIN
  IF to_regclass('pg_temp.efd_mes') IS NOT NULL THEN
    DROP TABLE pg_temp.efd_mes;
  END IF;
  -- Planned at each call for this month's companies and dates (a statement run with its values
  -- is planned for them, whatever the session's plan cache): planned for any month, it would count
  -- on a few hundred documents and look every small table up per document. The keys the indexes
  -- and the statistics below read come first in the row, where reading them costs least.
  EXECUTE $carga$
  CREATE TEMP TABLE efd_mes ON COMMIT DROP AS
  SELECT d.codigo_empresa, d.id_nota_fiscal, it.id_item_nota, it.codigo_material, it.codigo_produto,
         d.sequencial_nota_entrada, d.sequencial_nota_saida,
         d.data_emissao, d.data_saida_entrada, d.tipo_documento, d.emitente, d.registro_efd, d.cod_sit,
         d.gerarregistroitem, d.origem, d.categoria, d.ind_perfil, d.codigo_forma_emissao, d.modelo, d.serie,
         d.documento, d.chave_acesso, d.valor_total, d.total_produtos,
         coalesce(it.valor_contabil, coalesce(it.total_item, 0) - coalesce(it.valor_desconto, 0) + coalesce(it.valor_frete, 0) + coalesce(it.valor_seguro, 0) + coalesce(it.despesas_acessorias, 0) + coalesce(it.valor_ipi_item, it.valor_ipi, 0) + coalesce(it.valor_icms_st, 0))::numeric(15,2) AS valor_contabil,
         d.forma_pagamento,
         d.modalidade_frete, d.ind_pgto, d.identificador_frete, d.observacoes, d.observacoes_livros,
         coalesce(it.ind_mov, 1)::smallint AS ind_mov, d.placa, d.uf_placa,
         d.quantidade_volumes, d.peso_bruto, d.peso_liquido, d.id_entidade, d.uf, d.cnpj_empresa,
         it.descricao, it.ncm, it.unidade_medida, it.quantidade, it.total_item, it.valor_desconto,
         it.despesas_acessorias, it.valor_frete, it.cfop, it.cod_cta_item, it.cst_icms, it.cst_ipi, it.cst_pis,
         it.base_calculo_pis, it.aliquota_pis, it.cst_cofins, it.base_calculo_cofins, it.aliquota_cofins,
         it.base_calculo_icms, it.aliquota_icms,
         (CASE WHEN d.cod_sit IN ('02', '03', '04', '05') THEN 0 ELSE it.valor_icms END)::numeric(15,2) AS valor_icms,
         it.valor_reducao_base_calculo, it.possui_regime_especial,
         it.base_calculo_st AS base_calculo_icms_st, it.aliquota_icms_st,
         (CASE WHEN d.cod_sit IN ('02', '03', '04', '05') THEN 0 ELSE it.valor_icms_st END)::numeric(15,2) AS valor_icms_st,
         it.base_calculo_ipi, it.aliquota_ipi,
         (CASE WHEN d.cod_sit IN ('02', '03', '04', '05') THEN 0 ELSE coalesce(it.valor_ipi_item, it.valor_ipi) END)::numeric(15,2) AS vlr_ipi_item,
         it.valor_pis, it.valor_cofins, it.base_desoneracao_icms, it.aliquota_desoneracao_icms,
         it.valor_desoneracao_icms, it.diferencial_aliquota_icms,
         -- a column of one direction only, null in the other view
         CASE WHEN d.tipo_documento = 0 THEN it.cod_ajuste_difal END::varchar(10) AS cod_ajuste_difal,
         it.valor_combate_pobreza AS valor_combate_pobreza_total,
         it.valor_combate_pobreza AS vlr_combate_pobreza_tot,
         (CASE WHEN d.tipo_documento = 1 THEN it.valor_fundersul END)::numeric(15,2) AS valor_fundersul,
         d.sequencial_nota, d.situacao_nfe, d.cod_part,
         d.codigo_municipio, d.codigo_gia, d.tipo_entidade, d.cpf_cnpj, d.sub_operacao_categoria, d.uf_empresa,
         d.municipio_origem_frete, d.municipio_destino_frete, d.codigo_tipo_ligacao, d.codigo_grupo_tensao,
         it.valor_icms_isentas, it.aliq_icms_interna_uf_destino,
         it.valor_icms_inter_uf_destino AS valor_icms_inter_destino_total,
         it.valor_icms_inter_uf_destino AS vlr_icms_inter_uf_destino_tot,
         it.valor_icms_inter_uf_remetente AS valor_icms_inter_rem_total,
         it.valor_icms_inter_uf_remetente AS vr_icms_inter_uf_rem_tot,
         d.nota_complemento
  FROM (
    -- The documents of the month with what the views take of them: the inputs' part as
    -- torva_fis.v_nota_entrada_icms, the outputs' as torva_fis.v_nota_saida_icms (OFFSET 0 keeps
    -- the items out of these joins). A direction's documents are those entered in the month and
    -- those issued in it and not entered in it, each part read through its date's index: the two
    -- dates in one condition would read every document of the company ever made. A category is
    -- in the book when its flag is 1 or it has none, said so that the plan knows how many are.
    SELECT nf.codigo_empresa, nf.id_nota_fiscal, ne.sequencial_nota_entrada AS sequencial_nota,
           ne.sequencial_nota_entrada, NULL::bigint AS sequencial_nota_saida,
           nf.data_emissao, nf.data_saida_entrada, nf.tipo_documento, nf.emitente, d.registro_efd, d.cod_sit,
           nf.situacao AS situacao_nfe, coalesce(nf.gerarregistroitem, 1)::smallint AS gerarregistroitem,
           coalesce(ne.origem, nf.origem) AS origem, d.categoria, cat.sub_operacao AS sub_operacao_categoria,
           cat.nota_complemento, em.perfil_efd AS ind_perfil, d.codigo_forma_emissao, d.modelo,
           coalesce(nf.serie, ne.serie) AS serie, coalesce(ne.nota_entrada, nf.numero_documento::varchar(20)) AS documento,
           coalesce(nf.chave_acesso, ne.chave_acesso) AS chave_acesso, nf.valor_total, nf.total_produtos,
           nf.forma_pagamento, coalesce(nf.ind_pgto, nf.forma_pagamento::varchar(1)) AS ind_pgto, nf.modalidade_frete,
           coalesce(nf.identificador_frete, nf.modalidade_frete::varchar(1)) AS identificador_frete,
           nf.inf_complementares AS observacoes,
           CASE WHEN ob.tem IS NOT NULL THEN 1 ELSE 0 END::smallint AS observacoes_livros,
           coalesce(nf.placa, ne.placa_veiculo) AS placa, coalesce(nf.uf_placa, ne.uf_placa) AS uf_placa,
           nf.quantidade_volumes, nf.peso_bruto, nf.peso_liquido, d.id_entidade, d.id_entidade AS cod_part,
           en.tipo_entidade, en.cpf_cnpj, coalesce(ne.uf, en.uf, ci.uf) AS uf,
           ci.codigo_municipio_ibge AS codigo_municipio, ci.codigo_gia, em.uf AS uf_empresa, em.cgc AS cnpj_empresa,
           nf.codigo_tipo_ligacao, nf.codigo_grupo_tensao, nf.municipio_origem_frete, nf.municipio_destino_frete
    FROM (SELECT n.* FROM torva_nfe.nota_fiscal n
          WHERE n.tipo_documento = 0 AND n.codigo_empresa = ANY($1) AND n.data_saida_entrada BETWEEN $2 AND $3
          UNION ALL
          SELECT n.* FROM torva_nfe.nota_fiscal n
          WHERE n.tipo_documento = 0 AND n.codigo_empresa = ANY($1) AND n.data_emissao BETWEEN $2 AND $3
            AND (n.data_saida_entrada BETWEEN $2 AND $3) IS NOT TRUE) nf
    LEFT JOIN LATERAL (SELECT * FROM torva_mat.nota_entrada r WHERE r.id_nota_fiscal = nf.id_nota_fiscal OFFSET 0) ne ON true
    CROSS JOIN LATERAL (
      SELECT coalesce(ne.sequencial_categoria_entrada, nf.categoria) AS categoria
    ) k
    LEFT JOIN torva_mat.categoria_nota_entrada cat ON cat.sequencial_categoria_entrada = k.categoria
    LEFT JOIN torva_fis.modelo_documento_efd mo ON mo.id_modelo_documento_efd = cat.id_modelo_documento_efd
    LEFT JOIN torva_mat.fornecedor fo ON fo.codigo_fornecedor = ne.codigo_fornecedor
    LEFT JOIN torva_ven.entidade en ON en.id_entidade = coalesce(fo.id_entidade, nf.id_entidade_dest)
    LEFT JOIN torva_fin.cep cp ON replace(cp.cep, '-', '') = replace(en.cep, '-', '')
    LEFT JOIN torva_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
    LEFT JOIN torva_fis.empresa em ON em.codigo_empresa = nf.codigo_empresa
    LEFT JOIN LATERAL (SELECT 1 AS tem FROM torva_fis.observacao_livro o WHERE o.id_nota_fiscal = nf.id_nota_fiscal LIMIT 1) ob ON true
    CROSS JOIN LATERAL (
      SELECT k.categoria,
             coalesce(nf.modelo, mo.codigo) AS modelo,
             coalesce(fo.id_entidade, nf.id_entidade_dest) AS id_entidade,
             CASE WHEN nf.forma_emissao ~ '^[0-9]+$' THEN nf.forma_emissao::smallint END AS codigo_forma_emissao
    ) m
    CROSS JOIN LATERAL (
      SELECT m.categoria, m.modelo, m.id_entidade, m.codigo_forma_emissao,
             coalesce(nf.registro_efd, mo.registro_efd, torva_fis.registro_efd_do_modelo(m.modelo))::varchar(4) AS registro_efd,
             coalesce(nf.cod_sit, torva_fis.cod_sit_da_nota(nf.situacao, nf.finalidade_emissao))::varchar(2) AS cod_sit
    ) d
    WHERE cat.livro_fiscal = 1 OR cat.livro_fiscal IS NULL
    UNION ALL
    SELECT nf.codigo_empresa, nf.id_nota_fiscal, ns.sequencial_nota_saida AS sequencial_nota,
           NULL::bigint AS sequencial_nota_entrada, ns.sequencial_nota_saida,
           nf.data_emissao, nf.data_saida_entrada, nf.tipo_documento, nf.emitente, d.registro_efd, d.cod_sit,
           nf.situacao AS situacao_nfe, coalesce(nf.gerarregistroitem, 1)::smallint AS gerarregistroitem,
           coalesce(ns.origem, nf.origem) AS origem, d.categoria, cat.sub_operacao AS sub_operacao_categoria,
           cat.nota_complemento, em.perfil_efd AS ind_perfil, d.codigo_forma_emissao, d.modelo,
           coalesce(nf.serie, ns.serie) AS serie, coalesce(ns.nota_saida, nf.numero_documento::varchar(20)) AS documento,
           nf.chave_acesso, nf.valor_total, nf.total_produtos,
           nf.forma_pagamento, coalesce(nf.ind_pgto, nf.forma_pagamento::varchar(1)) AS ind_pgto, nf.modalidade_frete,
           coalesce(nf.identificador_frete, nf.modalidade_frete::varchar(1)) AS identificador_frete,
           nf.inf_complementares AS observacoes,
           CASE WHEN ob.tem IS NOT NULL THEN 1 ELSE 0 END::smallint AS observacoes_livros,
           nf.placa, nf.uf_placa,
           nf.quantidade_volumes, nf.peso_bruto, nf.peso_liquido, d.id_entidade, d.id_entidade AS cod_part,
           coalesce(en.tipo_entidade, nf.tipo_dest) AS tipo_entidade, coalesce(en.cpf_cnpj, nf.cnpj_cpf_dest) AS cpf_cnpj,
           coalesce(en.uf, nf.uf_dest, ci.uf) AS uf,
           coalesce(ci.codigo_municipio_ibge, nf.codigo_municipio_dest) AS codigo_municipio, ci.codigo_gia,
           em.uf AS uf_empresa, em.cgc AS cnpj_empresa,
           nf.codigo_tipo_ligacao, nf.codigo_grupo_tensao, nf.municipio_origem_frete, nf.municipio_destino_frete
    FROM (SELECT n.* FROM torva_nfe.nota_fiscal n
          WHERE n.tipo_documento = 1 AND n.codigo_empresa = ANY($1) AND n.data_saida_entrada BETWEEN $2 AND $3
          UNION ALL
          SELECT n.* FROM torva_nfe.nota_fiscal n
          WHERE n.tipo_documento = 1 AND n.codigo_empresa = ANY($1) AND n.data_emissao BETWEEN $2 AND $3
            AND (n.data_saida_entrada BETWEEN $2 AND $3) IS NOT TRUE) nf
    LEFT JOIN LATERAL (SELECT * FROM torva_mat.nota_saida r WHERE r.id_nota_fiscal = nf.id_nota_fiscal OFFSET 0) ns ON true
    CROSS JOIN LATERAL (
      SELECT coalesce(ns.sequencial_categoria_pedido, nf.categoria) AS categoria
    ) k
    LEFT JOIN torva_ven.categoria_pedido cat ON cat.sequencial_categoria_pedido = k.categoria
    LEFT JOIN torva_fis.modelo_documento_efd mo ON mo.id_modelo_documento_efd = cat.id_modelo_documento_efd
    LEFT JOIN torva_fin.cliente cl ON cl.codigo_cliente = ns.codigo_cliente
    LEFT JOIN torva_ven.entidade en ON en.id_entidade = coalesce(nf.id_entidade_dest, cl.id_entidade)
    LEFT JOIN torva_fin.cep cp ON replace(cp.cep, '-', '') = replace(en.cep, '-', '')
    LEFT JOIN torva_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
    LEFT JOIN torva_fis.empresa em ON em.codigo_empresa = nf.codigo_empresa
    LEFT JOIN LATERAL (SELECT 1 AS tem FROM torva_fis.observacao_livro o WHERE o.id_nota_fiscal = nf.id_nota_fiscal LIMIT 1) ob ON true
    CROSS JOIN LATERAL (
      SELECT k.categoria,
             coalesce(nf.modelo, mo.codigo) AS modelo,
             coalesce(nf.id_entidade_dest, cl.id_entidade) AS id_entidade,
             CASE WHEN nf.forma_emissao ~ '^[0-9]+$' THEN nf.forma_emissao::smallint END AS codigo_forma_emissao
    ) m
    CROSS JOIN LATERAL (
      SELECT m.categoria, m.modelo, m.id_entidade, m.codigo_forma_emissao,
             coalesce(nf.registro_efd, mo.registro_efd, torva_fis.registro_efd_do_modelo(m.modelo))::varchar(4) AS registro_efd,
             coalesce(nf.cod_sit, torva_fis.cod_sit_da_nota(nf.situacao, nf.finalidade_emissao))::varchar(2) AS cod_sit
    ) d
    WHERE cat.livro_fiscal = 1 OR cat.livro_fiscal IS NULL
    -- The month is written in the order of its register index, each document's lines together
    -- and the documents by id, as the batches of documents are read: that index is then built
    -- over lines already in its order (most lines share their register, and sorting them costs
    -- more than the sort of the month's documents here) and a batch's lines lie close together.
    ORDER BY registro_efd, tipo_documento, id_nota_fiscal
    OFFSET 0
  ) d
  JOIN torva_nfe.item_nota it ON it.id_nota_fiscal = d.id_nota_fiscal
  $carga$ USING v_empresas, p_inicio, p_fim;
  CREATE INDEX ON pg_temp.efd_mes (id_nota_fiscal);
  CREATE INDEX ON pg_temp.efd_mes (codigo_material);
  -- The registers few lines are of (C500, D100, D500, C400, C800, the export and DIPAM lines of
  -- 1100 and 1400, the row counts of the blocks' movement) find them without a scan of the month.
  CREATE INDEX ON pg_temp.efd_mes (registro_efd, tipo_documento);
  -- The columns the statements join and choose their lines by; the whole row's statistics would
  -- cost as much as reading the views again. The plans need the month's sizes and the spread of
  -- these few columns, not fine histograms: a small sample gives them at a fraction of the cost
  -- (the default one reads nearly every page of the month). The session's own setting comes back
  -- after.
  v_amostra := current_setting('default_statistics_target');
  PERFORM set_config('default_statistics_target', '20', true);
  ANALYZE pg_temp.efd_mes (id_nota_fiscal, tipo_documento, registro_efd, cod_sit, codigo_material, codigo_produto);
  PERFORM set_config('default_statistics_target', v_amostra, true);
  -- Each material of the month once, with its name and its main product (the first by sequence),
  -- in pg_temp.efd_materiais: the statements that name a line's item find it by the material's
  -- key, not by a search of the products per line.
  IF to_regclass('pg_temp.efd_materiais') IS NOT NULL THEN
    DROP TABLE pg_temp.efd_materiais;
  END IF;
  CREATE TEMP TABLE efd_materiais ON COMMIT DROP AS
  SELECT c.codigo_material, m.nome, pr.codigo_produto, pr.descricao
  -- the month's materials one by one up its material index, the next above the last, rather
  -- than a scan of every line of the month for a few dozen keys
  FROM (WITH RECURSIVE m AS (
          SELECT min(n.codigo_material) AS codigo_material FROM pg_temp.efd_mes n
          UNION ALL
          SELECT (SELECT min(n.codigo_material) FROM pg_temp.efd_mes n WHERE n.codigo_material > m.codigo_material)
          FROM m WHERE m.codigo_material IS NOT NULL
        )
        SELECT m.codigo_material FROM m WHERE m.codigo_material IS NOT NULL) c
  LEFT JOIN torva_mat.material m ON m.codigo_material = c.codigo_material
  LEFT JOIN LATERAL (
    SELECT p.codigo_produto, p.descricao FROM torva_ven.produto p
    WHERE p.codigo_material = c.codigo_material AND p.principal = 1
    ORDER BY p.sequencial_produto LIMIT 1
  ) pr ON true;
  CREATE UNIQUE INDEX ON pg_temp.efd_materiais (codigo_material);
  ANALYZE pg_temp.efd_materiais;
END
$$;

GRANT EXECUTE ON PROCEDURE torva_fis.efd_carrega_mes(integer, text, date, date) TO torva_user;
