// The Sintegra window offscreen: the GRF box and its forcing, the base date of "Tipo 74", the
// resets of each show, one run per click while a run is active, the completion message, the
// "&Inconsistência" button and the exporter's entry answering whether the file was written.
#include "SintegraTeste.h"

#include "U_Fabricas.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <QApplication>

namespace {

// Drives the export window offscreen: each test builds a window, works its controls as a user
// would, and checks control states, recorded messages and the files on disk. SetUp replaces the
// error display and the file opener with hooks that only record, so a failure or an opened file
// becomes a list entry to compare. Runs go through B_Visualiza, whose outcome is read from the
// dialogs, the error list, ArquivoGravado and the file itself. The runs read the database prepared
// by the base fixture, so SintegraTeste::SetUp must come first.
class JanelaSintegra : public SintegraTeste {
protected:
    void SetUp() override
    {
        SintegraTeste::SetUp();
        erros.clear();
        ui::SetErrorHook([this](const std::exception& e) { erros << ui::ExceptionText(e); });
        abertos.clear();
        TF_ExportacaoSintegra::AbreArquivo = [this](const QString& c) { abertos << c; };
    }
    // Both hooks hold a pointer to this fixture and outlive it unless cleared. gtest destroys the
    // fixture after each test, so a later error would write through a dangling pointer.
    void TearDown() override
    {
        ui::SetErrorHook({});
        TF_ExportacaoSintegra::AbreArquivo = {};
    }
    // Company 10 in January 2024 is the data behind the golden file sintegra-ambos.txt. The fields
    // are filled before FormShow, which the tests call themselves because the window is not really
    // shown here.
    std::unique_ptr<TF_ExportacaoSintegra> abre(int empresa = 10)
    {
        auto w = std::make_unique<TF_ExportacaoSintegra>(nullptr);
        w->v_empresa = empresa;
        w->v_data_inicial = QDate(2024, 1, 1);
        w->v_data_final = QDate(2024, 1, 31);
        w->v_arquivo = caminho(QStringLiteral("sintegra.txt"));
        w->v_uf_empresa = QStringLiteral("SP");
        w->FormShow();
        return w;
    }
    // Flips the state first, so that the handler sees the new value as it would after a real
    // click.
    static void clica(ui::CheckBox* c)
    {
        c->SetChecked(!c->Checked());
        ui::Run([c] { c->OnClick(); });
    }

    // Records the text of each dialog instead of waiting for a user; OnModal supplies what happens
    // inside a modal window.
    ui::DialogScript dialogos;
    // Texts of the exceptions that reached the error hook. An empty list shows that a run was not
    // stopped by an exception.
    QStringList erros;
    // Paths the window asked to open, in order.
    QStringList abertos;
};

}  // namespace

TEST_F(JanelaSintegra, InitialStatesAndTheResetsOfEachShow)
{
    auto w = abre();
    EXPECT_EQ(w->Caption(), u"Sintegra");
    EXPECT_EQ(w->B_Visualiza->Caption(), u"&Gerar Arquivo");
    EXPECT_EQ(w->B_Visualiza->Hint(), u"Gera o arquivo");
    // The tests ask isHidden() because isVisible() is false for every child of a window that is
    // not shown, whatever the child's own setting.
    EXPECT_TRUE(w->B_Imprime->isHidden());
    EXPECT_EQ(w->tpArquivo->Items(), (QStringList{"Entrada", "Saída", "Ambos"}));
    // Index 2 is "Ambos": inputs and outputs together.
    EXPECT_EQ(w->tpArquivo->ItemIndex(), 2);
    EXPECT_EQ(w->rdgCodigoOperacao->ItemIndex(), 2);
    EXPECT_EQ(w->ComboBox1->Text(), u"1 - Normal");
    EXPECT_FALSE(w->CheckBox1->Checked());
    EXPECT_TRUE(w->Edit_Data_Base->isHidden());
    EXPECT_TRUE(w->b_Inconsistencia->isHidden());
    EXPECT_TRUE(w->b_Inconsistencia->font().bold());

    // Each control is moved away from its initial state first; otherwise the checks after the
    // second FormShow would pass even if it reset nothing.
    w->ComboBox1->SetItemIndex(1);
    w->b_Inconsistencia->setVisible(true);
    clica(w->CheckBox2);
    EXPECT_FALSE(w->Edit_Data_Base->isHidden());
    w->FormShow();
    EXPECT_EQ(w->ComboBox1->ItemIndex(), 0);
    EXPECT_TRUE(w->b_Inconsistencia->isHidden());
    EXPECT_FALSE(w->CheckBox2->Checked());
    EXPECT_TRUE(w->Edit_Data_Base->isHidden());
    EXPECT_TRUE(w->Label7->isHidden());

    // Options as the run binds them.
    w->tpArquivo->SetItemIndex(0);
    w->rdgCodigoOperacao->SetItemIndex(0);
    w->ComboBox1->SetItemIndex(1);
    const TOpcoesSintegra o = w->Opcoes();
    // Index 0 is "Entrada", so outputs are off and inputs on.
    EXPECT_EQ(o.saida(), u"N");
    EXPECT_EQ(o.entrada(), u"S");
    // The two codes below are one above the index chosen: index 0 gives 1 here, and index 1 gives
    // FINALIDADE 2.
    EXPECT_EQ(o.ident_natureza, 1);
    EXPECT_EQ(o.FINALIDADE, 2);
}

