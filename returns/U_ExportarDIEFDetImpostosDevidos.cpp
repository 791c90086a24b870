/*
 * Edits one owed-tax item (revenue code, value, reimbursement) directly in the current record of
 * the owner's annex III query, which the window shares through Dief and does not copy.
 * PreparaAnexoIIIDIEF gives such a query its SQL, the defaults of a new record and the check
 * before a post. In the window, a picked or changed code goes through ValidaReceitaDuplicada,
 * which fills the revenue's id and description, and leaving either amount recomputes the total.
 * Saving demands a code, then hands over to the base class.
 */
#include "U_ExportarDIEFDetImpostosDevidos.h"

#include "U_ExportacaoDIEF.h"
#include "C_PesquisaGlobal5.h"
#include "U_Funcoes.h"
#include "U_TextoSQL.h"

#include "sql/SqlErrors.h"
#include "sql/UpdateSQL.h"
#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <QFont>
#include <QGridLayout>

namespace {

// The resource folder in which each TextoSQL call here looks up its statement; built once, at the
// first call.
const QStringList& Pastas()
{
    static const QStringList p{QStringLiteral(":/returns/sql/U_ExportarDIEFDetImpostosDevidos")};
    return p;
}

// The handlers ask this before they write a field: a record being inserted or edited is left in
// its state, any other is first put into edit.
bool Editando(sql::Query& q)
{
    return q.State() == sql::DataSetState::Edit || q.State() == sql::DataSetState::Insert;
}

// An exact decimal of a numeric field; 0 for null.
qint64 Centavos(sql::Field& f)
{
    // The digits come back without their sign, which the flag restores; counting in whole cents
    // keeps binary rounding out of the total.
    bool negativo = false;
    const QString d = DigitosDecimal(f.IsNull() ? QStringLiteral("0") : TextoDecimal(f.Value()), 2, negativo);
    return negativo ? -d.toLongLong() : d.toLongLong();
}

// Writes cents as a decimal with a point, whatever the locale. The sign is set apart because the
// whole part may be zero: -5 gives m = 5, then "0" and "05", so "-0.05".
QString Decimal(qint64 centavos)
{
    const qint64 m = centavos < 0 ? -centavos : centavos;
    return (centavos < 0 ? QStringLiteral("-") : QString()) + QString::number(m / 100) + u'.'
           + QString::number(m % 100).rightJustified(2, u'0');
}

}  // namespace

// The handler of new records holds contexto by reference, so the context must outlive the query;
// upd is handed over by address and stays the caller's.
void PreparaAnexoIIIDIEF(sql::Query& q, sql::UpdateSQL& upd, TContextoApuracao& contexto)
{
    // The statements are read from the compiled-in resources, which must be registered before the
    // first TextoSQL call when they are linked from a static library.
    Q_INIT_RESOURCE(returns_sql);
    upd.SetInsertSQL(TextoSQL(QStringLiteral("upd_AnexoIII_Insert"), Pastas()));
    upd.SetModifySQL(TextoSQL(QStringLiteral("upd_AnexoIII_Modify"), Pastas()));
    upd.SetDeleteSQL(TextoSQL(QStringLiteral("upd_AnexoIII_Delete"), Pastas()));
    q.SetKeyFields(QStringLiteral("ID_DIEF_ANEXO_III"));
    q.SetCachedUpdates(true);
    q.SetUpdateObject(&upd);
    q.OnNewRecord = [&contexto](sql::Query& d) {
        // The key is drawn when the record is created, so ValidaReceitaDuplicada can pass it to
        // its query even before the item is saved.
        d.FieldByName(QStringLiteral("ID_DIEF_ANEXO_III")).SetInteger(ProximoSequencial(QStringLiteral("TORVA_FIS.SQ_DIEF_ANEXO_III")));
        d.FieldByName(QStringLiteral("ID_APURACAO_ICMS")).SetInteger(contexto.IdApuracao());
        d.FieldByName(QStringLiteral("DATA_INICIAL")).SetDate(contexto.DataInicial());
        // The reference is the month of the period's first day: 1 March 2024 gives "03/2024".
        d.FieldByName(QStringLiteral("REFERENCIA")).SetString(contexto.DataInicial().toString(QStringLiteral("MM/yyyy")));
        d.FieldByName(QStringLiteral("RESSARCIMENTO")).SetNumeric(QStringLiteral("0"));
    };
    q.BeforePost = [](sql::Query& d) {
        // The test is on the revenue's id, not on the typed code: an unknown or emptied code
        // leaves the id null and is stopped here, and so is a missing value. Abort leaves the
        // handler, so the post does not go on.
        if (d.FieldByName(QStringLiteral("ID_DIEF_OUTRAS_OBRIGACOES")).IsNull() || d.FieldByName(QStringLiteral("VALOR")).IsNull()) {
            ui::MessageDlg(MensagemObrigatoriosDIEF, ui::MsgType::Information, ui::mbOK);
            ui::Abort();
        }
        // A reimbursement the user cleared is stored as 0, the same as the default of a new
        // record.
        if (d.FieldByName(QStringLiteral("RESSARCIMENTO")).IsNull())
            d.FieldByName(QStringLiteral("RESSARCIMENTO")).SetNumeric(QStringLiteral("0"));
    };
}

