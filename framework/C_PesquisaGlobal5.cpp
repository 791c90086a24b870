/*
 * Turns a column, an operator and a typed text into an SQL condition with a bound value, and holds
 * the dialog that makes the fullest use of it. A search runs from B_LocalizaClick to
 * AplicaPesquisa, which has CondicaoPesquisa build the condition, puts it into the statement and
 * reopens the query; QueryAfterOpen then brings the grid's columns into line. Open owns the query
 * and lends it to the handlers through Query, which is null at other times. The functions at the
 * end create and delete the global dialogs, the one of each search form and the report.
 */
#include "C_PesquisaGlobal5.h"

#include "C_Global_Form5.h"
#include "U_ClausulasSQL.h"
#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "C_PesquisaGlobal5Report.h"

#include "ui/Dialogs.h"
#include "ui/Formats.h"
#include "ui/Handler.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QGridLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

const QString TF_PesquisaGlobal5::ParametroPesquisa = QStringLiteral("PESQUISA_GLOBAL_VALOR");

namespace {

// These operators exist only in the user interface: each becomes LIKE with wildcards around the
// value. LIKE needs text, so CondicaoPesquisa also uses this test to keep such searches on the
// column's text form.
bool curinga(const QString& op)
{
    return op == QLatin1String("Contendo") || op == QLatin1String("Iniciado") || op == QLatin1String("Finalizado");
}

// These texts go into the SQL exactly as they stand, so an entry added here must be a valid SQL
// operator.
const QStringList& comparacoes()
{
    static const QStringList l = {QStringLiteral("="),  QStringLiteral("<"),  QStringLiteral("<="),
                                  QStringLiteral(">"),  QStringLiteral(">="), QStringLiteral("<>")};
    return l;
}

bool numerico(sql::DataType t)
{
    return t == sql::DataType::Integer || t == sql::DataType::Float || t == sql::DataType::Numeric;
}

// A typed text in the form the server reads for the column's own type: a decimal point for
// numbers, ISO for dates. A text that is neither goes as typed (the server then refuses it).
QString valorParaTipo(const QString& texto, sql::DataType tipo)
{
    if (numerico(tipo)) {
        QString t = texto;
        // A comma marks the Brazilian form: "1.234,56" loses its dots and becomes "1234.56".
        // Without a comma the dot counts as the decimal point, so "1.234" stays 1.234 and is not
        // read as 1234.
        if (t.contains(QLatin1Char(','))) {
            t.remove(QLatin1Char('.'));
            t.replace(QLatin1Char(','), QLatin1Char('.'));
        }
        return t;
    }
    if (tipo == sql::DataType::Date) {
        if (auto d = ui::StrToDate(texto))
            return d->toString(Qt::ISODate);
        return texto;
    }
    if (tipo == sql::DataType::DateTime) {
        // Each format must fit the whole text, so "05/03/2024 14:30" fails the first, fits the
        // second and gives "2024-03-05 14:30:00". The last two accept days, months and times
        // without leading zeros.
        for (const char* f : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "d/M/yyyy H:m:s", "d/M/yyyy H:m"}) {
            const QDateTime dt = QDateTime::fromString(texto, QString::fromLatin1(f));
            if (dt.isValid())
                return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        // A date without a time is accepted too and goes out as the bare date, which a timestamp
        // comparison takes as midnight.
        if (auto d = ui::StrToDate(texto))
            return d->toString(Qt::ISODate);
        return texto;
    }
    return texto;
}

}  // namespace

// The match is exact and case-sensitive: "Contendo" passes, "contendo" does not.
bool OperadorPesquisaValido(const QString& Operador) { return curinga(Operador) || comparacoes().contains(Operador); }

