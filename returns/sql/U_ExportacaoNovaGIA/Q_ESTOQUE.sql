-- MT "ESTOQUE": the stock by GIA material class at the start and at the end of the period, as
-- the balance of every document item of the company up to then: inputs add their ICMS and IPI
-- bases, exempt and other values, outputs take their ICMS ones away. No row when the company has
-- no document item up to the period's end.
WITH classe AS (
  SELECT m.codigo_material,
         (SELECT g.classificacao FROM torva_fis.classificacao_material_gia g
          WHERE g.codigo_familia = m.codigo_familia AND (g.codigo_empresa = :codigo_empresa OR g.codigo_empresa IS NULL)
          ORDER BY g.codigo_empresa NULLS LAST LIMIT 1) AS classificacao
  FROM torva_mat.material m
), movimento AS (
  SELECT n.codigo_material, n.data_saida_entrada < :data_inicial AS antes,
         coalesce(n.base_calculo_icms, 0) + coalesce(n.base_calculo_ipi, 0) AS tributada,
         coalesce(n.valor_icms_isentas, 0) + coalesce(n.valor_ipi_isentas, 0) AS isenta,
         coalesce(n.valor_icms_outras, 0)
         + /*IPI_OUTRAS(I)*/ coalesce(n.valor_ipi_outras, 0) /*IPI_OUTRAS(F)*//*IPI_OUTRAS_GIA(R) CASE WHEN n.data_saida_entrada < ::data_inicial THEN coalesce(n.valor_ipi_outras, 0)
                          ELSE coalesce(n.valor_ipi_outras_gia, 0) END IPI_OUTRAS_GIA(R)*/ AS outras
  FROM torva_fis.v_nota_entrada_icms n
  WHERE /*EMPRESA(I)*/ n.codigo_empresa = :codigo_empresa /*EMPRESA(F)*//*GRUPO(R) n.codigo_empresa IN (SELECT torva_fis.grupo_empresas(::codigo_empresa, 'R')) GRUPO(R)*/
    AND n.data_saida_entrada <= :data_final
    AND coalesce(n.situacao_nfe, '') NOT IN ('C', 'G')
  UNION ALL
  SELECT s.codigo_material, s.data_emissao < :data_inicial,
         -coalesce(s.base_calculo_icms, 0), -coalesce(s.valor_icms_isentas, 0), -coalesce(s.valor_icms_outras, 0)
  FROM torva_fis.v_nota_saida_icms s
  WHERE /*EMPRESA(I)*/ s.codigo_empresa = :codigo_empresa /*EMPRESA(F)*//*GRUPO(R) s.codigo_empresa IN (SELECT torva_fis.grupo_empresas(::codigo_empresa, 'R')) GRUPO(R)*/
    AND s.data_emissao <= :data_final
    AND coalesce(s.situacao_nfe, '') NOT IN ('C', 'G')
), porClasse AS (
  SELECT c.classificacao, mv.antes, mv.tributada, mv.isenta, mv.outras
  FROM movimento mv
  LEFT JOIN classe c ON c.codigo_material = mv.codigo_material
)
SELECT
  coalesce(sum(tributada) FILTER (WHERE antes AND classificacao = 'PR'), 0) AS i_pr_t,
  coalesce(sum(isenta) FILTER (WHERE antes AND classificacao = 'PR'), 0) AS i_pr_i,
  coalesce(sum(outras) FILTER (WHERE antes AND classificacao = 'PR'), 0) AS i_pr_o,
  coalesce(sum(tributada) FILTER (WHERE antes AND classificacao = 'ME'), 0) AS i_me_t,
  coalesce(sum(isenta) FILTER (WHERE antes AND classificacao = 'ME'), 0) AS i_me_i,
  coalesce(sum(outras) FILTER (WHERE antes AND classificacao = 'ME'), 0) AS i_me_o,
  coalesce(sum(tributada) FILTER (WHERE antes AND classificacao = 'PA'), 0) AS i_pa_t,
  coalesce(sum(isenta) FILTER (WHERE antes AND classificacao = 'PA'), 0) AS i_pa_i,
  coalesce(sum(outras) FILTER (WHERE antes AND classificacao = 'PA'), 0) AS i_pa_o,
  coalesce(sum(tributada) FILTER (WHERE antes AND classificacao = 'PE'), 0) AS i_pe_t,
  coalesce(sum(isenta) FILTER (WHERE antes AND classificacao = 'PE'), 0) AS i_pe_i,
  coalesce(sum(outras) FILTER (WHERE antes AND classificacao = 'PE'), 0) AS i_pe_o,
  coalesce(sum(outras) FILTER (WHERE antes AND classificacao = 'MC'), 0) AS i_mc_o,
  coalesce(sum(outras) FILTER (WHERE antes AND classificacao = 'BA'), 0) AS i_ba_o,
  coalesce(sum(tributada) FILTER (WHERE classificacao = 'PR'), 0) AS f_pr_t,
  coalesce(sum(isenta) FILTER (WHERE classificacao = 'PR'), 0) AS f_pr_i,
  coalesce(sum(outras) FILTER (WHERE classificacao = 'PR'), 0) AS f_pr_o,
  coalesce(sum(tributada) FILTER (WHERE classificacao = 'ME'), 0) AS f_me_t,
  coalesce(sum(isenta) FILTER (WHERE classificacao = 'ME'), 0) AS f_me_i,
  coalesce(sum(outras) FILTER (WHERE classificacao = 'ME'), 0) AS f_me_o,
  coalesce(sum(tributada) FILTER (WHERE classificacao = 'PA'), 0) AS f_pa_t,
  coalesce(sum(isenta) FILTER (WHERE classificacao = 'PA'), 0) AS f_pa_i,
  coalesce(sum(outras) FILTER (WHERE classificacao = 'PA'), 0) AS f_pa_o,
  coalesce(sum(tributada) FILTER (WHERE classificacao = 'PE'), 0) AS f_pe_t,
  coalesce(sum(isenta) FILTER (WHERE classificacao = 'PE'), 0) AS f_pe_i,
  coalesce(sum(outras) FILTER (WHERE classificacao = 'PE'), 0) AS f_pe_o,
  coalesce(sum(outras) FILTER (WHERE classificacao = 'MC'), 0) AS f_mc_o,
  coalesce(sum(outras) FILTER (WHERE classificacao = 'BA'), 0) AS f_ba_o,
  count(*) AS itens
FROM porClasse