TF_ExportarDIEFDetImpostosDevidos::TF_ExportarDIEFDetImpostosDevidos(TF_ExportacaoDIEF& dief, TContextoApuracao&)
    : TF_DetailGrid5(&dief), Dief(dief)
{
    Q_INIT_RESOURCE(returns_sql);
    setObjectName(QStringLiteral("F_ExportarDIEFDetImpostosDevidos"));
    SetCaption(QStringLiteral("Detalhes Impostos Devidos no Mês Referência"));
    SetClientSize(560, 220);
    // Every bound control below uses the owner's data source, so typing changes the owner's record
    // itself.
    sql::DataSource* ds = dief.DS_AnexoIII;
    auto* grade = new QGridLayout(ClientArea);
    // The captions hold accented letters and are read as UTF-8; the control and field names below
    // are plain ASCII.
    const auto rotulo = [this](const char* t) { return new ui::Label(ClientArea, QString(), QString::fromUtf8(t)); };
    QFont negrito = font();
    negrito.setBold(true);
    // Display-only fields in bold: the reference, the description and the total, which the user
    // does not type.
    const auto texto = [&](const char* nome, const char* campo) {
        auto* t = new ui::DBText(ClientArea, QString::fromLatin1(nome));
        t->SetDataSource(ds);
        t->SetDataField(QString::fromLatin1(campo));
        t->setFont(negrito);
        return t;
    };
    const auto edit = [&](const char* nome, const char* campo) {
        auto* e = new ui::DBEdit(ClientArea, QString::fromLatin1(nome));
        e->SetDataSource(ds);
        e->SetDataField(QString::fromLatin1(campo));
        return e;
    };
    lblReferencia = texto("lblReferencia", "REFERENCIA");
    dbeReceita = edit("dbeReceita", "CODIGO");
    btnBuscaReceita = new ui::SpeedButton(ClientArea, QStringLiteral("btnBuscaReceita"), QString(), QStringLiteral("Pesquisar"));
    btnBuscaReceita->SetGlyph(ui::Glyph::Find);
    lblDescricao = texto("lblDescricao", "DESCRICAO");
    ui::SetFontColor(lblDescricao, QColor(0, 0, 128));
    dbeValor = edit("dbeValor", "VALOR");
    dbeRessarcimento = edit("dbeRessarcimento", "RESSARCIMENTO");
    lblTotal = texto("lblTotal", "VALOR_TOTAL");
    grade->addWidget(rotulo("Referência"), 0, 0);
    grade->addWidget(lblReferencia, 0, 1);
    grade->addWidget(rotulo("Receita"), 1, 0);
    grade->addWidget(dbeReceita, 1, 1);
    grade->addWidget(btnBuscaReceita, 1, 2);
    grade->addWidget(lblDescricao, 1, 3);
    grade->addWidget(rotulo("Valor"), 2, 0);
    grade->addWidget(dbeValor, 2, 1);
    grade->addWidget(rotulo("Ressarcimento"), 3, 0);
    grade->addWidget(dbeRessarcimento, 3, 1);
    grade->addWidget(rotulo("Total"), 4, 0);
    grade->addWidget(lblTotal, 4, 1);
    btnBuscaReceita->OnClick = [this] { btnBuscaReceitaClick(); };
    dbeReceita->OnExit = [this] { dbeReceitaExit(); };
    // Both amounts lead to the same calculation, so the total follows whichever was left last.
    dbeValor->OnExit = [this] { dbeValorExit(); };
    dbeRessarcimento->OnExit = [this] { dbeRessarcimentoExit(); };
    FirstTabField = dbeReceita;
}

