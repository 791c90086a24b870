// The assessment books: the sheet numbering, the window's checks, and the four books of an
// assessment closed in the database, printed to PDF and read back.
#include "U_Apuracao_icms_ipi.h"
#include "U_Funcoes.h"
#include "U_ApuracaoIcmsIPI.h"

#include "../platform/report/SalesReport.h"
#include "QtPrinters.h"
#include "TestDatabase.h"
#include "sql/Database.h"
#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using testreport::HasLine;

// ---------------------------------------------------------------------------------------------
// Numbering, without a report

namespace {

// One row of the numbering table. N and P are the two settings of a book, livro and folha the
// first book and sheet of the request, and paginas the number of pages stepped through. The rows
// of esperado must be in ascending page order, because the test walks them with a single forward
// cursor.
struct CasoNumeracao {
    const char* nome;
    double N, P, livro, folha;
    int paginas;
    // (page, book, sheet) checked
    std::vector<std::array<double, 3>> esperado;
};

}  // namespace

TEST(NumeracaoLivro, BookAndSheetOfEachPage)
{
    // With N = 500 and a first sheet of 2, page p carries sheet p + 1, so page 499 has sheet 500
    // and page 500 opens book 2 at sheet 2. With N = 10, page 10 would get sheet 11: P = 3 lies
    // below that and the count goes on, P = 50 lies above it and the sheet jumps to 50. A first
    // sheet of 7 is already past N = 5, so page 1 opens the next book.
    const CasoNumeracao casos[] = {
        {"book change at N with P = 2", 500, 2, 1, 2, 501,
         {{1, 1, 2}, {2, 1, 3}, {499, 1, 500}, {500, 2, 2}, {501, 2, 3}}},
        {"N = 0 never changes the book", 0, 2, 3, 2, 1200, {{1, 3, 2}, {999, 3, 1000}, {1200, 3, 1201}}},
        {"P > 2 below the sheet reached: sheets count on, same book", 10, 3, 1, 2, 12, {{9, 1, 10}, {10, 1, 11}, {12, 1, 13}}},
        {"P > 2 above N: jumps to sheet P, same book", 10, 50, 1, 2, 12, {{9, 1, 10}, {10, 1, 50}, {11, 1, 51}, {12, 1, 52}}},
        {"P = 2 with a first sheet past N: no gap", 5, 2, 4, 7, 3, {{1, 5, 2}, {2, 5, 3}, {3, 5, 4}}},
    };
    for (const auto& c : casos) {
        // A new object for each case, so that no book or sheet carries over from the case before.
        TNumeracaoLivro n;
        // The request's starting point is set before the book's limits, the same order the next
        // test uses.
        n.IniciaPedido(c.livro, c.folha);
        n.IniciaLivro(c.N, c.P);
        size_t k = 0;
        for (int p = 1; p <= c.paginas; ++p) {
            // Passo runs for every page, including those not checked, because the numbering
            // advances page by page.
            n.Passo(p);
            // The expected page is stored as a double but holds a whole number, so comparing it
            // with the int is exact.
            if (k < c.esperado.size() && c.esperado[k][0] == p) {
                EXPECT_EQ(n.livro, c.esperado[k][1]) << c.nome << " page " << p;
                EXPECT_EQ(n.folha, c.esperado[k][2]) << c.nome << " page " << p;
                ++k;
            }
        }
        // Proves that each expected row was reached. A row out of order, or beyond paginas, would
        // otherwise go unchecked without a failure.
        EXPECT_EQ(k, c.esperado.size()) << c.nome;
    }
}

// The numbering has to be repeatable within a book and continuous between the books of one
// request. IniciaLivro rewinds to the book's starting point, while ProximoLivro moves that point
// past the last sheet used.
TEST(NumeracaoLivro, BooksOfOneRequestAndRepeatedLayouts)
{
    TNumeracaoLivro n;
    n.IniciaPedido(1, 2);
    // First book: three pages, laid out twice (preview, then again): the same sheets both times.
    for (int vez = 0; vez < 2; ++vez) {
        // The second round calls only IniciaLivro, not IniciaPedido, so this call alone has to
        // bring the numbering back to book 1, sheet 2.
        n.IniciaLivro(4, 2);
        std::vector<std::pair<double, double>> folhas;
        for (int p = 1; p <= 5; ++p) {
            n.Passo(p);
            folhas.emplace_back(n.livro, n.folha);
        }
        // With N = 4 the first three pages take sheets 2, 3 and 4 of book 1. The fourth would be
        // sheet 5, so it opens book 2 at sheet 2 and the fifth page gets sheet 3.
        EXPECT_EQ(folhas, (std::vector<std::pair<double, double>>{{1, 2}, {1, 3}, {1, 4}, {2, 2}, {2, 3}})) << vez;
    }
    // The second book goes on at the next sheet of the same book, from its own pages.
    n.ProximoLivro();
    // The page count starts again at 1 here, but the sheet does not: the last page was book 2,
    // sheet 3, so page 1 gets sheet 4. That still fits N = 4, and page 2 would be sheet 5, so it
    // opens book 3 at sheet 2.
    n.IniciaLivro(4, 2);
    n.Passo(1);
    EXPECT_EQ(std::make_pair(n.livro, n.folha), std::make_pair(2.0, 4.0));
    n.Passo(2);
    EXPECT_EQ(std::make_pair(n.livro, n.folha), std::make_pair(3.0, 2.0));

    // Sheet numbers are padded with zeros to three digits, and from a thousand on they take a dot
    // as the group separator.
    EXPECT_EQ(TNumeracaoLivro::Texto(2), "002");
    EXPECT_EQ(TNumeracaoLivro::Texto(57), "057");
    EXPECT_EQ(TNumeracaoLivro::Texto(1234), "1.234");
}

// ---------------------------------------------------------------------------------------------
// The window on a fixture

