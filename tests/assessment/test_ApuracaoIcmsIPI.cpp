// The assessment list window: its company list, its list of assessments, a new assessment's
// period and defaults, the checks before the header is stored, and deleting an assessment.
#include "ApuracaoTeste.h"

#include "U_ApuracaoIcmsIPI.h"
#include "U_Fabricas.h"
#include "U_TextoSQL.h"

#include "ui/Controls.h"
#include "sql/UpdateSQL.h"
#include "ui/DBControls.h"

#include <QFormLayout>
#include <QVBoxLayout>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// A record window with the controls the list window's checks reach by name, bound to the list
// window's data source as the real one is.
class TF_DetalheTeste : public TF_DetailGrid5 {
public:
    // The window is a child of the list window, so Qt destroys it with its parent and nothing here
    // deletes it. Only the controls the tests use are built, and each gets an object name because
    // the list window works from names, not from this test type.
    explicit TF_DetalheTeste(TF_ApuracaoIcmsIPI& lista) : TF_DetailGrid5(&lista)
    {
        setObjectName(QStringLiteral("F_ApuracaoIcmsIPIDetalhe"));
        SetCaption(QStringLiteral("Apuração ICMS e IPI - Detalhe"));
        auto* lay = new QVBoxLayout(ClientArea);
        PageControl1 = new ui::PageControl(ClientArea, QStringLiteral("PageControl1"));
        TbsParametros = PageControl1->AddPage(QStringLiteral("TbsParametros"), QStringLiteral("Parâmetros"));
        TabSheet2 = PageControl1->AddPage(QStringLiteral("TabSheet2"), QStringLiteral("Débitos"));
        auto* form = new QFormLayout(TbsParametros);
        DBEdit4 = new ui::DBEdit(TbsParametros, QStringLiteral("DBEdit4"));
        edtEscritorioContabilidade = new ui::DBEdit(TbsParametros, QStringLiteral("edtEscritorioContabilidade"));
        cmbClassificacaoEstabelecimento = new ui::DBComboBox(TbsParametros, QStringLiteral("cmbClassificacaoEstabelecimento"));
        // The first list holds the texts shown and the second the values stored, matched by
        // position: picking the second text stores 1 in EFD_CLAS_ESTAB_IND.
        cmbClassificacaoEstabelecimento->SetItems({QStringLiteral("(00) - Industrial - Transformação"),
                                                   QStringLiteral("(01) - Industrial - Beneficiamento")},
                                                  {QStringLiteral("0"), QStringLiteral("1")});
        // This is a plain check box, left out of the data source loop below. Its state reaches
        // GERA_BLOCO_K only when the save carries it over, which the save tests prove by setting
        // the box and reading the column back from the database.
        chkGeraBlocoK = new ui::CheckBox(TbsParametros, QStringLiteral("chkGeraBlocoK"), QStringLiteral("Gerar Bloco K"));
        DBEdt_HistoricoDevolucaoSaida = new ui::DBEdit(TbsParametros, QStringLiteral("DBEdt_HistoricoDevolucaoSaida"));
        for (ui::DataAware* d : std::initializer_list<ui::DataAware*>{DBEdit4, edtEscritorioContabilidade,
                                                                     cmbClassificacaoEstabelecimento,
                                                                     DBEdt_HistoricoDevolucaoSaida})
            d->SetDataSource(&lista.DS_MainTable);
        DBEdit4->SetDataField(QStringLiteral("CRC_CONTADOR"));
        edtEscritorioContabilidade->SetDataField(QStringLiteral("ID_ENTIDADE_ESCRITORIO"));
        cmbClassificacaoEstabelecimento->SetDataField(QStringLiteral("EFD_CLAS_ESTAB_IND"));
        DBEdt_HistoricoDevolucaoSaida->SetDataField(QStringLiteral("ID_HISTORICO_ICMS"));
        form->addRow(QStringLiteral("CRC"), DBEdit4);
        form->addRow(QStringLiteral("Escritório Contabilidade"), edtEscritorioContabilidade);
        form->addRow(QStringLiteral("Classificação Estabelecimento"), cmbClassificacaoEstabelecimento);
        form->addRow(QString(), chkGeraBlocoK);
        form->addRow(QStringLiteral("Histórico"), DBEdt_HistoricoDevolucaoSaida);
        lay->addWidget(PageControl1);
        // The field sits on the first page, so it can take the focus when the window opens there.
        // The refusal test also uses it as the known place where the focus starts.
        FirstTabField = DBEdit4;
    }

    // These pointers do not own their controls. The controls are deleted through their Qt parents,
    // so they are valid only as long as the window is.
    ui::PageControl* PageControl1;
    QWidget* TbsParametros;
    QWidget* TabSheet2;
    ui::DBEdit* DBEdit4;
    ui::DBEdit* edtEscritorioContabilidade;
    ui::DBComboBox* cmbClassificacaoEstabelecimento;
    ui::CheckBox* chkGeraBlocoK;
    ui::DBEdit* DBEdt_HistoricoDevolucaoSaida;
};

// Fixture for the whole list window. SetUp registers a factory that builds the small record window
// above, abre() creates the list window that uses it, and the tests then act through buttons, the
// chooser and the data set. What happens inside a modal window is queued in script before the
// click that opens it, because that click does not return until the window has closed.
class Lista : public ApuracaoTeste {
public:
    // Besides the framework, tests that loop over cases call this again for each case, without a
    // TearDown in between. It must therefore bring everything back to its starting state itself,
    // including the factory count and the list of owners.
    void SetUp() override
    {
        ApuracaoTeste::SetUp();
        fabricados = 0;
        donos.clear();
        Fabricas::Registra<TFabricaApuracaoIcmsIPIDetalhe>(QStringLiteral("TF_ApuracaoIcmsIPIDetalhe"),
                                                           [this](TF_ApuracaoIcmsIPI& dono) -> TF_DetailGrid5* {
                                                               // Counting here lets a test tell one record window
                                                               // made with the list window from one made anew for
                                                               // each command.
                                                               ++fabricados;
                                                               donos.push_back(&dono);
                                                               return new TF_DetalheTeste(dono);
                                                           });
    }
    void TearDown() override
    {
        // The window goes first, while the database connection and the other things the base class
        // set up still exist. The factory is removed next because its lambda holds this fixture's
        // address, which is no longer valid once the test object is gone.
        w.reset();
        Fabricas::Remove(QStringLiteral("TF_ApuracaoIcmsIPIDetalhe"));
        ApuracaoTeste::TearDown();
    }

