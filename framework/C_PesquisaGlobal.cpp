/*
 * Runs a modal search over a query that the caller prepares through Query(), hands back one column
 * of the accepted row and keeps the whole row for GetResults. Open clears the old results, binds
 * the parameter if nobody has, runs the query and blocks in ShowModal. Meanwhile B_LocalizaClick
 * rebinds the parameter and DBGrid1TitleClick rewrites the ORDER BY, both on that same query. The
 * query lives as long as the dialog, so a sort order written into the statement stays there until
 * the next SetSQL.
 */
#include "C_PesquisaGlobal.h"

#include "C_Global_Form5.h"
#include "U_ClausulasSQL.h"

#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <QHBoxLayout>
#include <QRegularExpression>
#include <QVBoxLayout>

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

namespace {
// The SQL comment inside each text is a marker that DBGrid1TitleClick looks for later. A plain ASC
// written by the caller does not match it, so the first click on a title sorts ascending.
const QString kAsc = QStringLiteral(" ASC /* ORDER ASC */");
const QString kDesc = QStringLiteral(" DESC /* ORDER DESC */");
}  // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    SetCaption(QStringLiteral("Pesquisa"));
    resize(540, 400);
    QVBoxLayout* outer = MontaMoldura(*this, QStringLiteral("ToolBar1"), Panel_ToolBar, ToolBar1, Bevel_Panel);
    B_OK = ToolBar1->AddButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), QString(), ui::Glyph::Ok);
    B_Cancela = ToolBar1->AddButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), QString(), ui::Glyph::Cancel);
    ToolBar1->AddSeparator(QStringLiteral("ToolButton1"));
    B_Localiza = ToolBar1->AddButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                     QStringLiteral("Localiza um registro"), ui::Glyph::Find);
    B_OK->OnClick = [this] { B_OKClick(); };
    B_Cancela->OnClick = [this] { B_CancelaClick(); };
    B_Localiza->OnClick = [this] { B_LocalizaClick(); };

    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    auto* p = new QHBoxLayout(Panel1);
    RadioGroup1 = new ui::RadioGroup(Panel1, QStringLiteral("RadioGroup1"), QString(),
                                     {QStringLiteral("Conteúdo"), QStringLiteral("Iniciado por"), QStringLiteral("Terminado por")});
    RadioGroup1->SetColumns(3);
    RadioGroup1->SetItemIndex(0);
    Word_Search = new ui::Edit(Panel1, QStringLiteral("Word_Search"));
    p->addWidget(Word_Search, 1);
    p->addWidget(RadioGroup1);
    outer->addWidget(Panel1);

    DBGrid1 = new ui::DBGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(&DataSource1);
    DBGrid1->SetReadOnly(true);
    DBGrid1->OnDblClick = [this] { B_OK->Click(); };
    DBGrid1->OnTitleClick = [this](ui::GridColumn& c) { DBGrid1TitleClick(c); };
    outer->addWidget(DBGrid1, 1);

    PopupMenu1 = new ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->AddItem(QStringLiteral("Pesquisar1"), QStringLiteral("&Localizar"), QKeySequence(Qt::Key_F3),
                                     [this] { B_Localiza->Click(); });
    OK1 = PopupMenu1->AddItem(QStringLiteral("OK1"), QStringLiteral("OK"), QKeySequence(Qt::CTRL | Qt::Key_Return),
                              [this] { B_OK->Click(); });
    Cancela1 = PopupMenu1->AddItem(QStringLiteral("Cancela1"), QStringLiteral("Cancela"), QKeySequence(Qt::Key_Escape),
                                   [this] { B_Cancela->Click(); });
    PopupMenu1->AttachTo(DBGrid1);
}

// Members are destroyed in reverse order of declaration, so query_ goes before DataSource1.
// Detaching first keeps the data source from pointing at a deleted query.
TF_PesquisaGlobal::~TF_PesquisaGlobal() { DataSource1.SetDataSet(nullptr); }

sql::Query& TF_PesquisaGlobal::Query()
{
    if (!query_) {
        query_ = std::make_unique<sql::Query>(QStringLiteral("Data_Base"));
        DataSource1.SetDataSet(query_.get());
    }
    return *query_;
}