namespace {

// The tests share one database and one connection, built once for the suite, while the window, the
// hooks and the output folder belong to a single test. A test that adds or changes rows has to put
// them back, since later tests count on the seeded figures.
class Livro : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = std::make_unique<testsupport::TestDatabase>();
        // Company 7 has blanks around the same CNPJ and registration as 5, so matching the two has
        // to ignore blanks; 8 differs in the registration alone. The closed ICMS figures of 50
        // agree among themselves: 1800 + 40 + 30 = 1870 in debits, 700 + 25 + 20 + 100 = 845 in
        // credits, a balance of 1025, and 975 after the deduction of 50. Its invoices would give
        // 480 and 294 instead of 1800 and 700.
        db->exec(R"(
            insert into torva.config_torva (numero_pagina_livro_entrada, pagina_inicial_livro_entrada) values (0, 0);
            insert into torva_fis.empresa (codigo_empresa, razao_social, tipo_pessoa, cgc, inscricao_estadual, uf) values
              (5, 'ALFA INDÚSTRIA LTDA', 'J', '11222333000181', '110042490114', 'SP'),
              (7, 'ALFA INDÚSTRIA LTDA FILIAL', 'J', ' 11222333000181 ', '110042490114 ', 'SP'),
              (8, 'ALFA OUTRA INSCRIÇÃO', 'J', '11222333000181', '110042490115', 'SP');
            insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, codigo_subitem,
                                                  descricao_fundamentacao_legal) values
              (10, 'devolução de compra', 'D', 0, 2.18, 'Art. 10 do RICMS - outros débitos'),
              (11, 'Crédito presumido', 'C', 0, 7.05, 'Art. 11 do RICMS - crédito presumido'),
              (12, 'Estorno de débito', 'D', 1, null, 'Art. 12 - estorno de débito'),
              (13, 'Estorno de crédito', 'C', 1, null, 'Art. 13 - estorno de crédito'),
              (14, 'Dedução', 'E', 0, null, 'Art. 14');
            insert into torva_fis.historico_ipi (id_historico_ipi, descricao, tipo, estorno, descricao_fundamentacao_legal)
              values (20, 'Débito de IPI', 'D', 0, 'RIPI art. 20');
            -- 50: March 2024, closed; the frozen figures differ on purpose from what the invoices give.
            -- 60: April 2024, open. 70: February 2024, closed, without adjustments, ST or DIFAL.
            insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final,
                valor_saida, valor_entrada, estorno_credito, estorno_debito, saldo_credor_periodo_anterior, deducao,
                total_debito, total_credito, saldo_devedor, imposto_recolher, saldo_credor_transportar,
                usuario_fechamento, data_fechamento) values
              (50, 5, 'P', '2024-03-01', '2024-03-31', 1800, 700, 30, 20, 100, 50, 1870, 845, 1025, 975, 0,
               'FECHADOR', '2024-04-10 09:00'),
              (60, 5, 'P', '2024-04-01', '2024-04-30', null, null, null, null, null, null, null, null, null, null, null,
               null, null),
              (70, 5, 'P', '2024-02-01', '2024-02-29', 10, 20, 0, 0, 0, 0, 10, 20, 0, 0, 10, 'FECHADOR', '2024-03-05 10:00');
            insert into torva_fis.apuracao_icms_item (id_apuracao_icms, id_historico_icms, valor) values
              (50, 10, 40), (50, 11, 25), (50, 12, 20), (50, 13, 30), (50, 14, 50);
            insert into torva_fis.apuracao_ipi (id_apuracao_ipi, codigo_empresa, valor_saida, valor_entrada, estorno_credito,
                estorno_debito, saldo_credor_periodo_anterior, deducao, total_debito, total_credito, saldo_devedor,
                imposto_recolher, saldo_credor_transportar) values
              (50, 5, 300, 120, 0, 0, 10, 0, 315, 130, 185, 185, 0);
            insert into torva_fis.apuracao_ipi_item (id_apuracao_ipi, id_historico_ipi, valor) values (50, 20, 15);
            insert into torva_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf, valor_saida, valor_entrada,
                saldo_credor_periodo_anterior, valor_devolucao_icms_st, total_debito, outro_debito, total_credito,
                outro_credito, estorno_credito, estorno_debito, saldo_devedor, imposto_recolher, saldo_credor_transportar,
                deducao) values
              (501, 50, 'SP', 500, 100, 0, 12, 505, 5, 112, 0, 0, 0, 393, 393, 0, 0),
              (502, 50, 'RJ', 80, 0, 0, 0, 80, 0, 0, 0, 0, 0, 80, 80, 0, 0);
            insert into torva_fis.apuracao_icms_st_item (id_apuracao_icms_st, id_apuracao_icms, id_historico_icms, valor)
              values (501, 50, 10, 5);
            insert into torva_fis.apuracao_difal (id_apuracao_difal, id_apuracao_icms, uf, origem, valor_saida_difal,
                valor_entrada_difal, valor_saida_fcp, valor_entrada_fcp, saldo_credor_periodo_anterior, total_debito,
                outro_debito, total_credito, outro_credito, estorno_credito, estorno_debito, saldo_devedor, imposto_recolher,
                saldo_credor_transportar, deducao) values
              (601, 50, 'MG', 'D', 60, 0, 10, 0, 0, 70, 0, 3, 3, 0, 0, 67, 67, 0, 0);
            insert into torva_fis.apuracao_difal_item (id_apuracao_difal, id_historico_icms, valor) values (601, 11, 3);
            -- Invoices of March 2024: entries of 5 and of its branch 7 (same registration), one of 8 (same
            -- CNPJ, another registration: left out); outputs of 5, one cancelled (left out).
            insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, situacao, data_emissao,
                                               data_saida_entrada) values
              (1, 5, 0, null, '2024-02-28', '2024-03-02'), (2, 7, 0, null, '2024-03-05', '2024-03-05'),
              (3, 5, 0, null, '2024-03-06', '2024-03-06'), (4, 5, 0, null, '2024-03-07', '2024-03-07'),
              (5, 8, 0, null, '2024-03-08', '2024-03-08'),
              (11, 5, 1, null, '2024-03-10', null), (12, 5, 1, null, '2024-03-11', null),
              (13, 5, 1, 'C', '2024-03-12', null);
            insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, cfop, valor_contabil, base_calculo_icms,
                                             valor_icms, valor_icms_outras, base_calculo_ipi, valor_ipi) values
              (1, 1, 1102, 1000, 1000, 180, 0, 1000, 50), (2, 2, 1102, 300, 300, 54, 0, 0, 0),
              (3, 3, 2102, 500, 500, 60, 0, 0, 0), (4, 4, 3102, 200, 0, 0, 200, 0, 0),
              (5, 5, 1102, 9999, 9999, 999, 0, 0, 0),
              (11, 11, 5102, 2000, 2000, 360, 0, 2000, 100), (12, 12, 6102, 1000, 1000, 120, 0, 0, 0),
              (13, 13, 5102, 777, 777, 77, 0, 0, 0);
            -- April 2024 (60, open): an output and an input of 5, an input of 8 (another registration:
            -- left out); an IPI deduction above the IPI balance; one ST and one DIFAL state.
            insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, situacao, data_emissao,
                                               data_saida_entrada) values
              (21, 5, 1, null, '2024-04-10', null), (22, 5, 0, null, '2024-04-03', '2024-04-03'),
              (23, 8, 0, null, '2024-04-04', '2024-04-04');
            insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, cfop, valor_contabil, base_calculo_icms,
                                             valor_icms, base_calculo_ipi, valor_ipi, valor_ipi_item) values
              (21, 21, 5102, 500, 500, 90, 500, 40, 40), (22, 22, 1102, 250, 250, 30, 250, 10, 10),
              (23, 23, 1102, 5000, 5000, 500, 0, 0, 0);
            insert into torva_fis.historico_ipi (id_historico_ipi, descricao, tipo, estorno, descricao_fundamentacao_legal)
              values (21, 'Dedução de IPI', 'E', 0, 'RIPI art. 21');
            insert into torva_fis.apuracao_icms_item (id_apuracao_icms, id_historico_icms, valor) values
              (60, 10, 8), (60, 14, 5);
            insert into torva_fis.apuracao_ipi (id_apuracao_ipi, codigo_empresa) values (60, 5);
            insert into torva_fis.apuracao_ipi_item (id_apuracao_ipi, id_historico_ipi, valor) values (60, 21, 500);
            insert into torva_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf, valor_saida, valor_entrada)
              values (611, 60, 'PR', 200, 50);
            insert into torva_fis.apuracao_icms_st_item (id_apuracao_icms_st, id_apuracao_icms, id_historico_icms, valor)
              values (611, 60, 11, 7);
            insert into torva_fis.apuracao_difal (id_apuracao_difal, id_apuracao_icms, uf, origem, valor_saida_difal,
                valor_entrada_difal, saldo_devedor, imposto_recolher) values (621, 60, 'BA', 'D', 30, 0, 30, 30);
        )");
        conn = db->connect();
        // The name matters: queries are created with it, as MesmasColunas does, and reach this
        // connection through it.
        link = std::make_unique<sql::Database>(QStringLiteral("Data_Base"));
        link->Bind(conn);
        // Saving an image does not create folders, and the tests expect each save to succeed.
        QDir().mkpath(QStringLiteral(GRAB_DIR));
    }
    static void TearDownTestSuite()
    {
        // Taken down in reverse order of building: the link bound to the connection, then the
        // connection, then the database it talks to.
        link.reset();
        PQfinish(conn);
        db.reset();
    }
    void SetUp() override
    {
        erros.clear();
        // Exceptions that reach the interface's handler are collected as text, so that a test can
        // assert there were none and show them if there were.
        ui::SetErrorHook([this](const std::exception& e) { erros << ui::ExceptionText(e); });
        // Zero sheets per book means no limit. Set before each test because one of them changes
        // it. This is an update, so it needs the configuration row to exist.
        link->ExecSQL(QStringLiteral("update torva.config_torva set numero_pagina_livro_entrada = 0, "
                                     "pagina_inicial_livro_entrada = 0"));
    }
    void TearDown() override
    {
        // The hooks hold references to this fixture object and to locals of the tests. GoogleTest
        // builds a new object for each test, so a hook left behind would call into one that is
        // gone.
        report::Document::SetPrintDialogHook({});
        ui::SetErrorHook({});
    }

    // The book window as the record window opens it, with the user's entries.
    std::unique_ptr<TF_Apuracao_icms_ipi> janela(double apuracao, QDate inicio, QDate fim, bool icms, bool ipi = false,
                                                 bool st = false, bool difal = false)
    {
        // The window is filled but not shown; printing does not need it on screen, and the tests
        // about focus and keys show it themselves.
        auto w = std::make_unique<TF_Apuracao_icms_ipi>();
        w->SetCodigoEmpresa(5);
        w->SetCodigoApuracao(apuracao);
        w->SetDataInicial(inicio);
        w->SetDataFinal(fim);
        w->NumLivro->SetValue(1);
        // 2 is the lowest sheet the window's checks accept.
        w->NumFolha->SetValue(2);
        // A fixed date instead of today's default, because the guide lines print it and the tests
        // compare it as 15/04/2024.
        w->dtedtImpressao->SetDate(QDate(2024, 4, 15));
        w->chkICMS->SetChecked(icms);
        w->chkIPI->SetChecked(ipi);
        w->chkST->SetChecked(st);
        w->chkDifal->SetChecked(difal);
        return w;
    }
    // The closed assessment of March 2024, with the kinds of book to tick. Its frozen figures are
    // those seeded for 50.
    std::unique_ptr<TF_Apuracao_icms_ipi> marco(bool icms, bool ipi = false, bool st = false, bool difal = false)
    {
        return janela(50, QDate(2024, 3, 1), QDate(2024, 3, 31), icms, ipi, st, difal);
    }

    // Prints through "Imprime": the print dialog is answered by a printer writing each book into a
    // PDF; the pages of each book as pdftotext reads them.
    std::vector<QStringList> imprime(TF_Apuracao_icms_ipi& w)
    {
        // One entry per answered print dialog, so the order of the files is the order in which the
        // books were printed.
        std::vector<QString> arquivos;
        report::Document::SetPrintDialogHook([&](QPrinter& p, const report::Document&, QWidget*) {
            // The counter belongs to the fixture and not to this call, so a test that prints twice
            // gets new file names and does not overwrite its first books.
            arquivos.push_back(dir.filePath(QStringLiteral("livro%1.pdf").arg(++impressos)));
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(arquivos.back());
            // True stands for the user confirming the dialog; the checks test answers false to
            // refuse it.
            return true;
        });
        // Must exist before the click, so that message boxes raised while printing are recorded
        // and do not wait for a user.
        ui::DialogScript script;
        w.B_Imprime->click();
        // Copied into the fixture because the script ends with this function, and the tests read
        // the messages afterwards.
        mensagens = script.Messages();
        std::vector<QStringList> livros;
        // The files are read after the click has returned, when the books have been written.
        for (const QString& a : arquivos)
            livros.push_back(testreport::PdfPages(a));
        return livros;
    }

    // Joins a book for searches over all its pages. The form feed keeps the last word of a page
    // from running into the first word of the next.
    static QString tudo(const QStringList& paginas) { return paginas.join(QLatin1Char('\f')); }

    // erros is emptied before each test and then accumulates; mensagens holds the messages of the
    // latest imprime call alone.
    QStringList erros, mensagens;
    // Qt removes the folder with its PDFs when the fixture object of the test is destroyed.
    QTemporaryDir dir;
    int impressos = 0;
    static inline std::unique_ptr<testsupport::TestDatabase> db;
    static inline PGconn* conn = nullptr;
    static inline std::unique_ptr<sql::Database> link;
};

}  // namespace

