-- Package PKG_INCONSISTENCIA_FISCAL: the documents that keep a period from being declared as it
-- stands: the company's own electronic documents (NF-e, NFC-e, CT-e, CT-e OS) that have not
-- reached a final state (authorised, cancelled, denied, voided).
CREATE SCHEMA IF NOT EXISTS pkg_inconsistencia_fiscal;
GRANT USAGE ON SCHEMA pkg_inconsistencia_fiscal TO torva_user;

CREATE OR REPLACE FUNCTION pkg_inconsistencia_fiscal.ppl_inconsistencia_fiscal(p_codigo_empresa integer, p_data_inicial timestamp,
    p_data_final timestamp, p_consolidar_empresa_cnpj integer DEFAULT 1)
RETURNS TABLE (tipo varchar(10), origem varchar(10), codigo_empresa integer, bloco_efd varchar(4), pdv varchar(10),
               modelo varchar(2), especie varchar(10), serie varchar(10), documento varchar(20), forma_emissao varchar(20),
               data_emissao date, data_saida_entrada date, situacao varchar(1), descricao_inconsistencia varchar(100),
               apuracao varchar(10))
LANGUAGE sql STABLE AS $$
  SELECT DISTINCT ON (d.id_nota_fiscal)
         d.tipo::varchar(10), d.origem::varchar(10), d.codigo_empresa, d.registro_efd::varchar(4), NULL::varchar(10),
         d.modelo::varchar(2), d.especie::varchar(10), d.serie::varchar(10), d.documento::varchar(20), d.forma_emissao::varchar(20),
         d.data_emissao, d.data_saida_entrada, d.situacao_nfe::varchar(1),
         (CASE WHEN d.situacao_nfe IS NULL OR d.situacao_nfe = 'D' THEN 'Nota em digitação'
               WHEN d.situacao_nfe = 'P' THEN 'Nota em processamento'
               WHEN d.situacao_nfe = 'R' THEN 'Nota rejeitada'
               ELSE 'Nota não autorizada (situação ' || d.situacao_nfe || ')' END)::varchar(100),
         'ICMS/IPI'::varchar(10)
    FROM (SELECT 'Saída' AS tipo, s.id_nota_fiscal, s.origem, s.codigo_empresa, s.registro_efd, s.modelo, s.especie, s.serie,
                 s.documento, s.forma_emissao, s.data_emissao, s.data_saida_entrada, s.situacao_nfe, s.emitente
            FROM torva_fis.v_nota_saida_icms s
           WHERE s.data_emissao BETWEEN p_data_inicial::date AND p_data_final::date
          UNION ALL
          SELECT 'Entrada', n.id_nota_fiscal, n.origem, n.codigo_empresa, n.registro_efd, n.modelo, n.especie, n.serie,
                 n.documento, n.forma_emissao, n.data_emissao, n.data_saida_entrada, n.situacao_nfe, n.emitente
            FROM torva_fis.v_nota_entrada_icms n
           WHERE n.data_saida_entrada BETWEEN p_data_inicial::date AND p_data_final::date) d
   WHERE d.codigo_empresa IN (SELECT pkg_apuracao_icms.empresas(p_codigo_empresa, coalesce(p_consolidar_empresa_cnpj, 1)))
     AND d.emitente = 0
     AND d.modelo IN ('55', '65', '57', '67')
     AND (d.situacao_nfe IS NULL OR d.situacao_nfe NOT IN ('A', 'C', 'G', 'I'))
   ORDER BY d.id_nota_fiscal
$$;

GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA pkg_inconsistencia_fiscal TO torva_user;
