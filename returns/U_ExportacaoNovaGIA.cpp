/*
 * Provides the window that collects the GIA options and generates the return's text file for a
 * company and period. FormShow shapes the window by the company's state, and B_VisualizaClick does
 * the run: it finds the state again, opens the target, starts a transaction, and takes the lines
 * from LinhasMT, LinhasMS or, for other states, LinhasSaoPaulo. Statements come from Consulta and
 * get their company and dates from LigaPeriodo, so the v_ members must be set before the window is
 * shown or run. LinhasSaoPaulo builds the detail records before the header that counts them.
 * ExportacaoNovaGIA ties this together, showing the window or running it directly.
 */
#include "U_ExportacaoNovaGIA.h"

#include "U_Funcoes.h"

#include "U_CampoFixo.h"
#include "U_Fabricas.h"
#include "U_TextoSQL.h"

#include "sql/Database.h"
#include "sql/Query.h"
#include "sql/SqlErrors.h"
#include "sql/Transaction.h"
#include "textfile/TextFile.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/Handler.h"
#include "ui/SpinEdit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

// Set by ExportacaoNovaGIA for as long as its window lives and null otherwise, which is why the
// height code falls back to its own instance.
TF_ExportacaoNovaGIA* F_ExportacaoNovaGIA = nullptr;

// Kept outside the unnamed namespace because Q_INIT_RESOURCE declares a function that must be
// found in the global one; inside a namespace it would not link.
static void initRecursos() { Q_INIT_RESOURCE(returns_sql); }

namespace {

const QString MsgConcluido = QStringLiteral("Processamento Concluído!");
// Put in front of the cause when a failure during generation is raised again, separated from it by
// two carriage returns.
const QString MsgErroGeracao = QStringLiteral("Erro na geração do arquivo!!!");
const QString MsgMesInvalido = QStringLiteral("Mês inválido!");
const QString MsgMesInicial = QStringLiteral("Mês inicial Substituida deve ser maior que o final!");

// The sub-items whose CR 20 is followed by its reimbursement lines: CR 25 to CR 27 for the
// first eight, CR 26 to CR 28 for the other seven.
const QStringList SubitensQ25 = {QStringLiteral("00218"), QStringLiteral("00219"), QStringLiteral("00704"),
                                 QStringLiteral("00705"), QStringLiteral("00706"), QStringLiteral("00707"),
                                 QStringLiteral("00729"), QStringLiteral("00730")};
const QStringList SubitensQ28 = {QStringLiteral("00220"), QStringLiteral("00221"), QStringLiteral("00740"),
                                 QStringLiteral("00741"), QStringLiteral("00223"), QStringLiteral("00744"),
                                 QStringLiteral("00745")};

// A CR 30 city without its GIA code: shown first, then reported through the error branch.
class ErroCodigoGIA : public ui::Error {
public:
    using ui::Error::Error;
};

// Selects the first item, so Codigo has a code to read from the start. The items must begin with a
// one-character code, as in "1 - Normal", and the list must not be empty for the selection to make
// sense.
ui::ComboBox* combo(QWidget* pai, const QString& nome, const QStringList& itens)
{
    auto* c = new ui::ComboBox(pai, nome);
    for (const QString& i : itens)
        c->AddItem(i);
    c->SetItemIndex(0);
    return c;
}

// "2.10", "0210" or "2,10" as the number of their digits ("210").
QString Versao(const QString& v)
{
    QString d = v.trimmed();
    d.remove(u'.').remove(u',');
    // Stops at one digit, so "0.0" becomes "0" and not an empty text; an empty version stays
    // empty. The separators are dropped without scaling: "2.10" gives 210, but "2.1" gives 21.
    while (d.size() > 1 && d.startsWith(u'0'))
        d.remove(0, 1);
    return d;
}

}  // namespace

TF_ExportacaoNovaGIA::TF_ExportacaoNovaGIA(QWidget* AOwner) : TF_Print_Form5(AOwner)
{
    // Runs before any statement is loaded, since Consulta takes its texts from these resources.
    initRecursos();
    setObjectName(QStringLiteral("F_ExportacaoNovaGIA"));
    monta();
}

TF_ExportacaoNovaGIA::~TF_ExportacaoNovaGIA() = default;