    // The list window, shown, standing on its first company.
    TF_ApuracaoIcmsIPI& abre()
    {
        // The new window is fully built before the assignment destroys an old one, so for a moment
        // both exist. Tests that need the old window gone before the new one starts call w.reset()
        // themselves.
        w = std::make_unique<TF_ApuracaoIcmsIPI>();
        w->Show();
        return *w;
    }
    // The cast is unchecked. It holds only while the window was made by the factory registered in
    // SetUp; with that factory removed the pointer is null and this must not be called.
    TF_DetalheTeste& detalhe() { return *static_cast<TF_DetalheTeste*>(w->F_ApuracaoIcmsIPIDetalhe); }
    // Reads or writes the record the data set stands on, or the visited row when called inside
    // VisitRow. Field names are plain ASCII, so Latin-1 conversion is enough.
    sql::Field& campo(const char* nome) { return w->MainTable.FieldByName(QString::fromLatin1(nome)); }
    // The ids of the list in its order.
    QStringList ids()
    {
        // VisitRow makes row i the one that campo() reads while the lambda runs, so the order of
        // the result is the order of the data set and not that of the ids.
        QStringList r;
        for (int i = 0; i < w->MainTable.RecordCount(); ++i)
            w->MainTable.VisitRow(i, [&] { r << campo("ID_APURACAO_ICMS").AsString(); });
        return r;
    }
    // The user picks the company in the chooser.
    void escolheEmpresa(int codigo)
    {
        // Stays -1 when no listed company has the code, which the assertion below turns into a
        // failure. ASSERT leaves only this helper, not the calling test, so the test goes on with
        // the old company after such a failure.
        int i = -1;
        for (int k = 0; k < w->QryEmpresa.RecordCount(); ++k)
            w->QryEmpresa.VisitRow(k, [&] {
                if (w->QryEmpresa.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger() == codigo)
                    i = k;
            });
        ASSERT_GE(i, 0);
        w->cmbEmpresa->setCurrentIndex(i);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex. Without
        // this emit the window would show the new company in the chooser but would not be told to
        // switch.
        emit w->cmbEmpresa->activated(i);
        ASSERT_EQ(w->EmpresaAtual(), codigo);
    }
    static QDate data(const QString& sql)
    {
        // Runs on the program's own connection, so the date is worked out under the same session
        // settings, time zone included, as the window's queries.
        sql::Query q(*link);
        q.SetSQL(sql);
        q.Open();
        return q.Fields(0).AsDate();
    }
    // The first day of the current month by the server's clock. Using the test machine's clock
    // could give another month around a month's end when the two clocks or time zones differ.
    static QDate mesDoServidor() { return data(QStringLiteral("select date_trunc('month', localtimestamp)::date")); }

    // Holds the actions queued for modal windows, the answers to questions, and the messages that
    // were shown, in order.
    ui::DialogScript script;
    std::unique_ptr<TF_ApuracaoIcmsIPI> w;
    int fabricados = 0;
    std::vector<TF_ApuracaoIcmsIPI*> donos;
};

}  // namespace

// ---- what the window lists ----

TEST_F(Lista, CompaniesAreListedOncePerCnpjRegistrationPersonTypeAndState)
{
    abre();
    sql::Query& e = w->QryEmpresa;
    // An assertion and not an expectation, because the loop below visits rows 0 and 1 and needs
    // both to exist.
    ASSERT_EQ(e.RecordCount(), 2);
    struct Esperado {
        const char *codigo, *razao, *razaoSocial, *cgcIe, *qtde, *lista;
    };
    // Companies 5 and 7 share one row: the lower code stands for the group, QTDE_CGC counts 2 and
    // LISTA_EMPRESA names both. In RAZAO the code is filled to two digits, so 5 becomes "05",
    // while 123 is not cut.
    const Esperado esperados[] = {
        {"5", "( 05) ALFA INDÚSTRIA LTDA", "(CNPJ: 11.222.333/0001-81, IE: 110.042.490.114) ALFA INDÚSTRIA LTDA",
         "11.222.333/0001-81 / 110.042.490.114", "2", "5,7"},
        // A code of three digits shows whole.
        {"123", "( 123) BETA COMÉRCIO S/A", "(CNPJ: 44.555.666/0001-99, IE: 096/3376217) BETA COMÉRCIO S/A",
         "44.555.666/0001-99 / 096/3376217", "1", "123"},
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Esperado& x = esperados[i];
        // The fields are compared as text, so the count and the code are checked in the form a
        // user or a later SQL text would get them.
        e.VisitRow(i, [&] {
            EXPECT_EQ(e.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsString(), QString::fromUtf8(x.codigo));
            EXPECT_EQ(e.FieldByName(QStringLiteral("RAZAO")).AsString(), QString::fromUtf8(x.razao));
            EXPECT_EQ(e.FieldByName(QStringLiteral("RAZAO_SOCIAL")).AsString(), QString::fromUtf8(x.razaoSocial));
            EXPECT_EQ(e.FieldByName(QStringLiteral("CGC_IE")).AsString(), QString::fromUtf8(x.cgcIe));
            EXPECT_EQ(e.FieldByName(QStringLiteral("QTDE_CGC")).AsString(), QString::fromUtf8(x.qtde));
            EXPECT_EQ(e.FieldByName(QStringLiteral("LISTA_EMPRESA")).AsString(), QString::fromUtf8(x.lista));
        });
        EXPECT_EQ(w->cmbEmpresa->itemText(i), QString::fromUtf8(x.razaoSocial));
    }
    // The chooser shows the current company.
    EXPECT_EQ(w->cmbEmpresa->currentIndex(), 0);
    EXPECT_EQ(w->EmpresaAtual(), 5);

    // A company the user may not see is not offered; its group's other company is not offered in
    // its place either.
    exec(QStringLiteral("insert into torva.usuario_empresa values (session_user, 123), (session_user, 7)"));
    // The new rights are read by a fresh window. The old one is destroyed first so that nothing of
    // its company list is left when the next one opens.
    w.reset();
    abre();
    // Of the three codes only 123 remains. The user may see 7, but 7 belongs to the group listed
    // under 5, and 5 is not permitted, so the whole group drops out.
    ASSERT_EQ(w->QryEmpresa.RecordCount(), 1);
    EXPECT_EQ(w->EmpresaAtual(), 123);
    EXPECT_TRUE(w->MainTable.IsEmpty());
}

