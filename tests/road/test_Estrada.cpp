// The user's road, end to end, on the demo database (the README's loader and the demo generator,
// seed 1, default scale): for each demo company and month, the assessment list, "&Altera" on the
// month, "&Apurar", the payment data typed where the demo leaves it empty, "Fechar", then on the
// group "Arquivos" of "Fechamento" the EFD file of the period's layout (the exporter's window
// with its defaults; block H ticked for the head office in a second file) and every state return
// of the company's state through its window. Each file is left in build/estrada/ and goes
// through the whole-file checks; a fault the guide's checks find and the file fails is a fault
// of the file: the known ones wait in Esperadas, one entry each, until their mend lands.
#include "ConferenciaBlocoE.h"
#include "ConferenciaEFD.h"
#include "ConferenciaPerfil.h"
#include "ConfereRetornos.h"
#include "TesteJanelas.h"

#include "C_PesquisaGlobal5.h"
#include "U_ApuracaoIcmsIPI.h"
#include "U_ApuracaoIcmsIPIDetalhe.h"
#include "U_ExportacaoDIEF.h"
#include "U_ExportacaoDIME.h"
#include "U_ExportacaoDMA.h"
#include "U_ExportacaoEFD.h"
#include "U_ExportacaoEFD202.h"
#include "U_ExportacaoEFD203.h"
#include "U_ExportacaoEFD204B.h"
#include "U_ExportacaoEFD209B.h"
#include "U_ExportacaoEFD211.h"
#include "U_ExportacaoEFD213.h"
#include "U_ExportacaoEFD214.h"
#include "U_ExportacaoEFD218.h"
#include "U_ExportacaoEFD219.h"
#include "U_ExportacaoEFD221.h"
#include "U_ExportacaoEFD301.h"
#include "U_ExportacaoEFD303.h"
#include "U_ExportacaoEFD306.h"
#include "U_ExportacaoEFD308.h"
#include "U_ExportacaoEFD312.h"
#include "U_ExportacaoEFD316.h"
#include "U_ExportacaoNovaGIA.h"
#include "U_ExportacaoNovaGIA0210.h"
#include "U_ExportacaoPGVAT.h"
#include "U_ExportacaoSintegra.h"
#include "U_Fabricas.h"
#include "U_Funcoes.h"
#include "ui/DBControls.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <iostream>
#include <set>
#include <vector>