void TF_ExportacaoNovaGIA::monta()
{
    const QString titulo = QStringLiteral("Gera arquivo GIA");
    SetCaption(titulo);
    siLang_F_Print_Form5->Caption(this, titulo, QStringLiteral("Genera archivo GIA"), QStringLiteral("Generate GIA file"));
    B_Imprime->SetCaption(QStringLiteral("&Gerar Arquivo"));
    B_Imprime->SetHint(QStringLiteral("Gerar o arquivo GIA"));
    B_Imprime->setVisible(true);
    B_Visualiza->setVisible(false);
    // The generate button runs the generator through the base's guard (pending edits first).
    B_Imprime->OnClick = [this] { ExecutaVisualizaFilho(); };

    auto* raiz = new QVBoxLayout(ClientArea);
    raiz->setContentsMargins(6, 6, 6, 6);

    Panel7 = new ui::Panel(ClientArea, QStringLiteral("Panel7"));
    // The fixed heights of the three panels are more than looks: FormShow and ajustaAltura add and
    // subtract them to find the window's height. A panel that could stretch would make those sums
    // wrong.
    Panel7->setFixedHeight(64);
    {
        auto* h = new QHBoxLayout(Panel7);
        auto* g = new ui::GroupBox(Panel7, QStringLiteral("GroupBox_Identificacao"), QStringLiteral("Identificação"));
        auto* gl = new QHBoxLayout(g);
        gl->addWidget(new ui::Label(g, QStringLiteral("Label_Tipo"), QStringLiteral("Tipo")));
        ComboBox_tipo = combo(g, QStringLiteral("ComboBox_tipo"), {QStringLiteral("1 - Normal"), QStringLiteral("2 - Substitutiva")});
        gl->addWidget(ComboBox_tipo);
        // The reason's label and list share a panel of their own, so FormShow can take both away
        // in one step for MS.
        Panel6 = new ui::Panel(g, QStringLiteral("Panel6"));
        auto* p6 = new QHBoxLayout(Panel6);
        p6->setContentsMargins(0, 0, 0, 0);
        p6->addWidget(new ui::Label(Panel6, QStringLiteral("Label_Motivo"), QStringLiteral("Motivo")));
        ComboBox_Motivo = combo(Panel6, QStringLiteral("ComboBox_Motivo"),
                                {QStringLiteral("1 - Normal"), QStringLiteral("2 - Baixa"),
                                 QStringLiteral("3 - Paralisação temporária"), QStringLiteral("4 - Reativação"),
                                 QStringLiteral("5 - Mudança de Domicílio Fiscal"),
                                 QStringLiteral("6 - Revisão de Estimativa")});
        p6->addWidget(ComboBox_Motivo);
        gl->addWidget(Panel6);
        gl->addStretch();
        h->addWidget(g);
    }
    raiz->addWidget(Panel7);

    Panel1 = new ui::Panel(ClientArea, QStringLiteral("Panel1"));
    Panel1->setFixedHeight(150);
    {
        auto* h = new QHBoxLayout(Panel1);
        auto* g = new ui::GroupBox(Panel1, QStringLiteral("GroupBox_OutrasInformacoes"), QStringLiteral("Outras Informações"));
        auto* gl = new QGridLayout(g);
        ComboBox_Periodicidade = combo(g, QStringLiteral("ComboBox_Periodicidade"),
                                       {QStringLiteral("1 - Mensal"), QStringLiteral("2 - Anual"), QStringLiteral("3 - Semestral")});
        CurrencyEdit_CaixaInicio = new ui::CurrencyEdit(g, QStringLiteral("CurrencyEdit_CaixaInicio"), QStringLiteral(",0.00;-,0.00"));
        CurrencyEdit_CaixaFinal = new ui::CurrencyEdit(g, QStringLiteral("CurrencyEdit_CaixaFinal"), QStringLiteral(",0.00;-,0.00"));
        CurrencyEdit_FuncionariosInicio =
            new ui::CurrencyEdit(g, QStringLiteral("CurrencyEdit_FuncionariosInicio"), QStringLiteral(",0;-,0"));
        CurrencyEdit_FuncionariosFinal =
            new ui::CurrencyEdit(g, QStringLiteral("CurrencyEdit_FuncionariosFinal"), QStringLiteral(",0;-,0"));
        ComboBox_TipoContabilista = combo(g, QStringLiteral("ComboBox_TipoContabilista"),
                                          {QStringLiteral("1 - para Contabilista"), QStringLiteral("2 - Escritório"),
                                           QStringLiteral("3 - Individual")});
        // Object names are plain ASCII, but the captions carry accents and are stored as UTF-8.
        // Reading "Caixa Início" as Latin-1 would split the accented letter into two characters.
        auto rotulo = [g](const char* nome, const char* texto) {
            return new ui::Label(g, QString::fromLatin1(nome), QString::fromUtf8(texto));
        };
        gl->addWidget(rotulo("Label_Periodicidade", "Periodicidade"), 0, 0);
        gl->addWidget(ComboBox_Periodicidade, 0, 1);
        gl->addWidget(rotulo("Label_TipoContabilista", "Tipo Contabilista"), 0, 2);
        gl->addWidget(ComboBox_TipoContabilista, 0, 3);
        gl->addWidget(rotulo("Label_CaixaInicio", "Caixa Início"), 1, 0);
        gl->addWidget(CurrencyEdit_CaixaInicio, 1, 1);
        gl->addWidget(rotulo("Label_CaixaFinal", "Caixa Final"), 1, 2);
        gl->addWidget(CurrencyEdit_CaixaFinal, 1, 3);
        gl->addWidget(rotulo("Label_FuncionariosInicio", "No. Funcionários Início"), 2, 0);
        gl->addWidget(CurrencyEdit_FuncionariosInicio, 2, 1);
        gl->addWidget(rotulo("Label_FuncionariosFinal", "No. Funcionários Final"), 2, 2);
        gl->addWidget(CurrencyEdit_FuncionariosFinal, 2, 3);
        // Creates a box with a Sim/Não pair and hands the two buttons back through the pointer
        // references, which is how the RadioButton members are filled. Each pair has its own
        // button group, so the answers for the period and for the year are independent; both start
        // at Sim.
        auto grupo = [g](const char* nome, const char* caption, QRadioButton*& sim, QRadioButton*& nao, const char* nSim,
                         const char* nNao) {
            auto* b = new ui::GroupBox(g, QString::fromLatin1(nome), QString::fromUtf8(caption));
            auto* l = new QHBoxLayout(b);
            sim = new QRadioButton(QStringLiteral("Sim"), b);
            sim->setObjectName(QString::fromLatin1(nSim));
            nao = new QRadioButton(QStringLiteral("Não"), b);
            nao->setObjectName(QString::fromLatin1(nNao));
            auto* bg = new QButtonGroup(b);
            bg->addButton(sim);
            bg->addButton(nao);
            sim->setChecked(true);
            l->addWidget(sim);
            l->addWidget(nao);
            return b;
        };
        gl->addWidget(grupo("GroupBox_MovPeriodo", "Movimentação Período", RadioButton1, RadioButton2, "RadioButton1",
                            "RadioButton2"),
                      3, 0, 1, 2);
        gl->addWidget(grupo("GroupBox_MovExercicio", "Movimentação Exercício", RadioButton3, RadioButton4, "RadioButton3",
                            "RadioButton4"),
                      3, 2, 1, 2);
        h->addWidget(g);
    }
    raiz->addWidget(Panel1);

    Panel4 = new ui::Panel(ClientArea, QStringLiteral("Panel4"));
    Panel4->setFixedHeight(150);
    {
        auto* h = new QHBoxLayout(Panel4);
        auto* g = new ui::GroupBox(Panel4, QStringLiteral("GroupBox_Retificadora"), QStringLiteral("Retificadora"));
        auto* gl = new QGridLayout(g);
        CB_Tipo_GIA_Substituta = combo(g, QStringLiteral("CB_Tipo_GIA_Substituta"), {QStringLiteral("1 - Normal")});
        CB_Tipo_GIA_Substituida = combo(g, QStringLiteral("CB_Tipo_GIA_Substituida"),
                                        {QStringLiteral("1 - Normal"), QStringLiteral("3 - Retificadora")});
        CB_Forma_Entr_Subst = combo(g, QStringLiteral("CB_Forma_Entr_Subst"), {QStringLiteral("1 - Mensal"), QStringLiteral("2 - Anual")});
        CB_Justif_Codigo = combo(g, QStringLiteral("CB_Justif_Codigo"),
                                 {QStringLiteral("1 - Reativação de Atividade de Contribuínte"),
                                  QStringLiteral("2 - Início de Atividade após Início do Período"),
                                  QStringLiteral("3 - Mudança na Forma de Entrega")});
        cxSEMesISubstituida = new ui::SpinEdit(g, QStringLiteral("cxSEMesISubstituida"), 1, 12, 2);
        cxSEMesFSubstituida = new ui::SpinEdit(g, QStringLiteral("cxSEMesFSubstituida"), 1, 12, 2);
        edtAnoSubstituida = new ui::SpinEdit(g, QStringLiteral("edtAnoSubstituida"), 1, 0, 4);
        cxSEMesMudanca = new ui::SpinEdit(g, QStringLiteral("cxSEMesMudanca"), 1, 12, 2);
        cxSEAnoMudanca = new ui::SpinEdit(g, QStringLiteral("cxSEAnoMudanca"), 1, 0, 4);
        auto rotulo = [g](const char* nome, const char* texto) {
            return new ui::Label(g, QString::fromLatin1(nome), QString::fromUtf8(texto));
        };
        gl->addWidget(rotulo("Label_Substituta", "Tipo GIA Substituta"), 0, 0);
        gl->addWidget(CB_Tipo_GIA_Substituta, 0, 1);
        gl->addWidget(rotulo("Label_Substituida", "Tipo GIA Substituida"), 0, 2);
        gl->addWidget(CB_Tipo_GIA_Substituida, 0, 3);
        gl->addWidget(rotulo("Label_FormaEntr", "Forma Entr. Substituida"), 1, 0);
        gl->addWidget(CB_Forma_Entr_Subst, 1, 1);
        gl->addWidget(rotulo("Label_Justif", "Justif. Código"), 1, 2);
        gl->addWidget(CB_Justif_Codigo, 1, 3);
        auto* sub = new ui::GroupBox(g, QStringLiteral("GroupBox_Substituida"), QStringLiteral("Substituida"));
        auto* sl = new QHBoxLayout(sub);
        sl->addWidget(new ui::Label(sub, QStringLiteral("Label_MesI"), QStringLiteral("Mês Inicial")));
        sl->addWidget(cxSEMesISubstituida);
        sl->addWidget(new ui::Label(sub, QStringLiteral("Label_MesF"), QStringLiteral("Mês Final")));
        sl->addWidget(cxSEMesFSubstituida);
        sl->addWidget(new ui::Label(sub, QStringLiteral("Label_Ano"), QStringLiteral("Ano")));
        sl->addWidget(edtAnoSubstituida);
        cxSEMesISubstituida->setParent(sub);
        cxSEMesFSubstituida->setParent(sub);
        edtAnoSubstituida->setParent(sub);
        auto* mud = new ui::GroupBox(g, QStringLiteral("GroupBox_Mudanca"), QStringLiteral("Mudança"));
        auto* ml = new QHBoxLayout(mud);
        ml->addWidget(new ui::Label(mud, QStringLiteral("Label_MesMudanca"), QStringLiteral("Mês")));
        ml->addWidget(cxSEMesMudanca);
        ml->addWidget(new ui::Label(mud, QStringLiteral("Label_AnoMudanca"), QStringLiteral("Ano")));
        ml->addWidget(cxSEAnoMudanca);
        gl->addWidget(sub, 2, 0, 1, 2);
        gl->addWidget(mud, 2, 2, 1, 2);
        h->addWidget(g);
    }
    // The rectification group starts hidden, yet the client size set below still counts its
    // height. FormShow relies on that when it subtracts the panel to obtain the base height.
    Panel4->setVisible(false);
    raiz->addWidget(Panel4);
    raiz->addStretch();

    // The handlers are attached after every control exists and has its first selection, so none of
    // them can run against a half-built window.
    ComboBox_tipo->OnChange = [this] { ComboBox_tipoChange(); };
    edtAnoSubstituida->OnExit = [this] { edtAnoSubstituidaExit(); };
    cxSEAnoMudanca->OnExit = [this] { cxSEAnoMudancaExit(); };
    edtAnoSubstituida->OnKeyPress = [this](QChar& k) { edtAnoSubstituidaKeyPress(k); };
    cxSEAnoMudanca->OnKeyPress = [this](QChar& k) { cxSEAnoMudancaKeyPress(k); };
    cxSEMesISubstituida->OnKeyPress = [this](QChar& k) { cxSEMesISubstituidaKeyPress(k); };
    cxSEMesFSubstituida->OnKeyPress = [this](QChar& k) { cxSEMesFSubstituidaKeyPress(k); };
    cxSEMesMudanca->OnKeyPress = [this](QChar& k) { cxSEMesMudancaKeyPress(k); };
    // The three month fields share one validation handler, as the message is the same whichever
    // month was rejected.
    for (ui::SpinEdit* mes : {cxSEMesISubstituida, cxSEMesFSubstituida, cxSEMesMudanca})
        mes->OnValidate = [this] { cxSEMesFSubstituidaPropertiesValidate(); };

    // The designed height: the tool bar and the three groups.
    SetClientSize(560, Panel_ToolBar->sizeHint().height() + Panel7->height() + Panel1->height() + Panel4->height() + 12);
}