TEST_F(Livro, ChecksInOrderWithTheirMessageAndFocus)
{
    // No book is ticked, so the last check in the table has something to refuse once the earlier
    // ones pass.
    auto w = marco(false);
    w->show();
    QApplication::setActiveWindow(w.get());
    // Qt reports a focus widget only while one of the application's windows is active, so the
    // focus checks below would fail without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_EQ(QApplication::focusWidget(), w->NumLivro);
    // One step of a sequence: entrada edits the window as the previous step left it, then the
    // message and the field that gets the focus are compared.
    struct Caso {
        std::function<void()> entrada;
        QString mensagem;
        QWidget* foco;
    };
    // The order of the rows is part of the test. Each one repairs what the previous row broke and
    // breaks the next field, as in the third, which sets the book back to 1 and clears the sheet.
    // Reaching a later message thus shows that the earlier checks passed.
    const Caso casos[] = {
        {[&] { w->NumLivro->clear(); }, "Número do Livro deve ser informado.", w->NumLivro},
        {[&] { w->NumLivro->SetValue(0); }, "Número do Livro deve ser maior que 0 (zero).", w->NumLivro},
        {[&] { w->NumLivro->SetValue(1); w->NumFolha->clear(); }, "Número da Folha deve ser informada.", w->NumFolha},
        {[&] { w->NumFolha->SetValue(1); }, "Número da Folha deve ser maior que 1 (um).", w->NumFolha},
        {[&] { w->NumFolha->SetValue(2); w->dtedtImpressao->Clear(); }, "Data da Impressão deve ser informada.",
         w->dtedtImpressao},
        {[&] { w->dtedtImpressao->SetDate(QDate(2024, 4, 15)); }, "Informe um relatório para imprimir.", w->chkICMS},
    };
    int printed = 0;
    // Counts the call and then, through the comma operator, answers false. No call is expected,
    // since every row stops at a check.
    report::Document::SetPrintDialogHook([&](QPrinter&, const report::Document&, QWidget*) { return ++printed, false; });
    for (const Caso& c : casos) {
        c.entrada();
        ui::DialogScript script;
        // A refused check ends the action early, which ui::Run reports as false.
        EXPECT_TRUE(ui::Run([&] { w->Imprimir_Relatorio(w->B_Visualiza); }) == false);
        // An assertion that stops the test, because Last() below needs a recorded message.
        ASSERT_EQ(script.Messages(), QStringList{c.mensagem});
        // Only the check for a ticked book uses the warning caption; the checks of the fields use
        // the caption of custom messages.
        EXPECT_EQ(script.Last().caption, c.mensagem.startsWith("Informe") ? QStringLiteral(".:: Advertência ::.")
                                                                          : ui::MessageCaption(ui::MsgType::Custom));
        EXPECT_EQ(QApplication::focusWidget(), c.foco) << c.mensagem.toStdString();
    }
    EXPECT_EQ(printed, 0);
    EXPECT_TRUE(erros.isEmpty());

    // An impossible print date is refused when the field is left.
    ui::DialogScript script;
    // The date is checked on leaving the field, so it must have the focus before the text is typed
    // and lose it afterwards.
    w->dtedtImpressao->setFocus();
    w->dtedtImpressao->setText(QStringLiteral("31/02/2024"));
    w->NumLivro->setFocus();
    EXPECT_EQ(script.Messages(), QStringList{QStringLiteral("Data inválida.")});
    // The refused date pulls the focus back from the book number to the date field.
    EXPECT_EQ(QApplication::focusWidget(), w->dtedtImpressao);
}

