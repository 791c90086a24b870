/*
 * Produces the DIEF return of one tax assessment as fixed-width records of type 88. Executa drives
 * the run inside a transaction: it loads the registration group and the branch list, and each
 * Subtipo method then reads its query through Prepara and builds TLinhaFixa lines. Grava checks
 * each line's width and collects it in linhas_, whose order is the order of the file. The
 * collected lines are encoded twice, once into bytes_ for the copy in the assessment row and once
 * into the file on disk. CfopsSemOperacaoST is a separate check that can run before Executa.
 */
#include "U_ExportacaoDIEF.h"

#include "U_Fabricas.h"
#include "U_Funcoes.h"
#include "U_RetornoComum.h"
#include "U_TextoSQL.h"

#include "sql/Database.h"
#include "sql/Query.h"
#include "sql/Transaction.h"
#include "textfile/TextFile.h"
#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <map>
#include <optional>

using retornos::Texto;
using retornos::Valor;

namespace {

const QStringList& Pastas()
{
    static const QStringList p{QStringLiteral(":/returns/sql/U_ExportacaoDIEF")};
    return p;
}

// The text without the given characters.
QString Sem(QString texto, QStringView caracteres)
{
    for (QChar c : caracteres)
        texto.remove(c);
    return texto;
}

// Unlike an all-digits test that accepts nothing at all, this one is false for an empty text, so a
// missing document number is refused.
bool SoDigitos(const QString& t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A registration number of exactly Tamanho digits once its punctuation is taken off; a number
// padded or cut to fit would be another contributor's.
void Documento(TLinhaFixa& l, const QString& campo, const QString& valor, int tamanho, const QString& nome)
{
    const QString digitos = Sem(valor.trimmed(), u"./- ");
    // The length is tested here because Numero would quietly fill a short number with zeros.
    // "12.345.678-9" becomes "123456789" and passes for 9 digits, while one digit fewer is
    // refused.
    if (!SoDigitos(digitos) || digitos.size() != tamanho)
        l.Recusa(campo, QStringLiteral("%1 \"%2\" não tem %3 dígitos").arg(nome, valor.trimmed()).arg(tamanho));
    l.Numero(campo, digitos, tamanho);
}

// A one-digit declaration choice; an empty choice is refused.
void Escolha(TLinhaFixa& l, const QString& campo, const QString& valor, const QString& nome)
{
    // Tested before Numero, which would turn an empty text into 0 and so write a choice nobody
    // made.
    if (valor.trimmed().isEmpty())
        l.Recusa(campo, QStringLiteral("%1 não foi escolhido").arg(nome));
    l.Numero(campo, valor.trimmed(), 1);
}

// One amount field of 14 positions holding zero, for positions that no query column fills.
const QString Zeros14 = QStringLiteral("00000000000000");

}  // namespace

QString MensagemAnexoIIDIEF(const QStringList& cfops)
{
    return QStringLiteral("Atenção! Encontramos CFOPs no registros do tipo 88 - Subtipo 23 - Anexo II com o campo "
                          "\"Operação ST DIEF\" sem preenchimento! Por favor, verifique os códigos (")
           + cfops.join(u',') + u')';
}

// ---------------------------------------------------------------------------------------------
// The run

TExecucaoDIEF::TExecucaoDIEF(sql::Database& banco, TOpcoesDIEF opcoes) : banco_(banco), opcoes_(std::move(opcoes))
{
    // Registers the SQL resource explicitly. When resources are linked in from a static library,
    // the linker can drop their registration, and the path in Pastas would then find nothing.
    Q_INIT_RESOURCE(returns_sql);
}

// Total characters of a record, including the four of "88" plus subtype. Subtype 11, for instance,
// is 4 + 4 for the CFOP + 5 amounts of 14 = 78. An unknown subtype gives 0, which makes Grava
// refuse the line, so a new record needs its entry here as well as its fields.
int TExecucaoDIEF::Largura(const QString& subtipo)
{
    static const std::map<QString, int> larguras{
        {QStringLiteral("10"), 687}, {QStringLiteral("11"), 78},  {QStringLiteral("12"), 46},
        {QStringLiteral("13"), 158}, {QStringLiteral("14"), 60},  {QStringLiteral("15"), 60},
        {QStringLiteral("18"), 144}, {QStringLiteral("19"), 242}, {QStringLiteral("20"), 130},
        {QStringLiteral("21"), 56},  {QStringLiteral("23"), 57}};
    auto it = larguras.find(subtipo);
    return it == larguras.end() ? 0 : it->second;
}

// Loads a query by name and binds whichever of the common parameters it uses. A text containing
// exactly "FROM documentos" gets Q_DocumentosST in front as a common table expression, so such a
// query must not open with a WITH of its own. The parameters are looked up after SetSQL, so those
// of the added part are bound too. grupo_ must already be loaded, or the group is bound as an
// empty array.
void TExecucaoDIEF::Prepara(sql::Query& q, const QString& nome) const
{
    QString texto = TextoSQL(nome, Pastas());
    if (texto.contains(QLatin1String("FROM documentos")))
        texto = QStringLiteral("WITH documentos AS (\n") + TextoSQL(QStringLiteral("Q_DocumentosST"), Pastas())
                + QStringLiteral("\n)\n") + texto;
    q.SetSQL(texto);
    auto tem = [&q](const char* p) { return q.FindParam(QString::fromLatin1(p)) != nullptr; };
    if (tem("codigo_empresa"))
        q.ParamByName(QStringLiteral("codigo_empresa")).SetInteger(opcoes_.CodigoEmpresa);
    if (tem("id_apuracao_icms"))
        q.ParamByName(QStringLiteral("id_apuracao_icms")).SetInteger(opcoes_.IdApuracao);
    if (tem("grupo")) {
        std::vector<std::optional<qint64>> codigos(grupo_.begin(), grupo_.end());
        q.ParamByName(QStringLiteral("grupo")).SetIntegerArray(codigos);
    }
    if (tem("data_inicial"))
        q.ParamByName(QStringLiteral("data_inicial")).SetDate(opcoes_.DataInicial);
    if (tem("data_final"))
        q.ParamByName(QStringLiteral("data_final")).SetDate(opcoes_.DataFinal);
}

// The subtype is read back from the line itself, characters 3 and 4: "8811..." gives "11" and a
// required width of 78. Every record therefore has to start with its "88" prefix and be complete
// when it arrives here. A wrong width throws before the line is added.
void TExecucaoDIEF::Grava(const TLinhaFixa& linha)
{
    linha.ConfereTamanho(Largura(linha.Texto().mid(2, 2)));
    linhas_.push_back(linha);
}

// Replaces the rows under key 55 in torva.clausula_in with the branch codes of the company. The
// delete comes first so that codes left from an earlier run do not stay in the list. The insert
// sends the codes as one array that unnest turns into rows, so one statement covers any number of
// branches.
void TExecucaoDIEF::CarregaFiliais()
{
    sql::Query q(banco_);
    q.SetSQL(QStringLiteral("DELETE FROM torva.clausula_in WHERE chave = 55"));
    q.ExecSQL();
    q.SetSQL(TextoSQL(QStringLiteral("Q_Filiais"), Pastas()));
    q.ParamByName(QStringLiteral("codigo_empresa")).SetInteger(opcoes_.CodigoEmpresa);
    q.Open();
    std::vector<std::optional<qint64>> codigos;
    for (; !q.Eof(); q.Next())
        codigos.push_back(q.FieldByName(QStringLiteral("Código")).AsInteger());
    sql::Query i(banco_);
    i.SetSQL(QStringLiteral("INSERT INTO torva.clausula_in (chave, numero) SELECT 55, unnest(CAST(:codigos AS bigint[]))"));
    i.ParamByName(QStringLiteral("codigos")).SetIntegerArray(codigos);
    i.ExecSQL();
}

// Returns the CFOPs listed by the validation query, or an empty list when it finds none. The group
// is loaded here only if it is still empty, so the check works before Executa, which reloads the
// group each time.
QStringList TExecucaoDIEF::CfopsSemOperacaoST()
{
    if (grupo_.empty())
        grupo_ = retornos::GrupoInscricao(banco_, opcoes_.CodigoEmpresa);
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_ValidaRegistro88A2"));
    q.Open();
    QStringList cfops;
    for (; !q.Eof(); q.Next())
        cfops << Texto(q, "CFOP").trimmed();
    return cfops;
}

void TExecucaoDIEF::Executa()
{
    // Results of an earlier run on the same object are dropped first, otherwise the new records
    // would be added after the old ones.
    linhas_.clear();
    bytes_.clear();
    if (!opcoes_.DataInicial.isValid() || !opcoes_.DataFinal.isValid())
        throw ui::Error(QStringLiteral("O período da declaração DIEF não é válido."));
    if (opcoes_.Caminho.trimmed().isEmpty())
        throw ui::Error(QStringLiteral("Informe o arquivo da DIEF."));

    // One snapshot for the lines and the stored copy; the branch list is written inside it.
    sql::Transaction transacao(banco_, banco_.TransactionOpen() ? sql::IsolationLevel::Default
                                                                : sql::IsolationLevel::RepeatableRead);
    // A closed assessment whose documents changed after closing gives no file.
    ConfereApuracaoFechada(banco_, opcoes_.IdApuracao);
    // The group and the branch list come before the record methods: Prepara binds grupo_ in the
    // queries that ask for it.
    grupo_ = retornos::GrupoInscricao(banco_, opcoes_.CodigoEmpresa);
    CarregaFiliais();
    std::vector<TLinhaFixa> anexoIII;
    // Read ahead of its place in the file because record 10, the first line, carries a flag saying
    // whether Annex III has items. The lines wait in anexoIII and are written after subtypes 18 to
    // 20.
    const bool temAnexoIII = Subtipo21(anexoIII);
    Subtipo10(temAnexoIII);
    Subtipo11();
    Subtipo12();
    Subtipos13a15();
    Subtipos18a20();
    for (const TLinhaFixa& l : anexoIII)
        Grava(l);
    Subtipo23();

    // Encoded with the same replacement rule the Writer gets below, so characters Windows-1252
    // lacks are treated alike in the stored copy and in the file. The counter passes line numbers
    // starting at 1.
    int n = 0;
    for (const TLinhaFixa& l : linhas_)
        bytes_ += textfile::EncodeLine(l.Linha(), textfile::Unmappable::Replace, ++n);

    // The copy in the assessment row: the bytes written, bound as they are.
    sql::Query g(banco_);
    g.SetSQL(TextoSQL(QStringLiteral("Q_GravaArquivoDIEF"), Pastas()));
    g.ParamByName(QStringLiteral("arquivo_dief")).SetBlob(bytes_);
    g.ParamByName(QStringLiteral("id_apuracao_icms")).SetInteger(opcoes_.IdApuracao);
    g.ExecSQL();
    // Any count other than one row means the assessment was not matched; the exception leaves
    // before the output file is opened.
    if (g.RowsAffected() != 1)
        throw ui::Error(QStringLiteral("A apuração %1 não existe.").arg(opcoes_.IdApuracao));

    // The file is committed before the transaction, so an error while writing it is thrown while
    // the stored copy is still uncommitted. Swapping the two commits would let the database keep a
    // copy of a file that was never finished.
    textfile::Writer arquivo(opcoes_.Caminho, textfile::Unmappable::Replace);
    for (const TLinhaFixa& l : linhas_)
        arquivo.Write(l.Linha());
    arquivo.Commit();
    transacao.Commit();
}

// ---- the records ----

void TExecucaoDIEF::Subtipo10(bool temAnexoIII)
{
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_88_Subtipo10"));
    q.Open();
    if (q.IsEmpty())
        throw ui::Error(QStringLiteral("A apuração %1 não existe.").arg(opcoes_.IdApuracao));
    TLinhaFixa l(QStringLiteral("88-10"));
    l.Literal(u"8810").Literal(u"1");
    l.Data(QStringLiteral("Periodo_Apuracao"), q.FieldByName(QStringLiteral("DATA_INICIAL")).AsDate(), QStringLiteral("MMyyyy"));
    // Checked against the three accepted codes here because Literal, which writes it below, checks
    // nothing.
    const QString tipo = Texto(q, "TIPO_DECLARACAO_DIEF").trimmed();
    if (tipo != u"01" && tipo != u"02" && tipo != u"03")
        l.Recusa(QStringLiteral("Tipo_Declaracao"), tipo.isEmpty() ? QStringLiteral("o tipo da declaração não foi escolhido")
                                                                   : QStringLiteral("o tipo \"%1\" não é 01, 02 nem 03").arg(tipo));
    l.Literal(tipo).Literal(u"0");
    Documento(l, QStringLiteral("Inscricao_Estadual"), Texto(q, "INSCRICAO_ESTADUAL"), 9, QStringLiteral("a inscrição estadual"));
    Documento(l, QStringLiteral("CNPJ"), Texto(q, "CGC"), 14, QStringLiteral("o CNPJ"));
    // Descriptive texts are cut to their width, since a long name should not stop the return.
    // Fields written outside this helper, such as the state and the postal code, are refused when
    // too long.
    const auto texto = [&](const char* campo, const char* coluna, int tamanho) {
        l.Texto(QString::fromLatin1(campo), Texto(q, coluna), tamanho, ExcessoTexto::Corta);
    };
    texto("Razao_Social", "RAZAO_SOCIAL", 130);
    texto("Nome_Fantasia", "NOME_FANTASIA", 130);
    texto("Tipo_Logradouro", "TIPO_LOGRADOURO", 5);
    texto("Nome_Logradouro", "NOME_LOGRADOURO", 60);
    texto("Numero_Imovel", "NUMERO_IMOVEL", 8);
    // No column feeds these 30 positions, but they must be filled to keep the later fields in
    // place and reach the record's 687 characters.
    l.Literal(QString(30, u' '));
    texto("Bairro", "BAIRRO", 30);
    // A city without GIA code is written as blanks.
    if (q.FieldByName(QStringLiteral("CODIGO_GIA")).IsNull())
        l.Literal(u"      ");
    else
        l.Numero(QStringLiteral("Cod_Municipio"), Texto(q, "CODIGO_GIA"), 6);
    l.Texto(QStringLiteral("Unidade_Federacao"), Texto(q, "UF").trimmed(), 2);
    l.Texto(QStringLiteral("Cod_Enderecamento_Postal"), Sem(Texto(q, "CEP").trimmed(), u"-"), 8);
    // The company's phone right-aligned, area code and number apart.
    const QString fone = Sem(Texto(q, "FONE"), u"()- ");
    // The first two digits are taken as the area code. "(98) 3221-4567" is reduced to "9832214567"
    // and written as "   98" and "  32214567"; digits beyond the first twelve are dropped.
    l.Texto(QStringLiteral("DDD_FONE"), fone.left(2).rightJustified(5, u' '), 5);
    l.Texto(QStringLiteral("FONE"), fone.mid(2).left(10).rightJustified(10, u' '), 10);
    texto("EMAIL_Contribuinte", "E_MAIL", 60);
    Escolha(l, QStringLiteral("Tp_Tribut_Imposto"), Texto(q, "TIPO_TRIBUTACAO_IMPOSTO_DIEF"),
            QStringLiteral("o tipo de tributação do imposto"));
    Escolha(l, QStringLiteral("Forma_Escrit_Imposto"), Texto(q, "FORMA_TRIBUTACAO_IMPOSTO_DIEF"),
            QStringLiteral("a forma de tributação do imposto"));
    Escolha(l, QStringLiteral("Tp_Contribuinte"), Texto(q, "TIPO_CONTRIBUINTE_DIEF"), QStringLiteral("o tipo do contribuinte"));
    // The flag is inverted: "0" when Annex III has items and "1" when it has none.
    l.Literal(temAnexoIII ? u"0" : u"1").Literal(u"1");
    texto("CRC_Contador", "CRC_CONTADOR_DIEF", 7);
    texto("UF_Contador", "UF_CONTADOR_DIEF", 2);
    texto("Nome_Contador", "NOME_CONTADOR_DIEF", 60);
    // The accountant's phone left-aligned.
    const QString foneContador = Sem(Texto(q, "TELEFONE_CONTADOR_DIEF"), u"()- ");
    // Same split as the company's phone, but the blanks come after the digits: "98   " and
    // "32214567  ".
    l.Texto(QStringLiteral("DDD_Fone_Contador"), foneContador.left(2), 5);
    l.Texto(QStringLiteral("Fone_Contador"), foneContador.mid(2), 10, ExcessoTexto::Corta);
    texto("EMAIL_Contador", "EMAIL_CONTADOR_DIEF", 60);
    const QString cpf = Sem(Texto(q, "CPF_CONTADOR_DIEF").trimmed(), u"./- ");
    if (!SoDigitos(cpf) || (cpf.size() != 11 && cpf.size() != 14))
        l.Recusa(QStringLiteral("CPF_CNPJ_CONTADOR"),
                 QStringLiteral("o CPF/CNPJ do contador \"%1\" não tem 11 nem 14 dígitos").arg(Texto(q, "CPF_CONTADOR_DIEF").trimmed()));
    // The field is 14 wide for both kinds of document, so an 11-digit CPF gets three blanks in
    // front. It goes through Texto because Numero accepts digits only.
    l.Texto(QStringLiteral("CPF_CNPJ_CONTADOR"), cpf.size() == 11 ? QStringLiteral("   ") + cpf : cpf, 14);
    if (q.FieldByName(QStringLiteral("TROCA_MUNICIPIO_DIEF")).IsNull())
        l.Literal(u" ");
    else
        l.Numero(QStringLiteral("Troca_Municipio"), Texto(q, "TROCA_MUNICIPIO_DIEF"), 1);
    l.Literal(u"1").Literal(u"1");
    Grava(l);
}

void TExecucaoDIEF::Subtipo11()
{
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_88_Subtipo11"));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        const QString cfop = Texto(q, "CFOP");
        TLinhaFixa l(QStringLiteral("88-11"), QStringLiteral("CFOP %1").arg(cfop));
        l.Literal(u"8811");
        // An empty CFOP has to be caught here, because Numero would write it as "0000".
        if (cfop.isEmpty())
            l.Recusa(QStringLiteral("V_CFOP"), QStringLiteral("há documentos do mês sem CFOP"));
        l.Numero(QStringLiteral("V_CFOP"), cfop, 4);
        // The inner Valor reads the column and the method formats it: 1234.5 becomes
        // "00000000123450". No sign option is passed, so a negative total stops the export with an
        // error naming the CFOP.
        l.Valor(QStringLiteral("V_CONTABIL"), Valor(q, "VALOR_CONTABIL"), 14);
        l.Valor(QStringLiteral("V_BASE_CALCULO"), Valor(q, "BASE_CALCULO_ICMS"), 14);
        l.Valor(QStringLiteral("V_IMPOSTO"), Valor(q, "VALOR_ICMS"), 14);
        l.Valor(QStringLiteral("V_ISENTAS"), Valor(q, "VALOR_ICMS_ISENTAS"), 14);
        l.Valor(QStringLiteral("V_OUTRAS"), Valor(q, "VALOR_ICMS_OUTRAS"), 14);
        Grava(l);
    }
}

