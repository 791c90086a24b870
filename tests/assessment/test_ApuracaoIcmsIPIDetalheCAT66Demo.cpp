// The demo database as a new user meets it: "&Altera" on the São Paulo head office's January
// 2024, tab "Débitos", page "Portaria CAT 66/2018", with the database's own CAT 66 procedure.
#include "TesteJanelas.h"

#include "C_PesquisaGlobal5.h"
#include "U_ApuracaoIcmsIPI.h"
#include "U_ApuracaoIcmsIPIDetalhe.h"
#include "U_Funcoes.h"

#include <QProcess>

// Cadastro inserts nothing, so the rows the test reads come from the generator that SetUpTestSuite
// runs against the suite's database. The searches and the detail window are registered after that,
// and the searches are released before the base class tears down.
class DemoPortariaCAT : public testsupport::TesteJanelas<DemoPortariaCAT> {
public:
    static const char* Cadastro() { return "select 1"; }

protected:
    static void SetUpTestSuite()
    {
        TesteJanelas::SetUpTestSuite();
        // The call blocks until the generator ends and returns its exit code, or a negative value
        // if it could not start or crashed. Any result but 0 ends the set-up here, before anything
        // is registered.
        const int rc = QProcess::execute(QStringLiteral(APURACAO_SOURCE_DIR "/db/demo/generate"),
                                         {QString::fromStdString(db->conninfo()), QStringLiteral("--seed"), QStringLiteral("1"),
                                          QStringLiteral("--from"), QStringLiteral("2024-01"), QStringLiteral("--to"),
                                          QStringLiteral("2024-01")});
        ASSERT_EQ(rc, 0);
        CriaPesquisasGlobais();
        RegistraApuracaoIcmsIPIDetalhe();
    }
    static void TearDownTestSuite()
    {
        LiberaPesquisasGlobais();
        TesteJanelas::TearDownTestSuite();
    }
};

TEST_F(DemoPortariaCAT, HeadOfficeJanuaryLoadsThePageOnce)
{
    const QString id = valor(QStringLiteral("select id_apuracao_icms from torva_fis.apuracao_icms where codigo_empresa = 1 "
                                            "and tipo = 'P' and data_inicial = date '2024-01-01'"));
    TF_ApuracaoIcmsIPI lista;
    lista.Show();
    ASSERT_EQ(lista.EmpresaAtual(), 1);
    ASSERT_TRUE(lista.MainTable.Locate(QStringLiteral("ID_APURACAO_ICMS"), id.toLongLong()));
    ui::DialogScript script;
    bool rodou = false;
    // The handler has to be in place before B_Altera is clicked, because it works on the detail
    // window while that is open. The checks inside it count for nothing if no window appears,
    // which is why rodou is tested at the end.
    script.OnModal([&](ui::Form&) {
        rodou = true;
        auto& j = *static_cast<TF_ApuracaoIcmsIPIDetalhe*>(lista.F_ApuracaoIcmsIPIDetalhe);
        ativa(j);
        j.PageControl1->SetActivePage(j.TabSheet2);
        ASSERT_TRUE(j.pgDebitos->TabVisible(j.TabS_DebitoPortariaCAT));
        bool rotulo = false;
        // The wrapper looks at the label at the moment the query is about to open, then hands over
        // to the handler it replaced. The "or" keeps an early sighting if the query opens more
        // than once.
        auto antes = j.Qr_DebitoPortariaCAT.BeforeOpen;
        j.Qr_DebitoPortariaCAT.BeforeOpen = [&](sql::Query& q) {
            rotulo = rotulo || j.Lbl_DebitoProcessamentoCAT->isVisible();
            antes(q);
        };
        j.pgDebitos->SetActivePage(j.TabS_DebitoPortariaCAT);
        EXPECT_TRUE(rotulo);
        EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(j.Qr_DebitoPortariaCAT.Active());
        EXPECT_GT(j.Qr_DebitoPortariaCAT.RecordCount(), 0);
        // The procedure wrote the month's output adjustments; the page counts them.
        const int ajustes = valor(QStringLiteral("select count(*) from torva_nfe.nota_fiscal_ajuste where id_apuracao_icms = %1 "
                                                 "and tipo_ajuste = 'PC'").arg(id)).toInt();
        EXPECT_GT(ajustes, 0);
        EXPECT_EQ(j.Qr_DebitoPortariaCAT.FieldByName(QStringLiteral("EXITE_C197_D197")).AsInteger(), ajustes);
        // A row with adjustments shows them below.
        ASSERT_TRUE(j.Qr_DebitoPortariaCAT.Locate(QStringLiteral("DIVERGENCIA_PORTARIA_CAT"), QStringLiteral("Sim")));
        EXPECT_GT(j.Qr_DebitoPortariaC197D197.RecordCount(), 0);
        grava(j, "cat66_demo_debitos");
        // Entering again reads nothing.
        int aberturas = 0;
        // This counter stands in for the real handler while the test leaves the page and returns.
        // The saved handler goes back afterwards, since the counter refers to a local variable of
        // this block.
        j.Qr_DebitoPortariaCAT.BeforeOpen = [&](sql::Query&) { ++aberturas; };
        j.pgDebitos->SetActivePage(j.tbsNotasSaidas);
        j.pgDebitos->SetActivePage(j.TabS_DebitoPortariaCAT);
        EXPECT_EQ(aberturas, 0);
        j.Qr_DebitoPortariaCAT.BeforeOpen = antes;
        // The answer is queued only if the record has changes, and before B_Sair is clicked,
        // because the click is what would bring up the question.
        if (RegistroAlterado(&lista.MainTable) || lista.MainTable.UpdatesPending())
            script.Answer(ui::mrNo);
        j.B_Sair->Click();
    });
    ui::Run([&] { lista.B_Altera->Click(); });
    EXPECT_TRUE(rodou);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}