TEST_F(Livro, StartsEmptyWithTodayAndTheBooksUnticked)
{
    // Built directly and not through janela, which would overwrite the very defaults checked here.
    TF_Apuracao_icms_ipi w;
    EXPECT_EQ(w.Caption(), "Apuração ICMS/IPI");
    EXPECT_TRUE(w.NumLivro->text().isEmpty());
    EXPECT_TRUE(w.NumFolha->text().isEmpty());
    EXPECT_EQ(w.dtedtImpressao->Date(), QDate::currentDate());
    for (ui::CheckBox* c : {w.chkICMS, w.chkIPI, w.chkST, w.chkDifal})
        EXPECT_FALSE(c->Checked());
    EXPECT_EQ(w.chkST->text(), "ICMS ST");
}

// The pages come in a fixed order: entries, outputs, assessment, observations. The two summaries
// are computed from the invoices, while the assessment shows the totals stored at closing.
TEST_F(Livro, IcmsBookOfAClosedAssessment)
{
    auto w = marco(true);
    const auto livros = imprime(*w);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(" | ").toStdString();
    // This and the size check below stop the test, since the pages are then read by index.
    ASSERT_EQ(livros.size(), 1u);
    const QStringList& p = livros[0];
    ASSERT_GE(p.size(), 4);
    // Page header with the company's masked numbers, the period, book and sheet.
    EXPECT_TRUE(p[0].contains("Registro de Apuração do ICMS"));
    EXPECT_TRUE(HasLine(p[0], {"Empresa:", "ALFA INDÚSTRIA LTDA", "Período:", "01/03/2024 a 31/03/2024"}));
    EXPECT_TRUE(HasLine(p[0], {"CNPJ:", "11.222.333/0001-81", "Inscrição Estadual:", "110.042.490.114", "Livro:", "001"}));
    EXPECT_TRUE(HasLine(p[0], {"Folha:", "002"}));
    EXPECT_TRUE(HasLine(p[1], {"Folha:", "003"}));
    EXPECT_TRUE(HasLine(p[0], {"Apuração ICMS e IPI", "Usuário:", "Emissão:"}));
    // Entries by CFOP: the branch with the same registration counted, the other registration not.
    EXPECT_TRUE(HasLine(p[0], {"ENTRADAS"}));
    // Invoice 1 gives 1000 and 180, the branch's invoice 2 gives 300 and 54. Invoice 1 was issued
    // on 28/02 but entered on 02/03, so entries count by the date of entry and not of issue.
    EXPECT_TRUE(HasLine(p[0], {"1102", "1.300,00", "1.300,00", "234,00"}));
    EXPECT_TRUE(HasLine(p[0], {"1.00 DO ESTADO", "1.300,00", "1.300,00", "234,00"}));
    EXPECT_TRUE(HasLine(p[0], {"2.00", "DE OUTROS ESTADOS", "500,00", "500,00", "60,00"}));
    // The import has no base and no tax; its whole value of 200 stands under the last amount, from
    // valor_icms_outras.
    EXPECT_TRUE(HasLine(p[0], {"3.00", "DO EXTERIOR", "200,00", "0,00", "0,00", "0,00", "200,00"}));
    EXPECT_TRUE(HasLine(p[0], {"SUBTOTAIS", "2.000,00"}));
    // The value is 1300 + 500 + 200 = 2000, the base 1300 + 500 = 1800 without the import, and the
    // tax 234 + 60 = 294.
    EXPECT_TRUE(HasLine(p[0], {"TOTAIS", "2.000,00", "1.800,00", "294,00"}));
    // 9999 is the value of company 8's invoice, which shares the CNPJ but not the registration. It
    // must not show up on any page.
    EXPECT_FALSE(tudo(p).contains("9.999,00"));
    // Additional information: the guides with the tax to pay and the print date.
    EXPECT_TRUE(HasLine(p[0], {"INFORMAÇÕES COMPLEMENTARES"}));
    // The guide's number is the assessment's id and its amount the frozen tax to pay, not a figure
    // worked out from the summary above it.
    EXPECT_TRUE(HasLine(p[0], {"Guia de Recolhimento (GA)", "50", "15/04/2024", "975,00"}));
    EXPECT_TRUE(HasLine(p[0], {"Guia de Informação (DMA)", "50", "15/04/2024", "975,00"}));
    // Outputs on a page of their own, the cancelled invoice left out.
    EXPECT_FALSE(p[0].contains("SAÍDAS"));
    EXPECT_TRUE(HasLine(p[1], {"SAÍDAS"}));
    EXPECT_TRUE(p[1].contains("DEBITADO"));  // "IMPOSTO DEBITADO", wrapped in its column
    EXPECT_FALSE(p[1].contains("CREDITADO"));
    EXPECT_TRUE(HasLine(p[1], {"5102", "2.000,00", "2.000,00", "360,00"}));
    EXPECT_TRUE(HasLine(p[1], {"6.00", "DE OUTROS ESTADOS", "1.000,00"}));
    EXPECT_FALSE(tudo(p).contains("777,00"));
    // The assessment with the frozen figures and the item lines.
    const QString& a = p[2];
    EXPECT_TRUE(HasLine(a, {"DÉBITO DO IMPOSTO", "VALORES"}));
    // The frozen figure. The outputs listed on the page before add up to only 360 + 120 = 480 of
    // tax.
    EXPECT_TRUE(HasLine(a, {"Por Saídas com Débito do Imposto", "1.800,00"}));
    EXPECT_TRUE(HasLine(a, {"Outros Débitos", "40,00"}));
    // The text is stored in small letters but printed in capitals on this side, after the subitem
    // number; the credit item below keeps its own case.
    EXPECT_TRUE(HasLine(a, {"2.18 DEVOLUÇÃO DE COMPRA", "40,00"}));
    // A reversal changes sides: historic 13 is of type C with estorno set, and its 30 adds to the
    // debits. Historic 12, of type D, adds its 20 to the credits in the same way.
    EXPECT_TRUE(HasLine(a, {"Estorno de Créditos", "30,00"}));
    EXPECT_TRUE(HasLine(a, {"Estorno de crédito", "30,00"}));
    // 1800 of outputs + 40 of other debits + 30 of reversed credits.
    EXPECT_TRUE(HasLine(a, {"TOTAL", "1.870,00"}));
    EXPECT_TRUE(HasLine(a, {"Por entradas com Crédito do Imposto", "700,00"}));
    EXPECT_TRUE(HasLine(a, {"7.05 Crédito presumido", "25,00"}));
    EXPECT_TRUE(HasLine(a, {"Estorno de Débitos", "20,00"}));
    // 700 of entries + 25 of other credits + 20 of reversed debits. The 100 brought forward is
    // added after this line, which gives the total of 845.
    EXPECT_TRUE(HasLine(a, {"Subtotal", "745,00"}));
    EXPECT_TRUE(HasLine(a, {"Saldo Credor do Período Anterior", "100,00"}));
    EXPECT_TRUE(HasLine(a, {"TOTAL", "845,00"}));
    // The line for returns belongs to the ST and DIFAL books, whose test expects it even when its
    // amount is zero.
    EXPECT_FALSE(a.contains("Devolução de Notas de Saída"));
    EXPECT_TRUE(HasLine(a, {"APURAÇÃO DE SALDOS"}));
    EXPECT_TRUE(HasLine(a, {"Saldo Devedor", "1.025,00"}));
    EXPECT_TRUE(HasLine(a, {"Deduções", "50,00"}));
    // 1870 - 845 leaves 1025, less the deduction of 50.
    EXPECT_TRUE(HasLine(a, {"Imposto a Recolher", "975,00"}));
    EXPECT_TRUE(HasLine(a, {"Saldo Credor a Transportar para o Período Seguinte", "0,00"}));
    // The observations with each line's legal basis.
    const QString& o = p[3];
    EXPECT_TRUE(HasLine(o, {"OBSERVAÇÕES"}));
    EXPECT_TRUE(HasLine(o, {"40,00", "Art. 10 do RICMS - outros débitos"}));
    EXPECT_TRUE(HasLine(o, {"25,00", "Art. 11 do RICMS - crédito presumido"}));
    EXPECT_TRUE(HasLine(o, {"30,00", "Art. 13 - estorno de crédito"}));
    EXPECT_TRUE(HasLine(o, {"20,00", "Art. 12 - estorno de débito"}));
    // The groups keep a fixed order, each debit group ahead of its credit counterpart.
    EXPECT_TRUE(o.indexOf("Outros Débitos") < o.indexOf("Outros Créditos"));
    EXPECT_TRUE(o.indexOf("Estorno de Créditos") < o.indexOf("Estorno de Débitos"));
    // Each summary once in the book.
    EXPECT_EQ(tudo(p).count("ENTRADAS"), 1);
    EXPECT_EQ(tudo(p).count("SAÍDAS"), 1);

    // The summaries' amounts as the screens show them.
    EXPECT_EQ(w->Q_ResumoCFOP.FieldByName("VALOR_CONTABIL").DisplayFormat(), "#,0.00");
    EXPECT_EQ(w->Q_ResumoCFOPSaidas.FieldByName("VALOR_TOTAL").DisplayFormat(), "#,0.00");

    // A picture of the first page for a person to look at.
    EXPECT_TRUE(w->ppReportIcms.Prepared()->PageImage(0, 96).save(QStringLiteral(GRAB_DIR "/livro_icms.png")));
}

