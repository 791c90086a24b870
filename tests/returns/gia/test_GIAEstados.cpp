// The MS and MT files: headers by type, sections present and absent, the XML with and without
// its annexes, escaped values, and their refusals.
#include "GIATeste.h"

#include "U_ExportacaoNovaGIA0210.h"

#include "ui/Controls.h"
#include "ui/SpinEdit.h"

#include <QFileInfo>
#include <QRadioButton>
#include <QXmlStreamReader>

namespace {

// Exports the MS file of company 60 and the MT file of company 70 through an offscreen window and
// compares them with golden files, or checks single sections and error texts. This script adds the
// state data on top of the common fixture: towns, postal codes, products, documents and the items
// of assessments 6000 and 7000. A test may adjust those rows, then geraJanela shows the window,
// lets the case fill its controls and runs the export. The bytes read back go through a structural
// check, larguraMS or xmlBemFormado, and mostly through confereDourado. Changing a value in the
// script can therefore change several golden files at once.
constexpr const char* ESTADOS = R"(
    delete from torva_fis.configuracao_exercicio where id_configuracao_exercicio = 70;
    insert into torva_fin.cidade (id_cidade, codigo, codigo_gia, codigo_municipio_ibge, uf, descricao) values
      (9107, 7, null, 5002704, 'MS', 'CAMPO GRANDE'), (9108, 8, 2550, 5103403, 'MT', 'CUIABÁ');
    insert into torva_fin.cep (cep, codigo_cidade) values ('79000-999', 9107), ('78000-999', 9108);
    insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, cep) values
      (806, 806, 'CLIENTE DE CAMPO GRANDE', '03.000.000/0001-00', 'J', 'MS', '79000-999'),
      (807, 807, 'CLIENTE DE CUIABÁ', '03.000.001/0001-00', 'J', 'MT', '78000-999');
    update torva_fis.empresa set cep = '78000-999', razao_social = 'CERRADO GRÃOS & CIA <LTDA>', fone = '(65) 3333-4444',
           tipo_contribuinte = '1', escrita_contabil_regular = 'S', data_jucemat = '2010-05-10', data_sefaz = null,
           cnae = '0115-6/00', versao_front_end = '1.0'
     where codigo_empresa = 70;
    insert into torva_fis.configuracao_exercicio (id_configuracao_exercicio, codigo_empresa, data_inicio, data_final, contador_crc)
      values (70, 70, '2024-01-01', '2024-12-31', 'MT-012345/O-1');
    delete from torva_fis.classificacao_material_gia;
    delete from torva_mat.material where codigo_material in (7001, 7002);
    insert into torva_mat.material (codigo_material, nome, codigo_familia) values (7001, 'SOJA', 71), (7002, 'ADUBO', 72);
    insert into torva_fis.classificacao_material_gia (codigo_empresa, codigo_familia, classificacao) values
      (null, 71, 'PR'), (70, 72, 'ME'), (60, 72, 'PA');

    insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, serie,
        numero_documento, data_emissao, data_saida_entrada, id_entidade_dest, modelo, valor_total) values
      (1101, 60, 1, 1, 'A', '1', 11, '2024-01-05', '2024-01-05', 806, '55', 1000),
      (1102, 60, 1, 1, 'A', '1', 12, '2024-01-06', '2024-01-06', 806, '55', 200),
      (2101, 60, 0, 0, 'A', '1', 21, '2024-01-03', '2024-01-03', 805, '55', 300),
      (2102, 60, 0, 0, 'A', '1', 22, '2024-01-04', '2024-01-04', 803, '55', 100),
      (2201, 70, 0, 0, 'A', '1', 31, '2023-12-10', '2023-12-10', 807, '55', 1000),
      (2202, 70, 0, 0, 'A', '1', 32, '2024-01-05', '2024-01-05', 805, '55', 520),
      (2301, 70, 1, 1, 'A', '1', 41, '2024-01-15', '2024-01-15', 807, '55', 400),
      (2302, 70, 1, 1, 'A', '1', 42, '2024-01-16', '2024-01-16', 803, '55', 300),
      (2303, 70, 1, 1, 'A', '1', 43, '2024-01-17', '2024-01-17', 802, '55', 100);
    insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, cfop, codigo_material, aliquota_icms, valor_contabil,
        base_calculo_icms, valor_icms, valor_icms_isentas, valor_icms_outras, valor_icms_st, base_calculo_st,
        base_calculo_icms_diferencial, aliquota_icms_diferencial, valor_icms_diferencial) values
      (101, 1101, 5102, null, 18, 1000, 1000, 180, 0, 0, 0, 0, null, null, null),
      (102, 1102, 5102, null, 12, 200, 200, 24, 0, 0, 0, 0, null, null, null),
      (103, 2101, 2102, null, 12, 300, 300, 36, 0, 0, 0, 0, 300, 5, 15),
      (104, 2102, 2102, null, 7, 100, 100, 7, 0, 0, 0, 0, 100, 11, 11),
      (111, 2201, 1101, 7001, 12, 1000, 1000, 120, 0, 0, 0, 0, null, null, null),
      (112, 2202, 2102, 7002, 12, 520, 500, 60, 0, 20, 0, 0, null, null, null),
      (113, 2301, 5101, 7001, 12, 400, 400, 48, 0, 0, 0, 0, null, null, null),
      (114, 2302, 6102, null, 12, 300, 300, 36, 0, 0, 0, 0, null, null, null),
      (115, 2303, 6107, null, 12, 100, 100, 12, 0, 0, 0, 0, null, null, null);

    insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, efd_gia, dief, codigo_subitem) values
      (905, 'OUTROS DÉBITOS', 'D', 0, 1, 0, 1.10);
    update torva_fis.apuracao_icms set valor_saida = 204, valor_entrada = 43, total_debito = 214, total_credito = 63.5,
           saldo_credor_periodo_anterior = 0, saldo_devedor = 150.5, deducao = 0, imposto_recolher = 150.5,
           saldo_credor_transportar = 0
     where id_apuracao_icms = 6000;
    update torva_fis.apuracao_icms set valor_saida = 96, valor_entrada = 60, saldo_credor_periodo_anterior = 5,
           saldo_credor_transportar = 0, saldo_devedor = 1
     where id_apuracao_icms = 7000;
    insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor) values
      (6001, 6000, 902, 20), (6002, 6000, 904, 0.5), (6003, 6000, 903, 10), (6004, 6000, 905, 10),
      (7001, 7000, 901, 30);
)";

