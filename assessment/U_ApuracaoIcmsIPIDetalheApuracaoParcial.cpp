// The partial assessment window: period, generation, summaries, payment data, drill-downs and
// the book of one partial assessment.
//
// Generation runs its steps (save, FEEF, FUNDEINFRA, ICMS, the IPI row, ST, DIFAL, with their
// stamps) in one transaction, as the principal's does: a failing step leaves nothing of the run.
// The earlier-closing and payment checks come after it and gate only the copy of the new totals
// into the partial's row, so that a refusal still shows the amounts to pay and lets the user type
// their payment data.
#include "U_ApuracaoIcmsIPIDetalheApuracaoParcial.h"

#include "U_ApuracaoICMSCadHistorico.h"
#include "U_ApuracaoIcmsIPIDetalhe.h"
#include "U_Apuracao_icms_ipi.h"
#include "U_Fabricas.h"
#include "U_Funcoes.h"
#include "U_TextoSQL.h"

#include "sql/Transaction.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"
#include "ui/Handler.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <memory>
#include <tuple>

namespace {

// Builds the name of a statement kept for the partial window and loads its text, so "QryResumo"
// becomes "U_ApuracaoIcmsIPIDetalheParcial/QryResumo". The name is read as Latin-1, so keep it
// plain ASCII.
QString sqlParcial(const char* nome)
{
    return TextoSQLApuracao(QStringLiteral("U_ApuracaoIcmsIPIDetalheParcial/") + QLatin1String(nome));
}

// The same lookup in the principal window's folder. A statement taken from here does not belong to
// this window alone, so weigh a change to its text or parameters against the principal's use of
// it.
QString sqlDetalhe(const char* nome)
{
    return TextoSQLApuracao(QStringLiteral("U_ApuracaoIcmsIPIDetalhe/") + QLatin1String(nome));
}

// True while the row holds an unposted edit or an unposted insert. The save steps test it around
// each save, because fields can be assigned only while the row is in one of these two states.
bool Editando(const sql::Query& q)
{
    return q.State() == sql::DataSetState::Edit || q.State() == sql::DataSetState::Insert;
}

// A row of "Resultado da Apuração": caption, ICMS and IPI columns (null: no box) and the names of
// their "Detalhes" links (null: none).
struct LinhaResultado {
    // UTF-8 caption, decoded with fromUtf8 because of its accents; the other members are plain
    // ASCII names.
    const char* rotulo;
    // Serves twice: as the field read from QryResumo and, after the prefix "dbt", as the object
    // name by which CaixaResumo finds the box.
    const char* icms;
    const char* ipi;
    // Must also appear as a name in LinksParcial. A link named here alone would be drawn, but
    // LigaDetalhes would connect nothing to it.
    const char* linkIcms;
    const char* linkIpi;
};
// The order is the order on screen, and LinhaPagamento points into it by position. The three rows
// without columns are captions for the payment inputs and must stay together.
const LinhaResultado LinhasResultado[] = {
    {"Por Saídas com Débito de Imposto", "VALOR_IMPOSTO_ICMS_DEBITO", "VALOR_IMPOSTO_IPI_DEBITO", nullptr, nullptr},
    {"Outros Débitos", "OUTROS_DEBITOS_ICMS", "OUTROS_DEBITOS_IPI", "Label15", "Label17"},
    {"Estorno de Créditos", "ESTORNOS_CREDITO_ICMS", "ESTORNOS_CREDITO_IPI", "Label16", "Label18"},
    {"Total Débito do Imposto", "TOTAL_DEBITO_IMPOSTO_ICMS", "TOTAL_DEBITO_IMPOSTO_IPI", nullptr, nullptr},
    {"Por Entradas com  Crédito de Imposto", "VALOR_IMPOSTO_ICMS_CREDITO", "VALOR_IMPOSTO_IPI_CREDITO", nullptr, nullptr},
    {"Outros Créditos", "OUTROS_CREDITO_ICMS", "OUTROS_CREDITO_IPI", "Label1", "Label20"},
    {"Estorno de Débitos", "ESTORNOS_DEBITO_ICMS", "ESTORNOS_DEBITO_IPI", "Label2", "Label21"},
    {"Subtotal", "SUBTOTAL_ICMS", "SUBTOTAL_IPI", nullptr, nullptr},
    {"Saldo Credor do Período Anterior", "SALDO_CREDOR_ICMS", "SALDO_CREDOR_IPI", nullptr, nullptr},
    {"Devolução de Notas de Saída", "DEVOLUCAO_ICMS", "DEVOLUCAO_IPI", nullptr, nullptr},
    {"Total Crédito do Imposto", "TOTAL_CREDITO_IMPOSTO_ICMS", "TOTAL_CREDITO_IMPOSTO_IPI", nullptr, nullptr},
    {"Saldo Devedor", "SALDO_DEVEDOR_ICMS", "SALDO_DEVEDOR_IPI", nullptr, nullptr},
    {"Deduções", "DEDUCAO_ICMS", "DEDUCAO_IPI", "Label10", "Label22"},
    {"Imposto a Recolher", "IMPOSTO_RECOLHER_ICMS", "IMPOSTO_RECOLHER_IPI", nullptr, nullptr},
    {"Código Obrigação", nullptr, nullptr, nullptr, nullptr},
    {"Código Receita", nullptr, nullptr, nullptr, nullptr},
    {"Data Vencimento", nullptr, nullptr, nullptr, nullptr},
    {"Saldo Credor a Transportar para o Período Seguinte", "SALDOCR_TRANS_SEGUINTE_ICMS", "SALDOCR_TRANS_SEGUINTE_IPI",
     nullptr, nullptr},
    {"Valores recolhidos ou a recolher extra-apuração", "DEBITOS_EXTRA_APURACAO", nullptr, "Label4", nullptr},
};
// Zero-based index of "Código Obrigação" in LinhasResultado. Inserting or removing a row above it
// means changing this number too, or the payment inputs land beside the wrong captions.
constexpr int LinhaPagamento = 14;

// The rows of a state's panel (ICMS ST names; DIFAL swaps the suffix) and their links per page.
struct LinhaEstado {
    const char* rotulo;
    // Field name of the ICMS ST query. For DIFAL, CriaEstados replaces "_ICMS" wherever it stands,
    // so VALOR_IMPOSTO_ICMS_DEBITO becomes VALOR_IMPOSTO_DIFAL_DEBITO; a new column must exist
    // under both names or be skipped there.
    const char* coluna;
    const char* linkSt;
    const char* linkDifal;
};
// One table serves both pages. The last row has no DIFAL counterpart and is left out of that page.
const LinhaEstado LinhasEstado[] = {
    {"Por Saídas com Débito de Imposto", "VALOR_IMPOSTO_ICMS_DEBITO", nullptr, nullptr},
    {"Outros Débitos", "OUTROS_DEBITOS_ICMS", "lblDetalheDebitosST", "lblDetalheDebitoDIFAL"},
    {"Estorno de Créditos", "ESTORNOS_CREDITO_ICMS", "lblDetalheEstornoCreditoST", "lblDetalheEstornoCreditoDIFAL"},
    {"Total Débito do Imposto", "TOTAL_DEBITO_IMPOSTO_ICMS", nullptr, nullptr},
    {"Por Entradas com  Crédito de Imposto", "VALOR_IMPOSTO_ICMS_CREDITO", nullptr, nullptr},
    {"Outros Créditos", "OUTROS_CREDITO_ICMS", "lblDetalheCreditosST", "lblDetalheOutrosCreditosDIFAL"},
    {"Estorno de Débitos", "ESTORNOS_DEBITO_ICMS", "lblDetalheEstornoCreditosST", "lblDetalheEstornoDebitoDIFAL"},
    {"Subtotal", "SUBTOTAL_ICMS", nullptr, nullptr},
    {"Saldo Credor do Período Anterior", "SALDO_CREDOR_ICMS", nullptr, nullptr},
    {"Devolução de Notas de Saída", "DEVOLUCAO_ICMS", nullptr, nullptr},
    {"Total Crédito do Imposto", "TOTAL_CREDITO_IMPOSTO_ICMS", nullptr, nullptr},
    {"Saldo Devedor", "SALDO_DEVEDOR_ICMS", nullptr, nullptr},
    {"Deduções", "DEDUCAO_ICMS", "lblDetalheDeducoesST", "lblDetalheDeducoesDIFAL"},
    {"Imposto a Recolher", "IMPOSTO_RECOLHER_ICMS", nullptr, nullptr},
    {"Saldo Credor a Transportar para o Período Seguinte", "SALDOCR_TRANS_SEGUINTE_ICMS", nullptr, nullptr},
    {"Valores recolhidos ou a recolher extra-apuração", "DEBITOS_ICMS_EXTRA_APURACAO", "Lbl_DetalheExtraApuracaoSt", nullptr},
};

// The links: name, the list's caption text, kind and which id they pass (0 the partial, 1 the
// current ST row, 2 the current DIFAL row).
struct LinkParcial {
    // Object name of the label. LigaDetalhes searches the whole window for it, so it must be
    // unique among the window's labels.
    const char* nome;
    const char* detalhe;
    const char* tipo;
    // Read by AbreDetalhes, which uses it to choose the id handed to the list and, once the list
    // closes, which summary to reopen.
    int origem;
};
// Each entry needs a label created from LinhasResultado or LinhasEstado before LigaDetalhes runs;
// otherwise the window's constructor throws.
const LinkParcial LinksParcial[] = {
    {"Label15", "Outros Débitos - ICMS", "ICMS", 0},
    {"Label16", "Estorno de Créditos - ICMS", "ICMS", 0},
    {"Label1", "Outros Créditos - ICMS", "ICMS", 0},
    {"Label2", "Estorno de Débitos - ICMS", "ICMS", 0},
    {"Label10", "Deduções - ICMS", "ICMS", 0},
    {"Label4", "Valores recolhidos ou a recolher extra-apuração - ICMS", "ICMS", 0},
    {"Label17", "Outros Débitos - IPI", "IPI", 0},
    {"Label18", "Estorno de Créditos - IPI", "IPI", 0},
    {"Label20", "Outros Créditos - ICMS IPI", "IPI", 0},
    {"Label21", "Estorno de Débitos - IPI", "IPI", 0},
    {"Label22", "Deduções - IPI", "IPI", 0},
    {"lblDetalheDebitosST", "Outros Débitos - ICMS ST", "ST", 1},
    {"lblDetalheEstornoCreditoST", "Estorno de Créditos - ICMS ST", "ST", 1},
    {"lblDetalheCreditosST", "Outros Créditos - ICMS ST", "ST", 1},
    {"lblDetalheEstornoCreditosST", "Estorno de Débitos - ICMS ST", "ST", 1},
    {"lblDetalheDeducoesST", "Deduções - ICMS ST", "ST", 1},
    {"Lbl_DetalheExtraApuracaoSt", "Valores recolhidos ou a recolher extra-apuração - ICMS-ST", "ST", 1},
    {"lblDetalheDebitoDIFAL", "Outros Débitos - DIFAL", "DIFAL", 2},
    {"lblDetalheEstornoCreditoDIFAL", "Estorno de Créditos - DIFAL", "DIFAL", 2},
    {"lblDetalheOutrosCreditosDIFAL", "Outros Créditos - DIFAL", "DIFAL", 2},
    {"lblDetalheEstornoDebitoDIFAL", "Estorno de Débitos - DIFAL", "DIFAL", 2},
    {"lblDetalheDeducoesDIFAL", "Deduções - DIFAL", "DIFAL", 2},
};

// Makes a "Detalhes" label. The href is no address to open: its click arrives as the linkActivated
// signal, which LigaDetalhes connects by the label's object name.
ui::Label* NovoLink(QWidget* pai, const char* nome)
{
    // A rich-text anchor gives the label its click.
    auto* l = new ui::Label(pai, QLatin1String(nome), QStringLiteral("<a href=\"detalhes\">Detalhes</a>"));
    l->setTextFormat(Qt::RichText);
    // Mouse access alone: the anchor does not take part in keyboard navigation.
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    return l;
}

// Makes a right-aligned, read-only value box. Its name is "dbt" plus the column exactly as given,
// while the finders upper-case what they search for, so columns must be passed in upper case.
ui::DBText* NovaCaixa(QWidget* pai, const QString& coluna, sql::DataSource* fonte)
{
    auto* caixa = new ui::DBText(pai, QStringLiteral("dbt") + coluna);
    caixa->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caixa->setFrameShape(QFrame::StyledPanel);
    caixa->setMinimumWidth(120);
    caixa->SetDataSource(fonte);
    caixa->SetDataField(coluna);
    return caixa;
}

// Gives the numeric and floating-point fields a display format with two decimals. It is run from
// the AfterOpen handlers, so a reopened query gets its formats again.
void FormataValores(sql::Query& q, sql::DataSource& fonte)
{
    for (int i = 0; i < q.FieldCount(); ++i) {
        sql::Field& f = q.Fields(i);
        if (f.Type() == sql::DataType::Numeric || f.Type() == sql::DataType::Float)
            f.SetDisplayFormat(QStringLiteral("#,0.00"));
    }
    // The formats are set once the query is already open, so the source is switched off and on to
    // make the bound boxes show their values anew.
    fonte.SetEnabled(false);
    fonte.SetEnabled(true);
}

// A state summary reopened, a typed and unposted row posted first.
void Reabre(sql::Query& q)
{
    // Post fires the query's BeforePost, where the payment data is written to the database.
    // Without it the close below would drop what the user has typed. A row in edit but unchanged
    // is not posted and writes nothing.
    if (q.Active() && Editando(q) && q.Modified())
        q.Post();
    // Opening fires BeforeOpen, which binds the id of the current partial again, so the caller
    // need not set the parameter.
    q.Close();
    q.Open();
}

// A text made of blanks counts as missing, not just null or the empty string.
bool TextoVazio(const sql::Field& f) { return f.IsNull() || f.AsString().trimmed().isEmpty(); }
// Zero counts as no choice made, the same as null.
bool IdVazio(const sql::Field& f) { return f.IsNull() || f.AsInteger() == 0; }
// 30 December 1899 is day zero of the Delphi and OLE date count, so a date stored as zero is
// treated as not filled in.
bool DataVazia(const sql::Field& f) { return f.IsNull() || f.AsDate() == QDate(1899, 12, 30); }

// The three payment checks of one tax; `texto` ends the message ("ICMS Próprio." or
// "ICMS ST (SP)."). Returns the input of the first value missing (null: none) and its message.
QWidget* VerificaPagamento(const sql::Field& obrigacao, const sql::Field& receita, const sql::Field& vencimento,
                           const QString& texto, const std::array<QWidget*, 3>& entradas, QString& erro)
{
    // The checks run in the order of the inputs: obligation, revenue code, due date. The first gap
    // ends the search, so the user is told of one missing value at a time; `erro` is left
    // untouched when nothing is missing.
    if (IdVazio(obrigacao)) {
        erro = QStringLiteral("Operação não permitida! Por favor informe o Código Obrigação para o ") + texto;
        return entradas[0];
    }
    if (TextoVazio(receita)) {
        erro = QStringLiteral("Operação não permitida! Por favor informe o Código Receita para o ") + texto;
        return entradas[1];
    }
    if (DataVazia(vencimento)) {
        erro = QStringLiteral("Operação não permitida! Por favor informe a Data do Vencimento do recolhimento para o ") + texto;
        return entradas[2];
    }
    return nullptr;
}

}  // namespace

