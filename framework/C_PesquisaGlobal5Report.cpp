/*
 * Wraps a caller's SELECT, shows its rows in a modal dialog and hands back one column's values for
 * the rows chosen. Open owns the query for the length of one call and Query points to it
 * meanwhile, so the handlers that touch the rows return at once when no call is running. Searching
 * and sorting change the text of that query and open it again, while marking rows edits only
 * cached copies of them. The settings in parametrosPesquisa must be filled in before Open, and the
 * handlers read them again while the dialog is up.
 */
#include "C_PesquisaGlobal5Report.h"

#include "C_Global_Form5.h"
#include "U_ClausulasSQL.h"

#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {
// Name of the mark column, 1 for a marked row and 0 otherwise. Open writes the same name out in
// its statement text, so the two must change together.
const QString kSel = QStringLiteral("SEL");
const QString kParametro = QStringLiteral("PESQUISA_GLOBAL_VALOR");
}  // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    SetCaption(QStringLiteral("Pesquisa "));
    resize(640, 460);
    QVBoxLayout* outer = MontaMoldura(*this, QStringLiteral("ToolBar2"), Panel_ToolBar, ToolBar2, Bevel_Panel);
    B_OK = ToolBar2->AddButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), QString(), ui::Glyph::Ok);
    B_Cancela = ToolBar2->AddButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), QString(), ui::Glyph::Cancel);
    ToolBar2->AddSeparator(QStringLiteral("ToolButton1"));
    B_Localiza = ToolBar2->AddButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                     QStringLiteral("Localiza um registro"), ui::Glyph::Find);
    B_MarcaTodos = ToolBar2->AddButton(QStringLiteral("B_MarcaTodos"), QStringLiteral("&Marcar"),
                                       QStringLiteral("Marcar todos"), ui::Glyph::Ok);
    B_DesmarcaTodos = ToolBar2->AddButton(QStringLiteral("B_DesmarcaTodos"), QStringLiteral("&Desmarcar"),
                                          QStringLiteral("Desmarcar todos"), ui::Glyph::Cancel);
    B_Inverte = ToolBar2->AddButton(QStringLiteral("B_Inverte"), QStringLiteral("In&verter"),
                                    QStringLiteral("Inverter a seleção"), ui::Glyph::Edit);
    B_OK->OnClick = [this] { B_OKClick(); };
    B_Cancela->OnClick = [this] { B_CancelaClick(); };
    B_Localiza->OnClick = [this] { B_LocalizaClick(); };
    B_MarcaTodos->OnClick = [this] { B_MarcaTodosClick(); };
    B_DesmarcaTodos->OnClick = [this] { B_DesmarcaTodosClick(); };
    B_Inverte->OnClick = [this] { B_InverteClick(); };

    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    auto* p = new QGridLayout(Panel1);
    ComboBox1 = new ui::ComboBox(Panel1, QStringLiteral("ComboBox1"));
    ComboBox2 = new ui::ComboBox(Panel1, QStringLiteral("ComboBox2"));
    for (const QString& o : TF_PesquisaGlobal5::Operadores())
        ComboBox2->AddItem(o);
    Word_Search = new ui::Edit(Panel1, QStringLiteral("Word_Search"));
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), Panel1);
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), Panel1);
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), Panel1);
    RadioMaiuscula->setChecked(true);
    chkAtivo = new ui::CheckBox(Panel1, QStringLiteral("chkAtivo"), QStringLiteral("Ativo"));
    chkInativo = new ui::CheckBox(Panel1, QStringLiteral("chkInativo"), QStringLiteral("Inativo"));
    chkAtivo->SetChecked(true);
    auto* opcoes = new QHBoxLayout;
    for (QWidget* o : std::initializer_list<QWidget*>{chkAtivo, chkInativo})
        opcoes->addWidget(o);
    opcoes->addStretch(1);
    for (QWidget* o : std::initializer_list<QWidget*>{RadioMaiuscula, RadioMinuscula, RadioIdentico})
        opcoes->addWidget(o);
    p->addWidget(ComboBox1, 0, 0);
    p->addWidget(ComboBox2, 0, 1);
    p->addWidget(Word_Search, 0, 2);
    p->addLayout(opcoes, 1, 0, 1, 3);
    p->setColumnStretch(2, 1);
    outer->addWidget(Panel1);

    DBGrid1 = new ui::DBGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(&DataSource1);
    // With multiple selection a double click does nothing; otherwise it goes through the OK button
    // and takes the current row.
    DBGrid1->OnDblClick = [this] {
        if (!parametrosPesquisa.SelecaoMultipla)
            B_OK->Click();
    };
    DBGrid1->OnTitleClick = [this](ui::GridColumn& c) { DBGrid1TitleClick(c); };
    outer->addWidget(DBGrid1, 1);
    Word_Search->installEventFilter(this);

    // The three statements are mere SQL comments because SEL is a constant computed by the
    // wrapper, with no table column behind it. Marks stay in the query's cache and Open cancels
    // them at the end.
    UpdSelecao.SetModifySQL(QStringLiteral("/* marca em memória */"));
    UpdSelecao.SetInsertSQL(QStringLiteral("/* marca em memória */"));
    UpdSelecao.SetDeleteSQL(QStringLiteral("/* marca em memória */"));

    PopupMenu1 = new ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->AddItem(QStringLiteral("Pesquisar1"), QStringLiteral("&Localizar"), QKeySequence(Qt::Key_F3),
                                     [this] { B_Localiza->Click(); });
    OK1 = PopupMenu1->AddItem(QStringLiteral("OK1"), QStringLiteral("OK"), QKeySequence(Qt::Key_Return), [this] { B_OK->Click(); });
    Cancela1 = PopupMenu1->AddItem(QStringLiteral("Cancela1"), QStringLiteral("Cancela"), QKeySequence(Qt::Key_Escape),
                                   [this] { B_Cancela->Click(); });
    PopupMenu1->AttachTo(DBGrid1);
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() { DataSource1.SetDataSet(nullptr); }

