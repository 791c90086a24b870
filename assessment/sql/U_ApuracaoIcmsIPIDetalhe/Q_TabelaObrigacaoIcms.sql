-- The ICMS obligation codes offered in the payment data, by code.
SELECT t.codigo_obrigacao AS "Código Obrigação",
       t.descricao AS "Descrição Obrigação",
       '(' || t.codigo_obrigacao || ') - ' || t.descricao AS descricao_obrigacao,
       t.id_tabela_obrigacao_icms
FROM torva_fis.tabela_obrigacao_icms t
ORDER BY t.codigo_obrigacao, t.descricao
