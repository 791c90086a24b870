SELECT c.efd_clas_estab_ind AS "Código Classificação",
       c.descricao AS "Descrição Classificação",
       '(' || c.efd_clas_estab_ind || ') - ' || c.descricao AS descricao_classificacao,
       c.efd_clas_estab_ind
FROM torva_fis.v_efd_clas_estabelecimento c
ORDER BY c.efd_clas_estab_ind, c.descricao