// Wires the window in a fixed order: statements and query events first, then the widgets, then the
// links and the size, which both need the finished widgets. No query is opened here; FormShow does
// that.
TF_ApuracaoIcmsIPIDetalheApuracaoParcial::TF_ApuracaoIcmsIPIDetalheApuracaoParcial(TF_ApuracaoIcmsIPIDetalhe& Detalhe_)
    : TF_DetailGrid5(&Detalhe_),
      Detalhe(Detalhe_),
      QryResumo(QStringLiteral("Data_Base")),
      DS_Resumo(&QryResumo),
      Q_ResumoIcmsST(QStringLiteral("Data_Base")),
      DS_ResumoIcmsST(&Q_ResumoIcmsST),
      Q_ResumoDIFAL(QStringLiteral("Data_Base")),
      DS_ResumoDIFAL(&Q_ResumoDIFAL),
      Q_TabelaObrigacaoIcms(QStringLiteral("Data_Base")),
      DS_TabelaObrigacaoIcms(&Q_TabelaObrigacaoIcms)
{
    setObjectName(QStringLiteral("F_ApuracaoIcmsIPIDetalheApuracaoParcial"));
    SetCaption(QStringLiteral("Apuração ICMS e IPI Detalhe - Apuração Parcial"));
    SetClientSize(981, 651);

    QryResumo.SetSQL(sqlParcial("QryResumo"));
    // The principal's per-state statement already applies the tax rule of the partials: the tax
    // to pay is never negative and, as on the principal's page and in its book, the deductions
    // are subtracted from it, so the two windows never show two taxes for one state row.
    Q_ResumoIcmsST.SetSQL(sqlDetalhe("Q_ResumoIcmsST"));
    Q_ResumoDIFAL.SetSQL(sqlParcial("Q_ResumoDIFAL"));
    Q_TabelaObrigacaoIcms.SetSQL(sqlDetalhe("Q_TabelaObrigacaoIcms"));
    // The state rows are edited in memory only: their payment data is written when posted.
    Q_ResumoIcmsST.SetCachedUpdates(true);
    // Being cached, an edit of a state row does not go to the database by itself; the BeforePost
    // handlers below do the writing.
    Q_ResumoDIFAL.SetCachedUpdates(true);
    // The three events split the work: BeforeOpen binds the partial's id, AfterOpen sets the
    // number formats, and BeforePost writes the payment data of a state row. Reabre relies on all
    // of them.
    QryResumo.AfterOpen = [this](sql::Query&) { QryResumoAfterOpen(); };
    Q_ResumoIcmsST.BeforeOpen = [this](sql::Query&) { Q_ResumoIcmsSTBeforeOpen(); };
    Q_ResumoIcmsST.AfterOpen = [this](sql::Query&) { Q_ResumoIcmsSTAfterOpen(); };
    Q_ResumoIcmsST.BeforePost = [this](sql::Query&) { Q_ResumoIcmsSTBeforePost(); };
    Q_ResumoDIFAL.BeforeOpen = [this](sql::Query&) { Q_ResumoDIFALBeforeOpen(); };
    Q_ResumoDIFAL.AfterOpen = [this](sql::Query&) { Q_ResumoDIFALAfterOpen(); };
    Q_ResumoDIFAL.BeforePost = [this](sql::Query&) { Q_ResumoDIFALBeforePost(); };

    // The layout must be on ClientArea before CriaCabecalho runs, since that method adds its band
    // through the parent's layout.
    auto* corpo = new QVBoxLayout(ClientArea);
    corpo->setContentsMargins(4, 4, 4, 4);
    CriaCabecalho(ClientArea);
    auto* meio = new QHBoxLayout();
    // These two calls create the group box and the page control that are placed side by side right
    // after them.
    CriaResultado(ClientArea);
    CriaEstados(ClientArea);
    meio->addWidget(gbResultadoApuracao);
    meio->addWidget(cxPageControl1, 1);
    corpo->addLayout(meio, 1);
    // Needs the labels made by CriaResultado and CriaEstados, and throws if one is missing.
    LigaDetalhes();
    // Measured last, when the widgets that decide the minimum size exist.
    AjustaTamanho();
    FirstTabField = dtpDataInicial;
    // An empty date's calendar opens at the partial assessment's first day.
    for (ui::DateEdit* data : findChildren<ui::DateEdit*>())
        data->CalendarStart = [this] {
            // Read when the calendar opens, not now, so it follows whichever partial is then
            // current. Without a row it returns a null date.
            sql::Query& q = Linha();
            return q.Active() && !q.IsEmpty() ? q.FieldByName(QStringLiteral("DATA_INICIAL")).AsDate() : QDate();
        };
}

