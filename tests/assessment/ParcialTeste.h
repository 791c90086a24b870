/*
 * Opens the partial assessment window from inside the record window and leaves it again without
 * saving what is pending. The windows nest, so a test opens the list, enters the record window
 * with altera and calls naParcial or modifica44 within that action, while the record window and
 * its dataset exist. The action is registered before the click, since the click does not return
 * until the modal window is closed. parciais then reads from the database what was stored.
 */
#pragma once
// The partial assessments' tests: the generation fixture plus, for company 123, the open principal
// 40 (March 2024) with its partial 44 (01 to 15/03, one other debit of 100,00), a second principal
// 42 of the same month and the closed principal 45 (April).

#include "ApuracaoGeracaoTeste.h"

#include "U_ApuracaoIcmsIPIDetalheApuracaoParcial.h"

#include <functional>

class ParcialTeste : public GeracaoTeste {
protected:
    void SetUp() override
    {
        // Runs first because it clears the assessments that the ids below would otherwise meet
        // again.
        GeracaoTeste::SetUp();
        // 40 and 44 have 1 in gera_bloco_k, gera_bloco_1400 and utiliza_data_averbacao_1100, while
        // 42 and 45 have 0, so settings taken from another principal can be told apart. 42 differs
        // from 40 also in its type, S instead of P. A generation on 44 replaces its item of 100,
        // as that one uses historic 14.
        exec(QStringLiteral(R"(
            insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final, ano, mes,
                atividade_preponderante, nome_contador, cpf_contador, crc_contador, gera_bloco_k, gera_bloco_1400,
                utiliza_data_averbacao_1100, bloco_k_completo, tipo_doc_bloco_k, gera_registro_c197,
                devolucao_saida_debito_e110, devolucao_saida_credito_e110, usuario_fechamento, data_fechamento)
            values
              (40, 123, 'P', '2024-03-01', '2024-03-31', 2024, 3, 2, 'JOÃO CONTADOR', '22222222222', 'RS-1', 1, 1, 1, 0, 0,
               1, 0, 0, null, null),
              (44, 123, 'P', '2024-03-01', '2024-03-15', 2024, 3, 2, 'JOÃO CONTADOR', '22222222222', 'RS-1', 1, 1, 1, 0, 0,
               1, 0, 0, null, null),
              (42, 123, 'S', '2024-03-01', '2024-03-31', 2024, 3, 2, 'JOÃO CONTADOR', '22222222222', 'RS-1', 0, 0, 0, 0, 0,
               1, 0, 0, null, null),
              (45, 123, 'P', '2024-04-01', '2024-04-30', 2024, 4, 2, 'JOÃO CONTADOR', '22222222222', 'RS-1', 0, 0, 0, 0, 0,
               1, 0, 0, 'FECHADOR', '2024-05-05 10:00:00');
            insert into torva_fis.relacionamento_apuracao_icms (id_apuracao_icms_parcial, id_apuracao_icms_principal)
            values (44, 40);
            insert into torva_fis.apuracao_icms_item (id_apuracao_icms, id_historico_icms, valor, origem)
            values (44, 14, 100, 'M');
        )"));
    }

    TF_ApuracaoIcmsIPIDetalheApuracaoParcial& p() { return *d().F_ApuracaoIcmsIPIDetalheApuracaoParcial; }
    // Reads the current row of the record window's dataset, the same one saiParcial checks for
    // pending changes, so what is typed in the partial window shows here before it is saved.
    sql::Field& linha(const char* nome) { return d().Q_ApuracaoParcial.FieldByName(QLatin1String(nome)); }

    // The partial window opened by `botao` of the tab; acao runs while it is shown, then it is
    // left with "&Sair" (a pending change dropped).
    void naParcial(ui::SpeedButton* botao, const std::function<void(TF_ApuracaoIcmsIPIDetalheApuracaoParcial&)>& acao)
    {
        // Stays false when the click was refused with a message and no window came up, which would
        // otherwise pass unnoticed because acao simply would not run.
        bool rodou = false;
        script.OnModal([&](ui::Form&) {
            rodou = true;
            acao(p());
            saiParcial();
        });
        const bool ok = ui::Run([&] { botao->Click(); });
        // Gathers the dialogs shown as "kind:text|caption", so that a window that did not open is
        // explained in the failure text by the message that came instead.
        std::string log;
        for (const auto& m : script.Log())
            log += std::to_string(int(m.kind)) + ":" + m.text.toStdString() + "|" + m.caption.toStdString() + "; ";
        EXPECT_TRUE(rodou) << ok << " " << erros.join(QLatin1Char('\n')).toStdString() << log;
    }
    void saiParcial()
    {
        if (!p().isVisible())
            return;
        sql::Query& q = d().Q_ApuracaoParcial;
        // The No is queued just when something is pending, the case in which leaving asks; it has
        // to be there before the click, which waits for the answer.
        if (q.UpdatesPending() || RegistroAlterado(&q))
            script.Answer(ui::mrNo);
        p().B_Sair->Click();
    }
    // The partial window on partial 44.
    void modifica44(const std::function<void(TF_ApuracaoIcmsIPIDetalheApuracaoParcial&)>& acao)
    {
        // A failed assertion returns from this helper alone: the calling test goes on although
        // acao did not run.
        ASSERT_TRUE(d().Q_ApuracaoParcial.Locate(QStringLiteral("ID_APURACAO_ICMS"), 44));
        naParcial(d().B_ModificaApuracaoParcial, acao);
    }
    // For principal 40 as set up this gives "44:01-15". Partials are sorted by start date and
    // separated by a blank; the month is not shown. Without partials string_agg yields null, which
    // coalesce turns into an empty text.
    static QString parciais(int principal)
    {
        return valor(QStringLiteral("select coalesce(string_agg(a.id_apuracao_icms || ':' || to_char(a.data_inicial, 'DD') || "
                                    "'-' || to_char(a.data_final, 'DD'), ' ' order by a.data_inicial), '') "
                                    "from torva_fis.apuracao_icms a join torva_fis.relacionamento_apuracao_icms r "
                                    "on r.id_apuracao_icms_parcial = a.id_apuracao_icms where r.id_apuracao_icms_principal = %1")
                         .arg(principal));
    }
};