QStringList TF_ExportacaoNovaGIA::PastasSQL() const { return {QStringLiteral(":/returns/sql/U_ExportacaoNovaGIA")}; }

TF_ExportacaoNovaGIA*& TF_ExportacaoNovaGIA::VariavelJanela() const { return F_ExportacaoNovaGIA; }

// Only the first character counts: "3 - Retificadora" gives "3", and a list without text gives an
// empty code. A two-digit code such as 10 would be read as 1.
QString TF_ExportacaoNovaGIA::Codigo(const ui::ComboBox* Combo) { return Combo->Text().left(1); }

// ---- window

void TF_ExportacaoNovaGIA::FormShow()
{
    TF_Print_Form5::FormShow();
    // The geometry acts on the window variable's instance, this window when it is unset.
    QWidget* janela = VariavelJanela() ? static_cast<QWidget*>(VariavelJanela()) : this;
    // Height of the window without the rectification group. It has to be taken before any
    // defineAltura below, because the later heights are computed from it and not from the current
    // size.
    alturaBase_ = janela->height() - Panel4->height();
    // Today's date is read once, so the years and months set below cannot fall on different sides
    // of midnight.
    const QDate hoje = QDate::currentDate();
    edtAnoSubstituida->SetValue(hoje.year());
    cxSEAnoMudanca->SetValue(hoje.year());
    cxSEMesISubstituida->SetValue(hoje.month());
    cxSEMesFSubstituida->SetValue(hoje.month());
    cxSEMesMudanca->SetValue(hoje.month());
    for (ui::ComboBox* c : {CB_Tipo_GIA_Substituta, CB_Tipo_GIA_Substituida, CB_Forma_Entr_Subst, CB_Justif_Codigo})
        c->SetItemIndex(0);

    std::unique_ptr<sql::Query> q = Consulta(QStringLiteral("Q_Empresa"));
    q->ParamByName(QStringLiteral("codigo_empresa")).SetInteger(v_empresa);
    q->Open();
    // No row for the company gives an empty state, which then follows the branch of the states
    // without options. The trim allows for a column that pads its text with blanks.
    const QString uf = q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("uf")).AsString().trimmed();
    // Outside MS and MT none of the options apply, so both upper groups go. With panels of 64 and
    // 150, a window designed at height H ends at H - 150 - 150 - 64 = H - 364.
    if (uf != QLatin1String("MS") && uf != QLatin1String("MT")) {
        Panel1->setVisible(false);
        Panel7->setVisible(false);
        defineAltura(janela, alturaBase_ - Panel1->height() - Panel7->height());
        return;
    }
    Panel1->setVisible(true);
    defineAltura(janela, alturaBase_);
    for (ui::ComboBox* c : {ComboBox_tipo, ComboBox_Motivo, ComboBox_Periodicidade, ComboBox_TipoContabilista,
                            CB_Tipo_GIA_Substituta, CB_Tipo_GIA_Substituida, CB_Forma_Entr_Subst, CB_Justif_Codigo})
        c->SetItemIndex(0);
    if (uf == QLatin1String("MS")) {
        // MS replaces the type list. This is what makes code "3" selectable: the list built in
        // monta offers 1 and 2, so ajustaAltura can open the rectification group only for MS.
        ComboBox_tipo->ClearItems();
        ComboBox_tipo->AddItem(QStringLiteral("1 - Normal"));
        ComboBox_tipo->AddItem(QStringLiteral("3 - Retificadora"));
        ComboBox_tipo->SetItemIndex(0);
        Panel6->setVisible(false);
        Panel1->setVisible(false);
        // For MS the identification group stays and the other information goes: H - 150 - 150 = H
        // - 300, with H as the designed height.
        defineAltura(janela, alturaBase_ - Panel1->height());
    }
}

