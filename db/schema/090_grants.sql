-- Rights of the application role: read everything of the suite's schemas, write what the module
-- writes (assessments and their children, the H010 snapshot, the work tables, the checked stamps
-- and presumed-credit codes of invoice items, the payables deleted with a partial).

GRANT SELECT ON ALL TABLES IN SCHEMA torva, torva_fis, torva_ven, torva_mat, torva_fin, torva_nfe,
  torva_pcp, torva_ger, torva_pdv, torva_pec, torva_coop TO torva_user;
GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA torva, torva_fis, torva_ven, torva_mat, torva_fin,
  torva_nfe, torva_pcp, torva_ger, torva_pdv, torva_pec, torva_coop TO torva_user;

GRANT INSERT, UPDATE, DELETE ON
  torva_fis.apuracao_icms, torva_fis.apuracao_icms_item,
  torva_fis.apuracao_ipi, torva_fis.apuracao_ipi_item,
  torva_fis.apuracao_icms_st, torva_fis.apuracao_icms_st_item,
  torva_fis.apuracao_difal, torva_fis.apuracao_difal_item,
  torva_fis.relacionamento_apuracao_icms, torva_fis.ressarcimento,
  torva_fis.historico_icms_inf_adicionais, torva_fis.historico_icms_doc, torva_fis.historico_icms_doc_itens,
  torva_fis.inventario_efd, torva_fis.dief_anexo_iii,
  torva_fis.inconsistencia_contabilizacao,
  torva_nfe.temp_inscricao_estadual_0015, torva_nfe.temp_inscricao_estadual_0150,
  torva_nfe.nota_fiscal_ajuste
TO torva_user;
-- Stamps and codes only on the invoice items.
GRANT UPDATE ON torva_nfe.item_nota, torva_ven.item_saida_produto, torva_mat.item_entrada,
  torva_mat.item_nota_servico TO torva_user;
GRANT DELETE ON torva_fin.titulo_pagar, torva_fin.custo_titulo_pagar TO torva_user;

-- The base tables of the private work tables stay the owner's alone (see
-- torva.fecha_tabelas_sessao).
CALL torva.fecha_tabelas_sessao();

-- Tables that later files add to these schemas are readable too.
ALTER DEFAULT PRIVILEGES IN SCHEMA torva, torva_fis, torva_ven, torva_mat, torva_fin, torva_nfe,
  torva_pcp, torva_ger, torva_pdv, torva_pec, torva_coop GRANT SELECT ON TABLES TO torva_user;
