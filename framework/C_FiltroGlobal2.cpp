/*
 * Turns criteria rows entered by the user into a new WHERE part for a list query and runs it.
 * Filtro drives the work: it collects the query's columns, saves its parameters, shows the dialog,
 * cuts the statement at its marker lines, has montaCriterios build the new lines, and tries the
 * result on QryTeste before the list query is touched. The editors and the grid share the current
 * row of Q_Criterio through DS_Criterio. Typed values travel beside the SQL text as Valor entries,
 * which ligaValores sets on the parameters of the same name.
 */
#include "C_FiltroGlobal2.h"

#include "C_Global_Form5.h"

#include "C_EntryGrid5.h"
#include "U_ClausulasSQL.h"

#include "sql/SqlText.h"
#include "sql/Transaction.h"
#include "ui/Dialogs.h"
#include "ui/Formats.h"
#include "ui/Handler.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const QString kConector = QStringLiteral("CONECTOR");
const QString kCampo = QStringLiteral("CAMPO");
const QString kOperador = QStringLiteral("OPERADOR");
const QString kValor1 = QStringLiteral("VALOR1");
const QString kValor2 = QStringLiteral("VALOR2");

// valores decides what montaCriterios writes after sql: one placeholder for IGUAL, two for ENTRE,
// a bracketed list for DENTRO, none for NULO. nome is also the text stored in OPERADOR and is
// matched exactly.
struct Operador {
    QString nome;
    QString sql;
    enum class Valores { Um, Dois, Lista, Nenhum } valores;
    QString antes, depois;  // wildcards around the typed text
};

const std::vector<Operador>& tabelaOperadores()
{
    using V = Operador::Valores;
    static const std::vector<Operador> t = {
        {QStringLiteral("CONTENDO"), QStringLiteral("LIKE"), V::Um, QStringLiteral("%"), QStringLiteral("%")},
        {QStringLiteral("DENTRO"), QStringLiteral("IN"), V::Lista, {}, {}},
        {QStringLiteral("DIFERENTE"), QStringLiteral("<>"), V::Um, {}, {}},
        {QStringLiteral("ENTRE"), QStringLiteral("BETWEEN"), V::Dois, {}, {}},
        {QStringLiteral("FINALIZADO"), QStringLiteral("LIKE"), V::Um, QStringLiteral("%"), {}},
        {QStringLiteral("IGUAL"), QStringLiteral("="), V::Um, {}, {}},
        {QStringLiteral("INICIADO"), QStringLiteral("LIKE"), V::Um, {}, QStringLiteral("%")},
        {QStringLiteral("MAIOR"), QStringLiteral(">"), V::Um, {}, {}},
        {QStringLiteral("MAIOR IGUAL"), QStringLiteral(">="), V::Um, {}, {}},
        {QStringLiteral("MENOR"), QStringLiteral("<"), V::Um, {}, {}},
        {QStringLiteral("MENOR IGUAL"), QStringLiteral("<="), V::Um, {}, {}},
        {QStringLiteral("NULO"), QStringLiteral("IS NULL"), V::Nenhum, {}, {}},
    };
    return t;
}

const Operador* operadorPorNome(const QString& nome)
{
    for (const Operador& o : tabelaOperadores())
        if (o.nome == nome)
            return &o;
    return nullptr;
}

QString texto(sql::Query& q, const QString& campo) { return q.FieldByName(campo).AsString().trimmed(); }

}  // namespace

const QStringList& TF_FiltroGlobal2::Operadores()
{
    static const QStringList l = [] {
        QStringList r;
        for (const Operador& o : tabelaOperadores())
            r << o.nome;
        return r;
    }();
    return l;
}

TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget* parent)
    : ui::Form(parent), Q_Criterio(QStringLiteral("Data_Base")), DS_Criterio(&Q_Criterio),
      QryTeste(QStringLiteral("Data_Base"))
{
    setObjectName(QStringLiteral("F_FiltroGlobal2"));
    SetCaption(QStringLiteral("Filtro"));
    SetBorderIcons(false, false);

    QVBoxLayout* outer = MontaMoldura(*this, QStringLiteral("ToolBar1"), Panel_ToolBar, ToolBar1, Bevel_Panel, &Panel_TopToolBar);
    B_OK = ToolBar1->AddButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), QString(), ui::Glyph::Ok);
    B_Cancela = ToolBar1->AddButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), QString(), ui::Glyph::Cancel);
    B_OK->OnClick = [this] { B_OK1Click(); };
    B_Cancela->OnClick = [this] { B_Cancela1Click(); };

    Panel2 = new ui::Panel(this, QStringLiteral("Panel2"));
    auto* cab = new QGridLayout(Panel2);
    cab->setContentsMargins(6, 4, 6, 4);
    Label1 = new ui::Label(Panel2, QStringLiteral("Label1"), QStringLiteral("Critério de Seleção"));
    Label2 = new ui::Label(Panel2, QStringLiteral("Label2"), QStringLiteral("Campo"));
    Label3 = new ui::Label(Panel2, QStringLiteral("Label3"), QStringLiteral("Operador"));
    Label4 = new ui::Label(Panel2, QStringLiteral("Label4"), QStringLiteral("Valor"));
    DBNavigator1 = new QWidget(Panel2);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    auto* nav = new QHBoxLayout(DBNavigator1);
    nav->setContentsMargins(0, 0, 0, 0);
    NavInsert = new ui::SpeedButton(DBNavigator1, QStringLiteral("nbInsert"), QStringLiteral("+"), QStringLiteral("Inserir"));
    NavDelete = new ui::SpeedButton(DBNavigator1, QStringLiteral("nbDelete"), QStringLiteral("-"), QStringLiteral("Excluir"));
    NavInsert->setMinimumWidth(26);
    NavDelete->setMinimumWidth(26);
    nav->addWidget(NavInsert);
    nav->addWidget(NavDelete);
    NavInsert->OnClick = [this] {
        if (!Q_Criterio.Active())
            Q_Criterio.Open();
        Q_Criterio.Insert();
    };
    NavDelete->OnClick = [this] {
        if (Q_Criterio.Active() && !Q_Criterio.IsEmpty())
            Q_Criterio.Delete();
    };

    DBComboBox3 = new ui::DBComboBox(Panel2, QStringLiteral("DBComboBox3"));
    DBComboBox3->SetItems({QStringLiteral("E"), QStringLiteral("OU")});
    DBComboBox1 = new ui::DBComboBox(Panel2, QStringLiteral("DBComboBox1"));
    DBComboBox2 = new ui::DBComboBox(Panel2, QStringLiteral("DBComboBox2"));
    DBComboBox2->SetItems(Operadores());
    DBEdit1 = new ui::DBEdit(Panel2, QStringLiteral("DBEdit1"));
    DBEdit2 = new ui::DBEdit(Panel2, QStringLiteral("DBEdit2"));
    const std::pair<QWidget*, QString> editores[] = {
        {DBComboBox3, kConector}, {DBComboBox1, kCampo}, {DBComboBox2, kOperador}, {DBEdit1, kValor1}, {DBEdit2, kValor2}};
    for (const auto& [w, campo] : editores) {
        // The array holds plain QWidget pointers and the cast is used unchecked, so an editor
        // added to it must also derive from ui::DataAware.
        auto* da = dynamic_cast<ui::DataAware*>(w);
        da->SetDataSource(&DS_Criterio);
        da->SetDataField(campo);
    }
    DBComboBox3->setMinimumWidth(50);
    DBComboBox1->setMinimumWidth(160);
    DBComboBox2->setMinimumWidth(110);
    DBComboBox2->OnChange = [this] { DBComboBox2Change(); };
    DBEdit1->installEventFilter(this);
    DBEdit2->installEventFilter(this);

    cab->addWidget(Label1, 0, 0, 1, 2);
    cab->addWidget(DBNavigator1, 0, 4, Qt::AlignRight);
    cab->addWidget(Label2, 1, 1);
    cab->addWidget(Label3, 1, 2);
    cab->addWidget(Label4, 1, 3, 1, 2);
    cab->addWidget(DBComboBox3, 2, 0);
    cab->addWidget(DBComboBox1, 2, 1);
    cab->addWidget(DBComboBox2, 2, 2);
    cab->addWidget(DBEdit1, 2, 3);
    cab->addWidget(DBEdit2, 2, 4);
    outer->addWidget(Panel2);

    DBCtrlGrid1 = new ui::DBGrid(this, QStringLiteral("DBCtrlGrid1"));
    DBCtrlGrid1->SetDataSource(&DS_Criterio);
    DBCtrlGrid1->AddColumn(kConector, QStringLiteral(" "), 50);
    DBCtrlGrid1->AddColumn(kCampo, QStringLiteral("Campo"), 160);
    DBCtrlGrid1->AddColumn(kOperador, QStringLiteral("Operador"), 110);
    DBCtrlGrid1->AddColumn(kValor1, QStringLiteral("Valor"), 140);
    DBCtrlGrid1->AddColumn(kValor2, QStringLiteral(" "), 140);
    DBCtrlGrid1->SetReadOnly(true);
    DBCtrlGrid1->setMinimumHeight(8 * 22 + 26);  // eight rows in view
    outer->addWidget(DBCtrlGrid1, 1);

    // Q_Criterio gets its statement here, so this must come before anything opens the table.
    PreparaTabelaCriterios(Q_Criterio, Upd_Criterio);
    Q_Criterio.AfterInsert = [this](sql::Query&) { Q_CriterioAfterInsert(); };
    resize(640, 330);
    SetBorderStyle(BorderStyle::Single);
}

