// The tab "Fechamento": the result of the assessment ("Resultado da Apuração", ICMS and IPI side by
// side in the shape of register E110) with the ICMS payment data typed beside it, one page per
// further tax (ICMS ST, DIFAL, FCP, FUNDERSUL, FUNDEINFRA) with one panel per state and its payment
// data, and the indicator of a period with inconsistent documents.
#include "U_ApuracaoIcmsIPIDetalhe.h"

#include "U_TextoSQL.h"

#include "ui/Dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <array>
#include <functional>
#include <map>
#include <QVBoxLayout>

namespace {

QString sqlDaJanela(const char* nome)
{
    return TextoSQLApuracao(QStringLiteral("U_ApuracaoIcmsIPIDetalhe/") + QLatin1String(nome));
}

// One row of the box: its caption, the ICMS and IPI columns (null where the row has no box) and
// whether each has a "Detalhes" label; the highlighted rows are the totals and the credit carried.
struct LinhaResumo {
    const char* rotulo;
    const char* icms;
    const char* ipi;
    bool detalhes;
    bool destaque;
};

// The payment rows sit between the tax to pay and the credit carried; the ICMS column holds the
// header's payment data there.
constexpr int PrimeiraLinhaPagamento = 14;
constexpr int LinhasPagamento = 3;

const LinhaResumo LinhasResumo[] = {
    {"   Por Saídas com Débito de Imposto", "VALOR_IMPOSTO_ICMS_DEBITO", "VALOR_IMPOSTO_IPI_DEBITO", false, false},
    {"   Outros Débitos", "OUTROS_DEBITOS_ICMS", "OUTROS_DEBITOS_IPI", true, false},
    {"   Estorno de Créditos", "ESTORNOS_CREDITO_ICMS", "ESTORNOS_CREDITO_IPI", true, false},
    {"   Total Débito do Imposto", "TOTAL_DEBITO_IMPOSTO_ICMS", "TOTAL_DEBITO_IMPOSTO_IPI", false, true},
    {"   Por Entradas com  Crédito de Imposto", "VALOR_IMPOSTO_ICMS_CREDITO", "VALOR_IMPOSTO_IPI_CREDITO", false, false},
    {"   Outros Créditos", "OUTROS_CREDITO_ICMS", "OUTROS_CREDITO_IPI", true, false},
    {"   Estorno de Débitos", "ESTORNOS_DEBITO_ICMS", "ESTORNOS_DEBITO_IPI", true, false},
    {"   Devolução de Notas de Saída", "DEVOLUCAO_ICMS", "DEVOLUCAO_IPI", false, false},
    {"   Subtotal", "SUBTOTAL_ICMS", "SUBTOTAL_IPI", false, false},
    {"   Saldo Credor do Período Anterior", "SALDO_CREDOR_ICMS", "SALDO_CREDOR_IPI", false, false},
    {"   Total Crédito do Imposto", "TOTAL_CREDITO_IMPOSTO_ICMS", "TOTAL_CREDITO_IMPOSTO_IPI", false, true},
    {"   Saldo Devedor", "SALDO_DEVEDOR_ICMS", "SALDO_DEVEDOR_IPI", false, false},
    {"   Deduções", "DEDUCAO_ICMS", "DEDUCAO_IPI", true, false},
    {"   Imposto a Recolher", "IMPOSTO_RECOLHER_ICMS", "IMPOSTO_RECOLHER_IPI", false, false},
    {"   Código Obrigação", nullptr, nullptr, false, false},
    {"   Código Receita", nullptr, nullptr, false, false},
    {"   Data Vencimento", nullptr, nullptr, false, false},
    {"   Saldo Credor a Transportar para o Período Seguinte", "SALDOCR_TRANS_SEGUINTE_ICMS", "SALDOCR_TRANS_SEGUINTE_IPI",
     false, true},
    {"   Valores recolhidos ou a recolher extra-apuração", "DEBITOS_EXTRA_APURACAO", nullptr, true, false},
};

// The blocks of rows: the first three; "Total Débito do Imposto" to "Saldo Credor do Período
// Anterior"; "Total Crédito do Imposto" to the end. A gap goes before the second and third.
bool ComecaBloco(int linha) { return linha == 3 || linha == 10; }

QString NomeCaixa(const char* coluna) { return QStringLiteral("dbt") + QLatin1String(coluna); }
QString NomeDetalhes(const char* coluna) { return QStringLiteral("lblDetalhes") + QLatin1String(coluna); }

}  // namespace

