-- Views of the fiscal schema over the tables of every schema: the invoice-item views and the
-- DIEF amounts of an assessment.

-- The invoice-item views: one row per item of a fiscal document (TORVA_NFE.NOTA_FISCAL and its
-- ITEM_NOTA), with the document, its stock-side record, category, model, participant, city,
-- company and CFOP nature repeated on every item. Documents whose category does not go to the
-- fiscal books are left out. Both views have the same columns in the same order, so they can be
-- united; where the exporters spell one value differently in the two views, both spellings are
-- there. A column that belongs to one direction only is null in the other view.
--
-- Derived values (each overridable by its column on NOTA_FISCAL or the model):
--   MODELO         the document's model, else its category's model;
--   REGISTRO_EFD   by the model: 01/1B/04/55/65 C100, 02/2D/2E C400, 06/28/29/66 C500, 59 C800,
--                  07/08/8B/09/10/11/26/27/57/63/67 D100, 21/22 D500;
--   COD_SIT        'C' cancelled 02, 'G' denied 04, 'I' voided 05, complement purpose (2) 06, else 00;
--   FORMA_EMISSAO  NOTA_FISCAL.FORMA_EMISSAO holds the NF-e emission code; the view gives its name
--                  and CODIGO_FORMA_EMISSAO the code;
--   VALOR_CONTABIL item total - discount + freight + insurance + expenses + IPI + ICMS ST;
--   TIPO_NATUREZA  by the CFOP's first digit: DE inside the state, FE other states, EX abroad;
--   VALOR_ICMS, VALOR_ICMS_ST, VLR_IPI_ITEM 0 for a cancelled, denied or voided document (COD_SIT
--                  02-05): the summaries sum them unfiltered, the item keeps what was stored.
-- The participant of an input is its supplier's entity, of an output the invoice's recipient.

-- The two derived values above that other readers of the invoice tables take too (the EFD run's
-- month table): one rule each, in SQL functions the planner inlines where they are called.
CREATE FUNCTION torva_fis.registro_efd_do_modelo(p_modelo text)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE
    WHEN p_modelo IN ('01', '1B', '04', '55', '65') THEN 'C100'
    WHEN p_modelo IN ('02', '2D', '2E') THEN 'C400'
    WHEN p_modelo IN ('06', '28', '29', '66') THEN 'C500'
    WHEN p_modelo = '59' THEN 'C800'
    WHEN p_modelo IN ('07', '08', '8B', '09', '10', '11', '26', '27', '57', '63', '67') THEN 'D100'
    WHEN p_modelo IN ('21', '22') THEN 'D500'
  END
$$;

CREATE FUNCTION torva_fis.cod_sit_da_nota(p_situacao text, p_finalidade_emissao smallint)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE
    WHEN p_situacao = 'C' THEN '02'
    WHEN p_situacao = 'G' THEN '04'
    WHEN p_situacao = 'I' THEN '05'
    WHEN p_finalidade_emissao = 2 THEN '06'
    ELSE '00'
  END
$$;