TEST_F(Livro, IpiBookContinuesTheSheetsOfTheIcmsBook)
{
    auto w = marco(true, true);
    const auto livros = imprime(*w);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(" | ").toStdString();
    ASSERT_EQ(livros.size(), 2u);
    // Taken from the PDF just printed, so the expected sheet follows the real length of the ICMS
    // book and not a fixed number.
    const int paginasIcms = int(livros[0].size());
    const QStringList& p = livros[1];
    ASSERT_GE(p.size(), 4);
    EXPECT_TRUE(p[0].contains("Registro de Apuração do IPI"));
    EXPECT_TRUE(HasLine(p[0], {"Livro:", "001"}));
    // The ICMS book starts at sheet 2, so with four pages it uses 2 to 5 and the IPI book opens at
    // 006.
    EXPECT_TRUE(HasLine(p[0], {"Folha:", TNumeracaoLivro::Texto(2 + paginasIcms)}));
    // IPI summaries: IPI amounts, no IPI, ST and DIFAL columns; the outputs page's own spelling.
    EXPECT_TRUE(HasLine(p[0], {"VALOR CONTÁBIL", "BASE DE CÁLCULO", "IMPOSTO CREDITADO", "ISENTAS", "OUTRAS"}));
    EXPECT_FALSE(p[0].contains("Substituição"));
    // The value includes invoice 2, which has no IPI: 1000 + 300. Base and tax come from invoice 1
    // alone.
    EXPECT_TRUE(HasLine(p[0], {"1102", "1.300,00", "1.000,00", "50,00"}));
    EXPECT_TRUE(HasLine(p[0], {"Guia de Recolhimento (GA)", "50", "15/04/2024", "185,00"}));
    EXPECT_TRUE(HasLine(p[1], {"VALOR CONTABIL", "BASE DE CALCULO", "IMPOSTO DEBITADO"}));
    EXPECT_TRUE(HasLine(p[1], {"5102", "2.000,00", "2.000,00", "100,00"}));
    // The IPI figures of the IPI row and its items.
    EXPECT_TRUE(HasLine(p[2], {"Por Saídas com Débito do Imposto", "300,00"}));
    EXPECT_TRUE(HasLine(p[2], {"DÉBITO DE IPI", "15,00"}));
    // 300 + 15 of the item in debits. The credits are 120 + 10 brought forward = 130, which leaves
    // the 185 to pay below.
    EXPECT_TRUE(HasLine(p[2], {"TOTAL", "315,00"}));
    EXPECT_TRUE(HasLine(p[2], {"Por entradas com Crédito do Imposto", "120,00"}));
    EXPECT_TRUE(HasLine(p[2], {"Imposto a Recolher", "185,00"}));
    EXPECT_TRUE(HasLine(p[3], {"15,00", "RIPI art. 20"}));
    EXPECT_FALSE(p[3].contains("Outros Créditos"));  // its total is 0
    EXPECT_TRUE(w->ppReportIPI.Prepared()->PageImage(0, 96).save(QStringLiteral(GRAB_DIR "/livro_ipi.png")));
}