// The layout would hold the window at the height of its groups as laid out last; the height
// follows the groups shown instead.
void TF_ExportacaoNovaGIA::defineAltura(QWidget* janela, int altura) { janela->setFixedHeight(altura); }

void TF_ExportacaoNovaGIA::ajustaAltura()
{
    QWidget* janela = VariavelJanela() ? static_cast<QWidget*>(VariavelJanela()) : this;
    // isHidden tells whether the panel itself was hidden. isVisible would also be false while the
    // window has not been shown yet, and the panel's height would then be subtracted by mistake.
    const int semPanel1 = Panel1->isHidden() ? Panel1->height() : 0;
    // Traced for MS, where Panel1 is hidden and both panels are 150 high: choosing 3 gives base +
    // 150 - 150, the base height itself, and going back to 1 gives base - 150.
    if (Codigo(ComboBox_tipo) == QLatin1String("3")) {
        Panel4->setVisible(true);
        defineAltura(janela, alturaBase_ + Panel4->height() - semPanel1);
    } else {
        Panel4->setVisible(false);
        defineAltura(janela, alturaBase_ - semPanel1);
    }
}

void TF_ExportacaoNovaGIA::ComboBox_tipoChange() { ajustaAltura(); }

// Completes a shortened year with the leading digits of the current one. In 2025, "24" becomes
// "20" + "24" = "2024" and "024" becomes "2" + "024" = "2024". Texts of any other length, such as
// one digit, four digits or none, are left as typed.
void TF_ExportacaoNovaGIA::completaAno(ui::SpinEdit* Edit)
{
    const QString ano = QString::number(QDate::currentDate().year());
    const QString t = Edit->Text().trimmed();
    if (t.size() == 2)
        Edit->SetText(ano.left(2) + t);
    else if (t.size() == 3)
        Edit->SetText(ano.left(1) + t);
}

void TF_ExportacaoNovaGIA::edtAnoSubstituidaExit() { completaAno(edtAnoSubstituida); }
void TF_ExportacaoNovaGIA::cxSEAnoMudancaExit() { completaAno(cxSEAnoMudanca); }

// Once the field holds Tamanho characters, a further key is turned into a blank, so no extra digit
// gets in. Enter and Backspace pass through, and so does any key while text is selected, because
// typing then replaces the selection instead of lengthening the text.
void TF_ExportacaoNovaGIA::filtraTecla(ui::SpinEdit* Edit, int Tamanho, QChar& Key)
{
    if (Edit->Text().size() >= Tamanho && !Edit->hasSelectedText() && Key != u'\r' && Key != u'\b')
        Key = u' ';
}

void TF_ExportacaoNovaGIA::edtAnoSubstituidaKeyPress(QChar& Key) { filtraTecla(edtAnoSubstituida, 4, Key); }
void TF_ExportacaoNovaGIA::cxSEAnoMudancaKeyPress(QChar& Key) { filtraTecla(cxSEAnoMudanca, 4, Key); }
void TF_ExportacaoNovaGIA::cxSEMesISubstituidaKeyPress(QChar& Key) { filtraTecla(cxSEMesISubstituida, 2, Key); }
void TF_ExportacaoNovaGIA::cxSEMesFSubstituidaKeyPress(QChar& Key) { filtraTecla(cxSEMesFSubstituida, 2, Key); }
void TF_ExportacaoNovaGIA::cxSEMesMudancaKeyPress(QChar& Key) { filtraTecla(cxSEMesMudanca, 2, Key); }

// Makes no test of its own: the call itself means that the month was rejected. It shows the
// message and leaves the value as it is.
void TF_ExportacaoNovaGIA::cxSEMesFSubstituidaPropertiesValidate()
{
    ui::MessageDlg(MsgMesInvalido, ui::MsgType::Error, ui::mbOK);
}

// ---- the run

std::unique_ptr<sql::Query> TF_ExportacaoNovaGIA::Consulta(const QString& Nome)
{
    // The query is returned closed and with its parameters unbound; the caller binds them and
    // opens it. AjustaBlocos runs right after the text is set, so a change to the statement is
    // made before anyone looks for its parameters.
    auto q = std::make_unique<sql::Query>();
    q->SetSQL(TextoSQL(Nome, PastasSQL()));
    AjustaBlocos(*q);
    return q;
}

// Does nothing here: the statements are used as they were loaded.
void TF_ExportacaoNovaGIA::AjustaBlocos(sql::Query&) {}