CREATE VIEW torva_fis.v_nota_entrada_icms AS
SELECT
  nf.codigo_empresa AS codigo_empresa,
  nf.id_nota_fiscal AS id_nota_fiscal,
  it.id_item_nota AS id_item_nota,
  ne.sequencial_nota_entrada AS sequencial_nota,
  ne.sequencial_nota_entrada AS sequencial_nota_entrada,
  NULL::bigint AS sequencial_nota_saida,
  nf.data_emissao AS data_emissao,
  nf.data_saida_entrada AS data_saida_entrada,
  nf.tipo_documento AS tipo_documento,
  nf.emitente AS emitente,
  d.registro_efd AS registro_efd,
  d.cod_sit AS cod_sit,
  nf.situacao AS situacao_nfe,
  coalesce(ne.situacao, nf.situacao)::varchar(10) AS situacao,
  coalesce(nf.gerarregistroitem, 1)::smallint AS gerarregistroitem,
  coalesce(ne.origem, nf.origem) AS origem,
  d.categoria AS categoria,
  cat.sub_operacao AS sub_operacao_categoria,
  cat.operacao AS operacao_categoria,
  cat.nota_complemento AS nota_complemento,
  cat.imprime_nota_devolucao AS imprime_nota_devolucao,
  cat.isenta_valor_contabil AS isenta_valor_contabil,
  cat.incide_ipi AS incide_ipi,
  em.perfil_efd AS ind_perfil,
  d.forma_emissao AS forma_emissao,
  d.codigo_forma_emissao AS codigo_forma_emissao,
  d.modelo AS modelo,
  coalesce(ne.especie, nf.especie) AS especie,
  coalesce(nf.serie, ne.serie) AS serie,
  coalesce(ne.nota_entrada, nf.numero_documento::varchar(20)) AS documento,
  coalesce(nf.chave_acesso, ne.chave_acesso) AS chave_acesso,
  nf.codigo_chave AS codigo_chave,
  nf.valor_total AS valor_total,
  nf.total_produtos AS total_produtos,
  coalesce(it.valor_contabil, coalesce(it.total_item, 0) - coalesce(it.valor_desconto, 0) + coalesce(it.valor_frete, 0) + coalesce(it.valor_seguro, 0) + coalesce(it.despesas_acessorias, 0) + coalesce(it.valor_ipi_item, it.valor_ipi, 0) + coalesce(it.valor_icms_st, 0))::numeric(15,2) AS valor_contabil,
  nf.forma_pagamento AS forma_pagamento,
  coalesce(nf.ind_pgto, nf.forma_pagamento::varchar(1)) AS ind_pgto,
  nf.modalidade_frete AS modalidade_frete,
  coalesce(nf.identificador_frete, nf.modalidade_frete::varchar(1)) AS identificador_frete,
  nf.inf_complementares AS observacoes,
  CASE WHEN EXISTS (SELECT 1 FROM torva_fis.observacao_livro o WHERE o.id_nota_fiscal = nf.id_nota_fiscal) THEN 1 ELSE 0 END::smallint AS observacoes_livros,
  (SELECT lpad(right(min(o.id_observacao_livro)::text, 6), 6, '0') FROM torva_fis.observacao_livro o WHERE o.id_nota_fiscal = nf.id_nota_fiscal)::varchar(6) AS cod_obs,
  coalesce(it.ind_mov, 1)::smallint AS ind_mov,
  coalesce(nf.placa, ne.placa_veiculo) AS placa,
  coalesce(nf.uf_placa, ne.uf_placa) AS uf_placa,
  nf.quantidade_volumes AS quantidade_volumes,
  nf.peso_bruto AS peso_bruto,
  nf.peso_liquido AS peso_liquido,
  d.id_entidade AS id_entidade,
  d.id_entidade AS cod_part,
  en.tipo_entidade AS tipo_entidade,
  en.cpf_cnpj AS cpf_cnpj,
  en.rg_inscricao AS rg_inscricao,
  en.nome AS razao_social,
  en.tipo_entidade AS tipo_pessoa,
  coalesce(ne.uf, en.uf, ci.uf) AS uf,
  ci.codigo_municipio_ibge AS codigo_municipio,
  ci.descricao AS nome_municipio,
  ci.codigo_gia AS codigo_gia,
  ci.codigo_gia AS codigo_gia_dest,
  NULL::integer AS codigo_domicilio_tributario,
  NULL::varchar(20) AS suframa,
  NULL::date AS data_validade_suframa,
  en.simples_nacional AS simples_nacional,
  NULL::varchar(60) AS descricao_consumidor_final,
  coalesce(ne.uf, en.uf, ci.uf) AS sigla_estado,
  em.uf AS uf_empresa,
  em.cgc AS cnpj_empresa,
  em.inscricao_estadual AS inscricao_empresa,
  em.tipo_pessoa AS tipo_pessoa_empresa,
  it.codigo_produto AS codigo_produto,
  it.codigo_material AS codigo_material,
  it.descricao AS descricao,
  it.ncm AS ncm,
  it.unidade_medida AS unidade_medida,
  it.quantidade AS quantidade,
  it.valor_unitario AS valor_unitario,
  it.total_item AS total_item,
  it.valor_desconto AS valor_desconto,
  it.despesas_acessorias AS despesas_acessorias,
  it.valor_frete AS valor_frete,
  it.cfop AS cfop,
  it.cod_cta_item AS cod_cta_item,
  it.cst_icms AS cst_icms,
  it.cst_ipi AS cst_ipi,
  it.cst_pis AS cst_pis,
  it.base_calculo_pis AS base_calculo_pis,
  it.aliquota_pis AS aliquota_pis,
  it.cst_cofins AS cst_cofins,
  it.base_calculo_cofins AS base_calculo_cofins,
  it.aliquota_cofins AS aliquota_cofins,
  it.conferido AS conferido,
  it.base_calculo_icms AS base_calculo_icms,
  it.aliquota_icms AS aliquota_icms,
  it.aliquota_reducao AS aliquota_reducao_icms,
  (CASE WHEN d.cod_sit IN ('02', '03', '04', '05') THEN 0 ELSE it.valor_icms END)::numeric(15,2) AS valor_icms,
  it.valor_icms_isentas AS valor_icms_isentas,
  it.valor_icms_outras AS valor_icms_outras,
  it.valor_icms_outras_gia AS valor_icms_outras_gia,
  it.valor_reducao_base_calculo AS valor_reducao_base_calculo,
  it.possui_regime_especial AS possui_regime_especial,
  NULL::numeric(15,2) AS valor_estorno_debito_indevido,
  NULL::smallint AS gera_estorno_debito_indevido,
  it.base_calculo_st AS base_calculo_icms_st,
  it.aliquota_icms_st AS aliquota_icms_st,
  it.aliquota_reducao_st AS aliquota_reducao_st,
  (CASE WHEN d.cod_sit IN ('02', '03', '04', '05') THEN 0 ELSE it.valor_icms_st END)::numeric(15,2) AS valor_icms_st,
  (CASE WHEN d.cod_sit IN ('02', '03', '04', '05') THEN 0 ELSE it.valor_icms_st END)::numeric(15,2) AS valor_icms_st_total,
  it.valor_icms_st_substituido AS valor_icms_st_substituido,
  it.base_calculo_ipi AS base_calculo_ipi,
  it.aliquota_ipi AS aliquota_ipi,
  (CASE WHEN d.cod_sit IN ('02', '03', '04', '05') THEN 0 ELSE coalesce(it.valor_ipi_item, it.valor_ipi) END)::numeric(15,2) AS vlr_ipi_item,
  it.valor_ipi_isentas AS valor_ipi_isentas,
  it.valor_ipi_outras AS valor_ipi_outras,
  it.valor_ipi_outras_gia AS valor_ipi_outras_gia,
  it.valor_pis AS valor_pis,
  it.valor_cofins AS valor_cofins,
  it.base_desoneracao_icms AS base_desoneracao_icms,
  it.base_desoneracao_icms AS base_calculo_desoneracao_icms,
  it.aliquota_desoneracao_icms AS aliquota_desoneracao_icms,
  it.aliquota_desoneracao_icms AS aliq_desoneracao_icms,
  it.aliq_desoneracao_reducao_icms AS aliq_desoneracao_reducao_icms,
  it.valor_desoneracao_icms AS valor_desoneracao_icms,
  it.valor_desoneracao_icms AS desoneracao_valor_icms,
  it.motivo_desoneracao_icms AS motivo_desoneracao_icms,
  it.cod_ajuste_icms_desonerado AS cod_ajuste_icms_desonerado,
  it.base_credito_presumido AS base_credito_presumido,
  it.aliquota_credito_presumido AS aliquota_credito_presumido,
  it.valor_credito_presumido AS valor_credito_presumido,
  it.cod_ajuste_credito_presumido AS cod_ajuste_credito_presumido,
  it.cod_ajuste_presumido_apuracao AS cod_ajuste_presumido_apuracao,
  it.id_historico_cred_presumido AS id_historico_cred_presumido,
  hc.descricao AS descricao_hist_cred_presumido,
  it.diferencial_aliquota_icms AS diferencial_aliquota_icms,
  it.base_calculo_icms_diferencial AS base_calculo_icms_diferencial,
  it.aliquota_icms_diferencial AS aliquota_icms_diferencial,
  it.valor_icms_diferencial AS valor_icms_diferencial,
  it.valor_icms_diferencial AS valor_difal,
  it.cod_ajuste_difal AS cod_ajuste_difal,
  it.base_calculo_icms_uf_destino AS base_calculo_icms_uf_destino,
  it.aliq_icms_interna_uf_destino AS aliq_icms_interna_uf_destino,
  it.aliq_int_reducao_dest_difal AS aliq_int_reducao_dest_difal,
  it.aliquota_icms_inter AS aliquota_icms_inter,
  it.valor_icms_inter_uf_remetente AS valor_icms_inter_rem_total,
  it.valor_icms_inter_uf_remetente AS vr_icms_inter_uf_rem_tot,
  it.valor_icms_inter_uf_destino AS valor_icms_inter_destino_total,
  it.valor_icms_inter_uf_destino AS vlr_icms_inter_uf_destino_tot,
  it.valor_combate_pobreza AS valor_combate_pobreza_total,
  it.valor_combate_pobreza AS vlr_combate_pobreza_tot,
  NULL::numeric(15,2) AS valor_fundersul,
  nf.codigo_tipo_ligacao AS codigo_tipo_ligacao,
  nf.codigo_grupo_tensao AS codigo_grupo_tensao,
  nf.municipio_origem_frete AS municipio_origem_frete,
  nf.municipio_destino_frete AS municipio_destino_frete,
  cat.registro_50 AS registro_50,
  cat.registro_51 AS registro_51,
  cat.registro_53 AS registro_53,
  cat.registro_54 AS registro_54,
  cat.tipo_registro_54 AS tipo_registro_54,
  cat.registro_61 AS registro_61,
  cat.registro_70 AS registro_70,
  cat.registro_71 AS registro_71,
  cat.registro_74 AS registro_74,
  cat.registro_75 AS registro_75,
  cat.tipo_registro_75 AS tipo_registro_75,
  cat.registro_76 AS registro_76,
  cat.tipo_registro_76 AS tipo_registro_76,
  cat.registro_77 AS registro_77,
  cat.tipo_registro_77 AS tipo_registro_77,
  cat.registro_85 AS registro_85,
  cat.registro_86 AS registro_86,
  cat.registro_88 AS registro_88,
  cat.tipo_registro_88 AS tipo_registro_88,
  cat.registro_88st AS registro_88st,
  cat.registro_88_grf AS registro_88_grf,
  na.operacao_st_dief AS operacao_st_dief,
  (CASE substr(trunc(it.cfop)::text, 1, 1) WHEN '1' THEN 'DE' WHEN '5' THEN 'DE' WHEN '2' THEN 'FE' WHEN '6' THEN 'FE' WHEN '3' THEN 'EX' WHEN '7' THEN 'EX' END)::varchar(2) AS tipo_natureza