TEST_F(JanelaSintegra, TheGRFBoxForcesAndReleasesTheOtherOptions)
{
    {
        auto w = abre();
        EXPECT_FALSE(w->CheckBox3->isHidden());
        // Turns "Tipo 74" on and shows its date, so that the GRF box has something to undo.
        clica(w->CheckBox2);
        w->tpArquivo->SetItemIndex(2);
        clica(w->CheckBox3);
        EXPECT_FALSE(w->CheckBox2->Checked());
        EXPECT_FALSE(w->CheckBox2->isEnabled());
        EXPECT_TRUE(w->Edit_Data_Base->isHidden());
        EXPECT_TRUE(w->CheckBox1->Checked());
        EXPECT_FALSE(w->CheckBox1->isEnabled());
        EXPECT_EQ(w->tpArquivo->ItemIndex(), 0);
        EXPECT_FALSE(w->tpArquivo->isEnabled());
        // Releasing the box only enables the controls again. The forced values stay: CheckBox1
        // remains checked and the file type remains at index 0, not the 2 chosen before.
        clica(w->CheckBox3);
        EXPECT_TRUE(w->CheckBox2->isEnabled());
        EXPECT_TRUE(w->CheckBox1->isEnabled());
        EXPECT_TRUE(w->CheckBox1->Checked());
        EXPECT_EQ(w->tpArquivo->ItemIndex(), 0);
        EXPECT_TRUE(w->tpArquivo->isEnabled());
    }
    // No category flagged for GRF: no box.
    exec(QStringLiteral("update torva_mat.categoria_nota_entrada set registro_88_grf = 0"));
    // A new window is needed to see the changed categories.
    auto w = abre();
    EXPECT_TRUE(w->CheckBox3->isHidden());
    EXPECT_FALSE(w->Opcoes().Tipo88GRF);
}

TEST_F(JanelaSintegra, TheBaseDateOfTipo74IsRequired)
{
    auto w = abre();
    // Earlier content in the target shows that the refusal comes before the file is touched.
    poe(caminho(QStringLiteral("sintegra.txt")), "ANTERIOR");
    clica(w->CheckBox2);
    w->Edit_Data_Base->Clear();
    w->B_Visualiza->click();
    EXPECT_EQ(dialogos.Messages(), QStringList{"Informe a Data Base do inventário para gerar o Tipo 74!"});
    EXPECT_EQ(dialogos.Last().type, ui::MsgType::Warning);
    // The missing date is answered by a warning dialog, not by an exception, so the error hook
    // stays silent.
    EXPECT_EQ(erros, QStringList());
    EXPECT_EQ(le(caminho(QStringLiteral("sintegra.txt"))), "ANTERIOR");
    EXPECT_FALSE(w->ArquivoGravado);
}

namespace {

// A window whose run clicks the button again from inside (a second click while the first runs).
class JanelaReentrante : public TF_ExportacaoSintegra {
public:
    using TF_ExportacaoSintegra::TF_ExportacaoSintegra;
    // Counts the runs created, so a second click that got through would show as 2 or more.
    int execucoes = 0;

protected:
    class Execucao : public TExecucaoSintegra {
    public:
        Execucao(sql::Database& b, const TOpcoesSintegra& o, JanelaReentrante& j) : TExecucaoSintegra(b, o), j_(j) {}