// The amounts loaded for both companies are made to agree with their assessments. For company 60
// the outputs' tax is 180 + 24 = 204 and the inputs' 36 + 7 = 43; with 10 from historic 905 the
// debit is 214, with 20 and 0.5 from 902 and 904 the credit is 63.5, and 150.5 is owed. For
// company 70, 96 of output tax less 60 of input tax, the earlier balance of 5 and the 30 of
// historic 901 leaves 1. A new document or item has to keep these sums.
class GIAEstados : public GIATeste {
protected:
    // The base has to run first: the script updates and deletes rows by key, such as company 70
    // and assessments 6000 and 7000, which it does not insert itself.
    void SetUp() override
    {
        GIATeste::SetUp();
        exec(QString::fromUtf8(ESTADOS));
    }

    // The window of a company, shown offscreen; preenche sets its values; then "&Gerar Arquivo".
    Execucao geraJanela(int empresa, const QString& arquivo, const std::function<void(TF_ExportacaoNovaGIA&)>& preenche = {},
                        bool versao0210 = false)
    {
        Execucao r;
        ui::DialogScript script;
        // Owned through the base class, so one body serves both exporters. No assessment id is set
        // for the 0210 window here, unlike in the demo test.
        std::unique_ptr<TF_ExportacaoNovaGIA> janela(versao0210 ? new TF_ExportacaoNovaGIA0210(nullptr)
                                                               : new TF_ExportacaoNovaGIA(nullptr));
        // The global variable of the chosen version is pointed at this window by hand for as long
        // as the export runs.
        TF_ExportacaoNovaGIA& w = *janela;
        (versao0210 ? F_ExportacaoNovaGIA0210 : F_ExportacaoNovaGIA) = &w;
        w.v_empresa = empresa;
        w.v_data_inicial = QDate(2024, 1, 1);
        w.v_data_final = QDate(2024, 1, 31);
        w.v_arquivo = arquivo;
        w.Show();
        // Runs after Show, so the case's values are the last ones put into the controls before the
        // export. An empty function leaves the window as it opened.
        if (preenche)
            preenche(w);
        try {
            w.B_VisualizaClick();
        } catch (const sql::SilentAbort&) {
        } catch (const std::exception& e) {
            r.erro = ui::ExceptionText(e);
        }
        // Both globals are cleared before the function returns, because the window is destroyed
        // there and a pointer left behind would dangle.
        F_ExportacaoNovaGIA = nullptr;
        F_ExportacaoNovaGIA0210 = nullptr;
        r.gravado = w.ArquivoGravado;
        r.mensagens = script.Messages();
        return r;
    }