FROM torva_nfe.nota_fiscal nf
JOIN torva_nfe.item_nota it ON it.id_nota_fiscal = nf.id_nota_fiscal
LEFT JOIN torva_mat.nota_entrada ne ON ne.id_nota_fiscal = nf.id_nota_fiscal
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
LEFT JOIN torva_mat.natureza_operacao na ON na.codigo_natureza_operacao = it.cfop
LEFT JOIN torva_fis.historico_icms hc ON hc.id_historico_icms = it.id_historico_cred_presumido
CROSS JOIN LATERAL (
  SELECT k.categoria,
         coalesce(nf.modelo, mo.codigo) AS modelo,
         coalesce(fo.id_entidade, nf.id_entidade_dest) AS id_entidade,
         CASE WHEN nf.forma_emissao ~ '^[0-9]+$' THEN nf.forma_emissao::smallint END AS codigo_forma_emissao
) m
CROSS JOIN LATERAL (
  SELECT m.categoria, m.modelo, m.id_entidade, m.codigo_forma_emissao,
         coalesce(nf.registro_efd, mo.registro_efd, torva_fis.registro_efd_do_modelo(m.modelo))::varchar(4) AS registro_efd,
         coalesce(nf.cod_sit, torva_fis.cod_sit_da_nota(nf.situacao, nf.finalidade_emissao))::varchar(2) AS cod_sit,
         (CASE m.codigo_forma_emissao
           WHEN 1 THEN 'Normal' WHEN 2 THEN 'Contigencia' WHEN 3 THEN 'SCAN' WHEN 4 THEN 'DPEC'
           WHEN 5 THEN 'FS-DA' WHEN 6 THEN 'SVC-AN' WHEN 7 THEN 'SVC-RS' WHEN 9 THEN 'Contigencia'
           ELSE nf.forma_emissao
         END)::varchar(20) AS forma_emissao
) d
WHERE nf.tipo_documento = 0
  AND coalesce(cat.livro_fiscal, 1) = 1;