void TF_ApuracaoIcmsIPIDetalhe::CriaResultado(QWidget* Pai)
{
    gbResultadoApuracao = new ui::GroupBox(Pai, QStringLiteral("gbResultadoApuracao"), QStringLiteral("Resultado da Apuração"));
    auto* grade = new QGridLayout(gbResultadoApuracao);
    grade->setVerticalSpacing(2);
    grade->addWidget(new ui::Label(gbResultadoApuracao, QStringLiteral("lblResumoIcms"), QStringLiteral("ICMS")), 0, 1);
    grade->addWidget(new ui::Label(gbResultadoApuracao, QStringLiteral("lblResumoIpi"), QStringLiteral("IPI")), 0, 3);

    Panel12 = new ui::Panel(gbResultadoApuracao, QStringLiteral("Panel12"));
    auto* pagamento = new QVBoxLayout(Panel12);
    pagamento->setContentsMargins(0, 0, 0, 0);
    pagamento->setSpacing(2);
    rcbCodigoObrigacaoIcms = new ui::DBLookupComboBox(Panel12, QStringLiteral("rcbCodigoObrigacaoIcms"));
    rcbCodigoObrigacaoIcms->KeyField = QStringLiteral("id_tabela_obrigacao_icms");
    rcbCodigoObrigacaoIcms->ListField = QStringLiteral("descricao_obrigacao");
    rcbCodigoObrigacaoIcms->SetListSource(&DS_TabelaObrigacaoIcms);
    dbeCodigoReceita = new ui::DBEdit(Panel12, QStringLiteral("dbeCodigoReceita"));
    dbeCodigoReceita->setMaxLength(20);
    ddeDataVencimentoIcms = new ui::DBDateEdit(Panel12, QStringLiteral("ddeDataVencimentoIcms"));
    pagamento->addWidget(rcbCodigoObrigacaoIcms);
    pagamento->addWidget(dbeCodigoReceita);
    pagamento->addWidget(ddeDataVencimentoIcms);
    // Enabled once the assessment shows a tax to pay.
    for (QWidget* w : std::initializer_list<QWidget*>{rcbCodigoObrigacaoIcms, dbeCodigoReceita, ddeDataVencimentoIcms})
        w->setEnabled(false);

    int linha = 1;
    int indice = 0;
    for (const LinhaResumo& l : LinhasResumo) {
        if (ComecaBloco(indice))
            grade->setRowMinimumHeight(linha++, 8);
        auto* rotulo = new ui::Label(gbResultadoApuracao, QStringLiteral("lblResumo%1").arg(indice), QString::fromUtf8(l.rotulo));
        QFont fonte = rotulo->font();
        fonte.setBold(l.destaque);
        rotulo->setFont(fonte);
        grade->addWidget(rotulo, linha, 0);
        int coluna = 1;
        for (const char* campo : {l.icms, l.ipi}) {
            if (campo) {
                auto* caixa = new ui::DBText(gbResultadoApuracao, NomeCaixa(campo));
                caixa->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                caixa->setFrameShape(QFrame::StyledPanel);
                caixa->setMinimumWidth(130);
                caixa->setFont(fonte);
                caixa->SetDataSource(&DS_Resumo);
                caixa->SetDataField(QString::fromLatin1(campo));
                grade->addWidget(caixa, linha, coluna);
                if (l.detalhes) {
                    // Laid out here; the drill-down windows bind them.
                    auto* detalhes = new ui::Label(gbResultadoApuracao, NomeDetalhes(campo), QStringLiteral("Detalhes"));
                    detalhes->setVisible(false);
                    grade->addWidget(detalhes, linha, coluna + 1);
                }
            }
            coluna += 2;
        }
        if (indice == PrimeiraLinhaPagamento)
            // Over the "Detalhes" column too: the obligation texts show whole.
            grade->addWidget(Panel12, linha, 1, LinhasPagamento, 2);
        ++linha;
        ++indice;
    }
    grade->setColumnStretch(4, 1);

    for (ui::DataAware* c : std::initializer_list<ui::DataAware*>{rcbCodigoObrigacaoIcms, dbeCodigoReceita, ddeDataVencimentoIcms})
        c->SetDataSource(&Lista.DS_MainTable);
    rcbCodigoObrigacaoIcms->SetDataField(QStringLiteral("ID_TABELA_OBRIGACAO_ICMS"));
    dbeCodigoReceita->SetDataField(QStringLiteral("CODIGO_RECEITA_EFD"));
    ddeDataVencimentoIcms->SetDataField(QStringLiteral("DATA_VENCIMENTO_RECOLHER"));
    // The due date shares the start date's exit, as the period strip does.
    ddeDataVencimentoIcms->OnExit = [this] { dtpDataInicialExit(); };

    QryResumo.SetSQL(sqlDaJanela("QryResumo"));
    QryResumo.AfterOpen = [this](sql::Query&) { QryResumoAfterOpen(); };
    Q_TabelaObrigacaoIcms.SetSQL(sqlDaJanela("Q_TabelaObrigacaoIcms"));
}

ui::DBText* TF_ApuracaoIcmsIPIDetalhe::CaixaResumo(const QString& coluna) const
{
    return gbResultadoApuracao->findChild<ui::DBText*>(QStringLiteral("dbt") + coluna.toUpper());
}

ui::Label* TF_ApuracaoIcmsIPIDetalhe::DetalhesResumo(const QString& coluna) const
{
    return gbResultadoApuracao->findChild<ui::Label*>(QStringLiteral("lblDetalhes") + coluna.toUpper());
}

void TF_ApuracaoIcmsIPIDetalhe::QryResumoAfterOpen()
{
    for (int i = 0; i < QryResumo.FieldCount(); ++i) {
        sql::Field& f = QryResumo.Fields(i);
        if (f.Type() == sql::DataType::Numeric || f.Type() == sql::DataType::Float ||
            f.Type() == sql::DataType::Integer)
            f.SetDisplayFormat(QStringLiteral("#,0.00"));
    }
    // The boxes were shown when the query opened, before this handler ran: show them again in
    // the formats just given.
    DS_Resumo.SetEnabled(false);
    DS_Resumo.SetEnabled(true);
}

void TF_ApuracaoIcmsIPIDetalhe::AbreResumo()
{
    sql::Query& h = Cabecalho();
    QryResumo.Close();
    if (h.State() == sql::DataSetState::Insert) {
        QryResumo.ParamByName(QStringLiteral("DATA_INICIAL")).SetDate(dtpDataInicial->Date());
        QryResumo.ParamByName(QStringLiteral("DATA_FINAL")).SetDate(dtpDataFinal->Date());
        QryResumo.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetInteger(0);
        QryResumo.ParamByName(QStringLiteral("ID_APURACAO")).SetInteger(0);
    } else {
        QryResumo.ParamByName(QStringLiteral("DATA_INICIAL")).SetDate(h.FieldByName(QStringLiteral("DATA_INICIAL")).AsDate());
        QryResumo.ParamByName(QStringLiteral("DATA_FINAL")).SetDate(h.FieldByName(QStringLiteral("DATA_FINAL")).AsDate());
        QryResumo.ParamByName(QStringLiteral("CODIGO_EMPRESA"))
            .SetInteger(h.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger());
        QryResumo.ParamByName(QStringLiteral("ID_APURACAO")).SetInteger(IdApuracaoAtual());
    }
    QryResumo.Open();
}


// ---- the per-state pages ----