// Binds only the parameters the statement has, which lets one method serve all the queries of the
// run. A statement without data_final, for example, is passed over without error, so a misspelt
// parameter name in a text would also stay unbound silently.
void TF_ExportacaoNovaGIA::LigaPeriodo(sql::Query& q)
{
    if (sql::Param* p = q.FindParam(QStringLiteral("codigo_empresa")))
        p->SetInteger(v_empresa);
    if (sql::Param* p = q.FindParam(QStringLiteral("data_inicial")))
        p->SetDate(v_data_inicial);
    if (sql::Param* p = q.FindParam(QStringLiteral("data_final")))
        p->SetDate(v_data_final);
}

// Width of the invoice number in CR 18. LinhasSaoPaulo uses it for the field and again in the
// line's length, so the two cannot drift apart.
int TF_ExportacaoNovaGIA::DigitosNotaCR18() const { return 6; }

void TF_ExportacaoNovaGIA::B_VisualizaClick()
{
    TF_Print_Form5::B_VisualizaClick();
    std::unique_ptr<sql::Query> empresa = Consulta(QStringLiteral("Q_Empresa"));
    // Closes before binding because the query may already have been opened by the month check; the
    // company is bound again on each opening.
    auto abreEmpresa = [&] {
        empresa->Close();
        empresa->ParamByName(QStringLiteral("codigo_empresa")).SetInteger(v_empresa);
        empresa->Open();
    };
    // The month order matters only for MS, so the company is looked up here just when the months
    // are out of order. For the other states the run goes on whatever these fields hold.
    if (cxSEMesISubstituida->Value() > cxSEMesFSubstituida->Value()) {
        abreEmpresa();
        if (!empresa->IsEmpty() && empresa->FieldByName(QStringLiteral("uf")).AsString().trimmed() == QLatin1String("MS")) {
            ui::MessageDlg(MsgMesInicial, ui::MsgType::Warning, ui::mbOK);
            cxSEMesISubstituida->setFocus();
            ui::Abort();
        }
    }
    const QString arquivo = v_arquivo;
    abreEmpresa();
    // A company the user may not see is refused: an empty row would give any state the São
    // Paulo file.
    if (empresa->IsEmpty()) {
        ui::MessageDlg(QStringLiteral("A empresa %1 não está entre as empresas permitidas ao usuário. O arquivo GIA não foi gerado.")
                           .arg(v_empresa),
                       ui::MsgType::Error, ui::mbOK);
        ui::Abort();
    }
    const QString uf = empresa->FieldByName(QStringLiteral("uf")).AsString().trimmed();
    // The state has been copied, so the query is released before the file is opened and the
    // transaction starts.
    empresa.reset();

    // Opened before the first record: a path that cannot be created fails with the file system's
    // own error. The target is replaced only once every line was written.
    textfile::Writer escritor(arquivo, textfile::Unmappable::Refuse);
    // The writer stands outside this block, so a failure to open it keeps its own message, while
    // failures from here on get the general prefix.
    try {
        sql::Database* banco = sql::Database::Find(QStringLiteral("Data_Base"));
        if (!banco)
            throw ui::Error(QStringLiteral("A conexão \"Data_Base\" não existe."));
        // One snapshot for the whole file: every record sees the same data and the same instant.
        sql::Transaction transacao(*banco, banco->TransactionOpen() ? sql::IsolationLevel::Default
                                                                    : sql::IsolationLevel::RepeatableRead);
        // A closed assessment whose documents changed after closing gives no file.
        ConfereApuracaoFechada(*banco, v_empresa, v_data_inicial, v_data_final);
        // MT delivers plain strings and the other layouts deliver TLinhaFixa objects, hence the
        // two ways of writing.
        if (uf == QLatin1String("MT")) {
            for (const QString& l : LinhasMT())
                escritor.WriteLine(l);
        } else {
            // São Paulo is the default for every state other than MT and MS. The whole vector is
            // built before the first write, so a refused value stops the run with nothing yet
            // handed to the writer.
            const std::vector<TLinhaFixa> linhas = uf == QLatin1String("MS") ? LinhasMS() : LinhasSaoPaulo();
            for (const TLinhaFixa& l : linhas)
                escritor.Write(l.Linha());
        }
        // The file is put in place first. If that fails, the exception skips the transaction's
        // commit and ArquivoGravado stays false.
        escritor.Commit();
        transacao.Commit();
    } catch (const sql::SilentAbort&) {
        // A silent abort goes on unchanged, so it does not pick up the error prefix on its way
        // out.
        throw;
    } catch (const ErroCodigoGIA& e) {
        // Handlers are tried in order, so this one must stay ahead of std::exception for the
        // missing city code to get its own dialog before the error is raised again.
        ui::MessageDlg(e.Message(), ui::MsgType::Information, ui::mbOK);
        throw ui::Error(MsgErroGeracao + QStringLiteral("\r\r") + e.Message());
    } catch (const ErroCampoFixo& e) {
        throw ui::Error(MsgErroGeracao + QStringLiteral("\r\r") + e.Mensagem());
    } catch (const textfile::Error& e) {
        throw ui::Error(MsgErroGeracao + QStringLiteral("\r\r") + e.Message());
    } catch (const std::exception& e) {
        throw ui::Error(MsgErroGeracao + QStringLiteral("\r\r") + ui::ExceptionText(e));
    }
    // Set after both commits, so callers get true only for a finished file.
    ArquivoGravado = true;
    ui::MessageDlg(MsgConcluido, ui::MsgType::Information, ui::mbOK);
}