void TExecucaoDIEF::Subtipo12()
{
    // This record has no query behind it: the prefix and 42 zeros make its 46 characters.
    TLinhaFixa l(QStringLiteral("88-12"));
    l.Literal(u"8812").Literal(QString(42, u'0'));
    Grava(l);
}

void TExecucaoDIEF::Subtipos13a15()
{
    // The balance queries read the previous calendar year.
    TOpcoesDIEF ano = opcoes_;
    // Whole calendar years, whatever the months of the period: a declaration for March 2024 reads
    // 2023-01-01 to 2023-12-31.
    const QDate s(opcoes_.DataInicial.year() - 1, 1, 1);
    const QDate e(opcoes_.DataFinal.year() - 1, 12, 31);
    TLinhaFixa l13(QStringLiteral("88-13")), l14(QStringLiteral("88-14")), l15(QStringLiteral("88-15"));
    l13.Literal(u"8813");
    l14.Literal(u"8814");
    l15.Literal(u"8815");
    // Without previous-year data the three records are still written, filled with zeros to the
    // same widths as the ones built from balances.
    if (!opcoes_.GeraDadosAnoAnterior) {
        l13.Literal(QString(154, u'0'));
        l14.Literal(QString(56, u'0'));
        l15.Literal(QString(56, u'0'));
    } else {
        // Prepara may already have bound the declaration's own period, so the two dates are set
        // again after it; in the opposite order the balances would be read for the wrong year.
        const auto abre = [&](sql::Query& q, const char* tipo) {
            Prepara(q, QStringLiteral("Q_AnoAnterior"));
            q.ParamByName(QStringLiteral("tipo")).SetString(QString::fromLatin1(tipo));
            q.ParamByName(QStringLiteral("data_inicial")).SetDate(s);
            q.ParamByName(QStringLiteral("data_final")).SetDate(e);
            q.Open();
        };
        sql::Query d(banco_);
        abre(d, "D");
        QVariant total;
        // Each row adds one 14-position field and the total repeats on the rows, so the last one
        // read is kept. Record 13 holds 158 characters, 4 + 11 amounts, which means the query must
        // give exactly ten rows before the total; any other number is refused by Grava.
        for (; !d.Eof(); d.Next()) {
            l13.Valor(QStringLiteral("despesa %1").arg(Texto(d, "ID")), Valor(d, "SALDO_ATUAL"), 14);
            total = Valor(d, "TOTAL_ATUAL");
        }
        l13.Valor(QStringLiteral("V_TOTAL"), total, 14);
        sql::Query k(banco_);
        abre(k, "E");
        QVariant totalAnterior, totalAtual;
        // One pass fills two records: 14 takes the opening balances and 15 the closing ones. Their
        // 60 characters leave room for three rows plus the total.
        for (; !k.Eof(); k.Next()) {
            l14.Valor(QStringLiteral("estoque %1").arg(Texto(k, "ID")), Valor(k, "SALDO_ANTERIOR"), 14);
            l15.Valor(QStringLiteral("estoque %1").arg(Texto(k, "ID")), Valor(k, "SALDO_ATUAL"), 14);
            totalAnterior = Valor(k, "TOTAL_ANTERIOR");
            totalAtual = Valor(k, "TOTAL_ATUAL");
        }
        l14.Valor(QStringLiteral("V_TOTAL"), totalAnterior, 14);
        l15.Valor(QStringLiteral("V_TOTAL"), totalAtual, 14);
    }
    Grava(l13);
    Grava(l14);
    Grava(l15);
}

