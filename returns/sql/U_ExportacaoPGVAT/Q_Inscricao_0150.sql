-- The participants of the file before their registrations are chosen: the other party of the
-- period's inputs (by entry date, not cancelled) and outputs (by issue date, not cancelled,
-- denied or voided) of registers C100, C500, D100 and D500, and the suppliers of the assets with
-- a CIAP entry of the assessed company in the period that were not written off in it. One row per
-- participant code: the first source in that order, then the lowest document.
WITH documentos AS (
  SELECT 1 AS fonte, v.id_nota_fiscal AS ordem, v.id_entidade, v.origem,
         (SELECT min(cl.codigo_cliente) FROM torva_fin.cliente cl WHERE cl.id_entidade = v.id_entidade)::text AS codigo_cliente
  FROM torva_fis.v_nota_entrada_icms v
  WHERE v.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
    AND v.data_saida_entrada BETWEEN :data_inicial AND :data_final
    AND v.registro_efd IN ('C100', 'C500', 'D100', 'D500')
    AND v.cod_sit <> '02'
    AND v.id_entidade IS NOT NULL
  UNION ALL
  SELECT 2, v.id_nota_fiscal, v.id_entidade, v.origem, ns.codigo_cliente::text
  FROM torva_fis.v_nota_saida_icms v
  LEFT JOIN torva_mat.nota_saida ns ON ns.sequencial_nota_saida = v.sequencial_nota_saida
  WHERE v.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
    AND v.data_emissao BETWEEN :data_inicial AND :data_final
    AND v.registro_efd IN ('C100', 'C500', 'D100', 'D500')
    AND v.cod_sit NOT IN ('02', '03', '04', '05')
    AND v.id_entidade IS NOT NULL
  UNION ALL
  SELECT 3, ne.sequencial_nota_entrada, fo.id_entidade, coalesce(ne.origem, nf.origem),
         (SELECT min(cl.codigo_cliente) FROM torva_fin.cliente cl WHERE cl.id_entidade = fo.id_entidade)::text
  FROM torva_fis.bem b
  JOIN torva_mat.item_entrada ie ON ie.sequencial_item_entrada = b.sequencial_item_entrada
  JOIN torva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = ie.sequencial_nota_entrada
  JOIN torva_mat.fornecedor fo ON fo.codigo_fornecedor = ne.codigo_fornecedor
  LEFT JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ne.id_nota_fiscal
  WHERE b.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
    AND (b.data_baixa IS NULL OR b.data_baixa NOT BETWEEN :data_inicial AND :data_final)
    AND EXISTS (SELECT 1 FROM torva_fis.conta_corrente_ciap cc
                JOIN torva_fis.bem bc ON bc.id_bem = cc.id_bem
                WHERE cc.id_bem = b.id_bem AND bc.codigo_empresa = :codigo_empresa
                  AND cc.data_referencia BETWEEN :data_inicial AND :data_final)
    AND fo.id_entidade IS NOT NULL
),
primeiros AS (
  SELECT DISTINCT ON (d.id_entidade) d.*
  FROM documentos d
  ORDER BY d.id_entidade, d.fonte, d.ordem
)
SELECT p.id_entidade::text AS cod_part,
       p.id_entidade,
       substr(trim(en.nome), 1, 100) AS nome,
       lpad(coalesce(nullif(trim(pa.codigo_bacen), ''), '1058'), 5, '0') AS cod_pais,
       CASE WHEN en.tipo_entidade = 'J' THEN trim(translate(en.cpf_cnpj, '.-/', ''))
            WHEN p.fonte = 3 THEN NULL ELSE ' ' END AS cnpj,
       CASE WHEN en.tipo_entidade = 'F' THEN trim(translate(en.cpf_cnpj, '.-/', ''))
            WHEN p.fonte = 3 THEN NULL ELSE ' ' END AS cpf,
       CASE WHEN en.tipo_entidade = 'J' AND upper(trim(en.rg_inscricao)) IS DISTINCT FROM 'ISENTO'
              THEN trim(translate(en.rg_inscricao, '.-/', ''))
            WHEN p.fonte = 2 THEN ' ' END AS ie,
       CASE WHEN en.tipo_entidade = 'E' THEN CASE WHEN p.fonte = 3 THEN NULL ELSE ' ' END
            ELSE lpad(ci.codigo_municipio_ibge::text, 7, '0') END AS cod_mun,
       CASE WHEN p.fonte = 3 THEN NULL ELSE ' ' END AS suframa,
       substr(trim(en.endereco), 1, 100) AS "END",
       substr(trim(en.numero), 1, 10) AS num,
       en.tipo_entidade AS tipo,
       CASE WHEN p.fonte = 3 THEN NULL ELSE ' ' END AS compl,
       en.uf,
       p.origem,
       substr(trim(en.bairro), 1, 60) AS bairro,
       p.codigo_cliente,
       substr(trim(en.cep), 1, 9) AS cep_dest,
       substr(trim(en.fone), 1, 20) AS fone
FROM primeiros p
JOIN torva_ven.entidade en ON en.id_entidade = p.id_entidade
LEFT JOIN torva_fis.pais pa ON pa.id_pais = en.id_pais
LEFT JOIN torva_fin.cep cp ON replace(cp.cep, '-', '') = replace(trim(en.cep), '-', '')
LEFT JOIN torva_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
ORDER BY p.id_entidade