CREATE VIEW torva_fis.v_nota_saida_icms AS
SELECT
  nf.codigo_empresa AS codigo_empresa,
  nf.id_nota_fiscal AS id_nota_fiscal,
  it.id_item_nota AS id_item_nota,
  ns.sequencial_nota_saida AS sequencial_nota,
  NULL::bigint AS sequencial_nota_entrada,
  ns.sequencial_nota_saida AS sequencial_nota_saida,
  nf.data_emissao AS data_emissao,
  nf.data_saida_entrada AS data_saida_entrada,
  nf.tipo_documento AS tipo_documento,
  nf.emitente AS emitente,
  d.registro_efd AS registro_efd,
  d.cod_sit AS cod_sit,
  nf.situacao AS situacao_nfe,
  coalesce(ns.situacao, nf.situacao)::varchar(10) AS situacao,
  coalesce(nf.gerarregistroitem, 1)::smallint AS gerarregistroitem,
  coalesce(ns.origem, nf.origem) AS origem,
  d.categoria AS categoria,
  cat.sub_operacao AS sub_operacao_categoria,
  cat.operacao AS operacao_categoria,
  cat.nota_complemento AS nota_complemento,
  cat.imprime_nota_devolucao AS imprime_nota_devolucao,
  cat.isenta_valor_contabil AS isenta_valor_contabil,
  cat.incide_ipi AS incide_ipi,
  em.perfil_efd AS ind_perfil,
  d.forma_emissao AS forma_emissao,
  d.codigo_forma_emissao AS codigo_forma_emissao,
  d.modelo AS modelo,
  nf.especie AS especie,
  coalesce(nf.serie, ns.serie) AS serie,
  coalesce(ns.nota_saida, nf.numero_documento::varchar(20)) AS documento,
  nf.chave_acesso AS chave_acesso,
  nf.codigo_chave AS codigo_chave,
  nf.valor_total AS valor_total,
  nf.total_produtos AS total_produtos,
  coalesce(it.valor_contabil, coalesce(it.total_item, 0) - coalesce(it.valor_desconto, 0) + coalesce(it.valor_frete, 0) + coalesce(it.valor_seguro, 0) + coalesce(it.despesas_acessorias, 0) + coalesce(it.valor_ipi_item, it.valor_ipi, 0) + coalesce(it.valor_icms_st, 0))::numeric(15,2) AS valor_contabil,
  nf.forma_pagamento AS forma_pagamento,
  coalesce(nf.ind_pgto, nf.forma_pagamento::varchar(1)) AS ind_pgto,
  nf.modalidade_frete AS modalidade_frete,
  coalesce(nf.identificador_frete, nf.modalidade_frete::varchar(1)) AS identificador_frete,
  nf.inf_complementares AS observacoes,
  CASE WHEN EXISTS (SELECT 1 FROM torva_fis.observacao_livro o WHERE o.id_nota_fiscal = nf.id_nota_fiscal) THEN 1 ELSE 0 END::smallint AS observacoes_livros,
  (SELECT lpad(right(min(o.id_observacao_livro)::text, 6), 6, '0') FROM torva_fis.observacao_livro o WHERE o.id_nota_fiscal = nf.id_nota_fiscal)::varchar(6) AS cod_obs,
  coalesce(it.ind_mov, 1)::smallint AS ind_mov,
  nf.placa AS placa,
  nf.uf_placa AS uf_placa,
  nf.quantidade_volumes AS quantidade_volumes,
  nf.peso_bruto AS peso_bruto,
  nf.peso_liquido AS peso_liquido,
  d.id_entidade AS id_entidade,
  d.id_entidade AS cod_part,
  coalesce(en.tipo_entidade, nf.tipo_dest) AS tipo_entidade,
  coalesce(en.cpf_cnpj, nf.cnpj_cpf_dest) AS cpf_cnpj,
  coalesce(en.rg_inscricao, nf.inscricao_estadual_dest) AS rg_inscricao,
  coalesce(en.nome, nf.nome_dest) AS razao_social,
  coalesce(en.tipo_entidade, nf.tipo_dest) AS tipo_pessoa,
  coalesce(en.uf, nf.uf_dest, ci.uf) AS uf,
  coalesce(ci.codigo_municipio_ibge, nf.codigo_municipio_dest) AS codigo_municipio,
  ci.descricao AS nome_municipio,
  ci.codigo_gia AS codigo_gia,
  ci.codigo_gia AS codigo_gia_dest,
  ci.codigo_domicilio_tributario AS codigo_domicilio_tributario,
  coalesce(nf.suframa_dest, en.suframa) AS suframa,
  en.data_validade_suframa AS data_validade_suframa,
  en.simples_nacional AS simples_nacional,
  (CASE nf.consumidor_final WHEN 1 THEN 'Consumidor final' WHEN 0 THEN 'Normal' END)::varchar(60) AS descricao_consumidor_final,
  coalesce(en.uf, nf.uf_dest, ci.uf) AS sigla_estado,
  em.uf AS uf_empresa,
  em.cgc AS cnpj_empresa,
  em.inscricao_estadual AS inscricao_empresa,
  em.tipo_pessoa AS tipo_pessoa_empresa,
  it.codigo_produto AS codigo_produto,
  it.codigo_material AS codigo_material,
  it.descricao AS descricao,
  it.ncm AS ncm,
  it.unidade_medida AS unidade_medida,
  it.quantidade AS quantidade,
  it.valor_unitario AS valor_unitario,
  it.total_item AS total_item,
  it.valor_desconto AS valor_desconto,
  it.despesas_acessorias AS despesas_acessorias,
  it.valor_frete AS valor_frete,
  it.cfop AS cfop,
  it.cod_cta_item AS cod_cta_item,
  it.cst_icms AS cst_icms,
  it.cst_ipi AS cst_ipi,
  it.cst_pis AS cst_pis,
  it.base_calculo_pis AS base_calculo_pis,
  it.aliquota_pis AS aliquota_pis,
  it.cst_cofins AS cst_cofins,
  it.base_calculo_cofins AS base_calculo_cofins,
  it.aliquota_cofins AS aliquota_cofins,
  it.conferido AS conferido,
  it.base_calculo_icms AS base_calculo_icms,
  it.aliquota_icms AS aliquota_icms,
  it.aliquota_reducao AS aliquota_reducao_icms,
  (CASE WHEN d.cod_sit IN ('02', '03', '04', '05') THEN 0 ELSE it.valor_icms END)::numeric(15,2) AS valor_icms,
  it.valor_icms_isentas AS valor_icms_isentas,
  it.valor_icms_outras AS valor_icms_outras,
  it.valor_icms_outras_gia AS valor_icms_outras_gia,
  it.valor_reducao_base_calculo AS valor_reducao_base_calculo,
  it.possui_regime_especial AS possui_regime_especial,
  it.valor_estorno_debito_indevido AS valor_estorno_debito_indevido,
  it.gera_estorno_debito_indevido AS gera_estorno_debito_indevido,
  it.base_calculo_st AS base_calculo_icms_st,
  it.aliquota_icms_st AS aliquota_icms_st,
  it.aliquota_reducao_st AS aliquota_reducao_st,
  (CASE WHEN d.cod_sit IN ('02', '03', '04', '05') THEN 0 ELSE it.valor_icms_st END)::numeric(15,2) AS valor_icms_st,
  (CASE WHEN d.cod_sit IN ('02', '03', '04', '05') THEN 0 ELSE it.valor_icms_st END)::numeric(15,2) AS valor_icms_st_total,
  it.valor_icms_st_substituido AS valor_icms_st_substituido,
  it.base_calculo_ipi AS base_calculo_ipi,
  it.aliquota_ipi AS aliquota_ipi,
  (CASE WHEN d.cod_sit IN ('02', '03', '04', '05') THEN 0 ELSE coalesce(it.valor_ipi_item, it.valor_ipi) END)::numeric(15,2) AS vlr_ipi_item,
  it.valor_ipi_isentas AS valor_ipi_isentas,
  it.valor_ipi_outras AS valor_ipi_outras,
  it.valor_ipi_outras_gia AS valor_ipi_outras_gia,
  it.valor_pis AS valor_pis,
  it.valor_cofins AS valor_cofins,
  it.base_desoneracao_icms AS base_desoneracao_icms,
  it.base_desoneracao_icms AS base_calculo_desoneracao_icms,
  it.aliquota_desoneracao_icms AS aliquota_desoneracao_icms,
  it.aliquota_desoneracao_icms AS aliq_desoneracao_icms,
  it.aliq_desoneracao_reducao_icms AS aliq_desoneracao_reducao_icms,
  it.valor_desoneracao_icms AS valor_desoneracao_icms,
  it.valor_desoneracao_icms AS desoneracao_valor_icms,
  it.motivo_desoneracao_icms AS motivo_desoneracao_icms,
  it.cod_ajuste_icms_desonerado AS cod_ajuste_icms_desonerado,
  it.base_credito_presumido AS base_credito_presumido,
  it.aliquota_credito_presumido AS aliquota_credito_presumido,
  it.valor_credito_presumido AS valor_credito_presumido,
  it.cod_ajuste_credito_presumido AS cod_ajuste_credito_presumido,
  it.cod_ajuste_presumido_apuracao AS cod_ajuste_presumido_apuracao,
  it.id_historico_cred_presumido AS id_historico_cred_presumido,
  hc.descricao AS descricao_hist_cred_presumido,
  it.diferencial_aliquota_icms AS diferencial_aliquota_icms,
  NULL::numeric(15,2) AS base_calculo_icms_diferencial,
  NULL::numeric(7,4) AS aliquota_icms_diferencial,
  NULL::numeric(15,2) AS valor_icms_diferencial,
  NULL::numeric(15,2) AS valor_difal,
  NULL::varchar(10) AS cod_ajuste_difal,
  it.base_calculo_icms_uf_destino AS base_calculo_icms_uf_destino,
  it.aliq_icms_interna_uf_destino AS aliq_icms_interna_uf_destino,
  it.aliq_int_reducao_dest_difal AS aliq_int_reducao_dest_difal,
  it.aliquota_icms_inter AS aliquota_icms_inter,
  it.valor_icms_inter_uf_remetente AS valor_icms_inter_rem_total,
  it.valor_icms_inter_uf_remetente AS vr_icms_inter_uf_rem_tot,
  it.valor_icms_inter_uf_destino AS valor_icms_inter_destino_total,
  it.valor_icms_inter_uf_destino AS vlr_icms_inter_uf_destino_tot,
  it.valor_combate_pobreza AS valor_combate_pobreza_total,
  it.valor_combate_pobreza AS vlr_combate_pobreza_tot,
  it.valor_fundersul AS valor_fundersul,
  nf.codigo_tipo_ligacao AS codigo_tipo_ligacao,
  nf.codigo_grupo_tensao AS codigo_grupo_tensao,
  nf.municipio_origem_frete AS municipio_origem_frete,
  nf.municipio_destino_frete AS municipio_destino_frete,
  cat.registro_50 AS registro_50,
  cat.registro_51 AS registro_51,
  cat.registro_53 AS registro_53,
  cat.registro_54 AS registro_54,
  cat.tipo_registro_54 AS tipo_registro_54,
  cat.registro_61 AS registro_61,
  cat.registro_70 AS registro_70,
  cat.registro_71 AS registro_71,
  cat.registro_74 AS registro_74,
  cat.registro_75 AS registro_75,
  cat.tipo_registro_75 AS tipo_registro_75,
  cat.registro_76 AS registro_76,
  cat.tipo_registro_76 AS tipo_registro_76,
  cat.registro_77 AS registro_77,
  cat.tipo_registro_77 AS tipo_registro_77,
  cat.registro_85 AS registro_85,
  cat.registro_86 AS registro_86,
  cat.registro_88 AS registro_88,
  cat.tipo_registro_88 AS tipo_registro_88,
  cat.registro_88st AS registro_88st,
  cat.registro_88_grf AS registro_88_grf,
  na.operacao_st_dief AS operacao_st_dief,
  (CASE substr(trunc(it.cfop)::text, 1, 1) WHEN '1' THEN 'DE' WHEN '5' THEN 'DE' WHEN '2' THEN 'FE' WHEN '6' THEN 'FE' WHEN '3' THEN 'EX' WHEN '7' THEN 'EX' END)::varchar(2) AS tipo_natureza