TEST_F(Livro, StAndDifalBooksOneSectionPerState)
{
    auto w = marco(true, false, true, true);
    const auto livros = imprime(*w);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(" | ").toStdString();
    // ICMS, ST and DIFAL in that order; IPI is not ticked. The states of a kind share one book, so
    // RJ and SP do not make two.
    ASSERT_EQ(livros.size(), 3u);
    const int paginasIcms = int(livros[0].size());
    const QStringList& st = livros[1];
    // States in order, each on its own pages; the ST book continues from the ICMS book's last sheet.
    ASSERT_GE(st.size(), 3);
    // RJ was inserted after SP, so the order comes from the state and not from the order of the
    // rows.
    EXPECT_TRUE(st[0].contains("Registro de Apuração do ICMS ST (RJ)"));
    EXPECT_TRUE(HasLine(st[0], {"Folha:", TNumeracaoLivro::Texto(2 + paginasIcms)}));
    EXPECT_TRUE(HasLine(st[0], {"Guia de Recolhimento (GA)", "50", "15/04/2024", "80,00"}));
    EXPECT_TRUE(HasLine(st[0], {"Por Saídas com Débito do Imposto", "80,00"}));
    EXPECT_FALSE(st[0].contains("OBSERVAÇÕES"));  // RJ has no adjustments
    EXPECT_TRUE(st[1].contains("Registro de Apuração do ICMS ST (SP)"));
    // RJ fills a single page because it has no observations, so SP starts one sheet later.
    EXPECT_TRUE(HasLine(st[1], {"Folha:", TNumeracaoLivro::Texto(3 + paginasIcms)}));
    EXPECT_TRUE(HasLine(st[1], {"Por Saídas com Débito do Imposto", "500,00"}));
    EXPECT_TRUE(HasLine(st[1], {"2.18 DEVOLUÇÃO DE COMPRA", "5,00"}));
    EXPECT_TRUE(HasLine(st[1], {"Devolução de Notas de Saída", "12,00"}));
    // 100 of entries + 12 of returned sales. The debits are 500 + 5 = 505, and 505 - 112 = 393 to
    // pay.
    EXPECT_TRUE(HasLine(st[1], {"TOTAL", "112,00"}));
    EXPECT_TRUE(HasLine(st[1], {"Imposto a Recolher", "393,00"}));
    EXPECT_TRUE(HasLine(st[1], {"Guia de Recolhimento (GA)", "50", "15/04/2024", "393,00"}));
    // SP's observations list SP's ST item, not the ICMS assessment's adjustments.
    const QString obs = tudo(st.mid(2));
    EXPECT_TRUE(HasLine(obs, {"OBSERVAÇÕES"}));
    EXPECT_TRUE(HasLine(obs, {"Registro de Apuração do ICMS ST (SP)"}));
    // Historic 10 is used by both assessments, with 40 in ICMS and 5 in ST. The amount tells which
    // item was listed, which is why 40,00 must not appear here.
    EXPECT_TRUE(HasLine(obs, {"5,00", "Art. 10 do RICMS - outros débitos"}));
    EXPECT_FALSE(obs.contains("Art. 11"));
    EXPECT_FALSE(obs.contains("40,00"));

    const QStringList& difal = livros[2];
    ASSERT_GE(difal.size(), 2);
    EXPECT_TRUE(difal[0].contains("Registro de Apuração do DIFAL (MG)"));
    // The sheets go on across all books of the request: with four ICMS pages and three ST pages
    // the DIFAL book would start at 009.
    EXPECT_TRUE(HasLine(difal[0], {"Folha:", TNumeracaoLivro::Texto(2 + paginasIcms + int(st.size()))}));
    // The output line adds the two parts, 60 of DIFAL and 10 of FCP. Less the credit of 3, this
    // gives the 67 to pay.
    EXPECT_TRUE(HasLine(difal[0], {"Por Saídas com Débito do Imposto", "70,00"}));
    EXPECT_TRUE(HasLine(difal[0], {"Outros Créditos", "3,00"}));
    EXPECT_TRUE(HasLine(difal[0], {"Devolução de Notas de Saída", "0,00"}));
    EXPECT_TRUE(HasLine(difal[0], {"Imposto a Recolher", "67,00"}));
    EXPECT_TRUE(HasLine(difal[1], {"3,00", "Art. 11 do RICMS - crédito presumido"}));
    EXPECT_FALSE(difal[1].contains("Art. 10"));

    EXPECT_TRUE(w->ppReportST.Prepared()->PageImage(0, 96).save(QStringLiteral(GRAB_DIR "/livro_icms_st.png")));
    EXPECT_TRUE(w->ppReportDifal.Prepared()->PageImage(0, 96).save(QStringLiteral(GRAB_DIR "/livro_difal.png")));
}

TEST_F(Livro, FrozenTotalsStayWhenAnInvoiceIsAddedAfterClosing)
{
    // The invoice falls inside the closed period of March, so it can reach the summary by CFOP but
    // must not move the stored totals.
    link->ExecSQL(QStringLiteral(R"(
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, data_emissao, data_saida_entrada)
          values (90, 5, 0, '2024-03-20', '2024-03-20');
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, cfop, valor_contabil, base_calculo_icms, valor_icms)
          values (90, 90, 1102, 100, 100, 18);
    )"));
    auto w = marco(true);
    const auto livros = imprime(*w);
    // Deleted before the first assertion: an ASSERT that fails leaves the test at once, and the
    // extra invoice would then change the figures of other tests. The item goes before the invoice
    // it belongs to.
    link->ExecSQL(QStringLiteral("delete from torva_nfe.item_nota where id_item_nota = 90; "
                                 "delete from torva_nfe.nota_fiscal where id_nota_fiscal = 90"));
    ASSERT_EQ(livros.size(), 1u);
    // The summary is read live: 1300 + 100 = 1400 and 234 + 18 = 252.
    EXPECT_TRUE(HasLine(livros[0][0], {"1102", "1.400,00", "1.400,00", "252,00"}));
    EXPECT_TRUE(HasLine(livros[0][2], {"Por entradas com Crédito do Imposto", "700,00"}));
    EXPECT_TRUE(HasLine(livros[0][2], {"Imposto a Recolher", "975,00"}));
}

TEST_F(Livro, WithoutAdjustmentsTheObservationsAreLeftOut)
{
    auto w = janela(70, QDate(2024, 2, 1), QDate(2024, 2, 29), true);
    const auto livros = imprime(*w);
    ASSERT_EQ(livros.size(), 1u);
    // Entries, outputs and assessment are printed even for a period without invoices; the
    // observations are the one page dropped.
    EXPECT_EQ(livros[0].size(), 3);
    EXPECT_FALSE(tudo(livros[0]).contains("OBSERVAÇÕES"));
    // The stored credits of 20 less the debits of 10 leave 10 to carry forward.
    EXPECT_TRUE(HasLine(livros[0][2], {"Saldo Credor a Transportar para o Período Seguinte", "10,00"}));
}

