/*
 * Runs the GIA export window against rows that are deleted and inserted again before each test,
 * and hands back what came of it. The suite set-up opens a database and binds the link; SetUp then
 * loads CADASTRO_GIA through exec. gera drives the window and collects its flag, messages and
 * error text, after which a test can read the file with le and pass it to confere for widths and
 * counts or to confereDourado for the golden bytes. Database, connection and link are shared, so a
 * change to a table the script does not touch reaches later tests.
 */
#pragma once
// The fixture of the GIA tests: a fresh database reached as the module reaches it (the link
// "Data_Base" bound to an open connection) with a São Paulo head office (50) and a second code
// of its registration (51), an MS company (60) and an MT company (70); states, cities and
// entities; January 2024 documents for each rule of the records, the own and ST assessments of
// company 50 (5000, 5001) with items of each historic class and their reimbursement rows, and
// an export registration. Each test starts from these rows.

#include "ConferenciaGIA.h"
#include "TestDatabase.h"

#include "U_ExportacaoNovaGIA.h"

#include "sql/Database.h"
#include "sql/Query.h"
#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// gtest finds this through the argument's type and would otherwise print a QString element by
// element or as bytes. The quotes make blanks at the ends visible; a null string prints like an
// empty one.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& s, std::ostream* os) { *os << '[' << s.join(QStringLiteral(" | ")).toStdString() << ']'; }

// gtest creates a new object per test, so pasta is a fresh folder each time, while the static
// members carry over from one test to the next.
class GIATeste : public ::testing::Test {
protected:
    // The guard keeps one database and one connection for the whole process, even when gtest sets
    // up another suite built on this class; those two are then reused and the link alone is made
    // anew.
    static void SetUpTestSuite()
    {
        if (!db) {
            db = std::make_unique<testsupport::TestDatabase>();
            conn = db->connect();
        }
        link = std::make_unique<sql::Database>(QStringLiteral("Data_Base"));
        link->Bind(conn);
    }
    // Drops the link and leaves db and conn in place, which the guard in SetUpTestSuite relies on.
    static void TearDownTestSuite() { link.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        // Runs the deletes and inserts as one text. It is decoded as UTF-8 because the names carry
        // accents, such as RIBEIRÃO PRETO.
        exec(QString::fromUtf8(CADASTRO_GIA));
    }

    static void exec(const QString& sql) { link->ExecSQL(sql); }
    // Gives the first column of the first row. No row and a null value both come back as an empty
    // text, so a test that must tell them apart needs its own query.
    static QString valor(const QString& sql)
    {
        sql::Query q(*link);
        q.SetSQL(sql);
        q.Open();
        return q.IsEmpty() || q.Fields(0).IsNull() ? QString() : q.Fields(0).AsString();
    }

    QString caminho(const QString& arquivo) const { return pasta.filePath(arquivo); }
    static QByteArray le(const QString& arquivo)
    {
        QFile f(arquivo);
        // A missing file gives a marker instead of empty bytes, so it cannot be taken for a file
        // that was written empty.
        if (!f.open(QIODevice::ReadOnly))
            return QByteArrayLiteral("<sem arquivo>");
        return f.readAll();
    }

    // A run of the window without showing it (the São Paulo start), as the launcher does.
    struct Execucao {
        // Taken from the window's own flag, not from looking at the disk; a test that needs the
        // content still reads the file.
        bool gravado = false;
        QStringList mensagens;
        QString erro;  // the text that reached the error window
    };
    // Fills the window's fields, calls the button's handler and returns the outcome instead of
    // throwing; an exception that is neither a SilentAbort nor a std::exception would still
    // escape. The default dates are January 2024, so note 1009 of 1 February and the December
    // assessment 5002 lie outside the period.
    Execucao gera(int empresa, const QString& arquivo, QDate inicio = QDate(2024, 1, 1), QDate fim = QDate(2024, 1, 31))
    {
        Execucao r;
        // Created before the window, so it is in place for whatever messages the window raises,
        // and read before it goes out of scope.
        ui::DialogScript script;
        TF_ExportacaoNovaGIA w(nullptr);
        w.v_empresa = empresa;
        w.v_data_inicial = inicio;
        w.v_data_final = fim;
        w.v_arquivo = arquivo;
        // A SilentAbort is swallowed without text, so such a run shows as an empty erro with
        // gravado as the window left it; other exceptions put their text in erro.
        try {
            w.B_VisualizaClick();
        } catch (const sql::SilentAbort&) {
        } catch (const std::exception& e) {
            r.erro = ui::ExceptionText(e);
        }
        r.gravado = w.ArquivoGravado;
        r.mensagens = script.Messages();
        return r;
    }

