-- The states in which the company is the ST substitute, 007: the documents of the registration
-- group with an ST rate (entries by the later of entry and issue date, exits by issue date), each
-- with the registration its participant carries. One row per state, the lowest document's. The
-- company's own state is no other state: it never makes a 0015 line.
WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
docs AS (
  SELECT DISTINCT v.id_nota_fiscal, v.uf, v.tipo_entidade, v.id_entidade, v.origem, v.rg_inscricao
  FROM torva_fis.v_nota_entrada_icms v
  WHERE v.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND v.aliquota_icms_st > 0
    AND greatest(v.data_saida_entrada, v.data_emissao) BETWEEN :data_inicial AND :data_final
  UNION
  SELECT DISTINCT v.id_nota_fiscal, v.uf, v.tipo_entidade, v.id_entidade, v.origem, v.rg_inscricao
  FROM torva_fis.v_nota_saida_icms v
  WHERE v.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND v.aliquota_icms_st > 0
    AND v.data_emissao BETWEEN :data_inicial AND :data_final
)
SELECT DISTINCT ON (d.uf)
       d.uf AS uf_st,
       translate(trim(d.rg_inscricao), '.-/', '') AS id_st,
       d.tipo_entidade AS tipo_dest,
       d.id_entidade AS id_entidade_dest,
       d.origem AS origem
FROM docs d
WHERE d.uf IS DISTINCT FROM (SELECT e.uf FROM torva_fis.empresa e WHERE e.codigo_empresa = :codigo_empresa)
ORDER BY d.uf, d.id_nota_fiscal
