// The assessment record window: creation, the open/closed state, the period, block K, the
// activity, the consolidated group, the devolution historic, the office, delete and save.
#include "ApuracaoDetalheTeste.h"

#include "U_ApuracaoIcmsIPIDetalheBlocoK.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>

namespace {

// Fixture for the record window's tests. They use the inherited w (the list window), d() (its
// record window), campo() (a field of the current header), exec() and valor() (statements and
// single values from the database), and altera(id, body), which runs the body against the record
// window opened for that assessment.
class Detalhe : public ApuracaoDetalheTeste {
protected:
    // The offscreen platform keeps a maximised window at its first size: the picture is taken
    // at a screen's size.
    void retrato(QWidget& j, const char* nome)
    {
        // The maximised state has to go before the resize, since the new size is meant for a
        // normal window. The events are processed so that the layout settles before the picture is
        // taken.
        j.setWindowState(Qt::WindowNoState);
        j.resize(1180, 760);
        QApplication::processEvents();
        grava(j, nome);
    }
};

// Accented literals pass through here because they are UTF-8 bytes; a Latin-1 conversion would
// turn each accented letter into two characters.
QString texto(const char* s) { return QString::fromUtf8(s); }

}  // namespace

// The tabs are checked by position, so a page that is moved, renamed or retitled fails here.
// Object names matter as well as captions because other code can find pages by them.
TEST_F(Detalhe, TheListCreatesTheRecordWindowWithItsTabs)
{
    abre();
    ASSERT_NE(w->F_ApuracaoIcmsIPIDetalhe, nullptr);
    TF_ApuracaoIcmsIPIDetalhe& j = d();
    EXPECT_EQ(j.objectName(), QStringLiteral("F_ApuracaoIcmsIPIDetalhe"));
    EXPECT_EQ(j.parent(), w.get());
    EXPECT_EQ(j.Caption(), texto("Apuração ICMS e IPI - Detalhe"));
    const std::pair<const char*, const char*> paginas[] = {{"TbsParametros", "Parâmetros"},
                                                           {"TabSheet2", "Débitos"},
                                                           {"TabSheet3", "Créditos"},
                                                           {"TabApuracaoParcial", "Apuração Parcial"},
                                                           {"TabSheet4", "Fechamento"}};
    // An assertion that stops the test, because widget(i) returns null past the last page and the
    // loop below dereferences it.
    ASSERT_EQ(j.PageControl1->count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(j.PageControl1->widget(i)->objectName(), QString::fromLatin1(paginas[i].first));
        EXPECT_EQ(j.PageControl1->tabText(i), texto(paginas[i].second));
    }
    EXPECT_EQ(j.BTN_Informacao->Hint(), texto("Visualizar Registros previstos nas opções: Completo, Simplificado e Apenas "
                                              "registros de Saldos"));
    // isHidden() reports whether the button itself was hidden, so it gives the right answer even
    // while the window is not on screen; isVisible() would also depend on the window.
    EXPECT_FALSE(j.btnApurar->isHidden());
    EXPECT_FALSE(j.btnReabrir->isHidden());
    EXPECT_FALSE(j.vAtualizaCreditoPresumidoManual);
}

