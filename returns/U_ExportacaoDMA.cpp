/*
 * Builds the fixed-width lines of the DMA monthly return in memory and writes them to disk as the
 * last step. Executa drives a run: it checks the month, opens a transaction, loads the
 * registration group and calls the record methods in file order. The record methods that query
 * share one path: Prepara sets the SQL and its parameters, a line is started, usually by Inicio,
 * and Grava checks its width before storing it. The group, dates, establishment count and lines
 * are members shared by these steps, so the records depend on Executa's order. The window and the
 * exporter entry pass the options in and report success.
 */
#include "U_ExportacaoDMA.h"

#include "U_Funcoes.h"

#include "U_Fabricas.h"
#include "U_RetornoComum.h"
#include "U_TextoSQL.h"

#include "sql/Database.h"
#include "sql/Query.h"
#include "sql/Transaction.h"
#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <map>
#include <memory>

using retornos::Texto;
using retornos::Valor;

namespace {

const QStringList& Pastas()
{
    static const QStringList p{QStringLiteral(":/returns/sql/U_ExportacaoDMA")};
    return p;
}

// The statements every record reads from: the CFOP tables, the month's documents, the head-office
// set and the accountant. Unreferenced ones cost nothing.
const char* const Fragmentos[] = {"detalhamento", "entradas", "saidas", "matriz", "contabilista"};

// Each name is turned into its resource by raising the first letter: "entradas" loads Q_Entradas
// and becomes the named query entradas. The text ends after the last parenthesis with a line break
// and no comma, so a record's statement must start at its own main query and cannot open with
// another WITH.
QString Prefixo()
{
    QString t = QStringLiteral("WITH ");
    bool primeiro = true;
    for (const char* f : Fragmentos) {
        QString nome = QString::fromLatin1(f);
        QString arquivo = QStringLiteral("Q_") + nome.at(0).toUpper() + nome.mid(1);
        // The separator goes before each fragment but the first; a comma after the last one would
        // be a syntax error once the record's statement follows.
        if (!primeiro)
            t += QStringLiteral(",\n");
        primeiro = false;
        t += nome + QStringLiteral(" AS (\n") + TextoSQL(arquivo, Pastas()) + QStringLiteral("\n)");
    }
    return t + u'\n';
}

// The line's key: the registration, and what else tells its lines apart.
QString Chave(const QString& inscricao, const QString& resto = {})
{
    // An empty registration is spelled out as "vazia", so the key still reads as a sentence. With
    // registration 123 and the rest "UF BA" the result is "inscrição 123, UF BA".
    QString k = QStringLiteral("inscrição %1").arg(inscricao.isEmpty() ? QStringLiteral("vazia") : inscricao);
    return resto.isEmpty() ? k : k + QStringLiteral(", ") + resto;
}

// The IBGE code of Salvador's neighbour that the state's table knows by another number.
const qint64 MunicipioSubstituido = 2903201;
// Registro01 pads the code to seven digits and drops the first two, so 3202 becomes "0003202" and
// then "03202"; the number it replaces would have given "03201".
const qint64 MunicipioSubstituto = 3202;

}  // namespace

// ---------------------------------------------------------------------------------------------
// The run

TExecucaoDMA::TExecucaoDMA(sql::Database& banco, TOpcoesDMA opcoes) : banco_(banco), opcoes_(std::move(opcoes))
{
    // The SQL texts are compiled-in Qt resources. When they are linked from a static library they
    // have to be initialised by hand, before TextoSQL reads the first of them.
    Q_INIT_RESOURCE(returns_sql);
    inicio_ = QDate(opcoes_.v_Ano, opcoes_.v_Mes, 1);
    // The last day is found by stepping to the next month and back one day, which covers leap
    // years and December: 2024-02-01 gives 2024-02-29. For an impossible month such as 13 both
    // dates stay invalid, and Executa refuses the run.
    fim_ = inicio_.isValid() ? inicio_.addMonths(1).addDays(-1) : QDate();
}

