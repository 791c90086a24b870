-- The identification of invoices a document refers to (returned, complemented), by their ids,
-- from the invoice views: input (p_saida false) or output invoices, of any month. A statement
-- that reads the views only for a few referred ids calls this rather than naming them: a month
-- without such references then costs no planning of the views' joins (the query below is
-- planned when first reached, and kept for the session), and one with them plans it once.
CREATE OR REPLACE FUNCTION torva_fis.efd_notas_referidas(p_ids bigint[], p_saida boolean)
RETURNS TABLE (id_nota_fiscal bigint, codigo_empresa integer, tipo_documento smallint, emitente smallint,
               id_entidade bigint, modelo varchar(2), serie varchar(10), documento varchar(20), data_emissao date,
               chave_acesso varchar(44))
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF p_ids IS NULL OR NOT EXISTS (SELECT 1 FROM unnest(p_ids) AS i(id) WHERE i.id IS NOT NULL) THEN
    RETURN;
  END IF;
  IF p_saida THEN
    RETURN QUERY
      SELECT DISTINCT r.id_nota_fiscal, r.codigo_empresa, r.tipo_documento, r.emitente, r.id_entidade, r.modelo,
             r.serie, r.documento, r.data_emissao, r.chave_acesso
      FROM torva_fis.v_nota_saida_icms r
      WHERE r.id_nota_fiscal = ANY(p_ids);
  ELSE
    RETURN QUERY
      SELECT DISTINCT r.id_nota_fiscal, r.codigo_empresa, r.tipo_documento, r.emitente, r.id_entidade, r.modelo,
             r.serie, r.documento, r.data_emissao, r.chave_acesso
      FROM torva_fis.v_nota_entrada_icms r
      WHERE r.id_nota_fiscal = ANY(p_ids);
  END IF;
END
$$;

GRANT EXECUTE ON FUNCTION torva_fis.efd_notas_referidas(bigint[], boolean) TO torva_user;