TEST_F(Lista, AssessmentsAreListedNewestFirstWithoutPartialsInTheGridsColumns)
{
    abre();
    EXPECT_EQ(w->Caption(), QStringLiteral("Apuração ICMS e IPI"));
    // Assessment 3 also belongs to company 5 and is newer, but it is the partial one tied to
    // assessment 2, so it must not appear here.
    EXPECT_EQ(ids(), (QStringList{"2", "1"}));

    // The grid's columns as written.
    const std::pair<const char*, const char*> colunas[] = {
        {"ID_APURACAO_ICMS", "Código"},       {"VERSAO_EFD", "Versão EFD"},
        {"DATA_INICIAL", "Data Inicial"},     {"DATA_FINAL", "Data Final"},
        {"DATA_FECHAMENTO", "Data Fechamento"}, {"USUARIO_FECHAMENTO", "Usuário Fechamento"},
    };
    ASSERT_EQ(w->cxGrid1->ColumnCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(w->cxGrid1->Columns(i).FieldName(), QString::fromLatin1(colunas[i].first));
        EXPECT_EQ(w->cxGrid1->Columns(i).Caption(), QString::fromUtf8(colunas[i].second));
        EXPECT_EQ(w->cxGrid1->Columns(i).HeaderAlignment(), Qt::AlignCenter);
    }
    EXPECT_TRUE(w->cxGrid1->ReadOnly());
    EXPECT_TRUE(w->cxGrid1->IncrementalSearch());
    // Row 1 is assessment 1, the older and closed one. It covers both date formats: the period
    // shows days only, the closing shows the time too.
    const QStringList linha1{"1", "014", "01/01/2020", "31/01/2020", "10/02/2020 08:30:00", "FECHADOR"};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(w->cxGrid1->CellText(1, c), linha1[c]) << c;
    // Assessment 2 is still open, so its closing date is null and the cell must be empty text.
    EXPECT_EQ(w->cxGrid1->CellText(0, 4), QString());

    // Only "Novo", "Altera", "Exclui" and "Sair" are offered.
    for (QWidget* b : std::initializer_list<QWidget*>{w->B_Localiza, w->B_Filtro, w->B_Print, w->ToolButton1})
        EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
    // A widget counts as visible only when its window is shown, so the checks for hidden buttons
    // above would pass on an unshown window as well. These positive checks rule that out.
    for (QWidget* b : std::initializer_list<QWidget*>{w->B_Novo, w->B_Altera, w->B_Exclui, w->B_Sair})
        EXPECT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(w->Filtro1->isVisible());
    EXPECT_FALSE(w->Imprime1->isVisible());

    // The office's name comes by its entity id, not by the entity code.
    EXPECT_EQ(campo("NOME").AsString(), QStringLiteral("ESCRITÓRIO CONTÁBIL ALFA"));
    EXPECT_EQ(campo("GERA_BLOCO_1010").AsString(), QStringLiteral("Sim"));
    EXPECT_EQ(campo("DESCRICAO_HISTORICO_ICMS").AsString(), QStringLiteral("DEVOLUÇÃO DE SAÍDA"));
    EXPECT_EQ(campo("VERSAO_PGVAT").AsString(), QStringLiteral("01"));
    EXPECT_EQ(campo("VERSAO_DIEF").AsString(), QStringLiteral("01.00.00"));

    grava(*w, "assessment_list_window");

    // Another company: its list is read; it has none, so nothing to change or delete.
    escolheEmpresa(123);
    EXPECT_TRUE(w->MainTable.IsEmpty());
    EXPECT_FALSE(w->B_Altera->isEnabled());
    EXPECT_FALSE(w->B_Exclui->isEnabled());
    // Going back proves that the list follows the chooser in both directions and that the empty
    // list of company 123 leaves nothing behind.
    escolheEmpresa(5);
    EXPECT_EQ(ids(), (QStringList{"2", "1"}));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// ---- the record window ----

TEST_F(Lista, TheRecordWindowComesFromItsFactoryAndOpensOnTheChosenRow)
{
    abre();
    // The record window is made once, when the list window opens and before any command is given.
    // The assertion also guards donos.front(), which needs at least one entry.
    ASSERT_EQ(fabricados, 1);
    EXPECT_EQ(donos.front(), w.get());
    ASSERT_NE(w->F_ApuracaoIcmsIPIDetalhe, nullptr);
    EXPECT_EQ(w->F_ApuracaoIcmsIPIDetalhe->parent(), w.get());

    std::vector<QString> abertos;
    // Runs while the record window is open. It notes which row is being changed and checks that
    // the data set was already in edit state by then. It presses no button, so the edit ends
    // unsaved and the data set is back in browse state afterwards.
    auto registra = [&](ui::Form& f) {
        EXPECT_EQ(&f, w->F_ApuracaoIcmsIPIDetalhe);
        EXPECT_EQ(w->MainTable.State(), sql::DataSetState::Edit);
        abertos.push_back(campo("ID_APURACAO_ICMS").AsString());
    };
    script.OnModal(registra);
    w->B_Altera->click();
    // A double click on a cell of the second row changes that row.
    script.OnModal(registra);
    // The window is activated first so that the mouse events reach a window that has the input, as
    // they do for a user.
    ativa(*w);
    // Row and column count from 0, so this is the third cell of the second row. visualRect gives
    // viewport coordinates, which is why the clicks go to the viewport and not to the grid.
    const QRect celula = w->cxGrid1->visualRect(w->cxGrid1->model()->index(1, 2));
    // A real double click begins with a single one, which moves the current record to row 1. The
    // recorded ids are then 2 from the button on the first row and 1 from the double click.
    QTest::mouseClick(w->cxGrid1->viewport(), Qt::LeftButton, {}, celula.center());
    QTest::mouseDClick(w->cxGrid1->viewport(), Qt::LeftButton, {}, celula.center());
    EXPECT_EQ(abertos, (std::vector<QString>{"2", "1"}));
    EXPECT_EQ(w->MainTable.State(), sql::DataSetState::Browse);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();

    // Without a record window linked in, the commands say so.
    Fabricas::Remove(QStringLiteral("TF_ApuracaoIcmsIPIDetalhe"));
    // The factory is looked up when a list window is created, so the removal shows only in a new
    // one. TearDown removes the same name a second time, which must stay harmless.
    w.reset();
    abre();
    EXPECT_EQ(w->F_ApuracaoIcmsIPIDetalhe, nullptr);
    w->B_Altera->click();
    // The refusal arrives as an error and not as a message box, so it is found in erros and not in
    // the script.
    EXPECT_EQ(erros, QStringList{QStringLiteral("A janela de detalhe da apuração não está disponível.")});
}

TEST_F(Lista, TheModuleEntryOpensThisWindow)
{
    RegistraApuracaoIcmsIPI();
    // The factory is called with no owner, so the unique_ptr is the only one that deletes the
    // window. It does so at the end of the test body, before TearDown takes the base set-up away.
    std::unique_ptr<ui::Form> janela(Fabricas::Busca<TFabricaJanela>(QStringLiteral("TF_ApuracaoIcmsIPI"))(nullptr));
    auto* lista = dynamic_cast<TF_ApuracaoIcmsIPI*>(janela.get());
    ASSERT_NE(lista, nullptr);
    EXPECT_TRUE(lista->Maximized());
    EXPECT_EQ(lista->EmpresaAtual(), 5);
    EXPECT_EQ(lista->MainTable.RecordCount(), 2);
    // The registry outlives the test, so the entry made above is taken out again.
    Fabricas::Remove(QStringLiteral("TF_ApuracaoIcmsIPI"));
}

// ---- a new assessment ----

TEST_F(Lista, AFreeMonthIsOneNoAssessmentOfTheCompanyOverlaps)
{
    // The window opens before the extra rows are inserted. The check still has to see them, which
    // shows that it asks the database at each call and does not rely on the list already loaded.
    abre();
    exec(QStringLiteral("insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final) "
                        "values (50, 5, 'P', '2020-05-10', '2020-05-20'), (51, 5, 'S', '2020-07-01', '2020-07-31')"));
    struct Caso {
        int empresa;
        QDate dia;
        bool livre;
    };
    const Caso casos[] = {
        {5, {2020, 1, 31}, false},  // a monthly assessment
        {5, {2020, 2, 15}, false},
        {5, {2020, 5, 3}, false},   // only a partial one in that month
        {5, {2020, 3, 1}, true},
        {5, {2019, 12, 31}, true},
        {5, {2020, 7, 15}, true},   // an assessment by substitution does not count
        {123, {2020, 1, 15}, true}, // another company's months are its own
    };
    // The day stands for its whole month and its time of day must not matter. 31 January at 13:45
    // lies after the midnight that ends assessment 1's last date, yet January is taken. 3 May lies
    // outside the partial period from the 10th to the 20th, yet May is taken.
    for (const Caso& c : casos)
        EXPECT_EQ(w->VerificaSeDataDisponivel(c.empresa, QDateTime(c.dia, QTime(13, 45))), c.livre)
            << c.empresa << " " << c.dia.toString(Qt::ISODate).toStdString();
}

TEST_F(Lista, ANewAssessmentTakesTheServersMonthWhenFreeElseTheMonthAfterTheNewest)
{
    // The expected dates are built from the current month, because the default period depends on
    // the day the test runs. The fixture's own assessments lie in 2020, so they leave that month
    // free.
    const QDate mes = mesDoServidor();
    struct Caso {
        const char* nome;
        int empresa;
        QString dados;
        QDate inicio;
    };
    const QString d0 = mes.toString(Qt::ISODate);
    // The last case shows that gaps are not filled. If the server's month is January 2024,
    // assessment 60 covers 1 to 31 January and 61 covers 10 to 20 March. The new one starts on 1
    // April, the month after the newest, although February is free.
    const Caso casos[] = {
        {"no assessments", 123, {}, mes},
        {"older assessments only", 5, {}, mes},
        {"the server's month taken", 5,
         QStringLiteral("insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final) "
                        "values (60, 5, 'P', '%1', '%2')")
             .arg(d0, mes.addMonths(1).addDays(-1).toString(Qt::ISODate)),
         mes.addMonths(1)},
        {"the newest is a partial one", 5,
         QStringLiteral("insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final) "
                        "values (60, 5, 'P', '%1', '%2'), (61, 5, 'P', '%3', '%4')")
             .arg(d0, mes.addMonths(1).addDays(-1).toString(Qt::ISODate), mes.addMonths(2).addDays(9).toString(Qt::ISODate),
                  mes.addMonths(2).addDays(19).toString(Qt::ISODate)),
         mes.addMonths(3)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from the fixture's own rows. The last two cases both insert assessment
        // 60, so neither may find what the other left.
        SetUp();
        if (!c.dados.isEmpty())
            exec(c.dados);
        abre();
        if (c.empresa != 5)
            escolheEmpresa(c.empresa);
        w->MainTable.Insert();
        EXPECT_EQ(campo("DATA_INICIAL").AsDate(), c.inicio);
        // One month on and one day back gives the last day of any month: a start on 1 February
        // 2024 ends on 29 February.
        EXPECT_EQ(campo("DATA_FINAL").AsDate(), c.inicio.addMonths(1).addDays(-1));
        EXPECT_EQ(campo("DATA_INICIAL").AsString(), c.inicio.toString(QStringLiteral("dd/MM/yyyy")));  // no time
        EXPECT_EQ(campo("CODIGO_EMPRESA").AsInteger(), c.empresa);
        // The record was only needed for its defaults. Cancelling it keeps a half-made insert out
        // of the window that the next case replaces.
        w->MainTable.Cancel();
    }
}

TEST_F(Lista, ANewAssessmentGetsItsDefaultsAndTheParametersOfTheNewestOne)
{
    abre();
    // Insert is called on the data set directly, without the record window, so the values below
    // come from the new record handling alone.
    w->MainTable.Insert();
    EXPECT_EQ(campo("ID_APURACAO_ICMS").AsInteger(), 1000);  // from the sequence
    EXPECT_EQ(campo("TIPO").AsString(), QStringLiteral("P"));
    for (const char* nome : {"VALOR_SAIDA_SUBST", "VALOR_ENTRADA_SUBST", "ESTORNO_CREDITO", "ESTORNO_DEBITO",
                             "SALDO_CREDOR_PERIODO_ANTERIOR", "DEDUCAO", "IMPOSTO_RECOLHER", "SALDO_CREDOR_TRANSPORTAR",
                             "VALOR_SAIDA", "VALOR_ENTRADA", "TOTAL_DEBITO", "TOTAL_CREDITO", "TIPO_ESCRITURACAO",
                             "SALDO_DEVEDOR", "GERA_BLOCO_K", "BLOCO_K_COMPLETO", "TIPO_DOC_BLOCO_K",
                             "UTILIZA_DATA_AVERBACAO_1100", "CONSIDERA_NOTA_CANCELADA_1100"})
        EXPECT_EQ(campo(nome).AsString(), QStringLiteral("0")) << nome;
    EXPECT_TRUE(campo("EFD_CLAS_ESTAB_IND").IsNull());
    EXPECT_EQ(campo("GERA_BLOCO_1400").AsString(), QStringLiteral("1"));  // the company's
    // Copied from the newest assessment (the partial one of February 2020, 3): the accountant,
    // with the CPF's leading zero, the office and the E110/E111 options.
    EXPECT_EQ(campo("ATIVIDADE_PREPONDERANTE").AsString(), QStringLiteral("2"));
    // The values copied here come from a record the list does not show. The source is the newest
    // assessment in the database, partial ones included, and not the first row of the grid.
    EXPECT_EQ(campo("NOME_CONTADOR").AsString(), QStringLiteral("MARIA CONTADORA"));
    EXPECT_EQ(campo("CPF_CONTADOR").AsString(), QStringLiteral("01234567890"));
    EXPECT_EQ(campo("CRC_CONTADOR").AsString(), QStringLiteral("SP-123456/O-7"));
    EXPECT_EQ(campo("ID_ENTIDADE_ESCRITORIO").AsString(), QStringLiteral("501"));
    for (const char* nome : {"GERA_REGISTRO_C197", "SAIDA_CREDITO_REGISTRO_E110", "SAIDA_REGISTRO_E111",
                             "DEVOLUCAO_SAIDA_DEBITO_E110", "DEVOLUCAO_SAIDA_CREDITO_E110", "DEVOLUCAO_SAIDA_E111"})
        EXPECT_EQ(campo(nome).AsString(), QStringLiteral("1")) << nome;
    // Its historic is empty: the defaults' empty one stays.
    EXPECT_TRUE(campo("ID_HISTORICO_ICMS").IsNull());
    w->MainTable.Cancel();

    // A newest assessment with office 0 and a historic: the office is not copied, the historic
    // is, with its description.
    exec(QStringLiteral("update torva_fis.apuracao_icms set id_entidade_escritorio = 0, id_historico_icms = 10, "
                        "gera_registro_c197 = 0, devolucao_saida_e111 = 0 where id_apuracao_icms = 3"));
    // The rows were changed behind the window's back, so this insert gets the new values only
    // because the newest assessment is read again for each new record.
    w->MainTable.Insert();
    EXPECT_TRUE(campo("ID_ENTIDADE_ESCRITORIO").IsNull());
    EXPECT_EQ(campo("NOME_CONTADOR").AsString(), QStringLiteral("MARIA CONTADORA"));
    EXPECT_EQ(campo("ID_HISTORICO_ICMS").AsString(), QStringLiteral("10"));
    EXPECT_EQ(campo("DESCRICAO_HISTORICO_ICMS").AsString(), QStringLiteral("DEVOLUÇÃO DE SAÍDA"));
    // A copied 0 must win over the default, which is 1 for this option, as the company without
    // assessments shows further down. Treating 0 as "not filled in" would switch the option on
    // again.
    EXPECT_EQ(campo("GERA_REGISTRO_C197").AsString(), QStringLiteral("0"));
    EXPECT_EQ(campo("DEVOLUCAO_SAIDA_E111").AsString(), QStringLiteral("0"));
    w->MainTable.Cancel();

    // A company without assessments keeps the defaults.
    escolheEmpresa(123);
    w->MainTable.Insert();
    EXPECT_TRUE(campo("GERA_BLOCO_1400").IsNull());
    EXPECT_TRUE(campo("NOME_CONTADOR").IsNull());
    EXPECT_TRUE(campo("ID_ENTIDADE_ESCRITORIO").IsNull());
    for (const char* nome : {"GERA_REGISTRO_C197", "SAIDA_CREDITO_REGISTRO_E110", "DEVOLUCAO_SAIDA_DEBITO_E110",
                             "DEVOLUCAO_SAIDA_CREDITO_E110", "DEVOLUCAO_SAIDA_E111"})
        EXPECT_EQ(campo(nome).AsString(), QStringLiteral("1")) << nome;
    // This is the one option of the six whose default is 0. For company 5 it came out as 1, so
    // that value was truly copied and was not the default.
    EXPECT_EQ(campo("SAIDA_REGISTRO_E111").AsString(), QStringLiteral("0"));
    EXPECT_EQ(campo("ATIVIDADE_PREPONDERANTE").AsString(), QStringLiteral("0"));
    w->MainTable.Cancel();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Lista, NovoSavesTheNewAssessmentWithItsLedgerAccountAndReadsTheListAgain)
{
    abre();
    // The lambda runs inside the click on B_Novo below, while the record window is open. Its
    // checks are therefore done before the first line after that click.
    script.OnModal([this](ui::Form& f) {
        ativa(f);
        EXPECT_EQ(w->MainTable.State(), sql::DataSetState::Insert);
        campo("CODIGO_CONTA_CONTABIL").SetInteger(4711);
        campo("ID_HISTORICO_ICMS").SetInteger(10);
        // Set through the control and not through the field, to prove that the save takes the
        // state of the unbound box into the record.
        detalhe().chkGeraBlocoK->SetChecked(true);
        detalhe().B_Grava->click();
        // A save that went through closes the window. A refused one leaves it open, which is what
        // the refusal test looks for.
        EXPECT_FALSE(f.isVisible());
    });
    w->B_Novo->click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(script.Messages().isEmpty());
    const QDate mes = mesDoServidor();
    // concat_ws leaves nulls out, so a column that was not stored would shift the text and fail
    // the comparison. The test sets neither ano nor mes: both must come from the initial date, as
    // 2024 and 1 would for a start on 1 January 2024.
    EXPECT_EQ(valor(QStringLiteral("select concat_ws(' ', codigo_empresa, tipo, data_inicial, data_final, ano, mes, "
                                   "codigo_conta_contabil, gera_bloco_k, cpf_contador, gera_bloco_1400) "
                                   "from torva_fis.apuracao_icms where id_apuracao_icms = 1000")),
              QStringLiteral("5 P %1 %2 %3 %4 4711 1 01234567890 1")
                  .arg(mes.toString(Qt::ISODate), mes.addMonths(1).addDays(-1).toString(Qt::ISODate))
                  .arg(mes.year())
                  .arg(mes.month()));
    // The list is read again: the new one is the newest, with its layout code.
    EXPECT_EQ(ids(), (QStringList{"1000", "2", "1"}));
    EXPECT_FALSE(campo("VERSAO_EFD").IsNull());
    // Nothing may stay pending, or a later save would send the same insert again.
    EXPECT_FALSE(w->MainTable.UpdatesPending());
}

// ---- the checks before the header is stored ----

TEST_F(Lista, EachRefusalShowsItsMessageMovesTheFocusAndKeepsTheRecordUnsaved)
{
    // One refused save: how to spoil a good record, and what the user must then see. The
    // preparation gets the fixture as an argument because the table is built once, while the
    // window it works on is new for each case.
    struct Caso {
        const char* nome;
        bool novo;
        std::function<void(Lista&)> prepara;
        QString mensagem;
        ui::MsgType tipo;
        const char* foco;  // nullptr: the focus stays
        bool outraPagina;  // the record window shows another page before the save
    };
    // Builds the preparation for the devolution cases: the debit option is on and the historic is
    // the given text. An empty text stands for no historic, 99 for one that does not exist, and
    // 10, used elsewhere, for an accepted one.
    auto dev = [](const char* historico) {
        return [historico](Lista& t) {
            t.campo("DEVOLUCAO_SAIDA_DEBITO_E110").SetInteger(1);
            t.campo("ID_HISTORICO_ICMS").SetString(QString::fromLatin1(historico));
        };
    };
    const Caso casos[] = {
        {"classification missing for an industry of layout 014", false,
         [](Lista& t) { t.campo("ATIVIDADE_PREPONDERANTE").SetInteger(0); },
         QStringLiteral("A Classificação Estabecimento não foi informada. Por favor verifique!"), ui::MsgType::Information,
         "cmbClassificacaoEstabelecimento", false},
        {"office not an active supplier", false,
         [](Lista& t) { t.campo("ID_ENTIDADE_ESCRITORIO").SetInteger(502); },
         QStringLiteral("Escritório de Contabilidade não cadastrado como fornecedor. Por favor verifique!"),
         ui::MsgType::Information, "edtEscritorioContabilidade", false},
        {"new period overlapping an assessment", true,
         [](Lista& t) {
             // The period starts in the middle of assessment 1, which runs from 1 to 31 January.
             // Any overlap counts, not only an equal start or an equal period.
             t.campo("DATA_INICIAL").SetDate({2020, 1, 15});
             t.campo("DATA_FINAL").SetDate({2020, 1, 31});
         },
         QStringLiteral("Existem apurações no período informado, Verifique!"), ui::MsgType::Information, nullptr, false},
        {"new period overlapping only a partial assessment", true,
         [](Lista& t) {
             // Assessment 3 is cut loose from its monthly one and moved to 10 to 20 March, so that
             // it is the only assessment in that month. The new period of 1 to 31 March then
             // encloses it, and neither end of the new period falls inside the old one.
             exec(QStringLiteral("delete from torva_fis.relacionamento_apuracao_icms; "
                                 "update torva_fis.apuracao_icms set data_inicial = '2020-03-10', data_final = '2020-03-20' "
                                 "where id_apuracao_icms = 3"));
             t.campo("DATA_INICIAL").SetDate({2020, 3, 1});
             t.campo("DATA_FINAL").SetDate({2020, 3, 31});
         },
         QStringLiteral("Existem apurações no período informado, Verifique!"), ui::MsgType::Information, nullptr, false},
        {"CRC empty", false, [](Lista& t) { t.campo("CRC_CONTADOR").SetString(QString()); },
         QStringLiteral("É obrigatório informar o crc do contador! Verifique!"), ui::MsgType::Information, nullptr, false},
        {"CRC null on a new assessment", true,
         [](Lista& t) {
             // A new record normally gets its CRC from the newest assessment, so it has to be
             // cleared. The period is set to March 2020, which is free in this data, so that the
             // missing CRC is the only reason to refuse.
             t.campo("CRC_CONTADOR").Clear();
             t.campo("DATA_INICIAL").SetDate({2020, 3, 1});
             t.campo("DATA_FINAL").SetDate({2020, 3, 31});
         },
         QStringLiteral("É obrigatório informar o crc do contador! Verifique!"), ui::MsgType::Information, nullptr, false},
        {"devolution historic missing", false, dev(""),
         QStringLiteral("O Histórico da Devoluções de Saída deve ser informado."), ui::MsgType::Warning,
         "DBEdt_HistoricoDevolucaoSaida", true},
        {"devolution historic unknown", false, dev("99"), QStringLiteral("Código Histórico 99 inválido ou não cadastrado."),
         ui::MsgType::Warning, nullptr, false},
        {"devolution historic of credit", false, dev("11"),
         QStringLiteral("Atenção! O Histórico \"CRÉDITO PRESUMIDO\" Não é do tipo \"Débito\"."), ui::MsgType::Warning, nullptr,
         false},
        {"devolution historic of a reversal", false, dev("12"),
         QStringLiteral("Atenção! O Histórico \"ESTORNO DE DÉBITO\" Não pode ser do tipo \"Estorno\"."), ui::MsgType::Warning,
         nullptr, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        SetUp();
        // Messages add up over the run. Without this the comparison with a single expected message
        // would fail from the second case on.
        script.Clear();
        abre();
        // A picture of the whole table as text, every column of every row. The order by id makes
        // two pictures comparable, since the database promises no row order of its own.
        const QString antes = valor(QStringLiteral("select string_agg(concat_ws(',', a.*), ';' order by id_apuracao_icms) "
                                                   "from torva_fis.apuracao_icms a"));
        script.OnModal([&, this](ui::Form& f) {
            // QApplication::focusWidget() is null unless a window of the program is active, so the
            // focus check at the end depends on this.
            ativa(f);
            TF_DetalheTeste& d = detalhe();
            // One case starts on the other page. Its missing field lies on the parameters page,
            // and a control on a hidden page cannot show the focus, so the refusal must bring that
            // page forward first.
            d.PageControl1->setCurrentWidget(c.outraPagina ? d.TabSheet2 : d.TbsParametros);
            d.DBEdit4->setFocus();
            // The record is spoiled only after the page and the focus are set, just before the
            // save, so both are known when the refusal comes.
            c.prepara(*this);
            d.B_Grava->click();
            ASSERT_EQ(script.Messages(), QStringList{c.mensagem});
            EXPECT_EQ(script.Last().type, c.tipo);
            EXPECT_EQ(script.Last().buttons, ui::mbOK);
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(w->MainTable.State(), c.novo ? sql::DataSetState::Insert : sql::DataSetState::Edit);
            // The checks may use a transaction of their own, so a refusal has to end it. One left
            // open would keep its locks while the user corrects the record.
            EXPECT_FALSE(link->InTransaction());
            EXPECT_EQ(d.PageControl1->currentWidget(), d.TbsParametros);
            // Without an expected control the focus must still be in DBEdit4, where it was put
            // above. A misspelt name finds nothing and fails the comparison, because some control
            // does have the focus.
            QWidget* foco = c.foco ? d.findChild<QWidget*>(QString::fromLatin1(c.foco)) : d.DBEdit4;
            EXPECT_EQ(QApplication::focusWidget(), foco);
        });
        if (c.novo)
            w->B_Novo->click();
        else
            w->B_Altera->click();
        // A silent abort: no error window.
        EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
        // The skip depends on the case's name: a case whose preparation changes stored rows needs
        // "partial" in its name, and one that does not must avoid the word.
        if (QString::fromLatin1(c.nome).contains(QLatin1String("partial")))
            continue;  // the test changed the rows itself
        EXPECT_EQ(valor(QStringLiteral("select string_agg(concat_ws(',', a.*), ';' order by id_apuracao_icms) "
                                       "from torva_fis.apuracao_icms a")),
                  antes);
    }
}

TEST_F(Lista, AnAcceptedSaveStoresWhatTheChecksSet)
{
    // An existing assessment overlapping another one (its partial) is saved: no period check.
    abre();
    script.OnModal([this](ui::Form& f) {
        ativa(f);
        // A value is put in first so that the null read back proves the save cleared it, and not
        // that it had been empty from the start.
        campo("EFD_CLAS_ESTAB_IND").SetInteger(1);  // cleared: not an industry
        campo("DEVOLUCAO_SAIDA_DEBITO_E110").SetInteger(1);
        campo("ID_HISTORICO_ICMS").SetInteger(10);
        // The description and the year are emptied so that the save has to supply them: the text
        // from historic 10, the year 2020 from the period.
        campo("DESCRICAO_HISTORICO_ICMS").Clear();
        campo("ANO").Clear();
        detalhe().chkGeraBlocoK->SetChecked(true);
        detalhe().B_Grava->click();
        EXPECT_FALSE(f.isVisible());
    });
    w->B_Altera->click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(script.Messages().isEmpty());
    // Here the null is turned into a word because concat_ws would drop it, and a column that
    // should be empty could not be told from one left out.
    EXPECT_EQ(valor(QStringLiteral("select concat_ws(' ', coalesce(efd_clas_estab_ind::text, 'null'), ano, mes, gera_bloco_k, "
                                   "devolucao_saida_debito_e110, id_historico_icms) "
                                   "from torva_fis.apuracao_icms where id_apuracao_icms = 2")),
              QStringLiteral("null 2020 2 1 1 10"));
    EXPECT_EQ(campo("DESCRICAO_HISTORICO_ICMS").AsString(), QStringLiteral("DEVOLUÇÃO DE SAÍDA"));

    // Layout 015: an industry without a classification is accepted; one devolution option alone
    // asks for no historic.
    exec(QStringLiteral("insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final, "
                        "atividade_preponderante, crc_contador, devolucao_saida_debito_e110, devolucao_saida_credito_e110) "
                        "values (70, 123, 'P', '2021-03-01', '2021-03-31', 0, 'RS-1', 1, 0)"));
    // Choosing the company reads its list, which now holds row 70 as its only record. That makes
    // it the current one for B_Altera.
    escolheEmpresa(123);
    // The insert names no layout, so it is derived when the list is read. It is asserted because
    // the rest of the test means nothing under 014, where the same record would be refused for its
    // missing classification.
    ASSERT_EQ(campo("VERSAO_EFD").AsString(), QStringLiteral("015"));
    script.OnModal([this](ui::Form& f) {
        ativa(f);
        campo("NOME_CONTADOR").SetString(QStringLiteral("JOÃO"));
        detalhe().chkGeraBlocoK->SetChecked(false);
        detalhe().B_Grava->click();
        EXPECT_FALSE(f.isVisible());
    });
    w->B_Altera->click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(script.Messages().isEmpty());
    EXPECT_EQ(valor(QStringLiteral("select concat_ws(' ', nome_contador, gera_bloco_k) from torva_fis.apuracao_icms "
                                   "where id_apuracao_icms = 70")),
              QStringLiteral("JOÃO 0"));
}

TEST_F(Lista, TheRecordWindowsStSummaryIsPostedWithTheHeader)
{
    abre();
    // Cached updates need an update object, but these texts hold only a comment each. The test is
    // about posting into the cache, and no real table stands behind the query.
    sql::UpdateSQL memoria(QStringLiteral("/* alterar */"), QStringLiteral("/* inserir */"), QStringLiteral("/* excluir */"));
    sql::Query resumo(*link);
    resumo.SetSQL(QStringLiteral("select 'PR'::varchar(2) as uf, 0::numeric as imposto_recolher_icms"));
    // With cached updates a post stays in memory. That keeps the two steps apart: posted, seen
    // from the browse state, and applied, seen from pending updates.
    resumo.SetCachedUpdates(true);
    resumo.SetUpdateObject(&memoria);
    resumo.Open();
    // Hands the summary to the list window as the record window would. It is left in edit state
    // with a typed value, the state it has when the user saves without leaving the field.
    w->Q_ResumoIcmsSTDetalhe = &resumo;
    resumo.Edit();
    resumo.FieldByName(QStringLiteral("imposto_recolher_icms")).SetInteger(7);
    w->MainTable.Edit();
    campo("NOME_CONTADOR").SetString(QStringLiteral("OUTRO"));
    w->MainTable.Post();
    EXPECT_EQ(resumo.State(), sql::DataSetState::Browse);
    // Still pending: the header's post ends the edit of the summary but does not write it to the
    // database.
    EXPECT_TRUE(resumo.UpdatesPending());
    w->MainTable.CancelUpdates();
    // The query is a local variable and is destroyed before the list window, so the window must
    // not keep its address.
    w->Q_ResumoIcmsSTDetalhe = nullptr;
}

TEST_F(Lista, TwoWorkstationsCreatingTheSamePeriodTheSecondIsRefused)
{
    abre();
    // Company 123 has no assessments, so whatever is stored for it at the end comes from one of
    // the two workstations.
    escolheEmpresa(123);
    const QDate mes = mesDoServidor();
    // The first workstation: it has locked the company, found the month free and inserted its
    // assessment, and commits once the second one waits.
    const QString bloqueio =
        TextoSQLApuracao(QStringLiteral("U_ApuracaoIcmsIPI/BloqueiaEmpresa")).replace(QStringLiteral(":codigo_empresa"), QStringLiteral("123"));
    // The two flags carry the order of events between the threads: pronto says that the first
    // workstation holds the lock and has inserted its row, esperou that the second was seen
    // waiting.
    std::atomic<bool> pronto{false}, esperou{false};
    std::string falha;
    std::thread primeira([&] {
        // A second session is needed because a session does not wait for a lock it holds itself. A
        // libpq connection must also not be used by two threads at once, so this one stays inside
        // the thread.
        PGconn* c = db->connect();
        // Runs one statement and returns its first value, or an empty text when there is none. An
        // error is collected and not thrown, so the thread still reaches its commit and the main
        // thread is not left waiting.
        auto roda = [&](const QString& sql) {
            PGresult* r = PQexec(c, sql.toUtf8().constData());
            const auto st = PQresultStatus(r);
            QString v;
            if (st == PGRES_TUPLES_OK && PQntuples(r) > 0)
                v = QString::fromUtf8(PQgetvalue(r, 0, 0));
            else if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
                falha += PQresultErrorMessage(r);
            PQclear(r);
            return v;
        };
        roda(QStringLiteral("begin"));
        roda(bloqueio);
        roda(QStringLiteral("insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, "
                            "data_final, crc_contador) values (900, 123, 'P', '%1', '%2', 'X')")
                 .arg(mes.toString(Qt::ISODate), mes.addMonths(1).addDays(-1).toString(Qt::ISODate)));
        pronto = true;
        // Looks for a lock request in this database that has not been granted, which is the save
        // in the main thread. It gives up after 3000 tries of 10 ms, about 30 seconds, and commits
        // anyway, so a save that takes no lock makes the test fail and not hang.
        for (int i = 0; i < 3000 && !esperou; ++i) {
            if (roda(QStringLiteral("select count(*) from pg_locks where locktype = 'advisory' and not granted "
                                   "and database = (select oid from pg_database where datname = current_database())")) != QLatin1String("0"))
                esperou = true;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The commit lets the second workstation go on and makes assessment 900 visible to it in
        // the same step.
        roda(QStringLiteral("commit"));
        PQfinish(c);
    });
    // Starting earlier could let the window take the lock first, and the roles would be swapped.
    while (!pronto)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    script.OnModal([this](ui::Form& f) {
        ativa(f);
        // There is no earlier assessment to copy a CRC from, so it is filled in here. Otherwise
        // its absence could be the reason for a refusal.
        campo("CRC_CONTADOR").SetString(QStringLiteral("RS-2"));
        detalhe().B_Grava->click();
        EXPECT_TRUE(f.isVisible());
    });
    // Row 900 is not committed yet and so cannot be seen from here. The month still looks free and
    // the new record takes the same period. Only the check made after the wait for the lock can
    // find the overlap.
    w->B_Novo->click();
    // falha is an ordinary string written by the other thread, so it may be read only after the
    // join.
    primeira.join();
    EXPECT_EQ(falha, "");
    EXPECT_TRUE(esperou);
    EXPECT_EQ(script.Messages(), QStringList{QStringLiteral("Existem apurações no período informado, Verifique!")});
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(valor(QStringLiteral("select string_agg(id_apuracao_icms::text, ',') from torva_fis.apuracao_icms "
                                   "where codigo_empresa = 123")),
              QStringLiteral("900"));

    // The lock is per company: another company's new assessment is not held up, and its
    // partial assessments inside a monthly one stay possible.
    escolheEmpresa(5);
    // The partial period of 5 to 15 January lies inside assessment 1, and both rows are stored
    // together. A database rule against overlapping periods would reject this, which is why the
    // period check belongs to the save.
    exec(FechaDeNovo1() + QStringLiteral("insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final) "
                        "values (901, 5, 'P', '2020-01-05', '2020-01-15'); "
                        "insert into torva_fis.relacionamento_apuracao_icms (id_apuracao_icms_parcial, id_apuracao_icms_principal) "
                        "values (901, 1)"));
    // Four are assessments 1, 2 and 3 of the fixture and the new partial 901.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from torva_fis.apuracao_icms where codigo_empresa = 5")), QStringLiteral("4"));
}

// ---- delete ----

namespace {

// An open assessment (4, March 2020 of company 5) with a row in every table that hangs on it,
// and one item of assessment 1 that must stay.
const char* const kDependentes = R"(
    insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final, crc_contador)
    values (4, 5, 'P', '2020-03-01', '2020-03-31', 'X');
    insert into torva_fis.apuracao_ipi (id_apuracao_ipi, codigo_empresa) values (4, 5);
    insert into torva_fis.apuracao_ipi_item (id_apuracao_ipi, valor) values (4, 1);
    insert into torva_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf) values (40, 4, 'PR');
    insert into torva_fis.apuracao_icms_st_item (id_apuracao_icms_st, id_apuracao_icms, valor) values (40, 4, 2);
    insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, valor) values (400, 4, 3), (401, 1, 4);
    insert into torva_fis.historico_icms_doc (id_historico_icms_doc, id_apuracao_icms_item) values (4000, 400);
    insert into torva_fis.historico_icms_doc_itens (id_historico_icms_doc, codigo_material) values (4000, 1);
    insert into torva_fis.historico_icms_inf_adicionais (id_apuracao_icms_item) values (400);
    insert into torva_fis.ressarcimento (id_apuracao_icms_item) values (400);
    insert into torva_fis.apuracao_difal (id_apuracao_difal, id_apuracao_icms, uf, origem) values (41, 4, 'PR', 'D');
    insert into torva_fis.apuracao_difal_item (id_apuracao_difal, valor) values (41, 5);
    insert into torva_fis.dief_anexo_iii (id_apuracao_icms, valor) values (4, 6);
)";

// Rows that hang on assessment 4, table by table.
const char* const kContagem = R"(
    select concat_ws(' ',
      (select count(*) from torva_fis.apuracao_icms where id_apuracao_icms = 4),
      (select count(*) from torva_fis.apuracao_ipi where id_apuracao_ipi = 4),
      (select count(*) from torva_fis.apuracao_ipi_item where id_apuracao_ipi = 4),
      (select count(*) from torva_fis.apuracao_icms_st where id_apuracao_icms = 4),
      (select count(*) from torva_fis.apuracao_icms_st_item where id_apuracao_icms_st = 40),
      (select count(*) from torva_fis.apuracao_icms_item where id_apuracao_icms = 4),
      (select count(*) from torva_fis.historico_icms_doc where id_historico_icms_doc = 4000),
      (select count(*) from torva_fis.historico_icms_doc_itens where id_historico_icms_doc = 4000),
      (select count(*) from torva_fis.historico_icms_inf_adicionais where id_apuracao_icms_item = 400),
      (select count(*) from torva_fis.ressarcimento where id_apuracao_icms_item = 400),
      (select count(*) from torva_fis.apuracao_difal where id_apuracao_icms = 4),
      (select count(*) from torva_fis.apuracao_difal_item where id_apuracao_difal = 41),
      (select count(*) from torva_fis.dief_anexo_iii where id_apuracao_icms = 4))
)";

}  // namespace