// Return is also the shortcut of the OK1 menu item. Accepting the ShortcutOverride makes Qt
// deliver the key to the edit as a normal press instead of firing that shortcut, so Enter in the
// search text searches rather than closing the dialog. The focus then moves to the grid, where the
// next Return means OK.
bool TF_PesquisaGlobal5Report::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Word_Search && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            event->accept();
            if (event->type() == QEvent::KeyPress)
                ui::Run([this] {
                    B_Localiza->Click();
                    DBGrid1->setFocus();
                });
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

// Rebuilds the grid from the open query, so it must run after Query->Open. SEL is the last field
// of the result but becomes the first grid column, and it doesn't count towards MaximoColunas.
void TF_PesquisaGlobal5Report::montaColunas()
{
    DBGrid1->ClearColumns();
    const bool multipla = parametrosPesquisa.SelecaoMultipla;
    if (multipla)
        DBGrid1->AddColumn(kSel, QString(), 30).SetCheckBox(QStringLiteral("1"), QStringLiteral("0"));
    int mostradas = 0;
    // With 14 columns in the caller's statement the grid shows the first 10, yet Open still lists
    // all 14 in ComboBox1, so a hidden column can be searched or returned.
    for (int i = 0; i < Query->FieldCount() && mostradas < MaximoColunas; ++i) {
        const QString n = Query->Fields(i).FieldName();
        // Only a SEL in the last position is the wrapper's own; a column of that name elsewhere is
        // shown like the others.
        if (multipla && n.compare(kSel, Qt::CaseInsensitive) == 0 && i == Query->FieldCount() - 1)
            continue;
        DBGrid1->AddColumn(n, n).SetReadOnly(true);
        ++mostradas;
    }
    // With multiple selection the grid must accept edits for the check box to work; the read-only
    // flag set on each data column keeps the rest fixed.
    DBGrid1->SetReadOnly(!multipla);
}