// Gives the column as text in the form the user reads and types: 1234.5 becomes "1234,5" and 5
// March 2024 becomes "05/03/2024". A search for dates starting with "05/03" thus finds that day in
// every year. Coluna goes into the SQL unchanged, so the caller must pass it through
// IdentificadorSQL first, as CondicaoPesquisa does.
QString ExpressaoTextoColuna(const QString& Coluna, sql::DataType Tipo)
{
    switch (Tipo) {
        case sql::DataType::Float:
        case sql::DataType::Numeric:
            return QStringLiteral("replace(CAST(%1 AS text), '.', ',')").arg(Coluna);
        case sql::DataType::Date:
            return QStringLiteral("to_char(%1, 'DD/MM/YYYY')").arg(Coluna);
        case sql::DataType::DateTime:
            return QStringLiteral("to_char(%1, 'DD/MM/YYYY HH24:MI:SS')").arg(Coluna);
        default:
            return QStringLiteral("CAST(%1 AS text)").arg(Coluna);
    }
}

// Everything that can be refused is worked out before the query is touched: an invalid operator
// throws and a statement that cannot take the condition returns false, both with the old rows
// still open. An exception from the final Open reaches the caller with the new statement already
// set. Extra is appended directly after the parameter name, so it must bring its own leading space
// and connector, such as " AND ...".
bool AplicaPesquisa(sql::Query& Query, const QString& Coluna, sql::DataType Tipo, const QString& Operador,
                    const QString& Texto, TCaixaPesquisa Caixa, const QString& Parametro, const QString& Extra,
                    bool DescartaAlteracoes)
{
    QString valor;
    const QString condicao = CondicaoPesquisa(Coluna, Tipo, Operador, Texto, Caixa, Parametro, valor) + Extra;
    const std::optional<QString> filtrado = ComCondicaoWhere(Query.SQL(), condicao);
    if (!filtrado)
        return false;
    // Pending edits are dropped while the query is still open, before Close.
    if (DescartaAlteracoes)
        Query.CancelUpdates();
    Query.Close();
    Query.SetSQL(*filtrado);
    // The parameter is part of the new condition, so it can be bound only after SetSQL and must be
    // bound before Open.
    Query.ParamByName(Parametro).SetString(valor);
    Query.Open();
    return true;
}

// Upper case is the fallback when neither of the two buttons is checked, which is why its own
// button is not passed.
TCaixaPesquisa CaixaPesquisa(const QRadioButton* Minuscula, const QRadioButton* Identico)
{
    return Minuscula->isChecked()  ? TCaixaPesquisa::Minusculas
           : Identico->isChecked() ? TCaixaPesquisa::Identico
                                   : TCaixaPesquisa::Maiusculas;
}

// Returns the condition and leaves the text to bind in Valor, so what the user typed never becomes
// part of the SQL. For a text column, "Contendo", " silva " and upper case, the result is
// "upper(CAST(column AS text)) LIKE :" plus the parameter name, with "%SILVA%" in Valor. If the
// operator is refused, Valor keeps its old content.
QString CondicaoPesquisa(const QString& Coluna, sql::DataType Tipo, const QString& Operador, const QString& Texto,
                         TCaixaPesquisa Caixa, const QString& Parametro, QString& Valor)
{
    // The operator is written into the SQL, so it is checked before anything is built from it.
    if (!OperadorPesquisaValido(Operador))
        throw ui::Error(QStringLiteral("Operador de pesquisa inválido: %1").arg(Operador));
    const QString coluna = IdentificadorSQL(Coluna);
    // Trimmed before the wildcards are added; otherwise a stray blank would end up inside the
    // pattern and have to match.
    QString v = Texto.trimmed();
    QString sqlOp = Operador;
    if (Operador == QLatin1String("Contendo")) {
        v = QLatin1Char('%') + v + QLatin1Char('%');
        sqlOp = QStringLiteral("LIKE");
    } else if (Operador == QLatin1String("Iniciado")) {
        v = v + QLatin1Char('%');
        sqlOp = QStringLiteral("LIKE");
    } else if (Operador == QLatin1String("Finalizado")) {
        v = QLatin1Char('%') + v;
        sqlOp = QStringLiteral("LIKE");
    }
    QString expressao;
    // Column and value must be folded the same way, or nothing with the other case would match. In
    // both folding modes the column is compared as text, whatever its type.
    switch (Caixa) {
        case TCaixaPesquisa::Maiusculas:
            expressao = QStringLiteral("upper(%1)").arg(ExpressaoTextoColuna(coluna, Tipo));
            v = v.toUpper();
            break;
        case TCaixaPesquisa::Minusculas:
            expressao = QStringLiteral("lower(%1)").arg(ExpressaoTextoColuna(coluna, Tipo));
            v = v.toLower();
            break;
        case TCaixaPesquisa::Identico:
            // Only an exact comparison on a number or date leaves the text form. "> 1.234,5" on a
            // numeric column compares the bare column with "1234.5", while "Iniciado" on the same
            // column still needs the text for LIKE.
            if (curinga(Operador) || !(numerico(Tipo) || Tipo == sql::DataType::Date || Tipo == sql::DataType::DateTime)) {
                expressao = ExpressaoTextoColuna(coluna, Tipo);
            } else {
                // Numbers and dates compare as numbers and dates.
                expressao = coluna;
                v = valorParaTipo(v, Tipo);
            }
            break;
    }
    Valor = v;
    return expressao + QLatin1Char(' ') + sqlOp + QStringLiteral(" :") + Parametro;
}

