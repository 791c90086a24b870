#pragma once
// The assessment window tests' fixture: the window fixture of tests/support with a small register
// of its own: two companies sharing CNPJ, state registration, person type and state (5 and 7) and
// one with its own (123), entities and suppliers for the accounting office, and ICMS historics.

#include "TesteJanelas.h"

class ApuracaoTeste : public testsupport::TesteJanelas<ApuracaoTeste> {
public:
    static const char* Cadastro()
    {
        return R"(
                insert into torva_fis.empresa (codigo_empresa, razao_social, tipo_pessoa, cgc, inscricao_estadual, uf,
                                               perfil_efd, gera_bloco_1400, gera_bloco_1010_efd_fiscal) values
                  (5, 'ALFA INDÚSTRIA LTDA', 'J', '11222333000181', '110042490114', 'SP', 'A', 1, 1),
                  (7, 'ALFA INDÚSTRIA LTDA FILIAL', 'J', ' 11222333000181 ', '110042490114 ', 'SP', 'A', 1, 0),
                  (123, 'BETA COMÉRCIO S/A', 'J', '44555666000199', '0963376217', 'RS', 'B', null, null);
                -- The office is entity 501 (code 77); entity 77 is another one, to tell the keys apart.
                insert into torva_ven.entidade (id_entidade, codigo_entidade, nome) values
                  (501, 77, 'ESCRITÓRIO CONTÁBIL ALFA'), (77, 900, 'OUTRA ENTIDADE'), (502, 78, 'ESCRITÓRIO INATIVO');
                insert into torva_mat.fornecedor (codigo_fornecedor, id_entidade, razao_social, situacao) values
                  (1, 501, 'ESCRITÓRIO CONTÁBIL ALFA', 'A'), (2, 502, 'ESCRITÓRIO INATIVO', 'I');
                insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno) values
                  (10, 'DEVOLUÇÃO DE SAÍDA', 'D', 0), (11, 'CRÉDITO PRESUMIDO', 'C', 0), (12, 'ESTORNO DE DÉBITO', 'D', 1);
            )";
    }

protected:
    void SetUp() override
    {
        TesteJanelas::SetUp();
        // The assessments of every test: company 5 has January and February 2020 (layout 014),
        // February with a partial assessment inside it; company 123 has none.
        exec(QStringLiteral(R"(
            delete from torva.usuario_empresa;
            delete from torva_fis.apuracao_icms;
            insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final,
                atividade_preponderante, nome_contador, cpf_contador, crc_contador, id_entidade_escritorio,
                gera_registro_c197, saida_credito_registro_e110, saida_registro_e111, devolucao_saida_debito_e110,
                devolucao_saida_credito_e110, id_historico_icms, devolucao_saida_e111, usuario_fechamento, data_fechamento)
            values
              (1, 5, 'P', '2020-01-01', '2020-01-31', 1, 'CONTADOR ANTIGO', '11111111111', 'CRC-OLD', 501,
               1, 1, 0, 1, 1, 10, 1, 'FECHADOR', '2020-02-10 08:30:00'),
              (2, 5, 'P', '2020-02-01', '2020-02-29', 2, 'MARIA CONTADORA', '01234567890', 'SP-123456/O-7', 501,
               0, 0, 1, 0, 1, 10, 0, null, null),
              (3, 5, 'P', '2020-02-10', '2020-02-20', 2, 'MARIA CONTADORA', '01234567890', 'SP-123456/O-7', 501,
               1, 1, 1, 1, 1, null, 1, null, null);
            insert into torva_fis.relacionamento_apuracao_icms (id_apuracao_icms_parcial, id_apuracao_icms_principal)
            values (3, 2);
            select setval('torva_fis.sq_apuracao_icms', 1000, false);
        )"));
    }
    // Test data for the closed assessment 1 goes in after this, in the same statement text: the
    // database takes rows of an assessment only from the transaction that closed it, so 1 is
    // reopened and closed again with its stamps first.
    static QString FechaDeNovo1()
    {
        return QStringLiteral("update torva_fis.apuracao_icms set usuario_fechamento = null, data_fechamento = null"
                              " where id_apuracao_icms = 1;"
                              "update torva_fis.apuracao_icms set usuario_fechamento = 'FECHADOR',"
                              " data_fechamento = '2020-02-10 08:30:00' where id_apuracao_icms = 1;");
    }

    void TearDown() override
    {
        exec(QStringLiteral("delete from torva.usuario_empresa"));
        TesteJanelas::TearDown();
    }
};