QVariantList TF_PesquisaGlobal5Report::Open()
{
    auto consulta = std::make_unique<sql::Query>(QStringLiteral("Data_Base"));
    Query = consulta.get();
    // Undoes the set-up on every way out, exceptions included. It is declared after consulta and
    // so is destroyed before it, while the query still exists: the marks are dropped, the query
    // closed, the grid's source detached and Query reset to null.
    struct Solta {
        TF_PesquisaGlobal5Report* d;
        ~Solta()
        {
            d->Query->CancelUpdates();
            d->Query->Close();
            d->DataSource1.SetDataSet(nullptr);
            d->Query = nullptr;
        }
    } solta{this};
    const TParametrosPesquisa& pp = parametrosPesquisa;
    const QString selecao = pp.SelecaoMultipla ? QStringLiteral(", 0 AS SEL") : QString();
    // Only the first piece goes through arg, so a "%1" inside the caller's SQL is left alone. Each
    // piece gets its own line, which keeps a trailing "--" comment in the caller's text from
    // swallowing the closing parenthesis. The two markers hold the places for the search condition
    // and the order.
    Query->SetSQL(QStringList{QStringLiteral("SELECT T.*%1  FROM (").arg(selecao), pp.SQL, QStringLiteral(") T "),
                              MarcadorWhere, MarcadorOrderBy}
                      .join(QLatin1Char('\n')));
    // Caching has to be on before the query opens, so that posting a mark changes only the row in
    // memory.
    if (pp.SelecaoMultipla) {
        Query->SetCachedUpdates(true);
        Query->SetUpdateObject(&UpdSelecao);
    }
    DataSource1.SetDataSet(Query);
    Query->Open();
    montaColunas();

    colunas_.clear();
    tipos_.clear();
    ComboBox1->ClearItems();
    // Leaves out the added SEL, so it can be neither searched nor returned. colunas_, tipos_ and
    // ComboBox1 are filled in step and share one index, which B_LocalizaClick relies on.
    const int campos = Query->FieldCount() - (pp.SelecaoMultipla ? 1 : 0);
    for (int i = 0; i < campos; ++i) {
        colunas_ << Query->Fields(i).FieldName();
        tipos_.push_back(Query->Fields(i).Type());
        ComboBox1->AddItem(colunas_.back());
    }
    // The settings count from 1 and the lists from 0: CampoPadrao 2 selects index 1. Zero, a
    // negative number or one beyond the list falls back to the first entry.
    ComboBox1->SetItemIndex(pp.CampoPadrao >= 1 && pp.CampoPadrao <= campos ? pp.CampoPadrao - 1 : 0);
    ComboBox2->SetItemIndex(pp.OperadorPadrao >= 1 && pp.OperadorPadrao <= TF_PesquisaGlobal5::Operadores().size()
                                ? pp.OperadorPadrao - 1
                                : 0);
    const bool ativo = !pp.CampoAtivo.isEmpty();
    chkAtivo->setVisible(ativo);
    chkInativo->setVisible(ativo);
    for (ui::SpeedButton* b : {B_MarcaTodos, B_DesmarcaTodos, B_Inverte})
        b->setVisible(pp.SelecaoMultipla);

    QVariantList resultado;
    // ShowModal is evaluated first, so the tests after it see the query as the last search or sort
    // left it. A cancelled dialog, a closed or empty result or a CampoRetorno outside 1 to campos
    // gives an empty list.
    if (ShowModal() != ui::mrOk || !Query->Active() || Query->IsEmpty() || pp.CampoRetorno < 1 || pp.CampoRetorno > campos)
        return resultado;
    // A check box just clicked may still be an unposted edit; posting it makes the row count as
    // marked below.
    if (Query->State() == sql::DataSetState::Edit)
        Query->Post();
    if (pp.SelecaoMultipla) {
        const int atual = Query->RecNo();
        for (int r = 0; r < Query->RecordCount(); ++r)
            Query->VisitRow(r, [&] {
                if (Query->FieldByName(kSel).AsInteger() == 1)
                    resultado << Query->Fields(pp.CampoRetorno - 1).Value();
            });
        // With no row marked, OK returns the current row, so the list still gets one value. The
        // position saved before the loop is restored first, since Fields reads the current row.
        if (resultado.isEmpty()) {
            Query->MoveTo(atual);
            resultado << Query->Fields(pp.CampoRetorno - 1).Value();
        }
    } else {
        resultado << Query->Fields(pp.CampoRetorno - 1).Value();
    }
    return resultado;
}

void TF_PesquisaGlobal5Report::FormShow()
{
    ui::Form::FormShow();
    Word_Search->setFocus();
    Word_Search->selectAll();
}

void TF_PesquisaGlobal5Report::B_OKClick()
{
    ClearActiveControl();
    SetModalResult(ui::mrOk);
}

