-- Type 88 SF: the developer of the program, from the system settings.
SELECT c.desenvolvedor_nome, c.desenvolvedor_cnpj, c.desenvolvedor_cpf_tecnico, c.desenvolvedor_fone,
       c.desenvolvedor_email
  FROM torva.config_torva c
 LIMIT 1
