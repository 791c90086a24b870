/*PRG#2133*/
SELECT e.id_entidade AS "ID Entidade",
       e.codigo_entidade AS "Código Entidade",
       e.nome AS "Razão Social",
       e.fantasia AS "Nome Fantasia"
FROM torva_ven.entidade e