// The widths count the whole line, the two characters of the type included. Record 08, for
// instance, is 16 characters from Inicio, 2 of UF and five values of 12, which makes 78. A field
// added to or removed from a record method needs the same change here.
int TExecucaoDMA::Largura(const QString& tipo)
{
    static const std::map<QString, int> larguras{
        {QStringLiteral("00"), 58}, {QStringLiteral("01"), 93}, {QStringLiteral("08"), 78}, {QStringLiteral("09"), 90},
        {QStringLiteral("10"), 68}, {QStringLiteral("11"), 68}, {QStringLiteral("13"), 100}, {QStringLiteral("14"), 100},
        {QStringLiteral("15"), 100}, {QStringLiteral("16"), 88}, {QStringLiteral("17"), 100}, {QStringLiteral("21"), 95},
        {QStringLiteral("22"), 100}, {QStringLiteral("99"), 7}};
    auto it = larguras.find(tipo);
    // An unknown type yields 0, a width that no line carrying its own type can have.
    return it == larguras.end() ? 0 : it->second;
}

// The text is set before the parameters are bound, since they belong to the statement. grupo_ is
// among the bound values, so Executa must have loaded it before any record method calls this.
void TExecucaoDMA::Prepara(sql::Query& q, const QString& nome) const
{
    q.SetSQL(Prefixo() + TextoSQL(nome, Pastas()));
    retornos::LigaParametros(q, {opcoes_.v_CodigoEmpresa, opcoes_.v_idApuracaoIcms, grupo_, inicio_, fim_});
}

void TExecucaoDMA::Grava(const TLinhaFixa& linha)
{
    // The type is read back from the first two characters of the line itself. Each record
    // therefore has to write its type literal first, or it would be measured against another
    // record's width.
    linha.ConfereTamanho(Largura(linha.Texto().left(2)));
    linhas_.push_back(linha);
}

// The common start takes 16 characters: 2 for the type, 4 for the year, 2 for the month and 8 for
// the registration. The record widths in Largura are counted from there.
TLinhaFixa TExecucaoDMA::Inicio(const QString& tipo, const QString& inscricao, const QString& chave) const
{
    TLinhaFixa l(tipo, chave);
    l.Literal(tipo);
    l.Numero(QStringLiteral("ANO_REFERENCIA"), opcoes_.v_Ano, 4);
    l.Numero(QStringLiteral("MES_REFERENCIA"), opcoes_.v_Mes, 2);
    // The layout holds 8 digits; a longer registration is refused rather than cut.
    l.Numero(QStringLiteral("INSCRICAO_ESTADUAL"), inscricao, 8);
    return l;
}

void TExecucaoDMA::Executa()
{
    // Lines and count start afresh, so a second call on the same object does not append to the
    // first run or inflate the trailer.
    linhas_.clear();
    estabelecimentos_ = 0;
    if (!inicio_.isValid())
        throw ui::Error(QStringLiteral("O período %1/%2 da declaração não é válido.").arg(opcoes_.v_Mes).arg(opcoes_.v_Ano));

    // One snapshot for the whole file.
    sql::Transaction transacao(banco_, banco_.TransactionOpen() ? sql::IsolationLevel::Default
                                                                : sql::IsolationLevel::RepeatableRead);
    // A closed assessment whose documents changed after closing gives no file.
    ConfereApuracaoFechada(banco_, opcoes_.v_idApuracaoIcms);
    // This has to come before the first record, because Prepara binds the group to each statement.
    // It is read inside the transaction, like the records themselves.
    grupo_ = retornos::GrupoInscricao(banco_, opcoes_.v_CodigoEmpresa);
    Registro00();
    Registro01();
    Registro08();
    Registro09();
    Registro10e11(QStringLiteral("10"));
    Registro10e11(QStringLiteral("11"));
    Registro13();
    Registro14();
    Registro15();
    Registro16();
    Registro17();
    Registro21();
    Registro22();
    // The trailer comes last for its position in the file and also because it writes the count
    // that Registro01 has built up.
    Registro99();
    // The transaction ends before the disk is touched: all the lines are already in memory, and a
    // failure in any record has left by exception without reaching the write.
    transacao.Commit();
    retornos::GravaLinhas(opcoes_.v_caminhoArquivo, linhas_);
}

// ---- the records ----

void TExecucaoDMA::Registro00()
{
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_Tipo00"));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        // This record does not use Inicio, as it carries no year, month or registration. Its width
        // is 2 + 5 + 1 + 11 + 35 + 4 = 58, and the two blanks after "DMA" belong to the 5.
        TLinhaFixa l(QStringLiteral("00"));
        l.Literal(u"00").Literal(u"DMA  ").Literal(u"O");
        l.Numero(QStringLiteral("CPF_RESPONSAVEL"), Texto(q, "CPF").left(11), 11);
        l.Texto(QStringLiteral("NOME_RESPONSAVEL"), Texto(q, "CONTADOR_NOME"), 35, ExcessoTexto::Corta);
        l.Literal(u"2000");
        Grava(l);
    }
}