namespace {

// The rows of a state's panel follow the rows of "Resultado da Apuração"; this one sits below the
// credit carried and holds the ST extra-assessment debits.
constexpr int LinhaExtraApuracao = 18;
constexpr int AlturaLinha = 22;
constexpr int EspacoLinha = 2;
constexpr int EspacoBloco = 8;

enum class Pagina { ST, DIFAL, FCP, Fundo };

// The column of a page's box on a row of the result (nullptr: no box there).
const char* ColunaEstado(Pagina p, int linha)
{
    const LinhaResumo& l = LinhasResumo[linha];
    if (linha == LinhaExtraApuracao)
        return p == Pagina::ST ? "DEBITOS_ICMS_EXTRA_APURACAO" : nullptr;
    if (!l.icms)
        return nullptr;
    if (p == Pagina::Fundo) {
        // The contribution is the tax to pay and the credit carried's box shows it again.
        const QLatin1String c(l.icms);
        return c == QLatin1String("IMPOSTO_RECOLHER_ICMS") || c == QLatin1String("SALDOCR_TRANS_SEGUINTE_ICMS") ? "VALOR"
                                                                                                              : "ZERO";
    }
    return l.icms;
}

QString NomeColuna(Pagina p, const char* coluna)
{
    QString c = QString::fromLatin1(coluna);
    if (p == Pagina::DIFAL || p == Pagina::FCP)
        c.replace(QStringLiteral("_ICMS"), QStringLiteral("_DIFAL"));
    return c;
}

// The names of the "Detalhes" labels of a page, by row.
const char* NomeDetalhe(Pagina p, int linha)
{
    static const std::map<int, std::array<const char*, 3>> nomes = {
        {1, {"lblDetalheDebitosST", "lblDetalheDebitoDIFAL", "Label27"}},
        {2, {"lblDetalheEstornoCreditoST", "lblDetalheEstornoCreditoDIFAL", "Label28"}},
        {5, {"lblDetalheCreditosST", "lblDetalheOutrosCreditosDIFAL", "Label29"}},
        {6, {"lblDetalheEstornoCreditosST", "lblDetalheEstornoDebitoDIFAL", "Label30"}},
        {12, {"lblDetalheDeducoesST", "lblDetalheDeducoesDIFAL", "Label31"}},
        {LinhaExtraApuracao, {"lblDetalheExtraApuracaoST", nullptr, nullptr}},
    };
    if (p == Pagina::Fundo)
        return nullptr;
    const auto i = nomes.find(linha);
    return i == nomes.end() ? nullptr : i->second[size_t(p)];
}

int UltimaLinha(Pagina p) { return p == Pagina::ST ? LinhaExtraApuracao : LinhaExtraApuracao - 1; }

// Lays the rows of a page's captions or of its panel on a grid of fixed-height rows, the gaps
// between the blocks as in the result box; `celula` fills a row.
void LinhasPagina(QGridLayout* grade, Pagina p, const std::function<void(int linha, int posicao)>& celula)
{
    grade->setVerticalSpacing(EspacoLinha);
    int posicao = 0;
    for (int linha = 0; linha <= UltimaLinha(p); ++linha) {
        if (ComecaBloco(linha))
            grade->setRowMinimumHeight(posicao++, EspacoBloco);
        grade->setRowMinimumHeight(posicao, AlturaLinha);
        celula(linha, posicao);
        ++posicao;
    }
    grade->setRowStretch(posicao, 1);
}

QString RotuloLinha(Pagina p, int linha)
{
    if (linha == LinhaExtraApuracao && p == Pagina::ST)
        return QStringLiteral("   Valores recolhidos ou a recolher extra-apuração");
    return QString::fromUtf8(LinhasResumo[linha].rotulo);
}

struct PaginaEstados {
    QWidget* pagina;
    ui::DBCtrlGrid* grade;
    ui::Panel* pagamento;
};

// A page: the row captions at the left, the control grid beside them. The boxes go on the grid's
// panel; the payment group takes the three payment rows.
PaginaEstados CriaPagina(ui::PageControl* paginas, const char* nome, const char* titulo, const char* nomeGrade,
                         const char* nomePagamento, Pagina p, sql::DataSource* fonte)
{
    PaginaEstados r;
    r.pagina = paginas->AddPage(QString::fromLatin1(nome), QString::fromUtf8(titulo));
    auto* linha = new QHBoxLayout(r.pagina);
    linha->setContentsMargins(2, 2, 2, 2);

    auto* rotulos = new ui::GroupBox(r.pagina, QString::fromLatin1(nome) + QStringLiteral("_rotulos"), QStringLiteral(" "));
    auto* gradeRotulos = new QGridLayout(rotulos);
    LinhasPagina(gradeRotulos, p, [&](int l, int pos) {
        auto* rotulo = new ui::Label(rotulos, QStringLiteral("%1_rotulo%2").arg(QLatin1String(nome)).arg(l), RotuloLinha(p, l));
        QFont letra = rotulo->font();
        letra.setBold(LinhasResumo[l].destaque);
        rotulo->setFont(letra);
        gradeRotulos->addWidget(rotulo, pos, 0);
    });
    // Down by the grid's frame and margin, so that each caption stands beside its boxes.
    auto* coluna = new QVBoxLayout();
    coluna->addSpacing(14);
    coluna->addWidget(rotulos);
    coluna->addStretch(1);
    linha->addLayout(coluna);

    r.grade = new ui::DBCtrlGrid(r.pagina, QString::fromLatin1(nomeGrade));
    r.grade->SetPanelSize(QSize(200, rotulos->sizeHint().height()));
    rotulos->setFixedHeight(rotulos->sizeHint().height());
    r.grade->setMinimumHeight(rotulos->sizeHint().height() + 24);
    if (p == Pagina::Fundo)
        r.grade->TitleField.clear();
    QWidget* painel = r.grade->Panel();
    auto* gradePainel = new QGridLayout(painel);
    r.pagamento = new ui::Panel(painel, QString::fromLatin1(nomePagamento));
    auto* pagamento = new QVBoxLayout(r.pagamento);
    pagamento->setContentsMargins(0, 0, 0, 0);
    pagamento->setSpacing(EspacoLinha);
    LinhasPagina(gradePainel, p, [&](int l, int pos) {
        // The payment boxes have no "Detalhes": they take that column too, so the obligation
        // shows as much of its text as the panel holds.
        if (l == PrimeiraLinhaPagamento)
            gradePainel->addWidget(r.pagamento, pos, 0, LinhasPagamento, 2);
        const char* coluna = ColunaEstado(p, l);
        if (!coluna)
            return;
        const QString campo = NomeColuna(p, coluna);
        auto* caixa = new ui::DBText(painel, QStringLiteral("dbt") + campo);
        caixa->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caixa->setFrameShape(QFrame::StyledPanel);
        QFont letra = caixa->font();
        letra.setBold(LinhasResumo[l].destaque);
        caixa->setFont(letra);
        caixa->setProperty("coluna", campo);
        gradePainel->addWidget(caixa, pos, 0);
        if (const char* detalhe = NomeDetalhe(p, l)) {
            // Laid out here; the drill-down windows bind them.
            auto* rotulo = new ui::Label(painel, QString::fromLatin1(detalhe), QStringLiteral("Detalhes"));
            rotulo->setProperty("coluna", campo);
            rotulo->setVisible(false);
            gradePainel->addWidget(rotulo, pos, 1);
        }
    });
    gradePainel->setColumnStretch(0, 1);
    r.grade->SetDataSource(fonte);
    for (ui::DBText* caixa : painel->findChildren<ui::DBText*>()) {
        caixa->SetDataSource(fonte);
        caixa->SetDataField(caixa->property("coluna").toString());
    }
    linha->addWidget(r.grade, 1);
    return r;
}

// The three payment boxes of a page, on its payment group.
template <class Obrigacao, class Receita>
void CriaPagamento(ui::Panel* grupo, Obrigacao*& obrigacao, const char* nomeObrigacao, Receita*& receita,
                   const char* nomeReceita, ui::DBDateEdit*& vencimento, const char* nomeVencimento)
{
    obrigacao = new Obrigacao(grupo, QString::fromLatin1(nomeObrigacao));
    receita = new Receita(grupo, QString::fromLatin1(nomeReceita));
    receita->setMaxLength(20);
    vencimento = new ui::DBDateEdit(grupo, QString::fromLatin1(nomeVencimento));
    for (QWidget* w : std::initializer_list<QWidget*>{obrigacao, receita, vencimento}) {
        w->setFixedHeight(AlturaLinha);
        grupo->layout()->addWidget(w);
        // Enabled once the assessment shows a tax to pay.
        w->setEnabled(false);
    }
}

template <class... C>
void LigaPagamento(sql::DataSource* fonte, C*... controles)
{
    const char* campos[] = {"ID_TABELA_OBRIGACAO_ICMS", "CODIGO_RECEITA_EFD", "DATA_VENCIMENTO_RECOLHER"};
    int i = 0;
    ((controles->SetDataSource(fonte), controles->SetDataField(QString::fromLatin1(campos[i++]))), ...);
}

void FormataValores(sql::Query& q, sql::DataSource& fonte)
{
    for (int i = 0; i < q.FieldCount(); ++i) {
        sql::Field& f = q.Fields(i);
        if (f.Type() == sql::DataType::Numeric || f.Type() == sql::DataType::Float)
            f.SetDisplayFormat(QStringLiteral("#,0.00"));
    }
    // The boxes and the panels were shown when the query opened: show them in the new formats.
    fonte.SetEnabled(false);
    fonte.SetEnabled(true);
}

bool Editando(const sql::Query& q)
{
    return q.State() == sql::DataSetState::Edit || q.State() == sql::DataSetState::Insert;
}

// Closes and opens a per-state query; a row the user typed into and did not post yet is posted
// first, so that reopening never drops it.
void Reabre(sql::Query& q)
{
    if (q.Active() && Editando(q) && q.Modified())
        q.Post();
    q.Close();
    q.Open();
}

}  // namespace

