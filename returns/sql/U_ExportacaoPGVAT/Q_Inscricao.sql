-- The inconsistency report of the run: entities of the invalid-registration list (key 7), the
-- materials (key 8) and input-note items (key 9) without NCM, and the ECF output notes whose
-- series has no equipment (key 12), and the documents that 5200 and 5400 leave out for want of
-- their type code; each section's title and headings on every row, the rows
-- grouped with their count.
WITH linhas AS (
  SELECT 'Inconsistências Inscrição Estadual' AS relatorio, 'Código' AS coluna_codigo, 'Nome' AS coluna_nome,
         'Inscrição' AS coluna_detalhe, 'UF' AS coluna_uf,
         e.id_entidade::text AS codigo, e.nome, e.rg_inscricao, e.uf
  FROM torva_ven.entidade e
  WHERE e.id_entidade IN (SELECT c.numero FROM torva.clausula_in c WHERE c.chave = 7)
  UNION ALL
  SELECT 'Inconsistências NCM', 'Código', 'Nome', ' ', ' ', m.codigo_material::text, m.nome, ' ', ' '
  FROM torva_mat.material m
  WHERE m.codigo_material IN (SELECT c.numero FROM torva.clausula_in c WHERE c.chave = 8)
  UNION ALL
  SELECT 'Inconsistências NCM', 'Código', 'Nome', ' ', ' ', it.codigo_material::text, it.descricao, ' ', ' '
  FROM torva_nfe.nota_fiscal nf
  JOIN torva_nfe.item_nota it ON it.id_nota_fiscal = nf.id_nota_fiscal
  JOIN torva_mat.nota_entrada ne ON ne.id_nota_fiscal = nf.id_nota_fiscal
  JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = ne.sequencial_categoria_entrada
  WHERE nf.tipo_documento = 0
    AND ca.efd_registro0200 = 1
    AND nf.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
    AND nf.data_saida_entrada BETWEEN :data_inicial AND :data_final
    AND it.descricao IN (SELECT c.caracter FROM torva.clausula_in c WHERE c.chave = 9)
    AND nullif(trim(it.ncm), '') IS NULL
  UNION ALL
  SELECT 'Notas de Saída do Tipo ECF com Série não Parametrizada no Cadastro de Equipamento ECF',
         'Número Nota Saída', 'Serie Nota ', ' ', ' ', ns.nota_saida::text, ns.serie, ' ', ' '
  FROM torva_mat.nota_saida ns
  WHERE ns.sequencial_nota_saida IN (SELECT c.numero FROM torva.clausula_in c WHERE c.chave = 12)
  UNION ALL
  SELECT 'Documentos sem Tipo de Documento (TIP_DOC)', 'Número Documento', 'Operação', 'Série', ' ',
         d.documento::text, d.operacao, d.serie, ' '
  FROM (SELECT DISTINCT v.id_nota_fiscal, v.documento, 'Entrada' AS operacao, coalesce(v.serie, ' ') AS serie
        FROM torva_fis.v_nota_entrada_icms v
        WHERE v.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
          AND v.data_saida_entrada BETWEEN :data_inicial AND :data_final
          AND v.registro_efd IN ('C100', 'D100', 'C500', 'D500')
          AND v.cod_sit <> '02'
          AND nullif(trim(v.codigo_chave), '') IS NULL
        UNION ALL
        SELECT DISTINCT v.id_nota_fiscal, v.documento, 'Saída', coalesce(v.serie, ' ')
        FROM torva_fis.v_nota_saida_icms v
        WHERE v.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
          AND v.data_emissao BETWEEN :data_inicial AND :data_final
          AND v.registro_efd IN ('C100', 'D100', 'C500', 'D500')
          AND v.cod_sit <> '02'
          AND nullif(trim(v.codigo_chave), '') IS NULL) d
)
SELECT /*PRG# 8819*/ l.relatorio, l.coluna_codigo, l.coluna_nome, l.coluna_detalhe, l.coluna_uf,
       l.codigo, l.nome, l.rg_inscricao, l.uf, count(*) AS contador
FROM linhas l
GROUP BY l.relatorio, l.coluna_codigo, l.coluna_nome, l.coluna_detalhe, l.coluna_uf, l.codigo, l.nome, l.rg_inscricao, l.uf
ORDER BY l.relatorio, length(l.codigo), l.codigo, l.nome