QVariant TF_PesquisaGlobal::Open()
{
    sql::Query& q = Query();
    // Cleared before anything can fail, so a cancelled or failed search never leaves the previous
    // row in GetResults.
    resultados_.clear();
    Panel1->setVisible(WordSearch);
    B_Localiza->setVisible(WordSearch);
    // A statement opened before its search word lists every row.
    if (sql::Param* p = q.FindParam(QStringLiteral("WordSearch")); p && !p->Bound())
        p->SetString(QStringLiteral("%"));
    q.Close();
    q.Open();
    QVariant resultado;
    // OK can be pressed on an empty grid, or after a failed sort has left the query closed; both
    // give a null result. The values are copied here because the query is closed right after.
    if (ShowModal() == ui::mrOk && q.Active() && !q.IsEmpty()) {
        for (int i = 0; i < q.FieldCount(); ++i)
            resultados_ << q.Fields(i).Value();
        // ResultField counts from 1 and the list from 0, so 1 reads entry 0. A number outside the
        // row gives an invalid QVariant.
        resultado = resultados_.value(ResultField - 1);
    }
    q.Close();
    return resultado;
}

QVariant TF_PesquisaGlobal::GetResults(int index) const { return resultados_.value(index); }

void TF_PesquisaGlobal::FormShow()
{
    ui::Form::FormShow();
    if (WordSearch) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

// Both handlers only end ShowModal; Open reads the row afterwards. The button, the double click
// and the menu entry therefore share one path.
void TF_PesquisaGlobal::B_OKClick() { SetModalResult(ui::mrOk); }
void TF_PesquisaGlobal::B_CancelaClick() { SetModalResult(ui::mrCancel); }

void TF_PesquisaGlobal::B_LocalizaClick()
{
    sql::Query& q = Query();
    ui::BusyCursor wait;
    // Only the typed text is upper-cased here; matching the column's case is up to the caller's
    // statement. For "silva" the three options bind "%SILVA%", "SILVA%" and "%SILVA".
    const QString texto = Word_Search->text().trimmed().toUpper();
    QString valor;
    switch (RadioGroup1->ItemIndex()) {
        case 1: valor = texto + QLatin1Char('%'); break;
        case 2: valor = QLatin1Char('%') + texto; break;
        default: valor = QLatin1Char('%') + texto + QLatin1Char('%'); break;
    }
    q.Close();
    q.ParamByName(QStringLiteral("WordSearch")).SetString(valor);
    q.Open();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(ui::GridColumn& Column)
{
    sql::Query& q = Query();
    const QString anterior = q.SQL();
    // The statement's own ORDER BY is replaced; the same column again turns the order round.
    static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\b"), QRegularExpression::CaseInsensitiveOption);
    QString cabeca = anterior;
    QString cauda;
    qsizetype at = -1;
    // The loop keeps the last match, so an ORDER BY in an earlier sub-select stays in cabeca.
    // Everything from the last one to the end of the statement goes into cauda and is dropped.
    for (auto it = orderBy.globalMatch(anterior); it.hasNext();)
        at = it.next().capturedStart();
    if (at >= 0) {
        cabeca = anterior.left(at);
        cauda = anterior.mid(at);
    }
    const QString coluna = IdentificadorSQL(Column.FieldName());
    // Descending is chosen only if the old tail has this column and the ascending marker. Repeated
    // clicks on one title thus give ASC, DESC, ASC.
    const bool inverte = cauda.contains(coluna) && cauda.contains(kAsc);
    const QString novo = cabeca.trimmed() + QStringLiteral("\norder by ") + coluna + (inverte ? kDesc : kAsc);
    ui::BusyCursor wait;
    // If the new statement fails, the old one is put back and reopened. A second failure is
    // swallowed so that the message still appears; the query may then stay closed, which Open
    // checks with Active().
    try {
        q.Close();
        q.SetSQL(novo);
        q.Open();
    } catch (const std::exception&) {
        q.Close();
        q.SetSQL(anterior);
        try {
            q.Open();
        } catch (...) {
        }
        ui::ShowError(QStringLiteral("Erro no filtro!"));
    }
}