void TF_ApuracaoIcmsIPIDetalhe::CriaEstados(QWidget* Pai)
{
    cxPageControl1 = new ui::PageControl(Pai, QStringLiteral("cxPageControl1"));
    const PaginaEstados st =
        CriaPagina(cxPageControl1, "tbsICMSST", "ICMS ST", "dcgICMSST", "Panel23", Pagina::ST, &DS_ResumoIcmsST);
    const PaginaEstados difal =
        CriaPagina(cxPageControl1, "tbsDIFAL", "DIFAL", "DBCtrlGrid1", "Panel179", Pagina::DIFAL, &DS_ResumoDIFAL);
    const PaginaEstados fcp = CriaPagina(cxPageControl1, "tbsFCP", "FCP", "grdFCP", "pnlFCP", Pagina::FCP, &DS_ResumoFCP);
    const PaginaEstados fundersul = CriaPagina(cxPageControl1, "tbsFundersul", "FUNDERSUL", "DBCtrlGrid2", "Panel263",
                                               Pagina::Fundo, &DS_ResumoFundersul);
    const PaginaEstados fundeinfra = CriaPagina(cxPageControl1, "tbsFundeInfra", "FUNDEINFRA", "DBCtrlGrid3",
                                                "pnlPagamentoFundeinfra", Pagina::Fundo, &DS_ResumoFundeinfra);
    tbsICMSST = st.pagina;
    tbsDIFAL = difal.pagina;
    tbsFCP = fcp.pagina;
    tbsFundersul = fundersul.pagina;
    tbsFundeInfra = fundeinfra.pagina;
    dcgICMSST = st.grade;
    DBCtrlGrid1 = difal.grade;
    grdFCP = fcp.grade;
    DBCtrlGrid2 = fundersul.grade;
    DBCtrlGrid3 = fundeinfra.grade;
    Panel23 = st.pagamento;
    Panel179 = difal.pagamento;
    pnlFCP = fcp.pagamento;
    Panel263 = fundersul.pagamento;
    pnlPagamentoFundeinfra = fundeinfra.pagamento;

    CriaPagamento(Panel23, rcbCodigoObrigacaoSt, "rcbCodigoObrigacaoSt", dbeCodigoReceitaSt, "dbeCodigoReceitaSt",
                  ddeDataVencimentoST, "ddeDataVencimentoST");
    CriaPagamento(Panel179, cmbCodigoObrigadoDIFAL, "cmbCodigoObrigadoDIFAL", edtCodigoReceitaDIFAL, "edtCodigoReceitaDIFAL",
                  edtDataVencimentoDIFAL, "edtDataVencimentoDIFAL");
    CriaPagamento(pnlFCP, cmbCodigoObrigadoFCP, "cmbCodigoObrigadoFCP", edtCodigoReceitaFCP, "edtCodigoReceitaFCP",
                  edtDataVencimentoFCP, "edtDataVencimentoFCP");
    CriaPagamento(Panel263, RxDBComboBox1, "RxDBComboBox1", DBEdit1, "DBEdit1", DBDateEdit1, "DBDateEdit1");
    CriaPagamento(pnlPagamentoFundeinfra, cmbCodigoObrigacaoFundeinfra, "cmbCodigoObrigacaoFundeinfra",
                  edtCodigoReceitaFundeinfra, "edtCodigoReceitaFundeinfra", DBDateEdit2, "DBDateEdit2");
    // FUNDERSUL's obligation and revenue code come from the book parameters; FUNDEINFRA has none.
    RxDBComboBox1->SetReadOnly(true);
    DBEdit1->SetReadOnly(true);
    DBDateEdit2->setEnabled(true);

    LigaPagamento(&DS_ResumoIcmsST, rcbCodigoObrigacaoSt, dbeCodigoReceitaSt, ddeDataVencimentoST);
    LigaPagamento(&DS_ResumoDIFAL, cmbCodigoObrigadoDIFAL, edtCodigoReceitaDIFAL, edtDataVencimentoDIFAL);
    LigaPagamento(&DS_ResumoFCP, cmbCodigoObrigadoFCP, edtCodigoReceitaFCP, edtDataVencimentoFCP);
    RxDBComboBox1->SetDataSource(&DS_ResumoFundersul);
    RxDBComboBox1->SetDataField(QStringLiteral("ID_TABELA_OBRIGACAO_ICMS"));
    DBEdit1->SetDataSource(&DS_ResumoFundersul);
    DBEdit1->SetDataField(QStringLiteral("CODIGO_RECEITA_EFD"));
    DBDateEdit1->SetDataSource(&DS_ResumoFundersul);
    DBDateEdit1->SetDataField(QStringLiteral("DATA_VENCIMENTO"));
    DBDateEdit2->SetDataSource(&DS_ResumoFundeinfra);
    DBDateEdit2->SetDataField(QStringLiteral("DATA_VENCIMENTO"));
}

