/*
 * Builds the monthly DIME declaration as a fixed-width text file and provides the window that
 * gathers its options and typed lines. The window copies its choices and lists into a TOpcoesDIME;
 * TExecucaoDIME checks them, then, inside one transaction, turns stored statements and typed lines
 * into records collected in linhas_. Grava is the one way into that list, so line widths and the
 * line limit are enforced there. The file is written after the commit. Order matters: the company
 * key, grupo_ and totalQuadro46_ must be ready before the statements that use them, and records 98
 * and 99 come last because they count the others.
 */
#include "U_ExportacaoDIME.h"

#include "U_Funcoes.h"

#include "U_Fabricas.h"
#include "U_RetornoComum.h"
#include "U_TextoSQL.h"

#include "sql/DataSource.h"
#include "sql/Database.h"
#include "sql/Query.h"
#include "sql/Transaction.h"
#include "textfile/TextFile.h"
#include "ui/Controls.h"
#include "ui/DBGrid.h"
#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <map>
#include <optional>

using retornos::Texto;
using retornos::Valor;

namespace {

// Resource folder that TextoSQL searches for the statements. It is static because callers receive
// a reference to it.
const QStringList& Pastas()
{
    static const QStringList p{QStringLiteral(":/returns/sql/U_ExportacaoDIME")};
    return p;
}

// The layout allows no more lines than the five digits of its counts.
const int MaximoLinhas = 99999;



// Whether an amount rounds to more than 0 cents.
bool Positivo(const QVariant& valor)
{
    // The amount is judged after rounding to two decimals: 0.004 leaves nothing but zero digits
    // and counts as nothing, while 0.01 counts. A negative amount is not positive, whatever its
    // size.
    bool negativo = false;
    const QString digitos = DigitosDecimal(TextoDecimal(valor), 2, negativo);
    if (negativo)
        return false;
    // The digits are scanned as text instead of being converted, so the length of the amount
    // cannot overflow an integer.
    for (QChar c : digitos)
        if (c != u'0')
            return true;
    return false;
}

// A typed number rounded to an integer (half away from zero) in a zero-filled field; a negative
// number or one longer than the field is refused.
void Inteiro(TLinhaFixa& l, const QString& campo, const QVariant& valor, int tamanho)
{
    // An empty result from TextoDecimal marks text that is not a number. That is why callers first
    // pass a blank cell through TextoParaValor: blank becomes "0" and is accepted, while "abc" is
    // refused here.
    const QString decimal = TextoDecimal(valor);
    if (decimal.isEmpty())
        l.Recusa(campo, QStringLiteral("\"%1\" não é um valor numérico").arg(valor.toString()));
    bool negativo = false;
    // With zero decimals the digits are the rounded whole number, so 12.5 goes into the field as
    // 13. The sign comes back separately and has to be tested, because the digits alone would hide
    // it.
    const QString digitos = DigitosDecimal(decimal, 0, negativo);
    if (negativo)
        l.Recusa(campo, QStringLiteral("o número %1 é negativo").arg(decimal));
    l.Numero(campo, digitos, tamanho);
}

// Exact sum of two decimal texts (numeric columns and typed values).
QString Soma(const QString& a, const QString& b)
{
    // Scaled to 10^-6: the typed values carry at most four decimals, the columns two.
    auto escala = [](const QString& d) {
        // Each operand becomes a whole count of millionths, so the addition is done on integers
        // and no binary fraction can shift a cent. The sign is put back by hand because
        // DigitosDecimal returns it apart from the digits.
        bool negativo = false;
        const QString digitos = DigitosDecimal(d, 6, negativo);
        const qint64 n = digitos.toLongLong();
        return negativo ? -n : n;
    };
    const qint64 s = escala(a) + escala(b);
    // The sign is set aside before splitting, since both / and % would otherwise give negative
    // parts. The remainder is padded to six digits: 10.25 + 0.5 is 10750000, written "10.750000",
    // and a remainder of 50000 must read "050000", not "50000".
    const qint64 m = s < 0 ? -s : s;
    QString t = QString::number(m / 1000000) + u'.' + QString::number(m % 1000000).rightJustified(6, u'0');
    return s < 0 ? u'-' + t : t;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The run

TExecucaoDIME::TExecucaoDIME(sql::Database& banco, TOpcoesDIME opcoes) : banco_(banco), opcoes_(std::move(opcoes))
{
    // Makes the compiled-in statements available to TextoSQL when they are linked from a static
    // library. Repeating the call, as the window does too, has no further effect.
    Q_INIT_RESOURCE(returns_sql);
    inicio_ = QDate(opcoes_.v_Ano, opcoes_.v_Mes, 1);
    // The last day is found by stepping into the next month and one day back, so month lengths and
    // leap years need no table: 01/02/2024 becomes 01/03/2024, then 29/02/2024. An invalid year or
    // month leaves both dates invalid, and Executa refuses the run.
    fim_ = inicio_.isValid() ? inicio_.addMonths(1).addDays(-1) : QDate();
}

// Full line length by record type, used by Grava to check each finished line. It must change
// together with the field lengths in the matching Registro method. Type 20, for example, is 2 + 2
// + 11 + 50 = 65, and type 33 is 2 + 2 + 1 + 4 + 8 + 17 + 5 + 15 = 54.
int TExecucaoDIME::Largura(const QString& tipo)
{
    static const std::map<QString, int> larguras{
        {QStringLiteral("20"), 65}, {QStringLiteral("21"), 85}, {QStringLiteral("22"), 94}, {QStringLiteral("23"), 94},
        {QStringLiteral("24"), 24}, {QStringLiteral("25"), 24}, {QStringLiteral("26"), 24}, {QStringLiteral("30"), 24},
        {QStringLiteral("32"), 24}, {QStringLiteral("33"), 54}, {QStringLiteral("46"), 41}, {QStringLiteral("47"), 26},
        {QStringLiteral("49"), 91}, {QStringLiteral("50"), 108}, {QStringLiteral("51"), 24}, {QStringLiteral("80"), 24},
        {QStringLiteral("81"), 24}, {QStringLiteral("82"), 24}, {QStringLiteral("83"), 24}, {QStringLiteral("84"), 24},
        {QStringLiteral("98"), 9},  {QStringLiteral("99"), 14}};
    auto it = larguras.find(tipo);
    // An unlisted type has width 0, so a new record type needs an entry in the table before Grava
    // can check it properly.
    return it == larguras.end() ? 0 : it->second;
}

// Turns a null or blank typed cell into "0", so the field functions and Soma receive a number.
// Other text passes through unchanged, which leaves bad input to be refused with the name of its
// field.
QVariant TExecucaoDIME::TextoParaValor(const QVariant& campo)
{
    if (campo.isNull() || campo.toString().trimmed().isEmpty())
        return QStringLiteral("0");
    return campo;
}

// Loads a stored statement and binds the parameters it contains. One method can serve statements
// with different parameters because each value is set only when its name is present. The statement
// is not opened here.
void TExecucaoDIME::Prepara(sql::Query& q, const QString& nome) const
{
    // The test for the shared statements looks for the exact text "FROM entradas" or "FROM
    // saidas", so case and spacing in the stored SQL matter. The WITH clause is put in front of
    // the whole text, so a statement using these names must not begin with a WITH of its own.
    QString texto = TextoSQL(nome, Pastas());
    // The quadros of the books read their rows through the shared statements of inputs and outputs.
    if (texto.contains(QLatin1String("FROM entradas")) || texto.contains(QLatin1String("FROM saidas")))
        texto = QStringLiteral("WITH entradas AS (\n") + TextoSQL(QStringLiteral("Q_Entradas"), Pastas())
                + QStringLiteral("\n), saidas AS (\n") + TextoSQL(QStringLiteral("Q_Saidas"), Pastas())
                + QStringLiteral("\n)\n") + texto;
    // The final text has to be set before parameters are looked up: the shared statements may
    // bring parameters that the statement itself does not mention.
    q.SetSQL(texto);
    auto tem = [&q](const char* p) { return q.FindParam(QString::fromLatin1(p)) != nullptr; };
    if (tem("codigo_empresa"))
        q.ParamByName(QStringLiteral("codigo_empresa")).SetInteger(opcoes_.v_CodigoEmpresa);
    if (tem("id_apuracao_icms"))
        q.ParamByName(QStringLiteral("id_apuracao_icms")).SetInteger(opcoes_.v_idApuracaoIcms);
    if (tem("grupo")) {
        // The array parameter takes nullable elements, hence the copy into optionals. grupo_ is
        // filled by Executa, so a statement with this parameter must not be prepared before that.
        std::vector<std::optional<qint64>> codigos(grupo_.begin(), grupo_.end());
        q.ParamByName(QStringLiteral("grupo")).SetIntegerArray(codigos);
    }
    if (tem("data_inicial"))
        q.ParamByName(QStringLiteral("data_inicial")).SetDate(inicio_);
    if (tem("data_final"))
        q.ParamByName(QStringLiteral("data_final")).SetDate(fim_);
    if (tem("mes"))
        q.ParamByName(QStringLiteral("mes")).SetInteger(opcoes_.v_Mes);
    if (tem("ano"))
        q.ParamByName(QStringLiteral("ano")).SetInteger(opcoes_.v_Ano);
    // The producer's own entry: "FE" for quadros 01 and 03, "F" for quadro 49.
    if (tem("origem_produtor"))
        q.ParamByName(QStringLiteral("origem_produtor")).SetString(nome == u"Q_Tipo49" ? QStringLiteral("F") : QStringLiteral("FE"));
    // Passed as decimal text, so the exact sum made by Soma reaches the statement without going
    // through a floating-point number. Until Executa has added up quadro 46 the value is "0".
    if (tem("dcip"))
        q.ParamByName(QStringLiteral("dcip")).SetString(totalQuadro46_);
}

// Prepares and opens a statement, then restarts the progress at 0 with the row count as its
// maximum. Each database record therefore runs the bar from its beginning; records made from typed
// lines do not touch it.
void TExecucaoDIME::Abre(sql::Query& q, const QString& nome)
{
    Prepara(q, nome);
    q.Open();
    if (Progresso)
        Progresso(0, q.RecordCount());
}

// Reports the current row, so it is called inside the loop before q.Next().
void TExecucaoDIME::Avanca(const sql::Query& q)
{
    if (Progresso)
        Progresso(q.RecNo() + 1, q.RecordCount());
}

// Accepts a finished line into the declaration. Every Registro method ends here, directly or
// through Item, which makes this the place where width and line count are checked before anything
// reaches the file.
void TExecucaoDIME::Grava(const TLinhaFixa& linha)
{
    // The type is read back from the first two characters of the line itself, so a line must start
    // with its record type for the right width to be found.
    linha.ConfereTamanho(Largura(linha.Texto().left(2)));
    if (linhas_.size() >= std::size_t(MaximoLinhas))
        linha.Recusa(QStringLiteral("TIPO_REGISTRO"),
                     QStringLiteral("a declaração passaria de %1 linhas").arg(MaximoLinhas));
    linhas_.push_back(linha);
}

// Writes one item line: type, quadro, three-digit item and a 17-character amount, 2 + 2 + 3 + 17 =
// 24 in total. An amount that does not round to at least one cent gives no line, so a quadro with
// nothing to declare leaves no trace in the file.
void TExecucaoDIME::Item(const QString& tipo, const QString& quadro, const char* item, const QVariant& valor)
{
    if (!Positivo(valor))
        return;
    TLinhaFixa l(tipo, QStringLiteral("item %1").arg(QString::fromLatin1(item)));
    l.Literal(tipo).Literal(quadro).Literal(QString::fromLatin1(item));
    l.Valor(QStringLiteral("item %1").arg(QString::fromLatin1(item)), valor, 17);
    Grava(l);
}

// Runs the whole export. It throws on the first problem, and the target file is opened only after
// every record has been built and the transaction committed.
void TExecucaoDIME::Executa()
{
    // Both results are reset so that a second call on the same object starts from nothing instead
    // of adding to the earlier lines and total.
    linhas_.clear();
    totalQuadro46_ = QStringLiteral("0");
    if (!inicio_.isValid())
        throw ui::Error(QStringLiteral("O período %1/%2 da declaração não é válido.").arg(opcoes_.v_Mes).arg(opcoes_.v_Ano));
    // Checked here as well as in the window, so a caller that builds the options by itself gets
    // the same refusals before the database is used.
    ConfereEntradas(opcoes_);

    // One snapshot for the whole file, the IN-list rows of the run inside it.
    sql::Transaction transacao(banco_, banco_.TransactionOpen() ? sql::IsolationLevel::Default
                                                                : sql::IsolationLevel::RepeatableRead);
    // A closed assessment whose documents changed after closing gives no file.
    ConfereApuracaoFechada(banco_, opcoes_.v_idApuracaoIcms);
    // The key row and the group come before ConfereDocumentos because that method already prepares
    // a statement, and Prepara binds grupo_ as it stands at that moment.
    GravaChave1();
    grupo_ = retornos::GrupoInscricao(banco_, opcoes_.v_CodigoEmpresa);
    ConfereDocumentos();

    // Added up ahead of the records because Prepara hands this total to any statement with the
    // dcip parameter. Registro46 makes the same sum again for its own total line.
    for (const TLinhaQuadro46& q : opcoes_.Quadro46)
        totalQuadro46_ = Soma(totalQuadro46_, TextoDecimal(TextoParaValor(q.VALOR)));
    // The order of these calls is the order of the lines in the file, since each method appends to
    // linhas_.
    Registro20();
    Registro21();
    Registro22();
    Registro23();
    Registro24();
    Registro25();
    Registro26();
    Registro30();
    // A company that is no tax substitute has no quadro 11.
    if (opcoes_.SUBSTITUTO_TRIBUTARIO != 2)
        Registro32();
    Registro33();
    Registro46();
    Registro47();
    Registro49();
    Registro50();
    Registro51();
    if (opcoes_.DeclaracaoAnual)
        Registros80a84();
    // Must stay the last record: it counts the lines collected so far, and a line added afterwards
    // would make both counts wrong.
    Registro98e99();
    // The commit comes before the file, so an error in any record leaves the existing target
    // untouched. If writing the file fails, the committed database rows stay.
    transacao.Commit();
    GravaArquivo();
}

// Checks the options alone, without a database, so the window can call it before looking for the
// connection. The annual mark and the annual lines must agree in both directions: a mark without
// lines is refused, and so are lines without the mark.
void TExecucaoDIME::ConfereEntradas(const TOpcoesDIME& o)
{
    // One line in any of the annual quadros is enough; the others may be empty.
    bool algumaLinha = false;
    for (const auto& quadro : o.Anual)
        algumaLinha = algumaLinha || !quadro.empty();
    if (o.DeclaracaoAnual && !algumaLinha)
        throw ui::Error(MensagemAnualVaziaDIME);
    if (!o.DeclaracaoAnual && algumaLinha)
        throw ui::Error(MensagemAnualSemMarcaDIME);
    // The due dates are checked before anything else is read or written.
    for (const TLinhaQuadro12& q : o.Quadro12)
        if (!QDate::fromString(q.DATA.trimmed(), QStringLiteral("dd/MM/yyyy")).isValid())
            throw ui::Error(MensagemVencimentoDIME);
}

// Stores the company of this run under key 1. Deleting first means that a repeated run replaces
// the earlier row instead of adding to it or colliding with it.
void TExecucaoDIME::GravaChave1()
{
    sql::Query q(banco_);
    q.SetSQL(QStringLiteral("DELETE FROM torva.clausula_in WHERE chave = 1"));
    q.ExecSQL();
    q.SetSQL(QStringLiteral("INSERT INTO torva.clausula_in (chave, numero) VALUES (1, :empresa)"));
    q.ParamByName(QStringLiteral("empresa")).SetInteger(opcoes_.v_CodigoEmpresa);
    q.ExecSQL();
}

// Refuses the run when items of the month have no CFOP, the code that the per-CFOP records are
// labelled with. It needs the key row and grupo_ to be in place.
void TExecucaoDIME::ConfereDocumentos()
{
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_SemCfop"));
    q.Open();
    if (q.IsEmpty())
        return;
    // The offending documents are gathered into one message, so the user can correct them together
    // instead of meeting them one run at a time.
    QStringList documentos;
    for (; !q.Eof(); q.Next())
        documentos << QStringLiteral("%1: empresa %2, nota %3, série %4")
                          .arg(Texto(q, "LADO"), Texto(q, "CODIGO_EMPRESA"), Texto(q, "DOCUMENTO").trimmed(),
                               Texto(q, "SERIE").trimmed());
    throw ui::Error(QStringLiteral("Há itens sem CFOP nos documentos do mês. Informe o CFOP antes de gerar a DIME:\n")
                    + documentos.join(u'\n'));
}

void TExecucaoDIME::GravaArquivo()
{
    // Written beside the target first; the target changes only when every line is there.
    textfile::Writer arquivo(opcoes_.v_caminhoArquivo, textfile::Unmappable::Replace);
    for (const TLinhaFixa& l : linhas_)
        arquivo.Write(l.Linha());
    // Until this call the lines are held beside the target; an exception in the loop above leaves
    // the target as it was.
    arquivo.Commit();
}

// ---- the records ----

void TExecucaoDIME::Registro20()
{
    sql::Query q(banco_);
    Abre(q, QStringLiteral("Q_Tipo20"));
    // The counter only labels the line in error messages; it is not written to the file.
    for (int n = 1; !q.Eof(); q.Next(), ++n) {
        Avanca(q);
        TLinhaFixa l(QStringLiteral("20"), QStringLiteral("contador %1").arg(n));
        l.Literal(u"20").Literal(u"  ");
        // Cut to eleven characters after trimming, so leading blanks do not use up places of the
        // field.
        l.Numero(QStringLiteral("CPF_CONTADOR"), Texto(q, "CPF_CONTADOR").trimmed().left(11), 11);
        l.Texto(QStringLiteral("NOME_CONTADOR"), Texto(q, "NOME_CONTADOR"), 50, ExcessoTexto::Corta);
        Grava(l);
    }
}

// Writes the identification line with the chosen options. The lengths are 2 + 2 + 9 + 50 + 6,
// eleven one-digit codes and 5, which gives 85. When the statement returns several companies, they
// all receive the same options and number of workers.
void TExecucaoDIME::Registro21()
{
    sql::Query q(banco_);
    Abre(q, QStringLiteral("Q_Tipo21"));
    for (; !q.Eof(); q.Next()) {
        Avanca(q);
        TLinhaFixa l(QStringLiteral("21"), QStringLiteral("empresa %1").arg(Texto(q, "CODIGO_EMPRESA")));
        l.Literal(u"21").Literal(u"00");
        l.Numero(QStringLiteral("INSCRICAO_ESTADUAL"), Texto(q, "INSCRICAO_ESTADUAL").left(9), 9);
        l.Texto(QStringLiteral("RAZAO_SOCIAL"), Texto(q, "RAZAO_SOCIAL"), 50, ExcessoTexto::Corta);
        // The period is the month of the first day, so March 2024 is written as 032024.
        l.Data(QStringLiteral("PERIODO_REFERENCIA"), inicio_, QStringLiteral("MMyyyy"));
        // The order of this array is the order of the digits in the line, and it differs from the
        // order of the groups in the window. The names serve as field labels in messages. Swapping
        // two entries would still give a line of the right width, so no check would notice it.
        const std::pair<const char*, int> opcoes[] = {
            {"TIPO_DECLARACAO", opcoes_.TIPO_DECLARACAO},
            {"REGIME_APURACAO", opcoes_.REGIME_APURACAO},
            {"PORTE_EMPRESA", opcoes_.PORTE_EMPRESA},
            {"APURACAO_CONSOLIDADA", opcoes_.APURACAO_CONSOLIDADA},
            {"APURACAO_CENTRALIZADA", opcoes_.APURACAO_CENTRALIZADA},
            {"TRANSFERENCIA_CREDITO", opcoes_.TRANSFERENCIA_CREDITO},
            {"CREDITOS_PRESUMIDOS", opcoes_.CREDITOS_PRESUMIDOS},
            {"CREDITOS_INCENTIVOS_FISCAIS", opcoes_.CREDITOS_INCENTIVOS_FISCAIS},
            {"MOVIMENTO", opcoes_.MOVIMENTO},
            {"SUBSTITUTO_TRIBUTARIO", opcoes_.SUBSTITUTO_TRIBUTARIO},
            {"ESCRITA_CONTABIL", opcoes_.ESCRITA_CONTABIL}};
        for (const auto& [campo, codigo] : opcoes)
            l.Numero(QString::fromLatin1(campo), codigo, 1);
        // The sign is dropped, so -5 would be written as 00005. The window itself offers 1 to
        // 99999, the range that fits the five digits.
        l.Numero(QStringLiteral("QUANTIDADE_TRABALHADORES"), std::abs(opcoes_.QUANTIDADE_TRABALHADORES), 5);
        Grava(l);
    }
}

namespace {

// The five amounts of a per-CFOP line (quadros 01 and 02).
void Valores(TLinhaFixa& l, sql::Query& q, const char* imposto)
{
    // These five amounts take 5 x 17 = 85 characters; with type, quadro and the five-character
    // CFOP they make the 94 of types 22 and 23. Zero amounts are written too, because each one has
    // a fixed place in the line.
    l.Valor(QStringLiteral("VALOR_CONTABIL"), Valor(q, "VALOR_CONTABIL"), 17);
    l.Valor(QStringLiteral("BASE_CALCULO"), Valor(q, "BASE_CALCULO"), 17);
    // The tax column is the one difference between the two callers: IMPOSTO_CREDITADO for inputs
    // and IMPOSTO_DEBITADO for outputs. The name selects the column and also labels the field in
    // messages.
    l.Valor(QString::fromLatin1(imposto).toUpper(), Valor(q, imposto), 17);
    l.Valor(QStringLiteral("ISENTAS"), Valor(q, "ISENTAS"), 17);
    l.Valor(QStringLiteral("OUTRAS"), Valor(q, "OUTRAS"), 17);
}

}  // namespace

void TExecucaoDIME::Registro22()
{
    sql::Query q(banco_);
    Abre(q, QStringLiteral("Q_Tipo22"));
    for (; !q.Eof(); q.Next()) {
        Avanca(q);
        TLinhaFixa l(QStringLiteral("22"),
                     QStringLiteral("CFOP %1, empresa %2").arg(Texto(q, "CFOP"), Texto(q, "CODIGO_EMPRESA")));
        l.Literal(u"22").Literal(u"01");
        // Four characters of the code go into a field of five, so 1102 is written as 01102.
        l.Numero(QStringLiteral("CODIGO_NATUREZA_OPERACAO"), Texto(q, "CFOP").left(4), 5);
        Valores(l, q, "IMPOSTO_CREDITADO");
        Grava(l);
    }
}

void TExecucaoDIME::Registro23()
{
    sql::Query q(banco_);
    Abre(q, QStringLiteral("Q_Tipo23"));
    for (; !q.Eof(); q.Next()) {
        Avanca(q);
        TLinhaFixa l(QStringLiteral("23"),
                     QStringLiteral("CFOP %1, empresa %2").arg(Texto(q, "CFOP"), Texto(q, "CODIGO_EMPRESA")));
        l.Literal(u"23").Literal(u"02");
        // Same rule as in record 22: four characters in a zero-filled field of five, so 5102
        // becomes 05102.
        l.Numero(QStringLiteral("CFOP"), Texto(q, "CFOP").left(4), 5);
        Valores(l, q, "IMPOSTO_DEBITADO");
        Grava(l);
    }
}

void TExecucaoDIME::Registro24()
{
    sql::Query q(banco_);
    Abre(q, QStringLiteral("Q_Tipo24"));
    const QString t = QStringLiteral("24"), quadro = QStringLiteral("03");
    for (; !q.Eof(); q.Next()) {
        Avanca(q);
        // The statement marks the row of inputs with 1; any other value is treated as the outputs.
        const bool entradas = q.FieldByName(QStringLiteral("LINHA")).AsInteger() == 1;
        // The first row of the table holds the items for inputs, the second those for outputs, in
        // the order of the columns below. The third column, for example, gives item 030 when LINHA
        // is 1 and item 080 otherwise.
        const char* itens[2][5] = {{"010", "020", "030", "040", "050"}, {"060", "070", "080", "090", "100"}};
        // IMPOSTO_CREDITADO is read for both rows, so the statement has to deliver the tax of the
        // outputs under that name as well.
        const char* colunas[] = {"VALOR_CONTABIL", "BASE_CALCULO", "IMPOSTO_CREDITADO", "ISENTAS", "OUTRAS"};
        for (int i = 0; i < 5; ++i)
            Item(t, quadro, itens[entradas ? 0 : 1][i], Valor(q, colunas[i]));
    }
}

// Quadro 04, the debits. The subtotal comes from the statement and is not added up here, so it is
// consistent with the items only as far as the statement makes it so.
void TExecucaoDIME::Registro25()
{
    sql::Query q(banco_);
    Abre(q, QStringLiteral("Q_Tipo25"));
    const QString t = QStringLiteral("25"), quadro = QStringLiteral("04");
    for (; !q.Eof(); q.Next()) {
        Avanca(q);
        Item(t, quadro, "010", Valor(q, "DEBITOS_SAIDAS"));
        Item(t, quadro, "050", Valor(q, "ESTORNO_CREDITO"));
        Item(t, quadro, "070", Valor(q, "VALOR_OUTROS_DEBITOS"));
        Item(t, quadro, "990", Valor(q, "SUBTOTAL_DEBITOS"));
    }
}

// Quadro 05, the credits. As in quadro 04, the subtotal 990 is taken from the statement, and items
// without a positive amount are left out by Item.
void TExecucaoDIME::Registro26()
{
    sql::Query q(banco_);
    Abre(q, QStringLiteral("Q_Tipo26"));
    const QString t = QStringLiteral("26"), quadro = QStringLiteral("05");
    for (; !q.Eof(); q.Next()) {
        Avanca(q);
        Item(t, quadro, "010", Valor(q, "SALDO_CREDOR_PERIODO_ANTERIOR"));
        Item(t, quadro, "020", Valor(q, "VALOR_ENTRADA"));
        Item(t, quadro, "070", Valor(q, "OUTROS_ESTORNOS"));
        Item(t, quadro, "160", Valor(q, "OUTROS_CREDITOS"));
        Item(t, quadro, "990", Valor(q, "SUBTOTAL_CREDITOS"));
    }
}

// Quadro 09, the settlement of debits against credits. Since Item leaves out amounts that are not
// positive, a debtor or creditor balance of 0 simply has no line.
void TExecucaoDIME::Registro30()
{
    sql::Query q(banco_);
    Abre(q, QStringLiteral("Q_Tipo30"));
    const QString t = QStringLiteral("30"), quadro = QStringLiteral("09");
    for (; !q.Eof(); q.Next()) {
        Avanca(q);
        Item(t, quadro, "010", Valor(q, "SUBTOTAL_DEBITOS"));
        Item(t, quadro, "040", Valor(q, "TOTAL_DEBITOS"));
        Item(t, quadro, "075", Valor(q, "CREDITO_DCIP"));
        Item(t, quadro, "050", Valor(q, "SUBTOTAL_CREDITOS"));
        Item(t, quadro, "080", Valor(q, "TOTAL_CREDITOS"));
        Item(t, quadro, "120", Valor(q, "SALDO_DEVEDOR"));
        Item(t, quadro, "999", Valor(q, "IMPOSTO_RECOLHER"));
        // Items 140 and 190 carry the same column, so they appear together or not at all.
        Item(t, quadro, "140", Valor(q, "SALDO_CREDOR"));
        Item(t, quadro, "190", Valor(q, "SALDO_CREDOR"));
        Item(t, quadro, "998", Valor(q, "SALDO_CREDOR_TRANSPORTAR"));
    }
}

void TExecucaoDIME::Registro32()
{
    sql::Query q(banco_);
    Abre(q, QStringLiteral("Q_Tipo32"));
    const QString t = QStringLiteral("32"), quadro = QStringLiteral("11");
    for (; !q.Eof(); q.Next()) {
        Avanca(q);
        // The list fixes both the items and their order in the file, 999 before 998 included.
        // Every item needs a column named ITEM_ plus its number in the statement, so a new item
        // has to be added in both places.
        for (const char* item : {"010", "020", "030", "040", "050", "060", "070", "080", "090", "100", "110", "120",
                                 "130", "140", "150", "155", "160", "999", "998"})
            Item(t, quadro, item, Valor(q, (std::string("ITEM_") + item).c_str()));
    }
}

// Writes the typed payments of quadro 12. Unlike the lines made by Item, a line with amount 0 is
// written too, and blank cells become 0 so that the fixed width of 54 holds.
void TExecucaoDIME::Registro33()
{
    int n = 0;
    for (const TLinhaQuadro12& q : opcoes_.Quadro12) {
        TLinhaFixa l(QStringLiteral("33"), QStringLiteral("quadro 12, linha %1").arg(++n));
        l.Literal(u"33").Literal(u"12");
        // One digit always, also for origin 0: the line keeps its width.
        Inteiro(l, QStringLiteral("ORIGEM"), TextoParaValor(q.ORIGEM), 1);
        Inteiro(l, QStringLiteral("CODIGO_RECEITA"), TextoParaValor(q.CODIGO_RECEITA), 4);
        // ConfereEntradas has already parsed the same text with the same format, so the date is
        // valid here. 10/04/2024 is written as 10042024.
        l.Data(QStringLiteral("DATA"), QDate::fromString(q.DATA.trimmed(), QStringLiteral("dd/MM/yyyy")),
               QStringLiteral("ddMMyyyy"));
        l.Valor(QStringLiteral("VALOR"), TextoParaValor(q.VALOR), 17);
        Inteiro(l, QStringLiteral("CLASSE"), TextoParaValor(q.CLASSE), 5);
        Inteiro(l, QStringLiteral("ACORDO"), TextoParaValor(q.ACORDO), 15);
        Grava(l);
    }
}

// Writes the typed lines of quadro 46, numbered from 001 in list order, followed by their total.
// The sum is kept as exact decimal text by Soma.
void TExecucaoDIME::Registro46()
{
    int n = 0;
    QString total = QStringLiteral("0");
    for (const TLinhaQuadro46& q : opcoes_.Quadro46) {
        TLinhaFixa l(QStringLiteral("46"), QStringLiteral("quadro 46, linha %1").arg(++n));
        l.Literal(u"46").Literal(u"46");
        l.Numero(QStringLiteral("SEQUENCIAL"), n, 3);
        Inteiro(l, QStringLiteral("IDENT_COD_REG"), TextoParaValor(q.IDENT_COD_REG), 15);
        l.Valor(QStringLiteral("VALOR"), TextoParaValor(q.VALOR), 17);
        Inteiro(l, QStringLiteral("ORIGEM"), TextoParaValor(q.ORIGEM), 2);
        total = Soma(total, TextoDecimal(TextoParaValor(q.VALOR)));
        Grava(l);
    }
    // An empty list, or one that adds up to nothing, gets no total line.
    if (Positivo(total)) {
        TLinhaFixa l(QStringLiteral("46"), QStringLiteral("total"));
        // The total has the same layout as the lines above it: 990 stands in the place of the
        // sequence number, fifteen zeros in that of the identification and 00 in that of the
        // origin. That keeps the width at 2 + 2 + 3 + 15 + 17 + 2 = 41.
        l.Literal(u"46").Literal(u"46").Literal(u"990").Literal(u"000000000000000");
        l.Valor(QStringLiteral("total"), total, 17);
        l.Literal(u"00");
        Grava(l);
    }
}

// Same pattern as quadro 46 without a sequence number: the counter only labels messages, and each
// line holds a municipality code and an amount.
void TExecucaoDIME::Registro47()
{
    int n = 0;
    QString total = QStringLiteral("0");
    for (const TLinhaQuadro47& q : opcoes_.Quadro47) {
        TLinhaFixa l(QStringLiteral("47"), QStringLiteral("quadro 47, linha %1").arg(++n));
        l.Literal(u"47").Literal(u"47");
        Inteiro(l, QStringLiteral("COD_MUNICIPIO"), TextoParaValor(q.COD_MUNICIPIO), 5);
        l.Valor(QStringLiteral("VALOR_COMPRA"), TextoParaValor(q.VALOR_COMPRA), 17);
        total = Soma(total, TextoDecimal(TextoParaValor(q.VALOR_COMPRA)));
        Grava(l);
    }
    if (Positivo(total)) {
        TLinhaFixa l(QStringLiteral("47"), QStringLiteral("total"));
        // 99999 takes the place of the municipality code in the total line, so the width stays at
        // 2 + 2 + 5 + 17 = 26.
        l.Literal(u"47").Literal(u"47").Literal(u"99999");
        l.Valor(QStringLiteral("total"), total, 17);
        Grava(l);
    }
}

// Shared by records 49 and 50: one line per state and a closing TT line. The type also names the
// statement (49 opens Q_Tipo49) and is repeated as the number of the quadro. Both lists of columns
// must have the same length, otherwise the TT line would differ in width from the state lines.
// With five columns the width is 6 + 5 x 17 = 91, with six it is 108.
void TExecucaoDIME::PorEstado(const QString& tipo, const QStringList& colunas, const QStringList& totais)
{
    sql::Query q(banco_);
    Abre(q, QStringLiteral("Q_Tipo") + tipo);
    QVariantList total;
    for (; !q.Eof(); q.Next()) {
        Avanca(q);
        const QString uf = Texto(q, "SIGLA_ESTADO").trimmed();
        TLinhaFixa l(tipo, QStringLiteral("UF %1").arg(uf));
        l.Literal(tipo).Literal(tipo);
        // Checked explicitly because a one-letter or empty state would otherwise depend on how the
        // text field treats a short value.
        if (uf.size() != 2)
            l.Recusa(QStringLiteral("SIGLA_ESTADO"), QStringLiteral("a UF \"%1\" não tem duas letras").arg(uf));
        l.Texto(QStringLiteral("SIGLA_ESTADO"), uf, 2);
        for (const QString& c : colunas)
            l.Valor(c, q.FieldByName(c).IsNull() ? QVariant() : q.FieldByName(c).Value(), 17);
        Grava(l);
        // The totals are not added up here. The statement supplies them as columns beside the
        // state amounts, and clearing on each pass keeps those of the last row.
        total.clear();
        for (const QString& c : totais)
            total << (q.FieldByName(c).IsNull() ? QVariant() : q.FieldByName(c).Value());
    }
    // No row means no totals either, so a month without movement between states gives no TT line.
    if (total.isEmpty())
        return;
    TLinhaFixa l(tipo, QStringLiteral("TT"));
    l.Literal(tipo).Literal(tipo).Literal(u"TT");
    for (int i = 0; i < totais.size(); ++i)
        l.Valor(totais[i], total[i], 17);
    Grava(l);
}

// Operations by state of quadro 49. The second list follows the first position by position: each
// total column must stand where its state column does.
void TExecucaoDIME::Registro49()
{
    PorEstado(QStringLiteral("49"),
              {QStringLiteral("VALOR_CONTABIL"), QStringLiteral("VALOR_BASE_CALCULO"), QStringLiteral("VALOR_OUTRAS"),
               QStringLiteral("VALOR_SUBST_TRIB_PETR_ENERGIA"), QStringLiteral("VALOR_SUBST_OUTROS_PROD")},
              {QStringLiteral("TOTAL_VALOR_CONTABIL"), QStringLiteral("TOTAL_VALOR_BASE_CALCULO"),
               QStringLiteral("TOTAL_VALOR_OUTRAS"), QStringLiteral("TOTAL_VALOR_ST_PETR_ENERGIA"),
               QStringLiteral("TOTAL_VALOR_SUBST_OUTROS_PROD")});
}

// Operations by state of quadro 50, with six amounts instead of five. The contributor and
// non-contributor columns alternate in both lists and have to keep the same order in each.
void TExecucaoDIME::Registro50()
{
    PorEstado(QStringLiteral("50"),
              {QStringLiteral("VALOR_CONTABIL_NAO_CONTR"), QStringLiteral("VALOR_CONTABIL_CONTR"),
               QStringLiteral("BASE_CALCULO_NAO_CONTR"), QStringLiteral("BASE_CALCULO_CONTR"), QStringLiteral("OUTRAS"),
               QStringLiteral("ICMSST")},
              {QStringLiteral("TOTAL_VALOR_CONT_NAO_CONTR"), QStringLiteral("TOTAL_VALOR_CONTABIL_CONTR"),
               QStringLiteral("TOTAL_BASE_CALCULO_NAO_CONTR"), QStringLiteral("TOTAL_BASE_CALCULO_CONTR"),
               QStringLiteral("TOTAL_OUTRAS"), QStringLiteral("TOTAL_ICMSST")});
}

void TExecucaoDIME::Registro51()
{
    sql::Query q(banco_);
    Abre(q, QStringLiteral("Q_Tipo51"));
    const QString t = QStringLiteral("51");
    for (; !q.Eof(); q.Next()) {
        Avanca(q);
        // File order of quadro 51, with 980 between 050 and 060. As in record 32, each number must
        // match an ITEM_ column of the statement.
        for (const char* item : {"010", "020", "030", "040", "050", "980", "060", "070", "080", "090", "990"})
            Item(t, t, item, Valor(q, (std::string("ITEM_") + item).c_str()));
    }
}

// Writes the five annual quadros from the typed lists. Index 0 is quadro 80 and index 4 is quadro
// 84, so the position in Anual decides the record type. Executa calls this only for an annual
// declaration, for which ConfereEntradas has required at least one line.
void TExecucaoDIME::Registros80a84()
{
    for (int i = 0; i < 5; ++i) {
        const QString tipo = QString::number(80 + i);
        int n = 0;
        for (const TLinhaAnual& a : opcoes_.Anual[std::size_t(i)]) {
            // Every typed line is written, an amount of 0 and a code outside the table too.
            TLinhaFixa l(tipo, QStringLiteral("quadro %1, linha %2").arg(tipo).arg(++n));
            l.Literal(tipo).Literal(tipo);
            Inteiro(l, QStringLiteral("ITEM"), TextoParaValor(a.ITEM), 3);
            l.Valor(QStringLiteral("CONTEUDO"), TextoParaValor(a.CONTEUDO), 17);
            Grava(l);
        }
    }
}

void TExecucaoDIME::Registro98e99()
{
    // Taken before record 98 is stored, so it counts the records in front of it. With 120 lines
    // collected, 98 states 120, while 99 states 122 because it includes both closing lines.
    const qint64 antes = qint64(linhas_.size());
    TLinhaFixa l98(QStringLiteral("98"));
    l98.Literal(u"98").Literal(u"  ").Numero(QStringLiteral("QUANTIDADE_REGISTROS"), antes, 5);
    Grava(l98);
    TLinhaFixa l99(QStringLiteral("99"));
    l99.Literal(u"99").Literal(u"  ").Numero(QStringLiteral("QUANTIDADE_REGISTROS"), antes + 2, 5);
    l99.Literal(u"00001");
    Grava(l99);
}

// ---------------------------------------------------------------------------------------------
// The window

namespace {

// Description of one radio group. itens and codigos run in parallel, so the text at an index
// belongs to the code at the same index.
struct Grupo {
    const char* nome;
    const char* titulo;
    QStringList itens;
    // The codes written to the declaration. They need not be consecutive, which is why the
    // selected index cannot be used in their place.
    QList<int> codigos;
    int padrao;  // the default code
};

ui::RadioGroup* CriaGrupo(QWidget* pai, const Grupo& g)
{
    auto* r = new ui::RadioGroup(pai, QString::fromLatin1(g.nome), QString::fromUtf8(g.titulo), g.itens);
    // The default is given as a code and converted to its position. It must be one of the codes:
    // otherwise indexOf gives -1 and nothing is selected.
    r->SetItemIndex(int(g.codigos.indexOf(g.padrao)));
    // The codes travel with the control, so Codigo can translate the selection later without
    // knowing which group it was given.
    r->setProperty("codigos", QVariant::fromValue(g.codigos));
    return r;
}

// Translates the selected position into its code. With the codes 2, 3, 7 and 9, the third choice
// has index 2 and gives 7.
int Codigo(const ui::RadioGroup* r)
{
    const QList<int> codigos = r->property("codigos").value<QList<int>>();
    const int i = r->ItemIndex();
    // Without a selection the first code is used, and an empty list of codes gives 0.
    return i >= 0 && i < codigos.size() ? codigos[i] : codigos.value(0);
}

}  // namespace

namespace {

// The annual quadros' item tables, in the order the description list shows them.
const std::array<std::vector<TItemAnual>, 5> ItensAnuais{{
    {{10, "Resumo no inicio de exercicio"}, {20, "Estoque no fim do exercicio "}, {30, "Receita de vendas o serviços "}},
    {{110, "(=) Circulante"},
     {111, "(+) Disponibilidades"},
     {113, "(+) Contas a Receber do Circulante"},
     {121, "(+) Estoque de Mercadorias e Matéria-Prima"},
     {123, "(+) Outros Estoques"},
     {128, "(+) Outras Contas do Ativo Circulante"},
     {130, "(=) Realizável a longo prazo"},
     {131, "(+) Contas a Receber do Realizável"},
     {148, "(+) Outras Contas do Realizável"},
     {150, "(=) Permanente"},
     {151, "(+) Investimentos"},
     {155, "(+) Imobilizado (Líquido)"},
     {157, "(+) Diferido"},
     {199, "(=) Total Geral do Ativo"}},
    {{210, "(=) Circulante"},
     {211, "(+) Fornecedores"},
     {213, "(+) Empréstimos e Financiamentos"},
     {215, "(+) Outras Contas do Passivo Circulante"},
     {230, "(=) Exigível a Longo Prazo"},
     {240, "(=) Resultados de Exercícios Futuros"},
     {269, "(=) Passivo a Descoberto"},
     {270, "(=) Patrimônio Líquido"},
     {271, "(+) Capital Social"},
     {278, "(+) Outras Contas do Patrimônio Líquido"},
     {279, "(-) Outras Contas do Patrimônio Líquido (de valor negativo)"},
     {299, "(=) Total Geral do Passivo"}},
    {{310, "(+) Receita Bruta Vendas/Serviços"},
     {311, "(-) Deduções da Receita Bruta"},
     {320, "(=) Receita Líquida Vendas/Serviços"},
     {323, "(-) Custo da Mercadoria ou Produtos Vendida(os) ou dos Serviços Prestados"},
     {330, "(=) Lucro Bruto"},
     {331, "(=) Prejuízo Bruto"},
     {333, "(+) Outras Receitas Operacionais"},
     {335, "(-) Despesas Operacionais"},
     {340, "(=) Lucro Operacional"},
     {341, "(=) Prejuízo Operacional"},
     {343, "(+) Receitas não Operacionais"},
     {345, "(-) Despesas não Operacionais"},
     {350, "(=) Resultado antes do I.R. e da Contribuição Social"},
     {351, "(=) Resultado Negativo antes do I.R. e da Contribuição Social"},
     {353, "(-) Provisão para o I.R. e para a Contribuição Social"},
     {360, "(=) Resultado após o I.R. e a Contribuição Social"},
     {361, "(=) Resultado Negativo após o I.R. e a Contribuição Social"},
     {363, "(-) Participações e Contribuições"},
     {398, "(=) Prejuízo do Exercício"},
     {399, "(=) Lucro do Exercício"}},
    {{411, "(+) Pró-Labore"},
     {412, "(+) Comissões, Salários, Ordenados"},
     {431, "(+) Combustíveis e Lubrificantes"},
     {421, "(+) Encargos Sociais"},
     {422, "(+) Tributos Federais"},
     {423, "(+) Tributos Estaduais"},
     {424, "(+) Tributos Municipais"},
     {432, "(+) Água e Telefone"},
     {433, "(+) Energia Elétrica"},
     {441, "(+) Aluguéis"},
     {451, "(+) Serviços Profissionais"},
     {442, "(+) Seguros"},
     {443, "(+) Fretes e Carretos"},
     {461, "(+) Despesas Financeiras"},
     {498, "(+) Outras Despesas"},
     {499, "(=) Total"}},
}};

const QString MensagemDescartaAnual = QStringLiteral(
    "Os lançamentos da Declaração Complementar Anual serão excluídos. Deseja desmarcar a declaração?");

// A typed list: a query selecting no row whose lines stay in its cache.
std::unique_ptr<sql::Query> Lista(const QString& nome)
{
    auto q = std::make_unique<sql::Query>();
    q->SetSQL(TextoSQL(nome, Pastas()));
    // Lines that are posted stay in memory with the query, so what the user types is not written
    // to the database, and closing the query drops it.
    q->SetCachedUpdates(true);
    return q;
}

// Ends a pending edit as moving to the first line would: a line being typed is stored, an
// untouched new line is dropped.
void EncerraEdicao(sql::Query& q)
{
    if (!q.Active())
        return;
    // The state alone cannot tell a blank line from a typed one, so Modified decides. Posting an
    // untouched line would put an empty row into the declaration, where its blank cells would be
    // written as zeros.
    if (q.State() == sql::DataSetState::Insert && !q.Modified())
        q.Cancel();
    else if (q.State() == sql::DataSetState::Edit || q.State() == sql::DataSetState::Insert)
        q.Post();
}

// A null field is returned as an empty QVariant, which TextoParaValor later reads as 0.
QVariant Campo(sql::Query& q, const char* nome)
{
    sql::Field& f = q.FieldByName(QString::fromLatin1(nome));
    return f.IsNull() ? QVariant() : f.Value();
}

}  // namespace

// Any index outside 0 to 4 gives an empty list, so PageControl3Change can pass a current index of
// -1 without testing it first. The returned reference stays valid because both vectors are static.
const std::vector<TItemAnual>& ItensAnuaisDIME(int quadro)
{
    static const std::vector<TItemAnual> nenhum;
    return quadro >= 0 && quadro < 5 ? ItensAnuais[std::size_t(quadro)] : nenhum;
}

// Builds the whole window in code and opens the lists at the end. Month and year come from the
// initial date alone; the last day of the period is worked out later by TExecucaoDIME.
TF_ExportacaoDIME::TF_ExportacaoDIME(QWidget* AOwner, int CodigoEmpresa, qint64 IdApuracao, const QDate& dataInicial,
                                     const QDate&, const QString& caminhoArquivo)
    : TF_Print_Form5(AOwner), v_CodigoEmpresa(CodigoEmpresa), v_idApuracaoIcms(IdApuracao),
      v_Mes(dataInicial.month()), v_Ano(dataInicial.year()), v_caminhoArquivo(caminhoArquivo.trimmed())
{
    Q_INIT_RESOURCE(returns_sql);
    const QString titulo = QStringLiteral("Declaração de Informações do ICMS e Movimento Econômico");
    setObjectName(QStringLiteral("F_ExportacaoDIME"));
    SetCaption(titulo);
    B_Visualiza->SetCaption(QStringLiteral("&Gerar Arquivo"));
    B_Imprime->setVisible(false);

    auto* raiz = new QVBoxLayout(ClientArea);
    auto* tipo = new ui::GroupBox(ClientArea, QStringLiteral("GB_Tipo"), QStringLiteral("Tipo"));
    auto* linhaTipo = new QHBoxLayout(tipo);
    CheckBox1 = new ui::CheckBox(tipo, QStringLiteral("CheckBox1"), QStringLiteral("Declaração ICMS"));
    // Ticked, disabled and hidden: the ICMS declaration is a fixed part of the file, so the user
    // gets no choice here.
    CheckBox1->SetChecked(true);
    CheckBox1->setEnabled(false);
    CheckBox1->setVisible(false);
    CheckBox2 = new ui::CheckBox(tipo, QStringLiteral("CheckBox2"), QStringLiteral("Declaração Complementar Anual  "));
    linhaTipo->addWidget(CheckBox2);
    linhaTipo->addWidget(CheckBox1);
    linhaTipo->addStretch();
    raiz->addWidget(tipo);

    PageControl1 = new ui::PageControl(ClientArea, QStringLiteral("PageControl1"));
    TS_DeclaracaoICMS = PageControl1->AddPage(QStringLiteral("TS_DeclaracaoICMS"), QStringLiteral("Declaração de ICMS"));
    TS_DeclaracaoAnual =
        PageControl1->AddPage(QStringLiteral("TS_DeclaracaoAnual"), QStringLiteral("Declaração Complementar Anual"));
    raiz->addWidget(PageControl1, 1);

    auto* folhaICMS = new QVBoxLayout(TS_DeclaracaoICMS);
    auto* grade = new QGridLayout();
    QWidget* pagina = TS_DeclaracaoICMS;
    RG_TipoDeclaracao = CriaGrupo(pagina, {"RG_TipoDeclaracao", "Tipo de Declaração",
                                           {QStringLiteral("1 - Normal"), QStringLiteral("2 - Encerramento de Atividades"),
                                            QStringLiteral("3 - Saída do Regime de Estimativa Fiscal")},
                                           {1, 2, 3}, 1});
    // Visible but locked, so the code stays at its default of 1. The same is done with the regime
    // below, which stays at 2.
    RG_TipoDeclaracao->setEnabled(false);
    RG_RegimeApuracao = CriaGrupo(
        pagina, {"RG_RegimeApuracao", "Regime de Apuração",
                 {QStringLiteral("2 - Normal"), QStringLiteral("3 - Estimativa Fiscal"),
                  QStringLiteral("7 - Bares, Restaurantes e Similares"),
                  QStringLiteral("9 - Produtor Primário (Se o Declarante tiver inscrição no CPP)")},
                 {2, 3, 7, 9}, 2});
    RG_RegimeApuracao->setEnabled(false);
    RG_PorteEmpresa = CriaGrupo(pagina, {"RG_PorteEmpresa", "Porte Empresa",
                                         {QStringLiteral("1 - MicroEmpresa"), QStringLiteral("2 - Empresa de Pequeno Porte"),
                                          QStringLiteral("3 - Normal"), QStringLiteral("9 - Produtor Primário")},
                                         {1, 2, 3, 9}, 3});
    RG_ApuracaoConsolidada = CriaGrupo(
        pagina, {"RG_ApuracaoConsolidada", "Apuração Consolidada",
                 {QStringLiteral("1 - Não é Apuração Consolidada"), QStringLiteral("2- É Estabelecimento Consolidador"),
                  QStringLiteral("3 - Estabelecimento Consolidado")},
                 {1, 2, 3}, 1});
    RG_EscritaContabil = CriaGrupo(
        pagina, {"RG_EscritaContabil", "Escrita Contábil",
                 {QStringLiteral("1 - Sim é Estabelecimento Principal"), QStringLiteral("2- Não"),
                  QStringLiteral("3 -Sim, dados informados no Estabelecimento Principal")},
                 {1, 2, 3}, 1});
    RG_Movimento = CriaGrupo(pagina, {"RG_Movimento", "Movimento",
                                      {QStringLiteral("1- Sem Movimento e Sem Saldos"),
                                       QStringLiteral("2- Sem Movimento e Com Saldos"), QStringLiteral("3- Com Movimento")},
                                      {1, 2, 3}, 3});
    RG_CreditosIncentivos = CriaGrupo(
        pagina, {"RG_CreditosIncentivos", "Tem Créditos por Incentivos Fiscais",
                 {QStringLiteral("1 - Sim"), QStringLiteral("2- Não"), QStringLiteral("3 -Informação Desnecessária")},
                 {1, 2, 3}, 3});
    RG_CreditosPresumidos = CriaGrupo(pagina, {"RG_CreditosPresumidos", "Tem Créditos Presumidos",
                                               {QStringLiteral("Sim"), QStringLiteral("Não")}, {1, 2}, 2});
    RG_SubstitutoTributario = CriaGrupo(
        pagina, {"RG_SubstitutoTributario", "Substituto Tributário",
                 {QStringLiteral("1 - Sim"), QStringLiteral("2- Não"), QStringLiteral("3 -Substituto Solidário")},
                 {1, 2, 3}, 1});
    RG_TransferenciaCredito = CriaGrupo(
        pagina, {"RG_TransferenciaCredito", "Transferência Créditos no Período",
                 {QStringLiteral("1 - Não Transferiu nem Recebeu Créditos"), QStringLiteral("2- Transferiu Créditos"),
                  QStringLiteral("3 -Recebeu Créditos"), QStringLiteral("4 -Transferiu e Recebeu Créditos ")},
                 {1, 2, 3, 4}, 1});
    ui::RadioGroup* grupos[] = {RG_TipoDeclaracao,      RG_RegimeApuracao,     RG_PorteEmpresa,
                                RG_ApuracaoConsolidada, RG_EscritaContabil,    RG_Movimento,
                                RG_CreditosIncentivos,  RG_CreditosPresumidos, RG_SubstitutoTributario,
                                RG_TransferenciaCredito};
    int i = 0;
    for (ui::RadioGroup* g : grupos) {
        // Four groups to a row. After the ten groups i is 10, so the number of workers goes into
        // row 2, column 2, right after the last group.
        grade->addWidget(g, i / 4, i % 4);
        ++i;
    }
    auto* trabalhadores = new QVBoxLayout();
    trabalhadores->addWidget(new QLabel(QStringLiteral("Quantidade de Trabalhadores"), pagina));
    SE_QuantidadeTrabalhadores = new QSpinBox(pagina);
    SE_QuantidadeTrabalhadores->setObjectName(QStringLiteral("SE_QuantidadeTrabalhadores"));
    // The upper bound is the largest number that fits the five digits of record 21.
    SE_QuantidadeTrabalhadores->setRange(1, 99999);
    SE_QuantidadeTrabalhadores->setValue(1);
    trabalhadores->addWidget(SE_QuantidadeTrabalhadores);
    trabalhadores->addStretch();
    grade->addLayout(trabalhadores, i / 4, i % 4);
    folhaICMS->addLayout(grade);

    // A sub-tab holding a typed list: its grid and the add, store and delete buttons.
    auto folha = [this](ui::PageControl* paginas, const QString& nome, const QString& titulo, sql::Query& lista) {
        QWidget* p = paginas->AddPage(QStringLiteral("TS_") + nome, titulo);
        auto* l = new QVBoxLayout(p);
        auto* botoes = new QHBoxLayout();
        // The form owns the data sources. They are held by pointer, so the address given to a grid
        // stays the same when the vector grows.
        fontes_.push_back(std::make_unique<sql::DataSource>(&lista));
        auto* g = new ui::DBGrid(p, QStringLiteral("DBGrid_") + nome);
        g->SetDataSource(fontes_.back().get());
        auto* incluir = new ui::SpeedButton(p, QStringLiteral("B_Incluir") + nome, {}, QStringLiteral("Incluir"), ui::Glyph::New);
        auto* gravar = new ui::SpeedButton(p, QStringLiteral("B_Gravar") + nome, {}, QStringLiteral("Gravar"), ui::Glyph::Save);
        auto* excluir = new ui::SpeedButton(p, QStringLiteral("B_Excluir") + nome, {}, QStringLiteral("Excluir"), ui::Glyph::Delete);
        sql::Query* q = &lista;
        // The handlers keep plain pointers to the list and the grid. The lists belong to the form
        // and must exist before this function is called for them.
        incluir->OnClick = [q, g] {
            if (q->Active()) {
                // Finishes the open cell first, so its text goes into the line it was typed in
                // before a new line is started.
                g->FinishEditing();
                q->Append();
            }
        };
        gravar->OnClick = [q, g] {
            g->FinishEditing();
            if (q->State() == sql::DataSetState::Edit || q->State() == sql::DataSetState::Insert)
                q->Post();
        };
        excluir->OnClick = [q] {
            // An empty list may still show a new line that has not been stored, hence the extra
            // test for Insert: the button then removes that line.
            if (q->Active() && (!q->IsEmpty() || q->State() == sql::DataSetState::Insert))
                q->Delete();
        };
        for (ui::SpeedButton* b : {incluir, gravar, excluir})
            botoes->addWidget(b);
        botoes->addStretch();
        l->addLayout(botoes);
        l->addWidget(g, 1);
        return g;
    };

    // The lists are created before their pages, because each page binds its grid to the list, and
    // their AfterOpen handlers are set before FormCreate opens them.
    Q_Tipo33 = Lista(QStringLiteral("Q_Tipo33"));
    Q_Tipo46 = Lista(QStringLiteral("Q_Tipo46"));
    Q_Tipo47 = Lista(QStringLiteral("Q_Tipo47"));
    Q_Tipo33->AfterOpen = [this](sql::Query&) { Q_Tipo33AfterOpen(); };
    Q_Tipo46->AfterOpen = [](sql::Query& q) { q.FieldByName(QStringLiteral("VALOR")).SetDisplayFormat(QStringLiteral("###,###0.00")); };
    Q_Tipo47->AfterOpen = [](sql::Query& q) {
        q.FieldByName(QStringLiteral("VALOR_COMPRA")).SetDisplayFormat(QStringLiteral("###,###0.00"));
    };
    PageControl2 = new ui::PageControl(TS_DeclaracaoICMS, QStringLiteral("PageControl2"));
    folhaICMS->addWidget(PageControl2, 1);
    GradesMensais[0] = folha(PageControl2, QStringLiteral("Quadro12"), QStringLiteral("Quadro 12"), *Q_Tipo33);
    GradesMensais[0]->AddColumn(QStringLiteral("ORIGEM"), QStringLiteral("Origem"));
    GradesMensais[0]->AddColumn(QStringLiteral("CODIGO_RECEITA"), QStringLiteral("Receita"));
    GradesMensais[0]->AddColumn(QStringLiteral("DATA"), QStringLiteral("Vencimento"));
    GradesMensais[0]->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"));
    GradesMensais[0]->AddColumn(QStringLiteral("CLASSE"), QStringLiteral("Classe"));
    GradesMensais[0]->AddColumn(QStringLiteral("ACORDO"), QStringLiteral("Nº Acordo"));
    GradesMensais[1] = folha(PageControl2, QStringLiteral("Quadro46"), QStringLiteral("Quadro 46"), *Q_Tipo46);
    GradesMensais[1]->AddColumn(QStringLiteral("IDENT_COD_REG"), QStringLiteral("Identificação Regime Especial"));
    GradesMensais[1]->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"));
    GradesMensais[1]->AddColumn(QStringLiteral("ORIGEM"), QStringLiteral("Origem"));
    GradesMensais[2] = folha(PageControl2, QStringLiteral("Quadro47"), QStringLiteral("Quadro 47"), *Q_Tipo47);
    GradesMensais[2]->AddColumn(QStringLiteral("COD_MUNICIPIO"), QStringLiteral("Código Municipio"));
    GradesMensais[2]->AddColumn(QStringLiteral("VALOR_COMPRA"), QStringLiteral("Valor Compra"));

    // Holds the codes and descriptions of the annual quadro on display. PageControl3Change refills
    // it, and the calculated DESCRICAO field looks its text up there.
    Query1 = Lista(QStringLiteral("Query1"));
    auto* folhaAnual = new QVBoxLayout(TS_DeclaracaoAnual);
    PageControl3 = new ui::PageControl(TS_DeclaracaoAnual, QStringLiteral("PageControl3"));
    folhaAnual->addWidget(PageControl3, 1);
    // The five annual lists share one statement and differ only in their number: index 0 is shown
    // as quadro 80, index 4 as quadro 84.
    for (std::size_t a = 0; a < Q_Anual.size(); ++a) {
        const QString numero = QString::number(80 + int(a));
        Q_Anual[a] = Lista(QStringLiteral("Q_TipoAnual"));
        sql::Query& q = *Q_Anual[a];
        // The description of the line's code, from the list of the quadro shown.
        q.AddCalculatedField(QStringLiteral("DESCRICAO"), sql::DataType::String);
        q.OnCalcFields = [this](sql::Query& l) {
            // Stays empty when the line has no code yet or the code is not in the list. With
            // quadro 81 on display, item 113 finds "(+) Contas a Receber do Circulante". A code of
            // another quadro finds nothing, so descriptions depend on Query1 having been filled
            // for the page shown.
            QString ds;
            if (Query1->Active() && !l.FieldByName(QStringLiteral("ITEM")).IsNull()
                && Query1->Locate(QStringLiteral("ID"), l.FieldByName(QStringLiteral("ITEM")).AsInteger()))
                ds = Query1->FieldByName(QStringLiteral("DS")).AsString();
            l.FieldByName(QStringLiteral("DESCRICAO")).SetString(ds);
        };
        q.AfterOpen = [a](sql::Query& l) {
            l.FieldByName(QStringLiteral("ITEM")).SetDisplayFormat(QStringLiteral("000"));
            // The first annual quadro shows its amounts without thousands separators, the other
            // four with them.
            l.FieldByName(QStringLiteral("CONTEUDO"))
                .SetDisplayFormat(a == 0 ? QStringLiteral("#####0.00") : QStringLiteral("###,###0.00"));
        };
        GradesAnuais[a] = folha(PageControl3, QStringLiteral("Quadro") + numero, QStringLiteral("Quadro ") + numero, q);
        GradesAnuais[a]->AddColumn(QStringLiteral("ITEM"), QStringLiteral("Item"));
        GradesAnuais[a]->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descricao"), 460).SetReadOnly(true);
        GradesAnuais[a]->AddColumn(QStringLiteral("CONTEUDO"), QStringLiteral("Contéudo"));
    }

    ProgressBar1 = new QProgressBar(ClientArea);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    raiz->addWidget(ProgressBar1);

    // Connected after the controls have their starting values, so building the window does not run
    // the handlers.
    CheckBox1->OnClick = [this] { CheckBox1Click(); };
    CheckBox2->OnClick = [this] { CheckBox2Click(); };
    PageControl3->OnChange = [this] { PageControl3Change(); };
    SetClientSize(1180, 780);
    // Has to come last: it opens the lists and calls PageControl3Change, which needs the pages,
    // Query1 and the annual lists to exist.
    FormCreate();
}

// The lists and sources are members and are destroyed before the base class removes the child
// controls. Without detaching, the grids would for a while point to sources that no longer exist.
TF_ExportacaoDIME::~TF_ExportacaoDIME()
{
    // The grids let go of their sources before the lists go.
    for (ui::DBGrid* g : GradesMensais)
        if (g)
            g->SetDataSource(nullptr);
    for (ui::DBGrid* g : GradesAnuais)
        if (g)
            g->SetDataSource(nullptr);
}

void TF_ExportacaoDIME::FormCreate()
{
    // The annual page stays hidden, and its lists closed, until CheckBox2 is ticked.
    PageControl1->SetTabVisible(TS_DeclaracaoAnual, false);
    Q_Tipo33->Close();
    Q_Tipo33->Open();
    Q_Tipo46->Open();
    Q_Tipo47->Open();
    PageControl1->SetActivePage(TS_DeclaracaoICMS);
    PageControl2->setCurrentIndex(0);
    PageControl3->setCurrentIndex(0);
    // Called directly because selecting page 0 when it is already the current one need not raise a
    // change. With the annual box unticked it only fills Query1.
    PageControl3Change();
}

void TF_ExportacaoDIME::Q_Tipo33AfterOpen()
{
    // The text stored through this mask must keep the form dd/MM/yyyy, slashes included, because
    // ConfereEntradas and Registro33 parse it that way.
    Q_Tipo33->FieldByName(QStringLiteral("DATA")).SetEditMask(QStringLiteral("!99/99/0000;1;_"));
    Q_Tipo33->FieldByName(QStringLiteral("VALOR")).SetDisplayFormat(QStringLiteral("###,###0.00"));
}

void TF_ExportacaoDIME::CheckBox1Click()
{
    PageControl1->SetTabVisible(TS_DeclaracaoICMS, CheckBox1->Checked());
}

// Shows or hides the annual part. Ticking opens five empty lists; unticking closes them and
// discards their lines, after a question when there are any.
void TF_ExportacaoDIME::CheckBox2Click()
{
    if (!CheckBox2->Checked()) {
        // Unticking drops what was typed: asked first when there is something to lose.
        bool algumaLinha = false;
        for (auto& q : Q_Anual) {
            // Pending edits are settled before counting, so a line still being typed counts as
            // something to lose while an untouched blank line does not.
            EncerraEdicao(*q);
            algumaLinha = algumaLinha || (q->Active() && !q->IsEmpty());
        }
        if (algumaLinha && ui::MessageDlg(MensagemDescartaAnual, ui::MsgType::Confirmation, ui::mbYes | ui::mbNo) != ui::mrYes) {
            // Ticked again without running this handler, which would empty the lists.
            auto clique = std::move(CheckBox2->OnClick);
            CheckBox2->SetChecked(true);
            CheckBox2->OnClick = std::move(clique);
            return;
        }
        // Closing the lists is what keeps the options consistent: Opcoes reads nothing from a
        // closed list, so no annual lines can arrive without the mark.
        PageControl1->SetTabVisible(TS_DeclaracaoAnual, false);
        for (auto& q : Q_Anual)
            q->Close();
        return;
    }
    PageControl1->SetTabVisible(TS_DeclaracaoAnual, true);
    for (auto& q : Q_Anual) {
        // Closed first so that opening starts from an empty list with its AfterOpen formats set
        // again.
        q->Close();
        q->Open();
    }
    // The annual page is now available, but the user stays on the ICMS page.
    PageControl1->SetActivePage(TS_DeclaracaoICMS);
    PageControl1->setFocus();
}

void TF_ExportacaoDIME::PageControl3Change()
{
    const int quadro = PageControl3->currentIndex();
    // Query1 is emptied and refilled before the list is touched below, because storing a line
    // there works out DESCRICAO from the entries found in Query1.
    Query1->Close();
    Query1->Open();
    for (const TItemAnual& item : ItensAnuaisDIME(quadro)) {
        Query1->Append();
        Query1->FieldByName(QStringLiteral("ID")).SetInteger(item.ID);
        Query1->FieldByName(QStringLiteral("DS")).SetString(QString::fromUtf8(item.DS));
        Query1->Post();
    }
    // Without the annual mark the lists are closed and there is nothing to refresh; an index
    // outside the five pages is ignored as well.
    if (!CheckBox2->Checked() || quadro < 0 || quadro >= int(Q_Anual.size()))
        return;
    sql::Query& lista = *Q_Anual[std::size_t(quadro)];
    if (!lista.Active())
        return;
    // An empty list starts a blank line (dropped when left untouched); a list with lines stores
    // the current one, so its descriptions are read again.
    const bool vazia = lista.IsEmpty();
    // A line already being edited or inserted is kept as it is, so changing the page does not
    // restart it.
    if (lista.State() != sql::DataSetState::Edit && lista.State() != sql::DataSetState::Insert)
        lista.Edit();
    // Uses the emptiness noted before the edit began: the blank line of an empty list stays open
    // for typing, while an existing line is stored at once just to have its description worked
    // out.
    if (!vazia && lista.State() != sql::DataSetState::Browse)
        lista.Post();
}

// Takes a copy of everything the window holds, so the run no longer depends on the controls. It
// also settles pending edits in the lists, which makes it more than a plain read.
TOpcoesDIME TF_ExportacaoDIME::Opcoes()
{
    TOpcoesDIME o;
    o.v_CodigoEmpresa = v_CodigoEmpresa;
    o.v_idApuracaoIcms = v_idApuracaoIcms;
    o.v_Mes = v_Mes;
    o.v_Ano = v_Ano;
    o.v_caminhoArquivo = v_caminhoArquivo;
    o.TIPO_DECLARACAO = Codigo(RG_TipoDeclaracao);
    o.REGIME_APURACAO = Codigo(RG_RegimeApuracao);
    o.PORTE_EMPRESA = Codigo(RG_PorteEmpresa);
    o.APURACAO_CONSOLIDADA = Codigo(RG_ApuracaoConsolidada);
    o.ESCRITA_CONTABIL = Codigo(RG_EscritaContabil);
    o.MOVIMENTO = Codigo(RG_Movimento);
    o.CREDITOS_INCENTIVOS_FISCAIS = Codigo(RG_CreditosIncentivos);
    o.CREDITOS_PRESUMIDOS = Codigo(RG_CreditosPresumidos);
    o.SUBSTITUTO_TRIBUTARIO = Codigo(RG_SubstitutoTributario);
    o.TRANSFERENCIA_CREDITO = Codigo(RG_TransferenciaCredito);
    o.QUANTIDADE_TRABALHADORES = SE_QuantidadeTrabalhadores->value();
    // The window has no control for this option, so the code is fixed here.
    o.APURACAO_CENTRALIZADA = 1;

    // Text in an open cell editor must reach its line first; EncerraEdicao below then stores the
    // line. Without both steps the last value typed would be missing from the declaration.
    for (ui::DBGrid* g : GradesMensais)
        g->FinishEditing();
    for (ui::DBGrid* g : GradesAnuais)
        g->FinishEditing();
    // Every list read from its first line, in list order.
    auto linhas = [](sql::Query& q, const std::function<void(sql::Query&)>& uma) {
        // An untouched blank line is dropped here, so it does not become a line of zeros in the
        // file.
        EncerraEdicao(q);
        // The annual lists are closed while the box is unticked and then contribute no lines.
        if (!q.Active())
            return;
        for (q.First(); !q.Eof(); q.Next())
            uma(q);
        // Leaves the grid on its first line instead of past the end.
        q.First();
    };
    linhas(*Q_Tipo33, [&o](sql::Query& q) {
        // The values are matched to the members of the line by position. Most are variants, so
        // reordering the members would still compile while putting values into the wrong fields.
        o.Quadro12.push_back({Campo(q, "ORIGEM"), Campo(q, "CODIGO_RECEITA"), q.FieldByName(QStringLiteral("DATA")).AsString(),
                              Campo(q, "VALOR"), Campo(q, "CLASSE"), Campo(q, "ACORDO")});
    });
    linhas(*Q_Tipo46, [&o](sql::Query& q) {
        o.Quadro46.push_back({Campo(q, "IDENT_COD_REG"), Campo(q, "VALOR"), Campo(q, "ORIGEM")});
    });
    linhas(*Q_Tipo47, [&o](sql::Query& q) { o.Quadro47.push_back({Campo(q, "COD_MUNICIPIO"), Campo(q, "VALOR_COMPRA")}); });
    o.DeclaracaoAnual = CheckBox2->Checked();
    // The list index is carried over unchanged, and Registros80a84 turns it back into the record
    // type 80 to 84.
    for (std::size_t a = 0; a < Q_Anual.size(); ++a)
        linhas(*Q_Anual[a], [&o, a](sql::Query& q) { o.Anual[a].push_back({Campo(q, "ITEM"), Campo(q, "CONTEUDO")}); });
    return o;
}

// Handles the button that generates the file: collect the options, check them, find the
// connection, run, and report the outcome.
void TF_ExportacaoDIME::B_VisualizaClick()
{
    TF_Print_Form5::B_VisualizaClick();
    const TOpcoesDIME opcoes = Opcoes();
    // The annual and due-date checks come before the file is touched.
    try {
        TExecucaoDIME::ConfereEntradas(opcoes);
    } catch (const ui::Error& e) {
        // The messages are told apart by their text. A bad due date is shown as an error, a
        // mismatch in the annual declaration as information.
        const bool vencimento = e.Message() == MensagemVencimentoDIME;
        ui::MessageDlg(e.Message(), vencimento ? ui::MsgType::Error : ui::MsgType::Information, ui::mbOK);
        // Ends the click after the message has been shown, so the connection is not looked up and
        // nothing is run.
        ui::Abort();
    }
    sql::Database* banco = sql::Database::Find(QStringLiteral("Data_Base"));
    if (!banco)
        throw ui::Error(QStringLiteral("A conexão Data_Base não existe."));
    TExecucaoDIME execucao(*banco, opcoes);
    // The run calls this on opening a statement and again for each row, so the bar starts over
    // with every record read from the database. It captures the form, which outlives the local
    // execucao.
    execucao.Progresso = [this](int posicao, int maximo) {
        ProgressBar1->setMaximum(maximo);
        ProgressBar1->setValue(posicao);
    };
    try {
        execucao.Executa();
    } catch (const std::exception&) {
        // The previous file stays; the cause follows in the error window; the bar keeps its place.
        ui::MessageDlg(QStringLiteral("Erro no  Processo !"), ui::MsgType::Information, ui::mbOK);
        // Passed on after the notice so that the actual cause is still reported; the lines below,
        // which mark success, are skipped.
        throw;
    }
    // Set once a run has finished completely. It is not cleared here, so it stays true if a later
    // run in the same window fails.
    ArquivoGravado = true;
    ui::MessageDlg(QStringLiteral("Processamento Concluído!"), ui::MsgType::Information, ui::mbOK);
    ProgressBar1->setValue(0);
}

bool ExportacaoDIME(QObject* AOwner, TContextoApuracao&, int CodigoEmpresa, qint64 IdApuracao, const QDate& dataInicial,
                    const QDate& dataFinal, const QString& caminhoArquivo)
{
    // Released also when the run fails.
    std::unique_ptr<TF_ExportacaoDIME> w(new TF_ExportacaoDIME(qobject_cast<QWidget*>(AOwner), CodigoEmpresa, IdApuracao,
                                                               dataInicial, dataFinal, caminhoArquivo));
    w->ShowModal();
    // The result tells whether a file was written while the window was open, not how the window
    // was closed.
    return w->ArquivoGravado;
}

// Makes the export reachable by name through the factory. It has to run before anyone asks the
// factory for "TF_ExportacaoDIME".
void RegistraExportacaoDIME()
{
    Fabricas::Registra<TExportacaoRetorno>(QStringLiteral("TF_ExportacaoDIME"), &ExportacaoDIME);
}
