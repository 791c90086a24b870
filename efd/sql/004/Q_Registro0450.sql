-- 0450: the complementary information of the period's notes of the listed companies that reach
-- C110 (third-party issues; 004 also exits of categories writing C114), C500 and D500 (004: C500
-- of a positive total), code and text once each. The code is the note's six-digit code: the last
-- six digits of its id.
WITH lista AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
-- The file's profile: a profile-C file has no C110, whose COD_INF 0450 declares.
perfil AS (
  SELECT /*PERFIL-004(I)*/ coalesce((SELECT nullif(trim(e.perfil_efd), '') FROM torva_fis.empresa e
                                     WHERE e.codigo_empresa = CAST(:codigo_empresa AS integer)), 'B') /*PERFIL-004(F)*/
         /*PERFIL-002(R) 'B' PERFIL-002(R)*/ AS ind_perfil
),
notas AS (
  SELECT nf.*, ca.efd_registro0450 AS r0450, ca.efd_registroc110 AS rc110, ca.efd_registroc500 AS rc500,
         ca.efd_registrod500 AS rd500, 0 AS rc114
  FROM pg_temp.efd_notas_mes nf
  JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = nf.categoria
  WHERE nf.tipo_documento = 0
    AND nf.efd_lancada
    AND ca.livro_fiscal = 1 AND ca.efd_registro0450 = 1
  UNION ALL
  SELECT nf.*, ca.efd_registro0450, ca.efd_registroc110, ca.efd_registroc500, ca.efd_registrod500,
         coalesce(ca.efd_registroc114, 0)
  FROM pg_temp.efd_notas_mes nf
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
  WHERE nf.tipo_documento = 1
    AND nf.efd_emitida
    AND ca.livro_fiscal = 1 AND ca.efd_registro0450 = 1
),
textos AS (
  SELECT n.*,
         /*TEXTO-004(I)*/
         trim(substr(torva.tira_acento(translate(n.inf_complementares, E'\r\n', '')), 1, 247)) AS txt,
         torva_fis.efd_tem_texto(n.inf_complementares) AS tem_texto,
         /*TEXTO-004(F)*/
         /*TEXTO-003(R)
         trim(torva.tira_acento(n.informacoes_adicionais_fisco)) AS txt,
         nullif(trim(n.informacoes_adicionais_fisco), '') IS NOT NULL AS tem_texto,
         TEXTO-003(R)*/
         coalesce(n.situacao, ' ') = 'C' AS cancelada,
         coalesce(n.situacao, ' ') = 'G' AND n.emitente = 0 AS denegada
  FROM notas n
  CROSS JOIN torva_nfe.parametros pa
)
SELECT DISTINCT '0450' AS reg, lpad(right(t.id_nota_fiscal::text, 6), 6, '0') AS cod_inf, t.txt
FROM textos t
-- Chosen by whether the text gives any (accents become letters one for one), so that only the
-- chosen notes have theirs cleaned.
WHERE t.tem_texto AND NOT t.cancelada
  AND ((t.rc110 = 1 AND NOT t.denegada AND (SELECT ind_perfil FROM perfil) <> 'C'
        AND (t.emitente = 1
             /*C114-004(I)*/
             OR (t.tipo_documento = 1 AND t.rc114 = 1)
             /*C114-004(F)*/
            ))
       OR (t.rc500 = 1 AND /*TOTAL-004(I)*/ t.valor_total > 0 /*TOTAL-004(F)*/ /*TOTAL-003(R) t.emitente = 1 TOTAL-003(R)*/)
       OR (t.rd500 = 1 AND t.emitente = 1))
ORDER BY 2, 3