// The open/closed table, for an open and a closed assessment with block K and both devolution
// adjustments on; a closing written in the database after loading shows at the next refresh.
TEST_F(Detalhe, ControlsFollowTheOpenOrClosedStateInTheDatabase)
{
    // Runs before abre(), so the list reads rows that already have these options on. With them on,
    // the dependent controls can differ only by the open or closed state.
    exec(QStringLiteral("update torva_fis.apuracao_icms set gera_bloco_k = 1, bloco_k_completo = 0, "
                        "devolucao_saida_debito_e110 = 1, devolucao_saida_credito_e110 = 1 where id_apuracao_icms in (1, 2)"));
    abre();
    struct Caso {
        int id;
        bool aberta;
        const char* figura;
    };
    // Assessment 2 is the open case and 1 the closed one. Each is checked with the same
    // expectations, written in terms of a single flag.
    for (const Caso& c : {Caso{2, true, "apuracao-detalhe-parametros-aberta"}, Caso{1, false, "apuracao-detalhe-parametros-fechada"}}) {
        SCOPED_TRACE(c.id);
        altera(c.id, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
            const bool a = c.aberta;
            EXPECT_EQ(j.PageControl1->currentWidget(), j.TbsParametros);
            EXPECT_EQ(j.dtpDataInicial->isReadOnly(), !a);
            // A locked edit shows the scroll bar colour as its base, an editable one the window
            // colour. Read-only state and colour are checked together because the user sees only
            // the second.
            EXPECT_EQ(j.dtpDataInicial->palette().color(QPalette::Base), a ? ui::clWindow : ui::clScrollBar);
            EXPECT_EQ(j.rgpAtividade->isEnabled(), a);
            EXPECT_EQ(j.b_entidade->isEnabled(), a);
            for (ui::DBEdit* e : {j.DBEdit2, j.DBEdit3, j.DBEdit4, j.edtEscritorioContabilidade}) {
                EXPECT_EQ(e->isReadOnly(), !a) << e->objectName().toStdString();
                EXPECT_EQ(e->palette().color(QPalette::Base), a ? ui::clWindow : ui::clScrollBar);
            }
            EXPECT_EQ(j.cmbClassificacaoEstabelecimento->ReadOnly(), !a);
            // These controls are disabled outright when the assessment is closed, unlike the edits
            // above, which turn read-only and change colour.
            for (QWidget* x : std::initializer_list<QWidget*>{
                     j.chkRegistro1400, j.rdgRegistro1100, j.chkConsideracao1105_1110, j.CK_GeraRegistro_c197,
                     j.CK_SaidaCreditoRegistro_e110, j.CK_SaidaRegistro_e111, j.CK_DevolucaoSaidaDebito_e110,
                     j.CK_DevolucaoSaidaCredito_e110, j.CK_DevolucaoSaida_e111, j.DBEdt_HistoricoDevolucaoSaida,
                     j.Label34, j.SpB_HistoricoDevolucaoSaida, j.gbBlocoK, j.rdgBlocoKCompleto, j.rdgTipoDocBlocoK,
                     j.btnApurar})
                EXPECT_EQ(x->isEnabled(), a) << x->objectName().toStdString();
            // The caption names the action on offer, not the present state: an open assessment
            // offers "Fechar", a closed one "Reabrir".
            EXPECT_EQ(j.btnReabrir->Caption(), a ? QStringLiteral("Fechar") : QStringLiteral("Reabrir"));
            EXPECT_TRUE(j.chkGeraBlocoK->isChecked());
            // The block K details stay reachable in both states, because that button only shows
            // information.
            EXPECT_TRUE(j.BTN_Informacao->isEnabled());
            retrato(j, c.figura);

            // Only the open case goes on to be closed behind the window's back. It comes after the
            // picture, which must show the open state.
            if (a) {
                // Another workstation closes it; the next refresh shows it closed.
                exec(QStringLiteral("update torva_fis.apuracao_icms set usuario_fechamento = 'OUTRO', "
                                    "data_fechamento = localtimestamp(0) where id_apuracao_icms = 2"));
                // The header in memory still holds an empty closing date. The controls can lock
                // now only if the refresh reads the state from the database.
                j.CarregaTela();
                EXPECT_EQ(j.btnReabrir->Caption(), QStringLiteral("Reabrir"));
                EXPECT_FALSE(j.btnApurar->isEnabled());
                EXPECT_TRUE(j.DBEdit2->isReadOnly());
                EXPECT_FALSE(j.b_entidade->isEnabled());
                // Puts the row back as the loaded header knows it before the body ends, so that
                // leaving the record meets no changed row.
                exec(QStringLiteral("update torva_fis.apuracao_icms set usuario_fechamento = null, data_fechamento = null "
                                    "where id_apuracao_icms = 2"));
            }
        });
    }
    // Errors raised inside the handlers are collected in this list and would not fail the test by
    // themselves, so it is checked once after all the cases.
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// Fixes the return values of the two state routines. ApuracaoFechada gives true for an open
// assessment and false for a closed one, so a caller has to read its result in that sense.
TEST_F(Detalhe, StateRoutines)
{
    abre();
    vaiPara(2);
    TF_ApuracaoIcmsIPIDetalhe& j = d();
    EXPECT_TRUE(j.ApuracaoFechada(2));
    EXPECT_FALSE(j.ApuracaoFechada(1));
    EXPECT_TRUE(j.ApuracaoFechada(987654));  // no row: open
    // Only the closing date closes for ReabrirOuFechar; ApuracaoFechada takes the user too.
    exec(QStringLiteral("update torva_fis.apuracao_icms set usuario_fechamento = 'X' where id_apuracao_icms = 2"));
    // With a closing user but no closing date the two routines disagree: ApuracaoFechada already
    // reports the assessment as closed, while the caption is still "Fechar" because that routine
    // looks at the date alone.
    EXPECT_FALSE(j.ApuracaoFechada(2));
    EXPECT_EQ(j.ReabrirOuFechar(2), QStringLiteral("Fechar"));
    // The user is cleared again so that the checks below depend only on which header is current.
    exec(QStringLiteral("update torva_fis.apuracao_icms set usuario_fechamento = null where id_apuracao_icms = 2"));
    // The argument is not used: the header's id is.
    EXPECT_EQ(j.ReabrirOuFechar(1), QStringLiteral("Fechar"));
    // The mirror of the check above: with the closed assessment 1 as the header, passing the open
    // assessment's id 2 still gives "Reabrir".
    vaiPara(1);
    EXPECT_EQ(j.ReabrirOuFechar(2), QStringLiteral("Reabrir"));

    // A header numbered 0 skips the open-state refresh.
    altera(2, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        EXPECT_EQ(j.btnReabrir->Caption(), QStringLiteral("Fechar"));
        exec(QStringLiteral("update torva_fis.apuracao_icms set data_fechamento = localtimestamp(0) where id_apuracao_icms = 2"));
        // The id is changed in the header in memory only. The database row is closed by now, so a
        // caption that stays at "Fechar" proves that the refresh skipped the state query.
        campo("ID_APURACAO_ICMS").SetInteger(0);
        j.CarregaTela();
        EXPECT_EQ(j.btnReabrir->Caption(), QStringLiteral("Fechar"));
        // With the real id back, the same call reads the closed row and the caption changes. That
        // shows the id was the only thing holding it back.
        campo("ID_APURACAO_ICMS").SetInteger(2);
        j.CarregaTela();
        EXPECT_EQ(j.btnReabrir->Caption(), QStringLiteral("Reabrir"));
    });
}

// ---- period ----