// Members are destroyed before the base class deletes the child widgets. These three controls use
// data sources that are members, so they are detached while those sources still exist.
TF_ApuracaoIcmsIPIDetalheApuracaoParcial::~TF_ApuracaoIcmsIPIDetalheApuracaoParcial()
{
    rcbCodigoObrigacaoIcms->SetListSource(nullptr);
    dcgICMSST->SetDataSource(nullptr);
    dcgDIFAL->SetDataSource(nullptr);
}

// The partial's row belongs to the principal's window, and both work on this same query. Posting
// or editing here therefore changes the row the other window sees, and this window must not
// outlive it.
sql::Query& TF_ApuracaoIcmsIPIDetalheApuracaoParcial::Linha() const { return Detalhe.Q_ApuracaoParcial; }

bool TF_ApuracaoIcmsIPIDetalheApuracaoParcial::LinhaEditando() const { return Editando(Linha()); }

// Id of the current partial, or 0 when there is no row. FormShow and btnApurarClick take 0 as
// "nothing to show", and the state queries are then opened with id 0.
qint64 TF_ApuracaoIcmsIPIDetalheApuracaoParcial::IdParcial() const
{
    sql::Query& q = Linha();
    if (!q.Active() || q.IsEmpty())
        return 0;
    return q.FieldByName(QStringLiteral("ID_APURACAO_ICMS")).AsInteger();
}

// ---- building ----

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::CriaCabecalho(QWidget* Pai)
{
    auto* faixa = new ui::Panel(Pai, QStringLiteral("pnlCabecalho"));
    auto* grade = new QGridLayout(faixa);
    // The ids and the period are bound straight to the principal window's source, so dates typed
    // here go into the shared row and are stored by its next save.
    sql::DataSource* linha = &Detalhe.DS_ApuracaoParcial;
    dbtApuracaoPrincipal = new ui::DBText(faixa, QStringLiteral("dbtApuracaoPrincipal"));
    dbtApuracaoPrincipal->SetDataSource(linha);
    dbtApuracaoPrincipal->SetDataField(QStringLiteral("ID_APURACAO_ICMS_PRINCIPAL"));
    dbtApuracaoParcial = new ui::DBText(faixa, QStringLiteral("dbtApuracaoParcial"));
    dbtApuracaoParcial->SetDataSource(linha);
    dbtApuracaoParcial->SetDataField(QStringLiteral("ID_APURACAO_ICMS"));
    dtpDataInicial = new ui::DBDateEdit(faixa, QStringLiteral("dtpDataInicial"));
    dtpDataInicial->SetDataSource(linha);
    dtpDataInicial->SetDataField(QStringLiteral("DATA_INICIAL"));
    dtpDataFinal = new ui::DBDateEdit(faixa, QStringLiteral("dtpDataFinal"));
    dtpDataFinal->SetDataSource(linha);
    dtpDataFinal->SetDataField(QStringLiteral("DATA_FINAL"));
    btnApurar = new ui::SpeedButton(faixa, QStringLiteral("btnApurar"), QStringLiteral("&Apurar"));
    btnImprimirApuracao = new ui::SpeedButton(faixa, QStringLiteral("btnImprimirApuracao"), QStringLiteral("&Imprimir"));
    lblUltimaApuracao = new ui::Label(faixa, QStringLiteral("lblUltimaApuracao"), QStringLiteral("Última apuração"));
    dbtDataApuracao = new ui::DBText(faixa, QStringLiteral("dbtDataApuracao"));
    dbtUsuarioApuracao = new ui::DBText(faixa, QStringLiteral("dbtUsuarioApuracao"));
    dbtDataApuracao->SetDataSource(&Detalhe.Lista.DS_MainTable);
    dbtDataApuracao->SetDataField(QStringLiteral("DATA_APURACAO"));
    dbtUsuarioApuracao->SetDataSource(&Detalhe.Lista.DS_MainTable);
    dbtUsuarioApuracao->SetDataField(QStringLiteral("USUARIO_APURACAO"));
    grade->addWidget(new ui::Label(faixa, QStringLiteral("lblApuracaoPrincipal"), QStringLiteral("Apuração Principal")), 0, 0);
    grade->addWidget(dbtApuracaoPrincipal, 1, 0);
    grade->addWidget(new ui::Label(faixa, QStringLiteral("lblApuracaoParcial"), QStringLiteral("Apuração Parcial")), 0, 1);
    grade->addWidget(dbtApuracaoParcial, 1, 1);
    grade->addWidget(new ui::Label(faixa, QStringLiteral("lblDataInicial"), QStringLiteral("Data Inicial")), 0, 2);
    grade->addWidget(dtpDataInicial, 1, 2);
    grade->addWidget(new ui::Label(faixa, QStringLiteral("lblDataFinal"), QStringLiteral("Data Final")), 0, 3);
    grade->addWidget(dtpDataFinal, 1, 3);
    // The buttons span the caption row and the value row, so they stand as tall as both.
    grade->addWidget(btnApurar, 0, 4, 2, 1);
    grade->addWidget(btnImprimirApuracao, 0, 5, 2, 1);
    grade->addWidget(lblUltimaApuracao, 0, 6, 1, 2);
    grade->addWidget(dbtDataApuracao, 1, 6);
    grade->addWidget(dbtUsuarioApuracao, 1, 7);
    grade->setColumnStretch(8, 1);
    // Relies on the parent already having a layout; the constructor installs it just before this
    // method is called.
    Pai->layout()->addWidget(faixa);
    btnApurar->OnClick = [this] { btnApurarClick(); };
    btnImprimirApuracao->OnClick = [this] { btnImprimirApuracaoClick(); };
}

