// The GIA window offscreen: the groups each state sees, the substituted return's group, the year
// and month edits, the month check of MS and the generate button's guard.
#include "GIATeste.h"

#include "ui/Controls.h"
#include "ui/SpinEdit.h"

#include <QApplication>
#include <QFileInfo>

namespace {

// Opens real windows without a screen. The test owns the window through the unique_ptr, while
// F_ExportacaoNovaGIA holds a plain pointer to the same object.
class GIAJanela : public GIATeste {
protected:
    // A window of the company shown offscreen, held in the window variable as the entry does.
    std::unique_ptr<TF_ExportacaoNovaGIA> janela(int empresa)
    {
        auto w = std::make_unique<TF_ExportacaoNovaGIA>(nullptr);
        F_ExportacaoNovaGIA = w.get();
        w->v_empresa = empresa;
        // Company, period and path are set before Show, so whatever the window prepares on showing
        // already finds them.
        w->v_data_inicial = QDate(2024, 1, 1);
        w->v_data_final = QDate(2024, 1, 31);
        w->v_arquivo = caminho(QStringLiteral("GIA.txt"));
        w->Show();
        // Handles the pending show and layout events before a test reads heights or visibility.
        QApplication::processEvents();
        return w;
    }
    // The window is destroyed at the end of the test body, before this runs. Without the reset the
    // global would keep pointing at a dead window.
    void TearDown() override { F_ExportacaoNovaGIA = nullptr; }
};

TEST_F(GIAJanela, EachStateSeesItsGroups)
{
    // One company per state. identificacao is checked on Panel7, motivo on Panel6 and outras on
    // Panel1.
    struct Caso {
        const char* nome;
        int empresa;
        bool identificacao, motivo, outras;
        QStringList tipos;
    } casos[] = {
        {"MT: reason and other information", 70, true, true, true, {QStringLiteral("1 - Normal"), QStringLiteral("2 - Substitutiva")}},
        {"MS: neither", 60, true, false, false, {QStringLiteral("1 - Normal"), QStringLiteral("3 - Retificadora")}},
        {"SP: no group at all", 50, false, false, false, {QStringLiteral("1 - Normal"), QStringLiteral("2 - Substitutiva")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Declared before the window, so it is destroyed after it.
        ui::DialogScript script;
        auto w = janela(c.empresa);
        EXPECT_EQ(w->Caption(), QStringLiteral("Gera arquivo GIA"));
        EXPECT_EQ(w->B_Imprime->Caption(), QStringLiteral("&Gerar Arquivo"));
        EXPECT_EQ(w->B_Imprime->Hint(), QStringLiteral("Gerar o arquivo GIA"));
        EXPECT_TRUE(w->B_Visualiza->isHidden());
        EXPECT_EQ(w->Panel7->isVisibleTo(w.get()), c.identificacao);
        EXPECT_EQ(w->Panel6->isVisibleTo(w.get()), c.motivo);
        EXPECT_EQ(w->Panel1->isVisibleTo(w.get()), c.outras);
        EXPECT_TRUE(w->Panel4->isHidden());
        QStringList tipos;
        for (int i = 0; i < w->ComboBox_tipo->count(); ++i)
            tipos << w->ComboBox_tipo->itemText(i);
        EXPECT_EQ(tipos, c.tipos);
        // AlturaBase includes Panel1 and Panel7, so SP loses both heights, MS only that of Panel1,
        // and MT none. Panel6 takes no part: MS hides it and the height does not shrink for it.
        const int semGrupos = w->AlturaBase() - (c.outras ? 0 : w->Panel1->height()) - (c.identificacao ? 0 : w->Panel7->height());
        EXPECT_EQ(w->height(), semGrupos);
    }
}

TEST_F(GIAJanela, TypeThreeShowsTheSubstitutedReturn)
{
    ui::DialogScript script;
    auto w = janela(60);
    // Company 60 opens without Panel1, so its height is already off the starting point.
    const int base = w->AlturaBase() - w->Panel1->height();
    // Indexes start at 0, so 1 is "3 - Retificadora" in the MS list. The handler is called by
    // hand, so the test does not rely on SetItemIndex raising the change.
    w->ComboBox_tipo->SetItemIndex(1);
    w->ComboBox_tipoChange();
    EXPECT_FALSE(w->Panel4->isHidden());
    EXPECT_EQ(w->height(), base + w->Panel4->height());
    w->ComboBox_tipo->SetItemIndex(0);
    w->ComboBox_tipoChange();
    EXPECT_TRUE(w->Panel4->isHidden());
    EXPECT_EQ(w->height(), base);
    EXPECT_EQ(TF_ExportacaoNovaGIA::Codigo(w->CB_Justif_Codigo), QStringLiteral("1"));
}

TEST_F(GIAJanela, YearAndMonthEdits)
{
    ui::DialogScript script;
    auto w = janela(60);
    // The expected prefixes come from the clock, so the test holds in later years: 2024 gives "20"
    // and "2".
    const QString seculo = QString::number(QDate::currentDate().year()).left(2);
    const QString milenio = QString::number(QDate::currentDate().year()).left(1);
    EXPECT_EQ(w->edtAnoSubstituida->Text(), QString::number(QDate::currentDate().year()));
    EXPECT_EQ(w->cxSEMesMudanca->Text(), QStringLiteral("%1").arg(QDate::currentDate().month(), 2, 10, QLatin1Char('0')));

    // Two or three digits are completed from the front of the current year, while one digit or a
    // full year stays as typed. In 2024 both "24" and "024" become "2024".
    struct Ano {
        const char* digitado;
        QString fica;
    } anos[] = {{"24", seculo + QStringLiteral("24")}, {"024", milenio + QStringLiteral("024")}, {"2023", QStringLiteral("2023")},
                {"7", QStringLiteral("7")}};
    for (const Ano& a : anos) {
        SCOPED_TRACE(a.digitado);
        for (ui::SpinEdit* e : {w->edtAnoSubstituida, w->cxSEAnoMudanca}) {
            e->SetText(QString::fromLatin1(a.digitado));
            e->DoExit();
            EXPECT_EQ(e->Text(), a.fica);
        }
    }

    // A full edit takes no further digit unless its text is selected.
    w->edtAnoSubstituida->SetText(QStringLiteral("2024"));
    w->edtAnoSubstituida->Type(QStringLiteral("5"));
    EXPECT_EQ(w->edtAnoSubstituida->Text(), QStringLiteral("2024"));
    w->edtAnoSubstituida->selectAll();
    w->edtAnoSubstituida->Type(QStringLiteral("1"));
    EXPECT_EQ(w->edtAnoSubstituida->Text(), QStringLiteral("1"));
    for (ui::SpinEdit* m : {w->cxSEMesISubstituida, w->cxSEMesFSubstituida, w->cxSEMesMudanca}) {
        m->SetText(QStringLiteral("12"));
        // With the cursor after the second digit, an accepted "3" would show as "123".
        m->setCursorPosition(2);
        m->Type(QStringLiteral("3"));
        EXPECT_EQ(m->Text(), QStringLiteral("12"));
    }

    // A month outside 1 to 12 is refused with "Mês inválido!" and the last good value stays.
    for (ui::SpinEdit* m : {w->cxSEMesISubstituida, w->cxSEMesFSubstituida, w->cxSEMesMudanca}) {
        // The list is compared whole, so the message of the previous edit must go first.
        script.Clear();
        m->SetValue(4);
        m->SetText(QStringLiteral("13"));
        m->DoExit();
        EXPECT_EQ(script.Messages(), QStringList{QStringLiteral("Mês inválido!")});
        EXPECT_EQ(m->Text(), QStringLiteral("04"));
    }
}

// Panel4 is still hidden here, so the check does not wait for the substituted return to be chosen.
// May to March ends the run by an exception, with no file and the written flag still false.
TEST_F(GIAJanela, FirstMonthAfterTheLastStopsAnMSRun)
{
    ui::DialogScript script;
    auto w = janela(60);
    w->cxSEMesISubstituida->SetValue(5);
    w->cxSEMesFSubstituida->SetValue(3);
    script.Clear();
    EXPECT_THROW(w->B_VisualizaClick(), sql::SilentAbort);
    EXPECT_EQ(script.Messages(), QStringList{QStringLiteral("Mês inicial Substituida deve ser maior que o final!")});
    EXPECT_FALSE(QFileInfo::exists(w->v_arquivo));
    EXPECT_FALSE(w->ArquivoGravado);
}

// Counts its runs and presses the button again inside the first one.
class JanelaContada : public TF_ExportacaoNovaGIA {
public:
    using TF_ExportacaoNovaGIA::TF_ExportacaoNovaGIA;
    void B_VisualizaClick() override
    {
        // Counted before the nested press, so if that press did get through it would see 2 and not
        // press again without end.
        ++execucoes;
        if (execucoes == 1)
            B_Imprime->click();
        TF_ExportacaoNovaGIA::B_VisualizaClick();
    }
    int execucoes = 0;
};

TEST_F(GIAJanela, ADoubleClickRunsOnce)
{
    ui::DialogScript script;
    JanelaContada w(nullptr);
    w.v_empresa = 50;
    w.v_data_inicial = QDate(2024, 1, 1);
    w.v_data_final = QDate(2024, 1, 31);
    w.v_arquivo = caminho(QStringLiteral("GIA.txt"));
    // click() returns after the handler has finished, so the nested press has already been dropped
    // when the counts are read.
    w.B_Imprime->click();
    EXPECT_EQ(w.execucoes, 1);
    EXPECT_TRUE(w.ArquivoGravado);
    EXPECT_EQ(script.Messages(), QStringList{QStringLiteral("Processamento Concluído!")});
}

}  // namespace
