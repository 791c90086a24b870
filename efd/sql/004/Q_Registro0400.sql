-- 0400: the natures of operation of the items of the period's invoices (C100/C170) of the listed
-- companies, neither cancelled nor denied (finality form), entries by booking date and exits by
-- issue date. Distinct rows.
WITH lista AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
-- The file's profile: a profile-C file has no C170, whose COD_NAT 0400 declares.
perfil AS (
  SELECT /*PERFIL-004(I)*/ coalesce((SELECT nullif(trim(e.perfil_efd), '') FROM torva_fis.empresa e
                                     WHERE e.codigo_empresa = CAST(:codigo_empresa AS integer)), 'B') /*PERFIL-004(F)*/
         /*PERFIL-002(R) 'B' PERFIL-002(R)*/ AS ind_perfil
),
notas AS (
  SELECT nf.id_nota_fiscal, nf.emitente, nf.situacao, ca.id_modelo_documento_efd
  FROM pg_temp.efd_notas_mes nf
  JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = nf.categoria
  WHERE nf.tipo_documento = 0
    AND nf.efd_lancada
    AND ca.livro_fiscal = 1 AND ca.efd_registro0400 = 1 AND ca.efd_registroc100 = 1 AND ca.efd_registroc170 = 1
    AND (SELECT ind_perfil FROM perfil) <> 'C'
  UNION ALL
  SELECT nf.id_nota_fiscal, nf.emitente, nf.situacao, ca.id_modelo_documento_efd
  FROM pg_temp.efd_notas_mes nf
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
  WHERE nf.tipo_documento = 1
    AND nf.efd_emitida
    AND ca.livro_fiscal = 1 AND ca.efd_registro0400 = 1 AND ca.efd_registroc100 = 1 AND ca.efd_registroc170 = 1
    AND (SELECT ind_perfil FROM perfil) <> 'C'
)
SELECT DISTINCT '0400' AS reg,
       to_char(trunc(c.cfop), 'FM0000') AS cod_nat,
       /*NOME-004(I)*/
       torva_fis.efd_nome(na.nome) AS descr_nat
       /*NOME-004(F)*/
       /*NOME-003(R)
       na.nome AS descr_nat
       NOME-003(R)*/
-- The items' CFOPs once each, then their natures: the month repeats a few over every item.
FROM (SELECT DISTINCT it.cfop
      FROM notas n
      JOIN pg_temp.efd_itens_mes it ON it.id_nota_fiscal = n.id_nota_fiscal
      LEFT JOIN torva_fis.modelo_documento_efd md ON md.id_modelo_documento_efd = n.id_modelo_documento_efd
      WHERE coalesce(n.situacao, ' ') <> 'C' AND NOT coalesce(n.situacao = 'G' AND n.emitente = 0, false)
        AND (CASE WHEN trim(md.codigo) IN ('01', '1B', '04', '55') THEN trim(md.codigo) ELSE '55' END <> '55' OR n.emitente = 1)) c
JOIN torva_mat.natureza_operacao na ON na.codigo_natureza_operacao = c.cfop
ORDER BY 2
