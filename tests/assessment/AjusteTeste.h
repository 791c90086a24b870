/*
 * Lets a test open the adjustment list, work in its modal entry window and leave it again with no
 * user present. Shared rows go in once per process, while the rows tied to assessments 1 and 2 are
 * inserted before each test. A test calls abre first, because the other helpers reach the windows
 * and fields through w. naEntrada then queues an action in script, clicks a button of the list,
 * runs the action while the entry is open and closes it through sai.
 */
#pragma once
// The adjustment windows' tests: the assessment fixture (company 5: 1 closed, 2 open, 3 a partial
// of 2) plus historic codes of every group, an ICMS-ST state row and a DIFAL and an FCP row of
// each of 1 and 2, materials, document models and a customer. The search dialogs of the module
// are created once.

#include "ApuracaoTeste.h"

#include "C_PesquisaGlobal5.h"
#include "U_ApuracaoICMSCadHistorico.h"
#include "U_ApuracaoICMSInserirCadHistorico.h"
#include "U_ApuracaoIcmsIPI.h"
#include "U_Funcoes.h"

#include <functional>
#include <memory>

class AjusteTeste : public ApuracaoTeste {
protected:
    static void SetUpTestSuite()
    {
        ApuracaoTeste::SetUpTestSuite();
        // GoogleTest calls SetUpTestSuite for each suite built on this fixture; the flag keeps a
        // second suite in the same process from inserting the same ids again.
        static bool preparado = false;
        if (!preparado) {
            preparado = true;
            exec(QStringLiteral(R"(
                insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, extra_apuracao, efd_gia,
                                                      codigo_subitem, descricao_fundamentacao_legal) values
                  (201, 'OUTRO DÉBITO', 'D', 0, 0, 1, null, 'ART. 1 DÉBITO'),
                  (202, 'RESSARCIMENTO Q25', 'C', 0, null, 1, 2.18, 'ART. 2.18'),
                  (203, 'RESSARCIMENTO Q26', 'C', 0, 0, 1, 2.10, 'ART. 2.10'),
                  (204, 'RESSARCIMENTO Q27', 'C', 0, 0, 1, 7.01, 'ART. 7.01'),
                  (205, 'RESSARCIMENTO Q28', 'C', 0, 0, 1, 2.20, 'ART. 2.20'),
                  (206, 'CRÉDITO SEM TABELA', 'C', 0, 0, 1, 9.99, 'ART. 9.99'),
                  (207, 'ESTORNO DE CRÉDITO', 'C', 1, 0, 1, null, 'ART. ESTORNO C'),
                  (208, 'ESTORNO DE DÉBITO', 'D', 1, 0, 1, null, 'ART. ESTORNO D'),
                  (209, 'DEDUÇÃO', 'E', 0, 0, 1, null, 'ART. DEDUÇÃO'),
                  (210, 'EXTRA DÉBITO', 'D', 0, 1, 1, null, 'ART. EXTRA D'),
                  (211, 'EXTRA DEDUÇÃO', 'E', 0, 1, 1, null, 'ART. EXTRA E'),
                  (212, 'FORA DAS DECLARAÇÕES', 'C', 0, 0, 0, null, 'ART. SEM GIA');
                insert into torva_fis.historico_ipi (id_historico_ipi, descricao, tipo, estorno, descricao_fundamentacao_legal)
                values (301, 'CRÉDITO IPI', 'C', 0, 'IPI CRÉDITO'), (302, 'DÉBITO IPI', 'D', 0, 'IPI DÉBITO');
                insert into torva_mat.material (codigo_material, nome, situacao) values
                  (1, 'PARAFUSO', 'A'), (2, 'PORCA', 'A'), (3, 'ARRUELA BLOQUEADA', 'B'), (4, 'REBITE', 'A');
                insert into torva_fis.modelo_documento_efd (id_modelo_documento_efd, codigo, descricao, eletronico) values
                  (1, '55', 'NOTA FISCAL ELETRÔNICA', 1), (2, '01', 'NOTA FISCAL MODELO 1', 0);
                insert into torva_fin.cliente (codigo_cliente, id_entidade, razao_social, uf, situacao) values
                  (9, 77, 'OUTRA ENTIDADE', 'SP', 'A'), (10, 502, 'ESCRITÓRIO INATIVO', 'SP', 'I');
            )"));
        }
        // Kept outside the flag: TearDownTestSuite releases the dialogs after each suite, so the
        // next one has to create them again although its rows are already there.
        if (!F_PesquisaGlobal5)
            CriaPesquisasGlobais();
    }
    static void TearDownTestSuite()
    {
        // The dialogs go before the base fixture is taken down.
        LiberaPesquisasGlobais();
        ApuracaoTeste::TearDownTestSuite();
    }