// Builds the ICMS and IPI table from LinhasResultado. Amounts are read from QryResumo, while the
// payment inputs edit the partial's own row.
void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::CriaResultado(QWidget* Pai)
{
    gbResultadoApuracao = new ui::GroupBox(Pai, QStringLiteral("gbResultadoApuracao"), QStringLiteral("Resultado da Apuração"));
    auto* grade = new QGridLayout(gbResultadoApuracao);
    grade->setVerticalSpacing(2);
    grade->addWidget(new ui::Label(gbResultadoApuracao, QStringLiteral("lblResumoIcms"), QStringLiteral("ICMS")), 0, 1);
    grade->addWidget(new ui::Label(gbResultadoApuracao, QStringLiteral("lblResumoIpi"), QStringLiteral("IPI")), 0, 3);

    pnlPagamentoIcms = new ui::Panel(gbResultadoApuracao, QStringLiteral("pnlPagamentoIcms"));
    auto* pagamento = new QVBoxLayout(pnlPagamentoIcms);
    pagamento->setContentsMargins(0, 0, 0, 0);
    pagamento->setSpacing(2);
    rcbCodigoObrigacaoIcms = new ui::DBLookupComboBox(pnlPagamentoIcms, QStringLiteral("rcbCodigoObrigacaoIcms"));
    rcbCodigoObrigacaoIcms->KeyField = QStringLiteral("id_tabela_obrigacao_icms");
    rcbCodigoObrigacaoIcms->ListField = QStringLiteral("descricao_obrigacao");
    rcbCodigoObrigacaoIcms->SetListSource(&DS_TabelaObrigacaoIcms);
    dbeCodigoReceita = new ui::DBEdit(pnlPagamentoIcms, QStringLiteral("dbeCodigoReceita"));
    dbeCodigoReceita->setMaxLength(20);
    ddeDataVencimentoIcms = new ui::DBDateEdit(pnlPagamentoIcms, QStringLiteral("ddeDataVencimentoIcms"));
    // Paired by position with the controls in the loop below; reordering one list without the
    // other would bind an input to the wrong field.
    const char* campos[] = {"ID_TABELA_OBRIGACAO_ICMS", "CODIGO_RECEITA_EFD", "DATA_VENCIMENTO_RECOLHER"};
    int i = 0;
    for (ui::DataAware* c : std::initializer_list<ui::DataAware*>{rcbCodigoObrigacaoIcms, dbeCodigoReceita, ddeDataVencimentoIcms}) {
        c->SetDataSource(&Detalhe.DS_ApuracaoParcial);
        c->SetDataField(QLatin1String(campos[i++]));
    }
    // The inputs start locked. AtualizaResumos opens them once it knows that the partial is open
    // and that there is tax to pay.
    for (QWidget* w : std::initializer_list<QWidget*>{rcbCodigoObrigacaoIcms, dbeCodigoReceita, ddeDataVencimentoIcms}) {
        pagamento->addWidget(w);
        w->setEnabled(false);
    }

    // Grid row 0 holds the ICMS and IPI headings, so a table row sits one below its index.
    int linha = 1;
    int indice = 0;
    for (const LinhaResultado& l : LinhasResultado) {
        grade->addWidget(new ui::Label(gbResultadoApuracao, QStringLiteral("lblResumo%1").arg(indice), QString::fromUtf8(l.rotulo)),
                         linha, 0);
        const char* colunas[] = {l.icms, l.ipi};
        const char* links[] = {l.linkIcms, l.linkIpi};
        // Captions take grid column 0. With k = 0 the ICMS box goes to column 1 and its link to
        // column 2; with k = 1 the IPI box goes to column 3 and its link to column 4. A null name
        // leaves its cell empty.
        for (int k = 0; k < 2; ++k) {
            if (colunas[k])
                grade->addWidget(NovaCaixa(gbResultadoApuracao, QLatin1String(colunas[k]), &DS_Resumo), linha, 1 + 2 * k);
            if (links[k])
                grade->addWidget(NovoLink(gbResultadoApuracao, links[k]), linha, 2 + 2 * k);
        }
        // At index 14 the grid row is 15, and the panel spans three rows, 15 to 17, next to the
        // captions for obligation, revenue code and due date.
        if (indice == LinhaPagamento)
            grade->addWidget(pnlPagamentoIcms, linha, 1, 3, 1);
        ++linha;
        ++indice;
    }
}

