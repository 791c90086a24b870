-- Package TORVA.PKG_ERRO: the text the user sees for an error of the database. Known server
-- messages get a user text; every other text (the module's own refusals among them) comes back
-- exactly as given.
CREATE SCHEMA IF NOT EXISTS pkg_erro;
GRANT USAGE ON SCHEMA pkg_erro TO torva_user;

CREATE OR REPLACE FUNCTION pkg_erro.mensagem_erro(p_mensagem text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  m text[];
BEGIN
  IF p_mensagem IS NULL THEN
    RETURN NULL;
  END IF;

  IF p_mensagem ~ '^duplicate key value violates unique constraint' THEN
    RETURN 'Registro já cadastrado! Verifique os dados informados.';
  END IF;

  IF p_mensagem ~ '^update or delete on table ".*" violates foreign key constraint' THEN
    RETURN 'Registro não pode ser excluído ou alterado, pois possui registros dependentes.';
  END IF;

  IF p_mensagem ~ '^insert or update on table ".*" violates foreign key constraint' THEN
    RETURN 'Registro relacionado não encontrado. Verifique os dados informados.';
  END IF;

  m := regexp_match(p_mensagem, '^null value in column "([^"]+)"( of relation "[^"]+")? violates not-null constraint');
  IF m IS NOT NULL THEN
    RETURN 'Campo obrigatório não informado: ' || upper(m[1]) || '.';
  END IF;

  IF p_mensagem ~ '^new row for relation ".*" violates check constraint' THEN
    RETURN 'Valor inválido. Verifique os dados informados.';
  END IF;

  IF p_mensagem ~ '^value too long for type' THEN
    RETURN 'Valor maior que o tamanho permitido para o campo.';
  END IF;

  IF p_mensagem ~ '^numeric field overflow' OR p_mensagem ~ '^(integer|smallint|bigint) out of range' THEN
    RETURN 'Valor numérico maior que o permitido para o campo.';
  END IF;

  IF p_mensagem ~ '^deadlock detected' OR p_mensagem ~ '^could not obtain lock on row' THEN
    RETURN 'Registro em uso por outro usuário. Tente novamente.';
  END IF;

  IF p_mensagem ~ '^permission denied for' THEN
    RETURN 'Operação não permitida! Usuário sem permissão de acesso.';
  END IF;

  RETURN p_mensagem;
END
$$;
