-- The inconsistency report of the run: participants whose registration failed the check (key 7),
-- materials without NCM (key 8), entry items without NCM and without material (key 9) and (004)
-- ECF exits whose series no fiscal printer has (key 12). Each row grouped with the number of its
-- codes (an item without material code counts 0), by section and code.
WITH lista AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
linhas AS (
  SELECT 'Inconsistências Inscrição Estadual' AS relatorio, 'Código' AS coluna_codigo, 'Nome' AS coluna_nome,
         'Inscrição' AS coluna_detalhe, 'UF' AS coluna_uf,
         e.codigo_entidade::text AS codigo, e.nome, e.rg_inscricao, e.uf
  FROM torva_ven.entidade e
  WHERE e.id_entidade IN (SELECT c.numero FROM torva.clausula_in c WHERE c.chave = 7)
  UNION ALL
  SELECT 'Inconsistências NCM', 'Código', 'Nome', '', '', m.codigo_material::text, m.nome, NULL, ''
  FROM torva_mat.material m
  WHERE m.codigo_material IN (SELECT c.numero FROM torva.clausula_in c WHERE c.chave = 8)
  UNION ALL
  SELECT DISTINCT 'Inconsistências NCM', 'Código', 'Nome', '', '', it.codigo_material::text, it.descricao, NULL, ''
  FROM torva_nfe.nota_fiscal nf
  JOIN torva_nfe.item_nota it ON it.id_nota_fiscal = nf.id_nota_fiscal
  JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = nf.categoria
  WHERE nf.tipo_documento = 0
    -- only when some description is listed: otherwise the month's inputs are not read at all
    AND EXISTS (SELECT 1 FROM torva.clausula_in c WHERE c.chave = 9)
    AND ca.efd_registro0200 = 1
    AND nf.codigo_empresa IN (SELECT codigo_empresa FROM lista)
    AND torva_fis.efd_data_lancamento(nf.data_saida_entrada, nf.data_emissao, CAST(:cod_ver AS text))
        BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
    AND (nf.data_saida_entrada BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date) OR nf.data_emissao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date))  -- the booking date is one of the two: through their indexes
    AND it.descricao IN (SELECT c.caracter FROM torva.clausula_in c WHERE c.chave = 9)
    AND torva_fis.efd_ncm(trim(it.ncm)) IS NULL
  /*ECF-004(I)*/
  UNION ALL
  SELECT 'Notas de Saída do Tipo ECF com Série não Parametrizada no Cadastro de Equipamento ECF',
         'Número Nota Saída', 'Serie Nota ', '', '', ns.nota_saida, ns.serie, NULL, ''
  FROM torva_mat.nota_saida ns
  -- the list's numbers as the key's type: compared as numeric, every output note would be read
  WHERE ns.sequencial_nota_saida IN (SELECT CAST(c.numero AS bigint) FROM torva.clausula_in c WHERE c.chave = 12)
  /*ECF-004(F)*/
)
SELECT /*PRG# 8819*/ l.relatorio, l.coluna_codigo, l.coluna_nome, l.coluna_detalhe, l.coluna_uf,
       l.codigo, l.nome, l.rg_inscricao, l.uf, count(l.codigo) AS contador
FROM linhas l
GROUP BY l.codigo, l.relatorio, l.coluna_codigo, l.coluna_nome, l.coluna_detalhe, l.coluna_uf, l.nome, l.rg_inscricao, l.uf
ORDER BY l.relatorio, length(l.codigo), l.codigo, l.nome