TEST_F(Detalhe, PeriodFollowsTheSetting)
{
    // One value of the period setting with the behaviour expected for it. An empty ajuste stands
    // for no value at all, which is a case apart from 0.
    struct Caso {
        std::optional<int> ajuste;
        bool finalEditavel;
        const char* finalDigitado;  // typed into the end date first (when editable)
        const char* finalEsperado;
    };
    // In each case 15/03/2024 is typed as the start. With 0 the end follows to the month's last
    // day, 31/03/2024. With 1 the user's own end, 20/03/2024, survives. With no value the start
    // still moves but the end keeps the record's stored 29/02/2020.
    const Caso casos[] = {
        {0, false, nullptr, "31/03/2024"},
        {1, true, "20/03/2024", "20/03/2024"},
        {std::nullopt, false, nullptr, "29/02/2020"},
    };
    for (const Caso& c : casos) {
        // The trace shows -1 for the case without a value, which cannot be confused with 0 or 1.
        SCOPED_TRACE(c.ajuste ? *c.ajuste : -1);
        // The setting is written before abre(), so that the windows of this case are created with
        // it already in place.
        permitePeriodo(c.ajuste);
        abre();
        altera(2, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
            EXPECT_EQ(j.dtpDataFinal->isReadOnly(), !c.finalEditavel);
            // The end is typed before the start on purpose: leaving the start date is what could
            // overwrite it, so the order shows that a typed end is respected.
            if (c.finalDigitado) {
                j.dtpDataFinal->setText(texto(c.finalDigitado));
                // ui::Run returns true when the handler ran to its end and false when it was cut
                // short, so this also proves that the date was accepted.
                EXPECT_TRUE(ui::Run([&] { j.dtpDataFinal->DoExit(); }));
            }
            // The enter handler is called before the text changes, in the order a user's focus
            // would cause, so that it sees the old date.
            ui::Run([&] { j.dtpDataInicialEnter(); });
            j.dtpDataInicial->setText(QStringLiteral("15/03/2024"));
            EXPECT_TRUE(ui::Run([&] { j.dtpDataInicial->DoExit(); }));
            // The loading moved the start to the first of its month.
            EXPECT_EQ(campo("DATA_INICIAL").AsString(), QStringLiteral("01/03/2024"));
            // The field and the visible text are checked separately, because the normalised date
            // has to reach both the record and the screen.
            EXPECT_EQ(j.dtpDataInicial->text(), QStringLiteral("01/03/2024"));
            EXPECT_EQ(campo("DATA_FINAL").AsString(), texto(c.finalEsperado));
            EXPECT_EQ(j.dtpDataFinal->text(), texto(c.finalEsperado));
        });
        // Destroys the windows so that the next case opens them anew under its own setting.
        w.reset();
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// ---- block K ----

TEST_F(Detalhe, BlockKFollowsTheCompanysValidityAndItsKind)
{
    // Company 123 has assessments on both sides of the month from which block K is due: 10 for
    // 12/2022 and 11 for 01/2023.
    abre(123);
    altera(11, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        // 01/2023: due; checked and locked.
        EXPECT_TRUE(j.chkGeraBlocoK->isChecked());
        EXPECT_FALSE(j.chkGeraBlocoK->isEnabled());
        // The check box is locked but the options group is not: once block K is due the user may
        // no longer refuse it, yet still chooses its kind.
        EXPECT_TRUE(j.gbBlocoK->isEnabled());
    });
    altera(10, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        // 12/2022: free, as stored.
        EXPECT_FALSE(j.chkGeraBlocoK->isChecked());
        EXPECT_TRUE(j.chkGeraBlocoK->isEnabled());
        EXPECT_FALSE(j.gbBlocoK->isEnabled());
        EXPECT_FALSE(j.rdgBlocoKCompleto->isEnabled());
        // Before the due month the box is the user's choice. Checking it must write the field at
        // once and unlock the group, without a reload.
        j.chkGeraBlocoK->click();
        EXPECT_EQ(campo("GERA_BLOCO_K").AsString(), QStringLiteral("1"));
        EXPECT_TRUE(j.gbBlocoK->isEnabled());
        EXPECT_TRUE(j.rdgTipoDocBlocoK->isEnabled());
        // The kinds store 0, 2, 1; balances only leaves no production records to choose.
        const std::tuple<int, const char*, bool> tipos[] = {{1, "2", true}, {2, "1", false}, {0, "0", true}};
        // The stored value is not the item's index: index 1 stores "2" and index 2 stores "1". The
        // loop ends on index 0, which leaves the document type enabled for the choice made after
        // it.
        for (const auto& [indice, valor, tipoDoc] : tipos) {
            j.rdgBlocoKCompleto->SetItemIndex(indice);
            EXPECT_EQ(campo("BLOCO_K_COMPLETO").AsString(), QString::fromLatin1(valor));
            EXPECT_EQ(j.rdgTipoDocBlocoK->isEnabled(), tipoDoc) << indice;
        }
        j.rdgTipoDocBlocoK->SetItemIndex(2);
        EXPECT_EQ(campo("TIPO_DOC_BLOCO_K").AsString(), QStringLiteral("2"));
    });
    // A new assessment: the server's month is past the validity (checked, locked); moved to
    // 12/2022 it is free and unchecked.
    novo([&](TF_ApuracaoIcmsIPIDetalhe& j) {
        // A new record gets its start date without any typing, so the due rule has to be applied
        // on insertion too and not just when a date is edited.
        EXPECT_TRUE(j.chkGeraBlocoK->isChecked());
        EXPECT_FALSE(j.chkGeraBlocoK->isEnabled());
        j.dtpDataInicial->setText(QStringLiteral("01/12/2022"));
        // Leaving the field applies the typed date. The block K rule is then evaluated again,
        // which must unlock the box and also take back the check it had set itself.
        EXPECT_TRUE(ui::Run([&] { j.dtpDataInicial->DoExit(); }));
        EXPECT_TRUE(j.chkGeraBlocoK->isEnabled());
        EXPECT_FALSE(j.chkGeraBlocoK->isChecked());
        // The field has to follow the box down to "0"; a stale "1" would save block K for a month
        // in which it is not due.
        EXPECT_EQ(campo("GERA_BLOCO_K").AsString(), QStringLiteral("0"));
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// Compares the whole register table cell by cell, then closes the window by its button. The checks
// run inside the modal callback, while the window is open.
TEST_F(Detalhe, BlockKDetailsWindowShowsTheRegistersOfEachKind)
{
    // Each row holds the register's title and then the answer for the complete kind, the
    // simplified kind and balances only. The texts are compared exactly, spacing included.
    const char* const linhas[][4] = {
        {"K100 Período de Apuração do ICMS/IPI", "Sim", "Sim", "Sim"},
        {"K200 Estoque Escriturado", "Sim", "Sim", "Sim"},
        {"K210 Desmontagem de mercadorias - Item de Origem", "Não", "Não", "Não"},
        {"K215 Desmontagem de mercadorias - Item de Destino", "Não", "Não", "Não"},
        {"K220 Outras Movimentações Internas entre Mercadorias", "Sim", "Sim", "Não"},
        {"K230 Itens Produzidos", "Sim", "Sim", "Não"},
        {"K235 Insumos Consumidos", "Sim", "Não", "Não"},
        {"K250 Industrialização Efetuada por Terceiros - Itens Produzidos", "Sim", "Sim", "Não"},
        {"K255 Industrialização em Terceiros - Insumos Consumidos", "Sim", "Não", "Não"},
        {"K260 Reprocessamento/Reparo de Produto/Insumo", "Não", "Não", "Não"},
        {"K265 Reprocessamento/Reparo - Mercadorias Consumidas e/ou Retornadas", "Não", "Não", "Não"},
        {"K270 Correção de Apontamento dos Registros K210, K220, K230, K250, K260, K291, K292, K301 e K302", "Não", "Sim", "Não"},
        {"K275 Correção de Apontamento e Retorno de Insumos dos Registros K215, K220,K235, K255 e K265", "Não", "Não", "Não"},
        {"K280 Correção de Apontamento - Estoque Escriturado", "Não", "Sim", "Não"},
        {"K290 Produção Conjunta - Ordem de Produção", "Sim", "Sim", "Não"},
        {"K291 Produção Conjunta - Itens Produzidos", "Sim", "Sim", "Não"},
        {"K292 Produção Conjunta - Insumos Consumidos", "Sim", "Não", "Não"},
        {"K300 Produção Conjunta - Industrialização Efetuada por Terceiros", "Sim", "Sim", "Não"},
        {"K301 Produção Conjunta - Industrialização Efetuada por Terceiros - Itens Produzidos", "Sim", "Sim", "Não"},
        {"K302 Produção Conjunta - Industrialização Efetuada por Terceiros - Insumos  Consumidos", "Sim", "Não", "Não"},
    };
    abre();
    // Set by the callback. Without this flag the test would pass unnoticed if the window never
    // opened, since every check on it sits in the callback.
    bool mostrada = false;
    int resultado = -1;
    altera(2, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        // The callback has to be registered before the click, because a modal window holds the
        // caller until it is closed.
        script.OnModal([&](ui::Form& f) {
            auto* k = dynamic_cast<TF_ApuracaoIcmsIPIDetalheBlocoK*>(&f);
            // A failed assertion in a lambda leaves only that lambda, not the test. The flag and
            // the result checked at the end cover an early exit as well.
            ASSERT_NE(k, nullptr);
            mostrada = true;
            EXPECT_EQ(k->parent(), &j);
            EXPECT_EQ(k->Caption(), QStringLiteral("Detalhes Bloco K"));
            EXPECT_EQ(k->SpeedButton2->Caption(), QStringLiteral("&Sair"));
            EXPECT_TRUE(k->SpeedButton1->isHidden());
            QTableWidget& g = *k->StringGrid1;
            ASSERT_EQ(g.columnCount(), 4);
            const char* const titulos[] = {"Registros", "Completo", "Simplificados", "Saldos"};
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(g.horizontalHeaderItem(c)->text(), texto(titulos[c]));
            // Row and column counts are asserted first, because item() returns null for a cell
            // that does not exist and the loop dereferences it.
            ASSERT_EQ(g.rowCount(), 20);
            for (int r = 0; r < 20; ++r)
                for (int c = 0; c < 4; ++c)
                    EXPECT_EQ(g.item(r, c)->text(), texto(linhas[r][c])) << r << "," << c;
            grava(*k, "apuracao-detalhe-bloco-k");
            // Closing from inside the callback is what lets the click on the button return. The
            // result is read right after, while the window still exists.
            k->SpeedButton2->Click();
            resultado = k->ModalResult();
        });
        j.BTN_Informacao->Click();
        // Closing the details must return to the record window, not close it along with them.
        EXPECT_TRUE(j.isVisible());
    });
    EXPECT_TRUE(mostrada);
    EXPECT_EQ(resultado, ui::mrOk);
}

// ---- activity, classification, consolidated group ----

TEST_F(Detalhe, ClassificationOnlyForIndustriesOfLayout014AndConsolidatedGroupOnlyForSharedCnpj)
{
    // Adds an assessment of company 5 for March 2021 before the list is read. It has activity 0
    // like the first case, so only its later layout can hide the classification.
    exec(QStringLiteral("insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final, "
                        "atividade_preponderante, crc_contador) values (4, 5, 'P', '2021-03-01', '2021-03-31', 0, 'X')"));
    abre();
    // The classification needs both conditions. The pair (2, 0) meets them; (2, 1) and (2, 4) fail
    // on the activity alone and (4, 0) on the layout alone.
    const std::tuple<int, int, bool> casos[] = {
        {2, 0, true}, {2, 1, false}, {2, 4, false}, {4, 0, false},  // 2: layout 014; 4: layout 015
    };
    for (const auto& [id, atividade, mostra] : casos) {
        // Gives each pair its own number in the trace: assessment 2 with activity 4 shows as 24,
        // assessment 4 with activity 0 as 40.
        SCOPED_TRACE(id * 10 + atividade);
        altera(id, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
            j.rgpAtividade->SetItemIndex(atividade);
            EXPECT_EQ(campo("ATIVIDADE_PREPONDERANTE").AsInteger(), atividade);
            EXPECT_EQ(j.pnlClassificacaoEstabelecimento->isVisible(), mostra);
            // The panel is disabled as well as hidden, so both properties are checked.
            EXPECT_EQ(j.pnlClassificacaoEstabelecimento->isEnabled(), mostra);
            // The consolidated group depends on the company, not on the activity or layout, so it
            // stays visible in every one of these cases.
            EXPECT_TRUE(j.GpB_ApuracaoConsolidada->isVisible());
        });
    }
    altera(2, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        EXPECT_EQ(j.GpB_ApuracaoConsolidada->title(), texto("  Apuração Consolidada por CNPJ e Inscrição Estadual"));
        EXPECT_EQ(j.lblCgcIe->text(), QStringLiteral("CNPJ / IE:"));
        EXPECT_EQ(j.dbtCgcIe->text(), QStringLiteral("11.222.333/0001-81 / 110.042.490.114"));
        EXPECT_EQ(j.lblListaEmpresa->text(), QStringLiteral("Empresas:"));
        // The list names the companies that share this CNPJ and state registration, the current
        // company 5 included.
        EXPECT_EQ(j.dbtListaEmpresa->text(), QStringLiteral("5,7"));
        // The classifications of the view, shown as "(code) - description".
        j.rgpAtividade->SetItemIndex(0);
        // findText() returns -1 when the entry is missing, so zero or more means that it is in the
        // list at some position.
        EXPECT_GE(j.cmbClassificacaoEstabelecimento->findText(texto("(1) - Industrial - Beneficiamento")), 0);
    });
    w.reset();
    abre(123);
    // Company 123 shares its registration with no other, so the group has nothing to show and is
    // hidden.
    altera(10, [&](TF_ApuracaoIcmsIPIDetalhe& j) { EXPECT_FALSE(j.GpB_ApuracaoConsolidada->isVisible()); });
}

