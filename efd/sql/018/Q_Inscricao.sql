-- The inconsistency report of the run: each section's title and column headings on every row,
-- the rows grouped with their count, ordered by section and code so each section is one group.
-- 010 and 009 have no section of the rate differential.
WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
linhas AS (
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
    -- only when some description is listed: otherwise the month's inputs are not read at all
    AND EXISTS (SELECT 1 FROM torva.clausula_in c WHERE c.chave = 9)
    AND ca.efd_registro0200 = 1
    AND nf.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND greatest(nf.data_saida_entrada, nf.data_emissao) BETWEEN :data_inicial AND :data_final
    -- the later date is one of the two: the month's rows through the date indexes, not every entry
    AND (nf.data_saida_entrada BETWEEN :data_inicial AND :data_final OR nf.data_emissao BETWEEN :data_inicial AND :data_final)
    AND it.descricao IN (SELECT c.caracter FROM torva.clausula_in c WHERE c.chave = 9)
    AND nullif(trim(it.ncm), '') IS NULL
  UNION ALL
  SELECT 'Notas de Saída do Tipo ECF com Série não Parametrizada no Cadastro de Equipamento ECF',
         'Número Nota Saída', 'Serie Nota ', ' ', ' ', ns.nota_saida::text, ns.serie, ' ', ' '
  FROM torva_mat.nota_saida ns
  -- the list's numbers as the key's type: compared as numeric, every output note would be read
  WHERE ns.sequencial_nota_saida IN (SELECT CAST(c.numero AS bigint) FROM torva.clausula_in c WHERE c.chave = 12)
  /*DIFAL-018(I)*/
  UNION ALL
  SELECT 'Notas de Entrada com Diferencial de Alíquota aonde na Categoria não está Parametrizado o Código de Ajuste',
         'Nota Entrada', 'Serie Nota', 'Categoria Entrada', ' ', ne.nota_entrada::text, ne.serie,
         ne.sequencial_categoria_entrada::text, ' '
  FROM torva_mat.nota_entrada ne
  WHERE ne.sequencial_nota_entrada IN (SELECT CAST(c.numero AS bigint) FROM torva.clausula_in c WHERE c.chave = 16)
  /*DIFAL-018(F)*/
  /*INTERMEDIADOR-016(I)*/
  UNION ALL
  -- Card-paid coupons whose sale category names an intermediary that is no entity (not for 015).
  SELECT DISTINCT 'CNPJ do Intermediador sem Cadastro de Entidade', 'Cupom', 'CNPJ', 'Categoria Saída', ' ',
         cu.id_cupom::text, cp.cnpj_intermediador, ns.sequencial_categoria_pedido::text, ' '
  FROM torva_pdv.cupom cu
  JOIN torva_pdv.cupom_recebimento cr ON cr.id_cupom = cu.id_cupom
  JOIN torva_pdv.cartao_tarifa ct ON ct.id_cartao_tarifa = cr.id_cartao_tarifa
  JOIN torva_pdv.cartao_operadora co ON co.id_cartao_operadora = ct.id_cartao_operadora
  JOIN torva_mat.nota_saida ns ON ns.id_cupom = cu.id_cupom
  JOIN torva_pdv.categoria_pedido cp ON cp.sequencial_categoria_pedido = ns.sequencial_categoria_pedido
  WHERE cu.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND cu.data_emissao >= :data_inicial AND cu.data_emissao < CAST(:data_final AS date) + 1
    AND (cu.situacao = 'A' OR (cu.situacao = 'D' AND coalesce(cu.tipo_emissao_nfce, 0) <> 1))
    AND torva.so_numero(cp.cnpj_intermediador) IS NOT NULL
    AND NOT EXISTS (SELECT 1 FROM torva_ven.entidade e
                    WHERE torva.so_numero(e.cpf_cnpj) = torva.so_numero(cp.cnpj_intermediador))
  /*INTERMEDIADOR-016(F)*/
  /*AGENCIAS-017(I)*/
  UNION ALL
  -- Agencies of the credit movements that 1601 reports, whose CNPJ is empty or invalid (none
  -- for 016, whose 1601 reports no bank receipts).
  SELECT DISTINCT
         CASE WHEN torva.so_numero(ag.cnpj) IS NULL THEN 'Agência do Intermediador sem Cadastro de CNPJ  '
              ELSE 'Agência do Intermediador com CNPJ inválido ' END,
         'Código', 'Nome', CASE WHEN torva.so_numero(ag.cnpj) IS NULL THEN ' ' ELSE 'CNPJ' END, ' ',
         ag.codigo_agencia, ag.nome, coalesce(nullif(trim(ag.cnpj), ''), ' '), ' '
  FROM torva_fin.movimento_bancario mb
  JOIN torva_fin.especie_movimento em ON em.codigo_especie_movimento = mb.codigo_especie_movimento AND em.tipo = 'C'
  JOIN torva_fis.empresa e ON e.codigo_empresa = mb.codigo_empresa AND e.gerar_registro_1601 = 1
  JOIN torva_fis.empresa_historico_bancario_efd h
    ON h.codigo_empresa = mb.codigo_empresa AND h.codigo_historico_bancario = mb.codigo_historico
  JOIN torva_fin.conta_corrente cc ON cc.sequencial_conta_corrente = mb.sequencial_conta_corrente
  JOIN torva_fin.agencia ag ON ag.sequencial_agencia = cc.sequencial_agencia
  WHERE mb.origem = 'R'
    AND mb.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND mb.data >= :data_inicial AND mb.data < CAST(:data_final AS date) + 1
    AND (torva.so_numero(ag.cnpj) IS NULL OR torva_mat.cnpj(ag.cnpj) = 'N')
  /*AGENCIAS-017(F)*/
)
SELECT l.relatorio, l.coluna_codigo, l.coluna_nome, l.coluna_detalhe, l.coluna_uf,
       l.codigo, l.nome, l.rg_inscricao, l.uf, count(*) AS contador
FROM linhas l
GROUP BY l.relatorio, l.coluna_codigo, l.coluna_nome, l.coluna_detalhe, l.coluna_uf, l.codigo, l.nome, l.rg_inscricao, l.uf
ORDER BY l.relatorio, length(l.codigo), l.codigo, l.nome