// ---- the dialog ----

const QStringList& TF_PesquisaGlobal5::Operadores()
{
    // ComboBox2 is filled from this list and DefaultOperator counts in it from 1, so a change of
    // order changes what callers get.
    static const QStringList l = {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
                                  QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
                                  QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
    return l;
}

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    SetCaption(QStringLiteral("Pesquisa "));
    resize(LarguraInicial, 438);

    QVBoxLayout* outer = MontaMoldura(*this, QStringLiteral("ToolBar2"), Panel_ToolBar, ToolBar2, Bevel_Panel, &Panel_TopToolBar);

    B_OK = ToolBar2->AddButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), QString(), ui::Glyph::Ok);
    B_Cancela = ToolBar2->AddButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), QString(), ui::Glyph::Cancel);
    ToolButton1 = ToolBar2->AddSeparator(QStringLiteral("ToolButton1"));
    B_Localiza = ToolBar2->AddButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                     QStringLiteral("Localiza um registro"), ui::Glyph::Find);
    // Stays disabled until there is something to search for; Word_SearchChange keeps it in step
    // with the text.
    B_Localiza->setEnabled(false);
    B_Tabela = ToolBar2->AddButton(QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"), QString(), ui::Glyph::Details);
    B_Tabela->setVisible(false);
    B_OK->OnClick = [this] { B_OKClick(); };
    B_Cancela->OnClick = [this] { B_CancelaClick(); };
    B_Localiza->OnClick = [this] { B_LocalizaClick(); };

    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    auto* p = new QGridLayout(Panel1);
    p->setContentsMargins(6, 6, 6, 6);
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
    RadioMaiuscula->setChecked(true);
    ComboBox1->setMinimumWidth(170);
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
    DBGrid1->OnDblClick = [this] { DBGrid1DblClick(); };
    DBGrid1->OnTitleClick = [this](ui::GridColumn& c) { DBGrid1TitleClick(c); };
    outer->addWidget(DBGrid1, 1);

    PopupMenu1 = new ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->AddItem(QStringLiteral("Pesquisar1"), QStringLiteral("&Localizar"), QKeySequence(Qt::Key_F3),
                                     [this] { Pesquisar1Click(); });
    OK1 = PopupMenu1->AddItem(QStringLiteral("OK1"), QStringLiteral("OK"), QKeySequence(Qt::Key_Return), [this] { OK1Click(); });
    // Replaces the single shortcut given above, because Qt treats the Enter key of the keypad as a
    // different key from Return.
    OK1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::KeypadModifier | Qt::Key_Enter)});
    Cancela1 = PopupMenu1->AddItem(QStringLiteral("Cancela1"), QStringLiteral("Cancela"), QKeySequence(Qt::Key_Escape),
                                   [this] { Cancela1Click(); });
    PopupMenu1->AttachTo(DBGrid1);

    // Localizar1 and OK1 both use Return. If both were active in the same window, Qt would find
    // the shortcut ambiguous and trigger neither, so Localizar1 is taken off the form and is
    // reached through the menu or Word_SearchKeyDown.
    PopupMenu2 = new ui::PopupMenu(this, QStringLiteral("PopupMenu2"));
    Localizar1 = PopupMenu2->AddItem(QStringLiteral("Localizar1"), QStringLiteral("Localizar"), QKeySequence(Qt::Key_Return),
                                     [this] { Localizar1Click(); });
    // Enter in the search text searches; everywhere else it accepts the row.
    removeAction(Localizar1);
    PopupMenu2->AttachTo(Word_Search);
    Word_Search->installEventFilter(this);
    Word_Search->OnKeyDown = [this](QKeyEvent* k, bool& handled) { Word_SearchKeyDown(k, handled); };
    // textChanged also fires when code sets the text, not just when the user types.
    connect(Word_Search, &QLineEdit::textChanged, this, [this] { ui::Run([this] { Word_SearchChange(); }); });
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, Word_Search);
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5() { DataSource1.SetDataSet(nullptr); }