namespace {

const QString kPasta = QStringLiteral(ESTRADA_BUILD_DIR "/estrada");

// A fault the road finds today and whose mend is on its way: the companies and months of the
// file, the file's kind ("efd", "gia", …), the register (or the return's record) the fault text
// names and a piece of the text, and the number of the issue whose mend removes it (0: no issue
// names it yet). Delete an entry when its mend lands: an entry that matches nothing fails.
struct Esperada {
    const char* empresas;  // "3|4": those companies; nullptr: every company
    const char* mes;       // "2024-01", or months split by "|"; nullptr: every month
    const char* arquivo;
    const char* registro;
    const char* trecho;
    int falha;
};

// A vector, so that the table may be empty when every known fault is mended.
const std::vector<Esperada> Esperadas = {
    // ---- no issue names these yet ----
};

QString MesTexto(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM")); }

bool Corresponde(const Esperada& e, int empresa, const QDate& mes, const QString& arquivo, const QString& falha)
{
    if (e.empresas && !QString::fromLatin1(e.empresas).split(u'|').contains(QString::number(empresa)))
        return false;
    if (e.mes && !QString::fromLatin1(e.mes).split(u'|').contains(MesTexto(mes)))
        return false;
    if (!arquivo.startsWith(QLatin1String(e.arquivo)))
        return false;
    if (e.registro && !falha.contains(QString::fromUtf8(e.registro)))
        return false;
    return !e.trecho || falha.contains(QString::fromUtf8(e.trecho));
}

// The kind of a fault: its text without the line number and the values.
QString Tipo(const QString& falha)
{
    static const QRegularExpression linha(QStringLiteral("^linha [0-9]+: ")), aspas(QStringLiteral("\"[^\"]*\"")),
        valor(QStringLiteral("-?[0-9.]+,[0-9]+"));
    QString t = falha;
    return t.remove(linha).replace(aspas, QStringLiteral("\"\"")).replace(valor, QStringLiteral("v"));
}

efdteste::TabelaLeiaute LeiauteDoGuia(const QDate& mes);

// The road's files of a company and month, each with the faults its checks found.
struct Arquivo {
    QString nome;
    QStringList falhas;
};

QByteArray Le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The field table of the guide in force on a month's first day (2012 has two layouts, split in
// July; 2009 and 2010 share guide 2.0.0, each with the fields in force in its period).
efdteste::TabelaLeiaute LeiauteDoAno(const QDate& mes)
{
    efdteste::TabelaLeiaute t = LeiauteDoGuia(mes);
    efdteste::AplicaVigencia(t, mes);
    return t;
}

// Guides 2.0.0 and 2.0.3 with the registers of blocks C and D their rows cut, from guide
// 2.0.20's; C113 with the guide's own 9 fields.
efdteste::TabelaLeiaute CompletaCD(efdteste::TabelaLeiaute t)
{
    const efdteste::TabelaLeiaute cortados = efdteste::CarregaCortadosCD2020(QStringLiteral(EFD_DATA_DIR));
    for (auto r = cortados.constBegin(); r != cortados.constEnd(); ++r)
        t[r.key()] = r.value();
    t[QStringLiteral("C113")].resize(9);
    return t;
}

efdteste::TabelaLeiaute LeiauteDoGuia(const QDate& mes)
{
    const QString pasta = QStringLiteral(EFD_DATA_DIR);
    switch (mes.year()) {
    case 2009:
    case 2010: return CompletaCD(efdteste::CarregaLeiaute200(pasta));
    case 2011: return CompletaCD(efdteste::CarregaLeiaute203(pasta));
    case 2012: return mes.month() < 7 ? efdteste::CarregaLeiaute207(pasta) : efdteste::CarregaLeiaute210(pasta);
    case 2013: return efdteste::CarregaLeiaute212(pasta);
    case 2014: return efdteste::CarregaLeiaute213(pasta);
    case 2015: return efdteste::CarregaLeiaute215(pasta);
    case 2016: return efdteste::CarregaLeiaute218(pasta);
    case 2017: return efdteste::CarregaLeiaute219(pasta);
    case 2018: return efdteste::CarregaLeiaute221(pasta);
    case 2019: return efdteste::CarregaLeiaute301(pasta);
    case 2020: return efdteste::CarregaLeiaute303(pasta);
    case 2021: return efdteste::CarregaLeiaute306(pasta);
    case 2022: return efdteste::CarregaLeiaute308(pasta);
    case 2023: return efdteste::CarregaLeiaute312(pasta);
    default: return efdteste::CarregaLeiaute316(pasta);
    }
}

template <class Suite>
class Estrada : public testsupport::TesteJanelas<Suite> {
    using Base = testsupport::TesteJanelas<Suite>;

public:
    // The demo generator fills the database.
    static const char* Cadastro() { return "select 1"; }

protected:
    static void SetUpTestSuite()
    {
        Base::SetUpTestSuite();
        const QDate mes = Suite::Mes();
        // The month alone: it is the first of its database, so "Fechar" finds no earlier month open.
        ASSERT_EQ(QProcess::execute(QStringLiteral(APURACAO_SOURCE_DIR "/db/demo/generate"),
                                    {QString::fromStdString(Base::db->conninfo()), QStringLiteral("--seed"), QStringLiteral("1"),
                                     QStringLiteral("--from"), MesTexto(mes), QStringLiteral("--to"), MesTexto(mes)}),
                  0);
        if (!F_PesquisaGlobal5)
            CriaPesquisasGlobais();
        RegistraApuracaoIcmsIPIDetalhe();
        RegistraExportacaoEFD202();
        RegistraExportacaoEFD();
        RegistraExportacaoEFD203();
        RegistraExportacaoEFD204B();
        RegistraExportacaoEFD209B();
        RegistraExportacaoEFD211();
        RegistraExportacaoEFD213();
        RegistraExportacaoEFD214();
        RegistraExportacaoEFD218();
        RegistraExportacaoEFD219();
        RegistraExportacaoEFD221();
        RegistraExportacaoEFD301();
        RegistraExportacaoEFD303();
        RegistraExportacaoEFD306();
        RegistraExportacaoEFD308();
        RegistraExportacaoEFD312();
        RegistraExportacaoEFD316();
        RegistraExportacaoDIME();
        RegistraExportacaoPGVAT();
        RegistraExportacaoDIEF();
        RegistraExportacaoDMA();
        RegistraExportacaoSintegra();
        RegistraExportacaoNovaGIA();
        RegistraExportacaoNovaGIA0210();
        QDir().mkpath(kPasta);
        leiaute_ = LeiauteDoAno(mes);
        perfis_ = efdteste::CarregaPerfis(QStringLiteral(EFD_DATA_DIR));
        vistas_.assign(std::size(Esperadas), false);
    }
    static void TearDownTestSuite()
    {
        // An entry of the month that no fault of the seven companies matched is a mend landed:
        // its entry goes.
        if (empresasPercorridas_.size() == 7)
            for (std::size_t k = 0; k < std::size(Esperadas); ++k)
                if (!vistas_[k] && (!Esperadas[k].mes || QString::fromLatin1(Esperadas[k].mes).split(u'|').contains(MesTexto(Suite::Mes()))))
                    ADD_FAILURE() << "Esperadas: a entrada " << k << " (" << Esperadas[k].arquivo << ' '
                                  << (Esperadas[k].registro ? Esperadas[k].registro : "") << " \""
                                  << (Esperadas[k].trecho ? Esperadas[k].trecho : "") << "\", issue " << Esperadas[k].falha
                                  << ") não corresponde a nenhuma falha de " << MesTexto(Suite::Mes()).toStdString();
        LiberaPesquisasGlobais();
        Fabricas::Remove(QStringLiteral("TF_ApuracaoIcmsIPIDetalhe"));
        Base::TearDownTestSuite();
    }

    static bool clica(ui::SpeedButton* b)
    {
        return ui::Run([b] { b->Click(); });
    }
    QString textoErros() const { return this->erros.join(u'\n'); }
    QString mensagens() const { return script.Messages().join(QStringLiteral(" | ")); }

    // The payment data of the state pages a user types where the generation left it empty: the
    // obligation of table 5.4, the GNRE revenue code and the 9th of the next month.
    void digitaPagamento(sql::Query& q, const char* valor, const char* obrigacao, const char* receita)
    {
        if (!q.Active() || q.IsEmpty())
            return;
        const QString id = Base::valor(QStringLiteral("select id_tabela_obrigacao_icms from torva_fis.tabela_obrigacao_icms "
                                                      "where codigo_obrigacao = '%1'")
                                           .arg(QLatin1String(obrigacao)));
        for (q.First(); !q.Eof(); q.Next()) {
            if (q.FieldByName(QLatin1String(valor)).AsFloat() <= 0)
                continue;
            if (q.State() == sql::DataSetState::Browse)
                q.Edit();
            if (q.FieldByName(QStringLiteral("ID_TABELA_OBRIGACAO_ICMS")).IsNull())
                q.FieldByName(QStringLiteral("ID_TABELA_OBRIGACAO_ICMS")).SetInteger(id.toLongLong());
            if (q.FieldByName(QStringLiteral("CODIGO_RECEITA_EFD")).AsString().trimmed().isEmpty())
                q.FieldByName(QStringLiteral("CODIGO_RECEITA_EFD")).SetString(QLatin1String(receita));
            if (q.FieldByName(QStringLiteral("DATA_VENCIMENTO_RECOLHER")).IsNull())
                q.FieldByName(QStringLiteral("DATA_VENCIMENTO_RECOLHER")).SetDate(Suite::Mes().addMonths(1).addDays(8));
            q.Post();
        }
        q.First();
    }

    // A first DIEF of the company has no earlier one to take its data from: the user picks the
    // declaration's kinds the header holds and types the accountant of the fiscal year.
    void digitaDIEF(TF_ExportacaoDIEF& d, int empresa, qint64 id)
    {
        const QStringList tipos =
            Base::valor(QStringLiteral("select concat_ws('|', tipo_declaracao_dief, tipo_tributacao_imposto_dief, "
                                       "forma_tributacao_imposto_dief, tipo_contribuinte_dief) "
                                       "from torva_fis.apuracao_icms where id_apuracao_icms = %1")
                            .arg(id))
                .split(u'|');
        ui::ComboBox* combos[] = {d.cbxTipoDeclaracao, d.cbxTributacaoImposto, d.cbxFormaTributacao, d.cbxTipoContribuinte};
        for (int k = 0; k < 4; ++k)
            if (combos[k]->ItemIndex() < 0)
                combos[k]->SetItemIndex(combos[k]->findData(tipos.value(k)));
        if (!d.dbeContador->Text().trimmed().isEmpty())
            return;
        const QStringList contador =
            Base::valor(QStringLiteral("select concat_ws('|', contador_nome, contador_cpf, contador_crc, contador_email, "
                                       "contador_fone, contador_uf) from torva_fis.configuracao_exercicio "
                                       "where codigo_empresa = %1 and date '%2' between data_inicio and data_final")
                            .arg(empresa)
                            .arg(Suite::Mes().toString(Qt::ISODate)))
                .split(u'|');
        ui::Edit* campos[] = {d.dbeContador, d.dbeCpf, d.dbeCRC, d.dbeEmail, d.dbeTelefone, d.dbeUF};
        for (int k = 0; k < 6; ++k)
            campos[k]->SetText(contador.value(k));
    }

    // The closed header's figures, in cents.
    estrada::Cabecalho cabecalho(qint64 id)
    {
        estrada::Cabecalho c;
        sql::Query q(*Base::link);
        q.SetSQL(QStringLiteral("SELECT upper(j.key), round(j.value::numeric * 100)::bigint\n"
                                "FROM torva_fis.apuracao_icms a, json_each_text(row_to_json(a)) j\n"
                                "WHERE a.id_apuracao_icms = %1 AND j.value ~ '^-?[0-9]+(\\.[0-9]+)?$'")
                     .arg(id));
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            c.insert(q.Fields(0).AsString(), q.Fields(1).AsInteger());
        return c;
    }

    // Runs a generate button of "Arquivos" with the path typed; the exporter's window, when it
    // shows one, runs with its defaults (ajusta first changes them) and is closed. A run that
    // writes no file, or says no success, is a fault of the file (falhas), so that the road goes on.
    QByteArray gera(TF_ApuracaoIcmsIPIDetalhe& j, QWidget* pagina, ui::Edit* edit, ui::SpeedButton* botao, const QString& nome,
                    QStringList& falhas, const std::function<void(ui::Form&)>& ajusta = {})
    {
        SCOPED_TRACE(nome.toStdString());
        const QString caminho = kPasta + u'/' + nome;
        QFile::remove(caminho);
        j.PgcArquivos->SetActivePage(pagina);
        edit->SetText(caminho);
        script.Clear();
        const qsizetype errosAntes = this->erros.size();
        bool janela = false;
        script.OnModal([&](ui::Form& f) {
            janela = true;
            if (ajusta)
                ajusta(f);
            auto* p = dynamic_cast<TF_Print_Form5*>(&f);
            EXPECT_NE(p, nullptr);
            if (p) {
                // The run: the EFD window's "Imprime", else the button captioned "&Gerar Arquivo".
                ui::SpeedButton* b = dynamic_cast<TF_ExportacaoEFD316*>(&f) || !p->B_Visualiza->isVisibleTo(&f) ? p->B_Imprime
                                                                                                   : p->B_Visualiza;
                if (!clica(b))
                    falhas << QStringLiteral("geração interrompida: %1").arg(this->erros.mid(errosAntes).join(u'\n'));
            }
            f.SetModalResult(ui::mrCancel);
        });
        if (!clica(botao))
            falhas << QStringLiteral("botão interrompido: %1").arg(this->erros.mid(errosAntes).join(u'\n'));
        if (!script.Messages().contains(QStringLiteral("Processamento Concluído!")) &&
            !script.Messages().contains(QStringLiteral("Arquivo DIEF gerado com sucesso!")))
            falhas << QStringLiteral("sem \"Processamento Concluído!\"%1: %2")
                          .arg(janela ? QString() : QStringLiteral(" nem janela"), mensagens());
        if (this->erros.size() > errosAntes)
            falhas << QStringLiteral("erros: %1").arg(this->erros.mid(errosAntes).join(u'\n'));
        const QByteArray bytes = Le(caminho);
        if (bytes.isEmpty())
            falhas << QStringLiteral("sem arquivo");
        return bytes;
    }

    // The company's month on the road; the files it leaves with their faults.
    void percorre(int empresa)
    {
        const QDate inicio = Suite::Mes();
        const qint64 id = Base::valor(QStringLiteral("select id_apuracao_icms from torva_fis.apuracao_icms where codigo_empresa = %1 "
                                                     "and tipo = 'P' and data_inicial = date '%2'")
                                          .arg(empresa)
                                          .arg(inicio.toString(Qt::ISODate)))
                              .toLongLong();
        ASSERT_GT(id, 0);
        const QString uf = Base::valor(QStringLiteral("select uf from torva_fis.empresa where codigo_empresa = %1").arg(empresa));
        const QString sufixo = QStringLiteral("empresa%1-%2").arg(empresa).arg(MesTexto(inicio));
        std::vector<Arquivo> arquivos;

        auto lista = std::make_unique<TF_ApuracaoIcmsIPI>();
        lista->Show();
        int linha = -1;
        for (int k = 0; k < lista->QryEmpresa.RecordCount(); ++k)
            lista->QryEmpresa.VisitRow(k, [&] {
                if (lista->QryEmpresa.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger() == empresa)
                    linha = k;
            });
        ASSERT_GE(linha, 0);
        lista->cmbEmpresa->setCurrentIndex(linha);
        emit lista->cmbEmpresa->activated(linha);
        ASSERT_TRUE(lista->MainTable.Locate(QStringLiteral("ID_APURACAO_ICMS"), id));

        bool janela = false;
        script.OnModal([&](ui::Form&) {
            janela = true;
            auto& j = *static_cast<TF_ApuracaoIcmsIPIDetalhe*>(lista->F_ApuracaoIcmsIPIDetalhe);
            ASSERT_TRUE(clica(j.btnApurar)) << textoErros().toStdString();
            digitaPagamento(j.Q_ResumoIcmsST, "IMPOSTO_RECOLHER_ICMS", "999", "100099");
            digitaPagamento(j.Q_ResumoDIFAL, "IMPOSTO_RECOLHER", "000", "100102");
            digitaPagamento(j.Q_ResumoFCP, "IMPOSTO_RECOLHER", "006", "100129");
            ASSERT_EQ(j.btnReabrir->Caption(), QStringLiteral("Fechar"));
            ASSERT_TRUE(clica(j.btnReabrir)) << textoErros().toStdString() << mensagens().toStdString();
            ASSERT_EQ(j.btnReabrir->Caption(), QStringLiteral("Reabrir")) << mensagens().toStdString();
            j.PageControl1->SetActivePage(j.TabSheet4);
            const estrada::Cabecalho c = cabecalho(id);
            const QString versao = lista->MainTable.FieldByName(QStringLiteral("VERSAO_EFD")).AsString().trimmed();

            // The EFD file, the window's defaults; for the head office once more with block H.
            {
                const QString nome = QStringLiteral("efd-%1-%2.txt").arg(versao, sufixo);
                QStringList f;
                const QByteArray b = gera(j, j.tbsEFD, j.EdtSalvarEmEFD, j.SpeedButton10, nome, f);
                // The demo's DIPAM codes bring the grain company's producer purchases and freight
                // into 1400 (007's, 006's and 005's name the documents' own products). Before
                // them COD_ITEM is the 0200 item: 004 writes the purchases from the MT producers
                // without registration by their items (002 and 003 have no 1400).
                const QStringList semIpm{QStringLiteral("007"), QStringLiteral("006"), QStringLiteral("005"), QStringLiteral("004"),
                                         QStringLiteral("003"), QStringLiteral("002")};
                static const QRegularExpression compraProdutor(QStringLiteral("\r\n\\|1400\\|(?!SERVICO TRANSPORTE\\|)[^|]+\\|"));
                if (empresa == 4 && !b.isEmpty() && !semIpm.contains(versao) &&
                    !(b.contains("\r\n|1400|MT000001|") && b.contains("\r\n|1400|MT000002|")))
                    f << QStringLiteral("1400 sem as linhas MT000001 e MT000002 das compras do produtor");
                if (empresa == 4 && versao == QLatin1String("004") && !b.isEmpty() &&
                    !QString::fromLatin1(b).contains(compraProdutor))
                    f << QStringLiteral("1400 sem as linhas das compras do produtor");
                arquivos.push_back({nome, f << confereEFD(b)});
            }
            if (empresa == 1) {
                const QString nome = QStringLiteral("efd-%1-bloco-h-%2.txt").arg(versao, sufixo);
                QStringList f;
                const QByteArray b = gera(j, j.tbsEFD, j.EdtSalvarEmEFD, j.SpeedButton10, nome, f, [](ui::Form& f) {
                    auto& e = static_cast<TF_ExportacaoEFD316&>(f);
                    if (!e.CheckBox2->Checked())
                        e.CheckBox2->click();
                });
                if (!b.isEmpty() && !b.contains("\r\n|H010|"))
                    f << QStringLiteral("bloco H marcado sem linha H010");
                arquivos.push_back({nome, f << confereEFD(b)});
            }
            // A return of the page, its checks on the bytes written.
            const auto retorno = [&](const QString& nome, QWidget* pagina, ui::Edit* edit, ui::SpeedButton* botao,
                                     const std::function<QStringList(const QByteArray&)>& confere,
                                     const std::function<void(ui::Form&)>& ajusta = {}) {
                QStringList f;
                const QByteArray b = gera(j, pagina, edit, botao, nome, f, ajusta);
                if (!b.isEmpty())
                    f << confere(b);
                arquivos.push_back({nome, f});
            };
            {
                const QString nome = QStringLiteral("sintegra-%1.txt").arg(sufixo);
                retorno(nome, j.tbsSintegra, j.EdtSalvarEmSintegra, j.SpeedButton12, estrada::ConfereSintegra);
            }
            if (uf == QLatin1String("SP")) {
                const QString pref = Base::valor(QStringLiteral("select versao_pref from torva_fis.empresa where codigo_empresa = %1").arg(empresa));
                const QString nome = QStringLiteral("gia-%1-%2.txt").arg(pref, sufixo);
                const QString efd = kPasta + QStringLiteral("/efd-%1-%2.txt").arg(versao, sufixo);
                retorno(nome, j.tbsGIA, j.EdtSalvarEmGIA, j.b_GerarArquivoGIA, [&](const QByteArray& b) {
                    return estrada::ConfereGIASP(b, pref == QLatin1String("0210") ? 9 : 6, c, Le(efd));
                });
            } else if (uf == QLatin1String("MS")) {
                const QString nome = QStringLiteral("gia-ms-%1.txt").arg(sufixo);
                retorno(nome, j.tbsGIA, j.EdtSalvarEmGIA, j.b_GerarArquivoGIA, estrada::ConfereGIAMS);
            } else if (uf == QLatin1String("MT")) {
                const QString nome = QStringLiteral("gia-mt-%1.xml").arg(sufixo);
                retorno(nome, j.tbsGIA, j.EdtSalvarEmGIA, j.b_GerarArquivoGIA, estrada::ConfereGIAMT);
            } else if (uf == QLatin1String("BA")) {
                const QString nome = QStringLiteral("dma-%1.txt").arg(sufixo);
                retorno(nome, j.tbsDMA, j.EdtSalvarEmDma, j.b_GerarArquivoDMA, [&](const QByteArray& b) { return estrada::ConfereDMA(b, c); });
            } else if (uf == QLatin1String("SC")) {
                const QString nome = QStringLiteral("dime-%1.txt").arg(sufixo);
                retorno(nome, j.tbsDIME, j.EdtSalvarEmDIME, j.b_GerarArquivoDIME, [&](const QByteArray& b) { return estrada::ConfereDIME(b, c); });
            } else if (uf == QLatin1String("PA")) {
                const QString pgvat = QStringLiteral("pgvat-%1-%2.txt")
                                          .arg(lista->MainTable.FieldByName(QStringLiteral("VERSAO_PGVAT")).AsString().trimmed(), sufixo);
                retorno(pgvat, j.tbsPGVAT, j.EdtSalvarEmPGVAT, j.b_GerarArquivoPGVAT, pgvatteste::Confere);
                const QString dief = QStringLiteral("dief-%1.txt").arg(sufixo);
                retorno(dief, j.tbsDIEF, j.edtSalvarEmDIEF, j.b_GerarArquivoDIEF, estrada::ConfereDIEF,
                        [&](ui::Form& f) { digitaDIEF(static_cast<TF_ExportacaoDIEF&>(f), empresa, id); });
            }
            j.grab().save(kPasta + QStringLiteral("/fechamento-%1.png").arg(sufixo));
            if (!j.NO_Update && (lista->MainTable.UpdatesPending() || RegistroAlterado(&lista->MainTable)))
                script.Answer(ui::mrNo);
            j.B_Sair->Click();
        });
        ui::Run([&] { lista->B_Altera->Click(); });
        EXPECT_TRUE(janela);
        lista.reset();

        // Every fault against the known ones: a known one passes and is listed, any other fails.
        // A fault repeated on many lines is reported once, at its first line, with its count.
        std::vector<bool> vista(std::size(Esperadas), false);
        for (const Arquivo& a : arquivos) {
            QMap<QString, std::pair<QString, int>> novas;
            QStringList ordem;
            for (const QString& f : a.falhas) {
                bool conhecida = false;
                for (std::size_t k = 0; k < std::size(Esperadas); ++k)
                    if (Corresponde(Esperadas[k], empresa, inicio, a.nome, f)) {
                        conhecida = true;
                        vista[k] = true;
                    }
                if (conhecida)
                    continue;
                const QString chave = Tipo(f);
                if (!novas.contains(chave)) {
                    novas.insert(chave, {f, 0});
                    ordem << chave;
                }
                ++novas[chave].second;
            }
            for (const QString& chave : ordem) {
                const auto& [f, vezes] = novas[chave];
                ADD_FAILURE() << a.nome.toStdString() << ": " << f.toStdString()
                              << (vezes > 1 ? QStringLiteral(" (e mais %1 linhas)").arg(vezes - 1).toStdString() : std::string());
            }
        }
        empresasPercorridas_.insert(empresa);
        for (std::size_t k = 0; k < std::size(Esperadas); ++k)
            if (vista[k])
                vistas_[k] = true;
        for (std::size_t k = 0; k < std::size(Esperadas); ++k)
            if (vista[k])
                std::cout << "falha conhecida da issue " << Esperadas[k].falha << " (" << Esperadas[k].arquivo << ' '
                          << Esperadas[k].registro << ") em " << sufixo.toStdString() << '\n';
    }

    QStringList confereEFD(const QByteArray& b)
    {
        if (b.isEmpty())
            return {};
        QStringList f = efdteste::ConfereContagens(b);
        f << efdteste::ConfereVigencia(b);
        f << efdteste::ConferePerfil(b);
        f << efdteste::ConfereLeiaute(b, leiaute_, {}, efdteste::Obrigacoes::PorDirecao);
        f << efdteste::ConfereReferencias(b, leiaute_);
        f << efdteste::ConfereDeclaracoes(b, leiaute_);
        f << efdteste::ConfereBlocoE(b, leiaute_);
        f << efdteste::ConferePerfil(b, perfis_);
        f << efdteste::ConfereEstados0015(b);
        return f;
    }

    ui::DialogScript script;
    static inline efdteste::TabelaLeiaute leiaute_;
    // The guides' tables of obligation by profile; the check picks the period's.
    static inline efdteste::TabelaPerfis perfis_;
    // The entries some fault of the month matched, and the companies walked.
    static inline std::vector<bool> vistas_;
    static inline std::set<int> empresasPercorridas_;
};

}  // namespace

// The returns' own sums, each on a small file that adds up and one that does not.
namespace {

QString Cents(qint64 v, int largura) { return QStringLiteral("%1").arg(v, largura, 10, QLatin1Char('0')); }

bool Contem(const QStringList& faltas, const char* trecho)
{
    return std::any_of(faltas.cbegin(), faltas.cend(), [&](const QString& f) { return f.contains(QString::fromUtf8(trecho)); });
}

TEST(ConfereRetornos, EachReturnAddsUpItsOwnTotals)
{
    // DMA: record 14 (outputs, other debits, credit reversals; inputs, other credits, debit
    // reversals, previous balance) and record 15 (deductions, tax to pay, total debit, total
    // credit, balance due, balance carried, a reserved amount).
    const auto dma = [](qint64 outrosDeb, qint64 totalDeb) {
        QString r14 = QStringLiteral("14202401") + QStringLiteral("12345678"), r15 = r14;
        r15[1] = u'5';
        for (qint64 v : std::initializer_list<qint64>{100000, outrosDeb, 0, 40000, 0, 0, 0})
            r14 += Cents(v, 12);
        for (qint64 v : std::initializer_list<qint64>{0, totalDeb - 40000, totalDeb, 40000, totalDeb - 40000, 0, 0})
            r15 += Cents(v, 12);
        return (r14 + QStringLiteral("\r\n") + r15 + QStringLiteral("\r\n")).toLatin1();
    };
    // GIA MS section 02: the declarant and period (18), "02" and 16 amounts.
    const auto giaMs = [](qint64 outrosDeb) {
        QString l = QStringLiteral("X").repeated(18) + QStringLiteral("02");
        for (qint64 v : std::initializer_list<qint64>{100000, outrosDeb, 0, 0, 100000, 40000, 0, 0, 0, 40000, 60000, 0, 0, 60000, 0, 0})
            l += Cents(v, 15);
        return (QStringLiteral("X").repeated(38) + QStringLiteral("\r\n") + l + QStringLiteral("\r\n")).toLatin1();
    };
    const auto giaMt = [](const char* saldo) {
        return QByteArray("<?xml version=\"1.0\"?><GIA><APURACAO><valrDebitoImpostoSaidas>1000.00</valrDebitoImpostoSaidas>"
                          "<valrCreditoImpostoEntradas>400.00</valrCreditoImpostoEntradas><valrOutrosDebitos>0.00</valrOutrosDebitos>"
                          "<valrSaldoCredorFimPeriodo>0.00</valrSaldoCredorFimPeriodo><valrSaldoDevedorFimPeriodo>") +
               saldo + "</valrSaldoDevedorFimPeriodo></APURACAO></GIA>";
    };
    const estrada::Cabecalho semCabecalho;
    struct Caso {
        const char* nome;
        QStringList faltas;
        const char* falta;  // nullptr: none of the sums' faults
        const char* marca;  // what every fault of these sums says
    } casos[] = {
        {"DMA that adds up", estrada::ConfereDMA(dma(0, 100000), semCabecalho), nullptr, "do registro 14"},
        {"DMA with an extra debit outside record 15", estrada::ConfereDMA(dma(5000, 100000), semCabecalho),
         "registro 15 campo 6: 1000,00 ≠ 1050,00 (Σ débitos do registro 14)", "do registro 14"},
        {"GIA MS that adds up", estrada::ConfereGIAMS(giaMs(0)), nullptr, "linha 2: 02"},
        {"GIA MS with other debits outside its total", estrada::ConfereGIAMS(giaMs(5000)),
         "linha 2: 02 TotalDeb 1000,00 ≠ 1050,00", "linha 2: 02"},
        {"GIA MT that adds up", estrada::ConfereGIAMT(giaMt("600.00")), nullptr, "APURACAO"},
        {"GIA MT with a wrong balance", estrada::ConfereGIAMT(giaMt("650.00")),
         "APURACAO valrSaldoDevedorFimPeriodo 650,00 ≠ 600,00", "APURACAO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.falta)
            EXPECT_TRUE(Contem(c.faltas, c.falta)) << c.faltas.join(QStringLiteral("; ")).toStdString();
        else
            EXPECT_FALSE(Contem(c.faltas, c.marca)) << c.faltas.join(QStringLiteral("; ")).toStdString();
    }
}

// GIA SP's CR 10, CFOP by CFOP (imports and exports included), against the EFD file's summaries.
TEST(ConfereRetornos, GiaOfSaoPauloAgreesWithTheMonthsEfdFile)
{
    const QByteArray efd = "|C100|0|1|P1|55|00|1|1||01012024|01012024|500,00|\r\n"
                           "|C190|000|3101|18,00|500,00|500,00|90,00|0|0|0|0||\r\n"
                           "|C100|1|0|P1|55|00|1|2||01012024|01012024|800,00|\r\n"
                           "|C190|041|7101|0|800,00|0|0|0|0|0|0||\r\n";
    const auto cr10 = [](const char* cfop, qint64 contabil, qint64 base, qint64 icms) {
        return QByteArray("10") + cfop + "00" + Cents(contabil, 15).toLatin1() + Cents(base, 15).toLatin1() + Cents(icms, 15).toLatin1();
    };
    const estrada::Cabecalho c;
    struct Caso {
        const char* nome;
        QByteArray gia;
        const char* falta;
    } casos[] = {
        {"the same CFOPs and values", cr10("3101", 50000, 50000, 9000) + "\r\n" + cr10("7101", 80000, 0, 0) + "\r\n", nullptr},
        {"an import's tax", cr10("3101", 50000, 50000, 8000) + "\r\n" + cr10("7101", 80000, 0, 0) + "\r\n",
         "CR 10 CFOP 3101: imposto 80,00 ≠ 90,00 (resumos do EFD do mês)"},
        {"an export left out", cr10("3101", 50000, 50000, 9000) + "\r\n",
         "CR 10 CFOP 7101: valor contábil 0,00 ≠ 800,00 (resumos do EFD do mês)"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        const QStringList f = estrada::ConfereGIASP(k.gia, 6, c, efd);
        if (k.falta)
            EXPECT_TRUE(Contem(f, k.falta)) << f.join(QStringLiteral("; ")).toStdString();
        else
            EXPECT_FALSE(Contem(f, "CR 10 CFOP")) << f.join(QStringLiteral("; ")).toStdString();
    }
}

}  // namespace

// One suite per month: the month's database is built once, each company is one test.
#define MES_DA_ESTRADA(Nome, A, M)                                           \
    class Nome : public Estrada<Nome> {                                          \
    public:                                                                      \
        static QDate Mes() { return QDate(A, M, 1); }                            \
    };                                                                           \
    TEST_F(Nome, Empresa1) { percorre(1); }                                      \
    TEST_F(Nome, Empresa2) { percorre(2); }                                      \
    TEST_F(Nome, Empresa3) { percorre(3); }                                      \
    TEST_F(Nome, Empresa4) { percorre(4); }                                      \
    TEST_F(Nome, Empresa5) { percorre(5); }                                      \
    TEST_F(Nome, Empresa6) { percorre(6); }                                      \
    TEST_F(Nome, Empresa7) { percorre(7); }

MES_DA_ESTRADA(Janeiro2009, 2009, 1)
MES_DA_ESTRADA(Janeiro2010, 2010, 1)
MES_DA_ESTRADA(Janeiro2011, 2011, 1)
MES_DA_ESTRADA(Janeiro2012, 2012, 1)
MES_DA_ESTRADA(Julho2012, 2012, 7)
MES_DA_ESTRADA(Janeiro2013, 2013, 1)
MES_DA_ESTRADA(Janeiro2014, 2014, 1)
MES_DA_ESTRADA(Janeiro2015, 2015, 1)
MES_DA_ESTRADA(Janeiro2016, 2016, 1)
MES_DA_ESTRADA(Janeiro2017, 2017, 1)
MES_DA_ESTRADA(Janeiro2018, 2018, 1)
MES_DA_ESTRADA(Janeiro2019, 2019, 1)
MES_DA_ESTRADA(Janeiro2020, 2020, 1)
MES_DA_ESTRADA(Janeiro2021, 2021, 1)
MES_DA_ESTRADA(Janeiro2022, 2022, 1)
MES_DA_ESTRADA(Janeiro2023, 2023, 1)
MES_DA_ESTRADA(Janeiro2024, 2024, 1)
MES_DA_ESTRADA(Marco2024, 2024, 3)