void TF_ApuracaoIcmsIPIDetalhe::LigaEstados()
{
    Q_ResumoIcmsST.SetSQL(sqlDaJanela("Q_ResumoIcmsST"));
    Q_ResumoDIFAL.SetSQL(sqlDaJanela("Q_ResumoDIFAL"));
    Q_ResumoFCP.SetSQL(sqlDaJanela("Q_ResumoDIFAL"));
    Q_ResumoFundersul.SetSQL(sqlDaJanela("Q_ResumoFundersul"));
    Q_ResumoFundeinfra.SetSQL(sqlDaJanela("Q_ResumoFundeinfra"));
    // The rows are only edited in memory: the payment data is written by the BeforePost
    // handlers, the FUNDERSUL due date by the update object, the FUNDEINFRA one not at all.
    for (sql::Query* q : {&Q_ResumoIcmsST, &Q_ResumoDIFAL, &Q_ResumoFCP, &Q_ResumoFundersul, &Q_ResumoFundeinfra})
        q->SetCachedUpdates(true);
    Q_ResumoFundersul.SetKeyFields(QStringLiteral("ID_APURACAO_ICMS_ITEM"));
    UpdResumoFundersul.SetModifySQL(sqlDaJanela("GravaVencimentoFundersul"));
    UpdResumoFundersul.SetInsertSQL(QStringLiteral("-- nothing is inserted here"));
    UpdResumoFundersul.SetDeleteSQL(QStringLiteral("-- nothing is deleted here"));
    Q_ResumoFundersul.SetUpdateObject(&UpdResumoFundersul);

    Q_ResumoIcmsST.BeforeOpen = [this](sql::Query&) { Q_ResumoIcmsSTBeforeOpen(); };
    Q_ResumoIcmsST.AfterOpen = [this](sql::Query&) { Q_ResumoIcmsSTAfterOpen(); };
    Q_ResumoIcmsST.BeforePost = [this](sql::Query&) { Q_ResumoIcmsSTBeforePost(); };
    Q_ResumoDIFAL.BeforeOpen = [this](sql::Query&) { Q_ResumoDIFALBeforeOpen(); };
    Q_ResumoDIFAL.AfterOpen = [this](sql::Query&) { Q_ResumoDIFALAfterOpen(); };
    Q_ResumoDIFAL.BeforePost = [this](sql::Query&) { Q_ResumoDIFALBeforePost(); };
    Q_ResumoFCP.BeforeOpen = [this](sql::Query&) { Q_ResumoFCPBeforeOpen(); };
    Q_ResumoFCP.AfterOpen = [this](sql::Query&) { Q_ResumoFCPAfterOpen(); };
    Q_ResumoFCP.BeforePost = [this](sql::Query&) { Q_ResumoFCPBeforePost(); };
    Q_ResumoFundersul.BeforeOpen = [this](sql::Query&) { Q_ResumoFundersulBeforeOpen(); };
    Q_ResumoFundersul.AfterOpen = [this](sql::Query&) { Q_ResumoFundersulAfterOpen(); };
    Q_ResumoFundersul.BeforePost = [this](sql::Query&) { Q_ResumoFundersulBeforePost(); };
    Q_ResumoFundersul.AfterPost = [this](sql::Query&) { Q_ResumoFundersulAfterPost(); };
    Q_ResumoFundeinfra.AfterOpen = [this](sql::Query&) { Q_ResumoFundeinfraAfterOpen(); };
    Q_ResumoFundeinfra.AfterPost = [this](sql::Query&) { Q_ResumoFundeinfraAfterPost(); };

    dcgICMSST->OnPaintPanel = [this](ui::DBCtrlGrid& g, int i) { dcgICMSSTPaintPanel(g, i); };
    DBCtrlGrid1->OnPaintPanel = [this](ui::DBCtrlGrid& g, int i) { DBCtrlGrid1PaintPanel(g, i); };
    grdFCP->OnPaintPanel = [this](ui::DBCtrlGrid& g, int i) { grdFCPPaintPanel(g, i); };
    DBCtrlGrid2->OnPaintPanel = [this](ui::DBCtrlGrid& g, int i) { DBCtrlGrid2PaintPanel(g, i); };
    DBCtrlGrid3->OnPaintPanel = [this](ui::DBCtrlGrid& g, int i) { DBCtrlGrid2PaintPanel(g, i); };
    rcbCodigoObrigacaoSt->OnDropDown = [this] { rcbCodigoObrigacaoStDropDown(); };
    cmbCodigoObrigadoDIFAL->OnDropDown = [this] { cmbCodigoObrigadoDIFALDropDown(); };
    cmbCodigoObrigadoFCP->OnDropDown = [this] { cmbCodigoObrigadoFCPDropDown(); };
    DBDateEdit1->OnExit = [this] { DBDateEdit1Exit(); };
    DBDateEdit2->OnExit = [this] { DBDateEdit1Exit(); };
    PageControl1->OnChange = [this] {
        if (PageControl1->ActivePage() == TabSheet4)
            TabSheet4Show();
        PageControl1Change();
    };

    // The list posts a pending ICMS ST row with every header it posts.
    Lista.Q_ResumoIcmsSTDetalhe = &Q_ResumoIcmsST;
}

