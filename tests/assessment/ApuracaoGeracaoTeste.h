/*
 * Lets a test click through the assessment windows and then read back which database procedures
 * were called, in what order, with which arguments and in how many transactions. The suite set-up
 * replaces the procedures once per process; the set-up of a test empties the recording and control
 * tables and adds four assessments to those of the base fixtures. A test fills the control tables
 * first, clicks through clica, and then compares chamadas and transacoes. The recording shares the
 * transaction of the call, so what a rollback undoes is missing from it too.
 */
#pragma once
// Generation, closing and reopening against recording stand-ins of the database's assessment
// procedures, installed in this binary's own test database only. Each stand-in appends its name,
// its arguments and the transaction id to public.teste_chamada and raises when
// public.teste_falha names it. The ST and DIFAL stand-ins write one APURACAO_ICMS_ST or
// APURACAO_DIFAL row per state listed in public.teste_uf_st and public.teste_uf_difal, the
// FUNDERSUL one an item per value of public.teste_fundersul; the ICMS stand-in writes one
// other-debit item of 123,45 (historic 14), so that the summary has a tax to pay afterwards.
//
// Assessments of company 123 besides 10 (12/2022) and 11 (01/2023): 30 is February 2019,
// 31 March 2019, 32 is January 2011 and 33 January 2012 (both closed).

#include "ApuracaoDetalheTeste.h"