void TF_ExportarDIEFDetImpostosDevidos::btnBuscaReceitaClick()
{
    sql::Query& q = *Dief.Q_AnexoIII;
    const QVariant v = F_PesquisaGlobal5->Open(TextoSQL(QStringLiteral("Q_Receitas"), Pastas()), 1, 2, 3,
                                               TF_PesquisaGlobal5::pgWordSearch, QString());
    if (!Editando(q))
        q.Edit();
    if (!v.isValid() || v.isNull()) {
        q.FieldByName(QStringLiteral("CODIGO")).SetValue(QVariant());
        return;
    }
    // The code goes into the record first, because ValidaReceitaDuplicada reads it from there and
    // not from an argument.
    q.FieldByName(QStringLiteral("CODIGO")).SetValue(v);
    ValidaReceitaDuplicada();
}

void TF_ExportarDIEFDetImpostosDevidos::dbeReceitaExit()
{
    sql::Query& q = *Dief.Q_AnexoIII;
    sql::Field& codigo = q.FieldByName(QStringLiteral("CODIGO"));
    if (dbeReceita->text().trimmed().isEmpty()) {
        if (!Editando(q))
            q.Edit();
        // An emptied code takes the id and description with it; with the id null, the check before
        // the post refuses the record until another revenue is chosen.
        q.FieldByName(QStringLiteral("ID_DIEF_OUTRAS_OBRIGACOES")).SetValue(QVariant());
        codigo.SetValue(QVariant());
        q.FieldByName(QStringLiteral("DESCRICAO")).SetValue(QVariant());
        return;
    }
    const qint64 novo = codigo.IsNull() ? 0 : codigo.AsInteger();
    const qint64 antigo = codigo.OldValue().isNull() ? 0 : codigo.OldValue().toLongLong();
    if (novo != antigo)
        ValidaReceitaDuplicada();
}

