-- 0150: the participants of the work table; abroad ("EX") every field after the country blank.
SELECT * FROM (
SELECT DISTINCT '0150' AS reg,
       t.id_entidade_dest AS cod_part,
       t.nome_dest AS nome,
       t.codigo_pais_dest AS cod_pais,
       CASE WHEN t.uf_dest = 'EX' THEN ' ' WHEN t.tipo_dest = 'J' THEN t.cnpj_dest ELSE t.cpf_dest END AS cnpj_cpf,
       CASE WHEN t.uf_dest = 'EX' THEN ' ' ELSE t.inscricao_estadual_dest END AS ie,
       CASE WHEN t.uf_dest = 'EX' THEN ' ' ELSE t.uf_dest END AS uf,
       CASE WHEN t.uf_dest = 'EX' THEN ' ' ELSE t.cep END AS cep,
       CASE WHEN t.uf_dest = 'EX' THEN ' ' ELSE t.logradouro_dest END AS "END",
       CASE WHEN t.uf_dest = 'EX' THEN ' ' ELSE t.numero_dest END AS num,
       ' ' AS compl,
       CASE WHEN t.uf_dest = 'EX' THEN ' ' ELSE t.bairro_dest END AS bairro,
       CASE WHEN t.uf_dest = 'EX' THEN ' ' ELSE t.codigo_municipio_dest END AS cod_mun,
       CASE WHEN t.uf_dest = 'EX' THEN ' ' ELSE t.fone END AS fone
FROM torva_nfe.temp_inscricao_estadual_0150 t
) p
ORDER BY p.cod_part COLLATE "C", p.nome, p.cod_pais, p.cnpj_cpf, p.ie, p.uf, p.cep, p."END", p.num, p.bairro,
         p.cod_mun, p.fone