TEST_F(Lista, DeleteRemovesTheAssessmentAndAllThatHangsOnIt)
{
    exec(FechaDeNovo1() + QString::fromUtf8(kDependentes));
    // Each count has to see its row before the delete. Otherwise a zero afterwards could come from
    // a wrong condition and not from a removed row.
    ASSERT_EQ(valor(QString::fromUtf8(kContagem)), QStringLiteral("1 1 1 1 1 1 1 1 1 1 1 1 1"));
    abre();
    // March is the newest period, so assessment 4 is on top and is the current record when
    // B_Exclui is clicked.
    ASSERT_EQ(ids(), (QStringList{"4", "2", "1"}));

    // Answered No: nothing happens.
    script.Answer(ui::mrNo);
    w->B_Exclui->click();
    EXPECT_EQ(valor(QString::fromUtf8(kContagem)), QStringLiteral("1 1 1 1 1 1 1 1 1 1 1 1 1"));

    script.Answer(ui::mrYes);
    w->B_Exclui->click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    // Just the same question twice, one for each click, and no warning or other message after the
    // Yes.
    EXPECT_EQ(script.Messages(), (QStringList{QStringLiteral("Deseja excluir registro?"), QStringLiteral("Deseja excluir registro?")}));
    EXPECT_EQ(valor(QString::fromUtf8(kContagem)), QStringLiteral("0 0 0 0 0 0 0 0 0 0 0 0 0"));
    // Item 401 belongs to assessment 1 and was inserted together with item 400. It must survive,
    // which shows that the items are deleted by assessment and not more widely.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from torva_fis.apuracao_icms_item where id_apuracao_icms = 1")),
              QStringLiteral("1"));
    EXPECT_EQ(ids(), (QStringList{"2", "1"}));
    EXPECT_FALSE(w->MainTable.UpdatesPending());
    EXPECT_FALSE(link->InTransaction());
}