void TExecucaoDMA::Registro01()
{
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_Tipo01"));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        const QString empresa = Texto(q, "CODIGO_EMPRESA");
        TLinhaFixa l = Inicio(QStringLiteral("01"), Texto(q, "INSCRICAO"), QStringLiteral("empresa %1").arg(empresa));
        // Rectification, closing down, single registration, change of condition.
        l.Literal(u"NNNN");
        // The balance closing date: no source in the model, the first day of the month.
        l.Numero(QStringLiteral("DATA_ENCERRACAO_BALANCO"),
                 QStringLiteral("01%1%2").arg(opcoes_.v_Mes, 2, 10, QLatin1Char('0')).arg(opcoes_.v_Ano, 4, 10, QLatin1Char('0')), 8);
        l.Texto(QStringLiteral("RAZAO_SOCIAL"), Texto(q, "RAZAO_SOCIAL"), 50, ExcessoTexto::Corta);
        const QVariant ibge = Valor(q, "CODIGO_MUNICIPIO_IBGE");
        if (ibge.isNull())
            l.Recusa(QStringLiteral("CODIGO_MUNICIPIO"), QStringLiteral("a cidade da empresa %1 não tem código IBGE").arg(empresa));
        // The substitution is made on the number, before the range test and the cut to five
        // digits. An ordinary code such as 2927408 ends up as "27408".
        qint64 codigo = ibge.toLongLong();
        if (codigo == MunicipioSubstituido)
            codigo = MunicipioSubstituto;
        if (codigo < 0 || codigo > 9999999)
            l.Recusa(QStringLiteral("CODIGO_MUNICIPIO"), QStringLiteral("o código IBGE %1 não tem 7 dígitos").arg(codigo));
        // Characters 3 to 7 of the seven-digit code.
        l.Numero(QStringLiteral("CODIGO_MUNICIPIO"), QString::number(codigo).rightJustified(7, u'0').mid(2), 5);
        const QString cnae = Texto(q, "CNAE");
        // The length is tested before the field is written, so that a shorter code is refused with
        // the company's number instead of being laid out as a number of 7 positions.
        if (cnae.size() != 7)
            l.Recusa(QStringLiteral("CNAE"),
                     QStringLiteral("a empresa %1 não tem um CNAE de 7 dígitos (\"%2\")").arg(empresa, cnae));
        l.Numero(QStringLiteral("CNAE"), cnae, 7);
        // The inspectorate: no source in the model.
        l.Literal(u"51");
        // Period consolidation.
        l.Literal(u"N");
        Grava(l);
        // Counted after Grava, so the trailer's figure is the number of 01 lines actually stored.
        ++estabelecimentos_;
    }
}

void TExecucaoDMA::Registro08()
{
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_Tipo08"));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        const QString uf = Texto(q, "UF");
        TLinhaFixa l = Inicio(QStringLiteral("08"), Texto(q, "INSCRICAO"), Chave(Texto(q, "INSCRICAO"), QStringLiteral("UF ") + uf));
        l.Texto(QStringLiteral("UF"), uf, 2);
        l.Valor(QStringLiteral("VALOR_CONTABIL"), Valor(q, "VALOR_CONTABIL"), 12);
        l.Valor(QStringLiteral("BASE_ICMS"), Valor(q, "BASE_ICMS"), 12);
        l.Valor(QStringLiteral("OUTRA"), Valor(q, "OUTRA"), 12);
        // A constant zero still occupies its 12 positions; without it the line would have 66
        // characters instead of 78 and the values after it would shift.
        l.Valor(QStringLiteral("ICMS_ST_PRODUTOS_ESPECIFICOS"), 0, 12);
        l.Valor(QStringLiteral("ICMS_ST_OUTROS_PRODUTOS"), Valor(q, "ICMS_ST_OUTROS_PRODUTOS"), 12);
        Grava(l);
    }
}