TEST_F(Livro, SheetsPerBookFromTheConfiguration)
{
    // At most 3 sheets to a book, and 2 as the first sheet of a new one.
    link->ExecSQL(QStringLiteral("update torva.config_torva set numero_pagina_livro_entrada = 3, "
                                 "pagina_inicial_livro_entrada = 2"));
    auto w = marco(true);
    const auto livros = imprime(*w);
    ASSERT_EQ(livros.size(), 1u);
    ASSERT_EQ(livros[0].size(), 4);
    // Sheets 2 and 3 fill book 1. The third page would be sheet 4, above the limit of 3, so it
    // opens book 2 at sheet 2.
    const std::pair<const char*, const char*> esperado[] = {{"001", "002"}, {"001", "003"}, {"002", "002"}, {"002", "003"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(HasLine(livros[0][i], {"Livro:", esperado[i].first})) << i;
        EXPECT_TRUE(HasLine(livros[0][i], {"Folha:", esperado[i].second})) << i;
    }
    // Without a configuration row there is no limit: the sheets count on in the same book.
    link->ExecSQL(QStringLiteral("delete from torva.config_torva"));
    // The same window prints again. The configuration is read anew for each print, and the
    // numbering starts over from the book and sheet entered, although the first print ended in
    // book 2.
    const auto semLimite = imprime(*w);
    // The row is put back before the assertions, since a failing one would skip it. SetUp could
    // not repair this: its update changes nothing in an empty table.
    link->ExecSQL(QStringLiteral("insert into torva.config_torva (numero_pagina_livro_entrada, "
                                 "pagina_inicial_livro_entrada) values (0, 0)"));
    ASSERT_EQ(semLimite.size(), 1u);
    ASSERT_EQ(semLimite[0].size(), 4);
    EXPECT_TRUE(HasLine(semLimite[0][3], {"Livro:", "001"}));
    // Starting at sheet 2, the fourth page is sheet 5.
    EXPECT_TRUE(HasLine(semLimite[0][3], {"Folha:", "005"}));
}

TEST_F(Livro, PreviewShowsEachBookWithThePdfPages)
{
    auto w = marco(true, true);
    // Printed first, to have the pages each preview is compared with.
    const auto livros = imprime(*w);
    ASSERT_EQ(livros.size(), 2u);
    ui::DialogScript script;
    std::vector<int> paginas;
    std::vector<QStringList> textos;
    // One handler is queued per expected preview, since the books open one after the other, each
    // in its own modal window.
    for (int i = 0; i < 2; ++i)
        script.OnModal([&](ui::Form& f) {
            // The cast to a reference throws if another kind of form opens, so a wrong window
            // cannot pass as a preview.
            auto& p = dynamic_cast<TF_Preview&>(f);
            paginas.push_back(p.ppViewer1->PageCount());
            const auto& doc = p.ppViewer1->GetDocument();
            textos.push_back(doc->pages[0].texts(1, doc->PageCount()));
            // As it opens: nearly the whole screen, the page at its width.
            const QRect area = p.screen()->availableGeometry();
            // Window frames and rounding take some space, so the size is compared with a share of
            // the free screen area and not with the full area.
            EXPECT_GE(p.width(), area.width() * 9 / 10);
            EXPECT_GE(p.height(), area.height() * 8 / 10);
            // The page count was just appended, so a size of 1 marks the first preview. That one
            // is photographed and closed with its button; the second one is closed with Esc.
            if (paginas.size() == 1) {
                // Lets the pending layout and paint events run, so that the picture shows the
                // drawn page.
                QApplication::processEvents();
                EXPECT_TRUE(p.grab().save(QStringLiteral(GRAB_DIR "/livro_icms_visualizacao.png")));
                p.B_Sair->click();
                return;
            }
            // Esc closes the preview, wherever the focus is.
            QApplication::setActiveWindow(&p);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
            // With the focus in the viewer, the key has to work from a child control and not just
            // from the form itself.
            p.ppViewer1->setFocus();
            // Key events go to the focused widget, as a real keyboard sends them. The form is the
            // fallback because keyClick needs a widget.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &p, Qt::Key_Escape);
            EXPECT_FALSE(p.isVisible());
        });
    w->show();
    QApplication::setActiveWindow(w.get());
    // Returns after both modal previews have been closed, so the collected pages are complete
    // below.
    w->B_Visualiza->click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // The preview and the printed PDF must break into the same number of pages.
        EXPECT_EQ(paginas[i], livros[i].size()) << i;
        // The first page shown is the PDF's first page, sheet numbers included.
        for (const QString& t : textos[i])
            if (!t.contains(QRegularExpression(QStringLiteral("\\d\\d:\\d\\d")))) {  // the printing minute may differ
                // pdftotext keeps words, not runs of blanks or a title wrapped over two lines
                for (const QString& palavra : t.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    EXPECT_TRUE(livros[i][0].contains(palavra)) << i << " " << t.toStdString();
            }
    }
    EXPECT_TRUE(textos[0].contains("002"));
    // And the book's own window closes with Esc too.
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(Livro, EmptyBooks)
{
    // Another company's assessment: nothing for the period when every kind is ticked.
    {
        auto w = marco(true, false, true, true);
        // Replaces the company and assessment set by marco; no assessment has the id 999.
        w->SetCodigoEmpresa(7);
        w->SetCodigoApuracao(999);
        const auto livros = imprime(*w);
        // The message takes the place of the books, and no print dialog is opened.
        EXPECT_TRUE(livros.empty());
        EXPECT_EQ(mensagens, QStringList{"Nenhum registro para o período."});
    }
    // Kept as the system has it: only ST ticked on an assessment without states prints an empty book.
    {
        auto w = janela(70, QDate(2024, 2, 1), QDate(2024, 2, 29), false, false, true);
        const auto livros = imprime(*w);
        // In contrast to the case above, no message appears here and a book with its title is
        // still printed, though 70 has no ST rows.
        ASSERT_EQ(livros.size(), 1u);
        EXPECT_TRUE(mensagens.isEmpty());
        EXPECT_TRUE(livros[0][0].contains("Registro de Apuração do ICMS ST"));
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(" | ").toStdString();
}

namespace {

// Every column of the record window's summary statement `nome` against the same column of the
// book's query, row by row.
void MesmasColunas(const char* nome, sql::Query& livro, const std::function<void(sql::Query&)>& parametros)
{
    sql::Query resumo(QStringLiteral("Data_Base"));
    // The statement is taken from the record window's own SQL by name, so a change there is
    // compared with the book without editing this test.
    resumo.SetSQL(TextoSQLApuracao(QStringLiteral("U_ApuracaoIcmsIPIDetalhe/") + QLatin1String(nome)));
    // Parameters belong to the statement, so they are set after the text and before it is opened.
    parametros(resumo);
    resumo.Open();
    // With no rows the loop below would compare nothing and still pass.
    ASSERT_FALSE(resumo.IsEmpty()) << nome;
    // Both queries are advanced together, so equal counts are needed for the rows to line up.
    ASSERT_EQ(livro.RecordCount(), resumo.RecordCount()) << nome;
    // Printing has already moved through this query, so it is brought back to its first row.
    livro.First();
    for (; !resumo.Eof(); resumo.Next(), livro.Next())
        for (int i = 0; i < resumo.FieldCount(); ++i) {
            // Columns are matched by name. The book's query may hold further columns or another
            // order, but must have each one of the summary.
            const QString coluna = resumo.Fields(i).FieldName();
            EXPECT_EQ(livro.FieldByName(coluna).AsString(), resumo.Fields(i).AsString()) << nome << " " << coluna.toStdString();
        }
}

}  // namespace

// Assessment 60 has no stored ICMS totals, so its figures have to be worked out from April's
// invoices and items. They must equal what the record window shows for the same assessment.
TEST_F(Livro, OpenAssessmentPrintsTheRecordWindowsSummary)
{
    auto w = janela(60, QDate(2024, 4, 1), QDate(2024, 4, 30), true, true, true, true);
    const auto livros = imprime(*w);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(" | ").toStdString();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(" | ").toStdString();
    ASSERT_EQ(livros.size(), 4u);

    // Compared after printing, because the window's queries then hold the rows the book was made
    // from.
    MesmasColunas("QryResumo", w->Q_Relatorio, [](sql::Query& q) {
        q.ParamByName(QStringLiteral("DATA_INICIAL")).SetDate(QDate(2024, 4, 1));
        q.ParamByName(QStringLiteral("DATA_FINAL")).SetDate(QDate(2024, 4, 30));
        q.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetInteger(5);
        q.ParamByName(QStringLiteral("ID_APURACAO")).SetInteger(60);
    });
    MesmasColunas("Q_ResumoIcmsST", w->Q_RelatorioIcmsST,
                  [](sql::Query& q) { q.ParamByName(QStringLiteral("p_id_apuracao_icms")).SetInteger(60); });
    MesmasColunas("Q_ResumoDIFAL", w->Q_RelatorioDifal, [](sql::Query& q) {
        q.ParamByName(QStringLiteral("p_id_apuracao_icms")).SetInteger(60);
        q.ParamByName(QStringLiteral("ORIGEM")).SetString(QStringLiteral("D"));
    });

    // 8's input (another registration) is left out; the IPI deduction above the balance leaves no
    // tax and carries the excess.
    const QString icms = tudo(livros[0]);
    // Input 22 of company 5 alone; invoice 23, with its tax of 500, belongs to the other
    // registration.
    EXPECT_TRUE(HasLine(icms, {"Por entradas com Crédito do Imposto", "30,00"}));
    EXPECT_TRUE(HasLine(icms, {"Imposto a Recolher", "63,00"}));  // 90 + 8 - 30 - 5
    EXPECT_FALSE(icms.contains("5.000,00"));
    const QString ipi = tudo(livros[1]);
    EXPECT_TRUE(HasLine(ipi, {"Imposto a Recolher", "0,00"}));
    // The IPI balance is 40 - 10 = 30. The deduction of 500 exceeds it by 470, so the tax is held
    // at zero and does not turn negative.
    EXPECT_TRUE(HasLine(ipi, {"Saldo Credor a Transportar para o Período Seguinte", "470,00"}));
    EXPECT_TRUE(livros[2][0].contains("Registro de Apuração do ICMS ST (PR)"));
    // 200 - 50 - 7: outputs less entries less the credit item of the state.
    EXPECT_TRUE(HasLine(tudo(livros[2]), {"Imposto a Recolher", "143,00"}));
    EXPECT_TRUE(livros[3][0].contains("Registro de Apuração do DIFAL (BA)"));
    EXPECT_TRUE(HasLine(tudo(livros[3]), {"Imposto a Recolher", "30,00"}));
}

// A debit kept outside the assessment (an extra-assessment historic, E110's DEB_ESP) is no other
// debit: the book lists it on a line of its own, so that its other debits add up to its TOTAL
// as the record window's figures do, closed or open.
TEST_F(Livro, DebitsOutsideTheAssessmentAreNoOtherDebits)
{
    // Assessments 80 and 81 each hold an ordinary debit and one of 95.72 whose historic has
    // extra_apuracao set. The stored total of 80 is 1000 + 40 = 1040, without the 95.72.
    link->ExecSQL(QStringLiteral(R"(
        insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, codigo_subitem,
                                              descricao_fundamentacao_legal, extra_apuracao) values
          (15, 'Diferencial de alíquota', 'D', 0, 2.20, 'Art. 15 - diferencial', 1);
        insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final,
            valor_saida, valor_entrada, estorno_credito, estorno_debito, saldo_credor_periodo_anterior, deducao,
            total_debito, total_credito, saldo_devedor, imposto_recolher, saldo_credor_transportar,
            usuario_fechamento, data_fechamento) values
          (80, 5, 'P', '2024-05-01', '2024-05-31', 1000, 0, 0, 0, 0, 0, 1040, 0, 1040, 1040, 0, null, null),
          (81, 5, 'P', '2024-06-01', '2024-06-30', null, null, null, null, null, null, null, null, null, null, null, null, null);
        insert into torva_fis.apuracao_icms_item (id_apuracao_icms, id_historico_icms, valor) values
          (80, 10, 40), (80, 15, 95.72), (81, 10, 8), (81, 15, 95.72);
        insert into torva_fis.apuracao_ipi (id_apuracao_ipi, codigo_empresa) values (81, 5);
        -- Closed once its rows are in: the database refuses rows of a closed assessment.
        update torva_fis.apuracao_icms set usuario_fechamento = 'FECHADOR', data_fechamento = '2024-06-05 10:00'
         where id_apuracao_icms = 80;
    )"));
    // The same rule is checked along two paths: 80 takes its totals from the stored columns, 81
    // has them null and must work them out.
    struct Caso {
        const char* nome;
        double id;
        QDate inicio, fim;
        const char* outros;
        const char* total;
    } casos[] = {
        {"closed", 80, QDate(2024, 5, 1), QDate(2024, 5, 31), "40,00", "1.040,00"},
        {"open", 81, QDate(2024, 6, 1), QDate(2024, 6, 30), "8,00", "8,00"},
    };
    for (const Caso& c : casos) {
        // Adds the name of the case to a failure, as both run through the same assertions.
        SCOPED_TRACE(c.nome);
        auto w = janela(c.id, c.inicio, c.fim, true);
        const auto livros = imprime(*w);
        EXPECT_TRUE(erros.isEmpty()) << erros.join(" | ").toStdString();
        ASSERT_EQ(livros.size(), 1u);
        const QString todo = tudo(livros[0]);
        const int apuracao = todo.indexOf(QStringLiteral("DÉBITO DO IMPOSTO"));
        ASSERT_GE(apuracao, 0);
        // Cuts off the summaries before the assessment, so that their lines cannot satisfy the
        // checks below.
        const QString a = todo.mid(apuracao);
        EXPECT_TRUE(HasLine(a, {"Outros Débitos", c.outros}));
        // Closed, 1000 + 40 = 1040. Open, June has no outputs, so the debit of 8 is the whole
        // total; counting the 95.72 would give 103,72.
        EXPECT_TRUE(HasLine(a, {"TOTAL", c.total}));
        EXPECT_FALSE(HasLine(a, {"2.20 DIFERENCIAL DE ALÍQUOTA", "95,72"}));
        EXPECT_TRUE(HasLine(a, {"Valores recolhidos ou a recolher extra-apuração", "95,72"}));
        // The debit is also kept out of the observations, which list the legal basis of the
        // assessment's own adjustments.
        EXPECT_FALSE(a.contains("Art. 15 - diferencial"));
    }
    // Reopened first, because the database guards the rows of a closed assessment. Then items go
    // before their assessments and the historic last, when no item uses it any more.
    link->ExecSQL(QStringLiteral(R"(
        update torva_fis.apuracao_icms set usuario_fechamento = null, data_fechamento = null where id_apuracao_icms = 80;
        delete from torva_fis.apuracao_icms_item where id_apuracao_icms in (80, 81);
        delete from torva_fis.apuracao_ipi where id_apuracao_ipi = 81;
        delete from torva_fis.apuracao_icms where id_apuracao_icms in (80, 81);
        delete from torva_fis.historico_icms where id_historico_icms = 15;
    )"));
}

// "Emissão" is the database server's local time, as every other stamp, not the machine's clock.
TEST_F(Livro, IssueTimeIsTheServersLocalTime)
{
    // Sets the zone of the shared database session, which makes the server's local time distinct
    // from the clock of a machine running in another zone.
    link->ExecSQL(QStringLiteral("SET TIME ZONE 'America/Sao_Paulo'"));
    // The stamp is printed to the minute, and the minute may turn while printing. The server's
    // time is therefore taken before and after: if these are 10:59 and 11:00, either one is
    // accepted.
    const QString antes = DataHoraServidor().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    auto w = janela(70, QDate(2024, 2, 1), QDate(2024, 2, 29), true);
    const auto livros = imprime(*w);
    const QString depois = DataHoraServidor().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    // Undone before the assertion that can end the test, since the session is shared with the
    // other tests.
    link->ExecSQL(QStringLiteral("RESET TIME ZONE"));
    ASSERT_EQ(livros.size(), 1u);
    const bool achou = HasLine(livros[0][0], {QStringLiteral("Emissão:"), antes}) ||
                       HasLine(livros[0][0], {QStringLiteral("Emissão:"), depois});
    EXPECT_TRUE(achou) << antes.toStdString() << "\n" << livros[0][0].toStdString();
}
