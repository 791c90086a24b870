-- 0150: the participants of the work table with their chosen registrations, by entity id.
SELECT x.*
FROM (SELECT DISTINCT '0150' AS reg, t.id_entidade_dest AS cod_part, t.nome_dest AS nome,
             t.codigo_pais_dest AS cod_pais, t.cnpj_dest AS cnpj, t.cpf_dest AS cpf, t.inscricao_estadual_dest AS ie,
             t.codigo_municipio_dest AS cod_mun, t.suframa_dest AS suframa, t.logradouro_dest AS "END",
             t.numero_dest AS num, NULL::text AS compl, t.bairro_dest AS bairro
      FROM torva_nfe.temp_inscricao_estadual_0150 t) x
ORDER BY length(x.cod_part), x.cod_part
