// As a new user would: the demo database, the Santa Catarina company (6), January 2024: "&Apurar" and
// "Fechar" in the assessment's record window, the page "DIME" of "Arquivos", "Gerar Arquivo", one line
// typed in quadros 12, 46 and 47 and "&Gerar Arquivo" in the DIME window: the file at the typed path
// passes the width and totals checks against the frozen assessment, and the page shows the stamps.
#include "ConfereDIME.h"
#include "DigitaDIME.h"
#include "TesteJanelas.h"
#include "U_ExportacaoDIME.h"

#include "C_PesquisaGlobal5.h"
#include "U_ApuracaoIcmsIPI.h"
#include "U_ApuracaoIcmsIPIDetalhe.h"
#include "U_Fabricas.h"
#include "U_Funcoes.h"
#include "ui/DBControls.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <ostream>


// The suite's one database is filled by the demo generator, so Cadastro hands over a statement
// that changes nothing. Each test gets its own `script`, which has to be told how to react to a
// modal window before the click that opens it.
class NovoUsuario : public testsupport::TesteJanelas<NovoUsuario> {
public:
    // The demo generator fills the database.
    static const char* Cadastro() { return "select 1"; }

protected:
    static void SetUpTestSuite()
    {
        // Runs first because the generator below needs the connection string of `db`.
        TesteJanelas::SetUpTestSuite();
        // A failed generator ends the set-up here, before the search windows are created.
        ASSERT_EQ(QProcess::execute(QStringLiteral(APURACAO_SOURCE_DIR "/db/demo/generate"),
                                    {QString::fromStdString(db->conninfo()), QStringLiteral("--seed"), QStringLiteral("1"),
                                     QStringLiteral("--from"), QStringLiteral("2024-01"), QStringLiteral("--to"),
                                     QStringLiteral("2024-01")}),
                  0);
        // The pointer is global, so the windows are created only when none exist yet.
        if (!F_PesquisaGlobal5)
            CriaPesquisasGlobais();
    }
    static void TearDownTestSuite()
    {
        // Released in the reverse order of the set-up, while the base's own set-up still stands.
        LiberaPesquisasGlobais();
        TesteJanelas::TearDownTestSuite();
    }
    // Clicks inside ui::Run and hands back its result; the tests take false as a failure and print
    // `erros`.
    static bool clica(ui::SpeedButton* b)
    {
        return ui::Run([b] { b->Click(); });
    }
    ui::DialogScript script;
};