void TExecucaoDIEF::Subtipos18a20()
{
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_88_Subtipo18"));
    q.Open();
    // Lines of subtypes 19 and 20 are held back so that, should the query give several rows, all
    // records 18 come first, then all 19, then all 20.
    std::vector<TLinhaFixa> l19, l20;
    for (; !q.Eof(); q.Next()) {
        const auto v = [&](TLinhaFixa& l, const char* campo, const char* coluna) {
            l.Valor(QString::fromLatin1(campo), Valor(q, coluna), 14);
        };
        TLinhaFixa d(QStringLiteral("88-18"));
        d.Literal(u"8818");
        v(d, "V_SAIDAS", "VALOR_IMPOSTO_ICMS_DEBITO");
        // OUTROS_DEBITOS_ICMS fills both this field and V_OUTROS, with two zero fields between
        // them. In the same way ESTORNOS_CREDITO_ICMS appears twice further on. The ten amounts
        // bring the record to 144 characters.
        v(d, "V_TOTAL", "OUTROS_DEBITOS_ICMS");
        d.Literal(Zeros14).Literal(Zeros14);
        v(d, "V_OUTROS", "OUTROS_DEBITOS_ICMS");
        v(d, "V_ESTORNOS", "ESTORNOS_CREDITO_ICMS");
        d.Literal(Zeros14);
        v(d, "V_OUTROS_ESTORNOS", "ESTORNOS_CREDITO_ICMS");
        d.Literal(Zeros14);
        v(d, "V_TOTAL_ICMS", "TOTAL_DEBITO_IMPOSTO_ICMS");
        Grava(d);

        TLinhaFixa c(QStringLiteral("88-19"));
        c.Literal(u"8819");
        v(c, "V_ENTRADAS", "VALOR_IMPOSTO_ICMS_CREDITO");
        v(c, "V_ESTORNO_DEBITOS", "ESTORNOS_DEBITO_ICMS");
        v(c, "V_OUTROS_CREDITOS", "OUTROS_CREDITO_ICMS_ANEXOIII");
        // Eleven zero fields stand between the two places that receive
        // OUTROS_CREDITO_ICMS_ANEXOIII. With three amounts before them and three after, the record
        // has 17 amounts and 242 characters.
        for (int i = 0; i < 11; ++i)
            c.Literal(Zeros14);
        v(c, "V_OUTROS_CREDITOS", "OUTROS_CREDITO_ICMS_ANEXOIII");
        v(c, "V_SALD_CREDOR_ANTERIOR", "SALDO_CREDOR_ICMS");
        v(c, "V_TOTAL", "TOTAL_CREDITO_IMPOSTO_ICMS");
        l19.push_back(c);

        TLinhaFixa a(QStringLiteral("88-20"));
        a.Literal(u"8820");
        v(a, "V_SALDO_DEV", "SALDO_DEVEDOR_ICMS");
        v(a, "V_DEDUCOES", "DEDUCAO_ICMS");
        a.Literal(Zeros14).Literal(Zeros14).Literal(Zeros14);
        v(a, "V_SUBTOTAL", "SUBTOTAL");
        a.Literal(Zeros14);
        v(a, "V_ICMS_RECEBER", "IMPOSTO_RECOLHER_ICMS");
        v(a, "V_SALDO_CREDOR_TRANSF", "SALDOCR_TRANS_SEGUINTE_ICMS");
        l20.push_back(a);
    }
    for (const TLinhaFixa& l : l19)
        Grava(l);
    for (const TLinhaFixa& l : l20)
        Grava(l);
}