void TExecucaoDMA::Registro09()
{
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_Tipo09"));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        const QString uf = Texto(q, "UF");
        TLinhaFixa l = Inicio(QStringLiteral("09"), Texto(q, "INSCRICAO"), Chave(Texto(q, "INSCRICAO"), QStringLiteral("UF ") + uf));
        l.Texto(QStringLiteral("UF"), uf, 2);
        // Each name serves as query column and as field name, and the order of the list is the
        // order in the line. Six values of 12 after 18 characters give the 90 of this record.
        for (const char* c : {"VALOR_CONTABIL_NAO_CONTR", "VALOR_CONTABIL_CONTR", "BASE_CALCULO_NAO_CONTRIBUINTE",
                              "BASE_CALCULO_CONTRIBUINTE", "OUTRA", "ICMS_ST"})
            l.Valor(QString::fromLatin1(c), Valor(q, c), 12);
        Grava(l);
    }
}

// Records 10 and 11 share one layout. The type chooses the statement, Q_Tipo10 or Q_Tipo11, the
// width checked by Grava and the letter: E for "10", S for anything else.
void TExecucaoDMA::Registro10e11(const QString& tipo)
{
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_Tipo") + tipo);
    q.Open();
    for (; !q.Eof(); q.Next()) {
        const QString numero = Texto(q, "NUMERO_DETALHAMENTO");
        const QString detalhe = Texto(q, "TIPO_DETALHAMENTO");
        TLinhaFixa l = Inicio(tipo, Texto(q, "INSCRICAO"),
                              Chave(Texto(q, "INSCRICAO"), QStringLiteral("detalhamento %1 %2").arg(numero, detalhe)));
        l.Literal(tipo == u"10" ? u"E" : u"S");
        l.Numero(QStringLiteral("NUMERO_DETALHAMENTO"), numero, 1);
        l.Texto(QStringLiteral("TIPO_DETALHAMENTO"), detalhe, 2);
        for (const char* c : {"VALOR_CONTABIL", "BASE_CALCULO", "ISENTA", "OUTRA"})
            l.Valor(QString::fromLatin1(c), Valor(q, c), 12);
        Grava(l);
    }
}

void TExecucaoDMA::Registro13()
{
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_Tipo13"));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        const QString status = Texto(q, "STATUS");
        TLinhaFixa l = Inicio(QStringLiteral("13"), Texto(q, "INSCRICAO"), Chave(Texto(q, "INSCRICAO"), status));
        // The status goes in as the query returns it and must be exactly one character: 16 + 1 +
        // five values of 12 + 11 + 12 = 100. Any other length fails the width check in Grava.
        l.Literal(status);
        l.Valor(QStringLiteral("COMPRA_ATIVO_IMOBILIZADO"), Valor(q, "COMPRA_ATIVO_IMOBILIZADO"), 12);
        l.Valor(QStringLiteral("AQUISICAO_MATERIAL_USO"), Valor(q, "AQUISICAO_MATERIAL_USO"), 12);
        l.Valor(QStringLiteral("TRANSF_ATIVO_IMOBILIZADO"), 0, 12);
        l.Valor(QStringLiteral("TRANSF_MAT_USO_CONSUMO"), 0, 12);
        l.Valor(QStringLiteral("ENTRADA_RETORNO"), 0, 12);
        // 11 digits in the layout, not 12.
        l.Valor(QStringLiteral("OUTRAS"), Valor(q, "OUTRAS"), 11);
        l.Valor(QStringLiteral("TOTAL"), Valor(q, "TOTAL"), 12);
        Grava(l);
    }
}

void TExecucaoDMA::Registro14()
{
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_Tipo14"));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        TLinhaFixa l = Inicio(QStringLiteral("14"), Texto(q, "INSCRICAO"), Chave(Texto(q, "INSCRICAO")));
        for (const char* c : {"TRIBUTADO_SAIDA", "OUTRAS_SAIDA", "ESTORNO_CREDITO", "TRIBUTADO_ENTRADA", "OUTRAS_ENTRADA",
                              "ESTORNO_DEBITO", "SALDO_CREDOR_ANTERIOR"})
            l.Valor(QString::fromLatin1(c), Valor(q, c), 12);
        Grava(l);
    }
}

void TExecucaoDMA::Registro15()
{
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_Tipo15"));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        TLinhaFixa l = Inicio(QStringLiteral("15"), Texto(q, "INSCRICAO"), Chave(Texto(q, "INSCRICAO")));
        for (const char* c : {"CC_DEDUCOES", "CC_IMPOSTO_RECOLHER", "IMPOSTO_DEBITADO", "IMPOSTO_CREDITADO", "SALDO_DEVEDOR",
                              "SALDO_CREDOR", "DIFERENCA_ALIQUOTA"})
            l.Valor(QString::fromLatin1(c), Valor(q, c), 12);
        Grava(l);
    }
}