    void SetUp() override
    {
        ApuracaoTeste::SetUp();
        // The text from FechaDeNovo1 leads the batch, so it runs ahead of these inserts. The base
        // SetUp has to come earlier still, as the new rows refer to assessments 1 and 2. Only
        // assessment 2 has a row of origin 'F', number 62.
        exec(FechaDeNovo1() + QStringLiteral(R"(
            insert into torva_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf) values (50, 2, 'SP'), (51, 1, 'SP');
            insert into torva_fis.apuracao_difal (id_apuracao_difal, id_apuracao_icms, uf, origem) values
              (60, 2, 'SP', 'D'), (61, 1, 'SP', 'D'), (62, 2, 'SP', 'F');
        )"));
    }
    void TearDown() override
    {
        // Destroys the window while the base fixture is still up; the other way round it would
        // outlive what the base tears down.
        w.reset();
        ApuracaoTeste::TearDown();
    }

    TF_ApuracaoICMSCadHistorico& abre(const QString& tipo, const QString& detalhe, int id, int parcial = 0, int empresa = 5)
    {
        // A second call in the same test builds the new window before the old one is destroyed,
        // and references returned earlier become invalid then.
        w = std::make_unique<TF_ApuracaoICMSCadHistorico>(nullptr, tipo, detalhe, empresa, id, parcial);
        w->Show();
        return *w;
    }
    // Valid only after abre, since w is empty until then.
    TF_ApuracaoICMSInserirCadHistorico& e() { return *w->F_ApuracaoICMSInserirCadHistorico; }
    // Reads the current record of the list's MainTable, not a control of the entry window.
    sql::Field& campo(const char* nome) { return w->MainTable.FieldByName(QString::fromUtf8(nome)); }

    // A button of the list; acao runs while the entry window is shown, which is then left with
    // "&Sair" (a pending change cancelled) when acao left it open.
    bool naEntrada(ui::SpeedButton* botao, const std::function<void(TF_ApuracaoICMSInserirCadHistorico&)>& acao)
    {
        bool rodou = false;
        // Has to be queued before the click, because a modal window holds up the click until it
        // closes. The result stays false when the click opens no modal window, and acao has then
        // not run.
        script.OnModal([&](ui::Form&) {
            rodou = true;
            acao(e());
            // Closes whatever acao left open; otherwise the modal window would keep the click from
            // returning.
            sai(e());
        });
        ui::Run([&] { botao->Click(); });
        return rodou;
    }
    void sai(TF_DetailGrid5& j)
    {
        // acao may already have closed the window, and then there is nothing to leave.
        if (!j.isVisible())
            return;
        // The answer is queued only when a change is pending, either cached in the table or still
        // in the record being edited. MainTable is tested first because both checks need it.
        if (j.MainTable && (j.MainTable->UpdatesPending() || RegistroAlterado(j.MainTable)))
            script.Answer(ui::mrNo);
        j.B_Sair->Click();
    }
    // Fills the entry and saves it with "&Grava".
    void preenche(int codigo, const QString& valor, const QString& ajuste, const QString& obs = QStringLiteral("OBS"))
    {
        campo("Código").SetInteger(codigo);
        campo("Valor").SetNumeric(valor);
        campo("Observação").SetString(obs);
        // For IPI the adjustment code is left alone and the ajuste argument has no effect.
        if (w->Tipo() != TTipoAjuste::IPI)
            campo("CODIGO_AJUSTE").SetString(ajuste);
    }
    // Declared before w, so it is destroyed after the window.
    ui::DialogScript script;
    std::unique_ptr<TF_ApuracaoICMSCadHistorico> w;
};