// Appends the lines to anexo instead of calling Grava, since their place in the file comes later;
// their total width is therefore checked only when Executa passes them on. The result tells
// whether there was at least one item.
bool TExecucaoDIEF::Subtipo21(std::vector<TLinhaFixa>& anexo)
{
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_88_Subtipo21_A3"));
    q.Open();
    bool tem = false;
    for (; !q.Eof(); q.Next()) {
        tem = true;
        TLinhaFixa l(QStringLiteral("88-21"), QStringLiteral("item %1").arg(Texto(q, "ID_DIEF_ANEXO_III")));
        l.Literal(u"8821");
        l.Data(QStringLiteral("V_PERIODO"), q.FieldByName(QStringLiteral("DATA_INICIAL")).AsDate(), QStringLiteral("MMyyyy"));
        // A null code would otherwise risk being written as "0000", as Numero takes an empty text
        // for 0.
        if (q.FieldByName(QStringLiteral("CODIGO")).IsNull())
            l.Recusa(QStringLiteral("V_CODIGO_RECEITA"), QStringLiteral("o item não tem receita"));
        l.Numero(QStringLiteral("V_CODIGO_RECEITA"), Texto(q, "CODIGO"), 4);
        l.Valor(QStringLiteral("V_VALOR_ICMS"), Valor(q, "VALOR"), 14);
        l.Valor(QStringLiteral("V_RESSARCIMENTO"), Valor(q, "RESSARCIMENTO"), 14);
        l.Valor(QStringLiteral("V_TOTAL"), Valor(q, "VALOR_TOTAL"), 14);
        anexo.push_back(l);
    }
    return tem;
}