// Builds the ICMS ST and DIFAL pages with the same code: `pagina` makes the grid and its rows from
// LinhasEstado, `entradas` then fills the payment panel that `pagina` left empty, and the events
// are attached last.
void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::CriaEstados(QWidget* Pai)
{
    cxPageControl1 = new ui::PageControl(Pai, QStringLiteral("cxPageControl1"));
    tbsICMSST = cxPageControl1->AddPage(QStringLiteral("tbsICMSST"), QStringLiteral("ICMS ST"));
    tbsDIFAL = cxPageControl1->AddPage(QStringLiteral("tbsDIFAL"), QStringLiteral("DIFAL"));
    const auto pagina = [&](QWidget* p, const char* nomeGrade, bool difal, sql::DataSource* fonte, ui::Panel*& pagamento,
                            const char* nomePagamento) {
        auto* caixa = new QVBoxLayout(p);
        auto* grade = new ui::DBCtrlGrid(p, QLatin1String(nomeGrade));
        QWidget* painel = grade->Panel();
        auto* linhas = new QGridLayout(painel);
        linhas->setVerticalSpacing(2);
        int linha = 0;
        for (const LinhaEstado& l : LinhasEstado) {
            const char* link = difal ? l.linkDifal : l.linkSt;
            QString coluna = QLatin1String(l.coluna);
            // DIFAL uses the ST column names with "_ICMS" replaced. The extra-assessment column is
            // passed over before the row counter moves, so no blank row is left for it.
            if (difal) {
                if (coluna == QLatin1String("DEBITOS_ICMS_EXTRA_APURACAO"))
                    continue;
                coluna.replace(QStringLiteral("_ICMS"), QStringLiteral("_DIFAL"));
            }
            linhas->addWidget(new ui::Label(painel, QStringLiteral("%1_rotulo%2").arg(QLatin1String(nomeGrade)).arg(linha),
                                            QString::fromUtf8(l.rotulo)),
                              linha, 0);
            linhas->addWidget(NovaCaixa(painel, coluna, fonte), linha, 1);
            if (link)
                linhas->addWidget(NovoLink(painel, link), linha, 2);
            ++linha;
        }
        // Created empty and handed back through the reference parameter, with a layout already in
        // place because `entradas` adds its inputs through it.
        pagamento = new ui::Panel(painel, QLatin1String(nomePagamento));
        new QVBoxLayout(pagamento);
        pagamento->layout()->setContentsMargins(0, 0, 0, 0);
        linhas->addWidget(pagamento, linha, 0, 1, 3);
        // The hint is taken while the payment panel is still empty, so the extra height leaves
        // room for the inputs added later. The width is at least 420: a hint of 400 gives 412 and
        // ends as 420, a hint of 500 gives 512.
        grade->SetPanelSize(QSize(std::max(420, painel->sizeHint().width() + 12), painel->sizeHint().height() + 90));
        grade->setMinimumHeight(painel->sizeHint().height() + 120);
        grade->SetDataSource(fonte);
        caixa->addWidget(grade);
        return grade;
    };
    // These calls also set pnlPagamentoST and pnlPagamentoDIFAL, which the two `entradas` calls
    // below need.
    dcgICMSST = pagina(tbsICMSST, "dcgICMSST", false, &DS_ResumoIcmsST, pnlPagamentoST, "pnlPagamentoST");
    dcgDIFAL = pagina(tbsDIFAL, "dcgDIFAL", true, &DS_ResumoDIFAL, pnlPagamentoDIFAL, "pnlPagamentoDIFAL");

    // Both state queries expose the same three payment field names, so one helper can bind the
    // inputs of either page; only the source and the object names differ.
    const auto entradas = [](ui::Panel* grupo, sql::DataSource* fonte, ui::DBComboBoxLista*& obrigacao, const char* nObrigacao,
                             ui::DBEdit*& receita, const char* nReceita, ui::DBDateEdit*& vencimento, const char* nVencimento) {
        obrigacao = new ui::DBComboBoxLista(grupo, QLatin1String(nObrigacao));
        receita = new ui::DBEdit(grupo, QLatin1String(nReceita));
        receita->setMaxLength(20);
        vencimento = new ui::DBDateEdit(grupo, QLatin1String(nVencimento));
        obrigacao->SetDataSource(fonte);
        obrigacao->SetDataField(QStringLiteral("ID_TABELA_OBRIGACAO_ICMS"));
        receita->SetDataSource(fonte);
        receita->SetDataField(QStringLiteral("CODIGO_RECEITA_EFD"));
        vencimento->SetDataSource(fonte);
        vencimento->SetDataField(QStringLiteral("DATA_VENCIMENTO_RECOLHER"));
        for (QWidget* w : std::initializer_list<QWidget*>{obrigacao, receita, vencimento}) {
            grupo->layout()->addWidget(w);
            // Locked from the start like the inputs of the ICMS panel, until AtualizaResumos opens
            // them.
            w->setEnabled(false);
        }
    };
    entradas(pnlPagamentoST, &DS_ResumoIcmsST, rcbCodigoObrigacaoSt, "rcbCodigoObrigacaoSt", dbeCodigoReceitaSt,
             "dbeCodigoReceitaSt", ddeDataVencimentoST, "ddeDataVencimentoST");
    entradas(pnlPagamentoDIFAL, &DS_ResumoDIFAL, cmbCodigoObrigadoDIFAL, "cmbCodigoObrigadoDIFAL", edtCodigoReceitaDIFAL,
             "edtCodigoReceitaDIFAL", edtDataVencimentoDIFAL, "edtDataVencimentoDIFAL");
    // Painting a panel is the moment when the obligation list of its combo box is brought up to
    // date. The combo boxes must exist by now, since the drop-down events are set on them just
    // below.
    dcgICMSST->OnPaintPanel = [this](ui::DBCtrlGrid& g, int i) { dcgICMSSTPaintPanel(g, i); };
    dcgDIFAL->OnPaintPanel = [this](ui::DBCtrlGrid& g, int i) { dcgDIFALPaintPanel(g, i); };
    rcbCodigoObrigacaoSt->OnDropDown = [this] { rcbCodigoObrigacaoStDropDown(); };
    cmbCodigoObrigadoDIFAL->OnDropDown = [this] { cmbCodigoObrigadoDIFALDropDown(); };
}

// Fits the window to its contents within the limits of the screen. The grids' minimum widths are
// set first because they feed into the size asked for.
void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::AjustaTamanho()
{
    // A state panel is read whole: its grid never gets less than one panel and its scroll bar.
    for (ui::DBCtrlGrid* g : {dcgICMSST, dcgDIFAL})
        g->setMinimumWidth(g->PanelSize().width() + 2 * g->frameWidth() + g->verticalScrollBar()->sizeHint().width() + 4);
    // Applies the new minimum widths at once; otherwise the hint read next could still be the old
    // one.
    if (QLayout* l = layout())
        l->activate();
    const QSize pede = minimumSizeHint();
    QScreen* tela = QGuiApplication::primaryScreen();
    // Falls back to a 1366 by 768 area when Qt reports no screen.
    const QRect area = tela ? tela->availableGeometry() : QRect(0, 0, 1366, 768);
    // Room for the title bar a window manager adds.
    constexpr int moldura = 30;
    // Grows to what the contents ask for, but the screen has the last word. On a 1366 by 768 area,
    // contents asking for 1200 by 900 give a width of 1200 and a height of 738, which is 768 less
    // 30. On a screen narrower than 981 the window takes the screen's width.
    SetClientSize(std::min(std::max(981, pede.width()), area.width()),
                  std::min(std::max(651, pede.height()), area.height() - moldura));
}

// Connects each entry of LinksParcial to its label. A name without a label throws while the window
// is being built, so a mismatch between the tables shows at once and not as a dead link.
void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::LigaDetalhes()
{
    for (const LinkParcial& l : LinksParcial) {
        ui::Label* rotulo = Link(QLatin1String(l.nome));
        if (!rotulo)
            throw ui::Error(QStringLiteral("O rótulo %1 não existe na janela.").arg(QLatin1String(l.nome)));
        // Points into a constant table that lives as long as the program, so the pointer is still
        // good when the click comes.
        const LinkParcial* link = &l;
        connect(rotulo, &QLabel::linkActivated, this, [this, link] {
            ui::Run([this, link] { AbreDetalhes(QString::fromUtf8(link->tipo), QString::fromUtf8(link->detalhe), link->origem); });
        });
    }
}

// Searches inside the group box alone, because the ST panel has boxes of the same name, such as
// dbtOUTROS_DEBITOS_ICMS. Returns null when the column has no box.
ui::DBText* TF_ApuracaoIcmsIPIDetalheApuracaoParcial::CaixaResumo(const QString& coluna) const
{
    return gbResultadoApuracao->findChild<ui::DBText*>(QStringLiteral("dbt") + coluna.toUpper());
}

// The counterpart of CaixaResumo for a state grid. For DIFAL the column must be given under its
// DIFAL name, because the boxes were named after the replacement.
ui::DBText* TF_ApuracaoIcmsIPIDetalheApuracaoParcial::CaixaEstado(ui::DBCtrlGrid* grade, const QString& coluna) const
{
    return grade->Panel()->findChild<ui::DBText*>(QStringLiteral("dbt") + coluna.toUpper());
}

// Looks through the whole window, unlike the two finders above, which works because the link names
// differ between the ICMS, IPI, ST and DIFAL tables.
ui::Label* TF_ApuracaoIcmsIPIDetalheApuracaoParcial::Link(const QString& nome) const
{
    return findChild<ui::Label*>(nome);
}

// ---- showing ----

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::FormShow()
{
    // The base class shows its part first; the code below then reads the partial's row to decide
    // what can be opened.
    TF_DetailGrid5::FormShow();
    if (IdParcial() != 0) {
        btnApurar->setEnabled(ParcialAberta());
        // Must come before AtualizaResumos, which reads the ICMS tax to pay from QryResumo to
        // decide whether the inputs are opened.
        AbreResumo();
        AtualizaResumos();
    }
    // The obligation list is loaded even when there is no partial yet, a case in which the
    // summaries above are left alone.
    Q_TabelaObrigacaoIcms.Close();
    Q_TabelaObrigacaoIcms.Open();
}

// Decides whether the partial may still be assessed. btnApurar and the payment inputs are enabled
// from it, and btnApurarClick refuses to run without it.
bool TF_ApuracaoIcmsIPIDetalheApuracaoParcial::ParcialAberta()
{
    sql::Query& q = Linha();
    // A closing date in the loaded row settles the matter without asking further. With none, the
    // answer comes from the principal's window, which is how a closing made elsewhere is noticed.
    if (q.Active() && !q.IsEmpty() && !q.FieldByName(QStringLiteral("DATA_FECHAMENTO")).IsNull())
        return false;
    return Detalhe.ApuracaoFechada(int(IdParcial()));
}

