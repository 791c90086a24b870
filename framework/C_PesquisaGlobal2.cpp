/*
 * Lets the user filter and sort the rows of a statement given by the caller. Open wraps the
 * statement as a sub-select, runs it, fills the two lists and blocks in ShowModal; B_PesquisaClick
 * and DBGrid1TitleClick then rewrite and reopen that same query. The items of ComboBox1, colunas_
 * and tipos_ share one index, as do ComboBox2 and Operadores(). Query is set only while Open runs,
 * so the handlers that rewrite it test it first.
 */
#include "C_PesquisaGlobal2.h"

#include "C_Global_Form5.h"
#include "U_ClausulasSQL.h"

#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

// The condition text and the binding in AplicaPesquisa both get the name from this constant, so
// the two agree.
const QString TF_PesquisaGlobal2::ParametroPesquisa = QStringLiteral("PESQUISA_GLOBAL_VALOR");

// The order matters to callers: DefaultOperator counts from 1 in this list, so 1 is "Contendo" and
// 4 is "=". TF_PesquisaGlobal5 starts with "Iniciado" and has "Contendo" third, so the same number
// can mean another operator there. Each text must also pass OperadorPesquisaValido, or the search
// throws.
const QStringList& TF_PesquisaGlobal2::Operadores()
{
    static const QStringList l = {QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
                                  QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
                                  QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>")};
    return l;
}

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    SetCaption(QStringLiteral("Pesquisa "));
    resize(540, 438);
    QVBoxLayout* outer = MontaMoldura(*this, QStringLiteral("ToolBar2"), Panel_ToolBar, ToolBar2, Bevel_Panel);
    B_OK = ToolBar2->AddButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), QString(), ui::Glyph::Ok);
    B_Cancela = ToolBar2->AddButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), QString(), ui::Glyph::Cancel);
    ToolBar2->AddSeparator(QStringLiteral("ToolButton1"));
    B_Pesquisa = ToolBar2->AddButton(QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"),
                                     QStringLiteral("Localiza um registro"), ui::Glyph::Find);
    B_OK->OnClick = [this] { B_OKClick(); };
    B_Cancela->OnClick = [this] { B_CancelaClick(); };
    B_Pesquisa->OnClick = [this] { B_PesquisaClick(); };

    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    auto* p = new QGridLayout(Panel1);
    ComboBox1 = new ui::ComboBox(Panel1, QStringLiteral("ComboBox1"));
    ComboBox2 = new ui::ComboBox(Panel1, QStringLiteral("ComboBox2"));
    for (const QString& o : Operadores())
        ComboBox2->AddItem(o);
    Word_Search = new ui::Edit(Panel1, QStringLiteral("Word_Search"));
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    // The three buttons share the parent Panel1, which makes them exclusive in Qt. Upper case is
    // also what CaixaPesquisa falls back to.
    RadioMaiuscula->setChecked(true);
    p->addWidget(ComboBox1, 0, 0);
    p->addWidget(ComboBox2, 0, 1);
    p->addWidget(Word_Search, 0, 2, 1, 3);
    p->addWidget(RadioMaiuscula, 1, 2);
    p->addWidget(RadioMinuscula, 1, 3);
    p->addWidget(RadioIdentico, 1, 4);
    p->setColumnStretch(2, 1);
    outer->addWidget(Panel1);

    DBGrid1 = new ui::DBGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(&DataSource1);
    DBGrid1->SetReadOnly(true);
    DBGrid1->OnDblClick = [this] { B_OK->Click(); };
    DBGrid1->OnTitleClick = [this](ui::GridColumn& c) { DBGrid1TitleClick(c); };
    // The popup menu has no entry for Enter in this dialog, so both widgets report their keys to
    // eventFilter.
    DBGrid1->installEventFilter(this);
    Word_Search->installEventFilter(this);
    outer->addWidget(DBGrid1, 1);

    PopupMenu1 = new ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->AddItem(QStringLiteral("Pesquisar1"), QStringLiteral("&Pesquisar"), QKeySequence(Qt::Key_F3),
                                     [this] { B_Pesquisa->Click(); });
    Cancela1 = PopupMenu1->AddItem(QStringLiteral("Cancela1"), QStringLiteral("Cancela"), QKeySequence(Qt::Key_Escape),
                                   [this] { B_Cancela->Click(); });
    PopupMenu1->AttachTo(DBGrid1);
}

TF_PesquisaGlobal2::~TF_PesquisaGlobal2() { DataSource1.SetDataSet(nullptr); }