TF_FiltroGlobal2::~TF_FiltroGlobal2()
{
    // The handler captures this, so it is dropped before the members it works on are destroyed.
    Q_Criterio.AfterInsert = nullptr;
}

// Sets the read-only state before the editor itself handles the event, as the operator may have
// changed since the last visit. DBEdit2 also reacts to FocusIn, which covers arriving by keyboard.
bool TF_FiltroGlobal2::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (watched == DBEdit1 && t == QEvent::MouseButtonPress)
        ui::Run([this] { DBEdit1Click(); });
    else if (watched == DBEdit2 && (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick || t == QEvent::FocusIn))
        ui::Run([this] { DBEdit2Click(); });
    return ui::Form::eventFilter(watched, event);
}

void TF_FiltroGlobal2::B_OK1Click()
{
    // The order matters: clearing the focus writes the value still being typed into the row, Post
    // then stores the row, and only then does the dialog end, so montaCriterios finds the last
    // edit.
    ClearActiveControl();
    if (Q_Criterio.State() == sql::DataSetState::Edit || Q_Criterio.State() == sql::DataSetState::Insert)
        Q_Criterio.Post();
    SetModalResult(ui::mrOk);
}

// Drops only the row still being inserted or edited; rows posted or deleted earlier stay that way.
// The list query is untouched, because Filtro goes on only after mrOk.
void TF_FiltroGlobal2::B_Cancela1Click()
{
    ClearActiveControl();
    if (Q_Criterio.State() == sql::DataSetState::Edit || Q_Criterio.State() == sql::DataSetState::Insert)
        Q_Criterio.Cancel();
    SetModalResult(ui::mrCancel);
}

void TF_FiltroGlobal2::Q_CriterioAfterInsert()
{
    Q_Criterio.FieldByName(kConector).SetString(QStringLiteral("E"));
    Q_Criterio.FieldByName(kOperador).SetString(QStringLiteral("IGUAL"));
    if (DBComboBox1->ItemIndex() < 0 || texto(Q_Criterio, kCampo).isEmpty())
        Q_Criterio.FieldByName(kCampo).SetString(CampoDefault);
}