// Opens the ICMS and IPI summary for the shared row. The query is closed first so that the new
// parameters take effect on the open at the end.
void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::AbreResumo()
{
    sql::Query& q = Linha();
    QryResumo.Close();
    // An unsaved row has no stored amounts, so company and assessment are passed as 0, while the
    // period comes straight from what the two date inputs show.
    if (q.State() == sql::DataSetState::Insert) {
        // A new partial shows a summary of zeros until it is saved.
        QryResumo.ParamByName(QStringLiteral("DATA_INICIAL")).SetDate(dtpDataInicial->Date());
        QryResumo.ParamByName(QStringLiteral("DATA_FINAL")).SetDate(dtpDataFinal->Date());
        QryResumo.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetInteger(0);
        QryResumo.ParamByName(QStringLiteral("ID_APURACAO")).SetInteger(0);
    } else {
        // For a saved partial, period, company and id come from the row itself, which during an
        // edit includes values not yet posted.
        QryResumo.ParamByName(QStringLiteral("DATA_INICIAL")).SetDate(q.FieldByName(QStringLiteral("DATA_INICIAL")).AsDate());
        QryResumo.ParamByName(QStringLiteral("DATA_FINAL")).SetDate(q.FieldByName(QStringLiteral("DATA_FINAL")).AsDate());
        QryResumo.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetInteger(q.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger());
        QryResumo.ParamByName(QStringLiteral("ID_APURACAO")).SetInteger(IdParcial());
    }
    // Needed in both cases, as a new partial already carries the id of its principal.
    QryResumo.ParamByName(QStringLiteral("ID_APURACAO_PRINCIPAL"))
        .SetInteger(q.FieldByName(QStringLiteral("ID_APURACAO_ICMS_PRINCIPAL")).AsInteger());
    QryResumo.Open();
}

// Reloads the state summaries and resets what the user may touch. It does not reopen QryResumo:
// the ICMS decision is made on what AbreResumo last loaded.
void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::AtualizaResumos()
{
    for (sql::Query* q : {&Q_ResumoIcmsST, &Q_ResumoDIFAL}) {
        // Posts a typed payment row before reopening, and the Edit that follows puts the first
        // state back in edit so that its inputs accept typing.
        Reabre(*q);
        if (!q->IsEmpty())
            q->Edit();
    }
    Q_TabelaObrigacaoIcms.Close();
    Q_TabelaObrigacaoIcms.Open();

    const bool resumo = QryResumo.Active() && !QryResumo.IsEmpty();
    gbResultadoApuracao->setEnabled(resumo);
    // A page without any state row is disabled as a whole, links included.
    tbsICMSST->setEnabled(!Q_ResumoIcmsST.IsEmpty());
    tbsDIFAL->setEnabled(!Q_ResumoDIFAL.IsEmpty());
    const bool aberta = ParcialAberta();
    // The comparison is strict, so a tax of exactly zero asks for no payment data and does not
    // open the inputs. A closed or empty query counts as nothing to pay.
    const auto aPagar = [](sql::Query& q, const char* coluna) {
        return q.Active() && !q.IsEmpty() && q.FieldByName(QLatin1String(coluna)).AsFloat() > 0;
    };
    // Every input locked first, then opened by the kinds with a tax to pay on an open partial.
    AtivaDesativaCampos(QStringLiteral("ICMS"), false);
    // This is the last call that can pass false. The ST and DIFAL calls below pass true or are not
    // made, so they cannot lock what ICMS has opened.
    if (resumo)
        AtivaDesativaCampos(QStringLiteral("ICMS"), aPagar(QryResumo, "IMPOSTO_RECOLHER_ICMS") && aberta);
    if (!Q_ResumoIcmsST.IsEmpty() && aPagar(Q_ResumoIcmsST, "IMPOSTO_RECOLHER_ICMS") && aberta)
        AtivaDesativaCampos(QStringLiteral("ST"), true);
    if (!Q_ResumoDIFAL.IsEmpty() && aPagar(Q_ResumoDIFAL, "IMPOSTO_RECOLHER_DIFAL") && aberta)
        AtivaDesativaCampos(QStringLiteral("DIFAL"), true);
    // Only a repaint: letting pending events run here would run them while the window is still
    // being shown.
    repaint();
}