// ---- devolutions ----

TEST_F(Detalhe, DevolutionBoxesUnlockAndClearTheHistoric)
{
    // Assessment 2: reversal of credits on, other debits off, historic 10.
    abre();
    // The steps build on one another in a single record: one box on, none, both, then one again.
    // The historic is unlocked only while both boxes are checked.
    altera(2, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        EXPECT_TRUE(j.CK_DevolucaoSaidaDebito_e110->isChecked());
        EXPECT_FALSE(j.CK_DevolucaoSaidaCredito_e110->isChecked());
        // The record arrives with a historic although only one box is on, so the field is locked
        // but not empty until a box is changed.
        EXPECT_FALSE(j.DBEdt_HistoricoDevolucaoSaida->isEnabled());
        EXPECT_EQ(j.DBEdt_HistoricoDevolucaoSaida->palette().color(QPalette::Base), ui::clScrollBar);
        // Unchecking clears the locked historic.
        j.CK_DevolucaoSaidaDebito_e110->click();
        // The code and its description have to be cleared together; a description left alone would
        // name a historic that is no longer stored.
        EXPECT_TRUE(campo("ID_HISTORICO_ICMS").IsNull());
        EXPECT_TRUE(campo("DESCRICAO_HISTORICO_ICMS").IsNull());
        // Checking "Estorno de Créditos" checks "Outros Débitos" too and unlocks the historic.
        j.CK_DevolucaoSaidaDebito_e110->click();
        // One click has to set both fields of the record. Checking the fields as well as the boxes
        // shows that the second box was not merely painted as checked.
        EXPECT_EQ(campo("DEVOLUCAO_SAIDA_CREDITO_E110").AsString(), QStringLiteral("1"));
        EXPECT_EQ(campo("DEVOLUCAO_SAIDA_DEBITO_E110").AsString(), QStringLiteral("1"));
        EXPECT_TRUE(j.CK_DevolucaoSaidaCredito_e110->isChecked());
        EXPECT_TRUE(j.DBEdt_HistoricoDevolucaoSaida->isEnabled());
        EXPECT_TRUE(j.SpB_HistoricoDevolucaoSaida->isEnabled());
        EXPECT_TRUE(j.Label34->isEnabled());
        EXPECT_EQ(j.DBEdt_HistoricoDevolucaoSaida->palette().color(QPalette::Base), ui::clWindow);
        // Filled and then "Outros Débitos" unchecked: cleared again.
        campo("ID_HISTORICO_ICMS").SetInteger(10);
        // Setting the field from code triggers no focus change, so the exit handler is called by
        // hand to look up the description of historic 10.
        EXPECT_TRUE(ui::Run([&] { j.DBEdt_HistoricoDevolucaoSaidaExit(); }));
        EXPECT_EQ(campo("DESCRICAO_HISTORICO_ICMS").AsString(), texto("DEVOLUÇÃO DE SAÍDA"));
        j.CK_DevolucaoSaidaCredito_e110->click();
        EXPECT_FALSE(j.DBEdt_HistoricoDevolucaoSaida->isEnabled());
        EXPECT_TRUE(campo("ID_HISTORICO_ICMS").IsNull());
        EXPECT_TRUE(campo("DESCRICAO_HISTORICO_ICMS").IsNull());
    });
}