ui::DBText* TF_ApuracaoIcmsIPIDetalhe::CaixaEstado(ui::DBCtrlGrid* grade, const QString& coluna) const
{
    return grade->Panel()->findChild<ui::DBText*>(QStringLiteral("dbt") + coluna.toUpper());
}

ui::Label* TF_ApuracaoIcmsIPIDetalhe::DetalhesEstado(ui::DBCtrlGrid* grade, const QString& coluna) const
{
    for (ui::Label* l : grade->Panel()->findChildren<ui::Label*>())
        if (l->property("coluna").toString() == coluna.toUpper())
            return l;
    return nullptr;
}

// ---- opening ----

void TF_ApuracaoIcmsIPIDetalhe::Q_ResumoIcmsSTBeforeOpen()
{
    Q_ResumoIcmsST.ParamByName(QStringLiteral("p_id_apuracao_icms")).SetInteger(IdApuracaoAtual());
}

void TF_ApuracaoIcmsIPIDetalhe::Q_ResumoDIFALBeforeOpen()
{
    Q_ResumoDIFAL.ParamByName(QStringLiteral("p_id_apuracao_icms")).SetInteger(IdApuracaoAtual());
    Q_ResumoDIFAL.ParamByName(QStringLiteral("ORIGEM")).SetString(QStringLiteral("D"));
}

void TF_ApuracaoIcmsIPIDetalhe::Q_ResumoFCPBeforeOpen()
{
    Q_ResumoFCP.ParamByName(QStringLiteral("p_id_apuracao_icms")).SetInteger(IdApuracaoAtual());
    Q_ResumoFCP.ParamByName(QStringLiteral("ORIGEM")).SetString(QStringLiteral("F"));
}

void TF_ApuracaoIcmsIPIDetalhe::Q_ResumoFundersulBeforeOpen()
{
    Q_ResumoFundersul.ParamByName(QStringLiteral("id_apuracao_icms")).SetInteger(IdApuracaoAtual());
}

void TF_ApuracaoIcmsIPIDetalhe::Q_ResumoIcmsSTAfterOpen() { FormataValores(Q_ResumoIcmsST, DS_ResumoIcmsST); }
void TF_ApuracaoIcmsIPIDetalhe::Q_ResumoDIFALAfterOpen() { FormataValores(Q_ResumoDIFAL, DS_ResumoDIFAL); }
void TF_ApuracaoIcmsIPIDetalhe::Q_ResumoFCPAfterOpen() { FormataValores(Q_ResumoFCP, DS_ResumoFCP); }
void TF_ApuracaoIcmsIPIDetalhe::Q_ResumoFundersulAfterOpen() { FormataValores(Q_ResumoFundersul, DS_ResumoFundersul); }
void TF_ApuracaoIcmsIPIDetalhe::Q_ResumoFundeinfraAfterOpen() { FormataValores(Q_ResumoFundeinfra, DS_ResumoFundeinfra); }

void TF_ApuracaoIcmsIPIDetalhe::AbreResumosEstados()
{
    for (sql::Query* q : {&Q_ResumoIcmsST, &Q_ResumoDIFAL, &Q_ResumoFCP, &Q_ResumoFundersul}) {
        Reabre(*q);
        if (!q->IsEmpty())
            q->Edit();
    }
    // Its due-date function belongs to the assessment procedures: only a company that pays
    // FUNDEINFRA needs it.
    if (GeraContribuicaoFundeinfra())
        AbreResumoFundeinfra();
    else
        Q_ResumoFundeinfra.Close();
}

void TF_ApuracaoIcmsIPIDetalhe::AbreResumoFundeinfra()
{
    sql::Query& h = Cabecalho();
    const bool temLinha = h.Active() && !h.IsEmpty();
    Q_ResumoFundeinfra.Close();
    Q_ResumoFundeinfra.ParamByName(QStringLiteral("id_apuracao_icms")).SetInteger(IdApuracaoAtual());
    Q_ResumoFundeinfra.ParamByName(QStringLiteral("codigo_empresa"))
        .SetInteger(temLinha ? h.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger() : 0);
    Q_ResumoFundeinfra.ParamByName(QStringLiteral("data_inicial")).SetDate(dtpDataInicial->Date());
    Q_ResumoFundeinfra.ParamByName(QStringLiteral("data_final")).SetDate(dtpDataFinal->Date());
    Q_ResumoFundeinfra.Open();
}

void TF_ApuracaoIcmsIPIDetalhe::AtivaPagamentos()
{
    const bool aberta = Cabecalho().FieldByName(QStringLiteral("DATA_FECHAMENTO")).IsNull();
    const std::pair<sql::Query*, const char*> grupos[] = {
        {&QryResumo, "IMPOSTO_RECOLHER_ICMS"},
        {&Q_ResumoIcmsST, "IMPOSTO_RECOLHER_ICMS"},
        {&Q_ResumoDIFAL, "IMPOSTO_RECOLHER_DIFAL"},
        {&Q_ResumoFCP, "IMPOSTO_RECOLHER_DIFAL"},
    };
    const char* tipos[] = {"ICMS", "ST", "DIFAL", "FCP"};
    int i = 0;
    for (const auto& [q, coluna] : grupos) {
        const char* tipo = tipos[i++];
        if (!q->Active() || q->IsEmpty())
            continue;
        const bool aPagar = q->FieldByName(QString::fromLatin1(coluna)).AsFloat() > 0;
        AtivaDesativaCampos(QString::fromLatin1(tipo), aPagar && aberta);
    }
}