FROM torva_nfe.nota_fiscal nf
JOIN torva_nfe.item_nota it ON it.id_nota_fiscal = nf.id_nota_fiscal
LEFT JOIN torva_mat.nota_saida ns ON ns.id_nota_fiscal = nf.id_nota_fiscal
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
LEFT JOIN torva_mat.natureza_operacao na ON na.codigo_natureza_operacao = it.cfop
LEFT JOIN torva_fis.historico_icms hc ON hc.id_historico_icms = it.id_historico_cred_presumido
CROSS JOIN LATERAL (
  SELECT k.categoria,
         coalesce(nf.modelo, mo.codigo) AS modelo,
         coalesce(nf.id_entidade_dest, cl.id_entidade) AS id_entidade,
         CASE WHEN nf.forma_emissao ~ '^[0-9]+$' THEN nf.forma_emissao::smallint END AS codigo_forma_emissao
) m
CROSS JOIN LATERAL (
  SELECT m.categoria, m.modelo, m.id_entidade, m.codigo_forma_emissao,
         coalesce(nf.registro_efd, mo.registro_efd, torva_fis.registro_efd_do_modelo(m.modelo))::varchar(4) AS registro_efd,
         coalesce(nf.cod_sit, torva_fis.cod_sit_da_nota(nf.situacao, nf.finalidade_emissao))::varchar(2) AS cod_sit,
         (CASE m.codigo_forma_emissao
           WHEN 1 THEN 'Normal' WHEN 2 THEN 'Contigencia' WHEN 3 THEN 'SCAN' WHEN 4 THEN 'DPEC'
           WHEN 5 THEN 'FS-DA' WHEN 6 THEN 'SVC-AN' WHEN 7 THEN 'SVC-RS' WHEN 9 THEN 'Contigencia'
           ELSE nf.forma_emissao
         END)::varchar(20) AS forma_emissao
) d
WHERE nf.tipo_documento = 1
  AND coalesce(cat.livro_fiscal, 1) = 1;

