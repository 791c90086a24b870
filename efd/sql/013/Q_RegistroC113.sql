-- C113 of layout 013: the documents a document refers to, written up to "#FIM#": returned
-- inputs and outputs of any company, the inputs of a livestock settlement that the document
-- complements (012: none), the producer invoices of the document's settlement of every model, model 7
-- included (whose participant is the document's own), and the NFC-e of a point of sale that an
-- output refers to. The document's own row is the run's month's (pg_temp.efd_mes); the referenced
-- ids restrict the views first (= ANY of an array), so no view is read whole. 010 and 009 name the
-- returned documents alone (outputs of model 59 among them).
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
  WHERE p.id IS NOT NULL
), atual AS (
  -- One probe of the month per parent, input or output.
  SELECT DISTINCT d.ordem, n.id_nota_fiscal, n.codigo_empresa, n.id_entidade, n.nota_complemento, n.tipo_documento
  FROM docs d JOIN pg_temp.efd_mes n ON n.tipo_documento IN (0, 1) AND n.id_nota_fiscal = d.id
), devolucoes AS MATERIALIZED (
  -- The batch's returned documents, read once for both views.
  SELECT a.ordem, v.id_nota_fiscal_devolucao AS id_ref
  FROM atual a
  JOIN torva_nfe.nota_fiscal_devolucao v ON v.id_nota_fiscal = a.id_nota_fiscal
/*REFERIDOS-013(I)*/
-- The coupons the batch's outputs refer to, found once for the batch: joined in place, the
-- batch's notes were searched again for every document.
), cupons AS MATERIALIZED (
  SELECT c.id_nota_fiscal, c.id_nota_cupom FROM torva_fis.efd_cupom_referido(CAST(:id_nota_fiscal AS bigint[])) c
/*REFERIDOS-013(F)*/
), referidos AS (
  SELECT a.ordem, 1 AS fonte, r.id_nota_fiscal AS id_ref, r.tipo_documento AS ind_oper, r.emitente AS ind_emit,
         r.id_entidade::text AS cod_part, coalesce(trim(r.modelo), '55') AS cod_mod, r.serie, r.documento,
         r.data_emissao, CASE WHEN coalesce(trim(r.modelo), '55') = '55' THEN r.chave_acesso END AS chave,
         'ENTRADA' AS descricao
  FROM devolucoes a
  JOIN torva_fis.v_nota_entrada_icms r ON r.id_nota_fiscal = a.id_ref
  WHERE r.id_nota_fiscal = ANY(ARRAY(SELECT x.id_ref FROM devolucoes x))
  /*REFERIDOS-013(I)*/
  /*COMPLEMENTO-013(I)*/
  UNION
  SELECT a.ordem, 2, r.id_nota_fiscal, r.tipo_documento, r.emitente, r.id_entidade::text, coalesce(trim(r.modelo), '55'),
         r.serie, r.documento, r.data_emissao,
         CASE WHEN coalesce(trim(r.modelo), '55') = '55' THEN r.chave_acesso END, 'COMPLEMENTO'
  FROM atual a
  JOIN torva_pec.acerto_nota_fiscal c ON c.id_nota_fiscal = a.id_nota_fiscal AND c.tipo = 'C'
  JOIN torva_pec.acerto_nota_fiscal j ON j.id_acerto = c.id_acerto AND j.tipo = 'J'
  JOIN torva_fis.v_nota_entrada_icms r ON r.id_nota_fiscal = j.id_nota_fiscal
  WHERE a.nota_complemento = 1
    AND r.id_nota_fiscal = ANY(ARRAY(SELECT jj.id_nota_fiscal FROM torva_pec.acerto_nota_fiscal cc
                                     JOIN torva_pec.acerto_nota_fiscal jj ON jj.id_acerto = cc.id_acerto AND jj.tipo = 'J'
                                     WHERE cc.id_nota_fiscal = ANY(CAST(:id_nota_fiscal AS bigint[])) AND cc.tipo = 'C'))
  /*COMPLEMENTO-013(F)*/
  UNION
  SELECT a.ordem, 3, NULL::bigint, CASE WHEN op.operacao = 'E' THEN 0 ELSE 1 END,
         CASE WHEN torva.so_numero(en.cpf_cnpj) = torva.so_numero(em.cgc) THEN 0 ELSE 1 END,
         a.id_entidade::text,
         CASE WHEN p.modelo = 5 THEN '55' WHEN p.modelo IS NULL THEN '04' ELSE lpad(p.modelo::text, 2, '0') END,
         p.serie, p.numero_nota_fiscal_produtor, p.data_emissao, CASE WHEN p.modelo = 5 THEN p.chave_acesso END, 'PRODUTOR'
  FROM atual a
  JOIN torva_pec.acerto_nota_fiscal s ON s.id_nota_fiscal = a.id_nota_fiscal
  JOIN torva_pec.nota_fiscal_produtor p ON p.id_acerto = s.id_acerto
  LEFT JOIN torva_ven.entidade en ON en.id_entidade = p.id_entidade
  LEFT JOIN torva_fis.empresa em ON em.codigo_empresa = a.codigo_empresa
  LEFT JOIN LATERAL (
    SELECT max(nat.operacao) AS operacao FROM torva_nfe.item_nota i
    JOIN torva_mat.natureza_operacao nat ON nat.codigo_natureza_operacao = i.cfop
    WHERE i.id_nota_fiscal = a.id_nota_fiscal
  ) op ON true
  WHERE a.tipo_documento = 0
  /*REFERIDOS-013(F)*/
  UNION
  SELECT a.ordem, 4, r.id_nota_fiscal, r.tipo_documento, r.emitente, r.id_entidade::text, coalesce(trim(r.modelo), '55'),
         r.serie, r.documento, r.data_emissao, r.chave_acesso, 'SAIDAS'
  FROM devolucoes a
  JOIN torva_fis.v_nota_saida_icms r ON r.id_nota_fiscal = a.id_ref
  WHERE (coalesce(trim(r.modelo), ' ') <> '65'/*MODELO65-007(R) OR true MODELO65-007(R)*/)
    /*MODELO59-013(I)*/AND coalesce(trim(r.modelo), ' ') <> '59'/*MODELO59-013(F)*/
    AND r.id_nota_fiscal = ANY(ARRAY(SELECT x.id_ref FROM devolucoes x))
  /*REFERIDOS-013(I)*/
  UNION
  -- The NFC-e issued at a point of sale that a manually typed output refers to (its id_cupom).
  SELECT a.ordem, 5, cf.id_nota_fiscal, cf.tipo_documento, cf.emitente, NULL::text, '65', cf.serie,
         cf.numero_documento::text, cf.data_emissao, cf.chave_acesso, 'NFCE'
  FROM atual a
  JOIN cupons c ON c.id_nota_fiscal = a.id_nota_fiscal
  JOIN torva_nfe.nota_fiscal cf ON cf.id_nota_fiscal = c.id_nota_cupom AND trim(cf.modelo) = '65'
  WHERE a.tipo_documento = 1
  /*REFERIDOS-013(F)*/
)
SELECT 'C113' AS reg,
       r.ind_oper AS ind_oper,
       r.ind_emit AS ind_emit,
       coalesce(r.cod_part, ' ') AS cod_part,
       r.cod_mod AS cod_mod,
       coalesce(r.serie, ' ') AS ser,
       ' ' AS sub,
       substr(r.documento, 1, 9) AS num_doc,
       torva_fis.efd_data(r.data_emissao) AS dt_doc,
       coalesce(r.chave, ' ') AS chv_doce,
       '#FIM#' AS fim,
       r.descricao AS descricao,
       r.ordem AS ordem_pai
FROM referidos r
ORDER BY r.ordem, r.fonte, r.id_ref, r.documento, r.serie