void TF_FiltroGlobal2::DBEdit1Click()
{
    const bool nulo = DBComboBox2->Text() == QLatin1String("NULO");
    DBEdit1->SetReadOnly(nulo);
    DBEdit1->setCursor(nulo ? Qt::ForbiddenCursor : Qt::IBeamCursor);
}

void TF_FiltroGlobal2::DBEdit2Click()
{
    const bool entre = DBComboBox2->Text() == QLatin1String("ENTRE");
    DBEdit2->SetReadOnly(!entre);
    DBEdit2->setCursor(entre ? Qt::IBeamCursor : Qt::ForbiddenCursor);
}

void TF_FiltroGlobal2::DBComboBox2Change()
{
    if (Q_Criterio.State() != sql::DataSetState::Edit && Q_Criterio.State() != sql::DataSetState::Insert)
        return;
    const QString op = DBComboBox2->Text();
    if (op == QLatin1String("NULO"))
        Q_Criterio.FieldByName(kValor1).Clear();
    // Not an else: NULO passes both tests and empties both values, IGUAL empties only VALOR2, and
    // ENTRE keeps both.
    if (op != QLatin1String("ENTRE"))
        Q_Criterio.FieldByName(kValor2).Clear();
}

// Builds a marker line, a WHERE line and one line per criteria row, with a Valor for each
// placeholder. If the names are free and IdentificadorSQL leaves the columns as they are, NOME
// CONTENDO ana followed by OU CODIGO ENTRE 1 and 9 gives "  NOME LIKE :FILTRO_GLOBAL_1" and "OR
// CODIGO BETWEEN :FILTRO_GLOBAL_2 AND :FILTRO_GLOBAL_3". An empty table gives no lines and is
// valid. When valido is false the lines are incomplete and must not be used.
TF_FiltroGlobal2::Montagem TF_FiltroGlobal2::montaCriterios(sql::Query& MTable, const QStringList& nomesUsados)
{
    Montagem m;
    int contador = 0;
    // Names of our own that no parameter of the list query uses.
    const auto novoNome = [&]() {
        QString nome;
        // The counter runs on across all rows, so no name comes up twice. If the remaining
        // statement already uses FILTRO_GLOBAL_1, the first value becomes FILTRO_GLOBAL_2.
        do {
            nome = QStringLiteral("FILTRO_GLOBAL_%1").arg(++contador);
        } while (nomesUsados.contains(nome, Qt::CaseInsensitive));
        return nome;
    };
    bool primeiro = true;
    for (Q_Criterio.First(); !Q_Criterio.Eof(); Q_Criterio.Next()) {
        const QString conector = texto(Q_Criterio, kConector);
        const QString campo = texto(Q_Criterio, kCampo);
        const QString nomeOperador = texto(Q_Criterio, kOperador);
        // The next Filtro call looks for this marker to cut the WHERE part off again. Both lines
        // wait for a first row, so an empty table leaves no bare WHERE.
        if (primeiro) {
            m.linhas << MarcadorWhere << QStringLiteral("WHERE ");
        }
        QString sqlConector;
        // The first row's connector is ignored, since no condition stands before it; later rows
        // must hold E or OU.
        if (!primeiro) {
            if (conector == QLatin1String("E"))
                sqlConector = QStringLiteral("AND");
            else if (conector == QLatin1String("OU"))
                sqlConector = QStringLiteral("OR");
            else {
                m.valido = false;
                return m;
            }
        }
        // The column only from the list query's own fields.
        int i = -1;
        for (int k = 0; k < campos_.size() && i < 0; ++k)
            if (campos_[k].compare(campo, Qt::CaseInsensitive) == 0)
                i = k;
        const Operador* op = operadorPorNome(nomeOperador);
        if (i < 0 || !op) {
            m.valido = false;
            return m;
        }
        // From here on the spelling is the list query's own, so the text stored in CAMPO never
        // reaches the SQL.
        const QString nomeCampo = campos_[i];
        const sql::DataType tipoCampo = MTable.FieldByName(nomeCampo).Type();

        // Checks one value against the column's type and, if it fits, adds it to m.valores under a
        // fresh name. Callers read that name from the end of the list, so nothing else may be
        // added in between.
        const auto converte = [&](QString valor, bool curingas) -> bool {
            valor = valor.trimmed();
            // For ana, CONTENDO gives %ana% and INICIADO gives ana%. This comes before the type
            // check, so on a numeric column CONTENDO turns 12 into %12%, which is no number, and
            // the criterion is refused.
            if (curingas)
                valor = op->antes + valor + op->depois;
            Valor v;
            v.nome = novoNome();
            if (tipoCampo == sql::DataType::String) {
                v.tipo = Valor::Tipo::Texto;
                v.texto = valor;
            } else if (tipoCampo == sql::DataType::Date || tipoCampo == sql::DataType::DateTime) {
                const auto d = ui::StrToDate(valor);
                if (!d) {
                    ui::ShowError(QStringLiteral("Data Inválida!\n\rFormato válido : DD/MM/AAAA"));
                    // Abort leaves the whole Filtro call, so the date below is read only when
                    // there is one, and MTable has not been changed yet.
                    ui::Abort();
                }
                v.tipo = Valor::Tipo::Data;
                v.data = *d;
            } else {
                bool ok = false;
                valor.toDouble(&ok);
                if (!ok)
                    return false;
                v.tipo = Valor::Tipo::Numero;
                v.texto = valor;
            }
            m.valores.push_back(v);
            return true;
        };

        QString marcadores;
        bool ok = true;
        switch (op->valores) {
            case Operador::Valores::Um:
                ok = converte(texto(Q_Criterio, kValor1), true);
                if (ok)
                    marcadores = QLatin1Char(':') + m.valores.back().nome;
                break;
            case Operador::Valores::Dois:
                // The lower bound must be added first, because the placeholders are taken from the
                // last two entries in that order.
                ok = converte(texto(Q_Criterio, kValor1), false);
                if (ok)
                    ok = converte(texto(Q_Criterio, kValor2), false);
                if (ok)
                    marcadores = QStringLiteral(":%1 AND :%2").arg(m.valores[m.valores.size() - 2].nome, m.valores.back().nome);
                break;
            case Operador::Valores::Lista: {
                QStringList nomes;
                // The input 'a', 'b' gives the values a and b. An empty VALOR1 still splits into
                // one empty item, so the brackets never end up empty: a text column binds it, a
                // numeric one refuses it.
                for (QString item : texto(Q_Criterio, kValor1).split(QLatin1Char(','))) {
                    item = item.trimmed();
                    if (item.size() >= 2 && item.startsWith(QLatin1Char('\'')) && item.endsWith(QLatin1Char('\'')))
                        item = item.mid(1, item.size() - 2);
                    // The assignment is intended: break leaves only this loop, and the check after
                    // the switch needs ok to reject the row.
                    if (!(ok = converte(item, false)))
                        break;
                    nomes << QLatin1Char(':') + m.valores.back().nome;
                }
                marcadores = QLatin1Char('(') + nomes.join(QStringLiteral(", ")) + QLatin1Char(')');
                break;
            }
            case Operador::Valores::Nenhum:
                break;
        }
        if (!ok) {
            m.valido = false;
            return m;
        }
        QString linha = sqlConector + QStringLiteral("  ") + IdentificadorSQL(nomeCampo) + QLatin1Char(' ') + op->sql;
        if (!marcadores.isEmpty())
            linha += QLatin1Char(' ') + marcadores;
        m.linhas << linha;
        primeiro = false;
    }
    return m;
}