// ---- the payment data ----

// The revenue code as the state's guides and the stored rows write it. São Paulo's GARE codes are
// written "063-2": users type them with or without the hyphen, so four digits get it. Any other
// text (the GNRE's six digits, another state's own form) is stored as typed, without blanks.
QString TF_ApuracaoIcmsIPIDetalhe::CodigoReceitaNaForma(const QString& Uf, const QString& Texto)
{
    const QString codigo = Texto.trimmed();
    static const QRegularExpression quatroDigitos(QStringLiteral("^\\d{4}$"));
    if (Uf.trimmed().compare(QStringLiteral("SP"), Qt::CaseInsensitive) == 0 && quatroDigitos.match(codigo).hasMatch())
        return codigo.left(3) + QLatin1Char('-') + codigo.right(1);
    return codigo;
}

void TF_ApuracaoIcmsIPIDetalhe::GravaPagamentoEstado(sql::Query& Resumo, const char* Texto, const char* Chave)
{
    // Typed binds; a single statement, so it belongs to the transaction the caller has open
    // (the header's save) or stands on its own: nothing here commits.
    sql::Query grava(QStringLiteral("Data_Base"));
    grava.SetSQL(sqlDaJanela(Texto));
    const QString chave = QString::fromLatin1(Chave);
    grava.ParamByName(QStringLiteral("OLD_") + chave).SetInteger(Resumo.FieldByName(chave).AsInteger());
    sql::Field& vencimento = Resumo.FieldByName(QStringLiteral("DATA_VENCIMENTO_RECOLHER"));
    sql::Field& receita = Resumo.FieldByName(QStringLiteral("CODIGO_RECEITA_EFD"));
    sql::Field& obrigacao = Resumo.FieldByName(QStringLiteral("ID_TABELA_OBRIGACAO_ICMS"));
    sql::Param& pVencimento = grava.ParamByName(QStringLiteral("DATA_VENCIMENTO_RECOLHER"));
    sql::Param& pReceita = grava.ParamByName(QStringLiteral("CODIGO_RECEITA_EFD"));
    sql::Param& pObrigacao = grava.ParamByName(QStringLiteral("ID_TABELA_OBRIGACAO_ICMS"));
    if (vencimento.IsNull())
        pVencimento.Clear();
    else
        pVencimento.SetDate(vencimento.AsDate());
    if (!receita.IsNull()) {
        // The row shows what is stored.
        const QString forma = CodigoReceitaNaForma(Resumo.FieldByName(QStringLiteral("UF")).AsString(), receita.AsString());
        if (forma != receita.AsString())
            receita.SetString(forma);
    }
    if (receita.IsNull() || receita.AsString().isEmpty())
        pReceita.Clear();
    else
        pReceita.SetString(receita.AsString());
    if (obrigacao.IsNull())
        pObrigacao.Clear();
    else
        pObrigacao.SetInteger(obrigacao.AsInteger());
    grava.ExecSQL();
}

void TF_ApuracaoIcmsIPIDetalhe::Q_ResumoIcmsSTBeforePost()
{
    GravaPagamentoEstado(Q_ResumoIcmsST, "GravaPagamentoIcmsST", "ID_APURACAO_ICMS_ST");
}

void TF_ApuracaoIcmsIPIDetalhe::Q_ResumoDIFALBeforePost()
{
    GravaPagamentoEstado(Q_ResumoDIFAL, "GravaPagamentoDifal", "ID_APURACAO_DIFAL");
}

void TF_ApuracaoIcmsIPIDetalhe::Q_ResumoFCPBeforePost()
{
    GravaPagamentoEstado(Q_ResumoFCP, "GravaPagamentoDifal", "ID_APURACAO_DIFAL");
}

void TF_ApuracaoIcmsIPIDetalhe::Q_ResumoFundersulBeforePost()
{
    sql::Field& vencimento = Q_ResumoFundersul.FieldByName(QStringLiteral("data_vencimento"));
    if (DBDateEdit1->Date().isValid())
        vencimento.SetDate(DBDateEdit1->Date());
    else
        vencimento.Clear();
}

void TF_ApuracaoIcmsIPIDetalhe::Q_ResumoFundersulAfterPost()
{
    // In the transaction the caller has open, or in one of its own.
    Q_ResumoFundersul.ApplyUpdates();
}

void TF_ApuracaoIcmsIPIDetalhe::Q_ResumoFundeinfraAfterPost()
{
    // The row is a sum over items: its due date stays in the window, and generation hands it to
    // the FUNDEINFRA procedure.
}

void TF_ApuracaoIcmsIPIDetalhe::DBDateEdit1Exit()
{
    if (ReabrirOuFechar(IdApuracaoAtual()) != QLatin1String("Fechar") || !Editando(Q_ResumoFundersul))
        return;
    sql::Field& vencimento = Q_ResumoFundersul.FieldByName(QStringLiteral("data_vencimento"));
    if (DBDateEdit1->Date().isValid())
        vencimento.SetDate(DBDateEdit1->Date());
    else
        vencimento.Clear();
    Q_ResumoFundersul.Post();
    Q_ResumoFundersul.Edit();
}

void TF_ApuracaoIcmsIPIDetalhe::AtualizaListTabelaObrigacao(ui::DBComboBox* comBo)
{
    if (comBo->count() > 0)
        return;
    if (!Q_TabelaObrigacaoIcms.Active())
        Q_TabelaObrigacaoIcms.Open();
    QStringList itens;
    QStringList valores;
    for (int i = 0; i < Q_TabelaObrigacaoIcms.RecordCount(); ++i)
        Q_TabelaObrigacaoIcms.VisitRow(i, [&] {
            itens << Q_TabelaObrigacaoIcms.FieldByName(QStringLiteral("descricao_obrigacao")).AsString();
            valores << Q_TabelaObrigacaoIcms.FieldByName(QStringLiteral("id_tabela_obrigacao_icms")).AsString();
        });
    comBo->SetItems(itens, valores);
}