// The kind is not looked at: a call switches the nine inputs of ICMS, ST and DIFAL together, and
// the last call decides. Callers must therefore make the calls that may lock before those that
// open.
void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::AtivaDesativaCampos(const QString&, bool ativa)
{
    // A False flag locks the payment inputs: a closed partial's payment data cannot be changed.
    for (QWidget* w : std::initializer_list<QWidget*>{rcbCodigoObrigacaoIcms, dbeCodigoReceita, ddeDataVencimentoIcms,
                                                     rcbCodigoObrigacaoSt, dbeCodigoReceitaSt, ddeDataVencimentoST,
                                                     cmbCodigoObrigadoDIFAL, edtCodigoReceitaDIFAL, edtDataVencimentoDIFAL}) {
        w->setEnabled(ativa);
        if (ativa)
            ui::SetFontColor(w, ui::clBlack);
    }
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::QryResumoAfterOpen() { FormataValores(QryResumo, DS_Resumo); }

// Binds the id at the moment of opening, so each reopen follows the current partial. With no
// current row the id is 0.
void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::Q_ResumoIcmsSTBeforeOpen()
{
    Q_ResumoIcmsST.ParamByName(QStringLiteral("p_id_apuracao_icms")).SetInteger(IdParcial());
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::Q_ResumoDIFALBeforeOpen()
{
    Q_ResumoDIFAL.ParamByName(QStringLiteral("p_id_apuracao_icms")).SetInteger(IdParcial());
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::Q_ResumoIcmsSTAfterOpen() { FormataValores(Q_ResumoIcmsST, DS_ResumoIcmsST); }
void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::Q_ResumoDIFALAfterOpen() { FormataValores(Q_ResumoDIFAL, DS_ResumoDIFAL); }

// Runs on each post of an ST row and writes its payment data through the principal's shared
// routine; the last argument names the key field of the row. An error thrown here reaches whoever
// asked for the post, such as Reabre.
void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::Q_ResumoIcmsSTBeforePost()
{
    TF_ApuracaoIcmsIPIDetalhe::GravaPagamentoEstado(Q_ResumoIcmsST, "GravaPagamentoIcmsST", "ID_APURACAO_ICMS_ST");
}

// The same for DIFAL, whose rows have their own statement and key field.
void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::Q_ResumoDIFALBeforePost()
{
    TF_ApuracaoIcmsIPIDetalhe::GravaPagamentoEstado(Q_ResumoDIFAL, "GravaPagamentoDifal", "ID_APURACAO_DIFAL");
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::AtualizaListTabelaObrigacao(ui::DBComboBox* comBo)
{
    Detalhe.AtualizaListTabelaObrigacao(comBo);
}

// The grid and panel index are not needed: the page's single combo box gets its list refreshed
// whichever panel is painted.
void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::dcgICMSSTPaintPanel(ui::DBCtrlGrid&, int) { AtualizaListTabelaObrigacao(rcbCodigoObrigacaoSt); }
void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::dcgDIFALPaintPanel(ui::DBCtrlGrid&, int) { AtualizaListTabelaObrigacao(cmbCodigoObrigadoDIFAL); }
// Widens the open list to 500 so that descriptions longer than the box can be read.
void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::rcbCodigoObrigacaoStDropDown() { rcbCodigoObrigacaoSt->SetDropDownWidth(500); }
void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::cmbCodigoObrigadoDIFALDropDown() { cmbCodigoObrigadoDIFAL->SetDropDownWidth(500); }

// ---- generation ----

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::ExecutaPassoEstado(const char* bloco, qint64 id, sql::Query& Resumo)
{
    // Shared body of the ST and DIFAL steps: save the row, run the step's statement, stamp user
    // and time on the row, commit, then reload that tax's summary. The row is left in edit on
    // success and, if its query is still open, on failure too.
    sql::Query& q = Linha();
    // Pending edits are posted first so that the statement, which works in the database, finds
    // them there. The save may leave edit mode, hence the second test.
    if (LinhaEditando()) {
        Grava();
        if (!LinhaEditando())
            Altera();
    }
    sql::Query passo(QStringLiteral("Data_Base"));
    passo.SetSQL(sqlDetalhe(bloco));
    passo.ParamByName(QStringLiteral("p_id_apuracao_icms")).SetInteger(id);
    // Opened while btnApurarClick's own transaction is running. A failure is rolled back here and
    // thrown again, so that the outer run is undone as well.
    sql::Transaction tx(q.DB());
    try {
        passo.ExecSQL();
        if (!LinhaEditando())
            Altera();
        // The stamp is saved in the same transaction as the statement, so a step is never recorded
        // as done without its results. The time is the server's, not the workstation's.
        q.FieldByName(QStringLiteral("USUARIO_APURACAO")).SetString(BuscaUsuarioBanco());
        q.FieldByName(QStringLiteral("DATA_APURACAO")).SetDateTime(DataHoraServidor());
        Grava();
        tx.Commit();
    } catch (...) {
        tx.Rollback();
        if (q.Active() && !LinhaEditando())
            Altera();
        throw;
    }
    if (!LinhaEditando())
        Altera();
    // Reopened after the commit, so the page shows the rows the statement has just written.
    Reabre(Resumo);
}

// Each step pairs its statement with the summary it fills; exchanging the summaries would leave
// the changed page showing old rows.
void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::GerarApuracaoIcmsST(qint64 id) { ExecutaPassoEstado("ApurarIcmsST", id, Q_ResumoIcmsST); }

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::GerarApuracaoDIFAL(qint64 id) { ExecutaPassoEstado("ApurarDIFAL", id, Q_ResumoDIFAL); }

// Hands the shared routine this window's row and summary. It is called twice in one click: during
// generation with the server's current time, and after the checks with the date stored in the row.
void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::GravaAtualizaApuracaoIPI(qint64 id, const QDateTime& dataApuracao)
{
    TF_ApuracaoIcmsIPIDetalhe::GravaApuracaoIPI(Linha(), QryResumo, id, dataApuracao);
}

// The flag tells the shared routine which tax the rows belong to: false here for ICMS ST, true
// below for DIFAL.
void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::GravaAtualizaApuracaoIcmsST()
{
    TF_ApuracaoIcmsIPIDetalhe::GravaTotaisEstados(Q_ResumoIcmsST, false);
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::GravaAtualizaApuracaoDIFAL()
{
    TF_ApuracaoIcmsIPIDetalhe::GravaTotaisEstados(Q_ResumoDIFAL, true);
}

// Demands payment data for each tax above zero: ICMS first, then each ST state, then each DIFAL
// state. The first gap puts its input in sight and throws, so whatever the caller does next is not
// reached.
void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::VerificaPagamentos()
{
    QString erro;
    if (QryResumo.Active() && !QryResumo.IsEmpty() && QryResumo.FieldByName(QStringLiteral("IMPOSTO_RECOLHER_ICMS")).AsFloat() > 0) {
        // The tax comes from QryResumo, but the payment data to check is in the partial's own row,
        // where the inputs write it.
        sql::Query& q = Linha();
        if (QWidget* falta = VerificaPagamento(q.FieldByName(QStringLiteral("ID_TABELA_OBRIGACAO_ICMS")),
                                               q.FieldByName(QStringLiteral("CODIGO_RECEITA_EFD")),
                                               q.FieldByName(QStringLiteral("DATA_VENCIMENTO_RECOLHER")), QStringLiteral("ICMS Próprio."),
                                               {rcbCodigoObrigacaoIcms, dbeCodigoReceita, ddeDataVencimentoIcms}, erro)) {
            // No page and no grid: the ICMS inputs are in the group box, outside the tabs, so
            // giving the focus is enough.
            MostraEntrada(nullptr, nullptr, falta);
            throw ui::Error(erro);
        }
    }
    // One entry per state tax: query, column of the tax to pay, text for the message, page, grid
    // and the inputs in the order VerificaPagamento expects them.
    const std::tuple<sql::Query*, const char*, const char*, QWidget*, ui::DBCtrlGrid*, std::array<QWidget*, 3>> estados[] = {
        {&Q_ResumoIcmsST, "IMPOSTO_RECOLHER_ICMS", "ICMS ST", tbsICMSST, dcgICMSST,
         {rcbCodigoObrigacaoSt, dbeCodigoReceitaSt, ddeDataVencimentoST}},
        {&Q_ResumoDIFAL, "IMPOSTO_RECOLHER_DIFAL", "DIFAL", tbsDIFAL, dcgDIFAL,
         {cmbCodigoObrigadoDIFAL, edtCodigoReceitaDIFAL, edtDataVencimentoDIFAL}}};
    for (const auto& [r, valor, imposto, pagina, grade, entradas] : estados) {
        if (!r->Active())
            continue;
        QWidget* falta = nullptr;
        // Keeps the grid and the inputs from following the cursor while it walks through the
        // states.
        r->DisableControls();
        try {
            for (r->First(); !r->Eof(); r->Next()) {
                // A state without tax to pay is passed over. For a state SP lacking its revenue
                // code, the message ends in "ICMS ST (SP).", so the user knows which panel to fill
                // in.
                if (r->FieldByName(QLatin1String(valor)).AsFloat() > 0)
                    falta = VerificaPagamento(r->FieldByName(QStringLiteral("ID_TABELA_OBRIGACAO_ICMS")),
                                              r->FieldByName(QStringLiteral("CODIGO_RECEITA_EFD")),
                                              r->FieldByName(QStringLiteral("DATA_VENCIMENTO_RECOLHER")),
                                              QStringLiteral("%1 (%2).").arg(QLatin1String(imposto), r->FieldByName(QStringLiteral("UF")).AsString()),
                                              entradas, erro);
                // The refused state's row stays current: its panel holds the inputs to type.
                if (falta)
                    break;
            }
            // With nothing missing the walk ended past the last state, so the cursor goes back to
            // the first one.
            if (!falta)
                r->First();
        } catch (...) {
            r->EnableControls();
            throw;
        }
        // Enabled again before MostraEntrada, so that the grid can move to the refused state
        // before its panel is scrolled into view.
        r->EnableControls();
        if (falta) {
            MostraEntrada(pagina, grade, falta);
            throw ui::Error(erro);
        }
    }
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::MostraEntrada(QWidget* pagina, ui::DBCtrlGrid* grade, QWidget* entrada)
{
    // The message names an input: its page, its state's panel and the input itself are in sight,
    // the input with the focus, which it keeps when the message closes.
    if (pagina)
        cxPageControl1->SetActivePage(pagina);
    // The pointers are captured by copy because the lambda runs a second time after this method
    // has returned.
    const auto mostra = [this, grade, entrada] {
        if (QLayout* l = layout())
            l->activate();
        if (grade) {
            // The strip inside the scroll area is laid out first; scrolling to a panel whose
            // position is not settled would stop at the wrong place.
            if (QWidget* faixa = grade->widget(); faixa && faixa->layout())
                faixa->layout()->activate();
            grade->ensureWidgetVisible(grade->Panel(), 0, 0);
        }
        // Comes last, once the page is active and the panel is in view.
        entrada->setFocus(Qt::OtherFocusReason);
    };
    // Run at once, before the caller throws its error and the message appears.
    mostra();
    // Once more after the panels' own repaint and layout, which the event loop runs.
    QTimer::singleShot(0, this, mostra);
}

// Works in two stages. Generation writes the new figures in one transaction but keeps them out of
// the row's totals; then the checks run, and if they pass, a second transaction copies the totals.
// A refusal between the two leaves the generated figures stored and visible.
void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::btnApurarClick()
{
    sql::Query& q = Linha();
    // Year and month come from the first day alone: a partial from 16 to 31 March 2024 gets ANO
    // 2024 and MES 3. It assigns fields, so the row must be in edit or insert.
    const auto periodo = [&q] {
        const QDate inicio = q.FieldByName(QStringLiteral("DATA_INICIAL")).AsDate();
        q.FieldByName(QStringLiteral("ANO")).SetInteger(inicio.year());
        q.FieldByName(QStringLiteral("MES")).SetInteger(inicio.month());
    };
    // Closed in the window or, by another workstation, in the database.
    if (!q.FieldByName(QStringLiteral("DATA_FECHAMENTO")).IsNull() || !ParcialAberta()) {
        // Nothing has been posted or generated yet at this point, so leaving here changes no data.
        ui::MessageDlg(QStringLiteral("Atenção! Para Apurar o ICMS é necessário reabrir a Apuração! Por favor, verifique! "),
                       ui::MsgType::Information, ui::mbOK);
        ui::Abort();
    }
    // Posting writes the payment data typed for a state. It is done before the run's transaction
    // opens, so that a failed run does not take the typed data with it.
    for (sql::Query* r : {&Q_ResumoIcmsST, &Q_ResumoDIFAL})
        if (r->Active() && !r->IsEmpty() && Editando(*r))
            r->Post();

    // A row that is not being edited skips generation and goes straight to the checks.
    if (LinhaEditando()) {
        // A new partial is saved by itself first, with its link: the run then only edits it.
        if (q.State() == sql::DataSetState::Insert) {
            // This save lies outside the transaction below: if the run then fails, the new partial
            // itself remains, without the results of the run.
            periodo();
            Grava();
            Altera();
        }
        // Company and principal id come from the principal's list, while the id passed for the
        // partial is its own; the steps receive both.
        sql::Query& h = Detalhe.Lista.MainTable;
        const qint64 empresa = h.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger();
        const qint64 principal = h.FieldByName(QStringLiteral("ID_APURACAO_ICMS")).AsInteger();
        sql::Transaction tx(q.DB());
        // The row keeps its totals until the checks below have passed.
        vCopiaTotais = false;
        try {
            // Saved inside the transaction so the steps read the current period from the database,
            // and a failing step undoes this save too.
            periodo();
            Grava();
            if (!LinhaEditando())
                Altera();
            const qint64 id = IdParcial();
            const QDate inicio = q.FieldByName(QStringLiteral("DATA_INICIAL")).AsDate();
            const QDate fim = q.FieldByName(QStringLiteral("DATA_FINAL")).AsDate();
            Detalhe.GerarApuracaoIcmsFeef(empresa, principal, id, inicio, fim);
            // FUNDEINFRA needs a due date. When the user has not typed one, the server's current
            // date stands in for it.
            const QDate vencimento = ddeDataVencimentoIcms->Date();
            Detalhe.GerarApuracaoFundeinfra(empresa, principal, id, inicio, fim,
                                            vencimento.isValid() ? vencimento : DataHoraServidor().date());
            Detalhe.GerarApuracaoICMS(empresa, principal, id, inicio, fim);
            if (!LinhaEditando())
                Altera();
            // Generation for IPI means writing its row from the summary; the state steps follow,
            // each stamping and saving the partial's row itself.
            GravaAtualizaApuracaoIPI(id, DataHoraServidor());
            GerarApuracaoIcmsST(id);
            GerarApuracaoDIFAL(id);
            tx.Commit();
        } catch (...) {
            // Restored on failure as on success. Left at false, later saves of this row would go
            // on leaving out the totals.
            vCopiaTotais = true;
            tx.Rollback();
            // Back to edit so the user can correct the data and try again without reopening the
            // window.
            if (q.Active() && !LinhaEditando())
                Altera();
            // The summaries show what the rolled back run had written.
            AbreResumo();
            // Reloads the state pages too and sets the inputs again for the figures that remain
            // after the rollback.
            AtualizaResumos();
            throw;
        }
        vCopiaTotais = true;
        if (!LinhaEditando())
            Altera();
        AtualizaResumos();
        // Shows the totals just generated. VerificaPagamentos below decides from this reopened
        // summary whether ICMS payment data is required.
        if (IdParcial() != 0) {
            btnApurar->setEnabled(ParcialAberta());
            AbreResumo();
        }
    }
    // Lets the screen catch up, so the new amounts are already visible if one of the checks below
    // stops with a message.
    ui::ProcessMessages();
    repaint();
    ui::ProcessMessages();

    // An earlier period closed after this assessment makes its figures out of date, so the totals
    // are not copied and the user is asked to assess again.
    if (Detalhe.ExisteApuracaoAnteriorDataFechamento())
        throw ui::Error(QStringLiteral("Operação não permitida! Por favor apure novamente o período pois existem lançamentos "
                                       "anteriores fechados após a apuração atual."));
    VerificaPagamentos();

    // Second stage, reached when both checks have passed. vCopiaTotais is true again, so this save
    // may take the totals into the row.
    if (LinhaEditando()) {
        // The totals, the IPI row and the state rows together.
        sql::Transaction tx(q.DB());
        try {
            periodo();
            if (IdParcial() != 0)
                btnApurar->setEnabled(ParcialAberta());
            Grava();
            // Uses the date already stamped on the row, so the IPI row carries the time of the run
            // and not that of this copy.
            GravaAtualizaApuracaoIPI(IdParcial(), q.FieldByName(QStringLiteral("DATA_APURACAO")).AsDateTime());
            GravaAtualizaApuracaoIcmsST();
            GravaAtualizaApuracaoDIFAL();
            tx.Commit();
        } catch (...) {
            // Undoes row, IPI and state totals together, so the partial cannot end up with some
            // totals new and others old. The error then goes on to the caller.
            tx.Rollback();
            if (q.Active() && !LinhaEditando())
                Altera();
            throw;
        }
        if (!LinhaEditando())
            Altera();
        // Back to edit so that the payment inputs of the current state accept typing again after
        // the save.
        for (sql::Query* r : {&Q_ResumoIcmsST, &Q_ResumoDIFAL})
            if (r->Active() && !r->IsEmpty() && !Editando(*r))
                r->Edit();
    }
    // Asked once more at the end, since the partial may have been closed from another workstation
    // while the run was going on.
    btnApurar->setEnabled(ParcialAberta());
}

// ---- the book and the drill-downs ----

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::btnImprimirApuracaoClick()
{
    // Without a loaded summary there is nothing to print, and the click is ignored without a
    // message.
    if (!QryResumo.Active() || QryResumo.IsEmpty())
        return;
    sql::Query& q = Linha();
    // The window is its parent, but the pointer deletes the book as soon as the method ends, so
    // repeated printing does not pile up closed forms.
    auto livro = std::make_unique<TF_Apuracao_icms_ipi>(this);
    livro->SetDataInicial(q.FieldByName(QStringLiteral("DATA_INICIAL")).AsDate());
    livro->SetDataFinal(q.FieldByName(QStringLiteral("DATA_FINAL")).AsDate());
    livro->SetCodigoEmpresa(q.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger());
    livro->SetCodigoApuracao(q.FieldByName(QStringLiteral("ID_APURACAO_ICMS")).AsInteger());
    livro->ShowModal();
}

// Opens the adjustments list for one link and reloads the figures it may have changed. The
// trailing underscore keeps the parameter from hiding the member Detalhe.
void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::AbreDetalhes(const QString& Tipo, const QString& Detalhe_, int origem)
{
    sql::Query& q = Linha();
    // Saves what was typed before another window works on the same assessment, then returns to
    // edit mode for when the list closes.
    if (LinhaEditando()) {
        Grava();
        if (!LinhaEditando())
            Altera();
    }
    sql::Query* estado = origem == 1 ? &Q_ResumoIcmsST : origem == 2 ? &Q_ResumoDIFAL : nullptr;
    qint64 id = IdParcial();
    // For ST and DIFAL the list gets the id of the state row that is current in the grid, not the
    // partial's. With no state row the id is 0.
    if (estado)
        id = estado->Active() && !estado->IsEmpty()
                 ? estado->FieldByName(origem == 1 ? QStringLiteral("ID_APURACAO_ICMS_ST") : QStringLiteral("ID_APURACAO_DIFAL"))
                       .AsInteger()
                 : 0;
    const int empresa = int(q.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger());
    {
        // The list is made by a factory looked up by name and has no parent, so this pointer is
        // its one owner; the inner block destroys it before the summaries are read again.
        std::unique_ptr<ui::Form> lista(Fabricas::Busca<TFabricaApuracaoICMSCadHistorico>(
            QStringLiteral("TF_ApuracaoICMSCadHistorico"))(nullptr, Tipo, Detalhe_, empresa, int(id), 1));
        lista->ShowModal();
    }
    // A link of the ICMS and IPI table affects the main summary, so that alone is reopened and the
    // state pages keep their rows.
    if (!estado) {
        AbreResumo();
        return;
    }
    // For a state link, only that tax's summary is reloaded and put back in edit. Being reopened,
    // it shows its first state again.
    Reabre(*estado);
    if (!estado->IsEmpty())
        estado->Edit();
}
