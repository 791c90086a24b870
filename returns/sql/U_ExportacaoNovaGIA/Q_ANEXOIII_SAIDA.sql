-- MT annex III, outputs: interstate output items per state; 6107, 6108, 6258, 6307 and 6357 are
-- sales to non-contributors.
SELECT e.codigo_uf_gia AS codgufextendida,
       sum(coalesce(s.valor_contabil, 0)) FILTER (WHERE trunc(s.cfop) IN (6107, 6108, 6258, 6307, 6357)) AS vc_nao_contribuinte,
       sum(coalesce(s.valor_contabil, 0)) FILTER (WHERE trunc(s.cfop) NOT IN (6107, 6108, 6258, 6307, 6357)) AS vc_contribuinte,
       sum(coalesce(s.base_calculo_icms, 0)) FILTER (WHERE trunc(s.cfop) IN (6107, 6108, 6258, 6307, 6357)) AS bc_nao_contribuinte,
       sum(coalesce(s.base_calculo_icms, 0)) FILTER (WHERE trunc(s.cfop) NOT IN (6107, 6108, 6258, 6307, 6357)) AS bc_contribuinte,
       sum(coalesce(s.valor_icms_outras, 0)) AS valroutras,
       sum(coalesce(s.valor_icms_isentas, 0)) AS valrdemaisvalores
FROM torva_fis.v_nota_saida_icms s
JOIN torva_mat.estado e ON e.uf = s.uf
WHERE /*EMPRESA(I)*/ s.codigo_empresa = :codigo_empresa /*EMPRESA(F)*//*GRUPO(R) s.codigo_empresa IN (SELECT torva_fis.grupo_empresas(::codigo_empresa, 'R')) GRUPO(R)*/
  AND s.data_emissao BETWEEN :data_inicial AND :data_final
  AND coalesce(s.situacao_nfe, '') NOT IN ('C', 'G')
  AND coalesce(s.isenta_valor_contabil, 0) <> 1
  AND s.cfop > 6000 AND s.cfop < 7000
GROUP BY e.codigo_uf_gia
ORDER BY e.codigo_uf_gia
