-- The companies the user may choose: one per group of companies that share the trimmed CNPJ,
-- the trimmed state registration, the person type and the state, shown by the group's lowest
-- code. Trimmed texts left empty group with null ones, as they did where they came from.
SELECT e.codigo_empresa,
       '( ' || lpad(e.codigo_empresa::text, greatest(2, length(e.codigo_empresa::text)), '0') || ') '
         || coalesce(e.razao_social, '') AS razao,
       substr(concat('(', CASE WHEN g.tipo_pessoa = 'F' THEN 'CPF' ELSE 'CNPJ' END, ': ', g.cgc_formatado,
                     ', IE: ', g.ie_formatada, ') ', e.razao_social), 1, 150) AS razao_social,
       e.uf,
       e.versao_pref,
       g.cgc,
       g.ie,
       rtrim(substr(concat(g.cgc_formatado, ' / ', g.ie_formatada), 1, 50)) AS cgc_ie,
       e.data_vigencia_bloco_k,
       g.qtde_cgc,
       substr(g.lista_empresa, 1, 60) AS lista_empresa
FROM (SELECT min(x.codigo_empresa) AS codigo_empresa,
             x.cgc,
             x.ie,
             x.tipo_pessoa,
             x.uf,
             substr(torva.formata_cnpj(x.cgc), 1, 22) AS cgc_formatado,
             torva.formata_rg_inscricao(x.ie, x.tipo_pessoa, x.uf) AS ie_formatada,
             count(*) AS qtde_cgc,
             string_agg(x.codigo_empresa::text, ',' ORDER BY x.codigo_empresa) AS lista_empresa
      FROM (SELECT codigo_empresa,
                   nullif(trim(cgc), '') AS cgc,
                   nullif(trim(inscricao_estadual), '') AS ie,
                   tipo_pessoa,
                   uf
            FROM torva_fis.empresa) x
      GROUP BY x.cgc, x.ie, x.tipo_pessoa, x.uf) g
JOIN torva_fis.empresa e ON e.codigo_empresa = g.codigo_empresa
WHERE torva.permissao_empresa(e.codigo_empresa) = 1
-- By code: the same order as the shown text for codes of one or two digits, and codes of three
-- or more digits after them.
ORDER BY e.codigo_empresa