void TF_ApuracaoIcmsIPIDetalhe::dcgICMSSTPaintPanel(ui::DBCtrlGrid&, int) { AtualizaListTabelaObrigacao(rcbCodigoObrigacaoSt); }
void TF_ApuracaoIcmsIPIDetalhe::DBCtrlGrid1PaintPanel(ui::DBCtrlGrid&, int) { AtualizaListTabelaObrigacao(cmbCodigoObrigadoDIFAL); }
void TF_ApuracaoIcmsIPIDetalhe::grdFCPPaintPanel(ui::DBCtrlGrid&, int) { AtualizaListTabelaObrigacao(cmbCodigoObrigadoFCP); }
void TF_ApuracaoIcmsIPIDetalhe::DBCtrlGrid2PaintPanel(ui::DBCtrlGrid&, int) { AtualizaListTabelaObrigacao(RxDBComboBox1); }

// The descriptions are longer than the boxes.
void TF_ApuracaoIcmsIPIDetalhe::rcbCodigoObrigacaoStDropDown() { rcbCodigoObrigacaoSt->SetDropDownWidth(500); }
void TF_ApuracaoIcmsIPIDetalhe::cmbCodigoObrigadoDIFALDropDown() { cmbCodigoObrigadoDIFAL->SetDropDownWidth(500); }
void TF_ApuracaoIcmsIPIDetalhe::cmbCodigoObrigadoFCPDropDown() { cmbCodigoObrigadoFCP->SetDropDownWidth(500); }

// ---- showing the tab ----

void TF_ApuracaoIcmsIPIDetalhe::TabSheet4Show()
{
    Reabre(Q_ResumoIcmsST);
    const bool st = !Q_ResumoIcmsST.IsEmpty();
    cxPageControl1->SetTabVisible(tbsICMSST, st);
    if (st)
        cxPageControl1->SetActivePage(tbsICMSST);

    Reabre(Q_ResumoDIFAL);
    const bool difal = !Q_ResumoDIFAL.IsEmpty();
    cxPageControl1->SetTabVisible(tbsDIFAL, difal);
    if (difal && !st)
        cxPageControl1->SetActivePage(tbsDIFAL);

    Reabre(Q_ResumoFCP);
    const bool fcp = !Q_ResumoFCP.IsEmpty();
    cxPageControl1->SetTabVisible(tbsFCP, fcp);

    Reabre(Q_ResumoFundersul);
    const bool fundersul = !Q_ResumoFundersul.IsEmpty();
    cxPageControl1->SetTabVisible(tbsFundersul, fundersul);

    const bool fundeinfra = GeraContribuicaoFundeinfra();
    cxPageControl1->SetTabVisible(tbsFundeInfra, fundeinfra);
    // Loading left it closed when the company did not pay FUNDEINFRA then: its page is not shown
    // empty.
    if (fundeinfra && !Q_ResumoFundeinfra.Active())
        AbreResumoFundeinfra();
    if (fundeinfra && !st && !difal && !fcp && !fundersul)
        cxPageControl1->SetActivePage(tbsFundeInfra);
}

void TF_ApuracaoIcmsIPIDetalhe::PageControl1Change()
{
    if (PageControl1->ActivePage() == TabApuracaoParcial)
        AbreApuracaoParcial();
    // The invoice tabs: their first pages, their code columns as the assessment stands, and an
    // item row still being edited posted on the way to "Fechamento".
    pgDebitos->SetActivePage(tbsNotasSaidas);
    PageControlEntradas->SetActivePage(tbsNotasEntradas);
    if (PageControl1->ActivePage() == TabSheet2)
        HabilitaColunasNotas(cxGrid1, SpdB_CreditoPresumido_Debito);
    if (PageControl1->ActivePage() == TabSheet3)
        HabilitaColunasNotas(cxGrid4, SpdB_CreditoPresumido_Credito);
    if (PageControl1->ActivePage() != TabSheet4)
        return;
    PostaNotasEditando();
    if (btnReabrir->isVisible() && btnReabrir->isEnabled() && btnReabrir->focusPolicy() != Qt::NoFocus)
        btnReabrir->setFocus();
    sql::Query& h = Cabecalho();
    if (h.Active() && !h.IsEmpty() && !h.FieldByName(QStringLiteral("DATA_APURACAO")).IsNull())
        AtualizaIndicadorInconsistencia();
}

// ---- FUNDEINFRA and the inconsistency indicator ----

bool TF_ApuracaoIcmsIPIDetalhe::GeraContribuicaoFundeinfra()
{
    sql::Query& h = Cabecalho();
    if (!h.Active() || h.IsEmpty())
        return false;
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(sqlDaJanela("GeraContribuicaoFundeinfra"));
    q.ParamByName(QStringLiteral("P_CODIGO_EMPRESA")).SetInteger(h.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger());
    q.Open();
    return !q.IsEmpty() && q.Fields(0).AsInteger() == 1;
}

bool TF_ApuracaoIcmsIPIDetalhe::ExisteInconsistenciaFiscal(const QString& ExcluiContingencia)
{
    sql::Query& h = Cabecalho();
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(sqlDaJanela("ExisteInconsistenciaFiscal"));
    q.ParamByName(QStringLiteral("P_CODIGO_EMPRESA")).SetInteger(h.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger());
    q.ParamByName(QStringLiteral("P_DATA_INICIAL")).SetDateTime(h.FieldByName(QStringLiteral("DATA_INICIAL")).AsDateTime());
    q.ParamByName(QStringLiteral("P_DATA_FINAL")).SetDateTime(h.FieldByName(QStringLiteral("DATA_FINAL")).AsDateTime());
    q.ParamByName(QStringLiteral("P_CONSOLIDAR_EMPRESA_CNPJ")).SetInteger(1);
    q.ParamByName(QStringLiteral("P_SEM_CONTINGENCIA")).SetString(ExcluiContingencia.toUpper());
    q.Open();
    return q.FieldByName(QStringLiteral("TOTAL")).AsInteger() >= 1;
}

void TF_ApuracaoIcmsIPIDetalhe::AtualizaIndicadorInconsistencia()
{
    // One look at the database for both.
    const bool existe = ExisteInconsistenciaFiscal(QStringLiteral("N"));
    pnlPeriodoInconsistencia->setVisible(existe);
    btnVisualizarDocInconsistencias->setVisible(existe);
}