// The exit handler looks the code up, refuses it with a warning or fills in the description. Each
// refusal must also stop the handler and empty the description.
TEST_F(Detalhe, LeavingTheDevolutionHistoricChecksIt)
{
    struct Caso {
        int codigo;
        const char* aviso;  // null: accepted
        const char* descricao;
    };
    // The cases cover the refusals in turn: 99 is not registered, 11 and 13 are not debits, 12 is
    // a reversal. Only 10 passes every check.
    const Caso casos[] = {
        {99, "Código Histórico 99 inválido ou não cadastrado.", nullptr},
        {11, "Atenção! O Histórico \"CRÉDITO PRESUMIDO\" Não é do tipo \"Débito\".", nullptr},
        {13, "Atenção! O Histórico \"DEDUÇÃO DE INCENTIVO\" Não é do tipo \"Débito\".", nullptr},
        {12, "Atenção! O Histórico \"ESTORNO DE DÉBITO\" Não pode ser do tipo \"Estorno\".", nullptr},
        {10, nullptr, "DEVOLUÇÃO DE SAÍDA"},
    };
    abre();
    altera(2, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.codigo);
            // Clears the message log, so that the count of one below belongs to this code alone.
            script.Clear();
            // A leftover description is planted before every code. It shows that a refusal really
            // clears the text and that an accepted code replaces it.
            campo("DESCRICAO_HISTORICO_ICMS").SetString(QStringLiteral("ANTERIOR"));
            campo("ID_HISTORICO_ICMS").SetInteger(c.codigo);
            const bool ate_o_fim = ui::Run([&] { j.DBEdt_HistoricoDevolucaoSaidaExit(); });
            // A refused code must cut the handler short, so the expected result is true only for
            // the case that has no warning.
            EXPECT_EQ(ate_o_fim, c.aviso == nullptr);
            if (c.aviso) {
                ASSERT_EQ(script.Log().size(), 1u);
                EXPECT_EQ(script.Last().text, texto(c.aviso));
                EXPECT_EQ(script.Last().type, ui::MsgType::Warning);
                EXPECT_TRUE(campo("DESCRICAO_HISTORICO_ICMS").IsNull());
            } else {
                EXPECT_TRUE(script.Log().empty());
                EXPECT_EQ(campo("DESCRICAO_HISTORICO_ICMS").AsString(), texto(c.descricao));
            }
        }
        // A blank code clears the description.
        campo("ID_HISTORICO_ICMS").Clear();
        // A blank code is not an error: the handler runs to its end without a lookup result and
        // leaves the description empty.
        EXPECT_TRUE(ui::Run([&] { j.DBEdt_HistoricoDevolucaoSaidaExit(); }));
        EXPECT_TRUE(campo("DESCRICAO_HISTORICO_ICMS").IsNull());
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Detalhe, F3SearchesTheHistoricAndTheOffice)
{
    // The code starts empty, so the 10 found after the search can have come only from the row
    // chosen there.
    exec(QStringLiteral("update torva_fis.apuracao_icms set devolucao_saida_debito_e110 = 1, id_historico_icms = null "
                        "where id_apuracao_icms = 2"));
    abre();
    altera(2, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        // Qt gives keyboard focus only to a widget in the active window, and the F3 presses below
        // rely on it.
        ativa(j);
        // The historic: debit historics that are no reversal, by description; the second row.
        QStringList vistos;
        script.OnModal([&](ui::Form& f) {
            auto& p = static_cast<TF_PesquisaGlobal5&>(f);
            EXPECT_EQ(p.Tag, 1);
            EXPECT_EQ(p.ComboBox1->ItemIndex(), 1);
            EXPECT_EQ(p.ComboBox1->Text(), texto("Descrição"));
            EXPECT_EQ(p.ComboBox2->ItemIndex(), 0);
            // Collects the code and the type of each row offered. The list is compared after the
            // window closes, which checks the filter and the sort order together.
            for (int i = 0; i < p.Query->RecordCount(); ++i)
                p.Query->VisitRow(i, [&] { vistos << p.Query->Fields(0).AsString() + QLatin1Char(' ') + p.Query->Fields(3).AsString(); });
            // Rows count from 0, so this picks the second row. A handler that simply took the
            // first one would store 14 instead of 10.
            p.Query->MoveTo(1);
            p.B_OK->Click();
        });
        j.DBEdt_HistoricoDevolucaoSaida->setFocus();
        QTest::keyClick(j.DBEdt_HistoricoDevolucaoSaida, Qt::Key_F3);
        // Codes 11, 12 and 13, which the exit check refuses, must not be offered at all. The order
        // is by description, hence 14 before 10.
        EXPECT_EQ(vistos, (QStringList{texto("14 Débito"), texto("10 Débito")}));
        EXPECT_EQ(campo("ID_HISTORICO_ICMS").AsString(), QStringLiteral("10"));
        EXPECT_EQ(campo("DESCRICAO_HISTORICO_ICMS").AsString(), texto("DEVOLUÇÃO DE SAÍDA"));
        EXPECT_EQ(j.DBText96->text(), texto("DEVOLUÇÃO DE SAÍDA"));

        // Left without a choice: nothing changes.
        script.OnModal([&](ui::Form& f) { static_cast<TF_PesquisaGlobal5&>(f).B_Cancela->Click(); });
        // The button opens the same search as F3. Cancelling must leave the earlier choice alone
        // instead of clearing it.
        j.SpB_HistoricoDevolucaoSaida->Click();
        EXPECT_EQ(campo("ID_HISTORICO_ICMS").AsString(), QStringLiteral("10"));

        // The office: entity search by "Razão Social", "Contendo"; the chosen id and its name.
        script.OnModal([&](ui::Form& f) {
            auto& p = static_cast<TF_PesquisaGlobal5&>(f);
            EXPECT_TRUE(p.Query->SQL().contains(QStringLiteral("/*PRG#2133*/")));
            EXPECT_EQ(p.ComboBox1->Text(), texto("Razão Social"));
            EXPECT_EQ(p.ComboBox2->Text(), QStringLiteral("Contendo"));
            EXPECT_EQ(p.Tag, 1);
            // If the entity is not found, the assertion leaves the callback before OK is pressed,
            // so no other row is chosen by mistake.
            ASSERT_TRUE(p.Query->Locate(QStringLiteral("ID Entidade"), 502));
            p.B_OK->Click();
        });
        j.edtEscritorioContabilidade->setFocus();
        QTest::keyClick(j.edtEscritorioContabilidade, Qt::Key_F3);
        // Both the id and the name must be taken from the chosen row, and the label has to show
        // the name without leaving the field.
        EXPECT_EQ(campo("ID_ENTIDADE_ESCRITORIO").AsString(), QStringLiteral("502"));
        EXPECT_EQ(campo("NOME").AsString(), texto("ESCRITÓRIO INATIVO"));
        EXPECT_EQ(j.DBText15->text(), texto("ESCRITÓRIO INATIVO"));
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Detalhe, OfficeTakesDigitsOnlyAndItsNameOnLeaving)
{
    abre();
    altera(2, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        ativa(j);
        // In the first case the letters drop out and 5, 0 and 2 remain, giving 502. The field is
        // searched by entity id, so 77 finds the entity with that id.
        const std::pair<const char*, const char*> casos[] = {
            {"5a0b2", "ESCRITÓRIO INATIVO"},  // letters are refused while typing: 502
            {"77", "OUTRA ENTIDADE"},         // entity ids, not entity codes
            {"999", ""},                      // no such entity
        };
        for (const auto& [digitado, nome] : casos) {
            SCOPED_TRACE(digitado);
            j.edtEscritorioContabilidade->setFocus();
            // The old content is selected and deleted first; otherwise the digits would be added
            // to the code left by the previous case.
            j.edtEscritorioContabilidade->selectAll();
            QTest::keyClick(j.edtEscritorioContabilidade, Qt::Key_Delete);
            QTest::keyClicks(j.edtEscritorioContabilidade, QString::fromLatin1(digitado));
            // Moving the focus to another edit fires the exit handler, which looks up the name.
            j.DBEdit2->setFocus();
            EXPECT_EQ(campo("NOME").AsString(), texto(nome));
        }
        // Leaving the field does not refuse an unknown id: the code stays as typed and only the
        // name is empty.
        EXPECT_EQ(campo("ID_ENTIDADE_ESCRITORIO").AsString(), QStringLiteral("999"));
        // The historic takes digits only too.
        j.DBEdt_HistoricoDevolucaoSaida->setEnabled(true);
        j.DBEdt_HistoricoDevolucaoSaida->setFocus();
        j.DBEdt_HistoricoDevolucaoSaida->selectAll();
        // The selection is replaced by the digits that get through: of "x1y0" only 1 and 0 remain.
        // The field was enabled by hand because the boxes may keep it locked.
        QTest::keyClicks(j.DBEdt_HistoricoDevolucaoSaida, QStringLiteral("x1y0"));
        EXPECT_EQ(j.DBEdt_HistoricoDevolucaoSaida->text(), QStringLiteral("10"));
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// ---- delete ----

TEST_F(Detalhe, DeleteAsksAndRefusesAnAssessmentClosedInTheDatabase)
{
    // The refusal is compared character by character, the carriage return included.
    const QString fechado = texto("Operação não permitida! \r O Regsitro de Apuração está fechado.");
    struct Caso {
        const char* nome;
        int id;
        int resposta;
        bool fechaNoBanco;  // closed by another workstation after the list was read
        bool apagado;
    };
    // The order matters: the last case really deletes assessment 10, which the first two need. The
    // second and third separate a closing known only to the database from one the list had already
    // read.
    const Caso casos[] = {
        {"no", 10, ui::mrNo, false, false},
        {"closed in the database", 10, ui::mrYes, true, false},
        {"closed in the list", 1, ui::mrYes, false, false},
        {"yes", 10, ui::mrYes, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        erros.clear();
        // Assessment 1 belongs to company 5 and 10 to company 123, and the list shows one company
        // at a time.
        abre(c.id == 1 ? 5 : 123);
        vaiPara(c.id);
        // The closing is written after the list was read and the row selected. The row in memory
        // still looks open, so the deletion has to ask the database.
        if (c.fechaNoBanco)
            exec(QStringLiteral("update torva_fis.apuracao_icms set usuario_fechamento = 'OUTRO', "
                                "data_fechamento = localtimestamp(0) where id_apuracao_icms = %1").arg(c.id));
        script.Clear();
        // The answer is queued before the click, because the question appears while the click is
        // being handled.
        script.Answer(c.resposta);
        ui::Run([&] { w->B_Exclui->Click(); });
        ASSERT_GE(script.Log().size(), 1u);
        EXPECT_EQ(script.Log().front().text, QStringLiteral("Deseja excluir registro?"));
        // Whatever the outcome, deletion must leave no open transaction and no pending change in
        // the list; either would leak into the next operation.
        EXPECT_FALSE(link->InTransaction());
        EXPECT_FALSE(w->MainTable.UpdatesPending());
        const QString nobanco = valor(QStringLiteral("select count(*) from torva_fis.apuracao_icms where id_apuracao_icms = %1").arg(c.id));
        EXPECT_EQ(nobanco, c.apagado ? QStringLiteral("0") : QStringLiteral("1"));
        // A refusal means that the user said yes and the row is still there. Answering no also
        // keeps the row but must raise no error.
        const bool recusado = c.resposta == ui::mrYes && !c.apagado;
        EXPECT_EQ(erros, recusado ? QStringList{fechado} : QStringList{});
        // Reopens the row, since the final case has to be able to delete it.
        if (c.fechaNoBanco)
            exec(QStringLiteral("update torva_fis.apuracao_icms set usuario_fechamento = null, data_fechamento = null "
                                "where id_apuracao_icms = %1").arg(c.id));
        w.reset();
    }
    // Committed: another connection no longer sees it.
    testsupport::TestDatabase* base = db.get();
    // A second connection sees committed data only. Had the deletion been left uncommitted, this
    // count would still be 1. The result and the connection belong to this test, so both are
    // released here.
    PGconn* outra = base->connect();
    PGresult* r = PQexec(outra, "select count(*) from torva_fis.apuracao_icms where id_apuracao_icms = 10");
    EXPECT_STREQ(PQgetvalue(r, 0, 0), "0");
    PQclear(r);
    PQfinish(outra);
}

// ---- save ----

TEST_F(Detalhe, GravaSavesAndClosesAndTheNameIsKept)
{
    // Saves through the button, reads the database, then opens the record again to show that the
    // saved name is loaded and that an unwanted change can be dropped.
    abre();
    altera(2, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        ativa(j);
        j.DBEdit2->setFocus();
        j.DBEdit2->selectAll();
        // Real key presses, so that the edit's own path to the field is used, unlike the direct
        // field change made further down.
        QTest::keyClicks(j.DBEdit2, QStringLiteral("ANA NOVA CONTADORA"));
        j.B_Grava->Click();
        EXPECT_FALSE(j.isVisible());
    });
    // Read from the database rather than from the window, because the edit would show the new name
    // even if nothing had been saved.
    EXPECT_EQ(valor(QStringLiteral("select nome_contador from torva_fis.apuracao_icms where id_apuracao_icms = 2")),
              QStringLiteral("ANA NOVA CONTADORA"));
    // Opened again, the name is there; a change left with "&Sair" asks and, answered No, is lost.
    altera(2, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        EXPECT_EQ(j.DBEdit2->text(), QStringLiteral("ANA NOVA CONTADORA"));
        campo("NOME_CONTADOR").SetString(QStringLiteral("OUTRO NOME"));
        script.Clear();
        // Queued before the click on "&Sair", which asks about the pending change. With No the
        // window closes and the change is dropped.
        script.Answer(ui::mrNo);
        j.B_Sair->Click();
        EXPECT_EQ(script.Messages(), QStringList{QStringLiteral("Dados alterados. Deseja gravar o registro?")});
        EXPECT_FALSE(j.isVisible());
    });
    EXPECT_EQ(valor(QStringLiteral("select nome_contador from torva_fis.apuracao_icms where id_apuracao_icms = 2")),
              QStringLiteral("ANA NOVA CONTADORA"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// The header is loaded while open, then closed by somebody else. Saving must notice that the row
// has changed and write nothing, or the old empty closing fields could overwrite the new ones.
TEST_F(Detalhe, AStaleHeaderCannotUndoAnotherWorkstationsClosing)
{
    abre();
    altera(2, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        // Puts the record into editing with a real change, so that the save has something to
        // write.
        campo("NOME_CONTADOR").SetString(QStringLiteral("MUDADO AQUI"));
        // Another workstation closes the assessment meanwhile.
        db->exec("update torva_fis.apuracao_icms set usuario_fechamento = 'OUTRO', "
                 "data_fechamento = '2024-05-01 10:00:00' where id_apuracao_icms = 2");
        // The save is cut short, the window stays open and the record stays in editing, so the
        // user's text is not lost. The transaction must be gone, or its locks would remain.
        EXPECT_FALSE(ui::Run([&] { j.B_GravaClick(); }));
        EXPECT_TRUE(j.isVisible());
        EXPECT_EQ(w->MainTable.State(), sql::DataSetState::Edit);
        EXPECT_FALSE(link->InTransaction());
    });
    // Exactly one error is asserted before the first entry is read, since the list could be empty.
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].contains(texto("alterado ou excluído por outro usuário"))) << erros[0].toStdString();
    // Joins three columns in one value. The closing of the other workstation is intact and the
    // accountant's name is the old one, so the whole update was refused and not just part of it.
    EXPECT_EQ(valor(QStringLiteral("select usuario_fechamento || ' ' || data_fechamento || ' ' || nome_contador "
                                   "from torva_fis.apuracao_icms where id_apuracao_icms = 2")),
              QStringLiteral("OUTRO 2024-05-01 10:00:00 MARIA CONTADORA"));
}

// The checks made by the list on saving also point to a control of this window. Each case prepares
// a row that one check refuses, then looks at the message, the tab and the focus.
TEST_F(Detalhe, AListRefusalFocusesTheControlHere)
{
    struct Caso {
        // Run before the list is read, so the refused data is already in the loaded row.
        const char* preparo;
        const char* mensagem;
        const char* controle;
        bool outraPagina;  // saved from another tab: the list brings "Parâmetros" back
    };
    const Caso casos[] = {
        {"update torva_fis.apuracao_icms set id_entidade_escritorio = 502 where id_apuracao_icms = 2",
         "Escritório de Contabilidade não cadastrado como fornecedor. Por favor verifique!", "edtEscritorioContabilidade", false},
        {"update torva_fis.apuracao_icms set devolucao_saida_debito_e110 = 1, gera_registro_c197 = 1, "
         "id_historico_icms = null where id_apuracao_icms = 2",
         "O Histórico da Devoluções de Saída deve ser informado.", "DBEdt_HistoricoDevolucaoSaida", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.controle);
        exec(QString::fromUtf8(c.preparo));
        abre();
        altera(2, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
            ativa(j);
            if (c.outraPagina)
                j.PageControl1->SetActivePage(j.TabSheet4);
            // Focus starts on a control that neither case expects, so the final focus check cannot
            // pass by accident.
            j.DBEdit2->setFocus();
            script.Clear();
            EXPECT_FALSE(ui::Run([&] { j.B_GravaClick(); }));
            EXPECT_EQ(script.Messages(), QStringList{texto(c.mensagem)});
            EXPECT_TRUE(j.isVisible());
            EXPECT_EQ(j.PageControl1->currentWidget(), j.TbsParametros);
            // Asserted before its name is read, because Qt returns null when no widget has the
            // focus.
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.controle));
        });
        w.reset();
        // The set-up is run again so that the second case does not start from the row changed by
        // the first.
        ApuracaoTeste::SetUp();
    }
}

