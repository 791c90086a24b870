SELECT e.nome
FROM torva_ven.entidade e
WHERE e.id_entidade = :ID_ENTIDADE