bool TF_PesquisaGlobal2::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the grid accepts the row; in the search text it searches.
    if (event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (watched == DBGrid1)
                ui::Run([this] { B_OK->Click(); });
            else if (watched == Word_Search)
                ui::Run([this] {
                    // The focus moves to the grid after the search, so a second Enter accepts the
                    // current row.
                    B_Pesquisa->Click();
                    DBGrid1->setFocus();
                });
            else
                return ui::Form::eventFilter(watched, event);
            // Returning true consumes the key, so neither the widget nor the form handles the same
            // Enter again.
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  TF_PesquisaGlobal5::pgStyle Style)
{
    auto consulta = std::make_unique<sql::Query>(QStringLiteral("Data_Base"));
    Query = consulta.get();
    // Declared after consulta, so it is destroyed first: the query is closed and detached while it
    // still exists. This also happens when an exception leaves Open.
    struct Solta {
        TF_PesquisaGlobal2* d;
        ~Solta()
        {
            d->Query->Close();
            d->DataSource1.SetDataSet(nullptr);
            d->Query = nullptr;
        }
    } solta{this};
    // The line breaks keep a trailing "--" comment in the caller's statement from swallowing the
    // closing parenthesis. The caller's statement must be usable as a sub-select, so it cannot end
    // in a semicolon. Conditions and sorting then work on its output columns, whatever joins it
    // has inside.
    Query->SetSQL(QStringList{QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(") PESQUISA"), MarcadorWhere, MarcadorOrderBy}
                      .join(QLatin1Char('\n')));
    DataSource1.SetDataSet(Query);
    Query->Open();
    const bool palavra = Style == TF_PesquisaGlobal5::pgWordSearch;
    B_Pesquisa->setVisible(palavra);
    Panel1->setVisible(palavra);
    Pesquisar1->setEnabled(palavra);
    // Tells FormShow, which takes no arguments, where to put the focus.
    Tag = palavra ? 1 : 0;
    if (palavra) {
        colunas_ = Query->FieldNames();
        tipos_.clear();
        ComboBox1->ClearItems();
        for (int i = 0; i < Query->FieldCount(); ++i) {
            tipos_.push_back(Query->Fields(i).Type());
            ComboBox1->AddItem(colunas_[i]);
        }
        // Both defaults count from 1: with five columns, 3 selects index 2, while 0 or 9 falls
        // back to the first entry.
        ComboBox1->SetItemIndex(DefaultField >= 1 && DefaultField <= colunas_.size() ? DefaultField - 1 : 0);
        ComboBox2->SetItemIndex(DefaultOperator >= 1 && DefaultOperator <= Operadores().size() ? DefaultOperator - 1 : 0);
    }
    QVariant resultado;
    // The value is copied into resultado before Solta closes the query. Cancel, an empty result or
    // a ResultField outside the columns gives a null QVariant.
    if (ShowModal() == ui::mrOk && Query->Active() && !Query->IsEmpty() && ResultField >= 1 &&
        ResultField <= Query->FieldCount())
        resultado = Query->Fields(ResultField - 1).Value();
    return resultado;
}

void TF_PesquisaGlobal2::FormShow()
{
    ui::Form::FormShow();
    if (Tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal2::B_OKClick() { SetModalResult(ui::mrOk); }
void TF_PesquisaGlobal2::B_CancelaClick() { SetModalResult(ui::mrCancel); }

void TF_PesquisaGlobal2::B_PesquisaClick()
{
    if (!Query)
        return;
    ui::BusyCursor wait;
    const int coluna = ComboBox1->ItemIndex();
    const int operador = ComboBox2->ItemIndex();
    // A list with nothing selected gives -1, which must not reach the indexing below.
    if (coluna < 0 || coluna >= colunas_.size() || operador < 0 || operador >= Operadores().size())
        return;
    // A false return means that the statement was not changed and the query is still as it was, so
    // the current row is left alone.
    if (!AplicaPesquisa(*Query, colunas_[coluna], tipos_[size_t(coluna)], Operadores()[operador], Word_Search->text(),
                        CaixaPesquisa(RadioMinuscula, RadioIdentico), ParametroPesquisa))
        return;
    Query->First();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(ui::GridColumn& Column)
{
    if (!Query)
        return;
    ui::BusyCursor wait;
    Query->Close();
    // The current statement is the starting point, so a condition already applied by
    // B_PesquisaClick is part of the text given to ComOrdem.
    Query->SetSQL(ComOrdem(Query->SQL(), Column.FieldName()));
    Query->Open();
}