void TF_FiltroGlobal2::ligaValores(sql::Query& q, const std::vector<Valor>& valores)
{
    for (const Valor& v : valores) {
        sql::Param& p = q.ParamByName(v.nome);
        switch (v.tipo) {
            case Valor::Tipo::Texto: p.SetString(v.texto); break;
            case Valor::Tipo::Data: p.SetDate(v.data); break;
            case Valor::Tipo::Numero: p.SetNumeric(v.texto); break;
        }
    }
}

void TF_FiltroGlobal2::Filtro(sql::Query& MTable)
{
    // The columns the user may choose: the list query's own fields.
    campos_.clear();
    for (int i = 0; i < MTable.FieldCount(); ++i)
        if (!MTable.Fields(i).Calculated())
            campos_ << MTable.Fields(i).FieldName();
    DBComboBox1->SetItems(campos_);
    CampoDefault = campos_.value(0);
    // The list query's parameter values, given back after the rewrite.
    struct Limpa {
        // The destructor empties the saved parameters on every way out, exceptions included.
        std::vector<sql::Param>& v;
        ~Limpa() { v.clear(); }
    } limpa{ParametersValues};
    ParametersValues.clear();
    for (int i = 0; i < MTable.ParamCount(); ++i)
        ParametersValues.push_back(MTable.Params(i));
    // The statement to rewrite, and the criteria grid from its first row.
    QStringList trabalho = MTable.SQL().split(QLatin1Char('\n'));
    QStringList cauda;
    if (!Q_Criterio.Active())
        Q_Criterio.Open();
    Q_Criterio.First();
    OK = false;
    // Nothing changes unless the user confirms the criteria.
    if (ShowModal() != ui::mrOk)
        return;
    // The ORDER BY part is kept aside, the old WHERE part goes.
    const int onde = UltimaLinhaCom(trabalho, MarcadorWhere);
    const int ordem = UltimaLinhaCom(trabalho, MarcadorOrderBy);
    if (ordem >= 0) {
        cauda = trabalho.mid(ordem);
        trabalho = trabalho.mid(0, ordem);
    }
    if (onde >= 0 && onde < trabalho.size())
        trabalho = trabalho.mid(0, onde);
    // The criteria become the new WHERE part, each value a bound parameter.
    // Our names must not meet the parameters of what stays of the statement.
    const Montagem m = montaCriterios(MTable, sql::ParseParams((trabalho + cauda).join(QLatin1Char('\n'))).names);
    trabalho << m.linhas;
    // Without criteria nothing replaces the WHERE part cut above, so confirming an empty grid
    // removes the filter.
    const bool temCriterios = !m.linhas.isEmpty();

    // Parameters that went with the old WHERE part are skipped. A name from an earlier filter may
    // be in use again and then gets its old value back here, so ligaValores must run afterwards to
    // overwrite it.
    const auto devolveParametros = [this](sql::Query& q) {
        for (const sql::Param& p : ParametersValues)
            if (sql::Param* alvo = q.FindParam(p.Name()))
                *alvo = p;
    };
    // The rewritten statement is tried without rows first.
    bool passou = m.valido;
    if (passou) {
        QryTeste.Close();
        // The added test continues the criteria with AND, or brings its own WHERE when there are
        // none. The ORDER BY lines take no part in the try.
        QryTeste.SetSQL((trabalho + QStringList{temCriterios ? QStringLiteral("AND 1 = 0") : QStringLiteral("WHERE 1 = 0")})
                            .join(QLatin1Char('\n')));
        try {
            // A failed try must not abort a transaction the caller has open.
            sql::Transaction tx(QryTeste.DB());
            devolveParametros(QryTeste);
            ligaValores(QryTeste, m.valores);
            QryTeste.Open();
            QryTeste.Close();
            tx.Commit();
        } catch (...) {
            passou = false;
            QryTeste.Close();
        }
    }
    if (!passou) {
        ui::ShowError(QStringLiteral("Erro no Critério de Seleção!"));
        return;
    }
    // It passed: the list query runs the rewritten statement with its parameters given back.
    MTable.SetSQL((trabalho + cauda).join(QLatin1Char('\n')));
    devolveParametros(MTable);
    ligaValores(MTable, m.valores);
    MTable.Open();
    // Set last, so an exception from Open leaves it false.
    OK = true;
}