TEST_F(Detalhe, NovoTakesTheServersMonthWithoutOfficeOrActivity)
{
    abre();
    // Today is asked of the database server, because the new period comes from its clock and this
    // computer's may differ.
    const QDate hoje = QDate::fromString(valor(QStringLiteral("select to_char(localtimestamp, 'YYYY-MM-DD')")), Qt::ISODate);
    altera(2, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        // "Novo" is pressed inside a record that is already open, so the office and activity of
        // assessment 2 must not carry over to the new one.
        j.B_Novo->Click();
        EXPECT_EQ(w->MainTable.State(), sql::DataSetState::Insert);
        EXPECT_EQ(campo("DATA_INICIAL").AsDate(), QDate(hoje.year(), hoje.month(), 1));
        // daysInMonth() gives the month's last day, so the expectation also holds in February of a
        // leap year.
        EXPECT_EQ(campo("DATA_FINAL").AsDate(), QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
        EXPECT_TRUE(campo("ID_ENTIDADE_ESCRITORIO").IsNull());
        EXPECT_TRUE(j.edtEscritorioContabilidade->text().isEmpty());
        // Minus one means that no activity is selected, which differs from the first activity, 0.
        EXPECT_EQ(j.rgpAtividade->ItemIndex(), -1);
        EXPECT_TRUE(j.isVisible());
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Detalhe, WithoutUpdateRightTheRecordIsReadOnly)
{
    // The rights are set before the windows are created, so that the record window opens under
    // them.
    direitos(0, 1, 0);
    abre();
    altera(2, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        ativa(j);
        QApplication::processEvents();
        EXPECT_TRUE(j.DBEdit2->isReadOnly());
        // Assessment 2 is open, so these controls are locked by the missing right and not by the
        // closed state.
        EXPECT_TRUE(j.dtpDataInicial->isReadOnly());
        EXPECT_TRUE(j.chkRegistro1400->ReadOnly());
        EXPECT_FALSE(j.B_Grava->isEnabled());
        EXPECT_FALSE(j.b_entidade->isEnabled());
        // A closed assessment keeps this button enabled; without the right to update it is
        // disabled as well.
        EXPECT_FALSE(j.BTN_Informacao->isEnabled());
        script.Clear();
        j.B_Sair->Click();
        // Nothing could be changed, so leaving must not ask whether to save.
        EXPECT_TRUE(script.Log().empty());
    });
    EXPECT_EQ(valor(QStringLiteral("select nome_contador from torva_fis.apuracao_icms where id_apuracao_icms = 2")),
              QStringLiteral("MARIA CONTADORA"));
}

// At its default size the window fits a 1366×768 screen and its "Fechamento" tab shows whole,
// the group "Arquivos" and the stamp of the last generation included; a size and position that
// the user gives it are kept for the next run.
TEST_F(Detalhe, DefaultSizeShowsTheWholeClosingTabAndTheUsersSizeIsKept)
{
    // A size saved by an earlier run would replace the default one, so it is removed first.
    ui::WindowSettings().remove(QStringLiteral("F_ApuracaoIcmsIPIDetalhe"));
    abre();
    altera(2, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        EXPECT_FALSE(j.RestoredGeometry());
        // The offscreen platform gives a maximised window its screen's size: back to the window's own.
        j.setWindowState(Qt::WindowNoState);
        j.resize(TF_ApuracaoIcmsIPIDetalhe::TamanhoInicial());
        QApplication::processEvents();
        // Qt enlarges a window to the minimum its layout needs. An unchanged size therefore shows
        // that the contents fit the default.
        EXPECT_EQ(j.size(), TF_ApuracaoIcmsIPIDetalhe::TamanhoInicial()) << "no control asks for more";
        EXPECT_LE(j.width(), 1366);
        EXPECT_LE(j.height(), 768 - 30) << "room for the title bar";
        j.PageControl1->SetActivePage(j.TabSheet4);
        QApplication::processEvents();
        auto* rolagem = j.findChild<QScrollArea*>(QStringLiteral("sbxFechamento"));
        ASSERT_NE(rolagem, nullptr);
        // Global coordinates let widgets with different parents be compared with the visible part
        // of the scroll area.
        const QRect visivel(rolagem->viewport()->mapToGlobal(QPoint(0, 0)), rolagem->viewport()->size());
        for (QWidget* c : std::initializer_list<QWidget*>{j.gbArquivos, j.lblUltimaApuracao, j.dbtDataApuracao,
                                                          j.dbtUsuarioApuracao, j.btnApurar, j.btnReabrir}) {
            SCOPED_TRACE(c->objectName().toStdString());
            const QRect onde(c->mapToGlobal(QPoint(0, 0)), c->size());
            // Only the left and right edges are compared; a control may still need vertical
            // scrolling.
            EXPECT_LE(onde.right(), visivel.right());
            EXPECT_GE(onde.left(), visivel.left());
        }
        EXPECT_FALSE(rolagem->horizontalScrollBar()->isVisible());
        grava(j, "apuracao-detalhe-fechamento-tamanho-inicial");
        // An empty due date's calendar opens at the assessment's month, not today's.
        ASSERT_TRUE(j.ddeDataVencimentoIcms->IsEmpty());
        // Enabled by hand, so that the calendar can be opened whatever state the record gave the
        // field.
        j.ddeDataVencimentoIcms->setEnabled(true);
        j.ddeDataVencimentoIcms->DropDown();
        auto* calendario = j.ddeDataVencimentoIcms->findChild<QCalendarWidget*>(QStringLiteral("calendario"));
        ASSERT_NE(calendario, nullptr);
        // The period of assessment 2 is February 2020, so an empty date opens there and the user
        // need not page back from today.
        EXPECT_EQ(std::make_pair(calendario->yearShown(), calendario->monthShown()), std::make_pair(2020, 2));
        // The calendar's parent is its popup; closing it leaves nothing open over the window for
        // the rest of the test.
        qobject_cast<QWidget*>(calendario->parent())->close();
    });
    // A closed assessment at the default size: no label of "Fechamento" is cut ("Detalhe").
    altera(1, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        j.setWindowState(Qt::WindowNoState);
        j.resize(TF_ApuracaoIcmsIPIDetalhe::TamanhoInicial());
        j.PageControl1->SetActivePage(j.TabSheet4);
        QApplication::processEvents();
        auto* rolagem = j.findChild<QScrollArea*>(QStringLiteral("sbxFechamento"));
        const QRect visivel(rolagem->viewport()->mapToGlobal(QPoint(0, 0)), rolagem->viewport()->size());
        // Counts the labels that were really measured. The loop skips many, and without the count
        // it could pass after checking none.
        int vistos = 0;
        for (QLabel* l : j.TabSheet4->findChildren<QLabel*>()) {
            // Labels that are hidden, empty or in a window not on screen cannot look cut, so they
            // are not measured.
            if (!l->isVisibleTo(&j) || l->text().isEmpty() || !l->window()->isVisible())
                continue;
            if (l->parentWidget() && !l->parentWidget()->isVisible())
                continue;
            SCOPED_TRACE(l->objectName().toStdString() + " " + l->text().toStdString());
            const QRect onde(l->mapToGlobal(QPoint(0, 0)), l->size());
            EXPECT_LE(onde.right(), visivel.right());
            // The label must be as wide as its text, with one pixel allowed for rounding: a text
            // 80 pixels wide needs at least 79.
            EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()) - 1);
            ++vistos;
        }
        EXPECT_GT(vistos, 20);
        grava(j, "apuracao-detalhe-fechada-tamanho-inicial");
        // Stands for the user moving and resizing the window. It is the last step before leaving
        // the record, so this is the geometry to be kept.
        j.setGeometry(40, 30, 1200, 640);
        QApplication::processEvents();
    });
    // A new run: the list and its record window are created anew.
    w.reset();
    abre();
    altera(2, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        // The flag separates a restored geometry from a default that happens to match; at the
        // start of the test it was false.
        EXPECT_TRUE(j.RestoredGeometry());
        EXPECT_EQ(j.geometry(), QRect(40, 30, 1200, 640));
    });
    // Removes the kept size again, so that later runs open at the default.
    ui::WindowSettings().remove(QStringLiteral("F_ApuracaoIcmsIPIDetalhe"));
}