    // Returns one text per fault, so an empty list means the layout holds. The sums in the table
    // give 136 characters for section 01, 260 for 02, 155 for 03, 90 for 04 and 37 for 51. Linhas
    // gets the same list, so that what it reports counts as a failure too.
    static QStringList larguraMS(const QByteArray& arquivo)
    {
        // The header's width, and each section's after the header's first five fields (18).
        const std::map<QByteArray, int> larguras = {{"00", 38}, {"01", 18 + 2 + 4 + 5 + 2 + 7 * 15}, {"02", 18 + 2 + 16 * 15},
                                                    {"03", 18 + 2 + 9 * 15}, {"04", 18 + 2 + 5 + 5 + 4 * 15}, {"51", 18 + 2 + 2 + 15}};
        QStringList falhas;
        const QList<QByteArray> ls = giateste::Linhas(arquivo, &falhas);
        for (int i = 0; i < ls.size(); ++i) {
            // The header carries no section code, so the first line gets the key "00" by its
            // position; the later ones have their code right after the 18-character key.
            const QByteArray secao = i == 0 ? QByteArray("00") : ls[i].mid(18, 2);
            auto it = larguras.find(secao);
            // An unknown section is reported like a wrong width, and the test for end comes first
            // so that the iterator is not read when nothing was found. A line too short to hold a
            // section code ends up here as well.
            if (it == larguras.end() || ls[i].size() != it->second)
                falhas << QStringLiteral("linha %1 (%2): %3 caracteres").arg(i + 1).arg(QString::fromLatin1(secao)).arg(ls[i].size());
            if (i > 0 && ls[i].left(18) != ls[0].left(18))
                falhas << QStringLiteral("linha %1 não começa pela chave do cabeçalho").arg(i + 1);
        }
        return falhas;
    }
    // Reads to the end or to the first error, as atEnd is true for both. It proves well-formed XML
    // only, not that the elements are the expected ones; the golden file and the contains checks
    // do that.
    static QStringList xmlBemFormado(const QByteArray& arquivo)
    {
        QXmlStreamReader x(arquivo);
        while (!x.atEnd())
            x.readNext();
        if (x.hasError())
            return {x.errorString()};
        return {};
    }
};

