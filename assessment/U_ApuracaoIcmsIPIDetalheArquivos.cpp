// The group "Arquivos" of the tab "Fechamento": one page per fiscal file of the period, each with
// its file name, its generate button and the last generation's stamps, and the launchers that
// check the assessment, start the file's exporter through the registry and stamp the header.
#include "U_ApuracaoIcmsIPIDetalhe.h"

#include "U_Fabricas.h"
#include "U_Funcoes.h"
#include "U_TextoSQL.h"

#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <QFileInfo>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QVBoxLayout>

namespace {

// Completes the name with this window's prefix before asking for the text: "Q_ValidaOps" is looked
// up as "U_ApuracaoIcmsIPIDetalhe/Q_ValidaOps". Renaming a statement therefore means changing both
// the stored text and the literal at the call.
QString sqlDaJanela(const char* nome)
{
    return TextoSQLApuracao(QStringLiteral("U_ApuracaoIcmsIPIDetalhe/") + QLatin1String(nome));
}

// How an EFD exporter of a layout is started.
enum class EstiloEFD { E1, E2, E3, E4 };

// Ties a period's VERSAO_EFD to the registry key of its exporter and to the call signature that
// exporter was registered with. The style must match that signature, since GerenciarExportacaoEFD
// picks the function type for Fabricas::Busca from it alone.
struct LeiauteEFD {
    const char* codigo;
    const char* classe;
    EstiloEFD estilo;
};

// Codes are text with their leading zeros, as VERSAO_EFD holds them. A new layout needs only a row
// here, as long as its exporter takes one of the four existing argument lists; otherwise it also
// needs a new style and a case in GerenciarExportacaoEFD.
const LeiauteEFD LeiautesEFD[] = {
    {"002", "TF_ExportacaoEFD202", EstiloEFD::E1},  {"003", "TF_ExportacaoEFD", EstiloEFD::E1},
    {"004", "TF_ExportacaoEFD203", EstiloEFD::E1},  {"005", "TF_ExportacaoEFD204B", EstiloEFD::E2},
    {"006", "TF_ExportacaoEFD209B", EstiloEFD::E2}, {"007", "TF_ExportacaoEFD211", EstiloEFD::E3},
    {"008", "TF_ExportacaoEFD213", EstiloEFD::E4},  {"009", "TF_ExportacaoEFD214", EstiloEFD::E4},
    {"010", "TF_ExportacaoEFD218", EstiloEFD::E4},  {"011", "TF_ExportacaoEFD219", EstiloEFD::E4},
    {"012", "TF_ExportacaoEFD221", EstiloEFD::E4},  {"013", "TF_ExportacaoEFD301", EstiloEFD::E4},
    {"014", "TF_ExportacaoEFD303", EstiloEFD::E4},  {"015", "TF_ExportacaoEFD306", EstiloEFD::E4},
    {"016", "TF_ExportacaoEFD308", EstiloEFD::E4},  {"017", "TF_ExportacaoEFD312", EstiloEFD::E4},
    {"018", "TF_ExportacaoEFD316", EstiloEFD::E4},
};

// The comparison is exact: "010" finds TF_ExportacaoEFD218, while "10" or "010 " finds nothing.
// The pointer returned goes into the constant table, so the caller never frees it.
const LeiauteEFD* AchaLeiauteEFD(const QString& codigo)
{
    for (const LeiauteEFD& l : LeiautesEFD)
        if (codigo == QLatin1String(l.codigo))
            return &l;
    // Reached for an unknown or blank code; the caller words its warning by which of the two it
    // was.
    return nullptr;
}

// Whether some installed library registered the exporter; otherwise the user is told and nothing
// is exported.
bool ExportadorDisponivel(const QString& classe)
{
    // The launchers call what Fabricas::Busca returns on the spot, without testing it, so this
    // check has to come before the lookup.
    if (Fabricas::Registrada(classe))
        return true;
    ui::ShowWarning(QStringLiteral("O exportador %1 não está disponível neste módulo! Nenhum arquivo foi gerado.").arg(classe));
    return false;
}

// The owner of the exporters that the application owns.
QObject* Aplicacao() { return QCoreApplication::instance(); }

const QString MsgInformeArquivo = QStringLiteral("Por favor especifique o arquivo antes de continuar.");
const QString MsgInformeCaminho = QStringLiteral("Por favor especifique o caminho do arquivo antes de continuar.");

// Pads with a zero on the left: a date in March gives "03", one in December "12". An invalid date
// has month 0 in Qt and gives "00".
QString MesComDoisDigitos(const QDate& d) { return QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0')); }

// The dispatchers' first checks.
bool EmpresaECaminhoInformados(int codigoEmpresa, const QString& caminhoArquivo)
{
    // Zero counts as no company, which is also what an unfilled code would normally read as. The
    // company is tested before the path, so a launch lacking both shows only the first message.
    if (codigoEmpresa <= 0) {
        ui::ShowWarning(QStringLiteral("É necessário informar a empresa!"));
        return false;
    }
    if (caminhoArquivo.trimmed().isEmpty()) {
        ui::ShowInformation(MsgInformeArquivo);
        return false;
    }
    return true;
}

// A page's field can be hidden behind another tab or disabled; the focus then stays where it is.
void FocaSePuder(QWidget* w)
{
    if (w->isVisible() && w->isEnabled())
        w->setFocus();
}

// The box layout, at any depth under raiz, that holds the widget.
QBoxLayout* LayoutDe(QLayout* raiz, QWidget* w)
{
    // The recursion below passes on whatever itemAt(i)->layout() gives, and that is null for items
    // that are widgets or spacers. This test ends those branches.
    if (!raiz)
        return nullptr;
    // The layout that directly holds the widget ends the search even when it is not a box: the
    // cast then gives nullptr, and the caller inserts nothing.
    if (raiz->indexOf(w) >= 0)
        return qobject_cast<QBoxLayout*>(raiz);
    // Goes down through nested layouts only. A layout installed on a child widget is not entered,
    // so the search must start from the layout of the widget's own parent.
    for (int i = 0; i < raiz->count(); ++i)
        if (QBoxLayout* l = LayoutDe(raiz->itemAt(i)->layout(), w))
            return l;
    return nullptr;
}

}  // namespace

// ---- the pages ----

void TF_ApuracaoIcmsIPIDetalhe::CriaArquivos()
{
    // The group is created under the parent of gbFechamento so that both can sit in the same
    // column; its place in that column is found at the end of this method.
    gbArquivos = new ui::GroupBox(gbFechamento->parentWidget(), QStringLiteral("gbArquivos"), QStringLiteral("Arquivos"));
    auto* corpo = new QVBoxLayout(gbArquivos);
    PgcArquivos = new ui::PageControl(gbArquivos, QStringLiteral("PgcArquivos"));
    corpo->addWidget(PgcArquivos);

    // The control fields are references to the window's own pointers. Assigning p.edit or p.gerar
    // in the loop below therefore fills members such as EdtSalvarEmEFD, even though the table
    // itself is const.
    struct Pagina {
        QWidget*& pagina;
        const char* nome;
        const char* titulo;
        ui::Edit*& edit;
        const char* nomeEdit;
        ui::SpeedButton*& diretorio;
        const char* nomeDiretorio;
        ui::SpeedButton*& gerar;
        const char* nomeGerar;
        const char* legendaGerar;
        const char* sufixo;  // of the stamp columns
    };
    // The row order is the tab order. The suffix must match the header's column names: "SINTEGRA"
    // binds the boxes to USUARIO_GERACAO_SINTEGRA and DATA_GERACAO_SINTEGRA, the same columns the
    // launcher later passes to CarimbaGeracao.
    const Pagina paginas[] = {
        {tbsEFD, "tbsEFD", "EFD", EdtSalvarEmEFD, "EdtSalvarEmEFD", b_diretorioEFD, "b_diretorioEFD", SpeedButton10,
         "SpeedButton10", "G&erar Arquivo", "EFD"},
        {tbsSintegra, "tbsSintegra", "Sintegra", EdtSalvarEmSintegra, "EdtSalvarEmSintegra", b_diretorioSintegra,
         "b_diretorioSintegra", SpeedButton12, "SpeedButton12", "Gerar &Arquivo", "SINTEGRA"},
        {tbsGIA, "tbsGIA", "GIA", EdtSalvarEmGIA, "EdtSalvarEmGIA", b_diretorioGIA, "b_diretorioGIA", b_GerarArquivoGIA,
         "b_GerarArquivoGIA", "Gerar &Arquivo", "GIA"},
        {tbsDMA, "tbsDMA", "DMA", EdtSalvarEmDma, "EdtSalvarEmDma", b_diretorioDMA, "b_diretorioDMA", b_GerarArquivoDMA,
         "b_GerarArquivoDMA", "Gerar &Arquivo", "DMA"},
        {tbsDIME, "tbsDIME", "DIME", EdtSalvarEmDIME, "EdtSalvarEmDIME", b_diretorioDIME, "b_diretorioDIME",
         b_GerarArquivoDIME, "b_GerarArquivoDIME", "Gerar &Arquivo", "DIME"},
        {tbsPGVAT, "tbsPGVAT", "PGVAT", EdtSalvarEmPGVAT, "EdtSalvarEmPGVAT", b_diretorioPGVAT, "b_diretorioPGVAT",
         b_GerarArquivoPGVAT, "b_GerarArquivoPGVAT", "Gerar &Arquivo", "PGVAT"},
        {tbsDIEF, "tbsDIEF", "DIEF", edtSalvarEmDIEF, "edtSalvarEmDIEF", b_DiretorioDIEF, "b_DiretorioDIEF",
         b_GerarArquivoDIEF, "b_GerarArquivoDIEF", "Gerar &Arquivo", "DIEF"},
    };
    for (const Pagina& p : paginas) {
        // The page has to exist first, because the grid and the controls that follow take it as
        // their parent.
        p.pagina = PgcArquivos->AddPage(QLatin1String(p.nome), QLatin1String(p.titulo));
        auto* grade = new QGridLayout(p.pagina);
        const QString sufixo = QLatin1String(p.sufixo);
        grade->addWidget(new ui::Label(p.pagina, QStringLiteral("lblSalvarEm") + sufixo, QStringLiteral("Salvar em")), 0, 0);
        p.edit = new ui::Edit(p.pagina, QLatin1String(p.nomeEdit));
        p.edit->setMinimumWidth(220);
        grade->addWidget(p.edit, 0, 1);
        p.diretorio = new ui::SpeedButton(p.pagina, QLatin1String(p.nomeDiretorio), QString(),
                                          QStringLiteral("Escolher o arquivo"), ui::Glyph::Folder);
        grade->addWidget(p.diretorio, 0, 2);
        p.gerar = new ui::SpeedButton(p.pagina, QLatin1String(p.nomeGerar), QString::fromUtf8(p.legendaGerar));
        // Grid rows: 0 holds the path, 1 the user of the last generation, 2 its date and 3 this
        // button across the three columns. Row 4 stays empty and takes the spare height, which
        // keeps the others at the top.
        grade->addWidget(p.gerar, 3, 0, 1, 3, Qt::AlignRight);
        grade->addWidget(new ui::Label(p.pagina, QStringLiteral("lblUltimaGeracao") + sufixo, QStringLiteral("Última geração")),
                         1, 0);
        auto* usuario = new ui::DBText(p.pagina, QStringLiteral("dbtUsuarioGeracao") + sufixo);
        auto* data = new ui::DBText(p.pagina, QStringLiteral("dbtDataGeracao") + sufixo);
        // The stamp boxes are bound to the main data source of the list window, not to a copy, so
        // they follow the row shown there.
        usuario->SetDataSource(&Lista.DS_MainTable);
        usuario->SetDataField(QStringLiteral("USUARIO_GERACAO_") + sufixo);
        data->SetDataSource(&Lista.DS_MainTable);
        data->SetDataField(QStringLiteral("DATA_GERACAO_") + sufixo);
        grade->addWidget(usuario, 1, 1);
        grade->addWidget(data, 2, 1);
        grade->setColumnStretch(1, 1);
        grade->setRowStretch(4, 1);
    }

    SaveDialog1.filter = QStringLiteral("Arquivo Texto (*.txt)|*.TXT|Todos (*.*)|*.*");
    SaveDialog1.defaultExt = QStringLiteral("TXT");
    SaveDialog1.initialDir = QDir::homePath();

    // Two of the buttons wired here have names that do not tell their page: SpeedButton10
    // generates the EFD and SpeedButton12 the Sintegra. The handlers may use the members freely,
    // as the loop above has already filled them.
    b_diretorioEFD->OnClick = [this] { b_diretorioEFDClick(); };
    b_diretorioSintegra->OnClick = [this] { b_diretorioSintegraClick(); };
    b_diretorioGIA->OnClick = [this] { b_diretorioGIAClick(); };
    b_diretorioDMA->OnClick = [this] { b_diretorioDMAClick(); };
    b_diretorioDIME->OnClick = [this] { b_diretorioDIMEClick(); };
    b_diretorioPGVAT->OnClick = [this] { b_diretorioPGVATClick(); };
    b_DiretorioDIEF->OnClick = [this] { b_DiretorioDIEFClick(); };
    SpeedButton10->OnClick = [this] { SpeedButton10Click(); };
    SpeedButton12->OnClick = [this] { SpeedButton12Click(); };
    b_GerarArquivoGIA->OnClick = [this] { b_GerarArquivoGIAClick(); };
    b_GerarArquivoDMA->OnClick = [this] { b_GerarArquivoDMAClick(); };
    b_GerarArquivoDIME->OnClick = [this] { b_GerarArquivoDIMEClick(); };
    b_GerarArquivoPGVAT->OnClick = [this] { b_GerarArquivoPGVATClick(); };
    b_GerarArquivoDIEF->OnClick = [this] { b_GerarArquivoDIEFClick(); };

    // Under the closing box of "Fechamento", before the space that ends its column.
    if (QBoxLayout* coluna = LayoutDe(gbFechamento->parentWidget()->layout(), gbFechamento)) {
        // With three items and a spacer last, the group goes in at index 2 and the spacer moves to
        // 3. Without a spacer it goes in at index 3, at the end. Placed after the spacer, it would
        // be pushed away from the closing box.
        const int ultimo = coluna->count() - 1;
        const bool espaco = ultimo >= 0 && coluna->itemAt(ultimo)->spacerItem();
        coluna->insertWidget(espaco ? ultimo : coluna->count(), gbArquivos);
    }
}

void TF_ApuracaoIcmsIPIDetalhe::MostraArquivos()
{
    // The EFD page is the one that is never hidden here, so it can be opened before the company's
    // state decides on the other tabs.
    PgcArquivos->SetActivePage(tbsEFD);
    // The PGVAT and DIEF names are kept from one showing to the next.
    for (ui::Edit* e : {EdtSalvarEmEFD, EdtSalvarEmGIA, EdtSalvarEmSintegra, EdtSalvarEmDIME, EdtSalvarEmDma})
        e->clear();
    // With the company query closed or empty the state is an empty text, which matches neither
    // comparison below: the DIME and DMA tabs are then both hidden.
    sql::Query& empresa = Lista.QryEmpresa;
    const QString uf = empresa.Active() && !empresa.IsEmpty()
                           ? empresa.FieldByName(QStringLiteral("UF")).AsString().trimmed()
                           : QString();
    // The visibility is set both ways on each showing, because the window may come back with a
    // company of another state: the tab shown for SC has to disappear for BA, and the other way
    // round.
    PgcArquivos->SetTabVisible(tbsDIME, uf == QLatin1String("SC"));
    PgcArquivos->SetTabVisible(tbsDMA, uf == QLatin1String("BA"));
}

// ---- the file names ----

void TF_ApuracaoIcmsIPIDetalhe::EscolheArquivo(ui::Edit* Edit, const QString& nome)
{
    // The path already typed names the folder and the file the dialog opens with.
    const QString digitado = Edit->Text().trimmed();
    // Only a typed text with a slash counts as a path: "/dados/efd.txt" is offered again, while
    // "efd.txt" alone gives way to the suggested name.
    SaveDialog1.fileName = digitado.contains(QLatin1Char('/')) ? digitado : nome;
    const QString escolhido = ui::ExecuteSaveDialog(SaveDialog1);
    // An empty answer means no file was chosen, and the text already typed is kept.
    if (!escolhido.isEmpty())
        Edit->SetText(escolhido);
}

void TF_ApuracaoIcmsIPIDetalhe::b_diretorioEFDClick()
{
    // The suggestion carries the month of the period's first day: a period starting on 1 March
    // offers "EFD-03.txt". It is only a proposal for the dialog; the exporter gets what ends up in
    // the field.
    EscolheArquivo(EdtSalvarEmEFD,
                   QStringLiteral("EFD-%1.txt").arg(MesComDoisDigitos(Cabecalho().FieldByName(QStringLiteral("DATA_INICIAL")).AsDate())));
}

void TF_ApuracaoIcmsIPIDetalhe::b_diretorioSintegraClick()
{
    EscolheArquivo(EdtSalvarEmSintegra, QStringLiteral("Sintegra-%1.txt")
                                            .arg(MesComDoisDigitos(Cabecalho().FieldByName(QStringLiteral("DATA_INICIAL")).AsDate())));
}

void TF_ApuracaoIcmsIPIDetalhe::b_diretorioGIAClick()
{
    EscolheArquivo(EdtSalvarEmGIA, QStringLiteral("NOVAGIA-%1.txt")
                                       .arg(MesComDoisDigitos(Cabecalho().FieldByName(QStringLiteral("DATA_INICIAL")).AsDate())));
}

// This name has no month, so the suggestion is the same for any period.
void TF_ApuracaoIcmsIPIDetalhe::b_diretorioDMAClick() { EscolheArquivo(EdtSalvarEmDma, QStringLiteral("ADMA.txt")); }

void TF_ApuracaoIcmsIPIDetalhe::b_diretorioDIMEClick() { EscolheArquivo(EdtSalvarEmDIME, QStringLiteral("DIME.txt")); }

void TF_ApuracaoIcmsIPIDetalhe::b_diretorioPGVATClick()
{
    EscolheArquivo(EdtSalvarEmPGVAT, QStringLiteral("PGVAT-%1.txt")
                                         .arg(MesComDoisDigitos(Cabecalho().FieldByName(QStringLiteral("DATA_INICIAL")).AsDate())));
}

void TF_ApuracaoIcmsIPIDetalhe::b_DiretorioDIEFClick() { EscolheArquivo(edtSalvarEmDIEF, QStringLiteral("DIEF.txt")); }

// ---- the common frame ----

TContextoApuracao TF_ApuracaoIcmsIPIDetalhe::ContextoApuracao()
{
    // Takes a copy of the header and company rows for the exporters. The launchers call it after
    // AplicaAlteracoesPendentes, so that it holds the values as saved; a later change to the
    // header does not reach a context already built.
    TContextoApuracao c;
    // Copies the current row of a query into a map keyed by upper-case column name, so readers
    // look columns up in capitals whatever the query's spelling. A closed or empty query leaves
    // the map empty, and its columns then come out as invalid values.
    const auto linha = [](sql::Query& q, QVariantMap& destino) {
        if (!q.Active() || q.IsEmpty())
            return;
        for (const QString& nome : q.FieldNames())
            destino.insert(nome.toUpper(), q.FieldByName(nome).Value());
    };
    linha(Cabecalho(), c.Cabecalho);
    linha(Lista.QryEmpresa, c.Empresa);
    c.EmpresaSelecionada = Lista.EmpresaAtual();
    // The DIEF exporter receives only an owner and this context, so its path travels here,
    // untrimmed, and not as an argument as in the other launchers.
    c.ArquivoDIEF = edtSalvarEmDIEF->Text();
    // Lets the DIEF exporter put its own stamps on the header. It only fills the fields and leaves
    // the row in edit; b_GerarArquivoDIEFClick saves them after the exporter reports success. The
    // lambda holds the window's pointer, so it must not be called after the window is destroyed.
    c.CarimbaGeracaoDIEF = [this](const QString& usuario, const QDateTime& data) {
        sql::Query& h = Cabecalho();
        if (!CabecalhoEditando())
            h.Edit();
        h.FieldByName(QStringLiteral("USUARIO_GERACAO_DIEF")).SetString(usuario);
        h.FieldByName(QStringLiteral("DATA_GERACAO_DIEF")).SetDateTime(data);
    };
    return c;
}

void TF_ApuracaoIcmsIPIDetalhe::VerificaFechamentoArquivo(const QString& arquivo)
{
    // The database is asked too: an assessment reopened elsewhere is not exported from a window
    // that still shows it closed.
    if (Cabecalho().FieldByName(QStringLiteral("DATA_FECHAMENTO")).IsNull() || ApuracaoFechada(IdApuracaoAtual())) {
        ui::ShowInformation(QStringLiteral("Atenção! Para gerar o Arquivo %1 é necessário que a Apuração ICMS para este "
                                           "período esteja Fechada! Por favor, verifique! ")
                                .arg(arquivo));
        ui::Abort();
    }
}

void TF_ApuracaoIcmsIPIDetalhe::AplicaAlteracoesPendentes()
{
    // Every launcher comes here just before its exporter runs.
    inicioGeracao_ = QDateTime::currentDateTime();
    // Edits still pending are saved first, so that an exporter reading the database finds the same
    // header as the one on the screen.
    if (CabecalhoEditando())
        Grava();
}

// Saves the header with whatever stamps it carries and leaves it in edit again, so the user can go
// on typing. Since the row stays in edit, the next launch will go through Grava again in
// AplicaAlteracoesPendentes.
void TF_ApuracaoIcmsIPIDetalhe::GravaCabecalhoGerado()
{
    sql::Query& h = Cabecalho();
    // The stamps may already have put the row in edit, in CarimbaGeracao or in the DIEF callback;
    // Edit is called only when they have not.
    if (!CabecalhoEditando())
        h.Edit();
    Grava();
    // Grava may end the edit, so the state is asked again and not assumed.
    if (!CabecalhoEditando())
        h.Edit();
}

// Only a launch that wrote its file is stamped, and the stamps are saved at once: a launch that
// wrote nothing leaves the last generation as it was.
void TF_ApuracaoIcmsIPIDetalhe::CarimbaGeracao(const char* colunaUsuario, const char* colunaData, const QString& arquivo)
{
    // The user may read the exporter's last messages for a while: the server's clock now, less
    // the time since the file was last written by the machine's clock.
    QDateTime quando = DataHoraServidor();
    // The path is trimmed here because some launchers pass the field's text as typed, while the
    // exporter wrote to the trimmed name.
    const QFileInfo escrito(arquivo.trimmed());
    // The time is corrected only when the file was written by this launch, that is, not before
    // inicioGeracao_. The second of tolerance covers file systems that keep whole seconds: a start
    // at 10:03:00.400 would otherwise reject a file dated 10:03:00. For an older or absent file
    // the server's present time is used.
    if (!arquivo.trimmed().isEmpty() && escrito.isFile() && inicioGeracao_.isValid() &&
        escrito.lastModified() >= inicioGeracao_.addSecs(-1)) {
        // Both ends of this interval come from the machine's clock, so its offset from the server
        // cancels out. With the file written at 10:03, the machine now at 10:05 and the server at
        // 10:07, the interval is 120 seconds and the stamp is 10:05 in server time.
        const qint64 desde = escrito.lastModified().secsTo(QDateTime::currentDateTime());
        // A file dated at or after the machine's present moment gives zero or less, and the stamp
        // is never pushed forward.
        if (desde > 0)
            quando = quando.addSecs(-desde);
    }
    sql::Query& h = Cabecalho();
    if (!CabecalhoEditando())
        h.Edit();
    // The column names come from the launcher and must be the ones its page's boxes are bound to,
    // or the new stamp would not show there.
    h.FieldByName(QLatin1String(colunaUsuario)).SetString(BuscaUsuarioBanco());
    h.FieldByName(QLatin1String(colunaData)).SetDateTime(quando);
    GravaCabecalhoGerado();
}

// ---- EFD ----

bool TF_ApuracaoIcmsIPIDetalhe::ExisteContingenciaNaoAutorizada()
{
    // Counts by the company and period of the header. The answer only leads to a question in
    // SpeedButton10Click, where the user may go on all the same.
    sql::Query& h = Cabecalho();
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(sqlDaJanela("ExisteContingenciaNaoAutorizada"));
    q.ParamByName(QStringLiteral("P_CODIGO_EMPRESA")).SetInteger(h.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger());
    q.ParamByName(QStringLiteral("P_DATA_INICIAL")).SetDateTime(h.FieldByName(QStringLiteral("DATA_INICIAL")).AsDateTime());
    q.ParamByName(QStringLiteral("P_DATA_FINAL")).SetDateTime(h.FieldByName(QStringLiteral("DATA_FINAL")).AsDateTime());
    q.ParamByName(QStringLiteral("P_CONSOLIDAR_EMPRESA_CNPJ")).SetInteger(1);
    q.Open();
    // One such note is enough; the count itself is not shown to the user.
    return q.FieldByName(QStringLiteral("TOTAL")).AsInteger() >= 1;
}

void TF_ApuracaoIcmsIPIDetalhe::ValidaOrdensProducao()
{
    sql::Query& h = Cabecalho();
    // Today is the server's date, so a wrong clock on the machine does not decide whether the
    // orders are checked.
    const QDate hoje = DataHoraServidor().date();
    // The orders matter only when the period is over and block K is asked for. A period ending on
    // 31 March is checked from 1 April on; on 31 March itself the launch goes ahead without this
    // check.
    if (!(h.FieldByName(QStringLiteral("DATA_FINAL")).AsDate() < hoje &&
          h.FieldByName(QStringLiteral("GERA_BLOCO_K")).AsInteger() == 1))
        return;
    sql::Query Q_ValidaOps(QStringLiteral("Data_Base"));
    Q_ValidaOps.SetSQL(sqlDaJanela("Q_ValidaOps"));
    Q_ValidaOps.ParamByName(QStringLiteral("data_inicial")).SetDate(h.FieldByName(QStringLiteral("DATA_INICIAL")).AsDate());
    Q_ValidaOps.ParamByName(QStringLiteral("data_final")).SetDate(h.FieldByName(QStringLiteral("DATA_FINAL")).AsDate());
    Q_ValidaOps.ParamByName(QStringLiteral("codigo_empresa")).SetInteger(h.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger());
    Q_ValidaOps.ParamByName(QStringLiteral("data")).SetDate(hoje);
    Q_ValidaOps.Open();
    if (Q_ValidaOps.IsEmpty())
        return;
    // Ten orders at most; " e mais ..." only when there are more.
    QStringList ops;
    // Tells an exact ten from a cut list: with ten orders the loop runs out and this stays false,
    // with eleven the last one is not listed but sets it.
    bool mais = false;
    for (Q_ValidaOps.First(); !Q_ValidaOps.Eof(); Q_ValidaOps.Next()) {
        if (ops.size() == 10) {
            mais = true;
            break;
        }
        ops << Q_ValidaOps.FieldByName(QStringLiteral("op")).AsString();
    }
    ui::ShowError(QStringLiteral("Atenção! Para gerar o Arquivo EFD com a opção \"Gera Bloco K\" ativo é necessário que as "
                                 "Ordens de Produção do Período da Apuração estejam Fechadas!") +
                  QLatin1Char('\r') + QStringLiteral(" OPs: ") + ops.join(QStringLiteral(", ")) +
                  (mais ? QStringLiteral(" e mais ...") : QString()));
    // SpeedButton10Click tests no result of these checks: it relies on Abort leaving the whole
    // handler, so nothing is saved or exported after the message.
    ui::Abort();
}

// Applies to layout "007" alone; for any other version the accountant's office is not looked at.
void TF_ApuracaoIcmsIPIDetalhe::ValidaEscritorioLeiaute007()
{
    sql::Query& h = Cabecalho();
    if (h.FieldByName(QStringLiteral("VERSAO_EFD")).AsString() != QLatin1String("007"))
        return;
    sql::Field& escritorio = h.FieldByName(QStringLiteral("ID_ENTIDADE_ESCRITORIO"));
    // Two separate stops with different remedies: no office chosen is put right in the parameters
    // of the assessment, an office without e-mail in the entity's own record. This one comes first
    // because the query below needs the identifier.
    if (escritorio.IsNull()) {
        ui::ShowInformation(QStringLiteral("Atenção! Na versão 007 do EFD é obrigatório informar o email do contador e por "
                                           "isso tem que ser preechido o campo \"Escritório Contabilidade\" na aba "
                                           "\"Parâmetros\"! Por favor, reabra a apuração e verifique! "));
        ui::Abort();
    }
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(sqlDaJanela("EmailEscritorio"));
    q.ParamByName(QStringLiteral("id_entidade")).SetFloat(escritorio.AsFloat());
    q.Open();
    // No entity found and an entity with a null e-mail are treated alike. The order of the tests
    // matters, as the column is read only when there is a row.
    if (q.IsEmpty() || q.FieldByName(QStringLiteral("E_MAIL")).IsNull()) {
        ui::ShowInformation(QStringLiteral("Atenção! Na versão 007 do EFD é obrigatório informar o email do contador! Por "
                                           "favor, verifique o cadastro de entidade do contador informado nos Parâmetros! "));
        ui::Abort();
    }
}

void TF_ApuracaoIcmsIPIDetalhe::SpeedButton10Click()
{
    sql::Query& h = Cabecalho();
    // Ends with a plain return, while the later checks abort; in both cases the header has not
    // been touched yet.
    if (ExisteInconsistenciaFiscal(QStringLiteral("S"))) {
        ui::ShowInformation(QStringLiteral("Não é possível gerar o arquivo EFD. O período possui Notas \"Em Digitação\" e "
                                           "\"Em Processamento\" ! Favor verificar as notas com problema, apurar e tentar "
                                           "novamente!"));
        return;
    }
    // The question is asked only when such notes exist, and answering no gives up the launch.
    if (ExisteContingenciaNaoAutorizada() &&
        !ui::AskYesNo(QStringLiteral("Encontramos notas em Contingência no período não autorizadas! Deseja continuar? ")))
        ui::Abort();
    VerificaFechamentoArquivo(QStringLiteral("EFD"));
    ValidaOrdensProducao();
    ValidaEscritorioLeiaute007();
    // Saving comes after the checks above, so a launch they refuse leaves the pending edits
    // unsaved. The company and path are checked only inside GerenciarExportacaoEFD, so an empty
    // path is reported with the header already saved.
    AplicaAlteracoesPendentes();
    const bool gravado = GerenciarExportacaoEFD(
        int(h.FieldByName(QStringLiteral("ID_APURACAO_ICMS")).AsInteger()),
        int(h.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger()),
        int(h.FieldByName(QStringLiteral("GERA_BLOCO_1010_EFD_FISCAL")).AsInteger()),
        h.FieldByName(QStringLiteral("DATA_INICIAL")).AsDate(), h.FieldByName(QStringLiteral("DATA_FINAL")).AsDate(),
        h.FieldByName(QStringLiteral("VERSAO_EFD")).AsString(), EdtSalvarEmEFD->Text());
    // False stands for a missing company or path, an unknown layout, an unregistered exporter or
    // an exporter that reported no file; the previous stamps then remain.
    if (gravado)
        CarimbaGeracao("USUARIO_GERACAO_EFD", "DATA_GERACAO_EFD", EdtSalvarEmEFD->Text());
}

bool TF_ApuracaoIcmsIPIDetalhe::GerenciarExportacaoEFD(int idApuracaoIcms, int codigoEmpresa, int geraBloco1010,
                                                       const QDate& dataInicial, const QDate& dataFinal,
                                                       const QString& versaoEFD, const QString& caminhoArquivo)
{
    // The tests run from the cheapest to the most specific and the first failure ends the launch,
    // so the user sees a single message.
    if (!EmpresaECaminhoInformados(codigoEmpresa, caminhoArquivo))
        return false;
    const LeiauteEFD* leiaute = AchaLeiauteEFD(versaoEFD);
    if (!leiaute) {
        // Blank and unknown codes need different action: the first is a period without a layout,
        // the second a layout with no row in LeiautesEFD.
        ui::ShowWarning(versaoEFD.trimmed().isEmpty()
                            ? QStringLiteral("O período da apuração não possui leiaute do EFD ICMS/IPI! Nenhum arquivo foi gerado.")
                            : QStringLiteral("O leiaute %1 do EFD ICMS/IPI do período não possui exportador neste módulo! "
                                             "Nenhum arquivo foi gerado.")
                                  .arg(versaoEFD.trimmed()));
        return false;
    }
    const QString classe = QLatin1String(leiaute->classe);
    if (!ExportadorDisponivel(classe))
        return false;
    TContextoApuracao contexto = ContextoApuracao();
    // The path goes on as typed: the exporters trim it.
    switch (leiaute->estilo) {
    // The oldest argument list: the exporter is owned by this window and is not given the
    // assessment's identifier. The three styles below are owned by the application and do receive
    // it.
    case EstiloEFD::E1:
        return Fabricas::Busca<TExportacaoEFDE1>(classe)(this, contexto, codigoEmpresa, dataInicial, dataFinal, caminhoArquivo);
    case EstiloEFD::E2:
        return Fabricas::Busca<TExportacaoEFDE2>(classe)(Aplicacao(), contexto, codigoEmpresa, idApuracaoIcms, dataInicial,
                                                         dataFinal, caminhoArquivo);
    // Adds the block 1010 flag to the arguments of the style before.
    case EstiloEFD::E3:
        return Fabricas::Busca<TExportacaoEFDE3>(classe)(Aplicacao(), contexto, codigoEmpresa, idApuracaoIcms,
                                                         geraBloco1010, dataInicial, dataFinal, caminhoArquivo);
    case EstiloEFD::E4: {
        sql::Field& conta = Cabecalho().FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL"));
        // A null account goes on as an invalid QVariant, so the exporter can tell "not informed"
        // from an empty text or a zero.
        const QVariant contaContabil = conta.IsNull() ? QVariant() : conta.Value();
        return Fabricas::Busca<TExportacaoEFDE4>(classe)(Aplicacao(), contexto, codigoEmpresa, idApuracaoIcms,
                                                         geraBloco1010, dataInicial, dataFinal, caminhoArquivo,
                                                         contaContabil);
    }
    }
    // The four styles have returned inside the switch; this serves only a value outside the enum
    // and gives the function an end on every path.
    return false;
}

// ---- the state returns ----

void TF_ApuracaoIcmsIPIDetalhe::SpeedButton12Click()
{
    VerificaFechamentoArquivo(QStringLiteral("SINTEGRA"));
    // The path is demanded before the pending edits are saved, so an empty field stops the launch
    // with the header untouched. GeraDeclaracao works in the other order.
    ExigeCaminho(EdtSalvarEmSintegra);
    AplicaAlteracoesPendentes();
    const QString classe = QStringLiteral("TF_ExportacaoSintegra");
    if (!ExportadorDisponivel(classe))
        return;
    TContextoApuracao contexto = ContextoApuracao();
    TCamposSintegra campos;
    // The fields are filled from the context and not from the live header, so the exporter's two
    // arguments agree with each other.
    campos.v_empresa = contexto.CodigoEmpresa();
    campos.v_data_inicial = contexto.DataInicial();
    campos.v_data_final = contexto.DataFinal();
    // Trimmed once here, so the file the exporter writes and the one CarimbaGeracao examines have
    // the same name.
    campos.v_arquivo = EdtSalvarEmSintegra->Text().trimmed();
    campos.v_uf_empresa = contexto.ColunaEmpresa(QStringLiteral("UF")).toString();
    if (Fabricas::Busca<TExportacaoSintegra>(classe)(this, contexto, campos))
        CarimbaGeracao("USUARIO_GERACAO_SINTEGRA", "DATA_GERACAO_SINTEGRA", campos.v_arquivo);
}

void TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoGIAClick()
{
    VerificaFechamentoArquivo(QStringLiteral("GIA"));
    ExigeCaminho(EdtSalvarEmGIA);
    AplicaAlteracoesPendentes();
    TContextoApuracao contexto = ContextoApuracao();
    // The company's VERSAO_PREF chooses between two exporters registered with the same signature;
    // any value but "0210", blank included, takes the general one.
    const bool leiaute0210 = contexto.ColunaEmpresa(QStringLiteral("VERSAO_PREF")).toString().trimmed() == QLatin1String("0210");
    const QString classe = leiaute0210 ? QStringLiteral("TF_ExportacaoNovaGIA0210") : QStringLiteral("TF_ExportacaoNovaGIA");
    if (!ExportadorDisponivel(classe))
        return;
    TCamposNovaGIA campos;
    campos.v_empresa = contexto.CodigoEmpresa();
    // Only the 0210 exporter is given the assessment's identifier; for the other the field keeps
    // its initial value.
    if (leiaute0210)
        campos.v_id_apuracao = contexto.IdApuracao();
    campos.v_data_inicial = contexto.DataInicial();
    campos.v_data_final = contexto.DataFinal();
    campos.v_arquivo = EdtSalvarEmGIA->Text().trimmed();
    const QString uf = contexto.ColunaEmpresa(QStringLiteral("UF")).toString().trimmed();
    // MS and MT use Mostra; any other state, and a company without one, uses Visualiza.
    const TModoGIA modo = uf == QLatin1String("MS") || uf == QLatin1String("MT") ? TModoGIA::Mostra : TModoGIA::Visualiza;
    if (Fabricas::Busca<TExportacaoNovaGIA>(classe)(this, contexto, campos, modo))
        CarimbaGeracao("USUARIO_GERACAO_GIA", "DATA_GERACAO_GIA", campos.v_arquivo);
}

void TF_ApuracaoIcmsIPIDetalhe::ExigeCaminho(ui::Edit* Edit)
{
    // Unlike ArquivoInformado, which returns false and lets the caller decide, an empty path here
    // aborts the whole handler, so callers need no test.
    if (!Edit->Text().trimmed().isEmpty())
        return;
    ui::ShowInformation(MsgInformeCaminho);
    Edit->setFocus();
    ui::Abort();
}

bool TF_ApuracaoIcmsIPIDetalhe::ArquivoInformado(ui::Edit* Edit)
{
    // A text of blanks only counts as empty, in line with the trimming done before the path is
    // used.
    if (!Edit->Text().trimmed().isEmpty())
        return true;
    ui::ShowInformation(MsgInformeArquivo);
    FocaSePuder(Edit);
    return false;
}

// The common course of the DMA and DIME launchers. "arquivo" is the name shown in the closing
// message, not the path, which comes from Edit; the class and the two stamp columns complete what
// differs between them.
void TF_ApuracaoIcmsIPIDetalhe::GeraDeclaracao(const char* arquivo, ui::Edit* Edit, const char* classe,
                                               const char* colunaUsuario, const char* colunaData)
{
    VerificaFechamentoArquivo(QLatin1String(arquivo));
    AplicaAlteracoesPendentes();
    // The field is tested first and the second test is skipped if it fails, so only one message
    // appears. Both run after the save, so pending edits are kept even when the launch stops here.
    if (!ArquivoInformado(Edit) || !ExportadorDisponivel(QLatin1String(classe)))
        return;
    TContextoApuracao contexto = ContextoApuracao();
    if (Fabricas::Busca<TExportacaoRetorno>(QLatin1String(classe))(Aplicacao(), contexto, contexto.CodigoEmpresa(),
                                                                   contexto.IdApuracao(), contexto.DataInicial(),
                                                                   contexto.DataFinal(), Edit->Text().trimmed()))
        CarimbaGeracao(colunaUsuario, colunaData, Edit->Text());
}

void TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoDMAClick()
{
    GeraDeclaracao("DMA", EdtSalvarEmDma, "TF_ExportacaoDMA", "USUARIO_GERACAO_DMA", "DATA_GERACAO_DMA");
}

void TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoDIMEClick()
{
    GeraDeclaracao("DIME", EdtSalvarEmDIME, "TF_ExportacaoDIME", "USUARIO_GERACAO_DIME", "DATA_GERACAO_DIME");
}

void TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoPGVATClick()
{
    VerificaFechamentoArquivo(QStringLiteral("PGVAT"));
    AplicaAlteracoesPendentes();
    sql::Query& h = Cabecalho();
    // The arguments are read from the header after the save above, and the path goes on as typed;
    // GerenciarExportacaoPGVAT trims it for the exporter and CarimbaGeracao for the stamp.
    if (GerenciarExportacaoPGVAT(int(h.FieldByName(QStringLiteral("ID_APURACAO_ICMS")).AsInteger()),
                                 int(h.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger()),
                                 h.FieldByName(QStringLiteral("DATA_INICIAL")).AsDate(),
                                 h.FieldByName(QStringLiteral("DATA_FINAL")).AsDate(),
                                 h.FieldByName(QStringLiteral("VERSAO_PGVAT")).AsString(), EdtSalvarEmPGVAT->Text()))
        CarimbaGeracao("USUARIO_GERACAO_PGVAT", "DATA_GERACAO_PGVAT", EdtSalvarEmPGVAT->Text());
}

bool TF_ApuracaoIcmsIPIDetalhe::GerenciarExportacaoPGVAT(int idApuracaoIcms, int codigoEmpresa, const QDate& dataInicial,
                                                         const QDate& dataFinal, const QString& versaoEFD,
                                                         const QString& caminhoArquivo)
{
    if (!EmpresaECaminhoInformados(codigoEmpresa, caminhoArquivo))
        return false;
    // Layout "01" is the one handled here. Any other value, blank included, returns false with no
    // message, and the header is not stamped.
    if (versaoEFD != QLatin1String("01"))
        return false;
    const QString classe = QStringLiteral("TF_ExportacaoPGVAT");
    if (!ExportadorDisponivel(classe))
        return false;
    TContextoApuracao contexto = ContextoApuracao();
    // Uses the same signature as DMA and DIME, but passes on the method's own arguments where
    // GeraDeclaracao takes them from the context.
    return Fabricas::Busca<TExportacaoRetorno>(classe)(Aplicacao(), contexto, codigoEmpresa, idApuracaoIcms, dataInicial,
                                                       dataFinal, caminhoArquivo.trimmed());
}

void TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoDIEFClick()
{
    VerificaFechamentoArquivo(QStringLiteral("DIEF"));
    AplicaAlteracoesPendentes();
    const QString classe = QStringLiteral("TF_ExportacaoDIEF");
    if (!ArquivoInformado(edtSalvarEmDIEF) || !ExportadorDisponivel(classe))
        return;
    // Built only after the path check, because the context copies the field's text into
    // ArquivoDIEF at this moment.
    TContextoApuracao contexto = ContextoApuracao();
    // The exporter stamps the header itself; its stamps are saved once it wrote the file.
    if (Fabricas::Busca<TExportacaoDIEF>(classe)(this, contexto))
        GravaCabecalhoGerado();
}