// Qt sends ShortcutOverride to the focused widget before it looks for a matching shortcut.
// Accepting it turns Return into an ordinary key press for the edit, so Word_SearchKeyDown gets it
// and OK1 does not close the dialog in the middle of a search.
bool TF_PesquisaGlobal5::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Word_Search && event->type() == QEvent::ShortcutOverride) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            event->accept();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString& OrderField)
{
    auto consulta = std::make_unique<sql::Query>(QStringLiteral("Data_Base"));
    Query = consulta.get();
    // Runs before consulta is destroyed, being declared later, and so detaches a query that still
    // exists on every way out, exceptions included.
    struct Solta {
        TF_PesquisaGlobal5* d;
        ~Solta()
        {
            d->Query->Close();
            d->DataSource1.SetDataSet(nullptr);
            d->Query = nullptr;
        }
    } solta{this};
    // The caller's statement as a sub-select, with the clause markers after it.
    QStringList linhas = {QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(") PESQUISA"), MarcadorWhere, MarcadorOrderBy};
    // A blank OrderField adds no ORDER BY, and the rows come in whatever order the caller's
    // statement gives.
    if (!OrderField.trimmed().isEmpty())
        linhas << QStringLiteral("ORDER BY ") + IdentificadorSQL(OrderField.trimmed());
    Query->SetSQL(linhas.join(QLatin1Char('\n')));
    // Set before the first Open, so the grid gets its columns then as well as on each later
    // reopening.
    Query->AfterOpen = [this](sql::Query&) { QueryAfterOpen(); };
    DataSource1.SetDataSet(Query);
    // A statement that fails goes to the caller before the dialog shows.
    Query->Open();
    // A word search offers the columns (ROWID left out) and the operators; a plain one hides them.
    if (Style == pgWordSearch) {
        B_Localiza->setVisible(true);
        Panel1->setVisible(true);
        Pesquisar1->setEnabled(true);
        colunas_.clear();
        tipos_.clear();
        for (int i = 0; i < Query->FieldCount(); ++i) {
            colunas_ << Query->Fields(i).FieldName();
            tipos_.push_back(Query->Fields(i).Type());
        }
        // DefaultField counts the query's own columns, ROWID included, so the name is taken before
        // ROWID is removed. With ROWID, ID, NOME and DefaultField 3 this is NOME, which is found
        // again below at index 1.
        const QString escolhida = colunas_.value(DefaultField - 1);
        // Runs backwards so that a removal does not shift the entries still to be visited. Both
        // lists lose the same position, because B_LocalizaClick uses one index for the two.
        for (int i = int(colunas_.size()) - 1; i >= 0; --i)
            if (colunas_[i].compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0) {
                colunas_.removeAt(i);
                tipos_.erase(tipos_.begin() + i);
            }
        ComboBox1->ClearItems();
        for (const QString& c : colunas_)
            ComboBox1->AddItem(c);
        const int indice = int(colunas_.indexOf(escolhida));
        // A DefaultField that is out of range or points at ROWID selects the first column; with no
        // columns left nothing is selected.
        ComboBox1->SetItemIndex(indice >= 0 ? indice : (colunas_.isEmpty() ? -1 : 0));
        ComboBox2->SetItemIndex(DefaultOperator >= 1 && DefaultOperator <= Operadores().size() ? DefaultOperator - 1 : 0);
        // The text of an earlier search is still in the edit and no textChanged fires now, so the
        // button is brought up to date by hand.
        Word_SearchChange();
        Tag = 1;
    } else {
        B_Localiza->setVisible(false);
        Panel1->setVisible(false);
        Pesquisar1->setEnabled(false);
        Tag = 0;
    }
    // Done before ShowModal because the window's width is adapted only while the dialog is hidden.
    AjustaColunas();
    // The chosen column of the current row, when the user accepts a row.
    QVariant resultado;
    // ResultField counts all the query's columns, so a caller can get the ROWID that the grid
    // hides.
    if (ShowModal() == ui::mrOk && Query->Active() && !Query->IsEmpty() && ResultField >= 1 &&
        ResultField <= Query->FieldCount())
        resultado = Query->Fields(ResultField - 1).Value();
    // The query closes when Solta goes.
    return resultado;
}