TEST_F(Lista, ADeleteFailingMidwayLeavesEverythingInPlace)
{
    exec(FechaDeNovo1() + QString::fromUtf8(kDependentes));
    // The ST rows refuse to go, after the IPI and item rows of the same statement went.
    exec(QStringLiteral(R"(
        create function public.recusa_st() returns trigger language plpgsql as
          $$ begin raise exception 'falha simulada'; end $$;
        create trigger recusa_st before delete on torva_fis.apuracao_icms_st
          for each row execute function public.recusa_st();
    )"));
    abre();
    script.Answer(ui::mrYes);
    w->B_Exclui->click();
    // Dropped before the first check, since a failing ASSERT leaves the test at once and the
    // trigger would then still block deletes in the database.
    exec(QStringLiteral("drop trigger recusa_st on torva_fis.apuracao_icms_st; drop function public.recusa_st()"));
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].contains(QStringLiteral("falha simulada"))) << erros[0].toStdString();
    // All thirteen rows are back, including the ones already deleted when the trigger raised its
    // error. That is possible only if the whole delete is undone as one unit.
    EXPECT_EQ(valor(QString::fromUtf8(kContagem)), QStringLiteral("1 1 1 1 1 1 1 1 1 1 1 1 1"));
    // The assessment must also be in the window's list again, or the user would see a deletion
    // that did not take place.
    EXPECT_EQ(ids(), (QStringList{"4", "2", "1"}));
    EXPECT_FALSE(w->MainTable.UpdatesPending());
    EXPECT_FALSE(link->InTransaction());
}