// Builds the São Paulo file in two passes. The detail records go to corpo while the counters grow;
// then CR 01 and CR 05, which holds the counters, are created and corpo is appended behind them.
// The resulting order is 01, 05, then the groups of 10, 20, 30 and 31.
std::vector<TLinhaFixa> TF_ExportacaoNovaGIA::LinhasSaoPaulo()
{
    // Loads a statement and binds company and period, but leaves it closed so that a caller can
    // still set further parameters.
    auto abre = [this](const char* nome) {
        std::unique_ptr<sql::Query> q = Consulta(QString::fromLatin1(nome));
        LigaPeriodo(*q);
        return q;
    };
    auto campo = [](sql::Query& q, const char* nome) -> sql::Field& { return q.FieldByName(QString::fromLatin1(nome)); };
    const QString zeros15(15, u'0');

    // CR 10 to CR 31 first: CR 05 announces how many of each follow.
    std::vector<TLinhaFixa> corpo;
    // These count the parent lines only. CR 14 is counted in its CR 10, CR 18 in its CR 14, and CR
    // 25 to CR 28 in their CR 20.
    int n10 = 0, n20 = 0, n30 = 0, n31 = 0;

    std::unique_ptr<sql::Query> cfop = abre("Q_CFOP");
    cfop->Open();
    // The two detail queries are prepared once and reopened for each CFOP or state with new
    // values, which avoids loading their texts again for every row.
    std::unique_ptr<sql::Query> det = Consulta(QStringLiteral("Q_DetalhesInterestaduais"));
    std::unique_ptr<sql::Query> cr18 = Consulta(QStringLiteral("Q_CR18"));
    for (; !cfop->Eof(); cfop->Next()) {
        const QString cod = campo(*cfop, "cfop").AsString();
        const QString chave = QStringLiteral("CFOP %1").arg(cod);
        TLinhaFixa l10(QStringLiteral("10"), chave);
        // The line is started here and completed after its children are known, as its last field
        // counts them. The length is 2 + 6 + nine fields of 15 + 4 = 147, with the zero block as
        // one of the nine.
        l10.Literal(u"10")
            .Numero(QStringLiteral("CODIGO_NATUREZA_OPERACAO"), campo(*cfop, "codigo_natureza_operacao").AsString(), 6)
            .Valor(QStringLiteral("VALOR_CONTABIL"), campo(*cfop, "valor_contabil").Value(), 15)
            .Valor(QStringLiteral("BASE_CALCULO"), campo(*cfop, "base_calculo").Value(), 15)
            .Valor(QStringLiteral("IMPOSTO"), campo(*cfop, "imposto").Value(), 15)
            .Valor(QStringLiteral("ISENTA"), campo(*cfop, "isenta").Value(), 15)
            .Valor(QStringLiteral("OUTRAS"), campo(*cfop, "outras").Value(), 15)
            .Literal(zeros15)
            .Valor(QStringLiteral("IMP_RET_SUBSTITUTO_ST"), campo(*cfop, "imp_ret_substituto_st").Value(), 15)
            .Valor(QStringLiteral("IMP_RET_SUBSTITUIDO"), campo(*cfop, "imp_ret_substituido").Value(), 15)
            .Valor(QStringLiteral("OUTROS_IMPOSTOS"), campo(*cfop, "outros_impostos").Value(), 15);
        // The children wait here because CR 10 must precede them in the file but cannot be
        // finished until they have been read.
        std::vector<TLinhaFixa> filhos;
        det->Close();
        // All parameters are bound again while the query is closed, and the CFOP of the current
        // row is what ties the states to their CR 10.
        LigaPeriodo(*det);
        det->ParamByName(QStringLiteral("cfop")).SetString(cod);
        det->Open();
        int n14 = 0;
        for (; !det->Eof(); det->Next()) {
            ++n14;
            const QString uf = campo(*det, "uf").AsString();
            const QString chave14 = QStringLiteral("CFOP %1, UF %2").arg(cod, uf);
            TLinhaFixa l14(QStringLiteral("14"), chave14);
            l14.Literal(u"14")
                .Numero(QStringLiteral("UF"), uf, 2)
                .Valor(QStringLiteral("VALOR_CONTABIL_1"), campo(*det, "valor_contabil_1").Value(), 15)
                .Valor(QStringLiteral("BASE_CALCULO_1"), campo(*det, "base_calculo_1").Value(), 15)
                .Literal(zeros15)
                .Literal(zeros15)
                .Valor(QStringLiteral("IMPOSTOS"), campo(*det, "impostos").Value(), 15)
                .Valor(QStringLiteral("OUTRAS"), campo(*det, "outras").Value(), 15)
                .Valor(QStringLiteral("ICMS_COBRADO_ST"), campo(*det, "icms_cobrado_st").Value(), 15)
                .Literal(zeros15)
                .Valor(QStringLiteral("OUTROS_PRODUTOS"), campo(*det, "outros_produtos").Value(), 15);
            std::vector<TLinhaFixa> zonas;
            // The text "BENEF" is a marker, not a value for the file: it asks for the documents of
            // this CFOP and state. The flag then depends on what is found, 1 with documents and 0
            // without. In any other case the column already holds the digit to write.
            if (campo(*det, "benef").AsString() == QLatin1String("BENEF")) {
                cr18->Close();
                LigaPeriodo(*cr18);
                cr18->ParamByName(QStringLiteral("cfop")).SetString(cod);
                cr18->ParamByName(QStringLiteral("uf")).SetInteger(campo(*det, "uf").AsInteger());
                cr18->Open();
                for (; !cr18->Eof(); cr18->Next()) {
                    const QString doc = campo(*cr18, "documento").AsString();
                    TLinhaFixa l18(QStringLiteral("18"), QStringLiteral("%1, documento %2").arg(chave14, doc));
                    l18.Literal(u"18")
                        .Numero(QStringLiteral("NF"), doc.trimmed(), DigitosNotaCR18())
                        .Data(QStringLiteral("DATA"), campo(*cr18, "data_emissao").AsDate(), QStringLiteral("yyyyMMdd"))
                        .Valor(QStringLiteral("VALOR"), campo(*cr18, "valor_total").Value(), 15)
                        .Numero(QStringLiteral("CNPJ_DEST"), campo(*cr18, "cnpj_dest").AsString().trimmed(), 14)
                        .Numero(QStringLiteral("MUNICIPIO_DEST"), campo(*cr18, "municipio_dest").AsInteger(), 5)
                        .ConfereTamanho(44 + DigitosNotaCR18());
                    zonas.push_back(std::move(l18));
                }
                l14.Literal(zonas.empty() ? u"0" : u"1");
            } else {
                l14.Numero(QStringLiteral("BENEF"), campo(*det, "benef").AsString(), 1);
            }
            // The count is taken before the lines are moved out of zonas below. The full length is
            // 2 + 2 + nine fields of 15 + 1 + 4 = 144.
            l14.Numero(QStringLiteral("QUANTIDADE_CR18"), qint64(zonas.size()), 4).ConfereTamanho(144);
            filhos.push_back(std::move(l14));
            for (TLinhaFixa& z : zonas)
                filhos.push_back(std::move(z));
        }
        // For a CFOP with two states, the first with three documents, the file gets 10, 14, 18,
        // 18, 18, 14. CR 10 then announces 2, and the two CR 14 lines announce 3 and 0.
        l10.Numero(QStringLiteral("QUANTIDADE_CR14"), n14, 4).ConfereTamanho(147);
        corpo.push_back(std::move(l10));
        for (TLinhaFixa& f : filhos)
            corpo.push_back(std::move(f));
        ++n10;
    }

    std::unique_ptr<sql::Query> oc = abre("Q_Ocorrencias");
    oc->Open();
    std::unique_ptr<sql::Query> ress = Consulta(QStringLiteral("Q_Ressarcimento"));
    for (; !oc->Eof(); oc->Next()) {
        // The current sub-item is held in a member for the length of the loop and cleared after
        // it, so no later step sees the last one.
        v_codigo_subitem = campo(*oc, "codigo_subitem").AsString();
        const QString chave = QStringLiteral("subitem %1").arg(v_codigo_subitem);
        const QString tipo = campo(*oc, "tipo").AsString().trimmed();
        TLinhaFixa l20(QStringLiteral("20"), chave);
        // Tested before the line is composed, since the flag below writes 0 for anything that is
        // not S and would let an unknown kind pass as P.
        if (tipo != QLatin1String("P") && tipo != QLatin1String("S"))
            l20.Recusa(QStringLiteral("PROPRIA_OU_ST"), QStringLiteral("o tipo da apuração \"%1\" não é P nem S").arg(tipo));
        // Only sub-items ending in 99 carry the legal basis and the description. For the others,
        // such as 00218, the two fields are left blank but keep their 100 and 300 positions.
        const bool comTexto = v_codigo_subitem.endsWith(QLatin1String("99"));
        l20.Literal(u"20")
            .Numero(QStringLiteral("CODIGO_SUBITEM"), v_codigo_subitem, 5)
            .Valor(QStringLiteral("VALOR"), campo(*oc, "valor").Value(), 15)
            .Literal(tipo == QLatin1String("S") ? u"1" : u"0")
            .Texto(QStringLiteral("FLEGAL"), comTexto ? campo(*oc, "flegal").AsString() : QString(), 100)
            .Texto(QStringLiteral("OCORRENCIA"), comTexto ? campo(*oc, "ocorrencia").AsString() : QString(), 300);
        // The reimbursement lines that follow, and exactly them in the four counts.
        const bool q25 = SubitensQ25.contains(v_codigo_subitem);
        const bool q28 = SubitensQ28.contains(v_codigo_subitem);
        std::vector<TLinhaFixa> detalhes;
        // Positions 0 to 3 stand for Q25 to Q28, the same numbering as t below.
        int conta[4] = {0, 0, 0, 0};
        if (q25 || q28) {
            ress->Close();
            // By the item, or by the group's sub-item and kind of assessment.
            if (sql::Param* p = ress->FindParam(QStringLiteral("id_apuracao_icms_item")))
                p->SetInteger(campo(*oc, "id_apuracao_icms_item").AsInteger());
            if (sql::Param* p = ress->FindParam(QStringLiteral("p_codigo_subitem")))
                p->SetString(v_codigo_subitem);
            if (sql::Param* p = ress->FindParam(QStringLiteral("tipo")))
                p->SetString(tipo);
            LigaPeriodo(*ress);
            ress->Open();
            for (; !ress->Eof(); ress->Next()) {
                const QString tabela = campo(*ress, "tipo_tabela").AsString().trimmed().toUpper();
                // Translates the table name into the index of its counter; -1 marks a row that
                // belongs to none. For sub-item 00218 the rows Q25, Q26 and Q27 are kept and Q28
                // is skipped; for 00220 it is Q25 that is skipped.
                const int t = tabela == QLatin1String("Q25")   ? 0
                              : tabela == QLatin1String("Q26") ? 1
                              : tabela == QLatin1String("Q27") ? 2
                              : tabela == QLatin1String("Q28") ? 3
                                                               : -1;
                // Q25 belongs to the first list of sub-items, Q28 to the second.
                if (t < 0 || (t == 0 && !q25) || (t == 3 && !q28))
                    continue;
                const QString nota = campo(*ress, "nota_fiscal").AsString();
                // Dropping the Q gives the record type, so "Q26" starts a line of type 26.
                TLinhaFixa l(tabela.mid(1),
                             QStringLiteral("%1, nota fiscal %2").arg(chave, nota));
                l.Literal(tabela.mid(1));
                if (t == 3) {
                    // The width is taken from the code itself, so a CR 28 varies in length: with a
                    // code of 12 characters it has 2 + 12 + 15 = 29. That is why the fixed length
                    // check further down leaves this type out.
                    l.Texto(QStringLiteral("CODIGO_AUTORIZACAO"), campo(*ress, "codigo_autorizacao").AsString(),
                            int(campo(*ress, "codigo_autorizacao").AsString().size()));
                } else {
                    QString ie = campo(*ress, "ie").AsString();
                    static const QRegularExpression iePontos(QStringLiteral("^[0-9.]*$"));
                    if (!iePontos.match(ie).hasMatch())
                        l.Recusa(QStringLiteral("IE"), QStringLiteral("a inscrição estadual \"%1\" tem outros caracteres além de números e pontos").arg(ie));
                    ie.remove(u'.');
                    l.Numero(QStringLiteral("IE"), ie, 12).Numero(QStringLiteral("NOTA_FISCAL"), nota, 6);
                }
                l.Valor(QStringLiteral("VALOR"), campo(*ress, "valor").Value(), 15);
                // The other three types have one length: 2 + 12 + 6 + 15 = 35.
                if (t != 3)
                    l.ConfereTamanho(35);
                // Counted once the line has passed its checks and next to its storage, so the
                // counts match the lines that follow.
                ++conta[t];
                detalhes.push_back(std::move(l));
            }
        }
        // The counts complete the CR 20 begun above: 2 + 5 + 15 + 1 + 100 + 300 + four of 4 = 439.
        // It is stored first and its detail lines right after it.
        l20.Numero(QStringLiteral("Q25"), conta[0], 4)
            .Numero(QStringLiteral("Q26"), conta[1], 4)
            .Numero(QStringLiteral("Q27"), conta[2], 4)
            .Numero(QStringLiteral("Q28"), conta[3], 4)
            .ConfereTamanho(439);
        corpo.push_back(std::move(l20));
        for (TLinhaFixa& d : detalhes)
            corpo.push_back(std::move(d));
        ++n20;
    }
    v_codigo_subitem.clear();

    std::unique_ptr<sql::Query> dip = abre("Q_DipamB");
    dip->Open();
    for (; !dip->Eof(); dip->Next()) {
        const QString cod = campo(*dip, "cod_dip").AsString();
        const QString cidade = campo(*dip, "cidade").AsString();
        TLinhaFixa l(QStringLiteral("30"), QStringLiteral("código %1, cidade %2").arg(cod, cidade));
        // The null test comes before the code is read as an integer below. A named city without a
        // code raises the error that gets its own dialog, so the user learns which city to
        // complete.
        if (campo(*dip, "municipio").IsNull()) {
            if (!campo(*dip, "cidade").IsNull())
                throw ErroCodigoGIA(QStringLiteral("Código GIA não cadastrado para a cidade (") + cidade + QStringLiteral(")."));
            // Neither city nor code: an empty field would shift the line.
            l.Recusa(QStringLiteral("MUNICIPIO"), QStringLiteral("o documento não tem cidade nem código GIA do município"));
        }
        l.Literal(u"30")
            .Numero(QStringLiteral("COD_DIP"), cod, 2)
            .Numero(QStringLiteral("MUNICIPIO"), campo(*dip, "municipio").AsInteger(), 5)
            .Valor(QStringLiteral("VALOR"), campo(*dip, "valor").Value(), 15)
            .ConfereTamanho(24);
        corpo.push_back(std::move(l));
        ++n30;
    }

    std::unique_ptr<sql::Query> re = abre("Q_CR31");
    re->Open();
    for (; !re->Eof(); re->Next()) {
        const QString numero = campo(*re, "re").AsString();
        TLinhaFixa l(QStringLiteral("31"), QStringLiteral("RE %1").arg(numero));
        // The export registration fills the whole record after the type: 2 + 15 = 17.
        l.Literal(u"31").Numero(QStringLiteral("RE"), numero, 15).ConfereTamanho(17);
        corpo.push_back(std::move(l));
        ++n31;
    }

    std::vector<TLinhaFixa> linhas;
    std::unique_ptr<sql::Query> mestre = abre("Q_RegistroMestre");
    mestre->Open();
    // Only the first row is used, as the break below ends the loop after one line; a query without
    // rows produces no CR 01.
    for (; !mestre->Eof(); mestre->Next()) {
        TLinhaFixa l(QStringLiteral("01"));
        l.Literal(u"0101")
            .Data(QStringLiteral("DATAGERACAO"), v_data_inicial, QStringLiteral("yyyyMMdd"))
            .Numero(QStringLiteral("HORAGERACAO"), campo(*mestre, "horageracao").AsString(), 6)
            .Numero(QStringLiteral("VERSAOFRONTEND"), Versao(campo(*mestre, "versao_front_end").AsString()), 4)
            .Numero(QStringLiteral("VERSAOPREF"), Versao(campo(*mestre, "versao_pref").AsString()), 4)
            .Literal(u"0001")
            .ConfereTamanho(30);
        linhas.push_back(std::move(l));
        break;
    }
    std::unique_ptr<sql::Query> cab = abre("Q_CabecalhoDocumentoFiscal");
    cab->Open();
    for (; !cab->Eof(); cab->Next()) {
        const QString cgc = campo(*cab, "cgc").AsString();
        // The CNAE-Fiscal the layout asks for, from the company's record.
        const QString cnae = campo(*cab, "cnae").AsString();
        TLinhaFixa l(QStringLiteral("05"));
        // A code of another length is refused here with the company's number, before the numeric
        // field of 7 positions is written.
        if (cnae.size() != 7)
            l.Recusa(QStringLiteral("CNAE"),
                     QStringLiteral("a empresa %1 não tem um CNAE de 7 dígitos (\"%2\")").arg(v_empresa).arg(cnae));
        l.Literal(u"05")
            .Numero(QStringLiteral("IE"), campo(*cab, "ie").AsString(), 12)
            .Numero(QStringLiteral("CGC"), cgc, 14)
            .Numero(QStringLiteral("CNAE"), cnae, 7)
            .Literal(u"01")
            .Data(QStringLiteral("REFGIA"), v_data_inicial, QStringLiteral("yyyyMM"))
            .Literal(u"000000")
            .Literal(u"01")
            .Literal(u"1")
            .Literal(u"0");
        // The previous credit balance is optional in the statement: without that column, 15 zeros
        // take its place, so the fields after it stay where they belong.
        if (sql::Field* saldo = cab->FindField(QStringLiteral("saldocredperiodoant")))
            l.Valor(QStringLiteral("SALDOCREDPERIODOANT"), saldo->Value(), 15);
        else
            l.Literal(zeros15);
        // The four counters close the line, which explains why CR 05 is built after the details.
        // With them the length reaches 165.
        l.Literal(zeros15)
            .Numero(QStringLiteral("ORIGEMSOFTWARE"), cgc, 14)
            .Literal(u"0")
            .Literal(zeros15)
            .Literal(QString(32, u'0'))
            .Literal(u"0000")
            .Numero(QStringLiteral("QUANTIDADE_CR10"), n10, 4)
            .Numero(QStringLiteral("QUANTIDADE_CR20"), n20, 4)
            .Numero(QStringLiteral("QUANTIDADE_CR30"), n30, 4)
            .Numero(QStringLiteral("QUANTIDADE_CR31"), n31, 4)
            .ConfereTamanho(165);
        linhas.push_back(std::move(l));
        break;
    }
    // The lines are moved, not copied, so corpo holds nothing usable afterwards. Their order is
    // kept, since each parent must stay directly ahead of its children.
    for (TLinhaFixa& l : corpo)
        linhas.push_back(std::move(l));
    return linhas;
}

