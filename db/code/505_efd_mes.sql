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
CREATE OR REPLACE PROCEDURE torva_fis.efd_carrega_mes(p_codigo_empresa integer, p_escopo text, p_inicio date, p_fim date)
LANGUAGE plpgsql AS $$
DECLARE
  v_empresas integer[] := ARRAY(SELECT torva_fis.grupo_empresas(p_codigo_empresa, p_escopo));
BEGIN
  IF to_regclass('pg_temp.efd_mes') IS NOT NULL THEN
    DROP TABLE pg_temp.efd_mes;
  END IF;
  CREATE TEMP TABLE efd_mes ON COMMIT DROP AS
  SELECT v.codigo_empresa, v.id_nota_fiscal, v.id_item_nota, v.sequencial_nota_entrada, v.sequencial_nota_saida,
         v.data_emissao, v.data_saida_entrada, v.tipo_documento, v.emitente, v.registro_efd, v.cod_sit,
         v.gerarregistroitem, v.origem, v.categoria, v.ind_perfil, v.codigo_forma_emissao, v.modelo, v.serie,
         v.documento, v.chave_acesso, v.valor_total, v.total_produtos, v.valor_contabil, v.forma_pagamento,
         v.modalidade_frete, v.ind_pgto, v.identificador_frete, v.observacoes, v.observacoes_livros, v.ind_mov, v.placa, v.uf_placa,
         v.quantidade_volumes, v.peso_bruto, v.peso_liquido, v.id_entidade, v.uf, v.cnpj_empresa, v.codigo_produto,
         v.codigo_material, v.descricao, v.ncm, v.unidade_medida, v.quantidade, v.total_item, v.valor_desconto,
         v.despesas_acessorias, v.valor_frete, v.cfop, v.cod_cta_item, v.cst_icms, v.cst_ipi, v.cst_pis,
         v.base_calculo_pis, v.aliquota_pis, v.cst_cofins, v.base_calculo_cofins, v.aliquota_cofins,
         v.base_calculo_icms, v.aliquota_icms, v.valor_icms, v.valor_reducao_base_calculo, v.possui_regime_especial,
         v.base_calculo_icms_st, v.aliquota_icms_st, v.valor_icms_st, v.base_calculo_ipi, v.aliquota_ipi,
         v.vlr_ipi_item, v.valor_pis, v.valor_cofins, v.base_desoneracao_icms, v.aliquota_desoneracao_icms,
         v.valor_desoneracao_icms, v.diferencial_aliquota_icms, v.cod_ajuste_difal, v.valor_combate_pobreza_total,
         v.vlr_combate_pobreza_tot, v.valor_fundersul, v.sequencial_nota, v.situacao_nfe, v.cod_part,
         v.codigo_municipio, v.codigo_gia, v.tipo_entidade, v.cpf_cnpj, v.sub_operacao_categoria, v.uf_empresa,
         v.municipio_origem_frete, v.municipio_destino_frete, v.codigo_tipo_ligacao, v.codigo_grupo_tensao,
         v.valor_icms_isentas, v.aliq_icms_interna_uf_destino, v.valor_icms_inter_destino_total,
         v.vlr_icms_inter_uf_destino_tot, v.valor_icms_inter_rem_total, v.vr_icms_inter_uf_rem_tot,
         v.nota_complemento
  FROM (SELECT * FROM torva_fis.v_nota_entrada_icms UNION ALL SELECT * FROM torva_fis.v_nota_saida_icms) v
  WHERE v.codigo_empresa = ANY(v_empresas)
    AND (v.data_saida_entrada BETWEEN p_inicio AND p_fim OR v.data_emissao BETWEEN p_inicio AND p_fim);
  CREATE INDEX ON pg_temp.efd_mes (id_nota_fiscal);
  CREATE INDEX ON pg_temp.efd_mes (codigo_material);
  -- The registers few lines are of (C500, D100, D500, C400, C800, the export and DIPAM lines of
  -- 1100 and 1400, the row counts of the blocks' movement) find them without a scan of the month.
  CREATE INDEX ON pg_temp.efd_mes (registro_efd, tipo_documento);
  -- The columns the statements join and choose their lines by; the whole row's statistics would
  -- cost as much as reading the views again.
  ANALYZE pg_temp.efd_mes (id_nota_fiscal, tipo_documento, registro_efd, cod_sit, codigo_material, codigo_produto);
  -- Each material of the month once, with its name and its main product (the first by sequence),
  -- in pg_temp.efd_materiais: the statements that name a line's item find it by the material's
  -- key, not by a search of the products per line.
  IF to_regclass('pg_temp.efd_materiais') IS NOT NULL THEN
    DROP TABLE pg_temp.efd_materiais;
  END IF;
  CREATE TEMP TABLE efd_materiais ON COMMIT DROP AS
  SELECT c.codigo_material, m.nome, pr.codigo_produto, pr.descricao
  FROM (SELECT DISTINCT n.codigo_material FROM pg_temp.efd_mes n WHERE n.codigo_material IS NOT NULL) c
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