void TExecucaoDIEF::Subtipo23()
{
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_88_Subtipo23_A2"));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        const QString doc = Texto(q, "CPF_CNPJ");
        TLinhaFixa l(QStringLiteral("88-23"), QStringLiteral("participante %1").arg(doc));
        l.Literal(u"8823");
        l.Numero(QStringLiteral("V_NATUREZA"), Texto(q, "NATUREZA"), 1);
        l.Numero(QStringLiteral("V_TIPO_OPERACAO"), Texto(q, "TIPO_OPERACAO"), 1);
        // An empty operation is written as 0 here, not refused.
        l.Numero(QStringLiteral("V_N_OPERACAO"), Texto(q, "OPERACAO_ST_DIEF"), 1);
        const bool fisica = Texto(q, "TIPO_ENTIDADE") == u"F";
        // The document must already be bare digits: unlike in Documento, no punctuation is
        // removed. Any entity type other than "F" is held to the 14 digits of a CNPJ.
        if (!SoDigitos(doc) || doc.size() != (fisica ? 11 : 14))
            l.Recusa(QStringLiteral("V_CPFCNPJ"), QStringLiteral("o %1 \"%2\" do participante não tem %3 dígitos")
                                                      .arg(fisica ? QStringLiteral("CPF") : QStringLiteral("CNPJ"), doc)
                                                      .arg(fisica ? 11 : 14));
        l.Texto(QStringLiteral("V_CPFCNPJ"), fisica ? QStringLiteral("   ") + doc : doc, 14);
        const QString uf = Texto(q, "UF");
        // Texto would fill a one-letter or empty state with blanks, so the exact length is tested
        // first.
        if (uf.size() != 2)
            l.Recusa(QStringLiteral("V_UF"), QStringLiteral("a UF \"%1\" não tem duas letras").arg(uf));
        l.Texto(QStringLiteral("V_UF"), uf, 2);
        l.Valor(QStringLiteral("V_VALOR_CONTABIL"), Valor(q, "VALOR_CONTABIL"), 14);
        l.Valor(QStringLiteral("V_VALOR_ICMS_ST"), Valor(q, "VALOR_ICMS_ST"), 14);
        // An empty city code becomes "000000" in this record, whereas record 10 writes blanks for
        // a null one.
        l.Numero(QStringLiteral("V_COD_MUNICIPIO"), Texto(q, "COD_MUNICIPIO"), 6);
        Grava(l);
    }
}