TEST_F(NovoUsuario, January2024OfTheSantaCatarinaCompanyFromTheRecordWindow)
{
    RegistraApuracaoIcmsIPIDetalhe();
    RegistraExportacaoDIME();
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("DIME.txt"));
    // No such assessment gives a text that converts to 0, which the assertion below stops.
    const qint64 id =
        valor(QStringLiteral("select id_apuracao_icms from torva_fis.apuracao_icms where codigo_empresa = 6 and tipo = 'P' "
                             "and data_inicial = date '2024-01-01'"))
            .toLongLong();
    ASSERT_GT(id, 0);

    auto lista = std::make_unique<TF_ApuracaoIcmsIPI>();
    lista->Show();
    int linha = -1;
    // The row number found here is also used as the combo's index, so the combo has to list the
    // companies in the order of QryEmpresa. It stays -1 when company 6 is absent.
    for (int k = 0; k < lista->QryEmpresa.RecordCount(); ++k)
        lista->QryEmpresa.VisitRow(k, [&] {
            if (lista->QryEmpresa.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger() == 6)
                linha = k;
        });
    ASSERT_GE(linha, 0);
    lista->cmbEmpresa->setCurrentIndex(linha);
    // Setting the index from code does not emit `activated`, which Qt keeps for a user's choice,
    // so the test emits it itself.
    emit lista->cmbEmpresa->activated(linha);
    ASSERT_TRUE(lista->MainTable.Locate(QStringLiteral("ID_APURACAO_ICMS"), id));

    // An ASSERT inside a handler leaves only that handler, and a handler that never runs checks
    // nothing; these flags make a window that did not open fail the test.
    bool janela = false, dime = false;
    // Set before the click on B_Altera further down, since the whole visit to the record window
    // happens inside that click.
    script.OnModal([&](ui::Form&) {
        janela = true;
        auto& j = *static_cast<TF_ApuracaoIcmsIPIDetalhe*>(lista->F_ApuracaoIcmsIPIDetalhe);
        ASSERT_TRUE(clica(j.btnApurar)) << erros.join(u'\n').toStdString();
        // The same button closes and reopens, so its caption is checked before the click to be
        // sure that this one closes.
        ASSERT_EQ(j.btnReabrir->Caption(), QStringLiteral("Fechar"));
        ASSERT_TRUE(clica(j.btnReabrir)) << erros.join(u'\n').toStdString();
        j.PageControl1->SetActivePage(j.TabSheet4);
        ASSERT_TRUE(j.PgcArquivos->TabVisible(j.tbsDIME));
        j.PgcArquivos->SetActivePage(j.tbsDIME);
        j.EdtSalvarEmDIME->SetText(caminho);
        // Nested in the same way: it must be in place before b_GerarArquivoDIME is clicked.
        // Amounts are typed as a user would, with a decimal comma.
        script.OnModal([&](ui::Form& f) {
            dime = true;
            auto& d = static_cast<TF_ExportacaoDIME&>(f);
            dimeteste::Digita(*d.Q_Tipo33, {{"ORIGEM", "0"}, {"CODIGO_RECEITA", "1473"}, {"DATA", "10/02/2024"}, {"VALOR", "125,40"},
                                            {"CLASSE", "1"}, {"ACORDO", "0"}});
            dimeteste::Digita(*d.Q_Tipo46, {{"IDENT_COD_REG", "123456"}, {"VALOR", "10,00"}, {"ORIGEM", "1"}});
            dimeteste::Digita(*d.Q_Tipo47, {{"COD_MUNICIPIO", "8105"}, {"VALOR_COMPRA", "1.500,00"}});
            d.B_Visualiza->click();
            d.Close();
        });
        // Emptied just before the click, so that the message looked for below cannot be one left
        // by the earlier steps.
        script.Clear();
        EXPECT_TRUE(clica(j.b_GerarArquivoDIME)) << erros.join(u'\n').toStdString();
        EXPECT_TRUE(dime);
        EXPECT_TRUE(script.Messages().contains(QStringLiteral("Processamento Concluído!"))) << script.Messages().join(u'|').toStdString();
        // "Última geração" shows who wrote the file.
        auto* usuario = j.findChild<ui::DBText*>(QStringLiteral("dbtUsuarioGeracaoDIME"));
        ASSERT_NE(usuario, nullptr);
        EXPECT_EQ(usuario->text(), valor(QStringLiteral("select upper(current_user)")));
        EXPECT_FALSE(j.findChild<ui::DBText*>(QStringLiteral("dbtDataGeracaoDIME"))->text().isEmpty());
        j.grab().save(QStringLiteral(GRAB_DIR "/dime-novo-usuario.png"));
        // With changes pending, leaving may ask about them; the answer No is prepared only in that
        // case.
        if (!j.NO_Update && (lista->MainTable.UpdatesPending() || RegistroAlterado(&lista->MainTable)))
            script.Answer(ui::mrNo);
        j.B_Sair->Click();
    });
    ui::Run([&] { lista->B_Altera->Click(); });
    EXPECT_TRUE(janela);
    EXPECT_EQ(erros, QStringList());

    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray arquivo = f.readAll();
    // Read after the closing, as cents in one text: totals of 1234.56 and 100.00 would come as
    // "123456 10000", split at the blank for ConfereTotais.
    const QString totais = valor(QStringLiteral("select round(total_debito * 100)::bigint || ' ' || round(total_credito * 100)::bigint "
                                                "from torva_fis.apuracao_icms where id_apuracao_icms = %1")
                                     .arg(id));
    EXPECT_EQ(dimeteste::ConfereLarguras(arquivo), QStringList());
    EXPECT_EQ(dimeteste::ConfereTotais(arquivo, totais.section(u' ', 0, 0).toLongLong(), totais.section(u' ', 1, 1).toLongLong()),
              QStringList());
    // Checks the stored row, where the window check above saw only the display. A null user would
    // make the whole text null and fail the comparison.
    EXPECT_EQ(valor(QStringLiteral("select (usuario_geracao_dime = upper(current_user)) || ' ' || (data_geracao_dime is not null) "
                                   "from torva_fis.apuracao_icms where id_apuracao_icms = %1")
                        .arg(id)),
              QStringLiteral("true true"));
    // The list window goes first, then the registration of the detail window it opened, so that
    // neither outlives the test.
    lista.reset();
    Fabricas::Remove(QStringLiteral("TF_ApuracaoIcmsIPIDetalhe"));
}