void TExecucaoDMA::Registro16()
{
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_Tipo16"));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        TLinhaFixa l = Inicio(QStringLiteral("16"), Texto(q, "INSCRICAO"), Chave(Texto(q, "INSCRICAO")));
        l.Valor(QStringLiteral("ICMS_ST_ANTECIPACAO"), Valor(q, "ICMS_ST_ANTECIPACAO"), 12);
        l.Valor(QStringLiteral("ICMS_ST_RETENCAO"), Valor(q, "ICMS_ST_RETENCAO"), 12);
        // These four names are field names only: zeros are written and no column is read, which
        // brings the line from 40 to its 88 characters.
        for (const char* c : {"ICMS_IMPORT_IND", "ICMS_IMPORT_IMOB", "VALOR_INDEFERIMENTO", "IMPOSTO_RECOLHIDO"})
            l.Valor(QString::fromLatin1(c), 0, 12);
        Grava(l);
    }
}

void TExecucaoDMA::Registro17()
{
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_Tipo17"));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        TLinhaFixa l = Inicio(QStringLiteral("17"), Texto(q, "INSCRICAO"), QStringLiteral("empresa %1").arg(Texto(q, "CODIGO_EMPRESA")));
        // Everything after the common start is zero, so the query decides only which
        // establishments get a line. The widths still have to add up: 16 + 6 + 7 + 11 + five of 12
        // = 100.
        l.Numero(QStringLiteral("NUMERO_EMPREGADOS"), 0, 6);
        l.Numero(QStringLiteral("KWH_CONSUMIDOS"), 0, 7);
        l.Valor(QStringLiteral("VALOR_RECOLHIDO_COFINS"), 0, 11);
        for (const char* c : {"VALOR_ICMS_ATIVO_7", "VALOR_ICMS_ATIVO_12", "VALOR_ICMS_ATIVO_17", "VALOR_ICMS_USO_7",
                              "VALOR_ICMS_USO_12"})
            l.Valor(QString::fromLatin1(c), 0, 12);
        Grava(l);
    }
}

void TExecucaoDMA::Registro21()
{
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_Tipo21"));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        TLinhaFixa l = Inicio(QStringLiteral("21"), Texto(q, "INSCRICAO"), Chave(Texto(q, "INSCRICAO")));
        // An office without a city has a blank state.
        const QString uf = Texto(q, "UF").isEmpty() ? QStringLiteral(" ") : Texto(q, "UF");
        // Descriptive texts are cut at the field's width by ExcessoTexto::Corta, so a long name
        // does not stop the file. The same state fills both UF fields of the line.
        l.Texto(QStringLiteral("CRC_CONTABILISTA"), Texto(q, "CONTADOR_CRC"), 7, ExcessoTexto::Corta);
        l.Texto(QStringLiteral("UF_CONTABILISTA"), uf, 2, ExcessoTexto::Corta);
        l.Texto(QStringLiteral("NOME_CONTABILISTA"), Texto(q, "CONTADOR_NOME"), 35, ExcessoTexto::Corta);
        l.Texto(QStringLiteral("TIPO_LOGRADOURO_CONTABILISTA"), QString(), 3);
        l.Texto(QStringLiteral("ENDERECO_CONTABILISTA"), Texto(q, "END_ESCRITORIO_CONTABIL"), 30, ExcessoTexto::Corta);
        l.Texto(QStringLiteral("UF_ENDERECO"), uf, 2, ExcessoTexto::Corta);
        Grava(l);
    }
}