// The differentials behind the MS file come from two inputs: 300 at 5% gives 15 and 100 at 11%
// gives 11. The last case sets both to zero together with the assessment's items, which by its
// name leaves just the header and section 01, although the totals stored on assessment 6000 stay
// as they were.
TEST_F(GIAEstados, MSFilesByTypeAndSections)
{
    struct Caso {
        const char* nome;
        const char* ajuste;
        // Left empty when the window's own defaults are what the case is about.
        std::function<void(TF_ExportacaoNovaGIA&)> preenche;
        const char* dourado;
    } casos[] = {
        {"type 1: no substitution fields; 01 by CFOP, state and rate; 02, 03, 04 X and Y, 51 per credit code", "", {},
         "gia-ms-tipo1.txt"},
        {"type 3 with the substituted return's values, yearly delivery", "",
         [](TF_ExportacaoNovaGIA& w) {
             // The type is chosen first and its change handler called directly, before the fields
             // of the substituted return are filled in.
             w.ComboBox_tipo->SetItemIndex(1);
             w.ComboBox_tipoChange();
             w.edtAnoSubstituida->SetText(QStringLiteral("2023"));
             // Months 1 to 12 of 2023 make the substituted period a full year, in line with the
             // yearly delivery the case is named for.
             w.cxSEMesISubstituida->SetValue(1);
             w.cxSEMesFSubstituida->SetValue(12);
             w.CB_Tipo_GIA_Substituida->SetItemIndex(1);
             w.CB_Forma_Entr_Subst->SetItemIndex(1);
             w.cxSEAnoMudanca->SetText(QStringLiteral("2023"));
             w.cxSEMesMudanca->SetValue(6);
             w.CB_Justif_Codigo->SetItemIndex(2);
         },
         "gia-ms-tipo3.txt"},
        {"no item of value and no differential: header and 01 only",
         "update torva_fis.apuracao_icms_item set valor = 0 where id_apuracao_icms = 6000;"
         "update torva_nfe.item_nota set base_calculo_icms_diferencial = 0, valor_icms_diferencial = 0 where id_item_nota in (103, 104)",
         {}, "gia-ms-sem-apuracao.txt"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The call is virtual, so it reloads the state data as well as the common fixture and
        // drops the previous case's updates.
        SetUp();
        if (*c.ajuste)
            exec(QString::fromUtf8(c.ajuste));
        const QString arquivo = caminho(QStringLiteral("gia-ms.txt"));
        const Execucao r = geraJanela(60, arquivo, c.preenche);
        ASSERT_TRUE(r.gravado) << r.erro.toStdString();
        EXPECT_EQ(r.mensagens, QStringList{QStringLiteral("Processamento Concluído!")});
        const QByteArray bytes = le(arquivo);
        confereDourado(bytes, c.dourado);
        // Checked besides the golden file, since this names the line and section at fault where a
        // byte comparison only shows a difference.
        EXPECT_EQ(larguraMS(bytes), QStringList());
    }
}

// The data holds an input of December 2023 beside those of January, and the company's name
// contains &, < and >, so the first case covers both the earlier year and the escaping. The second
// case switches the annexes off on the window and leaves the database as it is.
TEST_F(GIAEstados, MTFilesWithAndWithoutAnnexes)
{
    // Today's date is taken from the database and brought into the dd/MM/yyyy form that the file
    // is expected to use.
    const QString hoje = QDate::fromString(valor(QStringLiteral("select to_char(current_date, 'YYYY-MM-DD')")), Qt::ISODate)
                             .toString(QStringLiteral("dd/MM/yyyy"));
    struct Caso {
        const char* nome;
        std::function<void(TF_ExportacaoNovaGIA&)> preenche;
        const char* dourado;
    } casos[] = {
        {"activity in the year: the annexes; a name with & and <>", {}, "gia-mt-anexos.xml"},
        {"\"Não\" for the year: no annex; the window's values",
         [](TF_ExportacaoNovaGIA& w) {
             // These values differ from the other case's, including a negative amount and one with
             // a single decimal, so that the golden file shows them arriving from the window.
             w.ComboBox_Motivo->SetItemIndex(4);
             w.ComboBox_Periodicidade->SetItemIndex(2);
             w.CurrencyEdit_CaixaInicio->SetValue(QStringLiteral("1234.5"));
             w.CurrencyEdit_CaixaFinal->SetValue(QStringLiteral("-10"));
             w.CurrencyEdit_FuncionariosInicio->SetValue(QStringLiteral("12"));
             w.ComboBox_TipoContabilista->SetItemIndex(1);
             w.RadioButton2->setChecked(true);
             w.RadioButton4->setChecked(true);
         },
         "gia-mt-sem-anexos.xml"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        SetUp();
        const QString arquivo = caminho(QStringLiteral("gia-mt.xml"));
        const Execucao r = geraJanela(70, arquivo, c.preenche);
        ASSERT_TRUE(r.gravado) << r.erro.toStdString();
        EXPECT_EQ(r.mensagens, QStringList{QStringLiteral("Processamento Concluído!")});
        QByteArray bytes = le(arquivo);
        // The bytes are parsed as written, before the date is replaced.
        EXPECT_EQ(xmlBemFormado(bytes), QStringList());
        // The generation date changes daily, so it gives way to a fixed word that the golden file
        // holds. The replacement also checks the date: with another date in the file nothing is
        // replaced and the comparison below fails.
        bytes.replace(QByteArray("<dataGeracaoArquivo>") + hoje.toLatin1(), "<dataGeracaoArquivo>HOJE");
        confereDourado(bytes, c.dourado);
    }
}

// The assessment's total debit leaves the extra-assessment debits (DIFAL, FUNDERSUL) and the FEEF
// rows out, and so do the other debits of both files: MS's "02" still adds up to its total, MT's
// summary is as before.
TEST_F(GIAEstados, ExtraAssessmentDebitsAndFEEFRowsAreNoOtherDebits)
{
    // Two different reasons for leaving a row out are tried on both assessments. The 40 hangs on a
    // historic marked extra_apuracao, while the 25 uses the ordinary historic 905 and differs only
    // by its origem 'F'. If they slipped into MS's other debits, the 10 would grow to 50, 35 or
    // 75.
    exec(QStringLiteral(
        "insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, efd_gia, dief, extra_apuracao,"
        " codigo_subitem) values (906, 'DIFAL EXTRA-APURAÇÃO', 'D', 0, 1, 0, 1, 1.20);"
        "insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor, origem)"
        " values (6005, 6000, 906, 40, 'M'), (6006, 6000, 905, 25, 'F'), (7002, 7000, 906, 40, 'M'), (7003, 7000, 905, 25, 'F')"));
    const QString ms = caminho(QStringLiteral("gia-ms.txt"));
    Execucao r = geraJanela(60, ms);
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    // The same golden file as for the untouched type 1 case: the added rows must not change a
    // byte. A new golden for that case has to suit this test too.
    confereDourado(le(ms), "gia-ms-tipo1.txt");

    const QString hoje = QDate::fromString(valor(QStringLiteral("select to_char(current_date, 'YYYY-MM-DD')")), Qt::ISODate)
                             .toString(QStringLiteral("dd/MM/yyyy"));
    const QString mt = caminho(QStringLiteral("gia-mt.xml"));
    // Runs on the same data as the MS export above, as the rows for both companies went in
    // together.
    r = geraJanela(70, mt);
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    QByteArray bytes = le(mt);
    bytes.replace(QByteArray("<dataGeracaoArquivo>") + hoje.toLatin1(), "<dataGeracaoArquivo>HOJE");
    confereDourado(bytes, "gia-mt-anexos.xml");
}

// Company 71 is a copy of company 70 with the same cgc and inscricao_estadual, which makes it a
// second code of one registration. The MS export is touched only by the historic switched off, the
// MT one by the second code and by the DIEF historic.
TEST_F(GIAEstados, TheVersion0210TakesTheGroupAndTheGIAHistoricsOnly)
{
    // A historic outside the GIA and a DIEF one; a document of a second code of the registration.
    exec(QStringLiteral(
        "update torva_fis.historico_icms set efd_gia = 0 where id_historico_icms = 902;"
        "update torva_fis.historico_icms set dief = 1 where id_historico_icms = 901;"
        "insert into torva_fis.empresa (codigo_empresa, razao_social, tipo_pessoa, cgc, inscricao_estadual, uf, cep)"
        " select 71, razao_social, tipo_pessoa, cgc, inscricao_estadual, uf, cep from torva_fis.empresa where codigo_empresa = 70;"
        "insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, serie,"
        " numero_documento, data_emissao, data_saida_entrada, id_entidade_dest, modelo, valor_total) values"
        " (2401, 71, 1, 1, 'A', '1', 51, '2024-01-18', '2024-01-18', 807, '55', 70);"
        "insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, cfop, valor_contabil, base_calculo_icms, valor_icms)"
        " values (116, 2401, 5101, 70, 70, 8.4)"));
    const QString ms = caminho(QStringLiteral("gia-ms.txt"));
    Execucao r = geraJanela(60, ms, {}, true);
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    const QByteArray arquivoMS = le(ms);
    EXPECT_EQ(larguraMS(arquivoMS), QStringList());
    QList<QByteArray> secao51;
    for (const QByteArray& l : giateste::Linhas(arquivoMS))
        if (l.mid(18, 2) == "51")
            secao51 << l.mid(20);
    // After the first 20 characters a line of section 51 holds a 2-digit code and 15 digits of
    // cents, so this is code 21 with 0.50, the value of item 6002. The 20.00 of historic 902 would
    // be a second line if efd_gia = 0 were ignored.
    EXPECT_EQ(secao51, QList<QByteArray>{QByteArray("21") + QByteArray(12, '0') + "050"});

    const QString mt = caminho(QStringLiteral("gia-mt.xml"));
    r = geraJanela(70, mt, {}, true);
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    const QByteArray arquivoMT = le(mt);
    EXPECT_EQ(xmlBemFormado(arquivoMT), QStringList());
    // The second code's output joins the first's; the DIEF historic stays in the summary (EFD_GIA
    // only there) but leaves annex VI.
    EXPECT_TRUE(arquivoMT.contains("<codgCfop>5101</codgCfop>\r\n  <valrContabil>470.00</valrContabil>")) << arquivoMT.toStdString();
    // The 30.00 is item 7001, on historic 901, which is marked as DIEF above. The annex checked
    // next must be gone although this amount stays, so the two parts of the file select historics
    // by different rules. The 470.00 before it is 400 from company 70 and 70 from company 71.
    EXPECT_TRUE(arquivoMT.contains("<valrOutrosCreditos>30.00</valrOutrosCreditos>"));
    EXPECT_FALSE(arquivoMT.contains("<ANEXOVI>"));
}

// Each case takes away one row that the MT file depends on: the first points the company at a
// postal code that the script does not load, the second deletes the configuration of 2024 that the
// script has just inserted.
TEST_F(GIAEstados, MTRefusalsNameWhatIsMissing)
{
    struct Caso {
        const char* nome;
        const char* ajuste;
        QString erro;
    } casos[] = {
        {"a postal code without its row", "update torva_fis.empresa set cep = '78999-999' where codigo_empresa = 70",
         QStringLiteral("Erro na geração do arquivo!!!\r\rO CEP da empresa 70 não está cadastrado (TORVA_FIN.CEP e TORVA_FIN.CIDADE).")},
        {"no fiscal-year configuration", "delete from torva_fis.configuracao_exercicio where codigo_empresa = 70",
         QStringLiteral("Erro na geração do arquivo!!!\r\rNão há configuração do exercício de 01/01/2024 para a matriz da empresa 70 "
                        "(TORVA_FIS.CONFIGURACAO_EXERCICIO).")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        SetUp();
        exec(QString::fromUtf8(c.ajuste));
        const QString arquivo = caminho(QStringLiteral("gia-mt.xml"));
        const Execucao r = geraJanela(70, arquivo);
        EXPECT_FALSE(r.gravado);
        // The whole text is compared, so the heading, the two carriage returns and the company
        // number or date inside the message are all part of what is expected.
        EXPECT_EQ(r.erro, c.erro);
        // The refusal arrives as an exception and not as a dialog, and the completion message must
        // not have been shown.
        EXPECT_EQ(r.mensagens, QStringList());
        // A refusal must not leave a file behind, not even a partial one.
        EXPECT_FALSE(QFileInfo::exists(arquivo));
    }
}

}  // namespace
