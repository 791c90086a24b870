-- Type 88 T (GRF): the transport of every GRF input invoice booked in the period by a São Paulo
-- company of the registration group (neither cancelled nor returned, category kept in the fiscal
-- books), with its supplier, its carrier and its transport mode (mode 1 when it names none).
SELECT ne.nota_entrada AS documento, ne.serie, ne.data_livro AS data, ne.especie, ne.tipo_frete,
       ne.placa_veiculo, ne.uf_placa, f.cgc, f.uf, t.cgc AS cgc_transportadora, t.uf AS uf_transportadora,
       t.inscricao_estadual AS inscricao_transportadora, t.placa_veiculo AS placa_transportadora,
       t.uf_placa AS uf_placa_transportadora, m.codigo_modalidade_transporte, coalesce(m.utiliza_placa, 0) AS utiliza_placa
  FROM torva_mat.nota_entrada ne
  JOIN torva_fis.empresa e ON e.codigo_empresa = ne.codigo_empresa
  JOIN torva_mat.categoria_nota_entrada c ON c.sequencial_categoria_entrada = ne.sequencial_categoria_entrada
  JOIN torva_mat.fornecedor f ON f.codigo_fornecedor = ne.codigo_fornecedor
  LEFT JOIN torva_ven.transportadora t ON t.codigo_transportadora = ne.codigo_transportadora
  LEFT JOIN torva_mat.modalidade_transporte m
         ON m.codigo_modalidade_transporte = coalesce(ne.codigo_modalidade_transporte, 1)
 WHERE ne.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
   AND e.uf = 'SP'
   AND coalesce(ne.situacao, ' ') NOT IN ('C', 'R')
   AND c.registro_88_grf = 1
   AND c.livro_fiscal = 1
   AND ne.data_livro BETWEEN :data_inicial AND :data_final
 ORDER BY ne.data_livro, ne.nota_entrada, ne.sequencial_nota_entrada