-- DIEF amounts of an assessment (records 88-18 to 88-20): the figures the closing froze in the
-- header (outputs, inputs, reversals, previous balance, totals, deduction, tax to pay, balance
-- carried) and the other debits and credits of the adjustment items of the assessment and of its
-- partials (principal copies left out), so that the declaration equals the closed assessment.
-- Annex III is tax owed, not a credit: the "annex III" column equals the other credits.
CREATE VIEW torva_fis.v_apuracao_dief AS
SELECT
  a.id_apuracao_icms,
  coalesce(a.valor_saida, 0)::numeric(15,2) AS valor_imposto_icms_debito,
  it.outros_debitos::numeric(15,2) AS outros_debitos_icms,
  coalesce(a.estorno_credito, 0)::numeric(15,2) AS estornos_credito_icms,
  coalesce(a.total_debito, 0)::numeric(15,2) AS total_debito_imposto_icms,
  coalesce(a.valor_entrada, 0)::numeric(15,2) AS valor_imposto_icms_credito,
  coalesce(a.estorno_debito, 0)::numeric(15,2) AS estornos_debito_icms,
  it.outros_creditos::numeric(15,2) AS outros_credito_icms,
  it.outros_creditos::numeric(15,2) AS outros_credito_icms_anexoiii,
  coalesce(a.saldo_credor_periodo_anterior, 0)::numeric(15,2) AS saldo_credor_icms,
  coalesce(a.total_credito, 0)::numeric(15,2) AS total_credito_imposto_icms,
  coalesce(a.saldo_devedor, 0)::numeric(15,2) AS saldo_devedor_icms,
  coalesce(a.deducao, 0)::numeric(15,2) AS deducao_icms,
  coalesce(a.imposto_recolher, 0)::numeric(15,2) AS imposto_recolher_icms,
  coalesce(a.saldo_credor_transportar, 0)::numeric(15,2) AS saldocr_trans_seguinte_icms
FROM torva_fis.apuracao_icms a
CROSS JOIN LATERAL (
  SELECT
    coalesce(sum(i.valor) FILTER (WHERE coalesce(i.origem, 'M') <> 'F' AND h.tipo = 'D'
                                    AND coalesce(h.estorno, 0) = 0 AND coalesce(h.extra_apuracao, 0) = 0), 0) AS outros_debitos,
    coalesce(sum(i.valor) FILTER (WHERE h.tipo = 'C' AND coalesce(h.estorno, 0) = 0), 0) AS outros_creditos
  FROM torva_fis.apuracao_icms_item i
  JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
  WHERE i.id_apuracao_icms_item_parcial IS NULL
    AND (i.id_apuracao_icms = a.id_apuracao_icms
         OR i.id_apuracao_icms IN (SELECT r.id_apuracao_icms_parcial FROM torva_fis.relacionamento_apuracao_icms r
                                    WHERE r.id_apuracao_icms_principal = a.id_apuracao_icms))
) it;