QString TF_PesquisaGlobal5::Predicado(const QString& operador, const QString& valor)
{
    QString v = valor.trimmed();
    if (operador == QLatin1String("Contendo")) {
        valor_ = QLatin1Char('%') + v + QLatin1Char('%');
        return QStringLiteral("LIKE :") + ParametroPesquisa;
    }
    if (operador == QLatin1String("Iniciado")) {
        valor_ = v + QLatin1Char('%');
        return QStringLiteral("LIKE :") + ParametroPesquisa;
    }
    if (operador == QLatin1String("Finalizado")) {
        valor_ = QLatin1Char('%') + v;
        return QStringLiteral("LIKE :") + ParametroPesquisa;
    }
    if (!comparacoes().contains(operador))
        throw ui::Error(QStringLiteral("Operador de pesquisa inválido: %1").arg(operador));
    valor_ = v;
    return operador + QStringLiteral(" :") + ParametroPesquisa;
}

void TF_PesquisaGlobal5::FormShow()
{
    ui::Form::FormShow();
    // Open sets Tag before ShowModal. Selecting the old text lets the first key typed replace it.
    if (Tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal5::B_OKClick() { SetModalResult(ui::mrOk); }
void TF_PesquisaGlobal5::B_CancelaClick() { SetModalResult(ui::mrCancel); }

void TF_PesquisaGlobal5::B_LocalizaClick()
{
    if (!Query)
        return;
    ui::BusyCursor wait;
    const int coluna = ComboBox1->ItemIndex();
    const int operador = ComboBox2->ItemIndex();
    // Indexes from the lists match colunas_ and tipos_ because ROWID was left out of all three; -1
    // means nothing is selected.
    if (coluna < 0 || coluna >= colunas_.size() || operador < 0 || operador >= Operadores().size())
        return;
    // The previous condition goes, an order chosen by a title stays.
    if (!AplicaPesquisa(*Query, colunas_[coluna], tipos_[size_t(coluna)], Operadores()[operador], Word_Search->text(),
                        CaixaPesquisa(RadioMinuscula, RadioIdentico), ParametroPesquisa))
        return;
    // The columns are fitted to the new rows, but the visible window keeps its width. If no row
    // was found neither branch below runs, and the dialog stays open for another try.
    AjustaColunas();
    // One row is the answer; with more the user picks.
    if (Query->RecordCount() == 1)
        B_OK->Click();
    else if (Query->RecordCount() > 1)
        Query->First();
}

void TF_PesquisaGlobal5::AjustaColunas()
{
    // A name cut short is no choice: each column takes its texts' width, a long description up to
    // most of the screen, and the dialog opens wide enough for them where the screen allows.
    QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = tela ? tela->availableGeometry() : QRect(0, 0, 1366, 768);
    // One column may take at most two thirds of the screen: 910 pixels on a width of 1366.
    const int total = DBGrid1->FitColumnsToContents(area.width() * 2 / 3);
    if (isVisible())
        return;
    const int bordas = DBGrid1->verticalHeader()->isVisible() ? DBGrid1->verticalHeader()->sizeHint().width() : 0;
    // The scroll bar is counted even if it is not showing yet, so its appearance does not cover
    // the last column.
    const int precisa = total + bordas + DBGrid1->verticalScrollBar()->sizeHint().width() + 2 * DBGrid1->frameWidth() + 24;
    // The width stays between LarguraInicial and nine tenths of the screen, 1229 pixels on a width
    // of 1366. The inner max matters on narrow screens, since std::clamp is undefined when the
    // upper bound is below the lower.
    resize(std::clamp(precisa, LarguraInicial, std::max(LarguraInicial, area.width() * 9 / 10)), height());
}

void TF_PesquisaGlobal5::DBGrid1DblClick() { B_OK->Click(); }

void TF_PesquisaGlobal5::DBGrid1TitleClick(ui::GridColumn& Column)
{
    if (!Query)
        return;
    ui::BusyCursor wait;
    Query->Close();
    // The order is changed in the current statement, so the condition of the last search is still
    // in the text passed to ComOrdem.
    Query->SetSQL(ComOrdem(Query->SQL(), Column.FieldName()));
    Query->Open();
}

void TF_PesquisaGlobal5::Pesquisar1Click() { B_Localiza->Click(); }
void TF_PesquisaGlobal5::OK1Click() { B_OK->Click(); }
void TF_PesquisaGlobal5::Cancela1Click() { B_Cancela->Click(); }

void TF_PesquisaGlobal5::Localizar1Click()
{
    // A search that finds a single row presses OK by itself, so the dialog may already be closing
    // here. The focus goes to the grid only if it is still visible, and the next Return then
    // accepts a row.
    B_Localiza->Click();
    if (isVisible())
        DBGrid1->setFocus();
}

// The text is not trimmed here: blanks alone enable the button, and CondicaoPesquisa later reduces
// them to an empty text.
void TF_PesquisaGlobal5::Word_SearchChange() { B_Localiza->setEnabled(!Word_Search->text().isEmpty()); }

void TF_PesquisaGlobal5::Word_SearchKeyDown(QKeyEvent* Key, bool& handled)
{
    // Return arrives here as a key press because eventFilter accepted its ShortcutOverride.
    // Triggering the action takes the same path as the menu entry.
    if ((Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter) && Localizar1->isEnabled()) {
        handled = true;
        Localizar1->trigger();
    }
}

void TF_PesquisaGlobal5::QueryAfterOpen()
{
    if (!Query)
        return;
    const QStringList nomes = Query->FieldNames();
    // The grid's columns are rebuilt only when the names or their order differ from the last time.
    // A new search or sort returns the same names, so the existing columns stay; colunasGrade_
    // also outlives Open, and the next call with the same columns reuses them.
    if (nomes != colunasGrade_) {
        DBGrid1->ClearColumns();
        for (const QString& n : nomes)
            DBGrid1->AddColumn(n, n);
        colunasGrade_ = nomes;
    }
    // ROWID is only hidden, not removed: it remains a field of the query and can still be the
    // result.
    for (int i = 0; i < DBGrid1->ColumnCount(); ++i)
        DBGrid1->Columns(i).SetVisible(DBGrid1->Columns(i).FieldName().compare(QLatin1String("ROWID"), Qt::CaseInsensitive) != 0);
}

// ---- start-up and release ----

void CriaPesquisasGlobais()
{
    // The dialogs have no parent, so nothing but LiberaPesquisasGlobais deletes them. They are
    // widgets and need the QApplication to exist already; a second call without a release in
    // between would lose the first set.
    F_PesquisaGlobal = new TF_PesquisaGlobal();
    F_PesquisaGlobal2 = new TF_PesquisaGlobal2();
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5();
    F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report();
}

// Every dialog goes before the module's code is unloaded, the report one included.
void LiberaPesquisasGlobais()
{
    // The pointer is taken by reference and cleared before the delete, so code that runs during
    // destruction finds null instead of a half-destroyed dialog. Deleting null does nothing, so a
    // repeated call, or one without a prior creation, has no effect.
    auto solta = [](auto*& p) {
        auto* d = p;
        p = nullptr;
        delete d;
    };
    solta(F_PesquisaGlobal);
    solta(F_PesquisaGlobal2);
    solta(F_PesquisaGlobal5);
    solta(F_PesquisaGlobal5Report);
}