class GeracaoTeste : public ApuracaoDetalheTeste {
protected:
    // Runs once for each suite built on this fixture, ParcialTeste included, so the static flag
    // keeps the script from running twice: its CREATE TABLE statements and the insert of historic
    // 915 would fail on a database that already has them.
    static void SetUpTestSuite()
    {
        // Called before the flag is tested, because the base's TearDownTestSuite frees the search
        // dialogs and the next suite needs them created again.
        ApuracaoDetalheTeste::SetUpTestSuite();
        static bool preparado = false;
        if (preparado)
            return;
        // Set before the script runs, so a script that fails is not tried again by a later suite.
        preparado = true;
        // CREATE OR REPLACE takes over an existing procedure only when the argument types match;
        // other types would add an overload beside it. teste_registra writes its row before it
        // looks at teste_falha, and the exception undoes that insert, so a call that fails on
        // purpose leaves no row. Null arguments are written as the word null: 123, February 2019,
        // 30, null and 0 become "123 2019-02-01 2019-02-28 30 null 0". Procedures that write
        // results first delete their earlier ones, so a repeated generation does not double them;
        // the ICMS one deletes by historic 14, which also removes such an item put in by a test.
        exec(QStringLiteral(R"SQL(
            CREATE TABLE public.teste_chamada (ordem serial PRIMARY KEY, nome text, argumentos text, transacao bigint);
            CREATE TABLE public.teste_falha (nome text);
            CREATE TABLE public.teste_uf_st (uf text, valor numeric, obrigacao bigint, receita text, vencimento date);
            CREATE TABLE public.teste_uf_difal (uf text, origem text, valor numeric, obrigacao bigint, receita text,
                                                vencimento date);
            CREATE TABLE public.teste_fundersul (valor numeric);
            INSERT INTO torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, extra_apuracao, efd_gia)
            VALUES (915, 'FUNDERSUL', 'D', 0, 1, 1);
            CREATE OR REPLACE FUNCTION public.teste_registra(p_nome text, p_argumentos text[]) RETURNS void
            LANGUAGE plpgsql AS $$
            BEGIN
              INSERT INTO public.teste_chamada (nome, argumentos, transacao)
              VALUES (p_nome, array_to_string(p_argumentos, ' ', 'null'), txid_current());
              IF EXISTS (SELECT 1 FROM public.teste_falha f WHERE f.nome = p_nome) THEN
                RAISE EXCEPTION 'Falha simulada em %', p_nome;
              END IF;
            END $$;
            CREATE OR REPLACE PROCEDURE pkg_apuracao_icms.apurar_feef(codigo_empresa integer, p_data_inicio date,
                p_data_fim date, p_id_apuracao_icms bigint, p_id_apuracao_parcial bigint, p_consolidar_empresa_cnpj integer)
            LANGUAGE plpgsql AS $$ BEGIN
              PERFORM public.teste_registra('apurar_feef', ARRAY[$1::text, to_char($2, 'YYYY-MM-DD'),
                to_char($3, 'YYYY-MM-DD'), $4::text, $5::text, $6::text]);
            END $$;
            CREATE OR REPLACE PROCEDURE pkg_apuracao_icms.apurar_fundersul(codigo_empresa integer, p_data_inicio date,
                p_data_fim date, p_id_apuracao_icms bigint, p_id_apuracao_parcial bigint, p_consolidar_empresa_cnpj integer)
            LANGUAGE plpgsql AS $$ BEGIN
              PERFORM public.teste_registra('apurar_fundersul', ARRAY[$1::text, to_char($2, 'YYYY-MM-DD'),
                to_char($3, 'YYYY-MM-DD'), $4::text, $5::text, $6::text]);
              DELETE FROM torva_fis.apuracao_icms_item WHERE id_apuracao_icms = $4 AND origem = 'U';
              INSERT INTO torva_fis.apuracao_icms_item (id_apuracao_icms, id_historico_icms, valor, origem)
              SELECT $4, 915, valor, 'U' FROM public.teste_fundersul;
            END $$;
            CREATE OR REPLACE PROCEDURE pkg_apuracao_icms.apurar_fundeinfra(codigo_empresa integer, p_data_inicio date,
                p_data_fim date, p_id_apuracao_icms bigint, p_id_apuracao_parcial bigint, p_data_vencimento date)
            LANGUAGE plpgsql AS $$ BEGIN
              PERFORM public.teste_registra('apurar_fundeinfra', ARRAY[$1::text, to_char($2, 'YYYY-MM-DD'),
                to_char($3, 'YYYY-MM-DD'), $4::text, $5::text, to_char($6, 'YYYY-MM-DD')]);
            END $$;
            CREATE OR REPLACE PROCEDURE pkg_apuracao_icms.gerar_apuracao_icms(p_codigo_empresa integer,
                p_data_inicio date, p_data_final date, p_id_apuracao_icms bigint, p_id_apuracao_parcial bigint,
                p_consolidar_empresa_cnpj integer)
            LANGUAGE plpgsql AS $$ BEGIN
              PERFORM public.teste_registra('gerar_apuracao_icms', ARRAY[$1::text, to_char($2, 'YYYY-MM-DD'),
                to_char($3, 'YYYY-MM-DD'), $4::text, $5::text, $6::text]);
              DELETE FROM torva_fis.apuracao_icms_item WHERE id_apuracao_icms = $4 AND id_historico_icms = 14;
              INSERT INTO torva_fis.apuracao_icms_item (id_apuracao_icms, id_historico_icms, valor, origem)
              VALUES ($4, 14, 123.45, 'M');
            END $$;
            CREATE OR REPLACE PROCEDURE pkg_apuracao_icms_st.apurar_icms_st(p_id_apuracao_icms bigint)
            LANGUAGE plpgsql AS $$ BEGIN
              PERFORM public.teste_registra('apurar_icms_st', ARRAY[$1::text]);
              DELETE FROM torva_fis.apuracao_icms_st WHERE id_apuracao_icms = $1;
              INSERT INTO torva_fis.apuracao_icms_st (id_apuracao_icms, uf, valor_saida, id_tabela_obrigacao_icms,
                                                      codigo_receita_efd, data_vencimento_recolher)
              SELECT $1, uf, valor, obrigacao, receita, vencimento FROM public.teste_uf_st;
            END $$;
            CREATE OR REPLACE PROCEDURE pkg_apuracao_difal.apurar_difal(p_id_apuracao_icms bigint)
            LANGUAGE plpgsql AS $$ BEGIN
              PERFORM public.teste_registra('apurar_difal', ARRAY[$1::text]);
              DELETE FROM torva_fis.apuracao_difal WHERE id_apuracao_icms = $1;
              INSERT INTO torva_fis.apuracao_difal (id_apuracao_icms, uf, origem, valor_saida_difal, imposto_recolher,
                                                    id_tabela_obrigacao_icms, codigo_receita_efd, data_vencimento_recolher)
              SELECT $1, uf, origem, valor, valor, obrigacao, receita, vencimento FROM public.teste_uf_difal;
            END $$;
            CREATE OR REPLACE PROCEDURE pkg_apuracao_icms.atualiza_portaria_cat66(p_codigo_empresa integer,
                p_id_apuracao_icms bigint, p_data_inicial date, p_data_final date, p_consolidar_empresa_cnpj integer,
                p_tipo_nota text)
            LANGUAGE plpgsql AS $$ BEGIN
              PERFORM public.teste_registra('atualiza_portaria_cat66', ARRAY[$1::text, $2::text,
                to_char($3, 'YYYY-MM-DD'), to_char($4, 'YYYY-MM-DD'), $5::text, $6]);
            END $$;
        )SQL"));
    }