void TExecucaoDMA::Registro22()
{
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_Tipo22"));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        TLinhaFixa l = Inicio(QStringLiteral("22"), Texto(q, "INSCRICAO"), Chave(Texto(q, "INSCRICAO")));
        l.Texto(QStringLiteral("BAIRRO_LOGRADOURO"), Texto(q, "BAIRRO_ESCRITORIO_CONTABIL"), 16, ExcessoTexto::Corta);
        l.Texto(QStringLiteral("NUMERO_LOGRADOURO"), Texto(q, "NUM_ESCRITORIO_CONTABIL"), 9, ExcessoTexto::Corta);
        l.Texto(QStringLiteral("TELEFONE_CONTABILISTA"), Texto(q, "FONE"), 16, ExcessoTexto::Corta);
        l.Texto(QStringLiteral("CEP_CONTABILISTA"), Texto(q, "CEP"), 8, ExcessoTexto::Corta);
        // The city's GIA code, 0 when the office has no city, aligned to the left as the layout has it.
        const QString gia = Texto(q, "CODIGO_GIA").isEmpty() ? QStringLiteral("0") : Texto(q, "CODIGO_GIA");
        // This field carries the city code, not a street. It is written without
        // ExcessoTexto::Corta, unlike the texts around it, since a shortened code would be a
        // different code.
        l.Texto(QStringLiteral("ENDERECO_CONTABILISTA"), gia, 5);
        l.Texto(QStringLiteral("MUNICIPIO_CONTABILISTA"), Texto(q, "DESCRICAO"), 30, ExcessoTexto::Corta);
        Grava(l);
    }
}

void TExecucaoDMA::Registro99()
{
    TLinhaFixa l(QStringLiteral("99"));
    l.Literal(u"99");
    // Without establishments the trailer is "99" alone.
    if (estabelecimentos_ == 0) {
        // Grava would measure this line against the 7 characters of a full trailer, so the short
        // form checks its own width of 2 and is stored directly.
        l.ConfereTamanho(2);
        linhas_.push_back(l);
        return;
    }
    l.Numero(QStringLiteral("QUANTIDADE_DMA"), estabelecimentos_, 5);
    Grava(l);
}

// ---------------------------------------------------------------------------------------------
// The window

TF_ExportacaoDMA::TF_ExportacaoDMA(QWidget* AOwner, int CodigoEmpresa, qint64 IdApuracao, const QDate& dataInicial,
                                   const QDate&, const QString& caminhoArquivo)
    : TF_Print_Form5(AOwner), v_CodigoEmpresa(CodigoEmpresa), v_idApuracaoIcms(IdApuracao),
      v_Ano(dataInicial.year()), v_Mes(dataInicial.month()), v_caminhoArquivo(caminhoArquivo.trimmed())
{
    setObjectName(QStringLiteral("F_ExportacaoDMA"));
    // Only the year and month of the initial date were kept above, so any day of the month selects
    // the whole month. The path was trimmed there so that blanks around it do not become part of
    // the file name.
    SetCaption(QStringLiteral("DMA"));
}

void TF_ExportacaoDMA::GerarArquivo()
{
    sql::Database* banco = sql::Database::Find(QStringLiteral("Data_Base"));
    if (!banco)
        throw ui::Error(QStringLiteral("A conexão Data_Base não existe."));
    TOpcoesDMA o;
    o.v_CodigoEmpresa = v_CodigoEmpresa;
    o.v_idApuracaoIcms = v_idApuracaoIcms;
    o.v_Ano = v_Ano;
    o.v_Mes = v_Mes;
    o.v_caminhoArquivo = v_caminhoArquivo;
    TExecucaoDMA execucao(*banco, o);
    // A failure leaves the previous file and goes on to the caller; only a written file is
    // reported done.
    execucao.Executa();
    // Reached only when Executa returned normally; after an exception the flag keeps its initial
    // false and no message appears.
    ArquivoGravado = true;
    ui::MessageDlg(QStringLiteral("Processamento Concluído!"), ui::MsgType::Information, ui::mbOK);
}

bool ExportacaoDMA(QObject* AOwner, TContextoApuracao&, int CodigoEmpresa, qint64 IdApuracao, const QDate& dataInicial,
                   const QDate& dataFinal, const QString& caminhoArquivo)
{
    // Released also when the run fails.
    std::unique_ptr<TF_ExportacaoDMA> w(new TF_ExportacaoDMA(qobject_cast<QWidget*>(AOwner), CodigoEmpresa, IdApuracao,
                                                             dataInicial, dataFinal, caminhoArquivo));
    // The window may have a Qt parent as well as the unique_ptr. That is no double release: a
    // QObject deleted early takes itself out of its parent's list of children.
    w->GerarArquivo();
    return w->ArquivoGravado;
}

void RegistraExportacaoDMA()
{
    // The name is the key under which the exporter is registered, so it has to match the one used
    // to ask for it.
    Fabricas::Registra<TExportacaoRetorno>(QStringLiteral("TF_ExportacaoDMA"), &ExportacaoDMA);
}
