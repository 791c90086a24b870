-- The e-mail of the accounting office entity.
SELECT trim(e.e_mail) AS e_mail
FROM torva_ven.entidade e
WHERE e.id_entidade = :id_entidade