    // The file with CR 01's time of generation blanked out (compared on its own).
    static QByteArray semHora(QByteArray arquivo)
    {
        // The offset follows from CR 01's first widths, 2 + 2 + 8 = 12, with the time in the next
        // 6. The size test keeps the replacement inside the text, and the six letters put in keep
        // the line's width. A file that does not start with 01 comes back unchanged.
        if (arquivo.startsWith("01") && arquivo.size() > 18)
            arquivo.replace(12, 6, "HHMMSS");
        return arquivo;
    }

    static QByteArray dourado(const char* nome) { return le(QStringLiteral(GIA_GOLDEN_DIR "/%1").arg(QString::fromLatin1(nome))); }
    // A file against its golden file; when they differ the file is left in the build folder
    // (golden-atual/) for a person to compare.
    static void confereDourado(const QByteArray& arquivo, const char* nome)
    {
        const QByteArray esperado = dourado(nome);
        // The new file alone is blanked, so the golden file itself must hold HHMMSS in that place.
        // EXPECT lets the function go on to save the differing file.
        EXPECT_EQ(semHora(arquivo), esperado) << nome;
        if (semHora(arquivo) != esperado) {
            // mkpath succeeds when the folder is already there. The saved copy has its time
            // blanked too, so a comparison with the golden file shows real differences alone.
            QDir().mkpath(QStringLiteral(GIA_BUILD_DIR "/golden-atual"));
            QFile f(QStringLiteral(GIA_BUILD_DIR "/golden-atual/%1").arg(QString::fromLatin1(nome)));
            if (f.open(QIODevice::WriteOnly))
                f.write(semHora(arquivo));
        }
    }
    static void confere(const QByteArray& arquivo)
    {
        // Uses the default of 6 digits for CR 18's invoice number, a line of 50 bytes. With 9
        // digits the line has 53 and would be reported, so such a file goes to ConfereLarguras
        // with 9 directly.
        EXPECT_EQ(giateste::ConfereLarguras(arquivo), QStringList());
        EXPECT_EQ(giateste::ConfereContagens(arquivo), QStringList());
    }

    // The folder and its files go when the test's object is destroyed, so anything to be kept has
    // to be written elsewhere, as confereDourado does.
    QTemporaryDir pasta;
    static inline std::unique_ptr<testsupport::TestDatabase> db;
    static inline PGconn* conn = nullptr;
    static inline std::unique_ptr<sql::Database> link;

    // Rows that point to others are deleted first and inserted last. Entities, historics and
    // cities are cleared by range, so a test that adds some outside 800-899, 900-999 or 9100-9199
    // has to remove them; pedido rows stay, hence the on conflict clause. In the raw string the
    // backslashes of E'...' reach PostgreSQL, which makes a CR LF of them. Amounts tie up:
    // reimbursements of 50 and 25 make item 52's 75, and note 2002's 205 is base 200 plus 5 of ST.
    static constexpr const char* CADASTRO_GIA = R"(
        delete from torva.usuario_empresa;
        delete from torva_fis.ressarcimento;
        delete from torva_fis.apuracao_icms_item;
        delete from torva_fis.apuracao_icms;
        delete from torva_fis.historico_icms where id_historico_icms between 900 and 999;
        delete from torva_fis.cte;
        delete from torva_pec.frete_ctrc;
        delete from torva_ven.container_produto;
        delete from torva_ven.container;
        delete from torva_ven.invoice;
        delete from torva_ven.ordem_venda;
        delete from torva_fin.indice;
        delete from torva_mat.nota_saida;
        delete from torva_mat.nota_entrada;
        delete from torva_nfe.item_nota;
        delete from torva_nfe.nota_fiscal;
        delete from torva_ven.entidade where id_entidade between 800 and 899;
        delete from torva_fin.cep where cep like '%-999';
        delete from torva_fin.cidade where id_cidade between 9100 and 9199;
        delete from torva_mat.estado;
        delete from torva_fis.empresa where codigo_empresa in (50, 51, 60, 70);