    // The control tables outlive a test and are emptied here. With them empty, no failure is
    // simulated and the ST, DIFAL and FUNDERSUL procedures write no rows, so a test adds just the
    // states or values it needs after this has run.
    void SetUp() override
    {
        // Has to come first: the base set-up empties apuracao_icms, so run later it would remove
        // the four assessments inserted below.
        ApuracaoDetalheTeste::SetUp();
        // The ids are fixed and stay below 1000, where the base fixture restarts the sequence, so
        // an assessment created through a window cannot collide with them. The two closed ones get
        // their closing stamps in the insert itself.
        exec(QStringLiteral(R"(
            delete from public.teste_chamada; delete from public.teste_falha; delete from public.teste_uf_st;
            delete from public.teste_uf_difal; delete from public.teste_fundersul; delete from torva_ven.parametros;
            insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final,
                atividade_preponderante, nome_contador, cpf_contador, crc_contador, gera_bloco_k, bloco_k_completo,
                tipo_doc_bloco_k, gera_registro_c197, devolucao_saida_debito_e110, devolucao_saida_credito_e110,
                usuario_fechamento, data_fechamento)
            values
              (30, 123, 'P', '2019-02-01', '2019-02-28', 2, 'JOÃO CONTADOR', '22222222222', 'RS-1', 0, 0, 0, 1, 0, 0, null, null),
              (31, 123, 'P', '2019-03-01', '2019-03-31', 2, 'JOÃO CONTADOR', '22222222222', 'RS-1', 0, 0, 0, 1, 0, 0, null, null),
              (32, 123, 'P', '2011-01-01', '2011-01-31', 2, 'JOÃO CONTADOR', '22222222222', 'RS-1', 0, 0, 0, 1, 0, 0,
               'FECHADOR', '2011-02-10 08:00:00'),
              (33, 123, 'P', '2012-01-01', '2012-01-31', 2, 'JOÃO CONTADOR', '22222222222', 'RS-1', 0, 0, 0, 1, 0, 0,
               'FECHADOR', '2012-02-10 08:00:00');
        )"));
    }

    // The recorded calls in order, "name: arguments".
    static QStringList chamadas()
    {
        // Sorting by the serial gives the order of the calls. The numbers are not restarted
        // between tests and a rolled back call leaves a gap, so the order counts and not the
        // value. An ST call for assessment 30 reads "apurar_icms_st: 30".
        sql::Query q(*link);
        q.SetSQL(QStringLiteral("select nome || ': ' || argumentos from public.teste_chamada order by ordem"));
        q.Open();
        QStringList r;
        for (q.First(); !q.Eof(); q.Next())
            r << q.Fields(0).AsString();
        return r;
    }
    // A result of 1 means that the recorded calls shared one transaction, 0 that none was
    // recorded. Calls undone by a rollback are not counted.
    static int transacoes() { return valor(QStringLiteral("select count(distinct transacao) from public.teste_chamada")).toInt(); }
    // A handler run as a user click would run it; false when it ended in an error or an abort.
    static bool clica(ui::SpeedButton* b)
    {
        // The result has to be checked by the test: a click that ended in an error shows here as
        // false and does not fail the test by itself.
        return ui::Run([b] { b->Click(); });
    }
};