void TF_PesquisaGlobal5Report::B_CancelaClick() { SetModalResult(ui::mrCancel); }

// Builds the condition from the lists, the text and the two situation boxes, then reopens the
// query through AplicaPesquisa. An index outside the lists ends the click without a search.
void TF_PesquisaGlobal5Report::B_LocalizaClick()
{
    if (!Query)
        return;
    const int coluna = ComboBox1->ItemIndex();
    const int operador = ComboBox2->ItemIndex();
    if (coluna < 0 || coluna >= colunas_.size() || operador < 0 || operador >= TF_PesquisaGlobal5::Operadores().size())
        return;
    const QString& campoAtivo = parametrosPesquisa.CampoAtivo;
    if (!campoAtivo.isEmpty() && !chkAtivo->Checked() && !chkInativo->Checked()) {
        ui::ShowWarning(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        ui::Abort();
    }
    // The "active" column comes from the caller's settings and must be one of the statement's.
    if (!campoAtivo.isEmpty() && !colunas_.contains(campoAtivo, Qt::CaseInsensitive))
        throw ui::Error(QStringLiteral("Coluna de situação inexistente: %1").arg(campoAtivo));
    ui::BusyCursor wait;
    QString situacao;
    // True when just one box is checked: Ativo alone adds "= 1" and Inativo alone "= 0". With both
    // checked there is nothing to add, and rows whose column is null appear too, which neither
    // comparison would match.
    if (!campoAtivo.isEmpty() && chkAtivo->Checked() != chkInativo->Checked()) {
        // Takes the column's spelling from the result, since the caller's may differ in case.
        QString nome = campoAtivo;
        for (const QString& c : colunas_)
            if (c.compare(campoAtivo, Qt::CaseInsensitive) == 0)
                nome = c;
        situacao = QStringLiteral(" AND ") + IdentificadorSQL(nome) +
                   (chkAtivo->Checked() ? QStringLiteral(" = 1 ") : QStringLiteral(" = 0 "));
    }
    // The final true drops the cached changes before reopening, so each search that goes through
    // also clears the marks.
    if (!AplicaPesquisa(*Query, colunas_[coluna], tipos_[size_t(coluna)], TF_PesquisaGlobal5::Operadores()[operador],
                        Word_Search->text(), CaixaPesquisa(RadioMinuscula, RadioIdentico), kParametro, situacao, true))
        return;
    Query->First();
}

// Sets SEL on every row of the current result: modo 1 marks, 0 unmarks and any other value
// inverts. Rows that a search has filtered out are not touched.
void TF_PesquisaGlobal5Report::marca(int modo)
{
    if (!Query || !Query->Active() || !parametrosPesquisa.SelecaoMultipla)
        return;
    const int atual = Query->RecNo();
    // Keeps the grid from following the cursor through all the rows; EnableControls must come
    // after the position is restored.
    Query->DisableControls();
    for (Query->First(); !Query->Eof(); Query->Next()) {
        const bool marcado = Query->FieldByName(kSel).AsInteger() == 1;
        const bool novo = modo == 1 ? true : modo == 0 ? false : !marcado;
        // Rows already in the wanted state are skipped, which avoids needless edits in the cache.
        if (novo != marcado) {
            Query->Edit();
            Query->FieldByName(kSel).SetInteger(novo ? 1 : 0);
            Query->Post();
        }
    }
    if (atual >= 0 && atual < Query->RecordCount())
        Query->MoveTo(atual);
    Query->EnableControls();
}

void TF_PesquisaGlobal5Report::B_MarcaTodosClick() { marca(1); }
void TF_PesquisaGlobal5Report::B_DesmarcaTodosClick() { marca(0); }
void TF_PesquisaGlobal5Report::B_InverteClick() { marca(2); }

// Sorts by the clicked column, starting from the query's present text rather than the caller's
// statement. The rows are read anew, so marks are lost; the SEL title is ignored.
void TF_PesquisaGlobal5Report::DBGrid1TitleClick(ui::GridColumn& Column)
{
    if (!Query || Column.FieldName().compare(kSel, Qt::CaseInsensitive) == 0)
        return;
    ui::BusyCursor wait;
    Query->CancelUpdates();
    Query->Close();
    Query->SetSQL(ComOrdem(Query->SQL(), Column.FieldName()));
    Query->Open();
}