        insert into torva_mat.estado (uf, codigo_uf_gia, codigo_regiao_uf) values
          ('SP', 26, 'DE'), ('RJ', 22, 'FE'), ('AM', 4, 'FE'), ('PR', 17, 'FE'), ('MS', 28, 'DE'), ('MT', 13, 'DE'),
          ('DF', 9, 'FE');
        insert into torva_fin.cidade (id_cidade, codigo, codigo_gia, codigo_municipio_ibge, uf, descricao, codigo_domicilio_tributario) values
          (9101, 1, 587, 3543402, 'SP', 'RIBEIRÃO PRETO', null),
          (9102, 2, null, 3304557, 'RJ', 'RIO DE JANEIRO', null),
          (9103, 3, null, 1302603, 'AM', 'MANAUS', 255),
          (9104, 4, null, 3549805, 'SP', 'SÃO JOSÉ DO RIO PRETO', null),
          (9105, 5, null, 4106902, 'PR', 'CURITIBA', null),
          (9106, 6, 100, 3550308, 'SP', 'SÃO PAULO', null);
        insert into torva_fin.cep (cep, codigo_cidade) values
          ('14000-999', 9101), ('20000-999', 9102), ('69000-999', 9103), ('15000-999', 9104), ('80000-999', 9105),
          ('01000-999', 9106);
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, cep) values
          (801, 801, 'PRODUTOR RURAL', '123.456.789-09', 'F', 'SP', '14000-999'),
          (802, 802, 'CLIENTE DO RIO', '33.000.167/0001-01', 'J', 'RJ', '20000-999'),
          (803, 803, 'CLIENTE DE MANAUS', '04.312.401/0001-05', 'J', 'AM', '69000-999'),
          (804, 804, 'CLIENTE SEM CÓDIGO', '11.111.111/0001-91', 'J', 'SP', '15000-999'),
          (805, 805, 'FORNECEDOR DE CURITIBA', '76.535.764/0001-43', 'J', 'PR', '80000-999');
        insert into torva_fis.empresa (codigo_empresa, razao_social, tipo_pessoa, cgc, inscricao_estadual, uf, cep,
                                       versao_front_end, versao_pref, cnae) values
          (50, 'PAULISTA ALIMENTOS LTDA', 'J', '55.666.777/0001-88', '123.456.789.110', 'SP', '01000-999', '4.01', '02.10', '1012-1/01'),
          (51, 'PAULISTA ALIMENTOS LTDA - FILIAL', 'J', '55.666.777/0001-88', '123.456.789.110', 'SP', '01000-999', '4.01', '02.10', '4634-6/01'),
          (60, 'PANTANAL CARNES LTDA', 'J', '66.777.888/0001-99', '28.123.456-7', 'MS', null, '1.0', '0100', null),
          (70, 'CERRADO GRÃOS LTDA', 'J', '77.888.999/0001-00', '13.123.456-7', 'MT', null, '1.0', '0100', null);

        -- Outputs of company 50: inside the state, to RJ, to Manaus (free-trade zone, exempt), a CFOP
        -- with a decimal, a transfer 5927, a cancelled one, one without amounts, a CT-e.
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, serie,
            numero_documento, data_emissao, data_saida_entrada, id_entidade_dest, modelo, especie, valor_total) values
          (1001, 50, 1, 1, 'A', '1', 101, '2024-01-05', '2024-01-05', 801, '55', 'NFE', 1000),
          (1002, 50, 1, 1, 'A', '1', 102, '2024-01-06', '2024-01-06', 802, '55', 'NFE', 510),
          (1003, 50, 1, 1, 'A', '1', 123, '2024-01-07', '2024-01-07', 803, '55', 'NFE', 300),
          (1004, 50, 1, 1, 'A', '1', 104, '2024-01-08', '2024-01-08', 802, '55', 'NFE', 100),
          (1005, 50, 1, 1, 'A', '1', 105, '2024-01-09', '2024-01-09', 801, '55', 'NFE', 80),
          (1006, 50, 1, 1, 'C', '1', 106, '2024-01-10', '2024-01-10', 801, '55', 'NFE', 999),
          (1007, 50, 1, 1, 'A', '1', 107, '2024-01-11', '2024-01-11', 801, '55', 'NFE', 0),
          (1008, 50, 1, 1, 'A', '1', 108, '2024-01-12', '2024-01-12', 801, '57', 'CTE', 250),
          (1009, 50, 1, 1, 'A', '1', 109, '2024-02-01', '2024-02-01', 801, '55', 'NFE', 777);
        insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, nota_saida, data_emissao, situacao) values
          (3001, 1001, 50, '101', '2024-01-05', 'A'), (3008, 1008, 50, '108', '2024-01-12', 'A');
        insert into torva_fis.cte (sequencial_nota_saida, data_emissao) values (3008, '2024-01-12');
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, cfop, valor_contabil, base_calculo_icms, valor_icms,
                                         valor_icms_isentas, valor_icms_outras, valor_icms_st) values
          (1, 1001, 5102, 1000, 1000, 180, 0, 0, 0),
          (2, 1002, 6102, 510, 500, 60, 0, 0, 10),
          (3, 1003, 6109, 300, 0, 0, 300, 0, 0),
          (4, 1004, 6102.1, 100, 100, 12, 0, 0, 0),
          (5, 1005, 5927, 80, 80, 14.40, 0, 0, 0),
          (6, 1006, 5102, 999, 999, 179.82, 0, 0, 0),
          (7, 1007, 5102, 0, 0, 0, 0, 0, 0),
          (8, 1008, 5353, 250, 250, 30, 0, 0, 0),
          (9, 1009, 5102, 777, 777, 139.86, 0, 0, 0);

        -- Inputs: inside the state, from PR with ST, a producer purchase (CR 30 code 11), a 1602.
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, serie,
            numero_documento, data_emissao, data_saida_entrada, id_entidade_dest, modelo, origem, valor_total) values
          (2001, 50, 0, 0, 'A', '1', 201, '2024-01-03', '2024-01-04', 804, '55', null, 400),
          (2002, 50, 0, 0, 'A', '1', 202, '2024-01-03', '2024-01-05', 805, '55', null, 205),
          (2003, 50, 0, 0, 'A', '1', 203, '2024-01-06', '2024-01-06', 801, '55', 'FE', 700),
          (2004, 50, 0, 0, 'A', '1', 204, '2024-01-06', '2024-01-07', 804, '55', null, 60);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, cfop, valor_contabil, base_calculo_icms, valor_icms,
                                         valor_icms_isentas, valor_icms_outras, valor_icms_st) values
          (21, 2001, 1102, 400, 400, 48, 0, 0, 0),
          (22, 2002, 2102, 205, 200, 24, 0, 0, 5),
          (23, 2003, 1101, 700, 0, 0, 700, 0, 0),
          (24, 2004, 1602, 60, 60, 7.20, 0, 0, 0);

        -- Historics: 2.99 (with its texts), 2.18 (CR 25, 26), 7.40 (CR 28), 218 as a whole number.
        insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, efd_gia, dief, codigo_subitem,
                                              descricao_fundamentacao_legal) values
          (901, 'OUTROS CRÉDITOS - CRÉDITO DE ATIVO', 'C', 0, 1, 0, 2.99, E'ART. 61 DO RICMS\r\nLINHA DOIS'),
          (902, 'RESSARCIMENTO DE ICMS-ST', 'C', 0, 1, 0, 2.18, 'ART. 269 DO RICMS'),
          (903, 'ESTORNO DE DÉBITO', 'D', 1, 1, 0, 7.40, 'ART. 270'),
          (904, 'RESSARCIMENTO INTEIRO', 'C', 0, 1, 0, 218, null);
        insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final) values
          (5000, 50, 'P', '2024-01-01', '2024-01-31'), (5001, 50, 'S', '2024-01-01', '2024-01-31'),
          (5002, 50, 'P', '2023-12-01', '2023-12-31'), (6000, 60, 'P', '2024-01-01', '2024-01-31'),
          (7000, 70, 'P', '2024-01-01', '2024-01-31');
        insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor) values
          (51, 5000, 901, 123.45), (52, 5000, 902, 75), (53, 5000, 903, 10), (54, 5001, 901, 5.5),
          (55, 5000, 901, 0), (56, 5002, 901, 999);
        insert into torva_fis.ressarcimento (id_ressarcimento, id_apuracao_icms_item, tipo_tabela, ie, nota_fiscal, valor,
                                             codigo_autorizacao) values
          (61, 52, 'Q25', '110.042.490.114', '123', 50, null),
          (62, 52, 'Q26', '222.333.444', '456', 25, null),
          (63, 53, 'Q28', null, null, 10, 'AUT123456789');

        -- An export registration with separators and one that ends in letters.
        insert into torva_fin.indice (id_indice) values (1);
        insert into torva_ven.ordem_venda (id_ordem_venda, codigo_empresa, id_indice) values (1, 50, 1);
        insert into torva_ven.invoice (id_invoice, id_ordem_venda, numero_re) values (1, 1, '24/0000001-001'), (2, 1, null);
        insert into torva_ven.pedido (sequencial_pedido, situacao) values (4001, 'F'), (4002, 'F')
          on conflict (sequencial_pedido) do nothing;
        insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, nota_saida, data_emissao,
                                          situacao, sequencial_pedido) values
          (3101, null, 50, '901', '2024-01-20', 'A', 4001), (3102, null, 50, '902', '2024-01-21', 'A', 4002);
        insert into torva_ven.container (id_container, id_invoice, sequencial_pedido, numero_re, situacao) values
          (1, 1, 4001, null, null), (2, 2, 4002, '2024001X', 'A');
    )";
};