    protected:
        // This step is called from within the run, so the click arrives while the first click's
        // handler is still on the stack. If it were accepted, the new run would click again in
        // turn.
        void Registro61() override { j_.B_Visualiza->click(); }
        JanelaReentrante& j_;
    };
    std::unique_ptr<TExecucaoSintegra> CriaExecucao(sql::Database& b, const TOpcoesSintegra& o) override
    {
        ++execucoes;
        return std::make_unique<Execucao>(b, o, *this);
    }
};

}  // namespace

TEST_F(JanelaSintegra, OneRunPerClickAndTheInconsistencyButton)
{
    JanelaReentrante w(nullptr);
    w.v_empresa = 10;
    w.v_data_inicial = QDate(2024, 1, 1);
    w.v_data_final = QDate(2024, 1, 31);
    w.v_arquivo = caminho(QStringLiteral("sintegra.txt"));
    w.FormShow();
    // Without this the run writes no type 54 lines, so neither the golden file nor the side file
    // opened below would match.
    w.CheckBox1->SetChecked(true);
    w.B_Visualiza->click();
    EXPECT_EQ(w.execucoes, 1);
    EXPECT_EQ(erros, QStringList());
    EXPECT_EQ(dialogos.Messages(), QStringList{"Processamento Concluído!"});
    EXPECT_TRUE(w.ArquivoGravado);
    EXPECT_EQ(le(w.v_arquivo), dourado("sintegra-ambos.txt"));
    EXPECT_FALSE(w.b_Inconsistencia->isHidden());

    // The button opens each side file that exists and names the one that does not, in order.
    dialogos.Clear();
    w.b_Inconsistencia->click();
    EXPECT_EQ(abertos, QStringList{caminho(ArquivoInconsistencia54)});
    EXPECT_EQ(dialogos.Messages(), QStringList{"Arquivo de Inconsistência do Registro71 não encontrado!"});

    // The reverse case: only the type 71 file exists now, so the message names 54.
    QFile::remove(caminho(ArquivoInconsistencia54));
    poe(caminho(ArquivoInconsistencia71), "X\r\n");
    abertos.clear();
    dialogos.Clear();
    w.b_Inconsistencia->click();
    EXPECT_EQ(abertos, QStringList{caminho(ArquivoInconsistencia71)});
    EXPECT_EQ(dialogos.Messages(), QStringList{"Arquivo de Inconsistência do Registro54 não encontrado!"});

    // With neither file left nothing is opened, and the two messages come in the order 54, 71.
    QFile::remove(caminho(ArquivoInconsistencia71));
    abertos.clear();
    dialogos.Clear();
    w.b_Inconsistencia->click();
    EXPECT_EQ(abertos, QStringList());
    EXPECT_EQ(dialogos.Messages(), (QStringList{"Arquivo de Inconsistência do Registro54 não encontrado!",
                                                "Arquivo de Inconsistência do Registro71 não encontrado!"}));
}

TEST_F(JanelaSintegra, TheEntryAnswersWhetherTheFileWasWritten)
{
    TContextoApuracao contexto;
    TCamposSintegra campos{10, QDate(2024, 1, 1), QDate(2024, 1, 31), caminho(QStringLiteral("sintegra.txt")),
                           QStringLiteral("SP")};
    RegistraExportacaoSintegra();
    auto entrada = Fabricas::Busca<TExportacaoSintegra>(QStringLiteral("TF_ExportacaoSintegra"));
    // A failed run shows its cause in the error window, never the completion message.
    campos.v_empresa = 40;
    // The script runs while the entry's window is modal. It must close the window, or the entry
    // would not return.
    dialogos.OnModal([](ui::Form& f) {
        auto& w = static_cast<TF_ExportacaoSintegra&>(f);
        w.B_Visualiza->click();
        w.Close();
    });
    EXPECT_FALSE(entrada(nullptr, contexto, campos));
    // An assertion that stops the test, because the next line reads erros[0].
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].startsWith(u"Registro 50 (nota 401"));
    EXPECT_EQ(dialogos.Messages(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(campos.v_arquivo));

    // The same entry then succeeds for company 10, so the earlier refusal leaves nothing behind
    // that changes the answer.
    campos.v_empresa = 10;
    dialogos.OnModal([](ui::Form& f) {
        auto& w = static_cast<TF_ExportacaoSintegra&>(f);
        w.B_Visualiza->click();
        w.Close();
    });
    EXPECT_TRUE(entrada(nullptr, contexto, campos));
    EXPECT_EQ(dialogos.Messages(), QStringList{"Processamento Concluído!"});
    confere(le(campos.v_arquivo));
}
