#pragma once
// The assessment record window's tests: the assessment fixture plus what the record window
// looks at: company 123 owes block K from 01/01/2023 and has the open assessments 10 (12/2022)
// and 11 (01/2023); a deduction historic (13) and a second debit one (14); the configuration's
// PERMITE_ALT_PERIODO_APURACAO, 0 unless a test sets it. The list window is opened with the real
// record window and the search dialogs of the module.

#include "ApuracaoTeste.h"

#include "C_PesquisaGlobal5.h"
#include "U_ApuracaoIcmsIPI.h"
#include "U_ApuracaoIcmsIPIDetalhe.h"
#include "U_Fabricas.h"
#include "U_Funcoes.h"

#include <functional>
#include <optional>

class ApuracaoDetalheTeste : public ApuracaoTeste {
protected:
    static void SetUpTestSuite()
    {
        ApuracaoTeste::SetUpTestSuite();
        static bool preparado = false;
        if (!preparado) {
            preparado = true;
            exec(QStringLiteral(R"(
                update torva_fis.empresa set data_vigencia_bloco_k = '2023-01-01' where codigo_empresa = 123;
                insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno) values
                  (13, 'DEDUÇÃO DE INCENTIVO', 'E', 0), (14, 'ANULAÇÃO DE CRÉDITO', 'D', 0);
            )"));
        }
        if (!F_PesquisaGlobal5)
            CriaPesquisasGlobais();
    }
    static void TearDownTestSuite()
    {
        LiberaPesquisasGlobais();
        ApuracaoTeste::TearDownTestSuite();
    }

    void SetUp() override
    {
        ApuracaoTeste::SetUp();
        exec(QStringLiteral(R"(
            insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final,
                atividade_preponderante, nome_contador, cpf_contador, crc_contador, gera_bloco_k, bloco_k_completo,
                tipo_doc_bloco_k, gera_registro_c197, devolucao_saida_debito_e110, devolucao_saida_credito_e110)
            values
              (10, 123, 'P', '2022-12-01', '2022-12-31', 2, 'JOÃO CONTADOR', '22222222222', 'RS-1', 0, 0, 0, 1, 0, 0),
              (11, 123, 'P', '2023-01-01', '2023-01-31', 2, 'JOÃO CONTADOR', '22222222222', 'RS-1', 1, 0, 0, 1, 0, 0);
        )"));
        permitePeriodo(0);
        RegistraApuracaoIcmsIPIDetalhe();
    }
    void TearDown() override
    {
        w.reset();
        Fabricas::Remove(QStringLiteral("TF_ApuracaoIcmsIPIDetalhe"));
        ApuracaoTeste::TearDown();
    }

    // The configuration's PERMITE_ALT_PERIODO_APURACAO; nullopt leaves it without a value.
    static void permitePeriodo(std::optional<int> valor)
    {
        exec(QStringLiteral("delete from torva.config_torva; insert into torva.config_torva (permite_alt_periodo_apuracao) "
                            "values (%1)")
                 .arg(valor ? QString::number(*valor) : QStringLiteral("null")));
    }
    static void direitos(int noInsert, int noUpdate, int noDelete)
    {
        exec(QStringLiteral("delete from torva.usuario_permissao; insert into torva.usuario_permissao "
                            "(usuario, no_insert, no_update, no_delete) values (session_user, %1, %2, %3)")
                 .arg(noInsert)
                 .arg(noUpdate)
                 .arg(noDelete));
    }

    // The list window, shown, standing on the company.
    TF_ApuracaoIcmsIPI& abre(int empresa = 5)
    {
        w = std::make_unique<TF_ApuracaoIcmsIPI>();
        w->Show();
        if (w->EmpresaAtual() != empresa) {
            int i = -1;
            for (int k = 0; k < w->QryEmpresa.RecordCount(); ++k)
                w->QryEmpresa.VisitRow(k, [&] {
                    if (w->QryEmpresa.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger() == empresa)
                        i = k;
                });
            EXPECT_GE(i, 0);
            w->cmbEmpresa->setCurrentIndex(i);
            emit w->cmbEmpresa->activated(i);
        }
        EXPECT_EQ(w->EmpresaAtual(), empresa);
        return *w;
    }
    TF_ApuracaoIcmsIPIDetalhe& d() { return *static_cast<TF_ApuracaoIcmsIPIDetalhe*>(w->F_ApuracaoIcmsIPIDetalhe); }
    sql::Field& campo(const char* nome) { return w->MainTable.FieldByName(QString::fromLatin1(nome)); }
    // Puts the list on the assessment.
    void vaiPara(int id) { ASSERT_TRUE(w->MainTable.Locate(QStringLiteral("ID_APURACAO_ICMS"), id)); }

    // "&Altera" on the assessment; acao runs while the record window is shown, then the window
    // is left with "&Sair" if acao left it open (a pending change is then cancelled).
    void altera(int id, const std::function<void(TF_ApuracaoIcmsIPIDetalhe&)>& acao)
    {
        vaiPara(id);
        naJanela(w->B_Altera, acao);
    }
    // "&Novo" of the list, as altera.
    void novo(const std::function<void(TF_ApuracaoIcmsIPIDetalhe&)>& acao) { naJanela(w->B_Novo, acao); }
    void naJanela(ui::SpeedButton* botao, const std::function<void(TF_ApuracaoIcmsIPIDetalhe&)>& acao)
    {
        bool rodou = false;
        script.OnModal([&](ui::Form&) {
            rodou = true;
            acao(d());
            sai();
        });
        ui::Run([&] { botao->Click(); });
        EXPECT_TRUE(rodou);
    }
    // Leaves the record window, not saving what is pending.
    void sai()
    {
        if (!d().isVisible())
            return;
        const bool pergunta = !d().NO_Update && (w->MainTable.UpdatesPending() || RegistroAlterado(&w->MainTable));
        if (pergunta)
            script.Answer(ui::mrNo);
        d().B_Sair->Click();
    }

    ui::DialogScript script;
    std::unique_ptr<TF_ApuracaoIcmsIPI> w;
};