TEST_F(Lista, AMonthlyAssessmentWithPartialsIsNotDeleted)
{
    abre();
    // The test relies on the first row being assessment 2, the one that partial 3 is tied to.
    ASSERT_EQ(campo("ID_APURACAO_ICMS").AsString(), QStringLiteral("2"));
    script.Answer(ui::mrYes);
    w->B_Exclui->click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    // The user is asked first and the partials are looked for only after the Yes, so the warning
    // is the second message. The size is asserted because the next line reads index 1.
    ASSERT_EQ(script.Messages().size(), 2);
    EXPECT_EQ(script.Messages()[1],
              QStringLiteral("Operação não permitida!\rEsta apuração possui apurações parciais: exclua-as antes de excluir a "
                             "apuração."));
    EXPECT_EQ(script.Last().type, ui::MsgType::Warning);
    EXPECT_EQ(valor(QStringLiteral("select string_agg(id_apuracao_icms::text, ',' order by id_apuracao_icms) from torva_fis.apuracao_icms")),
              QStringLiteral("1,2,3"));
    // The tie between 3 and 2 is checked as well, since removing it alone would turn the partial
    // assessment into a loose one without any assessment disappearing.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from torva_fis.relacionamento_apuracao_icms")), QStringLiteral("1"));
    EXPECT_EQ(ids(), (QStringList{"2", "1"}));
    EXPECT_FALSE(w->MainTable.UpdatesPending());
}