// Checks the record's code in two steps: first that the assessment does not already hold it, then
// that the revenue exists. Either failure shows a message, returns the focus to the code and
// aborts, so callers continue only with a valid code.
void TF_ExportarDIEFDetImpostosDevidos::ValidaReceitaDuplicada()
{
    sql::Query& q = *Dief.Q_AnexoIII;
    sql::Query d(QStringLiteral("Data_Base"));
    d.SetSQL(TextoSQL(QStringLiteral("Q_ReceitaDuplicada"), Pastas()));
    d.ParamByName(QStringLiteral("id_apuracao_icms")).SetInteger(q.FieldByName(QStringLiteral("ID_APURACAO_ICMS")).AsInteger());
    d.ParamByName(QStringLiteral("codigo")).SetInteger(q.FieldByName(QStringLiteral("CODIGO")).AsInteger());
    // The record's own key goes along with the assessment and the code, so the query can tell this
    // item from the others.
    d.ParamByName(QStringLiteral("id_dief_anexo_iii")).SetInteger(q.FieldByName(QStringLiteral("ID_DIEF_ANEXO_III")).AsInteger());
    d.Open();
    if (!d.IsEmpty()) {
        ui::MessageDlg(MensagemReceitaDuplicadaDIEF, ui::MsgType::Information, ui::mbOK);
        dbeReceita->setFocus();
        ui::Abort();
    }
    sql::Query r(QStringLiteral("Data_Base"));
    r.SetSQL(TextoSQL(QStringLiteral("Q_Receita"), Pastas()));
    r.ParamByName(QStringLiteral("codigo")).SetInteger(q.FieldByName(QStringLiteral("CODIGO")).AsInteger());
    r.Open();
    if (!Editando(q))
        q.Edit();
    if (r.IsEmpty()) {
        // An unknown code names no revenue: the item keeps none rather than showing a code that
        // is not the one it would store.
        q.FieldByName(QStringLiteral("ID_DIEF_OUTRAS_OBRIGACOES")).SetValue(QVariant());
        q.FieldByName(QStringLiteral("DESCRICAO")).SetValue(QVariant());
        ui::MessageDlg(QStringLiteral("A receita %1 não está cadastrada.").arg(dbeReceita->text().trimmed()),
                       ui::MsgType::Information, ui::mbOK);
        dbeReceita->setFocus();
        ui::Abort();
    }
    // The id is what the check before the post asks for; code and description come from the same
    // row, so the three agree.
    q.FieldByName(QStringLiteral("ID_DIEF_OUTRAS_OBRIGACOES")).SetInteger(r.FieldByName(QStringLiteral("ID_DIEF_OUTRAS_OBRIGACOES")).AsInteger());
    q.FieldByName(QStringLiteral("CODIGO")).SetInteger(r.FieldByName(QStringLiteral("CODIGO")).AsInteger());
    q.FieldByName(QStringLiteral("DESCRICAO")).SetString(r.FieldByName(QStringLiteral("DESCRICAO")).AsString());
}

// Total = value - reimbursement, with null counted as 0: 100.10 and 0.20 become 10010 - 20 = 9990,
// stored as "99.90". There is no floor at zero: a reimbursement above the value gives a negative
// total.
void TF_ExportarDIEFDetImpostosDevidos::CalculaValorTotal()
{
    sql::Query& q = *Dief.Q_AnexoIII;
    if (!Editando(q))
        q.Edit();
    const qint64 total = Centavos(q.FieldByName(QStringLiteral("VALOR"))) - Centavos(q.FieldByName(QStringLiteral("RESSARCIMENTO")));
    q.FieldByName(QStringLiteral("VALOR_TOTAL")).SetNumeric(Decimal(total));
}

void TF_ExportarDIEFDetImpostosDevidos::dbeValorExit() { CalculaValorTotal(); }

void TF_ExportarDIEFDetImpostosDevidos::dbeRessarcimentoExit() { CalculaValorTotal(); }

void TF_ExportarDIEFDetImpostosDevidos::B_GravaClick()
{
    // Stops before the base class starts saving, with a message that names the missing revenue.
    if (dbeReceita->text().trimmed().isEmpty()) {
        ui::MessageDlg(MensagemInformeReceitaDIEF, ui::MsgType::Information, ui::mbOK);
        dbeReceita->setFocus();
        ui::Abort();
    }
    // The check made while editing sees only what was stored by then, so the database's unique key
    // has the last word. Its violation is turned into the same duplicate message.
    try {
        TF_DetailGrid5::B_GravaClick();
    } catch (const sql::DatabaseError& e) {
        // The unique key of (assessment, revenue): another session stored the same code.
        if (e.SqlState() == u"23505")
            throw ui::Error(MensagemReceitaDuplicadaDIEF);
        // Any other database error goes on unchanged, with its type and state.
        throw;
    }
}