// ---- entry

bool ExportacaoNovaGIA(QObject* AOwner, TContextoApuracao&, const TCamposNovaGIA& Campos, TModoGIA Modo)
{
    // An owner that is not a widget makes the cast yield null, and the window is then created
    // without a parent.
    std::unique_ptr<TF_ExportacaoNovaGIA> w(new TF_ExportacaoNovaGIA(qobject_cast<QWidget*>(AOwner)));
    F_ExportacaoNovaGIA = w.get();
    // Clears the global pointer however the function ends, by return or by exception. Being
    // declared after w, it is destroyed before w, so the variable never points to a deleted
    // window.
    struct Solta {
        ~Solta() { F_ExportacaoNovaGIA = nullptr; }
    } solta;
    // These must be set before the window is shown or run: FormShow already looks up the state
    // with v_empresa, and the run reads the dates and the path.
    w->v_empresa = Campos.v_empresa;
    w->v_data_inicial = Campos.v_data_inicial;
    w->v_data_final = Campos.v_data_final;
    w->v_arquivo = Campos.v_arquivo.trimmed();
    // In the direct mode FormShow is not called from here, so the controls keep the values given
    // by monta. In the modal mode the user may close the window without generating, and the result
    // is then false.
    if (Modo == TModoGIA::Mostra)
        w->ShowModal();
    else
        w->B_VisualizaClick();
    return w->ArquivoGravado;
}

void RegistraExportacaoNovaGIA()
{
    // The text is the key of the registration; whoever asks the factory for this exporter has to
    // use the same one.
    Fabricas::Registra<TExportacaoNovaGIA>(QStringLiteral("TF_ExportacaoNovaGIA"), &ExportacaoNovaGIA);
}
